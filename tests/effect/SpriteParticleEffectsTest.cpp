/*
 * Ticks sprite-based effects one step at a time and checks where their particles stand, how they
 * fade, when each effect ends and which class an id makes. The fixture first writes a small act
 * and spr pair for each sprite name, so the effects have something to load. Tests then launch an
 * effect with Make, tick it, and compare particle fields or the number of quads drawn. Item-owned
 * effects are driven by raw packets, which go through the same handler table the pump uses.
 */
#include "ClassFixture.h"

#include "../actor/ActorFixture.h"
#include "../mode/game/ItemWire.h"
#include "actor/Item.h"
#include "actor/Player.h"
#include "effect/classes/SpriteParticleEffects.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateIdentity.h"

#include <bit>
#include <set>

using namespace effect_test;

class SpriteEffectsTest : public ClassTest {
  protected:
    void SetUp() override {
        ClassTest::SetUp();
        // Three motions in action 0, one clip each.
        for (const char* name : {"EF_POPCORN/EF_POPCORN", "굴뚝연기", "subject_aura/subject_aura",
                                 "bakuretsu_hadou/bakuretsu_hadou", "m_ef03", "random_opt_spr/yellow"}) {
            const std::string base = std::string("data/sprite/이팩트/") + name;
            folder.Write(base + ".act", actor_test::TestAct().Bytes());
            folder.Write(base + ".spr", actor_test::TestSpr().Bytes());
        }
    }
    // Stands for an owner that exists; the tests pass 31337 where the owner must not be found.
    static int Self() { return static_cast<int>(g_identityState.m_accountId); }
    /// A packet through the pump's table.
    void Receive(const std::vector<uint8_t>& bytes) {
        // Guards the two opcode bytes read below. A fatal assertion returns only from this helper,
        // so the calling test carries on after a failure here.
        ASSERT_GE(bytes.size(), 2u);
        // The opcode is stored low byte first: bytes 0x34 0x12 look up 0x1234.
        const ZonePacketHandler handler =
            ZonePacketTable::Get().HandlerOf(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
        ASSERT_NE(handler, nullptr);
        handler(*mode, bytes.data(), static_cast<uint16_t>(bytes.size()));
    }
    /// One logic tick and one drawn frame of one effect; the quads it drew.
    static size_t Frame(CEffect* e) {
        // The tick has to come before the draw, because a sprite effect draws nothing until it has
        // been ticked once.
        Ticks(e, 1);
        return DrawnQuads(e);
    }
};

TEST_F(SpriteEffectsTest, SpritesStandOverTheirOwnerByIdWithAndWithoutIt) {
    // With an owner, some ids add the owner's height to their own lift and cut the sum to a whole
    // number: a height of 4.6 plus 8 is expected as 12.
    const float h = static_cast<float>(world->m_player->GetEffectHeightOffset());
    struct Case {
        int id;
        bool owner;
        float up; ///< how far above the effect position; NAN: where Init put it
    } cases[] = {
        {1130, true, static_cast<float>(static_cast<int>(h + 8))},  {1130, false, 8},
        {1147, true, 10},                                          {1192, false, 10},
        {1151, true, static_cast<float>(static_cast<int>(h + 25))}, {1160, false, 25},
        {1211, true, static_cast<float>(static_cast<int>(h + 8))},  {1211, false, NAN},
        {990, true, 0},                                            {1231, false, 0},
    };
    for (const Case& c : cases) {
        auto* e = Make<CSpriteEffect>(c.id, c.owner ? Self() : 31337);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->m_particles.size(), 1u);
        const CSpriteParticle* p = e->m_particles[0];
        // A copy taken before the effect moves, so the NAN case can show that the particle did not
        // follow.
        const vector3d before = p->m_pos;
        e->m_pos.y += 3; // an owner that moved since the launch
        e->Process();
        // NaN compares unequal even to itself, so the marker can only be found with isnan.
        if (std::isnan(c.up))
            EXPECT_EQ(p->m_pos.y, before.y) << c.id;
        else
            EXPECT_FLOAT_EQ(p->m_pos.y, e->m_pos.y - c.up) << c.id << (c.owner ? " with" : " without");
        EXPECT_EQ(p->m_age, 1);
        g_effectMgr->ClearAll();
    }
    const int actions[][2] = {{1211, 2}, {1212, 0}, {1213, 1}};
    for (const auto& [id, action] : actions)
        EXPECT_EQ(Make<CSpriteEffect>(id, Self())->m_particles[0]->m_action, action) << id;
}

