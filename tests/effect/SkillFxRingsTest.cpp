// Ground rings and cast circles: what the begin-spell, ground-ring and circle ids launch on frame
// 0, how long the effects then live, whom they follow, and the ground circles and motes.
#include "SkillFxFixture.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

using namespace effect_test;

namespace {

// Launches ring and circle effects by id on the player and compares the primitives they create
// with tables of expected settings. The usual path is LaunchOn to create the effect, Frame or
// Frames to step it and collect what it launched, then checks on the primitive and its ring slots.
// Ticks and TicksUntilGone advance the effects where lifetimes, growth or positions matter. Sounds
// heard pile up in waves across launches, so the loops that check sounds clear it before each id.
class SkillFxRingsTest : public SkillFxTest {};

/// The ring's four layers as they are launched: arc, height scale, turn, alpha, slant, foot radius.
struct LayerRow {
    int arc;
    float height;
    int spin, alpha, tilt;
    float radius;
};
// The index is the ring slot, so the order matters. The first three are 315 degree arcs turned 90
// degrees apart, each leaning less and standing wider than the one before (70, 57, 45 against 4.5,
// 5.0, 5.5). The last is a closed circle with a height scale of 250, the pillar that the
// kind-three test reads at index 3.
constexpr LayerRow kRingLayers[4] = {{315, 25, 0, 180, 70, 4.5f},
                                     {315, 22, 90, 180, 57, 5.0f},
                                     {315, 19, 180, 180, 45, 5.5f},
                                     {360, 250, 0, 70, 89, 4.0f}};

} // namespace

TEST_F(SkillFxRingsTest, EachRingIdLaunchesOneRingOfItsKindTextureAndCode) {
    const struct {
        int id;
        int kind;
        // Compared with the primitive's m_size, which holds this code for these rings.
        float code;
        const char* texture;
        bool wave;
    } cases[] = {
        {54, 23, 2, "effect\\ring_blue.tga", true},     {55, 23, 1, "effect\\ring_yellow.tga", true},
        {56, 25, 0, "effect\\Magic_Green.tga", true},   {57, 23, 0, "effect\\ring_yellow.tga", true},
        {59, 25, 0, "effect\\Magic_Violet.tga", true},  {172, 23, 3, "effect\\ring_black.tga", false},
        {173, 23, 3, "effect\\ring_red.tga", false},    {174, 23, 3, "effect\\ring_blue.tga", false},
        {175, 23, 3, "effect\\ring_yellow.tga", false}, {176, 23, 3, "effect\\ring_jadu.tga", false},
        {177, 23, 3, "effect\\ring_brown.tga", false},  {178, 23, 3, "effect\\ring_white.tga", false},
        {179, 23, 3, "effect\\ring_purple.tga", false},
    };
    for (const auto& c : cases) {
        // Ids 172 and up expect an empty list; without this the waves of ids 54 to 59 would still
        // be in it.
        waves.clear();
        CVelEffect* e = LaunchOn(OwnerKind::Player, c.id);
        // Five frames are run though the launch belongs to frame 0, so that a second launch on
        // frames 1 to 4 would show up as another entry.
        const auto launched = Frames(e, 5);
        ASSERT_EQ(FramesOf(launched), std::vector<int>{0}) << c.id;
        ASSERT_EQ(launched.at(0).size(), 1u) << c.id;
        const CEffectPrim& p = *launched.at(0)[0];
        EXPECT_EQ(p.m_kind, c.kind) << c.id;
        EXPECT_EQ(p.m_size, c.code) << c.id;
        EXPECT_EQ(p.m_renderFlags, 5u) << c.id;
        EXPECT_EQ(TextureOf(p), c.texture) << c.id;
        EXPECT_EQ(p.m_duration, c.id < 100 ? 70 : 100) << c.id;
        // The whole list is compared, so a sound played twice fails just as a missing one does.
        EXPECT_EQ(WaveNames(),
                  c.wave ? std::vector<std::string>{"effect\\EF_BeginSpell.wav"} : std::vector<std::string>{})
            << c.id;
        for (int k = 0; k < 4; ++k) {
            const RingSlot& s = p.m_ring[k];
            const LayerRow& l = kRingLayers[k];
            EXPECT_EQ(s.active, 1) << c.id << " layer " << k;
            EXPECT_EQ(s.arc, l.arc) << c.id << " layer " << k;
            EXPECT_EQ(s.height, l.height) << c.id << " layer " << k;
            EXPECT_EQ(s.startAngle, l.spin) << c.id << " layer " << k;
            EXPECT_EQ(s.alpha, l.alpha) << c.id << " layer " << k;
            EXPECT_EQ(s.tilt, l.tilt) << c.id << " layer " << k;
            EXPECT_EQ(s.radius, l.radius) << c.id << " layer " << k;
            EXPECT_EQ(s.param, 0) << c.id << " layer " << k;
        }
    }
}

