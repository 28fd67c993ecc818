#pragma once
// A small world for the skill packets' tests: the game mode with its loopback map server, the
// player, a monster and Bryn (a player-job actor), an effect manager whose newer effects for the
// skills under test are plain effects kept by owner, and the game mode's messages as they are sent.
#include "TestActor.h"
#include "ZonePacketFixture.h"
#include "actor/Player.h"
#include "effect/Effect.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/EffectMgr.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using vel::test::TestActor;

inline constexpr uint32_t kMonster = 110001;
inline constexpr uint32_t kBryn = 150777;
inline constexpr int kMonsterJob = 1002;
inline constexpr int kBrynJob = 4;

class SkillPacketTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        // The newer effects these skills launch, as plain effects the manager keeps by owner.
        for (int id : {974, 1059, 1099, 1113, 1135, 1140, 1225, 1232})
            g_effectMgr->RegisterAllocator(id, new CEffectAllocator<ProbeEffect>);
        monster = Spawn(kMonster, kMonsterJob, 12, 10);
        bryn = Spawn(kBryn, kBrynJob, 10, 10);
        CGameMode::s_onMsg = [this](int m, intptr_t a, intptr_t b, intptr_t c) {
            modeMsgs.push_back({m, a, b, c});
        };
    }
    void TearDown() override {
        CGameMode::s_onMsg = nullptr;
        ZonePacketTest::TearDown();
        CEffectMgr::DestroyInstance();
        CEffectMemoryMgr::DestroyInstance();
    }
    struct ProbeEffect : CEffect {
        ProbeEffect() : CEffect(0) {}
    };
    template <class T = TestActor> T* Spawn(uint32_t gid, int job, int cellX, int cellY) {
        T* a = PutActor<T>(gid, job);
        mode->CellToWorld(cellX, cellY, &a->m_pos.x, &a->m_pos.z);
        a->received.clear();
        return a;
    }
    /// Lets the actor's effects so far go unseen: they live on without their owner.
    static void Forget(CAbleToMakeEffect* a) {
        for (CVelEffect* e : a->m_effectList)
            if (e)
                e->m_owner = nullptr;
        a->m_effectList.clear();
    }
    static std::vector<int> Effects(const CAbleToMakeEffect* a) {
        std::vector<int> ids;
        for (const CVelEffect* e : a->m_effectList)
            if (e)
                ids.push_back(e->m_effectId);
        return ids;
    }
    static std::vector<TestActor::Received> Of(const TestActor* a, int message) {
        std::vector<TestActor::Received> out;
        for (const auto& r : a->received)
            if (r.message == message)
                out.push_back(r);
        return out;
    }
    struct ModeMsg {
        int m;
        intptr_t a, b, c;
    };
    TestActor* monster = nullptr;
    TestActor* bryn = nullptr;
    std::vector<ModeMsg> modeMsgs;
};
