/*
 * Leads the game mode back to the login mode and steers replay playback. Each way back sets the
 * login start sub-state before it asks for the switch to mode 0. Pause and resume share the
 * replay's state (7 set on resume, 6 on pause) and one kept pause time. The kept fields are
 * references, so a change here is a change in their owner, which must outlive this object.
 */
#include "mode/game/requests/ModeControl.h"

#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "app/WinMain.h"
#include "data/tables/MsgString.h"
#include "mode/LoginMode.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "ui/manager/UIWindowMgr.h"

namespace {
/// The box answer that keeps the game mode running after a lost connection.
constexpr int kStayAnswer = 246;
constexpr int kMsgBackToLogin = 141;
} // namespace

void CModeControl::OnConnectionLost() {
    m_isMoveBlocked = 1;
    m_moveBlockTime = plat::TimeMs();
    CVelConnection::GetInstance().Disconnect();
    const int answer = g_windowMgr.ShowMessageBox(GetMsgString(2), 0, 1, 0, 0,
                                                  BoxTitle(), 280, 120, 0);
    if (answer != kStayAnswer)
        m_host.SendModeMsg(kMsgBackToLogin, 0, 0, 0);
}

void CModeControl::ReturnToLogin(int subState) {
    SetLoginRawRead(false);
    g_loginStartState = subState;
    g_modeMgr.Switch(0, "login.rsw");
}

void CModeControl::LeaveReplay(CReplayMgr& replay) {
    replay.SetState(6);
    g_loginStartState = kLoginReplayAgain;
    g_modeMgr.Switch(0, "login.rsw");
}

void CModeControl::ReplayToCharacterSelect(CReplayMgr& replay) {
    g_loginStartState = kLoginReplayList;
    replay.SetState(1);
    g_modeMgr.Switch(0, "login.rsw");
}

// Paused at 5000 and resumed at 8000, the start time moves 3000 later, so the break does not count
// as played time.
void CModeControl::SetReplayPause(CReplayMgr& replay, bool resume) {
    if (resume && m_replayPauseTime != 0) {
        // The pause time is not cleared, so without this test a second resume would add the same
        // break again.
        if (replay.GetState() != 7)
            replay.startTime += plat::TimeMs() - m_replayPauseTime;
    } else if (replay.GetState() == 7) {
        m_replayPauseTime = plat::TimeMs();
    }
}

void CModeControl::ResumePlayback(CReplayMgr& replay) {
    // Read before SetReplayPause, which in state 7 with no time kept stores one even on a resume;
    // StartClock would then be skipped.
    const bool paused = m_replayPauseTime != 0;
    SetReplayPause(replay, true);
    if (!paused)
        replay.StartClock();
    replay.SetState(7);
}

void CModeControl::PausePlayback(CReplayMgr& replay) {
    SetReplayPause(replay, false);
    // Still zero when the replay was not in state 7 and no earlier pause left a time.
    if (m_replayPauseTime == 0)
        replay.StartClock();
    replay.SetState(6);
}

void CModeControl::ChangePlaybackSpeed(CReplayMgr& replay, bool faster) {
    if (faster)
        replay.SpeedUp();
    else
        replay.SpeedDown();
    ApplyReplaySpeed(replay);
}

void CModeControl::ApplyReplaySpeed(const CReplayMgr& replay) {
    m_host.ApplyMotionDelayFactor(replay.GetMotionDelayFactor());
}

void CModeControl::SetMapMark(const char* picture, int kind) {
    m_mapMarkKind = kind;
    m_mapMarkPicture = picture ? picture : "";
    const std::string& p = m_mapMarkPicture;
    if (!p.empty() && p.find(".bmp") == std::string::npos && p.find(".BMP") == std::string::npos)
        m_mapMarkPicture += ".bmp";
}

int CModeControl::ShakeDuration(int hint) { return hint == 1 || hint >= 650 ? hint : 0; }
