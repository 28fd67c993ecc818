#include "effect/skill/BandLayer.h"

#include "effect/EffectPrim.h"

#include <algorithm>

namespace skill_fx {

void FillBandLayer(RingSlot& slot, const BandLayer& layer) {
    slot.active = 1;
    slot.tick = 0;
    slot.arc = layer.arc;
    slot.height = layer.height;
    slot.startAngle = layer.spin;
    slot.alpha = layer.alpha;
    slot.radius = layer.radius;
    slot.tilt = layer.tilt;
    slot.param = layer.fadeTick;
    // The wall kinds grow their segments from these; a slot reused by a restart must not start
    // half risen.
    slot.extra[1] = 0;
    std::fill(std::begin(slot.pointHeight), std::end(slot.pointHeight), 0.0f);
    std::fill(std::begin(slot.pointFlag), std::end(slot.pointFlag), uint8_t{0});
}

} // namespace skill_fx
