// The heal glow, the rising heal and snow sparkles and the light pillars: the ticks that launch,
// the kinds, textures and layer words, and the sounds; the random words drawn again from the
// seeded source in the order the effects draw them.
#include "NewerFxFixture.h"

#include "3dlib/Geometry.h"
#include "effect/skill/NewerFx.h"
#include "platform/text/Codepage.h"

#include <cmath>

using namespace effect_test;

namespace {

// The tests check random words by seeding just before the frame of interest, running it, seeding
// with the same number and drawing again. The two helpers pick the sparkles out of everything a
// row launches, as a row may launch other pieces too.
class SoftLightEffectsTest : public NewerFxTest {
  protected:
    /// The sparkle quads (kind 59) launched over the frames, by frame.
    std::map<int, const CEffectPrim*> SparklesOf(CVelEffect* e, int frames) {
        // The map has room for one sparkle a frame: a second one on the same frame would replace
        // the first. A test that needs the exact number has to look at the frame's own list.
        std::map<int, const CEffectPrim*> out;
        for (const auto& [f, prims] : Frames(e, frames))
            for (const CEffectPrim* p : prims)
                if (p->m_kind == 59)
                    out[f] = p;
        return out;
    }
    // The map is ordered by frame, so the ticks come out ascending and can be compared with a
    // plain list.
    static std::vector<int> SparkleTicks(const std::map<int, const CEffectPrim*>& by) {
        std::vector<int> out;
        for (const auto& [f, p] : by)
            out.push_back(f);
        return out;
    }
};

} // namespace

// One piece of kind 62 carries all four walls in its ring slots. Running 300 frames shows that
// neither the launch nor the sound is repeated later.
TEST_F(SoftLightEffectsTest, TheHealGlowRaisesFourLowCloudWallsOnceWithTheHealSound) {
    CVelEffect* e = Start(224);
    const auto by = Frames(e, 300);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    ASSERT_EQ(KindsOf(by.at(0)), std::vector<int>{62});
    const CEffectPrim& p = *by.at(0)[0];
    EXPECT_EQ(TextureOf(p), "effect\\cloud11.tga");
    EXPECT_EQ(p.m_size, 4.0f);
    EXPECT_EQ(p.m_duration, 300);
    // From one wall to the next the arc shrinks by 20, the start angle grows by 10, the radius
    // grows by 0.2 and the point height drops by 0.5. The floats are written out because they are
    // compared exactly, and a value computed in the loop could differ in its last bit.
    const struct {
        int arc, spin;
        float size, segHeight;
    } layers[4] = {{90, 0, 3.0f, 3.0f}, {70, 10, 3.2f, 2.5f}, {50, 20, 3.4f, 2.0f}, {30, 30, 3.6f, 1.5f}};
    for (int k = 0; k < 4; ++k) {
        const RingSlot& s = p.m_ring[k];
        EXPECT_EQ(s.active, 1) << k;
        EXPECT_EQ(s.arc, layers[k].arc) << k;
        EXPECT_EQ(s.startAngle, layers[k].spin) << k;
        EXPECT_EQ(s.radius, layers[k].size) << k;
        EXPECT_EQ(s.height, 8.0f) << k;
        EXPECT_EQ(s.tilt, 90) << k;
        EXPECT_EQ(s.alpha, 0) << k;
        EXPECT_EQ(s.param, 0) << k;
        for (int i = 0; i < 21; ++i) {
            EXPECT_EQ(s.pointHeight[i], layers[k].segHeight) << k << "/" << i;
            EXPECT_EQ(s.pointFlag[i], 0) << k << "/" << i;
        }
    }
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"_heal_effect.wav"});
    EXPECT_EQ(PointText(e->m_pos), PointText(PlayerPos()));
}

