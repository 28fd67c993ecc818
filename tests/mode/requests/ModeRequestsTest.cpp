// Request messages sent to the game mode reach a loopback map server as their packets.
#include "Packets.h"
#include "PakFixture.h"
#include "PlaceWindow.h"
#include "StandInSpies.h"
#include "WorldPeerFixture.h"
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "data/tables/WordFilter.h"
#include "mode/game/GameMode.h"
#include "mode/game/requests/RequestPackets.h"
#include "mode/game/requests/RequestTable.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShops.h"
#include "state/GameStateSkills.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using nettest::Wire;

namespace {

/// An actor that keeps its speech lines and the AI commands it is given.
struct ListeningActor : CGameActor {
    bool OnProcess() override { return true; }
    // Message 7 carries a line of speech as a pointer in its first argument; the text is copied
    // into lines, and other messages are dropped.
    void SendMsg(CGameObject*, int message, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        if (message == 7)
            lines.emplace_back(reinterpret_cast<const char*>(a));
    }
    // Keeps the first number of the block, the command, with the index it was given for.
    void SetInfoBlockA(const int32_t* block, int index) override { commands.emplace_back(block[0], index); }
    std::vector<std::string> lines;
    std::vector<std::pair<int, int>> commands;
};

// Sends request messages to a game mode connected to a loopback server and compares what arrives
// there byte for byte. Much of what the requests read is global, such as item lists, skills,
// windows and the service type, so the tests set it up themselves and put it back when done.
class ModeRequestsTest : public WorldPeerTest {
  protected:
    void SetUp() override {
        // The base set-up makes fatal assertions, and without this wrapper a failure there would
        // not stop the lines that follow.
        ASSERT_NO_FATAL_FAILURE(WorldPeerTest::SetUp());
        // Some packets carry the character's own id, such as 0x0170 in the table below, so it
        // needs a known value.
        g_characterState.m_charId = 150001;
    }
    void TearDown() override {
        g_characterState.m_charId = 0;
        WorldPeerTest::TearDown();
    }
    /// An item record as the shop and trade lists keep it.
    static CItemRecord Item(int index, int itemId, int count, int price = 0) {
        CItemRecord r;
        r.m_index = index;
        // The record keeps the item id as decimal text, which the requests turn back into a
        // number: Item(0, 501, 2) is sent with 501 in its id field.
        r.m_itemName = std::to_string(itemId);
        r.m_count = count;
        r.m_price = price;
        return r;
    }
    /// A window registered under an id.
    static void Place(int id) { PlaceWindowUnderId(id, new SpyWindow()); }
};

} // namespace

// The table has to hold each row of the mode's own request table at least once, which the second
// loop checks. Adding a row there without a case here fails the test.
TEST_F(ModeRequestsTest, SinglePacketMessagesSendTheirPacket) {
    struct Case {
        int message;
        intptr_t a, b, c;
        std::vector<uint8_t> bytes;
    };
    // The packet's fields need not follow the order of the arguments: 124 gets 7 and 9 and sends 9
    // first, and 46 sends its number ahead of the name. Texts are padded to a fixed width of 16 or
    // 24 bytes, while 156 and 158 read their text as a number. Message 119 adds the player's
    // account and character ids to its argument.
    const Case cases[] = {
        {14, 110001, 0, 0, Wire().U16(0x00cc).U32(110001).bytes},
        {15, 0, 0, 0, Wire().U16(0x00ce).bytes},
        {22, 110020, 0, 0, Wire().U16(0x00b9).U32(110020).bytes},
        {23, 3, 150001, 0, Wire().U16(0x00b8).U32(150001).U8(3).bytes},
        {25, 1, 0, 0, Wire().U16(0x00b2).U8(1).bytes},
        {37, 110030, 0, 0, Wire().U16(0x00c5).U32(110030).U8(1).bytes},
        {38, 110030, 0, 0, Wire().U16(0x00c5).U32(110030).U8(0).bytes},
        {46, P("Velmor Hall"), 3, 0, Wire().U16(0x00e0).U32(3).Text("Velmor Hall", 24).bytes},
        {47, P("Mira"), 0, 0, Wire().U16(0x00e2).Text("Mira", 24).bytes},
        {52, 0, 0, 0, Wire().U16(0x00eb).bytes},
        {53, 0, 0, 0, Wire().U16(0x00ed).bytes},
        {54, 0, 0, 0, Wire().U16(0x00ef).bytes},
        {73, 0, 0, 0, Wire().U16(0x0118).bytes},
        {74, P("velmor.gat"), 2, 0, Wire().U16(0x011b).U16(2).Text("velmor.gat", 16).bytes},
        {75, 0, 0, 0, Wire().U16(0x011d).bytes},
        {80, 0, 0, 0, Wire().U16(0x012a).bytes},
        {81, 0, 0, 0, Wire().U16(0x012e).bytes},
        {88, 0, 0, 0, Wire().U16(0x018a).U16(0).bytes}, // the quit request goes on as 128
        {92, P("eastreach"), 150, 120, Wire().U16(0x0140).Text("eastreach", 16).U16(150).U16(120).bytes},
        {96, 77, 0, 0, Wire().U16(0x0102).U32(77).bytes},
        {105, 0, 0, 0, Wire().U16(0x014d).bytes},
        {107, 2, 0, 0, Wire().U16(0x014f).U32(2).bytes},
        {109, 9001, 0, 0, Wire().U16(0x0157).U32(9001).bytes},
        {114, 9001, 1, 0, Wire().U16(0x016b).U32(9001).U32(1).bytes},
        {119, 7, 0, 0, Wire().U16(0x0170).U32(7).U32(2000001).U32(150001).bytes},
        {120, 2000005, 1, 0, Wire().U16(0x0172).U32(2000005).U32(1).bytes},
        {121, 5, 0, 0, Wire().U16(0x0178).U16(5).bytes},
        {124, 7, 9, 0, Wire().U16(0x017c).U16(9).U16(7).bytes},
        {125, 2000006, 0, 0, Wire().U16(0x0180).U32(2000006).bytes},
        {127, 4, 9002, 0, Wire().U16(0x0183).U32(4).U32(9002).bytes},
        {128, 0, 0, 0, Wire().U16(0x018a).U16(0).bytes},
        {132, 0, 0, 0, Wire().U16(0x012a).bytes},
        {133, 0, 0, 0, Wire().U16(0x012a).bytes},
        {136, 88, 0, 0, Wire().U16(0x0362).U32(88).bytes},
        {139, 3, 0x1234, 0, Wire().U16(0x0361).U16(0x1234).U8(3).bytes},
        {144, 99, 0, 0, Wire().U16(0x019d).U32(99).bytes},
        {145, P("Pip"), 0, 0, Wire().U16(0x01a5).Text("Pip", 24).bytes},
        {146, 2, 0, 0, Wire().U16(0x01a7).U16(2).bytes},
        {147, 5, 0, 0, Wire().U16(0x01a8).U16(5).bytes},
        {149, 2000007, 0, 0, Wire().U16(0x019f).U32(2000007).bytes},
        {153, 6, 0, 0, Wire().U16(0x01ae).U16(6).bytes},
        {156, P("4021"), 0, 0, Wire().U16(0x0843).U32(4021).bytes},
        {157, P("Mira"), 0, 0, Wire().U16(0x01bb).Text("Mira", 24).bytes},
        {158, P("17"), 0, 0, Wire().U16(0x0842).U32(17).bytes},
        {159, P("Mira"), 0, 0, Wire().U16(0x01bd).Text("Mira", 24).bytes},
        {162, 0, 0, 0, Wire().U16(0x01c0).bytes},
        {164, 28, 0, 0, Wire().U16(0x01ce).U32(28).bytes},
        {170, 0, 0, 0, Wire().U16(0x01e7).bytes},
        {177, 2000008, 150008, 0, Wire().U16(0x0203).U32(2000008).U32(150008).bytes},
        {179, P("Tova"), 0, 0, Wire().U16(0x0212).Text("Tova", 24).bytes},
        {180, 2000009, 0, 0, Wire().U16(0x01f9).U32(2000009).bytes},
        {183, 12, 0, 0, Wire().U16(0x0222).U32(12).bytes},
        {185, 2, 0, 0, Wire().U16(0x022d).U16(0).U8(2).bytes},
        {186, P("Pip"), 0, 0, Wire().U16(0x0231).Text("Pip", 24).bytes},
        {187, 1, 0, 0, Wire().U16(0x029f).U8(1).bytes},
        {191, 1, 0, 0, Wire().U16(0x0254).U8(1).bytes},
        {192, 0, 0, 0, Wire().U16(0x023f).bytes},
        {194, 3, 0, 0, Wire().U16(0x0246).U16(3).bytes},
        {199, 4001, 0, 0, Wire().U16(0x0244).U32(4001).bytes},
        {208, 4, 6, 0, Wire().U16(0x025b).U16(6).U16(4).bytes},
        {247, 0, 0, 0, Wire().U16(0x0279).bytes},
        {251, 0, 0, 0, Wire().U16(0x0292).bytes},
        {254, 99, 0, 0, Wire().U16(0x02d8).U32(0).U32(99).bytes},
        {257, 12, 0x0A0B0C0D, 0, Wire().U16(0x0443).U32(0x0A0B0C0D).U16(12).bytes},
        {260, 1, 0, 1, Wire().U16(0x07d7).U32(1).U8(0).U8(1).bytes},
        {261, 2000010, 0, 0, Wire().U16(0x07da).U32(2000010).bytes},
        {269, 0, 0, 0, Wire().U16(0x0815).bytes},
        {281, 31, 0, 0, Wire().U16(0x08b5).U32(31).bytes},
        {286, 7, 0, 0, Wire().U16(0x097c).U16(7).bytes},
        {289, 0, 0, 0, Wire().U16(0x09b4).U32(2000001).bytes},
        {290, 0, 0, 0, Wire().U16(0x09d4).bytes},
        {291, 0, 0, 0, Wire().U16(0x09d8).bytes},
        {293, 1, 3, 0, Wire().U16(0x0a06).U16(1).U16(3).bytes},
        {296, 0, 0, 0, Wire().U16(0x0a8c).bytes},
        {298, 0, 0, 0, Wire().U16(0x0a94).bytes},
        {300, 5001, 0, 0, Wire().U16(0x0a80).U32(5001).bytes},
        {305, 0, 0, 0, Wire().U16(0x02cf).U32(3).bytes},
    };
    // Collects the messages sent here, to be held against the request table afterwards.
    std::set<int> asked;
    for (const Case& k : cases) {
        mode.SendMsg(k.message, k.a, k.b, k.c);
        EXPECT_EQ(Sent(k.bytes.size()), k.bytes) << "message " << k.message;
        asked.insert(k.message);
    }
    // Every row of the request table is a message the mode answers with its packet: a row that
    // another case took over would be sent by nothing.
    for (const gamereq::SRequestRow& row : gamereq::SimpleRequestRows())
        EXPECT_EQ(asked.count(row.message), 1u) << "row of message " << row.message << " not sent here";
    EXPECT_TRUE(mode.m_sentMsgs.empty()) << "each has its case";
}

