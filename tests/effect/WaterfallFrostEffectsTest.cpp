// Waterfalls and their spray, the lasting aura, white light beams, ice spheres, frost rings,
// freezing sticks and the shaped spray: the ticks that launch, kinds, textures and layer words,
// the numbers messages 14 and 46 hand them, and the random words drawn again from the seeded
// source in the order the effects draw them.
#include "NewerFxFixture.h"

#include "3dlib/Geometry.h"
#include "effect/skill/NewerFx.h"

#include <cmath>
#include <limits>

using namespace effect_test;

namespace {

// Used as an input, not as an expected value: NaN is unequal to itself, so EXPECT_EQ against it
// would fail. The cases that feed it in expect a plain number or no launch at all.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// Where a layer keeps the four points of a spray or beam, in the order they are written: a
/// point's (x, y, z) in the layer's extra words (`m_layerExtra[k]`) or its position
/// (`m_layerPos`), and the first of its four angles (`m_segHeight`).
struct WfDropSlot {
    // True when the point sits in the layer position itself, at words 0 to 2 of the slot's `extra`
    // array. The `extra` field is then ignored by WfDropAt.
    bool layerPos;
    int extra;
    int angles;
};
// The order drops are written is not the order they lie in memory. By WfDropAt's arithmetic, drop
// 0 is at extra[6..8], drop 1 at extra[0..2], drop 2 at extra[9..11] and drop 3 at extra[3..5],
// while their angles run in plain order, four apart. Sorting this table by offset would pair the
// random draws with the wrong drops.
constexpr WfDropSlot kWfDrops[4] = {{false, 3, 0}, {true, 0, 4}, {false, 6, 8}, {false, 0, 12}};

/// A point's three words by the slot.
vector3d WfDropAt(const RingSlot& s, const WfDropSlot& d) {
    // The slot's `extra` array starts with the three words of the layer position, so extra word k
    // is found at index 3 + k.
    const int at = d.layerPos ? 0 : 3 + d.extra;
    return {s.extra[at], s.extra[at + 1], s.extra[at + 2]};
}

// The replay tests here share one method: run the effect from seed 1, seed again with 1, then
// repeat its draws with the same arithmetic. That is why floats can mostly be compared exactly,
// and why an added, dropped or reordered R() call on either side shifts the checks that come after
// it.
class WaterfallFrostEffectsTest : public NewerFxTest {
  protected:
    /// The effect on the player with a launch point (message 14's first point), seeded.
    CVelEffect* StartWith(int id, float x) {
        CVelEffect* e = Owner(OwnerKind::Player)->LaunchEffect(id, x, 0, 0, 0);
        // Seeded after the launch, so the first draw of the first frame is the first number of the
        // sequence, whatever the launch itself may have used.
        plat::SeedRandom(1);
        return e;
    }
    /// Kinds launched over the frames, as "frame:kind×count" words in frame order.
    static std::vector<std::string> LaunchWords(const std::map<int, std::vector<CEffectPrim*>>& by) {
        // Run-length coding of neighbours within a frame: a frame that launched kind 79 and then
        // forty of kind 80 gives "0:79x1" and "0:80x40". Launch order is kept, so a kind that
        // returns after another one gets a second word. A frame with no launches adds nothing.
        std::vector<std::string> out;
        for (const auto& [f, prims] : by) {
            size_t i = 0;
            while (i < prims.size()) {
                size_t n = 1;
                while (i + n < prims.size() && prims[i + n]->m_kind == prims[i]->m_kind)
                    ++n;
                out.push_back(std::to_string(f) + ":" + std::to_string(prims[i]->m_kind) + "x" + std::to_string(n));
                i += n;
            }
        }
        return out;
    }
    /// The next drop of spray as the effects draw it: sideways, up, depth, then four angles.
    static void ExpectSprayDrop(const RingSlot& s, const WfDropSlot& d, int spread, bool turned, float scale,
                                int heading, const std::string& where) {
        // Takes exactly seven draws per drop, so callers must visit drops in the order they were
        // built. The offset is centred by integer halving: a spread of 45 gives -22 to 22, and 23
        // gives -11 to 11. Height is 0 to 29 and depth -5 to 5.
        float x = F(R() % spread - spread / 2);
        const float y = F(R() % 30);
        float z = F(R() % 11 - 5);
        float angles[4];
        for (float& a : angles)
            a = F(R() % 360);
        // The swap comes after all seven draws, so a turned fall uses the same numbers as a
        // straight one and only exchanges the wide axis with the shallow one.
        if (turned)
            std::swap(x, z);
        x *= scale;
        z *= scale;
        // Scaling is done before the turn about the vertical axis, and height is scaled but not
        // turned. Heading 0 leaves x and z as they are; at 90 a drop 10 units along x ends up 10
        // units along z.
        const float c = GetCos(heading), sn = GetSin(heading);
        const vector3d want{x * c - z * sn, y * scale, x * sn + z * c};
        EXPECT_EQ(PointText(WfDropAt(s, d)), PointText(want)) << where;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s.pointHeight[d.angles + i], angles[i]) << where << " angle " << i;
    }
};

} // namespace

