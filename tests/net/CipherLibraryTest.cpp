// FEAL-8: the key 0123456789ABCDEF and the zero block give CEEF2C86F2490752 with the subkeys
// DF3B CA36 ..., the example published with the cipher. SAFER K-64: key 08 07 .. 01, plaintext
// 01 02 .. 08, six rounds give C8 F2 9C DD 87 78 3E D9, the example published with the cipher.
#include "net/ByteTable.h"
#include "net/Feal.h"
#include "net/Safer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(Feal, KnownAnswerAndRoundTrip) {
    const uint8_t key[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    const uint8_t zero[8] = {};
    const uint8_t expected[8] = {0xCE, 0xEF, 0x2C, 0x86, 0xF2, 0x49, 0x07, 0x52};
    FealKey k;
    FealSetKey(&k, key);
    EXPECT_EQ(k.k[0], 0xDF3B);
    EXPECT_EQ(k.k[1], 0xCA36);
    EXPECT_EQ(k.k[15], 0x0CB5);
    uint8_t out[8], back[8];
    FealEncrypt(&k, zero, out);
    EXPECT_EQ(std::memcmp(out, expected, 8), 0);
    FealDecrypt(&k, out, back);
    EXPECT_EQ(std::memcmp(back, zero, 8), 0);
    const uint8_t b[4] = {1, 2, 3, 4};
    EXPECT_EQ(FealLoadWord(b), 0x04030201u);
    uint8_t s[4];
    FealStoreWord(0x04030201u, s);
    EXPECT_EQ(std::memcmp(s, b, 4), 0);
}

TEST(Safer, KnownAnswerRoundTripAndRoundCap) {
    const uint8_t key[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    const uint8_t plain[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const uint8_t expected[8] = {0xC8, 0xF2, 0x9C, 0xDD, 0x87, 0x78, 0x3E, 0xD9};
    SaferInitModule();
    SaferKey k;
    SaferExpandUserKey(key, key, 6, false, k);
    uint8_t out[8], back[8];
    SaferEncryptBlock(plain, k, out);
    EXPECT_EQ(std::memcmp(out, expected, 8), 0);
    for (unsigned rounds : {1u, 6u, 8u, 13u, 40u})
        for (bool strengthened : {false, true}) {
            const uint8_t other[8] = {0xF0, 0x0D, 0xBE, 0xEF, 0x12, 0x34, 0x56, 0x78};
            SaferExpandUserKey(key, other, rounds, strengthened, k);
            EXPECT_EQ(k[0], rounds > 13 ? 13 : rounds);
            SaferEncryptBlock(plain, k, out);
            SaferDecryptBlock(out, k, back);
            EXPECT_EQ(std::memcmp(back, plain, 8), 0) << rounds << strengthened;
        }
    SaferKey plainKey, strongKey;
    SaferExpandUserKey(key, key, 8, false, plainKey);
    SaferExpandUserKey(key, key, 8, true, strongKey);
    EXPECT_NE(std::memcmp(plainKey, strongKey, sizeof plainKey), 0);
}

TEST(ByteTable, TablesArePermutationsAndFeistelInverts) {
    const uint8_t secret[5] = {'s', 'e', 'c', 'r', 't'};
    ByteTableKey key;
    ASSERT_EQ(ByteTableInitKey(&key, secret, 5), 0);
    for (const auto& set : key.sets)
        for (const auto& t : set.t) {
            bool seen[256] = {};
            for (uint8_t v : t)
                seen[v] = true;
            for (bool s : seen)
                EXPECT_TRUE(s);
        }
    for (int len : {2, 3, 16, 25}) {
        std::vector<uint8_t> buf(static_cast<size_t>(len)), orig;
        for (int i = 0; i < len; ++i)
            buf[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 13);
        orig = buf;
        ASSERT_EQ(ByteTableEncrypt(&key, buf.data(), len), 0);
        EXPECT_NE(buf, orig) << len;
        ASSERT_EQ(ByteTableDecrypt(&key, buf.data(), len), 0);
        EXPECT_EQ(buf, orig) << len;
    }
    uint8_t m[64];
    EXPECT_EQ(ByteTableMatrix(&key, m, 8), 0);
    ByteTableKey again;
    ByteTableInitKey(&again, secret, 5);
    EXPECT_EQ(ByteTableNextByte(&again), m[0]);
}

TEST(ByteTable, RefusesNullArgumentsAndBadSizes) {
    ByteTableKey key;
    uint8_t buf[64] = {};
    const uint8_t k = 1;
    EXPECT_EQ(ByteTableFill(nullptr, &k, 1), -1);
    EXPECT_EQ(ByteTableFill(&key.sets[0], nullptr, 1), -1);
    EXPECT_EQ(ByteTableInitKey(nullptr, &k, 1), -1);
    ASSERT_EQ(ByteTableInitKey(&key, &k, 1), 0);
    EXPECT_EQ(ByteTableNextByte(nullptr), -1);
    EXPECT_EQ(ByteTableEncrypt(nullptr, buf, 8), -1);
    EXPECT_EQ(ByteTableEncrypt(&key, nullptr, 8), -1);
    EXPECT_EQ(ByteTableDecrypt(&key, nullptr, 8), -1);
    EXPECT_EQ(ByteTableMatrix(&key, buf, 3), -1);
    EXPECT_EQ(ByteTableMatrix(&key, buf, 9), -1);
    EXPECT_EQ(ByteTableMatrix(&key, nullptr, 4), -1);
    EXPECT_EQ(ByteTableMatrix(nullptr, buf, 4), -1);
    EXPECT_EQ(ByteTableMatrix(&key, buf, 4), 0);
}
