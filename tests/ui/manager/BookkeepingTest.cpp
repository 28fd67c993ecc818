// Closing windows by id with their extra work, deferred destruction, drawing order and hover.
#include "ManagerFixture.h"
#include "MouseInput.h"
#include "Packets.h"

#include "net/Connection.h"
#include "state/GameStateParty.h"
#include "state/GameStateShops.h"
#include "ui/manager/CompanionWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace {

/// A window of a size that logs its hover events and its deletion.
class LoggingWindow : public UIWindow {
  public:
    // The size makes the window hittable: FindWindowAt needs an area for the pointer to fall in.
    LoggingWindow(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {
        m_w = m_h = 100;
    }
    ~LoggingWindow() override { m_log->push_back("delete " + m_name); }
    void OnMouseEnter() override { m_log->push_back("enter " + m_name); }
    void OnMouseLeave() override { m_log->push_back("leave " + m_name); }
    // Borrowed, and still written to by the destructor, so the vector must outlive the window.
    // Tests with a local log therefore empty the manager before they return.
    std::vector<std::string>* m_log;
    std::string m_name;
};

/// A window that made a top-level companion (a balloon) and posts it for destruction as it goes.
class OwnerWindow : public LoggingWindow {
  public:
    // The serial is read now, while the companion is certainly alive; by the time of the
    // destructor the pointer may dangle.
    OwnerWindow(std::vector<std::string>* log, UIWindow* companion)
        : LoggingWindow(log, "owner"), m_companion(companion), m_companionSerial(companion->m_serial) {}
    // Passes the stored pointer and serial without dereferencing the companion. This runs before
    // the base destructor, so the companion is posted before "delete owner" is logged.
    ~OwnerWindow() override { PostDestroyCompanion(m_companion, m_companionSerial); }
    UIWindow* m_companion;
    int m_companionSerial;
};

using Bookkeeping = ManagerTest;

} // namespace

// Each row opens some windows, closes one id and checks the return value, which of the open
// windows went, and which messages the mode received.
TEST_F(Bookkeeping, DeleteWindowClosesByIdWithEachWindowsExtraWork) {
    struct Case {
        const char* what;
        std::vector<int> open;
        int id;
        // Not the same as "something closed": id 1 returns false while still closing window 26,
        // and id 187 returns true with nothing open.
        bool result;
        std::vector<int> closed;
        std::vector<int> modeMessages;
    } cases[] = {
        {"inventory", {8, 307}, 8, true, {8}, {}},
        {"chat window closes the drop-down list even when it is closed itself", {26}, 1, false, {26}, {}},
        {"one guild page of the seven", {63}, 59, true, {63}, {}},
        {"no guild page", {}, 59, false, {}, {}},
        {"replay control: true with nothing open", {}, 187, true, {}, {}},
        {"party settings by its second id", {53}, 207, true, {53}, {}},
        {"messenger takes party settings and friend options with it",
         {34, 53, 68},
         34,
         true,
         {34, 53, 68},
         {}},
        {"closed skill tree still closes its description", {46}, 37, false, {46}, {}},
        {"closed vending set-up still closes its mirror", {42}, 41, false, {42}, {}},
        {"shop purchase tells the mode", {23}, 23, true, {23}, {290}},
        {"no shop open: the mode hears nothing", {}, 23, false, {}, {}},
        {"pet egg list", {90}, 90, true, {90}, {146}},
        {"special-shop purchase list", {255}, 255, true, {255}, {291}},
        {"mail box takes the new-mail icon", {263, 262, 307}, 263, true, {263, 262}, {}},
        {"graphics settings close the drop-down list", {305, 26}, 305, true, {305, 26}, {}},
        {"a window without a member", {229}, 229, true, {229}, {}},
        {"nothing open", {}, 11, false, {}, {}},
    };
    for (const Case& c : cases) {
        g_windowMgr = UIWindowMgr();
        // Installed again for each row because the assignment above replaced the whole manager.
        m_spy.Install();
        ModalAnswerMode mode;
        // These pointers stay usable after DeleteWindow, which only posts windows for destruction;
        // they are freed by ProcessInput at the end of the row.
        std::vector<UIWindow*> windows;
        for (int id : c.open)
            windows.push_back(g_windowMgr.MakeWindow(id));
        EXPECT_EQ(g_windowMgr.DeleteWindow(c.id), c.result) << c.what;
        for (size_t i = 0; i < c.open.size(); ++i) {
            const int id = c.open[i];
            const bool shouldClose = std::find(c.closed.begin(), c.closed.end(), id) != c.closed.end();
            // Checks both halves of a close: the window is posted for destruction, and its id no
            // longer finds it even before it is freed.
            EXPECT_EQ(Posted(windows[i]), shouldClose) << c.what << ": window " << id;
            EXPECT_EQ(g_windowMgr.GetWindow(id) == nullptr, shouldClose) << c.what << ": window " << id;
        }
        std::vector<int> sent;
        for (auto [msg, a] : mode.m_messages)
            sent.push_back(msg);
        EXPECT_EQ(sent, c.modeMessages) << c.what;
        g_windowMgr.ProcessInput();
    }
}

