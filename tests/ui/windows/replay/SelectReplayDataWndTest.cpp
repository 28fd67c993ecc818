// The replay file chooser on replay files recorded into a working folder of the test: the
// information lines of the selected file, clicks and arrows, and OK by server match.
#include "../login/LoginFixture.h"

#include "ReplayFiles.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/replay/UISelectReplayDataWnd.h"

namespace {

// Records small replay files into a folder made for the test, opens the chooser on them and checks
// what it shows and sends. Record writes the files, Open fills the list and selects its first
// line, and Info reads the five information lines back. Files must be recorded before Open,
// because the folder is scanned there once.
class SelectReplay : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        m_folder = std::make_unique<replay_test::WorkingFolder>();
    }
    // The manager lets go of its file and returns to state 1 before the folder that holds the file
    // goes away.
    void TearDown() override {
        CReplayMgr::GetInstance()->Close();
        CReplayMgr::GetInstance()->SetState(1);
        m_folder.reset();
        LoginFixture::TearDown();
    }
    /// A closed recording: 2026-03-07 09:05:04, `lengthMs` long.
    static void Record(const char* name, int serverKind, const char* character, uint32_t lengthMs) {
        // A manager of its own does the recording, so it is not the shared one that the chooser
        // works with.
        CReplayMgr m;
        m.ResetHeader();
        // The date holds the year in the low 16 bits, the month from bit 16 and the day from bit
        // 24. The time holds the hour from bit 8, the minute from bit 16 and the second from bit
        // 24.
        const uint32_t date = 2026 | 3u << 16 | 7u << 24, time = 9u << 8 | 5u << 16 | 4u << 24;
        m.SetRecordInfo(date, time, character, "velmor.rsw", 0, 150, 120, 4, 0, serverKind, 1);
        // A failed ASSERT leaves only this function, not the test that called it; the test then
        // goes on without the file.
        ASSERT_TRUE(m.Open((std::string("Replay\\") + name).c_str(), replay::kOpenRecord));
        m.SetState(2);
        // The length goes into the header before the header is written, and the file has to be
        // open still at that point.
        m.header.playLength = lengthMs;
        ASSERT_EQ(m.UpdateFileHeader(replay::kUpdateStart), 1);
        m.SetState(1);
        m.Close();
    }
    /// As the login mode opens it: scan, one line per file, select the first.
    UISelectReplayDataWnd* Open() {
        auto* w = dynamic_cast<UISelectReplayDataWnd*>(g_windowMgr.MakeWindow(186));
        EXPECT_NE(w, nullptr);
        // ASSERT cannot be used in a function that returns a value, so the null is handed back for
        // the caller to assert on.
        if (!w)
            return nullptr;
        CReplayFileList* files = CReplayFileList::GetInstance();
        files->SetReplayMgr(CReplayMgr::GetInstance());
        files->Scan();
        for (const SReplayFileEntry& e : files->entries)
            w->m_list->AddItem(e.name);
        // Sent after the lines were added, since a first line has to exist before it can be
        // selected.
        w->SendMsg(nullptr, 40, 0, 0, 0, 0);
        return w;
    }
    static std::vector<std::string> Info(const UISelectReplayDataWnd* w) {
        std::vector<std::string> out;
        for (const UIStaticText* line : w->m_info)
            out.push_back(line->m_fullText);
        return out;
    }
    std::unique_ptr<replay_test::WorkingFolder> m_folder;
};

} // namespace

