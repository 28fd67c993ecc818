/*
 * Turns chat command names and codes into the integers they switch, and answers a few questions
 * about dragged and carried items. A name runs through the chat command parser to a code, and the
 * code through kSwitches to a pointer, which SetCmdOnOff writes and GetCmdOnOffValue reads. The
 * pointers lead straight into the game state, the sound manager, the interface or g_cmdSwitches,
 * so a write changes the owner's own field. SetCmdOnOff also records the name in the list that
 * CmdOnOffList returns. Window drops are decided from a second, separate table.
 */
#include "mode/game/chat/CmdSwitches.h"

#include "3dlib/Renderer.h"
#include "app/SoundMgr.h"
#include "state/GameState.h"
#include "ui/controls/SnapMgr.h"
#include "ui/DragInfo.h"

#include <algorithm>
#include <array>

CmdSwitchValues g_cmdSwitches;

namespace {

// Shared by the table row and by SetCmdOnOff, which must agree on the code or the level would not
// be stored with the switch.
constexpr int kMinEffect = 229;

// The variable is a function rather than a stored address, so it is looked up at each call. The
// sound manager rows need this, as their instance may not exist yet and then yield null.
struct SwitchRow {
    int code;
    int* (*variable)();
};

CmdSwitchValues& S() { return g_cmdSwitches; }
CGameState& G() { return g_gameState; }

const SwitchRow kSwitches[] = {
    {7, [] { return CSoundMgr::GetInstance() ? &CSoundMgr::GetInstance()->m_isBGMOn : nullptr; }},
    {8, [] { return &G().m_isEffectOn; }},
    {11, [] { return CSoundMgr::GetInstance() ? &CSoundMgr::GetInstance()->m_isWaveOn : nullptr; }},
    {45, [] { return &G().m_monsterSnapOn_Skill; }},
    {46, [] { return &G().m_monsterSnapOn_NoSkill; }},
    {47, [] { return &G().m_isItemSnap; }},
    {53, [] { return &G().m_bMakeMissEffect; }},
    {54, [] { return &S().isFixedCamera; }},
    {60, [] { return &G().m_isFogOn; }},
    {105, [] { return &G().m_isNoShift; }},
    {106, [] { return &G().m_isAuraSimple; }},
    {107, [] { return &G().m_isAuraOff; }},
    {108, [] { return &S().showName; }},
    {109, [] { return &G().m_isNoCtrl; }},
    {113, [] { return &S().showSkillFail; }},
    {114, [] { return &S().hideTalkMsg; }},
    {119, [] { return &g_lightmapOption; }},
    {120, [] { return &S().quickSpell; }},
    {121, [] { return &S().quickSpell2; }},
    {136, [] { return &S().noTrade; }},
    {141, [] { return &g_snapEnabled; }},
    {148, [] { return &S().hideTalkMsg2; }},
    {164, [] { return &S().homunUserAI; }},
    {165, [] { return &G().m_friendLoginNotice; }},
    {167, [] { return &S().shopping; }},
    {174, [] { return &S().mercUserAI; }},
    {201, [] { return &S().stateInfo; }},
    {213, [] { return &S().monsterHp; }},
    {218, [] { return &G().m_cashCallIconShown; }},
    {219, [] { return &G().m_mileageIconShown; }},
    {220, [] { return &G().m_rouletteIconShown; }},
    {221, [] { return &S().quake; }},
    {223, [] { return &G().m_isMinimapButtonOn; }},
    {kMinEffect, [] { return &G().m_isMinEffect; }},
    {240, [] { return &S().mable; }},
    {241, [] { return &G().m_isZoomOn; }},
};

} // namespace

// Takes the first row with the code, so codes in the table must stay unique. The result can be
// null even for a listed code.
int* GetCmdOnOffVariable(int code) {
    for (const SwitchRow& row : kSwitches)
        if (row.code == code)
            return row.variable();
    return nullptr;
}

