/*
 * Computes Tiger digests. TigerHash sends the whole 64-byte blocks and then one or two padded ones
 * through TigerCompress, which runs Compress with the tables held by Boxes. Those tables are built
 * on first use by running the same Compress over a fixed phrase while the tables it reads are
 * still being shuffled. The caller owns the three-word state, which carries the result from block
 * to block.
 */
#include "net/Tiger.h"

#include <cstring>

namespace {

// t1..t4 one after the other.
using SBoxes = uint64_t[1024];

void Compress(const SBoxes& t, const uint8_t block[64], uint64_t state[3]) {
    uint64_t x[8];
    for (int i = 0; i < 8; ++i) {
        x[i] = 0;
        // Starting from byte 7 leaves byte 0 lowest, so words load little-endian on any host.
        for (int j = 7; j >= 0; --j)
            x[i] = x[i] << 8 | block[8 * i + j];
    }
    const uint64_t* t1 = t;
    const uint64_t* t2 = t + 256;
    const uint64_t* t3 = t + 512;
    const uint64_t* t4 = t + 768;
    uint64_t a = state[0], b = state[1], c = state[2];
    // The even bytes of rc pick the entries subtracted from ra, the odd bytes those added to rb,
    // with the tables in reverse order.
    auto round = [&](uint64_t& ra, uint64_t& rb, uint64_t& rc, uint64_t xv, uint64_t mul) {
        rc ^= xv;
        ra -= t1[rc & 0xFF] ^ t2[(rc >> 16) & 0xFF] ^ t3[(rc >> 32) & 0xFF] ^ t4[(rc >> 48) & 0xFF];
        rb += t4[(rc >> 8) & 0xFF] ^ t3[(rc >> 24) & 0xFF] ^ t2[(rc >> 40) & 0xFF] ^ t1[(rc >> 56) & 0xFF];
        rb *= mul;
    };
    auto pass = [&](uint64_t& pa, uint64_t& pb, uint64_t& pc, uint64_t mul) {
        round(pa, pb, pc, x[0], mul);
        round(pb, pc, pa, x[1], mul);
        round(pc, pa, pb, x[2], mul);
        round(pa, pb, pc, x[3], mul);
        round(pb, pc, pa, x[4], mul);
        round(pc, pa, pb, x[5], mul);
        round(pa, pb, pc, x[6], mul);
        round(pb, pc, pa, x[7], mul);
    };
    // Changes x in place; each step reads words updated just before it, so the order matters.
    auto keySchedule = [&] {
        x[0] -= x[7] ^ 0xA5A5A5A5A5A5A5A5ull;
        x[1] ^= x[0];
        x[2] += x[1];
        x[3] -= x[2] ^ ((~x[1]) << 19);
        x[4] ^= x[3];
        x[5] += x[4];
        x[6] -= x[5] ^ ((~x[4]) >> 23);
        x[7] ^= x[6];
        x[0] += x[7];
        x[1] -= x[0] ^ ((~x[7]) << 19);
        x[2] ^= x[1];
        x[3] += x[2];
        x[4] -= x[3] ^ ((~x[2]) >> 23);
        x[5] ^= x[4];
        x[6] += x[5];
        x[7] -= x[6] ^ 0x0123456789ABCDEFull;
    };
    // The state from before the passes is mixed back in at the end, so it must be saved here.
    const uint64_t aa = a, bb = b, cc = c;
    pass(a, b, c, 5);
    keySchedule();
    pass(c, a, b, 7);
    keySchedule();
    pass(b, c, a, 9);
    state[0] = a ^ aa;
    state[1] = b - bb;
    state[2] = c + cc;
}

constexpr uint64_t kInit[3] = {0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 0xF096A5B4C3B2E187ull};

// The S-boxes come from the cipher's own generator: identity columns shuffled by states of the
// compression function run over its 64-byte phrase, five passes.
struct TigerTables {
    SBoxes t;
    // Calls Compress directly: TigerCompress would re-enter Boxes while its static is still being
    // initialised.
    TigerTables() {
        static const char phrase[] = "Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham";
        static_assert(sizeof phrase == 65);
        uint8_t block[64];
        std::memcpy(block, phrase, 64);
        uint64_t state[3] = {kInit[0], kInit[1], kInit[2]};
        for (int i = 0; i < 1024; ++i) {
            t[i] = 0;
            // Repeats the low index byte in all eight columns: entry 0x102 starts as
            // 0x0202020202020202.
            for (int col = 0; col < 8; ++col)
                t[i] |= uint64_t(i & 0xFF) << (8 * col);
        }
        auto byteOf = [](uint64_t w, int col) { return static_cast<int>((w >> (8 * col)) & 0xFF); };
        auto setByte = [](uint64_t& w, int col, int v) {
            w = (w & ~(0xFFull << (8 * col))) | (uint64_t(v) << (8 * col));
        };
        // Starting at 2 makes the first increment reach 3, so Compress runs before any state word
        // is used; each run then serves three entries.
        int abc = 2;
        for (int cnt = 0; cnt < 5; ++cnt)
            for (int i = 0; i < 256; ++i)
                for (int sb = 0; sb < 1024; sb += 256) {
                    if (++abc == 3) {
                        abc = 0;
                        Compress(t, block, state);
                    }
                    for (int col = 0; col < 8; ++col) {
                        // The partner lies in the same 256-entry table and only one column is
                        // swapped, so every column stays a permutation of 0 to 255.
                        const int j = sb + byteOf(state[abc], col);
                        const int tmp = byteOf(t[sb + i], col);
                        setByte(t[sb + i], col, byteOf(t[j], col));
                        setByte(t[j], col, tmp);
                    }
                }
    }
};

const TigerTables& Boxes() {
    static const TigerTables tables;
    return tables;
}

} // namespace

void TigerCompress(const uint8_t block[64], uint64_t state[3]) { Compress(Boxes().t, block, state); }

void TigerHash(const void* data, size_t length, uint8_t digest[24]) {
    const auto* in = static_cast<const uint8_t*>(data);
    uint64_t state[3] = {kInit[0], kInit[1], kInit[2]};
    size_t off = 0;
    for (; off + 64 <= length; off += 64)
        TigerCompress(in + off, state);
    uint8_t last[128] = {};
    const size_t rest = length - off;
    // With nothing left over, memcpy is skipped, so empty input may come with a null pointer.
    if (rest)
        std::memcpy(last, in + off, rest);
    last[rest] = 0x01;
    // The 0x01 marker and the 8-byte length need nine bytes: 55 left over still fit one block, 56
    // need a second.
    const size_t total = rest < 56 ? 64 : 128;
    const uint64_t bits = uint64_t(length) * 8;
    for (int i = 0; i < 8; ++i)
        last[total - 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
    TigerCompress(last, state);
    if (total == 128)
        TigerCompress(last + 64, state);
    for (int w = 0; w < 3; ++w)
        for (int i = 0; i < 8; ++i)
            digest[8 * w + i] = static_cast<uint8_t>(state[w] >> (8 * i));
}
