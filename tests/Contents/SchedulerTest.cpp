// The time scheduler on a set wall clock: when schedules run and end, the play-time notices, the
// captcha upload in chunks through the connection, and the character-name retry.
#include "Contents/TimeScheduler/Schedules.h"
#include "Packets.h"
#include "PakFixture.h"
#include "StandInSpies.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "state/GameStateCompanions.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int64_t kT = 1767225600; // 2026-01-01 00:00:00 UTC

/// A schedule that counts its runs and its destruction.
class Counting : public CSchedule {
  public:
    // The start time is passed as 0 because AddSchedule sets it. The id comes from the shared
    // allocator, so ids follow the order of construction.
    Counting(int32_t interval, int32_t kind, std::vector<int64_t>* runs, int* deleted = nullptr,
             int32_t tag = 0, uint32_t key = 0)
        : CSchedule(0, interval, kind, CSchedulerIDAlocator::Next(), tag), m_runs(runs), m_deleted(deleted),
          m_key(key) {}
    // Runs when the scheduler deletes the schedule through its base class. The counter belongs to
    // the test and must outlive the schedule.
    ~Counting() override {
        if (m_deleted)
            ++*m_deleted;
    }
    // Records the run and then hands over to the base class, so the override only observes.
    void OnTime(int64_t now) override {
        m_runs->push_back(now);
        CSchedule::OnTime(now);
    }
    // FindSchedule compares this key together with the type tag.
    uint32_t SearchKey() const override { return m_key; }

  private:
    std::vector<int64_t>* m_runs;
    int* m_deleted;
    uint32_t m_key;
};

class Scheduler : public ::testing::Test {
  protected:
    // CreateInstance refuses to replace an existing scheduler, so one left over is destroyed
    // first. The clocks are set before that, so no schedule sees the real time.
    void SetUp() override {
        plat::SetManualWallClock(kT);
        plat::SetManualClock(true, 100000);
        CTimeScheduler::DestroyInstance();
        ASSERT_TRUE(CTimeScheduler::CreateInstance());
        g_windowMgr = UIWindowMgr();
        windows.Install();
    }
    void TearDown() override {
        CTimeScheduler::DestroyInstance();
        // The mode manager holds only a plain pointer to m_mode, which dies with the fixture, so
        // the pointer must be dropped here.
        g_modeMgr = CModeMgr();
        g_windowMgr = UIWindowMgr();
        CVelConnection::GetInstance().Disconnect();
        ResetMsgStringTable();
        plat::SetManualWallClock(0);
        plat::SetManualClock(false);
    }
    /// One pass a second from now until `until` (inclusive), each at its own time.
    void RunUntil(int64_t until) {
        // The first pass repeats the second at which the clock already stands, and the clock stays
        // at `until`. Two calls in a row therefore process the boundary second twice.
        for (int64_t t = plat::WallClock(); t <= until; ++t) {
            plat::SetManualWallClock(static_cast<std::time_t>(t));
            g_timeScheduler->Process();
        }
    }
    // The fixture owns the mode; the mode manager only gets its address and type.
    void EnterGameMode() {
        m_mode = std::make_unique<CGameMode>();
        g_modeMgr.m_mode = m_mode.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    }
    void Messages() {
        std::string table;
        // A text's id is its position in the table, so the ids before 2348 need rows as well. Each
        // row ends with "#".
        for (int id = 0; id <= 2349; ++id)
            table += (id == 2348   ? std::string("end %1.2d-%1.2d-%1.2d %1.2d:%1.2d:%1.2d")
                      : id == 2349 ? std::string("left %1.2dh %1.2dm")
                                   : "m" + std::to_string(id)) +
                     "#\r\n";
        // The file has to be in the folder before the table is loaded from it.
        folder.Write("data/msgStringTable.txt", table);
        LoadMsgStringTable();
    }

    vel::test::ScopedClientFolder folder;
    WindowMgrSpy windows;
    std::unique_ptr<CGameMode> m_mode;
};

