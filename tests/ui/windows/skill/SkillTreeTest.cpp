// The skill tree: plans (points, prerequisites met or unlearnable), Apply's raise requests at a
// loopback server, Reset, use levels, tabs and their names, scrolling by the largest cell, the
// compact layout's heights, a job change, and its pictures.
#include "SkillTreeFixture.h"
#include "Sprites.h"

#include "3dlib/DC.h"
#include "state/GameStateJobs.h"
#include "state/GameStateOptions.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSkills.h"
#include "state/GameStateSprites.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"

namespace skilltest {
namespace {

TEST_F(SkillTreeTest, PlansSpendPointsOnTheClickedSkillAndItsPrerequisites) {
    struct Case {
        const char* what;
        int points;
        std::vector<int> cells;                  // clicked in order
        std::vector<std::pair<int, int>> levels; // planned {id, level}
        int left;
        int pending;
        size_t chatLines;
    } cases[] = {
        {"no points: nothing", 0, {0}, {{1, 2}}, 0, 0, 0},
        {"the clicked skill alone", 3, {0}, {{1, 3}}, 2, 1, 0},
        {"a prerequisite takes the last point", 2, {1}, {{2, 1}, {1, 3}}, 0, 1, 0},
        {"a skill needed twice keeps the higher level", 10, {2}, {{3, 3}, {2, 1}, {1, 6}}, 4, 1, 0},
        {"an unlearnable prerequisite undoes the walk", 3, {8}, {{5, 0}, {4, 0}}, 3, 0, 1},
        {"after a failure the plan goes on", 3, {8, 0}, {{5, 0}, {1, 3}}, 2, 1, 1},
        {"a cell without a skill", 3, {20}, {{1, 2}}, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirstTree();
        g_playerState.m_statusVars[12] = c.points;
        windows.m_sent.clear();
        g_windowMgr.DeleteWindow(UINewSkillListWnd::kWindowId);
        UINewSkillListWnd* w = Open();
        ASSERT_NE(w, nullptr);
        for (int cell : c.cells)
            Click(*w, cell);
        for (const auto& [id, level] : c.levels)
            EXPECT_EQ(PlannedLevel(*w, id), level) << id;
        EXPECT_EQ(w->m_pointsToSpend, c.left);
        EXPECT_EQ(w->m_planPending, c.pending);
        EXPECT_EQ(w->m_applyButton->m_disabled, c.pending ? 0 : 1);
        const std::vector<std::string> lines = ChatLines();
        EXPECT_EQ(lines.size(), c.chatLines);
        if (!lines.empty()) {
            EXPECT_EQ(lines.back(), "The plan holds a skill that cannot be learned (Relic Oath).");
        }
        // The game state's tree is never written by a plan.
        EXPECT_EQ(g_skillState.m_skillTreeTabs[0].front().m_nLevel, 2);
    }
}

TEST_F(SkillTreeTest, RequirementsFollowTheHoveredCellUnlessPinned) {
    FirstTree();
    Tab(1, {{6, 1, 0, 3, 1, {{1, 2}}}});
    UINewSkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->m_tabs->SelectTab(0);
    const auto [x, y] = CellPoint(2);
    w->OnMouseHover(x, y);
    using P = UINewSkillListWnd::LevelPair;
    EXPECT_EQ(w->m_requirements, (std::vector<P>{{3, 0}, {2, 1}, {1, 6}}));
    // A right click pins them; hovering elsewhere keeps them; a second right click unpins.
    w->OnRBtnUp(x, y);
    const auto [x2, y2] = CellPoint(0);
    w->OnMouseHover(x2, y2);
    EXPECT_EQ(w->m_requirements.size(), 3u);
    EXPECT_EQ(w->m_pinnedCell, 2);
    // While pinned nothing may be planned.
    g_playerState.m_statusVars[12] = 5;
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    w->OnLBtnDown(x2, y2);
    w->OnLBtnUp(x2, y2);
    EXPECT_EQ(w->m_planPending, 0);
    w->OnRBtnUp(x, y);
    EXPECT_EQ(w->m_requirementPinned, 0);
    // Far Sight in the second tab needs Stone Skin of the first: that tab is marked.
    w->m_tabs->SelectTab(1);
    w->OnMouseHover(x2, y2);
    EXPECT_EQ(w->m_tabs->m_fills[0], 0xE1E7FCu);
    // A right click outside the cells ends every mark.
    w->OnRBtnUp(520, 380);
    EXPECT_TRUE(w->m_requirements.empty());
    EXPECT_EQ(w->m_tabs->m_fills[0], 0xFFFFFFFFu);
}

TEST_F(SkillTreeTest, ApplySendsOneRaisePerPlannedLevelAndResetDiscards) {
    FirstTree();
    g_playerState.m_statusVars[12] = 3;
    Tab(0, {{1, 3, 0, 10, 1}});
    ConnectTree();
    tree->m_passOn = true;
    UINewSkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 3; ++i)
        Click(*w, 0);
    EXPECT_EQ(PlannedLevel(*w, 1), 6);

    // Answered No: nothing is sent and the plan stays.
    tree->m_answer = 165;
    w->SendMsg(nullptr, 6, 248, 0, 0, 0);
    EXPECT_TRUE(Sent(1).empty());
    EXPECT_EQ(w->m_planPending, 1);

    tree->m_answer = 164;
    w->SendMsg(nullptr, 6, 248, 0, 0, 0);
    const Bytes one = Wire().U16(0x0112).U16(1).bytes;
    Bytes three;
    for (int i = 0; i < 3; ++i)
        three.insert(three.end(), one.begin(), one.end());
    EXPECT_EQ(Sent(three.size()), three);
    ASSERT_FALSE(tree->m_boxes.empty());
    EXPECT_EQ(tree->m_boxes[0].substr(0, tree->m_boxes[0].find('|')),
              "Skill points once spent cannot be taken back. Apply?");
    // The window starts over from the game state (the server's answers are still to come).
    EXPECT_EQ(w->m_planPending, 0);
    EXPECT_EQ(PlannedLevel(*w, 1), 3);

    Click(*w, 0);
    EXPECT_EQ(w->m_planPending, 1);
    w->SendMsg(nullptr, 6, 340, 0, 0, 0);
    EXPECT_EQ(w->m_planPending, 0);
    EXPECT_EQ(w->m_pointsToSpend, 3);
    EXPECT_EQ(PlannedLevel(*w, 1), 3);
    EXPECT_TRUE(Sent(1).empty());
}

TEST_F(SkillTreeTest, UseLevelArrowsAndUsingAndDragging) {
    FirstTree();
    UINewSkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // Only Ember (cell 2, per level, learned) has its arrows, beside its cell.
    EXPECT_EQ(std::make_pair(w->m_lowerButtons[2]->m_x, w->m_lowerButtons[2]->m_y), std::make_pair(56 + 136, 70));
    EXPECT_EQ(std::make_pair(w->m_raiseButtons[2]->m_x, w->m_raiseButtons[2]->m_y), std::make_pair(111 + 136, 70));
    EXPECT_LT(w->m_lowerButtons[0]->m_x, 0);
    struct Case {
        int stored, control, expected;
    } cases[] = {{0, 44, 1}, {1, 44, 2}, {2, 44, 2}, {2, 2, 1}, {1, 2, 1}, {0, 2, 1}};
    for (const Case& c : cases) {
        g_skillState.SetSkillUseLevel(3, c.stored);
        w->SendMsg(nullptr, 6, c.control, 0, 0, 0);
        EXPECT_EQ(g_skillState.GetSkillUseLevel(3), c.expected) << c.stored << " " << c.control;
    }
    // A double click uses a learned skill at its use level; an unlearned one is not used.
    const auto [x, y] = CellPoint(2);
    w->OnLBtnDown(x, y);
    w->OnLBtnDblClk(x, y);
    const auto [x1, y1] = CellPoint(1);
    w->OnLBtnDown(x1, y1);
    w->OnLBtnDblClk(x1, y1);
    EXPECT_EQ(tree->m_used, (std::vector<std::pair<int, int>>{{3, 1}}));
}

TEST_F(SkillTreeTest, TabsTakeTheJobsNamesOrJobZerosAndTheOtherTabComesLast) {
    struct Case {
        int job;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"First", "Second", "Other"}},
        {7, {"Blade", "Second", "Other"}},   // a nil name falls back to job 0's
        {4060, {"Blade", "Second", "Other"}}, // a third stage names its tabs by its first stage's job
        {99, {"First", "Second", "Other"}},
    };
    for (const Case& c : cases) {
        FirstTree();
        Tab(1, {{6, 1, 0, 3, 1}});
        g_playerState.m_job = c.job;
        g_windowMgr.DeleteWindow(UINewSkillListWnd::kWindowId);
        UINewSkillListWnd* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_tabs->m_names, c.names) << c.job;
        EXPECT_EQ(w->m_currentTab, 1); // the last tree tab added
        EXPECT_TRUE(w->IsOtherTab(2));
    }
    // Without any tree only the other skills' tab.
    for (auto& list : g_skillState.m_skillTreeTabs)
        list.clear();
    g_skillState.m_otherSkillList = {Skill({9, 1, -1, 0, 0})};
    g_windowMgr.DeleteWindow(UINewSkillListWnd::kWindowId);
    UINewSkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_tabs->m_names, std::vector<std::string>{"Other"});
    EXPECT_EQ(w->GetEntry(0, false).m_nId, 9); // the other skills get cells in order
    // A tab whose list is empty cannot be chosen.
    w->SendMsg(w->m_tabs, 22, 1, 0, 0, 0);
    EXPECT_EQ(w->m_currentTab, 0);
}

