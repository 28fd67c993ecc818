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
