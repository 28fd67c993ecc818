// Squares flying off with three fading echoes, straight, homing on an actor or darting at it, and
// the animated squares.
#include "PrimSlotFixture.h"

#include "3dlib/Geometry.h"
#include "platform/time/Random.h"
#include "state/GameStateIdentity.h"

using namespace effect_test;

class PrimEchoSquareTest : public PrimSlotTest {
  protected:
    void SetUp() override {
        PrimSlotTest::SetUp();
        // Seeding after the base set-up means that numbers drawn there cannot shift the random
        // headings used in these tests.
        plat::SeedRandom(1);
    }
    /// A flying square 20 west of the player, its four slots on at the primitive with a speed; the
    /// target point 30 east of the primitive, or the player's id for the homing kinds.
    CEffectPrim* Flyer(int kind, int16_t alpha = 0, CVelEffect** master = nullptr) {
        CEffectPrim* p = Bare(kind, master);
        p->m_pos = PlayerPos() + vector3d{-20, 0, 0};
        p->m_offset = p->m_pos + vector3d{30, 0, 0};
        // For the homing kinds m_offset.y carries an actor's id instead of a height, so a test can
        // swap the target by writing another number there. The id passes through a float, which
        // holds whole numbers exactly up to 16,777,216.
        if (kind == 122 || kind == 125)
            p->m_offset.y = static_cast<float>(g_identityState.m_accountId);
        for (int k = 0; k < 4; ++k) {
            RingSlot& s = On(p, k, alpha);
            s.radius = 2;
            s.pointHeight[1] = 1;
            // extra[0] to extra[2] are the slot's own absolute position. The copy reads m_pos as
            // three floats in a row, so x, y and z must stay adjacent and in that order.
            for (int i = 0; i < 3; ++i)
                s.extra[i] = (&p->m_pos.x)[i];
        }
        return p;
    }
};

TEST_F(PrimEchoSquareTest, StraightSquaresFadeInAndOutAtTheirOwnRates) {
    // (kind, ticks, alpha, active)
    struct Case {
        int kind, ticks, alpha, active;
    } cases[] = {{119, 10, 225, 1}, {119, 11, 220, 1}, {119, 56, 0, 0}, {126, 10, 54, 1}, {126, 11, 51, 1}};
    for (const Case& c : cases) {
        CEffectPrim* p = Flyer(c.kind);
        Ticks(c.ticks);
        EXPECT_EQ(p->m_ring[0].alpha, c.alpha) << c.kind << " at " << c.ticks;
        EXPECT_EQ(p->m_ring[0].active, c.active) << c.kind << " at " << c.ticks;
    }
    // Starting from 100, the same gain of 225 would reach 325, so the result of 250 shows the
    // upper limit.
    CEffectPrim* p = Flyer(119, 100);
    Ticks(10);
    EXPECT_EQ(p->m_ring[0].alpha, 250);
}

// The shift runs from the last slot to the first, so slot 2 gets 4/5 of slot 1's old 25, which is
// 20, before slot 1 is overwritten. It comes after the head's own step: slot 1 gets 4/5 of the new
// 75, which is 60, along with the moved position and the spun tilt. Reversing either order changes
// these numbers.
TEST_F(PrimEchoSquareTest, EchoesTakeSlotZerosPlaceEveryThirdTickWithFourFifthsOfItsAlpha) {
    CEffectPrim* p = Flyer(119, 25);
    Ticks(2);
    EXPECT_EQ(p->m_ring[1].alpha, 25) << "no shift before tick 3";
    Ticks(1);
    const RingSlot& head = p->m_ring[0];
    const RingSlot& echo = p->m_ring[1];
    EXPECT_EQ(head.alpha, 75);
    EXPECT_EQ(echo.alpha, 60);
    EXPECT_FLOAT_EQ(echo.extra[0], head.extra[0]);
    EXPECT_EQ(echo.tilt, head.tilt);
    EXPECT_EQ(p->m_ring[2].alpha, 20) << "slot 2 took slot 1's 25 first";
    // The head flies east along its aim, faster each tick.
    EXPECT_EQ(head.startAngle, 0);
    // The speed grows by 2 percent after each move, so the first step covers the full 1 unit and
    // the third 1.0404.
    EXPECT_NEAR(head.extra[0] - p->m_pos.x, 1 + 1.02f + 1.02f * 1.02f, 1e-4f);
    EXPECT_EQ(head.tilt, 0 + 90) << "spun three times by 30";
}

