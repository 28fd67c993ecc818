#pragma once
/// The screen, effect and camera options the drawing reads.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_displayState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateDisplay {
    CGameStateDisplay() = default;
    CGameStateDisplay(const CGameStateDisplay&) = delete;
    CGameStateDisplay& operator=(const CGameStateDisplay&) = delete;

    int m_isFullScreen = 0;
    int m_screenWidth = 1024;
    int m_screenHeight = 768;
    int m_screenBitsPerPixel = 32;
    int m_savedResWidth = 1024; // the resolution the window position was saved with
    int m_savedResHeight = 768;
    int m_isInstantCamera = 0;
    int m_isEffectOn = 1;
    /// The reduced-effects option: effects launched while it is on make fewer parts or none.
    int m_isMinEffect = 0;
    int m_bMakeMissEffect = 1;
    int m_isFogOn = 1, m_isAuraSimple = 0, m_isAuraOff = 0;
    int m_isZoomOn = 0, m_isEmblemFrameOn = 0;
    int m_deviceCount = 0, m_modeCount = 0, m_spriteMode = 2, m_textureMode = 2;
    /// The sprite reader halves frames by these (the "SPRITEMODE" option).
    int m_spriteHalfWidth = 0, m_spriteHalfHeight = 0;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateDisplay& g_displayState;

// The camera of the game mode as the options set it: angles and distances outside and indoors, and
// the bounds the option load clamps them to.
extern float g_outdoorViewLatitude, g_outdoorViewDistance, g_indoorViewLatitude, g_indoorViewDistance;
extern float g_minViewDistance, g_maxIndoorViewDistance, g_maxOutdoorViewDistance;
