// The mode's own switches: the lost connection, the roads back to the login mode, the playback
// controls and the small state keepers.
#include "mode/game/requests/ModeControl.h"

#include "ModalAnswer.h"
#include "Packets.h"
#include "PeerConnect.h"
#include "app/ModeMgr.h"
#include "app/WinMain.h"
#include "mode/LoginMode.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Serves as both the test fixture and the host that CModeControl calls back: mode messages and
// motion factors are recorded here instead of acting on a game mode. The control's state lives in
// the fixture's fields, where the tests read it.
class ModeControlTest : public ::testing::Test, public ModeControlHost {
  protected:
    void SetUp() override {
        plat::SetManualClock(true, 50000);
        // Login is mode 0, so the test starts from -1 to tell a request for it from no request.
        g_modeMgr.m_nextModeType = -1;
        g_modeMgr.m_nextWorldName.clear();
        g_loginStartState = 0;
    }
    void TearDown() override {
        g_modeMgr.m_nextModeType = 0;
        g_modeMgr.m_nextWorldName.clear();
        g_loginStartState = 0;
        SetLoginRawRead(false);
        plat::SetManualClock(false);
    }
    intptr_t SendModeMsg(int message, intptr_t, intptr_t, intptr_t) override {
        messages.push_back(message);
        return 0;
    }
    void ApplyMotionDelayFactor(float factor) override { factors.push_back(factor); }

  public:
    std::vector<int> messages;
    std::vector<float> factors;
    int32_t moveBlocked = 0, markKind = -1;
    uint32_t moveBlockTime = 0, pauseTime = 0;
    std::string markPicture;
    // The fields are handed over by reference, so what the control writes shows up in them.
    // Declared last, it is built after they have their first values.
    CModeControl control{*this, {moveBlocked, moveBlockTime, pauseTime, markKind, markPicture}};
};

} // namespace

// Answer 246 stays in the mode and sends no message, while 161 sends 141. Whichever is given,
// movement is blocked, the connection is closed and one box is shown.
TEST_F(ModeControlTest, ALostConnectionAsksAndOnlyTheStayAnswerKeepsTheMode) {
    for (int answer : {246, 161}) {
        SCOPED_TRACE(answer);
        messages.clear();
        nettest::Peer peer;
        ASSERT_TRUE(ConnectToPeer(peer));
        peer.CloseConn(); // the server hangs up
        // Must exist before OnConnectionLost runs, since it supplies the answer to the box opened
        // inside that call.
        ModalAnswerMode modal;
        modal.m_answer = answer;
        control.OnConnectionLost();
        EXPECT_EQ(moveBlocked, 1);
        EXPECT_EQ(moveBlockTime, 50000u);
        EXPECT_FALSE(CVelConnection::GetInstance().IsConnected());
        EXPECT_EQ(modal.m_boxes.size(), 1u);
        EXPECT_EQ(messages, answer == 246 ? std::vector<int>{} : std::vector<int>{141});
    }
}

// The roads differ in the login sub-state they pick and in what else they touch. The one after a
// lost connection clears the raw read and leaves the replay at 7; the two replay roads change the
// replay's state and leave the raw read pending.
TEST_F(ModeControlTest, TheRoadsBackToTheLoginMode) {
    CReplayMgr replay;
    struct Case {
        const char* what;
        void (*run)(CReplayMgr&);
        int subState, replayState;
        bool rawReadCleared;
    };
    const Case cases[] = {
        {"after a lost connection", [](CReplayMgr&) { CModeControl::ReturnToLogin(kLoginAfterDisconnect); },
         3, 7, true},
        {"the replay again", [](CReplayMgr& r) { CModeControl::LeaveReplay(r); }, 25, 6, false},
        {"the replay list", [](CReplayMgr& r) { CModeControl::ReplayToCharacterSelect(r); }, 26, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        replay.SetState(7);
        SetLoginRawRead(true);
        g_modeMgr.m_nextModeType = -1;
        k.run(replay);
        EXPECT_EQ(g_loginStartState, k.subState);
        EXPECT_EQ(g_modeMgr.m_nextModeType, 0);
        EXPECT_EQ(g_modeMgr.m_nextWorldName, "login.rsw");
        EXPECT_EQ(replay.GetState(), k.replayState);
        EXPECT_EQ(!LoginRawReadPending(), k.rawReadCleared);
    }
    replay.SetState(1);
}

// Playback starts at 50000 and pauses at 52000, two seconds in. Resuming at 55000 moves the start
// by the 3000 ms of the pause to 53000, so the elapsed time is still 2000 ms.
TEST_F(ModeControlTest, PauseHoldsTheClockAndResumeMovesItsStart) {
    CReplayMgr replay;
    control.ResumePlayback(replay); // no pause kept: the clock starts afresh
    EXPECT_EQ(replay.GetState(), 7);
    EXPECT_EQ(replay.startTime, 50000u);
    plat::SetManualClock(true, 52000);
    control.PausePlayback(replay);
    EXPECT_EQ(pauseTime, 52000u);
    EXPECT_EQ(replay.GetState(), 6);
    plat::SetManualClock(true, 55000);
    control.ResumePlayback(replay);
    EXPECT_EQ(replay.startTime, 53000u);
    EXPECT_EQ(replay.GetState(), 7);
    plat::SetManualClock(true, 56000);
    control.ResumePlayback(replay);
    EXPECT_EQ(replay.startTime, 53000u) << "a resume while playing changes nothing";
    replay.SetState(1);
}

// Four steps up double the speed from 1 and stop at 4; six steps down halve it and stop at 0.25.
TEST_F(ModeControlTest, SpeedStepsStopAtBothEnds) {
    CReplayMgr replay;
    std::vector<float> speeds;
    for (int i = 0; i < 4; ++i) {
        control.ChangePlaybackSpeed(replay, true);
        speeds.push_back(replay.speed);
    }
    for (int i = 0; i < 6; ++i) {
        control.ChangePlaybackSpeed(replay, false);
        speeds.push_back(replay.speed);
    }
    EXPECT_EQ(speeds, (std::vector<float>{2, 4, 4, 4, 2, 1, 0.5f, 0.25f, 0.25f, 0.25f}));
    // The host gets a factor for each of the ten steps, also where the speed was already at its
    // end. The assertion guards the indexing below, which compares speed 4 with 0.25.
    ASSERT_EQ(factors.size(), 10u);
    EXPECT_NE(factors[1], factors[9]);
}

// A name without the .bmp ending gets one, an ending in capitals counts as present, and an empty
// or null name leaves the picture empty.
TEST_F(ModeControlTest, MapMarksAndShakes) {
    const std::pair<const char*, std::string> marks[] = {{"guide", "guide.bmp"},
                                                         {"guide.BMP", "guide.BMP"},
                                                         {"flag.bmp", "flag.bmp"},
                                                         {"", ""},
                                                         {nullptr, ""}};
    for (const auto& [given, kept] : marks) {
        control.SetMapMark(given, 2);
        EXPECT_EQ(markPicture, kept);
        EXPECT_EQ(markKind, 2);
    }
    // A hint of 1 is kept, other values below 650 give no shake, and from 650 on the hint is the
    // duration.
    const std::pair<int, int> shakes[] = {{1, 1}, {0, 0}, {2, 0}, {649, 0}, {650, 650}, {900, 900}};
    for (const auto& [hint, duration] : shakes)
        EXPECT_EQ(CModeControl::ShakeDuration(hint), duration) << hint;
}
