#pragma once
// Packet bytes as the test server writes and reads them: little-endian fields one after the
// other, reads past the end giving 0.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Out.h"

namespace veltest {

/// Items of the demo's entry inventory that several services hand out or take.
constexpr uint16_t kHealingDraught = 501, kKnife = 1201, kPlainTunic = 2301;

inline uint32_t U16At(const std::vector<uint8_t>& p, size_t at) {
    return at + 1 < p.size() ? static_cast<uint32_t>(p[at] | (p[at + 1] << 8)) : 0;
}
inline uint32_t U32At(const std::vector<uint8_t>& p, size_t at) {
    return U16At(p, at) | (U16At(p, at + 2) << 16);
}
inline std::string TextAt(const std::vector<uint8_t>& p, size_t at, size_t n) {
    if (at >= p.size())
        return std::string();
    n = std::min(n, p.size() - at);
    const char* s = reinterpret_cast<const char*>(p.data() + at);
    return std::string(s, strnlen(s, n));
}
inline void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) {
    to.insert(to.end(), more.begin(), more.end());
}
/// 0x0A37, items coming into the inventory: index, count, id, identified, damaged, refine, cards,
/// location, type, result 0, expiry, bind type, options, extra flag, sprite number.
inline std::vector<uint8_t> ItemGainPacket(int index, int count, uint16_t itemId, uint32_t location,
                                           uint32_t type) {
    Out o;
    o.U16(0xa37)
        .U16(static_cast<uint32_t>(index))
        .U16(static_cast<uint32_t>(count))
        .U16(itemId)
        .U8(1)
        .U8(0)
        .U8(0);
    o.Zeros(8).U32(location).U8(type).U8(0).U32(0).U16(0).Zeros(25).U8(0).U16(0);
    return o.b;
}

} // namespace veltest
