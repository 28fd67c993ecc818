#pragma once
/// The Lapine lists' vertical scroll bar: the plain bar's behaviour, drawn from the lapine track
/// and thumb bitmaps (top, tiled middle, bottom).
#include "ui/controls/UIScrollBar.h"

class UILapineScrollBar : public UIScrollBar {
  public:
    UILapineScrollBar() { m_thickness = 9; }
    ~UILapineScrollBar() override = default;
    void OnDraw() override;
};
