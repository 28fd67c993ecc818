// Known answers: MD5 values from Python's hashlib (RFC 1321's suite plus block-boundary inputs);
// Rijndael values from libmcrypt's rijndael-128/-192/-256 in ECB mode, an implementation
// independent of ours (its 16-byte case also reproduces the FIPS-197 example vectors):
//   key = 00 01 02 .. (key length bytes), plaintext = 00 11 22 33 .. (block length bytes, 0x11*i mod 256),
//   except the 16-byte blocks, which encrypt 00112233445566778899aabbccddeeff.
#include "HexText.h"
#include "net/Aes.h"
#include "net/Md5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
using vel::test::HexOf;

// Hashes the whole string in one update. Md5Update takes a signed 32-bit length, hence the cast.
std::string Md5Hex(const std::string& s) {
    Md5Context c;
    Md5Init(&c);
    Md5Update(&c, s.data(), static_cast<int32_t>(s.size()));
    uint8_t d[16];
    Md5Final(&c, d);
    return HexOf(d, 16);
}

// Returns the message of the exception f throws, or an empty string when it throws none, so a call
// that wrongly succeeds fails the comparison with its expected text. Anything not derived from
// std::exception passes through to the test runner.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}
} // namespace

TEST(Md5, KnownAnswers) {
    // The last two inputs sit on either side of the padding limit. MD5 appends one 0x80 byte and
    // an 8-byte length: 55 + 1 + 8 = 64 still fits one block, while 56 bytes spill into a second
    // one.
    struct {
        std::string in;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890"
         "1234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Md5Hex(c.in), c.digest) << c.in.size();
}

TEST(Md5, SplitUpdatesMatchOneUpdateAndZeroLengthDoesNothing) {
    uint8_t data[64];
    for (int i = 0; i < 64; ++i)
        data[i] = static_cast<uint8_t>(i);
    Md5Context a, b;
    Md5Init(&a);
    Md5Update(&a, data, 64);
    Md5Init(&b);
    // One byte leaves a partly filled block in the context, so the updates below start from a
    // state with something to lose.
    Md5Update(&b, data, 1);
    // A copy of the whole context lets memcmp show that lengths 0 and -5 change neither the byte
    // count, the buffer nor the digest state.
    Md5Context before = b;
    Md5Update(&b, data + 1, 0);
    Md5Update(&b, data + 1, -5);
    EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0);
    // Unaligned whole block straight from the input.
    Md5Update(&b, data + 1, 63);
    uint8_t da[16], db[16];
    Md5Final(&a, da);
    Md5Final(&b, db);
    // The literal ties the single update to a known answer; comparing b with a then shows that 1 +
    // 63 bytes hash like 64 at once.
    EXPECT_EQ(HexOf(da, 16), "b2d3f56bc197fd985d5965079b5e7148");
    EXPECT_EQ(HexOf(db, 16), HexOf(da, 16));
}

TEST(Md5, SaltThenPassword) {
    Md5Context c;
    Md5Init(&c);
    // Updates join without a separator, so this is the digest of the 14 bytes "salt0123secret".
    // Swapping the two calls would give another value.
    Md5Update(&c, "salt0123", 8);
    Md5Update(&c, "secret", 6);
    uint8_t d[16];
    Md5Final(&c, d);
    EXPECT_EQ(HexOf(d, 16), "0cc7dac91ea4bef3b4300c3c372a08a3");
}