// Creating a room keeps its settings in the mode. A change is sent and kept only while window 28
// is open; refused, it must leave the old title in place.
TEST_F(ModeRequestsTest, ChatRoomSetupIsKeptAndAChangeNeedsTheRoomWindow) {
    ModeChatRoomInfo room;
    room.title = "Eastreach";
    room.password = "pw";
    room.values[0] = 1;  // public
    room.values[2] = 20; // member limit
    room.values[3] = -1; // no room id yet
    mode.SendMsg(modemsg::kCreateChatRoom, P(&room), 0, 0);
    // The title goes without a closing zero, so the length gives its end: 2+2+2+1+8 bytes of fixed
    // fields and 9 of "Eastreach" make 24. With "Velmor" below, the same sum gives 21.
    EXPECT_EQ(Sent(24), Wire()
                            .U16(0x00d5)
                            .U16(24)
                            .U16(20)
                            .U8(1)
                            .Text("pw", 8)
                            .Raw({'E', 'a', 's', 't', 'r', 'e', 'a', 'c', 'h'})
                            .bytes);
    EXPECT_EQ(mode.m_chatRoomInfo.title, "Eastreach");
    EXPECT_EQ(mode.m_chatRoomInfo.values[2], 20);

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

// Goes through the checks made before a skill leaves: an open window, the cart, the player's
// option and the SP. A refusal by one of the last three must say why in chat and send nothing; the
// windows are checked further down for sending nothing.
TEST_F(ModeRequestsTest, ASkillOnATargetIsSentWithItsLevelUnlessAWindowOrTheSpRefuses) {
    WindowMgrSpy spy;
    CSkillInfo heal;
    heal.m_bValid = 1;
    heal.m_nId = 28;
    heal.m_nLevel = 7;
    g_skillState.m_skillList.push_back(heal);
    // Level comes before skill id in the packet, the reverse of the order in which the message
    // takes them.
    const auto skill = [](int level, int id, uint32_t target) {
        return Wire()
            .U16(0x0438)
            .U16(static_cast<uint32_t>(level))
            .U16(static_cast<uint32_t>(id))
            .U32(target)
            .bytes;
    };
    // With this option bit set the cart skill 154 is refused with its own message, even when cart
    // and SP would do.
    constexpr uint32_t kMachine = 1u << 22;
    struct Case {
        int skill;
        intptr_t target, level;
        int sp, cart;
        uint32_t option;
        std::vector<uint8_t> bytes; ///< or the refusal's message string
        int refusal;
    };
    // Each refused row misses one condition. Skill 41 passes with 35 SP and fails with 29, while
    // 154 fails with 35 and passes with 40; a missing cart gives 660 for both. Skill 20000 goes
    // out as a different packet that holds just the target.
    const Case cases[] = {
        {28, 110001, 5, 35, 0, 0, skill(5, 28, 110001), 0},
        {28, 110001, 0, 35, 0, 0, skill(7, 28, 110001), 0}, // the level the player has
        {20000, 2000002, 0, 35, 0, 0, Wire().U16(0x01e5).U32(2000002).bytes, 0},
        {41, 2000001, 1, 35, 1, 0, skill(1, 41, 2000001), 0},
        {41, 2000001, 1, 35, 0, 0, {}, 660},
        {41, 2000001, 1, 29, 1, 0, {}, 202},
        {154, 2000001, 1, 35, 1, 0, {}, 202},
        {154, 2000001, 1, 40, 0, 0, {}, 660},
        {154, 2000001, 1, 40, 1, kMachine, {}, 1462},
        {154, 2000001, 1, 40, 1, 0, skill(1, 154, 2000001), 0},
    };
    for (const Case& k : cases) {
        g_playerState.m_sp = k.sp;
        player.m_cartType = k.cart;
        player.m_option = k.option;
        spy.m_chatLines.clear();
        mode.SendMsg(modemsg::kSkillOnTarget, k.skill, k.target, k.level);
        // Where nothing is expected one byte is still asked for, so that a packet sent by mistake
        // would show.
        EXPECT_EQ(Sent(k.bytes.empty() ? 1 : k.bytes.size()), k.bytes) << k.skill;
        if (k.refusal) {
            EXPECT_EQ(spy.m_chatLines, std::vector<std::string>{GetMsgString(k.refusal)}) << k.skill;
        } else {
            EXPECT_TRUE(spy.m_chatLines.empty()) << k.skill;
        }
    }
    EXPECT_NE(g_windowMgr.GetWindow(95), nullptr) << "the cart choice opens with the cart skill";
    // The id is absent from the ordinary skill list, so level 0 has to be looked up among the
    // granted skills, where it is 3.
    CSkillInfo granted;
    granted.m_bValid = 1;
    granted.m_nId = 2010;
    granted.m_nLevel = 3;
    g_skillState.AddGrantedSkill(granted);
    mode.SendMsg(modemsg::kSkillOnTarget, 2010, 110001, 0);
    EXPECT_EQ(Sent(10), skill(3, 2010, 110001)) << "a granted skill at its granted level";
    g_skillState.m_grantedSkillList.clear();
    for (int window : {196, 28}) {
        // A new window manager drops the windows of the round before, so the one placed next is
        // the sole reason for the refusal.
        g_windowMgr = UIWindowMgr();
        Place(window);
        mode.SendMsg(modemsg::kSkillOnTarget, 28, 110001, 5);
        EXPECT_TRUE(Sent().empty()) << "window " << window;
    }
    g_windowMgr = UIWindowMgr();
    g_skillState.m_skillList.clear();
    g_playerState.m_sp = 0;
}

// While the player is mounted a skill is refused with message 1886 unless it belongs to a
// companion or the caller sets the last argument. The three ways to cast, on a target, on a cell
// and from a slot, each have to make this check.
TEST_F(ModeRequestsTest, OnAMountOnlyTheCompanionsSkillsOrACallerThatSkipsTheCheckCastSkills) {
    WindowMgrSpy spy;
    player.m_specialBodyState = 1;
    CSkillInfo slot;
    slot.m_bValid = 1;
    slot.m_nType = 4; // goes at once, on the player or the companion
    // Both companions exist, so a slot skill can be seen to pick the right one: 8010 goes to 7001
    // and 8230 to 7002, while 28 goes to the player.
    g_companionState.m_homunId = 7001;
    g_companionState.m_mercId = 7002;
    struct Case {
        int message, skill;
        intptr_t skipCheck;
        // For a skill on a cell a value other than 0 just means that it is sent, since that packet
        // names no target.
        uint32_t target; ///< 0: refused while mounted
    };
    // Skills 8010, 8210, 8230 and 8405 pass as companion skills. 10000 is refused like the
    // ordinary 28, so a high number alone does not let a skill through.
    const Case cases[] = {
        {modemsg::kSkillOnTarget, 28, 0, 0},         {modemsg::kSkillOnTarget, 28, 1, 110001},
        {modemsg::kSkillOnTarget, 8010, 0, 110001},  {modemsg::kSkillOnTarget, 8405, 0, 110001},
        {modemsg::kSkillOnTarget, 10000, 0, 0},      {modemsg::kSkillOnCell, 28, 0, 0},
        {modemsg::kSkillOnCell, 8210, 0, 1},         {modemsg::kSkillFromSlot, 28, 0, 0},
        {modemsg::kSkillFromSlot, 28, 1, 2000001},   {modemsg::kSkillFromSlot, 8010, 0, 7001},
        {modemsg::kSkillFromSlot, 8230, 0, 7002},
    };
    for (const Case& k : cases) {
        spy.m_chatLines.clear();
        // The record for a skill on a cell holds skill id, x, y and level, in that order.
        const int32_t cell[4] = {k.skill, 150, 120, 1};
        slot.m_nId = k.skill;
        std::vector<uint8_t> want;
        // The three messages take their arguments differently: a skill id with target and level, a
        // pointer to the cell record, or a pointer to the skill with a level.
        switch (k.message) {
        case modemsg::kSkillOnTarget:
            mode.SendMsg(k.message, k.skill, 110001, 1, k.skipCheck);
            want = Wire().U16(0x0438).U16(1).U16(static_cast<uint32_t>(k.skill)).U32(k.target).bytes;
            break;
        case modemsg::kSkillOnCell:
            mode.SendMsg(k.message, P(cell), 0, 0);
            want = Wire().U16(0x0af4).U16(1).U16(static_cast<uint32_t>(k.skill)).U16(150).U16(120).U8(0).bytes;
            break;
        default:
            mode.SendMsg(k.message, P(&slot), 1, k.skipCheck);
            want = Wire().U16(0x0438).U16(1).U16(static_cast<uint32_t>(k.skill)).U32(k.target).bytes;
            break;
        }
        if (k.target == 0) {
            EXPECT_TRUE(Sent().empty()) << k.message << " " << k.skill;
            EXPECT_EQ(spy.m_chatLines, std::vector<std::string>{GetMsgString(1886)}) << k.message << " " << k.skill;
        } else {
            EXPECT_EQ(Sent(want.size()), want) << k.message << " " << k.skill;
            EXPECT_TRUE(spy.m_chatLines.empty()) << k.message << " " << k.skill;
        }
    }
    player.m_specialBodyState = 0;
    g_companionState.m_homunId = g_companionState.m_mercId = -1;
}

// The value with the message is the id of the target, whose name is looked up in m_actorNames; for
// 336 the partner's name is used instead. A monster's job silences 28 but not 335, and a value of
// -1 silences 28 too.
TEST_F(ModeRequestsTest, AnActorCallsOutItsSkillsNameSaveForTheQuietOnes) {
    mode.m_actorNames[110007] = "Mira";
    mode.m_partnerName = "Aldo";
    // The expected lines are built from the same name and message lookups as the mode uses, so the
    // test does not depend on their wording.
    const std::string name28 = GetSkillName(28), name336 = GetSkillName(336);
    const std::string called = std::string(" !!  ") + GetMsgString(759);
    constexpr int kMonster = 1002;
    struct Case {
        int skill;
        intptr_t value;
        int job, service;
        std::string line; ///< empty: nothing is said
    };
    // Skill 336 ends with a heart under service 0 and without it under service 1. The other rows
    // differ in skill, value or job and run under service 0.
    const Case cases[] = {
        {28, 0, 0, 0, name28 + " !!"},
        {389, 0, 0, 0, ""},
        {28, -1, 0, 0, ""},
        {334, 110007, 0, 0, "Mira" + called},
        {335, 110007, kMonster, 0, "Mira" + called}, // a monster may always call
        {336, 0, 0, 0, "Aldo !!  " + name336 + plat::codepage::K(" ♡")},
        {336, 0, 0, 1, "Aldo !!  " + name336},
        {326, 0, 0, 0, ""},
        {492, 0, 0, 0, ""},
        {28, 0, kMonster, 0, ""},
    };
    const int service = g_serviceType;
    plat::SetManualClock(true, 5000);
    for (const Case& k : cases) {
        ListeningActor actor;
        actor.m_job = k.job;
        g_serviceType = k.service;
        // Moves the clock before each shout, so the time checked below must have been written in
        // this round. It is kept for the silent skills as well.
        plat::AdvanceTime(10);
        mode.SendMsg(modemsg::kSkillShout, k.skill, P(&actor), k.value);
        EXPECT_EQ(actor.lines, k.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.line})
            << k.skill << " " << k.job;
        EXPECT_EQ(mode.m_lastSkillShoutTime, plat::TimeMs());
    }
    // With no actor to speak the message has to return without using the pointer.
    mode.SendMsg(modemsg::kSkillShout, 28, 0, 0);
    plat::SetManualClock(false);
    g_serviceType = service;
}

