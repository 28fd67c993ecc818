// The game mode against the local test server's map port: the server holds the player's cell,
// answers a walk request along the map with the client's path finder, and a click walks the
// player to the clicked cell.
#include "../../world/WorldFixture.h"
#include "GameModeFixture.h"

#include "GameServers.h"
#include "LoginService.h"
#include "Packets.h"
#include "actor/Npc.h"
#include "actor/Player.h"
#include "app/Mouse.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/packets/PackedCells.h"
#include "net/Connection.h"
#include "platform/net/Net.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "res/Attr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStatePosition.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/View.h"

#include <cmath>
#include <cstdlib>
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
        // A replay silences the connection's sends for the rest of the run; the next test is a
        // new run that talks to its server.
        CVelConnection::GetInstance().m_bDropSends = false;
        servers.Stop();
        g_companionState.m_homunId = -1;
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
        // The walk alone: the entry's status values, shortcuts and map properties stay away.
        servers.entryStatus = false;
        ASSERT_TRUE(servers.Start(0, 0, 0, spec.name));
        WriteScene(spec);
        ASSERT_TRUE(ConnectClientToLoopback(servers.mapPort));
        CConnection& conn = CVelConnection::GetInstance();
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
            // The server's accept of the entry asks the mode manager for the map's mode; this
            // test goes on playing in the mode it made.
            if (!mode->m_isLooping) {
                mode->m_isLooping = 1;
                g_modeMgr.m_nextWorldName.clear();
            }
            if (done())
                return true;
            CConnection& conn = CVelConnection::GetInstance();
            if (conn.IsConnected())
                plat::net::WaitReadable(conn.Socket(), 5);
        }
        return false;
    }
    /// The keep-alive answered and the camera at rest over the player, its last drawn frame
    /// seen from there: the accept of the entry can move the player after the first frame, and a
    /// click projected through a view still on the way to the player lands on another cell.
    bool Settled() const {
        const CView& view = *mode->m_view;
        const vector3d& player = mode->m_world->m_player->m_pos;
        float x = 0, y = 0, rhw = 0;
        g_renderer->ProjectPoint(player, view.GetViewMatrix(), &x, &y, &rhw);
        return mode->m_tickReplyCount > 0 && std::fabs(view.m_curAt.x - player.x) < 0.01f &&
               std::fabs(view.m_curAt.z - player.z) < 0.01f &&
               std::fabs(view.m_curDistance - view.m_wantDistance) < 0.01f &&
               std::fabs(x - static_cast<float>(g_renderer->GetWidth()) / 2) < 1.0f &&
               std::fabs(y - static_cast<float>(g_renderer->GetHeight()) / 2) < 1.0f;
    }
    void PointAt(int cellX, int cellY) { PointMouseAtCell(*mode, cellX, cellY); }
    void PlayerCell(int* x, int* y) const { mode->GetPlayerCell(x, y); }
};

TEST_F(GameWalkTest, AClickWalksThePlayerThereAlongTheServersPath) {
    EnterThroughTheServer();
    ASSERT_TRUE(RunUntil([&] { return Settled(); })) << "the keep-alive is answered";
    int x, y;
    PlayerCell(&x, &y);
    ASSERT_EQ(std::make_pair(x, y), std::make_pair(4, 12));
    // The cell marker takes the colour of an open cell for the cell clicked.
    g_cellMarkerSwitch = 1;
    PointAt(8, 14);
    g_mouse.m_isDown[0] = 1;
    ASSERT_TRUE(RunUntil([&] {
        g_mouse.m_isDown[0] = 0;
        int px, py;
        PlayerCell(&px, &py);
        return px == 8 && py == 14;
    }));
    EXPECT_EQ(mode->m_mouseCellColour, 0x6600FFAAu);
    g_cellMarkerSwitch = 0;
}

TEST_F(GameWalkTest, TheHomunculusFollowsThePlayerAlongTheServersPaths) {
    // Its script sends it back to its owner whenever the owner is more than two cells away.
    folder.Write("AI/AI.lua", "function AI(id)\n"
                              "  local ox, oy = GetV(1, GetV(0, id))\n"
                              "  local x, y = GetV(1, id)\n"
                              "  if math.abs(ox - x) + math.abs(oy - y) > 2 then MoveToOwner(id) end\n"
                              "end\n");
    EnterThroughTheServer();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    constexpr int kHomun = 7001;
    CGameActor* homun = mode->CreateNpcActor(6001);
    homun->m_gid = kHomun;
    homun->m_actorKind = 8;
    ACTOR_APPEAR_INFO info;
    info.stand.gid = kHomun;
    info.stand.job = 6001;
    info.stand.cellX = 3;
    info.stand.cellY = 12;
    info.stand.moveSpeed = 150;
    homun->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    g_companionState.m_homunId = kHomun;
    servers.PlaceActor(kHomun, 3, 12);

    PointAt(8, 14);
    g_mouse.m_isDown[0] = 1;
    int hx = 3, hy = 12;
    ASSERT_TRUE(RunUntil([&] {
        g_mouse.m_isDown[0] = 0;
        int px, py;
        PlayerCell(&px, &py);
        mode->WorldToCell(homun->m_pos.x, homun->m_pos.z, &hx, &hy);
        return px == 8 && py == 14 && std::abs(hx - px) <= 1 && std::abs(hy - py) <= 1;
    })) << "the homunculus stopped on "
        << hx << ", " << hy;
}

