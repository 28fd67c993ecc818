// Rocket punches and fire ball volleys: the ticks that shoot, each shot's aim at the effect's point
// and its life, the fists' fading copies and facing by the camera's quarter, the balls' colours,
// trail and side steps, and the volley's sound heard at full volume.
#include "AimedFxFixture.h"

#include "effect/skill/NewerFx.h"
#include "world/View.h"

#include <cmath>

using namespace effect_test;

namespace {

class RocketPunchEffectsTest : public AimedFxTest {
  protected:
    /// The effect the owner's skill launches at a monster standing at a point relative to the owner.
    CVelEffect* Shooting(OwnerKind owner, int id, const vector3d& towards) {
        auto* source = owner == OwnerKind::Player ? world->m_player : static_cast<CGameActor*>(Owner(owner));
        return LaunchSkillFrom(source, id, source->m_pos + towards);
    }
    /// The signed ground angle in degrees from direction (ax, az) to the shot's flight.
    static float TurnFrom(float ax, float az, const CEffectPrim& p) {
        const vector3d v = p.m_dirMatrix.Transform({0, 0, p.m_speed});
        return std::atan2(ax * v.z - az * v.x, ax * v.x + az * v.z) * 180.0f / 3.14159265f;
    }
};

} // namespace

TEST_F(RocketPunchEffectsTest, FistsFlyFourTimesEachFainterCopyAtTheirPoint) {
    const struct {
        int id;
        std::vector<int> alphas; // ticks 0, 2, 4, 6
        uint32_t renderFlags;
        int red, green, blue;
    } cases[] = {
        {806, {255, 60, 40, 20}, 1, 255, 255, 255},
        {935, {200, 120, 40, -40}, 5, 105, 255, 105},
    };
    for (const auto& c : cases) {
        // 50 units away across the ground.
        CVelEffect* e = Shooting(OwnerKind::Player, c.id, {-30, 0, 40});
        const auto by = Frames(e, 30);
        ASSERT_EQ(FramesOf(by), std::vector<int>({0, 2, 4, 6})) << c.id;
        int n = 0;
        for (const auto& [tick, prims] : by) {
            ASSERT_EQ(prims.size(), 1u) << c.id;
            const CEffectPrim& p = *prims[0];
            EXPECT_EQ(p.m_kind, 5) << c.id;
            EXPECT_EQ(p.m_duration, 20) << c.id;
            EXPECT_EQ(PointText(p.m_anchorOffset), PointText({0, -15, 0})) << c.id;
            EXPECT_EQ(p.m_flags, tick == 0 ? 0x300u : 0x100u) << c.id << "@" << tick;
            EXPECT_EQ(p.m_alpha, static_cast<float>(c.alphas[static_cast<size_t>(n++)]))
                << c.id << "@" << tick;
            EXPECT_EQ(p.m_renderFlags, c.renderFlags) << c.id;
            EXPECT_EQ(std::vector<int>({p.m_red, p.m_green, p.m_blue}),
                      std::vector<int>({c.red, c.green, c.blue}))
                << c.id;
            // The trail starts in the fist's own colour.
            EXPECT_EQ(p.m_trail[0].green, c.green) << c.id;
            EXPECT_EQ(p.m_size, 1.0f) << c.id;
            EXPECT_EQ(p.m_frameDelay, 1) << c.id;
            EXPECT_TRUE(p.m_rotation >= 0 && p.m_rotation < 360) << p.m_rotation;
            // Straight at the point, covering its 50 units in the fist's 20 ticks.
            EXPECT_NEAR(std::fabs(p.m_speed), 2.5f, 1e-4f) << c.id;
            EXPECT_NEAR(TurnFrom(-30, 40, p), 0, 1.01f) << c.id;
        }
        EXPECT_TRUE(sounds.empty()) << c.id;
    }
}

TEST_F(RocketPunchEffectsTest, TheFistFacesByTheQuarterTheCameraSeesItFlyInto) {
    // The direction from the point back to the owner, at an angle in the ground plane, plus the
    // camera's longitude picks the quarter: 0-89 action 0, 90-179 action 6, 180-269 action 4,
    // 270-359 action 2.
    const struct {
        int direction; // degrees of (owner - point) from +x toward +z
        float longitude;
        int action;
    } cases[] = {
        {10, 0, 0},   {100, 0, 6},  {190, 0, 4},   {280, 0, 2},  {80, 0, 0},   {80, 20, 6},
        {170, 20, 4}, {350, 20, 0}, {350, -20, 2}, {45, 720, 0}, {45, 405, 6}, {275, -10, 4},
    };
    for (const auto& c : cases) {
        mode->m_view->m_curLongitude = c.longitude;
        const float a = static_cast<float>(c.direction) * 3.14159265f / 180;
        CVelEffect* e = Shooting(OwnerKind::Player, 806, {-40 * std::cos(a), 0, -40 * std::sin(a)});
        const auto prims = Frame(e);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0]->m_curAction, c.action) << c.direction << " seen from " << c.longitude;
        EXPECT_EQ(prims[0]->m_playMode, 1) << "played once";
    }
}

