// Rings, tubes and spheres, the flying billboards and the ground mark.
#include "PrimActSpriteFixture.h"

#include "3dlib/Texture.h"
#include "platform/time/Random.h"

#include <cmath>
#include <utility>

using namespace effect_test;

TEST_F(PrimActSpriteTest, AGrowingRingIsADiscUntilItsRadiusPassesItsWidthCap) {
    CEffectPrim* p = Launch(12, "ring");
    p->m_radius = 0;
    p->m_radiusSpeed = 2;
    p->m_maxSize = 6;
    // (radius, width) tick by tick
    const float expected[][2] = {{2, 2}, {4, 4}, {6, 6}, {8, 6}, {10, 6}};
    for (const auto& [radius, width] : expected) {
        Pass();
        EXPECT_FLOAT_EQ(p->m_radius, radius);
        EXPECT_FLOAT_EQ(p->m_size, width) << radius;
    }
    // Three trail rings of ten segments.
    EXPECT_EQ(DrawCount(*p), 3 * 10 * 2);
}

TEST_F(PrimActSpriteTest, ASphereOfStep36DrawsFiveBandsOfTenCells) {
    CEffectPrim* p = Launch(14, "sphere");
    Pass();
    EXPECT_EQ(DrawCount(*p), 100);
    Drawing(*p);
    // v runs from 0 at the south pole to 1 at the north.
    float lo = 1, hi = 0;
    for (int t = 0; t < 100; ++t)
        for (const TLVertex& v : p->m_tris[static_cast<size_t>(t)].verts)
            lo = std::min(lo, v.v), hi = std::max(hi, v.v);
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_NEAR(hi, 1, 1e-5f);
}

