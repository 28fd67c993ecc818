// Glyphs, letters and skill icons; shock waves, slashes, streaks, blasts and marks: which frames
// launch what, with which words, the random words drawn again from the seeded source in the
// order the effect draws them.
#include "NewerFxFixture.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "effect/skill/NewerFx.h"
#include "platform/text/Codepage.h"

#include <lua.hpp>

using namespace effect_test;

namespace {

// Adds a Lua script of skill identifiers to the shared effect fixture for the icon tests; the
// other tests leave it closed. Where words are random, a test first collects what the effect
// launched, frame by frame, then seeds the source with 1 and draws the expected words again in the
// launch's order.
class GlyphShockEffectsTest : public NewerFxTest {
  protected:
    // The hook's lambda refers to this fixture's lua, so it is replaced before the base class
    // takes the rest down. Without a call of IdentifierScript savedScript is empty and the hook is
    // simply emptied.
    void TearDown() override {
        GetDataHooks().mainScript = savedScript;
        NewerFxTest::TearDown();
    }
    /// Skill identifiers as a user's script may give them: a plain name, an empty one, one far
    /// longer than a file name, or none at all.
    void IdentifierScript() {
        // Kept before the hook is replaced. A second call in one test would keep this fixture's
        // own lambda instead of the earlier hook.
        savedScript = GetDataHooks().mainScript;
        lua.Open();
        GetDataHooks().mainScript = [this] { return &lua; };
        ASSERT_EQ(luaL_dostring(lua.GetState(), R"(
            function GetSkillIdName(id)
                if id == 2285 then return "SK_FIXED" end
                if id >= 80 and id <= 85 then return string.rep("w", 200) end
                if id >= 86 and id <= 88 then return "" end
                if id >= 89 then return nil end
                return "SK_" .. id
            end)"),
                  0);
    }
    /// The texture name an icon of the skill takes under `IdentifierScript`.
    static std::string IconOf(int skill) {
        std::string id;
        // 2285 has to be asked for first, as in the script, because it would otherwise fall into
        // the last range. From 86 on, both an empty identifier and none at all give an empty name.
        if (skill == 2285)
            id = "SK_FIXED";
        else if (skill >= 80 && skill <= 85)
            id = std::string(200, 'w');
        else if (skill >= 86)
            return "";
        else
            id = "SK_" + std::to_string(skill);
        return plat::codepage::K("유저인터페이스\\item\\") + id + ".bmp";
    }
    CLuaScript lua;
    std::function<CLuaScript*()> savedScript;
};

} // namespace

TEST_F(GlyphShockEffectsTest, HalfMoonGlyphsShowTheirPictureFromFrameZeroOnly) {
    // In id order, not number order: 471 takes index 4 and so hanmoon7, then 472 and 473 go back
    // to 5 and 6.
    const char* pictures[] = {"hanmoon1", "hanmoon2", "hanmoon3", "hanmoon4",
                              "hanmoon7", "hanmoon5", "hanmoon6"};
    for (int id = 467; id <= 473; ++id) {
        const auto by = Frames(Start(id), 300);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << id;
        ASSERT_EQ(by.at(0).size(), 1u) << id;
        const CEffectPrim& p = *by.at(0)[0];
        EXPECT_EQ(p.m_kind, 68);
        EXPECT_EQ(p.m_renderFlags, 5u);
        EXPECT_EQ(p.m_duration, 300);
        EXPECT_EQ(TexturesOf(p),
                  std::vector<std::string>{std::string("effect\\") + pictures[id - 467] + ".tga"});
        EXPECT_EQ(p.m_size, 0.0f);
        // One digit a layer: only the first of the four is in use.
        EXPECT_EQ(LayersOn(p), "1000") << id;
        const RingSlot& s = p.m_ring[0];
        EXPECT_EQ(s.tick, 0);
        EXPECT_EQ(s.radius, 18.0f);
        EXPECT_EQ(s.pointHeight[0], 0.0f);
        EXPECT_EQ(s.pointFlag[4], 1);
        EXPECT_EQ(s.alpha, 0);
        EXPECT_EQ(s.pointFlag[0], 0);
    }
}

