// Floating markers, picture sequences, status symbols and lasting marks: the one primitive each
// launches on frame 0, its picture, size, height and style, sizes given by message 46 and their
// fall-backs, and the random choices drawn in order.
#include "LayeredFxFixture.h"

#include "../actor/ActorFixture.h"
#include "actor/Item.h"
#include "effect/EffectDuration.h"
#include "res/ActRes.h"
#include "state/GameStateDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace effect_test;

namespace {

// The tests launch a marker through the fixture, take what frame 0 gave and compare its ring slots
// with a table row. Random values are checked by seeding the source with 1 again and drawing in
// the effect's order, so the draws in a test must not be reordered.
class LayeredMarkersTest : public LayeredFxTest {
  protected:
    /// What an id launched on frame 0 (nothing later).
    std::vector<CEffectPrim*> FrameZero(CVelEffect* e, int frames = 5) {
        // Running past frame 0 is what shows that nothing more is launched later.
        const auto by = Frames(e, frames);
        // A fatal assertion needs a function returning void, so this one only records the failure
        // and the function goes on. That is why an empty map is handled on the next line before
        // its first entry is read.
        EXPECT_EQ(FramesOf(by), std::vector<int>{0}) << e->m_effectId;
        return by.empty() ? std::vector<CEffectPrim*>{} : by.begin()->second;
    }
};

} // namespace

TEST_F(LayeredMarkersTest, AFloatingMarkerHangsItsPictureAsItsKindSays) {
    // id, kind's half size, height over the effect, drawing style, turn (-1: random), mode, style
    // word kept, texture.
    const struct {
        int id;
        float size, height;
        int style, turn;
        // Compared with slot 0's pointHeight[10], while the style goes to pointFlag[2] and the
        // behaviour to pointFlag[4].
        float mode;
        int behaviour;
        const char* texture;
    } cases[] = {
        {348, 5, -10, 2, 135, 0, 0, "effect\\thunder_center.bmp"},
        {523, 8, -30, 0, 120, 1, 1, "effect\\Tarot01.tga"},
        {536, 8, -30, 0, 120, 1, 1, "effect\\Tarot14.tga"},
        {554, 10, -10, 2, 135, 0, 2, "effect\\freeze_a.bmp"},
        {611, 8, -30, 3, 155, 2, 3, "effect\\failed.bmp"},
        {676, 6, -30, 0, 135, 0, 1, "effect\\blast_mine##clock.bmp"},
        {693, 30, 0, 4, -1, 0, 14, "effect\\glow01.bmp"},
        {702, 30, 0, 4, -1, 0, 14, "effect\\glow12b .bmp"},
        {701, 30, 0, 15, -1, 0, 15, "effect\\glow11.bmp"},
        {755, 8, -30, 15, -1, 0, 19, "effect\\마법진1-3.bmp"},
        {786, 24, -10, 4, 90, 0, 21, "effect\\target3.bmp"},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto prims = FrameZero(e);
        // 348 swirls its sparks after the marker: the marker is the last primitive of its kind.
        const auto marker =
            std::find_if(prims.rbegin(), prims.rend(), [](const CEffectPrim* q) { return q->m_kind == 82; });
        // The search runs backwards, so the end to compare with is rend, and the match is the last
        // primitive of kind 82.
        ASSERT_NE(marker, prims.rend()) << c.id;
        const CEffectPrim& p = **marker;
        const RingSlot& s = p.m_ring[0];
        EXPECT_EQ(p.m_renderFlags, 5u) << c.id;
        EXPECT_EQ(p.m_duration, GetEffectDurationOf(c.id)) << c.id;
        EXPECT_EQ(TextureOf(p), Cp(c.texture)) << c.id;
        EXPECT_EQ(p.m_size, 0) << c.id;
        EXPECT_EQ(ActiveLayers(p), std::vector<int>{0}) << c.id;
        EXPECT_EQ(s.radius, c.size) << c.id;
        // Up is towards smaller y, so a height of -30 hangs the picture 30 above the effect.
        EXPECT_EQ(s.extra[7], e->m_pos.y + c.height) << c.id;
        EXPECT_EQ(s.pointFlag[2], c.style) << c.id;
        EXPECT_EQ(s.pointHeight[10], c.mode) << c.id;
        EXPECT_EQ(s.pointFlag[4], c.behaviour) << c.id;
        EXPECT_EQ(s.alpha, 0) << c.id;
        EXPECT_EQ(s.extra[0], e->m_pos.x) << c.id;
        EXPECT_EQ(s.extra[2], e->m_pos.z) << c.id;
        // Seeded once for each row, because the two checks below share one sequence. With a random
        // turn the first number is the turn and the second the start angle; with a fixed turn no
        // number goes to it, and the first is the start angle.
        plat::SeedRandom(1);
        if (c.turn < 0)
            EXPECT_EQ(s.arc, R() % 360) << c.id;
        else
            EXPECT_EQ(s.arc, c.turn) << c.id;
        EXPECT_EQ(s.startAngle, R() % 360) << c.id;
    }
}

