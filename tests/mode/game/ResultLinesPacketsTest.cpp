// The map server's answers that the player reads as a chat line: results of requests (a chat room,
// a party, a friend, blocking whispers, identifying and repairing, an upgrade, a pet's evolution,
// a macro report, a captcha upload, a store of one's own) and notices (experience, the user count,
// ammunition, rentals), each by its result codes, from the loopback map server.
#include "ResultWire.h"
#include "ZonePacketFixture.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "state/GuildInfo.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace resultwire;
using Lines = std::vector<std::pair<std::string, uint32_t>>;

// Sends result packets built by the resultwire helpers through the loopback server and compares
// the chat it leaves, both text and colour. The bulk of the work is tables of packet and expected
// lines run by ExpectLines, where an empty list demands silence. Results that also change
// something (a window, the friend list, an item's flag, the guild's money, the running loop) are
// sent apart from the tables or last in them, so that the checks after a table can show the
// refusals changed nothing. The cases of a table share one fixture, so state left by one packet is
// there for the next.
constexpr uint32_t kRedLine = 0x0000FF;
constexpr uint32_t kCyanLine = 0xFFFF00;
constexpr uint32_t kYellowLine = 0x00FFFF;
constexpr uint32_t kPaleLine = 0x64FFFF;

class ResultLinesPacketsTest : public ZonePacketTest {
  protected:
    std::string M(int id) { return Msg(id); }
    /// Each packet on its own, with the lines it showed.
    void ExpectLines(const std::vector<std::pair<Bytes, Lines>>& cases, const char* family) {
        // The packets run in table order on the same mode, and TakeChat is compared as a whole
        // list, so an extra line fails just as a missing one does. The case number in the message
        // is the index into the braces, counted from 0.
        for (size_t i = 0; i < cases.size(); ++i) {
            Receive({cases[i].first});
            EXPECT_EQ(TakeChat(), cases[i].second) << family << ", case " << i;
        }
    }
};

TEST_F(ResultLinesPacketsTest, ChatRoomsAndPartiesAnswerByResult) {
    // Codes without a line sit between codes that have one (joining: 3 between 2 and 4), so
    // silence is checked inside the range and not just past its end. The success code 0 of the
    // room and the party is left out here because it opens windows; it is sent below.
    ExpectLines({{ChatRoomCreated(1), {{M(65), kRedLine}}},
                 {ChatRoomCreated(2), {{M(66), kRedLine}}},
                 {ChatRoomCreated(3), {}},
                 {ChatRoomJoinFailed(0), {{M(67), kRedLine}}},
                 {ChatRoomJoinFailed(1), {{M(7), kRedLine}}},
                 {ChatRoomJoinFailed(2), {{M(68), kRedLine}}},
                 {ChatRoomJoinFailed(3), {}},
                 {ChatRoomJoinFailed(4), {{M(55), kRedLine}}},
                 {ChatRoomJoinFailed(7), {{M(434), kRedLine}}},
                 {ChatRoomJoinFailed(8), {}},
                 {PartyCreated(1), {{M(78), kRedLine}}},
                 {PartyCreated(3), {{M(1387), kRedLine}}},
                 {PartyCreated(4), {}},
                 {PartyInvite00FD("Bryn", 0), {{M(80), kRedLine}}},
                 {PartyInvite00FD("Bryn", 1), {{"Bryn" + M(2060), kRedLine}}},
                 {PartyInvite00FD("Bryn", 2), {{"Bryn" + M(2061), kCyanLine}}},
                 {PartyInvite00FD("Bryn", 6), {}},
                 {PartyInvite02C5("Bryn", 8), {{M(1388), kRedLine}}},
                 {PartyInvite02C5("Bryn", 11), {{M(3226), kRedLine}}},
                 // The 32-bit result is read whole: its low byte alone would be answer 1.
                 {PartyInvite02C5("Bryn", 0x101), {}},
                 {PartyInviteOption(1), {{M(1325), kPaleLine}}},
                 {PartyInviteOption(0), {{M(1326), kPaleLine}}}},
                "chat rooms and parties");
    // The table's last two packets carry 1 and then 0, so the flag read here is what the second
    // one left.
    EXPECT_EQ(g_partyState.m_refusePartyInvite, 0);

    // A room made: the window shows the player as its owner; a party made: its window opens.
    mode->m_isChatRoomReqPending = 1;
    // Both packets go in one Receive, so the expected chat also fixes their order: the room's
    // line, then the party's.
    Receive({ChatRoomCreated(0), PartyCreated(0)});
    EXPECT_EQ(TakeChat(), (Lines{{M(64), kCyanLine}, {M(77), kCyanLine}}));
    EXPECT_EQ(mode->m_isChatRoomReqPending, 0);
    // This one is an ASSERT because window 28 is dereferenced below.
    ASSERT_NE(WindowMgrSpy::Window(28), nullptr);
    EXPECT_NE(WindowMgrSpy::Window(34), nullptr);
    Receive({ChatRoomRole(1, "Bryn")});
    const auto& roleMsgs = WindowMgrSpy::Window(28)->m_msgs;
    ASSERT_FALSE(roleMsgs.empty());
    // Just the newest message is compared, so whatever the window was told when it opened does not
    // matter. The 1 in b is the role from the packet.
    EXPECT_EQ(std::make_pair(roleMsgs.back().msg, roleMsgs.back().b), std::make_pair(46, intptr_t{1}));
}

