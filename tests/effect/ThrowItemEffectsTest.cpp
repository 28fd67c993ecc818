/*
 * Builds thrown and circling item effects and follows their particles through flight, fading
 * copies, colours, sphere counts and orbit. Effects arrive by two routes. Make returns an effect
 * that has already set itself up, while Thrown fills in the fields by hand and calls Init last,
 * which is the only way here to give an effect its variant in time. Hand-built effects are held
 * and released by the test class, and their frames are advanced by the test itself.
 */
#include "ClassFixture.h"

#include "../mode/game/ActorWire.h"

#include "3dlib/Texture.h"
#include "actor/Player.h"
#include "effect/classes/ThrowItemEffects.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateIdentity.h"

#include <cmath>
#include <iterator>

using namespace effect_test;
using namespace throw_slot;

class ThrowItemTest : public ClassTest {
  protected:
    static int Self() { return static_cast<int>(g_identityState.m_accountId); }
    // A list has no index, so this walks i steps from the front. There is no bounds check: i must
    // be below the size, which is why tests assert the count first.
    static CParticle* At(const std::list<CParticle*>& parts, size_t i) { return *std::next(parts.begin(), i); }
    /// An effect set up as a launcher that hands the variant over before Init would.
    std::unique_ptr<CThrowItemEffect> Thrown(int id, vector3d towards, int param = 1) {
        auto e = std::make_unique<CThrowItemEffect>();
        e->SetEffectId(id);
        e->m_param = param;
        e->m_pos = PlayerPos();
        e->m_targetPos = {PlayerPos().x + towards.x, PlayerPos().y + towards.y, PlayerPos().z + towards.z};
        e->m_targetId = 1;
        // Must come last. Init works out the colour from the variant and the step and flight
        // length from the target, so a field set afterwards no longer changes them.
        e->Init();
        return e;
    }
    void TearDown() override {
        // The particles are released while the effects still exist, and both go before the base
        // class takes down its own setup.
        for (auto& e : made)
            e->ReleaseParts();
        made.clear();
        ClassTest::TearDown();
    }
    // Takes ownership and returns a plain pointer that stays valid until TearDown. When the vector
    // grows it moves the owning pointers, not the effects they point to.
    CThrowItemEffect* Keep(std::unique_ptr<CThrowItemEffect> e) {
        made.push_back(std::move(e));
        return made.back().get();
    }
    std::vector<std::unique_ptr<CThrowItemEffect>> made;
};

TEST_F(ThrowItemTest, EightKunaiFlyOutFortyFiveDegreesApartWithFadingCopies) {
    float& rotation = world->m_player->m_rotation;
    rotation = 10;
    auto* e = Make<CThrowItemEffect>(981, Self());
    ASSERT_NE(e, nullptr);
    // Eight kunai of four particles each: a lead followed by three fading copies. Particle g * 4
    // is therefore the lead of group g.
    ASSERT_EQ(e->m_particles.size(), 32u);
    const vector3d from = e->m_pos;
    // The directions run 180, 225, 270, 315, then wrap to 0 and go on to 135.
    for (size_t g = 0; g < 8; ++g)
        EXPECT_EQ(At(e->m_particles, g * 4)->WorkInt(kDirection), static_cast<int>(180 + 45 * g) % 360) << g;
    // 8 / 1.5 is about 5.33, and a started step counts as a whole one.
    EXPECT_EQ(e->m_flightFrames, 6) << "8 units at 1.5 a step";
    Ticks(e, 1);
    const int alphas[] = {255, 105, 80, 55};
    // The first kunai heads for 180 degrees, so x falls by 1.5 per step: lead and copies stand
    // 1.5, 3, 4.5 and 6 units from the start.
    for (size_t i = 0; i < 4; ++i) {
        const CParticle* p = At(e->m_particles, i);
        EXPECT_EQ(p->m_alpha, alphas[i]) << i;
        // Each copy starts where the one before it ended and takes one more step.
        EXPECT_NEAR(p->m_offset.x, from.x - 1.5f * static_cast<float>(i + 1), 1e-3) << i;
        EXPECT_NEAR(p->m_offset.y, from.y - 8, 1e-4) << i;
        EXPECT_EQ(At(e->m_particles, 8 + i)->m_alpha, alphas[i]) << "group 2, " << i;
    }
    // 10 + 45 = 55: the thrower turns once by the angle between two kunai.
    EXPECT_EQ(rotation, 55.0f) << "the first kunai turns its thrower";
    EXPECT_EQ(DrawnQuads(e), 32u);
    Ticks(e, 199);
    EXPECT_FALSE(e->IsAlive());
}

