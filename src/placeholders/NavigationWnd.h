#pragma once
/// Stand-in for the navigation window until it is built: whether its result panel is open, which
/// the game mode's input step asks before collapsing it. A class registered for
/// "UINavigationV4Wnd" derives from it.
#include "ui/windows/frame/UIFrameWnd.h"

namespace stand_in {
class UINavigationV4Wnd : public UIFrameWnd {
  public:
    virtual bool IsResultPanelOpen() const { return false; }
};
} // namespace stand_in
using stand_in::UINavigationV4Wnd;
