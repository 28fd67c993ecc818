// Achievements: state records, the latest two, titles in the order of their texts, and the tracker
// of three with its 40-byte lines.
#include "SocialFixture.h"

#include "Contents/Achievement/AchievementMgr.h"
#include "state/GameStateAchievements.h"

namespace {

/// An objective of a described achievement: its text and the count to reach.
struct Objective {
    std::string name;
    int target = 0;
};

// Gives each test a fresh achievement manager on top of the social fixture. Tests describe
// achievements through mgr, feed progress records into the global g_achievementState, and then
// check what that state derives from the two.
class Achievements : public SocialTest {
  protected:
    void SetUp() override {
        SocialTest::SetUp();
        // The catalogue comes from an empty data file; each test describes what it needs.
        EnterClientFolder();
        // Written before the manager is created below, because the catalogue is read from it. Its
        // main reports success without adding an entry.
        WriteAll("system/Achievement_list.lub", "function main() return true, 'good' end");
        // Removes an instance that may already exist, so that CreateInstance can succeed and start
        // from the file just written.
        CAchievementMgr::DestroyInstance();
        ASSERT_TRUE(CAchievementMgr::CreateInstance());
        mgr = CAchievementMgr::GetInstance();
    }
    void TearDown() override {
        CAchievementMgr::DestroyInstance();
        SocialTest::TearDown();
    }
    // The entry is inserted first because the later calls find it by id. A failed ASSERT leaves
    // only this helper, and the calling test carries on.
    void Describe(int id, int kind, std::vector<Objective> objectives, int titleId = -1) {
        ASSERT_TRUE(mgr->InsertInfo(id, "Deeds " + std::to_string(id), "", "", 0).first);
        ASSERT_TRUE(mgr->SetUIType(id, kind, "").first);
        for (const Objective& o : objectives)
            ASSERT_TRUE(mgr->InsertResource(id, o.name, o.target, 0).first);
        ASSERT_TRUE(mgr->SetRewardTitle(id, titleId).first);
    }
    // Completion follows from the time: 0 means still open, anything else completed. The progress
    // values are copied in objective order, and the list must not be longer than m_progress.
    static ACHIEVEMENT_DATA Done(int time, std::initializer_list<int> progress = {}) {
        ACHIEVEMENT_DATA r;
        r.m_bCompleted = time != 0;
        r.m_completeTime = time;
        std::copy(progress.begin(), progress.end(), r.m_progress);
        return r;
    }
    CAchievementMgr* mgr = nullptr;
};

// The two latest are chosen by completion time, not by id or order of arrival: 5 at time 200 beats
// 3 at 100, and once 7 arrives with 300 the pair becomes 7 and 5.
TEST_F(Achievements, RecordsAndTheLatestTwo) {
    g_achievementState.UpdateAchievement(5, Done(200));
    g_achievementState.UpdateAchievement(3, Done(100));
    g_achievementState.UpdateAchievement(9, Done(0)); // open: not a candidate
    // The -7 marks an output that was not written. With no completed record both keep it, and with
    // a single one only latest is set, so callers must initialise both variables.
    int second = -7, latest = -7;
    g_achievementState.GetLatestAchievements(&second, &latest);
    EXPECT_EQ(latest, 5);
    EXPECT_EQ(second, 3);

    g_achievementState.UpdateAchievement(7, Done(300));
    g_achievementState.GetLatestAchievements(&second, &latest);
    EXPECT_EQ(latest, 7);
    EXPECT_EQ(second, 5);

    g_achievementState.m_mapAchievementState.clear();
    second = latest = -7;
    g_achievementState.GetLatestAchievements(&second, &latest);
    EXPECT_EQ(second, -7);
    EXPECT_EQ(latest, -7);
    g_achievementState.UpdateAchievement(1, Done(50));
    g_achievementState.GetLatestAchievements(&second, &latest);
    EXPECT_EQ(latest, 1);
    EXPECT_EQ(second, -7);

    // The same record is reused on purpose: a failed search has to clear what the previous hit
    // left in it, both the valid flag and the time.
    ACHIEVEMENT_DATA got;
    g_achievementState.FindAchievementData(got, 1);
    EXPECT_EQ(got.m_bValid, 1);
    EXPECT_EQ(got.m_completeTime, 50);
    g_achievementState.FindAchievementData(got, 2);
    EXPECT_EQ(got.m_bValid, 0);
    EXPECT_EQ(got.m_completeTime, 0);
}

// The line format depends on the kind. Kind 0 shows the bare text, cut after 40 bytes with "..."
// added. Kind 1 adds the count, and kind 7 yields one empty line that is not done.
TEST_F(Achievements, TrackerLinesAreCutToFortyBytes) {
    const std::string forty(40, 'a'), fortyOne = std::string(40, 'b') + "c", thirtySix(36, 'd');
    Describe(1, 0, {{forty, 1}, {fortyOne, 1}, {"Slay a boar", 1}});
    // The count "(3/10)" takes 6 of the 40 bytes, which leaves 34 for the text. The 36 letters are
    // therefore cut to 34 and joined by "...", while exactly 34 letters stay whole and are joined
    // by a space.
    Describe(2, 1, {{thirtySix, 10}, {"Gather herbs", 10}, {std::string(34, 'e'), 10}});
    Describe(3, 7, {{"odd", 1}});
    // An objective is done once its progress reaches the target, and going past it counts too:
    // with target 1, the values 0, 2 and 1 give open, done and done.
    g_achievementState.UpdateAchievement(1, Done(0, {0, 2, 1}));
    g_achievementState.UpdateAchievement(2, Done(0, {3, 10, 3}));
    ASSERT_TRUE(g_achievementState.ToggleTrackedAchievement(1));
    ASSERT_TRUE(g_achievementState.ToggleTrackedAchievement(2));
    ASSERT_TRUE(g_achievementState.ToggleTrackedAchievement(3));
    const auto& t = g_achievementState.m_vecTrackedAchievements;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].m_strTitle, "Deeds 1");
    const std::vector<std::pair<std::string, bool>> expected[] = {
        {{"- " + forty, false}, {"- " + std::string(40, 'b') + "...", true}, {"- Slay a boar", true}},
        {{"- " + std::string(34, 'd') + "...(3/10)", false},
         {"- Gather herbs (10/10)", true},
         {"- " + std::string(34, 'e') + " (3/10)", false}},
        {{"", false}}};
    for (size_t i = 0; i < 3; ++i) {
        std::vector<std::pair<std::string, bool>> lines;
        for (const TrackedLine& l : t[i].m_lines)
            lines.emplace_back(l.text, l.done);
        EXPECT_EQ(lines, expected[i]) << i;
    }
}

