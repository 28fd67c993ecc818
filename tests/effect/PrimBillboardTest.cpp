// Lines of camera-facing squares, wandering glow orbs, hopping, bursting and breathing billboards,
// the tile sheet, and the primitives that launch further effects from their drawing.
#include "PrimSlotFixture.h"

#include "platform/time/Random.h"
#include "state/GameStateIdentity.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

using namespace effect_test;

// Fixture for the billboard kinds. The steps are read from the primitive's slots, the drawing from
// its triangles, and launches from the growth of the player's effect list.
class PrimBillboardTest : public PrimSlotTest {
  protected:
    void SetUp() override {
        PrimSlotTest::SetUp();
        // Seeded after the base set-up, so numbers drawn there cannot shift the sequence the tests
        // see.
        plat::SeedRandom(1);
    }
    /// The newest effect of an id in the player's list.
    const CVelEffect* NewestPlayerEffect(int id) const {
        const CVelEffect* found = nullptr;
        // Keeps the last match, which is the newest as long as effects are added at the end of the
        // list. Null if the player has none with this id.
        for (const auto* e : world->m_player->m_effectList)
            if (const auto* v = dynamic_cast<const CVelEffect*>(e); v && v->m_effectId == id)
                found = v;
        return found;
    }
    /// Launches of an effect id on the player over `ticks` ticks, each with `frames` drawn frames.
    int LaunchesOver(CEffectPrim& p, int id, int ticks, int frames, int* mostInATick = nullptr) {
        int total = 0, most = 0;
        for (int t = 0; t < ticks; ++t) {
            Pass();
            // Counted after the pass, so effects that the pass itself adds or ends are left out
            // and only the launches made by the drawn frames remain.
            const int before = PlayerEffects(id);
            for (int f = 0; f < frames; ++f)
                DrawCount(p);
            const int n = PlayerEffects(id) - before;
            total += n;
            most = n > most ? n : most;
        }
        if (mostInATick)
            *mostInATick = most;
        return total;
    }
    /// The screen point of the first corner of a quad's first triangle.
    static const TLVertex& Corner(const CEffectPrim& p, int quad) { return p.m_tris[2 * quad].verts[0]; }
};