TEST_F(SelectReplay, TheInformationLinesFollowTheSelection) {
    // 7389 seconds, shown as 02: 03: 09. The play time pads its hours, while the record time
    // leaves month, day and hour unpadded.
    Record("a.vrf", 1, "Aldric", (2 * 3600 + 3 * 60 + 9) * 1000);
    Record("b.vrf", 7, "Brenna", 1000);
    // The temporary stream closes at the end of the statement, so the text is on disk before Open
    // scans the folder.
    std::ofstream("Replay/c.vrf") << "not a replay";
    UISelectReplayDataWnd* w = Open();
    ASSERT_NE(w, nullptr);
    const std::string noFile = "No Replay File.";
    const std::vector<std::string> first = {
        "Service Info : Tolmar",
        "Character Name : Aldric",
        "Map Name : velmor.rsw",
        "Record Time: 2026-3-7 9: 05: 04",
        "Play Time: 02: 03: 09",
    };
    EXPECT_EQ(Info(w), first);

    // Down to the file of an unknown server kind, then to a file that is no replay.
    w->SendMsg(nullptr, 19, 0, 0, 0, 0);
    EXPECT_EQ(Info(w), std::vector<std::string>({"", noFile, "", "", ""}));
    w->SendMsg(nullptr, 19, 0, 0, 0, 0);
    EXPECT_EQ(Info(w), std::vector<std::string>({"", noFile, "", "", ""}));

    // A click on the first line shows it at once; a click below the last line clears all.
    w->m_list->OnLBtnDown(10, 4);
    EXPECT_EQ(Info(w), first);
    // Lines are 16 high, so three files cover y 0 to 47 and 52 falls on an empty fourth line.
    // Nothing is selected then, and even the no-file text is gone.
    w->m_list->OnLBtnDown(10, 16 * 3 + 4);
    EXPECT_EQ(w->m_list->m_selected, -1);
    EXPECT_EQ(Info(w), std::vector<std::string>(5));
}

TEST_F(SelectReplay, OkPlaysOnlyAMatchingFile) {
    Record("a.vrf", 1, "Aldric", 1000);
    // The file was recorded with server kind 1. The box number is used only as a flag for whether
    // a box is expected.
    struct Case {
        const char* what;
        int serverType;
        bool played;
        int box;
    } cases[] = {
        {"a test-server file on the primary server", 0, false, 1970},
        {"on the test server", 1, true, 0},
        {"on a local server every kind up to 2 matches", 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_serverType = c.serverType;
        m_mode->m_log.clear();
        m_mode->m_boxes.clear();
        m_mode->m_answer = 161;
        UISelectReplayDataWnd* w = Open();
        ASSERT_NE(w, nullptr);
        // Enter stands for the OK button here.
        g_windowMgr.SendEnterToDialog();
        EXPECT_EQ(Posted(w), c.played);
        EXPECT_EQ(m_mode->m_log, c.played ? std::vector<std::string>({"10027:0"}) : std::vector<std::string>());
        EXPECT_EQ(m_mode->m_boxes.size(), c.box ? 1u : 0u);
        if (c.box && !m_mode->m_boxes.empty()) {
            EXPECT_EQ(m_mode->m_boxes[0].substr(0, m_mode->m_boxes[0].find('|')), "Server No Matching");
        }
        EXPECT_EQ(CReplayMgr::GetInstance()->IsOpen(), c.played);
        // A file left open by this case would satisfy the IsOpen check of the next one, so it is
        // closed first.
        CReplayMgr::GetInstance()->Close();
        g_windowMgr.RemoveAllWindows();
    }
}

TEST_F(SelectReplay, AnEmptyFolderAndTheOffWindowButtons) {
    UISelectReplayDataWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // OK without a selected file sends nothing and asks nothing.
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_TRUE(m_mode->m_log.empty());
    EXPECT_TRUE(m_mode->m_boxes.empty());
    EXPECT_EQ(Info(w), std::vector<std::string>(5));
    // Both buttons exist but are parked outside the window. The command of 377 still works when it
    // is sent directly, as the steps below show.
    EXPECT_EQ(Child(w, 162)->m_x, -100);
    EXPECT_EQ(Child(w, 377)->m_x, -100);

    // A state other than 1 is set first, so that the return to 1 can be seen.
    CReplayMgr::GetInstance()->SetState(6);
    w->SendMsg(nullptr, 6, 377, 0, 0, 0);
    EXPECT_EQ(CReplayMgr::GetInstance()->GetState(), 1);
    EXPECT_TRUE(Posted(w));
    EXPECT_EQ(m_mode->m_log, std::vector<std::string>({"10025:0"}));
}
