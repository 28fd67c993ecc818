/*
 * Checks that the world's object list and its side lists for actors, skills and ground items stay
 * in step as objects arrive, tick and leave. A test puts an object into the main list and, where
 * lookups by id need it, into the side list of its kind. Process then ticks the objects, and one
 * whose OnProcess returns false leaves the world. Clearing the world at teardown disposes of
 * whatever a test added, so no test deletes its objects itself.
 */
#include "WorldFixture.h"

#include "actor/Item.h"
#include "actor/Player.h"
#include "actor/Projectiles.h"
#include "actor/Skill.h"
#include "res/World.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateIdentity.h"
#include "world/GameObject.h"

namespace {

/// An actor that leaves the world at its next tick once told to.
class Leaving : public CGameActor {
  public:
    explicit Leaving(int gid) { m_gid = gid; }
    bool OnProcess() override { return !leave; }
    bool leave = false;
};

// Replaces the real player's tick, so Process learns from it only whether the object stays.
class Player : public CPlayer {
  public:
    bool OnProcess() override { return !leave; }
    bool leave = false;
};

class ObjectsTest : public WorldTest {
  protected:
    // This initialiser runs while the test object is built, so the world exists before SetUp is
    // called.
    CWorld& w = *MakeMode("none.rsw").m_world;
    // Fills the main list only. An object that must be found as an actor, skill or item has to be
    // pushed to that side list too.
    template <class T> T* Add(T* o) {
        w.m_objectList.push_back(o);
        return o;
    }
    Leaving* AddActor(int gid) {
        Leaving* a = Add(new Leaving(gid));
        w.m_actorList.push_back(a);
        return a;
    }
    // A queued hit is what makes RemoveSkill put the removal off, so the flag chooses between a
    // skill that must wait and one that need not.
    CSkill* AddSkill(uint32_t id, bool delayed) {
        CSkill* s = Add(new CSkill);
        s->m_skillId = id;
        if (delayed) {
            // Due long after the test: the object's own tick keeps it queued.
            ACTOR_HIT_INFO later;
            later.dueTime = plat::TimeMs() + 3600000;
            s->m_delayedMsgs.push_back(later);
        }
        w.m_skillList.push_back(s);
        return s;
    }
    void TearDown() override {
        w.ClearObjects();
        WorldTest::TearDown();
    }
};

} // namespace

TEST_F(ObjectsTest, IdsCountUpFromOneObjectToTheNext) {
    CGameObject a, b;
    // Compares ids with each other, so the number the counter has reached does not matter.
    EXPECT_EQ(b.m_id, a.m_id + 1);
    EXPECT_EQ(NextGameObjectId(), b.m_id + 1);
}

TEST_F(ObjectsTest, AnActorLeavingAtItsTickGoesFromBothLists) {
    Leaving* first = AddActor(7);
    Leaving* twin = AddActor(7);
    AddActor(8);
    EXPECT_EQ(w.FindActor(7), first) << "the one nearer the front";
    first->leave = true;
    w.Process();
    // The twin shares id 7 and must survive: the tick takes out the one object that asked to
    // leave, not everything with its id, and three entries become two.
    EXPECT_EQ(w.FindActor(7), twin);
    EXPECT_EQ(w.m_objectList.size(), 2u);
    EXPECT_EQ(w.m_actorList.size(), 2u);
    EXPECT_TRUE(w.RemoveActor(7));
    EXPECT_EQ(w.FindActor(7), nullptr);
    EXPECT_FALSE(w.RemoveActor(7));
}

TEST_F(ObjectsTest, ThePlayerIsFoundByItsAccountIdAndForgottenWhenItLeaves) {
    auto* p = Add(new Player);
    w.m_player = p;
    p->m_gid = static_cast<int>(g_identityState.m_accountId);
    const int aid = static_cast<int>(g_identityState.m_accountId);
    EXPECT_EQ(w.FindActorOrPlayer(aid), p);
    // The player was not pushed to the actor list, so only the lookup that also considers m_player
    // finds it.
    EXPECT_EQ(w.FindActor(aid), nullptr);
    p->leave = true;
    w.Process();
    // m_player is a second raw pointer to the same object. It has to be null once the object is
    // gone, or the next lookup would follow a dead pointer.
    EXPECT_EQ(w.m_player, nullptr);
    EXPECT_EQ(w.FindActorOrPlayer(aid), nullptr);
    w.Process(); // the player's own effects end with it
    EXPECT_TRUE(w.m_objectList.empty());
}

