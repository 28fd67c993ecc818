// Magic circles, light spokes, column rings, cross walls, tilted rings and footprints; the heal
// columns with their sparkles: frames, kinds, layer words and sounds, the random words drawn
// again from the seeded source in the order the effect draws them.
#include "NewerFxFixture.h"

#include "mode/game/GameMode.h"

#include <bit>
#include <cmath>
#include <limits>

using namespace effect_test;

namespace {

class CircleHealEffectsTest : public NewerFxTest {};

/// A heal column's layer as launched: height, turn (-1 random), radius, slant, fade tick.
struct HealLayer {
    float height;
    int spin;
    float radius;
    int tilt, fade;
};

// Compares the four layers of a freshly launched column with the table. It asks for tick 0, alpha
// 0 and no lift, so it fits only a column that has not been ticked yet. The array reference makes
// the compiler insist on exactly four rows.
void ExpectHealColumn(const CEffectPrim& p, const HealLayer (&want)[4], const char* what) {
    for (int k = 0; k < 4; ++k) {
        const RingSlot& s = p.m_ring[k];
        const HealLayer& l = want[k];
        EXPECT_EQ(s.active, 1) << what << " layer " << k;
        EXPECT_EQ(s.tick, 0);
        EXPECT_EQ(s.arc, 360);
        EXPECT_EQ(s.alpha, 0);
        EXPECT_EQ(s.height, l.height) << what << " layer " << k;
        if (l.spin >= 0) {
            EXPECT_EQ(s.startAngle, l.spin) << what << " layer " << k;
        }
        EXPECT_EQ(s.radius, l.radius) << what << " layer " << k;
        EXPECT_EQ(s.tilt, l.tilt) << what << " layer " << k;
        EXPECT_EQ(s.param, l.fade) << what << " layer " << k;
        EXPECT_EQ(s.extra[1], 0.0f);
    }
}

} // namespace

// From 475 on the radius shrinks by 10 for each id: 479 is four further, 130 - 40 = 90, and 484 is
// nine further, 130 - 90 = 40. Effect 334 stands apart with its own radius and picture.
TEST_F(CircleHealEffectsTest, TheLevelCircleNarrowsWithTheLevel) {
    const struct {
        int id;
        float radius;
        int picture;
    } cases[] = {{334, 65, 0}, {475, 130, 1}, {479, 90, 1}, {484, 40, 1}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto by = Frames(e, 3);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << c.id;
        const CEffectPrim& p = *by.at(0)[0];
        EXPECT_EQ(p.m_kind, 71);
        EXPECT_EQ(p.m_renderFlags, 0x201u);
        EXPECT_EQ(TexturesOf(p), (std::vector<std::string>{"effect\\fullb.tga", "effect\\white02.bmp"}));
        EXPECT_EQ(LayersOn(p), "1000");
        EXPECT_EQ(p.m_ring[0].radius, c.radius) << c.id;
        // Both textures are attached in all four cases; the layer's first flag carries the picture
        // number, 0 or 1.
        EXPECT_EQ(p.m_ring[0].pointFlag[0], c.picture) << c.id;
        EXPECT_EQ(p.m_duration, 99999999);
    }
}