TEST_F(Bookkeeping, ClosingTheChatWindowRemembersItHiddenOnlyWhenItWasOpen) {
    struct Case {
        const char* what;
        bool open;
        int shownAfter;
    } cases[] = {
        {"open chat window", true, 0},
        {"no chat window: the remembered value stays", false, 1},
    };
    for (const Case& c : cases) {
        g_windowMgr = UIWindowMgr();
        m_spy.Install();
        if (c.open)
            g_windowMgr.MakeWindow(1);
        // Set after the window is made, so the value checked below can only come from the close.
        g_windowMgr.m_settings.chatWndShow = 1;
        EXPECT_EQ(g_windowMgr.DeleteWindow(1), c.open) << c.what;
        EXPECT_EQ(g_windowMgr.m_settings.chatWndShow, c.shownAfter) << c.what;
        g_windowMgr.ProcessInput();
    }
}

TEST_F(Bookkeeping, ClosingNotifiesTheMenuIconAndClearsSharedState) {
    SpyWindow* menu = Open(307);
    Open(8);
    g_windowMgr.m_rects[UIRectInfo::ITEM].extra[UIRectInfo::ITEM_SHOW] = 1;
    EXPECT_TRUE(g_windowMgr.DeleteWindow(8));
    // An assertion rather than an expectation, because the lines below index into the list.
    ASSERT_EQ(menu->m_msgs.size(), 1u);
    EXPECT_EQ(menu->m_msgs[0].msg, 6);
    EXPECT_EQ(menu->m_msgs[0].a, 263);
    EXPECT_EQ(menu->m_msgs[0].b, 171);
    EXPECT_EQ(g_windowMgr.m_rects[UIRectInfo::ITEM].extra[UIRectInfo::ITEM_SHOW], 0);

    Open(263);
    Open(262);
    EXPECT_TRUE(g_windowMgr.DeleteWindow(263));
    // The count rises by just one: opening 263 and 262 sent the menu nothing, and closing 263 sent
    // one message.
    ASSERT_EQ(menu->m_msgs.size(), 2u);
    EXPECT_EQ(menu->m_msgs[1].b, 453);

    // Starts with two results so that an empty list afterwards shows the close cleared it.
    g_shopState.m_storeSearchResults.resize(2);
    ScriptWindows();
    Open(181);
    EXPECT_TRUE(g_windowMgr.DeleteWindow(181));
    EXPECT_TRUE(g_shopState.m_storeSearchResults.empty());

    g_partyState.m_partyBookingData.m_windowFlag = 1;
    Open(164);
    EXPECT_TRUE(g_windowMgr.DeleteWindow(164));
    EXPECT_EQ(g_partyState.m_partyBookingData.m_windowFlag, 0);
}

TEST_F(Bookkeeping, ClosingTheMailRouletteAndCashShopSendsTheirPackets) {
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    for (int id : {264, 269, 318})
        Open(id);
    // The repeated 264 is already closed, so it must add nothing to the stream.
    for (int id : {264, 269, 318, 264})
        g_windowMgr.DeleteWindow(id);
    conn.FlushSend();
    // Two bytes for each window, in closing order: 03 0A for 264, 1D 0A for 269 and 4A 08 for 318.
    EXPECT_EQ(peer.Read(6), (std::vector<uint8_t>{0x03, 0x0A, 0x1D, 0x0A, 0x4A, 0x08}))
        << "one packet each, none for the second close of the mail window";
    EXPECT_TRUE(peer.Read(1, 50).empty());
    // The connection is a singleton, so it would otherwise stay open into later tests.
    conn.Disconnect();
}

