/*
 * Paints the vertical scroll bar in layers: track, arrows, then thumb. A range of 0 leaves just
 * the colour key, and an orientation other than 1 draws no pictures. The parent is invalidated
 * after each paint with a range.
 */
#include "ui/windows/navi/UIScrollBar_Navi.h"

#include "3dlib/DC.h"
#include "res/BitmapRes.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"

namespace {
std::string NaviName(const char* file) { return UiFolderPrefix() + "navigation_interface3\\" + file; }
int HeightOf(const CBitmapRes* b) { return b ? b->GetHeight() : 0; }
} // namespace

void UIScrollBar_Navi::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (m_range == 0)
        return;
    if (m_orientation == 1) {
        const int a = m_arrowSize;
        // The track goes through the skin's copies, the thumb takes the plain pictures.
        CBitmapRes* mid = GetUiBitmap(NaviName("Navi_scroll_mid.bmp"));
        // Rounds up so the track has no gap: with height 100 and arrows of 12, 76 pixels need 7
        // tiles. The last one runs past the track's end, and the down arrow drawn later covers
        // that.
        const int tiles = a > 0 ? (m_h - 2 * a + a - 1) / a : 0;
        for (int i = 1; i <= tiles; ++i)
            DrawBitmap(0, a * i, mid, false);
        DrawBitmap(0, 0, GetUiBitmap(NaviName("Navi_scroll_up.bmp")), false);
        DrawBitmap(0, m_h - a, GetUiBitmap(NaviName("Navi_scroll_down.bmp")), false);

        const int t = GetThumbPos() + a;
        CBitmapRes* up = GetBitmapRes(NaviName("Navi_bar_up.bmp").c_str());
        CBitmapRes* down = GetBitmapRes(NaviName("Navi_bar_down.bmp").c_str());
        CBitmapRes* cap = GetBitmapRes(NaviName("Navi_bar_mid.bmp").c_str());
        const int upH = HeightOf(up), downH = HeightOf(down), length = GetThumbLength();
        DrawBitmap(0, t, up, true);
        // A piece without height would never reach the thumb's end.
        if (downH > 0)
            for (int y = t + upH; y < t + upH + length; y += downH)
                DrawBitmap(0, y, down, true);
        // The cap comes last, over whatever the last repeated piece drew beyond the thumb's
        // length.
        DrawBitmap(0, t + upH + length, cap, true);
    }
    m_minimumThumb = 0;
    if (m_parent)
        m_parent->Invalidate();
}
