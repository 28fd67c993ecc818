#include "net/Connection.h"
#include "Packets.h"
#include "net/PacketIdGenerator.h"
#include "net/PacketLengthTable.h"
#include "platform/window/MessageBox.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nettest;

namespace {

class ConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override { plat::SetManualClock(true, 5000); }
    void TearDown() override {
        conn.Disconnect();
        plat::SetManualClock(false);
    }
    // Connects `conn` to `peer` and accepts.
    void Open() {
        ASSERT_NE(peer.listener, plat::net::kInvalidSocket);
        ASSERT_TRUE(conn.Connect(Addr("127.0.0.1", peer.port)));
        ASSERT_TRUE(peer.Accept());
    }
    // Everything RecvPacket hands out right now.
    std::vector<std::vector<uint8_t>> Frame() {
        std::vector<std::vector<uint8_t>> out;
        std::vector<char> buf(65536);
        uint16_t len = 0;
        while (conn.RecvPacket(buf.data(), &len))
            out.emplace_back(buf.begin(), buf.begin() + len);
        return out;
    }
    bool WaitForReceived(int n) {
        return PollUntil(conn, [&] { return conn.RecvQueue().Size() >= n; });
    }

    Peer peer;
    CVelConnection conn;
    std::vector<char> buf = std::vector<char>(65536);
};

TEST_F(ConnectionTest, PollWithoutSocketTouchesNothing) {
    EXPECT_FALSE(conn.IsConnected());
    EXPECT_TRUE(conn.Poll());
    conn.PollConnected();
    conn.Disconnect();
    EXPECT_EQ(conn.SendQueue().Capacity(), CConnection::kQueueSize);
    EXPECT_EQ(conn.RecvQueue().Size(), 0);
}

TEST_F(ConnectionTest, FramesFixedVariableSplitAndCoalescedPackets) {
    Open();
    auto fixed = Fixed(0x0073, 11, 1);      // fixed 11
    auto var = Variable(0x006B, 30, 2);     // variable, minimum 24
    auto empty = Variable(0x00A3, 4, 3);    // variable with an empty body
    auto unknown = Variable(0x0063, 10, 4); // not in the table: framed by its length word
    // Coalesced: several packets in one send.
    ASSERT_TRUE(peer.Send(Cat({fixed, var, empty, unknown})));
    ASSERT_TRUE(WaitForReceived(11 + 30 + 4 + 10));
    auto got = Frame();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], fixed);
    EXPECT_EQ(got[1], var);
    EXPECT_EQ(got[2], empty);
    EXPECT_EQ(got[3], unknown);
    EXPECT_EQ(conn.RecvQueue().Size(), 0);

    // Split: one byte, then the rest of the length word, then the body in two pieces.
    auto big = Variable(0x0B00 - 1, 300, 9); // 0x0AFF, variable minimum 8
    const std::vector<std::vector<uint8_t>> pieces = {{big.begin(), big.begin() + 1},
                                                      {big.begin() + 1, big.begin() + 3},
                                                      {big.begin() + 3, big.begin() + 100},
                                                      {big.begin() + 100, big.end()}};
    int have = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_TRUE(peer.Send(pieces[i]));
        have += static_cast<int>(pieces[i].size());
        ASSERT_TRUE(WaitForReceived(have));
        auto part = Frame();
        if (i + 1 < pieces.size()) {
            EXPECT_TRUE(part.empty()) << i;
            EXPECT_EQ(conn.RecvQueue().Size(), have);
        } else {
            ASSERT_EQ(part.size(), 1u);
            EXPECT_EQ(part[0], big);
        }
    }

    // Two whole packets and half of a third: the half stays.
    auto third = Fixed(0x0064, 55, 7);
    ASSERT_TRUE(peer.Send(Cat({fixed, fixed, {third.begin(), third.begin() + 20}})));
    ASSERT_TRUE(WaitForReceived(11 + 11 + 20));
    EXPECT_EQ(Frame().size(), 2u);
    EXPECT_EQ(conn.RecvQueue().Size(), 20);
    ASSERT_TRUE(peer.Send({third.begin() + 20, third.end()}));
    ASSERT_TRUE(WaitForReceived(55));
    auto last = Frame();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0], third);
}

TEST_F(ConnectionTest, ShortQueueReturnsFalseAndKeepsBytes) {
    Open();
    ASSERT_TRUE(peer.Send({0x73}));
    ASSERT_TRUE(WaitForReceived(1));
    uint16_t len = 0;
    EXPECT_FALSE(conn.RecvPacket(buf.data(), &len));
    // A variable packet with 3 bytes held: the length word is not complete.
    ASSERT_TRUE(peer.Send({0x00}));
    ASSERT_TRUE(WaitForReceived(2));
    EXPECT_FALSE(conn.RecvPacket(buf.data(), &len)); // 0x0073 is fixed 11; only 2 held
    EXPECT_EQ(conn.RecvQueue().Size(), 2);
}

