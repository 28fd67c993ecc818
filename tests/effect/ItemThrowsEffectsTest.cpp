// The teleport light, thrown items and the item rain: the one tick each builds on, the kinds,
// images and layer words, the throw's flight to its point (also a point on the owner's own spot),
// the rain's places round the player drawn again from the seeded source, and the sounds.
#include "AimedFxFixture.h"

#include "effect/Effect.h"
#include "effect/skill/NewerFx.h"
#include "platform/text/Codepage.h"

#include <cmath>

using namespace effect_test;

namespace {

class ItemThrowsEffectsTest : public AimedFxTest {
  protected:
    // Several throws have a class of the newer engine, which the game mode's launch prefers: without
    // the effect manager the launch takes the older engine's rows tested here.
    void SetUp() override {
        AimedFxTest::SetUp();
        CEffectMgr::DestroyInstance();
    }
    /// The effect the owner's skill launches at a monster standing at a point relative to the
    /// player (the skill's value given unless -1), the source seeded. An item on the ground uses
    /// no skill: its effect is launched on it without a point.
    CVelEffect* Aimed(OwnerKind owner, int id, const vector3d& towards, int value = -1) {
        CVelEffect* e = nullptr;
        if (owner == OwnerKind::Item) {
            e = LaunchOn(owner, id);
        } else {
            auto* source =
                owner == OwnerKind::Player ? world->m_player : static_cast<CGameActor*>(Owner(owner));
            e = LaunchSkillFrom(source, id, PlayerPos() + towards, value);
        }
        plat::SeedRandom(1);
        return e;
    }
    static std::string Item(const char* name) {
        return plat::codepage::K(std::string("유저인터페이스\\item\\") + name);
    }
};

} // namespace

TEST_F(ItemThrowsEffectsTest, TeleportLightStandsFourNestedWallsOnceWithItsSound) {
    CVelEffect* e = LaunchOn(OwnerKind::Monster, 304);
    const vector3d owner = e->m_owner->m_pos;
    const auto by = Frames(e, 30);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    ASSERT_EQ(by.at(0).size(), 1u);
    const CEffectPrim& p = *by.at(0)[0];
    EXPECT_EQ(p.m_kind, 57);
    EXPECT_EQ(p.m_renderFlags, 5u);
    EXPECT_EQ(p.m_duration, 200);
    EXPECT_EQ(p.m_size, 4.0f);
    EXPECT_EQ(TexturesOf(p), std::vector<std::string>{"effect\\Magic_Violet.tga"});
    EXPECT_EQ(PointText(e->m_pos), PointText(owner));
    const struct {
        float height;
        int spin, alpha;
        float radius;
        int tilt;
    } walls[4] = {{100, 180, 100, 1.5f, 90}, {70, 270, 80, 3, 89}, {40, 0, 60, 4, 88}, {15, 90, 40, 5, 87}};
    for (int k = 0; k < 4; ++k) {
        const RingSlot& s = p.m_ring[k];
        EXPECT_EQ(s.active, 1) << k;
        EXPECT_EQ(s.tick, 0) << k;
        EXPECT_EQ(s.arc, 360) << k;
        EXPECT_EQ(s.height, walls[k].height) << k;
        EXPECT_EQ(s.startAngle, walls[k].spin) << k;
        EXPECT_EQ(s.alpha, walls[k].alpha) << k;
        EXPECT_EQ(s.radius, walls[k].radius) << k;
        EXPECT_EQ(s.tilt, walls[k].tilt) << k;
        EXPECT_EQ(s.extra[1], 0.0f) << k;
        EXPECT_EQ(s.pointFlag[0], 0) << k;
        EXPECT_EQ(s.pointFlag[1], static_cast<int>(walls[k].height)) << k;
        for (float h : s.pointHeight)
            EXPECT_EQ(h, 0.0f) << k;
    }
    // Heard where the owner stands, relative to the player (a monster 10 units along x).
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].frame, 0);
    EXPECT_EQ(sounds[0].wave, "effect\\EF_Teleportation.wav");
    EXPECT_FLOAT_EQ(sounds[0].x, 10);
    EXPECT_FLOAT_EQ(sounds[0].y, 0);
    EXPECT_FLOAT_EQ(sounds[0].z, 0);
}

TEST_F(ItemThrowsEffectsTest, TeleportLightVariantRaisesAndNarrowsTheWalls) {
    CVelEffect* e = Start(304);
    EffectCall call;
    call.texts[0] = "effect\\Magic_Violet.tga";
    call.args[0] = 1;
    const auto launched = LaunchedBy(*e, [&] { newer_fx::LaunchTeleportLight(*e, call); });
    ASSERT_EQ(launched.size(), 1u);
    const float heights[4] = {160, 130, 100, 75}, radii[4] = {-0.5f, 1, 2, 3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(launched[0]->m_ring[k].height, heights[k]) << k;
        EXPECT_EQ(launched[0]->m_ring[k].radius, radii[k]) << k;
        EXPECT_EQ(launched[0]->m_ring[k].pointFlag[1], static_cast<int>(heights[k])) << k;
    }
}

