/*
 * Draws effects for a set number of ticks and compares the last frame with a stored picture. Each
 * test writes its textures first, launches through the manager, runs the ticks and hands the
 * output to the golden check. The random seed is fixed in the set-up, so adding or moving a random
 * draw in an effect can change its picture.
 */
#include "EffectFixture.h"

#include "Golden.h"
#include "ImageFiles.h"
#include "platform/text/Codepage.h"
#include "state/GameStateIdentity.h"

using namespace effect_test;
namespace golden = vel::test::golden;

class ClassGoldenTest : public EffectTest {
  protected:
    // The seed comes after the base set-up, so random numbers drawn there cannot shift the
    // sequence the effects see.
    void SetUp() override {
        EffectTest::SetUp();
        plat::SeedRandom(1);
    }
    CEffect* Launch(int id, int owner) {
        const vector3d at = PlayerPos();
        return g_effectMgr->LaunchEffect(owner, id, at.x, at.y, at.z, 0, -1, false);
    }
    // The account id serves as owner id for effects that belong to the player.
    static int Self() { return static_cast<int>(g_identityState.m_accountId); }
};

TEST_F(ClassGoldenTest, HealRingsAtTickThirty) {
    Textures({{"ring_white.tga", 0xFFFFFF},
              {"alpha_down.tga", 0xC0FFC0},
              {"ring_blue.tga", 0x6080FF},
              {"pok1.tga", 0xFFFFA0},
              {"pok3.tga", 0xFFFFFF}});
    ASSERT_NE(Launch(325, Self()), nullptr);
    Run(30);
    EXPECT_TRUE(golden::MatchesGolden("effect/golden/heal325_30.png", golden::FrameOf(output)));
}

TEST_F(ClassGoldenTest, TheLevel99AuraAtTickSixty) {
    Textures({{"pikapika2.bmp", 0xFFF080}, {"ring_blue.tga", 0x6080FF}});
    folder.Write("data/texture/effect/번개3.bmp", imagefiles::Bmp24(16, 16, Spot(16, 0xC0C0FF, true)));
    // The aura is raised by the manager's own refresh call and not by a plain launch, so the next
    // line looks it up as effect 200 under the player's id.
    g_effectMgr->RefreshLevel99Aura(world->m_player, true, 0);
    ASSERT_NE(g_effectMgr->FindEffect(Self(), 200), nullptr);
    Run(60);
    EXPECT_TRUE(golden::MatchesGolden("effect/golden/level99_60.png", golden::FrameOf(output)));
}

TEST_F(ClassGoldenTest, AMagicFloorWithChainsAtTickOneHundred) {
    Textures({{"hero_011.tga", 0x60A0FF},
              {"hero_001.tga", 0x80C0FF},
              {"hero_021.tga", 0x4080FF},
              {"hero_002.tga", 0xA0D0FF},
              {"hero_031.tga", 0x2060FF},
              {"hero_003.tga", 0xC0E0FF},
              {"hero_005.tga", 0xFFD080},
              {"cloud11.tga", 0xFFA0A0}});
    // Both effects share one picture and one random sequence, and both are launched with owner 0
    // instead of the player.
    ASSERT_NE(Launch(1025, 0), nullptr);
    ASSERT_NE(Launch(1024, 0), nullptr);
    Run(100);
    EXPECT_TRUE(golden::MatchesGolden("effect/golden/magicfloor100.png", golden::FrameOf(output)));
}

TEST_F(ClassGoldenTest, ThePoisonCloudAtTickOneHundredTwenty) {
    Textures({{"new_cloud_kill/ef_cloud_circle.tga", 0x60D040},
              {"new_cloud_kill/ef_cloud_kill.tga", 0x80E060},
              {"new_cloud_kill/ef_comm_lightning_cloud.tga", 0xD0FFA0}});
    ASSERT_NE(Launch(1196, Self()), nullptr);
    Run(120);
    EXPECT_TRUE(golden::MatchesGolden("effect/golden/poisoncloud120.png", golden::FrameOf(output)));
}
