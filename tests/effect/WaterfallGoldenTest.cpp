// A waterfall standing on the player on the fixture map, one frame per logic tick, against a
// committed picture: its falling sheets and the spray drifting up round its foot.
#include "SkillFxFixture.h"

#include "Golden.h"
#include "ImageFiles.h"

using namespace effect_test;
namespace golden = vel::test::golden;

namespace {

/// Water running down in streaks of the colour, each sheet's streaks a little apart from the
/// next sheet's so that the three frames flow.
std::vector<uint32_t> WaterSheet(int side, uint32_t rgb, int shift) {
    std::vector<uint32_t> px;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int streak = (x * 5 + shift + (y / 4) % 3) % 7;
            const uint32_t light = streak < 3 ? 255u : 150u;
            auto c = [&](int at) { return (((rgb >> at) & 0xFFu) * light / 255u) << at; };
            px.push_back((light << 24) | c(16) | c(8) | c(0));
        }
    return px;
}

class WaterfallGoldenTest : public SkillFxTest {};

} // namespace

TEST_F(WaterfallGoldenTest, WaterfallAtTickOneHundred) {
    for (int i = 1; i <= 3; ++i)
        folder.Write("data/texture/effect/waterfall1" + std::to_string(i) + ".tga",
                     imagefiles::Tga(16, 16, WaterSheet(16, 0x80B8FF, i * 2), true, false));
    folder.Write("data/texture/effect/freeze_a_small.bmp", imagefiles::Bmp24(16, 16, Spot(16, 0xE0F0FF, true)));
    folder.Write("data/texture/effect/waterp1.tga",
                 imagefiles::Tga(16, 16, Spot(16, 0xC0E0FF, true), true, false));
    ASSERT_NE(LaunchOn(OwnerKind::Player, 349), nullptr);
    plat::SeedRandom(1);
    Run(100);
    EXPECT_TRUE(golden::MatchesGolden("effect/golden/waterfall349_100.png", golden::FrameOf(output)));
}
