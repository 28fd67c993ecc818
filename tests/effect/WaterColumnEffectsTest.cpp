// Bubble rings, the bubble spiral, the water sheet and the columns: what each id launches at its
// first tick, the frame series they play, the layers' words, the sizes and angles message 46
// gives (nonsense held to the defaults), and the demo folder holding every picture and sound the
// ring and water effects load.
#include "NewerFxFixture.h"

#include "mkclient/EffectClassIIData.h"
#include "mkclient/EffectData.h"
#include "mkclient/LayeredFxData.h"
#include "mkclient/OwnerEffectData.h"
#include "mkclient/PrimSpriteData.h"
#include "mkclient/SkillFxIData.h"

#include "effect/skill/NewerFx.h"
#include "platform/text/Codepage.h"
#include "res/ResMgr.h"

#include <cmath>
#include <cstdio>
#include <limits>

using namespace effect_test;

namespace {

// Adds helpers that spell out what an effect should load or be called with. They only build lists
// and arguments, apart from FirstFrameOfKind, which runs the effect for one frame.
class WaterColumnEffectsTest : public NewerFxTest {
  protected:
    /// "<stem>NN<ext>" for the numbers from `first`, `step` apart.
    static std::vector<std::string> WaterSeries(const char* stem, int count, const char* ext, int first = 1,
                                                int step = 1) {
        std::vector<std::string> out;
        // The numbers are padded to two digits, so a count of 13 from 2 in steps of 2 gives 02, 04
        // and so on up to 26.
        for (int i = 0; i < count; ++i) {
            char n[8];
            std::snprintf(n, sizeof n, "%02d", first + i * step);
            out.push_back(std::string(stem) + n + ext);
        }
        return out;
    }
    // Keeps the order of the lists and of the names in them, because the tests compare whole
    // texture lists position by position.
    static std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> lists) {
        std::vector<std::string> out;
        for (const auto& l : lists)
            out.insert(out.end(), l.begin(), l.end());
        return out;
    }
    static std::vector<std::string> Bubbles() { return WaterSeries("effect\\W_bubble", 27, ".tga"); }
    /// The primitives of one kind the effect's first frame launched.
    std::vector<CEffectPrim*> FirstFrameOfKind(CVelEffect* e, int kind) {
        std::vector<CEffectPrim*> out;
        // Frame moves the effect on, so this holds the first frame only when it is the first call
        // after Start. Anything the launch reads has to be set before it.
        for (CEffectPrim* p : Frame(e))
            if (p->m_kind == kind)
                out.push_back(p);
        return out;
    }
    // Fills the arguments from the front and leaves the rest as EffectCall sets them up. The list
    // must not be longer than args.
    static EffectCall NumberCall(std::initializer_list<int> numbers) {
        EffectCall c;
        int i = 0;
        for (int n : numbers)
            c.args[i++] = n;
        return c;
    }
};

} // namespace

