/*
 * Encrypts and decrypts 8-byte blocks with a byte-oriented cipher whose number of rounds travels
 * in the key. SaferExpandUserKey writes that number into byte 0 of the key, followed by 8 subkey
 * bytes and 16 more for each round; both block functions read this layout. Each round mixes in
 * subkeys, passes bytes through the exponent and logarithm tables and spreads them with Pht, and
 * decryption undoes these steps in reverse.
 */
#include "net/Safer.h"

namespace {
struct Tables {
    uint8_t exp[256], log[256];
    Tables() {
        // exp[i] is 45^i modulo 257: 1, 45, 226 and so on. The 256 values are all different, so
        // each entry of log gets filled and the tables are inverses, with log[0] = 128.
        unsigned e = 1;
        for (int i = 0; i < 256; ++i) {
            exp[i] = static_cast<uint8_t>(e & 0xFF); // 45^128 = 256 is stored as 0
            log[exp[i]] = static_cast<uint8_t>(i);
            e = e * 45 % 257;
        }
    }
};
const Tables& T() {
    static const Tables t;
    return t;
}
uint8_t Exp(uint8_t x) { return T().exp[x]; }
uint8_t Log(uint8_t x) { return T().log[x]; }
uint8_t RotateByte(uint8_t x, int n) { return static_cast<uint8_t>((x << n) | (x >> (8 - n))); }

// Pseudo-Hadamard transform and its inverse.
void Pht(uint8_t& x, uint8_t& y) {
    // x is added to the new y, so the pair becomes (2x + y, x + y) modulo 256: (3, 5) turns into
    // (11, 8). Ipht has to recover x first, 11 - 8 = 3, and then y, 8 - 3 = 5.
    y = static_cast<uint8_t>(y + x);
    x = static_cast<uint8_t>(x + y);
}
void Ipht(uint8_t& x, uint8_t& y) {
    x = static_cast<uint8_t>(x - y);
    y = static_cast<uint8_t>(y - x);
}
} // namespace

// Builds the tables ahead of time; otherwise the first look-up does it.
void SaferInitModule() { T(); }

void SaferExpandUserKey(const uint8_t key1[8], const uint8_t key2[8], unsigned rounds, bool strengthened,
                        SaferKey key) {
    // A larger request is cut down silently, and byte 0 of the key records the reduced number.
    if (rounds > kSaferMaxRounds)
        rounds = kSaferMaxRounds;
    uint8_t* k = key;
    *k++ = static_cast<uint8_t>(rounds);
    uint8_t ka[kSaferBlockLength + 1], kb[kSaferBlockLength + 1];
    // The extra last byte gathers the XOR of the other bytes. It is rotated along with them but
    // reaches the subkeys only in strengthened mode.
    ka[kSaferBlockLength] = 0;
    kb[kSaferBlockLength] = 0;
    for (int j = 0; j < kSaferBlockLength; ++j) {
        ka[j] = RotateByte(key1[j], 5);
        ka[kSaferBlockLength] ^= ka[j];
        kb[j] = key2[j];
        kb[kSaferBlockLength] ^= kb[j];
        *k++ = key2[j];
    }
    for (unsigned i = 1; i <= rounds; ++i) {
        for (int j = 0; j < kSaferBlockLength + 1; ++j) {
            // The rotations add up from round to round: in round 1 a byte of ka stands at 5 + 6 =
            // 11 bits, which equals 3.
            ka[j] = RotateByte(ka[j], 6);
            kb[j] = RotateByte(kb[j], 6);
        }
        for (unsigned j = 0; j < kSaferBlockLength; ++j) {
            const uint8_t bias = Exp(Exp(static_cast<uint8_t>(18 * i + j + 1)));
            // Strengthened mode starts two bytes further along in each round and wraps through the
            // extra byte; for i = 1 and j = 0 it picks ka[1]. Otherwise each position keeps using
            // the same user key byte.
            const uint8_t base = strengthened ? ka[(j + 2 * i - 1) % (kSaferBlockLength + 1)] : ka[j];
            *k++ = static_cast<uint8_t>(base + bias);
        }
        for (unsigned j = 0; j < kSaferBlockLength; ++j) {
            const uint8_t bias = Exp(Exp(static_cast<uint8_t>(18 * i + j + 10)));
            const uint8_t base = strengthened ? kb[(j + 2 * i) % (kSaferBlockLength + 1)] : kb[j];
            *k++ = static_cast<uint8_t>(base + bias);
        }
    }
}

