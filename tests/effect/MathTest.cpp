/*
 * Checks the random range and angle helpers against small tables of expected values. The shared
 * random source is reseeded first, so every run sees the same draws.
 */
#include "effect/EffectMath.h"
#include "platform/time/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {
/// The values a random range gives over many draws, in tenths.
std::set<int> Tenths(float a, float b) {
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i)
        seen.insert(static_cast<int>(std::lround(RandRange(a, b) * 10.0f)));
    return seen;
}
} // namespace

TEST(EffectMath, RandRangeCountsTenthsUpwardFromTheFirstBound) {
    plat::SeedRandom(1);
    // With the second bound below the first, the distance still counts upward: 2 and -1 are 3
    // apart, so the range is 2.0 to 5.0. Hundredths are dropped: 0.25 starts at 0.2.
    struct Case {
        float a, b;
        int first, last;
    } cases[] = {{3.0f, 8.0f, 30, 80},
                 {2.0f, -1.0f, 20, 50},
                 {-1.0f, 1.0f, -10, 10},
                 {1.0f, -1.0f, 10, 30},
                 {0.25f, 0.55f, 2, 5}};
    for (const Case& c : cases) {
        std::set<int> want;
        for (int t = c.first; t <= c.last; ++t)
            want.insert(t);
        EXPECT_EQ(Tenths(c.a, c.b), want) << c.a << " " << c.b;
    }
}

TEST(EffectMath, RandRangeOfEqualBoundsDrawsNothing) {
    plat::SeedRandom(7);
    // The first number after seed 7; a draw inside RandRange would use it up.
    const int next = plat::Random();
    plat::SeedRandom(7);
    EXPECT_EQ(RandRange(5.0f, 5.0f), 5.0f);
    EXPECT_EQ(plat::Random(), next) << "no number was drawn";
}

TEST(EffectMath, GetVectorAngle) {
    struct Case {
        float x, y, degrees;
    } cases[] = {{0, 1, 90}, {0, -1, 270}, {-1, 0, 180}, {1, 0, 0}, {1, 1, 45}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(GetVectorAngle(c.x, c.y), c.degrees, 0.001f) << c.x << "," << c.y;
}
