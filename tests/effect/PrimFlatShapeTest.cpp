// The tile shield, needles, rays and dark frame, the sphere shell and turning box, and the plates,
// wedges, kites and streams: their steps and where their quads land.
#include "PrimSlotFixture.h"

#include "3dlib/Geometry.h"

#include <algorithm>
#include <cmath>

using namespace effect_test;

// Checks how flat effect primitives change from tick to tick and where their quads land on screen.
// A test makes a bare primitive of a numbered kind, fills its ring slots by hand and advances it,
// then reads the slot fields directly or draws and inspects the triangles left in m_tris. Expected
// points go through Screen, so they are compared as projected positions. The corner, colour and
// alpha readers index m_tris without a bounds check, so Draw or DrawCount has to run first.
// DrawCount counts triangles, two to a quad.
class PrimFlatShapeTest : public PrimSlotTest {
  protected:
    /// Draws the primitive into its records (the lists are emptied again).
    void Draw(CEffectPrim* p) { DrawCount(*p); }
    /// Corner k (0 to 3) of quad q as drawn.
    static const TLVertex& Corner(const CEffectPrim* p, int q, int k) {
        // Quad q owns triangles 2q and 2q + 1. The first holds corners 0, 1 and 2; the fourth
        // corner is read from vertex 0 of the second. Quad 21, for example, is read from triangles
        // 42 and 43.
        return k < 3 ? p->m_tris[static_cast<size_t>(2 * q)].verts[k]
                     : p->m_tris[static_cast<size_t>(2 * q + 1)].verts[0];
    }
    // The offset is relative to the primitive's own position. Kinds that keep world points in
    // their slots are checked with ExpectAt and Screen directly, since adding m_pos would shift
    // them.
    void ExpectCorner(const CEffectPrim* p, int q, int k, const vector3d& relative) const {
        ExpectAt(Corner(p, q, k), Screen(p->m_pos + relative));
    }
    // Looks at one vertex of the quad and masks off the top byte, so a colour check is independent
    // of the slot's fade.
    static uint32_t Rgb(const CEffectPrim* p, int q) {
        return p->m_tris[static_cast<size_t>(2 * q)].verts[0].diffuse & 0xFFFFFF;
    }
    static int QuadAlpha(const CEffectPrim* p, int q) {
        return AlphaOf(p->m_tris[static_cast<size_t>(2 * q)]);
    }
    /// Two distinct textures (images the folder lacks stand in, each under its own name).
    static void TwoTextures(CEffectPrim* p) {
        // The names must differ: tests that compare texture pointers could not tell the two layers
        // apart if both lookups gave the same entry.
        p->m_textures = {g_texMgr.GetTexture("effect\\prim_none_a.bmp", false),
                         g_texMgr.GetTexture("effect\\prim_none_b.bmp", false)};
    }
    // A point in the horizontal plane, with y left at 0. The angle is wrapped before the lookup,
    // so callers may pass sums that go negative, such as 5 - 165.
    static vector3d Dir(int a, float length) {
        return {GetCos(WrapDegrees(a)) * length, 0, GetSin(WrapDegrees(a)) * length};
    }
};

TEST_F(PrimFlatShapeTest, TheShieldsInnerShellSitsTwoAboveTheOtherTwo) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Bare(61, &master);
    world->m_player->m_rotation = 0;
    On(p).height = 8;
    Ticks(1);
    EXPECT_EQ(p->m_ring[0].startAngle, 270);
    // The quad numbers follow from the count: 45 quads over three shells make 15 cells, the middle
    // cell has index 7, and 7 * 3 gives 21 for its first shell.
    Draw(p);
    // The middle row's middle column faces 270: shells 1, 2, 3 are quads 21, 22, 23; corner 0 is
    // three along the shell (toward -x) and three up its meridian.
    ExpectCorner(p, 21, 0, {-3, -10 + 3, -8});
    ExpectCorner(p, 22, 0, {-3, -8 + 3, -8.2f});
    ExpectCorner(p, 23, 0, {-3, -8 + 3, -8.4f});
    EXPECT_EQ(DrawCount(*p), 90) << "45 quads for the one slot";
    EXPECT_EQ(Rgb(p, 21), 0xCDFFCDu);
    EXPECT_EQ(Rgb(p, 23), 0xE1FFE1u);
}

