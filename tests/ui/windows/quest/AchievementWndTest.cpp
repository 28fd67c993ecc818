// The achievement book (window 270) and the tracker (window 271) over twelve test achievements:
// the category column's rows and fold-out, the list's order and its trace buttons, the detail
// page's conditions, rewards and claim, and the tracker's entries.
#include "QuestWndFixture.h"

#include "state/GameStateAchievements.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/quest/UIAchPages.h"
#include "ui/windows/quest/UIAchTracingWnd.h"
#include "ui/windows/quest/UIAchievementWnd.h"

#include <tuple>

namespace {

namespace golden = vel::test::golden;

// These tests drive the real book window: Open makes it through the window manager, clicks or
// messages go to its column, list, detail page and summary, and the results are read straight from
// their members. Progress seeds an achievement's state and has to run before the call that shows
// it, be that Open, SelectTab or ShowAchievement. Row and Find turn a hit in the column into
// "category,sub" text, where a sub of -1 means the category's own row. The tracker tests at the
// end share the same global achievement state, so a trace set there is seen by both windows.
class AchievementWnd : public QuestWndFixture {
  protected:
    static UIAchievementWnd* Open() { return dynamic_cast<UIAchievementWnd*>(g_windowMgr.MakeWindow(270)); }
    static std::string Row(int category, int sub) {
        return std::to_string(category) + "," + std::to_string(sub);
    }
    // Both outputs start at -9, a value no expected row uses, so a FindRow that answers true
    // without filling them shows up as "-9,-9" and not as a plausible row.
    static std::string Find(const UIAchTab& tab, int x, int y) {
        int c = -9, s = -9;
        return tab.FindRow(x, y, &c, &s) ? Row(c, s) : "none";
    }
};

TEST_F(AchievementWnd, OpensOnTheSummaryWithTheCategoryTable) {
    UIAchievementWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_w, 750);
    EXPECT_EQ(w->m_h, 468);
    EXPECT_EQ(w->m_category, 0);
    EXPECT_EQ(w->m_summary->m_show, 1);
    EXPECT_EQ(w->m_list->m_show, 0);
    EXPECT_EQ(w->m_upper->m_caption, Msg(2679));
    EXPECT_EQ(w->m_tab->m_categories.size(), 7u);
    EXPECT_EQ(w->m_tab->GetTabName(2, 5), Msg(2667));
    EXPECT_EQ(w->m_tab->m_h, 697);
}

