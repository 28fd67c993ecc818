/*
 * Runs companion scripts in real Lua states and checks what they can read, what they may order and
 * when they are called. A test loads a script into a CMercenaryAI, lets Process call its AI
 * function or runs a chunk directly, then looks at the Lua result, at messages caught from the
 * game mode or at the bytes a local peer receives. The constructor argument picks the side: 0 for
 * the homunculus, 1 for the mercenary. Companion ids, skill lists, data scripts and map flags are
 * global, so the tests that change them put them back. Packets reach the peer after the connection
 * is flushed.
 */
#include "GameActorFixture.h"

#include "../mode/game/NpcWire.h"
#include "Packets.h"
#include "actor/MercenaryAI.h"
#include "actor/Npc.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "mkclient/CompanionData.h"
#include "net/Connection.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateData.h"
#include "state/GameStateIdentity.h"
#include "state/GameStatePosition.h"
#include "state/GameStateScene.h"
#include "state/GameStateSkills.h"
#include "state/GuildInfo.h"

#include <lua.hpp>

#include <string>
#include <vector>

namespace {

using namespace actor_test;

// The ids appear in the packets below in little-endian order: 601 is 0x0259, sent as 59 02, and
// 700 is 0x02BC, sent as BC 02.
constexpr int kHomun = 601;
constexpr int kMerc = 602;
constexpr int kMonster = 700;
constexpr int kPet = 701;

class MercenaryAITest : public GameActorTest {
  protected:
    void SetUp() override {
        GameActorTest::SetUp();
        // Every test starts at the same clock reading: the attack pacing, the last traced text and
        // the error boxes shown by earlier tests' scripts would hold for this one.
        GetCompanionScriptRun() = {};
        // The ids are set before the actors exist, and the actor kinds follow right after each
        // spawn: 8 for the homunculus, 9 for the mercenary, 5 for a monster and 7 for a pet.
        g_companionState.m_homunId = kHomun;
        g_companionState.m_mercId = kMerc;
        homun = Spawn(kHomun, 6001, 6, 6);
        homun->m_actorKind = 8;
        merc = Spawn(kMerc, 6020, 6, 7);
        merc->m_actorKind = 9;
        Spawn(kMonster, 1002, 9, 9)->m_actorKind = 5;
        Spawn(kPet, 1002, 9, 10)->m_actorKind = 7;
    }
    void TearDown() override {
        // The ids are global and would otherwise name actors that no longer exist in the next
        // test.
        g_companionState.m_homunId = -1;
        g_companionState.m_mercId = -1;
        GameActorTest::TearDown();
    }
    /// Loads a script as the homunculus's "./AI/AI.lua".
    void Load(CMercenaryAI& ai, const std::string& script) {
        // Overwrites the file, so a test with two AIs may load a second script after the first has
        // been read.
        folder.Write("AI/AI.lua", script);
        ASSERT_EQ(ai.LoadScript("./AI/AI.lua"), 0);
    }
    /// Runs a chunk in the AI's state and answers the global "r" as text.
    static std::string Eval(CMercenaryAI& ai, const std::string& chunk) {
        // A failing chunk leaves its error message on the stack. It is copied and popped, so the
        // stack is level again whichever way the function ends.
        if (luaL_dostring(ai.m_lua, chunk.c_str()) != 0) {
            std::string e = lua_tostring(ai.m_lua, -1);
            lua_pop(ai.m_lua, 1);
            return "error: " + e;
        }
        lua_getglobal(ai.m_lua, "r");
        const char* s = lua_tostring(ai.m_lua, -1);
        // The text is copied before the pop, since Lua may free the string once it is off the
        // stack. A value that is neither text nor number reads as "nil". The global keeps its
        // value between calls, so a chunk that does not set r answers with the earlier one.
        std::string out = s ? s : "nil";
        lua_pop(ai.m_lua, 1);
        return out;
    }
    TestActor* homun = nullptr;
    TestActor* merc = nullptr;
};

TEST_F(MercenaryAITest, TheScriptIsCalledEvery140Ms) {
    CMercenaryAI ai(0);
    Load(ai, "n = 0\nfunction AI(id) n = n + 1 end\n");
    // The readings are 0, 100, 139, 140 and 280 ms. At 139 the interval is not yet full; at 140 it
    // is, and the next one counts from there.
    const struct {
        uint32_t advance;
        int calls;
    } steps[] = {{0, 1}, {100, 1}, {39, 1}, {1, 2}, {140, 3}};
    for (const auto& s : steps) {
        Advance(s.advance);
        EXPECT_EQ(ai.Process(kHomun), 0);
        EXPECT_EQ(Eval(ai, "r = n"), std::to_string(s.calls));
    }
}

TEST_F(MercenaryAITest, TracedLinesAreStampedAppendedAndWrittenOncePerChange) {
    CMercenaryAI ai(0);
    Load(ai, "function AI(id) end");
    plat::SetManualWallClock(1797118205); // 2026-12-12 23:30:05 (tests run in UTC)
    // The first call is dropped because tracing is off, and the second "follow" because it repeats
    // the last text. The final "follow" is written again, since "attack 700" came between: three
    // lines from five calls.
    const struct {
        int on;
        const char* text;
    } calls[] = {{0, "unseen"}, {1, "follow"}, {1, "follow"}, {1, "attack 700"}, {1, "follow"}};
    for (const auto& c : calls) {
        g_companionState.m_isTraceAI = c.on;
        Eval(ai, std::string("TraceAI('") + c.text + "')");
    }
    g_companionState.m_isTraceAI = 0;
    plat::SetManualWallClock(0);
    // Numbers in the stamp are not padded: the second is 5, not 05.
    const std::string stamp = plat::codepage::K("2026년 12월 12일 23시 30분 5초 ");
    std::vector<uint8_t> trace;
    ASSERT_TRUE(plat::fs::ReadFile("TraceAI.txt", trace));
    EXPECT_EQ(std::string(trace.begin(), trace.end()),
              stamp + "follow\r\n" + stamp + "attack 700\r\n" + stamp + "follow\r\n");
}

// A companion script names the files beside it as client paths (backslashes, any case), as the
// standard scripts do: dofile, loadfile and io.open find them through the file layer.
TEST_F(MercenaryAITest, TheScriptReachesTheFilesBesideItThroughTheFileLayer) {
    // Each way to reach a file adds its own decimal place: dofile sets 1, loadfile adds 10 and
    // io.open adds 100. A result of 11, for example, would point at io.open.
    folder.Write("AI/Const.lua", "r = 1");
    folder.Write("AI/Util.lua", "r = r + 10");
    folder.Write("AI/words.txt", "velmor");
    CMercenaryAI ai(0);
    // The backslashes are escaped twice, once for C++ and once for Lua, so the script asks for
    // AI\CONST.lua.
    Load(ai, "dofile('AI\\\\CONST.lua')\n"
             "local f = loadfile('ai\\\\util.LUA')\n"
             "if f then f() end\n"
             "local h = io.open('Ai\\\\Words.txt', 'r')\n"
             "if h then if h:read('*a') == 'velmor' then r = r + 100 end h:close() end\n");
    // The empty chunk changes nothing; it just reads the r that the script set while loading.
    EXPECT_EQ(Eval(ai, ""), "111");
}

TEST_F(MercenaryAITest, ScriptErrorsAreShownAndTheScriptIsReleased) {
    CMercenaryAI missing(0);
    // A null path answers 1 and a missing file 3, and of the two just the missing file shows a
    // box.
    EXPECT_EQ(missing.LoadScript(nullptr), 1);
    EXPECT_EQ(missing.LoadScript("./AI/none.lua"), 3);
    ASSERT_EQ(boxes.size(), 1u);

    struct Case {
        const char* name;
        const char* script;
    } cases[] = {
        {"a runtime error", "function AI(id) error('broken') end"},
        {"a script that never returns", "function AI(id) while true do end end"},
        {"no AI function", "x = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMercenaryAI ai(0);
        // Loading succeeds for all three scripts. The faults appear when Process calls the AI
        // function, which answers 1 and releases the script.
        Load(ai, c.script);
        EXPECT_EQ(ai.Process(kHomun), 1);
        EXPECT_FALSE(ai.IsValid());
        // Moves past the 140 ms interval. The pacing is shared between AI objects, so the next one
        // would otherwise not call its script yet.
        Advance(200);
    }
    // One box from the missing file and one from each of the three scripts.
    EXPECT_EQ(boxes.size(), 4u);
}

TEST_F(MercenaryAITest, FeedingPausesTheHomunculusForThreeSeconds) {
    CMercenaryAI ai(0);
    Load(ai, "n = 0\nfunction AI(id) n = n + 1 end\n");
    // The map server's answer to the homunculus's meal.
    const std::vector<uint8_t> fed = npcwire::FeedResult(false, 1, 501);
    // The packet goes straight to its handler, without a connection, so the pause starts just as
    // it would for a server's answer.
    ZonePacketTable::Get().HandlerOf(0x022f)(*mode, fed.data(), static_cast<uint16_t>(fed.size()));
    EXPECT_EQ(ai.Process(kHomun), 0);
    EXPECT_EQ(homun->m_baseAction, 56);
    EXPECT_EQ(ai.m_pauseLength, 3000u);
    // The pause ends after more than 3000 ms: at exactly 3000 the feed state is still 29, and one
    // millisecond later it is 0.
    Advance(3000);
    ai.Process(kHomun);
    EXPECT_EQ(g_companionState.m_homunFeedState, 29) << "not yet past the pause";
    Advance(1);
    ai.Process(kHomun);
    EXPECT_EQ(g_companionState.m_homunFeedState, 0);
    EXPECT_EQ(ai.m_pauseStart, 0u);
    EXPECT_EQ(Eval(ai, "r = n"), "1") << "the script runs through the pause at its own pace";
}

// Covers the read functions of a script in one table. The rows share the actors' state, so they
// must run in the order given.
TEST_F(MercenaryAITest, TheCFunctionsSeeTheWorld) {
    CMercenaryAI homunAI(0), mercAI(1);
    Load(homunAI, "function AI(id) end");
    Load(mercAI, "function AI(id) end");
    // Set up for GetV: the target is read back with 5 and the moving state with 3.
    homun->m_targetId = kMonster;
    homun->SetState(ACTOR_MOVE, 1);
    // Six numbers as the command block holds them. For the command 1 the script gets three of
    // them, 1, 11 and 12.
    int32_t block[6] = {1, 11, 12, 13, 14, 15};
    homun->SetInfoBlockA(block, 0);
    // The reserved block is kept apart from the first one, so GetMsg and GetResMsg each find their
    // own numbers.
    int32_t reserved[6] = {5, 21, 22, 23, 24, 25};
    homun->SetInfoBlockB(reserved, 0);
    struct Case {
        CMercenaryAI* ai;
        const char* chunk;
        // Reading a message takes it away, which is why the second GetMsg and the second GetResMsg
        // in the table answer 0. The monster's cell is (9, 9) for the mercenary but −1,−1 for the
        // homunculus, for which it has not been marked. IsMonster is joined over four ids, so
        // "1000" means that just 700, and not the pet, the homunculus or an unknown id, is a
        // monster.
        std::string result;
    } cases[] = {
        {&homunAI, "r = GetV(0, 1)", std::to_string(g_identityState.m_accountId)},
        {&homunAI, "r = GetV(2, 55)", "55"},
        {&homunAI, "r = GetV(3, 601)", "1"},
        {&homunAI, "r = GetV(3, 999)", "-1"},
        {&homunAI, "r = GetV(5, 601)", "700"},
        {&homunAI, "local x, y = GetV(1, 601); r = x .. ',' .. y", "6,6"},
        {&homunAI, "local x, y = GetV(1, 700); r = x .. ',' .. y", "-1,-1"},
        {&mercAI, "local x, y = GetV(1, 700); r = x .. ',' .. y", "9,9"},
        {&homunAI, "r = GetV(7, 601)", "1"},
        {&mercAI, "r = GetV(12, 602)", "4"},
        {&homunAI, "r = IsMonster(700) .. IsMonster(701) .. IsMonster(601) .. IsMonster(999)", "1000"},
        {&homunAI, "local t = GetActors(); r = #t .. ':' .. t[#t]",
         "5:" + std::to_string(g_identityState.m_accountId)},
        {&homunAI, "local t = GetMsg(601); r = table.concat(t, ',')", "1,11,12"},
        {&homunAI, "local t = GetMsg(601); r = table.concat(t, ',')", "0"},
        {&homunAI, "local t = GetResMsg(601); r = table.concat(t, ',')", "5,21,22"},
        {&homunAI, "local t = GetResMsg(601); r = table.concat(t, ',')", "0"},
        {&homunAI, "r = select('#', GetResMsg(700))", "0"},
        {&homunAI, "r = TraceValue('hello')", "hello"},
        {&homunAI, "r = select('#', Trace('hello'))", "0"},
        {&homunAI, "r = GetTick()", std::to_string(plat::TimeMs())},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(*c.ai, c.chunk), c.result) << c.chunk;
}

TEST_F(MercenaryAITest, SkillRangesAndPositionsWithinReach) {
    CMercenaryAI homunAI(0), mercAI(1);
    Load(homunAI, "function AI(id) end");
    Load(mercAI, "function AI(id) end");
    CSkillInfo heal;
    // Each companion has its own skill list, so 8001 must be found for the homunculus and 8201 for
    // the mercenary.
    heal.m_nId = 8001;
    heal.m_nRange = 3;
    g_skillState.m_homunSkillList.push_back(heal);
    CSkillInfo arrow;
    arrow.m_nId = 8201;
    arrow.m_nRange = 2;
    g_skillState.m_mercSkillList.push_back(arrow);
    // The flag is up just for the call that marks the monster and is down again before a script
    // function runs.
    g_companionState.m_isHomunPresent = 1;
    world->AddToIdList(kMonster);
    g_companionState.m_isHomunPresent = 0;
    // A second monster below the mercenary, so that the way toward it has a y direction opposite
    // to that of the monster on (9, 9).
    Spawn(703, 1002, 8, 2)->m_actorKind = 5;
    // The homunculus stands on (6, 6), the mercenary on (6, 7); the monster on (9, 9).
    struct Case {
        CMercenaryAI* ai;
        // The expected cells fit a step of the skill's range along the line from target to
        // companion, with each part cut toward zero. From (9, 9) to (6, 6) with range 3 the parts
        // are −2.12 and −2.12, which gives (7, 7). From (8, 2) to (6, 7) with range 2 they are
        // −0.74 and 1.86, which gives (8, 3).
        const char* chunk;
        const char* result;
    } cases[] = {
        {&homunAI, "r = GetV(6, 601, 8001)", "3"},
        {&homunAI, "r = GetV(14, 601, 8001, 1)", "3"},
        {&homunAI, "r = GetV(6, 601, 8099)", "1"},
        {&mercAI, "r = GetV(6, 602, 8201)", "2"},
        // Three cells from the monster toward the homunculus; two toward the mercenary is the
        // player's own cell, which no companion is sent to: the mercenary stays where it is.
        {&homunAI, "local x, y = GetV(13, 700, 8001, 1); r = x .. ',' .. y", "7,7"},
        {&mercAI, "local x, y = GetV(13, 700, 8201, 1); r = x .. ',' .. y", "6,7"},
        // A target on the other side in y is approached from its own side, not pushed away.
        {&mercAI, "local x, y = GetV(13, 703, 8201, 1); r = x .. ',' .. y", "8,3"},
        // Without a skill the range is 0: the cell stays.
        {&mercAI, "local x, y = GetV(1, 700); r = x .. ',' .. y", "9,9"},
        // The companions themselves are never moved.
        {&mercAI, "local x, y = GetV(13, 601, 8201, 1); r = x .. ',' .. y", "6,6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(*c.ai, c.chunk), c.result) << c.chunk;

    // The command target's talk radius widens a smaller range.
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    ASSERT_EQ(luaL_dostring(lua->GetState(), "function GetNpcLocationRadius(job) return 5 end"), 0);
    // The global takes over the script, and the hook set next reads it from there, so the script
    // has to stay until the hook is removed.
    g_dataState.m_luaScript = std::move(lua);
    GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
    // The last of the six numbers names the target of the command.
    int32_t block[6] = {0, 0, 0, 0, 0, kMonster};
    homun->SetInfoBlockA(block, 0);
    // The larger of the two counts: the skill reaches 3 and the talk radius 5.
    EXPECT_EQ(Eval(homunAI, "r = GetV(6, 601, 8001)"), "5");
    // The hook goes before the script it returns. The skill lists are global too and would give
    // later tests skills they did not add.
    GetDataHooks().mainScript = nullptr;
    g_dataState.m_luaScript.reset();
    g_skillState.m_homunSkillList.clear();
    g_skillState.m_mercSkillList.clear();
}

TEST_F(MercenaryAITest, AttackRangesAndSkillReachesByLevel) {
    CMercenaryAI homunAI(0), mercAI(1);
    Load(homunAI, "function AI(id) end");
    Load(mercAI, "function AI(id) end");
    CSkillInfo heal;
    heal.m_nId = 8001;
    heal.m_nRange = 3;
    // The learnt level matters in this test, because a script asking for another level gets a
    // different reach.
    heal.m_nLevel = 2;
    g_skillState.m_homunSkillList.push_back(heal);
    CSkillInfo bash;
    bash.m_nId = 5;
    bash.m_nRange = 1;
    bash.m_nLevel = 10;
    g_skillState.m_skillList.push_back(bash);
    CSkillInfo granted;
    granted.m_nId = 2000;
    granted.m_nRange = 4;
    granted.m_nLevel = 3;
    g_skillState.m_grantedSkillList.push_back(granted);
    g_companionState.m_homunAttackRange = 2;
    // The data script adds the asked level and takes off the learnt one.
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    // The function hands back both levels as they came, so the change in range is simply the asked
    // level minus the learnt one.
    ASSERT_EQ(luaL_dostring(lua->GetState(), "function GetSkillAttackRange(id, level, own) return level, own end"),
              0);
    g_dataState.m_luaScript = std::move(lua);

    // Skill 5 is learnt at level 10 with range 1, so level 12 gives 1 + 12 − 10 = 3. Skill 8001 at
    // level 5 gives 3 + 5 − 2 = 6. The granted skill 2000 keeps its 4 although level 9 is asked,
    // and an unknown skill reaches 1.
    const struct {
        int skill, level, range;
    } reaches[] = {{10000, 1, 5}, {5, 10, 1}, {5, 12, 3}, {8001, 5, 6}, {2000, 9, 4}, {9999, 1, 1}};
    for (const auto& r : reaches)
        EXPECT_EQ(CGameMode::GetSkillAttackRange(r.skill, r.level), r.range) << r.skill << " at " << r.level;

    // The homunculus stands on (6, 6), the mercenary on (6, 7), the monster on (9, 9).
    struct Case {
        CMercenaryAI* ai;
        // GetV 4 reads the attack range and 14 the reach of a skill at a level. In the last two
        // rows that reach moves the cell: with 3 the mercenary gets (7, 8), with 6 it gets (5, 6),
        // past its own column.
        const char* chunk;
        const char* result;
    } cases[] = {
        {&homunAI, "r = GetV(4, 601)", "2"},
        {&homunAI, "r = GetV(4, 999)", "-1"},
        {&mercAI, "r = GetV(4, 602)", "-1"}, // no range sent for the mercenary
        {&homunAI, "r = GetV(14, 601, 8001, 5)", "6"},
        {&homunAI, "r = GetV(14, 601, 8001, 2)", "3"},
        {&homunAI, "r = GetV(14, 601, 8099, 5)", "1"},
        {&mercAI, "local x, y = GetV(13, 700, 8001, 2); r = x .. ',' .. y", "7,8"},
        {&mercAI, "local x, y = GetV(13, 700, 8001, 5); r = x .. ',' .. y", "5,6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(*c.ai, c.chunk), c.result) << c.chunk;
    g_dataState.m_luaScript.reset();
    g_skillState.m_homunSkillList.clear();
    g_skillState.m_skillList.clear();
    g_skillState.m_grantedSkillList.clear();
    g_companionState.m_homunAttackRange = 0;
}

TEST_F(MercenaryAITest, BlockedCellsGiveWayToUsableCellsNearby) {
    // A local socket stands in for the zone server. The order is connect, then accept, so that
    // what the script sends can be read back as bytes.
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    CMercenaryAI homunAI(0), mercAI(1);
    Load(homunAI, "function AI(id) end");
    Load(mercAI, "function AI(id) end");
    CSkillInfo arrow;
    arrow.m_nId = 8201;
    arrow.m_nRange = 2;
    g_skillState.m_mercSkillList.push_back(arrow);
    Spawn(703, 1002, 8, 2)->m_actorKind = 5;
    // Sets the type of cells: 1 blocks them and 0 opens them again.
    const auto block = [this](std::initializer_list<std::pair<int, int>> cells, int type) {
        for (const auto& [x, y] : cells)
            attr->GetCell(x, y)->type = type;
    };
    // A wall down column 3 shuts off the cells west of it; (4, 4) is blocked on its own.
    for (int y = 0; y < 16; ++y)
        block({{3, y}}, 1);
    block({{4, 4}}, 1);
    // (4, 4) gives way to (5, 4) on the line toward the player on (8, 8); behind the wall nothing
    // can be reached, so nothing is sent.
    EXPECT_EQ(Eval(homunAI, "Move(601, 4, 4); Move(601, 1, 1); r = 1"), "1");
    // Packets wait in the connection until they are flushed, so reading before this would find
    // nothing.
    conn.FlushSend();
    // Command 0x0232, the id 601, then the cell in three bytes: ten bits x, ten bits y and four
    // bits left at zero. For (5, 4) that is 01 40 40. No second packet follows, so the move to (1,
    // 1) was dropped.
    EXPECT_EQ(peer.Read(9), (std::vector<uint8_t>{0x32, 0x02, 0x59, 0x02, 0, 0, 0x01, 0x40, 0x40}));
    EXPECT_TRUE(peer.Read(1, 50).empty());

    // Two cells from the monster on (8, 2) toward the mercenary on (6, 7) is (8, 3).
    const char* reach = "local x, y = GetV(13, 703, 8201, 1); r = x .. ',' .. y";
    EXPECT_EQ(Eval(mercAI, reach), "8,3");
    block({{8, 3}}, 1);
    EXPECT_EQ(Eval(mercAI, reach), "9,3") << "the first usable cell beside it";
    block({{8, 3}}, 0);
    // The cell (8, 3) is open again here, but the eight cells around it are blocked. A usable cell
    // that cannot be reached is therefore refused as well.
    block({{7, 2}, {8, 2}, {9, 2}, {7, 3}, {9, 3}, {7, 4}, {8, 4}, {9, 4}}, 1);
    EXPECT_EQ(Eval(mercAI, reach), "6,7") << "walled in: the mercenary's own cell";
    g_skillState.m_mercSkillList.clear();
    // The connection is a single shared object, so it is closed before the next test connects it
    // to a new peer.
    conn.Disconnect();
}

TEST_F(MercenaryAITest, AMoveReachesAtMost24CellsFromTheCompanion) {
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    CMercenaryAI ai(0);
    Load(ai, "function AI(id) end");
    // On a 64 × 64 map the player stands on (32, 32) and the homunculus on (30, 30).
    attr->SetSize(64, 64);
    // The cell of an unmoved actor depends on the map size, since world positions count from the
    // middle of the map. Going from 16 to 64 cells adds 24, so (6, 6) becomes (30, 30). The
    // distances below rest on this, hence the check.
    int x = 0, y = 0;
    mode->WorldToCell(homun->m_pos.x, homun->m_pos.z, &x, &y);
    ASSERT_EQ(std::make_pair(x, y), std::make_pair(30, 30));
    // The first two goals are 55 − 30 = 25 cells away in x or in y and are refused; the third is
    // 24 away and passes. It comes last, so a refusal must not stop later moves.
    EXPECT_EQ(Eval(ai, "Move(601, 55, 30); Move(601, 30, 55); Move(601, 54, 30); r = 1"), "1");
    conn.FlushSend();
    // Only (54, 30), 24 cells away, is sent.
    EXPECT_EQ(peer.Read(9), (std::vector<uint8_t>{0x32, 0x02, 0x59, 0x02, 0, 0, 0x0D, 0x81, 0xE0}));
    EXPECT_TRUE(peer.Read(1, 50).empty());
    conn.Disconnect();
}

TEST_F(MercenaryAITest, TheHomunculusTargetsItsSideOnBattleMapsAndAlliesInGuildWars) {
    CMercenaryAI ai(0);
    Load(ai, "function AI(id) end");
    TestActor* other = Spawn(720, 1, 10, 10);
    world->m_player->m_guildId = 44;
    // The second number of a relation decides: the guild entered with 0 keeps its member as a
    // target, the one entered with 1 does not.
    g_guildInfo.m_listRelation.push_back({45, 0, "Eastreach"});
    g_guildInfo.m_listRelation.push_back({46, 1, "Velmor"});
    g_positionState.m_playerGroup = 2;
    struct Case {
        // On a battle map the target stays when its team equals the player's group 2. In a guild
        // war it stays for the own guild 44 or the guild 45. On a plain map the target is taken
        // out, and GetMsg answers 3,0.
        int battle, guildWar, team, guild;
        const char* result;
    } cases[] = {{1, 0, 2, 0, "3,720"}, {1, 0, 1, 0, "3,0"},  {0, 1, 0, 44, "3,720"},
                 {0, 1, 0, 45, "3,720"}, {0, 1, 0, 46, "3,0"}, {0, 0, 0, 45, "3,0"}};
    for (const Case& c : cases) {
        world->m_isBattleMap = c.battle;
        world->m_isGuildWarMap = c.guildWar;
        other->m_groupValue = static_cast<uint8_t>(c.team);
        other->m_guildId = c.guild;
        // Filled anew for each row, because GetMsg empties the block when it reads it.
        int32_t block[6] = {3, 0, 0, 0, 0, 720};
        homun->SetInfoBlockA(block, 0);
        EXPECT_EQ(Eval(ai, "r = table.concat(GetMsg(601), ',')"), c.result)
            << c.battle << c.guildWar << " team " << c.team << " guild " << c.guild;
    }
    // These flags and lists outlive the row loop and would change what later checks accept as a
    // target.
    world->m_isBattleMap = world->m_isGuildWarMap = 0;
    g_positionState.m_playerGroup = 0;
    g_guildInfo.m_listRelation.clear();
}

TEST_F(MercenaryAITest, SkillObjectUsesKnownSkillsAndAnswersForTargetedOnes) {
    CMercenaryAI ai(0);
    Load(ai, "function AI(id) end");
    for (int id : {8021, 8001}) {
        CSkillInfo skill;
        skill.m_nId = id;
        g_skillState.m_homunSkillList.push_back(skill);
    }
    std::vector<std::string> msgs;
    // The hook notes the two messages of interest as text, the skill request 69 and the hold 26,
    // in the order sent. It refers to the local list, so it has to be removed before the test
    // returns.
    CGameMode::s_onMsg = [&msgs](int m, intptr_t a, intptr_t b, intptr_t c) {
        if (m == 69 || m == 26)
            msgs.push_back(std::to_string(m) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                           std::to_string(c));
    };
    // The standing homunculus uses its skills on the player.
    const std::string player = std::to_string(g_identityState.m_accountId);
    const struct {
        int skill;
        // The count of values SkillObject returned, then the first of them. Skill 8001 is used
        // just like 8021 but returns nothing, so the return value does not tell whether a skill
        // was sent.
        const char* result;
        std::vector<std::string> msgs;
    } cases[] = {
        {8021, "1 true", {"69 8021 " + player + " 2", "26 0 0 0"}}, // a targeted skill
        {8001, "0 nil", {"69 8001 " + player + " 2", "26 0 0 0"}},
        {8005, "0 nil", {}}, // not in the homunculus's list
        {5, "0 nil", {}},    // no companion skill
    };
    for (const auto& c : cases) {
        msgs.clear();
        // The braces gather whatever the function returns, so a call without a result gives an
        // empty table instead of an error.
        EXPECT_EQ(Eval(ai, "local t = {SkillObject(601, 2, " + std::to_string(c.skill) + ", " + player +
                               ")}; r = #t .. ' ' .. tostring(t[1])"),
                  c.result)
            << c.skill;
        EXPECT_EQ(msgs, c.msgs) << c.skill;
    }
    CGameMode::s_onMsg = nullptr;
    g_skillState.m_homunSkillList.clear();
}

TEST_F(MercenaryAITest, PlayersAreMonstersOnlyWherePlayersFight) {
    CMercenaryAI ai(0);
    Load(ai, "function AI(id) end");
    // Job 1 makes this a player, whom IsMonster judges by the map and the guild instead of the
    // actor kind.
    TestActor* other = Spawn(710, 1, 10, 10);
    world->m_player->m_guildId = 44;
    struct Case {
        // On a player-fighting map or with the property flag set, any shown player counts, even
        // one of the own guild 44. In a guild war the own guild is spared, while guild 7 and a
        // player without a guild count.
        int pvp, property, guildWar, guild;
        const char* result;
    } cases[] = {{0, 0, 0, 0, "0"}, {1, 0, 0, 0, "1"}, {0, 1, 0, 44, "1"},
                 {0, 0, 1, 7, "1"}, {0, 0, 1, 44, "0"}, {0, 0, 1, 0, "1"}};
    for (const Case& c : cases) {
        world->m_isPvpMap = c.pvp;
        world->m_mapPropertyFlag = c.property;
        world->m_isGuildWarMap = c.guildWar;
        other->m_guildId = c.guild;
        EXPECT_EQ(Eval(ai, "r = IsMonster(710)"), c.result) << c.pvp << c.property << c.guildWar << c.guild;
    }
    // The hidden bit wins over the map: the map flag set next would by itself make this player a
    // monster.
    other->m_option = 1u << 1;
    world->m_isPvpMap = 1;
    EXPECT_EQ(Eval(ai, "r = IsMonster(710)"), "0") << "hidden";
    world->m_isPvpMap = world->m_mapPropertyFlag = world->m_isGuildWarMap = 0;
}

TEST_F(MercenaryAITest, MoveAttackAndReturnAreSentAsPackets) {
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    CMercenaryAI ai(0);
    Load(ai, "function AI(id) end");
    g_companionState.m_isHomunPresent = 1;
    // Marks just the monster, so the two attacks below differ in that mark: 700 is sent and the
    // pet 701 is not.
    world->AddToIdList(kMonster);
    g_companionState.m_isHomunPresent = 0;
    EXPECT_EQ(Eval(ai, "MoveToOwner(601); Move(601, 5, 7); Attack(601, 700); Attack(601, 701); r = 1"), "1");
    conn.FlushSend();
    // 6 bytes to return, 9 to move and 11 to attack make the 26 read here. The cell (5, 7) is
    // packed as 01 40 70.
    EXPECT_EQ(peer.Read(26), (std::vector<uint8_t>{0x34, 0x02, 0x59, 0x02, 0, 0,                   // return
                                                   0x32, 0x02, 0x59, 0x02, 0, 0, 0x01, 0x40, 0x70, // move
                                                   0x33, 0x02, 0x59, 0x02, 0, 0, 0xBC, 0x02, 0,
                                                   0,    0})); // attack; the unmarked pet is refused
    EXPECT_TRUE(peer.Read(1, 50).empty());
    conn.Disconnect();
}

TEST_F(MercenaryAITest, TheHomunculusLoadsItsScriptOnItsSecondTick) {
    folder.Write("AI/AI.lua", "calls = 0\nfunction AI(id) calls = calls + 1 end\n");
    // A real CNpc instead of a test actor, because the loading of the script is part of its own
    // tick.
    auto* npc = new CNpc;
    npc->m_gid = 610;
    npc->m_actorKind = 8;
    npc->SetJob(6001);
    world->m_objectList.push_back(npc);
    world->m_actorList.push_back(npc);
    // The id is set before the first tick, since the actor has to be recognised as the player's
    // homunculus to get an AI.
    g_companionState.m_homunId = 610;
    // The first tick creates the AI object without a script or gauge; the second one loads the
    // script and adds the gauge.
    Tick();
    ASSERT_NE(npc->m_homunAI, nullptr);
    EXPECT_FALSE(npc->m_homunAI->IsValid());
    EXPECT_EQ(npc->m_companionGauge, nullptr);
    Tick();
    EXPECT_TRUE(npc->m_homunAI->IsValid());
    EXPECT_NE(npc->m_companionGauge, nullptr);
    // Loading does not call the script. The first call comes with this later tick, so the count is
    // 1.
    Tick(200);
    EXPECT_EQ(Eval(*npc->m_homunAI, "r = calls"), "1");
}

TEST_F(MercenaryAITest, TheUserScriptIsACopyOfTheStandardOne) {
    folder.Write("AI/AI.lua", "function AI(id) end\n");
    // A pointer to the global switch itself, so the value set through it is put back to 0 after
    // the ticks.
    int* userAI = GetCmdOnOffVariable(164); // "/hoai"
    ASSERT_NE(userAI, nullptr);
    *userAI = 1;
    auto* npc = new CNpc;
    npc->m_gid = 610;
    npc->m_actorKind = 8;
    npc->SetJob(6001);
    world->m_objectList.push_back(npc);
    world->m_actorList.push_back(npc);
    g_companionState.m_homunId = 610;
    // Two ticks, because the script, and with it the copy, is not touched before the second one.
    Tick();
    Tick();
    *userAI = 0;
    std::vector<uint8_t> copy;
    // The user folder starts out empty here; the file must have been copied byte for byte from the
    // standard script, and the AI must be running afterwards.
    ASSERT_TRUE(plat::fs::ReadFile("AI/USER_AI/AI.lua", copy));
    EXPECT_EQ(std::string(copy.begin(), copy.end()), "function AI(id) end\n");
    EXPECT_TRUE(npc->m_homunAI->IsValid());
}

TEST_F(MercenaryAITest, TheDefaultScriptsFollowTheOwnerAndAttackMarkedTargets) {
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    // Writes the scripts that a client is delivered with, so this test runs them as they are
    // instead of a short stand-alone chunk.
    for (const auto& [path, content] : mkclient::CompanionFiles())
        folder.Write(path, content);
    // The player stands on (8, 8), the homunculus on (7, 7): within reach, nothing is sent.
    homun->m_pos = Centre(7, 7);
    CMercenaryAI ai(0);
    ASSERT_EQ(ai.LoadScript("./AI/AI.lua"), 0);
    EXPECT_EQ(ai.Process(kHomun), 0);
    conn.FlushSend();
    EXPECT_TRUE(peer.Read(1, 50).empty());
    // Far from the player it returns to its owner.
    homun->m_pos = Centre(1, 1);
    // One full interval between the steps, or Process would return 0 without calling the script
    // and nothing would be sent.
    Advance(140);
    EXPECT_EQ(ai.Process(kHomun), 0);
    conn.FlushSend();
    EXPECT_EQ(peer.Read(6), (std::vector<uint8_t>{0x34, 0x02, 0x59, 0x02, 0, 0}));
    // A marked monster next to it is attacked.
    g_companionState.m_isHomunPresent = 1;
    // Marked after the return was checked, so the script had no target while it was walking back.
    world->AddToIdList(kMonster);
    g_companionState.m_isHomunPresent = 0;
    homun->m_pos = Centre(9, 8);
    Advance(140);
    EXPECT_EQ(ai.Process(kHomun), 0);
    conn.FlushSend();
    // The attack 0x0233 on 700 is the first packet after the move next to the monster.
    EXPECT_EQ(peer.Read(11), (std::vector<uint8_t>{0x33, 0x02, 0x59, 0x02, 0, 0, 0xBC, 0x02, 0, 0, 0}));
    EXPECT_TRUE(ai.IsValid());

    // The mercenary's script is checked just for loading and running once without an error; what
    // it sends is not read.
    CMercenaryAI mercAI(1);
    EXPECT_EQ(mercAI.LoadScript("./AI/AI_M.lua"), 0);
    EXPECT_EQ(mercAI.Process(kMerc), 0);
    EXPECT_TRUE(mercAI.IsValid());
    conn.Disconnect();
}

} // namespace

namespace {

TEST_F(MercenaryAITest, SkillGroundAsksForTheCellSkillOfACompanionThatMayUseIt) {
    CMercenaryAI homunAI(0), mercAI(1);
    Load(homunAI, "function AI(id) end");
    Load(mercAI, "function AI(id) end");
    std::vector<std::string> msgs;
    // Message 70 brings a pointer to four numbers: the skill, the cell's x and y, and the level.
    // They are turned into text at once, because the pointer belongs to the sender.
    CGameMode::s_onMsg = [&msgs](int m, intptr_t a, intptr_t, intptr_t) {
        if (m == 70) {
            const auto* r = reinterpret_cast<const int32_t*>(a);
            msgs.push_back("70 " + std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) +
                           " " + std::to_string(r[3]));
        } else if (m == 26) {
            msgs.push_back("26");
        }
    };
    const struct {
        CMercenaryAI* ai;
        const char* chunk;
        // Whether the monster is marked before the call. The same call by the homunculus sends
        // nothing without the mark and both messages with it.
        bool marked;
        // Given to both companions, though just the one named in the chunk matters. A mercenary in
        // the attack state gets the hold 26 without the skill 70.
        int state;
        std::vector<std::string> msgs;
    } cases[] = {
        // The homunculus uses a cell skill only once a target was marked.
        {&homunAI, "SkillGround(601, 3, 8009, 12, 14)", false, ACTOR_STAND, {}},
        {&homunAI, "SkillGround(601, 3, 8009, 12, 14)", true, ACTOR_STAND, {"70 8009 12 14 3", "26"}},
        // The mercenary needs no mark; while busy it only holds.
        {&mercAI, "SkillGround(602, 2, 8210, 5, 6)", false, ACTOR_STAND, {"70 8210 5 6 2", "26"}},
        {&mercAI, "SkillGround(602, 2, 8210, 5, 6)", false, ACTOR_ATTACK, {"26"}},
        // No companion skill, or no companion: nothing.
        {&homunAI, "SkillGround(601, 1, 28, 5, 6)", true, ACTOR_STAND, {}},
        {&homunAI, "SkillGround(700, 1, 8009, 5, 6)", true, ACTOR_STAND, {}},
    };
    for (const auto& c : cases) {
        msgs.clear();
        // Clears the mark of the row before, so each row starts unmarked.
        world->ClearIdList();
        if (c.marked) {
            g_companionState.m_isHomunPresent = 1;
            world->AddToIdList(kMonster);
            g_companionState.m_isHomunPresent = 0;
        }
        homun->SetState(c.state, 1);
        merc->SetState(c.state, 1);
        EXPECT_EQ(Eval(*c.ai, std::string(c.chunk) + "; r = 1"), "1") << c.chunk;
        EXPECT_EQ(msgs, c.msgs) << c.chunk << " marked " << c.marked;
    }
    // The hook refers to the local list and must not stay behind when the test ends.
    CGameMode::s_onMsg = nullptr;
    world->ClearIdList();
}

} // namespace
