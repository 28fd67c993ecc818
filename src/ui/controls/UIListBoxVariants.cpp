/*
 * Draws, fills and clears several kinds of list box built on the shared scrolling list. Line
 * colours, keys and step marks sit in vectors parallel to m_items, so adding a line pushes to both
 * and clearing empties both. Mouse handlers turn a point into m_selected through LineAt, the
 * drawing loops highlight that line, and choices reach the parent through SendMsg. UIListBoxEx
 * leaves a line's starting colour, its background mark and its double-click value to virtual
 * hooks, which lets the keyed list and the title list share its drawing loop.
 */
#include "ui/controls/UIListBoxVariants.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "platform/window/Input.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateChat.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/manager/CompanionWindow.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>

namespace {
constexpr uint32_t kMemberSelection = 0xC8C832;
} // namespace

// ---- UIListBoxEx -------------------------------------------------------------------------------

void UIListBoxEx::AddItem(const char* text, uint32_t colour) {
    // The base call below has to stay qualified: this class's one-argument AddItem forwards here
    // with colour 0, so an unqualified call would recurse without end.
    m_colours.push_back(colour);
    UIListBox::AddItem(text);
}

void UIListBoxEx::ClearItems() {
    // With -1 no line is highlighted and a double click is ignored until a line is picked. The
    // colours must go together with the lines, or the next lines added would take over the old
    // ones' colours.
    m_selected = -1;
    m_firstVisible = m_horzOffset = m_widest = m_vertBarNeeded = m_extraLines = 0;
    m_items.clear();
    m_colours.clear();
}

void UIListBoxEx::Resize(int cx, int cy) {
    UIWindow::Resize(cx, cy);
    PlaceBars(cx, cy, true);
    UpdateScrollBars();
}

uint32_t UIListBoxEx::LineStartColour(int line, uint32_t) const {
    return static_cast<size_t>(line) < m_colours.size() ? m_colours[static_cast<size_t>(line)] : 0;
}

void UIListBoxEx::OnDraw() {
    ClearBackground(BackColour());
    const int last = std::min(Visible() + m_firstVisible - m_extraLines, Count());
    uint32_t colour = 0;
    for (int i = std::max(m_firstVisible, 0); i < last; ++i) {
        const int r = i - m_firstVisible;
        if (i == m_selected)
            FillBox(0, r * m_lineHeight, m_w, m_lineHeight - 1, 0xFF000000u | m_selectionColor);
        else if (const uint32_t mark = MarkColour(i))
            FillBox(0, r * m_lineHeight, m_w, m_lineHeight - 1, 0xFF000000u | mark);
        // TextOutColored receives the colour by address, so colour codes in one line can change
        // what the hook is offered for the next. The hook here ignores that value and takes the
        // line's own colour; UIListBoxID hands it back unchanged.
        colour = LineStartColour(i, colour);
        const std::string& text = m_items[static_cast<size_t>(i)];
        if (!text.empty())
            TextOutColored(3 - m_horzOffset, r * m_lineHeight, text.c_str(), static_cast<int>(text.size()),
                           &colour, 0, 12, false);
    }
}

void UIListBoxEx::OnLBtnDblClk(int, int) {
    // The selection may be -1 or lie past the end, so it is checked before DoubleClickValue turns
    // it into a line index or, in a keyed list, the line's key.
    if (m_selected >= 0 && m_selected < Count() && m_parent)
        m_parent->SendMsg(this, kMsgControl, m_id, DoubleClickValue(), 0, 0);
}

intptr_t UIListBoxEx::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Item links go straight to the window base class, past the handling in UIListBox.
    if (msg == kMsgItemLink)
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    // The base class scrolls first; only then is the whole top-level window redrawn, and the base
    // class's reply is passed on.
    const intptr_t moved = UIListBox::SendMsg(sender, msg, a, b, c, d);
    if (msg == kMsgScroll || msg == kMsgPageUp || msg == kMsgPageDown)
        GetTopLevel()->Invalidate();
    return moved;
}

// ---- UIListBoxID, UIListBoxTitle ---------------------------------------------------------------

