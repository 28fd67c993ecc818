/*
 * Steps the heal effects and the song wall tick by tick and checks their particle counts, heights,
 * alphas and lifetimes against worked numbers. Each test makes an effect by id with Make, advances
 * it with Ticks and then reads its particle lists directly. Ages start at 0, so after n ticks the
 * particles launched on the first tick show age n - 1. Tests that go through several ids clear the
 * shared effect manager after each one, and the sparkle test also sets the map name in the shared
 * mode, since the alpha limit depends on it.
 */
#include "ClassFixture.h"

#include "effect/classes/LightRingEffects.h"

#include <cstdio>
#include <string>

using namespace effect_test;

using LightRingTest = ClassTest;

// Each row gives running totals after a number of ticks, and the full totals still stand at tick
// 100, so the lists keep their faded particles. Rings come 42 at a time and sparkles four at a
// time: 312 launches on the nine frames 0, 6, .. 48 for 36, and 325 has 9 + 6 = 15 sets for 60.
TEST_F(LightRingTest, EachHealIdRunsItsScheduleOfRingsAndSparkles) {
    struct Case {
        int id;
        int ticks;
        size_t walls, cones, sparkles;
        // A cone fade of -1 goes with the ids that have no cones.
        int wallFade, coneFade;
    } cases[] = {
        {253, 1, 42, 42, 0, 40, 40},    {253, 100, 42, 42, 0, 40, 40},  {312, 1, 42, 0, 4, 60, -1},
        {312, 100, 42, 0, 36, 60, -1},                                 // sparkles on frames 0, 6, .., 48
        {313, 100, 42, 42, 36, 60, 60}, {320, 100, 42, 0, 20, 30, -1}, // frames 0 .. 24
        {325, 1, 42, 42, 4, 40, 40},    {325, 2, 84, 84, 4, 40, 30},   // the second rings on frame 1
        {325, 3, 84, 84, 8, 40, 30},    // frame 2: the small sparkles (mod 9 = 2)
        {325, 100, 84, 84, 60, 40, 30}, // 9 sets of kind 1 and 6 of kind 2
        {1113, 100, 42, 0, 36, 60, -1}, {1143, 100, 42, 0, 36, 60, -1}, {1144, 100, 42, 0, 36, 60, -1},
    };
    for (const Case& c : cases) {
        auto* e = Make<CHealEffect>(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_TRUE(e->walls.empty() && e->cones.empty()) << "nothing before the first tick";
        Ticks(e, c.ticks);
        EXPECT_EQ(e->walls.size(), c.walls) << c.id << " @" << c.ticks;
        EXPECT_EQ(e->cones.size(), c.cones) << c.id << " @" << c.ticks;
        EXPECT_EQ(e->sparkles.size(), c.sparkles) << c.id << " @" << c.ticks;
        EXPECT_EQ(e->wallFadeFrame, c.wallFade) << c.id;
        EXPECT_EQ(e->coneFadeFrame, c.coneFade) << c.id;
        // The effect ends on exactly its 100th tick.
        EXPECT_EQ(e->IsAlive(), c.ticks < 100) << c.id;
        g_effectMgr->ClearAll();
    }
    auto* other = Make<CHealEffect>(314);
    ASSERT_EQ(other, nullptr) << "314 has no class";
    // Make gives nothing for 314, so a bare object is given that id by hand to show that Init and
    // Process launch nothing for an id without a schedule.
    CHealEffect stray;
    stray.SetEffectId(314);
    stray.Init();
    for (int i = 0; i < 100; ++i)
        stray.Process();
    EXPECT_TRUE(stray.walls.empty() && stray.cones.empty() && stray.sparkles.empty());
}

TEST_F(LightRingTest, HealRingsRiseFadeInAndShowTwentyQuadsABand) {
    auto* e = Make<CHealEffect>(313);
    ASSERT_NE(e, nullptr);
    Ticks(e, 1);
    // Age 0: alpha 5, the wall still flat (sine of age 0).
    const CParticle* w = e->walls[3];
    EXPECT_EQ(w->m_alpha, 5);
    EXPECT_NEAR(w->m_corner[1].y, 0.0f, 1e-4);
    Ticks(e, 90); // age 90: e = 60 x 0.25 x sine((4 x 90 + 34 x 3) mod 360) + 45, times sine 90
    // The angle is 360 + 102 = 462, which wraps to 102, so the height is about 15 x 0.978 + 45 =
    // 59.7, and the corner's y is its negative.
    const float e90 = 60 * 0.25f * GetSin((4 * 90 + 34 * 3) % 360) + 45;
    EXPECT_NEAR(w->m_corner[1].y, -e90, 1e-3);
    // Ages 60 to 90 make 31 steps down, leaving 80 - 62 = 18.
    EXPECT_EQ(w->m_alpha, 80 - 2 * 31) << "16 steps of 5 over ages 0 .. 15, held, down by 2 from age 60";
    EXPECT_NEAR(w->m_corner[3].x * w->m_corner[3].x + w->m_corner[3].z * w->m_corner[3].z, 4.6f * 4.6f, 1e-3)
        << "the inner edge on the ring's circle";
    Ticks(e, 9);
    EXPECT_EQ(w->m_alpha, 0) << "40 steps of 2 over ages 60 .. 99";
    // Band quads: 2 bands of 20 for walls and cones, plus the sparkles.
    EXPECT_EQ(DrawnQuads(e), 40u + 40u + e->sparkles.size());
}

TEST_F(LightRingTest, SparklesFlashOnceExceptForId312AndAreCappedOnOneMap) {
    struct Case {
        int id;
        const char* map;
        int peak; ///< highest sparkle alpha over the effect's life
        bool flashes;
    } cases[] = {
        {313, "velmor.rsw", 132, true}, // 12 up a tick over ages 0 .. 10
        {312, "velmor.rsw", 132, false},
        {313, "ecl_fild01.rsw", 100, true},
        {313, "ecl_fild01.rsw2", 132, true}, // only the exact name is capped
    };
    // May be null when the texture is not there; the checks below then expect no flash at all.
    const CTexture* flash = g_texMgr.GetTexture("effect\\pok3.tga", false);
    for (const Case& c : cases) {
        std::snprintf(mode->m_mapName, sizeof mode->m_mapName, "%s", std::string(c.map).c_str());
        auto* e = Make<CHealEffect>(c.id);
        ASSERT_NE(e, nullptr);
        int peak = 0;
        bool flashed = false;
        // Stops at 99 ticks, one short of the effect's end, so the effect can be read throughout.
        // After the step in pass t the first sparkles have age t.
        for (int t = 0; t < 99; ++t) {
            Ticks(e, 1);
            // Fetched again on each pass because the list grows as new sparkles are launched.
            // Index 1 exists from the first tick, which launches four.
            const CParticle* s = e->sparkles[1]; // index 1 flashes at ages 28 and 29
            peak = std::max(peak, s->m_alpha);
            flashed = flashed || (flash && s->m_texture == flash);
            if (t == 28) {
                EXPECT_EQ(s->m_texture == flash && flash, c.flashes) << c.id;
            }
        }
        // Eleven steps of 12 over ages 0 to 10 give 132; the capped map must stop at exactly 100.
        EXPECT_EQ(peak, c.peak) << c.id << " " << c.map;
        EXPECT_EQ(flashed, c.flashes && flash) << c.id;
        g_effectMgr->ClearAll();
    }
    std::snprintf(mode->m_mapName, sizeof mode->m_mapName, "%s", "velmor.rsw");
}

TEST_F(LightRingTest, TheSongWallLiesFlatThenRisesAndSinks) {
    auto* e = Make<CFriggSongEffect>(1059);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->segments.size(), 22u);
    EXPECT_EQ(e->m_duration, 350);
    // Quads 0 and 21 keep their default corners; the others form an upright wall 120 high.
    EXPECT_EQ(e->segments[0]->m_corner[1].y, 1.0f);
    EXPECT_EQ(e->segments[21]->m_corner[1].y, 1.0f);
    EXPECT_NEAR(e->segments[5]->m_corner[1].y, -120.0f, 1e-3);
    // Neighbouring quads share an edge, so the wall has no gap between them.
    EXPECT_NEAR(e->segments[5]->m_corner[0].x, e->segments[4]->m_corner[1].x, 1e-5);
    struct Step {
        int age;
        float h;
    } steps[] = {{0, 1}, {19, 1}, {20, 0}, {110, 120}, {140, 120 * GetSin(120)}, {141, 118.3f}};
    // Heights by age: flat at 1 through age 19, then 120 x sine(age - 20) from 0 at age 20 to 120
    // at age 110 and about 103.9 at 140. At 141 the height is 118.3, where that formula would give
    // 102.9, so the sinking follows a different one.
    int run = 0;
    for (const Step& s : steps) {
        // Steps only the difference, since an age of n is reached after n + 1 ticks: 1, then 19,
        // 1, 90, 30 and 1.
        Ticks(e, s.age + 1 - run);
        run = s.age + 1;
        const CParticle* p = e->segments[3];
        EXPECT_NEAR(p->WorkFloat(3), s.h, 1e-3) << s.age;
        // The scale follows the height: 120 gives 1.32.
        EXPECT_NEAR(p->m_matLocal.m11, s.h / 100 * 1.1f, 1e-4) << s.age;
    }
    EXPECT_EQ(DrawnQuads(e), 22u) << "both end quads drawn too";
    // 142 ticks have been run by now, so this brings the count to 349, the last tick on which the
    // effect lives.
    Ticks(e, 350 - run - 1);
    EXPECT_TRUE(e->IsAlive());
    Ticks(e, 1);
    EXPECT_FALSE(e->IsAlive());
}
