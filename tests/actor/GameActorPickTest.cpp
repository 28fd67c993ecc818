/*
 * Registers actors with the global pick tree and looks them up by screen point, checking which
 * area comes back and with what depth. An actor adds a bias for its job and kind to the depth of
 * its rectangle, and where a pet and a monster overlap, the greater depth wins. The tree must be
 * built before an actor registers, and tests rebuild it when earlier areas would get in the way.
 * Guild emblems and command blocks are checked here too, without the tree.
 */
#include "GameActorFixture.h"

#include "3dlib/Renderer.h"
#include "actor/ActorPick.h"
#include "platform/window/Input.h"
#include "platform/window/WindowImpl.h"
#include "world/ActorPickNode.h"

#include <list>

namespace {

using namespace actor_test;

class ActorPickTest : public GameActorTest {
  protected:
    void SetUp() override {
        GameActorTest::SetUp();
        const int screen[4] = {0, 0, 160, 120};
        g_actorPickNode.Build(0, screen);
        actor_pick::ForgetMinPickSize();
    }
    // Puts the globals back before the base fixture goes. The minimum size is forgotten after the
    // width is restored, so one worked out at 1280 doesn't reach the next test.
    void TearDown() override {
        g_actorPickNode.Reset();
        plat::ResetKeyStates();
        g_renderer->SetSize(160, 120);
        actor_pick::ForgetMinPickSize();
        GameActorTest::TearDown();
    }
    /// The area an actor enters for a 20 × 30 rectangle at (40, 40) with depth 0.25.
    const CPickArea* Register(TestActor* a) {
        // Rebuilding leaves this actor as the sole entry, so Find can't return one from an earlier
        // round. At 160 wide the minimum is 40 × 160 / 640 = 10 pixels, so the 20 pixel rectangle
        // keeps its width.
        g_actorPickNode.Reset();
        const int screen[4] = {0, 0, 160, 120};
        g_actorPickNode.Build(0, screen);
        a->m_isPickable = 1;
        a->RegisterPickArea(CPickRect{40, 40, 60, 70, 0.25f}, 50, 70);
        return g_actorPickNode.Find(50, 55);
    }
};

TEST_F(ActorPickTest, TheBiasColumnFollowsShiftAndTheAimedSkill) {
    // Guild 12 is the player's own. On a war map a character of guild 13 gets the two bias values
    // exchanged against one of guild 12.
    world->m_player->m_guildId = 12;
    struct Case {
        const char* name;
        int job;
        uint8_t kind;
        bool guildWar;
        int guild;
        // Added to the rectangle's depth of 0.25, without and with the swap: a monster gets
        // 400.25, or 200.25 with Shift held.
        int normal, swapped;
    } cases[] = {
        {"pc", 4, 4, false, 0, 100, 400},
        {"pc of the player's guild at war", 4, 4, true, 12, 100, 400},
        {"pc of another guild at war", 4, 4, true, 13, 400, 100},
        {"npc", 50, 4, false, 0, 200, 100},
        {"monster", 1002, 4, false, 0, 400, 200},
        {"pet", 1002, 7, false, 0, 50, 50},
        {"companion", 6001, 8, false, 0, 200, 200},
        {"anything else", 40, 4, false, 0, 0, 0},
    };
    // Shift, aimed skill: one of them swaps the column, both cancel out.
    struct Switches {
        bool shift, skill, swapped;
    } switches[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, false}};
    for (const Case& c : cases)
        for (const Switches& s : switches) {
            TestActor* a = Spawn(100, c.job, 3, 3);
            a->m_actorKind = c.kind;
            a->m_guildId = c.guild;
            world->m_isGuildWarMap = c.guildWar;
            plat::SetKeyDown(plat::VK_SHIFT, s.shift);
            mode->m_isSkillInTargetSet = s.skill;
            const CPickArea* area = Register(a);
            ASSERT_NE(area, nullptr) << c.name;
            const float expected = 0.25f + static_cast<float>(s.swapped ? c.swapped : c.normal);
            EXPECT_EQ(area->nearDepth, expected) << c.name << " shift " << s.shift << " skill " << s.skill;
            EXPECT_EQ(area->farDepth, expected) << c.name;
        }
}

TEST_F(ActorPickTest, TheAreaCarriesTheActorsIdentity) {
    struct Case {
        int job;
        uint8_t kind;
        // Depends on m_actorKind as well as the job: job 1002 gives 3 with kind 7 but 4 with kinds
        // 9 and 10, while job 6001 gives 4 with kind 4.
        int pickKind;
    } cases[] = {{1002, 7, 3}, {6001, 4, 4}, {1002, 9, 4}, {1002, 10, 4}, {4, 4, 0}};
    for (const Case& c : cases) {
        TestActor* a = Spawn(321, c.job, 3, 3);
        a->m_actorKind = c.kind;
        a->m_statusExtra = 55;
        const CPickArea* area = Register(a);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->gameId, 321);
        EXPECT_EQ(area->job, c.job);
        EXPECT_EQ(area->kind, c.pickKind) << c.job << " " << int(c.kind);
        EXPECT_EQ(area->extra, 55);
        EXPECT_EQ(a->m_screenX, 50);
        EXPECT_EQ(a->m_screenY, 70);
    }
}

