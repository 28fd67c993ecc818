/*
 * Drives the whisper block list through sequences of operations and compares the names it holds,
 * its change count and its lookup with a table. The list is one global object that has to be
 * created before use and destroyed afterwards, which the fixture does around each test.
 */
#include "Contents/WhisperBlock/WhisperBlockMgr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class WhisperBlock : public ::testing::Test {
  protected:
    // Creation fails while an instance exists, so this also stops a test that would start on a
    // list left by an earlier one.
    void SetUp() override { ASSERT_TRUE(CWhisperBlockMgr::CreateInstance()); }
    void TearDown() override { CWhisperBlockMgr::DestroyInstance(); }
};

enum class Op { Add, Remove, ClearAll, Reset, Track };

// The name is read for Add and Remove alone; the other operations leave it empty.
struct Step {
    Op op;
    std::string name;
};

} // namespace

TEST_F(WhisperBlock, OneInstance) {
    CWhisperBlockMgr* first = CWhisperBlockMgr::GetInstance();
    EXPECT_FALSE(CWhisperBlockMgr::CreateInstance());
    EXPECT_EQ(CWhisperBlockMgr::GetInstance(), first);
    EXPECT_EQ(g_whisperBlockMgr, first);
}

// Operation sequences to the list (byte order) and the change count, which only grows while
// tracking and survives a Reset.
TEST_F(WhisperBlock, SequencesGiveTheListAndTheCount) {
    // The reset row traced: tracking starts, adding Bryn makes the count 1, Reset empties the list
    // and ends tracking, and adding and removing Cora then leave the count at 1.
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::set<std::string> list;
        uint64_t count;
    } cases[] = {
        {"names added before tracking are kept and not counted",
         {{Op::Add, "Bryn"}, {Op::Add, "Cora"}},
         {"Bryn", "Cora"},
         0},
        {"the same name twice while tracking: one entry, two changes",
         {{Op::Track, ""}, {Op::Add, "Bryn"}, {Op::Add, "Bryn"}},
         {"Bryn"},
         2},
        {"removing a name that is not there still counts",
         {{Op::Add, "Bryn"}, {Op::Track, ""}, {Op::Remove, "Cora"}},
         {"Bryn"},
         1},
        {"letter case makes another name",
         {{Op::Add, "bryn"}, {Op::Add, "Bryn"}, {Op::Remove, "BRYN"}},
         {"Bryn", "bryn"},
         0},
        {"a name ends at its first zero byte", {{Op::Add, std::string("Bryn\0Cora", 9)}}, {"Bryn"}, 0},
        {"clearing counts once",
         {{Op::Track, ""}, {Op::Add, "Bryn"}, {Op::Add, "Cora"}, {Op::ClearAll, ""}},
         {},
         3},
        {"reset empties and stops counting but keeps the count",
         {{Op::Track, ""}, {Op::Add, "Bryn"}, {Op::Reset, ""}, {Op::Add, "Cora"}, {Op::Remove, "Cora"}},
         {},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset would not do here, because it keeps the count: the 2 of one row would turn up in
        // the next.
        CWhisperBlockMgr::DestroyInstance();
        ASSERT_TRUE(CWhisperBlockMgr::CreateInstance());
        CWhisperBlockMgr& list = *CWhisperBlockMgr::GetInstance();
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Op::Add:
                list.Add(s.name);
                break;
            case Op::Remove:
                list.Remove(s.name);
                break;
            case Op::ClearAll:
                list.ClearAll();
                break;
            case Op::Reset:
                list.Reset();
                break;
            case Op::Track:
                list.StartTracking();
                break;
            }
        }
        EXPECT_EQ(list.GetList(), c.list);
        EXPECT_EQ(list.GetChangeCount(), c.count);
        // HasChanges follows the count, not the list: after the reset row the list is empty and
        // this is still true.
        EXPECT_EQ(list.HasChanges(), c.count != 0);
        for (const std::string& name : c.list)
            EXPECT_TRUE(list.IsBlocked(name)) << name;
    }
    CWhisperBlockMgr& list = *CWhisperBlockMgr::GetInstance();
    EXPECT_FALSE(list.IsBlocked("BRYN")) << "byte for byte";
}
