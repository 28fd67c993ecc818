// Strikes, hits, bolts, debris, magic circles and auras: what each frame launches, with which
// settings, under the minimal-effects option or without it; random settings are checked by
// drawing the seeded source again in the order the effect draws.
#include "SkillFxFixture.h"

#include "../mode/game/SkillWire.h"
#include "Maps.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateSkills.h"

#include <cmath>
#include <tuple>

using namespace effect_test;

namespace {

// Tests that replay random values run a frame, seed with 1 again, then call R in the effect's own
// order. Such a replay holds only while nothing else draws from the shared source between the seed
// and the frame.
class SkillFxStrikesTest : public SkillFxTest {
  protected:
    /// The effect launched on the player with the random source seeded just before its frames.
    CVelEffect* Start(int id, int level = -1) {
        // The launch and the level message come before the seed, so any number they might draw
        // cannot shift the sequence that the tests replay.
        CVelEffect* e = LaunchOn(OwnerKind::Player, id);
        // The default of -1 sends no message and leaves the effect's own level in place. Level 0
        // is a real level and is sent; the falcon test relies on that.
        if (level >= 0)
            e->SendMsg(44, level);
        plat::SeedRandom(1);
        return e;
    }
    // Each call moves the shared source one step on, so a call whose result is ignored still
    // matters to the values that follow.
    static int R() { return plat::Random(); }
};

} // namespace

// The same two effects run once with the option off and once with it on. A frame map without
// entries means that no frame launched anything, so comparing empty() with the flag checks both
// passes in one line.
TEST_F(SkillFxStrikesTest, UnderTheMinimalOptionTheStrikeShowsNothingAndTheCoinsStayAway) {
    for (bool minimal : {false, true}) {
        g_displayState.m_isMinEffect = minimal;
        // The list of sounds grows over the whole test, so it is emptied here; otherwise the first
        // pass's sounds would make the minimal pass look noisy.
        waves.clear();
        const auto strike = Frames(Start(16), 40);
        EXPECT_EQ(strike.empty(), minimal);
        EXPECT_EQ(waves.empty(), minimal);
        if (!minimal) {
            // An assertion that stops the test, because the lines below index pieces 0 and 20 and
            // would read past a shorter list.
            ASSERT_EQ(strike.at(0).size(), 21u);
            EXPECT_EQ(strike.at(0)[0]->m_kind, 4);
            EXPECT_EQ(strike.at(0)[20]->m_kind, 3);
        }
        CVelEffect* coins = Start(10);
        const auto thrown = Frames(coins, 200);
        EXPECT_EQ(thrown.empty(), minimal);
        if (!minimal) {
            // Round brackets build five copies of kind 6. With braces around the two numbers alone
            // it would be the two kinds 5 and 6.
            EXPECT_EQ(KindsOf(thrown.at(20)), (std::vector<int>(5, 6)));
        }
        // Checked in both passes: the option hides the coins but does not shorten the effect's
        // life. The 200 frames asked for leave room to see it stop at 100 by itself.
        EXPECT_EQ(coins->m_frame, 100) << "the coins end on frame 100 either way";
    }
}

// Frame 0 launches ten pieces of kind 16 at either level. After that the level sets the number of
// tubes, one every third frame from 36: level 5 gives 36 + 3 * 4 = 48 as the last, and level 0
// gives none.
TEST_F(SkillFxStrikesTest, TheFalconStrikesItsLevelInTubesEachStrikeCountingItsOwn) {
    for (int level : {0, 5}) {
        const auto by = Frames(Start(115, level), 100);
        EXPECT_EQ(KindsOf(by.at(0)), std::vector<int>(10, 16)) << level;
        std::vector<int> tubes;
        for (const auto& [f, prims] : by)
            if (f > 0)
                tubes.push_back(f);
        EXPECT_EQ(tubes, level == 0 ? std::vector<int>{} : (std::vector<int>{36, 39, 42, 45, 48})) << level;
    }
    // Two strikes at once: the second's start does not reset the first's count.
    CVelEffect* first = Start(115, 5);
    // Thirty-seven frames are frames 0 to 36, so the first strike has made exactly one of its five
    // tubes when the second one starts.
    Frames(first, 37);
    ASSERT_EQ(first->m_counter, 1);
    CVelEffect* second = Start(115, 5);
    int firstTubes = 0;
    // The two strikes advance in turn, frame by frame. The first goes through frames 37 to 66,
    // which covers its four remaining tubes, while the second goes through 0 to 29 and stays short
    // of its first tube. A count shared between them would show up here.
    for (int i = 0; i < 30; ++i) {
        for (const CEffectPrim* p : Frame(first))
            firstTubes += p->m_kind == 13;
        Frame(second);
    }
    EXPECT_EQ(firstTubes, 4) << "39, 42, 45 and 48";
    EXPECT_EQ(first->m_counter, 5);
    EXPECT_EQ(second->m_counter, 0) << "the second has not reached frame 36";
}

