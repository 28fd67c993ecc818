#pragma once
/// The memorial dungeon's notice (window 137): the party's place in the queue, the time by which
/// a ready dungeon must be entered, or the time its mission ends; the player may hide it and,
/// when allowed, destroy the dungeon. The map server's packets keep its data in the game state.
#include "ui/windows/frame/UIFrameWnd.h"

class UIBasicButton;

class UIMemorialDunWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 137;

    /// A place that does not fit the screen falls back to x 0 or y 310; the game state keeps the
    /// place asked for.
    void Move(int x, int y) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    /// 6 with 178 hides the window (while the dungeon runs it stays hidden), 6 with 188 asks to
    /// destroy the dungeon, 60 lays the window out again.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The destroy button's place for the state and permission.
    void Layout();

    UIBasicButton* m_destroyButton = nullptr;
};
