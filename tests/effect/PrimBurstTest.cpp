// The ground squares and bands, the upright squares, walls and boxes, the bursts, the ring bands
// and spike rings and the columns and pillars: slot values after set ticks from their launch
// values, what each draws, and the walks and counts that would never end or run past their slots.
#include "PrimSlotFixture.h"

#include "3dlib/Geometry.h"
#include "platform/time/Random.h"

#include <cmath>

using namespace effect_test;

using PrimBurstTest = PrimSlotTest;

// For a radius of 10 the expected sizes fit 9 + sin(tilt): tilt 90 gives 10, tilt 0 gives 9 and
// tilt 270 gives 8. Variants 100 and 101 expect two quads (4 triangles), while 113 and the low
// variants expect one. The slot index matters too, since the expected angle depends on it as well
// as on the start angle.
TEST_F(PrimBurstTest, GroundSquaresTurnByVariantAndBreatheBetweenFourFifthsAndAll) {
    struct Case {
        float variant;
        int16_t startAngle;
        int16_t tilt;
        int slot;
        int angle;
        float size;
        int triangles;
    } cases[] = {
        {5, 200, 90, 2, 46, 10, 2}, {0, 200, 90, 2, 200, 10, 2}, {100, 30, 270, 0, 30, 8, 4},
        {101, 30, 0, 1, 23, 9, 4},  {4, 30, 90, 3, 69, 10, 2},   {113, 10, 90, 0, 10, 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " slot " << c.slot);
        CEffectPrim* p = Bare(39);
        p->m_size = c.variant;
        RingSlot& s = On(p, c.slot, 200);
        s.startAngle = c.startAngle;
        s.tilt = c.tilt;
        s.radius = 10;
        // This has to be an ASSERT: m_tris[0] is read just below, and a draw of nothing would
        // otherwise index an empty list.
        ASSERT_EQ(DrawCount(*p), c.triangles);
        const vector3d corner0{GetCos(c.angle) * c.size, 0, GetSin(c.angle) * c.size};
        ExpectAt(p->m_tris[0].verts[0], Screen(p->m_pos + corner0));
        // extra holds three floats a corner, so index 6 = 2 * 3 is the x of the third stored
        // corner, which is where drawn corner 0 ends up. It is relative to the primitive, hence
        // the comparison without m_pos.
        EXPECT_NEAR(s.extra[6], corner0.x, 1e-4f) << "corner 0 is kept third";
    }
}

// Growth compounds by 7 percent a tick, and 1.07 to the tenth is about 1.967, so a radius of 10
// ends near 19.67, just under double. The fade is checked separately: the alpha still reads 20
// after tick 10 and loses 1 on tick 11.
TEST_F(PrimBurstTest, TheGrowingSquareDoublesInTenTicks) {
    CEffectPrim* p = Bare(88);
    RingSlot& s = On(p);
    s.radius = 10;
    Ticks(10);
    EXPECT_NEAR(s.radius, 10 * std::pow(1.07f, 10.0f), 1e-3f);
    EXPECT_GT(s.radius, 19.6f);
    EXPECT_EQ(s.alpha, 20);
    Pass();
    EXPECT_EQ(s.alpha, 19);
}

TEST_F(PrimBurstTest, AGlyphWithoutLoopEndsWhenItsFramesRunOut) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Launch(26, nullptr, &master);
    p->m_duration = 1000;
    // With a long duration and no looping, the running out of frames is what ends the primitive.
    // Three advances two ticks apart that end on tick 5 fall on ticks 1, 3 and 5. The texture
    // entries may be null because the test never draws; it needs only their number.
    p->m_loop = 0;
    p->m_frameDelay = 2;
    p->m_textures.assign(3, nullptr);
    int ticks = 0;
    // The cap of 100 keeps a glyph that never ends from hanging the test; the count of 5 then
    // fails instead.
    while (InWorld(p) && ticks < 100) {
        Pass();
        ++ticks;
    }
    EXPECT_EQ(ticks, 5) << "the frame advances every second tick; the third advance runs out the three";
}

