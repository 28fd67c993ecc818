#pragma once
/// The one clock of the client: milliseconds as a 32-bit count that wraps, plus the wall clock.
/// Tests switch it to a manual clock and move it, so nothing in the client needs to sleep to be tested.
#include <cstdint>
#include <ctime>

namespace plat {

/// Milliseconds since an arbitrary start; wraps after about 49.7 days like the original timer.
uint32_t TimeMs();
/// Sleeps on the real clock; on the manual clock it advances the clock and returns at once.
void SleepMs(uint32_t ms);

/// Manual clock for tests: TimeMs() returns exactly what was set until it is switched off.
void SetManualClock(bool on, uint32_t startMs = 0);
bool IsManualClock();
void AdvanceTime(uint32_t ms);
void SetTime(uint32_t ms);

/// Broken-down time as the original's system-time structure carried it.
struct DateTime {
    uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0;
    uint16_t hour = 0, minute = 0, second = 0, milliseconds = 0;
};
/// Local time (TZ applies) and UTC.
DateTime LocalTime();
DateTime SystemTime();
/// Local time of a given moment in seconds since the epoch (milliseconds 0).
DateTime LocalTimeOf(std::time_t t);
/// Seconds since the epoch; settable in tests (0 returns to the real clock).
std::time_t WallClock();
void SetManualWallClock(std::time_t t);

} // namespace plat
