/*
 * Checks effects whose look is tied to exact ticks: a ball that flips through pictures, domes with
 * rings that grow or shrink, and a poison cloud built from five particle groups. Tick indexes
 * start at zero, so the state of tick k is seen after k + 1 calls. The poison cloud also follows
 * the platform clock for its restarts, so that test sets the clock by hand and advances it apart
 * from the ticks.
 */
#include "ClassFixture.h"

#include "3dlib/Texture.h"
#include "effect/classes/StarEffects.h"
#include "platform/time/Time.h"

#include <cmath>

using namespace effect_test;

using StarEffectsTest = ClassTest;

namespace {
// A particle without a texture gives an empty name, so the comparison fails instead of following a
// null pointer.
std::string TextureOf(const CParticle* p) { return p->m_texture ? p->m_texture->m_texName : std::string(); }
float Length(const TLVertex& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
} // namespace

TEST_F(StarEffectsTest, TheThunderBallWaitsTenTicksThenFlipsThroughFivePictures) {
    auto* e = Make<CJupitelThunderHit>(1200);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->balls.size(), 1u);
    const CParticle* ball = e->balls[0];
    Ticks(e, 9);
    EXPECT_EQ(DrawnQuads(e), 0u) << "invisible for its first ten ticks";
    // Six names for five pictures: the last repeats the first, which proves the cycle wraps.
    const char* shown[] = {"effect\\thunder_plazma_blast_b.bmp", "effect\\thunder_ball_d.bmp",
                           "effect\\thunder_ball_e.bmp",         "effect\\thunder_ball_f.bmp",
                           "effect\\thunder_plazma_blast_a.bmp", "effect\\thunder_plazma_blast_b.bmp"};
    for (const char* name : shown) {
        Ticks(e, 1);
        EXPECT_EQ(DrawnQuads(e), 1u);
        EXPECT_EQ(TextureOf(ball), name);
    }
    EXPECT_FLOAT_EQ(ball->m_pos.y, e->m_pos.y - 5.0f);
}

TEST_F(StarEffectsTest, TheGrowingDomeFadesInAndOutAndItsRingOpensAHole) {
    auto* e = Make<CStarEmperorEffect>(1202);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->domeQuads.size(), 72u);
    ASSERT_EQ(e->rings.size(), 10u);
    // Alpha climbs 17 a tick to 15 x 17 = 255 at tick 14, then falls at the same rate: tick 28 has
    // 255 - 14 x 17 = 17.
    struct Step {
        int tick, alpha;
    } steps[] = {{0, 17}, {1, 34}, {14, 255}, {15, 238}, {28, 17}, {29, 0}};
    int run = 0;
    for (const Step& s : steps) {
        // run holds the ticks already made, so only the difference is added: going from step 1 to
        // step 14 takes 15 - 2 = 13.
        Ticks(e, s.tick + 1 - run);
        run = s.tick + 1;
        EXPECT_EQ(e->domeQuads[0]->m_alpha, s.alpha) << s.tick;
        EXPECT_EQ(e->rings[9]->m_alpha, s.alpha) << s.tick;
    }
    EXPECT_FALSE(e->IsAlive()) << "30 ticks";

    // The ring's outer radius follows e(t) = 1.75 t - 1.75 / 30 / 2 * (t (t + 1) / 2); the hole
    // opens once it passes 12.
    auto* f = Make<CStarEmperorEffect>(1202);
    // In the formula t is the tick index plus one: tick 7 gives 1.75 x 8 - 1.75 / 60 x 36 = 12.95.
    // The radius is past 12 there, yet the hole shows only on the next tick.
    struct Ring {
        int tick;
        float outer, inner;
    } rings[] = {{0, 1.7208f, 0}, {7, 12.95f, 0}, {8, 14.4375f, 2}};
    run = 0;
    for (const Ring& r : rings) {
        Ticks(f, r.tick + 1 - run);
        run = r.tick + 1;
        EXPECT_NEAR(Length(f->rings[3]->m_corner[0]), r.outer, 1e-3f) << r.tick;
        EXPECT_NEAR(Length(f->rings[3]->m_corner[3]), r.inner, 1e-3f) << r.tick;
    }
    // 72 dome quads and 10 rings.
    EXPECT_EQ(DrawnQuads(f), 82u);
}

TEST_F(StarEffectsTest, TheShrinkingDomeVanishesAtTickThirtyAndGrowsAgainWithTwoSounds) {
    auto* e = Make<CStarEmperorEffect>(1203);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_soundCues.size(), 2u);
    EXPECT_EQ(e->m_soundCues[0].frame, 1);
    EXPECT_EQ(e->m_soundCues[1].frame, 31);
    Ticks(e, 1);
    // Stored as computed; the quad keeps the low byte of it.
    EXPECT_EQ(e->domeQuads[0]->m_alpha, 510);
    Ticks(e, 30);
    EXPECT_EQ(e->domeQuads[0]->m_matLocal.m00, 0.0f) << "size 0 at tick 30";
    EXPECT_EQ(Length(e->rings[0]->m_corner[0]), 0.0f);
    Ticks(e, 10);
    // Uses both m00 and m02, since a turn about the vertical axis can bring m00 alone to zero at a
    // nonzero size.
    EXPECT_GT(e->domeQuads[0]->m_matLocal.m00 * e->domeQuads[0]->m_matLocal.m00 +
                  e->domeQuads[0]->m_matLocal.m02 * e->domeQuads[0]->m_matLocal.m02,
              0.0f);
    EXPECT_TRUE(e->IsAlive());
    // 1 + 30 + 10 + 19 makes the full 60.
    Ticks(e, 19);
    EXPECT_FALSE(e->IsAlive()) << "60 ticks";
}

