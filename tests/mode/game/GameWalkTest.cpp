// The game mode against the local test server's map port: the server holds the player's cell,
// answers a walk request along the map with the client's path finder, and a click walks the
// player to the clicked cell.
#include "../../world/WorldFixture.h"

#include "GameServers.h"
#include "Packets.h"
#include "actor/Player.h"
#include "app/Mouse.h"
#include "mode/game/FrameTicks.h"
#include "net/Connection.h"
#include "platform/net/Net.h"
#include "res/Attr.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/View.h"

#include <cstring>
#include <functional>

namespace {

class GameWalkTest : public WorldTest {
  protected:
    veltest::GameServers servers;

    void TearDown() override {
        if (mode) {
            mode->OnExit();
            mode.reset();
        }
        CVelConnection::GetInstance().Disconnect();
        CVelConnection::GetInstance().ResetQueues();
        servers.Stop();
        WorldTest::TearDown();
    }
    /// The server serves the fixture map; the client has entered the map server and the map.
    void EnterThroughTheServer() {
        maps::SceneSpec spec;
        spec.startX = 4; // the map's middle is a lake
        spec.startY = 12;
        for (const auto& [path, bytes] : maps::BuildScene(spec))
            if (path.size() > 4 && path.substr(path.size() - 4) == ".gat")
                servers.walkGrid = bytes;
        servers.startX = spec.startX;
        servers.startY = spec.startY;
        ASSERT_TRUE(servers.Start(0, 0, 0, spec.name));
        WriteScene(spec);
        CConnection& conn = CVelConnection::GetInstance();
        conn.Disconnect();
        conn.ResetQueues();
        SERVER_ADDR addr;
        std::strcpy(addr.ip, "127.0.0.1");
        addr.port = servers.mapPort;
        ASSERT_TRUE(conn.Connect(addr));
        std::vector<uint8_t> enter =
            nettest::Wire().U16(0x436).U32(2000001).U32(150001).U32(111).U32(0).U8(1).bytes;
        conn.SendPacket(static_cast<int>(enter.size()), enter.data());
        mode = std::make_unique<CGameMode>();
        g_modeMgr.m_mode = mode.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        mode->OnInit((spec.name + ".rsw").c_str());
        mode->m_world->WaitForLoader();
        // The standard windows would cover most of the small test screen.
        g_windowMgr.RemoveAllWindows();
        SetFrameRate(60);
        g_mouse.m_isDown[0] = g_mouse.m_wasDown[0] = 0;
        g_mouse.m_isDown[1] = g_mouse.m_wasDown[1] = 0;
    }
    /// Frames of 16 ms until the condition holds, waiting a little for the server between them.
    bool RunUntil(const std::function<bool()>& done, int frames = 400) {
        for (int i = 0; i < frames; ++i) {
            plat::AdvanceTime(16);
            mode->OnUpdate();
            if (done())
                return true;
            CConnection& conn = CVelConnection::GetInstance();
            if (conn.IsConnected())
                plat::net::WaitReadable(conn.Socket(), 5);
        }
        return false;
    }
    void PointAt(int cellX, int cellY) {
        vector3d p{0, 0, 0};
        mode->CellToWorld(cellX, cellY, &p.x, &p.z);
        p.y = mode->m_world->m_attr->GetHeight(p.x, p.z);
        float x, y, rhw;
        g_renderer->ProjectPoint(p, mode->m_view->GetViewMatrix(), &x, &y, &rhw);
        g_mouse.m_liveX = static_cast<int>(x);
        g_mouse.m_liveY = static_cast<int>(y);
    }
    void PlayerCell(int* x, int* y) const { mode->GetPlayerCell(x, y); }
};

TEST_F(GameWalkTest, AClickWalksThePlayerThereAlongTheServersPath) {
    EnterThroughTheServer();
    ASSERT_TRUE(RunUntil([&] { return mode->m_tickReplyCount > 0; })) << "the keep-alive is answered";
    int x, y;
    PlayerCell(&x, &y);
    ASSERT_EQ(std::make_pair(x, y), std::make_pair(4, 12));
    PointAt(8, 14);
    g_mouse.m_isDown[0] = 1;
    ASSERT_TRUE(RunUntil([&] {
        g_mouse.m_isDown[0] = 0;
        int px, py;
        PlayerCell(&px, &py);
        return px == 8 && py == 14;
    }));
}

} // namespace
