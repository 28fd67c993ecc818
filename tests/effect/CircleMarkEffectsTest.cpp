// Double circles, light spheres, light pillars, tree marks, electric rings, rising glows, overhead
// marks and falling pieces: the ticks that launch, the kinds and textures, and each layer's words.
#include "NewerFxFixture.h"

#include "effect/skill/NewerFx.h"
#include "platform/text/Codepage.h"

#include <cmath>

using namespace effect_test;

namespace {

class CircleMarkEffectsTest : public NewerFxTest {
  protected:
    // Both ends are inclusive, with a thousandth of slack, so a value that lands on a limit still
    // passes after float rounding.
    static bool MarkWithin(float v, float lo, float hi) { return v >= lo - 1e-3f && v <= hi + 1e-3f; }
};

} // namespace

// Each row starts its effect afresh and gathers what it launches over 30 ticks, grouped by tick.
// An id may launch other kinds too, so just the primitives of the row's kind are checked. Those
// must all sit at tick 0, and their number must match.
TEST_F(CircleMarkEffectsTest, EachIdLaunchesItsKindWithItsTextureAtTheFirstTickOnly) {
    const struct {
        int id;
        int kind;
        const char* texture;
        size_t count;
        // One character per ring layer, 1 where the layer is on: "1000" means the first layer
        // alone.
        const char* layersOn;
    } cases[] = {
        {882, 159, "effect\\alpha_center.tga", 40, "1111"}, {908, 159, "effect\\alpha_center.tga", 40, "1111"},
        {849, 151, "effect\\whitelight.tga", 1, "1000"},    {931, 151, "effect\\whitelight.tga", 2, "1000"},
        {883, 160, "effect\\ef_epitree.tga", 1, "1000"},    {794, 135, "effect\\elec1.tga", 2, "1111"},
        {859, 147, "effect\\priest_spell.bmp", 1, "1000"},  {879, 147, "effect\\kiss2.bmp", 1, "1000"},
        {758, 147, "effect\\회전카운터1.tga", 1, "1000"},
    };
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 30);
        ASSERT_EQ(by.count(0), 1u) << c.id;
        size_t mine = 0;
        // The walk covers the later ticks as well, so a repeat launch at, say, tick 5 fails the
        // tick check instead of going unnoticed.
        for (const auto& [f, prims] : by)
            for (const CEffectPrim* p : prims)
                if (p->m_kind == c.kind) {
                    EXPECT_EQ(f, 0) << c.id;
                    EXPECT_EQ(p->m_renderFlags, 5u) << c.id;
                    EXPECT_EQ(LayersOn(*p), c.layersOn) << c.id;
                    // The rows name their textures in the client's code page.
                    EXPECT_EQ(TexturesOf(*p), std::vector<std::string>{plat::codepage::K(c.texture)}) << c.id;
                    ++mine;
                }
        // The checks inside the loop pass when nothing of this kind was launched, so the count is
        // what proves that the primitives exist.
        EXPECT_EQ(mine, c.count) << c.id;
    }
}

// A start tick at or below zero holds a point back, so the 0 to -100 range spreads the appearance
// of the points over time. The ring slots are read after a single tick.
TEST_F(CircleMarkEffectsTest, LightPointsLieOnASphereRoundTheEffectAndWaitUpToAHundredTicks) {
    CVelEffect* e = Start(909);
    const auto by = Frames(e, 1);
    ASSERT_EQ(by.at(0).size(), 40u);
    for (const CEffectPrim* p : by.at(0))
        for (const RingSlot& s : p->m_ring) {
            EXPECT_TRUE(s.tick <= 0 && s.tick >= -100) << s.tick;
            EXPECT_EQ(s.radius, 4.0f);
            EXPECT_EQ(s.pointFlag[2], 2);
            const vector3d at = LayerPos(s);
            // Centred 5 units up (y grows downward), radius 70.
            EXPECT_NEAR(std::sqrt(at.x * at.x + (at.y + 5) * (at.y + 5) + at.z * at.z), 70.0f, 0.5f);
        }
}

