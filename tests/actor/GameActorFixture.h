#pragma once
// A game mode with a world on a flat, open 16 × 16 cell map (cells of 5 units, centred on the
// origin), the path finder on it, the local player on cell (8, 8), no camera (every actor faces direction 0),
// a manual clock and the test actor's sprite: 104 actions of 9 motions each at the default delay of 4 (96 ms
// a motion), the "atk" event on motion 5 of every action.
#include "../world/WorldFixture.h"
#include "Sprites.h"
#include "TestActor.h"
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "effect/Effect.h"
#include "effect/VelEffect.h"
#include "mode/game/FrameTicks.h"
#include "res/Attr.h"
#include "state/GameStateClock.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateLevels.h"
#include "state/GameStatePosition.h"
#include "state/GameStateScene.h"
#include "world/PathFinder.h"

#include <memory>
#include <string>
#include <vector>

namespace actor_test {

using vel::test::TestActor;

/// A manager effect class that does nothing, registered for the ids a test launches.
class QuietEffect : public CEffect {
  public:
    QuietEffect() : CEffect(0) {}
};

inline vel::test::ActFile WideAct() {
    vel::test::ActFile act;
    for (int a = 0; a < 104; ++a) {
        std::vector<vel::test::ActMotionDef> motions(9);
        for (int m = 0; m < 9; ++m) {
            vel::test::ActClip c;
            c.width = 8;
            c.height = 12;
            motions[static_cast<size_t>(m)].clips.push_back(c);
            motions[static_cast<size_t>(m)].eventId = m == 5 ? 0 : -1;
        }
        act.actions.push_back(motions);
    }
    act.events = {"atk"};
    return act;
}

class GameActorTest : public WorldTest {
  protected:
    CWorld* world = nullptr;
    std::unique_ptr<C3dAttr> attr;
    std::vector<std::string> waves;

    void SetUp() override {
        WorldTest::SetUp();
        vel::test::SprFile spr;
        spr.version = 0x201;
        spr.indexed.push_back(vel::test::PatternImage(8, 12));
        folder.Write("data/sprite/wide.spr", spr.Bytes());
        folder.Write("data/sprite/wide.act", WideAct().Bytes());
        world = MakeMode("none.rsw").m_world;
        attr = std::make_unique<C3dAttr>();
        attr->SetSize(16, 16);
        world->m_attr = attr.get();
        g_pathFinder.SetAttr(attr.get());
        g_clockState.SetServerTick(500000);
        // The listener of the actors' sounds.
        world->m_player = new CPlayer;
        world->m_objectList.push_back(world->m_player);
        m_savedWavePlayer = g_actorWavePlayer;
        g_actorWavePlayer = [](const char* name, float, float, float) { s_waves->push_back(name); };
        s_waves = &waves;
    }
    void TearDown() override {
        g_actorWavePlayer = m_savedWavePlayer;
        s_waves = nullptr;
        world->m_attr = nullptr;
        g_pathFinder.SetAttr(nullptr);
        g_sceneState.m_scene = SceneValues{};
        g_levelState.m_maxLevelTable = {};
        // The game state's values actors read go back to their start values.
        g_companionState.m_petHunger = 50;
        g_companionState.m_petIntimacy = 250;
        g_positionState.m_status856Value = 0;
        g_positionState.m_attackRange = 1;
        g_positionState.m_moveSpeed = 150;
        g_playerPoisonShown = 0;
        g_statusChangeCount = 0;
        WorldTest::TearDown();
    }

    /// A test actor of a job standing on a cell, in the world's lists.
    TestActor* Spawn(int gid, int job, int cellX, int cellY) {
        auto* a = new TestActor;
        a->SetAct("wide.act");
        a->SetSpr("wide.spr");
        a->m_gid = gid;
        a->SetJob(job);
        mode->CellToWorld(cellX, cellY, &a->m_pos.x, &a->m_pos.z);
        world->m_objectList.push_back(a);
        world->m_actorList.push_back(a);
        a->SetState(0, 1);
        a->received.clear();
        return a;
    }
    /// The centre of a cell.
    vector3d Centre(int cellX, int cellY) const {
        vector3d p{0, 0, 0};
        mode->CellToWorld(cellX, cellY, &p.x, &p.z);
        return p;
    }
    void Advance(uint32_t ms) { plat::SetManualClock(true, plat::TimeMs() + ms); }
    /// One logic tick of the world after `ms` milliseconds (a frame with one tick due).
    void Tick(uint32_t ms = 16) {
        Advance(ms);
        g_frameTicks = 1;
        world->Process();
        g_frameTicks = 0;
    }
    /// One object's own step in a frame with a logic tick due; false when it ends.
    static bool StepOnTick(CGameObject& o) {
        g_frameTicks = 1;
        const bool alive = o.OnProcess();
        g_frameTicks = 0;
        return alive;
    }
    /// The ids of the effects listed on an actor that are still its own, in launch order.
    static std::vector<int> Effects(const CAbleToMakeEffect& a) {
        std::vector<int> ids;
        for (const CVelEffect* e : a.m_effectList)
            if (e && e->m_owner)
                ids.push_back(e->m_effectId);
        return ids;
    }
    bool InWorld(const CGameObject* o) const {
        for (const CGameObject* x : world->m_objectList)
            if (x == o)
                return true;
        return false;
    }

    inline static std::vector<std::string>* s_waves = nullptr;
    void (*m_savedWavePlayer)(const char*, float, float, float) = nullptr;
};

} // namespace actor_test
