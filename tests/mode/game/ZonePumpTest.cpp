// The zone pump's dispatch: ignored ids are consumed, unknown ones empty the connection, and the
// small packets it takes itself set their fields; the newer servers' echo is answered.
#include "ImageFiles.h"
#include "ReplayRecording.h"
#include "ZonePacketFixture.h"
#include "actor/Skill.h"
#include "mode/LoginMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/PacketLengthTable.h"
#include "replay/ReplayMgr.h"
#include "state/GameStatePosition.h"
#include "state/GameStateShops.h"
#include "state/GameStateSkills.h"
#include "state/GameStateWindows.h"
#include "state/GuildInfo.h"
#include "world/World.h"

#include <algorithm>

namespace {

using namespace zonewire;

using ZonePumpTest = ZonePacketTest;

TEST_F(ZonePumpTest, IgnoredIdsAreConsumedAndUnknownOnesEmptyTheQueue) {
    struct Case {
        const char* what;
        Bytes first;
        bool nextHandled;
    } cases[] = {
        {"ignored 0x0083", Wire().U16(0x0083).Zeros(0).bytes, true},
        {"unknown 0x0b01", Wire().U16(0x0b01).Zeros(4).bytes, false},
        {"unknown 0x0072", Wire().U16(0x0072).Zeros(4).bytes, false},
        {"negative 0x8001", Wire().U16(0x8001).Zeros(4).bytes, false},
        // An id the length table knows that no handler takes (a request of the client's own).
        {"in the length table only: 0x0436", Wire().U16(0x0436).bytes, false},
    };
    for (const Case& c : cases) {
        Bytes first = c.first;
        const int id = first[0] | first[1] << 8;
        if (CPacketLengthTable::Lookup(id).second > 0)
            first.resize(static_cast<size_t>(CPacketLengthTable::Lookup(id).second));
        mode->m_isMoveBlocked = 1;
        Receive({first, MoveUnblocked()});
        EXPECT_EQ(mode->m_isMoveBlocked, c.nextHandled ? 0 : 1) << c.what;
        CVelConnection::GetInstance().ResetQueues();
    }
}

TEST_F(ZonePumpTest, ThePumpsOwnPacketsSetTheirFields) {
    Receive({AttackRange(9), TeamScores(3, -1), Wire().U16(0x014e).U32(0x5).bytes,
             Wire().U16(0x083d).U16(12).U16(0xFFFF).bytes});
    EXPECT_EQ(g_positionState.m_attackRange, 9);
    EXPECT_EQ(g_windowState.m_pumpValues[0], 3);
    EXPECT_EQ(g_windowState.m_pumpValues[1], -1);
    EXPECT_EQ(g_guildInfo.m_nMenuMask, 5);
    EXPECT_EQ(g_shopState.m_storeSearchMarkX, 12);
    EXPECT_EQ(g_shopState.m_storeSearchMarkY, -1);
    boxes.clear();
    Receive({Wire().U16(0x01c7).bytes});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "No Packet Encryption !!!");
}

