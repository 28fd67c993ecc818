#pragma once
/// The slim vertical bar of the navigation lists: a track and a thumb built from the navigation
/// bitmaps, seven pixels wide.
#include "ui/controls/UIScrollBar.h"

class UIScrollBar_Navi : public UIScrollBar {
  public:
    UIScrollBar_Navi() {
        m_arrowSize = 7;
        m_thickness = 7;
    }
    void OnDraw() override;
};
