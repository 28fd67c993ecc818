// The chat commands' switches by name: the table from code to variable, setting and reading by
// name before any game mode exists, and the command-list window's list.
#include "mode/game/chat/CmdSwitches.h"
#include "ChatFixture.h"
#include "app/SoundMgr.h"
#include "state/GameStateChat.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/GameStateParty.h"
#include "state/GameStateWindows.h"
#include "ui/DragInfo.h"

namespace {

// The tests drive the command switches through their names and compare what comes back with the
// state variables behind them, then check the item helpers and the drop table. The switch values
// and the list of used commands are shared by the whole process, so they are reset on both sides
// of a test: after the base set-up and before the base tear-down. Without that, a switch set by
// one test would show up in the list the next one compares.
class CmdSwitches : public ChatTest {
  protected:
    void SetUp() override {
        ChatTest::SetUp();
        g_cmdSwitches = CmdSwitchValues();
        CmdOnOffList().clear();
    }
    void TearDown() override {
        CmdOnOffList().clear();
        g_cmdSwitches = CmdSwitchValues();
        ChatTest::TearDown();
    }
};

TEST_F(CmdSwitches, NamesReachTheirVariables) {
    struct Case {
        std::string name;
        int code;
        int* variable;
    } cases[] = {
        {"/effect", 8, &g_displayState.m_isEffectOn},
        {"/snap", 46, &g_optionState.m_monsterSnapOn_NoSkill},
        {"/SKILLSNAP", 45, &g_optionState.m_monsterSnapOn_Skill}, // lower-cased by the parser
        {"/ns", 105, &g_optionState.m_isNoShift},
        {"/camera", 54, &g_cmdSwitches.isFixedCamera},
        {"/aura2", 107, &g_displayState.m_isAuraOff},
        {"/showname", 108, &g_cmdSwitches.showName},
        {"/hoai", 164, &g_cmdSwitches.homunUserAI},
        {"/loginout", 165, &g_partyState.m_friendLoginNotice},
        {"/quake", 221, &g_cmdSwitches.quake},
        {"/minimap", 223, &g_windowState.m_isMinimapButtonOn}, // the words of message strings
        {"/zoom", 241, &g_displayState.m_isZoomOn},
        {"/where", 9, nullptr},   // a command without a switch
        {"/nothing", 3, nullptr}, // no command at all
        {"", 3, nullptr},
    };
    g_chatState.InitClientCommands(); // with the fixture's message words
    for (const Case& c : cases) {
        // The code alone does not tell whether a name has a switch: "/where" keeps its own code 9,
        // while unknown and empty names give 3. The null pointer is the sign in both cases.
        const auto [code, variable] = GetCmdOnOffVariable(c.name);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(variable, c.variable) << c.name;
    }
}

TEST_F(CmdSwitches, SetAndReadByNameWithoutAMode) {
    g_chatState.m_chatCommandTable.clear(); // the scripts may run before the words are known
    SetCmdOnOff("/itemsnap", 1);
    // 300 is 0x12C, so only 0x2C, which is 44, comes back when the switch is read below.
    SetCmdOnOff("/noctrl", 300);
    SetCmdOnOff("/mineffect", 2);
    // The empty name and "/where" have no variable, so neither call may add an entry to the list
    // compared at the end.
    SetCmdOnOff("", 1);
    SetCmdOnOff("/where", 1);
    SetCmdOnOff("/itemsnap", 1); // listed once
    EXPECT_EQ(g_optionState.m_isItemSnap, 1);
    EXPECT_EQ(GetCmdOnOffValue("/noctrl"), 44) << "the low byte";
    EXPECT_EQ(g_displayState.m_isMinEffect, 2) << "the effects read the display state's switch";
    EXPECT_EQ(g_cmdSwitches.minEffectLevel, 2) << "remembered for the map properties";
    // -1 means that the name has no switch. It cannot be mistaken for a setting, because a setting
    // is read back as one byte, 0 to 255.
    EXPECT_EQ(GetCmdOnOffValue("/where"), -1);
    EXPECT_EQ(GetCmdOnOffValue(""), -1);
    // The entries are copied into pairs so that one comparison covers name, code and order; the
    // order is that of the first setting of each switch.
    std::vector<std::pair<std::string, int>> listed;
    for (const CmdOnOffEntry& e : CmdOnOffList())
        listed.emplace_back(e.name, e.code);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, int>>{
                          {"/itemsnap", 47}, {"/noctrl", 109}, {"/mineffect", 229}}));
    // The sound switches need the sound manager.
    EXPECT_EQ(GetCmdOnOffValue("/bgm"),
              CSoundMgr::GetInstance() ? CSoundMgr::GetInstance()->m_isBGMOn & 0xFF : -1);
    EXPECT_TRUE(IsEmptyCommandName(""));
    EXPECT_FALSE(IsEmptyCommandName("/bgm"));
}

} // namespace

