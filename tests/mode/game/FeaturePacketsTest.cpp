// The roulette, the captcha and macro checks, achievements, quests and attendance, item changes,
// the special shop, the package log and the item boxes, from the loopback map server through the
// real pump.
#include "Contents/Achievement/AchievementMgr.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "Contents/TimeScheduler/TimeScheduler.h"
#include "FeatureWire.h"
#include "ModalAnswer.h"
#include "NpcWire.h"
#include "StandInSpies.h"
#include "ZonePacketFixture.h"
#include "actor/Player.h"
#include "data/tables/ItemRecord.h"
#include "effect/Effect.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/EffectMgr.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"
#include "state/GameStateAchievements.h"
#include "state/GameStateChat.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "state/GameStateWindows.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/windows/itemwork/UILapineBoxWnd.h"
#include "ui/windows/itemwork/UILapineUpgradeBoxWnd.h"
#include "ui/windows/quest/RoulletteMgr.h"
#include "ui/windows/quest/UICaptchaWnds.h"
#include "ui/windows/quest/UIEventIcons.h"
#include "ui/windows/quest/UIMacroReporterWnd.h"
#include "ui/windows/shop/UIParaResultWnd.h"
#include "world/World.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace featurewire;

// Restart is recorded and not passed on to the real window, so a test sees the two values the
// handler gave and none of the window's reaction to them.
class DetectorSpy : public RecordingWindow<UIMacroDetectorWnd> {
  public:
    void Restart(int count, uint32_t time) override { m_restarts.emplace_back(count, time); }
    std::vector<std::pair<int, uint32_t>> m_restarts;
};
class ReporterSpy : public RecordingWindow<UIMacroReporterWnd> {
  public:
    void SetTarget(uint32_t id) override { m_targets.push_back(id); }
    std::vector<uint32_t> m_targets;
};
// Unlike the two spies above, this one hands the item on to the real window. The result list fills
// as usual, and a test can compare it with the ids noted here.
class ResultSpy : public RecordingWindow<UIParaResultWnd> {
  public:
    void AddResult(const CItemRecord& item) override {
        m_items.push_back(item.GetItemId());
        UIParaResultWnd::AddResult(item);
    }
    std::vector<int> m_items;
};
/// A window that keeps the indexes of the merge list it is handed.
class MergeSpy : public RecordingWindow<UIWindow> {
  public:
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // For message 34, a points to 16-bit indexes and b is their count. They are copied here,
        // so the test does not depend on the sender's buffer after the call. A null pointer leaves
        // the last list as it was.
        if (msg == 34 && a)
            m_indexes.assign(reinterpret_cast<const uint16_t*>(a), reinterpret_cast<const uint16_t*>(a) + b);
        return RecordingWindow<UIWindow>::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<uint16_t> m_indexes;
};

// Gives each test a fresh wheel and quest manager and a window factory that returns recording
// versions of the windows whose calls the tests read. Packets go in through Receive, and the
// results are read from the managers, the global state, the windows and the bytes sent back.
class FeaturePacketsTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        // Both managers are singletons. Destroying them first drops prizes, coins or quests that
        // an earlier holder of the instance may have left.
        CRoulletteMgr::DestroyInstance();
        ASSERT_TRUE(CRoulletteMgr::CreateInstance());
        CRenewQuestMgr::DestroyInstance();
        ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
        // The factory notes every id asked for and picks the class by id. The lambda holds this,
        // so it must not be called after the fixture is gone.
        windowMgr.m_makeWindow = [this](int id) -> std::unique_ptr<UIWindow> {
            m_made.push_back(id);
            switch (id) {
            case 285:
                return std::make_unique<DetectorSpy>();
            case 286:
                return std::make_unique<ReporterSpy>();
            case 288:
                return std::make_unique<RecordingWindow<UICaptchaPreviewWnd>>();
            case 284:
                return std::make_unique<RecordingWindow<UICaptchaRegisterWnd>>();
            case 290:
                return std::make_unique<RecordingWindow<UILapineBoxWnd>>();
            case 302:
                return std::make_unique<RecordingWindow<UILapineUpgradeBoxWnd>>();
            case 256:
                return std::make_unique<ResultSpy>();
            case 227:
                return std::make_unique<MergeSpy>();
            case 267:
                return std::make_unique<UIMileageWnd>();
            default:
                // An id without a case gives nullptr, which does not mean that no window comes up:
                // the first roulette test finds window 269 although no case names it.
                return nullptr;
            }
        };
    }
    void TearDown() override {
        CRoulletteMgr::DestroyInstance();
        CRenewQuestMgr::DestroyInstance();
        ZonePacketTest::TearDown();
    }
    // Null comes back both when the window is not open and when it is of another class, so a null
    // check on the result covers both.
    template <class W> static W* Win(int id) { return dynamic_cast<W*>(g_windowMgr.GetWindow(id)); }
    // Dereferences the instance without a check, so a test that destroys the wheel has to create
    // it again before calling this.
    static CRoulletteMgr& Wheel() { return *CRoulletteMgr::GetInstance(); }
    int MadeCount(int id) const { return static_cast<int>(std::count(m_made.begin(), m_made.end(), id)); }
    std::vector<int> m_made;
};

// ---- roulette

/// The centre of the running square in the board's frame (the point a slot's arithmetic names).
std::pair<float, float> SquareCentre() {
    const CRoulletteMgr& r = *g_roulletteMgr;
    // The highlight's corners are in screen coordinates. Taking the frame's origin away makes the
    // result independent of where the board stands.
    const auto [ox, oy] = CRoulletteMgr::FrameOrigin();
    const bool lowered = g_renderer && g_renderer->GetWidth() == 800 && g_renderer->GetHeight() == 600;
    // Corners 0 and 1 give the middle in x, corners 0 and 2 the middle in y. The fixed 17, and 6
    // more on an 800 by 600 screen, come off y so that one expected value fits both layouts.
    return {(r.m_highlight[0].x + r.m_highlight[1].x) / 2 - static_cast<float>(ox),
            (r.m_highlight[0].y + r.m_highlight[2].y) / 2 - static_cast<float>(oy) - 17 - (lowered ? 6 : 0)};
}

