// Recorded interface events played back through the mode: hand-written 0x08ae records of each
// kind the mode keeps, and the edge cases of the window events.
#include "mode/game/replay/ReplayUiPlayback.h"
#include "PlaceWindow.h"
#include "Packets.h"
#include "StandInSpies.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/ModeChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "mode/game/replay/ModeReplayPlayback.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateShops.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using nettest::Wire;

namespace {

class ReplayUiPlaybackTest : public testing::Test {
  protected:
    void SetUp() override {
        g_windowMgr = UIWindowMgr();
        spy.Install();
        g_modeMgr.m_mode = &mode;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    }
    void TearDown() override {
        g_modeMgr.m_mode = nullptr;
        g_windowMgr = UIWindowMgr();
    }
    /// A spy window registered under an id.
    static SpyWindow* Place(int id) {
        auto* w = new SpyWindow();
        PlaceWindowUnderId(id, w);
        return w;
    }
    void Play(const std::vector<uint8_t>& r) {
        ZonePacketTable::Get().HandlerOf(0x08ae)(mode, r.data(), static_cast<uint16_t>(r.size()));
    }
    static std::vector<uint8_t> Event(int kind, Wire payload) {
        std::vector<uint8_t> r =
            Wire().U16(0x08ae).U16(static_cast<uint32_t>(kind)).U16(0).Raw(payload.bytes).bytes;
        r[4] = static_cast<uint8_t>(r.size());
        r[5] = static_cast<uint8_t>(r.size() >> 8);
        return r;
    }

    WindowMgrSpy spy;
    CGameMode mode;
};

} // namespace

TEST_F(ReplayUiPlaybackTest, TheModesOwnEventsRestoreItsFields) {
    Play(Event(903, Wire().U32(7)));
    EXPECT_EQ(mode.m_exchangeAddAmount, 7);
    Play(Event(904, Wire().U32(6).U32(2).U32(20).U32(1).U32(0).U32(3).Text("Velmor", 6).Text("pw", 2)));
    EXPECT_EQ(mode.m_chatRoomInfo.title, "Velmor");
    EXPECT_EQ(mode.m_chatRoomInfo.password, "pw");
    EXPECT_EQ(mode.m_chatRoomInfo.values[0], 20);
    EXPECT_EQ(mode.m_chatRoomInfo.values[3], 3);
    Play(Event(906, Wire().Text("Mira", 25).Text("see you in Eastreach", 21)));
    EXPECT_EQ(mode.Chat().sender.m_lastWhisperName, "Mira");
    EXPECT_EQ(mode.Chat().sender.m_lastWhisperText, "see you in Eastreach");
    // The capture aim runs through the mode's own handler, then message 71; no other message is
    // taken from a file.
    std::vector<int> seen;
    CGameMode::s_onMsg = [&seen](int message, intptr_t, intptr_t, intptr_t) { seen.push_back(message); };
    mode.m_dragInfo.m_kind = 3;
    Play(Event(905, Wire().U32(18).U32(0).U32(0).U32(0)));
    EXPECT_EQ(mode.m_dragInfo.m_kind, 3);
    EXPECT_TRUE(seen.empty());
    Play(Event(905, Wire().U32(69).U32(10000).U32(5).U32(6)));
    CGameMode::s_onMsg = nullptr;
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), 69);
    EXPECT_NE(std::find(seen.begin() + 1, seen.end(), 71), seen.end());
    // A record shorter than its kind does nothing.
    Play(Event(903, Wire().U16(9)));
    EXPECT_EQ(mode.m_exchangeAddAmount, 7);
}

TEST_F(ReplayUiPlaybackTest, WindowEventsAndTheirExceptions) {
    SpyWindow* vending = Place(41);
    SpyWindow* other = Place(60);
    SpyWindow* quests = Place(321);
    SpyWindow* kept = Place(251);
    Place(52);
    Play(Event(900, Wire().U32(41).U32(161).U32(1).U32(2).U32(3)));
    ASSERT_EQ(vending->m_msgs.size(), 1u);
    EXPECT_EQ(vending->m_msgs[0].msg, 6);
    EXPECT_EQ(vending->m_msgs[0].a, 162) << "a played-back vending set-up is cancelled";
    // A recorded window message reaches its window only as recordings write it: the quest
    // window's refresh; any other would take numbers from the file for what may be pointers.
    Play(Event(913, Wire().U32(321).U32(1).U32(0).U32(0).U32(0).U32(23)));
    ASSERT_EQ(quests->m_msgs.size(), 1u);
    EXPECT_EQ(quests->m_msgs[0].msg, 23);
    EXPECT_EQ(quests->m_msgs[0].a, 1);
    Play(Event(913, Wire().U32(60).U32(5).U32(6).U32(7).U32(8).U32(44)));
    Play(Event(913, Wire().U32(321).U32(5).U32(6).U32(7).U32(8).U32(44)));
    EXPECT_TRUE(other->m_msgs.empty());
    EXPECT_EQ(quests->m_msgs.size(), 1u);
    Play(Event(914, Wire().U32(251)));
    EXPECT_EQ(g_windowMgr.GetWindow(251), kept);
    Play(Event(914, Wire().U32(52)));
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(52), nullptr);
    // A window that is not there makes a window event do nothing.
    Play(Event(900, Wire().U32(77).U32(161).U32(0).U32(0).U32(0)));
}