TEST_F(GlyphShockEffectsTest, AGlyphWhoseStartFrameNeverComesLaunchesNothing) {
    CVelEffect* e = Start(467);
    EffectCall late;
    late.texts[0] = "effect\\hanmoon1.tga";
    late.args[0] = 300; // the effect ends before frame 300
    // The handler is called directly with the frame set by hand, and no tick runs, so the effect's
    // own glyph does not join the list.
    for (int f = 0; f < 300; ++f) {
        e->m_frame = f;
        newer_fx::ProcessGlyph(*e, late);
    }
    EXPECT_TRUE(e->m_primList.empty());
}

TEST_F(GlyphShockEffectsTest, SkillIconsComeEveryThirtyFramesWhateverTheScriptGivesAsIdentifier) {
    IdentifierScript();
    // 803: a new random skill each time; 808: always the same skill.
    const auto random = Frames(Start(803), 500);
    std::vector<int> frames;
    // Ten icons, the last at frame 271; the run to 500 shows that none follows.
    for (int f = 1; f <= 271; f += 30)
        frames.push_back(f);
    ASSERT_EQ(FramesOf(random), frames);
    plat::SeedRandom(1);
    for (int f : frames) {
        ASSERT_EQ(random.at(f).size(), 1u);
        const CEffectPrim& p = *random.at(f)[0];
        // Two draws an icon, the first choosing the range: 9 to 20 or 80 to 92. The upper range
        // reaches the script's long, empty and missing identifiers, so each kind can turn up here.
        const bool low = R() % 2 == 0;
        const int skill = low ? 9 + R() % 12 : 80 + R() % 13;
        EXPECT_EQ(TextureOf(p), IconOf(skill)) << "frame " << f << " skill " << skill;
        // One entry is expected even for a skill that names no picture.
        ASSERT_EQ(p.m_textures.size(), 1u);
        const RingSlot& s = p.m_ring[0];
        EXPECT_EQ(s.radius, 5.0f);
        EXPECT_EQ(s.pointHeight[0], 1.0f);
        EXPECT_EQ(s.pointFlag[4], 4);
    }
    const auto fixed = Frames(Start(808), 500);
    // The fixed icon stops after five, at frame 121, though the effect is watched for 500 frames.
    EXPECT_EQ(FramesOf(fixed), (std::vector<int>{1, 31, 61, 91, 121}));
    for (const CEffectPrim* p : All(fixed))
        EXPECT_EQ(TextureOf(*p), IconOf(2285));
}

TEST_F(GlyphShockEffectsTest, AnEmptyOrUnknownIdentifierNamesNoPicture) {
    IdentifierScript();
    // An empty name is wanted here rather than a path ending in a bare .bmp.
    EXPECT_EQ(newer_fx::SkillIconName(86), "") << "an empty identifier";
    EXPECT_EQ(newer_fx::SkillIconName(90), "") << "no identifier: the lookup's unknown-skill answer";
    EXPECT_EQ(newer_fx::SkillIconName(80), IconOf(80)) << "a long identifier is kept whole";
    EXPECT_EQ(newer_fx::SkillIconName(12), IconOf(12));
}

TEST_F(GlyphShockEffectsTest, SoulLettersAppearOneByOneTwentyFramesApart) {
    // The soul light beside the letters is a primitive of another kind.
    std::map<int, std::vector<CEffectPrim*>> by;
    for (const auto& [f, prims] : Frames(Start(503), 100))
        for (CEffectPrim* p : prims)
            if (p->m_kind != 109)
                by[f].push_back(p);
    ASSERT_EQ(FramesOf(by), (std::vector<int>{1, 21}));
    const struct {
        int frame;
        std::vector<std::string> letters;
        // A tick of 0 or below is a wait, and the last layer waits least, so the names stand in
        // reverse: the waits of s, o, u, l end at frames 1, 21, 41 and 61, and the second
        // primitive goes on with l, i, n, k at 81, 101, 121 and 141.
        int firstTick, firstHeight;
    } cases[] = {
        {1,
         {"effect\\soul_l.tga", "effect\\soul_u.tga", "effect\\soul_o.tga", "effect\\soul_s.tga"},
         -60,
         -4},
        {21,
         {"effect\\soul_k.tga", "effect\\soul_n.tga", "effect\\soul_i.tga", "effect\\soul_l.tga"},
         -120,
         22},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(by.at(c.frame).size(), 1u);
        const CEffectPrim& p = *by.at(c.frame)[0];
        EXPECT_EQ(p.m_kind, 68);
        EXPECT_EQ(TexturesOf(p), c.letters);
        for (int i = 0; i < 4; ++i) {
            const RingSlot& s = p.m_ring[i];
            EXPECT_EQ(s.active, 1);
            EXPECT_EQ(s.tick, c.firstTick + 20 * i) << c.frame << " layer " << i;
            // The heights step by 6 from layer to layer, -4 to -22 in the first primitive and 22
            // to 4 in the second.
            EXPECT_EQ(s.pointHeight[0], F(c.firstHeight - 6 * i)) << c.frame << " layer " << i;
            EXPECT_EQ(s.radius, 5.0f);
            EXPECT_EQ(s.pointFlag[0], i);
            EXPECT_EQ(s.pointFlag[4], 2);
        }
    }
}