TEST_F(FeaturePacketsTest, OpeningBeforeThePrizesAreKnownAsksForThemOnce) {
    Receive({RouletteOpen(0, 77, 1, 255, 501)});
    // The request is the bare id 0x0a1b, low byte first, with no body. The window stays closed
    // until the list arrives.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x1b, 0x0a}));
    EXPECT_EQ(g_windowMgr.GetWindow(269), nullptr);
    // The values of the open packet are kept although the window cannot be shown yet. The list
    // that follows finds them here.
    EXPECT_EQ(Wheel().m_openValue, 77u);
    EXPECT_EQ(Wheel().m_resultShown, 0) << "column 255: no result";
    EXPECT_EQ(Wheel().m_highlight[0].x, 0) << "and no square";
    Receive({RouletteItems({{0, 0, 501, 2}, {1, 4, 502, 1}})});
    EXPECT_EQ(Wheel().m_prizes.size(), 2u);
    ASSERT_NE(Wheel().FindSlot(1, 4), nullptr);
    EXPECT_EQ(Wheel().FindSlot(1, 4)->GetItemId(), 502);
    EXPECT_EQ(Wheel().m_prizeItem.GetItemId(), 501) << "the prize named before the list came";
    EXPECT_NE(g_windowMgr.GetWindow(269), nullptr);
    // Closing the window tells the server; the next open shows it again and asks nothing.
    g_windowMgr.DeleteWindow(269);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x1d, 0x0a}));
    Receive({RouletteOpen(0, 77, 1, 3, 501)});
    EXPECT_TRUE(Sent().empty());
    EXPECT_NE(g_windowMgr.GetWindow(269), nullptr);
    // Row 1 and column 3 put the centre at x = (1 + 3) * 36 + 173 = 317 and y = 341 - 40 = 301.
    // These are small whole numbers, so comparing the floats exactly is sound.
    EXPECT_EQ(SquareCentre(), (std::pair<float, float>{(1 + 3) * 36 + 173, 341 - 40}));
}

TEST_F(FeaturePacketsTest, ASlotListTakesOnlyTheWholeSlotsItHolds) {
    std::vector<RouletteSlot> slots;
    // Seven slots to a row: i = 3 is row 0, column 3 with item 503, and i = 49 is row 7, column 0.
    for (uint16_t i = 0; i < 50; ++i)
        slots.push_back({static_cast<uint16_t>(i / 7), static_cast<uint16_t>(i % 7), 500u + i, 1});
    Receive({RouletteItems(std::vector<RouletteSlot>(slots.begin(), slots.begin() + 3))});
    EXPECT_EQ(Wheel().m_prizes.size(), 3u);
    // A second list adds its slots to the board.
    Receive({RouletteItems(std::vector<RouletteSlot>(slots.begin() + 3, slots.begin() + 6))});
    EXPECT_EQ(Wheel().m_prizes.size(), 6u);
    ASSERT_NE(Wheel().FindSlot(0, 3), nullptr);
    EXPECT_EQ(Wheel().FindSlot(0, 3)->GetItemId(), 503);
    // A fresh manager shows the bound on one list.
    CRoulletteMgr::DestroyInstance();
    ASSERT_TRUE(CRoulletteMgr::CreateInstance());
    // All 50 slots go out in one packet, 8 more than are kept. The wheel has to be new for this,
    // since lists add up and earlier slots would blur the bound.
    Receive({RouletteItems(slots)});
    EXPECT_EQ(Wheel().m_prizes.size(), 42u) << "the wheel's 42 slots at most";
}

TEST_F(FeaturePacketsTest, ASpinWithResultThreeSetsTheSecondFlag) {
    Receive({RouletteSpin(3, 2, 4, 501)});
    EXPECT_EQ(Wheel().m_stay, 1);
    EXPECT_EQ(Wheel().m_resultColumn, 4u);
    EXPECT_EQ(Wheel().m_spinning, 1);
    // A spin with result 0 clears the flag again, so m_stay follows the latest spin and does not
    // stick.
    Receive({RouletteSpin(0, 2, 4, 501)});
    EXPECT_EQ(Wheel().m_stay, 0);
    Receive({RouletteSpin(2, 0, 0, 0), RouletteSpin(9, 0, 0, 0), RoulettePrize(3, 0), RouletteClose(1)});
    EXPECT_EQ(Texts(), (std::vector<std::string>{Msg(2635), Msg(2638), Msg(2633)}));
    // The first value picks the counter and the second is its amount. The packet for counter 3
    // must leave the 9 in counter 2 alone.
    Receive({RouletteCounter(2, 9), RouletteCounter(3, 8)});
    EXPECT_EQ(Wheel().m_coins[2], 9);
}

// A won prize and a changed coin count redraw the wheel's window when it is open; without it
// nothing opens.
TEST_F(FeaturePacketsTest, PrizeAndCoinAnswersRefreshTheOpenWheelWindow) {
    // The old factory is copied out before the member is replaced. Calling windowMgr.m_makeWindow
    // from inside the new lambda would call the lambda itself without end.
    auto base = windowMgr.m_makeWindow;
    windowMgr.m_makeWindow = [base](int id) -> std::unique_ptr<UIWindow> {
        if (id == 269)
            return std::make_unique<RecordingWindow<UIWindow>>();
        return base(id);
    };
    // Both packets come while the window is closed, and neither may open it.
    Receive({RouletteCounter(1, 5), RoulettePrize(0, 502)});
    EXPECT_EQ(g_windowMgr.GetWindow(269), nullptr);
    Receive({RouletteOpen(0, 77, 1, 255, 501), RouletteItems({{0, 0, 501, 2}})});
    auto* w = Win<RecordingWindow<UIWindow>>(269);
    ASSERT_NE(w, nullptr);
    // The messages from the window's creation are dropped, so that each 60 counted below belongs
    // to one packet.
    w->m_msgs.clear();
    Receive({RouletteCounter(1, 6)});
    EXPECT_EQ(w->MsgIds(), std::vector<int>{60});
    EXPECT_EQ(Wheel().m_coins[1], 6);
    Receive({RoulettePrize(0, 502)});
    EXPECT_EQ(w->MsgIds(), (std::vector<int>{60, 60}));
    Receive({RoulettePrize(2, 0)});
    EXPECT_EQ(w->MsgIds(), (std::vector<int>{60, 60})) << "a refused prize changes nothing";
}

// ---- captcha and macro checks

