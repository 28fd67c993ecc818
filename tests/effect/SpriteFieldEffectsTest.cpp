/*
 * Drives meteor, grass, cloud and smoke effects tick by tick and checks how many parts they lay,
 * how those parts move and fade, and when the effects end. An effect is either made directly or
 * comes by packet: a skill-unit packet goes to its zone handler, and the laid effect is then
 * looked up under the unit's id in the effect manager. Levels that lay nothing and owners that
 * vanish are tried as well as ordinary cases. Camera shakes are counted through a global game-mode
 * hook that lives only as long as the test.
 */
#include "ClassFixture.h"

#include "../mode/game/SkillWire.h"

#include "effect/StrParticle.h"
#include "effect/classes/SpriteFieldEffects.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/PacketLengthTable.h"

#include <cmath>

using namespace effect_test;

class SpriteFieldEffectsTest : public ClassTest {
  protected:
    int shakes = 0;
    void SetUp() override {
        ClassTest::SetUp();
        // The comparison adds 1 for message 122, the camera shake, and 0 for any other.
        CGameMode::s_onMsg = [this](int message, intptr_t, intptr_t, intptr_t) { shakes += message == 122; };
    }
    // The hook is static and its lambda holds `this`, so it is cleared before the fixture goes;
    // left in place, a later message would reach a destroyed object.
    void TearDown() override {
        CGameMode::s_onMsg = nullptr;
        ClassTest::TearDown();
    }
    /// A zone packet handed to its handler, as the pump does.
    void Receive(const std::vector<uint8_t>& packet) {
        const ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(PeekPacketId(packet.data()));
        ASSERT_NE(handler, nullptr);
        handler(*mode, packet.data(), static_cast<uint16_t>(packet.size()));
    }
    /// The effect a skill unit of the type lays where the player stands, the unit's level byte in
    /// the packet's newest form (none in the form before it, which carries no level).
    template <class T> T* LayUnit(uint32_t unit, uint32_t type, int level) {
        // Unit packets carry a cell as two 16-bit numbers, so the player's world place is
        // converted first. A negative level picks the packet form without a level byte.
        int x = 0, y = 0;
        mode->WorldToCell(PlayerPos().x, PlayerPos().z, &x, &y);
        const auto cx = static_cast<int16_t>(x), cy = static_cast<int16_t>(y);
        Receive(level < 0 ? skillwire::SkillUnit3(unit, 0, cx, cy, type)
                          : skillwire::SkillUnit4(unit, 0, cx, cy, type, 2, static_cast<uint8_t>(level)));
        // The first effect of type T filed under the unit's id is returned, or null if there is
        // none. Callers therefore use a fresh id for each unit and check the result.
        const auto& owners = g_effectMgr->OwnerEffects();
        const auto it = owners.find(static_cast<int32_t>(unit));
        if (it != owners.end())
            for (CEffect* e : it->second)
                if (auto* t = dynamic_cast<T*>(e))
                    return t;
        return nullptr;
    }
};

TEST_F(SpriteFieldEffectsTest, CarrotsPerLevelStartApartAndEachShakesTheCamera) {
    // Levels 1, 3 and 5 give 6, 10 and 14 carrots, which is 2 * level + 4; levels -1 and 6 both
    // give 2 carrots 52 ticks apart.
    struct Case {
        int id, level;
        size_t carrots;
        int gap; ///< ticks between starts
    } cases[] = {{1099, 1, 6, 17}, {1099, 3, 10, 10}, {1111, 5, 14, 7}, {1099, -1, 2, 52}, {1111, 6, 2, 52}};
    for (const Case& c : cases) {
        auto* e = Make<CMeteorEffect>(c.id, 0, c.level);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->sprites.size(), c.carrots) << c.level;
        for (size_t i = 0; i < c.carrots; ++i) {
            // A negative age is a waiting time: at level 3 the gap is 10, so the third carrot
            // begins at -20 and starts 20 ticks after the first.
            EXPECT_EQ(e->sprites[i]->m_age, -c.gap * static_cast<int>(i)) << c.level;
            EXPECT_EQ(e->sprites[i]->m_alpha, c.id == 1099 ? 100 : 255);
        }
    }
    auto* e = Make<CMeteorEffect>(1099, 0, 3);
    shakes = 0;
    Ticks(e, 48);
    EXPECT_EQ(shakes, 0);
    Ticks(e, 1);
    EXPECT_EQ(shakes, 1) << "48 ticks after the first start";
    // The ten carrots start 10 ticks apart, so the last one shakes 9 * 10 = 90 ticks after the
    // first, which makes 1 + 9 = 10 shakes.
    Ticks(e, 90);
    EXPECT_EQ(shakes, 10);
    EXPECT_TRUE(e->IsAlive()) << "until each has played its animation";
}

// Never drawn (the effects option off), the sprites never play to their end: the effect still
// ends with its duration instead of holding its particles until the map changes.
TEST_F(SpriteFieldEffectsTest, AMeteorNeverDrawnEndsWithItsDuration) {
    for (int id : {1106, 1099}) {
        auto* e = Make<CMeteorEffect>(id, 0, 3);
        Ticks(e, 9998);
        EXPECT_TRUE(e->IsAlive()) << id;
        Ticks(e, 1);
        EXPECT_FALSE(e->IsAlive()) << id;
    }
}

