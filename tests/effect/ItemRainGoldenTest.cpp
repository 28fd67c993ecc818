// The rain of bottles round the player on the fixture map, one frame per logic tick, against a
// committed picture.
#include "SkillFxFixture.h"

#include "Golden.h"
#include "ImageFiles.h"

#include <cmath>

using namespace effect_test;
namespace golden = vel::test::golden;

namespace {

/// A bottle of the colour on black (the rain adds its images to the scene): a round body, a
/// narrow neck and a pale cork.
std::vector<uint32_t> BottlePicture(int side, uint32_t rgb) {
    std::vector<uint32_t> px;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(side) * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(side) * 2 - 1;
            const bool body = std::hypot(u, v - 0.35f) < 0.55f;
            const bool neck = std::fabs(u) < 0.18f && v > -0.75f && v <= 0.0f;
            const bool cork = std::fabs(u) < 0.22f && v > -0.95f && v <= -0.75f;
            px.push_back(cork ? 0xFFD0B090u : body || neck ? 0xFF000000u | rgb : 0xFF000000u);
        }
    return px;
}

class ItemRainGoldenTest : public SkillFxTest {};

} // namespace

TEST_F(ItemRainGoldenTest, BottlesRainRoundThePlayerAtTickSixty) {
    const struct {
        const char* name;
        uint32_t rgb;
    } bottles[] = {{"화염병", 0xFF7020}, {"염산병", 0x70FF40}, {"알코올", 0x80C0FF}};
    for (const auto& b : bottles)
        folder.Write(std::string("data/texture/유저인터페이스/item/") + b.name + ".bmp",
                     imagefiles::Bmp24(16, 16, BottlePicture(16, b.rgb)));
    ASSERT_NE(LaunchOn(OwnerKind::Player, 575), nullptr);
    plat::SeedRandom(1);
    Run(60);
    EXPECT_TRUE(golden::MatchesGolden("effect/golden/itemrain575_60.png", golden::FrameOf(output)));
}
