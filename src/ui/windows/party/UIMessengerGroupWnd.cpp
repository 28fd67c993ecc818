/*
 * Shows the party or the friends as a scrolling list and turns clicks, menu choices and drags into
 * requests. RebuildList copies the records into m_members; drawing, hit testing and gauge
 * placement then map rows to pixels through m_firstRow, m_visibleRows and m_rowHeight, which
 * therefore have to agree. Commands arrive in SendMsg and spread to Relayout, Scroll, ChangeTab,
 * OnControl and OnMenuChoice. A press on a party row creates a drag image that follows the mouse,
 * and its release calls DropPartyMember, which may open a compact panel for that member.
 */
#include "ui/windows/party/UIMessengerGroupWnd.h"

#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/time/Time.h"
#include "res/BitmapRes.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateJobs.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIGage.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/party/UIMiniPartyWnd.h"

#include <algorithm>
#include <cstdio>

using namespace partyui;

namespace {
// The list starts 17 pixels down. Of the 58 pixels that are not list, the other 41 lie below it
// and hold the button bar and the tabs.
constexpr int kTop = 17, kChrome = 58;
// These heights are lower bounds that Relayout still cuts to whole rows. With party rows, 326
// becomes 296 (seven rows of 34) and 179 becomes 166 (four rows of 27).
constexpr int kNormalW = 273, kNormalH = 326, kCompactW = 243, kCompactH = 179;
constexpr int kMaxVisible = 12;
/// The mode's drag kind of a member carried out of the list.
constexpr int kDragMessengerMember = 29;
constexpr int kMsgFriends = 102, kMsgParty = 103;
constexpr int kPanelCellW = 151, kPanelPitchH = 40;
constexpr uint32_t kPanelRowColour = 0xFFE8DD, kOnlineLevel = 0x493A37, kOffline = 0xA38A86;
// One id per bottom button, in the order of m_bottomButtons. Id 354 stands twice because entries 5
// and 6 are the two faces of the lock.
constexpr int kControlIds[10] = {208, 209, 210, 211, 212, 354, 354, 422, 423, 424};
// Message numbers per button: the first column is for the friend tab, the second for the party
// tab. Only rows 3 and 4 differ between the two, which is why ChangeTab refreshes just those.
constexpr int kTooltips[10][2] = {{98, 98},     {99, 99},     {100, 100},   {355, 101},   {351, 97},
                                  {1626, 1626}, {1627, 1627}, {2054, 2054}, {2055, 2055}, {2056, 2056}};

std::string Basic(const std::string& name) { return UiFolderPrefix() + "basic_interface\\" + name; }

uint32_t Chip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    // Red goes into the lowest byte and blue into the third, so r=0x11, g=0x22, b=0x33 gives
    // 0xFF332211.
    return 0xFF000000u | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16;
}

/// ARGB kept in the record, drawn as 0x00BBGGRR.
uint32_t TextColour(uint32_t argb) { return (argb & 0xFF) << 16 | (argb & 0xFF00) | (argb >> 16 & 0xFF); }

bool OnlineAndValid(const CPartyMemberInfo& m) { return m.m_bValid && !m.m_bOffline; }
} // namespace

// ---------------------------------------------------------------- job icon

void UIJobIconButton::OnDraw() {
    // The fourth picture is used only when the button is disabled and that name is set; otherwise
    // the state is clamped to the three ordinary pictures.
    const int which = m_disabled && !m_bitmapNames[3].empty() ? 3 : std::clamp(m_state, 0, 2);
    ClearBitmap(0xFFFF00FF);
    if (CBitmapRes* b = GetUiBitmap(m_bitmapNames[which])) {
        if (m_greyed)
            DrawBitmapTinted(0, 0, 0, b, true, false);
        else
            DrawBitmap(0, 0, b, false);
    }
    if (m_parent)
        m_parent->Invalidate();
}

void UIJobIconButton::OnLBtnDown(int x, int y) {
    // The icon covers part of a row, so its clicks are passed on for the row to be selected or
    // dragged. Adding the icon's position turns its coordinates into the messenger's: a press at
    // (10, 10) on an icon at (5, 22) becomes (15, 32).
    if (UIWindow* w = g_windowMgr.GetWindow(UIMessengerGroupWnd::kWindowId))
        w->OnLBtnDown(x + m_x, y + m_y);
}

void UIJobIconButton::OnLBtnUp(int x, int y) {
    // A double click went through the plain button, which takes the mouse; the release is ours, so
    // it gives the mouse back, or the icon would hold it until the next click anywhere.
    if (g_windowMgr.GetCapture() == this) {
        g_windowMgr.ReleaseCapture();
        SetState(Inside(x, y) ? 1 : 0);
    }
    // The release is forwarded whether or not the icon held the mouse, since the messenger ends
    // its drag and restores the side window on it.
    if (UIWindow* w = g_windowMgr.GetWindow(UIMessengerGroupWnd::kWindowId))
        w->OnLBtnUp(x + m_x, y + m_y);
}

void UIJobIconButton::OnRBtnUp(int x, int y) {
    if (UIWindow* w = g_windowMgr.GetWindow(UIMessengerGroupWnd::kWindowId))
        w->OnRBtnUp(x + m_x, y + m_y);
}

// ---------------------------------------------------------------- drag image

void UIDragMiniPartyWnd::OnCreate(int, int) {
    // A second call keeps the existing gauge instead of adding another child.
    if (m_gauge)
        return;
    m_gauge = new UIPcGage();
    m_gauge->Create(60, 5);
    m_gauge->Move(54, 25);
    AddChild(m_gauge);
}

void UIDragMiniPartyWnd::OnProcess() {
    // Subtracting the grab offset keeps the point where the row was seized under the cursor. The
    // window is moved only when its place really changes.
    const int x = g_mouse.GetX() - m_grabX, y = g_mouse.GetY() - m_grabY;
    if (x != m_x || y != m_y)
        UIWindow::Move(x, y);
}

void UIDragMiniPartyWnd::RemoveGauge() {
    if (!m_gauge)
        return;
    RemoveChild(m_gauge, true);
    // OnDraw takes a null gauge as the sign to leave out the HP figures and the status icon, so
    // the pointer has to be cleared along with the child.
    m_gauge = nullptr;
}

