#pragma once
// Set-up steps on the game-state record that fixtures share. They are defined in a source of
// their own (game/GameStateFixture.cpp) so that a fixture's header, read by many test files, does
// not read the record's parts: a change to a part then rebuilds only the tests that read it.
#include <cstdint>
#include <memory>

class CLuaScript;

namespace vel::test {

/// Tears the record down and builds it again (its teardown releases what start-up loaded).
void ResetGameState();
/// The player's account id.
uint32_t PlayerAccountId();
/// No account logged in: account id 0 and an empty login token.
void ClearLogin();
/// The player's account id.
void SetPlayerAccountId(uint32_t accountId);
/// The player's account and character ids.
void SetPlayerIds(uint32_t accountId, int charId);
/// The player's account id and character name.
void SetPlayerAccount(uint32_t accountId, const char* charName);
/// The player's cell.
void SetPlayerCell(int x, int y);
/// The effect option (effects drawn at all).
void SetEffectsOn(bool on);
/// The reduced-effects option.
void SetMinEffects(bool on);
/// Makes the script state the record's main one, and the data layer's.
void InstallMainScript(std::unique_ptr<CLuaScript> lua);
/// The chat command table as start-up fills it.
void InitClientCommands();

} // namespace vel::test
