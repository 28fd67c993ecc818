#pragma once
// The game's data script state for a test: a Lua state that ran the test's chunk, held by the game
// state and handed to the data tables as their main script.
#include "GameStateFixture.h"
#include "data/lua/LuaScript.h"

#include <lauxlib.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vel::test {

/// A Lua state as the game's data state, with the chunk run in it.
inline void MainScript(const std::string& chunk) {
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    ASSERT_EQ(luaL_dostring(lua->GetState(), chunk.c_str()), 0) << lua_tostring(lua->GetState(), -1);
    lua_settop(lua->GetState(), 0);
    InstallMainScript(std::move(lua));
}

/// While it lives, the script functions are installed and a fresh Lua state is the game's main
/// script; when it goes, the state goes and the main script hook it found comes back.
class HeldMainScript {
  public:
    HeldMainScript();
    ~HeldMainScript();
    HeldMainScript(const HeldMainScript&) = delete;
    HeldMainScript& operator=(const HeldMainScript&) = delete;

  private:
    std::function<CLuaScript*()> m_savedHook;
};

} // namespace vel::test
