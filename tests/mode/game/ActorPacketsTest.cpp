// Actors in sight acting, leaving and changing, from the loopback map server, and the effects an
// actor's effect-state bits hang on it.
#include "TestActor.h"
#include "ZonePacketFixture.h"
#include "actor/Launch.h"
#include "actor/Player.h"
#include "placeholders/SceneObjects.h"
#include "platform/time/Random.h"
#include "world/World.h"

#include <array>

namespace {

using nettest::Wire;
using Bytes = std::vector<uint8_t>;

/// Keeps a copy of the action records it is sent (message 11).
class ActingActor : public vel::test::TestActor {
  public:
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override {
        if (message == 11 && p1)
            actions.push_back(*reinterpret_cast<const ACTOR_ACTION_RECORD*>(p1));
        TestActor::SendMsg(sender, message, p1, p2, p3, p4);
    }
    std::vector<ACTOR_ACTION_RECORD> actions;
};

class ActorPacketsTest : public ZonePacketTest {
  protected:
    template <class A = ActingActor> A* Place(uint32_t id, int job) {
        auto* a = new A;
        a->m_gid = static_cast<int>(id);
        a->SetJob(job);
        mode->m_world->m_objectList.push_back(a);
        mode->m_world->m_actorList.push_back(a);
        return a;
    }
    CGameActor* Find(uint32_t id) { return mode->m_world->FindActor(static_cast<int>(id)); }
    static Bytes Vanish(uint32_t id, uint8_t reason) { return Wire().U16(0x0080).U32(id).U8(reason).bytes; }
    /// 0x008a: source, target, tick, source delay, target delay, damage (16), count, action, second damage
    /// (16).
    static Bytes Action008A(uint32_t src, uint32_t dst, uint32_t sd, uint32_t td, int16_t damage,
                            uint8_t action) {
        return Wire()
            .U16(0x008a)
            .U32(src)
            .U32(dst)
            .U32(5000)
            .U32(sd)
            .U32(td)
            .U16(static_cast<uint16_t>(damage))
            .U16(1)
            .U8(action)
            .U16(7)
            .bytes;
    }
    /// 0x08c8: as 0x008a with 32-bit damage, then the flag byte before the count.
    static Bytes Action08C8(uint32_t src, uint32_t dst, int32_t damage, uint8_t flag, uint8_t action) {
        return Wire()
            .U16(0x08c8)
            .U32(src)
            .U32(dst)
            .U32(5000)
            .U32(0)
            .U32(0)
            .U32(static_cast<uint32_t>(damage))
            .U8(flag)
            .U16(3)
            .U8(action)
            .U32(9)
            .bytes;
    }
};

TEST_F(ActorPacketsTest, ActionsHandTheSourceTheirRecordWithTheDelaysFilledIn) {
    ActingActor* slime = Place(110001, 1002);
    struct Case {
        Bytes packet;
        size_t records; ///< after it, in all
        int damage, attackDelay, damageDelay, count, second;
        uint8_t critical;
    } cases[] = {
        {Action008A(110001, 2000001, 0, 0, -30000, 0), 0, 0, 0, 0, 0, 0, 0}, // no action at all
        {Action008A(110001, 2000001, 0, 0, 12, 0), 1, 12, 1440, 0, 1, 7, 0}, // an attack keeps target delay 0
        {Action008A(110001, 2000001, 0, 0, 12, 4), 2, 12, 1440, 0, 1, 7, 0},
        {Action008A(110001, 2000001, 500, 0, 12, 8), 3, 12, 500, 1440, 1, 7, 0}, // other actions wait 1440
        {Action08C8(110001, 2000001, 70000, 1, 10), 4, 70000, 1440, 1440, 3, 9, 1},
    };
    for (const Case& c : cases) {
        Receive({c.packet});
        ASSERT_EQ(slime->actions.size(), c.records);
        if (!c.records)
            continue;
        const ACTOR_ACTION_RECORD& r = slime->actions.back();
        EXPECT_EQ(r.damage, c.damage);
        EXPECT_EQ(r.attackDelay, c.attackDelay);
        EXPECT_EQ(r.damageDelay, c.damageDelay);
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.secondDamage, c.second);
        EXPECT_EQ(r.critical, c.critical);
        EXPECT_EQ(r.targetId, 2000001);
        EXPECT_EQ(std::make_pair(r.sourceCellX, r.sourceCellY), std::make_pair(-1, -1));
    }
    // 0x008b carries the cell and its own delays.
    Receive({Wire().U16(0x008b).U32(110001).U32(2000001).U32(1).U16(7).U16(8).U16(15).U16(2).U8(0).bytes});
    ASSERT_EQ(slime->actions.size(), 5u);
    EXPECT_EQ(std::make_pair(slime->actions.back().sourceCellX, slime->actions.back().sourceCellY),
              std::make_pair(7, 8));
    EXPECT_EQ(std::make_pair(slime->actions.back().attackDelay, slime->actions.back().damageDelay),
              std::make_pair(432, 288));
}

