#pragma once
/// The choice of the characters to keep on a unified server (window 127): one check box per
/// character slot of the account, at most nine ticked; OK asks once more and sends the chosen
/// character ids to the character server.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <vector>

class UIBitmapButton;
class UICheckBox;

class UISelCharForUServerWnd : public UIFrameWnd {
  public:
    static constexpr int kMaxKept = 9;
    static constexpr int kMaxSlots = 18;

    UISelCharForUServerWnd();
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Where the figure of a slot stands.
    int FigureX(int slot) const { return 68 + 81 * (slot % m_slotsPerRow); }
    int FigureY(int slot) const { return 191 + 149 * (slot / m_slotsPerRow); }

    /// The account's character slots (the last character list's count, at most 18).
    int m_slotCount = 0;
    int m_slotsPerRow = 6;
    std::vector<UICheckBox*> m_checkBoxes;
    UIBitmapButton* m_okButton = nullptr;
    int m_checkedCount = 0;

  private:
    void Confirm();
};
