#pragma once
/// The party recruitment help (id 173): the text the booking scripts give.
#include "ui/windows/frame/UIFrameWnd.h"

class UITextViewer;

class UIPartyBookingHelpWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UITextViewer* m_textViewer = nullptr;
};
