/*
 * Turns mouse input on a bar into scroll messages for its parent, and draws the bar in several
 * styles. The bar does not move its own position: it sends steps or page messages, and the owner
 * sets m_position and calls SetRange. Thumb length and position are derived from those values on
 * each use, so hit testing, dragging and drawing agree. A range of 0 means there is nothing to
 * scroll; the bar then draws only the colour key and passes clicks and moves on to its parent in
 * the parent's coordinates.
 */
#include "ui/controls/UIScrollBar.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdint>

namespace {
enum { kHoverNone = 0, kHoverFirstArrow = 1, kHoverSecondArrow = 2, kHoverThumb = 3, kHoverPressed = 6 };

CBitmapRes* Piece(const char* name) { return GetUiBitmap(UiFolderPrefix() + name); }
CBitmapRes* BasicPiece(const char* name) { return GetUiBitmap(UiFolderPrefix() + "basic_interface\\" + name); }
int HeightOf(CBitmapRes* b) { return b ? b->GetHeight() : 0; }
} // namespace

// ---------------------------------------------------------------- geometry

void UIScrollBar::Create(int x, int y, int orientation, int length) {
    m_orientation = orientation;
    const int cx = orientation == 0 ? length : m_thickness;
    const int cy = orientation == 0 ? m_thickness : length;
    // The base Resize is called directly because this class's own Resize would run OnPostCreate
    // before OnCreate.
    UIWindow::Resize(cx, cy);
    Move(x, y);
    OnCreate(cx, cy);
    OnPostCreate(cx, cy);
}

// Length and orientation come in the opposite order to Create. The metrics are stored first
// because Create reads the thickness.
void UIScrollBar::CreateWithMetrics(int x, int y, int length, int orientation, int arrowSize, int thickness) {
    m_arrowSize = arrowSize;
    m_orientation = orientation;
    m_thickness = thickness;
    Create(x, y, orientation, length);
}

void UIScrollBar::SetRange(int range, int visible, int total) {
    m_range = range;
    m_visible = visible;
    m_total = total;
    Invalidate();
    // A shorter range pulls the position back to its end, for example from 30 to 12 when the range
    // drops to 12.
    if (m_position > range)
        m_position = range;
}

// The thumb takes the share of the track that the visible part has of the total: 10 of 40 on a
// track of 100 gives 25. A total of 0 fills the track. With the minimum on, 5 of 200 gives 2 and
// is raised to 8.
int UIScrollBar::GetThumbLength() {
    const int track = TrackLength();
    int length = track;
    if (m_total != 0) {
        // More shown than there is, or signs that make no sense, still fit the track.
        const int64_t l = static_cast<int64_t>(track) * m_visible / m_total;
        length = static_cast<int>(std::clamp<int64_t>(l, 0, std::max(track, 0)));
    }
    if (length < 8 && m_minimumThumb)
        length = 8;
    return length;
}

// Negative when the minimum thumb is longer than the track: a track of 6 gives -2.
int UIScrollBar::GetFreeTrackLength() { return TrackLength() - GetThumbLength(); }

int UIScrollBar::GetThumbPos() {
    if (m_range == 0)
        return 0;
    // The position is the owner's to set; the thumb stays between the track's ends whatever it is.
    const int64_t position = m_range > 0 ? std::clamp(m_position, 0, m_range) : std::clamp(m_position, m_range, 0);
    // Scales the position to the free track, with a 64-bit product so that large ranges don't
    // overflow. A free track of 75 at position 15 of 30 gives 37.
    return static_cast<int>(static_cast<int64_t>(GetFreeTrackLength()) * position / m_range);
}

