// The guild record and the game state's guild questions: resets, shares, titles, name answers,
// membership by id and name, relations, emblem file names and the emblem cache in a client folder.
#include "SocialFixture.h"

#include "state/GameStateCharacter.h"
#include "state/GameStateLogin.h"
#include "state/GameStateParty.h"
#include "state/GuildInfo.h"

namespace {

// Works on the one global guild record, g_guildInfo, and asks about it both directly and through
// g_partyState. The record outlives a test, so it is reset before and after each one. The emblem
// tests also enter a client folder and compare the files that CacheEmblem leaves there.
class Guild : public SocialTest {
  protected:
    void SetUp() override {
        SocialTest::SetUp();
        g_guildInfo.Reset();
    }
    void TearDown() override {
        g_guildInfo.Reset();
        SocialTest::TearDown();
    }
    // The account id comes before the character id. The tests give the two different values, so a
    // lookup by the wrong one fails.
    static CGuildMemberInfo Member(int accountId, int charId, const std::string& name, int exp = 0,
                                   int positionId = 0) {
        CGuildMemberInfo m;
        m.m_accountId = accountId;
        m.m_charId = charId;
        m.m_strName = name;
        m.m_nExp = exp;
        m.m_nPositionId = positionId;
        return m;
    }
    static std::vector<std::string> Files(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted for comparison. The
        // order is by bytes: "Eastreach_120" comes before "Eastreach_12_", and "note.txt" comes
        // after the capitals.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Guild, ResetEmptiesEverythingAndAwaitsTheMenuMask) {
    // Every field gets a value other than its default, so each check below shows that Reset really
    // touched it. The menu mask alone goes back to -1, which keeps "not yet received" apart from a
    // mask of 0.
    g_guildInfo.m_nGuildId = 12;
    g_guildInfo.m_nMenuMask = 3;
    g_guildInfo.m_bMembersRequested = 1;
    g_guildInfo.m_strName = "Wayfarers";
    g_guildInfo.m_nMasterCharId = 9;
    g_guildInfo.m_nOnlineCount = 4;
    g_guildInfo.AddMember(Member(1, 2, "Aria"));
    g_guildInfo.m_mapPositionTitle[1] = "Scout";
    g_guildInfo.m_mapPositionChange[1] = CGuildPositionInfo();
    g_guildInfo.Reset();
    EXPECT_EQ(g_guildInfo.m_nGuildId, 0);
    EXPECT_EQ(g_guildInfo.m_nMenuMask, -1);
    EXPECT_EQ(g_guildInfo.m_bMembersRequested, 0);
    EXPECT_EQ(g_guildInfo.m_strName, "");
    EXPECT_EQ(g_guildInfo.m_nMasterCharId, 0);
    EXPECT_EQ(g_guildInfo.m_nOnlineCount, 0);
    EXPECT_TRUE(g_guildInfo.m_listMember.empty());
    EXPECT_TRUE(g_guildInfo.m_mapPositionTitle.empty());
    EXPECT_TRUE(g_guildInfo.m_mapPositionChange.empty());
}

TEST_F(Guild, SharesAndTitles) {
    g_guildInfo.m_mapPositionTitle[1] = "Scout";
    g_guildInfo.AddMember(Member(1, 11, "Aria", 0, 1));
    g_guildInfo.AddMember(Member(2, 12, "Bram", 0, 5)); // a position without a title
    g_guildInfo.UpdateMemberShares();
    for (const CGuildMemberInfo& m : g_guildInfo.m_listMember)
        EXPECT_EQ(m.m_fExpShare, 0.0f) << m.m_strName; // nothing contributed: no division by zero
    EXPECT_EQ(g_guildInfo.m_listMember.front().m_strPositionTitle, "Scout");
    EXPECT_EQ(g_guildInfo.m_listMember.back().m_strPositionTitle, "");
    // Looking up the missing title leaves an empty entry for position 5 in the map, so the map's
    // size does not tell how many titles are known.
    EXPECT_EQ(g_guildInfo.m_mapPositionTitle.count(5), 1u);

    // Shares are percentages of the members' sum: 300 of 400 gives 75 and 100 of 400 gives 25.
    g_guildInfo.m_listMember.front().m_nExp = 300;
    g_guildInfo.m_listMember.back().m_nExp = 100;
    g_guildInfo.UpdateMemberShares();
    EXPECT_FLOAT_EQ(g_guildInfo.m_listMember.front().m_fExpShare, 75.0f);
    EXPECT_FLOAT_EQ(g_guildInfo.m_listMember.back().m_fExpShare, 25.0f);

    // Changing the position also refreshes the member's title, without another UpdateMemberShares.
    g_guildInfo.SetMemberPosition(2, 12, 1);
    EXPECT_EQ(g_guildInfo.m_listMember.back().m_strPositionTitle, "Scout");
    g_guildInfo.SetMemberPosition(2, 99, 7); // both ids must match
    EXPECT_EQ(g_guildInfo.m_listMember.back().m_nPositionId, 1);
}

TEST_F(Guild, MemberStatusRecountsTheOnlineMembers) {
    // The window collects the messages it is sent. The three status calls below account for three
    // messages 60, the one without a matching member included, and adding members sends none.
    SpyWindow* page = OpenSpyWindow(62);
    g_guildInfo.AddMember(Member(1, 11, "Aria"));
    g_guildInfo.AddMember(Member(2, 12, "Bram"));
    g_guildInfo.m_listMember.back().m_nOnline = 1;
    g_guildInfo.UpdateMemberStatus(0, 1, 999, 1, 2, 3); // nobody with that id: still recounted
    EXPECT_EQ(g_guildInfo.m_nOnlineCount, 1);
    // The third argument is the character id. The negative hair style must be stored as given.
    g_guildInfo.UpdateMemberStatus(0, 1, 11, 1, -2, 3);
    EXPECT_EQ(g_guildInfo.m_nOnlineCount, 2);
    EXPECT_EQ(g_guildInfo.m_listMember.front().m_nHairStyle, -2);
    // The first argument is the account id, here Bram's, so the count falls back to 1.
    g_guildInfo.SetMemberOnline(2, 0);
    EXPECT_EQ(g_guildInfo.m_nOnlineCount, 1);
    EXPECT_EQ(Got(page, 60).size(), 3u);

    // Names must match in full, so "Ari" removes nobody. Only the two removals that succeed notify
    // the window, which takes its messages from three to five.
    EXPECT_TRUE(g_guildInfo.RemoveMemberByName("Aria"));
    EXPECT_FALSE(g_guildInfo.RemoveMemberByName("Ari"));
    EXPECT_FALSE(g_guildInfo.RemoveMemberByCharId(11));
    EXPECT_TRUE(g_guildInfo.RemoveMemberByCharId(12));
    EXPECT_EQ(Got(page, 60).size(), 5u);
}

TEST_F(Guild, NameAnswers) {
    // An answer fills in a name only where one is still awaited. An empty member name counts as
    // awaited, and so does message 581 in the list of banished members; "Bram" is already known
    // and stays.
    g_guildInfo.m_nMasterCharId = 50;
    g_guildInfo.AddMember(Member(1, 11, ""));
    g_guildInfo.AddMember(Member(2, 12, "Bram"));
    g_guildInfo.AddMember(Member(3, 11, ""));
    CGuildListRecord gone;
    gone.m_charId = 13;
    gone.m_strName = GetMsgString(581);
    g_guildInfo.AddBanishedMember(gone);
    g_guildInfo.OnCharacterName(50, "Master Vell"); // not a member
    g_guildInfo.OnCharacterName(11, "Aria");
    g_guildInfo.OnCharacterName(12, "Other");
    g_guildInfo.OnCharacterName(13, "Cade");
    EXPECT_EQ(g_guildInfo.m_strMasterName, "Master Vell");
    auto it = g_guildInfo.m_listMember.begin();
    EXPECT_EQ((it++)->m_strName, "Aria");
    EXPECT_EQ((it++)->m_strName, "Bram");
    EXPECT_EQ(it->m_strName, ""); // only the first member with the id
    EXPECT_EQ(g_guildInfo.m_listBanished.front().m_strName, "Cade");

    // SetMaster compares the given id with the player's own character id, so that id must be set
    // first.
    g_characterState.m_charId = 50;
    g_guildInfo.SetMaster(50);
    EXPECT_EQ(g_guildInfo.m_bIsMaster, 1);
}

TEST_F(Guild, MembershipQuestions) {
    g_guildInfo.m_strMasterName = "Master Vell";
    EXPECT_TRUE(g_partyState.IsGuildMemberName("Master Vell")); // even with no members listed
    g_guildInfo.AddMember(Member(1, 11, "Aria"));
    EXPECT_TRUE(g_partyState.IsGuildMemberAid(1));
    EXPECT_FALSE(g_partyState.IsGuildMemberAid(11));
    EXPECT_TRUE(g_partyState.IsGuildMemberGid(11));
    EXPECT_TRUE(g_partyState.IsGuildMemberName("Aria"));
    EXPECT_FALSE(g_partyState.IsGuildMemberName("Arial"));
    // This looser question accepts a member's name with other letters in front. It looks at the
    // member list alone, so the master's name, which IsGuildMemberName accepts, does not count
    // here.
    EXPECT_TRUE(g_partyState.LooksLikeGuildMemberName("xxAria"));
    EXPECT_FALSE(g_partyState.LooksLikeGuildMemberName("xxMaster Vell"));

    // The second value is the kind of relation: 0 for an ally, 1 for a hostile guild.
    // RemoveRelation needs both the guild and the kind to match, so the first call below removes
    // nothing.
    g_guildInfo.m_listRelation = {{40, 0, "Allies"}, {41, 1, "Foes"}, {42, 1, "Rivals"}};
    EXPECT_TRUE(g_guildInfo.IsAllyGuild(40));
    EXPECT_FALSE(g_guildInfo.IsAllyGuild(41));
    EXPECT_EQ(g_guildInfo.CountRelations(1), 2);
    g_guildInfo.RemoveRelation(41, 0);
    EXPECT_EQ(g_guildInfo.CountRelations(1), 2);
    g_guildInfo.RemoveRelation(41, 1);
    EXPECT_EQ(g_guildInfo.CountRelations(1), 1);

    CGuildPositionInfo p;
    p.m_nPositionId = 3;
    // The list keeps a copy of the position, so the changes to p below reach it only through
    // UpdatePosition. That call changes known positions and adds none: id 4 leaves the size at 1.
    g_guildInfo.m_listPosition = {p};
    p.m_strTitle = "Keeper";
    p.m_bStorage = 1;
    g_guildInfo.UpdatePosition(p);
    p.m_nPositionId = 4;
    g_guildInfo.UpdatePosition(p);
    ASSERT_EQ(g_guildInfo.m_listPosition.size(), 1u);
    EXPECT_EQ(g_guildInfo.m_listPosition.front().m_strTitle, "Keeper");

    // Outside the game mode the answer is no; inside, it comes from the world's flag.
    EXPECT_FALSE(g_partyState.IsGuildWarMap());
    EnterGameMode().m_isGuildWarMap = 1;
    EXPECT_TRUE(g_partyState.IsGuildWarMap());
}

TEST_F(Guild, EmblemFileNames) {
    g_loginState.m_strWorldName = "Eastreach";
    // A version of 0 or less selects the picture that comes with the client. A positive version
    // names a cached file made of world, guild and version.
    EXPECT_EQ(g_partyState.GetEmblemFileName(12, 0), "..\\data\\texture\\effect\\flagGraffiti12.ebm");
    EXPECT_EQ(g_partyState.GetEmblemFileName(12, -3), "..\\data\\texture\\effect\\flagGraffiti12.ebm");
    EXPECT_EQ(g_partyState.GetEmblemFileName(12, 5), "Eastreach_12_5.ebm");
    // Slashes, colons and wildcards each become an underscore and dots stay. The last three
    // characters and the separator before the guild id make the four underscores in a row.
    g_loginState.m_strWorldName = "../a\\b:*?";
    EXPECT_EQ(g_partyState.GetEmblemFileName(12, 5), ".._a_b____12_5.ebm");
}

TEST_F(Guild, EmblemCacheKeepsOneVersionPerGuild) {
    EnterClientFolder();
    g_loginState.m_strWorldName = "Eastreach";
    g_guildInfo.m_nGuildId = 12;
    std::filesystem::create_directories("_tmpEmblem");
    for (int v = 1; v <= 4; ++v)
        WriteAll("_tmpEmblem/Eastreach_12_" + std::to_string(v) + ".ebm", "old");
    // Each of these names differs from world 12 version in one respect: a longer or shorter guild
    // id, a version that is no number, an extra part, another world, or no pattern at all. A loose
    // prefix match would delete some of them.
    for (const char* other : {"Eastreach_120_1.ebm", "Eastreach_1_2.ebm", "Eastreach_12_x.ebm",
                              "Eastreach_12_3_4.ebm", "Westmark_12_1.ebm", "note.txt"})
        WriteAll(std::string("_tmpEmblem/") + other, "keep");
    // A write-protected old version has to be removed like the others.
    std::filesystem::permissions("_tmpEmblem/Eastreach_12_2.ebm", std::filesystem::perms::owner_read);

    // The emblem holds a zero byte, so its length of 6 is given; without it the string would end
    // after "EBM".
    const std::string emblem("EBM\0\x01\x02", 6);
    g_partyState.CacheEmblem(emblem.data(), emblem.size(), 12, 5);
    EXPECT_EQ(g_guildInfo.m_nEmblemVersion, 5);
    EXPECT_EQ(Files("_tmpEmblem"),
              (std::vector<std::string>{"Eastreach_120_1.ebm", "Eastreach_12_3_4.ebm", "Eastreach_12_5.ebm",
                                        "Eastreach_12_x.ebm", "Eastreach_1_2.ebm", "Westmark_12_1.ebm",
                                        "note.txt"}));
    EXPECT_EQ(ReadAll("_tmpEmblem/Eastreach_12_5.ebm"), emblem);

    // Another guild's emblem leaves the record's version alone.
    g_partyState.CacheEmblem("x", 1, 13, 2);
    EXPECT_EQ(g_guildInfo.m_nEmblemVersion, 5);
    EXPECT_EQ(ReadAll("_tmpEmblem/Eastreach_13_2.ebm"), "x");
}

TEST_F(Guild, EmblemCacheOfAHostileWorldNameStaysInItsFolder) {
    EnterClientFolder();
    std::filesystem::create_directories("_tmpEmblem");
    WriteAll("victim_12_1.ebm", "mine");
    WriteAll("_tmpEmblem/Eastreach_12_1.ebm", "other world");
    // The names carry path parts and wildcards. Used unchanged, "../victim" would lead out of the
    // cache folder, and "*" or "Eastreach_12_*" as a search pattern would also match the other
    // world's file.
    for (const char* world : {"../victim", "..", "*", "Eastreach_12_*", "a/../../b"}) {
        g_loginState.m_strWorldName = world;
        g_partyState.CacheEmblem("E", 1, 12, 2);
    }
    EXPECT_EQ(ReadAll("victim_12_1.ebm"), "mine");
    EXPECT_EQ(ReadAll("_tmpEmblem/Eastreach_12_1.ebm"), "other world");
    for (const auto& e : std::filesystem::directory_iterator("."))
        EXPECT_TRUE(e.path().filename() == "_tmpEmblem" || e.path().filename() == "victim_12_1.ebm")
            << e.path();
    // Each of the five world names leaves one file of its own beside the one that was already
    // there.
    EXPECT_EQ(Files("_tmpEmblem").size(), 6u);
}

TEST_F(Guild, EmblemCacheCreatesItsFolder) {
    EnterClientFolder();
    g_loginState.m_strWorldName = "Eastreach";
    // The folder does not exist yet, so storing the first emblem has to create it.
    g_partyState.CacheEmblem("E", 1, 12, 1);
    EXPECT_EQ(ReadAll("_tmpEmblem/Eastreach_12_1.ebm"), "E");
}

} // namespace
