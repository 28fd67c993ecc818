// Flying notes, note marks, pointing lines and line bursts: the ticks that launch, the kinds,
// textures and layer words, the paths held within a turn, the random words drawn again from the
// seeded source in the order the effects draw them.
#include "NewerFxFixture.h"

#include "effect/skill/NewerFx.h"

#include <limits>

using namespace effect_test;

namespace {

class NotesLinesEffectsTest : public NewerFxTest {
  protected:
    /// The effect the player's skill launches at a monster 20 units away along +x (heading 0) or
    /// +z (heading 90).
    CVelEffect* StartAimed(int id, bool alongZ = false) {
        return StartSkillAt(id, PlayerPos() + (alongZ ? vector3d{0, 0, 20} : vector3d{20, 0, 0}));
    }
    /// The heading toward +z as the angle table finds it.
    static int16_t HeadingAlongZ() {
        // The expected heading comes from the same function that turns effects toward a target, so
        // the tests compare like with like and do not depend on how its table rounds 90 degrees.
        int16_t a = 0;
        VectorToAngle(0, 20, &a);
        return a;
    }
    /// A whole-degree value brought into 0..359.
    static float Turn(int degrees) { return F(((degrees % 360) + 360) % 360); }
};

} // namespace

TEST_F(NotesLinesEffectsTest, NotesFlyOnTicksZeroTenAndTwentyOnly) {
    // 854 and 858 launch a pointing line (kind 154) ahead of their two notes, but on frame 0 only;
    // ticks 10 and 20 bring notes alone. 969 launches four notes each time.
    const struct {
        int id;
        std::vector<int> frame0Kinds, laterKinds;
    } cases[] = {
        {969, {170, 170, 170, 170}, {170, 170, 170, 170}},
        {854, {154, 155, 155}, {155, 155}},
        {858, {154, 155, 155}, {155, 155}},
    };
    for (const auto& c : cases) {
        // Running 200 frames, far past the last expected launch at 20, is what shows that no
        // fourth round follows.
        const auto by = Frames(StartAimed(c.id), 200);
        EXPECT_EQ(FramesOf(by), (std::vector<int>{0, 10, 20})) << c.id;
        EXPECT_EQ(KindsOf(by.at(0)), c.frame0Kinds) << c.id;
        EXPECT_EQ(KindsOf(by.at(10)), c.laterKinds) << c.id;
        EXPECT_EQ(KindsOf(by.at(20)), c.laterKinds) << c.id;
        // The notes alternate their two pictures in the order the row calls them.
        for (const auto& [f, prims] : by) {
            // The line of kind 154 is left out because it carries its own texture; counted in, it
            // would shift which picture the even and odd places expect.
            std::vector<std::string> notes;
            for (const CEffectPrim* p : prims)
                if (p->m_kind != 154)
                    notes.push_back(TextureOf(*p));
            std::vector<std::string> want;
            for (size_t n = 0; n < notes.size(); ++n)
                want.push_back(n % 2 == 0 ? "effect\\melody_a.bmp" : "effect\\melody_b.bmp");
            EXPECT_EQ(notes, want) << c.id << "@" << f;
        }
    }
}

