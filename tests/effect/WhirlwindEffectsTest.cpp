/*
 * Makes storm kick and rotating line effects by id, runs them a counted number of ticks, and
 * checks particle corners, alpha, sweep and drawn quads against worked values. Ticks add up on one
 * effect, so a test that samples several moments passes the difference from the last one. The last
 * test checks ids against the classes they create, without running them.
 */
#include "ClassFixture.h"

#include "effect/classes/RangeMarkerEffects.h"
#include "effect/classes/WhirlwindEffects.h"
#include "state/GameStateIdentity.h"

#include <cmath>

using namespace effect_test;

using WhirlwindTest = ClassTest;

namespace {
// Used as the owner id, so that the kick finds and turns the player it is cast by.
int Self() { return static_cast<int>(g_identityState.m_accountId); }
// Distance from the vertical axis, leaving height out.
float Flat(const TLVertex& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
} // namespace

TEST_F(WhirlwindTest, TheKickStacksTenShrinkingStormSquaresThatFadeInAndOut) {
    auto* e = Make<CStormKickEffect>(435, Self());
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_ringParticles.size(), 10u);
    ASSERT_EQ(e->m_spiralParticles.size(), 168u);
    // The step between radii shrinks by 0.4 each time: 4, 3.6, 3.2 and so on down to 0.8.
    const float radius[] = {40, 36, 32.4f, 29.2f, 26.4f, 24, 22, 20.4f, 19.2f, 18.4f};
    for (int i = 0; i < 10; ++i) {
        const CParticle* p = e->m_ringParticles[i];
        for (const TLVertex& v : p->m_corner) {
            EXPECT_NEAR(Flat(v), radius[i], 1e-3) << i;
            EXPECT_EQ(v.y, 5.0f * i - 51) << i;
        }
    }
    const CParticle* ring = e->m_ringParticles[0];
    // Alpha gains 1 a tick up to 41, holds through tick 61, then loses 1 a tick: at tick 100 it is
    // 41 - 39 = 2.
    struct Case {
        int ticks, alpha;
    } cases[] = {{1, 1}, {41, 41}, {61, 41}, {62, 40}, {100, 2}};
    int done = 0;
    for (const Case& c : cases) {
        // Case ticks are totals, so 41 after 1 runs 40 more.
        Ticks(e, c.ticks - done);
        done = c.ticks;
        EXPECT_EQ(ring->m_alpha, c.alpha) << c.ticks;
    }
    EXPECT_FALSE(e->IsAlive()) << "a hundred ticks";
}

TEST_F(WhirlwindTest, SpiralBandsFadeByIdAndWindUpToHalfACircle) {
    struct Case {
        int id, ticks, alpha;
        float size0; ///< inner radius of band 0 of the first spiral
    } cases[] = {
        {435, 11, 11, 14}, {435, 12, 12, 14},  {435, 51, 12, 17.8f}, {435, 52, 11, 17.9f},
        {1223, 31, 93, 11.8f}, {1223, 32, 90, 11.9f},
    };
    for (const Case& c : cases) {
        auto* e = Make<CStormKickEffect>(c.id, Self());
        ASSERT_NE(e, nullptr);
        Ticks(e, c.ticks);
        const CParticle* seg = e->m_spiralParticles[0];
        EXPECT_EQ(seg->m_alpha, c.alpha) << c.id << " @" << c.ticks;
        EXPECT_NEAR(seg->m_size, c.size0, 1e-3) << c.id << " @" << c.ticks;
        // The sweep opens 3 degrees a tick from 30 and reaches its cap at tick 50: 30 + 150 = 180.
        EXPECT_EQ(seg->WorkInt(spiral_slot::kSweep), std::min(30 + 3 * c.ticks, 180));
        g_effectMgr->ClearAll();
    }
    // Segment j of a band ends where segment j + 1 begins.
    auto* e = Make<CStormKickEffect>(1223, Self());
    Ticks(e, 3);
    EXPECT_EQ(e->m_ringParticles.size(), 0u);
    EXPECT_EQ(e->m_duration, 60);
    // Neighbours inside the first band, which has 21 segments; corners 1 and 3 are the end edge, 0
    // and 2 the starting edge.
    const CParticle* a = e->m_spiralParticles[4];
    const CParticle* b = e->m_spiralParticles[5];
    EXPECT_EQ(b->m_corner[0].x, a->m_corner[1].x);
    EXPECT_EQ(b->m_corner[2].z, a->m_corner[3].z);
    EXPECT_EQ(DrawnQuads(e), 8u * 20u) << "segment 0 of a band is not drawn";
}

