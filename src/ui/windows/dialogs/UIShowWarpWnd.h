#pragma once
/// The read-only list of warp destinations a server sends: map names shown by their display
/// names, "Random" and "cancel" by their texts, and a close button. Each new list replaces the
/// window.
#include "ui/windows/frame/UIFrameWnd.h"

class UIListBox;

class UIShowWarpWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIListBox* m_list = nullptr;
};
