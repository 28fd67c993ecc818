#include "WorldFixture.h"

#include "platform/text/Codepage.h"
#include "world/Ground.h"

#include <cstdio>

namespace {

/// The frame number of the current water texture ("워터\water<set><frame>.jpg").
int Frame(const C3dGround15& g, int* set = nullptr) {
    if (!g.m_waterTexture)
        return -1;
    const std::string name = g.m_waterTexture->m_texName;
    const std::string prefix = plat::codepage::K("워터\\water");
    int s = 0, f = 0;
    if (name.compare(0, prefix.size(), prefix) != 0 ||
        std::sscanf(name.c_str() + prefix.size(), "%1d%2d", &s, &f) != 2)
        return -2;
    if (set)
        *set = s;
    return f;
}

} // namespace

TEST_F(WorldTest, WaterFramesPhaseAndSpeeds) {
    WriteScene(maps::SceneSpec{});
    // Set 1 exists as set 9's fallback (9 mod 8).
    for (int f = 0; f < 32; ++f) {
        char name[64];
        std::snprintf(name, sizeof name, "data/texture/\xEC\x9B\x8C\xED\x84\xB0/water1%02d.jpg", f);
        folder.Write(name, "x");
    }
    C3dGround15 g;
    g.Create(1, 1);
    g.SetWater(0.0f, 0, 3, 50, 370, 1.0f);
    EXPECT_EQ(g.m_waveSpeed, 10);
    g.SetWater(0.0f, 0, 3, 50, -370, 1.0f);
    EXPECT_EQ(g.m_waveSpeed, -10);
    // Animation speed 3: a new frame every third tick, frame 31 followed by 0 after 96 ticks.
    g.SetWater(0.0f, 0, 3, 50, 10, 1.0f);
    struct Tick {
        int ticks, frame;
    };
    const Tick ticks[] = {{1, 0}, {2, 0}, {3, 1}, {93, 31}, {95, 31}, {96, 0}, {99, 1}};
    int done = 0;
    for (const Tick& t : ticks) {
        for (; done < t.ticks; ++done)
            g.StepWater();
        EXPECT_EQ(Frame(g), t.frame) << t.ticks;
    }
    // The phase from 170 by 10: 180, then -170.
    g.m_wavePhase = 170;
    g.StepWater();
    EXPECT_EQ(g.m_wavePhase, 180);
    g.StepWater();
    EXPECT_EQ(g.m_wavePhase, -170);
    // A set without files falls back to its number mod 8.
    g.SetWater(0.0f, 9, 3, 50, 2, 1.0f);
    g.StepWater();
    int set = -1;
    Frame(g, &set);
    EXPECT_EQ(set, 1);
    // A speed below 1 counts as 1: every tick a new frame, never a division by zero.
    for (int speed : {0, -4}) {
        g.SetWater(0.0f, 0, speed, 50, 2, 1.0f);
        g.m_waterFrameCounter = 0;
        g.StepWater();
        const int first = Frame(g);
        g.StepWater();
        EXPECT_EQ(Frame(g), (first + 1) % 32) << speed;
    }
}
