#pragma once
// Map-server packets as the protocol lays them out, written field after field with nettest::Wire:
// the tests of the zone handlers send them through the loopback peer, and the zone pump fuzzer's
// seed tool writes them as its id-directed seeds.
#include "Packets.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zonewire {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;

/// One shortcut slot: kind, id, count.
struct Slot {
    uint8_t kind = 0;
    uint32_t id = 0;
    uint16_t count = 0;
};
inline Wire& PutSlots(Wire& w, const std::vector<Slot>& slots, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const Slot s = i < slots.size() ? slots[i] : Slot{};
        w.U8(s.kind).U32(s.id).U16(s.count);
    }
    return w;
}
/// 0x02b9 (27 slots), 0x07d9 (38 slots), 0x0a00 (rotation, 38 slots).
inline Bytes Shortcuts02b9(const std::vector<Slot>& slots) {
    Wire w;
    w.U16(0x02b9);
    return PutSlots(w, slots, 27).bytes;
}
inline Bytes Shortcuts07d9(const std::vector<Slot>& slots) {
    Wire w;
    w.U16(0x07d9);
    return PutSlots(w, slots, 38).bytes;
}
inline Bytes Shortcuts0a00(int8_t rotation, const std::vector<Slot>& slots) {
    Wire w;
    w.U16(0x0a00).U8(static_cast<uint8_t>(rotation));
    return PutSlots(w, slots, 38).bytes;
}
/// 0x0a78: kind, then distance, yaw and pitch as 32-bit floats (their bit patterns).
inline Bytes CameraInfo(uint8_t kind, uint32_t distanceBits, uint32_t yawBits, uint32_t pitchBits) {
    return Wire().U16(0x0a78).U8(kind).U32(distanceBits).U32(yawBits).U32(pitchBits).bytes;
}
/// 0x099b: map type, property bits.
inline Bytes MapProperty(int16_t mapType, uint32_t bits) {
    return Wire().U16(0x099b).U16(static_cast<uint16_t>(mapType)).U32(bits).bytes;
}
/// 0x0a0e: actor id, two values.
inline Bytes ActorMark2(uint32_t id, uint32_t a, uint32_t b) {
    return Wire().U16(0x0a0e).U32(id).U32(a).U32(b).bytes;
}
/// 0x09d1: actor id, 4 bytes not read, seconds.
inline Bytes ActorTimer(uint32_t id, uint32_t seconds) {
    return Wire().U16(0x09d1).U32(id).Zeros(4).U32(seconds).bytes;
}
/// 0x07e3: kind.
inline Bytes MaterialList(uint32_t kind) { return Wire().U16(0x07e3).U32(kind).bytes; }

} // namespace zonewire

namespace zonewire {

/// The packets of the handlers' tests, for the fuzzer's seeds.
inline std::vector<Bytes> SeedPackets() {
    std::vector<Slot> slots;
    for (uint32_t i = 0; i < 38; ++i)
        slots.push_back({static_cast<uint8_t>(i & 1), 500 + i, static_cast<uint16_t>(i)});
    return {
        Shortcuts02b9(slots),
        Shortcuts07d9(slots),
        Shortcuts0a00(-1, slots),
        CameraInfo(1, 0, 0, 0),
        CameraInfo(0, 0x7FC00000, 0x42340000, 0xFF800000),
        MapProperty(19, 0x7FF),
        ActorMark2(1, 50, 100),
        ActorTimer(1, 0xFFFFFFFF),
        MaterialList(1),
    };
}

} // namespace zonewire

