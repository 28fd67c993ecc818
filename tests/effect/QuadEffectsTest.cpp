/*
 * Steps quad-drawing effects tick by tick and compares the particles they hold with fixed numbers.
 * Effects made through Make are advanced with Ticks; the others are built on the stack, where the
 * test sets the id and parameters first, then calls Init, and only then Process. Tick tables hold
 * running totals, so their loops advance by the difference from the previous row and one effect
 * carries its state through the whole table.
 */
#include "ClassFixture.h"

#include "3dlib/Texture.h"
#include "effect/classes/QuadEffects.h"

using namespace effect_test;

using QuadEffectsTest = ClassTest;

TEST_F(QuadEffectsTest, TrapMarksGrowWithTheIdAndOtherIdsHaveNone) {
    struct Case {
        int id;
        size_t quads;
        float size;
    } cases[] = {{1069, 1, 9}, {1070, 1, 15}, {1071, 1, 21}};
    // Each id adds 6 to the size. The count is asserted before particles[0] is read, so an empty
    // list stops the test instead of being indexed.
    for (const Case& c : cases) {
        auto* e = Make<CBindTrapEffect>(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        ASSERT_EQ(e->particles.size(), c.quads);
        EXPECT_EQ(e->particles[0]->m_size, c.size) << c.id;
        EXPECT_EQ(e->particles[0]->m_alpha, 255);
        Ticks(e, 1);
        EXPECT_EQ(DrawnQuads(e), 1u);
    }
    // Another id reaching the class makes nothing and draws nothing.
    CBindTrapEffect stray;
    // 1072 is one past the last trap id, so this covers the upper edge of the range. The id has to
    // be in place before Init runs.
    stray.SetEffectId(1072);
    stray.Init();
    EXPECT_TRUE(stray.particles.empty());
    EXPECT_EQ(DrawnQuads(&stray), 0u);
}

TEST_F(QuadEffectsTest, ThePawShowsEachOfItsTwentyPicturesForSixTicks) {
    auto* e = Make<CEvilsPawEffect>(1039);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->frameNames.size(), 20u);
    EXPECT_EQ(e->frameNames[0], "effect\\1-1.tga");
    EXPECT_EQ(e->frameNames[9], "effect\\1-10.tga");
    EXPECT_EQ(e->frameNames[10], "effect\\2-1.tga");
    EXPECT_EQ(e->frameNames[19], "effect\\2-10.tga");
    ASSERT_EQ(e->particles.size(), 1u);
    const CParticle* p = e->particles[0];
    // The picture index is ticks / 6 modulo 20: 11 / 6 gives 1, 12 / 6 gives 2, 119 / 6 gives 19,
    // and 120 / 6 gives 20, which wraps to 0. Rows sit on both sides of a change so that being one
    // tick off fails.
    struct Step {
        int ticks; ///< ticks run so far
        int shown; ///< picture index after them
    } steps[] = {{1, 0}, {5, 0}, {6, 1}, {11, 1}, {12, 2}, {119, 19}, {120, 0}};
    int run = 0;
    for (const Step& s : steps) {
        Ticks(e, s.ticks - run);
        run = s.ticks;
        EXPECT_EQ(e->frameIndex, s.shown) << s.ticks;
    }
    EXPECT_EQ(p->m_size, 50.0f);
    // The quad stands 40 above the effect's place, and the paw never fades on its own.
    EXPECT_FLOAT_EQ(p->m_pos.y, e->m_pos.y - 40.0f);
    // 120 ticks are one full loop, so this also shows that running out of pictures does not end
    // the effect.
    EXPECT_TRUE(e->IsAlive());
}

TEST_F(QuadEffectsTest, OrbsFadeInCircleTheOwnerAndANewCountReplacesThem) {
    auto* e = Make<CEnergyOrbEffect>(228);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->particles.empty()) << "no orbs before the count";
    e->SetOrbCount(3);
    ASSERT_EQ(e->particles.size(), 6u);
    // Three orbs of two layers give six particles, stored orb by orb. Particle 5 is orb 5 / 2 = 2,
    // layer 5 % 2 = 1, at 2 * 360 / 3 = 240 degrees; both layers of an orb share its angle.
    const float angles[] = {0, 0, 120, 120, 240, 240};
    for (size_t i = 0; i < 6; ++i) {
        const CParticle* p = e->particles[i];
        EXPECT_EQ(p->m_serial, static_cast<int>(i / 2));
        EXPECT_EQ(p->m_index, static_cast<int>(i % 2));
        EXPECT_EQ(p->m_angle, angles[i]);
        EXPECT_EQ(p->m_alpha, 0);
        EXPECT_EQ(p->m_destBlend, i % 2 == 0 ? 6 : 2) << "layer 0 blends, the others add";
        EXPECT_EQ(p->m_blue, i % 2 == 0 ? 255 : 0);
    }
    // Alpha gains one a tick and stops at 201; the row at 260 shows that it holds there.
    struct Step {
        int ticks, alpha;
    } steps[] = {{1, 1}, {200, 200}, {201, 201}, {260, 201}};
    int run = 0;
    for (const Step& s : steps) {
        Ticks(e, s.ticks - run);
        run = s.ticks;
        EXPECT_EQ(e->particles[0]->m_alpha, s.alpha) << s.ticks;
    }
    // Copies the pointers, not the particles, so equality means the same objects in the same
    // order. They must not be followed once a different count has replaced the orbs.
    const std::vector<CParticle*> before = e->particles;
    e->SetOrbCount(3);
    EXPECT_EQ(e->particles, before) << "the same count keeps the orbs";
    e->SetOrbCount(2);
    EXPECT_EQ(e->particles.size(), 4u) << "only the new ring";
    EXPECT_EQ(e->particles[0]->m_alpha, 0) << "the new orbs fade in again";
    e->SetOrbCount(1000000);
    EXPECT_LE(e->particles.size(), 200u) << "a wild count is bounded";
}

