#pragma once
/// The mode messages that change the mode itself rather than ask the server: the lost connection,
/// the roads back to the login mode, the playback controls and a few small state keepers. The
/// mode's message handler calls one operation per message; the state they keep lives here.
#include <cstdint>
#include <string>

class CReplayMgr;

/// What these messages ask of the mode that owns them.
class ModeControlHost {
  public:
    virtual ~ModeControlHost() = default;
    /// The mode's own message handler (mode message, three arguments).
    virtual intptr_t SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) = 0;
    /// The playback speed changed: the player and every actor take the new motion delay.
    virtual void ApplyMotionDelayFactor(float factor) = 0;
};

/// The login mode's start sub-states the game mode hands back to.
enum LoginReturn : int {
    kLoginAfterDisconnect = 3,
    kLoginReplayAgain = 25,
    kLoginReplayList = 26,
};

/// The mode's fields these messages keep.
struct SModeControlFields {
    int32_t& isMoveBlocked;
    uint32_t& moveBlockTime;
    uint32_t& replayPauseTime;
    int32_t& mapMarkKind; ///< -1: no mark
    std::string& mapMarkPicture;
};

class CModeControl {
  public:
    CModeControl(ModeControlHost& host, const SModeControlFields& f)
        : m_isMoveBlocked(f.isMoveBlocked), m_moveBlockTime(f.moveBlockTime),
          m_replayPauseTime(f.replayPauseTime), m_mapMarkKind(f.mapMarkKind),
          m_mapMarkPicture(f.mapMarkPicture), m_host(host) {}

    /// 1: the connection is gone: moves blocked, the socket closed, the box; any answer but 246
    /// leads back to the login mode (message 141).
    void OnConnectionLost();
    /// 141: the zone pump's raw read is cleared and the login mode runs next with the start
    /// sub-state.
    static void ReturnToLogin(int subState);
    /// 277: the replay is left and played again from the file.
    static void LeaveReplay(CReplayMgr& replay);
    /// 280: from the replay back to character selection.
    static void ReplayToCharacterSelect(CReplayMgr& replay);
    /// 275, 276: resume and pause playback.
    void ResumePlayback(CReplayMgr& replay);
    void PausePlayback(CReplayMgr& replay);
    /// The pause bookkeeping of both: a resume after a pause moves the clock's start by the
    /// pause unless the replay already plays; a pause while playing keeps its time. The kept
    /// time stays after a resume.
    void SetReplayPause(CReplayMgr& replay, bool resume);
    /// 278, 279: one speed step up or down (0.25 to 4, both ends kept), then ApplyReplaySpeed.
    void ChangePlaybackSpeed(CReplayMgr& replay, bool faster);
    void ApplyReplaySpeed(const CReplayMgr& replay);
    /// 100: the map mark; a picture name without ".bmp" or ".BMP" gets ".bmp".
    void SetMapMark(const char* picture, int kind);
    /// 122: the duration hint the camera shake takes: the hint for 1 or from 650 on, else 0.
    static int ShakeDuration(int hint);

    int32_t& m_isMoveBlocked;
    uint32_t& m_moveBlockTime;
    uint32_t& m_replayPauseTime;
    int32_t& m_mapMarkKind;
    std::string& m_mapMarkPicture;

  private:
    ModeControlHost& m_host;
};
