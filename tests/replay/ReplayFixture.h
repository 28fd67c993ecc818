#pragma once
// Replay files built byte by byte from the format's layout (banner, key block, index, scrambled
// blocks and records), independent of the recorder, and the test's working folder.
#include "ReplayFiles.h"
#include "net/PacketLengthTable.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace replay_test {

using Bytes = std::vector<uint8_t>;

inline void Put(Bytes& b, uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
/// A state record {u16 id, u32 length, payload}.
inline Bytes Rec(uint16_t id, const Bytes& payload = {}) {
    Bytes b;
    Put(b, id, 2);
    Put(b, payload.size(), 4);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}
inline Bytes U32(uint32_t v) {
    Bytes b;
    Put(b, v, 4);
    return b;
}
inline Bytes Text(const std::string& s, size_t width) {
    Bytes b(width, 0);
    std::copy_n(s.begin(), std::min(s.size(), width), b.begin());
    return b;
}
inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

/// The fields of a header block, in the order of its records.
struct HeaderSpec {
    uint32_t serviceType = 0, serverType = 1, sex = 1;
    std::string charName = "Aldric";
    std::string mapName = "velmor";
    uint32_t mapType = 0, cellX = 150, cellY = 120, direction = 4;
    uint32_t playLength = 0, recordCount = 0, endOffset = 0;
    Bytes options = Bytes(30, 1);
    uint32_t magicCopy = 0x56454C05;
};

/// The 254-byte header block of the layout: 950, 961 to 973, 960, 951.
inline Bytes HeaderBlock(const HeaderSpec& h) {
    return Join({Rec(950), Rec(961, U32(h.serviceType)), Rec(962, U32(h.serverType)), Rec(963, U32(h.sex)),
                 Rec(964, Text(h.charName, 64)), Rec(965, Text(h.mapName, 20)), Rec(966, U32(h.mapType)),
                 Rec(967, U32(h.cellX)), Rec(968, U32(h.cellY)), Rec(969, U32(h.direction)),
                 Rec(970, U32(h.playLength)), Rec(971, U32(h.recordCount)), Rec(972, U32(h.endOffset)),
                 Rec(973, h.options), Rec(960, U32(h.magicCopy)), Rec(951)});
}

struct PacketRecord {
    uint32_t time = 0;
    Bytes data;
};

/// A whole replay file. The header block takes the record count, end offset and play length of
/// the records unless `header` sets them.
struct FileSpec {
    uint32_t magic = 0x56454C05;
    uint32_t date = 2026 | 12u << 16 | 12u << 24;
    uint32_t time = 10u << 8 | 30u << 16 | 15u << 24;
    HeaderSpec header;
    bool autoCounts = true;
    std::map<int, Bytes> blocks; ///< besides the header block
    std::vector<PacketRecord> records;
};

inline Bytes BuildFile(FileSpec spec) {
    Bytes file(362, 0);
    std::memcpy(file.data(), "<< test >>", 10);
    Bytes key;
    Put(key, spec.magic, 4);
    Put(key, spec.date, 4);
    Put(key, spec.time, 4);
    std::copy(key.begin(), key.end(), file.begin() + 100);
    struct Entry {
        uint32_t type, size, offset;
    };
    std::map<int, Entry> index;
    auto addBlock = [&](int type, Bytes block) {
        index[type] = {uint32_t(type), uint32_t(block.size()), uint32_t(file.size())};
        Unscramble(block, spec.date, spec.time);
        file.insert(file.end(), block.begin(), block.end());
    };
    for (auto& [type, block] : spec.blocks)
        addBlock(type, block);
    size_t recordsAt = file.size() + HeaderBlock(spec.header).size();
    size_t end = recordsAt;
    uint32_t last = 0;
    for (const PacketRecord& r : spec.records)
        end += 10 + r.data.size(), last = r.time;
    if (spec.autoCounts) {
        spec.header.recordCount = uint32_t(spec.records.size());
        spec.header.endOffset = uint32_t(end);
        spec.header.playLength = last;
    }
    addBlock(2, HeaderBlock(spec.header));
    index[1] = {1, 0, uint32_t(recordsAt)};
    index[24] = {111, 0, 0};
    for (const PacketRecord& r : spec.records) {
        Bytes head;
        Put(head, 0, 4);
        Put(head, r.time, 4);
        Put(head, r.data.size(), 2);
        Bytes data = r.data;
        Unscramble(data, spec.date, spec.time);
        file.insert(file.end(), head.begin(), head.end());
        file.insert(file.end(), data.begin(), data.end());
    }
    for (auto& [slot, e] : index) {
        Bytes raw;
        Put(raw, e.type, 2);
        Put(raw, e.size, 4);
        Put(raw, e.offset, 4);
        std::copy(raw.begin(), raw.end(), file.begin() + 112 + 10 * slot);
    }
    return file;
}

inline void WriteFile(const std::filesystem::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// A fixed packet of the table: the id, then `fill`.
inline Bytes Packet(uint16_t id, size_t length, uint8_t fill) {
    Bytes b;
    Put(b, id, 2);
    b.resize(length, fill);
    return b;
}
/// A variable packet: the id, its length word, then `fill`.
inline Bytes VarPacket(uint16_t id, size_t length, uint8_t fill) {
    Bytes b;
    Put(b, id, 2);
    Put(b, length, 2);
    b.resize(length, fill);
    return b;
}

/// A working folder, the manual clock and an idle playback flag for each test.
class ReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::SetManualClock(true, 100000);
        g_replayPlaying = 0;
    }
    void TearDown() override {
        g_replayPlaying = 0;
        plat::SetManualClock(false);
    }
    std::filesystem::path Store(const std::string& name, const Bytes& bytes) {
        const auto p = folder.Path() / "Replay" / name;
        WriteFile(p, bytes);
        return p;
    }
    WorkingFolder folder;
};

} // namespace replay_test