TEST_F(CircleHealEffectsTest, SpokesOfSuccessiveLaunchesTurnByTheirStep) {
    const struct {
        int id, count, kind, turn, tick;
    } cases[] = {{366, 5, 0, 22, -24}, {377, 8, 2, 22, 0},   {386, 12, 3, 7, 0},
                 {399, 6, 4, 22, -24}, {628, 6, 5, 22, -24}, {885, 8, 6, 22, 0}};
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 3);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << c.id;
        ASSERT_EQ(KindsOf(by.at(0)), std::vector<int>(static_cast<size_t>(c.count), 89)) << c.id;
        // Starts the random source over so that the draws made at launch come again. One start
        // angle is drawn per layer, launch by launch, so the loops must keep this order and draw
        // nothing else between.
        plat::SeedRandom(1);
        for (int n = 0; n < c.count; ++n) {
            const CEffectPrim& p = *by.at(0)[static_cast<size_t>(n)];
            EXPECT_EQ(TextureOf(p), "effect\\alpha_center.tga");
            for (int f = 0; f < 4; ++f) {
                const RingSlot& s = p.m_ring[f];
                // The layers stand a quarter turn apart and each launch adds its step: for 386,
                // launch 2, layer 3 gives 270 + 14 = 284. The sum is not wrapped: launch 7 of 377
                // reaches 270 + 154 = 424.
                EXPECT_EQ(s.tilt, 90 * f + c.turn * n) << c.id << " launch " << n;
                // A negative first tick is a delay: at -24 the spoke waits until its counter has
                // passed zero.
                EXPECT_EQ(s.tick, c.tick) << c.id;
                // The spoke's kind travels as a float in a height word that has no other use here.
                EXPECT_EQ(s.pointHeight[4], F(c.kind));
                EXPECT_EQ(s.startAngle, R() % 360);
                EXPECT_EQ(s.radius, 2.0f);
                EXPECT_EQ(s.pointHeight[0], -12.0f);
            }
        }
    }
}

TEST_F(CircleHealEffectsTest, ALateSpokeStaysSmallAndUnseenUntilItsTickPassesZero) {
    // (effect, the spokes' first tick): the kinds that start 24 ticks late, and one that does not.
    const struct {
        int id, start;
    } cases[] = {{366, -24}, {628, -24}, {377, 0}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        // Runs the one frame that launches the spokes and leaves their counters at the start
        // value, so the loop below sees the whole delay.
        const std::vector<CEffectPrim*> spokes = Frame(e);
        ASSERT_FALSE(spokes.empty()) << c.id;
        CEffectPrim& p = *spokes[0];
        ASSERT_EQ(p.m_kind, 89);
        // The state is checked before the tick that follows it, tick 0 included. A late spoke goes
        // round 25 times, from -24 to 0, an undelayed one once.
        for (int t = c.start; t < 1; ++t) {
            ASSERT_EQ(p.m_ring[0].tick, t) << c.id;
            for (const RingSlot& s : p.m_ring) {
                EXPECT_EQ(s.radius, 2.0f) << c.id << " at " << t;
                EXPECT_EQ(s.alpha, 0) << c.id << " at " << t;
            }
            EXPECT_EQ(DrawCount(p), 0) << c.id << " at " << t;
            Ticks(1);
        }
        // Its first tick brightens and widens it as an undelayed spoke's does.
        const bool prompt = c.id == 377;
        ASSERT_EQ(p.m_ring[0].tick, 1) << c.id;
        // The counter now stands at 1, and growth shows for the first time. The undelayed kind
        // gains 10 alpha and goes from radius 2 to 5; the late ones gain 20 and widen by 15
        // percent, to 2.3.
        EXPECT_EQ(p.m_ring[0].alpha, prompt ? 10 : 20) << c.id;
        EXPECT_EQ(p.m_ring[0].radius, prompt ? 5.0f : 2.0f * 1.15f) << c.id;
        EXPECT_GT(DrawCount(p), 0) << c.id;
    }
}