/// An inventory entry of an item id and count.
CItemRecord Item(int index, int itemId, int count) {
    CItemRecord item;
    item.m_index = index;
    // The id is kept as decimal text, so item 2301 is expected back as the name "2301".
    item.m_itemName = std::to_string(itemId);
    item.m_count = count;
    return item;
}

TEST_F(CmdSwitches, DraggedNamesAndInventoryTests) {
    CItemRecord worn = Item(7, 2301, 1);
    // The item's own index is 7 but it sits in slot 3. The drags below use 3, because for kinds 2
    // and 24 the index is an equipment slot.
    g_equipState.SetEquipSlotItem(3, worn);
    const struct {
        int kind, index;
        const char* kept;
        const char* name;
    } drags[] = {
        {2, 3, "ignored", "2301"}, {24, 3, "ignored", "2301"}, {2, 4, "ignored", ""}, {1, 3, "501", "501"},
        {1, 3, "", ""},
    };
    // Kinds 2 and 24 take the name from the equipment slot and ignore the one kept in the drag,
    // even when the slot is empty. Kind 1 returns the kept name and ignores the slot.
    for (const auto& d : drags) {
        CDragInfo drag;
        drag.m_kind = d.kind;
        drag.m_index = d.index;
        drag.m_name = d.kept;
        EXPECT_EQ(GetDraggedItemName(drag), d.name) << d.kind << " " << d.index;
    }

    g_itemState.m_inventoryList = {Item(2, 501, 3), Item(3, 502, 0)};
    EXPECT_TRUE(HasInventoryItem(501));
    EXPECT_FALSE(HasInventoryItem(502)) << "a count of 0";
    EXPECT_FALSE(HasInventoryItem(503));

    EXPECT_FALSE(CanUseReturnItem(false)) << "no return item";
    // One of these items is enough, whichever it is, but the flag passed as true refuses them all.
    for (int returnItem : {7621, 6833, 6316, 6293, 25310}) {
        g_itemState.m_inventoryList = {Item(2, 501, 3), Item(4, returnItem, 1)};
        EXPECT_TRUE(CanUseReturnItem(false)) << returnItem;
        EXPECT_FALSE(CanUseReturnItem(true)) << returnItem << " on a flagged map";
    }
    g_itemState.m_inventoryList.clear();
}

// The third column matters only for some windows: 22 and 24 take their kinds normally but refuse
// them while skipping, whereas 160 and 161 still accept. Neighbouring windows can differ too,
// since 318 takes kind 4 and 319 does not.
TEST(DropTable, WindowsTakeTheirDragKinds) {
    const struct {
        int window, kind;
        bool skipping, accepted;
    } cases[] = {
        {8, 6, false, true},    {8, 9, false, true},    {8, 1, false, false},  {22, 4, false, true},
        {22, 4, true, false},   {22, 5, true, false},   {24, 3, false, true},  {24, 3, true, false},
        {160, 4, false, true},  {160, 4, true, true},   {161, 3, true, true},  {31, 1, false, true},
        {33, 9, false, true},   {40, 6, false, true},   {41, 11, false, true}, {42, 10, false, true},
        {43, 13, false, true},  {44, 22, false, true},  {178, 12, false, true}, {175, 21, false, true},
        {184, 6, false, true},  {318, 4, false, true},  {318, 1, false, false}, {319, 4, false, false},
        {7, 1, false, false},   {0, 0, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDropAccepted(c.window, c.kind, c.skipping), c.accepted)
            << c.window << " " << c.kind << " " << c.skipping;
}
