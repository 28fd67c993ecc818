// The windows of a recording made through the game mode's own start, and of its playback: the
// open windows go into the snapshot and come back, the playback bar's buttons act on the replay,
// and Escape closes the window the user activated last.
#include "../mode/game/GameModeFixture.h"
#include "MouseInput.h"
#include "app/ModeMgr.h"
#include "mode/LoginHelpers.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/replay/ModeReplayBlocks.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "app/WinMain.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/replay/UIReplayControlWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ReplayWindowsTest : public GameModeTest {
  protected:
    void SetUp() override {
        GameModeTest::SetUp();
        clearWindows = false;
        // The real windows of the ids, not the fixture's stand-ins.
        g_windowMgr.m_observer = nullptr;
        RegisterWindowClasses();
    }
    void TearDown() override {
        CReplayMgr& replay = *CReplayMgr::GetInstance();
        replay.Close();
        replay.SetState(1);
        replay.speed = 1.0f;
        CReplayFileList::GetInstance()->userDefinedName = 1;
        g_loginStartState = m_loginStartState;
        g_modeMgr.m_nextWorldName.clear();
        GameModeTest::TearDown();
        windowMgr.Install();
    }
    const int m_loginStartState = g_loginStartState;
    /// A recording from mode message 273 to 274 with the windows open at its start; its path.
    std::string Record() {
        folder.Write("Replay/.keep", "");
        CReplayFileList& list = *CReplayFileList::GetInstance();
        list.userDefinedName = 0;
        mode->SendMsg(modemsg::kStartReplayRecording, 0, 0, 0);
        EXPECT_EQ(CReplayMgr::GetInstance()->GetState(), 2);
        mode->SendMsg(modemsg::kStopReplayRecording, 0, 0, 0);
        return list.fileName;
    }
    /// The record types of a state block.
    static std::vector<uint16_t> Types(const std::vector<uint8_t>& block) {
        std::vector<uint16_t> types;
        for (size_t at = 0; at + 6 <= block.size();) {
            types.push_back(static_cast<uint16_t>(block[at] | block[at + 1] << 8));
            const size_t length = block[at + 2] | block[at + 3] << 8 | block[at + 4] << 16 |
                                  static_cast<size_t>(block[at + 5]) << 24;
            at += 6 + length;
        }
        return types;
    }
};

} // namespace

TEST_F(ReplayWindowsTest, ARecordingKeepsTheOpenWindowsAndItsPlaybackTakesClicksAndEscape) {
    Enter();
    g_windowMgr.RemoveAllWindows();
    // Window 16 (the NPC dialogue) belongs to the interface snapshot.
    ASSERT_NE(g_windowMgr.MakeWindow(16), nullptr);
    const std::string path = Record();
    CReplayMgr& replay = *CReplayMgr::GetInstance();
    ASSERT_TRUE(replay.Open(path.c_str(), replay::kOpenPlay));
    EXPECT_EQ(Types(replay.ReadStateBlock(modereplay::kInterfaceBlock)),
              (std::vector<uint16_t>{20000, 20116, 20001}));

    // Playback as a new start of the client takes it: a new window manager, the recording's
    // state as the login mode loads it, then its map.
    mode->OnExit();
    g_windowMgr = UIWindowMgr();
    LoadReplayStartState(replay);
    Enter();
    ASSERT_TRUE(g_replayPlaying);
    EXPECT_NE(g_windowMgr.GetWindow(16), nullptr) << "the snapshot's window is open again";
    auto* bar = dynamic_cast<UIReplayControlWnd*>(g_windowMgr.GetWindow(187));
    ASSERT_NE(bar, nullptr);

    // Escape closes the window activated last: the inventory, pressed on its body.
    UIWindow* items = g_windowMgr.MakeWindow(8);
    ASSERT_NE(items, nullptr);
    vel::test::ClickAt(items, 5, 5);
    g_windowMgr.OnKeyDown(27, 0x010001, 1);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(8), nullptr);

    // The bar's faster button doubles the speed; its stop button plays the replay again from
    // the start (the login mode runs next).
    vel::test::ClickAt(bar->m_fasterButton, 2, 2);
    EXPECT_EQ(replay.speed, 2.0f);
    vel::test::ClickAt(bar->m_stopButton, 2, 2);
    EXPECT_EQ(replay.speed, 1.0f);
    EXPECT_EQ(mode->m_isLooping, 0);
    EXPECT_EQ(g_modeMgr.m_nextWorldName, "login.rsw");
    EXPECT_EQ(g_loginStartState, 25);
}