TEST_F(CircleHealEffectsTest, ColumnRingsFadeFromTheirKindsTick) {
    // Kinds 10 and 11 fade 90 frames before their effect ends; an endless effect's from 30000.
    const struct {
        int id;
        // fadeNear has one value for the outer and one for the inner column; fadeFar serves both.
        // In 374 and 802 the inner column's near layers fade 30 ticks sooner, 2385 against 2415
        // and 2140 against 2170.
        int fadeNear[2], fadeFar;
        float nearTop[2], farStep, farTop[2], peak;
    } cases[] = {
        {374, {2415, 2385}, 2415, {12.5f, 14.0f}, 53.2f, {13.3f, 14.8f}, 26.6f},
        {715, {30000, 30000}, 30000, {7.0f, 8.5f}, 30.2f, {7.8f, 9.3f}, 18.6f},
        {716, {270, 270}, 270, {7.0f, 8.5f}, 30.2f, {7.8f, 9.3f}, 18.6f},
        {802, {2170, 2140}, 2170, {7.0f, 8.5f}, 30.2f, {7.8f, 9.3f}, 18.6f},
    };
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 3);
        ASSERT_EQ(KindsOf(by.at(0)), (std::vector<int>{90, 90})) << c.id;
        // The first primitive is the outer column, the second the inner one. Their kinds are
        // neighbours: 0 and 1 for 374, 20 and 21 for 802, 10 and 11 for the other two.
        for (int inner = 0; inner < 2; ++inner) {
            const CEffectPrim& p = *by.at(0)[static_cast<size_t>(inner)];
            const int kind = c.id == 374 ? inner : c.id == 802 ? 20 + inner : 10 + inner;
            // Layers 0 and 1 are the near pair, equal but for one unit of height and 0.4 of top:
            // 12.5 and 12.9 for the outer column of 374.
            for (int i = 0; i < 2; ++i) {
                const RingSlot& s = p.m_ring[i];
                EXPECT_EQ(s.height, F((inner ? 20 : 30) + i)) << c.id;
                EXPECT_EQ(s.alpha, inner ? 32 : 65);
                EXPECT_EQ(s.param, c.fadeNear[inner]) << c.id << " kind " << kind;
                EXPECT_EQ(s.pointHeight[0], 0.4f * F(i) + c.nearTop[inner]);
                EXPECT_EQ(s.pointHeight[1], s.pointHeight[0]);
                EXPECT_EQ(s.pointHeight[4], F(kind));
            }
            for (int j = 0; j < 2; ++j) {
                const RingSlot& s = p.m_ring[2 + j];
                EXPECT_EQ(s.height, F((inner ? 22 : 32) + j));
                // Layers 2 and 3 are the far pair. The inner column is shifted by half a step, so
                // the radii interleave: for 374 the outer has 0 and 53.2, the inner 26.6 and 79.8.
                EXPECT_FLOAT_EQ(s.radius, c.farStep * F(j) + (inner ? c.farStep / 2 : 0)) << c.id;
                EXPECT_EQ(s.pointHeight[0], c.farTop[inner]);
                EXPECT_EQ(s.pointHeight[3], c.peak);
                EXPECT_EQ(s.alpha, 15);
                // Both columns use the same far tick, so in 374 the inner column's far layers fade
                // at 2415 although its near ones began at 2385.
                EXPECT_EQ(s.param, c.fadeFar) << c.id;
            }
        }
    }
}

TEST_F(CircleHealEffectsTest, TheGrandCrossStandsFourLeaningWallsAndTwoColumns) {
    for (int black : {0, 1}) {
        // The fixture keeps collecting sounds, so without this the second pass would find the
        // first pass's wave as well.
        waves.clear();
        const auto by = Frames(Start(black ? 450 : 226), 3);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0});
        ASSERT_EQ(KindsOf(by.at(0)), (std::vector<int>{34, 37}));
        EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\cru_grand cross.wav"});
        const CEffectPrim& cross = *by.at(0)[0];
        EXPECT_EQ(TextureOf(cross), black ? "effect\\ring_black.tga" : "effect\\ring_white.tga");
        EXPECT_EQ(cross.m_size, black ? 12.0f : 1.0f);
        // Four arcs of 90 degrees starting at 180, 90, 0 and 270 close the full circle without
        // overlapping.
        const int spin[4] = {180, 90, 0, 270};
        // The two flags of a layer combine 23 and 233. From one layer to the next just one of them
        // changes, so the four pairs go round like the corners of a square.
        const int ends[4][2] = {{23, 23}, {23, 233}, {233, 233}, {233, 23}};
        for (int k = 0; k < 4; ++k) {
            const RingSlot& s = cross.m_ring[k];
            EXPECT_EQ(s.arc, 90);
            EXPECT_EQ(s.height, 120.0f);
            EXPECT_EQ(s.radius, 19.9f);
            EXPECT_EQ(s.tilt, 90);
            EXPECT_EQ(s.startAngle, spin[k]);
            EXPECT_EQ(s.pointFlag[0], ends[k][0]);
            EXPECT_EQ(s.pointFlag[1], ends[k][1]);
            // The fifth flag is 1 in the dark cross and 0 in the light one.
            EXPECT_EQ(s.pointFlag[4], black);
        }
        const CEffectPrim& columns = *by.at(0)[1];
        EXPECT_EQ(TextureOf(columns), black ? "effect\\ring_black.tga" : "effect\\ring_yellow.tga");
        // Only the first two of the four layers are in use; the second is checked in detail below.
        EXPECT_EQ(LayersOn(columns), "1100");
        EXPECT_EQ(columns.m_ring[1].startAngle, 90);
        EXPECT_EQ(columns.m_ring[1].height, 60.0f);
        EXPECT_EQ(columns.m_ring[1].pointHeight[0], 24.0f);
        EXPECT_EQ(columns.m_ring[1].pointHeight[1], 3.2f);
    }
}

