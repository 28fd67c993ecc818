/*
 * Lets the player search other parties' advertisements and lists the results five rows at a time.
 * OnChoice records the combo selections as indices, and Search turns them and the typed level into
 * codes, sends the request and remembers the filter. Results live in the shared store of the party
 * state, not in the window, and drawing, hit testing and scrolling all read them from there. A
 * marker entry stands for further results: acting on it runs a continued search from the last
 * listed id. The chat button and a double click share one path through SendMsg.
 */
#include "ui/windows/partybooking/UISeekPartyListWnd.h"

#include "data/tables/MsgString.h"
#include "data/tables/PartyBookingData.h"
#include "data/tables/TableHooks.h"
#include "res/BitmapRes.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateData.h"
#include "state/GameStateParty.h"
#include "ui/NumberFormat.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"
#include "ui/windows/partybooking/PartyBookingShared.h"

#include <algorithm>

using namespace party_booking_wnd;

namespace {
constexpr int kRowsDrawn = 5;
constexpr uint32_t kOpaque = 0xFF000000u;

CPartyBookingData& Store() { return g_partyState.m_partyBookingData; }

// The paths are built on the first call and kept, which is why returning raw pointers into them is
// valid.
const char* Checkbox(bool checked) {
    static const std::string on = UiFolderPrefix() + "checkbox_1.bmp",
                             off = UiFolderPrefix() + "checkbox_0.bmp";
    return checked ? on.c_str() : off.c_str();
}

struct HeaderCell {
    int x, y, msg;
};
constexpr HeaderCell kHeaders[4] = {{33, 104, 1697}, {106, 104, 407}, {220, 104, 408}, {365, 104, 1698}};
} // namespace

void UISeekPartyListWnd::OnCreate(int, int) {
    const int w = m_w, h = m_h;
    m_title = AddLabel(this, w - 32, 15, 16, 2, GetMsgString(1689), 0, 1);
    AddCloseButton("", 0);
    AddMiniButton("", 0);
    AddLabel(this, w - 10, 30, 10, 23, "LEVEL", 1, 1);
    m_levelEdit = AddLevelEdit(this);
    AddLabel(this, w - 10, 30, 10, 45, "MAP", 1, 1);
    AddLabel(this, w - 10, 30, 10, 70, "JOB", 1, 1);
    AddLabel(this, w - 10, 30, 100, h - 20, GetMsgString(1834), 0, 0);
    for (int i = 0; i < 4; ++i)
        AddLabel(this, 50, 20, kHeaders[i].x, kHeaders[i].y, GetMsgString(kHeaders[i].msg), 0, 0);
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Create(515, 120, 1, 200);
    AddChild(m_scrollBar);
    m_jobGroupCombo = AddCombo(this, 150, 50, 68);
    m_jobCombo = AddCombo(this, 200, 220, 68);
    m_regionCombo = AddCombo(this, 150, 50, 43);
    m_mapCombo = AddCombo(this, 200, 220, 43);

    m_alarmCheckBox = new UICheckBox();
    m_alarmCheckBox->Create(110, 12);
    m_alarmCheckBox->Move(430, 43);
    // Restores the setting that the close button saved in the store, so the choice carries over to
    // the next time the window is opened.
    m_alarmCheckBox->SetCheckSilent(Store().m_alarmEnabled ? 1 : 0);
    m_alarmCheckBox->SetBitmapsAndText(Checkbox(true), Checkbox(false), GetMsgString(1694));
    AddChild(m_alarmCheckBox);

    m_closeButton = AddButton(this, "btn_ok", kClose, w - 45, h - 24);
    m_findButton = AddButton(this, "btn_find", kFind, 480, 37);
    // One picture serves every state of the chat button.
    login_wnd::AddButton(this, "basic_interface\\direct_chat", "", "", kChat, 70, h - 24);
    m_recruitButton = new UITextButton();
    m_recruitButton->SetText(GetMsgString(1763), 0, 0, 12, 0, 0);
    m_recruitButton->m_hoverColor = 0xEFB700;
    m_recruitButton->SetToolTip(GetMsgString(1764));
    m_recruitButton->m_id = kRecruit;
    m_recruitButton->Move(10, h - 22);
    AddChild(m_recruitButton);
    m_helpButton = AddButton(this, "battle_field\\btn_help", kHelp, w - 110, h - 24);

    m_firstRow = 0;
    m_selection = -1;
    // One entry per row, five rows visible: these values must be in place before UpdateScrollBar
    // runs at the end, which divides by the first.
    m_entriesPerRow = 1;
    m_visibleRows = 5;
    m_scrolling = 0;

    m_regionTable = LoadPartyBookingRegions(g_dataState.m_luaScript.get(), 1);
    for (const std::string& name : m_regionTable.names)
        m_regionCombo->AddItem(name.c_str(), 0);
    m_regionCombo->Select(0);
    // Regions are keyed from 1 while combo items count from 0, so item 0 goes with key 1.
    FillMapCombo(m_mapCombo, m_regionTable, 1);
    m_mapChoice = 0;

    // The job names of every group are read once here; a later change of group only refills the
    // job combo from these lists.
    for (int g = 0; g < kPartyBookingGroupCount; ++g) {
        m_jobGroupCombo->AddItem(GetMsgString(kPartyBookingJobGroups[g].nameMsg), 0);
        m_jobLists[g] = PartyBookingGroupJobNames(g);
    }
    m_jobGroupCombo->Select(0);
    for (const std::string& name : m_jobLists[0])
        m_jobCombo->AddItem(name.c_str(), 0);
    m_jobCombo->Select(0);
    UpdateScrollBar();
}

