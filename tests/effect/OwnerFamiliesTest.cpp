// The small families around the owner effects: rising sprays, status images over the owner,
// spikes and slabs, rings, pillar and triple shot, and the concentration aura; which primitives
// each frame launches, with which settings, and what the owner is told.
#include "SkillEffectFixture.h"

#include "Maps.h"

#include "3dlib/Geometry.h"
#include "3dlib/Texture.h"
#include "effect/Effect.h"
#include "effect/Particle.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "state/GameStateDisplay.h"

#include <cmath>
#include <map>
#include <set>

using namespace effect_test;

namespace {

/// What a primitive was given, read at the end of the tick that launched it (so after its own
/// first step): primitives end and are deleted while the test goes on.
struct Shot {
    // Copies plain values and keeps no pointer, so a Shot can still be read after its primitive is
    // deleted. The direction is the z axis turned by the primitive's matrix, since the matrix
    // itself is not kept.
    explicit Shot(const CEffectPrim& p)
        : kind(p.m_kind), duration(p.m_duration), fadeOut(p.m_fadeOutFrame), change(p.m_changeFrame),
          flags(p.m_flags), red(p.m_red), green(p.m_green), blue(p.m_blue), size(p.m_size), speed(p.m_speed),
          speedAccel(p.m_speedAccel), yaw(p.m_angleYaw), pitch(p.m_anglePitch), roll(p.m_angleRoll),
          radius(p.m_radius), spinSpeed(p.m_spinSpeed), anchorOffset(p.m_anchorOffset),
          along(p.m_dirMatrix.Transform({0, 0, 1})) {}
    int kind, duration, fadeOut, change;
    uint32_t flags;
    int red, green, blue;
    float size, speed, speedAccel, yaw, pitch, roll, radius, spinSpeed;
    vector3d anchorOffset;
    vector3d along; ///< the direction of motion
};
using Launches = std::map<int, std::vector<Shot>>;

class OwnerFamiliesTest : public SkillEffectTest {
  protected:
    void SetUp() override {
        SkillEffectTest::SetUp();
        // Seeded after the base set-up, so draws made there do not shift the sequence and each
        // test starts from the same numbers whatever ran before it.
        plat::SeedRandom(1);
    }
    void TearDown() override {
        // The display state is global and outlives the test. The pillar test, for one, ends with
        // the flag still set, and a later test would then count the thinner minimal launches.
        g_displayState.m_isMinEffect = 0;
        SkillEffectTest::TearDown();
    }

