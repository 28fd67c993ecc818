#pragma once
/// Stand-in for the compact party member window until the party windows are built: a frame
/// window with its slot on the screen and its member, and the window dragged from it.
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UIMiniPartyWnd : public UIFrameWnd {
  public:
    int m_slot = 0;
    int m_memberId = 0;
    std::string m_name;
};
/// The entry that follows the mouse while a member is dragged; `m_dropDone` once it was dropped.
class UIDragMiniPartyWnd : public UIWindow {
  public:
    bool m_dropDone = false;
};