TEST_F(FeaturePacketsTest, TheChallengePictureTakesOnlyItsKeysChunksAndDropsAnOverrun) {
    // Announces a picture of 8 bytes under KEY1. The window exists from here on but stays hidden
    // until the restart packet shows it.
    Receive({MacroImageBegin(8, "KEY1")});
    auto* w = Win<DetectorSpy>(285);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_show, 0) << "hidden while the picture comes";
    // The chunk under the other key has to be dropped whole: 5 bytes filled are those of KEY1
    // alone, where taking both would give 8 and a picture that looks complete.
    Receive({ImageChunk(0x0a59, "OTHR", {9, 9, 9}), ImageChunk(0x0a59, "KEY1", {1, 2, 3, 4, 5})});
    EXPECT_EQ(w->m_image.m_filled, 5u);
    // A second start while the challenge is there neither restarts nor clears it.
    Receive({MacroImageBegin(16, "KEY2")});
    EXPECT_EQ(w->m_image.m_filled, 5u);
    EXPECT_EQ(w->m_image.m_size, 8u);
    // One byte past the size given: the picture goes rather than the buffer's end.
    Receive({ImageChunk(0x0a59, "KEY1", {6, 7, 8, 9})});
    // 5 bytes were there and 4 more came, 9 for a size of 8. Size and buffer are both emptied, but
    // the window stays and can still be restarted.
    EXPECT_EQ(w->m_image.m_size, 0u);
    EXPECT_TRUE(w->m_image.m_buffer.empty());
    Receive({MacroRestart(3, 60)});
    EXPECT_EQ(w->m_show, 1);
    EXPECT_EQ(w->m_restarts, (std::vector<std::pair<int, uint32_t>>{{3, 60}}));
}

// A challenge takes the screen: the Esc menu and an NPC's warp choice close as it comes, the Esc
// menu cannot open over it, and its answer field is the one paste is refused into until it goes.
TEST_F(FeaturePacketsTest, AChallengeClosesTheEscMenuAndTheWarpChoice) {
    ASSERT_NE(g_windowMgr.MakeWindow(155), nullptr);
    ASSERT_NE(g_windowMgr.MakeWindow(39), nullptr);
    Receive({MacroImageBegin(8, "KEY1")});
    // Windows closed by the handler may still wait for removal, so they are cleared out before the
    // lookups.
    g_windowMgr.ProcessDeadWindows();
    auto* w = Win<DetectorSpy>(285);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(155), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(39), nullptr);
    // While the challenge is up, the manager refuses window 155 and returns null.
    EXPECT_EQ(g_windowMgr.MakeWindow(155), nullptr);
    ASSERT_FALSE(w->m_children.empty());
    // The manager keeps a bare pointer to the challenge's first child. It has to be cleared when
    // the window goes, or it would point at a deleted control.
    EXPECT_EQ(g_windowMgr.m_macroDetectorChild, w->m_children.front());
    EXPECT_TRUE(g_windowMgr.DeleteWindow(285));
    EXPECT_EQ(g_windowMgr.m_macroDetectorChild, nullptr);
    // Without a challenge nothing else closes them.
    ASSERT_NE(g_windowMgr.MakeWindow(39), nullptr);
    // The challenge window was deleted above, so this restart arrives without one and must leave
    // window 39 open.
    Receive({MacroRestart(3, 60)});
    EXPECT_NE(g_windowMgr.GetWindow(39), nullptr);
}

