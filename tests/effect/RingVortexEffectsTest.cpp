// Ground rings, rising rings, flash rings, ring pulses and the tetra vortex: what each id launches
// on which tick, the layers' words, the rising rings' random words drawn again from the seeded
// source, the sounds of the vortex and what the rows do to the owner.
#include "NewerFxFixture.h"

#include "actor/Projectiles.h"
#include "effect/skill/NewerFx.h"
#include "effect/skill/SkillFx.h"
#include "velmap/EffectScene.h"

#include <cmath>
#include <limits>

using namespace effect_test;

namespace {

// Helpers for building calls by hand and for sorting what an effect launches, or does to its
// owner, by frame number.
class RingVortexEffectsTest : public NewerFxTest {
  protected:
    /// The launches of one kind over frames 0 to n - 1, by frame.
    std::map<int, std::vector<CEffectPrim*>> KindByFrame(CVelEffect* e, int kind, int n) {
        // A frame without a primitive of the kind gets no key, so the keys alone tell when
        // launches happened.
        std::map<int, std::vector<CEffectPrim*>> out;
        for (const auto& [f, prims] : Frames(e, n))
            for (CEffectPrim* p : prims)
                if (p->m_kind == kind)
                    out[f].push_back(p);
        return out;
    }
    /// A call as a row makes it: the first text and the numbers in their order.
    static EffectCall RingCall(const char* texture, std::initializer_list<int> numbers) {
        // Arguments that are not listed keep the defaults of EffectCall.
        EffectCall c;
        c.texts[0] = texture;
        int i = 0;
        for (int n : numbers)
            c.args[i++] = n;
        return c;
    }
    /// The player's render flags before and after each of the effect's frames 0 to n - 1: the
    /// frames on which the row set all of `bits`.
    std::vector<int> FramesWithOwnerBits(CVelEffect* e, uint32_t bits, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            // Cleared before each frame, so a bit counts only for the frame that set it.
            world->m_player->m_renderFlags = 0;
            // Read before Frame runs, because running the frame moves the counter on.
            const int f = e->m_frame;
            Frame(e);
            // Comparing with the whole mask demands all the bits together; a plain non-zero test
            // would accept one of them.
            if ((world->m_player->m_renderFlags & bits) == bits)
                out.push_back(f);
        }
        return out;
    }
    static float Deg(int a) { return static_cast<float>(a) * 3.14159265f / 180.0f; }
};

} // namespace