// Returns 0 for the first arrow, 1 for the track before the thumb, 2 for the thumb, 3 for the
// track after it, 4 for the second arrow, and -1 outside the bar or when nothing scrolls. The
// tests run along the bar, each relying on the ones before: with arrows of 10, a thumb at 37 and
// 25 long, 46 is part 1 and 47 is part 2.
int UIScrollBar::HitPart(int x, int y) {
    if (m_range == 0 || x < 0 || y < 0 || x >= m_w || y >= m_h)
        return -1;
    const int c = m_orientation == 0 ? x : y;
    const int p = GetThumbPos();
    if (c < m_arrowSize)
        return 0;
    if (c < m_arrowSize + p)
        return 1;
    if (c < m_arrowSize + p + GetThumbLength())
        return 2;
    if (c < BarLength() - m_arrowSize)
        return 3;
    return 4;
}

void UIScrollBar::Resize(int cx, int cy) {
    // The thickness is fixed, so the caller's size counts only along the bar.
    if (m_orientation == 0)
        cy = m_thickness;
    else
        cx = m_thickness;
    Invalidate();
    UIWindow::Resize(cx, cy);
    OnPostCreate(cx, cy);
}

bool UIScrollBar::IsInputTransparent() {
    // A bar with nothing to scroll answers as its parent does, so it blocks no input that the
    // parent would let through.
    if (m_range != 0)
        return false;
    return m_parent ? m_parent->IsInputTransparent() : false;
}

// ---------------------------------------------------------------- input

void UIScrollBar::OnLBtnDown(int x, int y) {
    if (m_range == 0) {
        if (m_parent)
            m_parent->OnLBtnDown(x + m_x, y + m_y);
        return;
    }
    const int before = m_hoverState;
    const int part = HitPart(x, y);
    // The press point and the zeroed count are the start of a drag; OnMouseMove measures from
    // them.
    m_pressX = x;
    m_pressY = y;
    m_sent = 0;
    if (m_orientation == 0 || m_orientation == 1) {
        const bool vertical = m_orientation == 1;
        auto send = [&](int msg, int a) {
            if (m_parent)
                m_parent->SendMsg(this, msg, a, 0, 0, 0);
        };
        switch (part) {
        case 0:
        case 4:
            send(vertical ? kMsgVerticalStep : kMsgHorizontalStep, part == 0 ? -1 : 1);
            break;
        case 1:
            send(vertical ? kMsgPageUp : kMsgPageLeft, 0);
            break;
        case 3:
            send(vertical ? kMsgPageDown : kMsgPageRight, 0);
            break;
        case 2:
            // With the capture taken, OnMouseMove treats further moves as a drag until OnLBtnUp
            // releases it.
            g_windowMgr.SetCapture(this);
            m_hoverState = kHoverPressed;
            break;
        default:
            break;
        }
    }
    if (m_hoverState != before)
        Invalidate();
}

void UIScrollBar::OnLBtnDblClk(int x, int y) {
    // The second click of a quick pair also counts as a press, so rapid clicks on an arrow each
    // scroll. With no range the parent gets the press first and then the double click.
    OnLBtnDown(x, y);
    if (m_range == 0 && m_parent)
        m_parent->OnLBtnDblClk(x + m_x, y + m_y);
}

void UIScrollBar::OnMouseMove(int x, int y) {
    if (m_range == 0) {
        if (m_parent)
            m_parent->OnMouseMove(x + m_x, y + m_y);
        return;
    }
    const int free = GetFreeTrackLength();
    // A thumb that fills the track, or one held at its minimum length in a shorter track, has
    // nowhere to go: a drag would divide by nothing or run the wrong way.
    if (free <= 0)
        return;
    int hover = kHoverNone;
    switch (HitPart(x, y)) {
    case 0:
        hover = kHoverFirstArrow;
        break;
    case 4:
        hover = kHoverSecondArrow;
        break;
    case 2:
        hover = kHoverThumb;
        break;
    default:
        break;
    }
    if (hover != m_hoverState) {
        m_hoverState = hover;
        Invalidate();
    }
    if (g_windowMgr.GetCapture() != this || !m_parent)
        return;
    const int64_t d = m_orientation == 0 ? x - m_pressX : y - m_pressY;
    // The distance from the press point is turned into total steps, less those already taken. With
    // range 29 and 60 free pixels, a drag of 20 makes 10 steps; if 6 were taken before, 4 are
    // sent.
    const int64_t steps = d * (static_cast<int64_t>(m_range) + 1) / free - m_sent;
    if (steps == 0)
        return;
    const intptr_t reply = m_parent->SendMsg(this, m_orientation == 0 ? kMsgHorizontalStep : kMsgVerticalStep,
                                             static_cast<intptr_t>(steps), 0, 0, 0);
    // The parent's reply is counted, not the steps asked for, so steps it did not take are asked
    // for again on the next move.
    m_sent += static_cast<int>(reply);
}

