// The tube kinds (arc and bounce trails, the beams), the electric and webbed bolts, the light
// walls, the feather fans, the road and the sign: slot values after set ticks, the points drawn,
// the random numbers the bolts take and the bounds on what launchers put into the slots.
#include "PrimSlotFixture.h"

#include "effect/PrimTube.h"

#include "3dlib/Geometry.h"
#include "platform/time/Random.h"
#include "state/GameStateIdentity.h"

#include <cmath>
#include <cstdio>

using namespace effect_test;

// The tests fill slots through On or Bolt, advance them with Pass, Ticks or a direct OnProcess,
// and then compare slot values, triangle counts and corners projected by the same renderer.
// Setting the tick just below a chosen moment reaches late phases without running up to them.
// Draws read the slot as it stands, so alpha and tick can be changed between draws; for the bolts
// each draw also takes random numbers. Trails and bolts keep a history of angles in pointHeight,
// whose length is given by the launcher and must be held to the 21 entries.
class PrimTubeTest : public PrimSlotTest {
  protected:
    /// Slot 0 of a bolt kind on, with its tube radius, length unit and point count.
    static RingSlot& Bolt(CEffectPrim* p, float points, int tick = 0, int16_t alpha = 0, int k = 0) {
        RingSlot& s = On(p, k, alpha);
        s.height = 0.2f;
        s.radius = 4;
        s.extra[3] = 0.5f;
        s.extra[4] = points;
        s.tick = tick;
        return s;
    }
};

// The head moves by 6 a tick before the history shifts, so after two ticks the angles read 12, 12,
// 6, 0. The length of 3.5 moves three entries but draws four segments. The head needs 30 ticks for
// 180 degrees; at tick 42 the fade has run for seven ticks and left 220.
TEST_F(PrimTubeTest, TheArcTrailDrawsAFractionalLengthRoundedUpAndShiftsItsWholePart) {
    CEffectPrim* p = Bare(100);
    RingSlot& s = On(p);
    s.alpha = 255;
    s.height = 0.5f;
    s.radius = 10;
    s.extra[3] = 1;
    s.extra[4] = 3.5f;
    // A marker just beyond the shifted part, which shows that the shift stops in time.
    s.pointHeight[4] = 77;
    Ticks(2);
    EXPECT_FLOAT_EQ(s.pointHeight[0], 12);
    EXPECT_FLOAT_EQ(s.pointHeight[1], 12);
    EXPECT_FLOAT_EQ(s.pointHeight[2], 6);
    EXPECT_FLOAT_EQ(s.pointHeight[3], 0);
    EXPECT_FLOAT_EQ(s.pointHeight[4], 77) << "three entries shift at a length of 3.5";
    EXPECT_EQ(DrawCount(*p), 4 * 3 * 2) << "segments 0 to 3, three sides each";
    Ticks(40);
    EXPECT_FLOAT_EQ(s.pointHeight[0], 180) << "the head stops at the arc's end";
    EXPECT_EQ(s.alpha, 255 - 5 * 7) << "fading by 5 from tick 36";
}

// One segment has three sides, six triangles, and mode 3 draws twice as many. A length of 25 is
// cut to 20, a length of 0 or an unknown mode draws nothing, and a low alpha shortens the visible
// trail: 25 leaves three segments of eight.
TEST_F(PrimTubeTest, TheArcTrailsColourModesAndLengthBounds) {
    struct Case {
        int16_t mode;
        float length;
        int alpha;
        int triangles;
    } cases[] = {
        {0, 20, 255, 20 * 6}, {2, 20, 255, 20 * 6}, {3, 2, 255, 2 * 12},  {4, 2, 255, 2 * 6}, {-1, 8, 255, 0},
        {0, 8, 25, 3 * 6},    {0, 0, 255, 0},       {0, 25, 255, 20 * 6}, {3, 2, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " length " << c.length);
        CEffectPrim* p = Bare(100);
        RingSlot& s = On(p);
        s.alpha = static_cast<int16_t>(c.alpha);
        s.param = c.mode;
        s.height = 0.5f;
        s.radius = 10;
        s.extra[4] = c.length;
        // The flags serve as a guard: a shift running beyond the angles would overwrite them.
        for (uint8_t& f : s.pointFlag)
            f = 9;
        s.tick = 1;
        Pass();
        for (uint8_t f : s.pointFlag)
            EXPECT_EQ(f, 9) << "the shift stays within the 21 angles";
        // The pass may have changed the alpha, so it is set again before the triangles are
        // counted.
        s.alpha = static_cast<int16_t>(c.alpha);
        EXPECT_EQ(DrawCount(*p), c.triangles);
    }
}

