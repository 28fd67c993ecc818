/*
 * Gives effect code random values in steps of a tenth and vector directions in degrees.
 */
#include "effect/EffectMath.h"

#include "data/lua/LuaScript.h"
#include "platform/time/Random.h"

#include <cmath>
#include <cstdlib>

float RandRange(float a, float b) {
    if (a == b)
        return a;
    const int lo = LuaNumberToInt(a * 10.0f), hi = LuaNumberToInt(b * 10.0f);
    // The + 1 counts both ends: 1 to 2 gives lo 10, hi 20 and span 11.
    const long long span = std::llabs(static_cast<long long>(hi) - lo) + 1;
    return static_cast<float>(lo + plat::Random() % span) * 0.1f;
}

float GetVectorAngle(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    if (length == 0.0f)
        return 0.0f;
    const float angle = std::acos(x / length) / 3.141592f * 180.0f;
    // acos stops at 180, so a negative y mirrors: (0, -1) gives 360 - 90 = 270.
    return y < 0 ? 360.0f - angle : angle;
}
