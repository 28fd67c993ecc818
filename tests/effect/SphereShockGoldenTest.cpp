// A radial shockwave spreading from the player and a sphere of light points gathering on it, drawn
// on the fixture map one frame per logic tick against committed pictures.
#include "SkillFxFixture.h"

#include "Golden.h"
#include "ImageFiles.h"

using namespace effect_test;
namespace golden = vel::test::golden;

namespace {

class SphereShockGoldenTest : public SkillFxTest {
  protected:
    /// A soft spot of the colour under the effect folder.
    void SpotTexture(const std::string& name, uint32_t rgb) {
        const std::string path = "data/texture/effect/" + name;
        folder.Write(path, path.ends_with(".tga") ? imagefiles::Tga(16, 16, Spot(16, rgb, true), true, false)
                                                  : imagefiles::Bmp24(16, 16, Spot(16, rgb, true)));
    }
    void ShootEffect(int id, int ticks, const std::string& picture) {
        ASSERT_NE(LaunchOn(OwnerKind::Player, id), nullptr);
        plat::SeedRandom(1);
        Run(ticks);
        EXPECT_TRUE(golden::MatchesGolden("effect/golden/" + picture, golden::FrameOf(output)));
    }
};

} // namespace

TEST_F(SphereShockGoldenTest, ShockwaveAtTickTwenty) {
    SpotTexture("shockwave_c.bmp", 0xA0D0FF);
    ShootEffect(896, 20, "shockwave896_20.png");
}

TEST_F(SphereShockGoldenTest, GatheringLightSphereAtTickEighty) {
    // The sphere is wider than the view: at tick 80 its points are still streaks drifting in from
    // all round, some already over the map.
    SpotTexture("alpha_center.tga", 0xFFFFFF);
    ShootEffect(882, 80, "lightsphere882_80.png");
}
