// Ground skills, skill hits and the casting edge cases through the loopback peer and the real pump:
// the records the attacker and the caster receive, the rows on the cell, the target and the
// attacker, and what an older-engine refusal leaves out.
#include "EffectSpies.h"
#include "SkillPacketFixture.h"
#include "SkillWire.h"
#include "actor/Launch.h"
#include "actor/MsgEffect.h"
#include "actor/Projectiles.h"
#include "actor/Skill.h"
#include "mode/game/packets/SkillUseDispatch.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "state/GameStateIdentity.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Bytes = std::vector<uint8_t>;
using SkillHitPacketsTest = SkillPacketTest;
using skillwire::Casting;
using skillwire::GroundSkill;
using skillwire::SkillDamage;
using skillwire::SkillDamagePos;
using skillwire::SkillDamageWide;

template <class T> std::vector<T*> ObjectsOf(CWorld& world) {
    std::vector<T*> out;
    for (CGameObject* o : world.m_objectList)
        if (auto* t = dynamic_cast<T*>(o))
            out.push_back(t);
    return out;
}

/// A skill object that keeps the hit records it is handed.
class HitUnit : public CSkill {
  public:
    explicit HitUnit(int id) : CSkill(id) { m_gid = id; }
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override {
        if (message == 37 && p1) {
            hits.push_back(*reinterpret_cast<const SKILL_UNIT_HIT*>(p1));
            return;
        }
        CSkill::SendMsg(sender, message, p1, p2, p3, p4);
    }
    std::vector<SKILL_UNIT_HIT> hits;
};

/// An actor that copies the skill records it is handed: they live only while the handler runs.
class RecordingActor : public TestActor {
  public:
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override {
        if (message == 37 && p1)
            skills.push_back(*reinterpret_cast<const ACTOR_SKILL_RECORD*>(p1));
        if (message == 38 && p1)
            grounds.push_back(*reinterpret_cast<const ACTOR_GROUND_SKILL_RECORD*>(p1));
        TestActor::SendMsg(sender, message, p1, p2, p3, p4);
    }
    std::vector<ACTOR_SKILL_RECORD> skills;
    std::vector<ACTOR_GROUND_SKILL_RECORD> grounds;
};
constexpr uint32_t kArcher = 150778;

TEST_F(SkillHitPacketsTest, GroundSkillHandsTheRecordAndCallsOut) {
    auto* archer = Spawn<RecordingActor>(kArcher, kBrynJob, 8, 8);
    Receive({GroundSkill(362, kArcher, 4, 12, -13)});
    ASSERT_EQ(archer->grounds.size(), 1u);
    const ACTOR_GROUND_SKILL_RECORD& r = archer->grounds[0];
    EXPECT_EQ(r.skillId, 362);
    EXPECT_EQ(r.unread, 5000) << "the start time";
    EXPECT_EQ(r.cellX, 12);
    EXPECT_EQ(r.cellY, -13);
    EXPECT_EQ(r.level, 4);
    const auto callOut =
        std::find_if(modeMsgs.begin(), modeMsgs.end(), [](const ModeMsg& m) { return m.m == 86; });
    ASSERT_NE(callOut, modeMsgs.end());
    EXPECT_EQ(callOut->a, 362);
    EXPECT_EQ(callOut->c, 4) << "the level";
}