TEST_F(LayeredMarkersTest, SizesFromMessageFortySixAndTheirFallBacks) {
    // Four orbs stacked on one frame (681: kinds 12, 13, 11, 10), three lights (710: 18, 16, 17)
    // and a glow (693: 14), with no size, a negative one and 10.
    const struct {
        int id;
        int32_t s;
        // In launch order. For 681 a size of 10 gives 12, 30, 7 and 7, which is 1.2, 3, 0.7 and
        // 0.7 times the size; with 0 or a negative size the results are those of a size of 100.
        // For 693 and 689 the size is used as given, with 30 and 20 to fall back on.
        std::vector<float> sizes;
    } cases[] = {
        {681, 0, {120, 300, 70, 70}},
        {681, -5, {120, 300, 70, 70}},
        {681, 10, {12, 30, 7, 7}},
        {710, 0, {9, 9.5f, 0.85f * 9.5f}},
        {710, 10, {9, 9, 0.85f * 9}},
        {693, 10, {10}},
        {693, 0, {30}},
        {689, 0, {20}},
        {689, 10, {10}},
    };
    for (const auto& c : cases) {
        std::vector<float> sizes;
        // Other kinds launched on the same frame are left out, so the list holds just the pictures
        // the table names.
        for (const CEffectPrim* p : FrameZero(StartWith(c.id, c.s)))
            if (p->m_kind == 82 || p->m_kind == 128)
                sizes.push_back(p->m_ring[0].radius);
        // Fatal, because the loop below uses one index for both lists.
        ASSERT_EQ(sizes.size(), c.sizes.size()) << c.id << " size " << c.s;
        for (size_t i = 0; i < sizes.size(); ++i)
            EXPECT_FLOAT_EQ(sizes[i], c.sizes[i]) << c.id << " size " << c.s << " picture " << i;
    }
}

TEST_F(LayeredMarkersTest, AStatusSymbolHangsOverTheHeadOfTheOwnersActOrThirtyUp) {
    // An item has no act: the symbol hangs 30 up.
    {
        CVelEffect* e = Start(788, OwnerKind::Item);
        const auto prims = FrameZero(e);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0]->m_ring[0].extra[7], e->m_pos.y - 30);
        EXPECT_EQ(prims[0]->m_ring[0].pointFlag[2], 16);
        EXPECT_EQ(prims[0]->m_ring[0].radius, 4);
    }
    // A monster whose act's first clip sits 100 up: 0.29 of its offset, less 4.
    {
        auto act = actor_test::TestAct();
        // A negative y lifts the clip above the feet, which is where the head height is taken
        // from.
        act.actions[0][0].clips[0].y = -100;
        folder.Write("data/sprite/head.act", act.Bytes());
        CAbleToMakeEffect* owner = Owner(OwnerKind::Monster);
        owner->SetAct("head.act");
        ASSERT_NE(owner->GetAct(), nullptr);
        // Read back from the loaded act and not assumed to be -100, so the expected height follows
        // the value the effect itself sees.
        const float c = static_cast<float>(owner->GetAct()->GetMotion(0, 0).m_sprClips.at(0).y);
        ASSERT_LT(c, -50) << "the clip lies well over the feet";
        // Launched straight from this owner, since its act is what is tested. The source is not
        // seeded, as no random value is compared here.
        CVelEffect* e = owner->LaunchEffect(940, 0, 0, 0, 0);
        const auto prims = FrameZero(e);
        ASSERT_EQ(prims.size(), 1u);
        // With a clip at -100 this is -100 * 0.29 - 4 = -33, so the symbol hangs 33 up, close to
        // the 30 of an owner with no act.
        EXPECT_FLOAT_EQ(prims[0]->m_ring[0].extra[7], e->m_pos.y + (c * 0.29f - 4));
        EXPECT_EQ(TextureOf(*prims[0]), Cp("effect\\얼음결정체1.tga"));
    }
}