TEST_F(WaterColumnEffectsTest, EachIdLaunchesItsSeriesOnceAtTheFirstTick) {
    const struct {
        int id;
        int kind;
        size_t count;
        std::vector<std::string> textures;
        int duration; // the effect's, after its first tick
    } cases[] = {
        {880, 158, 2, Bubbles(), 99999999},
        {830, 144, 2, Bubbles(), 100},
        {831, 149, 1, Bubbles(), 120},
        {840, 149, 1, Bubbles(), 120},
        {845, 149, 1, Bubbles(), 120},
        {903, 149, 1, WaterSeries("effect\\YBfire_", 4, ".bmp"), 400},
        {832, 146, 1, WaterSeries("effect\\W_bubble", 13, ".tga", 2, 2), 2000},
        {943, 146, 1, WaterSeries("effect\\W_bubble", 13, ".tga", 2, 2), 2000},
        {821, 142, 1,
         Joined({WaterSeries("effect\\W_C_water_", 30, ".tga", 0),
                 WaterSeries("effect\\W_B_water_", 30, ".tga", 0), Bubbles(),
                 WaterSeries("effect\\W_A_water_", 30, ".tga", 0)}),
         99999999},
        {827, 143, 1, WaterSeries("effect\\dust", 9, ".bmp"), 29999},
        {829, 143, 3, WaterSeries("effect\\torch_red", 13, ".bmp"), 29999},
        {838, 143, 1, WaterSeries("effect\\W_c_", 51, ".tga", 0), 99999999},
        {839, 148, 1, {"effect\\W_Comp_00.tga", "effect\\W_Comp_24.tga"}, 99999999},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto first = FirstFrameOfKind(e, c.kind);
        ASSERT_EQ(first.size(), c.count) << c.id;
        // Read after the first frame, because the launch on that frame may still change the
        // duration.
        EXPECT_EQ(e->m_duration, c.duration) << c.id;
        for (const CEffectPrim* p : first) {
            EXPECT_EQ(TexturesOf(*p), c.textures) << c.id;
            EXPECT_EQ(p->m_renderFlags, 5u) << c.id;
            EXPECT_EQ(p->m_duration, c.duration) << c.id;
        }
        // Runs on to frame 119 to show that the launch is not repeated. Primitives of other kinds
        // may still appear.
        for (int f = 1; f < 120; ++f)
            for (const CEffectPrim* p : Frame(e))
                EXPECT_NE(p->m_kind, c.kind) << c.id << "@" << f;
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(pendingCalls.empty()) << pendingCalls.front();
}

// Calls the two launch functions directly with a base alpha and a variant, instead of going
// through an id. This reaches combinations such as variants 2 and 3, which use the 29-picture
// series.
TEST_F(WaterColumnEffectsTest, BubbleRingsFadeInLayerByLayerFromTheirAlphaBase) {
    const struct {
        bool (*build)(CVelEffect&, const EffectCall&);
        int base, variant;
        int kind;
        float size, layerSize;
        const char* firstTexture;
        size_t textures;
    } cases[] = {
        {newer_fx::LaunchBubbleRing, 45, 1, 158, 4, 3.5f, "effect\\W_bubble01.tga", 27},
        {newer_fx::LaunchBubbleRing, 25, 0, 158, 0, 3.5f, "effect\\W_bubble01.tga", 27},
        {newer_fx::LaunchBubbleRingB, 45, 1, 144, 4, 4.1f, "effect\\W_bubble01.tga", 27},
        {newer_fx::LaunchBubbleRingB, 25, 0, 144, 0, 4.1f, "effect\\W_bubble01.tga", 27},
        {newer_fx::LaunchBubbleRingB, 45, 2, 144, 0, 4.1f, "effect\\W_A_top01.tga", 29},
        {newer_fx::LaunchBubbleRingB, 0, 3, 144, 4, 4.1f, "effect\\W_A_top01.tga", 29},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(880);
        // Takes the effect back to its first frame with a short duration of its own, so that the
        // launch fires and the raise from 30 to 100 can be seen.
        e->m_frame = 0;
        e->m_duration = 30;
        const auto launched = LaunchedBy(*e, [&] { c.build(*e, NumberCall({c.base, c.variant})); });
        ASSERT_EQ(launched.size(), 1u) << c.variant;
        const CEffectPrim& p = *launched[0];
        // Bubbles need 100 ticks whatever the effect asked.
        EXPECT_EQ(e->m_duration, 100);
        EXPECT_EQ(p.m_duration, 100);
        EXPECT_EQ(p.m_kind, c.kind);
        EXPECT_EQ(p.m_size, c.size) << c.variant;
        ASSERT_EQ(p.m_textures.size(), c.textures) << c.variant;
        EXPECT_EQ(TextureOf(p), c.firstTexture) << c.variant;
        const int spins[4] = {180, 270, 0, 90};
        for (int k = 0; k < 4; ++k) {
            const RingSlot& s = p.m_ring[k];
            EXPECT_EQ(s.active, 1);
            EXPECT_EQ(s.tick, 0);
            EXPECT_EQ(s.arc, 360);
            EXPECT_EQ(s.height, F(30 - k));
            EXPECT_EQ(s.startAngle, spins[k]);
            // Each layer is 45 fainter than the one before it: base 45 gives 180, 135, 90 and 45,
            // and base 0 gives 135, 90, 45 and 0.
            EXPECT_EQ(s.alpha, c.base + 45 * (3 - k)) << c.variant << " layer " << k;
            // The layer radius is separate from the primitive's own size checked above, which is 0
            // for some variants.
            EXPECT_EQ(s.radius, c.layerSize);
            EXPECT_EQ(s.tilt, 80);
            EXPECT_EQ(s.param, c.variant);
        }
    }
}

// The five ids differ only in the variant number that they pass to every layer. Shape, tilt and
// sound are the same, and the layers begin at alpha 0.
TEST_F(WaterColumnEffectsTest, BurstRingsSoundBelowTheOwnerAndTiltTheirLayers) {
    const struct {
        int id;
        int variant;
    } cases[] = {{831, 0}, {840, 3}, {843, 6}, {845, 8}, {903, 10}};
    for (const auto& c : cases) {
        // The list of heard sounds is shared by all cases, so it is emptied before each start to
        // leave exactly one name.
        waves.clear();
        CVelEffect* e = Start(c.id);
        const auto prims = FirstFrameOfKind(e, 149);
        ASSERT_EQ(prims.size(), 1u) << c.id;
        const CEffectPrim& p = *prims[0];
        EXPECT_EQ(p.m_size, 0.0f);
        const int spins[4] = {180, 270, 0, 90}, tilts[4] = {75, 63, 52, 40};
        for (int k = 0; k < 4; ++k) {
            const RingSlot& s = p.m_ring[k];
            EXPECT_EQ(s.active, 1);
            EXPECT_EQ(s.height, 23.0f);
            EXPECT_EQ(s.startAngle, spins[k]);
            EXPECT_EQ(s.alpha, 0);
            EXPECT_EQ(s.radius, 4.3f);
            EXPECT_EQ(s.tilt, tilts[k]);
            EXPECT_EQ(s.param, c.variant) << c.id;
        }
        ASSERT_EQ(WaveNames(), std::vector<std::string>{"effect\\EF_BeginSpell.wav"}) << c.id;
        EXPECT_EQ(waves[0].y, -100.0f);
    }
}

TEST_F(WaterColumnEffectsTest, TheSpiralStartsItsLayersEightTicksApartFacingAwayFromTheTarget) {
    // 45.5 degrees lies between two whole degrees: the heading is 46 whatever the cosine table's
    // rounding.
    const float ax = 30 * std::cos(45.5f * 3.14159265f / 180), az = 30 * std::sin(45.5f * 3.14159265f / 180);
    // The start angle is the heading plus 195, brought back below 360: 46 gives 241, 180 gives 375
    // - 360 = 15, and 314 gives 509 - 360 = 149.
    const struct {
        vector3d offset; // of the target from the owner
        int variant;
        int spin;
    } cases[] = {
        {{30, 0, 0}, 0, 195},   // heading 0
        {{ax, -5, az}, 1, 241}, // heading 46
        {{-30, 0, 0}, 0, 15},   // heading 180 wraps past 360
        {{ax, 0, -az}, 1, 149}, // heading 314 wraps past 360
        {{0, 0, 0}, 0, 15},     // the target on the owner's spot: heading 180
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.variant == 1 ? 943 : 832);
        e->m_frame = 0;
        const vector3d target = PlayerPos() + c.offset;
        // Message 14 hands over the target's position as an address, so the vector has to stay
        // alive during the call. It is sent before the launch, which reads the heading from it.
        e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&target), 0, 0, 0);
        const auto launched =
            LaunchedBy(*e, [&] { newer_fx::LaunchBubbleSpiral(*e, NumberCall({c.variant})); });
        ASSERT_EQ(launched.size(), 1u);
        const CEffectPrim& p = *launched[0];
        EXPECT_EQ(p.m_kind, 146);
        for (int k = 0; k < 4; ++k) {
            const RingSlot& s = p.m_ring[k];
            EXPECT_EQ(s.active, 1);
            // The layers begin at 0, -8, -16 and -24. A layer below zero is still waiting, so they
            // start eight ticks apart.
            EXPECT_EQ(s.tick, -8 * k);
            EXPECT_EQ(s.height, 30.0f);
            EXPECT_EQ(s.startAngle, c.spin) << PointText(c.offset);
            EXPECT_EQ(s.arc, 315);
            EXPECT_EQ(s.alpha, 0);
            // Each layer is slightly narrower and flatter than the last: radius 3.0, 2.9, 2.8, 2.7
            // with tilt 70, 65, 60, 55.
            EXPECT_FLOAT_EQ(s.radius, 3.0f - 0.1f * F(k));
            EXPECT_EQ(s.tilt, 70 - 5 * k);
            EXPECT_EQ(s.extra[9], c.variant == 1 ? 7.0f : 0.0f);
        }
    }
}