TEST_F(Bookkeeping, ToggleAndRefusalUnderAModalBox) {
    UIWindow* inventory = g_windowMgr.MakeWindow(8);
    // The qualified call runs the base class's Move, bypassing any override.
    inventory->UIWindow::Move(30, 40);
    inventory->m_w = 280;
    inventory->m_h = 120;
    EXPECT_TRUE(g_windowMgr.DeleteWindow(8));
    // Callers toggle a window by making it when DeleteWindow returns false. The closed one must
    // therefore stop counting at once, though it has not been freed yet.
    EXPECT_FALSE(g_windowMgr.DeleteWindow(8)) << "the toggle then makes it";
    UIWindow* again = g_windowMgr.MakeWindow(8);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(8), again);

    again->UIWindow::Move(70, 80);
    ModalAnswerMode mode;
    bool refused = false;
    // Runs while ShowMessageBox is still on the stack. It tries the close under the modal box,
    // then answers the box so that the call can return.
    mode.m_onPass = [&](UIWindow* box) {
        refused = !g_windowMgr.DeleteWindow(8);
        box->SendMsg(nullptr, 6, 161, 0, 0, 0);
    };
    g_windowMgr.ShowMessageBox("?", 0, 0, 0, 0, "", 280, 120, 0);
    EXPECT_TRUE(refused);
    EXPECT_EQ(g_windowMgr.GetWindow(8), again) << "still open";
    const UIRememberedRect* r = g_windowMgr.GetRememberedRect(8);
    ASSERT_NE(r, nullptr);
    // The window was moved from 30, 40 to 70, 80 after the first close, so 70 can only have been
    // stored by the refused one.
    EXPECT_EQ(r->x, 70) << "remembered even though the close was refused";
    EXPECT_EQ(r->y, 80);
}

// Both windows have the same place and size, so the hit at 50, 50 depends on their order alone.
// AddWindow puts a window on top, PushWindow at the bottom of the list.
TEST_F(Bookkeeping, PushedWindowsLieUnderAddedOnesAndPostedOnesDieOnce) {
    std::vector<std::string> log;
    auto* added = new LoggingWindow(&log, "added");
    auto* pushed = new LoggingWindow(&log, "pushed");
    g_windowMgr.AddWindow(added);
    g_windowMgr.PushWindow(pushed);
    EXPECT_EQ(g_windowMgr.m_topLevel.front(), pushed) << "drawn first";
    EXPECT_EQ(g_windowMgr.FindWindowAt(50, 50), added) << "hit first";

    // Posting twice must leave one deletion, since a second entry would free the window again; a
    // null post is ignored.
    g_windowMgr.PostDestroyWindow(pushed);
    g_windowMgr.PostDestroyWindow(pushed);
    g_windowMgr.PostDestroyWindow(nullptr);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(std::count(log.begin(), log.end(), "delete pushed"), 1);
    EXPECT_TRUE(g_windowMgr.m_deadList.empty());
    g_windowMgr.RemoveAllWindows(); // before the log goes
}

// Covers both orders of destruction. If the balloon dies first, its serial matches no living
// window and the owner's post queues nothing; if the owner dies first, the balloon is queued and
// freed after it.
TEST_F(Bookkeeping, AnOwnerPostingItsCompanionNeverQueuesAFreedWindow) {
    for (const bool removeAll : {true, false}) {
        std::vector<std::string> log;
        auto* balloon = new LoggingWindow(&log, "balloon");
        auto* owner = new OwnerWindow(&log, balloon);
        g_windowMgr.AddWindow(owner);
        g_windowMgr.AddWindow(balloon); // raised over the window that made it
        if (removeAll) {
            // A map change removes the topmost first: the balloon is gone when its owner posts it.
            g_windowMgr.RemoveAllWindows();
            EXPECT_EQ(log, (std::vector<std::string>{"delete balloon", "delete owner"}));
            EXPECT_TRUE(g_windowMgr.m_deadList.empty());
        } else {
            g_windowMgr.PostDestroyWindow(owner);
            // The owner's destructor posts the balloon during the first call, so a second call
            // follows to free what was queued meanwhile.
            g_windowMgr.ProcessInput();
            g_windowMgr.ProcessInput();
            EXPECT_EQ(log, (std::vector<std::string>{"delete owner", "delete balloon"}))
                << "a living companion still goes with its owner";
            EXPECT_TRUE(g_windowMgr.m_topLevel.empty());
        }
        g_windowMgr.RemoveAllWindows(); // before the log goes
    }
}

