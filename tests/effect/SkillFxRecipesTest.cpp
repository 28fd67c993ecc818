// The recipes of the older primitive effects, one row per effect and frame: flash rings and light
// rays on the screen, rings, cylinders and discs, sprites round the owner and thrown at a target,
// particle bursts and textured quads. Each row gives what the frame launches (kinds in launch
// order) and the settings of one of them; the frame runs alone, so the primitive still holds the
// values it was launched with.
#include "SkillFxFixture.h"

#include "effect/EffectDispatch.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"

#include <cmath>
#include <functional>
#include <set>

using namespace effect_test;
using skill_fx::Fl;

namespace {

using Fields = std::function<std::vector<float>(const CEffectPrim&)>;

// One expected launch. `kinds` is the full list the frame must launch, while `at` picks the single
// primitive that `fields` turns into numbers, so `at` must be a valid index into `kinds`.
// `expected` must follow the order of the values in `fields`. When `kinds` is empty, the texture,
// duration, fields and expected values are ignored.
struct Recipe {
    int id;
    int frame;
    std::vector<int> kinds; ///< what the frame launches, in order
    size_t at;              ///< the primitive whose settings the row gives
    const char* texture;    ///< its first texture ("" for sprites)
    // Any negative value skips the comparison in Check, while 0 or more must match exactly.
    int duration; ///< -1: drawn at random, not checked here
    Fields fields;
    std::vector<float> expected;
    // Compared with everything heard on the frame, not with one primitive's sound. Rows that
    // sample different primitives of the same frame therefore repeat the same list, as the three
    // rows of effect 942 do.
    std::vector<std::string> waves = {}; ///< heard on that frame
};

// Runs a single frame of an effect by setting its counter and calling its row, then compares what
// appeared with a Recipe. Frames before the chosen one are not played, so state they would have
// built up has to be set by the test.
class SkillFxRecipesTest : public SkillFxTest {
  protected:
    /// Frame `f` of the effect's row run alone: what it launched, in order.
    std::vector<CEffectPrim*> At(CVelEffect* e, int f) {
        // Primitives from earlier calls stay in the effect's list, so the launch is found as the
        // difference from this snapshot. That lets one effect be asked for several frames, in
        // whatever order the test likes.
        const std::set<CEffectPrim*> before(e->m_primList.begin(), e->m_primList.end());
        // The counter is not put back afterwards. A row may also move it itself: effect 160 leaves
        // it at 0 after frame 9998.
        e->m_frame = f;
        // The row is called directly instead of through OnProcess, which the fixture's Frame uses.
        RunEffectRow(*e, EffectRowOf(e->m_effectId));
        std::vector<CEffectPrim*> out;
        // Walking the list rather than a set keeps the launch order, on which `kinds` and `at`
        // depend.
        for (CEffectPrim* p : e->m_primList)
            if (!before.count(p))
                out.push_back(p);
        return out;
    }
    CVelEffect* Start(int id) {
        // A fixed rotation keeps the expected headings from depending on how the player last
        // stood.
        world->m_player->m_rotation = 0;
        // The player's skill on a monster 30 units east: thrown pictures aim there.
        CVelEffect* e = LaunchSkillAt(id, PlayerPos() + vector3d{30, 0, 0});
        // ASSERT_NE cannot be used here, because it returns without a value and this method
        // returns the effect.
        EXPECT_NE(e, nullptr) << id;
        return e;
    }
    // Compares one row with a freshly started effect. A failed ASSERT leaves this method and not
    // the test, so CheckAll still goes on to the next row.
    void Check(const Recipe& r, CVelEffect* e) {
        // Drops whatever was heard while the effect was being launched, so the sounds compared
        // below belong to this frame.
        waves.clear();
        const auto launched = At(e, r.frame);
        const std::string where = std::to_string(r.id) + " frame " + std::to_string(r.frame);
        ASSERT_EQ(KindsOf(launched), r.kinds) << where;
        // A frame without primitives must also be silent. It has to return here, since
        // `launched.at` would throw on an empty list.
        if (r.kinds.empty()) {
            EXPECT_TRUE(waves.empty()) << where;
            return;
        }
        const CEffectPrim& p = *launched.at(r.at);
        EXPECT_EQ(TextureOf(p), r.texture) << where;
        if (r.duration >= 0) {
            EXPECT_EQ(p.m_duration, r.duration) << where;
        }
        const std::vector<float> got = r.fields(p);
        // The sizes must agree before the loop uses one index for both lists. EXPECT_FLOAT_EQ
        // tolerates a difference of a few last digits, so expected values are written as fractions
        // such as 170.0f / 6 instead of rounded decimals.
        ASSERT_EQ(got.size(), r.expected.size()) << where;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_FLOAT_EQ(got[i], r.expected[i]) << where << " field " << i;
        EXPECT_EQ(WaveNames(), r.waves) << where;
    }
    // Each row gets a new effect, so nothing a row leaves behind, such as a moved frame counter or
    // a changed duration, reaches the next. The random source is not seeded again between rows,
    // which is why values drawn at random are left out of the tables.
    void CheckAll(const std::vector<Recipe>& recipes) {
        for (const Recipe& r : recipes)
            Check(r, Start(r.id));
    }
};

// Turns one bit into 1 or 0 so it fits among the floats. The other bits go unchecked, unlike in
// rows that compare the whole of `m_flags` through Fl.
float Flag(uint32_t flags, uint32_t bit) { return (flags & bit) ? 1.0f : 0.0f; }

// For frames that must launch nothing. The fields named in such a row are placeholders.
const std::vector<int> kNone;

} // namespace

