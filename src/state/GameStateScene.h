#pragma once
/// Markers, switches and pending reactions the scene and the actors read.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_sceneState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"
#include "state/SceneValues.h"

struct CGameStateScene {
    CGameStateScene() = default;
    CGameStateScene(const CGameStateScene&) = delete;
    CGameStateScene& operator=(const CGameStateScene&) = delete;

    /// Markers, switches and pending reactions the scene and the actors read.
    SceneValues m_scene;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateScene& g_sceneState;
