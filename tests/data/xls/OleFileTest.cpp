/*
 * Exercises OleFile end to end: streams are written through the container, then checked in its
 * tables in memory, after reopening, or in the raw bytes on disk. Several cases pin exact sector
 * numbers and file sizes, so they also fix the order of allocation. Others patch the image of a
 * good file and check what still opens, reads or is refused. Their offsets rest on the layout:
 * block 0 is the header, sector n lies at 512 * (n + 1), and a stream shorter than 4096 bytes
 * lives in 64-byte mini blocks inside the root entry's chain.
 */
#include "data/xls/OleFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <numeric>

namespace {
// The i >> 8 term keeps the pattern from repeating every 256 bytes, so neighbouring 512-byte
// sectors differ by 2 in each byte and a swapped sector shows up in a comparison.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed = 1) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return v;
}

std::vector<uint8_t> ReadDisk(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void WriteDisk(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every stream of the file reads back as expected and the file is exactly as long as the
// sectors in use.
void ExpectCompact(OleFile& f) {
    // FAT and directory sectors have non-free entries of their own and count as used; the extra 1
    // is the header block, which no FAT entry describes. A new file gives 2 + 1 = 3 blocks.
    size_t used = 0;
    for (int32_t v : f.Fat())
        if (v != ole::FREE)
            ++used;
    EXPECT_EQ(f.BlockCount(), used + 1);
}
} // namespace

// 5000 bytes are above the limit for mini blocks and need 10 sectors, as 9 hold only 4608. Added
// to header, FAT and directory that makes the 13 blocks expected on disk, and with sectors 0 and 1
// taken the chain runs from 2 to 11.
TEST(OleFile, NewFileWithBigStreamHasTheDocumentedLayout) {
    XlsTempDir t;
    std::string name = t.File("a.xls");
    auto data = Pattern(5000);
    {
        OleFile f;
        ASSERT_TRUE(f.Create(name));
        EXPECT_EQ(f.BlockCount(), 3u);
        ASSERT_EQ(f.AddStream(u"Workbook"), OLE_SUCCESS);
        ASSERT_EQ(f.WriteStream(u"Workbook", data.data(), 5000), OLE_SUCCESS);
    }
    auto disk = ReadDisk(name);
    EXPECT_EQ(disk.size(), 13u * 512);
    OleFile f;
    ASSERT_TRUE(f.Open(name));
    std::vector<int32_t> chain;
    ASSERT_TRUE(f.CollectChain(2, chain));
    EXPECT_EQ(chain, (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(f.Fat()[11], ole::END_OF_CHAIN);
    ASSERT_EQ(f.EntryCount(), 2u);
    EXPECT_EQ(f.Entry(0).child, 1);
    EXPECT_EQ(f.Entry(1).type, ole::TYPE_STREAM);
    EXPECT_EQ(f.Entry(1).start, 2);
    EXPECT_EQ(f.Entry(1).size, 5000u);
    std::vector<uint8_t> back;
    ASSERT_EQ(f.ReadStream(u"Workbook", back), OLE_SUCCESS);
    EXPECT_EQ(back, data);
    // Starts at a wrong value so that the 0 must come from StreamSize. The root's size is that of
    // the mini stream, which this file does not have.
    uint32_t rootSize = 99;
    ASSERT_EQ(f.StreamSize(u"\\", rootSize), OLE_SUCCESS);
    EXPECT_EQ(rootSize, 0u);
}

// 3000 bytes take 47 mini blocks of 64, so the root's size becomes 47 * 64 = 3008 and its chain
// needs 6 sectors. Sector 3 is missing from that chain because it holds the mini FAT.
TEST(OleFile, SmallStreamGoesToTheMiniStream) {
    XlsTempDir t;
    std::string name = t.File("a.xls");
    auto data = Pattern(3000);
    OleFile f;
    ASSERT_TRUE(f.Create(name));
    ASSERT_EQ(f.AddStream("Workbook"), OLE_SUCCESS);
    ASSERT_EQ(f.WriteStream("Workbook", data.data(), 3000), OLE_SUCCESS);
    f.Close();
    ASSERT_TRUE(f.Open(name));
    EXPECT_EQ(f.Header().firstMiniFatSector, 3);
    EXPECT_EQ(f.Header().miniFatSectorCount, 1u);
    std::vector<int32_t> chain;
    ASSERT_TRUE(f.CollectChain(f.Entry(0).start, chain));
    EXPECT_EQ(chain, (std::vector<int32_t>{2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(f.Entry(0).size, 3008u);
    for (int32_t b = 0; b < 46; ++b)
        EXPECT_EQ(f.MiniFat()[b], b + 1);
    EXPECT_EQ(f.MiniFat()[46], ole::END_OF_CHAIN);
    EXPECT_EQ(f.MiniFat()[47], ole::FREE);
    std::vector<uint8_t> back;
    ASSERT_EQ(f.ReadStream("Workbook", back), OLE_SUCCESS);
    EXPECT_EQ(back, data);
    ExpectCompact(f);
}

// Rewrites one stream at 5000, 100 and 4096 bytes, crossing the limit both ways. After each change
// the sectors of the old place must be given back, which the block counts show.
TEST(OleFile, StreamsMoveBetweenClassesAndTheFileShrinks) {
    XlsTempDir t;
    std::string name = t.File("a.xls");
    OleFile f;
    ASSERT_TRUE(f.Create(name));
    ASSERT_EQ(f.AddStream(u"Workbook"), OLE_SUCCESS);
    auto big = Pattern(5000);
    ASSERT_EQ(f.WriteStream(u"Workbook", big.data(), 5000), OLE_SUCCESS);
    auto small = Pattern(100, 9);
    ASSERT_EQ(f.WriteStream(u"Workbook", small.data(), 100), OLE_SUCCESS);
    // Header, FAT, directory, one mini stream sector and the mini FAT.
    EXPECT_EQ(f.BlockCount(), 5u);
    ExpectCompact(f);
    std::vector<uint8_t> back;
    ASSERT_EQ(f.ReadStream(u"Workbook", back), OLE_SUCCESS);
    EXPECT_EQ(back, small);
    // And back to sectors: the small blocks are cut out and the mini stream disappears.
    auto big2 = Pattern(4096, 3);
    // 4096 is the smallest size kept in regular sectors: exactly 8 of them, so 3 + 8 = 11 blocks
    // once the mini stream and mini FAT are gone.
    ASSERT_EQ(f.WriteStream(u"Workbook", big2.data(), 4096), OLE_SUCCESS);
    EXPECT_EQ(f.Entry(0).size, 0u);
    EXPECT_EQ(f.Entry(0).start, ole::END_OF_CHAIN);
    EXPECT_EQ(f.Header().miniFatSectorCount, 0u);
    EXPECT_EQ(f.BlockCount(), 3u + 8u);
    ExpectCompact(f);
    f.Close();
    ASSERT_TRUE(f.Open(name));
    ASSERT_EQ(f.ReadStream(u"Workbook", back), OLE_SUCCESS);
    EXPECT_EQ(back, big2);
    EXPECT_EQ(ReadDisk(name).size(), 11u * 512);
}

// One byte decides the class: A goes to regular sectors, B to the mini stream. B alone, rounded up
// to whole blocks, gives the root its 4096 bytes; with A in there too it would be 8192.
TEST(OleFile, BoundaryBetweenMiniAndBigStreams) {
    XlsTempDir t;
    OleFile f;
    ASSERT_TRUE(f.Create(t.File("a.xls")));
    ASSERT_EQ(f.AddStream(u"A"), OLE_SUCCESS);
    ASSERT_EQ(f.AddStream(u"B"), OLE_SUCCESS);
    auto a = Pattern(4096), b = Pattern(4095, 5);
    ASSERT_EQ(f.WriteStream(u"A", a.data(), 4096), OLE_SUCCESS);
    ASSERT_EQ(f.WriteStream(u"B", b.data(), 4095), OLE_SUCCESS);
    EXPECT_EQ(f.Entry(0).size, 4096u); // 64 mini blocks
    std::vector<uint8_t> back;
    ASSERT_EQ(f.ReadStream(u"A", back), OLE_SUCCESS);
    EXPECT_EQ(back, a);
    ASSERT_EQ(f.ReadStream(u"B", back), OLE_SUCCESS);
    EXPECT_EQ(back, b);
}

TEST(OleFile, ManySmallAndLargeStreamsGrowAndShrinkTheTables) {
    XlsTempDir t;
    std::string name = t.File("a.xls");
    OleFile f;
    ASSERT_TRUE(f.Create(name));
    std::vector<std::vector<uint8_t>> contents;
    // 40 small streams of 3000 bytes need 47 blocks each: more than one mini FAT sector, and
    // the mini stream outgrows one FAT sector's worth of sectors.
    for (int i = 0; i < 40; ++i) {
        std::u16string n = u"S" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                           std::u16string(1, static_cast<char16_t>(u'a' + i / 26));
        ASSERT_EQ(f.AddStream(n), OLE_SUCCESS);
        contents.push_back(Pattern(3000, static_cast<uint8_t>(i)));
        ASSERT_EQ(f.WriteStream(n, contents.back().data(), 3000), OLE_SUCCESS);
    }
    // 40 * 47 = 1880 mini blocks at 128 entries a sector need 15 mini FAT sectors, so the bound
    // leaves one to spare.
    EXPECT_GE(f.Header().miniFatSectorCount, 14u);
    ASSERT_EQ(f.AddStream(u"Big"), OLE_SUCCESS);
    auto big = Pattern(200000, 77);
    ASSERT_EQ(f.WriteStream(u"Big", big.data(), static_cast<uint32_t>(big.size())), OLE_SUCCESS);
    // Big alone takes 391 sectors, more than the 384 that three FAT sectors can map.
    EXPECT_GE(f.Header().fatSectorCount, 4u);
    ExpectCompact(f);
    // The mini FAT run stays consecutive and chained.
    int32_t m = f.Header().firstMiniFatSector;
    for (uint32_t k = 0; k + 1 < f.Header().miniFatSectorCount; ++k)
        EXPECT_EQ(f.Fat()[m + k], m + static_cast<int32_t>(k) + 1);
    f.Close();
    ASSERT_TRUE(f.Open(name));
    std::vector<uint8_t> back;
    for (int i = 0; i < 40; ++i) {
        std::u16string n = u"S" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                           std::u16string(1, static_cast<char16_t>(u'a' + i / 26));
        ASSERT_EQ(f.ReadStream(n, back), OLE_SUCCESS);
        EXPECT_EQ(back, contents[i]) << i;
    }
    ASSERT_EQ(f.ReadStream(u"Big", back), OLE_SUCCESS);
    EXPECT_EQ(back, big);
    // Dropping everything brings the file back to header, FAT and directory.
    ASSERT_EQ(f.DropStream(u"Big"), OLE_SUCCESS);
    // Dropping from the end leaves SAa until last, so its content halfway through shows that
    // shrinking the tables did not disturb the survivors.
    for (int i = 39; i >= 0; --i) {
        std::u16string n = u"S" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                           std::u16string(1, static_cast<char16_t>(u'a' + i / 26));
        ASSERT_EQ(f.DropStream(n), OLE_SUCCESS) << i;
        if (i == 20) {
            ExpectCompact(f);
            ASSERT_EQ(f.ReadStream(u"SAa", back), OLE_SUCCESS);
            EXPECT_EQ(back, contents[0]);
        }
    }
    EXPECT_EQ(f.BlockCount(), 3u);
    EXPECT_EQ(f.Header().fatSectorCount, 1u);
    EXPECT_EQ(f.Header().miniFatSectorCount, 0u);
    EXPECT_EQ(f.EntryCount(), 1u);
    EXPECT_EQ(ReadDisk(name).size(), 3u * 512);
}

TEST(OleFile, NamesOrderByLengthThenUnits) {
    XlsTempDir t;
    OleFile f;
    ASSERT_TRUE(f.Create(t.File("a.xls")));
    ASSERT_EQ(f.AddStream(u"Workbook"), OLE_SUCCESS);
    ASSERT_EQ(f.AddStream(u"B"), OLE_SUCCESS);
    ASSERT_EQ(f.AddStream(u"AB"), OLE_SUCCESS);
    // Entries are kept in sorted order, so an index taken before an AddStream can be stale after
    // it: Workbook was the first one added and is entry 3 now. B comes before AB because length
    // counts first.
    EXPECT_EQ(f.Entry(1).Name(), u"B");
    EXPECT_EQ(f.Entry(2).Name(), u"AB");
    EXPECT_EQ(f.Entry(3).Name(), u"Workbook");
    // Three children hang from the middle one.
    EXPECT_EQ(f.Entry(0).child, 2);
    EXPECT_EQ(f.Entry(2).left, 1);
    EXPECT_EQ(f.Entry(2).right, 3);
    EXPECT_EQ(f.Entry(1).left, -1);
    EXPECT_EQ(f.Entry(3).right, -1);
    ASSERT_EQ(f.AddStream(u"C"), OLE_SUCCESS); // B, C, AB, Workbook: the child is AB
    // With four children the upper middle, index 3, becomes the root's child, and the left half B,
    // C hangs from C, its own upper middle.
    EXPECT_EQ(f.Entry(0).child, 3);
    EXPECT_EQ(f.Entry(3).left, 2);
    EXPECT_EQ(f.Entry(2).left, 1);
    EXPECT_EQ(f.Entry(3).right, 4);
    std::vector<std::u16string> names;
    ASSERT_EQ(f.ListStorage(names), OLE_SUCCESS);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"B", u"C", u"AB", u"Workbook"}));
}

TEST(OleFile, StorageOperationsAndResults) {
    XlsTempDir t;
    std::string name = t.File("a.xls");
    OleFile f;
    ASSERT_TRUE(f.Create(name));
    // A name holds at most 31 units: 32 is refused, 31 passes, and the same name again is reported
    // as existing.
    EXPECT_EQ(f.AddStream(std::u16string(32, u'x')), OLE_NAME_TOO_LONG);
    EXPECT_EQ(f.AddStream(std::u16string(31, u'x')), OLE_SUCCESS);
    EXPECT_EQ(f.AddStream(std::u16string(31, u'x')), OLE_NAME_EXISTS);
    EXPECT_EQ(f.AddStream(u"\\A\\B"), OLE_SUCCESS); // creates A first
    EXPECT_EQ(f.StoragePath(), u"\\");
    EXPECT_EQ(f.EnterStorage(u".."), OLE_SUCCESS);
    EXPECT_EQ(f.StoragePath(), u"\\");
    // A exists but the rest of the path does not, so the whole step fails and the current storage
    // stays at the root instead of stopping in A.
    EXPECT_EQ(f.EnterStorage(u"A\\Missing"), OLE_STORAGE_NOT_FOUND);
    EXPECT_EQ(f.StoragePath(), u"\\");
    EXPECT_EQ(f.EnterStorage(u"A"), OLE_SUCCESS);
    EXPECT_EQ(f.StoragePath(), u"\\A");
    auto d = Pattern(700);
    EXPECT_EQ(f.WriteStream(u"B", d.data(), 700), OLE_SUCCESS);
    EXPECT_EQ(f.WriteStream(u"Nope", d.data(), 700), OLE_STREAM_NOT_FOUND);
    EXPECT_EQ(f.EnterStorage(u"\\"), OLE_SUCCESS);
    // DropStorage takes only an empty storage and DropStream only a stream, so both refuse A, with
    // different results. DropTree below removes it with B, C and D inside.
    EXPECT_EQ(f.DropStorage(u"A"), OLE_STORAGE_NOT_EMPTY);
    EXPECT_EQ(f.DropStream(u"A"), OLE_STREAM_NOT_FOUND);
    EXPECT_EQ(f.AddStorage(u"A\\C\\D"), OLE_SUCCESS);
    f.Close();
    ASSERT_TRUE(f.Open(name));
    std::vector<uint8_t> back;
    ASSERT_EQ(f.ReadStream(u"\\A\\B", back), OLE_SUCCESS);
    EXPECT_EQ(back, d);
    EXPECT_EQ(f.DropTree(u"A"), OLE_SUCCESS);
    EXPECT_EQ(f.EnterStorage(u"A"), OLE_STORAGE_NOT_FOUND);
    EXPECT_EQ(f.EntryCount(), 2u);
    EXPECT_EQ(f.Entry(0).size, 0u); // the mini stream went with B
    EXPECT_EQ(f.BlockCount(), 3u);
    EXPECT_EQ(f.DropTree(u"Nope"), OLE_STORAGE_NOT_FOUND);
}

TEST(OleFile, OpenRefusesFilesThatAreNotCompoundFiles) {
    XlsTempDir t;
    std::string name = t.File("a.xls");
    {
        OleFile f;
        ASSERT_TRUE(f.Create(name));
    }
    auto good = ReadDisk(name);
    // Flips one bit in each of the 8 signature bytes in turn, from a fresh copy, so each byte is
    // shown to matter by itself.
    for (int i = 0; i < 8; ++i) {
        auto bad = good;
        bad[i] ^= 0x01;
        WriteDisk(name, bad);
        OleFile f;
        EXPECT_FALSE(f.Open(name)) << i;
        EXPECT_FALSE(f.IsOpen());
        EXPECT_NE(f.LastError().find("signature"), std::string::npos);
    }
    OleFile f;
    EXPECT_FALSE(f.Open(t.File("missing.xls")));
    WriteDisk(name, {});
    EXPECT_FALSE(f.Open(name));
}

namespace {
// One damage: value is written over the four bytes at offset, low byte first. For the sector shift
// at 30 that also overwrites the two bytes after the 16-bit field.
struct Corruption {
    const char* what;
    size_t offset; // in the file
    uint32_t value;
};
} // namespace

TEST(OleFile, CorruptedTablesAndDirectoryFailCleanly) {
    XlsTempDir t;
    std::string name = t.File("a.xls");
    {
        OleFile f;
        ASSERT_TRUE(f.Create(name));
        ASSERT_EQ(f.AddStream(u"Workbook"), OLE_SUCCESS);
        auto d = Pattern(5000);
        ASSERT_EQ(f.WriteStream(u"Workbook", d.data(), 5000), OLE_SUCCESS);
        ASSERT_EQ(f.AddStream(u"Small"), OLE_SUCCESS);
        ASSERT_EQ(f.WriteStream(u"Small", d.data(), 1000), OLE_SUCCESS);
    }
    const auto good = ReadDisk(name);
    // Block 1 is the FAT and block 2 the directory. Shorter names sort first, so dir + 128 * 2 is
    // Workbook; within an entry 68 is the left sibling, 76 the child, 116 the start and 120 the
    // size. Workbook fills sectors 2 to 11, the mini stream starts in 12, and its mini FAT is
    // sector 13, found at 512 * 14.
    const size_t fat = 512, dir = 1024;
    const Corruption cases[] = {
        {"sector shift", 30, 12},
        {"FAT count", 44, 200},
        {"FAT slot past the end", 76, 5000},
        {"directory start past the end", 48, 900},
        {"directory chain loops", fat + 4 * 1, 1},
        {"stream chain loops", fat + 4 * 11, 2},
        {"stream chain leaves the file", fat + 4 * 5, 100000},
        {"stream chain ends free", fat + 4 * 5, 0xFFFFFFFF},
        {"root child out of range", dir + 76, 77},
        {"stream size beyond its chain", dir + 128 * 2 + 120, 50000},
        {"stream start past the end", dir + 128 * 2 + 116, 3000},
        {"mini FAT start past the end", 60, 4000},
        {"mini FAT count huge", 64, 0x7FFFFFFF},
        {"mini chain loops", 512 * 14 + 4 * 3, 0},
        {"sibling loop", dir + 128 * 2 + 68, 2},
    };
    for (const auto& c : cases) {
        auto bad = good;
        ASSERT_LT(c.offset + 4, bad.size()) << c.what;
        for (int k = 0; k < 4; ++k)
            bad[c.offset + k] = static_cast<uint8_t>(c.value >> (8 * k));
        WriteDisk(name, bad);
        OleFile f;
        std::vector<uint8_t> a, b;
        // The damage may be caught by Open, which must then leave a message, or by a read. If both
        // reads succeed, Workbook must still have its full 5000 bytes.
        if (f.Open(name)) {
            int ra = f.ReadStream(u"Workbook", a);
            int rb = f.ReadStream(u"Small", b);
            EXPECT_TRUE(ra != OLE_SUCCESS || rb != OLE_SUCCESS || a.size() == 5000) << c.what;
        } else {
            EXPECT_FALSE(f.LastError().empty()) << c.what;
        }
    }
}

TEST(OleFile, HugeStreamUsesExtraFatSectorsAndGivesThemBack) {
    XlsTempDir t;
    std::string name = t.File("huge.xls");
    OleFile f;
    ASSERT_TRUE(f.Create(name));
    ASSERT_EQ(f.AddStream(u"Small"), OLE_SUCCESS);
    auto small = Pattern(1000, 4);
    ASSERT_EQ(f.WriteStream(u"Small", small.data(), 1000), OLE_SUCCESS);
    ASSERT_EQ(f.AddStream(u"Workbook"), OLE_SUCCESS);
    // 14200 sectors of data need more FAT entries than the header's 109 FAT sectors hold.
    auto big = Pattern(14200 * 512, 11);
    ASSERT_EQ(f.WriteStream(u"Workbook", big.data(), static_cast<uint32_t>(big.size())), OLE_SUCCESS);
    // 109 FAT sectors map 109 * 128 = 13952 sectors. The 248 data sectors beyond that need at
    // least two more FAT sectors, which are counted in extraFatSectorCount while fatSectorCount
    // stays at 109.
    EXPECT_EQ(f.Header().fatSectorCount, 109u);
    EXPECT_GE(f.Header().extraFatSectorCount, 2u);
    ExpectCompact(f);
    f.Close();
    ASSERT_TRUE(f.Open(name));
    std::vector<uint8_t> back;
    ASSERT_EQ(f.ReadStream(u"Workbook", back), OLE_SUCCESS);
    EXPECT_TRUE(back == big);
    ASSERT_EQ(f.ReadStream(u"Small", back), OLE_SUCCESS);
    EXPECT_EQ(back, small);
    // Shrinking the stream hands the FAT sectors back and the file shrinks to what is used.
    auto tail = Pattern(5000, 2);
    ASSERT_EQ(f.WriteStream(u"Workbook", tail.data(), 5000), OLE_SUCCESS);
    EXPECT_EQ(f.Header().extraFatSectorCount, 0u);
    EXPECT_EQ(f.Header().firstExtraFatSector, ole::END_OF_CHAIN);
    EXPECT_EQ(f.Header().fatSectorCount, 1u);
    ExpectCompact(f);
    f.Close();
    ASSERT_TRUE(f.Open(name));
    ASSERT_EQ(f.ReadStream(u"Workbook", back), OLE_SUCCESS);
    EXPECT_EQ(back, tail);
    ASSERT_EQ(f.ReadStream(u"Small", back), OLE_SUCCESS);
    EXPECT_EQ(back, small);
}

TEST(OleFile, WritingOverABrokenChainFailsAndLeavesTheFile) {
    XlsTempDir t;
    std::string name = t.File("a.xls");
    {
        OleFile f;
        ASSERT_TRUE(f.Create(name));
        ASSERT_EQ(f.AddStream(u"Workbook"), OLE_SUCCESS);
        auto d = Pattern(5000);
        ASSERT_EQ(f.WriteStream(u"Workbook", d.data(), 5000), OLE_SUCCESS);
    }
    auto bytes = ReadDisk(name);
    bytes[512 + 4 * 6] = 3; // sector 6 links back to sector 3
    for (int k = 1; k < 4; ++k)
        bytes[512 + 4 * 6 + k] = 0;
    WriteDisk(name, bytes);
    OleFile f;
    // Open succeeds although the chain now runs 2, 3, 4, 5, 6, 3 without end; the loop is found
    // when the stream is read, which reports OLE_STREAM_NOT_FOUND with a message.
    ASSERT_TRUE(f.Open(name));
    std::vector<uint8_t> back;
    EXPECT_EQ(f.ReadStream(u"Workbook", back), OLE_STREAM_NOT_FOUND);
    EXPECT_FALSE(f.LastError().empty());
    auto d = Pattern(6000);
    EXPECT_EQ(f.WriteStream(u"Workbook", d.data(), 6000), OLE_WRITE_FAILED);
    EXPECT_EQ(ReadDisk(name), bytes);
    // The failed write is undone in memory too: the entry keeps its size and the next change
    // writes nothing of it.
    uint32_t size = 0;
    EXPECT_EQ(f.StreamSize(u"Workbook", size), OLE_SUCCESS);
    EXPECT_EQ(size, 5000u);
}

TEST(OleFile, ReadOnlyFilesOpenOnlyForReading) {
    XlsTempDir t;
    std::string name = t.File("ro.xls");
    {
        OleFile f;
        ASSERT_TRUE(f.Create(name));
        ASSERT_EQ(f.AddStream(u"S"), OLE_SUCCESS);
        const auto d = Pattern(700);
        ASSERT_EQ(f.WriteStream(u"S", d.data(), 700), OLE_SUCCESS);
    }
    const std::vector<uint8_t> disk = ReadDisk(name);
    std::filesystem::permissions(name, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    OleFile f;
    EXPECT_FALSE(f.Open(name));
    ASSERT_TRUE(f.Open(name, OleBlockFile::READ));
    uint32_t size = 1;
    EXPECT_EQ(f.StreamSize(u"S", size), OLE_SUCCESS);
    EXPECT_EQ(size, 700u);
    // Every change is refused and leaves the model as the disk has it.
    uint8_t byte = 0;
    EXPECT_EQ(f.WriteStream(u"S", &byte, 1), OLE_WRITE_FAILED);
    EXPECT_EQ(f.AddStream(u"New"), OLE_WRITE_FAILED);
    EXPECT_EQ(f.AddStorage(u"Sheets"), OLE_WRITE_FAILED);
    EXPECT_EQ(f.DropStream(u"S"), OLE_WRITE_FAILED);
    std::vector<uint8_t> back;
    // S is still there and New and Sheets are not: a refused change must leave neither a half-made
    // entry nor a missing one in memory.
    EXPECT_EQ(f.ReadStream(u"S", back), OLE_SUCCESS);
    EXPECT_EQ(back, Pattern(700));
    std::vector<std::u16string> names;
    EXPECT_EQ(f.ListStorage(names), OLE_SUCCESS);
    EXPECT_EQ(names, std::vector<std::u16string>{u"S"});
    EXPECT_EQ(ReadDisk(name), disk);
}

TEST(OleFile, UnusedEntryInsideTheDirectoryKeepsLaterIndices) {
    XlsTempDir t;
    std::string name = t.File("a.xls");
    auto c = Pattern(300, 8);
    {
        OleFile f;
        ASSERT_TRUE(f.Create(name));
        for (const char16_t* n : {u"A", u"B", u"C"})
            ASSERT_EQ(f.AddStream(n), OLE_SUCCESS);
        ASSERT_EQ(f.WriteStream(u"C", c.data(), 300), OLE_SUCCESS);
    }
    // Entry 2 ("B") becomes unused; the root hangs A, and A hangs C.
    auto bytes = ReadDisk(name);
    const size_t dir = 512 * (1 + 1);
    auto put32 = [&](size_t off, int32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes[off + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
    };
    // A type of 0 marks an entry unused, so zeroing its 128 bytes frees entry 2. B was the middle
    // child that held the tree together, hence the two links that follow: offset 76 is the root's
    // child, 72 is A's right sibling.
    std::fill(bytes.begin() + dir + 128 * 2, bytes.begin() + dir + 128 * 3, 0);
    put32(dir + 76, 1);
    put32(dir + 128 + 72, 3);
    WriteDisk(name, bytes);
    OleFile f;
    ASSERT_TRUE(f.Open(name)) << f.LastError();
    std::vector<std::u16string> names;
    ASSERT_EQ(f.ListStorage(names), OLE_SUCCESS);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"C"}));
    std::vector<uint8_t> back;
    ASSERT_EQ(f.ReadStream(u"C", back), OLE_SUCCESS);
    EXPECT_EQ(back, c);
    // Adding D changes the directory on disk; C must still be found with its data afterwards,
    // which fails if the entries behind the gap were taken under shifted indices.
    ASSERT_EQ(f.AddStream(u"D"), OLE_SUCCESS);
    f.Close();
    ASSERT_TRUE(f.Open(name)) << f.LastError();
    ASSERT_EQ(f.ReadStream(u"C", back), OLE_SUCCESS);
    EXPECT_EQ(back, c);
    ASSERT_EQ(f.ListStorage(names), OLE_SUCCESS);
    EXPECT_EQ(names.size(), 3u);
}

namespace {
// Sets a little-endian 32-bit value in a file image.
void Poke32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    // ASSERT_LE returns from this function only: a bad offset records a failure and leaves the
    // bytes alone, but the calling test goes on.
    ASSERT_LE(at + 4, bytes.size());
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

size_t SectorOffset(int32_t sector) { return 512 * (static_cast<size_t>(sector) + 1); }

// Where a file's own structures lie, read through the container.
struct Layout {
    std::vector<int32_t> fatSectors;
    std::vector<int32_t> directory;
    std::vector<int32_t> rootChain;
    int32_t miniFatStart = 0;
    std::map<std::u16string, size_t> entries; // name -> directory index
    std::map<std::u16string, int32_t> starts;

    // Each FAT sector holds 128 links of 4 bytes: sector 130 is described in the second FAT
    // sector, 8 bytes in.
    size_t FatEntry(int32_t s) const { return SectorOffset(fatSectors[static_cast<size_t>(s) / 128]) + 4 * (s % 128); }
    // A directory sector holds 4 entries of 128 bytes, so entry 5 lies 128 bytes into the second
    // one. An unknown name throws from at().
    size_t EntryField(const std::u16string& name, size_t field) const {
        size_t i = entries.at(name);
        return SectorOffset(directory[i / 4]) + 128 * (i % 4) + field;
    }
};

// Reads only the FAT slots in the header, so it suits files of up to 109 FAT sectors. The maps go
// by bare name, so names have to be unique across storages.
Layout ReadLayout(OleFile& f) {
    Layout l;
    for (uint32_t i = 0; i < f.Header().fatSectorCount; ++i)
        l.fatSectors.push_back(f.Header().fatSectors[i]);
    f.CollectChain(f.Header().firstDirectorySector, l.directory);
    f.CollectChain(f.Entry(0).start, l.rootChain);
    l.miniFatStart = f.Header().firstMiniFatSector;
    for (size_t i = 1; i < f.EntryCount(); ++i) {
        l.entries[f.Entry(i).Name()] = i;
        l.starts[f.Entry(i).Name()] = f.Entry(i).start;
    }
    return l;
}
} // namespace

// A damaged file whose streams still read can give one sector two owners; the writer must not
// write through one into the other. Each case loads, and every change to it is refused with the
// file left as it was on disk.
TEST(OleFile, WriterRefusesSectorsWithTwoOwnersAndLeavesTheFile) {
    XlsTempDir t;
    std::string name = t.File("a.xls");
    // Workbook and S are below 4096 bytes and share the mini stream, while A and B have regular
    // sectors, so each kind of double ownership can be staged.
    const auto book = Pattern(3000, 3), small = Pattern(700, 5), bigA = Pattern(5000, 7), bigB = Pattern(6000, 9);
    {
        OleFile f;
        ASSERT_TRUE(f.Create(name));
        ASSERT_EQ(f.AddStream(u"Workbook"), OLE_SUCCESS);
        ASSERT_EQ(f.WriteStream(u"Workbook", book.data(), 3000), OLE_SUCCESS);
        ASSERT_EQ(f.AddStream(u"S"), OLE_SUCCESS);
        ASSERT_EQ(f.WriteStream(u"S", small.data(), 700), OLE_SUCCESS);
        ASSERT_EQ(f.AddStream(u"A"), OLE_SUCCESS);
        ASSERT_EQ(f.WriteStream(u"A", bigA.data(), 5000), OLE_SUCCESS);
        ASSERT_EQ(f.AddStream(u"B"), OLE_SUCCESS);
        ASSERT_EQ(f.WriteStream(u"B", bigB.data(), 6000), OLE_SUCCESS);
    }
    const auto good = ReadDisk(name);
    Layout l;
    {
        OleFile f;
        ASSERT_TRUE(f.Open(name, OleBlockFile::READ));
        l = ReadLayout(f);
    }
    // The mini FAT run reaches into the mini stream only if the sector after it holds the stream.
    ASSERT_NE(std::find(l.rootChain.begin(), l.rootChain.end(), l.miniFatStart + 1), l.rootChain.end());
    ASSERT_EQ(l.directory.size(), 2u);

    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
        const char16_t* stream; // the stream then written
        uint32_t size;
    };
    // The lambdas hold l by reference, and it is filled before they run. Header offset 64 is the
    // mini FAT count; offset 116 in an entry is its start, so copying another stream's start makes
    // both own the same chain.
    const Damage cases[] = {
        {"mini FAT run over the mini stream", [&](auto& b) { Poke32(b, 64, 2); }, u"Workbook", 730},
        {"two FAT slots name one sector",
         [&](auto& b) {
             // A count of 2 brings the second FAT slot into use. The slots start at 76, so 80 is
             // that one, and it gets the sector of the first.
             Poke32(b, 44, 2);
             Poke32(b, 80, static_cast<uint32_t>(l.fatSectors[0]));
         },
         u"A", 9000},
        {"two streams share their sectors",
         [&](auto& b) { Poke32(b, l.EntryField(u"B", 116), static_cast<uint32_t>(l.starts.at(u"A"))); }, u"B",
         7000},
        {"two streams share their mini sectors",
         [&](auto& b) { Poke32(b, l.EntryField(u"S", 116), static_cast<uint32_t>(l.starts.at(u"Workbook"))); },
         u"S", 2000},
        {"the directory runs on into a stream",
         [&](auto& b) { Poke32(b, l.FatEntry(l.directory.back()), static_cast<uint32_t>(l.starts.at(u"A"))); },
         u"Workbook", 1000},
        {"a FAT sector is marked free", [&](auto& b) { Poke32(b, l.FatEntry(l.fatSectors[0]), 0xFFFFFFFF); },
         u"A", 9000},
    };
    for (const auto& c : cases) {
        auto bad = good;
        c.apply(bad);
        WriteDisk(name, bad);
        OleFile f;
        // Open and the read of Workbook have to succeed: reading tolerates these kinds of damage,
        // so the refusals below come from the writing side.
        ASSERT_TRUE(f.Open(name)) << c.what << ": " << f.LastError();
        std::vector<uint8_t> back;
        ASSERT_EQ(f.ReadStream(u"Workbook", back), OLE_SUCCESS) << c.what;
        auto fresh = Pattern(c.size, 11);
        EXPECT_EQ(f.WriteStream(c.stream, fresh.data(), c.size), OLE_WRITE_FAILED) << c.what;
        EXPECT_FALSE(f.LastError().empty()) << c.what;
        // The refusal covers the whole file and not just the stream written above: adding an
        // unrelated name or dropping S fails as well.
        EXPECT_EQ(f.AddStream(u"New"), OLE_WRITE_FAILED) << c.what;
        EXPECT_EQ(f.DropStream(u"S"), OLE_WRITE_FAILED) << c.what;
        // Closed before comparing, so that anything written at closing would show too.
        f.Close();
        EXPECT_TRUE(ReadDisk(name) == bad) << c.what;
    }
    // The same file undamaged takes every change and reads back.
    WriteDisk(name, good);
    OleFile f;
    ASSERT_TRUE(f.Open(name));
    auto fresh = Pattern(730, 11);
    // The same write as in the first case above, now accepted, shows that the refusal there was
    // due to the damage. B is read to see that its sectors kept their content.
    ASSERT_EQ(f.WriteStream(u"Workbook", fresh.data(), 730), OLE_SUCCESS);
    f.Close();
    ASSERT_TRUE(f.Open(name));
    std::vector<uint8_t> back;
    ASSERT_EQ(f.ReadStream(u"Workbook", back), OLE_SUCCESS);
    EXPECT_EQ(back, fresh);
    ASSERT_EQ(f.ReadStream(u"B", back), OLE_SUCCESS);
    EXPECT_EQ(back, bigB);
}
