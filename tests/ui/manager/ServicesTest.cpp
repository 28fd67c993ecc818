// The manager's small services: shown-state windows, the once-per-frame data refresh, the chat
// window's start place, compact party entries, browsers registered from outside, and the
// roulette, friend and navigation questions.
#include "ManagerFixture.h"
#include "PlaceWindow.h"

#include "app/WebBrowser.h"
#include "navi/NavigationMgr.h"
#include "replay/ReplayMgr.h"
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
    PlaceWindowUnderId(id, w);
    return w;
}

} // namespace

TEST_F(Services, ShowWindowByItsTable) {
    struct Case {
        const char* what;
        int id;
        bool show, playback;
        bool result;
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
        auto& options = CReplayMgr::GetInstance()->header.options;
        std::memset(options, 0, sizeof options);
        if (c.replayOption >= 0)
            options[c.replayOption] = 1;
        EXPECT_EQ(g_windowMgr.ShowWindow(c.id, c.show), c.result) << c.what;
        g_replayPlaying = 0;
        std::vector<int> shown, hidden;
        for (int id = 0; id <= WID_MAX; ++id)
            if (UIWindow* w = g_windowMgr.GetWindow(id))
                (w->m_show ? shown : hidden).push_back(id);
        EXPECT_EQ(shown, c.madeShown) << c.what;
        EXPECT_EQ(hidden, c.madeHidden) << c.what;
        if (c.show && !shown.empty()) {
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
        void SetShow(int flag) override {
            ++calls;
            UIWindow::SetShow(flag);
        }
        int calls = 0;
    };
    auto* drop = Place(15, new Counting);
    g_windowMgr.ShowWindow(15, true);
    g_windowMgr.ShowWindow(15, false);
    EXPECT_EQ(drop->calls, 1);
}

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

TEST_F(Services, TheChatWindowStartsInTheLowerLeftCorner) {
    g_windowMgr.m_settings.chatWndX = 300;
    g_windowMgr.SetScreenSize(800, 600);
    EXPECT_EQ(g_windowMgr.m_settings.chatWndX, 0);
    EXPECT_EQ(g_windowMgr.m_settings.chatWndY, 600 - 98);
    g_windowMgr.m_settings.chatWndHeight = 150;
    g_windowMgr.SetScreenSize(1024, 768);
    EXPECT_EQ(g_windowMgr.m_settings.chatWndY, 618);
}

TEST_F(Services, CompactPartyEntriesAtTheirPlaces) {
    g_gameState.m_partyList.clear();
    g_gameState.ClearMiniPartySlots();
    for (int aid : {11, 12}) {
        CPartyMemberInfo m;
        m.m_accountId = aid;
        g_gameState.m_partyList.push_back(m);
    }
    g_gameState.AddMiniPartySlot(12, 3);
    g_windowMgr.MakeMiniPartyWindows();
    // Only the member with a kept place gets a panel: the player chooses whom to show.
    ASSERT_EQ(g_windowMgr.m_miniPartyWnds.size(), 1u);
    std::map<int, int> slots;
    for (UIMiniPartyWnd* e : g_windowMgr.m_miniPartyWnds)
        slots[e->m_member.m_accountId] = e->m_slot;
    EXPECT_EQ(slots, (std::map<int, int>{{12, 3}}));
    EXPECT_TRUE(g_windowMgr.HasMiniPartyEntry(12));
    EXPECT_FALSE(g_windowMgr.HasMiniPartyEntry(11));
    g_gameState.m_partyList.clear();
    g_gameState.ClearMiniPartySlots();

    EXPECT_FALSE(g_windowMgr.IsPopupDragging());
    auto* popup = new UIDragMiniPartyWnd(CPartyMemberInfo());
    g_windowMgr.SetDragWindow(popup);
    EXPECT_TRUE(g_windowMgr.IsPopupDragging());
    popup->m_dropDone = true;
    EXPECT_FALSE(g_windowMgr.IsPopupDragging()) << "closing";
}

TEST_F(Services, BrowsersRouletteFriendsAndNavigation) {
    const auto* frame = reinterpret_cast<const plat::browser::Frame*>(0x1000);
    auto* first = new CWebBrowser;
    EXPECT_TRUE(g_windowMgr.AddWebBrowser(frame, first));
    auto second = std::make_unique<CWebBrowser>();
    EXPECT_FALSE(g_windowMgr.AddWebBrowser(frame, second.get())) << "the frame has one";
    EXPECT_FALSE(g_windowMgr.AddWebBrowser(reinterpret_cast<const plat::browser::Frame*>(0x2000), nullptr));
    EXPECT_EQ(g_windowMgr.WebBrowserCount(), 1u);
    g_windowMgr.DestroyAllWebBrowsers();

    g_windowMgr.SetRoulletteFlag(); // no window: nothing
    auto* roulette = Place(269, new UIRoulletteWnd);
    roulette->SetReady(false);
    g_windowMgr.SetRoulletteFlag();
    EXPECT_EQ(roulette->m_ready, 1);

    CPartyMemberInfo bryn;
    bryn.m_strName = "Bryn";
    g_gameState.m_friendList = {bryn};
    EXPECT_TRUE(g_windowMgr.IsFriendName("Bryn"));
    EXPECT_FALSE(g_windowMgr.IsFriendName("bryn"));
    EXPECT_FALSE(g_windowMgr.IsFriendName("Bry"));
    g_gameState.m_friendList.clear();

    struct Navigation : UINavigationV4Wnd {
        intptr_t SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
            msgs.emplace_back(msg, a);
            return 0;
        }
        std::vector<std::pair<int, intptr_t>> msgs;
    };
    auto* navigation = Place(203, new Navigation);
    // The compact view shows no lists; the expanded search view does.
    g_navigationMgr.m_compactView = true;
    g_windowMgr.CollapseNavigationWindow();
    g_navigationMgr.m_compactView = false;
    g_navigationMgr.m_listView = 0;
    g_gameState.m_navigationBusy = 1;
    g_windowMgr.CollapseNavigationWindow();
    EXPECT_TRUE(navigation->msgs.empty()) << "closed panel, then a search running";
    g_gameState.m_navigationBusy = 0;
    g_windowMgr.CollapseNavigationWindow();
    EXPECT_EQ(navigation->msgs, (std::vector<std::pair<int, intptr_t>>{{6, 179}}));
}
