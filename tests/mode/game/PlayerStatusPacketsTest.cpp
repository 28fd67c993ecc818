// The player's statistics, the screen timer and the companions' status packets.
#include "PetWindowSpies.h"
#include "RealWindow.h"
#include "ZonePacketFixture.h"
#include "actor/MercenaryAI.h"
#include "actor/Npc.h"
#include "platform/time/Time.h"
#include "state/GameStateCompanions.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSkills.h"
#include "state/GameStateWindows.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/core/UIStatusWnd.h"

#include <lua.hpp>

#include <algorithm>
#include <tuple>

namespace {

using namespace zonewire;
using Chat = std::vector<std::pair<std::string, uint32_t>>;

using PlayerStatusPacketsTest = ZonePacketTest;

// Each raise result must clear the pending flag, whether the raise worked or not, but only a
// success stores its value. Code 13 lands in m_statusPointValues[0], 41 in m_statusVars[41] and 55
// in m_jobLevel. The rows build on one another: the 50 stored by the second row is still expected
// in the third and fourth, so their order matters.
TEST_F(PlayerStatusPacketsTest, RaiseResultsClearThePendingFlagAndStoreOnSuccess) {
    struct Case {
        const char* what;
        uint16_t code;
        uint8_t success, value;
        int str, jobLevel, derived41;
        bool jobWindow;
    } cases[] = {
        {"a failure changes nothing", 13, 0, 50, 0, 0, 0, false},
        {"strength", 13, 1, 50, 50, 0, 0, false},
        {"a derived value, as a byte", 41, 1, 200, 50, 0, 200, false},
        {"the job level shows its window", 55, 1, 10, 50, 10, 200, true},
    };
    for (const Case& c : cases) {
        // Set again for every row, so that the failure row too has to clear it by itself.
        mode->m_isStatusUpPending = 1;
        Receive({StatusRaiseResult(c.code, c.success, c.value)});
        EXPECT_EQ(mode->m_isStatusUpPending, 0) << c.what;
        EXPECT_EQ(g_playerState.m_statusPointValues[0], c.str) << c.what;
        EXPECT_EQ(g_playerState.m_jobLevel, c.jobLevel) << c.what;
        EXPECT_EQ(g_playerState.m_statusVars[41], c.derived41) << c.what;
        // Nothing in the loop closes window 49, so the row that opens it has to come last while
        // the others expect null.
        EXPECT_EQ(g_windowMgr.GetWindow(49) != nullptr, c.jobWindow) << c.what;
    }
}

TEST_F(PlayerStatusPacketsTest, BaseStatisticsTakeTheirBonusAndIgnoreOtherCodes) {
    // Code 14 fills index 1, just as code 13 fills index 0 in the raise results. By the same step
    // 19 would be index 6, past the six statistics, and its bonus must be dropped.
    Receive({BaseStat(14, 30, 4), BaseStat(19, 77, 9)});
    EXPECT_EQ(g_playerState.m_statusPointValues[1], 30);
    EXPECT_EQ(g_playerState.m_statBonuses[1], 4);
    // The whole array is searched for the 9 because a stray write could land in any slot.
    for (int v : g_playerState.m_statBonuses)
        EXPECT_NE(v, 9);
}

// Mode 0 stores seconds as milliseconds (90 gives 90000), mode 1 adds them to the current time and
// mode 2 subtracts them. An unknown mode such as 9 leaves the value and mode of the row before it,
// yet still turns the timer on. The row of 5000000 seconds gives 5000000000, above the 4294967295
// that 32 bits can hold.
TEST_F(PlayerStatusPacketsTest, TheScreenTimerKeepsItsValueIn64Bits) {
    // Modes 1 and 2 are compared exactly with this reading, so the clock has to give the same time
    // when the packet is handled.
    const int64_t now = plat::TimeMs();
    struct Case {
        uint8_t mode;
        uint32_t value;
        int64_t want;
        int wantMode;
    } cases[] = {
        {3, 10, 329, 3},
        {0, 90, 90000, 0},
        {1, 60, now + 60000, 1},
        {2, 60, now - 60000, 2},
        // Seconds times 1000 beyond 32 bits.
        {0, 5000000, int64_t{5000000} * 1000, 0},
        {9, 1, int64_t{5000000} * 1000, 0},
    };
    for (const Case& c : cases) {
        g_windowState.m_screenTimerOn = 0;
        Receive({ScreenTimer(c.mode, c.value)});
        EXPECT_EQ(g_windowState.m_screenTimerValue, c.want) << int(c.mode);
        EXPECT_EQ(g_windowState.m_screenTimerMode, c.wantMode) << int(c.mode);
        EXPECT_EQ(g_windowState.m_screenTimerOn, 1) << int(c.mode);
    }
}

TEST_F(PlayerStatusPacketsTest, HomunculusHungerWarnsOncePerLevelAndTheRangeIsKept) {
    struct Case {
        int16_t hunger;
        Chat chat;
    } cases[] = {{5, {{Msg(1018), 0x0000FF}}}, {5, {}}, {10, {{Msg(1018), 0x0000FF}}}, {30, {}}};
    // The rows form one sequence. The first 5 warns, the repeated 5 is silent, the change to 10
    // warns again and 30 is not low enough to warn. TakeChat has to empty the log, or the second
    // row would still see the first warning.
    for (const Case& c : cases) {
        Receive({HomunInfo("Lif%s%d", c.hunger, 3)});
        EXPECT_EQ(TakeChat(), c.chat) << c.hunger;
    }
    EXPECT_EQ(g_companionState.m_homunName, "Lif%s%d") << "a percent sign is kept as it stands";
    EXPECT_EQ(g_companionState.m_homunAttackRange, 3);
    EXPECT_EQ(g_companionState.m_homunStatus.maxHp, 100);
}

TEST_F(PlayerStatusPacketsTest, StatisticCostsOfCodes32To37AndTheStatusWindowRedraws) {
    // The window has to exist before the packets arrive, since its message list is what shows the
    // redraws.
    g_windowMgr.MakeWindow(11);
    struct Case {
        uint16_t code;
        uint8_t value;
    } cases[] = {{32, 2}, {37, 9}, {31, 5}, {38, 6}};
    for (const Case& c : cases)
        Receive({StatusPointCost(c.code, c.value)});
    EXPECT_EQ(g_playerState.m_statusVars[32], 2);
    EXPECT_EQ(g_playerState.m_statusVars[37], 9);
    EXPECT_EQ(g_playerState.m_statusVars[31], 0) << "other codes store nothing";
    EXPECT_EQ(g_playerState.m_statusVars[38], 0);
    const auto& msgs = WindowMgrSpy::Window(11)->m_msgs;
    // Four packets give four messages of 35: codes 31 and 38 store nothing but still reach the
    // window.
    EXPECT_EQ(std::count_if(msgs.begin(), msgs.end(), [](const SpyWindow::Msg& m) { return m.msg == 35; }), 4);
}

TEST_F(PlayerStatusPacketsTest, TheNewerHomunculusInformationKeepsItsWideValues) {
    // 70000 and 90000 do not fit in 16 bits; cut to that width, 70000 would read back as 4464. The
    // SP and experience figures checked below are not passed here, so they come from the packet
    // builder.
    Receive({HomunInfo2("Lif", 5, 70000, 90000, 3)});
    EXPECT_EQ(g_companionState.m_homunName, "Lif");
    EXPECT_EQ(std::make_tuple(g_companionState.m_homunStatus.hp, g_companionState.m_homunStatus.maxHp,
                              g_companionState.m_homunStatus.sp, g_companionState.m_homunStatus.maxSp),
              std::make_tuple(70000, 90000, 20, 30));
    EXPECT_EQ(std::make_pair(g_companionState.m_homunStatus.exp, g_companionState.m_homunStatus.nextExp),
              std::make_pair(50, 900));
    EXPECT_EQ(g_companionState.m_homunAttackRange, 3);
    EXPECT_EQ(TakeChat(), (Chat{{Msg(1018), 0x0000FF}})) << "hungry";

    // Its single values by code: HP, SP and experience.
    Receive({CompanionValue(0x07db, 5, 1234), CompanionValue(0x07db, 7, 56), CompanionValue(0x07db, 1, 78),
             CompanionValue(0x07db, 6, 999)});
    // Code 6 is ignored for the homunculus, so maxHp keeps its 90000 and not 999. For the
    // mercenary the same code does set maxHp.
    EXPECT_EQ(std::make_tuple(g_companionState.m_homunStatus.hp, g_companionState.m_homunStatus.sp,
                              g_companionState.m_homunStatus.exp, g_companionState.m_homunStatus.maxHp),
              std::make_tuple(1234, 56, 78, 90000));
}

TEST_F(PlayerStatusPacketsTest, TheMercenarysValuesWaitForItsInformation) {
    Receive({CompanionValue(0x02a2, 5, 10)});
    EXPECT_EQ(g_companionState.m_mercStatus.hp, 0) << "no mercenary yet";
    // A skill is added first so that the information packet has something to clear; the list would
    // otherwise be empty anyway.
    CSkillInfo skill;
    skill.m_nId = 8201;
    g_skillState.AddMercSkill(skill, false);
    Receive({MercInfo(7001, "Tova")});
    const MercStatus& m = g_companionState.m_mercStatus;
    EXPECT_EQ(g_companionState.m_mercId, 7001);
    EXPECT_EQ(g_companionState.m_hasMerc, 1);
    EXPECT_EQ(g_companionState.m_mercName, "Tova");
    EXPECT_TRUE(g_skillState.m_mercSkillList.empty());
    EXPECT_EQ(std::make_tuple(m.values[0], m.values[7], m.level, m.hp, m.maxHp, m.sp, m.maxSp),
              std::make_tuple(100, 107, 33, 70000, 90000, 40, 50));
    EXPECT_EQ(std::make_tuple(m.contractEnd, m.faith, m.summonCount, m.killCount, m.attackRange),
              std::make_tuple(1700000000, 9, 3, 120, 4));
    // Pointers to members let one loop check that each code reaches its own field.
    struct Case {
        uint16_t code;
        int MercStatus::*field;
    } cases[] = {{5, &MercStatus::hp},         {6, &MercStatus::maxHp},       {7, &MercStatus::sp},
                 {8, &MercStatus::maxSp},      {189, &MercStatus::killCount}, {190, &MercStatus::faith}};
    int value = 500;
    for (const Case& c : cases) {
        // The value rises before each packet, so the six fields get 501 to 506 and the slots below
        // 507 to 510. No number repeats, so a value left from an earlier step cannot pass for a
        // new one.
        Receive({CompanionValue(0x02a2, c.code, ++value)});
        EXPECT_EQ(g_companionState.m_mercStatus.*c.field, value) << c.code;
    }
    // Slots do not follow from the codes by a fixed offset: 41 goes to slot 0, but 53 goes to slot
    // 7.
    const std::pair<uint16_t, size_t> slots[] = {{41, 0}, {49, 2}, {165, 6}, {53, 7}};
    for (const auto& [code, slot] : slots) {
        Receive({CompanionValue(0x02a2, code, ++value)});
        EXPECT_EQ(g_companionState.m_mercStatus.values[slot], value) << code;
    }
}

TEST_F(PlayerStatusPacketsTest, TheMercenarysScriptReadsTheAttackRangeOfItsInformation) {
    CMercenaryAI ai(1);
    // The script has to be in the folder before LoadScript looks for it. Its AI function is empty
    // because the test only needs the Lua state with GetV in it.
    folder.Write("AI/M_AI.lua", "function AI(id) end");
    ASSERT_EQ(ai.LoadScript("./AI/M_AI.lua"), 0);
    PutActor<CNpc>(7001, 6020);
    // Runs GetV inside the script's own Lua state and reads the result back through a global. The
    // pop leaves the stack as it was, since the lambda is called three times. It returns a value,
    // so it can use EXPECT but not ASSERT, which returns without one.
    const auto range = [&ai] {
        EXPECT_EQ(luaL_dostring(ai.m_lua, "range = GetV(4, 7001)"), 0);
        lua_getglobal(ai.m_lua, "range");
        const int r = static_cast<int>(lua_tointeger(ai.m_lua, -1));
        lua_pop(ai.m_lua, 1);
        return r;
    };
    EXPECT_EQ(range(), -1) << "no range before the mercenary's information";
    Receive({MercInfo(7001, "Tova", 3)});
    EXPECT_EQ(range(), 3);
    Receive({MercInfo(7001, "Tova", 0)});
    EXPECT_EQ(range(), -1) << "a range of 0 is none";
}

// The second number of the packet picks the path. 10501 is shown in window 12 as item 501, which
// is 10000 less, and the pet's state stays untouched. 12 is taken as the pet's level and updates
// the state and the name window.
TEST_F(PlayerStatusPacketsTest, PetInformationOrAnItemDescription) {
    vel::test::MakePetWindows(windowMgr);
    vel::test::PetNameWnd* pet = vel::test::OpenPetWindow(7001);
    ASSERT_NE(pet, nullptr);
    // The 40 serves twice: it must survive the item packet, and then move to m_petPrevHunger when
    // the pet packet brings 20.
    g_companionState.m_petHunger = 40;
    Receive({PetInfo("Tova", 10501, 20, 900, 1002, 7)});
    EXPECT_EQ(g_companionState.m_petHunger, 40) << "an item leaves the pet as it is";
    auto* item = dynamic_cast<vel::test::PetBlockWnd*>(g_windowMgr.GetWindow(12));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shown, (std::vector<vel::test::PetBlockWnd::Block>{{501, 20, 900, 7, 1, "Tova"}}));
    EXPECT_EQ(pet->ShownName(), "");
    Receive({PetInfo("Tova", 12, 20, 900, 1002)});
    EXPECT_EQ(pet->ShownName(), "Tova");
    EXPECT_EQ(g_companionState.m_petHunger, 20);
    EXPECT_EQ(g_companionState.m_petPrevHunger, 40);
    EXPECT_EQ(g_companionState.m_petIntimacy, 900);
    EXPECT_EQ(g_companionState.m_petLevel, 12);
    EXPECT_EQ(g_companionState.m_szPetName, "Tova");
    // The companion state is global and outlives this test body, so the pet's actor id is cleared
    // at the end.
    g_companionState.m_petActorId = -1;
}

