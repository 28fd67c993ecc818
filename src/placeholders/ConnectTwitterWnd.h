#pragma once
/// Stand-in for the social-network posting window (window id 282) until the social windows are
/// built: only its link check box, which the browser host sets with the sign-in result.
#include "ui/manager/UIWindowMgr.h"

namespace stand_in {
class UIConnectTwitterWnd : public UIWindow {
  public:
    void SetLinked(bool linked) { m_linked = linked; }
    bool m_linked = false;
};
} // namespace stand_in
using stand_in::UIConnectTwitterWnd;
