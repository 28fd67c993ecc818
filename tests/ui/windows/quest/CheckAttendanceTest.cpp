// The attendance window over the generated client folder: the server's value, the day grid, the
// blinking slot and its check, the reward lines and the days left.
#include "QuestWndFixture.h"

#include "Contents/CheckAttendance/CheckAttendanceMgr.h"
#include "state/GameStateLogin.h"
#include "ui/windows/quest/UICheckAttendanceWnd.h"

#include <ctime>

namespace {

// Each test runs against an attendance event written as a script into the test's client folder and
// loaded by a fresh manager. Open makes the window and hands it the server's value through message
// 34, the same message that later brings the answer to a check. From that value come the days
// attended, whether today is still open and the slot that blinks; a click on that slot sends the
// check once. The static helpers for slots, reward lines and days left are tested without a
// window.
class CheckAttendance : public QuestWndFixture {
  protected:
    void SetUp() override {
        QuestWndFixture::SetUp();
        UseRewards(20);
    }
    void TearDown() override {
        QuestWndFixture::TearDown();
        // The manager is a single shared instance, so it is destroyed here to keep one test's
        // event from reaching the next.
        CCheckAttendanceMgr::DestroyInstance();
    }
    /// An event from 2026-12-01 to `endDate` with `days` rewards of item 501.
    void UseRewards(int days, int endDate = 20261231) {
        std::string script =
            "function main()\n  InsertCheckAttendanceConfig(20261201, " + std::to_string(endDate) + ")\n";
        for (int day = 1; day <= days; ++day)
            script += "  InsertCheckAttendanceReward(" + std::to_string(day) + ", '501', " +
                      std::to_string(day) + ")\n";
        script += "  return true, 'good'\nend\n";
        folder.Write("System/CheckAttendance.lub", script);
        // The script is read when the instance is created, so an existing one has to go first;
        // otherwise it would keep the earlier event.
        CCheckAttendanceMgr::DestroyInstance();
        ASSERT_TRUE(CCheckAttendanceMgr::CreateInstance());
    }
    static UICheckAttendanceWnd* Open(int value) {
        auto* w =
            dynamic_cast<UICheckAttendanceWnd*>(g_windowMgr.MakeWindow(UICheckAttendanceWnd::kWindowId));
        if (w)
            w->SendMsg(nullptr, 34, value, 0, 0, 0);
        return w;
    }
    /// Noon of a local date.
    static std::time_t Noon(int y, int m, int d) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = m - 1;
        t.tm_mday = d;
        t.tm_hour = 12;
        // With -1, mktime works out itself whether summer time applies on that date, so the result
        // is noon on the local clock in any time zone.
        t.tm_isdst = -1;
        return std::mktime(&t);
    }
};

// The value is the days attended times ten, plus 1 once today is done: 30 is three days with today
// open, 31 three days with today done. At 200 all 20 rewards are taken, so nothing is open
// although the last digit is 0. 250 keeps its 25 days, but the stamps stop at 20.
TEST_F(CheckAttendance, TheServersValueGivesDaysTodayAndStamps) {
    struct Case {
        int value;
        int attended;
        bool open;
        int stamps;
    } cases[] = {
        {30, 3, true, 3}, {31, 3, false, 3}, {200, 20, false, 20}, {0, 0, true, 0}, {250, 25, false, 20}};
    for (const Case& c : cases) {
        UICheckAttendanceWnd* w = Open(c.value);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_daysAttended, c.attended) << c.value;
        EXPECT_EQ(w->m_checkOpen, c.open ? 1 : 0) << c.value;
        EXPECT_EQ(w->StampCount(), c.stamps) << c.value << ": stamps stay on the grid";
        g_windowMgr.DeleteWindow(UICheckAttendanceWnd::kWindowId);
        g_windowMgr.ProcessInput();
    }
}

