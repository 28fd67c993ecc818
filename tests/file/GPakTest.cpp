/*
 * Archives are built in memory with CGPakWriter or assembled byte by byte, written to a fresh
 * folder, and opened again through CMemMapFile and CGPak. OpenedPak carries that path, and its
 * Read turns each outcome into a string, so a test compares content, "<missing>" and "<failed>" in
 * the same way. The damage tests patch header fields at 30 (table offset), 34 (count base), 38
 * (count) and 42 (version). Offsets in the header and in the table count from the end of the
 * 46-byte header, which is why 46 is added before a patch.
 */
#include "file/GPak.h"
#include "PakFixture.h"
#include "file/FileMgr.h"
#include "file/GPakWriter.h"
#include "file/MemFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <tuple>

namespace {

using vel::test::NoiseBytes;
using vel::test::ScopedClientFolder;
using vel::test::TextBytes;

// Writes v low byte first whatever the host's byte order: 0x200 becomes 00 02 00 00. The four
// bytes must already exist, since nothing here grows the vector or checks its length.
void Set32(std::vector<uint8_t>& a, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        a[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const std::vector<uint8_t>& a, size_t at) {
    return uint32_t(a[at]) | uint32_t(a[at + 1]) << 8 | uint32_t(a[at + 2]) << 16 | uint32_t(a[at + 3]) << 24;
}

// An archive read from a file in a fresh folder.
struct OpenedPak {
    // Members are destroyed in reverse order, so pak goes before the file it was given a pointer
    // to, and the file before its folder. Keep this order when adding members.
    ScopedClientFolder folder;
    CMemMapFile file;
    CGPak pak;
    bool ok = false;
    explicit OpenedPak(const std::vector<uint8_t>& bytes) {
        // The file has to be in place before Open, and Open has to come before OpenPak, which
        // reads through the file object.
        folder.Write("a.qpk", bytes);
        file.Open("a.qpk");
        ok = pak.OpenPak(&file);
    }
    // A name absent from the table gives "<missing>", and an entry that is found but cannot be
    // unpacked gives "<failed>". The tests rely on the difference to tell a lost entry from a
    // damaged one.
    std::string Read(std::string_view name) {
        PAK_ENTRY e;
        if (!pak.FindEntry(CHashName(name), &e))
            return "<missing>";
        // GetData gets eight bytes of room beyond the uncompressed size, as in the fuzz target.
        // Only the first m_uncompressedSize bytes become the result, so an empty entry gives an
        // empty string.
        std::vector<unsigned char> out(e.m_uncompressedSize + 8);
        if (!pak.GetData(e, out.data()))
            return "<failed>";
        return std::string(reinterpret_cast<char*>(out.data()), e.m_uncompressedSize);
    }
};

struct Content {
    const char* name;
    std::string bytes;
};

// Lengths 0, 1, 7 and 8 lie on both sides of one eight-byte cipher block, and the larger ones span
// many blocks. The names mix letter case, bytes above 0x7F, and a file without an extension.
std::vector<Content> SampleContents() {
    return {{"data\\texture\\empty.bmp", ""},
            {"data\\a.txt", "x"},
            {"data\\seven.lua", "1234567"},
            {"data\\eight.lua", "12345678"},
            {"data\\prt.gnd", TextBytes(1000, 1)},
            {"data\\Prt.GAT", NoiseBytes(999, 2)},
            {"data\\sprite\\\xB8\xF3\xBD\xBA\xC5\xCD.spr", NoiseBytes(5000, 3)},
            {"data\\big.str", TextBytes(300000, 4)},
            {"data\\noise.act", NoiseBytes(150000, 5)},
            {"data\\noext", TextBytes(4321, 6)}};
}

class PakVersions : public ::testing::TestWithParam<uint32_t> {};

// Writes the sample set once for each of the eight combinations of the three low flag bits, then
// reads it all back from a single archive. The names differ by folder, so 80 entries are expected.
TEST_P(PakVersions, EveryFlagReadsBackByteForByte) {
    const uint32_t version = GetParam();
    CGPakWriter w(version);
    std::vector<std::pair<std::string, std::string>> expect;
    for (uint8_t flags = 0; flags < 8; ++flags)
        for (const Content& c : SampleContents()) {
            // A folder per flag value keeps the extension last, where the version-1 rule sees it.
            std::string name = c.name;
            // Position 5 is just behind "data\", so with flags 3 "data\a.txt" becomes
            // "data\3\a.txt".
            name.insert(5, std::to_string(flags) + "\\");
            w.Add(name, c.bytes, flags);
            expect.emplace_back(name, c.bytes);
        }
    OpenedPak p(w.Build());
    ASSERT_TRUE(p.ok) << p.pak.GetError();
    EXPECT_EQ(p.pak.GetEntryCount(), expect.size());
    for (auto& [name, bytes] : expect) {
        EXPECT_EQ(p.Read(name), bytes) << name;
        // Only a to z are raised, because keys ignore the case of ASCII letters and nothing else.
        // The bytes above 0x7F in the sprite name must stay as they are, or the lookup would miss.
        std::string upper = name;
        for (char& ch : upper)
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
        EXPECT_TRUE(p.pak.FindEntry(CHashName(upper), nullptr)) << upper;
    }
    EXPECT_EQ(p.Read("data\\absent.txt"), "<missing>");
}

// 0x2FF and 0x10245 open just as 0x200 does: in both, the second-lowest byte is 2. HeaderChecks
// holds the counterpart, where 0x104 and 0x1FF are refused although their second byte is 1.
INSTANTIATE_TEST_SUITE_P(Versions, PakVersions,
                         ::testing::Values(0x100u, 0x101u, 0x102u, 0x103u, 0x200u, 0x2FFu, 0x10245u));

// The first half checks the bonus by itself, the second that an entry read back carries the
// effective flags. The extension is matched whole and without regard to case: .gnd and .GND add 4,
// so 1 becomes 5, while .gnd2 and a name without an extension add 2, so 1 becomes 3.
TEST(GPak, VersionOneAddsFlagsByExtension) {
    struct Case {
        const char* name;
        uint8_t stored, effective;
    } cases[] = {{"data\\a.gnd", 1, 5}, {"data\\b.GND", 1, 5}, {"data\\a.gnd2", 1, 3},
                 {"data\\noext", 1, 3}, {"data\\x.act", 0, 4}, {"data\\y.Str", 0, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint8_t>(c.stored + CGPakWriter::V1Bonus(c.name)), c.effective) << c.name;
    CGPakWriter w(0x100);
    for (const Case& c : cases)
        w.Add(c.name, "content of " + std::string(c.name), c.effective);
    OpenedPak p(w.Build());
    ASSERT_TRUE(p.ok);
    for (const Case& c : cases) {
        PAK_ENTRY e;
        ASSERT_TRUE(p.pak.FindEntry(CHashName(c.name), &e));
        EXPECT_EQ(e.m_flags, c.effective) << c.name;
        EXPECT_EQ(p.Read(c.name), "content of " + std::string(c.name));
    }
}

TEST(GPak, HeaderChecks) {
    CGPakWriter w(0x200);
    w.Add("data\\a.txt", "hello");
    const std::vector<uint8_t> good = w.Build();
    {
        OpenedPak p(good);
        EXPECT_TRUE(p.ok);
    }
    // Any byte of the signature, its terminating zero included.
    for (size_t i = 0; i < 16; ++i) {
        auto bad = good;
        // Flipping a single bit is enough to break the match, and it turns the terminating zero
        // into 0x20.
        bad[i] ^= 0x20;
        OpenedPak p(bad);
        EXPECT_FALSE(p.ok) << i;
        // A refused archive must answer lookups with nothing found, not with entries left from a
        // partial load.
        EXPECT_FALSE(p.pak.FindEntry(CHashName("data\\a.txt"), nullptr));
    }
    // These values lie just outside the accepted ones: 0x0FF below 0x100, 0x104 above 0x103, and
    // 0x300 above the 0x2xx range.
    for (uint32_t v : {0x000u, 0x0FFu, 0x104u, 0x300u, 0x1FFu}) {
        auto bad = good;
        Set32(bad, 42, v);
        OpenedPak p(bad);
        EXPECT_FALSE(p.ok) << std::hex << v;
        // The version stays 0 after a refusal, so the unsupported number is not available from
        // GetVersion.
        EXPECT_EQ(p.pak.GetVersion(), 0u);
        EXPECT_FALSE(p.pak.GetError().empty());
    }
    {
        // A count base of 10 and a count field of 17 give no entries.
        auto zero = good;
        // The number of entries is the count field less the base less 7, here 17 - 10 - 7 = 0. The
        // table still describes one file, but the count decides, and an empty archive opens
        // without error.
        Set32(zero, 34, 10);
        Set32(zero, 38, 17);
        OpenedPak p(zero);
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(p.pak.GetEntryCount(), 0u);
    }
    // An empty file and a null file pointer are both plain failures of OpenPak, not crashes.
    OpenedPak none({});
    EXPECT_FALSE(none.ok);
    CGPak pak;
    EXPECT_FALSE(pak.OpenPak(nullptr));
}

// Here the damage hits the header or the table itself, so the whole archive is refused, unlike in
// the tests below where a single entry is bad. Each case starts from a fresh copy of a good
// archive and changes one thing.
TEST(GPak, DamagedArchivesAreRefusedWithAReason) {
    CGPakWriter w2(0x200), w1(0x101);
    for (auto* w : {&w2, &w1}) {
        w->Add("data\\one.txt", TextBytes(5000, 1), 1);
        w->Add("data\\two.txt", NoiseBytes(300, 2), 0);
        w->Add("data\\three.txt", NoiseBytes(3000, 3), 3);
    }
    const auto v2 = w2.Build(), v1 = w1.Build();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Thirty bytes end before the table offset field, so not even the 46-byte header is complete.
    cases.push_back({"cut header", std::vector<uint8_t>(v2.begin(), v2.begin() + 30)});
    auto c = v2;
    Set32(c, 38, Get32(c, 38) + 1000000);
    cases.push_back({"v2 count past the table", c});
    c = v1;
    // One extra entry is enough for version 1: its plain table ends with the file, so there are no
    // bytes left for a fourth record.
    Set32(c, 38, Get32(c, 38) + 1);
    cases.push_back({"v1 count past the table", c});
    c = v2;
    // The offset counts from byte 46, so the file's own size points 46 bytes past its end.
    Set32(c, 30, static_cast<uint32_t>(c.size()));
    cases.push_back({"table offset past the end", c});
    c = v2;
    // Added to 46 in 32 bits this wraps round to 30, a position inside the file. The bounds check
    // therefore has to be made without wrapping.
    Set32(c, 30, 0xFFFFFFF0u);
    cases.push_back({"table offset overflowing", c});
    c = v2;
    c.resize(c.size() - 5);
    cases.push_back({"v2 table cut", c});
    c = v2;
    // A version-2 table begins with its compressed length and its uncompressed length, four bytes
    // each. Skipping those 8 and 3 more reaches the fourth byte of the deflated stream.
    c[Get32(c, 30) + 46 + 8 + 3] ^= 0xFF;
    cases.push_back({"v2 table stream corrupt", c});
    c = v2;
    // The second length word claims that the table inflates to one byte, though the stream holds
    // more.
    Set32(c, Get32(c, 30) + 46 + 4, 1);
    cases.push_back({"v2 table longer than it says", c});
    c = v2;
    // This is the first length word, the compressed size, now far larger than what remains of the
    // file.
    Set32(c, Get32(c, 30) + 46, 0x7FFFFFFF);
    cases.push_back({"v2 table size past the end", c});
    {
        // Rewrite the v1 table so the first entry's range runs past the file.
        c = v1;
        size_t t = Get32(c, 30) + 46;
        // In version 1 the first word of the table is the length of the first entry's name field,
        // so this length alone leads past the end of the file.
        Set32(c, t, 0x7FFFFFF0);
        cases.push_back({"name field past the end", c});
        c = v1;
        Set32(c, t, 3);
        cases.push_back({"name field too short", c});
    }
    for (const Case& k : cases) {
        OpenedPak p(k.bytes);
        EXPECT_FALSE(p.ok) << k.what;
        // The caller gets a reason for each refusal, and the lookup below shows that no entry
        // survives it.
        EXPECT_FALSE(p.pak.GetError().empty()) << k.what;
        EXPECT_EQ(p.Read("data\\one.txt"), "<missing>") << k.what;
    }
}

// An archive cut short, or one entry's range lying past the end, loses that entry only: the
// table is whole, so the other entries stay readable.
TEST(GPak, EntryPastTheEndIsKeptAndOnlyItsReadFails) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string two;
    };
    std::vector<Case> cases;
    for (uint32_t version : {0x101u, 0x200u}) {
        CGPakWriter w(version);
        w.Add("data\\one.txt", TextBytes(5000, 1), 1);
        w.Add("data\\two.txt", NoiseBytes(300, 2), 0);
        auto bytes = w.Build();
        if (version == 0x101) {
            // The plain table lies at the end; its first entry (one.txt) gets an offset at the end.
            const size_t t = Get32(bytes, 30) + 46;
            // Behind the length word and the name field come 17 bytes: compressed, stored and
            // uncompressed sizes, one flag byte, then the offset. That puts the offset at 4 + 4 +
            // 4 + 1 = 13.
            Set32(bytes, t + 4 + Get32(bytes, t) + 13, static_cast<uint32_t>(bytes.size()));
            cases.push_back({"v1 entry offset past the end", bytes, NoiseBytes(300, 2)});
            continue;
        }
        // A version-2 table is deflated: build one whose first entry's range runs off the file.
        std::string table;
        // Both records claim three bytes. data\two.txt at offset 0 finds "abc", while 0xFFFFFF00
        // lies far beyond this small file.
        for (auto [name, offset] :
             {std::pair{"data\\one.txt", 0xFFFFFF00u}, std::pair{"data\\two.txt", 0u}}) {
            table += name;
            table += '\0';
            std::vector<uint8_t> f(17, 0);
            Set32(f, 0, 3);
            Set32(f, 4, 3);
            Set32(f, 8, 3);
            Set32(f, 13, offset);
            table.append(f.begin(), f.end());
        }
        // compressBound gives the largest size the output can need. compress then replaces len
        // with the size actually used, so only the first len bytes of z belong in the archive.
        uLongf len = compressBound(table.size());
        std::vector<uint8_t> z(len);
        compress(z.data(), &len, reinterpret_cast<const Bytef*>(table.data()), table.size());
        std::vector<uint8_t> a(46, 0);
        std::memcpy(a.data(), pak::kSignature, 16);
        // Three bytes of content stand between header and table, so the table starts at 46 + 3 =
        // 49. The base at 34 stays 0, and a count field of 9 means 9 - 7 = 2 entries.
        Set32(a, 30, 3);
        Set32(a, 38, 9);
        Set32(a, 42, 0x200);
        a.insert(a.end(), {'a', 'b', 'c'});
        // Makes room for the two length words at 49 and 53; the deflated table follows at 57.
        a.resize(a.size() + 8);
        Set32(a, 49, static_cast<uint32_t>(len));
        Set32(a, 53, static_cast<uint32_t>(table.size()));
        a.insert(a.end(), z.begin(), z.begin() + len);
        cases.push_back({"v2 entry offset past the end", a, "abc"});
    }
    for (const Case& k : cases) {
        OpenedPak p(k.bytes);
        ASSERT_TRUE(p.ok) << k.what << ": " << p.pak.GetError();
        PAK_ENTRY lost;
        ASSERT_TRUE(p.pak.FindEntry(CHashName("data\\one.txt"), &lost)) << k.what;
        // FindEntry succeeds even though the bytes are out of reach, so a caller that sizes a
        // buffer from the entry should ask InFile first.
        EXPECT_FALSE(p.pak.InFile(lost)) << k.what;
        EXPECT_EQ(p.Read("data\\one.txt"), "<failed>") << k.what;
        EXPECT_EQ(p.Read("data\\two.txt"), k.two) << k.what;
    }
}

// One entry whose size its bytes cannot hold is left out; the archive's other entries stay, and
// a read of the bad one falls through to a loose file of its name.
TEST(GPak, AnEntryOfAnImpossibleSizeIsLeftOutAndTheOthersRead) {
    const std::string one = TextBytes(900, 1), two = NoiseBytes(40, 2), three = NoiseBytes(70, 3);
    std::vector<std::pair<const char*, std::vector<uint8_t>>> archives;
    {
        CGPakWriter w(0x101);
        w.Add("data\\one.txt", one, 1);
        w.Add("data\\two.txt", two, 0);
        w.Add("data\\three.bin", three, 0);
        std::vector<uint8_t> a = w.Build();
        // The plain table at the end: name field length, name, sizes, uncompressed size, ...
        size_t t = Get32(a, 30) + 46;
        // Steps over the first record: length word, name field and 17 fixed bytes. The next
        // statement then patches the uncompressed size of the second record, 8 bytes into its
        // fixed part.
        t += 4 + Get32(a, t) + 17;
        Set32(a, t + 4 + Get32(a, t) + 8, 0xFFFFFFF0u);
        archives.emplace_back("version 1", a);
    }
    {
        // A version-2 table: name, zero, compressed, stored and uncompressed sizes, flags, offset;
        // the entries stored as they are, one after the other.
        std::string table, data;
        // Only data\two.txt lies about its size: 40 bytes are stored, but the table claims
        // 0xFFFFFFF0.
        for (auto [name, content, size] : {std::tuple{"data\\one.txt", one, uint32_t(one.size())},
                                           std::tuple{"data\\two.txt", two, 0xFFFFFFF0u},
                                           std::tuple{"data\\three.bin", three, uint32_t(three.size())}}) {
            table += name;
            table += '\0';
            std::vector<uint8_t> f(17, 0);
            Set32(f, 0, static_cast<uint32_t>(content.size()));
            Set32(f, 4, static_cast<uint32_t>(content.size()));
            Set32(f, 8, size);
            // The offset is taken before the content is appended, which gives 0, 900 and 940 for
            // the three entries.
            Set32(f, 13, static_cast<uint32_t>(data.size()));
            table.append(f.begin(), f.end());
            data += content;
        }
        uLongf len = compressBound(table.size());
        std::vector<uint8_t> z(len);
        compress(z.data(), &len, reinterpret_cast<const Bytef*>(table.data()), table.size());
        std::vector<uint8_t> a(46, 0);
        std::memcpy(a.data(), pak::kSignature, 16);
        // 900 + 40 + 70 = 1010 bytes of content, so the two length words written further down land
        // at 1056 and 1060.
        Set32(a, 30, static_cast<uint32_t>(data.size()));
        Set32(a, 38, 3 + 7);
        Set32(a, 42, 0x200);
        a.insert(a.end(), data.begin(), data.end());
        a.resize(a.size() + 8);
        Set32(a, 46 + data.size(), static_cast<uint32_t>(len));
        Set32(a, 46 + data.size() + 4, static_cast<uint32_t>(table.size()));
        a.insert(a.end(), z.begin(), z.begin() + len);
        archives.emplace_back("version 2", a);
    }
    for (const auto& [what, bytes] : archives) {
        OpenedPak p(bytes);
        ASSERT_TRUE(p.ok) << what << ": " << p.pak.GetError();
        EXPECT_EQ(p.Read("data\\one.txt"), one) << what;
        EXPECT_EQ(p.Read("data\\three.bin"), three) << what;
        EXPECT_EQ(p.Read("data\\two.txt"), "<missing>") << what;
        // The bad entry is not lost silently: the archive lists it among the dropped ones, with
        // text that starts with its name and a space.
        ASSERT_EQ(p.pak.GetDroppedEntries().size(), 1u) << what;
        EXPECT_EQ(p.pak.GetDroppedEntries()[0].rfind("data\\two.txt ", 0), 0u) << what;
        // Through the file manager: the archive first, then the loose file of the name.
        p.folder.Write("data/two.txt", std::string("loose"));
        // A manager of its own keeps this archive out of g_fileMgr, which other tests share.
        CFileMgr files;
        ASSERT_TRUE(files.AddPak("a.qpk")) << what;
        for (auto [name, expected] :
             {std::pair{"data\\one.txt", one}, std::pair{"data\\two.txt", std::string("loose")}}) {
            uint32_t size = 0;
            // The buffer comes from the manager and goes back through ReleaseData once its content
            // has been compared.
            unsigned char* got = files.GetData(name, &size, false);
            ASSERT_NE(got, nullptr) << what << " " << name;
            EXPECT_EQ(std::string(reinterpret_cast<char*>(got), size), expected) << what << " " << name;
            CFileMgr::ReleaseData(got);
        }
    }
}

// Tries each length from 0 up to one byte less than the full file, for a plain and a deflated
// table alike. None may open, and none may read out of bounds on the way.
TEST(GPak, EveryCutOfAnArchiveFailsCleanly) {
    for (uint32_t version : {0x100u, 0x103u, 0x200u}) {
        CGPakWriter w(version);
        w.Add("data\\a.txt", TextBytes(700, 1), 1);
        w.Add("data\\b.gnd", NoiseBytes(90, 2), 4);
        w.Add("data\\c.bin", NoiseBytes(60, 3), 0);
        const auto full = w.Build();
        for (size_t cut = 0; cut < full.size(); ++cut) {
            OpenedPak p(std::vector<uint8_t>(full.begin(), full.begin() + cut));
            // The table sits at the end: any cut loses it or a part of it.
            EXPECT_FALSE(p.ok) << version << " cut at " << cut;
        }
    }
}

TEST(GPak, BadEntryStreamFailsTheReadOnly) {
    CGPakWriter w(0x200);
    w.Add("data\\good.txt", TextBytes(2000, 1), 1);
    w.Add("data\\bad.txt", TextBytes(2000, 2), 1);
    auto bytes = w.Build();
    // The second entry's stream starts right after the first one's.
    OpenedPak probe(bytes);
    // A first, undamaged opening serves only to learn where the second stream lies; the damaged
    // copy is opened separately afterwards.
    PAK_ENTRY bad;
    ASSERT_TRUE(probe.pak.FindEntry(CHashName("data\\bad.txt"), &bad));
    // The offset is relative to the header's end, hence the 46. Changing two bytes inside the
    // stream leaves the table whole, so the archive still opens and the other entry still reads.
    bytes[46 + bad.m_offset + 10] ^= 0x55;
    bytes[46 + bad.m_offset + 11] ^= 0xAA;
    OpenedPak p(bytes);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.Read("data\\good.txt"), TextBytes(2000, 1));
    EXPECT_EQ(p.Read("data\\bad.txt"), "<failed>");
}

