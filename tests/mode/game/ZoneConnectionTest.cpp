// The map-server connection: the server's reasons for closing it, and the move to another map
// server with its enter packet.
#include "ModalAnswer.h"
#include "ZonePacketFixture.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "mode/LoginMode.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStatePlayer.h"
#include "state/GameStatePosition.h"
#include "ui/manager/UIWindowMgr.h"

#include <functional>

namespace {

using namespace zonewire;

// Feeds the client the map server's closing and transfer packets through a loopback peer, then
// checks the state, the connection and the reply that follow. Receive queues the packets, waits
// for their bytes and runs one pump, so the checks come after the handlers have run. Tests that
// loop over cases reconnect to the first peer at the end of each pass, because the packet under
// test ended or moved the connection. The fixture puts back the globals that would otherwise leak
// into the next test.
class ZoneConnectionTest : public ZonePacketTest {
  protected:
    // The disconnect test's hook captures a local by reference, so it must not outlive the test
    // body; that test also leaves the running flag at 0.
    void TearDown() override {
        CGameMode::s_onFrame = nullptr;
        g_serviceType = m_serviceType;
        g_modeMgr.m_isRunning = 1;
        ZonePacketTest::TearDown();
    }
    // Read when the fixture is constructed, before the test body runs, so it holds the value from
    // before any case overwrites it.
    int m_serviceType = g_serviceType;
};

// The box's text carries the reason; the packet behind the reason is handled by the frames the
// box runs, in a buffer of their own, and the reason read before the box is not disturbed.
TEST_F(ZoneConnectionTest, DisconnectReasonsShowTheirMessageThenEndThePlay) {
    // The service type can change the text: reason 15 gives "m579(15)" under service 4, but plain
    // "m1816" with no number under service 0.
    struct Case {
        uint8_t reason;
        int service;
        std::string text;
    } cases[] = {
        {2, 0, Msg(5) + "(2)"},     {0, 0, Msg(3) + "(0)"}, {7, 0, Msg(3) + "(7)"},
        {15, 4, Msg(579) + "(15)"}, {15, 0, Msg(1816)},     {113, 0, Msg(2021) + "(113)"},
        {255, 0, Msg(3) + "(255)"},
    };
    for (const Case& c : cases) {
        g_serviceType = c.service;
        g_modeMgr.m_isRunning = 1;
        // Starts at 1 so that the 0 checked below can only come from the second packet.
        mode->m_isMoveBlocked = 1;
        std::vector<std::string> boxes;
        CGameMode::s_onFrame = [&](CGameMode&) {
            if (g_windowMgr.m_modal) {
                boxes.push_back(ModalAnswerMode::Summary(g_windowMgr.m_modal));
                // A nonzero result answers the box; without it the wait inside the handler would
                // have no reply.
                g_windowMgr.m_modalResult = 1;
            }
        };
        // Both packets, 3 + 2 bytes, are queued before the single pump call, so the second is
        // already waiting when the box opens.
        Receive({DisconnectReason(c.reason), MoveUnblocked()});
        CGameMode::s_onFrame = nullptr;
        ASSERT_EQ(boxes.size(), 1u) << int(c.reason);
        EXPECT_EQ(boxes[0].substr(0, boxes[0].find('|')), c.text) << int(c.reason);
        EXPECT_EQ(mode->m_isMoveBlocked, 0) << "the packet after it came in the box's frames";
        EXPECT_EQ(g_modeMgr.m_isRunning, 0) << "the play ends";
        EXPECT_FALSE(CVelConnection::GetInstance().IsConnected());
        // The next case talks to a fresh peer.
        ASSERT_TRUE(nettest::ConnectClient(peer));
    }
}

TEST_F(ZoneConnectionTest, AServerChangeConnectsThereAndEntersASecondLater) {
    nettest::Peer second;
    g_loginState.m_account.loginId1 = 111;
    g_playerState.m_sex = 1;
    const uint8_t ip[4] = {127, 0, 0, 1};
    const std::string host(128, 'h'); // exactly the field: no zero byte, taken whole
    // Any nonzero value will do: it shows that the change resets the field.
    g_positionState.m_status856Value = 3;
    Receive({ServerChange("demo2.gat", 20, 21, ip, second.port, host)});
    EXPECT_EQ(g_mapState.m_curMapName, "demo2");
    EXPECT_EQ(g_positionState.m_playerPosX, 20);
    EXPECT_EQ(g_positionState.m_playerPosY, 21);
    EXPECT_STREQ(g_zoneServerAddr.ip, "127.0.0.1");
    EXPECT_EQ(g_zoneServerAddr.port, second.port);
    EXPECT_EQ(std::string(g_zoneServerAddr.host), host);
    EXPECT_EQ(g_positionState.m_status856Value, 0);
    EXPECT_EQ(mode->m_isMoveBlocked, 1);
    ASSERT_TRUE(second.Accept());
    CConnection& conn = CVelConnection::GetInstance();
    EXPECT_TRUE(conn.IsBlocked());
    conn.Poll();
    EXPECT_TRUE(second.Read(19, 100).empty()) << "nothing before the second has passed";
    plat::AdvanceTime(1001);
    conn.Poll();
    const Bytes enter = second.Read(19);
    // Must stop the test on a short read, since the next check takes 14 bytes: 2 for the id and
    // three 4-byte values. The last five are not compared.
    ASSERT_EQ(enter.size(), 19u);
    EXPECT_EQ(Bytes(enter.begin(), enter.begin() + 14),
              Wire().U16(0x0436).U32(2000001).U32(150001).U32(111).bytes);
}

TEST_F(ZoneConnectionTest, AServerMoveConnectsToTheNamedMapServer) {
    const uint8_t ip[4] = {127, 0, 0, 1};
    for (uint16_t id : {0x0092, 0x0a4c}) {
        nettest::Peer second;
        Receive({ServerMove(id, "demo2.gat", 20, 21, ip, second.port)});
        EXPECT_EQ(g_mapState.m_curMapName, "demo2") << std::hex << id;
        EXPECT_EQ(std::make_pair(g_positionState.m_playerPosX, g_positionState.m_playerPosY),
                  std::make_pair(20, 21));
        EXPECT_STREQ(g_zoneServerAddr.ip, "127.0.0.1");
        EXPECT_EQ(g_zoneServerAddr.port, second.port);
        EXPECT_TRUE(second.Accept()) << std::hex << id;
        // The next case starts from the first server again.
        ASSERT_TRUE(nettest::ConnectClient(peer));
    }
}

// "a.gat" has five characters and becomes "a"; ".gat" has four and stays, so cutting never leaves
// an empty name.
TEST(ZoneMapNames, TheExtensionIsCutButAShortNameStaysWhole) {
    struct Case {
        const char* name;
        const char* want;
    } cases[] = {{"demo2.gat", "demo2"}, {"velmor.gat", "velmor"}, {"a.gat", "a"},
                 {".gat", ".gat"},       {"abc", "abc"},           {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(MapNameWithoutExtension(c.name), c.want) << c.name;
}

} // namespace
