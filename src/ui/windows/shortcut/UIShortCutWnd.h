#pragma once
/// The shortcut bar (window 36): one to four rows of nine slots from the game state's 36, shown
/// rotated by whole rows. A double click or a numbered key uses a slot, a drop fills it, a drag
/// takes its content away; the tooltip names the slot's hot key, and cooling skills carry a
/// clock-hand wipe.
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

struct SHORTCUT_SLOT;
struct UIRectInfo;
class UIBitmapButton;

class UIShortCutWnd : public UIFrameWnd {
  public:
    enum : int { kPlusButton = 193, kMinusButton = 194, kCloseButton = 178 };
    static constexpr int kColumns = 9, kMaxRows = 4, kRowHeight = 33, kWidth = 290;

    bool WantsDataRefresh() override { return true; }
    void Move(int x, int y) override;
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void StoreInfo() override;
    void SetShow(int flag) override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The column under a window point, or -1; sets the hover row and the game state's current
    /// shortcut row from the point's row.
    int HitSlot(int x, int y);

    /// The icon of a display position's column and row.
    static int SlotX(int column) { return 16 + 29 * column; }
    static int SlotY(int row) { return 4 + kRowHeight * row; }

    UIRectInfo* m_layout = nullptr;
    UIBitmapButton* m_minus = nullptr;
    UIBitmapButton* m_plus = nullptr;
    /// The game-state slot each display position shows (refreshed by message 23).
    std::array<int, 36> m_slotOfPosition{};
    int m_hoverColumn = -1;
    int m_hoverRow = -1;
    int m_shownRows = 1;

  private:
    /// What the bar shows (see shortcut::AppendSlotLook): as last drawn, and this frame's.
    std::string m_drawnLook, m_look;
    void FirstLayout(UIRectInfo* record);
    void Relayout();
    void PlaceButtons();
    void Refresh();
    void UseSlot(int column, int row);
    /// The display position under a window point and the slot it shows; false when there is
    /// none or the slot is empty.
    bool FilledSlotAt(int x, int y, int* position, SHORTCUT_SLOT* slot);
    void Rotate(int rows);
    void OnPlus();
    void DropSkill(int x, int y, const CDragInfo& drag);
    void DropItem(int x, int y, const CDragInfo& drag);
};
