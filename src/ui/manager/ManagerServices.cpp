// The manager's smaller services: replay options, broadcasts to groups of windows, detached chat
// windows and the focus tests of the keyboard routing.
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "app/WebBrowser.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateParty.h"
#include "state/GameStateWindows.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/menu/UIMenuWnd.h"
#include "ui/windows/navi/UINavigationV4Wnd.h"
#include "ui/windows/party/UIMessengerGroupWnd.h"
#include "ui/windows/party/UIMiniPartyWnd.h"
#include "ui/windows/quest/UIRoulletteWnd.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Sub-codes sent as the first argument of kMsgControl.
enum { kControlMemberUpdate = 34, kControlMinimise = 179 };

} // namespace

// The header's option bytes are the recording options: the show switches s0..s8 (basic
// information, equipment, items, skills, guild, party, chatting, shortcuts, status), so the chat
// window follows s6 and the shortcut bar s7, as their hot keys do; bytes 11 to 13 are taken as the
// interface-recording options.
bool ReplayShowSwitch(int i) { return i >= 0 && i < 9 && CReplayMgr::GetInstance()->header.options[i] != 0; }
bool ReplayShowsChat() { return ReplayShowSwitch(6); }
bool ReplayShowsShortcut() { return ReplayShowSwitch(7); }
// All three bytes must be set; a single zero among them turns the recording of window events off.
bool ReplayRecordsInterface() {
    const uint8_t* o = CReplayMgr::GetInstance()->header.options;
    return o[11] && o[12] && o[13];
}

// Fills m_replayOptions, indexed by window id and then by option, in two passes: the default for
// every row first, then the exceptions over it. GetReplayOption reads the result.
void UIWindowMgr::InitReplayOptions() {
    struct OptionRow {
        std::initializer_list<int> options;
        std::initializer_list<int> ids;
    };
    // The windows whose replay options differ from the default (option 3 alone). Kept inside the
    // function: the manager is a global built before this file's own globals may be.
    static const OptionRow kOptionRows[] = {
        {{}, {90, 99, 275, 315}},
        {{7}, {16,  17,  25,  32,  35,  39,  45,  70,  73,  74,  79,  94,
               105, 107, 109, 110, 111, 119, 157, 176, 177, 179, 209, 210}},
        {{6}, {15, 27, 56, 88, 100, 113, 125}},
        {{6, 7}, {28, 203}},
        {{5}, {22}},
        {{5, 7}, {23, 24, 44, 80, 178}},
        {{5, 6, 7}, {31, 41, 174}},
        {{3, 7}, {247, 307, 321, 322}},
        {{3, 6}, {1, 4, 55, 84, 101, 116, 120, 121, 128, 130, 145, 168, 169, 181, 191}},
        {{3, 5}, {8, 36, 40, 42, 159, 160, 175}},
        {{3, 5, 7}, {33, 43, 161}},
    };
    // Ids index the table directly, so it needs a row for every id from 0 to WID_MAX.
    static_assert(std::tuple_size_v<decltype(m_replayOptions)> == WID_MAX + 1);
    for (auto& row : m_replayOptions) {
        row.fill(0);
        row[3] = 1;
    }
    for (const OptionRow& row : kOptionRows)
        for (int id : row.ids) {
            std::array<int32_t, 9>& options = m_replayOptions[static_cast<size_t>(id)];
            // The default is wiped before the listed options are set, so a row that is to keep
            // option 3 must name it. Window 28 ends with 6 and 7 only, window 1 with 3 and 6, and
            // window 90 with none.
            options.fill(0);
            for (int option : row.options)
                options[static_cast<size_t>(option)] = 1;
        }
}

// Tells whether a hot key may act for a replay. The first group is allowed regardless, the next
// ones follow a show switch of the header, and a behaviour not listed is refused.
bool UIWindowMgr::IsReplayHotKey(int behaviour) {
    bool s[9];
    for (int i = 0; i < 9; ++i)
        s[i] = ReplayShowSwitch(i);
    switch (behaviour) {
    case 103:
    case 108:
    case 113:
    case 115:
    case 120:
    case 139:
    case 140:
    case 141:
        return true;
    case 100:
        return s[0];
    case 101:
    case 122:
    case 123:
    case 124:
        return s[1];
    case 107:
    case 109:
        return s[2];
    case 102:
        return s[3];
    case 104:
    case 105:
        return s[5];
    case 118:
    case 119:
        return s[6];
    case 117:
        return s[7];
    case 147:
        return s[8];
    default:
        return false;
    }
}

