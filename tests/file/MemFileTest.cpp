/*
 * CMemMapFile hands out pointers to byte ranges of a file, either from a mapped view or, once
 * mapping is disabled, from a buffer it owns. The tests compare those ranges with the known
 * content, and check that a range outside the file gives null.
 */
#include "file/MemFile.h"
#include "PakFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using vel::test::NoiseBytes;
using vel::test::ScopedClientFolder;

TEST(MemMapFile, ServesRangesFromOneViewAndChecksBounds) {
    ScopedClientFolder folder;
    const std::string bytes = NoiseBytes(100000, 7);
    folder.Write("big.bin", bytes);
    // The file was written as big.bin, so opening it also shows that the name is found regardless
    // of case.
    CMemMapFile f("BIG.bin");
    EXPECT_EQ(f.GetSize(), bytes.size());
    const unsigned char* a = f.Read(10, 100);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::memcmp(a, bytes.data() + 10, 100), 0);
    const unsigned char* b = f.Read(5000, 100);
    // One window covers the whole file: the second request points into the same view.
    EXPECT_EQ(b, a + (5000 - 10));
    const unsigned char* end = f.Read(99990, 10);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(std::memcmp(end, bytes.data() + 99990, 10), 0);
    EXPECT_EQ(f.Read(99990, 11), nullptr);
    // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which would look like a valid end.
    EXPECT_EQ(f.Read(0xFFFFFFF0u, 0x20), nullptr);
    EXPECT_TRUE(f.IsMapping());
}

TEST(MemMapFile, FallbackReadsIntoItsOwnBuffer) {
    ScopedClientFolder folder;
    const std::string bytes = NoiseBytes(20000, 8);
    folder.Write("f.bin", bytes);
    CMemMapFile f("f.bin");
    // Called before the first Read, so no view exists yet.
    f.DisableMapping();
    const unsigned char* a = f.Read(100, 50);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::memcmp(a, bytes.data() + 100, 50), 0);
    const unsigned char* b = f.Read(200, 10);
    // The same buffer is filled again, so a pointer from an earlier Read now shows the new bytes.
    EXPECT_EQ(b, a);
    EXPECT_EQ(std::memcmp(b, bytes.data() + 200, 10), 0);
    const unsigned char* c = f.Read(0, 20000);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(std::memcmp(c, bytes.data(), 20000), 0);
    EXPECT_EQ(f.Read(19999, 2), nullptr);
}

TEST(MemMapFile, MissingFileReadsNothing) {
    ScopedClientFolder folder;
    CMemMapFile f;
    EXPECT_FALSE(f.Open("absent.bin"));
    EXPECT_EQ(f.GetSize(), 0u);
    EXPECT_EQ(f.Read(0, 46), nullptr);
}

} // namespace
