#pragma once
/// The heap allocations of the effect benchmarks' program so far: its operator new counts them.
#include <atomic>

extern std::atomic<long> g_allocations;