TEST_F(SkillFxRecipesTest, FlashRingsRaysAndSandOnTheScreen) {
    // Some of the numbers belong together. In effect 128 the speed 7 and acceleration -0.175
    // cancel over the life of 40 frames, since 7 / 40 = 0.175. In effect 82 the radius 370 shrinks
    // by 18.5 a frame and is used up in 20 frames.
    const Fields ring = [](const CEffectPrim& p) {
        return std::vector<float>{p.m_anchorOffset.y, Flag(p.m_flags, 0x1), p.m_arcAngle,   p.m_maxSize,
                                  p.m_radius,         p.m_radiusSpeed,      p.m_radiusAccel, p.m_alpha,
                                  p.m_maxAlpha,       p.m_alphaSpeed,       Fl(p.m_fadeOutFrame)};
    };
    // A ray starts at alpha 0 and climbs to its maximum in ten frames: 200 at 20 a frame for
    // effects 40 and 215, 150 at 15 a frame for effect 82.
    const Fields ray = [](const CEffectPrim& p) {
        return std::vector<float>{p.m_anchorOffset.y, p.m_alpha, p.m_maxAlpha, p.m_alphaSpeed,
                                  Fl(p.m_fadeOutFrame)};
    };
    const std::vector<int> twentyRays(20, 3);
    // Frame 30 of effect 40 launches the ring before its twenty rays, so index 0 samples the ring
    // and index 1 the first ray.
    std::vector<int> ringAndRays{4};
    ringAndRays.insert(ringAndRays.end(), twentyRays.begin(), twentyRays.end());
    CheckAll({
        {128, 0, {4}, 0, "effect\\alpha_center.tga", 40, ring,
         {-20, 0, 10, 10, 0, 7, -0.175f, 255, 255, 0, 0},
         {"effect\\black_overthrust.wav", "effect\\EF_StoneCurse.wav"}},
        {121, 0, {4}, 0, "effect\\alpha_center.tga", 40, ring,
         {-20, 0, 10, 10, 0, 7, -0.175f, 255, 255, 0, 0}, {"effect\\EF_StoneCurse.wav"}},
        {40, 30, ringAndRays, 0, "effect\\alpha_down.tga", 40, ring,
         {-40, 1, 36, 0, 100, 0, 0, 0, 170, 170.0f / 6, 27},
         {"effect\\EF_Signum.wav", "effect\\EF_Bash.wav"}},
        {40, 30, ringAndRays, 1, "EFFECT\\alpha_center.tga", 35, ray, {-40, 0, 200, 20, -1},
         {"effect\\EF_Signum.wav", "effect\\EF_Bash.wav"}},
        {40, 29, kNone, 0, "", 0, ray, {}},
        {82, 0, {4, 3, 3, 3, 3, 3}, 0, "effect\\alpha_down.tga", 20, ring,
         {-40, 1, 36, 0, 370, -18.5f, 0, 0, 130, 130.0f / 6, 10}},
        {82, 0, {4, 3, 3, 3, 3, 3}, 5, "EFFECT\\alpha_center.tga", 20, ray, {-40, 0, 150, 15, 14}},
        {215, 0, twentyRays, 19, "EFFECT\\alpha_center.tga", 40, ray, {-40, 0, 200, 20, 27}},
    });
    // Effect 128 lasts 9999 frames from its first; the bash's quad grows and then stops growing.
    CVelEffect* curse = Start(128);
    At(curse, 0);
    EXPECT_EQ(curse->m_duration, 9999);
    CheckAll({
        {82, 50, {15}, 0, "effect\\ring_liner.tga", 30,
         [](const CEffectPrim& p) {
             // The change values take over at frame 15, half way through the life of 30. They are
             // matched to the rest of it: 15 frames at -1/30 use up a speed of 0.5.
             return std::vector<float>{p.m_angleRoll,        p.m_widthSpeed,       p.m_widthAccel,
                                       p.m_heightSpeed,      p.m_heightAccel,      p.m_anchorOffset.y,
                                       p.m_alpha,            Fl(p.m_fadeOutFrame), Fl(p.m_changeFrame),
                                       p.m_changeWidthSpeed, p.m_changeHeightAccel};
         },
         {90, 1.5f, 0.15f, 1.5f, 0.15f, -7, 150, 20, 15, 0.5f, -1.0f / 30}},
        {46, 0, {0}, 0, "effect\\sand1.bmp", -1,
         [](const CEffectPrim& p) {
             // The grain's life and place are drawn at random, so this row leaves them out and the
             // sand grain test below checks their ranges.
             return std::vector<float>{Fl(p.m_flags), p.m_width, p.m_height, p.m_alpha};
         },
         {8, 30, 30, 128}},
        {46, 1, kNone, 0, "", 0, ray, {}},
        {46, 60, kNone, 0, "", 0, ray, {}},
    });
}

