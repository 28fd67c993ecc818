// The party list and its members, the guild record and guild chat, and the clan, from the
// loopback map server through the real pump; and the test server's "~party", "~guild" and "~clan".
#include "ChatWire.h"
#include "ImageFiles.h"
#include "LoginService.h"
#include "RealWindow.h"
#include "ZonePacketFixture.h"
#include "actor/Pc.h"
#include "actor/Player.h"
#include "data/tables/ClanInfoMgr.h"
#include "data/tables/WordFilter.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/chat/ModeChat.h"
#include "mode/game/names/NameCaches.h"
#include "state/GameStateAchievements.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateParty.h"
#include "state/GameStateSkills.h"
#include "state/GuildInfo.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIGage.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/party/UIMiniPartyWnd.h"
#include "world/World.h"

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>

namespace {

using namespace chatwire;

// Gives the tests a player named Aldric, a clan manager and an empty guild record. A test hands
// packets to Receive and then looks at the global party, guild and clan state, at the mode's
// caches and at the windows. Texts() and TakeChat() empty the chat as they read it, so each check
// sees only the lines that came since the one before.
class PartyPacketsTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        // Packets that name a character, such as the one for leaving the guild, are matched with
        // this name to tell whether the player is meant.
        g_characterState.m_charName = "Aldric";
        CClanInfoMgr::CreateInstance();
        g_guildInfo.Reset();
    }
    void TearDown() override {
        CClanInfoMgr::DestroyInstance();
        g_guildInfo.Reset();
        // Guild packets that belong to a page are dropped while its flag is 0. A flag left at 1
        // would let the next test take packets it expects to be ignored.
        g_guildInfo.m_bInfoRequested = g_guildInfo.m_bMembersRequested = 0;
        // These switches are global too; left on, they would hide the chat lines that later tests
        // wait for.
        g_cmdSwitches.hideTalkMsg = g_cmdSwitches.hideTalkMsg2 = 0;
        ZonePacketTest::TearDown();
    }
    // Returns the names in list order, so a comparison checks the order of the members as well.
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const CPartyMemberInfo& m : g_partyState.m_partyList)
            out.push_back(m.m_strName);
        return out;
    }
};

TEST_F(PartyPacketsTest, PartyListsTakeTheirWholeEntriesOnly) {
    // The fifth field is the role, 0 for the leader and 1 for a plain member, and the sixth is 1
    // for a member who is offline.
    const Member aldric{2000001, 150001, "Aldric", "demo.gat", 1, 0},
        bryn{2000002, 150900, "Bryn", "demo.gat", 0, 0};
    Receive({PartyList(true, "Velmor Wanderers", {aldric, bryn})});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Aldric", "Bryn"}));
    // The player's entry as a plain member leaves the leader flag as it was.
    EXPECT_EQ(g_partyState.m_isPartyLeader, 0);
    EXPECT_EQ(g_partyState.m_partyList.back().m_charId, 150900);
    // The packet says "demo.gat", but the record holds the .rsw name, the form in which the mode
    // keeps its own map name.
    EXPECT_EQ(g_partyState.m_partyList.back().m_strMapName, "demo.rsw");
    // A list without members still brings the party's name and clears the members of the list
    // before.
    Receive({PartyList(true, "Lonely", {})});
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(g_partyState.m_partyName, "Lonely");
    Receive({PartyList(false, "Two", {aldric, bryn}, 10)});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Aldric", "Bryn"}));
    // This form of the list leaves the character id at 0, while job and level still arrive.
    EXPECT_EQ(g_partyState.m_partyList.back().m_charId, 0);
    EXPECT_EQ(g_partyState.m_partyList.back().m_job, 7);
    EXPECT_EQ(g_partyState.m_partyList.back().m_level, 9);
}

TEST_F(PartyPacketsTest, TheLeadersListMakesACompactWindowForEachMemberWithAKeptPlace) {
    const Member aldric{2000001, 150001, "Aldric", "demo.gat", 0, 0},
        bryn{2000002, 150900, "Bryn", "demo.gat", 1, 0};
    Receive({PartyList(true, "Velmor Wanderers", {aldric, bryn})});
    EXPECT_TRUE(g_windowMgr.m_miniPartyWnds.empty()) << "no member was given a panel";
    // A window is made only for an account that has a place. This gives Bryn place 3, and the next
    // list opens the window there.
    g_partyState.AddMiniPartySlot(2000002, 3);
    Receive({PartyList(true, "Velmor Wanderers", {aldric, bryn})});
    // The same list a second time must reuse the window instead of adding another.
    Receive({PartyList(true, "Velmor Wanderers", {aldric, bryn})});
    // Aldric stands in this list with role 0, which makes the player the leader.
    EXPECT_EQ(g_partyState.m_isPartyLeader, 1);
    std::vector<std::pair<int, int>> shown;
    for (const UIMiniPartyWnd* w : g_windowMgr.m_miniPartyWnds)
        shown.emplace_back(w->m_member.m_accountId, w->m_slot);
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{2000002, 3}})) << "one window, at its place";
}

// The job and base level a party list gives each member, and those the member-values packet
// changes, are what the member's compact window shows.
TEST_F(PartyPacketsTest, AMembersJobAndLevelFromThePartyPacketsShowInItsCompactWindow) {
    Member bryn{2000002, 150900, "Bryn", "demo.gat", 1, 0};
    bryn.job = 4008;
    bryn.level = 87;
    g_partyState.AddMiniPartySlot(2000002, 3);
    Receive({PartyList(true, "Velmor Wanderers", {{2000001, 150001, "Aldric", "demo.gat", 0, 0}, bryn})});
    // Returns a marker text when the panel is missing, because the ASSERT macros cannot be used in
    // a function that returns a value. The comparison then fails without following a null pointer.
    const auto shown = [] {
        EXPECT_EQ(g_windowMgr.m_miniPartyWnds.size(), 1u);
        UIMiniPartyWnd* panel =
            g_windowMgr.m_miniPartyWnds.empty() ? nullptr : g_windowMgr.m_miniPartyWnds.front();
        if (!panel || !panel->m_entry)
            return std::string("no panel");
        return panel->m_entry->ShownText(panel->GetMemberInfo());
    };
    ASSERT_EQ(g_partyState.m_partyList.back().m_job, 4008);
    // Eleven characters reach up to and including the bracket, so the text behind it is not part
    // of the check.
    EXPECT_EQ(shown().substr(0, 11), "Lv.87 Bryn(");
    Receive({PartyMemberValues(2000002, 4009, 88)});
    EXPECT_EQ(g_partyState.m_partyList.back().m_job, 4009);
    EXPECT_EQ(shown().substr(0, 11), "Lv.88 Bryn(");
}

// A member's HP from the server reaches the compact window the player keeps for that member,
// while the member stands in sight; others' HP leaves it alone.
TEST_F(PartyPacketsTest, AMembersHpFillsTheGaugeOfItsCompactWindow) {
    const Member aldric{2000001, 150001, "Aldric", "demo.gat", 0, 0},
        bryn{2000002, 150900, "Bryn", "demo.gat", 1, 0};
    // The member's actor has to be in the world before the HP arrives, since the gauge follows
    // only members in sight.
    ASSERT_NE(PutActor<CPc>(2000002, 1), nullptr);
    g_partyState.AddMiniPartySlot(2000002, 3);
    Receive({PartyList(true, "Velmor Wanderers", {aldric, bryn})});
    ASSERT_EQ(g_windowMgr.m_miniPartyWnds.size(), 1u);
    UIMiniPartyWnd* panel = g_windowMgr.m_miniPartyWnds.front();
    ASSERT_NE(panel->m_entry, nullptr);
    ASSERT_NE(panel->m_entry->m_gauge, nullptr);
    Receive({zonewire::MemberHp(2000002, 300, 1200)});
    EXPECT_EQ(panel->m_entry->m_gauge->m_hp, 300);
    EXPECT_EQ(panel->m_entry->m_gauge->m_maxHp, 1200);
    // The shorter form of the HP packet must reach the same gauge.
    Receive({zonewire::MemberHpShort(2000002, 250, 1200)});
    EXPECT_EQ(panel->m_entry->m_gauge->m_hp, 250);
    // The account here is the player's, which has no compact window; Bryn's gauge must stay at
    // 250.
    Receive({zonewire::MemberHp(2000001, 5, 10)});
    EXPECT_EQ(panel->m_entry->m_gauge->m_hp, 250) << "another member's HP";
}

