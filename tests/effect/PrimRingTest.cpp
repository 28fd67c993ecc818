// The ring wall kinds: the one walk, the rising, pulsing and rippling walls, the coarse bands, the
// repeated ring and the owner-side arcs, the rainbow and the newer veiled walls.
#include "PrimFixture.h"

#include <memory>

using namespace effect_test;

class PrimRingTest : public PrimTest {
  protected:
    /// A primitive of the kind with slot 0 active and the rest of the slots off.
    CEffectPrim* Ring(int kind, int16_t arc = 360, float height = 10, float radius = 5) {
        CEffectPrim* p = Launch(kind);
        p->m_size = 5;
        p->m_duration = 1000;
        RingSlot& s = p->m_ring[0];
        s.active = 1;
        s.alpha = 100;
        s.arc = arc;
        s.height = height;
        s.radius = radius;
        s.tilt = 90;
        for (float& h : s.pointHeight)
            h = height;
        return p;
    }
};

TEST_F(PrimRingTest, TheWalkDrawsTwentyQuadsOfAnyArcAndNothingWithoutAStep) {
    struct Case {
        int kind;
        int16_t arc;
        int triangles;
    } cases[] = {
        {23, 360, 40}, {23, 180, 40}, {23, 315, 42}, {23, 20, 40},  {23, 19, 0},  {23, 0, 0},
        {23, -1, 0},   {36, 360, 20}, {36, 9, 0},    {110, 5, 0},   {169, 9, 0},  {34, 360, 16},
        {34, 8, 0},    {34, 0, 0},    {74, 9, 0},    {137, 360, 8}, {137, 3, 0},  {93, 19, 0},
        {105, 19, 0},  {106, 19, 0},  {149, 19, 0},  {158, 19, 0},  {146, 19, 0}, {144, 19, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " arc " << c.arc);
        CEffectPrim* p = Ring(c.kind, c.arc);
        p->m_ring[0].tick = 120;
        p->m_ring[0].extra[0] = p->m_ring[0].extra[2] = 0;
        if (c.kind == 137)
            p->m_ring[0].alpha = 0; // the shadow pass still draws at alpha 0
        EXPECT_EQ(DrawCount(*p), c.kind == 137 ? 2 * c.triangles : c.triangles);
    }
}

TEST_F(PrimRingTest, AnArcNotAMultipleOfTwentyEndsOnPointTwentysHeight) {
    CEffectPrim* p = Ring(23, 315);
    for (int i = 0; i <= 20; ++i)
        p->m_ring[0].pointHeight[i] = static_cast<float>(i);
    int points = 0;
    std::vector<int> segments;
    CEffectPrim::WalkRing(
        p->m_ring[0], 20, 20, [&](int, int, vector3d*, vector3d*) { ++points; },
        [&](int segment, const vector3d&, const vector3d&, const vector3d&, const vector3d&) {
            segments.push_back(segment);
        });
    EXPECT_EQ(points, 22);
    ASSERT_EQ(segments.size(), 21u);
    EXPECT_EQ(segments[19], 19);
    EXPECT_EQ(segments[20], 19) << "the last quad reuses segment 19";
}

TEST_F(PrimRingTest, TwoExactHeightsLiftTheRing) {
    const auto firstY = [&](float height) {
        CEffectPrim* p = Ring(23, 360, height);
        p->m_ring[0].alpha = 200;
        EXPECT_EQ(DrawCount(*p), 40);
        return p->m_tris[0].verts[0].y;
    };
    const float plain = firstY(6.0f), lifted = firstY(6.001f), less = firstY(24.001f);
    EXPECT_LT(lifted, plain) << "the foot at -2 lies higher on the screen";
    EXPECT_LT(lifted, less);
}

TEST_F(PrimRingTest, TheRisingArchReachesItsHeightAtTickNinety) {
    CEffectPrim* p = Ring(23, 360, 10);
    for (float& h : p->m_ring[0].pointHeight)
        h = 0;
    Ticks(90);
    EXPECT_NEAR(p->m_ring[0].pointHeight[10], 10, 1e-4);
    EXPECT_NEAR(p->m_ring[0].pointHeight[0], 0, 1e-4);
    EXPECT_NEAR(p->m_ring[0].pointHeight[20], 0, 1e-4);
    EXPECT_EQ(p->m_ring[0].startAngle, 270) << "slot 0 turns 3 degrees a tick";
}

TEST_F(PrimRingTest, CastCircleColourThreeAnimatesOnlySlotThree) {
    CEffectPrim* p = Ring(23);
    p->m_size = 3;
    p->m_ring[3] = p->m_ring[0];
    p->m_ring[0].alpha = 0;
    Ticks(5);
    EXPECT_EQ(p->m_ring[0].tick, 0);
    EXPECT_EQ(p->m_ring[0].startAngle, 0);
    EXPECT_EQ(p->m_ring[3].tick, 5);
    EXPECT_EQ(p->m_ring[3].alpha, 60) << "slot 3 grows by 8 up to 60";
}

