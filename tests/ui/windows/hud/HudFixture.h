#pragma once
// The head-up display on a software device (a small memory screen): a client folder holding the
// generated interface pictures and the message texts, the basic-information window and the menu
// button row made by id as the game makes them, and spy windows for every window they open.
#include "GameStateFixture.h"
#include "ModalAnswer.h"
#include "MsgStrings.h"
#include "PakFixture.h"
#include "StandInSpies.h"
#include "UiPictures.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "mkclient/HudData.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "replay/ReplayMgr.h"
#include "res/ResMgr.h"
#include "state/GameState.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/hud/UIBasicInfoWnd.h"
#include "ui/windows/hud/UIButtonsOfBasicWnd.h"

#include <lauxlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

class HudTest : public ::testing::Test {
  protected:
    static constexpr int kScreenW = 320, kScreenH = 240;

    void SetUp() override {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        plat::SetManualClock(true, 100000);
        plat::codepage::SetCurrent(949);
        g_codePage = 949;
        g_serviceType = 0;
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        ASSERT_EQ(g_3dDevice.Init(&m_output, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER), 0u);
        g_3dDevice.SetTexelCalibration(false);
        m_renderer = g_3dDevice.CreateRenderer();
        g_renderer = m_renderer;
        g_windowMgr = UIWindowMgr();
        g_windowMgr.SetScreenSize(kScreenW, kScreenH);
        m_spy.Install();
        // The two windows under test are the real classes; every window they open is a spy.
        m_spy.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id == 0)
                return std::make_unique<UIBasicInfoWnd>();
            if (id == 182)
                return std::make_unique<UIButtonsOfBasicWnd>();
            return nullptr;
        };
        g_mouse.m_x = g_mouse.m_y = -10000;
        g_mouse.m_button[0] = g_mouse.m_button[1] = g_mouse.m_wheel = 0;
        g_fontMgr.Clear();
        WriteClientFolder();
        Character();
        Script(
            "function GetWindowInfo(id) if id == 182 then return 220, 24, 0, 55 end return 0, 0, 0, 0 end");
        CReplayMgr* replay = CReplayMgr::GetInstance();
        replay->state = 1;
        std::memset(replay->header.options, 0, sizeof replay->header.options);
        g_replayPlaying = 0;
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        g_replayPlaying = 0;
        CReplayMgr::GetInstance()->state = 1;
        InstanceCResMgr().UnloadAll();
        GetDataHooks().mainScript = nullptr;
        vel::test::ResetGameState();
        ResetMsgStringTable();
        g_texMgr.DestroyAll();
        if (m_renderer)
            g_3dDevice.DestroyRenderer(m_renderer);
        g_renderer = nullptr;
        g_3dDevice.Release();
        g_codePage = 0;
        plat::SetManualClock(false);
        plat::SetMessageBoxHandler(nullptr);
    }

    void WriteClientFolder() {
        std::vector<mkclient::UiFile> files = vel::test::BaseUiPictures();
        for (mkclient::UiFile& f : mkclient::HudPictureFiles())
            files.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
        for (const mkclient::UiFile& f : files)
            m_folder.Write(f.path, f.content);
        const std::map<int, std::string> texts = {
            {238, "기본 정보"},
            {2992, "제련 중에는 로덱스를 사용할 수 없습니다."},
        };
        m_folder.Write("data/msgStringTable.txt",
                       vel::test::NumberedMsgStrings(texts.rbegin()->first, texts));
        LoadMsgStringTable();
    }

    /// A level-12 character of an invented job; the level limits leave room to grow.
    static void Character(const char* job = "Wanderer") {
        vel::test::ResetGameState();
        CGameState& gs = g_gameState;
        gs.m_charName = "Mira";
        gs.m_job = 0;
        gs.m_jobNames.assign(10, "");
        gs.m_jobNames[0] = job;
        gs.m_baseLevel = 12;
        gs.m_jobLevel = 7;
        gs.m_baseExp = 999;
        gs.m_baseExpNext = 1000;
        gs.m_jobExp = 30;
        gs.m_jobExpNext = 120;
        gs.m_hp = 24;
        gs.m_maxHp = 100;
        gs.m_sp = 30;
        gs.m_maxSp = 60;
        gs.m_money = 1234567;
        gs.m_weight = 50;
        gs.m_maxWeight = 100;
        gs.m_maxLevelTable.fill(99);
    }

    static void Script(const char* chunk) {
        auto lua = std::make_unique<CLuaScript>();
        lua->Open();
        ASSERT_EQ(luaL_dostring(lua->GetState(), chunk), 0);
        lua_settop(lua->GetState(), 0);
        g_gameState.m_luaScript = std::move(lua);
        GetDataHooks().mainScript = [] { return g_gameState.m_luaScript.get(); };
    }

    /// The basic-information window and its row as the game makes them at map entry.
    UIBasicInfoWnd* MakeHud() {
        auto* basic = dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.MakeWindow(0));
        EXPECT_NE(basic, nullptr);
        m_row = dynamic_cast<UIButtonsOfBasicWnd*>(g_windowMgr.GetWindow(182));
        EXPECT_NE(m_row, nullptr);
        // The spies of the windows opened with it (chat, menu icons) lie wherever: hidden, they
        // take no clicks.
        HideOthers();
        return basic;
    }

    /// One input pass with the mouse at a screen point and the left button's event.
    static void Mouse(int x, int y, int left) {
        g_mouse.m_x = x;
        g_mouse.m_y = y;
        g_mouse.m_button[0] = left;
        g_windowMgr.ProcessInput();
    }
    /// A press and a release in the middle of a child, through the window manager's input pass.
    static void ClickChild(UIWindow* child) {
        int x = child->m_w / 2, y = child->m_h / 2;
        child->LocalToScreen(&x, &y);
        Mouse(x, y, CMouse::BUTTON_PRESSED);
        Mouse(x, y, CMouse::BUTTON_RELEASED);
        Mouse(x, y, CMouse::BUTTON_UP);
    }
    static bool Open(int id) { return g_windowMgr.GetWindow(id) != nullptr; }
    /// Hides every top-level window but the two under test.
    static void HideOthers() {
        for (UIWindow* w : g_windowMgr.m_topLevel)
            if (w->m_id != 0 && w->m_id != 182)
                w->SetShow(0);
    }

    plat::gfx::MemoryOutput m_output{kScreenW, kScreenH};
    CRenderer* m_renderer = nullptr;
    vel::test::ScopedClientFolder m_folder;
    WindowMgrSpy m_spy;
    UIButtonsOfBasicWnd* m_row = nullptr;
};