void UISeekPartyListWnd::StoreInfo() { WriteLayout(m_layout, *this); }

void UISeekPartyListWnd::OnDraw() {
    DrawTitleBar(0, nullptr, 0);
    // Folded, the window is just its title bar, so nothing below it is drawn.
    if (m_minimised)
        return;
    FillBody(this);
    const auto& results = Store().m_list;
    if (!results.empty()) {
        const int skip = m_firstRow * m_entriesPerRow;
        int index = 0, drawn = 0;
        // `index` counts every result, including those scrolled past, and is what m_selection is
        // compared with; `drawn` counts only painted rows and gives their position.
        for (auto it = results.begin(); it != results.end() && drawn < kRowsDrawn; ++it, ++index) {
            if (index < skip)
                continue;
            const SPartyBookingInfo& row = it->second;
            const int y = kFirstRowTop + kRowStep * drawn++;
            const bool last = std::next(it) == results.end();
            // Stepping two ahead is allowed only because the last entry has been ruled out first.
            const bool secondLast = !last && std::next(it, 2) == results.end();
            // The last line's box is a pixel shorter, so the frame closes at the list's foot.
            const int height = (!row.marker && last) || (row.marker && secondLast) ? 38 : 39;
            FillBox(20, y - 1, 510, 40, kOpaque | 0xCECECE);
            FillBox(21, y, 508, height, kOpaque | 0xFFFFFF);
            // A marker row shows a picture only: it skips the texts and also the selection colour.
            if (row.marker) {
                const std::string more = UiFolderPrefix() + "basic_interface\\more_info.bmp";
                DrawBitmap(22, y + 1, GetBitmapRes(ResolveUiPath(more.c_str()).c_str()), false);
                continue;
            }
            if (index == m_selection)
                FillBox(20, y - 1, 510, 40, kOpaque | 0xEF9C73);
            TextOut(22, y + 2, row.time.c_str(), 0, 0, 12, 0, 0);
            TextOut(76, y + 2, CutTextToWidth(row.name.c_str(), 130).c_str(), 0, 0, 12, 0, 0);
            TextOut(215, y + 2, row.level.c_str(), 0, 0, 12, 0, 0);
            TextOut(280, y + 2, row.place.c_str(), 0, 0, 12, 0, 0);
            TextOut(22, y + 22, row.jobs.c_str(), 0, 0, 12, 0, 0);
        }
        // The store's count may differ from that of the last update, so the range and first row
        // are brought into line here.
        UpdateScrollBar();
    }
    DrawButtonBar(2, 0, 1);
}

// Recomputes the range from the store's size and forces m_firstRow into it. Seven results with
// five visible rows give an excess of 2, so the first row may be 0 to 2. If everything fits, the
// list returns to the top and m_scrolling turns the wheel off.
void UISeekPartyListWnd::UpdateScrollBar() {
    const int count = static_cast<int>(Store().m_list.size());
    // Rounds up, so a partly filled last row still counts.
    const int rows = (count + m_entriesPerRow - 1) / m_entriesPerRow;
    const int excess = rows - m_visibleRows;
    if (!m_scrollBar)
        return;
    if (excess > 0) {
        m_scrolling = 1;
        m_scrollBar->SetRange(excess, m_visibleRows, rows);
        m_firstRow = std::clamp(m_firstRow, 0, excess);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        m_scrolling = 0;
        m_firstRow = 0;
        m_scrollBar->SetRange(0, m_visibleRows, rows);
    }
    m_scrollBar->Invalidate();
}

// Gives an index into the whole result list, or -1 outside the list area or below the last result.
// With the first row at 2, a click on the second visible row gives 3.
int UISeekPartyListWnd::ResultAt(int x, int y) const {
    if (x < 20 || x > m_w - 20 || y < kListTop || y > m_h - 30)
        return -1;
    const int row = (y - kListTop) / kRowStep;
    const int index = m_firstRow * m_entriesPerRow + row * m_entriesPerRow;
    return index < static_cast<int>(Store().m_list.size()) ? index : -1;
}

