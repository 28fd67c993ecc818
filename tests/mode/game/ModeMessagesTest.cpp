/*
 * Checks how the message numbers 1 to 305 are shared out between the base mode, the game mode's
 * own cases and those that do nothing, and what some of them leave behind. The expected sets are
 * written out here and compared with ModeMsgTable number by number. The other tests send messages
 * through a CGameMode that the fixture makes the current mode, then read the answer or the mode's
 * fields.
 */
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// The messages answered by the base mode and those that do nothing, as the message index lists
// them (not read from the table under test).
const std::set<int> kBaseSet = {2,   3,   8,   28,  39,  68,  155, 163, 181, 182, 184, 188, 189, 200,
                                201, 202, 203, 204, 205, 206, 207, 209, 210, 211, 212, 213, 214, 215,
                                216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229,
                                230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243,
                                244, 245, 248, 249, 252, 256, 258, 259, 282, 283, 287, 299};
// Must share no number with kBaseSet, or the sum of the two sizes and the 230 cases would count it
// twice.
const std::set<int> kNothingSet = {36, 85, 98, 160, 161, 167, 294};

class ModeMessagesTest : public testing::Test {
  protected:
    void SetUp() override {
        g_modeMgr.m_mode = &m_mode;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        g_modeMgr.m_isRunning = 1;
    }
    // The manager holds a bare pointer to the fixture's member, so it is cleared before that mode
    // is destroyed. The running flag goes back to 1 because the quit test leaves it at 0.
    void TearDown() override {
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_isRunning = 1;
    }
    CGameMode m_mode;
};

TEST_F(ModeMessagesTest, TheBaseSetAndNumbersOutsideReachTheBaseHandler) {
    const ModeMsgTable& table = ModeMsgTable::Get();
    // One number below the range, one above it and a negative one: each falls to the base and not
    // outside the table.
    for (int m : {0, 306, -1})
        EXPECT_EQ(table.KindOf(m), ModeMsgTable::Kind::Base) << m;
    for (int m = 1; m <= 305; ++m)
        EXPECT_EQ(table.KindOf(m) == ModeMsgTable::Kind::Base, kBaseSet.count(m) == 1) << m;
    // 68 base numbers, 7 that do nothing and 230 cases make 305.
    EXPECT_EQ(kBaseSet.size() + kNothingSet.size() + 230, 305u) << "the index's own count";
}

TEST_F(ModeMessagesTest, EveryOtherMessageHasACaseOfItsOwn) {
    const ModeMsgTable& table = ModeMsgTable::Get();
    int cases = 0;
    for (int m = 1; m <= 305; ++m) {
        if (kBaseSet.count(m) || kNothingSet.count(m))
            continue;
        EXPECT_EQ(table.KindOf(m), ModeMsgTable::Kind::Case) << m;
        EXPECT_NE(table.CaseOf(m), nullptr) << m;
        ++cases;
    }
    EXPECT_EQ(cases, 230);
}

TEST_F(ModeMessagesTest, QuitThroughTheBaseEndsTheLoops) {
    m_mode.m_isLooping = 1;
    EXPECT_EQ(m_mode.SendMsg(modemsg::kQuit, 0, 0, 0), 0);
    EXPECT_EQ(m_mode.m_isLooping, 0);
    EXPECT_EQ(g_modeMgr.m_isRunning, 0);
}

TEST_F(ModeMessagesTest, ScreenshotThroughTheBaseKeepsItsPrefix) {
    m_mode.SendMsg(modemsg::kScreenshot, reinterpret_cast<intptr_t>("shot"), 0, 0);
    EXPECT_EQ(m_mode.m_screenshotPending, 1);
    EXPECT_EQ(m_mode.m_screenshotPrefix, "shot");
}

// The arguments are nonzero, so an answer of 0 is not just one of them handed back.
TEST_F(ModeMessagesTest, MessagesThatDoNothingAnswerZeroAndLeaveNoTrace) {
    for (int m : kNothingSet) {
        EXPECT_EQ(m_mode.SendMsg(m, 1, 2, 3, 4), 0) << m;
    }
    for (int m : {0, 306})
        EXPECT_EQ(m_mode.SendMsg(m, 1, 2, 3, 4), 0) << m;
    EXPECT_TRUE(m_mode.m_sentMsgs.empty());
}

TEST_F(ModeMessagesTest, TheMapNameAnswersItsText) {
    std::snprintf(m_mode.m_mapName, sizeof m_mode.m_mapName, "%s", "eastreach.rsw");
    const auto* name = reinterpret_cast<const char*>(m_mode.SendMsg(modemsg::kCurrentMapName, 0, 0, 0));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "eastreach.rsw");
}

TEST_F(ModeMessagesTest, ActorCellsAreRememberedAndForgotten) {
    m_mode.SendMsg(modemsg::kRememberActorCell, 7, 40, 41);
    m_mode.SendMsg(modemsg::kRememberActorCell, 8, 3, 4);
    m_mode.SendMsg(modemsg::kForgetActorCell, 7, 0, 0);
    const std::map<int, std::pair<int, int>> expected = {{8, {3, 4}}};
    EXPECT_EQ(m_mode.m_standingActorCells, expected);
}

// Works on a table of its own, so the handler it sets does not reach the shared one. Set refuses
// 2, a base number, and 306, beyond the range, but accepts 36, which otherwise does nothing. The
// plus sign turns the lambda into a plain function pointer that CaseOf's answer can be compared
// with.
TEST(ModeMsgTable, TheBaseSetCannotBeGivenACase) {
    ModeMsgTable t;
    auto handler = +[](CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) -> intptr_t { return 5; };
    EXPECT_FALSE(t.Set(2, handler));
    EXPECT_FALSE(t.Set(306, handler));
    EXPECT_TRUE(t.Set(36, handler));
    EXPECT_EQ(t.CaseOf(36), handler);
}

} // namespace
