#pragma once
/// Two two-state picture buttons (window 133) that follow the main chat window's lower right
/// corner; their states are the two global flags below, read only by the window's drawing.
#include "ui/windows/frame/UIFrameWnd.h"

extern int g_subChatMiniFlags[2];

class UISubChatMiniWnd : public UIFrameWnd {
  public:
    static constexpr int kButtonCount = 2, kButtonWidth = 32, kButtonHeight = 32;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
};
