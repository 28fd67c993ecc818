/*
 * Checks how elapsed clock time becomes whole logic ticks, using a manual clock and a frame rate
 * of 60, which gives a 16 ms period here. The table cases check both the returned count and how
 * far the shared g_tickBase moved; the later tests check carry, a backward clock and reset through
 * counts alone.
 */
#include "mode/game/FrameTicks.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

namespace {

struct TickCase {
    const char* what;
    int frameSkip;
    uint32_t elapsed;
    int ticks;
    uint32_t baseMoved; ///< how far g_tickBase moved
};

class FrameTicksTest : public testing::TestWithParam<TickCase> {
  protected:
    void SetUp() override {
        plat::SetManualClock(true, 100000);
        SetFrameRate(60);
    }
    // The skip-off cases leave 0 in this global, and the later tests expect several ticks from one
    // call.
    void TearDown() override { g_isFrameSkip = 1; }
};

TEST_P(FrameTicksTest, CountsWholePeriodsAndCarriesTheRest) {
    const TickCase& c = GetParam();
    g_isFrameSkip = c.frameSkip;
    // Read before the clock advances, since FrameTicks moves the base.
    const uint32_t base = g_tickBase;
    plat::AdvanceTime(c.elapsed);
    EXPECT_EQ(FrameTicks(), c.ticks);
    EXPECT_EQ(g_tickBase - base, c.baseMoved);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameTicksTest,
                         testing::Values(TickCase{"50 ms: three ticks, 2 ms carried", 1, 50, 3, 48},
                                         TickCase{"less than a period", 1, 15, 0, 0},
                                         TickCase{"skip off: one tick, the base still moves", 0, 100, 1, 96},
                                         TickCase{"skip off, nothing due: still one tick", 0, 5, 1, 0},
                                         // 1000 / 16 = 62 ticks; the rest of the stall is dropped.
                                         TickCase{"a stall runs a second's ticks", 1, 60000, 62, 60000},
                                         TickCase{"a second is not a stall", 1, 992, 62, 992}),
                         [](const testing::TestParamInfo<TickCase>& i) {
                             // Test names allow no spaces or punctuation, so the index stands in
                             // for the description.
                             return "case" + std::to_string(i.index);
                         });

TEST(FrameTicks, TheCarriedRestCountsInTheNextFrame) {
    plat::SetManualClock(true, 5000);
    SetFrameRate(60);
    plat::AdvanceTime(50);
    EXPECT_EQ(FrameTicks(), 3);
    // The base is at 5048 and the clock reaches 5064: exactly 16 ms.
    plat::AdvanceTime(14);
    EXPECT_EQ(FrameTicks(), 1) << "2 ms carried and 14 ms make a period";
}

TEST(FrameTicks, AClockThatWentBackOwesNothing) {
    plat::SetManualClock(true, 5000);
    SetFrameRate(60);
    plat::SetTime(4000);
    EXPECT_EQ(FrameTicks(), 0);
    // One tick at 4016 requires the base to have followed the clock back to 4000.
    plat::AdvanceTime(16);
    EXPECT_EQ(FrameTicks(), 1);
}

TEST(FrameTicks, ResetDropsTheTimeBefore) {
    plat::SetManualClock(true, 5000);
    SetFrameRate(60);
    plat::AdvanceTime(400);
    ResetFrameTicks();
    // Without the reset, 420 ms would owe 26 ticks.
    plat::AdvanceTime(20);
    EXPECT_EQ(FrameTicks(), 1);
}

} // namespace