TEST_F(CircleHealEffectsTest, TheBackLightComesWithFourTiltedRings) {
    const auto by = Frames(Start(437), 3);
    ASSERT_EQ(KindsOf(by.at(0)), (std::vector<int>{104, 105}));
    const CEffectPrim& back = *by.at(0)[0];
    EXPECT_EQ(back.m_renderFlags, 0x201u);
    EXPECT_EQ(LayersOn(back), "1000");
    EXPECT_EQ(back.m_ring[0].arc, 180);
    const CEffectPrim& rings = *by.at(0)[1];
    EXPECT_EQ(TextureOf(rings), "effect\\ring_blue.tga");
    EXPECT_EQ(rings.m_size, 100.0f);
    // Tilts of 0, 45, 90 and 135 degrees spread the four rings evenly over a half turn.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(rings.m_ring[k].tilt, 45 * k);
}

TEST_F(CircleHealEffectsTest, AFootprintTakesTheWholeDegreesOfItsHeading) {
    // Converting a NaN, or a float too large for the integer type, is undefined in C++, so the
    // table fixes the result for both: 0 for NaN and 32767 for 1e9. Ordinary headings lose their
    // fraction toward zero: 359.9 gives 359 and -0.7 gives 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int id;
        float heading;
        int spin;
        const char* texture;
        float size, radius;
    } cases[] = {
        {326, 359.9f, 359, "effect\\foot_l_b.tga", 0, 5}, {327, 135.5f, 135, "effect\\foot_r_b.tga", 0, 5},
        {447, 45.0f, 45, "effect\\foot_l2.tga", 100, 6},  {448, -0.7f, 0, "effect\\foot_r2.tga", 100, 6},
        {447, nan, 0, "effect\\foot_l2.tga", 100, 6},     {448, 1e9f, 32767, "effect\\foot_r2.tga", 100, 6},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        // Set after the start but before the first frame, because the launch in that frame reads
        // the heading.
        e->m_param.x = c.heading;
        const auto launched = Frame(e);
        ASSERT_EQ(launched.size(), 1u) << c.id;
        const CEffectPrim& p = *launched[0];
        EXPECT_EQ(p.m_kind, 67);
        EXPECT_EQ(p.m_renderFlags, 1u);
        EXPECT_EQ(p.m_duration, 340);
        EXPECT_EQ(TextureOf(p), c.texture);
        EXPECT_EQ(p.m_size, c.size);
        EXPECT_EQ(LayersOn(p), "1000");
        const RingSlot& s = p.m_ring[0];
        EXPECT_EQ(s.startAngle, c.spin) << c.heading;
        EXPECT_EQ(s.radius, c.radius);
        EXPECT_EQ(s.alpha, 150);
        EXPECT_EQ(s.pointHeight[0], -0.2f);
    }
}