void UIListBoxID::AddItem(const char* text, uint32_t key) {
    // A one-argument AddItem on a keyed list also ends up here, through the virtual call in
    // UIListBoxEx, and gives its line the key 0.
    m_keys.push_back(static_cast<int32_t>(key));
    UIListBoxEx::AddItem(text, 0);
}

void UIListBoxID::ClearItems() {
    UIListBoxEx::ClearItems();
    m_keys.clear();
}

int UIListBoxID::KeyOf(int line) const {
    // An index out of range yields 0, which a caller can't tell apart from a line whose key is 0.
    return line >= 0 && static_cast<size_t>(line) < m_keys.size() ? m_keys[static_cast<size_t>(line)] : 0;
}

uint32_t UIListBoxID::LineStartColour(int, uint32_t carried) const { return carried; }

uint32_t UIListBoxTitle::MarkColour(int line) const {
    const auto& marked = g_chatState.m_markedIds;
    // Runs once for each visible, unselected line and searches the marked ids from the start; a
    // result of 0 makes OnDraw skip the fill.
    return std::find(marked.begin(), marked.end(), KeyOf(line)) != marked.end() ? m_markColour : 0;
}

// ---- UIListBoxNavi -----------------------------------------------------------------------------

void UIListBoxNavi::AddItem(const char* text) {
    UIListBox::AddItem(text);
    m_marks.push_back(0);
}

void UIListBoxNavi::ClearItems() {
    m_selected = -1;
    m_firstVisible = m_horzOffset = m_widest = m_vertBarNeeded = m_extraLines = 0;
    m_items.clear();
    UpdateScrollBars();
    m_marks.clear();
    // The step base returns to its default, so a caller that uses another base has to set it again
    // after clearing.
    m_stepBase = -1;
}

void UIListBoxNavi::SetLineMark(int step, int value) {
    const int line = step + m_stepBase;
    if (line < 0 || line >= Count() || static_cast<size_t>(line) >= m_marks.size())
        return;
    m_marks[static_cast<size_t>(line)] = value;
    Invalidate();
}

void UIListBoxNavi::ClearLineMarks() {
    std::fill(m_marks.begin(), m_marks.end(), 0);
    Invalidate();
}

void UIListBoxNavi::SetMarkColour(uint32_t colour) {
    m_markColour = colour;
    Invalidate();
}

void UIListBoxNavi::OnDraw() {
    ClearBackground(BackColour());
    const int last = std::min(Visible() + m_firstVisible - m_extraLines, Count());
    uint32_t colour = 0;
    for (int i = std::max(m_firstVisible, 0); i < last; ++i) {
        const int r = i - m_firstVisible;
        if (i == m_selected)
            FillBox(0, r * m_lineHeight, m_w, m_lineHeight - 1, 0xFF000000u | m_selectionColor);
        // Only the value 1 counts as marked; other values are stored by SetLineMark but draw like
        // 0.
        const bool marked = static_cast<size_t>(i) < m_marks.size() && m_marks[static_cast<size_t>(i)] == 1;
        if (marked)
            colour = m_markColour;
        const std::string& text = m_items[static_cast<size_t>(i)];
        if (!text.empty())
            TextOutColored(3 - m_horzOffset, r * m_lineHeight, text.c_str(), static_cast<int>(text.size()),
                           &colour, 0, 12, false);
        // Back to black, so the mark colour does not run on into the unmarked lines below.
        if (marked)
            colour = 0;
    }
}

void UIListBoxNavi::OnLBtnDown(int x, int y) {
    if (g_replayPlaying)
        return;
    // A click beside the lines gives -1, which drops the selection without telling the parent.
    m_selected = LineAt(x, y);
    if (m_selected != -1 && m_parent)
        m_parent->SendMsg(this, kMsgControl, m_id, m_selected, 0, 0);
    Invalidate();
}

// ---- UIServerListBox ---------------------------------------------------------------------------

UIServerListBox::~UIServerListBox() { DropBalloon(); }

