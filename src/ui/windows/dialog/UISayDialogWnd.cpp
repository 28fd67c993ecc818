/*
 * Shows a wrapped, scrollable text with a row of buttons and passes the pressed button's id to the
 * current mode. The opener drives it by messages: one sets the answer message, one adds a button,
 * one sets the text. The answer message must be set before a button is pressed, because it is read
 * at that moment.
 */
#include "ui/windows/dialog/UISayDialogWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "platform/text/Codepage.h"
#include "ui/controls/UIButton.h"

#include <algorithm>

namespace {
enum { kMsgControl = 6, kMsgText = 26, kMsgAnswer = 80, kMsgAddButton = 85 };
constexpr int kTextTop = 26, kTextLeft = 12, kButtonRow = 24;
} // namespace

std::vector<std::string> UISayDialogWnd::WrapText(const std::string& text, int lineBytes) {
    // At least two bytes, so that a double-byte character fits on an empty line instead of pushing
    // a blank one ahead of itself.
    const size_t width = static_cast<size_t>(std::max(lineBytes, 2));
    const unsigned cp = plat::codepage::Current();
    std::vector<std::string> lines;
    std::string line;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        if (*p == '\r') {
            ++p;
            continue;
        }
        if (*p == '\n') {
            // Pushed even when empty, which keeps blank lines. The clear puts the moved-from
            // string back into a known state.
            lines.push_back(std::move(line));
            line.clear();
            ++p;
            continue;
        }
        const size_t n = plat::codepage::CharLength(cp, p, end);
        // Breaks fall between characters, not words: with 37 of 38 bytes used, a two-byte
        // character starts the next line.
        if (line.size() + n > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        line.append(p, n);
        p += n;
    }
    // A text ending in a line feed gains no extra empty line.
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

int UISayDialogWnd::VisibleLines() const {
    // A height of 200 leaves 200 - 26 - 24 - 6 = 144 pixels, which is 10 lines of 14.
    return std::max(0, (m_h - kTextTop - kButtonRow - 6) / kLineHeight);
}

void UISayDialogWnd::PlaceButtons() {
    // Right-aligned along the bottom edge in the order they were added.
    int x = m_w - 6;
    // Walking backwards puts the last button rightmost. In a window 280 wide, two buttons of 42
    // land at x 186 and 232.
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        x -= (*it)->m_w;
        (*it)->Move(x, m_h - kButtonRow);
        x -= 4;
    }
}

void UISayDialogWnd::Resize(int cx, int cy) {
    UIFrameWnd::Resize(cx, cy);
    PlaceButtons();
}

void UISayDialogWnd::OnDraw() {
    DrawSysBox(0, 0, 0, 0);
    const int rows = VisibleLines();
    for (int i = 0; i < rows; ++i) {
        const size_t line = static_cast<size_t>(m_topLine + i);
        if (line >= m_lines.size())
            break;
        TextOut(kTextLeft, kTextTop + i * kLineHeight, m_lines[line].c_str(), 0, 0, 12, 0, 0);
    }
}

void UISayDialogWnd::OnWheel(int delta) {
    // The highest top line that still fills the view; it is 0 when the whole text fits.
    const int last = std::max(0, static_cast<int>(m_lines.size()) - VisibleLines());
    m_topLine = std::clamp(m_topLine + (delta > 0 ? -3 : 3), 0, last);
    Invalidate();
}

intptr_t UISayDialogWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgAnswer:
        m_answerMessage = static_cast<int>(a);
        return 0;
    case kMsgAddButton: {
        const char* name = reinterpret_cast<const char*>(b);
        const std::string base = plat::codepage::K("유저인터페이스\\") + (name ? name : "");
        auto* button = new UIBitmapButton();
        button->SetBitmapName((base + ".bmp").c_str(), 0);
        button->SetBitmapName((base + "_a.bmp").c_str(), 1);
        button->SetBitmapName((base + "_b.bmp").c_str(), 2);
        // A picture without a size still gives a button of at least one pixel each way.
        button->Create(std::max(button->m_bitmapWidth, 1), std::max(button->m_bitmapHeight, 1));
        button->m_id = static_cast<int>(a);
        AddChild(button);
        m_buttons.push_back(button);
        PlaceButtons();
        return 0;
    }
    case kMsgText: {
        const char* text = reinterpret_cast<const char*>(a);
        m_lines = WrapText(text ? text : "", c > 0 ? static_cast<int>(c) : kDefaultLineBytes);
        m_topLine = 0;
        Invalidate();
        return 0;
    }
    case kMsgControl:
        // Only ids of buttons added here are answers; other control messages fall through to the
        // frame. The window does not close itself after answering.
        if (std::any_of(m_buttons.begin(), m_buttons.end(),
                        [&](UIBitmapButton* x) { return x->m_id == a; })) {
            if (CMode* mode = g_modeMgr.m_mode)
                mode->SendMsg(m_answerMessage, 0, a, 0);
            return 0;
        }
        break;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
