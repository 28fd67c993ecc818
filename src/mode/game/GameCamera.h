#pragma once
/// The camera values the game mode computes; the limits and the pitch and distance remembered for
/// indoor and outdoor maps are the options' (state/GameState.h).
#include "state/GameStateTypes.h"

/// Pitch and distance last computed by the camera control.
extern float g_viewLatitude;
extern float g_viewDistance;
/// Set when the wheel was used for something else this pass; the skill-level wheel step skips it.
extern int g_isWheelUsed;
