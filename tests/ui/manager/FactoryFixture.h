#pragma once
// A fresh window manager over a software device of a chosen screen size, with the registry in a
// temporary folder and no window classes registered (every window is a placeholder frame).
#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "MainScript.h"
#include "MessageBoxes.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "platform/registry/Registry.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateAchievements.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateData.h"
#include "state/GameStateParty.h"
#include "state/GameStateWindows.h"
#include "ui/controls/SnapMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class FactoryTest : public ::testing::Test {
  protected:
    std::unique_ptr<plat::gfx::MemoryOutput> output;
    CRenderer* renderer = nullptr;
    std::filesystem::path dir;
    std::vector<std::string> boxes;
    int m_snapWas = 0;

    void SetUp() override {
        vel::test::CollectMessageBoxes(boxes);
        plat::SetManualClock(true, 100000);
        dir = std::filesystem::temp_directory_path() /
              ("velmgr" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        plat::Registry::SetFolder(dir.string());
        // Windows made one after the other would snap to each other's edges.
        m_snapWas = g_snapEnabled;
        g_snapEnabled = 0;
        Screen(1024, 768);
        ClearWindowClasses();
        ResetState();
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        g_snapMgr.RemoveAll();
        ResetState();
        g_dataState.m_luaScript.reset();
        CloseDevice();
        plat::SetManualClock(false);
        plat::SetMessageBoxHandler(nullptr);
        std::filesystem::remove_all(dir);
        g_snapEnabled = m_snapWas;
    }
    static void ResetState() {
        g_companionState.m_petActorId = -1;
        g_companionState.m_homunId = -1;
        g_companionState.m_mercId = -1;
        g_windowState.m_instanceName.clear();
        g_partyState.m_partyList.clear();
        g_achievementState.m_vecTrackedAchievements.clear();
        g_replayPlaying = 0;
    }
    /// A new device and renderer of that screen size, and a fresh manager sized to it.
    void Screen(int w, int h) {
        g_windowMgr = UIWindowMgr();
        CloseDevice();
        output = std::make_unique<plat::gfx::MemoryOutput>(w, h);
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        ASSERT_EQ(g_3dDevice.Init(output.get(), nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER), 0u);
        g_3dDevice.SetTexelCalibration(false);
        renderer = g_3dDevice.CreateRenderer();
        g_renderer = renderer;
        g_windowMgr.SetScreenSize(w, h);
    }
    void CloseDevice() {
        if (!renderer)
            return;
        g_texMgr.DestroyAll();
        g_3dDevice.DestroyRenderer(renderer);
        renderer = nullptr;
        g_renderer = nullptr;
        g_3dDevice.Release();
    }
    /// Gives the game state a script state that ran the chunk.
    static void Scripts(const std::string& chunk) { vel::test::MainScript(chunk); }
    static std::string ClassOf(UIWindow* w) {
        auto* p = dynamic_cast<UIPlaceholderFrameWnd*>(w);
        return p ? p->m_className : std::string("?");
    }
    static size_t Count(const std::list<UIWindow*>& l) { return l.size(); }
};