TEST_F(PrimFlatShapeTest, TheShieldFacesItsOwnersSideOrSpinsFromIt) {
    // (style, owner's rotation after tick 1, angle after tick 3)
    struct Case {
        // The base angle is 270 plus the owner's rotation. Styles 0 and 3 keep following it: 270 +
        // 40 = 310, and 270 + 100 wraps to 10. Style 1 takes it at tick 1 only and then adds 10 a
        // tick, so two more ticks give 290 whatever the owner does.
        uint8_t style;
        float later;
        int angle;
    } cases[] = {{0, 40, 310}, {1, 40, 290}, {1, 0, 290}, {3, 100, 10}};
    for (const Case& c : cases) {
        CEffectPrim* p = Bare(61);
        // The player outlives the loop's cases, so the rotation left by the case before must be
        // cleared before tick 1 reads it.
        world->m_player->m_rotation = 0;
        On(p).pointFlag[0] = c.style;
        Ticks(1);
        world->m_player->m_rotation = c.later;
        Ticks(2);
        EXPECT_EQ(p->m_ring[0].startAngle, c.angle) << int(c.style) << " " << c.later;
    }
}

TEST_F(PrimFlatShapeTest, TheShieldKeepsItsAngleOnceItsOwnerIsGone) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Bare(61, &master);
    world->m_player->m_rotation = 30;
    On(p);
    Ticks(1);
    OwnerGone(master);
    // Processing is called directly and must still return true: losing the owner freezes the angle
    // at 270 + 30 but does not end the primitive.
    ASSERT_TRUE(p->OnProcess());
    EXPECT_EQ(p->m_ring[0].startAngle, 300);
}

TEST_F(PrimFlatShapeTest, TheShieldFadesInToAHundredAndOutWhileItsOuterShellDrifts) {
    CEffectPrim* p = Bare(61);
    On(p);
    // (ticks so far, alpha, outer growth)
    struct Case {
        // Alpha gains 20 a tick up to 100 and holds through tick 26. From tick 27 it loses 6 a
        // tick while the outer shell grows by 0.1: at tick 43, 17 steps would take off 102, so
        // alpha stops at 0, and the growth is 1.7.
        int tick, alpha;
        float grown;
    } cases[] = {{1, 20, 0}, {5, 100, 0}, {9, 100, 0}, {26, 100, 0}, {27, 94, 0.1f}, {43, 0, 1.7f}};
    int done = 0;
    for (const Case& c : cases) {
        // Advances by the difference from the last case, so the rows have to stay in ascending
        // tick order.
        Ticks(c.tick - done);
        done = c.tick;
        EXPECT_EQ(p->m_ring[0].alpha, c.alpha) << c.tick;
        EXPECT_NEAR(p->m_ring[0].pointHeight[0], c.grown, 1e-4f) << c.tick;
    }
}

TEST_F(PrimFlatShapeTest, TheNeedleDrawsAHalfAlphaWhiteCoreAndABlueGlow) {
    CEffectPrim* p = Bare(54);
    RingSlot& s = On(p);
    s.tilt = 30;
    s.radius = 20;
    Ticks(3);
    // Three ticks of 18 make 54, which the glow uses whole and the core halves to 27.
    ASSERT_EQ(s.alpha, 54);
    Draw(p);
    EXPECT_EQ(QuadAlpha(p, 0), 27);
    EXPECT_EQ(Rgb(p, 0), 0xFFFFFFu);
    EXPECT_EQ(QuadAlpha(p, 1), 54);
    EXPECT_EQ(Rgb(p, 1), 0x8282FFu);
    // The tip: 20 out at 30 + 5, turned to the camera.
    vector3d tip[4] = {{}, Dir(25, 20), Dir(35, 20), {}};
    // The expected tip gets the same rotation as the drawn one. Its inputs sit in the param fields
    // of slots 0 and 1, although the test switched on slot 0 alone.
    RotatePoints4(tip, p->m_ring[0].param, p->m_ring[1].param);
    ExpectCorner(p, 1, 2, tip[2]);
    ExpectCorner(p, 1, 0, {});
    // Up by 18 for ten ticks, held, then down by 15 from tick 21.
    Ticks(18);
    // This is tick 21, counting the three ticks run earlier: ten steps of 18 reached 180, and the
    // first step down has just been taken.
    EXPECT_EQ(s.alpha, 180 - 15);
}

