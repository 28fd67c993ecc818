// The start-up loader chain: its steps and the data scripts it runs, each a row of a table in the
// order the later steps rely on, the status defaults and the map-type property matrix.
#include "state/GameState.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/WinMain.h"
#include "data/DataFile.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MapPropertyMgr.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "data/tables/WorldViewData.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"
#include "state/ScriptFunctions.h"
#include "world/SignBoard.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

using ChainFn = void (*)(CGameState&);

// Only run is used by the loader. The step number and the label describe the row, and the position
// in the table sets the order.
struct ChainStep {
    int step;
    const char* what;
    ChainFn run;
};

// The status packet's variables 32 to 37: the points each of the six stats costs to raise; a
// new character's first raise costs 2, which the status window shows until the server tells.
constexpr size_t kFirstRaiseCostVar = 32;
constexpr int kFirstRaiseCost = 2;

// LoadLuaFiles creates the script that InitWeaponHitSounds asks, so the latter has to stay behind
// it. Steps 6 to 10 are repeated by ReloadTextTables, and a change to them usually belongs in both
// places.
const ChainStep kChain[] = {
    {1, "InitHitSoundTable", [](CGameState& g) { g.InitHitSoundTable(); }},
    {2, "LoadMp3NameTable", [](CGameState& g) { g.LoadMp3NameTable(); }},
    {3, "indoorRswTable.txt", [](CGameState& g) { g.LoadIndoorMapTable(); }},
    {4, "LoadViewPointTable", [](CGameState& g) { g.LoadViewPointTable(); }},
    {5, "InitSkillDefaults", [](CGameState& g) { g.InitSkillDefaults(); }},
    {6, "LoadMsgStringTable", [](CGameState&) { LoadMsgStringTable(); }},
    {7, "manner.txt", [](CGameState&) { g_wordFilter.Load("manner.txt"); }},
    {8, "LoadXmlTables", [](CGameState& g) { g.LoadXmlTables(); }},
    {9, "LoadMapNameTable", [](CGameState& g) { g.LoadMapNameTable(); }},
    {10, "LoadItemTables", [](CGameState&) { LoadItemTables(); }},
    {11, "CloseRunningSetupProgram", [](CGameState&) { CloseRunningSetupProgram(); }},
    {12, "LoadFogParameterTable", [](CGameState& g) { g.LoadFogParameterTable(); }},
    {13, "LoadLuaFiles", [](CGameState& g) { g.LoadLuaFiles(); }},
    // The attack sounds of weapons live in the weapon hit sounds' table here.
    {14, "InitWeaponHitSounds", [](CGameState& g) { g.InitWeaponHitSounds(); }},
    {15, "InitJobSpriteNames",
     [](CGameState& g) {
         g.InitJobSpriteNames();
         g.InitJobNames();
     }},
    {16, "InitShadowFactors", [](CGameState& g) { g.InitShadowFactors(); }},
    {17, "InitClientCommands", [](CGameState& g) { g.InitClientCommands(); }},
    {18, "InitStatusDefaults", [](CGameState& g) { g.InitStatusDefaults(); }},
    {19, "ClearCharacterLists",
     [](CGameState& g) {
         g.ClearCharacterLists();
         g.ClearInventoryAndEquipment();
     }},
    {20, "InitEmotionCommands", [](CGameState& g) { g.InitEmotionCommands(); }},
    {21, "LoadBuyingStoreItemList", [](CGameState& g) { g.LoadBuyingStoreItemList(); }},
    {22, "LoadMapPosTable", [](CGameState& g) { g.LoadMapPosTable(); }},
    {23, "LoadMinimapExceptionTable", [](CGameState& g) { g.LoadMinimapExceptionTable(); }},
    {24, "sign boards",
     [](CGameState&) {
         // The manager may not exist, and then the step does nothing.
         if (g_signBoardMgr)
             g_signBoardMgr->Load();
     }},
};

// ---------------------------------------------------------------- the data scripts
// D: under the data folder with the scripts' folder prefix (archive or disk); S: a path of the
// client folder on disk; Call: one of the chain's own operations, its answer the gate below.
enum class Src { D, S, Call };
// A row that sets the gate records whether it loaded; later rows may run only with it set or clear.
enum class Cond { Always, IfGate, UnlessGate };