TEST_F(PrimBurstTest, SlidingBandsWrapBy200AndStylesWithoutARowDrawNothing) {
    CEffectPrim* p = Bare(56);
    RingSlot& s = On(p);
    // pointHeight[1] is the band's offset and pointHeight[3] its speed: 199 + 3 = 202, which wraps
    // to 2. The remainder is kept, so the slide does not jump back to 0.
    s.pointHeight[1] = 199;
    s.pointHeight[3] = 3;
    s.radius = 100;
    s.height = 2;
    s.pointHeight[2] = 10;
    Pass();
    EXPECT_FLOAT_EQ(s.pointHeight[1], 2);
    EXPECT_EQ(DrawCount(*p), 2);
    s.pointFlag[0] = 10;
    Pass();
    EXPECT_FLOAT_EQ(s.pointHeight[3], 3.05f) << "styles of 10 and above speed up";
    // Style 3 has no row in the draw table, so the band yields no triangles although the slot is
    // still active and has a width and a height.
    s.pointFlag[0] = 3;
    EXPECT_EQ(DrawCount(*p), 0);
}

TEST_F(PrimBurstTest, StandingSquaresRespawnForEverOrUntilTickThreeHundred) {
    plat::SeedRandom(1);
    // Styles 0 and 3 stand for the two lifetimes. Both restart at height 10 in the first pass,
    // with alpha 200 below style 2 and 100 for style 3.
    for (float style : {0.0f, 3.0f}) {
        SCOPED_TRACE(style);
        CEffectPrim* p = Bare(132);
        RingSlot& s = On(p, 0, 2);
        s.height = 21;
        s.pointHeight[5] = style;
        Pass();
        EXPECT_EQ(s.alpha, style < 2 ? 200 : 100);
        EXPECT_FLOAT_EQ(s.height, 10);
        // Height 21 and alpha 2 put the slot back in the state that led to a respawn above, so the
        // tick of 400 is what separates the styles: style 0 starts again and style 3 goes off.
        s.tick = 400;
        s.alpha = 2;
        s.height = 21;
        Pass();
        EXPECT_EQ(s.active, style < 2 ? 1 : 0) << "style 3 is gone after tick 300";
    }
}

TEST_F(PrimBurstTest, StandingSquaresDrawOverTheSceneForColourStylesAndNothingForAnUnknownTint) {
    struct Case {
        float style, tint;
        int triangles;
        uint32_t rgb;
        bool screenPlane;
    } cases[] = {{3, 0, 2, 0x6969FF, true}, {8, 3, 2, 0xFFFFFF, true}, {1, 2, 2, 0x3737FF, false},
                 {2, 1, 2, 0x05FF05, true}, {3, 4, 0, 0, false},       {3, -1, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " tint " << c.tint);
        CEffectPrim* p = Bare(132);
        RingSlot& s = On(p, 0, 100);
        s.tick = 1;
        s.pointHeight[2] = 6;
        s.pointHeight[3] = c.tint;
        s.pointHeight[5] = c.style;
        ASSERT_EQ(DrawCount(*p), c.triangles);
        // Tints 4 and -1 lie outside the range that has colours and leave m_tris empty, so the
        // vertex checks must be skipped. An rhw of exactly 1 marks a vertex without perspective,
        // the sign here of a square laid over the scene.
        if (c.triangles) {
            EXPECT_EQ(p->m_tris[0].verts[0].diffuse & 0xFFFFFF, c.rgb);
            EXPECT_EQ(p->m_tris[0].verts[0].rhw == 1.0f, c.screenPlane);
        }
    }
}

// arc counts the landings. The first two put the square back at a random height from -159 to -110,
// y being smaller higher up; the third raises arc to 3 and ends the restarts. Three falls
// therefore mean two restarts, which is why the loop leaves out the change to 3.
TEST_F(PrimBurstTest, TumblingSquaresRestartThreeTimes) {
    plat::SeedRandom(1);
    CEffectPrim* p = Bare(78);
    RingSlot& s = On(p);
    s.radius = 200; // lands every tick
    s.extra[1] = -100;
    int restarts = 0;
    for (int t = 0; t < 3; ++t) {
        const int before = s.arc;
        s.alpha = 5;
        Pass();
        if (s.arc != before && s.arc < 3) {
            ++restarts;
            EXPECT_LE(s.extra[1], -110);
            EXPECT_GE(s.extra[1], -159);
        }
    }
    EXPECT_EQ(restarts, 2) << "three falls";
    EXPECT_EQ(s.arc, 3);
    // With nothing to lift it any more, the square keeps moving down by its large radius, so y
    // runs far past 1000 within 70 ticks. A fourth restart would bring it back to a negative
    // height.
    Ticks(70);
    EXPECT_GT(s.extra[1], 1000) << "no fall after the third";
    EXPECT_EQ(s.alpha, 0) << "after its tick 60 the landed square stays dark";
}