/// The times (seconds after kT) at which chat lines came, with their texts.
struct Line {
    int64_t at;
    std::string text;
    bool operator==(const Line&) const = default;
};
// GoogleTest finds this function by the argument's type and uses it to print a failed comparison,
// for example "3601:left 01h 29m".
void PrintTo(const Line& l, std::ostream* os) { *os << l.at << ":" << l.text; }

} // namespace

// A schedule runs once more than `interval` seconds have passed, not when they are just reached.
// With 5 the first run is at 6; it restarts from there and runs again at 12 and 18. An interval of
// zero or less never runs, and such a schedule stays listed even when it is of the ONCE kind.
TEST_F(Scheduler, WhenSchedulesRunAndEnd) {
    const struct {
        int32_t interval, kind;
        std::vector<int64_t> runs; // seconds after the add
        size_t listedAtEnd;
    } cases[] = {
        {5, CSchedule::REPEAT, {6, 12, 18}, 1},
        {5, CSchedule::ONCE, {6}, 0},
        {1, CSchedule::REPEAT, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}, 1},
        {0, CSchedule::REPEAT, {}, 1},
        {-3, CSchedule::ONCE, {}, 1},
    };
    for (const auto& c : cases) {
        plat::SetManualWallClock(kT);
        // Removes the schedule of the previous case, which points to that case's vector.
        g_timeScheduler->Clear();
        std::vector<int64_t> runs;
        g_timeScheduler->AddSchedule(new Counting(c.interval, c.kind, &runs));
        RunUntil(kT + 20);
        // Back to seconds after the add, the unit of the table.
        for (int64_t& r : runs)
            r -= kT;
        EXPECT_EQ(runs, c.runs) << c.interval << "/" << c.kind;
        EXPECT_EQ(g_timeScheduler->schedules.size(), c.listedAtEnd) << c.interval << "/" << c.kind;
    }
}

TEST_F(Scheduler, AOnceScheduleIsDeletedInThePassAfterItsRun) {
    std::vector<int64_t> runs;
    int deleted = 0;
    g_timeScheduler->AddSchedule(new Counting(5, CSchedule::ONCE, &runs, &deleted));
    plat::SetManualWallClock(kT + 6);
    g_timeScheduler->Process();
    EXPECT_EQ(runs.size(), 1u);
    // The run only ends the schedule; it stays in the list until the next pass removes and deletes
    // it. The clock does not move between the two passes, so time plays no part in the deletion.
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(g_timeScheduler->schedules.size(), 1u);
    g_timeScheduler->Process();
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(g_timeScheduler->schedules.empty());
}

TEST_F(Scheduler, TheStartTimeIsTheAddsNotTheConstructors) {
    std::vector<int64_t> runs;
    auto* s = new Counting(5, CSchedule::ONCE, &runs);
    // A value that would make the schedule due at once if AddSchedule kept it.
    s->startTime = kT - 100;
    plat::SetManualWallClock(kT + 3);
    EXPECT_EQ(g_timeScheduler->AddSchedule(s), s);
    EXPECT_EQ(s->startTime, kT + 3);
    // Null is turned away and not listed, so the list still has one element.
    EXPECT_EQ(g_timeScheduler->AddSchedule(nullptr), nullptr);
    EXPECT_EQ(g_timeScheduler->schedules.size(), 1u);
}

// Times after January 2038 do not wrap: the sum is taken in 64 bits.
TEST_F(Scheduler, TimesBeyond2038) {
    // The start plus 5 is 2147483650, above the 32-bit maximum of 2147483647. The first run comes
    // one second after that sum, the second six seconds later; a third would be due at 2147483663,
    // after the last pass.
    plat::SetManualWallClock(2147483645);
    std::vector<int64_t> runs;
    g_timeScheduler->AddSchedule(new Counting(5, CSchedule::REPEAT, &runs));
    RunUntil(2147483660);
    EXPECT_EQ(runs, (std::vector<int64_t>{2147483651, 2147483657}));
}