// Runs each id for frames 0 to 300 and compares the complete list of launch frames, so an extra
// launch fails as much as a missing one.
TEST_F(RingVortexEffectsTest, EachIdLaunchesItsRingsOnItsTicks) {
    const struct {
        int id;
        int kind;
        std::vector<int> frames; // frames 0 to 300 that launch the kind
        size_t perFrame;
        const char* texture;
    } cases[] = {
        {223, 31, {0}, 1, "effect\\ring_white.tga"},
        {225, 31, {0}, 1, "effect\\ring_red.tga"},
        {237, 31, {0}, 1, "effect\\magic_green.tga"},
        {773, 31, {0}, 1, "effect\\ring_purple.tga"},
        {938, 31, {0}, 1, "effect\\ring_brown.tga"},
        {261, 31, {0}, 1, "effect\\ring_yellow.tga"},
        {718, 137, {0}, 3, "effect\\ring_white.tga"},
        {800, 137, {0}, 3, "effect\\ring_red.tga"},
        {899, 137, {0}, 6, "effect\\ring_blue.tga"},
        {970, 137, {0}, 7, "effect\\ring_red.tga"},
        {804, 140, {80}, 1, "effect\\tv-1.bmp"},
        {973, 140, {80}, 1, "effect\\tv-1.bmp"},
        {805, 139, {0}, 2, "effect\\ring_white.tga"},
        {822, 63, {0, 100, 200, 300}, 1, "effect\\ring_white.tga"},
        {825, 63, {0, 100, 200, 300}, 1, "effect\\ring_white.tga"},
        {829, 63, {0, 100, 200, 300}, 1, "effect\\ring_white.tga"},
    };
    for (const auto& c : cases) {
        // 301 frames are needed to include frame 300, where the ring pulses launch for the fourth
        // time.
        const auto by = KindByFrame(Start(c.id), c.kind, 301);
        EXPECT_EQ(FramesOf(by), c.frames) << c.id;
        for (const auto& [f, prims] : by) {
            ASSERT_EQ(prims.size(), c.perFrame) << c.id << "@" << f;
            for (const CEffectPrim* p : prims) {
                EXPECT_EQ(TextureOf(*p), c.texture) << c.id;
                EXPECT_EQ(p->m_renderFlags, 5u) << c.id;
            }
        }
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(pendingCalls.empty()) << pendingCalls.front();
}

// One primitive carries four layers that differ in start angle and radius alone: 0, 90, 180 and
// 270 degrees with radii 1, 2, 3 and 4. The other words come from the row's variant and are the
// same on the four layers.
TEST_F(RingVortexEffectsTest, GroundRingsGrowFromFourLayersInTheirVariantsWords) {
    const struct {
        int id;
        float size;
        float heightScale;
        int tilt;
        // Expected in the layer's param word.
        int fade;
        float accel;
    } cases[] = {
        {223, 0, 15, 70, 2, 0}, {225, 0, 25, 80, 0, 0}, {263, 0, 25, 80, 1, 0},  {886, 17, 25, 80, 3, 0},
        {934, 0, 25, 80, 4, 0}, {936, 0, 25, 80, 4, 0}, {261, 0, 25, 80, 0, 99},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto prims = Frame(e);
        ASSERT_EQ(prims.size(), 1u) << c.id;
        const CEffectPrim& p = *prims[0];
        EXPECT_EQ(p.m_kind, 31) << c.id;
        EXPECT_EQ(p.m_size, c.size) << c.id;
        EXPECT_EQ(p.m_speedAccel, c.accel) << c.id;
        // The primitive lasts as long as the effect that launched it.
        EXPECT_EQ(p.m_duration, e->m_duration) << c.id;
        for (int k = 0; k < 4; ++k) {
            const RingSlot& s = p.m_ring[k];
            EXPECT_EQ(s.active, 1) << c.id;
            EXPECT_EQ(s.tick, 0) << c.id;
            EXPECT_EQ(s.arc, 360) << c.id;
            EXPECT_EQ(s.height, c.heightScale) << c.id;
            EXPECT_EQ(s.tilt, c.tilt) << c.id;
            EXPECT_EQ(s.startAngle, 90 * k) << c.id;
            EXPECT_EQ(s.alpha, 0) << c.id;
            EXPECT_EQ(s.radius, F(k + 1)) << c.id;
            EXPECT_EQ(s.param, c.fade) << c.id;
            EXPECT_EQ(s.extra[1], 0.0f) << c.id;
        }
        // The second frame launches nothing, so the rings belong to the first frame alone.
        EXPECT_TRUE(Frame(e).empty()) << c.id;
    }
}

// The builder draws its words at random, so the test seeds the source, launches, seeds it again
// with the same value and repeats the draws. This works only while both sides draw the same
// numbers in the same order: the size first, where the variant draws one, then for each layer the
// tick, the distance, the angle and the radius. One draw more or less in the builder shifts the
// numbers after it.
TEST_F(RingVortexEffectsTest, RisingRingWordsReplayFromTheSeededSource) {
    const struct {
        int variant;
        bool aimed;
    } cases[] = {{3, false}, {0, false}, {11, false}, {12, false},
                 {7, false}, {10, true}, {12, true},  {2, true}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(970);
        e->m_frame = 0;
        const vector3d target = PlayerPos() + vector3d{40, -10, 25};
        // Message 14 hands over the address of the target's position. The aimed rings later store
        // the way from the effect to this point in their layers.
        e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&target), 0, 0, 0);
        // The size a plain launch of this kind gets, expected from variants that set none. It is
        // taken before the seeding, so that nothing it may draw can shift the replay.
        const float ownSize = skill_fx::Launch(*e, 137)->m_size;
        const EffectCall call = RingCall("effect\\ring_red.tga", {c.variant});
        plat::SeedRandom(1);
        const auto launched = LaunchedBy(*e, [&] {
            (c.aimed ? newer_fx::LaunchAimedRisingRings : newer_fx::LaunchRisingRings)(*e, call);
        });
        ASSERT_EQ(launched.size(), 1u) << c.variant;
        const CEffectPrim& p = *launched[0];
        EXPECT_EQ(p.m_kind, 137);
        // Starts the sequence over; from here on the test's draws stand for the builder's.
        plat::SeedRandom(1);
        const int v = c.variant;
        // The aimed rings do not know variant 12: it takes the default words.
        const bool twelve = v == 12 && !c.aimed;
        // Variant 7 and the aimed variant 12 match no branch and keep ownSize. Variant 10 draws a
        // size from 4 to 8, and the plain variant 12 picks one of three, each using up one number
        // before the layers begin.
        float size = ownSize;
        if (v == 0 || v == 1)
            size = 4;
        else if (v == 2)
            size = 7;
        else if (v == 3)
            size = 6;
        else if (v == 10)
            size = F(R() % 5 + 4);
        else if (v == 11)
            size = 5;
        else if (twelve)
            size = std::vector<float>{4, 40, 41}[static_cast<size_t>(R() % 3)];
        EXPECT_EQ(p.m_size, size) << v;
        for (int k = 0; k < 4; ++k) {
            const RingSlot& s = p.m_ring[k];
            EXPECT_EQ(s.active, 1) << v;
            EXPECT_EQ(s.arc, 360) << v;
            EXPECT_EQ(s.startAngle, 90 * k) << v;
            EXPECT_EQ(s.alpha, v == 11 ? 50 : twelve ? 130 : 150) << v;
            // Variant 11 gives heights 60, 80, 100 and 120 from the first layer to the last, and
            // the plain variant 12 gives 30, 60, 90 and 120.
            EXPECT_EQ(s.height, v == 11 ? F(60 + 20 * k) : twelve ? F(30 + 30 * k) : 120.0f) << v;
            int tick;
            double d;
            // Variant 10 spreads widest: ticks from 0 to 99 and distances from 0 to 40.
            if (v == 10) {
                tick = R() % 100;
                d = R() % 41;
            } else if (twelve) {
                // Ticks from 50 to 99 and distances from 0 to 16.
                tick = R() % 50 + 50;
                d = R() % 17;
            } else {
                tick = R() % 40 + 60;
                // Only variant 11 draws here, for a distance between 6 and 9. The others use 5
                // without touching the random source, which keeps the following angle in step.
                d = v == 11 ? (R() % 31) * 0.1 + 6 : 5;
            }
            // Drawn once and used for both the cosine and the sine, so the layer's offset lies on
            // a circle of radius d.
            const int a = R() % 360;
            EXPECT_EQ(s.tick, tick) << v << " layer " << k;
            // The tolerance grows with the distance, because the float error of the product does
            // too.
            EXPECT_NEAR(s.extra[0], std::cos(Deg(a)) * d, 1e-3 * (d + 1)) << v << " layer " << k;
            EXPECT_NEAR(s.extra[2], std::sin(Deg(a)) * d, 1e-3 * (d + 1)) << v << " layer " << k;
            EXPECT_EQ(s.extra[1], 0.0f) << v;
            // One of eleven steps from 0.15 to 0.30, and the last number drawn for a layer.
            EXPECT_FLOAT_EQ(s.radius, static_cast<float>((R() % 11) * 0.015 + 0.15)) << v << " layer " << k;
            EXPECT_EQ(s.param, 0) << v;
            EXPECT_EQ(s.tilt, 90) << v;
            // Rings that are not aimed keep a zero vector here, although the effect was told a
            // target.
            const vector3d toTarget = c.aimed ? target - e->m_pos : vector3d{};
            EXPECT_EQ(PointText({s.extra[9], s.extra[10], s.extra[11]}), PointText(toTarget)) << v;
        }
    }
}

