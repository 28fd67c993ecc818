// The sprite kinds that draw their trail more than once: four drifting copies with glows,
// afterimages, wandering ghosts and a tinted trail.
#include "PrimActSpriteFixture.h"

#include "Golden.h"
#include "platform/time/Random.h"

using namespace effect_test;
namespace golden = vel::test::golden;

TEST_F(PrimActSpriteTest, FourCopiesDrawTwoSpritesAClipEachAndDrift) {
    CEffectPrim* p = Launch(167, "copies");
    Pass();
    // Two clips, a sprite and its glow each, four slots, at three trail points.
    EXPECT_EQ(Drawing(*p).size(), 2u * 2 * 4 * 3);
    EXPECT_NEAR(p->m_ring[1].extra[2], 0.15f, 1e-6f) << "the copy at 90 degrees drifts along z";
    EXPECT_NEAR(p->m_ring[0].extra[0], 0.15f, 1e-6f);
    // An inactive slot keeps its offset.
    p->m_ring[2].active = 0;
    const float held = p->m_ring[2].extra[0];
    Pass();
    EXPECT_FLOAT_EQ(p->m_ring[2].extra[0], held);
}

TEST_F(PrimActSpriteTest, CopyColoursByTheSlotsChoice) {
    // (choice, sprite colour of the disc clip, glow colour): 0.85 and 0.5 of the clip's alpha 255.
    struct Case {
        uint8_t choice;
        uint32_t sprite, glow;
    } cases[] = {{0, 0xD8FFFFFFu, 0x7FFF3737u}, {1, 0xD83737FFu, 0x7F3737FFu}, {7, 0xD8FFFFFFu, 0x7FFF3737u}};
    for (const Case& c : cases) {
        CEffectPrim* p = Launch(167, "copies");
        p->m_flags |= 0x200;
        for (RingSlot& s : p->m_ring)
            s.pointFlag[0] = c.choice;
        p->m_trailCount = 1;
        Pass();
        const auto shapes = Drawing(*p);
        ASSERT_EQ(shapes.size(), 16u);
        EXPECT_EQ(shapes[0].colour, c.sprite) << int(c.choice);
        EXPECT_EQ(shapes[1].colour, c.glow) << int(c.choice);
        EXPECT_NEAR(shapes[1].Width(), shapes[0].Width() + 8, 0.01f) << "four pixels on every side";
    }
}

TEST_F(PrimActSpriteTest, GhostAlphaStaysWithinItsLimits) {
    // (fade-in choice, tick, alpha after it) from 0 with one active slot.
    struct Case {
        uint8_t choice;
        int ticks;
        float alpha;
    } cases[] = {{0, 29, 10}, {0, 100, 10}, {2, 10, 30}, {2, 29, 87}, {2, 120, 87}};
    for (const Case& c : cases) {
        CEffectPrim* p = Launch(152, "ghosts");
        p->m_ring[0].pointFlag[0] = c.choice;
        for (int t = 0; t < c.ticks; ++t)
            Pass();
        EXPECT_FLOAT_EQ(p->m_alpha, c.alpha) << int(c.choice) << " at " << c.ticks;
    }
}

TEST_F(PrimActSpriteTest, GhostsFadeOutOverTheirLastThirtyTicks) {
    CEffectPrim* p = Launch(152, "ghosts");
    p->m_duration = 60;
    for (int t = 0; t < 60; ++t)
        Pass();
    // 87 after tick 29, then 3 less a tick from tick 31 (the 31st tick counted is c = 31).
    EXPECT_FLOAT_EQ(p->m_alpha, 0);
}

TEST_F(PrimActSpriteTest, GhostsDriftApartAndDrawAnOutlineEach) {
    CEffectPrim* p = Launch(152, "ghosts");
    for (int t = 0; t < 10; ++t)
        Pass();
    const RingSlot& s = p->m_ring[0];
    EXPECT_NE(s.extra[6], s.extra[0]);
    EXPECT_NE(s.extra[7], s.extra[10]);
    // Three ghosts and their outlines for each of two clips at two trail points.
    const auto shapes = Drawing(*p);
    EXPECT_EQ(shapes.size(), 3u * 2 * 2 * 2);
}

TEST_F(PrimActSpriteTest, AfterimagesTakeTheClipsColourAndTheOwnersFacing) {
    CEffectPrim* p = Launch(168, "after");
    p->m_alphaSpeed = -100;
    Pass();
    EXPECT_EQ(p->m_curAction, world->m_player->m_curAction % 8);
    const auto shapes = Drawing(*p);
    ASSERT_FALSE(shapes.empty());
    EXPECT_EQ(shapes[0].colour, 0xFFFFFFFFu) << "the alpha only decides whether it is drawn";
}

TEST_F(PrimActSpriteTest, ATintedTrailTakesTheMastersColourAndItsGlowAddsLight) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Launch(153, "tinted", &master);
    master->m_overrideColor[1] = 0;
    for (int t = 0; t < 10; ++t)
        Pass();
    EXPECT_FLOAT_EQ(p->m_alpha, 50);
    const auto shapes = Drawing(*p);
    ASSERT_EQ(shapes.size(), 2u * 2 * 3);
    EXPECT_EQ(shapes[0].colour, 0x32FF00FFu);
    EXPECT_NEAR(shapes[1].Width(), shapes[0].Width() + 2, 0.01f);
    p->m_alpha = 0;
    EXPECT_TRUE(Drawing(*p).empty());
}

class PrimCopiesGoldenTest : public PrimActSpriteTest {};

TEST_F(PrimCopiesGoldenTest, GhostsAtTickForty) {
    plat::SeedRandom(1);
    ASSERT_TRUE(Launch(152, "ghosts"));
    for (int t = 0; t < 40; ++t)
        Run(1);
    EXPECT_TRUE(golden::MatchesGolden("effect/golden/prim152_40.png", golden::FrameOf(output)));
}
