#include "mode/game/FrameTicks.h"

#include "platform/time/Time.h"

uint32_t g_tickBase = 0;
uint32_t g_tickPeriod = 1000 / 60;
int32_t g_isFrameSkip = 1;
int32_t g_frameTicks = 0;
uint32_t g_nextSprTexFlushTime = 0;

void SetFrameRate(int n) {
    g_tickBase = plat::TimeMs();
    g_tickPeriod = n > 0 ? 1000u / static_cast<uint32_t>(n) : 0;
}

void ResetFrameTicks() { g_tickBase = plat::TimeMs(); }

int FrameTicks() {
    // A rate above 1000 gives a period of 0: one tick per frame rather than a division by zero.
    if (g_tickPeriod == 0) {
        g_tickBase = plat::TimeMs();
        return 1;
    }
    const uint32_t now = plat::TimeMs();
    // A clock that went back (the base lies ahead of now) owes no ticks.
    if (now - g_tickBase > 0x7FFFFFFFu) {
        g_tickBase = now;
        return g_isFrameSkip ? 0 : 1;
    }
    uint32_t ticks = (now - g_tickBase) / g_tickPeriod;
    g_tickBase += ticks * g_tickPeriod;
    // A frame after a long stall would otherwise run every missed tick at once: a second's worth
    // runs, the rest of the stall is dropped.
    const uint32_t cap = 1000u / g_tickPeriod;
    if (ticks > cap) {
        ticks = cap;
        g_tickBase = now;
    }
    return g_isFrameSkip ? static_cast<int>(ticks) : 1;
}