// This has a test of its own because a recipe with no kinds demands silence, so the table cannot
// describe a frame by its sound alone.
TEST_F(SkillFxRecipesTest, TheBashIsHeardOnItsFrameThirtySeven) {
    CVelEffect* e = Start(82);
    // Check does this for the table rows; a test that calls At directly has to clear the list
    // itself.
    waves.clear();
    At(e, 37);
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\EF_Bash.wav"});
}

TEST_F(SkillFxRecipesTest, SandGrainsLiveUpToAHundredFramesLessThanTheStorm) {
    CVelEffect* e = Start(46);
    // Even frames from 0 to 58 launch one grain each. The table above covers the quiet ones, with
    // frame 1 for the odd frames and frame 60 for the end of the storm.
    for (int f = 0; f < 60; f += 2) {
        const auto grain = At(e, f);
        ASSERT_EQ(grain.size(), 1u) << f;
        // The bounds admit lives of 81 to 180 frames, as if 0 to 99 were taken off 180.
        EXPECT_GT(grain[0]->m_duration, 180 - 100) << f;
        EXPECT_LE(grain[0]->m_duration, 180) << f;
        // Fading covers the last third, with the third rounded down: a grain of 180 frames starts
        // at 120, and one of 100 frames at 100 - 33 = 67.
        EXPECT_EQ(grain[0]->m_fadeOutFrame, grain[0]->m_duration - grain[0]->m_duration / 3) << f;
        // Up to 500 pixels left and 140 right of the owner's screen point, near the top.
        EXPECT_GE(grain[0]->m_anchorOffset.x, -500) << f;
        // The lower limits are inclusive and the upper ones exclusive, so an offset of exactly 140
        // fails.
        EXPECT_LT(grain[0]->m_anchorOffset.x, 140) << f;
        EXPECT_GE(grain[0]->m_anchorOffset.y, -240) << f;
        EXPECT_LT(grain[0]->m_anchorOffset.y, -190) << f;
    }
}