TEST_F(ActorPacketsTest, ThePlayersPetTalksAtAQuarterOfItsAttacks) {
    g_gameState.m_petActorId = 110009;
    Place(110009, 1002);
    plat::SeedRandom(7);
    int talks = 0;
    CGameMode::s_onMsg = [&talks](int message, intptr_t, intptr_t, intptr_t) { talks += message == 148; };
    // A new target each time: the pet talks only when the player turns on another.
    for (int i = 0; i < 200; ++i)
        Receive({Action008A(2000001, 110100 + static_cast<uint32_t>(i), 0, 0, 5, 0)});
    CGameMode::s_onMsg = nullptr;
    // Two messages (talk and emotion) each time it talks: about 50 of 200.
    EXPECT_GT(talks / 2, 30);
    EXPECT_LT(talks / 2, 70);
}

TEST_F(ActorPacketsTest, VanishReasonsDecideWhatTheActorDoesAndWhetherItLeaves) {
    struct Case {
        uint8_t reason;
        std::vector<int> messages; ///< what the actor got
        bool stays;
    } cases[] = {
        {0, {99}, true}, // it fades out by itself, under no id
        {1, {28}, true}, // a dead monster stays to play its death
        {2, {}, false},  {3, {}, false}, {9, {}, false},
    };
    uint32_t id = 110400;
    for (const Case& c : cases) {
        ActingActor* a = Place(++id, 1002);
        mode->m_nameRecords[id] = CharInfoRecord{};
        Receive({Vanish(id, c.reason)});
        EXPECT_EQ(mode->m_nameRecords.count(id), 0u) << int(c.reason);
        const auto& list = mode->m_world->m_actorList;
        EXPECT_EQ(std::find(list.begin(), list.end(), a) != list.end(), c.stays) << int(c.reason);
        if (!c.stays)
            continue;
        std::vector<int> told;
        for (int m : a->Messages())
            if (m == 28 || m == 99)
                told.push_back(m);
        EXPECT_EQ(told, c.messages) << int(c.reason);
    }
    // An id not in the world still forgets its name.
    mode->m_nameRecords[4242] = CharInfoRecord{};
    Receive({Vanish(4242, 0)});
    EXPECT_EQ(mode->m_nameRecords.count(4242), 0u);
}

TEST_F(ActorPacketsTest, ThePlayersDeathClosesSevenWindowsAndTogglesTheRestartChoice) {
    for (int w : {48, 16, 17, 25, 22, 23, 24})
        g_windowMgr.MakeWindow(w);
    Receive({Vanish(2000001, 1)});
    for (int w : {48, 16, 17, 25, 22, 23, 24})
        EXPECT_EQ(g_windowMgr.GetWindow(w), nullptr) << w;
    EXPECT_NE(g_windowMgr.GetWindow(155), nullptr);
    EXPECT_EQ(mode->m_isPlayerDead, 1);
    EXPECT_EQ(mode->m_isNpcTalking, 1);
    Receive({Vanish(2000001, 1)});
    EXPECT_EQ(g_windowMgr.GetWindow(155), nullptr) << "a second death packet toggles it off";
}