TEST_F(SkillTreeTest, TheLargestCellSetsTheScrollRangeAndUnplacedSkillsAreNeverShown) {
    struct Case {
        int largestCell;
        int scrollable;
        int range;
    } cases[] = {{41, 0, 0}, {42, 1, 1}, {-1, 0, 0}, {48, 1, 1}, {55, 1, 2}};
    for (const Case& c : cases) {
        Tab(0, {{1, 1, 3, 5, 1}, {2, 1, c.largestCell, 5, 1}});
        g_windowMgr.DeleteWindow(UINewSkillListWnd::kWindowId);
        UINewSkillListWnd* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_scrollable, c.scrollable) << c.largestCell;
        EXPECT_EQ(w->m_scrollBar->m_range, c.range) << c.largestCell;
    }
    // Cell -1 is not found at any cell, and a hover over its would-be place finds nothing.
    Tab(0, {{1, 1, -1, 5, 1}});
    g_windowMgr.DeleteWindow(UINewSkillListWnd::kWindowId);
    UINewSkillListWnd* w = Open();
    for (int cell = -1; cell < 42; ++cell)
        EXPECT_FALSE(w->GetEntry(cell, false).m_bValid) << cell;
    // Scrolled down by a row, the cells count from the second row.
    Tab(0, {{1, 1, 0, 5, 1}, {2, 1, 49, 5, 1}});
    g_windowMgr.DeleteWindow(UINewSkillListWnd::kWindowId);
    w = Open();
    EXPECT_EQ(w->SendMsg(w->m_scrollBar, 7, 5, 0, 0, 0), 2);
    EXPECT_EQ(w->CellAt(CellPoint(0).first, CellPoint(0).second), 14);
    EXPECT_EQ(w->SendMsg(w->m_scrollBar, 7, -9, 0, 0, 0), -2);
}