TEST_F(PrimFlatShapeTest, PrismsAndFunnelsJoinTheirTwoCentresInTheirStylesGreenOrBlue) {
    struct Case {
        int kind, style, quads;
        uint32_t rgb;
        // The radius at centre A as a multiple of the radius at centre B. A factor of 1 gives a
        // straight prism; 4 gives a funnel with radius 20 at A and 5 at B.
        float outer;
    } cases[] = {{66, 13, 5, 0x5050FF, 1}, {66, 12, 5, 0xE6FFE6, 1}, {129, 11, 10, 0xE6FFE6, 4}};
    for (const Case& c : cases) {
        CEffectPrim* p = Bare(c.kind);
        RingSlot& s = On(p, 0, 100);
        s.pointFlag[0] = static_cast<uint8_t>(c.style);
        s.height = s.pointHeight[0] = 5;
        s.startAngle = 30;
        const vector3d a{10, -20, 0}, b{10, 0, 0};
        // Both centres are world points, A in extra[3] to extra[5] and B in extra[9] to extra[11],
        // which is why the corners below are projected without adding m_pos.
        s.extra[3] = a.x, s.extra[4] = a.y, s.extra[5] = a.z;
        s.extra[9] = b.x, s.extra[10] = b.y, s.extra[11] = b.z;
        ASSERT_EQ(DrawCount(*p), 2 * c.quads) << c.kind;
        EXPECT_EQ(Rgb(p, 0), c.rgb) << c.kind << " style " << c.style;
        // The first quad: previous point at A, point at A, point at B, previous point at B.
        const int step = c.kind == 66 ? 72 : 36;
        const float r = 5;
        ExpectAt(Corner(p, 0, 0), Screen(a + Dir(30, c.outer * r)));
        ExpectAt(Corner(p, 0, 1), Screen(a + Dir(30 + step, c.outer * r)));
        ExpectAt(Corner(p, 0, 2), Screen(b + Dir(30 + step, r)));
        ExpectAt(Corner(p, 0, 3), Screen(b + Dir(30, r)));
    }
}

TEST_F(PrimFlatShapeTest, PrismsFadeByStyleAndBreatheInTheirOddSlots) {
    CEffectPrim* p = Bare(66);
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = On(p, k, 10);
        // Slots 0 and 1 share a fading style so that only their even or odd index can explain the
        // different radii. Slot 2 covers the style that stays lit and slot 3 a style that leaves
        // alpha alone.
        s.pointFlag[0] = static_cast<uint8_t>(k < 2 ? 12 : k == 2 ? 13 : 9);
        s.height = s.pointHeight[0] = 5;
    }
    p->m_ring[3].active = 2; // animated, not drawn
    Ticks(180);
    EXPECT_EQ(p->m_ring[0].alpha, 10 + 40 - 40) << "in over 40 ticks, out after tick 140";
    EXPECT_EQ(p->m_ring[2].alpha, 50) << "style 13 never fades out";
    EXPECT_EQ(p->m_ring[3].alpha, 10) << "styles of 10 and below keep their alpha";
    EXPECT_EQ(p->m_ring[0].height, 5) << "even slots keep their radius";
    EXPECT_FLOAT_EQ(p->m_ring[1].height, 5 + 0.5f * GetSin(90));
    EXPECT_FLOAT_EQ(p->m_ring[3].height, 5 + 0.5f * GetSin(90));
    // Three drawn slots of five quads make 30 triangles; the slot with active at 2 adds none,
    // though its radius moved.
    EXPECT_EQ(DrawCount(*p), 3 * 2 * 5);
}

TEST_F(PrimFlatShapeTest, TheGrowingArchTurnsFadesAndRaisesItsSlotsBySlot) {
    CEffectPrim* p = Bare(118);
    for (int k : {0, 3}) {
        RingSlot& s = On(p, k);
        s.arc = 360;
        s.height = 10;
        s.radius = 5;
    }
    Pass();
    // The first turn is accepted as a range for each slot rather than one value, with slot 3
    // turning more slowly than slot 0.
    const int first0 = p->m_ring[0].startAngle, first3 = p->m_ring[3].startAngle;
    EXPECT_TRUE(first0 >= 4 && first0 <= 6) << first0;
    EXPECT_TRUE(first3 >= 2 && first3 <= 3) << first3;
    Ticks(9);
    for (int k : {0, 3}) {
        const RingSlot& s = p->m_ring[k];
        // The height compounds once a tick, by 1.005 in slots below 3 and by 1.025 from there on.
        // After ten ticks 10 has become about 10.51 in slot 0 and 12.80 in slot 3.
        const float h = 10 * std::pow(k < 3 ? 1.005f : 1.025f, 10.0f);
        EXPECT_NEAR(s.height, h, 1e-3f) << k;
        // A point's height is also scaled by the sine of the tick, so the arch rises out of the
        // ground and reaches its full height at tick 90.
        EXPECT_NEAR(s.pointHeight[10], h * GetSin(10), 1e-3f) << "point 10 at sin(90), tick 10: " << k;
        EXPECT_EQ(s.pointHeight[0], 0) << k;
        EXPECT_EQ(s.alpha, 50) << k;
    }
    Ticks(9);
    // Tick 19: 5 a tick would make 95, but the rise stops at 80, reached at tick 16.
    EXPECT_EQ(p->m_ring[0].alpha, 80) << "in by 5 up to 80";
    Ticks(21);
    EXPECT_EQ(p->m_ring[0].alpha, 80 - 15) << "out by 15 from tick 40";
    Ticks(50);
    // Taken exactly at tick 90 (40 + 50), the last tick that still changes the heights. A sample
    // one tick earlier would not match the later reading.
    const float held = p->m_ring[0].pointHeight[10];
    Ticks(10);
    EXPECT_EQ(p->m_ring[0].pointHeight[10], held) << "the heights stay once tick 90 passed";
    EXPECT_EQ(p->m_ring[0].alpha, 0);
}

