#pragma once
/// The one way the band-drawn kinds (ring walls, rising walls, columns, ripples, glass walls) get
/// a layer: a row of the wall's shape put on a slot that starts from a clean wall, so a builder's
/// table of layers stays data and no layer keeps heights or flags of a slot used before.
#include <cstdint>

struct RingSlot;

namespace skill_fx {

/// A band layer's shape as the builders' tables give it.
struct BandLayer {
    int16_t arc = 360;      ///< degrees of the circle drawn
    float height = 0;       ///< nominal wall height
    int16_t spin = 0;       ///< start angle
    int16_t alpha = 0;      ///< start alpha
    float radius = 0;       ///< foot circle radius
    int16_t tilt = 90;      ///< slant, 90 upright
    int16_t fadeTick = 0;   ///< the kind's fade tick or mode
};

/// Switches the slot on at tick 0 with the layer's shape; the lift (y of the layer position) goes
/// to 0 and the 21 segment heights and flags are cleared. Other words stay as they were.
void FillBandLayer(RingSlot& slot, const BandLayer& layer);

} // namespace skill_fx
