/*
 * Gives the mail body its scroll bar, which the edit creates at its right edge and which paints
 * its own track, arrows and thumb.
 */
#include "ui/windows/mail/UIZizozEditCtrl3.h"

#include "res/BitmapRes.h"
#include "ui/windows/mail/MailShared.h"

#include <algorithm>

namespace {
constexpr int kStrip = 5;
constexpr uint32_t kTrack = 0xFFFFFFFF, kThumb = 0xFFE9E9E9;
} // namespace

void UIZizozScrollBar::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    if (m_range == 0 || m_orientation != 1)
        return;
    FillBox(0, 0, kStrip, m_h, kTrack);
    if (CBitmapRes* up = mailui::Bitmap("scrollbar_arrow_upper.bmp"))
        DrawBitmap(0, 0, up, false);
    const int length = GetThumbLength();
    // A bar 192 high leaves 182 pixels between its arrows; a thumb longer than that is drawn one
    // pixel long.
    const int thumb = length > m_h - 2 * kStrip ? 1 : length;
    FillBox(0, std::max(kStrip, GetThumbPos() + kStrip), kStrip, thumb, kThumb);
    if (CBitmapRes* down = mailui::Bitmap("scrollbar_arrow_down.bmp"))
        DrawBitmap(0, m_h - kStrip, down, false);
}

void UIZizozEditCtrl3::OnCreate(int cx, int cy) {
    m_scrollBar = new UIZizozScrollBar();
    m_scrollBar->Create(cx - 5, 0, 1, cy);
    AddChild(m_scrollBar);
}
