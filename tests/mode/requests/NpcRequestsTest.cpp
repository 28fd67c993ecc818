// The NPC conversation, status and item-service messages, and the single requests that check
// something before they send, reach a loopback map server as their packets, or send nothing.
#include "Packets.h"
#include "PlaceWindow.h"
#include "StandInSpies.h"
#include "WorldPeerFixture.h"
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "data/tables/ItemRecord.h"
#include "mode/game/GameMode.h"
#include "mode/game/requests/ItemIdSets.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nettest::Wire;

namespace {

// Bare actor whose processing does nothing, so a test can put an id into the world's actor list
// without any behaviour of its own interfering.
struct Npc : CGameActor {
    bool OnProcess() override { return true; }
};

// Each test starts with one known NPC in the world and a clock that moves only when the test
// advances it, so packets and recorded times can be compared exactly.
class NpcRequestsTest : public WorldPeerTest {
  protected:
    void SetUp() override {
        // A fatal failure in the base set-up returns here, before mode.m_world is dereferenced
        // below.
        ASSERT_NO_FATAL_FAILURE(WorldPeerTest::SetUp());
        npc.m_gid = kNpcId;
        // The list holds the address of a fixture member and does not own it, so the entry must be
        // gone before the fixture is destroyed.
        mode.m_world->m_actorList.push_back(&npc);
        plat::SetManualClock(true, 50000);
    }
    void TearDown() override {
        plat::SetManualClock(false);
        // Emptied before the base tear-down runs, so that nothing there can meet the pointer to
        // npc.
        mode.m_world->m_actorList.clear();
        WorldPeerTest::TearDown();
    }

    static constexpr uint32_t kNpcId = 110001;
    Npc npc;
};

// The item number travels as text in the record's name. The packets expected below show "1010"
// going out as the number 1010 and an empty name as 0.
CItemRecord Material(const std::string& idText) {
    CItemRecord r;
    r.m_itemName = idText;
    return r;
}

} // namespace