// At 8 a tick the head is at 176 after 22 ticks. Tick 23 reaches 184, which goes over 180 by 4, so
// the next arc starts at 4 and the bounce count rises to 1.
TEST_F(PrimTubeTest, TheBounceTrailBouncesFirstAtTickTwentyThree) {
    CEffectPrim* p = Bare(70);
    RingSlot& s = On(p);
    s.alpha = 255;
    s.radius = 8;
    s.height = 0.4f;
    Ticks(22);
    EXPECT_FLOAT_EQ(s.pointHeight[0], 176);
    EXPECT_EQ(s.pointFlag[0], 0);
    Pass();
    EXPECT_FLOAT_EQ(s.pointHeight[0], 4);
    EXPECT_EQ(s.pointFlag[0], 1);
    EXPECT_EQ(s.pointFlag[1], 1) << "the history keeps the bounce count with the angle";
    s.alpha = 100;
    // The alpha falls by 5 for each segment. From 100, segment 19 is left with 100 - 95 = 5 and is
    // drawn; from 95 it is left with 0 and is not.
    EXPECT_EQ(DrawCount(*p), 20 * 6) << "segment 19 at alpha 5";
    s.alpha = 95;
    EXPECT_EQ(DrawCount(*p), 19 * 6);
}

// Ids travel through a float slot field, which holds whole numbers exactly up to 16777216, so
// 2000111 survives the conversion. The beam aims 8 above the actor's position, and up is negative.
TEST_F(PrimTubeTest, TheActorBeamFindsThePlayerByTheAccountIdAndOthersInTheList) {
    g_identityState.m_accountId = 2000111;
    auto* other = new CPlayer;
    other->m_gid = 4242;
    other->m_pos = PlayerPos() + vector3d{20, 0, 10};
    world->m_actorList.push_back(other);
    world->m_objectList.push_back(other);
    struct Case {
        float id;
        bool found;
        vector3d target;
    } cases[] = {{2000111.0f, true, PlayerPos()},
                 {4242.0f, true, other->m_pos},
                 {999.0f, false, {}},
                 {0.0f, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CEffectPrim* p = Bare(38);
        RingSlot& s = On(p);
        s.alpha = 50;
        s.height = 1;
        s.pointHeight[0] = c.id;
        Pass();
        EXPECT_EQ(s.active, c.found ? 1 : 0);
        if (c.found) {
            EXPECT_FLOAT_EQ(s.extra[9], c.target.x);
            EXPECT_FLOAT_EQ(s.extra[10], c.target.y - 8);
            EXPECT_FLOAT_EQ(s.extra[11], c.target.z);
            EXPECT_EQ(DrawCount(*p), 2 * 10 * 2) << "two tubes of ten sides";
        } else {
            EXPECT_EQ(s.alpha, 0);
            // A valid id given afterwards must not revive the beam: the failed search has switched
            // the slot off for good.
            s.pointHeight[0] = 2000111.0f;
            Pass();
            EXPECT_EQ(s.active, 0) << "a beam without a target stays off";
        }
    }
}

// The length share is the sine of 6 degrees a tick: tick 1 gives about 0.1, tick 14 the sine of 84
// and tick 15 the whole length. Ticks of 0 or less give no length instead of a beam pointing
// backwards.
TEST_F(PrimTubeTest, TheActorBeamGrowsOverFifteenTicksAndHasNoLengthBeforeItsFirst) {
    g_identityState.m_accountId = 2000111;
    CVelEffect* master = nullptr;
    CEffectPrim* p = Bare(38, &master);
    RingSlot& s = On(p);
    s.alpha = 60;
    s.height = 1;
    s.pointHeight[0] = 2000111.0f;
    // The master's parameter moves the source 30 along x, away from the player who is the target;
    // without a distance the shares could not be told apart.
    master->m_param = {30, 0, 0};
    Pass();
    const vector3d src{s.extra[3], s.extra[4], s.extra[5]}, dst{s.extra[9], s.extra[10], s.extra[11]};
    ASSERT_GT(std::fabs(src.x - dst.x), 1.0f);
    const int side = 90; // the source lies on +x of the target: angle 0
    // This is the second point of a ten-sided ring, 36 degrees round, at the tube radius of 1:
    // about (0, 0.59, 0.81).
    const vector3d ring = vector3d{GetCos(side) * GetCos(36), GetSin(36), GetSin(side) * GetCos(36)};
    struct Case {
        int tick;
        float share;
    } cases[] = {{14, GetSin(84)}, {15, 1}, {40, 1}, {-3, 0}, {0, 0}, {1, GetSin(6)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        s.tick = c.tick;
        ASSERT_EQ(DrawCount(*p), 40);
        const vector3d end = src + (dst - src) * c.share;
        ExpectAt(p->m_tris[0].verts[2], Screen(end + ring));
    }
}

// Variant 2 gains 2 for five ticks and then loses 1 a tick, variant 1 gains 8 and then loses 4,
// and variant 5 keeps gaining 8 over all seven ticks.
TEST_F(PrimTubeTest, TheDirectedBeamFadesByVariant) {
    struct Case {
        float variant;
        std::vector<int> alphas;
    } cases[] = {{2.0f, {2, 4, 6, 8, 10, 9, 8}},
                 {1.0f, {8, 16, 24, 32, 40, 36, 32}},
                 {5.0f, {8, 16, 24, 32, 40, 48, 56}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        CEffectPrim* p = Bare(69);
        RingSlot& s = On(p);
        s.pointHeight[4] = c.variant;
        s.radius = 10;
        s.startAngle = 90;
        s.height = 0.5f;
        for (int want : c.alphas) {
            Pass();
            EXPECT_EQ(s.alpha, want);
        }
        EXPECT_FLOAT_EQ(s.extra[5], s.extra[2] + 10) << "the end lies the length along the direction";
        EXPECT_EQ(DrawCount(*p), 2 * 5 * 2);
    }
}

// Four slots of 20 points take 240 numbers even when switched off, so the random sequence does not
// depend on which slots are lit. To count them, the test takes the number after a draw, seeds
// again, discards 240 and compares the next one.
TEST_F(PrimTubeTest, BoltsDrawTheirJitterForEverySlotInEveryFrame) {
    for (int kind : {101, 102, 135}) {
        SCOPED_TRACE(kind);
        CEffectPrim* p = Bare(kind);
        for (RingSlot& s : p->m_ring)
            s.extra[4] = 20;
        plat::SeedRandom(1);
        EXPECT_EQ(DrawCount(*p), 0);
        const int next = plat::Random();
        plat::SeedRandom(1);
        for (int i = 0; i < 4 * 20 * 3; ++i)
            plat::Random();
        EXPECT_EQ(next, plat::Random()) << "three numbers a point for four inactive slots";
        for (RingSlot& s : p->m_ring)
            s.extra[4] = 0;
        plat::SeedRandom(1);
        DrawCount(*p);
        const int first = plat::Random();
        plat::SeedRandom(1);
        EXPECT_EQ(first, plat::Random()) << "no points, no jitter";
    }
}

// The ramp falls by 180 / 20 = 9 an entry after the first two: 180, 180, 171 and so on down to 9
// at entry 20. A length of 25 is held to 20 and gives the same ramp, and -3 lays no points at all.
TEST_F(PrimTubeTest, TheArcBoltLaysARampOfAnglesAtItsFirstTickWithinTheSlot) {
    struct Case {
        float points;
        int drawnSegments;
    } cases[] = {{20, 18}, {5, 4}, {25, 18}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        CEffectPrim* p = Bare(101);
        RingSlot& s = Bolt(p, c.points);
        for (uint8_t& f : s.pointFlag)
            f = 3;
        plat::SeedRandom(1);
        Pass();
        for (uint8_t f : s.pointFlag)
            EXPECT_EQ(f, 3);
        EXPECT_GE(s.alpha, 5);
        EXPECT_LE(s.alpha, 8);
        if (c.points >= 20) {
            EXPECT_FLOAT_EQ(s.pointHeight[0], 180);
            EXPECT_FLOAT_EQ(s.pointHeight[1], 180);
            EXPECT_FLOAT_EQ(s.pointHeight[2], 171);
            EXPECT_FLOAT_EQ(s.pointHeight[20], 9);
        }
        // The first tick leaves an alpha of only 5 to 8, so it is raised to make the segment count
        // depend on the points alone.
        s.alpha = 200;
        EXPECT_EQ(DrawCount(*p), c.drawnSegments * 6) << "segment 0 and those past 18 are not drawn";
    }
}

TEST_F(PrimTubeTest, TheWaveBoltsMiddleIsBrightest) {
    CEffectPrim* p = Bare(102);
    RingSlot& s = Bolt(p, 20, 5, 100);
    // At 100 only segments whose offset is above -100: i from 3 (-90) to 16 (-90).
    EXPECT_EQ(DrawCount(*p), 14 * 6);
    // Raising the alpha from 100 to 121 brings in four more segments, 18 in all.
    s.alpha = 121;
    EXPECT_EQ(DrawCount(*p), 18 * 6);
}

// Two points make one segment of three quads. The draw first takes 2 x 3 numbers for the jitter,
// and the colours follow in the sequence.
TEST_F(PrimTubeTest, TheArcBoltsStyleThreeTakesTwoNumbersAQuad) {
    CEffectPrim* p = Bare(101);
    RingSlot& s = Bolt(p, 2, 5, 200);
    s.arc = 3;
    plat::SeedRandom(1);
    ASSERT_EQ(DrawCount(*p), 6);
    plat::SeedRandom(1);
    for (int i = 0; i < 2 * 3; ++i)
        plat::Random();
    for (int q = 0; q < 3; ++q) {
        // The order matters: green takes the first number, 0 to 99, and red the second, 200 to
        // 249. Blue stays at 255.
        const int green = plat::Random() % 100, red = 200 + plat::Random() % 50;
        EXPECT_EQ(p->m_tris[static_cast<size_t>(2 * q)].verts[0].diffuse & 0xFFFFFF,
                  static_cast<uint32_t>(red << 16 | green << 8 | 255));
    }
}

// Slot 0 draws the tube, 18 x 6 = 108 triangles, and the other three slots each draw a web of 18
// quads to its points, another 108. Fading slot 0 shortens the tube but its points are still
// computed, so the webs remain. With slot 0 off there are no points for this frame and the webs
// must go too.
TEST_F(PrimTubeTest, TheWebbedBoltJoinsOnlyPointsSlotZeroDrewThisFrame) {
    CEffectPrim* p = Bare(135);
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = Bolt(p, 20, 0, 255, k);
        s.radius = 8;
        s.param = 1;
    }
    Pass();
    EXPECT_FLOAT_EQ(p->m_ring[0].pointHeight[0], 180);
    EXPECT_FLOAT_EQ(p->m_ring[0].pointHeight[2], 171);
    EXPECT_FLOAT_EQ(p->m_ring[0].pointHeight[20], 9);
    EXPECT_EQ(DrawCount(*p), 18 * 6 + 3 * 18 * 2)
        << "the tube's segments 1-18 and a web each for three slots";
    p->m_ring[0].alpha = 40;
    EXPECT_EQ(DrawCount(*p), 7 * 6 + 3 * 18 * 2) << "webs stay where slot 0 drew no face";
    p->m_ring[0].active = 0;
    EXPECT_EQ(DrawCount(*p), 0) << "no webs toward the world's origin";
}

// Turning adds 2 a tick: slot 0 has turned 30 x 2 = 60 when slot 2, starting at tick 21, has
// turned 10 x 2 = 20. A param of 0 turns backwards, so slot 3 goes from 0 to 358. The alpha holds
// through tick 60 and loses 6 at tick 61.
TEST_F(PrimTubeTest, TheWebbedBoltsSlotsStartTurningTenTicksApart) {
    CEffectPrim* p = Bare(135);
    for (int k = 0; k < 4; ++k) {
        p->m_ring[k].active = 1;
        p->m_ring[k].param = k == 3 ? 0 : 1;
        p->m_ring[k].alpha = 255;
    }
    Ticks(30);
    EXPECT_EQ(p->m_ring[0].tilt, 60);
    EXPECT_EQ(p->m_ring[2].tilt, 20) << "from tick 21";
    EXPECT_EQ(p->m_ring[3].tilt, 0);
    Pass();
    EXPECT_EQ(p->m_ring[3].tilt, 358) << "turning the other way from tick 31";
    Ticks(29);
    EXPECT_EQ(p->m_ring[0].alpha, 255);
    Pass();
    EXPECT_EQ(p->m_ring[0].alpha, 249);
}

// The height in pointHeight[2] follows a sine of one degree a tick, rising over 90 ticks and
// sinking the same way from the end tick. With an end of 100, variant 12 has sunk 50 degrees by
// tick 150, leaving the sine of 40. Variant 25 sinks 5 degrees a tick, so it gets there at tick
// 110 and is down at 118.
TEST_F(PrimTubeTest, TheFenceRisesStandsAndSinks) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Bare(90, &master);
    RingSlot& s = On(p);
    s.alpha = 100;
    s.height = 10;
    s.pointHeight[0] = s.pointHeight[1] = 10;
    struct Case {
        int16_t end;
        float variant;
        int tick;
        float height;
    } cases[] = {
        {20000, 0, 45, 10 * GetSin(45)},
        {20000, 0, 90, 10},
        {0, 0, 2415, 10},
        {0, 0, 2460, 10 * GetSin(45)},
        {0, 0, 2505, 0},
        {0, 5, 2385, 10},
        {0, 5, 2475, 0},
        {100, 12, 150, 10 * GetSin(40)},
        {100, 25, 110, 10 * GetSin(40)},
        {100, 25, 118, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.variant << " tick " << c.tick);
        s.param = c.end;
        s.pointHeight[4] = c.variant;
        // OnProcess counts the tick before it uses it, so the slot is set one short.
        s.tick = c.tick - 1;
        p->OnProcess();
        EXPECT_EQ(s.tick, c.tick);
        EXPECT_NEAR(s.pointHeight[2], c.height, 1e-4f);
    }
    s.tick = 29000;
    p->OnProcess();
    EXPECT_EQ(s.tick, 29000) << "the tick stops at 29000";
    EXPECT_EQ(DrawCount(*p), 8);
}

// The end tick of 5000 is far off. Once the master has moved, the pass at tick 300 writes 300 into
// param and the fence is still at full height; 18 ticks at 5 degrees then bring it down at 318.
TEST_F(PrimTubeTest, AWalkingFenceSinksOnceItsMasterMoves) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Bare(90, &master);
    RingSlot& s = On(p);
    s.alpha = 100;
    s.height = 10;
    s.param = 5000;
    s.pointHeight[4] = 25;
    s.tick = 298;
    p->OnProcess();
    EXPECT_EQ(s.param, 5000);
    master->m_pos.x += 3;
    p->OnProcess();
    EXPECT_EQ(s.param, 300);
    EXPECT_FLOAT_EQ(s.pointHeight[2], 10);
    for (int i = 0; i < 18; ++i)
        p->OnProcess();
    EXPECT_EQ(s.tick, 318);
    EXPECT_NEAR(s.pointHeight[2], 0, 1e-5f);
}