// The loop is written out by hand because the test needs the frame number of each sound as well as
// of each launch, and the frame map records launches alone.
TEST_F(SkillFxStrikesTest, TheCartWhirlBurstsTwiceAndLastsThreeHundredFramesWhateverItsDuration) {
    CVelEffect* e = Start(170);
    ASSERT_EQ(e->m_duration, 999);
    std::map<int, std::vector<CEffectPrim*>> by;
    std::vector<int> waveFrames;
    int frames = 0;
    alive = true;
    // The limit of 400 ends the loop if the whirl never stops; the count check below then fails
    // instead of the test hanging.
    while (alive && frames < 400) {
        // The frame number and the number of sounds are read before the frame runs, because
        // running it moves both on. Read afterwards, the launches would be filed one frame late.
        const int f = e->m_frame;
        const size_t heard = waves.size();
        auto launched = Frame(e);
        if (!launched.empty())
            by[f] = launched;
        if (waves.size() != heard)
            waveFrames.push_back(f);
        ++frames;
    }
    // The call that ends the whirl is counted too, which makes 301 calls for frames 0 to 300, and
    // it leaves m_frame at 300 instead of moving it on.
    EXPECT_EQ(frames, 301) << "frames 0 to 299 kept, frame 300 ends the whirl";
    EXPECT_EQ(e->m_frame, 300);
    EXPECT_EQ(waveFrames, (std::vector<int>{7, 20}));
    EXPECT_EQ(WaveNames(), (std::vector<std::string>(2, "effect\\EF_MagnumBreak.wav")));
    ASSERT_EQ(FramesOf(by), (std::vector<int>{7, 20}));
    for (const auto& [f, prims] : by) {
        ASSERT_EQ(KindsOf(prims), (std::vector<int>{12, 14})) << f;
        const CEffectPrim& ring = *prims[0];
        EXPECT_EQ(ring.m_duration, 20);
        EXPECT_TRUE(ring.m_renderFlags & 0x200);
        EXPECT_FLOAT_EQ(ring.m_anglePitch, 90);
        EXPECT_FLOAT_EQ(ring.m_radiusSpeed, 1.75f);
        // The slowdown is half the starting speed spread over the 20 frames of life: 1.75 / 20 *
        // -0.5 = -0.04375 a frame, or 0.875 in total. The sphere below follows the same rule from
        // 1.35.
        EXPECT_FLOAT_EQ(ring.m_radiusAccel, 1.75f / 20 * -0.5f);
        EXPECT_FLOAT_EQ(ring.m_maxSize, 5);
        EXPECT_FLOAT_EQ(ring.m_maxAlpha, 180);
        EXPECT_FLOAT_EQ(ring.m_alphaSpeed, 12);
        EXPECT_EQ(ring.m_fadeOutFrame, 5);
        EXPECT_EQ(TextureOf(ring), "effect\\ring_yellow.tga");
        const CEffectPrim& sphere = *prims[1];
        EXPECT_EQ(sphere.m_duration, 20);
        EXPECT_FLOAT_EQ(sphere.m_radiusSpeed, 1.35f);
        EXPECT_FLOAT_EQ(sphere.m_radiusAccel, 1.35f / 20 * -0.5f);
        EXPECT_FLOAT_EQ(sphere.m_spinSpeed, 3);
        EXPECT_FLOAT_EQ(sphere.m_maxAlpha, 240);
        // The sphere's step is a seventh of its full alpha of 240, about 34.3, while the ring's
        // step of 12 is a fifteenth of its 180.
        EXPECT_FLOAT_EQ(sphere.m_alphaSpeed, 240.0f / 7);
        EXPECT_EQ(sphere.m_fadeOutFrame, 5);
    }
}