TEST_F(GlyphShockEffectsTest, DelayedSoulLettersStayUnseenAndUnchangedUntilTheirTickPassesZero) {
    CVelEffect* e = Start(503);
    CEffectPrim* letters = nullptr;
    // The letters are launched shortly after the start, so a few ticks are run until they are
    // found; the search is bounded so that a missing primitive fails the assert instead of
    // looping.
    for (int t = 0; t < 5 && !letters; ++t) {
        Ticks(1);
        for (CEffectPrim* p : e->m_primList)
            if (p->m_kind == 68)
                letters = p;
    }
    ASSERT_NE(letters, nullptr);
    // The letter launched at tick 0 shows its ten layers from its first tick, the next one 20
    // ticks later (until tick 35 no layer of the first has faded out); two triangles a layer.
    const std::map<int, int> drawnAt = {{1, 20}, {10, 20}, {20, 20}, {21, 40}, {35, 40}};
    // Brings the first letter, layer 3, to tick 1, so that the loop's counter and its tick run
    // together.
    for (int t = 0; t < 3 && letters->m_ring[3].tick < 1; ++t)
        Ticks(1);
    // The step runs the world first and then counts. At 60 layer 0, which waits longest, has just
    // reached tick 0, so the loop ends with it still unseen.
    for (int tick = 1; tick <= 60; Ticks(1), ++tick) {
        ASSERT_TRUE(InWorld(letters));
        ASSERT_EQ(letters->m_ring[3].tick, tick);
        for (int i = 0; i < 3; ++i) {
            const RingSlot& s = letters->m_ring[i];
            // A letter past its wait has started to change, so only those at 0 or below are held
            // to their launch values.
            if (s.tick > 0)
                continue;
            EXPECT_EQ(s.radius, 5.0f) << "letter " << i << " at " << s.tick;
            for (int layer = 1; layer <= 10; ++layer)
                EXPECT_EQ(s.pointHeight[layer], 0.0f)
                    << "letter " << i << " layer " << layer << " at " << s.tick;
        }
        if (drawnAt.count(tick))
            EXPECT_EQ(DrawCount(*letters), drawnAt.at(tick)) << "the first letter at its tick " << tick;
    }
}

