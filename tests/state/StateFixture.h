#pragma once
// A fresh game-state record, an empty window manager and the manual clock for each test; item
// records built from the few fields a case names.
#include "GameStateFixture.h"
#include "StandInSpies.h"
#include "actor/Player.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "state/GameStateTypes.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class StateTest : public ::testing::Test {
  protected:
    WindowMgrSpy windows;
    std::unique_ptr<CGameMode> m_gameMode;
    void SetUp() override {
        vel::test::ResetGameState();
        g_windowMgr = UIWindowMgr();
        windows.Install();
        g_modeMgr = CModeMgr();
        CGameMode::s_statusIds.clear();
        plat::SetManualClock(true, 1000);
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        g_modeMgr = CModeMgr();
        if (m_gameMode)
            m_gameMode->m_world->m_actorList.clear(); // the tests own their actors
        m_gameMode.reset();
        plat::SetManualClock(false);
    }
    /// Makes a game mode with an empty world the current mode.
    CWorld& EnterGameMode() {
        m_gameMode = std::make_unique<CGameMode>();
        m_gameMode->m_world = new CWorld();
        g_modeMgr.m_mode = m_gameMode.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        return *m_gameMode->m_world;
    }
    /// Opens a recording window under the id.
    static SpyWindow* OpenSpyWindow(int id) { return static_cast<SpyWindow*>(g_windowMgr.MakeWindow(id)); }
    /// The first arguments of the messages of one kind a window got.
    static std::vector<intptr_t> Got(const SpyWindow* w, int msg) {
        std::vector<intptr_t> args;
        for (const auto& m : w->m_msgs)
            if (m.msg == msg)
                args.push_back(m.a);
        return args;
    }
    /// An item: inventory index, count, item id, type.
    static CItemRecord Item(int index, int count, int itemId = 501, int type = 0) {
        CItemRecord r;
        r.m_index = index;
        r.m_count = count;
        r.SetItemId(itemId);
        r.m_type = type;
        r.m_isIdentified = 1;
        return r;
    }
    static CItemRecord Worn(int index, int wearLocation, int itemId = 2301) {
        CItemRecord r = Item(index, 1, itemId, 4);
        r.m_wearLocation = wearLocation;
        return r;
    }
};
