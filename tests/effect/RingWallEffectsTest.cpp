// Standing ring walls, rising walls and spell columns; power circles, ripples and cloud wreaths:
// frames, kinds and layer words, the random words drawn again from the seeded source.
#include "NewerFxFixture.h"

using namespace effect_test;

namespace {

// Starts effects by id, steps them frame by frame and checks the ring primitives they launch, slot
// by slot. Frames gives a map from frame number to the primitives that appeared on it, so a test
// first asserts the expected frames or kinds where a later lookup or index relies on them.
// ExpectWallLayers then compares the m_ring slots with a table of layers. Where a value is random,
// the test seeds the source with 1 after the frames have run and repeats the draws; the expected
// values match only while the effect makes the same draws in the same order.
class RingWallEffectsTest : public NewerFxTest {};

// The tables fill this by position, so the member order is part of every expectation. For example
// {315, 13, 90, 120, 4.1f, 50, 0, 0} means arc 315, height 13, start angle 90, alpha 120, radius
// 4.1, tilt 50, then fade 0 and tick 0. Two members go by other names in the slot: spin is
// compared with startAngle and fade with param.
struct WallLayer {
    int arc;
    float height;
    int spin, alpha;
    float radius;
    int tilt, fade, tick;
};

// Checks only the first want.size() slots, each of which must be active; callers that care about
// the remaining slots test them separately, for example with LayersOn. The table must not hold
// more layers than m_ring has slots, since the index is not checked.
void ExpectWallLayers(const CEffectPrim& p, const std::vector<WallLayer>& want, const std::string& what) {
    for (size_t k = 0; k < want.size(); ++k) {
        const RingSlot& s = p.m_ring[k];
        const WallLayer& l = want[k];
        const std::string at = what + " layer " + std::to_string(k);
        EXPECT_EQ(s.active, 1) << at;
        EXPECT_EQ(s.arc, l.arc) << at;
        EXPECT_EQ(s.height, l.height) << at;
        // A negative spin in the table leaves the start angle out of the comparison.
        if (l.spin >= 0) {
            EXPECT_EQ(s.startAngle, l.spin) << at;
        }
        EXPECT_EQ(s.alpha, l.alpha) << at;
        EXPECT_EQ(s.radius, l.radius) << at;
        EXPECT_EQ(s.tilt, l.tilt) << at;
        EXPECT_EQ(s.param, l.fade) << at;
        EXPECT_EQ(s.tick, l.tick) << at;
    }
}

} // namespace

// An arc of 315 degrees leaves 45 of the full circle open. The two ids share one layer table and
// differ in m_size and texture.
TEST_F(RingWallEffectsTest, OpenRingsLeaveAGapAndStartAgainWhenTheirCounterWraps) {
    const std::vector<WallLayer> rings = {{315, 15, 0, 120, 3.9f, 55, 0, 0},
                                      {315, 13, 90, 120, 4.1f, 50, 0, 0},
                                      {315, 11, 180, 120, 4.3f, 45, 0, 0}};
    for (const auto& [id, tint, texture] :
         {std::tuple{200, 4.0f, "effect\\ring_blue.tga"}, std::tuple{679, 7.0f, "effect\\ring_white.tga"}}) {
        CVelEffect* e = Start(id);
        const auto by = Frames(e, 50);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << id;
        const CEffectPrim& p = *by.at(0).at(0);
        EXPECT_EQ(p.m_kind, 23);
        EXPECT_EQ(p.m_size, tint);
        EXPECT_EQ(TextureOf(p), texture);
        EXPECT_EQ(LayersOn(p), "1110");
        ExpectWallLayers(p, rings, std::to_string(id));
        // Puts the counter one short of the duration, 99999999, so that a single further frame
        // wraps it to 0 and launches the ring again, without stepping through the whole count.
        e->m_frame = 99999998;
        EXPECT_EQ(KindsOf(Frame(e)), std::vector<int>{23}) << "frame 0 again";
        EXPECT_EQ(e->m_duration, 99999999);
    }
}

