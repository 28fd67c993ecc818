// Band walls, ripples, portal rings, glass walls and the stone and ice shards: on which frames
// each launches, the tint kind, and every layer's words as the tables give them.
#include "LayeredFxFixture.h"

#include "Maps.h"
#include "effect/EffectDuration.h"

#include <cmath>

using namespace effect_test;

namespace {

class LayeredWallsTest : public LayeredFxTest {};

/// A layer as the tables give it: arc, height, spin (-1: random), alpha (-1: random), foot radius,
/// slant and fade tick.
struct WallRow {
    int arc;
    float height;
    int spin, alpha;
    float radius;
    int tilt, fade;
};

// Checks one layer in the state its launch leaves it: switched on, tick 0, extra[1] zero and all
// 21 point heights and flags zero. A layer that has already been stepped would fail on tick, so
// callers pass primitives gathered by Frames and not ones advanced with Ticks. `what` names the
// case in every failure message.
void ExpectWallRow(const RingSlot& s, const WallRow& l, const std::string& what) {
    EXPECT_EQ(s.active, 1) << what;
    EXPECT_EQ(s.tick, 0) << what;
    EXPECT_EQ(s.arc, l.arc) << what;
    EXPECT_FLOAT_EQ(s.height, l.height) << what;
    // A negative spin or alpha in the row skips that comparison, because the value comes from the
    // random source. The tests that replay the seed check such words instead.
    if (l.spin >= 0) {
        EXPECT_EQ(s.startAngle, l.spin) << what;
    }
    if (l.alpha >= 0) {
        EXPECT_EQ(s.alpha, l.alpha) << what;
    }
    EXPECT_FLOAT_EQ(s.radius, l.radius) << what;
    EXPECT_EQ(s.tilt, l.tilt) << what;
    EXPECT_EQ(s.param, l.fade) << what;
    EXPECT_EQ(s.extra[1], 0) << what;
    for (int j = 0; j < 21; ++j) {
        EXPECT_EQ(s.pointHeight[j], 0) << what << " point " << j;
        EXPECT_EQ(s.pointFlag[j], 0) << what << " point " << j;
    }
}

// Stands for spin or alpha in a row. Any negative number would do, since ExpectWallRow only tests
// for zero or above.
constexpr int kRandomWord = -1;

} // namespace