void UIScrollBar::OnLBtnUp(int x, int y) {
    if (m_range == 0) {
        if (m_parent)
            m_parent->OnLBtnUp(x + m_x, y + m_y);
        return;
    }
    // The capture is released only if this bar holds it, which leaves another window's drag alone.
    if (g_windowMgr.GetCapture() == this)
        g_windowMgr.ReleaseCapture();
}

void UIScrollBar::OnRBtnUp(int x, int y) {
    if (m_range == 0 && m_parent)
        m_parent->OnRBtnUp(x + m_x, y + m_y);
}

void UIScrollBar::OnWheel(int delta) {
    // Passed on whatever the range, since the parent decides how far a wheel turn scrolls.
    if (m_parent)
        m_parent->OnWheel(delta);
}

void UIScrollBar::OnSetCursor(int x, int y) {
    if (m_range == 0) {
        UIWindow::OnSetCursor(x, y);
        return;
    }
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SetCursorAction(2);
}

// ---------------------------------------------------------------- drawing

void UIScrollBar::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (m_range == 0)
        return;
    const int a = m_arrowSize, w = m_w, h = m_h;
    const int t = ThumbStart(), s = GetThumbLength();
    if (m_orientation == 1) {
        DrawBitmap(0, 1, Piece("scroll0up.bmp"), false);
        CBitmapRes* mid = Piece("scroll0mid.bmp");
        const int b = h - a - 14;
        // Rounds the tile count up. With h = 100 and a = 13, b is 73 and n is 6, so the tiles
        // start at 13 and the last at 78.
        const int n = b / 13 + (b % 13 != 0 ? 1 : 0);
        if (n > 0) {
            for (int i = 0; i < n; ++i)
                DrawBitmap(0, a + 13 * i, mid, false);
            // One more tile is set 13 pixels before the arrow area, so the track's end is covered
            // whatever the remainder.
            DrawBitmap(0, h - a - 13, mid, false);
        }
        // Clears what the last tile may have left in the arrow area: in the example above it
        // reaches 91, while the area starts at 87. The arrow must be drawn after this.
        FillBox(0, h - a, w, 13, kDCColorKey);
        DrawBitmap(0, h - a - 1, Piece("scroll0down.bmp"), true);
        DrawBitmap(0, t, Piece("scroll0bar_up.bmp"), true);
        CBitmapRes* thumb = Piece("scroll0bar_mid.bmp");
        // Middle pieces fill the space between the two end pieces. At the minimum length of 8 the
        // loop does not run and the ends lie 4 pixels apart; the far end is drawn last, over any
        // overrun.
        for (int y = t + 4; y < t + s - 4; y += 4)
            DrawBitmap(0, y, thumb, true);
        DrawBitmap(0, t + s - 4, Piece("scroll0bar_down.bmp"), true);
    } else if (m_orientation == 0) {
        DrawBitmap(1, 0, Piece("scroll1left.bmp"), false);
        CBitmapRes* mid = Piece("scroll1mid.bmp");
        // The same steps as for the vertical bar, along x.
        const int b = w - a - 14;
        const int n = b / 13 + (b % 13 != 0 ? 1 : 0);
        if (n > 0) {
            for (int i = 0; i < n; ++i)
                DrawBitmap(a + 13 * i, 0, mid, false);
            DrawBitmap(w - a - 13, 0, mid, false);
        }
        FillBox(w - a, 0, 13, h, kDCColorKey);
        DrawBitmap(w - a - 1, 0, Piece("scroll1right.bmp"), true);
        DrawBitmap(t, 0, Piece("scroll1bar_left.bmp"), true);
        CBitmapRes* thumb = Piece("scroll1bar_mid.bmp");
        for (int x = t + 4; x < t + s - 4; x += 4)
            DrawBitmap(x, 0, thumb, true);
        DrawBitmap(t + s - 4, 0, Piece("scroll1bar_right.bmp"), true);
    }
}

