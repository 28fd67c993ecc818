// The beam, bolt, fence and sign kinds drawn on the fixture map, one frame per logic tick with the
// random source at 1, against their committed pictures.
#include "PrimFixture.h"

#include "Golden.h"

#include <cstdio>

using namespace effect_test;
namespace golden = vel::test::golden;

// Each test writes small textures made in code, launches a preset, runs a set number of ticks and
// compares the last frame with a stored picture. The pictures depend on the random numbers taken
// by launches, ticks and draws, so the seed, the launch and the one frame per tick must keep their
// order.
class PrimTubeGoldenTest : public PrimTest {
  protected:
    void SetUp() override {
        PrimTest::SetUp();
        WriteTextures();
        std::vector<uint32_t> bolt;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The brightness peaks at 255 in rows 7 and 8 and falls by 34 a row to 17 at the
                // top and bottom.
                const auto f = static_cast<uint32_t>(255 - (y < 8 ? 7 - y : y - 8) * 34);
                bolt.push_back(0xFF000000u | f << 16 | f << 8 | f);
            }
        folder.Write("data/texture/effect/prim_bolt.bmp", imagefiles::Bmp24(16, 16, bolt));
        for (int i = 0; i < 117; ++i) {
            char name[48];
            std::snprintf(name, sizeof name, "data/texture/effect/prim_sign%03d.bmp", i);
            // The red value is twice the frame number, 0 to 232, so a wrong frame shows in the
            // picture.
            const auto c = static_cast<uint32_t>(i * 2);
            folder.Write(name,
                         imagefiles::Bmp24(4, 4, std::vector<uint32_t>(16, 0xFF000000u | c << 16 | 0x4080u)));
        }
        plat::SeedRandom(1);
    }
    /// Launches the preset, runs `ticks` ticks with a drawn frame each and compares the last.
    ::testing::AssertionResult Shot(int kind, const char* preset, int ticks, const char* picture,
                                    const std::function<void(CEffectPrim&)>& adjust = {}) {
        CEffectPrim* p = Launch(kind, preset);
        if (!p)
            return ::testing::AssertionFailure() << "no primitive";
        if (adjust)
            adjust(*p);
        // Frames are run one by one because bolts take random numbers in each draw; skipping
        // frames would change the jitter of the last.
        for (int t = 0; t < ticks; ++t)
            Run(1);
        return golden::MatchesGolden(std::string("effect/golden/") + picture, golden::FrameOf(output));
    }
};

TEST_F(PrimTubeGoldenTest, ABeamToAnotherActor) {
    auto* other = new CPlayer;
    other->m_gid = 4242;
    other->m_pos = PlayerPos() + vector3d{30, 0, 20};
    world->m_actorList.push_back(other);
    world->m_objectList.push_back(other);
    // The target's id goes into the slot before the first tick, which looks the actor up.
    EXPECT_TRUE(
        Shot(38, "beam", 30, "prim38_30.png", [](CEffectPrim& p) { p.m_ring[0].pointHeight[0] = 4242; }));
}

TEST_F(PrimTubeGoldenTest, BoltsAtTickTwenty) { EXPECT_TRUE(Shot(101, "bolt", 20, "prim101_20.png")); }

TEST_F(PrimTubeGoldenTest, AFenceAtTickOneHundred) { EXPECT_TRUE(Shot(90, "fence", 100, "prim90_100.png")); }

TEST_F(PrimTubeGoldenTest, ASignAtTickNinetyFive) { EXPECT_TRUE(Shot(142, "sign", 95, "prim142_95.png")); }
