/*
 * Builds small archives and loose files in a scratch client folder and checks which copy of a name
 * the file manager returns. A lookup goes through the archives, latest added first, then the loose
 * files, and passes over copies it cannot read. The manager is one global object, so the fixture
 * resets it around each test. The later tests cover CFile itself: its position rules, write mode
 * and error box.
 */
#include "file/FileMgr.h"
#include "PakFixture.h"
#include "file/File.h"
#include "file/GPak.h"
#include "file/GPakWriter.h"
#include "platform/fs/Fs.h"
#include "platform/window/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using vel::test::NoiseBytes;
using vel::test::ScopedClientFolder;
using vel::test::TextBytes;

// Each test starts with no archives and the default search order.
class FileMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_fileMgr.RemoveAllPaks();
        g_fileMgr.SetReadFolder(false);
    }
    // Runs before the folder member is destroyed, so the archives are let go while their files
    // still exist.
    void TearDown() override {
        g_fileMgr.RemoveAllPaks();
        g_fileMgr.SetReadFolder(false);
    }
    // Packs the entries with one set of flags and writes the archive into the scratch folder; it
    // is not searched until a test calls AddPak.
    void MakePak(const char* file, uint32_t version,
                 std::initializer_list<std::pair<const char*, std::string>> entries, uint8_t flags = 1) {
        CGPakWriter w(version);
        for (auto& [name, content] : entries)
            w.Add(name, content, flags);
        folder.Write(file, w.Build());
    }
    static std::string ReadAll(const char* name, bool normalize = true, bool looseOnly = false) {
        CFile f;
        if (!f.Open(name, CFile::MODE_READ, normalize, looseOnly))
            return "<none>";
        return std::string(reinterpret_cast<const char*>(f.GetBuf()), f.GetLength());
    }
    ScopedClientFolder folder;
};

TEST(NormalizeFileName, PutsNamesUnderTheDataFolder) {
    // Relative names get the prefix, while names with a drive or a leading slash stay as they are.
    // Runs of slashes shrink to one but are not turned into backslashes.
    EXPECT_EQ(NormalizeFileName("sprite\\a.spr"), "data\\sprite\\a.spr");
    EXPECT_EQ(NormalizeFileName("C:\\x\\y.txt"), "C:\\x\\y.txt");
    EXPECT_EQ(NormalizeFileName("a//b///c"), "data\\a/b/c");
    EXPECT_EQ(NormalizeFileName("/tmp/x.txt"), "/tmp/x.txt");
    EXPECT_EQ(NormalizeFileName(""), "data\\");
}

TEST_F(FileMgrTest, NewestArchiveFirstThenLooseFiles) {
    MakePak("data.qpk", 0x200, {{"data\\both.txt", "main"}, {"data\\main.txt", "only main"}});
    MakePak("event.qpk", 0x101, {{"data\\both.txt", "event"}});
    folder.Write("data/both.txt", "loose");
    folder.Write("data/Loose/Only.TXT", "only loose");
    EXPECT_TRUE(g_fileMgr.AddPak("data.qpk"));
    EXPECT_EQ(ReadAll("both.txt"), "main");
    // Added second, so its copy now hides the one in data.qpk; names it lacks still come from
    // there.
    EXPECT_TRUE(g_fileMgr.AddPak("event.qpk"));
    EXPECT_EQ(g_fileMgr.GetPakCount(), 2u);
    EXPECT_EQ(ReadAll("both.txt"), "event");
    EXPECT_EQ(ReadAll("BOTH.TXT"), "event");
    EXPECT_EQ(ReadAll("main.txt"), "only main");
    // Loose files: any case, either separator.
    EXPECT_EQ(ReadAll("loose\\only.txt"), "only loose");
    EXPECT_EQ(ReadAll("LOOSE/ONLY.txt"), "only loose");
    EXPECT_EQ(ReadAll("both.txt", true, true), "loose");
    EXPECT_EQ(ReadAll("missing.txt"), "<none>");
    // Turns the order round: loose files first, with the archives still searched for names not on
    // disk.
    g_fileMgr.SetReadFolder(true);
    EXPECT_EQ(ReadAll("both.txt"), "loose");
    EXPECT_EQ(ReadAll("main.txt"), "only main");
}

TEST_F(FileMgrTest, DamagedArchiveLeavesTheRestOfTheOrderWorking) {
    MakePak("data.qpk", 0x200, {{"data\\a.txt", "from main"}});
    // Two hundred equal bytes, which do not form an archive.
    std::vector<uint8_t> bad(200, 0x41);
    folder.Write("event.qpk", bad);
    folder.Write("data/b.txt", "loose b");
    EXPECT_TRUE(g_fileMgr.AddPak("data.qpk"));
    EXPECT_FALSE(g_fileMgr.AddPak("event.qpk"));
    EXPECT_FALSE(g_fileMgr.AddPak("nothing-here.qpk"));
    // Both failed adds still count, so the number of archives says nothing about how many can be
    // read.
    EXPECT_EQ(g_fileMgr.GetPakCount(), 3u);
    EXPECT_EQ(ReadAll("a.txt"), "from main");
    EXPECT_EQ(ReadAll("b.txt"), "loose b");
}