TEST_F(ActorPacketsTest, EmotionsDirectionAndCellsReachTheActor) {
    ActingActor* bryn = Place(2000002, 1);
    Receive({Wire().U16(0x00c0).U32(2000002).U8(2).bytes});
    EXPECT_EQ(bryn->Messages().back(), 21);
    EXPECT_EQ(bryn->received.back().p1, 2);
    Receive({Wire().U16(0x009c).U32(2000002).U16(3).U8(7).bytes});
    EXPECT_EQ(bryn->m_rotation, 495.0f) << "not reduced";
    Receive({Wire().U16(0x0088).U32(2000002).U16(12).U16(13).bytes});
    EXPECT_EQ(bryn->received.back().message, 19);
    EXPECT_EQ(std::make_tuple(bryn->received.back().p1, bryn->received.back().p2, bryn->received.back().p4),
              std::make_tuple(12, 13, 0));
    Receive({Wire().U16(0x08cd).U32(2000002).U16(12).U16(13).bytes});
    EXPECT_EQ(bryn->received.back().p4, 1);
}

// ---- effect states

class EffectStateTest : public ActorPacketsTest {
  protected:
    static int Count(const CGameActor& a, int effect) {
        return static_cast<int>(
            std::count_if(a.m_effectList.begin(), a.m_effectList.end(),
                          [effect](const CVelEffect* e) { return e && e->m_effectId == effect; }));
    }
};

TEST_F(EffectStateTest, APlayersFirstChainBitShowsOneLook) {
    CGameActor* p = Place(2000003, 1);
    p->m_isPc = 1; // effect 166 is a player character's
    mode->ApplyEffectState(2000003, 0x40, 12, 0x1 | 0x2);
    EXPECT_EQ(Count(*p, 166), 1);
    EXPECT_EQ(p->FindEffect(166)->m_lastParam2, 130);
    EXPECT_EQ(p->m_level, 12);
    mode->ApplyEffectState(2000003, 0x40, 12, 0x4000);
    EXPECT_EQ(Count(*p, 617), 0) << "effect 166 already holds the chain";
    mode->ApplyEffectState(2000003, 0x40, 12, 0x10 | 0x1000);
    EXPECT_EQ(std::make_tuple(Count(*p, 254), Count(*p, 1132), Count(*p, 418), Count(*p, 544)),
              std::make_tuple(1, 1, 1, 1));
    mode->ApplyEffectState(2000003, 0x40, 12, 0x10);
    EXPECT_EQ(Count(*p, 254), 1) << "never twice";
}

TEST_F(EffectStateTest, ANonPlayerLosesAClearedBitsEffectAndGetsItsPartingOne) {
    CGameActor* m = Place(110500, 1002);
    mode->ApplyEffectState(110500, 0, 1, 0x2 | 0x10);
    EXPECT_EQ(std::make_tuple(Count(*m, 420), Count(*m, 254), Count(*m, 1132)), std::make_tuple(1, 1, 1));
    mode->ApplyEffectState(110500, 0, 1, 0);
    EXPECT_EQ(std::make_tuple(Count(*m, 420), Count(*m, 540), Count(*m, 254), Count(*m, 1132)),
              std::make_tuple(0, 1, 0, 0));
    mode->ApplyEffectState(110500, 0, 1, 0);
    EXPECT_EQ(Count(*m, 540), 1) << "without 420 nothing happens";
    mode->ApplyEffectState(110500, 0, 1, 0x20);
    EXPECT_EQ(m->m_isMotionHeld, 1);
    EXPECT_EQ(m->m_isColorLocked, 1);
}

TEST_F(EffectStateTest, AHiddenActorKeepsNoneOfItsStateEffects) {
    CGameActor* p = Place(2000004, 1);
    mode->ApplyEffectState(2000004, 0x40, 1, 0x8 | 0x10 | 0x1000);
    p->m_option = 0x2;
    mode->ApplyEffectState(2000004, 0x40, 1, 0x8 | 0x10 | 0x1000);
    for (int e : {203, 254, 1132, 418})
        EXPECT_EQ(Count(*p, e), 0) << e;
    // An id not in the world changes nothing.
    mode->ApplyEffectState(4242, 0, 1, 0x8);
}

} // namespace
