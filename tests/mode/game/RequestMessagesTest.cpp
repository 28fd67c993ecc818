// The drag, item and mode-switch messages reach their cases through the mode's table and work on
// the mode's own fields.
#include "app/ModeMgr.h"
#include "app/WinMain.h"
#include "mode/game/GameMode.h"
#include "replay/ReplayMgr.h"

#include <gtest/gtest.h>

namespace {

// Sends messages to a game mode registered as the current one and checks the fields they change,
// on the mode itself and in the globals for the next mode and the replay. TearDown unhooks the
// mode from g_modeMgr before the fixture destroys it.
class RequestMessagesTest : public testing::Test {
  protected:
    void SetUp() override {
        g_modeMgr.m_mode = &m_mode;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        g_modeMgr.m_nextModeType = -1;
    }
    void TearDown() override {
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_nextModeType = 0;
        g_modeMgr.m_nextWorldName.clear();
        g_loginStartState = 0;
    }
    CGameMode m_mode;
};

} // namespace

TEST_F(RequestMessagesTest, TheDragLivesOnTheMode) {
    m_mode.SendMsg(modemsg::kDragNameEntry, reinterpret_cast<intptr_t>("Mira"), 0, 0);
    EXPECT_EQ(m_mode.m_dragInfo.m_kind, 14);
    EXPECT_EQ(m_mode.m_dragInfo.m_name, "Mira");
    m_mode.SendMsg(modemsg::kEndDrag, 0, 0, 0);
    EXPECT_EQ(m_mode.m_dragInfo.m_kind, 0);
    // Nothing worn in the slot: nothing to take off.
    EXPECT_EQ(m_mode.SendMsg(modemsg::kTakeOffEquipment, 4, 0, 0), 0);
    // The refused request must not leave anything queued for sending either.
    EXPECT_TRUE(m_mode.m_sentMsgs.empty());
}

TEST_F(RequestMessagesTest, MapMarksAndTheRoadBackToTheLoginMode) {
    m_mode.SendMsg(modemsg::kSetMapMark, reinterpret_cast<intptr_t>("guide"), 3, 0);
    EXPECT_EQ(m_mode.m_mapMark.kind, 3);
    // The message carries the bare name; the mode adds the .bmp ending.
    EXPECT_EQ(m_mode.m_mapMark.text, "guide.bmp");
    m_mode.m_isLooping = 1;
    m_mode.SendMsg(modemsg::kBackToLoginMode, 0, 0, 0);
    EXPECT_EQ(g_loginStartState, 3);
    EXPECT_EQ(g_modeMgr.m_nextModeType, CModeMgr::MODE_LOGIN);
    EXPECT_EQ(g_modeMgr.m_nextWorldName, "login.rsw");
    // Clearing the flag ends the running mode, so the login mode set above can take over.
    EXPECT_EQ(m_mode.m_isLooping, 0);
}

TEST_F(RequestMessagesTest, PlaybackSpeedStepsThroughTheMode) {
    CReplayMgr& replay = *CReplayMgr::GetInstance();
    // The replay manager is a shared instance, so its speed is put back at the end.
    const float before = replay.speed;
    replay.speed = 1.0f;
    m_mode.SendMsg(modemsg::kReplayFaster, 0, 0, 0);
    EXPECT_EQ(replay.speed, 2.0f);
    m_mode.SendMsg(modemsg::kReplaySlower, 0, 0, 0);
    m_mode.SendMsg(modemsg::kReplaySlower, 0, 0, 0);
    // One step up takes 1.0 to 2.0; two steps down from there give 0.5.
    EXPECT_EQ(replay.speed, 0.5f);
    replay.speed = before;
}
