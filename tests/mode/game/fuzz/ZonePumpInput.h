#pragma once
// How the zone pump fuzzer reads its input. A first byte with its low bit clear feeds the rest as
// the raw stream the server sent. With the bit set, the rest is read as records {u16 selector,
// u16 body size, body}: the selector picks one of the ids the packet table hands to a handler
// (modulo their number), and the packet is framed as the length table wants it: a fixed packet
// gets its length exactly (the body cut or zero-filled), a variable one at least its minimum,
// with its total length after the id. The handlers' own reads, not the framing, are then fuzzed.
#include "mode/game/packets/ZonePacketTable.h"
#include "net/PacketLengthTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zonefuzz {

/// Every id the table hands to a handler, ascending.
inline const std::vector<uint16_t>& HandledIds() {
    static const std::vector<uint16_t> ids = [] {
        std::vector<uint16_t> out;
        const ZonePacketTable& table = ZonePacketTable::Get();
        for (int id = ZonePacketTable::kFirstId; id <= ZonePacketTable::kLastId; ++id)
            if (table.KindOf(id) == ZonePacketTable::Kind::Handler)
                out.push_back(static_cast<uint16_t>(id));
        return out;
    }();
    return ids;
}

/// One packet of the id with the body, framed as valid.
inline std::vector<uint8_t> Frame(uint16_t id, const uint8_t* body, size_t bodySize) {
    const auto [kind, length] = CPacketLengthTable::Lookup(id);
    std::vector<uint8_t> p{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    if (kind == 1) {
        const size_t n = static_cast<size_t>(std::max(length, 2));
        p.insert(p.end(), body, body + std::min(bodySize, n - 2));
        p.resize(n, 0);
        return p;
    }
    const size_t minimum = static_cast<size_t>(std::max(length, 4));
    const size_t total = std::min<size_t>(std::max(minimum, 4 + bodySize), 0xFFFF);
    p.push_back(static_cast<uint8_t>(total));
    p.push_back(static_cast<uint8_t>(total >> 8));
    p.insert(p.end(), body, body + std::min(bodySize, total - 4));
    p.resize(total, 0);
    return p;
}

/// The byte stream the connection is fed with.
inline std::vector<uint8_t> StreamOf(const uint8_t* data, size_t size) {
    if (size == 0 || !(data[0] & 1))
        return size ? std::vector<uint8_t>(data + 1, data + size) : std::vector<uint8_t>();
    const std::vector<uint16_t>& ids = HandledIds();
    std::vector<uint8_t> out;
    size_t at = 1;
    while (!ids.empty() && at + 4 <= size) {
        const size_t selector = static_cast<size_t>(data[at] | (data[at + 1] << 8));
        size_t bodySize = static_cast<size_t>(data[at + 2] | (data[at + 3] << 8));
        at += 4;
        bodySize = std::min(bodySize, size - at);
        const std::vector<uint8_t> packet = Frame(ids[selector % ids.size()], data + at, bodySize);
        out.insert(out.end(), packet.begin(), packet.end());
        at += bodySize;
    }
    return out;
}

/// The fuzzer's input that makes the given packet in the id-directed mode (seeds from tests).
inline std::vector<uint8_t> SeedOf(uint16_t id, const std::vector<uint8_t>& packet) {
    const std::vector<uint16_t>& ids = HandledIds();
    const auto it = std::lower_bound(ids.begin(), ids.end(), id);
    const size_t selector = it == ids.end() ? 0 : static_cast<size_t>(it - ids.begin());
    const size_t skip = IsFixedPacket(id) ? 2 : 4;
    const size_t body = packet.size() > skip ? packet.size() - skip : 0;
    std::vector<uint8_t> out{1, static_cast<uint8_t>(selector), static_cast<uint8_t>(selector >> 8),
                             static_cast<uint8_t>(body), static_cast<uint8_t>(body >> 8)};
    out.insert(out.end(), packet.begin() + static_cast<std::ptrdiff_t>(packet.size() - body), packet.end());
    return out;
}

} // namespace zonefuzz
