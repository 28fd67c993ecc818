// A recording made from a live connection and window events, played back at several speeds in
// place of the network; and recordings that were never closed.
#include "Packets.h"
#include "ReplayFixture.h"
#include "app/WinMain.h"
#include "actor/GameActor.h"
#include "mode/game/GameMode.h"
#include "mode/game/replay/ModeReplayBlocks.h"
#include "mode/game/replay/ModeReplayPlayback.h"
#include "mode/game/replay/ModeReplayRecorders.h"
#include "mode/game/replay/ReplayUiEvents.h"
#include "navi/NavigationMgr.h"
#include "net/Connection.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayPacketSource.h"
#include "replay/ReplayRecording.h"
#include "state/GameState.h"
#include "ui/UIWindow.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shop/CooltimerMgr.h"

#include <gtest/gtest.h>

namespace {
using namespace replay_test;

/// A window of the test that records its events into the replay.
struct EventWindow : UIWindow {
    // The id comes back as the first word of the recorded event's payload.
    EventWindow() { m_id = 42; }
};

SReplayStartInfo Info() {
    SReplayStartInfo info;
    info.charName = "Aldric";
    // Copies the six letters without a closing zero; the rest of mapName stays as the structure's
    // own initialisation left it.
    std::memcpy(info.mapName, "velmor", 6);
    info.cellX = 150;
    info.cellY = 120;
    info.direction = 4;
    info.serverType = 1;
    info.sex = 1;
    return info;
}

// Joins the process-wide manager to a real local connection through the packet source, so packets
// take the same way as in the game: peer, connection, source, manager.
class ReplayRoundTrip : public ReplayTest {
  protected:
    void SetUp() override {
        ReplayTest::SetUp();
        mgr = CReplayMgr::GetInstance();
        // The manager is a singleton that survives from one test to the next, so file, state,
        // speed and chat option are put back here.
        mgr->Close();
        mgr->SetState(1);
        mgr->speed = 1;
        mgr->header.options[6] = 0;
        g_windowMgr = UIWindowMgr();
        ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
        ASSERT_TRUE(peer.Accept());
    }
    void TearDown() override {
        mgr->Close();
        mgr->SetState(1);
        mgr->header.options[6] = 1;
        g_equipState.m_equipWndFlag = 0;
        ReplayTest::TearDown();
    }
    /// One frame of the game mode: the peer's bytes arrive, the pump runs, the clock ticks.
    std::vector<Bytes> Frame(const std::vector<Bytes>& fromPeer = {}) {
        size_t n = 0;
        for (const Bytes& p : fromPeer) {
            EXPECT_TRUE(peer.Send(p));
            n += p.size();
        }
        // Waits until all the bytes sent have arrived; otherwise a packet could slip into a later
        // frame and change the order and stamps the tests expect.
        if (n) {
            EXPECT_TRUE(nettest::PollUntil(conn, [&] { return size_t(conn.RecvQueue().Size()) >= n; }));
        }
        // Called once per frame before the first Next; these calls are also what the periodic
        // header update is counted by.
        source.BeginPump();
        std::vector<Bytes> got;
        Bytes buf(65535);
        uint16_t len = 0;
        while (source.Next(buf.data(), &len))
            got.emplace_back(buf.begin(), buf.begin() + len);
        // Ticks after the pump, so the packets of a frame are released against the clock that the
        // frame before left behind.
        mgr->Tick();
        plat::AdvanceTime(16);
        return got;
    }