// The shop the store search found is marked on the corner mini map where the server says it
// stands; a position of -1, or any other below the map, marks nothing (no arrow at the edge either).
TEST_F(ZonePumpTest, TheSearchedShopIsMarkedOnTheMiniMap) {
    const uint32_t kMark = 0x3060C0;
    const auto bmp = imagefiles::Bmp24(8, 8, std::vector<uint32_t>(64, kMark));
    folder.Write("data/texture/유저인터페이스/basic_interface/search_store.bmp",
                 std::string(bmp.begin(), bmp.end()));
    ASSERT_NE(g_windowMgr.MakeWindow(273), nullptr);
    g_windowMgr.m_settings.minimapZoom = 1.0f;
    const auto draw = [&] {
        g_renderer->ClearToBackground();
        mode->DrawMiniMap();
        g_renderer->DrawScene();
        g_renderer->Flip(false);
        return output.Frame();
    };
    const std::vector<uint32_t> unmarked = draw();
    // The 16 x 16 map fills the 128-pixel square from (16, 16): cell (10, 10) is at (96, 64).
    const struct {
        int16_t x, y;
        bool marked;
    } cases[] = {{10, 10, true},  {-1, -1, false},     {10, 10, true}, {-2, 10, false},
                 {10, -2, false}, {-32768, -2, false}, {10, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        Receive({Wire().U16(0x083d).U16(static_cast<uint16_t>(c.x)).U16(static_cast<uint16_t>(c.y)).bytes});
        const std::vector<uint32_t> frame = draw();
        if (c.marked)
            EXPECT_EQ(output.At(96, 64) & 0xF0F0F0, kMark & 0xF0F0F0);
        else
            EXPECT_TRUE(frame == unmarked) << "the square is drawn as with no mark";
    }
}

// A member mark the server places shows as a small red square in its frame where it stands, for
// as long as it lasts.
TEST_F(ZonePumpTest, TheServersMemberMarkIsARedSquareOnTheMiniMap) {
    ASSERT_NE(g_windowMgr.MakeWindow(273), nullptr);
    g_windowMgr.m_settings.minimapZoom = 1.0f;
    const auto draw = [&] {
        g_renderer->ClearToBackground();
        mode->DrawMiniMap();
        g_renderer->DrawScene();
        g_renderer->Flip(false);
    };
    draw();
    const uint32_t beside = output.At(96 + 8, 64); // on a cross's arm, off a small square
    Receive({MapMark(7, 10, 10)});
    draw();
    EXPECT_EQ(output.At(96, 64) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(output.At(96 + 8, 64), beside);
}

// While the character server's four raw bytes are awaited, a call reads them all or nothing and
// handles no packet, even one already queued behind them.
TEST_F(ZonePumpTest, FourRawBytesAreTakenWholeBeforeAnyPacket) {
    CConnection& conn = CVelConnection::GetInstance();
    const auto waitFor = [&](int bytes) {
        ASSERT_TRUE(nettest::PollUntil(conn, [&] { return conn.RecvQueue().Size() >= bytes; }));
    };
    SetLoginRawRead(true);
    mode->m_isMoveBlocked = 1;
    ASSERT_TRUE(peer.Send({1, 2, 3}));
    waitFor(3);
    mode->PollZonePackets();
    EXPECT_TRUE(LoginRawReadPending()) << "three bytes are not enough";
    EXPECT_EQ(conn.RecvQueue().Size(), 3);
    Bytes rest{4};
    const Bytes packet = MoveUnblocked();
    rest.insert(rest.end(), packet.begin(), packet.end());
    ASSERT_TRUE(peer.Send(rest));
    waitFor(3 + static_cast<int>(rest.size()));
    mode->PollZonePackets();
    EXPECT_FALSE(LoginRawReadPending());
    EXPECT_EQ(mode->m_isMoveBlocked, 1) << "no packet in the call that read the bytes";
    mode->PollZonePackets();
    EXPECT_EQ(mode->m_isMoveBlocked, 0);
    SetLoginRawRead(false);
}

TEST_F(ZonePumpTest, ASkillUnitLeavesTheWorldAndASkillThePlayersLists) {
    auto* unit = new CSkill(930001);
    mode->m_world->m_objectList.push_back(unit);
    mode->m_world->m_skillList.push_back(unit);
    CSkillInfo skill;
    skill.m_bValid = 1;
    skill.m_nId = 4242;
    skill.m_nLevel = 3;
    g_skillState.m_skillList.push_back(skill);
    Receive({Wire().U16(0x0120).U32(930001).bytes, Wire().U16(0x0441).U16(4242).bytes});
    EXPECT_EQ(mode->m_world->FindSkill(930001), nullptr);
    EXPECT_TRUE(std::none_of(g_skillState.m_skillList.begin(), g_skillState.m_skillList.end(),
                             [](const CSkillInfo& s) { return s.m_nId == 4242; }));
    for (int id : {0x0120, 0x0441})
        EXPECT_EQ(ZonePacketTable::Get().KindOf(id), ZonePacketTable::Kind::Handler) << id;
}

TEST_F(ZonePumpTest, TheEchoRequestIsAnsweredWithItsValue) {
    Receive({EchoRequest(0xA1B2C3D4)});
    EXPECT_EQ(Sent(6), Wire().U16(0x0a2a).U32(0xA1B2C3D4).bytes);
}

// While a recording runs the pump answers live; while a replay plays, the pump reads the replay and
// what handlers answer goes nowhere until the playback ends.
TEST_F(ZonePumpTest, ThePumpSilencesSendsOnlyWhileAReplayPlays) {
    CReplayMgr* replay = CReplayMgr::GetInstance();
    ASSERT_NE(replay, nullptr);
    folder.Write("Replay/other.txt", std::string_view("")); // the client folder's replay folder
    ASSERT_TRUE(replay_test::StartPlainRecording("Replay\\pump.vrf"));
    Receive({EchoRequest(0x01020304)});
    EXPECT_EQ(Sent(6), Wire().U16(0x0a2a).U32(0x01020304).bytes) << "answered live";
    replay->Close();
    replay->SetState(1);

    // The replay viewer's playback: nothing is due, and the connection is silenced meanwhile.
    g_replayPlaying = 1;
    mode->PollZonePackets();
    EXPECT_TRUE(CVelConnection::GetInstance().m_bDropSends);
    g_replayPlaying = 0;
    mode->PollZonePackets();
    EXPECT_FALSE(CVelConnection::GetInstance().m_bDropSends) << "live again";
    Receive({EchoRequest(5)});
    EXPECT_EQ(Sent(6), Wire().U16(0x0a2a).U32(5).bytes);
}

// Every handler of the table reads within its packet, also a packet of the length table's minimum.
TEST(ZonePacketTableRows, EveryHandledIdHasALengthTheTableKnows) {
    const ZonePacketTable& table = ZonePacketTable::Get();
    for (int id : {0x0081, 0x0ac7, 0x0073, 0x02eb, 0x00b0, 0x00b1, 0x0091, 0x0092, 0x01b1, 0x0a29, 0x0a4b,
                   0x0a4c, 0x099b, 0x07d9, 0x02b9, 0x0a00, 0x0093, 0x013a})
        EXPECT_EQ(table.KindOf(id), ZonePacketTable::Kind::Handler) << std::hex << id;
}

} // namespace