TEST_F(SkillFxRecipesTest, RingsCylindersAndDiscs) {
    // Effect 36 fades its cylinders in from alpha 0 at 128 / 6 a frame, so they reach 128 after
    // six frames.
    const Fields cylinder = [](const CEffectPrim& p) {
        return std::vector<float>{Fl(p.m_flags), p.m_maxSize,    p.m_topRadius,  p.m_height,
                                  p.m_heightSpeed, p.m_heightAccel, p.m_spinSpeed, p.m_spinAccel,
                                  p.m_arcAngle,  p.m_alpha,       p.m_maxAlpha,  p.m_alphaSpeed,
                                  Fl(p.m_fadeOutFrame)};
    };
    const Fields ring = [](const CEffectPrim& p) {
        // Many rings here slow by -speed / life * 0.5, which takes away half the speed over their
        // life. With speed 1 and 30 frames that is -1/60 a frame, so the ring ends at 0.5 and
        // never turns back.
        return std::vector<float>{Flag(p.m_renderFlags, 0x200),
                                  Fl(p.m_flags),
                                  p.m_anchorOffset.y,
                                  p.m_anglePitch,
                                  p.m_radius,
                                  p.m_arcAngle,
                                  p.m_maxSize,
                                  p.m_size,
                                  p.m_radiusSpeed,
                                  p.m_radiusAccel,
                                  p.m_alpha,
                                  p.m_maxAlpha,
                                  p.m_alphaSpeed,
                                  Fl(p.m_fadeOutFrame)};
    };
    const Fields orbit = [](const CEffectPrim& p) {
        // Effect 61's `m_speed2Accel` works against `m_speed2` without stopping it: 0.2 / 130 /
        // 1.5 over 130 frames gives back two thirds of 0.2, so -0.2 ends near -0.067.
        return std::vector<float>{p.m_radiusSpeed, p.m_spinSpeed, p.m_speed2, p.m_speed2Accel, p.m_size,
                                  Fl(p.m_fadeOutFrame)};
    };
    // Frame 0 lays both cylinders and the first ring. Frame 14 launches a ring alone, with the
    // same settings.
    const std::vector<int> portal{13, 13, 12};
    // Sixteen quads, then the ring. The rows sample index 0 for the water, 8 for the first quad
    // with the other picture and 16 for the ring, and frame 10 launches eight more quads.
    std::vector<int> pond(16, 15);
    pond.push_back(12);
    CheckAll({
        {36, 0, portal, 0, "effect\\ring_blue.tga", 100, cylinder,
         {0, 3.5f, 3.5f, 40, 0, 0, 4, 0, 36, 0, 128, 128.0f / 6, 94}},
        {36, 0, portal, 1, "effect\\ring_blue.tga", 100, cylinder,
         {0, 4, 4, 50, 0, 0, 5, 0, 36, 0, 128, 128.0f / 6, 94}},
        {36, 0, portal, 2, "effect\\ring_blue.tga", 30, ring,
         {0, 0, -1, 90, 0, 36, 8, 1, 1, -1.0f / 30 * 0.5f, 255, 255, 0, 15}},
        {36, 14, {12}, 0, "effect\\ring_blue.tga", 30, ring,
         {0, 0, -1, 90, 0, 36, 8, 1, 1, -1.0f / 30 * 0.5f, 255, 255, 0, 15}},
        {36, 13, kNone, 0, "", 0, ring, {}},
        {35, 14, {12}, 0, "effect\\ring_blue.tga", 30, ring,
         {0, 0, -1, 90, 0, 36, 8, 1, 1, -1.0f / 30 * 0.5f, 255, 255, 0, 15}, {"effect\\EF_ReadyPortal.wav"}},
        {34, 0, {13}, 0, "effect\\ring_blue.tga", 60, cylinder,
         {1, 4, 4, 0, 5, 0.25f, 2, 0, 36, 255, 255, 0, 0}, {"effect\\EF_Teleportation.wav"}},
        {140, 0, {13}, 0, "effect\\ring_yellow.tga", 250, cylinder,
         {0, 7.5f, 11, 7.5f, 0, 0, 1.5f, 0.03f, 36, 240, 255, 0, 225}},
        {140, 25, {13}, 0, "effect\\ring_yellow.tga", 60, cylinder,
         {0, 7.5f, 10.5f, 7.5f, 0, 0, 1.5f, 0.03f, 36, 240, 255, 0, 30}},
        {122, 0, {13}, 0, "effect\\magic_red.tga", 12,
         [](const CEffectPrim& p) {
             // The speed falls from 0.4 to 0.2 over the 12 frames, and fading starts half way, at
             // frame 6.
             return std::vector<float>{p.m_angleYaw, p.m_anglePitch, p.m_speed,    p.m_speedAccel,
                                       p.m_topRadius, p.m_maxSize,    p.m_height, Fl(p.m_fadeOutFrame)};
         },
         {180, -90, 0.4f, -0.4f / 12 * 0.5f, 7, 4, 3.5f, 6}, {"effect\\assasin_sonicblow.wav"}},
        {942, 0, {12, 14, 12}, 0, "effect\\ring_blue.tga", 30, ring,
         {1, 0, 0, 90, 0, 36, 12, 1, 1.75f, -1.75f / 30 * 0.5f, 0, 255, 17, 10}, {"effect\\wizard_waterball_chulung.wav"}},
        {942, 0, {12, 14, 12}, 1, "effect\\ice.tga", 30, ring,
         {0, 0, 0, 0, 0, 36, 0, 1, 1.15f, -1.15f / 30 * 0.5f, 0, 255, 17, 10}, {"effect\\wizard_waterball_chulung.wav"}},
        {942, 0, {12, 14, 12}, 2, "effect\\ring_blue.tga", 20, ring,
         {1, 0, 0, 90, 0, 36, 12, 1, 1.75f, -1.75f / 20 * 0.5f, 0, 255, 17, 10}, {"effect\\wizard_waterball_chulung.wav"}},
        {48, 0, pond, 0, "effect\\pond_water.bmp", 130,
         [](const CEffectPrim& p) {
             // The water lives 130 frames, against 30 for the quads sampled at index 8.
             return std::vector<float>{Fl(p.m_flags), p.m_alpha, p.m_width, p.m_height, p.m_anchorOffset.y};
         },
         {2, 120, 5, 2.7f, -2}},
        {48, 0, pond, 8, "effect\\alpha_down.tga", 30,
         [](const CEffectPrim& p) {
             return std::vector<float>{p.m_alpha, Fl(p.m_fadeOutFrame), p.m_width, p.m_height};
         },
         {100, 0, 5.5f, 1}},
        {48, 0, pond, 16, "effect\\alpha_center.tga", 25, ring,
         {0, 0, 0, 90, 13, 10, 0, 1.25f, 0.25f, -0.01f, 100, 255, 0, 0}},
        {48, 10, std::vector<int>(8, 15), 0, "effect\\alpha_down.tga", 30,
         [](const CEffectPrim& p) { return std::vector<float>{p.m_alpha}; }, {100}},
        {8, 0, {12, 7}, 0, "EFFECT\\RING_YELLOW.TGA", 80, ring,
         {1, 0, 0, 90, 2, 22.5f, 10, 1, 1.25f, -1.25f / 80 * 0.5f, 200, 255, 0, 40}},
        {8, 2, {7}, 0, "", 40,
         [](const CEffectPrim& p) { return std::vector<float>{p.m_size, Fl(p.m_fadeOutFrame)}; }, {0.2f, 27}},
        {8, 1, kNone, 0, "", 0, ring, {}},
        {61, 0, {12, 12, 7}, 0, "effect\\alpha_down.tga", 158, ring,
         {0, 1, -1, 90, 15, 36, 0, 1, 0, 0, 0, 128, 12.8f, 148}},
        {61, 0, {12, 12, 7}, 1, "effect\\ring_blue.tga", 80, ring,
         {0, 0, -1, 90, 14, 36, 4, 1, -0.15f, 0, 5, 200, 10, 64}},
        {61, 0, {12, 12, 7}, 2, "", 130, orbit, {0.0005f, 2, -0.2f, -0.2f / 130 / -1.5f, 0.7f, 87}},
        {61, 112, {12}, 0, "effect\\ring_blue.tga", 80, ring,
         {0, 0, -1, 90, 14, 36, 4, 1, -0.15f, 0, 5, 200, 10, 64}},
        {61, 140, {7}, 0, "", 130, orbit, {0.0005f, 2, -0.2f, -0.2f / 130 / -1.5f, 0.7f, 87}},
    });
}