// Category rows are 40 high and sub-rows 26. With category 2 open its own row covers 80 to 119,
// the three shown sub-rows cover 120 to 197, and category 3 starts at 120 + 3 * 26 = 198.
TEST_F(AchievementWnd, FindRowAnswersTheRowsDrawnAndNothingBelowThem) {
    UIAchievementWnd* w = Open();
    ASSERT_NE(w, nullptr);
    UIAchTab& tab = *w->m_tab;
    // Category 2 selected: its six sub-rows fold out, three of them shown from row 0.
    w->SelectTab(2, -1);
    struct Case {
        int x, y;
        const char* expected;
    };
    // The points sit in pairs on both sides of an edge. The last category ends at 198 + 4 * 40 - 1
    // = 357, so 358 answers nothing, and neither does 690, although the column itself is 697 high.
    // Across, 102 is the last x that hits.
    const Case cases[] = {
        {5, 0, "0,-1"},   {5, 79, "1,-1"},  {5, 80, "2,-1"},  {5, 119, "2,-1"}, {5, 120, "2,0"},
        {5, 145, "2,0"},  {5, 146, "2,1"},  {5, 197, "2,2"},  {5, 198, "3,-1"}, {5, 237, "3,-1"},
        {5, 238, "4,-1"}, {5, 357, "6,-1"}, {5, 358, "none"}, {5, 690, "none"}, {102, 5, "0,-1"},
        {103, 5, "none"}, {-1, 5, "none"},  {5, -1, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(tab, c.x, c.y), c.expected) << c.x << "," << c.y;
    // Scrolled by one, the first shown sub-row is sub-category 1.
    EXPECT_EQ(tab.SendMsg(nullptr, 7, 1, 0, 0, 0), 1);
    // The y positions are the ones used before scrolling, where they answered 2,0 and 2,2; only
    // the sub-category behind each shown row moves on by one.
    EXPECT_EQ(Find(tab, 5, 120), "2,1");
    EXPECT_EQ(Find(tab, 5, 197), "2,3");
}

TEST_F(AchievementWnd, CategoryTwoFoldsOutSixSubRowsThreeAtATime) {
    UIAchievementWnd* w = Open();
    ASSERT_NE(w, nullptr);
    UIAchTab& tab = *w->m_tab;
    // Without the fold-out category 3 starts at 120; below category 2's open rows 78 lower.
    EXPECT_EQ(Find(tab, 5, 125), "3,-1");
    int y = 80 + 5;
    tab.LocalToScreen(nullptr, nullptr);
    ClickAt(&tab, 5, y);
    // A click on the category's own row selects the whole category, which the book keeps as sub
    // -1, and folds its sub-rows out in the same step.
    EXPECT_EQ(w->m_category, 2);
    EXPECT_EQ(w->m_sub, -1);
    EXPECT_EQ(Find(tab, 5, 125), "2,0");
    EXPECT_EQ(Find(tab, 5, 125 + 78), "3,-1");
    EXPECT_EQ(tab.m_subScroll, 1);
    // Six sub-rows with three shown leave three scroll steps, so the first shown row runs from 0
    // to 3. The bar starts at 120, level with the first sub-row.
    EXPECT_EQ(tab.m_subBar->m_range, 3);
    EXPECT_EQ(tab.m_subBar->m_y, 120);
    // The wheel moves the rows one at a time and stops at the last three.
    std::vector<int> firsts;
    // Four steps are one more than the range allows; the fourth has to leave the first row at 3,
    // or empty rows would be shown after the sixth.
    for (int i = 0; i < 4; ++i) {
        tab.OnWheel(-120);
        firsts.push_back(tab.m_firstSubRow);
    }
    EXPECT_EQ(firsts, (std::vector<int>{1, 2, 3, 3}));
    tab.OnWheel(120);
    EXPECT_EQ(tab.m_firstSubRow, 2);
    // A click on the second shown sub-row selects sub-category 3 only.
    ClickAt(&tab, 30, 120 + 26 + 5);
    // The first shown row is 2 at this point and y 151 falls in the second shown row (146 to 171),
    // so the click has to add the scroll offset: 2 + 1 = 3.
    EXPECT_EQ(w->m_category, 2);
    EXPECT_EQ(w->m_sub, 3);
    EXPECT_EQ(w->m_list->m_ids, (std::vector<int>{204}));
    // A click on the whole category lists all six.
    ClickAt(&tab, 30, 85);
    EXPECT_EQ(w->m_list->m_ids.size(), 6u);
    // Category 1 has three sub-rows: nothing to scroll.
    ClickAt(&tab, 30, 45);
    // The scroll state belongs to the category that is open. A first row kept from category 2
    // would hide sub-rows of category 1, which has no bar to bring them back.
    EXPECT_EQ(tab.m_subScroll, 0);
    EXPECT_EQ(tab.m_firstSubRow, 0);
}

// Completed achievements are ordered by rising completion time, 1000, 2000, 3000, 4000, which
// gives 101, 102, 104, 103; the open ones, 105 and 106, follow by id. The seeding order differs
// from both the time order and the id order, so neither can pass by accident.
TEST_F(AchievementWnd, ListPutsCompletedFirstByTimeAndFilterOneHidesReceivedRewards) {
    Progress(104, true, {1}, 3000);
    Progress(102, true, {1, 1}, 2000);
    Progress(101, true, {5, 5, 5}, 1000, true); // its item reward received
    Progress(103, true, {1}, 4000);             // a title reward, not yet received
    UIAchievementWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SelectTab(1, -1);
    EXPECT_EQ(w->m_list->m_ids, (std::vector<int>{101, 102, 104, 103, 105, 106}));
    EXPECT_EQ(w->m_view->m_selectedId, 101);
    // Filter 1: completed ones only while a reward waits.
    w->m_upper->SendMsg(w->m_upper->m_filterBtns[1], 6, 192, 0, 0, 0);
    EXPECT_EQ(w->m_upper->m_filter, 1);
    // 101 drops out because its reward was received, while 102 and 104 have none waiting. Open
    // achievements stay whatever their rewards are.
    EXPECT_EQ(w->m_list->m_ids, (std::vector<int>{103, 105, 106}));
    // The selected 101 has left the list, so the selection moves to the new first entry and the
    // detail page does not show an achievement that is no longer listed.
    EXPECT_EQ(w->m_view->m_selectedId, 103);
}

// Each condition of 101 needs 5. A counter at 5 gives 0xC9977D and a strike-through, one in
// between gives 0x4189E6, and 0 gives 0x995736. The second case moves the same counters to other
// lines, so a colour tied to the line's position would fail.
TEST_F(AchievementWnd, ConditionColoursAndStrikeThroughFollowTheProgress) {
    struct Case {
        std::vector<int> counters;
        uint32_t colours[3];
        int struck[3];
    };
    const Case cases[] = {
        {{5, 2, 0}, {0xC9977D, 0x4189E6, 0x995736}, {1, 0, 0}},
        {{0, 5, 2}, {0x995736, 0xC9977D, 0x4189E6}, {0, 1, 0}},
    };
    UIAchievementWnd* w = Open();
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        Progress(101, false, c.counters);
        w->ShowAchievement(101);
        // The window stays open across the cases, so ShowAchievement has to read the progress
        // again even though 101 is already the selected one.
        ASSERT_EQ(w->m_view->m_selectedId, 101);
        for (int k = 0; k < 3; ++k) {
            const UIAchTV* tv = w->m_view->m_conditions[k];
            EXPECT_EQ(tv->m_textColor, c.colours[k]) << k;
            EXPECT_EQ(tv->m_strikeThrough, c.struck[k]) << k;
            // Conditions with a gauge stand 36 apart: 105, 141 and 177.
            EXPECT_EQ(tv->m_y, 105 + 36 * k);
            EXPECT_EQ(w->m_view->m_gages[k]->m_value, c.counters[size_t(k)]);
            EXPECT_EQ(w->m_view->m_gages[k]->m_maximum, 5);
        }
        // 101 has three conditions, so the fourth line has to be hidden and not merely left blank.
        EXPECT_EQ(w->m_view->m_conditions[3]->m_show, 0);
    }
    // Check-list conditions: struck once met, and their line reports the linked achievement.
    Progress(102, false, {1, 0});
    w->ShowAchievement(102);
    EXPECT_EQ(w->m_view->m_conditions[0]->m_strikeThrough, 1);
    EXPECT_EQ(w->m_view->m_conditions[1]->m_textColor, 0x995736u);
    // Check-list lines have no gauge below them and stand closer: the first is at 97 and each step
    // is 19, which puts the second at 116.
    EXPECT_EQ(w->m_view->m_conditions[1]->m_y, 97 + 19);
    // The line carries the id of the achievement it links to; a click on it uses that id to switch
    // the book.
    EXPECT_EQ(w->m_view->m_conditions[1]->m_id, 204);
}