TEST_F(FeaturePacketsTest, APreviewFillsExactlyItsSize) {
    // Result 1 is a refusal that prints its text. The result 0 below starts the preview under the
    // same key.
    Receive({PreviewBegin(1, 4, "KEY2")});
    EXPECT_EQ(Texts(), std::vector<std::string>{"wrong captcha ID."});
    Receive(
        {PreviewBegin(0, 4, "KEY2"), ImageChunk(0x0a6b, "KEY2", {1, 2}), ImageChunk(0x0a6b, "KEY2", {3, 4})});
    auto* w = Win<RecordingWindow<UICaptchaPreviewWnd>>(288);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->m_image.Complete());
    // Two chunks of 2 bytes make up the announced 4, in the order they came.
    EXPECT_EQ(w->m_image.m_buffer, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(FeaturePacketsTest, VerdictsZeroAndOneCloseTheConnectionAndTwoClosesTheChallenge) {
    std::vector<int> modeMsgs;
    CGameMode::s_onMsg = [&](int m, intptr_t, intptr_t, intptr_t) { modeMsgs.push_back(m); };
    std::vector<std::string> boxes;
    // The frame hook runs while a message box is open. It notes the box's text and answers it with
    // 1, since Receive could not finish with a box waiting for the user.
    CGameMode::s_onFrame = [&](CGameMode&) {
        if (g_windowMgr.m_modal) {
            boxes.push_back(ModalAnswerMode::Summary(g_windowMgr.m_modal));
            g_windowMgr.m_modalResult = 1;
        }
    };
    Receive({MacroImageBegin(8, "KEY1"), U32Only(0x0a5d, 2)});
    EXPECT_EQ(g_windowMgr.GetWindow(285), nullptr);
    EXPECT_TRUE(CVelConnection::GetInstance().IsConnected());
    // Message 2 to the mode accompanies the closed connection. After verdict 2 it must not have
    // been sent, and after verdict 1 exactly once.
    EXPECT_EQ(std::count(modeMsgs.begin(), modeMsgs.end(), 2), 0);
    Receive({U32Only(0x0a5d, 1)});
    EXPECT_FALSE(CVelConnection::GetInstance().IsConnected());
    EXPECT_EQ(std::count(modeMsgs.begin(), modeMsgs.end(), 2), 1);
    // Both hooks refer to locals of this test, so they are taken off before those locals go out of
    // scope.
    CGameMode::s_onFrame = nullptr;
    CGameMode::s_onMsg = nullptr;
    // One box for each verdict, in order: 2871 for the passed check, then 2870 for the failed one.
    // The summary holds the box's text in front of the first '|'.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find('|')), Msg(2871));
    EXPECT_EQ(boxes[1].substr(0, boxes[1].find('|')), Msg(2870));
}

// A box the server raises while the user reads another (the passed check's) leaves that box's
// text as it is; the box that failed the check still closes the connection.
TEST_F(FeaturePacketsTest, ANoticeWhileAnotherBoxIsOpenLeavesThatBoxsText) {
    // The failed check has to be the last case, because it closes the connection that the other
    // cases need.
    struct Case {
        const char* what;
        Bytes packet;
        bool connected;
    } cases[] = {
        {"registration done", Wire().U16(0x0a55).bytes, true},
        {"check passed again", U32Only(0x0a5d, 2), true},
        {"check failed", U32Only(0x0a5d, 1), false},
    };
    std::vector<int> modeMsgs;
    CGameMode::s_onMsg = [&](int m, intptr_t, intptr_t, intptr_t) { modeMsgs.push_back(m); };
    for (const Case& c : cases) {
        // The registration notice raises its box only when window 284 is open, so without this
        // line the first case would test nothing.
        g_windowMgr.MakeWindow(284);
        ASSERT_NE(g_windowMgr.GetWindow(284), nullptr);
        std::vector<std::vector<std::string>> shown;
        int passes = 0;
        CGameMode::s_onFrame = [&](CGameMode&) {
            UIWindow* box = g_windowMgr.m_modal;
            if (!box)
                return;
            std::vector<std::string> lines;
            // The text is read from the box's own text viewer, so a change made to the open box
            // would show up in the second entry.
            for (UIWindow* child : box->Children())
                if (auto* viewer = dynamic_cast<UITextViewer*>(child))
                    lines = viewer->m_items;
            shown.push_back(lines);
            // The second notice arrives while the first box is open; the frame after it has been
            // handled, the user answers the first.
            if (passes++ == 0) {
                ASSERT_TRUE(peer.Send(c.packet));
                CConnection& conn = CVelConnection::GetInstance();
                // Waits until the whole packet is in the receive queue. Otherwise the next frame
                // might find nothing to handle, and the box would be answered before the notice
                // had any effect.
                ASSERT_TRUE(nettest::PollUntil(
                    conn, [&] { return conn.RecvQueue().Size() >= static_cast<int>(c.packet.size()); }));
            } else {
                g_windowMgr.m_modalResult = 1;
            }
        };
        Receive({MacroImageBegin(8, "KEY1"), U32Only(0x0a5d, 2)});
        CGameMode::s_onFrame = nullptr;
        // One entry for the frame that sends the notice and one for the frame that answers. A
        // further box raised after the first would add a third.
        ASSERT_EQ(shown.size(), 2u) << c.what;
        EXPECT_EQ(shown[0], std::vector<std::string>{Msg(2871)}) << c.what;
        EXPECT_EQ(shown[1], std::vector<std::string>{Msg(2871)}) << c.what;
        EXPECT_EQ(CVelConnection::GetInstance().IsConnected(), c.connected) << c.what;
    }
    CGameMode::s_onMsg = nullptr;
    EXPECT_EQ(std::count(modeMsgs.begin(), modeMsgs.end(), 2), 1) << "only the failed check quits";
}

TEST_F(FeaturePacketsTest, AnAcceptedUploadSendsTheChosenPictureUnderItsKey) {
    ASSERT_TRUE(CTimeScheduler::CreateInstance());
    // The upload is due by the wall clock, so the test sets the time by hand and has no need to
    // wait.
    plat::SetManualWallClock(1700000000);
    g_windowMgr.MakeWindow(284);
    auto* w = Win<RecordingWindow<UICaptchaRegisterWnd>>(284);
    ASSERT_NE(w, nullptr);
    // These bytes stand in for the picture the user chose. The reply packet brings just the key
    // and the result.
    w->m_compressed = {5, 6, 7, 8, 9};
    Receive({UploadReply("KEY3", 0)});
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    ASSERT_EQ(g_timeScheduler->schedules.size(), 1u);
    w->m_compressed.clear(); // the schedule keeps its own copy
    // The scheduler is run once for each second from 0 to 3, which takes it past the start of the
    // upload and once more after it.
    for (int second = 0; second <= 3; ++second) {
        plat::SetManualWallClock(1700000000 + second);
        g_timeScheduler->Process();
    }
    const std::vector<uint8_t> sent = Sent();
    // Length 13 is 2 bytes of id, 2 of length, 4 of key and 5 of picture.
    EXPECT_EQ(sent, (std::vector<uint8_t>{0x54, 0x0a, 13, 0, 'K', 'E', 'Y', '3', 5, 6, 7, 8, 9}));
    CTimeScheduler::DestroyInstance();
    plat::SetManualWallClock(0);
}

// The game mode's own frames carry the upload: a picture of 2500 bytes goes out as chunks of 1024,
// 1024 and 452 bytes under the server's key, one a frame from the first frame two seconds of the
// wall clock after the request, and nothing more once it is whole.
TEST_F(FeaturePacketsTest, AnAcceptedPictureGoesOutInChunksFromTheModesFrames) {
    ASSERT_TRUE(CTimeScheduler::CreateInstance());
    constexpr std::time_t kStart = 1700000000;
    plat::SetManualWallClock(kStart);
    g_windowMgr.MakeWindow(284);
    auto* w = Win<RecordingWindow<UICaptchaRegisterWnd>>(284);
    ASSERT_NE(w, nullptr);
    std::vector<uint8_t> picture(2500);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint8_t>(i * 7);
    w->m_compressed = picture;
    Receive({UploadReply("KEY4", 0)});
    // Builds the expected packet for one piece of the picture. The length goes in as 0 and
    // WithLength puts in the real one once the bytes are there: 8 + 1024 = 1032 for a full chunk,
    // 460 for the last.
    const auto chunk = [&](size_t from, size_t size) {
        Wire out;
        out.U16(0x0a54).U16(0);
        const std::vector<uint8_t> bytes(picture.begin() + static_cast<std::ptrdiff_t>(from),
                                         picture.begin() + static_cast<std::ptrdiff_t>(from + size));
        return PutKey(out, "KEY4").Raw(bytes).WithLength();
    };
    Frame();
    plat::SetManualWallClock(kStart + 1);
    Frame();
    EXPECT_TRUE(Sent().empty()) << "not due yet";
    plat::SetManualWallClock(kStart + 2);
    // The offsets 0, 1024 and 2048 join without a gap, and 2048 + 452 = 2500 is the whole picture.
    const std::vector<std::vector<uint8_t>> chunks = {chunk(0, 1024), chunk(1024, 1024), chunk(2048, 452)};
    // The clock stands still at two seconds here, so it is the frames that bring out the chunks
    // one by one, not the passing time.
    for (const auto& expected : chunks) {
        Frame();
        EXPECT_EQ(Sent(), expected);
    }
    Frame();
    Frame();
    EXPECT_TRUE(Sent().empty()) << "the whole picture went";
    // The finished upload must leave no schedule behind.
    EXPECT_TRUE(g_timeScheduler->schedules.empty());
    CTimeScheduler::DestroyInstance();
    plat::SetManualWallClock(0);
}

TEST_F(FeaturePacketsTest, ARegisteredCaptchaEnablesOkAgainAndSaysSo) {
    // Answers the message boxes as they open and keeps their texts, so Receive returns although
    // the handler shows one.
    AnsweredBoxes answered;
    Receive({Wire().U16(0x0a55).bytes});
    EXPECT_TRUE(answered.texts.empty()) << "no registration window, nothing to say";
    g_windowMgr.MakeWindow(284);
    auto* w = Win<RecordingWindow<UICaptchaRegisterWnd>>(284);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->m_ok, nullptr);
    // OK is disabled first. Otherwise the check for 0 below would pass even if the packet did
    // nothing.
    w->SetOkDisabled(1);
    Receive({Wire().U16(0x0a55).bytes});
    EXPECT_EQ(w->m_ok->m_disabled, 0);
    EXPECT_EQ(answered.texts, std::vector<std::string>{Msg(2880)});
}

