// The effects of a skill used on a target: the scripts' description first, else the built-in rows,
// seen on the actors' effect lists and through a recording game mode.
#include "TablesFixture.h"
#include "TestActor.h"
#include "actor/GameActor.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "state/GameState.h"
#include "world/World.h"

#include <memory>

namespace {

// Runs a skill's use, target and ground effects between two actors and checks what arrives at each
// end. Ids that land on an actor are read from its effect list, while launches, arrows and
// messages that go to the mode are kept in the vectors of the mode used here. The fixture makes
// that mode the current one and gives it a world before a test starts, because the effect code
// reaches both through globals. Tests without scripts exercise the built-in rows; the others load
// Lua functions that take over the description of a skill.
struct SpyGameMode : CGameMode {
    std::vector<std::pair<vector3d, vector3d>> arrows;
    std::vector<int> launched, messages;
    bool LaunchSkillEffect(int id, CGameActor*, CGameActor*, int) override {
        launched.push_back(id);
        return true;
    }
    void SpawnArrow(const vector3d& from, const vector3d& to, float height) override {
        EXPECT_FLOAT_EQ(height, 18.0f);
        arrows.emplace_back(from, to);
    }
    intptr_t SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d = 0) override {
        // The number is noted first and the message then goes on to CGameMode, so its normal
        // handling still runs.
        messages.push_back(msg);
        return CGameMode::SendMsg(msg, a, b, c, d);
    }
};

// Ids come out in list order, so comparing the result checks the order of the effects as well as
// which ones exist.
std::vector<int> Effects(const CGameActor& actor) {
    std::vector<int> ids;
    for (const auto& e : actor.m_effectList)
        ids.push_back(e->m_effectId);
    return ids;
}

class SkillEffectsTest : public TablesTest {
  protected:
    vel::test::TestActor caster, target;
    std::unique_ptr<SpyGameMode> mode;
    void SetUp() override {
        TablesTest::SetUp();
        caster.m_gid = 7;
        // The two positions differ on every axis and the two ids differ too, so a value taken from
        // the wrong actor shows up in a comparison.
        caster.m_pos = {10, 0, 10};
        target.m_gid = 9;
        target.m_pos = {52.5f, -1, 27.5f};
        mode = std::make_unique<SpyGameMode>();
        // Launched effects live in the world's object list.
        mode->m_world = new CWorld;
        // World and mode point at each other, and both links must be in place before an effect is
        // launched.
        mode->m_world->m_mode = mode.get();
        g_modeMgr.m_mode = mode.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    }
    void TearDown() override {
        // The global is cleared before the mode is destroyed; otherwise it would point at freed
        // memory while the base fixture shuts down.
        g_modeMgr.m_mode = nullptr;
        mode.reset();
        TablesTest::TearDown();
    }
};

} // namespace

