#pragma once
// The guide on generated maps: a client folder with each map's cell attributes, a game mode whose
// world is the map the player stands on, and the chat lines and windows the guide opens, kept by
// the window manager's spy. Records go into g_navigationMgr and are dropped after each test.
#include "NaviGraph.h"
#include "PakFixture.h"
#include "StandInSpies.h"
#include "Maps.h"
#include "actor/Player.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "state/GameStateMap.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class NaviGuideTest : public ::testing::Test {
  protected:
    vel::test::ScopedClientFolder folder;
    WindowMgrSpy windowMgr;
    navitest::Graph g{g_navigationMgr};
    std::unique_ptr<CGameMode> mode;
    std::map<std::string, std::unique_ptr<C3dAttr>> attrs;

    void SetUp() override {
        plat::SetManualClock(true, 100000);
        g_windowMgr.RemoveAllWindows();
        g_navigationMgr.ResetRoute(true);
        g_navigationMgr.ClearSearch();
        g_navigationMgr.ClearTables();
        // What a reset keeps: the window flags, the list view, the options, the reserved values.
        g_navigationMgr.m_windowHidden = false;
        g_navigationMgr.m_compactView = false;
        g_navigationMgr.m_listView = 0;
        g_navigationMgr.m_reserved[0] = g_navigationMgr.m_reserved[1] = -1;
        g_navigationMgr.SetRouteOptionBits(0);
    }
    void TearDown() override {
        g_navigationMgr.ResetRoute(true);
        g_navigationMgr.ClearSearch();
        g_navigationMgr.ClearTables();
        g_navigationMgr.m_pathFinder.SetAttr(nullptr);
        if (mode) {
            mode->m_world->ClearObjects();
            mode->m_world->m_attr = nullptr;
            mode.reset();
        }
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = 0;
        g_mapState.m_curMapName.clear();
        g_windowMgr.RemoveAllWindows();
        plat::SetManualClock(false);
    }

    /// A map record with its cell attributes on disk: every cell open but the walls.
    CNavi_Map* Map(const std::string& name, int w = 20, int h = 20,
                   const std::vector<std::pair<int, int>>& walls = {}) {
        WriteAttr(name, w, h, walls);
        return g.Map(name, w, h);
    }
    void WriteAttr(const std::string& name, int w, int h, const std::vector<std::pair<int, int>>& walls = {}) {
        maps::AttrFile file;
        file.width = w;
        file.height = h;
        file.cells.resize(static_cast<size_t>(w * h));
        for (const auto& [x, y] : walls)
            file.cells[static_cast<size_t>(x + y * w)].type = 1;
        folder.Write("data/" + name + ".gat", file.Build());
    }
    /// The player stands on (x, y) of the map, as after entering it.
    void Stand(const std::string& map, int x, int y) {
        if (!mode) {
            mode = std::make_unique<CGameMode>();
            g_modeMgr.m_mode = mode.get();
            g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
            mode->m_world = new CWorld;
            mode->m_world->m_mode = mode.get();
            mode->m_world->m_player = new CPlayer;
            mode->m_world->m_objectList.push_back(mode->m_world->m_player);
        }
        std::unique_ptr<C3dAttr>& attr = attrs[map];
        if (!attr) {
            attr = std::make_unique<C3dAttr>();
            ASSERT_TRUE(attr->Load((map + ".gat").c_str())) << map;
        }
        mode->m_world->m_attr = attr.get();
        g_mapState.m_curMapName = map;
        mode->CellToWorld(x, y, &mode->m_world->m_player->m_pos.x, &mode->m_world->m_player->m_pos.z);
    }

    /// The chat line a result code shows first.
    static std::string ResultLine(int msgId) {
        return FormatMsgText(GetMsgString(2315), {std::string(GetMsgString(msgId))});
    }
    std::vector<std::string> TakeChat() {
        std::vector<std::string> lines = std::move(windowMgr.m_chatLines);
        windowMgr.m_chatLines.clear();
        return lines;
    }
};
