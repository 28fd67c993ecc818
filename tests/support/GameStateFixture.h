#pragma once
// Rebuilding the game-state record as the process start built it.
#include "state/GameState.h"

#include <new>

namespace vel::test {

/// Tears the record down and builds it again (its teardown releases what start-up loaded).
inline void ResetGameState() {
    g_gameState.~CGameState();
    new (&g_gameState) CGameState();
}

} // namespace vel::test
