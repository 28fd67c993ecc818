// Camera-facing tiles, sparks round the master, rising or falling motes, sparkle trios and the
// bladed orb.
#include "PrimFixture.h"

#include "3dlib/Geometry.h"
#include "platform/time/Random.h"

using namespace effect_test;

// The tests set slots of the tile, spark, mote, sparkle and orb kinds by hand, advance them tick
// by tick, and compare the slot values and the drawn triangles with worked results. Several kinds
// pack up to four particles into one slot, with their positions in extra and their alphas or ages
// in pointHeight, so one active slot can give many quads. Ticks move, fade and rebirth the
// particles; the draws choose tints and leave out what lies below the ground plane at height 0,
// negative being up. A fixed seed makes the rebirth values repeat.
class PrimTileTest : public PrimTest {
  protected:
    void SetUp() override {
        PrimTest::SetUp();
        plat::SeedRandom(1);
    }
};

// Slot 0 keeps colour 0 and draws one white quad, triangles 0 and 1. Slot 2 has colour 18 and
// draws two quads from triangles 2 and 4, each with its own blue. The leading C8 is the slot's
// alpha of 200.
TEST_F(PrimTileTest, EachTilePicksItsOwnTint) {
    CEffectPrim* p = Bare(140);
    p->m_ring[0] = RingSlot{.active = 1, .alpha = 200, .radius = 3};
    p->m_ring[2] = RingSlot{.active = 1, .alpha = 200, .radius = 3};
    p->m_ring[2].pointFlag[2] = 18;
    ASSERT_EQ(DrawCount(*p), 6) << "one white quad, two tinted";
    EXPECT_EQ(p->m_tris[0].verts[0].diffuse, 0xC8FFFFFFu);
    EXPECT_EQ(p->m_tris[0].destAlphaMode, 6u);
    EXPECT_EQ(p->m_tris[2].verts[0].diffuse, 0xC80505FFu);
    EXPECT_EQ(p->m_tris[4].verts[0].diffuse, 0xC89B9BFFu);
    EXPECT_EQ(p->m_tris[4].destAlphaMode, 2u);
    // These colours have no tint for this kind. Slot 2 is switched off so that only slot 0 could
    // add triangles.
    for (int colour : {1, 6, 9, 11, 13, 14, 21, 40}) {
        p->m_ring[0].pointFlag[2] = static_cast<uint8_t>(colour);
        p->m_ring[2].active = 0;
        EXPECT_EQ(DrawCount(*p), 0) << colour;
    }
}

TEST_F(PrimTileTest, TheRhombusCornersLieAtTheirSteps) {
    // Shape 1.0: corners at arc, arc - 60, arc - 180, arc - 240: the two diagonals meet at 180 and
    // the sides alternate 60 and 120 degrees apart.
    CEffectPrim* p = Bare(140);
    // With arc 100 the corners lie at 100, 40, -80 and -140 degrees. At radius 3 the first side is
    // 2 x 3 x sin 30 = 3 and the second 2 x 3 x sin 60, about 5.2. That ratio of 1.73 leaves room
    // for the projection above the 1.3 tested.
    p->m_ring[0] = RingSlot{.active = 1, .alpha = 200, .arc = 100, .radius = 3};
    p->m_ring[0].pointHeight[10] = 1.0f;
    p->m_ring[0].pointFlag[2] = 0;
    ASSERT_EQ(DrawCount(*p), 2);
    const TLVertex* v = p->m_tris[0].verts; // corners 0, 1, 2
    const auto dist = [](const TLVertex& a, const TLVertex& b) { return std::hypot(a.x - b.x, a.y - b.y); };
    // In the tile's plane |c0 - c1| is 2r sin 30 = r and |c1 - c2| is 2r sin 60; the projection keeps
    // the ratio only roughly, so the sides must differ clearly.
    EXPECT_LT(dist(v[0], v[1]) * 1.3f, dist(v[1], v[2]));
}

