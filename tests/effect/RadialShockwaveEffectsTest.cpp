// Radial shockwaves: the ticks that launch, the kinds and textures, the four layers' words and
// the directions that together close the circle.
#include "NewerFxFixture.h"

#include "effect/skill/NewerFx.h"

#include <set>

using namespace effect_test;

namespace {

// The helper keeps duplicates and order, so a test can compare one tick exactly, or put the list
// through a set to count distinct directions.
class RadialShockwaveEffectsTest : public NewerFxTest {
  protected:
    /// The wave directions of every layer of the primitives, in launch and layer order.
    static std::vector<int> WaveDirections(const std::vector<CEffectPrim*>& prims) {
        std::vector<int> out;
        for (const CEffectPrim* p : prims)
            for (const RingSlot& s : p->m_ring)
                out.push_back(s.tilt);
        return out;
    }
};

} // namespace

TEST_F(RadialShockwaveEffectsTest, WavesLaunchOnTheFirstTicksAndCloseTheCircle) {
    // Four layers in each of three launch ticks give 12 directions 30 degrees apart, which makes a
    // full circle. Tick 1 therefore starts at 4 * 30 = 120. Id 900 launches two primitives a tick
    // that share their four directions, so its 16 layers give only 8 distinct values, 45 degrees
    // apart, and tick 1 starts at 4 * 45 = 180.
    const struct {
        int id;
        int kind;
        const char* texture;
        std::vector<int> frames;
        size_t perFrame;
        std::vector<int> tick1Directions;
        size_t distinctDirections;
    } cases[] = {
        {896, 163, "effect\\shockwave_c.bmp", {0, 1, 2}, 1, {120, 150, 180, 210}, 12},
        {897, 164, "effect\\shockwave_c.bmp", {0, 1, 2}, 1, {120, 150, 180, 210}, 12},
        {898, 165, "effect\\shockwave_c.bmp", {0, 1, 2}, 1, {120, 150, 180, 210}, 12},
        {895, 162, "effect\\alpha_center.tga", {0, 1, 2}, 1, {120, 150, 180, 210}, 12},
        {900, 166, "effect\\shockwave_c.bmp", {0, 1}, 2,
         {180, 225, 270, 315, 180, 225, 270, 315}, 8},
    };
    for (const auto& c : cases) {
        // Running 20 frames, far past the last launch, makes a late extra launch show up as an
        // unexpected frame number.
        const auto by = Frames(Start(c.id), 20);
        EXPECT_EQ(FramesOf(by), c.frames) << c.id;
        std::set<int> directions;
        for (const auto& [f, prims] : by) {
            ASSERT_EQ(prims.size(), c.perFrame) << c.id << "@" << f;
            for (const CEffectPrim* p : prims) {
                EXPECT_EQ(p->m_kind, c.kind) << c.id;
                EXPECT_EQ(TexturesOf(*p), std::vector<std::string>{c.texture}) << c.id;
                EXPECT_EQ(p->m_renderFlags, 5u) << c.id;
                EXPECT_EQ(LayersOn(*p), "1111") << c.id;
            }
            for (int d : WaveDirections(prims)) {
                // The range check supports the count below: without it, 0 and 360 would pass as
                // two directions though they point the same way.
                EXPECT_TRUE(d >= 0 && d < 360) << c.id << " " << d;
                directions.insert(d);
            }
        }
        EXPECT_EQ(WaveDirections(by.at(1)), c.tick1Directions) << c.id;
        EXPECT_EQ(directions.size(), c.distinctDirections) << c.id;
    }
}

TEST_F(RadialShockwaveEffectsTest, EachBuilderFillsItsLayersWithItsOwnWords) {
    // Marks a value that a row does not check. It must differ from every real expected value,
    // since the checks are skipped by exact comparison with it.
    const float unset = -1234.0f;
    const struct {
        int id;
        // Index within the first frame's launch. Id 900 needs two rows because its two primitives
        // start with different sizes, alphas and point heights.
        size_t prim;
        float size;
        float heightScale;
        int16_t alpha;
        float seg2, seg3;
    } cases[] = {
        {896, 0, 50, unset, 255, unset, unset}, {897, 0, 100, 15, 255, unset, unset},
        {898, 0, 0, 15, 0, unset, unset},       {895, 0, 100, unset, 255, unset, unset},
        {900, 0, 6, unset, 205, 0.01f, 0},      {900, 1, 10.5f, unset, 255, 0.015f, 1.0f},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto prims = Frame(e);
        ASSERT_GT(prims.size(), c.prim) << c.id;
        const CEffectPrim& p = *prims[c.prim];
        for (const RingSlot& s : p.m_ring) {
            EXPECT_EQ(s.tick, 0) << c.id;
            EXPECT_EQ(s.radius, c.size) << c.id;
            if (c.heightScale != unset) {
                EXPECT_EQ(s.height, c.heightScale) << c.id;
            }
            EXPECT_EQ(s.alpha, c.alpha) << c.id;
            EXPECT_EQ(s.startAngle, 0) << c.id;
            EXPECT_EQ(s.pointHeight[0], -5.0f) << c.id;
            // seg2 also decides whether seg3 is checked, so a row has to give both or neither.
            if (c.seg2 != unset) {
                EXPECT_EQ(s.pointHeight[2], c.seg2) << c.id;
                EXPECT_EQ(s.pointHeight[3], c.seg3) << c.id;
            }
        }
    }
}

TEST_F(RadialShockwaveEffectsTest, BuildersCalledPastTheirLaunchTicksLaunchNothing) {
    const struct {
        bool (*build)(CVelEffect&, const EffectCall&);
        // The first tick after the launches: 3 for builders that launch on ticks 0 to 2, and 2 for
        // the double one, which launches on 0 and 1.
        int firstQuietTick;
    } cases[] = {{newer_fx::ProcessShockwaveA, 3}, {newer_fx::ProcessShockwaveB, 3},
                 {newer_fx::ProcessShockwaveC, 3}, {newer_fx::ProcessShockwaveD, 3},
                 {newer_fx::ProcessDoubleShockwave, 2}};
    for (const auto& c : cases) {
        // Besides the edge and the tick after it, 400 stands for a long-running effect and -1 for
        // a frame below the first launch tick.
        for (int tick : {c.firstQuietTick, c.firstQuietTick + 1, 400, -1}) {
            // Id 896 only supplies an effect to work on. The builder under test is called
            // directly, with the frame number and texture name set by hand, and must return true
            // even when it launches nothing.
            CVelEffect* e = Start(896);
            e->m_frame = tick;
            EffectCall call;
            call.texts[0] = "effect\\shockwave_c.bmp";
            const auto launched = LaunchedBy(*e, [&] { EXPECT_TRUE(c.build(*e, call)); });
            EXPECT_TRUE(launched.empty()) << c.firstQuietTick << "@" << tick;
        }
    }
}

TEST_F(RadialShockwaveEffectsTest, TheRowsOfTheShockwavesCallBuiltHandlers) {
    // The handler names are plain strings, so renaming a handler does not fail at compile time
    // here; the row has to be changed by hand.
    ExpectRowsCallBuilt({{896, "ProcessEffect896"},
                         {897, "ProcessEffect897"},
                         {898, "ProcessEffect898"},
                         {895, "ProcessEffect895"},
                         {900, "ProcessEffect900"}});
}
