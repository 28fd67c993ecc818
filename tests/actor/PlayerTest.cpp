// The local player: what it asks of the game mode for (state, hidden bit, message), the 350, 450
// and 1,200 ms throttles moved by the clock, deferred walks, the head turn and approach cells.
#include "GameActorFixture.h"

#include "actor/Player.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "mode/game/GameCamera.h"
#include "mode/game/GameMode.h"
#include "navi/NavigationMgr.h"
#include "state/GameStateClock.h"
#include "state/GameStateData.h"
#include "state/GameStateIdentity.h"
#include "state/GameStatePosition.h"
#include "state/GameStateWindows.h"
#include "world/View.h"

extern "C" {
#include <lauxlib.h>
}

namespace actor_test {
namespace {

class PlayerTest : public GameActorTest {
  protected:
    std::vector<std::array<intptr_t, 4>> sent;
    int32_t groundRecord[4] = {};
    CPlayer* player = nullptr;

    void SetUp() override {
        GameActorTest::SetUp();
        CGameMode::s_onMsg = [this](int m, intptr_t a, intptr_t b, intptr_t c) {
            if (m != 12 && m != 13)
                sent.push_back({m, a, b, c});
            if (m == 70 && a) // the record lives for the call only
                std::copy_n(reinterpret_cast<const int32_t*>(a), 4, groundRecord);
        };
        player = world->m_player;
        sent.clear();
    }
    void TearDown() override {
        CGameMode::s_onMsg = nullptr;
        GameActorTest::TearDown();
    }
    std::vector<int> SentIds() const {
        std::vector<int> ids;
        for (const auto& s : sent)
            ids.push_back(static_cast<int>(s[0]));
        return ids;
    }
};

TEST_F(PlayerTest, RequestsByStateAndHiddenBit) {
    TestActor* target = Spawn(9601, 1002, 9, 9);
    struct Case {
        const char* name;
        int state;
        bool hidden;
        int message;
        intptr_t p1, p2;
        std::vector<int> modeMsgs;
        intptr_t firstArg;
    };
    const Case cases[] = {
        {"sitting down from standing", 0, false, 30, 0, 0, {137}, 2},
        {"standing up from sitting", 6, false, 31, 0, 0, {137}, 3},
        {"hidden: neither", 0, true, 30, 0, 0, {}, 0},
        {"a single attack", 0, false, 29, 9601, 0, {137}, 0},
        {"a continuous attack", 0, false, 40, 9601, 0, {137}, 7},
        {"a skill on the pending target", 0, false, 42, 0, 0, {69}, 0},
        {"a walk request", 0, false, 91, 3, 4, {138}, 3},
        {"hidden: a walk still goes", 0, true, 91, 3, 4, {138}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->m_stateId = c.state;
        player->m_option = c.hidden ? 2u : 0u;
        player->m_pendingTarget = target->m_gid;
        Advance(400); // past the walk throttle
        sent.clear();
        player->SendMsg(nullptr, c.message, c.p1, c.p2, 0, 0);
        EXPECT_EQ(SentIds(), c.modeMsgs);
        if (!sent.empty()) {
            EXPECT_EQ(sent[0][1], c.firstArg);
        }
    }
    player->m_option = 0;
    player->m_stateId = 0;
    // Attack, pick-up and skill requests are refused while hidden, except the few skills.
    player->m_option = 2;
    player->SendMsg(nullptr, 10, 9601, 0, 0, 0);
    EXPECT_EQ(player->m_pendingAction, PA_NONE);
    player->SendMsg(nullptr, 41, 9601, 28, 0, 0);
    EXPECT_EQ(player->m_pendingAction, PA_NONE);
    player->SendMsg(nullptr, 41, 9601, 592, 0, 0);
    EXPECT_EQ(player->m_pendingAction, PA_SKILL_ACTOR);
    player->m_option = 0;
}

TEST_F(PlayerTest, WalkAttackAndApproachThrottles) {
    Advance(2000);
    player->SendMsg(nullptr, 91, 2, 2, 0, 0);
    player->SendMsg(nullptr, 91, 3, 3, 0, 0);
    EXPECT_EQ(SentIds(), (std::vector<int>{138})) << "a second walk inside 350 ms is dropped";
    Advance(350);
    player->SendMsg(nullptr, 91, 3, 3, 0, 0);
    EXPECT_EQ(SentIds().size(), 1u) << "350 ms is not enough";
    Advance(1);
    player->SendMsg(nullptr, 91, 3, 3, 0, 0);
    EXPECT_EQ(SentIds().size(), 2u);

    // A target far away: approach walks at most every 450 ms; in range, attacks every 1,200 ms.
    TestActor* target = Spawn(9602, 1002, 14, 14);
    player->SetState(ACTOR_STAND, 1);
    Advance(2000);
    sent.clear();
    player->SendMsg(nullptr, 10, 9602, 0, 0, 0);
    ASSERT_EQ(player->m_pendingAction, PA_ATTACK);
    player->ProcessPendingAction();
    EXPECT_EQ(SentIds(), (std::vector<int>{138}));
    target->m_cell[0] = 13; // the target moved: a new goal, but the approach waits
    Advance(450);
    player->ProcessPendingAction();
    EXPECT_EQ(SentIds().size(), 1u);
    Advance(1);
    player->ProcessPendingAction();
    EXPECT_EQ(SentIds(), (std::vector<int>{138, 138}));

    // Bring it next to the player: the attack request, then nothing until 1,200 ms passed and
    // the previous one was answered.
    mode->CellToWorld(8, 9, &target->m_pos.x, &target->m_pos.z);
    player->m_stateId = ACTOR_STAND;
    sent.clear();
    Advance(1300);
    player->ProcessPendingAction();
    EXPECT_EQ(SentIds(), (std::vector<int>{137}));
    EXPECT_EQ(sent[0][1], 7) << "continuous";
    player->m_requestSent = 0;
    Advance(1200);
    player->ProcessPendingAction();
    EXPECT_EQ(SentIds().size(), 1u) << "1,200 ms is not enough";
    Advance(1);
    player->ProcessPendingAction();
    EXPECT_EQ(SentIds().size(), 2u);

    // The target leaves the world: the action ends.
    world->m_actorList.remove(target);
    player->ProcessPendingAction();
    EXPECT_EQ(player->m_pendingAction, PA_NONE);
    world->DeleteObject(target);
}

TEST_F(PlayerTest, AWalkWhileAttackingWaitsForTheNextStateChange) {
    Advance(2000);
    player->m_stateId = ACTOR_ATTACK;
    player->SendMsg(nullptr, 17, 5, 6, 0, 0);
    const std::vector<int> before = SentIds();
    EXPECT_EQ(std::count(before.begin(), before.end(), 138), 0);
    EXPECT_EQ(player->m_deferredWalkSet, 1);
    sent.clear();
    player->SetState(ACTOR_STAND, 1);
    ASSERT_EQ(SentIds(), (std::vector<int>{138}));
    EXPECT_EQ(sent[0][1], 5);
    EXPECT_EQ(sent[0][2], 6);
}

TEST_F(PlayerTest, TheServersMoveAnswerWalksThePlayer) {
    // Guiding to a cell near where the player is sent: the move arrives.
    g_navigationMgr.ResetRoute(true);
    g_navigationMgr.m_state = 2;
    g_navigationMgr.m_arrivalWatch = true;
    g_navigationMgr.m_destX = 14;
    g_navigationMgr.m_destY = 10;
    Advance(2000);
    player->SendMsg(nullptr, 91, 11, 8, 0, 0);
    // The map server answers the walk request with the move along its path (0x0087): from
    // (8, 8) to (11, 8), packed, from the middle of the cell.
    const uint8_t path[6] = {8 >> 2, ((8 & 3) << 6) | (8 >> 4), ((8 & 15) << 4) | (11 >> 6), (11 & 0x3f) << 2, 8,
                             0x88};
    mode->OnPlayerMove(g_clockState.GetServerTick(), path);
    EXPECT_EQ(player->m_stateId, ACTOR_MOVE);
    EXPECT_EQ(player->m_cell[0], 11);
    EXPECT_EQ(g_navigationMgr.m_state, 1) << "guidance is told where the player goes";
    g_navigationMgr.ResetRoute(true);
    g_navigationMgr.ClearSearch();
    for (int t = 0; t < 200; ++t)
        Tick(16);
    int cx = 0, cy = 0;
    mode->WorldToCell(player->m_pos.x, player->m_pos.z, &cx, &cy);
    EXPECT_EQ(cx, 11);
    EXPECT_EQ(cy, 8);
}

TEST_F(PlayerTest, ReachingThePathsEndLetsTheFollowLogicWalkAgainAtOnce) {
    // A follow walk went out a moment ago and the target had been lost once.
    Advance(2000);
    g_followWalkTime = plat::TimeMs();
    g_followLostTime = plat::TimeMs() - 500;
    player->SendMsg(nullptr, 91, 9, 8, 0, 0);
    const uint8_t path[6] = {8 >> 2, ((8 & 3) << 6) | (8 >> 4), ((8 & 15) << 4) | (9 >> 6), (9 & 0x3f) << 2, 8,
                             0x88};
    mode->OnPlayerMove(g_clockState.GetServerTick(), path);
    ASSERT_EQ(player->m_stateId, ACTOR_MOVE);
    for (int t = 0; t < 100 && player->m_stateId == ACTOR_MOVE; ++t)
        Tick(16);
    EXPECT_EQ(player->m_stateId, ACTOR_STAND);
    EXPECT_EQ(g_followWalkTime, 0u);
    EXPECT_EQ(g_followLostTime, 0u);
    // A time of 0xFFFFFFFF keeps the one it stands for.
    CGameMode::SetFollowTimes(0xFFFFFFFFu, 77);
    EXPECT_EQ(g_followWalkTime, 0u);
    EXPECT_EQ(g_followLostTime, 77u);
    g_followLostTime = 0;
}

TEST_F(PlayerTest, TheCameraInformationWindowIsRefreshedEachTickWhileItIsOn) {
    struct RefreshCount : UIWindow {
        int refreshed = 0;
        void OnRefresh() override { ++refreshed; }
    };
    windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        return id == 289 ? std::make_unique<RefreshCount>() : nullptr;
    };
    auto* info = dynamic_cast<RefreshCount*>(g_windowMgr.MakeWindow(289));
    ASSERT_NE(info, nullptr);
    for (int on : {0, 1, 0}) {
        g_windowState.m_cameraInfoShown = on;
        info->refreshed = 0;
        Tick();
        EXPECT_EQ(info->refreshed, on) << "camera information " << on;
    }
}

TEST_F(PlayerTest, TheHeadTurnsBeforeTheBody) {
    // Facing cell (8, 12) straight on (rotation 180 faces +z in this map): clicks to the sides
    // turn the head first, a second click the same way turns the body.
    player->m_stateId = ACTOR_STAND;
    player->m_rotation = 0;
    player->m_headDir = 0;
    const int px = 8, py = 8;
    player->SendMsg(nullptr, 16, px, py - 4, 0, 0);
    const float straight = player->m_rotation;
    EXPECT_EQ(player->m_headDir, 0);
    player->SendMsg(nullptr, 16, px + 4, py - 4, 0, 0); // 45 degrees off: head first
    EXPECT_NE(player->m_headDir, 0);
    EXPECT_FLOAT_EQ(player->m_rotation, straight);
    const int head = player->m_headDir;
    player->SendMsg(nullptr, 16, px + 4, py - 4, 0, 0); // again: the body follows
    EXPECT_EQ(player->m_headDir, 0);
    EXPECT_NE(player->m_rotation, straight);
    EXPECT_EQ(sent.back()[0], 139);
    EXPECT_EQ(sent.back()[2], 0);
    EXPECT_NE(head, 0);
}

TEST_F(PlayerTest, AGroundSkillInRangeGoesToTheModeWithItsRecord) {
    player->SetState(ACTOR_STAND, 1);
    player->SendMsg(nullptr, 90, 3, 0, 0, 0);  // skill level 3
    player->SendMsg(nullptr, 65, 26, 9, 8, 0); // skill 26 on cell (9, 8), one cell away
    ASSERT_EQ(player->m_pendingAction, PA_SKILL_GROUND);
    sent.clear();
    player->ProcessPendingAction();
    ASSERT_EQ(SentIds(), (std::vector<int>{70}));
    EXPECT_EQ(std::vector<int32_t>(groundRecord, groundRecord + 4), (std::vector<int32_t>{26, 9, 8, 3}));
    EXPECT_EQ(sent[0][2], 0) << "no route for other skills";
    player->m_option = 2;
    player->SendMsg(nullptr, 65, 26, 9, 8, 0);
    EXPECT_EQ(player->m_skillId, 26) << "hidden: only a few ground skills are accepted";
    player->m_skillId = 0;
    player->SendMsg(nullptr, 65, 28, 9, 8, 0);
    EXPECT_EQ(player->m_skillId, 0);
    player->SendMsg(nullptr, 65, 137, 9, 8, 0);
    EXPECT_EQ(player->m_skillId, 137);
    player->m_option = 0;
}

TEST_F(PlayerTest, ApproachCellsByAngle) {
    // A target of talk radius 1 (from the scripts) seen from eight sides: the goal moves by the
    // row of the angle from the player to the target (0 faces −z, growing toward +x).
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    ASSERT_EQ(luaL_dostring(lua->GetState(), "function GetNpcLocationRadius(job) return 1 end"), 0);
    g_dataState.m_luaScript = std::move(lua);
    GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
    struct Case {
        int dx, dy;         ///< the player's cell relative to the target
        float angle;        ///< from the player to the target
        int wantDx, wantDy; ///< the goal's move
    };
    TestActor* target = Spawn(9603, 1002, 8, 8);
    const Case cases[] = {{0, 3, 0, 0, 1},     {-3, 3, 45, 1, 1},    {-3, 0, 90, 1, 0},  {-3, -3, 135, 1, -1},
                          {0, -3, 180, 0, -1}, {3, -3, 225, -1, -1}, {3, 0, 270, -1, 0}, {3, 3, 315, -1, 1}};
    for (const Case& c : cases) {
        mode->CellToWorld(8 + c.dx, 8 + c.dy, &player->m_pos.x, &player->m_pos.z);
        ASSERT_NEAR(
            CRenderObject::GetAngle(player->m_pos.x, player->m_pos.z, target->m_pos.x, target->m_pos.z),
            c.angle, 0.01f);
        int x = 8, y = 8;
        player->GetApproachCell(target, target->m_pos.x, target->m_pos.z, &x, &y);
        EXPECT_EQ(x - 8, c.wantDx) << "angle " << c.angle;
        EXPECT_EQ(y - 8, c.wantDy) << "angle " << c.angle;
    }
    GetDataHooks().mainScript = nullptr;
    g_dataState.m_luaScript.reset();
}

TEST_F(PlayerTest, ATransformationHeldByTheGameStateIsShownAtCreation) {
    for (int value : {0, 3}) {
        g_positionState.m_status856Value = value;
        auto made = std::make_unique<CPlayer>();
        EXPECT_EQ(made->m_transformFlag, value) << value;
    }
}

TEST_F(PlayerTest, StandingOnATallMountBringsTheCameraBackToTheStandardDistance) {
    CView view;
    mode->m_view = &view;
    struct Case {
        int job;
        bool local;
        float before, after;
    } cases[] = {{4047, true, 700, 400}, {4241, true, 700, 400}, {4047, true, 350, 350},
                 {4047, false, 700, 700}, {1, true, 700, 700}};
    for (const Case& c : cases) {
        auto pc = std::make_unique<CPc>();
        pc->SetJob(c.job);
        pc->m_gid = c.local ? static_cast<int32_t>(g_identityState.m_accountId) : 9700;
        view.m_wantDistance = view.m_curDistance = c.before;
        pc->SetState(ACTOR_STAND, 1);
        EXPECT_FLOAT_EQ(view.m_wantDistance, c.after) << c.job << (c.local ? " local" : " other");
        EXPECT_FLOAT_EQ(view.m_curDistance, c.after) << c.job;
    }
    mode->m_view = nullptr;
}

TEST_F(PlayerTest, LargeModelsAreApproachedFiveCellsOutAndTwentyUnitsCloser) {
    // Talk radius 1 from the scripts; a large model (kind 1) ignores it, the flag (kind 2) does not.
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    ASSERT_EQ(luaL_dostring(lua->GetState(), "function GetNpcLocationRadius(job) return 1 end"), 0);
    g_dataState.m_luaScript = std::move(lua);
    GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
    TestActor* target = Spawn(9604, 1181, 8, 8);
    mode->CellToWorld(5, 8, &player->m_pos.x, &player->m_pos.z); // at 90 degrees: the goal moves in +x
    struct Case {
        int kind;
        float distance, approach;
        int goalDx;
    } cases[] = {{1, 50, 30, 5}, {1, 15, 0, 5}, {2, 50, 42, 1}, {0, 50, 42, 1}};
    for (const Case& c : cases) {
        target->m_modelKind = c.kind;
        EXPECT_FLOAT_EQ(player->GetApproachDistance(target, c.distance), c.approach) << c.kind;
        int x = 8, y = 8;
        player->GetApproachCell(target, target->m_pos.x, target->m_pos.z, &x, &y);
        EXPECT_EQ(x - 8, c.goalDx) << c.kind;
        EXPECT_EQ(y, 8) << c.kind;
    }
    GetDataHooks().mainScript = nullptr;
    g_dataState.m_luaScript.reset();
}

} // namespace
} // namespace actor_test
