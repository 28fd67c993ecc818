#pragma once
// The game mode entered on the fixture map (16 × 16 cells, the player on (4, 12)) with the client
// connected to a loopback map server: frames run on the manual clock, the mouse is pointed at
// cells and pressed in memory, and the bytes the client sends are read at the peer.
#include "../../world/WorldFixture.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "Packets.h"
#include "actor/Player.h"
#include "app/Mouse.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/ModeMessages.h"
#include "net/Connection.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "res/Attr.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/View.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The client's connection, emptied of what an earlier test left, opened to a loopback port.
inline bool ConnectClientToLoopback(uint16_t port) {
    CConnection& conn = CVelConnection::GetInstance();
    conn.Disconnect();
    conn.ResetQueues();
    return conn.Connect(nettest::Addr("127.0.0.1", port));
}

/// The pointer over the middle of a cell of the mode's map (the camera as the last frame left it).
inline void PointMouseAtCell(CGameMode& mode, int cellX, int cellY) {
    vector3d p{0, 0, 0};
    mode.CellToWorld(cellX, cellY, &p.x, &p.z);
    p.y = mode.m_world->m_attr->GetHeight(p.x, p.z);
    float x, y, rhw;
    g_renderer->ProjectPoint(p, mode.m_view->GetViewMatrix(), &x, &y, &rhw);
    g_mouse.m_liveX = static_cast<int>(x);
    g_mouse.m_liveY = static_cast<int>(y);
}

/// A replay recorded from the mode under test and played back as the login mode starts one: the
/// live mode left, the file opened paused, a new mode entering the map its header names. Whatever
/// a failed check leaves (a recording under way, a file open for playback) ends with it.
class RecordedReplay {
  public:
    RecordedReplay() = default;
    RecordedReplay(const RecordedReplay&) = delete;
    RecordedReplay& operator=(const RecordedReplay&) = delete;
    ~RecordedReplay() {
        if (CReplayMgr::GetInstance()->GetState() == 2 && m_mode)
            m_mode->SendMsg(modemsg::kStopReplayRecording, 0, 0, 0);
        if (m_playing)
            End();
        CReplayFileList::GetInstance()->userDefinedName = m_askedName;
    }
    /// Recording starts into the client folder's "Replay" folder under a generated name (no
    /// name box); false when the manager did not start.
    [[nodiscard]] bool Start(const vel::test::ScopedClientFolder& folder, CGameMode& mode) {
        folder.Write("Replay/.keep", "");
        CReplayFileList::GetInstance()->userDefinedName = 0;
        m_mode = &mode;
        mode.SendMsg(modemsg::kStartReplayRecording, 0, 0, 0);
        return CReplayMgr::GetInstance()->GetState() == 2;
    }
    /// Recording stops and the file's path is kept; false when the manager did not stop.
    [[nodiscard]] bool Stop() {
        m_mode->SendMsg(modemsg::kStopReplayRecording, 0, 0, 0);
        m_mode = nullptr;
        path = CReplayFileList::GetInstance()->fileName;
        CReplayFileList::GetInstance()->userDefinedName = m_askedName;
        return CReplayMgr::GetInstance()->GetState() == 1;
    }
    /// The live mode leaves and the connection closes; `forget` then clears what the playback
    /// alone must bring back; the file opens paused and a new mode enters the recorded map.
    [[nodiscard]] bool Play(std::unique_ptr<CGameMode>& mode, const std::function<void()>& forget = {}) {
        mode->OnExit();
        mode.reset();
        g_modeMgr.m_mode = nullptr;
        CVelConnection::GetInstance().Disconnect();
        if (forget)
            forget();
        CReplayMgr& replay = *CReplayMgr::GetInstance();
        if (!replay.Open(path.c_str(), replay::kOpenPlay))
            return false;
        replay.SetState(6);
        g_replayPlaying = 1;
        m_playing = true;
        mode = std::make_unique<CGameMode>();
        g_modeMgr.m_mode = mode.get();
        mode->OnInit((RecordedMap() + ".rsw").c_str());
        mode->m_world->WaitForLoader();
        return true;
    }
    /// The map name the header holds, as the login mode reads it.
    static std::string RecordedMap() {
        const SReplayHeader& header = CReplayMgr::GetInstance()->header;
        return std::string(header.mapName, strnlen(header.mapName, sizeof header.mapName));
    }
    /// Playback ends: the file closed, the manager idle.
    void End() {
        g_replayPlaying = 0;
        CReplayMgr::GetInstance()->Close();
        CReplayMgr::GetInstance()->SetState(1);
        m_playing = false;
    }
    std::string path;