TEST_F(PrimBurstTest, OutwardPlatesStayDarkForTenTicks) {
    CEffectPrim* p = Bare(44);
    RingSlot& s = On(p);
    s.pointHeight[1] = 2;
    s.pointFlag[1] = 1;
    for (int t = 1; t <= 40; ++t) {
        Pass();
        // Dark through tick 10, then 15 a tick up to 150 at tick 20, then down by 5 a tick. Tick
        // 11 gives 15, tick 21 gives 145 and tick 40 gives 50, so the loop ends before the floor
        // of 0 is reached.
        const int want = t <= 10 ? 0 : t <= 20 ? 15 * (t - 10) : std::max(0, 150 - 5 * (t - 20));
        ASSERT_EQ(s.alpha, want) << "tick " << t;
    }
}

TEST_F(PrimBurstTest, BladesStandAtAnglesEitherSideOfTheirDirection) {
    CEffectPrim* p = Bare(75);
    RingSlot& s = On(p, 0, 90);
    s.pointHeight[0] = 4;
    s.radius = 6;
    s.height = 3;
    // Three blades of two triangles each, one degree apart, so blade i starts at triangle 2 * i.
    // The middle one carries the slot's alpha of 90 and its neighbours a third of it, 30. The
    // inner edge lies at pointHeight[0], 4 units from the centre.
    ASSERT_EQ(DrawCount(*p), 6);
    const int angles[3] = {359, 0, 1};
    for (int i = 0; i < 3; ++i) {
        const vector3d inner{4 * GetCos(angles[i]), 0, 4 * GetSin(angles[i])};
        ExpectAt(p->m_tris[static_cast<size_t>(2 * i)].verts[0], Screen(p->m_pos + inner));
        EXPECT_EQ(p->m_tris[static_cast<size_t>(2 * i)].verts[0].diffuse >> 24, i == 1 ? 90u : 30u);
    }
    s.pointHeight[0] = 10;
    s.alpha = 1;
    Pass();
    EXPECT_EQ(s.active, 0) << "a blade whose alpha runs out ends";
}

TEST_F(PrimBurstTest, TheCollarFlashesAndIsOffAtTickEleven) {
    CEffectPrim* p = Bare(73);
    RingSlot& s = On(p);
    s.arc = 360;
    s.radius = 5;
    s.height = 4;
    Ticks(8);
    // From tick 8 to tick 10 the alpha falls from 80 to 20, or 30 a tick. Another such step would
    // pass below zero, and tick 11 is where the slot goes off. The slot must still be active at
    // 20, so the end is checked from both sides.
    EXPECT_EQ(s.alpha, 80);
    EXPECT_EQ(DrawCount(*p), 40);
    Ticks(2);
    EXPECT_EQ(s.alpha, 20);
    EXPECT_EQ(s.active, 1);
    Pass();
    EXPECT_EQ(s.active, 0);
}