void UIDragMiniPartyWnd::OnDraw() {
    const RowLayout& l = kRowLayouts[m_layoutIndex ? 1 : 0];
    ClearBitmap(0xFFFFFFFF);
    if (!m_member.m_bValid)
        return;
    // Role 0 marks the leader. The icon then moves two pixels down to make room for the crown at
    // the top edge.
    const bool leader = m_member.m_nRole == 0;
    if (CBitmapRes* icon = JobIcon(m_member))
        DrawBitmap(l.iconX, l.iconY + (leader ? 2 : 0), icon, true);
    if (leader)
        if (CBitmapRes* crown = PartyBitmap("ico_partyCrown.bmp"))
            DrawBitmap(l.iconX + 2, 0, crown, true);
    const std::string text =
        FormatMsgText("%d %s(%s)", {static_cast<int>(m_member.m_level), m_member.m_strName,
                                    g_mapState.GetMapDisplayName(m_member.m_strMapName.c_str())});
    std::string cut;
    // The text is cut to the window width less 67 pixels: 206 for a normal row of 273, 176 for a
    // compact one of 243.
    FitTextToWidth(cut, m_w - 67, text.c_str(), 0, 12, 1);
    TextOut(l.iconX + 28, l.iconY + 3, cut.c_str(), 0, 0, 12, 0xB07F72, 1);
    if (!m_gauge)
        return;
    char hp[32];
    std::snprintf(hp, sizeof hp, "%d/%d", m_gauge->m_hp, m_gauge->m_maxHp);
    TextOut(m_gauge->m_x + 66, m_gauge->m_y - 4, hp, 0, 0, 10, 0, 0);
    const char* status = m_member.m_bOffline     ? "icon_party_off.bmp"
                         : IsOwnRecord(m_member) ? "icon_party_me.bmp"
                                                 : "icon_party_on.bmp";
    if (CBitmapRes* b = PartyBitmap(status))
        DrawBitmap(static_cast<int>(m_w * 0.8), m_gauge->m_y - 5, b, true);
}

void UIDragMiniPartyWnd::OnLBtnUp(int x, int y) {
    // Adding the window's position gives screen coordinates, which DropPartyMember expects. That
    // method begins by clearing the drag window, which is this very object, so nothing here
    // touches a member after the call. If the messenger was closed during the drag, the image is
    // just dropped.
    if (auto* messenger =
            dynamic_cast<UIMessengerGroupWnd*>(g_windowMgr.GetWindow(UIMessengerGroupWnd::kWindowId)))
        messenger->DropPartyMember(x + m_x, y + m_y, m_sourceRow);
    else
        g_windowMgr.ClearDragWindow();
}

// ---------------------------------------------------------------- messenger: life

UIMessengerGroupWnd::~UIMessengerGroupWnd() = default;

void UIMessengerGroupWnd::StoreInfo() {
    // Until the layout message has supplied a record there is nowhere to write.
    if (!m_layout)
        return;
    WriteLayout(m_layout, *this);
    // The tab and the size mode travel in the record's extra slots, beside the ordinary place and
    // size.
    m_layout->extra[UIRectInfo::MESSENGER_RADIO] = m_currentTab;
    m_layout->extra[UIRectInfo::MESSENGER_SIZEMODE] = m_compact;
}

void UIMessengerGroupWnd::OnCreate(int cx, int cy) {
    // The minimise and restore buttons share one spot in the title bar; Relayout activates the one
    // that fits the current size mode.
    m_miniButton = AddMiniButton("", 0);
    m_restoreButton = new UIBitmapButton();
    const char* states[3] = {"out", "over", "press"};
    for (int s = 0; s < 3; ++s)
        m_restoreButton->SetBitmapName(
            (UiFolderPrefix() + "renewalparty\\btn_titlebar_maximum_" + states[s] + ".bmp").c_str(), s);
    m_restoreButton->Create(std::max(m_restoreButton->m_bitmapWidth, 1),
                            std::max(m_restoreButton->m_bitmapHeight, 1));
    m_restoreButton->Move(cx - 28, 3);
    m_restoreButton->m_id = kCtlRestore;
    AddChild(m_restoreButton);
    // Gauge i and icon i belong to list position i, not to a screen row. Both are created once and
    // later moved into view or parked at (-100, -100), so scrolling creates no controls.
    for (size_t i = 0; i < kMaxRows; ++i) {
        auto* gauge = new UIPcGage();
        gauge->Create(60, 5);
        gauge->Move(-100, -100);
        AddChild(gauge);
        m_gauges[i] = gauge;
        auto* icon = new UIJobIconButton();
        // The same picture fills all three states, so the icon looks alike when hovered or
        // pressed. It is a placeholder until RebuildList sets the member's own job.
        const std::string name = UiFolderPrefix() + "renewalparty\\icon_jobs_4046.bmp";
        for (int s = 0; s < 3; ++s)
            icon->SetBitmapName(name.c_str(), s);
        icon->Create(50, 50);
        AddChild(icon);
        m_jobIcons[i] = icon;
    }
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Create(cx - 15, kTop, 1, cy - kChrome);
    AddChild(m_scrollBar);
    // The tab is chosen before the radio buttons and the bottom buttons are made, because both
    // loops below read it for the check mark and the tool tips.
    m_currentTab = kPartyTab;
    for (int i = 0; i < 2; ++i) {
        auto* tab = new UIRadioBtn();
        const int width = i == 0 ? 48 : GetTextWidth(GetMsgString(kMsgParty), 0, 0, 12, 0) + 13;
        tab->Create(width, 12);
        tab->SetText(GetMsgString(i == 0 ? kMsgFriends : kMsgParty));
        tab->m_value = i;
        tab->Move(4 + 60 * i, cy - 16);
        AddChild(tab);
        tab->SendMsg(nullptr, kMsgCheck, i == m_currentTab ? 1 : 0, 0, 0, 0);
        m_tabButtons[static_cast<size_t>(i)] = tab;
    }
    m_title = new UIStaticText();
    m_title->Create(cx - 57, 15);
    m_title->m_shadow = 1;
    m_title->Move(16, 2);
    AddChild(m_title);
    m_closeButton = AddCloseButton("Alt+Z", 0);
    for (size_t i = 0; i < m_bottomButtons.size(); ++i) {
        auto* b = new UIBitmapButton();
        char stem[64];
        std::snprintf(stem, sizeof stem, "mesbtn_0%zu", i);
        // Buttons 0 and 2 are permanently disabled and show their disabled picture in every state.
        // The others take three files: button 3 uses mesbtn_03.bmp, mesbtn_03_a.bmp and
        // mesbtn_03_b.bmp.
        const bool disabled = i == 0 || i == 2;
        if (disabled) {
            for (int s = 0; s < 3; ++s)
                b->SetBitmapName(Basic(std::string(stem) + "_disable.bmp").c_str(), s);
        } else {
            const char* suffixes[3] = {".bmp", "_a.bmp", "_b.bmp"};
            for (int s = 0; s < 3; ++s)
                b->SetBitmapName(Basic(std::string(stem) + suffixes[s]).c_str(), s);
        }
        // The size comes from the bitmaps, so the names must be set first. The minimum of 1 avoids
        // an empty control when a picture gives no size.
        b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
        b->Move(5 + 26 * static_cast<int>(i), cy - 40);
        b->m_id = kControlIds[i];
        b->SetToolTip(GetMsgString(kTooltips[i][m_currentTab]));
        b->m_disabled = disabled ? 1 : 0;
        AddChild(b);
        m_bottomButtons[i] = b;
    }
    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetBitmap((UiFolderPrefix() + "btn_resize.bmp").c_str());
    m_resizer->SetDirection(7);
    m_resizer->SetColors(static_cast<int>(0xFFFF00FF), static_cast<int>(0xFFFF00FF));
    m_resizer->Move(cx - 15, cy - 15);
    AddChild(m_resizer);
    // The first rebuild has to come last: it uses the gauges and icons without testing them for
    // null.
    SendMsg(nullptr, kMsgRebuild, 0, 0, 0, 0);
}

// ---------------------------------------------------------------- layout

