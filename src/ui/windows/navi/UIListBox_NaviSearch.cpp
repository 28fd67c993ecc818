/*
 * Draws a scrolling text list whose lines can carry an icon, and reports clicks to the parent
 * window. The keys sit in a vector parallel to the base class's lines, so AddItem and ClearItems
 * change both together, and drawing finds a line's icon by its index. The wheel does not move the
 * lines itself but sends a scroll message to the vertical bar.
 */
#include "ui/windows/navi/UIListBox_NaviSearch.h"

#include "3dlib/DC.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/navi/UIScrollBar_Navi.h"

#include <algorithm>
#include <string>

namespace {
constexpr int kIconWidth = 11;
constexpr int kWheelLines = 6;
constexpr uint32_t kOpaque = 0xFF000000u;

const char* IconOf(int key) {
    switch (key) {
    case 1:
        return "icon_list_map.bmp";
    case 2:
        return "icon_list_npc.bmp";
    case 3:
        return "icon_list_mob.bmp";
    case 100:
        return "icon_list_Start.bmp";
    case 200:
        return "icon_list_Riute.bmp";
    case 300:
        return "icon_list_Target.bmp";
    default:
        return nullptr;
    }
}
} // namespace

void UIListBox_NaviSearch::AddItem(const char* text, int key) {
    m_keys.push_back(key);
    UIListBox::AddItem(text);
    Invalidate();
}

void UIListBox_NaviSearch::ClearItems() {
    UIListBox::ClearItems();
    m_keys.clear();
}

// An index out of range gives 0, which OnDraw treats as a line without icon or indent.
int UIListBox_NaviSearch::KeyOf(int line) const {
    return line >= 0 && line < static_cast<int>(m_keys.size()) ? m_keys[static_cast<size_t>(line)] : 0;
}

void UIListBox_NaviSearch::OnCreate(int cx, int cy) {
    m_vertBar = new UIScrollBar_Navi();
    m_vertBar->Create(cx - 7, 0, 1, cy);
    AddChild(m_vertBar);
    m_horzBar = new UIScrollBar();
    m_horzBar->Create(0, cy - kBarThickness, 0, std::max(cx - kBarThickness, 0));
    AddChild(m_horzBar);
}

void UIListBox_NaviSearch::Resize(int cx, int cy) {
    UIWindow::Resize(cx, cy);
    if (m_vertBar) {
        m_vertBar->Resize(12, cy);
        m_vertBar->Move(cx - kBarThickness, 0);
    }
    if (m_horzBar) {
        m_horzBar->Resize(std::max(cx - kBarThickness, 0), 12);
        m_horzBar->Move(0, cy - kBarThickness);
    }
    UpdateScrollBars();
}

void UIListBox_NaviSearch::OnDraw() {
    ClearBackground(BackColour());
    FillBox(m_w - 1, 0, 1, m_h, kOpaque | 0xEBDEDE);
    if (m_lineHeight <= 0)
        return;
    const int last = std::min(m_h / m_lineHeight + m_firstVisible - m_extraLines, Count());
    // One colour for the whole draw: a colour code in a line goes on colouring the lines below.
    uint32_t colour = 0;
    for (int i = std::max(m_firstVisible, 0); i < last; ++i) {
        const int y = (i - m_firstVisible) * m_lineHeight;
        if (i == m_selected)
            FillBox(0, y, m_w, m_lineHeight - 1, kOpaque | m_selectionColor);
        int x = 3 - m_horzOffset;
        const int key = KeyOf(i);
        if (key > 0) {
            if (const char* icon = IconOf(key))
                DrawBitmap(x, y, GetUiBitmap(UiFolderPrefix() + "navigation_interface3\\" + icon), false);
            // The indent depends on the key alone: a positive key without a bitmap, such as 7,
            // still shifts its text by 11 pixels.
            x += kIconWidth;
        }
        const std::string& text = m_items[static_cast<size_t>(i)];
        if (!text.empty())
            TextOutColored(x, y, text.c_str(), static_cast<int>(text.size()), &colour, 0, 12, false);
    }
}

void UIListBox_NaviSearch::OnLBtnDown(int x, int y) {
    const int line = LineAt(x, y);
    // A result of -1 clears the selection, and the parent is not told.
    m_selected = line;
    if (line != -1 && m_parent)
        m_parent->SendMsg(this, kMsgControl, m_id, line, 0, 0);
    Invalidate();
}

void UIListBox_NaviSearch::OnWheel(int delta) {
    // A negative delta scrolls by +6, any other by -6.
    if (m_vertBarNeeded)
        SendMsg(m_vertBar, kMsgScroll, delta < 0 ? kWheelLines : -kWheelLines, 0, 0, 0);
}
