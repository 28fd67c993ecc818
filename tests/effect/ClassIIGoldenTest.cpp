/*
 * Compares drawn frames of further effects with stored pictures, each after its own number of
 * ticks. The flow is textures, launch, run, compare, and the textures must be in the folder before
 * the launch. Owner and place are the same for all: the player's account id and position. The seed
 * set before each test keeps random placement repeatable.
 */
#include "EffectFixture.h"

#include "Golden.h"
#include "ImageFiles.h"
#include "state/GameStateIdentity.h"

#include <cmath>
#include <cstdio>

using namespace effect_test;
namespace golden = vel::test::golden;

class ClassIIGoldenTest : public EffectTest {
  protected:
    void SetUp() override {
        EffectTest::SetUp();
        plat::SeedRandom(1);
    }
    /// Textures under the texture folder, each a spot of its own colour.
    void Textures(std::initializer_list<std::pair<std::string, uint32_t>> names) {
        // Names are relative to the texture folder and not to its effect subfolder, because the
        // kunai picture lies under another one.
        for (const auto& [name, rgb] : names) {
            const std::string path = "data/texture/" + name;
            // The extension picks the format: "effect/storm2.tga" is written as a TGA, and a name
            // with any other ending as a 24-bit BMP.
            folder.Write(path, path.ends_with(".tga") ? imagefiles::Tga(16, 16, Spot(16, rgb, true), true, false)
                                                      : imagefiles::Bmp24(16, 16, Spot(16, rgb, true)));
        }
    }
    CEffect* Launch(int id) {
        const vector3d at = PlayerPos();
        return g_effectMgr->LaunchEffect(static_cast<int>(g_identityState.m_accountId), id, at.x, at.y, at.z, 0, -1,
                                         false);
    }
};

TEST_F(ClassIIGoldenTest, ALightSphereAtTickTwoHundred) {
    Textures({{"effect/thunder_center.bmp", 0xFFFFA0}, {"effect/white02.bmp", 0xFFFFFF}});
    ASSERT_NE(Launch(1198), nullptr);
    Run(200);
    EXPECT_TRUE(golden::MatchesGolden("effect/golden/lightsphere1198_200.png", golden::FrameOf(output)));
}

TEST_F(ClassIIGoldenTest, EightKunaiAtTickTen) {
    Textures({{"유저인터페이스/item/쿠나이_독.bmp", 0x80FF80}});
    ASSERT_NE(Launch(981), nullptr);
    Run(10);
    EXPECT_TRUE(golden::MatchesGolden("effect/golden/kunai981_10.png", golden::FrameOf(output)));
}

TEST_F(ClassIIGoldenTest, AWhirlwindKickAtTickThirty) {
    Textures({{"effect/storm2.tga", 0xA0C0FF}, {"effect/cloud11.tga", 0xE0E0FF}});
    ASSERT_NE(Launch(435), nullptr);
    Run(30);
    EXPECT_TRUE(golden::MatchesGolden("effect/golden/stormkick435_30.png", golden::FrameOf(output)));
}

TEST_F(ClassIIGoldenTest, TheBlueVortexWithItsFlashesAtTickSixty) {
    Textures({{"effect/emp shock.tga", 0xFFFFFF}, {"effect/cir0002.tga", 0xFFFFFF}});
    // The flash has 27 numbered pictures, and the two-digit format gives 01 to 27. Each is darker
    // in red and green by 4 than the one before, from 0xBCDCFF down to 0x5474FF. At most 108 is
    // taken off, so neither channel borrows from its neighbour and blue stays at 0xFF.
    for (int i = 1; i <= 27; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "effect/W_bubble%02d.tga", i);
        Textures({{name, 0xC0E0FF - static_cast<uint32_t>(i) * 0x040400}});
    }
    ASSERT_NE(Launch(978), nullptr);
    ASSERT_NE(Launch(979), nullptr);
    Run(60);
    EXPECT_TRUE(golden::MatchesGolden("effect/golden/vortex978_60.png", golden::FrameOf(output)));
}