void UIMessengerGroupWnd::Relayout(int requestW, int requestH) {
    // The width depends on the size mode alone; a resize request can change only the height.
    int width = m_compact ? kCompactW : kNormalW;
    int height = std::max(requestH, m_compact ? kCompactH : kNormalH);
    const int rowHeight = m_currentTab == kPartyTab ? Layout().partyRowHeight : kFriendRowHeight;
    m_rowHeight = rowHeight;
    (void)requestW;
    // The height is cut to whole rows. With party rows of 34, a request of 326 leaves 268 for the
    // list, of which 30 are surplus, so the window becomes 296 high with seven rows. A request of
    // 500 would give 13 rows and is limited to 12, which makes 466.
    if ((height - kChrome) / rowHeight > kMaxVisible)
        height = kMaxVisible * rowHeight + kChrome;
    else
        height -= (height - kChrome) % rowHeight;
    // Only a real change of size returns the list to its top; a relayout at the same size keeps
    // the scroll position.
    if (width != m_w || height != m_h) {
        m_firstRow = 0;
        UIWindow::Resize(width, height);
    }
    const int barHeight = height - kChrome;
    if (m_scrollBar)
        m_scrollBar->Resize(m_scrollBar->m_w, barHeight);
    // For these service types the friend list fills the whole bar like the party list. For the
    // rest the friend tab counts five rows plus the whole rows that fit into the height above 180.
    const bool wholeBar =
        g_serviceType == 10 || g_serviceType == 12 || g_serviceType == 15 || g_serviceType == 18;
    m_visibleRows =
        m_currentTab == kPartyTab || wholeBar ? barHeight / rowHeight : (height - 180) / rowHeight + 5;
    if (m_closeButton)
        m_closeButton->Move(width - 14, 3);
    if (m_scrollBar)
        m_scrollBar->Move(width - 15, kTop);
    if (m_resizer)
        m_resizer->Move(width - 15, height - 15);
    if (m_miniButton && m_restoreButton) {
        // Both buttons get the same place, and exactly one of them is active afterwards.
        m_miniButton->Move(width - 28, 3);
        m_restoreButton->Move(width - 28, 3);
        m_miniButton->Activate(!m_compact);
        m_restoreButton->Activate(m_compact != 0);
    }
    for (int i = 0; i < 2; ++i)
        if (m_tabButtons[static_cast<size_t>(i)])
            m_tabButtons[static_cast<size_t>(i)]->Move(4 + 60 * i, height - 16);
    // Buttons 5 and 6 share a slot at x = 135, so from index 6 on the slot is one lower than the
    // index: button 7 goes to 161, button 8 to 187 and button 9 to 213.
    for (size_t i = 0; i < m_bottomButtons.size(); ++i)
        if (m_bottomButtons[i])
            m_bottomButtons[i]->Move(5 + 26 * static_cast<int>(i < 7 ? i : i - 1), height - 40);
    // While the lock is set button 5 is in view, otherwise button 6; the other is parked outside
    // the window.
    UIBitmapButton* lockOff = m_bottomButtons[5];
    UIBitmapButton* lockOn = m_bottomButtons[6];
    if (lockOff && lockOn) {
        (g_partyWndLocked ? lockOff : lockOn)->Move(135, height - 40);
        (g_partyWndLocked ? lockOn : lockOff)->Move(-100, -100);
    }
    if (m_title) {
        m_title->Resize(width - 57, 12);
        SetTitle();
        m_title->Move(16, 3);
    }
    // These steps rely on the values computed above: scrolling needs the row height and the
    // visible rows, and the side window is placed by the new width.
    UpdateScroll();
    PlaceSideWindow();
    g_windowMgr.UpdateSnapRect(this);
}

void UIMessengerGroupWnd::SetTitle() {
    if (!m_title)
        return;
    std::string text;
    // The party title adds the party's name in brackets if it has one. The friend title shows the
    // number of listed friends against the capacity of the list.
    if (m_currentTab == kPartyTab)
        text = g_partyState.m_partyName.empty()
                   ? std::string(GetMsgString(kMsgParty))
                   : FormatMsgText("%s(%s)", {GetMsgString(kMsgParty), g_partyState.m_partyName});
    else
        text = FormatMsgText("%s(%d/%d)", {GetMsgString(kMsgFriends), m_memberCount, kMaxRows});
    m_title->SetTextFit(text.c_str());
}

void UIMessengerGroupWnd::SetSize(bool compact) {
    m_compact = compact ? 1 : 0;
    if (m_restoreButton && m_miniButton) {
        m_restoreButton->Activate(compact);
        m_miniButton->Activate(!compact);
    }
    // Direction 7 is the only one the resize handler acts on. The height passed is the minimum of
    // the mode, so switching discards a height the user had dragged.
    SendMsg(nullptr, kMsgResize, 7, compact ? kCompactW : kNormalW, compact ? kCompactH : kNormalH, 0);
}

void UIMessengerGroupWnd::ChangeTab(UIWindow* sender, int value) {
    // A value of 1 or 2 selects the tab by number, 1 being friends and 2 the party; with other
    // values the sender itself names the tab.
    if (value == 1 || value == 2)
        sender = m_tabButtons[static_cast<size_t>(value - 1)];
    int chosen = m_currentTab;
    for (int i = 0; i < 2; ++i) {
        UIRadioBtn* tab = m_tabButtons[static_cast<size_t>(i)];
        if (!tab)
            continue;
        tab->SendMsg(this, kMsgCheck, tab == sender ? 1 : 0, 0, 0, 0);
        if (tab == sender)
            chosen = i;
    }
    const bool changed = chosen != m_currentTab;
    m_currentTab = chosen;
    if (m_bottomButtons[3] && m_bottomButtons[4]) {
        m_bottomButtons[3]->SetToolTip(GetMsgString(kTooltips[3][m_currentTab]));
        m_bottomButtons[4]->SetToolTip(GetMsgString(kTooltips[4][m_currentTab]));
    }
    // The list is rebuilt before the resize, so that Relayout works out the scroll range from the
    // new tab's rows. The resize runs even without a change of tab.
    if (changed)
        SendMsg(nullptr, kMsgRebuild, 0, 0, 0, 0);
    SendMsg(nullptr, kMsgResize, 7, m_w, m_h, 0);
}

// ---------------------------------------------------------------- list

