#pragma once
// A client folder holding the fixture map, a software device on a memory frame, the game mode
// stand-in made current, a manual clock and a seeded random source; error boxes are recorded.
#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "GameStateFixture.h"
#include "Maps.h"
#include "MessageBoxes.h"
#include "PakFixture.h"
#include "StandInSpies.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/View.h"
#include "world/Weather.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class WorldTest : public ::testing::Test {
  protected:
    vel::test::ScopedClientFolder folder;
    plat::gfx::MemoryOutput output{160, 120};
    std::vector<std::string> boxes;
    std::unique_ptr<CGameMode> mode;
    WindowMgrSpy windowMgr;

    void SetUp() override {
        vel::test::CollectMessageBoxTexts(boxes);
        plat::SetManualClock(true, 100000);
        plat::SeedRandom(1);
        InitAngleTables();
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        ASSERT_EQ(g_3dDevice.Init(&output, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER), 0u);
        g_renderer = g_3dDevice.CreateRenderer();
        vel::test::SetPlayerCell(8, 8);
        vel::test::SetPlayerAccountId(2000001);
        g_weather = CWeather();
    }
    void TearDown() override {
        if (mode) {
            if (mode->m_world)
                mode->m_world->Unload();
            mode.reset();
        }
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = 0;
        InstanceCResMgr().UnloadAll();
        g_texMgr.DestroyAll();
        g_3dDevice.DestroyRenderer(g_renderer);
        g_renderer = nullptr;
        g_3dDevice.Release();
        plat::SetManualClock(false);
        plat::SetMessageBoxHandler(nullptr);
    }

    /// The scene's files, and the player on its start cell.
    void WriteScene(const maps::SceneSpec& spec) {
        vel::test::SetPlayerCell(spec.startX, spec.startY);
        for (const auto& [path, bytes] : maps::BuildScene(spec))
            folder.Write(path, bytes);
    }
    /// A current game mode with its world and camera, the world not loaded yet.
    CGameMode& MakeMode(const std::string& world) {
        mode = std::make_unique<CGameMode>();
        g_modeMgr.m_mode = mode.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        std::snprintf(mode->m_mapName, sizeof mode->m_mapName, "%s", world.c_str());
        mode->m_world = new CWorld;
        mode->m_world->m_mode = mode.get();
        return *mode;
    }
    /// Made and loaded, then the loader thread waited for.
    CWorld& Loaded(const std::string& world) {
        CWorld& w = *MakeMode(world).m_world;
        w.Load();
        return w;
    }
    /// Loaded with its loader done, and seen: a view over it that has followed the player long
    /// enough to settle.
    CWorld& LoadedInView(const std::string& world) {
        CWorld& w = Loaded(world);
        w.WaitForLoader();
        mode->m_view = new CView;
        mode->m_view->m_world = &w;
        mode->m_view->Init();
        for (int i = 0; i < 200; ++i)
            mode->m_view->FollowPlayer();
        return w;
    }
};