    /// The primitives each frame of the effect launched, by frame, frames 0 to `last`. A primitive
    /// that ended is forgotten before the next tick, so a new one at its address still counts.
    Launches LaunchesByFrame(CVelEffect* e, int last) {
        Launches out;
        std::set<CEffectPrim*> seen;
        // The world is asked first because the effect may have ended in the last tick, and its
        // frame must not be read after that.
        while (InWorld(e) && e->m_frame <= last) {
            // The frame is taken before the tick, so whatever that tick launches is filed under
            // the frame it began with.
            const int f = e->m_frame;
            // Keeps just those known addresses that are still in the effect's list. The aura's
            // cylinders last 50 ticks while new ones are raised for about 150, so an address can
            // come round again; without this step the new primitive would pass for an old one.
            std::set<CEffectPrim*> alive;
            for (CEffectPrim* p : e->m_primList)
                if (seen.count(p))
                    alive.insert(p);
            seen = alive;
            Ticks(1);
            // An effect that ends in this tick can no longer give its list, so that frame gets no
            // entry at all. Tests that look at an effect's last frame stop one frame short and
            // tick the rest by hand.
            if (!InWorld(e))
                break;
            // The entry is made even when nothing was launched. A quiet frame is thus an empty
            // list rather than a missing key, and the size of the map tells how many frames were
            // run.
            auto& launched = out[f];
            for (CEffectPrim* p : e->m_primList)
                if (seen.insert(p).second)
                    launched.emplace_back(*p);
        }
        return out;
    }
    // Drops the quiet frames. The map is ordered by frame, so the result is ascending and can be
    // compared directly with a list such as Multiples gives.
    static std::vector<int> FramesWithLaunches(const Launches& by) {
        std::vector<int> out;
        for (const auto& [f, prims] : by)
            if (!prims.empty())
                out.push_back(f);
        return out;
    }
    /// The frames of the effect launched last a wave was heard on.
    std::vector<int> WaveFrames(const std::string& wave) const {
        // Turns the tick of each matching sound into a frame of the effect. The first tick after
        // the launch is frame 0, hence the extra one: launched at tick 10 and heard at tick 11
        // gives 11 - 10 - 1 = 0. This holds while the effect advances one frame a tick.
        std::vector<int> out;
        for (const Heard& h : waves)
            if (h.wave == plat::codepage::K(wave.c_str()))
                out.push_back(h.tick - launchTick - 1);
        return out;
    }
    CVelEffect* Launch(int id) {
        // The tick is noted and the logs are emptied before the launch, so that sounds and shakes
        // of an earlier effect in the same test are not counted for this one.
        launchTick = tick;
        waves.clear();
        shakes.clear();
        return LaunchOn(OwnerKind::Player, id);
    }
    /// The same launched by the player's skill on a monster standing at `at` (the effect's point).
    CVelEffect* LaunchAt(int id, const vector3d& at) {
        launchTick = tick;
        waves.clear();
        shakes.clear();
        return LaunchSkillAt(id, at);
    }
    int launchTick = 0;
    // Starts at 0 and includes `last` only when the step meets it: step 15 up to 30 gives 0, 15,
    // 30, while step 15 up to 79 stops at 75. The step must be above zero or the loop would not
    // end.
    static std::vector<int> Multiples(int step, int last) {
        std::vector<int> out;
        for (int f = 0; f <= last; f += step)
            out.push_back(f);
        return out;
    }
    // Ends an effect early so that the next case starts without it. An effect that has already
    // left the world is skipped, which keeps it from being deleted twice.
    void Remove(CVelEffect* e) {
        if (!InWorld(e))
            return;
        // The message goes out while the effect is still whole and in the world's list. It then
        // leaves the list before it is deleted, so that no later tick walks into a freed object.
        e->HandleMsg(nullptr, 25, 1, 0, 0);
        world->m_objectList.erase(std::remove(world->m_objectList.begin(), world->m_objectList.end(), e),
                                  world->m_objectList.end());
        delete e;
    }
    // Null when the player is not a CGameActor, so callers check it before use.
    CGameActor* PlayerActor() { return dynamic_cast<CGameActor*>(world->m_player); }
};

} // namespace

// ---------------------------------------------------------------- rising sprays

TEST_F(OwnerFamiliesTest, SpraysLaunchAndSoundOnTheirBeats) {
    // Each row gives the frames with a launch and the frames its wave is heard on. An empty list,
    // as for 772, means the named wave must not be heard in these frames. In minimal mode 21
    // launches on every third of its usual beats: 0, 15, 30 instead of 0, 5, 10 and so on.
    const struct {
        int id;
        bool minimal;
        std::vector<int> launches;
        const char* wave;
        std::vector<int> heard;
    } cases[] = {
        {21, false, Multiples(5, 30), "effect\\EF_Detoxication.wav", {0}},
        {21, true, Multiples(15, 30), "effect\\EF_Detoxication.wav", {0}},
        {493, false, Multiples(3, 30), "effect\\assasin_enchantpoison.wav", {0, 5, 11, 18, 26}},
        {772, false, Multiples(9, 30), "effect\\assasin_enchantpoison.wav", {}},
        {20, false, Multiples(5, 30), "effect\\EF_PoisonAttack.wav", {0}},
    };
    for (const auto& c : cases) {
        // Set before the launch, so the launch and all the ticks after it run under the same
        // setting.
        g_displayState.m_isMinEffect = c.minimal ? 1 : 0;
        waves.clear();
        CVelEffect* e = Launch(c.id);
        const auto by = LaunchesByFrame(e, 30);
        EXPECT_EQ(FramesWithLaunches(by), c.launches) << c.id << (c.minimal ? " minimal" : "");
        EXPECT_EQ(WaveFrames(c.wave), c.heard) << c.id;
        for (const auto& [f, prims] : by)
            EXPECT_LE(prims.size(), 1u) << c.id << " at " << f;
        Remove(e);
    }
}