TEST_F(SpriteEffectsTest, EachIdEndsByItsOwnRule) {
    // 1147 plays once: motions step every 8 ticks, and the third step runs past the last.
    auto* once = Make<CSpriteEffect>(1147);
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(DrawnQuads(once), 0u) << "nothing before the first tick";
    // The sprite particle steps its motion while drawing, so every tick is drawn here. Ticks 8 and
    // 16 reach motions 1 and 2, and the step at tick 24 ends the effect.
    for (int t = 1; t < 24; ++t)
        EXPECT_EQ(Frame(once), 1u) << t;
    EXPECT_TRUE(once->IsAlive());
    Frame(once);
    EXPECT_FALSE(once->IsAlive());

    auto* timed = Make<CSpriteEffect>(990, 31337);
    Ticks(timed, 99);
    EXPECT_TRUE(timed->IsAlive()) << "990 outlives its owner";
    Ticks(timed, 1);
    EXPECT_FALSE(timed->IsAlive());

    auto* owned = Make<CSpriteEffect>(1155, 31337);
    // No tick is run first: a missing owner already leaves 1155 dead right after Make.
    EXPECT_FALSE(owned->IsAlive());
    EXPECT_TRUE(Make<CSpriteEffect>(1155, Self())->IsAlive());

    // An item the server shows lying in sight, then takes away.
    Receive(itemwire::GroundEntry(555, 512, 10, 10, 1));
    ASSERT_EQ(world->m_itemList.size(), 1u);
    auto* dropped = Make<CSpriteEffect>(1192, 555);
    ASSERT_NE(dropped, nullptr);
    Ticks(dropped, 5);
    EXPECT_TRUE(dropped->IsAlive());
    Receive(itemwire::GroundVanish(555)); // picked up
    // No tick lies between the packet and this check, so removing the item must itself be enough
    // to end the effect.
    EXPECT_FALSE(dropped->IsAlive());
    EXPECT_FALSE(Make<CSpriteEffect>(1192, 0)->IsAlive());

    auto* never = Make<CSpriteEffect>(1184);
    Ticks(never, 500);
    EXPECT_TRUE(never->IsAlive()) << "nothing to play, nothing to end";
    EXPECT_EQ(DrawnQuads(never), 0u);
}