TEST_F(NotesLinesEffectsTest, NoteFlightWordsReplayWithPathsWithinATurn) {
    CVelEffect* e = StartAimed(969);
    const CEffectPrim& p = *Frame(e).at(0);
    EXPECT_EQ(LayersOn(p), "1111");
    EXPECT_EQ(p.m_size, 0.0f);
    // Goes back to the seed so that R() repeats the numbers the effect drew. The reads below must
    // keep the effect's order, for each layer height, radius and then four turns, or every later
    // comparison is off.
    plat::SeedRandom(1);
    for (int k = 0; k < 4; ++k) {
        const RingSlot& s = p.m_ring[k];
        // The remainder of 21 gives 0 to 20, so the height lies between 0.400 and 0.420 and the
        // radius on the next line between 3 and 5.
        EXPECT_EQ(s.height, F(R() % 21) * 0.001f + 0.4f) << k;
        EXPECT_EQ(s.radius, F(R() % 21) * 0.1f + 3) << k;
        // Each of the four wobble points draws its own turn.
        const float a = Turn(R() % 360);
        const float b = Turn(R() % 360);
        const float c = Turn(R() % 360);
        const float d = Turn(R() % 360);
        // Ten points in two halves of five, each going 0, two random turns, 180, 180. Only points
        // 1, 2, 6 and 7 wobble; the ends are fixed.
        const float want[10] = {0, a, b, 180, 180, 0, c, d, 180, 180};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(s.pointHeight[i], want[i]) << k << "/" << i;
            EXPECT_GE(s.pointHeight[i], 0.0f);
            EXPECT_LT(s.pointHeight[i], 360.0f);
        }
        EXPECT_EQ(s.tilt, 0);
        EXPECT_EQ(s.pointFlag[0], 1);
        // Orb B flies from the layer position, orb A from extra[6..8]: both 5 units up.
        EXPECT_EQ(PointText(LayerPos(s)), PointText({0, -5, 0}));
        EXPECT_EQ(PointText({s.extra[6], s.extra[7], s.extra[8]}), PointText({0, -5, 0}));
        EXPECT_EQ(PointText({s.extra[3], s.extra[4], s.extra[5]}), PointText({0, 0, 0}));
    }
}

TEST_F(NotesLinesEffectsTest, NoteFanPathsStayWithinFortyFiveDegreesOfTheTarget) {
    // Heading 0: a path 45 degrees to one side comes out as 315 after the turn is brought round.
    CVelEffect* e = StartAimed(858);
    const auto launched = Frame(e);
    ASSERT_EQ(launched.size(), 3u);
    const CEffectPrim& line = *launched[0];
    EXPECT_EQ(line.m_ring[0].pointFlag[0], 1);
    // The replay for the notes starts right at the seed, so the line launched before them must not
    // draw any number. The second note's draws follow directly on the first's, which is why the
    // loop does not reseed.
    plat::SeedRandom(1);
    for (const CEffectPrim* fan : {launched[1], launched[2]}) {
        EXPECT_EQ(LayersOn(*fan), "1000");
        const RingSlot& s = fan->m_ring[0];
        EXPECT_EQ(s.height, F(R() % 21) * 0.01f + 0.8f);
        EXPECT_EQ(s.radius, F(R() % 21) * 0.1f + 3);
        // The remainder less 45 lies in -45 to 45, and Turn lifts the negative ones: -30 becomes
        // 330. The first declarator is evaluated before the second, which keeps the draw order.
        // Here each drawn angle serves two neighbouring points, where 969 draws one for each.
        const float first = Turn(R() % 91 - 45), second = Turn(R() % 91 - 45);
        EXPECT_EQ(s.pointHeight[1], first);
        EXPECT_EQ(s.pointHeight[2], first);
        EXPECT_EQ(s.pointHeight[6], second);
        EXPECT_EQ(s.pointHeight[7], second);
        for (int i : {1, 6})
            EXPECT_TRUE(s.pointHeight[i] <= 45 || s.pointHeight[i] >= 315) << s.pointHeight[i];
        EXPECT_EQ(s.pointFlag[0], 1);
    }
}

