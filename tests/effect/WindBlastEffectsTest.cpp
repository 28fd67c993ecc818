// Wind blasts, energy releases and thrown rings: the ticks that launch, the kinds and textures,
// the four staggered layers aimed at the target point (random words drawn again from the seeded
// source), the kick sounds falling with the frame, and the rings thrown between two points.
#include "NewerFxFixture.h"

#include "effect/skill/NewerFx.h"
#include "platform/text/Codepage.h"

using namespace effect_test;

namespace {

// Adds a target point beside the player and the readers for the ring slots. Tests launch through
// Aimed, run frames, then seed again with 1 and draw the same random words in the order the effect
// used them.
class WindBlastEffectsTest : public NewerFxTest {
  protected:
    // Set anew for each test from the player's position: 40 along x and -25 along z, at the same
    // height.
    vector3d target;

    void SetUp() override {
        NewerFxTest::SetUp();
        target = PlayerPos() + vector3d{40, 0, -25};
    }

    /// The player's skill of the level on a monster at the target point, the random source seeded
    /// just before the effect's first frame.
    CVelEffect* Aimed(int id, int level = 0) {
        CVelEffect* e = LaunchSkillAt(id, target, level);
        // EXPECT, since ASSERT cannot be used in a function that returns a value; a null effect is
        // therefore still handed back.
        EXPECT_NE(e, nullptr) << id;
        // Seeding after the launch keeps anything the launch itself draws out of the sequence the
        // tests repeat.
        plat::SeedRandom(1);
        return e;
    }
    // The first three extra values of a slot hold the layer's starting point as x, y and z.
    static vector3d StartPoint(const RingSlot& s) { return {s.extra[0], s.extra[1], s.extra[2]}; }
    // The five point flags together, so that a layer's style compares as one list.
    static std::vector<int> StylesOf(const RingSlot& s) {
        return {s.pointFlag[0], s.pointFlag[1], s.pointFlag[2], s.pointFlag[3], s.pointFlag[4]};
    }
};

} // namespace

TEST_F(WindBlastEffectsTest, EachRowLaunchesItsBlastsOnItsTicks) {
    using plat::codepage::K;
    const std::string wind = K("effect\\270바람.tga");
    const std::string blade = K("유저인터페이스\\item\\마사무네.bmp");
    // The energy release keeps the render flags a primitive is made with.
    constexpr uint32_t kAsMade = 1;
    // One row per id and level. The kinds are those of every launching frame, one entry per
    // primitive: 624 launches one primitive on each of five frames, while 621 at level 5 launches
    // five on frame 0. In the layers text a 0 marks a ring slot that is not in use.
    const struct {
        int id;
        int level;
        std::vector<int> frames;
        std::vector<int> kinds; // per launching tick
        std::vector<std::string> textures;
        uint32_t renderFlags;
        std::string layers;
    } cases[] = {
        {547, 0, {0}, {119}, {wind}, 5, "1111"},
        {624, 0, {0, 1, 2, 3, 4}, {126}, {wind}, 5, "1111"},
        {621, 0, {}, {}, {}, 5, ""},
        {621, 1, {0}, {125}, {wind}, 5, "1111"},
        {621, 5, {0}, {125, 125, 125, 125, 125}, {wind}, 5, "1111"},
        {551, 0, {0}, {120}, {}, kAsMade, "1111"},
        {555, 0, {0}, {120}, {}, kAsMade, "1111"},
        {1204, 0, {0}, {120}, {}, kAsMade, "1111"},
        {553, 0, {0}, {122, 122}, {wind}, 5, "1111"},
        {769, 0, {0}, {122, 122}, {blade}, 5, "1111"},
        {1206, 0, {0}, {122, 122}, {wind}, 5, "1111"},
        {552, 0, {0}, {121}, {"effect\\ring_blue.tga"}, 5, "1110"},
        {1205, 0, {0}, {121}, {"effect\\ring_blue.tga"}, 5, "1110"},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Aimed(c.id, c.level);
        // Eighty frames run far past the last expected launch, frame 4, so a late or repeated
        // launch would show up as an extra frame.
        const auto by = Frames(e, 80);
        // At level 0 the spiral launches nothing, so the frame list is empty and the loop below
        // has nothing to check.
        EXPECT_EQ(FramesOf(by), c.frames) << c.id << " level " << c.level;
        for (const auto& [f, prims] : by) {
            EXPECT_EQ(KindsOf(prims), c.kinds) << c.id << "@" << f;
            for (const CEffectPrim* p : prims) {
                EXPECT_EQ(TexturesOf(*p), c.textures) << c.id;
                EXPECT_EQ(p->m_renderFlags, c.renderFlags) << c.id;
                EXPECT_EQ(p->m_duration, GetEffectDurationOf(c.id)) << c.id;
                EXPECT_EQ(LayersOn(*p), c.layers) << c.id;
                EXPECT_EQ(PointText(p->m_offset), PointText(target)) << c.id;
            }
        }
    }
}