TEST_F(ObjectsTest, SkillObjectsWithDelayedMessagesWaitForTheTick) {
    CSkill* s = AddSkill(30, true);
    EXPECT_FALSE(w.RemoveSkill(30));
    EXPECT_FALSE(w.RemoveSkill(30));
    // Two refused removals leave one entry, so a repeated request does not queue the id again.
    EXPECT_EQ(w.m_deferredSkillIds, std::list<uint32_t>{30});
    EXPECT_EQ(w.FindSkill(30), s);
    w.Process();
    EXPECT_EQ(w.FindSkill(30), s) << "still waiting";
    // With the queue emptied, nothing holds the skill back, and the next Process carries out the
    // removal.
    s->m_delayedMsgs.clear();
    w.Process();
    EXPECT_EQ(w.FindSkill(30), nullptr);
    EXPECT_TRUE(w.m_deferredSkillIds.empty()) << "the id went with its object";
    // A later object of the same id is not taken by an old retry.
    CSkill* later = AddSkill(30, false);
    w.Process();
    EXPECT_EQ(w.FindSkill(30), later);
}

TEST_F(ObjectsTest, MarkedIdsNeedACompanion) {
    AddActor(5);
    struct Case {
        int companion;
        std::list<int> afterAdd, afterPrune;
    };
    // Without a companion, adding does nothing. With one, adding 5, 6, 5 gives {5, 6}, and pruning
    // drops 6 because only actor 5 exists.
    const Case cases[] = {{0, {}, {}}, {1, {5, 6}, {5}}};
    for (const Case& c : cases) {
        g_companionState.m_isHomunPresent = c.companion;
        w.ClearIdList();
        w.AddToIdList(5);
        w.AddToIdList(6);
        w.AddToIdList(5);
        EXPECT_EQ(w.m_markedIds, c.afterAdd);
        w.PruneIdList();
        EXPECT_EQ(w.m_markedIds, c.afterPrune);
    }
    g_companionState.m_isHomunPresent = 1;
    w.AddToIdList(5);
    g_companionState.m_isHomunPresent = 0;
    // Actor 5 still stands here, so it is the missing companion that empties the list.
    w.PruneIdList();
    EXPECT_TRUE(w.m_markedIds.empty());
}

TEST_F(ObjectsTest, ItemsAndMessagesByObjectId) {
    CItem* item = Add(new CItem);
    item->m_serverId = 99;
    w.m_itemList.push_back(item);
    EXPECT_EQ(w.FindGroundItem(99), item);
    EXPECT_TRUE(w.RemoveGroundItem(99));
    EXPECT_EQ(w.FindGroundItem(99), nullptr);
    EXPECT_TRUE(w.m_objectList.empty());
    auto* maker = Add(new CEffectMaker);
    C3dWorldEffectInfo info;
    info.type = 44;
    w.SendMsgToObject(nullptr, 0, 0, 14, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    EXPECT_EQ(maker->m_effectId, -1) << "id 0 reaches nobody";
    // The 64-bit id travels as two 32-bit halves, low half first. The info travels as its address,
    // so it must stay alive during the call.
    w.SendMsgToObject(nullptr, static_cast<uint32_t>(maker->m_id), static_cast<uint32_t>(maker->m_id >> 32),
                      14, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    EXPECT_EQ(maker->m_effectId, 44);
    // An object of no kind of its own takes a message by its id and a drawn frame and does
    // nothing with either: nothing queued for the renderer, nothing left in the world.
    CGameObject* plain = Add(new CGameObject);
    w.SendMsgToObject(nullptr, static_cast<uint32_t>(plain->m_id), static_cast<uint32_t>(plain->m_id >> 32),
                      14, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    g_renderer->ResetLists();
    // Going through the world's list draws the object only if the message left it there.
    for (CGameObject* o : w.m_objectList)
        if (o == plain)
            o->Render(CMatrix());
    EXPECT_TRUE(g_renderer->m_rpAlphaList.empty());
    EXPECT_TRUE(g_renderer->m_rpOpaqueList.empty());
    EXPECT_TRUE(plain->OnProcess());
}