TEST_F(ResultLinesPacketsTest, AFriendAddedIsKeptAndARefusalNamesThePlayer) {
    // Own texts replace the numbered ones so that the place of the name can be seen: 821 and 822
    // take it through %s, 819 has none. Message 3450 is not overridden, so its case still compares
    // through M.
    folder.Write("data/msgStringTable.txt",
                 vel::test::NumberedMsgStrings(kMsgStringCount - 1,
                                               {{821, "%s is a friend"}, {822, "%s refused"}, {819, "list full"}}));
    // The load has to come after the write, or the expected texts would not be in the table yet.
    LoadMsgStringTable();
    ExpectLines({{FriendAdded(1, 2000002, 150002, "Bryn"), {{"Bryn refused", kRedLine}}},
                 {FriendAdded(2, 2000002, 150002, "Bryn"), {{"list full", kRedLine}}},
                 {FriendAdded(5, 2000002, 150002, "Bryn"), {}},
                 {FriendAdded(8, 2000002, 150002, "Bryn"), {{M(3450), kRedLine}}},
                 {FriendAdded(0, 2000002, 150002, "Bryn"), {{"Bryn is a friend", kCyanLine}}}},
                "friends");
    // The accepted answer is the table's last case, so a size of 1 also proves that the four
    // results before it added nobody.
    ASSERT_EQ(g_partyState.m_friendList.size(), 1u);
    EXPECT_EQ(g_partyState.m_friendList.front().m_accountId, 2000002);
    EXPECT_EQ(g_partyState.m_friendList.front().m_charId, 150002);
    EXPECT_EQ(g_partyState.m_friendList.front().m_strName, "Bryn");
}

