// The channel option window of a chat tab.
#include "ui/windows/chat/UIBattleMsgOptionWnd.h"

#include "data/tables/MsgString.h"
#include "res/BitmapRes.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/chat/ChatTabs.h"
#include "ui/windows/chat/ChatWndShared.h"

#include <algorithm>

namespace {
enum : int { kCtlTab = 170, kCtlAllOn = 190 };
constexpr int kWindowId = 132;
constexpr int kRowHeight = 20, kFirstRowY = 22;
constexpr int kTitleMsg = 1289, kTabTitleMsg = 1777;
/// One row more than the labels: the scroll range counts it.
constexpr int kRows = chat::kSwitchCount + 1;

// Packs the colour with red in the lowest byte and full alpha on top: r 1, g 2, b 3 gives
// 0xFF030201.
uint32_t Chip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 |
           static_cast<uint32_t>(b & 0xFF) << 16;
}

CBitmapRes* Bitmap(const char* name) { return chatwnd::Bitmap(chatwnd::BasicInterface(name)); }

// Number of 8-pixel tiles that cover a length, rounded up: 258 pixels take 33 tiles. Zero or
// negative lengths, as in a very low window, take none.
int TileCount(int length) { return length <= 0 ? 0 : (length + 7) / 8; }
} // namespace

UIBattleMsgOptionWnd::UIBattleMsgOptionWnd() {
    // Labels are added in channel order, so a row number is also the index of its switch in
    // m_switches.
    for (const int id : chat::kChannelLabels)
        m_labels.emplace_back(GetMsgString(id));
    m_title = GetMsgString(kTitleMsg);
}

void UIBattleMsgOptionWnd::OnCreate(int w, int h) {
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Create(w - 15, 14, 1, h - 38);
    AddChild(m_scrollBar);
    AddBaseButton();
    AddCloseButton("ESC", w);
    m_allOnBox = new UICheckBox();
    m_allOnBox->SetBitmapsAndText((UiFolderPrefix() + "checkbox_1.bmp").c_str(),
                                  (UiFolderPrefix() + "checkbox_0.bmp").c_str(), " all on");
    m_allOnBox->Create(70, 12);
    m_allOnBox->Move(20, h - 16);
    // ShowTab may have set m_allOn while the box did not exist yet, so its state is applied here.
    m_allOnBox->SetCheckSilent(m_allOn);
    AddChild(m_allOnBox);
    // Must be set before UpdateScroll, which derives the scroll range from it. A height of 300
    // gives 262 / 20 = 13 rows.
    m_visibleRows = (h - 38) / kRowHeight;
    UpdateScroll();
}

// Brings the scroll bar and m_firstRow in line with the number of visible rows. With 13 of 23 rows
// visible the range is 10, and m_firstRow is held between 0 and 10. Code that moves m_firstRow
// calls this afterwards instead of checking the limits itself.
void UIBattleMsgOptionWnd::UpdateScroll() {
    const int range = std::max(0, kRows - m_visibleRows);
    m_needScroll = range > 0 ? 1 : 0;
    if (!m_scrollBar)
        return;
    if (!m_needScroll) {
        m_firstRow = 0;
        m_scrollBar->SetRange(0, m_visibleRows, kRows);
    } else {
        m_scrollBar->SetRange(range, m_visibleRows, kRows);
        // The upper limit is above 0 in this branch, which std::clamp needs to be valid.
        m_firstRow = std::clamp(m_firstRow, 0, kRows - m_visibleRows);
        m_scrollBar->SetPos(m_firstRow);
    }
    m_scrollBar->Invalidate();
}

// Turns a point into a row number, or −1 outside the list. With m_firstRow 4, y 62 gives 4 + 45 /
// 20 = 6. The extra row below the last label also gives −1, so a result can index both m_labels
// and m_switches.
int UIBattleMsgOptionWnd::RowAt(int x, int y) const {
    if (x < 0 || y <= 16 || y >= m_visibleRows * kRowHeight + 17)
        return -1;
    const int row = m_firstRow + (y - 17) / kRowHeight;
    return row >= 0 && row < static_cast<int>(m_labels.size()) ? row : -1;
}

