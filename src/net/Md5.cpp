/*
 * Turns a byte stream into a 16-byte MD5 digest, with all progress held in the caller's
 * Md5Context. Md5Init comes first, then any number of Md5Update calls, then Md5Final. Input
 * gathers in the 64-byte buffer, and Md5Transform mixes each full block into the four state words.
 * Md5Final pads through Md5Update itself, so the context needs Md5Init again before another
 * message.
 */
#include "net/Md5.h"

#include <cstring>

namespace {
// Bitwise choice: y where x has a 1, z where it has a 0. G chooses between x and y with z as the
// selector.
constexpr uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
constexpr uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
constexpr uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
constexpr uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }
// n must stay within 1 to 31, since a shift by 32 is undefined; the steps use 4 to 23.
constexpr uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
    // Only a changes, and sums wrap modulo 2^32. Callers shift the argument order by one each
    // step, so the next step updates d, then c, then b.
    a = b + Rotl(a + Fn(b, c, d) + x + t, s);
}
} // namespace

void Md5Init(Md5Context* ctx) {
    ctx->count[0] = ctx->count[1] = 0;
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xEFCDAB89;
    ctx->state[2] = 0x98BADCFE;
    ctx->state[3] = 0x10325476;
    std::memset(ctx->buffer, 0, sizeof ctx->buffer);
}

void Md5Transform(Md5Context* ctx, const uint8_t* block) {
    uint32_t x[16];
    // Building words from bytes gives the same result on any host byte order: 01 02 03 04 becomes
    // 0x04030201.
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
               uint32_t(block[i * 4 + 3]) << 24;
    uint32_t a = ctx->state[0], b = ctx->state[1], c = ctx->state[2], d = ctx->state[3];

    Step<F>(a, b, c, d, x[0], 7, 0xd76aa478);
    Step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    Step<F>(c, d, a, b, x[2], 17, 0x242070db);
    Step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    Step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);
    Step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    Step<F>(c, d, a, b, x[6], 17, 0xa8304613);
    Step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    Step<F>(a, b, c, d, x[8], 7, 0x698098d8);
    Step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    Step<F>(c, d, a, b, x[10], 17, 0xffff5bb1);
    Step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    Step<F>(a, b, c, d, x[12], 7, 0x6b901122);
    Step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    Step<F>(c, d, a, b, x[14], 17, 0xa679438e);
    Step<F>(b, c, d, a, x[15], 22, 0x49b40821);

    // Each later round reads all 16 words in another order: here from 1 in steps of 5 modulo 16,
    // then from 5 in steps of 3, then from 0 in steps of 7.
    Step<G>(a, b, c, d, x[1], 5, 0xf61e2562);
    Step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    Step<G>(c, d, a, b, x[11], 14, 0x265e5a51);
    Step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    Step<G>(a, b, c, d, x[5], 5, 0xd62f105d);
    Step<G>(d, a, b, c, x[10], 9, 0x02441453);
    Step<G>(c, d, a, b, x[15], 14, 0xd8a1e681);
    Step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    Step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);
    Step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    Step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);
    Step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    Step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);
    Step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    Step<G>(c, d, a, b, x[7], 14, 0x676f02d9);
    Step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    Step<H>(a, b, c, d, x[5], 4, 0xfffa3942);
    Step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    Step<H>(c, d, a, b, x[11], 16, 0x6d9d6122);
    Step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    Step<H>(a, b, c, d, x[1], 4, 0xa4beea44);
    Step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    Step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);
    Step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    Step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);
    Step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    Step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);
    Step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    Step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);
    Step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    Step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8);
    Step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);

    Step<I>(a, b, c, d, x[0], 6, 0xf4292244);
    Step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    Step<I>(c, d, a, b, x[14], 15, 0xab9423a7);
    Step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    Step<I>(a, b, c, d, x[12], 6, 0x655b59c3);
    Step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    Step<I>(c, d, a, b, x[10], 15, 0xffeff47d);
    Step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    Step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);
    Step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    Step<I>(c, d, a, b, x[6], 15, 0xa3014314);
    Step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    Step<I>(a, b, c, d, x[4], 6, 0xf7537e82);
    Step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    Step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    Step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    // Adding to the old state, not replacing it, chains this block to those before it.
    ctx->state[0] += a;
    ctx->state[1] += b;
    ctx->state[2] += c;
    ctx->state[3] += d;
}

void Md5Update(Md5Context* ctx, const void* data, int32_t length) {
    if (length <= 0 || !data)
        return;
    const auto* in = static_cast<const uint8_t*>(data);
    const uint32_t len = static_cast<uint32_t>(length);
    // Bytes already buffered, read before the count moves on: after 70 bytes the count is 560
    // bits, giving 70 & 63 = 6.
    uint32_t index = (ctx->count[0] >> 3) & 0x3F;
    const uint32_t bitsLow = len << 3;
    ctx->count[0] += bitsLow;
    // A sum below its addend has wrapped, so carry into the high word.
    if (ctx->count[0] < bitsLow)
        ++ctx->count[1];
    // The top three bits of len, which the shift by 3 pushed out.
    ctx->count[1] += len >> 29;

    const uint32_t partLen = 64 - index;
    uint32_t i = 0;
    // With index 6 and len 130, 58 bytes fill the buffer, one block is hashed straight from the
    // input, and 8 bytes remain for the buffer's start.
    if (len >= partLen) {
        std::memcpy(ctx->buffer + index, in, partLen);
        Md5Transform(ctx, ctx->buffer);
        for (i = partLen; i + 63 < len; i += 64)
            Md5Transform(ctx, in + i);
        index = 0;
    }
    std::memcpy(ctx->buffer + index, in + i, len - i);
}

void Md5Final(Md5Context* ctx, uint8_t digest[16]) {
    // Saved before padding, because Md5Update counts the padding too.
    uint8_t bits[8];
    for (int i = 0; i < 4; ++i) {
        bits[i] = static_cast<uint8_t>(ctx->count[0] >> (8 * i));
        bits[4 + i] = static_cast<uint8_t>(ctx->count[1] >> (8 * i));
    }
    static const uint8_t padding[64] = {0x80};
    const uint32_t index = (ctx->count[0] >> 3) & 0x3F;
    // Pads to 56 modulo 64, leaving room for the 8 count bytes, and by at least one byte: index 55
    // gives 1, index 56 gives 64.
    const uint32_t padLen = index < 56 ? 56 - index : 120 - index;
    Md5Update(ctx, padding, static_cast<int32_t>(padLen));
    // Completes the last block exactly, so this call runs the final transform.
    Md5Update(ctx, bits, 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digest[i * 4 + j] = static_cast<uint8_t>(ctx->state[i] >> (8 * j));
}