TEST_F(ConnectionTest, BrokenLengthWordsAreDroppedNotHandedOn) {
    Open();
    struct Case {
        std::vector<uint8_t> bytes;
        const char* what;
    } cases[] = {
        {{0x6B, 0x00, 0x00, 0x00, 1, 2, 3}, "variable with length 0"},
        {{0x6B, 0x00, 0x03, 0x00, 1, 2, 3}, "variable with length below the header"},
        {{0x63, 0x00, 0x02, 0x00, 1, 2, 3}, "unknown id with length 2"},
    };
    for (const auto& c : cases) {
        // Held sends survive the broken stream.
        conn.SetBlock(true);
        auto pending = Fixed(0x0089, 11);
        ASSERT_TRUE(conn.SendPacket(11, pending.data()));
        ASSERT_TRUE(peer.Send(c.bytes));
        ASSERT_TRUE(WaitForReceived(static_cast<int>(c.bytes.size()))) << c.what;
        uint16_t len = 0;
        EXPECT_FALSE(conn.RecvPacket(buf.data(), &len)) << c.what;
        EXPECT_EQ(conn.RecvQueue().Size(), 0) << c.what;
        EXPECT_EQ(conn.HoldQueue().Size(), 11) << c.what;
        conn.SetBlock(false);
        EXPECT_EQ(peer.Read(11).size(), 11u) << c.what;
    }
    // The stream goes on with the next good packet.
    auto good = Fixed(0x0073, 11);
    ASSERT_TRUE(peer.Send(good));
    ASSERT_TRUE(WaitForReceived(11));
    auto got = Frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], good);
}

// The length word of a variable packet is the server's: one shorter than the table's minimum is
// handed on as it stands, and the packets queued behind it are framed as usual.
TEST_F(ConnectionTest, AVariablePacketBelowItsMinimumIsHandedOnWithWhatFollows) {
    Open();
    auto shortList = Variable(0x006B, 10, 2); // the table's minimum is 24
    auto next = Fixed(0x0073, 11, 1);
    ASSERT_TRUE(peer.Send(Cat({shortList, next})));
    ASSERT_TRUE(WaitForReceived(10 + 11));
    auto got = Frame();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], shortList);
    EXPECT_EQ(got[1], next);
    EXPECT_EQ(conn.RecvQueue().Size(), 0);
}

TEST_F(ConnectionTest, ServerCloseKeepsReceivedBytesForFraming) {
    Open();
    auto p = Fixed(0x0073, 11);
    ASSERT_TRUE(peer.Send(p));
    peer.CloseConn();
    bool result = true;
    ASSERT_TRUE(PollUntil(
        conn, [&] { return !conn.IsConnected(); }, &result));
    EXPECT_FALSE(result);
    auto got = Frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], p);
    EXPECT_TRUE(conn.Poll());
}

TEST_F(ConnectionTest, SendMasksTheIdAndQueuesInOrder) {
    ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
    g_packetIdGenerator->m_state = 1;
    g_packetIdGenerator->m_multiplier = 214013;
    g_packetIdGenerator->m_increment = 0;
    // No socket: the packet is lost but its id is masked all the same.
    auto lost = Fixed(0x0064, 55);
    EXPECT_TRUE(conn.SendPacket(55, lost.data()));
    EXPECT_EQ(PeekPacketId(lost.data()), 0x0064 ^ 3);
    EXPECT_EQ(g_packetIdGenerator->m_state, 214013u);

    Open();
    g_packetIdGenerator->Next(true);
    auto a = Fixed(0x0064, 55, 1), b = Variable(0x006B, 28, 2);
    EXPECT_TRUE(conn.SendPacket(55, a.data()));
    EXPECT_TRUE(conn.SendPacket(28, b.data()));
    auto wire = peer.Read(55 + 28);
    EXPECT_EQ(wire, Cat({Fixed(0x0064, 55, 1), Variable(0x006B, 28, 2)}));
    CReassemblyPacketMgr::DestroyInstance();

    // A dropping connection leaves the caller's buffer alone and sends nothing.
    conn.m_bDropSends = true;
    auto c = Fixed(0x0065, 17);
    EXPECT_TRUE(conn.SendPacket(17, c.data()));
    EXPECT_EQ(c, Fixed(0x0065, 17));
    EXPECT_EQ(conn.SendQueue().Size(), 0);
    conn.m_bDropSends = false;

    // Malformed sends, and sends that cannot be queued, are reported as not sent.
    EXPECT_FALSE(conn.SendPacket(1, c.data()));
    EXPECT_FALSE(conn.SendPacket(17, nullptr));
    EXPECT_FALSE(conn.SendPacket(CByteQueue::kMaxCapacity + 1, c.data())); // refused before reading
    conn.SetBlock(true);
    EXPECT_FALSE(conn.SendPacket(CByteQueue::kMaxCapacity + 1, c.data()));
    EXPECT_EQ(conn.HoldQueue().Size(), 0);
    conn.SetBlock(false);
    EXPECT_EQ(conn.SendQueue().Size(), 0);
}