// Asking again for the tab already shown closes the window, so the same request works as a toggle;
// reason 2 skips that test and reads the record afresh. After DeleteWindow the method returns at
// once and touches no member.
void UIBattleMsgOptionWnd::ShowTab(int key, bool attached, int reason) {
    if (key == m_tabIndex && attached == (m_isAttached != 0) && reason != 2) {
        g_windowMgr.DeleteWindow(kWindowId);
        return;
    }
    if (reason == 1) {
        // A tab was removed and the keys after it moved down: the key shown may now name another
        // tab's record, so the window closes rather than write a record it never read.
        g_windowMgr.DeleteWindow(kWindowId);
        return;
    }
    m_tabIndex = key;
    m_isAttached = attached ? 1 : 0;
    const ChatTabInfo* tab = chat::FindTab(attached, key);
    if (tab && !tab->name.empty()) {
        // The window works on its own copy of the switches; clicks change the copy and then store
        // it back whole.
        m_switches = tab->options;
        m_allOn = std::all_of(m_switches.begin(), m_switches.end(), [](uint8_t s) { return s != 0; }) ? 1 : 0;
        if (m_allOnBox)
            m_allOnBox->SetCheckSilent(m_allOn);
        m_title = tab->name + GetMsgString(kTabTitleMsg);
        Invalidate();
    }
    UpdateScroll();
}

// Sets every switch in the copy and, when the record still exists, in the tab itself, so the
// change takes effect without a separate confirmation.
void UIBattleMsgOptionWnd::SetAll(bool on) {
    m_allOn = on ? 1 : 0;
    m_switches.fill(on ? 1 : 0);
    if (ChatTabInfo* tab = chat::FindTab(m_isAttached != 0, m_tabIndex))
        tab->options = m_switches;
    Invalidate();
}

void UIBattleMsgOptionWnd::OnLBtnDown(int x, int y) {
    // The top 17 pixels are the title bar, whose presses belong to the frame.
    if (y < 17) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int row = RowAt(x, y);
    if (row != m_hoverRow) {
        m_hoverRow = row;
        Invalidate();
    }
    if (row < 0)
        return;
    ChatTabInfo* tab = chat::FindTab(m_isAttached != 0, m_tabIndex);
    if (!tab)
        return; // a key whose record is gone is never created by a click
    // The switch is flipped only after the record has been found, so the copy does not drift from
    // a record that is gone.
    uint8_t& s = m_switches[static_cast<size_t>(row)];
    s = s ? 0 : 1;
    tab->options = m_switches;
    // Turning off one switch clears the "all on" mark, and turning on the last missing one sets
    // it.
    m_allOn = std::all_of(m_switches.begin(), m_switches.end(), [](uint8_t v) { return v != 0; }) ? 1 : 0;
    if (m_allOnBox) {
        m_allOnBox->SetCheckSilent(m_allOn);
        m_allOnBox->Invalidate();
    }
    Invalidate();
}

// A double click on the title bar counts as a plain press there; on a row it does nothing, so it
// does not flip the switch again.
void UIBattleMsgOptionWnd::OnLBtnDblClk(int x, int y) {
    if (y < 17)
        UIFrameWnd::OnLBtnDown(x, y);
}

void UIBattleMsgOptionWnd::OnMouseHover(int x, int y) {
    const int row = RowAt(x, y);
    // Redraws only when the row changes, not on each mouse move; leaving the list gives −1 and
    // removes the highlight.
    if (row != m_hoverRow) {
        m_hoverRow = row;
        Invalidate();
    }
}