TEST_F(PartyPacketsTest, AMemberAwayFromThePlayersMapLosesItsMark) {
    // The mode's map name ends in .rsw and the packets' names in .gat, so the two can only match
    // when the extension is left out of the comparison.
    std::snprintf(mode->m_mapName, sizeof mode->m_mapName, "%s", "demo.rsw");
    struct Case {
        const char* what;
        std::string map;
        uint8_t offline;
        bool keepsMark;
    } cases[] = {
        {"the same map by another extension", "demo.gat", 0, true},
        {"another map", "demo2.gat", 0, false},
        {"offline", "demo.gat", 1, false},
    };
    for (const Case& c : cases) {
        // The mark is set again for each case, because the case before may have removed it.
        mode->m_partyMarks[2000002] = {};
        Receive({PartyMember({2000002, 150900, "Bryn", c.map, 1, c.offline}, "Velmor Wanderers", 1, 0)});
        EXPECT_EQ(mode->m_partyMarks.count(2000002) == 1, c.keepsMark) << c.what;
    }
    // The last two values of the packet, 1 and 0, are kept as the party's options in that order.
    EXPECT_EQ(g_partyState.m_partyOptionFlags, (std::array<int, 2>{1, 0}));
    // Three packets about one account update a single entry rather than adding three.
    EXPECT_EQ(Names(), std::vector<std::string>{"Bryn"});
}

TEST_F(PartyPacketsTest, TheOlderPartyPacketsKeepTheListTheLeaderAndTheMarks) {
    std::snprintf(mode->m_mapName, sizeof mode->m_mapName, "%s", "demo.rsw");
    const Member aldric{2000001, 0, "Aldric", "demo.gat", 0, 0}, bryn{2000002, 0, "Bryn", "demo.gat", 1, 0},
        tova{2000003, 0, "Tova", "demo2.gat", 1, 1};
    // Whole 46-byte entries only; the player's entry as leader makes the player the leader.
    Bytes list = PartyList00FB("Velmor Wanderers", {aldric, bryn});
    // 45 zero bytes are one short of an entry, so the reader must stop after Bryn and not make a
    // third, nameless member.
    list.insert(list.end(), 45, 0);
    // The length stands behind the two-byte packet id, low byte first. The list was lengthened by
    // hand, so the length has to follow; writing the low byte is enough while the packet stays
    // under 256 bytes.
    list[2] = static_cast<uint8_t>(list.size());
    Receive({list});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Aldric", "Bryn"}));
    EXPECT_EQ(g_partyState.m_partyName, "Velmor Wanderers");
    EXPECT_EQ(g_partyState.m_isPartyLeader, 1);
    EXPECT_EQ(g_partyState.m_partyList.back().m_strMapName, "demo.rsw");
    // An empty list of this form also takes the leadership away from the player.
    Receive({PartyList00FB("Lonely", {})});
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(g_partyState.m_isPartyLeader, 0);

    // A member elsewhere or offline loses the mark; one on the player's map keeps it.
    struct Case {
        Member member;
        bool keepsMark;
    } cases[] = {{bryn, true}, {tova, false}, {{2000004, 0, "Brann", "demo.gat", 1, 1}, false}};
    // Tova is both elsewhere and offline, while Brann is on the player's map and only offline, so
    // being offline is enough to lose the mark.
    for (const Case& c : cases) {
        mode->m_partyMarks[static_cast<int>(c.member.accountId)] = {};
        Receive({PartyMemberInfo(c.member, "Velmor Wanderers")});
        EXPECT_EQ(mode->m_partyMarks.count(static_cast<int>(c.member.accountId)) == 1, c.keepsMark)
            << c.member.name;
    }
    // The player's entry comes back with role 0 and restores the leadership. New members go to the
    // end of the list, so Aldric stands last.
    Receive({PartyMemberInfo(aldric, "Velmor Wanderers")});
    EXPECT_EQ(g_partyState.m_isPartyLeader, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bryn", "Tova", "Brann", "Aldric"}));

    // The leadership moves only to a member.
    Receive({PartyLeaderChanged(2000001, 2000099)});
    // Account 2000099 is not in the list, so the packet changes no role and writes no line.
    EXPECT_EQ(g_partyState.m_isPartyLeader, 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    Receive({PartyLeaderChanged(2000001, 2000002)});
    EXPECT_EQ(g_partyState.m_isPartyLeader, 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(1552)});
    // The list order is Bryn, Tova, Brann, Aldric. Bryn takes role 0 and Aldric drops to 1, while
    // the other two keep theirs.
    std::vector<int> roles;
    for (const CPartyMemberInfo& m : g_partyState.m_partyList)
        roles.push_back(m.m_nRole);
    EXPECT_EQ(roles, (std::vector<int>{0, 1, 1, 1}));
}

// The places of the member windows outlive the session: a party list puts each member's window
// where this character's saved places say, and leaving the map writes the places back.
TEST_F(PartyPacketsTest, APartyListRestoresTheSavedMiniPartyPlacesAndTheExitSavesThem) {
    const Member aldric{2000001, 150001, "Aldric", "demo.gat", 0, 0},
        bryn{2000002, 150900, "Bryn", "demo.gat", 1, 0};
    // A line starts with the name of the character it belongs to and ends with an account id and
    // its place. Aldric's line must be used and Tova's skipped.
    folder.Write("savedata/MiniPartyInfo.lua", "{Aldric,1,2000002,3}\n{Tova,1,2000001,5}\n");
    Receive({PartyList(true, "Velmor Wanderers", {aldric, bryn})});
    // Gives -1 for an account without a window, which no saved place in this test equals.
    const auto slotOf = [](int accountId) {
        for (const UIMiniPartyWnd* w : g_windowMgr.m_miniPartyWnds)
            if (w->m_member.m_accountId == accountId)
                return w->m_slot;
        return -1;
    };
    EXPECT_EQ(slotOf(2000002), 3) << "the place this character saved";
    EXPECT_NE(slotOf(2000001), 5) << "another character's places are not this one's";

    // The places are written on exit, so the file can be read only after this call.
    mode->OnExit();
    mode.reset();
    std::ifstream in("savedata/MiniPartyInfo.lua", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The file is written anew with the player's line alone; Tova's line is no longer in it.
    EXPECT_EQ(text.str(), "{Aldric,1,2000002,3}\n");
}

TEST_F(PartyPacketsTest, LeavingTheParty) {
    const Member aldric{2000001, 0, "Aldric", "demo.gat", 0, 0}, bryn{2000002, 0, "Bryn", "demo.gat", 1, 0};
    Receive({PartyList00FB("Velmor Wanderers", {aldric, bryn})});
    mode->m_partyMarks[2000002] = {};
    // 2000003 is not in the party. Its mark shows the difference between a member leaving, which
    // removes that member's mark only, and the player leaving, which removes them all.
    mode->m_partyMarks[2000003] = {};
    // Results 2 and 3 only say why nobody left, even for the player.
    Receive({PartyMemberLeft(2000001, "Aldric", 2), PartyMemberLeft(2000002, "Bryn", 3)});
    EXPECT_EQ(Texts(), (std::vector<std::string>{Msg(1872), Msg(1873)}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Aldric", "Bryn"}));
    // Result 1 does remove the member, and with it the mark of that account.
    Receive({PartyMemberLeft(2000002, "Bryn", 1)});
    EXPECT_EQ(Names(), std::vector<std::string>{"Aldric"});
    EXPECT_EQ(mode->m_partyMarks.count(2000002), 0u);
    EXPECT_EQ(mode->m_partyMarks.count(2000003), 1u);
    // Opened only to see that it is closed when the player leaves the party.
    g_windowMgr.MakeWindow(53);
    Receive({PartyMemberLeft(2000001, "Aldric", 0)});
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(mode->m_partyMarks.empty());
    EXPECT_EQ(g_windowMgr.GetWindow(53), nullptr);
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(84)});
}

TEST_F(PartyPacketsTest, TheFriendListTakesCachedNamesAndStatesFollow) {
    // The name cache goes by character id, not by account id. Only the first of the two friends is
    // in it, so the second starts without a name.
    mode->m_charNames[150900] = "Bryn";
    Receive({FriendList({{2000002, 150900}, {2000003, 150901}})});
    ASSERT_EQ(g_partyState.m_friendList.size(), 2u);
    EXPECT_EQ(g_partyState.m_friendList.front().m_strName, "Bryn");
    EXPECT_EQ(g_partyState.m_friendList.front().m_bOffline, 1) << "offline until told otherwise";
    EXPECT_EQ(g_partyState.m_friendList.back().m_strName, "") << "asked of the server";
    // The state packet fills in the missing name, and state 0 means online. 2000009 is on nobody's
    // list here, so it must not be added as a friend.
    Receive({FriendState(2000003, 150901, 0, "Tova"), FriendState(2000009, 150909, 0, "Nobody")});
    EXPECT_EQ(g_partyState.m_friendList.back().m_strName, "Tova");
    EXPECT_EQ(g_partyState.m_friendList.back().m_bOffline, 0);
    EXPECT_EQ(g_partyState.m_friendList.size(), 2u);
    Receive({FriendList({})});
    EXPECT_TRUE(g_partyState.m_friendList.empty());
}

TEST_F(PartyPacketsTest, GuildPositionsAreSortedAndRelationsWaitForTheirPage) {
    // Sent out of order on purpose: 3, 1, 2 has to be kept as 1, 2, 3.
    Receive({GuildPositionInfo({3, 1, 2})});
    std::vector<int> ids;
    for (const CGuildPositionInfo& p : g_guildInfo.m_listPosition)
        ids.push_back(p.m_nPositionId);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(g_guildInfo.m_listPosition.front().m_bStorage, 1);
    // The information page has not been asked for yet, so this relation is dropped and not kept
    // for later.
    Receive({GuildRelationAdded(0, 12, "Eastreach Lanterns")});
    EXPECT_TRUE(g_guildInfo.m_listRelation.empty());
    g_guildInfo.m_bInfoRequested = 1;
    Receive({GuildRelationAdded(0, 12, "Eastreach Lanterns"), GuildRelationAdded(1, 13, "Velmor Blades")});
    ASSERT_EQ(g_guildInfo.m_listRelation.size(), 2u);
    // Here the guild id comes first and the relation second, the reverse of the adding packet.
    // Guild 12 goes and only guild 13 is left.
    Receive({GuildRelationRemoved(12, 0)});
    EXPECT_EQ(g_guildInfo.m_listRelation.front().m_strName, "Velmor Blades");
}

TEST_F(PartyPacketsTest, LeavingEmptiesTheGuildButBeingExpelledOnlyDropsItsId) {
    // Puts the guild back before each packet about the player, since the packet before has cleared
    // at least its id.
    const auto fill = [] {
        g_guildInfo.m_nGuildId = 77;
        g_guildInfo.m_strName = "Eastreach Lanterns";
    };
    fill();
    // The first value tells the two cases apart: false for leaving, true for being expelled.
    Receive({GuildLeft(false, "Aldric", "")});
    EXPECT_EQ(g_guildInfo.m_nGuildId, 0);
    EXPECT_EQ(g_guildInfo.m_strName, "");
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(489)});
    fill();
    Receive({GuildLeft(true, "Aldric", "")});
    EXPECT_EQ(g_guildInfo.m_nGuildId, 0);
    EXPECT_EQ(g_guildInfo.m_strName, "Eastreach Lanterns");
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(490)});
    // Another member's expulsion leaves the player's guild alone. It writes two lines and adds the
    // name and reason to the expelled list.
    Receive({GuildLeft(true, "Bryn", "late")});
    EXPECT_EQ(Texts(), (std::vector<std::string>{Msg(370), Msg(371)}));
    ASSERT_EQ(g_guildInfo.m_listBanished.size(), 1u);
    EXPECT_EQ(g_guildInfo.m_listBanished.front().m_strReason, "late");
}

