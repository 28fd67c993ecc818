// Sprite and particle effects launched the way the client launches them: holy water, sprinkled
// drops, the festive sprite, blessing, spiralling particles and the fountain. Each runs frame by
// frame by its own step until it asks to end; the table gives the frames that launch, what they
// launch and the frame count the effect lives, and the checks after it the settings that matter.
#include "SkillFxFixture.h"

#include "Maps.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "platform/text/Codepage.h"

#include <cmath>
#include <map>

using namespace effect_test;

namespace {

class SkillFxSpritesTest : public SkillFxTest {
  protected:
    /// The kinds each launching frame launched, by frame.
    static std::map<int, std::vector<int>> KindsByFrame(const std::map<int, std::vector<CEffectPrim*>>& by) {
        std::map<int, std::vector<int>> out;
        for (const auto& [f, prims] : by)
            out[f] = KindsOf(prims);
        return out;
    }
    static float Flat(const vector3d& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
};

/// Blessing: the ring on frame 0, its sprite on frames 0, 3, 6 and 9, a rising mote on every
/// fourth frame, over its 150 frames.
std::map<int, std::vector<int>> BlessingKinds() {
    std::map<int, std::vector<int>> out;
    for (int f = 0; f < 150; ++f) {
        std::vector<int> kinds;
        if (f == 0)
            kinds.push_back(12);
        if (f == 0 || f == 3 || f == 6 || f == 9)
            kinds.push_back(5);
        if (f % 4 == 0)
            kinds.push_back(5);
        if (!kinds.empty())
            out[f] = kinds;
    }
    return out;
}

std::map<int, std::vector<int>> DropKinds() {
    std::map<int, std::vector<int>> out;
    for (int f = 65; f < 140; f += 5)
        out[f] = {7};
    return out;
}

} // namespace

TEST_F(SkillFxSpritesTest, EachEffectLaunchesOnItsFramesAndLivesItsFrames) {
    // The drops' animation ends after 12 frames: the effect keeps to its own 400 all the same.
    maps::StrFile str;
    str.layers = {maps::StrLayer{{"t0"}, 2}, maps::StrLayer{{"t0"}, 2}};
    maps::StrKey a, b;
    b.frame = 12;
    str.layerKeys = {{a, b}, {a, b}};
    folder.Write("data/texture/effect/Aspersio.str", str.Build());
    const vector3d target = PlayerPos() + vector3d{40, 0, 0};
    const struct {
        int id;
        bool aimed; ///< launched by the player's skill on a monster at the target
        std::map<int, std::vector<int>> kinds;
        int lives;
        std::vector<std::pair<int, std::string>> waves;
    } cases[] = {
        {39, false, {{0, {5}}}, 100, {{0, "effect\\EF_Aqua.wav"}}},
        {86, false, DropKinds(), 400, {{70, "effect\\priest_aspersio.wav"}}},
        {165, false, {{0, {5}}}, 1000, {}},
        {42, false, BlessingKinds(), 150, {{0, "effect\\EF_Blessing.wav"}}},
        {216, true, {{0, {8, 8, 8}}}, 200, {}},
        {1052, true, {{0, {8}}}, 200, {}},
        {71, false, {{0, {7}}, {130, {7}}}, 200, {}},
    };
    for (const auto& c : cases) {
        CVelEffect* e = c.aimed ? LaunchSkillAt(c.id, target) : LaunchOn(OwnerKind::Player, c.id);
        ASSERT_NE(e, nullptr) << c.id;
        if (c.id == 86) {
            ASSERT_NE(e->m_strAnim, nullptr);
        }
        waves.clear();
        std::vector<std::pair<int, std::string>> heard;
        std::map<int, std::vector<CEffectPrim*>> by;
        alive = true;
        for (int i = 0; i < 1200 && alive; ++i) {
            const int f = e->m_frame;
            const size_t before = waves.size();
            auto launched = Frame(e);
            if (!launched.empty())
                by[f] = launched;
            for (size_t w = before; w < waves.size(); ++w)
                heard.emplace_back(f, waves[w].wave);
        }
        EXPECT_FALSE(alive) << c.id;
        EXPECT_EQ(e->m_frame, c.lives) << c.id;
        EXPECT_EQ(KindsByFrame(by), c.kinds) << c.id;
        EXPECT_EQ(heard, c.waves) << c.id;
        for (const auto& [f, prims] : by)
            for (const CEffectPrim* p : prims) {
                if (c.id == 39) {
                    EXPECT_EQ(p->m_duration, 100);
                    EXPECT_FLOAT_EQ(p->m_anchorOffset.y, -20);
                    EXPECT_EQ(p->m_frameDelay, 2);
                    EXPECT_EQ(p->m_loop, 0);
                }
                if (c.id == 86) {
                    EXPECT_EQ(p->m_duration, 40) << f;
                    EXPECT_FLOAT_EQ(p->m_radius, 1.5f);
                    EXPECT_FLOAT_EQ(p->m_size, 1.2f);
                    EXPECT_EQ(p->m_fadeOutFrame, 30);
                    EXPECT_TRUE(p->m_angleYaw >= 0 && p->m_angleYaw < 360) << p->m_angleYaw;
                    // Drawn 30 up, 1.5 out along its own yaw.
                    EXPECT_NEAR(p->m_anchorOffset.y, -30, 1e-4f);
                    EXPECT_NEAR(Flat(p->m_anchorOffset), 1.5f, 1e-4f);
                }
                if (c.id == 71) {
                    EXPECT_EQ(p->m_duration, 300) << f;
                    EXPECT_FLOAT_EQ(p->m_angleYaw, 2);
                    EXPECT_FLOAT_EQ(p->m_spinSpeed, 15);
                    EXPECT_FLOAT_EQ(p->m_radiusSpeed, 0.2f);
                    EXPECT_FLOAT_EQ(p->m_size, 1.2f);
                    EXPECT_NEAR(p->m_anchorOffset.y, -30, 1e-4f);
                    EXPECT_NEAR(Flat(p->m_anchorOffset), 0.1f, 1e-4f);
                }
            }
    }
}

TEST_F(SkillFxSpritesTest, BlessingsRingSpritesAndMotes) {
    CVelEffect* e = LaunchOn(OwnerKind::Player, 42);
    const auto by = Frames(e, 200);
    const auto& first = by.at(0);
    ASSERT_EQ(KindsOf(first), (std::vector<int>{12, 5, 5}));
    const CEffectPrim& ring = *first[0];
    EXPECT_EQ(ring.m_duration, 150);
    EXPECT_TRUE(ring.m_flags & 0x1);
    EXPECT_TRUE(ring.m_renderFlags & 0x200);
    EXPECT_FLOAT_EQ(ring.m_radius, 10);
    EXPECT_FLOAT_EQ(ring.m_anglePitch, 90);
    EXPECT_EQ(std::vector<int>({ring.m_red, ring.m_green, ring.m_blue}), (std::vector<int>{32, 176, 232}));
    EXPECT_FLOAT_EQ(ring.m_maxAlpha, 100);
    EXPECT_EQ(ring.m_fadeOutFrame, 120);
    EXPECT_EQ(TextureOf(ring), "effect\\alpha_down.tga");
    // The blessing sprite of frames 0, 3, 6 and 9 fades 6 a frame from 200; it comes before the
    // mote on the frames that have both.
    for (const auto& [f, at] : std::vector<std::pair<int, size_t>>{{0, 1}, {3, 0}, {6, 0}, {9, 0}}) {
        const CEffectPrim& s = *by.at(f)[at];
        EXPECT_EQ(s.m_duration, 150) << f;
        EXPECT_EQ(s.m_frameDelay, 2) << f;
        EXPECT_FLOAT_EQ(s.m_alpha, static_cast<float>(200 - 6 * f)) << f;
        EXPECT_EQ(PointText(s.m_anchorOffset), PointText({0, -25, 0})) << f;
    }
    for (const auto& [f, prims] : by) {
        if (f % 4 != 0)
            continue;
        const CEffectPrim& mote = *prims.back();
        EXPECT_EQ(mote.m_duration, 80) << f;
        EXPECT_TRUE(mote.m_flags & 0x80) << f;
        EXPECT_FLOAT_EQ(mote.m_size, 0.5f);
        EXPECT_EQ(mote.m_fadeOutFrame, 64);
        EXPECT_FLOAT_EQ(mote.m_alpha, 0);
        // Two to eight units out, 25 up; then rising at 0.20 to 0.39.
        const float out = Flat(mote.m_anchorOffset);
        EXPECT_TRUE(out > 2 - 1e-3f && out < 8 + 1e-3f) << out;
        EXPECT_NEAR(mote.m_anchorOffset.y, -25, 1e-4f);
        EXPECT_TRUE(mote.m_speed >= 0.2f - 1e-6f && mote.m_speed <= 0.39f + 1e-6f) << mote.m_speed;
        EXPECT_FLOAT_EQ(mote.m_speedAccel, mote.m_speed / 80 * -0.5f);
    }
}

TEST_F(SkillFxSpritesTest, TheFestiveSpriteTakesItsDelayFromTheMapRecordNeverBelowOne) {
    const struct {
        bool fromRecord;
        std::array<float, 4> record;
        int delay;
    } cases[] = {{false, {}, 1}, {true, {0, 0, 0, 0}, 1}, {true, {-3, 0.5f, 0, 0}, 1}, {true, {2, 3, 0, 0}, 3}};
    for (const auto& c : cases) {
        CVelEffect* e = c.fromRecord ? LaunchFromMapRecord(165, c.record) : LaunchOn(OwnerKind::Player, 165);
        ASSERT_NE(e, nullptr);
        plat::SeedRandom(1);
        const auto launched = Frame(e);
        ASSERT_EQ(KindsOf(launched), std::vector<int>{5});
        const CEffectPrim& p = *launched[0];
        EXPECT_EQ(p.m_frameDelay, c.delay) << c.record[1];
        EXPECT_EQ(p.m_duration, 125);
        EXPECT_TRUE(p.m_flags & 0x200);
        EXPECT_FLOAT_EQ(p.m_anchorOffset.y, -10);
        plat::SeedRandom(1);
        const int r = plat::Random() % 10;
        // One draw in three is all but invisible.
        EXPECT_FLOAT_EQ(p.m_size, r % 3 == 1 ? 0.01f : 1.0f) << r;
        EXPECT_EQ(p.m_baseAction, r / 2) << r;
        EXPECT_EQ(p.m_playMode, 1);
    }
}

TEST_F(SkillFxSpritesTest, SpiralsRollApartAndReachTheTargetInSixtyFrames) {
    const vector3d target = PlayerPos() + vector3d{0, 0, 40};
    const struct {
        int id;
        std::vector<float> rolls;
    } cases[] = {{216, {-90, 0, 90}}, {1052, {-90}}};
    for (const auto& c : cases) {
        CVelEffect* e = LaunchSkillAt(c.id, target);
        ASSERT_NE(e, nullptr) << c.id;
        const auto launched = Frame(e);
        ASSERT_EQ(launched.size(), c.rolls.size()) << c.id;
        for (size_t i = 0; i < launched.size(); ++i) {
            const CEffectPrim& p = *launched[i];
            EXPECT_EQ(p.m_kind, 8);
            EXPECT_FLOAT_EQ(p.m_angleRoll, c.rolls[i]) << c.id;
            EXPECT_EQ(p.m_duration, 60);
            EXPECT_NEAR(p.m_radius, 40, 1e-3f) << c.id;
            EXPECT_NEAR(p.m_speed, 40.0f / 60 * 2, 1e-4f);
            // Turned toward the target (south of the owner: facing 180), its yaw the opposite.
            EXPECT_NEAR(p.m_angleYaw, -180, 1e-3f);
            EXPECT_FLOAT_EQ(p.m_speed2, 2);
            EXPECT_FLOAT_EQ(p.m_pitchSpeed, -2);
            EXPECT_FLOAT_EQ(p.m_size, 1.7f);
            EXPECT_EQ(p.m_trailCount, 7);
            EXPECT_EQ(std::vector<int>({p.m_red, p.m_green, p.m_blue}), (std::vector<int>{250, 100, 100}));
            EXPECT_FLOAT_EQ(p.m_anchorOffset.y, -10);
        }
        EXPECT_TRUE(Frame(e).empty()) << "only frame 0 launches";
    }
}