TEST_F(ActorPickTest, NarrowActorsAreWidenedToTheMinimumCentredOnTheirRectangle) {
    // 40 pixels at 640 wide: 80 at 1280.
    g_renderer->SetSize(1280, 960);
    TestActor* a = Spawn(400, 1002, 3, 3);
    a->m_isPickable = 1;
    // A mirrored 10-pixel rectangle (x0 > x1), 90 pixels high.
    a->RegisterPickArea(CPickRect{110, 20, 100, 110, 0.5f}, 0, 0);
    // The point x = 70 lies outside the rectangle's 100 to 110 but inside the widened area: the
    // centre 105 less and plus 40 gives 65 to 145.
    const CPickArea* area = g_actorPickNode.Find(70, 60);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->left, 65.0f);
    EXPECT_EQ(area->right, 145.0f);
    EXPECT_EQ(area->top, 20.0f) << "tall enough";
    EXPECT_EQ(area->bottom, 110.0f);
    EXPECT_EQ(area->nearDepth, 400.5f);
}

TEST_F(ActorPickTest, APetLosesToAnotherMonsterInBothColumns) {
    for (bool shift : {false, true}) {
        g_actorPickNode.Reset();
        const int screen[4] = {0, 0, 160, 120};
        g_actorPickNode.Build(0, screen);
        plat::SetKeyDown(plat::VK_SHIFT, shift);
        TestActor* pet = Spawn(501, 1002, 3, 3);
        pet->m_actorKind = 7;
        TestActor* wild = Spawn(502, 1002, 3, 3);
        // The pet registers last, so a rule that lets the latest area win would return it. Its
        // bias of 50 loses to the monster's 400, and to 200 with Shift.
        for (TestActor* a : {wild, pet}) {
            a->m_isPickable = 1;
            a->RegisterPickArea(CPickRect{40, 40, 60, 70, 0}, 0, 0);
        }
        const CPickArea* area = g_actorPickNode.Find(50, 55);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->gameId, 502) << "shift " << shift;
    }
}

TEST_F(ActorPickTest, UnpickableActorsOnlyStoreTheirScreenPoint) {
    TestActor* a = Spawn(600, 1002, 3, 3);
    a->m_isPickable = 0;
    a->RegisterPickArea(CPickRect{40, 40, 60, 70, 0}, 12, 34);
    EXPECT_EQ(g_actorPickNode.Find(50, 55), nullptr);
    EXPECT_EQ(a->m_screenX, 12);
    a->m_isPickable = 1;
    // The pick flag is on again, so m_noPick alone keeps the actor out. The new x of 13 shows that
    // this call stored its point too.
    a->m_noPick = 1;
    a->RegisterPickArea(CPickRect{40, 40, 60, 70, 0}, 13, 34);
    EXPECT_EQ(g_actorPickNode.Find(50, 55), nullptr) << "copies never enter the tree";
    EXPECT_EQ(a->m_screenX, 13);
}

TEST_F(GameActorTest, GuildEmblems) {
    TestActor* a = Spawn(700, 4, 3, 3);
    // Without a guild the version is dropped: 3 goes in and 0 is kept.
    a->SetGuildEmblem(0, 3);
    EXPECT_EQ(a->GetGuildId(), 0);
    EXPECT_EQ(a->GetEmblemVersion(), 0);
    a->SetGuildEmblem(5, 0);
    EXPECT_EQ(a->GetGuildId(), 5);
    EXPECT_EQ(a->GetEmblemVersion(), 0);
    EXPECT_TRUE(mode->m_emblemRequests.empty());
    a->SetGuildEmblem(5, 2);
    EXPECT_EQ(a->GetEmblemVersion(), 2);
    EXPECT_EQ(mode->m_emblemRequests, (std::list<int>{5})) << "the emblem file is missing";
    a->SetGuildEmblem(5, 2);
    EXPECT_EQ(mode->m_emblemRequests, (std::list<int>{5, 5})) << "asked again while it is missing";
    TestActor* monster = Spawn(701, 1002, 3, 3);
    monster->SetGuildEmblem(8, 4);
    EXPECT_EQ(monster->GetGuildId(), 8);
    EXPECT_EQ(monster->GetEmblemVersion(), 0) << "monsters keep no emblem";
}

TEST_F(GameActorTest, CommandBlocks) {
    TestActor* a = Spawn(800, 6001, 3, 3);
    const int32_t block[6] = {1, 2, 3, 4, 5, 6};
    const int32_t other[6] = {9, 9, 9, 9, 9, 9};
    // Index 0 or 1 picks one of two blocks of six integers for each letter. A write to index 2 is
    // ignored, and a read outside the range gives null.
    a->SetInfoBlockA(block, 1);
    a->SetInfoBlockB(other, 0);
    a->SetInfoBlockA(other, 2);
    EXPECT_EQ(a->GetInfoBlockA(2), nullptr);
    EXPECT_EQ(a->GetInfoBlockB(-1), nullptr);
    EXPECT_EQ(a->GetInfoBlockA(1)[5], 6);
    EXPECT_EQ(a->GetInfoBlockA(0)[0], 0);
    EXPECT_EQ(a->GetInfoBlockB(0)[0], 9);
    // Laid out A0, B0, A1, B1.
    EXPECT_EQ(a->GetInfoBlockB(0), a->GetInfoBlockA(0) + 6);
    EXPECT_EQ(a->GetInfoBlockA(1), a->GetInfoBlockB(0) + 6);
}

TEST_F(ActorPickTest, AFreshActorTakesClicksBeforeItsFirstStateChange) {
    // A guide standing since it entered never runs a state change: it must still be clickable.
    TestActor guide;
    // This actor is not spawned and its m_isPickable keeps its initial value, which therefore has
    // to allow picking.
    guide.m_gid = 601;
    guide.RegisterPickArea(CPickRect{40, 40, 60, 70, 0.25f}, 50, 70);
    const CPickArea* area = g_actorPickNode.Find(50, 55);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->gameId, 601);
}

} // namespace