TEST_F(WaterColumnEffectsTest, SheetAndColumnSizesAndAnglesComeFromMessageFortySix) {
    // Every comparison with NaN is false, so a range check has to be written in such a way that a
    // false result leads to the default.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x, y;
        float sheetSize;
        int sheetSpin;
        float columnSize;
        int columnSpin;
    } cases[] = {
        {0, 0, 40, 0, 20, 0},           {25, 90, 25, 90, 25, 90},
        {20, 359.5f, 20, 359, 20, 359}, {19.5f, 360, 40, 0, 19.5f, 45},
        {5, -30, 40, -30, 5, 45},       {4.9f, 1000, 40, 0, 20, 45},
        {nan, nan, 40, 0, 20, 45},      {1e9f, -1e9f, 1e9f, -32768, 1e9f, 45},
    };
    // The sheet accepts sizes from 20 and falls back to 40, so 19.5 gives 40. A column accepts
    // sizes from 5 and falls back to 20, so 4.9 gives 20. Neither has an upper limit here. The
    // sheet takes angles below 360, negative ones included, held at -32768, and uses 0 otherwise.
    // A column wants 0 up to but not including 360 and uses 45 otherwise. Fractions of an angle
    // are dropped.
    for (const auto& c : cases) {
        const std::string at = std::to_string(c.x) + ", " + std::to_string(c.y);
        CVelEffect* e = Start(821);
        // Written between Start and the first frame, because the launch on that frame reads the
        // size from x and the angle from y.
        e->m_auxPos = {c.x, c.y, 0};
        const auto sheet = FirstFrameOfKind(e, 142);
        ASSERT_EQ(sheet.size(), 1u);
        // Only the first of the four layers is switched on.
        EXPECT_EQ(LayersOn(*sheet[0]), "1000");
        const RingSlot& s = sheet[0]->m_ring[0];
        EXPECT_EQ(s.radius, c.sheetSize) << at;
        EXPECT_EQ(s.startAngle, c.sheetSpin) << at;
        EXPECT_EQ(s.alpha, 230);
        EXPECT_EQ(s.tick, 0);
        for (int id : {838, 839}) {
            CVelEffect* col = Start(id);
            col->m_auxPos = {c.x, c.y, 0};
            const auto prims = FirstFrameOfKind(col, id == 838 ? 143 : 148);
            ASSERT_EQ(prims.size(), 1u) << id;
            EXPECT_EQ(LayersOn(*prims[0]), "1000");
            const RingSlot& k = prims[0]->m_ring[0];
            EXPECT_EQ(k.radius, c.columnSize) << id << " " << at;
            EXPECT_EQ(k.startAngle, c.columnSpin) << id << " " << at;
            EXPECT_EQ(k.pointHeight[2], id == 838 ? 1.0f : 0.0f) << id;
        }
    }
    // The values arrive as the message's whole numbers.
    CVelEffect* e = Start(838);
    // Here the size and the angle go in through the message itself as 32-bit whole numbers. The
    // cases above put floats straight into the field, which allowed fractions and NaN.
    const int32_t vec[4] = {33, 200, 0, 0};
    e->SendMsg(nullptr, 46, reinterpret_cast<intptr_t>(vec), 0, 0, 0);
    const auto prims = FirstFrameOfKind(e, 143);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0]->m_ring[0].radius, 33.0f);
    EXPECT_EQ(prims[0]->m_ring[0].startAngle, 200);
}