// Reaches only those of the windows 60 to 66 that exist; none is made for the refresh.
void UIWindowMgr::RefreshGuildWindows() {
    for (int id = 60; id <= 66; ++id)
        if (UIWindow* w = GetWindow(id))
            w->SendMsg(nullptr, kMsgRefresh, 0, 0, 0, 0);
}

void UIWindowMgr::RefreshQuestDisplay() {
    if (UIWindow* display = GetWindow(204))
        display->Invalidate();
}

void UIWindowMgr::RefreshClanWindow() {
    if (UIWindow* w = GetWindow(237))
        w->SendMsg(nullptr, kMsgRefresh, 0, 0, 0, 0);
}

void UIWindowMgr::RefreshRoulletteWindow() {
    if (UIWindow* w = GetWindow(269))
        w->SendMsg(nullptr, kMsgRefresh, 0, 0, 0, 0);
}

// Returns the one window kept for this index, making it on first use. Position and size count only
// when it is made: an existing window is just shown again where it is.
UIWindow* UIWindowMgr::MakeChatSubWindow(int index, int x, int y, int width, int height) {
    // Only -1 in both coordinates asks for the default cascade; index 2 then gives (120, 140).
    if (x == -1 && y == -1) {
        x = index * 10 + 100;
        y = index * 20 + 100;
    }
    const int W = m_screenWidth, H = m_screenHeight;
    // A size of zero or beyond the screen falls back to 300 by 95, each side judged by itself.
    if (width == 0 || width > W)
        width = 300;
    if (height == 0 || height > H)
        height = 95;
    UIWindow* w = nullptr;
    if (auto it = m_subChatWnds.find(index); it != m_subChatWnds.end())
        w = it->second;
    if (!w) {
        WindowCreator make = FindWindowClass("UISubChatHisWnd");
        w = make ? make(index) : nullptr;
        if (!w)
            w = new UIPlaceholderFrameWnd(kNoWindowId, "UISubChatHisWnd");
        w->Create(width, height);
        // Only a corner beyond the screen is corrected. On a screen 800 wide, with width 300, x =
        // 900 becomes 500 while x = 790 is kept; y goes to 100.
        w->Move(x > W ? W - width : x, y > H ? 100 : y);
        AddWindow(w);
        // Entered in the map so that the next call finds it and PassEscapeToFocus recognises it as
        // a chat window.
        m_subChatWnds[index] = w;
    }
    w->SetShow(1);
    return w;
}

// A control is first when its parent knows no focus child before it. Null and a control without a
// parent give false, so false does not prove that another control comes before.
bool UIWindowMgr::IsFirstFocusable(UIWindow* control) {
    return control && control->m_parent && !control->m_parent->GetPrevFocusChild(control);
}

bool UIWindowMgr::IsLastFocusable(UIWindow* control) {
    return control && control->m_parent && !control->m_parent->GetNextFocusChild(control);
}

// Returns true when the key was handed to a chat window, which tells the caller it has been dealt
// with.
bool UIWindowMgr::PassEscapeToFocus() {
    UIWindow* chat = GetWindow(1);
    if (!chat || !m_focus)
        return false;
    UIWindow* p = m_focus->m_parent;
    // A focused control placed at x = -100 does not count as having the focus here.
    if (!p || m_focus->m_x == -100)
        return false;
    bool kept = false;
    // The focused control's parent must be the main chat window or one of the windows made by
    // MakeChatSubWindow.
    for (const auto& [index, w] : m_subChatWnds)
        kept = kept || w == p;
    if (p != chat && !kept)
        return false;
    p->SendMsg(m_focus, kMsgEnterOrEscape, 1, 0, 0, 0);
    return true;
}

// The focus counts only while its parent is shown. If there is no chat window, any shown parent
// qualifies.
bool UIWindowMgr::IsFocusInOtherWindow() {
    UIWindow* chat = GetWindow(1);
    return m_focus && m_focus->m_parent && m_focus->m_parent != chat && m_focus->m_parent->m_show;
}

// The codes are the Windows virtual keys Tab, Enter, Shift, Ctrl, Alt, Caps Lock and Insert, and
// F1 to F12 for 112 to 123. None of them types a character, so they can act while text is being
// entered.
bool UIWindowMgr::IsHotKeyInTextMode(unsigned virtualKey) {
    switch (virtualKey) {
    case 9:
    case 13:
    case 16:
    case 17:
    case 18:
    case 20:
    case 45:
        return true;
    default:
        return virtualKey >= 112 && virtualKey <= 123;
    }
}

