#pragma once
// Skill packets of the map server as the protocol lays them out: the skill tests send them, the
// zone pump fuzzer's seed tool writes them as seeds.
#include "Packets.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace skillwire {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;

/// 0x011a: skill, amount (16 bits), target, source, result.
inline Bytes SkillUse(uint16_t skill, int16_t amount, uint32_t target, uint32_t source, uint8_t result = 1) {
    return Wire()
        .U16(0x011a)
        .U16(skill)
        .U16(static_cast<uint16_t>(amount))
        .U32(target)
        .U32(source)
        .U8(result)
        .bytes;
}
/// 0x09cb: the same with a 32-bit amount.
inline Bytes SkillUseWide(uint16_t skill, int32_t amount, uint32_t target, uint32_t source,
                          uint8_t result = 1) {
    return Wire()
        .U16(0x09cb)
        .U16(skill)
        .U32(static_cast<uint32_t>(amount))
        .U32(target)
        .U32(source)
        .U8(result)
        .bytes;
}
/// 0x013e: source, target, cell, skill, property, cast time.
inline Bytes Casting(uint32_t source, uint32_t target, uint16_t x, uint16_t y, uint16_t skill, uint32_t ms) {
    return Wire().U16(0x013e).U32(source).U32(target).U16(x).U16(y).U16(skill).U32(0).U32(ms).bytes;
}
/// 0x07fb: 0x013e and the no-notice flag.
inline Bytes CastingFlag(uint32_t source, uint32_t target, uint16_t skill, uint32_t ms, uint8_t noNotice) {
    return Wire()
        .U16(0x07fb)
        .U32(source)
        .U32(target)
        .U16(0)
        .U16(0)
        .U16(skill)
        .U32(0)
        .U32(ms)
        .U8(noNotice)
        .bytes;
}

