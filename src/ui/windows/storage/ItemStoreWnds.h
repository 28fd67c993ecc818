#pragma once
/// The storage windows: the storage itself (window 33) with its eight category tabs, sort order,
/// search field, count and capacity; one window per category (146 to 152, 309) and the search
/// result window (153). All show storage items as one column of icon and name.
#include "ui/windows/item/UIItemBaseWnd.h"

#include <list>
#include <string>

class UIBitmapEditCtrl;
class UICheckBox;
class UIItemStoreComboBoxWnd;
class UIStaticText;
class UITab;
struct UIRectInfo;

/// The category rules, sort orders and searches the three storage windows share.
namespace storagelist {
constexpr int kCategories = 8;
/// The category of a window id, -1 for none.
int CategoryOfWindow(int windowId);
/// Whether an item belongs to a category: a costume only to 4, others by type.
bool InCategory(const CItemRecord& item, int category);
/// The chosen sort order: 0 storage order, 1 ascending, 2 descending.
int SortOrder();
void SetSortOrder(int order);
/// Every record's full display name goes into its sort key (`m_extraName`); false for an empty list.
bool PrepareKeys(std::list<CItemRecord>& list);
/// Sorts by key (stable), reversed for descending; order 0 leaves the list alone.
void Sort(std::list<CItemRecord>& list, int order);
/// Keeps the records whose key holds the text; `wholeCharacters` never matches from inside a
/// double-byte character. False for an empty list.
bool Search(std::list<CItemRecord>& list, const std::string& text, bool wholeCharacters);
/// The storage records a window shows: category -1 takes every one.
void Fill(std::list<CItemRecord>& list, int category);
} // namespace storagelist

/// What the storage, its category windows and its search window share: a column of rows whose
/// icons sit in one column, drags out, the description, Alt moves and the name balloon.
class UIItemStoreWnd : public UIItemBaseWnd {
  public:
    static constexpr int kWindowId = 33;

    ~UIItemStoreWnd() override;
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    /// Sets check box i to unchecked, which closes its window.
    void UncheckCategory(int category, int notify);

    UIBitmapEditCtrl* m_searchEdit = nullptr;
    UIItemStoreComboBoxWnd* m_sortCombo = nullptr;
    UICheckBox* m_categoryChecks[storagelist::kCategories] = {};
    /// Whether this window opened the category's window; the window itself is looked up by id,
    /// since the manager may delete it behind this one.
    bool m_subWnds[storagelist::kCategories] = {};
    UIStaticText* m_title = nullptr;
    UIRectInfo* m_layout = nullptr;
    UITab* m_tab = nullptr;
    int m_currentTab = 0;
    int m_itemCount = 0;
    int m_capacity = 0;

  private:
    void Rebuild(bool searching);
    void ChangeSortOrder(int order);
    void Search();
    void CloseAll();
    void ToggleCategory(int category);
    void ResizeByGrip(int height);
    void RestoreLayout(UIRectInfo* record);
    void PlaceBottomControls();
};

/// One storage category's window (146 to 152, 309).
class UIItemStoreSubWnd : public UIItemBaseWnd {
  public:
    explicit UIItemStoreSubWnd(int category = 0);
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIResizer* m_resizeGrip = nullptr;
    UIStaticText* m_title = nullptr;
    UIRectInfo* m_layout = nullptr;
    int m_category = 0;

  protected:
    /// The search window: every category, a search text, no drops.
    virtual bool IsFindWindow() const { return false; }
    virtual void Filter() {}
    void Rebuild();
    void Resort();
    void ResizeByGrip(int width, int height);
};

/// The storage's search result window (153).
class UIItemStoreFindWnd : public UIItemStoreSubWnd {
  public:
    UIItemStoreFindWnd() : UIItemStoreSubWnd(-1) {}
    void OnCreate(int cx, int cy) override;
    void OnDrop(int x, int y, const CDragInfo* info) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIBitmapButton* m_closeButton = nullptr;
    std::string m_searchText;

  protected:
    bool IsFindWindow() const override { return true; }
    void Filter() override;
};
