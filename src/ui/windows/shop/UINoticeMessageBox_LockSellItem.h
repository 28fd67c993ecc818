#pragma once
/// The short notice over the inventory's personal tab that its items are kept out of NPC sales
/// while the sale lock is on; it closes itself after two seconds or by its close button.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

class UINoticeMessageBox_LockSellItem : public UIFrameWnd {
  public:
    static constexpr int kWidth = 242, kHeight = 26;

    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    /// Its close control (button or time-out) goes to the parent, which takes the notice out.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    uint32_t m_startTime = 0;
    uint32_t m_duration = 2000;
};