// Starts each id, takes the single primitive it launches on frame 0 and compares the whole
// primitive with the table: kind, tint, texture, duration, layers and sound. Some rows differ in
// one word only, such as 222 and 252 in the texture, or 240 and 620 in the tint (0 against 14), so
// a mix-up between such ids shows here.
TEST_F(LayeredWallsTest, EachWallIdStandsItsBandsAsItsTableSays) {
    const struct {
        int id;
        int kind;
        // Compared with the primitive's m_size, which carries the tint kind for these walls.
        float tint;
        const char* texture;
        // Null for a silent wall, which must then leave the sound log empty.
        const char* wave;
        std::vector<WallRow> layers;
    } cases[] = {
        {537,
         118,
         13,
         "effect\\ring_black.tga",
         "effect\\EF_FireWall.wav",
         {{315, 25, 0, 0, 2.4f, 70, 0},
          {315, 22, 90, 0, 2.7f, 57, 0},
          {315, 19, 180, 0, 3.0f, 45, 0},
          {360, 30, 0, 0, 2.2f, 90, 0}}},
        {222,
         24,
         0,
         "effect\\ring_black.tga",
         nullptr,
         {{360, 40, 180, 0, 8.0f, 90, 0},
          {360, 39, 270, 0, 7.9f, 90, 0},
          {360, 38, 0, 0, 7.8f, 90, 0},
          {360, 37, 90, 0, 7.7f, 90, 0}}},
        {252,
         24,
         0,
         "effect\\ring_yellow.tga",
         nullptr,
         {{360, 40, 180, 0, 8.0f, 90, 0},
          {360, 39, 270, 0, 7.9f, 90, 0},
          {360, 38, 0, 0, 7.8f, 90, 0},
          {360, 37, 90, 0, 7.7f, 90, 0}}},
        {344,
         60,
         4,
         "effect\\ring_blue.tga",
         "effect\\EF_Portal.wav",
         {{360, 30, kRandomWord, 0, 3.7f, 90, 1400},
          {360, 30, kRandomWord, 0, 3.4f, 90, 1400},
          {360, 4, kRandomWord, 0, 3.6f, 10, 1400},
          {360, 4, kRandomWord, 0, 3.7f, 5, 1400}}},
        {314,
         60,
         4,
         "effect\\ring_purple.tga",
         "effect\\EF_Teleportation.wav",
         {{360, 180, 270, 0, 1.8f, 90, 58},
          {360, 70, 180, 0, 2.0f, 88, 60},
          {360, 45, 90, 0, 2.2f, 86, 60},
          {360, 20, 0, 0, 2.4f, 84, 60}}},
        {514,
         113,
         4,
         "effect\\ring_blue.tga",
         nullptr,
         {{315, 15, kRandomWord, 0, 20, 50, 0},
          {315, 15, kRandomWord, 0, 19.5f, 50, 0},
          {315, 15, kRandomWord, 0, 19, 50, 0},
          {315, 15, kRandomWord, 0, 18.5f, 50, 0}}},
        {240, 36, 0, "effect\\ring_blue.tga", nullptr, {{360, 15, kRandomWord, kRandomWord, 2.6f, 80, 0}}},
        {620, 36, 14, "effect\\ring_blue.tga", nullptr, {{360, 15, kRandomWord, kRandomWord, 2.6f, 80, 0}}},
    };
    for (const auto& c : cases) {
        // The log runs on from case to case, so without this the wave of an earlier id would be
        // counted for the next one. It has to come before Start.
        sounds.clear();
        CVelEffect* e = Start(c.id);
        // Five frames are run although the launch is on frame 0, so a second launch on frames 1 to
        // 4 would add a key to the map and fail the next line.
        const auto by = Frames(e, 5);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << c.id;
        ASSERT_EQ(by.at(0).size(), 1u) << c.id;
        const CEffectPrim& p = *by.at(0)[0];
        EXPECT_EQ(p.m_kind, c.kind) << c.id;
        EXPECT_EQ(p.m_size, c.tint) << c.id;
        EXPECT_EQ(p.m_renderFlags, 5u) << c.id;
        EXPECT_EQ(p.m_duration, GetEffectDurationOf(c.id)) << c.id;
        EXPECT_EQ(TextureOf(p), Cp(c.texture)) << c.id;
        // Collects the indexes 0, 1, .. of the rows given, to be compared with the layers that are
        // on. A one-row wall such as 240 expects just {0}, which also proves that its other layers
        // stay off.
        std::vector<int> on;
        for (size_t k = 0; k < c.layers.size(); ++k) {
            on.push_back(static_cast<int>(k));
            ExpectWallRow(p.m_ring[k], c.layers[k], std::to_string(c.id) + " layer " + std::to_string(k));
        }
        EXPECT_EQ(ActiveLayers(p), on) << c.id;
        std::vector<std::string> heard;
        for (const std::string& w : SoundNames())
            heard.push_back(w);
        EXPECT_EQ(heard, c.wave ? std::vector<std::string>{c.wave} : std::vector<std::string>{}) << c.id;
        // Only a wall with a sound has a first log entry to look at. Up is negative y, so 344
        // expects -150 and the other sounding walls 0.
        if (c.wave) {
            EXPECT_EQ(sounds.at(0).y, c.id == 344 ? -150.0f : 0.0f) << c.id << ": the portal is heard 150 up";
        }
    }
}

