#pragma once
/// What the login and character servers told: the account values, the chosen server and slot.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_loginState` is the part of
/// `g_gameState`.
#include "state/AccountValues.h"
#include "state/GameStateTypes.h"

struct CGameStateLogin {
    CGameStateLogin() = default;
    CGameStateLogin(const CGameStateLogin&) = delete;
    CGameStateLogin& operator=(const CGameStateLogin&) = delete;

    bool IsAdminAccount(int level) const;
    void ResetLoginValues();
    /// The name of the server chosen at login (emblem files, layouts, bookmarks are kept under it).
    std::string m_strWorldName;
    unsigned m_selectedCharId = 0;
    /// The chosen character's slot on the character server.
    int m_selectedCharSlot = 0;
    /// What the login servers told about the account (the login mode fills it).
    AccountValues m_account;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateLogin& g_loginState;
