// The registration list of the main script state and the game state's own functions in it: texts,
// chat sub-window definitions, emotions, chat-command switches, skill tree entries, colours, moved
// user files, effect definitions, world-map lists and the window lists of boxes and banners.
#include "state/ScriptFunctions.h"

#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/chat/CmdSwitches.h"
#include "platform/fs/Fs.h"
#include "platform/time/Random.h"
#include "platform/window/MessageBox.h"
#include "state/GameState.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/itemwork/UILapineBoxWnd.h"
#include "ui/windows/itemwork/UILapineUpgradeBoxWnd.h"
#include "ui/windows/shop/UICashShopWnd.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The fixed set in its order; the places of other subsystems stay empty until they add theirs.
struct Slot {
    // The pointer is stored as it is, so the text must live as long as the lists; string literals
    // do.
    const char* name;
    // Null marks a reserved place that no one has filled; ScriptFunctionList leaves it out.
    lua_CFunction fn;
};

// Built on first use, so a subsystem may add its function at any point of start-up without
// depending on the order in which source files are initialised.
std::vector<Slot>& FixedSlots() {
    static std::vector<Slot> slots = {
        {"TraceValue", nullptr},
        {"c_GetMsgString", nullptr},
        {"SetSubChatWndList", nullptr},
        {"SetSubChatWndOption", nullptr},
        {"c_ReqEmotion", nullptr},
        {"c_SetCmdOnOffList", nullptr},
        {"c_GetCmdOnOffValue", nullptr},
        {"c_AddSkillList", nullptr},
        {"c_AddNeedSkillList", nullptr},
        {"RGB", nullptr},
        {"c_ChangeDirectoryOfDatas", nullptr},
        {"SetEmitterInfo", nullptr},
        {"SetMagicFloorInfo", nullptr},
        {"SetEvilsPawInfo", nullptr},
        {"SetOtherEffectInfo", nullptr},
        {"SetAnimatedEmitterInfo", nullptr},
        {"AddItmeTokafraServiceMapList", nullptr},
        {"AddItmeToExceptionMiniMapPosList", nullptr},
        {"AddEntryQueue", nullptr},
        {"add_ingredient", nullptr},
        {"add_ingredient_lapine_upgrade_box", nullptr},
        {"add_cashshop_banner", nullptr},
    };
    return slots;
}

// Takes functions whose names have no fixed place, in the order they were added.
std::vector<Slot>& OtherSlots() {
    static std::vector<Slot> slots;
    return slots;
}

/// A number argument truncated toward zero to an int (NaN 0, out of range the nearest end).
int IntArg(lua_State* L, int i) { return LuaNumberToInt(luaL_checknumber(L, i)); }

// ---------------------------------------------------------------- the functions

int TraceValue(lua_State* L) {
    const char* text = luaL_checklstring(L, 1, nullptr);
    plat::MessageBox("Lua error", text, plat::MB_OK);
    // Nothing was pushed, so the 1 hands the script the value on top of the stack, its own last
    // argument. Other functions here that return 1 without a push do the same.
    return 1;
}

int c_GetMsgString(lua_State* L) {
    const int id = IntArg(L, 1);
    // A negative id gives an empty text without reaching the message table.
    lua_pushstring(L, id < 0 ? "" : GetMsgString(id));
    return 1;
}

int SetSubChatWndList(lua_State* L) {
    const char* state = luaL_checklstring(L, 1, nullptr);
    const char* name = luaL_checklstring(L, 2, nullptr);
    const int x = IntArg(L, 3), y = IntArg(L, 4), w = IntArg(L, 5), h = IntArg(L, 6);
    // The script gets the new window's index, or -1 when there is no room. That index is what
    // SetSubChatWndOption expects, together with the same state text.
    lua_pushnumber(L, g_chatState.AddSubChatWndDef(state, name, x, y, w, h));
    return 1;
}

int SetSubChatWndOption(lua_State* L) {
    const char* state = luaL_checklstring(L, 1, nullptr);
    const int index = IntArg(L, 2), option = IntArg(L, 3), value = IntArg(L, 4);
    g_chatState.SetSubChatWndOption(state, index, option, value);
    return 1;
}

// Emotions 58 and 81 stand for groups, and a random member is sent: 58 plus a remainder of 0 to 5
// gives 58 to 63, 81 plus 0 to 6 gives 81 to 87.
int c_ReqEmotion(lua_State* L) {
    int emotion = IntArg(L, 1);
    if (emotion >= 0) {
        if (emotion == 58)
            emotion = 58 + plat::Random() % 6;
        else if (emotion == 81)
            emotion = 81 + plat::Random() % 7;
        if (g_modeMgr.m_mode)
            g_modeMgr.m_mode->SendMsg(modemsg::kEmotion, emotion, 0, 0);
    }
    // Returns the number actually chosen, so the script can tell which member of a group was
    // drawn. A negative number comes back unchanged and is not sent; without a current mode the
    // choice is made but goes nowhere.
    lua_pushnumber(L, emotion);
    return 1;
}