TEST_F(ModeRequestsTest, TheHomunculusStandsByOnlyWhenItsAIRuns) {
    ListeningActor homun;
    homun.m_gid = 7001;
    mode.m_world->m_actorList.push_back(&homun);
    g_companionState.m_homunId = 7001;
    mode.SendMsg(modemsg::kHomunculusStandby, 0, 0, 0);
    EXPECT_TRUE(homun.commands.empty()) << "no AI";
    int ai = 0; // any AI will do: only its presence is asked
    // Points at a plain int and not at an AI object, so it may be tested for null but not
    // followed. It is taken out again before the actor goes out of scope.
    homun.m_homunAI = reinterpret_cast<CMercenaryAI*>(&ai);
    mode.SendMsg(modemsg::kHomunculusStandby, 0, 0, 0);
    // The actor gets one command, 9, for index 0; the earlier message, without an AI, left no
    // trace.
    EXPECT_EQ(homun.commands, (std::vector<std::pair<int, int>>{{9, 0}}));
    homun.m_homunAI = nullptr;
    // The list holds the address of a local actor, which must not stay behind when the test
    // returns.
    mode.m_world->m_actorList.clear();
    g_companionState.m_homunId = -1;
}

// Using 2036 copies the second pending value over the first, so {4, 9} becomes {9, 9}. Using 93
// keeps its target under the skill's id. Both are sent like an ordinary skill besides.
TEST_F(ModeRequestsTest, TwoSkillsLeaveANoteInTheGameStateWhenUsed) {
    g_skillState.m_pendingSkillValues = {4, 9};
    mode.SendMsg(modemsg::kSkillOnTarget, 2036, 110001, 1);
    EXPECT_EQ(Sent(10), Wire().U16(0x0438).U16(1).U16(2036).U32(110001).bytes);
    EXPECT_EQ(g_skillState.m_pendingSkillValues, (std::array<int, 2>{9, 9}));
    mode.SendMsg(modemsg::kSkillOnTarget, 93, 110005, 1);
    EXPECT_EQ(Sent(10), Wire().U16(0x0438).U16(1).U16(93).U32(110005).bytes);
    EXPECT_EQ(g_skillState.m_skillLastTargets[93], 110005u);
    mode.SendMsg(modemsg::kSkillOnTarget, 28, 110006, 1);
    EXPECT_EQ(Sent(10), Wire().U16(0x0438).U16(1).U16(28).U32(110006).bytes);
    // The one entry is that of 93, so neither 28 nor 2036 has stored a target.
    EXPECT_EQ(g_skillState.m_skillLastTargets.size(), 1u) << "other skills leave no target";
    g_skillState.m_pendingSkillValues = {};
    g_skillState.m_skillLastTargets.clear();
}