// Recomputes the random words by seeding the source with 1 again and drawing in the builder's
// order. It matches only while the launch starts from that same seed and takes the same draws, so
// an extra or swapped draw in a builder breaks the words after it.
TEST_F(LayeredWallsTest, RandomTurnsAndPulsesAreDrawnInOrder) {
    {
        // The map Frames returns is gone after this statement, but the reference is to the
        // primitive its pointer names and not to anything inside the map.
        const CEffectPrim& p = *Frames(Start(280), 1).at(0)[0];
        EXPECT_EQ(p.m_kind, 50);
        EXPECT_EQ(p.m_size, 8);
        EXPECT_EQ(TextureOf(p), Cp("effect\\twirl.bmp"));
        plat::SeedRandom(1);
        // The four draws must stay in this order: height (25 to 34), spin, alpha (50 down to 41),
        // phase. A second remainder of 95, for example, is the spin, and a third draw with
        // remainder 3 gives alpha 47.
        const float height = static_cast<float>(25 + R() % 10);
        const int spin = R() % 360;
        const int alpha = 50 - R() % 10;
        const int phase = R() % 360;
        // The random phase goes in the row's last place, so it is checked against the slot's param
        // word, where other walls keep their fade tick.
        ExpectWallRow(p.m_ring[0], {315, height, spin, alpha, 0, 90, phase}, "crown");
        EXPECT_EQ(ActiveLayers(p), std::vector<int>{0});
    }
    {
        const CEffectPrim& p = *Frames(Start(344), 1).at(0)[0];
        plat::SeedRandom(1);
        // The portal draws one number for each layer, in layer order, and nothing between them.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(p.m_ring[k].startAngle, R() % 360) << k;
    }
}

TEST_F(LayeredWallsTest, RipplesComeOnFramesOneAndTwoWideningRingsOnFramesZeroToThree) {
    const auto ripples = Frames(Start(487), 10);
    ASSERT_EQ(FramesOf(ripples), (std::vector<int>{1, 2}));
    // Indexed by frame minus 1, as the first ripple comes on frame 1. From the first set to the
    // second each layer grows by 0.2 in height and radius, turns by 1 and loses 1 of slant: layer
    // 0 goes from 2.5, 270, 53 to 2.7, 271, 52.
    const WallRow rows[2][4] = {
        {{360, 2.5f, 270, 0, 2.5f, 53, 0},
         {360, 5.0f, 0, 0, 5.0f, 60, 0},
         {360, 7.5f, 90, 0, 7.5f, 55, 0},
         {360, 10.0f, 180, 0, 10.0f, 50, 0}},
        {{360, 2.7f, 271, 0, 2.7f, 52, 0},
         {360, 5.2f, 1, 0, 5.2f, 59, 0},
         {360, 7.7f, 91, 0, 7.7f, 54, 0},
         {360, 10.2f, 181, 0, 10.2f, 49, 0}},
    };
    for (int f = 1; f <= 2; ++f) {
        const CEffectPrim& p = *ripples.at(f)[0];
        EXPECT_EQ(p.m_kind, 107);
        EXPECT_EQ(p.m_size, 12);
        for (int k = 0; k < 4; ++k)
            ExpectWallRow(p.m_ring[k], rows[f - 1][k],
                          "ripple " + std::to_string(f) + "/" + std::to_string(k));
    }

    const auto rings = Frames(Start(939), 10);
    ASSERT_EQ(FramesOf(rings), (std::vector<int>{0, 1, 2, 3}));
    // Seeded once, ahead of the frame loop, because the draws run on through all four frames:
    // three for each layer, so 12 a frame. Seeding inside the loop would expect frame 0's numbers
    // again on frames 1 to 3.
    plat::SeedRandom(1);
    for (int f = 0; f <= 3; ++f) {
        const CEffectPrim& p = *rings.at(f)[0];
        EXPECT_EQ(p.m_kind, 169);
        EXPECT_EQ(p.m_size, 0);
        for (int k = 0; k < 4; ++k) {
            const RingSlot& s = p.m_ring[k];
            // Draw order within a layer is spin, alpha, then change; size takes no draw.
            const int spin = R() % 360;
            const int alpha = R() % 100;
            // Each frame starts 2 wider and each layer adds 0.5: frame 1, layer 2 gives 2 + 1.5 =
            // 3.5.
            const float size = 2.0f * static_cast<float>(f) + 0.5f * static_cast<float>(k + 1);
            const float change = 0.1f * static_cast<float>(R() % 21);
            EXPECT_EQ(s.startAngle, spin);
            EXPECT_EQ(s.alpha, alpha);
            EXPECT_EQ(s.extra[3], size) << "frame " << f << " layer " << k;
            // The change of 0.0 to 2.0 is taken off on layers 0 and 2 and added on layers 1 and 3.
            // No lower limit is expected: frame 0, layer 0 has size 0.5, so a change of 2.0 gives
            // a radius of -1.5.
            EXPECT_FLOAT_EQ(s.radius, k % 2 == 0 ? size - change : size + change);
            EXPECT_EQ(s.height, static_cast<float>(15 + k));
            EXPECT_EQ(s.tilt, 80);
        }
        // Pins the last frame with plain numbers beside the formula: 2 x 3 + 0.5 x 1 = 6.5 and 2 x
        // 3 + 0.5 x 4 = 8.
        if (f == 3) {
            EXPECT_EQ(p.m_ring[0].extra[3], 6.5f);
            EXPECT_EQ(p.m_ring[3].extra[3], 8.0f);
        }
    }
}