TEST_F(WaterfallFrostEffectsTest, EachIdLaunchesItsKindsOnItsTicks) {
    // `param` is the x of the launch point, and among these ids only 833 is given different values
    // of it. It sets the number of spheres, cut to a whole number and capped at five: 3 gives
    // three, 5.9 and 7 both give five, and zero, a negative or NaN gives none.
    const struct {
        int id;
        float param;
        // Frames count from tick 0, so a launch on tick 40 needs 41 frames to show up. The aura
        // rows use 41 and 21 for that reason.
        int frames;
        std::vector<std::string> launches;
    } cases[] = {
        {349, 0, 40, {"0:79x1", "0:80x40"}},
        {350, 0, 40, {"0:79x1", "0:80x40"}},
        {351, 0, 40, {"0:79x1", "0:80x20"}},
        {352, 0, 40, {"0:79x1", "0:80x20"}},
        {353, 0, 40, {"0:79x1", "0:80x40"}},
        {354, 0, 40, {"0:79x1", "0:80x40"}},
        {355, 0, 40, {"0:79x1", "0:80x20"}},
        {356, 0, 40, {"0:79x1", "0:80x20"}},
        // The aura's sprite comes every ten ticks, tick 0 included, after its band.
        {321, 0, 41, {"0:12x1", "0:7x1", "1:65x1", "2:65x1", "10:7x1", "20:7x1", "30:7x1", "40:7x1"}},
        {1185, 0, 21, {"0:12x1", "0:7x1", "1:65x1", "2:65x1", "10:7x1", "20:7x1"}},
        {713, 0, 40, {"0:130x1"}},
        {714, 0, 40, {"0:130x1"}},
        {946, 0, 40, {"0:130x1"}},
        {833, 3, 40, {"0:145x3"}},
        {833, 7, 40, {"0:145x5"}},
        {833, 5.9f, 40, {"0:145x5"}},
        {833, 0, 40, {}},
        {833, -2, 40, {}},
        {833, kNaN, 40, {}},
        {861, 0, 40, {"0:132x1", "10:132x1"}},
        {877, 0, 40, {"0:132x1", "10:132x1"}},
        {811, 0, 40, {"0:141x1"}},
        {846, 0, 40, {"0:150x40"}},
    };
    for (const auto& c : cases) {
        CVelEffect* e = StartWith(c.id, c.param);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(LaunchWords(Frames(e, c.frames)), c.launches) << c.id << " with " << c.param;
    }
}

TEST_F(WaterfallFrostEffectsTest, WaterfallSheetsTakeTheirRowsOrientationSizeAndColourSet) {
    const struct {
        int id;
        // Orientation of the fall: 0 for straight, 1 for turned sideways. The sheet's layers keep
        // it in flag 0 and the sprays in flag 11.
        int a;
        float size0;
        const char* texture0;
    } cases[] = {{349, 0, 36, "effect\\waterfall11.tga"}, {350, 1, 36, "effect\\waterfall11.tga"},
                 {351, 0, 18, "effect\\waterfall11.tga"}, {352, 1, 18, "effect\\waterfall11.tga"},
                 {353, 0, 36, "effect\\waterfall31.tga"}, {354, 1, 36, "effect\\waterfall31.tga"},
                 {355, 0, 18, "effect\\waterfall31.tga"}, {356, 1, 18, "effect\\waterfall31.tga"}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        // Must be set before the first frame, because the sheet is built on tick 0 and takes its
        // drop style from here. The fraction is cut, so 6.9 is expected as 6 in flag 2.
        e->m_auxPos.x = 6.9f;
        const auto prims = Frame(e);
        ASSERT_FALSE(prims.empty()) << c.id;
        const CEffectPrim& p = *prims[0];
        EXPECT_EQ(p.m_kind, 79);
        // Seventeen characters keep the name up to the digit that selects the colour set, such as
        // "effect\\waterfall1". The three textures of a set then differ in the last digit alone:
        // 11, 12, 13 or 31, 32, 33.
        const std::string stem = std::string(c.texture0).substr(0, 17);
        EXPECT_EQ(TexturesOf(p), (std::vector<std::string>{stem + "1.tga", stem + "2.tga", stem + "3.tga"}))
            << c.id;
        EXPECT_EQ(p.m_renderFlags, 5u);
        EXPECT_EQ(p.m_duration, 99999999);
        for (int k = 0; k < 4; ++k) {
            const RingSlot& s = p.m_ring[k];
            EXPECT_EQ(s.active, 1) << c.id;
            EXPECT_EQ(s.tick, 0) << c.id;
            EXPECT_EQ(s.alpha, 80) << c.id;
            EXPECT_EQ(s.pointFlag[0], c.a) << c.id;
            EXPECT_EQ(s.pointFlag[1], 0) << c.id;
            EXPECT_EQ(s.pointFlag[2], 6) << c.id;
            // Each layer is one unit wider and 13 lower than the one before, and one unit further
            // along z. For the large falls that is radius 36, 37, 38, 39 with heights 80, 67, 54,
            // 41 and z from -1 to 2.
            EXPECT_EQ(s.radius, c.size0 + F(k)) << c.id;
            EXPECT_EQ(s.height, F(80 - 13 * k)) << c.id;
            EXPECT_EQ(s.extra[2], F(k - 1)) << c.id;
            // The segment values run from 0 to 760 and are not wrapped at 360.
            for (int i = 0; i < 20; ++i)
                EXPECT_EQ(s.pointHeight[i], F(40 * i)) << c.id << " segment " << i;
        }
        // The sprays carry the row's orientation and size too.
        for (size_t i = 1; i < prims.size(); ++i)
            for (const RingSlot& s : prims[i]->m_ring) {
                EXPECT_EQ(s.pointFlag[11], c.a) << c.id;
                // The small falls, with a sheet radius of 18, mark their sprays with 1 here; the
                // large ones with 0.
                EXPECT_EQ(s.pointFlag[12], c.size0 == 18 ? 1 : 0) << c.id;
            }
    }
}