TEST_F(SkillFxRingsTest, ABeginSpellRingLivesSeventyFramesAGroundRingItsHundred) {
    for (const auto& [id, frames] : {std::pair{54, 70}, {59, 70}, {12, 56}, {58, 56}, {174, 100}}) {
        CVelEffect* e = LaunchOn(OwnerKind::Player, id);
        // The listed duration is not the lifetime for ids below 100: 54 is listed with 40 but
        // lives 70, and 12 is listed with 40 but lives 56. Id 174 lives exactly the 100 it is
        // listed with.
        EXPECT_EQ(GetEffectDurationOf(id), id < 100 ? 40 : 100);
        EXPECT_EQ(TicksUntilGone(e, 300), frames) << id;
    }
}

TEST_F(SkillFxRingsTest, KindThreeRaisesThePillarOnly) {
    CVelEffect* e = LaunchOn(OwnerKind::Player, 172);
    // Thirty ticks let the pillar rise, so a height of 0 in the other layers means they are held
    // flat, not that it is too early to tell.
    Ticks(30);
    ASSERT_EQ(e->m_primList.size(), 1u);
    const CEffectPrim& p = *e->m_primList[0];
    for (int k = 0; k < 3; ++k)
        for (float h : p.m_ring[k].pointHeight)
            EXPECT_EQ(h, 0.0f) << "layer " << k;
    EXPECT_GT(p.m_ring[3].pointHeight[10], 100.0f);
}

TEST_F(SkillFxRingsTest, ACastCircleKeepsToItsCasterAGroundRingStaysWhereItWasLaunched) {
    CVelEffect* circle = LaunchOn(OwnerKind::Player, 54);
    CVelEffect* ground = LaunchOn(OwnerKind::Player, 175);
    // A copy taken before the move; the ground ring is compared with it after the player has gone
    // elsewhere.
    const vector3d start = world->m_player->m_pos;
    // Both effects get their first ticks while the player stands still, so any difference in
    // position afterwards comes from the move alone.
    Ticks(2);
    world->m_player->m_pos = start + vector3d{10, 0, -5};
    Ticks(1);
    EXPECT_EQ(PointText(circle->m_pos), PointText(world->m_player->m_pos));
    EXPECT_EQ(PointText(ground->m_pos), PointText(start));
}