TEST_F(LayeredMarkersTest, PictureSequencesChangeEveryEightOrSixFrames) {
    const struct {
        int id, count;
        int16_t alpha;
        const char* first;
        const char* last;
    } cases[] = {
        {689, 9, 100, "effect\\dust01.bmp", "effect\\dust09.bmp"},
        {690, 13, 130, "effect\\torch_red01.bmp", "effect\\torch_red13.bmp"},
        {691, 13, 130, "effect\\torch_green01.bmp", "effect\\torch_green13.bmp"},
        {696, 13, 130, "effect\\torch_violet01.bmp", "effect\\torch_violet13.bmp"},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto prims = FrameZero(e);
        ASSERT_EQ(prims.size(), 1u);
        const CEffectPrim& p = *prims[0];
        EXPECT_EQ(p.m_kind, 128);
        // The whole sequence sits in one primitive as a list of textures, so the last picture has
        // index count - 1: 8 for dust09.
        EXPECT_EQ(p.m_textures.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(TextureOf(p, 0), Cp(c.first));
        EXPECT_EQ(TextureOf(p, c.count - 1), Cp(c.last));
        EXPECT_EQ(p.m_ring[0].alpha, c.alpha);
        // The four sequences are numbered 0 to 3. 689, 690 and 691 follow on from each other, but
        // 696 does not, so it needs its own base: 696 - 693 = 3.
        EXPECT_EQ(p.m_ring[0].pointFlag[4], c.id - (c.id == 696 ? 693 : 689));
        EXPECT_EQ(p.m_ring[0].extra[7], e->m_pos.y - 10);
    }
}

TEST_F(LayeredMarkersTest, StatusSymbolsByKindWithTheirRandomPictures) {
    const struct {
        int id;
        float size;
        int style;
        // The layers that must be active. Only 281 uses all four; the other rows use the first
        // alone.
        std::vector<int> layers;
    } cases[] = {
        {278, 5, 2, {0}}, {279, 3, 3, {0}}, {281, 3, 2, {0, 1, 2, 3}}, {282, 3, 7, {0}},
        {284, 3, 4, {0}}, {289, 8, 4, {0}}, {293, 15, 2, {0}},         {370, 1.5f, 9, {0}},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto prims = FrameZero(e);
        ASSERT_EQ(prims.size(), 1u) << c.id;
        const CEffectPrim& p = *prims[0];
        const RingSlot& s = p.m_ring[0];
        EXPECT_EQ(p.m_kind, 47);
        EXPECT_EQ(ActiveLayers(p), c.layers) << c.id;
        EXPECT_EQ(s.radius, c.size) << c.id;
        EXPECT_EQ(s.pointFlag[2], c.style) << c.id;
        EXPECT_EQ(s.alpha, 200);
        EXPECT_EQ(s.extra[7], e->m_pos.y - 6);
        EXPECT_EQ(s.pointHeight[9], c.id == 293 ? 10 : 0) << c.id;
        EXPECT_EQ(s.pointFlag[3], c.id == 370 ? 6 : 0) << c.id;
        for (int k : c.layers)
            if (k > 0) {
                // The further layers are active from the start but still invisible, while the
                // first already has alpha 200.
                EXPECT_EQ(p.m_ring[k].alpha, 0) << c.id;
            }
    }
    // Gemstone, note and spell letter: one random number picks the picture, the next the turn.
    plat::SeedRandom(1);
    const char* gems[3] = {"effect\\레드젬스톤.bmp", "effect\\블루젬스톤.bmp", "effect\\옐로우젬스톤.bmp"};
    // The expected picture is drawn before the launch. That works because Start seeds with 1 again
    // after launching, so the effect sees the same sequence from its beginning.
    const std::string gem = Cp(gems[R() % 3]);
    // Must stay after the picture's draw: the turn is the second number.
    const int16_t gemSpin = static_cast<int16_t>(R() % 360);
    const CEffectPrim* g = FrameZero(Start(284))[0];
    EXPECT_EQ(TextureOf(*g), gem);
    EXPECT_EQ(g->m_ring[0].startAngle, gemSpin);
    plat::SeedRandom(1);
    const std::string note = Cp(R() % 2 == 1 ? "effect\\melody_b.bmp" : "effect\\melody_a.bmp");
    EXPECT_EQ(TextureOf(*FrameZero(Start(281))[0]), note);
    plat::SeedRandom(1);
    // The remainder is 0 to 7, so adding 1 gives spell_01 to spell_08.
    const std::string letter = Cp(("effect\\spell_0" + std::to_string(R() % 8 + 1) + ".bmp").c_str());
    EXPECT_EQ(TextureOf(*FrameZero(Start(288))[0]), letter);
}

TEST_F(LayeredMarkersTest, SafetyLinesStartOutOfStepGroundLinesLieByKind) {
    {
        const auto prims = FrameZero(Start(283));
        const CEffectPrim& p = *prims[0];
        EXPECT_EQ(p.m_kind, 49);
        EXPECT_EQ(ActiveLayers(p), (std::vector<int>{0, 1}));
        // Four draws in all, line by line: the first line's tick and radius, then the second's.
        // Separate ticks of 0 to 10 are what put the lines out of step.
        plat::SeedRandom(1);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(p.m_ring[k].tick, R() % 11) << k;
            // 5 to 10, both ends included.
            EXPECT_EQ(p.m_ring[k].radius, static_cast<float>(5 + R() % 6)) << k;
            EXPECT_EQ(p.m_ring[k].pointFlag[1], 0);
        }
    }
    // Ground lines: how many layers, their alpha and where the fixed ends lie.
    const struct {
        int id;
        std::vector<int> layers;
        int16_t alpha;
        // Each layer carries this in pointHeight[0].
        float kind;
    } cases[] = {{277, {0, 1, 2, 3}, 15, 0},
                 {287, {0, 1, 2, 3}, 50, 1},
                 {292, {0, 1, 2, 3}, 50, 2},
                 {294, {0, 1}, 100, 4}};
    for (const auto& c : cases) {
        const CEffectPrim& p = *FrameZero(Start(c.id))[0];
        EXPECT_EQ(p.m_kind, 48);
        EXPECT_EQ(ActiveLayers(p), c.layers) << c.id;
        for (int k : c.layers) {
            const RingSlot& s = p.m_ring[k];
            EXPECT_EQ(s.alpha, c.alpha) << c.id;
            EXPECT_EQ(s.pointHeight[0], c.kind) << c.id;
            // 294 has fixed ends, so they are compared as numbers. For 277 only the layers, alpha
            // and kind are checked.
            if (c.id == 294) {
                // Start x, end x and start z, packed as a point just for comparing. With the end z
                // below, the first line runs from (-6, 0) to (6, 0) and the second from (0, 6) to
                // (0, -6), which makes a cross.
                EXPECT_EQ(PointText({s.extra[0], s.extra[6], s.extra[2]}),
                          PointText(k == 0 ? vector3d{-6, 6, 0} : vector3d{0, 0, 6}));
                EXPECT_EQ(s.extra[8], k == 0 ? 0.0f : -6.0f);
            } else if (c.id != 277) {
                // The line's start mirrors its random end.
                EXPECT_EQ(s.extra[0], k < 2 ? -s.extra[6] : 3.0f) << c.id;
                // The first two layers mirror x and start at z 3; the last two start at x 3 and
                // mirror z. A random end at x 4, for example, needs a start at x -4.
                EXPECT_EQ(s.extra[2], k < 2 ? 3.0f : -s.extra[8]) << c.id;
            }
        }
    }
}

