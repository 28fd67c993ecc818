/*
 * Computes a 16-byte digest over input that may arrive in pieces of any size. Ripemd128Init must
 * come first; Ripemd128Update then gathers bytes in the context's buffer and hands each full 64
 * bytes to Ripemd128Compress, which folds them into the four state words. Ripemd128Final feeds its
 * padding and the length through the same Update path, so the last block needs no code of its own.
 */
#include "net/Ripemd128.h"

#include <algorithm>
#include <cstring>

namespace {
// kR and kRp name the message word each of the 64 steps reads, for the main and the parallel line.
// Each run of 16 entries holds every index from 0 to 15 once, so each round uses the whole block.
constexpr uint8_t kR[64] = {0,  1,  2,  3,  4, 5, 6,  7,  8,  9, 10, 11, 12, 13, 14, 15, 7,  4, 13, 1, 10, 6,
                            15, 3,  12, 0,  9, 5, 2,  14, 11, 8, 3,  10, 14, 4,  9,  15, 8,  1, 2,  7, 0,  6,
                            13, 11, 5,  12, 1, 9, 11, 10, 0,  8, 12, 4,  13, 3,  7,  15, 14, 5, 6,  2};
constexpr uint8_t kRp[64] = {5,  14, 7,  0,  9, 2,  11, 4, 13, 6,  15, 8, 1, 10, 3, 12, 6, 11, 3,  7, 0,  13,
                             5,  10, 14, 15, 8, 12, 4,  9, 1,  2,  15, 5, 1, 3,  7, 14, 6, 9,  11, 8, 12, 2,
                             10, 0,  4,  13, 8, 6,  4,  1, 3,  11, 15, 0, 5, 12, 2, 13, 9, 7,  10, 14};
// Rotation counts for the steps of the two lines. They all lie between 5 and 15, which keeps both
// shifts in Rol below 32 bits.
constexpr uint8_t kS[64] = {11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,
                            7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12,
                            11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,
                            11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12};
constexpr uint8_t kSp[64] = {8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,
                             9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11,
                             9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,
                             15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8};
constexpr uint32_t kK[4] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC};
constexpr uint32_t kKp[4] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x00000000};

constexpr uint32_t Rol(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
uint32_t Fn(int round, uint32_t x, uint32_t y, uint32_t z) {
    switch (round) {
    case 0:
        return x ^ y ^ z;
    case 1:
        return (x & y) | (~x & z);
    case 2:
        return (x | ~y) ^ z;
    default:
        return (x & z) | (y & ~z);
    }
}
} // namespace

void Ripemd128Init(Ripemd128Context* ctx) {
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xEFCDAB89;
    ctx->state[2] = 0x98BADCFE;
    ctx->state[3] = 0x10325476;
    ctx->count[0] = ctx->count[1] = 0;
    ctx->used = 0;
    std::memset(ctx->buffer, 0, sizeof ctx->buffer);
}

void Ripemd128Compress(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
               uint32_t(block[4 * i + 3]) << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    // Both lines start from the same state and do not meet until the 64 steps are done.
    uint32_t ap = a, bp = b, cp = c, dp = d;
    for (int j = 0; j < 64; ++j) {
        const int round = j / 16;
        uint32_t t = Rol(a + Fn(round, b, c, d) + x[kR[j]] + kK[round], kS[j]);
        // The four words shift round by one place, so only b receives a new value in a step.
        a = d, d = c, c = b, b = t;
        // The parallel line runs the functions in the opposite order.
        t = Rol(ap + Fn(3 - round, bp, cp, dp) + x[kRp[j]] + kKp[round], kSp[j]);
        ap = dp, dp = cp, cp = bp, bp = t;
    }
    // Each new word adds an old state word to one word from each line, taken from different
    // positions. The new state[0] waits in t because the old one is still needed for state[3].
    const uint32_t t = state[1] + c + dp;
    state[1] = state[2] + d + ap;
    state[2] = state[3] + a + bp;
    state[3] = state[0] + b + cp;
    state[0] = t;
}

void Ripemd128Update(Ripemd128Context* ctx, const void* data, size_t length) {
    const auto* in = static_cast<const uint8_t*>(data);
    // The two halves are joined so that a carry out of the low word reaches the high one; the
    // total wraps modulo 2^64.
    const uint64_t bits = (uint64_t(ctx->count[1]) << 32 | ctx->count[0]) + uint64_t(length) * 8;
    ctx->count[0] = static_cast<uint32_t>(bits);
    ctx->count[1] = static_cast<uint32_t>(bits >> 32);
    while (length > 0) {
        // used stays below 64 between calls, so take is at least 1 and the loop advances. With 60
        // bytes waiting and 10 new ones, 4 complete a block and the other 6 start the next.
        const size_t take = std::min<size_t>(64 - ctx->used, length);
        std::memcpy(ctx->buffer + ctx->used, in, take);
        ctx->used += static_cast<uint32_t>(take);
        in += take;
        length -= take;
        if (ctx->used == 64) {
            Ripemd128Compress(ctx->state, ctx->buffer);
            ctx->used = 0;
        }
    }
}

void Ripemd128Final(Ripemd128Context* ctx, uint8_t digest[16]) {
    uint8_t tail[8];
    // The length is saved before padding, since the Update calls below add their own bytes to
    // count.
    for (int i = 0; i < 4; ++i) {
        tail[i] = static_cast<uint8_t>(ctx->count[0] >> (8 * i));
        tail[4 + i] = static_cast<uint8_t>(ctx->count[1] >> (8 * i));
    }
    static const uint8_t pad[64] = {0x80};
    // Brings used to 56, leaving room for the 8 length bytes. With 55 bytes waiting one pad byte
    // is enough; with 56 it takes 64, the whole pad array, and spills into a further block.
    const size_t padLength = ctx->used < 56 ? 56 - ctx->used : 120 - ctx->used;
    const uint32_t keep[2] = {ctx->count[0], ctx->count[1]};
    Ripemd128Update(ctx, pad, padLength);
    Ripemd128Update(ctx, tail, 8);
    // count again gives the message length without the padding, but state has absorbed the
    // padding, so hashing a new message needs Ripemd128Init.
    ctx->count[0] = keep[0];
    ctx->count[1] = keep[1];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<uint8_t>(ctx->state[i] >> (8 * j));
}
