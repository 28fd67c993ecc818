// Fog, clouds, stars, snow and spark rings round the player, and the cloud, water, light and
// sparkle layers round a character: what frame 0 launches, where the sheets hang, which layers
// are on, and the random words drawn again in the order the effect drew them.
#include "LayeredFxFixture.h"

#include "effect/Effect.h"
#include "effect/EffectDuration.h"
#include "effect/skill/LayeredFx.h"

#include <cmath>
#include <cstring>

using namespace effect_test;

namespace {

// Each test launches an effect by id, runs a number of frames and inspects the primitives that
// appeared, keyed by the frame that launched them. Where random values matter, the source is
// reseeded with 1 after the launch and the words are drawn again; the comparison only holds when
// the launch itself began from that same seed.
class LayeredSkyTest : public LayeredFxTest {};

} // namespace

// Runs each id for three frames and expects launches on frame 0 alone, so the count in the table
// is the whole set of sheets and not a first portion of it.
TEST_F(LayeredSkyTest, SkyIdsHangTheirSheetsRoundThePlayer) {
    // id, primitives on frame 0 (the dispatcher calls the method that often), kind, style, the
    // first texture.
    const struct {
        int id;
        size_t count;
        float kind;
        int style;
        int textures;
    } cases[] = {
        {229, 40, 0, 0, 3},  {230, 60, 1, 0, 3},    {233, 40, 2, 0, 3},  {515, 80, 3, 12, 3},
        {516, 80, 4, 0, 3},  {592, 80, 5, 14, 3},   {697, 80, 7, 16, 3}, {698, 80, 8, 17, 3},
        {945, 65, 9, 23, 6}, {1145, 65, 15, 25, 6},
    };
    // The kind and the style are read back from the layers, where they are stored in
    // pointHeight[7] and pointFlag[2]. Each layer of a sheet carries the same pair, so the
    // innermost loop checks them on every slot.
    for (const auto& c : cases) {
        // Launched on a monster: the sheets still hang round the player.
        CVelEffect* e = Start(c.id, OwnerKind::Monster);
        const auto by = Frames(e, 3);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << c.id;
        EXPECT_EQ(by.at(0).size(), c.count) << c.id;
        EXPECT_EQ(PointText(e->m_pos), PointText(PlayerPos())) << c.id;
        for (const CEffectPrim* p : by.at(0)) {
            EXPECT_EQ(p->m_kind, 33);
            EXPECT_EQ(p->m_duration, 99999999);
            EXPECT_EQ(p->m_textures.size(), static_cast<size_t>(c.textures)) << c.id;
            EXPECT_EQ(ActiveLayers(*p), (std::vector<int>{0, 1, 2, 3}));
            for (const RingSlot& s : p->m_ring) {
                EXPECT_EQ(s.pointHeight[7], c.kind) << c.id;
                EXPECT_EQ(s.pointFlag[2], c.style) << c.id;
                EXPECT_EQ(s.arc, 45);
                EXPECT_EQ(s.alpha, 0);
                // The start angle is 300 plus a word below 200, so 300 to 499. It is not wrapped
                // at 360, and a check against a full turn would fail.
                EXPECT_GE(s.startAngle, 300);
                EXPECT_LT(s.startAngle, 500);
            }
        }
    }
    // Four kinds on one frame.
    const auto four = Frames(Start(1115), 1);
    // 160 primitives are four kinds of 40 each. The first four carry kinds 11, 12, 13 and 14, so
    // the kinds alternate sheet by sheet rather than coming in blocks of 40. The assertion on the
    // size also guards the indexing below.
    ASSERT_EQ(four.at(0).size(), 160u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(four.at(0)[static_cast<size_t>(i)]->m_ring[0].pointHeight[7], static_cast<float>(11 + i));
}

// Pins the order of the draws as well as their ranges. One word more, one less or two swapped
// shifts the values that follow, so this test fails even when each value is still within its
// range.
TEST_F(LayeredSkyTest, ASheetsWordsAreDrawnInOrder) {
    // The first cloud of 230 (kind 1) and the first star sheet of 945 (kind 9), layer 0.
    const vector3d at = PlayerPos();
    {
        // The map from Frames is a temporary, but it holds only pointers, so the reference to the
        // primitive stays good after the map is gone. Launching has to come before the reseed,
        // because the launch draws words itself.
        const CEffectPrim& p = *Frames(Start(230), 1).at(0)[0];
        plat::SeedRandom(1);
        const char* clouds[3] = {"effect\\cloud4.tga", "effect\\cloud1.tga", "effect\\cloud2.tga"};
        // The texture takes the first word, before any layer is set up. The star sheet further
        // down draws no such word and begins directly with its start angle.
        EXPECT_EQ(TextureOf(p), Cp(clouds[R() % 3]));
        EXPECT_EQ(p.m_textures[1], nullptr) << "three entries, the first filled";
        const RingSlot& s = p.m_ring[0];
        EXPECT_EQ(s.startAngle, 300 + R() % 200);
        EXPECT_EQ(s.extra[1], static_cast<float>(R() % 10 + 40));
        // A cloud draws the distance along x and then its sign, before it turns to z. An even word
        // makes the value negative, so the offset lies between 25 and 224 on either side and never
        // within 25 of the player on that axis.
        float x = static_cast<float>(R() % 200 + 25);
        if (R() % 2 == 0)
            x = -x;
        float z = static_cast<float>(R() % 200 + 25);
        if (R() % 2 == 0)
            z = -z;
        EXPECT_EQ(s.extra[0], at.x + x);
        EXPECT_EQ(s.extra[2], at.z + z);
        // Four angles of 0 to 359, one word each, then a radius of 30 to 49, then one more angle.
        // The radius stands between the angles in the sequence, so these checks can't be
        // regrouped.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s.pointHeight[i], static_cast<float>(R() % 360)) << i;
        EXPECT_EQ(s.radius, static_cast<float>(30 + R() % 20));
        EXPECT_EQ(s.pointHeight[8], static_cast<float>(R() % 360));
    }
    {
        const CEffectPrim& p = *Frames(Start(945), 1).at(0)[0];
        EXPECT_EQ(TextureOf(p, 5), Cp("effect\\star06.bmp"));
        plat::SeedRandom(1);
        const RingSlot& s = p.m_ring[0];
        EXPECT_EQ(s.startAngle, 300 + R() % 200);
        EXPECT_EQ(s.extra[1], static_cast<float>(R() % 10 + 80));
        // Stars draw both distances first and both signs afterwards, unlike the clouds above. With
        // the cloud order, the second word would decide the sign of x instead of the distance
        // along z.
        float x = static_cast<float>(R() % 200 + 25);
        float z = static_cast<float>(R() % 200 + 25);
        if (R() % 2 == 0)
            x = -x;
        if (R() % 2 == 0)
            z = -z;
        EXPECT_EQ(s.extra[0], at.x + x);
        EXPECT_EQ(s.extra[2], at.z + z);
    }
}

// The threshold itself counts as high: at -152 the layers start with tick 0, at -151 with tick
// 300. The two neighbouring values are in the list to catch a comparison that leaves out the
// boundary.
TEST_F(LayeredSkyTest, FogOfKindZeroShowsOnlyRoundAPlayerStandingHigh) {
    // y grows downward: -200 stands higher than -152, 0 lower.
    for (float y : {0.0f, -151.0f, -152.0f, -200.0f}) {
        // The player has to be moved before Start, since the expected tick depends on the height
        // found at launch.
        world->m_player->m_pos.y = y;
        const auto sheets = Frames(Start(229), 1).at(0);
        const bool high = y <= -152;
        for (const CEffectPrim* p : sheets)
            for (const RingSlot& s : p->m_ring) {
                EXPECT_EQ(s.pointHeight[6], -152);
                EXPECT_EQ(s.tick, high ? 0 : 300) << y;
                // The sheet's own height is -125 to just under -115 whatever the player's height
                // is, so only the tick tells the cases apart.
                EXPECT_GE(s.extra[1], -125);
                EXPECT_LT(s.extra[1], -115);
            }
    }
}

TEST_F(LayeredSkyTest, StarsSpreadFartherOnTheWideMapFogFollowsTheGround) {
    for (bool wide : {false, true}) {
        // The map name is set before the launch because the spread is chosen then. The loop ends
        // on the wide map, so the fog launched after it runs there too.
        std::strcpy(mode->m_mapName, wide ? "ecl_fild01.rsw" : "velmor.rsw");
        float farthest = 0;
        const auto stars = Frames(Start(1145), 1);
        for (const CEffectPrim* p : stars.at(0))
            for (const RingSlot& s : p->m_ring)
                for (float d : {s.extra[0] - PlayerPos().x, s.extra[2] - PlayerPos().z}) {
                    // Both axes keep at least 25 from the player. The upper limits follow from 25
                    // plus a word below 200, which gives at most 224, or from a span of 400 on the
                    // wide map, which gives at most 424.
                    EXPECT_GE(std::fabs(d), 25);
                    farthest = std::max(farthest, std::fabs(d));
                }
        EXPECT_LE(farthest, wide ? 424 : 224) << wide;
        // The lower limit shows that the range is really used: a farthest star beyond 300 can't
        // come from the narrow spread, whose largest offset is 224.
        EXPECT_GT(farthest, wide ? 300 : 200) << wide;
    }
    const auto fog = Frames(Start(515), 1);
    for (const CEffectPrim* p : fog.at(0))
        for (const RingSlot& s : p->m_ring) {
            // The ground is looked up under each layer's own x and z, not under the player. As y
            // grows downward, subtracting 20 to 24 puts the fog that far above the ground at its
            // own spot.
            const float ground = EffectGroundHeight(s.extra[0], s.extra[2]);
            EXPECT_LE(s.extra[1], ground - 20);
            EXPECT_GE(s.extra[1], ground - 24);
            EXPECT_GE(s.radius, 35);
            EXPECT_LT(s.radius, 45);
        }
}

// Setting the counter by hand avoids running nearly a hundred million frames. The empty second
// frame matters: it shows that the later 40 sheets come from starting over and not from a launch
// on each frame.
TEST_F(LayeredSkyTest, AnEndlessSkyStartsOverWithAFreshSheetSet) {
    CVelEffect* e = Start(233);
    EXPECT_EQ(Frame(e).size(), 40u);
    EXPECT_EQ(Frame(e).size(), 0u);
    e->m_frame = 99999998;
    e->m_duration = 99999999;
    EXPECT_EQ(Frame(e).size(), 40u);
    EXPECT_TRUE(alive);
    EXPECT_EQ(e->m_duration, 99999999);
}

// Covers two random sequences and the limit on the layer count. For the snow, one seed runs
// through all three flakes, so the words of the second flake begin where the last layer of the
// first one stopped.
TEST_F(LayeredSkyTest, SnowDriftsFromTheTargetAndSparkRingsFillAtMostFourLayers) {
    const vector3d target = PlayerPos() + vector3d{-30, 0, 0};
    {
        CVelEffect* e = StartAt(791, target);
        const auto flakes = Frames(e, 3).at(0);
        ASSERT_EQ(flakes.size(), 3u);
        plat::SeedRandom(1);
        for (const CEffectPrim* p : flakes) {
            EXPECT_EQ(p->m_kind, 134);
            EXPECT_EQ(PointText(p->m_offset), PointText(target));
            for (const RingSlot& s : p->m_ring) {
                // Each layer takes six words in this order: radius, pointFlag[2], arc, tilt, start
                // angle and pointFlag[5]. The radius runs from 2.5 to 4.1, as 0.08 times 20 is
                // 1.6. The checks between them that draw nothing can stand anywhere.
                EXPECT_FLOAT_EQ(s.radius, 2.5f + 0.08f * static_cast<float>(R() % 21));
                EXPECT_EQ(s.extra[7], e->m_pos.y - 12);
                EXPECT_EQ(s.pointFlag[2], R() % 4);
                EXPECT_EQ(s.arc, R() % 360);
                // The effect lies along +x of the target: heading 0, then 160 to 200 more.
                EXPECT_EQ(s.tilt, 160 + R() % 41);
                EXPECT_EQ(s.startAngle, R() % 360);
                EXPECT_EQ(s.pointFlag[0], 3);
                EXPECT_EQ(s.pointFlag[5], 60 - R() % 21);
                // A flake starts at the target's x but takes its height from the effect, 12 above
                // it, so a target at another height would not move the start up or down.
                EXPECT_EQ(s.extra[0], target.x);
                EXPECT_EQ(s.extra[1], s.extra[7]);
            }
        }
        EXPECT_EQ(SoundNames(), std::vector<std::string>{"ice_titan_attack.wav"});
    }
    {
        const CEffectPrim& p = *Frames(Start(418), 1).at(0)[0];
        EXPECT_EQ(p.m_kind, 99);
        EXPECT_EQ(ActiveLayers(p), (std::vector<int>{0, 1}));
        EXPECT_EQ(p.m_textures.size(), 5u);
        plat::SeedRandom(1);
        for (int k = 0; k < 2; ++k) {
            const RingSlot& s = p.m_ring[k];
            EXPECT_EQ(s.radius, 2);
            EXPECT_EQ(s.pointFlag[4], 2);
            // Each layer holds four groups of four values in pointHeight, and group r keeps one
            // further value in extra at the index listed here: group 0 in extra[7], group 1 in
            // extra[1]. The table is needed because the order of the draws does not follow the
            // order of the slots.
            const int heightWord[4] = {7, 1, 10, 4};
            for (int r = 0; r < 4; ++r) {
                EXPECT_EQ(s.pointHeight[4 * r], 10);
                // The second value of a group grows by 40, giving 40, 80, 120 and 160. Three words
                // follow for each group, so a layer uses twelve and the second layer starts at the
                // thirteenth.
                EXPECT_EQ(s.pointHeight[4 * r + 1], static_cast<float>(40 + 40 * r));
                EXPECT_EQ(s.pointHeight[4 * r + 2], static_cast<float>(R() % 5));
                EXPECT_EQ(s.pointHeight[4 * r + 3], static_cast<float>(R() % 360));
                EXPECT_EQ(s.extra[heightWord[r]], -static_cast<float>(R() % 10));
            }
        }
    }
    // A caller asking for more layers than there are gets four; none or fewer than none, none.
    for (const auto& [asked, on] : {std::pair{7, 4}, {4, 4}, {0, 0}, {-2, 0}}) {
        CVelEffect* e = Start(486);
        EffectCall call;
        call.args[0] = asked;
        call.args[1] = 1;
        // The method is called directly, without running a frame, so the number of layers comes
        // from args[0] alone. A primitive is made even when no layer is asked for, which is why
        // the pointer is checked before the layers are counted.
        skill_fx::ProcessSparkRings(*e, call);
        ASSERT_NE(e->m_prim, nullptr);
        EXPECT_EQ(ActiveLayers(*e->m_prim).size(), static_cast<size_t>(on)) << asked;
    }
}

TEST_F(LayeredSkyTest, CloudsWaterAndLightsByMethod) {
    {
        const auto by = Frames(Start(438), 10);
        // Ten frames are run so that a launch on every fourth frame would also show up on frame 8.
        // The ring comes exactly twice.
        EXPECT_EQ(FramesOf(by), (std::vector<int>{0, 4})) << "the cloud ring comes again on frame 4";
        for (const auto& [f, prims] : by) {
            const CEffectPrim& p = *prims[0];
            EXPECT_EQ(p.m_kind, 106);
            EXPECT_EQ(p.m_size, 4);
            for (int k = 0; k < 4; ++k) {
                // The four layers are turned by 0, 45, 90 and 135 degrees, and pointHeight[1]
                // steps through 0, 22, 44 and 66, so no two layers coincide.
                EXPECT_EQ(p.m_ring[k].tilt, 45 * k);
                EXPECT_EQ(p.m_ring[k].pointHeight[1], static_cast<float>(22 * k));
                EXPECT_EQ(p.m_ring[k].radius, 8);
            }
        }
    }
    // Cloud puffs keep a point beside and above the effect as its target: 15 aside and 60 up for
    // kind 10, 70 and 300 for the others.
    for (const auto& [id, aside, up] : {std::tuple{307, 70.0f, 300.0f}, {324, 15.0f, 60.0f}}) {
        CVelEffect* e = Start(id);
        const CEffectPrim& p = *Frames(e, 1).at(0)[0];
        EXPECT_EQ(p.m_kind, 66);
        // Subtracting the vector moves the point up, because y grows downward. The same point is
        // kept twice, in the effect's m_param and in extra[9] to extra[11] of layer 2, and both
        // have to agree.
        const vector3d want = e->m_pos - vector3d{aside, up, aside};
        EXPECT_EQ(PointText(e->m_param), PointText(want)) << id;
        EXPECT_EQ(PointText({p.m_ring[2].extra[9], p.m_ring[2].extra[10], p.m_ring[2].extra[11]}),
                  PointText(want));
        EXPECT_EQ(p.m_ring[3].tick, 180);
    }
    // Water curtains: heights by mode; mode 10 lies flat with alpha 70.
    const struct {
        int id;
        std::vector<float> heights;
        int16_t alpha;
        int layerByte;
        const char* texture;
    } curtains[] = {
        {557, {80, 67, 54, 41}, 120, 0, "effect\\waterfall11.tga"},
        {560, {30, 24, 18, 12}, 120, 1, "effect\\waterfall11.tga"},
        {711, {0, 0, 0, 0}, 70, 0, "effect\\alpha_down.tga"},
    };
    for (const auto& c : curtains) {
        const CEffectPrim& p = *Frames(Start(c.id), 1).at(0)[0];
        EXPECT_EQ(p.m_kind, 79);
        EXPECT_EQ(p.m_textures.size(), 3u);
        EXPECT_EQ(TextureOf(p), Cp(c.texture)) << c.id;
        for (int i = 0; i < 4; ++i) {
            const RingSlot& s = p.m_ring[i];
            // The heights fall by a fixed step from layer to layer: 13 for 557, from 80 to 41, and
            // 6 for 560, from 30 to 12. The radii go the other way, 36 to 39, so the lowest
            // curtain stands outermost.
            EXPECT_EQ(s.height, c.heights[static_cast<size_t>(i)]) << c.id;
            EXPECT_EQ(s.alpha, c.alpha) << c.id;
            EXPECT_EQ(s.pointFlag[0], c.layerByte) << c.id;
            EXPECT_EQ(s.radius, static_cast<float>(36 + i));
            EXPECT_EQ(s.pointHeight[19], 760);
            // Gives -1, -0.75, -0.5 and -0.25 for layers 0 to 3. Quarters are exact in a float, so
            // a plain equality is enough.
            EXPECT_EQ(s.extra[2], 0.25f * static_cast<float>(i) - 1);
        }
    }
    {
        CVelEffect* e = Start(703);
        const auto prims = Frames(e, 1).at(0);
        const CEffectPrim& p = *prims[0];
        EXPECT_EQ(p.m_kind, 129);
        EXPECT_EQ(ActiveLayers(p), (std::vector<int>{0, 1, 2}));
        // The point in m_param lies 40 straight above the effect, with no sideways shift, unlike
        // the one the cloud puffs keep.
        EXPECT_EQ(PointText(e->m_param), PointText(e->m_pos - vector3d{0, 40, 0}));
        EXPECT_EQ(p.m_ring[2].height, 4);
    }
}

TEST_F(LayeredSkyTest, SmallLightsAndTheTorchAimedAtItsTarget) {
    {
        // Two frames are run but only frame 0 is read. The method is called once per light, so the
        // wave has to be limited to one of the fifty calls.
        const auto prims = Frames(Start(347), 2).at(0);
        EXPECT_EQ(prims.size(), 50u);
        EXPECT_EQ(SoundNames(), std::vector<std::string>{"effect\\wedding.wav"}) << "once for fifty calls";
        // The list of sounds gathers across effects. Without clearing it, the wave of 347 would
        // still be there and the silent variant would seem to play it.
        sounds.clear();
        EXPECT_EQ(Frames(Start(1038), 2).at(0).size(), 50u);
        EXPECT_TRUE(sounds.empty()) << "the silent variant";
        plat::SeedRandom(1);
        // These are still the lights of 347, although another effect was launched since. The
        // height is 0.3 to 0.6 and takes the first word, the start angle the second.
        const RingSlot& s = prims[0]->m_ring[0];
        EXPECT_FLOAT_EQ(s.height, 0.3f + 0.01f * static_cast<float>(R() % 31));
        EXPECT_EQ(s.startAngle, R() % 360);
    }
    {
        sounds.clear();
        CVelEffect* e = Start(309);
        const CEffectPrim& p = *Frames(e, 2).at(0)[0];
        EXPECT_EQ(p.m_kind, 58);
        EXPECT_EQ(sounds.at(0).y, 150);
        EXPECT_EQ(p.m_ring[0].extra[1], e->m_pos.y - 12);
        EXPECT_FLOAT_EQ(p.m_ring[0].pointHeight[6], 0.02f);
    }
    {
        const vector3d target = PlayerPos() + vector3d{25, 0, 0};
        CVelEffect* e = StartAt(787, target);
        const CEffectPrim& p = *Frames(e, 2).at(0)[0];
        EXPECT_EQ(p.m_kind, 133);
        // 180 plus the half turn is 360, which is stored as 0.
        EXPECT_EQ(p.m_textures.size(), 13u);
        // From the target the effect lies at 180 degrees; the flame turns half round from there.
        EXPECT_EQ(p.m_ring[0].tilt, 0);
        EXPECT_EQ(PointText(p.m_offset), PointText(target));
        EXPECT_EQ(p.m_ring[0].extra[0], target.x);
        EXPECT_EQ(p.m_ring[0].extra[2], target.z);
    }
    {
        const CEffectPrim& p = *Frames(Start(726), 2).at(0)[0];
        EXPECT_EQ(p.m_kind, 131);
        EXPECT_EQ(p.m_ring[0].radius, 24);
        EXPECT_EQ(p.m_ring[0].pointFlag[4], 1);
        const CEffectPrim& swirl = *Frames(Start(517), 2).at(0)[0];
        EXPECT_EQ(swirl.m_kind, 114);
        EXPECT_EQ(swirl.m_size, 5);
        EXPECT_EQ(swirl.m_ring[0].pointHeight[0], -12);
    }
}
