/*
 * Checks how an actor turns action, skill and ground skill records into queued hits and effect
 * launchers. A test spawns an attacker and a spying target, sends the attacker a record by
 * message, and reads the copies of the hit records the target received. Due times are absolute
 * readings of the manual clock, which stands still during a send, so they can be compared exactly.
 * The target has to be in the world's lists before the record is sent, because records name it by
 * id.
 */
#include "GameActorFixture.h"

#include "actor/Launch.h"
#include "actor/Projectiles.h"

#include <vector>

namespace {

using namespace actor_test;

/// A target that keeps a copy of every hit record it is sent.
class HitSpy : public TestActor {
  public:
    struct Hit {
        int message;
        // A copy, because the sender's record need not outlive the call.
        ACTOR_HIT_INFO record;
        // The running total of damage up to and including this hit, where the launch supplies one.
        intptr_t p2;
    };
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override {
        // Keeps the three messages that carry a queued hit, and reads the record just when the
        // pointer is set.
        if ((message == 27 || message == 130 || message == 133) && p1)
            hits.push_back({message, *reinterpret_cast<const ACTOR_HIT_INFO*>(p1), p2});
        // Passed on afterwards, so the target still behaves like a normal test actor.
        TestActor::SendMsg(sender, message, p1, p2, p3, p4);
    }
    std::vector<Hit> hits;
};

class LaunchTest : public GameActorTest {
  protected:
    HitSpy* SpawnTarget(int gid) {
        auto* t = new HitSpy;
        t->SetAct("wide.act");
        t->SetSpr("wide.spr");
        t->m_gid = gid;
        t->SetJob(1002);
        mode->CellToWorld(10, 10, &t->m_pos.x, &t->m_pos.z);
        // Entered in both lists, like other actors of the world, so that a target id in a record
        // can be resolved to it.
        world->m_objectList.push_back(t);
        world->m_actorList.push_back(t);
        return t;
    }
    /// The strike of the fixture's attack at full speed: the "atk" motion 5 times 4 × 24 ms.
    static constexpr uint32_t kStrike = 5 * 4 * 24;
};

// The factor is capped at 1: a delay of 864 would give 2 but stays at 1, while 216 / 432 gives
// 0.5.
TEST_F(LaunchTest, TheAttackSpeedFactorIsTheDelayOver432) {
    TestActor* a = Spawn(100, 1002, 4, 4);
    struct Case {
        int delay;
        float factor;
    } cases[] = {{864, 1.0f}, {432, 1.0f}, {216, 0.5f}, {108, 0.25f}};
    for (const Case& c : cases) {
        a->SetAttackMotionSpeed(c.delay);
        EXPECT_FLOAT_EQ(a->m_motionSpeed, c.factor) << c.delay;
        EXPECT_FLOAT_EQ(a->m_attackMotionSpeed, c.factor) << c.delay;
    }
}

// The damage is divided by the count and the rest is dropped: 100 / 3 = 33 per hit, with totals of
// 33, 66 and 99. For job 4001 the second damage follows as one more hit, 99 + 10 = 109, and the
// hits before it come closer together.
TEST_F(LaunchTest, AnActionQueuesItsHitsByTheInterval) {
    struct Case {
        const char* name;
        int job, secondDamage;
        std::vector<uint32_t> dues; // after the first due
        std::vector<int> values;
        std::vector<intptr_t> totals;
    } cases[] = {
        {"three hits", 1002, 0, {0, 200, 400}, {33, 33, 33}, {33, 66, 99}},
        {"second hand", 4001, 10, {0, 100, 100, 350}, {33, 33, 33, 10}, {33, 66, 99, 109}},
        {"second damage of a monster is ignored", 1002, 10, {0, 200, 400}, {33, 33, 33}, {33, 66, 99}},
    };
    int gid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestActor* a = Spawn(gid++, c.job, 4, 4);
        HitSpy* t = SpawnTarget(gid++);
        ACTOR_ACTION_RECORD r;
        r.damage = 100;
        r.secondDamage = c.secondDamage;
        r.actionType = 8;
        r.targetId = t->m_gid;
        r.count = 3;
        r.sourceCellX = 4;
        r.sourceCellY = 4;
        // A delay of 432 gives a speed factor of 1, so the first hit is due after the full strike
        // of 5 × 4 × 24 = 480 ms.
        r.attackDelay = 432;
        r.damageDelay = 576;
        r.critical = 1;
        a->SendMsg(nullptr, 11, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
        EXPECT_EQ(a->m_stateId, ACTOR_ATTACK);
        // Fatal on a mismatch, because the loop below uses the index of a hit for the expected
        // lists too.
        ASSERT_EQ(t->hits.size(), c.dues.size());
        const uint32_t first = plat::TimeMs() + kStrike;
        for (size_t i = 0; i < t->hits.size(); ++i) {
            const HitSpy::Hit& h = t->hits[i];
            EXPECT_EQ(h.message, 27);
            EXPECT_EQ(h.record.msgId, 26);
            EXPECT_EQ(h.record.dueTime, first + c.dues[i]) << i;
            EXPECT_EQ(h.record.value, c.values[i]) << i;
            EXPECT_EQ(h.p2, c.totals[i]) << i;
            EXPECT_EQ(h.record.sourceId, a->m_gid);
            EXPECT_EQ(h.record.actorA, t->m_gid);
            // A damage delay of 576 gives 2.
            EXPECT_FLOAT_EQ(h.record.motionValue, 2.0f);
            EXPECT_EQ(h.record.critical, 1);
        }
    }
}

// Two hits of 1073741823 make 2147483646, and the second damage lifts the total to 4294967293.
// That no longer fits 32 bits, so the total has to be summed in a pointer-sized integer.
TEST_F(LaunchTest, RunningTotalsOfLargeHitsDoNotWrap) {
    TestActor* a = Spawn(100, 4001, 4, 4);
    HitSpy* t = SpawnTarget(101);
    ACTOR_ACTION_RECORD r;
    r.damage = 2147483646;
    r.secondDamage = 2147483647;
    r.actionType = 8;
    r.targetId = t->m_gid;
    r.count = 2;
    r.attackDelay = 432;
    a->SendMsg(nullptr, 11, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
    ASSERT_EQ(t->hits.size(), 3u);
    EXPECT_EQ(t->hits[1].p2, intptr_t{2147483646});
    EXPECT_EQ(t->hits[2].p2, intptr_t{2147483646} + 2147483647);
}

// The records carry a damage of 100 and a valid target on purpose: the action type alone must keep
// the hit from being queued.
TEST_F(LaunchTest, NonAttackActionsChangeTheStateOnly) {
    struct Case {
        int type, state;
    } cases[] = {{1, 5}, {2, ACTOR_SIT}, {3, ACTOR_STAND}, {7, ACTOR_STAND}};
    int gid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TestActor* a = Spawn(gid++, 4001, 4, 4);
        HitSpy* t = SpawnTarget(gid++);
        ACTOR_ACTION_RECORD r;
        r.damage = 100;
        r.actionType = c.type;
        r.targetId = t->m_gid;
        r.count = 1;
        a->SendMsg(nullptr, 11, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
        EXPECT_EQ(a->m_stateId, c.state);
        EXPECT_TRUE(t->hits.empty());
    }
}

// The answer of QueueHit depends on the skill and the target together. With 413 it refuses even a
// valid target, and 28 needs one, but 739 is accepted without any. A refusal must leave the target
// without a hit.
TEST_F(LaunchTest, QueueHitLeavesItsTableAlone) {
    TestActor* a = Spawn(100, 1002, 4, 4);
    HitSpy* t = SpawnTarget(101);
    EXPECT_FALSE(a->QueueHit(t, 413, 288, 50, 1, 2, 3));
    EXPECT_TRUE(t->hits.empty());
    EXPECT_FALSE(a->QueueHit(nullptr, 28, 288, 50, 1, 2, 3));
    EXPECT_TRUE(a->QueueHit(nullptr, 739, 288, 50, 1, 2, 3));
    EXPECT_TRUE(a->QueueHit(t, 28, 288, 50, 1, 2, 3));
    ASSERT_EQ(t->hits.size(), 1u);
    EXPECT_EQ(t->hits[0].record.msgId, 96);
    EXPECT_EQ(t->hits[0].record.value, 50);
    EXPECT_EQ(t->hits[0].record.secondValue, 3);
    EXPECT_FLOAT_EQ(t->hits[0].record.motionValue, 1.0f);
}

// The number of hits is the level, not the record's count of 5. A level of 0, −5 or 1000000 falls
// back to one hit instead of none or a flood.
TEST_F(LaunchTest, Skill56TakesItsCountFromTheLevelWithinLimits) {
    struct Case {
        int level;
        size_t hits;
    } cases[] = {{3, 3}, {0, 1}, {1000000, 1}, {-5, 1}};
    int gid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TestActor* a = Spawn(gid++, 4001, 4, 4);
        HitSpy* t = SpawnTarget(gid++);
        ACTOR_SKILL_RECORD r;
        r.skillId = 56;
        r.damage = 90;
        r.actionType = 8;
        r.targetId = t->m_gid;
        r.level = c.level;
        r.count = 5;
        r.attackDelay = 432;
        a->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
        ASSERT_EQ(t->hits.size(), c.hits);
        // Further hits of skill 56 come 280 ms apart.
        for (size_t i = 1; i < t->hits.size(); ++i)
            EXPECT_EQ(t->hits[i].record.dueTime - t->hits[i - 1].record.dueTime, 280u);
        // A single hit carries no total; three hits of 30 end at 90.
        EXPECT_EQ(t->hits.back().p2, c.hits == 1 ? 0 : 90);
    }
}

// The damage is shared as 60 / 3 = 20. The first hit goes out as message 130 and the others as
// 133, with the total rising from 20 to 60.
TEST_F(LaunchTest, SpreadSkillsSendTheirHitsAsMessages130And133) {
    TestActor* a = Spawn(100, 4001, 4, 4);
    HitSpy* t = SpawnTarget(101);
    ACTOR_SKILL_RECORD r;
    r.skillId = 2336;
    r.damage = 60;
    r.actionType = 8;
    r.targetId = t->m_gid;
    r.count = 3;
    r.attackDelay = 432;
    a->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
    ASSERT_EQ(t->hits.size(), 3u);
    EXPECT_EQ(t->hits[0].message, 130);
    EXPECT_EQ(t->hits[0].p2, 20);
    EXPECT_EQ(t->hits[1].message, 133);
    EXPECT_EQ(t->hits[2].message, 133);
    EXPECT_EQ(t->hits[2].p2, 60);
    EXPECT_EQ(t->hits[1].record.attackEffect, -1);
}

// For skill 478 the level picks the effect: 5 gives 497, 7 gives 498 and 10 gives 499.
TEST_F(LaunchTest, GroundSkillsStartTheirLaunchers) {
    struct Case {
        int skill, level, effect;
    } cases[] = {{478, 7, 498}, {478, 5, 497}, {478, 10, 499}, {21, 1, 30}, {286, 1, 236}};
    int gid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        TestActor* a = Spawn(gid++, 4001, 4, 4);
        // New objects are appended, so whatever lies at or beyond this index was added by the
        // skill. Launchers left by earlier rows are skipped that way.
        const size_t before = world->m_objectList.size();
        ACTOR_GROUND_SKILL_RECORD r;
        r.skillId = c.skill;
        r.cellX = 6;
        r.cellY = 7;
        r.level = c.level;
        a->SendMsg(nullptr, 38, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
        CDummyEffectLauncher* launcher = nullptr;
        size_t i = 0;
        for (CGameObject* o : world->m_objectList)
            if (i++ >= before)
                if (auto* l = dynamic_cast<CDummyEffectLauncher*>(o))
                    launcher = l;
        ASSERT_NE(launcher, nullptr);
        ASSERT_FALSE(launcher->m_effectList.empty());
        EXPECT_EQ(launcher->m_effectList[0]->m_effectId, c.effect);
        const vector3d cell = Centre(6, 7);
        // The launcher stands in the middle of the target cell, not at the caster.
        EXPECT_FLOAT_EQ(launcher->m_pos.x, cell.x);
        EXPECT_FLOAT_EQ(launcher->m_pos.z, cell.z);
    }
}

} // namespace
