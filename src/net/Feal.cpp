/*
 * Encrypts and decrypts 8-byte blocks in eight rounds over two 32-bit halves. FealSetKey must fill
 * the key first: subkeys 0 to 7 drive the rounds, 8 to 11 mask the halves on the way in and 12 to
 * 15 on the way out. Decryption uses the same subkeys with the two masks exchanged and the rounds
 * run backwards. No state outlives a call except the rotation table.
 */
#include "net/Feal.h"

namespace {
// Rotation left by two bits, looked up in a table built on first use.
uint8_t Rot2(uint8_t x) {
    // The narrowing cast drops the bits shifted past 8, so 0x81 gives 0x204 | 0x02 = 0x206, stored
    // as 0x06.
    static const struct Table {
        uint8_t v[256];
        Table() {
            for (int i = 0; i < 256; ++i)
                v[i] = static_cast<uint8_t>((i << 2) | (i >> 6));
        }
    } table;
    return table.v[x];
}

uint8_t S0(uint8_t x, uint8_t y) { return Rot2(static_cast<uint8_t>(x + y)); }
uint8_t S1(uint8_t x, uint8_t y) { return Rot2(static_cast<uint8_t>(x + y + 1)); }

// Words are held as loaded little-endian: byte i of the cipher's text is bits 8i..8i+7.
uint8_t Byte(uint32_t w, int i) { return static_cast<uint8_t>(w >> (8 * i)); }
uint32_t Word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return uint32_t(b0) | uint32_t(b1) << 8 | uint32_t(b2) << 16 | uint32_t(b3) << 24;
}

// The round function: a 32-bit half and a 16-bit subkey (its first byte in the high half).
uint32_t F(uint32_t a, uint16_t k) {
    const uint8_t a0 = Byte(a, 0), a1 = Byte(a, 1), a2 = Byte(a, 2), a3 = Byte(a, 3);
    const uint8_t b0 = static_cast<uint8_t>(k >> 8), b1 = static_cast<uint8_t>(k);
    uint8_t f1 = static_cast<uint8_t>(a1 ^ b0 ^ a0);
    uint8_t f2 = static_cast<uint8_t>(a2 ^ b1 ^ a3);
    // The order matters: f2 is computed from the new f1, and the outer bytes then take the
    // finished f1 and f2. F is never inverted, because decryption calls it again with the same
    // input and cancels its result by XOR.
    f1 = S1(f1, f2);
    f2 = S0(f2, f1);
    const uint8_t f0 = S0(a0, f1);
    const uint8_t f3 = S1(a3, f2);
    return Word(f0, f1, f2, f3);
}

// The key function.
uint32_t FK(uint32_t a, uint32_t b) {
    const uint8_t a0 = Byte(a, 0), a1 = Byte(a, 1), a2 = Byte(a, 2), a3 = Byte(a, 3);
    uint8_t k1 = static_cast<uint8_t>(a1 ^ a0);
    uint8_t k2 = static_cast<uint8_t>(a2 ^ a3);
    k1 = S1(k1, static_cast<uint8_t>(k2 ^ Byte(b, 0)));
    k2 = S0(k2, static_cast<uint8_t>(k1 ^ Byte(b, 1)));
    const uint8_t k0 = S0(a0, static_cast<uint8_t>(k1 ^ Byte(b, 2)));
    const uint8_t k3 = S1(a3, static_cast<uint8_t>(k2 ^ Byte(b, 3)));
    return Word(k0, k1, k2, k3);
}

// Packs the high byte of each subkey first: 0x1234 and 0x5678 give the word 0x78563412. Reads k[i
// + 1], so i may be at most 14.
uint32_t KeyPair(const FealKey* key, int i) {
    // Subkeys K(i), K(i+1) laid out as the four bytes of a half.
    return Word(static_cast<uint8_t>(key->k[i] >> 8), static_cast<uint8_t>(key->k[i]),
                static_cast<uint8_t>(key->k[i + 1] >> 8), static_cast<uint8_t>(key->k[i + 1]));
}
} // namespace

uint32_t FealLoadWord(const uint8_t* b) { return Word(b[0], b[1], b[2], b[3]); }
void FealStoreWord(uint32_t w, uint8_t* b) {
    for (int i = 0; i < 4; ++i)
        b[i] = Byte(w, i);
}

void FealSetKey(FealKey* key, const uint8_t userKey[8]) {
    uint32_t a = FealLoadWord(userKey), b = FealLoadWord(userKey + 4), d = 0;
    for (int r = 0; r < 8; ++r) {
        // d holds the a of the previous round, and 0 in the first, so it must be read here before
        // it is replaced.
        const uint32_t nb = FK(a, b ^ d);
        d = a;
        a = b;
        b = nb;
        key->k[2 * r] = static_cast<uint16_t>(Byte(b, 0) << 8 | Byte(b, 1));
        key->k[2 * r + 1] = static_cast<uint16_t>(Byte(b, 2) << 8 | Byte(b, 3));
    }
}

// Both input words are loaded before out is written, so in and out may be the same buffer.
void FealEncrypt(const FealKey* key, const uint8_t in[8], uint8_t out[8]) {
    uint32_t l = FealLoadWord(in) ^ KeyPair(key, 8);
    uint32_t r = FealLoadWord(in + 4) ^ KeyPair(key, 10);
    r ^= l;
    for (int i = 0; i < 8; ++i) {
        const uint32_t nr = l ^ F(r, key->k[i]);
        l = r;
        r = nr;
    }
    l ^= r;
    // The halves leave swapped, r first, which is why FealDecrypt loads its first word into r.
    FealStoreWord(r ^ KeyPair(key, 12), out);
    FealStoreWord(l ^ KeyPair(key, 14), out + 4);
}

void FealDecrypt(const FealKey* key, const uint8_t in[8], uint8_t out[8]) {
    uint32_t r = FealLoadWord(in) ^ KeyPair(key, 12);
    uint32_t l = FealLoadWord(in + 4) ^ KeyPair(key, 14);
    l ^= r;
    for (int i = 7; i >= 0; --i) {
        // The old r is the present l, so F gets the same input as in encryption and the XOR
        // restores the old l.
        const uint32_t pl = r ^ F(l, key->k[i]);
        r = l;
        l = pl;
    }
    r ^= l;
    FealStoreWord(l ^ KeyPair(key, 8), out);
    FealStoreWord(r ^ KeyPair(key, 10), out + 4);
}
