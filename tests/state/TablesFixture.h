#pragma once
// The game state with its built-in tables filled, and a data script state made from a chunk.
#include "StateFixture.h"
#include "app/ClientInfo.h"
#include "data/lua/LuaScript.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"

#include <memory>
#include <string>
#include <vector>

class TablesTest : public StateTest {
  protected:
    std::vector<std::string> boxes;
    void SetUp() override {
        StateTest::SetUp();
        plat::SetMessageBoxHandler([this](const std::string&, const std::string& text, unsigned) {
            boxes.push_back(text);
            return 1;
        });
        g_serviceType = 0;
        Fill();
    }
    void TearDown() override {
        g_serviceType = 0;
        plat::SetMessageBoxHandler(nullptr);
        StateTest::TearDown();
    }
    static void Fill() {
        g_gameState.InitHitSoundTable();
        g_gameState.InitWeaponHitSounds();
        g_gameState.InitJobSpriteNames();
        g_gameState.InitJobNames();
    }
    /// Gives the game state a data script state that ran the chunk.
    static void Scripts(const std::string& chunk) {
        auto lua = std::make_unique<CLuaScript>();
        lua->Open();
        ASSERT_EQ(luaL_dostring(lua->GetState(), chunk.c_str()), 0) << lua_tostring(lua->GetState(), -1);
        lua_settop(lua->GetState(), 0);
        g_gameState.m_luaScript = std::move(lua);
    }
    static std::string K(const char* utf8) { return plat::codepage::K(utf8); }
};
