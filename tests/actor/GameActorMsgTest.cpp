/*
 * Sends numbered messages to single actors through SendMsg and checks the position, cell, state
 * and effects they end with. Helpers build the appear records for standing and walking actors,
 * whose addresses travel as the first message parameter. State 0 is standing, 1 walking and 3
 * dead; state 12 serves as a starting point that shows whether a message kept the state or reset
 * it. A blocked row of cells makes goals behind it unreachable, which drives the failure branch of
 * walks and slides.
 */
#include "GameActorFixture.h"

#include "effect/EffectMgr.h"
#include "effect/classes/PlaneEffects.h"
#include "state/GameStateClock.h"
#include "state/GameStateScene.h"

#include <vector>

namespace {

using namespace actor_test;

class ActorMsgTest : public GameActorTest {
  protected:
    static ACTOR_APPEAR_INFO Standing(int gid, int job, int cellX, int cellY, int dir) {
        ACTOR_APPEAR_INFO info;
        ACTOR_APPEAR_STAND& r = info.stand;
        r.gid = gid;
        r.job = job;
        r.sex = 1;
        r.cellX = cellX;
        r.cellY = cellY;
        r.dir = dir;
        r.moveSpeed = 200;
        r.look1 = 11;
        r.look2 = 12;
        r.look3 = 13;
        return info;
    }
    // Stamps the record with the current server tick, so the walk starts at the moment of the
    // call. Sub-cells of 8 stand for the middle of a cell counted in sixteenths.
    ACTOR_APPEAR_INFO Walking(int gid, int job, int sx, int sy, int ex, int ey) {
        ACTOR_APPEAR_INFO info;
        ACTOR_APPEAR_WALK& r = info.walk;
        r.gid = gid;
        r.job = job;
        r.moveStartTick = static_cast<int32_t>(g_clockState.GetServerTick());
        r.startX = sx;
        r.startY = sy;
        r.startSubX = 8;
        r.startSubY = 8;
        r.endX = ex;
        r.endY = ey;
        r.moveSpeed = 150;
        r.look3 = 23;
        return info;
    }
    // Blocks row 8 across columns 0 to 15 without a gap, so a route from row 2 or 3 to row 12
    // fails.
    void Wall() {
        for (int x = 0; x < 16; ++x)
            attr->GetCell(x, 8)->type = 1;
    }
    // Message parameters are integers, so a record travels as its address and has to stay alive
    // until SendMsg returns.
    static intptr_t P(const void* p) { return reinterpret_cast<intptr_t>(p); }
};

TEST_F(ActorMsgTest, StandingRecordsPlaceTheActorOnItsCellFacingItsDirection) {
    struct Case {
        int message, dir;
        // The rotation is 180 plus 45 degrees per direction step: direction 2 gives 270, and
        // direction 4 gives 360, which is kept and not wrapped to 0.
        float rotation;
    } cases[] = {{4, 4, 360.0f}, {4, 0, 180.0f}, {3, 2, 270.0f}};
    for (const Case& c : cases) {
        TestActor* a = Spawn(9000 + c.message * 10 + c.dir, 1002, 1, 1);
        ACTOR_APPEAR_INFO info = Standing(a->m_gid, 1002, 6, 3, c.dir);
        a->SendMsg(nullptr, c.message, P(&info), 0, 0, 0);
        EXPECT_EQ(a->m_rotation, c.rotation) << c.message << " " << c.dir;
        EXPECT_EQ(a->m_pos.x, Centre(6, 3).x);
        EXPECT_EQ(a->m_pos.z, Centre(6, 3).z);
        EXPECT_EQ(a->m_cell[0], 6);
        EXPECT_EQ(a->m_cell[1], 3);
        EXPECT_EQ(a->m_lookValues[2], 13);
        EXPECT_EQ(a->m_stateId, 0);
        EXPECT_EQ(mode->m_standingActorCells[a->m_gid], std::make_pair(6, 3));
    }
}

TEST_F(ActorMsgTest, ANewActorTakesItsIdItsMountedJobAndItsAppearKind) {
    TestActor* a = Spawn(0, 0, 1, 1);
    ACTOR_APPEAR_INFO info = Standing(4321, 7, 2, 2, 0);
    // Bit 5 turns job 7 into 13 for display. The message changes the caller's record to 13 as
    // well, so the record no longer holds the job it was built with.
    info.stand.effectState = 1 << 5;
    a->SendMsg(nullptr, 4, P(&info), 1, 0, 0);
    EXPECT_EQ(a->m_gid, 4321);
    EXPECT_EQ(info.stand.job, 13) << "the mounted job is written back";
    EXPECT_EQ(a->m_job, 7) << "and stored as its base job";
    EXPECT_EQ(a->GetDisplayJob(), 13);
    EXPECT_EQ(a->m_moveSpeed, 200);
    EXPECT_EQ(a->m_argb, 0x44FFFFFFu) << "kind 1 is translucent";

    TestActor* b = Spawn(0, 0, 1, 1);
    ACTOR_APPEAR_INFO spawn = Standing(4322, 1002, 2, 2, 0);
    b->SendMsg(nullptr, 4, P(&spawn), 2, 0, 0);
    EXPECT_TRUE(b->HasEffect(344)) << "kind 2 shows the appear effect";
    TestActor* c = Spawn(0, 0, 1, 1);
    spawn.stand.effectState = 1 << 6;
    c->SendMsg(nullptr, 4, P(&spawn), 2, 0, 0);
    EXPECT_FALSE(c->HasEffect(344)) << "not while hidden by bit 6";
}

TEST_F(ActorMsgTest, WalkingRecordsStartAWalkOrFailByWhetherTheActorIsNew) {
    TestActor* known = Spawn(501, 1002, 3, 3);
    ACTOR_APPEAR_INFO walk = Walking(501, 1002, 3, 3, 6, 3);
    known->SendMsg(nullptr, 5, P(&walk), 0, 0, 0);
    EXPECT_EQ(known->m_stateId, 1);
    EXPECT_EQ(known->m_cell[0], 6);
    EXPECT_EQ(known->m_pathIndex, 0);
    EXPECT_EQ(known->m_lookValues[2], 23);
    EXPECT_EQ(known->m_moveStartTime, static_cast<uint32_t>(walk.walk.moveStartTick));

    Wall();
    // A known actor keeps its place and state when the end cannot be reached.
    TestActor* stays = Spawn(502, 1002, 3, 3);
    stays->SetState(12, 1);
    const vector3d before = stays->m_pos;
    ACTOR_APPEAR_INFO blocked = Walking(502, 1002, 3, 3, 3, 12);
    // Messages 5 and 123 update a known actor, while 6 and 122 below introduce a new one; this
    // decides what happens when no route is found.
    for (int message : {5, 123}) {
        stays->SendMsg(nullptr, message, P(&blocked), 0, 0, 0);
        EXPECT_EQ(stays->m_stateId, 12) << message;
        EXPECT_EQ(stays->m_pos.x, before.x) << message;
    }
    // A new one stands on its start cell, offset by its sub-cell (sixteenths of the 5-unit cell).
    for (int message : {6, 122}) {
        TestActor* fresh = Spawn(0, 0, 1, 1);
        ACTOR_APPEAR_INFO from = Walking(503, 1002, 3, 3, 3, 12);
        from.walk.startSubX = 12;
        from.walk.startSubY = 0;
        fresh->SendMsg(nullptr, message, P(&from), 0, 0, 0);
        EXPECT_EQ(fresh->m_gid, 503);
        EXPECT_EQ(fresh->m_stateId, 0) << message;
        // Sub-cell 12 is 4 past the middle: 4 × 5 / 16 = 1.25 units toward +x. Sub-cell 0 is 8
        // before it, which gives -2.5 units in z.
        EXPECT_FLOAT_EQ(fresh->m_pos.x, Centre(3, 3).x + 4 * 5 * 0.0625f) << message;
        EXPECT_FLOAT_EQ(fresh->m_pos.z, Centre(3, 3).z - 8 * 5 * 0.0625f) << message;
    }
}

TEST_F(ActorMsgTest, SlideJumpsToTheCellAndWalksWithoutTurningOrHoldsItsMotion) {
    struct Case {
        int speed;
        // A speed of 0 sets the fixed facing flag, while the speed of 40 holds the motion instead;
        // in both cases the rotation of 45 stays.
        uint8_t fixed, held;
    } cases[] = {{0, 1, 0}, {40, 0, 1}};
    for (const Case& c : cases) {
        TestActor* a = Spawn(600 + c.speed, 1002, 2, 2);
        a->m_rotation = 45;
        a->SendMsg(nullptr, 19, 5, 2, c.speed, 0);
        EXPECT_EQ(a->m_stateId, 1) << c.speed;
        EXPECT_EQ(a->m_cell[0], 5);
        EXPECT_EQ(a->m_pos.x, Centre(5, 2).x);
        EXPECT_EQ(a->m_isFixedFacing, c.fixed) << c.speed;
        EXPECT_EQ(a->m_isMotionHeld, c.held) << c.speed;
        EXPECT_EQ(a->m_rotation, 45.0f);
        EXPECT_EQ(mode->m_standingActorCells.count(a->m_gid), 0u);
    }
    Wall();
    g_sceneState.m_scene.destMarkers[0] = {3, 4, 1};
    TestActor* b = Spawn(700, 1002, 2, 2);
    b->SetState(12, 1);
    b->SendMsg(nullptr, 19, 2, 12, 0, 0);
    // Unlike an appear record for a known actor, a slide without a route drops the former state
    // and stands.
    EXPECT_EQ(b->m_stateId, 0);
    EXPECT_EQ(g_sceneState.m_scene.destMarkers[0].shown, 0) << "the marker is cleared";
}

TEST_F(ActorMsgTest, DashSlidesThroughMessageNineteenAndHoldsMotionSeven) {
    TestActor* a = Spawn(800, 4, 2, 2);
    a->SendMsg(nullptr, 144, 4, 2, 0, 0);
    // Nested messages are recorded too: entry 0 is 144 itself and entry 1 the slide it sent. The
    // size is asserted first because indexing past the end would be undefined.
    ASSERT_GE(a->received.size(), 2u);
    const auto& slide = a->received[1];
    EXPECT_EQ(slide.message, 19);
    EXPECT_EQ(slide.p1, 4);
    EXPECT_EQ(slide.p2, 2);
    // The dash passes 15 as the slide speed, and a speed other than 0 is what holds the motion.
    EXPECT_EQ(slide.p3, 15);
    EXPECT_EQ(a->m_curMotion, 7);
    EXPECT_EQ(a->m_isMotionHeld, 1);
    EXPECT_EQ(a->m_cell[0], 4);
}

TEST_F(ActorMsgTest, DashTakesTheManagersAngelToTheTargetCell) {
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    // Destroys the manager on every way out of the test, including the early return of a failed
    // ASSERT, so it doesn't carry over into later tests.
    struct Gone {
        ~Gone() { CEffectMgr::DestroyInstance(); }
    } gone;
    if (!g_effectMgr->HasEffectClass(1140))
        g_effectMgr->RegisterAllocator(1140, new CEffectAllocator<CFallenAngelEffect>);
    TestActor* a = Spawn(810, 4, 2, 2);
    a->m_pos.y = -6;
    auto* angel = dynamic_cast<CFallenAngelEffect*>(
        g_effectMgr->LaunchEffect(a->m_gid, 1140, a->m_pos.x, a->m_pos.y, a->m_pos.z, 0, 1, false));
    ASSERT_NE(angel, nullptr);
    // The second angel has the same class and effect id but belongs to another actor, so a search
    // by effect id alone could move the wrong one.
    TestActor* other = Spawn(811, 4, 9, 9);
    auto* elsewhere = dynamic_cast<CFallenAngelEffect*>(g_effectMgr->LaunchEffect(
        other->m_gid, 1140, other->m_pos.x, other->m_pos.y, other->m_pos.z, 0, 1, false));
    ASSERT_NE(elsewhere, nullptr);
    const vector3d untouched = elsewhere->m_pos;
    a->SendMsg(nullptr, 144, 5, 3, 0, 0);
    EXPECT_EQ(angel->m_pos.x, Centre(5, 3).x);
    EXPECT_EQ(angel->m_pos.z, Centre(5, 3).z);
    EXPECT_GT(angel->m_pos.y, -6.0f) << "raised over the actor's height";
    EXPECT_EQ(elsewhere->m_pos.x, untouched.x) << "another actor's angel stays";
}

TEST_F(ActorMsgTest, PlacingTargetingAndStatusWords) {
    TestActor* a = Spawn(900, 1002, 2, 2);
    a->m_pos.y = -3.5f;
    a->SendMsg(nullptr, 61, 7, 9, 0, 0);
    EXPECT_EQ(a->m_pos.x, Centre(7, 9).x);
    EXPECT_EQ(a->m_pos.z, Centre(7, 9).z);
    EXPECT_EQ(a->m_pos.y, -3.5f) << "the height stays";
    EXPECT_EQ(a->m_cell[1], 9);

    a->SendMsg(nullptr, 81, 4444, 0, 0, 0);
    EXPECT_EQ(a->m_targetId, 4444u);

    // The words land in m_bodyState, m_option, m_healthState and m_statusExtra in this order. All
    // four differ, so a swapped pair would fail the checks.
    const int32_t words[4] = {3, 1 << 4, 0x04, 77};
    a->SendMsg(nullptr, 43, P(words), 0, 0, 0);
    EXPECT_EQ(a->m_bodyState, 3);
    EXPECT_EQ(a->m_option, 1u << 4);
    EXPECT_EQ(a->m_healthState, 4u);
    EXPECT_EQ(a->m_statusExtra, 77);
    ASSERT_FALSE(waves.empty());
    EXPECT_EQ(waves.back(), "_silence.wav") << "a reported change plays its sounds";
}

TEST_F(ActorMsgTest, IdsOutsideTheTableReachTheEffectOwner) {
    TestActor* a = Spawn(950, 1002, 2, 2);
    a->LaunchEffect(56, 0, 0, 0, 0);
    a->SendMsg(nullptr, 109, 56, 0, 0, 0);
    EXPECT_FALSE(a->HasEffect(56)) << "109 removes by effect id";
    // Ids the later topics own change nothing yet.
    const vector3d before = a->m_pos;
    for (int message : {7, 11, 26, 88, 110, 145})
        a->SendMsg(nullptr, message, 0, 0, 0, 0);
    EXPECT_EQ(a->m_stateId, 0);
    EXPECT_EQ(a->m_pos.x, before.x);
    // 12 kills, 99 fades.
    a->SendMsg(nullptr, 12, 0, 0, 0, 0);
    EXPECT_EQ(a->m_stateId, 3);
    a->SendMsg(nullptr, 99, 0, 0, 0, 0);
    EXPECT_EQ(a->m_gid, -1);
    EXPECT_NE(a->m_vanishTime, 0u);
}

} // namespace
