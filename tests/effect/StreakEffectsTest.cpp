// Streak volleys and dust streaks: the ticks that launch, each streak's start round the owner and
// heading toward the target, its waiting time, speed, width, travel and fade style, and the hit
// sounds of the dust streaks; the delayed sparks at the target and the flecks rising round the owner.
#include "NewerFxFixture.h"

#include "effect/skill/NewerFx.h"

#include <cmath>

using namespace effect_test;

namespace {

class StreakEffectsTest : public NewerFxTest {
  protected:
    /// Every frame from the first to the last, both included.
    static std::vector<int> StreakFrameRange(int first, int last) {
        // Comparing against the full list catches a skipped tick as well as a launch that comes
        // too late: 0 to 3 gives {0, 1, 2, 3}. A last frame before the first gives an empty list.
        std::vector<int> out;
        for (int f = first; f <= last; ++f)
            out.push_back(f);
        return out;
    }
    // Both bounds are inclusive, with a slack of 0.001 for float rounding. A value that is not a
    // number fails both comparisons and so counts as outside.
    static bool StreakWithin(float v, float lo, float hi) { return v >= lo - 1e-3f && v <= hi + 1e-3f; }
};

// What one effect id must produce. Each Lo/Hi pair bounds a value drawn per streak; where the two
// are equal, as with the speed of 1030, the value is fixed.
struct StreakCase {
    int id;
    int lastLaunch;
    const char* texture;
    // Waiting times are stored as negative start ticks, so -64 is the longest wait of 388 and -45
    // the shortest.
    int delayLo, delayHi;
    // These describe the spawn square: each coordinate runs from -half to 99 * step - half round
    // the owner.
    float step, half;
    float speedLo, speedHi;
    float widthLo, widthHi;
    float depthLo, depthHi;
    float travelLo, travelHi; // beyond the ground distance to the target for the volleys
    // When true, the streak's radius holds the ground distance to the target plus the travel
    // range; when false, the travel range alone.
    bool addsDistance;
    float style;
};

const StreakCase kStreakCases[] = {
    {388, 3, "effect\\alpha_center.tga", -64, -45, 0.08f, 4, 0, 14.85f, 0.05f, 0.05f, 8, 11.96f, 0, 59.4f, true, 2},
    {393, 8, "effect\\alpha_center.tga", -139, -30, 0.08f, 4, 0, 14.85f, 0.02f, 0.1f, 4, 9.94f, 0, 29.7f, true, 3},
    {329, 1, "effect\\cloud11.tga", -19, 0, 0.06f, 3, 0, 14.85f, 0.25f, 0.25f, 8, 11.96f, 20, 39.8f, false, 0},
    {892, 1, "effect\\cloud11.tga", -19, 0, 0.06f, 3, 0, 14.85f, 0.25f, 0.25f, 8, 11.96f, 20, 39.8f, false, 4},
    {1030, 1, "effect\\cloud11.tga", -19, 0, 0.3f, 15, 100, 100, 0.25f, 0.25f, 8, 11.96f, 100, 149.5f, false, 5},
};

} // namespace