TEST_F(PrimFlatShapeTest, TheOpenBoxRisesFadesAndDrawsItsFloorBothWays) {
    CEffectPrim* p = Bare(37);
    RingSlot& s = On(p);
    s.height = 10;
    s.pointHeight[0] = 4;
    s.pointHeight[1] = 2;
    Ticks(9);
    EXPECT_EQ(s.alpha, 81);
    EXPECT_FLOAT_EQ(s.pointHeight[2], GetSin(9) * 10);
    // The value started at 4 and gains 0.005 a tick, so nine ticks add 0.045.
    EXPECT_NEAR(s.pointHeight[0], 4.045f, 1e-5f);
    ASSERT_EQ(DrawCount(*p), 12) << "four walls and the floor twice";
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(QuadAlpha(p, q), 81) << q;
        EXPECT_EQ(p->m_tris[static_cast<size_t>(2 * q)].destAlphaMode, 6u) << "walls blend by alpha " << q;
    }
    for (int q = 4; q < 6; ++q) {
        // Half the walls' alpha in whole numbers: 81 / 2 is 40.
        EXPECT_EQ(QuadAlpha(p, q), 40) << q;
        EXPECT_EQ(p->m_tris[static_cast<size_t>(2 * q)].destAlphaMode, 2u) << "the floor adds " << q;
    }
    // The floor's second pass runs the other way round.
    ExpectAt(Corner(p, 5, 0), Corner(p, 4, 3));
    ExpectAt(Corner(p, 5, 3), Corner(p, 4, 0));
    // Brings the slot to tick 89 with one step of alpha left, so the single pass that follows is
    // the one that switches it off.
    Ticks(80);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.alpha, 1);
    Pass();
    EXPECT_EQ(s.active, 0) << "out of alpha after tick 30 ends the slot";
}

TEST_F(PrimFlatShapeTest, TheBobbingMoteHangsOverItsMasterAndLeavesEchoesOnlyInLiveSlots) {
    CEffectPrim* p = Bare(47);
    RingSlot& s = On(p, 0, 200);
    s.radius = 2;
    On(p, 1);
    On(p, 2, 90);
    p->m_ring[3].alpha = 77; // off: no echo lands here
    Ticks(6);
    const vector3d at = p->m_pos;
    EXPECT_EQ(s.startAngle, 6);
    EXPECT_FLOAT_EQ(s.extra[0], at.x);
    EXPECT_FLOAT_EQ(s.extra[2], at.z);
    EXPECT_FLOAT_EQ(s.extra[7], at.y - 6);
    EXPECT_FLOAT_EQ(s.extra[1], at.y - 6 + 3 * GetSin(6));
    // On the sixth tick slot 1 receives slot 0's square with alpha 200 - 50 and the radius raised
    // from 2 to 2.5. The copy is made before slot 0 moves, hence the sine of 5 rather than 6 in
    // its height.
    EXPECT_EQ(p->m_ring[1].alpha, 150);
    EXPECT_FLOAT_EQ(p->m_ring[1].radius, 2.5f);
    EXPECT_NEAR(p->m_ring[1].extra[1], at.y - 6 + 3 * GetSin(5), 1e-4f)
        << "the copy is the square of the tick before";
    // Slot 2 has to be filled before slot 1 is overwritten. In the other order it would copy the
    // fresh 150 and end at 100.
    EXPECT_EQ(p->m_ring[2].alpha, 0) << "slot 1's old alpha less 50, not below 0";
    EXPECT_EQ(p->m_ring[3].alpha, 77);
    Ticks(5);
    EXPECT_EQ(p->m_ring[1].alpha, 150) << "echoes only every sixth tick";
}

TEST_F(PrimFlatShapeTest, AFadingGroundSquareLosesOneOnOddTicks) {
    CEffectPrim* p = Bare(67);
    RingSlot& s = On(p, 0, 100);
    // Starting at -2 makes twelve ticks end at 10. Tick -1 is odd too but costs nothing, because
    // the fade waits until the tick is above 0.
    s.tick = -2;
    s.radius = 4;
    Ticks(12);
    EXPECT_EQ(s.alpha, 95) << "ticks 1, 3, 5, 7 and 9 once above 0";
}

