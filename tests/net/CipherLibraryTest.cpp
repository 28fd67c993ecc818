// FEAL-8: the key 0123456789ABCDEF and the zero block give CEEF2C86F2490752 with the subkeys
// DF3B CA36 ..., the example published with the cipher. SAFER K-64: key 08 07 .. 01, plaintext
// 01 02 .. 08, six rounds give C8 F2 9C DD 87 78 3E D9, the example published with the cipher.
// RIPEMD-128 and Tiger: digests computed with libmhash (Tiger shown as three big-endian words,
// as mhash prints it).
#include "HexText.h"
#include "net/ByteTable.h"
#include "net/Feal.h"
#include "net/Ripemd128.h"
#include "net/Safer.h"
#include "net/TableCipher.h"
#include "net/Tiger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Shared by the RIPEMD-128 and Tiger tests, which pair digests with inputs by position. Reordering
// or adding an entry here means changing the expected digests as well.
const char* const kInputs[] = {
    "",
    "a",
    "abc",
    "message digest",
    "abcdefghijklmnopqrstuvwxyz",
    "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
};

using vel::test::HexOf;
} // namespace

TEST(Ripemd128, KnownAnswers) {
    const char* expected[] = {
        "cdf26213a150dc3ecb610f18f6b38b46", "86be7afa339d0fc7cfc785e72f578d33",
        "c14a12199c66e4ba84636b0f69144c77", "9e327b3d6e523062afc1132d7df9d1b8",
        "fd2aa607f71dc8f510714922b371834e", "a1aa0689d0fafa2ddc22e88b49133a06",
        "3f45ef194732c2dbb2c4a2c769795fa3",
    };
    for (size_t i = 0; i < std::size(kInputs); ++i) {
        Ripemd128Context c;
        Ripemd128Init(&c);
        // The 80-byte input is split into 26 and 54 bytes, so the second piece has to complete a
        // 64-byte block begun by the first. For the empty and the one-byte input the first piece
        // has length 0.
        const size_t n = std::strlen(kInputs[i]);
        // In two pieces, so buffering across calls is covered too.
        Ripemd128Update(&c, kInputs[i], n / 3);
        Ripemd128Update(&c, kInputs[i] + n / 3, n - n / 3);
        uint8_t d[16];
        Ripemd128Final(&c, d);
        EXPECT_EQ(HexOf(d, 16), expected[i]) << i;
    }
}

TEST(Tiger, KnownAnswers) {
    // The last three lengths probe the padding, which adds one marker byte and an 8-byte length to
    // 64-byte blocks. 55 bytes fill one block exactly, 56 push the length into a second, and 64
    // leave the padding a block of its own.
    struct {
        std::string in;
        const char* words;
    } cases[] = {
        {kInputs[0], "24f0130c63ac933216166e76b1bb925ff373de2d49584e7a"},
        {kInputs[1], "abf87e2eeffbbe77fca787f53bf9c82e0978245f7f243e61"},
        {kInputs[2], "f258c1e88414ab2a527ab541ffc5b8bf935f7b951c132951"},
        {kInputs[3], "951a2078cbf881d91c441e754830cf0df6295aa51aca7f51"},
        {kInputs[4], "307de5ee72a414172a0355ccbf120404e9ee7bf32f60110b"},
        {kInputs[5], "f2589c9ba1f97b0fc30a4fe8f70d61b78ef7537b1e631ca7"},
        {kInputs[6], "209ffd295579141ce8112fc5848f957afd1bd9dfab0cfa87"},
        {std::string(55, 'x'), "1fa8021abaae3b081c481a72087c0813a78120fee4e9e045"},
        {std::string(56, 'x'), "298b3d71ee6ab67476b53362e170156e663b450f817a7690"},
        {std::string(64, 'x'), "1caf6cde5e9e60238cbb90bbe475f38c2dd16de6957db5f6"},
    };
    for (const auto& c : cases) {
        uint8_t d[24], words[24];
        TigerHash(c.in.data(), c.in.size(), d);
        // The digest holds each 64-bit word with its lowest byte first, while the expected text
        // has the highest first. Each group of eight is therefore reversed: words[0] takes d[7]
        // and words[8] takes d[15].
        for (int w = 0; w < 3; ++w)
            for (int i = 0; i < 8; ++i)
                words[8 * w + i] = d[8 * w + 7 - i];
        EXPECT_EQ(HexOf(words, 24), c.words) << c.in.size();
    }
}