TEST_F(SoftLightEffectsTest, HealSparklesBurstEveryFourthTickToTwentyInTheirVariantsLook) {
    using plat::codepage::K;
    // One row for each look. Id 785 switches on two of the four layers and shows one picture
    // twice. Rows without sounds carry a soundY of 0 that is not compared, since the sound loop
    // finds nothing for them.
    const struct {
        int id;
        std::vector<std::string> textures;
        const char* layersOn;
        int scheme;
        std::vector<std::string> sounds; ///< the builder's own, heard on tick 0
        float soundY;
    } cases[] = {
        {331, {"effect\\pok1.tga", "effect\\pok3.tga"}, "1111", 11, {"_heal_effect.wav"}, -40},
        {332, {"effect\\pok1.tga", "effect\\pok3.tga"}, "1111", 1, {K("effect\\흡기.wav")}, -80},
        {785,
         {K("유저인터페이스\\item\\스패너.bmp"), K("유저인터페이스\\item\\스패너.bmp")},
         "1100",
         11,
         {},
         0},
        {793, {"effect\\pok1.tga", "effect\\pok3.tga"}, "1111", 18, {}, 0},
    };
    for (const auto& c : cases) {
        waves.clear();
        CVelEffect* e = Start(c.id);
        // The frames go far beyond tick 20, so a seventh burst on tick 24 or later would be
        // noticed.
        const auto sparkles = SparklesOf(e, 100);
        EXPECT_EQ(SparkleTicks(sparkles), (std::vector<int>{0, 4, 8, 12, 16, 20})) << c.id;
        for (const auto& [f, p] : sparkles) {
            EXPECT_EQ(TexturesOf(*p), c.textures) << c.id;
            EXPECT_EQ(LayersOn(*p), c.layersOn) << c.id << "@" << f;
            EXPECT_EQ(p->m_renderFlags, 5u);
            EXPECT_EQ(p->m_size, 0.0f);
            EXPECT_EQ(p->m_duration, e->m_duration);
            for (const RingSlot& s : p->m_ring) {
                EXPECT_EQ(s.pointFlag[1], 1) << c.id;
                EXPECT_EQ(s.pointFlag[2], c.scheme) << c.id;
            }
        }
        // Heard once over all the frames, 40 or 80 units up.
        std::vector<std::string> own;
        // Just the two sounds that a builder may play itself are collected; any other sound the
        // row makes is passed over. Height is negative upward, so -40 is 40 units above.
        for (const Heard& h : waves)
            if (h.wave == "_heal_effect.wav" || h.wave == K("effect\\흡기.wav")) {
                own.push_back(h.wave);
                EXPECT_EQ(h.y, c.soundY) << c.id;
            }
        EXPECT_EQ(own, c.sounds) << c.id;
    }
}

TEST_F(SoftLightEffectsTest, HealSparkleWordsReplayInTheirDrawOrder) {
    // The plain look spreads four sparkles within 3 units, the item picture two within 9; all
    // start 6 units above the foot point.
    for (int id : {331, 785}) {
        CVelEffect* e = Start(id);
        // Four frames use up ticks 0 to 3, and the next one is tick 4, a burst tick. The seed is
        // set directly before it so that the burst's draws start the sequence.
        Frames(e, 4);
        plat::SeedRandom(5);
        const auto launched = Frame(e); // tick 4
        ASSERT_EQ(launched.size(), 1u) << id;
        const CEffectPrim& p = *launched[0];
        EXPECT_EQ(PointText(p.m_pos), PointText(e->m_pos));
        plat::SeedRandom(5);
        for (int k = 0; k < 4; ++k) {
            const RingSlot& s = p.m_ring[k];
            float size = 0, x = 0, z = 0;
            if (id == 785) {
                // Layers 2 and 3 of the item look are off and skip the size draw, but still draw
                // x, z and the last word. That makes 4 + 4 + 3 + 3 = 14 draws against 16 for the
                // plain look; drawing a size for them would shift all that follows.
                if (k < 2)
                    size = F(R() % 11) * 0.1f + 2;
                x = F(R() % 19 - 9);
                z = F(R() % 19 - 9);
            } else {
                // The plain look has sizes from 1.5 to 2.4 and offsets from -3 to 3, the item look
                // sizes from 2 to 3 and offsets from -9 to 9. A draw of 4 here gives 4 * 0.1 + 1.5
                // = 1.9.
                size = F(R() % 10) * 0.1f + 1.5f;
                x = F(R() % 7 - 3);
                z = F(R() % 7 - 3);
            }
            EXPECT_EQ(s.radius, size) << id << " layer " << k;
            EXPECT_EQ(PointText(LayerPos(s)), PointText(e->m_pos + vector3d{x, -6, z}))
                << id << " layer " << k;
            EXPECT_EQ(s.pointHeight[2], F(R() % 20) * 0.01f + 0.2f) << id << " layer " << k;
            EXPECT_EQ(s.pointHeight[1], 0.0f);
            EXPECT_EQ(s.startAngle, 0);
            EXPECT_EQ(s.arc, 0);
            EXPECT_EQ(s.alpha, 0);
        }
    }
}