TEST_F(PrimFlatShapeTest, TheBlueDiamondSwellsFadesAndStandsInItsPlane) {
    CEffectPrim* p = Bare(98);
    RingSlot& s = On(p);
    s.radius = 1;
    s.tilt = 90;
    s.extra[0] = 10, s.extra[1] = -5, s.extra[2] = 20;
    Ticks(5);
    EXPECT_EQ(s.alpha, 250);
    Ticks(5);
    EXPECT_EQ(s.alpha, 250 - 15);
    // Ten ticks of 0.1 on top of the starting radius of 1.
    EXPECT_NEAR(s.radius, 2.0f, 1e-5f);
    ASSERT_EQ(DrawCount(*p), 2);
    EXPECT_EQ(Rgb(p, 0), 0x3C3CFFu);
    EXPECT_EQ(p->m_tris[0].destAlphaMode, 2u);
    // Corners at 90, 180, 270 and 0 in the vertical plane through 90 degrees, in world points.
    const vector3d c{10, -5, 20};
    // With the plane at 90 degrees the cosine is 0, so x stays at the centre and the corners
    // spread along y and z only. Angle 90, for instance, lands at (10, -5 + 2, 20).
    const auto at = [&](int theta) {
        const float r = s.radius;
        return c + vector3d{GetCos(90) * GetCos(theta) * r, GetSin(theta) * r, GetSin(90) * GetCos(theta) * r};
    };
    ExpectAt(Corner(p, 0, 0), Screen(at(90)));
    ExpectAt(Corner(p, 0, 1), Screen(at(180)));
    ExpectAt(Corner(p, 0, 2), Screen(at(270)));
    ExpectAt(Corner(p, 0, 3), Screen(at(0)));
}

TEST_F(PrimFlatShapeTest, RaysGrowAndFadeByStyle) {
    // (style, tick, alpha, radius from 2)
    struct Case {
        // Style 0 multiplies the radius by 1.15 a tick and starts to fade at tick 13. The other
        // styles listed add 3 a tick: 2 + 3 * 40 = 122. From tick 12 styles 2 and 6 lose 3 alpha a
        // tick, 100 - 29 * 3 = 13 at tick 40, and style 3 loses 1.
        float style;
        int ticks, alpha;
        float radius;
    } cases[] = {{0, 10, 200, 2 * std::pow(1.15f, 10.0f)},
                 {0, 12, 200, 2 * std::pow(1.15f, 12.0f)},
                 {0, 13, 185, 2 * std::pow(1.15f, 13.0f)},
                 {2, 11, 100, 35},
                 {2, 12, 97, 38},
                 {6, 40, 13, 122},
                 {3, 11, 60, 35},
                 {3, 20, 51, 62}};
    for (const Case& c : cases) {
        CEffectPrim* p = Bare(89);
        RingSlot& s = On(p);
        s.pointHeight[4] = c.style;
        s.radius = 2;
        Ticks(c.ticks);
        EXPECT_EQ(s.alpha, c.alpha) << c.style << " at " << c.ticks;
        // The tolerance scales with the expected radius, as the values run from about 8 to 122.
        EXPECT_NEAR(s.radius, c.radius, c.radius * 1e-5f) << c.style << " at " << c.ticks;
    }
}

TEST_F(PrimFlatShapeTest, ARayRunsFromItsRootInItsTiltedPlane) {
    CEffectPrim* p = Bare(89);
    RingSlot& s = On(p, 0, 100);
    s.pointHeight[4] = 2;
    s.pointHeight[0] = -5;
    s.startAngle = 90;
    s.tilt = 0;
    s.radius = 10;
    Draw(p);
    // The plane stands upright: the part along x goes up.
    ExpectCorner(p, 0, 0, {0, 10 * GetCos(359) - 5, 10 * GetSin(359)});
    ExpectCorner(p, 0, 2, {0, -5, 0});
    EXPECT_EQ(Rgb(p, 0), 0x0000FAu);
    EXPECT_EQ(Rgb(p, 1), 0xFAFA00u);
}

TEST_F(PrimFlatShapeTest, TheDarkFrameLightensEveryLaterSlot) {
    CEffectPrim* p = Bare(71);
    TwoTextures(p);
    for (int k = 0; k < 3; ++k)
        On(p, k, 50).radius = 5;
    // Only the middle slot carries the flag. A slot draws eight quads, so quads 0, 8 and 16 below
    // are the first of slots 0, 1 and 2.
    p->m_ring[1].pointFlag[0] = 1;
    Ticks(1);
    EXPECT_EQ(p->m_ring[0].alpha, 51);
    Draw(p);
    EXPECT_EQ(Rgb(p, 0), 0x0A0A0Au);
    EXPECT_EQ(Rgb(p, 8), 0x1E1E1Eu);
    EXPECT_EQ(Rgb(p, 16), 0x1E1E1Eu) << "the third slot keeps the lighter colour";
    // Triangle 8 belongs to quad 4, still in the first slot: the texture changes partway through a
    // slot's eight quads.
    EXPECT_EQ(p->m_tris[8].tex, p->TextureAt(1)) << "the strips take texture 1";
    EXPECT_NE(p->m_tris[8].tex, p->m_tris[0].tex);
    Ticks(300);
    EXPECT_EQ(p->m_ring[0].alpha, 255);
}