TEST_F(SkillEffectsTest, BuiltInRowsRunInOrder) {
    auto& gs = g_gameState;
    // Pairs of level and expected effect. Level 9 gives 567 just as level 3 does, so a level past
    // the third keeps the third's effect.
    const int byLevel[][2] = {{1, 565}, {2, 566}, {3, 567}, {9, 567}};
    for (auto [level, effect] : byLevel) {
        // Message 24 empties the actor's effect list. Without it the effect of the previous level
        // would remain and the exact comparison would fail.
        target.SendMsg(nullptr, 24, 0, 0, 0, 0);
        gs.GetSkillEffectWaveBuiltin(8009, level, &caster, &target);
        EXPECT_EQ(Effects(target), std::vector<int>{effect}) << level;
    }

    // Running the same row twice must leave a single effect 460 on the caster, not two.
    gs.GetSkillEffectWaveBuiltin(2280, 1, &caster, &target);
    gs.GetSkillEffectWaveBuiltin(2280, 1, &caster, &target);
    EXPECT_EQ(Effects(caster), std::vector<int>{460});

    // 56: effect 148 on the caster gets the level, then the caster's position.
    caster.SendMsg(nullptr, 24, 0, 0, 0, 0);
    gs.GetSkillEffectWaveBuiltin(56, 4, &caster, &target);
    ASSERT_EQ(caster.m_effectList.size(), 1u);
    EXPECT_EQ(caster.m_effectList[0]->m_level, 4);
    EXPECT_FLOAT_EQ(caster.m_effectList[0]->m_param.x, 10);

    // 469: t425 c553>id t431 t554 - the id message carries the target's id.
    target.SendMsg(nullptr, 24, 0, 0, 0, 0);
    caster.SendMsg(nullptr, 24, 0, 0, 0, 0);
    gs.GetSkillEffectWaveBuiltin(469, 1, &caster, &target);
    EXPECT_EQ(Effects(target), (std::vector<int>{425, 431, 554}));
    ASSERT_EQ(caster.m_effectList.size(), 1u);
    EXPECT_FLOAT_EQ(caster.m_effectList[0]->m_param.y, 9);

    // Skill 271 reaches the mode as a message and skill 152 as a launch. Both vectors are compared
    // whole, so this also proves that none of the rows run before sent a message or launched
    // anything.
    gs.GetSkillEffectWaveBuiltin(271, 1, &caster, &target);
    EXPECT_EQ(mode->messages, std::vector<int>{122});
    gs.GetSkillEffectWaveBuiltin(152, 1, &caster, &target);
    EXPECT_EQ(mode->launched, std::vector<int>{308});

    // Nothing without both actors; nothing for a skill without a row.
    target.SendMsg(nullptr, 24, 0, 0, 0, 0);
    gs.GetSkillEffectWaveBuiltin(8009, 1, &caster, nullptr);
    gs.GetSkillEffectWaveBuiltin(8009, 1, nullptr, &target);
    gs.GetSkillEffectWaveBuiltin(99, 1, &caster, &target);
    EXPECT_TRUE(target.m_effectList.empty());
}

TEST_F(SkillEffectsTest, ArrowShowerShootsNineProjectiles) {
    g_skillState.GetSkillEffectWaveBuiltin(47, 1, &caster, &target);
    ASSERT_EQ(mode->arrows.size(), 9u);
    // The first arrow goes to the target's own position, not to a cell centre.
    EXPECT_FLOAT_EQ(mode->arrows[0].second.x, 52.5f);
    EXPECT_FLOAT_EQ(mode->arrows[0].second.y, -1);
    // Without a map, cells are 5 units wide around the origin: the target stands in cell (10, 5)
    // and the other eight go to the centres of the cells around it.
    const int cells[8][2] = {{11, 5}, {11, 6}, {11, 4}, {9, 5}, {9, 6}, {9, 4}, {10, 6}, {10, 4}};
    for (int i = 0; i < 8; ++i) {
        // Arrow 0 is the one at the target, hence the + 1. For i = 0 the cell is (11, 5), whose
        // centre is 11 * 5 + 2.5 = 57.5 on x and 27.5 on z.
        const auto& [from, to] = mode->arrows[static_cast<size_t>(i) + 1];
        EXPECT_FLOAT_EQ(from.x, 10);
        EXPECT_FLOAT_EQ(to.x, cells[i][0] * 5 + 2.5f) << i;
        EXPECT_FLOAT_EQ(to.z, cells[i][1] * 5 + 2.5f) << i;
    }
}