// The stones' random settings are checked by drawing them again. This works because the first
// frame, run straight after the seed, is the one that raises all the stones.
TEST_F(SkillFxStrikesTest, TheEarthSpikeRaisesTwentyFiveStonesOnItsGridThatHoldTheirPlace) {
    CVelEffect* e = Start(142);
    ASSERT_EQ(e->m_duration, 250);
    const auto stones = Frame(e);
    // The duration is read again after the first frame, since that frame is what lengthens it;
    // before it the effect still has the table's value.
    EXPECT_EQ(e->m_duration, 300) << "the table's 250 and 50 more";
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\wizard_earthspike.wav"});
    ASSERT_EQ(stones.size(), 25u);
    // The draws of each stone in turn: lifetime, height, size, yaw, pitch.
    plat::SeedRandom(1);
    size_t i = 0;
    // The nesting has to match the effect: z outside, x inside, so stone 0 is at (-10, -10), stone
    // 7 at x 0 and z -5, and stone 24 at (10, 10). With the loops swapped, the offsets would be
    // compared with the wrong stones.
    for (int z = -10; z <= 10; z += 5)
        for (int x = -10; x <= 10; x += 5, ++i) {
            const CEffectPrim& s = *stones[i];
            // One statement for each draw keeps the order fixed, which C++ does not promise for
            // calls placed side by side as function arguments. The lifetime comes out between 290
            // and 319 frames.
            const int duration = 290 + R() % 30;
            // The draw gives 1 to 60 tenths on top of 9, so heights run from 9.1 to 15.0. A draw
            // of 24 makes 25 / 10 + 9 = 11.5.
            const float height = static_cast<float>(1 + R() % 60) / 10 + 9;
            const float size = static_cast<float>(300 + R() % 50) / 100;
            const int yaw = R() % 360;
            const int pitch = 80 + R() % 20;
            EXPECT_EQ(s.m_kind, 9);
            EXPECT_EQ(s.m_duration, duration) << i;
            EXPECT_FLOAT_EQ(s.m_height, height) << i;
            EXPECT_FLOAT_EQ(s.m_size, size) << i;
            EXPECT_FLOAT_EQ(s.m_angleYaw, static_cast<float>(yaw)) << i;
            EXPECT_FLOAT_EQ(s.m_anglePitch, static_cast<float>(pitch)) << i;
            EXPECT_EQ(PointText(s.m_anchorOffset), PointText({static_cast<float>(x), 10, static_cast<float>(z)}))
                << i;
            EXPECT_EQ(s.m_flags, 3u) << i;
            EXPECT_EQ(s.m_fadeOutFrame, -1) << i << " holds its place to the end";
            EXPECT_EQ(s.m_changeFrame, 11);
            EXPECT_FLOAT_EQ(s.m_changeSpeed, -1.2f);
            EXPECT_EQ(s.m_period, 14);
            EXPECT_EQ(TextureOf(s), "effect\\stone.bmp");
        }
    EXPECT_TRUE(Frame(e).empty()) << "only the first frame raises stones";
}

// Bolt k falls on tick 12 + 10 * k, so level 3 gives 12, 22 and 32. Sparks come from tick 4 on,
// before any bolt is down.
TEST_F(SkillFxStrikesTest, FireBoltsFallEveryTenTicksFromTwelveAsManyAsTheLevel) {
    CVelEffect* e = Start(31, 3);
    const auto by = Frames(e, 200);
    std::vector<int> bolts, sparks;
    // Kind 16 marks a bolt and every other piece is filed as a spark. The frame number is stored
    // once for each piece, so a second spark on tick 4 would show up as a repeated 4 in sparks[1].
    for (const auto& [f, prims] : by)
        for (const CEffectPrim* p : prims)
            (p->m_kind == 16 ? bolts : sparks).push_back(f);
    EXPECT_EQ(bolts, (std::vector<int>{12, 22, 32}));
    EXPECT_EQ(sparks.front(), 4);
    EXPECT_EQ(sparks[1], 8);
    // The sparks before the first bolt start at the launch point, pitched round 0.
    const CEffectPrim& early = *by.at(4)[0];
    EXPECT_EQ(PointText(early.m_anchorOffset), PointText({0, 0, 0}));
    EXPECT_GE(early.m_anglePitch, -10.0f);
    EXPECT_LT(early.m_anglePitch, 10.0f);
    // The flag belongs to the run just made, so it has to be read before the next effect is run
    // through Frames.
    EXPECT_FALSE(alive);
    EXPECT_EQ(e->m_frame, 160) << "the table's 160 ticks end it";

    // Level 40 asks for far more bolts than fit: the last would fall on tick 12 + 390 = 402. The
    // ticks below 160 that carry a bolt are 12, 22 and so on to 152, which makes 15.
    CVelEffect* many = Start(26, 40);
    int count = 0;
    for (const auto& [f, prims] : Frames(many, 300))
        for (const CEffectPrim* p : prims)
            count += p->m_kind == 16 && f < 160;
    EXPECT_EQ(count, 15) << "none after 160";
}

// The counter is set by hand so that the test need not wait for a bolt to come down. One frame
// turns it into a single ring of kind 12 and puts it back to 0, so the next frame launches
// nothing. In the falcon's strike the same field counts tubes, so its meaning depends on the
// effect.
TEST_F(SkillFxStrikesTest, TwoBoltsLandingOnOneTickMakeOneRing) {
    CVelEffect* e = Start(26, 1);
    e->m_counter = 1;
    const auto launched = Frame(e);
    EXPECT_EQ(KindsOf(launched), std::vector<int>{12});
    EXPECT_EQ(e->m_counter, 0);
    EXPECT_TRUE(Frame(e).empty());
}

// Forty frames also cover tick 36, where a fifth ball would appear if the four-tick rhythm went
// on. Colours are compared for the first and the last ball; the two between are checked by their
// tick alone.
TEST_F(SkillFxStrikesTest, TheFirstFireBallKeepsItsColourTheLaterOnesFade) {
    const auto by = Frames(Start(24), 40);
    EXPECT_EQ(FramesOf(by), (std::vector<int>{20, 24, 28, 32}));
    const CEffectPrim& first = *by.at(20)[0];
    EXPECT_EQ(first.m_red, 255);
    EXPECT_EQ(first.m_alpha, 255.0f);
    EXPECT_EQ(first.m_size, 1.3f);
    const CEffectPrim& last = *by.at(32)[0];
    EXPECT_EQ((std::vector<int>{last.m_red, last.m_green, last.m_blue}), (std::vector<int>{246, 199, 76}));
    EXPECT_EQ(last.m_alpha, 80.0f);
}