TEST_F(SkillFxRecipesTest, SpritesRoundTheOwnerAndThrownAtTheTarget) {
    // The shrinking sprites are timed to their life. Effect 22's first goes from 2.5 to 0.5 in 20
    // frames at -0.1, and effect 33's second from 1.5 to 0 in 25 frames at -0.06.
    const Fields sprite = [](const CEffectPrim& p) {
        return std::vector<float>{Fl(p.m_flags), p.m_anchorOffset.y, Fl(p.m_frameDelay), p.m_size,
                                  p.m_sizeSpeed, p.m_alpha,          p.m_alphaSpeed,     Fl(p.m_fadeOutFrame)};
    };
    CheckAll({
        {53, 0, {5}, 0, "", 50, sprite, {0x200, 0, 2, 1.5f, 0, 255, 0, -1}},
        {622, 0, {5}, 0, "", 100, sprite, {0x200, -4.5f, 2, 2.5f, 0, 255, 0, -1}, {"effect\\EF_ThunderStorm.wav"}},
        {22, 0, {5, 5}, 0, "", 20, sprite, {0, -20, 3, 2.5f, -0.1f, 150, -3, -1}},
        {22, 0, {5, 5}, 1, "", 20, sprite, {0, 0, 2, 1.5f, -0.06f, 120, -1, -1}},
        {22, 1, kNone, 0, "", 0, sprite, {}},
        {601, 0, {5}, 0, "", 20, sprite, {0, -20, 3, 2.5f, -0.1f, 50, -3, -1}},
        {33, 3, {5, 5}, 0, "", 25, sprite, {0, -10, 4, 3, -0.1f, 250, -3, 19}},
        {33, 3, {5, 5}, 1, "", 25, sprite, {0, 0, 2, 1.5f, -0.06f, 150, -2.5f, 19}},
        {33, 4, kNone, 0, "", 0, sprite, {}},
        {62, 0, std::vector<int>(16, 5), 1, "", 85, sprite, {0x400, 0, 3, 1, 0, 150, 0, 65},
         {"effect\\wizard_sightrasher.wav"}},
        {62, 15, std::vector<int>(16, 5), 1, "", 70, sprite, {0x400, 0, 3, 0.5f, 0, 120, 0, 50}},
        {62, 20, kNone, 0, "", 0, sprite, {}},
        {80, 0, {5}, 0, "", 15, sprite, {0x120, -15, 1, 1, 0, 254, 0, -1}, {"effect\\EF_FireBall.wav"}},
        {80, 4, {5}, 0, "", 15, sprite, {0x120, -15, 1, 1, 0, 180, 0, -1}, {"effect\\EF_FireBall.wav"}},
        {80, 8, {5}, 0, "", 15, sprite, {0x120, -15, 1, 1, 0, 130, 0, -1}, {"effect\\EF_FireBall.wav"}},
        {80, 12, {5}, 0, "", 15, sprite, {0x120, -15, 1, 1, 0, 80, 0, -1}, {"effect\\EF_FireBall.wav"}},
        {80, 2, kNone, 0, "", 0, sprite, {}},
        {117, 0, {8}, 0, "", 40,
         [](const CEffectPrim& p) {
             // Start puts the target 30 units away, and a speed of 30 / 40 covers that distance in
             // the life of 40 frames. Changing the distance in Start would change this row.
             return std::vector<float>{p.m_anchorOffset.y, p.m_radius,  p.m_speed,          p.m_speed2,
                                       p.m_pitchSpeed,     p.m_angleRoll, p.m_size, Fl(p.m_trailCount)};
         },
         {-10, 30, 30.0f / 40, 3.5f, -2, 0, 0.75f, 12}, {"effect\\wizard_waterball_chulung.wav"}},
        {162, 0, {21, 21}, 0, "", 320,
         [](const CEffectPrim& p) {
             // The pair starts at alpha 0 and begins to fade out at 256, four fifths of its 320
             // frames.
             return std::vector<float>{p.m_speed, p.m_speedAccel, p.m_alpha, Fl(p.m_fadeOutFrame)};
         },
         {-0.5f, 0, 0, 256}},
        {162, 99999999 - 160, kNone, 0, "", 0, sprite, {}},
    });
}

