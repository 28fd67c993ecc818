// The four managers whose tables a Lua data file fills at start-up: how "main"'s answers decide
// whether a manager exists, the row functions' argument checks and replies, and each table's rules.
#include "Contents/Achievement/AchievementMgr.h"
#include "Contents/CheckAttendance/CheckAttendanceMgr.h"
#include "Contents/PetEvolution/PetEvolutionMgr.h"
#include "Contents/PrivateAirplane/PrivateAirplaneMgr.h"
#include "MessageBoxes.h"
#include "PakFixture.h"
#include "platform/window/MessageBox.h"
#include "state/GameStateAchievements.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Type-erased access to one manager class, so a single loop can drive classes that share no base.
// The caption is the class name that has to stand before the '|' in a collected box.
struct Manager {
    const char* caption;
    const char* path; ///< where the test writes the data file
    std::function<bool()> create;
    std::function<void()> destroy;
    std::function<bool()> exists;
};

// The lambdas capture nothing: each instantiation binds the static calls of its own Mgr, so the
// table below can hold the results as plain data. Existence is asked through GetInstance, not
// through the separate global pointers.
template <class Mgr> Manager Make(const char* caption, const char* path) {
    return {caption, path, [] { return Mgr::CreateInstance(); }, [] { Mgr::DestroyInstance(); },
            [] { return Mgr::GetInstance() != nullptr; }};
}

// Tests pick entries by index (0 achievement, 1 attendance, 2 pet evolution, 3 airplane), and the
// box length test keeps a parallel array in this order. Reordering the entries would load rows
// into the wrong manager.
const Manager kManagers[] = {
    Make<CAchievementMgr>("CAchievementMgr", "system/Achievement_list.lub"),
    Make<CCheckAttendanceMgr>("CCheckAttendanceMgr", "System/CheckAttendance.lub"),
    Make<CPetEvolutionMgr>("CPetEvolutionMgr", "system/PetEvolutionCln_true.lub"),
    Make<CPrivateAirplaneMgr>("CPrivateAirplaneMgr", "System/PrivateAirplane_True.lub"),
};