// The grid has four rows of five. Slots are 59 x 61, start at 26, 95 and repeat every 62 across
// and 64 down. So 85 to 87 is a gap between columns, and the last slot, 19, ends at 274 + 58 = 332
// and 287 + 60 = 347.
TEST_F(CheckAttendance, OnlyTheSlotsThemselvesAreHit) {
    struct Case {
        int x, y, slot;
    } cases[] = {{26, 95, 0},  {84, 155, 0},   {85, 120, -1},  {87, 120, -1}, {88, 120, 1},  {40, 156, -1},
                 {40, 159, 5}, {332, 347, 19}, {333, 347, -1}, {40, 348, -1}, {25, 100, -1}, {40, 94, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(UICheckAttendanceWnd::SlotAt(c.x, c.y), c.slot) << c.x << "," << c.y;
}

TEST_F(CheckAttendance, TodaysSlotBlinksAndItsClickChecksInOnce) {
    Connect();
    UICheckAttendanceWnd* w = Open(30);
    ASSERT_NE(w, nullptr);
    plat::SetTime(10000);
    w->OnProcess();
    EXPECT_EQ(w->m_slotState, 0);
    // The slot changes its state after 100 ms, so one step of exactly that length is enough to see
    // it blink.
    plat::AdvanceTime(100);
    w->OnProcess();
    EXPECT_EQ(w->m_slotState, 1);
    // Another day's slot does nothing; today's (the fourth) sends the check.
    ClickAt(w, 40, 110);
    EXPECT_TRUE(Sent().empty());
    // Three days are attended, so today's slot has index 3; it starts at 26 + 3 * 62 = 212 and the
    // click lands 10 inside.
    ClickAt(w, 26 + 3 * 62 + 10, 110);
    EXPECT_EQ(Sent(), (Bytes{0xef, 0x0a}));
    EXPECT_EQ(w->m_slotState, 2);
    plat::AdvanceTime(100);
    w->OnProcess();
    EXPECT_EQ(w->m_slotState, 2) << "pressed until the answer";
    // The answer: four days, today done; a click then sends nothing.
    w->SendMsg(nullptr, 34, 41, 0, 0, 0);
    EXPECT_FALSE(w->m_checkOpen);
    ClickAt(w, 26 + 4 * 62 + 10, 110);
    EXPECT_TRUE(Sent().empty());
}

// The spacing depends on the number of lines: two stand 12 apart at 118 and 130, three stand 15
// apart. More lines push the first one up, and with six it lies above 95.
TEST_F(CheckAttendance, RewardLinesAreCentredOnTheirPanel) {
    EXPECT_EQ(UICheckAttendanceWnd::RewardLineY(0, 1), 126);
    EXPECT_EQ(UICheckAttendanceWnd::RewardLineY(0, 2), 118);
    EXPECT_EQ(UICheckAttendanceWnd::RewardLineY(1, 2), 130);
    EXPECT_EQ(UICheckAttendanceWnd::RewardLineY(2, 3) - UICheckAttendanceWnd::RewardLineY(1, 3), 15);
    EXPECT_LT(UICheckAttendanceWnd::RewardLineY(0, 6), 95);
}

// Calendar days are counted, across months and the year's end: from 14 December to 14 March is 17
// + 31 + 28 + 14 = 90. An end date already past gives 0, not a negative number.
TEST_F(CheckAttendance, DaysLeftCountWholeLocalDays) {
    const std::time_t now = Noon(2026, 12, 14);
    struct Case {
        int endDate, left;
    } cases[] = {{20261214, 0}, {20261213, 0}, {20261215, 1}, {20261224, 10}, {20270123, 40}, {20270314, 90}};
    for (const Case& c : cases)
        EXPECT_EQ(UICheckAttendanceWnd::DaysLeft(c.endDate, now), c.left) << c.endDate;
    // Just before midnight it is still today.
    EXPECT_EQ(UICheckAttendanceWnd::DaysLeft(20261224, now + 11 * 3600 + 59 * 60), 10);
}

TEST_F(CheckAttendance, TheGridShowsRewardsLabelsAndTodaysSlot) {
    g_loginState.m_strWorldName = "Velmor";
    // The wall clock is set before the window opens, since the days left are taken from it: 31 -
    // 14 = 17 to the event's default end.
    plat::SetManualWallClock(Noon(2026, 12, 14));
    UICheckAttendanceWnd* w = Open(30);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_daysLeft, 17);
    plat::SetTime(10000);
    w->OnProcess();
    EXPECT_TRUE(Matches("attendance_day_four", w));
    plat::SetManualWallClock(0);
}

} // namespace
