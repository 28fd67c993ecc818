// The manager's small services: shown-state windows, the once-per-frame data refresh, the chat
// window's start place, compact party entries, browsers registered from outside, and the
// roulette, friend and navigation questions.
#include "ManagerFixture.h"
#include "PlaceWindow.h"

#include "app/WebBrowser.h"
#include "navi/NavigationMgr.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateParty.h"
#include "state/GameStateWindows.h"
#include "ui/windows/menu/UIMenuWnd.h"
#include "ui/windows/navi/UINavigationV4Wnd.h"
#include "ui/windows/party/UIMessengerGroupWnd.h"
#include "ui/windows/party/UIMiniPartyWnd.h"
#include "ui/windows/quest/UIRoulletteWnd.h"

#include <cstring>
#include <map>
#include <memory>

namespace {

using Services = ManagerTest;

/// Puts a window under an id without the factory.
template <class T> T* Place(int id, T* w) {
    // The pointer goes back with its own type, so a test can read the members of a local subclass.
    PlaceWindowUnderId(id, w);
    return w;
}

} // namespace

// The answer does not say whether a window is visible: the mini map answers true with nothing
// made, while the item drop count is made and shown and still answers false. In a replay the
// window's own option decides: the chat needs option 6 and the shortcut bar 7, and the refused
// rows set the other one to show that it does not help.
TEST_F(Services, ShowWindowByItsTable) {
    struct Case {
        const char* what;
        int id;
        bool show, playback;
        bool result;
        // Ids must be listed in ascending order, as the scan below collects them from 0 to WID_MAX
        // and the vectors are compared element by element.
        std::vector<int> madeShown; // windows that exist afterwards, with m_show 1
        std::vector<int> madeHidden;
        int replayOption = -1; // the one recording option set for a replay
    } cases[] = {
        {"chat hidden: made, then hidden", 1, false, false, true, {}, {1}},
        {"chat shown", 1, true, false, true, {1}, {}},
        {"chat in a replay without its option", 1, true, true, false, {}, {}, 7},
        {"chat in a replay that shows chatting (s6)", 1, true, true, true, {1}, {}, 6},
        {"item drop count: made, answers false", 15, true, false, false, {15}, {}},
        {"shortcut bar and its quick slots", 36, true, false, true, {36, 159}, {}},
        {"shortcut bar in a replay without its option", 36, true, true, false, {}, {}, 6},
        {"shortcut bar in a replay that shows shortcuts (s7)", 36, true, true, true, {36, 159}, {}, 7},
        {"skill description not made to be hidden", 46, false, false, true, {}, {}},
        {"skill description", 46, true, false, true, {46}, {}},
        {"mini map is never made", 273, true, false, true, {}, {}},
        {"tooltip not made to be hidden", 276, false, false, true, {}, {}},
        {"another id", 99, true, false, false, {}, {}},
    };
    ScriptWindows(); // 159's size comes from the script
    for (const Case& c : cases) {
        g_windowMgr = UIWindowMgr();
        m_spy.Install();
        g_replayPlaying = c.playback ? 1 : 0;
        // Bound by reference so that it keeps the array type; a plain auto would become a pointer
        // and sizeof would then clear only a pointer's worth of it.
        auto& options = CReplayMgr::GetInstance()->header.options;
        std::memset(options, 0, sizeof options);
        if (c.replayOption >= 0)
            options[c.replayOption] = 1;
        EXPECT_EQ(g_windowMgr.ShowWindow(c.id, c.show), c.result) << c.what;
        // Reset before the checks, so the global does not stay set for what follows.
        g_replayPlaying = 0;
        std::vector<int> shown, hidden;
        for (int id = 0; id <= WID_MAX; ++id)
            if (UIWindow* w = g_windowMgr.GetWindow(id))
                (w->m_show ? shown : hidden).push_back(id);
        EXPECT_EQ(shown, c.madeShown) << c.what;
        EXPECT_EQ(hidden, c.madeHidden) << c.what;
        if (c.show && !shown.empty()) {
            // The highest id is expected on top: for the shortcut bar that is 159, its quick
            // slots, and not 36.
            EXPECT_EQ(g_windowMgr.m_topLevel.back(), g_windowMgr.GetWindow(shown.back()))
                << c.what << ": raised";
        }
    }
    std::memset(CReplayMgr::GetInstance()->header.options, 0,
                sizeof CReplayMgr::GetInstance()->header.options);
    // The shown values are kept for the next map.
    g_windowMgr.ShowWindow(1, false);
    g_windowMgr.ShowWindow(36, true);
    g_windowMgr.ShowWindow(276, true);
    EXPECT_EQ(g_windowMgr.m_settings.chatWndShow, 0);
    EXPECT_EQ(g_windowMgr.m_rects[UIRectInfo::SHORTCUT].extra[UIRectInfo::SINGLE_SHOW], 1);
    EXPECT_EQ(g_windowMgr.m_tooltipOpen, 1);
    // The item drop count window gets SetShow only when its state changes.
    struct Counting : SpyWindow {
        // Counts the call and passes it on to the base, since m_show has to change for the next
        // comparison of states to mean anything.
        void SetShow(int flag) override {
            ++calls;
            UIWindow::SetShow(flag);
        }
        int calls = 0;
    };
    auto* drop = Place(15, new Counting);
    g_windowMgr.ShowWindow(15, true);
    g_windowMgr.ShowWindow(15, false);
    // The window starts shown, so asking to show it calls nothing and the one call comes from
    // hiding it.
    EXPECT_EQ(drop->calls, 1);
}

