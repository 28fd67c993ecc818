/*
 * Drives two effects through the effect manager for a fixed number of logic ticks and compares the
 * drawn frame with committed pictures. Each test first writes its own images (and one animation
 * file) into the fixture's folder, then seeds the random source, launches at the player's place
 * and steps the game. The seed must be set before the launch, since draws taken from another
 * starting point could change the picture.
 */
#include "EffectFixture.h"

#include "Golden.h"
#include "ImageFiles.h"
#include "effect/EmitterEffect.h"
#include "effect/StrEffect.h"
#include "state/GameStateIdentity.h"

using namespace effect_test;
namespace golden = vel::test::golden;

class EffectGoldenTest : public EffectTest {
  protected:
    /// One logic tick and one drawn frame, as the game mode runs them.
    void Tick() { Run(1); }
};

TEST_F(EffectGoldenTest, AnEmitterAtTickOneHundredTwenty) {
    folder.Write("data/texture/smoke2.bmp", imagefiles::Bmp24(16, 16, Spot(16, 0xC0D0FF, false)));
    plat::SeedRandom(1);
    const vector3d at = PlayerPos();
    auto* e =
        dynamic_cast<CEmitterEffect*>(g_effectMgr->LaunchEffect(0, 974, at.x, at.y, at.z, 0, -1, false));
    ASSERT_NE(e, nullptr);
    for (int tick = 0; tick < 120; ++tick)
        Tick();
    EXPECT_GT(e->LiveCount(), 0);
    EXPECT_TRUE(golden::MatchesGolden("effect/golden/emitter120.png", golden::FrameOf(output)));
}

TEST_F(EffectGoldenTest, AnStrEffectAtFramesZeroFifteenThirty) {
    folder.Write("data/texture/effect/ring.bmp", imagefiles::Bmp24(16, 16, Spot(16, 0xFFA040, false)));
    folder.Write("data/texture/effect/dot.bmp", imagefiles::Bmp24(16, 16, Spot(16, 0x40FFA0, false)));
    maps::StrKey base, turn, end;
    base.ax[0] = base.ax[2] = -90, base.ax[1] = base.ax[3] = 90;
    base.ay[0] = base.ay[1] = -90, base.ay[2] = base.ay[3] = 90;
    turn.frame = 0;
    turn.type = 1;
    turn.x = 6.0f, turn.y = -4.0f;
    turn.u = turn.v = turn.us = turn.vs = 0;
    // This key sits on frame 0 beside the base key but has type 1. Corners and texture values are
    // zeroed, leaving only x, y, the angle and the fourth colour component to carry anything.
    for (int i = 0; i < 4; ++i)
        turn.ax[i] = turn.ay[i] = 0, turn.rgba[i] = i == 3 ? -4 : 0;
    turn.angle = 20;
    end.frame = 40;
    maps::StrKey late = base;
    late.frame = 15;
    late.x = 200;
    late.rgba[1] = 80;
    maps::StrFile f;
    f.layers = {maps::StrLayer{{"ring"}, 0}, maps::StrLayer{{"ring"}, 0}, maps::StrLayer{{"dot"}, 0}};
    f.layerKeys = {{base, end}, {base, turn, end}, {late, end}};
    folder.Write("data/texture/effect/cloudh.str", f.Build());
    plat::SeedRandom(1);
    const vector3d at = PlayerPos();
    ASSERT_NE(g_effectMgr->LaunchEffect(static_cast<int>(g_identityState.m_accountId), 1012, at.x, at.y, at.z, 0,
                                        -1, false),
              nullptr);
    const int shots[] = {0, 15, 30};
    int frame = 0;
    for (int shot : shots) {
        // The bound is inclusive, so picture n is taken after n + 1 ticks: 1, 16 and 31 in all.
        while (frame <= shot) {
            Tick();
            ++frame;
        }
        EXPECT_TRUE(golden::MatchesGolden("effect/golden/str" + std::to_string(shot) + ".png",
                                          golden::FrameOf(output)))
            << "frame " << shot;
    }
}