TEST_F(PartyPacketsTest, GuildChatTakesFiveTo365Bytes) {
    // A bare header of four bytes, one less than the shortest line allowed.
    Receive({Wire().U16(0x017f).U16(4).bytes});
    // With the four header bytes this makes 366, one more than allowed.
    Receive({GuildChat(std::string(362, 'g'))});
    EXPECT_TRUE(Texts().empty());
    // The two limits themselves: 4 + 1 = 5 and 4 + 361 = 365 bytes.
    Receive({GuildChat("B"), GuildChat(std::string(361, 'g'))});
    const auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 2u);
    EXPECT_EQ(chat[0], std::make_pair(std::string("B"), 0xB4FFB4u));
    EXPECT_EQ(chat[1].first.size(), 361u);
    // The second talk switch hides guild chat; the packet is valid and shown while the switch is
    // off.
    g_cmdSwitches.hideTalkMsg2 = 1;
    Receive({GuildChat("B")});
    EXPECT_TRUE(Texts().empty());
}

TEST_F(PartyPacketsTest, ClanNamesAreOnlyThosePresentAndMessagesEndAt248Bytes) {
    // The packet claims 200 allied and 200 hostile clans but carries two names. Reading must end
    // with the packet, and both names fall among the allies, kind 0.
    Receive({ClanInfo(200, 200, {"Tova Clan", "Brann Clan"})});
    ASSERT_EQ(g_clanInfoMgr->relations.size(), 2u);
    EXPECT_TRUE(g_clanInfoMgr->isMember);
    EXPECT_EQ(g_clanInfoMgr->relations.back().kind, 0);
    // With counts of 1 and 1 the same second name is now the first hostile clan, kind 1.
    Receive({ClanInfo(1, 1, {"Tova Clan", "Brann Clan"})});
    EXPECT_EQ(g_clanInfoMgr->relations.back().kind, 1);
    EXPECT_EQ(mode->Chat().IsClanMember(), true);
    // This packet, which has nothing but its id, ends the membership and clears the relations.
    Receive({Wire().U16(0x0989).bytes});
    EXPECT_FALSE(g_clanInfoMgr->isMember);
    EXPECT_TRUE(g_clanInfoMgr->relations.empty());
    // 28 bytes stand in front of the text, so 220 make exactly 248; the 221 below make 249 and
    // show nothing.
    Receive({ClanMessage(std::string(220, 'c'))});
    EXPECT_EQ(Texts().size(), 1u);
    Receive({ClanMessage(std::string(221, 'c'))});
    EXPECT_TRUE(Texts().empty());
}

TEST_F(PartyPacketsTest, TheClanMarkOverThePlayersNameGoesWhenThePlayerLeavesTheClan) {
    const auto bmp = imagefiles::Bmp24(4, 4, std::vector<uint32_t>(16, 0x00FF00));
    // Emblem 7 is looked up with a two-digit number, so the file has to end in "07".
    folder.Write("data/texture/유저인터페이스/clan_system/clan_emblem07.bmp",
                 std::string(bmp.begin(), bmp.end()));
    // The map server named the player; the player's actor carries clan 3 with emblem 7.
    Receive(
        {Wire().U16(0x0195).U32(2000001).Text("Aldric", 24).Text("", 24).Text("", 24).Text("", 24).bytes});
    mode->m_world->m_player->SetClanInfo(3, 7);
    CActorBalloons& balloons = mode->Chat().balloons;
    // The balloon takes its icon when it is shown, so the emblem and the name must be in place
    // before this call.
    balloons.ShowNameBalloon(2000001);
    ASSERT_NE(balloons.m_hoverBalloon.Get(), nullptr);
    const std::string icon = balloons.m_hoverBalloon.Get()->m_iconName;
    EXPECT_NE(icon.find("clan_emblem07.bmp"), std::string::npos) << icon;
    Receive({Wire().U16(0x0989).bytes});
    // Shown again after the clan is gone, so the name is made up anew and must come without an
    // icon.
    balloons.ShowNameBalloon(2000001);
    ASSERT_NE(balloons.m_hoverBalloon.Get(), nullptr);
    EXPECT_EQ(balloons.m_hoverBalloon.Get()->m_iconName, "");
}

// The clan's own texts are copied with their terminators (all but the last byte of a full field);
// a related clan's name is cut to its field and keeps all 24 bytes of it.
TEST_F(PartyPacketsTest, FullClanFieldsKeepAllButTheLastByteAndRelatedNamesKeepAll) {
    // Each text fills its field to the last byte and leaves no room for a terminating zero.
    const std::string name(24, 'n'), master(24, 'm'), map(16, 'd'), ally(24, 'a');
    Wire w;
    // After the id come the length, which WithLength fills in, the clan id, the three texts, and
    // the counts of 1 allied and 2 hostile clans.
    w.U16(0x098a).U16(0).U32(9).Text(name, 24).Text(master, 24).Text(map, 16).U8(1).U8(2);
    w.Text(ally, 24).Text("Ashfall", 24).Text(std::string(24, 'h'), 24);
    Receive({w.WithLength()});
    const CClanInfoMgr& clan = *g_clanInfoMgr;
    EXPECT_EQ(clan.clanId, 9);
    // One of the 24 bytes is given up for the terminator; the map loses one of its 16 in the same
    // way.
    EXPECT_EQ(clan.name, std::string(23, 'n'));
    EXPECT_EQ(clan.masterName, std::string(23, 'm'));
    EXPECT_EQ(clan.territoryMap, std::string(15, 'd'));
    std::vector<std::pair<int, std::string>> relations;
    for (const ClanRelation& r : clan.relations)
        relations.emplace_back(r.kind, r.clanName);
    // The counts divide the names: the first is kind 0 and the two after it kind 1. The names of
    // 24 letters come through whole.
    EXPECT_EQ(relations, (std::vector<std::pair<int, std::string>>{
                             {0, std::string(24, 'a')}, {1, "Ashfall"}, {1, std::string(24, 'h')}}));
}