namespace zonewire {

/// 0x0081: the reason the server closes the connection.
inline Bytes DisconnectReason(uint8_t reason) { return Wire().U16(0x0081).U8(reason).bytes; }
/// 0x0092 and 0x0a4c: map file name, x, y, address (network byte order: first octet first), port.
inline Bytes ServerMove(uint16_t id, const std::string& map, int16_t x, int16_t y, const uint8_t ip[4],
                        uint16_t port) {
    return Wire()
        .U16(id)
        .Text(map, 16)
        .U16(static_cast<uint16_t>(x))
        .U16(static_cast<uint16_t>(y))
        .U8(ip[0])
        .U8(ip[1])
        .U8(ip[2])
        .U8(ip[3])
        .U16(port)
        .bytes;
}
/// 0x0ac7: as 0x0092, then the host name.
inline Bytes ServerChange(const std::string& map, int16_t x, int16_t y, const uint8_t ip[4], uint16_t port,
                          const std::string& host) {
    return Wire().Raw(ServerMove(0x0ac7, map, x, y, ip, port)).Text(host, 128).bytes;
}
/// 0x0073: server tick, the start cell packed with its direction, two bytes not read.
inline Bytes AcceptEnter(uint32_t tick, int x, int y, int dir) {
    const auto ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
    return Wire()
        .U16(0x0073)
        .U32(tick)
        .U8(ux >> 2)
        .U8(((ux & 3) << 6) | (uy >> 4))
        .U8(((uy & 15) << 4) | static_cast<uint32_t>(dir))
        .U8(5)
        .U8(5)
        .bytes;
}
/// 0x0194: character id, name.
inline Bytes CharName(uint32_t id, const std::string& name) {
    return Wire().U16(0x0194).U32(id).Text(name, 24).bytes;
}
/// 0x0af7: result, character id, name.
inline Bytes CharNameResult(int16_t result, uint32_t id, const std::string& name) {
    return Wire().U16(0x0af7).U16(static_cast<uint16_t>(result)).U32(id).Text(name, 24).bytes;
}
/// 0x09c1: id, x, y.
/// 0x0095: actor id, name; 0x0adf: actor id, value, name, second name.
inline Bytes ActorName(uint32_t id, const std::string& name) {
    return Wire().U16(0x0095).U32(id).Text(name, 24).bytes;
}
inline Bytes ActorNameTitle(uint32_t id, uint32_t value, const std::string& name, const std::string& second) {
    return Wire().U16(0x0adf).U32(id).U32(value).Text(name, 24).Text(second, 24).bytes;
}
inline Bytes MapMark(uint32_t id, uint16_t x, uint16_t y) {
    return Wire().U16(0x09c1).U32(id).U16(x).U16(y).bytes;
}
/// 0x0293: kind, x, y, hours, minutes, 4 bytes not read, the name to the end.
inline Bytes BossInfo(uint8_t kind, uint32_t x, uint32_t y, uint16_t hours, uint16_t minutes,
                      const std::string& name) {
    return Wire().U16(0x0293).U8(kind).U32(x).U32(y).U16(hours).U16(minutes).Zeros(4).Text(name, 51).bytes;
}
/// 0x00b0 and 0x00b1: code, 32-bit value.
inline Bytes StatusValue(uint16_t code, int32_t value) {
    return Wire().U16(0x00b0).U16(code).U32(static_cast<uint32_t>(value)).bytes;
}
/// 0x080e: account id, HP, max HP (32 bits each); 0x0106: the same with 16-bit values.
inline Bytes MemberHp(uint32_t id, int32_t hp, int32_t maxHp) {
    return Wire().U16(0x080e).U32(id).U32(static_cast<uint32_t>(hp)).U32(static_cast<uint32_t>(maxHp)).bytes;
}
inline Bytes MemberHpShort(uint32_t id, int16_t hp, int16_t maxHp) {
    return Wire().U16(0x0106).U32(id).U16(static_cast<uint16_t>(hp)).U16(static_cast<uint16_t>(maxHp)).bytes;
}
inline Bytes LongValue(uint16_t code, int32_t value) {
    return Wire().U16(0x00b1).U16(code).U32(static_cast<uint32_t>(value)).bytes;
}
/// 0x0091: map file name, x, y.
inline Bytes MapChange(const std::string& map, int16_t x, int16_t y) {
    return Wire().U16(0x0091).Text(map, 16).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).bytes;
}
/// 0x0a4b: map file name, x, y.
inline Bytes MapMove(const std::string& map, uint16_t x, uint16_t y) {
    return Wire().U16(0x0a4b).Text(map, 16).U16(x).U16(y).bytes;
}
/// 0x0a29: the value to echo.
inline Bytes EchoRequest(uint32_t value) { return Wire().U16(0x0a29).U32(value).bytes; }
/// 0x01b1: mode, value.
inline Bytes ScreenTimer(uint8_t mode, uint32_t value) {
    return Wire().U16(0x01b1).U8(mode).U32(value).bytes;
}
/// 0x00bc: code, success, value.
inline Bytes StatusRaiseResult(uint16_t code, uint8_t success, uint8_t value) {
    return Wire().U16(0x00bc).U16(code).U8(success).U8(value).bytes;
}
/// 0x0141: code, value, bonus.
inline Bytes BaseStat(uint32_t code, uint32_t value, uint32_t bonus) {
    return Wire().U16(0x0141).U32(code).U32(value).U32(bonus).bytes;
}
/// 0x022e: name, rename flag, level, hunger, intimacy, accessory, eight combat values, HP, max
/// HP, SP, max SP, experience, next experience, skill points, attack range.
/// 0x09f7: the same with 32-bit HP and max HP.
inline Bytes HomunInfoOf(uint16_t id, const std::string& name, int16_t hunger, uint32_t hp, uint32_t maxHp,
                         int16_t range) {
    Wire w;
    w.U16(id).Text(name, 24).U8(0).U16(5).U16(static_cast<uint16_t>(hunger)).U16(200).U16(0);
    for (int i = 0; i < 8; ++i)
        w.U16(static_cast<uint32_t>(10 + i));
    if (id == 0x09f7)
        w.U32(hp).U32(maxHp);
    else
        w.U16(hp).U16(maxHp);
    return w.U16(20).U16(30).U32(50).U32(900).U16(2).U16(static_cast<uint16_t>(range)).bytes;
}
inline Bytes HomunInfo(const std::string& name, int16_t hunger, int16_t range) {
    return HomunInfoOf(0x022e, name, hunger, 80, 100, range);
}
inline Bytes HomunInfo2(const std::string& name, int16_t hunger, uint32_t hp, uint32_t maxHp, int16_t range) {
    return HomunInfoOf(0x09f7, name, hunger, hp, maxHp, range);
}
/// 0x01a2: name, rename flag, level (or item id + 10000), hunger, intimacy, accessory, pet job.
inline Bytes PetInfo(const std::string& name, int16_t level, int16_t hunger, int16_t intimacy, uint16_t job,
                     uint16_t accessory = 0) {
    return Wire()
        .U16(0x01a2)
        .Text(name, 24)
        .U8(1)
        .U16(static_cast<uint16_t>(level))
        .U16(static_cast<uint16_t>(hunger))
        .U16(static_cast<uint16_t>(intimacy))
        .U16(accessory)
        .U16(job)
        .bytes;
}
/// The small packets the pump takes itself.
inline Bytes MoveUnblocked() { return Wire().U16(0x0093).bytes; }
inline Bytes AttackRange(int16_t range) { return Wire().U16(0x013a).U16(static_cast<uint16_t>(range)).bytes; }
inline Bytes TeamScores(int16_t a, int16_t b) {
    return Wire().U16(0x02de).U16(static_cast<uint16_t>(a)).U16(static_cast<uint16_t>(b)).bytes;
}