// Starts and ends each test with none of the four managers alive, and keeps the data files and box
// texts in members that live as long as the test.
class LuaFedTables : public ::testing::Test {
  protected:
    void SetUp() override {
        // The collector is installed first so that whatever follows in the test reports into the
        // vector rather than opening a real box.
        vel::test::CollectMessageBoxes(boxes);
        for (const Manager& m : kManagers)
            m.destroy(); // the game state made them (or tried) at start
    }
    void TearDown() override {
        for (const Manager& m : kManagers)
            m.destroy();
        // The handler set in SetUp writes to the boxes member, so it is removed here, before the
        // fixture and that vector are destroyed.
        plat::SetMessageBoxHandler(nullptr);
    }
    /// Loads the manager from a data file that runs `rows` (calls wrapped in R(...), whose
    /// replies are kept in order) and a "main" answering true; the replies as "flag|text".
    std::vector<std::string> Load(const Manager& m, const std::string& rows) {
        // The rows run while the file itself is being executed, and the replies are written out
        // before "main" is defined. A Lua error in a row therefore ends the chunk early: no reply
        // file, no "main", and creation fails. The script opens replies.txt by relative name,
        // which relies on the client folder being the current directory.
        folder.Write(
            m.path,
            "local replies = {}\n"
            "function R(ok, text) replies[#replies + 1] = tostring(ok) .. '|' .. tostring(text) end\n" +
                rows +
                "\nlocal f = io.open('replies.txt', 'wb') f:write(table.concat(replies, '\\n')) "
                "f:close()\n"
                "function main() return true, 'good' end\n");
        // This has to be EXPECT and not ASSERT: the fatal form returns without a value, which does
        // not compile in a function returning a vector.
        EXPECT_TRUE(m.create()) << m.caption;
        std::ifstream in(std::filesystem::path(folder.Path()) / "replies.txt", std::ios::binary);
        std::string all{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::string> out;
        size_t start = 0;
        // The text itself is not changed in the loop, so the condition only keeps an empty or
        // absent reply file from counting as one empty reply. The exit is the break after the last
        // line: "a\nb" gives "a" with start moving to 2, then "b" and the end.
        while (!all.empty()) {
            const size_t end = all.find('\n', start);
            // On the last line end is npos, so the length is a huge number, which substr cuts to
            // what is left.
            out.push_back(all.substr(start, end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return out;
    }

    vel::test::ScopedClientFolder folder;
    // One entry for each box, as "caption|text".
    std::vector<std::string> boxes;
};

/// One row call and the reply the script gets.
struct RowCase {
    // Lua source placed as it is between the brackets of R(...), so both results of the call reach
    // R.
    const char* call;
    const char* reply;
};

// The sizes are compared first so that the loop cannot index past the replies. A fatal failure
// here leaves only this helper; the calling test goes on.
void ExpectReplies(const std::vector<RowCase>& cases, const std::vector<std::string>& got) {
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(got[i], cases[i].reply) << cases[i].call;
}

// Writes one R line for each case, in order, so reply i belongs to case i. All the lines run in
// one script, and a case sees the rows accepted before it.
std::string Rows(const std::vector<RowCase>& cases) {
    std::string rows;
    for (const RowCase& c : cases)
        rows += std::string("R(") + c.call + ")\n";
    return rows;
}

} // namespace

// "main" decides: true with a text or a number loads; anything else shows its box, captioned with
// the manager's class name, and leaves no manager behind.
TEST_F(LuaFedTables, MainsAnswersDecideWhetherTheManagerExists) {
    // A null box means that only the number of boxes and the caption are checked, because the text
    // then comes from the Lua error. The second value may be a number in either outcome: 12 is
    // accepted with true, and 7 after nil becomes "error : 7".
    const struct {
        const char* script;
        bool loads;
        const char* box;
    } cases[] = {
        {"function main() return true, 'good' end", true, nullptr},
        {"function main() return true, 12 end", true, nullptr},
        {"function main() return true end", false, "second return value is not string..."},
        {"function main() return true, {} end", false, "second return value is not string..."},
        {"function main() return false, 'rows refused' end", false, "error : rows refused"},
        {"function main() return nil, 7 end", false, "error : 7"},
        {"function main() error('main broke') end", false, nullptr},
        {"function main( return true end", false, nullptr},
        {"", false, nullptr}, // no "main" at all
    };
    for (const Manager& m : kManagers) {
        for (const auto& c : cases) {
            // The vector is shared by all the passes; without clearing it, the check for exactly
            // one box would count those of earlier scripts.
            boxes.clear();
            folder.Write(m.path, c.script);
            EXPECT_EQ(m.create(), c.loads) << m.caption << ": " << c.script;
            EXPECT_EQ(m.exists(), c.loads) << m.caption << ": " << c.script;
            if (c.loads) {
                EXPECT_TRUE(boxes.empty()) << m.caption << ": " << c.script;
            } else {
                ASSERT_EQ(boxes.size(), 1u) << m.caption << ": " << c.script;
                // Cuts at the first '|', which divides caption from text.
                EXPECT_EQ(boxes[0].substr(0, boxes[0].find('|')), m.caption);
                if (c.box) {
                    EXPECT_EQ(boxes[0], std::string(m.caption) + "|" + c.box);
                }
            }
            // Creation is refused while an instance exists, so a manager left from a loading
            // script would make the next case fail for the wrong reason.
            m.destroy();
        }
        // A missing file is a box too.
        std::filesystem::remove(std::filesystem::path(folder.Path()) / m.path);
        boxes.clear();
        EXPECT_FALSE(m.create()) << m.caption;
        EXPECT_EQ(boxes.size(), 1u) << m.caption;
    }
}

// The data file stays valid throughout, so the second refusal can only come from the instance that
// is already there. The global pointer has to name the same object as GetInstance.
TEST_F(LuaFedTables, ASecondCreationKeepsTheFirstInstance) {
    folder.Write("system/Achievement_list.lub", "function main() return true, 'good' end");
    ASSERT_TRUE(CAchievementMgr::CreateInstance());
    CAchievementMgr* first = CAchievementMgr::GetInstance();
    EXPECT_FALSE(CAchievementMgr::CreateInstance());
    EXPECT_EQ(CAchievementMgr::GetInstance(), first);
    EXPECT_EQ(g_achievementMgr, first);
}

// The achievement and pet evolution texts go through a 2048-byte formatter, so their box of a
// false "main" stops at 2047 characters; the other two show the whole text.
TEST_F(LuaFedTables, AFalseMainsLongTextIsCutWhereTheFormatterCutsIt) {
    // Long enough to pass the 2047-character limit by itself, whatever the prefix adds.
    const std::string reason(3000, 'r');
    // The prefix has 8 characters, so the uncut text is 3008 long.
    const size_t whole = std::string("error : ").size() + reason.size();
    const size_t expected[] = {2047, whole, 2047, whole}; // in kManagers' order
    for (size_t i = 0; i < std::size(kManagers); ++i) {
        const Manager& m = kManagers[i];
        boxes.clear();
        folder.Write(m.path, "function main() return false, string.rep('r', 3000) end");
        EXPECT_FALSE(m.create()) << m.caption;
        ASSERT_EQ(boxes.size(), 1u) << m.caption;
        const std::string text = boxes[0].substr(boxes[0].find('|') + 1);
        EXPECT_EQ(text.size(), expected[i]) << m.caption;
        // For the cut managers this is the prefix and the first 2039 letters; for the others
        // substr returns all 3008 characters.
        EXPECT_EQ(text, ("error : " + reason).substr(0, expected[i])) << m.caption;
    }
}

// A data file whose rows were all refused still loads when "main" says so.
TEST_F(LuaFedTables, RefusedRowsDoNotStopTheLoad) {
    // Load adds the accepting "main" itself. The refusal comes back to the script as a reply, not
    // as a Lua error, so the chunk runs on to its end.
    Load(kManagers[2], "R(InsertEvolutionRecipeLGU(1, 2, 3, 4))");
    ASSERT_NE(g_petEvolutionMgr, nullptr);
    EXPECT_TRUE(g_petEvolutionMgr->recipes.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LuaFedTables, AchievementArgumentsAndReplies) {
    // The order matters: id 4 is refused by the five functions that need a record, then its info
    // row is accepted and the later rows for it succeed. Likewise the refusal of a second id 3
    // needs the 3.9 row before it.
    const std::vector<RowCase> cases = {
        // Each position's wrong type.
        {"InsertAchieveInfo({}, 't', 's', 'd', 5)", "false|argment 1nd is must number"},
        {"InsertAchieveInfo(1, {}, 's', 'd', 5)", "false|argment 2th is must string"},
        {"InsertAchieveInfo(1, 't', nil, 'd', 5)", "false|argment 3th is must string"},
        {"InsertAchieveInfo(1, 't', 's', true, 5)", "false|argment 4th is must string"},
        {"InsertAchieveInfo(1, 't', 's', 'd', 'five')", "false|argment 5th is must number"},
        {"InsertAchieveResource('x', 't', 1, 2)", "false|argment 1th is must number"},
        {"InsertAchieveResource(1, {}, 1, 2)", "false|argment 2th is must string"},
        {"InsertAchieveResource(1, 't', 'x', 2)", "false|argment 3th is must number"},
        {"InsertAchieveResource(1, 't', 1, {})", "false|argment 4th is must number"},
        {"InsertAchieveRewardItem({}, 1)", "false|argment 1th is must number"},
        {"InsertAchieveRewardTitle(1, 'x')", "false|argment 2th is must number"},
        {"InsertAchieveRewardBuff(1, nil)", "false|argment 2th is must number"},
        {"InsertAchieveUIType(1, 'x', 'icon')", "false|argment 2th is must number"},
        {"InsertAchieveUIType(1, 1, {})", "false|argment 3th is must string"},
        {"SetAchieveIDByTab(1, 2, 'x')", "false|argment 3th is must number"},
        {"SetAchieveIDByTab({}, 2, 3)", "false|argment 1nd is must number"},
        // Too few: the first value not passed names the message.
        {"InsertAchieveInfo(1, 't')", "false|argment 3th is must string"},
        {"InsertAchieveResource()", "false|argment 1th is must number"},
        {"SetAchieveIDByTab(1, 2)", "false|argment 3th is must number"},
        // One more: the last five are the arguments (id 2).
        {"InsertAchieveInfo({}, 2, 'Two', 'sum', 'desc', 20)", "true|good"},
        // A numeric text for a number, a number for a text, truncation toward zero.
        {"InsertAchieveInfo('12', 77, 's', 'd', 5.9)", "true|good"},
        {"InsertAchieveInfo(3.9, 't', 's', 'd', -5.9)", "true|good"},
        // The manager's own refusals, inside the function's prefix.
        {"InsertAchieveInfo(3, 'again', 's', 'd', 1)",
         "false|InsertAchieveInfo : duplicate achievement info [3]"},
        {"InsertAchieveResource(4, 'Slay', 1, 2)",
         "false|InsertAchieveResource : achievement info [4] cannot be find"},
        {"InsertAchieveRewardItem(4, 501)",
         "false|InsertAchieveRewardItem : achievement info [4] cannot be find"},
        {"InsertAchieveRewardTitle(4, 9)",
         "false|InsertAchieveRewardTitle : achievement info [4] cannot be find"},
        {"InsertAchieveRewardBuff(4, 9)",
         "false|InsertAchieveRewardBuff : achievement info [4] cannot be find"},
        {"InsertAchieveUIType(4, 1, 'x')", "false|InsertAchieveUIType : achievement info [4] cannot be find"},
        {"InsertAchieveInfo(4, 'Four', 's', 'd', 40)", "true|good"},
        {"InsertAchieveResource(4, 'Slay', 10, 7)", "true|good"},
        {"InsertAchieveResource(4, 'Slay', 3, 8)",
         "false|InsertAchieveResource : achievement info [4] - resource info already exist"},
        {"InsertAchieveResource(3, 'Slay', 1, 1)", "true|good"},
        {"InsertAchieveRewardTitle(4, 9)", "true|good"},
        {"InsertAchieveRewardTitle(4, 11)", "true|good"},
        {"InsertAchieveUIType(4, 1, 'hunt')", "true|good"},
        {"SetAchieveIDByTab(7, 1, 2)", "true|good"},
        {"SetAchieveIDByTab(7, 1, 2)", "false|SetAchieveTab : duplicate achievement tab number info [7]"},
        {"SetAchieveIDByTab(7, 1, 3)", "true|good"},
    };
    ExpectReplies(cases, Load(kManagers[0], Rows(cases)));
    ASSERT_NE(g_achievementMgr, nullptr);
    const CAchievementMgr& m = *g_achievementMgr;
    // From the call with six values: the leading table is dropped, and 2 is taken as the id.
    EXPECT_EQ(m.GetTitle(2), "Two");
    EXPECT_EQ(m.GetScore(2), 20);
    // The text '12' became the id, the number 77 became the title text, and 5.9 was cut to 5.
    EXPECT_EQ(m.GetTitle(12), "77");
    EXPECT_EQ(m.GetScore(12), 5);
    EXPECT_EQ(m.GetTitle(3), "t");
    // Here 3.9 became id 3, and -5.9 became -5 where rounding down would give -6.
    EXPECT_EQ(m.GetScore(3), -5);
    CAchieveInfo four;
    ASSERT_TRUE(m.GetAchieveInfo(four, 4));
    // The second 'Slay' for this id was refused and left the first one's 10 and 7 in place. The
    // same name was accepted for achievement 3, so names need to be unique only within one
    // achievement.
    ASSERT_EQ(four.resources.size(), 1u);
    EXPECT_EQ(four.resources[0].count, 10);
    EXPECT_EQ(four.resources[0].linkId, 7);
    EXPECT_EQ(four.rewardTitle, 11) << "the last title stays";
    EXPECT_EQ(four.uiType, 1);
    EXPECT_EQ(m.GetIconName(4), "hunt");
    // The only item row for id 4 came before its record existed, so it was refused and the value
    // for "no item" remains.
    EXPECT_EQ(four.rewardItem, -1);
    // An achievement without its UI row shows the plain check list.
    CAchieveInfo two;
    ASSERT_TRUE(m.GetAchieveInfo(two, 2));
    EXPECT_EQ(two.uiType, 0);
    EXPECT_EQ(two.rewardTitle, -1);
}

TEST_F(LuaFedTables, AchievementLookupsOfAbsentIds) {
    Load(kManagers[0], "");
    const CAchievementMgr& m = *g_achievementMgr;
    CAchieveInfo out;
    // Filled beforehand to show that a failed lookup leaves the caller's record untouched.
    out.title = "kept";
    EXPECT_FALSE(m.GetAchieveInfo(out, 1));
    EXPECT_EQ(out.title, "kept");
    EXPECT_EQ(m.GetTitle(1), "");
    EXPECT_EQ(m.GetSummary(1), "");
    EXPECT_EQ(m.GetDescription(1), "");
    EXPECT_EQ(m.GetIconName(1), "");
    // The numeric getters answer -1 for an absent id where the text getters answer an empty
    // string.
    EXPECT_EQ(m.GetScore(1), -1);
    EXPECT_EQ(m.GetRewardTitle(1), -1);
    EXPECT_FALSE(m.HasReward(1));
}

TEST_F(LuaFedTables, AchievementRewards) {
    Load(kManagers[0],
         "for id = 1, 5 do InsertAchieveInfo(id, 't', 's', 'd', 1) end\n"
         "InsertAchieveRewardItem(2, 0) InsertAchieveRewardTitle(3, -1) InsertAchieveRewardBuff(4, 1)\n"
         "InsertAchieveRewardItem(5, 0) InsertAchieveRewardTitle(5, 12)");
    const CAchievementMgr& m = *g_achievementMgr;
    // Id 1 has no reward rows, an item of 0 and a title of -1 do not count, and a buff of 1 does.
    // Id 5 shows that one real reward is enough: its item is 0 but its title is 12.
    const std::map<int, bool> expected = {{1, false}, {2, false}, {3, false}, {4, true}, {5, true}};
    for (const auto& [id, has] : expected)
        EXPECT_EQ(m.HasReward(id), has) << id;
}

TEST_F(LuaFedTables, AchievementTabs) {
    // A tab's key is main tab * 10 + sub tab. The rows give key 10 the ids 1 and 9, key 14 id 9,
    // key 20 id 2, key 29 id 3, key 22 id 5 (1 * 10 + 12) and key 31 id 40, which has no info row.
    Load(kManagers[0],
         "for _, id in ipairs({1, 2, 3, 5, 9}) do InsertAchieveInfo(id, 'T' .. id, 's', 'd', id) end\n"
         "SetAchieveIDByTab(1, 1, 0) SetAchieveIDByTab(9, 1, 0) SetAchieveIDByTab(9, 1, 4)\n"
         "SetAchieveIDByTab(2, 2, 0) SetAchieveIDByTab(3, 2, 9) SetAchieveIDByTab(5, 1, 12)\n"
         "SetAchieveIDByTab(40, 3, 1)\n"
         "SetAchieveIDByTab(8, 2147483647, 5)");
    CAchievementMgr& m = *g_achievementMgr;
    // A value no tab here uses, so the failed search below can show that it writes nothing.
    int mainTab = -9, subTab = -9;
    ASSERT_TRUE(m.FindTab(5, mainTab, subTab));
    EXPECT_EQ(mainTab, 2) << "sub tab 12 of main tab 1 is key 22";
    EXPECT_EQ(subTab, 2);
    ASSERT_TRUE(m.FindTab(9, mainTab, subTab));
    EXPECT_EQ(mainTab, 1);
    EXPECT_EQ(subTab, 0) << "the first key in ascending order";
    // The key is 21474836475, which needs more than 32 bits; dividing by 10 gives back 2147483647
    // and the remainder 5.
    ASSERT_TRUE(m.FindTab(8, mainTab, subTab));
    EXPECT_EQ(mainTab, 2147483647) << "tab keys do not wrap";
    EXPECT_EQ(subTab, 5);
    mainTab = subTab = -9;
    EXPECT_FALSE(m.FindTab(77, mainTab, subTab));
    EXPECT_EQ(mainTab, -9);

    // Main tab 0 stands for all info records and ignores the sub tab: 3 here and 0 further down
    // both give 5.
    EXPECT_EQ(m.GetCount(0, 3), 5);
    // Sub tab -1 takes in the whole main tab, keys 10 to 19, and counts list entries: 1 and 9
    // under key 10, and 9 again under key 14.
    EXPECT_EQ(m.GetCount(1, -1), 3);
    EXPECT_EQ(m.GetCount(1, 0), 2);
    EXPECT_EQ(m.GetCount(2, -1), 3) << "keys 20 to 29: 2, 5 (from 1/12) and 3";
    EXPECT_EQ(m.GetCount(4, -1), 0);

    std::map<int, CAchieveInfo> out;
    EXPECT_FALSE(m.GetTabAchievements(out, 1, -1)) << "9 stands in sub tabs 0 and 4";
    EXPECT_EQ(out.size(), 2u) << "what came before the repeat stays";
    // The map still holds 1 and 9 from the call before; the ids compared below show that each call
    // starts by emptying it.
    ASSERT_TRUE(m.GetTabAchievements(out, 2, -1));
    std::vector<int> ids;
    for (const auto& [id, info] : out)
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(out[5].title, "T5");
    // An id listed without a record reads as an empty record, and looking adds nothing.
    ASSERT_TRUE(m.GetTabAchievements(out, 3, 1));
    // Checked before the lookups by key, because operator[] would itself create an entry for 40
    // and hide a missing one.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[40].title, "");
    EXPECT_EQ(out[40].rewardItem, -1);
    // A main tab with no lists is a success with an empty result; false is kept for a repeated id.
    EXPECT_TRUE(m.GetTabAchievements(out, 6, -1));
    EXPECT_TRUE(out.empty());
    // Reading id 40 and main tab 6 must not have added a record or an empty list, so the counts
    // are taken again after those calls.
    EXPECT_EQ(m.GetCount(0, 0), 5);
    EXPECT_EQ(m.infos.size(), 5u);
    EXPECT_EQ(m.tabs.count(60), 0u);

    // Completion comes from the game state's records; an id listed twice counts twice.
    ACHIEVEMENT_DATA done;
    done.m_bCompleted = 1;
    g_achievementState.UpdateAchievement(9, done);
    g_achievementState.UpdateAchievement(3, done);
    // Main tab 0 goes through the records, so 9 counts once here, and 3 makes two. The next line
    // goes through the lists of main tab 1, where 9 stands twice.
    EXPECT_EQ(m.GetCompletedCount(0, 0), 2);
    EXPECT_EQ(m.GetCompletedCount(1, -1), 2);
    EXPECT_EQ(m.GetCompletedCount(1, 4), 1);
    // Key 29 holds only id 3, which is completed; key 20 on the next line holds only id 2, which
    // is not.
    EXPECT_EQ(m.GetCompletedCount(2, 9), 1);
    EXPECT_EQ(m.GetCompletedCount(2, 0), 0);
    // The achievement state is a global that outlives the fixture, so 9 and 3 would stay completed
    // for later tests in the same process.
    g_achievementState.m_mapAchievementState.clear();
}

TEST_F(LuaFedTables, AttendanceArgumentsAndReplies) {
    // The item is read as text and then turned into a number: '501' and 502 both work, while a
    // name gives 0 and is refused. A negative id passes, but a count of 0 does not. A day can be
    // filled only once, so the refused 600 for day 1 leaves 501 there.
    const std::vector<RowCase> cases = {
        {"InsertCheckAttendanceConfig('x', 20270131)",
         "false|[InsertCheckAttendanceConfig] argument 1st is must number"},
        {"InsertCheckAttendanceConfig(20270101, {})",
         "false|[InsertCheckAttendanceConfig] argument 2nd is must number"},
        {"InsertCheckAttendanceConfig(20270101)",
         "false|[InsertCheckAttendanceConfig] argument 2nd is must number"},
        {"InsertCheckAttendanceConfig(20260101, 20260131)", "true|good"},
        {"InsertCheckAttendanceConfig(0, 20270101, 20270131)", "true|good"},
        {"InsertCheckAttendanceReward({}, '501', 3)",
         "false|[InsertCheckAttendanceReward] argument 1st is must number"},
        {"InsertCheckAttendanceReward(1, {}, 3)",
         "false|[InsertCheckAttendanceReward] argument 2nd is must string"},
        {"InsertCheckAttendanceReward(1, '501', 'x')",
         "false|[InsertCheckAttendanceReward] argument 3rd is must number"},
        {"InsertCheckAttendanceReward(1, '501')",
         "false|[InsertCheckAttendanceReward] argument 3rd is must number"},
        {"InsertCheckAttendanceReward(1, '501', 3)", "true|good"},
        {"InsertCheckAttendanceReward(2, 502, 1)", "true|good"},
        {"InsertCheckAttendanceReward(3, 'Healing Draught', 1)",
         "false|[InsertCheckAttendanceReward] Check ItemID : 0"},
        {"InsertCheckAttendanceReward(3, 501, 0)",
         "false|[InsertCheckAttendanceReward] Check ItemCnt : [501] 0"},
        {"InsertCheckAttendanceReward(1, 600, 2)",
         "false|[InsertCheckAttendanceReward] Check RewardInfo : 1 [600] 2"},
        {"InsertCheckAttendanceReward(5, -7, 2)", "true|good"},
        {"InsertCheckAttendanceReward(9, 3, 501, 4)", "true|good"}, // one more: day 3
    };
    ExpectReplies(cases, Load(kManagers[1], Rows(cases)));
    ASSERT_NE(g_checkAttendanceMgr, nullptr);
    const CCheckAttendanceMgr& m = *g_checkAttendanceMgr;
    EXPECT_EQ(m.GetStartDate(), 20270101) << "a second period replaces the first";
    EXPECT_EQ(m.GetEndDate(), 20270131);
    // Days 1, 2, 3 and 5; the refused rows add nothing.
    EXPECT_EQ(m.GetRewardCount(), 4);
    // Days without a reward read as {0, 0}. Day 9 is among them because the 9 in the four-value
    // call was the surplus first value, not the day.
    const std::map<int, std::pair<int, int>> expected = {
        {1, {501, 3}}, {2, {502, 1}}, {3, {501, 4}}, {5, {-7, 2}}, {9, {0, 0}}, {0, {0, 0}}, {10, {0, 0}}};
    for (const auto& [day, reward] : expected)
        EXPECT_EQ(m.GetReward(day), reward) << day;
    // Both end dates belong to the period.
    EXPECT_TRUE(m.IsInPeriod(20270101));
    EXPECT_TRUE(m.IsInPeriod(20270131));
    EXPECT_FALSE(m.IsInPeriod(20270201));
}

TEST_F(LuaFedTables, PetEvolutionArgumentsAndReplies) {
    // The refusals show separate checks for the egg, the evolved egg and the material count. The
    // material id is less strict, as -4 is accepted. A material may appear once for each pair of
    // eggs: 501 is refused a second time for 9001 to 9002 but accepted for 9001 to 9003.
    const std::vector<RowCase> cases = {
        {"InsertEvolutionRecipeLGU('x', 9002, 501, 3)", "false|argment 1st is must number"},
        {"InsertEvolutionRecipeLGU(9001, {}, 501, 3)", "false|argment 2nd is must number"},
        {"InsertEvolutionRecipeLGU(9001, 9002, nil, 3)", "false|argment 3th is must number"},
        {"InsertEvolutionRecipeLGU(9001, 9002, 501, 'x')", "false|argment 4th is must number"},
        {"InsertEvolutionRecipeLGU(9001, 9002)", "false|argment 3th is must number"},
        {"InsertPetAutoFeeding({})", "false|argment 1st is must number"},
        {"InsertPetAutoFeeding()", "false|argment 1st is must number"},
        {"InsertEvolutionRecipeLGU(9000, 9002, 501, 3)", "false|PetEgg Item 9000 not found or not petegg"},
        {"InsertEvolutionRecipeLGU(9999, 9002, 501, 3)", "false|PetEgg Item 9999 not found or not petegg"},
        {"InsertEvolutionRecipeLGU(9001, 9999, 501, 3)",
         "false|Revolutuion PetEgg Item 9999 not found or not petegg"},
        {"InsertEvolutionRecipeLGU(9001, 9002, 501, 0)", "false|Material Item Cnt 0 Error"},
        {"InsertEvolutionRecipeLGU(9001, 9002, 501, 3)", "true|good"},
        {"InsertEvolutionRecipeLGU(9001, 9002, 502, 1)", "true|good"},
        {"InsertEvolutionRecipeLGU(9001, 9002, 501, 5)", "false|InsertRecipe : duplicate material ITID"},
        {"InsertEvolutionRecipeLGU(9001, 9003, 501, 1)", "true|good"},
        {"InsertEvolutionRecipeLGU(9998, 9001, -4, 2)", "true|good"},
        {"InsertEvolutionRecipeLGU(1, 9998, 9002, 503, 2)", "true|good"}, // one more: the last four
        {"InsertPetAutoFeeding(9000)", "false|PetEgg Item 9000 not found or not petegg"},
        {"InsertPetAutoFeeding(9005)", "true|good"},
        {"InsertPetAutoFeeding(9005)", "true|good"},
        {"InsertPetAutoFeeding('9006')", "true|good"},
    };
    ExpectReplies(cases, Load(kManagers[2], Rows(cases)));
    ASSERT_NE(g_petEvolutionMgr, nullptr);
    const CPetEvolutionMgr& m = *g_petEvolutionMgr;
    // The flag tells whether the egg has any recipe. Target 9002 was given in two accepted rows
    // but is listed once.
    EXPECT_EQ(m.GetEvolutionTargets(9001), (std::pair<bool, std::vector<int>>{true, {9002, 9003}}));
    EXPECT_EQ(m.GetEvolutionTargets(9010), (std::pair<bool, std::vector<int>>{false, {}}));
    using Materials = std::pair<bool, std::vector<CEvolutionMaterial>>;
    // The materials of both accepted rows are joined under one pair; the refused 501 with 5 did
    // not change the stored 3.
    EXPECT_EQ(m.GetEvolutionMaterials(9001, 9002), (Materials{true, {{501, 3}, {502, 1}}}));
    EXPECT_EQ(m.GetEvolutionMaterials(9998, 9001), (Materials{true, {{-4, 2}}}));
    EXPECT_EQ(m.GetEvolutionMaterials(9998, 9002), (Materials{true, {{503, 2}}}));
    EXPECT_EQ(m.GetEvolutionMaterials(9001, 9004), (Materials{false, {}}));
    EXPECT_EQ(m.GetEvolutionMaterials(9010, 9002), (Materials{false, {}}));
    // The second 9005 was answered with "good" yet is stored once, so the reply alone does not
    // show that something was added.
    EXPECT_EQ(m.autoFeedingPets, (std::vector<int>{9005, 9006}));
    EXPECT_TRUE(m.IsAutoFeedingPet(9005));
    EXPECT_FALSE(m.IsAutoFeedingPet(9001));
    EXPECT_FALSE(m.IsAutoFeedingPet(12));
}

TEST_F(LuaFedTables, PrivateAirplaneRowsTestTheTopValue) {
    // In the two-value item rows the text on top is checked and the id below it is not. A number
    // passes as that text, as with 5, but a single value is refused even when it is a text.
    const std::vector<RowCase> cases = {
        {"InsertStartableMap('divodudo')", "true|good"},
        {"InsertStartableMap('velmor', 'eastreach')", "true|good"},
        {"InsertStartableMap({})", "false|[InsertStartableMap] argument 1st is must string"},
        {"InsertStartableMap()", "false|[InsertStartableMap] argument 1st is must string"},
        {"InsertStartableMap('divodudo')", "true|good"},
        {"InsertEndableMap(12)", "true|good"},
        {"InsertEndableMap('velmor', {})", "false|[InsertEndableMap] argument 1st is must string"},
        {"InsertNeedItem(7001, 'Sky Ticket')", "true|good"},
        {"InsertNeedItem(7002, 5)", "true|good"},
        {"InsertNeedItem('x', 'Wind Pass')", "true|good"}, // an item id that is no number reads as 0
        {"InsertNeedItem(7001, 'Sky Ticket')", "true|good"},
        {"InsertNeedItem(7003, {})", "false|[InsertNeedItem] argument 1st is must string"},
        {"InsertNeedItem('Sky Ticket')", "false|[InsertNeedItem] argument 1st is must string"},
        {"InsertNeedItem(7004)", "false|[InsertNeedItem] argument 1st is must string"},
    };
    ExpectReplies(cases, Load(kManagers[3], Rows(cases)));
    ASSERT_NE(g_privateAirplaneMgr, nullptr);
    const CPrivateAirplaneMgr& m = *g_privateAirplaneMgr;
    // The ".gat" ending is added when the row is stored, so lookups need the full name, in the
    // same letter case.
    EXPECT_TRUE(m.IsStartableMap("divodudo.gat"));
    EXPECT_FALSE(m.IsStartableMap("divodudo"));
    EXPECT_FALSE(m.IsStartableMap("Divodudo.gat"));
    EXPECT_TRUE(m.IsStartableMap("eastreach.gat"));
    EXPECT_FALSE(m.IsStartableMap("velmor.gat")) << "only the top value counts";
    // "divodudo" was accepted twice but is held once, beside "eastreach".
    EXPECT_EQ(m.startableMaps.size(), 2u);
    EXPECT_TRUE(m.IsEndableMap("12.gat"));
    EXPECT_FALSE(m.IsEndableMap("velmor.gat"));
    // The repeated 7001 counts once, and the row with 'x' as its id adds an entry 0. Entries are
    // read in ascending order, not in the order of the rows.
    ASSERT_EQ(m.GetNeedItemCount(), 3);
    EXPECT_EQ(m.GetNeedItemAt(0), 0);
    EXPECT_EQ(m.GetNeedItemAt(1), 7001);
    EXPECT_EQ(m.GetNeedItemAt(2), 7002);
    // An index outside the list also gives 0, the same as the real entry at index 0, so only the
    // count tells the two apart.
    EXPECT_EQ(m.GetNeedItemAt(3), 0);
    EXPECT_EQ(m.GetNeedItemAt(-1), 0);
}
