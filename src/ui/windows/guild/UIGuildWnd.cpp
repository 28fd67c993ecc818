/*
 * Provides the common frame of the guild pages and the helpers they share for paging, job names
 * and member sorting. Each page is a window of its own class: a tab click becomes kMsgGuildTab,
 * which deletes the current window and makes the one for the chosen page. A layout record handed
 * in by kMsgLayout carries the place, and StoreInfo writes place and page back into it. Scrolling
 * runs from the wheel or bar through the page's SendMsg into ListPaging, whose returned change
 * tells the page whether anything moved.
 */
#include "ui/windows/guild/UIGuildWnd.h"

#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "state/GameStateJobs.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>

namespace guildwnd {

// Red goes in the lowest byte: r = 0x11, g = 0x22, b = 0x33 give 0x00332211.
uint32_t Chip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}

const char* Msg(int id) { return GetMsgString(id); }

// Without a game mode the message is dropped and 0 returned, which a caller cannot tell from a
// mode that answered 0.
intptr_t ToMode(int msg, intptr_t a, intptr_t b, intptr_t c) {
    if (CGameMode* mode = CurrentGameMode())
        return mode->SendMsg(msg, a, b, c);
    return 0;
}

void RedChatLine(const std::string& text) {
    // The chat message receives a pointer into the caller's string, valid only as long as that
    // string lives.
    g_windowMgr.SendMsg(kMsgChat, reinterpret_cast<intptr_t>(text.c_str()), kRed, 0, 0);
}

// Must be called whenever the entry count changes, so that the position stays within the list. The
// count is rounded up to full rows: 5 entries in 2 columns make 3 rows. Ten single-column entries
// with 7 visible rows leave an excess of 3, so positions 0 to 3 are valid. A list that fits goes
// back to position 0. The bar is optional.
void ListPaging::UpdateScrollRange(int count) {
    const int rows = columns > 0 ? (count + columns - 1) / columns : 0;
    const int excess = rows - visibleRows;
    scrollable = excess > 0 ? 1 : 0;
    if (scrollable) {
        scrollPos = std::clamp(scrollPos, 0, rows - visibleRows);
        if (bar) {
            bar->SetRange(excess, visibleRows, rows);
            bar->SetPos(scrollPos);
        }
    } else {
        scrollPos = 0;
        if (bar) {
            bar->SetRange(0, visibleRows, rows);
            bar->SetPos(0);
        }
    }
    if (bar)
        bar->Invalidate();
}

int ListPaging::Scroll(int msg, int delta, int count) {
    const int old = scrollPos;
    if (msg == kMsgScrollRows)
        scrollPos += delta;
    else if (msg == kMsgPageUp)
        scrollPos = scrollPos - visibleRows + 1;
    else if (msg == kMsgPageDown)
        scrollPos += visibleRows - 1;
    if (scrollPos != old)
        UpdateScrollRange(count);
    // Measured after clamping, so it is the real movement: a page down from 2 with a maximum of 3
    // returns 1, and one already at the end returns 0.
    return scrollPos - old;
}

// A negative delta scrolls down the list, a positive one up. The step is 3 rows, or one less than
// the visible rows if that is smaller, such as 2 for a 3-row list.
int ListPaging::WheelDelta(int delta) const {
    if (!scrollable)
        return 0;
    const int step = std::min(visibleRows - 1, 3);
    return delta < 0 ? step : -step;
}

int ListPaging::EntryAtRow(int row, int count) const {
    if (row < 0 || row >= visibleRows)
        return -1;
    // With one column, position 3 and row 2 give entry 5; if the list holds only 5 entries, the
    // last is 4 and the result is -1.
    const int index = scrollPos * columns + row;
    return index < count ? index : -1;
}

} // namespace guildwnd

using namespace guildwnd;

namespace {

/// The tab pages' right bits; 0 needs none, -1 is never reached through a tab.
constexpr int kPageRight[7] = {0, 0x01, 0x02, 0, 0x10, 0x80, -1};

/// One or more job ids that share the messages for each sex (-1: not in that sex's list); a range
/// steps its messages with the job unless `same` is set.
struct JobNameRow {
    // Both ends of the range are included. In the row for jobs 1 to 12, job 5 has the male message
    // 862 + 4 = 866.
    int first, last;
    int male, female;
    bool same = false;
};
// In the order the names are compared.
constexpr JobNameRow kJobNames[] = {
    {0, 0, 861, 874},         {1, 12, 862, 875},
    {14, 18, 958, 964},       {19, 19, 963, -1},
    {20, 20, -1, 969},        {23, 23, 1115, 1116},
    {4001, 4001, 970, 977},   {4002, 4007, 971, 978},
    {4008, 4013, 984, 990},   {4015, 4019, 996, 1002},
    {4020, 4020, 1001, -1},   {4021, 4021, -1, 1007},
    {4046, 4046, 1117, 1118}, {4047, 4048, 1119, 1120, true},
    {4049, 4049, 1121, 1122}, {4239, 4239, 3309, 3307},
    {4243, 4243, 3309, 3307}, {4240, 4240, 3310, 3308},
};

// A job without a name never matches, which also keeps a null pointer out of the comparison.
bool JobNamesMatch(int job, const std::string& name) {
    const char* other = g_jobState.GetJobName(job);
    return other && name == other;
}

} // namespace

