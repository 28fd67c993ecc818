/*
 * Follows actors through scripted poses, walks along a path, hit slides, fading, death and delayed
 * messages. SetState or a message starts each of them, and later processing carries it on. Pose
 * steps count ProcessState calls, so those tests call it directly. Walks follow the server clock,
 * and slides, fades and queued messages depend on elapsed time, so their tests move the clock with
 * Tick or Advance. Expected poses are rows built by C and A, which ExpectPose compares with the
 * actor.
 */
#include "GameActorFixture.h"

#include "data/tables/MsgString.h"
#include "res/ActRes.h"
#include "platform/time/Random.h"
#include "state/GameStateClock.h"

#include <cmath>

namespace {

using namespace actor_test;

// ---------------------------------------------------------------- scripted poses

// The rows of the pose table for a novice (job 0, character actions): the state's base action b
// is the character table's first action of the state.
struct Pose {
    int state;
    // ProcessState calls spent on each step; at 10 a motion stays for ten calls.
    int ticks;
    // Milliseconds from the start of the state to m_seqEndTime. The looping rows put the end far
    // away: 99999999 ms is more than 27 hours.
    uint32_t duration;
    char kind; // 'C': motions first..last of one action, then an end pair; 'A': five steps
    int action, first, last, endAction, endMotion, loop;
    int steps[5][2];
    // State id the actor must hold afterwards; both helpers set it to the state asked for.
    int stored;
};

// Builds a row that plays motions first to last of action b, followed by the end pair. Equal first
// and last hold a single frame, as in state 25, which stays on motion 1 of action 24.
Pose C(int state, int ticks, uint32_t duration, int b, int first, int last, int endAction, int endMotion,
       int loop = 0) {
    return Pose{state, ticks, duration, 'C', b, first, last, endAction, endMotion, loop, {}, state};
}
// Builds a row of five separate steps, which can change the action on the way: state 20 shows
// motion 1 of action 24 four times and then motion 5 of action 8. The array has room for five
// pairs, so the list must not be longer.
Pose A(int state, int ticks, uint32_t duration, std::initializer_list<std::pair<int, int>> steps) {
    Pose p{state, ticks, duration, 'A', 0, 0, 0, 0, 0, 0, {}, state};
    int i = 0;
    for (auto [a, m] : steps) {
        p.steps[i][0] = a;
        p.steps[i][1] = m;
        ++i;
    }
    return p;
}

// States 37, 38 and 41 have tests of their own because a random number picks their motion, and so
// has 49 because it is stored under another id.
const Pose kPoses[] = {
    C(16, 10, 99999999, 96, 1, 3, 0, 0, 1),
    C(17, 10, 99999999, 96, 1, 3, 96, 1, 1),
    C(18, 10, 3000, 88, 0, 0, 88, 0),
    A(19, 10, 3000, {{40, 0}, {40, 0}, {40, 0}, {40, 1}, {40, 1}}),
    A(20, 10, 3000, {{24, 1}, {24, 1}, {24, 1}, {24, 1}, {8, 5}}),
    C(21, 10, 2000, 96, 0, 0, 96, 0),
    C(22, 10, 2000, 96, 2, 2, 96, 2),
    C(23, 10, 2000, 96, 3, 3, 96, 3),
    C(24, 10, 2000, 96, 4, 4, 96, 4),
    C(25, 10, 2000, 24, 1, 1, 24, 1),
    A(26, 4, 500, {{40, 2}, {40, 3}, {40, 4}, {40, 4}, {40, 4}}),
    C(27, 10, 3000, 96, 5, 5, 96, 5),
    A(28, 10, 1000, {{40, 0}, {40, 1}, {40, 2}, {40, 3}, {40, 4}}),
    C(30, 10, 2000, 96, 1, 1, 96, 1),
    A(31, 5, 500, {{80, 3}, {80, 5}, {80, 7}, {80, 8}, {80, 2}}),
    A(32, 5, 500, {{88, 4}, {88, 5}, {88, 6}, {88, 7}, {88, 2}}),
    C(33, 10, 1000, 96, 2, 2, 96, 2),
    C(34, 10, 1000, 96, 3, 3, 96, 3),
    C(35, 6, 500, 96, 0, 1, 96, 1),
    C(36, 6, 1000, 96, 2, 5, 96, 5),
    C(39, 6, 500, 96, 4, 5, 96, 5),
    C(40, 6, 500, 40, 0, 2, 40, 2),
    C(42, 10, 500, 40, 0, 0, 40, 0),
    C(43, 10, 500, 80, 5, 5, 80, 5),
    C(44, 10, 500, 80, 4, 4, 80, 4),
    A(46, 20, 3000, {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}}),
    C(47, 6, 9999999, 96, 0, 3, 96, 3, 1),
    C(48, 6, 500, 96, 4, 5, 96, 5),
    C(50, 10, 9999999, 40, 0, 0, 40, 0),
    A(51, 4, 500, {{40, 2}, {40, 3}, {40, 4}, {40, 4}, {40, 4}}),
};