TEST_F(PrimTileTest, OneShotFlipBooksHoldTheLastFrameAndFade) {
    CEffectPrim* p = Bare(140);
    // Only the number of frames matters here, since nothing is drawn, so four empty entries will
    // do.
    p->m_textures.assign(4, nullptr);
    p->m_ring[0] = RingSlot{.active = 1, .alpha = 200, .radius = 3};
    int firstLast = 0;
    for (int t = 1; t <= 15; ++t) {
        Pass();
        if (!firstLast && p->m_ring[0].pointFlag[0] == 3)
            firstLast = t;
    }
    // The frame advances every third tick: 1 at tick 3, 2 at tick 6 and 3, the last, at tick 9.
    // From then on it holds, and each further third tick takes 15 off the alpha, leaving 170 after
    // tick 15.
    EXPECT_EQ(firstLast, 9);
    EXPECT_EQ(p->m_ring[0].pointFlag[0], 3);
    EXPECT_EQ(p->m_ring[0].alpha, 200 - 2 * 15) << "ticks 12 and 15";
}

// Style 2 is chosen by pointFlag[4]. Nothing changes for 40 ticks; then 21 ticks add 8 to the
// alpha and 0.7 to the radius each, giving 168 and 19.7. Tick 62 is the first to take 8 off again.
TEST_F(PrimTileTest, TheGlyphOfStyleTwoGrowsFromTickFortyOne) {
    CEffectPrim* p = Bare(82);
    p->m_ring[0] = RingSlot{.active = 1, .radius = 5};
    p->m_ring[0].pointFlag[4] = 2;
    Ticks(40);
    EXPECT_FLOAT_EQ(p->m_ring[0].radius, 5);
    EXPECT_EQ(p->m_ring[0].alpha, 0);
    Ticks(21);
    EXPECT_EQ(p->m_ring[0].alpha, 168) << "ticks 41 to 61";
    EXPECT_NEAR(p->m_ring[0].radius, 5 + 21 * 0.7f, 1e-3);
    Ticks(1);
    EXPECT_EQ(p->m_ring[0].alpha, 160) << "falls from tick 62";
}

// The age is in pointHeight[0] and the alpha in pointHeight[1]. Nine ticks at 25 each give 225.
TEST_F(PrimTileTest, ASparkBrightensNineTicksThenFadesAndIsRebornAtAgeTwentySeven) {
    CEffectPrim* p = Bare(35);
    p->m_ring[0] = RingSlot{.active = 1, .radius = 1};
    int reborn = 0;
    float at9 = 0;
    // The loop ends on the rebirth itself, so the ranges below are checked on the new spark before
    // another tick moves it.
    for (int t = 1; t <= 30 && !reborn; ++t) {
        Pass();
        if (t == 9)
            at9 = p->m_ring[0].pointHeight[1];
        if (p->m_ring[0].pointHeight[0] == 0)
            reborn = t;
    }
    EXPECT_FLOAT_EQ(at9, 225);
    EXPECT_EQ(reborn, 27);
    // The reborn spark sits 3 to 10 up with a shape of 0 to 4, seeded.
    const RingSlot& s = p->m_ring[0];
    EXPECT_GE(s.extra[7], -10);
    EXPECT_LE(s.extra[7], -3);
    EXPECT_GE(s.pointHeight[2], 0);
    EXPECT_LE(s.pointHeight[2], 4);
}

// A slot carries four sparks. Kind 99 draws three quads for each, 4 x 3 x 2 = 24 triangles; its
// alpha would be 3 x 25 = 75 but may not exceed the tick, 3. Kind 35 draws one quad a spark, so
// slot 1 begins at triangle 8.
TEST_F(PrimTileTest, LayeredSparksAreNoBrighterThanTheirTickAndTintsAreBySlot) {
    CEffectPrim* layered = Bare(99);
    layered->m_ring[0] = RingSlot{.active = 1, .radius = 1};
    Ticks(3);
    ASSERT_EQ(DrawCount(*layered), 24) << "three quads per spark";
    EXPECT_EQ(layered->m_tris[0].verts[0].diffuse >> 24, 3u) << "75 held to the tick";
    CEffectPrim* p = Bare(35);
    p->m_ring[0] = RingSlot{.active = 1, .radius = 1};
    p->m_ring[1] = RingSlot{.active = 1, .radius = 1};
    p->m_ring[1].pointFlag[4] = 1;
    Ticks(2);
    ASSERT_EQ(DrawCount(*p), 16);
    EXPECT_EQ(p->m_tris[0].verts[0].diffuse & 0xFFFFFF, 0x6464FFu);
    EXPECT_EQ(p->m_tris[8].verts[0].diffuse & 0xFFFFFF, 0xFF1414u);
}