void UIMessengerGroupWnd::RebuildList() {
    m_members.clear();
    // All gauges are parked first because PlaceHpGauges does nothing on the friend tab; without
    // this, bars of the party would stay on top of the friends.
    for (UIPcGage* g : m_gauges)
        if (g)
            g->Move(-100, -100);
    if (m_currentTab == kPartyTab) {
        const int n = g_partyState.GetPartyMemberCount();
        for (int i = 0; i < n; ++i) {
            CPartyMemberInfo m;
            g_partyState.GetPartyMemberAt(m, i);
            // Records marked invalid are left out, so m_members holds just rows that can be shown.
            if (m.m_bValid)
                m_members.push_back(m);
        }
        if (n > 0)
            m_rowHeight = Layout().partyRowHeight;
    } else {
        const int n = g_partyState.GetFriendCount();
        for (int i = 0; i < n; ++i) {
            CPartyMemberInfo m;
            g_partyState.GetFriendAt(m, i);
            if (m.m_bValid)
                m_members.push_back(m);
        }
        m_rowHeight = kFriendRowHeight;
    }
    m_memberCount = static_cast<int>(m_members.size());
    if (m_currentTab == kPartyTab && GameMode()) {
        // One gauge and one icon per position of the first forty: rows past them draw none.
        const size_t shown = std::min(m_members.size(), static_cast<size_t>(kMaxRows));
        for (size_t p = 0; p < shown; ++p) {
            const CPartyMemberInfo& m = m_members[p];
            UIJobIconButton* icon = m_jobIcons[p];
            if (OnlineAndValid(m)) {
                int hp = 0, maxHp = 0;
                // An online member who is not on the map keeps the old gauge values here;
                // PlaceHpGauges hides that bar, so they are not seen.
                if (MemberHp(m, &hp, &maxHp))
                    m_gauges[p]->SetHp(hp, maxHp);
                icon->m_greyed = 0;
            } else {
                icon->m_greyed = 1;
            }
            // The name is set again on each rebuild because the job or the dead state may have
            // changed since the last one.
            const std::string name = UiFolderPrefix() + "renewalparty\\" + JobIconName(m);
            for (int s = 0; s < 3; ++s)
                icon->SetBitmapName(name.c_str(), s);
            icon->Invalidate();
        }
    }
    // The scroll range, the gauges and the title all depend on the finished list, so they follow
    // the loop. The map window is asked to redraw as well if it is open.
    UpdateScroll();
    Invalidate();
    SetTitle();
    if (UIWindow* map = g_windowMgr.GetWindow(kWndVmMap))
        map->SendMsg(this, kMsgRedraw, 0, 0, 0, 0);
}

CPartyMemberInfo UIMessengerGroupWnd::GetRow(int position) const {
    // A position outside the list, including the -1 of no selection, yields a default record,
    // which callers recognise by testing m_bValid.
    if (position < 0 || position >= static_cast<int>(m_members.size()))
        return {};
    return m_members[static_cast<size_t>(position)];
}

CPartyMemberInfo UIMessengerGroupWnd::HitTestRow(int x, int y) {
    // Besides returning the record, this call sets m_selectedRow, and a miss clears it to -1.
    // Callers that want to repaint compare the value before and after.
    m_selectedRow = -1;
    if (x < 2 || x > m_w - 2 || y < kTop || y >= kTop + m_visibleRows * m_rowHeight || m_rowHeight <= 0)
        return {};
    // With m_firstRow 2 and rows of 34, y = 60 lies 43 pixels into the list, which is screen row 1
    // and therefore position 3. The test above has already ruled out a row height of 0, so the
    // division is defined.
    m_selectedRow = m_firstRow + (y - kTop) / m_rowHeight;
    if (m_selectedRow >= static_cast<int>(m_members.size())) {
        m_selectedRow = -1;
        return {};
    }
    return m_members[static_cast<size_t>(m_selectedRow)];
}

void UIMessengerGroupWnd::UpdateScroll() {
    const int rows = static_cast<int>(m_members.size());
    // Twelve members with seven visible rows leave five extra, so the first row may run from 0 to
    // 5. When everything fits, the list is put back to its top.
    const int extra = rows - m_visibleRows;
    if (extra <= 0) {
        m_isScrolling = 0;
        m_firstRow = 0;
        if (m_scrollBar)
            m_scrollBar->SetRange(0, m_visibleRows, rows);
    } else {
        m_isScrolling = 1;
        m_firstRow = std::clamp(m_firstRow, 0, extra);
        if (m_scrollBar) {
            m_scrollBar->SetRange(extra, m_visibleRows, rows);
            m_scrollBar->SetPos(m_firstRow);
        }
    }
    if (m_scrollBar)
        m_scrollBar->Invalidate();
    // The gauges are child windows and do not move with the drawn rows, so each change of the
    // scroll position has to place them again.
    PlaceHpGauges();
}

void UIMessengerGroupWnd::PlaceHpGauges() {
    if (m_currentTab != kPartyTab || !GameMode())
        return;
    // Counts the rows from m_firstRow on. A row whose gauge is hidden still counts, as it takes up
    // its place on the screen.
    int visible = 0;
    const size_t shown = std::min(m_members.size(), static_cast<size_t>(kMaxRows));
    for (size_t p = 0; p < shown; ++p) {
        UIPcGage* gauge = m_gauges[p];
        if (static_cast<int>(p) < m_firstRow) {
            gauge->Move(-100, -100);
            continue;
        }
        const CPartyMemberInfo& m = m_members[p];
        if (m.m_bValid) {
            // The bar sits at about three quarters of its row: with rows of 34 the first is at y =
            // 42 and the second at 76.
            gauge->Move(47, static_cast<int>(m_rowHeight * 0.76 + visible * m_rowHeight + kTop));
            int hp = 0, maxHp = 0;
            // The bar stays in view only for an online member whose HP can be read. DrawPartyRow
            // tests the gauge's x to decide whether to print the figures, so parking it hides
            // those too.
            if (MemberHp(m, &hp, &maxHp) && !m.m_bOffline)
                gauge->SetBackgroundColor(0x444444);
            else
                gauge->Move(-100, -100);
        }
        // With seven visible rows the eighth raises the count to 8 and is parked, as are all after
        // it.
        if (++visible > m_visibleRows)
            gauge->Move(-100, -100);
    }
}

intptr_t UIMessengerGroupWnd::Scroll(int newFirst) {
    const int before = m_firstRow;
    if (newFirst != m_firstRow) {
        m_firstRow = newFirst;
        // UpdateScroll clamps the new position, so the result is the distance really moved. From
        // row 4 with a limit of 5, a request for row 7 ends at 5 and returns 1.
        UpdateScroll();
        Invalidate();
    }
    return m_firstRow - before;
}

void UIMessengerGroupWnd::OnWheel(int delta) {
    if (!m_isScrolling)
        return;
    // At most three rows per notch, and one fewer than are visible, so that some row stays in view
    // as a point of reference. A negative delta moves down the list.
    const int step = std::min(m_visibleRows - 1, 3);
    SendMsg(m_scrollBar, kMsgScrollRows, delta < 0 ? step : -step, 0, 0, 0);
}

void UIMessengerGroupWnd::OnHpChange(int accountId, int hp, int maxHp, intptr_t* result) {
    *result = 0;
    if (!GameMode() || m_currentTab != kPartyTab)
        return;
    const size_t shown = std::min(m_members.size(), static_cast<size_t>(kMaxRows));
    // The search covers only positions that own a gauge. The result stays 0 if the member is not
    // among them, is offline, or the party tab is not showing.
    for (size_t p = 0; p < shown; ++p) {
        const CPartyMemberInfo& m = m_members[p];
        if (!OnlineAndValid(m) || m.m_accountId != accountId)
            continue;
        int ownHp = 0, ownMax = 0;
        // The player's own bar takes its values from the game state and ignores those passed in.
        // For others MemberHp serves only as the test that the character is on the map; the bar
        // then shows the passed values.
        if (IsOwnRecord(m) && MemberHp(m, &ownHp, &ownMax))
            m_gauges[p]->SetHp(ownHp, ownMax);
        else if (MemberHp(m, &ownHp, &ownMax))
            m_gauges[p]->SetHp(hp, maxHp);
        // The gauges are placed again because a member who has just become readable needs the bar
        // brought back into view.
        PlaceHpGauges();
        Invalidate();
        *result = 1;
        return;
    }
}