TEST_F(Achievements, TheTrackerTogglesAndHoldsThree) {
    for (int id : {1, 2, 3, 4})
        Describe(id, 0, {{"Walk", 1}});
    // The return value tells whether the toggle was carried out, not whether the achievement is
    // now tracked: adding and removing both give true.
    EXPECT_TRUE(g_achievementState.ToggleTrackedAchievement(1));
    EXPECT_TRUE(g_achievementState.IsTrackedAchievement(1));
    EXPECT_TRUE(g_achievementState.ToggleTrackedAchievement(1)); // again: removed
    EXPECT_FALSE(g_achievementState.IsTrackedAchievement(1));
    for (int id : {1, 2, 3})
        EXPECT_TRUE(g_achievementState.ToggleTrackedAchievement(id));
    // With three entries a fourth is refused. The refusal is the only toggle so far that writes to
    // the chat, which is why exactly one line is expected.
    EXPECT_FALSE(g_achievementState.ToggleTrackedAchievement(4));
    ASSERT_EQ(windows.m_chatLines.size(), 1u);
    EXPECT_EQ(windows.m_chatLines[0], GetMsgString(2680));
    EXPECT_EQ(windows.m_sent.back().b, 0x64FFFF);
    EXPECT_TRUE(g_achievementState.ToggleTrackedAchievement(2));
    EXPECT_EQ(g_achievementState.m_vecTrackedAchievements[1].m_nId, 3); // later entries move up

    // Progress rewrites the lines of a tracked achievement.
    g_achievementState.UpdateAchievement(3, Done(40, {1}));
    // The refresh receives only the id and takes the progress from the stored record, so
    // UpdateAchievement has to come first.
    g_achievementState.RefreshTrackedAchievement(3);
    EXPECT_TRUE(g_achievementState.m_vecTrackedAchievements[1].m_lines[0].done);
    EXPECT_EQ(g_achievementState.m_vecTrackedAchievements[1].m_bCompleted, 1);
    g_achievementState.RefreshTrackedAchievement(4); // not tracked: nothing
    EXPECT_EQ(g_achievementState.m_vecTrackedAchievements.size(), 2u);
}

// Titles are kept in text order, not id order: the missing text of 14, then Archer, Velmor, Velmor
// Guard and Wanderer. Velmor precedes Velmor Guard because a prefix sorts first.
TEST_F(Achievements, TitlesAreSortedByTheirTextAndStoredOnce) {
    Scripts(R"(
        local texts = {[10] = "Wanderer", [11] = "Velmor Guard", [12] = "Velmor", [13] = "Archer"}
        function GetTitleString(id) return texts[id] end
    )");
    Describe(1, 0, {}, 10);
    Describe(2, 0, {}, 11);
    Describe(3, 0, {}, 12);
    Describe(4, 0, {}, 14); // a title without a text sorts as the empty text
    Describe(5, 0, {}, 13);
    Describe(6, 0, {}, 11);
    // Opened before the titles are added so that it can record the messages. Five are expected,
    // one for each stored title and none for the two refused calls.
    SpyWindow* titles = OpenSpyWindow(10);
    for (int id : {1, 2, 3, 4, 5})
        EXPECT_NE(g_achievementState.AddTitleFromAchievement(id), -1) << id;
    EXPECT_EQ(g_achievementState.AddTitleFromAchievement(6), -1);  // title 11 again
    EXPECT_EQ(g_achievementState.AddTitleFromAchievement(99), -1); // unknown achievement
    EXPECT_EQ(g_achievementState.m_vecTitleIds, (std::vector<int>{14, 13, 12, 11, 10}));
    EXPECT_EQ(Got(titles, 60).size(), 5u);
    EXPECT_EQ(g_achievementState.GetTitleString(14), nullptr);
}

} // namespace
