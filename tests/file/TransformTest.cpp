/*
 * Checks the pieces of the archive cipher against known values, then the rules by which blocks are
 * transformed, copied or shuffled, and last that scrambling and unscrambling cancel out. Classify
 * makes the block choice visible by turning an unscrambled buffer into one letter per block. The
 * CHashName tests cover the keys under which archive entries are looked up.
 */
#include "file/HashName.h"
#include "file/PakTransform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The whole published cipher with a zero key (every round key is zero), built from our round.
uint64_t DesZeroKey(uint64_t block) {
    uint64_t x = pak::InitialPermutation(block);
    uint32_t l = static_cast<uint32_t>(x >> 32), r = static_cast<uint32_t>(x);
    for (int i = 0; i < 16; ++i) {
        uint32_t next = l ^ pak::RoundFunction(r);
        l = r;
        r = next;
    }
    // The loop swaps the halves after each round, but DES leaves out the swap after the sixteenth.
    // Joining them as r, then l, takes that last swap back.
    return pak::FinalPermutation((static_cast<uint64_t>(r) << 32) | l);
}

TEST(PakTransform, PiecesMatchThePublishedCipher) {
    // Known answers of DES under the all-zero key.
    EXPECT_EQ(DesZeroKey(0x0000000000000000ull), 0x8CA64DE9C1B123A7ull);
    EXPECT_EQ(pak::FinalPermutation(pak::InitialPermutation(0x0123456789ABCDEFull)), 0x0123456789ABCDEFull);
}

// Because applying it twice restores the block, one function can serve both scrambling and
// unscrambling. The check in between rules out a transform that does nothing.
TEST(PakTransform, BlockTransformIsItsOwnInverse) {
    uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t copy[8];
    std::memcpy(copy, block, 8);
    pak::BlockTransform(block);
    EXPECT_NE(std::memcmp(block, copy, 8), 0);
    pak::BlockTransform(block);
    EXPECT_EQ(std::memcmp(block, copy, 8), 0);
}

// The expected cycles follow the number of decimal digits: one or two digits give 1, three or four
// give digits + 1, five or six digits + 9, and the longer sizes here digits + 15. So 1000 gives 5,
// 10000 gives 14 and 1000000 gives 22.
TEST(PakTransform, MixedCycleFollowsTheDigitsOfTheCompressedSize) {
    struct Case {
        uint32_t size, cycle;
    } cases[] = {{0, 1},    {5, 1},      {99, 1},      {100, 4},      {1000, 5},
                 {9999, 5}, {10000, 14}, {123456, 15}, {1000000, 22}, {4000000000u, 25}};
    for (const Case& c : cases)
        EXPECT_EQ(pak::MixedCycle(c.size), c.cycle) << c.size;
}

// Classifies each block of an unscrambled result: 'T' transformed, 'C' copied, 'S' shuffled.
std::string Classify(size_t blocks, uint32_t compressedSize) {
    std::vector<uint8_t> in(blocks * 8), out(blocks * 8);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<uint8_t>(i * 7 + 3);
    pak::UnscrambleMixed(in.data(), out.data(), in.size(), compressedSize);
    std::string kinds;
    for (size_t b = 0; b < blocks; ++b) {
        uint8_t t[8];
        std::memcpy(t, &in[b * 8], 8);
        pak::BlockTransform(t);
        // The comparison with the input comes first, and 'S' is whatever matches neither, so it
        // does not prove that the shuffle itself is right. ShuffleMovesBytesAndSwapsTheLast checks
        // that.
        if (std::memcmp(&out[b * 8], &in[b * 8], 8) == 0)
            kinds += 'C';
        else if (std::memcmp(&out[b * 8], t, 8) == 0)
            kinds += 'T';
        else
            kinds += 'S';
    }
    return kinds;
}