// From 60 at 2 a tick the mote is at 2 after 29 ticks, still hidden, and at 0 on tick 30, where it
// shows. The limit of -30 is tested before the step: tick 46 finds exactly -30 and moves on to
// -32, and tick 47 finds -32 and gives it a new place.
TEST_F(PrimTileTest, MotesAreRebornByTheirRules) {
    // Kind 29: a rising mote at y 60 with H 2 stays below the ground for 30 ticks.
    CEffectPrim* rise = Bare(29);
    rise->m_ring[0] = RingSlot{.active = 1, .height = 2, .radius = 1};
    rise->m_ring[0].pointFlag[0] = 3;
    // The other three motes start at 200 and fall short of the ground: after all 47 ticks they are
    // still at 106, so the draw counts belong to one mote.
    for (int m : {6, 0, 9, 3})
        rise->m_ring[0].extra[m + 1] = 200; // the other motes far below
    rise->m_ring[0].extra[7] = 60;
    Ticks(29);
    EXPECT_EQ(DrawCount(*rise), 0);
    Pass();
    EXPECT_EQ(DrawCount(*rise), 2) << "at the ground on tick 30";
    Ticks(15);
    EXPECT_FLOAT_EQ(rise->m_ring[0].extra[7], -30);
    Ticks(1);
    EXPECT_FLOAT_EQ(rise->m_ring[0].extra[7], -32) << "not below -30 yet before the step";
    Ticks(1);
    EXPECT_GE(rise->m_ring[0].extra[7], -2) << "reborn below";
    // Kind 80 with the swap: x within 5, z within 22, seeded.
    CEffectPrim* slow = Bare(80);
    slow->m_ring[0] = RingSlot{.active = 1, .height = 0.5f, .radius = 1};
    // This flag exchanges the ranges of x and z, which makes the narrow spread of 5 fall on x.
    slow->m_ring[0].pointFlag[11] = 1;
    slow->m_ring[0].extra[7] = -8.5f;
    Pass();
    EXPECT_LE(std::abs(slow->m_ring[0].extra[6]), 5);
    EXPECT_LE(std::abs(slow->m_ring[0].extra[8]), 22);
    // The bound leaves room for one step of 0.5 above the ground in the pass of the rebirth.
    EXPECT_GE(slow->m_ring[0].extra[7], -0.5f);
}

// In ten ticks the multiples of 3 are 3, 6 and 9, hence three circling steps, while the alpha
// grows by 2 on every tick.
TEST_F(PrimTileTest, CirclingOrbsMotesAndStreaks) {
    // Kind 138 with code 12 circles on multiples of 3 only.
    CEffectPrim* orb = Bare(138);
    orb->m_ring[0] = RingSlot{.active = 1, .radius = 2};
    orb->m_ring[0].pointFlag[0] = 12;
    Ticks(10);
    EXPECT_FLOAT_EQ(orb->m_ring[0].pointHeight[6], 3);
    EXPECT_EQ(orb->m_ring[0].alpha, 20);
    EXPECT_EQ(DrawCount(*orb), 4);
    // Kind 150's alpha by the first corner's height: a flat camera keeps it at the mote's y.
    CEffectPrim* motes = Bare(150);
    // No pass runs for these motes: the draw derives the alpha from the height alone, which is why
    // the heights can be changed between draws. A radius of 0 puts the corners at the mote's own
    // height.
    motes->m_ring[0] = RingSlot{.active = 1, .radius = 0};
    struct Case {
        float y;
        int alpha; // -1: not drawn
    } cases[] = {{-2, 50}, {-6, 20}, {-0.25f, 25}, {0.1f, -1}};
    for (const Case& c : cases) {
        for (int m : {0, 3, 6, 9})
            motes->m_ring[0].extra[m + 1] = c.y;
        const int n = DrawCount(*motes);
        EXPECT_EQ(n, c.alpha < 0 ? 0 : 8) << c.y;
        if (n) {
            EXPECT_EQ(static_cast<int>(motes->m_tris[0].verts[0].diffuse >> 24), c.alpha) << c.y;
        }
    }
    // Kind 159 from 30 away at speed 1: spin below 12, circling ten ticks later.
    CEffectPrim* streak = Bare(159);
    streak->m_ring[0] = RingSlot{.active = 1, .radius = 3};
    streak->m_ring[0].extra[0] = 30;
    streak->m_ring[0].pointHeight[1] = 1;
    int spin = 0, circle = 0;
    for (int t = 1; t <= 40 && !circle; ++t) {
        Pass();
        if (!spin && streak->m_ring[0].pointFlag[0] == 1)
            spin = t;
        if (streak->m_ring[0].pointFlag[0] == 2)
            circle = t;
    }
    // After 19 steps the offset is 30 - 19 = 11, the first value below 12. Ticks 20 to 29 are ten
    // ticks counting both ends, so circling begins at 29.
    EXPECT_EQ(spin, 20) << "the offset is 11 before the twentieth step";
    EXPECT_EQ(circle, 29);
}

