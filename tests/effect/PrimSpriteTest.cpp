// The camera-facing sprite quads, wandering sparkles, sparks, bars, diamonds and spirals, and the
// kinds that launch further effects.
#include "PrimFixture.h"

#include "mode/game/chat/CmdSwitches.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "state/GameStateIdentity.h"

#include <cstring>
#include <set>

using namespace effect_test;

// Each test takes a bare primitive of one kind, writes the slot fields a launcher would fill, and
// checks what the logic ticks and the draws make of them. Pass and Ticks advance the slots in
// m_ring, while DrawCount draws a frame into m_tris and returns its triangles, two for each quad.
// Some draws also change state: they cap the alpha held in the slot, take random numbers or launch
// effects, so the order of ticks and draws matters. Negative heights lie above the ground. Every
// test starts from the same random seed, and the quake switch, a global, is cleared after each
// one.
class PrimSpriteTest : public PrimTest {
  protected:
    void SetUp() override {
        PrimTest::SetUp();
        plat::SeedRandom(1);
    }
    void TearDown() override {
        g_cmdSwitches.quake = 0;
        PrimTest::TearDown();
    }
};

// All slots start alike, so the seven-tick steps come from the slot index alone: slot 0 is lit at
// ticks 35 and 36, slot 1 at 28 and 29, slot 3 at 14 and 15. The sets record every lit tick of the
// forty, so an extra blink fails as well as a missing one.
TEST_F(PrimSpriteTest, RisingSparklesBlinkAtTheirSlotsTicks) {
    CEffectPrim* p = Bare(59);
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.pointFlag[1] = 1;
        s.radius = 2;
    }
    std::set<int> lit[4];
    for (int t = 1; t <= 40; ++t) {
        Pass();
        for (int k = 0; k < 4; ++k)
            if (p->m_ring[k].pointFlag[0] == 1)
                lit[k].insert(t);
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(lit[k], (std::set<int>{35 - 7 * k, 36 - 7 * k})) << "slot " << k;
    EXPECT_EQ(p->m_ring[0].alpha, 135 - 3 * 30) << "nine rises of 15, then 3 a tick";
}

// No tick runs between setting the slot and drawing it, so it is the draw that lowers 200 to 100
// and writes the result back. The other field map and the demo map keep 200, which shows that the
// whole name is compared.
TEST_F(PrimSpriteTest, TheCappedMapHoldsTheAlphaInTheSlot) {
    struct Case {
        const char* map;
        int16_t kept;
    } cases[] = {{"ecl_fild01.rsw", 100}, {"ecl_fild02.rsw", 200}, {"demo.rsw", 200}};
    for (const Case& c : cases) {
        // strncpy fills the rest of the buffer with zeros, so a shorter name such as demo.rsw
        // leaves no tail of the longer one before it.
        std::strncpy(mode->m_mapName, c.map, sizeof mode->m_mapName - 1);
        CEffectPrim* p = Bare(58);
        p->m_ring[0] = RingSlot{.active = 1, .alpha = 200, .radius = 3};
        ASSERT_EQ(DrawCount(*p), 2) << c.map;
        EXPECT_EQ(p->m_ring[0].alpha, c.kept) << c.map;
        EXPECT_EQ(p->m_tris[0].verts[0].diffuse >> 24, static_cast<uint32_t>(c.kept)) << c.map;
    }
}

// Colour 5 hides the square, but the slot's upkeep in the draw must come before that exit.
// Otherwise the alpha would stay at 200 and appear uncapped once the colour changed.
TEST_F(PrimSpriteTest, AColourThatDrawsNothingStillHoldsTheCapAndThePulseInTheSlot) {
    std::strncpy(mode->m_mapName, "ecl_fild01.rsw", sizeof mode->m_mapName - 1);
    CEffectPrim* p = Bare(58);
    p->m_ring[0] = RingSlot{.active = 1, .alpha = 200, .radius = 3};
    p->m_ring[0].pointFlag[2] = 5;
    // The pulse restarts rather than wraps: 365 becomes 0, where taking off 360 would leave 5.
    p->m_ring[0].pointHeight[8] = 365;
    ASSERT_EQ(DrawCount(*p), 0);
    EXPECT_EQ(p->m_ring[0].alpha, 100);
    EXPECT_EQ(p->m_ring[0].pointHeight[8], 0);
}