TEST_F(CircleHealEffectsTest, TheLauncherOfAStepLeavesAPrintOnTheGround) {
    // The walking character's trail hands its step to a launcher with the heading in its value.
    const vector3d at = world->m_player->m_pos + vector3d{6, 0, 2};
    // The launcher's value is an integer, so the float's bits are passed unchanged. A plain cast
    // would pass the number 225, which is close to zero when its bits are read as a float.
    mode->SpawnEffectLauncher(at, 447, 333, std::bit_cast<int32_t>(225.0f));
    Ticks(3);
    std::vector<const CEffectPrim*> prints;
    // The world's list holds other objects too, so the print is picked out by its type and kind.
    for (CGameObject* o : world->m_objectList)
        if (auto* p = dynamic_cast<CEffectPrim*>(o); p && p->m_kind == 67)
            prints.push_back(p);
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0]->m_ring[0].startAngle, 225);
    EXPECT_EQ(TextureOf(*prints[0]), "effect\\foot_l2.tga");
    EXPECT_FLOAT_EQ(prints[0]->m_pos.x, at.x);
    EXPECT_FLOAT_EQ(prints[0]->m_pos.z, at.z);
}

TEST_F(CircleHealEffectsTest, HealRaisesOneColumnTheLifeDrainOnlyItsRingWithoutSparkles) {
    const struct {
        // The heal sparkles every 6 frames up to 48, while the life drain has nothing after frame
        // 0. The column itself is launched in frame 0 by both.
        int id;
        const char* texture;
        float tint, low;
        int fade;
        std::vector<int> frames;
        bool sound;
    } cases[] = {
        {313, "effect\\ring_white.tga", 9, 12, 60, {0, 6, 12, 18, 24, 30, 36, 42, 48}, true},
        {253, "effect\\ring_blue.tga", 4, 18, 40, {0}, false},
    };
    for (const auto& c : cases) {
        waves.clear();
        const auto by = Frames(Start(c.id), 100);
        EXPECT_EQ(FramesOf(by), c.frames) << c.id;
        ASSERT_EQ(KindsOf(by.at(0)), std::vector<int>{60}) << c.id;
        const CEffectPrim& ring = *by.at(0)[0];
        EXPECT_EQ(TextureOf(ring), c.texture);
        EXPECT_EQ(ring.m_size, c.tint);
        EXPECT_EQ(ring.m_duration, 100);
        plat::SeedRandom(1);
        // Two layers have fixed turns and two random ones. The declarators are evaluated from left
        // to right, so the first draw belongs to layer 2 and the second to layer 3.
        const int spin2 = R() % 360, spin3 = R() % 360;
        ExpectHealColumn(ring,
                     {{60, 0, 4.6f, 90, c.fade},
                      {60, 180, 5.0f, 90, c.fade},
                      {c.low, spin2, 5.0f, 50, c.fade},
                      {c.low, spin3, 5.2f, 48, c.fade}},
                     "heal");
        // Whatever comes after the column's frame must be a single sparkle burst.
        for (const auto& [f, prims] : by)
            if (f > 0) {
                EXPECT_EQ(KindsOf(prims), std::vector<int>{59}) << c.id << "@" << f;
            }
        // Only the heal wave is counted, so other sounds of these effects do not matter here.
        std::vector<std::string> heard;
        for (const std::string& w : WaveNames())
            if (w == "_heal_effect.wav")
                heard.push_back(w);
        EXPECT_EQ(heard.size(), c.sound ? 1u : 0u) << c.id;
    }
}

