// The C functions of the main script state as the scripts call them, the chat-command switches,
// the hot-key lists, and the values the start-up scripts hand over (level settings, blinking items,
// shadow sizes).
#include "SocialFixture.h"

#include "app/ClientInfo.h"
#include "app/WinMain.h"
#include "platform/time/Random.h"
#include "state/GameStateChat.h"
#include "state/GameStateData.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLevels.h"
#include "state/GameStateOptions.h"
#include "state/GameStateSkills.h"
#include "state/GameStateWindows.h"
#include "state/ScriptFunctions.h"

namespace {

// Runs Lua chunks against the C functions registered for the main script state and checks both the
// returned values and the global state objects they change. The traffic goes both ways: some tests
// call C functions from a chunk, others define Lua functions that the game state then calls. Both
// directions use the one script state held in g_dataState. SetUp makes a new one for each test, so
// Lua globals such as Calls or Rows do not reach the next test, while the C++ globals have to be
// cleared or set back by hand.
class ScriptFunctions : public SocialTest {
  protected:
    void SetUp() override {
        SocialTest::SetUp();
        InstallScriptFunctions();
        auto lua = std::make_unique<CLuaScript>();
        lua->Open();
        // Handed over last, once it is open; Run and the game state both take the script from
        // here.
        g_dataState.m_luaScript = std::move(lua);
    }
    void TearDown() override {
        g_dataState.m_luaScript.reset();
        SocialTest::TearDown();
    }
    /// Runs a chunk; its results as texts ("nil" for none), or the error text with "error: ".
    static std::vector<std::string> Run(const std::string& chunk) {
        // Clearing the stack first makes the results start at index 1, whatever an earlier call
        // left behind.
        lua_State* L = g_dataState.m_luaScript->GetState();
        lua_settop(L, 0);
        // When loading fails the call is skipped, and either failure leaves its message on top of
        // the stack, so one read at -1 serves both.
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
            std::string e = std::string("error: ") + lua_tostring(L, -1);
            lua_settop(L, 0);
            return {e};
        }
        std::vector<std::string> out;
        // A chunk may return strings, numbers and nil only: lua_tostring gives a null pointer for
        // a boolean or a table, and no std::string can be built from that.
        for (int i = 1; i <= lua_gettop(L); ++i)
            out.emplace_back(lua_isnil(L, i) ? "nil" : lua_tostring(L, i));
        lua_settop(L, 0);
        return out;
    }
    // The first result alone. "(none)" means that the chunk ran and returned nothing, which
    // differs from a returned nil or empty string. An error comes back as text too, so a test that
    // ignores the result notices a failed chunk only through its later checks.
    static std::string One(const std::string& chunk) {
        auto r = Run(chunk);
        return r.empty() ? "(none)" : r[0];
    }
};

// Red is the lowest byte of a colour: 255 + 128 x 256 = 33023. A component of 256 keeps only its
// low 8 bits and becomes 0.
TEST_F(ScriptFunctions, AnswersOfTheSmallFunctions) {
    struct Case {
        const char* chunk;
        std::string result;
    } cases[] = {
        {"return RGB(255, 128, 0)", "33023"},
        {"return RGB(256, 0, 0)", "0"},
        {"return RGB(1.9, 0, -1)", "16711681"}, // truncated, then the low 8 bits: 1 + 255 x 65536
        {"return c_GetMsgString(-1)", ""},
        {"return c_GetMsgString(3534)", "NO MSG : 3534"},
        {"return TraceValue('a', 'b')", "b"}, // the last argument comes back
        {"return c_GetCmdOnOffValue('/nothing')", "-1"},
        {"return RGB({}, 0, 0)", "error: "},
        {"return c_AddSkillList(0, 1)", "error: "},
    };
    for (const Case& c : cases) {
        const std::string got = One(c.chunk);
        // Only the prefix is compared for failing calls, so the cases do not depend on the wording
        // of the Lua message.
        if (c.result == "error: ")
            EXPECT_EQ(got.rfind("error: ", 0), 0u) << c.chunk << " gave " << got;
        else
            EXPECT_EQ(got, c.result) << c.chunk;
    }
    // The first argument goes to the box, while the case above shows the last one coming back.
    EXPECT_EQ(boxes, std::vector<std::string>{"a"}) << "TraceValue shows its text";
}