TEST_F(OwnerFamiliesTest, ARisingParticleStartsOnASmallCircleAndSlowsToHalfItsSpeed) {
    CVelEffect* e = Launch(21);
    const auto by = LaunchesByFrame(e, 0);
    ASSERT_EQ(by.at(0).size(), 1u);
    const Shot& p = by.at(0)[0];
    EXPECT_EQ(p.kind, 5);
    EXPECT_EQ(p.duration, 40);
    EXPECT_EQ(p.fadeOut, 32);
    // The distance from the vertical axis, with the height left out; the small margins on the
    // bounds of 2 and 7 allow for rounding.
    const float out = std::hypot(p.anchorOffset.x, p.anchorOffset.z);
    EXPECT_GE(out, 2 - 1e-3f);
    EXPECT_LE(out, 7 + 1e-3f);
    // (rand() % 30 + 30) / 100, losing half of it over the 40 ticks.
    EXPECT_GE(p.speedAccel * -80, 0.3f - 1e-5f);
    // The starting speed v is worked back from the acceleration, because the primitive has already
    // taken a step when it is read. Losing v / 2 over 40 ticks is -v / 80 a tick, so multiplying
    // by -80 gives v again: -0.00375 stands for 0.3. The largest draw, 29, gives 0.59, which is
    // why the upper bound is strict.
    EXPECT_LT(p.speedAccel * -80, 0.6f);
    // It moves along the vertical.
    const vector3d up = p.along;
    // The absolute value accepts either sign of the axis.
    EXPECT_NEAR(std::fabs(up.y), 1.0f, 1e-4);
}

TEST_F(OwnerFamiliesTest, OfTheSpraysOnlyTheChimneySmokeFollowsItsOwner) {
    const struct {
        int id;
        bool follows;
    } cases[] = {{21, false}, {493, false}, {20, false}, {772, false}, {212, false}, {373, true}};
    for (const auto& c : cases) {
        CVelEffect* e = Launch(c.id);
        Ticks(1);
        ASSERT_TRUE(InWorld(e)) << c.id;
        // Copied after the first tick, so the comparison below sees just what the effect does once
        // its owner moves.
        const vector3d start = e->m_pos;
        world->m_player->m_pos.x += 9;
        Ticks(1);
        ASSERT_TRUE(InWorld(e)) << c.id;
        EXPECT_EQ(e->m_pos.x, c.follows ? world->m_player->m_pos.x : start.x) << c.id;
        // The player goes back to the old place so that the next row starts from the same point.
        world->m_player->m_pos.x -= 9;
        Remove(e);
    }
}

// ---------------------------------------------------------------- status images

TEST_F(OwnerFamiliesTest, StatusImagesLaunchOnTheirFrames) {
    {
        // The slow-down image once, a falling spark on every even frame.
        CVelEffect* e = Launch(38);
        const auto by = LaunchesByFrame(e, 9);
        for (int f = 0; f <= 9; ++f) {
            // Frame 0 has the image and a spark together, 2, 4, 6 and 8 have a spark alone, and
            // the odd frames have nothing.
            const size_t expected = f == 0 ? 2 : f % 2 == 0 ? 1 : 0;
            EXPECT_EQ(by.count(f) ? by.at(f).size() : 0u, expected) << "slow-down at " << f;
        }
        EXPECT_EQ(by.at(0)[0].kind, 0);
        EXPECT_EQ(by.at(0)[1].kind, 16);
        // The image stands at the owner's point on the screen.
        const TLVertex a = ProjectVertex(EffectViewMatrix(), PlayerPos());
        EXPECT_FLOAT_EQ(e->m_strPos.x, a.x);
        EXPECT_FLOAT_EQ(e->m_strPos.y, a.y);
        Remove(e);
    }
    {
        // The endure image once, fifty streaks on frames 0 to 49 and none after.
        CVelEffect* e = Launch(11);
        const auto by = LaunchesByFrame(e, 60);
        // Frame 0 also holds the big image, which is taken off the count: one streak there and 49
        // from the later frames make 50. Running on to frame 60 shows that nothing follows frame
        // 49.
        size_t streaks = 0;
        for (const auto& [f, prims] : by)
            streaks += prims.size() - (f == 0 ? 1 : 0);
        EXPECT_EQ(streaks, 50u);
        EXPECT_EQ(FramesWithLaunches(by).back(), 49);
        EXPECT_EQ(by.at(0).size(), 2u);
        EXPECT_EQ(by.at(0)[0].duration, 80); // the big image lives as long as the effect
        Remove(e);
    }
}