TEST_F(SkillFxRingsTest, CastCirclePairsByVariant) {
    // Id, texture of each circle, variant, size and the first wall's height.
    const struct {
        int id;
        const char* first;
        const char* second;
        int variant;
        float size, height;
        // One entry per wave heard, holding its y: {0} is a single wave at y 0, {-100} a single
        // wave at y -100, and {} means the id is silent.
        std::vector<float> waveHeights;
    } cases[] = {
        {12, "effect\\ring_yellow.tga", "effect\\ring_yellow.tga", 1, 8, 20, {0}},
        {58, "effect\\ring_white.tga", "effect\\ring_white.tga", 0, 5, 20, {0}},
        {367, "effect\\ring_white.tga", "effect\\ring_yellow.tga", 22, 5, 15, {}},
        {441, "effect\\ring_blue.tga", "effect\\ring_blue.tga", 5, 4, 20, {-100}},
        {837, "effect\\ring_blue.tga", "effect\\ring_blue.tga", 5, 4, 20, {-100}},
        {342, "effect\\ring_red.tga", "effect\\ring_red.tga", 3, 10, 20, {0}},
        {564, "effect\\ring_red.tga", "effect\\ring_red.tga", 3, 10, 20, {0}},
        {454, "effect\\ring_black.tga", "effect\\ring_black.tga", 6, 12, 20, {0}},
        {826, "effect\\ring_black.tga", "effect\\ring_black.tga", 6, 12, 20, {}},
        {911, "effect\\ring_white.tga", "effect\\ring_white.tga", 15, 7, 20, {-100}},
    };
    for (const auto& c : cases) {
        waves.clear();
        CVelEffect* e = LaunchOn(OwnerKind::Player, c.id);
        const std::vector<CEffectPrim*> prims = Frame(e);
        // The size and kinds are asserted first because both primitives are indexed below.
        ASSERT_EQ(KindsOf(prims), (std::vector<int>{30, 30})) << c.id;
        std::vector<float> heights;
        for (const Heard& h : waves) {
            EXPECT_EQ(h.wave, "effect\\EF_BeginSpell.wav") << c.id;
            heights.push_back(h.y);
        }
        EXPECT_EQ(heights, c.waveHeights) << c.id;
        EXPECT_EQ(TextureOf(*prims[0]), c.first) << c.id;
        EXPECT_EQ(TextureOf(*prims[1]), c.second) << c.id;
        // Effects of 61 frames or more start every wall at once, the brighter circle first.
        const bool staggered = e->m_duration < 61;
        for (size_t i = 0; i < 2; ++i) {
            const CEffectPrim& p = *prims[i];
            EXPECT_EQ(p.m_size, c.size) << c.id;
            EXPECT_EQ(p.m_renderFlags, 5u) << c.id;
            // Read from the effect after its launch, since launching a circle can lengthen the
            // effect, as the thirty-frame test below shows.
            EXPECT_EQ(p.m_duration, e->m_duration) << c.id;
            // When the walls start together, the first circle's alphas run 180, 135, 90, 45 and
            // the second's 160, 115, 70, 25.
            const int base = i == 0 ? 45 : 25;
            for (int k = 0; k < 4; ++k) {
                const RingSlot& s = p.m_ring[k];
                // Each wall is one lower than the one before, so a first height of 20 gives 20,
                // 19, 18, 17.
                EXPECT_EQ(s.height, c.height - static_cast<float>(k)) << c.id << " wall " << k;
                EXPECT_EQ(s.startAngle, (std::vector<int>{180, 270, 0, 90})[static_cast<size_t>(k)]) << c.id;
                EXPECT_EQ(s.param, c.variant) << c.id;
                EXPECT_EQ(s.arc, 360) << c.id;
                EXPECT_EQ(s.radius, 4.1f) << c.id;
                EXPECT_EQ(s.tilt, 80) << c.id;
                EXPECT_EQ(s.alpha, staggered ? 0 : base + 45 * (3 - k)) << c.id << " wall " << k;
                // A negative tick is a delayed start: staggered walls begin at 0, -5, -10 and -15,
                // all with alpha 0.
                EXPECT_EQ(s.tick, staggered ? -5 * k : 0) << c.id << " wall " << k;
            }
        }
    }
}

TEST_F(SkillFxRingsTest, AThirtyFrameEffectsCircleStretchesItToFiftySixWithWallsFiveApart) {
    CVelEffect* e = Master();
    // Set before the circle is launched, because the launch reads the duration and may raise it.
    e->m_duration = 30;
    e->LaunchCastCircle(45, "effect\\ring_blue.tga", 2);
    EXPECT_EQ(e->m_duration, 56);
    ASSERT_EQ(e->m_primList.size(), 1u);
    const CEffectPrim& p = *e->m_primList[0];
    EXPECT_EQ(p.m_duration, 56);
    for (int k = 0; k < 4; ++k) {
        // At 56 frames the effect is still below the 61 from which walls start at once, so the
        // ticks are 0, -5, -10, -15 and the alphas 0.
        EXPECT_EQ(p.m_ring[k].tick, -5 * k);
        EXPECT_EQ(p.m_ring[k].alpha, 0);
        EXPECT_EQ(p.m_ring[k].height, 25.0f - static_cast<float>(k));
    }
}