// Sends each message through the mode and compares the bytes that arrive. Messages are given by
// number, so the table also pins the numbering that callers rely on.
TEST_F(NpcRequestsTest, ServiceMessagesSendTheirPacketOrNothing) {
    const CItemRecord pair[2] = {Material("1010"), Material("7")};
    const CItemRecord third = Material("");
    // An empty second record together with a null third argument must still fill the packet: 994
    // is followed by four zero bytes, which are two empty 16-bit fields.
    const CItemRecord oneMaterial[2] = {Material("994"), Material("")};
    // These 13 bytes follow the packet id unchanged. With -1 or 0 in place of the pointer, the
    // packet keeps its size: 0xFFFF and then 11 zero bytes.
    const uint8_t repairEntry[13] = {3, 0, 0xe9, 0x03, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // Longer than the 361 characters that go out. The length field counts the whole packet: 2 for
    // the id, 2 for the length, 4 for the NPC id and the text, so 8 + 361 = 369, and "yes" gives
    // 11.
    const std::string longText(400, 'q');
    // No actor in the list has this id, so messages naming it must send nothing. Id 0 differs: NPC
    // text for it is still sent.
    constexpr uint32_t kGone = 110099;
    // Slot 4 of the shortcut bar keeps a skill {kind 1, id 28, level 5}.
    const uint8_t slot4[7] = {1, 28, 0, 0, 0, 5, 0};
    // A slot takes 7 bytes, so slot 4 starts at byte 28. The last index that sends is 37; 38 and
    // -1 are refused.
    std::copy(std::begin(slot4), std::end(slot4), g_shortcutState.m_shortcutSlots.begin() + 4 * 7);
    struct Case {
        const char* what;
        int message;
        intptr_t a, b, c;
        std::vector<uint8_t> bytes; ///< empty: nothing is sent
    };
    const Case cases[] = {
        {"number", 99, kNpcId, 123456, 0, Wire().U16(0x0143).U32(kNpcId).U32(123456).bytes},
        {"number to a vanished npc", 99, kGone, 1, 0, {}},
        {"card", 123, 17, 0, 0, Wire().U16(0x017a).U16(17).bytes},
        {"make with materials", 130, 998, P(pair), P(&third),
         Wire().U16(0x018e).U16(998).U16(1010).U16(7).U16(0).bytes},
        {"make one slot filled", 130, 1001, P(oneMaterial), 0,
         Wire().U16(0x018e).U16(1001).U16(994).Zeros(4).bytes},
        {"make nothing", 130, 0, P(pair), P(&third), Wire().U16(0x018e).Zeros(8).bytes},
        {"npc text", 165, kNpcId, P("yes"), 0, Wire().U16(0x01d5).U16(11).U32(kNpcId).Text("yes", 3).bytes},
        {"npc text by its link form", 165, kNpcId, P("Healing Draught"), P("<ITEM>501</ITEM>"),
         Wire().U16(0x01d5).U16(24).U32(kNpcId).Text("<ITEM>501</ITEM>", 16).bytes},
        {"npc text with an empty link form", 165, kNpcId, P("Velmor"), P(""),
         Wire().U16(0x01d5).U16(14).U32(kNpcId).Text("Velmor", 6).bytes},
        {"npc text without an npc", 165, 0, P("Mira"), 0,
         Wire().U16(0x01d5).U16(12).U32(0).Text("Mira", 4).bytes},
        {"npc text to a vanished npc", 165, kGone, P("Mira"), 0, {}},
        {"npc text cut", 165, kNpcId, P(longText.c_str()), 0,
         Wire().U16(0x01d5).U16(369).U32(kNpcId).Text(longText, 361).bytes},
        {"repair", 175, P(repairEntry), 0, 0,
         Wire().U16(0x01fd).Raw({3, 0, 0xe9, 0x03, 5, 6, 7, 8}).Raw({9, 10, 11, 12}).U8(13).bytes},
        {"repair nothing", 175, -1, 0, 0, Wire().U16(0x01fd).U16(0xFFFF).Zeros(11).bytes},
        {"repair without an entry", 175, 0, 0, 0, Wire().U16(0x01fd).U16(0xFFFF).Zeros(11).bytes},
        {"shortcut slot", 253, 4, 0, 0, Wire().U16(0x02ba).U16(4).Raw({1, 28, 0, 0, 0, 5, 0}).bytes},
        {"last shortcut slot", 253, 37, 0, 0, Wire().U16(0x02ba).U16(37).Zeros(7).bytes},
        {"no such shortcut slot", 253, 38, 0, 0, {}},
        {"negative shortcut slot", 253, -1, 0, 0, {}},
        {"next step", 22, kNpcId, 0, 0, Wire().U16(0x00b9).U32(kNpcId).bytes},
        {"warp choice", 74, P("velmor.gat"), 2, 0, Wire().U16(0x011b).U16(2).Text("velmor.gat", 16).bytes},
    };
    for (const Case& k : cases) {
        mode.SendMsg(k.message, k.a, k.b, k.c);
        // Asking for one byte when a case expects none gives a stray packet the chance to show up
        // as a mismatch.
        EXPECT_EQ(Sent(k.bytes.empty() ? 1 : k.bytes.size()), k.bytes) << k.what;
    }
    EXPECT_EQ(mode.m_chosenCardIndex, 17);
    EXPECT_TRUE(mode.m_sentMsgs.empty()) << "each has its case";
    // The shortcut state is global, so slot 4 would otherwise carry over into later tests.
    g_shortcutState.m_shortcutSlots.fill(0);
}

TEST_F(NpcRequestsTest, EndingTheConversationClosesItsWindows) {
    PlaceWindowUnderId(16, new SpyWindow());
    PlaceWindowUnderId(17, new SpyWindow());
    // Set beforehand so that the zero checked below can only come from the message.
    mode.m_isNpcTalking = 1;
    mode.SendMsg(modemsg::kEndNpcConversation, kNpcId, 0, 0);
    EXPECT_EQ(Sent(6), Wire().U16(0x0146).U32(kNpcId).bytes);
    EXPECT_EQ(mode.m_isNpcTalking, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(16), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(17), nullptr);
}

// Follows the move block through its life: a waiting contact sets it and stamps the time, a second
// one is dropped while it stands, and clearing it lets the next through.
TEST_F(NpcRequestsTest, AWaitingContactIsNotRepeatedUntilTheBlockIsLifted) {
    const auto contactPacket = [](uint8_t value) { return Wire().U16(0x0090).U32(kNpcId).U8(value).bytes; };
    ModeNpcContact waiting{kNpcId, 45, 1};
    ModeNpcContact plain{kNpcId, 1, 0};
    // A real target cell, so that the reset to -1 shows the pending walk was dropped.
    player.m_requestedCell[0] = 6;
    player.m_requestedCell[1] = 9;

    mode.SendMsg(modemsg::kContactNpc, P(&waiting), 0, 0);
    EXPECT_EQ(Sent(7), contactPacket(1));
    EXPECT_EQ(mode.m_isMoveBlocked, 1);
    EXPECT_EQ(mode.m_moveBlockTime, 50000u);
    EXPECT_EQ(player.m_requestedCell[0], -1) << "the player stands first";

    // The clock now reads 50300. The block time staying at 50000 proves that the dropped contact
    // did not restart the block.
    plat::AdvanceTime(300);
    mode.SendMsg(modemsg::kContactNpc, P(&waiting), 0, 0);
    EXPECT_TRUE(Sent().empty()) << "the first contact still waits";
    EXPECT_EQ(mode.m_moveBlockTime, 50000u);
    mode.SendMsg(modemsg::kContactNpc, P(&plain), 0, 0);
    EXPECT_EQ(Sent(7), contactPacket(0)) << "other kinds do not wait";

    mode.m_isMoveBlocked = 0;
    mode.SendMsg(modemsg::kContactNpc, P(&waiting), 0, 0);
    EXPECT_EQ(Sent(7), contactPacket(1));
    EXPECT_EQ(mode.m_moveBlockTime, 50300u);
    // Lifted again so that the silence below comes from the null record and not from the block.
    mode.m_isMoveBlocked = 0;

    mode.SendMsg(modemsg::kContactNpc, 0, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "no contact record";
}

// Both status messages share one pending flag, so a request of either kind holds back the other
// until the flag is cleared.
TEST_F(NpcRequestsTest, OneStatusRequestAtATimeAndNoneFromTheDead) {
    const std::vector<uint8_t> request00ba = Wire().U16(0x00ba).bytes;
    const std::vector<uint8_t> raiseStr = Wire().U16(0x00bb).U16(13).U8(1).bytes;
    mode.SendMsg(modemsg::kStatusRequest00BA, 0, 0, 0);
    EXPECT_EQ(Sent(2), request00ba);
    mode.SendMsg(modemsg::kRaiseStatus, 13, 1, 0);
    EXPECT_TRUE(Sent().empty()) << "the first awaits its answer";

    mode.m_isStatusUpPending = 0; // the answer's handler
    mode.SendMsg(modemsg::kRaiseStatus, 13, 1, 0);
    EXPECT_EQ(Sent(5), raiseStr);
    EXPECT_EQ(mode.m_isStatusUpPending, 1);

    mode.m_isStatusUpPending = 0;
    // The pending flag was cleared just before, which leaves death as the only reason for nothing
    // to be sent.
    mode.m_isPlayerDead = 1;
    mode.SendMsg(modemsg::kRaiseStatus, 13, 1, 0);
    mode.SendMsg(modemsg::kStatusRequest00BA, 0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    // Had the flag been set without a packet, no answer would come to clear it, and the request
    // after revival would be held back.
    EXPECT_EQ(mode.m_isStatusUpPending, 0) << "nothing sent, nothing awaited";
    mode.m_isPlayerDead = 0;
    mode.SendMsg(modemsg::kRaiseStatus, 13, 1, 0);
    EXPECT_EQ(Sent(5), raiseStr) << "revived, the next request goes";
}

TEST_F(NpcRequestsTest, SingleRequestsThatCheckFirst) {
    // Both values are globals that the table overwrites. They are restored after the loop, which
    // is reached even when a case fails, because EXPECT checks do not end the test.
    const int service = g_serviceType;
    const int intimacy = g_companionState.m_petIntimacy;
    struct Case {
        const char* what;
        int message;
        intptr_t a;
        int serviceType, petIntimacy;
        std::vector<uint8_t> bytes; ///< empty: nothing is sent
    };
    // Values sit on both sides of each limit. Pet value 1041 is held back at intimacy 899 and sent
    // at 900, while 12 goes out at 100. Value -1 sends nothing even at 950, but -7 follows the 900
    // limit and is sent as 0xFFFFFFF9. For message 142 only the argument 1 is sent as 1; 2 becomes
    // 0.
    const Case cases[] = {
        {"0x00c1", 32, 0, 0, 0, Wire().U16(0x00c1).bytes},
        {"0x00c1, service 3", 32, 0, 3, 0, {}},
        {"0x00c1, service 8", 32, 0, 8, 0, {}},
        {"0x00c1, service 9", 32, 0, 9, 0, {}},
        {"0x00c1, service 10", 32, 0, 10, 0, Wire().U16(0x00c1).bytes},
        {"reset skills", 142, 1, 0, 0, Wire().U16(0x0197).U16(1).bytes},
        {"reset statistics", 142, 0, 0, 0, Wire().U16(0x0197).U16(0).bytes},
        {"reset, other flag", 142, 2, 0, 0, Wire().U16(0x0197).U16(0).bytes},
        {"pet: none", 148, -1, 0, 950, {}},
        {"pet emotion", 148, 12, 0, 100, Wire().U16(0x01a9).U32(12).bytes},
        {"pet talk, low intimacy", 148, 1041, 0, 899, {}},
        {"pet talk, close pet", 148, 1041, 0, 900, Wire().U16(0x01a9).U32(1041).bytes},
        {"pet talk ending in 0", 148, 1030, 0, 100, {}},
        {"negative value, low intimacy", 148, -7, 0, 100, {}},
        {"negative value, close pet", 148, -7, 0, 900,
         Wire().U16(0x01a9).U32(static_cast<uint32_t>(-7)).bytes},
    };
    for (const Case& k : cases) {
        // Both globals are set on every round, so no case depends on what the one before it left.
        g_serviceType = k.serviceType;
        g_companionState.m_petIntimacy = k.petIntimacy;
        mode.SendMsg(k.message, k.a, 0, 0);
        EXPECT_EQ(Sent(k.bytes.empty() ? 1 : k.bytes.size()), k.bytes) << k.what;
    }
    EXPECT_TRUE(mode.m_sentMsgs.empty()) << "each has its case";
    g_serviceType = service;
    g_companionState.m_petIntimacy = intimacy;

    // The skill window's level-up mark is taken down before the skills are reset.
    g_skillState.m_skillLevelUpPending[28] = 1;
    // Argument 0 goes first and must leave the mark standing, which ties the clearing to argument
    // 1 and not to the message as such.
    mode.SendMsg(modemsg::kRequest0197, 0, 0, 0);
    EXPECT_EQ(Sent(4), Wire().U16(0x0197).U16(0).bytes);
    EXPECT_EQ(g_skillState.m_skillLevelUpPending[28], 1);
    mode.SendMsg(modemsg::kRequest0197, 1, 0, 0);
    EXPECT_EQ(Sent(4), Wire().U16(0x0197).U16(1).bytes);
    EXPECT_EQ(g_skillState.m_skillLevelUpPending[28], 0);
    g_skillState.m_skillLevelUpPending.clear();
}

// The sets adjoin without overlapping: 990 to 993 is the first and 994 to 997 the second.
TEST(ItemIdSets, TwoRangesOfFourIds) {
    struct Case {
        int id;
        bool first, second;
    };
    // Checks both ends of each range and the ids just outside, 989 and 998, where an off-by-one
    // comparison would show. At the seam, 993 belongs only to the first set and 994 only to the
    // second.
    const Case cases[] = {{989, false, false}, {990, true, false},  {993, true, false},   {994, false, true},
                          {997, false, true},  {998, false, false}, {1000, false, false}, {0, false, false}};
    for (const Case& k : cases) {
        EXPECT_EQ(IsItemIdInFirstSet(k.id), k.first) << k.id;
        EXPECT_EQ(IsItemIdInSecondSet(k.id), k.second) << k.id;
    }
}
