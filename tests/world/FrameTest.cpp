#include "WorldFixture.h"

#include "Golden.h"
#include "mode/game/FrameTicks.h"
#include "world/View.h"

// The fixture map drawn by the camera into a memory frame: ground with light maps, water over
// the lake, the near tower, compared byte for byte with the committed image.
TEST_F(WorldTest, FixtureFrameMatchesTheCommittedImage) {
    WriteScene(maps::SceneSpec{});
    CGameMode& m = MakeMode("velmor.rsw");
    m.m_view = new CView;
    m.m_view->m_world = m.m_world;
    m.m_view->Init();
    m.m_world->Load();
    m.m_world->WaitForLoader();
    ASSERT_TRUE(boxes.empty());
    g_gameState.m_isInstantCamera = 1;
    m.m_view->m_wantLongitude = 30.0f;
    m.m_view->m_wantDistance = 220.0f;
    // One frame per logic tick, on the manual clock.
    for (int tick = 0; tick < 40; ++tick) {
        plat::AdvanceTime(16);
        g_frameTicks = 1;
        m.ProcessTick();
        g_renderer->ClearToBackground();
        m.m_view->RenderScene();
        g_renderer->DrawScene();
        g_renderer->Flip(false);
        g_weather.FadeAmbient();
    }
    g_gameState.m_isInstantCamera = 0;
    EXPECT_TRUE(
        vel::test::golden::MatchesGolden("world/golden/velmor.png", vel::test::golden::FrameOf(output)));
}
