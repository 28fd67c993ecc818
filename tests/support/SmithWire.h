#pragma once
// The map server's lists for the smith's windows and its swap-set answers, written from the
// protocol's layouts: the repair (0x01fc) and weapon-refine (0x0221) lists of 13-byte entries, the
// crafting list (0x018d) of 8-byte entries, a swap-set addition (0x0a98) and the whole set (0x0a9b).
#include "Packets.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace smithwire {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;

/// A 13-byte entry: inventory index, item id, then nine bytes the server wants back (`tag` on).
inline Wire& Entry(Wire& w, int index, int itemId, uint8_t tag) {
    w.U16(static_cast<uint32_t>(index)).U16(static_cast<uint32_t>(itemId));
    for (int i = 0; i < 9; ++i)
        w.U8(static_cast<uint32_t>(tag + i));
    return w;
}

/// 0x01fc with entries (index, item id); the tags run 0x40, 0x50, ...
inline Bytes RepairList(std::initializer_list<std::pair<int, int>> entries) {
    Wire w;
    w.U16(0x01fc).U16(0);
    uint8_t tag = 0x40;
    for (const auto& [index, itemId] : entries) {
        Entry(w, index, itemId, tag);
        tag = static_cast<uint8_t>(tag + 0x10);
    }
    return w.WithLength();
}

/// 0x0221 with entries (index, item id), the nine bytes zero.
inline Bytes RefineList(std::initializer_list<std::pair<int, int>> entries) {
    Wire w;
    w.U16(0x0221).U16(0);
    for (const auto& [index, itemId] : entries)
        Entry(w, index, itemId, 0);
    return w.WithLength();
}

/// 0x018d with makeable item ids, six unused bytes each.
inline Bytes MakeList(std::initializer_list<int> itemIds) {
    Wire w;
    w.U16(0x018d).U16(0);
    for (int id : itemIds)
        w.U16(static_cast<uint32_t>(id)).Zeros(6);
    return w.WithLength();
}

/// 0x0a98: the item went into the swap set (result 0) or not.
inline Bytes SwapAdded(int index, uint32_t location, int result) {
    return Wire()
        .U16(0x0a98)
        .U16(static_cast<uint32_t>(index))
        .U32(location)
        .U16(static_cast<uint32_t>(result))
        .bytes;
}

/// 0x0a9b: the whole swap set, (index, location) each.
inline Bytes SwapSet(std::initializer_list<std::pair<int, uint32_t>> items) {
    Wire w;
    w.U16(0x0a9b).U16(0);
    for (const auto& [index, location] : items)
        w.U16(static_cast<uint32_t>(index)).U32(location);
    return w.WithLength();
}

/// The packets of the smith's tests, for the zone pump fuzzer's seeds.
inline std::vector<Bytes> SeedPackets() {
    return {RepairList({{5, 1201}, {7, 2301}}),
            RefineList({{5, 1201}, {-2, 1201}}),
            MakeList({1201, 2301}),
            MakeList({}),
            SwapAdded(5, 0x0002, 0),
            SwapAdded(5, 0x0002, 3),
            SwapSet({{5, 0x0002}, {7, 0x0300}})};
}

} // namespace smithwire
