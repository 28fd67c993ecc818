#pragma once
/// Stand-in for the chat window until the chat windows are built: one history box and the input
/// line. A line entered is kept as the last chat input, read by the chat-line parser and handed to
/// the game mode as its message 42; chat lines from the window manager are added to the history.
/// It also answers what the keyboard routing asks (open or close the input line, lay it out again,
/// the busy flag).
#include "ui/windows/frame/UIFrameWnd.h"

class UIChatHisBox;
class UIChatEditCtrl;

namespace stand_in {
class UINewChatWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    /// 37 adds a chat line (text, colour); 16 shows the window; 0 from the input sends its line.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    /// Opens the input line (the manager's chat mode; the focus goes to it); an open, empty line
    /// closes.
    virtual void ToggleInput();
    /// Places the input at the bottom while the input line is open, out of sight otherwise.
    virtual void LayoutInput();
    /// Set while the window must not be hidden (it is being dragged or resized).
    int m_busy = 0;
    UIChatHisBox* m_history = nullptr;
    UIChatEditCtrl* m_input = nullptr;

  private:
    void PlaceInput();
    void SendLine();
};
} // namespace stand_in
using stand_in::UINewChatWnd;