TEST_F(QuadEffectsTest, OrbStylesByIdAndTheFogRing) {
    struct Case {
        int id;
        float size, speed, radius, height;
        int destBlendLayer1;
    } cases[] = {
        {735, 2.3f, 0.15f, 8, -12, 2}, {736, 2.3f, 0.15f, 8, -12, 2}, {737, 1.3f, 0.15f, 8, -12, 2},
        {738, 2.3f, 0.15f, 8, -12, 2}, {1005, 6.0f, 0.05f, 4, -8, 6},
    };
    for (const Case& c : cases) {
        auto* e = Make<CEnergyOrbEffect>(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        e->SetOrbCount(c.id == 1005 ? 10 : 4);
        // Index 1 is layer 1 of the first orb, the layer whose blend depends on the id. Radius and
        // height are read from work floats 3 and 5, so moving them to other slots breaks this
        // test.
        const CParticle* p = e->particles[1];
        EXPECT_FLOAT_EQ(p->m_size, c.size) << c.id;
        EXPECT_FLOAT_EQ(p->m_speed, c.speed) << c.id;
        EXPECT_FLOAT_EQ(p->WorkFloat(3), c.radius) << c.id;
        EXPECT_FLOAT_EQ(p->WorkFloat(5), c.height) << c.id;
        EXPECT_EQ(p->m_destBlend, c.destBlendLayer1) << c.id;
    }
}

TEST_F(QuadEffectsTest, ACloudWithoutParametersStaysInvisibleAndNeverRestarts) {
    CCloud cloud;
    cloud.SetEffectId(1146);
    cloud.m_pos = PlayerPos();
    cloud.Init();
    ASSERT_NE(cloud.particle, nullptr);
    // The starting phase is read rather than assumed, and the later comparison wraps: a start of
    // 350 would have to end at 20.
    const int phase = cloud.pulsePhase;
    for (int i = 0; i < 30; ++i)
        cloud.Process();
    // An alpha of exactly 0 does not count as faded out. If it did, the cloud would start over and
    // its age would fall short of 30.
    EXPECT_EQ(cloud.particle->m_alpha, 0);
    EXPECT_EQ(cloud.particle->m_size, 0.0f);
    EXPECT_EQ(cloud.particle->m_age, 30) << "no restart";
    EXPECT_EQ(cloud.pulsePhase, (phase + 30) % 360);
    cloud.ReleaseParts();
}

TEST_F(QuadEffectsTest, ACloudFadingBelowZeroStartsOver) {
    CCloud cloud;
    cloud.SetEffectId(1146);
    // Both limits are exclusive and use the age before the tick: ages below 3 gain 10, ages above
    // 3 lose 20. The out step is chosen so that alpha runs 30, 10, -10 and crosses zero without
    // landing on it.
    cloud.fadeInEnd = 3;
    cloud.fadeInStep = 10;
    cloud.fadeOutStart = 3;
    cloud.fadeOutStep = 20;
    cloud.baseSize = 4;
    cloud.Init();
    int alphas[4];
    for (int& a : alphas) {
        cloud.Process();
        a = cloud.particle->m_alpha;
    }
    // In over ages 0..2 (10, 20, 30), out from age 4 (10), then below 0 at age 5: a restart.
    EXPECT_EQ(alphas[0], 10);
    EXPECT_EQ(alphas[2], 30);
    EXPECT_EQ(alphas[3], 30) << "age 3 neither fades in nor out";
    cloud.Process();
    EXPECT_EQ(cloud.particle->m_alpha, 10);
    cloud.Process();
    EXPECT_EQ(cloud.particle->m_age, 1) << "restarted at age 0, then one tick";
    cloud.ReleaseParts();
}

TEST_F(QuadEffectsTest, TheFloorTurnsSixDegreesATickAndTakesItsToolValues) {
    auto* e = Make<CCommonFloorEffect>(1056);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->particles.size(), 2u);
    // The quads start half a turn apart. 31 is the first tick count that takes the second one
    // beyond 360.
    Ticks(e, 31);
    EXPECT_EQ(e->particles[0]->m_angle, 186.0f);
    EXPECT_EQ(e->particles[1]->m_angle, 6.0f) << "180 + 186 wraps";
    e->m_toolFloat42 = 7.5f;
    e->m_toolInt17 = 45;
    e->m_toolInt19 = 0;
    // Applying the values restarts both quads at age 0 with one shared angle, so the half-turn
    // between them is gone.
    e->ApplyEmitterParams();
    for (const CParticle* p : e->particles) {
        EXPECT_EQ(p->m_size, 7.5f);
        EXPECT_EQ(p->m_angle, 45.0f);
        EXPECT_EQ(p->m_alpha, 0);
        EXPECT_EQ(p->m_destBlend, 7);
        EXPECT_EQ(p->m_age, 0);
    }
    e->SetColor(-1, 10, -1);
    EXPECT_EQ(e->particles[1]->m_red, 255);
    EXPECT_EQ(e->particles[1]->m_green, 10);
    // A caller's texture right after the launch goes to both quads.
    e->SetTexture("effect\\floor_ring.bmp");
    // Comparing pointers relies on the manager returning the same texture object for the same
    // name.
    CTexture* ring = g_texMgr.GetTexture("effect\\floor_ring.bmp", false);
    for (const CParticle* p : e->particles)
        EXPECT_EQ(p->m_texture, ring);
}