// Calls the builder directly with a forced duration. In the cases 40 ticks are raised to 56, while
// 60, 61 and 300 stay. Variants 0 and 2 start dark with ticks 5 apart; variants 22 and 7 start
// lit, each layer 45 weaker than the one before, with no stagger.
TEST_F(RingVortexEffectsTest, FlashRingsStretchAShortEffectAndStartDarkAndStaggered) {
    const struct {
        int duration;
        int base, variant;
        int stretched;
        // One value per layer. The heights fall by one from layer to layer, as in 20, 19, 18, 17.
        std::vector<int> alphas, ticks, heights;
    } cases[] = {
        {40, 25, 0, 56, {0, 0, 0, 0}, {0, -5, -10, -15}, {20, 19, 18, 17}},
        {60, 45, 2, 60, {0, 0, 0, 0}, {0, -5, -10, -15}, {25, 24, 23, 22}},
        {61, 45, 22, 61, {180, 135, 90, 45}, {0, 0, 0, 0}, {15, 14, 13, 12}},
        {300, 25, 7, 300, {160, 115, 70, 25}, {0, 0, 0, 0}, {20, 19, 18, 17}},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(805);
        e->m_frame = 0;
        // Overrides the table's duration, so that the stretching can be checked on both sides of
        // the limit.
        e->m_duration = c.duration;
        const auto launched = LaunchedBy(*e, [&] {
            newer_fx::LaunchFlashRings(*e, RingCall("effect\\ring_white.tga", {c.base, c.variant}));
        });
        ASSERT_EQ(launched.size(), 1u) << c.duration;
        const CEffectPrim& p = *launched[0];
        // Effect and primitive have to agree; a primitive that kept the old 40 would end before
        // its effect.
        EXPECT_EQ(e->m_duration, c.stretched) << c.duration;
        EXPECT_EQ(p.m_duration, c.stretched) << c.duration;
        EXPECT_EQ(p.m_kind, 139);
        EXPECT_EQ(p.m_size, 4.0f);
        // A quarter turn apart, beginning at 180 and wrapping past 360.
        const int spins[4] = {180, 270, 0, 90};
        for (int k = 0; k < 4; ++k) {
            const RingSlot& s = p.m_ring[k];
            EXPECT_EQ(s.active, 1);
            EXPECT_EQ(s.alpha, c.alphas[k]) << c.duration << " layer " << k;
            EXPECT_EQ(s.tick, c.ticks[k]) << c.duration << " layer " << k;
            EXPECT_EQ(s.height, F(c.heights[k])) << c.duration << " layer " << k;
            EXPECT_EQ(s.startAngle, spins[k]);
            EXPECT_EQ(s.radius, 4.1f);
            EXPECT_EQ(s.tilt, 80);
            EXPECT_EQ(s.param, c.variant);
            EXPECT_EQ(s.arc, 360);
        }
    }
    // Id 805 lasts 40 ticks in the table; its rings stretch it to 56.
    CVelEffect* e = Start(805);
    // Runs well past the expected end, so that an effect that lives longer than 56 ticks would
    // show in its frame counter.
    const auto by = Frames(e, 100);
    EXPECT_EQ(FramesOf(by), std::vector<int>{0});
    EXPECT_EQ(e->m_frame, 56);
    EXPECT_FALSE(alive);
}