TEST(Rijndael, KnownAnswersForEveryKeyAndBlockLength) {
    // The round count follows the longer of key and block: its length in 4-byte words plus 6. A
    // 16-byte key with a 24-byte block gives 6 + 6 = 12, and a 32-byte length on either side gives
    // 14.
    struct {
        int key, block, rounds;
        const char* cipher;
    } cases[] = {
        {16, 16, 10, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {24, 16, 12, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {32, 16, 14, "8ea2b7ca516745bfeafc49904b496089"},
        {16, 24, 12, "e64018d211d8349b350f38893d7d23899fece7a9aca7c6ba"},
        {24, 24, 12, "78be2d48f76d71da6966f3a175fb71ad66b70b2076c3cf1d"},
        {32, 24, 14, "65d851df8d04b5cbb510935fdd1eb17b33efb8cb255ee712"},
        {16, 32, 14, "98c6f98ba9631b91c34f431e0887c561b6ac44c985cecd38dbc4cb30b9170d2f"},
        {24, 32, 14, "3c386395e910345a59a7dd165dcbda604bf072f0a03a6b0055a79b734e668868"},
        {32, 32, 14, "288fa9d23d00d9dc0a39b33fa92867c6488b5e0f18a6f74c072078ec815462e6"},
    };
    // The buffers have the largest size, and each case uses only the leading bytes it needs. The
    // chain block is all zero and plays no part in these single-block calls.
    uint8_t key[32], chain[32] = {}, plain[32], out[32], back[32];
    for (int i = 0; i < 32; ++i) {
        key[i] = static_cast<uint8_t>(i);
        // The cast keeps the low byte: i = 15 gives 0xFF, and i = 16 gives 0x110, stored as 0x10.
        plain[i] = static_cast<uint8_t>(0x11 * i);
    }
    for (const auto& c : cases) {
        // A new object for each case keeps the key schedule of one length from reaching the next.
        CRijndael r;
        r.InitKey(key, chain, c.key, c.block);
        EXPECT_EQ(r.Rounds(), c.rounds);
        r.CipherBlock(plain, out);
        EXPECT_EQ(HexOf(out, static_cast<size_t>(c.block)), c.cipher) << c.key << "/" << c.block;
        // Decrypting our own output checks the inverse cipher, for which the table has no separate
        // answers.
        r.InvCipherBlock(out, back);
        EXPECT_EQ(std::memcmp(back, plain, static_cast<size_t>(c.block)), 0);
    }
}

TEST(Rijndael, LoginFieldIsOne24ByteBlockUnderTheBuiltInKey) {
    // "password" in a zero-filled 24-byte field; the key is the login constant followed by the
    // first 8 bytes of the chaining constant.
    uint8_t field[24] = {};
    std::memcpy(field, "password", 8);
    uint8_t dst[40];
    // The 16 bytes after the field hold a marker, so the loop below notices a write beyond the 24
    // bytes asked for.
    std::memset(dst, 0xEE, sizeof dst);
    AesEncryptLoginField(field, dst, 24);
    EXPECT_EQ(HexOf(dst, 24), "a0469c18e2f605cf6cfb69dffc0d79360f85cd8dba9a3be7");
    for (int i = 24; i < 40; ++i)
        EXPECT_EQ(dst[i], 0xEE);
    uint8_t back[24];
    AesDecryptLoginField(dst, back, 24);
    EXPECT_EQ(std::memcmp(back, field, 24), 0);
}

TEST(Rijndael, ModesAndErrors) {
    // Giving only the two lengths leaves the object ready to use with its default key. The first
    // block below matches the login field's ciphertext, so both work under the same key.
    CAES aes(24, 24);
    uint8_t in[48] = {}, out[48], back[48];
    std::memcpy(in, "password", 8);
    std::memcpy(in + 24, "hunter2", 7);
    aes.EncryptData(in, out, 48, CAES::ECB);
    // Two blocks, each on its own.
    EXPECT_EQ(HexOf(out, 48), "a0469c18e2f605cf6cfb69dffc0d79360f85cd8dba9a3be7"
                            "02321aa43ca57c0e9c9dc02446423dfbfad8a6b17025a616");
    // 40 leaves a remainder of 16 after one 24-byte block. Length 0 is refused with the same
    // message, although it divides evenly.
    EXPECT_EQ(ErrorOf([&] { aes.EncryptData(in, out, 40, CAES::ECB); }), "Data not multiple of Block Size");
    EXPECT_EQ(ErrorOf([&] { aes.DecryptData(in, out, 0, CAES::ECB); }), "Data not multiple of Block Size");

    for (int mode : {CAES::CBC, CAES::CFB}) {
        // Separate objects make dec start from its own initial chaining value, so the round trip
        // cannot lean on anything enc kept from its run.
        CAES enc(24, 24), dec(24, 24);
        enc.EncryptData(in, out, 48, mode);
        // The second block must differ from its ECB ciphertext, which shows that the first block
        // has influenced it.
        EXPECT_NE(HexOf(out + 24, 24), "02321aa43ca57c0e9c9dc02446423dfbfad8a6b17025a616");
        dec.DecryptData(out, back, 48, mode);
        EXPECT_EQ(std::memcmp(back, in, 48), 0) << mode;
    }

    // Without lengths the constructor sets no key, and both the buffer call and the single-block
    // call must refuse to run until InitKey succeeds.
    CAES fresh;
    EXPECT_EQ(ErrorOf([&] { fresh.EncryptData(in, out, 24, CAES::ECB); }), "Object not Initialized");
    EXPECT_EQ(ErrorOf([&] { fresh.CipherBlock(in, out); }), "Object not Initialized");
    EXPECT_EQ(ErrorOf([&] { fresh.InitKey(nullptr, nullptr, 16, 16); }), "Empty key");
    // Lengths are limited to 16, 24 and 32 bytes, so 20 fails as a key length and 8 as a block
    // length. Each call has just one bad length, which pins the message to that check.
    EXPECT_EQ(ErrorOf([&] { fresh.InitKey(in, nullptr, 20, 16); }), "Incorrect key length");
    EXPECT_EQ(ErrorOf([&] { fresh.InitKey(in, nullptr, 16, 8); }), "Incorrect block length");
}
