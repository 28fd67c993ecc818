#pragma once
/// The C functions of the main script state. Several subsystems hand data to the client through
/// them; each adds its own to one registration list at start-up, and opening the state registers
/// the list in order: the fixed functions first in their places, then the others as they came.
#include <lua.hpp>

#include <string>
#include <utility>
#include <vector>

/// Adds a function under its global name; a name of the fixed set fills that set's place, another
/// name is appended. A name already given keeps its first function.
void AddScriptFunction(const char* name, lua_CFunction fn);
/// The list in registration order (names without a function yet are left out).
std::vector<std::pair<std::string, lua_CFunction>> ScriptFunctionList();
/// Fills the game state's own places in the list and makes `CLuaScript::Open` register the list.
void InstallScriptFunctions();
/// Registers the list into a state.
void RegisterScriptFunctions(lua_State* L);