TEST_F(CircleHealEffectsTest, TheStrongHealAddsASecondColumnAndSixMoreBursts) {
    const auto by = Frames(Start(325), 100);
    // Two series of bursts overlap. One runs every 6 frames from 6 to 48, the other every 9 frames
    // from 2 to 47 and gives the six extra: 2, 11, 20, 29, 38 and 47. Frames 0 and 1 launch the
    // columns.
    EXPECT_EQ(FramesOf(by), (std::vector<int>{0, 1, 2, 6, 11, 12, 18, 20, 24, 29, 30, 36, 38, 42, 47, 48}));
    plat::SeedRandom(1);
    (void)R(); // the first column's two turns
    (void)R();
    const CEffectPrim& second = *by.at(1).at(0);
    EXPECT_EQ(second.m_kind, 60);
    EXPECT_EQ(TextureOf(second), "effect\\alpha_down.tga");
    EXPECT_EQ(second.m_size, 9.0f);
    // The next two draws after the first column's pair. Leaving out the two skipped ones above
    // would compare this column with the first one's turns.
    const int spin2 = R() % 360, spin3 = R() % 360;
    ExpectHealColumn(
        second,
        {{90, 0, 4.2f, 90, 40}, {90, 90, 4.3f, 90, 40}, {10, spin2, 5.3f, 46, 30}, {10, spin3, 5.4f, 44, 30}},
        "second");
    // The bursts of frames 6 and 2 (the ninths): base size 2.0 and rise 0.6, then 2.4 and 0.4.
    const struct {
        int frame;
        float size, rise;
    } bursts[] = {{2, 2.4f, 0.4f}, {6, 2.0f, 0.6f}};
    for (const auto& b : bursts) {
        const CEffectPrim& p = *by.at(b.frame).at(0);
        EXPECT_EQ(p.m_kind, 59);
        EXPECT_EQ(TexturesOf(p), (std::vector<std::string>{"effect\\pok1.tga", "effect\\pok3.tga"}));
        for (const RingSlot& s : p.m_ring) {
            EXPECT_GE(s.radius, b.size);
            // The bursts are checked by range, not by replay. The size adds up to nine steps of
            // 0.1 and the rise up to 39 steps of 0.01; the small excess in both limits leaves room
            // for float rounding.
            EXPECT_LE(s.radius, b.size + 0.91f);
            EXPECT_GE(s.pointHeight[2], b.rise);
            EXPECT_LE(s.pointHeight[2], b.rise + 0.3901f);
            EXPECT_LE(std::fabs(s.extra[0] - p.m_pos.x), 6.0f);
            EXPECT_LE(std::fabs(s.extra[2] - p.m_pos.z), 6.0f);
            EXPECT_EQ(s.pointFlag[1], 1);
            EXPECT_EQ(s.pointFlag[2], 11);
        }
    }
}

TEST_F(CircleHealEffectsTest, SparkleWordsReplayInTheirDrawOrder) {
    CVelEffect* e = Start(313);
    // Runs frames 0 to 5, so the next frame is the one that launches the first burst.
    Frames(e, 6);
    // Seeded right before the burst, so the draws of the earlier frames do not count and the same
    // seed can replay this one alone.
    plat::SeedRandom(7);
    const auto launched = Frame(e); // frame 6
    ASSERT_EQ(launched.size(), 1u);
    const CEffectPrim& p = *launched[0];
    EXPECT_EQ(PointText(p.m_pos), PointText(e->m_pos));
    plat::SeedRandom(7);
    // A layer takes four draws in this order: size, x, z, rise. Swapping two checks would hand
    // each the other's number, and the layers after it depend on all four being used up.
    for (const RingSlot& s : p.m_ring) {
        EXPECT_EQ(s.active, 1);
        EXPECT_EQ(s.radius, 2.0f + F(R() % 10) * 0.1f);
        // The remainder runs from 0 to 12, so taking 6 off gives whole offsets from -6 to 6 around
        // the effect.
        EXPECT_EQ(s.extra[0], e->m_pos.x + F(R() % 13 - 6));
        EXPECT_EQ(s.extra[2], e->m_pos.z + F(R() % 13 - 6));
        EXPECT_EQ(s.extra[1], e->m_pos.y);
        EXPECT_EQ(s.pointHeight[2], 0.4f + F(R() % 40) * 0.01f);
    }
}