TEST_F(WaterColumnEffectsTest, ColumnsTurnAtRandomAsTheSeededSourceReplays) {
    const struct {
        int id;
        int kind;
        std::vector<int> spins;
        float size;
        int16_t alpha;
    } cases[] = {
        {827, 143, {0}, 18, 200},
        {829, 143, {0, 120, 240}, 18, 200},
        {838, 143, {0}, 20, 200},
        {839, 148, {0}, 20, 0},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto prims = FirstFrameOfKind(e, c.kind);
        ASSERT_EQ(prims.size(), c.spins.size()) << c.id;
        // Seeding again after the launch replays the same random numbers from the start. This
        // works only while each column draws one number, in launch order, and nothing else draws
        // before them.
        plat::SeedRandom(1);
        for (size_t i = 0; i < prims.size(); ++i) {
            const RingSlot& s = prims[i]->m_ring[0];
            EXPECT_EQ(LayersOn(*prims[i]), "1000") << c.id;
            EXPECT_EQ(s.tick, 0);
            EXPECT_EQ(s.radius, c.size) << c.id;
            EXPECT_EQ(s.startAngle, c.spins[i]) << c.id;
            EXPECT_EQ(s.alpha, c.alpha) << c.id;
            // One draw for each column. R() may not be called anywhere else in this loop, or the
            // later columns would be compared with the wrong number.
            EXPECT_EQ(s.tilt, R() % 360) << c.id << " column " << i;
            EXPECT_EQ(s.pointHeight[0], -2.0f);
            EXPECT_EQ(s.pointHeight[1], 0.0f);
        }
    }
}