TEST_F(PrimActSpriteTest, ASphereOfFractionalStepReachesThePoleAndClosesAtAFullTurn) {
    // (step, bands, cells a band, u at the last cell's second edge): u grows by step / 360.
    const struct {
        float step;
        int bands, columns;
        float lastU;
    } cases[] = {{22.5f, 8, 16, 1.0f}, {25.0f, 7, 14, 14 * 25.0f / 360}, {36.0f, 5, 10, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        CEffectPrim* p = Launch(14, "sphere");
        p->m_radius = 10;
        p->m_arcAngle = c.step;
        Pass();
        ASSERT_EQ(DrawCount(*p), 2 * c.bands * c.columns);
        // Triangle 1 of a cell: its first edge low, its first edge high, its second edge low.
        const auto cell = [&](int band, int column) -> const TriangleRecord& {
            return p->m_tris[static_cast<size_t>(2 * (band * c.columns + column))];
        };
        const auto same = [](const TLVertex& a, const TLVertex& b) {
            return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
        };
        const int middle = c.bands / 2, last = c.columns - 1;
        EXPECT_NEAR(cell(middle, last).verts[2].u, c.lastU, 1e-5f);
        if (c.lastU != 1.0f)
            continue;
        // A step that divides the turn ends on the first cell's first edge, and its last band's
        // upper edge is the north pole: one point.
        EXPECT_TRUE(same(cell(middle, last).verts[2], cell(middle, 0).verts[0]));
        EXPECT_FALSE(same(cell(middle, last - 1).verts[2], cell(middle, 0).verts[0]));
        bool pole = true;
        for (int j = 1; j < c.columns; ++j)
            pole = pole && same(cell(c.bands - 1, j).verts[1], cell(c.bands - 1, 0).verts[1]);
        EXPECT_TRUE(pole);
    }
}

TEST_F(PrimActSpriteTest, SurfacesStopAtTheLastRecordAndDrawNothingWithoutAStep) {
    // (kind, arc step, trail, triangles)
    struct Case {
        int kind;
        float arc;
        int trail, triangles;
    } cases[] = {{14, 18, 1, 400}, {14, 10, 1, 512}, {14, 0, 1, 0},   {14, 400, 1, 0}, {12, 10, 20, 512},
                 {12, 0, 1, 0},    {12, 400, 1, 0},  {13, 36, 1, 20}, {13, 1, 1, 512}, {13, 0, 1, 0}};
    // A launch makes no record; the first drawing makes what it writes, within twice that (8 at
    // least), and every record it handed the renderer, the first ones too, still lies in the
    // primitive's records when the last one is written.
    for (const Case& c : cases) {
        CEffectPrim* p = Launch(c.kind, nullptr);
        EXPECT_EQ(p->m_tris.Made(), 0u) << c.kind;
        EXPECT_EQ(p->m_trail.Made(), 0u) << c.kind;
        p->m_textures = {g_texMgr.GetTexture("effect\\prim_wall.bmp", false)};
        p->m_radius = 8;
        p->m_maxSize = 4;
        p->m_topRadius = 3;
        p->m_height = 5;
        p->m_arcAngle = c.arc;
        p->m_trailCount = c.trail;
        p->InitParticles();
        const auto trail = static_cast<size_t>(c.trail), drawn = static_cast<size_t>(c.triangles);
        EXPECT_GE(p->m_trail.Made(), trail) << c.kind;
        EXPECT_LE(p->m_trail.Made(), std::max<size_t>(8, 2 * trail)) << c.kind;
        Pass();
        EXPECT_EQ(DrawCount(*p), c.triangles) << c.kind << " step " << c.arc;
        EXPECT_GE(p->m_tris.Made(), drawn) << c.kind << " step " << c.arc;
        EXPECT_LE(p->m_tris.Made(), drawn == 0 ? 0 : std::max<size_t>(8, 2 * drawn))
            << c.kind << " step " << c.arc;
    }
}

TEST(PrimRecords, PlacesReadAsDefaultsUntilWrittenAndEachBlockDoublesThePlacesBeforeIt) {
    // (place written, records made then) on a fresh set of 512 places: the place's block alone
    const std::pair<size_t, size_t> cases[] = {{0, 8}, {7, 8}, {8, 8}, {16, 16}, {100, 64}, {511, 256}};
    for (const auto& [place, made] : cases) {
        PrimRecords<TriangleRecord, 512> records;
        EXPECT_EQ(std::as_const(records)[place].verts[0].specular, 0xFF000000u) << place;
        records[place].srcAlphaMode = 5;
        EXPECT_EQ(records.Made(), made) << place;
        EXPECT_EQ(std::as_const(records)[place].srcAlphaMode, 5u) << place;
        EXPECT_TRUE(records.Holds(&records[place])) << place;
    }
    // The last block of a trail ends at its capacity.
    PrimRecords<TrailRecord, 50> trail;
    trail[49].alpha = 1;
    EXPECT_EQ(trail.Made(), 18u);
}

TEST_F(PrimActSpriteTest, ATubeWithoutLoopHoldsItsLastTexture) {
    CEffectPrim* p = Launch(13, "tube");
    p->m_loop = 0;
    p->m_frameDelay = 1;
    for (int t = 0; t < 9; ++t)
        Pass();
    EXPECT_GT(p->m_curMotion, 3);
    Drawing(*p);
    EXPECT_EQ(p->m_tris[0].tex, p->m_textures[3]);
}

TEST_F(PrimActSpriteTest, ATubeClosesItsTopByItsLastTick) {
    CEffectPrim* p = Launch(13, "tube");
    p->m_flags = 0x1;
    p->m_duration = 40;
    p->m_fadeOutFrame = 20;
    p->m_topRadius = 10;
    // From tick 21 it loses a 21st of the radius it had at tick 20 each tick; tick 39 is the
    // last before the primitive's end.
    for (int t = 0; t < 40; ++t)
        Pass();
    EXPECT_NEAR(p->m_topRadius, 2 * 10.0f / 21.0f, 1e-3f);
}

TEST_F(PrimActSpriteTest, ABillboardScrollsItsTextureByTenths) {
    CEffectPrim* p = Launch(15, "face");
    p->m_flags = 0x2;
    for (int t = 0; t < 11; ++t) {
        Pass();
        EXPECT_NEAR(p->m_texV0, static_cast<float>(t % 10) / 10.0f, 1e-6f) << t;
        EXPECT_NEAR(p->m_texV1, p->m_texV0 + 1, 1e-6f);
    }
}

TEST_F(PrimActSpriteTest, ChangeValuesOfTheSentinelLeaveTheirLiveValue) {
    CEffectPrim* p = Launch(15, "face");
    p->m_changeFrame = 2;
    p->m_widthSpeed = 0.5f;
    p->m_changeWidthSpeed = 0.0001f;
    p->m_changeHeightSpeed = 0.25f;
    for (int t = 0; t < 3; ++t)
        Pass();
    EXPECT_FLOAT_EQ(p->m_widthSpeed, 0.5f);
    EXPECT_FLOAT_EQ(p->m_heightSpeed, 0.25f);
    EXPECT_EQ(p->m_changeApplied, 1);
    EXPECT_FLOAT_EQ(p->m_changeHeightSpeed, 0.0001f) << "spent change values return to the sentinel";
}

TEST_F(PrimActSpriteTest, RedWrapsWhileGreenAndBlueStopWithoutTheWrapFlag) {
    CEffectPrim* p = Launch(15, "face");
    p->m_red = p->m_green = 250;
    p->m_blue = 5;
    p->m_redSpeed = p->m_greenSpeed = 10;
    p->m_blueSpeed = -10;
    Pass();
    EXPECT_EQ(p->m_red, 0);
    EXPECT_EQ(p->m_green, 255);
    EXPECT_EQ(p->m_blue, 0);
}

TEST_F(PrimActSpriteTest, InWrapModeColoursPauseAt254ForTheirPeriod) {
    CEffectPrim* p = Launch(15, "face");
    p->m_flags = 0x800;
    p->m_red = 254;
    p->m_green = 100;
    p->m_redSpeed = 1;
    p->m_greenSpeed = 1;
    p->m_colorStepPeriod = 3;
    Pass();
    Pass();
    EXPECT_EQ(p->m_green, 100) << "paused while red sits at 254";
    Pass();
    EXPECT_EQ(p->m_red, 0) << "stepped past 254";
    EXPECT_EQ(p->m_green, 101);
}

TEST_F(PrimActSpriteTest, ABillboardWithoutLoopEndsOnItsLastTexture) {
    CEffectPrim* p = Launch(15, "face");
    p->m_loop = 0;
    p->m_frameDelay = 4;
    p->m_duration = 100;
    int ticks = 0;
    while (InWorld(p) && ticks < 50) {
        Pass();
        ++ticks;
    }
    EXPECT_EQ(ticks, 13) << "frames 1 to 4 at ticks 0, 4, 8, 12";
}

TEST_F(PrimActSpriteTest, ABoltDrawsTwoCrossedQuadsWithRenderFlagsOne) {
    CEffectPrim* p = Launch(16, "bolt");
    p->m_renderFlags = 5;
    Pass();
    EXPECT_EQ(DrawCount(*p), 4);
    g_renderer->ResetLists();
    p->Render(mode->m_view->GetViewMatrix());
    EXPECT_TRUE(g_renderer->m_rpAddList.empty()) << "never the additive list of flags 5";
    g_renderer->ResetLists();
}

TEST_F(PrimActSpriteTest, ALandingBillboardEndsTwentyFiveTicksLaterAndTellsItsMaster) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Launch(16, "bolt", &master);
    p->m_flags = 0x4;
    p->m_anchorOffset = {0, 1, 0};
    p->m_speed = 0;
    Pass();
    EXPECT_EQ(p->m_frame, p->m_duration - 24);
    EXPECT_EQ(master->m_counter, 1);
    EXPECT_EQ(p->m_flags & 0x4, 0u);
}

