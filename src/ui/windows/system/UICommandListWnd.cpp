/*
 * Shows two lists of chat commands through one index scheme: EntryCount and Entry hide which tab a
 * row comes from, so drawing, hit testing, hovering and clicking share the same code. The mouse
 * handlers turn a point into an index with EntryAt, and HoverEntry remembers it for OnDraw. The
 * wheel, paging and the scroll bar all end in SendMsg, which moves m_firstRow and lets
 * UpdateScrollBar correct it. The entries are read afresh at each use, so nothing here caches a
 * text or a lamp state.
 */
#include "ui/windows/system/UICommandListWnd.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/chat/CmdSwitches.h"
#include "res/BitmapRes.h"
#include "state/GameStateChat.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"

#include <algorithm>

using namespace syswnd;

namespace {

enum : int { kWindowId = 112 };
// kHelpValueCode is the one command code whose current value is handed to the help script; see
// OnMouseHover.
constexpr int kRowHeight = 20, kHelpValueCode = 108;

} // namespace

// Without a tab control the first tab counts as selected, so the entry methods can be called
// before OnCreate has made one.
int UICommandListWnd::SelectedTab() const { return m_tabs ? m_tabs->m_state : 0; }

int UICommandListWnd::EntryCount() const {
    return SelectedTab() == 0 ? static_cast<int>(CmdOnOffList().size())
                              : static_cast<int>(g_chatState.m_commandListTable.size());
}

// On false the three outputs are left as they were, so callers must test the result before using
// them. An index of -1 from EntryAt is refused here, which lets HoverEntry pass it on unchecked.
bool UICommandListWnd::Entry(int index, std::string* text, int* code, int* value) const {
    if (index < 0 || index >= EntryCount())
        return false;
    if (SelectedTab() == 0) {
        const CmdOnOffEntry& e = CmdOnOffList()[static_cast<size_t>(index)];
        *text = e.name;
        *code = e.code;
        *value = e.variable ? *e.variable : 0;
    } else {
        const auto& [commandText, commandCode] = g_chatState.m_commandListTable[static_cast<size_t>(index)];
        *text = commandText;
        *code = commandCode;
        *value = -1;
    }
    return true;
}

void UICommandListWnd::OnCreate(int cx, int cy) {
    m_tabs = new UITab();
    m_tabs->Create(20, 89);
    m_tabs->Move(0, 17);
    m_tabs->m_tabCount = 2;
    m_tabs->m_style = 1;
    m_tabs->SendMsg(this, kMsgSelectTab, 0, 0, 0, 0);
    AddChild(m_tabs);
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Create(cx - 15, 14, 1, cy - 38);
    AddChild(m_scrollBar);
    AddBaseButton();
    AddCloseButton("Alt+Y", 0);
    // Only whole rows count: a window 238 high gives (238 - 38) / 20 = 10 rows, and a height of
    // 250 still gives 10. This must be set, and the scroll bar must exist, before UpdateScrollBar
    // runs.
    m_visibleRows = (cy - 38) / kRowHeight;
    UpdateScrollBar();
}

void UICommandListWnd::UpdateScrollBar() {
    // Rounds up so that a half-filled last row still counts: 7 entries in 2 columns make (7 + 1) /
    // 2 = 4 rows. With 3 of them visible the range is 1, the highest value the first row may take.
    const int rows = (EntryCount() + m_columns - 1) / m_columns;
    int range = rows - m_visibleRows;
    if (range <= 0) {
        m_scrollable = 0;
        m_firstRow = 0;
        range = 0;
    } else {
        m_scrollable = 1;
        // Callers may store a first row that is negative or too large and rely on this clamp to
        // bring it back before anything is drawn.
        m_firstRow = std::clamp(m_firstRow, 0, range);
        m_scrollBar->SetPos(m_firstRow);
    }
    m_scrollBar->SetRange(range, m_visibleRows, rows);
    m_scrollBar->Invalidate();
}