TEST_F(PartyPacketsTest, NamesTitlesMemberValuesAndClanCountsReachTheirRecords) {
    Receive({NameInfo(110500, "Hallan", "Velmor Wanderers", "Eastreach Lanterns", "Warden", 0)});
    EXPECT_EQ(mode->m_actorNames[110500], "Hallan");
    const CharInfoRecord& record = mode->m_nameRecords[110500];
    EXPECT_EQ(
        std::vector<std::string>({record.name, record.partyName, record.guildName, record.guildPosition}),
        (std::vector<std::string>{"Hallan", "Velmor Wanderers", "Eastreach Lanterns", "Warden"}));
    // A title change refused leaves the title; one granted takes it.
    g_achievementState.m_titleId = 4;
    // The first value is the result: anything like this 1 is a refusal, and only 0 grants the
    // title.
    Receive({TitleChanged(1, 9)});
    EXPECT_EQ(g_achievementState.m_titleId, 4);
    Receive({TitleChanged(0, 12)});
    EXPECT_EQ(g_achievementState.m_titleId, 12);
    // The member values go to the member of the account id; another id changes nothing.
    Receive({PartyList(true, "Velmor Wanderers", {{2000002, 150900, "Bryn", "demo.gat", 1, 0}}),
             PartyMemberValues(2000002, 3, 4), PartyMemberValues(2000077, 8, 8)});
    // The values for account 2000077 had no member to go to, and they must not have made one.
    ASSERT_EQ(g_partyState.m_partyList.size(), 1u);
    EXPECT_EQ(g_partyState.m_partyList.back().m_job, 3);
    EXPECT_EQ(g_partyState.m_partyList.back().m_level, 4);
    // Both clan counts are unsigned 16-bit values.
    Receive({ClanCounts(7, 65000)});
    // 65000 lies above 32767, so read as a signed 16-bit value it would turn up as -536.
    EXPECT_EQ(std::make_pair(g_clanInfoMgr->memberCount, g_clanInfoMgr->secondMemberCount),
              std::make_pair(7, 65000));
}

TEST_F(PartyPacketsTest, OnlyThePlayersOwnNamesCarryTheTitleOfTheEquipmentWindow) {
    // Resting the pointer on another character asks for its names: its title is its own.
    g_achievementState.m_titleId = 4;
    // The last value is a title. It belongs to actor 110500, so the player's title 4 must not
    // become 31.
    Receive({NameInfo(110500, "Hallan", "", "", "", 31)});
    EXPECT_EQ(mode->m_actorNames[110500], "Hallan");
    EXPECT_EQ(g_achievementState.m_titleId, 4);
    // 2000001 is the player's own id, so this title is taken over.
    Receive({NameInfo(2000001, "Aldric", "", "", "", 12)});
    EXPECT_EQ(g_achievementState.m_titleId, 12);
}

TEST_F(PartyPacketsTest, ClanLinesStayHiddenWhileTalkIsSwitchedOff) {
    // The command table is global and may already be filled by an earlier test, so it is set up
    // only when empty.
    if (g_chatState.m_chatCommandTable.empty())
        g_chatState.InitClientCommands();
    // "/notalkmsg" typed in the chat window: parsed there and run by the mode.
    const auto typeNoTalk = [this] {
        int code = 0;
        std::array<std::string, 3> texts;
        g_chatState.ParseChatCommand("/notalkmsg", &code, texts);
        // The texts travel as a bare pointer, so the array has to live until SendMsg returns.
        mode->SendMsg(modemsg::kRunChatCommand, code, reinterpret_cast<intptr_t>(texts.data()), 0);
        // Throws away whatever the command itself wrote, so that the checks below see only the
        // clan's line.
        TakeChat();
    };
    // The command is a toggle: this first call hides the lines and the second one brings them
    // back.
    typeNoTalk();
    Receive({ClanMessage("Gather at the ford")});
    EXPECT_TRUE(Texts().empty());
    typeNoTalk();
    Receive({ClanMessage("Gather at the ford")});
    EXPECT_EQ(Texts(), std::vector<std::string>{"Gather at the ford"});
}

TEST_F(PartyPacketsTest, EveryClanPacketRedrawsTheOpenClanWindow) {
    g_windowMgr.MakeWindow(237);
    struct Case {
        const char* what;
        std::vector<uint8_t> packet;
    } cases[] = {
        {"the clan's record", ClanInfo(1, 0, {"Tova Clan"})},
        {"the member counts", ClanCounts(9, 40)},
        {"leaving the clan", Wire().U16(0x0989).bytes},
    };
    for (const Case& c : cases) {
        SpyWindow* clan = WindowMgrSpy::Window(237);
        ASSERT_NE(clan, nullptr);
        // Empties the record so that exactly one message per packet can be demanded; none or two
        // would both fail.
        clan->m_msgs.clear();
        Receive({c.packet});
        ASSERT_EQ(clan->m_msgs.size(), 1u) << c.what;
        // 60 is the message that makes a window redraw itself from the records.
        EXPECT_EQ(clan->m_msgs[0].msg, 60) << c.what;
    }
}

TEST_F(PartyPacketsTest, TheTestServersPartyGuildAndClanReachTheirRecords) {
    veltest::LoginService server{{6121, 5121}};
    // Builds the chat packet the player would send, name in front, and passes it straight to the
    // test server. The bytes that come back are the server's answer, which Receive then feeds to
    // the mode.
    const auto say = [&](const std::string& line) {
        return server.OnBytes(veltest::ServerKind::Map, 2,
                              WithText(Wire().U16(0x00f3).U16(0), "Aldric : " + line));
    };
    Receive({say("~party")});
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_TRUE(g_windowMgr.m_miniPartyWnds.empty()) << "panels come from the messenger";
    const auto party = TakeChat();
    ASSERT_EQ(party.size(), 1u);
    EXPECT_EQ(party[0], std::make_pair(std::string("Bryn : Glad to travel with you!"), 0xC8C8FFu));
    Receive({say("~guild")});
    EXPECT_EQ(g_guildInfo.m_nGuildId, 77);
    EXPECT_EQ(g_guildInfo.m_strName, "Eastreach Lanterns");
    EXPECT_EQ(g_guildInfo.m_listMember.size(), 2u);
    // Both members are online, so the two counts must agree.
    EXPECT_EQ(g_guildInfo.m_nOnlineCount, g_guildInfo.m_nMemberCount);
    // Only the last line is compared, so lines written before the greeting do not matter.
    EXPECT_EQ(Texts().back(), "Bryn : For Eastreach!");
    Receive({say("~clan")});
    EXPECT_EQ(g_clanInfoMgr->name, "Velmor Clan");
    EXPECT_EQ(Texts(), std::vector<std::string>{"Mira : The clan meets at dusk."});
}

} // namespace

