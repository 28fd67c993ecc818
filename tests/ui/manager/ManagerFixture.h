#pragma once
// A fresh window manager on a 1024 × 768 screen, the manual clock, and windows made by id as
// spy windows that keep the messages sent to them.
#include "MainScript.h"
#include "ModalAnswer.h"
#include "StandInSpies.h"

#include "3dlib/Renderer.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "platform/time/Time.h"
#include "state/GameStateData.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

class ManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::SetManualClock(true, 10000);
        g_windowMgr = UIWindowMgr();
        m_spy.Install();
        g_windowMgr.SetScreenSize(1024, 768);
        m_renderer.m_width = 1024;
        m_renderer.m_height = 768;
        g_renderer = &m_renderer;
        g_quitApp = 0;
        // The input pass also routes the mouse: it rests far from every window here.
        g_mouse.m_x = g_mouse.m_y = -10000;
        g_mouse.m_button[0] = g_mouse.m_button[1] = g_mouse.m_wheel = 0;
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        g_dataState.m_luaScript.reset();
        g_renderer = nullptr;
        g_quitApp = 0;
        plat::SetManualClock(false);
    }
    /// The windows the script function "GetWindowInfo" places (156, 159, 181, 182) get a size.
    static void ScriptWindows() {
        vel::test::MainScript("function GetWindowInfo(id) return 100, 40, 0, 0 end");
    }
    static SpyWindow* Open(int id) { return dynamic_cast<SpyWindow*>(g_windowMgr.MakeWindow(id)); }
    static bool Posted(UIWindow* w) {
        const auto& dead = g_windowMgr.m_deadList;
        return w && std::find(dead.begin(), dead.end(), w) != dead.end();
    }
    static std::vector<int> Ids(std::initializer_list<int> ids) { return ids; }

    CRenderer m_renderer;
    WindowMgrSpy m_spy;
};