// A pulse is one primitive with three active layers. They step together: ticks 0, -10 and -20,
// start angles 0, 25 and 50, tilts 2, 3 and 4.
TEST_F(RingVortexEffectsTest, RingPulsesRepeatEveryHundredTicksInTheirVariantsSize) {
    const struct {
        int id;
        float size;
    } cases[] = {{822, 4}, {825, 4}, {827, 8}, {828, 6}, {829, 6}};
    for (const auto& c : cases) {
        const auto by = KindByFrame(Start(c.id), 63, 1000);
        // Ten launches in the first thousand ticks, none at tick 99.
        EXPECT_EQ(FramesOf(by), (std::vector<int>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900})) << c.id;
        for (const auto& [f, prims] : by) {
            ASSERT_EQ(prims.size(), 1u) << c.id;
            const CEffectPrim& p = *prims[0];
            EXPECT_EQ(TexturesOf(p), std::vector<std::string>{"effect\\ring_white.tga"});
            EXPECT_EQ(p.m_size, c.size) << c.id;
            EXPECT_EQ(LayersOn(p), "1110") << c.id;
            for (int k = 0; k < 3; ++k) {
                const RingSlot& s = p.m_ring[k];
                EXPECT_EQ(s.tick, -10 * k);
                EXPECT_EQ(s.arc, 360);
                EXPECT_EQ(s.height, 6.001f);
                EXPECT_EQ(s.startAngle, 25 * k);
                EXPECT_EQ(s.alpha, 0);
                EXPECT_EQ(s.radius, 0.0f);
                EXPECT_EQ(s.tilt, 2 + k);
                EXPECT_EQ(s.param, 100);
                // A layer has 21 ring points, and each starts flat with its flag set.
                for (int i = 0; i < 21; ++i) {
                    EXPECT_EQ(s.pointHeight[i], 0.0f);
                    EXPECT_EQ(s.pointFlag[i], 1);
                }
            }
            // The fourth layer is not active, but its tick and param are still expected to hold
            // these values.
            EXPECT_EQ(p.m_ring[3].tick, 0);
            EXPECT_EQ(p.m_ring[3].param, 4);
        }
    }
}

