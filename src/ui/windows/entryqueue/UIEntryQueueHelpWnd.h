#pragma once
/// The help text of the battlefield applications (id 211).
#include "ui/windows/frame/UIFrameWnd.h"

class UIBitmapButton;
class UITextViewer;

class UIEntryQueueHelpWnd : public UIFrameWnd {
  public:
    enum { kClose = 0 };

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    /// Only its close button's click does anything.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UITextViewer* m_textViewer = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
};
