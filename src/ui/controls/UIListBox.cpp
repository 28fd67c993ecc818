/*
 * A list of text lines that scrolls both ways, with a selection and two child scroll bars. Input
 * arrives as mouse calls or as messages to SendMsg; key and wheel handlers turn into scroll
 * messages to the box itself, and every message that scrolls ends in ScrollVertical or
 * ScrollHorizontal, which clamp the position and move the bar. Adding, clearing or resizing must
 * be followed by UpdateScrollBars, because m_vertBarNeeded decides whether keys and wheel scroll.
 */
#include "ui/controls/UIListBox.h"

#include "3dlib/DC.h"
#include "file/LineFile.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIScrollBar.h"

#include <algorithm>

namespace {
constexpr int kHorzStep = 15;
} // namespace

UIListBox::UIListBox() = default;

UIListBox::~UIListBox() = default; // the bars are children

uint32_t UIListBox::BackColour() const {
    // Red is the lowest byte: red 255, green 128 and blue 0 give 0xFF0080FF.
    return 0xFF000000u | (m_backRed & 0xFF) | (m_backGreen & 0xFF) << 8 | (m_backBlue & 0xFF) << 16;
}

UIScrollBar* UIListBox::MakeVertBar() { return new UIScrollBar(); }
UIScrollBar* UIListBox::MakeHorzBar() { return new UIScrollBar(); }

void UIListBox::Create(int x, int y, int width, int height, int transparent) {
    m_transparent = transparent & 0xFF;
    UIWindow::Resize(width, height);
    Move(x, y);
    OnCreate(width, height);
    OnPostCreate(width, height);
}

void UIListBox::OnCreate(int cx, int cy) {
    m_vertBar = MakeVertBar();
    m_vertBar->Create(std::max(cx - kBarThickness, 0), 0, 1, std::max(cy, 0));
    AddChild(m_vertBar);
    m_horzBar = MakeHorzBar();
    m_horzBar->Create(0, std::max(cy - kBarThickness, 0), 0, std::max(cx - kBarThickness, 0));
    AddChild(m_horzBar);
}

// Either bar may still be null. The horizontal bar ends one bar thickness early to leave the
// corner to the vertical one, and the lower bounds keep a tiny box from giving negative sizes.
void UIListBox::PlaceBars(int cx, int cy, bool resize) {
    if (m_vertBar) {
        if (resize)
            m_vertBar->Resize(std::min(kBarThickness - 1, std::max(cx, 0)), std::max(cy, 0));
        m_vertBar->Move(cx - kBarThickness, 0);
    }
    if (m_horzBar) {
        if (resize)
            m_horzBar->Resize(std::max(cx - kBarThickness, 0), std::min(kBarThickness - 1, std::max(cy, 0)));
        m_horzBar->Move(0, cy - kBarThickness);
    }
}

void UIListBox::Resize(int cx, int cy) {
    UIWindow::Resize(cx, cy);
    PlaceBars(cx, cy, true);
    UpdateScrollBars();
    m_firstVisible = 0;
    if (m_vertBar)
        m_vertBar->SetPos(0);
}

void UIListBox::AddItem(const char* text) {
    m_items.emplace_back(text ? text : "");
    const std::string& t = m_items.back();
    // m_widest only grows until ClearItems, and it sets how far the box scrolls sideways.
    if (!t.empty())
        m_widest = std::max(m_widest, GetTextWidth(t.c_str(), static_cast<int>(t.size()), 0, 12, 0));
    UpdateScrollBars();
}

void UIListBox::ClearItems() {
    m_selected = -1;
    m_firstVisible = m_horzOffset = m_widest = m_vertBarNeeded = m_extraLines = 0;
    m_items.clear();
    UpdateScrollBars();
    Invalidate();
}

void UIListBox::UpdateScrollBars() {
    const int visible = Visible();
    int over = Count() - visible;
    if (over < 0) {
        m_vertBarNeeded = 0;
        over = 0;
    } else {
        m_vertBarNeeded = over != 0 ? 1 : 0;
    }
    if (m_vertBar) {
        // Ten lines with four visible give a range of 6 plus the extra lines; four lines with four
        // visible give 0, and the extra lines are then left out.
        m_vertBar->SetRange(m_vertBarNeeded ? over + m_extraLines : 0, visible, Count());
        m_vertBar->Invalidate();
    }
}

int UIListBox::WriteLinesToFile(const std::string& path) const { return ::WriteLinesToFile(path, m_items); }

int UIListBox::LineAt(int x, int y) const {
    if (x < 0 || x >= m_w || y < 0 || y >= m_h || !m_selectable || m_lineHeight <= 0)
        return -1;
    const int i = y / m_lineHeight + m_firstVisible;
    return i >= 0 && i < Count() ? i : -1;
}

void UIListBox::ClearBackground(uint32_t colour) {
    if (m_transparent) {
        // The colour key replaces the given colour, and the parent is redrawn because it shows
        // wherever no text covers it.
        ClearBitmap(kDCColorKey);
        if (m_parent)
            m_parent->Invalidate();
    } else {
        ClearBitmap(colour);
    }
}

uint32_t UIListBox::ColourBefore(int first) const {
    uint32_t colour = 0;
    for (int i = 0; i < first && i < Count(); ++i) {
        const std::string& line = m_items[static_cast<size_t>(i)];
        const char* p = line.data();
        const char* end = p + line.size();
        // The colour carries on from line to line. If the parser does not move past a code, the
        // scan steps one byte on, so the loop always ends.
        while ((p = FindColorCode(p, end)) < end) {
            const char* next = ParseColorCode(p, end, &colour);
            p = next > p ? next : p + 1;
        }
    }
    return colour;
}

