/*
 * Checks the lasting effects around players, items and ground cells: the level 99 aura, its rising
 * orb lights, the rings of an item's options and the square fire walls. A test makes an effect by
 * its id, moves it on with Ticks or Process, then compares particle fields, corners and the number
 * of quads drawn with values worked out by hand. Particles sit in flat lists, ring after ring, so
 * an index stands for both a ring and a point on it. The tests also read and change the fixture's
 * world and the global effect and texture managers, because an effect can depend on what is in
 * them.
 */
#include "ClassFixture.h"

#include "3dlib/Texture.h"
#include "actor/Item.h"
#include "effect/classes/AuraEffects.h"
#include "platform/text/Codepage.h"

using namespace effect_test;

using AuraEffectsTest = ClassTest;

// The 66 ring particles are three rings of 22, so rings 0, 1 and 2 begin at indices 0, 22 and 44.
TEST_F(AuraEffectsTest, TheLevel99AuraHasTwoSparklesAndThreeTurningRibbonRings) {
    auto* e = Make<CLevel99Effect>(200);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->lights.size(), 2u);
    ASSERT_EQ(e->rings.size(), 66u);
    // Point 1 of ring 0: 15 degrees round, lifted sine(9) x 15 along a 55-degree tilt.
    const CParticle* p = e->rings[1];
    // The length of the slanted side, about 2.35. The tilt splits it into a rise of 0.82 x 2.35 =
    // 1.92, negative because up is -y, and an outward part of 0.57 x 2.35 = 1.35 that is then
    // turned by 15 degrees.
    const float w = GetSin(9) * 15;
    EXPECT_NEAR(p->m_corner[3].x, 3.9f * GetCos(15), 1e-4);
    EXPECT_NEAR(p->m_corner[1].y, -GetSin(55) * w, 1e-4);
    EXPECT_NEAR(p->m_corner[1].x, 3.9f * GetCos(15) + GetCos(15) * GetCos(55) * w, 1e-4);
    EXPECT_NEAR(p->m_corner[0].x, 3.9f, 1e-4) << "joined to point 0 at 0 degrees, which never shows";
    Ticks(e, 10);
    // The rings start at 0, 90 and 180 degrees and turn 3, 4 and 5 degrees a tick, so ten ticks
    // add 30, 40 and 50.
    EXPECT_EQ(e->rings[0]->m_angle, 30.0f);
    EXPECT_EQ(e->rings[22]->m_angle, 90.0f + 40.0f);
    EXPECT_EQ(e->rings[44]->m_angle, 180.0f + 50.0f);
    EXPECT_EQ(e->lights[1]->WorkInt(1), 210) << "pulse phase 180 + 10 x 3";
    // Two sparkles and 21 quads from each of the three rings, as point 0 of a ring is not drawn.
    EXPECT_EQ(DrawnQuads(e), 2u + 63u);
}

TEST_F(AuraEffectsTest, RefreshingTheAuraShowsEffect200InItsLightningColours) {
    CPlayer* player = world->m_player;
    g_effectMgr->RefreshLevel99Aura(player, true, 0);
    auto* e = dynamic_cast<CLevel99Effect*>(g_effectMgr->FindEffect(player->m_gid, 200));
    ASSERT_NE(e, nullptr);
    const std::string lightning = plat::codepage::K("effect\\번개3.bmp");
    for (const auto* list : {&e->lights, &e->rings})
        for (const CParticle* p : *list) {
            ASSERT_NE(p->m_texture, nullptr);
            EXPECT_EQ(p->m_texture->m_texName, lightning);
            EXPECT_EQ(p->m_red, 80);
            EXPECT_EQ(p->m_blue, 255);
        }
}