TEST_F(FeaturePacketsTest, ReportTargetsEndWithTheLastAndAnEmptyListChangesNothing) {
    g_windowMgr.MakeWindow(286);
    // The empty list goes first. The spy appends every target it is given, so an entry made up for
    // the empty list would stand in front of 11.
    Receive({ReportTargets({}), ReportTargets({11, 12, 13})});
    EXPECT_EQ(Win<ReporterSpy>(286)->m_targets, (std::vector<uint32_t>{11, 12, 13}));
}

// ---- achievements, quests, attendance

TEST_F(FeaturePacketsTest, ACompletionShowsTheNoticeOnceAndStoresTheRecord) {
    // Message 2681 gets a known format, so the test can recognise the notice by its start. The
    // table has to be loaded again after the file is written.
    folder.Write("data/msgStringTable.txt",
                 vel::test::NumberedMsgStrings(kMsgStringCount - 1, {{2681, "Done: %s"}}));
    LoadMsgStringTable();
    Achievement a;
    a.id = 1001;
    a.completed = 1;
    a.counters[0] = 4;
    a.time = 1700000000;
    Receive({AchievementUpdate(a, 25, 3)});
    auto* balloon = dynamic_cast<UIAchBalloonText*>(mode->m_noticeBalloon3.Get());
    ASSERT_NE(balloon, nullptr);
    ASSERT_FALSE(balloon->m_lines.empty());
    // Just the fixed part is compared, because what replaces %s is the achievement's name and not
    // the subject of this test.
    EXPECT_EQ(balloon->m_lines[0].substr(0, 6), "Done: ");
    EXPECT_EQ(balloon->m_y, 50);
    EXPECT_EQ(g_achievementState.m_achievementCounters[CGameStateAchievements::kAchievementPoints], 25);
    EXPECT_EQ(g_achievementState.m_achievementCounters[CGameStateAchievements::kAchievementLevel], 3);
    ACHIEVEMENT_DATA stored;
    // The record is looked up by id and copied out, which shows that the packet's values reached
    // the stored state and not just the notice.
    g_achievementState.FindAchievementData(stored, 1001);
    EXPECT_EQ(stored.m_bCompleted, 1);
    EXPECT_EQ(stored.m_progress[0], 4);
    EXPECT_NE(g_windowMgr.GetWindow(271), nullptr) << "the tracker is made";
    // Completed again: no second notice.
    balloon->m_lines.clear();
    Receive({AchievementUpdate(a)});
    EXPECT_TRUE(balloon->m_lines.empty());
}

TEST_F(FeaturePacketsTest, TheCompletionRingIsOwnedByTheAccountAndFollowsThePlayersActor) {
    // The memory manager is created first and destroyed last, so it exists for as long as the
    // effect manager does.
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    CPlayer* player = mode->m_world->m_player;
    ASSERT_NE(player, nullptr);
    // The player's actor carries its own server id, which need not be the account id.
    player->m_gid = 150001;
    Receive({AchievementUpdate(Achievement{.id = 1001, .completed = 1})});
    CEffect* ring = g_effectMgr->FindEffect(static_cast<int32_t>(g_identityState.m_accountId), 1094);
    ASSERT_NE(ring, nullptr);
    // The ring's owner is the account id, while the actor's own id is now 150001. The lookup still
    // has to lead from the one to the player.
    EXPECT_EQ(FindEffectActor(ring->m_ownerId), player);
    EXPECT_EQ(ring->m_pos.x, player->m_pos.x);
    EXPECT_EQ(ring->m_pos.z, player->m_pos.z);
    CEffectMgr::DestroyInstance();
    CEffectMemoryMgr::DestroyInstance();
}

TEST_F(FeaturePacketsTest, AListTakesOnlyItsWholeRecords) {
    Achievement a{.id = 1001, .completed = 1};
    Achievement b{.id = 1002};
    std::vector<uint8_t> packet = AchievementList(40, {a, b});
    Receive({packet});
    ACHIEVEMENT_DATA stored;
    g_achievementState.FindAchievementData(stored, 1001);
    EXPECT_EQ(stored.m_bValid, 1);
    EXPECT_EQ(g_achievementState.m_achievementCounters[CGameStateAchievements::kAchievementPoints], 30);
    // Both records are stored, the completed one and the one still open.
    EXPECT_EQ(g_achievementState.m_mapAchievementState.size(), 2u);
}

