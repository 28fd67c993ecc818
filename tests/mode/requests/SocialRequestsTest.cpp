// Chat-room, party and friend requests sent to the game mode reach a loopback map server as their
// packets, or stop at the chat line or box that refuses them.
#include "RequestPeerFixture.h"
#include "app/ClientInfo.h"
#include "mode/game/chat/ModeChat.h"
#include "state/GameStateParty.h"
#include "state/GameStateWindows.h"

#include <cstring>
#include <functional>

using nettest::Wire;

namespace {

// Adds short ways to set up party members and the current map; the connection, the game mode and
// the spies come from the base fixture.
class SocialRequestsTest : public RequestPeerTest {
  protected:
    static CPartyMemberInfo Member(int accountId, const std::string& name, const std::string& map,
                                   bool offline = false) {
        CPartyMemberInfo m;
        m.m_bValid = 1;
        m.m_accountId = accountId;
        // Keeps the ids in the pairing the fixture uses for the player: account 2000001 goes with
        // character 150001, so 2000002 gets 150002.
        m.m_charId = accountId - 1850000;
        m.m_strName = name;
        m.m_strMapName = map;
        m.m_bOffline = offline ? 1 : 0;
        return m;
    }
    // The copy is not bounded, so the name has to fit the mode's map name array with its closing
    // zero.
    void EnterMap(const char* name) { std::strcpy(mode.m_mapName, name); }
};

} // namespace

// Some of these messages take part of their packet from state set up here instead of from their
// arguments. The couple and adoption answers use the stored requester ids, and message 169 uses
// the stored party name.
TEST_F(SocialRequestsTest, OnePacketRequestsCarryTheirArgumentsAndTheModesState) {
    mode.m_requesterId = 2000007;
    mode.m_requesterCharId = 150007;
    g_partyState.m_partyName = "Velmor Rangers";
    struct Case {
        const char* what;
        int message;
        intptr_t a, b, c;
        std::vector<uint8_t> bytes;
    };
    // Values are adjusted on the way: the 7 in the first case is sent as the flag 1, 45000 minutes
    // become 30000, and -5 becomes 0.
    const Case cases[] = {
        {"party values", 143, 3, 4, 7, Wire().U16(0x0198).U16(3).U16(4).U16(1).bytes},
        {"party values, no flag", 143, 3, 4, 0, Wire().U16(0x0198).U16(3).U16(4).U16(0).bytes},
        {"party with settings", 169, 0, 1, 2,
         Wire().U16(0x01e8).Text("Velmor Rangers", 24).U8(1).U8(2).bytes},
        {"couple answer", 168, 0, 1, 0, Wire().U16(0x01e3).U32(2000007).U32(150007).U32(1).bytes},
        {"adoption answer", 174, 0, 0, 0, Wire().U16(0x01f7).U32(2000007).U32(150007).U32(0).bytes},
        {"friend answer, refused", 176, 2000008, 150008, 0,
         Wire().U16(0x0208).U32(2000008).U32(150008).U32(0).bytes},
        {"refused invitation", 60, 9001, 0, 0, Wire().U16(0x02c7).U32(9001).U8(0).bytes},
        {"chat ban", 117, 2000009, 1, 45, Wire().U16(0x0149).U32(2000009).U8(1).U16(45).bytes},
        {"chat ban over the limit", 117, 2000009, 1, 45000,
         Wire().U16(0x0149).U32(2000009).U8(1).U16(30000).bytes},
        {"chat ban below zero", 117, 2000009, 0, -5, Wire().U16(0x0149).U32(2000009).U8(0).U16(0).bytes},
        {"hand over the lead", 261, 2000010, 0, 0, Wire().U16(0x07da).U32(2000010).bytes},
        {"party options", 260, 1, 0, 1, Wire().U16(0x07d7).U32(1).U8(0).U8(1).bytes},
    };
    for (const Case& k : cases) {
        // The reply is read back before the next message is sent, so the bytes of two cases cannot
        // run together.
        mode.SendMsg(k.message, k.a, k.b, k.c);
        EXPECT_EQ(Sent(k.bytes.size()), k.bytes) << k.what;
    }
    EXPECT_TRUE(mode.m_sentMsgs.empty()) << "each has its case";
}