TEST_F(PrimEchoSquareTest, AHomingSquareStartsSidewaysAndTurnsOntoTheActorFromTickSix) {
    // (turn side, heading after tick 1, after tick 6)
    struct Case {
        uint8_t side;
        int16_t first, sixth;
    } cases[] = {{0, 90, 85}, {1, 270, 275}};
    for (const Case& c : cases) {
        CEffectPrim* p = Flyer(122);
        p->m_ring[0].pointFlag[2] = c.side;
        Ticks(1);
        EXPECT_EQ(p->m_ring[0].startAngle, c.first) << int(c.side);
        Ticks(5);
        EXPECT_EQ(p->m_ring[0].startAngle, c.sixth) << int(c.side);
        EXPECT_EQ(p->m_ring[0].alpha, 75);
    }
}

TEST_F(PrimEchoSquareTest, TurnsCompareAnglesWithoutWrapping) {
    // The square heads 359 and the actor lies at 1: it turns the long way, 5 a tick.
    CEffectPrim* p = Flyer(122);
    // Tick 5 makes the next one tick 6, the first that turns. A speed of 0 keeps the square in
    // place, so the angle to the actor stays as set up.
    p->m_ring[0].tick = 5;
    p->m_ring[0].startAngle = 359;
    p->m_ring[0].pointHeight[1] = 0;
    // With the actor 20 units east, 0.35 units along z is an angle of about 1 degree. The short
    // way from 359 would be 2 degrees up; the expected 354 is one step of 5 down.
    p->m_ring[0].extra[2] = PlayerPos().z - 0.35f;
    Ticks(1);
    EXPECT_EQ(p->m_ring[0].startAngle, 354);
}

TEST_F(PrimEchoSquareTest, AMissingActorAtTheFirstTickEndsTheStepInEveryState) {
    // (kind, state before, state after)
    struct Case {
        int kind;
        uint8_t before, after;
    } cases[] = {{122, 0, 20}, {122, 10, 10}, {122, 20, 20}, {125, 0, 10}, {125, 10, 10}};
    for (const Case& c : cases) {
        CEffectPrim* p = Flyer(c.kind, 50);
        // An id that no actor here has, so the lookup fails. The step then ends before the move
        // and the spin, which is why position and tilt must stay unchanged.
        p->m_offset.y = 7777;
        p->m_ring[0].pointFlag[1] = c.before;
        const float x = p->m_ring[0].extra[0];
        Ticks(1);
        EXPECT_EQ(p->m_ring[0].pointFlag[1], c.after) << c.kind << " " << int(c.before);
        EXPECT_FLOAT_EQ(p->m_ring[0].extra[0], x) << c.kind << " " << int(c.before);
        EXPECT_EQ(p->m_ring[0].tilt, 0) << "not spun";
    }
}

TEST_F(PrimEchoSquareTest, AHomingSquareWhoseActorLeavesGoesHomeThenFades) {
    CEffectPrim* p = Flyer(122, 0);
    Ticks(10);
    p->m_offset.y = 7777;
    Ticks(1);
    EXPECT_EQ(p->m_ring[0].pointFlag[1], 20);
    Ticks(39);
    // The ticks add up to 10 + 1 + 39 = 50, the last one in state 20; the next is tick 51. From
    // then on a tick costs 5 alpha and turns the heading by 1 degree, wrapped in case it was 0.
    EXPECT_EQ(p->m_ring[0].pointFlag[1], 20);
    Ticks(1);
    EXPECT_EQ(p->m_ring[0].pointFlag[1], 10) << "from tick 51";
    const int16_t alpha = p->m_ring[0].alpha, heading = p->m_ring[0].startAngle;
    Ticks(1);
    EXPECT_EQ(p->m_ring[0].alpha, alpha - 5);
    EXPECT_EQ(p->m_ring[0].startAngle, WrapDegrees(heading - 1));
}