TEST_F(FeaturePacketsTest, ARewardGivesTheAchievementsTitleOnceAndTellsTheOpenWindow) {
    // The manager gets a list script that succeeds and adds nothing, written before the manager is
    // created. The achievements the test needs are then put in by hand.
    folder.Write("system/Achievement_list.lub", "function main() return true, 'good' end");
    CAchievementMgr::DestroyInstance();
    ASSERT_TRUE(CAchievementMgr::CreateInstance());
    CAchievementMgr* mgr = CAchievementMgr::GetInstance();
    ASSERT_TRUE(mgr->InsertInfo(1001, "Deeds", "", "", 0).first);
    ASSERT_TRUE(mgr->SetRewardTitle(1001, 33).first);
    ASSERT_TRUE(mgr->InsertInfo(1002, "No title", "", "", 0).first);
    g_windowMgr.MakeWindow(270);
    // The cases build on each other: titles and message counts carry over from row to row, so the
    // order of the rows matters and each expects the totals so far.
    struct Case {
        uint8_t result;
        uint32_t id;
        std::vector<int> titles, newTitles;
        size_t windowMsgs; ///< message 60 to the achievement window, in all
    } cases[] = {
        {1, 1001, {}, {}, 0},     // refused: nothing
        {0, 1002, {}, {}, 1},     // no title comes with it
        {0, 1001, {33}, {33}, 2}, // the title
        {0, 1001, {33}, {33}, 3}, // owned already: not twice
    };
    for (const Case& c : cases) {
        Receive({AchievementReward(c.result, c.id)});
        EXPECT_EQ(g_achievementState.m_vecTitleIds, c.titles) << c.id;
        // The marks the equipment window's title list draws.
        EXPECT_EQ(g_chatState.m_markedIds, c.newTitles) << c.id;
        // The count covers all messages since the window was made. An accepted reward adds one
        // even when it brings no title, and a refused one adds none.
        const auto& msgs = WindowMgrSpy::Window(270)->m_msgs;
        EXPECT_EQ(static_cast<size_t>(std::count_if(msgs.begin(), msgs.end(),
                                                    [](const SpyWindow::Msg& m) { return m.msg == 60; })),
                  c.windowMsgs)
            << c.id;
    }
    CAchievementMgr::DestroyInstance();
}

TEST_F(FeaturePacketsTest, TheQuestListSkipsAKnownQuestWithItsHuntsAndBoundsTheCounts) {
    CQuestInfo known;
    known.active = true;
    // Quest 7001 is known before the list comes, so the handler has to step over its two hunts in
    // the packet. If it did not, 7002 would be read from the wrong place.
    CRenewQuestMgr::GetInstance()->OngoingAt(7001) = known;
    Quest skipped{.id = 7001, .active = 1, .huntCount = 2, .hunts = {{1, 1, 2, "Boar"}, {2, 1, 2, "Wolf"}}};
    Quest many{
        .id = 7002,
        .huntCount = 5,
        .hunts = {
            {11, 1, 5, "Boar"}, {12, 2, 5, "Wolf"}, {13, 3, 5, "Bat"}, {14, 4, 5, "Imp"}, {15, 5, 5, "Orc"}}};
    // Negative values from the wire: the end time of -9 and the hunt count of -4 must both come
    // out as 0.
    Quest negative{.id = 7003, .ends = -9, .huntCount = -4};
    // Announces three hunts but carries one, and it is the last quest in the packet, so reading on
    // would run past the packet's end.
    Quest cut{.id = 7004, .huntCount = 3, .hunts = {{21, 0, 1, "Slime"}}};
    Receive({QuestList(9, {skipped, many, negative, cut})});
    bool found = false;
    const CQuestInfo& q = CRenewQuestMgr::GetInstance()->GetQuestInfo(7002, &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(q.huntCount, 3) << "above three keeps three";
    // The first three of the five hunts are kept, so index 2 holds monster 13. The other two are
    // dropped but still have to be passed over to reach 7003.
    EXPECT_EQ(q.huntMobId[2], 13u);
    EXPECT_EQ(q.huntCurrent[1], 2);
    EXPECT_STREQ(q.huntMobName[0], "Boar");
    const CQuestInfo& n = CRenewQuestMgr::GetInstance()->GetQuestInfo(7003, &found);
    ASSERT_TRUE(found) << "the walk went on after the five hunts";
    EXPECT_EQ(n.huntCount, 0);
    EXPECT_EQ(n.endHour, 0);
    CRenewQuestMgr::GetInstance()->GetQuestInfo(7004, &found);
    EXPECT_FALSE(found) << "a quest whose hunts are not all there";
}

// A hunt entry carries its key, its condition bits and its monster apart: the count updates find it
// by the monster, the detail window tells a monster hunt from a condition hunt by the monster id.
TEST_F(FeaturePacketsTest, TheQuestListKeepsAHuntsKeyConditionsAndMonsterApart) {
    Quest quest{
        .id = 7010,
        .huntCount = 2,
        .hunts = {{.mob = 1002, .current = 0, .required = 5, .name = "Boar", .key = 7101, .conditions = 0x10},
                  {.mob = 0,
                   .current = 1,
                   .required = 9,
                   .name = "",
                   .key = 7102,
                   .conditions = 0x24,
                   .minLevel = 10,
                   .maxLevel = 40}}};
    Receive({QuestList(1, {quest})});
    bool found = false;
    const CQuestInfo& q = CRenewQuestMgr::GetInstance()->GetQuestInfo(7010, &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(q.huntId[0], 7101u);
    EXPECT_EQ(q.huntFlags[0], 0x10u);
    EXPECT_EQ(q.huntMobId[0], 1002u);
    EXPECT_EQ(q.huntId[1], 7102u);
    EXPECT_EQ(q.huntFlags[1], 0x24u);
    EXPECT_EQ(q.huntMobId[1], 0u) << "a hunt described by its conditions names no monster";
    EXPECT_EQ(q.huntMinLevel[1], 10);
    EXPECT_EQ(q.huntMaxLevel[1], 40);
    EXPECT_EQ(q.huntCurrent[1], 1);
    EXPECT_EQ(q.huntRequired[1], 9);
    // The older count update names the monster hunted.
    Receive({npcwire::HuntCountsOld(7010, 1002, 5, 3)});
    const CQuestInfo& after = CRenewQuestMgr::GetInstance()->GetQuestInfo(7010, &found);
    EXPECT_EQ(after.huntCurrent[0], 3);
    EXPECT_EQ(after.huntRequired[0], 5);
}

TEST_F(FeaturePacketsTest, AttendanceDayThreeGivesThirtyOne) {
    // Opens the attendance window, which has to be there for the answer below to reach it.
    Receive({OpenUi(7, 3)});
    ASSERT_NE(WindowMgrSpy::Window(328), nullptr);
    Receive({Attendance(0, 3)});
    const auto& msgs = WindowMgrSpy::Window(328)->m_layoutMsgs;
    ASSERT_FALSE(msgs.empty());
    // The newest message to the window carries 31 for day 3.
    EXPECT_EQ(msgs.back().a, 31);
    // Any result but success is shown here by 1: the window closes and a chat line gives the
    // reason.
    Receive({Attendance(1, 3)});
    EXPECT_EQ(g_windowMgr.GetWindow(328), nullptr);
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(3472)});
}