TEST_F(GlyphShockEffectsTest, AsuraSigilsRaiseTwoCastCirclesThenTwoStacksOfThreeSigils) {
    // The waits join both stacks into one sequence: for either id the six sigils end their wait at
    // frames 1, 21, 41, 61, 81 and 101 in the order of their numbers, as 21 + 40 = 61. Their
    // heights are evenly spaced, 12 apart for 328 and 16 for 510.
    const struct {
        int id, frame;
        std::vector<std::string> textures;
        std::vector<int> ticks;
        float size;
        std::vector<float> heights;
        int style;
    } cases[] = {
        {328,
         1,
         {"effect\\asura3.tga", "effect\\asura2.tga", "effect\\asura1.tga"},
         {-40, -20, 0},
         18,
         {-6, -18, -30},
         0},
        {328,
         21,
         {"effect\\asura4.tga", "effect\\asura5.tga", "effect\\asura6.tga"},
         {-40, -60, -80},
         18,
         {6, 18, 30},
         0},
        {510,
         1,
         {"effect\\asura13.tga", "effect\\asura12.tga", "effect\\asura11.tga"},
         {-40, -20, 0},
         24,
         {-8, -24, -40},
         3},
        {510,
         21,
         {"effect\\asura14.tga", "effect\\asura15.tga", "effect\\asura16.tga"},
         {-40, -60, -80},
         24,
         {8, 24, 40},
         3},
    };
    for (int id : {328, 510}) {
        // The wave list gathers over the whole test, so it is emptied for each id to hold only
        // that effect's sounds.
        waves.clear();
        CVelEffect* e = Start(id);
        const auto by = Frames(e, 60);
        EXPECT_EQ(FramesOf(by), (std::vector<int>{0, 1, 21})) << id;
        EXPECT_EQ(KindsOf(by.at(0)), (std::vector<int>{30, 30})) << id;
        EXPECT_EQ(TextureOf(*by.at(0)[0]), "effect\\ring_white.tga");
        EXPECT_EQ(by.at(0)[0]->m_ring[0].alpha, 45 + 135) << "alpha base 45 first";
        EXPECT_EQ(by.at(0)[1]->m_ring[0].alpha, 25 + 135);
        EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\EF_BeginSpell.wav"});
        EXPECT_EQ(e->m_duration, 1000) << "already above 350";
        for (const auto& c : cases) {
            if (c.id != id)
                continue;
            const CEffectPrim& p = *by.at(c.frame).at(0);
            EXPECT_EQ(p.m_kind, 68);
            EXPECT_EQ(TexturesOf(p), c.textures);
            EXPECT_EQ(LayersOn(p), "1110");
            for (int i = 0; i < 3; ++i) {
                const RingSlot& s = p.m_ring[i];
                EXPECT_EQ(s.tick, c.ticks[i]) << id << "@" << c.frame << " layer " << i;
                EXPECT_EQ(s.radius, c.size);
                EXPECT_EQ(s.pointHeight[0], c.heights[i]) << id << "@" << c.frame << " layer " << i;
                EXPECT_EQ(s.pointFlag[0], i);
                EXPECT_EQ(s.pointFlag[4], c.style);
            }
        }
    }
}

TEST_F(GlyphShockEffectsTest, TheSigilsLengthenAShortEffectToThreeHundredFifty) {
    CVelEffect* e = Start(328);
    // Shorter than 350, so the call has to raise it; the test above shows that a longer duration,
    // 1000, is left alone.
    e->m_duration = 120;
    EffectCall strong;
    strong.args[0] = 1;
    newer_fx::ProcessAsuraSigils(*e, strong);
    EXPECT_EQ(e->m_duration, 350);
}

TEST_F(GlyphShockEffectsTest, TheShockTurnsAcrossTheLineToItsTarget) {
    // The shock stands 90 degrees round from the heading to the target (0 along +x, 180 along
    // -x; other headings as the ground vector's whole-degree angle gives them).
    int16_t diagonal = 0;
    // The heading of (-6, 8) is taken from the engine's own function, so its rounding to whole
    // degrees is not repeated by hand; adding 90 may pass 360 and is wrapped.
    VectorToAngle(-6, 8, &diagonal);
    const struct {
        float dx, dz;
        int tilt;
    } cases[] = {{10, 0, 90}, {-10, 0, 270}, {-6, 8, (diagonal + 90) % 360}};
    for (const auto& c : cases) {
        // The target is 3 units off in height as well, which must not change the heading.
        CVelEffect* e = StartSkillAt(416, PlayerPos() + vector3d{c.dx, 3, c.dz});
        ASSERT_NE(e, nullptr);
        const auto launched = Frame(e);
        ASSERT_EQ(launched.size(), 1u);
        const CEffectPrim& p = *launched[0];
        EXPECT_EQ(p.m_kind, 98);
        EXPECT_EQ(TextureOf(p), "effect\\emp shock.tga");
        EXPECT_EQ(LayersOn(p), "1000");
        const RingSlot& s = p.m_ring[0];
        EXPECT_EQ(s.tilt, c.tilt) << c.dx << ", " << c.dz;
        EXPECT_EQ(PointText(LayerPos(s)), PointText(e->m_param));
        EXPECT_EQ(s.radius, 5.0f);
        plat::SeedRandom(1);
        // The arc is the launch's first draw, so seeding anew gives it directly.
        EXPECT_EQ(s.arc, R() % 360);
    }
}