TEST_F(SoftLightEffectsTest, SnowSparklesBurstEveryEighthTickWithinFortyUnits) {
    CVelEffect* e = Start(726);
    std::map<int, const CEffectPrim*> sparkles;
    // The loop is written out because the seed has to be set in the middle of the run, right
    // before frame 16. Thirteen bursts are expected, from 0 to 8 * 12 = 96, and none in the two
    // hundred frames after that.
    for (int f = 0; f < 300; ++f) {
        const bool replay = f == 16;
        if (replay)
            plat::SeedRandom(9);
        for (const CEffectPrim* p : Frame(e))
            if (p->m_kind == 59)
                sparkles[f] = p;
    }
    EXPECT_EQ(SparkleTicks(sparkles), (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96}));
    const CEffectPrim& p = *sparkles.at(16);
    EXPECT_EQ(TexturesOf(p), (std::vector<std::string>{"effect\\E9_snow03.tga", "effect\\E9_snow02.tga"}));
    EXPECT_EQ(LayersOn(p), "1111");
    // The freeze patch the row runs first draws nothing on this tick: the sparkles' words come
    // straight from the seeded source.
    plat::SeedRandom(9);
    for (int k = 0; k < 4; ++k) {
        const RingSlot& s = p.m_ring[k];
        EXPECT_EQ(s.radius, F(R() % 11) * 0.1f + 1.5f) << k;
        // The distance is drawn before the angle; declarations in one statement are worked out
        // from left to right, so this order is sure. A distance of 40 at 90 degrees puts the
        // sparkle 40 units along z.
        const int d = R() % 41, a = R() % 360;
        const float x = e->m_pos.x + GetCos(a) * F(d), z = e->m_pos.z + GetSin(a) * F(d);
        // Sparkles start 6 to 36 units above the effect: a draw of 10 puts one 16 units up. This
        // is the fourth of the five draws made for each layer.
        const float y = e->m_pos.y - 6 - F(R() % 31);
        EXPECT_EQ(PointText(LayerPos(s)), PointText({x, y, z})) << k;
        // The small excess over 40 allows for rounding in the sine and cosine when the largest
        // distance is drawn.
        EXPECT_LE(std::hypot(s.extra[0] - e->m_pos.x, s.extra[2] - e->m_pos.z), 40.001f);
        EXPECT_EQ(s.pointHeight[2], F(R() % 20) * 0.01f + 0.1f) << k;
        EXPECT_EQ(s.pointFlag[1], 1);
        EXPECT_EQ(s.pointFlag[2], 1) << "the row passes variant 1";
    }
}

// One launch on frame 0 has to serve the whole 500 frames. The fourth slot stays off, and the
// three pillars get taller by 3 and narrower by 0.3 from one to the next.
TEST_F(SoftLightEffectsTest, LightPillarsStandThreeTurnedWallsOnce) {
    const auto by = Frames(Start(884), 500);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    ASSERT_EQ(KindsOf(by.at(0)), std::vector<int>{60});
    const CEffectPrim& p = *by.at(0)[0];
    EXPECT_EQ(TextureOf(p), "effect\\white02.bmp");
    EXPECT_EQ(p.m_size, 16.0f);
    EXPECT_EQ(p.m_duration, 500);
    EXPECT_EQ(LayersOn(p), "1110");
    plat::SeedRandom(1);
    const struct { float height, size; } pillars[3] = {{74, 1.3f}, {77, 1.0f}, {80, 0.7f}};
    for (int k = 0; k < 3; ++k) {
        const RingSlot& s = p.m_ring[k];
        // The start angle is the one random word of a pillar. The macro evaluates its argument
        // once, so each pass takes exactly one number from the source.
        EXPECT_EQ(s.startAngle, R() % 360) << k;
        EXPECT_EQ(s.height, pillars[k].height) << k;
        EXPECT_EQ(s.radius, pillars[k].size) << k;
        EXPECT_EQ(s.arc, 360);
        EXPECT_EQ(s.tilt, 90);
        EXPECT_EQ(s.param, 3080);
        EXPECT_EQ(s.alpha, 0);
        EXPECT_EQ(s.extra[1], 0.0f);
    }
}

// Five of the ids share one handler and differ in what their rows pass to it. Id 753 has no test
// of its look above, so this check is the one that covers it here.
TEST_F(SoftLightEffectsTest, TheRowsOfTheSoftLightsCallBuiltHandlers) {
    ExpectRowsCallBuilt({{224, "ProcessEffect224"},
                         {331, "ProcessEffect331"},
                         {332, "ProcessEffect331"},
                         {753, "ProcessEffect331"},
                         {785, "ProcessEffect331"},
                         {793, "ProcessEffect331"},
                         {726, "ProcessEffect726Burst"},
                         {884, "ProcessEffect884"}});
}

// The values -1 and 4 lie just outside either end of the variants 0 to 3, and 1000 is far beyond.
// Each has to end in the look that row 331 shows: four layers and scheme 11.
TEST_F(SoftLightEffectsTest, ASparkleVariantOutsideItsFourTakesThePlainLook) {
    // A row's number past the colour schemes must not read past them.
    for (int variant : {-1, 4, 1000}) {
        for (auto* builder : {&newer_fx::ProcessHealSparkles, &newer_fx::ProcessSnowSparkles}) {
            // The effect merely gives the builder something to work on. None of its frames are
            // run, so it is still on tick 0, which is a burst tick for both builders, and the
            // launched piece comes from the direct call.
            CVelEffect* e = Start(331);
            EffectCall call;
            call.args[0] = variant;
            const auto launched = LaunchedBy(*e, [&] { EXPECT_TRUE(builder(*e, call)) << variant; });
            ASSERT_EQ(launched.size(), 1u) << variant;
            EXPECT_EQ(LayersOn(*launched[0]), "1111") << variant;
            // The snow builder falls back to scheme 11 as well, although the snow row's own
            // variant 1 gives scheme 1.
            EXPECT_EQ(launched[0]->m_ring[0].pointFlag[2], 11) << variant;
        }
    }
}