TEST_F(SkillTreeTest, CellsAndRowsUnderThePoint) {
    FirstTree();
    UINewSkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    struct Case {
        int x, y, cell;
    } full[] = {{76, 44, 0},  {100, 58, 0},  {101, 58, -1}, {100, 59, -1}, {75, 50, -1},
                {144, 100, 8}, {504, 380, -1}, {495, 324, 41}, {505, 50, -1}, {80, 19, -1}};
    for (const Case& c : full)
        EXPECT_EQ(w->CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
    w->SendMsg(nullptr, 6, 179, 0, 0, 0); // the compact layout
    ASSERT_EQ(g_optionState.m_isSimpleSkillWnd, 1);
    // Rows count from y 34, truncating toward zero: y 20 to 33 still give row 0.
    Case compact[] = {{40, 34, 0}, {39, 34, -1}, {60, 66, 1}, {60, 20, 0}, {60, 19, -1}};
    for (const Case& c : compact)
        EXPECT_EQ(w->CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST_F(SkillTreeTest, TheCompactLayoutSnapsItsHeightToWholeRows) {
    FirstTree();
    g_playerState.m_statusVars[12] = 2;
    // Opened compact, the window takes the saved record's height (the default record's 240 is
    // one of the heights 400 - 32k).
    g_optionState.m_isSimpleSkillWnd = 1;
    UINewSkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(280, 240));
    EXPECT_EQ(w->m_visibleRows, (240 - 62) / 32);
    EXPECT_EQ(w->m_resizer->m_x, 280 - 15);
    // The minimise button switches layouts; the record keeps the size the window had, so back
    // from the full layout the compact one is 400 high.
    w->SendMsg(nullptr, 6, 179, 0, 0, 0);
    EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(560, 400));
    EXPECT_LT(w->m_resizer->m_x, 0);
    w->SendMsg(nullptr, 6, 179, 0, 0, 0);
    EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(280, 400));
    // Never below the tab strip and a margin, never above 400; steps of 32 from 400 down.
    const int floor = w->m_tabs->m_h + 12;
    const int lowest = 400 - 32 * ((400 - floor) / 32);
    struct Case {
        int asked, height;
    } cases[] = {{500, 400}, {399, 400}, {368, 368}, {250, 272}, {0, lowest}};
    for (const Case& c : cases) {
        w->SendMsg(w->m_resizer, 14, 3, 280, c.asked, 0);
        const int expected = c.height;
        EXPECT_EQ(w->m_h, expected) << c.asked;
        EXPECT_EQ(w->m_scrollBar->m_h, expected - 52) << c.asked;
    }
    // The compact rows raise with the skill-up buttons; Apply sends the differences.
    w->SendMsg(w->m_resizer, 14, 3, 280, 400, 0);
    EXPECT_GE(w->m_skillUpButtons[0]->m_x, 0);
    w->SendMsg(nullptr, 6, 216, 0, 0, 0); // Stone Skin 2 -> 3
    w->SendMsg(nullptr, 6, 217, 0, 0, 0); // Lunge 0 -> 1, its needs not asked
    EXPECT_EQ(PlannedLevel(*w, 1), 3);
    EXPECT_EQ(PlannedLevel(*w, 2), 1);
    EXPECT_EQ(w->m_pointsToSpend, 0);
    w->SendMsg(nullptr, 6, 248, 0, 0, 0);
    EXPECT_EQ(tree->m_raised, (std::vector<int>{1, 2}));
    // Back to the full layout.
    w->SendMsg(nullptr, 6, 179, 0, 0, 0);
    EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(560, 400));
}

