#pragma once
// The map-server packets that fill or tell a window (the making and pet-egg lists, the spell and
// warp choices, the card list, the cash balance, the store search, the
// collection, the bargain-sale tool, the storage's removals and closing), written field after
// field with nettest::Wire in the protocol's order: their tests send them, and the zone pump
// fuzzer takes them as seeds.
#include "Packets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace listwire {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;

/// A variable packet: the id, its length, then 16-bit values.
inline Bytes Shorts(uint16_t id, const std::vector<uint16_t>& values) {
    Wire w;
    w.U16(id).U16(0);
    for (uint16_t v : values)
        w.U16(v);
    return w.WithLength();
}
/// 0x01ad: the item ids of the arrows that can be made.
inline Bytes ArrowMakeList(const std::vector<uint16_t>& ids) { return Shorts(0x01ad, ids); }
/// 0x025a: the kind, then the item ids.
inline Bytes KindMakeList(uint16_t kind, const std::vector<uint16_t>& ids) {
    std::vector<uint16_t> values{kind};
    values.insert(values.end(), ids.begin(), ids.end());
    return Shorts(0x025a, values);
}
/// 0x01a6: the inventory indices of pet eggs.
inline Bytes PetEggList(const std::vector<uint16_t>& indices) { return Shorts(0x01a6, indices); }
/// 0x017b: the inventory indices of the cards that fit.
inline Bytes CardInsertList(const std::vector<uint16_t>& indices) { return Shorts(0x017b, indices); }
/// 0x0442: a value, then skill ids.
inline Bytes SpellChoiceList(uint32_t value, const std::vector<uint16_t>& skills) {
    Wire w;
    w.U16(0x0442).U16(0).U32(value);
    for (uint16_t s : skills)
        w.U16(s);
    return w.WithLength();
}
/// 0x011c: the skill id, four map names of 16 bytes.
inline Bytes SkillWarpList(uint16_t skill, const std::vector<std::string>& names) {
    Wire w;
    w.U16(0x011c).U16(skill);
    for (size_t i = 0; i < 4; ++i)
        w.Text(i < names.size() ? names[i] : "", 16);
    return w.bytes;
}
/// 0x08d3: cash points, free cash points.
inline Bytes CashPoints(uint32_t cash, uint32_t free) { return Wire().U16(0x08d3).U32(cash).U32(free).bytes; }
/// 0x0837: the store search's result code.
inline Bytes StoreSearchFailed(uint8_t code) { return Wire().U16(0x0837).U8(code).bytes; }
/// 0x08b6: the collection's flag.
inline Bytes CollectionState(uint8_t flag) { return Wire().U16(0x08b6).U8(flag).bytes; }
/// 0x09b5 (the tool toggled), 0x09bd (the tool closed): the id alone.
inline Bytes BargainTool() { return Wire().U16(0x09b5).bytes; }
inline Bytes BargainToolClose() { return Wire().U16(0x09bd).bytes; }
/// 0x09af (result) and 0x09b1 (state): a 16-bit value.
inline Bytes BargainResult(uint16_t value) { return Wire().U16(0x09af).U16(value).bytes; }
inline Bytes BargainState(uint16_t value) { return Wire().U16(0x09b1).U16(value).bytes; }
/// 0x09ad: result, value, second value.
inline Bytes BargainItem(uint16_t result, uint16_t value, uint32_t second) {
    return Wire().U16(0x09ad).U16(result).U16(value).U32(second).bytes;
}
/// 0x00f6: storage index, count (32); 0x00f8: the storage closed.
inline Bytes StorageRemove(int16_t index, uint32_t count) {
    return Wire().U16(0x00f6).U16(static_cast<uint16_t>(index)).U32(count).bytes;
}
inline Bytes StorageClosed() { return Wire().U16(0x00f8).bytes; }

/// One or two of each, for the fuzzer's seeds.
inline std::vector<Bytes> SeedPackets() {
    return {ArrowMakeList({501, 502}),
            KindMakeList(5, {710, 711}),
            PetEggList({2, 99, 4}),
            CardInsertList({2, 3}),
            SpellChoiceList(7, {17, 18}),
            SkillWarpList(27, {"velmor.gat", "", std::string(16, 'e')}),
            CashPoints(300, 40),
            StoreSearchFailed(3),
            CollectionState(1),
            BargainTool(),
            BargainToolClose(),
            BargainResult(2),
            BargainState(1),
            BargainItem(0, 501, 20),
            StorageRemove(1, 0xFFFFFFFF),
            StorageClosed()};
}

} // namespace listwire
