#pragma once
/// The login screens' waiting box (window 6): one line of text while a server answers; its cancel
/// (Escape) asks the login mode to give up the connection.
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UIWaitWnd : public UIFrameWnd {
  public:
    enum { MSG_PROGRESS = 88 };

    UIWaitWnd();
    void SetMessage(const char* text);
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    std::string m_message;
    /// Steps of the progress display of long account logins.
    int m_progress = 0;
};
