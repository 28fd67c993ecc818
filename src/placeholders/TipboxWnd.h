#pragma once
/// Stand-in for the tip box (window 315) until it is built: the window the factory makes for it,
/// whose tip selection does nothing yet.
#include "ui/windows/frame/UIFrameWnd.h"

namespace stand_in {
class UITipboxWnd : public UIFrameWnd {
  public:
    /// Selects a tip of the tip data and refreshes the box.
    virtual void ShowTip(int /*tip*/) {}
};
} // namespace stand_in
using stand_in::UITipboxWnd;
