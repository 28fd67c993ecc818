#pragma once
/// Takes the message a talkie-box trap is to record, and hands it with the trap's four values to
/// the game mode.
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>

class UIEditCtrl;

class UITalkboxTrapInputWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    std::array<int32_t, 4> m_trapValues{};
    UIEditCtrl* m_messageEdit = nullptr;
};
