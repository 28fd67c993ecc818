#pragma once
/// Game-mode options the effects read before the game mode keeps them: the sprite-marble switch
/// (off at start), the camera's current and least zoom distances, and the standard distance some
/// mounts bring the camera back to.
#include <cstdint>

namespace stand_in {
inline uint8_t g_showSpriteMable = 0;
inline float g_cameraDistance = 300.0f;
inline float g_minCameraDistance = 300.0f;
inline float g_standardCameraDistance = 400.0f;
} // namespace stand_in
using stand_in::g_cameraDistance;
using stand_in::g_minCameraDistance;
using stand_in::g_standardCameraDistance;
using stand_in::g_showSpriteMable;
