// Skills: the insert-or-update keys and fields, the use-level clamp and tables by id range, removal,
// level-up notes, the effect tables, the skill-tree tabs through the scripts, the monster skill
// document and the packet image of a skill list.
#include "SocialFixture.h"

#include "app/XmlNode.h"
#include "data/DataHooks.h"
#include "data/tables/SkillQuery.h"
#include "mkclient/TableScripts.h"
#include "state/GameStateAchievements.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateData.h"
#include "state/GameStateJobs.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "state/ScriptFunctions.h"

namespace {

// Feeds skill records into the player, guild, homunculus, mercenary and granted lists and reads
// them back through the lookups that choose a list by id. Use levels live in separate tables,
// which InitJobNames must size before a test stores anything. The skill-tree tabs are filled
// either by hand or by Lua scripts, and updates, level-up notes and removals then behave
// differently for a skill that is in a tab and one that is not. The remaining tests compare the
// effect tables, the monster skill document and the packet bytes with fixed values.
class Skills : public SocialTest {
  protected:
    void SetUp() override {
        SocialTest::SetUp();
        g_jobState.InitJobNames(); // sizes the use-level tables
    }
    // Builds a valid, upgradable record of range 9. The name keeps what the constructor gave it,
    // so a test that needs one sets it afterwards.
    static CSkillInfo Skill(int id, int level, int type = 1, int cost = 10) {
        CSkillInfo s;
        s.m_bValid = 1;
        s.m_nId = id;
        s.m_nLevel = level;
        s.m_nType = type;
        s.m_nSpCost = cost;
        s.m_nRange = 9;
        s.m_bUpgradable = 1;
        return s;
    }
};

TEST_F(Skills, UseLevelsByIdRange) {
    // The ids sit on the edges of the ranges: 5073 is kept and 5074 is not, likewise 8044 and
    // 8045, 10019 and 10020. For 8200 to 8241 and 8400 to 8442 only GetAnySkillUseLevel finds the
    // level, while GetSkillUseLevel answers 0.
    struct Case {
        int id;
        bool anyKept;    // GetAnySkillUseLevel answers what was stored
        bool directKept; // GetSkillUseLevel answers it too
    } cases[] = {{1, true, true},     {5073, true, true},   {0, false, false},     {5074, false, false},
                 {8000, true, true},  {8044, true, true},   {8045, false, false},  {8200, true, false},
                 {8241, true, false}, {8300, false, false}, {8400, true, false},   {8442, true, false},
                 {10000, true, true}, {10019, true, true},  {10020, false, false}, {20000, false, false},
                 {-3, false, false}};
    for (const Case& c : cases) {
        // Every id goes through all three setters, so each must ignore ids outside its own ranges,
        // including negative ones, and the getters must answer 0 for them.
        g_skillState.SetSkillUseLevel(c.id, 7);
        g_skillState.SetHomunSkillUseLevel(c.id, 7);
        g_skillState.SetMercSkillUseLevel(c.id, 7);
        EXPECT_EQ(g_skillState.GetAnySkillUseLevel(c.id), c.anyKept ? 7 : 0) << c.id;
        EXPECT_EQ(g_skillState.GetSkillUseLevel(c.id), c.directKept ? 7 : 0) << c.id;
    }
    // Guild levels are indexed from id 10000, so 10000 lands in slot 0 and 10019 in slot 19.
    EXPECT_EQ(g_shortcutState.m_vecGuildSkillUseLevel[0], 7);
    EXPECT_EQ(g_shortcutState.m_vecGuildSkillUseLevel[19], 7);
}

TEST_F(Skills, InsertOrUpdateKeepsTheFieldsEachListOverwrites) {
    CSkillInfo s = Skill(5, 1, 1);
    // The functions answer true when the id was new to the list and false when an existing entry
    // was updated.
    EXPECT_TRUE(g_skillState.UpdateSkill(s, false));
    EXPECT_FALSE(g_skillState.UpdateSkill(Skill(5, 3, 4, 20), false));
    CSkillInfo got;
    g_skillState.GetPlayerSkillInfo(got, 5);
    EXPECT_EQ(got.m_nLevel, 3);
    EXPECT_EQ(got.m_nSpCost, 20);
    EXPECT_EQ(got.m_nType, 1); // the update keeps the type bits
    // The same record through AddSkill also replaces the type, which UpdateSkill had left at 1.
    EXPECT_FALSE(g_skillState.AddSkill(Skill(5, 3, 4, 20), false));
    g_skillState.GetPlayerSkillInfo(got, 5);
    EXPECT_EQ(got.m_nType, 4);

    EXPECT_TRUE(g_skillState.AddGuildSkill(Skill(10000, 1, 1)));
    // The guild list takes the new level 2 but keeps type 1 and ignores the 8.
    EXPECT_FALSE(g_skillState.AddGuildSkill(Skill(10000, 2, 8)));
    g_skillState.GetGuildSkillAt(got, 0);
    EXPECT_EQ(got.m_nLevel, 2);
    EXPECT_EQ(got.m_nType, 1);

    EXPECT_TRUE(g_skillState.AddHomunSkill(Skill(8001, 1, 1), false));
    // The homunculus list, unlike the guild list, takes over the new type as well.
    EXPECT_FALSE(g_skillState.AddHomunSkill(Skill(8001, 2, 8), true));
    g_skillState.GetSkillInfo(got, 8001);
    EXPECT_EQ(got.m_nType, 8);
    EXPECT_TRUE(g_skillState.AddMercSkill(Skill(8201, 1), false));
    g_skillState.GetSkillInfo(got, 8201);
    EXPECT_EQ(got.m_bValid, 1);
    g_skillState.UpdateSkill(Skill(8300, 1), false);
    g_skillState.GetSkillInfo(got, 8300); // between the two mercenary ranges: the player's list
    EXPECT_EQ(got.m_nId, 8300);
    // An id that is in no list gives back an invalid record with a placeholder name instead of
    // leaving the previous result in got.
    g_skillState.GetSkillInfo(got, 9);
    EXPECT_EQ(got.m_bValid, 0);
    EXPECT_STREQ(got.m_pszIdName, "Unknown-Skill");

    EXPECT_TRUE(g_skillState.AddGrantedSkill(Skill(40, 1, 1, 5)));
    // Granted skills follow the guild rule: the level changes to 2 and the type stays 1.
    EXPECT_FALSE(g_skillState.AddGrantedSkill(Skill(40, 2, 9, 6)));
    EXPECT_EQ(g_skillState.m_grantedSkillList.front().m_nLevel, 2);
    EXPECT_EQ(g_skillState.m_grantedSkillList.front().m_nType, 1);
}

TEST_F(Skills, UntabbedSkillsAreKeptApartAndClampTheirUseLevel) {
    Scripts("function IsLevelUseSkill(id) return id == 28 end");
    // Skill 30 has a place in a tab and 28 has none. The script makes 28 the only skill whose
    // level can be chosen.
    g_skillState.m_skillTreeTabs[1].push_back(Skill(30, 1));
    g_skillState.SetSkillUseLevel(28, 9);
    g_skillState.SetSkillUseLevel(30, 9);
    // The update looks for the id in the tabs. 28 is not found and goes to m_otherSkillList; 30 is
    // found, and its entry in the tab is raised to level 4.
    g_skillState.UpdateSkill(Skill(28, 4), false);
    g_skillState.UpdateSkill(Skill(30, 4), false);
    ASSERT_EQ(g_skillState.m_otherSkillList.size(), 1u);
    EXPECT_EQ(g_skillState.m_otherSkillList.front().m_nId, 28);
    EXPECT_EQ(g_skillState.m_otherSkillList.front().m_values[0], -1);
    EXPECT_EQ(g_skillState.GetSkillUseLevel(28), 4); // per level: clamped to the learnt level
    EXPECT_EQ(g_skillState.GetSkillUseLevel(30), 9); // not per level: left alone
    EXPECT_EQ(g_skillState.m_skillTreeTabs[1].front().m_nLevel, 4);

    // A stored use level of 0 counts as not chosen and becomes the learnt level, here 6.
    g_skillState.SetSkillUseLevel(28, 0);
    g_skillState.UpdateSkill(Skill(28, 6), false);
    EXPECT_EQ(g_skillState.GetSkillUseLevel(28), 6);
    // A choice below the learnt level is kept: 2 stays 2 when the skill reaches 7. Only a choice
    // above it, such as 9 against 4 earlier, is lowered.
    g_skillState.SetSkillUseLevel(28, 2);
    g_skillState.UpdateSkill(Skill(28, 7), false);
    EXPECT_EQ(g_skillState.GetSkillUseLevel(28), 2);

    CSkillInfo invalid = Skill(31, 1);
    invalid.m_bValid = 0;
    // A record that is not valid is not added, so the list still holds only skill 28.
    g_skillState.UpdateSkillTreeEntry(invalid, false);
    EXPECT_EQ(g_skillState.m_otherSkillList.size(), 1u);
}

TEST_F(Skills, LevelUpsAreNotedFromTheTabsAndForgotten) {
    g_skillState.m_skillTreeTabs[0].push_back(Skill(5, 3));
    g_skillState.m_skillTreeTabs[2].push_back(Skill(6, 1));
    // The old level comes from the tab entry, so this must run before the tab is updated. 3 to 5
    // is noted. The next three calls leave no note: 6 drops to 0, 6 stays at 1, and 7 is in no
    // tab.
    g_skillState.NoteSkillLevelUp(Skill(5, 5));
    g_skillState.NoteSkillLevelUp(Skill(6, 0));
    g_skillState.NoteSkillLevelUp(Skill(6, 1));
    g_skillState.NoteSkillLevelUp(Skill(7, 4));
    ASSERT_EQ(g_skillState.m_skillLevelUps.size(), 1u);
    EXPECT_EQ(g_skillState.m_skillLevelUps[5].oldLevel, 3);
    EXPECT_EQ(g_skillState.m_skillLevelUps[5].newLevel, 5);
    EXPECT_EQ(g_skillState.m_skillLevelUpPending[5], 1);
    // The reset is called on the party state but clears the pending mark kept in the skill state.
    g_partyState.ResetFirstSkillLevelUp();
    EXPECT_EQ(g_skillState.m_skillLevelUpPending[5], 0);

    // Removing a tabbed skill moves it to the end of its tab at its old level.
    g_skillState.m_skillTreeTabs[0].push_back(Skill(8, 2));
    // Skill 8 was put behind 5 to make the move visible: the order 5, 8 becomes 8, 5. The level is
    // 3 because noting a level-up does not change the tab entry.
    g_skillState.RemoveSkill(5);
    EXPECT_EQ(g_skillState.m_skillTreeTabs[0].back().m_nId, 5);
    EXPECT_EQ(g_skillState.m_skillTreeTabs[0].back().m_nLevel, 3);
    // The done set is filled by hand so that all three containers have something to lose.
    g_skillState.m_skillLevelUpDone = {5};
    g_skillState.ForgetSkillLevelUps();
    EXPECT_TRUE(g_skillState.m_skillLevelUps.empty());
    EXPECT_TRUE(g_skillState.m_skillLevelUpPending.empty());
    EXPECT_TRUE(g_skillState.m_skillLevelUpDone.empty());

    // An untabbed one leaves the player's list and the untabbed list.
    g_skillState.UpdateSkill(Skill(9, 1), false);
    ASSERT_EQ(g_skillState.m_otherSkillList.size(), 1u);
    // The window is opened after the skill was added, so the single message 23 counted below comes
    // from the removal alone.
    SpyWindow* tree = OpenSpyWindow(37);
    g_skillState.RemoveSkill(9);
    EXPECT_TRUE(g_skillState.m_otherSkillList.empty());
    CSkillInfo got;
    g_skillState.GetPlayerSkillInfo(got, 9);
    EXPECT_EQ(got.m_bValid, 0);
    EXPECT_EQ(Got(tree, 23).size(), 1u);
}

TEST_F(Skills, EffectTables) {
    g_skillState.InitSkillDefaults();
    // Both tables cover ids 0 to 5073. The sizes are asserted first because the cases below
    // include the last id.
    ASSERT_EQ(g_shortcutState.m_vecSkillEffectId.size(), 5074u);
    ASSERT_EQ(g_shortcutState.m_vecSkillEffectId2.size(), 5074u);
    // first is compared with GetSkillAttackEffect and second with GetSkillHitEffect. A skill can
    // have a value in one table and -1 in the other, as 724 has 1053 and -1.
    struct Case {
        int skill, first, second;
    } cases[] = {{13, 15, 1},    {2, -1, -1},   {7, 16, 17},     {0, -1, 0},    {84, 93, 94},
                 {341, 93, 452}, {723, 89, 51}, {724, 1053, -1}, {2518, -1, 1}, {41, -1, 1},
                 {42, -1, 10},   {53, 16, 1},   {5073, -1, -1},  {1016, -1, 2}, {2304, -1, 183}};
    for (const Case& c : cases) {
        EXPECT_EQ(g_skillState.GetSkillAttackEffect(c.skill), c.first) << c.skill;
        EXPECT_EQ(g_skillState.GetSkillHitEffect(c.skill), c.second) << c.skill;
    }
}

TEST_F(Skills, SkillTreeTabsAreBuiltFromTheInheritanceChain) {
    // A third job (4060) inherits from a second (7), which inherits from a first (1).
    Scripts(R"(
        calls = {}
        function GetInheritJob(job)
            if job ~= 4060 then return -1 end
            JobInheritTable = {1, 7, 4060}
            JOB_INHERIT_LIST2 = {}
            return 3
        end
        function InitSkillTreeView(job, kind) calls[#calls + 1] = job .. ":" .. kind end
    )");
    // This entry shows whether the tabs were cleared: it must survive the call without a chain and
    // be gone after the one with a chain.
    g_skillState.m_skillTreeTabs[0].push_back(Skill(1, 1));
    // The script answers -1 for every job but 4060, so job 12 has no chain.
    g_playerState.m_job = 12;
    g_skillState.InitSkillTreeView(); // no chain: the tabs stay
    EXPECT_EQ(g_skillState.m_skillTreeTabs[0].size(), 1u);

    g_playerState.m_job = 4060;
    g_skillState.InitSkillTreeView();
    EXPECT_TRUE(g_skillState.m_skillTreeTabs[0].empty());
    lua_State* L = g_dataState.m_luaScript->GetState();
    // The chunk leaves the joined calls on top of the stack, where lua_tostring reads them below.
    ASSERT_EQ(luaL_dostring(L, "return table.concat(calls, ',')"), 0);
    // The kind passed for the last job depends on IsThirdJob, so the expected text is built from
    // the same answer: with a third job it reads 4060:2,7:1,1:1, from the newest job back to the
    // first.
    const bool third = CGameStateJobs::IsThirdJob(4060);
    // The last step has no step after it in the table (not a 0), so it gets a tab kind too.
    EXPECT_EQ(std::string(lua_tostring(L, -1)), std::string("4060:") + (third ? "2" : "1") + ",7:1,1:1");
}

TEST_F(Skills, MonsterSkillDocument) {
    // Names and text are stored mirrored, while digits stay as they are, so Mirror("12") is still
    // 12. The skill elements begin with an underscore because an XML name cannot start with a
    // digit. Skill 29 has an action but deliberately no loopType.
    const std::string doc = "<" + Mirror("Monster_Action_Table") + "><" + Mirror("grimfang") + "><_28><" +
                            Mirror("action") + ">" + Mirror("12") + "</" + Mirror("action") + "><" +
                            Mirror("loopType") + ">1</" + Mirror("loopType") + "></_28><_29><" +
                            Mirror("action") + ">3</" + Mirror("action") + "></_29></" + Mirror("grimfang") +
                            "></" + Mirror("Monster_Action_Table") + ">";
    g_dataState.m_monsterSkillXml = std::make_unique<CXmlNode>();
    ASSERT_TRUE(g_dataState.m_monsterSkillXml->Parse(doc.data(), doc.data() + doc.size()));
    struct Case {
        const char* monster;
        int skill, action, loopType;
    } cases[] = {
        {"Grimfang", 28, 12, 1}, {"grimfang", 29, -1, 77}, {"grimfang", 30, -1, 77}, {"Velmor", 28, -1, 77}};
    for (const Case& c : cases) {
        // Both outputs start with values the document does not contain. On a failed lookup the
        // action becomes -1 while the loop type keeps the caller's 77. Skill 29 counts as failed
        // although its action is 3, because its loopType is absent. "Grimfang" finds the element
        // grimfang, so case does not matter.
        int action = 55, loop = 77;
        g_skillState.GetMonsterSkillInfo(c.monster, c.skill, &action, &loop);
        EXPECT_EQ(action, c.action) << c.monster << c.skill;
        EXPECT_EQ(loop, c.loopType) << c.monster << c.skill;
    }
}

TEST_F(Skills, SkillListPacketImage) {
    // Every byte of these numbers is different, so a swapped byte order or a shifted field shows
    // up in the image.
    CSkillInfo a = Skill(0x0102, 10, 0x04030201, 0x0506);
    a.m_nRange = 0x0708;
    const char* longName = "VELMOR_THIRTY_CHARACTER_SKILL_";
    a.m_pszIdName = longName;
    CSkillInfo b = Skill(28, 1);
    b.m_pszIdName = "SM_BASH";
    b.m_bUpgradable = 5;
    g_skillState.m_homunSkillList = {a, b};
    const std::vector<uint8_t> packet = g_skillState.BuildSkillListPacket(0x235);
    // A header of 4 bytes and 37 bytes for each skill: 4 + 2 * 37 = 78, which is also the length
    // written in the third byte.
    ASSERT_EQ(packet.size(), 4u + 2 * 37u);
    // After the command and the length come id (2 bytes), type (4), level (2), cost (2) and range
    // (2), the low byte first. That makes 12 bytes per skill before the name, so the first name
    // starts at 16.
    EXPECT_EQ(std::vector<uint8_t>(packet.begin(), packet.begin() + 16),
              (std::vector<uint8_t>{0x35, 0x02, 78, 0, 0x02, 0x01, 0x01, 0x02, 0x03, 0x04, 10, 0, 0x06, 0x05,
                                    0x08, 0x07}));
    // The name field is 24 bytes, from 16 to 39. A name of 30 characters is cut to 23 so that a
    // closing zero still fits.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packet[16])), std::string(longName, 23));
    EXPECT_EQ(packet[40], 1);
    // The second skill starts at 4 + 37 = 41, its name 12 bytes further on, and its last byte is
    // the flag at 41 + 36 = 77.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packet[41 + 12])), "SM_BASH");
    // m_bUpgradable was 5, and the packet carries it as 1.
    EXPECT_EQ(packet[41 + 36], 1);
    EXPECT_TRUE(g_skillState.BuildSkillListPacket(0x10e).empty());
    // Command 0x10f reads another list than 0x235: the homunculus list still holds two skills, yet
    // only the header with its own length of 4 comes out.
    EXPECT_EQ(g_skillState.BuildSkillListPacket(0x10f), (std::vector<uint8_t>{0x0f, 0x01, 4, 0}));
}

} // namespace

namespace {

TEST_F(Skills, GeneratedScriptsAnswerTheSocialQueries) {
    std::string chunk;
    for (const auto& f : mkclient::GameTableScripts())
        chunk += f.content + "\n";
    // The first job's tree fills two tabs through the game state's own C functions.
    Scripts(chunk);
    // The C functions must be in the Lua state before InitSkillTreeView runs, because the tree
    // scripts call back into them to fill the tabs.
    InstallScriptFunctions();
    RegisterScriptFunctions(g_dataState.m_luaScript->GetState());
    g_playerState.m_job = 0;
    g_skillState.InitSkillTreeView();
    // Lists the ids in tab order, so the comparisons also check the order in which the scripts add
    // the skills.
    auto ids = [](const std::list<CSkillInfo>& tab) {
        std::vector<int> out;
        for (const CSkillInfo& s : tab)
            out.push_back(s.m_nId);
        return out;
    };
    EXPECT_EQ(ids(g_skillState.m_skillTreeTabs[0]), (std::vector<int>{1, 28, 2, 3, 4, 29}));
    EXPECT_EQ(ids(g_skillState.m_skillTreeTabs[1]), (std::vector<int>{30, 31}));
    const CSkillInfo* breath = g_skillState.FindSkillTreeSkill(3);
    // The search answers null for a skill in no tab, so the test stops here before the pointer is
    // used.
    ASSERT_NE(breath, nullptr);
    EXPECT_EQ(breath->m_extra, (std::vector<int>{28, 6, 2, 2}));
    EXPECT_EQ(std::string(breath->m_pszIdName), "SteadyBreath");

    Scripts(chunk);
    g_skillState.SetSkillUseLevel(28, 9);
    g_skillState.UpdateSkill(Skill(28, 3), false); // per level in the scripts: clamped
    EXPECT_EQ(g_skillState.GetSkillUseLevel(28), 3);
    EXPECT_EQ(g_companionState.GetPetFood(1002), 537);
    EXPECT_EQ(g_companionState.GetPetJobByEgg(9001), 1002);
    // An item that is not an egg gives -1, and a pet without a picture of its own gets the
    // PET_NOIMAGE file.
    EXPECT_EQ(g_companionState.GetPetJobByEgg(9002), -1);
    EXPECT_EQ(g_companionState.GetPetIllustName(1002), "UserInterface\\illust\\velmor_slime.bmp");
    EXPECT_EQ(g_companionState.GetPetIllustName(1003), "UserInterface\\illust\\PET_NOIMAGE.bmp");
    EXPECT_STREQ(g_companionState.GetPetString(1), "A Velmor slime wobbles happily.");
    EXPECT_TRUE(g_companionState.IsPetAccessory(10001));
    EXPECT_STREQ(g_achievementState.GetTitleString(1000), "Velmor Guard");
    // The demo's skill names its icon item\Heal.bmp and costs what the test server's list says.
    const auto saved = GetDataHooks().mainScript;
    // The free functions below find the scripts through this hook, so it is pointed at the script
    // object of the test.
    GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
    EXPECT_STREQ(GetSkillIdName(28), "Heal");
    EXPECT_STREQ(GetSkillName(28), "Heal");
    // An id the scripts do not know gets a fixed name instead of null.
    EXPECT_STREQ(GetSkillIdName(4000), "Zero Skill");
    EXPECT_EQ(GetLevelUseSpAmount(28, 5), 25);
    // The hooks are global and outlive the test. Only EXPECT checks stand since the hook was
    // saved, so a failed one still reaches this line.
    GetDataHooks().mainScript = saved;
}

} // namespace