TEST_F(SkillFxStrikesTest, TravellingLines) {
    // A point within 2.5 of the first position: one piece, then nothing.
    CVelEffect* near = StartSkillAt(27, PlayerPos() + vector3d{0, 0, 3});
    ASSERT_NE(near, nullptr);
    // Pieces are added up over all twenty frames, so a line that went on past its target would
    // raise the sum above 1.
    int pieces = 0;
    for (const auto& [f, prims] : Frames(near, 20))
        pieces += static_cast<int>(prims.size());
    EXPECT_EQ(pieces, 1);
    // The stone line lays a stone every third tick and moves 2 a tick: stones 6 apart.
    CVelEffect* line = StartSkillAt(123, PlayerPos() + vector3d{0, 0, 100});
    ASSERT_NE(line, nullptr);
    const auto stones = Frames(line, 20);
    EXPECT_EQ(FramesOf(stones), (std::vector<int>{0, 3, 6, 9, 12, 15, 18}));
    const vector3d a = stones.at(3)[0]->m_anchorOffset, b = stones.at(6)[0]->m_anchorOffset;
    // The distance is taken over the ground, from x and z, so a difference in height would not
    // count. Three ticks at 2 units make 6, and the tolerance absorbs float rounding in the
    // positions.
    EXPECT_NEAR(std::hypot(b.x - a.x, b.z - a.z), 6.0f, 1e-3f);
}

TEST_F(SkillFxStrikesTest, TheFrostHitThrowsEightShardsOnItsFirstTick) {
    CVelEffect* e = Start(28);
    EXPECT_EQ(e->m_duration, 100);
    const auto shards = Frame(e);
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\EF_FrostDiver2.wav"});
    ASSERT_EQ(shards.size(), 8u);
    // Each shard draws its radius, its angle round the centre, size, height, yaw and pitch.
    plat::SeedRandom(1);
    // The radius is drawn before the angle, although the offset uses the two together. Swapping
    // the lines would turn the radius number into an angle and spoil every shard.
    for (size_t i = 0; i < shards.size(); ++i) {
        const CEffectPrim& s = *shards[i];
        const float r = static_cast<float>(1 + R() % 4) / 10;
        const int a = R() % 360;
        const float size = static_cast<float>(100 + R() % 250) / 100;
        const float height = static_cast<float>(200 + R() % 100) / 10;
        const int yaw = R() % 360;
        const int pitch = 80 + R() % 20;
        EXPECT_EQ(s.m_kind, 9);
        // The angle is in degrees and 0 points toward negative z. With r = 0.3, an angle of 0
        // gives (0, 30, -0.3) and an angle of 90 gives (0.3, 30, 0). The radius lies between 0.1
        // and 0.4, so the shards start almost at one point.
        EXPECT_EQ(PointText(s.m_anchorOffset), PointText({GetSin(a) * r, 30, -GetCos(a) * r})) << i;
        EXPECT_FLOAT_EQ(s.m_size, size) << i;
        EXPECT_FLOAT_EQ(s.m_height, height) << i;
        EXPECT_FLOAT_EQ(s.m_angleYaw, static_cast<float>(yaw)) << i;
        EXPECT_FLOAT_EQ(s.m_anglePitch, static_cast<float>(pitch)) << i;
        EXPECT_EQ(s.m_duration, 40) << i;
        EXPECT_EQ(s.m_period, 20) << i;
        EXPECT_FLOAT_EQ(s.m_alpha, 200.0f) << i;
        EXPECT_EQ(s.m_fadeOutFrame, 30) << i;
        EXPECT_FLOAT_EQ(s.m_speed, 3.0f) << i;
        EXPECT_FLOAT_EQ(s.m_speedAccel, -0.15f) << i;
        // Just the lowest bit is compared, so other flags may be set as well. The earth spike's
        // stones are held to the whole word instead.
        EXPECT_EQ(s.m_flags & 1u, 1u) << i;
        EXPECT_EQ(TextureOf(s), "effect\\ice.tga") << i;
    }
    EXPECT_TRUE(Frame(e).empty()) << "only the first tick throws shards";
}

