// Act-sprite, billboard, sphere and ground-mark primitives on the fixture map, one frame per
// logic tick with the random source at 1, against their committed pictures.
#include "PrimActSpriteFixture.h"

#include "Golden.h"
#include "platform/time/Random.h"

using namespace effect_test;
namespace golden = vel::test::golden;

class PrimGoldenIITest : public PrimActSpriteTest {
  protected:
    void SetUp() override {
        PrimActSpriteTest::SetUp();
        plat::SeedRandom(1);
    }
    ::testing::AssertionResult Shot(int kind, const char* preset, int ticks, const char* picture) {
        if (!Launch(kind, preset))
            return ::testing::AssertionFailure() << "no primitive";
        for (int t = 0; t < ticks; ++t)
            Run(1);
        return golden::MatchesGolden(std::string("effect/golden/") + picture, golden::FrameOf(output));
    }
};

TEST_F(PrimGoldenIITest, ASparkWithAThreeRecordTrailAtTickTwenty) {
    EXPECT_TRUE(Shot(5, "spark", 20, "prim5_20.png"));
}

TEST_F(PrimGoldenIITest, ABillboardFacingTheCamera) { EXPECT_TRUE(Shot(15, "face", 30, "prim15_30.png")); }

TEST_F(PrimGoldenIITest, ASphereAtTickThirty) { EXPECT_TRUE(Shot(14, "sphere", 30, "prim14_30.png")); }

TEST_F(PrimGoldenIITest, TheGroundMarkOnTheFixtureGround) {
    EXPECT_TRUE(Shot(112, "mark", 30, "prim112_30.png"));
}
