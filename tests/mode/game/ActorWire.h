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
/// 0x08cf: actor id, kind, count (both signed).
inline Bytes KindEffect(uint32_t id, int16_t kind, int16_t count) {
    return Wire().U16(0x08cf).U32(id).U16(static_cast<uint16_t>(kind)).U16(static_cast<uint16_t>(count)).bytes;
}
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

/// 0x02e1: as 0x008a with 32-bit damage, a 16-bit count, the action and a 32-bit second damage.
inline Bytes Action02E1(uint32_t src, uint32_t dst, uint32_t sd, uint32_t td, int32_t damage, uint16_t count,
                        uint8_t action, int32_t second) {
    return Wire()
        .U16(0x02e1)
        .U32(src)
        .U32(dst)
        .U32(5000)
        .U32(sd)
        .U32(td)
        .U32(static_cast<uint32_t>(damage))
        .U16(count)
        .U8(action)
        .U32(static_cast<uint32_t>(second))
        .bytes;
}
/// 0x02e0: id, 24 bytes not read, two signed 16-bit values (0x0a0e and 0x09d1: ZoneWire.h).
inline Bytes ActorMark(uint32_t id, int16_t a, int16_t b) {
    return Wire().U16(0x02e0).U32(id).Zeros(24).U16(static_cast<uint16_t>(a)).U16(static_cast<uint16_t>(b)).bytes;
}
/// 0x02df: account id, 26 bytes not read, x, y.
inline Bytes PartyMemberMark(uint32_t id, uint16_t x, uint16_t y) {
    return Wire().U16(0x02df).U32(id).Zeros(26).U16(x).U16(y).bytes;
}
/// 0x0107 (party) and 0x01eb (guild): account id, signed x and y.
inline Bytes PartyMemberPos(uint32_t id, int16_t x, int16_t y) {
    return Wire().U16(0x0107).U32(id).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).bytes;
}
inline Bytes GuildMemberPos(uint32_t id, int16_t x, int16_t y) {
    return Wire().U16(0x01eb).U32(id).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).bytes;
}
/// 0x01ec: a value not read, the member's id, the map's file name.
inline Bytes MemberMapInfo(uint32_t id, const std::string& map) {
    return Wire().U16(0x01ec).U32(0).U32(id).Text(map, 16).bytes;
}
/// 0x01b9 (cast cancelled), 0x0132 (vending shop closed), 0x0816 and 0x010c (MVP): the id alone.
inline Bytes CastCancel(uint32_t id) { return Wire().U16(0x01b9).U32(id).bytes; }
inline Bytes VendingShopClosed(uint32_t id) { return Wire().U16(0x0132).U32(id).bytes; }
inline Bytes ActorNotice142(uint32_t id) { return Wire().U16(0x0816).U32(id).bytes; }
inline Bytes MvpEffect(uint32_t id) { return Wire().U16(0x010c).U32(id).bytes; }
/// 0x02f2 (progress bar stopped) and 0x0ab8: the id alone.
inline Bytes ProgressBarStop() { return Wire().U16(0x02f2).bytes; }
inline Bytes PlayerMessage149() { return Wire().U16(0x0ab8).bytes; }
/// 0x01b4: actor id, guild id, emblem version.
inline Bytes GuildEmblemChange(uint32_t id, uint32_t guild, int16_t version) {
    return Wire().U16(0x01b4).U32(id).U32(guild).U16(static_cast<uint16_t>(version)).bytes;
}
/// 0x0119: id, body state, health state, a signed 16-bit effect state, a flag byte.
inline Bytes ActorStateOld(uint32_t id, int16_t body, int16_t health, int16_t effect, uint8_t flag) {
    return Wire()
        .U16(0x0119)
        .U32(id)
        .U16(static_cast<uint16_t>(body))
        .U16(static_cast<uint16_t>(health))
        .U16(static_cast<uint16_t>(effect))
        .U8(flag)
        .bytes;
}
/// 0x01ff: id, cell x, cell y.
inline Bytes SetCell(uint32_t id, int16_t x, int16_t y) {
    return Wire().U16(0x01ff).U32(id).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).bytes;
}
/// 0x0139: target id, target x and y, player x and y, attack range.
inline Bytes TargetOutOfRange(uint32_t target, uint16_t tx, uint16_t ty, uint16_t px, uint16_t py, uint16_t range) {
    return Wire().U16(0x0139).U32(target).U16(tx).U16(ty).U16(px).U16(py).U16(range).bytes;
}
/// 0x019a: id, rank, points.
inline Bytes RankChange(uint32_t id, int32_t rank, int32_t points) {
    return Wire().U16(0x019a).U32(id).U32(static_cast<uint32_t>(rank)).U32(static_cast<uint32_t>(points)).bytes;
}

/// One of each, for the fuzzer's seeds.
inline std::vector<Bytes> SeedPackets() {
    return {Action02E1(1, 2, 0, 0, 70000, 2, 0, 9),
            ActorMark(1, -5, 300),
            PartyMemberMark(7, 33, 44),
            PartyMemberPos(8, -1, 60),
            GuildMemberPos(9, 70, 80),
            MemberMapInfo(1, "eastreach.gat"),
            CastCancel(1),
            VendingShopClosed(1),
            ActorNotice142(1),
            MvpEffect(1),
            ProgressBarStop(),
            PlayerMessage149(),
            GuildEmblemChange(1, 77, 3),
            ActorStateOld(1, 1, 2, -2, 0),
            SetCell(1, 7, 9),
            RankChange(1, 10, 40),
            TargetOutOfRange(1, 12, 10, 4, 12, 3),
            Vanish(1, 1),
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