// Cutting an arc into twenty whole-degree steps gives a step of 0 below 20 degrees, as in 19 / 20,
// and a walk that adds 0 never reaches its end. Such arcs, and zero or negative ones, must draw
// nothing. For kind 62 the limit lies one degree higher: 20 draws nothing and 21 draws the full 20
// quads.
TEST_F(PrimBurstTest, RingWalksWithoutAStepDrawNothing) {
    struct Case {
        int kind;
        int16_t arc;
        int triangles;
    } cases[] = {{73, 19, 0}, {73, 20, 40}, {73, 0, 0},   {62, 20, 0},    {62, 21, 40}, {62, 120, 46},
                 {77, 19, 0}, {91, 19, 0},  {121, 19, 0}, {121, 360, 40}, {77, -5, 0},  {62, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " arc " << c.arc);
        CEffectPrim* p = Bare(c.kind);
        p->m_size = 5;
        RingSlot& s = On(p, 0, 100);
        s.arc = c.arc;
        s.radius = 5;
        s.height = 3;
        // Filling the heights rules out a flat band as the cause of an empty draw, so the outcome
        // depends on the arc.
        for (float& h : s.pointHeight)
            h = 2;
        EXPECT_EQ(DrawCount(*p), c.triangles);
    }
}

TEST_F(PrimBurstTest, TheGrowingArcTakesTwentyFourPointsAtOneHundredTwenty) {
    CEffectPrim* p = Bare(62);
    RingSlot& s = On(p, 0, 0);
    s.param = 1;
    s.arc = 110;
    s.radius = 5;
    // This fills indices 0 to 20, twenty-one heights, while an arc of 120 takes 24 points. The
    // point count is thus larger than the number of heights set here.
    for (int i = 0; i <= 20; ++i)
        s.pointHeight[i] = static_cast<float>(i);
    Ticks(5);
    EXPECT_EQ(s.arc, 120) << "variants other than 2 stop at 120";
    s.alpha = 0;
    EXPECT_EQ(DrawCount(*p), 23 * 2) << "24 points, the quads at alpha 0 as well";
    // param chooses where the growth stops: 1 holds at 120, whereas 2 lets the same slot go on to
    // 180, sixty more degrees in thirty ticks.
    s.param = 2;
    Ticks(30);
    EXPECT_EQ(s.arc, 180);
}

TEST_F(PrimBurstTest, TheWobblingBandTiltsOneOrTwoDegreesAtRandomAndWidens) {
    plat::SeedRandom(7);
    // The expected tilts come from the same generator: an even number gives 2 degrees, an odd one
    // 1. Seeding again with 7 replays the sequence, which lines up only while creating the
    // primitive and its slot draws no number and a tick draws exactly one. An extra random call in
    // that path shifts the rest.
    std::vector<int> want;
    for (int t = 0; t < 6; ++t)
        want.push_back(1 + (plat::Random() % 2 == 0 ? 1 : 0));
    plat::SeedRandom(7);
    CEffectPrim* p = Bare(91);
    RingSlot& s = On(p);
    s.radius = 10;
    int tilt = 0;
    for (int step : want) {
        p->OnProcess();
        tilt += step;
        EXPECT_EQ(s.tilt, tilt);
    }
    EXPECT_NEAR(s.radius, 10 * std::pow(1.01f, 6.0f), 1e-4f);
}

TEST_F(PrimBurstTest, SpikeRingsDimPastFiftyAndTurnBySlot) {
    struct Case {
        float dim;
        int alpha;
    } cases[] = {{0, 180}, {70, 100}, {90, 0}, {120, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dim);
        CEffectPrim* p = Bare(121);
        p->m_duration = 1000;
        p->m_anchorOffset.x = c.dim;
        for (int k = 0; k < 4; ++k) {
            RingSlot& s = On(p, k, 170);
            s.height = 10;
        }
        Ticks(3);
        EXPECT_EQ(p->m_ring[0].alpha, c.alpha);
        // Three ticks turn slot 0 by 9 degrees and slot 3 by 18, that is 3 and 6 a tick, so the
        // rings slide against each other.
        EXPECT_EQ(p->m_ring[0].startAngle, 9);
        EXPECT_EQ(p->m_ring[3].startAngle, 18);
    }
}