void UIServerListBox::DropBalloon() {
    // The serial goes along with the pointer to identify the balloon. The pointer is cleared at
    // once, so a later call does not name the same balloon again.
    PostDestroyCompanion(m_balloon, m_balloonSerial);
    m_balloon = nullptr;
}

void UIServerListBox::OnMouseHover(int x, int y) {
    if (m_toolTips.empty())
        return;
    const int line = LineAt(x, y);
    // The test for -1 must come before the cast to size_t, and the size test before the element is
    // read, because there may be fewer tool tips than lines.
    if (line == -1 || static_cast<size_t>(line) >= m_toolTips.size() ||
        m_toolTips[static_cast<size_t>(line)].empty()) {
        DropBalloon();
        return;
    }
    // The old balloon goes before the new one is stored, since there is only one pointer to
    // remember it by.
    DropBalloon();
    // Server tool tips may carry colour codes: the colour-coded balloon draws them.
    auto* balloon = new UIColorTransBalloonText();
    balloon->Create(8, 8);
    int sx = 0, sy = 0;
    LocalToScreen(&sx, &sy);
    balloon->Move(sx + 80, g_windowMgr.m_lastMouseY - 6);
    g_windowMgr.AddWindow(balloon);
    balloon->SetWrappedText(m_toolTips[static_cast<size_t>(line)], 50);
    m_balloon = balloon;
    m_balloonSerial = balloon->m_serial;
}

// ---- UIMemberListBox ---------------------------------------------------------------------------

void UIMemberListBox::OnDraw() {
    ClearBitmap(BackColour());
    const int last = std::min(Visible() + m_firstVisible - m_extraLines, Count());
    for (int i = std::max(m_firstVisible, 0); i < last; ++i) {
        const int r = i - m_firstVisible;
        if (i == m_selected)
            FillBox(0, r * m_lineHeight + 1, m_w, m_lineHeight, 0xFF000000u | kMemberSelection);
        const std::string& text = m_items[static_cast<size_t>(i)];
        // Lines beyond the end of the colour list are drawn in black.
        const uint32_t colour =
            static_cast<size_t>(i) < m_lineColours.size() ? m_lineColours[static_cast<size_t>(i)] : 0;
        if (!text.empty())
            TextOut(2, r * m_lineHeight + 3, text.c_str(), static_cast<int>(text.size()), 0, 12, colour, 0);
    }
}

void UIMemberListBox::OnLBtnDown(int x, int y) {
    m_selected = LineAt(x, y);
    Invalidate();
}

void UIMemberListBox::OnRBtnDown(int x, int y) {
    m_selected = LineAt(x, y);
    Invalidate();
}

void UIMemberListBox::OnRBtnUp(int, int) {
    // The message carries neither the line nor a sender; the line under the press was left in
    // m_selected by OnRBtnDown, and is -1 when none was hit.
    if (m_parent)
        m_parent->SendMsg(nullptr, kMsgMemberMenu, 0, 0, 0, 0);
}

void UIMemberListBox::OnMouseHover(int, int y) {
    if (m_lineHeight <= 0)
        return;
    // The row is counted from the top of the box: with 16-pixel lines and y = 37 it is row 2, so
    // line m_firstVisible + 2, and the balloon is placed from that row's top at 32.
    const int i = m_firstVisible + y / m_lineHeight;
    const int last = std::min(Visible() + m_firstVisible - m_extraLines, Count());
    if (i < std::max(m_firstVisible, 0) || i >= last)
        return;
    const std::string& text = m_items[static_cast<size_t>(i)];
    const int width = GetTextWidth(text.c_str(), static_cast<int>(text.size()), 0, 12, 0);
    // Text that fits needs no balloon. In a box 200 wide with the vertical bar showing, only text
    // wider than 185 pixels goes on.
    if (width <= m_w - (m_vertBarNeeded ? 15 : 0))
        return;
    int sx = -4, sy = m_lineHeight * (y / m_lineHeight);
    LocalToScreen(&sx, &sy);
    if (g_modeMgr.m_mode)
        g_modeMgr.m_mode->ShowHelpBalloon(text.c_str(), sx, sy, 0xFFFFFFFFu, 0);
}
