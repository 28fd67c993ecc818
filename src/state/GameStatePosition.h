#pragma once
/// The player's cell, direction, attack range and walk speed.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_positionState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStatePosition {
    CGameStatePosition() = default;
    CGameStatePosition(const CGameStatePosition&) = delete;
    CGameStatePosition& operator=(const CGameStatePosition&) = delete;

    void SetStartPosition(int x, int y, int direction);
    int m_playerPosX = 0, m_playerPosY = 0; // the player's cell
    int m_pkRank[2] = {-1, -1};
    /// The player's attack range in cells (0x013A, 0x0139) and walk speed (0x00B0 code 0).
    int m_attackRange = 1;
    int m_moveSpeed = 150;
    /// The value the player's actor re-applies as status 856 when it is made anew; a change of
    /// map server forgets it.
    int m_status856Value = 0;
    int m_playerDir = 0;
    /// The player's group (the side it fights on in a battle map): actors of another group show
    /// their word display, and the homunculus attacks only actors of its own group there.
    uint8_t m_playerGroup = 0;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStatePosition& g_positionState;
