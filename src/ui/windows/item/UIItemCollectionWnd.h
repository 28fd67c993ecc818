#pragma once
/// The item description window (12) and its relatives: the card description window (82) and the
/// comparison panes that sit at their left (234 beside 12, 250 beside 82). Each shows an item's
/// picture, coloured name, description, random options, card slots and a move-restriction notice.
#include "data/tables/ItemRecord.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UITextViewer;
class UISpriteButton;
class UIResizer;
class UIItemMoveInfo;
struct UIRectInfo;

class UIItemCollectionWnd : public UIFrameWnd {
  public:
    static constexpr int kMaxHeight = 450;

    UIItemCollectionWnd();
    ~UIItemCollectionWnd() override;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void Move(int x, int y) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnProcess() override;
    void StoreInfo() override;
    /// 24 shows an item (a record, b comparison use, d no comparison pane); 29 the pet block;
    /// 14 the grip's new height; 34 the saved layout; controls 178, 227, 264, 265, 331.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Resizes to h within [minimum, 450] and lays the children out for it.
    void SetHeight(int h);
    /// The card slot (0-3) under a point with a card in it, else -1; the slot's corner on screen.
    int HitTestCardSlot(int x, int y, int* screenX, int* screenY);
    /// Same item id text, refine level, unique value (the expiry stamp) and four cards.
    bool IsSameItem(const CItemRecord& item) const;
    /// Opens the card of one of this window's slots in window 250, beside its twin's.
    void ShowCardDescription(int slot);

    /// The window's id and the ids of its pane and of the window a pane belongs to.
    bool IsPane() const { return m_ownId == 234 || m_ownId == 250; }
    int PaneId() const { return m_ownId == 12 ? 234 : m_ownId == 82 ? 250 : -1; }
    /// The width of the description box of an option line.
    static constexpr int kOptionWidth = 254;

    CItemRecord m_item;
    UITextViewer* m_textViewer = nullptr;
    UIBitmapButton* m_illustButton = nullptr;
    UISpriteButton* m_readButton = nullptr;
    UISpriteButton* m_readAloudButton = nullptr;
    uint32_t m_autoReadTime = 0;
    std::string m_picturePath;
    std::string m_secondText;
    int m_ownId = 12;
    int m_optionCount = 0;
    UIRectInfo* m_layout = nullptr;
    UIResizer* m_resizer = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    uint8_t m_showSlots = 0;
    UIItemMoveInfo* m_moveInfo = nullptr;
    int16_t m_petLevel = -1;
    int16_t m_petHunger = -1;
    int16_t m_petIntimacy = -1;
    char m_petName[24] = {};
    int16_t m_petAccessory = -1;
    uint32_t m_petRenamed = 0;
    UIWindow* m_extraChild = nullptr;
    std::map<int, std::vector<std::string>> m_optionLines;
    int m_optionHeight = 0;
    int32_t m_expiry = 0;
    UIWindow* m_lookButton = nullptr;

  protected:
    /// Resizes the window for a body of height h (the notice's room comes on top) and places the
    /// viewer, the grip and the notice.
    void LayOut(int h);
    bool IsRestricted() const;
    int NoticeRoom() const;
    void ShowItem(const CItemRecord& item, intptr_t comparison, intptr_t noPane);
    void FillDescription();
    void PlaceItemButtons(intptr_t comparison);
    void OpenBook(int control);
    UIFrameWnd* Pane() const;
};

class UICombinedCardItemCollectionWnd : public UIItemCollectionWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void* m_combined = nullptr;
};

class UIItemCollection_ComparisonWnd : public UIItemCollectionWnd {
  public:
    void OnCreate(int cx, int cy) override;
};

class UICombinedCardItemCollection_ComparisonWnd : public UIItemCollectionWnd {
  public:
    void OnCreate(int cx, int cy) override;
};
