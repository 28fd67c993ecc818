/*
 * Answers time queries from the real clocks or from manual values that tests set. The millisecond
 * count and the wall clock are switched separately: AdvanceTime, SetTime and a manual SleepMs move
 * the count but leave the calendar where it was. The calendar functions take their seconds through
 * WallClock or from the caller and build the result in FromTm. The shared state is held in
 * atomics.
 */
#include "platform/time/Time.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {
namespace {
std::atomic<bool> g_manual{false};
std::atomic<uint32_t> g_manualMs{0};
std::atomic<std::time_t> g_manualWall{0};
const auto g_start = std::chrono::steady_clock::now();

// The C library counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes
// year 2024, month 1.
DateTime FromTm(const std::tm& t, uint16_t ms) {
    DateTime d;
    d.year = static_cast<uint16_t>(t.tm_year + 1900);
    d.month = static_cast<uint16_t>(t.tm_mon + 1);
    d.dayOfWeek = static_cast<uint16_t>(t.tm_wday);
    d.day = static_cast<uint16_t>(t.tm_mday);
    d.hour = static_cast<uint16_t>(t.tm_hour);
    d.minute = static_cast<uint16_t>(t.tm_min);
    d.second = static_cast<uint16_t>(t.tm_sec);
    d.milliseconds = ms;
    return d;
}

uint16_t WallMs() {
    // A wall clock set by hand has whole seconds only; real milliseconds would make its results
    // differ between runs.
    if (g_manualWall.load() != 0)
        return 0;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint16_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}
} // namespace

uint32_t TimeMs() {
    if (g_manual.load(std::memory_order_relaxed))
        return g_manualMs.load(std::memory_order_relaxed);
    // The steady clock is not moved by changes to the system date; the cast below keeps the low 32
    // bits, which gives the wrap.
    auto d = std::chrono::steady_clock::now() - g_start;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

void SleepMs(uint32_t ms) {
    if (g_manual.load()) {
        g_manualMs.fetch_add(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetManualClock(bool on, uint32_t startMs) {
    g_manualMs.store(startMs);
    g_manual.store(on);
}
bool IsManualClock() { return g_manual.load(); }
void AdvanceTime(uint32_t ms) { g_manualMs.fetch_add(ms); }
void SetTime(uint32_t ms) { g_manualMs.store(ms); }

std::time_t WallClock() {
    std::time_t t = g_manualWall.load();
    return t != 0 ? t : std::time(nullptr);
}
void SetManualWallClock(std::time_t t) { g_manualWall.store(t); }

DateTime LocalTime() {
    std::time_t t = WallClock();
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm, WallMs());
}

DateTime LocalTimeOf(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm, 0);
}

DateTime SystemTime() {
    std::time_t t = WallClock();
    std::tm tm{};
    gmtime_r(&t, &tm);
    return FromTm(tm, WallMs());
}

} // namespace plat
