#pragma once
/// The heap allocations of the effect benchmarks' program so far: its operator new counts them and
/// their bytes.
#include <atomic>

extern std::atomic<long> g_allocations;
/// The bytes those allocations asked for.
extern std::atomic<long> g_allocatedBytes;