// The return value is the position within the window's own list, which is why General and Party
// both get 0 and Guild, second in its list, gets 1. The limit of ten counts both lists together:
// eight in the first and two in the second, after which the answer is -1.
TEST_F(ScriptFunctions, SubChatWindowsUpToTen) {
    EXPECT_EQ(One("return SetSubChatWndList('On', 'General', 0, 0, 400, 120)"), "0");
    EXPECT_EQ(One("return SetSubChatWndList('Off', 'Party', 1, 2, 3, 4)"), "0");
    EXPECT_EQ(One("return SetSubChatWndList('on', 'Guild', 1, 2, 3, 4)"), "1") << "only \"On\" exactly";
    for (int i = 0; i < 7; ++i)
        One("SetSubChatWndList('On', 'Tab', 0, 0, 10, 10)");
    EXPECT_EQ(One("return SetSubChatWndList('On', 'Eleventh', 0, 0, 10, 10)"), "-1");
    EXPECT_EQ(g_chatState.m_subChatWndDefs[0].size() + g_chatState.m_subChatWndDefs[1].size(), 10u);
    const auto& party = g_chatState.m_subChatWndDefs[1].at(0);
    EXPECT_EQ(party.name, "Party");
    EXPECT_EQ(std::vector<int>({party.x, party.y, party.width, party.height}),
              std::vector<int>({1, 2, 3, 4}));

    // Option numbers are counted from 1, so option 3 lands in element 2, and the value 5 is stored
    // as 1. The next three calls must change nothing: 23 and 0 lie outside 1 to 22, and there is
    // no window 42.
    One("SetSubChatWndOption('On', 0, 3, 5)");
    One("SetSubChatWndOption('On', 0, 23, 1)");
    One("SetSubChatWndOption('On', 0, 0, 1)");
    One("SetSubChatWndOption('On', 42, 1, 1)");
    const auto& general = g_chatState.m_subChatWndDefs[0].at(0);
    std::array<uint8_t, 22> expected{};
    expected[2] = 1;
    EXPECT_EQ(general.options, expected);
}

// Two numbers stand for a range: 58 answers with one of 58 to 63 and 81 with one of 81 to 87; 4
// comes back as it is. The value returned must be the very one sent to the mode, hence the
// comparison with first and second at the end.
TEST_F(ScriptFunctions, EmotionsAreRequestedFromTheMode) {
    plat::SeedRandom(7);
    const int first = std::stoi(One("return c_ReqEmotion(58)"));
    EXPECT_GE(first, 58);
    EXPECT_LE(first, 63);
    const int second = std::stoi(One("return c_ReqEmotion(81)"));
    EXPECT_GE(second, 81);
    EXPECT_LE(second, 87);
    EXPECT_EQ(One("return c_ReqEmotion(4)"), "4");
    EXPECT_EQ(One("return c_ReqEmotion(-5)"), "-5");
    EXPECT_EQ(mode.Args(31), (std::vector<intptr_t>{first, second, 4})) << "nothing sent for -5";
}

TEST_F(ScriptFunctions, SwitchesOfTheChatCommands) {
    One("c_SetCmdOnOffList('/itemsnap', 1) c_SetCmdOnOffList('/noctrl', 300) c_SetCmdOnOffList('', 1) "
        "c_SetCmdOnOffList('/nothing', 1)");
    EXPECT_EQ(g_optionState.m_isItemSnap, 1);
    EXPECT_EQ(g_optionState.m_isNoCtrl, 300);
    // The setter keeps the whole 300, but the getter returns only the low byte: 300 - 256 = 44.
    EXPECT_EQ(One("return c_GetCmdOnOffValue('/noctrl')"), "44") << "read as one byte";
    EXPECT_EQ(One("return c_GetCmdOnOffValue('/itemsnap')"), "1");
}