TEST_F(ItemThrowsEffectsTest, ThrownItemsFlyInAnArcToThePointOnTheirRowsTick) {
    // The point lies 50 units away across the ground (30, 40) and 12 units higher (y grows down).
    const vector3d towards{30, -12, 40};
    // The skill's level, which the potions take as their colour.
    constexpr int kLevel = 35;
    const struct {
        int id;
        std::vector<std::pair<int, std::string>> throws; // (tick, image)
        float size, speed;
        int flight, arc, scheme, colour, duration;
    } cases[] = {
        {298, {{0, Item("빈병.bmp")}}, 3, 2, 26, 0, 8, 0, 300},
        {299, {{0, Item("빈포션병.bmp")}}, 3, 2, 26, 0, 9, kLevel, 300},
        {308, {{0, Item("돌.bmp")}}, 2, 2, 26, 0, 0, 0, 200},
        {539, {{5, Item("화염병.bmp")}, {10, Item("염산병.bmp")}}, 3, 2, 26, 0, 9, 4, 300},
        {541, {{0, Item("버서크포션.bmp")}}, 3, 2, 26, 0, 9, kLevel, 300},
        {600, {{0, Item("베넘나이프.bmp")}}, 4, 3, 17, 330, 15, 0, 200},
        {613, {{0, Item("수리검.bmp")}}, 4, 3, 17, 330, 15, 0, 200},
        {614, {{0, Item("쿠나이_독.bmp")}}, 4, 3, 17, 330, 15, 0, 200},
        {615, {{0, Item("풍마_열화.bmp")}}, 4, 3, 17, 330, 15, 0, 200},
        {616, {{0, "effect\\coin_a.bmp"}}, 4, 3, 17, 330, 15, 0, 200},
        {914, {{0, Item("폭탄버섯포자.bmp")}}, 3, 2, 26, 0, 9, kLevel, 300},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Aimed(OwnerKind::Player, c.id, towards, kLevel);
        ASSERT_NE(e, nullptr) << c.id;
        const vector3d from = PlayerPos();
        const auto by = Frames(e, 30);
        std::vector<int> ticks;
        for (const auto& [tick, image] : c.throws)
            ticks.push_back(tick);
        ASSERT_EQ(FramesOf(by), ticks) << c.id;
        for (const auto& [tick, image] : c.throws) {
            ASSERT_EQ(by.at(tick).size(), 1u) << c.id;
            const CEffectPrim& p = *by.at(tick)[0];
            EXPECT_EQ(p.m_kind, 53) << c.id;
            EXPECT_EQ(p.m_renderFlags, 5u) << c.id;
            EXPECT_EQ(p.m_duration, c.duration) << c.id;
            EXPECT_EQ(p.m_size, 0.0f) << c.id;
            EXPECT_EQ(TexturesOf(p), std::vector<std::string>{image}) << c.id;
            EXPECT_EQ(PointText(p.m_offset), PointText(e->m_param)) << c.id;
            EXPECT_EQ(LayersOn(p), "1111") << c.id;
            const RingSlot& s = p.m_ring[0];
            EXPECT_EQ(s.tick, 0) << c.id;
            EXPECT_FLOAT_EQ(s.height, 50) << c.id;
            EXPECT_EQ(s.radius, c.size) << c.id;
            EXPECT_EQ(s.alpha, 255) << c.id;
            EXPECT_EQ(s.startAngle, 0) << c.id;
            EXPECT_EQ(PointText(LayerPos(s)), PointText({from.x, 0, from.z})) << c.id;
            EXPECT_FLOAT_EQ(s.extra[7], from.y - 8) << c.id;
            EXPECT_FLOAT_EQ(s.pointHeight[1], c.speed) << c.id;
            EXPECT_FLOAT_EQ(s.pointHeight[2], c.speed / 50 * -12) << c.id;
            EXPECT_EQ(s.pointHeight[7], 0.0f) << c.id;
            EXPECT_EQ(s.pointHeight[8], 0.0f) << c.id;
            EXPECT_EQ(s.arc, c.arc) << c.id;
            EXPECT_EQ(s.pointFlag[0], 0) << c.id;
            EXPECT_EQ(s.pointFlag[1], c.flight) << c.id;
            EXPECT_EQ(s.pointFlag[2], c.scheme) << c.id;
            EXPECT_EQ(s.pointFlag[3], c.colour) << c.id;
            for (int k = 1; k < 4; ++k)
                EXPECT_EQ(p.m_ring[k].alpha, 0) << c.id << " layer " << k;
        }
        // The effect keeps to its owner on the ticks it throws nothing.
        EXPECT_EQ(PointText(e->m_pos), PointText(from)) << c.id;
        EXPECT_TRUE(sounds.empty()) << c.id;
    }
}