    CReplayMgr* mgr = nullptr;
    nettest::Peer peer;
    CVelConnection conn;
    // Declared after conn because it is built with a reference to it, and members are built in the
    // order of their declaration.
    CReplayPacketSource source{conn, *CReplayMgr::GetInstance()};
    CReplayFileList list;
};

TEST_F(ReplayRoundTrip, PlaybackHandsBackTheRecordedPacketsByTheirStamps) {
    const Bytes mapProps = Packet(0x1d6, 4, 0x61), mapKind = Packet(0x99b, 8, 0x62);
    const Bytes walk = Packet(0x73, 11, 0x63), chat = VarPacket(0x8d, 12, 0x64), other = Packet(0x7d, 2, 0);
    // Nothing records yet, but the manager keeps copies of these two, and StartRecording writes
    // them as the first records.
    Frame({mapProps, mapKind}); // kept for the start of a recording
    // With the flag set, the start packets include the status packet; where it is 0, as in the
    // next test, they are just the three skill lists.
    g_equipState.m_equipWndFlag = 5;

    int written = 0;
    const Bytes block3 = Join({Rec(1000), Rec(1010, U32(77)), Rec(1001)});
    const Bytes block13 = Join({Rec(7000), Rec(7100, Bytes(252, 9)), Rec(7001)});
    Bytes read3, read13;
    // A row gives the type, the begin and end ids, the read rank, the writer and the reader. Rank
    // 0 is read in the first pass and the others in the second. Row 11 writes nothing and has no
    // reader, yet its writer still runs, which makes the count of three below.
    const SReplayBlock table[] = {
        {3, 1000, 1001, 0, [&] { return ++written, block3; }, [&](const Bytes& b) { return read3 = b, 0; }},
        {11, 0, 0, 8, [&] { return ++written, Bytes{}; }, {}},
        {13, 7000, 7001, 10, [&] { return ++written, block13; },
         [&](const Bytes& b) { return read13 = b, 0; }},
    };
    ASSERT_TRUE(list.SetUserFileName("duel"));
    ASSERT_EQ(StartRecording(*mgr, list, Info(), table), 1);
    EXPECT_EQ(mgr->state, 2);
    EXPECT_EQ(written, 3);
    // Moves the clock off 0, so that the live packets get stamps above 0 and can be told from the
    // start packets.
    plat::AdvanceTime(16);

    EventWindow window;
    std::vector<Bytes> sent;
    for (int f = 0; f < 30; ++f) {
        std::vector<Bytes> now = {walk, other};
        // Chat is received from the first frame but recorded from frame 10 on, which leaves 20
        // chat records out of 30.
        if (f == 10)
            mgr->header.options[6] = 1;
        now.push_back(chat);
        EXPECT_EQ(Frame(now).size(), 3u) << "the pump sees every packet while recording";
        sent.push_back(walk);
        if (f >= 10)
            sent.push_back(chat);
        if (f % 7 == 0) {
            // Fires in frames 0, 7, 14, 21 and 28, after the frame's packets, so the event follows
            // them in the file.
            window.RecordReplayEvent(f, 2, 3, 4);
            // The event is packet 2222 with sub id 900 and its own length: 6 bytes of head and
            // five words make 26.
            Bytes event = Join(
                {Bytes{0xAE, 0x08, 0x84, 0x03, 26, 0}, U32(42), U32(uint32_t(f)), U32(2), U32(3), U32(4)});
            sent.push_back(event);
        }
    }
    Frame({mapProps});
    sent.push_back(mapProps);
    for (int f = 0; f < 10; ++f) // the end lies a few frames after the last packet
        Frame();
    // Since the start the test has moved the clock 42 times by 16 ms, 672 ms in all, so the whole
    // seconds are 0.
    const uint32_t length = plat::TimeMs() - mgr->startTime;
    EXPECT_EQ(StopRecording(*mgr), uint32_t(length / 1000) << 24) << "under a minute: seconds only";
    EXPECT_EQ(mgr->header.playLength, length);
    EXPECT_EQ(mgr->state, 1);
    EXPECT_FALSE(mgr->IsOpen());

    const Bytes file = ReadAll(folder.Path() / "Replay" / "duel.vrf");
    // The index starts at 112, slot 1 lies 10 bytes on, and its offset field follows 2 bytes of
    // type and 4 of size.
    const auto records = ReadRecords(file, Le32(&file[112 + 10 + 6]));
    // Start packets come in a fixed order, in which 0x99b precedes 0x1d6 although it was received
    // second. With the 56 live records this makes 62.
    std::vector<Bytes> expected = {mapKind,
                                   mapProps,
                                   g_skillState.BuildSkillListPacket(0x10f),
                                   g_skillState.BuildSkillListPacket(0x235),
                                   g_skillState.BuildSkillListPacket(0x29d),
                                   g_gameState.BuildStatus673Packet()};
    expected.insert(expected.end(), sent.begin(), sent.end());
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].data, expected[i]) << i;
        EXPECT_EQ(records[i].time == 0, i < 6) << "start packets carry no stamp: " << i;
    }

    ASSERT_TRUE(list.Scan());
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_STREQ(list.GetEntryName(0), "duel.vrf");
    for (float speed : {1.0f, 4.0f, 0.25f}) {
        list.Select(0);
        ASSERT_EQ(list.OpenSelected(replay::kOpenPlay, 0, 0), 1) << speed;
        // Holds the replay in the paused state while the blocks are read back, so no record is
        // released before the game state is there.
        mgr->SetState(6);
        EXPECT_STREQ(mgr->header.charName, "Aldric");
        EXPECT_STREQ(mgr->header.mapName, "velmor");
        // The first pass takes the rows of rank 0 and the second the others, so block 13 is not
        // expected until the pass below.
        ReadReplayBlocks(*mgr, table, true);
        EXPECT_EQ(read3, block3);
        ReadReplayBlocks(*mgr, table, false);
        EXPECT_EQ(read13, block13);
        // The order matters: rewind to the first record, enter state 7, then clear the counters
        // left by the last run, then start the clock.
        mgr->RewindToRecords();
        mgr->speed = speed;
        mgr->SetState(7);
        mgr->ResetCounters();
        mgr->StartClock();
        std::vector<Bytes> played;
        size_t next = 0;
        // The limit guards against a replay that never ends. At speed 0.25 a frame adds 4 ms, so
        // 672 ms need about 168 frames.
        for (int f = 0; f < 5000 && mgr->state == 7; ++f) {
            // Read before the frame because the Tick at its end moves the clock on, and the
            // packets were released by the older value.
            const uint32_t clockBefore = mgr->clock;
            for (Bytes& p : Frame({})) {
                ASSERT_LT(next, records.size());
                EXPECT_GE(clockBefore, records[next].time) << "released before its stamp at " << speed;
                ++next;
                played.push_back(std::move(p));
            }
            // The client goes on sending during playback; these packets must be held back from the
            // connection, which the read on the peer's side checks.
            Bytes ask = Packet(0x7d, 2, 0);
            conn.SendPacket(2, ask.data());
        }
        EXPECT_EQ(played, expected) << speed;
        EXPECT_EQ(mgr->state, 6) << "stopped at the end";
        EXPECT_TRUE(peer.Read(1, 50).empty()) << "nothing reaches the server during playback";
    }
}