TEST_F(AchievementWnd, MoreThanTenConditionsShowTheFirstTen) {
    Progress(201, false, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    UIAchievementWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->ShowAchievement(201);
    int shown = 0;
    for (const UIAchTV* tv : w->m_view->m_conditions)
        shown += tv->m_show;
    // The m_show flags are 0 or 1, so their sum is the number of visible lines.
    EXPECT_EQ(shown, 10);
    EXPECT_EQ(w->m_view->m_conditions[9]->m_items, (std::vector<std::string>{"Wave 10"}));
    golden::ComposedPicture(*w); // drawing the bullets reads no eleventh counter
}

// The button passes through three states: shown but disabled while the achievement is open,
// enabled once it is completed, and hidden as well as disabled once the reward is received. One
// window goes through all of them, so each ShowAchievement has to set both flags anew.
TEST_F(AchievementWnd, ReceiveButtonIsDisabledUntilCompletedAndHiddenOnceReceived) {
    UIAchievementWnd* w = Open();
    ASSERT_NE(w, nullptr);
    UIBitmapButton* receive = w->m_view->m_receiveBtn;
    struct Case {
        bool completed, rewarded;
        int shown, disabled;
    };
    for (const Case c : {Case{false, false, 1, 1}, Case{true, false, 1, 0}, Case{true, true, 0, 1}}) {
        Progress(101, c.completed, {}, 100, c.rewarded);
        w->ShowAchievement(101);
        EXPECT_EQ(receive->m_show, c.shown) << c.completed << c.rewarded;
        EXPECT_EQ(receive->m_disabled, c.disabled) << c.completed << c.rewarded;
    }
    // No reward at all: never shown.
    Progress(104, true);
    w->ShowAchievement(104);
    EXPECT_EQ(receive->m_show, 0);
}

TEST_F(AchievementWnd, ClaimSendsTheSelectedAchievement) {
    Connect();
    Progress(101, true, {5, 5, 5}, 100);
    UIAchievementWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->ShowAchievement(101);
    // Sent hands over what has gone out and empties the record, so this call drops whatever
    // opening the book sent and the next one sees the claim alone.
    Sent();
    w->m_view->SendMsg(w->m_view->m_receiveBtn, 6, 451, 0, 0, 0);
    // The claim is a 16-bit packet id followed by the achievement id in 32 bits.
    EXPECT_EQ(Sent(), nettest::Wire().U16(0x0a25).U32(101).bytes);
}

TEST_F(AchievementWnd, RowIconTracesAndAFourthTraceIsRefused) {
    UIAchievementWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SelectTab(1, -1);
    UIAchListWnd* list = w->m_list;
    // Three traces fill the tracker's limit; the fourth click below has to be refused with a chat
    // line.
    for (int row = 0; row < 3; ++row)
        ClickAt(list->m_rowBtns[row], 10, 10);
    EXPECT_TRUE(g_achievementState.IsTrackedAchievement(101));
    EXPECT_TRUE(g_achievementState.IsTrackedAchievement(103));
    // Nothing in the test makes window 271; tracing from the list has to bring it up.
    ASSERT_NE(g_windowMgr.GetWindow(271), nullptr);
    chat.lines.clear();
    ClickAt(list->m_rowBtns[3], 10, 10);
    EXPECT_FALSE(g_achievementState.IsTrackedAchievement(104));
    EXPECT_EQ(chat.lines, (std::vector<std::string>{Msg(2680)}));
    // Tracing and refusing leave the order of the list alone, so the row buttons keep pointing at
    // the same achievements.
    EXPECT_EQ(list->m_ids, (std::vector<int>{101, 102, 103, 104, 105, 106}));
    // Clicking a traced one again removes it.
    ClickAt(list->m_rowBtns[0], 10, 10);
    EXPECT_FALSE(g_achievementState.IsTrackedAchievement(101));
    EXPECT_EQ(g_achievementState.m_vecTrackedAchievements.size(), 2u);
}

TEST_F(AchievementWnd, RowsPastTheListSelectNothing) {
    UIAchievementWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SelectTab(1, 1); // two achievements
    UIAchListWnd* list = w->m_list;
    EXPECT_EQ(list->m_rowBtns[1]->m_disabled, 0);
    EXPECT_EQ(list->m_rowBtns[2]->m_disabled, 1);
    // List rows are 81 high, so 81 + 40 is the middle of the second row and 3 * 81 + 40 the middle
    // of the fourth, which has no achievement behind it. That click keeps the earlier selection
    // and does not clear it.
    ClickAt(list, 150, 81 + 40);
    EXPECT_EQ(list->m_selected, 1);
    ClickAt(list, 150, 3 * 81 + 40);
    EXPECT_EQ(list->m_selected, 1);
    EXPECT_EQ(w->m_view->m_selectedId, 104);
}

TEST_F(AchievementWnd, ALinkedConditionLineSwitchesToItsAchievementsTab) {
    UIAchievementWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->ShowAchievement(102);
    ASSERT_EQ(w->m_category, 1);
    // The second condition of 102 links to 204, which lives in category 2, sub-category 3. One
    // click has to move the book, the detail page and the column's highlight together.
    ClickAt(w->m_view->m_conditions[1], 20, 8);
    EXPECT_EQ(w->m_category, 2);
    EXPECT_EQ(w->m_sub, 3);
    EXPECT_EQ(w->m_view->m_selectedId, 204);
    EXPECT_EQ(w->m_tab->m_selSub, 3);
}

TEST_F(AchievementWnd, SummaryShowsTheLatestOnTheLeft) {
    Progress(105, true, {1}, 5000);
    Progress(203, true, {1}, 7000);
    Progress(101, true, {5, 5, 5}, 1000);
    UIAchievementWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_summary->m_titleBtns[0]->m_caption, "Battle 203");
    EXPECT_EQ(w->m_summary->m_titleBtns[0]->m_id, 203);
    EXPECT_EQ(w->m_summary->m_titleBtns[1]->m_caption, "Journey 105");
    // The first gauge counts over all twelve achievements. The second counts category 1, where 101
    // and 105 make 2, and the third has category 2's six as its maximum.
    EXPECT_EQ(w->m_summary->m_gages[0]->m_value, 3);
    EXPECT_EQ(w->m_summary->m_gages[0]->m_maximum, 12);
    EXPECT_EQ(w->m_summary->m_gages[1]->m_value, 2);
    EXPECT_EQ(w->m_summary->m_gages[2]->m_maximum, 6);
    // A title button opens its achievement's tab.
    w->m_summary->SendMsg(w->m_summary->m_titleBtns[0], 98, 203, 0, 0, 0);
    EXPECT_EQ(w->m_category, 2);
    EXPECT_EQ(w->m_view->m_selectedId, 203);
}