TEST_F(ItemThrowsEffectsTest, AThrowAtTheOwnersOwnSpotRisesByNothingAndFliesOnHarmlessly) {
    const struct {
        int id;
        vector3d towards;
        int flight; // the first tick whose distance passes 0 at the row's speed
    } cases[] = {
        {298, {0, 0, 0}, 0},                          // speed d / 25 is 0 too: no tick passes
        {298, {0, -20, 0}, 0},                        // straight above the owner
        {308, {0, 15, 0}, 1},                         // stones keep their own speed
        {613, {0, -20, 0}, 1}, {539, {0, -20, 0}, 0}, // both bottles, at d / 25
    };
    for (const auto& c : cases) {
        CVelEffect* e = Aimed(OwnerKind::Player, c.id, c.towards);
        const auto by = Frames(e, 12);
        ASSERT_FALSE(by.empty()) << c.id;
        for (const CEffectPrim* p : All(by)) {
            const RingSlot& s = p->m_ring[0];
            EXPECT_EQ(s.height, 0.0f) << c.id;
            EXPECT_EQ(s.pointHeight[2], 0.0f) << c.id;
            EXPECT_EQ(s.pointFlag[1], c.flight) << c.id;
        }
        // The thrown image steps and draws through its life without coming apart.
        Ticks(40);
        for (const CEffectPrim* p : All(by))
            if (InWorld(p)) {
                for (const RingSlot& s : p->m_ring)
                    for (float v : {s.extra[0], s.extra[1], s.extra[2], s.extra[7]})
                        EXPECT_TRUE(std::isfinite(v)) << c.id;
            }
    }
}

TEST_F(ItemThrowsEffectsTest, ItemRainFallsRoundThePlayerWhoeverOwnsIt) {
    const struct {
        int id;
        OwnerKind owner;
        std::vector<std::string> images; // the variant's choice by the first draw
    } cases[] = {
        {573, OwnerKind::Player, {Item("하얀허브.bmp")}},
        {574, OwnerKind::Monster, {Item("화이트슬림포션.bmp")}},
        {575, OwnerKind::Monster, {Item("화염병.bmp"), Item("염산병.bmp"), Item("알코올.bmp")}},
        {575, OwnerKind::Item, {Item("화염병.bmp"), Item("염산병.bmp"), Item("알코올.bmp")}},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Aimed(c.owner, c.id, {});
        const vector3d at = PlayerPos();
        const auto prims = Frame(e);
        ASSERT_EQ(prims.size(), 80u) << c.id;
        EXPECT_EQ(PointText(e->m_pos), PointText(at)) << c.id;
        plat::SeedRandom(1);
        for (const CEffectPrim* p : prims) {
            EXPECT_EQ(p->m_kind, 123) << c.id;
            EXPECT_EQ(p->m_renderFlags, 5u) << c.id;
            EXPECT_EQ(p->m_duration, 300) << c.id;
            const std::string image =
                c.images.size() == 1 ? c.images[0] : c.images[static_cast<size_t>(R() % 3)];
            EXPECT_EQ(TexturesOf(*p), std::vector<std::string>{image}) << c.id;
            EXPECT_EQ(LayersOn(*p), "1111") << c.id;
            for (const RingSlot& s : p->m_ring) {
                EXPECT_EQ(s.tick, 0);
                EXPECT_EQ(s.pointHeight[7], 3.0f);
                EXPECT_EQ(s.arc, R() % 360);
                EXPECT_EQ(s.alpha, 0);
                EXPECT_EQ(s.pointFlag[0], 0);
                EXPECT_EQ(s.startAngle, 250) << "fades out 50 ticks before the end";
                const float dx = F(R() % 160 - 80), dz = F(R() % 160 - 80);
                const float above = F(5 + R() % 66);
                EXPECT_FLOAT_EQ(s.extra[0], at.x + dx);
                EXPECT_FLOAT_EQ(s.extra[2], at.z + dz);
                EXPECT_FLOAT_EQ(s.extra[1], EffectGroundHeight(at.x + dx, at.z + dz) - above);
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(s.pointHeight[i], F(R() % 360));
                EXPECT_FLOAT_EQ(s.radius, 3 + 0.1f * F(R() % 11));
                EXPECT_EQ(s.pointHeight[8], F(R() % 360));
                EXPECT_EQ(s.pointFlag[2], 7);
            }
        }
        // Later ticks launch nothing yet keep the effect on the player.
        world->m_player->m_pos.x += 7;
        EXPECT_TRUE(Frame(e).empty()) << c.id;
        EXPECT_EQ(PointText(e->m_pos), PointText(PlayerPos())) << c.id;
        world->m_player->m_pos.x -= 7;
        EXPECT_TRUE(sounds.empty()) << c.id;
    }
}

TEST_F(ItemThrowsEffectsTest, TheRowsOfTheseItemsCallBuiltHandlers) {
    ExpectRowsCallBuilt({{304, "ProcessEffect304"},
                         {298, "ProcessEffect298"},
                         {299, "ProcessEffect298"},
                         {308, "ProcessEffect298"},
                         {539, "ProcessEffect298"},
                         {541, "ProcessEffect298"},
                         {600, "ProcessEffect298"},
                         {613, "ProcessEffect298"},
                         {614, "ProcessEffect298"},
                         {615, "ProcessEffect298"},
                         {616, "ProcessEffect298"},
                         {914, "ProcessEffect298"},
                         {573, "ProcessEffect573"},
                         {574, "ProcessEffect573"},
                         {575, "ProcessEffect573"}});
}