void UIBattleMsgOptionWnd::OnWheel(int delta) {
    if (!m_needScroll)
        return;
    // At most three rows a step, and fewer in a low window so that one row stays in view: two
    // visible rows scroll by one.
    const int step = std::min(3, m_visibleRows - 1);
    // A positive delta moves towards the first row. The step takes the same path as the scroll
    // bar's message, so the limits are applied there.
    SendMsg(m_scrollBar, kMsgScroll, delta >= 0 ? -step : step, 0, 0, 0);
}

// Draws the frame first and the rows over it. Only rows from m_firstRow on are drawn, and a bitmap
// that did not load is left out.
void UIBattleMsgOptionWnd::OnDraw() {
    const int w = m_w, h = m_h;
    DrawTitleBar(0, m_title.c_str(), w);
    DrawBackground(17, w, nullptr);
    if (CBitmapRes* left = Bitmap("itemwin_left.bmp"))
        for (int k = 0; k < TileCount(h - 42); ++k)
            DrawBitmap(0, 19 + 8 * k, left, false);
    if (CBitmapRes* right = Bitmap("itemwin_right.bmp"))
        for (int k = 0; k < TileCount(h - 38); ++k)
            DrawBitmap(w - right->GetWidth(), 17 + 8 * k, right, false);
    FillBox(18, 17, 1, h - 21, Chip(14, 6));
    DrawButtonBar(0, w, 1);
    CBitmapRes* on = Bitmap("grp_online.bmp");
    CBitmapRes* off = Bitmap("grp_offline.bmp");
    for (int i = 0; i < m_visibleRows; ++i) {
        // Scrolled to the end with 13 visible rows, m_firstRow is 10 and the last i gives row 22,
        // which has no label or switch; the loop stops there.
        const int row = m_firstRow + i;
        if (row >= static_cast<int>(m_labels.size()))
            break;
        const int y = kFirstRowY + i * kRowHeight;
        if (row == m_hoverRow) {
            // The second box is one pixel smaller on each side, which leaves the first one visible
            // as a thin border around the hovered row.
            FillBox(25, y - 3, w - 40, 20, Chip(6, 2));
            FillBox(26, y - 2, w - 42, 18, 0xFFFFFFFFu);
        }
        TextOut(50, y, m_labels[static_cast<size_t>(row)].c_str(), 0, 0, 12, 0);
        if (CBitmapRes* mark = m_switches[static_cast<size_t>(row)] ? on : off)
            DrawBitmap(27, y, mark, true);
    }
}

// Routes tab requests, closing, the "all on" box and scrolling; other messages and unknown
// controls go on to UIFrameWnd.
intptr_t UIBattleMsgOptionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                       intptr_t d) {
    switch (msg) {
    case kMsgControl:
        // For this control b is the tab's key, c tells whether it is attached and d is the reason
        // passed to ShowTab.
        if (a == kCtlTab) {
            ShowTab(static_cast<int>(b), c != 0, static_cast<int>(d));
            return 0;
        }
        if (a == kCtlClose) {
            g_windowMgr.DeleteWindow(kWindowId);
            return 0;
        }
        if (a == kCtlAllOn) {
            SetAll(b != 0);
            return 0;
        }
        break;
    case kMsgScroll:
    case kMsgPageUp:
    case kMsgPageDown: {
        const int old = m_firstRow;
        // A page moves one row less than is visible, so one row stays in view for orientation. The
        // result may leave the range until UpdateScroll corrects it: with 13 visible rows, paging
        // down from 5 gives 17, which becomes 10.
        if (msg == kMsgPageUp)
            m_firstRow = m_firstRow - m_visibleRows + 1;
        else if (msg == kMsgPageDown)
            m_firstRow = m_firstRow + m_visibleRows - 1;
        else
            m_firstRow += static_cast<int>(a);
        if (m_firstRow != old) {
            UpdateScroll();
            Invalidate();
        }
        return 0;
    }
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