TEST_F(SkillFxStrikesTest, TheIceWallRaisesThreeBlocksThatStandUntilRemoved) {
    CVelEffect* e = Start(74);
    EXPECT_EQ(e->m_duration, 250);
    const auto blocks = Frame(e);
    // The first frame replaces the table's duration outright instead of adding to it, which is why
    // the wall is still there after the 600 frames at the end of the test.
    EXPECT_EQ(e->m_duration, 9999);
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\wizard_icewall.wav"});
    ASSERT_EQ(blocks.size(), 3u);
    // Each block: its angle, a size draw that changes nothing, height, yaw and pitch.
    plat::SeedRandom(1);
    // The factor that spreads the blocks along z. The middle block has 0 and stays at the centre
    // whatever its angle; the outer two lie at most 2 units away. With a = 60 the first block
    // lands at z = -(-2) * 0.5 = 1.
    const int along[] = {-2, 0, 2};
    for (size_t i = 0; i < blocks.size(); ++i) {
        const CEffectPrim& b = *blocks[i];
        const int a = R() % 360;
        // This draw must stay although its value is unused: the effect makes it too. Without it
        // the height would be built from the size's number and every later value would slip by
        // one.
        R();
        const float height = static_cast<float>(300 + R() % 100) / 10;
        const int yaw = R() % 360;
        const int pitch = 87 + R() % 6;
        EXPECT_EQ(PointText(b.m_anchorOffset), PointText({0, 30, -static_cast<float>(along[i]) * GetCos(a)}))
            << i;
        EXPECT_FLOAT_EQ(b.m_size, 2.5f) << i;
        EXPECT_FLOAT_EQ(b.m_height, height) << i;
        EXPECT_FLOAT_EQ(b.m_angleYaw, static_cast<float>(yaw)) << i;
        EXPECT_FLOAT_EQ(b.m_anglePitch, static_cast<float>(pitch)) << i;
        EXPECT_EQ(b.m_duration, 9999) << i;
        EXPECT_EQ(b.m_fadeOutFrame, 9989) << i;
        EXPECT_EQ(b.m_period, 20) << i;
        EXPECT_FLOAT_EQ(b.m_alpha, 200.0f) << i;
        EXPECT_EQ(TextureOf(b), "effect\\ice.tga") << i;
    }
    // Far past the table's 250 ticks the wall still stands, and raises nothing more.
    const auto later = Frames(e, 600);
    EXPECT_TRUE(later.empty());
    EXPECT_TRUE(alive);
}

// Nothing here is random, so the expected values are plain tables. The offsets and yaws go by
// index, and the stones must therefore be launched in this order.
TEST_F(SkillFxStrikesTest, TheStoneTrioSetsThreeStonesRoundTheEffect) {
    CVelEffect* e = Start(132);
    EXPECT_EQ(e->m_duration, 250);
    const auto stones = Frame(e);
    EXPECT_EQ(e->m_duration, 1000);
    EXPECT_TRUE(waves.empty());
    ASSERT_EQ(stones.size(), 3u);
    const vector3d offsets[] = {{0, 40, -12}, {12, 40, 6}, {-12, 40, 6}};
    // The yaws step down by 120 degrees, a third of a turn, and are compared as stored: the first
    // stays 720 and is not brought back to 0.
    const float yaws[] = {720, 600, 480};
    for (size_t i = 0; i < stones.size(); ++i) {
        const CEffectPrim& s = *stones[i];
        EXPECT_EQ(s.m_kind, 9);
        EXPECT_EQ(PointText(s.m_anchorOffset), PointText(offsets[i])) << i;
        EXPECT_FLOAT_EQ(s.m_angleYaw, yaws[i]) << i;
        EXPECT_FLOAT_EQ(s.m_anglePitch, 75.0f) << i;
        EXPECT_FLOAT_EQ(s.m_size, 0.9f) << i;
        EXPECT_FLOAT_EQ(s.m_height, 25.0f) << i;
        EXPECT_FLOAT_EQ(s.m_speed, 3.5f) << i;
        EXPECT_FLOAT_EQ(s.m_speedAccel, 0.001f) << i;
        EXPECT_EQ(s.m_period, 10) << i;
        EXPECT_EQ(s.m_duration, 1000) << i;
        EXPECT_EQ(s.m_fadeOutFrame, 990) << i;
        EXPECT_EQ(s.m_renderFlags & 0x200u, 0x200u) << i;
        EXPECT_EQ(TextureOf(s), "effect\\stone.bmp") << i;
    }
    EXPECT_TRUE(Frame(e).empty()) << "only the first tick sets stones";
}

// Four effects run with the option off and then on. The two frost lines vanish in the second pass,
// while ids 28 and 123 have to launch pieces in both. The tint is looked at whenever a frost line
// is visible.
TEST_F(SkillFxStrikesTest, UnderTheMinimalOptionOnlyTheFrostLinesShowNothing) {
    const struct {
        int id;
        bool hiddenWhenMinimal;
        int tint; ///< the first point flag of each piece, -1: not a frost line
    } cases[] = {{27, true, 0}, {801, true, 3}, {28, false, -1}, {123, false, -1}};
    for (bool minimal : {false, true})
        for (const auto& c : cases) {
            g_displayState.m_isMinEffect = minimal;
            waves.clear();
            CVelEffect* e = StartSkillAt(c.id, PlayerPos() + vector3d{0, 0, 60});
            ASSERT_NE(e, nullptr) << c.id;
            const auto by = Frames(e, 20);
            const bool shown = !by.empty();
            // The expected value is false for a single combination, the option on and a row marked
            // as hidden; the other three ask for pieces. Without the guard on shown below, the
            // tint check would merely loop over an empty map.
            EXPECT_EQ(shown, !(minimal && c.hiddenWhenMinimal)) << c.id << (minimal ? " minimal" : "");
            if (c.tint >= 0 && shown)
                for (const auto& [f, prims] : by)
                    for (const CEffectPrim* p : prims)
                        EXPECT_EQ(p->m_ring[0].pointFlag[0], c.tint) << c.id;
        }
    // The loop ends on the minimal pass, so the global option is switched off again before
    // leaving.
    g_displayState.m_isMinEffect = false;
}

