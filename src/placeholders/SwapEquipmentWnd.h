#pragma once
/// Stand-in for the equipment-swap panel under the equipment window until the item-working
/// windows are built: a 280 × 179 child that redraws on message 60 and shows which set it holds.
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

namespace stand_in {

class UISwapEquipmentWnd : public UIFrameWnd {
  public:
    static constexpr int kWidth = 280, kHeight = 179;
    void OnDraw() override {
        DrawSysBox(0, 0, 0, 0);
        const std::string text = "Swap set " + std::to_string(m_set);
        TextOut(14, 14, text.c_str(), 0, 0, 12, 0x000000, 0);
    }
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 60) {
            Invalidate();
            return 0;
        }
        if (msg == 22) {
            m_set = static_cast<int>(b);
            Invalidate();
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    int m_set = 1;
};

} // namespace stand_in
using stand_in::UISwapEquipmentWnd;