TEST_F(WaterfallFrostEffectsTest, TheWaterfallsDropStyleIsAByteWhateverMessage46Sends) {
    // Fractions are cut, negatives and NaN become 0 and anything above becomes 255. The 1e20 and
    // NaN cases matter because converting such a float straight to an integer is undefined in C++,
    // so the limits have to be applied while the value is still a float.
    const struct {
        float x;
        int style;
    } cases[] = {{0, 0}, {3.7f, 3}, {-5, 0}, {300, 255}, {1e20f, 255}, {kNaN, 0}, {255.9f, 255}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(349);
        e->m_auxPos.x = c.x;
        const auto prims = Frame(e);
        ASSERT_FALSE(prims.empty()) << c.x;
        for (const RingSlot& s : prims[0]->m_ring)
            EXPECT_EQ(s.pointFlag[2], c.style) << c.x;
    }
}

TEST_F(WaterfallFrostEffectsTest, SprayDropsReplayInTheirFourSlotsTurnedForTheSidewaysFalls) {
    const struct {
        int id;
        size_t sprays;
        int spread;
        bool turned;
    } cases[] = {{349, 40, 45, false}, {350, 40, 45, true}, {351, 20, 23, false}, {352, 20, 23, true}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto prims = Frame(e);
        ASSERT_EQ(prims.size(), c.sprays + 1) << c.id;
        // The frame has used up the sequence, so it is rewound here. The replay begins at prims[1]
        // without skipping any numbers, which also pins down that the sheet in prims[0] takes no
        // draws.
        plat::SeedRandom(1);
        int big = 0;
        for (size_t i = 1; i < prims.size(); ++i) {
            const CEffectPrim& p = *prims[i];
            // One draw picks the texture for the whole spray, ahead of its drops. With four layers
            // of four drops at seven draws each, a spray uses 113 numbers, and the next spray
            // starts right after them.
            const bool waterp = R() % 10 == 0;
            big += waterp;
            EXPECT_EQ(TexturesOf(p), std::vector<std::string>{waterp ? "effect\\waterp1.tga"
                                                                       : "effect\\freeze_a_small.bmp"})
                << c.id;
            EXPECT_EQ(p.m_size, 4.0f);
            for (int k = 0; k < 4; ++k) {
                const RingSlot& s = p.m_ring[k];
                EXPECT_EQ(s.active, 1);
                EXPECT_EQ(s.height, 0.05f);
                EXPECT_EQ(s.radius, waterp ? 7.0f : 4.5f);
                for (int m = 0; m < 4; ++m)
                    ExpectSprayDrop(s, kWfDrops[m], c.spread, c.turned, 1, 0,
                                    std::to_string(c.id) + " spray " + std::to_string(i) + " layer " +
                                        std::to_string(k) + " drop " + std::to_string(m));
            }
        }
        // The one-in-ten choice should leave the bigger sprite in the minority: fewer than 20 of
        // 40 sprays, or fewer than 10 of 20.
        EXPECT_LT(big, static_cast<int>(c.sprays) / 2) << c.id;
    }
}

