/*
 * Restores status lists on a player through RestoreStatusEffects and checks the effects, sounds,
 * darkness and actor fields that result. The fixture makes the effect manager, borrows the world's
 * player and takes off its status marker, so that whole effect lists can be compared in order.
 * Most tests drive that one player; the last makes players of its own and depends on the shared
 * change count. Skills, equipment flag, weather and stored records are global state that the code
 * under test reads, so they must be set before a restoration and are reset after each test.
 */
#include "EffectSpies.h"
#include "GameActorFixture.h"

#include "effect/Effect.h"
#include "effect/EffectMgr.h"
#include "mode/game/GameMode.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSkills.h"
#include "world/Weather.h"

#include <string>
#include <vector>

namespace {

using namespace actor_test;

/// The local player of the fixture's world with a status list to restore.
class PlayerStatusTest : public GameActorTest {
  protected:
    // The base set-up has to come first, because the player is read from its world.
    void SetUp() override {
        GameActorTest::SetUp();
        CEffectMgr::CreateInstance();
        // ManagerRowsAndStatusMessages looks these three ids up in the manager by owner. Status
        // 1050 in that test relies on its own effect having no class registered here.
        for (int id : {1013, 1151, 1215})
            g_effectMgr->RegisterAllocator(id, new CEffectAllocator<QuietEffect>);
        player = world->m_player;
        // Message 109 takes an effect id off the player, as in ClearEffects. A leftover 164 could
        // turn up in the exact list comparisons.
        player->SendMsg(nullptr, 109, 164, 0, 0, 0); // the status marker is not a status visual
        g_weather.ClearDark();
    }
    // The records, skills, equipment flag and weather are globals that outlive the fixture, so a
    // value left here would reach the next test. The base is torn down last, in reverse of SetUp.
    void TearDown() override {
        CGameMode::s_statusRecords.clear();
        g_skillState.m_skillList.clear();
        g_equipState.m_equipWndFlag = 0;
        g_weather.ClearDark();
        CEffectMgr::DestroyInstance();
        GameActorTest::TearDown();
    }
    // Sends one message for each listed entry, so an id that is there twice is sent twice.
    void ClearEffects() {
        for (int id : Effects(*player))
            player->SendMsg(nullptr, 109, id, 0, 0, 0);
    }
    // Keeps the order of the pairs, which matters because effects are launched in list order and a
    // dance status can end the restoration early.
    static std::vector<PlayerStatusRecord> List(std::initializer_list<std::pair<int, int>> statuses) {
        std::vector<PlayerStatusRecord> list;
        for (auto [type, value] : statuses) {
            PlayerStatusRecord r;
            r.type = type;
            r.endTime = 999999;
            r.value = value;
            list.push_back(r);
        }
        return list;
    }
    // Appends, so the skill given first stays at front(). The darkness test changes levels through
    // front() and depends on this.
    void GiveSkill(int id, int level) {
        CSkillInfo s;
        s.m_bValid = 1;
        s.m_nId = id;
        s.m_nLevel = level;
        g_skillState.m_skillList.push_back(s);
    }