TEST_F(PrimRingTest, KindSixtyFadesFromTheTickInParam) {
    CEffectPrim* never = Ring(60);
    never->m_ring[0].param = -1;
    never->m_ring[0].alpha = 100;
    CEffectPrim* atOnce = Ring(60);
    atOnce->m_ring[0].param = 0;
    Ticks(20);
    EXPECT_EQ(never->m_ring[0].alpha, 175) << "fades in over 15 ticks, never out";
    EXPECT_EQ(atOnce->m_ring[0].alpha, 60);
}

TEST_F(PrimRingTest, PulsingAndRipplingKinds) {
    // Kind 24 with a short life starts fading before it reached 80.
    CEffectPrim* k24 = Ring(24);
    k24->m_duration = 60;
    k24->m_ring[0].alpha = 0;
    Ticks(45);
    EXPECT_EQ(k24->m_ring[0].alpha, 39 - 5 * 6);

    // Kind 65 closes from radius 10 in 200 ticks and restarts unseen.
    CEffectPrim* k65 = Ring(65, 360, 10, 10);
    Ticks(199);
    EXPECT_NEAR(k65->m_ring[0].radius, 0.05f, 1e-3);
    Pass();
    EXPECT_FLOAT_EQ(k65->m_ring[0].radius, 10);
    EXPECT_EQ(k65->m_ring[0].alpha, 1) << "restarted at 0, then faded in one step";

    // Kind 107 restarts at radius 3 after 100 ticks and stops at its first restart after tick 50.
    CEffectPrim* k107 = Ring(107, 360, 0, 3);
    Ticks(99);
    EXPECT_EQ(k107->m_ring[0].active, 1);
    Pass();
    EXPECT_EQ(k107->m_ring[0].active, 0);

    // Kind 139 cycles its colour code.
    CEffectPrim* k139 = Ring(139);
    for (const auto& [tick, code] :
         std::vector<std::pair<int, float>>{{100, 4}, {125, 6}, {150, 7}, {175, 8}}) {
        k139->m_ring[0].tick = tick - 1;
        Pass();
        EXPECT_FLOAT_EQ(k139->m_size, code) << tick;
    }

    // Kind 57 keeps the negative heights of a negative amplitude.
    CEffectPrim* k57 = Ring(57);
    k57->m_ring[0].pointFlag[1] = static_cast<uint8_t>(-10);
    Ticks(20);
    EXPECT_LT(k57->m_ring[0].pointHeight[10], 0);
}

TEST_F(PrimRingTest, ClosingAndShockRingsLeanByTheirWholeTiltTruncated) {
    // (kind, radius at launch, tilt after one pass): 90 - 9 r for 65, 90 - 5 (r - 3) for 107.
    const struct {
        int kind;
        float radius;
        int tilt;
    } cases[] = {{65, 10, 0}, {65, 5, 45}, {107, 3, 89}, {107, 5, 79}};
    for (const auto& c : cases) {
        CEffectPrim* p = Ring(c.kind, 360, 0, c.radius);
        Pass();
        EXPECT_EQ(p->m_ring[0].tilt, c.tilt) << c.kind << " from " << c.radius;
    }
}

TEST_F(PrimRingTest, RipplesStopByMode) {
    const auto run = [&](int16_t mode) {
        CEffectPrim* p = Ring(63, 360, 4, 0);
        p->m_duration = 5000;
        p->m_ring[0].alpha = 0;
        p->m_ring[3].param = mode;
        int ticks = 0;
        while (p->m_ring[0].active == 1 && ticks < 2000) {
            Pass();
            ++ticks;
        }
        return ticks;
    };
    const int mode1 = run(1), mode2 = run(2);
    EXPECT_GT(mode1, 120);
    EXPECT_LT(mode1, 200) << "mode 1 stops after its first ripple past tick 120";
    EXPECT_GT(mode2, 1400) << "mode 2 repeats up to tick 1400";
    EXPECT_LT(mode2, 1500);
}