namespace {

using namespace chatwire;

// Adds nothing to the fixture; a class of its own gives these tests a suite name of their own.
class GuildPacketsTest : public PartyPacketsTest {};

// Fills in only the ids and the position; the other fields keep the defaults of the record.
CGuildMemberInfo GuildMember(int accountId, int charId, int position) {
    CGuildMemberInfo m;
    m.m_accountId = accountId;
    m.m_charId = charId;
    m.m_nPositionId = position;
    return m;
}

TEST_F(GuildPacketsTest, EmblemsPositionsAndExpelledMembersReachTheGuild) {
    g_guildInfo.m_nGuildId = 77;
    // The titles go by position id and must be known before the positions change, because a
    // member's title is looked up here.
    g_guildInfo.m_mapPositionTitle = {{0, "Master"}, {2, "Wick Keeper"}};
    g_guildInfo.AddMember(GuildMember(2000001, 150001, 1));
    g_guildInfo.AddMember(GuildMember(2000002, 150900, 0));
    // Bryn starts as master with position 0, so the packet below has a mastership to move.
    g_guildInfo.SetMaster(150900);
    UIWindow* members = g_windowMgr.MakeWindow(61);
    UIWindow* info = g_windowMgr.MakeWindow(60);

    // The mastership handed over: the player becomes master, the member page re-sorts.
    Receive({GuildMemberPositions({{2000001, 150001, 0}, {2000002, 150900, 2}, {9, 9, 1}})});
    // Position 0 is the master's, and the packet gives it to the player's character. The entry for
    // account 9 matches no member and adds none.
    EXPECT_EQ(g_guildInfo.m_nMasterCharId, 150001);
    EXPECT_EQ(g_guildInfo.m_bIsMaster, 1);
    // Bryn moves from position 0 to 2 and takes that position's title from the map filled above.
    EXPECT_EQ(g_guildInfo.m_listMember.back().m_nPositionId, 2);
    EXPECT_EQ(g_guildInfo.m_listMember.back().m_strPositionTitle, "Wick Keeper");
    auto* spy = dynamic_cast<SpyWindow*>(members);
    ASSERT_NE(spy, nullptr);
    std::vector<int> got;
    for (const SpyWindow::Msg& m : spy->m_msgs)
        got.push_back(m.msg);
    // Both messages are expected, and in this order.
    EXPECT_EQ(got, (std::vector<int>{106, 60})) << "confirmed, then refreshed";

    // The expelled list replaces the one before; a short entry is not read.
    Receive({GuildExpelList({{"Brann", "late"}, {"Tova", ""}})});
    Receive({GuildExpelList({{"Mira", "asleep at the gate"}})});
    ASSERT_EQ(g_guildInfo.m_listBanished.size(), 1u);
    EXPECT_EQ(g_guildInfo.m_listBanished.front().m_strReason, "asleep at the gate");

    // The guild's own emblem is kept and the information page redraws; another guild's only kept.
    auto* infoSpy = dynamic_cast<SpyWindow*>(info);
    // Drops what the page received from the packets before, so that only the emblems count.
    infoSpy->m_msgs.clear();
    // 78 is not the player's guild, so the page has nothing to redraw.
    Receive({GuildEmblem(78, 4, {1, 2, 3})});
    EXPECT_TRUE(infoSpy->m_msgs.empty());
    Receive({GuildEmblem(77, 5, {1, 2, 3})});
    EXPECT_EQ(g_guildInfo.m_nEmblemVersion, 5);
    ASSERT_EQ(infoSpy->m_msgs.size(), 1u);
    EXPECT_EQ(infoSpy->m_msgs[0].msg, 60);
}

TEST_F(GuildPacketsTest, TheGuildWindowsRequestsReachTheServer) {
    g_guildInfo.m_nGuildId = 77;
    g_guildInfo.m_bIsMaster = 1;
    g_characterState.m_charId = 150001;
    // The page number travels unchanged in the request, a packet of 2 + 4 = 6 bytes.
    for (uint32_t page : {0u, 1u, 2u, 4u}) {
        mode->SendMsg(107, page, 0, 0);
        EXPECT_EQ(Sent(6), Wire().U16(0x014f).U32(page).bytes);
    }
    const uint8_t emblem[] = {9, 8, 7};
    // The values are the picture's address, its size in bytes and the guild. The packet carries
    // only the picture, and its length is 2 + 2 + 3 = 7.
    mode->SendMsg(102, reinterpret_cast<intptr_t>(emblem), 3, 77);
    EXPECT_EQ(Sent(7), Wire().U16(0x0153).U16(7).U8(9).U8(8).U8(7).bytes);
    // Changes of position are gathered in this map by character id, and message 103 sends what has
    // been gathered.
    g_guildInfo.m_mapMemberPositionChange[150900] = {2000002, 150900, 2};
    mode->SendMsg(103, 0, 0, 0);
    EXPECT_EQ(Sent(16), Wire().U16(0x0155).U16(16).U32(2000002).U32(150900).U32(2).bytes);
    CGuildPositionInfo p;
    p.m_nPositionId = 1;
    p.m_bInvite = 1;
    p.m_bStorage = 1;
    p.m_nRanking = 1;
    p.m_nTaxPercent = 50;
    p.m_strTitle = "Lamplighter";
    g_guildInfo.m_mapPositionChange[1] = p;
    mode->SendMsg(104, 0, 0, 0);
    // The rights are packed into one number: 0x001 for inviting, 0x010 for expelling and 0x100 for
    // the storage. Inviting and storage together make 0x101. The length is 4 + 4 * 4 + 24 = 44.
    EXPECT_EQ(Sent(44),
              Wire().U16(0x0161).U16(44).U32(1).U32(0x101).U32(1).U32(50).Text("Lamplighter", 24).bytes);
    mode->SendMsg(110, reinterpret_cast<intptr_t>("moving on"), 0, 0);
    // The player leaves, so the ids are the guild's and the player's own account and character;
    // the reason is filled up to 40 bytes.
    EXPECT_EQ(Sent(54), Wire().U16(0x0159).U32(77).U32(2000001).U32(150001).Text("moving on", 40).bytes);
    // The order is fixed: guild, account, character. The message passes only the address, so a
    // caller has to supply all three.
    const uint32_t ids[3] = {77, 2000002, 150900};
    mode->SendMsg(111, reinterpret_cast<intptr_t>(ids), reinterpret_cast<intptr_t>("late"), 0);
    EXPECT_EQ(Sent(54), Wire().U16(0x015b).U32(77).U32(2000002).U32(150900).Text("late", 40).bytes);
    mode->SendMsg(118, 77, reinterpret_cast<intptr_t>("Lanterns"),
                  reinterpret_cast<intptr_t>("Meet at dusk."));
    // Both texts are filled up to their fields, which gives 2 + 4 + 60 + 120 = 186 bytes whatever
    // their length.
    EXPECT_EQ(Sent(186), Wire().U16(0x016e).U32(77).Text("Lanterns", 60).Text("Meet at dusk.", 120).bytes);
}

TEST_F(GuildPacketsTest, TheTestServerAnswersTheGuildPages) {
    veltest::LoginService server{{6122, 5122}};
    // Hands the request straight to the test server and returns its answer, so no connection is
    // needed in between.
    const auto ask = [&](const Bytes& request) {
        return server.OnBytes(veltest::ServerKind::Map, 2, request);
    };
    Receive({ask(Wire().U16(0x014d).bytes)});
    EXPECT_EQ(g_guildInfo.m_nMenuMask, 0xff);
    // Page 0 answers with the information and the relations together, which is why both are
    // checked after one request.
    Receive({ask(Wire().U16(0x014f).U32(0).bytes)});
    EXPECT_EQ(g_guildInfo.m_strName, "Eastreach Lanterns");
    EXPECT_EQ(g_guildInfo.CountRelations(0), 1);
    EXPECT_EQ(g_guildInfo.CountRelations(1), 1);
    Receive({ask(Wire().U16(0x014f).U32(1).bytes)});
    ASSERT_EQ(g_guildInfo.m_listMember.size(), 4u);
    // Adds up the online flags, each 0 or 1, so the sum is the number of members online.
    int online = 0;
    for (const CGuildMemberInfo& m : g_guildInfo.m_listMember)
        online += m.m_nOnline;
    EXPECT_EQ(online, 2);
    Receive({ask(Wire().U16(0x014f).U32(2).bytes)});
    EXPECT_EQ(g_guildInfo.m_listPosition.size(), 3u);
    // Page 3 holds the guild's skills, which go to the skill state, while the points left go to
    // the guild record.
    Receive({ask(Wire().U16(0x014f).U32(3).bytes)});
    EXPECT_EQ(g_skillState.m_guildSkillList.size(), 4u);
    EXPECT_EQ(g_guildInfo.m_guildSkillPoints, 2);
    Receive({ask(Wire().U16(0x014f).U32(4).bytes)});
    EXPECT_EQ(g_guildInfo.m_listBanished.size(), 1u);
    // The emblem is asked for by guild id, with a packet of its own rather than a page.
    Receive({ask(Wire().U16(0x0151).U32(77).bytes)});
    EXPECT_EQ(g_guildInfo.m_nEmblemVersion, 1);
    const std::vector<std::string>& log = server.Log();
    // The server's log shows that it really saw the page requests.
    EXPECT_NE(std::find(log.begin(), log.end(), "map guild page 0"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "map guild page 1"), log.end());
}

} // namespace