class PoisonCloudTest : public ClassTest {
  protected:
    CNewCloudKillEffect* cloud = nullptr;
    void SetUp() override {
        ClassTest::SetUp();
        cloud = Make<CNewCloudKillEffect>(1196);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use cloud
        // without checking it.
        ASSERT_NE(cloud, nullptr);
    }
    static int DrawnGroundClouds(const CNewCloudKillEffect* e) {
        int n = 0;
        // Work byte 24 is the hidden flag: 0 means the cloud is drawn.
        for (const CParticle* p : e->groundClouds)
            n += p->WorkByte(24, 0) == 0;
        return n;
    }
};

TEST_F(PoisonCloudTest, FiveGroupsOfOneHundredSixtyTwoQuads) {
    EXPECT_EQ(cloud->circle.size(), 1u);
    EXPECT_EQ(cloud->groundClouds.size(), 100u);
    EXPECT_EQ(cloud->risingClouds.size(), 30u);
    EXPECT_EQ(cloud->lightning.size(), 1u);
    EXPECT_EQ(cloud->puffs.size(), 30u);
    for (const CParticle* p : cloud->groundClouds)
        EXPECT_NEAR(std::hypot(p->m_offset.x, p->m_offset.z), 18.0f, 1e-3f);
    // Rising clouds and puffs waiting to start are neither moved nor drawn.
    int waiting = 0;
    for (const auto* list : {&cloud->risingClouds, &cloud->puffs})
        for (const CParticle* p : *list)
            waiting += p->m_age < 0;
    Ticks(cloud, 1);
    int drawn = 0;
    // A negative age counts up to the start, so a particle at -1 only reaches 0 on this tick and
    // is rightly left out.
    for (const auto* list : {&cloud->risingClouds, &cloud->puffs})
        for (const CParticle* p : *list)
            drawn += p->m_age > 0;
    EXPECT_EQ(drawn, 60 - waiting);
}

TEST_F(PoisonCloudTest, TheRingAndGroundCloudsRestartEveryFiveSecondsAcrossTheClockWrap) {
    // The second start lies 4096 ms before the 32-bit clock wraps, so adding 5000 lands on 904.
    // Elapsed time has to be an unsigned difference to survive that.
    for (uint32_t start : {100000u, 0xFFFFF000u}) {
        plat::SetManualClock(true, start);
        // The parts are rebuilt after the clock is set, so the five seconds run from start. The
        // ring is fetched afterwards because the old particles are gone.
        cloud->ReleaseParts();
        cloud->Init();
        CParticle* ring = cloud->circle.back();
        Ticks(cloud, 1);
        EXPECT_EQ(ring->m_alpha, 255);
        Ticks(cloud, 60);
        EXPECT_EQ(ring->WorkByte(24, 0), 1) << "hidden after its 60 ticks";
        Ticks(cloud, 40);
        // Even from 255, losing 3 a tick takes 85 ticks, and 101 have run.
        EXPECT_EQ(DrawnGroundClouds(cloud), 0) << "ground clouds lose 3 alpha a tick and stay hidden";
        plat::AdvanceTime(5000);
        Ticks(cloud, 1);
        EXPECT_EQ(ring->WorkByte(24, 0), 1) << "not before five seconds have passed";
        // Exactly 5000 ms is not enough; the restart needs one more.
        plat::AdvanceTime(1);
        Ticks(cloud, 1);
        EXPECT_EQ(ring->WorkByte(24, 0), 0) << start;
        EXPECT_EQ(ring->m_alpha, 255);
        EXPECT_EQ(DrawnGroundClouds(cloud), 100) << start;
    }
}

TEST_F(PoisonCloudTest, TheFirstFlashLastsFiftyTicksAndLaterOnesTenToFiftyNine) {
    CParticle* flash = cloud->lightning.front();
    // The second 0 shows that alpha stops there instead of going negative.
    const int alphas[] = {225, 200, 175, 150, 125, 100, 75, 50, 25, 0, 0};
    for (int a : alphas) {
        Ticks(cloud, 1);
        EXPECT_EQ(flash->m_alpha, a);
    }
    // Eleven ticks were spent in the loop, so 39 more reach age 50.
    Ticks(cloud, 50 - 11);
    EXPECT_EQ(flash->m_age, 50);
    Ticks(cloud, 1);
    EXPECT_EQ(flash->m_age, 0) << "a new flash";
    // Work int 1 holds the new flash's randomly chosen length in ticks.
    EXPECT_GE(flash->WorkInt(1), 10);
    EXPECT_LE(flash->WorkInt(1), 59);
}