// An accepted invitation opens window 34, the messenger, and a refused one does not. A friend
// answer sent afterwards reaches that open window as well as the server.
TEST_F(SocialRequestsTest, AnswersOpenOrTellTheMessengerAndForgetARefusedInvitation) {
    mode.SendMsg(modemsg::kAnswerPartyInvitation, 9001, 0, 0);
    EXPECT_EQ(Sent(7), Wire().U16(0x02c7).U32(9001).U8(0).bytes);
    EXPECT_EQ(g_windowMgr.GetWindow(34), nullptr);

    mode.SendMsg(modemsg::kAnswerPartyInvitation, 9002, 5, 0);
    EXPECT_EQ(Sent(7), Wire().U16(0x02c7).U32(9002).U8(1).bytes) << "any accept is sent as 1";
    SpyWindow* messenger = WindowMgrSpy::Window(34);
    ASSERT_NE(messenger, nullptr) << "the messenger window is made";

    // Drops what the window received while it was being made, so the single message counted below
    // comes from the friend answer.
    messenger->m_msgs.clear();
    mode.SendMsg(modemsg::kAnswerFriendRequest, 2000008, 150008, 1);
    EXPECT_EQ(Sent(14), Wire().U16(0x0208).U32(2000008).U32(150008).U32(1).bytes);
    ASSERT_EQ(messenger->m_msgs.size(), 1u);
    EXPECT_EQ(messenger->m_msgs[0].msg, 6);
    // The window gets message 6 with 192 and the answer itself, here 1.
    EXPECT_EQ(messenger->m_msgs[0].a, 192);
    EXPECT_EQ(messenger->m_msgs[0].b, 1);

    // Discards earlier chat lines, leaving just the line that the next request writes.
    TakeChat();
    mode.SendMsg(modemsg::kFriendRequest0213, P("Mira"), 0, 0);
    EXPECT_EQ(Sent(26), Wire().U16(0x0213).Text("Mira", 24).bytes);
    EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, intptr_t>>{{"[ Mira ]", 0x6EFA9B}}));
}