// Checks the launch words of both crown primitives, then steps a second effect to see the heights
// stay near their centre. The launch part needs unstepped layers, hence two separate starts of
// 488.
TEST_F(LayeredWallsTest, TheCrownWavesAboutTheHeightInItsSecondExtraWord) {
    const auto by = Frames(Start(488), 2);
    ASSERT_EQ(by.at(0).size(), 2u);
    // Columns are radius, slant, height and start angle. The first index is the primitive's place
    // in the frame 0 launch, so the order of the two launches matters.
    const float rows[2][4][4] = {
        {{4.5f, 85, 27, 0}, {5.0f, 80, 28, 90}, {5.5f, 70, 29, 180}, {5.0f, 75, 30, 270}},
        {{5.5f, 50, 30, 90}, {6.0f, 55, 29, 180}, {6.5f, 65, 28, 270}, {6.0f, 60, 27, 0}},
    };
    for (int v = 0; v < 2; ++v) {
        const CEffectPrim& p = *by.at(0)[static_cast<size_t>(v)];
        EXPECT_EQ(p.m_kind, 108);
        EXPECT_EQ(p.m_size, 4);
        for (int k = 0; k < 4; ++k) {
            const float* r = rows[v][k];
            const RingSlot& s = p.m_ring[k];
            EXPECT_EQ(s.arc, 315);
            EXPECT_EQ(s.radius, r[0]);
            EXPECT_EQ(s.tilt, static_cast<int>(r[1]));
            EXPECT_EQ(s.height, r[2]);
            EXPECT_EQ(s.startAngle, static_cast<int>(r[3]));
            // Slant and height are each stored twice at launch, once in the live field and once as
            // the centre of the wave, so both copies must come from the same table value.
            EXPECT_EQ(s.extra[3], r[1]) << "the slant it waves about";
            EXPECT_EQ(s.extra[4], r[2]) << "the height it waves about";
        }
    }
    // The crown's primitive waves each layer's height 2.5 about that word.
    CVelEffect* e = Start(488);
    Ticks(40);
    ASSERT_EQ(e->m_primList.size(), 2u);
    for (int k = 0; k < 4; ++k) {
        // The first primitive in the list is the first one launched, hence rows[0]. Layer 0 has
        // centre 27, so after 40 ticks its height must lie between 24.5 and 29.5.
        const RingSlot& s = e->m_primList[0]->m_ring[k];
        EXPECT_LE(std::fabs(s.height - rows[0][k][2]), 2.5f) << k;
    }
}