namespace {

using namespace chatwire;

// Adds a filled guild to the party fixture, for packets that change members already known.
class GuildRecordsTest : public PartyPacketsTest {
  protected:
    /// Two members, Bryn (the master) and the player, with the member page loaded.
    void TwoMembers() {
        g_guildInfo.m_nGuildId = 77;
        // While this flag is 0, packets that add members are ignored.
        g_guildInfo.m_bMembersRequested = 1;
        g_guildInfo.AddMember(GuildMember(2000002, 150900, 0));
        g_guildInfo.AddMember(GuildMember(2000001, 150001, 1));
        g_guildInfo.m_listMember.front().m_strName = "Bryn";
        g_guildInfo.m_listMember.back().m_strName = "Aldric";
        // The newer packets carry a character id and no name, so Bryn's name has to come from this
        // cache.
        mode->m_charNames[150900] = "Bryn";
    }
    // Returns the ids in list order, so a comparison checks both who is there and where they
    // stand.
    std::vector<int> MemberCharIds() const {
        std::vector<int> out;
        for (const CGuildMemberInfo& m : g_guildInfo.m_listMember)
            out.push_back(m.m_charId);
        return out;
    }
};

TEST_F(GuildRecordsTest, TheNewerInformationKeepsTheMastershipUnlessThePlayerIsMaster) {
    mode->m_charNames[150900] = "Bryn";
    g_guildInfo.m_bIsMaster = 1;
    // This form gives the master as a character id, 150900, and the name is looked up in the
    // cache.
    Receive({GuildInfo2(77, 2, "Eastreach Lanterns", 90000, 150900)});
    EXPECT_EQ(g_guildInfo.m_bIsMaster, 1) << "another master leaves the flag as it was";
    EXPECT_EQ(g_guildInfo.m_strMasterName, "Bryn");
    EXPECT_EQ(g_guildInfo.m_nMasterCharId, 150900);
    EXPECT_EQ(g_guildInfo.m_nOnlineCount, 2);
    EXPECT_EQ(g_guildInfo.m_nMoney, 90000);
    EXPECT_EQ(g_guildInfo.m_strTerritory, "Eastreach Keep");
    EXPECT_EQ(g_guildInfo.m_nEmblemVersion, 3);
    // The older packet names the master: someone else clears the flag.
    Receive({GuildInfo(77, "Eastreach Lanterns", "Bryn")});
    EXPECT_EQ(g_guildInfo.m_bIsMaster, 0);
    // 150001 is the player's character, so the flag comes back and the master's name is the
    // player's own.
    Receive({GuildInfo2(77, 2, "Eastreach Lanterns", 0, 150001)});
    EXPECT_EQ(g_guildInfo.m_bIsMaster, 1);
    EXPECT_EQ(g_guildInfo.m_strMasterName, "Aldric");
    // A master the name cache does not know yet shows as nameless until the answer comes.
    Receive({GuildInfo2(77, 2, "Eastreach Lanterns", 0, 150777)});
    EXPECT_EQ(g_guildInfo.m_strMasterName, Msg(581) + "<NAMELESS>");
}

TEST_F(GuildRecordsTest, TheNewerMemberStateBringsTheLookAndRecountsWhoIsOnline) {
    TwoMembers();
    mode->m_guildMarks[2000002] = {};
    // The last four values are online, sex, hair style and hair colour.
    Receive({GuildMemberStatus2(2000002, 150900, 1, 1, 4, 2)});
    const CGuildMemberInfo& bryn = g_guildInfo.m_listMember.front();
    EXPECT_EQ((std::array<int, 4>{bryn.m_nOnline, bryn.m_nSex, bryn.m_nHairStyle, bryn.m_nHairColor}),
              (std::array<int, 4>{1, 1, 4, 2}));
    // The player's entry has not been marked online, so Bryn alone makes the count 1, and going
    // offline brings it back to 0.
    EXPECT_EQ(g_guildInfo.m_nOnlineCount, 1);
    EXPECT_EQ(mode->m_guildMarks.count(2000002), 1u);
    Receive({GuildMemberStatus2(2000002, 150900, 0, 1, 4, 2)});
    EXPECT_EQ(g_guildInfo.m_nOnlineCount, 0);
    EXPECT_EQ(mode->m_guildMarks.count(2000002), 0u) << "a member gone offline loses its mark";
}

TEST_F(GuildRecordsTest, PositionEditsWaitForTheirPageAndChangeOnlyKnownPositions) {
    Receive({GuildPositionInfo({1, 2})});
    // 0x010 is the right to expel alone, so inviting and storage must both end up as 0.
    const PositionEdit lamplighter{1, 0x010, 4, 25, "Lamplighter"}, unknown{9, 0x111, 1, 1, "Nobody"};
    // The positions page has not been asked for, so a known position stays without its title.
    Receive({GuildPositionChanged({lamplighter})});
    EXPECT_EQ(g_guildInfo.m_listPosition.front().m_strTitle, "");
    g_guildInfo.m_bPositionsRequested = 1;
    // Position 9 is not in the list of rights. It must not be added there, so the list keeps its
    // two entries.
    Receive({GuildPositionChanged({lamplighter, unknown})});
    ASSERT_EQ(g_guildInfo.m_listPosition.size(), 2u);
    const CGuildPositionInfo& p = g_guildInfo.m_listPosition.front();
    EXPECT_EQ(p.m_strTitle, "Lamplighter");
    EXPECT_EQ((std::array<int, 5>{p.m_bInvite, p.m_bExpel, p.m_bStorage, p.m_nRanking, p.m_nTaxPercent}),
              (std::array<int, 5>{0, 1, 0, 4, 25}));
    EXPECT_EQ(g_guildInfo.m_listPosition.back().m_nPositionId, 2);
    EXPECT_EQ(g_guildInfo.m_mapPositionTitle[9], "Nobody") << "the title is kept for members who hold it";
}

// The named member list replaces the members whole, fields from their places in the entry; an
// empty list empties the page and still redraws it.
TEST_F(GuildRecordsTest, TheNamedMemberListReplacesTheMembersAndAnEmptyOneClearsThem) {
    // The list starts with Bryn and the player, so the check below also shows that both are gone.
    TwoMembers();
    auto* page = dynamic_cast<SpyWindow*>(g_windowMgr.MakeWindow(61));
    ASSERT_NE(page, nullptr);
    // In order: account, character, hair style, hair colour, sex, job, level, experience, online,
    // position, memo and name. The values of one entry mostly differ, so a field read from the
    // wrong place is noticed.
    const NamedMember tova{2000009, 150909, 4, 2, 0, 5, 27, 640, 1, 2, "keeps the lamps", "Tova"};
    const NamedMember brann{2000008, 150908, 1, 0, 1, 4, 51, 0, 0, 1, "", "Brann"};
    Receive({GuildMemberList({tova, brann}, 103)}); // a cut entry behind the two is not read
    EXPECT_EQ(g_guildInfo.m_nMemberCount, 2);
    ASSERT_EQ(MemberCharIds(), (std::vector<int>{150909, 150908}));
    const CGuildMemberInfo& m = g_guildInfo.m_listMember.front();
    EXPECT_EQ((std::array<int, 9>{m.m_accountId, m.m_nHairStyle, m.m_nHairColor, m.m_nSex, m.m_nJob,
                                  m.m_nLevel, m.m_nExp, m.m_nOnline, m.m_nPositionId}),
              (std::array<int, 9>{2000009, 4, 2, 0, 5, 27, 640, 1, 2}));
    EXPECT_EQ(m.m_strMemo, "keeps the lamps");
    EXPECT_EQ(m.m_strName, "Tova");
    EXPECT_EQ(g_guildInfo.m_listMember.back().m_strName, "Brann");

    // The first list has already sent the page its messages; they are cleared so that only the
    // empty list counts.
    page->m_msgs.clear();
    Receive({GuildMemberList({})});
    EXPECT_EQ(g_guildInfo.m_nMemberCount, 0);
    EXPECT_TRUE(g_guildInfo.m_listMember.empty());
    ASSERT_EQ(page->m_msgs.size(), 1u);
    EXPECT_EQ(page->m_msgs[0].msg, 60);
}

// Position titles and allied or hostile guild names pass the word filter before they are kept; the
// titles name the positions that the rights list brings, and a relation list replaces the one before.
TEST_F(GuildRecordsTest, PositionTitlesAndRelationListsAreFilteredAndKept) {
    // Once loaded, this entry masks "ogre" with as many stars as it has letters.
    folder.Write("data/words.txt", "ogre#\n");
    ASSERT_TRUE(g_wordFilter.Load("words.txt"));
    Receive({GuildPositionNames({{2, "Wick Keeper"}, {1, "ogre Tamer"}, {0, std::string(24, 'M')}})});
    EXPECT_EQ(g_guildInfo.m_mapPositionTitle[1], "**** Tamer");
    EXPECT_EQ(g_guildInfo.m_mapPositionTitle[0], std::string(24, 'M')) << "a title may fill its field";
    // The rights arrive as 2, 1 and are sorted to 1, 2, which puts the masked title first.
    Receive({GuildPositionInfo({2, 1})});
    std::vector<std::string> titles;
    for (const CGuildPositionInfo& p : g_guildInfo.m_listPosition)
        titles.push_back(p.m_strTitle);
    EXPECT_EQ(titles, (std::vector<std::string>{"**** Tamer", "Wick Keeper"}));

    Receive({GuildRelationList({{0, 78, "Velmor Wardens"}, {1, 79, "ogre Raiders"}})});
    // The relations of the first list must be gone, and the new ones keep the order in which they
    // came, hostile before allied.
    Receive({GuildRelationList({{1, 80, "Ashgrove ogre"}, {0, 81, "Eastreach Lanterns"}})});
    std::vector<std::tuple<int, int, std::string>> got;
    for (const CGuildRelationInfo& r : g_guildInfo.m_listRelation)
        got.emplace_back(r.m_nRelation, r.m_nGuildId, r.m_strName);
    EXPECT_EQ(got, (std::vector<std::tuple<int, int, std::string>>{{1, 80, "Ashgrove ****"},
                                                                   {0, 81, "Eastreach Lanterns"}}));
    // The filter is global; left loaded, it would mask words in later tests.
    g_wordFilter.Clear();
}

// The notice keeps at most 59 and 119 bytes of its fields. While "/loginout" is on, its subject
// and text show as chat lines, banned words masked, an empty one showing none, and the masked
// texts are kept; switched off, the notice is only kept as it came.
TEST_F(GuildRecordsTest, TheNoticeIsCutToItsFieldsAndShownWhileLoginNoticesAreOn) {
    if (g_chatState.m_chatCommandTable.empty())
        g_chatState.InitClientCommands();
    folder.Write("data/words.txt", "ogre#\n");
    ASSERT_TRUE(g_wordFilter.Load("words.txt"));
    // Starts from an empty chat, so the lines compared below come from the notices alone.
    TakeChat();
    // Each text is one byte longer than what is kept: 60 becomes 59 and 120 becomes 119.
    Receive({GuildNotice(std::string(60, 's'), std::string(120, 't'))});
    EXPECT_EQ(g_guildInfo.m_strNoticeSubject, std::string(59, 's'));
    EXPECT_EQ(g_guildInfo.m_strNotice, std::string(119, 't'));
    TakeChat();
    Receive({GuildNotice("", "Beware the ogre at the ford")});
    using Line = std::pair<std::string, uint32_t>;
    // The empty subject writes no line of its own, so the text in its brackets stands alone.
    EXPECT_EQ(TakeChat(), (std::vector<Line>{{"[ Beware the **** at the ford ]", 0x80FFFF}}));
    EXPECT_EQ(g_guildInfo.m_strNotice, "Beware the **** at the ford");

    int code = 0;
    std::array<std::string, 3> texts;
    // The command is a toggle, and notices are shown at this point, so running it turns them off.
    // The parsed code and texts are used once more at the end.
    g_chatState.ParseChatCommand("/loginout", &code, texts);
    mode->SendMsg(modemsg::kRunChatCommand, code, reinterpret_cast<intptr_t>(texts.data()), 0);
    TakeChat();
    Receive({GuildNotice("Muster", "The ogre moved on")});
    EXPECT_TRUE(TakeChat().empty());
    EXPECT_EQ(g_guildInfo.m_strNoticeSubject, "Muster");
    EXPECT_EQ(g_guildInfo.m_strNotice, "The ogre moved on") << "kept as it came";
    // Runs the same command again, which turns the login notices back on for later tests.
    mode->SendMsg(modemsg::kRunChatCommand, code, reinterpret_cast<intptr_t>(texts.data()), 0);
    g_wordFilter.Clear();
}

TEST_F(GuildRecordsTest, TheNewerExpelledListSkipsEntriesWithoutACharacter) {
    mode->m_charNames[150900] = "Bryn";
    // Character id 0 marks an entry without a character. It is skipped even though it carries a
    // reason.
    Receive({GuildExpelList2({{0, "no one"}, {150900, "late"}, {150001, "asleep at the gate"}})});
    ASSERT_EQ(g_guildInfo.m_listBanished.size(), 2u);
    EXPECT_EQ(g_guildInfo.m_listBanished.front().m_strName, "Bryn");
    EXPECT_EQ(g_guildInfo.m_listBanished.front().m_charId, 150900);
    // The test puts no name for 150001 into the cache; the player's own character is known without
    // it.
    EXPECT_EQ(g_guildInfo.m_listBanished.back().m_strName, "Aldric");
    EXPECT_EQ(g_guildInfo.m_listBanished.back().m_strReason, "asleep at the gate");
}

TEST_F(GuildRecordsTest, MembersNamedByIdTakeTheirNameWhenTheAnswerComes) {
    // Built by hand because this form of the member list has no name field: the entry ends with
    // the 50 bytes of the memo.
    Wire list;
    list.U16(0x0a86).U16(0).U32(2000009).U32(150909).U16(1).U16(0).U16(1).U16(4).U16(30).U32(10).U32(1).U32(
        1);
    list.Text("", 50);
    Receive({list.WithLength(), GuildExpelList2({{150908, "late"}})});
    ASSERT_EQ(g_guildInfo.m_listMember.size(), 1u);
    // Stands in until the server answers; the member is listed at once and not held back.
    EXPECT_EQ(g_guildInfo.m_listMember.front().m_strName, Msg(581) + "<NAMELESS>");
    Receive({Wire().U16(0x0194).U32(150909).Text("Tova", 24).bytes,
             Wire().U16(0x0194).U32(150908).Text("Brann", 24).bytes});
    // The one answer for each character id reaches the lists that wait for it, the members as well
    // as the expelled.
    EXPECT_EQ(g_guildInfo.m_listMember.front().m_strName, "Tova");
    EXPECT_EQ(g_guildInfo.m_listBanished.front().m_strName, "Brann");
}

TEST_F(GuildRecordsTest, AddedMembersWaitForTheMemberPageAndTheNamedOneIsRemembered) {
    Receive({GuildMemberAdded(true, 2000009, 150909, 4, 1, "Tova")});
    EXPECT_TRUE(g_guildInfo.m_listMember.empty()) << "no member page asked for yet";
    TwoMembers();
    // The first value chooses the form of the packet: true for the one with a name, false for the
    // one without.
    Receive({GuildMemberAdded(true, 2000009, 150909, 4, 1, "Tova"),
             GuildMemberAdded(false, 2000008, 150908, 5, 0, "")});
    EXPECT_EQ(MemberCharIds(), (std::vector<int>{150900, 150001, 150909, 150908}));
    // The list offers no index, so the third entry is reached by stepping two on from the first.
    const CGuildMemberInfo& tova = *std::next(g_guildInfo.m_listMember.begin(), 2);
    EXPECT_EQ(tova.m_strName, "Tova");
    EXPECT_EQ(std::make_tuple(tova.m_nJob, tova.m_nLevel, tova.m_nOnline, tova.m_nPositionId),
              std::make_tuple(4, 45, 1, 2));
    EXPECT_EQ(mode->m_charNames[150909], "Tova");
    EXPECT_EQ(mode->m_charNames.count(150908), 0u) << "the second form carries no name";

    // A member's state: online counts, and going offline forgets the member's mark.
    mode->m_guildMarks[2000002] = {};
    Receive({GuildMemberStatus(2000002, 150900, 1)});
    EXPECT_EQ(g_guildInfo.m_listMember.front().m_nOnline, 1);
    // Kept as a starting point, because members added above may be online too; only the drop by
    // one matters.
    const int online = g_guildInfo.m_nOnlineCount;
    Receive({GuildMemberStatus(2000002, 150900, 0)});
    EXPECT_EQ(g_guildInfo.m_listMember.front().m_nOnline, 0);
    EXPECT_EQ(g_guildInfo.m_nOnlineCount, online - 1);
    EXPECT_EQ(mode->m_guildMarks.count(2000002), 0u);
}

TEST_F(GuildRecordsTest, MembersLeaveAndAreExpelledByCharacterId) {
    TwoMembers();
    // False stands for leaving of one's own will. Bryn goes from the list, and two lines are
    // written.
    Receive({GuildLeft2(false, 150900, "moving on")});
    EXPECT_EQ(MemberCharIds(), std::vector<int>{150001});
    EXPECT_EQ(Texts(), (std::vector<std::string>{Msg(364), Msg(365)}));
    TwoMembers();
    g_guildInfo.m_listMember.pop_back();
    // The same character with true is an expulsion: other lines, and an entry with the reason in
    // the expelled list.
    Receive({GuildLeft2(true, 150900, "late")});
    ASSERT_EQ(g_guildInfo.m_listBanished.size(), 1u);
    EXPECT_EQ(g_guildInfo.m_listBanished.front().m_strName, "Bryn");
    EXPECT_EQ(g_guildInfo.m_listBanished.front().m_strReason, "late");
    EXPECT_EQ(Texts(), (std::vector<std::string>{Msg(370), Msg(371)}));

    // The player's own character id ends the guild: leaving empties it, expulsion drops the id.
    g_guildInfo.m_strName = "Eastreach Lanterns";
    // For the player the outcome differs by the same value: expulsion clears the id and keeps the
    // name, while leaving below clears the name as well.
    Receive({GuildLeft2(true, 150001, "")});
    EXPECT_EQ(g_guildInfo.m_nGuildId, 0);
    EXPECT_EQ(g_guildInfo.m_strName, "Eastreach Lanterns");
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(490)});
    g_guildInfo.m_nGuildId = 77;
    Receive({GuildLeft2(false, 150001, "")});
    EXPECT_EQ(g_guildInfo.m_strName, "");
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(489)});
}