// Rows start at y 17, below the title bar. In a window 280 wide with 2 columns and first row 3,
// the point (150, 60) is column 150 / 140 = 1 and row 43 / 20 = 2, so the index is 3 * 2 + 1 + 2 *
// 2 = 11. A place past the last entry gives -1.
int UICommandListWnd::EntryAt(int x, int y) const {
    if (x < 0 || y <= 16 || y >= m_visibleRows * kRowHeight + 17 || m_columns <= 0)
        return -1;
    const int columnWidth = m_w / m_columns;
    if (columnWidth <= 0)
        return -1;
    const int column = x / columnWidth, row = (y - 17) / kRowHeight;
    const int index = m_firstRow * m_columns + column + m_columns * row;
    return index < EntryCount() ? index : -1;
}

void UICommandListWnd::OnDraw() {
    const int top = DrawTitleBar(0, "", 0);
    DrawBackground(top > 0 ? top : 17, 0, "");
    CBitmapRes* left = GetUiBitmap(Ui("basic_interface\\itemwin_left.bmp"));
    CBitmapRes* right = GetUiBitmap(Ui("basic_interface\\itemwin_right.bmp"));
    // The side bitmaps are stacked in steps of 8 pixels, and adding 7 before dividing rounds the
    // number of pieces up so that no gap is left at the bottom.
    for (int k = 0; k < (m_h - 42 + 7) / 8; ++k)
        DrawBitmap(0, 19 + 8 * k, left, false);
    const int rightWidth = right ? right->GetWidth() : 0;
    for (int k = 0; k < (m_h - 38 + 7) / 8; ++k)
        DrawBitmap(m_w - rightWidth, 17 + 8 * k, right, false);
    FillBox(18, 17, 1, m_h - 21, Chip(14, 6));
    DrawButtonBar(0, 0, 1);
    const char* title = g_serviceType == 12 ? "Lista de Comandos" : "Command List";
    TextOutShadow(17, 2, title, 0, 0x000000, 0xFFFFFF, 0, 12, 0);

    const int a = (m_w - 40) / 2;
    CBitmapRes* on = GetUiBitmap(Ui("basic_interface\\grp_online.bmp"));
    CBitmapRes* off = GetUiBitmap(Ui("basic_interface\\grp_offline.bmp"));
    const int first = m_firstRow * m_columns;
    // Entry fails at the first index past the list, which ends the loop on a partly filled page.
    for (int k = 0; k < m_visibleRows * m_columns; ++k) {
        std::string text;
        int code = 0, value = 0;
        if (!Entry(first + k, &text, &code, &value))
            break;
        // The placement is written for two columns, while the index of the first entry uses
        // m_columns; changing that field means changing this line too. In a window 280 wide a is
        // 120, so k = 3 lands at x = 120 + 25 = 145 and y = 20 + 22 = 42.
        const int x = (k % 2) * a + 25, r = k / 2, y = kRowHeight * r + 22;
        if (first + k == m_hoveredEntry) {
            FillBox(x, kRowHeight * r + 19, a, 20, Chip(6, 2));
            // The white box is one pixel smaller on each side, so the chip colour beneath it
            // remains as a frame around the hovered entry.
            FillBox(x + 1, kRowHeight * r + 20, a - 2, 18, 0xFFFFFF);
        }
        if (SelectedTab() == 0) {
            DrawBitmap(x + 2, y, value != 0 ? on : off, true);
            TextOut(x + 25, y, text.c_str(), 0, 0, 12, 0, 0);
        } else {
            TextOut(x + 15, y, text.c_str(), 0, 0, 12, 0, 0);
        }
    }
}

bool UICommandListWnd::HoverEntry(int x, int y, std::string* text, int* code, int* value) {
    const int entry = EntryAt(x, y);
    // Redrawing only on a change keeps mouse movement within one entry from repainting the window.
    // Leaving the entries gives -1, which differs from the old index and so removes the frame.
    if (entry != m_hoveredEntry) {
        m_hoveredEntry = entry;
        Invalidate();
    }
    return Entry(entry, text, code, value);
}