// Each rejected entry has a single thing wrong with it, so the tab sizes show that each check
// works by itself. The last three arguments of an accepted entry become m_values in the same
// order.
TEST_F(ScriptFunctions, SkillTreeEntriesAndWhatTheyNeed) {
    One("c_AddSkillList(0, 28, 'Heal', 3, 1, 0)");
    One("c_AddSkillList(0, 29, '', 4, 1, 0)");          // no name
    One("c_AddSkillList(1, 30, 'Blessing', -1, 1, 0)"); // no cell
    One("c_AddSkillList(1, 31, 'Guard', 2, -1.5, 0)");  // value A truncates to -1
    One("c_AddSkillList(7, 32, 'Far', 2, 1, 0)");       // a tab the game state does not keep
    One("c_AddSkillList(2, 33, 'Ward', 5, 2, 9)");
    EXPECT_EQ(g_skillState.m_skillTreeTabs[0].size(), 1u);
    EXPECT_EQ(g_skillState.m_skillTreeTabs[1].size(), 0u);
    ASSERT_EQ(g_skillState.m_skillTreeTabs[2].size(), 1u);
    const CSkillInfo& ward = g_skillState.m_skillTreeTabs[2].front();
    EXPECT_STREQ(ward.m_pszIdName, "Ward");
    EXPECT_EQ(std::vector<int>(std::begin(ward.m_values), std::end(ward.m_values)),
              std::vector<int>({5, 2, 9}));
    // Needs are stored flat, as the needed id followed by its number. Only the first call adds a
    // pair: the second has no valid needed id, and skill 99 is in none of the tabs.
    One("c_AddNeedSkillList(33, 28, 3) c_AddNeedSkillList(33, -1, 3) c_AddNeedSkillList(99, 28, 1)");
    EXPECT_EQ(g_skillState.m_skillTreeTabs[2].front().m_extra, (std::vector<int>{28, 3}));
}

TEST_F(ScriptFunctions, UserFilesMoveOnceAndOnlyInsideTheClientFolder) {
    EnterClientFolder();
    WriteAll("old/keys.txt", "a");
    // The backslashes are escaped twice, once for C++ and once for Lua, so the function receives
    // SaveData\moved. The target folder does not have to exist beforehand.
    One("c_ChangeDirectoryOfDatas('keys.txt', 'old', 'SaveData\\\\moved')");
    EXPECT_EQ(ReadAll("SaveData/moved/keys.txt"), "a");
    EXPECT_FALSE(std::filesystem::exists("old/keys.txt"));

    WriteAll("old/keys.txt", "b");
    One("c_ChangeDirectoryOfDatas('keys.txt', 'old', 'SaveData\\\\moved')");
    EXPECT_EQ(ReadAll("SaveData/moved/keys.txt"), "a") << "the new file exists: both stay";
    EXPECT_EQ(ReadAll("old/keys.txt"), "b");

    // The source file exists and none of these targets holds a copy, so a refusal can only come
    // from the path check. The last target enters a folder first and then climbs one level too
    // far.
    for (const char* target : {"..\\outside", "/tmp", "C:\\Games", "a\\..\\..\\up"})
        EXPECT_FALSE(CGameStateData::ChangeDirectoryOfDatas("keys.txt", "old", target)) << target;
    EXPECT_FALSE(CGameStateData::ChangeDirectoryOfDatas("..\\..\\keys.txt", "old", "new"))
        << "the file name climbs out";
    EXPECT_EQ(ReadAll("old/keys.txt"), "b");
}

TEST_F(ScriptFunctions, CheckedArgumentsOfTheListFunctions) {
    // All three calls share a chunk, and "(none)" shows that none of them raised an error, because
    // an error would come back as text.
    EXPECT_EQ(
        One("SetEmitterInfo(1, 2, 'x') add_ingredient(501, 1) add_cashshop_banner('b.bmp', 'https://x')"),
        "(none)");
    EXPECT_EQ(One("add_ingredient('x')").rfind("error: ", 0), 0u);
    // Without the effect layer the effect setters check their numbers and set nothing.
    EXPECT_EQ(One("SetMagicFloorInfo(1, 2, 3) SetEvilsPawInfo(1, 2, 3, 4) SetOtherEffectInfo(1043, 1, 2, 3) "
                  "SetAnimatedEmitterInfo(1, 2, 3)"),
              "(none)");
    // Wrong types and missing arguments must both raise a Lua error rather than be read as zero.
    for (const char* bad : {"SetMagicFloorInfo(1, 'x', 3)", "SetEvilsPawInfo(1, 2)",
                            "SetOtherEffectInfo(1, 2, 3)", "SetAnimatedEmitterInfo('x', 2)"})
        EXPECT_EQ(One(bad).rfind("error: ", 0), 0u) << bad;
}