// A join blocks further joins until more than 1000 ms have passed, and window 28 being open blocks
// them altogether. The clock is set by hand, so the boundary can be hit to the millisecond.
TEST_F(SocialRequestsTest, AChatRoomJoinWaitsForItsAnswerForOneSecondAndNeverFromInsideARoom) {
    plat::SetManualClock(true, 100000);
    struct Step {
        const char* what;
        uint32_t advance;
        bool inRoom;
        intptr_t room;
        const char* password;
        std::vector<uint8_t> bytes;
    };
    // The first join goes out at 102000. Tries at 102400 and at 103000, exactly 1000 ms later,
    // send nothing; the one at 103001 does. The blocked tries do not restart the wait, nor does
    // the try inside a room, since the last step succeeds with no time added after it.
    const Step steps[] = {
        {"first join", 2000, false, 7001, "velmor", Wire().U16(0x00d9).U32(7001).Text("velmor", 8).bytes},
        {"still pending", 400, false, 7002, nullptr, {}},
        {"one second is not yet more", 600, false, 7002, nullptr, {}},
        {"given up after a second", 1, false, 7002, nullptr, Wire().U16(0x00d9).U32(7002).Zeros(8).bytes},
        {"in a room", 5000, true, 7003, nullptr, {}},
        {"eight bytes of a longer password", 0, false, 7003, "eastreach",
         Wire().U16(0x00d9).U32(7003).Raw({'e', 'a', 's', 't', 'r', 'e', 'a', 'c'}).bytes},
    };
    for (const Step& k : steps) {
        // An open window 28 is what counts as being in a room, so it is removed and then made
        // again only for the step that needs it.
        g_windowMgr.DeleteWindow(28);
        if (k.inRoom)
            g_windowMgr.MakeWindow(28);
        plat::AdvanceTime(k.advance);
        mode.SendMsg(modemsg::kJoinChatRoom, k.room, P(k.password), 0);
        // A step with no expected bytes passes after a short quiet read.
        EXPECT_EQ(SentLike(k.bytes), k.bytes) << k.what;
    }

    // The last step was outside a room, so window 28 is closed at this point.
    mode.SendMsg(modemsg::kLeaveChatRoom, 0, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "no room to leave";
    g_windowMgr.MakeWindow(28);
    mode.SendMsg(modemsg::kLeaveChatRoom, 0, 0, 0);
    EXPECT_EQ(Sent(2), Wire().U16(0x00e3).bytes);
}

// Message 58 checks the name for '#' and for length, while message 284 lets "Velmor#1" through.
// Both stop on a forbidden map with a chat line, and both stop without a word when the player
// already has a party.
TEST_F(SocialRequestsTest, ANewPartysNameIsCheckedBeforeItIsKept) {
    struct Case {
        const char* what;
        int message;
        bool forbidden, inParty;
        std::string name;
        const char* chat; // message string of the refusal line, or none
        const char* box;  // summary start of the box, or none
        const char* kept; // the party name afterwards
    };
    // 24 characters are one too many, because the 24-byte field needs a closing zero. substr(1)
    // drops one character to give the longest name accepted.
    const std::string longName(24, 'v');
    const Case cases[] = {
        {"forbidden here", 58, true, false, "Velmor Rangers", "m1387", nullptr, ""},
        {"in a party", 58, false, true, "Velmor Rangers", nullptr, nullptr, ""},
        {"a '#'", 58, false, false, "Velmor#1", nullptr, "m2839|", ""},
        {"24 bytes", 58, false, false, longName, nullptr, "m531|", ""},
        {"23 bytes", 58, false, false, longName.substr(1), nullptr, nullptr, "vvvvvvvvvvvvvvvvvvvvvvv"},
        {"from the creation window", 284, false, false, "Velmor#1", nullptr, nullptr, "Velmor#1"},
        {"from the creation window, forbidden", 284, true, false, "Velmor", "m1387", nullptr, ""},
        {"from the creation window, in a party", 284, false, true, "Velmor", nullptr, nullptr, ""},
    };
    for (const Case& k : cases) {
        // Starts each case without window 53, which would otherwise remain from a case that
        // succeeded. The spy has to be installed again because the assignment replaces the
        // manager.
        g_windowMgr = UIWindowMgr();
        spy.Install();
        TakeChat();
        g_partyState.m_partyName.clear();
        g_partyState.m_isPartyForbiddenMap = k.forbidden ? 1 : 0;
        g_partyState.m_partyList.clear();
        if (k.inParty)
            g_partyState.AddPartyMember(Member(2000002, "Tomas", "velmor.rsw"));
        ModalAnswerMode modal;
        modal.m_answer = 161;
        mode.SendMsg(k.message, P(k.name.c_str()), 0, 0);
        EXPECT_EQ(g_partyState.m_partyName, k.kept) << k.what;
        const auto chat = TakeChat();
        if (k.chat) {
            EXPECT_EQ(chat, (std::vector<std::pair<std::string, intptr_t>>{{k.chat, 0x6E96FF}})) << k.what;
        } else {
            EXPECT_TRUE(chat.empty()) << k.what;
        }
        // The count is asserted before the first box is read.
        ASSERT_EQ(modal.m_boxes.size(), k.box ? 1u : 0u) << k.what;
        if (k.box) {
            EXPECT_EQ(modal.m_boxes[0].rfind(k.box, 0), 0u) << k.what << ": " << modal.m_boxes[0];
        }
        const bool made = *k.kept != '\0';
        // Window 53 appears exactly when the name was kept, so a refusal leaves neither behind.
        EXPECT_EQ(g_windowMgr.GetWindow(53) != nullptr, made) << k.what;
    }
    EXPECT_TRUE(Sent().empty()) << "starting a party sends nothing yet";
}

// A name of 23 characters still fits with its zero, and 24 bring up a box even for the leader.
// Leading the party decides only whether the chat line is written: the same packet goes out
// without it.
TEST_F(SocialRequestsTest, AnInvitationByNameNeedsANameThatFitsAndTheLeaderSeesItGo) {
    struct Case {
        std::string name;
        bool leader;
        std::vector<uint8_t> bytes;
        std::vector<std::pair<std::string, intptr_t>> chat;
        size_t boxes;
    };
    const std::string name23(23, 'm');
    const Case cases[] = {
        {"Tomas", true, Wire().U16(0x02c4).Text("Tomas", 24).bytes, {{"Tomasm2059", 0xFFFF00}}, 0},
        {"Tomas", false, Wire().U16(0x02c4).Text("Tomas", 24).bytes, {}, 0},
        {name23, false, Wire().U16(0x02c4).Raw(std::vector<uint8_t>(23, 'm')).U8(0).bytes, {}, 0},
        {name23 + "m", true, {}, {}, 1},
    };
    for (const Case& k : cases) {
        g_partyState.m_isPartyLeader = k.leader ? 1 : 0;
        TakeChat();
        ModalAnswerMode modal;
        modal.m_answer = 161;
        mode.SendMsg(modemsg::kPartyInvitationName, P(k.name.c_str()), 0, 0);
        EXPECT_EQ(SentLike(k.bytes), k.bytes) << k.name;
        EXPECT_EQ(TakeChat(), k.chat) << k.name;
        ASSERT_EQ(modal.m_boxes.size(), k.boxes) << k.name;
        if (k.boxes) {
            EXPECT_EQ(modal.m_boxes[0].rfind("m531|", 0), 0u) << modal.m_boxes[0];
        }
    }
}

// The message carries just the name, and the account id in the packet comes from the member list.
// The same message is sent twice, before and after the leader flag is set, so the flag alone makes
// the difference.
TEST_F(SocialRequestsTest, OnlyTheLeaderExpelsAndThePacketNamesTheMembersAccount) {
    g_partyState.AddPartyMember(Member(2000001, "Mira", "velmor.rsw"));
    g_partyState.AddPartyMember(Member(2000002, "Tomas", "velmor.rsw"));
    mode.SendMsg(modemsg::kExpelPartyMember, P("Tomas"), 0, 0);
    EXPECT_TRUE(Sent().empty()) << "not the leader";
    g_partyState.m_isPartyLeader = 1;
    mode.SendMsg(modemsg::kExpelPartyMember, P("Tomas"), 0, 0);
    EXPECT_EQ(Sent(30), Wire().U16(0x0103).U32(2000002).Text("Tomas", 24).bytes);
}

// A plain member or a leader with no one else in the party leaves at once. Otherwise the outcome
// depends on who is online and where: a successor on this map, a refusal in the chat when the
// online members are elsewhere, or a question when nobody else is online.
TEST_F(SocialRequestsTest, LeavingThePartyHandsTheLeadOverOrAsksFirst) {
    EnterMap("velmor.rsw");
    const auto leave = Wire().U16(0x0100).bytes;
    const auto handOver = [](uint32_t id) { return Wire().U16(0x07da).U32(id).bytes; };
    struct Case {
        const char* what;
        bool leader;
        std::vector<CPartyMemberInfo> members;
        int memorial;
        int answer; // the box's answer when one is asked
        std::vector<uint8_t> bytes;
        std::vector<std::pair<std::string, intptr_t>> chat;
        const char* box;
    };
    // In the succession case Tomas is offline and Ilse is on another map, so Rook, 2000004, is
    // chosen before Wren, who would qualify too but stands later in the list. In the memorial case
    // the chat line is extra and the packet still goes out.
    const Case cases[] = {
        {"a member",
         false,
         {Member(2000001, "Mira", "velmor.rsw"), Member(2000002, "Tomas", "velmor.rsw")},
         0,
         0,
         leave,
         {},
         nullptr},
        {"a leader alone", true, {Member(2000001, "Mira", "velmor.rsw")}, 0, 0, leave, {}, nullptr},
        {"the first online member on this map takes the lead",
         true,
         {Member(2000001, "Mira", "velmor.rsw"), Member(2000002, "Tomas", "velmor.rsw", true),
          Member(2000003, "Ilse", "eastreach.rsw"), Member(2000004, "Rook", "velmor.rsw"),
          Member(2000005, "Wren", "velmor.rsw")},
         0,
         0,
         [&] {
             // The lead is handed over first and the leave packet follows, 6 + 2 = 8 bytes in that
             // order.
             auto b = handOver(2000004);
             b.insert(b.end(), leave.begin(), leave.end());
             return b;
         }(),
         {},
         nullptr},
        {"online members elsewhere only",
         true,
         {Member(2000001, "Mira", "velmor.rsw"), Member(2000003, "Ilse", "eastreach.rsw")},
         0,
         0,
         {},
         {{"m3273", 0xFF}},
         nullptr},
        {"nobody online, disband",
         true,
         {Member(2000001, "Mira", "velmor.rsw"), Member(2000002, "Tomas", "velmor.rsw", true)},
         0,
         164,
         leave,
         {},
         "m3257|"},
        {"nobody online, stay",
         true,
         {Member(2000001, "Mira", "velmor.rsw"), Member(2000002, "Tomas", "velmor.rsw", true)},
         0,
         165,
         {},
         {},
         "m3257|"},
        {"in a memorial dungeon",
         false,
         {Member(2000001, "Mira", "velmor.rsw")},
         2,
         0,
         leave,
         {{"m3027", 0xFF}},
         nullptr},
    };
    for (const Case& k : cases) {
        // AddPartyMember adds to the list, so the members of the previous case have to go first.
        g_partyState.m_partyList.clear();
        for (const CPartyMemberInfo& m : k.members)
            g_partyState.AddPartyMember(m);
        g_partyState.m_isPartyLeader = k.leader ? 1 : 0;
        g_windowState.m_memorialState = k.memorial;
        TakeChat();
        // Stands in for the box only where one is expected. With answer 164 the party is left,
        // with 165 nothing is sent.
        std::optional<ModalAnswerMode> modal;
        if (k.box) {
            modal.emplace();
            modal->m_answer = k.answer;
        }
        mode.SendMsg(modemsg::kLeaveParty, 0, 0, 0);
        EXPECT_EQ(SentLike(k.bytes), k.bytes) << k.what;
        EXPECT_EQ(TakeChat(), k.chat) << k.what;
        if (k.box) {
            ASSERT_EQ(modal->m_boxes.size(), 1u) << k.what;
            EXPECT_EQ(modal->m_boxes[0].rfind(k.box, 0), 0u) << modal->m_boxes[0];
        }
    }
}

// The window is closed according to the flag in the party state, not because it exists: with 0 it
// stays open, with 1 it is gone. The leave packet is the same both times.
TEST_F(SocialRequestsTest, LeavingClosesTheRecruitmentWindowTheGameStateMarksOpen) {
    for (const int open : {0, 1}) {
        g_windowMgr.MakeWindow(208);
        g_partyState.m_partyBookingData.m_windowFlag = open;
        mode.SendMsg(modemsg::kLeaveParty, 0, 0, 0);
        EXPECT_EQ(Sent(2), Wire().U16(0x0100).bytes);
        EXPECT_EQ(g_windowMgr.GetWindow(208) == nullptr, open == 1);
    }
}

// The two menu messages take their target from the chat menu's stored id and pass only the
// minutes. Lowering sends 0 in the direction byte and raising sends 1.
TEST_F(SocialRequestsTest, ChatBansOfTheMenuActorAndTheServerThatTakesNone) {
    mode.Chat().menu.m_menuTargetId = 2000011;
    {
        ModalAnswerMode modal;
        modal.m_answer = 161;
        mode.SendMsg(modemsg::kLowerChatBanMenuActor, 30, 0, 0);
        EXPECT_EQ(Sent(9), Wire().U16(0x0149).U32(2000011).U8(0).U16(30).bytes);
        EXPECT_EQ(modal.m_boxes.size(), 1u) << "the log's answer to the reduction";
    }
    mode.SendMsg(modemsg::kRaiseChatBanMenuActor, 60, 0, 0);
    EXPECT_EQ(Sent(9), Wire().U16(0x0149).U32(2000011).U8(1).U16(60).bytes);

    // The server type is a global that the fixture does not restore, so it is put back by hand.
    // The check in between is an expectation, which does not leave the test early.
    const int serverType = g_serverType;
    g_serverType = 3;
    mode.SendMsg(modemsg::kChatBan, 2000011, 1, 60);
    EXPECT_TRUE(Sent().empty());
    g_serverType = serverType;
}

// Message 262 makes window 168 and message 268 makes window 169, and neither sends a packet.
TEST_F(SocialRequestsTest, TheRecruitmentWindowsAreMadeOnRequest) {
    for (const auto& [message, window] : {std::pair{262, 168}, std::pair{268, 169}}) {
        mode.SendMsg(message, 0, 0, 0);
        EXPECT_NE(g_windowMgr.GetWindow(window), nullptr) << message;
    }
    EXPECT_TRUE(Sent().empty());
}