TEST_F(Scheduler, FindReturnsTheEarliestMatchInactiveOnesToo) {
    std::vector<int64_t> runs;
    // An interval of 0 keeps these schedules from running, so only the active flag decides what a
    // pass removes. The first two share tag 3 and key 44.
    auto* a = g_timeScheduler->AddSchedule(new Counting(0, CSchedule::REPEAT, &runs, nullptr, 3, 44));
    auto* b = g_timeScheduler->AddSchedule(new Counting(0, CSchedule::REPEAT, &runs, nullptr, 3, 44));
    g_timeScheduler->AddSchedule(new Counting(0, CSchedule::REPEAT, &runs, nullptr, 0, 45));
    a->active = false;
    EXPECT_EQ(g_timeScheduler->FindSchedule(3, 44), a);
    // Tag and key must both match: key 45 exists, but with tag 0.
    EXPECT_EQ(g_timeScheduler->FindSchedule(3, 45), nullptr);
    EXPECT_EQ(g_timeScheduler->FindSchedule(0, 44), nullptr);
    // The pass deletes the inactive schedule, so the search now reaches the second one. The
    // pointer `a` must not be used after this.
    g_timeScheduler->Process();
    EXPECT_EQ(g_timeScheduler->FindSchedule(3, 44), b);
}

TEST_F(Scheduler, OneInstanceIdsInSequenceAndEveryScheduleDeletedAtTheEnd) {
    CTimeScheduler* first = g_timeScheduler;
    // A second create returns false and leaves the first scheduler in place.
    EXPECT_FALSE(CTimeScheduler::CreateInstance());
    EXPECT_EQ(CTimeScheduler::GetInstance(), first);
    std::vector<int64_t> runs;
    int deleted = 0;
    auto* a = new Counting(1, 1, &runs, &deleted);
    auto* b = new Counting(0, 1, &runs, &deleted);
    // The name request takes its id from the same allocator as the others and sets its own type
    // tag, 3.
    auto* c = new CReqNameByGidSchedule(0, 5, 1);
    EXPECT_EQ(b->id, a->id + 1);
    EXPECT_EQ(c->id, b->id + 1);
    EXPECT_GT(a->id, 0);
    EXPECT_EQ(c->typeTag, 3);
    EXPECT_EQ(a->typeTag, 0);
    g_timeScheduler->AddSchedule(a);
    g_timeScheduler->AddSchedule(b);
    g_timeScheduler->AddSchedule(c);
    CTimeScheduler::DestroyInstance();
    // Two, although three schedules were deleted: the name request has no counter.
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(g_timeScheduler, nullptr);
}

// The play-time notices: the end-time lines at their steps, and the run after the last ends it.
TEST_F(Scheduler, PlayTimeNotices) {
    Messages();
    EnterGameMode();
    // Lines come one second after 50, 15, 10, 5, 3 and 1 minutes before the end. With 90 minutes
    // left, the first wait is 5400 - 3000 = 2400, so the line comes at 2401. With 20 minutes left,
    // the 50-minute step has passed and the wait is 1200 - 900 = 300. The last run is due a minute
    // after the end: 5461 and 1261. With no time left the interval stays 3600: one line at 3601,
    // the end at 7202.
    const struct {
        const char* what;
        int32_t left;     // end time - reference time
        int32_t interval; // after SetPeriod
        std::vector<int64_t> lines;
        int64_t endsAt;
    } cases[] = {
        {"90 minutes", 5400, 2400, {2401, 4501, 4801, 5101, 5221, 5341}, 5461},
        {"20 minutes", 1200, 300, {301, 601, 901, 1021, 1141}, 1261},
        {"at the reference", 0, 3600, {3601}, 7202},
        {"before the reference", -50, 3600, {3601}, 7202},
    };
    for (const auto& c : cases) {
        plat::SetManualWallClock(kT);
        std::vector<Line> lines;
        // Set anew in each case because it refers to that case's `lines`. The text pointer is
        // copied into a string at once, so it need not stay valid after the message.
        windows.m_sendMsgAnswer = [&](int msg, intptr_t a, intptr_t b) -> intptr_t {
            if (msg == 1 && b == 0xFFFF)
                lines.push_back({int64_t(plat::WallClock()) - kT, reinterpret_cast<const char*>(a)});
            return 0;
        };
        g_timeScheduler->Clear();
        auto* s = new CPartialShutDownSchedule(kT, 3600, CSchedule::REPEAT);
        // Replaces the interval of 3600 given to the constructor and has to come before the passes
        // that depend on it.
        s->SetPeriod(static_cast<int32_t>(kT + c.left), static_cast<int32_t>(kT));
        EXPECT_EQ(s->interval, c.interval) << c.what;
        g_timeScheduler->AddSchedule(s);
        RunUntil(kT + c.endsAt - 1);
        EXPECT_TRUE(s->active) << c.what;
        RunUntil(kT + c.endsAt);
        // Reading through `s` is still valid here: the run at endsAt only switches the schedule
        // off, and the extra pass below deletes it.
        EXPECT_FALSE(s->active) << c.what;
        std::vector<Line> want;
        const std::string end = c.left == 5400   ? "end 2026-01-01 01:30:00"
                                : c.left == 1200 ? "end 2026-01-01 00:20:00"
                                : c.left == 0    ? "end 2026-01-01 00:00:00"
                                                 : "end 2025-12-31 23:59:10";
        for (int64_t at : c.lines)
            want.push_back({at, end});
        EXPECT_EQ(lines, want) << c.what;
        g_timeScheduler->Process();
        EXPECT_TRUE(g_timeScheduler->schedules.empty()) << c.what;
    }
}