void UICommandListWnd::OnLBtnDown(int x, int y) {
    // A press on the title bar goes to the frame and then carries on, but EntryAt gives -1 for y
    // up to 16, so no command runs.
    if (y <= 16)
        UIFrameWnd::OnLBtnDown(x, y);
    std::string text;
    int code = 0, value = 0;
    if (!HoverEntry(x, y, &text, &code, &value))
        return;
    // A listed command runs as typed alone: the mode reads three argument texts, none here.
    ModeMsg(modemsg::kRunChatCommand, code, 0);
    // The command may have switched a lamp, and HoverEntry does not redraw when the same entry is
    // clicked again.
    Invalidate();
    if (UIWindow* settings = g_windowMgr.GetWindow(kWndGraphicSetting))
        settings->SendMsg(this, kMsgRefresh, 0, 0, 0, 0);
}

// On the title bar a double click acts as a plain press; below it nothing happens, so this handler
// never runs a command.
void UICommandListWnd::OnLBtnDblClk(int x, int y) {
    if (y <= 16)
        UIFrameWnd::OnLBtnDown(x, y);
}

void UICommandListWnd::OnMouseHover(int x, int y) {
    std::string text;
    int code = 0, value = 0;
    if (!HoverEntry(x, y, &text, &code, &value))
        return;
    CMode* mode = g_modeMgr.m_mode;
    if (!mode)
        return;
    mode->SetCursorAction(2);
    // The tab is tested as well as the code, because an entry of the second tab could carry the
    // same number; there and for other codes the script gets -1.
    const int helpValue = SelectedTab() == 0 && code == kHelpValueCode ? value : -1;
    const char* result = nullptr;
    if (!LuaCallFunction(DataMainScript(), "l_GetCmdHelpMsg", "sd>s", text.c_str(), helpValue, &result) ||
        !result || !*result)
        return;
    const std::string help = result;
    // Snaps the balloon to a grid of 20 pixels so that it stays put while the mouse moves within a
    // cell: (150, 60) becomes x = 100 + 40 = 140 and y = 40 + 1 = 41, before the change to screen
    // coordinates.
    int sx = (x - 40) / kRowHeight * kRowHeight + 40, sy = (y - 17) / kRowHeight * kRowHeight + 1;
    LocalToScreen(&sx, &sy);
    mode->ShowHelpBalloon(help.c_str(), sx, sy, 0xFFFFFFFF, 0);
}

void UICommandListWnd::OnWheel(int delta) {
    if (!m_scrollable)
        return;
    // The step stays below the number of visible rows, so at least one row remains in view as a
    // reference after a turn of the wheel.
    const int step = std::min(m_visibleRows - 1, 3);
    SendMsg(m_scrollBar, kMsgScroll, delta < 0 ? step : -step, 0, 0, 0);
}

// For scrolling messages the answer is the number of rows really moved, after clamping: from row 4
// with a range of 5, a scroll by 3 asks for 7, stops at 5 and returns 1.
intptr_t UICommandListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    int moved = m_firstRow;
    switch (msg) {
    case kMsgControl:
        if (a == kCtlClose) {
            g_windowMgr.DeleteWindow(kWindowId);
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    case kMsgScroll:
        moved = m_firstRow + static_cast<int>(a);
        break;
    case kMsgPageUp:
        // Paging keeps one row of the old page in view: with 8 visible rows, first row 10 becomes
        // 3.
        moved = m_firstRow - m_visibleRows + 1;
        break;
    case kMsgPageDown:
        moved = m_firstRow + m_visibleRows - 1;
        break;
    case kMsgTabChanged:
        // An index means a different command on the other tab, so the hovered entry and the first
        // row are dropped before the range is worked out from the new list.
        m_hoveredEntry = -1;
        m_firstRow = 0;
        UpdateScrollBar();
        Invalidate();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    const int old = m_firstRow;
    m_firstRow = moved;
    UpdateScrollBar();
    if (m_firstRow != old)
        Invalidate();
    return m_firstRow - old;
}
