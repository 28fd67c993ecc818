#pragma once
/// Stand-in for the tip box (window 315) until it is built: the window the factory makes for it,
/// whose tip selection does nothing yet. It draws as the other unbuilt windows do, so that the
/// box the first map entry opens is seen (and closed with Escape) rather than an unseen area that
/// takes the clicks meant for the ground.
#include "ui/manager/WindowIdTable.h"

namespace stand_in {
class UITipboxWnd : public UIPlaceholderFrameWnd {
  public:
    UITipboxWnd() : UIPlaceholderFrameWnd(315, "UITipboxWnd") {}
    /// Selects a tip of the tip data and refreshes the box.
    virtual void ShowTip(int /*tip*/) {}
};
} // namespace stand_in
using stand_in::UITipboxWnd;
