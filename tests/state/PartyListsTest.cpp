// Party and friend lists: keys of the inserts and updates, colours by position, the map-name fix,
// the friend login notice, the look-alike name test, and the mini-party file in a client folder.
#include "SocialFixture.h"

#include "state/GameStateCharacter.h"
#include "state/GameStateParty.h"
#include "ui/windows/frame/StateRecord.h"

namespace {

class PartyLists : public SocialTest {
  protected:
    // Builds a valid entry with a .gat map name, so the tests can see whether an insert rewrites
    // the ending. The list itself assigns the colour.
    static CPartyMemberInfo Member(const std::string& name, int accountId, int charId = 0,
                                   const std::string& map = "velmor.gat") {
        CPartyMemberInfo m;
        m.m_bValid = 1;
        m.m_strName = name;
        m.m_accountId = accountId;
        m.m_charId = charId;
        m.m_strMapName = map;
        return m;
    }
};

TEST_F(PartyLists, EntriesTakeTheColourOfTheirPosition) {
    const uint32_t expected[17] = {0xFF0A3278, 0xFF007878, 0xFF000000, 0xFF780000, 0xFF007800, 0xFF787800,
                                   0xFF780078, 0xFF783200, 0xFF787878, 0xFF000078, 0xFF003232, 0xFF320000,
                                   0xFF003200, 0xFF323200, 0xFF320032, 0xFF780000, 0xFF323232};
    // Seventeen members reach position 16, whose colour is also the one given for positions 40 and
    // -1. Positions 3 and 15 share a colour, so a colour does not identify a position.
    for (int i = 0; i < 17; ++i)
        g_partyState.AddPartyMember(Member("P" + std::to_string(i), 100 + i));
    int i = 0;
    for (const CPartyMemberInfo& m : g_partyState.m_partyList)
        EXPECT_EQ(m.m_color, expected[i++]) << i;
    EXPECT_EQ(CGameStateParty::GetPartyMemberColor(40), 0xFF323232u);
    EXPECT_EQ(CGameStateParty::GetPartyMemberColor(-1), 0xFF323232u);

    // An update by name keeps its place and colour and takes the new fields.
    CPartyMemberInfo again = Member("P2", 999, 0, "eastreach.gat");
    // A foreign colour is sent along to show that an update ignores it: the entry at position 2
    // keeps 0xFF000000, while the account and the map name, again with its new ending, are taken
    // over.
    again.m_color = 0x12345678;
    g_partyState.AddPartyMember(again);
    CPartyMemberInfo got;
    g_partyState.GetPartyMemberAt(got, 2);
    EXPECT_EQ(got.m_accountId, 999);
    EXPECT_EQ(got.m_color, 0xFF000000u);
    EXPECT_EQ(got.m_strMapName, "eastreach.rsw");
    EXPECT_EQ(g_partyState.GetPartyMemberCount(), 17);
}

TEST_F(PartyLists, MapNamesLongerThanFourCharactersEndInRsw) {
    // "a.gat" has five characters and gets the new ending, while "abcd" with four, "x.g" and the
    // empty name stay as they are. The length decides before the end of the name is touched, so a
    // short name is never cut.
    const std::pair<const char*, const char*> cases[] = {{"velmorfield1.gat", "velmorfield1.rsw"},
                                                         {"abc.gat", "abc.rsw"},
                                                         {"a.gat", "a.rsw"},
                                                         {"abcd", "abcd"},
                                                         {"", ""},
                                                         {"x.g", "x.g"}};
    int account = 1;
    for (auto [in, out] : cases) {
        // The running number gives each case its own name and account, so no insert turns into an
        // update of an earlier entry.
        g_partyState.AddPartyMember(Member("N" + std::to_string(account), account, 0, in));
        CPartyMemberInfo got;
        g_partyState.FindPartyMemberById(got, account++);
        EXPECT_EQ(got.m_strMapName, out) << in;
    }
}

TEST_F(PartyLists, FieldChangesFindTheAccountAndLookupsGiveTheEmptyRecordOtherwise) {
    g_partyState.AddPartyMember(Member("Aria", 1));
    g_partyState.AddPartyMember(Member("Bram", 2));
    g_partyState.SetPartyMemberRole(2, 0);
    g_partyState.SetPartyMemberValues(2, 4008, 87);
    g_partyState.SetPartyMemberState(2, 1);
    g_partyState.SetPartyMemberRole(77, 5); // nobody
    CPartyMemberInfo got;
    g_partyState.FindPartyMemberByName(got, "Bram");
    EXPECT_EQ(got.m_nRole, 0);
    EXPECT_EQ(got.m_job, 4008);
    EXPECT_EQ(got.m_level, 87);
    EXPECT_EQ(got.m_bDead, 1);
    // Names must match whole, so "Bra" does not find Bram. The record still holds Bram from the
    // lookup before, which shows that a failed lookup overwrites it with an empty one.
    g_partyState.FindPartyMemberByName(got, "Bra");
    EXPECT_EQ(got.m_bValid, 0);
    EXPECT_TRUE(got.m_strName.empty());
    // With two members the valid positions are 0 and 1; position 2 gives the empty record instead
    // of reading past the end.
    g_partyState.GetPartyMemberAt(got, 2);
    EXPECT_EQ(got.m_bValid, 0);
    EXPECT_EQ(g_partyState.GetPartyMemberIdByName("Aria"), 1);
    // The comparison minds upper and lower case, and 0 is the answer for "not found".
    EXPECT_EQ(g_partyState.GetPartyMemberIdByName("aria"), 0);

    // With false as second argument the call asks only whether the account is in the party, so the
    // offline member 1 still passes; with true the member must be online as well.
    g_partyState.m_partyList.front().m_bOffline = 1;
    EXPECT_TRUE(g_partyState.IsPartyMemberOnline(1, false));
    EXPECT_FALSE(g_partyState.IsPartyMemberOnline(1, true));
    EXPECT_TRUE(g_partyState.IsPartyMemberOnline(2, true));
    EXPECT_FALSE(g_partyState.IsPartyMemberOnline(3, false));
    EXPECT_EQ(g_partyState.CountOnlinePartyMembers(), 1);

    g_partyState.RemovePartyMemberByName("Aria");
    // The option and the party name are set here to show that clearing the list resets them too,
    // not just the members.
    g_partyState.m_partyOption = 3;
    g_partyState.m_partyName = "Wayfarers";
    EXPECT_EQ(g_partyState.GetPartyMemberCount(), 1);
    g_partyState.ClearPartyList();
    EXPECT_EQ(g_partyState.GetPartyMemberCount(), 0);
    EXPECT_EQ(g_partyState.m_partyOption, 0);
    EXPECT_EQ(g_partyState.m_partyName, "");
}

TEST_F(PartyLists, FriendsAreKeyedByCharacterId) {
    g_partyState.AddFriend(Member("Cora", 10, 500));
    g_partyState.AddFriend(Member("Dain", 11, 501));
    // Character 500 is already listed, so this replaces the first entry in place: the count stays
    // 2, position 0 now reads Cora2, and it keeps the colour of that position.
    g_partyState.AddFriend(Member("Cora2", 12, 500));
    EXPECT_EQ(g_partyState.GetFriendCount(), 2);
    CPartyMemberInfo got;
    g_partyState.GetFriendAt(got, 0);
    EXPECT_EQ(got.m_strName, "Cora2");
    EXPECT_EQ(got.m_color, 0xFF0A3278u);
    EXPECT_TRUE(g_partyState.RemoveFriend(501));
    EXPECT_FALSE(g_partyState.RemoveFriend(501));
}

TEST_F(PartyLists, FriendLoginNoticeFollowsTheOption) {
    EnterClientFolder();
    std::string table;
    // These 1041 empty entries fill indexes 0 to 1040, which puts the two notices at 1041 and
    // 1042. The first notice contains a bare percent sign that must come through the formatting
    // unharmed.
    for (int i = 0; i < 1041; ++i)
        table += "#\r\n";
    table += "%s came online (100%)#\r\n%s went away#\r\n";
    WriteAll("data/msgStringTable.txt", table);
    LoadMsgStringTable();
    // The friend is stored without a name, so the name in the notice has to come from the game
    // mode's table, which is filled below.
    g_partyState.AddFriend(Member("", 10, 500));
    EnterGameMode();
    m_gameMode->m_charNames[500] = "Cora";

    // With the option off the offline flag is still updated, but no line is printed and the
    // missing name is not filled in.
    g_partyState.m_friendLoginNotice = 0;
    EXPECT_TRUE(g_partyState.SetFriendOnline(10, 500, 1));
    EXPECT_TRUE(windows.m_chatLines.empty());
    EXPECT_EQ(g_partyState.m_friendList.front().m_bOffline, 1);
    EXPECT_EQ(g_partyState.m_friendList.front().m_strName, "");

    g_partyState.m_friendLoginNotice = 1;
    // The last argument is the offline flag: 0 announces a login and 1 a departure. The name found
    // for the notice is then kept in the friend entry.
    EXPECT_TRUE(g_partyState.SetFriendOnline(10, 500, 0));
    EXPECT_TRUE(g_partyState.SetFriendOnline(10, 500, 1));
    EXPECT_EQ(windows.m_chatLines, (std::vector<std::string>{"Cora came online (100%)", "Cora went away"}));
    EXPECT_EQ(g_partyState.m_friendList.front().m_strName, "Cora");
    EXPECT_EQ(windows.m_sent.back().b, 0xFFFF00);
    // Character 501 is not on the list although account 10 is, so the call reports failure.
    EXPECT_FALSE(g_partyState.SetFriendOnline(10, 501, 0));
}

TEST_F(PartyLists, AFriendRenamedToNothingIsRemovedAndTheModeTold) {
    g_partyState.AddFriend(Member("Cora", 10, 500));
    // An empty name for an unknown id must not be taken for a removal, so the mode hears nothing.
    g_partyState.UpdateFriend(999, "");
    EXPECT_TRUE(mode.m_msgs.empty());
    g_partyState.UpdateFriend(500, "Corabel");
    EXPECT_EQ(g_partyState.m_friendList.front().m_strName, "Corabel");
    EXPECT_TRUE(g_partyState.IsFriendNameExact("Corabel"));
    EXPECT_FALSE(g_partyState.IsFriendNameExact("Corabe"));
    EXPECT_TRUE(g_partyState.LooksLikeFriendName("xyCorabel"));
    // An empty name removes the friend. The mode is then told with message 177, carrying the
    // account id and the character id, which must be read from the entry before it is gone.
    g_partyState.UpdateFriend(500, "");
    EXPECT_EQ(g_partyState.GetFriendCount(), 0);
    ASSERT_EQ(mode.m_msgs.size(), 1u);
    EXPECT_EQ(mode.m_msgs[0].msg, 177);
    EXPECT_EQ(mode.m_msgs[0].a, 10);
    EXPECT_EQ(mode.m_msgs[0].b, 500);
}

TEST_F(PartyLists, LookAlikeNames) {
    struct Case {
        const char* tested;
        const char* stored;
        bool alike;
    } cases[] = {
        {"Il0", "lI0", true},         {"lI0", "Il0", true},        {"Abcdef", "Abcxyz", false},
        {"xyName", "Name", true},     {"Name", "xyName", false},   {"xName", "Name", true},
        {"Nome", "Name", true},       {"Naem", "Name", true},      {"Nmae", "Name", true},
        {"Nxxy", "Name", false},      {"Velmora", "Velmor", true}, {"Qwerty", "Asdfgh", false},
        {"abcdefgh", "ab", false},    {"Maren", "Marne", true},    {"Mxxxxn", "Marien", false},
        {"Veelmor", "Velmora", true}, {"Sable", "Sabel", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGameStateParty::IsLookAlikeName(c.tested, c.stored), c.alike) << c.tested << " vs " << c.stored;
}

TEST_F(PartyLists, WhisperBlocksAndMiniPartyPlaces) {
    // Id 4 is added twice on purpose. The list keeps duplicates and a removal takes out just the
    // first match, so 4, 5, 4 becomes 5, 4.
    for (int id : {4, 5, 4})
        g_partyState.AddWhisperBlockId(id);
    g_partyState.RemoveWhisperBlockId(4);
    EXPECT_EQ(g_partyState.m_whisperBlockIds, (std::list<int>{5, 4}));
    g_partyState.ClearWhisperBlockIds();
    EXPECT_TRUE(g_partyState.m_whisperBlockIds.empty());

    g_partyState.AddMiniPartySlot(7, 1);
    g_partyState.AddMiniPartySlot(8, 2);
    g_partyState.AddMiniPartySlot(7, 3);
    g_partyState.SetMiniPartySlot(7, 5);
    MINI_PARTY_SLOT s;
    // A value no slot here uses, so the 5 below must have been written by the lookup.
    s.m_nSlot = 42;
    g_partyState.FindMiniPartySlot(s, 7);
    EXPECT_EQ(s.m_nSlot, 5);
    EXPECT_EQ(s.m_bValid, 1);
    // Account 7 was added twice, and this must leave nothing of it behind: the one entry remaining
    // is that of account 8.
    g_partyState.RemoveMiniPartySlots(7);
    g_partyState.FindMiniPartySlot(s, 7);
    EXPECT_EQ(s.m_bValid, 0);
    EXPECT_EQ(g_partyState.m_miniPartyList.size(), 1u);
}

TEST_F(PartyLists, MiniPartyFileRoundTrip) {
    EnterClientFolder();
    std::filesystem::create_directories("savedata");
    // The name is written into each line of the file and compared on loading, so it must be set
    // before saving.
    g_characterState.SetCharName("Name");
    g_partyState.AddMiniPartySlot(2001, 3);
    g_partyState.AddMiniPartySlot(-5, 0);
    g_partyState.SaveMiniPartyInfo();
    EXPECT_EQ(ReadAll("savedata/MiniPartyInfo.lua"), "{Name,1,2001,3}\n{Name,1,-5,0}\n");

    // The list is emptied so that the entries checked next can only come from the file. The
    // negative account id shows that the sign survives the trip.
    g_partyState.ClearMiniPartySlots();
    g_partyState.LoadMiniPartyInfo();
    MINI_PARTY_SLOT s;
    g_partyState.FindMiniPartySlot(s, 2001);
    EXPECT_EQ(s.m_bValid, 1);
    EXPECT_EQ(s.m_nSlot, 3);
    g_partyState.FindMiniPartySlot(s, -5);
    EXPECT_EQ(s.m_nSlot, 0);
    EXPECT_EQ(g_partyState.m_miniPartyList.size(), 2u);

    g_partyState.ClearMiniPartySlots();
    // Saving an empty list must empty the file; lines left from the earlier save would bring
    // removed entries back on the next load.
    g_partyState.SaveMiniPartyInfo();
    EXPECT_EQ(ReadAll("savedata/MiniPartyInfo.lua"), "");
}

TEST_F(PartyLists, MiniPartyFileOfAnotherCharacterRestoresNothing) {
    EnterClientFolder();
    const std::string longName(40, 'Q');
    // The file mixes a foreign name, a name of 40 characters, another foreign name and a line cut
    // off in the middle. The cut "{Nam" must neither match "Name" nor upset the reading of the
    // rest.
    WriteAll("savedata/MiniPartyInfo.lua",
             "{Other,1,2001,3}\n{" + longName + ",1,77,4}\n{Somebody,1,5,6}\n{Nam");
    g_characterState.SetCharName("Name");
    g_partyState.LoadMiniPartyInfo();
    EXPECT_TRUE(g_partyState.m_miniPartyList.empty());

    // A stored name holding the current one counts as the current character's; a long name is
    // compared over its first 23 bytes.
    g_characterState.SetCharName("body");
    g_partyState.LoadMiniPartyInfo();
    ASSERT_EQ(g_partyState.m_miniPartyList.size(), 1u);
    EXPECT_EQ(g_partyState.m_miniPartyList[0].m_accountId, 5);
    g_partyState.ClearMiniPartySlots();
    // Twenty-three letters equal the part of the 40-letter name that is compared, so that line
    // matches and brings slot 4.
    g_characterState.SetCharName(std::string(23, 'Q'));
    g_partyState.LoadMiniPartyInfo();
    ASSERT_EQ(g_partyState.m_miniPartyList.size(), 1u);
    EXPECT_EQ(g_partyState.m_miniPartyList[0].m_nSlot, 4);
}

TEST_F(PartyLists, MiniPartyFileMissingOrUnwritableLeavesThingsAsTheyWere) {
    EnterClientFolder();
    g_partyState.AddMiniPartySlot(1, 2);
    // There is no file to read, and the entry added before must survive: a failed load does not
    // clear the list.
    g_partyState.LoadMiniPartyInfo();
    EXPECT_EQ(g_partyState.m_miniPartyList.size(), 1u);
    g_partyState.SaveMiniPartyInfo(); // no savedata folder: skipped
    EXPECT_FALSE(std::filesystem::exists("savedata"));
}

TEST_F(PartyLists, StateRecordsOfAnEntry) {
    // The account id has four different bytes, so a wrong byte order would show: 0x01020304 must
    // appear as 04 03 02 01. The entry never goes through the party list, so its map name is
    // written as given.
    CPartyMemberInfo m = Member("Ari", 0x01020304, 7, "v.rsw");
    m.m_nRole = 1;
    m.m_bOffline = 0;
    m.m_color = 0xFF0A3278;
    std::vector<uint8_t> out;
    CGameStateParty::MakePartyMemberStateRecords(out, m);
    CStateRecordReader reader(out);
    SStateRecordHeader h;
    const uint8_t* p = nullptr;
    std::vector<std::pair<int, std::string>> got;
    // Each record is copied out by its length, not up to a zero, because the numbers contain zero
    // bytes. The expected strings give their length of 4 for the same reason.
    while (reader.Next(h, p))
        got.emplace_back(h.type, std::string(reinterpret_cast<const char*>(p), h.length));
    const std::vector<std::pair<int, std::string>> expected = {{251, ""},
                                                               {253, std::string("\x01\0\0\0", 4)},
                                                               {254, std::string("\x04\x03\x02\x01", 4)},
                                                               {255, std::string("\x07\0\0\0", 4)},
                                                               {258, std::string("\x01\0\0\0", 4)},
                                                               {259, std::string("\0\0\0\0", 4)},
                                                               {260, std::string("\x78\x32\x0A\xFF", 4)},
                                                               {256, "Ari"},
                                                               {257, "v.rsw"},
                                                               {252, ""}};
    // The order counts as well as the content: the empty records 251 and 252 enclose the rest, and
    // the two texts, 256 and 257, come after the numbers.
    EXPECT_EQ(got, expected);
    // Next also ends the loop above if a record runs past the buffer, so this check tells a
    // complete list from one that was cut short.
    EXPECT_FALSE(reader.Overrun());
}

} // namespace