// The segment is 5 long and starts 18 along a side of 20. Two units fit, from z -8 to the corner
// at -10, and the other 3 go round it, from x 10 to x 7. From 2 the whole segment ends at 7 and
// needs a single quad.
TEST_F(PrimTubeTest, TheRunningSegmentSpillsRoundACorner) {
    CEffectPrim* p = Bare(90);
    RingSlot& s = On(p, 2);
    s.alpha = 100;
    s.tick = 100;
    s.pointHeight[0] = s.pointHeight[1] = 10;
    s.pointHeight[2] = 6;
    s.pointHeight[3] = 5;
    s.radius = 18;
    ASSERT_EQ(DrawCount(*p), 4) << "the main wall and the overflow";
    const vector3d at = p->m_pos;
    ExpectAt(p->m_tris[0].verts[0], Screen(at + vector3d{10, -1, -8}));
    ExpectAt(p->m_tris[0].verts[1], Screen(at + vector3d{10, -1, -10}));
    ExpectAt(p->m_tris[2].verts[1], Screen(at + vector3d{7, -1, -10}));
    s.radius = 2;
    EXPECT_EQ(DrawCount(*p), 2);
}

// A pass turns the arc by one degree, so 89 tests the crest at 90, where the height is the full
// 10, and 269 the trough at 270, where it is 3.
TEST_F(PrimTubeTest, TurnedWallsBreatheAndDrawByVariant) {
    CEffectPrim* p = Bare(64);
    RingSlot& s = On(p);
    s.height = 10;
    s.param = 1000;
    s.tick = 100;
    s.arc = 89;
    Pass();
    EXPECT_FLOAT_EQ(s.pointHeight[2], 10);
    s.arc = 269;
    Pass();
    EXPECT_NEAR(s.pointHeight[2], 3, 1e-5f);
    struct Case {
        float variant;
        int triangles;
        int diagonalAlpha;
    } cases[] = {{0, 8, -1}, {1, 8, -1}, {2, 12, 255}, {4, 8, -1}, {3, 0, -1}, {-1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        s.alpha = 200;
        s.pointHeight[3] = c.variant;
        EXPECT_EQ(DrawCount(*p), c.triangles);
        if (c.diagonalAlpha >= 0) {
            // Triangles 0 to 7 are the four walls, so 8 opens the diagonals of variant 2. They are
            // drawn at 255 although the slot's alpha is 200.
            EXPECT_EQ(AlphaOf(p->m_tris[8]), c.diagonalAlpha);
        }
    }
}

TEST_F(PrimTubeTest, FeatherFansFadeInwardAndFollowThePlayersFacing) {
    CEffectPrim* p = Bare(76);
    for (int k = 0; k < 2; ++k) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        s.alpha = 100;
        s.height = 8;
        s.radius = 1.5f;
    }
    p->m_ring[1].param = 215;
    world->m_player->m_rotation = 300;
    Pass();
    EXPECT_FLOAT_EQ(p->m_ring[0].pointHeight[0], -26);
    EXPECT_EQ(p->m_ring[0].startAngle, 435);
    EXPECT_EQ(p->m_ring[1].startAngle, 345);
    p->m_ring[1].active = 0;
    ASSERT_EQ(DrawCount(*p), 20);
    // Each side has five feathers, each at 0.7 of the next one, cut to a whole number at every
    // step: 100, 70, 49, 34, then 34 x 0.7 = 23.8, which gives 23.
    const int want[10] = {23, 34, 49, 70, 100, 23, 34, 49, 70, 100};
    for (int f = 0; f < 10; ++f)
        EXPECT_EQ(AlphaOf(p->m_tris[static_cast<size_t>(2 * f)]), want[f]) << "feather " << f;
    p->m_ring[0].tilt = 89;
    Pass();
    EXPECT_EQ(p->m_ring[0].arc, 40);
    p->m_ring[0].tilt = 269;
    Pass();
    EXPECT_EQ(p->m_ring[0].arc, 0);
    // Without a player the fans keep their last facing.
    CPlayer* player = world->m_player;
    // Only OnProcess runs without the player, who is put back at once because the rest of the
    // fixture works with the same world.
    world->m_player = nullptr;
    p->OnProcess();
    world->m_player = player;
    EXPECT_EQ(p->m_ring[0].startAngle, 435);
}