TEST(TestServerCompanions, WalksAreAnsweredForPlacedCompanionsOnly) {
    using nettest::Wire;
    veltest::LoginService service({6121, 5121});
    maps::SceneSpec spec;
    for (const auto& [path, bytes] : maps::BuildScene(spec)) {
        if (path.size() > 4 && path.substr(path.size() - 4) == ".gat") {
            ASSERT_TRUE(service.walker.LoadGrid(bytes));
        }
    }
    plat::SetManualClock(true, 40000);
    service.walker.Place(4, 12);
    service.walker.PlaceActor(7001, 1, 12);
    const struct {
        const char* what;
        std::vector<uint8_t> request;
        int endX, endY; // -1: no answer
    } cases[] = {
        {"to its owner: the nearest cell beside it", Wire().U16(0x234).U32(7001).bytes, 3, 12},
        {"to its owner again while it walks there", Wire().U16(0x234).U32(7001).bytes, -1, -1},
        {"to a cell near where it walks", Wire().U16(0x232).U32(7001).U8(0).U8(0xC0).U8(0xD0).bytes, -1, -1},
        {"to a cell farther", Wire().U16(0x232).U32(7001).U8(2).U8(0).U8(0xE0).bytes, 8, 14},
        {"an actor the server never placed", Wire().U16(0x234).U32(7002).bytes, -1, -1},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> answer = service.OnBytes(veltest::ServerKind::Map, 1, c.request);
        if (c.endX < 0) {
            EXPECT_TRUE(answer.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(answer.size(), 16u) << c.what;
        const auto u32 = [&answer](size_t at) {
            return static_cast<uint32_t>(answer[at] | answer[at + 1] << 8 | answer[at + 2] << 16 |
                                         answer[at + 3] << 24);
        };
        EXPECT_EQ(answer[0] | answer[1] << 8, 0x86) << c.what;
        EXPECT_EQ(u32(2), 7001u) << c.what;
        EXPECT_EQ(u32(12), plat::TimeMs()) << c.what;
        const ACTOR_PATH_INFO path = UnpackPath(u32(12), answer.data() + 6);
        EXPECT_EQ(std::make_pair(path.endX, path.endY), std::make_pair(c.endX, c.endY)) << c.what;
    }
    plat::SetManualClock(false);
}

} // namespace

// A walk recorded from the live map server plays back from the file alone, the server gone: the
// player crosses the same cells.
TEST_F(GameWalkTest, ARecordedWalkPlaysBackOverTheSameCells) {
    EnterThroughTheServer();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    RecordedReplay recorded;
    ASSERT_TRUE(recorded.Start(folder, *mode));
    // The cells the player stands on, in order, each once.
    std::vector<std::pair<int, int>> walked;
    const auto note = [&](std::vector<std::pair<int, int>>& cells) {
        int x, y;
        PlayerCell(&x, &y);
        if (cells.empty() || cells.back() != std::make_pair(x, y))
            cells.emplace_back(x, y);
        return x == 8 && y == 14;
    };
    PointAt(8, 14);
    g_mouse.m_isDown[0] = 1;
    ASSERT_TRUE(RunUntil([&] {
        g_mouse.m_isDown[0] = 0;
        return note(walked);
    }));
    RunUntil([] { return false; }, 30);
    ASSERT_TRUE(recorded.Stop());
    ASSERT_GT(walked.size(), 2u);

    // Playback, as the login mode starts it: the file open, paused, the mode entering its map
    // (the header's map name and ".rsw").
    ASSERT_TRUE(recorded.Play(mode, [&] {
        servers.Stop();
        g_positionState.m_playerPosX = 4;
        g_positionState.m_playerPosY = 12;
    }));
    EXPECT_EQ(RecordedReplay::RecordedMap(), maps::SceneSpec().name);
    mode->SendMsg(modemsg::kResumeReplay, 0, 0, 0);
    std::vector<std::pair<int, int>> replayed;
    const bool arrived = RunUntil([&] { return note(replayed); }, 1000);
    recorded.End();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(replayed, walked);
}
