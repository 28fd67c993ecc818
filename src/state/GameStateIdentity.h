#pragma once
/// The account id and the login token: read wherever an actor is compared with the player.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_identityState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateIdentity {
    CGameStateIdentity() = default;
    CGameStateIdentity(const CGameStateIdentity&) = delete;
    CGameStateIdentity& operator=(const CGameStateIdentity&) = delete;

    /// The login's account id and the 16-byte token of the server list, as text up to its first zero.
    uint32_t GetAccountId() const { return m_accountId; }
    std::string GetAuthToken() const {
        return std::string(m_authToken, strnlen(m_authToken, sizeof m_authToken));
    }
    uint32_t m_accountId = 0;
    char m_authToken[17] = {}; // a zero byte after the 16 token bytes

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateIdentity& g_identityState;