TEST_F(PrimBillboardTest, StepsFollowTheirRules) {
    // One rule per row: setup changes a fresh slot, the given number of ticks run, and read takes
    // one value from the slot. Everything is read as a float so that bytes, integers and floats
    // fit one table.
    struct Case {
        const char* what;
        int kind;
        std::function<void(CEffectPrim&, RingSlot&)> setup;
        int ticks;
        std::function<float(const RingSlot&)> read;
        float want;
    };
    const auto alpha = [](const RingSlot& s) { return static_cast<float>(s.alpha); };
    const auto none = [](CEffectPrim&, RingSlot&) {};
    const auto flash = [](const RingSlot& s) { return static_cast<float>(s.pointFlag[3]); };
    // Starts a slot late in its life, so that a window such as the flash at ticks 175 to 180 is
    // reached without running all the ticks before it.
    const auto from = [](int tick) { return [tick](CEffectPrim&, RingSlot& s) { s.tick = tick; }; };
    // Null textures will do, because the stepping uses only their number, to know when the frame
    // goes back to 0.
    const auto threeTextures = [](CEffectPrim& p, RingSlot&) { p.m_textures.assign(3, nullptr); };
    // For kind 94 the slot's height is its forward speed: 0.4 over 90 ticks gives the 36 units
    // expected below.
    const auto hop = [](CEffectPrim&, RingSlot& s) { s.height = 0.4f; };
    const auto orbit = [](CEffectPrim&, RingSlot& s) { s.pointHeight[6] = 90; };
    // Slot values for a turning heading: base, target and current angle. It turns 2 degrees a tick
    // the shorter way, so from 10 towards 350 it goes down to 8, being 20 degrees away through 0
    // and 340 the other way.
    const auto chase = [](float current, float target) {
        return [current, target](CEffectPrim&, RingSlot& s) {
            s.pointHeight[0] = 100;
            s.pointHeight[1] = target;
            s.pointHeight[2] = current;
        };
    };
    // Most values follow from rate times ticks. 134 gains 9 x 25 = 225 and has lost one 5 by tick
    // 41. 133 is at 255 and loses 5 x 3 by tick 85. 94 gains 25 x 2 = 50 and loses 1 on each of
    // ticks 71 to 75. 171 gains 4 a tick up to the limit of 255, then loses 2 a tick down to 0 at
    // tick 192.
    const Case cases[] = {
        {"134 brightens by 25 to tick 9", 134, none, 9, alpha, 225},
        {"134 holds until tick 40, then fades by 5", 134, none, 41, alpha, 220},
        {"134 spins a degree a tick past 359", 134, [](CEffectPrim&, RingSlot& s) { s.arc = 359; }, 2,
         [](const RingSlot& s) { return static_cast<float>(s.arc); }, 1},
        {"133 steps its frame every fourth tick", 133, threeTextures, 8,
         [](const RingSlot& s) { return static_cast<float>(s.pointFlag[0]); }, 2},
        {"133 returns to frame 0 at the texture count", 133, threeTextures, 12,
         [](const RingSlot& s) { return static_cast<float>(s.pointFlag[0]); }, 0},
        {"133 is held at 255", 133, none, 29, alpha, 255},
        {"133 fades by 3 after tick 80", 133, none, 85, alpha, 240},
        {"94 at speed 0.4 is 20 up at tick 45", 94, hop, 45, [](const RingSlot& s) { return s.extra[7]; },
         -20},
        {"94 lands at tick 90", 94, hop, 90, [](const RingSlot& s) { return s.extra[7]; }, 0},
        {"94 went 36 units along its heading by tick 90", 94, hop, 100,
         [](const RingSlot& s) { return s.extra[6]; }, 36},
        {"94 brightens by 2 to tick 25 and fades from 71", 94, hop, 75, alpha, 45},
        {"52 with flash phase 0 shows frame 1 at tick 175", 52, from(170), 5, flash, 1},
        {"52 shows frame 2 at tick 177", 52, from(170), 7, flash, 2},
        {"52 shows frame 1 at tick 179", 52, from(170), 9, flash, 1},
        {"52's window closed at tick 181", 52, from(170), 11, flash, 0},
        {"52 bursts at tick 155 with alpha 250", 52, from(150), 5, alpha, 250},
        {"52 starts over after tick 2000", 52, from(2000), 1,
         [](const RingSlot& s) { return static_cast<float>(s.tick + s.pointFlag[1]); }, 0},
        {"171 is full after 64 ticks", 171, none, 64, alpha, 255},
        {"171 then falls for 128 ticks", 171, none, 192, alpha, 0},
        {"171 rises again after that", 171, none, 193, alpha, 4},
        {"171 circles 15 out at its orbit angle", 171, orbit, 1, [](const RingSlot& s) { return s.extra[0]; },
         15},
        {"72 in mode 1 reaches 50 at tick 5", 72, [](CEffectPrim&, RingSlot& s) { s.pointFlag[10] = 1; }, 5,
         alpha, 50},
        {"72 in mode 1 holds 50 through tick 65", 72, [](CEffectPrim&, RingSlot& s) { s.pointFlag[10] = 1; },
         65, alpha, 50},
        {"72 in mode 1 fades by 10 from tick 66 to 9 or less", 72,
         [](CEffectPrim&, RingSlot& s) { s.pointFlag[10] = 1; }, 80, alpha, 0},
        {"72 in other modes stops at 50", 72, none, 30, alpha, 50},
        {"72 wraps its scroll at 30", 72, [](CEffectPrim&, RingSlot& s) { s.height = 31; }, 1,
         [](const RingSlot& s) { return s.height; }, 1},
        {"109's progress after 30 ticks", 109, none, 30, [](const RingSlot& s) { return s.extra[3]; }, 15.5f},
        {"109's sideways offset at progress 15", 109, none, 30, [](const RingSlot& s) { return s.extra[6]; },
         -27.5f},
        {"109's glow is 200 bright after 10 ticks", 109, none, 10,
         [](const RingSlot& s) { return s.pointHeight[13]; }, 200},
        {"109 fades by 5 from tick 171", 109, none, 172, [](const RingSlot& s) { return s.pointHeight[13]; },
         190},
        {"155 brightens by 25 for 9 ticks", 155, none, 10,
         [](const RingSlot& s) { return s.pointHeight[12]; }, 225},
        {"155 fades from tick 21", 155, none, 22, [](const RingSlot& s) { return s.pointHeight[13]; }, 219},
        {"170 brightens for 49 ticks, at most 255", 170, none, 60,
         [](const RingSlot& s) { return s.pointHeight[12]; }, 255},
        {"170 fades from tick 61", 170, none, 61, [](const RingSlot& s) { return s.pointHeight[13]; }, 252},
        {"a heading chases down its target", 155, chase(120, 50), 1,
         [](const RingSlot& s) { return s.pointHeight[2]; }, 118},
        {"a heading chases up its target", 155, chase(50, 120), 1,
         [](const RingSlot& s) { return s.pointHeight[2]; }, 52},
        {"a heading goes down through 0 the short way", 155, chase(10, 350), 1,
         [](const RingSlot& s) { return s.pointHeight[2]; }, 8},
        {"a heading goes up through 360 the short way", 155, chase(350, 10), 1,
         [](const RingSlot& s) { return s.pointHeight[2]; }, 352},
        {"120 with a slot at tick -3 has not moved after 3 ticks", 120,
         [](CEffectPrim&, RingSlot& s) {
             // A negative tick delays the slot: three ticks only bring it to 0, so the position
             // must still be untouched.
             s.tick = -3;
             s.pointHeight[1] = 2;
         },
         3, [](const RingSlot& s) { return s.extra[0]; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEffectPrim* p = Bare(c.kind);
        // A reference into the primitive's own slots, so after the ticks it shows the stepped
        // values, provided the primitive lives that long.
        RingSlot& s = On(p);
        c.setup(*p, s);
        Ticks(c.ticks);
        // The small tolerance is for values built up by repeated float steps; the whole numbers
        // match exactly.
        EXPECT_NEAR(c.read(s), c.want, 1e-3f);
    }
}

TEST_F(PrimBillboardTest, TheVolleysHeadReachesTheTargetAtItsTimeAndItsFollowersTrail) {
    // Squares of size 0 collapse onto the line point, which the screen then shows exactly.
    CEffectPrim* p = Bare(134);
    RingSlot& s = On(p, 0, 150);
    s.extra[0] = p->m_pos.x + 30;
    s.extra[2] = p->m_pos.z;
    // The head covers the 30 units to the target in this many ticks, so it stands at 30 x tick /
    // travel: 15 at tick 5, 30 at tick 10 and 60 at tick 20, since it flies on past the target.
    s.pointFlag[5] = 10;
    const auto line = [&](float f) { return Screen(p->m_pos + vector3d{f, -12, 0}); };
    struct Case {
        int tick;
        int travel;
        float head;
    } cases[] = {{10, 10, 30}, {5, 10, 15}, {20, 10, 60}, {1, 0, 30} /* a time of 0 arrives at once */};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        s.tick = c.tick;
        s.pointFlag[5] = static_cast<uint8_t>(c.travel);
        // Five squares of two triangles, drawn in order from the head back.
        ASSERT_EQ(DrawCount(*p), 10);
        for (int j = 0; j < 5; ++j) {
            // Each follower is 2 units behind the one before, so a head at 15 has them at 13, 11,
            // 9 and 7.
            ExpectAt(Corner(*p, j), line(std::max(0.0f, c.head - 2.0f * static_cast<float>(j))));
            // Guards the travel time of 0, where dividing the tick by it would spoil the position.
            EXPECT_FALSE(std::isnan(Corner(*p, j).x));
        }
    }
    // The followers are 100 + 20j dimmer, never below 0.
    const int alphas[5] = {150, 30, 10, 0, 0};
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(AlphaOf(p->m_tris[static_cast<size_t>(2 * j)]), alphas[j]) << j;
    EXPECT_EQ(p->m_tris[0].verts[0].diffuse & 0xFFFFFF, 0x3737FFu);
    s.pointFlag[2] = 4;
    EXPECT_EQ(DrawCount(*p), 0) << "an unknown colour draws nothing";
}

TEST_F(PrimBillboardTest, TheGrowingRowReachesPastItsTargetAndShiftsItsFrames) {
    WriteTextures();
    CEffectPrim* p = Bare(133);
    const auto* preset = prim_presets::Find(133, "row");
    prim_presets::Apply(*preset, *p);
    RingSlot& s = p->m_ring[0];
    // Replaces whatever the preset put in the slot, so only the values set here count; the
    // preset's textures stay in the primitive.
    s = RingSlot{.active = 1, .alpha = 100, .tilt = 90};
    s.extra[0] = p->m_pos.x;
    s.extra[2] = p->m_pos.z + 48;
    ASSERT_EQ(DrawCount(*p), 28) << "fourteen squares";
    ExpectAt(Corner(*p, 0), Screen(p->m_pos + vector3d{0, -12, 16}));
    // The squares stand 4 apart from 16 to 16 + 13 x 4 = 68, which is 20 past the target at 48.
    ExpectAt(Corner(*p, 13), Screen(p->m_pos + vector3d{0, -12, 68}));
    EXPECT_EQ(p->m_tris[0].tex, p->m_textures[0]);
    s.pointFlag[2] = 4;
    s.pointFlag[0] = 1;
    ASSERT_EQ(DrawCount(*p), 28);
    // In this mode the first square drawn has number 4, hence the j - 4. With the frame at 1 the
    // textures are (1 + 4) % 3 = 2, then 0, then 1, so neighbours differ and the pattern moves
    // with the frame.
    for (int j = 4; j <= 6; ++j)
        EXPECT_EQ(p->m_tris[static_cast<size_t>(2 * (j - 4))].tex,
                  p->m_textures[static_cast<size_t>((1 + j) % 3)])
            << "square " << j;
    // Another value of the same flag hides the row although the slot stays active.
    s.pointFlag[2] = 1;
    EXPECT_EQ(DrawCount(*p), 0);
}

TEST_F(PrimBillboardTest, TheBurstSparksTrailIsDimmerAndSmallerAndItsFlashIsWhite) {
    WriteTextures();
    CEffectPrim* p = Bare(52);
    for (const char* name : {"effect\\prim_spot.bmp", "effect\\prim_orb.bmp", "effect\\prim_halo.bmp"})
        p->m_textures.push_back(g_texMgr.GetTexture(name, false));
    RingSlot& s = p->m_ring[0];
    s = RingSlot{.active = 1, .alpha = 200, .height = 3};
    s.pointFlag[0] = 1;
    // Puts the spark and its trail on the same point, so both are equally far from the camera and
    // the ratio of their diagonals shows the size alone.
    for (int i = 0; i < 3; ++i)
        s.extra[i] = s.extra[6 + i] = (&p->m_pos.x)[i];
    ASSERT_EQ(DrawCount(*p), 4);
    // The spark has the slot's alpha, 200 or 0xC8, and the trail half of it, 0x64.
    EXPECT_EQ(p->m_tris[0].verts[0].diffuse, 0xC8FF4646u);
    EXPECT_EQ(p->m_tris[2].verts[0].diffuse, 0x64FF4646u);
    const auto diagonal = [&](int quad) {
        const TLVertex* v = p->m_tris[static_cast<size_t>(2 * quad)].verts;
        return std::hypot(v[0].x - v[2].x, v[0].y - v[2].y);
    };
    // The trail's size is half a unit below the slot's height of 3.
    EXPECT_NEAR(diagonal(1) / diagonal(0), 2.5f / 3, 0.01f);
    struct Case {
        uint8_t flash;
        // A flash is a quarter of the slot's alpha, 50 or 0x32, and its trail again half, 25 or
        // 0x19. The flash number is also the index of the texture used.
        uint32_t first, second;
    } cases[] = {{1, 0x32FFFFFFu, 0x19FFFFFFu}, {2, 0x32FFFFFFu, 0x19FFFFFFu}};
    for (const Case& c : cases) {
        s.pointFlag[3] = c.flash;
        ASSERT_EQ(DrawCount(*p), 4);
        EXPECT_EQ(p->m_tris[0].verts[0].diffuse, c.first);
        EXPECT_EQ(p->m_tris[2].verts[0].diffuse, c.second);
        EXPECT_EQ(p->m_tris[0].tex, p->m_textures[c.flash]);
    }
    // The last round left the flash at 2, which now points just past the two remaining textures.
    p->m_textures.resize(2);
    DrawCount(*p);
    EXPECT_EQ(p->m_tris[0].tex, g_texMgr.GetDefaultTexture()) << "a frame past the list";
}

TEST_F(PrimBillboardTest, TheHalosUnderLayerTakesTheSlotsAlphaAndLiesBehindTheTopLayer) {
    CEffectPrim* p = Bare(171);
    RingSlot& s = On(p, 0, 100);
    // Size 0: both layers collapse onto the halo's point.
    ASSERT_EQ(DrawCount(*p), 4);
    EXPECT_EQ(p->m_tris[0].verts[0].diffuse, 0x64B4B4B4u);
    EXPECT_EQ(p->m_tris[2].verts[0].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(p->m_renderFlags, 257u);
    EXPECT_NE(p->m_tris[0].verts[0].rhw, p->m_tris[2].verts[0].rhw);
    // rhw is the reciprocal of the depth, so the smaller value is the farther layer. Both layers
    // share one point here, so the difference is the depth offset alone.
    EXPECT_LT(p->m_tris[0].verts[0].rhw, p->m_tris[2].verts[0].rhw) << "farther from the camera";
    s.radius = 6;
    s.alpha = 255;
    ASSERT_EQ(DrawCount(*p), 4);
    const auto width = [&](int quad) {
        const TLVertex* v = p->m_tris[static_cast<size_t>(2 * quad)].verts;
        return std::hypot(v[0].x - v[2].x, v[0].y - v[2].y);
    };
    // The under layer's greater distance makes it appear very slightly smaller, which the
    // tolerance absorbs.
    EXPECT_NEAR(width(0) / width(1), 1.2f, 0.01f) << "a fifth larger at full alpha";
    s.active = 0;
    EXPECT_EQ(DrawCount(*p), 0);
}

TEST_F(PrimBillboardTest, GlowOrbsAreDrawnOverTheSceneAndFlyApartInHeight) {
    CEffectPrim* p = Bare(155);
    RingSlot& s = On(p);
    s.height = 1;
    s.radius = 2;
    s.pointFlag[0] = 1;
    // With all four angles at 270 and a speed of 1, one pass takes the orbs exactly one unit
    // straight down and one unit straight up.
    for (int i : {3, 4, 8, 9})
        s.pointHeight[i] = 270;
    Pass();
    EXPECT_NEAR(s.extra[7], 1, 1e-3f) << "orb A";
    EXPECT_NEAR(s.extra[1], -1, 1e-3f) << "orb B";
    // Two squares for each of the two orbs: a faint white glow first, then the coloured orb on
    // top.
    ASSERT_EQ(DrawCount(*p), 8);
    EXPECT_EQ(p->m_tris[0].verts[0].diffuse, 0x08FFFFFFu) << "a third of alpha 25";
    EXPECT_EQ(p->m_tris[2].verts[0].diffuse, 0x19FF3232u);
    EXPECT_EQ(p->m_tris[2].destAlphaMode, 2u) << "additive";
    for (int k = 0; k < 8; ++k)
        EXPECT_FLOAT_EQ(p->m_tris[static_cast<size_t>(k)].verts[0].rhw, 1.0f) << "over the scene";
    // New heading targets stay within 45 degrees of the base for kind 155, anywhere for 170.
    for (int kind : {155, 170}) {
        CEffectPrim* q = Bare(kind);
        RingSlot& o = On(q);
        o.pointHeight[0] = 100;
        std::set<int> targets;
        for (int t = 0; t < 30; ++t) {
            // Being active at tick 0 keeps the slot from running out, and a target equal to the
            // current heading counts as reached, so each pass has to draw a new one.
            o.active = 1;
            o.tick = 0;
            o.pointHeight[1] = o.pointHeight[2];
            Pass();
            targets.insert(PrimInt(o.pointHeight[1]));
        }
        // The base is 100, so within 45 degrees means 55 to 145. Kind 170 passes only if at least
        // one of its thirty targets falls outside, which the fixed seed makes repeatable.
        const bool within = *targets.begin() >= 55 && *targets.rbegin() <= 145;
        EXPECT_EQ(within, kind == 155) << kind;
        EXPECT_GT(targets.size(), 5u) << kind;
    }
}

TEST_F(PrimBillboardTest, TheTileSheetAndTheHoppingSquareDraw) {
    CEffectPrim* sheet = Bare(72);
    RingSlot& s = On(sheet, 0, 40);
    s.radius = 20;
    s.pointFlag[10] = 1;
    ASSERT_EQ(DrawCount(*sheet), 84) << "42 tiles";
    EXPECT_EQ(sheet->m_tris[0].verts[0].diffuse, 0x28FF0000u);
    On(sheet, 1, 40);
    // Each active slot draws a sheet of its own, so the second one doubles the count.
    EXPECT_EQ(DrawCount(*sheet), 168);
    CEffectPrim* hop = Bare(94);
    On(hop, 0, 30).radius = 3;
    // Slot 1 is left inactive on purpose: the drawing has to skip the gap and still reach slot 2.
    On(hop, 2, 10);
    ASSERT_EQ(DrawCount(*hop), 4);
    EXPECT_EQ(hop->m_tris[0].verts[0].diffuse, 0x1EFFFFFFu);
    EXPECT_EQ(hop->m_tris[0].destAlphaMode, 6u) << "alpha blend";
}

TEST_F(PrimBillboardTest, ThePathSeedsRingsWithItsTickAndLaunchesOncePerTickAtAnyFrameRate) {
    for (auto [mode, id] : {std::pair{0, 552}, std::pair{99, 1205}}) {
        SCOPED_TRACE(mode);
        CEffectPrim* p = Bare(120);
        RingSlot& s = On(p);
        s.pointFlag[0] = static_cast<uint8_t>(mode);
        // The pass moves the tick from 7 to 8, the first one on which these modes launch.
        s.tick = 7;
        s.extra[0] = 11;
        s.extra[1] = -3;
        s.extra[2] = 22;
        Pass();
        DrawCount(*p);
        const CVelEffect* e = NewestPlayerEffect(id);
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->m_param.x, 11);
        EXPECT_FLOAT_EQ(e->m_param.z, 22);
        // The launched effect gets the tick in x and a flag in y that changes from launch to
        // launch: 1 at tick 8, 0 at tick 16.
        EXPECT_EQ(e->m_point.x, 8.0f);
        EXPECT_EQ(e->m_point.y, 1.0f);
        Ticks(8);
        DrawCount(*p);
        e = NewestPlayerEffect(id);
        EXPECT_EQ(e->m_point.x, 16.0f);
        EXPECT_EQ(e->m_point.y, 0.0f);
    }
    // One frame a tick (60 a second) and four (240): mode 0 every eighth tick, mode 1 every tick.
    struct Case {
        int mode, id, frames, launches;
    } cases[] = {{0, 552, 1, 4}, {0, 552, 4, 4}, {1, 556, 1, 32}, {1, 556, 4, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", " << c.frames << " frames a tick");
        CEffectPrim* p = Bare(120);
        On(p).pointFlag[0] = static_cast<uint8_t>(c.mode);
        int most = 0;
        EXPECT_EQ(LaunchesOver(*p, c.id, 32, c.frames, &most), c.launches);
        EXPECT_EQ(most, 1);
    }
    // Without a player nothing is launched.
    CEffectPrim* p = Bare(120);
    // Mode 1 launches on every tick, so this drawing would certainly have launched something if
    // the player were there.
    On(p).pointFlag[0] = 1;
    Pass();
    const int before = PlayerEffects(556);
    auto* player = world->m_player;
    world->m_player = nullptr;
    DrawCount(*p);
    // Put back before counting, because the effects are counted in the player's own list.
    world->m_player = player;
    EXPECT_EQ(PlayerEffects(556), before);
}

TEST_F(PrimBillboardTest, TheFeedingGlowFeedsItsTargetOncePerTickForItsFirst180Ticks) {
    for (int frames : {1, 4}) {
        SCOPED_TRACE(frames);
        CEffectPrim* p = Bare(109);
        RingSlot& s = On(p);
        s.radius = 2;
        // The target's id is kept in a float, which holds whole numbers exactly up to 16777216, so
        // the id used here has to stay within that.
        s.pointHeight[10] = static_cast<float>(g_identityState.m_accountId);
        int most = 0;
        // It feeds while its tick is below 180. The first pass makes the tick 1, so 200 ticks give
        // 179 launches, and the last 21 draw only the glow.
        EXPECT_EQ(LaunchesOver(*p, 506, 200, frames, &most), 179) << "ticks 1 to 179";
        EXPECT_EQ(most, 1);
        EXPECT_EQ(DrawCount(*p), 2) << "the glow outlives the feeding";
    }
    CEffectPrim* p = Bare(109);
    RingSlot& s = On(p);
    s.radius = 2;
    s.pointHeight[10] = 987654;
    EXPECT_EQ(LaunchesOver(*p, 506, 5, 1), 0) << "no such actor";
    EXPECT_EQ(DrawCount(*p), 2) << "the glow still shows";
    // A corner below the primitive's ground plane shows and launches nothing.
    s.pointHeight[10] = static_cast<float>(g_identityState.m_accountId);
    s.extra[7] = 50;
    const int before = PlayerEffects(506);
    EXPECT_EQ(DrawCount(*p), 0);
    EXPECT_EQ(PlayerEffects(506), before);
}