int c_SetCmdOnOffList(lua_State* L) {
    const char* command = luaL_checklstring(L, 1, nullptr);
    const int value = IntArg(L, 2);
    SetCmdOnOff(command, value);
    return 0;
}

int c_GetCmdOnOffValue(lua_State* L) {
    const char* command = luaL_checklstring(L, 1, nullptr);
    lua_pushnumber(L, GetCmdOnOffValue(command));
    return 1;
}

int c_AddSkillList(lua_State* L) {
    const int tab = IntArg(L, 1), id = IntArg(L, 2);
    // The text belongs to Lua and may be collected once the call is over, which is why
    // AddSkillTreeEntry stores its own copy.
    const char* name = luaL_checklstring(L, 3, nullptr);
    const int cell = IntArg(L, 4), a = IntArg(L, 5), b = IntArg(L, 6);
    g_skillState.AddSkillTreeEntry(tab, id, name, cell, a, b);
    return 1;
}

int c_AddNeedSkillList(lua_State* L) {
    const int id = IntArg(L, 1), needed = IntArg(L, 2), level = IntArg(L, 3);
    g_skillState.AddSkillTreeNeed(id, needed, level);
    return 1;
}

int RGB(lua_State* L) {
    // Only the low eight bits of each part count, so values wrap instead of stopping at the end:
    // 256 becomes 0 and 300 becomes 44.
    const int r = IntArg(L, 1) & 0xFF, g = IntArg(L, 2) & 0xFF, b = IntArg(L, 3) & 0xFF;
    // Red is the lowest byte and blue the third: (255, 128, 0) gives 255 + 32768 = 33023.
    lua_pushnumber(L, r + g * 256 + b * 65536);
    return 1;
}

int c_ChangeDirectoryOfDatas(lua_State* L) {
    const char* file = luaL_checklstring(L, 1, nullptr);
    const char* from = luaL_checklstring(L, 2, nullptr);
    const char* to = luaL_checklstring(L, 3, nullptr);
    // The outcome is not passed on, so the script cannot tell a moved file from a refused one.
    CGameStateData::ChangeDirectoryOfDatas(file, from, to);
    return 0;
}

/// The effect setters: checked arguments; the definitions they fill belong to effect tool
/// classes that the effect manager does not have, so there is never a definition to set.
int SetEffectInfo(lua_State* L, int numbersFirst) {
    // Only the leading numbers are checked, as many as the setter passes in. An argument that is
    // not a number, nor text that reads as one, raises a Lua error and ends the script's call
    // here.
    for (int i = 1; i <= numbersFirst; ++i)
        luaL_checknumber(L, i);
    return 0;
}
int SetEmitterInfo(lua_State* L) { return SetEffectInfo(L, 2); }
int SetMagicFloorInfo(lua_State* L) { return SetEffectInfo(L, 3); }
int SetEvilsPawInfo(lua_State* L) { return SetEffectInfo(L, 3); }
int SetOtherEffectInfo(lua_State* L) { return SetEffectInfo(L, 4); }
int SetAnimatedEmitterInfo(lua_State* L) { return SetEffectInfo(L, 2); }

// The Lapine boxes take their lists only while their windows are open. An item id outside the
// 16-bit ids (NaN arrives as 0) or a count below one names no ingredient and is left out.
bool IsItemIdArg(int id) { return id >= 1 && id <= 0xFFFF; }
int add_ingredient(lua_State* L) {
    const int itemId = IntArg(L, 1);
    const int count = IntArg(L, 2);
    if (!IsItemIdArg(itemId) || count < 1)
        return 0;
    // The cast gives null both when no window is open and when the window is of another type, so
    // the ingredient is then dropped, not kept for later.
    if (auto* box = dynamic_cast<UILapineBoxWnd*>(g_windowMgr.GetWindow(UILapineBoxWnd::kWindowId)))
        box->AddIngredient(itemId, count);
    return 0;
}
int add_ingredient_lapine_upgrade_box(lua_State* L) {
    const int itemId = IntArg(L, 1);
    // This box takes candidates without a count, so the id is the only thing to check.
    if (!IsItemIdArg(itemId))
        return 0;
    if (auto* box = dynamic_cast<UILapineUpgradeBoxWnd*>(g_windowMgr.GetWindow(UILapineUpgradeBoxWnd::kWindowId)))
        box->AddCandidate(itemId);
    return 0;
}
/// The banner entry of the open cash shop; nothing while the shop is closed.
void AddCashShopBanner(const char* bitmap, const char* link) {
    if (auto* shop = dynamic_cast<UICashShopWnd*>(g_windowMgr.GetWindow(UICashShopWnd::kWindowId)))
        shop->AddBanner(bitmap, link);
}
int add_cashshop_banner(lua_State* L) {
    // Both arguments are checked before the window is looked up, so a wrong type raises an error
    // even while the shop is closed.
    const char* bitmap = luaL_checklstring(L, 1, nullptr);
    const char* link = luaL_checklstring(L, 2, nullptr);
    AddCashShopBanner(bitmap, link);
    return 0;
}

} // namespace

