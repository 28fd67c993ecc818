#pragma once
/// Stand-in for the chat window until the chat windows are built: the operations the keyboard
/// routing asks of it (open or close the input line, lay it out again, the busy flag). A class
/// registered for "UINewChatWnd" derives from it; any other window of id 1 answers as if idle.
#include "ui/windows/frame/UIFrameWnd.h"

namespace stand_in {
class UINewChatWnd : public UIFrameWnd {
  public:
    /// Opens or closes the input line.
    virtual void ToggleInput() {}
    /// Places the input controls at the bottom while the input line is open, out of sight otherwise.
    virtual void LayoutInput() {}
    /// Set while the window must not be hidden (it is being dragged or resized).
    int m_busy = 0;
};
} // namespace stand_in
using stand_in::UINewChatWnd;