// The pieces are 24, 32 and 32 long on one edge and 24, 40 and 40 on the other, giving 88 and 104.
// Each of the three is split into two quads at the scroll position, so there are always twelve
// triangles.
TEST_F(PrimTubeTest, TheRoadsEdgesAre88And104Long) {
    CEffectPrim* p = Bare(166);
    RingSlot& s = On(p);
    s.alpha = 100;
    s.radius = 5;
    s.tilt = 0;
    ASSERT_EQ(DrawCount(*p), 12);
    const vector3d at = p->m_pos;
    // Cross direction b = 0: +r is +x, the road runs along +z, then bends by 20 twice.
    const vector3d plus = vector3d{5, 0, 24} + vector3d{GetCos(70), 0, GetSin(70)} * 32 +
                          vector3d{GetCos(50), 0, GetSin(50)} * 32;
    const vector3d minus = vector3d{-5, 0, 24} + vector3d{GetCos(70), 0, GetSin(70)} * 40 +
                           vector3d{GetCos(50), 0, GetSin(50)} * 40;
    ExpectAt(p->m_tris[10].verts[1], Screen(at + plus));
    ExpectAt(p->m_tris[10].verts[2], Screen(at + minus));
    // With no scroll the first quad covers the straight piece and the second has no length.
    ExpectAt(p->m_tris[0].verts[1], Screen(at + vector3d{5, 0, 24}));
    ExpectAt(p->m_tris[2].verts[0], Screen(at + vector3d{5, 0, 24}));
    ExpectAt(p->m_tris[2].verts[1], Screen(at + vector3d{5, 0, 24}));
    s.pointHeight[9] = 0.5f;
    ASSERT_EQ(DrawCount(*p), 12);
    // A scroll of 0.5 ends the first quad halfway along the straight piece, at 12 of 24.
    ExpectAt(p->m_tris[0].verts[1], Screen(at + vector3d{5, 0, 12}));
    EXPECT_FLOAT_EQ(p->m_tris[0].verts[0].u, 0.5f) << "the first quad's texture starts at the scroll";
}