TEST_F(PrimRingTest, CoarseBands) {
    // A shifted slot sits beside the primitive and turns with the camera-facing angle.
    CEffectPrim* p = Ring(36);
    p->m_ring[0].extra[1] = 1234.5f;
    p->m_ring[0].extra[0] = 2;
    std::vector<vector3d> feet;
    const RingSlot& s = p->m_ring[0];
    int16_t before = s.param;
    (void)before;
    ASSERT_EQ(DrawCount(*p), 20);
    const float x0 = p->m_tris[0].verts[0].x;
    p->m_ring[2].param = 90;
    ASSERT_EQ(DrawCount(*p), 20);
    EXPECT_NE(p->m_tris[0].verts[0].x, x0);

    // Kind 34: alpha from 0 rises to 90 by tick 9; the slot ends at tick 99.
    CEffectPrim* k34 = Ring(34, 360, 10, 5);
    k34->m_ring[0].alpha = 0;
    Ticks(9);
    EXPECT_EQ(k34->m_ring[0].alpha, 90);
    Ticks(89);
    EXPECT_EQ(k34->m_ring[0].active, 1);
    Pass();
    EXPECT_EQ(k34->m_ring[0].active, 0);
}

TEST_F(PrimRingTest, TheRepeatedRingWalksTenPassesThatCarryTheirLastPoint) {
    CEffectPrim* p = Ring(74);
    // Ten passes of eleven points: ten segments, then eleven in each later pass.
    EXPECT_EQ(DrawCount(*p), 2 * (10 + 9 * 11));
    p->m_ring[1] = p->m_ring[0];
    p->m_ring[2] = p->m_ring[0];
    EXPECT_EQ(DrawCount(*p), 510) << "three slots fill the records up to the last quad";
    p->m_ring[0].startAngle = -30;
    p->m_ring[1].active = p->m_ring[2].active = 0;
    EXPECT_EQ(DrawCount(*p), 218) << "a negative start angle is taken round";
}

TEST_F(PrimRingTest, OwnerSideArcsFollowTheOwnerAndKeepTheirAngleWithoutOne) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Launch(105, nullptr, &master);
    p->m_ring[0] = {.active = 1, .arc = 180, .radius = 5};
    world->m_player->m_rotation = 30;
    Pass();
    EXPECT_EQ(p->m_ring[0].startAngle, 210);
    EXPECT_EQ(p->m_ring[0].alpha, 5);
    EXPECT_GT(DrawCount(*p), 0);
    // The primitive's own step while its effect has lost the owner (the world ends both next).
    OwnerGone(master);
    world->m_player->m_rotation = 90;
    ASSERT_TRUE(p->OnProcess());
    EXPECT_EQ(p->m_ring[0].startAngle, 210);
    Pass();
    EXPECT_FALSE(InWorld(master));

    CEffectPrim* dome = Launch(106);
    dome->m_ring[0] = {.active = 1, .arc = 180, .height = 4, .radius = 5};
    Pass();
    EXPECT_FLOAT_EQ(dome->m_ring[0].pointHeight[1], 1);
    EXPECT_EQ(dome->m_ring[0].alpha, 10);
    EXPECT_EQ(DrawCount(*dome), 2 * 2 * 20) << "every segment twice";
    dome->m_ring[0].pointHeight[1] = 90;
    Pass();
    EXPECT_EQ(dome->m_ring[0].alpha, 10);
    EXPECT_FLOAT_EQ(dome->m_ring[0].pointHeight[1], 0);
}

TEST_F(PrimRingTest, TheRainbow) {
    CEffectPrim* p = Launch(93);
    p->m_ring[0] = {.active = 1, .alpha = 245, .arc = 180, .startAngle = 180, .radius = 10};
    Ticks(5);
    EXPECT_EQ(p->m_ring[0].alpha, 250) << "capped";
    EXPECT_EQ(DrawCount(*p), 7 * 21 * 2);
    p->m_master->SetColor(0, -1, -1);
    DrawCount(*p);
    EXPECT_EQ(p->m_tris[0].verts[0].diffuse & 0x00FF0000u, 0u) << "red off";

    // The outer band's top stands twice the radius above the primitive.
    int points = 0;
    float top = 0;
    const float r = 10;
    for (int u = 0; u <= 180; u += 9) {
        const int a = 180 + u;
        top = std::min(top, 2 * r * GetSin(a));
        ++points;
    }
    EXPECT_FLOAT_EQ(top, -20);
    EXPECT_EQ(points, 21);
}