TEST_F(SpriteFieldEffectsTest, OneMeteorPerIdAndNoFieldsWithoutALevel) {
    auto* m = Make<CMeteorEffect>(1106);
    ASSERT_EQ(m->sprites.size(), 1u);
    EXPECT_EQ(m->sprites[0]->m_alpha, 100);
    EXPECT_EQ(m->sprites[0]->m_loopMode, 1);
    EXPECT_EQ(Make<CMeteorEffect>(1112)->sprites[0]->m_alpha, 255);

    // Without a level the effect is still laid, but with no smoke it is over at once. Level 6
    // likewise lays a grass effect that holds no grass.
    auto* powder = LayUnit<CPowderingEffect>(930001, 262, -1);
    ASSERT_NE(powder, nullptr);
    EXPECT_TRUE(powder->smoke.empty());
    EXPECT_FALSE(powder->IsAlive()) << "nothing left to finish";
    auto* grass = LayUnit<CNyanggrassEffect>(930002, 263, 6);
    ASSERT_NE(grass, nullptr);
    EXPECT_TRUE(grass->grass.empty());
}

TEST_F(SpriteFieldEffectsTest, GrassLiesOnAFieldFiveApartCentredOnTheEffect) {
    struct Case {
        int level, side;
    } cases[] = {{1, 5}, {4, 7}, {5, 9}};
    uint32_t unit = 930010;
    for (const Case& c : cases) {
        auto* e = LayUnit<CNyanggrassEffect>(unit++, 263, c.level);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->grass.size(), static_cast<size_t>(c.side * c.side)) << c.level;
        // Integer division leaves out the middle tile: side 7 gives 7 / 2 = 3 tiles of 5 units, so
        // the corners lie 15 units from the centre. The first tile is the corner at low x and z,
        // the last the opposite one.
        const float half = 5.0f * static_cast<float>(c.side / 2);
        EXPECT_FLOAT_EQ(e->grass.front()->m_pos.x, e->m_pos.x - half);
        EXPECT_FLOAT_EQ(e->grass.front()->m_pos.z, e->m_pos.z - half);
        EXPECT_FLOAT_EQ(e->grass.back()->m_pos.x, e->m_pos.x + half);
        EXPECT_FLOAT_EQ(e->grass.back()->m_pos.z, e->m_pos.z + half);
        EXPECT_TRUE(e->grass.front()->m_loop);
    }
}

TEST_F(SpriteFieldEffectsTest, ACentrePuffRisesBrightensAndFadesInTwoSteps) {
    auto* e = Make<CCloudKillEffect>(1080);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetEffectId(), 1080);
    Ticks(e, 1);
    ASSERT_EQ(e->risingPuffs.size(), 1u);
    EXPECT_EQ(e->fieldPuffs.size(), 36u);
    const CSpriteParticle* puff = e->risingPuffs.front();
    // One entry a tick: steps of 25 from 95 to 245, then 254, then half of that, then 0.
    const int alphas[] = {95, 120, 145, 170, 195, 220, 245, 254, 127, 0};
    float y = puff->m_pos.y;
    EXPECT_LT(y, e->m_pos.y) << "it rises (negative y)";
    EXPECT_EQ(puff->m_alpha, alphas[0]);
    for (size_t i = 1; i < std::size(alphas); ++i) {
        Ticks(e, 1);
        ASSERT_EQ(e->risingPuffs.front(), puff);
        EXPECT_EQ(puff->m_alpha, alphas[i]) << i;
        EXPECT_LT(puff->m_pos.y, y);
        y = puff->m_pos.y;
    }
    Ticks(e, 1);
    EXPECT_NE(e->risingPuffs.front(), puff) << "released after its ten ticks";
}

TEST_F(SpriteFieldEffectsTest, TheCloudSpawnsUntilItsOwnerGoesThenEndsFiftyTicksLater) {
    auto* free = Make<CCloudKillEffect>(1080);
    Ticks(free, 300);
    EXPECT_TRUE(free->spawning) << "no owner id: spawns until its duration";
    EXPECT_EQ(free->m_duration, 9999);

    // Built on the stack so that an owner id can be set before the first tick. No such owner
    // exists here, so spawning stops on that tick.
    CCloudKillEffect owned;
    owned.m_pos = PlayerPos();
    owned.SetOwner(987654);
    Ticks(&owned, 1);
    EXPECT_FALSE(owned.spawning);
    EXPECT_EQ(owned.m_duration, 50);
    // 1 + 48 = 49 ticks leave the effect alive, and the fiftieth ends it.
    Ticks(&owned, 48);
    EXPECT_TRUE(owned.IsAlive());
    Ticks(&owned, 1);
    EXPECT_FALSE(owned.IsAlive());
    // The effect is a local object, so the test releases its parts itself before it goes out of
    // scope.
    owned.ReleaseParts();
}

TEST_F(SpriteFieldEffectsTest, SmokeRenewsWhileItsOwnerStaysAndFadesOutOnceWhenItGoes) {
    auto* kept = LayUnit<CPowderingEffect>(930020, 262, 1);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->smoke.size(), 9u);
    ASSERT_EQ(kept->dust.size(), 9u);
    ASSERT_EQ(kept->m_soundCues.size(), 1u);
    Ticks(kept, 400);
    EXPECT_TRUE(kept->IsAlive());

    auto* orphan = LayUnit<CPowderingEffect>(930021, 262, 3);
    ASSERT_NE(orphan, nullptr);
    ASSERT_EQ(orphan->smoke.size(), 25u);
    Receive(skillwire::SkillUnitGone(930021));
    int ticks = 0;
    // The bound of 1000 makes smoke that never ends fail the check below instead of hanging the
    // test.
    while (orphan->IsAlive() && ticks < 1000) {
        Ticks(orphan, 1);
        ++ticks;
    }
    EXPECT_FALSE(orphan->IsAlive());
    for (const CParticle* p : orphan->smoke)
        EXPECT_EQ(p->m_alpha, 0);
    EXPECT_EQ(DrawnQuads(orphan), 0u);
}