TEST_F(GuildRecordsTest, RequestResultsShowTheirLineOrNothing) {
    // One answer from the server: the packet id, its result value, and the line expected for it
    // with its colour and channel.
    struct Case {
        uint16_t id;
        uint32_t value;
        int msgId; // 0: no line
        uint32_t colour;
        int channel;
    } cases[] = {
        {0x0167, 0, 374, 0xFFFF00, 4},  {0x0167, 4, 2687, 0x00FFFF, 4}, {0x0167, 5, 0, 0, 0},
        {0x0169, 2, 380, 0xFFFF00, 4},  {0x0169, 4, 2090, 0x0000FF, 4}, {0x0173, 2, 396, 0xFFFF00, 4},
        {0x0173, 5, 1717, 0x00FFFF, 4}, {0x0173, 6, 0, 0, 0},           {0x0181, 0, 495, 0xFFFF00, 4},
        {0x0181, 3, 1718, 0x0000FF, 4}, {0x015e, 1, 401, 0x00FFFF, 0},  {0x015e, 2, 402, 0x00FFFF, 4},
        {0x015e, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Receive({GuildResult(c.id, c.value)});
        // Gathers the chat lines, message 1, from the window manager's record. This has to come
        // before TakeChat, which empties it.
        std::vector<std::tuple<std::string, uint32_t, int>> lines;
        for (const WindowMgrSpy::Sent& s : windowMgr.m_sent)
            if (s.msg == 1)
                lines.emplace_back(s.text, static_cast<uint32_t>(s.b), static_cast<int>(s.c));
        TakeChat();
        // A message id of 0 stands for an empty list, so for those values writing any line is a
        // failure.
        const auto want = c.msgId ? std::vector{std::make_tuple(Msg(c.msgId), c.colour, c.channel)}
                                  : std::vector<std::tuple<std::string, uint32_t, int>>{};
        EXPECT_EQ(lines, want) << std::hex << c.id << " " << c.value;
    }
}

TEST_F(GuildRecordsTest, ACreatedGuildClosesItsPromptsAndABrokenOneEmptiesTheRecord) {
    for (int id : {212, 213, 214, 59})
        g_windowMgr.MakeWindow(id);
    // Result 1 is a refusal, so the prompts stay open for another try; only result 0 closes them.
    Receive({GuildResult(0x0167, 1)});
    EXPECT_NE(g_windowMgr.GetWindow(213), nullptr);
    Receive({GuildResult(0x0167, 0)});
    for (int id : {212, 213, 214})
        EXPECT_EQ(g_windowMgr.GetWindow(id), nullptr) << id;
    g_guildInfo.m_nGuildId = 77;
    // For this packet too, 0 is success: 1 keeps both the guild and window 59, and the 0 below
    // clears both.
    Receive({GuildResult(0x015e, 1)});
    EXPECT_EQ(g_guildInfo.m_nGuildId, 77) << "a refused break keeps the guild";
    EXPECT_NE(g_windowMgr.GetWindow(59), nullptr);
    Receive({GuildResult(0x015e, 0)});
    EXPECT_EQ(g_guildInfo.m_nGuildId, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(59), nullptr);
}

TEST_F(GuildRecordsTest, TheGuildSkillListKeepsGuildSkillsAndThePointsLeft) {
    UIWindow* page = g_windowMgr.MakeWindow(63);
    // The ids lie on both sides of the limits: 10000 and 10019 are kept, while 9999 and 10020 are
    // dropped.
    Receive({GuildSkillList(
        2, {{10000, 4, 1, 10, 1}, {9999, 4, 1, 1, 1}, {10020, 4, 1, 1, 1}, {10019, 0, 3, 0, 0}})});
    std::vector<int> ids;
    for (const CSkillInfo& s : g_skillState.m_guildSkillList)
        ids.push_back(s.m_nId);
    EXPECT_EQ(ids, (std::vector<int>{10000, 10019})) << "only the guild's own skill ids";
    EXPECT_EQ(g_skillState.m_guildSkillList.front().m_bUpgradable, 1);
    EXPECT_EQ(g_skillState.m_guildSkillList.back().m_nLevel, 3);
    EXPECT_EQ(g_guildInfo.m_guildSkillPoints, 2);
    auto* spy = dynamic_cast<SpyWindow*>(page);
    ASSERT_NE(spy, nullptr);
    ASSERT_FALSE(spy->m_msgs.empty());
    // Only the last message is compared, so the page may receive others before it.
    EXPECT_EQ(spy->m_msgs.back().msg, 23);
    // An empty list replaces the skills and the points too, so nothing of the list before remains.
    Receive({GuildSkillList(0, {})});
    EXPECT_TRUE(g_skillState.m_guildSkillList.empty());
    EXPECT_EQ(g_guildInfo.m_guildSkillPoints, 0);
}

TEST_F(GuildRecordsTest, InvitationsAndAllianceRequestsAskThePlayer) {
    Receive(
        {GuildQuestion(0x016a, 77, "Eastreach Lanterns"), GuildQuestion(0x0171, 2000002, "Velmor Blades")});
    // The invitation opens window 70 with the guild id, and the alliance request opens window 72
    // with the account that asked. The dialog needs that number for its answer.
    const struct {
        int window, msg;
        intptr_t value;
    } asked[] = {{70, 73, 77}, {72, 74, 2000002}};
    for (const auto& a : asked) {
        SpyWindow* w = WindowMgrSpy::Window(a.window);
        ASSERT_NE(w, nullptr) << a.window;
        ASSERT_EQ(w->m_msgs.size(), 1u);
        EXPECT_EQ(w->m_msgs[0].msg, a.msg);
        EXPECT_EQ(w->m_msgs[0].a, a.value);
    }
    // The reason fills its field without a terminator, and a single line is written for it.
    Receive({GuildDisbandReason(std::string(40, 'r'))});
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(367)});
}

