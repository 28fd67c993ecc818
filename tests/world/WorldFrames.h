#pragma once
// The world's golden frames: a scene's mode given its camera and its world loaded, then drawn
// until the camera has settled.
#include "3dlib/Renderer.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "state/GameStateDisplay.h"
#include "world/View.h"
#include "world/Weather.h"
#include "world/World.h"

namespace world_frames {

/// The mode given a camera on its world, and the world loaded (the loader waited for).
inline CGameMode& WithViewLoaded(CGameMode& m) {
    m.m_view = new CView;
    m.m_view->m_world = m.m_world;
    m.m_view->Init();
    m.m_world->Load();
    m.m_world->WaitForLoader();
    return m;
}

/// Forty frames, one per logic tick on the manual clock, the camera set at once 30 degrees round
/// and 220 units out: the frame the scenes' golden images hold.
inline void DrawSettledFrames(CGameMode& m) {
    g_displayState.m_isInstantCamera = 1;
    m.m_view->m_wantLongitude = 30.0f;
    m.m_view->m_wantDistance = 220.0f;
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
    g_displayState.m_isInstantCamera = 0;
}

} // namespace world_frames