TEST_F(WaterfallFrostEffectsTest, TheAurasBandFadesInFlatAndItsWallsStandOnTheNextTwoTicks) {
    const struct {
        int id;
        const char* wallTexture;
        float size1, size2;
    } cases[] = {{321, "effect\\ring_blue.tga", 11, 4}, {1185, "effect\\ring_red.tga", 18, 18}};
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 3);
        ASSERT_EQ(by.size(), 3u) << c.id;
        // The band is launched before the sprite on tick 0, so it is the first entry of that
        // frame.
        const CEffectPrim& band = *by.at(0)[0];
        EXPECT_EQ(band.m_kind, 12);
        EXPECT_EQ(TexturesOf(band), std::vector<std::string>{"effect\\alpha_down.tga"});
        EXPECT_EQ(band.m_duration, 99999999);
        EXPECT_EQ(band.m_flags & 0x1u, 0x1u);
        EXPECT_EQ(band.m_radius, 15.0f);
        EXPECT_EQ(band.m_anchorOffset.y, -1.5f);
        EXPECT_EQ(band.m_anglePitch, 90.0f);
        EXPECT_EQ(band.m_alpha, 0.0f);
        EXPECT_EQ(band.m_maxAlpha, 128.0f);
        // Ten steps of 12.8 take the alpha from 0 to its limit of 128. The fade out likewise
        // begins ten frames before the end, 99999999 - 10 = 99999989.
        EXPECT_EQ(band.m_alphaSpeed, 12.8f);
        EXPECT_EQ(band.m_fadeOutFrame, 99999989);
        // The second wall is the first moved on by one tick: each spin is one degree more, each
        // tilt one degree less and each size 0.2 more. Slot 0, for instance, goes from spin 270,
        // tilt 53, size 2.5 to 271, 52 and 2.7.
        const struct {
            int frame;
            float size;
            std::vector<int> spins, tilts;
            std::vector<float> sizes;
        } walls[] = {{1, c.size1, {270, 0, 90, 180}, {53, 60, 55, 50}, {2.5f, 5, 7.5f, 10}},
                     {2, c.size2, {271, 1, 91, 181}, {52, 59, 54, 49}, {2.7f, 5.2f, 7.7f, 10.2f}}};
        for (const auto& w : walls) {
            ASSERT_EQ(by.at(w.frame).size(), 1u) << c.id;
            const CEffectPrim& p = *by.at(w.frame)[0];
            EXPECT_EQ(p.m_kind, 65);
            EXPECT_EQ(TexturesOf(p), std::vector<std::string>{c.wallTexture}) << c.id;
            EXPECT_EQ(p.m_size, w.size) << c.id << "@" << w.frame;
            for (int k = 0; k < 4; ++k) {
                const RingSlot& s = p.m_ring[k];
                EXPECT_EQ(s.active, 1);
                EXPECT_EQ(s.tick, 0);
                EXPECT_EQ(s.arc, 360);
                EXPECT_EQ(s.alpha, 0);
                EXPECT_EQ(s.startAngle, w.spins[k]) << c.id << "@" << w.frame;
                EXPECT_EQ(s.tilt, w.tilts[k]) << c.id << "@" << w.frame;
                EXPECT_EQ(s.radius, w.sizes[k]) << c.id << "@" << w.frame;
                EXPECT_EQ(s.height, w.sizes[k]) << c.id << "@" << w.frame;
                EXPECT_EQ(s.extra[1], 0.0f);
                for (int i = 0; i < 21; ++i) {
                    EXPECT_EQ(s.pointHeight[i], 0.0f);
                    EXPECT_EQ(s.pointFlag[i], 0);
                }
            }
        }
    }
}

TEST_F(WaterfallFrostEffectsTest, TheAurasParticlesCircleEitherWayAndReplayFromTheSeededSource) {
    CVelEffect* e = Start(321);
    std::vector<const CEffectPrim*> particles;
    // Frames steps the effect without ageing what it launched, so particles with a life of 70 can
    // still be read with their launch values after 200 frames. One particle every ten ticks makes
    // the twenty expected below.
    for (const auto& [f, prims] : Frames(e, 200))
        for (const CEffectPrim* p : prims)
            if (p->m_kind == 7)
                particles.push_back(p);
    ASSERT_EQ(particles.size(), 20u);
    // The replay goes straight from one particle to the next, four draws each. This holds only
    // while the band and the walls launched in between take nothing from the random source.
    plat::SeedRandom(1);
    bool ways[2] = {false, false};
    for (const CEffectPrim* p : particles) {
        // The division is between integers, so it yields 0 or 1 and the radius is either 4.5 or
        // 5.25, with nothing in between.
        const float radius = F(R() % 200 / 100) * 0.75f + 4.5f;
        const float yaw = F(R() % 360);
        const bool odd = R() % 2 != 0;
        // Only the chosen branch draws, so either way costs one number. Odd particles spin at -2.5
        // to -1.5 and even ones at 1.5 to 2.5, so none stands still.
        const float spin = odd ? F(R() % 11) * 0.1f - 2.5f : 2.5f - F(R() % 11) * 0.1f;
        ways[odd] = true;
        EXPECT_EQ(p->m_radius, radius);
        EXPECT_EQ(p->m_angleYaw, yaw);
        EXPECT_EQ(p->m_spinSpeed, spin);
        EXPECT_GE(std::fabs(spin), 1.5f - 1e-5f);
        EXPECT_LE(std::fabs(spin), 2.5f + 1e-5f);
        EXPECT_EQ(p->m_radiusSpeed, 0.0005f);
        EXPECT_EQ(p->m_duration, 70);
        EXPECT_EQ(p->m_fadeOutFrame, 47);
        EXPECT_EQ(p->m_speed2, -0.3f);
        EXPECT_FLOAT_EQ(p->m_speed2Accel, 0.3f / 70 / 1.5f);
        EXPECT_EQ(p->m_size, 0.7f);
        // It starts its radius out from the centre in its own direction.
        EXPECT_NEAR(p->m_anchorOffset.x, GetSin(static_cast<int>(yaw)) * radius, 1e-3f);
        EXPECT_NEAR(std::hypot(p->m_anchorOffset.x, p->m_anchorOffset.z), radius, 1e-3f);
    }
    EXPECT_TRUE(ways[0] && ways[1]);
}