TEST_F(GuildRecordsTest, TheAllianceDialogAnswersTheRequestItWasOpenedFor) {
    RegisterWindowClasses();
    // Only the dialog is a real window, because its own handling of the buttons is what is tested.
    windowMgr.m_makeWindow = [](int id) { return id == 72 ? MakeRealWindow(id) : nullptr; };
    // Button 161 accepts and sends 1, button 162 refuses and sends 0.
    for (const auto& [button, accepted] : {std::pair{161, 1u}, std::pair{162, 0u}}) {
        // Clears what was sent before, so the comparison at the end sees the answer alone.
        Sent();
        Receive({GuildQuestion(0x0171, 2000002, "Velmor Blades")});
        UIWindow* dialog = g_windowMgr.GetWindow(72);
        ASSERT_NE(dialog, nullptr) << button;
        ASSERT_EQ(dynamic_cast<SpyWindow*>(dialog), nullptr) << "the dialog itself";
        dialog->SendMsg(nullptr, 6, button, 0, 0, 0);
        // A closed window is only marked at first and goes with this call, so the dialog must not
        // be touched afterwards.
        g_windowMgr.ProcessDeadWindows();
        EXPECT_EQ(g_windowMgr.GetWindow(72), nullptr) << button;
        // The account id comes back out of the dialog, which shows that it kept the one from its
        // own request.
        EXPECT_EQ(Sent(), Wire().U16(0x0172).U32(2000002).U32(accepted).bytes) << button;
    }
}

} // namespace