TEST_F(GlyphShockEffectsTest, ThePulseLaunchesOnFramesZeroAndTenAndAgainWhenItsCounterWraps) {
    CVelEffect* e = Start(757);
    const auto by = Frames(e, 40);
    ASSERT_EQ(FramesOf(by), (std::vector<int>{0, 10}));
    plat::SeedRandom(1);
    // Seeded once for both primitives: the second goes on with the sequence where the first
    // stopped, arc before startAngle in each layer, 16 draws in all.
    for (const CEffectPrim* p : All(by)) {
        EXPECT_EQ(p->m_kind, 132);
        EXPECT_EQ(p->m_size, 1.0f);
        for (int i = 0; i < 4; ++i) {
            const RingSlot& s = p->m_ring[i];
            EXPECT_EQ(s.tick, -20 * i);
            EXPECT_EQ(s.arc, R() % 360);
            EXPECT_EQ(s.startAngle, R() % 360);
            EXPECT_EQ(s.height, 10.0f);
            EXPECT_EQ(s.alpha, 200);
            EXPECT_EQ(s.pointHeight[4], 10.0f);
            EXPECT_EQ(s.pointHeight[3], F(i));
            EXPECT_EQ(s.pointHeight[5], 0.0f);
        }
    }
    // One short of the duration of 99999999, the frame count wraps to 0 in the next frame, which
    // launches again as the first did.
    e->m_frame = 99999998;
    EXPECT_EQ(Frame(e).size(), 1u) << "frame 0 again";
    EXPECT_EQ(e->m_duration, 99999999);
}

TEST_F(GlyphShockEffectsTest, TheSlashFanWaitsForFrameFortyAndOpensToBothSides) {
    CVelEffect* e = StartSkillAt(303, PlayerPos() + vector3d{-20, 0, 0});
    ASSERT_NE(e, nullptr);
    const auto by = Frames(e, 100);
    ASSERT_EQ(FramesOf(by), std::vector<int>{40}) << "nothing before frame 40";
    ASSERT_EQ(by.at(40).size(), 2u);
    for (int d = 0; d < 2; ++d) {
        const CEffectPrim& p = *by.at(40)[d];
        EXPECT_EQ(p.m_kind, 55);
        EXPECT_EQ(p.m_renderFlags, 0x201u);
        EXPECT_EQ(TextureOf(p), "effect\\slash01.tga");
        for (int i = 0; i < 4; ++i) {
            const RingSlot& s = p.m_ring[i];
            // The two primitives mirror each other: layers stand at -15, -17.5, -20 and -22.5 on
            // one side and at the same positive values on the other.
            EXPECT_EQ(s.pointHeight[0], d == 0 ? -15 - 2.5f * F(i) : 15 + 2.5f * F(i));
            EXPECT_EQ(s.tilt, 180) << "toward the target along -x";
            EXPECT_EQ(s.radius, 100.0f);
            EXPECT_EQ(s.height, 1.0f);
        }
    }
}

TEST_F(GlyphShockEffectsTest, StreakPairsMirrorTheirSideAndDrawTheirSpreadByVariant) {
    const struct {
        int id;
        int variant;
        const char* texture;
    } cases[] = {{439, 0, "effect\\line3.tga"}, {623, 20, "effect\\line3y.tga"}};
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 2);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0});
        plat::SeedRandom(1);
        // Streaks come in pairs, so an odd index is the mirrored one. The draws run on through all
        // primitives and layers, and each random word below takes one, so the order of the checks
        // cannot change.
        for (size_t n = 0; n < by.at(0).size(); ++n) {
            const CEffectPrim& p = *by.at(0)[n];
            const bool mirrored = n % 2 == 1;
            EXPECT_EQ(p.m_kind, 56);
            EXPECT_EQ(p.m_renderFlags, 0x201u);
            EXPECT_EQ(TextureOf(p), c.texture);
            for (const RingSlot& s : p.m_ring) {
                EXPECT_EQ(s.pointHeight[0], mirrored ? F(15 + R() % 11) : F(-15 - R() % 11)) << c.id;
                EXPECT_EQ(s.pointHeight[1], F(R() % 200));
                // Two spreads are tested here; the range of pointFlag[0] starts at the variant, 0
                // to 2 or 20 to 22.
                if (c.variant < 10) {
                    EXPECT_EQ(s.height, 0.3f + 0.1f * F(R() % 4));
                    EXPECT_EQ(s.pointHeight[2], F(20 + R() % 31));
                    EXPECT_EQ(s.pointFlag[0], R() % 3);
                    EXPECT_EQ(s.pointHeight[3], 1.5f + 0.1f * F(R() % 21));
                } else {
                    EXPECT_EQ(s.height, 0.4f + 0.1f * F(R() % 4));
                    EXPECT_EQ(s.pointHeight[2], F(30 + R() % 31));
                    EXPECT_EQ(s.pointFlag[0], 20 + R() % 3);
                    EXPECT_EQ(s.pointHeight[3], 1.5f + 0.1f * F(R() % 21));
                }
            }
        }
    }
    // 512's streaks use the yellow line and the middle spread.
    const auto yellow = Frames(Start(512), 1);
    ASSERT_FALSE(yellow.at(0).empty());
    EXPECT_EQ(TextureOf(*yellow.at(0)[0]), "effect\\line3y.tga");
    plat::SeedRandom(1);
    // Only the first layer of the first primitive is compared, as its words are the first six
    // drawn after seeding. Its flag of 10 to 12 marks the middle spread.
    const RingSlot& s = yellow.at(0)[0]->m_ring[0];
    EXPECT_EQ(s.pointHeight[0], F(-15 - R() % 11));
    EXPECT_EQ(s.pointHeight[1], F(R() % 200));
    EXPECT_EQ(s.height, 0.5f + 0.1f * F(R() % 6));
    EXPECT_EQ(s.pointHeight[2], F(40 + R() % 31));
    EXPECT_EQ(s.pointFlag[0], 10 + R() % 3);
    EXPECT_EQ(s.pointHeight[3], 1.0f + 0.1f * F(R() % 11));
}

