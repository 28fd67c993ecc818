// The one rule by which direction-dependent sprites choose their action.
#include "effect/skill/DirectedAction.h"

#include "effect/Effect.h"
#include "effect/EffectPrim.h"

namespace skill_fx {

int ViewQuarter(float dx, float dz) {
    int16_t angle = 0;
    VectorToAngle(dx, dz, &angle);
    // The longitude is taken whole, as the angle is; a camera without one counts as 0.
    const long long a = static_cast<long long>(angle) + PrimInt(EffectCameraRotation());
    const int degrees = static_cast<int>(((a % 360) + 360) % 360);
    return degrees / 90;
}

int DirectedAction(float dx, float dz, const std::array<int, 4>& actions) {
    return actions[static_cast<size_t>(ViewQuarter(dx, dz))];
}

} // namespace skill_fx