// Opening the id a second time returns the window that exists and sends the placement message
// again, so the window must cope with being told more than once.
TEST_F(Services, TheChatWindowIsToldToPlaceItselfOncePerCall) {
    SpyWindow* chat = Open(1);
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(chat->m_layoutMsgs.size(), 1u);
    EXPECT_EQ(chat->m_layoutMsgs[0].msg, 34);
    EXPECT_EQ(chat->m_layoutMsgs[0].a, 0) << "a null record";
    EXPECT_EQ(Open(1), chat);
    EXPECT_EQ(chat->m_layoutMsgs.size(), 2u);
}

// The first call refreshes and the second is swallowed until DrawBackground marks a new frame, so
// many data changes in one frame cost a single refresh. Only windows whose WantsDataRefresh
// answers true take part.
TEST_F(Services, DataWindowsRefreshOncePerFrame) {
    struct DataWindow : UIWindow {
        bool WantsDataRefresh() override { return true; }
        void OnRefresh() override { ++refreshes; }
        int refreshes = 0;
    };
    auto* data = new DataWindow;
    auto* plain = new SpyWindow;
    g_windowMgr.AddWindow(data);
    g_windowMgr.AddWindow(plain);
    g_windowMgr.InvalidateDataWindows();
    g_windowMgr.InvalidateDataWindows();
    EXPECT_EQ(data->refreshes, 1);
    g_windowMgr.DrawBackground();
    g_windowMgr.InvalidateDataWindows();
    EXPECT_EQ(data->refreshes, 2);
}

// A change of screen size discards the kept chat position: x goes to 0 and y to the screen height
// less the chat height. That is 600 - 98 = 502 at first and 768 - 150 = 618 once the height is
// 150, so the height must be set before the size.
TEST_F(Services, TheChatWindowStartsInTheLowerLeftCorner) {
    g_windowMgr.m_settings.chatWndX = 300;
    g_windowMgr.SetScreenSize(800, 600);
    EXPECT_EQ(g_windowMgr.m_settings.chatWndX, 0);
    EXPECT_EQ(g_windowMgr.m_settings.chatWndY, 600 - 98);
    g_windowMgr.m_settings.chatWndHeight = 150;
    g_windowMgr.SetScreenSize(1024, 768);
    EXPECT_EQ(g_windowMgr.m_settings.chatWndY, 618);
}