TEST_F(Bookkeeping, HoverFollowsSerialsSoADestroyedWindowHearsNothing) {
    std::vector<std::string> log;
    auto* a = new LoggingWindow(&log, "a");
    auto* b = new LoggingWindow(&log, "b");
    b->UIWindow::Move(200, 0);
    g_windowMgr.AddWindow(a);
    g_windowMgr.AddWindow(b);
    // FindWindowAt also updates the hover. The new window hears its enter before the old one hears
    // its leave.
    g_windowMgr.FindWindowAt(10, 10);
    g_windowMgr.FindWindowAt(210, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "leave a"}));
    log.clear();
    g_windowMgr.PostDestroyWindow(b);
    g_windowMgr.ProcessInput();
    // The pointer was last over b, which is now freed. Its serial finds no window, so no leave is
    // sent through the stale pointer.
    EXPECT_EQ(g_windowMgr.FindWindowAt(500, 500), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"delete b"}));
    g_windowMgr.RemoveAllWindows(); // before the log goes
}

// A control two levels down (a dot in a banner in a frame) is found again by its serial when the
// pointer leaves it, so it hears the leave as a top-level window does.
TEST_F(Bookkeeping, AGrandchildUnderThePointerHearsTheLeaveToo) {
    std::vector<std::string> log;
    auto* frame = new LoggingWindow(&log, "frame");
    auto* banner = new LoggingWindow(&log, "banner");
    auto* dot = new LoggingWindow(&log, "dot");
    // All three windows cover the same area, so the point 10, 10 lies in each, but only the
    // deepest one, the dot, hears the enter.
    frame->AddChild(banner);
    banner->AddChild(dot);
    g_windowMgr.AddWindow(frame);
    vel::test::MouseAt(10, 10, CMouse::BUTTON_UP);
    vel::test::MouseAt(500, 500, CMouse::BUTTON_UP);
    EXPECT_EQ(log, (std::vector<std::string>{"enter dot", "leave dot"}));
    EXPECT_EQ(g_windowMgr.FindWindowBySerial(dot->m_serial), dot);
    g_windowMgr.RemoveAllWindows(); // before the log goes
}

TEST_F(Bookkeeping, DeadWindowsWaitWhileAModalWindowIsOpen) {
    std::vector<std::string> log;
    auto* w = new LoggingWindow(&log, "w");
    g_windowMgr.AddWindow(w);
    g_windowMgr.m_focus = w;
    g_windowMgr.PostDestroyWindow(w);
    UIWindow modal;
    // Any non-null modal window holds back the freeing of posted ones. It is a local here, so the
    // pointer is reset before the test ends.
    g_windowMgr.m_modal = &modal;
    g_windowMgr.ProcessInput();
    EXPECT_TRUE(log.empty());
    g_windowMgr.m_modal = nullptr;
    g_windowMgr.ProcessInput();
    EXPECT_EQ(log, (std::vector<std::string>{"delete w"}));
    // The freed window had the focus, so the focus must be dropped along with it.
    EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
}

TEST_F(Bookkeeping, RecentIdsSkipUntrackedWindows) {
    for (int id : {11, 8, 0, 522, 11, 33})
        g_windowMgr.PushRecentWindowId(id);
    EXPECT_EQ(g_windowMgr.m_recentWindowIds, (std::list<int>{11, 8}))
        << "0, 522 and 33 are never kept; 11 moves to the front";
    // Closing a window also takes its id out of the recent list, leaving only 8.
    Open(11);
    EXPECT_TRUE(g_windowMgr.DeleteWindow(11));
    EXPECT_EQ(g_windowMgr.m_recentWindowIds, (std::list<int>{8}));
}