void UIScrollBar2::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (m_range == 0 || m_orientation != 1)
        return;
    const int a = m_arrowSize, h = m_h, s = GetThumbLength();
    FillBox(0, 11, 10, h - 21, 0x00000000);
    DrawBitmap(0, 0, BasicPiece("dialscr_up.bmp"), false);
    FillBox(0, ThumbStart() + 1, 10, s - 1, 0x00AFAAA5);
    DrawBitmap(0, h - a - 1, BasicPiece("dialscr_down.bmp"), false);
}

void UIScrollBar3::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (m_range == 0 || m_orientation != 1)
        return;
    const int a = m_arrowSize, h = m_h, s = GetThumbLength();
    FillBox(0, 10, 9, h - 20, 0x00F1F1F1);
    DrawBitmap(0, 0, BasicPiece("dialscr_up1.bmp"), false);
    // The thumb starts no higher than 10, where the trough begins, and gets no height when it
    // would be longer than the trough.
    FillBox(0, std::max(ThumbStart(), 9) + 1, 9, s > h - 20 ? 0 : s - 1, 0x00E9E9E9);
    DrawBitmap(0, h - a, BasicPiece("dialscr_down1.bmp"), false);
    // Turns off the 8-pixel minimum in GetThumbLength, so later drawing, hit tests and drags use
    // the plain proportional length.
    m_minimumThumb = 0;
}

void UIScrollBar_Custom::SetArrowBitmaps(const char* up, const char* down) {
    // A null name is stored as an empty one, and OnDraw leaves that piece out.
    m_upArrow = up ? up : "";
    m_downArrow = down ? down : "";
    Invalidate();
}

void UIScrollBar_Custom::SetThumbBitmaps(const char* top, const char* middle, const char* bottom) {
    m_thumbTop = top ? top : "";
    m_thumbMiddle = middle ? middle : "";
    m_thumbBottom = bottom ? bottom : "";
    Invalidate();
}

void UIScrollBar_Custom::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (m_range == 0 || m_orientation != 1)
        return;
    const int h = m_h, t = ThumbStart(), s = GetThumbLength();
    auto get = [](const std::string& name) {
        return name.empty() ? nullptr : GetBitmapRes(name.c_str());
    };
    CBitmapRes* const upArrow = get(m_upArrow);
    CBitmapRes* const downArrow = get(m_downArrow);
    CBitmapRes* const thumbTop = get(m_thumbTop);
    CBitmapRes* const thumbMiddle = get(m_thumbMiddle);
    CBitmapRes* const thumbBottom = get(m_thumbBottom);
    if (upArrow)
        DrawBitmap(0, 0, upArrow, true);
    if (downArrow)
        DrawBitmap(0, h - downArrow->GetHeight(), downArrow, true);
    const int s0 = HeightOf(thumbTop);
    if (thumbTop)
        DrawBitmap(0, t, thumbTop, true);
    // A middle piece without height (bad data) has no tiles to count.
    const int gm = HeightOf(thumbMiddle);
    if (thumbMiddle && gm > 0)
        for (int k = 0; k < (s - s0) / gm; ++k)
            DrawBitmap(0, t + s0 + k * gm, thumbMiddle, true);
    if (thumbBottom)
        DrawBitmap(0, t + s - thumbBottom->GetHeight(), thumbBottom, true);
}