TEST_F(PrimTileTest, SparkleTriosColourEachSparkleAndSkipThoseBelowTheGround) {
    CEffectPrim* p = Bare(111);
    RingSlot& s = p->m_ring[0];
    s = RingSlot{.active = 1, .radius = 1};
    // Entries 12, 13 and 14 are the alphas of B, A and C, and entry 15 is the variant that selects
    // the colours.
    s.pointHeight[12] = 100, s.pointHeight[13] = 50, s.pointHeight[14] = 30;
    s.pointHeight[15] = 4;
    for (int first : {0, 6, 9})
        s.extra[first + 1] = -5;
    ASSERT_EQ(DrawCount(*p), 6);
    // B, A, C in this order, each with its own alpha and, in variant 4, its own blue.
    const uint32_t want[3][2] = {{100, 0x2828FF}, {50, 0x0A0AFF}, {30, 0x4646FF}};
    for (int q = 0; q < 3; ++q) {
        // Each sparkle is one quad, so its first corner is in triangle 2q. A draw in any other
        // order would mix up the alphas.
        const TLVertex& v = p->m_tris[static_cast<size_t>(2 * q)].verts[0];
        EXPECT_EQ(v.diffuse >> 24, want[q][0]) << q;
        EXPECT_EQ(v.diffuse & 0xFFFFFF, want[q][1]) << q;
    }
    s.extra[10] = 5;
    EXPECT_EQ(DrawCount(*p), 4) << "C below the ground plane is skipped";
    s.pointHeight[15] = 5;
    EXPECT_EQ(DrawCount(*p), 0) << "a variant without a colour draws nothing";
}

// Full speed lasts 25 ticks. Each later tick moves first, then multiplies the speed by 0.9 and
// takes 6 off all three alphas: tick 26 moves 1 to reach 26, tick 27 moves 0.9 to reach 26.9 and
// leaves 0.81. Slowing before the move would give 25.9 at tick 26.
TEST_F(PrimTileTest, SparkleBurstsFlyTheirDirectionsAndSlowFromTickTwentySix) {
    CEffectPrim* p = Bare(115);
    RingSlot& s = p->m_ring[0];
    s = RingSlot{.active = 1, .height = 1};
    // B flies along azimuth 0 at elevation 0 (+z), A straight up (elevation 90).
    s.pointHeight[6] = 90;
    for (int i = 12; i <= 14; ++i)
        s.pointHeight[i] = 200;
    Ticks(25);
    EXPECT_NEAR(s.extra[8], 25, 1e-4f);
    EXPECT_NEAR(s.extra[1], -25, 1e-4f);
    EXPECT_FLOAT_EQ(s.pointHeight[12], 200);
    Pass();
    EXPECT_NEAR(s.extra[8], 26, 1e-4f) << "tick 26 still moves at the full speed";
    EXPECT_FLOAT_EQ(s.height, 0.9f);
    EXPECT_FLOAT_EQ(s.pointHeight[13], 194);
    Pass();
    EXPECT_NEAR(s.extra[8], 26.9f, 1e-4f);
    EXPECT_NEAR(s.height, 0.81f, 1e-6f);
    EXPECT_FLOAT_EQ(s.pointHeight[14], 188);
}

