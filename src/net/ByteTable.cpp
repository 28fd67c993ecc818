/*
 * A key is turned into two sets of shuffled byte tables, which serve both a counter-driven byte
 * stream and an in-place two-round cipher. ByteTableInitKey must run before either use; only the
 * stream advances the counter.
 */
#include "net/ByteTable.h"

#include <utility>

int ByteTableFill(ByteTableSet* set, const uint8_t* key, int keyLength) {
    if (!set || !key || keyLength <= 0)
        return -1;
    for (auto& table : set->t)
        for (int x = 0; x < 256; ++x)
            table[x] = static_cast<uint8_t>(x);
    unsigned j = 0;
    for (int pass = 0; pass < 8; ++pass)
        for (int i = 0; i < 4; ++i)
            for (int x = 0; x < 256; ++x) {
                // j runs on across tables and passes, so each shuffle depends on the ones before.
                // Swapping keeps every table a permutation of 0 to 255.
                j = (j + set->t[i][x] + key[(x + pass * 4 + i) % keyLength] + pass) & 0xFF;
                std::swap(set->t[i][x], set->t[i][j]);
            }
    return 0;
}

int ByteTableInitKey(ByteTableKey* key, const uint8_t* userKey, int keyLength) {
    if (!key || !userKey || keyLength <= 0)
        return -1;
    if (ByteTableFill(&key->sets[0], userKey, keyLength) != 0)
        return -1;
    uint8_t reversed[256];
    const int n = keyLength < 256 ? keyLength : 256;
    // The second set is keyed by the key backwards, at most its last 256 bytes.
    for (int i = 0; i < n; ++i)
        reversed[i] = userKey[keyLength - 1 - i];
    if (ByteTableFill(&key->sets[1], reversed, n) != 0)
        return -1;
    key->counter = 0;
    return 0;
}

int ByteTableNextByte(ByteTableKey* key) {
    if (!key)
        return -1;
    // Counter 5 picks table 1, entry 1 of the first set, then table 0 of the second.
    const uint32_t c = key->counter++;
    const uint8_t x = key->sets[0].t[c & 3][(c >> 2) & 0xFF];
    return key->sets[1].t[(c >> 10) & 3][static_cast<uint8_t>(x ^ (c >> 12))];
}

namespace {
// dst ^= round function of src, byte by byte through the round's tables.
void Round(const ByteTableSet& set, const uint8_t* src, int srcLength, uint8_t* dst, int dstLength) {
    // Only dst changes, so repeating the call with the same src undoes it.
    for (int i = 0; i < dstLength; ++i) {
        const uint8_t s = src[i % srcLength];
        dst[i] ^= set.t[i & 3][static_cast<uint8_t>(set.t[(i + 1) & 3][s] + i)];
    }
}
} // namespace

int ByteTableEncrypt(const ByteTableKey* key, uint8_t* buffer, int length) {
    if (!key || !buffer || length < 2)
        return -1;
    const int half = length / 2;
    uint8_t* left = buffer;
    uint8_t* right = buffer + half;
    Round(key->sets[0], right, length - half, left, half);
    // Uses the left half already changed above, so decryption must undo this round first.
    Round(key->sets[1], left, half, right, length - half);
    return 0;
}

int ByteTableDecrypt(const ByteTableKey* key, uint8_t* buffer, int length) {
    if (!key || !buffer || length < 2)
        return -1;
    const int half = length / 2;
    uint8_t* left = buffer;
    uint8_t* right = buffer + half;
    Round(key->sets[1], left, half, right, length - half);
    Round(key->sets[0], right, length - half, left, half);
    return 0;
}

int ByteTableMatrix(ByteTableKey* key, uint8_t* matrix, int n) {
    if (!key || !matrix || n < 4 || n > 8)
        return -1;
    // Takes n * n bytes off the stream, so successive calls continue it rather than repeat.
    for (int i = 0; i < n * n; ++i)
        matrix[i] = static_cast<uint8_t>(ByteTableNextByte(key));
    return 0;
}