// The client ending while a recording runs (or stands in a map change) closes it as the stop
// message would: the file has its final header, its play length and every record.
TEST_F(ReplayRoundTrip, TheClientsEndClosesARunningRecording) {
    for (int state : {2, 3}) {
        SCOPED_TRACE(state);
        const std::string name = "exit" + std::to_string(state);
        // Copies left in the singleton by an earlier test would add start packets and upset the
        // count of 23 below.
        for (SReplayPacketCopy& kept : mgr->packetCopies)
            kept.data.clear();
        ASSERT_TRUE(list.SetUserFileName(name.c_str()));
        ASSERT_EQ(StartRecording(*mgr, list, Info(), {}), 1);
        for (int f = 0; f < 20; ++f)
            Frame({Packet(0x73, 11, uint8_t(f))});
        mgr->SetState(state);
        // Taken before the shutdown, which closes the recording and so fixes its play length.
        const uint32_t length = plat::TimeMs() - mgr->startTime;
        DestroySingletons();
        EXPECT_EQ(mgr->state, 1);
        EXPECT_FALSE(mgr->IsOpen());

        const Bytes file = ReadAll(folder.Path() / "Replay" / (name + ".vrf"));
        // A second manager reads the file, so the header comes from disk and not from what the
        // recorder still held in memory.
        CReplayMgr m;
        ASSERT_TRUE(m.Open(("Replay\\" + name + ".vrf").c_str(), replay::kOpenPlay));
        EXPECT_EQ(m.header.magicCopy, replay::kMagic) << "the closing header, not a periodic one";
        EXPECT_EQ(m.header.playLength, length);
        EXPECT_EQ(m.header.recordCount, 3u + 20u) << "three skill lists and the packets";
        EXPECT_EQ(m.header.endOffset, file.size());
        m.Close();
    }
}