TEST_F(OwnerFamiliesTest, TheCurseMarkIsOneSpinningImageThatGoesWithItsEffect) {
    CVelEffect* e = Launch(196);
    const auto by = LaunchesByFrame(e, 30);
    ASSERT_EQ(FramesWithLaunches(by), std::vector<int>{0});
    ASSERT_EQ(by.at(0).size(), 1u);
    const Shot& s = by.at(0)[0];
    EXPECT_EQ(s.kind, 15);
    EXPECT_EQ(s.duration, 9999);
    EXPECT_FLOAT_EQ(s.spinSpeed, 4.5f);
    EXPECT_FLOAT_EQ(s.anchorOffset.y, -30);
    ASSERT_EQ(e->m_primList.size(), 1u);
    // Valid as long as the mark lives. After the removal below the pointer serves only to ask
    // whether the mark is still in the world.
    const CEffectPrim* mark = e->m_primList[0];
    EXPECT_FLOAT_EQ(mark->m_width, 4);
    EXPECT_FLOAT_EQ(mark->m_height, 4);
    ASSERT_EQ(mark->m_textures.size(), 1u);
    ASSERT_NE(mark->m_textures[0], nullptr);
    EXPECT_EQ(mark->m_textures[0]->m_texName, plat::codepage::K("effect\\curse.bmp"));
    EXPECT_TRUE(waves.empty()) << "the mark is silent";
    // The mark would live 9999 ticks; it ends with the effect that launched it.
    Remove(e);
    // The mark need not vanish at the moment of removal; two ticks are allowed for it to leave the
    // world.
    Ticks(2);
    EXPECT_FALSE(InWorld(mark));
}

TEST_F(OwnerFamiliesTest, DetectingFlashVariants) {
    const struct {
        int id;
        const char* wave; ///< heard on frame 0, or none
        int change, fadeOut;
        int rgb[3];
    } cases[] = {
        {119, "effect\\hunter_detecting.wav", 17, 40, {255, 255, 255}},
        {780, "effect\\cru_grand cross.wav", 17, 40, {255, 140, 140}},
        {812, nullptr, 10, 30, {10, 10, 10}},
        {778, nullptr, 10, 30, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        waves.clear();
        CVelEffect* e = Launch(c.id);
        const auto by = LaunchesByFrame(e, 1);
        ASSERT_EQ(by.at(0).size(), 1u) << c.id;
        // Either form of silence passes: no entry because the effect has ended, or an empty one
        // because it launched nothing.
        EXPECT_TRUE(by.count(1) == 0 || by.at(1).empty()) << c.id;
        const Shot& p = by.at(0)[0];
        EXPECT_EQ(p.kind, 15);
        EXPECT_EQ(p.duration, 57);
        EXPECT_EQ(p.change, c.change) << c.id;
        EXPECT_EQ(p.fadeOut, c.fadeOut) << c.id;
        EXPECT_EQ(p.red, c.rgb[0]) << c.id;
        EXPECT_EQ(p.green, c.rgb[1]) << c.id;
        EXPECT_EQ(p.blue, c.rgb[2]) << c.id;
        // Rows without a wave skip the check, as WaveFrames builds a string from the pointer and
        // cannot take null.
        if (c.wave) {
            EXPECT_EQ(WaveFrames(c.wave), std::vector<int>{0}) << c.id;
        }
        Remove(e);
    }
}

// ---------------------------------------------------------------- spikes

TEST_F(OwnerFamiliesTest, SpikeBurstRaisesSevenWithTheOuterYawsInTheirSteps) {
    // Gathered over all the rounds, since a single draw for the last spike may fall below 360 and
    // leave the cut untested.
    bool capped = false;
    for (int round = 0; round < 12; ++round) {
        // Another seed each round gives other yaws, yet the twelve rounds are the same on every
        // run.
        plat::SeedRandom(static_cast<uint32_t>(round + 1));
        plat::AdvanceTime(1000); // the last round's shake is over
        shakes.clear();
        CVelEffect* e = Launch(79);
        const auto by = LaunchesByFrame(e, 2);
        ASSERT_EQ(by.at(0).size(), 7u);
        EXPECT_TRUE(by.count(1) == 0 || by.at(1).empty());
        for (const Shot& p : by.at(0))
            EXPECT_EQ(p.kind, 9);
        EXPECT_EQ(by.at(0)[0].duration, 240);
        EXPECT_EQ(by.at(0)[0].flags, 3);
        // The spike of step s turns s - 60 up to 2s - 61 degrees, cut to 360.
        for (int k = 1; k <= 6; ++k) {
            const int step = 60 * k;
            const float yaw = by.at(0)[k].yaw;
            EXPECT_GE(yaw, static_cast<float>(step - 60)) << step;
            // The upper bound passes 360 from step 240 on, where 2 * 240 - 61 = 419. Step 60 spans
            // 0 to 59 and step 180 spans 120 to 299, so the cut does not touch them.
            EXPECT_LE(yaw, static_cast<float>(std::min(2 * step - 61, 360))) << step;
            capped = capped || (step == 360 && yaw == 360.0f);
        }
        EXPECT_EQ(shakes.size(), 1u);
        Remove(e);
    }
    EXPECT_TRUE(capped) << "no step-360 yaw was cut to 360 in twelve rounds";
}

TEST_F(OwnerFamiliesTest, IceSpikesAreHeardAsOneOfThreeArrows) {
    // The generator is not seeded again between rounds, so the draws go on from the set-up's seed.
    // The set must match exactly: each of the three names has to turn up within thirty rounds and
    // no other may.
    std::set<std::string> heard;
    for (int round = 0; round < 30; ++round) {
        waves.clear();
        CVelEffect* e = Launch(619);
        Ticks(1);
        ASSERT_EQ(waves.size(), 1u);
        heard.insert(waves[0].wave);
        Remove(e);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"effect\\EF_IceArrow1.wav", "effect\\EF_IceArrow2.wav",
                                            "effect\\EF_IceArrow3.wav"}));
}