TEST_F(RingWallEffectsTest, TheWideOpenRingJoinsTheDiscsAndSpinningRingsOfItsCircle) {
    const auto by = Frames(Start(650), 50);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    // The order matters as well as the kinds: the open ring is the fourth primitive, which is why
    // it is read at index 3 below.
    ASSERT_EQ(KindsOf(by.at(0)), (std::vector<int>{26, 26, 28, 23}));
    const CEffectPrim& p = *by.at(0)[3];
    EXPECT_EQ(TextureOf(p), "effect\\ring_blue.tga");
    EXPECT_EQ(p.m_size, 0.0f);
    EXPECT_EQ(LayersOn(p), "1110");
    // Heights, start angles and tilts equal those of the small open rings, but each radius is 9
    // larger (3.9 becomes 12.9), alpha is 50 instead of 120 and param is 1 instead of 0.
    ExpectWallLayers(p,
                 {{315, 15, 0, 50, 12.9f, 55, 1, 0},
                  {315, 13, 90, 50, 13.1f, 50, 1, 0},
                  {315, 11, 180, 50, 13.3f, 45, 1, 0}},
                 "650");
}

TEST_F(RingWallEffectsTest, RisingWallsStartTheirLayersThirtyTicksApart) {
    const struct {
        int id;
        float tint;
        int alpha;
        float radius;
        const char* texture;
    } cases[] = {{231, 4, 50, 2.0f, "effect\\ring_blue.tga"},
                 {247, 4, 70, 11.0f, "effect\\ring_blue.tga"},
                 {259, 7, 50, 2.0f, "effect\\magic_green.tga"},
                 {260, 6, 50, 2.0f, "effect\\ring_red.tga"}};
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 20);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << c.id;
        const CEffectPrim& p = *by.at(0).at(0);
        EXPECT_EQ(p.m_kind, 41);
        EXPECT_EQ(p.m_size, c.tint);
        EXPECT_EQ(TextureOf(p), c.texture);
        std::vector<WallLayer> want;
        // Each layer is turned a further 90 degrees, is half a unit wider and has a tick 30
        // higher. For id 247, layer 2 must have start angle 180, radius 12 and tick 60.
        for (int i = 0; i < 4; ++i)
            want.push_back({360, 120, 90 * i, c.alpha, c.radius + 0.5f * F(i), 89, 0, 30 * i});
        ExpectWallLayers(p, want, std::to_string(c.id));
    }
    // Id 248 is kept out of the table because its layers follow another rule: all four have tick
    // 200, and the tilt drops by one per layer. Layer 3 must have start angle 270, radius 7.5 and
    // tilt 80.
    const auto raised = Frames(Start(248), 3);
    const CEffectPrim& p = *raised.at(0).at(0);
    EXPECT_EQ(p.m_kind, 41);
    EXPECT_EQ(p.m_size, 5.0f);
    std::vector<WallLayer> want;
    for (int i = 0; i < 4; ++i)
        want.push_back({360, 120, 90 * i, 40, 6.0f + 0.5f * F(i), 83 - i, 1, 200});
    ExpectWallLayers(p, want, "248");
}

TEST_F(RingWallEffectsTest, TwentySpellColumnsStandRoundTheCasterAllFadingFromFrame975) {
    // Drops waves recorded earlier, so the exact list compared below holds only what this effect
    // plays.
    waves.clear();
    const auto by = Frames(Start(343), 10);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    ASSERT_EQ(KindsOf(by.at(0)), std::vector<int>(20, 110));
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\EF_BeginSpell.wav"});
    // Restarts the random sequence for the whole loop, not per column. Forty draws are compared in
    // a row, two for each column, so one extra or missing draw in the effect shifts every later
    // angle.
    plat::SeedRandom(1);
    for (size_t n = 0; n < 20; ++n) {
        const CEffectPrim& p = *by.at(0)[n];
        EXPECT_EQ(p.m_size, 10.0f);
        EXPECT_EQ(LayersOn(p), "1100");
        // The first declarator is fully evaluated before the second, so layer 0 gets the earlier
        // draw and layer 1 the later one.
        const int spin0 = R() % 360, spin1 = R() % 360;
        ExpectWallLayers(p, {{360, 12, spin0, 0, 2.3f, 86, 975, 0}, {360, 25, spin1, 0, 2.0f, 90, 975, 0}},
                     "column " + std::to_string(n));
        EXPECT_EQ(p.m_ring[0].extra[1], 1234.5f);
        EXPECT_EQ(p.m_ring[1].extra[1], 1234.5f);
    }
    // Spot checks of the placement. Columns 0 and 10 are half of the twenty apart, and their
    // extra[2] values have opposite signs. The two values come from different layers, 0 and 1, so
    // their sizes are not meant to match.
    EXPECT_EQ(by.at(0)[0]->m_ring[0].extra[0], 0.0f);
    EXPECT_EQ(by.at(0)[0]->m_ring[0].extra[2], 9.99f);
    EXPECT_EQ(by.at(0)[10]->m_ring[1].extra[2], -16.2f);
}