// Covers the two ways a vortex is started: by a skill aimed at a target, and by a map record whose
// first value can set the size. In both the primitive appears on tick 80.
TEST_F(RingVortexEffectsTest, TheVortexOpensOverTheTargetAtTickEighty) {
    // Launched by the skill at a monster, run to tick 80: the row's variant 4 with its eight
    // pictures, the scheme by id, the size 30 no message gave.
    const struct {
        int id;
        int scheme;
    } launched[] = {{970, 20}, {971, 18}, {972, 17}, {973, 19}, {804, 0}};
    const vector3d target = PlayerPos() + vector3d{60, -20, -30};
    for (const auto& c : launched) {
        CVelEffect* e = LaunchSkillAt(c.id, target);
        ASSERT_NE(e, nullptr) << c.id;
        // This check also does work: it runs frames 0 to 79 and leaves the effect standing right
        // before tick 80.
        ASSERT_TRUE(KindByFrame(e, 140, 80).empty()) << c.id;
        // The vortex is the first call of its row: it draws first on tick 80.
        plat::SeedRandom(1);
        std::vector<CEffectPrim*> vortex;
        // This is the frame of tick 80. Other primitives may be launched in it, so the vortex is
        // picked out by its kind.
        for (CEffectPrim* p : Frame(e))
            if (p->m_kind == 140)
                vortex.push_back(p);
        ASSERT_EQ(vortex.size(), 1u) << c.id;
        const CEffectPrim& p = *vortex[0];
        EXPECT_EQ(p.m_renderFlags, 5u);
        EXPECT_EQ(p.m_duration, 600);
        EXPECT_EQ(p.m_size, 0.0f);
        EXPECT_EQ(LayersOn(p), "1000");
        // Asserted before the loop, which reads eight textures by index.
        ASSERT_EQ(p.m_textures.size(), 8u) << c.id;
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(TextureOf(p, i), "effect\\tv-" + std::to_string(i + 1) + ".bmp");
        // Seeded again, so that the first number drawn below is the one the vortex took for its
        // start angle.
        plat::SeedRandom(1);
        const RingSlot& s = p.m_ring[0];
        EXPECT_EQ(s.tick, 0);
        EXPECT_EQ(s.radius, 30.0f) << c.id;
        // Measured from the player's height, not from the target's.
        EXPECT_EQ(s.extra[7], PlayerPos().y - 10);
        EXPECT_EQ(s.pointFlag[2], c.scheme) << c.id;
        EXPECT_EQ(s.arc, 120) << c.id;
        EXPECT_EQ(s.pointHeight[10], 1.0f) << c.id;
        EXPECT_EQ(s.pointHeight[8], 0.0f);
        EXPECT_EQ(s.alpha, 200);
        // The layer sits 35 above the target, up being negative y; with the target 20 above the
        // player that makes 55 above the player.
        EXPECT_EQ(PointText(LayerPos(s)), PointText(target + vector3d{0, -35, 0})) << c.id;
        // The start angle is the first number after the seeding. A draw placed before it in the
        // same frame would break this check.
        EXPECT_EQ(s.startAngle, R() % 360) << c.id;
        EXPECT_EQ(s.pointFlag[0], 0);
        EXPECT_EQ(s.pointFlag[4], 4);
    }
    // Raised by a map's effect record, whose first value sizes it: none, a negative one or NaN
    // (which the emitter makes 0) leave 30.
    const struct {
        // A positive value becomes the radius as it is, 50 and 12 in these cases.
        int id;
        float value;
        float size;
    } sized[] = {{970, 0, 30},
                 {971, 50, 50},
                 {972, -5, 30},
                 {973, std::numeric_limits<float>::quiet_NaN(), 30},
                 {804, 12, 12}};
    for (const auto& c : sized) {
        CVelEffect* e = LaunchFromMapRecord(c.id, {c.value, 0, 0, 0});
        ASSERT_NE(e, nullptr) << c.id;
        // 81 frames reach from 0 to 80, just far enough to include the launch.
        const auto vortex = KindByFrame(e, 140, 81);
        ASSERT_EQ(vortex.size(), 1u) << c.id;
        // Checked before at(80), which throws for a key that is not there.
        ASSERT_EQ(vortex.count(80), 1u) << c.id;
        ASSERT_EQ(vortex.at(80).size(), 1u) << c.id;
        EXPECT_EQ(vortex.at(80)[0]->m_ring[0].radius, c.size) << c.id;
    }
}

