// Rising and sinking glow motes: the even ticks that launch, the mote's life and fade, its place
// round the owner, its colours drawn again from the seeded source, and the screen point kept on
// every tick.
#include "NewerFxFixture.h"

#include "effect/Effect.h"
#include "effect/Particle.h"
#include "effect/skill/NewerFx.h"

#include <cmath>

using namespace effect_test;

namespace {

class GlowMoteEffectsTest : public NewerFxTest {
  protected:
    /// The mote's distance from the owner across the ground.
    static float GroundDistanceOf(const CEffectPrim& p) {
        // The vertical part is left out, so a mote's lift of -5 or -20 does not count toward the 3
        // to 9 units checked.
        return std::hypot(p.m_anchorOffset.x, p.m_anchorOffset.z);
    }
};

} // namespace

TEST_F(GlowMoteEffectsTest, MotesLaunchOnEvenTicksOnlyAndFadeOverTheirLastTwentyTicks) {
    // 864 makes two calls, so each of its even ticks gives two motes, the sinking one first; the
    // other ids give one.
    const struct {
        int id;
        std::vector<float> lifts;  // per mote of a tick, in launch order
        std::vector<float> accels;
    } cases[] = {
        {813, {-20}, {0.015f}},
        {818, {-20}, {0.015f}},
        {847, {-5}, {-0.015f}},
        {848, {-5}, {-0.015f}},
        {864, {-5, -20}, {-0.015f, 0.015f}},
    };
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 100);
        std::vector<int> evens;
        for (int f = 0; f < 100; f += 2)
            evens.push_back(f);
        EXPECT_EQ(FramesOf(by), evens) << c.id;
        for (const auto& [f, prims] : by) {
            ASSERT_EQ(prims.size(), c.lifts.size()) << c.id << "@" << f;
            for (size_t i = 0; i < prims.size(); ++i) {
                const CEffectPrim& p = *prims[i];
                EXPECT_EQ(p.m_kind, 16) << c.id;
                EXPECT_EQ(TexturesOf(p), std::vector<std::string>{"effect\\ac_center2.tga"}) << c.id;
                EXPECT_EQ(p.m_duration, 50) << c.id;
                EXPECT_EQ(p.m_fadeOutFrame, 30) << c.id;
                // At 10 a tick alpha needs 20 ticks to climb from 0 to 200, so a mote stands at
                // full from about tick 20 until its fade starts at 30 and takes the remaining 20
                // of its 50.
                EXPECT_EQ(p.m_alpha, 0.0f) << c.id;
                EXPECT_EQ(p.m_maxAlpha, 200.0f) << c.id;
                EXPECT_EQ(p.m_alphaSpeed, 10.0f) << c.id;
                EXPECT_EQ(p.m_height, 0.18f) << c.id;
                EXPECT_TRUE(p.m_width >= 3.0f && p.m_width <= 8.9f + 1e-5f) << c.id << " " << p.m_width;
                EXPECT_EQ(p.m_ring[0].active, 0) << c.id;
                EXPECT_EQ(p.m_speedAccel, c.accels[i]) << c.id;
                EXPECT_FLOAT_EQ(p.m_anchorOffset.y, c.lifts[i]) << c.id;
                // Motion along the vertical, upward (y grows downward); the sign of the
                // acceleration makes a mote rise or sink.
                EXPECT_NEAR(p.m_dirMatrix.Transform({0, 0, 1}).y, -1.0f, 1e-4f) << c.id;
                const float d = GroundDistanceOf(p);
                EXPECT_TRUE(d >= 3 - 1e-4f && d <= 9 + 1e-4f) << c.id << " " << d;
            }
        }
    }
}