TEST_F(PrimFlatShapeTest, TheSphereShellClosesOnItsStartAndSkipsAStepOfZero) {
    // (arc, quads per band)
    struct Case {
        // A segment spans a tenth of the arc in whole degrees: 36 for 360 and 18 for 180. For 9
        // the division gives 0 and nothing is drawn, and the negative arc draws nothing either.
        int16_t arc;
        int perBand;
    } cases[] = {{360, 10}, {180, 10}, {9, 0}, {-20, 0}};
    for (const Case& c : cases) {
        CEffectPrim* p = Bare(104);
        world->m_player->m_rotation = 0;
        RingSlot& s = On(p);
        s.arc = c.arc;
        s.radius = 6;
        s.height = 4;
        Ticks(1);
        EXPECT_EQ(DrawCount(*p), 2 * 10 * c.perBand) << c.arc;
    }
    CEffectPrim* p = Bare(104);
    world->m_player->m_rotation = 0;
    RingSlot& s = On(p);
    s.arc = 360;
    s.radius = 6;
    s.height = 4;
    Ticks(1);
    EXPECT_EQ(s.startAngle, 180);
    EXPECT_NEAR(s.extra[3], 0, 1e-5f);
    EXPECT_NEAR(s.extra[5], -5, 1e-5f);
    Draw(p);
    // Band 0's tenth segment ends on the start angle at the bottom pole's ring (latitude 0: the
    // pole itself) and at latitude 18.
    const vector3d centre{0, 0, -5};
    // Latitude is measured from the pole, so the ring at 18 degrees has radius 6 * sin(18) and
    // height 6 * cos(18), lowered by the slot's height of 4.
    const float r18 = GetSin(18) * 6;
    ExpectCorner(p, 9, 2, centre + vector3d{GetCos(180) * r18, GetCos(18) * 6 - 4, GetSin(180) * r18});
}

TEST_F(PrimFlatShapeTest, TheShellFadesInToAHundredAndTwentyAndKeepsItsFacingWithoutAnOwner) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Bare(104, &master);
    world->m_player->m_rotation = 10;
    RingSlot& s = On(p);
    Ticks(30);
    EXPECT_EQ(s.alpha, 120);
    OwnerGone(master);
    ASSERT_TRUE(p->OnProcess());
    EXPECT_EQ(s.startAngle, 190);
}

TEST_F(PrimFlatShapeTest, TheBoxBreathesBetweenFourFifthsAndItsSizeAndBobs) {
    // (breathing phase, turn, floor corner 0)
    struct Case {
        // The breathing reach is 10 * (0.9 + 0.1 * sin(phase)): 8 at phase 270, 9 at 0 and 10 at
        // 90. The turn moves the corner around the centre and also adds 2 * sin(turn) to its
        // height, giving 4 at 90 and 0 at 270.
        int16_t phase, turn;
        vector3d corner;
    } cases[] = {{270, 0, {8, 2, 0}}, {90, 0, {10, 2, 0}}, {0, 90, {0, 2 + 2, 9}}, {0, 270, {0, 2 - 2, -9}}};
    for (const Case& c : cases) {
        CEffectPrim* p = Bare(114);
        RingSlot& s = On(p);
        s.radius = 10;
        s.pointHeight[0] = 2;
        s.pointFlag[0] = 60;
        s.tilt = c.phase;
        s.startAngle = c.turn;
        Draw(p);
        ExpectCorner(p, 0, 0, c.corner);
        // The offset is the full radius of 10 in every case, so the breathing changes the box's
        // width but not its height.
        ExpectCorner(p, 5, 0, c.corner + vector3d{0, -10, 0});
        EXPECT_NEAR(s.extra[0], c.corner.x, 1e-4f);
        EXPECT_EQ(Rgb(p, 0), 0x3C3CFAu);
        EXPECT_EQ(Rgb(p, 3), 0x3C3C82u);
    }
    CEffectPrim* p = Bare(114);
    Ticks(80);
    EXPECT_EQ(p->m_ring[0].alpha, 140);
    EXPECT_EQ(p->m_ring[0].startAngle, 80);
}