TEST(PakTransform, MixedTransformChoosesBlocksByCycleAndCounter) {
    EXPECT_EQ(Classify(40, 5), std::string(40, 'T'));
    // The cycle is 15 here, yet blocks 0 to 19 are transformed regardless. The next multiple, 30,
    // lies beyond the 25 blocks, so the rest are copies.
    EXPECT_EQ(Classify(25, 123456), std::string(20, 'T') + "CCCCC");
    // Cycle 5: multiples of 5 transformed, every eighth of the rest shuffled.
    std::string expect =
        std::string(21, 'T') + "CCCC" + "T" + "CCC" + "S" + "T" + "CCCC" + "T" + "CC" + "S" + "C";
    // Blocks 21 to 24 and 26 to 28 are seven copies before block 29 is shuffled. Only six copies,
    // 31 to 34 and 36 to 37, come before the next shuffle at 38.
    EXPECT_EQ(Classify(40, 1000), expect);
}

TEST(PakTransform, ShuffleMovesBytesAndSwapsTheLast) {
    // Block 29 of a cycle-5 entry is the first shuffled one; make it recognisable.
    std::vector<uint8_t> in(40 * 8, 0x11), out(40 * 8);
    const uint8_t block[8] = {10, 11, 12, 13, 14, 15, 16, 0x2B};
    std::memcpy(&in[29 * 8], block, 8);
    pak::UnscrambleMixed(in.data(), out.data(), in.size(), 1000);
    // Bytes 3, 4 and 6 move to the front, followed by 0, 1, 2 and 5. The last byte keeps its place
    // but is replaced by its partner, here 0x2B by 0x00.
    const uint8_t want[8] = {13, 14, 16, 10, 11, 12, 15, 0x00};
    EXPECT_EQ(std::memcmp(&out[29 * 8], want, 8), 0);
}

TEST(PakTransform, ScrambleUndoesUnscramble) {
    for (uint32_t csize : {5u, 1000u, 123456u, 30000000u}) {
        // 300 whole blocks and five bytes more, so the incomplete block at the end must come
        // through as well.
        std::vector<uint8_t> plain(8 * 300 + 5), scrambled(plain.size()), back(plain.size());
        for (size_t i = 0; i < plain.size(); ++i)
            plain[i] = static_cast<uint8_t>(i ^ (i >> 3) ^ 0x5A);
        plain[8 * 37 + 7] = 0xEB;
        pak::ScrambleMixed(plain.data(), scrambled.data(), plain.size(), csize);
        pak::UnscrambleMixed(scrambled.data(), back.data(), back.size(), csize);
        EXPECT_EQ(back, plain) << csize;
        pak::ScrambleHeader(plain.data(), scrambled.data(), plain.size());
        pak::UnscrambleHeader(scrambled.data(), back.data(), back.size());
        EXPECT_EQ(back, plain);
    }
}

TEST(HashName, KeysIgnoreAsciiCaseOnly) {
    EXPECT_EQ(CHashName("Data\\Sprite\\A.SPR"), CHashName("data\\sprite\\a.spr"));
    EXPECT_EQ(CHashName().GetHash(), 5381u);
    EXPECT_EQ(CHashName("").GetHash(), 5381u);
    // Bytes above 0x7F count as negative.
    EXPECT_EQ(CHashName("\xB0").GetHash(), 5381u * 33u - 80u);
    // The literal is split because "\xD1A" would be read as one escape. The two high bytes stay,
    // and only the A is lowered.
    EXPECT_STREQ(CHashName("\xC7\xD1"
                           "A")
                     .GetName(),
                 "\xC7\xD1"
                 "a");
    // The separators are not unified, so a path has to use the same slash as the archive.
    EXPECT_NE(CHashName("a/b"), CHashName("a\\b"));
}

TEST(HashName, EqualHashesAreOrderedByBytes) {
    // Both hash alike, since 48 * 33 + 97 equals 49 * 33 + 64. The order then falls back to the
    // bytes, where '0' comes before '1'.
    CHashName a("0a"), b("1@");
    ASSERT_EQ(a.GetHash(), b.GetHash());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
}

TEST(HashName, LongNamesAreCutAndMarked) {
    std::string name(300, 'x');
    CHashName k;
    // A name of 300 bytes is accepted rather than refused, so a caller who must not lose its tail
    // has to ask Fits first.
    EXPECT_EQ(k.Set(name), CHashName::kMaxName);
    EXPECT_FALSE(CHashName::Fits(name));
    EXPECT_TRUE(CHashName::Fits(std::string(251, 'x')));
}

} // namespace