TEST_F(ScriptFunctions, HotKeysAreReadFromTheScripts) {
    EXPECT_EQ(g_optionState.GetHotKeyListSize(1), 0) << "no scripts: nothing offered";
    const HOTKEY_INFO none = g_optionState.GetHotKey(0, 0);
    EXPECT_EQ(none.key + none.modifier, 0);
    EXPECT_FALSE(g_optionState.ResetHotKeys());
    // The script answers by its own list number, one higher than the C++ one. List 1 here
    // therefore asks for list 2 and gets 46, of which 6 entries are hidden, leaving 40. The entry
    // index is passed on unchanged: list 2, entry 4 gives 100 x 3 + 4 = 304.
    One("Calls = {}\n"
        "function GetOriginalHotKeyListSize(list) if list == 2 then return 46 end return 12 end\n"
        "function GetHotKey(list, i) return 100 * list + i, 18, 'Alt + ' .. i, 'cmd' end\n"
        "function ResetTheHotKey(a, b, c, d) Calls[#Calls + 1] = table.concat({a, b, c, d}, ',') end\n");
    EXPECT_EQ(g_optionState.GetHotKeyListSize(0), 12);
    EXPECT_EQ(g_optionState.GetHotKeyListSize(1), 40);
    EXPECT_EQ(g_optionState.GetHotKeyListSize(2), 12);
    const HOTKEY_INFO k = g_optionState.GetHotKey(2, 4);
    EXPECT_EQ(k.key, 304) << "lists are counted from 1 on the scripts' side";
    EXPECT_EQ(k.modifier, 18);
    EXPECT_EQ(k.texts[0], "Alt + 4");
    EXPECT_EQ(k.texts[1], "cmd");
    EXPECT_TRUE(g_optionState.ResetHotKeys());
    // ResetTheHotKey is called exactly twice and in this order; the Lua side records each call's
    // four arguments.
    EXPECT_EQ(One("return table.concat(Calls, ';')"), "1,132,192,18;1,135,36,18");
}

