#pragma once
/// Numbers from servers, files, messages and scripts become integers here. A plain cast of a
/// floating value that is NaN or outside the integer's range is undefined behaviour, and a sum of
/// two ints may pass the range: both are held to it instead.
#include <cmath>
#include <cstdint>

/// Truncates toward zero; NaN gives 0, values beyond the 32-bit range the nearest end of it.
inline int32_t FloatToInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

/// A 64-bit value held to the 32-bit range.
inline int32_t SaturateInt(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}