TEST_F(AchievementWnd, GoldenSummaryAndCategoryPage) {
    // The counters are filled before the window opens so that the summary picture has fixed values
    // to show, with experience at 40 of 100.
    g_achievementState.m_achievementCounters[CGameStateAchievements::kAchievementPoints] = 35;
    g_achievementState.m_achievementCounters[CGameStateAchievements::kAchievementLevel] = 2;
    g_achievementState.m_achievementCounters[CGameStateAchievements::kAchievementExp] = 40;
    g_achievementState.m_achievementCounters[CGameStateAchievements::kAchievementExpNeeded] = 100;
    Progress(101, true, {5, 5, 5}, 1000);
    Progress(203, true, {1}, 7000);
    Progress(102, false, {1, 0});
    UIAchievementWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 60, 0, 0, 0, 0);
    EXPECT_TRUE(Matches("achievement_summary", w));
    w->SelectTab(1, -1);
    w->m_list->SelectAchievement(101);
    EXPECT_TRUE(Matches("achievement_category", w));
}

// ---------------------------------------------------------------- the tracker

class AchTracingWnd : public AchievementWnd {
  protected:
    /// Traces 101 (completed), then 102 and 201 (open).
    void TraceThree() {
        // The completed one is traced first on purpose: the tracker has to move it behind the two
        // open ones.
        Progress(101, true, {5, 5, 5}, 100);
        Progress(102, false, {1, 0});
        Progress(201, false, {1});
        for (int id : {101, 102, 201})
            ASSERT_TRUE(g_achievementState.ToggleTrackedAchievement(id));
    }
    static UIAchTracingWnd* Tracer() { return dynamic_cast<UIAchTracingWnd*>(g_windowMgr.MakeWindow(271)); }
};