// Same id and target as a launch through the row, but with variant 0: the scheme is 17 where id
// 970 otherwise has 20, and the arc is 135 instead of 120. Position, radius and alpha do not
// change.
TEST_F(RingVortexEffectsTest, TheVortexOfTheOtherVariantTakesTheDefaultScheme) {
    // No row asks for a variant other than 4: the builder is called on its own here.
    CVelEffect* e = Start(970);
    const vector3d target = PlayerPos() + vector3d{60, -20, -30};
    e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&target), 0, 0, 0);
    // Sets the frame on which the row would call the builder, since no frames are run here.
    e->m_frame = 80;
    EffectCall call;
    // The first argument is the variant.
    call.args[0] = 0;
    plat::SeedRandom(1);
    const auto launched = LaunchedBy(*e, [&] { newer_fx::LaunchTetraVortex(*e, call); });
    ASSERT_EQ(launched.size(), 1u);
    const CEffectPrim& p = *launched[0];
    EXPECT_EQ(p.m_kind, 140);
    // The call was given no texts, and the vortex ends up without pictures.
    EXPECT_EQ(p.m_textures.size(), 0u);
    plat::SeedRandom(1);
    const RingSlot& s = p.m_ring[0];
    EXPECT_EQ(s.radius, 30.0f);
    EXPECT_EQ(s.pointFlag[2], 17);
    EXPECT_EQ(s.arc, 135);
    EXPECT_EQ(s.pointHeight[10], 0.0f);
    EXPECT_EQ(s.alpha, 200);
    EXPECT_EQ(PointText(LayerPos(s)), PointText(target + vector3d{0, -35, 0}));
    // The angle is again the first number drawn after the seeding.
    EXPECT_EQ(s.startAngle, R() % 360);
    EXPECT_EQ(s.pointFlag[4], 0);
}

// Runs 120 frames, so a second vortex or a late sound after tick 80 would be caught.
TEST_F(RingVortexEffectsTest, TheVortexSoundsOnItsTicksAndLaunchesNothingElseOfItsKind) {
    CVelEffect* e = Start(970);
    std::vector<int> vortexFrames;
    for (int i = 0; i < 120; ++i) {
        // The recorded sounds are stamped with this tick, so it has to be set before the frame
        // runs.
        tick = e->m_frame;
        for (const CEffectPrim* p : Frame(e))
            if (p->m_kind == 140)
                vortexFrames.push_back(tick);
    }
    EXPECT_EQ(vortexFrames, std::vector<int>{80});
    std::vector<std::pair<int, std::string>> heard;
    for (const Heard& h : waves)
        heard.emplace_back(h.tick, h.wave);
    // Order matters as well as time: the two sounds of tick 0 are expected in this sequence.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "effect\\wizard_meteo.wav"},    {0, "effect\\hunter_blastmine.wav"},
        {10, "effect\\wl_tetravortex.wav"}, {20, "effect\\wl_tetravortex.wav"},
        {50, "effect\\wl_tetravortex.wav"}, {80, "effect\\wl_tetravortex.wav"}};
    EXPECT_EQ(heard, expected);
    for (const Heard& h : waves)
        EXPECT_EQ(h.y, 0.0f);
}