TEST_F(WaterColumnEffectsTest, TheSpiralsFlickerTheOwnerInTheirTintOnEvenTicks) {
    const struct {
        int id;
        uint32_t rgb;
    } cases[] = {{832, 0x0505FF}, {943, 0x37FF37}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        std::vector<int> tinted, white;
        for (int i = 0; i < 60; ++i) {
            // Flags and colour are wiped before every frame, so that what is read afterwards was
            // written by this frame and is not left over.
            world->m_player->m_renderFlags = 0;
            world->m_player->m_argb = 0xFF000000u;
            // Taken before Frame, which moves the counter on, so the lists hold the number of the
            // frame that did the work.
            const int f = e->m_frame;
            Frame(e);
            const uint32_t rgb = world->m_player->m_argb & 0xFFFFFF;
            // Both flag bits have to be set along with the tint. A frame that leaves the wiped
            // colour lands in neither list.
            if (rgb == c.rgb && (world->m_player->m_renderFlags & 0x9) == 0x9)
                tinted.push_back(f);
            else if (rgb == 0xFFFFFF)
                white.push_back(f);
        }
        std::vector<int> evens, odds;
        // The flicker runs from frame 4 to 52 inclusive. The 60 frames played reach past both
        // ends, so an early or late tint would make the lists differ.
        for (int f = 4; f <= 52; ++f)
            (f % 2 == 0 ? evens : odds).push_back(f);
        EXPECT_EQ(tinted, evens) << c.id;
        EXPECT_EQ(white, odds) << c.id;
    }
}

TEST_F(WaterColumnEffectsTest, TheRowsOfTheWaterEffectsCallBuiltHandlers) {
    // Related ids share a handler named after one of them: 840 and 903 use that of 831, 943 that
    // of 832, and 829 and 838 that of 827, while column 839 has its own.
    ExpectRowsCallBuilt({{880, "ProcessEffect880"},
                         {830, "ProcessEffect830"},
                         {831, "ProcessEffect831"},
                         {840, "ProcessEffect831"},
                         {903, "ProcessEffect831"},
                         {832, "ProcessEffect832"},
                         {943, "ProcessEffect832"},
                         {821, "ProcessEffect821"},
                         {827, "ProcessEffect827"},
                         {829, "ProcessEffect827"},
                         {838, "ProcessEffect827"},
                         {839, "ProcessEffect839"}});
}

TEST_F(WaterColumnEffectsTest, TheDemoFolderHoldsEveryPictureAndSoundTheRingAndWaterEffectsLoad) {
    // Several lists may name the same path. The first one to do so is written, and later copies
    // are skipped.
    std::set<std::string> written;
    for (auto* list : {&mkclient::EffectFiles, &mkclient::EffectClassFiles, &mkclient::PrimSpriteFiles,
                       &mkclient::EffectClassIIFiles, &mkclient::OwnerEffectFiles, &mkclient::LayeredFxFiles,
                       &mkclient::SkillFxIFiles})
        for (const mkclient::UiFile& f : (*list)())
            if (written.insert(f.path).second)
                folder.Write(f.path, f.content);
    std::vector<std::string> missing;
    // Cleared after the folder is written, so that only errors raised while the effects run are
    // collected.
    ResourceErrorOutput().Clear();
    // The sink keeps a reference to the local list, so it has to be taken off again before the
    // test returns.
    ResourceErrorOutput().SetSink([&](const char* text, uint32_t) { missing.push_back(text); });
    for (int id : {223, 225, 236, 237, 238, 261, 263, 773, 886, 934, 936, 937, 938, 718,
                   800, 899, 804, 970, 971, 972, 973, 805, 822, 825, 827, 828, 829, 880,
                   830, 831, 840, 841, 842, 843, 844, 845, 903, 832, 943, 821, 838, 839}) {
        CVelEffect* e = Start(id);
        // Pictures and sounds may be asked for well after the launch, so each effect plays up to
        // 81 frames, or until it ends.
        for (int f = 0; f <= 80; ++f) {
            for (const CEffectPrim* p : Frame(e))
                for (size_t i = 0; i < p->m_textures.size(); ++i)
                    EXPECT_NE(p->m_textures[i], nullptr) << id << " texture " << i;
            if (!alive)
                break;
        }
    }
    ResourceErrorOutput().SetSink(nullptr);
    ResourceErrorOutput().Clear();
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first " << missing.front();
    // The sounds of all the effects above are checked together. Their names are in code page 949
    // and are turned into UTF-8 only for the message.
    for (const Heard& h : waves)
        EXPECT_TRUE(InstanceCResMgr().IsExist(h.wave.c_str())) << plat::codepage::ToUtf8(h.wave, 949);
    // An empty list would let the loop above pass without checking a single sound.
    EXPECT_FALSE(waves.empty());
}