class PoseTest : public GameActorTest {
  protected:
    // Expects an actor just put into the state, before any processing, when m_seqFrame is 1. The
    // start has to be the clock value at which SetState ran, since the end time is compared
    // exactly.
    void ExpectPose(const TestActor& a, const Pose& p, uint32_t start) {
        SCOPED_TRACE(p.state);
        EXPECT_EQ(a.m_stateId, p.stored);
        EXPECT_EQ(a.m_seqFrameDiv, p.ticks);
        EXPECT_EQ(a.m_seqTimed, 1);
        EXPECT_EQ(a.m_seqDone, 0);
        EXPECT_EQ(a.m_seqFrame, 1u);
        EXPECT_EQ(a.m_seqEndTime, start + p.duration);
        if (p.kind == 'C') {
            EXPECT_EQ(a.m_seqKindC, 1);
            EXPECT_EQ(a.m_seqKindA, 0);
            EXPECT_EQ(a.m_seqAction, p.action);
            EXPECT_EQ(a.m_seqMotion, p.first);
            // In this kind the step is the motion number itself and runs from first to last; in
            // the other kind it is an index from 0 to 4 into the five pairs.
            EXPECT_EQ(a.m_seqStep, p.first);
            EXPECT_EQ(a.m_seqLast, p.last);
            EXPECT_EQ(a.m_seqEndAction, p.endAction);
            EXPECT_EQ(a.m_seqEndMotion, p.endMotion);
            EXPECT_EQ(a.m_seqLoop, p.loop);
        } else {
            EXPECT_EQ(a.m_seqKindA, 1);
            EXPECT_EQ(a.m_seqKindC, 0);
            EXPECT_EQ(a.m_seqLast, 4);
            EXPECT_EQ(a.m_seqStep, 0);
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(a.m_seqActions[i], p.steps[i][0]) << "step " << i;
                EXPECT_EQ(a.m_seqMotions[i], p.steps[i][1]) << "step " << i;
            }
        }
    }
};

TEST_F(PoseTest, EveryRowFillsTheScriptedMotion) {
    for (const Pose& p : kPoses) {
        TestActor* a = Spawn(100 + p.state, 0, 5, 5);
        const uint32_t start = plat::TimeMs();
        a->SetState(p.state, 1);
        ExpectPose(*a, p, start);
    }
}

TEST_F(PoseTest, StatesFortyNineAndFiftyOneLeaveTheMotionUnfinished) {
    TestActor* a = Spawn(100, 0, 5, 5);
    for (int state : {49, 51}) {
        // Set to 1 beforehand, so that the 0 below has to come from SetState.
        a->m_isMotionFinished = 1;
        a->SetState(state, 1);
        EXPECT_EQ(a->m_isMotionFinished, 0) << state;
        a->SetState(0, 1);
    }
    a->SetState(49, 1);
    EXPECT_EQ(a->m_stateId, 7) << "state 49 is kept as 7";
}