TEST_F(NotesLinesEffectsTest, TheNoteMarkFloatsOnceOverTheSinger) {
    for (const auto& [id, twinkle] : {std::pair{856, 0}, std::pair{860, 1}}) {
        CVelEffect* e = Start(id);
        const auto by = Frames(e, 300);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << id;
        ASSERT_EQ(KindsOf(by.at(0)), std::vector<int>{156}) << id;
        const CEffectPrim& p = *by.at(0)[0];
        EXPECT_EQ(TextureOf(p), "effect\\melody_a.bmp");
        EXPECT_EQ(LayersOn(p), "1000");
        const RingSlot& s = p.m_ring[0];
        // Start seeds after the launch, so the start angle has to be the very first number the
        // mark draws on its first frame.
        plat::SeedRandom(1);
        EXPECT_EQ(s.startAngle, R() % 360) << id;
        EXPECT_EQ(s.radius, 6.0f);
        EXPECT_EQ(s.alpha, 120);
        EXPECT_EQ(s.arc, 45);
        EXPECT_EQ(s.extra[0], e->m_pos.x);
        EXPECT_EQ(s.extra[2], e->m_pos.z);
        // Up is negative y, so this is the sprite's height six units above the effect.
        EXPECT_EQ(s.extra[7], e->m_pos.y - 6);
        EXPECT_EQ(s.pointFlag[1], twinkle) << id;
    }
}

TEST_F(NotesLinesEffectsTest, ThePointingLineTurnsToTheTarget) {
    // Aimed along +z and not +x, because +x is heading 0 and a line that was never turned would
    // then pass as well.
    const auto by = Frames(StartAimed(863, true), 300);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    ASSERT_EQ(KindsOf(by.at(0)), std::vector<int>{154});
    const CEffectPrim& p = *by.at(0)[0];
    EXPECT_EQ(TextureOf(p), "effect\\line3.tga");
    EXPECT_EQ(LayersOn(p), "1000");
    const RingSlot& s = p.m_ring[0];
    EXPECT_EQ(s.tilt, HeadingAlongZ());
    EXPECT_EQ(s.radius, 100.0f);
    EXPECT_EQ(s.height, 5.0f);
    EXPECT_EQ(s.pointHeight[0], 50.0f);
    EXPECT_EQ(s.pointHeight[2], 80.0f);
    EXPECT_EQ(s.pointFlag[0], 2);
}

TEST_F(NotesLinesEffectsTest, LineBurstsSpreadBelowThenAboveTheLine) {
    const struct {
        int id;
        const char* texture;
        uint32_t flags;
        float low, high;           ///< the lines' height factor
        float reachLow, reachHigh; ///< segment 2
        int flagLow, flagHigh;
        float lenLow, lenHigh; ///< segment 3
    } cases[] = {
        {893, "effect\\line3.tga", 5, 0.3f, 0.6f, 20, 50, 30, 32, 1.5f, 3.5f},
        {836, "effect\\throw.bmp", 0x201, 0.5f, 1.0f, 40, 70, 10, 12, 1.0f, 2.0f},
        {904, "effect\\throw.bmp", 0x201, 0.5f, 1.0f, 40, 70, 10, 12, 1.0f, 2.0f},
    };
    // Each id launches eight bursts of four lines on frame 0. The values are random, so they are
    // checked against their ranges instead of being drawn again from the seed.
    for (const auto& c : cases) {
        const auto by = Frames(StartAimed(c.id, true), 300);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << c.id;
        const auto& prims = by.at(0);
        // The parentheses matter: they make eight elements of value 56, while braces would make a
        // list of the two numbers 8 and 56.
        ASSERT_EQ(KindsOf(prims), std::vector<int>(8, 56)) << c.id;
        for (size_t n = 0; n < prims.size(); ++n) {
            const CEffectPrim& p = *prims[n];
            EXPECT_EQ(TextureOf(p), c.texture) << c.id;
            EXPECT_EQ(p.m_renderFlags, c.flags) << c.id;
            EXPECT_EQ(LayersOn(p), "1111");
            for (const RingSlot& s : p.m_ring) {
                const float spread = s.pointHeight[0];
                // Bursts alternate in launch order: the even ones spread -25 to -15 to one side of
                // the line, the odd ones 15 to 25 to the other.
                if (n % 2 == 0)
                    EXPECT_TRUE(spread >= -25 && spread <= -15) << c.id << " " << spread;
                else
                    EXPECT_TRUE(spread >= 15 && spread <= 25) << c.id << " " << spread;
                EXPECT_TRUE(s.pointHeight[1] >= 0 && s.pointHeight[1] < 200);
                // The small slack on both ends absorbs float rounding when a random step lands
                // exactly on a limit such as 0.3 or 0.6.
                EXPECT_TRUE(s.height >= c.low - 1e-6f && s.height <= c.high + 1e-6f)
                    << c.id << " " << s.height;
                EXPECT_TRUE(s.pointHeight[2] >= c.reachLow && s.pointHeight[2] <= c.reachHigh) << c.id;
                EXPECT_TRUE(s.pointFlag[0] >= c.flagLow && s.pointFlag[0] <= c.flagHigh) << c.id;
                EXPECT_TRUE(s.pointHeight[3] >= c.lenLow - 1e-6f && s.pointHeight[3] <= c.lenHigh + 1e-6f);
                EXPECT_EQ(s.radius, 100.0f);
                EXPECT_EQ(s.tilt, HeadingAlongZ());
                EXPECT_EQ(s.alpha, 0);
            }
        }
    }
}

