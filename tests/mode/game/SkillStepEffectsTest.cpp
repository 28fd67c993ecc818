// What a skill hit from the map server throws and shows: the caster's projectile (the skill's
// attack effect, told the hit count and the target's place) and the effect the hit shows on the
// target, from the skill damage packet through the loopback peer and the real pump to the
// effects launched and the primitives they make.
#include "SkillPacketFixture.h"
#include "SkillWire.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "platform/time/Time.h"
#include "state/GameStateSkills.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using skillwire::SkillDamage;

class SkillStepEffectsTest : public SkillPacketTest {
  protected:
    void SetUp() override {
        SkillPacketTest::SetUp();
        // The start-up step that fills the skills' effect tables.
        g_skillState.InitSkillDefaults();
    }
    static std::vector<CVelEffect*> EffectsOf(const CAbleToMakeEffect* a, int id) {
        std::vector<CVelEffect*> out;
        for (CVelEffect* e : a->m_effectList)
            if (e && e->m_effectId == id)
                out.push_back(e);
        return out;
    }
    /// The hits queued on the target, all due by now: the target takes them on its tick.
    void LandHits(TestActor* target) {
        plat::AdvanceTime(10000);
        target->OnProcess();
    }
};

TEST_F(SkillStepEffectsTest, SoulStrikeThrowsItsHitCountInBoltsAtTheTarget) {
    // The bolts come every 11 ticks from tick 6, each a fixed turn on from the last; a count past
    // five throws none.
    const struct {
        int16_t count;
        std::vector<int> ticks;
        std::vector<float> rolls;
    } cases[] = {{3, {6, 17, 28}, {0, 90, 180}}, {1, {6}, {1}}, {7, {}, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count);
        Forget(bryn);
        Receive({SkillDamage(13, kBryn, kMonster, 30, 5, c.count, 8)});
        const auto bolts = EffectsOf(bryn, 15);
        ASSERT_EQ(bolts.size(), 1u);
        CVelEffect* e = bolts[0];
        EXPECT_EQ(e->m_level, c.count);
        EXPECT_EQ(e->m_param.x, monster->m_pos.x);
        EXPECT_EQ(e->m_param.y, monster->m_pos.y);
        EXPECT_EQ(e->m_param.z, monster->m_pos.z);
        std::vector<int> ticks;
        std::vector<float> rolls;
        for (int t = 0; t < 40; ++t) {
            const std::set<CEffectPrim*> before(e->m_primList.begin(), e->m_primList.end());
            g_frameTicks = 1;
            e->OnProcess();
            for (CEffectPrim* p : e->m_primList)
                if (!before.count(p)) {
                    EXPECT_EQ(p->m_kind, 8) << t;
                    ticks.push_back(t);
                    rolls.push_back(p->m_angleRoll);
                }
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(rolls, c.rolls);
    }
}

TEST_F(SkillStepEffectsTest, AHitShowsTheSkillsHitEffectOnTheTargetOnce) {
    const struct {
        uint16_t skill;
        int effect;
    } cases[] = {{84, 94}, {341, 452}, {56, 81}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill);
        Forget(monster);
        Receive({SkillDamage(c.skill, kBryn, kMonster, 30, 3, 3, 8)});
        EXPECT_TRUE(EffectsOf(monster, c.effect).empty()) << "not before the hit lands";
        LandHits(monster);
        EXPECT_EQ(EffectsOf(monster, c.effect).size(), 1u) << "the first hit only";
    }
}

TEST_F(SkillStepEffectsTest, ThunderBallIsThrownOnceEvenWhereTheBuiltInRowsNameIt) {
    // Skills 84 and 341 throw effect 93 as their attack effect; their built-in rows name it too.
    // An action type 5 hit stops before the throw, so there the row alone shows it.
    const struct {
        uint16_t skill;
        uint8_t action;
        bool counted;
    } cases[] = {{84, 8, true}, {341, 8, true}, {84, 6, true}, {84, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << " action " << int(c.action));
        Forget(bryn);
        Receive({SkillDamage(c.skill, kBryn, kMonster, 30, 3, 3, c.action)});
        const auto balls = EffectsOf(bryn, 93);
        ASSERT_EQ(balls.size(), 1u);
        EXPECT_EQ(balls[0]->m_param.x, monster->m_pos.x);
        EXPECT_EQ(balls[0]->m_param.z, monster->m_pos.z);
        if (c.counted)
            EXPECT_EQ(balls[0]->m_level, c.action == 8 ? 3 : 1) << "the step's hit count";
    }
}

} // namespace
