#pragma once
// The HUD and option windows on a software device: a client folder with the generated interface
// pictures and the message texts they read, the window manager with spies for every window the
// windows under test open, and a game mode standing on a generated 100 x 50 map.
#include "GameStateFixture.h"
#include "PakFixture.h"
#include "SoftwareScreen.h"
#include "StandInSpies.h"
#include "WindowPicture.h"

#include "3dlib/Font.h"
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "data/tables/TownInfoMgr.h"
#include "mkclient/ControlData.h"
#include "mkclient/HudData.h"
#include "mkclient/HudOptionsData.h"
#include "mkclient/LoginData.h"
#include "mkclient/SmallControlData.h"
#include "mkclient/UiData.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "replay/ReplayMgr.h"
#include "res/Attr.h"
#include "res/ResMgr.h"
#include "state/GameState.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <lauxlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

class ShopTest : public ::testing::Test {
  protected:
    static constexpr int kScreenW = 1024, kScreenH = 768;

    void SetUp() override {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        plat::SetManualClock(true, 100000);
        plat::codepage::SetCurrent(949);
        g_codePage = 949;
        g_serviceType = 0;
        ASSERT_TRUE(m_screen.Open());
        g_windowMgr = UIWindowMgr();
        g_windowMgr.SetScreenSize(kScreenW, kScreenH);
        // The layouts the windows under test are made from (the manager sets its defaults once a run).
        for (UIRectInfo::Kind kind : {UIRectInfo::MINIMAP, UIRectInfo::DETAILLEVEL})
            UIRectInfo::SetDefault(kind, g_windowMgr.m_rects[kind], g_windowMgr.RectContext());
        m_spy.Install();
        m_spy.m_makeWindow = [this](int id) -> std::unique_ptr<UIWindow> {
            auto it = m_classes.find(id);
            return it == m_classes.end() ? nullptr : it->second();
        };
        g_mouse.m_x = g_mouse.m_y = -10000;
        g_mouse.m_button[0] = g_mouse.m_button[1] = g_mouse.m_wheel = 0;
        g_fontMgr.Clear();
        WriteClientFolder();
        vel::test::ResetGameState();
        g_gameState.m_charName = "Mira";
        CReplayMgr* replay = CReplayMgr::GetInstance();
        replay->state = 1;
        g_replayPlaying = 0;
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        if (m_mode) {
            m_mode->m_world->ClearObjects();
            m_mode->m_world->m_attr = nullptr;
            m_mode.reset();
        }
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = 0;
        CTownInfoMgr::DestroyInstance();
        g_replayPlaying = 0;
        CReplayMgr::GetInstance()->state = 1;
        InstanceCResMgr().UnloadAll();
        GetDataHooks().mainScript = nullptr;
        vel::test::ResetGameState();
        ResetMsgStringTable();
        m_screen.Close();
        g_codePage = 0;
        plat::SetManualClock(false);
        plat::SetMessageBoxHandler(nullptr);
    }

    /// The pictures and the message texts the windows read (an id without a text reads "m<id>").
    void WriteClientFolder() {
        std::vector<mkclient::UiFile> files = mkclient::UiFiles();
        for (mkclient::UiFile& f : mkclient::ControlPictureFiles())
            files.push_back(std::move(f));
        for (mkclient::UiFile& f : mkclient::SmallControlPictureFiles())
            files.push_back(std::move(f));
        for (mkclient::UiFile& f : mkclient::LoginPictureFiles())
            files.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
        for (mkclient::UiFile& f : mkclient::HudOptionsPictureFiles())
            files.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
        for (const mkclient::UiFile& f : files)
            m_folder.Write(f.path, f.content);
        m_folder.Write("memo/.keep", "");
        std::string table;
        for (int id = 0; id <= 3600; ++id)
            table += (id == 3147 ? std::string("Fn") : "m" + std::to_string(id)) + "#\r\n";
        m_folder.Write("data/msgStringTable.txt", table);
        LoadMsgStringTable();
    }

    /// A Lua state as the game's data state, with the chunk run in it.
    static void Script(const char* chunk) {
        auto lua = std::make_unique<CLuaScript>();
        lua->Open();
        ASSERT_EQ(luaL_dostring(lua->GetState(), chunk), 0);
        lua_settop(lua->GetState(), 0);
        g_gameState.m_luaScript = std::move(lua);
        GetDataHooks().mainScript = [] { return g_gameState.m_luaScript.get(); };
    }

    /// The player stands on (x, y) of a generated map of w x h open cells.
    void Stand(const std::string& map, int w, int h, int x, int y) {
        if (!m_mode) {
            m_mode = std::make_unique<CGameMode>();
            g_modeMgr.m_mode = m_mode.get();
            g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
            m_mode->m_world = new CWorld;
            m_mode->m_world->m_mode = m_mode.get();
            m_mode->m_world->m_player = new CPlayer;
            m_mode->m_world->m_objectList.push_back(m_mode->m_world->m_player);
        }
        m_attr = std::make_unique<C3dAttr>();
        m_attr->m_width = w;
        m_attr->m_height = h;
        m_attr->m_cells.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        m_mode->m_world->m_attr = m_attr.get();
        g_gameState.m_curMapName = map;
        m_mode->CellToWorld(x, y, &m_mode->m_world->m_player->m_pos.x, &m_mode->m_world->m_player->m_pos.z);
    }

    /// One input pass with the mouse at a screen point and the left button's event.
    static void Mouse(int x, int y, int left) {
        g_mouse.m_x = x;
        g_mouse.m_y = y;
        g_mouse.m_button[0] = left;
        g_windowMgr.ProcessInput();
    }
    /// A press and release at a point of a window.
    static void ClickAt(UIWindow* w, int x, int y) {
        w->LocalToScreen(&x, &y);
        Mouse(x, y, CMouse::BUTTON_PRESSED);
        Mouse(x, y, CMouse::BUTTON_RELEASED);
        Mouse(x, y, CMouse::BUTTON_UP);
    }
    static void ClickChild(UIWindow* child) { ClickAt(child, child->m_w / 2, child->m_h / 2); }

    vel::test::SoftwareScreen m_screen{kScreenW, kScreenH};
    vel::test::ScopedClientFolder m_folder;
    WindowMgrSpy m_spy;
    /// The real classes of the windows under test, by id; every other id makes a spy.
    std::map<int, std::function<std::unique_ptr<UIWindow>()>> m_classes;
    std::unique_ptr<CGameMode> m_mode;
    std::unique_ptr<C3dAttr> m_attr;
};