// The builders are called directly, without a table row, so that each variant word can be tried
// alone. Effect 849 merely hosts the call. For these three overhead marks the fifth flag is the
// variant plus 5 (0 gives 5, 2 gives 7), while a tree mark keeps its variant there unchanged.
TEST_F(CircleMarkEffectsTest, BuildersTakeTheirVariantWords) {
    const struct {
        bool (*build)(CVelEffect&, const EffectCall&);
        int variant;
        float size, radius;
        // Compared with point flags 2 and 4 for the tree and overhead marks. The double circle
        // rows take the other branch, so their zeros are not checked.
        int style2, style4;
    } cases[] = {
        {newer_fx::ProcessDoubleCircle, 3, 18, 24, 0, 0}, {newer_fx::ProcessDoubleCircle, 1, 15, 15, 0, 0},
        {newer_fx::ProcessDoubleCircle, 7, 4, 15, 0, 0},  {newer_fx::ProcessTreeMark, 30, 0, 36, 19, 30},
        {newer_fx::ProcessTreeMark, 31, 0, 36, 21, 31},   {newer_fx::ProcessTreeMark, 5, 0, 5, 2, 5},
        {newer_fx::ProcessOverheadMark, 1, 0, 21, 0, 6},  {newer_fx::ProcessOverheadMark, 2, 0, 21, 0, 7},
        {newer_fx::ProcessOverheadMark, 0, 0, 13, 0, 5},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(849);
        // The builders launch at frame 0 only, so the frame is set by hand before the call and
        // moved to 1 below for the opposite check.
        e->m_frame = 0;
        EffectCall call;
        call.texts[0] = "effect\\white01.bmp";
        call.args[0] = c.variant;
        const auto launched = LaunchedBy(*e, [&] { c.build(*e, call); });
        ASSERT_EQ(launched.size(), 1u) << c.variant;
        const CEffectPrim& p = *launched[0];
        EXPECT_EQ(p.m_size, c.size) << c.variant;
        EXPECT_EQ(p.m_ring[0].radius, c.radius) << c.variant;
        // The builder's address tells which checks apply. A double circle is two layers of equal
        // radius, the second tilted by 180 degrees; the other builders carry their style in the
        // point flags.
        if (c.build == newer_fx::ProcessDoubleCircle) {
            EXPECT_EQ(LayersOn(p), "1100");
            EXPECT_EQ(p.m_ring[1].tilt, 180);
            EXPECT_EQ(p.m_ring[1].radius, c.radius);
        } else {
            EXPECT_EQ(p.m_ring[0].pointFlag[2], c.style2) << c.variant;
            EXPECT_EQ(p.m_ring[0].pointFlag[4], c.style4) << c.variant;
        }
        // The same call one frame later must launch nothing, or the mark would pile up a new copy
        // on each tick.
        e->m_frame = 1;
        EXPECT_TRUE(LaunchedBy(*e, [&] { c.build(*e, call); }).empty()) << c.variant;
    }
}

