// The recorder's states, clock, speeds, filters and the release of records during playback.
#include "ReplayFixture.h"
#include "net/PacketLengthTable.h"

#include <gtest/gtest.h>

namespace {
using namespace replay_test;

// Exercises the manager by direct calls, with the clock moved by hand wherever time matters.
// SetState chooses the state and may change the global g_replayPlaying; Tick turns elapsed time
// times speed into the replay clock; ReadRecord hands out the records whose stamps that clock has
// reached. Playback is prepared in a fixed order: rewind, state 7, reset the counters, start the
// clock. The flag outlives each manager, so the tests that change it without the fixture put it
// back to 0.
TEST(ReplayState, CodesSetTheStateAndThePlaybackFlag) {
    struct Case {
        int flagBefore, code, state, flag;
    };
    // Codes 1 to 3 clear the flag and 6 to 8 set it. Code 4 and the unknown codes 0, 9 and -3 fall
    // back to state 1 and leave the flag as it was, while 5 lands in state 6 with the flag still
    // 0.
    const Case cases[] = {
        {1, 4, 1, 1}, {0, 5, 6, 0}, {1, 0, 1, 1}, {0, 9, 1, 0}, {1, 1, 1, 0},  {1, 2, 2, 0},
        {1, 3, 3, 0}, {0, 6, 6, 1}, {0, 7, 7, 1}, {0, 8, 8, 1}, {1, -3, 1, 1},
    };
    CReplayMgr m;
    for (const Case& c : cases) {
        g_replayPlaying = c.flagBefore;
        EXPECT_TRUE(m.SetState(c.code));
        EXPECT_EQ(m.state, c.state) << c.code;
        EXPECT_EQ(g_replayPlaying, c.flag) << c.code;
    }
    g_replayPlaying = 0;
}

TEST(ReplaySpeed, StepsAndTheirFactors) {
    struct Case {
        float speed, up, down, motion, scale;
        int step;
    };
    // The time scale is 1 / speed for the seven known speeds. Stepping moves between 0.25 and 4
    // and stops at both ends; 8 and 16 have factors of their own, but the steps neither reach nor
    // leave them. An unknown speed such as 3 gets neutral factors and step 0.
    const Case cases[] = {
        {0.25f, 0.5f, 0.25f, 1.4f, 4, 1}, {0.5f, 1, 0.25f, 1.2f, 2, 2}, {1, 2, 0.5f, 1.0f, 1, 3},
        {2, 4, 1, 0.8f, 0.5f, 4},         {4, 4, 2, 0.6f, 0.25f, 5},    {8, 8, 8, 0.4f, 0.125f, 6},
        {16, 16, 16, 0.2f, 0.0625f, 7},   {3, 3, 3, 1.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        CReplayMgr m;
        m.speed = c.speed;
        EXPECT_FLOAT_EQ(m.GetMotionDelayFactor(), c.motion) << c.speed;
        EXPECT_FLOAT_EQ(m.GetTimeScale(), c.scale) << c.speed;
        EXPECT_EQ(m.GetSpeedStep(), c.step) << c.speed;
        m.SpeedUp();
        EXPECT_EQ(m.speed, c.up) << c.speed;
        // SpeedUp has just changed the speed, so the start value is put back before stepping down.
        m.speed = c.speed;
        m.SpeedDown();
        EXPECT_EQ(m.speed, c.down) << c.speed;
    }
}

TEST(ReplayPlayTime, PacksHoursMinutesSeconds) {
    struct Case {
        uint32_t ms, hours, minutes, seconds;
    };
    // 3723000 ms is 3723 s, or 1 h 2 min 3 s, packed as 1 | 2 << 16 | 3 << 24. Parts of a second
    // are dropped, and hours run on past 24 since they have 16 bits.
    const Case cases[] = {{3723000, 1, 2, 3}, {999, 0, 0, 0}, {59999, 0, 0, 59}, {90061000, 25, 1, 1}};
    for (const Case& c : cases) {
        CReplayMgr m;
        m.header.playLength = c.ms;
        const uint32_t t = m.GetPlayTime();
        EXPECT_EQ(t & 0xFFFF, c.hours) << c.ms;
        EXPECT_EQ(t >> 16 & 0xFF, c.minutes) << c.ms;
        EXPECT_EQ(t >> 24, c.seconds) << c.ms;
    }
}

TEST(ReplayMenu, BlockedEntriesFollowTheRecordedOptions) {
    CReplayMgr m;
    g_replayPlaying = 0;
    for (int id : {169, 171, 200, 487})
        EXPECT_FALSE(m.IsMenuEntryBlocked(id)) << "idle: nothing is blocked";
    g_replayPlaying = 1;
    struct Case {
        int entry, option;
    };
    const Case byOption[] = {{169, 8}, {171, 2}, {172, 1}, {173, 3}, {176, 5}};
    for (const Case& c : byOption) {
        EXPECT_FALSE(m.IsMenuEntryBlocked(c.entry)) << c.entry;
        m.header.options[c.option] = 0;
        EXPECT_TRUE(m.IsMenuEntryBlocked(c.entry)) << c.entry;
        // The option is switched on again so that the next entry is tested with just its own
        // option off.
        m.header.options[c.option] = 1;
    }
    for (int id : {178, 248, 263, 487})
        EXPECT_FALSE(m.IsMenuEntryBlocked(id)) << id;
    // During playback an entry the manager does not know is blocked, so a new menu entry stays
    // shut until it is listed.
    for (int id : {0, 170, 174, 300})
        EXPECT_TRUE(m.IsMenuEntryBlocked(id)) << id;
    g_replayPlaying = 0;
}

TEST(ReplayFilter, RecordableIdsAndTheChatOption) {
    CReplayMgr m;
    struct Case {
        int id;
        bool chatOn, chatOff;
    };
    // 0x8d and 0x2dc follow the chat option, while 0x7d is refused either way. 99999 and -1 check
    // that ids far outside the packet range are refused.
    const Case cases[] = {
        {2222, true, true},   {0x73, true, true},  {0x7d, false, false},  {0x8d, true, false},
        {0x2dc, true, false}, {0x1d6, true, true}, {99999, false, false}, {-1, false, false},
    };
    for (const Case& c : cases) {
        m.header.options[6] = 1;
        EXPECT_EQ(m.IsRecordable(c.id), c.chatOn) << c.id;
        m.header.options[6] = 0;
        EXPECT_EQ(m.IsRecordable(c.id), c.chatOff) << c.id;
    }
}

TEST(ReplayServerType, MatchesKindTwoOrTheClientsType) {
    CReplayMgr m;
    for (int t : {0, 1, 2}) {
        m.header.serverType = t;
        EXPECT_TRUE(m.IsServerTypeMatch(2)) << t;
    }
    m.header.serverType = 3;
    EXPECT_FALSE(m.IsServerTypeMatch(2));
}

TEST(ReplayPacketCopies, OnlyTheMapPropertyPacketsAreKept) {
    CReplayMgr m;
    const Bytes p = Packet(0x1d6, 4, 7);
    m.StoreLatestPacket(0x1d6, 4, p.data());
    EXPECT_EQ(m.packetCopies[0x1d6].data, p);
    m.StoreLatestPacket(0x73, 4, p.data());
    EXPECT_TRUE(m.packetCopies[0x73].data.empty());
    m.StoreLatestPacket(2818, 4, p.data()); // past the table: ignored, not a write past its end
    m.StoreLatestPacket(70000, 4, p.data());
    m.StoreLatestPacket(-1, 4, p.data());
    // An id that is kept but comes with length 0 leaves its copy empty.
    m.StoreLatestPacket(0x99b, 0, p.data());
    EXPECT_TRUE(m.packetCopies[0x99b].data.empty());
}

class ReplayClock : public ReplayTest {
  protected:
    /// A manager playing a replay of the given length, clock at 0.
    void Play(CReplayMgr& m, uint32_t length) {
        m.header.playLength = length;
        // The state comes before the reset because ResetCounters looks at it: in state 8 it would
        // keep the old clock.
        m.SetState(7);
        m.ResetCounters();
        m.StartClock();
    }
};

TEST_F(ReplayClock, RunsAtTheSpeedAndStopsAtThePlayLength) {
    CReplayMgr m;
    Play(m, 1000);
    plat::AdvanceTime(100);
    EXPECT_EQ(m.Tick(), 1);
    EXPECT_EQ(m.clock, 100u);
    m.speed = 2;
    // The speed applies to time elapsed since the last Tick, so 100 ms at speed 2 add 200 to the
    // 100 already there.
    plat::AdvanceTime(100);
    m.Tick();
    EXPECT_EQ(m.clock, 300u) << "2 ms per elapsed ms";
    m.SetState(6);
    // This Tick has to use up the 5000 ms, or they would be added in one jump when playback
    // resumes.
    plat::AdvanceTime(5000);
    EXPECT_EQ(m.Tick(), 1);
    EXPECT_EQ(m.clock, 300u) << "paused: the clock stands";
    m.SetState(7);
    // 600 ms at speed 2 would carry the clock to 1500; it is cut to the play length, 1000.
    plat::AdvanceTime(600);
    int ends = 0;
    for (int i = 0; i < 5; ++i) {
        // The Tick that reaches the end returns 0 and pauses in state 6, so the four after it find
        // nothing more to report.
        ends += m.Tick() == 0;
        plat::AdvanceTime(100);
    }
    EXPECT_EQ(ends, 1) << "the end is reported once";
    EXPECT_EQ(m.clock, 1000u);
    EXPECT_EQ(m.state, 6);

    g_replayPlaying = 0;
    const uint32_t frames = m.frameCount;
    EXPECT_EQ(m.Tick(), 1);
    EXPECT_EQ(m.frameCount, frames + 1) << "outside playback it only counts frames";
}

TEST_F(ReplayClock, AQuarterSpeedKeepsRunningOnShortFrames) {
    CReplayMgr m;
    Play(m, 100000);
    m.speed = 0.25f;
    // Rounding 0.75 down in each frame would hold the clock at 0 for good. With the fraction
    // carried, 400 frames give 300 ms.
    for (int i = 0; i < 400; ++i) {
        plat::AdvanceTime(3); // 0.75 ms of replay per frame
        m.Tick();
    }
    EXPECT_EQ(m.clock, 300u);
    plat::AdvanceTime(10);
    m.Tick();
    EXPECT_EQ(m.clock, 302u) << "2.5 ms: the half carried";
}

TEST_F(ReplayClock, MapChangeStatesKeepTheClockAndCount) {
    CReplayMgr m;
    Play(m, 5000);
    plat::AdvanceTime(700);
    m.Tick();
    m.recordsDone = 4;
    // State 8 spares both the clock and the record count across a reset; the same reset in state 7
    // sets the clock back to 0.
    m.SetState(8);
    m.ResetCounters();
    m.StartClock();
    EXPECT_EQ(m.clock, 700u);
    EXPECT_EQ(m.recordsDone, 4u);
    m.SetState(7);
    m.ResetCounters();
    EXPECT_EQ(m.clock, 0u);
}

class ReplayPlayback : public ReplayTest {};

TEST_F(ReplayPlayback, RecordsAreReleasedByTheirStampsAndBadOnesPassedOver) {
    const Bytes fixed = Packet(0x73, 11, 0x21);
    const Bytes variable = VarPacket(0x8d, 12, 0x22);
    // Below the table's fixed part but framed by its own length word: the live connection hands it
    // on, so a recording plays it back too.
    const Bytes belowMinimum = VarPacket(0x8d, static_cast<size_t>(CPacketLengthTable::Lookup(0x8d).second) - 1, 0x25);
    Bytes event = {0xAE, 0x08, 0x84, 0x03, 10, 0, 1, 2, 3, 4}; // 2222, sub id 900, own length 10
    // The same event, but its length word claims 40 bytes while the record holds 10.
    Bytes eventLying = event;
    eventLying[4] = 40;
    FileSpec spec;
    spec.records = {
        {0, fixed},
        {0, Packet(0x73, 5, 0x23)}, // not the table's length
        {100, variable},
        {100, belowMinimum},
        {100, Bytes{0x73}},            // under 2 bytes
        {100, VarPacket(0x8d, 12, 0)}, // placeholder: its length word is spoiled below
        {200, event},
        {200, eventLying},
        {300, fixed},
    };
    // The low byte of the length word now says 30 in a record of 12 bytes.
    spec.records[5].data[2] = 30;
    Store("p.vrf", BuildFile(spec));
    CReplayMgr m;
    ASSERT_TRUE(m.Open("Replay\\p.vrf", replay::kOpenPlay));
    // The header counts the four bad records too, so playback must count the ones it passes over
    // or it would never arrive at nine.
    EXPECT_EQ(m.header.recordCount, 9u);
    EXPECT_EQ(m.header.playLength, 300u);
    m.RewindToRecords();
    Bytes buf(65535);
    uint16_t id = 0, len = 0;
    EXPECT_FALSE(m.ReadRecord(buf.data(), &id, &len)) << "not playing";
    m.SetState(7);
    m.ResetCounters();
    m.StartClock();
    auto drain = [&] {
        std::vector<Bytes> got;
        // One call gives one record, so a frame has to keep calling until false to get everything
        // that is due.
        while (m.ReadRecord(buf.data(), &id, &len)) {
            got.emplace_back(buf.begin(), buf.begin() + len);
            EXPECT_EQ(id, PeekPacketId(buf.data()));
        }
        return got;
    };
    EXPECT_EQ(drain(), std::vector<Bytes>{fixed}) << "stamp 0 on the first call";
    plat::AdvanceTime(99);
    m.Tick();
    EXPECT_TRUE(drain().empty()) << "none before its stamp";
    plat::AdvanceTime(1);
    m.Tick();
    // Five records carry stamp 100; the one-byte record and the one with the false length are
    // skipped without ending the run.
    EXPECT_EQ(drain(), (std::vector<Bytes>{variable, belowMinimum}));
    plat::AdvanceTime(100);
    m.Tick();
    EXPECT_EQ(drain(), std::vector<Bytes>{event});
    plat::AdvanceTime(100);
    EXPECT_EQ(m.Tick(), 0) << "the play length is reached";
    // The last stamp equals the play length, so the Tick that makes it due also pauses the replay.
    // ReadRecord gives nothing outside playback, hence the return to state 7.
    m.SetState(7);
    EXPECT_EQ(drain(), std::vector<Bytes>{fixed});
    EXPECT_EQ(m.recordsDone, 9u);
    EXPECT_TRUE(drain().empty());
}

TEST_F(ReplayPlayback, ACutFileEndsPlaybackAsTheEndDoes) {
    FileSpec spec;
    spec.records = {{0, Packet(0x73, 11, 1)}, {50, Packet(0x73, 11, 2)}, {60, Packet(0x73, 11, 3)}};
    // With the automatic counts off, the header keeps promising three records and 900 ms, which
    // the cut file cannot supply.
    spec.autoCounts = false;
    spec.header.recordCount = 3;
    spec.header.playLength = 900;
    Bytes file = BuildFile(spec);
    // Each record is 10 + 11 = 21 bytes, so taking 15 leaves 6 bytes of the third one, less than
    // its head.
    file.resize(file.size() - 15); // the last record loses its data
    Store("cut.vrf", file);
    CReplayMgr m;
    ASSERT_TRUE(m.Open("Replay\\cut.vrf", replay::kOpenPlay));
    m.RewindToRecords();
    m.SetState(7);
    m.ResetCounters();
    m.StartClock();
    // The clock passes all three stamps, so the cut alone can hold back the third record.
    plat::AdvanceTime(100);
    m.Tick();
    Bytes buf(65535);
    uint16_t id = 0;
    int got = 0;
    while (m.ReadRecord(buf.data(), &id))
        ++got;
    EXPECT_EQ(got, 2);
    // The clock stands at 100, far from 900: the end is reported because reading ran out, not
    // because the time did.
    EXPECT_EQ(m.Tick(), 0) << "the control window hears of the end";
    EXPECT_EQ(m.state, 6);
}

TEST_F(ReplayPlayback, ASecondOpenClosesTheFirstFile) {
    FileSpec spec;
    spec.records = {{0, Packet(0x73, 11, 1)}};
    Store("one.vrf", BuildFile(spec));
    spec.header.charName = "Brenna";
    Store("two.vrf", BuildFile(spec));
    CReplayMgr m;
    ASSERT_TRUE(m.Open("Replay\\one.vrf", replay::kOpenPlay));
    ASSERT_TRUE(m.Open("Replay\\two.vrf", replay::kOpenPlay));
    EXPECT_STREQ(m.header.charName, "Brenna");
    // A failed open does not fall back to the file before it; two.vrf is closed by then.
    EXPECT_FALSE(m.Open("Replay\\none.vrf", replay::kOpenPlay));
    EXPECT_FALSE(m.IsOpen());
}

} // namespace
