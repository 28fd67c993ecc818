/*
 * Exercises the actor's own rules one at a time: facing, effect offsets, attack timing, routes,
 * option effects, job overrides, the timed pose and the windows above its head. Most tests set
 * fields directly, call one method and compare the fields it wrote. Time is under the test's
 * control: the manual clock moves only when advanced, and g_frameTicks says whether a logic tick
 * is due. Expected positions are in pixels of a 160 × 120 screen.
 */
#include "GameActorFixture.h"

#include "mode/game/FrameTicks.h"
#include "state/GameStateClock.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateScene.h"
#include "ui/controls/UIGage.h"
#include "world/View.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

using namespace actor_test;

TEST_F(GameActorTest, UprightDirectionsForStandingAndWalkingCharacters) {
    // The fixture has no view, and without one every actor faces direction 0. A view at longitude
    // 0 makes the result depend on the actor's rotation alone.
    mode->m_view = new CView;
    mode->m_view->m_world = world;
    mode->m_view->m_curLongitude = 0;
    // Rotation 330 is 30 degrees from the camera: sector 0 plainly, 1 when centred on the sectors.
    struct Case {
        int job, baseAction, dir;
    } cases[] = {
        {4, 0, 1},  {4, 8, 1},    {4, 16, 1},    {4, 24, 0},    {50, 0, 1},
        {50, 8, 0}, {1002, 0, 0}, {6020, 16, 1}, {6020, 24, 0},
    };
    // Sectors are 45 degrees wide. 30 / 45 rounds down to 0, while (30 + 22.5) / 45 rounds down to
    // 1, so the result tells which rule was used for the job and base action.
    for (const Case& c : cases) {
        TestActor* a = Spawn(100, c.job, 3, 3);
        a->m_baseAction = c.baseAction;
        EXPECT_EQ(a->Get8Dir(330.0f), c.dir) << c.job << " " << c.baseAction;
    }
}

TEST_F(GameActorTest, EffectOffsetsByMountBodyAndSpecialState) {
    // The two offsets are chosen separately, so a row can take them from different rules: 4030
    // with bit 5 has the effect offset 4 but the head offset -20. The special state changes both
    // for job 4, from 0 and 0 to 6 and 30, and changes neither for 1002.
    struct Case {
        int job;
        uint32_t option;
        int special, effect, head;
    } cases[] = {
        {4030, 1u << 5, 0, 4, -20},                        // mounted 4036, a baby job for the head row
        {7, 1u << 5, 1, 6, 30},                            // mounted 13
        {4054, 1u << 23, 0, 6, 0},                         // 4088
        {4023, 0, 0, -1, -20},                             // baby
        {4023, 0, 1, 4, 10},        {4218, 0, 0, -2, -30}, // Doram
        {4218, 0, 1, -3, -40},      {4, 0, 0, 0, 0},
        {4, 0, 1, 6, 30},           {1002, 0, 1, 0, 0}, // neither a character nor an NPC
        {50, 0, 1, 6, 30},
    };
    for (const Case& c : cases) {
        TestActor* a = Spawn(100, c.job, 3, 3);
        a->m_option = c.option;
        a->SetSpecialBodyState(c.special);
        EXPECT_EQ(a->GetEffectHeightOffset(), c.effect) << c.job << " " << c.special;
        EXPECT_EQ(a->GetHeadEffectOffset(), c.head) << c.job << " " << c.special;
    }
}

TEST_F(GameActorTest, AttackMotionSpeedAndAttackMotion) {
    TestActor* a = Spawn(100, 1002, 3, 3);
    // The speed is the delay divided by 432 and capped at 1: 216 gives 0.5, and 1000 gives 1
    // instead of about 2.3. A delay of 0 gives speed 0.
    struct Case {
        int delay;
        float speed;
    } cases[] = {{216, 0.5f}, {432, 1.0f}, {1000, 1.0f}, {0, 0.0f}};
    for (const Case& c : cases) {
        a->SetAttackMotionSpeed(c.delay);
        EXPECT_FLOAT_EQ(a->m_motionSpeed, c.speed) << c.delay;
        EXPECT_FLOAT_EQ(a->m_attackMotionSpeed, c.speed) << c.delay;
    }
    // Every action of the test sprite has its event on motion 5, so the chosen action only has to
    // be one of the 104.
    a->m_curAction = 17;
    EXPECT_EQ(a->GetAttackMotion(), 5) << "the motion with the atk event";
    a->m_targetId = 0;
    a->SetState(2, 1);
    EXPECT_EQ(a->m_attackMotion, 5.0f) << "taken when the attack starts";
}

