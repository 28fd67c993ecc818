// Skill units whose level byte sizes their effect: the unit packet through the loopback peer and
// the real pump to the smoke and the grass field the unit lays, part by part.
#include "SkillPacketFixture.h"
#include "SkillWire.h"
#include "effect/classes/SpriteFieldEffects.h"

#include <gtest/gtest.h>

namespace {

using skillwire::SkillUnit3;
using skillwire::SkillUnit4;
using skillwire::SkillUnitGone;

class SkillUnitEffectsTest : public SkillPacketTest {
  protected:
    /// The effect of the class the manager keeps for the unit; null when it has none.
    template <class T> static T* EffectOf(uint32_t unit) {
        const auto& owners = g_effectMgr->OwnerEffects();
        const auto it = owners.find(static_cast<int32_t>(unit));
        if (it == owners.end())
            return nullptr;
        for (CEffect* e : it->second)
            if (auto* t = dynamic_cast<T*>(e))
                return t;
        return nullptr;
    }
};

TEST_F(SkillUnitEffectsTest, ThePowderingUnitsLevelSizesItsSmokeWhichLastsWhileTheUnitStays) {
    // Levels 1 and 2 lay 3 by 3, 3 and 4 5 by 5, 5 7 by 7; the older form carries no level.
    const struct {
        std::vector<uint8_t> packet;
        size_t parts;
    } cases[] = {{SkillUnit4(920001, kBryn, 11, 11, 262, 2, 1), 9},
                 {SkillUnit4(920002, kBryn, 11, 12, 262, 2, 3), 25},
                 {SkillUnit4(920003, kBryn, 11, 13, 262, 2, 5), 49},
                 {SkillUnit3(920004, kBryn, 11, 14, 262), 0}};
    uint32_t unit = 920001;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << unit);
        Receive({c.packet});
        auto* smoke = EffectOf<CPowderingEffect>(unit);
        ASSERT_NE(smoke, nullptr);
        EXPECT_EQ(smoke->smoke.size(), c.parts);
        EXPECT_EQ(smoke->dust.size(), c.parts);
        smoke->Tick(smoke->GetOwnerId());
        EXPECT_EQ(smoke->IsAlive(), c.parts != 0) << "nothing to finish without parts";
        ++unit;
    }
    // The level 3 smoke renews while its unit stays, and fades out once the unit is gone.
    auto* smoke = EffectOf<CPowderingEffect>(920002);
    for (int i = 0; i < 400; ++i)
        smoke->Tick(smoke->GetOwnerId());
    EXPECT_TRUE(smoke->IsAlive());
    Receive({SkillUnitGone(920002)});
    int ticks = 0;
    while (smoke->IsAlive() && ticks < 1000) {
        smoke->Tick(smoke->GetOwnerId());
        ++ticks;
    }
    EXPECT_FALSE(smoke->IsAlive());
    for (const CParticle* p : smoke->smoke)
        EXPECT_EQ(p->m_alpha, 0);
}

TEST_F(SkillUnitEffectsTest, TheGrassUnitsLevelSizesItsField) {
    const struct {
        uint8_t level;
        size_t grass;
    } cases[] = {{1, 25}, {4, 49}, {5, 81}, {6, 0}};
    uint32_t unit = 921001;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << int(c.level));
        Receive({SkillUnit4(unit, kBryn, 12, 11, 263, 2, c.level)});
        auto* field = EffectOf<CNyanggrassEffect>(unit);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->grass.size(), c.grass);
        ++unit;
    }
}

} // namespace