// Window 128 takes the key before window 106, and either one keeps it from all the rest.
void UIWindowMgr::OnArrowLeft() {
    if (UIWindow* rename = GetWindow(128)) {
        rename->SendMsg(nullptr, kMsgArrowLeft, 0, 0, 0, 0);
        return;
    }
    if (UIWindow* book = GetWindow(106)) {
        book->SendMsg(nullptr, kMsgArrowLeft, 0, 0, 0, 0);
        return;
    }
    // The loop runs over a copy because a handler may change m_topLevel, for instance by bringing
    // a window to the front.
    const std::vector<UIWindow*> windows(m_topLevel.begin(), m_topLevel.end());
    for (UIWindow* w : windows)
        if (w->IsRaisedOnClick())
            w->SendMsg(nullptr, kMsgArrowLeft, 0, 0, 0, 0);
}

namespace {
// The result points into the party list itself, so it must not be kept past a change to that list.
const CPartyMemberInfo* FindPartyMember(int accountId) {
    for (const CPartyMemberInfo& m : g_partyState.m_partyList)
        if (m.m_accountId == accountId)
            return &m;
    return nullptr;
}
} // namespace

void UIWindowMgr::MakeMiniPartyEntry(const CPartyMemberInfo& member, int position) {
    auto* entry = new UIMiniPartyWnd();
    entry->Create(174, 52);
    // Slot and member are set before the entry joins the manager's list, where HasMiniPartyEntry
    // and UpdateMiniPartyMember find it by account id.
    entry->m_slot = position;
    entry->m_member = member;
    AddMiniPartyWindow(entry);
    // The message carries the address of the caller's record, which may be a local variable, so it
    // is good for the length of this call only.
    entry->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&member), 0, 0, 0);
}

// Replaces all entries with new ones for members who have a saved place. A member without a place
// gets no entry here, whereas MakeMiniPartyWindows gives such a member slot 0.
void UIWindowMgr::RebuildMiniParty() {
    RemoveAllMiniPartyWindows();
    // The kept places are the game state's; members who left the party lose theirs here.
    std::vector<MINI_PARTY_SLOT> kept;
    // The places of current members are gathered before ClearMiniPartySlots, which would otherwise
    // lose them. Anyone no longer in the party is not collected.
    const int n = g_partyState.GetPartyMemberCount();
    for (int i = 0; i < n; ++i) {
        CPartyMemberInfo member;
        g_partyState.GetPartyMemberAt(member, i);
        MINI_PARTY_SLOT slot;
        g_partyState.FindMiniPartySlot(slot, member.m_accountId);
        if (slot.m_bValid)
            kept.push_back(slot);
    }
    g_partyState.ClearMiniPartySlots();
    for (const MINI_PARTY_SLOT& slot : kept) {
        const CPartyMemberInfo* member = FindPartyMember(slot.m_accountId);
        if (!member)
            continue;
        MakeMiniPartyEntry(*member, slot.m_nSlot);
        // The place is put back only once its entry exists, so a skipped member leaves no slot
        // behind.
        g_partyState.AddMiniPartySlot(slot.m_accountId, slot.m_nSlot);
        // An open menu of the old entry answers the new one, and stays where the player saw it.
        auto* menu = dynamic_cast<UIMenuWnd*>(GetWindow(kWndMenu));
        if (menu && menu->m_targetId == UIMiniPartyWnd::kMenuOwnerId && menu->m_targetKey == slot.m_nSlot) {
            // The position is read first because reopening may replace the menu window. The
            // message goes to back(), so AddMiniPartyWindow has to append the new entry.
            const int x = menu->m_x, y = menu->m_y;
            m_miniPartyWnds.back()->SendMsg(nullptr, kMsgOpenMenu, 0, 0, 0, 0);
            if (UIWindow* reopened = GetWindow(kWndMenu))
                reopened->Move(x, y);
        }
    }
    // The new entries may cover what was on top. The dragged window is raised first and the menu
    // after it, so the menu ends in front.
    if (IsPopupDragging())
        BringToFront(m_dragWnd);
    if (UIWindow* menu = GetWindow(kWndMenu))
        BringToFront(menu);
}

void UIWindowMgr::MakeMiniPartyWindows() {
    const int n = g_partyState.GetPartyMemberCount();
    for (int i = 0; i < n; ++i) {
        CPartyMemberInfo member;
        g_partyState.GetPartyMemberAt(member, i);
        // A member shown already keeps its one window.
        if (HasMiniPartyEntry(member.m_accountId))
            continue;
        MINI_PARTY_SLOT slot;
        g_partyState.FindMiniPartySlot(slot, member.m_accountId);
        MakeMiniPartyEntry(member, slot.m_bValid ? slot.m_nSlot : 0);
    }
}

