#pragma once
/// Stand-in for the compact party member window until the party windows are built: a frame
/// window with its slot on the screen and its member, and the window dragged from it.
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UIMiniPartyWnd : public UIFrameWnd {
  public:
    void OnCreate(int, int) override { Invalidate(); }
    /// As plain as the other stand-ins: a dark box with a light rim and the member's name.
    void OnDraw() override {
        ClearBitmap(0xFF403830);
        DrawBox(0, 0, m_w, m_h, 0xFFC0C0C0);
        TextOut(6, 5, m_name.c_str(), 0, 0, 12, 0x00FFFFFF, 0);
    }
    int m_slot = 0;
    int m_memberId = 0;
    std::string m_name;
};
/// The entry that follows the mouse while a member is dragged; `m_dropDone` once it was dropped.
class UIDragMiniPartyWnd : public UIWindow {
  public:
    bool m_dropDone = false;
};