TEST_F(SkillHitPacketsTest, ArrowRainAimsAtTheNeighbourCellsEvenOffTheMap) {
    // The map's last cell: the neighbours past it lie off the map, at height 0.
    const C3dAttr& attr = *mode->m_world->m_attr;
    const int lastX = attr.m_width - 1, lastY = attr.m_height - 1;
    Receive({GroundSkill(47, kBryn, 5, static_cast<int16_t>(lastX), static_cast<int16_t>(lastY))});
    const auto arrows = ObjectsOf<CArrowEffect>(*mode->m_world);
    ASSERT_EQ(arrows.size(), 9u);
    for (const CArrowEffect* arrow : arrows)
        EXPECT_FLOAT_EQ(arrow->m_delay, 18.0f) << "the rain waits before it falls";
    EXPECT_FLOAT_EQ(arrows[0]->m_targetPos.x, bryn->m_pos.x) << "the first falls on the source";
    const int around[8][2] = {{1, 0}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}, {0, 1}, {0, -1}};
    for (int i = 0; i < 8; ++i) {
        const CArrowEffect& arrow = *arrows[static_cast<size_t>(i) + 1];
        float x = 0, z = 0;
        mode->CellToWorld(lastX + around[i][0], lastY + around[i][1], &x, &z);
        EXPECT_FLOAT_EQ(arrow.m_targetPos.x, x) << i;
        EXPECT_FLOAT_EQ(arrow.m_targetPos.z, z) << i;
        if (around[i][0] > 0 || around[i][1] > 0) {
            EXPECT_FLOAT_EQ(arrow.m_targetPos.y, -10.0f) << "height 0 off the map (an arrow aims 10 above)";
        }
    }
    // An arrow shot at no one is not made.
    mode->LaunchArrow(bryn->m_pos, 0, 4.0f, 11);
    EXPECT_EQ(ObjectsOf<CArrowEffect>(*mode->m_world).size(), 9u);
}

TEST_F(SkillHitPacketsTest, GroundRowsByTheSourceKind) {
    // Launchers stand on the cell without any source; a monster plays only its own two rows.
    Receive({GroundSkill(2518, 4242, 1, 12, 12)});
    EXPECT_EQ(ObjectsOf<CDummyEffectLauncher>(*mode->m_world).size(), 3u);
    Receive({GroundSkill(2317, kMonster, 1, 12, 12)});
    EXPECT_TRUE(Effects(monster).empty());
    EXPECT_EQ(ObjectsOf<CDummyEffectLauncher>(*mode->m_world).size(), 3u);
    EXPECT_TRUE(Of(monster, 38).size() == 1) << "the monster still takes its record";
    Receive({GroundSkill(712, kMonster, 1, 12, 12)});
    EXPECT_EQ(Effects(monster), std::vector<int>{409});
}

TEST_F(SkillHitPacketsTest, InvisibilityShakesOnlyWhenItsEffectCameAndAimsItAtTheCell) {
    Receive({GroundSkill(2417, kBryn, 1, 11, 14)});
    ASSERT_EQ(Effects(bryn), std::vector<int>{863});
    const vector3d at = skilluse::CellPoint(*mode, 11, 14);
    EXPECT_FLOAT_EQ(bryn->m_effectList[0]->m_param.x, at.x);
    EXPECT_FLOAT_EQ(bryn->m_effectList[0]->m_param.z, at.z);
    EXPECT_EQ(std::count_if(modeMsgs.begin(), modeMsgs.end(), [](const ModeMsg& m) { return m.m == 122; }),
              1);
    // The older engine refuses effect 166 to a non-player character: the steps that need the
    // launch are left out.
    std::vector<skilluse::Step> steps;
    ASSERT_TRUE(skilluse::ParseSteps("S 166 >cell; ?L quake; quake", steps));
    skilluse::Row row;
    row.needs = 'S';
    row.steps = steps;
    skilluse::Use use;
    use.mode = mode.get();
    use.source = monster;
    modeMsgs.clear();
    skilluse::PlayRow(use, row);
    EXPECT_EQ(std::count_if(modeMsgs.begin(), modeMsgs.end(), [](const ModeMsg& m) { return m.m == 122; }),
              1);
}

TEST_F(SkillHitPacketsTest, DamageRecordsCarryTheFieldsSigned) {
    const struct {
        Bytes packet;
        int damage, cellX, cellY;
    } cases[] = {
        {SkillDamage(5, kArcher, kMonster, -1, 3), -1, -1, -1},
        {SkillDamagePos(5, kArcher, kMonster, 20, -2, 40), 40, 20, -2},
        {SkillDamageWide(5, kArcher, kMonster, 100000, 3), 100000, -1, -1},
    };
    auto* archer = Spawn<RecordingActor>(kArcher, kBrynJob, 8, 8);
    for (const auto& c : cases) {
        archer->skills.clear();
        Receive({c.packet});
        ASSERT_EQ(archer->skills.size(), 1u);
        const ACTOR_SKILL_RECORD& r = archer->skills[0];
        EXPECT_EQ(r.skillId, 5);
        EXPECT_EQ(r.damage, c.damage);
        EXPECT_EQ(r.targetId, static_cast<int32_t>(kMonster));
        EXPECT_EQ(r.sourceCellX, c.cellX);
        EXPECT_EQ(r.sourceCellY, c.cellY);
        EXPECT_EQ(r.attackDelay, 300);
        EXPECT_EQ(r.damageDelay, 200);
        EXPECT_EQ(r.actionType, 6);
    }
}

