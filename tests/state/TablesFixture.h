#pragma once
// The game state with its built-in tables filled, and a data script state made from a chunk.
#include "MessageBoxes.h"
#include "StateFixture.h"
#include "app/ClientInfo.h"
#include "data/lua/LuaScript.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"
#include "state/GameStateData.h"
#include "state/GameStateJobs.h"
#include "state/GameStateSprites.h"

#include <memory>
#include <string>
#include <vector>

class TablesTest : public StateTest {
  protected:
    std::vector<std::string> boxes;
    void SetUp() override {
        StateTest::SetUp();
        vel::test::CollectMessageBoxTexts(boxes);
        g_serviceType = 0;
        Fill();
    }
    void TearDown() override {
        g_serviceType = 0;
        plat::SetMessageBoxHandler(nullptr);
        StateTest::TearDown();
    }
    static void Fill() {
        g_spriteState.InitHitSoundTable();
        g_spriteState.InitWeaponHitSounds();
        g_jobState.InitJobSpriteNames();
        g_jobState.InitJobNames();
    }
    /// Gives the game state a data script state that ran the chunk.
    static void Scripts(const std::string& chunk) {
        auto lua = std::make_unique<CLuaScript>();
        lua->Open();
        ASSERT_EQ(luaL_dostring(lua->GetState(), chunk.c_str()), 0) << lua_tostring(lua->GetState(), -1);
        lua_settop(lua->GetState(), 0);
        g_dataState.m_luaScript = std::move(lua);
    }
    static std::string K(const char* utf8) { return plat::codepage::K(utf8); }
};
