#pragma once
/// The tip of the day (window 38): one tip of the tip file at a time behind a coloured heading,
/// back and next buttons that wrap round, and the check box that decides whether tips open at
/// start-up.
#include "ui/windows/frame/UIFrameWnd.h"

class UITextViewer;

class UITipOfTheDayWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UITextViewer* m_viewer = nullptr;
    int m_tipIndex = 0;
    int m_showAtStartup = 0;
};