// Only list 1 hides entries. Nothing is hidden up to 30, the 31st is the first hidden one, 35
// gives four rather than five, and the number stops at 6. The largest int is there to show that
// the count neither overflows nor grows with a huge answer.
TEST_F(ScriptFunctions, HiddenEntriesOfTheInterfaceList) {
    struct Case {
        int list, answered, hidden;
    } cases[] = {
        {1, 46, 6}, {1, 31, 1},  {1, 30, 0}, {1, 35, 4},
        {0, 46, 0}, {2, 100, 0}, {1, 0, 0},  {1, 2147483647, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGameStateOptions::CountHiddenHotKeys(c.list, c.answered), c.hidden)
            << c.list << "/" << c.answered;
}

// The name is built from the service's folder and country ending, then the server's suffix, then
// _qm. Servers without a suffix of their own, such as 5, use the plain name, and an unknown
// service gives an empty string.
TEST_F(ScriptFunctions, TheServicesSettingsFile) {
    struct Case {
        int service, server;
        // Dev and QM both lead to _qm; an empty edition adds nothing.
        const char* edition;
        std::string file;
    } cases[] = {
        {0, 0, "Dev", "Lua Files\\service_korea\\ExternalSettings_kr_qm"},
        {0, 0, "", "Lua Files\\service_korea\\ExternalSettings_kr"},
        {0, 1, "QM", "Lua Files\\service_korea\\ExternalSettings_kr_tol_qm"},
        {0, 1, "", "Lua Files\\service_korea\\ExternalSettings_kr_tol"},
        {0, 2, "", "Lua Files\\service_korea\\ExternalSettings_kr_indoor"},
        {0, 5, "", "Lua Files\\service_korea\\ExternalSettings_kr"},
        {12, 1, "", "Lua Files\\service_brazil\\ExternalSettings_br_tol"},
        {2, 0, "", "Lua Files\\service_japan\\ExternalSettings_jp"},
        {9, 0, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGameStateData::GetExternalSettingsFile(c.service, c.server, c.edition), c.file)
            << c.service << "/" << c.server;
}

TEST_F(ScriptFunctions, LevelSettingsAreCheckedForMissingValues) {
    // The integer getter answers -1 for a missing table or key, and the game state stores that -1
    // as it is. Many keys are left out here on purpose, yet a single box is expected.
    One("MaxLevelTable = { BaseLevel = 99, BaseLevel3rd = 175, JobLevelDoram = 60 }\n"
        "Level99AuraTable = { Default99LvAura = 5 }\n"
        "MakeableRace = { Doram = false }\n"
        "function GetTableIntValueForC(t, k) local v = _G[t] and _G[t][k] if v == nil then return -1 end "
        "return v end\n"
        "function GetTableBoolValueForC(t, k) return _G[t][k] == true end\n");
    // Service 9 has no settings file name, so no file can replace the tables defined by the chunk
    // above.
    g_serviceType = 9; // no settings file: the values are still read
    g_dataState.LoadExternalSettings();
    EXPECT_EQ(g_levelState.m_maxLevelTable[0], 99);
    EXPECT_EQ(g_levelState.m_maxLevelTable[1], 175);
    EXPECT_EQ(g_levelState.m_maxLevelTable[2], -1);
    EXPECT_EQ(g_levelState.m_maxLevelTable[13], 60);
    EXPECT_EQ(g_levelState.m_levelAuraTable[0], 5);
    EXPECT_FALSE(g_levelState.m_isDoramMakeable);
    EXPECT_EQ(boxes, std::vector<std::string>{"Error ExternSettings Value"}) << "once for the first twelve";
    // The service type is global and outlives the test. Only EXPECT checks stand before this line,
    // so it is reached even when one of them fails.
    g_serviceType = 0;
}

TEST_F(ScriptFunctions, BlinkingItemsEndAtTheFirstEmptyRow) {
    // The third row, with item 0, ends the list, so 2303 behind it must not be loaded. Rows are
    // counted from 1.
    One("Rows = { { 2301, 80, 255, 1200 }, { 2302, 1, 2, 3 }, { 0, 0, 0, 0 }, { 2303, 1, 1, 1 } }\n"
        "function querytransparentiteminfo(i) local r = Rows[i] return r[1], r[2], r[3], r[4] end\n");
    g_windowState.m_blinkTable.clear();
    g_dataState.LoadTransparentItemInfo();
    ASSERT_EQ(g_windowState.m_blinkTable.size(), 2u);
    // The size is asserted first because operator[] would add an entry for a missing id.
    EXPECT_EQ(g_windowState.m_blinkTable[2301].period, 1200);
    // A broken function and a missing one are failed calls alike: a box names the row.
    for (const char* chunk :
         {"function querytransparentiteminfo(i) error('broken') end\n", "querytransparentiteminfo = nil\n"}) {
        One(chunk);
        // Cleared after the chunk has run, so that only boxes from the load itself are looked at.
        boxes.clear();
        g_dataState.LoadTransparentItemInfo();
        ASSERT_FALSE(boxes.empty()) << chunk;
        EXPECT_NE(boxes.back().find("querytransparentiteminfo // 1 "), std::string::npos) << boxes.back();
    }
}

// A negative answer means that the job has no factor, while 0 is a real factor and is kept, as job
// 7 shows. Both factors are exact in a float, so the maps can be compared directly.
TEST_F(ScriptFunctions, ShadowFactorsKeepOnlyJobsWithAFactor) {
    One("function ReqshadowFactor(job) if job == 7 then return 0 elseif job == 1002 then return 0.5 end "
        "return -1 end\n");
    g_jobState.InitShadowFactors();
    EXPECT_EQ(g_jobState.m_shadowFactorTable, (std::map<int, float>{{7, 0.0f}, {1002, 0.5f}}));
}

} // namespace