TEST_F(ResultLinesPacketsTest, BlockingAnswersFollowTheNameAndClearThePendingRequest) {
    // The 0x00d1 answer holds just a kind and a result, so the name in its line must come from the
    // mode. It is set once for several cases and therefore has to outlive an answer.
    // ChatBlockResult brings its own name, which is why those lines say Tova.
    mode->m_whisperBlockName = "Bryn";
    const std::vector<std::pair<Bytes, Lines>> cases = {
        {IgnoreResult(0, 0), {}},
        {IgnoreResult(0, 1), {{"Bryn" + M(194), kYellowLine}}},
        {IgnoreResult(0, 2), {{"Bryn" + M(195), kYellowLine}}},
        {IgnoreResult(1, 0), {{"Bryn" + M(196), kYellowLine}}},
        {IgnoreResult(1, 2), {{"Bryn" + M(198), kYellowLine}}},
        {IgnoreAllResult(0, 1), {{M(3428), kYellowLine}}},
        {IgnoreAllResult(1, 0), {{M(3429), kYellowLine}}},
        {IgnoreAllResult(1, 2), {}},
        {ChatBlockResult("Tova", 0, 2), {{"Tova" + M(3391), kYellowLine}}},
        {ChatBlockResult("Tova", 1, 0), {{"Tova" + M(3392), kYellowLine}}},
        {ChatBlockResult("Tova", 2, 0), {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Raised again before each packet because the one before cleared it. The cases that show
        // no line check that a silent answer ends the wait too.
        mode->m_whisperBlockRequested = 1;
        Receive({cases[i].first});
        EXPECT_EQ(TakeChat(), cases[i].second) << i;
        EXPECT_EQ(mode->m_whisperBlockRequested, 0) << i;
    }
}

TEST_F(ResultLinesPacketsTest, ItemWorkResultsAndTheIdentifiedItem) {
    CItemRecord r;
    // Index 7 is what the identify and repair packets name; the flag m_isIdentified is not set
    // here and must read 0 until a result of 0 comes.
    r.m_index = 7;
    r.SetItemId(1201);
    r.m_type = 5;
    r.m_count = 1;
    g_itemState.m_inventoryList.push_back(r);
    ExpectLines({{IdentifyResult(7, 1), {{M(492), kRedLine}}},
                 {IdentifyResult(7, 2), {}},
                 {RepairResult(7, 0), {{M(813), kCyanLine}}},
                 {RepairResult(7, 1), {{M(814), kRedLine}}},
                 {RepairResult(7, 2), {}},
                 {UpgradeResult(0, 1201), {{M(911), 0xFFFF00}}},
                 {UpgradeResult(1, 1201), {{M(912), 0xCDCD00}}},
                 {UpgradeResult(3, 1201), {{M(914), 0xC8C8FF}}},
                 {UpgradeResult(4, 1201), {}},
                 {MvpItemOverweight(), {{M(147), kRedLine}}}},
                "item work");
    CItemRecord held;
    // Results 1 and 2 have both been sent by now, and neither may have identified the item.
    g_itemState.FindInventoryItemByIndex(held, 7);
    EXPECT_EQ(held.m_isIdentified, 0);
    Receive({IdentifyResult(7, 0)});
    EXPECT_EQ(TakeChat(), (Lines{{M(491), kCyanLine}}));
    // The record is a local copy filled by the lookup, so it must be fetched again to see the
    // change.
    g_itemState.FindInventoryItemByIndex(held, 7);
    EXPECT_EQ(held.m_isIdentified, 1);
}

TEST_F(ResultLinesPacketsTest, PetEvolutionMacroReportsAndCaptchaUploads) {
    // A job other than -1 has to be in place, otherwise the clearing by result 6 could not be told
    // from the starting value.
    g_companionState.m_petJob = 1002;
    ExpectLines({{PetEvolution(0), {{M(2571), kRedLine}}},
                 {PetEvolution(5), {{M(2576), kRedLine}}},
                 {PetEvolution(7), {}},
                 {MacroReportResult(0), {{M(2877), kRedLine}}},
                 {MacroReportResult(2), {{M(2879), kRedLine}}},
                 {MacroReportResult(3), {}},
                 {featurewire::UploadReply("KEY1", 1), {{M(2882), kRedLine}}},
                 {featurewire::UploadReply("KEY1", 2), {}},
                 // Without the registration window there is no picture to send.
                 {featurewire::UploadReply("KEY1", 0), {{M(2881), kRedLine}}}},
                "pets, macros, captchas");
    // Results 0, 5 and 7 have passed: two with a line, one silent, and the pet is still the old
    // one.
    EXPECT_EQ(g_companionState.m_petJob, 1002);
    Receive({PetEvolution(6)});
    EXPECT_EQ(TakeChat(), Lines{});
    EXPECT_EQ(g_companionState.m_petJob, -1) << "an evolved pet is a new pet";
}

TEST_F(ResultLinesPacketsTest, TheUserCountOfOneServiceIsABracketNotTheNumber) {
    // The service type is a global that other tests read, so it is kept here and put back at the
    // end.
    const int service = g_serviceType;
    // Type 3 selects the brackets, whose upper ends are inclusive: 1000 still gives 825 and 1001
    // gives 826, 10000 gives 828 and 10001 gives 829. The count 0x20000 + 500 is 131572 and would
    // fall in the top bracket if read whole; its low 16 bits are 500, hence 825.
    g_serviceType = 3;
    // Only the count's low 16 bits are read for the bracket.
    ExpectLines({{UserCount(0), {{M(825), kYellowLine}}},
                 {UserCount(1000), {{M(825), kYellowLine}}},
                 {UserCount(1001), {{M(826), kYellowLine}}},
                 {UserCount(3000), {{M(826), kYellowLine}}},
                 {UserCount(6000), {{M(827), kYellowLine}}},
                 {UserCount(10000), {{M(828), kYellowLine}}},
                 {UserCount(10001), {{M(829), kYellowLine}}},
                 {UserCount(0x10000 + 20000), {{M(829), kYellowLine}}},
                 {UserCount(0x20000 + 500), {{M(825), kYellowLine}}}},
                "user count brackets");
    g_serviceType = service;
}

TEST_F(ResultLinesPacketsTest, NoticesOfExperienceUsersAmmunitionAndGuildMoney) {
    // Experience notices are shown for the player's own account alone: the same notice with me + 1
    // expects nothing, as does an amount of 0.
    const uint32_t me = g_identityState.m_accountId;
    ExpectLines({{ExpNotice(me, 500, 1, 0), {{M(1613) + M(1615), kYellowLine}}},
                 {ExpNotice(me, -20, 2, 1), {{M(1614) + M(1616), 0xBE58BE}}},
                 {ExpNotice(me, 7, 3, 0), {{M(1615), kYellowLine}}},
                 {ExpNotice(me, 0, 1, 0), {}},
                 {ExpNotice(me + 1, 500, 1, 0), {}},
                 {MvpExp(900), {{M(145) + M(146), kCyanLine}}},
                 {UserCount(5000), {{M(178), kYellowLine}}},
                 {AmmoNotice(0), {{M(242), kRedLine}}},
                 {AmmoNotice(2), {{M(244), 0xFFFF64}}},
                 {AmmoNotice(3), {{M(245), 0xFFFF64}}},
                 {AmmoNotice(4), {}},
                 {GuildMoneyResult(2), {{M(685), 0x2323FA}}},
                 {GuildMoneyResult(4), {{M(694), 0x2323FA}}},
                 {GuildMoneyResult(5), {}},
                 {QuitAnswer(1), {{M(502), kRedLine}}},
                 {QuitAnswer(2), {}}},
                "notices");
    // A job that shoots its ammunition by another name.
    g_playerState.m_job = 24;
    Receive({AmmoNotice(3)});
    EXPECT_EQ(TakeChat(), (Lines{{M(1175), 0xFFFF64}}));
    // The deposit the player asked for joins the guild's money once it is accepted.
    g_guildInfo.m_nMoney = 1000;
    // The result packet is a single byte without an amount, so the sum must come from this field:
    // 1000 + 250 = 1250. It has to fall back to 0 afterwards, or a later acceptance would add the
    // same deposit again.
    g_partyState.m_guildDepositPending = 250;
    Receive({GuildMoneyResult(1)});
    EXPECT_EQ(g_guildInfo.m_nMoney, 1250);
    EXPECT_EQ(g_partyState.m_guildDepositPending, 0);
    g_guildInfo.m_nMoney = 0;
    // Quitting allowed: the connection ends and so does the program's loop.
    g_modeMgr.m_isRunning = 1;
    // Sent after the other notices because it ends the connection they arrive through.
    Receive({QuitAnswer(0)});
    EXPECT_FALSE(CVelConnection::GetInstance().IsConnected());
    EXPECT_EQ(g_modeMgr.m_isRunning, 0);
    EXPECT_EQ(mode->m_isLooping, 0);
    // The mode manager is a global, so its running flag is raised again for whatever runs next.
    g_modeMgr.m_isRunning = 1;
}

TEST_F(ResultLinesPacketsTest, RentalsTellTheirTimeAndAnExpiredOneLeavesTheInventory) {
    // The expiry packet at the end names this inventory index and must find an item there to
    // remove.
    CItemRecord r;
    r.m_index = 9;
    r.SetItemId(2301);
    r.m_count = 1;
    g_itemState.m_inventoryList.push_back(r);
    folder.Write("data/msgStringTable.txt",
                 vel::test::NumberedMsgStrings(kMsgStringCount - 1, {{1256, "%s: %d min"},
                                                                     {1270, "%s: %d s"},
                                                                     {1257, "%s: last minute"},
                                                                     {1258, "%s expired"}}));
    LoadMsgStringTable();
    // Each line goes to the chat and to the detached chat windows (message 19).
    const auto lines = [this] {
        // The texts are copied out before TakeChat is called, and the expectations below list just
        // what came since the previous call.
        std::vector<std::string> out;
        for (const WindowMgrSpy::Sent& s : windowMgr.m_sent)
            if (s.msg == 19)
                out.push_back(s.text);
        TakeChat();
        return out;
    };
    // 119 seconds are 1 whole minute (119 / 60), and reaching the last minute adds a second line.
    // Below a minute the seconds themselves are shown, so 59 gives "59 s", while 600 gives 10
    // minutes and no second line. The item's name is empty in this set-up, so the lines begin at
    // the colon.
    Receive({RentalTime(2301, 119)});
    EXPECT_EQ(lines(), (std::vector<std::string>{": 1 min", ": last minute"}));
    Receive({RentalTime(2301, 59), RentalTime(2301, 600)});
    EXPECT_EQ(lines(), (std::vector<std::string>{": 59 s", ": 10 min"}));
    Receive({RentalExpired(9, 2301)});
    EXPECT_EQ(lines(), std::vector<std::string>{" expired"});
    EXPECT_FALSE(g_itemState.HasInventoryIndex(9));
}

} // namespace