TEST_F(WaterfallFrostEffectsTest, EndlessEffectsStartOverBeforeTheirLifeRunsOut) {
    const struct {
        int id;
        std::vector<int> kinds;
        bool durationRenewed;
    } cases[] = {{321, {12, 7}, false}, {713, {130}, true}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        Frames(e, 3);
        // One tick before the 99999999 limit. The three frames above have already used up the
        // opening launches, so the kinds seen next can only come from a fresh start.
        e->m_frame = 99999998;
        // A short life makes the renewal visible: without it the duration would not be back at
        // 99999999 afterwards.
        e->m_duration = 5;
        const auto prims = Frame(e);
        EXPECT_EQ(KindsOf(prims), c.kinds) << c.id;
        // The counter went back to 0, the opening tick ran and launched its kinds, and the frame
        // then moved it on to 1.
        EXPECT_EQ(e->m_frame, 1) << c.id;
        if (c.durationRenewed) {
            EXPECT_EQ(e->m_duration, 99999999) << c.id;
        }
    }
}

TEST_F(WaterfallFrostEffectsTest, WhiteLightBeamsReplayTheirFourBeamsFlatOnTheGround) {
    const struct {
        int id;
        int variant;
        const char* on;
        int flag5;
    } cases[] = {{713, 0, "1111", 8}, {714, 1, "1000", 8}, {946, 2, "1111", 10}};
    for (const auto& c : cases) {
        const auto prims = Frame(Start(c.id));
        ASSERT_EQ(prims.size(), 1u) << c.id;
        const CEffectPrim& p = *prims[0];
        EXPECT_EQ(p.m_kind, 130);
        EXPECT_EQ(p.m_renderFlags, 5u);
        EXPECT_EQ(p.m_duration, 99999999);
        EXPECT_EQ(p.m_size, 0.0f);
        EXPECT_EQ(TexturesOf(p), std::vector<std::string>{"effect\\whitelight.tga"});
        EXPECT_EQ(LayersOn(p), c.on) << c.id;
        plat::SeedRandom(1);
        // All four layers are replayed even for 714, which shows only its first. The hidden layers
        // are filled from the random source too, so their words are checked the same way.
        for (int k = 0; k < 4; ++k) {
            const RingSlot& s = p.m_ring[k];
            EXPECT_EQ(s.height, 0.15f);
            EXPECT_EQ(s.radius, 2.4f);
            for (int m = 0; m < 4; ++m) {
                // Each beam takes six draws: x and z from -20 to 20, then four angles. The
                // single-beam variant draws its first position as well and then discards it, so
                // its remaining beams fall where the other variants put them.
                float x = F(R() % 41 - 20);
                float z = F(R() % 41 - 20);
                float angles[4];
                for (float& a : angles)
                    a = F(R() % 360);
                // The single-beam variant stands its first beam at the centre.
                if (c.variant == 1 && m == 0)
                    x = z = 0;
                EXPECT_EQ(PointText(WfDropAt(s, kWfDrops[m])), PointText({x, 0, z})) << c.id << " " << k << m;
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(s.pointHeight[kWfDrops[m].angles + i], angles[i]) << c.id;
                EXPECT_EQ(s.pointFlag[11 + m], 0);
                EXPECT_EQ(s.pointFlag[7 + m], 0);
            }
            EXPECT_EQ(s.pointFlag[0], c.variant);
            for (int i = 1; i <= 4; ++i)
                EXPECT_EQ(s.pointFlag[i], 0);
            EXPECT_EQ(s.pointFlag[5], c.flag5) << c.id;
        }
    }
}