// Two and a half hours: the hour line an hour later, then the end-time lines; only the game mode
// shows the end-time lines, while the hour lines come in any mode.
TEST_F(Scheduler, HourLinesComeInAnyModeAndEndLinesOnlyInTheGame) {
    Messages();
    std::vector<Line> lines;
    windows.m_sendMsgAnswer = [&](int msg, intptr_t a, intptr_t) -> intptr_t {
        if (msg == 1)
            lines.push_back({int64_t(plat::WallClock()) - kT, reinterpret_cast<const char*>(a)});
        return 0;
    };
    auto* s = new CPartialShutDownSchedule(kT, 3600, CSchedule::REPEAT);
    // 9000 seconds are left, more than the 50 minutes of the first end-time step, so the interval
    // stays at one hour.
    s->SetPeriod(static_cast<int32_t>(kT + 9000), static_cast<int32_t>(kT));
    EXPECT_EQ(s->interval, 3600);
    g_timeScheduler->AddSchedule(s);
    RunUntil(kT + 7202 + 3601); // outside the game mode: the end-time check repeats an hour later
    // At 3601 there are 5399 seconds left, which is 1 hour and 29 full minutes. The checks at 7202
    // and 10803 fall outside the game mode, so they show nothing and leave the step at 0.
    EXPECT_EQ(lines, (std::vector<Line>{{3601, "left 01h 29m"}}));
    EXPECT_EQ(s->step, 0);
    EnterGameMode();
    lines.clear();
    // The next check is due at 10803 + 3601 = 14404, long after the end at 9000. It still shows
    // the end time once and moves past the six steps.
    RunUntil(kT + 7202 + 3601 + 3601);
    EXPECT_EQ(lines, (std::vector<Line>{{14404, "end 2026-01-01 02:30:00"}}));
    EXPECT_EQ(s->step, 6) << "every step lies in the past";
}