/// 0x02eb: as 0x0073, then the player's speech-balloon style and a byte not read.
inline Bytes AcceptEnter2(uint32_t tick, int x, int y, int dir, uint8_t style) {
    Bytes b = AcceptEnter(tick, x, y, dir);
    b[0] = 0xeb;
    b[1] = 0x02;
    b.push_back(style);
    b.push_back(0);
    return b;
}
/// 0x00be: code, value.
inline Bytes StatusPointCost(uint16_t code, uint8_t value) {
    return Wire().U16(0x00be).U16(code).U8(value).bytes;
}
/// 0x07db (homunculus) and 0x02a2 (mercenary): code, 32-bit value.
inline Bytes CompanionValue(uint16_t id, uint16_t code, int32_t value) {
    return Wire().U16(id).U16(code).U32(static_cast<uint32_t>(value)).bytes;
}
/// 0x029b: id, eight values, name, level, HP, max HP, SP, max SP, contract end, faith, summons,
/// kills, attack range.
inline Bytes MercInfo(uint32_t id, const std::string& name, uint16_t attackRange = 4) {
    Wire w;
    w.U16(0x029b).U32(id);
    for (int i = 0; i < 8; ++i)
        w.U16(static_cast<uint32_t>(100 + i));
    return w.Text(name, 24)
        .U16(33)
        .U32(70000)
        .U32(90000)
        .U32(40)
        .U32(50)
        .U32(1700000000)
        .U16(9)
        .U32(3)
        .U32(120)
        .U16(attackRange)
        .bytes;
}

/// The packets of the later handlers' tests, for the fuzzer's seeds.
inline std::vector<Bytes> MoreSeedPackets() {
    const uint8_t ip[4] = {127, 0, 0, 1};
    return {
        ServerMove(0x0092, "demo2.gat", 20, 21, ip, 1),
        ServerMove(0x0a4c, std::string(16, 'm'), 20, 21, ip, 1),
        AcceptEnter2(1000, 20, 20, 4, 3),
        StatusPointCost(33, 7),
        HomunInfo2("Lif", 5, 70000, 90000, 3),
        CompanionValue(0x07db, 5, 70000),
        CompanionValue(0x02a2, 189, 12),
        MercInfo(1, "Tova"),
        ActorName(1, "Mossling"),
        ActorNameTitle(1, 3, "Brindle", "Keeper"),
        CharName(150777, "Brann"),
        MemberHp(2000050, 70000, 90000),
        MemberHpShort(2000050, 300, 450),
        Wire().U16(0x0120).U32(930001).bytes,
        Wire().U16(0x0441).U16(4242).bytes,
        DisconnectReason(15),
        ServerChange("demo2.gat", 20, 20, ip, 1, std::string(128, 'h')),
        AcceptEnter(1000, 20, 20, 4),
        CharNameResult(2, 150001, "Bryn"),
        MapMark(7, 20, 30),
        BossInfo(3, 10, 12, 0, 1, "Brann"),
        StatusValue(24, 950),
        StatusValue(5, -1),
        LongValue(1, -5),
        MapChange("abc", 4, 12),
        MapMove("demo2.gat", 20, 20),
        EchoRequest(0xDEADBEEF),
        ScreenTimer(1, 0xFFFFFFFF),
        StatusRaiseResult(55, 1, 10),
        BaseStat(13, 99, 5),
        HomunInfo(std::string(24, 'L'), 5, 2),
        PetInfo("Tova", 10501, 20, 900, 1002),
        Wire().U16(0x0214).Zeros(40).bytes,
    };
}

} // namespace zonewire