TEST_F(GlyphShockEffectsTest, TheShockwaveTurnsItsFourBladesFromEachStartAngle) {
    const auto by = Frames(Start(300), 10);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    ASSERT_EQ(KindsOf(by.at(0)), (std::vector<int>{54, 54}));
    for (int n = 0; n < 2; ++n)
        for (int i = 0; i < 4; ++i) {
            // The first primitive starts at 30 degrees and the second at 60, with blades 90 apart:
            // 30, 120, 210, 300 and 60, 150, 240, 330.
            EXPECT_EQ(by.at(0)[n]->m_ring[i].tilt, 30 * (n + 1) + 90 * i);
            EXPECT_EQ(by.at(0)[n]->m_ring[i].radius, 100.0f);
            EXPECT_EQ(TextureOf(*by.at(0)[n]), "effect\\shockwave_c.bmp");
        }
}

TEST_F(GlyphShockEffectsTest, TheLateFlashAppearsWhereTheOwnerStandsOnFrameHundred) {
    CVelEffect* e = Start(340);
    const vector3d start = world->m_player->m_pos;
    EXPECT_TRUE(Frames(e, 100).empty());
    // Frames 0 to 99 are done. The owner is moved before frame 100, so a flash at the place kept
    // from the launch would fail here.
    world->m_player->m_pos = start + vector3d{12, 0, -7};
    const auto flash = Frame(e);
    ASSERT_EQ(flash.size(), 1u);
    EXPECT_EQ(flash[0]->m_kind, 74);
    EXPECT_EQ(PointText(flash[0]->m_pos), PointText(world->m_player->m_pos));
    // The effect's own position ends 10 units above the owner, y growing downward, while the flash
    // stands at the owner's point itself.
    EXPECT_EQ(PointText(e->m_pos), PointText(world->m_player->m_pos + vector3d{0, -10, 0}));
    const RingSlot& s = flash[0]->m_ring[0];
    EXPECT_EQ(LayersOn(*flash[0]), "1000");
    EXPECT_EQ(s.radius, 8.0f);
    EXPECT_EQ(s.arc, 360);
}

