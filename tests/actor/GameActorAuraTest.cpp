/*
 * Checks the messages an actor receives and the effects it holds when its aura or hat effect
 * changes. Aura tests read what the test actor recorded, while the hat test runs a small Lua
 * script and looks at the effect lists. The maximum levels, the aura switch and the script hook
 * are global, so the fixture's teardown or the test itself puts them back.
 */
#include "GameActorFixture.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateLevels.h"

#include <utility>
#include <vector>

namespace {

using namespace actor_test;

TEST_F(GameActorTest, AuraRemovalClearsTheLevelAndSendsItsSeventeenRemovals) {
    TestActor* a = Spawn(7001, 4, 4, 4);
    a->m_auraLevel = 3;
    a->RemoveAuraEffects();
    EXPECT_EQ(a->m_auraLevel, 0);
    std::vector<std::pair<bool, intptr_t>> sent; // (sender is the actor, effect id)
    for (const auto& r : a->received) {
        EXPECT_EQ(r.message, 109);
        sent.emplace_back(r.sender == a, r.p1);
    }
    // Order and repeats both count here: seven removals sent by the actor itself come first, then
    // ten with another sender. One message 109 takes off one effect of its id, so a repeated id
    // such as 362 or 202 can remove a second one.
    const std::vector<std::pair<bool, intptr_t>> expected = {
        {true, 200},   {true, 976},   {true, 977},   {true, 978},   {true, 979},   {true, 1022},
        {true, 1023},  {false, 757},  {false, 880},  {false, 200},  {false, 397},  {false, 398},
        {false, 362},  {false, 362},  {false, 201},  {false, 202},  {false, 202}};
    EXPECT_EQ(sent, expected);
}

TEST_F(GameActorTest, TheMaximumLevelAuraByJobGroup) {
    // The scripts' maximum levels: 99 in general, 175 for the others.
    g_levelState.m_maxLevelTable.fill(175);
    g_levelState.m_maxLevelTable[CGameStateLevels::kBaseLevel] = 99;
    TestActor* unset = Spawn(7003, 4, 4, 4);
    g_levelState.m_maxLevelTable[CGameStateLevels::kBaseLevel] = 0;
    // Level 0 equals the maximum of 0 on purpose. A plain comparison of the two would send the
    // aura message.
    unset->m_level = 0;
    unset->m_auraShown = 1;
    unset->RefreshJobStateEffect();
    EXPECT_TRUE(unset->Messages().empty()) << "a maximum the scripts left unset is none";
    g_levelState.m_maxLevelTable[CGameStateLevels::kBaseLevel] = 99;
    // The job picks the maximum and the message. Job 4 reaches its maximum at 99 and job 4060 only
    // at 175, while job 6001 has an aura at both levels, with message 125 at 99 and 147 at 175.
    struct Case {
        int job, level, message; // 0: no message, the aura flag is cleared
    } cases[] = {
        {4, 99, 125},     {4, 98, 0},       {4060, 175, 146}, {4060, 99, 0},    {4190, 175, 146},
        {6001, 175, 147}, {6001, 99, 125},  {6048, 99, 0},    {4218, 175, 146}, {1002, 99, 125},
    };
    for (const Case& c : cases) {
        TestActor* a = Spawn(7001, c.job, 4, 4);
        a->m_level = static_cast<int16_t>(c.level);
        // The flag starts set so that the cases below the maximum can show it being cleared.
        a->m_auraShown = 1;
        a->RefreshJobStateEffect();
        if (c.message) {
            EXPECT_EQ(a->Messages(), std::vector<int>{c.message}) << c.job << " " << c.level;
            EXPECT_EQ(a->m_auraShown, 1);
        } else {
            EXPECT_TRUE(a->Messages().empty()) << c.job << " " << c.level;
            EXPECT_EQ(a->m_auraShown, 0) << c.job << " " << c.level;
        }
    }
    // With the switch on, no message is sent but the flag stays 1, unlike a level below the
    // maximum, which clears it.
    g_displayState.m_isAuraOff = 1;
    TestActor* off = Spawn(7002, 4, 4, 4);
    off->m_level = 99;
    off->m_auraShown = 1;
    off->RefreshJobStateEffect();
    g_displayState.m_isAuraOff = 0;
    EXPECT_TRUE(off->Messages().empty()) << "the aura-off switch";
    EXPECT_EQ(off->m_auraShown, 1);
}

TEST_F(GameActorTest, HatEffectsComeFromTheScriptsTable) {
    folder.Write("data/LuaFiles514/Lua Files/Hats.lua",
                 "function GetHatEffectID(n) if n == 9 then return 700 end return -1 end");
    CLuaScript lua;
    lua.Open();
    ASSERT_TRUE(lua.LoadFile("Lua Files\\Hats", true, false));
    // The hook refers to the local script object, so it must be cleared before that object goes
    // out of scope at the end of the test.
    GetDataHooks().mainScript = [&lua] { return &lua; };
    TestActor* a = Spawn(7001, 4, 4, 4);
    TestActor* b = Spawn(7002, 4, 5, 4);
    a->SetHatEffect(1250, true);
    EXPECT_TRUE(a->HasEffect(700)) << "hat 1250 is entry 9";
    a->SetHatEffect(1250, true);
    EXPECT_EQ(a->m_effectList.size(), 1u) << "shown again, not twice";
    a->SetHatEffect(1250, false);
    EXPECT_FALSE(a->HasEffect(700));
    a->SetHatEffect(1300, true);
    EXPECT_TRUE(a->m_effectList.empty()) << "-1 belongs to the effect manager, which has none";
    // The call is made on one actor but the effect lands on the other, which is found by its id
    // 7002.
    a->SetHatEffectOf(7002, 1250, true);
    EXPECT_TRUE(b->HasEffect(700)) << "the actor of that id";
    EXPECT_FALSE(a->HasEffect(700));
    GetDataHooks().mainScript = nullptr;
}

} // namespace