TEST_F(PrimSpriteTest, OnlyTheExactShiftValueMovesTheSquare) {
    // Each call builds a fresh primitive, so the shift is the only difference between the corner
    // positions compared.
    const auto corners = [&](float shift) {
        CEffectPrim* p = Bare(58);
        p->m_ring[0] = RingSlot{.active = 1, .alpha = 200, .radius = 3};
        p->m_ring[0].pointHeight[9] = shift;
        p->StepCamera();
        EXPECT_EQ(DrawCount(*p), 2);
        return std::pair{p->m_tris[0].verts[0].x, p->m_tris[0].verts[0].y};
    };
    const auto plain = corners(0);
    EXPECT_NE(corners(10.0f), plain);
    EXPECT_EQ(corners(10.5f), plain);
}

// The rows give colour, variant, expected quads, tint and blend mode. Where no quads are expected,
// the last two are unused. Colour 9 shows that the variant matters too: 2 tints, 6 draws white
// with the other blend mode and 7 draws nothing.
TEST_F(PrimSpriteTest, SlotZerosColourTintsAllFourAndFiveHidesThem) {
    struct Case {
        int colour, variant, quads;
        uint32_t rgb, dest;
    } cases[] = {
        {0, 0, 4, 0xFFFFFF, 6},  {1, 0, 4, 0x9696FA, 2}, {5, 0, 0, 0, 0},         {9, 2, 4, 0xFFCD87, 6},
        {9, 6, 4, 0xFFFFFF, 2},  {9, 7, 0, 0, 0},        {14, 0, 4, 0x5E0000, 6}, {20, 0, 0, 0, 0},
        {24, 0, 4, 0x3F48CC, 2}, {26, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CEffectPrim* p = Bare(58);
        for (int k = 0; k < 4; ++k)
            p->m_ring[k] = RingSlot{.active = 1, .alpha = 80, .radius = 3};
        p->m_ring[2].pointFlag[2] = 5; // only slot 0's colour counts
        p->m_ring[0].pointFlag[2] = static_cast<uint8_t>(c.colour);
        p->m_ring[0].pointFlag[3] = static_cast<uint8_t>(c.variant);
        SCOPED_TRACE(testing::Message() << "colour " << c.colour << "/" << c.variant);
        ASSERT_EQ(DrawCount(*p), 2 * c.quads);
        if (c.quads) {
            // Triangle 6 opens the fourth quad, so the tint is read from slot 3, whose own colour
            // was left at 0.
            EXPECT_EQ(p->m_tris[6].verts[0].diffuse & 0xFFFFFF, c.rgb);
            EXPECT_EQ(p->m_tris[6].destAlphaMode, c.dest);
        }
    }
}

// The flight state is in pointFlag[1]: 0 flies out, 1 turns back, 2 fades. The flown distance is
// the tick times the speed in pointHeight[1], and it must exceed the height of 10, so tick 10
// still flies and tick 11 changes state. Colour 1 goes straight to state 2 with its speed raised
// from 1 to 3; colour 0 goes through state 1 first.
TEST_F(PrimSpriteTest, TheFlyerBurstsOrTurnsBack) {
    // Colour 1 bursts at triple speed once it has flown its distance; colour 0 turns back.
    for (int colour : {1, 0}) {
        CEffectPrim* p = Bare(42);
        RingSlot& s = p->m_ring[0];
        s.active = 1;
        s.alpha = 200;
        s.radius = 2;
        s.height = 10;
        s.pointHeight[1] = 1;
        s.pointFlag[2] = static_cast<uint8_t>(colour);
        s.extra[0] = p->m_pos.x;
        s.extra[2] = p->m_pos.z;
        p->m_offset = p->m_pos + vector3d{50, 0, 0};
        Ticks(10);
        EXPECT_EQ(s.pointFlag[1], 0) << "10 x 1 is not beyond 10";
        Pass();
        if (colour == 1) {
            EXPECT_EQ(s.pointFlag[1], 2);
            EXPECT_FLOAT_EQ(s.pointHeight[1], 3);
            continue;
        }
        EXPECT_EQ(s.pointFlag[1], 1);
        int turns = 0;
        int16_t heading = 0;
        // The limit of 100 keeps a flyer that never finds its heading from hanging the test; the
        // check for state 2 then fails instead.
        while (s.pointFlag[1] == 1 && turns < 100) {
            const int before = s.startAngle;
            // The heading is taken before the pass moves the flyer, so after the loop it still
            // holds the value from the start of the last turning pass, which the final comparison
            // uses.
            VectorToAngle(p->m_pos.x - s.extra[0], p->m_pos.z - s.extra[2], &heading);
            Pass();
            // The pass that ends the turn is left out of the five-degree check. The difference is
            // wrapped because a turn from 358 to 3 would otherwise read as -355.
            if (s.pointFlag[1] == 1) {
                EXPECT_EQ(WrapDegrees(s.startAngle - before), 5);
            }
            ++turns;
        }
        EXPECT_EQ(s.pointFlag[1], 2);
        EXPECT_GT(turns, 1);
        EXPECT_LE(std::abs(s.startAngle - heading), 4) << "heading back toward the master";
        const int16_t alpha = s.alpha;
        Pass();
        EXPECT_EQ(s.alpha, alpha - 12);
    }
}

// The flight time of 20 is in pointFlag[1], the base height in extra[7] and the current height in
// extra[1]. The fade waits until the tick exceeds 20 x 1.05 = 21, so tick 21 keeps 200 and tick 22
// takes off 20.
TEST_F(PrimSpriteTest, TheLobPeaksHalfwayAndFadesPastItsTime) {
    CEffectPrim* p = Bare(53);
    RingSlot& s = p->m_ring[0];
    s.active = 1;
    s.alpha = 200;
    s.radius = 2;
    s.pointFlag[1] = 20;
    s.extra[7] = -5;
    int peakTick = 0;
    float peak = 0;
    for (int t = 1; t <= 21; ++t) {
        Pass();
        // Up is negative, so the base minus the current height gives a positive rise. The strict
        // comparison keeps the first tick that reaches the peak.
        const float h = s.extra[7] - s.extra[1];
        if (h > peak)
            peak = h, peakTick = t;
    }
    EXPECT_EQ(peakTick, 10);
    EXPECT_FLOAT_EQ(peak, 10);
    EXPECT_EQ(s.alpha, 200) << "21 is not beyond 20 x 1.05";
    Pass();
    EXPECT_EQ(s.alpha, 180);
}

TEST_F(PrimSpriteTest, FaultsAreHeld) {
    // A flight time of 0 arrives at once.
    CEffectPrim* lob = Bare(53);
    lob->m_ring[0] = RingSlot{.active = 1, .alpha = 100};
    Pass();
    EXPECT_EQ(lob->m_ring[0].alpha, 80);
    // Dividing by a flight time of 0 could give a height that is not a number, and that would
    // spread into every corner computed from it.
    EXPECT_FALSE(std::isnan(lob->m_ring[0].extra[1]));
    // The wandering mote's falling alpha stops at the lowest value.
    CEffectPrim* mote = Bare(123);
    // The alpha is a signed 16-bit value, so falling past -32768 would wrap to a large positive
    // number and light the mote up again.
    mote->m_ring[0] = RingSlot{.active = 1, .alpha = -32765, .tick = 100, .startAngle = 10};
    Ticks(3);
    EXPECT_EQ(mote->m_ring[0].alpha, -32768);
    EXPECT_EQ(DrawCount(*mote), 0);
    // Texture bytes beyond the list draw the empty texture.
    CEffectPrim* far = Bare(58);
    far->m_ring[0] = RingSlot{.active = 1, .alpha = 100, .radius = 3};
    far->m_ring[0].pointFlag[0] = 200;
    ASSERT_EQ(DrawCount(*far), 2);
    // The square is still drawn, with the default texture in place of an entry read past the end
    // of the list.
    EXPECT_EQ(far->m_tris[0].tex, g_texMgr.GetDefaultTexture());
}

// The loop runs well past tick 33 so that a second shake would be caught, and the run with the
// switch off must record none.
TEST_F(PrimSpriteTest, TheFallingShardShakesTheCameraOnceAtTickThirtyThreeWithQuakeOn) {
    for (int quake : {1, 0}) {
        g_cmdSwitches.quake = quake;
        CEffectPrim* p = Bare(87);
        p->m_ring[0] = RingSlot{.active = 1, .radius = 3};
        p->m_ring[0].pointHeight[1] = 2;
        p->m_ring[0].extra[7] = -70;
        mode->m_view->m_shakeStart = 0;
        std::vector<int> shakes;
        for (int t = 1; t <= 60; ++t) {
            // The clock moves before each pass so that a shake begun in that pass can leave a
            // start time different from the one before.
            plat::AdvanceTime(16);
            const uint32_t before = mode->m_view->m_shakeStart;
            Pass();
            if (mode->m_view->m_shakeStart != before)
                shakes.push_back(t);
        }
        EXPECT_EQ(shakes, quake ? std::vector<int>{33} : std::vector<int>{}) << "quake " << quake;
        if (quake) {
            EXPECT_EQ(mode->m_view->m_shakeDuration, 650u);
        }
    }
}

// Twelve ticks at one launch every fourth tick give three. The count is a difference, so effects
// already on the player do not matter, and it also ensures that the loop below has launches to
// check.
TEST_F(PrimSpriteTest, TheTrailFlyerLaunchesOnThePlayerEveryFourthTick) {
    VelEffectMsgSpy spy;
    CEffectPrim* p = Bare(97);
    RingSlot& s = p->m_ring[0];
    s.active = 1;
    s.alpha = 100;
    s.pointHeight[1] = 1;
    // A nonzero x lets the check on m_param.x tell the slot's point from an unset parameter.
    s.extra[0] = 5;
    const int before = PlayerEffects(416);
    Ticks(12);
    EXPECT_EQ(PlayerEffects(416) - before, 3);
    for (const auto* e : world->m_player->m_effectList)
        if (const auto* v = dynamic_cast<const CVelEffect*>(e); v && v->m_effectId == 416) {
            EXPECT_EQ(spy.Last(v).msg, 14);
            EXPECT_NE(v->m_param.x, 0) << "the slot's point is the launch parameter";
        }
}

// The launch happens in the draw, so four frames in one tick must still give one effect. Ticks 1
// to 129 launch and tick 130 is the first without one; the total of 129 also rules out a launch
// after the stop.
TEST_F(PrimSpriteTest, TheSeedingSpiralLaunchesOncePerTickAtAnyFrameRateAndStopsWithItsLevel) {
    VelEffectMsgSpy spy;
    for (int framesPerTick : {1, 4}) {
        CEffectPrim* p = Bare(151);
        RingSlot& s = p->m_ring[0];
        s.active = 1;
        s.radius = 1;
        s.pointFlag[0] = 1;
        s.pointHeight[10] = static_cast<float>(g_identityState.m_accountId);
        const int before = PlayerEffects(932);
        int stoppedAt = 0, launches = 0;
        for (int t = 1; t <= 140; ++t) {
            Pass();
            // Counting after the pass and before the draws keeps effects that end during the pass
            // from hiding a launch.
            const int was = PlayerEffects(932);
            for (int f = 0; f < framesPerTick; ++f)
                DrawCount(*p);
            const int now = PlayerEffects(932);
            EXPECT_LE(now - was, 1) << "tick " << t;
            launches += now - was;
            if (now == was && !stoppedAt)
                stoppedAt = t;
        }
        EXPECT_EQ(stoppedAt, 130) << framesPerTick << " frames a tick";
        EXPECT_EQ(launches, 129);
        EXPECT_GE(PlayerEffects(932) - before, 0);
        // Without a target nothing is launched.
        s.pointHeight[10] = 987654;
        // The tick and pointHeight[13] are set back so that the unknown target is what stops the
        // launch, not the end reached above.
        s.tick = 1;
        s.pointHeight[13] = 100;
        Pass();
        const int without = PlayerEffects(932);
        DrawCount(*p);
        EXPECT_EQ(PlayerEffects(932), without);
    }
}

TEST_F(PrimSpriteTest, WanderingSparklesEdgeCases) {
    // The wander with c 0.5 and t 0.3: c becomes 0 and the new target is 359.
    float c = 0.5f, t = 0.3f;
    CEffectPrim::Wander(c, t, 1, 1);
    EXPECT_FLOAT_EQ(c, 0);
    EXPECT_FLOAT_EQ(t, 359);
    // Kind 130's square: 29.9 inside, -30.2 strays; motes 2 and 3 at 30.5 are inside.
    struct Case {
        int mote;
        float x;
        bool strays;
    } cases[] = {
        {0, 29.9f, false}, {0, -30.2f, true}, {1, 30.5f, true}, {2, 30.5f, false}, {3, 30.5f, false}};
    // Each mote keeps x, y and z in three neighbouring entries of extra, but not in mote order:
    // mote 0 starts at 6, mote 1 at 0, mote 2 at 9 and mote 3 at 3.
    static constexpr int kFirst[4] = {6, 0, 9, 3};
    for (const Case& k : cases) {
        CEffectPrim* p = Bare(130);
        RingSlot& s = p->m_ring[0];
        s.active = 1;
        for (int m = 0; m < 4; ++m)
            s.pointFlag[11 + m] = 100;
        // Wander angles of 0: the motes stand still.
        s.extra[kFirst[k.mote]] = k.x;
        Pass();
        // The alpha byte starts at 100 and moves by one a pass, so 101 means the mote was inside
        // and 99 that it strayed.
        const auto alpha = static_cast<int8_t>(s.pointFlag[11 + k.mote]);
        EXPECT_EQ(alpha, k.strays ? 99 : 101) << "mote " << k.mote << " at " << k.x;
    }
    // Kind 27: a wisp with corner height -2 shows alpha 126, at -33.5 nothing.
    CEffectPrim* w = Bare(27);
    RingSlot& s = w->m_ring[0];
    s.active = 1;
    // With no radius the corners fall together on the wisp's centre, so the height set below is
    // the corner height.
    s.radius = 0;
    Pass();
    for (auto [height, alpha] : {std::pair{-2.0f, 126u}, std::pair{-33.5f, 0u}}) {
        for (int first : {0, 3, 6, 9})
            s.extra[first + 1] = height;
        // A wisp at alpha 0 is still submitted: all four wisps give two triangles each at both
        // heights.
        ASSERT_EQ(DrawCount(*w), 8);
        EXPECT_EQ(w->m_tris[0].verts[0].diffuse >> 24, alpha) << height;
    }
    // Each wisp is held to the ground alone: wisp c, drawn first, below it hides only itself.
    for (int first : {0, 3, 9})
        s.extra[first + 1] = -2;
    s.extra[6 + 1] = 5;
    ASSERT_EQ(DrawCount(*w), 6);
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(w->m_tris[static_cast<size_t>(t)].verts[0].diffuse >> 24, 126u) << t;
}

// For kind 157, 20 units at 2 a tick end at tick 10. For kind 136, two spirals of 36 squares with
// two triangles each make 144.
TEST_F(PrimSpriteTest, SparksBarsAndSpirals) {
    // Kind 157 from 20 up at speed 2 lands at tick 10 and goes out at tick 28.
    CEffectPrim* fall = Bare(157);
    fall->m_ring[0] = RingSlot{.active = 1, .alpha = 255, .height = 2, .radius = 1};
    fall->m_ring[0].extra[1] = -20;
    int landed = 0, off = 0;
    for (int t = 1; t <= 40 && !off; ++t) {
        Pass();
        if (!landed && fall->m_ring[0].extra[1] >= 0)
            landed = t;
        if (fall->m_ring[0].active == 0)
            off = t;
    }
    EXPECT_EQ(landed, 10);
    EXPECT_EQ(off, 28);
    // Kind 136 is dark on tick 1 and reaches alpha 90 at tick 10.
    CEffectPrim* column = Bare(136);
    column->m_ring[0] = RingSlot{.active = 1, .radius = 1};
    Pass();
    EXPECT_EQ(DrawCount(*column), 0);
    Ticks(9);
    EXPECT_EQ(column->m_ring[0].alpha, 90);
    EXPECT_EQ(DrawCount(*column), 144) << "two spirals of 36 squares";
    // Kind 156 draws a new shape in every frame, between ticks too.
    CEffectPrim* spark = Bare(156);
    spark->m_ring[0] = RingSlot{.active = 1, .alpha = 200, .radius = 4};
    Pass();
    ASSERT_EQ(DrawCount(*spark), 10);
    const float first = spark->m_tris[0].verts[0].x;
    // No tick runs between the two draws, so the changed corner can only come from the draw
    // itself.
    DrawCount(*spark);
    EXPECT_NE(spark->m_tris[0].verts[0].x, first);
    // Kind 141 at growth 50 runs from the centre to S.
    CEffectPrim* bar = Bare(141);
    bar->m_ring[0] = RingSlot{.active = 1, .alpha = 200, .radius = 6};
    Ticks(10);
    // The bar's growth is kept in startAngle and gains 5 a tick, 50 after ten ticks.
    EXPECT_EQ(bar->m_ring[0].startAngle, 50);
    // Kind 160 with code 20 draws two quads a pass.
    CEffectPrim* diamond = Bare(160);
    diamond->m_ring[0] = RingSlot{.active = 1, .alpha = 100, .radius = 4};
    diamond->m_ring[0].pointFlag[2] = 20;
    diamond->m_ring[0].pointHeight[10] = 1.0f;
    Pass();
    EXPECT_EQ(DrawCount(*diamond), 8);
}