TEST_F(GlowMoteEffectsTest, MoteWordsReplayFromTheSeededSource) {
    const struct {
        int id;
        bool rising;
        int variant;
    } cases[] = {{813, true, 0}, {847, false, 1}, {848, false, 2}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto prims = Frame(e);
        ASSERT_EQ(prims.size(), 1u) << c.id;
        const CEffectPrim& p = *prims[0];
        // Seeding with 1 repeats the numbers the launch drew, so the draws below must keep the
        // launch's order; one more or fewer shifts every value after it.
        plat::SeedRandom(1);
        // The value is not checked, yet it must be drawn to keep the sequence in step.
        R();  // the direction round the owner
        const int d = R() % 7 + 3;
        EXPECT_NEAR(GroundDistanceOf(p), F(d), 1e-4f) << c.id;
        EXPECT_EQ(p.m_width, F(R() % 60 + 30) / 10) << c.id;
        if (c.rising) {
            // Each channel has its own draw, and separate statements keep them in the order red,
            // green, blue.
            const int r = R() % 3 == 0 ? 255 : 140;
            const int g = R() % 3 == 0 ? 255 : 140;
            const int b = R() % 3 == 0 ? 255 : 140;
            EXPECT_EQ(p.m_red, r);
            EXPECT_EQ(p.m_green, g);
            EXPECT_EQ(p.m_blue, b);
        } else {
            // One draw serves both tinted channels: a shade of 100 gives (100, 100, 255) for
            // variant 2 and (255, 100, 100) for variant 1.
            const int shade = R() % 256;
            if (c.variant == 2) {
                EXPECT_EQ(std::vector<int>({p.m_red, p.m_green, p.m_blue}), std::vector<int>({shade, shade, 255}));
            } else {
                EXPECT_EQ(std::vector<int>({p.m_red, p.m_green, p.m_blue}), std::vector<int>({255, shade, shade}));
            }
        }
    }
}

TEST_F(GlowMoteEffectsTest, OddTicksLaunchNothingYetKeepTheScreenPoint) {
    const struct {
        bool (*build)(CVelEffect&, const EffectCall&);
        int variant;
    } cases[] = {{newer_fx::ProcessRisingMotes, 0}, {newer_fx::ProcessSinkingMotes, 1},
                 {newer_fx::ProcessSinkingMotes, 2}, {newer_fx::ProcessSinkingMotes, 7}};
    for (const auto& c : cases) {
        // The -1 covers a negative frame, whose remainder by 2 is -1 in C++ and not 1, yet it must
        // count as odd.
        for (int tick : {1, 3, 99, -1}) {
            CVelEffect* e = Start(847);
            e->m_frame = tick;
            // Both points are cleared first, so the values found afterwards can only come from
            // this call.
            e->m_strPos = {};
            e->m_pos = {};
            EffectCall call;
            call.args[0] = c.variant;
            // The handler must return true even on a tick that launches nothing.
            const auto launched = LaunchedBy(*e, [&] { EXPECT_TRUE(c.build(*e, call)); });
            EXPECT_TRUE(launched.empty()) << c.variant << "@" << tick;
            const TLVertex at = ProjectVertex(EffectViewMatrix(), PlayerPos());
            EXPECT_FLOAT_EQ(e->m_strPos.x, at.x) << tick;
            EXPECT_FLOAT_EQ(e->m_strPos.y, at.y) << tick;
            EXPECT_EQ(PointText(e->m_pos), PointText(PlayerPos())) << tick;
        }
    }
}

TEST_F(GlowMoteEffectsTest, RisingMoteChannelsAreMostlyPaleAndFullAboutOneTimeInThree) {
    CVelEffect* e = Start(847);
    // The frame stays at 0, an even one, through all 300 calls, since no tick runs between them.
    e->m_frame = 0;
    int full = 0, channels = 0;
    const auto launched = LaunchedBy(*e, [&] {
        for (int n = 0; n < 300; ++n)
            newer_fx::ProcessRisingMotes(*e, EffectCall{});
    });
    ASSERT_EQ(launched.size(), 300u);
    for (const CEffectPrim* p : launched)
        for (int v : {p->m_red, p->m_green, p->m_blue}) {
            EXPECT_TRUE(v == 140 || v == 255) << v;
            full += v == 255;
            ++channels;
        }
    // Of the 900 channels about 300 should be full; the limits are 225 and 375, wide enough for
    // chance but too narrow for a rate of one in two or one in five.
    EXPECT_GT(full, channels / 4);
    EXPECT_LT(full, channels * 5 / 12);
}

TEST_F(GlowMoteEffectsTest, TheRowsOfTheMotesCallBuiltHandlers) {
    // 864 is listed twice because its row calls both handlers; 814 to 817 share the handler of 813
    // and are checked only here.
    ExpectRowsCallBuilt({{813, "ProcessEffect813"},
                         {814, "ProcessEffect813"},
                         {815, "ProcessEffect813"},
                         {816, "ProcessEffect813"},
                         {817, "ProcessEffect813"},
                         {818, "ProcessEffect813"},
                         {847, "ProcessEffect847"},
                         {848, "ProcessEffect847"},
                         {864, "ProcessEffect847"},
                         {864, "ProcessEffect813"}});
}
