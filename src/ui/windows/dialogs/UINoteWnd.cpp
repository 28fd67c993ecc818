/*
 * Builds a note from three nested windows: the frame holds a scroller, and the scroller holds a
 * text control as tall as its wrapped text. Mouse input climbs the other way: the text hands
 * presses and the wheel to the scroller, which turns the wheel into scroll steps and passes
 * presses on to the frame. OnCreate must run before UINoteWnd::SetText, which has nowhere to put
 * the text without the scroller.
 */
#include "ui/windows/dialogs/UINoteWnd.h"

#include "data/tables/MsgString.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/manager/UIWindowMgr.h"

#include <vector>

namespace {
constexpr int kWheelPixels = 12;
/// Where a press on the text lands on the note: past its frame, so that the frame's drag starts.
constexpr int kDragDx = 23, kDragDy = 27;
} // namespace

void UIStaticText_LF::SetText(const std::string& text) {
    m_text = text;
    std::vector<std::string> lines;
    // Wraps with the same width, font, height and style as OnDraw; if the two differed, the
    // control's height would not fit the drawn lines.
    WrapTextToList(m_text.c_str(), lines, m_w, m_font, m_fontHeight, m_style);
    const int n = static_cast<int>(lines.size());
    // Spacing counts only between lines: three lines of 12 with spacing 2 give 36 + 4 = 40. No
    // lines give 0, where n - 1 would otherwise subtract a spacing.
    Resize(m_w, n * m_fontHeight + (n > 0 ? (n - 1) * m_lineSpacing : 0));
    Invalidate();
}

void UIStaticText_LF::OnDraw() {
    ClearBitmap(kColourKey);
    DrawTextWrapped(0, 0, m_text.c_str(), m_w, m_lineSpacing, m_alignment, m_font, m_fontHeight, m_colour,
                    m_style);
}

void UIStaticText_LF::OnLBtnDown(int x, int y) {
    if (m_parent)
        m_parent->OnLBtnDown(x, y);
}

void UIStaticText_LF::OnLBtnUp(int x, int y) {
    if (m_parent)
        m_parent->OnLBtnUp(x, y);
}

void UIStaticText_LF::OnWheel(int delta) {
    if (m_parent)
        m_parent->OnWheel(delta);
}

void UINoteWnd_Scroll::SetText(const std::string& text) {
    m_content = new UIStaticText_LF();
    // Comes before SetText, which wraps to the control's width; the height of 12 is replaced
    // there.
    m_content->Create(m_w - 13, 12);
    m_content->Move(0, 0);
    m_content->SetText(text);
    // Handed over after SetText so that the content already has its full height.
    SetContentWindow(m_content);
    if (m_hScrollBar)
        m_hScrollBar->SetShow(0);
    if (m_vScrollBar)
        m_vScrollBar->SetShow(0);
    Invalidate();
}

void UINoteWnd_Scroll::OnDraw() { ClearBitmap(0xFFF7F7F7); }

// Adds a fixed shift, not the scroller's own offset of 16, 16: a press at 0, 0 reaches the note as
// 23, 27. OnLBtnUp uses the same shift, so press and release agree.
void UINoteWnd_Scroll::OnLBtnDown(int x, int y) {
    if (m_parent)
        m_parent->OnLBtnDown(x + kDragDx, y + kDragDy);
}

void UINoteWnd_Scroll::OnLBtnUp(int x, int y) {
    if (m_parent)
        m_parent->OnLBtnUp(x + kDragDx, y + kDragDy);
}

// Only the sign of delta counts: -120 and -240 both step 12 pixels forward, and a positive delta
// steps 12 back.
void UINoteWnd_Scroll::OnWheel(int delta) {
    // The bar is hidden, but it still tells whether the text is taller than the view.
    if (m_vBarNeeded && m_vScrollBar)
        SendMsg(m_vScrollBar, kMsgVerticalStep, delta < 0 ? kWheelPixels : -kWheelPixels, 0, 0, 0);
}

void UINoteWnd::OnCreate(int cx, int cy) {
    auto* close = new UIBasicButton();
    close->SetCaption(60, GetMsgString(3045));
    close->Create(60, close->m_h);
    close->Move(cx - 68, cy - 26);
    close->m_id = kCtlClose;
    AddChild(close);
    // A 300 by 200 note gets a 265 by 141 scroller that ends at y 157, above the close button at
    // 174.
    m_scroll = new UINoteWnd_Scroll(cx - 35, cy - 59);
    m_scroll->Create(cx - 35, cy - 59);
    m_scroll->Move(16, 16);
    AddChild(m_scroll);
}

void UINoteWnd::OnDraw() {
    // The corners outside the rounded box keep the key colour.
    ClearBitmap(kColourKey);
    FillRoundBox(0, 0, m_w, m_h, 0xFFFFFF);
    DrawRoundBox(2, 2, m_w - 4, m_h - 4, 0xC8C8C8);
    FillBox(8, 8, m_w - 16, m_h - 38, 0xF7F7F7);
}

void UINoteWnd::SetText(const std::string& text) {
    if (m_scroll)
        m_scroll->SetText(text);
    Invalidate();
}

// The close message still goes on to the base class after the request, so the window must outlive
// PostDestroyWindow; deleting it at once here would break that call.
intptr_t UINoteWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgControl && a == kCtlClose)
        g_windowMgr.PostDestroyWindow(this);
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