TEST_F(StreakEffectsTest, EachTickUpToTheLastLaunchesFourStreaksHeadingForTheTarget) {
    // The target lies 30 along x and 40 along z: 50 away, at a heading of 53 degrees.
    const int heading = static_cast<int>(std::atan2(40.0, 30.0) * 180 / M_PI);
    for (const StreakCase& c : kStreakCases) {
        const vector3d owner = PlayerPos();
        CVelEffect* e = StartSkillAt(c.id, {owner.x + 30, owner.y - 7, owner.z + 40});
        ASSERT_NE(e, nullptr) << c.id;
        // Sixty ticks run far past the last launch, so a volley that failed to stop would show up
        // as extra frames.
        const auto by = Frames(e, 60);
        ASSERT_EQ(FramesOf(by), StreakFrameRange(0, c.lastLaunch)) << c.id;
        for (const auto& [f, prims] : by) {
            ASSERT_EQ(prims.size(), 1u) << c.id << "@" << f;
            const CEffectPrim& p = *prims[0];
            EXPECT_EQ(p.m_kind, 69) << c.id;
            EXPECT_EQ(TexturesOf(p), std::vector<std::string>{c.texture}) << c.id;
            EXPECT_EQ(p.m_size, 0.0f) << c.id;
            EXPECT_EQ(p.m_renderFlags, 5u) << c.id;
            EXPECT_EQ(p.m_duration, e->m_duration) << c.id;
            EXPECT_EQ(p.m_offset.x, e->m_param.x) << c.id;
            EXPECT_EQ(p.m_offset.z, e->m_param.z) << c.id;
            // All four layers are on, so each launching tick gives four streaks: 388 launches 16
            // over ticks 0 to 3.
            EXPECT_EQ(LayersOn(p), "1111") << c.id;
            for (const RingSlot& s : p.m_ring) {
                EXPECT_TRUE(StreakWithin(F(s.tick), F(c.delayLo), F(c.delayHi))) << c.id << " " << s.tick;
                EXPECT_NEAR(s.startAngle, heading, 1) << c.id;
                EXPECT_EQ(s.alpha, 0) << c.id;
                const float speed = s.pointHeight[1];
                EXPECT_TRUE(StreakWithin(speed, c.speedLo, c.speedHi)) << c.id << " " << speed;
                // One step ahead along the heading is the spawn point, within the square round the owner.
                const float a = static_cast<float>(s.startAngle) * static_cast<float>(M_PI) / 180;
                const float sx = s.extra[0] + std::cos(a) * speed - owner.x;
                const float sz = s.extra[2] + std::sin(a) * speed - owner.z;
                // The square is not quite symmetrical: a step of 0.08 and a half of 4 reach from
                // -4 to 3.92. The wider slack of 0.05 leaves room for the rounding of sine and
                // cosine once multiplied by the speed, which is 100 for 1030.
                const float far = 99 * c.step - c.half;
                EXPECT_TRUE(StreakWithin(sx, -c.half - 0.05f, far + 0.05f)) << c.id << " " << sx;
                EXPECT_TRUE(StreakWithin(sz, -c.half - 0.05f, far + 0.05f)) << c.id << " " << sz;
                EXPECT_EQ(s.extra[1], owner.y) << c.id;
                // The second stored point begins as a copy of the first, so both must hold the
                // same start.
                EXPECT_EQ(s.extra[3], s.extra[0]) << c.id;
                EXPECT_EQ(s.extra[4], owner.y) << c.id;
                EXPECT_EQ(s.extra[5], s.extra[2]) << c.id;
                EXPECT_TRUE(StreakWithin(s.height, c.widthLo, c.widthHi)) << c.id << " " << s.height;
                EXPECT_TRUE(StreakWithin(s.pointHeight[0], c.depthLo, c.depthHi)) << c.id;
                // Takes the 50 units to the target off the volleys before the range check: 388 may
                // have a radius from 50 to 109.4, while 329 stays within 20 to 39.8 at any
                // distance.
                const float travel = s.radius - (c.addsDistance ? 50.0f : 0.0f);
                EXPECT_TRUE(StreakWithin(travel, c.travelLo, c.travelHi)) << c.id << " " << s.radius;
                EXPECT_EQ(s.pointHeight[4], c.style) << c.id;
            }
        }
    }
}

TEST_F(StreakEffectsTest, ATargetOnTheOwnerGivesTheZeroVectorHeadingAndTheRandomTravelAlone) {
    for (const StreakCase& c : kStreakCases) {
        CVelEffect* e = StartSkillAt(c.id, PlayerPos());
        ASSERT_NE(e, nullptr) << c.id;
        const auto by = Frames(e, 1);
        ASSERT_EQ(by.count(0), 1u) << c.id;
        for (const RingSlot& s : by.at(0)[0]->m_ring) {
            // With no difference in x or z there is no direction to compute, and the heading must
            // then be exactly 180. The ground distance is 0 too, so the radius is checked without
            // subtracting anything, for volleys and dust alike.
            EXPECT_EQ(s.startAngle, 180) << c.id;
            EXPECT_TRUE(StreakWithin(s.radius, c.travelLo, c.travelHi)) << c.id << " " << s.radius;
        }
    }
}

