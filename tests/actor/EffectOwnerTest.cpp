// The effect owner: launching, the launch history, and the bookkeeping messages.
#include "ActorFixture.h"
#include "EffectSpies.h"

#include "actor/AbleToMakeEffect.h"
#include "app/CrashReport.h"
#include "mode/game/FrameTicks.h"

namespace actor_test {
namespace {

// Drives an effect owner through LaunchEffect and through numbered messages, then reads back its
// effect list, its effect slots and the launch history. SetUp puts a fresh owner into the world
// for each test, and the step below returns true so that world passes keep it. A launched effect
// is an object of the world as well as an entry in the owner's list, so some tests look at both.
class Owner : public CAbleToMakeEffect {
  public:
    bool OnProcess() override { return true; }
};

class EffectOwnerTest : public ActorTest {
  protected:
    Owner* owner = nullptr;
    void SetUp() override {
        ActorTest::SetUp();
        owner = Add(new Owner);
    }
    // A null entry shows up as 0, so a comparison also notices entries that hold no effect.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (CVelEffect* e : owner->m_effectList)
            ids.push_back(e ? e->m_effectId : 0);
        return ids;
    }
    // The order is newest first: after launches 101 to 108 it runs from 108 down to 101.
    static std::vector<int> History() {
        int h[8];
        GetEffectLaunchHistory(h);
        return {h, h + 8};
    }
};

TEST_F(EffectOwnerTest, LaunchRefusesBadIdsAndKeepsTheLastEight) {
    // Eight accepted launches fill the whole history, so ids left by earlier launches cannot
    // affect the comparisons.
    for (int id = 101; id <= 108; ++id)
        owner->LaunchEffect(id, 0, 0, 0, 0);
    const std::vector<int> before = History();
    EXPECT_EQ(owner->LaunchEffect(-1, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(owner->LaunchEffect(60001, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(History(), before) << "refused ids leave the history alone";
    // 60000 is still accepted while 60001 is not. It goes in front and pushes out 101, the oldest
    // of the eight.
    EXPECT_NE(owner->LaunchEffect(60000, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(History(), (std::vector<int>{60000, 108, 107, 106, 105, 104, 103, 102}));

    const size_t objects = world->m_objectList.size();
    EXPECT_EQ(owner->LaunchEffect(166, 0, 0, 0, 0), nullptr) << "166 is for player characters";
    EXPECT_EQ(world->m_objectList.size(), objects) << "and no effect object remains";
    owner->m_isPc = 1;
    EXPECT_NE(owner->LaunchEffect(166, 0, 0, 0, 0), nullptr);

    // The offset (10, 3, 0) is turned by 90 degrees about the vertical axis: the 10 moves from x
    // to z and y stays 3. The turned values are compared with a tolerance because the rotation
    // rounds.
    CVelEffect* turned = owner->LaunchEffect(7, 10, 3, 0, 90);
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(turned->m_param.x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(turned->m_param.y, 3.0f);
    EXPECT_NEAR(turned->m_param.z, 10.0f, 1e-5f);
}

TEST_F(EffectOwnerTest, EndedEffectsLeaveTheListAndTheSlots) {
    CVelEffect* a = owner->LaunchEffect(5, 0, 0, 0, 0);
    CVelEffect* b = owner->LaunchEffect(6, 0, 0, 0, 0);
    // The slot is filled by hand so that the end of this effect has to clear both the list entry
    // and the slot.
    owner->m_effectA = a;
    Owner stranger;
    owner->SendMsg(&stranger, 23, 0, 0, 0, 0);
    EXPECT_EQ(Ids(), (std::vector<int>{5, 6})) << "a sender that is not listed changes nothing";
    a->m_duration = 1;
    // Effects count processed frames in passes with a due tick.
    g_frameTicks = 1;
    world->Process();
    g_frameTicks = 0;
    EXPECT_EQ(Ids(), std::vector<int>{6});
    EXPECT_EQ(owner->m_effectA, nullptr);
    EXPECT_TRUE(owner->IsEffectListed(b));
    EXPECT_EQ(owner->FindEffect(6), b);

    // The owner going away ends every effect: none is left pointing at it.
    world->DeleteObject(owner);
    // The entry is taken out before the next pass, so Process does not visit the owner again.
    // remove only compares pointers.
    world->m_objectList.remove(owner);
    world->Process();
    for (CGameObject* o : world->m_objectList)
        if (auto* e = dynamic_cast<CVelEffect*>(o)) {
            EXPECT_EQ(e->m_owner, static_cast<CAbleToMakeEffect*>(world->m_player))
                << "only the player's own remain";
        }
}

TEST_F(EffectOwnerTest, SlotsRestartAndEnd) {
    VelEffectMsgSpy spy;
    // The first parameter is the effect id and the second a value that reaches the new effect as
    // message 80. Sending 85 again replaces the effect even though the id is the same.
    owner->SendMsg(nullptr, 85, 40, 7, 0, 0);
    owner->SendMsg(nullptr, 85, 40, 8, 0, 0);
    EXPECT_EQ(Ids(), std::vector<int>{40}) << "the older effect A was ended";
    ASSERT_NE(owner->m_effectA, nullptr);
    EXPECT_EQ(spy.Last(owner->m_effectA).msg, 80);
    EXPECT_EQ(spy.Last(owner->m_effectA).p1, 8);
    owner->SendMsg(nullptr, 86, 41, 3, 0, 0);
    owner->SendMsg(nullptr, 86, 41, 4, 0, 0);
    EXPECT_EQ(Ids(), (std::vector<int>{40, 41})) << "effect B is launched once";
    // Message 84 empties the slot, so the pointer is kept here to look at the effect afterwards.
    CVelEffect* a = owner->m_effectA;
    owner->SendMsg(nullptr, 84, 0, 0, 0, 0);
    EXPECT_EQ(owner->m_effectA, nullptr);
    EXPECT_EQ(a->m_owner, nullptr) << "it got message 24";
    owner->SendMsg(nullptr, 87, 0, 0, 0, 0);
    EXPECT_TRUE(owner->m_effectList.empty());
}

TEST_F(EffectOwnerTest, QueriesRemovalAndForwarding) {
    VelEffectMsgSpy spy;
    owner->LaunchEffect(30, 0, 0, 0, 0);
    CVelEffect* second = owner->LaunchEffect(31, 0, 0, 0, 0);
    owner->LaunchEffect(31, 0, 0, 0, 0);
    owner->m_effectList.insert(owner->m_effectList.begin(), nullptr);
    // Message 120 takes the address of an id and overwrites the id with -1 when such an effect is
    // listed. Otherwise the number stays as it was.
    int has = 31, lacks = 99;
    owner->SendMsg(nullptr, 120, reinterpret_cast<intptr_t>(&has), 0, 0, 0);
    owner->SendMsg(nullptr, 120, reinterpret_cast<intptr_t>(&lacks), 0, 0, 0);
    EXPECT_EQ(has, -1);
    EXPECT_EQ(lacks, 99);
    EXPECT_EQ(Ids(), (std::vector<int>{30, 31, 31})) << "null entries are dropped by the walk";

    owner->SendMsg(nullptr, 143, 31, 5, 0, 0);
    for (CVelEffect* e : owner->m_effectList)
        EXPECT_EQ(spy.Last(e).msg, e->m_effectId == 31 ? 143 : 0);

    // The earliest match goes: of the two effects with id 31 the first launched loses its owner,
    // and the later one stays listed.
    owner->SendMsg(nullptr, 109, 31, 0, 0, 0);
    EXPECT_EQ(Ids(), (std::vector<int>{30, 31})) << "one effect of the id goes";
    EXPECT_EQ(second->m_owner, nullptr);
    EXPECT_TRUE(owner->HasEffect(31));
    EXPECT_FALSE(owner->HasEffect(99));
}

} // namespace
} // namespace actor_test
