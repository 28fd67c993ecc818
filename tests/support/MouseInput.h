#pragma once
// The mouse of the window tests: input passes of the window manager with the pointer at a screen
// point and the buttons' events, and a whole click on a window.
#include "app/Mouse.h"
#include "ui/UIWindow.h"
#include "ui/manager/UIWindowMgr.h"

namespace vel::test {

/// One input pass with the mouse at a screen point and the buttons' events.
inline void MouseAt(int x, int y, int left, int right = CMouse::BUTTON_UP) {
    g_mouse.m_x = x;
    g_mouse.m_y = y;
    g_mouse.m_button[0] = left;
    g_mouse.m_button[1] = right;
    g_windowMgr.ProcessInput();
}

/// A press and a release of the left button at a point of a window (its own coordinates), through
/// the manager's input passes.
inline void ClickAt(UIWindow* w, int x, int y) {
    w->LocalToScreen(&x, &y);
    MouseAt(x, y, CMouse::BUTTON_PRESSED);
    MouseAt(x, y, CMouse::BUTTON_RELEASED);
    MouseAt(x, y, CMouse::BUTTON_UP);
}

} // namespace vel::test
