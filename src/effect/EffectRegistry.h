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

/// A class built in its own family's files, found by the rows through its name.
struct EffectClassFactory {
    const char* className;
    CAllocator* (*make)();
};

/// The factories of the first family of effect classes (quads, rings, auras, companions, floors).
std::span<const EffectClassFactory> EffectClassesI();
/// The factories of the second family (range markers, vortices, thrown items, sprites, whirlwinds).
std::span<const EffectClassFactory> EffectClassesII();
/// The classes no effect id reaches, by name: the registry never makes them, only a caller that
/// names one (tests, the map viewer's class preview).
std::span<const EffectClassFactory> UnboundEffectClasses();
/// The factory of a class name from the families' tables, or none.
CAllocator* (*FindEffectClassFactory(const char* className))();