// A miss clears the selection, since ResultAt then gives -1. A redraw is requested only when the
// selection really changes.
void UISeekPartyListWnd::SelectAt(int x, int y) {
    const int hit = ResultAt(x, y);
    if (hit != m_selection) {
        m_selection = hit;
        Invalidate();
    }
}

// Clicks above the list belong to the frame's own handling and leave the selection alone.
void UISeekPartyListWnd::OnLBtnDown(int x, int y) {
    if (y < kListTop) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    SelectAt(x, y);
}

void UISeekPartyListWnd::OnLBtnDblClk(int x, int y) {
    if (y < kListTop)
        return;
    // Selecting first makes the chat command act on the row under the pointer. On an empty spot
    // the selection becomes -1 and OnChat does nothing.
    SelectAt(x, y);
    SendMsg(this, kMsgControl, kChat, 0, 0, 0);
}

void UISeekPartyListWnd::OnWheel(int delta) {
    if (!m_scrolling)
        return;
    // At most three rows a notch, and always fewer than are visible, so some rows stay in view. A
    // negative delta moves down the list.
    const int step = std::min(m_visibleRows - 1, 3);
    SendMsg(this, kMsgScroll, delta < 0 ? step : -step, 0, 0, 0);
}

// Returns the distance really moved, which clamping may shorten: from row 1 with a limit of 2, a
// request for 3 returns 1.
int UISeekPartyListWnd::ScrollBy(int delta) {
    const int before = m_firstRow;
    m_firstRow += delta;
    UpdateScrollBar();
    if (m_firstRow != before)
        Invalidate();
    return m_firstRow - before;
}

// Tests an entry against the filter of the last search sent, not against what the controls show
// now. A criterion of zero or less accepts everything. Level 50 accepts 50 to 65, and a job
// matches if it is in any of the six slots.
bool UISeekPartyListWnd::MatchesFilter(const PartyBookingEntry& e) const {
    if (m_searchedLevel > 0 && (e.level < m_searchedLevel || e.level > m_searchedLevel + 15))
        return false;
    if (m_searchedMap > 0 && e.mapCode != m_searchedMap)
        return false;
    if (m_searchedJob > 0 && std::find(e.jobs, e.jobs + 6, m_searchedJob) == e.jobs + 6)
        return false;
    return true;
}

// Does nothing unless the check box is ticked at this moment. The chat line appears even when no
// sound hook is set.
void UISeekPartyListWnd::PlayAlarm() {
    if (!m_alarmCheckBox || m_alarmCheckBox->m_state != 1)
        return;
    if (const auto& play = GetTableHooks().playWave)
        play("party_alarm.wav");
    g_windowMgr.SendMsg(kMsgManagerChatLine, reinterpret_cast<intptr_t>(GetMsgString(1753)), 0xFFFF00, 14, 0);
}

// A new search drops the listed results and starts from id 0; a continued one keeps them and asks
// for what follows the last id. An invalid level ends either kind before anything is sent or
// cleared.
void UISeekPartyListWnd::Search(bool continued) {
    int level = 0;
    if (!ReadLevel(m_levelEdit, &level))
        return;
    if (level < 0 || level > MaxBaseLevel()) {
        ShowLevelRangeNotice();
        return;
    }
    // The region goes above the low byte and the zero-based map index into it: region 2 with map 3
    // gives 515. Region 0 means any map.
    const int mapCode = m_regionChoice == 0 ? 0 : m_regionChoice * 256 + m_mapChoice;
    // m_jobChoice counts from 1, hence the -1: choice 1 gives the group's first code and choice 3
    // the code two above it. Group 0 means any job.
    const int jobCode =
        m_jobGroupChoice == 0 ? -1 : kPartyBookingJobGroups[m_jobGroupChoice].firstCode - 1 + m_jobChoice;
    CPartyBookingData& store = Store();
    int32_t lastId = 0;
    if (!continued) {
        // Repeating the last search unchanged sends nothing and leaves the present list in place.
        if (level == m_searchedLevel && mapCode == m_searchedMap && jobCode == m_searchedJob)
            return;
        store.ClearLists();
    } else {
        // The server said it has nothing more: what arrived meanwhile is shown instead.
        if (!store.m_more) {
            store.MovePending();
            Invalidate();
            return;
        }
        lastId = store.m_lastId;
    }
    SendPacket(SearchPacket(level, mapCode, jobCode, lastId));
    // Recorded only once the request has gone out. The next new search and MatchesFilter both
    // compare with these values.
    m_searchedLevel = static_cast<int16_t>(level);
    m_searchedMap = static_cast<int16_t>(mapCode);
    m_searchedJob = static_cast<int16_t>(jobCode);

    // The title names just the criteria that were set, so an unrestricted search shows the bare
    // message text.
    std::string title = GetMsgString(1765);
    if (level > 0)
        title += " Level: " + FormatNumber(level, 0);
    if (m_regionChoice != 0)
        title += " Map: " + m_regionCombo->GetText() + " " + m_mapCombo->GetText();
    if (m_jobGroupChoice != 0)
        title += " Job: " + m_jobCombo->GetText();
    if (m_title)
        m_title->SetTextFit(title.c_str());
    // The store gets the same filter in its full-width form.
    store.SetFilter(level, mapCode, jobCode);
    Invalidate();
}