// The first function added under a name stays; later ones are ignored without notice. To replace
// one of the game state's own functions, a subsystem has to add its version before
// InstallScriptFunctions runs.
void AddScriptFunction(const char* name, lua_CFunction fn) {
    for (Slot& s : FixedSlots())
        if (std::strcmp(s.name, name) == 0) {
            // Filling the reserved place keeps the fixed order, whatever order the subsystems
            // start in.
            if (!s.fn)
                s.fn = fn;
            return;
        }
    for (const Slot& s : OtherSlots())
        if (std::strcmp(s.name, name) == 0)
            return;
    OtherSlots().push_back({name, fn});
}

// Gives the fixed places first and then the others, as a snapshot: functions added afterwards are
// not in it.
std::vector<std::pair<std::string, lua_CFunction>> ScriptFunctionList() {
    std::vector<std::pair<std::string, lua_CFunction>> list;
    // Goes over pointers because a braced list of the vectors themselves would copy them.
    for (const auto* slots : {&FixedSlots(), &OtherSlots()})
        for (const Slot& s : *slots)
            if (s.fn)
                list.emplace_back(s.name, s.fn);
    return list;
}

// Makes each function a global of the given state, replacing a global of the same name. A state
// that is already set up does not get functions added later unless this runs on it again.
void RegisterScriptFunctions(lua_State* L) {
    for (const auto& [name, fn] : ScriptFunctionList()) {
        lua_pushcclosure(L, fn, 0);
        lua_setfield(L, LUA_GLOBALSINDEX, name.c_str());
    }
}

// Safe to repeat, since names already filled are skipped. Reserved names missing from the table
// below stay unregistered until another subsystem adds them.
void InstallScriptFunctions() {
    static const Slot kOwn[] = {
        {"TraceValue", TraceValue},
        {"c_GetMsgString", c_GetMsgString},
        {"SetSubChatWndList", SetSubChatWndList},
        {"SetSubChatWndOption", SetSubChatWndOption},
        {"c_ReqEmotion", c_ReqEmotion},
        {"c_SetCmdOnOffList", c_SetCmdOnOffList},
        {"c_GetCmdOnOffValue", c_GetCmdOnOffValue},
        {"c_AddSkillList", c_AddSkillList},
        {"c_AddNeedSkillList", c_AddNeedSkillList},
        {"RGB", RGB},
        {"c_ChangeDirectoryOfDatas", c_ChangeDirectoryOfDatas},
        {"SetEmitterInfo", SetEmitterInfo},
        {"SetMagicFloorInfo", SetMagicFloorInfo},
        {"SetEvilsPawInfo", SetEvilsPawInfo},
        {"SetOtherEffectInfo", SetOtherEffectInfo},
        {"SetAnimatedEmitterInfo", SetAnimatedEmitterInfo},
        {"AddEntryQueue", AddEntryQueue},
        {"add_ingredient", add_ingredient},
        {"add_ingredient_lapine_upgrade_box", add_ingredient_lapine_upgrade_box},
        {"add_cashshop_banner", add_cashshop_banner},
    };
    for (const Slot& s : kOwn)
        AddScriptFunction(s.name, s.fn);
    // The data side registers the functions through this hook, so whatever is added before it is
    // called still gets in.
    GetDataHooks().registerMainFunctions = RegisterScriptFunctions;
}

// ---------------------------------------------------------------- what the functions fill

int CGameStateChat::AddSubChatWndDef(const char* tabState, const char* name, int x, int y, int width,
                                 int height) {
    // The limit covers both lists together: with six windows in one and four in the other, the
    // next is refused in either.
    if (m_subChatWndDefs[0].size() + m_subChatWndDefs[1].size() >= 10)
        return -1; // the chat window has room for ten
    // Only the exact text "On" selects the first list; any other text, "on" included, selects the
    // second. SetSubChatWndOption must choose in the same way.
    auto& list = m_subChatWndDefs[std::strcmp(tabState, "On") == 0 ? 0 : 1];
    // The size serves as the next key, so each list counts from 0 on its own. With three windows
    // in the first list and two in the second, the next gets 3 or 2. Removing an entry from the
    // middle would make a later one overwrite an existing key.
    const int index = static_cast<int>(list.size());
    SubChatWndDef& d = list[index];
    d.name = name;
    d.options.fill(0);
    d.x = x;
    d.y = y;
    d.width = width;
    d.height = height;
    return index;
}