TEST_F(GameActorTest, AnAttackFacesItsTarget) {
    TestActor* a = Spawn(100, 1002, 3, 3);
    TestActor* target = Spawn(101, 1002, 3, 6);
    a->m_targetId = 101;
    a->SetState(2, 1);
    EXPECT_FLOAT_EQ(a->m_rotation, 180.0f) << "toward +z";
    // The actor leaves the attack state first, so the next call starts a new attack and turns it
    // again.
    a->SetState(0, 1);
    // The fixture puts the player in the object list but not in the actor list, so a search of the
    // actor list alone would not find this target.
    a->m_targetId = g_identityState.m_accountId;
    a->SetState(2, 1);
    EXPECT_FLOAT_EQ(a->m_rotation, CRenderObject::GetAngle(a->m_pos.x, a->m_pos.z, world->m_player->m_pos.x,
                                                           world->m_player->m_pos.z))
        << "the player's id finds the world's player";
    (void)target;
}

TEST_F(GameActorTest, ARouteAlreadyOverIsWalkedFasterFromNow) {
    TestActor* a = Spawn(100, 1002, 2, 2);
    a->m_moveSpeed = 150;
    const uint32_t now = g_clockState.GetServerTick();
    // The route runs from cell (2, 2) to (5, 2), which is three steps and four cells with the
    // start. At 150 ms a step it takes 450 ms, so one that began 5000 ms ago is long over.
    ACTOR_PATH_INFO path{static_cast<int32_t>(now - 5000), 2, 2, 8, 8, 5, 2};
    a->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&path), 0, 0, 0);
    ASSERT_EQ(a->m_path.cells.size(), 4u);
    EXPECT_EQ(a->m_moveStartTime, now);
    // 150 × 10 / 13 = 115 ms a cell.
    EXPECT_EQ(a->m_path.cells[0].time, now);
    EXPECT_EQ(a->m_path.cells[1].time, now + 115);
    EXPECT_EQ(a->m_path.cells[3].time, now + 345);

    // The server's speed is any int: the faster pace of the largest is taken without overflow. One
    // cell at that speed ends a second before now.
    a->m_moveSpeed = 2147483647;
    // The subtraction is done in unsigned arithmetic, which wraps instead of overflowing. The
    // single step takes 2147483647 ms, so this start time puts its end 1000 ms in the past.
    const ACTOR_PATH_INFO far{static_cast<int32_t>(now - 2147483647u - 1000u), 2, 2, 8, 8, 3, 2};
    a->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&far), 0, 0, 0);
    ASSERT_EQ(a->m_path.cells.size(), 2u);
    EXPECT_EQ(a->m_moveStartTime, now);
    // The product 21474836470 does not fit in 32 bits, so it needs a wider type before the
    // division.
    EXPECT_EQ(a->m_path.cells[1].time, now + 1651910497u); // 2147483647 × 10 / 13
}

TEST_F(GameActorTest, PeriodicOptionEffectsAndRenderFlags) {
    TestActor* a = Spawn(100, 4, 3, 3);
    a->ProcessOptionEffects();
    EXPECT_EQ(a->m_optionEffectTimer, 36000) << "no option: the timer is parked";
    a->m_option = 1u << 0;
    a->ProcessOptionEffects();
    EXPECT_TRUE(a->HasEffect(22));
    EXPECT_EQ(a->m_optionEffectTimer, 1);
    // The launch left the timer at 1, and 269 more calls bring it to 270 without a new effect. The
    // call after the loop starts the second one. No world pass runs in between, so the first
    // effect stays listed and the size becomes 2.
    for (int t = 0; t < 269; ++t)
        a->ProcessOptionEffects();
    EXPECT_EQ(a->m_effectList.size(), 1u) << "effect 22 lasts 270 ticks";
    a->ProcessOptionEffects();
    EXPECT_EQ(a->m_effectList.size(), 2u);

    // The flags and the drawn mark must outlast a frame without a logic tick, and only a due tick
    // clears them.
    a->m_renderFlags = RF_HALO;
    a->m_wasDrawn = 1;
    g_frameTicks = 0;
    a->ProcessOptionEffects();
    EXPECT_EQ(a->m_renderFlags, static_cast<uint32_t>(RF_HALO)) << "no tick due";
    g_frameTicks = 1;
    a->ProcessOptionEffects();
    EXPECT_EQ(a->m_renderFlags, 0u);
    EXPECT_EQ(a->m_wasDrawn, 0);
}