intptr_t UIListBox::ScrollByKey(int msg) {
    if (m_vertBarNeeded)
        SendMsg(m_vertBar, kMsgScroll, msg == kMsgUp ? -1 : 1, 0, 0, 0);
    return 0;
}

void UIListBox::OnDraw() {
    ClearBackground(BackColour());
    const int last = std::min(Visible() + m_firstVisible - m_extraLines, Count());
    if (m_firstVisible >= last)
        return;
    // One variable serves the whole pass and goes to each line by address, so a colour set in one
    // line can hold in the next.
    uint32_t colour = m_textColor;
    for (int i = std::max(m_firstVisible, 0); i < last; ++i) {
        const int r = i - m_firstVisible;
        const std::string& text = m_items[static_cast<size_t>(i)];
        if (i == m_selected)
            FillBox(0, r * m_lineHeight, m_w, m_lineHeight - 1, 0xFF000000u | m_selectionColor);
        int y = r * m_lineHeight;
        if (m_centred == 1) {
            const int h = GetTextHeight(text.c_str(), static_cast<int>(text.size()), 0, 12, 0);
            // Text 12 high in row 2 of height 20 starts at 4 + 40 = 44.
            y = static_cast<int>(static_cast<float>(m_lineHeight - h) * 0.5f +
                                 static_cast<float>(r * m_lineHeight));
        }
        if (!text.empty())
            TextOutColored(3 - m_horzOffset, y, text.c_str(), static_cast<int>(text.size()), &colour, 0, 12,
                           false);
    }
}

void UIListBox::OnLBtnDown(int x, int y) {
    // A click outside the lines gives -1 and so clears the selection.
    m_selected = LineAt(x, y);
    Invalidate();
}

void UIListBox::OnLBtnDblClk(int, int) {
    // The position is ignored; the line selected by an earlier press is reported.
    if (m_selected >= 0 && m_selected < Count() && m_parent)
        m_parent->SendMsg(this, kMsgControl, m_id, m_selected, 0, 0);
}

void UIListBox::OnWheel(int delta) {
    if (m_vertBarNeeded)
        SendMsg(m_vertBar, kMsgScroll, delta >= 0 ? -3 : 3, 0, 0, 0);
}

int UIListBox::ScrollVertical(int newFirst) {
    const int old = m_firstVisible;
    int first = std::max(newFirst, 0);
    // With 20 items and 6 visible the top line is at most 14. From 13, a step of 3 therefore moves
    // and returns 1.
    first = std::min(first, std::max(0, Count() + m_extraLines - Visible()));
    m_firstVisible = first;
    if (m_vertBar) {
        m_vertBar->SetPos(first);
        m_vertBar->Invalidate();
    }
    Invalidate();
    if (m_transparent && m_parent)
        m_parent->Invalidate();
    return first - old;
}

int UIListBox::ScrollHorizontal(int newOffset) {
    const int old = m_horzOffset;
    // The 16 makes room for the vertical bar: text 300 wide in a box of 200 scrolls up to 116. The
    // limit must not be negative, since std::clamp needs ordered bounds.
    const int limit = std::max(0, m_widest + 16 * m_vertBarNeeded - m_w);
    m_horzOffset = std::clamp(newOffset, 0, limit);
    if (m_horzBar) {
        m_horzBar->SetPos(m_horzOffset);
        m_horzBar->Invalidate();
    }
    Invalidate();
    if (m_transparent && m_parent)
        m_parent->Invalidate();
    return m_horzOffset - old;
}

void UIListBox::SelectLine(int index, bool followUp, bool followDown) {
    const int n = Count();
    if (n == 0) {
        // No line to name.
        m_selected = -1;
    } else {
        // Any index is accepted and clamped. The view follows by one line a call, and only in the
        // directions the caller allows.
        m_selected = std::clamp(index, 0, n - 1);
        if (followUp && m_selected < m_firstVisible)
            SendMsg(m_vertBar, kMsgScroll, -1, 0, 0, 0);
        if (followDown && m_selected > Visible() + m_firstVisible - 1)
            SendMsg(m_vertBar, kMsgScroll, 1, 0, 0, 0);
    }
    Invalidate();
    UpdateScrollBars();
}

intptr_t UIListBox::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    const int visible = Visible();
    switch (msg) {
    case kMsgScroll:
        return ScrollVertical(m_firstVisible + static_cast<int>(a));
    case kMsgPageUp:
        return ScrollVertical(m_firstVisible - (visible - 1));
    case kMsgPageDown:
        return ScrollVertical(m_firstVisible + (visible - 1));
    case kMsgScrollPixels:
        return ScrollHorizontal(m_horzOffset + static_cast<int>(a));
    case kMsgLeft:
        return ScrollHorizontal(m_horzOffset - kHorzStep);
    case kMsgRight:
        return ScrollHorizontal(m_horzOffset + kHorzStep);
    case kMsgUp:
        SelectLine(std::max(m_selected - 1, 0), true, false);
        return 0;
    case kMsgDown:
        SelectLine(m_selected + 1, false, true);
        return 0;
    case kMsgSelect:
        SelectLine(static_cast<int>(a), true, true);
        return 0;
    case kMsgItemLink:
        ShowLinkedItem(this, c, d);
        return 0;
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}
