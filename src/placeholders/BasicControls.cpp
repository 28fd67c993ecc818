// Stand-in controls of the message boxes (see placeholders/BasicControls.h).
#include "placeholders/BasicControls.h"


namespace stand_in {

namespace {
enum { kMsgSetText = 29 };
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

} // namespace stand_in