TEST_F(ConnectionTest, BlockingHoldsPacketsUntilReleased) {
    Open();
    conn.SetBlock(true);
    auto a = Fixed(0x0089, 11, 1), b = Fixed(0x0085, 10, 2);
    ASSERT_TRUE(conn.SendPacket(11, a.data()));
    ASSERT_TRUE(conn.SendPacket(10, b.data()));
    EXPECT_EQ(conn.HoldQueue().Size(), 21);
    EXPECT_TRUE(conn.Poll());
    conn.SetBlock(true); // blocking again keeps them held
    EXPECT_EQ(conn.HoldQueue().Size(), 21);
    EXPECT_TRUE(peer.Read(1, 50).empty());
    conn.SetBlock(false);
    EXPECT_EQ(conn.HoldQueue().Size(), 0);
    EXPECT_EQ(peer.Read(21), Cat({a, b}));
    // ResetQueues drops what was received, never what waits to be sent.
    conn.SetBlock(true);
    ASSERT_TRUE(conn.SendPacket(11, a.data()));
    ASSERT_TRUE(peer.Send(Fixed(0x0073, 11)));
    ASSERT_TRUE(WaitForReceived(11));
    conn.ResetQueues();
    EXPECT_EQ(conn.RecvQueue().Size(), 0);
    EXPECT_EQ(conn.HoldQueue().Size(), 11);
    EXPECT_TRUE(conn.IsConnected());
}

TEST_F(ConnectionTest, SendDelayWaitsUntilTheClockIsPastIt) {
    Open();
    for (uint32_t start : {5000u, 0xFFFFFF00u}) {
        plat::SetTime(start);
        // Set at a connect: nothing leaves before a poll more than one second later, even when
        // the deadline wraps past 2^32.
        conn.SetSendDelayTime(plat::TimeMs() + 1000);
        auto enter = Fixed(0x0436, 19);
        ASSERT_TRUE(conn.SendPacket(19, enter.data()));
        EXPECT_EQ(conn.SendQueue().Size(), 19);
        plat::AdvanceTime(999);
        EXPECT_TRUE(conn.Poll());
        plat::AdvanceTime(1);
        EXPECT_TRUE(conn.Poll()); // now == deadline: still waiting
        EXPECT_EQ(conn.SendQueue().Size(), 19) << start;
        plat::AdvanceTime(1);
        EXPECT_TRUE(conn.Poll());
        EXPECT_EQ(conn.SendQueue().Size(), 0) << start;
        EXPECT_EQ(peer.Read(19), enter);
    }
    // A delay long over does not come back when the clock has run on for weeks.
    plat::SetTime(0x80000100u);
    auto p = Fixed(0x0089, 11);
    ASSERT_TRUE(conn.SendPacket(11, p.data()));
    EXPECT_EQ(conn.SendQueue().Size(), 0);
    EXPECT_EQ(peer.Read(11), p);

    // A delay set for one connection does not hold the next one's sends.
    conn.SetSendDelayTime(plat::TimeMs() + 1000);
    conn.Disconnect();
    Peer second;
    ASSERT_TRUE(conn.Connect(Addr("127.0.0.1", second.port)));
    ASSERT_TRUE(second.Accept());
    ASSERT_TRUE(conn.SendPacket(11, p.data()));
    EXPECT_EQ(conn.SendQueue().Size(), 0);
    EXPECT_EQ(second.Read(11), p);
}

TEST_F(ConnectionTest, PartialSendsKeepTheRestQueuedInOrder) {
    Open();
    // The peer reads nothing at first, so the socket fills and sends come up short.
    std::vector<uint8_t> all;
    for (int i = 0; i < 200; ++i) {
        auto p = Variable(0x00A3, 40000, static_cast<uint8_t>(i));
        ASSERT_TRUE(conn.SendPacket(40000, p.data()));
        all.insert(all.end(), p.begin(), p.end());
    }
    EXPECT_GT(conn.SendQueue().Size(), 0);
    EXPECT_TRUE(conn.Poll()); // returns at once although bytes are still queued
    std::vector<uint8_t> wire;
    for (int i = 0; i < 2000 && wire.size() < all.size(); ++i) {
        auto got = peer.Read(std::min<size_t>(all.size() - wire.size(), 1 << 20), 20);
        wire.insert(wire.end(), got.begin(), got.end());
        EXPECT_TRUE(conn.Poll());
    }
    EXPECT_EQ(wire.size(), all.size());
    EXPECT_TRUE(wire == all);
}