/// 0x0117: skill, source, level, cell, start time.
inline Bytes GroundSkill(uint16_t skill, uint32_t source, int16_t level, int16_t x, int16_t y) {
    return Wire()
        .U16(0x0117)
        .U16(skill)
        .U32(source)
        .U16(static_cast<uint16_t>(level))
        .U16(static_cast<uint16_t>(x))
        .U16(static_cast<uint16_t>(y))
        .U32(5000)
        .bytes;
}
/// The skill hits: 0x0114 (16-bit damage), 0x0115 (with the cell the target is pushed to),
/// 0x01de (32-bit damage). Tick 5000, delays 300 and 200, count 1, action 6 (0x0114 takes others).
inline Wire HitHead(uint16_t packetId, uint16_t skill, uint32_t source, uint32_t target) {
    Wire w;
    w.U16(packetId).U16(skill).U32(source).U32(target).U32(5000).U32(300).U32(200);
    return w;
}
inline Bytes SkillDamage(uint16_t skill, uint32_t source, uint32_t target, int16_t damage, int16_t level,
                         int16_t count = 1, uint8_t action = 6) {
    return HitHead(0x0114, skill, source, target)
        .U16(static_cast<uint16_t>(damage))
        .U16(static_cast<uint16_t>(level))
        .U16(static_cast<uint16_t>(count))
        .U8(action)
        .bytes;
}
inline Bytes SkillDamagePos(uint16_t skill, uint32_t source, uint32_t target, int16_t x, int16_t y,
                            int16_t damage) {
    return HitHead(0x0115, skill, source, target)
        .U16(static_cast<uint16_t>(x))
        .U16(static_cast<uint16_t>(y))
        .U16(static_cast<uint16_t>(damage))
        .U16(1)
        .U16(1)
        .U8(6)
        .bytes;
}
inline Bytes SkillDamageWide(uint16_t skill, uint32_t source, uint32_t target, int32_t damage,
                             int16_t level) {
    return HitHead(0x01de, skill, source, target)
        .U32(static_cast<uint32_t>(damage))
        .U16(static_cast<uint16_t>(level))
        .U16(1)
        .U8(6)
        .bytes;
}
/// 0x0196: the short status change (type, id, state).
inline Bytes StatusShort(int16_t type, uint32_t id, uint8_t state) {
    return Wire().U16(0x0196).U16(static_cast<uint16_t>(type)).U32(id).U8(state).bytes;
}
/// 0x0984: id, type, total, remaining, val1, val2, val3 (a status that starts).
inline Bytes StatusEnter2(uint32_t id, int16_t type, uint32_t total, uint32_t remaining, int32_t v1) {
    return Wire()
        .U16(0x0984)
        .U32(id)
        .U16(static_cast<uint16_t>(type))
        .U32(total)
        .U32(remaining)
        .U32(static_cast<uint32_t>(v1))
        .U32(0)
        .U32(0)
        .bytes;
}
/// 0x08ff: id, type, remaining, val1, val2, val3 (a status that starts).
inline Bytes StatusEnter(uint32_t id, int16_t type, uint32_t remaining, int32_t v1) {
    return Wire()
        .U16(0x08ff)
        .U32(id)
        .U16(static_cast<uint16_t>(type))
        .U32(remaining)
        .U32(static_cast<uint32_t>(v1))
        .U32(0)
        .U32(0)
        .bytes;
}
/// 0x0983: type, id, state, total, remaining, val1, val2, val3.
inline Bytes StatusChange2(int16_t type, uint32_t id, uint8_t state, uint32_t total, uint32_t remaining,
                           int32_t v1 = 0, int32_t v2 = 0) {
    return Wire()
        .U16(0x0983)
        .U16(static_cast<uint16_t>(type))
        .U32(id)
        .U8(state)
        .U32(total)
        .U32(remaining)
        .U32(static_cast<uint32_t>(v1))
        .U32(static_cast<uint32_t>(v2))
        .U32(0)
        .bytes;
}
/// 0x043f: type, id, state, remaining, val1, val2, val3.
inline Bytes StatusChange1(int16_t type, uint32_t id, uint8_t state, uint32_t remaining, int32_t v1) {
    return Wire()
        .U16(0x043f)
        .U16(static_cast<uint16_t>(type))
        .U32(id)
        .U8(state)
        .U32(remaining)
        .U32(static_cast<uint32_t>(v1))
        .U32(0)
        .U32(0)
        .bytes;
}
/// 0x028a: actor id, option, level, effect state.
inline Bytes ActorState(uint32_t id, uint32_t option, uint32_t level, uint32_t effectState) {
    return Wire().U16(0x028a).U32(id).U32(option).U32(level).U32(effectState).bytes;
}
/// 0x01f3 and 0x0284: an effect on an actor, with a number.
inline Bytes ShowEffect(uint32_t id, int32_t effect) {
    return Wire().U16(0x01f3).U32(id).U32(static_cast<uint32_t>(effect)).bytes;
}
inline Bytes ShowEffectNumber(uint32_t id, int32_t effect, int32_t value) {
    return Wire()
        .U16(0x0284)
        .U32(id)
        .U32(static_cast<uint32_t>(effect))
        .U32(static_cast<uint32_t>(value))
        .bytes;
}
/// 0x01e1 and 0x01d0: an actor's sphere count.
inline Bytes Spheres(uint16_t packetId, uint32_t id, int16_t count) {
    return Wire().U16(packetId).U32(id).U16(static_cast<uint16_t>(count)).bytes;
}
/// A 37-byte skill entry of 0x010f and its kin.
struct SkillEntry {
    uint16_t id;
    uint32_t type;
    int16_t level, spCost, range;
    uint8_t upgradable;
};
inline Bytes SkillList(uint16_t packetId, const std::vector<SkillEntry>& skills) {
    Wire w;
    w.U16(packetId).U16(0);
    for (const SkillEntry& e : skills)
        w.U16(e.id)
            .U32(e.type)
            .U16(static_cast<uint16_t>(e.level))
            .U16(static_cast<uint16_t>(e.spCost))
            .U16(static_cast<uint16_t>(e.range))
            .Text("name", 24)
            .U8(e.upgradable);
    return w.WithLength();
}
/// 0x043d: a skill's cool-down.
inline Bytes Cooldown(uint16_t skill, uint32_t ms) { return Wire().U16(0x043d).U16(skill).U32(ms).bytes; }
/// 0x099f: a skill unit (type 32 bits, range, visible, text to the end); 0x09ca: the same with an
/// extra byte before the text.
inline Bytes SkillUnitWide(uint16_t packetId, uint32_t unit, uint32_t owner, int16_t x, int16_t y,
                           uint32_t type, int8_t range, const uint8_t* extra, const std::string& text) {
    Wire w;
    w.U16(packetId)
        .U16(0)
        .U32(unit)
        .U32(owner)
        .U16(static_cast<uint16_t>(x))
        .U16(static_cast<uint16_t>(y))
        .U32(type)
        .U8(static_cast<uint8_t>(range))
        .U8(1);
    if (extra)
        w.U8(*extra);
    return w.Text(text, text.size()).WithLength();
}
inline Bytes SkillUnit3(uint32_t unit, uint32_t owner, int16_t x, int16_t y, uint32_t type,
                        const std::string& text = "") {
    return SkillUnitWide(0x099f, unit, owner, x, y, type, 2, nullptr, text);
}
/// 0x08c7: a skill unit (type 8 bits) whose text follows, in a packet of `length` bytes.
inline Bytes SkillUnit2(uint32_t unit, int16_t x, int16_t y, uint8_t type, const std::string& text,
                        size_t length) {
    Bytes b = Wire()
                  .U16(0x08c7)
                  .U16(static_cast<uint16_t>(length))
                  .U32(unit)
                  .U32(0)
                  .U16(static_cast<uint16_t>(x))
                  .U16(static_cast<uint16_t>(y))
                  .U8(type)
                  .U8(0)
                  .U8(1)
                  .Text(text, text.size())
                  .bytes;
    b.resize(length, 0);
    return b;
}

