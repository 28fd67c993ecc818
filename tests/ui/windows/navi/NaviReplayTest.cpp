// What the navigation window writes into a running recording: its control events, with the lists'
// lines once settled, and the list of a loaded route file.
#include "NaviFixture.h"

#include "Packets.h"
#include "ReplayFiles.h"
#include "ReplayRecording.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "replay/ReplayMgr.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/navi/UIListBox_NaviSearch.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"

#include <algorithm>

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

TEST_F(NaviFixture, APlayedBackRouteFileListKeepsOnlyMapEntries) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    // A replay's route-file list: an entry that claims velmor is an NPC, then eastreach as a map.
    const auto entry = [](nettest::Wire& wire, uint32_t kind, const std::string& map,
                          const std::string& name) {
        wire.U32(kind)
            .Text(map, 20)
            .U32(5)
            .U32(6)
            .U32(static_cast<uint32_t>(name.size()))
            .Text(name, name.size());
    };
    nettest::Wire block;
    block.U32(2);
    entry(block, 2, "velmor", "Mira");
    entry(block, 1, "eastreach", "");
    nettest::Wire record;
    record.U16(2222).U16(911).U16(static_cast<uint32_t>(6 + block.bytes.size())).Raw(block.bytes);
    CGameMode mode;
    g_modeMgr.m_mode = &mode;
    ZonePacketTable::Get().HandlerOf(2222)(mode, record.bytes.data(),
                                           static_cast<uint16_t>(record.bytes.size()));
    g_modeMgr.m_mode = nullptr;

    ASSERT_EQ(g_navigationMgr.m_results.size(), 1u);
    EXPECT_EQ(g_navigationMgr.m_results[0].kind, 1);
    EXPECT_EQ(g_navigationMgr.m_results[0].record, m_eastreach);
    EXPECT_EQ(w->m_resultList->m_items, std::vector<std::string>{"[1]eastreach"});
}

// Closed while the world map is open, the window docks first, as a click on its minimise button
// does (and that click goes into the recording), then goes; a window made later is shown again.
TEST_F(NaviRecording, ClosingWhileTheWorldMapIsOpenDocksFirstThenCloses) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    auto* map = dynamic_cast<UIVmMapWnd*>(g_windowMgr.MakeWindow(140));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->m_searchEdit->m_x, -100) << "undocked: the world map's search field is hidden";
    Click(w->m_closeButton);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(203), nullptr);
    EXPECT_EQ(map->m_searchEdit->m_x, 131) << "docked: the search field is in the world map";
    EXPECT_EQ(map->m_searchEdit->m_y, 0);
    EXPECT_EQ(map->m_searchButton->m_x, 335);
    const std::vector<std::string> records = Records();
    EXPECT_NE(std::find(records.begin(), records.end(), "900 203 179 0"), records.end())
        << ::testing::PrintToString(records);
    EXPECT_FALSE(g_navigationMgr.m_compactView);

    UINavigationV4Wnd* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->m_show, 0) << "a window made again is shown";
}