TEST_F(ModeRequestsTest, RaisingASkillAndASkillOnACell) {
    mode.SendMsg(modemsg::kRaiseSkillLevel, 28, 0, 0);
    EXPECT_EQ(Sent(4), Wire().U16(0x0112).U16(28).bytes);
    // The request marks the raise as pending in the mode, without waiting for an answer.
    EXPECT_EQ(mode.m_isSkillUpPending, 1);

    CSkillInfo wall;
    wall.m_bValid = 1;
    wall.m_nId = 12;
    wall.m_nLevel = 4;
    g_skillState.m_skillList.push_back(wall);
    // The fourth number is the level, and 0 asks for the level the player has: the first cell is
    // sent with 2, the second with 4 from the skill list.
    const int32_t atLevel[4] = {12, 150, 120, 2}, ownLevel[4] = {12, 151, 121, 0};
    int path = 0; // any path the caller found
    mode.SendMsg(modemsg::kSkillOnCell, P(atLevel), 0, 0);
    EXPECT_EQ(Sent(11), Wire().U16(0x0af4).U16(2).U16(12).U16(150).U16(120).U8(0).bytes);
    // A path in the second argument turns the packet's last byte from 0 to 1. Its contents do not
    // matter here, so a plain int will do.
    mode.SendMsg(modemsg::kSkillOnCell, P(ownLevel), P(&path), 0);
    EXPECT_EQ(Sent(11), Wire().U16(0x0af4).U16(4).U16(12).U16(151).U16(121).U8(1).bytes);
    g_skillState.m_skillList.clear();
}