/// 0x0239 (homunculus) and 0x029e (mercenary) as 0x010e: id, level, SP cost, range, upgradable.
inline Bytes SkillUpdate(uint16_t packetId, uint16_t id, int16_t level, int16_t spCost, int16_t range,
                         uint8_t upgradable) {
    return Wire()
        .U16(packetId)
        .U16(id)
        .U16(static_cast<uint16_t>(level))
        .U16(static_cast<uint16_t>(spCost))
        .U16(static_cast<uint16_t>(range))
        .U8(upgradable)
        .bytes;
}
/// 0x07e1: id, type, level, SP cost, range, upgradable.
inline Bytes SkillInfoUpdate(const SkillEntry& e) {
    return Wire()
        .U16(0x07e1)
        .U16(e.id)
        .U32(e.type)
        .U16(static_cast<uint16_t>(e.level))
        .U16(static_cast<uint16_t>(e.spCost))
        .U16(static_cast<uint16_t>(e.range))
        .U8(e.upgradable)
        .bytes;
}
/// 0x0111 (a skill added) and 0x0147 (a skill an item grants): one 37-byte entry.
inline Bytes OneSkill(uint16_t packetId, const SkillEntry& e) {
    Bytes b = SkillList(packetId, {e});
    b.erase(b.begin() + 2, b.begin() + 4);
    return b;
}
/// 0x043e: entries {skill id, milliseconds}.
inline Bytes CooldownList(const std::vector<std::pair<uint16_t, uint32_t>>& entries) {
    Wire w;
    w.U16(0x043e).U16(0);
    for (const auto& [skill, ms] : entries)
        w.U16(skill).U32(ms);
    return w.WithLength();
}
/// 0x0985: entries {skill id, total milliseconds, remaining milliseconds}.
inline Bytes CooldownListRemaining(const std::vector<std::tuple<uint16_t, uint32_t, uint32_t>>& entries) {
    Wire w;
    w.U16(0x0985).U16(0);
    for (const auto& [skill, total, remaining] : entries)
        w.U16(skill).U32(total).U32(remaining);
    return w.WithLength();
}
/// 0x01c9: unit id, owner, x, y, type, a byte not read, has-text, 80 bytes of text.
inline Bytes SkillUnitEx(uint32_t unit, uint32_t owner, int16_t x, int16_t y, uint8_t type,
                         const std::string& text) {
    return Wire()
        .U16(0x01c9)
        .U32(unit)
        .U32(owner)
        .U16(static_cast<uint16_t>(x))
        .U16(static_cast<uint16_t>(y))
        .U8(type)
        .U8(0)
        .U8(text.empty() ? 0 : 1)
        .Text(text, 80)
        .bytes;
}
inline Bytes SkillUnit4(uint32_t unit, uint32_t owner, int16_t x, int16_t y, uint32_t type, int8_t range,
                        uint8_t extra, const std::string& text = "") {
    return SkillUnitWide(0x09ca, unit, owner, x, y, type, range, &extra, text);
}
/// 0x0120: the unit of the id is gone.
inline Bytes SkillUnitGone(uint32_t unit) { return Wire().U16(0x0120).U32(unit).bytes; }