// Entries are made in party order, with the place looked up by account: 12 has a kept place 3 and
// 11 has none. A repeated call skips members who already have an entry, so it can be made at any
// time without duplicates.
TEST_F(Services, CompactPartyEntriesAtTheirPlaces) {
    g_partyState.m_partyList.clear();
    g_partyState.ClearMiniPartySlots();
    for (int aid : {11, 12}) {
        CPartyMemberInfo m;
        m.m_accountId = aid;
        g_partyState.m_partyList.push_back(m);
    }
    g_partyState.AddMiniPartySlot(12, 3);
    g_windowMgr.MakeMiniPartyWindows();
    // Every member gets an entry; one without a kept place stands at 0 until the party's rebuild.
    std::vector<std::pair<int, int>> made;
    for (UIMiniPartyWnd* e : g_windowMgr.m_miniPartyWnds)
        made.emplace_back(e->m_member.m_accountId, e->m_slot);
    EXPECT_EQ(made, (std::vector<std::pair<int, int>>{{11, 0}, {12, 3}}));
    EXPECT_TRUE(g_windowMgr.HasMiniPartyEntry(12));
    EXPECT_FALSE(g_windowMgr.HasMiniPartyEntry(13));
    g_windowMgr.MakeMiniPartyWindows();
    EXPECT_EQ(g_windowMgr.m_miniPartyWnds.size(), 2u) << "a member shown already keeps its one entry";
    g_partyState.m_partyList.clear();
    g_partyState.ClearMiniPartySlots();

    EXPECT_FALSE(g_windowMgr.IsPopupDragging());
    auto* popup = new UIDragMiniPartyWnd(CPartyMemberInfo());
    g_windowMgr.SetDragWindow(popup);
    EXPECT_TRUE(g_windowMgr.IsPopupDragging());
    // Both the dragging answer and m_dragWnd are cleared by this call, so the popup pointer is not
    // used after it.
    g_windowMgr.CloseFinishedPopup();
    EXPECT_FALSE(g_windowMgr.IsPopupDragging()) << "closing";
    EXPECT_EQ(g_windowMgr.m_dragWnd, nullptr);
}

// Rebuilding differs from MakeMiniPartyWindows in two ways: present entries are thrown away, and a
// member without a kept place gets none instead of standing at 0. That is why 11 is missing from
// the result although still in the party. Kept places of accounts outside the party are dropped
// too.
TEST_F(Services, RebuildingTheCompactPartyTakesThePlacesTheGameStateKeeps) {
    g_partyState.m_partyList.clear();
    g_partyState.ClearMiniPartySlots();
    for (int aid : {11, 12, 13}) {
        CPartyMemberInfo m;
        m.m_bValid = 1;
        m.m_accountId = aid;
        m.m_strName = "Member" + std::to_string(aid);
        g_partyState.m_partyList.push_back(m);
    }
    // 13 was moved to place 1 and 99 has left the party; the old entry of 11 goes.
    g_partyState.AddMiniPartySlot(99, 5);
    g_partyState.AddMiniPartySlot(12, 3);
    g_partyState.AddMiniPartySlot(13, 1);
    auto* old = new UIMiniPartyWnd;
    old->Create(174, 52);
    old->m_slot = 0;
    old->m_member.m_accountId = 11;
    g_windowMgr.AddMiniPartyWindow(old);
    auto* popup = new UIDragMiniPartyWnd(CPartyMemberInfo());
    // Set before the rebuild, because the new entries are added to the same stack and would
    // otherwise cover a popup that is being dragged.
    g_windowMgr.SetDragWindow(popup);

    g_windowMgr.RebuildMiniParty();
    EXPECT_TRUE(Posted(old));
    std::vector<std::pair<int, int>> made;
    for (UIMiniPartyWnd* e : g_windowMgr.m_miniPartyWnds)
        made.emplace_back(e->m_member.m_accountId, e->m_slot);
    EXPECT_EQ(made, (std::vector<std::pair<int, int>>{{12, 3}, {13, 1}})) << "party order, kept places";
    std::vector<std::pair<int, int>> kept;
    for (const MINI_PARTY_SLOT& slot : g_partyState.m_miniPartyList)
        kept.emplace_back(slot.m_accountId, slot.m_nSlot);
    EXPECT_EQ(kept, (std::vector<std::pair<int, int>>{{12, 3}, {13, 1}})) << "99 lost its place";
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), popup) << "a dragged popup stays on top";

    // A menu opened on 13's entry answers the new entry and stays where it was.
    m_spy.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        // A real menu is needed here, since the test reads its target fields; other ids get null
        // from this factory.
        return id == kWndMenu ? std::make_unique<UIMenuWnd>() : nullptr;
    };
    g_windowMgr.FindMiniPartyWindowByMember(13)->SendMsg(nullptr, kMsgOpenMenu, 0, 0, 0, 0);
    auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(kWndMenu));
    ASSERT_NE(menu, nullptr);
    // A position of the test's own choosing, so finding it again after the rebuild means it was
    // carried over.
    menu->Move(400, 300);
    g_windowMgr.RebuildMiniParty();
    // Looked up again because the rebuild may have replaced the window; the earlier pointer must
    // not be relied on.
    menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(kWndMenu));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_targetId, UIMiniPartyWnd::kMenuOwnerId);
    EXPECT_EQ(menu->m_targetKey, 1);
    EXPECT_EQ(std::make_pair(menu->m_x, menu->m_y), std::make_pair(400, 300));
    UIMiniPartyWnd* entry = g_windowMgr.FindMiniPartyWindowByMember(13);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->m_entry, nullptr);
    EXPECT_FALSE(entry->m_entry->m_menuEntries.empty()) << "the new entry knows the menu's lines";
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), menu) << "the menu above the dragged popup";
    // The order from the top is menu, popup, then the entries, so a rebuild has to raise the popup
    // first and the menu after it.
    EXPECT_EQ(*std::prev(g_windowMgr.m_topLevel.end(), 2), popup);
    g_partyState.m_partyList.clear();
    g_partyState.ClearMiniPartySlots();
}

