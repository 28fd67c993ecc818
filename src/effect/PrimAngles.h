#pragma once
/// The angle steps the camera-facing kinds share: a whole-degree angle carried past a full turn
/// comes back into 0-359, and the table sine and cosine of a float angle.
#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"

#include <cstdint>

namespace prim_angles {

inline void WrapUp(int16_t& a) {
    if (a >= 360)
        a = static_cast<int16_t>(a - 360);
}
inline void WrapDown(int16_t& a) {
    if (a < 0)
        a = static_cast<int16_t>(a + 360);
}
inline void WrapUp(float& a) {
    if (a >= 360)
        a -= 360;
}
inline float SinOf(float angle) { return GetSin(WrapDegrees(PrimInt(angle))); }
inline float CosOf(float angle) { return GetCos(WrapDegrees(PrimInt(angle))); }

} // namespace prim_angles