// ---------------------------------------------------------------- drawing

std::string UIMessengerGroupWnd::PartyRowText(const CPartyMemberInfo& m) const {
    // The map is added in brackets only for an online member whose map is known; otherwise the
    // name stands alone.
    if (!m.m_strMapName.empty() && !m.m_bOffline)
        return FormatMsgText("%s(%s)", {m.m_strName, g_mapState.GetMapDisplayName(m.m_strMapName.c_str())});
    return m.m_strName;
}

void UIMessengerGroupWnd::OnDraw() {
    DrawTitleBar(1, "", 0);
    FillBox(0, kTop, m_w, m_h - 38, Chip(2, 2));
    DrawBox(0, kTop, m_w, m_h - 38, 0xFFC0C0C0);
    DrawButtonBar(0, 0, 1);
    const int barY = m_h - 40;
    CBitmapRes* left = GetUiBitmap(Basic("mesbtn_left.bmp"));
    CBitmapRes* right = GetUiBitmap(Basic("mesbtn_right.bmp"));
    CBitmapRes* mid = GetUiBitmap(Basic("mesbtn_mid.bmp"));
    if (left)
        DrawBitmap(0, barY, left, false);
    // The tile count is rounded up so that no gap remains: a width of 273 takes exactly 37 tiles
    // of 7, while 243 takes 33 with a slight overhang. The right end is drawn afterwards and
    // covers it.
    if (mid)
        for (int i = 0, n = (m_w - 14 + 6) / 7; i < n; ++i)
            DrawBitmap(7 + 7 * i, barY, mid, false);
    if (right)
        DrawBitmap(m_w - right->GetWidth(), barY, right, false);
    if (m_currentTab == kFriendTab && !m_compact) {
        if (CBitmapRes* b = PartyBitmap("img_friend1.bmp"))
            DrawBitmap(147, 36, b, true);
        if (CBitmapRes* b = PartyBitmap("img_friend2.bmp"))
            DrawBitmap(99, 193, b, true);
    }
    // Every icon is parked first and DrawPartyRow brings back those of the visible rows, so
    // scrolled-out members and the friend tab leave none behind.
    for (UIJobIconButton* icon : m_jobIcons)
        if (icon)
            icon->Move(-100, -100);
    const int last = std::min(static_cast<int>(m_members.size()), m_firstRow + m_visibleRows);
    for (int p = m_firstRow; p < last; ++p) {
        const int y = (p - m_firstRow) * m_rowHeight + kTop;
        if (m_currentTab == kPartyTab)
            DrawPartyRow(m_members[static_cast<size_t>(p)], p, y);
        else
            DrawFriendRow(p, y);
    }
    PlacePartyButtons();
}

void UIMessengerGroupWnd::DrawPartyRow(const CPartyMemberInfo& m, int position, int y) {
    if (!m.m_bValid)
        return;
    const RowLayout& l = Layout();
    MINI_PARTY_SLOT slot;
    // The flag is cleared beforehand, so the slot counts as found only if the lookup fills it in.
    slot.m_bValid = 0;
    g_partyState.FindMiniPartySlot(slot, m.m_accountId);
    // A member who has a compact panel gets a tinted row. The selection is painted after it and
    // therefore covers the tint.
    if (slot.m_bValid)
        FillBox(0, y + 2, m_w, m_rowHeight, 0xFF000000u | kPanelRowColour);
    if (position == m_selectedRow)
        FillBox(0, y + 2, m_w, m_rowHeight, Chip(6, 2));
    // Positions from kMaxRows on have neither an icon nor a gauge, so the arrays must not be
    // indexed with them.
    if (position < kMaxRows) {
        UIJobIconButton* icon = m_jobIcons[static_cast<size_t>(position)];
        icon->SetToolTip(g_jobState.GetJobName(static_cast<int>(m.m_job)));
        icon->Move(l.iconX, y + l.iconY);
    }
    if (m.m_nRole == 0)
        if (CBitmapRes* crown = PartyBitmap("ico_partyCrown.bmp"))
            DrawBitmap(l.iconX + 2, y + l.iconY - 8, crown, true);
    char level[24];
    std::snprintf(level, sizeof level, "Lv.%d", static_cast<int>(m.m_level));
    std::string name;
    // The room for the name is 138 pixels at a width of 273 and 114 at 243. OnMouseHover repeats
    // this formula to find out whether a name was cut, so the two have to change together.
    FitTextToWidth(name, static_cast<int>(m_w * 0.8 - 80), PartyRowText(m).c_str(), 0, 12, 1);
    const uint32_t levelColour = m.m_bOffline ? kOffline : kOnlineLevel;
    const uint32_t nameColour = m.m_bOffline ? kOffline : TextColour(m.m_color);
    TextOut(l.iconX + 28, y + l.iconY + 3, level, 0, 0, 12, levelColour, 1);
    TextOut(l.iconX + 33 + GetTextWidth(level, 0, 0, 12, 1), y + l.iconY + 3, name.c_str(), 0, 0, 12,
            nameColour, 1);
    if (position < kMaxRows) {
        UIPcGage* gauge = m_gauges[static_cast<size_t>(position)];
        // A parked gauge has a negative x, which here means that there are no HP figures to print.
        if (!m.m_bOffline && gauge->m_x >= 0) {
            char hp[32];
            std::snprintf(hp, sizeof hp, "%d/%d", gauge->m_hp, gauge->m_maxHp);
            TextOut(gauge->m_x + 66, gauge->m_y - 2, hp, 0, 0, 10, 0, 0);
        }
    }
    const char* status = m.m_bOffline     ? "icon_party_off.bmp"
                         : IsOwnRecord(m) ? "icon_party_me.bmp"
                                          : "icon_party_on.bmp";
    if (CBitmapRes* b = PartyBitmap(status))
        DrawBitmap(static_cast<int>(m_w * 0.8), static_cast<int>(m_rowHeight * 0.65 + y), b, true);
    // The member count is placed relative to the window's bottom, not to the row. Since it is
    // painted along with a row, it shows only when a valid party row is drawn.
    TextOut(m_w - 96, m_h - 16, GetMsgString(3231), 0, 0, 12, 0, 0);
    if (CBitmapRes* b = PartyBitmap("bg_partymember.bmp"))
        DrawBitmap(m_w - 58, m_h - 18, b, true);
    char count[24];
    std::snprintf(count, sizeof count, "%d/%d", g_partyState.GetPartyMemberCount(), 12);
    TextOut(m_w - 51, m_h - 16, count, 0, 0, 12, 0xFFFFFF, 0);
}

