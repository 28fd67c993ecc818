// Request messages sent to the game mode reach a loopback map server as their packets.
#include "Packets.h"
#include "PlaceWindow.h"
#include "StandInSpies.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "state/GameState.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <vector>

using nettest::Wire;

namespace {

class ModeRequestsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_windowMgr = UIWindowMgr();
        CVelConnection& c = CVelConnection::GetInstance();
        c.Disconnect();
        c.ResetQueues();
        ASSERT_TRUE(c.Connect(nettest::Addr("127.0.0.1", peer.port)));
        ASSERT_TRUE(peer.Accept());
        g_modeMgr.m_mode = &mode;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        g_gameState.m_accountId = 2000001;
        g_gameState.m_charId = 150001;
    }
    void TearDown() override {
        g_modeMgr.m_mode = nullptr;
        CVelConnection::GetInstance().Disconnect();
        CVelConnection::GetInstance().ResetQueues();
        g_gameState.m_accountId = 0;
        g_gameState.m_charId = 0;
        g_windowMgr = UIWindowMgr();
    }
    /// What the client sent: n bytes, or what came before a short quiet spell (nothing expected).
    std::vector<uint8_t> Sent(size_t n = 1) {
        CVelConnection::GetInstance().Poll();
        return peer.Read(n, n > 1 ? 2000 : 50);
    }
    static intptr_t P(const void* p) { return reinterpret_cast<intptr_t>(p); }
    /// A window registered under an id.
    static void Place(int id) {
        PlaceWindowUnderId(id, new SpyWindow());
    }

    nettest::Peer peer;
    CGameMode mode;
};

} // namespace

TEST_F(ModeRequestsTest, SinglePacketMessagesSendTheirPacket) {
    struct Case {
        int message;
        intptr_t a, b, c;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {14, 110001, 0, 0, Wire().U16(0x00cc).U32(110001).bytes},
        {15, 0, 0, 0, Wire().U16(0x00ce).bytes},
        {23, 3, 150001, 0, Wire().U16(0x00b8).U32(150001).U8(3).bytes},
        {47, P("Mira"), 0, 0, Wire().U16(0x00e2).Text("Mira", 24).bytes},
        {119, 7, 0, 0, Wire().U16(0x0170).U32(7).U32(2000001).U32(150001).bytes},
        {305, 0, 0, 0, Wire().U16(0x02cf).U32(3).bytes},
    };
    for (const Case& k : cases) {
        mode.SendMsg(k.message, k.a, k.b, k.c);
        EXPECT_EQ(Sent(k.bytes.size()), k.bytes) << "message " << k.message;
    }
    EXPECT_TRUE(mode.m_sentMsgs.empty()) << "each has its case";
}

TEST_F(ModeRequestsTest, ChatRoomSetupIsKeptAndAChangeNeedsTheRoomWindow) {
    ModeChatRoomInfo room;
    room.title = "Eastreach";
    room.password = "pw";
    room.values[0] = 1;  // type
    room.values[3] = 20; // member limit
    mode.SendMsg(modemsg::kCreateChatRoom, P(&room), 0, 0);
    EXPECT_EQ(Sent(24), Wire()
                            .U16(0x00d5)
                            .U16(24)
                            .U16(20)
                            .U8(1)
                            .Text("pw", 8)
                            .Raw({'E', 'a', 's', 't', 'r', 'e', 'a', 'c', 'h'})
                            .bytes);
    EXPECT_EQ(mode.m_chatRoomInfo.title, "Eastreach");
    EXPECT_EQ(mode.m_chatRoomInfo.values[3], 20);

    room.title = "Velmor";
    mode.SendMsg(modemsg::kChangeChatRoom, P(&room), 0, 0);
    EXPECT_TRUE(Sent().empty()) << "no chat room window";
    EXPECT_EQ(mode.m_chatRoomInfo.title, "Eastreach");
    Place(28);
    mode.SendMsg(modemsg::kChangeChatRoom, P(&room), 0, 0);
    EXPECT_EQ(
        Sent(21),
        Wire().U16(0x00de).U16(21).U16(20).U8(1).Text("pw", 8).Raw({'V', 'e', 'l', 'm', 'o', 'r'}).bytes);
    EXPECT_EQ(mode.m_chatRoomInfo.title, "Velmor");
}