// The table gives the switch that lets a behaviour through. Both markers are negative so that they
// can't be mistaken for a switch index from 0 to 8. The -1 in the last pair is a behaviour number,
// not kAlways.
TEST_F(Services, ReplayHotKeysFollowTheReplaysShowSwitches) {
    constexpr int kAlways = -1, kNever = -2;
    const struct {
        int behaviour, showSwitch;
    } cases[] = {
        {103, kAlways}, {108, kAlways}, {113, kAlways}, {115, kAlways}, {120, kAlways}, {139, kAlways},
        {140, kAlways}, {141, kAlways}, {100, 0},       {101, 1},       {122, 1},       {123, 1},
        {124, 1},       {107, 2},       {109, 2},       {102, 3},       {104, 5},       {105, 5},
        {118, 6},       {119, 6},       {117, 7},       {147, 8},       {106, kNever},  {110, kNever},
        {142, kNever},  {148, kNever},  {0, kNever},    {-1, kNever},
    };
    auto& options = CReplayMgr::GetInstance()->header.options;
    for (const auto& c : cases)
        for (int on = -1; on < 9; ++on) {
            std::memset(options, 0, sizeof options);
            if (on >= 0)
                options[on] = 1;
            // For behaviour 107 with switch 2 this is true only when on is 2, while 103 is wanted
            // in all ten rounds and 106 in none.
            const bool want = c.showSwitch == kAlways || (c.showSwitch >= 0 && c.showSwitch == on);
            EXPECT_EQ(g_windowMgr.IsReplayHotKey(c.behaviour), want) << c.behaviour << " with switch " << on;
        }
    // The replay manager is shared, so the last switch is not left on for other tests.
    std::memset(options, 0, sizeof options);
}