TEST_F(PoseTest, RandomRowsPickTheirMotionByTheParityOfRand) {
    // 37: frame 3 when odd, else frame 2; 38: steps when odd, else motions 0..3; 41: frame 2 or 1.
    const Pose odd[] = {C(37, 10, 500, 96, 3, 3, 96, 3),
                        A(38, 6, 1000, {{96, 3}, {96, 2}, {96, 1}, {96, 0}, {96, 0}}),
                        C(41, 10, 500, 96, 2, 2, 96, 2)};
    const Pose even[] = {C(37, 10, 500, 96, 2, 2, 96, 2), C(38, 6, 1000, 96, 0, 3, 96, 3),
                         C(41, 10, 500, 96, 1, 1, 96, 1)};
    // One flag for even and one for odd numbers; the test fails unless the seeds tried produce
    // both.
    bool seen[2] = {};
    for (uint32_t seed = 1; seed < 40 && !(seen[0] && seen[1]); ++seed)
        for (int i = 0; i < 3; ++i) {
            // The first draw after seeding shows the parity that SetState will meet. The same seed
            // is then set again, so SetState draws the same number. Each pose repeats this because
            // the draw is used up.
            plat::SeedRandom(seed);
            const bool isOdd = plat::Random() & 1;
            seen[isOdd] = true;
            plat::SeedRandom(seed);
            TestActor* a = Spawn(200 + i, 0, 5, 5);
            a->SetState(odd[i].state, 1);
            ExpectPose(*a, isOdd ? odd[i] : even[i], plat::TimeMs());
        }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(PoseTest, LoopingPosesBounceOrRestart) {
    struct Case {
        int state;
        std::vector<int> shown; // the motion shown in each run of ten ticks
    } cases[] = {{16, {1, 2, 3, 2, 1, 2, 3, 2, 1}}, {17, {1, 2, 3, 1, 2, 3, 1, 2, 3}}};
    for (const Case& c : cases) {
        TestActor* a = Spawn(300 + c.state, 0, 5, 5);
        a->SetState(c.state, 1);
        std::vector<int> shown;
        // The clock stands still here, since steps count calls. The first ten calls show motion 1
        // and the next ten motion 2, so a sample after each tenth call sees one motion per run.
        for (size_t run = 0; run < c.shown.size(); ++run) {
            for (int t = 0; t < 10; ++t)
                a->ProcessState();
            shown.push_back(a->m_curMotion);
        }
        EXPECT_EQ(shown, c.shown) << c.state;
        EXPECT_EQ(a->m_curAction, 96) << c.state;
    }
}

TEST_F(PoseTest, BodyPosesRemoveTheirEffectsAndLaunchNewOnes) {
    TestActor* a = Spawn(100, 0, 5, 5);
    // Effect 446 is launched twice, so a pose that removed a single copy would leave the other;
    // the pose sends three 109 messages in all.
    a->LaunchEffect(446, 0, 0, 0, 0);
    a->LaunchEffect(446, 0, 0, 0, 0);
    a->LaunchEffect(445, 0, 0, 0, 0);
    a->SetState(19, 1);
    EXPECT_EQ(a->Messages(), (std::vector<int>{109, 109, 109}));
    EXPECT_FALSE(a->HasEffect(446));
    EXPECT_TRUE(a->HasEffect(445));
    EXPECT_TRUE(a->HasEffect(411));
    TestActor* doram = Spawn(101, 4218, 6, 5);
    doram->LaunchEffect(446, 0, 0, 0, 0);
    doram->SetState(19, 1);
    EXPECT_TRUE(doram->HasEffect(446)) << "Doram bodies keep their effects";
    EXPECT_FALSE(doram->HasEffect(445));
}

TEST_F(PoseTest, StepTicksOfZeroCountAsOne) {
    TestActor* a = Spawn(100, 0, 5, 5);
    a->SetState(40, 1);
    // Called after SetState, which sets 6 ticks for state 40 and would overwrite an earlier value.
    a->SetMotionStepTicks(0);
    EXPECT_EQ(a->m_seqFrameDiv, 1);
    a->ProcessState();
    a->ProcessState();
    // The first call shows motion 0 and the second motion 1.
    EXPECT_EQ(a->m_curMotion, 1) << "one step per tick";
}

// ---------------------------------------------------------------- walking

class WalkTest : public GameActorTest {};

TEST_F(WalkTest, AWalkTickedToItsEndReachesEveryCellOnTime) {
    TestActor* a = Spawn(7001, 1002, 2, 2);
    // Milliseconds per cell, so the three cells to the goal take 450.
    a->m_moveSpeed = 150;
    const uint32_t start = g_clockState.GetServerTick();
    ACTOR_PATH_INFO path{static_cast<int32_t>(start), 2, 2, 8, 8, 5, 2};
    a->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&path), 0, 0, 0);
    ASSERT_EQ(a->m_stateId, 1);
    EXPECT_EQ(a->m_cell[0], 5);
    EXPECT_EQ(a->m_pathIndex, 0);
    EXPECT_EQ(mode->m_standingActorCells.count(7001), 0u) << "a walker stands on no cell";
    // Cells 3, 4 and 5 are reached at 150, 300 and 450 ms: ticks of 15 ms land on each exactly.
    for (int cell = 3; cell <= 5; ++cell) {
        for (int t = 0; t < 10; ++t)
            Tick(15);
        EXPECT_NEAR(a->m_pos.x, Centre(cell, 2).x, 1e-3) << cell;
        EXPECT_NEAR(a->m_pos.z, Centre(cell, 2).z, 1e-3) << cell;
    }
    EXPECT_FLOAT_EQ(a->m_rotation, 90.0f) << "walking toward +x";
    EXPECT_EQ(a->m_stateId, 0);
    EXPECT_EQ(a->m_pos.x, Centre(5, 2).x);
    EXPECT_NEAR(a->m_walkDistance, 15.0f, 1e-3);
    // The count is asserted first because operator[] would insert a missing entry.
    ASSERT_EQ(mode->m_standingActorCells.count(7001), 1u);
    EXPECT_EQ(mode->m_standingActorCells[7001], std::make_pair(5, 2));
}