// Four steps of 0.3 make 1.2, and the scroll keeps the part after the whole number, 0.2. With
// three textures the frame returns to 0 on the third tick. Nothing is drawn, so empty entries are
// enough.
TEST_F(PrimTubeTest, TheRoadScrollsAndTurnsItsFrames) {
    CEffectPrim* p = Bare(166);
    p->m_textures.assign(3, nullptr);
    RingSlot& s = On(p);
    s.pointHeight[2] = 0.3f;
    Ticks(4);
    EXPECT_FLOAT_EQ(s.pointHeight[1], 1) << "frames 1, 2, 0, 1";
    EXPECT_NEAR(s.pointHeight[9], 0.2f, 1e-5f);
}

TEST_F(PrimTubeTest, TheSignPlaysItsFourFacesFromOneSheet) {
    CEffectPrim* p = Bare(142);
    for (int i = 0; i < 117; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "data/texture/effect/prim_sign%03d.bmp", i);
        // The file has to be in the folder before GetTexture asks for it by the game's own path
        // below.
        folder.Write(
            name, imagefiles::Bmp24(2, 2, std::vector<uint32_t>(4, 0xFF000000u + static_cast<uint32_t>(i))));
        std::snprintf(name, sizeof name, "effect\\prim_sign%03d.bmp", i);
        p->m_textures.push_back(g_texMgr.GetTexture(name, false));
    }
    RingSlot& s = On(p);
    s.alpha = 255;
    s.radius = 8;
    s.tick = 94;
    p->m_ring[1].active = 2;
    Pass();
    EXPECT_EQ(s.tick, 95);
    EXPECT_EQ(p->m_ring[1].tick, 1) << "an active byte of 2 counts but does not draw";
    ASSERT_EQ(DrawCount(*p), 8);
    const int frames[4] = {92, 5, 35, 74};
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(p->m_tris[static_cast<size_t>(2 * q)].tex, p->m_textures[static_cast<size_t>(frames[q])])
            << "face " << q;
    // The tick is set without a pass so that the draw itself meets frame numbers below zero.
    s.tick = -40;
    EXPECT_EQ(DrawCount(*p), 8) << "frames before the sheet draw the empty texture";
}

// Half-degree steps cover the full circle and include angles between whole degrees, where a
// different rounding would show. Length 0 checks the case without a direction.
TEST_F(PrimTubeTest, TheTubesGroundAngleIsTheVectorAngle) {
    for (int a = 0; a < 720; ++a) {
        for (float len : {0.0f, 0.4f, 1.0f, 7.3f}) {
            const float x = len * std::cos(static_cast<float>(a) * 0.5f * 3.14159265f / 180),
                        z = len * std::sin(static_cast<float>(a) * 0.5f * 3.14159265f / 180);
            int16_t want = 0;
            VectorToAngle(x, z, &want);
            ASSERT_EQ(GroundAngle(x, z, std::sqrt(x * x + z * z)), want) << a << " " << len;
        }
    }
    // The side angle is the ground angle plus 90, so a segment toward -x, at 180, gives the same
    // 270 as one without length.
    EXPECT_EQ(TubeSide(0, 0), 270) << "a segment without length takes 180";
    EXPECT_EQ(TubeSide(-3, 0), 270);
}
