#pragma once
// The packets that act on actors already in sight (leaving, acting, groups, timed values, devotion
// links, the siege mark, the homunculus's state, a name text, ground items, the oldest non-player
// entry), written field after field with nettest::Wire in the protocol's order: the actor
// handlers' tests send them, and the zone pump fuzzer takes them as seeds.
#include "Packets.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace actorwire {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;

/// 0x0080: id, reason.
inline Bytes Vanish(uint32_t id, uint8_t reason) { return Wire().U16(0x0080).U32(id).U8(reason).bytes; }

/// 0x008a: source, target, tick, source delay, target delay, damage (16), count, action, second
/// damage (16).
inline Bytes Action008A(uint32_t src, uint32_t dst, uint32_t sd, uint32_t td, int16_t damage,
                        uint8_t action) {
    return Wire()
        .U16(0x008a)
        .U32(src)
        .U32(dst)
        .U32(5000)
        .U32(sd)
        .U32(td)
        .U16(static_cast<uint16_t>(damage))
        .U16(1)
        .U8(action)
        .U16(7)
        .bytes;
}

/// 0x08c8: as 0x008a with 32-bit damage, then the flag byte before the count.
inline Bytes Action08C8(uint32_t src, uint32_t dst, int32_t damage, uint8_t flag, uint8_t action) {
    return Wire()
        .U16(0x08c8)
        .U32(src)
        .U32(dst)
        .U32(5000)
        .U32(0)
        .U32(0)
        .U32(static_cast<uint32_t>(damage))
        .U8(flag)
        .U16(3)
        .U8(action)
        .U32(9)
        .bytes;
}

/// 0x00c0: id, emotion.
inline Bytes Emotion(uint32_t id, uint8_t emotion) { return Wire().U16(0x00c0).U32(id).U8(emotion).bytes; }

/// 0x02dd: id, 24 bytes not read, the group value, a byte not read.
inline Bytes Group(uint32_t id, uint8_t value) {
    return Wire().U16(0x02dd).U32(id).Zeros(24).U8(value).U8(0).bytes;
}

/// 0x01d2: id, value.
inline Bytes TimedValue(uint32_t id, uint32_t value) { return Wire().U16(0x01d2).U32(id).U32(value).bytes; }

/// 0x01cf: the source, five target ids, two bytes not read.
inline Bytes Devotion(uint32_t id, const std::array<uint32_t, 5>& targets) {
    Wire w;
    w.U16(0x01cf).U32(id);
    for (uint32_t t : targets)
        w.U32(t);
    return w.U16(0).bytes;
}

/// 0x081d: the mark's actor and its values A to D.
inline Bytes SiegeMark(uint32_t id, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return Wire().U16(0x081d).U32(id).U32(a).U32(b).U32(c).U32(d).bytes;
}

/// 0x081e: kind (5 to 8 name a value), value.
inline Bytes SiegeMarkValue(uint16_t kind, uint32_t value) {
    return Wire().U16(0x081e).U16(kind).U32(value).bytes;
}

/// 0x01b0: the id, a byte not read, the value.
inline Bytes SpriteChange(uint32_t id, uint32_t value) {
    return Wire().U16(0x01b0).U32(id).U8(0).U32(value).bytes;
}
/// 0x01ab: the id, the kind (s16), the value.
inline Bytes StateValue(uint32_t id, int16_t kind, uint32_t value) {
    return Wire().U16(0x01ab).U32(id).U16(static_cast<uint16_t>(kind)).U32(value).bytes;
}
/// 0x01a4: the kind, the id, the value.
inline Bytes PetValue(uint8_t kind, uint32_t id, uint32_t value) {
    return Wire().U16(0x01a4).U8(kind).U32(id).U32(value).bytes;
}
/// 0x0230: a byte not read, the kind, the id, the value.
inline Bytes HomunState(uint8_t kind, uint32_t id, uint32_t value) {
    return Wire().U16(0x0230).U8(0).U8(kind).U32(id).U32(value).bytes;
}

/// 0x01e6: a text of 24 bytes.
inline Bytes NameText(const std::string& text) { return Wire().U16(0x01e6).Text(text, 24).bytes; }

/// 0x0add: object id, item id, a 16-bit value, a byte (identified), cell x and y, sub-cells x and
/// y, amount, a byte (item effect), a 16-bit value (drop-effect kind).
inline Bytes GroundItem(uint32_t id, int16_t x, int16_t amount) {
    return Wire()
        .U16(0x0add)
        .U32(id)
        .U16(537)
        .U16(4)
        .U8(1)
        .U16(static_cast<uint16_t>(x))
        .U16(20)
        .U8(3)
        .U8(12)
        .U16(static_cast<uint16_t>(amount))
        .U8(1)
        .U16(2)
        .bytes;
}

/// 0x007c: kind byte, id, seven values, job, six values, a byte not read, a byte, the packed
/// position (x, y, direction 2), two bytes, level.
inline Bytes NpcEntryOld(uint8_t kind, uint32_t id, uint16_t job, uint32_t x, uint32_t y, uint16_t level) {
    Wire w;
    w.U16(0x007c).U8(kind).U32(id);
    for (int i = 0; i < 7; ++i)
        w.U16(static_cast<uint32_t>(100 + i));
    w.U16(job);
    for (int i = 0; i < 6; ++i)
        w.U16(static_cast<uint32_t>(200 + i));
    w.U8(0).U8(0);
    w.U8(x >> 2).U8(((x & 3) << 6) | (y >> 4)).U8(((y & 15) << 4) | 2).U8(0).U8(0).U16(level);
    return w.bytes;
}

/// One of each, for the fuzzer's seeds.
inline std::vector<Bytes> SeedPackets() {
    return {Vanish(1, 1),
            Vanish(1, 2),
            Action008A(1, 2, 0, 0, 12, 0),
            Action08C8(1, 2, 70000, 1, 10),
            Emotion(1, 2),
            Group(1, 4),
            TimedValue(1, 900),
            Devotion(1, {2, 0, 3, 0, 0}),
            SiegeMark(1, 11, 12, 13, 14),
            SiegeMarkValue(6, 99),
            HomunState(3, 1, 8),
            NameText("Velmor Guide"),
            GroundItem(300001, 8, 5),
            NpcEntryOld(6, 1, 46, 12, 13, 33),
            PetValue(4, 1, 2),
            SpriteChange(1, 1031),
            StateValue(1, 4, 77)};
}

} // namespace actorwire