TEST_F(LayeredMarkersTest, TurningAndPulsingMarksByKind) {
    const struct {
        int id;
        float radius;
        int16_t spin, alpha;
        float size;
    } turning[] = {{242, 7, 0, 100, 5}, {404, 12, 0, 100, 5}, {671, 10, 225, 250, 111}, {822, 12, 0, 200, 4}};
    for (const auto& c : turning) {
        const auto prims = FrameZero(Start(c.id));
        // Only the first primitive is checked, so an id may launch more on this frame.
        ASSERT_FALSE(prims.empty()) << c.id;
        const CEffectPrim& p = *prims[0];
        EXPECT_EQ(p.m_kind, 39) << c.id;
        EXPECT_EQ(ActiveLayers(p), std::vector<int>{0});
        EXPECT_EQ(p.m_ring[0].radius, c.radius) << c.id;
        EXPECT_EQ(p.m_ring[0].startAngle, c.spin) << c.id;
        EXPECT_EQ(p.m_ring[0].alpha, c.alpha) << c.id;
        EXPECT_EQ(p.m_size, c.size) << c.id;
        EXPECT_EQ(p.m_ring[0].pointHeight[0], -2);
    }
    // Pulsing marks: height (the first under the reduced-effect option too), alpha, fade tick.
    const struct {
        int id;
        bool reduced;
        float height;
        int16_t alpha, fade;
        float step;
    } pulsing[] = {{318, false, 50, 30, 864, 5},
                   {318, true, 10, 30, 864, 5},
                   {319, false, 16, 120, 1880, 2.5f},
                   {405, false, 32, 30, 29999, 2.5f},
                   {1088, false, 16, 120, 1880, 2.5f}};
    for (const auto& c : pulsing) {
        // Set before the launch, because the height depends on it: 50 for 318 normally, 10 when
        // reduced. The flag is global, so every row sets it again, and the last row leaves it off.
        g_displayState.m_isMinEffect = c.reduced;
        const CEffectPrim& p = *FrameZero(Start(c.id))[0];
        const RingSlot& s = p.m_ring[0];
        EXPECT_EQ(p.m_kind, 64);
        EXPECT_EQ(p.m_size, 1);
        EXPECT_EQ(s.height, c.height) << c.id;
        EXPECT_EQ(s.alpha, c.alpha) << c.id;
        EXPECT_EQ(s.param, c.fade) << c.id;
        EXPECT_EQ(s.pointHeight[0], c.step) << c.id;
        EXPECT_EQ(s.pointHeight[1], c.step) << c.id;
        plat::SeedRandom(1);
        EXPECT_EQ(s.arc, R() % 360) << c.id;
        // The second draw, after the arc's. Only 1088 takes it, giving 0 to 49; for the others the
        // branch is not evaluated and the value stays 0.
        EXPECT_EQ(s.pointHeight[4], c.id == 1088 ? static_cast<float>(R() % 50) : 0.0f) << c.id;
    }
}

