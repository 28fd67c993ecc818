#pragma once
/// The list prompt (window 9): a list with OK and cancel buttons that closes itself on either.
#include "ui/windows/frame/UIFrameWnd.h"

class UIListBox;

class UIToolTipWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 9;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIListBox* m_list = nullptr;
};