TEST_F(PrimBurstTest, ColumnLayersShrinkAndTurnFortyFiveDegrees) {
    CEffectPrim* p = Bare(103);
    RingSlot& s = On(p, 0, 100);
    // pointFlag[0] is the number of layers, 3 here, at two triangles each. In this kind height is
    // the horizontal reach of the first layer (10) and radius its vertical offset (1, drawn at y
    // -1), the reverse of what the field names suggest.
    s.pointFlag[0] = 3;
    s.radius = 1;
    s.height = 10;
    s.startAngle = 350;
    ASSERT_EQ(DrawCount(*p), 6);
    struct Layer {
        int angle;
        float radius;
    } layers[3] = {{350, 10}, {35, 8}, {80, 6.2f}};
    for (int j = 0; j < 3; ++j) {
        const vector3d corner{GetCos(layers[j].angle) * layers[j].radius, -1,
                              GetSin(layers[j].angle) * layers[j].radius};
        ExpectAt(p->m_tris[static_cast<size_t>(2 * j)].verts[0], Screen(p->m_pos + corner));
    }
    s.pointFlag[4] = 11;
    EXPECT_EQ(DrawCount(*p), 12) << "variant 11 draws each layer twice";
    for (uint8_t variant : {9, 12, 200}) {
        s.pointFlag[4] = variant;
        EXPECT_EQ(DrawCount(*p), 0);
    }
}

TEST_F(PrimBurstTest, PillarFramesFlowAndANegativePeriodFlowsAsZero) {
    struct Case {
        float period;
        uint8_t mode;
        int tick;
        int segments;
        // In mode 0, tick 25 with a period of 10 has passed two whole periods, so the first
        // segment shows frame 2; mode 1 shows frame 1 at the same tick. Periods of 0.5 and -4 both
        // expect a single segment on frame 0, the case where there is no whole period to divide
        // by.
        int firstFrame;
    } cases[] = {
        {10, 0, 25, 5, 2}, {10, 1, 25, 5, 1}, {0.5f, 0, 25, 1, 0}, {-4, 0, 25, 1, 0}, {-4, 10, 7, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << " mode " << int(c.mode));
        CEffectPrim* p = Bare(79);
        WriteTextures();
        folder.Write("data/texture/effect/prim_third.bmp",
                     imagefiles::Bmp24(2, 2, std::vector<uint32_t>(4, 0xFF102030u)));
        p->m_textures.clear();
        // Three different textures are needed because the frame is recognised by comparing texture
        // pointers.
        for (const char* name : {"effect\\prim_wall.bmp", "effect\\prim_spot.bmp", "effect\\prim_third.bmp"})
            p->m_textures.push_back(g_texMgr.GetTexture(name, false));
        RingSlot& s = On(p, 0, 100);
        s.height = c.period;
        s.pointFlag[1] = c.mode;
        s.tick = c.tick;
        s.radius = 4;
        for (int i = 0; i <= 5; ++i)
            s.pointHeight[i] = static_cast<float>(8 * i);
        ASSERT_EQ(DrawCount(*p), 2 * c.segments);
        EXPECT_EQ(p->m_tris[0].tex, p->m_textures[static_cast<size_t>(c.firstFrame)]);
    }
}

TEST_F(PrimBurstTest, FlungSquaresWaitForTheirTickButKeepTurning) {
    CEffectPrim* p = Bare(43);
    RingSlot& early = On(p, 0);
    early.pointFlag[0] = 2;
    early.tick = -3;
    early.pointHeight[0] = 2;
    early.startAngle = 10;
    Pass();
    EXPECT_EQ(early.tick, -2);
    EXPECT_FLOAT_EQ(early.radius, 0) << "no flight before tick 1";
    EXPECT_EQ(early.alpha, 0);
    EXPECT_EQ(early.startAngle, 13) << "variant 2 spins even while it waits";
    EXPECT_FLOAT_EQ(early.pointHeight[2], 3);

    // From tick 0: +15 a tick (variant 0) or +25 (others) on the first ten ticks, held, then -7.
    for (auto [variant, bright] : {std::pair{0, 150}, std::pair{1, 250}}) {
        CEffectPrim* q = Bare(43);
        RingSlot& s = On(q);
        s.pointFlag[0] = static_cast<uint8_t>(variant);
        s.pointHeight[0] = 2;
        s.pointHeight[2] = 358;
        Pass();
        EXPECT_FLOAT_EQ(s.pointHeight[2], 3) << "the plane turn wraps at 360";
        // Together with the pass above this makes ten ticks: the radius is 10 * 2 = 20, and the
        // alpha 10 * 15 = 150 for variant 0 or 10 * 25 = 250 for variant 1.
        Ticks(9);
        EXPECT_EQ(s.alpha, bright) << variant;
        EXPECT_FLOAT_EQ(s.radius, 20) << variant;
        Ticks(15);
        EXPECT_EQ(s.alpha, bright) << "held through tick 25";
        Pass();
        EXPECT_EQ(s.alpha, bright - 7) << "tick 26";
    }
}