TEST_F(FeaturePacketsTest, TheMileageNoticeCarriesPointsGradeAndTheHoursElapsedSeconds) {
    // What remains is 3600 less the elapsed seconds: 600 leaves 3000 and 0 leaves 3600. Read as a
    // signed number, 0xFFFFFFF0 would be -16 and leave 3616, more than the hour itself.
    struct Case {
        uint8_t flag;
        int8_t grade;
        uint32_t points, elapsed;
        int remaining;
    } cases[] = {
        {1, 3, 42, 600, 3000},
        {2, -1, 7, 0, 3600},
        // Unsigned on the wire: a count past the hour, however large, leaves nothing of it.
        {1, 2, 5, 0xFFFFFFF0u, 0},
    };
    for (const Case& c : cases) {
        Receive({Mileage(c.flag, c.grade, c.points, c.elapsed)});
        auto* w = Win<UIMileageWnd>(267);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_points, static_cast<int>(c.points)) << c.elapsed;
        EXPECT_EQ(w->m_grade, c.grade) << c.elapsed;
        EXPECT_EQ(w->m_remaining, c.remaining) << c.elapsed;
        EXPECT_EQ(w->m_show, 1);
        EXPECT_EQ(g_windowState.m_mileageActive, 1);
    }
    // Inactive: hidden, the values stay.
    Receive({Mileage(0, 9, 99, 1)});
    auto* w = Win<UIMileageWnd>(267);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_show, 0);
    // 5 and 2 are from the last active case. The 99 points and grade 9 of the inactive packet are
    // not taken over.
    EXPECT_EQ(w->m_points, 5);
    EXPECT_EQ(w->m_grade, 2);
    EXPECT_EQ(g_windowState.m_mileageActive, 0);
}

// ---- item changes

TEST_F(FeaturePacketsTest, ACardChangeForAnEmptySlotWritesNothingBack) {
    // The location mask 0x10 is bit 4, which is why equipment slot 4 is read. The slot is empty,
    // and a card written into it would make an item out of nothing.
    Receive({EquipCard(0x10, 1, 4001, 1)});
    CItemRecord slot;
    g_equipState.GetEquipSlotItem(slot, 4);
    EXPECT_EQ(slot.GetItemId(), 0);
    CItemRecord armour;
    armour.SetItemId(2301);
    armour.m_index = 7;
    armour.m_count = 1;
    armour.m_location = 0x10;
    g_equipState.SetEquipSlotItem(4, armour);
    // The second packet names card position 9, beyond the item's card slots. It must be ignored,
    // and the card placed by the first must remain.
    Receive({EquipCard(0x10, 1, 4001, 1), EquipCard(0x10, 9, 4002, 1)});
    g_equipState.GetEquipSlotItem(slot, 4);
    EXPECT_EQ(slot.m_slot[1], 4001);
    // Card id 0 takes the card out of the position again.
    Receive({EquipCard(0x10, 1, 0, 3)});
    g_equipState.GetEquipSlotItem(slot, 4);
    EXPECT_EQ(slot.m_slot[1], 0);
}

TEST_F(FeaturePacketsTest, AnUpgradeKeepsThePresentOptionsInOrder) {
    CItemRecord sword;
    sword.SetItemId(1201);
    sword.m_index = 3;
    sword.m_count = 1;
    g_itemState.m_inventoryList.push_back(sword);
    Receive(
        {ItemUpgraded(3, 7, {11, 12, 13, 14}, {{0, 5, 0}, {7, 20, 1}, {0, 6, 0}, {9, 40, 2}, {0, 0, 0}})});
    CItemRecord up;
    g_itemState.FindInventoryItemByIndex(up, 3);
    EXPECT_EQ(up.m_refiningLevel, 7);
    EXPECT_EQ(up.m_slot[0], 11);
    EXPECT_EQ(up.m_slot[3], 14);
    // Five options arrive, three of them with id 0. Those are left out and the others move up, so
    // the options at positions 1 and 3 of the packet end up at 0 and 1.
    ASSERT_EQ(up.m_optionCount, 2);
    EXPECT_EQ(up.m_options[0].id, 7);
    EXPECT_EQ(up.m_options[0].value, 20);
    EXPECT_EQ(up.m_options[1].id, 9);
    EXPECT_NE(g_windowMgr.GetWindow(12), nullptr);
    // An index the inventory does not hold adds nothing.
    const size_t before = g_itemState.m_inventoryList.size();
    // Five options left at their defaults, since the packet has room for five whether they are
    // used or not.
    const Attachment::Option none[5];
    Receive({ItemUpgraded(99, 1, {1, 2, 3, 4}, none)});
    EXPECT_EQ(g_itemState.m_inventoryList.size(), before);
}

TEST_F(FeaturePacketsTest, NegativeTradeMoneySendsModeMessage53AndIsStored) {
    std::vector<int> modeMsgs;
    CGameMode::s_onMsg = [&](int m, intptr_t, intptr_t, intptr_t) { modeMsgs.push_back(m); };
    // Item id 0 marks the entry as money. The amount is signed and is stored as it came, -20
    // included.
    Receive({TradeItemAdded(0, -20)});
    EXPECT_EQ(std::count(modeMsgs.begin(), modeMsgs.end(), 53), 1);
    EXPECT_EQ(g_shopState.m_exchangeOtherMoney, -20);
    CGameMode::s_onMsg = nullptr;
}