TEST_F(RingWallEffectsTest, PowerCirclesBuildColumnRipplesAndCloudsOnTheirFirstThreeFrames) {
    // The variant selects the id, the colours and the ripple's step, and is itself the value
    // expected in the ripple's fourth slot.
    for (int variant : {0, 3}) {
        const int id = variant == 3 ? 341 : 317;
        const auto by = Frames(Start(id), 30);
        ASSERT_EQ(FramesOf(by), (std::vector<int>{0, 1, 2})) << id;
        const bool red = variant == 3;
        const CEffectPrim& column = *by.at(0).at(0);
        EXPECT_EQ(column.m_kind, 60);
        EXPECT_EQ(TextureOf(column), red ? "effect\\ring_red.tga" : "effect\\magic_violet.tga");
        EXPECT_EQ(column.m_size, red ? 10.0f : 4.0f);
        EXPECT_EQ(LayersOn(column), "1110");
        // The column's three start angles are the first three draws after seeding; the ripple and
        // cloud tables below use fixed angles.
        plat::SeedRandom(1);
        const int s0 = R() % 360, s1 = R() % 360, s2 = R() % 360;
        ExpectWallLayers(column,
                     {{360, 50, s0, 0, 4, 90, 1400, 0},
                      {360, 50, s1, 0, 3, 90, 1400, 0},
                      {360, 50, s2, 0, 2, 90, 1400, 0}},
                     "column");
        const CEffectPrim& ripple = *by.at(1).at(0);
        EXPECT_EQ(ripple.m_kind, 63);
        EXPECT_EQ(TextureOf(ripple), red ? "effect\\ring_red.tga" : "effect\\ring_blue.tga");
        // Spreads the ripple layers' starting ticks: 0, -10 and -20 for id 317, but 0, -20 and -40
        // for id 341.
        const int step = red ? 20 : 10;
        ExpectWallLayers(ripple,
                     {{360, 6.001f, 0, 0, 0, 2, 3111, 0},
                      {360, 6.001f, 25, 0, 0, 3, 3111, -step},
                      {360, 6.001f, 50, 0, 0, 4, 3111, -2 * step}},
                     "ripple");
        EXPECT_EQ(ripple.m_ring[3].active, 0);
        // The fourth slot is inactive yet still carries a value in param, so inactive slots cannot
        // be treated as empty.
        EXPECT_EQ(ripple.m_ring[3].param, variant) << "the ripple's mode";
        const CEffectPrim& cloud = *by.at(2).at(0);
        EXPECT_EQ(cloud.m_kind, 62);
        EXPECT_EQ(TextureOf(cloud), "effect\\cloud11.tga");
        ExpectWallLayers(cloud,
                     {{30, 1.5f, 0, 0, 9, 90, 0, 0},
                      {30, 3.5f, 90, 0, 7.5f, 90, 0, 0},
                      {30, 5.5f, 180, 0, 6, 90, 0, 0},
                      {30, 7.5f, 270, 0, 4.5f, 90, 0, 0}},
                     "cloud");
    }
}

TEST_F(RingWallEffectsTest, TheEndlessTallColumnNeverFades) {
    // The ids differ in the param of the column's layers: 1400 for 561 and -1 for 562. Unlike the
    // power circles, neither launches anything on frame 1.
    for (const auto& [id, fade] : {std::pair{561, 1400}, std::pair{562, -1}}) {
        const auto by = Frames(Start(id), 5);
        ASSERT_EQ(FramesOf(by), (std::vector<int>{0, 2})) << id;
        const CEffectPrim& column = *by.at(0).at(0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(column.m_ring[k].param, fade) << id;
            EXPECT_EQ(column.m_ring[k].height, 80.0f);
        }
        EXPECT_EQ(column.m_ring[0].radius, 7.0f);
        EXPECT_EQ(column.m_ring[1].radius, 5.5f);
        const CEffectPrim& cloud = *by.at(2).at(0);
        for (int i = 0; i < 4; ++i) {
            // Gives heights 2.5, 5, 7.5 and 10.
            EXPECT_EQ(cloud.m_ring[i].height, 2.5f * F(i + 1));
            EXPECT_EQ(cloud.m_ring[i].param, 3);
        }
        EXPECT_EQ(cloud.m_ring[3].radius, 8.0f);
    }
}