TEST_F(WindBlastEffectsTest, BlastLayersCarryTheirWordsAndStartAboveTheOwner) {
    // A marker that no row uses as a real length.
    const float unset = -1;
    const struct {
        int id;
        std::vector<int> ticks;
        float length; // unset: left as the primitive has it
        bool randomSpin;
        bool tiltIsLayer;
        float speed;
        bool jitter;
        // What each id writes into its layers. The ticks are listed by layer, the styles by
        // primitive: the kicks launch two primitives that differ in the third flag.
        std::vector<std::vector<int>> styles; // per primitive of the tick
    } cases[] = {
        {547, {-3, -2, -1, 0}, 20, false, true, 0.8f, true, {{0, 0, 0, 0, 0}}},
        {624, {-3, -2, -1, 0}, 20, true, true, 1.5f, true, {{0, 0, 0, 1, 0}}},
        {551, {-3, -2, -1, 0}, unset, false, false, 0.8f, true, {{0, 0, 0, 0, 0}}},
        {555, {-3, -2, -1, 0}, unset, false, false, 0.8f, true, {{1, 0, 0, 0, 0}}},
        {1204, {-3, -2, -1, 0}, unset, false, false, 0.8f, true, {{99, 0, 0, 0, 0}}},
        {553, {0, 0, 0, 0}, 25, false, true, 2.0f, false, {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}}},
        {769, {0, 0, 0, 0}, 6, false, true, 2.0f, false, {{0, 0, 0, 2, 1}, {0, 0, 1, 2, 1}}},
        {1206, {0, 0, 0, 0}, 25, false, true, 2.0f, false, {{0, 0, 0, 3, 0}, {0, 0, 1, 3, 0}}},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Aimed(c.id);
        const auto prims = Frame(e);
        // An ASSERT, because the loop below uses the primitive's number as an index into the
        // styles.
        ASSERT_EQ(prims.size(), c.styles.size()) << c.id;
        // Must come after Frame, which has already used up words from the seed set in Aimed.
        plat::SeedRandom(1);
        for (size_t n = 0; n < prims.size(); ++n) {
            const CEffectPrim& p = *prims[n];
            EXPECT_EQ(p.m_size, 0.0f) << c.id;
            EXPECT_EQ(PointText(p.m_pos), PointText(PlayerPos())) << c.id;
            for (int k = 0; k < 4; ++k) {
                const RingSlot& s = p.m_ring[k];
                EXPECT_EQ(s.alpha, 0) << c.id;
                EXPECT_EQ(s.tick, c.ticks[static_cast<size_t>(k)]) << c.id << " layer " << k;
                // Draws must happen in the effect's own order: primitive by primitive, layer by
                // layer, the lift before the spin. A row without jitter draws no word here; an
                // extra one would put all later values out of step. The lift is 0 to 4, so the
                // start lies at -10 to -6 from the owner's y.
                const float lift = c.jitter ? F(R() % 5) : 0.0f;
                EXPECT_EQ(PointText(StartPoint(s)), PointText(PlayerPos() + vector3d{0, lift - 10, 0}))
                    << c.id << " layer " << k;
                if (c.length != unset) {
                    EXPECT_EQ(s.radius, c.length) << c.id;
                }
                // The word is drawn only for a random spin; other rows expect 0 and leave the
                // source alone.
                EXPECT_EQ(s.startAngle, c.randomSpin ? R() % 360 : 0) << c.id;
                if (c.tiltIsLayer) {
                    EXPECT_EQ(s.tilt, k) << c.id;
                }
                // The second point height carries the layer's speed, not a height.
                EXPECT_EQ(s.pointHeight[1], c.speed) << c.id;
                EXPECT_EQ(StylesOf(s), c.styles[n]) << c.id << " prim " << n;
            }
        }
    }
}