TEST_F(SkillFxRingsTest, ACircleMethodOffFrameZeroLaunchesNothing) {
    for (int id : {12, 58, 367, 441, 564, 454, 911}) {
        waves.clear();
        CVelEffect* e = LaunchOn(OwnerKind::Player, id);
        // Moved on before the first step, so the effect has not run its frame 0; the launch and
        // its sound are both tied to that frame.
        e->m_frame = 3;
        EXPECT_TRUE(Frame(e).empty()) << id;
        EXPECT_TRUE(waves.empty()) << id;
    }
}

TEST_F(SkillFxRingsTest, WithoutACameraNothingIsLaunched) {
    CView* view = mode->m_view;
    // Taken away before the launch, so the effect has no camera from its first step on.
    mode->m_view = nullptr;
    CVelEffect* e = LaunchOn(OwnerKind::Player, 54);
    // These checks are EXPECT rather than ASSERT, since a failed ASSERT would return before the
    // camera is put back.
    EXPECT_TRUE(Frame(e).empty());
    EXPECT_EQ(e->m_duration, 70) << "the effect still lasts as long as its ring would";
    mode->m_view = view;
}

TEST_F(SkillFxRingsTest, SpinningRingsDiscsAndMoteColumns) {
    CVelEffect* pairs = LaunchOn(OwnerKind::Player, 881);
    const auto rings = Frame(pairs);
    ASSERT_EQ(KindsOf(rings), (std::vector<int>{28, 28}));
    EXPECT_EQ(rings[0]->m_size, 17.0f);
    EXPECT_EQ(rings[1]->m_size, 18.0f);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(rings[0]->m_ring[k].radius, 15.0f);
        EXPECT_EQ(rings[1]->m_ring[k].radius, 24.0f);
        // The two slots of a spinning ring face opposite ways, one tilted 0 and the other 180;
        // slot 2 is left inactive.
        EXPECT_EQ(rings[0]->m_ring[k].tilt, k == 0 ? 0 : 180);
        EXPECT_EQ(rings[0]->m_ring[k].alpha, 200);
    }
    EXPECT_EQ(rings[0]->m_ring[2].active, 0);

    CVelEffect* columns = LaunchOn(OwnerKind::Player, 651);
    const auto stack = Frame(columns);
    // Two primitives come first and ten mote columns of kind 27 follow, at indexes 2 to 11.
    ASSERT_EQ(stack.size(), 12u);
    EXPECT_EQ(stack[0]->m_kind, 26);
    EXPECT_EQ(stack[0]->m_ring[0].radius, 40.0f);
    EXPECT_EQ(stack[1]->m_ring[0].startAngle, 358) << "variant 3 starts turned";
    for (size_t i = 2; i < stack.size(); ++i) {
        EXPECT_EQ(stack[i]->m_kind, 27);
        // The columns are stacked 4 apart: index 2 gives -4, index 3 gives -8 and index 11 gives
        // -40.
        EXPECT_EQ(stack[i]->m_ring[3].extra[10], -4.0f * static_cast<float>(i - 1)) << i;
    }

    // A disc of variant 4 or 14 takes its radius from message 46 when it is above 0.
    int32_t values[4] = {55, 0, 0, 0};
    CVelEffect* sized = LaunchOn(OwnerKind::Player, 687);
    // Sent between the launch and the first frame, because the discs take their radius when frame
    // 0 launches them. The message carries the address of values as an integer, and its first
    // element is the radius of 55.
    sized->HandleMsg(nullptr, 46, reinterpret_cast<intptr_t>(values), 0);
    const auto discs = Frame(sized);
    ASSERT_EQ(KindsOf(discs), (std::vector<int>{26, 26, 26}));
    for (const CEffectPrim* d : discs) {
        EXPECT_EQ(d->m_ring[0].radius, 55.0f);
        EXPECT_EQ(d->m_size, 111.0f);
    }
    EXPECT_EQ(discs[1]->m_ring[0].pointHeight[4], 14.0f);
}
