#pragma once
// Skill packets of the map server as the protocol lays them out: the skill tests send them, the
// zone pump fuzzer's seed tool writes them as seeds.
#include "Packets.h"

#include <cstdint>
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

/// The tests' packets on the fuzzer world's ids: the player (account 0) and the actor 1.
inline std::vector<Bytes> SeedPackets() {
    return {
        SkillUse(28, 199, 0, 0),
        SkillUseWide(28, 70000, 0, 0),
        SkillUse(720, 1, 1, 0),
        SkillUseWide(61, 6000000, 1, 0),
        SkillUse(2036, 1, 1, 1),
        SkillUse(2287, 1, 0, 0),
        SkillUse(5007, 1, 1, 0),
        SkillUse(12, 1, 0x00640032, 0),
        SkillUse(124, 1, 1, 0),
        SkillUse(747, 2500, 0, 0),
        SkillUse(28, 500, 1, 0, 0),
        CastingFlag(0, 1, 28, 2000, 0),
        Casting(0, 0, 0xFFFF, 7, 12, 1000),
        Casting(0, 1, 0, 0, 57, 1500),
        Casting(0, 0, 0, 0, 2564, 0),
    };
}

} // namespace skillwire