TEST_F(StreakEffectsTest, DustStreaksSoundTheirHitsOnTheirTicks) {
    const struct {
        int id;
        std::vector<std::pair<int, std::string>> hits;
    } cases[] = {
        {329, {{10, "effect\\EF_hit2.wav"}, {20, "effect\\EF_hit4.wav"}, {30, "effect\\EF_hit2.wav"}}},
        {892, {{10, "effect\\EF_hit2.wav"}, {20, "effect\\EF_hit4.wav"}}},
        {1030, {{10, "effect\\EF_hit2.wav"}, {20, "effect\\EF_hit4.wav"}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, std::string>> heard;
        // Set before the effect starts so that even a sound on the first tick would be heard. Each
        // case installs its own hook, which writes into that case's list.
        CVelEffect::WaveHook() = [&](const CVelEffect& e, const char* w, float, float, float) {
            heard.emplace_back(e.m_frame, w);
        };
        Frames(Start(c.id), 60);
        EXPECT_EQ(heard, c.hits) << c.id;
    }
}

TEST_F(StreakEffectsTest, StreakBuildersPastTheirLaunchTicksLaunchNothing) {
    const struct {
        bool (*build)(CVelEffect&, const EffectCall&);
        // One past the last launching tick of the matching effect: volley A launches on ticks 0 to
        // 3 and is quiet from 4.
        int firstQuietTick;
    } cases[] = {{newer_fx::ProcessStreakVolleyA, 4}, {newer_fx::ProcessStreakVolleyB, 9},
                 {newer_fx::ProcessDustStreaksA, 2},  {newer_fx::ProcessDustStreaksB, 2},
                 {newer_fx::ProcessDustStreaksC, 2}};
    for (const auto& c : cases) {
        // Besides the two ticks after the last launch, a far tick shows that launching does not
        // come round again, and -1 shows that the lower bound is checked as well as the upper.
        for (int tick : {c.firstQuietTick, c.firstQuietTick + 1, 4999, -1}) {
            // Effect 388 only serves as a carrier here: the tick is set by hand and each builder
            // is called directly, so the carrier's own handler plays no part.
            CVelEffect* e = Start(388);
            e->m_frame = tick;
            // The builder must still return true on a quiet tick; having nothing to launch is not
            // a failure.
            const auto launched = LaunchedBy(*e, [&] { EXPECT_TRUE(c.build(*e, EffectCall{})); });
            EXPECT_TRUE(launched.empty()) << c.firstQuietTick << "@" << tick;
        }
    }
}

TEST_F(StreakEffectsTest, TheRowsOfTheStreaksCallBuiltHandlers) {
    ExpectRowsCallBuilt({{388, "ProcessEffect388"},
                         {393, "ProcessEffect393"},
                         {329, "ProcessEffect329"},
                         {892, "ProcessEffect892"},
                         {1030, "ProcessEffect1030"}});
}

TEST_F(StreakEffectsTest, TargetSparksBreakOutBelowTheTargetAfterTheirDelay) {
    const struct {
        int id;
        size_t primitives;
    } cases[] = {{264, 5}, {275, 20}};
    for (const auto& c : cases) {
        // The three offsets differ in size and sign, so a swapped axis or use of the owner's
        // position instead of the target's cannot pass.
        const vector3d target = PlayerPos() + vector3d{-12, 3, 25};
        CVelEffect* e = StartSkillAt(c.id, target);
        ASSERT_NE(e, nullptr) << c.id;
        const auto by = Frames(e, 40);
        // All primitives are launched on tick 0. The delay lies in the sparks themselves, whose
        // ticks start between -40 and -31.
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << c.id;
        ASSERT_EQ(by.at(0).size(), c.primitives) << c.id;
        for (const CEffectPrim* p : by.at(0)) {
            EXPECT_EQ(p->m_kind, 45) << c.id;
            EXPECT_EQ(TexturesOf(*p), std::vector<std::string>{"effect\\thunder_center.bmp"}) << c.id;
            EXPECT_EQ(p->m_size, 0.0f) << c.id;
            EXPECT_EQ(p->m_offset.x, target.x) << c.id;
            EXPECT_EQ(p->m_offset.z, target.z) << c.id;
            EXPECT_EQ(LayersOn(*p), "1111") << c.id;
            for (const RingSlot& s : p->m_ring) {
                EXPECT_TRUE(s.tick >= -40 && s.tick <= -31) << c.id << " " << s.tick;
                EXPECT_TRUE(StreakWithin(s.radius, 0.1f, 0.85f)) << c.id << " " << s.radius;
                EXPECT_EQ(LayerPos(s).x, target.x) << c.id;
                // With y growing downward, 8 less is a point eight units higher than the target; x
                // and z are the target's own.
                EXPECT_EQ(LayerPos(s).y, target.y - 8) << c.id;
                EXPECT_EQ(LayerPos(s).z, target.z) << c.id;
                EXPECT_EQ(s.alpha, 0) << c.id;
                EXPECT_EQ(s.startAngle, 0) << c.id;
                EXPECT_TRUE(StreakWithin(s.pointHeight[1], 0.75f, 1.24f)) << c.id;
                EXPECT_TRUE(StreakWithin(s.pointHeight[2], -1, 0.99f)) << c.id;
                EXPECT_EQ(s.pointFlag[0], 0) << c.id;
                EXPECT_EQ(s.pointFlag[1], 0) << c.id;
                EXPECT_EQ(s.pointFlag[2], 2) << c.id;
            }
        }
    }
}

TEST_F(StreakEffectsTest, RisingFlecksStartAboveTheOwnerWithTheRowsScheme) {
    CVelEffect* e = Start(276);
    // Read from the owner because the effect's own position is the value under test.
    const float feet = e->m_owner->m_pos.y;
    const auto by = Frames(e, 40);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    ASSERT_EQ(by.at(0).size(), 20u);
    // y grows downward: nine units above the feet is a smaller y.
    EXPECT_EQ(e->m_pos.y, feet - 9);
    for (const CEffectPrim* p : by.at(0)) {
        EXPECT_EQ(p->m_kind, 44);
        EXPECT_EQ(TexturesOf(*p), std::vector<std::string>{"effect\\lens2.tga"});
        EXPECT_EQ(LayersOn(*p), "1111");
        for (const RingSlot& s : p->m_ring) {
            EXPECT_TRUE(s.tick >= -29 && s.tick <= -20) << s.tick;
            EXPECT_EQ(s.radius, -10.0f);
            EXPECT_EQ(s.pointHeight[0], 2.0f);
            EXPECT_EQ(s.pointHeight[1], 1.0f);
            // Tilt and arc vary from fleck to fleck, so only the full circle is checked, with 360
            // itself excluded. Radius and heights are the same for each fleck and are compared
            // exactly.
            EXPECT_TRUE(s.tilt >= 0 && s.tilt < 360);
            EXPECT_TRUE(s.arc >= 0 && s.arc < 360);
            EXPECT_EQ(s.alpha, 0);
            EXPECT_EQ(s.pointFlag[0], 2);
            EXPECT_EQ(s.pointFlag[1], 16);
        }
    }
}

TEST_F(StreakEffectsTest, TheRowsOfTheSparksAndFlecksCallBuiltHandlers) {
    // 264 and 275 share one handler, so their different counts, 5 primitives against 20, cannot
    // come from separate handlers.
    ExpectRowsCallBuilt({{264, "ProcessEffect264"}, {275, "ProcessEffect264"}, {276, "ProcessEffect276"}});
}
