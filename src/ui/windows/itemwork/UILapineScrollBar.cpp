/*
 * Paints the bar into its own bitmap: first the track, then the thumb, each as a top piece,
 * repeated middle pieces and a bottom piece. All positions come from the bitmap heights, and a
 * missing bitmap counts as height 0 and is not drawn. Once the thumb step is done the parent is
 * invalidated too.
 */
#include "ui/windows/itemwork/UILapineScrollBar.h"

#include "res/BitmapRes.h"
#include "ui/Colours.h"
#include "ui/controls/UIButton.h"

#include <string>

namespace {

enum { kThumbNormal = 0, kThumbHover = 3, kThumbPressed = 6 };

CBitmapRes* Piece(const std::string& name) { return GetUiBitmap(UiName(("lapine\\" + name).c_str())); }
int HeightOf(CBitmapRes* b) { return b ? b->GetHeight() : 0; }

/// How many middle pieces of height `piece` fill `length`, a part piece counting as one; none
/// for a piece without height (a missing bitmap) or nothing to fill.
int Tiles(int length, int piece) { return piece > 0 && length > 0 ? (length + piece - 1) / piece : 0; }

} // namespace

void UILapineScrollBar::OnDraw() {
    ClearBitmap(kColourKey);
    // The clear comes first, so a bar without range ends up as plain colour key instead of keeping
    // its last picture.
    if (m_range == 0 || m_orientation != 1)
        return;
    CBitmapRes* top = Piece("scrollbar_bg_top.bmp");
    CBitmapRes* mid = Piece("scrollbar_bg_mid.bmp");
    CBitmapRes* bottom = Piece("scrollbar_bg_btm.bmp");
    const int topH = HeightOf(top), midH = HeightOf(mid), bottomH = HeightOf(bottom);
    if (top)
        DrawBitmap(0, 0, top, true);
    // 95 pixels with a 10 pixel piece take 10 tiles, the last one 5 pixels too long; the bottom
    // piece is drawn later, over that overhang.
    for (int i = 0, n = Tiles(m_h - topH - bottomH, midH); i < n; ++i)
        DrawBitmap(0, topH + i * midH, mid, true);
    if (bottom)
        DrawBitmap(0, m_h - bottomH, bottom, true);

    const char* set = m_hoverState == kThumbNormal    ? "out"
                      : m_hoverState == kThumbHover   ? "over"
                      : m_hoverState == kThumbPressed ? "press"
                                                      : nullptr;
    // An unlisted hover state draws the track alone, and m_total has to be positive because it
    // divides below.
    if (set && m_total > 0) {
        const std::string stem = std::string("scrollbar_thumb_") + set;
        CBitmapRes* thumbTop = Piece(stem + "_top.bmp");
        CBitmapRes* thumbMid = Piece(stem + "_mid.bmp");
        CBitmapRes* thumbBottom = Piece(stem + "_btm.bmp");
        const int ttH = HeightOf(thumbTop), tmH = HeightOf(thumbMid), tbH = HeightOf(thumbBottom);
        const int64_t track = m_h - topH - bottomH;
        // Visible 5 of 20 on a 100 pixel track gives a thumb of 25, and position 10 an offset of
        // 50. The products are 64-bit so that long lists don't overflow.
        const int thumb = static_cast<int>(static_cast<int64_t>(m_visible) * track / m_total);
        const int offset = static_cast<int>(track * m_position / m_total);
        const int at = topH + offset;
        if (thumbTop)
            DrawBitmap(0, at, thumbTop, true);
        for (int j = 0, n = Tiles(thumb - ttH - tbH, tmH); j < n; ++j)
            DrawBitmap(0, at + ttH + j * tmH, thumbMid, true);
        if (thumbBottom)
            DrawBitmap(0, at + thumb - tbH, thumbBottom, true);
    }
    if (m_parent)
        m_parent->Invalidate();
}