// The entry is a copy, so its size can be altered without touching the archive. The stream holds
// 100 bytes; a claim of 150 and a claim of 50 must both fail, since GetData demands an exact
// match. The 200-byte buffer has room for either.
TEST(GPak, StreamShorterThanTheTableSaysFails) {
    CGPakWriter w(0x200);
    w.Add("data\\a.txt", TextBytes(100, 1), 1);
    OpenedPak p(w.Build());
    PAK_ENTRY e;
    ASSERT_TRUE(p.pak.FindEntry(CHashName("data\\a.txt"), &e));
    std::vector<unsigned char> out(200);
    e.m_uncompressedSize = 150;
    EXPECT_FALSE(p.pak.GetData(e, out.data()));
    e.m_uncompressedSize = 50;
    EXPECT_FALSE(p.pak.GetData(e, out.data()));
}

// The hash multiplies by 33 and adds the next byte, so "0a" gives 48 * 33 + 97 = 1681 and "1@"
// gives 49 * 33 + 64 = 1681 on top of the same start value. A lookup has to compare the names too.
TEST(GPak, EqualHashesFindTheirOwnEntries) {
    CGPakWriter w(0x200);
    w.Add("0a", "first", 0);
    w.Add("1@", "second", 0);
    OpenedPak p(w.Build());
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.Read("0a"), "first");
    EXPECT_EQ(p.Read("1@"), "second");
}

