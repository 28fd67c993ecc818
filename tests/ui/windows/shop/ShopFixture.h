#pragma once
// The HUD and option windows on a software device: a client folder with the generated interface
// pictures and the message texts they read, the window manager with spies for every window the
// windows under test open, and a game mode standing on a generated 100 x 50 map.
#include "StandInSpies.h"
#include "UiPictures.h"
#include "WindowTest.h"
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
#include "state/GameStateCharacter.h"
#include "state/GameStateMap.h"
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

class ShopTest : public vel::test::WindowTest {
  protected:
    static constexpr int kScreenW = 1024, kScreenH = 768;
    ShopTest() : WindowTest(kScreenW, kScreenH) {}

    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The layouts the windows under test are made from (the manager sets its defaults once a run).
        for (UIRectInfo::Kind kind : {UIRectInfo::MINIMAP, UIRectInfo::DETAILLEVEL})
            UIRectInfo::SetDefault(kind, g_windowMgr.m_rects[kind], g_windowMgr.RectContext());
        m_spy.Install();
        m_spy.m_makeWindow = [this](int id) -> std::unique_ptr<UIWindow> {
            auto it = m_classes.find(id);
            return it == m_classes.end() ? nullptr : it->second();
        };
        WriteClientFolder();
        vel::test::ResetGameState();
        g_characterState.m_charName = "Mira";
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
        WindowTest::TearDown();
    }

    /// The pictures and the message texts the windows read (an id without a text reads "m<id>").
    void WriteClientFolder() {
        std::vector<mkclient::UiFile> files = vel::test::BaseUiPictures();
        vel::test::AddUnderUiFolder(files, mkclient::HudOptionsPictureFiles());
        m_folder.Write("memo/.keep", "");
        WriteUiFolder(files, 3600, {{3147, "Fn"}});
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
        g_mapState.m_curMapName = map;
        m_mode->CellToWorld(x, y, &m_mode->m_world->m_player->m_pos.x, &m_mode->m_world->m_player->m_pos.z);
    }

    WindowMgrSpy m_spy;
    /// The real classes of the windows under test, by id; every other id makes a spy.
    std::map<int, std::function<std::unique_ptr<UIWindow>()>> m_classes;
    std::unique_ptr<CGameMode> m_mode;
    std::unique_ptr<C3dAttr> m_attr;
};