// The defaults let a plain script row consist of three fields. A Call row must also supply call,
// because the loader invokes it without a null test; the step number is not read.
struct LuaStep {
    int step;
    Src src;
    const char* name;
    Cond cond = Cond::Always;
    bool setsGate = false;
    bool (*call)(CGameState&) = nullptr;
};

// Answers true whether or not the folder could be made. Its row does not set the gate, so the
// answer has no effect on later rows.
bool MakeDataFolder(CGameState&) {
    if (!plat::fs::Exists("data"))
        plat::fs::CreateDirectory("data");
    return true;
}

// All rows load into one script state, so a row can use what earlier rows defined and moving one
// may break a later one. A script that fails to load does not stop the list; it matters only where
// its row sets the gate. Call rows stand behind the scripts whose data they read.
const LuaStep kLuaSteps[] = {
    {1, Src::D, "Lua Files\\DataInfo\\ChangeDirectoryList"},
    {1, Src::D, "Lua Files\\MsgString_KR"},
    {2, Src::D, "Lua Files\\Common"},
    {2, Src::D, "Lua Files\\wndInfo"},
    {2, Src::D, "Lua Files\\HotKey"},
    {3, Src::Call, "data folder", Cond::Always, false, MakeDataFolder},
    {4, Src::S, "SaveData\\UserKeys"},
    {4, Src::Call, "ResetHotKeys", Cond::Always, false, [](CGameState& g) { return g.ResetHotKeys(); }},
    {5, Src::D, "Lua Files\\Emotion\\EmotionList_F"},
    {5, Src::D, "Lua Files\\Emotion\\EmotionList"},
    {5, Src::D, "Lua Files\\DataInfo\\NPCIdentity"},
    {5, Src::D, "Lua Files\\DataInfo\\jobName_F"},
    {5, Src::D, "Lua Files\\DataInfo\\jobName"},
    {6, Src::D, "Lua Files\\DataInfo\\PetInfo"},
    {7, Src::D, "Lua Files\\DataInfo\\AccessoryId"},
    {7, Src::D, "Lua Files\\DataInfo\\accName_F"},
    {7, Src::D, "Lua Files\\DataInfo\\accName"},
    {8, Src::D, "xofyldas"},
    // The saved chat-window layout stands when it defines the first sub-window.
    {9, Src::S, "SaveData\\ChatWndInfo_U", Cond::Always, true},
    {9, Src::Call, "ChatSubWnd_1", Cond::IfGate, true,
     [](CGameState& g) { return g.m_luaScript->IsTable("ChatSubWnd_1"); }},
    {9, Src::D, "Lua Files\\ChatWndInfo\\ChatWndInfo", Cond::UnlessGate},
    {10, Src::D, "Lua Files\\ChatWndInfo\\ChatWndInfo_F"},
    {10, Src::Call, "CanDragWnd", Cond::Always, false,
     [](CGameState& g) {
         // Only the exact value 1 allows dragging; any other number forbids it.
         g.m_bCanDragWnd = g.m_luaScript->GetGlobalNumber("CanDragWnd") == 1;
         return true;
     }},
    {11, Src::D, "Lua Files\\SkillInfoz\\jobinheritlist"},
    {11, Src::D, "Lua Files\\SkillInfoz\\SkillID"},
    {11, Src::D, "Lua Files\\SkillInfoz\\SkillInfoList"},
    {11, Src::D, "Lua Files\\SkillInfoz\\SkillDescript"},
    {11, Src::D, "Lua Files\\SkillInfoz\\SkillInfo_F"},
    {11, Src::D, "Lua Files\\SkillInfoz\\skilltreeview"},
    {12, Src::D, "Lua Files\\StateIcon\\EFSTIDs"},
    {12, Src::D, "Lua Files\\StateIcon\\StateIconInfo"},
    {12, Src::D, "Lua Files\\StateIcon\\StateIconInfo_F"},
    {12, Src::D, "Lua Files\\StateIcon\\StateIconImgInfo"},
    {13, Src::D, "lua files\\seekparty\\party_booking_config"},
    {13, Src::D, "lua files\\seekparty\\party_booking_function"},
    {13, Src::Call, "LoadMapInfoFromLua", Cond::Always, false,
     [](CGameState& g) {
         // Reads from the script state, which is why its row follows the two party booking
         // scripts.
         g.m_partyBookingData.LoadMapInfoFromLua(g.m_luaScript.get());
         return true;
     }},
    {14, Src::S, "System\\LuaFiles514\\OptionInfo"},
    {14, Src::D, "Lua Files\\OptionInfo\\CmdInfo"},
    {14, Src::D, "Lua Files\\OptionInfo\\OptionInfo_F"},
    {14, Src::S, "SaveData\\OptionInfo"},
    {15, Src::D, "Lua Files\\DataInfo\\SpriteRobeId"},
    {15, Src::D, "Lua Files\\DataInfo\\SpriteRobeName_F"},
    {15, Src::D, "Lua Files\\DataInfo\\SpriteRobeName"},
    {16, Src::D, "Lua Files\\SprEditInfo\\2DLayerDir_F"},
    {16, Src::D, "Lua Files\\SprEditInfo\\BigLayerDir_male"},
    {16, Src::D, "Lua Files\\SprEditInfo\\BigLayerDir_female"},
    {16, Src::D, "Lua Files\\SprEditInfo\\SmallLayerDir_male"},
    {16, Src::D, "Lua Files\\SprEditInfo\\SmallLayerDir_female"},
    {17, Src::D, "Lua Files\\SprEditInfo\\_New_2DLayerDir_F", Cond::Always, true},
    {17, Src::D, "Lua Files\\SprEditInfo\\_New_BigLayerDir_male", Cond::IfGate},
    {17, Src::D, "Lua Files\\SprEditInfo\\_New_BigLayerDir_female", Cond::IfGate},
    {17, Src::D, "Lua Files\\SprEditInfo\\_New_SmallLayerDir_male", Cond::IfGate},
    {17, Src::D, "Lua Files\\SprEditInfo\\_New_SmallLayerDir_female", Cond::IfGate},
    {17, Src::Call, "new layer tables", Cond::IfGate, false,
     [](CGameState& g) {
         // The flag depends on the _New_2DLayerDir_F script alone. The four layer scripts before
         // this row do not set the gate, so one of them failing does not keep the flag from being
         // set.
         g.m_isNew2DLayerTable = 1;
         return true;
     }},
    {17, Src::Call, "no new layer tables", Cond::UnlessGate, false,
     [](CGameState&) {
         // Only informs the user; the start-up goes on with the next row.
         plat::MessageBox(plat::codepage::K("알림"), "NO!! 2D_LAYER_NEW_TABLE", plat::MB_OK);
         return true;
     }},
    {18, Src::D, "Lua Files\\DataInfo\\NpcLocationRadius"},
    {18, Src::D, "Lua Files\\DataInfo\\NpcLocationRadius_F"},
    {19, Src::D, "Lua Files\\EffectTool\\effectmsgid"},
    {19, Src::D, "Lua Files\\EffectTool\\effectfunc"},
    {19, Src::D, "Lua Files\\EffectTool\\EffectToolUtil_ver_2"},
    {20, Src::D, "Lua Files\\SkillEffectInfo\\EffectID"},
    {20, Src::D, "Lua Files\\SkillEffectInfo\\ActorState"},
    {20, Src::D, "Lua Files\\SkillEffectInfo\\SkillEffectInfoList"},
    {20, Src::D, "Lua Files\\SkillEffectInfo\\SkillEffectInfo_F"},
    {21, Src::D, "Lua Files\\DataInfo\\DedirMoveMapServiceList"},
    {21, Src::D, "Lua Files\\DataInfo\\DedirMoveMapServiceList_F"},
    {22, Src::Call, "LoadNavigationLua", Cond::Always, false,
     [](CGameState& g) {
         g.LoadNavigationLua();
         return true;
     }},
    {23, Src::D, "Lua Files\\DataInfo\\HelpMsgStr"},
    {23, Src::D, "Lua Files\\EntryQueue\\EntryQueueList"},
    {24, Src::D, "Lua Files\\DataInfo\\WeaponTable"},
    {24, Src::D, "Lua Files\\DataInfo\\WeaponTable_F"},
    {24, Src::D, "Lua Files\\DataInfo\\JobIdentity"},
    {24, Src::D, "Lua Files\\DataInfo\\ShadowTable"},
    {24, Src::D, "Lua Files\\DataInfo\\ShadowTable_F"},
    {25, Src::Call, "LoadWorldViewData", Cond::Always, false,
     [](CGameState& g) {
         g_worldViewData.Reset(); // a second start-up in one process must not add the worlds twice
         LoadWorldViewData(g.m_luaScript.get());
         return true;
     }},
    {26, Src::D, "Lua Files\\DataInfo\\EnumVAR"},
    {26, Src::D, "Lua Files\\DataInfo\\AddRandomOptionNameTable"},
    {26, Src::D, "Lua Files\\DataInfo\\AddRandomOption_F"},
    {27, Src::D, "Lua Files\\DressRoom\\Dress_f"},
    {27, Src::D, "Lua Files\\DressRoom\\jobDressList"},
    {27, Src::D, "Lua Files\\DataInfo\\TitleTable"},
    {27, Src::D, "Lua Files\\HatEffectInfo\\HatEffectInfo"},
    {28, Src::D, "Lua Files\\SignBoardList_F"},
    {28, Src::D, "Lua Files\\SignBoardList"},
    {28, Src::D, "Lua Files\\StylingShop\\StylingShopInfo_F"},
    {28, Src::D, "Lua Files\\StylingShop\\StylingShopInfo"},
    {28, Src::D, "Lua Files\\EffectTool\\ForceRenderEffect"},
    {29, Src::D, "Lua Files\\OffsetItemPos\\OffsetItemPos_F"},
    {29, Src::D, "Lua Files\\OffsetItemPos\\OffsetItemPos"},
    {29, Src::D, "Lua Files\\datainfo\\LapineDdukDDakBox"},
    {29, Src::D, "Lua Files\\datainfo\\LapineUpgradeBox"},
    {29, Src::D, "Lua Files\\transparentItem\\transparentItem"},
    {29, Src::D, "Lua Files\\transparentItem\\transparentItem_f"},
    {30, Src::Call, "LoadTransparentItemInfo", Cond::Always, false,
     [](CGameState& g) {
         // Placed after the transparentItem scripts of step 29.
         g.LoadTransparentItemInfo();
         g.LoadExternalSettings();
         return true;
     }},
    {31, Src::D, "Lua Files\\DataInfo\\TB_Layer_Priority"},
    {31, Src::D, "Lua Files\\datainfo\\tb_cashshop_banner"},
};