TEST_F(SkillFxRecipesTest, TheSightBurstSlowsAtItsFrameTwentyAndTheSparklesOfFrameFifteenStartAtEight) {
    CVelEffect* e = Start(62);
    // Frame 15 is run before frame 10 on the same effect, which works because At sets the counter
    // outright.
    const auto late = At(e, 15);
    ASSERT_EQ(late.size(), 16u);
    const CEffectPrim& first = *late[0];
    EXPECT_EQ(first.m_changeFrame, 20);
    // The distance is taken in the ground plane, so the result does not depend on the sprite's
    // angle round the owner or on its height.
    const float r = std::sqrt(first.m_anchorOffset.x * first.m_anchorOffset.x +
                              first.m_anchorOffset.z * first.m_anchorOffset.z);
    EXPECT_FLOAT_EQ(r, 8);
    EXPECT_FLOAT_EQ(first.m_changeAccel.x, -0.004f);
    EXPECT_FLOAT_EQ(first.m_changeAccel.z, 0.004f);
    const auto ring = At(e, 10);
    // Frame 10 adds a ring to the sixteen sprites, launched last and so at index 16.
    ASSERT_EQ(ring.size(), 17u);
    EXPECT_EQ(ring[16]->m_kind, 12);
    EXPECT_EQ(TextureOf(*ring[16]), "effect\\ring_yellow.tga");
    // The sign counts: the ring of effect 8 holds 10 in the same field.
    EXPECT_FLOAT_EQ(ring[16]->m_maxSize, -10);
}

TEST_F(SkillFxRecipesTest, TheTorchTakesItsSizeAndDelayFromMessageFortySixNeverBelowOne) {
    // The map's effect record holds the values; its emitter hands them on as whole numbers.
    const struct {
        // The first value becomes the size and the second the frame delay. Fractions are cut off,
        // not rounded, so 3.7 gives 3; the floor of 1 applies afterwards, so 0.5 becomes 0 and
        // then 1, and -4 also gives 1.
        std::array<float, 4> record;
        float size;
        int delay;
    } cases[] = {{{0, 0.5f, 0, 0}, 1, 1}, {{2.5f, 3.7f, 0, 0}, 2, 3}, {{-4, -2, 0, 0}, 1, 1}, {{6, 2, 0, 0}, 6, 2}};
    for (const auto& c : cases) {
        // Start would launch a skill, which carries no map record, so the effect is launched from
        // the record itself.
        CVelEffect* e = LaunchFromMapRecord(47, c.record);
        ASSERT_NE(e, nullptr);
        const auto torch = At(e, 0);
        ASSERT_EQ(KindsOf(torch), std::vector<int>{5});
        EXPECT_EQ(torch[0]->m_duration, 250);
        EXPECT_EQ(torch[0]->m_flags, 0x200u);
        EXPECT_FLOAT_EQ(torch[0]->m_anchorOffset.y, -10);
        EXPECT_FLOAT_EQ(torch[0]->m_size, c.size) << c.record[0];
        EXPECT_EQ(torch[0]->m_frameDelay, c.delay) << c.record[1];
    }
}

TEST_F(SkillFxRecipesTest, ChimneySmokeRisesInOneToFourPuffs) {
    std::set<size_t> counts;
    // The number of puffs is random, so many seeds are tried. Fixed seeds keep the result the same
    // on each run.
    for (int seed = 1; seed < 40; ++seed) {
        plat::SeedRandom(seed);
        // No skill launches the smoke (the game mode hands id 44 to its smoke class): it is
        // launched on its owner, and takes no point.
        const auto puffs = At(LaunchOn(OwnerKind::Player, 44), 0);
        counts.insert(puffs.size());
        // The direction check below allows a little slack: the sine of 75 degrees is about 0.966,
        // above the limit of 0.95. The absolute value makes it hold whichever sign y has.
        for (const CEffectPrim* p : puffs) {
            EXPECT_EQ(p->m_kind, 5);
            EXPECT_EQ(p->m_duration, 50);
            EXPECT_FLOAT_EQ(p->m_anchorOffset.y, -9);
            EXPECT_FLOAT_EQ(p->m_rollSpeed, 0.75f);
            EXPECT_FLOAT_EQ(p->m_size, 1.5f);
            // Fading covers the last third, as with the sand grains: 50 - 50 / 3 = 34 in whole
            // numbers.
            EXPECT_EQ(p->m_fadeOutFrame, 34);
            // Steeply up: 75 to 104 degrees about x.
            EXPECT_GT(std::fabs(p->m_dirMatrix.Transform({0, 0, 1}).y), 0.95f);
        }
    }
    // Comparing the whole set checks both ways: no launch gives 0 or more than 4 puffs, and each
    // count from 1 to 4 turns up for some seed.
    EXPECT_EQ(counts, (std::set<size_t>{1, 2, 3, 4}));
}

