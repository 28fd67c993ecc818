// Layered skill effects drawn round the player on the fixture map, one frame per logic tick,
// against committed pictures: fog sheets hanging round the player and a one-sprite animation.
#include "SkillFxFixture.h"

#include "Golden.h"
#include "ImageFiles.h"
#include "Sprites.h"

using namespace effect_test;

namespace {

class LayeredFxGoldenTest : public SkillFxTest {};

} // namespace

TEST_F(LayeredFxGoldenTest, FogSheetsAtTickOneHundredTwenty) {
    const uint32_t greys[3] = {0xC0C8D8, 0xA8B8C8, 0xD8D0C0};
    for (int i = 0; i < 3; ++i)
        folder.Write("data/texture/effect/fog" + std::to_string(i + 1) + ".tga",
                     imagefiles::Tga(16, 16, Spot(16, greys[i], true), true, false));
    Shoot(515, 120, "layered515_120.png");
}

TEST_F(LayeredFxGoldenTest, CastlingSpriteAtTickTen) {
    // A gold ring standing on the player, twelve frames long: a sprite that plays once at two
    // ticks a frame still shows on tick 10.
    constexpr int kSide = 96;
    vel::test::SprFile spr;
    vel::test::SprTrueImage ring;
    ring.width = ring.height = kSide;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
            const float d = dx * dx + dy * dy;
            ring.argb.push_back(d < 1 && d > 0.45f ? 0xFFFFC840u : 0u);
        }
    spr.trueColour.push_back(ring);
    vel::test::ActFile act;
    std::vector<vel::test::ActMotionDef> frames(12);
    for (vel::test::ActMotionDef& m : frames) {
        vel::test::ActClip c;
        c.x = -kSide / 2;
        c.y = -kSide;
        c.sprIndex = 0;
        c.type = 1;
        c.width = c.height = kSide;
        m.clips = {c};
    }
    act.actions.push_back(frames);
    const std::string base = "data/sprite/이팩트/캐슬링";
    folder.Write(base + ".act", act.Bytes());
    folder.Write(base + ".spr", spr.Bytes());
    Shoot(570, 10, "layered570_10.png");
}