TEST_F(SkillEffectsTest, DescribedSkillsNeverReachTheTable) {
    Scripts(R"(
        function HaveSkillEffectInfo(id) return id == 8009 or id == 30 end
        function GetTargetEffectNum(id) if id == 30 then return 2 end return 0 end
        function GetTargetEffectID(id, i) if i == 1 then return 900 end return 901 end
        function GetEffectWaveFileName(id) return "" end
        function GetGroundEffectID(id, i) return 950 + i end
    )");
    auto& gs = g_gameState;
    // The scripts describe 8009 but give it a count of 0, so nothing appears, although its
    // built-in row would give effect 565 at level 1.
    gs.GetSkillEffectWaveBuiltin(8009, 1, &caster, &target);
    EXPECT_TRUE(target.m_effectList.empty());
    gs.GetSkillEffectWaveBuiltin(30, 1, &caster, &target);
    EXPECT_EQ(Effects(target), (std::vector<int>{900, 901}));

    // Without "GetGroundEffectNum" the ground lookup still answers true; without "GetEffectNum" the
    // use lookup answers false.
    EXPECT_TRUE(gs.GetSkillGroundEffectInfo(30, 1, 2, 3));
    EXPECT_FALSE(gs.GetSkillEffectInfo(30, &caster, &target));
    // Skill 31 is not described by the scripts, so even the ground lookup answers false.
    EXPECT_FALSE(gs.GetSkillGroundEffectInfo(31, 1, 2, 3));
    EXPECT_TRUE(boxes.empty());
}

// A damaged script that answers a count near the int range asks for a bounded number of effects.
TEST_F(SkillEffectsTest, EffectCountsOfTheScriptsAreBounded) {
    Scripts(R"(
        Asked = 0
        function HaveSkillEffectInfo(id) return true end
        function GetEffectWaveFileName(id) return "" end
        function GetEffectNum(id) return 2147483647 end
        function GetEffectID(id, i) Asked = Asked + 1 return -1 end
        function GetTargetEffectNum(id) return 2147483647 end
        function GetTargetEffectID(id, i) Asked = Asked + 1 return -1 end
        function GetGroundEffectNum(id) return 2147483647 end
        function GetGroundEffectID(id, i) Asked = Asked + 1 return -1 end
    )");
    g_skillState.GetSkillEffectInfo(40, &caster, &target);
    g_skillState.GetSkillTargetEffectInfo(40, 1, &caster, &target);
    g_skillState.GetSkillGroundEffectInfo(40, 1, 2, 3);
    // The counter is read back from the same Lua state the lookups used, and popped to leave the
    // stack as it was.
    lua_State* L = g_dataState.m_luaScript->GetState();
    lua_getglobal(L, "Asked");
    const auto asked = lua_tointeger(L, -1);
    lua_pop(L, 1);
    // The lower bound proves that the loops did run. The upper one allows 64 questions for each of
    // the three kinds, 192 together.
    EXPECT_GT(asked, 0);
    EXPECT_LE(asked, 3 * 64);
}

TEST_F(SkillEffectsTest, UseEffectsPointAtTheTargetOnlyWhenThereIsOne) {
    Scripts(R"(
        function HaveSkillEffectInfo(id) return true end
        function GetEffectWaveFileName(id) return "" end
        function GetEffectNum(id) return 2 end
        function GetEffectID(id, i) if i == 1 then return 300 end return -1 end
        function IsOnTarget(id) return true end
    )");
    // The scripts answer two effects, 300 and -1. The -1 adds nothing, so the caster gets one
    // effect, which carries the target's x of 52.5.
    EXPECT_TRUE(g_skillState.GetSkillEffectInfo(40, &caster, &target));
    ASSERT_EQ(caster.m_effectList.size(), 1u);
    EXPECT_FLOAT_EQ(caster.m_effectList[0]->m_param.x, 52.5f);
    EXPECT_TRUE(g_skillState.GetSkillEffectInfo(40, &caster, nullptr));
    ASSERT_EQ(caster.m_effectList.size(), 2u);
    // IsOnTarget still answers true, but without a target the position stays at 0 and the call
    // succeeds all the same.
    EXPECT_FLOAT_EQ(caster.m_effectList[1]->m_param.x, 0);
    EXPECT_EQ(Effects(caster), (std::vector<int>{300, 300}));
}
