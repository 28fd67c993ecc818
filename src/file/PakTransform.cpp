/*
 * Scrambles and unscrambles archive entries in blocks of 8 bytes. GetTables folds the DES
 * permutations and S-boxes into lookup tables on first use, and BlockTransform runs a block
 * through them. The header scramble applies it to the leading blocks; the mixed scramble also
 * repeats it at a distance derived from the compressed size and reorders bytes in some blocks
 * between. Writer and reader must pass the same compressed size, because it decides which blocks
 * change.
 */
#include "file/PakTransform.h"

#include <array>
#include <cstring>

namespace pak {
namespace {

// The published DES tables; bit 1 is the most significant bit of byte 0.
constexpr uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

struct Tables {
    uint64_t ip[8][256];
    uint64_t fp[8][256];
    uint32_t sp[8][64];
};

// Table entries count input bits from 1 at the top of the 64-bit word, so entry 58 shifts by 6;
// the n output bits end up right-aligned.
uint64_t PermuteBits(uint64_t in, const uint8_t* table, int n) {
    uint64_t out = 0;
    for (int i = 0; i < n; ++i)
        out = (out << 1) | ((in >> (64 - table[i])) & 1);
    return out;
}

const Tables& GetTables() {
    static const Tables t = [] {
        Tables r{};
        uint8_t fp[64];
        // Inverts kIP: its first entry moves input bit 58 to output bit 1, so entry 58 of fp
        // becomes 1 and moves it back.
        for (int i = 0; i < 64; ++i)
            fp[kIP[i] - 1] = static_cast<uint8_t>(i + 1);
        // Permutations act bit by bit, so each input byte contributes on its own.
        for (int j = 0; j < 8; ++j)
            for (int b = 0; b < 256; ++b) {
                uint64_t in = static_cast<uint64_t>(b) << (56 - 8 * j);
                r.ip[j][b] = PermuteBits(in, kIP, 64);
                r.fp[j][b] = PermuteBits(in, fp, 64);
            }
        for (int i = 0; i < 8; ++i)
            for (int v = 0; v < 64; ++v) {
                // The outer two bits choose the row and the inner four the column: v = 35 (binary
                // 100011) gives row 3, column 1, which is 12 in the first box.
                int row = ((v >> 4) & 2) | (v & 1);
                int col = (v >> 1) & 0xF;
                // The four bits go into the upper half of the word because PermuteBits counts from
                // the top.
                uint64_t s = static_cast<uint64_t>(kS[i][row * 16 + col]) << (60 - 4 * i);
                r.sp[i][v] = static_cast<uint32_t>(PermuteBits(s, kP, 32));
            }
        return r;
    }();
    return t;
}

uint64_t ApplyBytes(const uint64_t (*tab)[256], uint64_t x) {
    uint64_t out = 0;
    for (int j = 0; j < 8; ++j)
        out |= tab[j][(x >> (56 - 8 * j)) & 0xFF];
    return out;
}

// The values change places in pairs, so a second call restores the byte and both directions can
// share it.
constexpr uint8_t ShuffleSwap(uint8_t b) {
    switch (b) {
    case 0x00:
        return 0x2B;
    case 0x2B:
        return 0x00;
    case 0x01:
        return 0x68;
    case 0x68:
        return 0x01;
    case 0x48:
        return 0x77;
    case 0x77:
        return 0x48;
    case 0x60:
        return 0xFF;
    case 0xFF:
        return 0x60;
    case 0x6C:
        return 0x80;
    case 0x80:
        return 0x6C;
    case 0xB9:
        return 0xC0;
    case 0xC0:
        return 0xB9;
    case 0xEB:
        return 0xFE;
    case 0xFE:
        return 0xEB;
    default:
        return b;
    }
}

// Output byte i of a shuffled block is input byte kShuffle[i].
constexpr int kShuffle[8] = {3, 4, 6, 0, 1, 2, 5, 7};

void Shuffle(const uint8_t* in, uint8_t* out) {
    for (int i = 0; i < 7; ++i)
        out[i] = in[kShuffle[i]];
    out[7] = ShuffleSwap(in[7]);
}

void Unshuffle(const uint8_t* in, uint8_t* out) {
    for (int i = 0; i < 7; ++i)
        out[kShuffle[i]] = in[i];
    out[7] = ShuffleSwap(in[7]);
}

// k counts the blocks that are not transformed. The first seven are copied and the eighth is
// shuffled; k then restarts at 1, so every seventh after that is shuffled. For compressed size
// 1000 the cycle is 5: blocks 0 to 19, 20, 25 and 30 are transformed, 21 to 24 and 26 to 28
// copied, and 29 is shuffled.
template <bool Reading> void Mixed(const uint8_t* src, uint8_t* dst, size_t size, uint32_t compressedSize) {
    const uint32_t cycle = MixedCycle(compressedSize);
    const size_t blocks = size / 8;
    uint32_t k = 0;
    for (size_t i = 0; i < blocks; ++i) {
        const uint8_t* in = src + i * 8;
        uint8_t* out = dst + i * 8;
        if (i < 20 || i % cycle == 0) {
            std::memcpy(out, in, 8);
            BlockTransform(out);
        } else if (k != 7) {
            std::memcpy(out, in, 8);
            ++k;
        } else {
            if (Reading)
                Shuffle(in, out);
            else
                Unshuffle(in, out);
            k = 1;
        }
    }
    if (size > blocks * 8)
        std::memcpy(dst + blocks * 8, src + blocks * 8, size - blocks * 8);
}

} // namespace

uint64_t InitialPermutation(uint64_t block) { return ApplyBytes(GetTables().ip, block); }
uint64_t FinalPermutation(uint64_t block) { return ApplyBytes(GetTables().fp, block); }

// With a zero key the round's key XOR changes nothing and is left out. Neighbouring 6-bit groups
// share two bits, so the 34-bit ring moves by 4 per box, from a shift of 28 down to 0.
uint32_t RoundFunction(uint32_t r) {
    const Tables& t = GetTables();
    // The expansion reads R as a ring: bit 32, bits 1..32, bit 1.
    uint64_t ring = (static_cast<uint64_t>(r & 1) << 33) | (static_cast<uint64_t>(r) << 1) | (r >> 31);
    uint32_t out = 0;
    for (int i = 0; i < 8; ++i)
        out |= t.sp[i][(ring >> (28 - 4 * i)) & 0x3F];
    return out;
}

void BlockTransform(uint8_t* block) {
    uint64_t x = 0;
    for (int i = 0; i < 8; ++i)
        x = (x << 8) | block[i];
    x = InitialPermutation(x);
    uint32_t left = static_cast<uint32_t>(x >> 32);
    uint32_t right = static_cast<uint32_t>(x);
    // The right half stays as it is, so a second pass XORs the same value and cancels the first;
    // exchanging the halves would break this.
    left ^= RoundFunction(right);
    x = FinalPermutation((static_cast<uint64_t>(left) << 32) | right);
    for (int i = 7; i >= 0; --i) {
        block[i] = static_cast<uint8_t>(x);
        x >>= 8;
    }
}

// Depends on the number of decimal digits: 99 gives 1, 100 gives 4, 12345 gives 14 and 1234567
// gives 22. The result is at least 1, also for size 0, so Mixed can divide by it.
uint32_t MixedCycle(uint32_t compressedSize) {
    uint32_t digits = 1;
    for (uint32_t v = compressedSize; v >= 10; v /= 10)
        ++digits;
    if (digits < 3)
        return 1;
    if (digits < 5)
        return digits + 1;
    if (digits < 7)
        return digits + 9;
    return digits + 15;
}

void UnscrambleMixed(const uint8_t* src, uint8_t* dst, size_t size, uint32_t compressedSize) {
    Mixed<true>(src, dst, size, compressedSize);
}

void ScrambleMixed(const uint8_t* src, uint8_t* dst, size_t size, uint32_t compressedSize) {
    Mixed<false>(src, dst, size, compressedSize);
}

void UnscrambleHeader(const uint8_t* src, uint8_t* dst, size_t size) {
    if (size)
        std::memcpy(dst, src, size);
    // At most 160 bytes change; for a size of 20, blocks 0 and 1 are transformed and the last 4
    // bytes stay as copied.
    for (size_t i = 0; i < 20 && (i + 1) * 8 <= size; ++i)
        BlockTransform(dst + i * 8);
}

// The same call serves both directions, since the choice of blocks depends on the size alone and
// the block transform undoes itself.
void ScrambleHeader(const uint8_t* src, uint8_t* dst, size_t size) { UnscrambleHeader(src, dst, size); }

} // namespace pak
