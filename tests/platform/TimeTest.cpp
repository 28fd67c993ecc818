#include "platform/time/FramePacer.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

TEST(Time, ManualClockMovesOnlyWhenTold) {
    plat::SetManualClock(true, 0xFFFFFFF0u);
    EXPECT_EQ(plat::TimeMs(), 0xFFFFFFF0u);
    plat::SleepMs(0x20);                   // sleeping advances the manual clock and wraps
    EXPECT_EQ(plat::TimeMs(), 0x10u);
    plat::AdvanceTime(5);
    EXPECT_EQ(plat::TimeMs(), 0x15u);
    plat::SetManualClock(false);
}

TEST(Time, ManualWallClockGivesLocalAndSystemTime) {
    plat::SetManualWallClock(86400 * 365 + 3600 * 13 + 61); // 1971-01-01 13:01:01 UTC, a Friday
    auto t = plat::SystemTime();
    EXPECT_EQ(t.year, 1971);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.dayOfWeek, 5);
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 1);
    EXPECT_EQ(t.second, 1);
    plat::SetManualWallClock(0);
}

// The clock's pacing of presented frames, run on a simulated clock: frames that take `workUs` to
// draw are shown at most at the refresh rate, slow ones never wait, and a pause is not made up for
// by a burst.
TEST(FramePacerTest, FramesAreShownAtMostAtTheRefreshRate) {
    struct Case {
        const char* name;
        int refreshHz;
        int64_t workUs;
        int shown; ///< frames shown in the simulated time
    } cases[] = {
        {"a quick frame at 60 Hz", 60, 1000, 120},
        {"no rate known gives 60 Hz", 0, 1000, 120},
        {"a quick frame at 75 Hz", 75, 500, 150},
        {"a frame slower than the period", 60, 20000, 100},
    };
    for (const Case& c : cases) {
        plat::FramePacer pacer;
        // Just under two seconds, so that no frame falls on the end.
        const int64_t end = 1990000;
        int64_t now = 0;
        int shown = 0;
        while (now < end) {
            now += pacer.WaitBefore(now, c.refreshHz);
            if (now >= end)
                break;
            ++shown;
            now += c.workUs;
        }
        EXPECT_EQ(shown, c.shown) << c.name;
    }
    // After a long pause the next frame shows at once and the one after it a period later.
    plat::FramePacer pacer;
    EXPECT_EQ(pacer.WaitBefore(0, 60), 0);
    EXPECT_EQ(pacer.WaitBefore(1000, 60), 15666);
    EXPECT_EQ(pacer.WaitBefore(5000000, 60), 0);
    EXPECT_EQ(pacer.WaitBefore(5001000, 60), 15666);
}