TEST_F(ReplayRoundTrip, UnclosedRecordingsPlayWhatTheLastUpdateCounted) {
    auto record = [&](const char* name, int pumpCalls) {
        // A recorder of its own, not the singleton, so that it can go out of scope with its file
        // still unfinished.
        CReplayMgr rec;
        CReplayPacketSource src(conn, rec);
        list.SetUserFileName(name);
        EXPECT_EQ(StartRecording(rec, list, Info(), {}), 1);
        Bytes buf(65535);
        uint16_t len = 0;
        for (int i = 0; i < pumpCalls; ++i) {
            plat::AdvanceTime(10);
            const Bytes p = Packet(0x73, 11, uint8_t(i));
            // Puts the packet straight into the receive queue; over a thousand rounds need no
            // socket and no waiting.
            conn.FeedReceived(p.data(), int(p.size()));
            src.BeginPump();
            while (src.Next(buf.data(), &len)) {
            }
        }
        g_replayPlaying = 0;
        // The recorder goes without Close: the file keeps what it had.
    };
    // 1199 pump calls stop one short of the first periodic update, so the index in the file is
    // still all zeros and the open is refused.
    record("early", 1199);
    CReplayMgr m;
    EXPECT_FALSE(m.Open("Replay\\early.vrf", replay::kOpenPlay)) << "no index was ever written";

    record("late", 1250);
    const Bytes file = ReadAll(folder.Path() / "Replay" / "late.vrf");
    ASSERT_TRUE(m.Open("Replay\\late.vrf", replay::kOpenPlay));
    // The update runs in the 1200th pump call before that call's packet is read, so 3 + 1199 =
    // 1202 records are counted.
    const uint32_t counted = 3 + 1199; // the three skill lists, then the packets before the 1200th pump call
    EXPECT_EQ(m.header.recordCount, counted);
    const auto records = ReadRecords(file, m.index[1].offset);
    // The file really holds 1253 records; the 51 after the update are on disk but the header does
    // not know of them.
    ASSERT_EQ(records.size(), 3u + 1250u);
    // Index 1202 - 2 = 1200 is the next to last of the counted records, which end at index 1201.
    EXPECT_EQ(m.header.playLength, records[counted - 2].time) << "recomputed from the records";
    EXPECT_GT(m.header.playLength, 0u);
    m.RewindToRecords();
    m.SetState(7);
    // Makes every stamp due at once, so the count in the header is what ends the loop.
    m.clock = 0x7FFFFFFF;
    Bytes buf(65535);
    uint16_t id = 0;
    uint32_t played = 0;
    while (m.ReadRecord(buf.data(), &id))
        ++played;
    EXPECT_EQ(played, counted);
    // Leaves playback so that the global flag does not stay set.
    m.SetState(1);
}

} // namespace

