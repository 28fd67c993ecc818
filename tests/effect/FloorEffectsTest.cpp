/*
 * Steps the cloud-band floor and the chain effect to chosen ages and compares alphas, spans,
 * angles and corner points with values worked out by hand. Band and chain particles lie in flat
 * arrays, 21 points to a row, and a row draws 20 quads. The tables of steps must run in rising
 * age, because an effect is only ticked forward from the step before.
 */
#include "ClassFixture.h"

#include "effect/classes/FloorEffects.h"

using namespace effect_test;

using FloorEffectsTest = ClassTest;

TEST_F(FloorEffectsTest, CloudBandsOpenIntoHalfCirclesAndRepeatTheirBrightness) {
    auto* e = Make<CMagicFloorEffect>(1025);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_floorLayers.size(), 6u);
    ASSERT_EQ(e->m_ribbons.size(), 168u);
    // The 168 ribbons are two sets of four rings of 21 points, so set 1 starts at 84 and its ring
    // 2 lies 42 further on.
    const CParticle* set1 = e->m_ribbons[84 + 21 * 2]; // set 1, ring 2
    EXPECT_EQ(set1->m_speed, 18.0f);
    EXPECT_EQ(set1->m_size, 22.0f);
    const CParticle* p = e->m_ribbons[5];
    struct Step {
        int age; ///< age processed last
        // Alpha gains 1 a tick from 51 to 62, is still 62 at age 100, then loses 1 a tick down to
        // 0; the span gains 3 a tick, 33 + 3 * 49 = 180. At age 300 alpha starts over but the span
        // stays open.
        int alpha, span;
    } steps[] = {{0, 51, 33},    {11, 62, 66},  {49, 62, 180}, {100, 62, 180},
                 {101, 61, 180}, {162, 0, 180}, {299, 0, 180}, {300, 51, 180}};
    int run = 0;
    for (const Step& s : steps) {
        // Age 0 is processed by the first tick, so reaching age n takes n + 1 ticks in all, less
        // those already run.
        Ticks(e, s.age + 1 - run);
        run = s.age + 1;
        EXPECT_EQ(p->m_alpha, s.alpha) << s.age;
        EXPECT_EQ(p->WorkInt(2), s.span) << s.age;
    }
    // A full span puts points 9 degrees apart: point 5 at 45 degrees past the ring's turn.
    const int k = (45 + static_cast<int>(p->m_angle)) % 360;
    EXPECT_NEAR(p->m_corner[3].x, 11 * GetCos(k), 1e-4);
    EXPECT_NEAR(p->m_corner[3].y, -48.0f, 1e-4);
    EXPECT_NEAR(p->m_corner[0].x, e->m_ribbons[4]->m_corner[1].x, 1e-5);
    EXPECT_EQ(DrawnQuads(e), 6u + 8u * 20u) << "six layers, eight bands of twenty quads";
}

TEST_F(FloorEffectsTest, FloorLayersSpinAtTheirOwnRatesAndTakeTheToolValues) {
    auto* e = Make<CMagicFloorEffect>(1025);
    ASSERT_NE(e, nullptr);
    Ticks(e, 2);
    // Pairs of layers turn by 1, 2 and -1 a tick; after two ticks -2 is kept as 358.
    const float spins[6] = {2, 2, 4, 4, 358, 358};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(e->m_floorLayers[static_cast<size_t>(i)]->m_angle, spins[i]) << i;
    e->m_toolFloat42 = 12.5f;
    e->m_toolInt17 = 90;
    e->m_toolInt19 = 0;
    const int ribbonAlpha = e->m_ribbons[0]->m_alpha;
    e->ApplyEmitterParams();
    for (const CParticle* l : e->m_floorLayers) {
        EXPECT_EQ(l->m_size, 12.5f);
        EXPECT_EQ(l->m_angle, 90.0f);
        EXPECT_EQ(l->m_alpha, 0);
        EXPECT_EQ(l->m_srcBlend, 5);
        EXPECT_EQ(l->m_destBlend, 7);
    }
    EXPECT_EQ(e->m_ribbons[0]->m_alpha, ribbonAlpha) << "the bands are not touched";
    Ticks(e, 1);
    EXPECT_EQ(e->m_floorLayers[4]->m_angle, 89.0f) << "the spin restarts from the tool value";
}

TEST_F(FloorEffectsTest, ChainHoopsTravelAndTheirGlowRowsPulseEvery600Ticks) {
    auto* e = Make<CMapChainEffect>(1024);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_particles.size(), 1260u);
    const CParticle* bright = e->m_particles[1];    // hoop 25, row 0, point 1
    const CParticle* glow = e->m_particles[6 * 21]; // row 6
    EXPECT_EQ(bright->m_destBlend, 6);
    EXPECT_EQ(glow->m_destBlend, 7);
    Ticks(e, 1);
    // Travel 1 degree; point 1 sits 3 degrees further on the hoop of heading 25.
    const int k = 4;
    const float st = GetSin(25), ct = GetCos(25);
    // Corners 1 and 3 lie 10 units to either side of this point along (ct, -st), which is at right
    // angles to heading 25.
    const float cx = 14 * st * GetCos(k), cy = 14 * GetSin(k) - 14, cz = 14 * ct * GetCos(k);
    EXPECT_NEAR(bright->m_corner[1].x, cx - 10 * ct, 1e-4);
    EXPECT_NEAR(bright->m_corner[1].y, cy, 1e-4);
    EXPECT_NEAR(bright->m_corner[1].z, cz + 10 * st, 1e-4);
    EXPECT_NEAR(bright->m_corner[3].x, cx + 10 * ct, 1e-4);
    EXPECT_NEAR(bright->m_corner[3].z, cz - 10 * st, 1e-4);
    struct Step {
        // The glow loses 3 a tick from age 251 and reaches 0 at 335, as 85 * 3 = 255; at 600 the
        // cycle starts again by gaining 3.
        int age, alpha;
    } steps[] = {{0, 255}, {250, 255}, {251, 252}, {335, 0}, {599, 0}, {600, 3}};
    int run = 1;
    for (const Step& s : steps) {
        Ticks(e, s.age + 1 - run);
        run = s.age + 1;
        EXPECT_EQ(glow->m_alpha, s.alpha) << s.age;
        EXPECT_EQ(bright->m_alpha, 255) << s.age;
    }
    EXPECT_EQ(DrawnQuads(e), 1200u) << "point 0 of every row is not drawn";
}