TEST_F(PrimEchoSquareTest, HomingGivesUpAtTickHundredFortyOrNinetyByItsFlag) {
    for (auto [flag, last] : {std::pair{0, 140}, std::pair{1, 90}}) {
        CEffectPrim* p = Flyer(122, 0);
        p->m_ring[0].pointFlag[4] = static_cast<uint8_t>(flag);
        // The actor is present throughout, so the tick alone ends the chase: the square still
        // follows at 140 or 90 and fades one tick later.
        Ticks(last);
        EXPECT_EQ(p->m_ring[0].pointFlag[1], 0) << flag;
        Ticks(1);
        EXPECT_EQ(p->m_ring[0].pointFlag[1], 10) << flag;
    }
}

TEST_F(PrimEchoSquareTest, ADartStopsTurningOnceAlignedOrAtTickTwentyOne) {
    CEffectPrim* p = Flyer(125);
    Ticks(1);
    const int16_t off = p->m_ring[0].startAngle;
    // The target is at heading 0, so the heading after the first tick is itself the random offset
    // of 25 to 45 degrees.
    EXPECT_GE(off, 25);
    EXPECT_LE(off, 45);
    // Turned far off and held in place it never aligns: it gives up at tick 21.
    p->m_ring[0].startAngle = 180;
    p->m_ring[0].pointHeight[1] = 0;
    Ticks(19);
    EXPECT_EQ(p->m_ring[0].alpha, 120) << "8 a tick up to 120";
    EXPECT_EQ(p->m_ring[0].pointFlag[1], 0);
    Ticks(1);
    EXPECT_EQ(p->m_ring[0].pointFlag[1], 10);

    // Heading along the aim already: off at tick 6.
    CEffectPrim* q = Flyer(125);
    Ticks(1);
    // The first tick has already moved the dart off its line, so both its heading and its position
    // are put back. It is then aligned from tick 2 on, yet stays in state 0 through tick 5, which
    // shows that alignment is not acted on before tick 6.
    q->m_ring[0].startAngle = 0;
    q->m_ring[0].pointHeight[1] = 0;
    q->m_ring[0].extra[0] = q->m_pos.x;
    q->m_ring[0].extra[2] = q->m_pos.z;
    Ticks(4);
    EXPECT_EQ(q->m_ring[0].pointFlag[1], 0);
    Ticks(1);
    EXPECT_EQ(q->m_ring[0].pointFlag[1], 10);
}

TEST_F(PrimEchoSquareTest, AnimatedSquaresStepTheirFrameEverySixTicks) {
    // (tick, frame) of the four-frame animation.
    struct Case {
        int tick, frame;
    } cases[] = {{1, 0}, {5, 0}, {6, 1}, {17, 2}, {18, 3}, {24, 0}};
    CEffectPrim* p = Bare(92);
    for (int k = 0; k < 4; ++k)
        p->m_textures.push_back(
            g_texMgr.GetTexture(("effect\\prim_none" + std::to_string(k) + ".bmp").c_str(), false));
    RingSlot& s = On(p, 0, 100);
    s.radius = 2;
    for (const Case& c : cases) {
        s.tick = c.tick;
        DrawCount(*p);
        EXPECT_EQ(p->m_tris[0].tex, p->m_textures[static_cast<size_t>(c.frame)]) << c.tick;
    }
}

TEST_F(PrimEchoSquareTest, AnimatedSquaresOfFewerPicturesRepeatThemInsteadOfTheBlankTexture) {
    // (pictures given, tick, picture drawn): the slash gives one, a launcher might give two.
    struct Case {
        int pictures, tick, drawn;
    } cases[] = {{1, 1, 0}, {1, 6, 0}, {1, 18, 0}, {2, 6, 1}, {2, 12, 0}, {2, 18, 1}};
    for (const Case& c : cases) {
        CEffectPrim* p = Bare(c.pictures == 1 ? 92 : 86);
        for (int k = 0; k < c.pictures; ++k)
            p->m_textures.push_back(
                g_texMgr.GetTexture(("effect\\prim_few" + std::to_string(k) + ".bmp").c_str(), false));
        RingSlot& s = On(p, 0, 100);
        s.radius = 2;
        s.tick = c.tick;
        DrawCount(*p);
        ASSERT_FALSE(p->m_tris.empty());
        EXPECT_EQ(p->m_tris[0].tex, p->m_textures[static_cast<size_t>(c.drawn)])
            << c.pictures << "@" << c.tick;
        EXPECT_NE(p->m_tris[0].tex, g_texMgr.GetDefaultTexture()) << c.pictures << "@" << c.tick;
    }
}