TEST_F(ModeRequestsTest, ASkillOnATargetIsSentWithItsLevelUnlessAWindowOrTheSpRefuses) {
    CSkillInfo heal;
    heal.m_bValid = 1;
    heal.m_nId = 28;
    heal.m_nLevel = 7;
    g_gameState.m_skillList.push_back(heal);
    g_gameState.m_sp = 35;
    const auto skill = [](int level, int id, uint32_t target) {
        return Wire()
            .U16(0x0438)
            .U16(static_cast<uint32_t>(level))
            .U16(static_cast<uint32_t>(id))
            .U32(target)
            .bytes;
    };
    struct Case {
        int skill;
        intptr_t target, level;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {28, 110001, 5, skill(5, 28, 110001)},
        {28, 110001, 0, skill(7, 28, 110001)}, // the level the player has
        {20000, 2000002, 0, Wire().U16(0x01e5).U32(2000002).bytes},
        {41, 2000001, 1, skill(1, 41, 2000001)},
        {154, 2000001, 1, {}}, // under 40 SP
    };
    for (const Case& k : cases) {
        mode.SendMsg(modemsg::kSkillOnTarget, k.skill, k.target, k.level);
        EXPECT_EQ(Sent(k.bytes.empty() ? 1 : k.bytes.size()), k.bytes) << k.skill;
    }
    for (int window : {196, 28}) {
        Place(window);
        mode.SendMsg(modemsg::kSkillOnTarget, 28, 110001, 5);
        EXPECT_TRUE(Sent().empty()) << "window " << window;
        g_windowMgr = UIWindowMgr();
    }
    g_gameState.m_skillList.clear();
    g_gameState.m_sp = 0;
}

TEST_F(ModeRequestsTest, RaisingASkillAndASkillOnACell) {
    mode.SendMsg(modemsg::kRaiseSkillLevel, 28, 0, 0);
    EXPECT_EQ(Sent(4), Wire().U16(0x0112).U16(28).bytes);
    EXPECT_EQ(mode.m_isSkillUpPending, 1);

    CSkillInfo wall;
    wall.m_bValid = 1;
    wall.m_nId = 12;
    wall.m_nLevel = 4;
    g_gameState.m_skillList.push_back(wall);
    const int32_t atLevel[4] = {12, 150, 120, 2}, ownLevel[4] = {12, 151, 121, 0};
    int path = 0; // any path the caller found
    mode.SendMsg(modemsg::kSkillOnCell, P(atLevel), 0, 0);
    EXPECT_EQ(Sent(11), Wire().U16(0x0af4).U16(2).U16(12).U16(150).U16(120).U8(0).bytes);
    mode.SendMsg(modemsg::kSkillOnCell, P(ownLevel), P(&path), 0);
    EXPECT_EQ(Sent(11), Wire().U16(0x0af4).U16(4).U16(12).U16(151).U16(121).U8(1).bytes);
    g_gameState.m_skillList.clear();
}

TEST_F(ModeRequestsTest, ASkillFromASlotAimsOrGoesAtOnceByItsTargetingKind) {
    CSkillInfo skill;
    skill.m_bValid = 1;
    skill.m_nId = 28;
    skill.m_nLevel = 7;
    const std::pair<int, int> aiming[] = {{1, 2}, {2, 1}, {8, 3}, {16, 4}, {32, 5}};
    for (const auto& [kind, targetMode] : aiming) {
        skill.m_nType = kind;
        mode.SendMsg(modemsg::kSkillFromSlot, P(&skill), 7, 0);
        EXPECT_EQ(mode.m_targetMode, targetMode) << kind;
        EXPECT_EQ(mode.m_targetSkillId, 28) << kind;
    }
    EXPECT_TRUE(Sent().empty()) << "an aimed skill waits for its target";
    // Kind 4 goes on the player, a companion skill on its companion.
    skill.m_nType = 4;
    mode.SendMsg(modemsg::kSkillFromSlot, P(&skill), 3, 0);
    EXPECT_EQ(Sent(10), Wire().U16(0x0438).U16(3).U16(28).U32(2000001).bytes);
    EXPECT_EQ(mode.m_targetMode, 0);
    g_gameState.m_homunId = 7001;
    skill.m_nId = 8010;
    mode.SendMsg(modemsg::kSkillFromSlot, P(&skill), 2, 0);
    EXPECT_EQ(Sent(10), Wire().U16(0x0438).U16(2).U16(8010).U32(7001).bytes);
    g_gameState.m_homunId = -1;
}

TEST_F(ModeRequestsTest, APetCommandIsSentButFeedingNeedsThePetsFood) {
    mode.SendMsg(modemsg::kPetCommand, 2, 0, 0);
    EXPECT_EQ(Sent(3), Wire().U16(0x01a1).U8(2).bytes);
    mode.SendMsg(modemsg::kPetCommand, 1, 0, 1);
    EXPECT_TRUE(Sent().empty()) << "no food at hand";
}