TEST_F(WalkTest, AWalkedDistanceBeyondTheIntegerRangeStillPicksAMotionOfTheAction) {
    TestActor* a = Spawn(7001, 1002, 2, 2);
    // The motion expected below holds for an action of exactly 9 motions; without a resource the
    // count is 0 and the test stops here.
    ASSERT_EQ(a->m_actRes ? a->m_actRes->GetMotionCount(a->m_curAction) : 0, 9);
    struct Case {
        // Each pair leads to a value outside the int range: 3e9 over 0.5 is far above 2147483647,
        // and 15 over 0 is infinity. Converting such a float to int is undefined in C++, so it has
        // to be limited first.
        float distance, delay;
    } cases[] = {{1e12f, 1.0f}, {3e9f, 0.5f}, {15.0f, 0.0f}};
    for (const Case& c : cases) {
        a->m_walkDistance = c.distance;
        a->m_motionDelay = c.delay;
        a->UpdateWalkMotion();
        // The motion of the integer range's end: 2147483647 % 9.
        EXPECT_EQ(a->m_curMotion, 1) << c.distance << " / " << c.delay;
    }
}

TEST_F(WalkTest, HalfwayBetweenCellsByServerTime) {
    TestActor* a = Spawn(7001, 1002, 2, 2);
    a->m_moveSpeed = 150;
    const uint32_t start = g_clockState.GetServerTick();
    ACTOR_PATH_INFO path{static_cast<int32_t>(start), 2, 2, 8, 8, 2, 4};
    a->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&path), 0, 0, 0);
    Tick(75);
    // Half of the 150 ms to cell (2, 3): half of its 5 units, toward +z.
    EXPECT_NEAR(a->m_pos.z, Centre(2, 2).z + 2.5f, 1e-3);
    EXPECT_FLOAT_EQ(a->m_rotation, 180.0f);
    const vector3d before = a->m_pos;
    a->ProcessState();
    EXPECT_EQ(a->m_pos.z, before.z) << "no server time passed: no step";
    // The walk motion: 2.5 units × 0.37 × 4 / delay 4 = 0.925 → motion 0.
    EXPECT_EQ(a->m_curMotion, 0);
}

TEST_F(WalkTest, FixedFacingWalksWithoutTurningAndClearsAtTheEnd) {
    TestActor* a = Spawn(7001, 1002, 2, 2);
    a->m_rotation = 45;
    a->m_moveSpeed = 100;
    const uint32_t start = g_clockState.GetServerTick();
    ACTOR_PATH_INFO path{static_cast<int32_t>(start), 2, 2, 8, 8, 4, 2};
    a->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&path), 0, 0, 0);
    a->m_isFixedFacing = 1;
    // Twenty ticks of 15 ms are 300 ms, past the 200 ms that two cells at 100 ms each take, so the
    // walk is over when the flag is checked.
    for (int t = 0; t < 20; ++t)
        Tick(15);
    EXPECT_EQ(a->m_rotation, 45.0f);
    EXPECT_EQ(a->m_stateId, 0);
    EXPECT_EQ(a->m_isFixedFacing, 0);
    EXPECT_EQ(a->m_pos.x, Centre(4, 2).x);
}

TEST_F(WalkTest, EmptyOrUntimedRoutesLeaveTheWalkerWhereItIs) {
    for (bool untimed : {false, true}) {
        TestActor* a = Spawn(7001 + untimed, 1002, 2, 2);
        a->SetState(1, 1);
        // The first round has no cells at all. In the second, both cells have 0 in their last
        // field, which leaves no span of time to place the walker in.
        if (untimed)
            a->m_path.cells = {CPathCell{2, 2, 0, 0}, CPathCell{3, 2, 6, 0}};
        const vector3d before = a->m_pos;
        for (int t = 0; t < 5; ++t)
            Tick();
        EXPECT_EQ(a->m_pos.x, before.x) << untimed;
        EXPECT_EQ(a->m_pos.z, before.z) << untimed;
        EXPECT_EQ(a->m_stateId, 1) << untimed;
    }
}