// A ground skill with a text is checked against the banned words before it leaves. The list has
// "ogre" and the text "Ogre", so the check must not depend on the case of the letters.
TEST_F(ModeRequestsTest, AGroundSkillsTextIsSentUnlessItHasABannedWord) {
    vel::test::ScopedClientFolder folder;
    folder.Write("data/words.txt", "ogre#\n");
    ASSERT_TRUE(g_wordFilter.Load("words.txt"));
    WindowMgrSpy spy;
    CSkillInfo graffiti;
    graffiti.m_bValid = 1;
    graffiti.m_nId = 220;
    graffiti.m_nLevel = 1;
    g_skillState.m_skillList.push_back(graffiti);
    // The level is not set for the first message, so it goes out with level 1 from the skill list;
    // the later 3 is used as given.
    gamereq::SSkillTextRecord record;
    record.skillId = 220;
    record.x = 150;
    record.y = 121;
    std::strcpy(record.text, "Velmor");
    mode.SendMsg(modemsg::kTrapText, P(&record), 0, 0);
    EXPECT_EQ(Sent(90), Wire().U16(0x0367).U16(1).U16(220).U16(150).U16(121).Text("Velmor", 80).bytes)
        << "level 0 is the player's";
    // A text filling its field without a zero is cut to 79 characters.
    std::memset(record.text, 'w', sizeof record.text);
    record.level = 3;
    mode.SendMsg(modemsg::kTrapText, P(&record), 0, 0);
    EXPECT_EQ(Sent(90),
              Wire().U16(0x0367).U16(3).U16(220).U16(150).U16(121).Text(std::string(79, 'w'), 80).bytes);
    std::strcpy(record.text, "an Ogre here");
    mode.SendMsg(modemsg::kTrapText, P(&record), 0, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(spy.m_chatLines, std::vector<std::string>{GetMsgString(50)});
    // The word filter is global, and a loaded word would still apply to texts sent by later tests.
    g_wordFilter.Clear();
    g_skillState.m_skillList.clear();
}

// The skill's type decides what happens. Types 1, 2, 8, 16 and 32 put the mode into one of five
// target modes and send nothing; type 4 is sent at once.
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
    // The loop before left the mode aiming with target mode 5, so the 0 checked below shows that a
    // skill sent at once also ends the aiming.
    mode.SendMsg(modemsg::kSkillFromSlot, P(&skill), 3, 0);
    EXPECT_EQ(Sent(10), Wire().U16(0x0438).U16(3).U16(28).U32(2000001).bytes);
    EXPECT_EQ(mode.m_targetMode, 0);
    // For a companion skill the target is the homunculus's id instead of the player's 2000001.
    g_companionState.m_homunId = 7001;
    skill.m_nId = 8010;
    mode.SendMsg(modemsg::kSkillFromSlot, P(&skill), 2, 0);
    EXPECT_EQ(Sent(10), Wire().U16(0x0438).U16(2).U16(8010).U32(7001).bytes);
    g_companionState.m_homunId = -1;
}

// With window 196, 41 or 174 open the message must leave both the target mode and the skill at 0.
// The same message with no window open then succeeds, which shows that the windows were the cause.
TEST_F(ModeRequestsTest, NoSkillWaitsForItsTargetWhileACollectionOrAShopIsSetUp) {
    CSkillInfo skill;
    skill.m_bValid = 1;
    skill.m_nId = 28;
    skill.m_nLevel = 7;
    for (int window : {196, 41, 174}) {
        g_windowMgr = UIWindowMgr();
        Place(window);
        mode.SendMsg(modemsg::kSetPendingSkill, 2, P(&skill), 7);
        EXPECT_EQ(mode.m_targetMode, 0) << window;
        EXPECT_EQ(mode.m_targetSkillId, 0) << window;
    }
    g_windowMgr = UIWindowMgr();
    mode.SendMsg(modemsg::kSetPendingSkill, 2, P(&skill), 7);
    EXPECT_EQ(mode.m_targetMode, 2);
    EXPECT_EQ(mode.m_targetSkillId, 28);
}

// Command 2 is sent as it is. Command 1 is feeding, which looks for the pet's food first and sends
// nothing without it.
TEST_F(ModeRequestsTest, APetCommandIsSentButFeedingNeedsThePetsFood) {
    mode.SendMsg(modemsg::kPetCommand, 2, 0, 0);
    EXPECT_EQ(Sent(3), Wire().U16(0x01a1).U8(2).bytes);
    mode.SendMsg(modemsg::kPetCommand, 1, 0, 1);
    EXPECT_TRUE(Sent().empty()) << "no food at hand";
}

// The packet id depends on whether the guild storage is in use, for the moves that touch storage
// and for closing it. The moves between inventory and cart keep their ids even then.
TEST_F(ModeRequestsTest, StorageAndCartMovesTakeTheGuildStoragesIds) {
    struct Case {
        int message, guildStorage;
        uint16_t packetId;
    };
    const Case cases[] = {
        {modemsg::kIntoStorage, 0, 0x0364},     {modemsg::kIntoStorage, 1, 0x09e1},
        {modemsg::kOutOfStorage, 0, 0x0365},    {modemsg::kOutOfStorage, 1, 0x09e2},
        {modemsg::kInventoryToCart, 1, 0x0126}, {modemsg::kCartToInventory, 1, 0x0127},
        {modemsg::kStorageToCart, 0, 0x0128},   {modemsg::kStorageToCart, 1, 0x09e4},
        {modemsg::kCartToStorage, 0, 0x0129},   {modemsg::kCartToStorage, 1, 0x09e3},
    };
    // The windows name these moves by their numbers: a storage stack into the cart is 78, a cart
    // stack into storage 79.
    static_assert(modemsg::kStorageToCart == 78 && modemsg::kCartToStorage == 79);
    // Each case gets an index and a count of its own, so a packet left from another case cannot
    // pass. The counts start at 70041, past 16 bits, and would come out wrong if the field were
    // cut short.
    int index = 40;
    for (const Case& k : cases) {
        g_itemState.m_storageRestricted = k.guildStorage;
        ++index;
        mode.SendMsg(k.message, index, 70000 + index, 0);
        EXPECT_EQ(Sent(8), Wire().U16(k.packetId).U16(static_cast<uint32_t>(index)).U32(70000u + index).bytes)
            << k.message << " " << k.guildStorage;
    }
    for (const auto& [guildStorage, packetId] : {std::pair{0, 0x0193}, std::pair{1, 0x09be}}) {
        g_itemState.m_storageRestricted = guildStorage;
        mode.SendMsg(modemsg::kCloseStorage, 0, 0, 0);
        EXPECT_EQ(Sent(2), Wire().U16(static_cast<uint32_t>(packetId)).bytes);
    }
    g_itemState.m_storageRestricted = 0;
}