std::pair<int, int*> GetCmdOnOffVariable(const std::string& name) {
    if (name.empty())
        return {3, nullptr};
    // The option scripts may run before the word table was built.
    if (g_chatState.m_chatCommandTable.empty())
        g_chatState.InitClientCommands();
    // Code 3 has no row in kSwitches, so a parse that leaves it untouched ends in a null variable.
    int code = 3;
    std::array<std::string, 3> texts;
    g_chatState.ParseChatCommand(name.c_str(), &code, texts);
    return {code, GetCmdOnOffVariable(code)};
}

bool IsEmptyCommandName(const std::string& name) { return name.empty(); }

void SetCmdOnOff(const std::string& name, int value) {
    const auto [code, variable] = GetCmdOnOffVariable(name);
    if (!variable)
        return;
    // The level keeps its own copy of the value, beside the switch itself, which is written below
    // for every code.
    if (code == kMinEffect)
        g_cmdSwitches.minEffectLevel = value;
    *variable = value;
    // Every option load sets the switches again; the list shows each once.
    auto& list = CmdOnOffList();
    // Entries are compared by name, not by code, so two names that parse to the same code get an
    // entry each.
    if (std::none_of(list.begin(), list.end(), [&](const CmdOnOffEntry& e) { return e.name == name; }))
        list.push_back({name, code, variable});
}

int GetCmdOnOffValue(const std::string& name) {
    const int* variable = GetCmdOnOffVariable(name).second;
    // The mask keeps a stored value apart from the -1 for no switch: a stored -1 reads as 255, and
    // 256 reads as 0.
    return variable ? (*variable & 0xFF) : -1;
}

std::vector<CmdOnOffEntry>& CmdOnOffList() {
    // A function-local static is built on first use, so it is ready however early a switch is set.
    static std::vector<CmdOnOffEntry> list;
    return list;
}

namespace {
// A window that takes a single kind repeats it to fill both places, as in {3, 3}.
struct DropRow {
    int windowId;
    std::array<int, 2> kinds;
    bool offWhileSkipping;
};
const DropRow kDropRows[] = {
    {8, {6, 9}, false},    {22, {4, 5}, true},    {23, {3, 3}, false},   {24, {3, 3}, true},
    {31, {1, 1}, false},   {33, {1, 9}, false},   {40, {1, 6}, false},   {41, {11, 11}, false},
    {42, {10, 10}, false}, {43, {13, 13}, false}, {44, {12, 22}, false}, {178, {12, 22}, false},
    {160, {4, 5}, false},  {161, {3, 3}, false},  {175, {21, 21}, false}, {184, {4, 6}, false},
    {318, {4, 6}, false},
};
} // namespace

bool IsDropAccepted(int windowId, int dragKind, bool skipCountPrompt) {
    // The first row with the window id decides alone. Window 8 takes kind 9 but not 4; window 22
    // takes kind 4 only while skipCountPrompt is false.
    for (const DropRow& row : kDropRows)
        if (row.windowId == windowId)
            return !(row.offWhileSkipping && skipCountPrompt) &&
                   std::find(row.kinds.begin(), row.kinds.end(), dragKind) != row.kinds.end();
    return false;
}

std::string GetDraggedItemName(const CDragInfo& drag) {
    // For these two kinds the name is read from the equipment slot at the time of the call, not
    // from the drag.
    if (drag.m_kind == 2 || drag.m_kind == 24) {
        CItemRecord worn;
        g_equipState.GetEquipSlotItem(worn, drag.m_index);
        return worn.m_itemName;
    }
    return drag.m_name;
}

bool HasInventoryItem(int itemId) {
    CItemRecord item;
    g_itemState.FindInventoryItemById(item, itemId, false);
    // The search result is not checked directly: a record whose name is still empty counts as not
    // found, and a found item with count 0 as not held.
    return !item.m_itemName.empty() && item.m_count > 0;
}

bool CanUseReturnItem(bool flaggedMap) {
    if (flaggedMap)
        return false;
    static constexpr int kReturnItems[] = {7621, 6833, 6316, 6293, 25310};
    // Stops at the first item held. The flagged map is tested earlier, so the inventory is not
    // searched there.
    return std::any_of(std::begin(kReturnItems), std::end(kReturnItems), HasInventoryItem);
}