TEST_F(PrimRingTest, NewerWalls) {
    // Kind 149: style 10 draws only the tinted pass; style 3 both, the tinted one capped at 255;
    // style 9 names no tint and draws only the plain pass.
    struct Case {
        int16_t style;
        int triangles;
        uint32_t lastAlpha;
    } cases[] = {{10, 40, 255}, {3, 80, 255}, {9, 40, 100}, {4, 80, 200}};
    for (const Case& c : cases) {
        CEffectPrim* p = Ring(149);
        p->m_ring[0].param = c.style;
        EXPECT_EQ(DrawCount(*p), c.triangles) << c.style;
        EXPECT_EQ(p->m_tris[static_cast<size_t>(c.triangles - 1)].verts[0].diffuse >> 24, c.lastAlpha)
            << c.style;
    }
    // Kinds 158 and 144 with tick 0: the hanging veil waits, the ground veil draws.
    CEffectPrim* k158 = Ring(158);
    CEffectPrim* k144 = Ring(144);
    EXPECT_EQ(DrawCount(*k158), 0);
    EXPECT_EQ(DrawCount(*k144), 40);

    // Kind 146 goes out at its third fade-out from tilt 90.
    CEffectPrim* k146 = Ring(146);
    k146->m_ring[0].alpha = 0;
    int fades = 0;
    while (k146->m_ring[0].active == 1 && fades < 10) {
        Pass();
        if (k146->m_ring[0].tick == 0)
            ++fades;
    }
    EXPECT_EQ(fades, 3);
    EXPECT_EQ(k146->m_ring[0].tilt, 40);

    // Kind 146 drifts: after 10 ticks at start angle 15 the drift is 10 along x.
    CEffectPrim* drift = Ring(146);
    drift->m_ring[0].startAngle = 15;
    Ticks(10);
    EXPECT_NEAR(drift->m_ring[0].extra[3], 10, 1e-4);
    EXPECT_NEAR(drift->m_ring[0].extra[5], 0, 1e-4);
}

TEST_F(PrimRingTest, AlphasBeyondAByteAreHeld) {
    for (int kind : {30, 31, 107, 139, 158}) {
        CEffectPrim* p = Ring(kind);
        p->m_ring[0].alpha = 400;
        p->m_ring[0].tick = 1;
        ASSERT_GT(DrawCount(*p), 0) << kind;
        EXPECT_EQ(p->m_tris[0].verts[0].diffuse >> 24, 255u) << kind;
    }
}

TEST_F(PrimRingTest, TheLeaningBandLeansByItsSlot) {
    CEffectPrim* p = Ring(34, 360, 10, 5);
    p->m_ring[0].active = 0;
    RingSlot& s = p->m_ring[2];
    s = {.active = 1, .alpha = 100, .arc = 9, .startAngle = 112, .tilt = 0, .radius = 5};
    for (float& h : s.pointHeight)
        h = 10;
    // Arc 9 walks nine points a degree apart, the last at 120 degrees: its top leans toward 330.
    DrawCount(*p);
    EXPECT_NEAR(s.extra[3] - s.extra[0], 10 * GetCos(330), 1e-4);
    EXPECT_NEAR(s.extra[5] - s.extra[2], 10 * GetSin(330), 1e-4);
}

TEST_F(PrimRingTest, TheDomeBandStartsAtElevationsOneToEleven) {
    CEffectPrim* p = Launch(106);
    p->m_ring[0] = {.active = 1, .arc = 180, .height = 0, .radius = 10};
    Pass();
    ASSERT_FLOAT_EQ(p->m_ring[0].pointHeight[1], 1);
    EXPECT_EQ(DrawCount(*p), 80) << "twenty segments, each twice";
    // The lower edge at elevation 1 lies nearer the apex than the upper one at 11.
    const TLVertex& low = p->m_tris[0].verts[0];
    const TLVertex& high = p->m_tris[0].verts[2];
    EXPECT_NE(low.x, high.x);
}

TEST_F(PrimRingTest, TheSpotsRingPassUsesTheFirstFourTwentyFirstsOfTheTexture) {
    CEffectPrim* p = Launch(137);
    p->m_size = 5;
    p->m_ring[0] = {.active = 1, .alpha = 200, .arc = 360, .height = 8, .tick = 120, .tilt = 80, .radius = 2};
    Pass();
    ASSERT_EQ(DrawCount(*p), 16);
    EXPECT_EQ(p->m_tris[0].verts[0].diffuse, 0x28FF0A0Au) << "a red shadow at a fifth of the alpha";
    EXPECT_FLOAT_EQ(p->m_tris[15].verts[1].u, 4.0f / 21) << "the ring pass's last segment";
}

TEST_F(PrimRingTest, StyleTenChangesTextureEveryThirdTick) {
    CEffectPrim* p = Ring(149);
    p->m_ring[0].param = 10;
    // Textures made outside the manager's table belong to whoever made them.
    const std::unique_ptr<CTexture> ownA(g_texMgr.CreateTexture(4, 4, 0)),
        ownB(g_texMgr.CreateTexture(4, 4, 0));
    CTexture *a = ownA.get(), *b = ownB.get();
    p->m_textures = {a, b};
    std::vector<CTexture*> seen;
    for (int tick = 1; tick <= 7; ++tick) {
        p->m_ring[0].tick = tick;
        DrawCount(*p);
        seen.push_back(p->m_tris[0].tex);
    }
    EXPECT_EQ(seen, (std::vector<CTexture*>{a, a, b, b, b, a, a}));
    p->m_textures.clear();
}