TEST_F(OwnerFamiliesTest, StoneWallStandsThreeSlabsForTheRaisedDuration) {
    CVelEffect* e = Launch(732);
    const auto by = LaunchesByFrame(e, 1);
    EXPECT_EQ(e->m_duration, 9999);
    ASSERT_EQ(by.at(0).size(), 3u);
    const Shot& left = by.at(0)[0];
    const Shot& middle = by.at(0)[1];
    const Shot& right = by.at(0)[2];
    EXPECT_FLOAT_EQ(middle.anchorOffset.x, 0);
    EXPECT_FLOAT_EQ(middle.anchorOffset.y, 30);
    EXPECT_FLOAT_EQ(middle.anchorOffset.z, 0);
    // The outer slabs stand 2 cos a to either side, each with its own angle a.
    EXPECT_LE(std::fabs(left.anchorOffset.z), 2.0f + 1e-4f);
    EXPECT_LE(std::fabs(right.anchorOffset.z), 2.0f + 1e-4f);
    for (const Shot& p : by.at(0)) {
        EXPECT_EQ(p.duration, 9999);
        // The size is 2.5 plus 0 to 39 hundredths, so 2.89 is the largest.
        EXPECT_GE(p.size, 2.5f);
        EXPECT_LT(p.size, 2.9f);
        // The pitch is 87 plus a draw of 0 to 5, so both ends can occur.
        EXPECT_GE(p.pitch, 87.0f);
        EXPECT_LE(p.pitch, 92.0f);
    }
}

