/*
 * Exercises two single-instance managers, the fixed skill id sets and the skill queries that Lua
 * answers. The manager tests create their instance, use it and destroy it again, so the next test
 * starts with none. The query tests first run with no script hooked in, to pin the fallback
 * answers, and then put a local Lua state behind the mainScript hook.
 */
#include "DataTestSupport.h"

#include "data/lua/LuaScript.h"
#include "data/tables/ClanInfoMgr.h"
#include "data/tables/MapPropertyMgr.h"
#include "data/tables/SkillQuery.h"

namespace {

TEST(MapPropertyMgr, Table) {
    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    CMapPropertyMgr* first = CMapPropertyMgr::GetInstance();
    // A second create reports false and keeps the instance that is already there, so pointers
    // taken earlier stay good.
    EXPECT_FALSE(CMapPropertyMgr::CreateInstance());
    EXPECT_EQ(CMapPropertyMgr::GetInstance(), first);

    auto& m = *first;
    EXPECT_EQ(m.GetProperty(3, 7), 0);
    m.SetProperty(3, 7, 1);
    m.SetProperty(3, 8, 5);
    m.SetProperty(3, 7, 2);
    EXPECT_EQ(m.GetProperty(3, 7), 2);
    EXPECT_EQ(m.GetProperty(3, 8), 5);
    EXPECT_EQ(m.GetProperty(3, 40), 0);
    EXPECT_EQ(m.GetProperty(4, 7), 0);
    // Negative keys and values are stored like others; they are neither rejected nor clamped.
    m.SetProperty(-1, -2, -3);
    EXPECT_EQ(m.GetProperty(-1, -2), -3);
    m.Clear();
    EXPECT_EQ(m.GetProperty(3, 8), 0);

    CMapPropertyMgr::DestroyInstance();
    EXPECT_EQ(CMapPropertyMgr::GetInstance(), nullptr);
    // Destroying with no instance left must do nothing.
    CMapPropertyMgr::DestroyInstance();
}

TEST(ClanInfoMgr, Record) {
    ASSERT_TRUE(CClanInfoMgr::CreateInstance());
    EXPECT_FALSE(CClanInfoMgr::CreateInstance());
    auto& c = *g_clanInfoMgr;
    EXPECT_FALSE(c.isMember);
    EXPECT_TRUE(c.relations.empty());

    c.Reset();
    c.isMember = true;
    c.clanId = 3;
    c.name = "Sword";
    c.relations.push_back({0, "A"});
    c.relations.push_back({0, "B"});
    c.relations.push_back({1, "C"});
    EXPECT_EQ(c.relations.size(), 3u);

    c.Reset();
    EXPECT_FALSE(c.isMember);
    EXPECT_TRUE(c.name.empty() && c.masterName.empty() && c.territoryMap.empty());
    // Only clanId was set above, to 3, so a Reset that missed it would make this sum 3.
    EXPECT_EQ(c.level + c.memberCount + c.clanId, 0);
    EXPECT_TRUE(c.relations.empty());

    CClanInfoMgr::DestroyInstance();
    EXPECT_EQ(g_clanInfoMgr, nullptr);
    EXPECT_TRUE(CClanInfoMgr::CreateInstance());
    CClanInfoMgr::DestroyInstance();
}

TEST(SkillSets, Membership) {
    int target = 0, shift = 0;
    // Each hit adds 1, so the totals pin the size of both sets within -10 to 9999, and an id added
    // or lost by mistake changes a count.
    for (int id = -10; id < 10000; ++id) {
        target += IsSkillInTargetSet(id);
        shift += IsSkillInShiftTargetSet(id);
    }
    EXPECT_EQ(target, 128);
    EXPECT_EQ(shift, 60);
    EXPECT_TRUE(IsSkillInTargetSet(8240));
    EXPECT_FALSE(IsSkillInTargetSet(459));
    EXPECT_TRUE(IsSkillInShiftTargetSet(8221));
    EXPECT_TRUE(IsSkillOutsideExclusionSet(0));
    EXPECT_TRUE(IsSkillOutsideExclusionSet(-5));
    EXPECT_TRUE(IsSkillOutsideExclusionSet(2535));
    EXPECT_FALSE(IsSkillOutsideExclusionSet(2536));
    EXPECT_FALSE(IsSkillOutsideExclusionSet(11));
    EXPECT_FALSE(IsSkillOutsideExclusionSet(21));
}

class SkillQueryTest : public ClientFolderTest {};

TEST_F(SkillQueryTest, WithoutScripts) {
    EXPECT_STREQ(GetSkillName(1), "Unknown-Skill");
    EXPECT_STREQ(GetSkillIdName(1), "Zero Skill");
    EXPECT_FALSE(IsLevelUseSkill(1));
    EXPECT_EQ(GetLevelUseSpAmount(1, 1), 0);
    EXPECT_STREQ(kUnknownSkillName, "Unknown-Skill");
}

TEST_F(SkillQueryTest, AskTheMainState) {
    CLuaScript lua;
    lua.Open();
    // The hook refers to the local script, so it may be called only while this test's body runs.
    GetDataHooks().mainScript = [&lua] { return &lua; };
    ASSERT_EQ(luaL_dostring(lua.GetState(), R"(
        function GetSkillName(id) return "skill" .. id end
        function GetSkillIdName(id) if id == 0 then return nil end return "ID_" .. id end
        function IsLevelUseSkill(id) return id == 5 end
        function GetLevelUseSpAmount(id, level) return id + level * 0.5 end
    )"),
              0);
    EXPECT_STREQ(GetSkillName(7), "skill7");
    // The script echoes the id it was asked for, which shows that 5042 is replaced by 5028, and
    // 5043 by 5036, before the call.
    EXPECT_STREQ(GetSkillName(5042), "skill5028");
    EXPECT_STREQ(GetSkillName(5043), "skill5036");
    EXPECT_STREQ(GetSkillIdName(3), "ID_3");
    // A nil result from the script falls back to the same text as having no script.
    EXPECT_STREQ(GetSkillIdName(0), "Zero Skill");
    EXPECT_TRUE(IsLevelUseSkill(5));
    EXPECT_FALSE(IsLevelUseSkill(6));
    // The script returns 10 + 3 * 0.5 = 11.5, and the fraction is dropped rather than rounded up.
    EXPECT_EQ(GetLevelUseSpAmount(10, 3), 11);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