// Both angle pairs fit 180 minus the facing, wrapped into one turn: 180 - 0 = 180, and 180 - 270 =
// -90, which is 270. The facing is set before the effect starts because the quads take their yaw
// and offset from it.
TEST_F(SkillFxStrikesTest, CrossesFaceAwayFromTheOwner) {
    for (const auto& [facing, a] : {std::pair{0.0f, 180}, {270.0f, 270}})
        for (const auto& [id, spread] : {std::pair{137, 2.5f}, {114, 5.0f}}) {
            world->m_player->m_rotation = facing;
            CVelEffect* e = Start(id);
            const auto quads = Frame(e);
            ASSERT_EQ(KindsOf(quads), std::vector<int>(4, 15)) << id;
            // The quarter turn is added without wrapping, so for a = 270 the expected yaw is 360
            // and not 0.
            EXPECT_EQ(quads[0]->m_angleYaw, static_cast<float>(a + 90)) << id;
            EXPECT_EQ(quads[1]->m_angleYaw, static_cast<float>(a)) << id;
            // The x offset is the spread times the sine: for a = 270 it is -2.5 for id 137 and -5
            // for id 114. For a = 180 the sine need not come out as an exact 0 in floats, hence
            // the tolerance.
            EXPECT_NEAR(quads[0]->m_anchorOffset.x, spread * GetSin(a), 1e-4f) << id;
            EXPECT_EQ(e->m_duration, 9999);
            EXPECT_EQ(quads[0]->m_fadeOutFrame, 9964);
        }
}

TEST_F(SkillFxStrikesTest, TheBlueTubesTurnAndFadeOverAYellowRing) {
    // The player turns toward a point north of it (facing 0, so a = 180) or one at (10, -9)
    // (facing 48.01, a = 131).
    const struct {
        float dx, dz;
        int a;
    } cases[] = {{0, -10, 180}, {10, -9, 131}};
    // A facing of 48.01 gives 180 - 48.01 = 131.99, and the expected angle is 131: whole degrees
    // are cut off, not rounded. The second case is there to catch a change to rounding.
    for (const auto& c : cases) {
        const vector3d home = PlayerPos();
        world->m_player->SetDirectionToward(home.x + c.dx, home.z + c.dz);
        waves.clear();
        CVelEffect* e = Start(73);
        const auto by = Frames(e, 300);
        EXPECT_EQ(FramesOf(by), (std::vector<int>{0, 5})) << c.a;
        EXPECT_EQ(e->m_frame, 250) << "the effect lives its 250 frames";
        EXPECT_TRUE(waves.empty());
        // The order on frame 0 matters below: the tube comes first and the ring second, so index 0
        // is a tube on both frames and index 1 of frame 0 is the ring.
        ASSERT_EQ(KindsOf(by.at(0)), (std::vector<int>{13, 12}));
        ASSERT_EQ(KindsOf(by.at(5)), std::vector<int>{13});
        // The second tube is 5 frames shorter, 35 fainter and turned 100 degrees further.
        for (const auto& [f, duration, fade] : {std::tuple{0, 20, 10}, {5, 15, 8}}) {
            const CEffectPrim& tube = *by.at(f)[0];
            EXPECT_EQ(tube.m_duration, duration) << f;
            EXPECT_FLOAT_EQ(tube.m_angleYaw, static_cast<float>(c.a + 20 * f)) << c.a;
            EXPECT_FLOAT_EQ(tube.m_alpha, static_cast<float>(240 - 7 * f)) << f;
            EXPECT_EQ(tube.m_fadeOutFrame, fade) << f;
            EXPECT_FLOAT_EQ(tube.m_topRadius, 8);
            EXPECT_FLOAT_EQ(tube.m_maxSize, 3);
            EXPECT_FLOAT_EQ(tube.m_height, 3.5f);
            EXPECT_EQ(TextureOf(tube), "effect\\ring_blue.tga");
        }
        const CEffectPrim& ring = *by.at(0)[1];
        EXPECT_EQ(ring.m_duration, 50);
        EXPECT_TRUE(ring.m_renderFlags & 0x200);
        EXPECT_FLOAT_EQ(ring.m_anglePitch, 90);
        EXPECT_FLOAT_EQ(ring.m_radius, 8);
        EXPECT_FLOAT_EQ(ring.m_maxSize, 5);
        EXPECT_EQ(ring.m_changeFrame, 20);
        EXPECT_FLOAT_EQ(ring.m_alpha, 45);
        EXPECT_EQ(ring.m_fadeOutFrame, 35);
        EXPECT_EQ(TextureOf(ring), "effect\\ring_yellow.tga");
    }
}