TEST_F(NotesLinesEffectsTest, TheRowsOfTheNotesAndLinesCallBuiltHandlers) {
    // Several ids share a handler name, so every pair is looked up in the row of its own id; a
    // name present in another row does not help.
    ExpectRowsCallBuilt({{969, "ProcessEffect969"},
                         {854, "ProcessEffect854"},
                         {854, "ProcessEffect854Notes"},
                         {858, "ProcessEffect854Notes"},
                         {863, "ProcessEffect854"},
                         {856, "ProcessEffect856"},
                         {860, "ProcessEffect856"},
                         {893, "ProcessEffect893"},
                         {836, "ProcessEffect836"},
                         {904, "ProcessEffect836"}});
}

TEST_F(NotesLinesEffectsTest, RowNumbersPastAByteAndATargetWithoutAPlaceStayInRange) {
    // A style past the byte's range is held at its end; a target that is no place points the
    // line and the notes the way a zero direction does, 180 degrees.
    const struct {
        // The row number goes in as a call argument and comes out in a byte: -1 is held at 0 and
        // 300 at 255, while 2 passes unchanged.
        int variant;
        float targetX;
        int flag;
        int16_t heading;
    } cases[] = {{-1, 20, 0, 0},
                 {2, 20, 2, 0},
                 {300, 20, 255, 0},
                 {1, std::numeric_limits<float>::quiet_NaN(), 1, 180}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(863);
        // Overwrites the target directly, which lets the last case give a NaN coordinate that no
        // real position would supply.
        e->m_param = PlayerPos() + vector3d{c.targetX, 0, 0};
        EffectCall call;
        call.args[0] = c.variant;
        call.texts[0] = "effect\\line3.tga";
        // Both builders run inside one LaunchedBy, so the result holds only what they added and in
        // the order they were called: the line at 0, the notes at 1.
        const auto launched = LaunchedBy(*e, [&] {
            EXPECT_TRUE(newer_fx::ProcessPointingLine(*e, call));
            EXPECT_TRUE(newer_fx::ProcessNoteFan(*e, call));
        });
        ASSERT_EQ(launched.size(), 2u) << c.variant;
        for (const CEffectPrim* p : launched) {
            EXPECT_EQ(p->m_ring[0].pointFlag[0], c.flag) << c.variant;
            EXPECT_EQ(p->m_ring[0].tilt, c.heading) << c.variant;
        }
        // A NaN fails both comparisons, so this also shows that the bad target did not leak into
        // the path angles.
        for (int i = 0; i < 10; ++i) {
            EXPECT_GE(launched[1]->m_ring[0].pointHeight[i], 0.0f);
            EXPECT_LT(launched[1]->m_ring[0].pointHeight[i], 360.0f);
        }
    }
}