TEST_F(RocketPunchEffectsTest, FireBallVolleysShootThreeTrailsTheOuterTwoFiveDegreesOff) {
    const struct {
        int id;
        int colours[3][3];
        uint32_t renderFlags; // 0: not a word of the row
    } cases[] = {
        {891, {{55, 55, 255}, {30, 30, 255}, {5, 5, 255}}, 5},
        {913, {{155, 155, 255}, {130, 130, 255}, {105, 105, 255}}, 5},
        {751, {{155, 155, 255}, {155, 255, 155}, {255, 155, 155}}, 0},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Shooting(OwnerKind::Player, c.id, {40, 0, 30});
        const auto by = Frames(e, 40);
        ASSERT_EQ(FramesOf(by), std::vector<int>({0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 15})) << c.id;
        float turns[3] = {};
        for (const auto& [tick, prims] : by) {
            ASSERT_EQ(prims.size(), 1u) << c.id;
            const CEffectPrim& p = *prims[0];
            const int ball = tick / 6;
            const int alphas[4] = {200, 160, 120, 80};
            EXPECT_EQ(p.m_kind, 5) << c.id;
            EXPECT_EQ(p.m_duration, 20) << c.id;
            EXPECT_EQ(p.m_flags & 0x120u, 0x120u) << c.id;
            if (c.renderFlags != 0) {
                EXPECT_EQ(p.m_renderFlags, c.renderFlags) << c.id;
            }
            EXPECT_EQ(PointText(p.m_anchorOffset), PointText({0, -15, 0})) << c.id;
            EXPECT_EQ(p.m_alpha, static_cast<float>(alphas[tick % 6])) << c.id << "@" << tick;
            const int* rgb = c.colours[ball];
            EXPECT_EQ(std::vector<int>({p.m_red, p.m_green, p.m_blue}), std::vector<int>(rgb, rgb + 3))
                << c.id << "@" << tick;
            EXPECT_EQ(p.m_trail[0].blue, rgb[2]) << c.id;
            EXPECT_EQ(p.m_trail[0].red, rgb[0]) << c.id;
            EXPECT_EQ(p.m_size, 1.0f) << c.id;
            EXPECT_EQ(p.m_frameDelay, 1) << c.id;
            EXPECT_NEAR(std::fabs(p.m_speed), 2.5f, 1e-4f) << c.id;
            EXPECT_TRUE(p.m_rotation >= 0 && p.m_rotation <= 360) << p.m_rotation;
            // Ball 1 straight at the point, ball 2 and ball 3 five degrees off it.
            const float turn = TurnFrom(40, 30, p);
            EXPECT_NEAR(std::fabs(turn), ball == 0 ? 0.0f : 5.0f, 1.01f) << c.id << "@" << tick;
            turns[ball] = turn;
        }
        // ... to either side.
        EXPECT_LT(turns[1] * turns[2], 0) << c.id;
    }
}

TEST_F(RocketPunchEffectsTest, TheVolleysFireSoundIsHeardAtFullVolumeWhereverTheOwnerStands) {
    for (int id : {891, 913}) {
        sounds.clear();
        Frames(Shooting(OwnerKind::Monster, id, {40, 0, 30}), 40);
        ASSERT_EQ(sounds.size(), 1u) << id;
        EXPECT_EQ(sounds[0].frame, 5) << id;
        EXPECT_EQ(sounds[0].wave, "effect\\EF_FireBall.wav") << id;
        EXPECT_EQ(std::vector<float>({sounds[0].x, sounds[0].y, sounds[0].z}), std::vector<float>({0, 0, 0}))
            << id;
    }
}

TEST_F(RocketPunchEffectsTest, ShotsAtTheOwnersOwnSpotStayPut) {
    for (int id : {806, 935, 891, 913}) {
        CVelEffect* e = Shooting(OwnerKind::Player, id, {0, -10, 0});
        const auto by = Frames(e, 20);
        ASSERT_FALSE(by.empty()) << id;
        for (const CEffectPrim* p : All(by))
            EXPECT_EQ(p->m_speed, 0.0f) << id;
        Ticks(30);
    }
}

TEST_F(RocketPunchEffectsTest, TheRowsOfThePunchesAndVolleysCallBuiltHandlers) {
    ExpectRowsCallBuilt({{806, "ProcessEffect806"},
                         {935, "ProcessEffect935"},
                         {891, "ProcessEffect891"},
                         {913, "ProcessEffect913"}});
}
