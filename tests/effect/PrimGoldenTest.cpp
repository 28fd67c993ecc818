// Primitive kinds drawn on the fixture map, one frame per logic tick with the random source at 1,
// against their committed pictures.
#include "PrimFixture.h"

#include "Golden.h"

using namespace effect_test;
namespace golden = vel::test::golden;

class PrimGoldenTest : public PrimTest {
  protected:
    void SetUp() override {
        PrimTest::SetUp();
        WriteTextures();
        plat::SeedRandom(1);
    }
    /// Launches the preset, runs `ticks` ticks with a drawn frame each and compares the last.
    ::testing::AssertionResult Shot(int kind, const char* preset, int ticks, const char* picture) {
        CVelEffect* master = nullptr;
        CEffectPrim* p = Launch(kind, preset, &master);
        if (!p)
            return ::testing::AssertionFailure() << "no primitive";
        for (int t = 0; t < ticks; ++t) {
            // Screen-space kinds stand on the owner's screen point.
            float x = 0, y = 0, rhw = 0;
            g_renderer->ProjectPoint(master->m_pos, mode->m_view->GetViewMatrix(), &x, &y, &rhw);
            master->m_strPos = {x, y, rhw};
            Run(1);
        }
        return golden::MatchesGolden(std::string("effect/golden/") + picture, golden::FrameOf(output));
    }
};

TEST_F(PrimGoldenTest, AScreenRingAtTickTen) { EXPECT_TRUE(Shot(4, "ring", 10, "prim4_10.png")); }

TEST_F(PrimGoldenTest, ACastCircleAtTickFortyFive) { EXPECT_TRUE(Shot(23, "cast", 45, "prim23_45.png")); }

TEST_F(PrimGoldenTest, ThreePointModesAtTickFortyFive) {
    EXPECT_TRUE(Shot(60, "modes", 45, "prim60_45.png"));
}

TEST_F(PrimGoldenTest, ARainbowAtTickOneHundredEighty) {
    EXPECT_TRUE(Shot(93, "arc", 180, "prim93_180.png"));
}

TEST_F(PrimGoldenTest, AnOrbOfStyleTwentyOneAtTickOneHundred) {
    EXPECT_TRUE(Shot(32, "style21", 100, "prim32_100.png"));
}

TEST_F(PrimGoldenTest, AHaloAtTickThirty) { EXPECT_TRUE(Shot(68, "glow", 30, "prim68_30.png")); }

TEST_F(PrimGoldenTest, ASpiralColumnAtTickTwenty) { EXPECT_TRUE(Shot(136, "column", 20, "prim136_20.png")); }

TEST_F(PrimGoldenTest, AFlickeringSparkAtTickTen) { EXPECT_TRUE(Shot(156, "spark", 10, "prim156_10.png")); }

TEST_F(PrimGoldenTest, FourFlipBooksAtTickTwelve) { EXPECT_TRUE(Shot(140, "books", 12, "prim140_12.png")); }