// Service type 0 replaces only job 4046's name; types 5, 6 and 12 use the table, and others get
// the plain name. Sex 1 selects the male column and any other value the female one.
std::string UIGuildWnd::GetJobDisplayName(int job, int sex) {
    const char* plain = g_jobState.GetJobName(job);
    std::string name = plain ? plain : "";
    if (g_serviceType == 0) {
        if (job == 4046)
            return plat::codepage::K(sex == 1 ? "태권소년" : "태권소녀");
        return name;
    }
    if (g_serviceType != 5 && g_serviceType != 6 && g_serviceType != 12)
        return name;
    for (const JobNameRow& row : kJobNames) {
        const int base = sex == 1 ? row.male : row.female;
        if (base < 0)
            continue;
        for (int listed = row.first; listed <= row.last; ++listed)
            if (JobNamesMatch(listed, name))
                return GetMsgString(row.same ? base : base + (listed - row.first));
    }
    return name;
}

std::string UIGuildWnd::StripNamelessTag(const std::string& name) {
    const size_t at = name.find("<NAMELESS>");
    return at == std::string::npos ? name : name.substr(0, at);
}

// The size must match exactly, the whole window must fit on the screen, and the page must be 0 to
// 6. Without a renderer a 640 by 480 screen is assumed, which allows x up to 240 and y up to 163.
bool UIGuildWnd::IsUsableLayout(const UIRectInfo& r) {
    const int sw = g_renderer ? g_renderer->GetWidth() : 640, sh = g_renderer ? g_renderer->GetHeight() : 480;
    return r.w == kWidth && r.h == kHeight && r.x >= 0 && r.x <= sw - r.w && r.y >= 0 && r.y <= sh - r.h &&
           r.extra[0] >= 0 && r.extra[0] < 7;
}

// With a rights word of 0x10, pages 0, 3 and 4 open while 1, 2 and 5 do not. Page 6 is refused by
// the range test before its table entry is read.
bool UIGuildWnd::MayOpenPage(int page) {
    if (page < 0 || page > 5)
        return false;
    const int right = kPageRight[page];
    const int mask = g_guildInfo.m_nMenuMask;
    // Every bit counts as set until the server has sent the rights word.
    return right == 0 || mask == -1 || (mask & right) != 0;
}

void UIGuildWnd::CreateTabs() {
    // The first label serves as the mark that the tabs exist, so a second call adds no duplicates.
    if (m_tabText[0])
        return;
    if (g_guildInfo.m_nMenuMask == -1)
        ToMode(modemsg::kGuildRequest014D);
    for (int i = 0; i < 6; ++i) {
        auto* text = new UIStaticText();
        text->Create(62, 15);
        // The 66-pixel step has to agree with DrawTabs and with the division in OnLBtnDown, or
        // labels, boxes and click areas drift apart.
        text->Move(3 + 66 * i, 22);
        text->SetTextFit(Msg(340 + i));
        AddChild(text);
        m_tabText[i] = text;
    }
    AddCloseButton("Alt+G", 0);
}

void UIGuildWnd::DrawTabs(int active) {
    FillBox(0, 17, m_w, 24, Chip(10, 2));
    // The active tab has the colour of the page body drawn in OnDraw, so the two join visually.
    // Page 6 matches no tab and leaves all six in the inactive colour.
    for (int tab = 0, x = 1; tab < 6 && x < 397; ++tab, x += 66)
        FillBox(x, 18, 64, 23, tab == active ? Chip(2, 2) : Chip(14, 6));
}

// Writes into the record received through kMsgLayout; before that message there is nowhere to
// save, so it does nothing.
void UIGuildWnd::StoreInfo() {
    if (!m_layout)
        return;
    m_layout->x = m_x, m_layout->y = m_y, m_layout->w = m_w, m_layout->h = m_h;
    m_layout->extra[0] = GetPageIndex();
}

void UIGuildWnd::OnDraw() {
    DrawTabs(GetPageIndex());
    DrawTitleBar(0, "", 0);
    FillBox(0, 41, m_w, m_h - 41, Chip(14, 6));
    // One pixel narrower on each side than the box before it, which leaves that box visible as
    // side borders.
    FillBox(1, 41, m_w - 2, m_h - 41, Chip(2, 2));
    DrawButtonBar(2, 0, 1);
}

