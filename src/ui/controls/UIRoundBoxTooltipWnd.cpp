/*
 * Shows an item's move restrictions as a small rounded box next to the mouse pointer. A show
 * message with an item id looks up the item's flags, gathers one message line per set flag, sizes
 * the text viewer and then the window around it, and moves the window to the pointer. The viewer
 * is a child made in OnCreate, and without it no text is shown. An item with no set flag hides the
 * window instead.
 */
#include "ui/controls/UIRoundBoxTooltipWnd.h"

#include "app/Mouse.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIColoringTextViewer.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstring>
#include <string>

namespace {
enum { kIdClose = 178 };

/// The restrictions in the order they are listed: the flag column that selects each and the
/// message of its line. The auction column (7) has no line.
constexpr struct {
    // Counted from 1, so ShowRestrictions subtracts 1 to index the flags.
    int column;
    int msg;
} kRestrictions[] = {{1, 2788}, {3, 2789}, {4, 2790}, {6, 2791}, {2, 2792}, {8, 2794}, {5, 2795}};
} // namespace

void UIRoundBoxTooltipWnd::OnCreate(int cx, int cy) {
    // A repeated call keeps the existing viewer rather than adding a second child.
    if (m_viewer)
        return;
    m_viewer = new UIColoringTextViewer();
    m_viewer->Create(4, 4, cx - 6, cy - 6, 0);
    m_viewer->m_backgroundColor = 0xFFFF00FF;
    m_viewer->Invalidate();
    m_viewer->m_textColor = 0x803B1A;
    AddChild(m_viewer);
}

void UIRoundBoxTooltipWnd::OnDraw() {
    FillRoundBox(0, 0, m_w, m_h, 0xEFB8B8);
    // Inset by one pixel on each side, so the fill before it remains as a thin border.
    FillRoundBox(1, 1, m_w - 2, m_h - 2, 0xEFE7E7);
}

intptr_t UIRoundBoxTooltipWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                       intptr_t d) {
    if (msg == kMsgShowItemTip) {
        if (a != 0)
            ShowRestrictions(static_cast<int>(a));
        // An item without restrictions hid the window: it is not raised again.
        if (a == 0 || m_show) {
            Invalidate();
            g_windowMgr.BringToFront(this);
        }
        return 0;
    }
    if (msg == kMsgControl && a == kIdClose) {
        g_windowMgr.DeleteWindow(kWndRoundBoxTooltip);
        Invalidate();
        g_windowMgr.BringToFront(this);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIRoundBoxTooltipWnd::ShowRestrictions(int itemId) {
    std::string text, longest;
    int lines = 0;
    // The qualified call runs the plain list's clearing even if the viewer's class overrides it.
    if (m_viewer)
        m_viewer->UIListBox::ClearItems();
    const ItemMoveEntry& entry = FindItemAuxEntry(itemId);
    for (const auto& r : kRestrictions) {
        if (!entry.flags[r.column - 1])
            continue;
        if (!text.empty())
            text += "\n";
        const char* line = GetMsgString(r.msg);
        text += line;
        // Length is compared in bytes, not pixels, and on a tie the earlier line stays. The winner
        // alone sets the width.
        if (std::strlen(line) > longest.size())
            longest = line;
        ++lines;
    }
    if (text.empty()) {
        g_windowMgr.ShowWindow(kWndRoundBoxTooltip, false);
        return;
    }
    if (!m_viewer)
        return;
    const int w = GetTextWidth(longest.c_str(), 0, 0, 12, 0);
    const int h = GetTextHeight(text.c_str(), 0, 0, 12, 0);
    m_viewer->m_lineLimit = lines;
    // Single precision, truncated: three lines of 12 pixels make 36 + 10 + 9.6 + 1 = 56.
    const float height = static_cast<float>(lines * h) + 10.0f + static_cast<float>(lines - 1) * 4.8f + 1.0f;
    m_viewer->Resize(w + 15, static_cast<int>(height));
    // The window follows the viewer, so the viewer has to be resized first.
    Resize(m_viewer->m_w + 2, m_viewer->m_h + 2);
    Move(g_mouse.GetX() + 26, g_mouse.GetY());
    // The pointer refers to a local string and is valid only during this call.
    m_viewer->SendMsg(this, kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0);
}
