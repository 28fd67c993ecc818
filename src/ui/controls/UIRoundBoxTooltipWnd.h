#pragma once
/// The small rounded tooltip (window 276) that lists an item's move restrictions beside the
/// mouse pointer while it rests on the item's move-information link.
#include "ui/windows/frame/UIFrameWnd.h"

class UIColoringTextViewer;

class UIRoundBoxTooltipWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    /// 147 shows the restrictions of item a (a = 0 only redraws and raises the window); 6 with
    /// 178 closes it.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIColoringTextViewer* m_viewer = nullptr;

  private:
    void ShowRestrictions(int itemId);
};
