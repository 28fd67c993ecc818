#pragma once
/// The playing character's id and name.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_characterState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateCharacter {
    CGameStateCharacter() = default;
    CGameStateCharacter(const CGameStateCharacter&) = delete;
    CGameStateCharacter& operator=(const CGameStateCharacter&) = delete;

    const std::string& GetCharName() const { return m_charName; }
    void SetCharName(const std::string& name) { m_charName = name; }
    int m_charId = 0;
    std::string m_charName;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateCharacter& g_characterState;