// The size is settled before the place. In the last case 1025 x 769 is one over the screen both
// ways and falls back to 300 x 95, and x 2000 is then held at 1024 - 300 = 724. y is treated
// differently: 900 becomes 100 rather than the lowest place that fits.
TEST_F(Services, DetachedChatWindowsTakeTheirPlaceAndSizeWithinTheScreen) {
    const struct {
        int index, x, y, w, h;
        int wantX, wantY, wantW, wantH;
    } cases[] = {
        {2, -1, -1, 0, 0, 120, 140, 300, 95},
        {3, 50, 60, 400, 200, 50, 60, 400, 200},
        {4, 2000, 900, 1025, 769, 1024 - 300, 100, 300, 95},
    };
    for (const auto& c : cases) {
        UIWindow* w = g_windowMgr.MakeChatSubWindow(c.index, c.x, c.y, c.w, c.h);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(c.wantX, c.wantY)) << c.index;
        EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(c.wantW, c.wantH)) << c.index;
        EXPECT_EQ(w->m_show, 1);
    }
    // One window per index: a hidden one is shown again where it was.
    UIWindow* first = g_windowMgr.MakeChatSubWindow(2, -1, -1, 0, 0);
    first->SetShow(0);
    // The place and size passed here are ignored because index 2 has its window already; the check
    // below still finds x 120 and width 300.
    EXPECT_EQ(g_windowMgr.MakeChatSubWindow(2, 10, 10, 500, 300), first);
    EXPECT_EQ(first->m_show, 1);
    EXPECT_EQ(std::make_pair(first->m_x, first->m_w), std::make_pair(120, 300));
}

// The message goes to the window that holds the focus, not to the focused control, which is named
// as the sender. It goes out only when that window is the chat or stands in m_subChatWnds, the
// control is not pushed out to the left, and a chat window exists.
TEST_F(Services, EscapeReachesTheFocusOnlyInTheChatOrADetachedChat) {
    auto* other = new SpyWindow;
    g_windowMgr.AddWindow(other);
    auto* detached = new SpyWindow;
    g_windowMgr.AddWindow(detached);
    g_windowMgr.m_subChatWnds[3] = detached;
    auto* inOther = new UIWindow;
    other->AddChild(inOther);
    auto* inDetached = new UIWindow;
    detached->AddChild(inDetached);
    // This same focus is accepted further down, so the refusal here is due to the absent chat
    // window alone.
    g_windowMgr.m_focus = inDetached;
    EXPECT_FALSE(g_windowMgr.PassEscapeToFocus()) << "no chat window";
    SpyWindow* chat = Open(1);
    ASSERT_NE(chat, nullptr);
    auto* inChat = new UIWindow;
    chat->AddChild(inChat);
    const struct {
        UIWindow* focus;
        int x;
        SpyWindow* told;
    } cases[] = {
        {inChat, 0, chat},       {inDetached, 5, detached}, {inOther, 0, nullptr},
        {inChat, -100, nullptr}, {nullptr, 0, nullptr},
    };
    for (const auto& c : cases) {
        // Cleared for each case, because exactly one message is expected from the one call.
        chat->m_msgs.clear();
        detached->m_msgs.clear();
        other->m_msgs.clear();
        g_windowMgr.m_focus = c.focus;
        // The last row has no focus at all, so there is nothing to place.
        if (c.focus)
            c.focus->m_x = c.x;
        EXPECT_EQ(g_windowMgr.PassEscapeToFocus(), c.told != nullptr) << c.x;
        for (SpyWindow* w : {chat, detached, other}) {
            // The two windows that are not meant must stay silent, so a message sent to several
            // windows fails as well.
            if (w != c.told) {
                EXPECT_TRUE(w->m_msgs.empty());
                continue;
            }
            ASSERT_EQ(w->m_msgs.size(), 1u);
            EXPECT_EQ(w->m_msgs[0].msg, 0);
            EXPECT_EQ(w->m_msgs[0].a, 1);
            EXPECT_EQ(w->m_msgs[0].sender, c.focus);
        }
    }
    // A focus in a shown window other than the chat is typing elsewhere.
    g_windowMgr.m_focus = inOther;
    EXPECT_TRUE(g_windowMgr.IsFocusInOtherWindow());
    // Hiding the window is enough to change the answer although the focus is still inside it.
    other->m_show = 0;
    EXPECT_FALSE(g_windowMgr.IsFocusInOtherWindow());
    g_windowMgr.m_focus = inChat;
    EXPECT_FALSE(g_windowMgr.IsFocusInOtherWindow());
    // The key check is asked without a focus, so its answer rests on the key alone. The refused
    // keys sit next to accepted ones to fix the limits: 111 and 124 lie just outside 112 and 123,
    // 19 lies between 18 and 20, and 44 and 46 enclose 45.
    g_windowMgr.m_focus = nullptr;
    for (unsigned key : {9u, 13u, 16u, 17u, 18u, 20u, 45u, 112u, 123u})
        EXPECT_TRUE(g_windowMgr.IsHotKeyInTextMode(key)) << key;
    for (unsigned key : {8u, 19u, 27u, 32u, 44u, 46u, 65u, 111u, 124u})
        EXPECT_FALSE(g_windowMgr.IsHotKeyInTextMode(key)) << key;
}