void UIMessengerGroupWnd::DrawFriendRow(int position, int y) {
    CPartyMemberInfo m;
    g_partyState.GetFriendAt(m, position);
    const RowLayout& l = Layout();
    std::string name = m.m_strName;
    if (CGameMode* mode = GameMode(); mode && m.m_bValid) {
        // The mode's name cache knows the friend's current name (asking the server meanwhile);
        // a new one renames the friend.
        name = mode->GetCharName(m.m_charId);
        // Drawing can change the friend record here. The test keeps ordinary redraws from doing so
        // again once the name is stored.
        if (!name.empty() && !g_partyState.IsFriendNameExact(name))
            g_partyState.UpdateFriend(m.m_charId, name);
    }
    // A friend whose name is not known yet is shown as nameless.
    if (name.empty())
        name = CTagCodec::MakeNamelessName();
    const std::string shown = CTagCodec::CutNamelessMarker(name);
    // The highlight covers only the text, so its width is measured from the shortened name that is
    // really drawn.
    if (position == m_selectedRow)
        FillBox(l.iconX + 17, y + 4, GetTextWidth(shown.c_str(), 0, 0, 12, 0) + 3, 16, Chip(6, 2));
    TextOut(l.iconX + 19, y + 6, shown.c_str(), 0, 0, 12, TextColour(m.m_color), 0);
    if (!m.m_bOffline)
        if (CBitmapRes* b = GetUiBitmap(Basic("grp_online.bmp")))
            DrawBitmap(l.iconX + 2, y + 4, b, true);
}

void UIMessengerGroupWnd::PlacePartyButtons() {
    UIBitmapButton* create = m_bottomButtons[7];
    UIBitmapButton* leave = m_bottomButtons[8];
    UIBitmapButton* invite = m_bottomButtons[9];
    if (!create || !leave || !invite)
        return;
    // All three are parked first, then those that fit are brought back: invite and leave for a
    // party, create without one. OnDraw calls this, so the buttons follow the party's state at
    // each redraw and replace the places set by Relayout.
    for (UIBitmapButton* b : {create, leave, invite})
        b->Move(-100, -100);
    if (m_currentTab != kPartyTab)
        return;
    if (g_partyState.GetPartyMemberCount() > 0) {
        invite->Move(161, m_h - 40);
        leave->Move(187, m_h - 40);
    } else {
        create->Move(161, m_h - 40);
    }
}

void UIMessengerGroupWnd::OnMouseHover(int x, int y) {
    if (m_currentTab != kPartyTab || !GameMode())
        return;
    const int before = m_selectedRow;
    // Hovering moves the selection on the party tab, so later commands apply to the row last
    // pointed at.
    const CPartyMemberInfo m = HitTestRow(x, y);
    if (before != m_selectedRow)
        Invalidate();
    if (!m.m_bValid)
        return;
    const std::string text = PartyRowText(m);
    std::string cut;
    FitTextToWidth(cut, static_cast<int>(m_w * 0.8 - 80), text.c_str(), 0, 12, 1);
    // The balloon is needed only where the row shows a shortened name.
    if (cut == text)
        return;
    char level[24];
    std::snprintf(level, sizeof level, "Lv.%d", static_cast<int>(m.m_level));
    // The balloon starts where DrawPartyRow begins the name, after the level, and five pixels
    // below the top of the row.
    int bx = Layout().iconX + 33 + GetTextWidth(level, 0, 0, 12, 1);
    int by = (m_selectedRow - m_firstRow) * m_rowHeight + 22;
    LocalToScreen(&bx, &by);
    GameMode()->ShowHelpBalloon(text.c_str(), bx, by, 0xFFFFFFFFu, 0);
}

// ---------------------------------------------------------------- side windows

UIWindow* UIMessengerGroupWnd::SideWindow() const {
    // The friend tab knows one side window; the party tab prefers the settings over the
    // invitation. The result is null when none is open.
    if (m_currentTab == kFriendTab)
        return g_windowMgr.GetWindow(kWndFriendOption);
    if (UIWindow* w = g_windowMgr.GetWindow(kWndPartySetting))
        return w;
    return g_windowMgr.GetWindow(kWndPartyInvitationTo);
}

void UIMessengerGroupWnd::PlaceSideWindow() {
    if (UIWindow* side = SideWindow()) {
        int x = 0, y = 0;
        LocalToScreen(&x, &y);
        // The side window keeps two pixels of distance to the right edge and shares the
        // messenger's top.
        side->Move(x + m_w + 2, y);
    }
}

void UIMessengerGroupWnd::FadeSideWindow(int alpha) {
    if (UIWindow* side = SideWindow())
        side->StartFade(alpha);
}

// ---------------------------------------------------------------- mouse

void UIMessengerGroupWnd::OnLBtnDown(int x, int y) {
    if (y < kTop) {
        UIFrameWnd::OnLBtnDown(x, y);
        // The side window turns half transparent while the title bar is held; OnLBtnUp restores it
        // to 255.
        FadeSideWindow(128);
        return;
    }
    const int before = m_selectedRow;
    const CPartyMemberInfo m = HitTestRow(x, y);
    if (before != m_selectedRow)
        Invalidate();
    CGameMode* mode = GameMode();
    // An offline or empty row ends here, but HitTestRow has already moved the selection, so the
    // buttons and the menu still apply to it.
    if (!OnlineAndValid(m) || !mode)
        return;
    mode->OnPartyMemberClick(m.m_accountId);
    // No drag starts from the friend tab, under the lock, or for a member whose panel is already
    // open.
    if (m_currentTab != kPartyTab || g_partyWndLocked ||
        g_windowMgr.FindMiniPartyWindowByMember(m.m_accountId))
        return;
    // The mode sees a drag of its own kind, so the held button does not walk the player.
    mode->SetDragSource(kDragMessengerMember, m_selectedRow);
    if (g_windowMgr.m_dragWnd)
        return;
    auto* image = new UIDragMiniPartyWnd(m);
    image->m_layoutIndex = m_compact;
    image->Create(m_w, m_rowHeight);
    // The image waits off screen until its OnProcess puts it under the mouse.
    image->UIWindow::Move(-1000, -1000);
    image->m_sourceRow = m_selectedRow;
    // Create has made the gauge at a fixed place; this moves it to where the list shows it, so the
    // image matches the row that was picked up.
    if (image->m_gauge)
        image->m_gauge->Move(47, static_cast<int>(m_rowHeight * 0.76));
    image->m_grabX = x;
    // The vertical offset is measured from the top of the row: a press at y = 60 on the second
    // visible row, which starts at 51, gives 9. The image is as wide as the list, so x needs no
    // change.
    image->m_grabY = y - ((m_selectedRow - m_firstRow) * m_rowHeight + kTop);
    const size_t p = static_cast<size_t>(m_selectedRow);
    int hp = 0, maxHp = 0;
    // The bar copies the values the list is showing. It is removed if the member is not on the map
    // or the position has no gauge.
    if (p < static_cast<size_t>(kMaxRows) && MemberHp(m, &hp, &maxHp) && image->m_gauge)
        image->m_gauge->SetHp(m_gauges[p]->m_hp, m_gauges[p]->m_maxHp);
    else
        image->RemoveGauge();
    g_windowMgr.SetDragWindow(image);
}

void UIMessengerGroupWnd::OnMouseMove(int x, int y) {
    UIFrameWnd::OnMouseMove(x, y);
    // The frame may have moved the window during this call, so the side window is brought along.
    PlaceSideWindow();
}