TEST_F(WindBlastEffectsTest, TheWindFanStartsItsFiveLaunchesOnACrossRoundTheOwner) {
    CVelEffect* e = Aimed(624);
    const auto by = Frames(e, 6);
    // Added to the owner's position by frame: the first launch is centred, the next two lie 5 to
    // either side along x, the last two along z.
    const vector3d shifts[] = {{0, 0, 0}, {5, 0, 0}, {-5, 0, 0}, {0, 0, 5}, {0, 0, -5}};
    // One seed covers all five launches. Each of the four layers takes two words, so a launch
    // takes eight and the second one begins at the ninth. This holds only while nothing else draws
    // from the source during these frames.
    plat::SeedRandom(1);
    for (int f = 0; f < 5; ++f) {
        ASSERT_EQ(by.at(f).size(), 1u) << f;
        for (const RingSlot& s : by.at(f)[0]->m_ring) {
            const float lift = F(R() % 5);
            R(); // the turn of the band
            EXPECT_EQ(PointText(StartPoint(s)),
                      PointText(PlayerPos() + shifts[f] + vector3d{0, lift - 10, 0}))
                << f;
        }
    }
}

TEST_F(WindBlastEffectsTest, TheWindSpiralAlternatesItsStyleByLevelAndDrawsItsSizes) {
    for (int level : {0, 1, 2, 5}) {
        CVelEffect* e = Aimed(621, level);
        const auto prims = Frame(e);
        // One spiral per level, all on the first frame, and none at level 0.
        ASSERT_EQ(prims.size(), static_cast<size_t>(level)) << level;
        plat::SeedRandom(1);
        for (int n = 0; n < level; ++n) {
            for (int k = 0; k < 4; ++k) {
                const RingSlot& s = prims[static_cast<size_t>(n)]->m_ring[k];
                EXPECT_EQ(s.tick, 0);
                // Eleven steps of one half: 10 to 15. This word comes before the speed's word, so
                // the two checks cannot change places.
                EXPECT_EQ(s.radius, 10.0f + F(R() % 11) * 0.5f) << level;
                EXPECT_EQ(s.startAngle, 0);
                EXPECT_EQ(s.tilt, k);
                // Twenty-one steps of a tenth: 1 to 3.
                EXPECT_EQ(s.pointHeight[1], 1.0f + F(R() % 21) * 0.1f) << level;
                // The third flag alternates with the spiral's number, so level 5 gives 0, 1, 0, 1,
                // 0.
                EXPECT_EQ(StylesOf(s), (std::vector<int>{0, 0, n % 2, 1, 0})) << level << " spiral " << n;
                EXPECT_EQ(PointText(StartPoint(s)), PointText(PlayerPos() + vector3d{0, -10, 0}));
            }
        }
    }
}

TEST_F(WindBlastEffectsTest, TheKickSoundFallsWithTheFrame) {
    using plat::codepage::K;
    // The sound comes every 15 frames from frame 5, at y = 5 - frame but not below -50: frame 50
    // gives -45, and frame 65 would give -60 but stays at -50.
    const std::vector<std::pair<int, float>> wanted = {{5, 0}, {20, -15}, {35, -30}, {50, -45}, {65, -50}};
    for (int id : {553, 769, 1206}) {
        std::vector<std::pair<int, float>> heard;
        // A hundred frames reach past frame 80, where a sixth sound would fall if the series went
        // on.
        for (const auto& [f, h] : HeardOverFrames(Aimed(id), 100)) {
            EXPECT_EQ(h.wave, K("effect\\T_날라차기.wav")) << id;
            heard.emplace_back(f, h.y);
        }
        EXPECT_EQ(heard, wanted) << id;
    }
}