void UISeekPartyListWnd::OnChoice(UIWindow* combo, int index) {
    if (combo == m_regionCombo) {
        // The combo index is zero-based and the region keys start at 1. FillMapCombo selects the
        // first map, so the map choice is reset to match.
        FillMapCombo(m_mapCombo, m_regionTable, index + 1);
        m_mapChoice = 0;
        m_regionChoice = index;
        Invalidate();
    } else if (combo == m_mapCombo) {
        m_mapChoice = index;
    } else if (combo == m_jobGroupCombo) {
        // Choosing the current group again keeps the chosen job, except for group 0, which is
        // always refilled. The range check guards the array access into m_jobLists below.
        if ((index == m_jobGroupChoice && index != 0) || index < 0 || index >= kPartyBookingGroupCount)
            return;
        if (m_jobCombo->m_list)
            m_jobCombo->m_list->ClearItems();
        for (const std::string& name : m_jobLists[index])
            m_jobCombo->AddItem(name.c_str(), 0);
        m_jobCombo->Select(0);
        m_jobGroupChoice = index;
        // One-based, so this is the item just selected at index 0.
        m_jobChoice = 1;
        InvalidateAll();
    } else if (combo == m_jobCombo) {
        m_jobChoice = index + 1;
    }
}

// Acts on the selected row: a marker loads more results, an ordinary entry opens a whisper to its
// player. The index is checked against the store again because the list may have shrunk since the
// row was selected.
void UISeekPartyListWnd::OnChat() {
    if (m_selection < 0)
        return;
    CPartyBookingData& store = Store();
    if (m_selection >= static_cast<int>(store.m_list.size()))
        return;
    auto it = std::next(store.m_list.begin(), m_selection);
    if (it->second.marker) {
        // The key is copied before the search, which can change the list and leave the iterator
        // invalid. The marker is then removed by key.
        const int32_t key = it->first;
        SendMsg(this, kMsgControl, kContinue, 0, 0, 0);
        store.RemoveListed(key);
        Invalidate();
        return;
    }
    const std::string name = it->second.name2;
    // The player's own advertisement opens no whisper. The local copy of the name keeps the
    // pointer valid for the call.
    if (name != g_characterState.GetCharName())
        g_windowMgr.SendMsg(kMsgManagerWhisper, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
}

intptr_t UISeekPartyListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    switch (msg) {
    case kMsgControl:
        switch (a) {
        case kClose:
            // Saved before the window goes, for OnCreate to read back; the check box cannot be
            // reached after the next call.
            Store().m_alarmEnabled = m_alarmCheckBox && m_alarmCheckBox->m_state == 1 ? 1 : 0;
            g_windowMgr.DeleteWindow(kWndSeekPartyList);
            return 0;
        case kMinimise:
            // Folds to 17 pixels, the height of the title bar, which is all that OnDraw paints in
            // that state.
            FoldTo(this, &m_savedHeight, &m_minimised, 17);
            return 0;
        case kHelp:
            g_windowMgr.MakeWindow(kWndPartyBookingHelp);
            return 0;
        case kFind:
            Search(false);
            return 0;
        // Reached from OnChat when the selected row is a marker.
        case kContinue:
            Search(true);
            return 0;
        case kChat:
            OnChat();
            return 0;
        default:
            return 0;
        }
    case kMsgScroll:
        return ScrollBy(static_cast<int>(a));
    case kMsgPageUp:
        // A page is one row less than the visible count, so moving four of five rows keeps one row
        // in view for orientation.
        return ScrollBy(-(m_visibleRows - 1));
    case kMsgPageDown:
        return ScrollBy(m_visibleRows - 1);
    case kMsgLayout:
        m_layout = TakeLayout(this, a, UIRectInfo::BOOKINGLIST);
        return 0;
    case kMsgChoice:
        OnChoice(sender, static_cast<int>(a));
        return 0;
    case kMsgTextButton:
        if (a == kRecruit) {
            // Works as a toggle: if there was no such window to delete, one is made.
            if (!g_windowMgr.DeleteWindow(kWndSeekPartyMB))
                g_windowMgr.MakeWindow(kWndSeekPartyMB);
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