TEST_F(SkillFxRecipesTest, ParticleBursts) {
    const Fields spark = [](const CEffectPrim& p) {
        return std::vector<float>{p.m_radiusSpeed, p.m_speed2, p.m_size, p.m_rollSpeed, p.m_alpha,
                                  Fl(p.m_fadeOutFrame)};
    };
    // Effect 81's cone loses half its speed over 15 frames, from 0.7 to 0.35.
    const Fields cone = [](const CEffectPrim& p) {
        return std::vector<float>{p.m_angleYaw,   p.m_anglePitch, p.m_anchorOffset.y, p.m_speed,
                                  p.m_speedAccel, p.m_topRadius,  p.m_maxSize,        p.m_height,
                                  Fl(p.m_fadeOutFrame)};
    };
    CheckAll({
        {81, 0, {13}, 0, "effect\\ring_yellow.tga", 15, cone,
         {180, -90, -10, 0.7f, -0.7f / 15 * 0.5f, 11, 6, 2.5f, 8}},
        {81, 20, kNone, 0, "", 0, cone, {}},
        {100, 0, std::vector<int>(12, 7), 11, "", 50, spark, {0.2f, -2, 0.8f, 0, 255, 35},
         {"effect\\hunter_removetrap.wav"}},
        {100, 7, std::vector<int>(12, 7), 0, "", 50, spark, {0.2f, -2, 0.8f, 0, 255, 35}},
        {100, 1, kNone, 0, "", 0, spark, {}},
        {18, 0, std::vector<int>(10, 6), 9, "", 50,
         [](const CEffectPrim& p) { return std::vector<float>{Fl(p.m_fadeOutFrame)}; }, {34},
         {"effect\\EF_Steal.wav"}},
        {171, 5, {5}, 0, "", 10, spark, {0, 0, 0.8f, 3, 70, 8}},
        {171, 6, kNone, 0, "", 0, spark, {}},
        {72, 0, {7}, 0, "", 300,
         [](const CEffectPrim& p) {
             // Reading the first key with `at` throws if the spiral was launched without keys. The
             // key, -0.15, is the starting radius speed with its sign turned, and the spin drops
             // from 8 to 5 over 300 frames at -0.01.
             return std::vector<float>{p.m_radius,   p.m_radiusSpeed, p.m_speed2,
                                       p.m_angleYaw, p.m_spinSpeed,   p.m_spinAccel,
                                       p.m_size,     Fl(p.m_hasRadiusKeys), p.m_keyValues.at(0)};
         },
         {0.1f, 0.15f, 0.15f, 2, 8, -0.01f, 1.2f, 1, -0.15f}},
    });
}

TEST_F(SkillFxRecipesTest, TheSparkConeThrowsSparksFromItsSecondWaveOn) {
    CVelEffect* e = Start(81);
    // At jumps straight to frame 20, so the repeat count is set by hand. A fresh effect launches
    // nothing on that frame, as the row for effect 81 in ParticleBursts shows.
    e->m_repeatCount = 2;
    std::vector<int> kinds{13, 5, 5, 5, 5, 6, 6, 6, 6};
    const auto wave = At(e, 20);
    ASSERT_EQ(KindsOf(wave), kinds);
    // Radius and size are each 2 larger than in the cone of frame 0, which has 11 and 6.
    EXPECT_FLOAT_EQ(wave[0]->m_topRadius, 13);
    EXPECT_FLOAT_EQ(wave[0]->m_maxSize, 8);
    for (size_t i = 1; i < wave.size(); ++i) {
        EXPECT_EQ(wave[i]->m_trailCount, 3) << i;
        EXPECT_GE(wave[i]->m_duration, 6) << i;
        EXPECT_LT(wave[i]->m_duration, 30) << i;
        // Each spark shrinks to nothing exactly at the end of its life: a size of 1 over 20 frames
        // would give -0.05.
        EXPECT_FLOAT_EQ(wave[i]->m_sizeSpeed, -wave[i]->m_size / Fl(wave[i]->m_duration)) << i;
        // Forward sparks fly within 40 degrees of the heading (180), backward ones behind it.
        const float yaw = wave[i]->m_angleYaw;
        // The kind tells the two groups apart. Backward yaws are not wrapped at 360, so their
        // range is 180 + 180 with 40 degrees either way, that is 320 up to 400.
        if (wave[i]->m_kind == 5)
            EXPECT_TRUE(yaw >= 140 && yaw < 220) << yaw;
        else
            EXPECT_TRUE(yaw >= 320 && yaw < 400) << yaw;
    }
    // With the same repeat count of 2, frame 40 brings no further wave.
    EXPECT_TRUE(At(e, 40).empty());
}