/// The tests' packets on the fuzzer world's ids: the player (account 0) and the actor 1.
inline std::vector<Bytes> SeedPackets() {
    return {
        SkillUpdate(0x0239, 8001, 3, 12, 1, 1),
        SkillUpdate(0x029e, 8201, 2, 5, 9, 0),
        SkillInfoUpdate({28, 16, 6, 30, 9, 1}),
        OneSkill(0x0111, {336, 4, 1, 10, 1, 0}),
        OneSkill(0x0147, {28, 16, 3, 0, 9, 0}),
        CooldownList({{28, 1500}, {29, 0xFFFFFFFF}}),
        SkillUnitEx(3, 1, 5, 5, 126, ""),
        SkillUnitEx(3, 1, 5, 5, 0, "Velmor"),
        SkillUnit4(3, 1, 5, 5, 126, -2, 7),
        SkillUnit4(3, 1, 5, 5, 176, 0, 0, "Aldric"),
        // Units whose level byte sizes their smoke or grass field.
        SkillUnit4(4, 1, 5, 5, 262, 2, 3),
        SkillUnit4(5, 1, 5, 5, 263, 2, 5),
        SkillUnitGone(4),
        SkillUse(28, 199, 0, 0),
        SkillUseWide(28, 70000, 0, 0),
        SkillUse(720, 1, 1, 0),
        SkillUseWide(61, 6000000, 1, 0),
        SkillUse(2036, 1, 1, 1),
        SkillUse(2287, 1, 0, 0),
        SkillUse(5007, 1, 1, 0),
        SkillUseWide(5007, 0x7FFFFFFF, 0, 1),
        SkillUse(12, 1, 0x00640032, 0),
        SkillUse(124, 1, 1, 0),
        SkillUse(747, 2500, 0, 0),
        SkillUse(28, 500, 1, 0, 0),
        CastingFlag(0, 1, 28, 2000, 0),
        Casting(0, 0, 0xFFFF, 7, 12, 1000),
        Casting(0, 1, 0, 0, 57, 1500),
        Casting(0, 0, 0, 0, 2564, 0),
        GroundSkill(47, 0, 5, 0, 0),
        GroundSkill(2417, 1, 1, -1, 7),
        SkillDamage(2239, 1, 0, -1, 1),
        SkillDamage(5, 1, 0, 30, 3, 3, 8),
        // A projectile thrown at the target and a hit effect shown on it.
        SkillDamage(13, 1, 0, 30, 5, 3, 8),
        SkillDamage(84, 1, 0, 30, 3, 3, 5),
        SkillDamagePos(5, 1, 0, 3, 4, 10),
        SkillDamageWide(2239, 1, 0, 100000, -1),
        SkillDamageWide(749, 0, 0, 5, 1),
        StatusShort(64, 0, 0),
        ActorState(110001, 0, 5, 0x2),
        StatusEnter2(2000001, 895, 8000, 5000, 7),
        StatusEnter(2000001, 895, 9999, 8),
        StatusChange1(895, 2000001, 1, 9999, 9),
        StatusChange2(46, 2000001, 1, 30000, 12500),
        StatusShort(2, 0, 1),
        StatusShort(893, 0, 1),
        StatusShort(893, 0, 0),
        CastingFlag(0, 1, 5036, 1000, 1),
        ShowEffect(0, 1021),
        ShowEffectNumber(0, 331, -50),
        ShowEffectNumber(0, 332, 0x7FFFFFFF),
        // Effects that lay walls, columns, sparkles, icons and sprites round their owner.
        ShowEffect(0, 313),
        ShowEffect(0, 343),
        ShowEffect(0, 650),
        ShowEffect(0, 803),
        ShowEffect(0, 163),
        ShowEffect(0, 338),
        ShowEffectNumber(0, 556, 7),
        Spheres(0x01e1, 1, 5),
        Spheres(0x01d0, 0, 3),
        // Sprites, markers, sky sheets, walls, symbols, arcs, spheres past five and clouds.
        ShowEffect(0, 921),
        ShowEffect(0, 681),
        ShowEffect(0, 515),
        ShowEffect(1, 791),
        ShowEffect(0, 314),
        ShowEffect(0, 939),
        ShowEffect(0, 522),
        ShowEffect(1, 665),
        ShowEffect(1, 781),
        ShowEffect(0, 383),
        ShowEffect(1, 1038),
        Spheres(0x01d0, 0, 7),
        SkillList(0x010f, {{28, 16, 5, 25, 9, 0}, {5074, 1, 1, 1, 1, 0}}),
        Cooldown(28, 1500),
        SkillUnit3(3000001, 1, 5, 5, 143),
        SkillUnit2(3000002, 5, 5, 176, "Velmor", 26),
        Wire().U16(0x0191).U32(3000001).Text(std::string(80, 'x'), 80).bytes,
        Wire().U16(0x020e).Text(std::string(24, 'B'), 24).U32(1002).U8(0).U8(10).bytes,
        Wire().U16(0x0a3b).U16(15).U32(0).U8(1).U16(7).U16(8).U16(9).bytes,
    };
}

} // namespace skillwire