// Map-type property matrix: 27 properties for each of at most 30 map types.
constexpr int kMapInfoColumns = 27;
constexpr int kMapInfoRows = 30;
// A number of the matrix has a few digits; a longer token is cut here (the rest is skipped).
constexpr size_t kMapInfoTokenMax = 15;

// Reads an optional sign and the digits after it and ignores the rest: "-12ab" gives -12, and
// "abc" or a lone sign gives 0.
int LeadingDecimal(std::string_view token) {
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        negative = token[i++] == '-';
    long long v = 0;
    // The value is capped at 2147483648 after each digit, so no length of input can overflow the
    // 64-bit number.
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        v = std::min<long long>(v * 10 + (token[i] - '0'), 2147483648LL);
    v = negative ? -v : v;
    // The cap lies one above the largest int so that the smallest int can still be reached:
    // "-2147483648" stays exact, while "2147483648" becomes 2147483647.
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

} // namespace

// Runs the rows from top to bottom. The steps return nothing, so a failure inside one does not
// keep the next from running.
void CGameStateData::LoadDataFiles() {
    for (const ChainStep& s : kChain)
        s.run(Self());
}

// Runs the script table against the one script state. The state is made on the first call only; a
// later call runs all rows again in the same state, on top of what is already defined there.
void CGameStateData::LoadLuaFiles() {
    if (!m_luaScript) {
        InstallScriptFunctions();
        m_luaScript = std::make_unique<CLuaScript>();
        m_luaScript->Open();
        // The hook hands out a plain pointer while m_luaScript stays the owner. It captures this
        // object, so it must not be called once the object is gone.
        GetDataHooks().mainScript = [this] { return m_luaScript.get(); };
    }
    // One gate serves the whole table and keeps its value until a row sets it again. In step 9 a
    // missing saved layout clears it, the ChatSubWnd_1 test is then skipped, and the default
    // layout loads. A saved layout that loads but lacks that table clears it through the test,
    // with the same result.
    bool gate = false;
    for (const LuaStep& s : kLuaSteps) {
        // A skipped row leaves the gate untouched, even if it is one that would set it.
        if ((s.cond == Cond::IfGate && !gate) || (s.cond == Cond::UnlessGate && gate))
            continue;
        bool ok = false;
        switch (s.src) {
        case Src::D:
            ok = m_luaScript->LoadFile(s.name, true, false);
            break;
        case Src::S:
            ok = m_luaScript->LoadFile(s.name, false, true);
            break;
        case Src::Call:
            // The operation's own answer serves as the load result, which lets a Call row set the
            // gate like a script.
            ok = s.call(Self());
            break;
        }
        // Rows that do not set the gate have their result dropped here, without a message from
        // this loop.
        if (s.setsGate)
            gate = ok;
    }
}