// The rings take their tilt from the owner once, at launch. The test turns the owner afterwards
// and expects the old tilt to remain.
TEST_F(CircleMarkEffectsTest, ElectricRingsKeepTheFacingTheOwnerHadAtTheFirstTick) {
    // The owner turns toward a point beside it (x east, z south of it): straight north faces 0,
    // (10, -9) faces 48.01 and (-3, 10) faces 196.70. The quarter turn comes off before the whole
    // degree is taken, so 48.01 tilts the rings to 319 (-41.99 truncated), not 318.
    const struct {
        float dx, dz;
        // Facing less 90, cut to a whole degree and brought into 0 to 359: 0 gives -90 and so 270,
        // while 196.70 gives 106.70 and so 106 with no wrap.
        int tilt;
    } cases[] = {{0, -10, 270}, {10, -9, 319}, {-3, 10, 106}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(794);
        const vector3d home = PlayerPos();
        world->m_player->SetDirectionToward(home.x + c.dx, home.z + c.dz);
        const float rotation = world->m_player->m_rotation;
        const auto first = Frames(e, 1);
        // Swapping the offsets and negating one turns the owner by a right angle, for example from
        // (0, -10) to (10, 0).
        world->m_player->SetDirectionToward(home.x - c.dz, home.z + c.dx);
        // Without a real change of facing, the tilt checks below would pass even for rings that
        // follow the owner.
        ASSERT_NE(world->m_player->m_rotation, rotation);
        // The primitives in the first result are read only after these five further ticks, so a
        // tilt that was updated later would show.
        Frames(e, 5);
        ASSERT_EQ(first.at(0).size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const CEffectPrim& p = *first.at(0)[i];
            const int alphas[4] = {250, 110, 80, 50};
            for (int k = 0; k < 4; ++k) {
                const RingSlot& s = p.m_ring[k];
                EXPECT_EQ(s.tilt, c.tilt) << rotation;
                EXPECT_EQ(s.alpha, alphas[k]);
                // The two primitives differ in this word, 0 for the first and 1 for the second.
                EXPECT_EQ(s.param, static_cast<int>(i));
                EXPECT_EQ(s.radius, 20.0f);
                // Y grows downward, so the rings sit 10 units above the owner's position.
                EXPECT_EQ(LayerPos(s).y, e->m_owner->m_pos.y - 10);
            }
        }
    }
}

// The 1200 ticks run well past the last expected launch, which also proves that the launching
// stops. Id 944 ends at tick 90 after 10 launch ticks, and id 857 at tick 990 after 100.
TEST_F(CircleMarkEffectsTest, FallingPiecesLaunchEveryTenthTickWhileTheEffectLasts) {
    const struct {
        int id;
        const char* texture;
        int last;
    } cases[] = {{944, "effect\\stone_part.bmp", 90}, {857, "effect\\번개1.bmp", 990}};
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 1200);
        std::vector<int> tens;
        // The last tick is included: a limit of 90 gives 0, 10 and so on up to 90.
        for (int f = 0; f <= c.last; f += 10)
            tens.push_back(f);
        EXPECT_EQ(FramesOf(by), tens) << c.id;
        const CEffectPrim& p = *by.at(0)[0];
        EXPECT_EQ(p.m_kind, 157);
        // The sizes and offsets vary from piece to piece, so they are held to ranges and not to
        // exact numbers.
        for (const RingSlot& s : p.m_ring) {
            EXPECT_TRUE(MarkWithin(s.height, 2.5f, 3.0f)) << s.height;
            EXPECT_TRUE(MarkWithin(s.radius, 7, 10)) << s.radius;
            EXPECT_TRUE(MarkWithin(s.extra[1], -80, -60)) << s.extra[1];
            EXPECT_LT(s.pointFlag[0], 3);
        }
    }
}

// Ids 857 and 944 share one handler, so a change to it affects both.
TEST_F(CircleMarkEffectsTest, TheRowsOfTheCirclesAndMarksCallBuiltHandlers) {
    ExpectRowsCallBuilt({{831, "ProcessEffect831Circle"}, {882, "ProcessEffect882"}, {849, "ProcessEffect849"},
                         {883, "ProcessEffect883"}, {794, "ProcessEffect794"}, {796, "ProcessEffect796"},
                         {758, "ProcessEffect758"}, {857, "ProcessEffect857"}, {944, "ProcessEffect857"}});
}