TEST_F(ConnectionTest, FailingReadinessTestIsRetriedOnTheNextPoll) {
    Open();
    ASSERT_TRUE(peer.Send(Fixed(0x0073, 11)));
    plat::net::SetReadinessFailure(true);
    auto p = Fixed(0x0089, 11);
    EXPECT_TRUE(conn.SendPacket(11, p.data())); // the flush gives up at once instead of spinning
    EXPECT_TRUE(conn.Poll());
    EXPECT_EQ(conn.SendQueue().Size(), 11);
    EXPECT_EQ(conn.RecvQueue().Size(), 0);
    plat::net::SetReadinessFailure(false);
    ASSERT_TRUE(WaitForReceived(11));
    EXPECT_EQ(conn.SendQueue().Size(), 0);
    EXPECT_EQ(peer.Read(11), p);
}

TEST_F(ConnectionTest, RecvExactAndPartial) {
    Open();
    ASSERT_TRUE(peer.Send({1, 2, 3}));
    ASSERT_TRUE(WaitForReceived(3));
    char out[8] = {};
    EXPECT_EQ(conn.Recv(out, 4, true), 0);
    EXPECT_EQ(conn.RecvQueue().Size(), 3);
    EXPECT_EQ(conn.Recv(out, 4, false), 3);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(conn.RecvQueue().Size(), 0);
}

TEST_F(ConnectionTest, HostPartWithPortOverridesTheAddress) {
    const std::string port = std::to_string(peer.port);
    struct Case {
        const char* ip;
        int port;
        std::string host;
    } cases[] = {
        {"127.0.0.2", 6900, "localhost:" + port},    // resolved name, port after the last ':'
        {"127.0.0.1", 6900, "no such host:" + port}, // no resolution: ip, but host's port
        {"127.0.0.1", peer.port, "localhost"},       // no ':': host ignored
    };
    for (const auto& c : cases) {
        CConnection cc;
        ASSERT_TRUE(cc.Connect(Addr(c.ip, c.port, c.host.c_str()))) << c.host;
        EXPECT_EQ(cc.Address().ip, kLoopback) << c.host;
        EXPECT_EQ(cc.Address().port, peer.port) << c.host;
        ASSERT_TRUE(peer.Accept()) << c.host;
        peer.CloseConn();
        cc.Disconnect();
    }
}

TEST(Connect, RefusedConnectIsReportedAsAFailedSocket) {
    uint16_t closedPort;
    {
        Peer gone;
        closedPort = gone.port;
    }
    CConnection c;
    // Either connect itself fails, or the next polls see the refusal and close the socket.
    if (c.Connect(Addr("127.0.0.1", closedPort))) {
        bool result = true;
        EXPECT_TRUE(PollUntil(
            c, [&] { return !c.IsConnected(); }, &result));
        EXPECT_FALSE(result);
    }
    EXPECT_FALSE(c.IsConnected());
}

TEST(Address, ParseAndFormat) {
    uint32_t ip = 0;
    EXPECT_TRUE(plat::net::ParseAddress("127.0.0.1", ip));
    EXPECT_EQ(ip, kLoopback);
    EXPECT_TRUE(plat::net::ParseAddress("127.1", ip)); // the classic parser's short form
    EXPECT_EQ(ip, kLoopback);
    EXPECT_FALSE(plat::net::ParseAddress("not an address", ip));
    EXPECT_FALSE(plat::net::ParseAddress("", ip));
    EXPECT_EQ(plat::net::FormatAddress(0xC0A80001u), "192.168.0.1");
    EXPECT_TRUE(plat::net::Resolve("localhost", ip));
    EXPECT_EQ(ip, kLoopback);
    EXPECT_FALSE(plat::net::Resolve("", ip));
    EXPECT_FALSE(plat::net::Resolve("bad name!", ip));
}

TEST(Winsock, StartupFailureIsReported) {
    std::vector<std::string> boxes;
    SetNetErrorMsgHandler([&](const char* text) { boxes.emplace_back(text); });
    plat::net::SetStartupFailure(true);
    EXPECT_FALSE(InitWinsock());
    plat::net::SetStartupFailure(false);
    EXPECT_TRUE(InitWinsock());
    CleanupWinsock();
    SetNetErrorMsgHandler(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Failed to load Winsock library!");
}

TEST(Winsock, ConnectionIsOneInstance) {
    EXPECT_EQ(&CVelConnection::GetInstance(), &CVelConnection::GetInstance());
}

} // namespace