TEST_F(SpriteEffectsTest, SmokeShowsAfterFiftyFramesAndRisesInPuffsOfOneToFour) {
    // A particle its last user left turned: the smoke must not inherit the turn.
    CSpriteParticle* used = NewSpriteParticle(PlayerPos(), 1);
    // One radian about X leaves cos 1, about 0.54, in m11. An unturned particle has 1 there, which
    // the loop below expects. The release must precede Make so the smoke can pick this particle
    // up.
    used->m_matWork.MakeXRotation(1.0f);
    ReleaseParticle(used);
    auto* e = Make<CSmokeEffect>(44);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_particles.size(), 4u);
    for (const CSpriteParticle* p : e->m_particles)
        EXPECT_EQ(p->m_matWork.m11, 1.0f);
    for (int t = 0; t < 50; ++t)
        EXPECT_EQ(Frame(e), 0u) << t;
    const size_t drawn = Frame(e);
    EXPECT_EQ(drawn, static_cast<size_t>(e->m_visibleCount)) << "the first puffs of their count";
    const CSpriteParticle* p = e->m_particles[0];
    EXPECT_EQ(p->m_age, 1);
    // The particle is at age 1 here, so 34 ticks bring it to 35 with alpha still full. Ages 36 and
    // 37 then take 15 each: 255 - 30 = 225.
    Ticks(e, 34);
    // The work slot holds the bits of a float, and up is negative y.
    EXPECT_LT(std::bit_cast<float>(p->m_spriteWork[1]), 0.0f) << "the puff rises";
    EXPECT_EQ(p->m_alpha, 255);
    Ticks(e, 2);
    EXPECT_EQ(p->m_alpha, 225) << "15 less a frame from age 35";

    auto counts = [&] {
        std::vector<int> seen;
        // Seeded before Make, so random numbers drawn during the launch repeat as well.
        plat::SeedRandom(7);
        auto* s = Make<CSmokeEffect>(44);
        for (int reset = 0; reset < 120; ++reset) {
            // The puff count is chosen anew every 50 ticks, so each pass samples one choice.
            Ticks(s, 50);
            seen.push_back(s->m_visibleCount);
        }
        return seen;
    };
    const std::vector<int> first = counts();
    EXPECT_EQ(counts(), first) << "the same seed, the same puffs";
    // The multiset is sorted, so its first and last elements are the smallest and largest counts
    // seen.
    const std::multiset<int> spread(first.begin(), first.end());
    EXPECT_EQ(*spread.begin(), 1);
    EXPECT_LE(*spread.rbegin(), 4);
    // At one in 31, 120 samples hold about four 4s, while 1, 2 and 3 share the other 116, near 39
    // each if even. The limit of 20 lies well between.
    for (int n : {1, 2, 3})
        EXPECT_GT(spread.count(n), 20u) << n;
    EXPECT_LT(spread.count(4), 20u) << "one chance in 31";
}

TEST_F(SpriteEffectsTest, PetalsSinkAndFadeOutWithinTheirThreeHundredFrames) {
    auto* e = Make<CScatterEffect>(1002);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_particles.size(), 50u);
    const CSpriteParticle* p = e->m_particles[0];
    EXPECT_EQ(p->m_destBlend, 6);
    EXPECT_GE(p->m_size, 22.0f / 70);
    EXPECT_LE(p->m_size, 27.0f / 70);
    Ticks(e, 83);
    EXPECT_EQ(p->m_alpha, 1);
    EXPECT_GT(p->m_matLocal.t1, -40.0f) << "sinking from 40 up";
    Ticks(e, 1);
    EXPECT_EQ(p->m_alpha, 0);
    // 83 + 1 + 215 makes 299 ticks, the last on which the effect lives. The petal has been fully
    // transparent since tick 84.
    Ticks(e, 215);
    EXPECT_TRUE(e->IsAlive());
    Ticks(e, 1);
    EXPECT_FALSE(e->IsAlive());
}

TEST_F(SpriteEffectsTest, VortexThrowAndSpriteIdsMakeTheirClasses) {
    const char* names[] = {"CLevel150Effect", "CLevel150SubEffect", "CThrowItemEffect", "CRotateItemEffect",
                           "CSpriteEffect", "CSmokeEffect", "CScatterEffect"};
    // Each pair is an effect id and an index into names.
    const int ids[][2] = {{978, 0},    {1022, 0},   {1226, 0},   {979, 1},    {1023, 1},  {1227, 1},
                          {298, 2},    {299, 2},    {308, 2},    {539, 2},    {541, 2},   {600, 2},
                          {613, 2},    {616, 2},    {914, 2},    {980, 2},    {983, 2},   {989, 2},
                          {984, 3},    {990, 4},    {1130, 4},   {1147, 4},   {1151, 4},  {1160, 4},
                          {1184, 4},   {1192, 4},   {1211, 4},   {1213, 4},   {1231, 4},  {1237, 4},
                          {44, 5},     {1002, 6}};
    for (const auto& [id, cls] : ids) {
        EXPECT_TRUE(g_effectMgr->HasEffectClass(id)) << id;
        EXPECT_EQ(g_effectMgr->ClassNameOf(id), names[cls]) << id;
    }
}