TEST_F(AchTracingWnd, OpenEntriesComeFirstFoldedAndUnfolded) {
    TraceThree();
    UIAchTracingWnd* t = Tracer();
    ASSERT_NE(t, nullptr);
    golden::ComposedPicture(*t);
    EXPECT_EQ(t->m_titleBtns[0]->m_data, 102);
    EXPECT_EQ(t->m_titleBtns[1]->m_data, 201);
    EXPECT_EQ(t->m_titleBtns[2]->m_data, 101);
    // A folded entry takes 15 for its title and 5 for the gap, so the second starts 20 below the
    // first.
    EXPECT_EQ(t->m_titleBtns[1]->m_y, 10 + 20);
    EXPECT_TRUE(Matches("tracker_folded", t));
    // Unfolding 102 moves the next entry down by its two lines.
    t->SendMsg(t->m_titleBtns[0], 98, 455, 102, 0, 0);
    golden::ComposedPicture(*t);
    // With 102 unfolded its two lines of 15 come between title and gap: 10 + 15 + 30 + 5 = 60,
    // where it was 30 before.
    EXPECT_EQ(t->m_titleBtns[1]->m_y, 10 + 15 + 2 * 15 + 5);
    t->SendMsg(t->m_titleBtns[2], 98, 455, 101, 0, 0);
    EXPECT_TRUE(Matches("tracker_unfolded", t));
}

TEST_F(AchTracingWnd, OpenButtonSelectsTheAchievementInTheBook) {
    TraceThree();
    UIAchTracingWnd* t = Tracer();
    ASSERT_NE(t, nullptr);
    // The second entry is 201, because the completed 101 stands last. The message names the
    // achievement by id, so the book does not depend on the tracker's order.
    t->SendMsg(t->m_openBtns[1], 98, 456, 201, 0, 0);
    // GetWindow only looks the book up, so a result here shows that the button opened it.
    auto* w = dynamic_cast<UIAchievementWnd*>(g_windowMgr.GetWindow(270));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_category, 2);
    EXPECT_EQ(w->m_sub, 0);
    EXPECT_EQ(w->m_view->m_selectedId, 201);
}

TEST_F(AchTracingWnd, PositionOffTheScreenFallsBackToTheRightEdge) {
    struct Case {
        int x, y, ex, ey;
    };
    // A saved position is taken as a whole or not at all: in {1000, 300} only x is off, yet y
    // changes to 309 too. An x of 0 also counts as unusable.
    for (const Case c : {Case{600, 300, 600, 300}, Case{1000, 300, 674, 309}, Case{0, 300, 674, 309},
                         Case{600, 700, 674, 309}}) {
        UIRectInfo r;
        r.x = c.x;
        r.y = c.y;
        UIAchTracingWnd t;
        t.Create(300, 150);
        // The rectangle is both input and output: the window writes the position it settled on
        // back into r and moves itself there.
        t.SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
        EXPECT_EQ(r.x, c.ex) << c.x << "," << c.y;
        EXPECT_EQ(r.y, c.ey) << c.x << "," << c.y;
        EXPECT_EQ(t.m_x, c.ex);
    }
}

} // namespace
