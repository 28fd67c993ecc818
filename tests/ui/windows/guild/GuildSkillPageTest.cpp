// The guild window's skills page through the window manager: which skills it lists, where its
// level-up buttons stand for the master and for others, what its rows, buttons and menu send,
// and its picture.
#include "GuildFixture.h"
#include "WindowPicture.h"

#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/guild/UIGuildSkillWnd.h"

using namespace guildtest;

namespace {

// Makes a valid list entry. The icon name is passed on as a plain pointer, and the callers give
// string literals, which live as long as any list that holds them.
CSkillInfo GuildSkill(int id, int type, int level, int cost, int upgradable,
                      const char* icon = "guild_oath") {
    CSkillInfo s;
    s.m_bValid = 1;
    s.m_nId = id;
    s.m_nType = type;
    s.m_nLevel = level;
    s.m_nSpCost = cost;
    s.m_bUpgradable = upgradable;
    s.m_pszIdName = icon;
    return s;
}

// Shared steps for the skills page: a test fills g_skillState and g_guildInfo, calls Open, and
// then reads the page's fields or what the recording game mode was sent. The data has to be set
// before Open where the first layout is checked.
class GuildSkillPageTest : public GuildWndTest {
  protected:
    /// The demo guild's four skills: learnt and raisable, not learnt but raisable, passive at its
    /// last level, and neither learnt nor raisable (not listed).
    static void FourSkills() {
        g_skillState.m_guildSkillList = {
            GuildSkill(10000, 4, 1, 10, 1, "guild_oath"), GuildSkill(10001, 4, 0, 0, 1, "guild_banner"),
            GuildSkill(10002, 0, 3, 0, 0, "guild_muster"), GuildSkill(10003, 4, 0, 0, 0, "guild_ward")};
    }
    UIGuildSkillWnd* Open() {
        g_windowMgr.MakeWindow(63);
        return Page<UIGuildSkillWnd>(63);
    }
    /// The rows whose level-up button stands beside them.
    static std::vector<int> RaisableRows(const UIGuildSkillWnd& page) {
        // The page keeps one button for each visible row and hides it by moving it away, so its
        // position tells whether the row can be raised. A button in use stands at x 78 and y 34 *
        // (k + 1) + 11, which is 45 for row 0 and 79 for row 1; a parked one has x -200.
        std::vector<int> rows;
        for (int k = 0; k < UIGuildSkillWnd::kLevelUpButtons; ++k) {
            const UIWindow* b = page.m_levelUpButton[k];
            if (b->m_x == 78) {
                EXPECT_EQ(b->m_y, 34 * (k + 1) + 11) << k;
                rows.push_back(k);
            } else {
                EXPECT_EQ(std::make_pair(b->m_x, b->m_y), std::make_pair(-200, 34 * (k + 1) - 17)) << k;
            }
        }
        return rows;
    }
    // Message 67 asks for a level and carries the skill's id in its first argument; the ids come
    // back in the order they were sent.
    std::vector<intptr_t> RaisedSkills() const {
        std::vector<intptr_t> ids;
        for (const RecordingGameMode::Sent& s : mode.Of(67))
            ids.push_back(s.a);
        return ids;
    }
};

TEST_F(GuildSkillPageTest, ListsLearntOrRaisableSkillsAndAsksForThemOnce) {
    FourSkills();
    UIGuildSkillWnd* page = Open();
    ASSERT_NE(page, nullptr);
    std::vector<int> listed;
    for (const CSkillInfo& s : page->m_skills)
        listed.push_back(s.m_nId);
    // 10001 has level 0 but can be raised, and 10002 cannot be raised but is learnt, so either is
    // enough. 10003 is neither and stays out.
    EXPECT_EQ(listed, (std::vector<int>{10000, 10001, 10002}));
    EXPECT_EQ(page->m_paging.visibleRows, 7);
    EXPECT_EQ(g_guildInfo.m_bSkillsRequested, 1);
    std::vector<intptr_t> pages;
    for (const RecordingGameMode::Sent& s : mode.Of(107))
        pages.push_back(s.a);
    EXPECT_EQ(pages, (std::vector<intptr_t>{0, 3})) << "without a master's name the information first";
    // The list changes only when the packet's message comes.
    g_skillState.m_guildSkillList.pop_front();
    // The page holds its own copy of the list. Message 60 leaves that at three skills although the
    // source lost its first one; message 23 builds it anew from the two that remain.
    page->SendMsg(nullptr, 60, 0, 0, 0, 0);
    EXPECT_EQ(page->m_skills.size(), 3u);
    page->SendMsg(nullptr, 23, 0, 0, 0, 0);
    EXPECT_EQ(page->m_skills.size(), 2u);
}

TEST_F(GuildSkillPageTest, OnlyTheMasterWithPointsRaisesSkillsThatCanBeRaised) {
    FourSkills();
    const struct {
        bool master;
        int points;
        std::vector<int> rows;
    } cases[] = {
        {true, 2, {0, 1}},
        {false, 2, {}},
        {true, 0, {}},
    };
    for (const auto& c : cases) {
        g_guildInfo.m_bIsMaster = c.master;
        g_guildInfo.m_guildSkillPoints = c.points;
        // Requests of the case before must not count among the raised skills of this one.
        mode.sent.clear();
        UIGuildSkillWnd* page = Open();
        ASSERT_NE(page, nullptr);
        // Rows 0 and 1 hold the skills marked as raisable; 10002 in row 2 is not, so its button
        // stays parked even for a master with points.
        EXPECT_EQ(RaisableRows(*page), c.rows) << c.master << " " << c.points;
        // A level-up message that comes anyway counts only with points to spend.
        page->SendMsg(nullptr, 6, UIGuildSkillWnd::kCtlLevelUp + 1, 0, 0, 0);
        EXPECT_EQ(RaisedSkills(), c.points ? std::vector<intptr_t>{10001} : std::vector<intptr_t>{});
        g_windowMgr.DeleteWindow(59);
        OpenPages();
    }
}

// Nine skills, of which those with an even index can be raised, over seven visible rows. Scrolled
// by one, row k shows skill k + 1, so the buttons move from rows 0, 2, 4, 6 to rows 1, 3, 5.
TEST_F(GuildSkillPageTest, ScrollingMovesTheLevelUpButtonsWithTheirRows) {
    for (int i = 0; i < 9; ++i)
        g_skillState.m_guildSkillList.push_back(GuildSkill(10000 + i, 4, 1, 5, i % 2 == 0));
    g_guildInfo.m_bIsMaster = 1;
    g_guildInfo.m_guildSkillPoints = 1;
    UIGuildSkillWnd* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(RaisableRows(*page), (std::vector<int>{0, 2, 4, 6}));
    page->SendMsg(nullptr, 7, 1, 0, 0, 0);
    EXPECT_EQ(page->m_paging.scrollPos, 1);
    EXPECT_EQ(RaisableRows(*page), (std::vector<int>{1, 3, 5}));
    page->SendMsg(nullptr, 7, 5, 0, 0, 0);
    // The last position is 9 - 7 = 2, which puts the ninth skill in the bottom row.
    EXPECT_EQ(page->m_paging.scrollPos, 2) << "no further than the last row";
    // The button's number is a row, not a skill: at scroll position 2 the first button raises the
    // third skill, 10002.
    page->SendMsg(nullptr, 6, UIGuildSkillWnd::kCtlLevelUp, 0, 0, 0);
    EXPECT_EQ(RaisedSkills(), std::vector<intptr_t>{10002});
}

TEST_F(GuildSkillPageTest, RowsAreSelectedByTheirWholeHeightAndOnlyLearntSkillsAreUsed) {
    for (int i = 0; i < 7; ++i)
        g_skillState.m_guildSkillList.push_back(GuildSkill(10000 + i, 4, i == 6 ? 0 : 2, 5, 1));
    g_shortcutState.m_vecGuildSkillUseLevel.assign(20, 0);
    // The chosen use levels are kept apart from the skills; entry 1 belongs to 10001, which the
    // last of the clicks selects.
    g_shortcutState.m_vecGuildSkillUseLevel[1] = 2;
    UIGuildSkillWnd* page = Open();
    ASSERT_NE(page, nullptr);
    const struct {
        // The first click is at y 277, where the seventh row's highlight begins at 247. The click
        // at x 39 clears the selection instead of keeping the former one.
        int x, y, selected;
    } clicks[] = {
        {60, 34 * 6 + 43 + 30, 6}, // 30 pixels below the top of the seventh row's highlight
        {39, 60, -1},              // left of the icons: no skill
        {60, 41, 0},
        {60, 34 + 41, 1},
    };
    for (const auto& c : clicks) {
        page->OnLBtnDown(c.x, c.y);
        EXPECT_EQ(page->m_paging.selected, c.selected) << c.x << "," << c.y;
    }
    page->SendMsg(nullptr, 6, UIGuildSkillWnd::kCtlUse, 0, 0, 0);
    ASSERT_EQ(mode.Of(113).size(), 1u);
    EXPECT_EQ(mode.Of(113)[0].b, 2) << "at the level chosen for the skill";
    // y 254 lies in the seventh row, whose skill has level 0. The count stays at the one use sent
    // before.
    page->OnLBtnDown(60, 34 * 6 + 50);
    page->SendMsg(nullptr, 6, UIGuildSkillWnd::kCtlUse, 0, 0, 0);
    EXPECT_EQ(mode.Of(113).size(), 1u) << "a skill not learnt is not used";
}

TEST_F(GuildSkillPageTest, TheMenuDescribesTheSelectedSkill) {
    FourSkills();
    UIGuildSkillWnd* page = Open();
    ASSERT_NE(page, nullptr);
    page->OnRBtnUp(60, 300);
    EXPECT_TRUE(MenuTexts().empty()) << "nothing selected: no menu";
    // Pressing the right button selects the row and releasing it opens the menu, so both are
    // needed. y 84 is in the second row, skill 10001.
    page->OnRBtnDown(60, 34 + 50);
    page->OnRBtnUp(60, 34 + 50);
    EXPECT_EQ(MenuTexts(), std::vector<std::string>{K(322)});
    // Message 48 reports the menu's choice, here its first and only entry. The page then opens
    // window 46 and hands it the skill's id with message 61.
    page->SendMsg(nullptr, 48, 0, 0, 0, 0);
    SpyWindow* describe = WindowMgrSpy::Window(46);
    ASSERT_NE(describe, nullptr);
    ASSERT_EQ(describe->m_msgs.size(), 1u);
    EXPECT_EQ(describe->m_msgs[0].msg, 61);
    EXPECT_EQ(describe->m_msgs[0].a, 10001);
    page->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_TRUE(OpenPages().empty());
}

TEST_F(GuildSkillPageTest, Picture) {
    FourSkills();
    g_guildInfo.m_bIsMaster = 1;
    g_guildInfo.m_guildSkillPoints = 2;
    UIGuildSkillWnd* page = Open();
    ASSERT_NE(page, nullptr);
    // Selects the second row, so the picture holds a selected row as well as the two level-up
    // buttons that a master with points sees.
    page->OnLBtnDown(60, 34 + 50);
    EXPECT_TRUE(vel::test::golden::MatchesGolden("ui/windows/guild/golden/skills.png",
                                                 vel::test::golden::ComposedPicture(*page),
                                                 vel::test::golden::UsedFontFiles()));
}

} // namespace
