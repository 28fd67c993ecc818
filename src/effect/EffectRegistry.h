#pragma once
/// The effect id -> class table of the newer engine, as rows in registration order.
#include <cstdint>
#include <span>

class CAllocator;

/// Ids lo..hi of one class; `make` gives a fresh allocator, or is none while the class is not
/// built (the ids then stay with the older engine). The row marked `kHatRowMark` stands for the
/// hat effects, registered at that point from the Lua hat table.
struct EffectClassRow {
    int32_t lo, hi;
    const char* className;
    CAllocator* (*make)();
};
inline constexpr int32_t kHatRowMark = -1;

std::span<const EffectClassRow> EffectClassRows();