// The count is clamped to the four layers a primitive has: 9 fills four and -3 fills none. Even
// with no layer on, the builder returns true and launches its one primitive.
TEST_F(CircleMarkEffectsTest, RisingSparksFillTheirCountOfLayersAndNeverMoreThanFour) {
    const struct {
        int count;
        const char* layersOn;
    } cases[] = {{1, "1000"}, {2, "1100"}, {4, "1111"}, {9, "1111"}, {-3, "0000"}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(203);
        EffectCall call;
        call.args[0] = c.count;
        call.args[1] = 1;
        const auto launched = LaunchedBy(*e, [&] { EXPECT_TRUE(newer_fx::ProcessRisingSparks(*e, call)); });
        ASSERT_EQ(launched.size(), 1u) << c.count;
        const CEffectPrim& p = *launched[0];
        EXPECT_EQ(p.m_kind, 35) << c.count;
        EXPECT_EQ(LayersOn(p), c.layersOn) << c.count;
        // This must stop the test on a mismatch, because the next line reads the texture at index
        // 4.
        ASSERT_EQ(p.m_textures.size(), 5u);
        EXPECT_EQ(TextureOf(p, 4), "effect\\super5.bmp");
        for (const RingSlot& s : p.m_ring) {
            // Layers that are off were not filled, so their values mean nothing here. With a count
            // of -3 the loop checks no layer at all.
            if (s.active != 1)
                continue;
            EXPECT_EQ(s.radius, 3.5f);
            EXPECT_EQ(s.pointFlag[4], 1);
            // Each layer packs four sparks into flat arrays: a stride of 4 in the point heights
            // and of 3, starting at 1, in the extra words. Spark 2 therefore uses heights 8 to 11
            // and extra word 7.
            for (int j = 0; j < 4; ++j) {
                EXPECT_TRUE(MarkWithin(s.extra[1 + 3 * j], -9, 0)) << s.extra[1 + 3 * j];
                EXPECT_EQ(s.pointHeight[4 * j], 10.0f);
                // The second height of each spark climbs in steps of 60: 70, 130, 190 and 250.
                EXPECT_EQ(s.pointHeight[4 * j + 1], 70.0f + 60.0f * j);
                EXPECT_TRUE(MarkWithin(s.pointHeight[4 * j + 2], 0, 4));
                EXPECT_TRUE(MarkWithin(s.pointHeight[4 * j + 3], 0, 359));
            }
        }
    }
}

// The three ids share one handler, yet 203 lights one layer, 455 two and 254 four. In each case it
// is a single primitive, launched at tick 0.
TEST_F(CircleMarkEffectsTest, RisingSparkRowsLaunchTheirLayersAtTheFirstTick) {
    ExpectRowsCallBuilt({{203, "ProcessEffect203"}, {254, "ProcessEffect203"}, {455, "ProcessEffect203"}});
    const struct {
        int id;
        const char* layersOn;
    } cases[] = {{203, "1000"}, {254, "1111"}, {455, "1100"}};
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 5);
        ASSERT_EQ(by.count(0), 1u) << c.id;
        size_t mine = 0;
        for (const auto& [f, prims] : by)
            for (const CEffectPrim* p : prims)
                if (p->m_kind == 35) {
                    EXPECT_EQ(f, 0) << c.id;
                    EXPECT_EQ(LayersOn(*p), c.layersOn) << c.id;
                    ++mine;
                }
        EXPECT_EQ(mine, 1u) << c.id;
    }
}

// The four ids differ only in the style kept in the first point flag; size, height, radius and
// textures are the same for all of them.
TEST_F(CircleMarkEffectsTest, GuardsHangBesideTheOwnerInTheStyleOfTheirRow) {
    const struct {
        int id;
        int style;
    } cases[] = {{336, 0}, {675, 2}, {1032, 3}, {1149, 4}};
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 5);
        ASSERT_EQ(by.count(0), 1u) << c.id;
        size_t mine = 0;
        for (const auto& [f, prims] : by)
            for (const CEffectPrim* p : prims)
                if (p->m_kind == 61) {
                    EXPECT_EQ(f, 0) << c.id;
                    EXPECT_EQ(LayersOn(*p), "1000") << c.id;
                    // The parentheses round the vector are needed: the macro would otherwise split
                    // its arguments at the comma between the two names.
                    EXPECT_EQ(TexturesOf(*p), (std::vector<std::string>{"effect\\guardK.tga", "effect\\guardK2.tga"}));
                    EXPECT_EQ(p->m_size, 11.0f);
                    EXPECT_EQ(p->m_ring[0].height, 7.8f);
                    EXPECT_EQ(p->m_ring[0].radius, 1.0f);
                    EXPECT_EQ(p->m_ring[0].pointFlag[0], c.style) << c.id;
                    ++mine;
                }
        EXPECT_EQ(mine, 1u) << c.id;
    }
}
