// The start-up chain in a client folder of scripts that record themselves: the order in which the
// data scripts run, the saved chat layout and the new layer tables that decide what runs, the
// status defaults, the map-type property matrix, and the generated folder's tables and NPC looks.
#include "SocialFixture.h"

#include "NaviTables.h"
#include "data/tables/MapPropertyMgr.h"
#include "data/tables/MsgString.h"
#include "mkclient/ActorData.h"
#include "mkclient/ClientData.h"
#include "mkclient/PcData.h"
#include "mkclient/TableScripts.h"
#include "res/UIResourceMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateData.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLevels.h"
#include "state/GameStateMap.h"
#include "state/GameStateOptions.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShops.h"
#include "state/GameStateSprites.h"
#include "state/GameStateWallet.h"
#include "state/GameStateWindows.h"
#include "state/ScriptFunctions.h"
#include "ui/windows/worldmap/WorldMapNodes.h"

#include <lauxlib.h>

#include <algorithm>
#include <array>
#include <set>
#include <sstream>

namespace {

// Runs the start-up chain in a temporary client folder and judges it by what the scripts leave
// behind. Small Lua files append their names to a global table, which is read back to compare the
// order in which they ran. Other tests write the generated client files into the folder, load them
// and check that the names built from the tables lead to files in the generated set. The folder
// has to be entered before anything is written, since the paths are relative to the working
// directory. The status defaults, the map-type parser and the list of script functions are checked
// directly.
class StartupData : public SocialTest {
  protected:
    void SetUp() override {
        SocialTest::SetUp();
        EnterClientFolder();
        // LoadLuaFiles then starts without a script object, so no globals of an earlier state can
        // mix with what the files define.
        g_dataState.m_luaScript.reset();
        // Every client folder has the blinking-item table: without it the chain shows a box.
        for (const auto& f : mkclient::StartupFiles())
            if (f.path.find("transparentItem") != std::string::npos)
                WriteAll(f.path, f.content);
    }
    void TearDown() override {
        g_dataState.m_luaScript.reset();
        // Only one test creates the property manager, so its existence is checked before it is
        // destroyed. Left alive, it would carry its matrix into the next test.
        if (CMapPropertyMgr::GetInstance())
            CMapPropertyMgr::DestroyInstance();
        SocialTest::TearDown();
    }
    /// The generated folder's data tables and table scripts written and loaded, as a server of type
    /// 2 reads them.
    static void LoadGeneratedTables() {
        for (const auto& f : mkclient::DataTableFiles())
            WriteAll(f.path, f.content);
        for (const auto& f : mkclient::GameTableScripts())
            WriteAll(f.path, f.content);
        // The type has to be set before LoadDataFiles, which reads the tables according to it. It
        // is a global, so the tests that call this put it back to 0 at their end.
        g_serverType = 2;
        g_dataState.LoadDataFiles();
    }
    /// Where the generated folder keeps a file the client names (code page, '\\' separated,
    /// under "data").
    static std::string GeneratedPath(const std::string& clientName) {
        // The client's name is in code page 949 while the generated paths are UTF-8 with forward
        // slashes, so both are converted before a lookup. A plain name such as sprite\a.spr
        // becomes data/sprite/a.spr.
        std::string out = "data/" + plat::codepage::ToUtf8(clientName, 949);
        std::replace(out.begin(), out.end(), '\\', '/');
        return out;
    }
    /// A data script (under the scripts' folder) that appends its name to the global `Ran`.
    static void Recorder(const std::string& name, const std::string& more = "") {
        // The file goes to a path with forward slashes, but the recorded name keeps its
        // backslashes, as the expected lists are written. Whichever script runs first creates the
        // table. The extra text comes last, so it can add globals without disturbing the record.
        WriteAll("data/LuaFiles514/" + Slashes(name) + ".lua",
                 "Ran = Ran or {}\nRan[#Ran + 1] = '" + Escaped(name) + "'\n" + more);
    }
    /// A file of the client folder itself (no scripts' folder) that records itself the same way.
    static void UserRecorder(const std::string& name, const std::string& more = "") {
        WriteAll(Slashes(name) + ".lua", "Ran = Ran or {}\nRan[#Ran + 1] = '" + Escaped(name) + "'\n" + more);
    }
    // Doubles each backslash, because the name is placed in a Lua string literal, where a single
    // one would start an escape sequence.
    static std::string Escaped(const std::string& s) {
        std::string out;
        for (char c : s)
            out += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return out;
    }
    static std::string Slashes(std::string s) {
        for (char& c : s)
            if (c == '\\')
                c = '/';
        return s;
    }
    // Answers an empty list when no script recorded itself, since the loop is not entered unless
    // the global is a table.
    static std::vector<std::string> Ran() {
        std::vector<std::string> out;
        lua_State* L = g_dataState.m_luaScript->GetState();
        lua_getglobal(L, "Ran");
        for (int i = 1; lua_istable(L, -1); ++i) {
            // Pushes entry i above the table. It must be popped on every path, or index -1 would
            // no longer be the table on the next pass. The first entry that is not a string ends
            // the list.
            lua_rawgeti(L, -1, i);
            if (!lua_isstring(L, -1)) {
                lua_pop(L, 1);
                break;
            }
            // The text is copied before the pop, because Lua may free a string that is no longer
            // on the stack.
            out.emplace_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        // Drops the table or nil that lua_getglobal pushed.
        lua_settop(L, 0);
        return out;
    }
};

TEST_F(StartupData, DataScriptsRunInTheChainsOrder) {
    // A sample of the chain, written out of order on purpose; the user files have no prefix.
    const std::vector<std::string> order = {
        "Lua Files\\DataInfo\\ChangeDirectoryList",
        "Lua Files\\HotKey",
        "SaveData\\UserKeys",
        "Lua Files\\Emotion\\EmotionList_F",
        "Lua Files\\DataInfo\\accName",
        "xofyldas",
        "Lua Files\\ChatWndInfo\\ChatWndInfo",
        "Lua Files\\ChatWndInfo\\ChatWndInfo_F",
        "Lua Files\\SkillInfoz\\skilltreeview",
        "System\\LuaFiles514\\OptionInfo",
        "Lua Files\\OptionInfo\\CmdInfo",
        "Lua Files\\OptionInfo\\OptionInfo_F",
        "SaveData\\OptionInfo",
        "Lua Files\\SprEditInfo\\SmallLayerDir_female",
        "Lua Files\\SprEditInfo\\_New_2DLayerDir_F",
        "Lua Files\\SprEditInfo\\_New_SmallLayerDir_female",
        "Lua Files\\DataInfo\\ShadowTable_F",
        "Lua Files\\datainfo\\tb_cashshop_banner",
    };
    // Writing from last to first makes sure that the order of creation in the folder cannot
    // produce the expected result by chance.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // rfind with position 0 only matches at the start, so this asks whether the name begins
        // with the folder.
        const bool user = it->rfind("SaveData", 0) == 0 || it->rfind("System", 0) == 0;
        user ? UserRecorder(*it) : Recorder(*it);
    }
    g_dataState.LoadLuaFiles();
    // The whole list is compared, so a script that is skipped, run twice or run too early fails
    // here.
    EXPECT_EQ(Ran(), order);
    EXPECT_EQ(g_jobState.m_isNew2DLayerTable, 1);
    // The text after the check is evaluated only when it fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(StartupData, ASavedChatLayoutStandsOnlyWhenItDefinesTheFirstSubWindow) {
    const std::string saved = "SaveData\\ChatWndInfo_U", standard = "Lua Files\\ChatWndInfo\\ChatWndInfo";
    // ran lists the scripts expected to leave a record. A saved file that defines only
    // ChatSubWnd_2 has already run when the standard one is loaded, so both appear. A file with a
    // syntax error records nothing, because Lua compiles the whole file before it runs the first
    // line.
    struct Case {
        const char* what;
        bool savedFile;
        const char* savedBody;
        std::vector<std::string> ran;
    } cases[] = {
        {"no saved layout", false, "", {standard}},
        {"a saved layout with the table", true, "ChatSubWnd_1 = {}\n", {saved}},
        {"a saved layout without it", true, "ChatSubWnd_2 = {}\n", {saved, standard}},
        {"a saved layout that does not run", true, "ChatSubWnd_1 = {\n", {standard}},
    };
    for (const Case& c : cases) {
        // The saved file and the Lua state of the previous case both have to go. A ChatSubWnd_1
        // left over from the second case would make the third look as if its layout had defined
        // the table.
        std::filesystem::remove_all("SaveData");
        g_dataState.m_luaScript.reset();
        Recorder(standard);
        if (c.savedFile)
            WriteAll("SaveData/ChatWndInfo_U.lua", std::string("Ran = Ran or {}\nRan[#Ran + 1] = '") +
                                                       "SaveData\\\\ChatWndInfo_U'\n" + c.savedBody);
        g_dataState.LoadLuaFiles();
        EXPECT_EQ(Ran(), c.ran) << c.what;
    }
}

TEST_F(StartupData, WithoutTheNewLayerTablesTheChainSaysSoAndGoesOn) {
    // This one new layer script is not enough to count as the new tables: it is not run, the box
    // appears and the flag stays 0. The second script comes later in the chain and shows that
    // loading continues.
    Recorder("Lua Files\\SprEditInfo\\_New_BigLayerDir_male");
    Recorder("Lua Files\\DataInfo\\NpcLocationRadius");
    g_dataState.LoadLuaFiles();
    EXPECT_EQ(Ran(), std::vector<std::string>{"Lua Files\\DataInfo\\NpcLocationRadius"});
    EXPECT_EQ(boxes, std::vector<std::string>{"NO!! 2D_LAYER_NEW_TABLE"});
    EXPECT_EQ(g_jobState.m_isNew2DLayerTable, 0);
}

TEST_F(StartupData, TheChainMakesTheDataFolderAndReadsTheDragSwitch) {
    Recorder("Lua Files\\ChatWndInfo\\ChatWndInfo_F", "CanDragWnd = 1\n");
    g_dataState.LoadLuaFiles();
    EXPECT_TRUE(std::filesystem::is_directory("data"));
    EXPECT_EQ(g_optionState.m_bCanDragWnd, 1);
    std::filesystem::remove_all("data");
    Recorder("Lua Files\\ChatWndInfo\\ChatWndInfo_F", "CanDragWnd = 2\n");
    // A fresh state makes sure that the value 2 comes from the rewritten script and not from the
    // globals of the first load.
    g_dataState.m_luaScript.reset();
    g_dataState.LoadLuaFiles();
    EXPECT_EQ(g_optionState.m_bCanDragWnd, 0) << "only 1 lets windows be dragged";
}

TEST_F(StartupData, TheGeneratedFolderLoadsEveryTableWithoutABox) {
    LoadGeneratedTables();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_FALSE(g_mapState.m_mapNameTable.empty());
    EXPECT_FALSE(g_mapState.m_mp3NameTable.empty());
    EXPECT_FALSE(g_mapState.m_indoorRswTable.empty());
    EXPECT_FALSE(g_mapState.m_viewPointTable.empty());
    EXPECT_FALSE(g_mapState.m_fogParameterTable.empty());
    EXPECT_FALSE(g_mapState.m_mapPosTable.empty());
    EXPECT_FALSE(g_mapState.m_minimapExceptionList.empty());
    EXPECT_FALSE(g_shopState.m_buyingStoreItemIds.empty());
    EXPECT_FALSE(g_jobState.m_shadowFactorTable.empty());
    EXPECT_FALSE(g_windowState.m_blinkTable.empty());
    EXPECT_EQ(g_chatState.m_chatCommandTable.size(), 299u);
    EXPECT_EQ(g_chatState.m_shortCutList.size(), 10u);
    EXPECT_EQ(g_levelState.m_maxLevelTable[1], 175);
    EXPECT_EQ(g_jobState.m_isNew2DLayerTable, 1);
    EXPECT_EQ(g_optionState.GetHotKeyListSize(1), 40) << "46 interface keys, six not offered";
    EXPECT_EQ(g_mapState.GetMapDisplayName("demo.rsw"), "Velmor Meadows");
    EXPECT_EQ(g_chatState.m_subChatWndDefs[0].size(), 3u) << "the standard layout defined its three tabs";
    // The first map entry prints the help lines: a folder without them fails in the script.
    CLuaScript* lua = g_dataState.m_luaScript.get();
    // Starts at 0, so a call that fails to fill it is caught by the check for more than zero
    // lines.
    int helpLines = 0;
    // The signature puts arguments before the > and results after it: a string goes in and an
    // integer comes out.
    EXPECT_TRUE(LuaCallFunction(lua, "GetTableSizeForC", "s>d", "HelpMsgStr", &helpLines));
    EXPECT_GT(helpLines, 0);
    // Help lines are counted from 1 up to and including the size, as Lua tables are.
    for (int i = 1; i <= helpLines; ++i) {
        // Set to null on each pass, so a call that returns no text cannot pass with the line
        // before it. The check below also rejects an empty text.
        const char* line = nullptr;
        EXPECT_TRUE(LuaCallFunction(lua, "getHelpMsg", "d>s", i, &line));
        EXPECT_TRUE(line && *line) << "help line " << i;
    }
    // Every switch the generated options keep is a word of the chat commands: one the table does
    // not know is set and saved for nothing.
    lua_State* L = lua->GetState();
    // pairs visits keys in no fixed order, so the words are sorted to keep failure output the same
    // from run to run. They come back as one string separated by spaces.
    ASSERT_EQ(luaL_dostring(L, "local t = {} for k in pairs(DefaultCmdOnOffList) do t[#t + 1] = k end "
                               "table.sort(t) return table.concat(t, ' ')"),
              0);
    // The stream takes its own copy of the text, which is why the Lua string can be popped right
    // after.
    std::istringstream words(lua_tostring(L, -1));
    lua_pop(L, 1);
    for (std::string word; words >> word;) {
        // 3 is the code of a word that is not a command. Starting from it means that a parser that
        // leaves the code untouched also counts as not knowing the word.
        int code = 3;
        std::array<std::string, 3> texts;
        g_chatState.ParseChatCommand(word.c_str(), &code, texts);
        EXPECT_NE(code, 3) << word;
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    g_serverType = 0;
}

// The generated message table read as the client reads it: a text of two lines keeps both (the
// line break written as a backslash and an "n"), and the texts the tour's windows ask for are there.
TEST_F(StartupData, TheGeneratedMessageTableKeepsTextsOfTwoLinesWhole) {
    // Only the data tables are written here. The message table is loaded on its own, without
    // running the start-up chain.
    for (const auto& f : mkclient::DataTableFiles())
        WriteAll(f.path, f.content);
    LoadMsgStringTable();
    const std::string priceRight = GetMsgString(2478);
    EXPECT_NE(priceRight.find("Diru or more"), std::string::npos) << priceRight;
    EXPECT_NE(priceRight.find("\\nIs the price right?"), std::string::npos) << priceRight;
    EXPECT_STREQ(GetMsgString(2479), "Confirm prices of 10 million or more")
        << "the rows after it keep their ids";
    // GetMsgString answers "NO MSG" for an id without a row, so any other text means that the row
    // exists.
    for (int id : {3143, 3144, 3288, 3289, 3302})
        EXPECT_STRNE(GetMsgString(id), "NO MSG") << id;
    ResetMsgStringTable();
}

// The navigation window's preview draws an NPC's stored look: the head and its hair palette,
// named through the generated folder's own tables, must lie in that folder.
TEST_F(StartupData, TheGeneratedFolderHoldsTheHeadOfEveryPreviewedNpc) {
    LoadGeneratedTables();
    g_spriteState.InstallResourceNames();
    // The sprite files are not written to disk. Their paths are enough, since the test only asks
    // whether a name is in the generated set.
    std::set<std::string> files;
    for (const mkclient::UiFile& f : mkclient::PcFiles())
        files.insert(f.path);
    const navi::NaviTables tables = navi::DemoNaviTables();
    // Without this an empty table would skip the loop below and the test would pass without
    // checking anything.
    ASSERT_FALSE(tables.picks.empty());
    for (const navi::PickRow& pick : tables.picks) {
        const auto& v = pick.values;
        // The style is handed over in a variable and set again before the second call, so the
        // sprite name and the action name both start from the same stored value.
        int style = v[3];
        const std::string spr = K("sprite\\") + g_spriteState.GetHeadSprName(v[0], v[1], style);
        style = v[3];
        const std::string act = K("sprite\\") + g_spriteState.GetHeadActName(v[0], v[1], style);
        const std::string pal = K("palette\\") + g_spriteState.GetHeadPaletteName(v[3], v[0], v[1], v[4]);
        // All three files are needed for one head: the sprite, its action and the palette for the
        // hair.
        for (const std::string& name : {spr, act, pal})
            EXPECT_TRUE(files.count(GeneratedPath(name)))
                << GeneratedPath(name) << " of the NPC at " << pick.map;
    }
    g_serverType = 0;
}

// The character drawing joins the weapon and cape names that the generated scripts give into
// sprite file names, which are in the code page of file names (in the folders of both languages):
// each name it makes is a sprite the folder holds.
TEST_F(StartupData, TheGeneratedWeaponAndCapeNamesLeadToTheFolderSprites) {
    std::set<std::string> files;
    for (const mkclient::UiFile& f : mkclient::ActorFiles()) {
        // The scripts have to lie on disk for the chain to run them, while for the sprites the
        // path is enough. The size is checked first because size() - 4 would wrap around for a
        // shorter path and compare would throw.
        if (f.path.size() > 4 && f.path.compare(f.path.size() - 4, 4, ".lua") == 0)
            WriteAll(f.path, f.content);
        else
            files.insert(f.path);
    }
    // Comes after the loop above, since the weapon and cape scripts must be in the folder when the
    // chain loads them.
    LoadGeneratedTables();
    g_spriteState.InstallResourceNames();
    const CUIResourceMgr names;
    constexpr int kDagger = 1, kCape = 1;
    // Two jobs, two sexes and both values of ext make eight combinations, and each one asks for a
    // weapon file and a cape file.
    for (int job : {0, 1})
        for (int sex : {0, 1})
            for (int ext : {0, 1}) {
                const std::string weapon = K("sprite\\") + names.GetWeaponName(ext, job, sex, kDagger, -1);
                const std::string cape = names.GetRobeName(ext, job, sex, kCape, false);
                EXPECT_TRUE(files.count(GeneratedPath(weapon))) << GeneratedPath(weapon);
                EXPECT_TRUE(files.count(GeneratedPath(cape))) << GeneratedPath(cape);
            }
    // The names are shared by all CUIResourceMgr objects, so they are emptied here to keep this
    // test's lookups out of later ones.
    CUIResourceMgr::Names() = {};
    g_serverType = 0;
}

TEST_F(StartupData, StatusDefaultsAndTheOptionSwitchesOfStartUp) {
    // These values are the opposite of the expected defaults, so a switch that InitStatusDefaults
    // did not touch would be noticed.
    g_optionState.m_isItemSnap = 1;
    g_optionState.m_monsterSnapOn_NoSkill = 1;
    g_optionState.m_isNoCtrl = 1;
    g_optionState.m_bShowBattleFieldIcon = 0;
    g_walletState.m_money = 500;
    g_dataState.InitStatusDefaults();
    EXPECT_EQ(g_characterState.m_charName, K("잠이들었던거야"));
    EXPECT_EQ(g_displayState.m_bMakeMissEffect, 1);
    EXPECT_EQ(g_optionState.m_isMonsterSnapActive, 1);
    EXPECT_EQ(g_optionState.m_monsterSnapOn_Skill, 1);
    EXPECT_EQ(g_optionState.m_monsterSnapOn_NoSkill, 0);
    EXPECT_EQ(g_optionState.m_isItemSnap, 0);
    EXPECT_EQ(g_optionState.m_isNoCtrl, 0);
    EXPECT_EQ(g_optionState.m_bShowBattleFieldIcon, 1);
    EXPECT_EQ(g_walletState.m_money, 0);
    // Slots 32 to 37 hold the raise costs of six stats, so i - 32 numbers them from 0 to 5 in the
    // message.
    for (size_t i = 32; i < 38; ++i)
        EXPECT_EQ(g_playerState.m_statusVars[i], 2) << "raise cost of stat " << i - 32;
}

TEST_F(StartupData, MapInfoTableFillsRowsOf27WithCommentsAndTabs) {
    // The comment closes in the middle of a line and the values 1, 2 and 3 follow it, separated by
    // a tab and a space. They must still be read as the first three.
    std::string text = "// map types\r\n/* two lines\r\n of comment */ 1\t2 3\r\n";
    // Adds 23 zeros, so that with the first three there are 26 values. The 7 then becomes the 27th
    // and ends map type 0.
    for (int i = 3; i < 26; ++i)
        text += "0 ";
    text += "7 8 // the 28th value opens map type 1\r\n";
    text += "123456789012345678 -4\r\n"; // a token cut to its first 15 characters
    std::vector<std::array<int, 3>> got;
    CGameStateMap::ParseMapInfoTable(text, got);
    // 27 values for type 0 and three for type 1. Each row holds the map type, the property and the
    // value, so value number n belongs to type n / 27 and property n % 27.
    ASSERT_EQ(got.size(), 30u);
    EXPECT_EQ(got[0], (std::array<int, 3>{0, 0, 1}));
    EXPECT_EQ(got[2], (std::array<int, 3>{0, 2, 3}));
    EXPECT_EQ(got[26], (std::array<int, 3>{0, 26, 7}));
    EXPECT_EQ(got[27], (std::array<int, 3>{1, 0, 8}));
    EXPECT_EQ(got[28], (std::array<int, 3>{1, 1, 2147483647})) << "123456789012345 is beyond an int";
    // The -4 is property 2, so the cut-off end of the long token was dropped and not read as a
    // value of its own.
    EXPECT_EQ(got[29], (std::array<int, 3>{1, 2, -4}));
}

TEST_F(StartupData, MapInfoTableStopsAfterThirtyMapTypes) {
    std::string text;
    // 31 * 27 = 837 values are one map type too many. The first 810 are kept and the rest ignored,
    // so the last row belongs to type 29.
    for (int i = 0; i < 31 * 27; ++i)
        text += std::to_string(i % 5) + " ";
    std::vector<std::array<int, 3>> got;
    CGameStateMap::ParseMapInfoTable(text, got);
    ASSERT_EQ(got.size(), 30u * 27u);
    EXPECT_EQ(got.back()[0], 29);
}

TEST_F(StartupData, MapInfoTableGoesIntoTheMatrixOrReportsItsAbsence) {
    // The manager has to exist before the load, which puts the parsed values into its matrix.
    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    CMapPropertyMgr* props = CMapPropertyMgr::GetInstance();
    // The tenth value is the 5, so it belongs to map type 0 and property 9. The row is left short
    // on purpose.
    WriteAll("data/MapInfoTable.scp", "0 0 0 0 0 0 0 0 0 5\r\n");
    EXPECT_TRUE(g_mapState.LoadMapInfoTable());
    EXPECT_EQ(props->GetProperty(0, 9), 5);
    // The two questions below use the current map type. Property 15 was not in the file and reads
    // as 0.
    g_mapState.m_mapType = 0;
    EXPECT_EQ(g_mapState.IsMapTypeProperty9(), 5);
    EXPECT_EQ(g_mapState.IsMapTypeProperty15(), 0);

    std::filesystem::remove("data/MapInfoTable.scp");
    // With service type 1 an absent file is reported only by the return value. With type 0,
    // further down, the same failure also shows a box.
    g_serviceType = 1;
    EXPECT_FALSE(g_mapState.LoadMapInfoTable());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(props->GetProperty(0, 9), 0) << "another service clears the matrix";
    g_serviceType = 0;
    EXPECT_FALSE(g_mapState.LoadMapInfoTable());
    EXPECT_EQ(boxes, std::vector<std::string>{"Load MapInfoTable Failed!"});
}

TEST_F(StartupData, TheFixedFunctionsComeFirstInTheirOrder) {
    InstallScriptFunctions();
    InstallWorldMapLuaFunctions();
    // A name already in the list keeps its place and gets no second entry, which the comparison
    // below shows with AddEntryQueue still in the nineteenth place.
    AddScriptFunction("AddEntryQueue", [](lua_State*) { return 0; }); // the place is taken already
    const auto list = ScriptFunctionList();
    std::vector<std::string> names;
    for (const auto& [name, fn] : list)
        names.push_back(name);
    // Guards the iterator begin() + 22 below, which would run past the end of a shorter list.
    ASSERT_GE(names.size(), 22u);
    // Only the first 22 names have a fixed order; functions added by other parts may follow them.
    const std::vector<std::string> first22(names.begin(), names.begin() + 22);
    // Scripts call the functions by exactly these strings, so a changed spelling would break the
    // scripts that use it.
    EXPECT_EQ(first22, (std::vector<std::string>{"TraceValue",
                                                 "c_GetMsgString",
                                                 "SetSubChatWndList",
                                                 "SetSubChatWndOption",
                                                 "c_ReqEmotion",
                                                 "c_SetCmdOnOffList",
                                                 "c_GetCmdOnOffValue",
                                                 "c_AddSkillList",
                                                 "c_AddNeedSkillList",
                                                 "RGB",
                                                 "c_ChangeDirectoryOfDatas",
                                                 "SetEmitterInfo",
                                                 "SetMagicFloorInfo",
                                                 "SetEvilsPawInfo",
                                                 "SetOtherEffectInfo",
                                                 "SetAnimatedEmitterInfo",
                                                 "AddItmeTokafraServiceMapList",
                                                 "AddItmeToExceptionMiniMapPosList",
                                                 "AddEntryQueue",
                                                 "add_ingredient",
                                                 "add_ingredient_lapine_upgrade_box",
                                                 "add_cashshop_banner"}));
}

} // namespace
