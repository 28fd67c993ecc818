// What the navigation window writes into a running recording: its control events, with the lists'
// lines once settled, and the list of a loaded route file.
#include "NaviFixture.h"

#include "ReplayFiles.h"
#include "ReplayRecording.h"
#include "replay/ReplayMgr.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/navi/UIListBox_NaviSearch.h"

#include <string>
#include <vector>

namespace {

class NaviRecording : public NaviFixture {
  protected:
    void SetUp() override {
        NaviFixture::SetUp();
        std::filesystem::create_directories("Replay");
        ASSERT_TRUE(replay_test::StartPlainRecording("Replay\\navi.vrf"));
    }
    void TearDown() override {
        CReplayMgr::GetInstance()->SetState(1);
        CReplayMgr::GetInstance()->Close();
        NaviFixture::TearDown();
    }
    /// Each user-interface record written so far as "sub id" or, for control events,
    /// "900 window control value".
    static std::vector<std::string> Records() {
        CReplayMgr::GetInstance()->UpdateFileHeader(replay::kUpdatePeriodic);
        std::vector<std::string> out;
        for (const replay_test::Record& r :
             replay_test::ReadRecords(replay_test::ReadAll("Replay/navi.vrf"), replay::kFirstBlockOffset)) {
            const auto u16 = [&](size_t at) { return r.data[at] | r.data[at + 1] << 8; };
            const auto i32 = [&](size_t at) {
                return static_cast<int32_t>(r.data[at] | r.data[at + 1] << 8 | r.data[at + 2] << 16 |
                                            static_cast<uint32_t>(r.data[at + 3]) << 24);
            };
            if (r.data.size() < 6 || u16(0) != 2222)
                continue;
            std::string line = std::to_string(u16(2));
            if (u16(2) == 900 && r.data.size() >= 26)
                line += " " + std::to_string(i32(6)) + " " + std::to_string(i32(10)) + " " +
                        std::to_string(i32(14));
            out.push_back(line);
        }
        return out;
    }
};

} // namespace

TEST_F(NaviRecording, ControlEventsListLinesAndALoadedRouteFile) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->m_searchEdit->SetText("Mira");
    w->m_searchEdit->SendMsg(nullptr, 0, 0, 0, 0, 0);
    ClickAt(w->m_resultList, 30, 4);
    // A report while the list has no selected line writes nothing.
    w->m_resultList->m_selected = -1;
    w->SendMsg(w->m_resultList, 6, UINavigationV4Wnd::kCtlResultList, 0, 0, 0);
    WriteRouteFile("places.txt", "velmor 10/20\n");
    w->ListRouteFiles();
    ASSERT_TRUE(w->LoadRouteFile(0));
    // 909 is the window manager's record of the window being made.
    EXPECT_EQ(Records(),
              (std::vector<std::string>{"909", "900 203 298 0", "900 203 313 0", "911", "900 203 167 0"}));
}
