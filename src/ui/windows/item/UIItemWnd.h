#pragma once
/// The inventory (window 8): the game state's inventory on four tabs, drags to other windows and
/// the ground, use and equip by double click, description, magnifier and quick moves by right
/// click, drops from the equipment, storage, cart, mail and swap windows, and the player's drop
/// lock, compare option and sale lock.
#include "ui/windows/item/UIItemBaseWnd.h"

#include <cstdint>

class UICheckBox;
class UIStaticBitmap;
class UITabControl;
class UINoticeMessageBox_LockSellItem;
struct UIRectInfo;

class UIItemWnd : public UIItemBaseWnd {
  public:
    static constexpr int kWindowId = 8;
    enum Tab : int { kUseTab = 0, kEquipTab = 1, kEtcTab = 2, kPersonalTab = 3 };

    bool WantsDataRefresh() override { return true; }
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The entry under a window point, without the base's column bound.
    CItemRecord GetItemAtPoint(int x, int y) const override;
    /// Clears the new-item marks of the listed entries in the game state and here; true does
    /// nothing.
    void ClearNewMarks(bool keep);
    /// Whether a tab shows an entry under the given sub-filters.
    static bool ShowsOnTab(const CItemRecord& item, int tab, int useFilter, int equipFilter, int etcFilter);
    /// The personal tab's sort group of an item type.
    static int SortGroupOf(int type);
    /// The distinct items held: inventory entries plus distinct worn and swap-set items.
    static int CountItemKinds();
    /// The tab strip's height, which the window's smallest height leaves room for.
    int TabStripHeight() const;

    UIRectInfo* m_rectInfo = nullptr;
    UIWindow* m_titleButtons[3] = {};
    int m_useFilter = 0;
    int m_equipFilter = 0;
    int m_etcFilter = 0;
    int m_currentTab = 0;
    int m_restoreHeight = 0;
    UICheckBox* m_dropLockCheck = nullptr;
    UITabControl* m_tabControl = nullptr;
    UICheckBox* m_compareCheck = nullptr;
    UIStaticBitmap* m_kindCountIcon = nullptr;
    UIBitmapButton* m_sellLockButton = nullptr;
    UIBitmapButton* m_sortButton = nullptr;
    UINoticeMessageBox_LockSellItem* m_sellLockNotice = nullptr;

  private:
    void RebuildList();
    void BuildSortedPersonalList();
    void ToggleMinimised();
    void ResizeByGrip(int width, int height);
    void RestoreLayout(UIRectInfo* record);
    void ToggleSellLock();
    void PlaceBottomControls();
    void SetSellLockBitmaps();
    /// Message 38: takes in what the drag holds, by its source.
    void TakeDraggedItem();
    void UseByDoubleClick(const CItemRecord& item);
    bool SellLockShown() const;
    void CloseSellLockNotice();
    /// The swap-set mark over an icon: a faint backdrop, then the mark.
    void DrawSwapSetMark(int x, int y);
};