TEST_F(FileMgrTest, EntryThatFailsToInflateFallsThrough) {
    // Same name in two archives; the newer copy's stream is damaged.
    MakePak("data.qpk", 0x200, {{"data\\a.txt", TextBytes(3000, 1)}});
    CGPakWriter w(0x200);
    w.Add("data\\a.txt", TextBytes(3000, 2));
    auto ev = w.Build();
    // Flips every bit of two bytes inside the entry's packed data, so they are certain to differ
    // from what was written.
    ev[46 + 20] ^= 0xFF;
    ev[46 + 21] ^= 0xFF;
    folder.Write("event.qpk", ev);
    folder.Write("data/a.txt", "loose a");
    ASSERT_TRUE(g_fileMgr.AddPak("data.qpk"));
    ASSERT_TRUE(g_fileMgr.AddPak("event.qpk"));
    EXPECT_EQ(ReadAll("a.txt"), TextBytes(3000, 1));
    // With the older archive gone, the only copy left to fall back on is the loose one.
    g_fileMgr.RemoveAllPaks();
    ASSERT_TRUE(g_fileMgr.AddPak("event.qpk"));
    EXPECT_EQ(ReadAll("a.txt"), "loose a");
}

TEST_F(FileMgrTest, EntryCutShortFallsThroughAndTheOthersStillRead) {
    // A version-1 archive keeps its table at the end in the plain: cut the middle entry's
    // stored size so that its range runs past the end of the file.
    CGPakWriter w(0x101);
    w.Add("data\\a.txt", TextBytes(700, 1), 1);
    w.Add("data\\b.txt", TextBytes(800, 2), 1);
    w.Add("data\\c.txt", NoiseBytes(90, 3), 0);
    auto bytes = w.Build();
    // Reads a 32-bit number stored low byte first.
    auto get32 = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    // The table's offset is stored at byte 30 and counts from the end of the 46-byte header.
    size_t entry = get32(30) + 46;
    // Steps over the first entry: a 4-byte length, that many bytes of name, and 17 bytes of
    // fields.
    entry += 4 + get32(entry) + 17;
    // In the second entry the stored size follows the length, the name and one other 4-byte field.
    const size_t stored = entry + 4 + get32(entry) + 4;
    // The whole file's size, which runs past the end from any start beyond byte 0.
    const uint32_t past = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[stored + i] = static_cast<uint8_t>(past >> (8 * i));
    folder.Write("data.qpk", bytes);
    folder.Write("data/b.txt", "loose b");
    // One bad entry does not make the archive fail to open.
    ASSERT_TRUE(g_fileMgr.AddPak("data.qpk"));
    EXPECT_EQ(ReadAll("a.txt"), TextBytes(700, 1));
    EXPECT_EQ(ReadAll("c.txt"), NoiseBytes(90, 3));
    EXPECT_EQ(ReadAll("b.txt"), "loose b");
    EXPECT_TRUE(CFile::IsExist("b.txt"));
    ASSERT_TRUE(plat::fs::Remove("data/b.txt"));
    // The cut entry is still in the table, but it does not count as existing once the loose copy
    // is gone.
    EXPECT_FALSE(CFile::IsExist("b.txt"));
    EXPECT_EQ(ReadAll("b.txt"), "<none>");
}

TEST_F(FileMgrTest, BuffersEndInEightZeroBytes) {
    MakePak("data.qpk", 0x200, {{"data\\a.bin", NoiseBytes(1001, 1)}}, 3);
    folder.Write("data/b.bin", NoiseBytes(77, 2));
    ASSERT_TRUE(g_fileMgr.AddPak("data.qpk"));
    for (const char* name : {"data\\a.bin", "data\\b.bin"}) {
        uint32_t size = 0;
        // Called on the manager directly, so the name carries its data folder already. The buffer
        // must go back through ReleaseData.
        unsigned char* p = g_fileMgr.GetData(name, &size, false);
        ASSERT_NE(p, nullptr) << name;
        // Looks past the reported size on purpose: the zeros are extra room and are not counted in
        // it.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(p[size + i], 0) << name;
        CFileMgr::ReleaseData(p);
    }
}