void SaferEncryptBlock(const uint8_t in[8], const SaferKey key, uint8_t out[8]) {
    uint8_t a = in[0], b = in[1], c = in[2], d = in[3], e = in[4], f = in[5], g = in[6], h = in[7];
    // The limit is applied again here, so a larger byte 0 cannot drive the loop beyond
    // kSaferMaxRounds.
    unsigned rounds = key[0] > kSaferMaxRounds ? kSaferMaxRounds : key[0];
    const uint8_t* k = key + 1;
    auto add = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + y); };
    for (unsigned r = 0; r < rounds; ++r, k += 16) {
        a ^= k[0], b = add(b, k[1]), c = add(c, k[2]), d ^= k[3];
        e ^= k[4], f = add(f, k[5]), g = add(g, k[6]), h ^= k[7];
        // Bytes that were XORed go through Exp and are then added to; bytes that were added to go
        // through Log and are then XORed. Decryption depends on this pairing.
        a = add(Exp(a), k[8]), b = Log(b) ^ k[9], c = Log(c) ^ k[10], d = add(Exp(d), k[11]);
        e = add(Exp(e), k[12]), f = Log(f) ^ k[13], g = Log(g) ^ k[14], h = add(Exp(h), k[15]);
        Pht(a, b), Pht(c, d), Pht(e, f), Pht(g, h);
        Pht(a, c), Pht(e, g), Pht(b, d), Pht(f, h);
        Pht(a, e), Pht(b, f), Pht(c, g), Pht(d, h);
        // Reorders the bytes so the next round pairs them differently: b takes e, e takes c and c
        // takes the old b, with d, f and g cycled likewise.
        uint8_t t = b;
        b = e, e = c, c = t;
        t = d;
        d = f, f = g, g = t;
    }
    // After the loop k points at the 8 subkey bytes left over, which mask the output.
    a ^= k[0], b = add(b, k[1]), c = add(c, k[2]), d ^= k[3];
    e ^= k[4], f = add(f, k[5]), g = add(g, k[6]), h ^= k[7];
    out[0] = a, out[1] = b, out[2] = c, out[3] = d, out[4] = e, out[5] = f, out[6] = g, out[7] = h;
}

void SaferDecryptBlock(const uint8_t in[8], const SaferKey key, uint8_t out[8]) {
    uint8_t a = in[0], b = in[1], c = in[2], d = in[3], e = in[4], f = in[5], g = in[6], h = in[7];
    unsigned rounds = key[0] > kSaferMaxRounds ? kSaferMaxRounds : key[0];
    const uint8_t* k = key + 1 + kSaferBlockLength * 2 * rounds; // the last subkey
    auto sub = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x - y); };
    a ^= k[0], b = sub(b, k[1]), c = sub(c, k[2]), d ^= k[3];
    e ^= k[4], f = sub(f, k[5]), g = sub(g, k[6]), h ^= k[7];
    for (unsigned r = 0; r < rounds; ++r) {
        // Steps back to the 16 subkey bytes of the round being undone; the last pass ends at key +
        // 1.
        k -= 16;
        uint8_t t = e;
        e = b, b = c, c = t;
        t = f;
        f = d, d = g, g = t;
        // The three layers run in the opposite order to encryption, as each must undo the one
        // applied last.
        Ipht(a, e), Ipht(b, f), Ipht(c, g), Ipht(d, h);
        Ipht(a, c), Ipht(e, g), Ipht(b, d), Ipht(f, h);
        Ipht(a, b), Ipht(c, d), Ipht(e, f), Ipht(g, h);
        a = sub(a, k[8]), b ^= k[9], c ^= k[10], d = sub(d, k[11]);
        e = sub(e, k[12]), f ^= k[13], g ^= k[14], h = sub(h, k[15]);
        a = Log(a) ^ k[0], b = sub(Exp(b), k[1]), c = sub(Exp(c), k[2]), d = Log(d) ^ k[3];
        e = Log(e) ^ k[4], f = sub(Exp(f), k[5]), g = sub(Exp(g), k[6]), h = Log(h) ^ k[7];
    }
    out[0] = a, out[1] = b, out[2] = c, out[3] = d, out[4] = e, out[5] = f, out[6] = g, out[7] = h;
}