TEST_F(SkillFxRecipesTest, TheRisingSpiralsEndMovesWithEachLaunch) {
    CVelEffect* e = Start(72);
    At(e, 0);
    EXPECT_EQ(e->m_duration, 500);
    // This must be the same effect as above, because the point is that the frame replaces the 500
    // already stored.
    At(e, 250);
    EXPECT_EQ(e->m_duration, 250);
}

TEST_F(SkillFxRecipesTest, TexturedQuads) {
    const Fields quad = [](const CEffectPrim& p) {
        // The last value is the number of textures, which tells a still quad (1) from an animated
        // one, such as the ball of effect 93 with 6.
        return std::vector<float>{Fl(p.m_flags),      Flag(p.m_renderFlags, 2), Flag(p.m_renderFlags, 0x200),
                                  p.m_anchorOffset.y, p.m_width,                p.m_height,
                                  p.m_widthSpeed,     p.m_alpha,                Fl(p.m_loop),
                                  Fl(p.m_frameDelay), Fl(p.m_fadeOutFrame),     Fl(p.m_textures.size())};
    };
    // Effects 94 and 452 are held to the same numbers on frames 0 and 10 and differ in their
    // pictures. Their short quad starts at width 0 and grows 2.5 a frame for 10 frames, to 25.
    CheckAll({
        {160, 0, {15}, 0, "effect\\party.tga", 9999,
         [](const CEffectPrim& p) {
             // The colour is checked for this marker, while the other quads are compared without
             // it.
             return std::vector<float>{p.m_angleYaw, p.m_angleRoll, p.m_spinSpeed, p.m_width, p.m_height,
                                       Fl(p.m_red),  Fl(p.m_green), Fl(p.m_blue)};
         },
         {0, 90, 0, 4, 4, 50, 50, 253}},
        {93, 0, {15, 15}, 0, "effect\\thunder_center.bmp", 20, quad,
         {0x440, 1, 0, -5, 3.5f, 3.5f, 0, 170, 1, 4, -1, 1}, {"effect\\hunter_shockwavetrap.wav"}},
        {93, 0, {15, 15}, 1, "effect\\thunder_ball_a.bmp", 20, quad,
         {0x440, 1, 0, -5, 4.5f, 4.5f, 0, 255, 1, 1, -1, 6}, {"effect\\hunter_shockwavetrap.wav"}},
        {94, 0, {15}, 0, "effect\\thunder_pang.bmp", 10, quad, {0x40, 1, 1, -5, 0, 0, 2.5f, 255, 1, 4, 1, 1}},
        {94, 10, {15}, 0, "effect\\thunder_plazma_blast_a.bmp", 300, quad,
         {0x40, 1, 1, -5, 7.5f, 7.5f, 0, 255, 1, 1, -1, 5}},
        {94, 20, {15}, 0, "effect\\thunder_pang.bmp", 10, quad, {0x40, 1, 1, -5, 0, 0, 2.5f, 255, 1, 4, 1, 1}},
        {452, 0, {15}, 0, "effect\\pokjuk_d.bmp", 10, quad, {0x40, 1, 1, -5, 0, 0, 2.5f, 255, 1, 4, 1, 1}},
        {452, 10, {15}, 0, "effect\\twirl_soft.bmp", 300, quad, {0x40, 1, 1, -5, 7.5f, 7.5f, 0, 255, 1, 1, -1, 5}},
        {116, 0, {15}, 0, "effect\\water_out_a.bmp", 250, quad,
         {0x140, 1, 0, -5, 3.5f, 3.5f, 0, 255, 1, 5, -1, 3}, {"effect\\wizard_waterball_chulung.wav"}},
    });
}

TEST_F(SkillFxRecipesTest, ThrownQuadsFlyToTheTargetWithinTheirLife) {
    CVelEffect* e = Start(93);
    const auto balls = At(e, 0);
    ASSERT_EQ(balls.size(), 2u);
    for (const CEffectPrim* p : balls)
        // 30 units in 20 ticks.
        EXPECT_FLOAT_EQ(p->m_speed, -30.0f / 20);
    CVelEffect* spout = Start(116);
    const auto rising = At(spout, 0);
    ASSERT_EQ(rising.size(), 1u);
    // The spout rises 25 units over its 250 ticks, 0.1 a tick, and up is negative y.
    EXPECT_FLOAT_EQ(rising[0]->m_velocity.y, -25.0f / 250);
}

TEST_F(SkillFxRecipesTest, AMarkerUnderTheOwnerIsLaidAgainWhenItStartsOver) {
    CVelEffect* e = Start(160);
    // The quad laid here lives 9999 frames, so the one laid at frame 9998 follows it without a
    // gap.
    EXPECT_EQ(At(e, 0).size(), 1u);
    EXPECT_TRUE(At(e, 500).empty());
    // The first quad is still in the effect's list, but At leaves it out, so the 1 counts the new
    // one.
    EXPECT_EQ(At(e, 9998).size(), 1u);
    // The row itself rewinds the counter, since At had set it to 9998.
    EXPECT_EQ(e->m_frame, 0);
}