    // Borrowed from the world in SetUp; the fixture does not delete it.
    CPlayer* player = nullptr;
};

// Each row launches its "before" effects, restores the list and compares everything the player
// then shows. This tells adding from replacing: status 86 on top of {203} gives {203, 203}, while
// status 656 on top of {1004, 1004} leaves a single 1004.
TEST_F(PlayerStatusTest, EachStatusOfTheListShowsItsEffectsAgain) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> list;
        std::vector<int> before, after;
        bool dark = false;
        std::vector<std::string> sounds = {};
    } cases[] = {
        {"empty list", {}, {}, {}},
        {"unknown statuses", {{1, 0}, {500, 3}}, {}, {}},
        {"two effects in order", {{87, 0}}, {}, {254, 1132}},
        {"launch adds to what is there", {{86, 0}}, {203}, {203, 203}},
        {"list order", {{86, 0}, {113, 0}, {97, 0}}, {}, {203, 382, 655}},
        {"339 takes its value", {{339, 3}}, {}, {760}},
        {"339 beyond nine shows nothing", {{339, 10}}, {}, {}},
        {"replace keeps one", {{656, 0}}, {1004, 1004}, {1004}},
        {"replace sent by the player", {{657, 0}}, {1003}, {1003}},
        {"lasting after clean-up", {{334, 0}}, {792, 792}, {792}},
        {"darkening with its effect", {{149, 0}}, {}, {424}, true},
        {"darkening alone", {{160, 0}}, {}, {}, true},
        {"darkening of 1059", {{1059, 0}}, {}, {424}, true},
        {"the manhole sounds", {{422, 0}}, {}, {823}, false, {"effect\\manhole.wav"}},
        {"1014", {{1014, 0}}, {1148}, {1148, 1148}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEffects();
        waves.clear();
        // Darkness is on before every restoration, so a row that expects m_dark to be 0 passes
        // only if the restoration ends it.
        g_weather.SetDark();
        for (int e : c.before)
            player->LaunchEffect(e, 0, 0, 0, 0);
        // Built by hand because List takes an initializer_list and the row holds a vector.
        std::vector<PlayerStatusRecord> list;
        for (auto [t, v] : c.list) {
            PlayerStatusRecord r;
            r.type = t;
            r.value = v;
            list.push_back(r);
        }
        player->RestoreStatusEffects(list);
        EXPECT_EQ(Effects(*player), c.after);
        EXPECT_EQ(g_weather.m_dark, c.dark ? 1 : 0) << "the earlier darkening always ends first";
        EXPECT_EQ(waves, c.sounds);
    }
}

// Statuses 2 and 188 both show effect 166 and differ only in the second argument of message 44,
// 130 against 128. The effect id alone could not tell them apart, so the last message to the
// effect is compared too.
TEST_F(PlayerStatusTest, LastingEffectsGetTheirPresetAndAimedOnesTheirPoint) {
    VelEffectMsgSpy spy;
    struct Case {
        int status, effect, message;
        intptr_t first, second;
    } cases[] = {{2, 166, 44, 0xFFFF, 130}, {188, 166, 44, 0xFFFF, 128}, {207, 617, 44, 0xFFFF, 617}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        ClearEffects();
        player->RestoreStatusEffects(List({{c.status, 0}}));
        // Stops the test unless exactly one effect is there, as back() on an empty list would be
        // undefined.
        ASSERT_EQ(Effects(*player), std::vector<int>{c.effect});
        const CVelEffect* e = player->m_effectList.back();
        EXPECT_EQ(spy.Last(e).msg, c.message);
        EXPECT_EQ(spy.Last(e).p1, c.first);
        EXPECT_EQ(spy.Last(e).p2, c.second);
    }
    ClearEffects();
    player->RestoreStatusEffects(List({{350, 0}}));
    ASSERT_EQ(Effects(*player), std::vector<int>{833});
    // Only the message number is compared here, not the point it carries.
    EXPECT_EQ(spy.Last(player->m_effectList.back()).msg, 14);
}

// Nothing is cleared between the calls, so each expected list builds on the one before. Level 3
// adds 487 and 477; level 5 takes 477 away and adds another 487 and 479; the same level again
// changes nothing.
TEST_F(PlayerStatusTest, DarknessShowsTheEffectOfTheSkillLevel) {
    player->RestoreStatusEffects(List({{152, 0}}));
    EXPECT_TRUE(Effects(*player).empty()) << "without the skill";

    GiveSkill(441, 3);
    player->RestoreStatusEffects(List({{152, 0}}));
    EXPECT_EQ(Effects(*player), (std::vector<int>{487, 477}));
    EXPECT_EQ(waves, std::vector<std::string>{"effect\\_blind.wav"});

    // Two levels in a row leave only the latest one's effect.
    g_skillState.m_skillList.front().m_nLevel = 5;
    player->RestoreStatusEffects(List({{152, 0}}));
    EXPECT_EQ(Effects(*player), (std::vector<int>{487, 487, 479}));
    waves.clear();
    player->RestoreStatusEffects(List({{152, 0}}));
    EXPECT_EQ(Effects(*player), (std::vector<int>{487, 487, 479}));
    EXPECT_TRUE(waves.empty()) << "the same level again: no new blinding";

    // The new skill goes to the back, so front() on the next line is still skill 441, now at level
    // 1.
    GiveSkill(2589, 1);
    g_skillState.m_skillList.front().m_nLevel = 1;
    player->RestoreStatusEffects(List({{152, 0}}));
    EXPECT_EQ(Effects(*player), (std::vector<int>{487, 487, 479})) << "the second skill keeps 479";
}