TEST_F(WaterfallFrostEffectsTest, IceSpheresShareTheCircleAndReplayTheirAngles) {
    const struct {
        float param;
        // The expected angle of each sphere, 360 divided by the count and multiplied by its index.
        // A parameter of 7 is capped at five spheres, so the step is 72; 2.99 is cut to two, so
        // the step is 180.
        std::vector<float> places;
    } cases[] = {{3, {0, 120, 240}}, {7, {0, 72, 144, 216, 288}}, {1, {0}}, {2.99f, {0, 180}}};
    for (const auto& c : cases) {
        const auto prims = Frame(StartWith(833, c.param));
        ASSERT_EQ(prims.size(), c.places.size()) << c.param;
        plat::SeedRandom(1);
        for (size_t j = 0; j < prims.size(); ++j) {
            const CEffectPrim& p = *prims[j];
            EXPECT_EQ(p.m_kind, 145);
            EXPECT_EQ(p.m_renderFlags, 5u);
            EXPECT_EQ(p.m_duration, 999999);
            EXPECT_EQ(TexturesOf(p),
                      (std::vector<std::string>{"effect\\thunder_center.bmp", "effect\\freeze_a.bmp"}));
            const RingSlot& o = p.m_ring[0];
            EXPECT_EQ(o.active, 1);
            // The order of the checks follows the order of the draws: six angles, then
            // pointHeight[8], then an arc and a start angle for each layer, fifteen in all per
            // sphere. R() may stand inside EXPECT_EQ because the macro evaluates its arguments
            // once, and a failed EXPECT does not stop the replay, so later draws stay aligned.
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(o.pointHeight[i], F(R() % 360)) << c.param << " sphere " << j;
            EXPECT_EQ(o.pointHeight[6], c.places[j]) << c.param << " sphere " << j;
            EXPECT_EQ(o.pointHeight[7], -15.0f);
            EXPECT_EQ(o.radius, 1.0f);
            EXPECT_EQ(o.pointHeight[10], 0.0f);
            EXPECT_EQ(o.pointFlag[0], 1);
            EXPECT_EQ(o.pointHeight[8], F(R() % 360));
            EXPECT_EQ(o.alpha, 0);
            for (int k = 0; k < 4; ++k) {
                const RingSlot& s = p.m_ring[k];
                // A negative tick is a waiting time: the layers start 0, 20, 40 and 60 ticks after
                // the launch.
                EXPECT_EQ(s.tick, -20 * k);
                EXPECT_EQ(s.arc, R() % 360);
                EXPECT_EQ(s.height, 3.0f);
                EXPECT_EQ(s.startAngle, R() % 360);
                EXPECT_EQ(s.tilt, 200);
            }
        }
    }
}

TEST_F(WaterfallFrostEffectsTest, FrostRingsComeTwiceInTheirRowsVariant) {
    const struct {
        int id;
        // The number that tells the rows apart, checked in pointHeight[5] of each layer.
        float variant;
    } cases[] = {{861, 2}, {865, 3}, {867, 4}, {871, 5}, {873, 6}, {875, 7}, {877, 8}};
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 11);
        ASSERT_EQ(FramesOf(by), (std::vector<int>{0, 10})) << c.id;
        // Seeded once for both rings and not inside the loop. The ring of tick 10 carries on after
        // the eight draws of the first one, so the ticks between them must draw nothing.
        plat::SeedRandom(1);
        for (int f : {0, 10}) {
            ASSERT_EQ(by.at(f).size(), 1u);
            const CEffectPrim& p = *by.at(f)[0];
            EXPECT_EQ(p.m_kind, 132);
            EXPECT_EQ(p.m_renderFlags, 5u);
            EXPECT_EQ(p.m_duration, 400);
            EXPECT_EQ(p.m_size, 1.0f);
            EXPECT_EQ(TexturesOf(p), std::vector<std::string>{"effect\\freeze_a.bmp"});
            for (int k = 0; k < 4; ++k) {
                const RingSlot& s = p.m_ring[k];
                EXPECT_EQ(s.active, 1);
                EXPECT_EQ(s.tick, -20 * k);
                EXPECT_EQ(s.arc, R() % 360) << c.id << "@" << f;
                EXPECT_EQ(s.height, 10.0f);
                EXPECT_EQ(s.startAngle, R() % 360) << c.id << "@" << f;
                EXPECT_EQ(s.alpha, 100);
                EXPECT_EQ(s.pointHeight[4], 10.0f);
                EXPECT_EQ(s.pointHeight[3], F(k));
                EXPECT_EQ(s.pointHeight[5], c.variant) << c.id;
            }
        }
    }
}

