#pragma once
// The game mode entered on the fixture map (16 × 16 cells, the player on (4, 12)) with the client
// connected to a loopback map server: frames run on the manual clock, the mouse is pointed at
// cells and pressed in memory, and the bytes the client sends are read at the peer.
#include "../../world/WorldFixture.h"
#include "Packets.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "actor/Player.h"
#include "app/Mouse.h"
#include "mode/game/FrameTicks.h"
#include "net/Connection.h"
#include "res/Attr.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/View.h"

#include <cstring>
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
};

/// The packed cell of a walk request, as the map server reads it.
inline std::vector<uint8_t> WalkRequest(int x, int y) {
    const auto ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
    return {0x5f, 0x03, static_cast<uint8_t>(ux >> 2), static_cast<uint8_t>(((ux & 3) << 6) | (uy >> 4)),
            static_cast<uint8_t>((uy & 15) << 4)};
}