TEST_F(SkillTreeTest, AJobChangeRebuildsTheTreesAndAppendsTheirTabs) {
    Lua("LevelUseSkills = {}\n"
        "function IsLevelUseSkill(id) return false end\n"
        "function GetSkillName(id) return 'Skill ' .. id end\n"
        "function GetInheritJob(job)\n"
        "  if job == 0 then JobInheritTable = { 0 } return 1 end\n"
        "  if job == 7 then JobInheritTable = { 0, 7 } return 2 end\n"
        "  return -1\n"
        "end\n"
        "function JobSkillTab_GetTabName(job) return 'Novice', 'Swords', nil end\n"
        "function InitSkillTreeView(job, kind)\n"
        "  if job == 0 then c_AddSkillList(0, 1, 'Heal', 0, 9, 1) end\n"
        "  if job == 7 then c_AddSkillList(1, 2, 'Heal', 0, 10, 1) c_AddNeedSkillList(2, 1, 3) end\n"
        "end\n");
    g_playerState.m_job = 0;
    g_skillState.InitSkillTreeView();
    UINewSkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_tabs->m_names, (std::vector<std::string>{"Novice", "Other"}));
    g_playerState.m_job = 7;
    g_jobState.OnJobChanged();
    EXPECT_EQ(g_skillState.m_skillTreeTabs[1].size(), 1u);
    // The new tree's tab comes after the existing ones.
    EXPECT_EQ(w->m_tabs->m_names, (std::vector<std::string>{"Novice", "Other"}));
    EXPECT_EQ(g_skillState.m_skillTreeTabs[1].front().m_extra, (std::vector<int>{1, 3}));
}

