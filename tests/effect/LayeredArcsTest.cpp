// Lightning arcs, orbiting spheres and rising glows: the frames of each arc window, the arms'
// headings, the number of spheres from the effect's launch value (NaN and below 1 giving none)
// and their spacing, and the glow's launches on even frames.
#include "LayeredFxFixture.h"

#include <cmath>
#include <limits>

using namespace effect_test;

namespace {

// Each test launches an effect, steps it, and compares the primitives grouped by the frame they
// came on. For random values the test seeds the source with 1 again after the run and draws in the
// order the effect drew. The draws are therefore part of the expectation: adding, dropping or
// swapping one shifts the values after it.
class LayeredArcsTest : public LayeredFxTest {};

} // namespace

TEST_F(LayeredArcsTest, ArcsComeTwoAFrameInTheirWindowWithArmsEveryFortyFiveDegrees) {
    const struct {
        int id;
        std::vector<int> frames;
        bool raised;
    } cases[] = {{781, {0, 1, 2, 3}, true}, {888, {11, 12, 13, 14}, false}, {432, {20, 21, 22, 23}, false}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto by = Frames(e, 40);
        // Comparing the whole list of frames checks both ends of the window. The run of 40 frames
        // goes well past the latest window, 20 to 23, so a late arc fails too.
        ASSERT_EQ(FramesOf(by), c.frames) << c.id;
        for (const auto& [f, prims] : by) {
            ASSERT_EQ(prims.size(), 2u) << c.id;
            for (size_t i = 0; i < 2; ++i) {
                const CEffectPrim& p = *prims[i];
                EXPECT_EQ(p.m_kind, 101);
                EXPECT_EQ(TextureOf(p), Cp("effect\\elec1.tga"));
                for (int k = 0; k < 4; ++k) {
                    // The second arc starts half a turn on: the first has arms at 0, 45, 90 and
                    // 135, the second at 180, 225, 270 and 315, so together they fill the circle.
                    const RingSlot& s = p.m_ring[k];
                    EXPECT_EQ(s.tilt, static_cast<int>(180 * i) + 45 * k) << c.id;
                    EXPECT_EQ(s.arc, c.raised ? 3 : 0) << c.id;
                    // Up is towards smaller y, so the raised arc of 781 lies 5 above the effect.
                    EXPECT_EQ(s.extra[1], c.raised ? e->m_pos.y - 5 : e->m_pos.y) << c.id;
                    EXPECT_EQ(s.extra[4], 20);
                    EXPECT_FLOAT_EQ(s.height, 0.1f);
                    EXPECT_LE(s.extra[3], 0.1f + 1e-6f);
                }
            }
        }
    }
}

TEST_F(LayeredArcsTest, TheBoltPointsAtTheTarget) {
    for (const auto& [dx, heading] : {std::pair{40.0f, 0}, {-40.0f, 180}}) {
        // The point is absolute, so the offset is added to the player's place: 40 along x must
        // give heading 0, and 40 the other way 180.
        const auto by = Frames(StartAt(433, PlayerPos() + vector3d{dx, 0, 0}), 3);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0});
        ASSERT_EQ(by.at(0).size(), 2u);
        plat::SeedRandom(1);
        for (const CEffectPrim* p : by.at(0)) {
            EXPECT_EQ(p->m_kind, 102);
            for (int k = 0; k < 4; ++k) {
                const RingSlot& s = p->m_ring[k];
                EXPECT_EQ(s.tilt, heading) << dx;
                EXPECT_EQ(s.pointHeight[0], k % 2 == 0 ? 0.0f : 180.0f);
                // One draw for each slot, eight over the two primitives, giving 0.20 to 0.25. The
                // check macro evaluates its argument once, so drawing inside it is sound.
                EXPECT_FLOAT_EQ(s.extra[3], 0.2f + 0.01f * static_cast<float>(R() % 6));
            }
        }
    }
}

TEST_F(LayeredArcsTest, TheSphereCountIsTheLaunchValuesWholePartAtMostFive) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The count, the spheres launched, and the bright mark of each (kind 0).
    const struct {
        // Converting NaN or a float beyond the int range straight to int is undefined in C++, and
        // 3e9 is above the largest int, 2147483647.
        float count;
        // The marks fit the number still to come at each sphere. 7 counts 7, 6, 5, 4, 3 and the
        // two above 5 get 20; 12 counts 12 down to 8 and the two above 10 get 21.
        std::vector<int> marks;
    } cases[] = {
        {3.9f, {0, 0, 0}},
        {7, {20, 20, 0, 0, 0}},
        {12, {21, 21, 20, 20, 20}},
        {5, {0, 0, 0, 0, 0}},
        {0, {}},
        {-2, {}},
        {nan, {}},
        {0.99f, {}},
        {3e9f, {21, 21, 21, 21, 21}},
        {-std::numeric_limits<float>::infinity(), {}},
    };
    for (const auto& c : cases) {
        const auto by = Frames(StartAt(228, {c.count, 0, 0}), 2);
        std::vector<int> marks;
        for (const CEffectPrim* p : All(by)) {
            EXPECT_EQ(p->m_kind, 32);
            EXPECT_EQ(p->m_renderFlags, 5u);
            EXPECT_EQ(p->m_ring[0].radius, 2);
            EXPECT_EQ(p->m_ring[0].pointHeight[7], -15);
            EXPECT_EQ(TextureOf(*p), Cp("effect\\thunder_center.bmp"));
            marks.push_back(p->m_ring[0].pointFlag[0]);
        }
        EXPECT_EQ(marks, c.marks) << c.count;
        std::vector<float> angles;
        for (const CEffectPrim* p : All(by))
            angles.push_back(p->m_ring[0].pointHeight[6]);
        // The step is 72 whatever the count, so three spheres stand at 0, 72 and 144. With no
        // spheres this loop checks nothing, and the comparison of the marks is what proves the
        // zero cases.
        for (size_t i = 0; i < angles.size(); ++i)
            EXPECT_EQ(angles[i], 72.0f * static_cast<float>(i)) << "a gap where spheres are missing";
    }
}