TEST_F(FileMgrTest, EmptyLooseFileCountsAsMissing) {
    folder.Write("data/empty.txt", "");
    // Open itself fails for an empty file, although IsExist below still finds it.
    EXPECT_EQ(ReadAll("empty.txt"), "<none>");
    EXPECT_TRUE(CFile::IsExist("empty.txt"));
}

TEST_F(FileMgrTest, IsExistSearchesArchivesThenDisk) {
    MakePak("data.qpk", 0x103, {{"data\\inpak.spr", "x"}});
    folder.Write("data/disk/Thing.BMP", "y");
    ASSERT_TRUE(g_fileMgr.AddPak("data.qpk"));
    EXPECT_TRUE(CFile::IsExist("InPak.spr"));
    // The second argument limits the search to the disk, where this name is not present.
    EXPECT_FALSE(CFile::IsExist("inpak.spr", true));
    EXPECT_TRUE(CFile::IsExist("disk\\thing.bmp"));
    // Wildcards work on loose files, also without regard to case.
    EXPECT_TRUE(CFile::IsExist("disk\\*.bmp"));
    EXPECT_TRUE(CFile::IsExist("disk\\th?ng.*"));
    EXPECT_FALSE(CFile::IsExist("disk\\*.tga"));
    EXPECT_FALSE(CFile::IsExist("nothing.txt"));
    EXPECT_TRUE(g_fileMgr.IsExist("data\\inpak.spr", false));
    EXPECT_FALSE(g_fileMgr.IsExist(nullptr, false));
}

TEST_F(FileMgrTest, ReadSkipAndSeekStayInsideTheContent) {
    folder.Write("data/ten.bin", "0123456789");
    CFile f;
    ASSERT_TRUE(f.Open("ten.bin", CFile::MODE_READ));
    EXPECT_EQ(f.GetPath(), "data\\ten.bin");
    EXPECT_EQ(f.GetLength(), 10u);
    char buf[16] = {};
    EXPECT_TRUE(f.Seek(7, CFile::FROM_BEGIN));
    // Reads are all or nothing: 7 + 4 passes the end at 10, so the call fails and the position
    // stays at 7.
    EXPECT_FALSE(f.Read(buf, 4));
    EXPECT_EQ(f.GetPosition(), 7u);
    EXPECT_TRUE(f.Read(buf, 3));
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_TRUE(f.Seek(-4, CFile::FROM_END));
    EXPECT_EQ(f.GetPosition(), 6u);
    // A seek out of range fails but still moves the position to the end.
    EXPECT_FALSE(f.Seek(5, CFile::FROM_END));
    EXPECT_EQ(f.GetPosition(), 10u);
    EXPECT_TRUE(f.Seek(-10, CFile::FROM_CURRENT));
    // Going below 0 also leaves the position at the end, not at the start.
    EXPECT_FALSE(f.Seek(-1, CFile::FROM_CURRENT));
    EXPECT_EQ(f.GetPosition(), 10u);
    EXPECT_TRUE(f.Seek(2, CFile::FROM_BEGIN));
    // Returns a pointer to the bytes at the old position and moves on, here from 2 to 5; a skip
    // that is too long gives null and does not move.
    const unsigned char* p = f.Skip(3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "234", 3), 0);
    EXPECT_EQ(f.Skip(100), nullptr);
    EXPECT_EQ(f.GetPosition(), 5u);
    EXPECT_TRUE(f.Read(buf, 0));
    f.Close();
    EXPECT_FALSE(f.Read(buf, 1));
    EXPECT_FALSE(f.Seek(0, CFile::FROM_BEGIN));
}

TEST_F(FileMgrTest, WriteModeCreatesAndReportsFailures) {
    CFile f;
    // A mode that is refused must not leave a file behind.
    EXPECT_FALSE(f.Open("new.txt", 2));
    EXPECT_FALSE(plat::fs::Exists("new.txt"));
    ASSERT_TRUE(f.Open("SaveData.txt", CFile::MODE_WRITE));
    EXPECT_TRUE(f.Write("abc", 3));
    EXPECT_FALSE(f.Skip(1));
    f.Close();
    // Written without the data folder in front, so it is read back with normalizing off.
    EXPECT_EQ(ReadAll("SaveData.txt", false, true), "abc");
    EXPECT_EQ(ReadAll("savedata.TXT", false), "abc");

    std::vector<std::string> boxes;
    // The handler holds a reference to the local list, so it is taken out again before the test
    // ends.
    plat::SetMessageBoxHandler([&](const std::string& title, const std::string& text, unsigned) {
        boxes.push_back(title + ":" + text);
        return plat::IDOK;
    });
    EXPECT_FALSE(f.Open("no/such/folder/x.txt", CFile::MODE_WRITE));
    plat::SetMessageBoxHandler(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error:no/such/folder/x.txt");
    EXPECT_FALSE(f.Write("x", 1));
}

} // namespace