// Lists of varying length go out in one packet whose second field is the total length. Once sent,
// the list is emptied; the oversized purchase list is refused and kept, so that nothing the player
// chose is lost.
TEST_F(ModeRequestsTest, NpcShopListsAreSentWholeOrNotAtAll) {
    // 511 entries fill 2048 bytes; one more is refused and leaves the list and the windows.
    for (int entries : {512, 511}) {
        g_itemState.ClearShopLists();
        for (int i = 0; i < entries; ++i)
            g_itemState.m_purchaseList.push_back(Item(0, 501 + i, 1 + i % 3));
        Place(22);
        mode.SendMsg(modemsg::kBuyFromNpcShop, 0, 0, 0);
        // Four header bytes and 511 entries of four bytes make 2048. With 512 entries it would be
        // 2052, and the single byte asked for then must not come.
        const std::vector<uint8_t> sent = Sent(entries == 511 ? 2048 : 1);
        if (entries == 512) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(g_itemState.GetPurchaseCount(), 512);
            EXPECT_NE(g_windowMgr.GetWindow(22), nullptr);
            continue;
        }
        ASSERT_EQ(sent.size(), 2048u);
        EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + 12),
                  Wire().U16(0x00c8).U16(2048).U16(1).U16(501).U16(2).U16(502).bytes);
        // The last entry has i = 510: its count is 1 + 510 % 3 = 1 and its id 1011, which shows
        // that the end of a full list is sent too.
        EXPECT_EQ(std::vector<uint8_t>(sent.end() - 4, sent.end()), Wire().U16(1).U16(501 + 510).bytes);
        EXPECT_EQ(g_itemState.GetPurchaseCount(), 0);
        EXPECT_EQ(g_windowMgr.GetWindow(22), nullptr);
    }
    struct Case {
        int message, dead;
        std::vector<uint8_t> bytes;
    };
    // Two entries make 4 + 2 * 4 = 12 bytes, and the 0x07e4 form adds two 32-bit fields for 20.
    // The first of these is the message's argument, 7. A dead player sends nothing, yet the list
    // is cleared all the same.
    const Case cases[] = {
        {modemsg::kSellToNpcShop, 0, Wire().U16(0x00c9).U16(12).U16(5).U16(2).U16(9).U16(1).bytes},
        {modemsg::kSellToNpcShop, 1, {}},
        {modemsg::kSellList07E4, 0, Wire().U16(0x07e4).U16(20).U32(7).U32(1).U16(5).U16(2).U16(9).U16(1).bytes},
    };
    for (const Case& k : cases) {
        g_itemState.m_sellList = {Item(5, 1201, 2), Item(9, 1202, 1)};
        mode.m_isPlayerDead = k.dead;
        mode.SendMsg(k.message, 7, 0, 0);
        EXPECT_EQ(Sent(k.bytes.empty() ? 1 : k.bytes.size()), k.bytes) << k.message;
        EXPECT_EQ(g_itemState.GetSellCount(), 0) << "cleared: " << k.message;
    }
    mode.m_isPlayerDead = 0;
    // The list was emptied by the case before. The selling message then stays silent, whereas
    // kEmptyList07E4 is meant for no entries and sends the bare header with a 0 as its last field.
    mode.SendMsg(modemsg::kSellList07E4, 7, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "no entries";
    mode.SendMsg(modemsg::kEmptyList07E4, 7, 0, 0);
    EXPECT_EQ(Sent(12), Wire().U16(0x07e4).U16(12).U32(7).U32(0).bytes);
    g_itemState.m_purchaseList = {Item(0, 501, 2)};
    mode.SendMsg(modemsg::kSpecialShopBuyList, 300, 0, 0);
    // The special shop's header is ten bytes, with the argument as 32 bits and the number of
    // entries as 16. An entry gives the count before the item id, as in the other purchase list.
    EXPECT_EQ(Sent(14), Wire().U16(0x0288).U16(14).U32(300).U16(1).U16(2).U16(501).bytes);
    EXPECT_EQ(g_itemState.GetPurchaseCount(), 0);
}

// After a purchase window 255 is hidden and kept while 254 is deleted. With an empty list both are
// deleted, and the server gets the close packet in place of a purchase.
TEST_F(ModeRequestsTest, ASpecialShopPurchaseHidesItsWindowOrClosesItWhenEmpty) {
    for (const bool withIndex : {false, true}) {
        g_windowMgr = UIWindowMgr();
        Place(254);
        Place(255);
        g_itemState.m_purchaseList = {Item(3, 501, 70000)};
        mode.SendMsg(withIndex ? modemsg::kSpecialShopPurchase0AAA : modemsg::kSpecialShopPurchase09D6, 0, 0, 0);
        Wire want;
        // Length, item id and a 32-bit count make ten bytes with the packet id; the form 0x0aaa
        // adds the record's index for twelve. A count of 70000 does not fit in 16 bits.
        want.U16(withIndex ? 0x0aaa : 0x09d6).U16(withIndex ? 12 : 10).U16(501).U32(70000);
        if (withIndex)
            want.U16(3);
        EXPECT_EQ(Sent(want.bytes.size()), want.bytes);
        ASSERT_NE(g_windowMgr.GetWindow(255), nullptr);
        EXPECT_EQ(g_windowMgr.GetWindow(255)->m_show, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(254), nullptr);
        EXPECT_EQ(g_itemState.GetPurchaseCount(), 0);
    }
    g_windowMgr = UIWindowMgr();
    Place(254);
    Place(255);
    mode.SendMsg(modemsg::kSpecialShopPurchase0AAA, 0, 0, 0);
    EXPECT_EQ(Sent(2), Wire().U16(0x09d8).bytes) << "no purchase; the purchase window's close is told";
    // The close may be told once: a second packet from the window's own closing would show here.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(g_windowMgr.GetWindow(255), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(254), nullptr);
}

// Both messages end the talk with the NPC and delete windows 43, 12 and 177. Window 16 and the map
// mark belong to the NPC shops, so closing the vending windows must leave them.
TEST_F(ModeRequestsTest, ClosingTheShopsDeletesTheirWindows) {
    for (const int message : {modemsg::kCloseNpcShopWindows, modemsg::kCloseVendingWindows}) {
        g_windowMgr = UIWindowMgr();
        for (int id : {16, 43, 12, 177})
            Place(id);
        mode.m_isNpcTalking = 1;
        mode.m_mapMark.kind = 3;
        mode.SendMsg(message, 0, 0, 0);
        EXPECT_EQ(mode.m_isNpcTalking, 0);
        for (int id : {43, 12, 177})
            EXPECT_EQ(g_windowMgr.GetWindow(id), nullptr) << message << " " << id;
        const bool npcShops = message == modemsg::kCloseNpcShopWindows;
        EXPECT_EQ(g_windowMgr.GetWindow(16) == nullptr, npcShops) << message;
        EXPECT_EQ(mode.m_mapMark.kind, npcShops ? -1 : 3) << "the map mark goes with the NPC shops";
    }
}

