#pragma once
/// Two small windows the login screens raise: the waiting box (window 6), one line of text
/// while a server answers, whose cancel asks the login mode to give the connection up; and the
/// notice confirmation (window 20), whose OK sends the login mode a configurable message.
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UIBitmapButton;
class UITextViewer;

class UIWaitWnd : public UIFrameWnd {
  public:
    enum { MSG_MOVE_CANCEL = 88 };

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    /// Empties the text and shows this one.
    void SetMessage(const char* text);

    UITextViewer* m_viewer = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
};

class UINoticeConfirmWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UITextViewer* m_viewer = nullptr;
    /// The mode message OK sends.
    int m_okMessage = 28;
};