TEST_F(AuraEffectsTest, OrbLightsRiseSwayFadeAndRespawn) {
    auto* e = Make<CLevel99OrbEffect>(976);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->particles.size(), 16u);
    for (const vector3d& o : e->orbOffset)
        EXPECT_TRUE(o.y >= 0 && o.y < 100 && o.x == 0);
    struct Case {
        float depth; ///< the light's height offset before the tick
        int alphaBefore, alphaAfter;
        bool respawned;
    } cases[] = {
        {50, 0, 0, false},      // still below the effect's height
        {-10, 0, 255, false},   // risen: full light
        {-25, 200, 196, false}, // fading over the last 10
        {-30.5f, 90, 0, true},  // gone: starts again below
    };
    CParticle* p = e->particles[5];
    for (const Case& c : cases) {
        // A reference into the effect, so the assignment below moves the real light and the checks
        // read what Process made of it.
        vector3d& o = e->orbOffset[5];
        o = {0, c.depth, 0};
        p->m_alpha = c.alphaBefore;
        e->Process();
        // Full light is set outright, 0 to 255 in one tick, while fading takes 4 off whatever
        // alpha the light had: 200 becomes 196.
        EXPECT_EQ(p->m_alpha, c.alphaAfter) << c.depth;
        if (c.respawned)
            EXPECT_TRUE(o.y >= -0.15f && o.y < 100) << c.depth;
        else
            EXPECT_NEAR(o.y, c.depth - 0.15f, 1e-4) << c.depth;
    }
    EXPECT_EQ(DrawnQuads(e), 32u) << "every light twice";
}

TEST_F(AuraEffectsTest, OptionRingsLastWhileTheirItemLiesOnTheGround) {
    auto* item = new CItem;
    item->m_serverId = 77;
    world->m_objectList.push_back(item);
    world->m_itemList.push_back(item);
    auto* e = Make<CRandomOptEffect>(1186, 77);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->particles.size(), 66u);
    EXPECT_EQ(e->particles[22]->m_green, 200) << "1186's colour";
    EXPECT_FLOAT_EQ(e->particles[22]->m_size, 0.84f);
    EXPECT_EQ(e->particles[22]->m_destBlend, 6);
    // What a caller sets right after the launch reaches every ring part; -1 keeps a component.
    e->SetColor(10, -1, 30);
    e->SetTexture("effect\\option_ring.bmp");
    CTexture* ring = g_texMgr.GetTexture("effect\\option_ring.bmp", false);
    for (const CParticle* p : e->particles) {
        EXPECT_EQ(p->m_red, 10);
        EXPECT_EQ(p->m_blue, 30);
        EXPECT_EQ(p->m_texture, ring);
    }
    EXPECT_EQ(e->particles[22]->m_green, 200) << "kept";
    EXPECT_TRUE(e->IsAlive());
    // The item stays in m_objectList; leaving m_itemList alone is enough to end the effect.
    world->m_itemList.clear();
    EXPECT_FALSE(e->IsAlive());
    // With 0 for the item there is nothing to lie on the ground, so the effect is over from the
    // start.
    auto* unowned = Make<CRandomOptEffect>(1187, 0);
    ASSERT_NE(unowned, nullptr);
    EXPECT_FALSE(unowned->IsAlive());
}

TEST_F(AuraEffectsTest, FireWallsGrowInNineSquareRingsOnlyForTheirId) {
    auto* e = Make<CRectUpEffect>(1088);
    ASSERT_NE(e, nullptr);
    // Nine rings of five particles, of which four a ring are drawn, hence the 36 quads below.
    ASSERT_EQ(e->particles.size(), 45u);
    ASSERT_EQ(e->m_soundCues.size(), 1u);
    EXPECT_EQ(e->m_soundCues[0].wave, "effect\\EF_FireWall.wav");
    Ticks(e, 31);
    const CParticle* p = e->particles[1];
    // The height swings with the sine between 16 x 0.3 = 4.8 and 16. After 31 ticks the growth
    // factor is the sine of 30, one half; at 90 it would reach 1.
    const float base = GetSin(p->WorkInt(2)) * 16 * 0.35f + 16 * 0.65f;
    EXPECT_NEAR(p->WorkFloat(3), base * GetSin(30), 1e-4) << "growing for 90 ticks";
    EXPECT_EQ(DrawnQuads(e), 36u) << "four walls a ring";
    EXPECT_NEAR(p->m_corner[1].y, -p->WorkFloat(3), 1e-5);

    CRectUpEffect other;
    other.SetEffectId(1087);
    other.Init();
    other.PlaySound();
    EXPECT_TRUE(other.particles.empty());
    EXPECT_TRUE(other.m_soundCues.empty());
}