TEST_F(PrimActSpriteTest, AHomingBillboardEndsNearItsTarget) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Launch(16, "bolt", &master);
    p->m_flags = 0x400;
    p->m_anchorOffset = {};
    prim_presets::detail::Aim(*p, 0, 0, 1);
    p->m_speed = 2;
    // Stepped without the master, which would move to its target point.
    master->m_param = master->m_pos + vector3d{0, 0, 9};
    int ticks = 1;
    while (p->StepBillboard() && ticks < 20)
        ++ticks;
    // The test reads the position of the tick before: 6 is within 3 of 9 on the fourth.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(p->m_reachedTarget, 1);
}

TEST_F(PrimActSpriteTest, AScreenRectangleKeepsItsLaunchAnchor) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Launch(22, "rect", &master);
    const vector3d anchor = p->m_anchor;
    master->m_pos = master->m_pos + vector3d{30, 0, 0};
    Pass();
    EXPECT_FLOAT_EQ(p->m_pos.x, anchor.x + p->m_anchorOffset.x);
    EXPECT_EQ(DrawCount(*p), 2);
}

TEST_F(PrimActSpriteTest, TheGroundMarkDrawsNinetyEightCellsASlotAndTurns) {
    CEffectPrim* p = Launch(112, "mark");
    CTexture* mark = g_texMgr.GetTexture("effect\\magic_target.tga", false);
    const auto cells = [&] {
        int n = 0;
        for (const Shape& s : Drawing(*p))
            n += s.tex == mark ? 1 : 0;
        return n;
    };
    Pass();
    EXPECT_EQ(p->m_ring[0].startAngle, 1);
    EXPECT_NEAR(p->m_ring[0].height, 0.5f * GetSin(1) + 1.5f, 1e-6f);
    EXPECT_EQ(cells(), 98);
    p->m_ring[1].active = 1;
    EXPECT_EQ(cells(), 196);
    for (int t = 0; t < 359; ++t)
        Pass();
    EXPECT_EQ(p->m_ring[0].startAngle, 0) << "wrapped below 360";
}