TEST_F(WalkTest, AnUnreachableGoalStandsOnAPathRecord) {
    for (int x = 0; x < 16; ++x)
        attr->GetCell(x, 8)->type = 1;
    TestActor* a = Spawn(7001, 1002, 2, 2);
    ACTOR_PATH_INFO path{static_cast<int32_t>(g_clockState.GetServerTick()), 2, 2, 8, 8, 2, 12};
    // State 12 makes the change visible: an actor that was standing already would pass even if the
    // failed path did nothing.
    a->SetState(12, 1);
    a->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&path), 0, 0, 0);
    EXPECT_EQ(a->m_stateId, 0);
}

// ---------------------------------------------------------------- slide, vanish, death

TEST_F(GameActorTest, AHitSlidesTowardItsTargetWithinTwoHundredMs) {
    TestActor* a = Spawn(7001, 1002, 4, 4);
    const float x0 = a->m_pos.x;
    // Over the 184 ms used below, 18.4 units make 0.1 unit per millisecond: 1.6 after one tick of
    // 16 ms and 3.2 after two.
    a->m_slideTargetX = x0 + 18.4f;
    a->m_slideTargetZ = a->m_pos.z;
    a->ProcessState();
    a->SetState(4, 1);
    EXPECT_EQ(a->m_baseAction, 48) << "without an action set the character table applies";
    // Each tick covers the share of what is left that 16 ms is of the time left: after k ticks
    // (184 − 16k) / 184 of the way remains.
    Tick();
    EXPECT_NEAR(a->m_pos.x, x0 + 18.4f * 16.0f / 184.0f, 1e-3);
    Tick();
    EXPECT_NEAR(a->m_pos.x, x0 + 18.4f * 32.0f / 184.0f, 1e-3);
    // The hit action (9 motions of 96 ms) ends; the actor stands on the target.
    for (int t = 0; t < 60 && a->m_stateId == 4; ++t)
        Tick();
    // Sixty ticks are 960 ms, more than the 864 ms of the hit action, so the loop has time to end
    // by the change of state.
    EXPECT_EQ(a->m_stateId, 0);
    EXPECT_EQ(a->m_pos.x, x0 + 18.4f);
}

TEST_F(GameActorTest, AHitDuringAScriptedMotionChangesNothing) {
    TestActor* a = Spawn(7001, 0, 4, 4);
    a->SetState(40, 1);
    a->SetState(4, 1);
    EXPECT_EQ(a->m_stateId, 40);
    EXPECT_EQ(a->m_seqKindC, 1);
}

TEST_F(GameActorTest, RepeatedHitSnapsOntoTheSlideTargetFirst) {
    TestActor* a = Spawn(7001, 1002, 4, 4);
    a->m_slideTargetX = 3.0f;
    a->m_slideTargetZ = -7.0f;
    a->SetState(4, 1);
    // No time passes between the two hits, so the slide has covered no distance and the position
    // has to come from the second hit.
    a->SetState(4, 1);
    EXPECT_EQ(a->m_pos.x, 3.0f);
    EXPECT_EQ(a->m_pos.z, -7.0f);
}

TEST_F(GameActorTest, VanishingFadesOverFiveHundredTenMs) {
    TestActor* a = Spawn(7001, 1002, 4, 4);
    a->StartVanish();
    EXPECT_EQ(a->m_gid, -1);
    EXPECT_EQ(a->m_isShadowOn, 0);
    // Alpha falls as 255 × (510 - at) / 510, rounded down: at 255 ms it is 127.5 and shows as 127.
    // At 510 ms it is 0, but the actor still exists.
    struct Step {
        uint32_t at;
        uint32_t alpha;
    } steps[] = {{0, 255}, {10, 250}, {255, 127}, {500, 5}, {510, 0}};
    uint32_t now = 0;
    for (const Step& s : steps) {
        Advance(s.at - now);
        now = s.at;
        ASSERT_TRUE(a->OnProcess()) << s.at;
        EXPECT_EQ(a->m_argb >> 24, s.alpha) << s.at;
    }
    Tick(1);
    EXPECT_FALSE(InWorld(a)) << "gone one millisecond after the end";
}