// A message table edited so that its conversions no longer fit is shown as written.
TEST_F(Scheduler, MessagesWhoseConversionsDifferAreShownAsWritten) {
    // Numbers are filled in only if each conversion is a plain %d, with or without width and
    // precision, and there are as many as values. Otherwise the text is returned unchanged, so an
    // edited table cannot make the formatting read missing or wrongly typed arguments. "%%" counts
    // as no conversion and becomes one "%".
    const struct {
        const char* format;
        std::vector<int> values;
        std::string text;
    } cases[] = {
        {"left %1.2dh %1.2dm", {1, 29}, "left 01h 29m"},
        {"left %dh %dm (%d%%)", {1, 2, 50}, "left 1h 2m (50%)"},
        {"left %sh %dm", {1, 29}, "left %sh %dm"},
        {"left %dh", {1, 29}, "left %dh"},
        {"left %dh %dm %d", {1, 29}, "left %dh %dm %d"},
        {"left %*dh %dm", {1, 29}, "left %*dh %dm"},
        {"left %ldh %dm", {1, 29}, "left %ldh %dm"},
        {"no conversions", {}, "no conversions"},
        {"trailing %", {}, "trailing %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatIntMessage(c.format, c.values), c.text) << c.format;
    // A null format gives an empty text even though a value is passed.
    EXPECT_EQ(FormatIntMessage(nullptr, {1}), "");
}

// The captcha image goes out in chunks of at most 1024 bytes, one per pass, starting with the
// first pass two seconds after the add.
TEST_F(Scheduler, CaptchaImageInChunks) {
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    conn.SetBlock(true); // the packets wait where the test can read them
    // 2500 bytes split into 1024, 1024 and 452.
    std::vector<uint8_t> image(2500);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 7);
    const uint8_t key[4] = {0xA1, 0xB2, 0xC3, 0xD4};
    auto* s = new CCaptchaUploadSchedule(kT, key, static_cast<int32_t>(image.size()), image.data());
    // Zeroed after the schedule was built; sending from the caller's buffer would fail the byte
    // comparison below.
    image.assign(image.size(), 0); // the schedule keeps its own copy
    g_timeScheduler->AddSchedule(s);
    std::vector<int> sizes;
    for (int64_t t = kT; t <= kT + 6; ++t) {
        plat::SetManualWallClock(static_cast<std::time_t>(t));
        // The growth of the queue in one pass is the size of what was sent: nothing at 0 and 1
        // second, then a packet in each pass from 2 on.
        const int before = conn.HoldQueue().Size();
        g_timeScheduler->Process();
        sizes.push_back(conn.HoldQueue().Size() - before);
    }
    // Each packet is its chunk plus an 8-byte header, so 1024 gives 1032 and 452 gives 460, in
    // total 2524.
    EXPECT_EQ(sizes, (std::vector<int>{0, 0, 1032, 1032, 460, 0, 0}));
    EXPECT_TRUE(g_timeScheduler->schedules.empty());
    const uint8_t* q = conn.HoldQueue().Data();
    ASSERT_EQ(conn.HoldQueue().Size(), 2524);
    size_t offset = 0;
    for (size_t chunk : {1024u, 1024u, 452u}) {
        const uint8_t* p = q + offset;
        // The header holds the packet type and the whole packet's length, both low byte first, and
        // then the four key bytes unchanged.
        EXPECT_EQ(p[0] | p[1] << 8, 0x0a54);
        EXPECT_EQ(size_t(p[2] | p[3] << 8), 8 + chunk);
        EXPECT_EQ(std::vector<uint8_t>(p + 4, p + 8), std::vector<uint8_t>(key, key + 4));
        // Takes the headers of the earlier packets off the queue offset to get the position in the
        // image: 2064 - 8 * 2 = 2048 for the third.
        const size_t sent = offset - 8 * (offset / 1032);
        for (size_t i = 0; i < chunk; ++i)
            ASSERT_EQ(p[8 + i], uint8_t((sent + i) * 7)) << sent + i;
        offset += 8 + chunk;
    }
}

TEST_F(Scheduler, AnEmptyImageSendsNothing) {
    const uint8_t key[4] = {1, 2, 3, 4};
    auto* s = g_timeScheduler->AddSchedule(new CCaptchaUploadSchedule(kT, key, 0, nullptr));
    RunUntil(kT + 2);
    // The first run, at 2 seconds, finds nothing to send and ends the schedule. It is still
    // listed, so reading it is valid until the next pass.
    EXPECT_FALSE(s->active);
    RunUntil(kT + 3);
    EXPECT_TRUE(g_timeScheduler->schedules.empty());
}

// The name retry: one schedule per id, a request every six seconds while the game mode runs, and
// the mode's own lookups stay quiet while the retry runs.
TEST_F(Scheduler, NameRetry) {
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    conn.SetBlock(true);
    EnterGameMode();

    // A request for id 0 is ignored, and switching off a retry that does not exist creates none.
    CGameStateCompanions::SetNameRetry(true, 0);
    EXPECT_TRUE(g_timeScheduler->schedules.empty()) << "id 0 does nothing";
    CGameStateCompanions::SetNameRetry(false, 150001);
    EXPECT_TRUE(g_timeScheduler->schedules.empty());
    CGameStateCompanions::SetNameRetry(true, 150001);
    // The second call finds the running retry and adds no other.
    CGameStateCompanions::SetNameRetry(true, 150001);
    ASSERT_EQ(g_timeScheduler->schedules.size(), 1u);
    CSchedule* retry = g_timeScheduler->FindSchedule(3, 150001);
    ASSERT_NE(retry, nullptr);
    // An interval of 5 means a run every six seconds, since the wait must be exceeded.
    EXPECT_EQ(retry->interval, 5);

    // The name is unknown, so the result is empty; normally this would send a request, as shown
    // further down.
    EXPECT_EQ(m_mode->GetCharName(150001), "");
    EXPECT_EQ(conn.HoldQueue().Size(), 0) << "no request of its own while the retry runs";

    std::vector<int64_t> sentAt;
    for (int64_t t = kT; t <= kT + 13; ++t) {
        plat::SetManualWallClock(static_cast<std::time_t>(t));
        // Moves the millisecond clock along with the wall clock, because the mode's own lookups
        // are timed by it.
        plat::AdvanceTime(1000);
        const int before = conn.HoldQueue().Size();
        g_timeScheduler->Process();
        if (conn.HoldQueue().Size() != before)
            sentAt.push_back(t - kT);
    }
    EXPECT_EQ(sentAt, (std::vector<int64_t>{6, 12}));
    // Two requests of 6 bytes: a 16-bit type and the 32-bit id, both low byte first.
    ASSERT_EQ(conn.HoldQueue().Size(), 12);
    const uint8_t want[6] = {0x69, 0x03, 0xF1, 0x49, 0x02, 0x00}; // 150001 = 0x000249F1
    EXPECT_EQ(std::vector<uint8_t>(conn.HoldQueue().Data(), conn.HoldQueue().Data() + 6),
              std::vector<uint8_t>(want, want + 6));

    CGameStateCompanions::SetNameRetry(false, 150001);
    // Switching off only marks the schedule, so the pointer is still valid here; the following
    // pass deletes it.
    EXPECT_FALSE(retry->active);
    g_timeScheduler->Process();
    EXPECT_TRUE(g_timeScheduler->schedules.empty());
    // Without a retry the lookup asks once; the same id again within 2.5 s asks nothing.
    plat::AdvanceTime(5000);
    const int before = conn.HoldQueue().Size();
    EXPECT_EQ(m_mode->GetCharName(150001), "");
    EXPECT_EQ(conn.HoldQueue().Size(), before + 6);
    // One millisecond short of the 2.5 seconds. This silent lookup must not restart the wait, or
    // the one a millisecond later would stay silent too.
    plat::AdvanceTime(2499);
    m_mode->GetCharName(150001);
    EXPECT_EQ(conn.HoldQueue().Size(), before + 6);
    plat::AdvanceTime(1);
    m_mode->GetCharName(150001);
    EXPECT_EQ(conn.HoldQueue().Size(), before + 12);
    // A stored name is returned as it is.
    m_mode->m_charNames[150001] = "Cora";
    EXPECT_EQ(m_mode->GetCharName(150001), "Cora");
}

// Outside the game mode a retry only restarts itself.
TEST_F(Scheduler, NameRetryOutsideTheGameSendsNothing) {
    CGameStateCompanions::SetNameRetry(true, 7);
    RunUntil(kT + 20);
    ASSERT_EQ(g_timeScheduler->schedules.size(), 1u);
    // The start time moves at each run although no game mode exists, so the retry can go on once
    // the game is entered. The next run would be at 24, after the last pass.
    EXPECT_EQ(g_timeScheduler->schedules.front()->startTime, kT + 18) << "restarted at 6, 12 and 18";
}
