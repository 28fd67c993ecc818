#include "WorldFixture.h"

#include "platform/text/Codepage.h"
#include "world/Ground.h"

#include <cstdint>
#include <cstdio>
#include <limits>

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

// The map's wave pitch and speed are floats of the file: any value loads, held to the int range.
TEST_F(WorldTest, WaveValuesOfAnyFloatLoadHeldToTheIntRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float pitch, speed;
        int32_t wantPitch, wantSpeed;
    } cases[] = {
        {1e30f, nan, INT32_MAX, 0},
        {nan, -1e30f, 0, INT32_MIN % 360},
        {-1e30f, 3e9f, INT32_MIN, INT32_MAX % 360},
        {40.9f, -370.5f, 40, -10},
    };
    for (const auto& c : cases) {
        maps::SceneSpec spec;
        spec.modelDistances.clear();
        WriteScene(spec);
        maps::RswFile rsw = maps::SceneWorld(spec, [](float, float) { return 0.0f; });
        rsw.wavePitch = c.pitch;
        rsw.waveSpeed = c.speed;
        folder.Write("data/velmor.rsw", rsw.Build());
        InstanceCResMgr().UnloadAll();
        CWorld& w = Loaded("velmor.rsw");
        w.WaitForLoader();
        ASSERT_NE(w.m_ground, nullptr) << c.pitch << " " << c.speed;
        EXPECT_EQ(w.m_ground->m_wavePitch, c.wantPitch) << c.pitch;
        EXPECT_EQ(w.m_ground->m_waveSpeed, c.wantSpeed) << c.speed;
        w.Unload();
        mode.reset();
    }
}