TEST_F(GameActorTest, TransformAndForcedJobsRestartTheState) {
    TestActor* a = Spawn(100, 4, 3, 3);
    a->SetState(5, 1);
    a->m_effectHeight = 12;
    a->SetTransformJob(1002, 1);
    EXPECT_EQ(a->m_actionSetKinds[1], 1002);
    EXPECT_EQ(a->m_effectHeight, 0);
    EXPECT_EQ(a->m_stateId, 5);
    EXPECT_EQ(a->GetActionSetKind(), 1002) << "the second value when the third is unset";
    EXPECT_EQ(a->m_baseAction, 16) << "the simple table's action for state 5";
    // Job 0 is a valid override, so 0 cannot stand for "no override" here.
    a->SetForcedJob(0);
    EXPECT_EQ(a->GetActionSetKind(), 0) << "the override wins";
    EXPECT_EQ(a->m_baseAction, 24) << "and selects the character table";
    // A smaller positive height does not lower the current one, so 5 after 8 leaves 8. A negative
    // height is taken as it is, even after 8.
    a->RaiseEffectHeight(8);
    a->RaiseEffectHeight(5);
    EXPECT_EQ(a->m_effectHeight, 8);
    a->RaiseEffectHeight(-2);
    EXPECT_EQ(a->m_effectHeight, -2);
}

TEST_F(GameActorTest, TheTimedPoseStandsAtItsEndAndSaysSo) {
    TestActor* a = Spawn(100, 1002, 3, 3);
    // The end time has to be set before the state is entered. Two ticks of 50 ms land exactly on
    // it, which shows that the pose ends at that time and not one tick later.
    a->m_poseEndTime = plat::TimeMs() + 100;
    a->SetState(13, 1);
    EXPECT_EQ(a->m_baseAction, 16);
    EXPECT_EQ(a->m_isMotionHeld, 1);
    Tick(50);
    EXPECT_EQ(a->m_stateId, 13);
    EXPECT_EQ(a->m_stateStep, 1);
    a->received.clear();
    Tick(50);
    EXPECT_EQ(a->m_stateId, 0);
    EXPECT_EQ(a->m_isMotionHeld, 0);
    EXPECT_EQ(a->Messages(), std::vector<int>{83});
}

} // namespace