TEST_F(ThrowItemTest, BottleVariantsTakeTheirColourOnlyWhenHandedOverBeforeInit) {
    // Variants -1 and 1 give the same colour, and 9, past the listed ones, gives white. Only
    // variant 6 changes the blend. 298 keeps its own green whatever it is handed: variant 5 turns
    // 541 blue but not 298.
    struct Case {
        int id, param;
        uint32_t rgb;
        int blend;
    } cases[] = {
        {299, -1, 0xFF8787, 6}, {299, 1, 0xFF8787, 6}, {541, 2, 0xFFCD87, 6}, {914, 3, 0xFFFF87, 6},
        {299, 4, 0xFFFFFF, 6},  {541, 5, 0x8787FF, 6}, {914, 6, 0xFFFFFF, 2}, {299, 9, 0xFFFFFF, 6},
        {298, 5, 0x87FF87, 6},
    };
    for (const Case& c : cases) {
        auto* e = Keep(Thrown(c.id, {25, 0, 0}, c.param));
        ASSERT_EQ(e->m_particles.size(), 4u);
        const CParticle* p = e->m_particles.front();
        EXPECT_EQ(p->PackedColor() & 0xFFFFFF, c.rgb) << c.id << "/" << c.param;
        EXPECT_EQ(p->m_destBlend, c.blend) << c.id << "/" << c.param;
        EXPECT_FLOAT_EQ(p->m_speed, 1.0f) << "a 25th of the distance";
        EXPECT_EQ(e->m_duration, 300);
    }
    auto* launched = Make<CThrowItemEffect>(914, Self());
    ASSERT_NE(launched, nullptr);
    launched->m_param = 6;
    EXPECT_EQ(launched->m_particles.front()->PackedColor() & 0xFFFFFF, 0xFF8787u) << "too late: variant 1";
}

TEST_F(ThrowItemTest, FarOrZeroDistanceTargetsNeitherDivideByZeroNorFly) {
    struct Case {
        int id;
        vector3d towards;
        // 99 is the limit of the step count. It is reached by a target too far away, 300 units for
        // 308, and by 298 at zero distance, whose step is 0 / 25 = 0 and never arrives.
        int flight;
    } cases[] = {
        {308, {10, 0, 0}, 6}, {600, {0, 0, 30}, 11}, {308, {300, 0, 0}, 99}, // no step below 100 gets there
        {613, {0, 0, 0}, 1}, {298, {0, 0, 0}, 99},                             // a 25th of nothing
    };
    for (const Case& c : cases) {
        auto* e = Keep(Thrown(c.id, c.towards));
        EXPECT_EQ(e->m_flightFrames, c.flight) << c.id;
        const vector3d start = e->m_particles.front()->m_offset;
        // These effects are not in the manager, so the test advances the frame counter itself
        // after each Process. Twenty frames go past the arrival of each flight shorter than 99.
        for (int t = 0; t < 20; ++t) {
            e->Process();
            ++e->m_frame;
        }
        const CParticle* p = e->m_particles.front();
        // Dividing by a zero distance would leave a value that is not finite in the position or
        // the matrix, and later frames would carry it on.
        for (float v : {p->m_offset.x, p->m_offset.y, p->m_offset.z, p->m_matLocal.t0, p->m_matLocal.t1})
            EXPECT_TRUE(std::isfinite(v)) << c.id;
        if (c.towards.x == 0 && c.towards.z == 0) {
            EXPECT_EQ(p->WorkInt(kDirection), 0) << c.id;
            EXPECT_EQ(p->m_offset.x, start.x) << c.id;
            EXPECT_EQ(p->m_offset.z, start.z) << c.id;
        }
    }
}