TEST_F(SkillFxStrikesTest, NapalmBeatMakesFifteenPuffsOfEightFrames) {
    const auto by = Frames(Start(32), 50);
    // Fifteen different frames of which the last is 14 can be nothing but 0 to 14, so the two
    // checks together prove one launch frame after another without a gap.
    EXPECT_EQ(by.size(), 15u);
    EXPECT_EQ(FramesOf(by).back(), 14);
    for (const auto& [f, prims] : by) {
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0]->m_textures.size(), 8u);
        EXPECT_EQ(prims[0]->m_loop, 0);
        EXPECT_EQ(prims[0]->m_frameDelay, 2);
    }
}

TEST_F(SkillFxStrikesTest, HitTwoStreaksAlternateLensesAndTakeTheTintOnlyWhenAsked) {
    const auto streaks = Frame(Start(1));
    ASSERT_EQ(streaks.size(), 8u);
    plat::SeedRandom(1);
    for (size_t j = 0; j < 8; ++j) {
        const CEffectPrim& p = *streaks[j];
        const int theta = 45 * static_cast<int>(j);
        // Six draws belong to each streak: lifetime, angle, speed, width, height and the distance
        // r. They are made streak by streak, so a draw added or dropped in one would upset all the
        // later ones.
        const int duration = 10 + R() % 20;
        // Streaks point 45 degrees apart with a spread of -15 to +14. Streak 2 lies between 75 and
        // 104 degrees. Roll and yaw share this one number; a second draw for the yaw would break
        // the sequence.
        const float angle = static_cast<float>(theta - 15 + R() % 30);
        const float speed = static_cast<float>(5 + R() % 45) / 10;
        const float width = static_cast<float>(5 + R() % 15);
        const float height = static_cast<float>(20 + R() % 20);
        const int r = R() % 5;
        EXPECT_EQ(p.m_duration, duration) << j;
        EXPECT_EQ(p.m_angleRoll, angle) << j;
        EXPECT_EQ(p.m_angleYaw, angle) << j;
        EXPECT_EQ(p.m_speed, speed) << j;
        EXPECT_EQ(p.m_width, width) << j;
        EXPECT_EQ(p.m_height, height) << j;
        // The height uses the exact 45-degree step, not the spread angle. Streak 0 with r = 3
        // starts at -(1 * 3) - 20 = -23, and streak 4, which points the opposite way, at -17.
        EXPECT_NEAR(p.m_anchorOffset.y, -(GetCos(theta) * static_cast<float>(r)) - 20, 1e-4f) << j;
        EXPECT_EQ(TextureOf(p), j % 2 == 0 ? "effect\\lens1.tga" : "effect\\lens2.tga") << j;
        EXPECT_EQ(p.m_red, 255) << "no tint without the flag";
    }
    // The hit whose row asks for the tint on its first frame.
    const auto tinted = Frame(Start(183));
    ASSERT_EQ(tinted.size(), 8u);
    EXPECT_EQ(tinted[3]->m_red, 120);
    EXPECT_EQ(tinted[3]->m_green, 120);
    EXPECT_EQ(tinted[3]->m_blue, 255);
}

// The two effects react differently to the option. The light keeps its one tube of kind 13 on
// frame 0, while the heal still launches its particle of kind 7 on frames 0, 2, 4 and so on to 98,
// which makes the 50 entries.
TEST_F(SkillFxStrikesTest, HealLightDropsItsParticlesUnderTheOptionHealKeepsThem) {
    g_displayState.m_isMinEffect = 1;
    const auto light = Frames(Start(7), 100);
    EXPECT_EQ(light.size(), 1u);
    EXPECT_EQ(KindsOf(light.at(0)), std::vector<int>{13});
    const auto heal = Frames(Start(14), 100);
    EXPECT_EQ(heal.size(), 50u) << "one particle every even frame to 100";
    EXPECT_EQ(KindsOf(heal.at(0)), (std::vector<int>{13, 13, 13, 7}));
}

// The same forty ticks are run with one and with four frames to a tick. Equal piece counts show
// that glows are added by tick and not by drawn frame; otherwise the second run would hold more of
// them.
TEST_F(SkillFxStrikesTest, IncreaseAgilityAddsTheSameGlowsAtSixtyAndTwoHundredFortyFrames) {
    std::vector<size_t> counts;
    for (int framesPerTick : {1, 4}) {
        CVelEffect* e = LaunchOn(OwnerKind::Player, 37);
        plat::SeedRandom(1);
        // m_frame counts ticks, so it reads 40 after either run, although the second one goes
        // through 160 frames.
        Ticks(40, framesPerTick);
        counts.push_back(e->m_primList.size());
        EXPECT_EQ(e->m_frame, 40);
        // The effect and its glows end before the next run draws from the source.
        Ticks(120);
        EXPECT_FALSE(InWorld(e));
    }
    EXPECT_EQ(counts[0], counts[1]);
}