TEST_F(PlayerStatusTest, AShownDanceMarkStopsTheRestorationAndRefreshesTheLevel) {
    VelEffectMsgSpy spy;
    g_playerState.m_baseLevel = 42;
    // Status 364 with value 1 shows mark 736 and the list goes on to 86, which adds 203. Status
    // 365 with value 7 adds nothing.
    player->RestoreStatusEffects(List({{364, 1}, {86, 0}, {365, 7}}));
    EXPECT_EQ(Effects(*player), (std::vector<int>{736, 203})) << "a value beyond 3 shows no mark";
    EXPECT_EQ(spy.Last(player->m_effectList.front()).msg, 14);
    EXPECT_EQ(player->m_level, 42);

    ClearEffects();
    // Zeroed so that the 42 left by the first half cannot pass for a fresh update.
    player->m_level = 0;
    // With mark 737 already up, status 86 still adds 203, then 363 ends the restoration, so 87
    // never adds its 254 and 1132.
    player->LaunchEffect(737, 0, 0, 0, 0);
    player->RestoreStatusEffects(List({{86, 0}, {363, 0}, {87, 0}}));
    EXPECT_EQ(Effects(*player), (std::vector<int>{737, 203})) << "statuses after the dance are left";
    EXPECT_EQ(player->m_level, 42);
}

TEST_F(PlayerStatusTest, ManagerRowsAndStatusMessages) {
    player->RestoreStatusEffects(List({{675, 0}, {1038, 0}, {1016, 0}}));
    for (int e : {1013, 1215, 1151})
        EXPECT_TRUE(g_effectMgr->HasOwnerEffect(player->m_gid, e)) << e;
    player->RestoreStatusEffects(List({{1050, 0}}));
    // The sounds are not cleared after the first restoration, so this count also shows that its
    // three statuses played none.
    EXPECT_EQ(waves.size(), 1u) << "the casting sound plays without a class for its effect";

    // Statuses restored through the actor's own status message.
    g_equipState.m_equipWndFlag = 3;
    // The equipment flag must be set before this call. All four records carry the value 0, so the
    // cart type 3 cannot come from them.
    player->RestoreStatusEffects(List({{673, 0}, {613, 0}, {933, 0}, {982, 0}}));
    EXPECT_EQ(player->m_cartType, 3);
    EXPECT_EQ(player->m_specialBodyState, 1);
    EXPECT_EQ(player->m_stateId, 48);
    EXPECT_EQ(player->m_isMotionHeld, 1);
    EXPECT_EQ(player->m_doramArrow, 1);
}

TEST_F(PlayerStatusTest, ThePlayerRestoresItsListWhenMadeAnewAfterARestore) {
    // One shared count: the player's own state change at its making counts too, so the first
    // player made after the map's first change finds it at 1, the next one at 2.
    CGameMode::s_statusRecords = List({{86, 0}});
    // Players made earlier, the fixture's own among them, may have moved the count. The records
    // are already in place for the first player too, so its missing 203 shows that the count
    // decides, not the list.
    g_statusChangeCount = 0;
    {
        CPlayer first;
        EXPECT_FALSE(first.HasEffect(203));
        EXPECT_EQ(g_statusChangeCount, 1);
    }
    CPlayer second;
    EXPECT_TRUE(second.HasEffect(203));
    EXPECT_EQ(g_statusChangeCount, 2);
}

} // namespace
