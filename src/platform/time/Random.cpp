#include "platform/time/Random.h"

#include <atomic>

namespace plat {
namespace {
// A linear congruential sequence: cheap, and the same on every machine.
std::atomic<uint32_t> g_state{1};
} // namespace

int Random() {
    uint32_t s = g_state.load(std::memory_order_relaxed), next;
    do
        next = s * 214013u + 2531011u;
    while (!g_state.compare_exchange_weak(s, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFF);
}

void SeedRandom(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

} // namespace plat