TEST_F(SkillTreeTest, TabJobsOfTheJobLines) {
    struct Case {
        int job, tabJob;
    } cases[] = {{0, 0},       {4023, 0},    {4060, 7},    {4096, 7},    {4101, 12},   {13, 13},
                 {4108, 17},   {4191, 23},   {4229, 24},   {4224, 25},   {4225, 4046}, {4241, 4047},
                 {4242, 4049}, {4218, 4218}, {-1, -1},     {4054, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(GetSkillTabJob(c.job), c.tabJob) << c.job;
}

TEST_F(SkillTreeTest, TheFiguresHeadCountsItsFramesByItsOwnAct) {
    using namespace vel::test;
    g_spriteState.InstallResourceNames();
    g_playerState.m_job = 0;
    g_playerState.m_sex = 1;
    g_playerState.m_nHairStyle = 1;
    int head = 1;
    const std::string headAct = g_spriteState.GetHeadActName(0, 1, head);
    head = 1;
    const std::string headSpr = g_spriteState.GetHeadSprName(0, 1, head);
    // The figure's action 23: two body frames that show nothing, three head frames; head frame f
    // stands 10 f pixels to the right.
    auto write = [this](const std::string& act, const std::string& spr, int frames, int clip) {
        ActFile file;
        file.actions.assign(24, std::vector<ActMotionDef>(1));
        file.actions[23].assign(static_cast<size_t>(frames), ActMotionDef{});
        for (int f = 0; f < frames; ++f) {
            ActMotionDef& m = file.actions[23][static_cast<size_t>(f)];
            for (int i = 0; i <= clip; ++i) {
                ActClip c;
                c.sprIndex = i == clip && clip > 0 ? 0 : -1;
                c.x = 10 * f, c.y = -30;
                m.clips.push_back(c);
            }
        }
        SprFile sprite;
        sprite.indexed.push_back(SprIndexedImage{4, 4, std::vector<uint8_t>(16, 20), {}, false});
        auto disk = [](const std::string& name) {
            std::string path = plat::codepage::ToUtf8(name, 949);
            std::replace(path.begin(), path.end(), '\\', '/');
            return "data/sprite/" + path;
        };
        folder.Write(disk(act), file.Bytes());
        folder.Write(disk(spr), sprite.Bytes());
    };
    write(g_spriteState.GetBodyActName(0, 1, 0), g_spriteState.GetBodySprName(0, 1, 0), 2, 0);
    write(headAct, headSpr, 3, 1);
    InstanceCResMgr().UnloadAll();
    UINewSkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // The left edge of what the figure drew: the head alone.
    auto headLeft = [w] {
        w->ClearBitmap(kDCColorKey);
        w->DrawCharacter();
        int left = -1;
        for (int y = 0; y < w->m_h; ++y)
            for (int x = 0; x < w->m_w; ++x)
                if (w->m_dc->GetPixel(x, y) != kDCColorKey && (left < 0 || x < left))
                    left = x;
        return left;
    };
    plat::SetManualClock(true, 500000);
    w->m_animationStart = 500000;
    const int frame0 = headLeft();
    ASSERT_GE(frame0, 0);
    // Frames counted on the clock: the body turns one per 600 ms, the head one per 900 ms.
    const struct {
        uint32_t elapsed;
        int head;
    } cases[] = {{0, 0}, {600, 0}, {899, 0}, {900, 1}, {1500, 1}, {1799, 1}};
    for (const auto& c : cases) {
        w->m_animationStart = 500000 - c.elapsed;
        EXPECT_EQ(headLeft(), frame0 + 10 * c.head) << c.elapsed << " ms";
    }
    plat::SetManualClock(false, 0);
    // The acts written here are no figure of the tests after this one.
    InstanceCResMgr().UnloadAll();
}

TEST_F(SkillTreeTest, PicturesOfBothLayoutsWithAPlanAndPinnedNeeds) {
    FirstTree();
    g_playerState.m_statusVars[12] = 4;
    g_skillState.m_otherSkillList = {Skill({9, 1, -1, 0, 0})};
    UINewSkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->Move(0, 0);
    Click(*w, 1); // Lunge 1 and Stone Skin 3
    const auto [x, y] = CellPoint(2);
    w->OnMouseHover(x, y);
    w->OnRBtnUp(x, y); // Ember's needs pinned
    w->m_fullRedraw = 1;
    w->Invalidate();
    EXPECT_TRUE(Golden("skill_tree_full", *w));
    w->SendMsg(nullptr, 6, 340, 0, 0, 0);
    w->OnRBtnUp(520, 380); // unpinned: a pinned list allows no plan
    w->SendMsg(nullptr, 6, 179, 0, 0, 0);
    w->SendMsg(w->m_resizer, 14, 3, 280, 272, 0);
    w->SendMsg(nullptr, 6, 216, 0, 0, 0);
    w->OnMouseHover(60, 40);
    w->m_fullRedraw = 1;
    w->Invalidate();
    EXPECT_TRUE(Golden("skill_tree_compact", *w));
}

} // namespace
} // namespace skilltest