TEST_F(PlayerStatusPacketsTest, TheStatusBlockShowsTheRaiseButtonsThePointsReach) {
    RegisterWindowClasses();
    // Only the status window is built for real, because the test reads its buttons; any other id
    // gets null. This has to be set before MakeWindow is called.
    windowMgr.m_makeWindow = [](int id) { return id == kWndStatus ? MakeRealWindow(id) : nullptr; };
    auto* status = dynamic_cast<UIStatusWnd*>(g_windowMgr.MakeWindow(kWndStatus));
    ASSERT_NE(status, nullptr);
    // 0x00bd: the points, then each statistic with its cost, then the fourteen derived values.
    const auto block = [](int16_t points) {
        const uint8_t stats[6] = {9, 8, 7, 6, 5, 4}, costs[6] = {12, 14, 2, 4, 5, 0};
        Wire w;
        w.U16(0x00bd).U16(static_cast<uint16_t>(points));
        for (int i = 0; i < 6; ++i)
            w.U8(stats[i]).U8(costs[i]);
        for (int i = 0; i < 14; ++i)
            w.U16(static_cast<uint32_t>(100 + i));
        return w.bytes;
    };
    // A button stands at x 79 when the points cover the cost, and at -261, 340 further left, when
    // they do not. With 4 points the cost of 4 is still reached but 5 is not. A cost of 0 hides
    // the button whatever the points.
    const struct {
        int16_t points;
        int x[6];
    } cases[] = {{13, {79, -261, 79, 79, 79, -261}}, {4, {-261, -261, 79, 79, -261, -261}}};
    // Both blocks go to the same window, so the second must also move away buttons that the first
    // had shown, such as those costing 12 and 5.
    for (const auto& c : cases) {
        Receive({block(c.points)});
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(status->m_plusButtons[i]->m_x, c.x[i]) << c.points << " points, statistic " << i;
    }
    EXPECT_EQ(g_playerState.m_statusPointValues[0], 9);
    // The last of the fourteen derived values is 100 + 13, so finding 113 at index 54 shows that
    // the block was read through to its end.
    EXPECT_EQ(g_playerState.m_statusVars[54], 113);
}

} // namespace