TEST_F(Services, BrowsersRouletteFriendsAndNavigation) {
    // The frame serves as a key to tell browsers apart. The address is made up, so nothing on this
    // path may read through it.
    const auto* frame = reinterpret_cast<const plat::browser::Frame*>(0x1000);
    auto* first = new CWebBrowser;
    EXPECT_TRUE(g_windowMgr.AddWebBrowser(frame, first));
    // A refused browser stays with the caller, so this one is held by a unique_ptr, while the
    // accepted one is left to DestroyAllWebBrowsers.
    auto second = std::make_unique<CWebBrowser>();
    EXPECT_FALSE(g_windowMgr.AddWebBrowser(frame, second.get())) << "the frame has one";
    EXPECT_FALSE(g_windowMgr.AddWebBrowser(reinterpret_cast<const plat::browser::Frame*>(0x2000), nullptr));
    EXPECT_EQ(g_windowMgr.WebBrowserCount(), 1u);
    g_windowMgr.DestroyAllWebBrowsers();

    g_windowMgr.SetRoulletteFlag(); // no window: nothing
    auto* roulette = Place(269, new UIRoulletteWnd);
    // Set to not ready first, so the 1 below can only come from SetRoulletteFlag.
    roulette->SetReady(false);
    g_windowMgr.SetRoulletteFlag();
    EXPECT_EQ(roulette->m_ready, 1);

    CPartyMemberInfo bryn;
    bryn.m_strName = "Bryn";
    g_partyState.m_friendList = {bryn};
    // The whole name has to match, including upper and lower case; a beginning such as Bry is not
    // enough.
    EXPECT_TRUE(g_windowMgr.IsFriendName("Bryn"));
    EXPECT_FALSE(g_windowMgr.IsFriendName("bryn"));
    EXPECT_FALSE(g_windowMgr.IsFriendName("Bry"));
    g_partyState.m_friendList.clear();

    struct Navigation : UINavigationV4Wnd {
        // Records the message and its first argument without passing them to the real window, so
        // the test sees just what the manager sends.
        intptr_t SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
            msgs.emplace_back(msg, a);
            return 0;
        }
        std::vector<std::pair<int, intptr_t>> msgs;
    };
    auto* navigation = Place(203, new Navigation);
    // The compact view shows no lists; the expanded search view does.
    g_navigationMgr.m_compactView = true;
    // Three calls go through the conditions in turn: the compact view sends nothing, the expanded
    // view with a running search sends nothing, and the expanded view at rest sends the message.
    g_windowMgr.CollapseNavigationWindow();
    g_navigationMgr.m_compactView = false;
    g_navigationMgr.m_listView = 0;
    g_windowState.m_navigationBusy = 1;
    g_windowMgr.CollapseNavigationWindow();
    EXPECT_TRUE(navigation->msgs.empty()) << "closed panel, then a search running";
    g_windowState.m_navigationBusy = 0;
    g_windowMgr.CollapseNavigationWindow();
    // The whole list is compared, so the last call must have sent one message and no more.
    EXPECT_EQ(navigation->msgs, (std::vector<std::pair<int, intptr_t>>{{6, 179}}));
}
