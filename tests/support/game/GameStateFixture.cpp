/*
 * Gives tests direct writes to the global game state, a way to rebuild it, and a Lua script behind
 * the main script hook. HeldMainScript goes through InstallMainScript and keeps its script
 * installed for its own lifetime.
 */
#include "GameStateFixture.h"
#include "MainScript.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "state/GameState.h"
#include "state/ScriptFunctions.h"

#include <cstring>
#include <new>
#include <utility>

namespace vel::test {

void ResetGameState() {
    // Destroyed and constructed again in the same storage, so the object keeps its address.
    g_gameState.~CGameState();
    new (&g_gameState) CGameState();
}

uint32_t PlayerAccountId() { return g_identityState.m_accountId; }

void ClearLogin() {
    g_identityState.m_accountId = 0;
    std::memset(g_identityState.m_authToken, 0, sizeof g_identityState.m_authToken);
}

void SetPlayerAccountId(uint32_t accountId) { g_identityState.m_accountId = accountId; }

void SetPlayerIds(uint32_t accountId, int charId) {
    g_identityState.m_accountId = accountId;
    g_characterState.m_charId = charId;
}

void SetPlayerAccount(uint32_t accountId, const char* charName) {
    g_identityState.m_accountId = accountId;
    g_characterState.m_charName = charName;
}

void SetPlayerCell(int x, int y) {
    g_positionState.m_playerPosX = x;
    g_positionState.m_playerPosY = y;
}

void SetEffectsOn(bool on) { g_displayState.m_isEffectOn = on ? 1 : 0; }

void SetMinEffects(bool on) { g_displayState.m_isMinEffect = on ? 1 : 0; }

void InstallMainScript(std::unique_ptr<CLuaScript> lua) {
    g_dataState.m_luaScript = std::move(lua);
    // Looks the script up on each call, so the hook follows a later replacement and yields null
    // once the pointer is reset.
    GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
}

void InitClientCommands() { g_chatState.InitClientCommands(); }

HeldMainScript::HeldMainScript() {
    InstallScriptFunctions();
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    // Must be read before InstallMainScript overwrites the hook.
    m_savedHook = GetDataHooks().mainScript;
    InstallMainScript(std::move(lua));
}

HeldMainScript::~HeldMainScript() {
    // The hook goes back first, then the script it served is released.
    GetDataHooks().mainScript = m_savedHook;
    g_dataState.m_luaScript.reset();
}

} // namespace vel::test