void CGameStateChat::SetSubChatWndOption(const char* tabState, int index, int option, int value) {
    auto& list = m_subChatWndDefs[std::strcmp(tabState, "On") == 0 ? 0 : 1];
    auto it = list.find(index);
    // An unknown window or an option outside 1 to 22 is ignored. Looking up with find also avoids
    // creating an empty window for a wrong index.
    if (it == list.end() || option < 1 || option > 22)
        return;
    // Scripts count options from 1 and the array from 0, so option 22 lands in element 21. Any
    // value but zero is stored as on.
    it->second.options[size_t(option - 1)] = value != 0;
}

void CGameStateSkills::AddSkillTreeEntry(int tab, int skillId, const char* name, int cell, int valueA, int valueB) {
    // For cell and valueA, -1 means missing and drops the entry; valueB may be -1 and is stored as
    // it is.
    if (!name || !*name || cell == -1 || valueA == -1 || tab < 0 ||
        tab >= static_cast<int>(m_skillTreeTabs.size()))
        return;
    CSkillInfo s;
    s.m_bValid = 1;
    s.m_nId = skillId;
    // The entry keeps a pointer into the shared set of script texts, so that set must outlive the
    // skill tree. A name used before yields the text already stored.
    s.m_pszIdName = Self().m_scriptTexts.insert(name).first->c_str();
    s.m_values[0] = cell;
    s.m_values[1] = valueA;
    s.m_values[2] = valueB;
    m_skillTreeTabs[size_t(tab)].push_back(std::move(s));
}

// The skill must have been added first, because a need for an unknown skill is dropped.
void CGameStateSkills::AddSkillTreeNeed(int skillId, int neededId, int neededLevel) {
    if (skillId == -1 || neededId == -1 || neededLevel == -1)
        return;
    for (auto& tab : m_skillTreeTabs)
        for (CSkillInfo& s : tab)
            if (s.m_nId == skillId) {
                if (s.m_bValid != 0) {
                    // Needs are stored flat as id and level pairs: skill 5 at level 3, then skill
                    // 8 at level 1, gives 5, 3, 8, 1. Readers must step by two.
                    s.m_extra.push_back(neededId);
                    s.m_extra.push_back(neededLevel);
                }
                // Stops at the first entry with this id, so a second entry of the same skill, in
                // this tab or a later one, gets no needs.
                return;
            }
}

// Moves one file between folders and returns true only if the final rename succeeded.
bool CGameStateData::ChangeDirectoryOfDatas(const char* file, const char* oldFolder, const char* newFolder) {
    // Only paths inside the client folder: no absolute paths, drive names or climbs above it.
    auto inside = [](std::string_view p) {
        if (p.empty() || p[0] == '/' || p[0] == '\\' || p.find(':') != std::string_view::npos)
            return false;
        // Counts how many folders deep the path is after each part. "a\..\b" goes 1, 0, 1 and
        // passes.
        int depth = 0;
        size_t start = 0;
        while (start <= p.size()) {
            size_t end = p.find_first_of("/\\", start);
            if (end == std::string_view::npos)
                end = p.size();
            const std::string_view part = p.substr(start, end - start);
            if (part == "..")
                --depth;
            else if (!part.empty() && part != ".")
                ++depth;
            // Checked after every part, not just at the end: "a\..\..\b" goes 1, 0, -1 and is
            // refused, although its last part would bring the count back to 0.
            if (depth < 0)
                return false;
            start = end + 1;
        }
        return true;
    };
    const std::string newPath = std::string(newFolder) + "\\" + file;
    const std::string oldPath = std::string(oldFolder) + "\\" + file;
    if (!inside(newPath) || !inside(oldPath) || !inside(newFolder))
        return false;
    // A file already at the new place is never overwritten, so running the same script again after
    // a move does nothing.
    if (plat::fs::Exists(newPath) || !plat::fs::Exists(oldPath))
        return false;
    std::string folder;
    const std::string_view target = newFolder;
    // Creates the new folder level by level, since a parent must exist before its child. For "a\b"
    // it makes "a" at the separator and "a\b" on the extra step past the end. Subfolders inside
    // file are not created.
    for (size_t i = 0; i <= target.size(); ++i) {
        if (i == target.size() || target[i] == '\\' || target[i] == '/') {
            if (!folder.empty() && !plat::fs::IsDirectory(folder) && !plat::fs::CreateDirectory(folder))
                return false;
        }
        if (i < target.size())
            folder.push_back(target[i]);
    }
    // Comes last because the target folder must exist by now. If it fails, the folders made above
    // remain.
    return plat::fs::Rename(oldPath, newPath);
}