TEST_F(RingWallEffectsTest, PortalRipplesSoundEveryFourteenFramesRepeatingRipplesComeEveryHundred) {
    waves.clear();
    const auto portal = Frames(Start(316), 200);
    EXPECT_EQ(FramesOf(portal), std::vector<int>{0});
    // 196 / 14 is 14, and the sound on frame 0 makes fifteen; the next would fall on frame 210,
    // past the 200 frames run.
    EXPECT_EQ(waves.size(), 15u) << "frames 0, 14 ... 196";
    const CEffectPrim& p = *portal.at(0).at(0);
    EXPECT_EQ(p.m_size, 5.0f);
    EXPECT_EQ(p.m_ring[0].param, 100);
    EXPECT_EQ(p.m_ring[3].param, 1);
    EXPECT_EQ(p.m_ring[0].height, 6.001f) << "exactly the flat-band mark";

    waves.clear();
    CVelEffect* e = Start(754);
    std::vector<int> ripples;
    // Steps one frame at a time and keeps only kind 63, because this effect also launches other
    // primitives. The 350 frames take in frame 300 but stop before 400, hence four ripples.
    for (int f = 0; f < 350; ++f)
        for (const CEffectPrim* q : Frame(e))
            if (q->m_kind == 63) {
                ripples.push_back(f);
                EXPECT_EQ(TextureOf(*q), "effect\\ring_white.tga");
                EXPECT_EQ(q->m_size, 16.0f);
                EXPECT_EQ(q->m_ring[0].height, 6.001f);
                EXPECT_EQ(q->m_duration, 9999);
            }
    EXPECT_EQ(ripples, (std::vector<int>{0, 100, 200, 300}));
    // The ripples are silent; 754's rising glass wall, which runs beside them, has its own sound.
    for (const Heard& w : waves)
        EXPECT_EQ(w.wave, "effect\\EF_GlassWall.wav");
}

TEST_F(RingWallEffectsTest, CloudWreathsTurnRoundTheOwnerAtFullSegmentHeight) {
    const struct {
        int id;
        int variant;
        float tint;
        int mode;
    } cases[] = {{389, 0, 5, 1}, {402, 1, 8, 1}};
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 5);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0});
        const CEffectPrim& p = *by.at(0).at(0);
        EXPECT_EQ(p.m_kind, 62);
        EXPECT_EQ(p.m_size, c.tint);
        // Seeded anew for each id. Every segment takes two draws, tilt first and radius second, so
        // the order of the checks below is also the order of the draws and must not be changed.
        plat::SeedRandom(1);
        for (int i = 0; i < 4; ++i) {
            const RingSlot& s = p.m_ring[i];
            EXPECT_EQ(s.arc, 30);
            EXPECT_EQ(s.startAngle, 90 * i);
            EXPECT_EQ(s.param, c.mode);
            // The remainder is 0 to 20, so the tilt lies between 80 and 100.
            EXPECT_EQ(s.tilt, 80 + R() % 21);
            if (c.variant == 0) {
                EXPECT_EQ(s.height, F(5 + 2 * i));
                // A remainder of 0 to 100 gives radii from 4.5 to 7.5; a draw leaving 50 means 6.
                // The other variant runs from 2.5 to 3.5.
                EXPECT_EQ(s.radius, 4.5f + F(R() % 101) * 0.03f);
            } else {
                EXPECT_EQ(s.height, F(3 + 2 * i));
                EXPECT_EQ(s.radius, 2.5f + F(R() % 101) * 0.01f);
            }
            for (float h : s.pointHeight)
                EXPECT_EQ(h, 1.0f);
        }
    }
    // The storms' wreaths: a wide one and a narrow one, both of mode 2.
    const auto storm = Frames(Start(435), 3);
    // The storm launches other kinds on the same frame, so its clouds are picked out in launch
    // order: the wide one comes first, the narrow one second.
    std::vector<const CEffectPrim*> clouds;
    for (const CEffectPrim* q : storm.at(0))
        if (q->m_kind == 62)
            clouds.push_back(q);
    ASSERT_EQ(clouds.size(), 2u);
    EXPECT_EQ(clouds[0]->m_ring[0].height, 48.0f);
    EXPECT_EQ(clouds[0]->m_ring[3].radius, 8.0f);
    EXPECT_EQ(clouds[1]->m_ring[1].height, 23.0f);
    EXPECT_EQ(clouds[1]->m_ring[2].radius, 4.0f);
    EXPECT_EQ(clouds[1]->m_ring[0].param, 2);
}