void UIMessengerGroupWnd::OnLBtnUp(int x, int y) {
    UIFrameWnd::OnLBtnUp(x, y);
    FadeSideWindow(255);
    // A release that reaches the messenger itself ends the drag without opening a panel.
    g_windowMgr.ClearDragWindow();
}

void UIMessengerGroupWnd::OnLBtnDblClk(int, int) {
    // The position is ignored: the whisper goes to the row that the preceding press selected.
    if (!g_partyWndLocked)
        OnControl(this, kCtlWhisper);
}

void UIMessengerGroupWnd::OnRBtnUp(int x, int y) {
    if (g_partyWndLocked)
        return;
    const int before = m_selectedRow;
    // The return value is not needed; the call is made to select the row under the mouse, which
    // the menu then refers to.
    HitTestRow(x, y);
    if (before != m_selectedRow)
        Invalidate();
    if (m_selectedRow >= 0)
        SendMsg(this, kMsgOpenMenu, 0, 0, 0, 0);
}

void UIMessengerGroupWnd::DropPartyMember(int x, int y, int sourceRow) {
    g_windowMgr.ClearDragWindow();
    // x and y are screen coordinates. Dropping the image back onto the messenger cancels the drag.
    if (m_x < x && x < m_x + m_w && m_y < y && y < m_y + m_h)
        return;
    const CPartyMemberInfo m = GetRow(sourceRow);
    if (!m.m_bValid)
        return;
    MINI_PARTY_SLOT saved;
    saved.m_bValid = 0;
    g_partyState.FindMiniPartySlot(saved, m.m_accountId);
    if (saved.m_bValid)
        return;
    UIWindow* menu = g_windowMgr.GetWindow(kWndMenuIcon);
    // The column of panels begins below the menu icon window or, without it, at 30 percent of the
    // screen height.
    const int top = menu ? menu->m_y + menu->m_h : static_cast<int>(ScreenHeight() * 0.3);
    // Three places are kept free at the bottom. On a screen 768 high without the menu window the
    // top is 230, which leaves 13 places, so 10 can be used.
    const int rows = std::max(1, (ScreenHeight() - top) / kPanelPitchH - 3);
    int slot = -1;
    // The drop counts as aimed at the column if x is below 174, the width of a panel. With the top
    // at 230, y = 300 selects place 1.
    if (x < kPanelCellW + 23 && y > top)
        slot = (y - top) / kPanelPitchH;
    // A drop beyond the column or on a taken place takes the first free one instead.
    if (slot < 0 || slot >= rows || g_windowMgr.FindListedWindowByKey(slot))
        slot = g_windowMgr.FindFreeMiniPartySlot();
    OpenMiniPartyWnd(slot, m);
}

void UIMessengerGroupWnd::OpenMiniPartyWnd(int slot, const CPartyMemberInfo& member) {
    auto* panel = new UIMiniPartyWnd();
    panel->Create(174, 52);
    // The place is set before the panel is handed to the manager. The record is passed by address,
    // so it holds only during the rebuild message.
    panel->m_slot = slot;
    g_windowMgr.AddMiniPartyWindow(panel);
    panel->SendMsg(this, kMsgRebuild, reinterpret_cast<intptr_t>(&member), 0, 0, 0);
    g_partyState.AddMiniPartySlot(member.m_accountId, slot);
    // The member's row now needs the tint that marks an open panel.
    Invalidate();
}

// ---------------------------------------------------------------- messages