TEST_F(LayeredMarkersTest, TheStormSizeComesThroughTheClampingConversion) {
    // The size a map's effect record gives (the emitter hands it on whole: NaN as 0, a huge
    // value as the largest int): the height and the byte kept.
    const struct {
        float s;
        // The size made negative, so a larger storm starts higher. 0, 1, negative sizes and NaN
        // fall back to 50.
        float height;
        // The low eight bits of the size: 300 - 256 = 44, and the largest int, 2147483647, leaves
        // 255. Its height is written as -2147483648 because a float cannot hold -2147483647 and
        // rounds it.
        int byte;
    } cases[] = {
        {0, -50, 50},
        {1, -50, 50},
        {7, -7, 7},
        {300, -300, 44},
        {-3, -50, 50},
        {std::numeric_limits<float>::quiet_NaN(), -50, 50},
        {3e30f, -2147483648.0f, 255},
    };
    for (const auto& c : cases) {
        // Launched from a map record and not through Start, since the conversion under test lies
        // on that path.
        CVelEffect* e = LaunchFromMapRecord(665, {c.s, 0, 0, 0});
        ASSERT_NE(e, nullptr) << c.s;
        // Start is not used here, so the source is seeded by hand at the same point, after the
        // launch and before the first frame.
        plat::SeedRandom(1);
        const auto prims = FrameZero(e);
        ASSERT_EQ(prims.size(), 1u);
        const CEffectPrim& p = *prims[0];
        EXPECT_EQ(p.m_kind, 127);
        EXPECT_EQ(p.m_ring[0].extra[7], c.height) << c.s;
        EXPECT_EQ(p.m_ring[0].pointFlag[4], c.byte) << c.s;
        EXPECT_EQ(ActiveLayers(p), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(TextureOf(p), Cp("effect\\썬더스톰파티클.tga"));
    }
}
