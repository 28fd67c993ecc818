#pragma once
/// The mail body: a multi-line edit with a thin scroll bar whose arrows are five pixels long and
/// which paints only its left five pixels (compose and reading windows).
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIScrollBar.h"

class UIZizozScrollBar : public UIScrollBar {
  public:
    UIZizozScrollBar() { m_arrowSize = 5; }
    ~UIZizozScrollBar() override = default;
    void OnDraw() override;
};

class UIZizozEditCtrl3 : public UIEditCtrl3 {
  public:
    ~UIZizozEditCtrl3() override = default;
    void OnCreate(int cx, int cy) override;
};