// The amount offered in a trade, the chat-room set-up, the capture aim and the whisper target go into a running recording as
// interface events stamped when they happen; the whisper only while chat is recorded.
TEST_F(ReplayRoundTrip, TheModesOwnEventsAreWrittenOnlyWhileRecording) {
    const int32_t values[4] = {1, 0, 0, 20};
    // Without a running recording the calls return false and write nothing, so the game can make
    // them at any time.
    EXPECT_FALSE(modereplay::RecordChatRoomSetup(*mgr, "Velmor", "pw", values)) << "nothing records";
    EXPECT_FALSE(modereplay::RecordExchangeAmount(*mgr, 1500));
    ASSERT_TRUE(list.SetUserFileName("events"));
    ASSERT_EQ(StartRecording(*mgr, list, Info(), {}), 1);
    plat::AdvanceTime(500);
    mgr->header.options[6] = 0;
    EXPECT_TRUE(modereplay::RecordExchangeAmount(*mgr, 1500));
    EXPECT_TRUE(modereplay::RecordChatRoomSetup(*mgr, "Velmor", "pw", values));
    EXPECT_FALSE(modereplay::RecordWhisperTarget(*mgr, "Mira", "hello")) << "chat is not recorded";
    // Both the message number and its first value must fit: 69 with 5 and 70 with 10000 are
    // refused, 69 with 10000 is written.
    EXPECT_FALSE(modereplay::RecordModeMessage(*mgr, 69, 5, 150001, 0)) << "only the capture aim";
    EXPECT_FALSE(modereplay::RecordModeMessage(*mgr, 70, 10000, 150001, 0));
    EXPECT_TRUE(modereplay::RecordModeMessage(*mgr, 69, 10000, 150001, 0));
    // The option is looked up at each event, so a whisper is recorded as soon as chat is switched
    // on in mid-recording.
    mgr->header.options[6] = 1;
    EXPECT_TRUE(modereplay::RecordWhisperTarget(*mgr, "Mira", "hello"));
    Frame();
    StopRecording(*mgr);

    const Bytes file = ReadAll(folder.Path() / "Replay" / "events.vrf");
    const auto records = ReadRecords(file, Le32(&file[112 + 10 + 6]));
    ASSERT_GE(records.size(), 4u);
    const std::vector<Bytes> want = {replayui::ExchangeAmountEvent(1500), replayui::ChatRoomSetupEvent("Velmor", "pw", values),
                                     replayui::ModeMessageEvent(69, 10000, 150001, 0),
                                     replayui::WhisperTargetEvent("Mira", "hello")};
    for (size_t i = 0; i < want.size(); ++i) {
        // Counts back from the end because the start packets come first. The refused events would
        // shift this window if one had been written.
        const auto& r = records[records.size() - want.size() + i];
        EXPECT_EQ(r.data, want[i]) << i;
        // The clock does not move between the four events, so they share a stamp and their order
        // in the file is the order of the calls.
        EXPECT_EQ(r.time, 500u) << "stamped when it happened: " << i;
    }
}

