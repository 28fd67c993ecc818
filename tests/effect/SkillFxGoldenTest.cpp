// Skill effects drawn over the player on the fixture map, one frame per logic tick, against
// committed pictures: a heal, a magnum break, a blue casting ring, a heal column and a wide magic
// circle.
#include "SkillFxFixture.h"

#include "Golden.h"
#include "ImageFiles.h"

using namespace effect_test;

namespace {

class SkillFxGoldenTest : public SkillFxTest {};

} // namespace

TEST_F(SkillFxGoldenTest, HealAtTickThirty) {
    Textures({{"alpha_down.tga", 0x40C0FF}});
    Shoot(14, 30, "skill14_30.png");
}

TEST_F(SkillFxGoldenTest, MagnumBreakAtTickTen) {
    folder.Write("data/texture/effect/대폭발.tga",
                 imagefiles::Tga(16, 16, Spot(16, 0xFF8030, true), true, false));
    Textures({{"ring_yellow.tga", 0xFFE040}});
    Shoot(17, 10, "skill17_10.png");
}

TEST_F(SkillFxGoldenTest, BlueCastingRingAtTickThirty) {
    Textures({{"ring_blue.tga", 0x6080FF}});
    Shoot(54, 30, "skill54_30.png");
}

TEST_F(SkillFxGoldenTest, HealColumnAtTickThirty) {
    Textures({{"ring_white.tga", 0xE0F0FF}, {"pok1.tga", 0xFFFFA0}, {"pok3.tga", 0xFFFFFF}});
    Shoot(313, 30, "skill313_30.png");
}

TEST_F(SkillFxGoldenTest, WideMagicCircleAtTickSixty) {
    Textures({{"mjin2.tga", 0x80A0FF},
              {"mjin.tga", 0x6080FF},
              {"pikapika2.bmp", 0xFFFFC0},
              {"ring_blue.tga", 0x6080FF}});
    Shoot(650, 60, "skill650_60.png");
}