TEST_F(OwnerFamiliesTest, EachSlabDrawsAngleSizeHeightYawPitchInTurn) {
    CVelEffect* e = Launch(732);
    // The same seed gives the same numbers to the slabs and to the list below.
    plat::SeedRandom(77);
    // The effect was launched before the seeding, so the sequence begins with what this tick
    // draws. An extra draw ahead of the slabs would shift every number compared below.
    Ticks(1);
    // Rewinds the generator so that the loop replays the numbers the slabs have just used.
    plat::SeedRandom(77);
    std::vector<const CEffectPrim*> slabs(e->m_primList.begin(), e->m_primList.end());
    ASSERT_EQ(slabs.size(), 3u);
    const int side[3] = {-2, 0, 2};
    for (int k = 0; k < 3; ++k) {
        // One statement for each draw fixes their order, and all five belong to one slab before
        // the next slab begins. Reordering these lines would give the right numbers to the wrong
        // properties.
        const int a = plat::Random() % 360;
        const int size = plat::Random() % 40;
        const int height = plat::Random() % 100;
        const int yaw = plat::Random() % 360;
        const int pitch = plat::Random() % 6;
        // The side is -2, 0 or 2, so the middle slab stays at zero whatever its angle. With a = 0
        // the first slab stands at z = 2 and the third at -2.
        EXPECT_NEAR(slabs[k]->m_anchorOffset.z, -(side[k] * GetCos(a)), 1e-4) << k;
        EXPECT_FLOAT_EQ(slabs[k]->m_size, 2.5f + static_cast<float>(size) / 100.0f) << k;
        // Draws of 0 to 99 give heights from 30.0 to 39.9 in steps of a tenth.
        EXPECT_FLOAT_EQ(slabs[k]->m_height, static_cast<float>(height + 300) / 10.0f) << k;
        EXPECT_FLOAT_EQ(slabs[k]->m_angleYaw, static_cast<float>(yaw)) << k;
        EXPECT_FLOAT_EQ(slabs[k]->m_anglePitch, static_cast<float>(pitch + 87)) << k;
    }
}

// ---------------------------------------------------------------- rings, pillar, triple shot

TEST_F(OwnerFamiliesTest, GoldenPillarSparksEveryFifthFrame) {
    for (bool minimal : {false, true}) {
        g_displayState.m_isMinEffect = minimal ? 1 : 0;
        CVelEffect* e = Launch(9);
        const auto by = LaunchesByFrame(e, 79);
        // Both modes launch last on frame 75, the last multiple of 5 and of 15 before 80. Frame 0
        // counts once here although it launches three primitives.
        EXPECT_EQ(FramesWithLaunches(by), Multiples(minimal ? 15 : 5, 79)) << minimal;
        ASSERT_EQ(by.at(0).size(), 3u);
        EXPECT_EQ(by.at(0)[0].kind, 12);
        EXPECT_EQ(by.at(0)[1].kind, 13);
        EXPECT_EQ(by.at(0)[2].kind, 16);
        Remove(e);
    }
}

TEST_F(OwnerFamiliesTest, BlueRingsAreTwoTubesOnTheFirstFrameOnly) {
    CVelEffect* e = Launch(6);
    const auto by = LaunchesByFrame(e, 20);
    EXPECT_EQ(FramesWithLaunches(by), std::vector<int>{0});
    ASSERT_EQ(by.at(0).size(), 2u);
    // The two tubes turn at the same rate in opposite directions.
    EXPECT_FLOAT_EQ(by.at(0)[0].spinSpeed, -10);
    EXPECT_FLOAT_EQ(by.at(0)[1].spinSpeed, 10);
}

TEST_F(OwnerFamiliesTest, TripleShotSpeedFollowsTheDistanceToItsPoint) {
    // A target 60 away gives a radius of 60 and a speed of 2, a thirtieth of the distance. The row
    // with no distance covers a player standing on the point, where there is no direction to take
    // a yaw from.
    const struct {
        float dx;
        float radius, speed;
    } cases[] = {{0, 0, 0}, {60, 60, 2}};
    for (const auto& c : cases) {
        // The shots start from the effect's own ground point.
        CVelEffect* e = LaunchAt(217, PlayerPos() + vector3d{c.dx, 0, 0});
        ASSERT_NE(e, nullptr);
        const auto by = LaunchesByFrame(e, 0);
        ASSERT_EQ(by.at(0).size(), 3u) << c.dx;
        const float rolls[3] = {-90, 0, 90};
        for (int k = 0; k < 3; ++k) {
            const Shot& p = by.at(0)[k];
            EXPECT_EQ(p.kind, 8);
            EXPECT_NEAR(p.radius, c.radius, 1e-3) << c.dx;
            EXPECT_NEAR(p.speed, c.speed, 1e-4) << c.dx;
            // With zero distance the direction has no length, and dividing by that length would
            // give a yaw that is not a number.
            EXPECT_FALSE(std::isnan(p.yaw));
            EXPECT_FLOAT_EQ(p.roll, rolls[k]);
            // All three shots share one heading and differ in their roll.
            EXPECT_FLOAT_EQ(p.yaw, by.at(0)[0].yaw);
        }
        Remove(e);
    }
}