TEST_F(SkillHitPacketsTest, ATrapHitsThePlayerWithTheLandmine) {
    auto* trap = new HitUnit(3000001);
    mode->m_world->m_objectList.push_back(trap);
    mode->m_world->m_skillList.push_back(trap);
    CPlayer* player = mode->m_world->m_player;
    ASSERT_NE(player, nullptr);
    const size_t before = player->m_effectList.size();
    Receive({SkillDamageWide(2239, 3000001, g_identityState.m_accountId, 80, 1)});
    ASSERT_EQ(trap->hits.size(), 1u);
    EXPECT_EQ(trap->hits[0].damage, 80);
    EXPECT_EQ(trap->hits[0].targetId, static_cast<int32_t>(g_identityState.m_accountId));
    ASSERT_EQ(player->m_effectList.size(), before + 1);
    EXPECT_EQ(player->m_effectList.back()->m_effectId, 585);
}

TEST_F(SkillHitPacketsTest, WideHitRowsNeedTheirActors) {
    // 141 plays on the target only at level -1; 708 needs both and puts the attacker in state 7.
    Receive({SkillDamageWide(141, kBryn, kMonster, 10, 5)});
    EXPECT_TRUE(Effects(monster).empty());
    Receive({SkillDamageWide(141, kBryn, kMonster, 10, -1)});
    EXPECT_EQ(Effects(monster), std::vector<int>{129});
    Forget(monster);
    Receive({SkillDamageWide(708, 4242, kMonster, 10, 1)});
    EXPECT_TRUE(Effects(monster).empty()) << "no attacker";
    Receive({SkillDamageWide(708, kBryn, kMonster, 10, 1)});
    EXPECT_EQ(Effects(monster), std::vector<int>{92});
    EXPECT_EQ(bryn->m_stateId, 7);
    // Skill 2242 aimed at the player does nothing at all.
    bryn->received.clear();
    Receive({SkillDamageWide(2242, kBryn, g_identityState.m_accountId, 10, 1)});
    EXPECT_TRUE(Of(bryn, 37).empty());
}

TEST_F(SkillHitPacketsTest, PushedHitsPlayNoMonsterActionAndOthersCallOut) {
    Receive({SkillDamagePos(5, kBryn, kMonster, 1, 1, 10)});
    const auto callOut =
        std::find_if(modeMsgs.begin(), modeMsgs.end(), [](const ModeMsg& m) { return m.m == 86; });
    ASSERT_NE(callOut, modeMsgs.end());
    EXPECT_EQ(callOut->c, 1) << "the level";
    modeMsgs.clear();
    Receive({SkillDamagePos(5, kMonster, kBryn, 1, 1, 10)});
    EXPECT_TRUE(std::none_of(modeMsgs.begin(), modeMsgs.end(), [](const ModeMsg& m) { return m.m == 86; }))
        << "a monster calls nothing out";
}

TEST_F(SkillHitPacketsTest, FallenAngelCastTwiceStartsTheSameEffectAgain) {
    Receive({Casting(kBryn, 0, 0, 0, 2564, 0), Casting(kBryn, 0, 0, 0, 2564, 0)});
    const auto& owners = g_effectMgr->OwnerEffects();
    const auto it = owners.find(static_cast<int32_t>(kBryn));
    ASSERT_NE(it, owners.end());
    EXPECT_EQ(it->second.size(), 1u);
}

TEST_F(SkillHitPacketsTest, SpiritSpheresCastSetsTheCastingEnd) {
    const uint32_t before = plat::TimeMs();
    Receive({Casting(kBryn, kMonster, 0, 0, 57, 1500)});
    EXPECT_EQ(bryn->m_isCasting, 1);
    EXPECT_GE(bryn->m_castEndTime, before + 1500);
    EXPECT_LE(bryn->m_castEndTime, plat::TimeMs() + 1500);
}