TEST_F(FeaturePacketsTest, SpecialShopListsOnlyGoodsInStockAndResultHeights) {
    Receive({SpecialShopList({{501, 10, 3, 15, 2}, {502, 10, 0, 15, 3}, {503, 20, -1, 15, 4}})});
    // The stock decides: 3 is listed, while 0 and -1 are left out.
    ASSERT_EQ(g_itemState.m_npcShopList.size(), 1u);
    EXPECT_EQ(g_itemState.m_npcShopList.front().GetItemId(), 501);
    // Goods listed twice under one index are one entry of both amounts.
    Receive({SpecialShopList({{501, 10, 3, 15, 2}, {504, 10, 2, 15, 5}, {501, 10, 4, 15, 2}})});
    ASSERT_EQ(g_itemState.m_npcShopList.size(), 2u);
    // Item 501 appears twice under index 2, so its amounts add up to 3 + 4 = 7. Item 504 has index
    // 5 and stays an entry of its own.
    EXPECT_EQ(g_itemState.m_npcShopList.front().m_count, 7);
    EXPECT_EQ(g_itemState.m_npcShopList.back().m_count, 2);
    EXPECT_NE(g_windowMgr.GetWindow(254), nullptr);
    EXPECT_NE(g_windowMgr.GetWindow(255), nullptr);
    // Each list tells both windows to take it: the resize, then the listing.
    for (int id : {254, 255}) {
        // Other messages are filtered out, so what is compared is the order of these two. Two
        // lists have come by now, hence the pair appears twice.
        std::vector<int> told;
        for (const auto& [msg, a, b] : MsgsOf(id))
            if (msg == 36 || msg == 23)
                told.push_back(msg);
        EXPECT_EQ(told, (std::vector<int>{36, 23, 36, 23})) << id;
    }
    const std::pair<std::vector<uint16_t>, intptr_t> cases[] = {{{501, 502}, 120}, {{501, 502, 503}, 216}};
    for (const auto& [ids, height] : cases) {
        // Each case needs a new result window. Items left from the case before would spoil both
        // the counts and the height.
        g_windowMgr.DeleteWindow(256);
        Receive({SpecialShopResult(1, ids)});
        auto* w = Win<ResultSpy>(256);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_items.size(), ids.size());
        EXPECT_EQ(w->m_itemList.size(), ids.size());
        // After the window's own first listing: the height for the entries, then the list.
        ASSERT_GE(w->m_msgs.size(), 2u);
        // The window sends itself messages while it is being set up, so the check counts from the
        // end: second to last is the resize with the height, last is the listing.
        const size_t n = w->m_msgs.size();
        EXPECT_EQ(w->m_msgs[n - 2], std::make_pair(36, height));
        EXPECT_EQ(w->m_msgs[n - 1].first, 23);
        EXPECT_EQ(w->m_h, height);
    }
    Receive({SpecialShopResult(0, {501})});
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(3043)});
    // Amounts whose sum passes the int range stop at its top.
    Receive({SpecialShopList({{501, 10, 2000000000, 15, 2}, {501, 10, 2000000000, 15, 2}})});
    ASSERT_EQ(g_itemState.m_npcShopList.size(), 1u);
    EXPECT_EQ(g_itemState.m_npcShopList.front().m_count, 2147483647);
}

TEST_F(FeaturePacketsTest, TwoPackageLogsADayTakeANumberAndTheNameStaysInItsFolder) {
    plat::SetManualWallClock(1767225600); // 2026-01-01 UTC
    // The total is 3 + 2 * 2147483647 = 4294967297, one more than 32 bits can count, so a 32-bit
    // sum would print 1.
    Receive({PackageTest(501, {{502, 1, 3}, {503, 2, 0x7FFFFFFF}, {504, 3, 0x7FFFFFFF}})});
    Receive({PackageTest(501, {})});
    // The test relies on the listing giving the plain name before the one with _1, since it reads
    // the first log as files[0].
    const std::vector<std::string> files = plat::fs::List("PackageItemTest");
    ASSERT_EQ(files.size(), 2u);
    // The expected date is taken from the local time under the fixed clock, because the local day
    // can differ from the UTC day.
    const plat::DateTime d = plat::LocalTime();
    const std::string date =
        std::to_string(d.year) + "_" + std::to_string(d.month) + "_" + std::to_string(d.day);
    std::vector<uint8_t> first, second;
    ASSERT_TRUE(plat::fs::ReadFile("PackageItemTest\\" + files[0], first));
    ASSERT_TRUE(plat::fs::ReadFile("PackageItemTest\\" + files[1], second));
    EXPECT_NE(files[0].find("(" + date + ").txt"), std::string::npos) << files[0];
    EXPECT_NE(files[1].find("(" + date + ")_1.txt"), std::string::npos) << files[1];
    const std::string text(first.begin(), first.end());
    EXPECT_NE(text.find("Unpacked 4294967297 Packages\n"), std::string::npos) << "the total in 64 bits";
    // A package without contents still writes a complete log, with both frame lines and a total of
    // 0.
    EXPECT_EQ(std::string(second.begin(), second.end()),
              "============================START============================\n"
              "============================END============================\n"
              "Unpacked 0 Packages\n");
    // The folder goes at the end. Logs left in it would raise the number in the next run's file
    // names and break the count of two.
    plat::fs::RemoveTree("PackageItemTest");
    plat::SetManualWallClock(0);
}

// ---- item boxes

TEST_F(FeaturePacketsTest, ASecondBoxOpenKeepsTheFirstItem) {
    // The second packet comes while the box for 12345 is open and must not replace its item with
    // 999.
    Receive({U16Only(0x0a4e, 12345), U16Only(0x0a4e, 999)});
    auto* box = Win<RecordingWindow<UILapineBoxWnd>>(290);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_boxItemId, 12345);
    box->SetOkDisabled(1);
    // Result 5 is a failure: the window stays open and stops waiting, so the user can try again.
    // Result 0 below closes it.
    Receive({U16Only(0x0a50, 5)});
    EXPECT_EQ(box->m_waiting, 0);
    ASSERT_FALSE(box->m_msgs.empty());
    EXPECT_EQ(box->m_msgs.back().first, 111);
    Receive({U16Only(0x0a50, 0)});
    EXPECT_EQ(g_windowMgr.GetWindow(290), nullptr);
}

TEST_F(FeaturePacketsTest, AnEmptyMergeListAnswersAndOpensNothing) {
    Receive({MergeList({})});
    // The answer is the bare id 0x0974. It goes out although no window opens.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x74, 0x09}));
    EXPECT_EQ(g_windowMgr.GetWindow(227), nullptr);
    Receive({MergeList({2, 3})});
    ASSERT_NE(Win<MergeSpy>(227), nullptr);
    EXPECT_EQ(Win<MergeSpy>(227)->m_indexes, (std::vector<uint16_t>{2, 3}));
    // Result 3 has no text of its own, but the merge is over all the same, so the window must not
    // stay open.
    Receive({MergeResult(2, 5, 3)});
    EXPECT_TRUE(Texts().empty()) << "result 3 prints nothing";
    EXPECT_EQ(g_windowMgr.GetWindow(227), nullptr) << "but closes the window";
}

} // namespace
