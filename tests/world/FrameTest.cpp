#include "WorldFixture.h"
#include "WorldFrames.h"

#include "Golden.h"
#include "mode/game/FrameTicks.h"
#include "world/View.h"

// The fixture map drawn by the camera into a memory frame: ground with light maps, water over
// the lake, the near tower, compared byte for byte with the committed image.
TEST_F(WorldTest, FixtureFrameMatchesTheCommittedImage) {
    WriteScene(maps::SceneSpec{});
    CGameMode& m = world_frames::WithViewLoaded(MakeMode("velmor.rsw"));
    ASSERT_TRUE(boxes.empty());
    world_frames::DrawSettledFrames(m);
    EXPECT_TRUE(
        vel::test::golden::MatchesGolden("world/golden/velmor.png", vel::test::golden::FrameOf(output)));
}