TEST_F(PrimBurstTest, FlungSquaresFlyFromTheirCentreInTheColourOfTheirVariant) {
    struct Case {
        uint8_t variant;
        uint32_t rgb;
        bool screenPlane;
    } cases[] = {{0, 0x6496FF, false}, {1, 0xFAFA9B, false}, {3, 0x3232FF, false}, {4, 0xFF3232, false},
                 {5, 0x32FF32, false}, {6, 0xFA6464, true},  {7, 0x0505FF, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << int(c.variant));
        CEffectPrim* p = Bare(43);
        RingSlot& s = On(p, 0, 100);
        s.pointFlag[0] = c.variant;
        s.radius = 10;
        s.pointHeight[1] = 4;
        // The centre is absolute here and unrelated to m_pos, so the expected points go to Screen
        // without adding the primitive's position. y grows downwards, which is why corner 1, four
        // units below -2, is at 2.
        s.extra[0] = 1, s.extra[1] = -2, s.extra[2] = 3;
        ASSERT_EQ(DrawCount(*p), 2);
        // Flown 10 along the ground at azimuth and elevation 0 from the centre, absolute: the
        // upright square's corner 0 lies 4 further out, corner 1 four units below the centre.
        ExpectAt(p->m_tris[0].verts[0], Screen({15, -2, 3}));
        ExpectAt(p->m_tris[0].verts[1], Screen({11, 2, 3}));
        EXPECT_EQ(p->m_tris[0].verts[0].diffuse & 0xFFFFFF, c.rgb);
        EXPECT_EQ(AlphaOf(p->m_tris[0]), 100);
        EXPECT_EQ(p->m_tris[0].verts[0].rhw == 1.0f, c.screenPlane);
    }
    CEffectPrim* p = Bare(43);
    RingSlot& s = On(p, 0, 100);
    s.pointFlag[0] = 8;
    s.pointHeight[1] = 4;
    EXPECT_EQ(DrawCount(*p), 0) << "variant 8 has no colour";
}

TEST_F(PrimBurstTest, RaysPulseFromTheirRootInTheLowBytesOfTheirColour) {
    CEffectPrim* p = Bare(81);
    RingSlot& s = On(p, 0, 100);
    s.radius = 20;
    s.arc = 90;
    // The colour parts are floats cut to whole numbers and then to one byte: 300.7 becomes 300 =
    // 0x12C and keeps 0x2C, 20.2 becomes 0x14 and 255.9 becomes 0xFF.
    s.pointHeight[0] = 300.7f;
    s.pointHeight[1] = 20.2f;
    s.pointHeight[2] = 255.9f;
    s.pointHeight[3] = 4;
    ASSERT_EQ(DrawCount(*p), 4);
    // At phase 90 the ray reaches 2R along its direction and elevation 0, from 4 units up.
    const vector3d end = p->m_pos + vector3d{40, -4, 0};
    // The ray is two crossing blades, one with its root half a unit out along x and the other
    // along z, both running to the same tip. That makes four triangles, with the second blade
    // starting at index 2.
    ExpectAt(p->m_tris[0].verts[0], Screen(p->m_pos + vector3d{0.5f, -4, 0}));
    ExpectAt(p->m_tris[0].verts[1], Screen(end));
    ExpectAt(p->m_tris[2].verts[0], Screen(p->m_pos + vector3d{0, -4, 0.5f}));
    ExpectAt(p->m_tris[2].verts[1], Screen(end));
    EXPECT_EQ(p->m_tris[0].verts[0].diffuse & 0xFFFFFF, 0x2C14FFu) << "300 keeps its low byte 44";

    // A short ray grows by 2 percent, the phase wraps and the ray fades from tick 501.
    RingSlot& t = On(p, 1, 10);
    t.radius = 5;
    // The phase moves by the whole part of height: 350 + 15 = 365, which wraps to 5. Starting at
    // tick 500 makes the next pass tick 501, the first that fades, from 10 to 9.
    t.arc = 350;
    t.height = 15.7f;
    t.tick = 500;
    Pass();
    EXPECT_FLOAT_EQ(t.radius, 5.1f);
    EXPECT_EQ(t.arc, 5);
    EXPECT_EQ(t.alpha, 9);
    EXPECT_FLOAT_EQ(s.radius, 20) << "10 or more no longer grows";

    // A signed negative active byte neither moves nor draws; 2 moves but does not draw.
    p->m_ring[0].active = 0xFF;
    p->m_ring[1].active = 2;
    const int before0 = p->m_ring[0].tick, before1 = p->m_ring[1].tick;
    Pass();
    EXPECT_EQ(p->m_ring[0].tick, before0);
    EXPECT_EQ(p->m_ring[1].tick, before1 + 1);
    EXPECT_EQ(DrawCount(*p), 0);
}