TEST_F(WhirlwindTest, TheKickSpinsItsOwnerForFortyEightFrames) {
    // A reference, so the effect's writes to the player show up here.
    float& rotation = world->m_player->m_rotation;
    rotation = 90;
    auto* e = Make<CStormKickEffect>(435, Self());
    ASSERT_NE(e, nullptr);
    int turns = 0;
    for (int t = 0; t < 60; ++t) {
        const float before = rotation;
        Ticks(e, 1);
        if (rotation != before) {
            ++turns;
            // Adding 360 keeps the difference positive across the wrap: 360 to 30 gives -330 + 360
            // = 30.
            EXPECT_EQ(std::fmod(rotation - before + 360, 360.0f), 30.0f) << t;
            EXPECT_LE(rotation, 360.0f);
        }
    }
    EXPECT_EQ(turns, 48);
    EXPECT_EQ(rotation, 90.0f) << "48 turns of 30 degrees are four whole turns";
    EXPECT_EQ(DrawnQuads(e), 10u + 8u * 20u);
}

TEST_F(WhirlwindTest, RotatingLinesStepEachSegmentOnFromTheFirstOfItsBand) {
    auto* e = Make<CRotateLineEffect>(1000);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_particles.size(), 84u);
    Ticks(e, 1);
    for (const CParticle* p : e->m_particles) {
        const int g = p->m_serial, j = p->m_index;
        // Bands start a quarter turn apart: band 1, segment 2 stands at 90 + 15 = 105 degrees
        // after one tick, with sweep 39 and alpha 53.
        EXPECT_EQ(static_cast<int>(p->m_angle), (90 * g + 5 * (j + 1)) % 360) << g << "/" << j;
        EXPECT_EQ(p->WorkInt(spiral_slot::kSweep), std::min(33 + 3 * j, 180)) << g << "/" << j;
        EXPECT_EQ(p->m_alpha, 51 + j) << g << "/" << j;
        EXPECT_EQ(p->m_size, 10.0f - g) << "7 - band, 3 more for 1000";
    }
    EXPECT_EQ(DrawnQuads(e), 84u) << "segment 0 included";
    Ticks(e, 59);
    EXPECT_FALSE(e->IsAlive());
    auto* dark = Make<CRotateLineEffect>(986);
    EXPECT_EQ(dark->m_particles[0]->m_destBlend, 6);
    // The mask leaves the top byte out, so only the three colour bytes are compared.
    EXPECT_EQ(dark->m_particles[0]->PackedColor() & 0xFFFFFF, 0x323232u);
}

TEST_F(WhirlwindTest, RangeSphereAndWhirlwindIdsMakeTheirClasses) {
    struct Case {
        int lo, hi;
        bool (*is)(CEffect*);
    } cases[] = {
        {991, 991, [](CEffect* e) { return dynamic_cast<CSquareRangeEffect*>(e) != nullptr; }},
        {1007, 1007, [](CEffect* e) { return dynamic_cast<CCellRangeEffect*>(e) != nullptr; }},
        {1013, 1013, [](CEffect* e) { return dynamic_cast<CCherryBlossomEffect*>(e) != nullptr; }},
        {1197, 1199, [](CEffect* e) { return dynamic_cast<CLightSphereEffect*>(e) != nullptr; }},
        {435, 435, [](CEffect* e) { return dynamic_cast<CStormKickEffect*>(e) != nullptr; }},
        {1223, 1223, [](CEffect* e) { return dynamic_cast<CStormKickEffect*>(e) != nullptr; }},
        {986, 986, [](CEffect* e) { return dynamic_cast<CRotateLineEffect*>(e) != nullptr; }},
        {1000, 1000, [](CEffect* e) { return dynamic_cast<CRotateLineEffect*>(e) != nullptr; }},
    };
    for (const Case& c : cases)
        for (int id = c.lo; id <= c.hi; ++id) {
            CEffect* e = g_effectMgr->CreateEffect(id);
            // A null effect fails here without a crash, because dynamic_cast of null gives null.
            EXPECT_TRUE(c.is(e)) << id;
            delete e;
        }
}