// Every piece of the first frame must live 30 ticks and begin to fade at 15, halfway through. The
// sound is expected once over all forty frames, so a repeat on a later tick would fail the test.
TEST_F(SkillFxStrikesTest, TheMagnumBreaksRingsAndPlaneLastItsThirtyTicks) {
    waves.clear();
    const auto by = Frames(Start(17), 40);
    ASSERT_EQ(KindsOf(by.at(0)), (std::vector<int>{12, 14, 12}));
    for (const CEffectPrim* p : by.at(0)) {
        EXPECT_EQ(p->m_duration, 30);
        EXPECT_EQ(p->m_fadeOutFrame, 15);
    }
    EXPECT_EQ(by.at(0)[0]->m_maxSize, 12.0f);
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\EF_MagnumBreak.wav"});
}

TEST_F(SkillFxStrikesTest, SoulStrikeBoltsByLevel) {
    // The player's soul strike on a monster, from the skill damage packet: the hit count is the
    // bolts' level.
    g_skillState.InitSkillDefaults();
    CAbleToMakeEffect* monster = Owner(OwnerKind::Monster);
    monster->m_pos = PlayerPos() + vector3d{30, 0, 0};
    // Three hits give bolts on ticks 6, 17 and 28, eleven apart, with rolls 90 degrees apart. A
    // count of 7 launches nothing, and a single hit has a roll of 1 instead of 0.
    const struct {
        int16_t count;
        std::vector<int> frames;
        std::vector<float> phases;
    } cases[] = {{3, {6, 17, 28}, {0, 90, 180}}, {7, {}, {}}, {1, {6}, {1}}};
    const ZonePacketHandler hit = ZonePacketTable::Get().HandlerOf(0x0114);
    ASSERT_NE(hit, nullptr);
    for (const auto& c : cases) {
        const auto bytes = skillwire::SkillDamage(13, g_identityState.m_accountId, 7001, 30, 5, c.count, 8);
        hit(*mode, bytes.data(), static_cast<uint16_t>(bytes.size()));
        CVelEffect* e = nullptr;
        // The list can hold empty entries, hence the null check. The loop does not stop at the
        // first match: the last effect with id 15 is kept, which matters if one from an earlier
        // case is still listed.
        for (CVelEffect* each : world->m_player->m_effectList)
            if (each && each->m_effectId == 15)
                e = each;
        ASSERT_NE(e, nullptr) << c.count;
        // The monster's x must have reached the effect through the packet, which shows that the
        // bolts have the struck monster as their target.
        EXPECT_EQ(e->m_param.x, monster->m_pos.x) << c.count;
        // The packet handler launches this effect, not Start, so the seed has to be set here
        // before its frames run.
        plat::SeedRandom(1);
        const auto by = Frames(e, 100);
        EXPECT_EQ(FramesOf(by), c.frames) << c.count;
        std::vector<float> phases;
        for (const auto& [f, prims] : by)
            phases.push_back(prims[0]->m_angleRoll);
        EXPECT_EQ(phases, c.phases) << c.count;
    }
}

// The levels give three different mixes of red, green and blue, and the expected parts stay
// between 0 and 250. The marker is a single piece of kind 15 launched on the first frame.
TEST_F(SkillFxStrikesTest, TheRankMarkerStaysInColourRange) {
    const struct {
        int level;
        int red, green, blue;
    } cases[] = {{4, 250, 150, 150}, {11, 0, 250, 0}, {20, 250, 0, 0}};
    for (const auto& c : cases) {
        const auto marker = Frame(Start(159, c.level));
        ASSERT_EQ(KindsOf(marker), std::vector<int>{15}) << c.level;
        EXPECT_EQ((std::vector<int>{marker[0]->m_red, marker[0]->m_green, marker[0]->m_blue}),
                  (std::vector<int>{c.red, c.green, c.blue}))
            << c.level;
    }
}

// A result equal to the limit means that the disc was still there after 600 ticks. A frame number
// below 145 after so many ticks shows that the counter is set back again and again, not that the
// effect merely has a long life.
TEST_F(SkillFxStrikesTest, TheRepeatingDiscNeverEnds) {
    CVelEffect* e = Start(61);
    EXPECT_EQ(TicksUntilGone(e, 600), 600);
    EXPECT_LT(e->m_frame, 145);
}

TEST_F(SkillFxStrikesTest, TheStormGustThrowsNoShardsUnderTheMinimalOption) {
    // Its animation, two layers keyed on frames 0 and 200, outlasts the shards' last frame.
    maps::StrFile str;
    str.layers.clear();
    for (int i = 0; i < 2; ++i) {
        str.layers.push_back(maps::StrLayer{{"t0"}, 2});
        maps::StrKey first, last;
        first.frame = 0;
        last.frame = 200;
        str.layerKeys.push_back({first, last});
    }
    // The animation has to be in the test folder before the first launch, as the effect takes its
    // length from it.
    folder.Write("data/texture/effect/StormGust.str", str.Build());
    for (bool minimal : {false, true}) {
        g_displayState.m_isMinEffect = minimal;
        // The 160 frames stop short of the last key at 200, so the effect is still alive in both
        // passes. An empty minimal pass therefore means withheld shards and not an effect that
        // ended early.
        const auto by = Frames(Start(89), 160);
        EXPECT_TRUE(alive) << minimal;
        EXPECT_EQ(All(by).size(), minimal ? 0u : 8u) << minimal;
    }
}