TEST_F(PrimBurstTest, OutwardPlatesMirrorBySideAndTakeTheColourOfTheirVariant) {
    struct Case {
        uint8_t variant;
        uint32_t rgb;
        uint32_t dest; // 2: additive, 6: alpha blend
        bool screenPlane;
    } cases[] = {{0, 0xE1E150, 2, false}, {1, 0xFFFFFF, 2, false}, {2, 0x3737FF, 2, true},
                 {9, 0xC8C8FF, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << int(c.variant));
        CEffectPrim* p = Bare(44);
        RingSlot& s = On(p, 0, 100);
        s.pointFlag[0] = c.variant;
        s.pointFlag[1] = 1;
        s.pointHeight[1] = 2;
        s.radius = 10;
        ASSERT_EQ(DrawCount(*p), 2);
        EXPECT_EQ(p->m_tris[0].verts[0].diffuse & 0xFFFFFF, c.rgb);
        EXPECT_EQ(p->m_tris[0].destAlphaMode, c.dest);
        EXPECT_EQ(p->m_tris[0].verts[0].rhw == 1.0f, c.screenPlane);
    }
    // Side +1 starts on the far edge, side -1 (a signed byte) on the near one: the plate mirrors.
    for (auto [side, firstX] : {std::pair{uint8_t{1}, 12.0f}, std::pair{uint8_t{0xFF}, 8.0f}}) {
        CEffectPrim* p = Bare(44);
        RingSlot& s = On(p, 0, 100);
        s.pointFlag[1] = side;
        s.pointHeight[1] = 2;
        s.radius = 10;
        ASSERT_EQ(DrawCount(*p), 2);
        ExpectAt(p->m_tris[0].verts[0], Screen(p->m_pos + vector3d{firstX, -2, 0}));
        // The third vertex lies on the opposite edge. The edges are 10 - 2 = 8 and 10 + 2 = 12, so
        // 20 - firstX turns one into the other for both sides.
        ExpectAt(p->m_tris[0].verts[2], Screen(p->m_pos + vector3d{20 - firstX, 2, 0}));
    }
}

TEST_F(PrimBurstTest, TheSpinningBandTurnsByItsFloatSpinAndWraps) {
    CEffectPrim* p = Bare(77);
    RingSlot& s = On(p, 0, 80);
    s.startAngle = 350;
    s.pointHeight[1] = 12.5f;
    Pass();
    EXPECT_EQ(s.tick, 1);
    EXPECT_EQ(s.startAngle, 2) << "trunc(362.5) less 360";
    EXPECT_EQ(s.alpha, 80) << "the spinning band keeps its alpha";
    // Flat (tilt 0): the band is an upright wall of 2w round the ring at the ring's height.
    s.arc = 360;
    s.radius = 10;
    s.height = 3;
    s.pointHeight[0] = -4;
    // Back to angle 0, so that the first vertex falls on the x axis at the full radius of 10.
    s.startAngle = 0;
    ASSERT_EQ(DrawCount(*p), 40);
    ExpectAt(p->m_tris[0].verts[0], Screen(p->m_pos + vector3d{10, -1, 0}));
}