TEST_F(LayeredArcsTest, CoinSpheresSpreadEvenlyWhileFewElementSpheresTurnAtRandom) {
    {
        const auto spheres = All(Frames(StartAt(1135, {4, 0, 0}), 1));
        ASSERT_EQ(spheres.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            // Here the step is the circle divided by the count, 360 / 4 = 90, so no gap is left.
            EXPECT_EQ(spheres[i]->m_ring[0].pointHeight[6], 90.0f * static_cast<float>(i));
            EXPECT_EQ(spheres[i]->m_ring[0].radius, 1);
            EXPECT_EQ(spheres[i]->m_ring[0].pointFlag[0], 1);
        }
        EXPECT_EQ(TextureOf(*spheres[0]), Cp("effect\\RL_richs_coin_B\\rcoin1.bmp"));
    }
    {
        const auto spheres = All(Frames(StartAt(629, {8, 0, 0}), 1));
        ASSERT_EQ(spheres.size(), 5u);
        // Over five they stay 72 apart; the first three (8, 7 and 6 to come) are large.
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(spheres[i]->m_ring[0].pointHeight[6], 72.0f * static_cast<float>(i));
            EXPECT_EQ(spheres[i]->m_ring[0].radius, i < 3 ? 2.0f : 1.0f) << i;
        }
    }
    {
        const auto spheres = All(Frames(StartAt(736, {2, 0, 0}), 1));
        ASSERT_EQ(spheres.size(), 2u);
        plat::SeedRandom(1);
        for (size_t i = 0; i < 2; ++i) {
            const RingSlot& s = spheres[i]->m_ring[0];
            // Each sphere takes eight draws in this order: six angles, its turn, then one more
            // angle. The second sphere goes on from the ninth.
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(s.pointHeight[k], static_cast<float>(R() % 360));
            // The random turn is added to the sphere's place and wrapped: a draw of 300 puts the
            // second at (72 + 300) % 360 = 12.
            EXPECT_EQ(s.pointHeight[6], static_cast<float>((72 * static_cast<int>(i) + R() % 360) % 360));
            EXPECT_EQ(s.pointHeight[8], static_cast<float>(R() % 360));
            EXPECT_EQ(s.pointFlag[0], 11);
            EXPECT_EQ(s.radius, 6);
        }
        EXPECT_EQ(TextureOf(*spheres[0]), Cp("effect\\lightning-1.bmp"));
    }
    {
        const auto spheres = All(Frames(StartAt(504, {2, 0, 0}), 1));
        ASSERT_EQ(spheres.size(), 2u);
        EXPECT_EQ(spheres[1]->m_ring[0].pointHeight[7], -14);
        EXPECT_EQ(spheres[1]->m_ring[0].radius, 1.3f);
        EXPECT_EQ(spheres[1]->m_ring[0].pointHeight[10], 1);
    }
}

TEST_F(LayeredArcsTest, TheGlowRisesOnEvenFramesFromFrameZero) {
    for (const auto& [id, wave] :
         {std::pair{456, "effect\\EF_IncAgility.wav"}, {779, "effect\\소울 체인지.wav"}}) {
        // Both ids run in one test and the list only grows, so without this the second would also
        // show the first one's wave.
        sounds.clear();
        const auto by = Frames(Start(id), 10);
        EXPECT_EQ(FramesOf(by), (std::vector<int>{0, 2, 4, 6, 8})) << id;
        // One wave for five launches: the sound is not repeated with each glow.
        EXPECT_EQ(SoundNames(), std::vector<std::string>{wave}) << id;
        const CEffectPrim& p = *by.at(0)[0];
        EXPECT_EQ(p.m_kind, 16);
        EXPECT_EQ(p.m_duration, 50);
        EXPECT_EQ(p.m_maxAlpha, 60);
        EXPECT_EQ(p.m_alphaSpeed, 3);
        EXPECT_EQ(p.m_fadeOutFrame, 30);
        EXPECT_EQ(TextureOf(p), Cp("effect\\ac_center2.tga"));
        plat::SeedRandom(1);
        // Two numbers are drawn before the speed, so they are thrown away here to keep the
        // sequence in step.
        R();
        R();
        const bool strong = id != 456;
        // 456 gives a speed of 0.20 to 0.69, the stronger 779 one of 0.40 to 0.89.
        EXPECT_FLOAT_EQ(p.m_speed, static_cast<float>((strong ? 40 : 20) + R() % 50) / 100) << id;
        EXPECT_FLOAT_EQ(p.m_width, static_cast<float>((strong ? 40 : 20) + R() % 100) / 10) << id;
        // Only the chosen branch draws, so either id uses one number: 0.1 to 0.35 in steps of 0.05
        // for 779, 0.1 to 0.4 in steps of 0.1 for 456.
        EXPECT_FLOAT_EQ(p.m_height, strong ? 0.1f + 0.05f * static_cast<float>(R() % 6)
                                           : 0.1f + 0.1f * static_cast<float>(R() % 4))
            << id;
    }
}