// The orb in slot 0 decides whether anything moves, while a blade needs no active byte. A blade
// uses height as its growing size, tilt as its alpha and pointHeight[12] as the size drawn, which
// swings by a tenth of the height with the sine of its turn.
TEST_F(PrimTileTest, TheBladedOrbTurnsTheBladesOfEverySlotWhileSlotZeroLives) {
    CEffectPrim* p = Bare(145);
    p->m_ring[0] = RingSlot{.active = 1, .alpha = 50, .radius = 2};
    RingSlot& blade = p->m_ring[1];
    blade = RingSlot{.active = 0, .tilt = 100, .radius = 0};
    blade.height = 5;
    Pass();
    EXPECT_EQ(p->m_ring[0].alpha, 51);
    EXPECT_EQ(blade.tick, 1) << "a blade counts whatever its active byte";
    EXPECT_EQ(blade.arc, 1);
    EXPECT_FLOAT_EQ(blade.height, 5.1f);
    EXPECT_NEAR(blade.pointHeight[12], 0.9f * 5.1f + 0.1f * 5.1f * GetSin(1), 1e-5f);
    // The pass lifts the height to 6.1, past the limit of 6, so the tilt loses 3.
    blade.height = 6;
    Pass();
    EXPECT_EQ(blade.tilt, 97) << "a blade past 6 fades by its tilt";
    blade.height = 6;
    // Taking 3 from a tilt of 2 uses the blade up, so it starts again at height 3 and tilt 200
    // with a random direction from 0 to 359.
    blade.tilt = 2;
    Pass();
    EXPECT_FLOAT_EQ(blade.height, 3.0f);
    EXPECT_EQ(blade.tilt, 200);
    EXPECT_GE(blade.startAngle, 0);
    EXPECT_LT(blade.startAngle, 360);

    // The two squares of the orb, then one upright blade for each slot with a size.
    p->m_textures = {g_texMgr.GetTexture("effect\\prim_none_a.bmp", false),
                     g_texMgr.GetTexture("effect\\prim_none_b.bmp", false)};
    // Clearing the drawn size in every slot leaves slot 1 as the only blade: two orb squares and
    // one blade make six triangles.
    for (RingSlot& r : p->m_ring)
        r.pointHeight[12] = 0;
    blade.pointHeight[12] = 4;
    blade.tilt = 77;
    ASSERT_EQ(DrawCount(*p), 6);
    EXPECT_EQ(p->m_tris[0].verts[0].diffuse & 0xFFFFFF, 0x442AFFu);
    EXPECT_EQ(p->m_tris[2].verts[0].diffuse & 0xFFFFFF, 0x9B9BFFu);
    EXPECT_EQ(p->m_tris[4].verts[0].diffuse, 77u << 24 | 0x2323FFu) << "the blade's alpha is its tilt";
    EXPECT_EQ(p->m_tris[4].tex, p->m_textures[1]);

    // Once slot 0 is out nothing moves, the blades of the other slots included.
    p->m_ring[0].active = 0;
    // The tick is kept from before the pass, to show that the blade stops as well as vanishes.
    const int tick = blade.tick;
    Pass();
    EXPECT_EQ(blade.tick, tick);
    EXPECT_EQ(DrawCount(*p), 0);
}

// The rise of 5 a tick reaches 145 at tick 29, and tick 30 begins the fall of 2.
TEST_F(PrimTileTest, TheRisingSparkleFadesInRisesAndTakesTheColourOfItsVariant) {
    CEffectPrim* p = Bare(96);
    RingSlot& s = p->m_ring[0];
    s = RingSlot{.active = 1, .height = 0.5f, .radius = 1};
    s.extra[7] = -1;
    Pass();
    EXPECT_EQ(s.alpha, 5);
    EXPECT_FLOAT_EQ(s.extra[7], -1.5f);
    Ticks(28);
    EXPECT_EQ(s.alpha, 145) << "+5 a tick through tick 29";
    Pass();
    EXPECT_EQ(s.alpha, 143) << "then -2";
    for (auto [variant, rgb] : {std::pair{uint8_t{2}, 0x6969E1u}, std::pair{uint8_t{3}, 0x373737u},
                                std::pair{uint8_t{0}, 0xFFFFFFu}}) {
        // No tick passes between the variants, so the alpha stays at 143 and only the colour may
        // change.
        s.pointFlag[0] = variant;
        ASSERT_EQ(DrawCount(*p), 2);
        EXPECT_EQ(p->m_tris[0].verts[0].diffuse, 143u << 24 | rgb) << int(variant);
    }
    s.extra[7] = 2;
    EXPECT_EQ(DrawCount(*p), 0) << "below the ground plane nothing is drawn";
}