// ---------------------------------------------------------------- concentration aura, STR effects

TEST_F(OwnerFamiliesTest, EveryTickOfTheAuraRaisesACylinder) {
    CVelEffect* e = Launch(221);
    // Stops at 148 because the launch of frame 149 cannot be collected: the effect is gone by the
    // end of that tick. The check at the end covers that frame by counting the one tick left.
    const auto by = LaunchesByFrame(e, 148);
    ASSERT_EQ(by.size(), 149u);
    for (const auto& [f, prims] : by) {
        ASSERT_EQ(prims.size(), 1u) << f;
        EXPECT_EQ(prims[0].kind, 13);
        EXPECT_EQ(prims[0].duration, 50);
    }
    // Frame 149 raises the 150th and ends the effect.
    EXPECT_EQ(TicksUntilGone(e, 10), 1);
}

TEST_F(OwnerFamiliesTest, BerserkTintsTheOwnerUntilFrameOneFiftyOne) {
    CGameActor* pc = PlayerActor();
    ASSERT_NE(pc, nullptr);
    CVelEffect* e = Launch(220);
    const auto by = LaunchesByFrame(e, 150);
    // The mask leaves the alpha byte out, so just the red, green and blue of the tint are
    // compared.
    EXPECT_EQ(pc->m_argb & 0xFFFFFF, 0xFA7878u);
    EXPECT_EQ(pc->m_isColorLocked, 1);
    // Streaks on every fourth frame from 16 to 108, in red.
    std::vector<int> streakFrames;
    // Other kinds of primitive are passed over, so that the beat below is that of kind 16 alone.
    for (const auto& [f, prims] : by)
        for (const Shot& p : prims)
            if (p.kind == 16) {
                streakFrames.push_back(f);
                EXPECT_EQ(p.red, 240);
                EXPECT_EQ(p.green, 0);
            }
    std::vector<int> every4;
    // The last value below 110 is 108.
    for (int f = 16; f < 110; f += 4)
        every4.push_back(f);
    EXPECT_EQ(streakFrames, every4);
    EXPECT_EQ(WaveFrames("effect\\ac_concentration.wav"), std::vector<int>{18});
    EXPECT_EQ(shakes, std::vector<int>{19});
    // Still alive after frame 150; the next tick must both end the effect and release the owner's
    // colour.
    ASSERT_TRUE(InWorld(e));
    Ticks(1);
    EXPECT_FALSE(InWorld(e));
    EXPECT_EQ(pc->m_isColorLocked, 0);
    EXPECT_EQ(pc->m_savedArgb[0], 0);
}

TEST_F(OwnerFamiliesTest, SelfDestructionIsDrawnAtTheTargetAndLeavesTheOwnerInPlace) {
    // Two layers with two keys each, the second key at frame 30. The file is written before the
    // launch so that the effect finds it when it loads its animation.
    maps::StrFile f;
    f.layers = {maps::StrLayer{{"t0"}, 2}, maps::StrLayer{{"t0"}, 2}};
    maps::StrKey a, b;
    b.frame = 30;
    f.layerKeys = {{a, b}, {a, b}};
    folder.Write("data/texture/effect/suicide.str", f.Build());
    // Copied before the launch, so that any move of the owner by the effect shows up.
    const vector3d home = PlayerPos();
    const vector3d target = home + vector3d{30, 0, -20};
    CVelEffect* e = LaunchAt(185, target);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->m_strAnim, nullptr);
    // The second pass advances three frames in one tick: neither the drawing point nor the owner's
    // place may depend on how many frames a tick covers.
    for (int framesPerTick : {1, 3}) {
        Ticks(1, framesPerTick);
        EXPECT_FLOAT_EQ(world->m_player->m_pos.x, home.x);
        EXPECT_FLOAT_EQ(world->m_player->m_pos.z, home.z);
        const TLVertex at = ProjectVertex(EffectViewMatrix(), target);
        EXPECT_FLOAT_EQ(e->m_strPos.x, at.x) << framesPerTick;
        // The image is placed 80 less in screen y than the projected target, while x is unchanged.
        EXPECT_FLOAT_EQ(e->m_strPos.y, at.y - 80) << framesPerTick;
    }
}