TEST_F(CircleHealEffectsTest, TheLightHealsRaiseTwoWallsAndSparkleForAFewFrames) {
    const struct {
        int id;
        float tint;
        std::vector<int> frames;
        std::vector<std::string> sparkles;
    } cases[] = {
        {312, 9, {0, 6, 12, 18, 24, 30, 36, 42, 48}, {"effect\\pok1.tga"}},
        {320, 5, {0, 6, 12, 18, 24}, {"effect\\pok1.tga", "effect\\pok3.tga"}},
    };
    for (const auto& c : cases) {
        waves.clear();
        const auto by = Frames(Start(c.id), 100);
        EXPECT_EQ(FramesOf(by), c.frames) << c.id;
        const CEffectPrim& ring = *by.at(0).at(0);
        EXPECT_EQ(ring.m_kind, 60);
        EXPECT_EQ(TextureOf(ring), "effect\\alpha_down.tga");
        EXPECT_EQ(ring.m_size, c.tint);
        EXPECT_EQ(LayersOn(ring), "1100");
        plat::SeedRandom(1);
        // Both walls have a random turn, drawn ahead of the size words that 320 draws next.
        const int spin0 = R() % 360, spin1 = R() % 360;
        EXPECT_EQ(ring.m_ring[0].startAngle, spin0);
        EXPECT_EQ(ring.m_ring[1].startAngle, spin1);
        if (c.id == 312) {
            EXPECT_EQ(ring.m_ring[0].height, 40.0f);
            EXPECT_EQ(ring.m_ring[0].radius, 4.6f);
            EXPECT_EQ(ring.m_ring[1].radius, 4.8f);
            EXPECT_EQ(ring.m_ring[0].param, 60);
        } else {
            // Effect 320 draws one height, 40 to 59, and one radius, 4.5 to just under 5, and uses
            // them for both walls; the second is only 0.2 wider. Drawing again for the second wall
            // would put the replay out of step.
            const float height = F(40 + R() % 20);
            const float radius = 4.5f + F(R() % 100) * 0.005f;
            EXPECT_EQ(ring.m_ring[0].height, height);
            EXPECT_EQ(ring.m_ring[1].height, height);
            EXPECT_EQ(ring.m_ring[0].radius, radius);
            EXPECT_EQ(ring.m_ring[1].radius, radius + 0.2f);
            EXPECT_EQ(ring.m_ring[1].param, 30);
        }
        EXPECT_EQ(TexturesOf(*by.at(6).at(0)), c.sparkles);
        // The flag goes with the number of sparkle textures: 0 with one, 1 with two.
        EXPECT_EQ(by.at(6).at(0)->m_ring[0].pointFlag[1], c.id == 312 ? 0 : 1);
        EXPECT_EQ(WaveNames(), std::vector<std::string>{"_heal_effect.wav"});
    }
}

TEST_F(CircleHealEffectsTest, TheHealRingFadesFromItsFadeTick) {
    // The wall ring reads its layers' fade tick: it holds its alpha until then and loses 2 a tick
    // after, 60 ticks in for the heal, 40 for the life drain.
    for (const auto& [id, fade] : {std::pair{313, 60}, std::pair{253, 40}}) {
        CVelEffect* e = Start(id);
        // Keyed by the layer's own tick instead of the loop count, so the checks do not depend on
        // the frame in which the column was launched.
        std::map<int, int> alphaByTick;
        // 80 rounds are enough for the latest tick looked up, 60 + 10 = 70. The loop ends early if
        // the effect leaves the world.
        for (int n = 0; n < 80 && InWorld(e); ++n) {
            Ticks(1);
            for (const CEffectPrim* p : e->m_primList)
                if (p->m_kind == 60)
                    alphaByTick[p->m_ring[0].tick] = p->m_ring[0].alpha;
        }
        // Stops here with the effect's id if the column did not last long enough, before the
        // lookups below, which throw on a missing tick.
        ASSERT_TRUE(alphaByTick.count(fade + 10)) << id;
        EXPECT_EQ(alphaByTick.at(fade - 1), 75) << id << ": risen 5 a tick over its first 15 ticks";
        // The loss already applies at the fade tick itself: 75 - 2 = 73. Ten ticks later another
        // 20 are gone, which leaves 53.
        EXPECT_EQ(alphaByTick.at(fade), 73) << id;
        EXPECT_EQ(alphaByTick.at(fade + 10), 53) << id;
    }
}