TEST_F(GlyphShockEffectsTest, BlastPicturesTakeTheirTintSizeAndStartTick) {
    const struct {
        int id;
        float size;
        int tick;
        float radius;
    } cases[] = {{894, 113, 0, 15},   {905, 114, 0, 15}, {497, 101, -16, 15},
                 {498, 102, -16, 15}, {499, 1, -16, 15}, {365, 1, -28, 15}};
    for (const auto& c : cases) {
        std::vector<CEffectPrim*> blasts;
        // Other kinds are set aside, so that exactly one blast, kind 88, is expected from each id.
        // A start tick of -16 or -28 delays it by that many ticks.
        for (CEffectPrim* p : All(Frames(Start(c.id), 5)))
            if (p->m_kind == 88)
                blasts.push_back(p);
        ASSERT_EQ(blasts.size(), 1u) << c.id;
        const CEffectPrim& p = *blasts[0];
        EXPECT_EQ(p.m_size, c.size) << c.id;
        EXPECT_EQ(p.m_ring[0].tick, c.tick) << c.id;
        EXPECT_EQ(p.m_ring[0].radius, c.radius) << c.id;
        EXPECT_EQ(p.m_ring[0].pointHeight[0], -5.0f) << c.id;
    }
    // Six thunder balls, four ticks apart, each at a random height.
    const auto balls = Frames(Start(799), 3);
    ASSERT_EQ(KindsOf(balls.at(0)), std::vector<int>(6, 88));
    plat::SeedRandom(1);
    for (int i = 0; i < 6; ++i) {
        const CEffectPrim& p = *balls.at(0)[static_cast<size_t>(i)];
        EXPECT_EQ(TextureOf(p), "effect\\thunder_ball_000" + std::to_string(i + 1) + ".bmp");
        EXPECT_EQ(p.m_size, 111.0f);
        // The waits go from 10 to 30 ticks, -10 - 4 * 5 = -30 for the last ball.
        EXPECT_EQ(p.m_ring[0].tick, -10 - 4 * i);
        EXPECT_EQ(p.m_ring[0].radius, 13.0f);
        // The one draw of each ball, giving heights from -5 to -10.
        EXPECT_EQ(p.m_ring[0].pointHeight[0], F(-5 - R() % 6));
    }
}

TEST_F(GlyphShockEffectsTest, TheSwordGlowSoundsAndShowsItsPictureOverTheGlow) {
    const struct {
        int id;
        std::string picture;
    } cases[] = {{496, "effect\\a01.bmp"}, {782, plat::codepage::K("effect\\성체강복.tga")}};
    for (const auto& c : cases) {
        waves.clear();
        const auto by = Frames(Start(c.id), 5);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0});
        const CEffectPrim& p = *by.at(0).at(0);
        EXPECT_EQ(p.m_kind, 61);
        // The picture comes first and the glow second; for 496 both are the same file.
        EXPECT_EQ(TexturesOf(p), (std::vector<std::string>{c.picture, "effect\\a01.bmp"}));
        EXPECT_EQ(p.m_size, 11.0f);
        EXPECT_EQ(LayersOn(p), "1000");
        EXPECT_EQ(p.m_ring[0].height, 10.0f);
        EXPECT_EQ(p.m_ring[0].radius, 1.0f);
        EXPECT_EQ(p.m_ring[0].pointFlag[0], 1);
        EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\black_maximize_power_sword_bic.wav"});
    }
    const auto mark = Frames(Start(513), 5);
    ASSERT_EQ(FramesOf(mark), std::vector<int>{0});
    EXPECT_EQ(mark.at(0)[0]->m_kind, 112);
    EXPECT_EQ(TextureOf(*mark.at(0)[0]), "effect\\magic_target.tga");
    EXPECT_EQ(LayersOn(*mark.at(0)[0]), "1000");
}

TEST_F(GlyphShockEffectsTest, TargetsOnTheOwnerOrAcrossTheWidestMapTurnNothingOutOfItsCircle) {
    // A monster on the owner's own spot gives no heading at all, one across the widest map
    // (1023 cells of 5 units) the longest: headings stay whole degrees 0..359 and nothing stops.
    const float far = 1023 * 5;
    // The first two targets are measured from the player; the third is a point on the map itself.
    for (const vector3d& target : {PlayerPos(), PlayerPos() + vector3d{far, 0, -far}, vector3d{-far, 0, far}})
        for (int id : {416, 303, 439, 430, 227, 556}) {
            CVelEffect* e = StartSkillAt(id, target);
            ASSERT_NE(e, nullptr) << id;
            // 303 launches nothing before frame 40, so fewer than 41 frames would leave its map
            // empty.
            const auto by = Frames(e, 45); // the shortest of them lives 50 frames
            EXPECT_TRUE(alive) << id;
            ASSERT_FALSE(by.empty()) << id;
            for (const CEffectPrim* p : All(by))
                for (const RingSlot& s : p->m_ring) {
                    // A heading turned by 90 must be wrapped: 300 becomes 30, not 390.
                    EXPECT_GE(s.tilt, 0) << id;
                    EXPECT_LT(s.tilt, 360) << id;
                }
        }
}