// Puts the player's status into the state shown before the server has sent anything.
void CGameStateData::InitStatusDefaults() {
    Self().m_hp = Self().m_maxHp = Self().m_sp = Self().m_maxSp = 0;
    Self().m_baseLevel = Self().m_jobLevel = 0;
    Self().ClearStatusPointValues();
    // Written after the status points are cleared, so the six costs stand whatever the clearing
    // resets. Index 0 is variable 32 and index 5 is variable 37.
    for (size_t i = 0; i < 6; ++i)
        Self().m_statusVars[kFirstRaiseCostVar + i] = kFirstRaiseCost;
    Self().m_money = 0; // until the server's value arrives
    Self().m_charName = plat::codepage::K("잠이들었던거야");
    Self().m_bMakeMissEffect = 1;
    Self().m_isMonsterSnapActive = 1;
    Self().m_monsterSnapOn_Skill = 1;
    Self().m_monsterSnapOn_NoSkill = 0;
    Self().m_isItemSnap = 0;
    Self().m_isNoCtrl = 0;
    Self().m_bShowBattleFieldIcon = 1;
    Self().m_selectedCharId = 0;
    Self().m_selectedCharSlot = 0;
    Self().m_strWorldName.clear();
}

// Cuts the text into tokens at blanks and comments and numbers them in reading order, 27 to a map
// type. Line breaks have no meaning: the token at index 29 becomes type 1, property 2, wherever it
// stands. Each result is a triple of type, property and value, appended to out without clearing
// it.
void CGameStateMap::ParseMapInfoTable(std::string_view text, std::vector<std::array<int, 3>>& out) {
    int row = 0, column = 0;
    std::string token;
    // Ends the current token and moves on by one column. An empty token is ignored, so several
    // blanks in a row, or a blank beside a comment, do not skip a property.
    auto flush = [&] {
        if (token.empty())
            return;
        // The value is stored under the position before the column advances.
        if (row < kMapInfoRows)
            out.push_back({row, column, LeadingDecimal(token)});
        token.clear();
        // After property 26 the next token starts a new map type at property 0.
        if (++column == kMapInfoColumns) {
            column = 0;
            ++row;
        }
    };
    size_t i = 0;
    // Reading stops once 30 types are complete, which is 810 values, and the remaining text is
    // ignored.
    while (i < text.size() && row < kMapInfoRows) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // A comment ends a token just as a blank does, so "5//x" still yields 5.
            flush();
            // Stops at the line break without consuming it; the blank branch takes it on the next
            // round.
            while (i < text.size() && text[i] != '\r' && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            flush();
            const size_t end = text.find("*/", i + 2);
            // A block comment without an end swallows the rest of the text.
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            flush();
            ++i;
        } else {
            // Characters past the fifteenth are consumed but not stored, so a long token still
            // fills just one column. A single slash that opens no comment counts as part of the
            // token.
            if (token.size() < kMapInfoTokenMax)
                token.push_back(c);
            ++i;
        }
    }
    // The text may end without a blank, and the last token would be lost without this call.
    flush();
}

// Reads the table and hands each value to the property manager. False means the file could not be
// read; a file with fewer values than the matrix holds still counts as loaded.
bool CGameStateMap::LoadMapInfoTable() {
    CMapPropertyMgr* props = CMapPropertyMgr::GetInstance();
    std::string content;
    if (!ReadDataFile("MapInfoTable.scp", true, false, content)) {
        // Service type 0 reports the failure and leaves the properties as they are. Other types do
        // without the file and empty the matrix silently.
        if (g_serviceType == 0)
            ErrorMsg("Load MapInfoTable Failed!");
        else if (props)
            props->Clear();
        return false;
    }
    std::vector<std::array<int, 3>> values;
    ParseMapInfoTable(content, values);
    // Values are set one by one without clearing first, so a property the text does not reach
    // keeps what it had. Without a manager the parsed values are dropped and the answer is still
    // true.
    if (props)
        for (const auto& [type, property, value] : values)
            props->SetProperty(type, property, value);
    return true;
}