TEST_F(WindBlastEffectsTest, TheOtherRowsPlayTheirSoundsOnTheirTicks) {
    using plat::codepage::K;
    // Rows with an empty list must stay silent for the whole run.
    const struct {
        int id;
        std::vector<std::pair<int, std::string>> heard;
    } cases[] = {
        {547, {{10, K("effect\\T_바람마법.wav")}}},
        {624, {{1, K("effect\\t_바람방출.wav")}}},
        {621, {{0, K("effect\\풍인.wav")}}},
        {555, {{0, K("effect\\T_에너지방출.wav")}}},
        {551, {}},
        {1204, {}},
        {552, {}},
        {1205, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, std::string>> heard;
        // Level 3 makes the wind spiral launch several primitives, yet its sound is expected once:
        // it belongs to the frame, not to each spiral.
        for (const auto& [f, h] : HeardOverFrames(Aimed(c.id, 3), 100))
            heard.emplace_back(f, h.wave);
        EXPECT_EQ(heard, c.heard) << c.id;
    }
}

TEST_F(WindBlastEffectsTest, ThrownRingsOpenWiderTowardAPointOnTheGround) {
    const struct {
        int id;
        float secondY;
        float firstSize;
        int16_t fadeTick;
    } cases[] = {{552, 0, 3.4f, 0}, {552, -7, 2.4f, 0}, {1205, 0, 3.4f, 99}, {1205, 3, 2.4f, 99}};
    // A second point at y = 0 makes the rings 1 wider, 3.4 against 2.4; a y on either side of 0,
    // -7 or 3, gives the narrow size. The two ids differ in the fade tick.
    for (const auto& c : cases) {
        CVelEffect* e = Aimed(c.id);
        // Set between the launch and the first frame, since the primitive takes its second point
        // when that frame runs.
        e->m_point = PlayerPos() + vector3d{-20, 0, 15};
        // Replaces the player's height, so that the size depends on the case's value alone.
        e->m_point.y = c.secondY;
        const auto prims = Frame(e);
        ASSERT_EQ(prims.size(), 1u) << c.id;
        const CEffectPrim& p = *prims[0];
        EXPECT_EQ(p.m_size, 4.0f);
        EXPECT_EQ(PointText(p.m_offset), PointText(target));
        EXPECT_EQ(PointText(p.m_anchorOffset), PointText(e->m_point));
        // By layer: each ring is 2 lower, turned 90 degrees further and tilted 5 degrees less than
        // the one before.
        const float heights[3] = {13, 11, 9};
        const int spins[3] = {0, 90, 180};
        const int tilts[3] = {55, 50, 45};
        for (int k = 0; k < 3; ++k) {
            const RingSlot& s = p.m_ring[k];
            EXPECT_EQ(s.tick, 0);
            EXPECT_EQ(s.arc, 315);
            EXPECT_EQ(s.alpha, 0);
            EXPECT_EQ(s.extra[1], 0.0f);
            EXPECT_EQ(s.height, heights[k]);
            EXPECT_EQ(s.startAngle, spins[k]);
            // Each layer is 0.2 wider than the last, 3.4, 3.6, 3.8. The sum is not exact in
            // binary, hence the tolerant comparison.
            EXPECT_FLOAT_EQ(s.radius, c.firstSize + 0.2f * F(k)) << c.id << " " << c.secondY;
            EXPECT_EQ(s.tilt, tilts[k]);
            EXPECT_EQ(s.param, c.fadeTick) << c.id;
            for (float h : s.pointHeight)
                EXPECT_EQ(h, 0.0f);
        }
        // A thrown ring uses three of the four slots; the last must stay switched off.
        EXPECT_EQ(p.m_ring[3].active, 0);
    }
}

// Several ids share a handler, so a change to ProcessEffect551 or ProcessEffect553 reaches three
// rows each. The styles checked above are what tells those rows apart.
TEST_F(WindBlastEffectsTest, TheRowsCallBuiltHandlers) {
    ExpectRowsCallBuilt({{547, "ProcessEffect547"},
                         {624, "ProcessEffect624"},
                         {621, "ProcessEffect621"},
                         {551, "ProcessEffect551"},
                         {555, "ProcessEffect551"},
                         {1204, "ProcessEffect551"},
                         {553, "ProcessEffect553"},
                         {769, "ProcessEffect553"},
                         {1206, "ProcessEffect553"},
                         {552, "ProcessEffect552"},
                         {1205, "ProcessEffect1205"}});
}
