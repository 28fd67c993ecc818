/*
 * Checks the file helpers on real files and on plain path strings. Tests that need a disk build a
 * small tree in a TempDir, then compare what the helpers report with the spelling on disk. The
 * text code page and the folder-change counter are shared by the whole process, so one test puts
 * the code page back and another compares the counter only with its value just before an
 * operation.
 */
#include "platform/text/Codepage.h"
#include "platform/fs/FileHandle.h"
#include "platform/fs/Fs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = plat::fs;

namespace {
// The process id keeps parallel runs apart, and the object's address separates two instances alive
// at once. The folder goes with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() / ("velfs_" + std::to_string(::getpid()) + "_" +
                                                         std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string str() const { return path.string(); }
};
} // namespace

TEST(Fs, ResolvesAnyCaseAndEitherSeparator) {
    TempDir t;
    std::filesystem::create_directories(t.path / "Data" / "Sprite");
    std::ofstream(t.path / "Data" / "Sprite" / "Mossling.SPR") << "x";
    std::string want = (t.path / "Data" / "Sprite" / "Mossling.SPR").string();
    EXPECT_EQ(fs::Resolve(t.str() + "\\data\\SPRITE\\mossling.spr"), want);
    // The ".." steps back out of sprite and the "." is dropped, so both spellings end at the same
    // file.
    EXPECT_EQ(fs::Resolve(t.str() + "/data/sprite/../Sprite/./MOSSLING.spr"), want);
    EXPECT_TRUE(fs::Exists(t.str() + "\\DATA\\sprite\\mossling.spr"));
    EXPECT_FALSE(fs::Exists(t.str() + "\\DATA\\sprite\\missing.spr"));
}

TEST(Fs, RelativeDotDotNeverClimbsAboveStart) {
    EXPECT_EQ(fs::Resolve("..\\..\\etc\\passwd"), "etc/passwd");
    // The first ".." cancels a; the second has nothing left to cancel and is dropped, which leaves
    // b.
    EXPECT_EQ(fs::Resolve("a\\..\\..\\b"), "b");
}

TEST(Fs, KoreanNamesAreUtf8OnDisk) {
    TempDir t;
    std::filesystem::create_directories(t.path / "유저인터페이스");
    EXPECT_TRUE(fs::IsDirectory(t.str() + "/" + plat::codepage::K("유저인터페이스")));
    auto names = fs::List(t.str(), "*", false, true);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], plat::codepage::K("유저인터페이스"));
    // A service with another text code page still finds the Korean folder names of the data.
    plat::codepage::SetCurrent(936);
    EXPECT_TRUE(fs::IsDirectory(t.str() + "/" + plat::codepage::K("유저인터페이스")));
    // The code page outlives this test, so 949 is set again for those that follow.
    plat::codepage::SetCurrent(949);
}

TEST(Fs, ListingIsSortedWithoutCaseAndFiltered) {
    TempDir t;
    for (const char* n : {"b.BMP", "A.bmp", "c.txt", "D.bmp"})
        std::ofstream(t.path / n) << "x";
    // Plain byte order would put D.bmp before b.BMP, since capitals sort before small letters.
    EXPECT_EQ(fs::List(t.str(), "*.bmp"), (std::vector<std::string>{"A.bmp", "b.BMP", "D.bmp"}));
}

TEST(Fs, WildcardCases) {
    struct Case { const char* pattern; const char* name; bool match; };
    // "*.*" also takes a name without a dot, while an empty pattern takes only an empty name.
    const Case cases[] = {
        {"*", "anything", true},   {"*.bmp", "X.BMP", true}, {"*.bmp", "x.bmpx", false},
        {"a?c", "abc", true},      {"a?c", "ac", false},     {"*.*", "noext", true},
        {"*a*b", "xxaxxb", true},  {"", "", true},           {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fs::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Fs, AtomicWriteReplacesWholeFile) {
    TempDir t;
    std::string p = t.str() + "/opt.lua";
    ASSERT_TRUE(fs::WriteFileAtomic(p, "first", 5));
    // Shorter than the first text on purpose: overwriting in place without truncating would leave
    // "2ndst".
    ASSERT_TRUE(fs::WriteFileAtomic(p, "2nd", 3));
    std::vector<uint8_t> got;
    ASSERT_TRUE(fs::ReadFile(p, got));
    EXPECT_EQ(std::string(got.begin(), got.end()), "2nd");
    EXPECT_EQ(fs::List(t.str()).size(), 1u); // no temporary left behind
    EXPECT_FALSE(fs::WriteFileAtomic(t.str() + "/no/such/dir/x", "a", 1));
}

TEST(Fs, FolderChangesCountWhatCanMakeAFileAppearOrGo) {
    TempDir t;
    const std::string d = t.str();
    // Only whether the counter moved is checked, not by how much, so an operation may count more
    // than once.
    auto counts = [](const char* what, auto&& op, bool expected) {
        const uint32_t before = fs::CurrentFolderChanges();
        op();
        EXPECT_EQ(fs::CurrentFolderChanges() != before, expected) << what;
    };
    counts("atomic write", [&] { fs::WriteFileAtomic(d + "/a.txt", "a", 1); }, true);
    counts("failed atomic write", [&] { fs::WriteFileAtomic(d + "/no/such/x", "a", 1); }, false);
    counts("new log", [&] { fs::AppendFile(d + "/log.txt", "1", 1); }, true);
    counts("line on a log", [&] { fs::AppendFile(d + "/log.txt", "2", 1); }, false);
    counts("folder", [&] { fs::CreateDirectory(d + "/sub"); }, true);
    counts("rename", [&] { fs::Rename(d + "/a.txt", d + "/sub/b.txt"); }, true);
    // The rename before this one took a.txt away, so this source no longer exists.
    counts("failed rename", [&] { fs::Rename(d + "/a.txt", d + "/c.txt"); }, false);
    counts("remove", [&] { fs::Remove(d + "/log.txt"); }, true);
    counts("tree", [&] { fs::RemoveTree(d + "/sub"); }, true);
    counts("read", [&] { std::vector<uint8_t> v; fs::ReadFile(d + "/a.txt", v); fs::Exists(d); }, false);
    plat::FileHandle file;
    counts("created file", [&] { file.Create(d + "/w.bin"); }, true);
    counts("writing", [&] { file.Write("abc", 3); }, false);
    // Closing counts only for a file that was created; the read-only handle below closes without a
    // change.
    counts("closing what was made", [&] { file.Close(); }, true);
    counts("reading a file", [&] { file.OpenRead(d + "/w.bin"); file.Close(); }, false);
    counts("other means", [] { fs::NoteFolderChange(); }, true);
}