TEST_F(ThrowItemTest, SpheresFollowTheOwnersBoundedCountAndKind) {
    // The count is capped, so 1000 gives 20 spheres. A kind without a picture, 7, still gets its
    // two particles but no texture.
    struct Case {
        int owner, kind, count;
        size_t parts;
        const char* texture;
        int duration;
    } cases[] = {
        {Self(), 3, 5, 5, "effect\\FireOrb.bmp", 200},
        {Self(), 1, 1000, 20, "effect\\WaterOrb.bmp", 200},
        {Self(), 7, 2, 2, nullptr, 200},
        {31337, 3, 5, 4, nullptr, 60}, // no owner: one plain group of four
    };
    for (const Case& c : cases) {
        // The server shows the player's spheres of the kind and count (0x08cf).
        const auto shown = actorwire::KindEffect(static_cast<uint32_t>(Self()), static_cast<int16_t>(c.kind),
                                                 static_cast<int16_t>(c.count));
        // Kind and count go through the real packet handler into the player's state, where the
        // effect finds them; nothing is handed to the effect directly.
        const ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(0x08cf);
        ASSERT_NE(handler, nullptr);
        handler(*mode, shown.data(), static_cast<uint16_t>(shown.size()));
        auto* e = Make<CThrowItemEffect>(989, c.owner);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->m_particles.size(), c.parts) << c.count;
        EXPECT_EQ(e->m_duration, c.duration);
        const CParticle* p = e->m_particles.front();
        EXPECT_EQ(p->m_texture, c.texture ? g_texMgr.GetTexture(c.texture, false) : nullptr) << c.kind;
        EXPECT_EQ(p->m_destBlend, 2);
        if (c.owner == Self()) {
            EXPECT_NEAR(p->m_offset.y, e->m_pos.y - 15, 1e-4);
        }
        // Three cases use the same owner and id, so the effect is dropped before the next packet
        // and launch.
        g_effectMgr->ClearAll();
    }
}

TEST_F(ThrowItemTest, Effect983ThrowsOneKunaiLike981) {
    auto* e = Make<CThrowItemEffect>(983, Self());
    auto* k = Make<CThrowItemEffect>(981, Self());
    ASSERT_TRUE(e && k);
    // One lead and its three copies, a single group of the 32 particles that 981 makes.
    ASSERT_EQ(e->m_particles.size(), 4u);
    const CParticle* a = e->m_particles.front();
    const CParticle* b = k->m_particles.front();
    EXPECT_EQ(a->m_texture, b->m_texture);
    EXPECT_EQ(a->m_size, 3.0f);
    EXPECT_EQ(a->m_speed, 1.5f);
    EXPECT_EQ(a->PackedColor(), b->PackedColor());
    EXPECT_EQ(a->WorkInt(kDirection), 180);
}

TEST_F(ThrowItemTest, TheOrbitWaitsFiveFramesThenCirclesWithCopiesFiveDegreesBehind) {
    float& rotation = world->m_player->m_rotation;
    rotation = 100;
    auto* e = Make<CRotateItemEffect>(984, Self());
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_particles.size(), 4u);
    Ticks(e, 5);
    EXPECT_EQ(rotation, 100.0f);
    EXPECT_EQ(e->m_particles.front()->m_age, 5);
    // One step short of a full turn, so that the next 18 degrees also test the wrap: 342 + 18 =
    // 360, which must read as 0.
    e->m_particles.front()->m_angle = 342;
    Ticks(e, 1);
    EXPECT_EQ(rotation, 118.0f) << "18 degrees a frame, like the lead";
    const int alphas[] = {255, 105, 80, 55};
    // The lead is at 0 and each copy lies 5 degrees behind the one before it, so the first copy
    // wraps back to 355.
    const int angles[] = {0, 355, 350, 345};
    for (size_t i = 0; i < 4; ++i) {
        const CParticle* p = At(e->m_particles, i);
        EXPECT_EQ(p->m_alpha, alphas[i]) << i;
        // The offsets are measured from the centre of the orbit, a circle of radius 13, and not
        // from the world origin as in the throwing tests.
        EXPECT_NEAR(p->m_offset.x, GetCos(angles[i]) * 13, 1e-4) << i;
        EXPECT_NEAR(p->m_offset.z, GetSin(angles[i]) * 13, 1e-4) << i;
        EXPECT_EQ(p->m_offset.y, -8.0f);
    }
    // 5 + 1 + 54 makes 60 ticks in all, after which the orbit must have ended.
    Ticks(e, 54);
    EXPECT_FALSE(e->IsAlive());
}