TEST_F(WaterfallFrostEffectsTest, ALateFrostRingSquareStartsAtItsLaunchSizeWhenItsTickPassesZero) {
    // The frost rings and the pulse of standing squares: slots 1 to 3 start 20, 40 and 60 ticks late.
    for (int id : {861, 757}) {
        CVelEffect* e = Start(id);
        const std::vector<CEffectPrim*> launched = Frame(e);
        ASSERT_EQ(launched.size(), 1u) << id;
        CEffectPrim& p = *launched[0];
        ASSERT_EQ(p.m_kind, 132);
        // A copy of the launch values, needed because the ticks below change the ring slots in
        // place.
        RingSlot at[4];
        std::copy(std::begin(p.m_ring), std::end(p.m_ring), at);
        // Slot 3 starts at tick -60, so 61 steps are just enough to bring it to its first visible
        // tick, 1.
        for (int t = 1; t <= 61; ++t) {
            Ticks(1);
            // Checked before the slots are read, since a tick could have removed the effect and
            // `p` would then refer to a dead object.
            ASSERT_TRUE(InWorld(&p)) << id;
            int shown = 0;
            for (int k = 0; k < 4; ++k) {
                const RingSlot& s = p.m_ring[k];
                ASSERT_EQ(s.tick, at[k].tick + t) << id;
                if (s.tick > 0)
                    ++shown;
                // Slots past their first tick keep changing, so the launch values no longer
                // describe them. They have already been counted in `shown`, which is why this skip
                // comes after the count.
                if (s.tick > 1)
                    continue;
                // Waiting, then its first tick: one growth step from the launch height.
                const float height = s.tick == 1 ? at[k].height * 1.02f : at[k].height;
                EXPECT_EQ(s.height, height) << id << " slot " << k << " at " << s.tick;
                EXPECT_EQ(s.alpha, at[k].alpha) << id << " slot " << k << " at " << s.tick;
                EXPECT_EQ(s.arc, s.tick == 1 ? (at[k].arc + 1) % 360 : at[k].arc) << id << " slot " << k;
            }
            // For example two triangles at t = 1, when only slot 0 has started, four from t = 21
            // and eight at t = 61.
            EXPECT_EQ(DrawCount(p), 2 * shown) << id << " at " << t; // two triangles a square
        }
    }
}

TEST_F(WaterfallFrostEffectsTest, FreezingSticksStartTenUnitsApartOverTheOwner) {
    CVelEffect* e = Start(811);
    const auto by = Frames(e, 200);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    const CEffectPrim& p = *by.at(0)[0];
    EXPECT_EQ(p.m_kind, 141);
    EXPECT_EQ(p.m_duration, 200);
    EXPECT_EQ(p.m_size, 0.0f);
    EXPECT_EQ(TexturesOf(p), std::vector<std::string>{"effect\\freezing_stick.bmp"});
    const vector3d at = PlayerPos();
    const float starts[4] = {30, 20, 10, 0};
    for (int k = 0; k < 4; ++k) {
        const RingSlot& s = p.m_ring[k];
        EXPECT_EQ(s.active, 1);
        EXPECT_EQ(s.tick, -10 * k);
        EXPECT_EQ(s.radius, 20.0f);
        EXPECT_EQ(s.pointFlag[2], 2);
        // Extra word 4 holds each stick's starting y, taken off the player's: 30, 20 and 10 units
        // for the first three, while the last starts level with the player. Together with the
        // ten-tick delays this sets the sticks apart in both height and time.
        EXPECT_EQ(s.extra[3 + 4], at.y - starts[k]) << k;
        EXPECT_EQ(s.arc, 215);
        EXPECT_EQ(s.pointHeight[8], 0.0f);
        EXPECT_EQ(s.alpha, 255);
        EXPECT_EQ(s.extra[0], at.x);
        EXPECT_EQ(s.extra[2], at.z);
        EXPECT_EQ(s.startAngle, 0);
        EXPECT_EQ(s.pointFlag[0], 0);
        EXPECT_EQ(s.pointFlag[4], 0);
    }
}

TEST_F(WaterfallFrostEffectsTest, TheShapedSprayTakesSizeHeadingAndColourFromMessage46) {
    const struct {
        vector3d vec;
        int tilt;
        int heading;
        // The last six decimal digits of the third number, read in pairs: 123456 gives 12, 34, 56
        // and 990001 gives 99, 0, 1.
        int groups[3];
        // What the effect's own x should be after the frame. It is raised to 10 when too small or
        // NaN but not lowered when too large: 1e12 stays on the effect, while the tilt stored in
        // the layers stops at 32767.
        float raisedX;
    } cases[] = {
        {{25, 90, 123456}, 25, 90, {12, 34, 56}, 25},
        // A seventh digit in front is dropped.
        {{10, 30, 7123456}, 10, 30, {12, 34, 56}, 10},
        // Too small is raised to a scale of one, on the effect too.
        {{4, 0, 0}, 10, 0, {0, 0, 0}, 10},
        {{-30, 400, 990001}, 10, 40, {99, 0, 1}, 10},
        // A negative code gives no colour; no numbers at all the smallest spray.
        {{15, -90, -123456}, 15, -90, {0, 0, 0}, 15},
        {{kNaN, kNaN, kNaN}, 10, 0, {0, 0, 0}, 10},
        {{1e12f, 45, 563412}, 32767, 45, {56, 34, 12}, 1e12f},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(846);
        e->m_auxPos = c.vec;
        const auto prims = Frame(e);
        ASSERT_EQ(prims.size(), 40u) << PointText(c.vec);
        EXPECT_EQ(e->m_auxPos.x, c.raisedX) << PointText(c.vec);
        // Dividing as floats keeps the fraction, so a size of 25 gives a scale of 2.5, and 10 is
        // the scale of one that smaller inputs are raised to.
        const float scale = F(c.tilt) / 10;
        plat::SeedRandom(1);
        for (const CEffectPrim* p : prims) {
            EXPECT_EQ(p->m_kind, 150);
            EXPECT_EQ(p->m_renderFlags, 5u);
            EXPECT_EQ(p->m_duration, 99999999);
            EXPECT_EQ(p->m_size, 4.0f);
            const bool waterp = R() % 10 == 0;
            EXPECT_EQ(TexturesOf(*p), std::vector<std::string>{waterp ? "effect\\waterp1.tga"
                                                                        : "effect\\freeze_a_small.bmp"});
            for (const RingSlot& s : p->m_ring) {
                const std::string where = PointText(c.vec);
                // The heading is a remainder by 360 that keeps its sign: 400 becomes 40, while -90
                // stays -90.
                EXPECT_EQ(s.arc, c.heading) << where;
                EXPECT_EQ(s.tilt, c.tilt) << where;
                // Flags 10 to 12 hold the three colour groups here. The waterfall sprays keep
                // their orientation and size in 11 and 12, so these words mean different things
                // for kinds 80 and 150.
                EXPECT_EQ(s.pointFlag[10], c.groups[0]) << where;
                EXPECT_EQ(s.pointFlag[11], c.groups[1]) << where;
                EXPECT_EQ(s.pointFlag[12], c.groups[2]) << where;
                EXPECT_EQ(s.active, 1);
                EXPECT_EQ(s.height, 0.05f);
                // The sprite grows with the spray: at a scale of 2.5 the radius is 17.5 for the
                // bigger texture and 11.25 for the other.
                EXPECT_FLOAT_EQ(s.radius, (waterp ? 7.0f : 4.5f) * scale) << where;
                for (const WfDropSlot& d : kWfDrops)
                    ExpectSprayDrop(s, d, 45, false, scale, c.heading, where);
                EXPECT_EQ(s.pointFlag[0], 2);
            }
        }
    }
}