TEST_F(GameActorTest, ADeadMonsterWaitsForItsQueuedHitsThenLeavesACorpse) {
    TestActor* a = Spawn(7001, 1002, 4, 4);
    ACTOR_HIT_INFO hit;
    hit.msgId = 111;
    // The hits are due after 2000 and 2100 ms, well after the 864 ms of the dead action, so they
    // decide how long the body stays.
    hit.dueTime = plat::TimeMs() + 2000;
    a->QueueDelayedMsg(hit);
    hit.dueTime += 100;
    a->QueueDelayedMsg(hit);
    a->SendMsg(nullptr, 12, 0, 0, 0, 0);
    ASSERT_EQ(a->m_stateId, 3);
    EXPECT_EQ(a->m_isLying, 1);
    // The dead action (9 motions of 96 ms) is over long before the hits are due.
    for (int t = 0; t < 120; ++t)
        Tick();
    ASSERT_TRUE(InWorld(a));
    EXPECT_EQ(a->m_isMotionFinished, 1);
    EXPECT_EQ(a->GetDelayedMsgCount(), 2u);
    size_t objects = world->m_objectList.size();
    // The 120 ticks above took 1920 ms, so both hits were still waiting. Up to 300 ms more bring
    // the clock to 2220, past the second one.
    for (int t = 0; t < 30 && InWorld(a); ++t)
        Tick(10);
    EXPECT_FALSE(InWorld(a));
    EXPECT_EQ(world->m_objectList.size(), objects) << "the actor left, its corpse came";
    EXPECT_EQ(mode->m_standingActorCells.count(7001), 0u);
}

TEST_F(GameActorTest, ADeadPlayerCharacterStaysDead) {
    TestActor* a = Spawn(7001, 4, 4, 4);
    a->SendMsg(nullptr, 12, 0, 0, 0, 0);
    for (int t = 0; t < 120; ++t)
        Tick();
    // After 1920 ms the body is still there, where a monster leaves once its action and its queued
    // hits are done.
    EXPECT_TRUE(InWorld(a));
    a->SetState(0, 1);
    EXPECT_EQ(a->m_stateId, 3) << "no state after death";
}

TEST_F(GameActorTest, DelayedMessagesArriveInOrderWhenDueWithTheirChatLines) {
    std::string table;
    // The position of an entry in the file is its message id, so the ids below 1604 need filler
    // entries for the later ones to land in their places.
    for (int id = 0; id <= 1608; ++id)
        table += (id == 1604   ? std::string("Someone")
                  : id == 1607 ? std::string("A2:%s:%d")
                  : id == 1608 ? std::string("P2:%s:%s:%d")
                               : "m" + std::to_string(id)) +
                 "#\r\n";
    folder.Write("data/msgStringTable.txt", std::vector<uint8_t>(table.begin(), table.end()));
    LoadMsgStringTable();
    TestActor* a = Spawn(7001, 1002, 4, 4);
    mode->m_actorNames[2000001] = "Lyra#1";
    mode->m_actorNames[7001] = "Mossling";
    ACTOR_HIT_INFO hit;
    hit.actorA = 7001;
    hit.sourceId = 2000001; // the player hits the monster
    hit.value = 17;
    hit.msgId = 129;
    hit.dueTime = plat::TimeMs() + 50;
    // The later message is queued first, so the arrival order below shows that due times decide
    // and not the order of queueing.
    a->QueueDelayedMsg(hit);
    hit.value = 0;
    hit.msgId = 132;
    hit.dueTime = plat::TimeMs() + 20;
    a->QueueDelayedMsg(hit);
    // Lands on 20 ms exactly: a message is delivered in the tick in which it falls due, and the
    // one due at 50 waits.
    Tick(20);
    EXPECT_EQ(a->Messages(), (std::vector<int>{132})) << "a value of 0 makes no line but is delivered";
    EXPECT_TRUE(windowMgr.m_chatLines.empty());
    Tick(30);
    // The monster's hit shows its number (88) and then the follow-up of message 129 (131).
    EXPECT_EQ(a->Messages(), (std::vector<int>{132, 129, 88, 131}));
    EXPECT_EQ(a->GetDelayedMsgCount(), 0u);
    // Entry 1607 supplies the format, filled with the monster's name and the value 17.
    EXPECT_EQ(windowMgr.m_chatLines, std::vector<std::string>{"A2:Mossling:17"});
    ASSERT_EQ(windowMgr.m_sent.size(), 1u);
    EXPECT_EQ(windowMgr.m_sent[0].b, 0x00FFFF) << "the player's own line colour";
    ResetMsgStringTable();
}

} // namespace