// 3001 is prime, so i * 7919 % 3001 gives 3000 different numbers in a jumbled order: 0, 1917, 833
// and so on. The names thus reach the table unsorted, and the content i shows which entry was
// found.
TEST(GPak, ManyEntriesAreSortedForLookup) {
    CGPakWriter w(0x200);
    for (int i = 0; i < 3000; ++i)
        w.Add("data\\file" + std::to_string(i * 7919 % 3001) + ".txt", std::to_string(i), i % 2);
    OpenedPak p(w.Build());
    ASSERT_TRUE(p.ok);
    for (int i = 0; i < 3000; i += 37)
        EXPECT_EQ(p.Read("DATA\\FILE" + std::to_string(i * 7919 % 3001) + ".TXT"), std::to_string(i));
}

} // namespace

namespace {

// The two names differ only in case and so make the same key. Whatever order the lookup uses among
// the 52 entries, it must keep equal names in the order they were added.
TEST(GPak, OfTwoEntriesWithOneNameTheFirstIsFound) {
    CGPakWriter w(0x200);
    for (int i = 0; i < 50; ++i)
        w.Add("data\\x" + std::to_string(i), "filler", 0);
    w.Add("data\\Twice.txt", "first", 0);
    w.Add("data\\twice.TXT", "second", 0);
    OpenedPak p(w.Build());
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.Read("data\\twice.txt"), "first");
}

} // namespace