// Looks at what the rows do to the player, not at what they launch. The player's flags are reset
// before each frame, so the listed ticks are those on which the row itself set the bits.
TEST_F(RingVortexEffectsTest, TheRowsTintFlashAndFlickerTheOwner) {
    {
        // Id 805 marks the owner on the ticks whose remainder by 5 is 0 or 1.
        CVelEffect* e = Start(805);
        EXPECT_EQ(FramesWithOwnerBits(e, 0x1, 12), (std::vector<int>{0, 1, 5, 6, 10, 11}));
    }
    {
        CVelEffect* e = Start(934);
        // Both bits appear together on ticks 12 to 33 whose remainder by 4 is 0 or 1: two ticks
        // on, two ticks off.
        EXPECT_EQ(FramesWithOwnerBits(e, 0x1 | 0x8, 40),
                  (std::vector<int>{12, 13, 16, 17, 20, 21, 24, 25, 28, 29, 32, 33}));
    }
    const struct {
        int id;
        uint32_t rgb;
    } tints[] = {{886, 0x0000FF}, {936, 0xFF0000}, {937, 0xFFFF00}, {938, 0x502800}};
    for (const auto& t : tints) {
        CVelEffect* e = Start(t.id);
        std::vector<int> glowing;
        // Goes on past tick 30, the last one with a tint, to see that the glow stops.
        for (int i = 0; i < 40; ++i) {
            world->m_player->m_renderFlags = 0;
            // Reset to white, so that a colour found after the frame was written by that frame.
            world->m_player->m_argb = 0xFFFFFFFFu;
            const int f = e->m_frame;
            Frame(e);
            const uint32_t flags = world->m_player->m_renderFlags;
            // This flag is expected on all 40 frames, also after the tint has ended.
            EXPECT_EQ(flags & 0x1000, 0x1000u) << t.id << "@" << f;
            // The two bits 0x1 and 0x8 together mark a tinted frame; the colour is compared on
            // such frames only.
            if ((flags & 0x9) == 0x9) {
                glowing.push_back(f);
                // The mask leaves the alpha byte out of the comparison.
                EXPECT_EQ(world->m_player->m_argb & 0xFFFFFF, t.rgb) << t.id << "@" << f;
            }
        }
        EXPECT_EQ(glowing.size(), 31u) << t.id;
        // With 31 different frames and the last one being 30, the tint has to cover ticks 0 to 30
        // without a gap.
        EXPECT_EQ(glowing.back(), 30) << t.id;
    }
}

// Pairs an id with a handler its rows are expected to call. Id 804 is listed twice because two
// handlers are expected for it.
TEST_F(RingVortexEffectsTest, TheRowsOfTheRingsCallBuiltHandlers) {
    ExpectRowsCallBuilt({{223, "ProcessEffect223"},
                         {236, "ProcessEffect223"},
                         {773, "ProcessEffect223"},
                         {886, "ProcessEffect223"},
                         {934, "ProcessEffect223"},
                         {261, "ProcessEffect261"},
                         {718, "ProcessEffect718"},
                         {800, "ProcessEffect718"},
                         {899, "ProcessEffect718"},
                         {804, "ProcessEffect804"},
                         {804, "ProcessEffect804Ring"},
                         {973, "ProcessEffect804"},
                         {805, "ProcessEffect805"},
                         {822, "ProcessEffect822"},
                         {825, "ProcessEffect822"},
                         {827, "ProcessEffect822"},
                         {828, "ProcessEffect822"},
                         {829, "ProcessEffect822"}});
}

// Takes the map viewer's way of launching, with a cell's position in place of a target, and
// expects the vortex over that cell on tick 80.
TEST_F(RingVortexEffectsTest, AVortexLaunchedAtACellInTheMapViewerOpensOverThatCell) {
    velmap::EffectLaunch l;
    l.id = 970;
    l.atCell = true;
    const vector3d at = PlayerPos() + vector3d{20, 0, 10};
    // The launcher joins the mode's world, as in the viewer.
    CWorld* const modeWorld = mode->m_world;
    // Swapped in for the launch only and put back right after it, so the rest of the test and the
    // teardown find the mode as it was.
    mode->m_world = world;
    ASSERT_TRUE(velmap::LaunchSkillEffect(*mode, *world, l, at));
    mode->m_world = modeWorld;
    CVelEffect* e = nullptr;
    // The launch call returns no effect, so the test finds it through the launcher that was added
    // to the world. Other objects fail the cast and are passed over.
    for (CGameObject* o : world->m_objectList)
        if (auto* launcher = dynamic_cast<CDummyEffectLauncher*>(o))
            e = launcher->FindEffect(970);
    ASSERT_NE(e, nullptr);
    // The effect keeps the cell's position in m_param from the launch on, before any frame has
    // run.
    EXPECT_EQ(PointText(e->m_param), PointText(at));
    const auto by = KindByFrame(e, 140, 81);
    ASSERT_EQ(FramesOf(by), std::vector<int>{80});
    const RingSlot& s = by.at(80)[0]->m_ring[0];
    // The same 35 above the point as in a launch at a target.
    EXPECT_EQ(PointText(LayerPos(s)), PointText(at + vector3d{0, -35, 0}));
}