TEST_F(LayeredWallsTest, TheTeleportColumnsCoreFadesFromTickFiftyEightItsBandsFromSixty) {
    CVelEffect* e = Start(314);
    // Tick 30 is ahead of both fade ticks, so core and bands must have come in equally far and be
    // visible.
    Ticks(30);
    ASSERT_EQ(e->m_primList.size(), 1u);
    const CEffectPrim& p = *e->m_primList[0];
    EXPECT_EQ(p.m_ring[0].alpha, p.m_ring[1].alpha);
    EXPECT_GT(p.m_ring[0].alpha, 0);
    // That makes 62 ticks in all. The core (layer 0, fade tick 58) has been fading two ticks
    // longer than the bands (fade tick 60), so it must be dimmer, while layers 1 and 3 share a
    // fade tick and stay equal.
    Ticks(32);
    EXPECT_LT(p.m_ring[0].alpha, p.m_ring[1].alpha);
    EXPECT_EQ(p.m_ring[1].alpha, p.m_ring[3].alpha);
}

// The first part checks the standing wall 315, one launch of three layers with the fourth off. The
// second checks the walls that build up in stages, where each stage is a new primitive of kind 60.
TEST_F(LayeredWallsTest, GlassWallsStandInStagesAndStepTheirAnimationEveryFrame) {
    {
        CVelEffect* e = Start(315);
        // Forty frames show that the wall is launched once only and that the effect is still alive
        // afterwards.
        const auto by = Frames(e, 40);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0});
        const CEffectPrim& p = *by.at(0)[0];
        EXPECT_EQ(p.m_kind, 60);
        EXPECT_EQ(p.m_size, 10);
        EXPECT_EQ(ActiveLayers(p), (std::vector<int>{0, 1, 2}));
        ExpectWallRow(p.m_ring[0], {360, 34, kRandomWord, 0, 3.6f, 90, 5500}, "glass 0");
        ExpectWallRow(p.m_ring[1], {360, 37, kRandomWord, 0, 3.3f, 90, 3080}, "glass 1");
        ExpectWallRow(p.m_ring[2], {360, 40, kRandomWord, 0, 3.0f, 90, 3080}, "glass 2");
        EXPECT_EQ(SoundNames(), std::vector<std::string>{"effect\\EF_GlassWall.wav"});
        EXPECT_TRUE(alive);
    }
    // The rising wall: a slanted crown on frame 0, a wall on 30, and (variant 0 only) a column on 60.
    const struct {
        int id;
        // The three lists run in parallel: entry i gives the launch frame, then layer 0's height
        // and its slant at that launch.
        std::vector<int> frames;
        std::vector<float> firstHeights;
        std::vector<int> tilts;
    } cases[] = {
        {754, {0, 30, 60}, {13, 34, 74}, {25, 90, 90}},
        {883, {0, 30}, {13, 24}, {25, 90}},
    };
    for (const auto& c : cases) {
        sounds.clear();
        // Not const, since the other family's primitives are taken out of it below.
        auto by = Frames(Start(c.id), 120);
        // 754 also runs the repeating ripples (kind 63) of another family: only the wall's own
        // launches count here.
        for (auto it = by.begin(); it != by.end();) {
            // Drops the kind 63 primitives, then the frame itself if nothing is left, because
            // FramesOf would otherwise list it. The iterator moves on through the value erase
            // returns, as the erased one can no longer be advanced.
            std::erase_if(it->second, [](const CEffectPrim* p) { return p->m_kind == 63; });
            it = it->second.empty() ? by.erase(it) : std::next(it);
        }
        ASSERT_EQ(FramesOf(by), c.frames) << c.id;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const std::vector<CEffectPrim*>& prims = by.at(c.frames[i]);
            const CEffectPrim* wall = nullptr;
            for (const CEffectPrim* p : prims)
                if (p->m_kind == 60)
                    wall = p;
            // A frame may hold other kinds beside the wall, so the launch frame alone is not
            // enough: a kind 60 primitive must have been found there.
            ASSERT_NE(wall, nullptr) << c.id << " frame " << c.frames[i];
            EXPECT_EQ(wall->m_size, 16);
            EXPECT_EQ(wall->m_ring[0].height, c.firstHeights[i]) << c.id;
            EXPECT_EQ(wall->m_ring[0].tilt, c.tilts[i]) << c.id;
            EXPECT_EQ(wall->m_ring[2].param, 3080);
            EXPECT_EQ(ActiveLayers(*wall), (std::vector<int>{0, 1, 2}));
        }
        int glass = 0;
        // Adds 1 for each match. The sum must be exactly one over all 120 frames, although the
        // wall is launched two or three times.
        for (const std::string& w : SoundNames())
            glass += w == "effect\\EF_GlassWall.wav";
        EXPECT_EQ(glass, 1) << c.id << " on frame 30";
    }
}