intptr_t UIMessengerGroupWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    switch (msg) {
    case kMsgLayout: {
        auto* record = reinterpret_cast<UIRectInfo*>(a);
        if (!record)
            return 0;
        m_layout = record;
        // Both names refer to fields inside the record, so the corrections below change the saved
        // data itself.
        int32_t& sizeMode = record->extra[UIRectInfo::MESSENGER_SIZEMODE];
        int32_t& tab = record->extra[UIRectInfo::MESSENGER_RADIO];
        const int W = ScreenWidth(), H = ScreenHeight();
        // The smallest accepted size is 243 x 166, exactly the compact window after its height has
        // been cut to four rows. One bad value replaces the whole record with the defaults.
        const bool usable = sizeMode < 3 && sizeMode >= 0 && record->w > 242 && record->h > 165 &&
                            record->x >= 0 && record->x <= W - record->w && record->y >= 0 &&
                            record->y <= H - record->h && (tab == 0 || tab == 1);
        if (!usable) {
            record->x = 300, record->y = 200, record->w = kNormalW, record->h = kNormalH;
            record->extra[UIRectInfo::MESSENGER_SHOW] = 0;
            tab = 1;
            sizeMode = 0;
        }
        // Size mode 2 passes the check but is shown in the normal size.
        m_compact = sizeMode == 1 ? 1 : 0;
        SendMsg(nullptr, kMsgResize, 7, record->w, record->h, 0);
        Move(record->x, record->y);
        return 0;
    }
    case kMsgRebuild:
        RebuildList();
        return 0;
    case kMsgResize:
        if (a == 7)
            Relayout(static_cast<int>(b), static_cast<int>(c));
        return 0;
    case kMsgScrollRows:
        return Scroll(m_firstRow + static_cast<int>(a));
    case kMsgPageUp:
        // A page is one row shorter than the view: with seven visible rows it moves by six, so one
        // known row remains.
        return Scroll(m_firstRow - m_visibleRows + 1);
    case kMsgPageDown:
        return Scroll(m_firstRow + m_visibleRows - 1);
    case kMsgOpenMenu:
        OpenRowMenu();
        return 0;
    case kMsgMenuChoice:
        OnMenuChoice(static_cast<int>(a));
        return 0;
    case kMsgControl:
        switch (a) {
        case kCtlHp: {
            // This control code carries data rather than a click: b is the account id, c the HP
            // and d the maximum. The answer is 1 when a listed member was matched.
            intptr_t result = 0;
            OnHpChange(static_cast<int>(b), static_cast<int>(c), static_cast<int>(d), &result);
            return result;
        }
        case kCtlMinimise:
            SetSize(true);
            return 0;
        case kCtlRestore:
            SetSize(false);
            return 0;
        case kCtlRadio:
            ChangeTab(sender, static_cast<int>(b));
            return 0;
        default:
            // Control codes not listed above end here and are not passed on to the frame, so
            // OnControl has to handle closing too.
            OnControl(sender, static_cast<int>(a));
            return 0;
        }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIMessengerGroupWnd::OnControl(UIWindow* sender, int id) {
    // The row is a copy, so it stays intact even if the list is rebuilt while a question is open.
    const CPartyMemberInfo row = GetRow(m_selectedRow);
    switch (id) {
    case kCtlClose:
        g_windowMgr.DeleteWindow(69);
        return;
    case kCtlWhisper:
        if (!g_partyWndLocked)
            WhisperTo(row);
        return;
    case kCtlOptions:
        if (g_partyWndLocked)
            return;
        g_windowMgr.DeleteWindow(kWndPartyInvitationTo);
        if (m_currentTab == kFriendTab) {
            // The result of DeleteWindow makes this a toggle: the window is created only if there
            // was none to close. The other tab's window is closed in either case.
            if (!g_windowMgr.DeleteWindow(kWndFriendOption))
                g_windowMgr.MakeWindow(kWndFriendOption);
            g_windowMgr.DeleteWindow(kWndPartySetting);
        } else {
            // The settings open only for a player who is in a party.
            if (!g_windowMgr.DeleteWindow(kWndPartySetting) && g_partyState.GetPartyMemberCount() > 0)
                g_windowMgr.MakeWindow(kWndPartySetting);
            g_windowMgr.DeleteWindow(kWndFriendOption);
        }
        PlaceSideWindow();
        return;
    case kCtlRemove:
        if (g_partyWndLocked || !row.m_bValid)
            return;
        // The same button deletes a friend on one tab and expels a member on the other. The name
        // test keeps the player from being expelled through it.
        if (m_currentTab == kFriendTab) {
            if (Ask(356))
                ModeMsg(modemsg::kFriendRequest0203, row.m_accountId, row.m_charId);
        } else if (row.m_strName != g_characterState.GetCharName() && Ask(363)) {
            ModeMsg(modemsg::kExpelPartyMember, reinterpret_cast<intptr_t>(row.m_strName.c_str()));
        }
        return;
    case kCtlLeave:
        // This way of leaving requires the player's own row to be selected; kCtlLeaveParty below
        // does not look at the selection.
        if (!g_partyWndLocked && row.m_bValid && row.m_strName == g_characterState.GetCharName() && Ask(357))
            ModeMsg(modemsg::kLeaveParty);
        return;
    case kCtlLock: {
        UIBitmapButton* lockOff = m_bottomButtons[5];
        UIBitmapButton* lockOn = m_bottomButtons[6];
        if (!lockOff || !lockOn)
            return;
        // Button 5 is in view only while the lock is set, so a click on it releases the lock, and
        // any other sender sets it.
        const bool wasLocked = sender == lockOff;
        g_partyWndLocked = wasLocked ? 0 : 1;
        UIBitmapButton* shown = wasLocked ? lockOn : lockOff;
        UIBitmapButton* hidden = wasLocked ? lockOff : lockOn;
        // The button coming into view takes over the place of the one it replaces, so it has to
        // move before that one is parked.
        shown->Move(hidden->m_x, hidden->m_y);
        hidden->Move(-100, -100);
        return;
    }
    case kCtlCreate:
        if (g_partyWndLocked)
            return;
        g_windowMgr.DeleteWindow(kWndFriendOption);
        // If the settings were open, this click only closes them. The creation window appears only
        // without a party and on the party tab.
        if (!g_windowMgr.DeleteWindow(kWndPartySetting) && g_partyState.GetPartyMemberCount() == 0 &&
            m_currentTab == kPartyTab)
            g_windowMgr.MakeWindow(kWndPartyCreate);
        if (m_currentTab == kPartyTab)
            PlaceSideWindow();
        return;
    case kCtlLeaveParty:
        if (!g_partyWndLocked && Ask(357)) {
            ModeMsg(modemsg::kLeaveParty);
            g_windowMgr.DeleteWindow(kWndPartyInvitationTo);
        }
        return;
    case kCtlInvite:
        if (g_partyWndLocked)
            return;
        g_windowMgr.DeleteWindow(kWndFriendOption);
        g_windowMgr.DeleteWindow(kWndPartySetting);
        // A second click closes the invitation. Opening it is reserved for the leader; others get
        // a message instead.
        if (!g_windowMgr.DeleteWindow(kWndPartyInvitationTo)) {
            if (g_partyState.m_isPartyLeader)
                g_windowMgr.MakeWindow(kWndPartyInvitationTo);
            else
                g_windowMgr.ShowMessageBox(GetMsgString(2070), 4, 1, 0, 0, BoxTitle(), 280, 120, 0);
        }
        if (m_currentTab == kPartyTab)
            PlaceSideWindow();
        return;
    default:
        return;
    }
}

void UIMessengerGroupWnd::OpenRowMenu() {
    // The entries stay in a member because the menu answers later with a line number that is
    // looked up here.
    m_menuEntries.clear();
    if (g_windowMgr.GetWindow(kWndMenu))
        g_windowMgr.DeleteWindow(kWndMenu);
    if (m_selectedRow < 0)
        return;
    const CPartyMemberInfo row = GetRow(m_selectedRow);
    auto add = [this](int message, int code) { m_menuEntries.push_back({GetMsgString(message), code}); };
    if (m_currentTab == kFriendTab) {
        add(360, kActWhisper);
        add(2808, kActMail);
        add(351, kActDeleteFriend);
        CPartyMemberInfo inParty;
        g_partyState.FindPartyMemberByName(inParty, row.m_strName);
        // The invitation is offered only by a party leader, and only for an online friend who is
        // not already in the party.
        if (OnlineAndValid(row) && g_partyState.m_isPartyLeader && !inParty.m_bValid)
            m_menuEntries.push_back({FormatMsgText(GetMsgString(1330), {row.m_strName}), kActInvite});
    } else if (row.m_bValid) {
        AddMemberActions(m_menuEntries, row.m_strName == g_characterState.GetCharName());
        // Panels are offered only for members who are online.
        if (!row.m_bOffline) {
            add(3101, kActOpenPanel);
            add(3102, kActClosePanel);
        }
    }
    OpenMenu(m_menuEntries, kWindowId, 0);
}

void UIMessengerGroupWnd::OnMenuChoice(int line) {
    // The line number indexes the entries of the last menu, so it is checked against them. The
    // target is the row selected now, at the time of the choice.
    if (m_menuEntries.empty() || line < 0 || line >= static_cast<int>(m_menuEntries.size()))
        return;
    const CPartyMemberInfo row = GetRow(m_selectedRow);
    // A record without a real name cannot be addressed by the requests below, several of which
    // pass the name, so the choice ends with a notice.
    if (row.m_strName.find("<NAMELESS>") != std::string::npos) {
        Notice(3041);
        return;
    }
    if (!row.m_bValid)
        return;
    switch (m_menuEntries[static_cast<size_t>(line)].code) {
    case kActExpel:
    case kActDeleteFriend:
        // Both lines share the remove command, which tells the cases apart by the current tab and
        // also applies the lock and the confirmation.
        OnControl(this, kCtlRemove);
        break;
    case kActWhisper:
        OnControl(this, kCtlWhisper);
        break;
    case kActLeave:
        OnControl(this, kCtlLeave);
        break;
    case kActInvite:
        ModeMsg(modemsg::kPartyInvitationName, reinterpret_cast<intptr_t>(row.m_strName.c_str()));
        break;
    case kActLeader:
        MakeLeader(row);
        break;
    case kActMail:
        ModeMsg(modemsg::kCheckMailRecipient, reinterpret_cast<intptr_t>(row.m_strName.c_str()));
        break;
    case kActOpenPanel: {
        MINI_PARTY_SLOT saved;
        saved.m_bValid = 0;
        g_partyState.FindMiniPartySlot(saved, row.m_accountId);
        // A member who already has a panel does not get a second one.
        if (!saved.m_bValid)
            OpenMiniPartyWnd(g_windowMgr.FindFreeMiniPartySlot(), row);
        break;
    }
    case kActClosePanel:
        g_windowMgr.RemoveMiniPartyWindow(row.m_accountId);
        break;
    default:
        break;
    }
}