// The navigation window's recorded events reach it only as control events, whose arguments are
// numbers: a file's value handed on with another message (the layout record, read as a pointer)
// would send the window reading wherever the number points.
TEST_F(ReplayUiPlaybackTest, NavigationEventsReachTheWindowOnlyAsControls) {
    SpyWindow* navigation = Place(203);
    struct Case {
        uint32_t message;
        bool passed;
    } cases[] = {{34, false}, {23, false}, {9, false}, {6, true}};
    for (const Case& c : cases) {
        navigation->m_msgs.clear();
        Play(Event(908, Wire().U32(203).U32(c.message).U32(0x12345678).Text("route", 8)));
        ASSERT_EQ(navigation->m_msgs.size(), c.passed ? 1u : 0u) << c.message;
        if (c.passed) {
            EXPECT_EQ(navigation->m_msgs[0].msg, 6);
            EXPECT_EQ(navigation->m_msgs[0].a, 0x12345678);
        }
    }
    // Another window's id in the record reaches no window.
    navigation->m_msgs.clear();
    Play(Event(908, Wire().U32(60).U32(6).U32(1).Text("route", 8)));
    EXPECT_TRUE(navigation->m_msgs.empty());
}

TEST_F(ReplayUiPlaybackTest, ADropRestoresTheDragAndEndsIt) {
    auto drop = [](int32_t optionCount) {
        Wire w;
        w.U32(22).U32(5).U32(6);
        for (int i = 0; i < 8; ++i)
            w.U32(static_cast<uint32_t>(i == 0 ? 1 : i + 1));
        w.U8(1).Text("Healing Draught", 100).Text("501", 100).Text("", 100);
        for (int i = 0; i < 5; ++i)
            w.U32(0);
        w.U8(0).U32(static_cast<uint32_t>(optionCount));
        for (int i = 0; i < 5; ++i)
            w.U32(0x100u + static_cast<uint32_t>(i)).U8(static_cast<uint32_t>(i));
        return w;
    };
    Play(Event(901, drop(6)));
    EXPECT_EQ(mode.m_dragInfo.m_name, "501");
    EXPECT_EQ(mode.m_dragInfo.m_optionCount, 0) << "six options restore none";
    EXPECT_EQ(mode.m_dragInfo.m_options[0][0], 0);
    EXPECT_EQ(mode.m_dragInfo.m_kind, 0) << "the drag ended";
}

TEST_F(ReplayUiPlaybackTest, TheShopsNoPromptSwitchDecidesWhetherAPurchaseDropKeepsTheDrag) {
    // A purchase-list entry (kind 4) of two items dropped on the sell list (22).
    Wire drop;
    drop.U32(22).U32(5).U32(6).U32(4).U32(3).U32(0).U32(0).U32(2).U32(0).U32(0).U32(0);
    drop.U8(1).Text("", 100).Text("501", 100).Text("", 100);
    for (int i = 0; i < 5; ++i)
        drop.U32(0);
    drop.U8(0).U32(0);
    for (int i = 0; i < 5; ++i)
        drop.U32(0).U8(0);
    g_replayPlaying = 1;
    for (int32_t option : {0, 1}) {
        g_windowMgr.m_shopDropOption = option;
        mode.m_dragInfo = CDragInfo{};
        Play(Event(901, drop));
        EXPECT_EQ(mode.m_keepDragInfo, option == 0 ? 1 : 0) << option;
        EXPECT_EQ(mode.m_dragInfo.m_kind, option == 0 ? 4 : 0) << option;
    }
    g_replayPlaying = 0;
}

TEST_F(ReplayUiPlaybackTest, AShopTitleIsKeptOnlyFromTheShopSetUpWindows) {
    g_shopState.m_myShopTitle.clear();
    const std::pair<uint32_t, const char*> cases[] = {
        {41, "Aldric's blades"}, {174, "Buying herbs"}, {28, "Buying herbs"}};
    for (const auto& [window, kept] : cases) {
        Play(Event(907, Wire().U32(window).U32(0).Text(window == 28 ? "Velmor room" : kept, 16).U8(0)));
        EXPECT_EQ(g_shopState.m_myShopTitle, kept) << window;
    }
    g_shopState.m_myShopTitle.clear();
}

TEST_F(ReplayUiPlaybackTest, AMapStartsWithTheReplayWindowsAndStates) {
    CReplayMgr replay;
    replay.SetState(3); // a recording waits for the new map
    EnterMapReplayStates(replay);
    EXPECT_EQ(replay.GetState(), 2);
    EXPECT_NE(g_windowMgr.GetWindow(198), nullptr);
    replay.SetState(8); // a replay waits for its next map
    EnterMapReplayStates(replay);
    EXPECT_EQ(replay.GetState(), 7);
    EXPECT_NE(g_windowMgr.GetWindow(187), nullptr);
    replay.SetState(1);
}
