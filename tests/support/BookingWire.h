#pragma once
// Party recruitment packets as the protocol lays them out: the 48-byte advertisement entry, the
// server's answers and notices (0x0803, 0x0805, 0x0807, 0x0809-0x080B) and the client's requests
// (0x0802, 0x0804, 0x0806, 0x0808), for the windows' tests and the zone pump's seeds.
#include "Packets.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bookingwire {

using Bytes = std::vector<uint8_t>;
using Jobs = std::array<int, 6>;
inline constexpr Jobs kNoJobs{-1, -1, -1, -1, -1, -1};

struct Ad {
    uint32_t id = 0;
    std::string name;
    uint32_t time = 0;
    int level = 0;
    int mapCode = 0;
    Jobs jobs = kNoJobs;
};

/// id u32, name 24, time u32, level i16, map code u16, six job codes i16.
inline Bytes Entry(const Ad& ad) {
    nettest::Wire w;
    w.U32(ad.id)
        .Text(ad.name, 24)
        .U32(ad.time)
        .U16(static_cast<uint16_t>(ad.level))
        .U16(static_cast<uint16_t>(ad.mapCode));
    for (int job : ad.jobs)
        w.U16(static_cast<uint16_t>(job));
    return w.bytes;
}
/// 0x0805: id, length, more flag, entries.
inline Bytes SearchResults(bool more, const std::vector<Ad>& ads) {
    nettest::Wire w;
    w.U16(0x0805).U16(0).U8(more ? 1 : 0);
    for (const Ad& ad : ads)
        w.Raw(Entry(ad));
    return w.WithLength();
}
inline Bytes NewAd(const Ad& ad) { return nettest::Wire().U16(0x0809).Raw(Entry(ad)).bytes; }
inline Bytes JobsChanged(uint32_t id, const Jobs& jobs) {
    nettest::Wire w;
    w.U16(0x080a).U32(id);
    for (int job : jobs)
        w.U16(static_cast<uint16_t>(job));
    return w.bytes;
}
inline Bytes AdDeleted(uint32_t id) { return nettest::Wire().U16(0x080b).U32(id).bytes; }
inline Bytes RegisterResult(int result) {
    return nettest::Wire().U16(0x0803).U16(static_cast<uint16_t>(result)).bytes;
}
inline Bytes WithdrawResult(int result) {
    return nettest::Wire().U16(0x0807).U16(static_cast<uint16_t>(result)).bytes;
}

/// 0x0804: level, map code, job code, last id, count.
inline Bytes Search(int level, int mapCode, int job, uint32_t lastId, int count = 10) {
    return nettest::Wire()
        .U16(0x0804)
        .U16(static_cast<uint16_t>(level))
        .U16(static_cast<uint16_t>(mapCode))
        .U16(static_cast<uint16_t>(job))
        .U32(lastId)
        .U16(static_cast<uint16_t>(count))
        .bytes;
}
/// 0x0802: level, map code, six job codes.
inline Bytes Register(int level, int mapCode, const Jobs& jobs) {
    nettest::Wire w;
    w.U16(0x0802).U16(static_cast<uint16_t>(level)).U16(static_cast<uint16_t>(mapCode));
    for (int job : jobs)
        w.U16(static_cast<uint16_t>(job));
    return w.bytes;
}
inline Bytes Withdraw() { return nettest::Wire().U16(0x0806).bytes; }
/// 0x0808: six job codes.
inline Bytes WantedJobs(const Jobs& jobs) {
    nettest::Wire w;
    w.U16(0x0808);
    for (int job : jobs)
        w.U16(static_cast<uint16_t>(job));
    return w.bytes;
}

/// The server's recruitment packets of the tests, for the zone pump's seeds.
inline std::vector<Bytes> SeedPackets() {
    const Ad a{7, "Brisa", 1700000000, 42, 0x0100, {1, 5, 11, -1, -1, -1}};
    const Ad b{8, "Corvin", 1700000060, 150, 0x0200, {2, -1, -1, -1, -1, -1}};
    return {RegisterResult(0),
            RegisterResult(2),
            SearchResults(true, {a, b}),
            SearchResults(false, {}),
            WithdrawResult(3),
            NewAd(a),
            NewAd({9, "Hilde", 1700000120, 30, 0x8101, {63, -1, -1, -1, -1, -1}}),
            JobsChanged(7, {3, -1, 4, -1, -1, -1}),
            AdDeleted(8)};
}

} // namespace bookingwire
