#pragma once
/// The status window (11): the six base statistics with their bonuses, raise costs and "+"
/// buttons, the derived combat values, the status points and the guild name; folds to its title
/// strip.
#include "ui/windows/frame/UIFrameWnd.h"

struct UIRectInfo;

class UIStatusWnd : public UIFrameWnd {
  public:
    bool WantsDataRefresh() override { return true; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void StoreInfo() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The "+" buttons of stats whose cost the points reach stand beside their rows; the others
    /// lie 340 pixels to the left, out of the window.
    void PlacePlusButtons();

    UIBitmapButton* m_plusButtons[6] = {};
    int m_fullHeight = 0;
    UIRectInfo* m_layout = nullptr;
    /// Subtracted from the x of the "+" buttons and the cost column, and from the y of the
    /// hover areas.
    int m_statOffsetX = 11;
    /// The title strip's height: the body and the stat block start here.
    int m_statOffsetY = 17;
    /// Subtracted from the x of the stat numbers and of the hover areas.
    int m_statColumnShift = 16;
};