TEST_F(PrimFlatShapeTest, ThePlateTurnsPulsesAndFlipsUnlessHeldStill) {
    // (spin switch, ticks, turn, pulse, frame, blend destination)
    struct Case {
        // A free plate turns 6 and pulses 3 a tick, and a held one does neither. Both change frame
        // every fourth tick, so with three textures tick 12 wraps back to frame 0.
        float still;
        int ticks;
        int16_t turn, pulse;
        float frame;
    } cases[] = {{0, 4, 24, 12, 1}, {0, 12, 72, 36, 0}, {1, 4, 0, 0, 1}, {1, 8, 0, 0, 2}};
    for (const Case& c : cases) {
        CEffectPrim* p = Bare(143);
        // Three null entries give the frame counter a length to wrap at. They are cleared again
        // before drawing so that no null picture is looked up.
        p->m_textures.assign(3, nullptr);
        RingSlot& s = On(p, 0, 100);
        s.pointHeight[2] = c.still;
        s.radius = 10;
        Ticks(c.ticks);
        EXPECT_EQ(s.startAngle, c.turn) << c.still << " " << c.ticks;
        EXPECT_EQ(s.tilt, c.pulse);
        EXPECT_FLOAT_EQ(s.pointHeight[1], c.frame);
        p->m_textures.clear();
        Draw(p);
        EXPECT_EQ(p->m_tris[0].destAlphaMode, c.still == 1 ? 6u : 2u) << "alpha blend when held";
        EXPECT_FLOAT_EQ(s.extra[6], 10 * (0.8f + 0.1f * (GetSin(c.pulse) + 1)) * GetCos(c.turn));
    }
}

TEST_F(PrimFlatShapeTest, TheFadingPlateCrossesItsTwoTexturesOverTwoHundredFiftySixTicks) {
    // (tick, first alpha, second alpha)
    struct Case {
        // The first alpha climbs by 2 a tick to 254 at tick 127, then falls from 255 at tick 128
        // to 1 at tick 255. The second is 255 less the first, and tick 256 starts over.
        int tick, first, second;
    } cases[] = {{0, 0, 255}, {127, 254, 1}, {128, 255, 0}, {255, 1, 254}, {256, 0, 255}};
    for (const Case& c : cases) {
        CEffectPrim* p = Bare(148);
        TwoTextures(p);
        // The tick is set by hand and the plate drawn without processing, so the alphas come from
        // the tick alone.
        On(p).tick = c.tick;
        p->m_ring[0].radius = 5;
        Draw(p);
        EXPECT_EQ(QuadAlpha(p, 0), c.first) << c.tick;
        EXPECT_EQ(QuadAlpha(p, 1), c.second) << c.tick;
        EXPECT_EQ(p->m_tris[2].tex, p->TextureAt(1));
    }
}

TEST_F(PrimFlatShapeTest, WedgePairsFlashHoldFadeAndEnd) {
    CEffectPrim* p = Bare(154);
    RingSlot& s = On(p, 0, 3);
    s.pointHeight[0] = 10;
    s.height = 2;
    s.tilt = 25;
    Draw(p);
    EXPECT_EQ(QuadAlpha(p, 0), 0) << "3 / 4";
    EXPECT_EQ(QuadAlpha(p, 1), 3);
    EXPECT_EQ(Rgb(p, 1), 0x1919FFu);
    // The first direction is b - 25 = 0: the outer corner 10 along x, the wide one 2 toward -z.
    ExpectCorner(p, 0, 2, {10, -6, 0});
    ExpectCorner(p, 0, 1, {10, -6, -2});
    ExpectCorner(p, 0, 0, {0, -6, 0});
    // The 3 served only to show the quarter rounding down to 0; the fade-in count has to start
    // from nothing.
    s.alpha = 0;
    Ticks(15);
    EXPECT_EQ(s.alpha, 195);
    Ticks(5);
    EXPECT_EQ(s.alpha, 195);
    Ticks(66);
    EXPECT_EQ(s.alpha, 0);
    EXPECT_EQ(s.active, 0);
}

