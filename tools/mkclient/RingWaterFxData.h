#pragma once
// Painters of the ring and water effects' frame series: a vortex whose arms turn a little further
// in each frame, and water whose ripples move across with the frame, so that a played series is
// seen to move.
#include "EffectClassData.h"

#include <cmath>
#include <cstdint>

namespace mkclient {

namespace ring_water_fx_detail {

using namespace effect_class_detail;

/// Four arms curling in to a bright middle, turned by the frame's share of a full turn.
inline Painter VortexFrame(uint32_t rgb, int frame, int frames) {
    const float turn = static_cast<float>(frame) * 6.283185f / static_cast<float>(frames);
    return [=](float x, float y) {
        const float r = std::hypot(x, y);
        const float arm = std::cos(4.0f * (std::atan2(y, x) + turn) + r * 9.0f) * 0.5f + 0.5f;
        return Shade(rgb, (arm * 0.8f + 0.2f) * (1.0f - r) * 1.8f);
    };
}

/// A round patch of water: light ripple rings moving outwards with the frame, fading at the rim.
inline Painter WaterFrame(uint32_t rgb, int frame, int frames) {
    const float phase = static_cast<float>(frame) * 6.283185f / static_cast<float>(frames);
    return [=](float x, float y) {
        const float r = std::hypot(x, y);
        const float ripple = std::sin(r * 14.0f - phase) * 0.5f + 0.5f;
        return Shade(rgb, (0.35f + 0.65f * ripple) * (1.0f - r * r));
    };
}

} // namespace ring_water_fx_detail

} // namespace mkclient
