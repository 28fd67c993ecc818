#pragma once
/// The player's money, bank and cash points, and the weight carried.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_walletState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateWallet {
    CGameStateWallet() = default;
    CGameStateWallet(const CGameStateWallet&) = delete;
    CGameStateWallet& operator=(const CGameStateWallet&) = delete;

    int m_weight = 0, m_maxWeight = 0; // what the player carries and may carry
    int m_money = 0;
    /// The cash-point shop's two balances, as its goods list and purchase results give them.
    int m_cashPoint = 0, m_freeCashPoint = 0;
    int m_bankMoney[2] = {};

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateWallet& g_walletState;