TEST(Feal, KnownAnswerAndRoundTrip) {
    const uint8_t key[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    const uint8_t zero[8] = {};
    const uint8_t expected[8] = {0xCE, 0xEF, 0x2C, 0x86, 0xF2, 0x49, 0x07, 0x52};
    FealKey k;
    FealSetKey(&k, key);
    // Checking subkeys from both ends of the schedule separates a fault in the key setup from one
    // in the encryption below.
    EXPECT_EQ(k.k[0], 0xDF3B);
    EXPECT_EQ(k.k[1], 0xCA36);
    EXPECT_EQ(k.k[15], 0x0CB5);
    uint8_t out[8], back[8];
    FealEncrypt(&k, zero, out);
    EXPECT_EQ(std::memcmp(out, expected, 8), 0);
    FealDecrypt(&k, out, back);
    EXPECT_EQ(std::memcmp(back, zero, 8), 0);
    const uint8_t b[4] = {1, 2, 3, 4};
    // Words are loaded with the first byte lowest, and storing must be the exact reverse.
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
    // SAFER K-64 has a single 64-bit key, which is passed as both halves of the user key.
    SaferExpandUserKey(key, key, 6, false, k);
    uint8_t out[8], back[8];
    SaferEncryptBlock(plain, k, out);
    EXPECT_EQ(std::memcmp(out, expected, 8), 0);
    for (unsigned rounds : {1u, 6u, 8u, 13u, 40u})
        for (bool strengthened : {false, true}) {
            const uint8_t other[8] = {0xF0, 0x0D, 0xBE, 0xEF, 0x12, 0x34, 0x56, 0x78};
            SaferExpandUserKey(key, other, rounds, strengthened, k);
            // The expanded key carries its own round count in the first byte, capped at 13, so a
            // request for 40 rounds stores 13. The block functions take no count of their own,
            // which leaves this byte as what keeps encryption and decryption in step.
            EXPECT_EQ(k[0], rounds > 13 ? 13 : rounds);
            SaferEncryptBlock(plain, k, out);
            SaferDecryptBlock(out, k, back);
            EXPECT_EQ(std::memcmp(back, plain, 8), 0) << rounds << strengthened;
        }
    // A round trip would still succeed if the strengthened flag were ignored; comparing two
    // schedules that differ in nothing else shows that it counts.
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
            // Marks each value found. A table of 256 entries that contains all 256 byte values has
            // no room for a duplicate, which makes it a permutation.
            bool seen[256] = {};
            for (uint8_t v : t)
                seen[v] = true;
            for (bool s : seen)
                EXPECT_TRUE(s);
        }
    // 3 and 25 cannot be split into equal halves, so odd lengths are covered along with even ones,
    // down to 2 bytes.
    for (int len : {2, 3, 16, 25}) {
        std::vector<uint8_t> buf(static_cast<size_t>(len)), orig;
        for (int i = 0; i < len; ++i)
            buf[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 13);
        // Encryption works in place, so a copy is kept to compare with.
        orig = buf;
        ASSERT_EQ(ByteTableEncrypt(&key, buf.data(), len), 0);
        EXPECT_NE(buf, orig) << len;
        ASSERT_EQ(ByteTableDecrypt(&key, buf.data(), len), 0);
        EXPECT_EQ(buf, orig) << len;
    }
    uint8_t m[64];
    EXPECT_EQ(ByteTableMatrix(&key, m, 8), 0);
    // A fresh key from the same secret must produce the matrix's first byte as its own first byte.
    // This ties the matrix to the key's byte sequence and shows that the encryption and decryption
    // above did not advance it.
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
    // A one-byte secret is enough. The key has to be set up here because the calls below use it
    // with one bad argument at a time.
    ASSERT_EQ(ByteTableInitKey(&key, &k, 1), 0);
    EXPECT_EQ(ByteTableNextByte(nullptr), -1);
    EXPECT_EQ(ByteTableEncrypt(nullptr, buf, 8), -1);
    EXPECT_EQ(ByteTableEncrypt(&key, nullptr, 8), -1);
    EXPECT_EQ(ByteTableDecrypt(&key, nullptr, 8), -1);
    // Sizes 3 and 9 are refused, while 4 here and 8 in the test above are accepted.
    EXPECT_EQ(ByteTableMatrix(&key, buf, 3), -1);
    EXPECT_EQ(ByteTableMatrix(&key, buf, 9), -1);
    EXPECT_EQ(ByteTableMatrix(&key, nullptr, 4), -1);
    EXPECT_EQ(ByteTableMatrix(nullptr, buf, 4), -1);
    EXPECT_EQ(ByteTableMatrix(&key, buf, 4), 0);
}

// Each table entry is the S-box byte in every byte of the word, masked with the table's mask.
TEST(TableCipher, TablesReplicateTheSBoxByteUnderTheirMasks) {
    // The S-box is x to 255 - x, so entry 0 is 0xFF and shows the bare mask of its table, and
    // entry 255 is 0 whatever the mask. In between, 0x5A gives 0xA5, repeated in all four bytes
    // before masking.
    std::array<uint8_t, 256> sbox{};
    for (size_t x = 0; x < sbox.size(); ++x)
        sbox[x] = static_cast<uint8_t>(255 - x);
    const TableCipherTables tables = BuildTableCipherTables(sbox);
    // Each table's mask is the previous one rotated right by one byte, so a swap of two tables
    // shows at entry 0.
    const struct {
        size_t table, x;
        uint32_t entry;
    } cases[] = {{0, 0, 0x3FCFF3FC}, {1, 0, 0xFC3FCFF3}, {2, 0, 0xF3FC3FCF}, {3, 0, 0xCFF3FC3F},
                 {0, 255, 0}, {1, 0x5A, 0xA5A5A5A5 & 0xFC3FCFF3}, {3, 0x0F, 0xF0F0F0F0 & 0xCFF3FC3F}};
    for (const auto& c : cases)
        EXPECT_EQ(tables[c.table][c.x], c.entry) << c.table << " " << c.x;
}