TEST_F(PrimActSpriteTest, ASpikeWithTheLateChangeFlagChangesSpeedThirtyTicksBeforeItsEndAndNeverFades) {
    CEffectPrim* p = Launch(9, "spike");
    p->m_flags = 0x2;
    p->m_alphaSpeed = -5;
    p->m_changeVelocity.y = 2.5f;
    p->m_changeAccel.y = 0.5f;
    p->m_changeFrame = -1;
    for (int t = 0; t <= 70; ++t)
        Pass();
    EXPECT_FLOAT_EQ(p->m_speed, 2.5f);
    EXPECT_FLOAT_EQ(p->m_speedAccel, 0.5f);
    EXPECT_FLOAT_EQ(p->m_alpha, 255);
    EXPECT_EQ(DrawCount(*p), 4);
}

TEST_F(PrimActSpriteTest, APulsedSpikeAlternatesItsSpeedEveryThreeTicks) {
    CEffectPrim* p = Launch(117, "spike");
    p->m_changeSpeedAccel = 0;
    // (tick, speed after it): its own 0.1 from tick 2, 1.18 + 0.01 from tick 5.
    const std::pair<int, float> expected[] = {{2, 0.1f},  {4, 0.1f}, {5, 1.19f},
                                              {7, 1.21f}, {8, 0.1f}, {11, 1.19f}};
    int tick = 0;
    for (const auto& [at, speed] : expected) {
        for (; tick <= at; ++tick)
            Pass();
        EXPECT_NEAR(p->m_speed, speed, 1e-5f) << at;
    }
}

TEST_F(PrimActSpriteTest, ABlueSpikeFlickersWithTwoRandomNumbersEveryDrawnFrameAndAddsItsLight) {
    CEffectPrim* p = Launch(9, "blue");
    Pass();
    plat::SeedRandom(5);
    const int r1 = plat::Random(), r2 = plat::Random();
    plat::SeedRandom(5);
    EXPECT_EQ(DrawCount(*p), 4);
    const uint32_t red = static_cast<uint32_t>(40 + r1 % 11), green = static_cast<uint32_t>(40 + r2 % 11);
    EXPECT_EQ(p->m_tris[0].verts[0].diffuse, 0xFF0000FFu | red << 16 | green << 8);
    EXPECT_EQ(p->m_tris[0].destAlphaMode, 2u);
    g_renderer->ResetLists();
    p->Render(mode->m_view->GetViewMatrix());
    // Render flags 5: the list that keeps each record's own blend.
    EXPECT_EQ(g_renderer->m_rpOwnBlendList.size(), 4u);
    g_renderer->ResetLists();
}

TEST_F(PrimActSpriteTest, ARibbonOfTwelveBandsAtThirtyDegreesClosesAFullTurn) {
    CEffectPrim* p = Launch(10, "helix");
    for (int t = 0; t < 12; ++t)
        Pass();
    EXPECT_EQ(DrawCount(*p), 24);
    // The newest band ends where the oldest began, one turn and twelve rises later.
    const TrailRecord& newest = p->m_trail[0];
    const TrailRecord& oldest = p->m_trail[11];
    EXPECT_NEAR(newest.corner[1].x, oldest.corner[0].x, 1e-3f);
    EXPECT_NEAR(newest.corner[1].z, oldest.corner[0].z, 1e-3f);
    EXPECT_NEAR(oldest.corner[0].y - newest.corner[1].y, 12.0f, 1e-3f);
    EXPECT_EQ(newest.argb >> 24, 255u);
    EXPECT_EQ(oldest.argb >> 24, 21u) << "255 less eleven twelfths";
}
