/*
 * Wraps incoming text into list lines and draws the visible ones with inline colours. SendMsg
 * handles kMsgAddText itself and leaves other messages to UIListBox. OnDraw hands m_textColor by
 * address to each TextOutColored call, so drawing in line order matters.
 */
#include "ui/controls/UIColoringTextViewer.h"

#include "3dlib/DC.h"
#include "ui/TextLayout.h"
#include "ui/WindowMessages.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr int kLineBytes = 35;
} // namespace

intptr_t UIColoringTextViewer::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                       intptr_t d) {
    if (msg != kMsgAddText)
        return UIListBox::SendMsg(sender, msg, a, b, c, d);
    std::vector<std::string> lines;
    WrapTextToLinesEx(reinterpret_cast<const char*>(a), lines, kLineBytes, c != 0);
    for (const std::string& line : lines)
        AddItem(line.c_str());
    Invalidate();
    return 0;
}

void UIColoringTextViewer::OnDraw() {
    ClearBackground(m_backgroundColor);
    // Equal values would divide by zero, so the divisor becomes 1; a negative one gives no rows. A
    // height of 100 with values 16 and 2 gives 100 / 14 = 7 rows.
    const int divisor = m_lineHeight != m_extraLines ? m_lineHeight - m_extraLines : 1;
    const int rows = divisor > 0 ? m_h / divisor : 0;
    const int first = std::max(m_firstVisible, 0);
    const int last =
        m_lineLimit != 0 ? std::min(first + m_lineLimit, Count()) : std::min(first + rows, Count());
    for (int i = first; i < last; ++i) {
        const std::string& line = m_items[static_cast<size_t>(i)];
        if (!line.empty())
            TextOutColored(3, (i - first) * m_lineHeight + 4, line.c_str(), static_cast<int>(line.size()),
                           &m_textColor, 0, 12, false);
    }
}