TEST_F(SkillHitPacketsTest, ASkillUseShowsItsBeginEffectUnlessTheSkillOrLevelHidesIt) {
    // Skills 11 and 2536 are among those that show none, and level -2 hides it for any skill.
    // A multi-hit action hands the effect its hit count.
    const struct {
        uint16_t skill;
        int16_t level;
        int effect;
        bool shown;
    } cases[] = {{5, 3, 16, true},    {11, 3, 12, false},   {5, -2, 16, false},
                 {2535, 1, 16, true}, {2536, 1, 12, false}, {10, 1, 12, true}};
    VelEffectMsgSpy spy;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << " level " << c.level);
        Forget(bryn);
        Receive({SkillDamage(c.skill, kBryn, kMonster, 30, c.level, 3, 8)});
        const auto begin = std::find_if(bryn->m_effectList.begin(), bryn->m_effectList.end(),
                                        [&](const CVelEffect* e) { return e && e->m_effectId == c.effect; });
        if (!c.shown) {
            EXPECT_EQ(begin, bryn->m_effectList.end());
            continue;
        }
        ASSERT_NE(begin, bryn->m_effectList.end());
        EXPECT_EQ(spy.Last(*begin).msg, 44);
        EXPECT_EQ(spy.Last(*begin).p1, 3) << "the hit count";
    }
}

// The skills a caster's falcon or warg carries out send it toward the target, a tenth of the way a
// tick; a caster without one is given none (neither a job sprite nor a cart).
TEST_F(SkillHitPacketsTest, FalconAndWargSkillsSendTheCastersOwnAndGiveNoneToOthers) {
    const auto sentToward = [](const CGameObject* sprite, const vector3d& from, const vector3d& to) {
        const auto* e = dynamic_cast<const CMsgEffect*>(sprite);
        return e && e->m_isMoving == 1 && e->m_moveStep.x == (to.x - from.x) / 10.0f &&
               e->m_moveStep.z == (to.z - from.z) / 10.0f;
    };
    // 0x0229: id, body state, health state, the option word, a flag.
    const auto options = [](uint32_t id, uint32_t option) {
        return nettest::Wire().U16(0x0229).U32(id).U16(0).U16(0).U32(option).U8(0).bytes;
    };
    // Bryn's falcon (option bit 4), a job sprite of kind 18.
    Receive({options(kBryn, 1u << 4)});
    const auto* falcon = dynamic_cast<CMsgEffect*>(bryn->m_jobSprite);
    ASSERT_NE(falcon, nullptr);
    ASSERT_EQ(falcon->m_kind, 18);
    vector3d from = falcon->m_pos;
    Receive({SkillDamage(129, kBryn, kMonster, 10, 1)});
    EXPECT_TRUE(sentToward(falcon, from, monster->m_pos)) << "skill 129";
    Receive({GroundSkill(130, kBryn, 1, 10, 13)});
    vector3d cell{0, 0, 0};
    mode->CellToWorld(10, 13, &cell.x, &cell.z);
    EXPECT_TRUE(sentToward(falcon, from, cell)) << "skill 130 on a cell";
    // A ranger's warg (option bit 20) stands in the cart's place, kind 27.
    TestActor* ranger = Spawn(150779, 4056, 8, 10);
    Receive({options(150779, 1u << 20)});
    const auto* warg = dynamic_cast<CMsgEffect*>(ranger->m_cartSprite);
    ASSERT_NE(warg, nullptr);
    ASSERT_EQ(warg->m_kind, 27);
    from = warg->m_pos;
    Receive({SkillDamage(2243, 150779, kMonster, 10, 1)});
    EXPECT_TRUE(sentToward(warg, from, monster->m_pos)) << "skill 2243";
    EXPECT_EQ(ranger->m_cartSprite, warg) << "the same one";
    // The monster has neither.
    Receive({SkillDamage(129, kMonster, kBryn, 10, 1), SkillDamage(2243, kMonster, kBryn, 10, 1),
             GroundSkill(130, kMonster, 1, 10, 10)});
    EXPECT_EQ(monster->m_jobSprite, nullptr);
    EXPECT_EQ(monster->m_cartSprite, nullptr);
}

} // namespace
