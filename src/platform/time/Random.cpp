#include "platform/time/Random.h"

#include <atomic>

namespace plat {
namespace {
// A linear congruential sequence: cheap, and the same on every machine.
std::atomic<uint32_t> g_state{1};
} // namespace

// Every caller draws on the main thread (game logic, effects, windows), and an effect's launch
// draws hundreds of numbers: a plain load and store, not a compare-and-swap loop. The atomic keeps
// a draw from another thread defined (it could only repeat a number, never tear the state).
int Random() {
    const uint32_t next = g_state.load(std::memory_order_relaxed) * 214013u + 2531011u;
    g_state.store(next, std::memory_order_relaxed);
    return static_cast<int>((next >> 16) & 0x7FFF);
}

void SeedRandom(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

} // namespace plat
