#pragma once
/// Stand-in for the game mode's logic tick clock until the game mode is built.
#include "platform/time/Time.h"

#include <cstdint>

namespace stand_in {
inline uint32_t g_frameTickBase = 0;
inline uint32_t g_frameTickPeriod = 0;
inline void ResetFrameTicks() { g_frameTickBase = plat::TimeMs(); }
inline void SetFrameRate(int n) {
    g_frameTickPeriod = n > 0 ? 1000u / static_cast<uint32_t>(n) : 0;
    g_frameTickBase = plat::TimeMs();
}
} // namespace stand_in
using stand_in::ResetFrameTicks;
using stand_in::SetFrameRate;