namespace {

// The navigation manager's row of the block table: its state goes into block 23 at the start of
// a recording and comes back from it at playback, after the game state's blocks.
TEST_F(ReplayRoundTrip, TheGuidesStateTravelsInBlock23) {
    const auto row = std::find_if(ReplayBlocks().begin(), ReplayBlocks().end(),
                                  [](const SReplayBlock& b) { return b.type == 23; });
    ASSERT_NE(row, ReplayBlocks().end());
    EXPECT_EQ(row->beginId, 8000);
    EXPECT_EQ(row->endId, 8001);
    EXPECT_GT(row->readRank, 0) << "read by the game mode, not the login";
    g_navigationMgr.ResetRoute(true);
    g_navigationMgr.ClearTables();
    // The map has to stay registered until playback is checked, because the restored result must
    // point to this very object.
    auto* velmor = new CNavi_Map(0, "velmor", "Velmor", 40, 40, 5001);
    g_navigationMgr.AddMap(velmor);
    g_navigationMgr.m_results = {NaviSearchResult(1, velmor, -1, -1, "velmor")};
    g_navigationMgr.m_text = "velmor";
    // 6 sets bits 1 and 2 and leaves bit 0 clear, so the restored options have to be a mix and not
    // all on or all off.
    g_navigationMgr.SetRouteOptionBits(6);

    ASSERT_TRUE(list.SetUserFileName("guide"));
    // The span makes a table of this one row, so no other block is written or read.
    ASSERT_EQ(StartRecording(*mgr, list, Info(), std::span(row, 1)), 1);
    StopRecording(*mgr);
    // Wipes the route and options so that they can come back from the file alone. The map table
    // stays, since the restored result needs its map.
    g_navigationMgr.ResetRoute(true);
    g_navigationMgr.SetRouteOptionBits(0);

    ASSERT_TRUE(list.Scan());
    list.Select(0);
    ASSERT_EQ(list.OpenSelected(replay::kOpenPlay, 0, 0), 1);
    mgr->SetState(6);
    ReadReplayBlocks(*mgr, std::span(row, 1), false);
    EXPECT_EQ(g_navigationMgr.m_text, "velmor");
    ASSERT_EQ(g_navigationMgr.m_results.size(), 1u);
    EXPECT_EQ(g_navigationMgr.m_results[0].record, velmor);
    EXPECT_TRUE(g_navigationMgr.m_optItemRoutes && g_navigationMgr.m_optAirship && !g_navigationMgr.m_optServices);
    mgr->Close();
    g_navigationMgr.ResetRoute(true);
    // The manager is global, so the test's map and route are removed before other tests run.
    g_navigationMgr.ClearTables();
    g_navigationMgr.SetRouteOptionBits(0);
}

// The player's status icons come back from block 17 as the map of a replay starts, each one with
// a time limit with its cool-down timer, as the status packet that made it gave one.
TEST_F(ReplayRoundTrip, StatusIconsComeBackWithTheirTimers) {
    const auto row = std::find_if(ReplayBlocks().begin(), ReplayBlocks().end(), [](const SReplayBlock& b) {
        return b.type == modereplay::kStatusIconBlock;
    });
    ASSERT_NE(row, ReplayBlocks().end());
    // A copy of the row, so that its writer can be replaced by one with fixed icons while the
    // shared table stays as it is.
    SReplayBlock block = *row;
    const uint32_t now = plat::TimeMs();
    block.write = [now] {
        // An icon holds its type, its end time and three more values; the second has 60000 ms left
        // of 90000, the first no limit.
        const modereplay::SStatusIconEntry icons[] = {
            {12, 999999, {0, 0, 0}}, // no time limit
            {46,
             static_cast<int32_t>(now + 60000),
             {1, 90000, 60000}}, // a minute of a minute and a half left
        };
        return modereplay::WriteStatusIconBlock(icons, now);
    };
    ASSERT_TRUE(list.SetUserFileName("icons"));
    ASSERT_EQ(StartRecording(*mgr, list, Info(), std::span(&block, 1)), 1);
    StopRecording(*mgr);
    ASSERT_TRUE(list.Scan());
    list.Select(0);
    ASSERT_EQ(list.OpenSelected(replay::kOpenPlay, 0, 0), 1);
    mgr->SetState(6);
    // The timer manager must exist before the icons are read, as restoring a limited one creates
    // its timer there.
    ASSERT_TRUE(CCooltimerMgr::CreateInstance());
    CGameMode mode;
    g_statusChangeCount = 0;
    ReadReplayStatusIcons(mode, *mgr);
    EXPECT_EQ(g_statusChangeCount, 2) << "the player's set-up restores the statuses' effects";
    g_statusChangeCount = 0;
    ASSERT_EQ(CGameMode::s_statusRecords.size(), 2u);
    EXPECT_EQ(CGameMode::s_statusRecords[1].type, 46);
    EXPECT_EQ(g_cooltimerMgr->FindTimer(12), nullptr) << "no limit, no timer";
    const CCooltimer* timer = g_cooltimerMgr->FindTimer(46);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->m_duration, 90000u);
    EXPECT_EQ(timer->m_startTime, 0u) << "the recorded time less the recorded remainder";
    // 90000 ms of duration less the 60000 left gives 30000 already run, so the timer resumes a
    // third of the way through.
    EXPECT_EQ(timer->m_elapsedOffset, 30000u);
    CCooltimerMgr::DestroyInstance();
    // The status lists are static members that outlive the mode object, so they are emptied by
    // hand for the tests that follow.
    CGameMode::s_statusRecords.clear();
    CGameMode::s_statusIds.clear();
    mgr->Close();
}

} // namespace