namespace {

using namespace actor_test;

TEST_F(GameActorTest, APointThatDoesNotProjectKeepsTheLastScreenPosition) {
    TestActor* a = Spawn(100, 1002, 3, 3);
    // The fractions are cut toward zero, so -12.2 becomes -12 and not -13.
    a->SetScreenPos(80.6f, -12.2f);
    const float nan = std::nanf("");
    // One bad coordinate rejects the whole point: the good 5 beside it must not be stored either.
    // -3e10 is finite but outside the range of an int, where the conversion would be undefined.
    for (const auto& [x, y] : {std::pair{nan, 5.0f}, {5.0f, nan}, {INFINITY, 5.0f}, {5.0f, -3e10f}}) {
        a->SetScreenPos(x, y);
        EXPECT_EQ(a->m_screenX, 80) << x << ", " << y;
        EXPECT_EQ(a->m_screenY, -12) << x << ", " << y;
    }
}

TEST_F(GameActorTest, WindowsOverTheActorFollowItsScreenPoint) {
    // 160 × 120 screen: the lift is 120 × 81 / 480 = 20 pixels at a pixel ratio of 1.
    TestActor* a = Spawn(100, 1002, 3, 3);
    a->m_screenX = 80;
    a->m_screenY = 90;
    a->m_pixelRatio = 1.0f;
    auto* balloon = new SpyWindow;
    balloon->m_w = 50;
    balloon->m_h = 20;
    auto* title = new SpyWindow;
    auto* shop = new SpyWindow;
    auto* gauge = new SpyWindow;
    a->m_overheadWnds[0] = balloon;
    a->m_overheadWnds[1] = title;
    a->m_overheadWnds[2] = shop;
    a->m_overheadWnds[3] = gauge;
    a->m_balloonTime = plat::TimeMs();
    // The balloon is placed by these sizes and not by the window's own 50 × 20: x is 80 - 60 / 2 =
    // 50 and y is 90 - 20 - 18 = 52.
    a->m_balloonW = 60;
    a->m_balloonH = 18;
    a->m_progressStart = plat::TimeMs();
    a->m_progressEnd = plat::TimeMs() + 1000;
    a->UpdateOverheadWindows();
    EXPECT_EQ(balloon->m_x, 50);
    EXPECT_EQ(balloon->m_y, 52);
    EXPECT_EQ(title->m_x, 10);
    EXPECT_EQ(title->m_y, 53);
    EXPECT_EQ(shop->m_y, 36);
    EXPECT_EQ(gauge->m_x, 50);
    EXPECT_EQ(gauge->m_y, 70);
    // Near the screen edge the balloon stays on screen.
    a->m_screenX = 150;
    a->m_screenY = 30;
    a->UpdateOverheadWindows();
    EXPECT_EQ(balloon->m_x, 113);
    EXPECT_EQ(balloon->m_y, -3);
    // After 5 s the balloon goes; after its end the gauge sends message 83.
    Advance(5001);
    a->received.clear();
    a->UpdateOverheadWindows();
    EXPECT_EQ(a->m_overheadWnds[0], nullptr);
    EXPECT_EQ(a->Messages(), std::vector<int>{83});
    g_windowMgr.ProcessDeadWindows();
    // The test created these windows and deletes them itself, clearing each slot so the actor
    // keeps no dangling pointer. A slot that is already null does no harm, since deleting null
    // does nothing.
    for (int i = 1; i < 4; ++i) {
        delete a->m_overheadWnds[i];
        a->m_overheadWnds[i] = nullptr;
    }
}

TEST_F(GameActorTest, TheHpGaugeHidesWithTheActor) {
    TestActor* a = Spawn(100, 1002, 3, 3);
    auto* gauge = new SpyWindow;
    gauge->m_w = 60;
    a->m_hpGauge = gauge;
    // The gauge is centred on the actor: 80 - 60 / 2 = 50. Its drop below the screen point scales
    // with the screen height, here 12 × 120 / 480 = 3 pixels.
    a->m_screenX = 80;
    a->m_screenY = 50;
    a->m_pixelRatio = 1.0f;
    a->UpdateHpGauge();
    EXPECT_EQ(gauge->m_show, 1);
    EXPECT_EQ(gauge->m_x, 50);
    EXPECT_EQ(gauge->m_y, 50 + 12 * 120 / 480);
    for (uint32_t option : {1u << 1, 1u << 2, 1u << 6}) {
        a->m_option = option;
        a->UpdateHpGauge();
        EXPECT_EQ(gauge->m_show, 0) << option;
    }
    a->m_option = 0;
    g_sceneState.m_scene.hpGaugeOption = 0;
    // The gauge is shown again by hand and the actor's option is 0, so only the scene setting can
    // hide it now.
    gauge->m_show = 1;
    a->UpdateHpGauge();
    EXPECT_EQ(gauge->m_show, 0);
    a->m_hpGauge = nullptr;
    delete gauge;
}

TEST_F(GameActorTest, TheCastGaugeFillsWithTheElapsedShareOfTheCast) {
    TestActor* a = Spawn(100, 1002, 3, 3);
    // Message 82 starts a cast of 2000 ms and puts its gauge into the last overhead slot.
    a->SendMsg(nullptr, 82, 2000, 0, 0, 0);
    auto* gauge = dynamic_cast<UIRechargeGage*>(a->m_overheadWnds[3]);
    ASSERT_NE(gauge, nullptr);
    const struct {
        uint32_t after;
        int percent;
    } cases[] = {{0, 0}, {500, 25}, {1000, 75}, {499, 99}};
    // The steps add up: 0, 500, 1500 and 1999 ms of 2000. The last is 99.95 percent and is rounded
    // down to 99, so the gauge is not full before the cast ends.
    for (const auto& c : cases) {
        Advance(c.after);
        a->UpdateOverheadWindows();
        EXPECT_EQ(GagePercent(gauge->m_value, gauge->m_maximum), c.percent) << c.after;
    }
    // This brings the total to 2001 ms, just past the end, and the slot is emptied.
    Advance(2);
    a->UpdateOverheadWindows();
    EXPECT_EQ(a->m_overheadWnds[3], nullptr) << "the cast is over";
    g_windowMgr.ProcessDeadWindows();
}

} // namespace