// Plants a wrong offset before every frame and looks for {0, -80, 0} after it. Frame 0 launches
// the wall while frames 1 and 2 do not, so both paths are covered; a frame that left out the step
// would still show {1, 2, 3}.
TEST_F(LayeredWallsTest, TheGlassWallStepsItsAnimationOnFrameZeroAndOnFramesWithoutALaunch) {
    maps::StrFile str;
    str.layers.clear();
    for (int i = 0; i < 2; ++i) {
        str.layers.push_back(maps::StrLayer{{"t0"}, 2});
        maps::StrKey a, b;
        b.frame = 90;
        str.layerKeys.push_back({a, b});
    }
    // Must be written before Start, as the animation is expected to be loaded by the time Start
    // returns.
    folder.Write("data/texture/effect/SafetyWall.str", str.Build());
    CVelEffect* e = Start(315);
    ASSERT_NE(e->m_strAnim, nullptr);
    for (int f = 0; f < 3; ++f) {
        // An offset no step of this effect uses: the step puts its own back.
        e->m_strOffset = {1, 2, 3};
        Frame(e);
        EXPECT_EQ(PointText(e->m_strOffset), PointText({0, -80, 0})) << "frame " << f;
    }
}

// Checks four shards launched together on frame 0. Size, yaw and pitch are replayed from the seed;
// the other words are fixed and the same for all four.
TEST_F(LayeredWallsTest, ShardsFlyUpTwoOfStoneTwoOfIceWithAShortShake) {
    const uint32_t shakeBefore = mode->m_view->m_shakeStart;
    // Moves the clock on so that a shake started now gets a start value different from the one
    // saved above.
    plat::AdvanceTime(100);
    CVelEffect* e = Start(522);
    const auto by = Frames(e, 5);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    const auto& shards = by.at(0);
    ASSERT_EQ(shards.size(), 4u);
    EXPECT_NE(mode->m_view->m_shakeStart, shakeBefore);
    // One seed serves all four shards, at three draws each in the order size, yaw, pitch.
    plat::SeedRandom(1);
    for (size_t i = 0; i < 4; ++i) {
        const CEffectPrim& p = *shards[i];
        EXPECT_EQ(p.m_kind, 117);
        EXPECT_EQ(TextureOf(p), Cp(i < 2 ? "effect\\stone.bmp" : "effect\\ice.tga"));
        // Gives 3.00 to 3.49 in hundredths: a remainder of 25 makes 3.25.
        EXPECT_FLOAT_EQ(p.m_size, static_cast<float>(300 + R() % 50) / 100);
        EXPECT_EQ(p.m_angleYaw, static_cast<float>(R() % 360));
        EXPECT_EQ(p.m_anglePitch, static_cast<float>(60 + R() % 40));
        EXPECT_EQ(p.m_flags, 1u);
        EXPECT_EQ(PointText(p.m_anchorOffset), PointText({0, 10, 0}));
        EXPECT_EQ(p.m_height, 18);
        EXPECT_EQ(p.m_speed, 1.0f);
        EXPECT_EQ(p.m_speedAccel, 0.01f);
        EXPECT_EQ(p.m_changeFrame, 12);
        EXPECT_EQ(p.m_changeSpeed, -1.2f);
        EXPECT_EQ(p.m_changeSpeedAccel, 0);
        // Tied to the effect's duration, so the fade begins 10 before its end whatever that
        // duration is.
        EXPECT_EQ(p.m_fadeOutFrame, GetEffectDurationOf(522) - 10);
        EXPECT_EQ(p.m_alpha, 20);
    }
}
