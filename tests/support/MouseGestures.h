#pragma once
// The mouse gestures beyond a left click, each through the window manager's input passes at a
// point of a window (its own coordinates): the right button, a double click, resting (a hover), a
// move and a wheel step, and a drag from one point to another.
#include "MouseInput.h"

namespace vel::test {

/// The screen point of a window's own point.
inline void ScreenOf(UIWindow* w, int& x, int& y) { w->LocalToScreen(&x, &y); }

/// A press and a release of the right button.
inline void RightClickAt(UIWindow* w, int x, int y) {
    ScreenOf(w, x, y);
    MouseAt(x, y, CMouse::BUTTON_UP, CMouse::BUTTON_PRESSED);
    MouseAt(x, y, CMouse::BUTTON_UP, CMouse::BUTTON_RELEASED);
    MouseAt(x, y, CMouse::BUTTON_UP, CMouse::BUTTON_UP);
}

/// A left double click: the first click, then the system's double-click event and its release.
inline void DoubleClickAt(UIWindow* w, int x, int y) {
    ClickAt(w, x, y);
    ScreenOf(w, x, y);
    MouseAt(x, y, CMouse::BUTTON_DOUBLECLICK);
    MouseAt(x, y, CMouse::BUTTON_RELEASED);
    MouseAt(x, y, CMouse::BUTTON_UP);
}

/// The pointer moves onto the point and rests there one more pass (the second pass is the hover).
inline void HoverAt(UIWindow* w, int x, int y) {
    ScreenOf(w, x, y);
    MouseAt(x, y, CMouse::BUTTON_UP);
    MouseAt(x, y, CMouse::BUTTON_UP);
}

/// One wheel step (negative: towards the user) with the pointer on the point.
inline void WheelAt(UIWindow* w, int x, int y, int delta) {
    ScreenOf(w, x, y);
    MouseAt(x, y, CMouse::BUTTON_UP);
    g_mouse.m_wheel = delta;
    MouseAt(x, y, CMouse::BUTTON_UP);
    g_mouse.m_wheel = 0;
}

/// The left button pressed on one point, moved while held to another and released there.
inline void DragAt(UIWindow* w, int x0, int y0, int x1, int y1) {
    ScreenOf(w, x0, y0);
    ScreenOf(w, x1, y1);
    MouseAt(x0, y0, CMouse::BUTTON_PRESSED);
    MouseAt(x1, y1, CMouse::BUTTON_HELD);
    MouseAt(x1, y1, CMouse::BUTTON_RELEASED);
    MouseAt(x1, y1, CMouse::BUTTON_UP);
}

} // namespace vel::test
