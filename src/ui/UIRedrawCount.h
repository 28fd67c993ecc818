#pragma once
/// How many times each window has drawn its own bitmap (OnDraw): tests and the redraw log find
/// windows that draw again with nothing changed.
class UIWindow;

/// One more drawing of w's bitmap.
void CountRedraw(const UIWindow* w);
/// How many times w has drawn its bitmap (0 for a window never drawn).
int GetRedrawCount(const UIWindow* w);
/// A deleted window's count goes with it, so that a new window at its address starts at 0.
void ForgetRedrawCount(const UIWindow* w);