TEST_F(PrimEchoSquareTest, AnimatedSquaresAimWithAJitterFadeAndEnd) {
    for (auto [narrow, spread] : {std::pair{1, 5}, std::pair{0, 15}}) {
        CEffectPrim* p = Flyer(86);
        for (RingSlot& s : p->m_ring)
            s.pointFlag[1] = static_cast<uint8_t>(narrow);
        Ticks(1);
        for (const RingSlot& s : p->m_ring) {
            // Headings run from 0 to 359, so a jitter to the left of the aim at 0 shows up as,
            // say, 355. Taking off 360 makes that -5, which can be compared with the spread.
            const int off = s.startAngle > 180 ? s.startAngle - 360 : s.startAngle;
            EXPECT_LE(std::abs(off), spread) << narrow;
        }
        Ticks(9);
        EXPECT_EQ(p->m_ring[0].alpha, 90);
        // From 90 the alpha falls by 5 a tick and reaches 0 after 18 more. The slot outlives that
        // by one tick and goes off on the next pass.
        Ticks(18);
        EXPECT_EQ(p->m_ring[0].alpha, 0);
        EXPECT_EQ(p->m_ring[0].active, 1);
        Ticks(1);
        EXPECT_EQ(p->m_ring[0].active, 0);
    }
    // Kind 92 keeps the headings its launcher gave.
    CEffectPrim* p = Flyer(92);
    p->m_ring[1].startAngle = 123;
    Ticks(1);
    EXPECT_EQ(p->m_ring[1].startAngle, 123);
}

TEST_F(PrimEchoSquareTest, FlyingSquaresDrawByTheirColourVariant) {
    // (variant, colour, additive)
    struct Case {
        uint8_t variant;
        uint32_t rgb;
        bool additive;
    } cases[] = {{0, 0x5050FF, true}, {1, 0x50FF50, true}, {2, 0xFFFFFF, false}, {3, 0x464646, false}};
    for (const Case& c : cases) {
        CEffectPrim* p = Flyer(119, 100);
        p->m_ring[0].pointFlag[3] = c.variant;
        // The echoes are switched off so that m_tris[0] surely belongs to slot 0, the one whose
        // variant is set.
        for (int k = 1; k < 4; ++k)
            p->m_ring[k].active = 0;
        DrawCount(*p);
        EXPECT_EQ(p->m_tris[0].verts[0].diffuse & 0xFFFFFF, c.rgb) << int(c.variant);
        EXPECT_EQ(p->m_tris[0].destAlphaMode, c.additive ? 2u : 6u) << int(c.variant);
        // Corner 0 lies at the spin angle + 90.
        ExpectAt(p->m_tris[0].verts[0], Screen(p->m_pos + vector3d{0, 0, 2}));
    }
    CEffectPrim* p = Flyer(119, 100);
    for (RingSlot& s : p->m_ring)
        s.pointFlag[3] = 4;
    EXPECT_EQ(DrawCount(*p), 0);
}

TEST_F(PrimEchoSquareTest, TheRollingSquareStandsInItsHeadingsPlane) {
    CEffectPrim* p = Flyer(126, 100);
    for (int k = 1; k < 4; ++k)
        p->m_ring[k].active = 0;
    // Heading 90 points along z. The wheel's plane then holds y and z, and x must stay 0 for both
    // corners.
    p->m_ring[0].startAngle = 90;
    DrawCount(*p);
    // Corner 0 at spin 0 + 90: the size along y, the wheel's plane being the heading's.
    ExpectAt(p->m_tris[0].verts[0], Screen(p->m_pos + vector3d{0, 2, 0}));
    // Corner 1 at 180: back along the heading (z).
    ExpectAt(p->m_tris[0].verts[1], Screen(p->m_pos + vector3d{0, 0, -2}));
}