// A trade starts only with a player whose name is known, and that name is kept as the partner's.
// An offer must then pass three checks: no earlier offer unanswered, the item not offered yet, and
// a slot left among the ten.
TEST_F(ModeRequestsTest, TradeRequestsNeedANameAndOffersAreCheckedFirst) {
    WindowMgrSpy spy;
    mode.SendMsg(modemsg::kTradeRequest, 110007, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "no name known";
    mode.m_actorNames[110007] = "Mira";
    mode.SendMsg(modemsg::kTradeRequest, 110007, 0, 0);
    EXPECT_EQ(Sent(6), Wire().U16(0x00e4).U32(110007).bytes);
    EXPECT_EQ(mode.m_exchangePartnerName, "Mira");
    const int service = g_serviceType;
    // The open box is tried under service type 6, with the name already known, so the refusal
    // comes from window 32. The type is global and is put back before the trade goes on.
    g_serviceType = 6;
    Place(32);
    mode.SendMsg(modemsg::kTradeRequest, 110007, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "a trade-request box is open";
    g_serviceType = service;
    mode.SendMsg(modemsg::kAnswerTradeRequest, 3, 0, 0);
    EXPECT_EQ(Sent(3), Wire().U16(0x00e6).U8(3).bytes);

    mode.SendMsg(modemsg::kOfferItemInTrade, 4, 2, 0);
    EXPECT_EQ(Sent(8), Wire().U16(0x00e8).U16(4).U32(2).bytes);
    EXPECT_EQ(mode.m_isExchangeAddPending, 1);
    EXPECT_EQ(mode.m_exchangeAddAmount, 2);
    mode.SendMsg(modemsg::kOfferItemInTrade, 6, 1, 0);
    EXPECT_TRUE(Sent().empty()) << "the last offer is unanswered";

    // Stands for the server's answer; with the offer still pending, the cases below would be
    // stopped before they reach the checks of the slots.
    mode.m_isExchangeAddPending = 0;
    // Fills the ten slots: item index 4 in the first and 11 to 19 in the others. Index 6 is
    // therefore new but finds no room, while 4 is refused as a repeat.
    g_equipState.m_exchangeSlots[0] = Item(4, 501, 2);
    for (int i = 1; i < 10; ++i)
        g_equipState.m_exchangeSlots[static_cast<size_t>(i)] = Item(10 + i, 501 + i, 1);
    struct Case {
        int index;
        std::vector<uint8_t> bytes;
        int refusal;
    };
    const Case cases[] = {
        {4, {}, 51},                                     // offered already
        {6, {}, 297},                                    // ten kinds offered
        {0, Wire().U16(0x00e8).U16(0).U32(500).bytes, 0}, // money is no kind
    };
    for (const Case& k : cases) {
        spy.m_chatLines.clear();
        mode.SendMsg(modemsg::kOfferItemInTrade, k.index, 500, 0);
        EXPECT_EQ(Sent(k.bytes.empty() ? 1 : k.bytes.size()), k.bytes) << k.index;
        if (k.refusal) {
            EXPECT_EQ(spy.m_chatLines, std::vector<std::string>{GetMsgString(k.refusal)}) << k.index;
        }
    }
    g_equipState.m_exchangeSlots = {};
}

// The time must pass one second, not just reach it: 1000 ms after the last request is refused,
// 1001 is sent. Vending shops and buying stores share one clock.
TEST_F(ModeRequestsTest, AnotherPlayersShopIsAskedForAtMostOnceASecond) {
    plat::SetManualClock(true, 100000);
    mode.m_lastShopOpenReqTime = plat::TimeMs();
    struct Step {
        uint32_t advance;
        int message;
        intptr_t owner;
        int window;
        std::vector<uint8_t> bytes;
    };
    // The second step sends at 101001. After 500 ms a store is refused, and 600 ms later it is
    // sent, 1100 ms after the last request, so a refusal does not restart the wait. Likewise the
    // last step is sent without more time passing after three refusals for the player's own shop
    // and for windows 43 and 177.
    const Step steps[] = {
        {1000, modemsg::kOpenOtherVendingShop, 2000002, 0, {}},
        {1, modemsg::kOpenOtherVendingShop, 2000002, 0, Wire().U16(0x0130).U32(2000002).bytes},
        {500, modemsg::kOpenOtherBuyingStore, 2000002, 0, {}}, // the same clock
        {600, modemsg::kOpenOtherBuyingStore, 2000003, 0, Wire().U16(0x0817).U32(2000003).bytes},
        {2000, modemsg::kOpenOtherVendingShop, 2000001, 0, {}}, // the player's own
        {0, modemsg::kOpenOtherVendingShop, 2000002, 43, {}},
        {0, modemsg::kOpenOtherBuyingStore, 2000002, 177, {}},
        {0, modemsg::kOpenOtherBuyingStore, 2000002, 0, Wire().U16(0x0817).U32(2000002).bytes},
    };
    for (const Step& k : steps) {
        g_windowMgr = UIWindowMgr();
        if (k.window)
            Place(k.window);
        plat::AdvanceTime(k.advance);
        mode.SendMsg(k.message, k.owner, 0, 0);
        EXPECT_EQ(Sent(k.bytes.empty() ? 1 : k.bytes.size()), k.bytes) << k.message << " " << k.owner;
    }
    plat::SetManualClock(false);
}

TEST_F(ModeRequestsTest, ShopSetUpsAndPurchasesFromOtherPlayers) {
    // An empty set-up sends the title with the open flag 0.
    mode.SendMsg(modemsg::kVendingShopSetUp, P("Velmor Wares"), 1, 0);
    EXPECT_EQ(Sent(85), Wire().U16(0x01b2).U16(85).Text("Velmor Wares", 80).U8(0).bytes);
    EXPECT_EQ(g_shopState.m_myShopTitle, "Velmor Wares");
    g_itemState.m_shopSetupList = {Item(3, 501, 2, 500), Item(8, 1201, 1, 70000)};
    mode.SendMsg(modemsg::kVendingShopSetUp, P("Velmor Wares"), 1, 0);
    // The fixed part is 85 bytes and each item adds eight, index, count and price, so two items
    // make 101. The price takes 32 bits, as 70000 needs.
    EXPECT_EQ(Sent(101), Wire()
                             .U16(0x01b2)
                             .U16(101)
                             .Text("Velmor Wares", 80)
                             .U8(1)
                             .U16(3)
                             .U16(2)
                             .U32(500)
                             .U16(8)
                             .U16(1)
                             .U32(70000)
                             .bytes);
    EXPECT_EQ(g_shopState.GetShopSetupCount(), 0) << "the vending set-up list is cleared";

    // A buying store names its items by id, since the player does not own them, so the record's
    // index is left at 0. The third argument, 100000, goes in ahead of the open flag, and one item
    // makes 89 + 8 = 97 bytes.
    g_itemState.m_shopSetupList = {Item(0, 501, 10, 40)};
    mode.SendMsg(modemsg::kBuyingStoreSetUp, P("Healing Draughts"), 1, 100000);
    EXPECT_EQ(Sent(97), Wire()
                            .U16(0x0811)
                            .U16(97)
                            .U32(100000)
                            .U8(1)
                            .Text("Healing Draughts", 80)
                            .U16(501)
                            .U16(10)
                            .U32(40)
                            .bytes);
    EXPECT_EQ(g_shopState.GetShopSetupCount(), 1) << "the buying-store list stays";
    EXPECT_EQ(g_shopState.m_myShopTitle, "Healing Draughts");
    g_shopState.ClearShopSetupList();

    mode.SendMsg(modemsg::kBuyFromVendingShop, 3001, 2000002, 0);
    EXPECT_TRUE(Sent().empty()) << "nothing chosen";
    g_itemState.m_shopBuyList = {Item(2, 501, 5)};
    mode.SendMsg(modemsg::kBuyFromVendingShop, 3001, 2000002, 0);
    EXPECT_EQ(Sent(16), Wire().U16(0x0801).U16(16).U32(3001).U32(2000002).U16(5).U16(2).bytes);
    // The purchase is looked up by its index, 2, in the copy made when the request was sent.
    CItemRecord kept;
    g_shopState.FindShopBuyRequestItem(kept, 2);
    EXPECT_EQ(kept.m_count, 5) << "kept for the answer";
    // Uses the same list that the purchase above was sent from. Here an entry has six bytes,
    // index, item id and count, where the purchase had count and index.
    mode.SendMsg(modemsg::kSellToBuyingStore, 3002, 2000003, 0);
    EXPECT_EQ(Sent(18), Wire().U16(0x0819).U16(18).U32(3002).U32(2000003).U16(2).U16(501).U16(5).bytes);
    g_shopState.ClearVendingLists();

    // The second argument picks the packet: with 0 the choice goes as a 16-bit field, and with 5
    // the argument is sent too, ahead of the choice in a single byte.
    mode.SendMsg(modemsg::kCartChoice, 2, 0, 0);
    EXPECT_EQ(Sent(4), Wire().U16(0x01af).U16(2).bytes);
    mode.SendMsg(modemsg::kCartChoice, 2, 5, 0);
    EXPECT_EQ(Sent(7), Wire().U16(0x0980).U32(5).U8(2).bytes);
    g_shopState.m_myShopTitle.clear();
}

// A placed shop needs a cell, which the mode reads from the set-up window. Without that window, or
// before a cell is picked in it, the request must not be sent.
TEST_F(ModeRequestsTest, PlacedShopsOpenOnTheCellPickedInTheirSetUpWindow) {
    g_itemState.m_shopSetupList = {Item(3, 501, 2, 500), Item(8, 1201, 1, 70000)};
    mode.SendMsg(modemsg::kNewStyleVendingSetUp, P("Velmor Wares"), 0, 0);
    EXPECT_TRUE(Sent().empty()) << "no set-up window, no cell";
    auto* vending = new UIMerchantShopMakeWnd(0);
    PlaceWindowUnderId(UIMerchantShopMakeWnd::kVendingWindowId, vending);
    mode.SendMsg(modemsg::kNewStyleVendingSetUp, P("Velmor Wares"), 0, 0);
    EXPECT_TRUE(Sent().empty()) << "no cell picked yet";

    vending->SetPlace(150, 92);
    mode.SendMsg(modemsg::kNewStyleVendingSetUp, P("Velmor Wares"), 0, 0);
    // Cell x and y follow the title, so the fixed part is 88 bytes and the two items bring it to
    // 104.
    EXPECT_EQ(Sent(104), Wire()
                             .U16(0x0a7f)
                             .U16(104)
                             .Text("Velmor Wares", 80)
                             .U16(150)
                             .U16(92)
                             .U16(3)
                             .U16(2)
                             .U32(500)
                             .U16(8)
                             .U16(1)
                             .U32(70000)
                             .bytes);

    // The buying store reads its own window's cell; a long title keeps 79 characters and its end.
    auto* buying = new UIMerchantShopMakeWnd(1);
    PlaceWindowUnderId(UIMerchantShopMakeWnd::kBuyingWindowId, buying);
    // An x of 0 is a picked cell like any other, so "not picked" cannot be told by a zero
    // coordinate.
    buying->SetPlace(0, 511);
    const std::string title(90, 'E');
    mode.SendMsg(modemsg::kNewStyleBuyingStoreSetUp, P(title.c_str()), 120000, 0);
    // The header with its two 32-bit fields is 12 bytes, the title 80, the cell 4 and the items
    // 16, together 112. Items go by id here, from the same list the vending request left in place.
    EXPECT_EQ(Sent(112), Wire()
                             .U16(0x0a92)
                             .U16(112)
                             .U32(120000)
                             .U32(0)
                             .Text(std::string(79, 'E'), 80)
                             .U16(0)
                             .U16(511)
                             .U16(501)
                             .U16(2)
                             .U32(500)
                             .U16(1201)
                             .U16(1)
                             .U32(70000)
                             .bytes);
    // The kept title is cut in the same way as the one sent, so both agree.
    EXPECT_EQ(g_shopState.m_myShopTitle, std::string(79, 'E'));
    EXPECT_EQ(g_shopState.GetShopSetupCount(), 2) << "the set-up list waits for the answer";
    g_shopState.ClearShopSetupList();
    g_shopState.m_myShopTitle.clear();
}

// Follows the set-up window itself: OK hides it and its list and waits, the pick brings them back,
// and the request is sent in a step of its own.
TEST_F(ModeRequestsTest, PlacedVendingSetUpHidesWhilePickingThenSendsThePickedCell) {
    // More slots than the window can show, so that the limit of 13 rows is what decides the row
    // count.
    g_shopState.m_vendingSlots = 20;
    auto* wnd = new UIMerchantShopMakeWnd(0);
    wnd->Create(320, 260);
    PlaceWindowUnderId(UIMerchantShopMakeWnd::kVendingWindowId, wnd);
    Place(UIMerchantShopMakeWnd::kVendingListWindowId);
    UIWindow* list = g_windowMgr.GetWindow(UIMerchantShopMakeWnd::kVendingListWindowId);
    EXPECT_EQ(wnd->m_rowCount, 13) << "at most 13 rows";

    g_itemState.m_shopSetupList = {Item(3, 501, 2)};
    // Only identified items may be sold.
    g_itemState.m_shopSetupList.front().m_isIdentified = 1;
    wnd->m_placeMode = 1;
    wnd->m_titleEdit->SetText("Velmor Wares");
    // The price field is enabled by hand, because the item was put in the list directly and not
    // dropped into the window.
    wnd->m_priceEdits[0]->SetDisabled(false);
    // The price is read without its comma and is sent as 1500 below.
    wnd->m_priceEdits[0]->SetText("1,500");
    // Message 6 with a button's id is the press of that button.
    wnd->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kOk, 0, 0, 0);
    EXPECT_EQ(wnd->m_choosingPlace, 1);
    EXPECT_EQ(wnd->m_show, 0);
    EXPECT_EQ(list->m_show, 0);
    EXPECT_TRUE(Sent().empty()) << "nothing goes before a cell is picked";

    // The game mode's pick: the windows come back, the cell is kept and the request goes out.
    wnd->SetSuspended(0);
    // Coming back from the pick does not by itself give a cell; that takes SetPlace, which also
    // shows the list window again.
    EXPECT_FALSE(wnd->HasPlace());
    wnd->SetPlace(40, 41);
    EXPECT_EQ(list->m_show, 1);
    wnd->SendPlacedOpenRequest();
    // One item makes 4 + 80 + 4 + 8 = 96 bytes, with the title and price typed into the window and
    // the cell 40, 41.
    EXPECT_EQ(Sent(96), Wire()
                            .U16(0x0a7f)
                            .U16(96)
                            .Text("Velmor Wares", 80)
                            .U16(40)
                            .U16(41)
                            .U16(3)
                            .U16(2)
                            .U32(1500)
                            .bytes);

    // Cancel while picking shows the windows again; otherwise it withdraws the placed shop.
    wnd->SetSuspended(1);
    // The first cancel just ends the picking and sends nothing. The same button pressed again,
    // with no pick under way, sends the withdrawal, so its meaning depends on m_choosingPlace.
    wnd->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kCancel, 0, 0, 0);
    EXPECT_EQ(wnd->m_choosingPlace, 0);
    EXPECT_TRUE(Sent().empty());
    wnd->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kCancel, 0, 0, 0);
    EXPECT_EQ(Sent(2), Wire().U16(0x0a8c).bytes);
    g_shopState.ClearShopSetupList();
    g_shopState.m_vendingSlots = 0;
}