bool UIWindowMgr::HasMiniPartyEntry(int memberId) const {
    return std::any_of(m_miniPartyWnds.begin(), m_miniPartyWnds.end(),
                       [memberId](const UIMiniPartyWnd* e) { return e->m_member.m_accountId == memberId; });
}

// Stops at the first match, which is enough because MakeMiniPartyWindows skips members who have an
// entry. An unknown id changes nothing.
void UIWindowMgr::UpdateMiniPartyMember(int memberId, intptr_t a, intptr_t b) {
    for (UIMiniPartyWnd* e : m_miniPartyWnds)
        if (e->m_member.m_accountId == memberId) {
            e->SendMsg(nullptr, kMsgControl, kControlMemberUpdate, memberId, a, b);
            return;
        }
}

bool UIWindowMgr::IsPopupDragging() const {
    return dynamic_cast<const UIDragMiniPartyWnd*>(m_dragWnd) != nullptr;
}

// Clears the drag only if it is a mini-party window; a drag of another kind is left running.
void UIWindowMgr::CloseFinishedPopup() {
    if (IsPopupDragging())
        ClearDragWindow();
}

// On true the manager owns the browser; on false ownership stays with the caller. The count test
// must precede the insertion, since reset would destroy a browser already kept for the frame.
bool UIWindowMgr::AddWebBrowser(const plat::browser::Frame* frame, CWebBrowser* browser) {
    if (!browser || m_webBrowsers.count(frame))
        return false;
    m_webBrowsers[frame].reset(browser);
    return true;
}

void UIWindowMgr::SetRoulletteFlag() {
    if (auto* roulette = dynamic_cast<UIRoulletteWnd*>(GetWindow(269)))
        roulette->SetReady(true);
}

bool UIWindowMgr::IsFriendName(const std::string& name) const { return g_partyState.IsFriendNameExact(name); }

// Without a block manager nobody counts as ignored.
bool UIWindowMgr::IsNameInIgnoreList(const std::string& name) const {
    const CWhisperBlockMgr* blocks = CWhisperBlockMgr::GetInstance();
    return blocks && blocks->IsBlocked(name);
}

void UIWindowMgr::CollapseNavigationWindow() {
    auto* navigation = dynamic_cast<UINavigationV4Wnd*>(GetWindow(WID_NAVIGATION));
    if (navigation && !g_windowState.m_navigationBusy && navigation->IsResultPanelOpen())
        navigation->SendMsg(nullptr, kMsgControl, kControlMinimise, 0, 0, 0);
}

// Outside playback option 3 holds for every id, even one beyond the table, because that test comes
// before the range check. Other options always come from the table, and a bad index gives 0.
int UIWindowMgr::GetReplayOption(int option, int id) const {
    if (option == 3 && !g_replayPlaying)
        return 1;
    if (option < 0 || option > 8 || id < 0 || id > WID_MAX)
        return 0;
    return m_replayOptions[static_cast<size_t>(id)][static_cast<size_t>(option)];
}

void UIWindowMgr::RaiseCompanionWindow(UIWindow* window) {
    if (!window)
        return;
    // Window 12 is paired with 234 and window 82 with 250; raising any other window moves nothing
    // here.
    const int companion = window->m_id == 12 ? 234 : window->m_id == 82 ? 250 : -1;
    if (companion < 0)
        return;
    UIWindow* other = GetWindow(companion);
    auto it = std::find(m_topLevel.begin(), m_topLevel.end(), other);
    if (other && it != m_topLevel.end())
        m_topLevel.splice(m_topLevel.end(), m_topLevel, it);
}

void UIWindowMgr::BringToFront(UIWindow* window) {
    // While the world map is open only the navigation window docked to it may come up; the map
    // went on top when it was made.
    if (GetWindow(kWndVmMap) && window != GetWindow(kWndNavigationV4))
        return;
    // Character creation and the second-password keypads stay on top.
    for (int id : {278, 4, 199, 200})
        if (auto it = m_idMap.find(id); it != m_idMap.end() && it->second)
            return;
    // The end of m_topLevel is the front. The companion goes there first, so the window itself
    // lands above it: raising 12 in the order 12, 5, 234 gives 5, 234, 12.
    RaiseCompanionWindow(window);
    auto it = std::find(m_topLevel.begin(), m_topLevel.end(), window);
    // splice relinks the node inside the list, so no window is copied and iterators stay valid.
    if (it != m_topLevel.end())
        m_topLevel.splice(m_topLevel.end(), m_topLevel, it);
}
