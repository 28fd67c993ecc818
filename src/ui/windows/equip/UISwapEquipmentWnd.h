#pragma once
/// The swap panel under the equipment window: the player's second equipment set in two columns of
/// slots, the set's ammunition, a small picture of the player wearing the set's headgear and
/// garment, CHANGE (swap the sets, at most once in ten seconds) and Cancel (fold the panel).
/// Items enter by drops and leave by double clicks; the worn item shows greyed where the set
/// leaves a slot empty.
#include "data/tables/ItemRecord.h"
#include "ui/ControlIds.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

/// The CHANGE button: disabled look and grey caption while the last swap is under ten seconds old.
class UISwapBitmapButton : public UIBitmapButton {
  public:
    void OnDraw() override;
    /// The state bitmaps and caption colour for the time since the last swap.
    void UpdateCooldown();

    std::string m_caption;
    uint32_t m_textColor = 0x172842;
};

class UISwapEquipmentWnd : public UIFrameWnd {
  public:
    static constexpr int kWidth = 280, kHeight = 179;
    enum : int { kCtlChange = 485 };
    /// Rows of slots in each column, 26 pixels apart from y 22.
    static constexpr int kRows = 5;

    UISwapEquipmentWnd();

    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The set's item of a slot, or (`fallback` set) the worn item where the set leaves it empty.
    CItemRecord GetSlotItem(int slot, bool* fallback) const;
    /// The equipment slot under a window point (15 the ammunition), or -1.
    int GetSlotAt(int x, int y) const;
    CItemRecord GetSlotItemAt(int x, int y, bool* fallback) const;

    UISwapBitmapButton* m_changeButton = nullptr;
    int32_t m_page = 0;
    uint32_t m_createTime = 0;
    int32_t m_layerView[4] = {0, 0, 0, 0};

  private:
    void RequestSwap();
    void DrawSlots();
    void DrawCharacter();
    /// The swap set of the page holds an item in any slot the worn item covers.
    bool SetCoversWornItem(const CItemRecord& worn) const;
    void NoteLayerView(int slot, const CItemRecord& item);
};