TEST_F(PrimFlatShapeTest, NeedlesAndKitesLeanByTheirStartAngle) {
    CEffectPrim* p = Bare(162);
    RingSlot& s = On(p, 0, 100);
    s.startAngle = 90;
    // The needle's edges lie 5 degrees either side of the tilt, so a tilt of 5 puts them at 0 and
    // 10.
    s.tilt = 5;
    s.radius = 10;
    s.pointHeight[0] = -2;
    Draw(p);
    // Leaned upright: the needle's length goes into height.
    ExpectCorner(p, 0, 0, {0, 10 - 2, 0});
    ExpectCorner(p, 0, 1, {0, 10 * GetCos(10) - 2, 10 * GetSin(10)});
    EXPECT_EQ(Rgb(p, 0), 0x0000FFu);

    CEffectPrim* kite = Bare(163);
    kite->m_textures.assign(3, nullptr);
    RingSlot& k = On(kite, 0, 100);
    k.tilt = 0;
    k.radius = 12;
    // The frame gains one a tick: with three textures four ticks run through 1, 2, 0 and 1.
    Ticks(4);
    EXPECT_FLOAT_EQ(k.pointHeight[1], 1) << "F wraps at the texture count";
    kite->m_textures.clear();
    Draw(kite);
    ExpectCorner(kite, 0, 0, {0, 0, -7});
    ExpectCorner(kite, 0, 1, {12 * GetCos(7), 0, -12 * GetSin(7)});
}

TEST_F(PrimFlatShapeTest, ChevronsFlowInwardAndStopPastAHundred) {
    CEffectPrim* p = Bare(164);
    RingSlot& s = On(p, 0, 100);
    s.height = 20;
    s.radius = 5;
    s.tilt = 0;
    EXPECT_EQ(DrawCount(*p), 5 * 2) << "5, 25, 45, 65, 85; 105 ends the stream";
    // Quad 2 is the third chevron, at 5 + 2 * 20 = 45 along the arm; its corner lies a further 20
    // out at 200 degrees.
    ExpectCorner(p, 2, 0, vector3d{45, 0, 0} + vector3d{20 * GetCos(200), 0, 20 * GetSin(200)});
    Ticks(5);
    EXPECT_FLOAT_EQ(s.radius, 0);
    // The offset loses 1 a tick, so it goes from 0 to -1 and, being negative, gains the spacing:
    // -1 + 20 = 19.
    Ticks(1);
    EXPECT_FLOAT_EQ(s.radius, 19) << "below 0 it gains D";
    // Without a spacing the offset never gains and nothing is drawn.
    s.height = 0;
    s.radius = -1;
    Ticks(1);
    EXPECT_EQ(DrawCount(*p), 0);
}

TEST_F(PrimFlatShapeTest, DashesBendAlongTheirArm) {
    CEffectPrim* p = Bare(165);
    RingSlot& s = On(p, 0, 100);
    s.height = 200;
    s.radius = 25;
    // Stream B keeps its own offset here, apart from stream A's in radius, and the two move at
    // different speeds: one tick takes 0.66 off A and 1 off B.
    s.pointHeight[10] = 10;
    s.tilt = 0;
    Draw(p);
    // Stream A at s = 25: 20 along b, 5 along b + 5, the dash turned to b + 5.
    const vector3d at = Dir(0, 20) + Dir(5, 5);
    ExpectCorner(p, 0, 0, at + Dir(5 - 165, 200));
    ExpectCorner(p, 0, 1, at + Dir(5 - 15, 200));
    EXPECT_EQ(Rgb(p, 0), 0x4141FFu);
    // Stream B at s = 10 lies on the first piece.
    ExpectCorner(p, 1, 1, Dir(0, 10) + Dir(-25, 200));
    EXPECT_EQ(Rgb(p, 1), 0x2323FFu);
    Ticks(1);
    EXPECT_EQ(s.alpha, 102);
    EXPECT_NEAR(s.radius, 24.34f, 1e-4f);
    EXPECT_FLOAT_EQ(s.pointHeight[10], 9);
}

TEST_F(PrimFlatShapeTest, TextureIndicesPastTheListDrawTheEmptyTexture) {
    // (kind, frame F or tick, quad whose texture is looked at): one texture in the list.
    struct Case {
        int kind;
        float frame;
        int tick, quad;
    } cases[] = {{148, 0, 5, 1}, {163, 300, 0, 0}, {164, 2.5f, 0, 0}, {92, 0, 12, 0}, {86, 0, 24, 0}};
    for (const Case& c : cases) {
        CEffectPrim* p = Bare(c.kind);
        p->m_textures = {g_texMgr.GetTexture("effect\\prim_none_a.bmp", false)};
        RingSlot& s = On(p, 0, 100);
        s.radius = 5;
        s.height = 20;
        s.pointHeight[1] = c.frame;
        s.tick = c.tick;
        // Stops the test if nothing was drawn, since the texture check below indexes the triangle
        // list directly.
        ASSERT_GT(DrawCount(*p), 0) << c.kind;
        // The animated squares repeat a short list instead (frame 2 of kind 92 is its one picture).
        const CTexture* want = c.kind == 86 || c.kind == 92 ? p->m_textures[0] : g_texMgr.GetDefaultTexture();
        EXPECT_EQ(p->m_tris[static_cast<size_t>(2 * c.quad)].tex, want) << c.kind;
    }
}