void UIGuildWnd::OnLBtnDown(int x, int y) {
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (y <= 41) {
        const int tab = x / 66;
        // The x >= 0 test is needed because integer division rounds toward zero: -5 / 66 would
        // otherwise count as tab 0. Clicking the tab already open does nothing.
        if (x >= 0 && tab < 6 && tab != GetPageIndex())
            SendMsg(this, kMsgGuildTab, tab, 0, 0, 0);
    }
}

intptr_t UIGuildWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgLayout: {
        m_layout = reinterpret_cast<UIRectInfo*>(a);
        if (!m_layout)
            return 0;
        // An unusable record is reset in place to (0, 34), the standard size and page 0, so the
        // caller's record is corrected as well.
        if (!IsUsableLayout(*m_layout)) {
            m_layout->x = 0, m_layout->y = 34, m_layout->w = kWidth, m_layout->h = kHeight;
            m_layout->extra[0] = 0;
        }
        Move(m_layout->x, m_layout->y);
        return 0;
    }
    case kMsgRefresh:
        InvalidateAll();
        return 0;
    // A page the player may not open, or page 6, leaves the window as it is. An index outside 0 to
    // 6 closes the window and opens nothing.
    case kMsgGuildTab: {
        const int page = static_cast<int>(a);
        if (page == 6 || (page >= 0 && page <= 5 && !MayOpenPage(page)))
            return 0;
        // The old page goes before the new one is made. From here on only the local page number is
        // used, as this object may be gone.
        g_windowMgr.DeleteWindow(kWndGuild);
        if (page >= 0 && page <= 5)
            g_windowMgr.MakeWindow(kWndGuildInfoManage + page);
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

UIStaticText* UIGuildWnd::AddRowText(int w, int x, int y) {
    auto* t = new UIStaticText();
    t->Create(w, 15);
    t->Move(x, y);
    t->SetText("");
    AddChild(t);
    return t;
}

// A hit of -1 clears the selection.
void UIGuildWnd::SelectEntry(ListPaging& paging, int hit) {
    if (hit == paging.selected)
        return;
    paging.selected = hit;
    Invalidate();
}

void UIGuildWnd::WheelRows(ListPaging& paging, int delta) {
    // Sent to this window as if the bar had moved, so that the page's own SendMsg handles it with
    // its entry count and follow-up work.
    if (const int step = paging.WheelDelta(delta))
        SendMsg(paging.bar, kMsgScrollRows, step, 0, 0, 0);
}

// Returns 0 when the position did not change, so pages can skip moving their child controls.
intptr_t UIGuildWnd::ScrollRows(ListPaging& paging, int msg, intptr_t delta, int count) {
    const int changed = paging.Scroll(msg, static_cast<int>(delta), count);
    if (changed)
        Invalidate();
    return changed;
}

namespace {

// Cuts the text to 260 UTF-16 units, so names that differ only beyond that point sort as equal.
std::u16string Wide(const std::string& text) {
    std::u16string w = plat::codepage::ToUtf16(text, plat::codepage::Current());
    if (w.size() > 260)
        w.resize(260);
    return w;
}

const char* JobNameOf(int job) {
    const char* name = g_jobState.GetJobName(job);
    return name ? name : "";
}

} // namespace

// Direction 2 is descending and any other value ascending. Columns 0 and 2 compare text; a column
// not named in the switch falls to contribution.
void SortGuildMembers(std::list<CGuildMemberInfo>& members, int column, int direction) {
    const bool descending = direction == 2;
    if (column == 0 || column == 2) {
        // The text orders: ascending, stable; their descending order is the ascending one turned
        // round, which puts equal members in the reverse of their previous order.
        auto key = [column](const CGuildMemberInfo& m) {
            return Wide(column == 0 ? m.m_strName : std::string(JobNameOf(m.m_nJob)));
        };
        members.sort(
            [&key](const CGuildMemberInfo& a, const CGuildMemberInfo& b) { return key(a) < key(b); });
        if (descending)
            members.reverse();
        return;
    }
    auto less = [column](const CGuildMemberInfo& a, const CGuildMemberInfo& b) {
        switch (column) {
        case 1:
            return a.m_nPositionId < b.m_nPositionId;
        case 3:
            return a.m_nLevel < b.m_nLevel;
        case 4:
            return a.m_fExpShare < b.m_fExpShare;
        default:
            return a.m_nExp < b.m_nExp;
        }
    };
    // Swapping the arguments, rather than reversing the result, keeps equal members in their
    // previous order: levels A 5, B 5, C 9 become C, A, B.
    if (descending)
        members.sort([&less](const CGuildMemberInfo& a, const CGuildMemberInfo& b) { return less(b, a); });
    else
        members.sort(less);
}

// List sorting is stable, so calling this after SortGuildMembers keeps the column order among
// members with the same online value.
void SortGuildMembersOnlineFirst(std::list<CGuildMemberInfo>& members) {
    members.sort(
        [](const CGuildMemberInfo& a, const CGuildMemberInfo& b) { return a.m_nOnline > b.m_nOnline; });
}
