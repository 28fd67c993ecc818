// Stand-in controls of the message boxes (see placeholders/BasicControls.h).
#include "placeholders/BasicControls.h"

#include "res/BitmapRes.h"
#include "ui/manager/UIWindowMgr.h"

namespace stand_in {

namespace {
enum { kMsgControl = 6, kMsgSetText = 29 };
}

void UIBitmapButton::SetBitmapName(const std::string& normal, const std::string& hover,
                                   const std::string& pressed) {
    m_bitmaps[0] = normal;
    m_bitmaps[1] = hover;
    m_bitmaps[2] = pressed;
    CBitmapRes* b = GetBitmapRes(normal.c_str());
    Create(b ? b->GetWidth() : 42, b ? b->GetHeight() : 20);
}

void UIBitmapButton::OnLBtnDown(int, int) {
    g_windowMgr.SetCapture(this);
    m_state = 2;
    Invalidate();
}

void UIBitmapButton::OnLBtnUp(int x, int y) {
    if (g_windowMgr.GetCapture() != this)
        return;
    g_windowMgr.ReleaseCapture();
    m_state = 0;
    Invalidate();
    if (x >= 0 && y >= 0 && x < m_w && y < m_h && m_parent)
        m_parent->SendMsg(this, kMsgControl, m_id, 0, 0, 0);
}

void UIBitmapButton::OnDraw() {
    const int state = m_state >= 0 && m_state <= 2 ? m_state : 0;
    if (CBitmapRes* b = GetBitmapRes(m_bitmaps[state].c_str()))
        DrawBitmap(0, 0, b, true);
}

void UIStaticBitmap::SetBitmap(const char* name) {
    m_name = name ? name : "";
    CBitmapRes* b = GetBitmapRes(m_name.c_str());
    Create(b ? b->GetWidth() : 0, b ? b->GetHeight() : 0);
}

void UIStaticBitmap::OnDraw() {
    if (CBitmapRes* b = GetBitmapRes(m_name.c_str()))
        DrawBitmap(0, 0, b, true);
}

void UITextViewer::Create(int x, int y, int cx, int cy, bool transparent) {
    m_transparent = transparent;
    UIWindow::Create(cx, cy);
    Move(x, y);
}

intptr_t UITextViewer::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgSetText)
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    // Wrapping at the line length is the real viewer's: one line per text here.
    m_lines.emplace_back(a ? reinterpret_cast<const char*>(a) : "");
    Invalidate();
    return 0;
}

void UITextViewer::OnDraw() {
    if (!m_transparent)
        ClearBitmap(m_background);
    int y = 0;
    for (const std::string& line : m_lines) {
        TextOut(0, y, line.c_str(), 0);
        y += 16;
    }
}

void UIBarGraph2::SetRatio(int percent) {
    m_ratio = percent;
    Invalidate();
}

void UIBarGraph2::OnDraw() {
    FillBox(0, 0, m_w, m_h, m_colours[1]);
    FillBox(0, 0, m_w * m_ratio / 100, m_h, m_colours[0]);
}

} // namespace stand_in