  private:
    CGameMode* m_mode = nullptr;
    bool m_playing = false;
    uint8_t m_askedName = CReplayFileList::GetInstance()->userDefinedName;
};

class GameModeTest : public WorldTest {
  protected:
    nettest::Peer peer;

    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_TRUE(nettest::ConnectClient(peer));
        g_mouse.m_liveX = g_mouse.m_x = 0;
        g_mouse.m_liveY = g_mouse.m_y = 0;
        g_mouse.m_isDown[0] = g_mouse.m_isDown[1] = 0;
        g_mouse.m_wasDown[0] = g_mouse.m_wasDown[1] = 0;
        SetFrameRate(60);
    }
    void TearDown() override {
        if (mode) {
            mode->OnExit();
            mode.reset();
        }
        // A map change the test received asks the manager for a new mode that no loop runs here:
        // the next test would see it pending, and the manager would keep the deleted mode.
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_nextWorldName.clear();
        g_modeMgr.m_nextModeType = g_modeMgr.m_modeType;
        // The client makes the whisper-block list once at start; a test that made one (or that
        // failed before its own clean-up) must not hand its names to the next test's map entry.
        CWhisperBlockMgr::DestroyInstance();
        // A hot key pressed in a test leaves typing off until the next key press, which a later
        // test that hands on characters alone never makes; the hide toggle starts over with the
        // next map's windows.
        g_windowMgr.m_textInputEnabled = 1;
        g_windowMgr.m_hideState = 0;
        g_windowMgr.m_hiddenWindowSerials.clear();
        // A window a test leaves open would otherwise live until the process ends and close after
        // the tables its destructor still uses (a box that sends its closing packet).
        ClearWindows();
        CVelConnection::GetInstance().Disconnect();
        CVelConnection::GetInstance().ResetQueues();
        WorldTest::TearDown();
    }

    /// The fixture map with the player on open ground (its middle is a lake).
    static maps::SceneSpec Spec() {
        maps::SceneSpec spec;
        spec.startX = 4;
        spec.startY = 12;
        return spec;
    }
    /// The map entered as the mode manager does it.
    void Enter(const maps::SceneSpec& spec = Spec()) {
        WriteScene(spec);
        mode = std::make_unique<CGameMode>();
        g_modeMgr.m_mode = mode.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        mode->OnInit((spec.name + ".rsw").c_str());
        mode->m_world->WaitForLoader();
        if (clearWindows)
            ClearWindows();
    }
    /// The standard windows of map entry cover most of the 160 × 120 test screen; tests of the
    /// world's input take them away so that the pointer reaches the ground.
    static void ClearWindows() { g_windowMgr.RemoveAllWindows(); }
    bool clearWindows = true;
    /// What the client sent since the last read (up to n bytes).
    std::vector<uint8_t> Sent(size_t n = 4096) { return peer.ReadSent(CVelConnection::GetInstance(), n); }
    void Frame(uint32_t ms = 16) {
        plat::AdvanceTime(ms);
        mode->OnUpdate();
    }
    /// The pointer over the middle of a cell (the camera as the last frame left it).
    void PointAt(int cellX, int cellY) { PointMouseAtCell(*mode, cellX, cellY); }
    void Left(bool down) { g_mouse.m_isDown[0] = down ? 1 : 0; }
    void Right(bool down) { g_mouse.m_isDown[1] = down ? 1 : 0; }
    /// A left press on a cell whose question box is answered at once with `answer` (164: yes),
    /// pressed and released each past the double-click time, so that it reads as one click.
    void ClickCellAnswering(int cellX, int cellY, int answer) {
        Frame(1000);
        CGameMode::s_onFrame = [answer](CGameMode&) {
            if (g_windowMgr.m_modal)
                g_windowMgr.m_modalResult = answer;
        };
        PointAt(cellX, cellY);
        Left(true);
        Frame();
        CGameMode::s_onFrame = nullptr;
        Left(false);
        Frame(1000);
    }
};

/// The packed cell of a walk request, as the map server reads it.
inline std::vector<uint8_t> WalkRequest(int x, int y) {
    const auto ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
    return {0x5f, 0x03, static_cast<uint8_t>(ux >> 2), static_cast<uint8_t>(((ux & 3) << 6) | (uy >> 4)),
            static_cast<uint8_t>((uy & 15) << 4)};
}