TEST_F(WaterfallFrostEffectsTest, BuildersCalledOnLaterTicksLaunchNothing) {
    const struct {
        bool (*build)(CVelEffect&, const EffectCall&);
        // Ticks on which the builder has nothing to launch. Several lie right beside a launching
        // tick, such as 9 and 11 around the second frost ring, and 99999997 is the last tick
        // before the beams start over.
        std::vector<int> quietTicks;
        bool followsOwner;
    } cases[] = {{newer_fx::LaunchWaterfall, {1, 2, 100}, true},
                 {newer_fx::LaunchWaterSpray, {1, 50}, true},
                 {newer_fx::LaunchWhiteLightBeams, {1, 99999997}, true},
                 {newer_fx::LaunchIceSpheres, {1, 10}, true},
                 {newer_fx::LaunchFrostRings, {1, 9, 11, 20}, true},
                 {newer_fx::LaunchFreezingSticks, {1, 10}, true},
                 // These two take the owner's place only on the ticks that build.
                 {newer_fx::LaunchShapedSpray, {1, 10}, false},
                 {newer_fx::RunLastingAura, {3, 9, 11, 15}, false}};
    for (const auto& c : cases)
        for (int tick : c.quietTicks) {
            // Any live effect would serve as the carrier. The parameter of 3 matters for the ice
            // spheres: with a count of zero they would launch nothing on any tick, and the check
            // would prove nothing about the tick.
            CVelEffect* e = StartWith(833, 3);
            e->m_frame = tick;
            // Cleared so that the last check can tell a builder that moved the effect to the
            // player from one that left the position alone.
            e->m_pos = {};
            EffectCall call;
            call.texts[0] = "effect\\freeze_a.bmp";
            // The builders return true on a quiet tick as well, so the result does not tell
            // whether anything was launched.
            const auto launched = LaunchedBy(*e, [&] { EXPECT_TRUE(c.build(*e, call)); });
            EXPECT_TRUE(launched.empty()) << tick;
            EXPECT_EQ(PointText(e->m_pos), PointText(c.followsOwner ? PlayerPos() : vector3d{})) << tick;
        }
}

TEST_F(WaterfallFrostEffectsTest, TheRowsOfTheseFamiliesCallBuiltHandlers) {
    std::vector<std::pair<int, std::string>> rows;
    // Each waterfall id needs two handlers, matching the separate builders for its sheet and its
    // spray. The other families have one handler per id.
    for (int id = 349; id <= 356; ++id) {
        rows.push_back({id, "ProcessEffect349"});
        rows.push_back({id, "ProcessEffect349b"});
    }
    for (int id : {321, 1185})
        rows.push_back({id, "ProcessEffect321"});
    for (int id : {713, 714, 946})
        rows.push_back({id, "ProcessEffect713"});
    for (int id : {861, 865, 867, 871, 873, 875, 877})
        rows.push_back({id, "ProcessEffect861"});
    rows.push_back({833, "ProcessEffect833"});
    rows.push_back({811, "ProcessEffect811"});
    rows.push_back({846, "ProcessEffect846"});
    ExpectRowsCallBuilt(rows);
}
