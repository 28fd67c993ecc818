/*
 * Checks zip extraction by writing archives with zip::Write, unpacking them again and looking at
 * what lands on disk. The tests that touch files work in a TempDir declared first, so everything
 * they make sits under one folder that is removed at the end. One test mixes ordinary entries with
 * ones that must be left out, another stops extraction by a size limit or a changed byte, and the
 * last tries the name rule alone.
 */
#include "platform/zip/Zip.h"
#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace zip = plat::zip;
namespace sfs = std::filesystem;
using plat::codepage::K;

namespace {
struct TempDir {
    sfs::path path;
    TempDir() {
        // The process id separates test programs running at the same time, and the object's
        // address separates folders alive together in one process.
        path = sfs::temp_directory_path() / ("velzip_" + std::to_string(::getpid()) + "_" +
                                             std::to_string(reinterpret_cast<uintptr_t>(this)));
        sfs::create_directories(path);
    }
    // Runs on the early return of a failed ASSERT too, so a failing test still cleans up.
    ~TempDir() { sfs::remove_all(path); }
    std::string operator/(const std::string& rel) const { return (path / rel).string(); }
};

zip::NewEntry File(std::string name, std::string data = "pixels", bool utf8 = false) {
    return {std::move(name), std::move(data), zip::Kind::File, utf8};
}
} // namespace

TEST(Zip, ExtractsRegularFilesAndSkipsWhatLeavesTheFolder) {
    TempDir t;
    const std::string archive = t / "skin.zip";
    ASSERT_TRUE(zip::Write(archive, {
                                        File("sysbox_lu.bmp"),
                                        {"item/", "", zip::Kind::Folder, false},
                                        File("item/plain_tunic.bmp"),
                                        File("../escaped.bmp"),
                                        File("sub\\..\\..\\escaped2.bmp"),
                                        File("/tmp/absolute.bmp"),
                                        File("C:\\drive.bmp"),
                                        {"link.bmp", "/etc/passwd", zip::Kind::Link, false},
                                        {"fifo", "", zip::Kind::Other, false},
                                        File(K("버튼.bmp")),
                                        File("창.bmp", "x", true),
                                    }));
    // Extract into a folder one level down so that "../" would land inside the temporary folder.
    zip::ExtractReport r = zip::Extract(archive, t / "out\\Blue");
    EXPECT_EQ(r.result, zip::Result::Ok);
    // The two climbing names, the absolute path, the drive path, the link and the fifo make six.
    // The folder entry is not counted, and skipping leaves the result at Ok.
    EXPECT_EQ(r.skipped, 6);
    struct Case {
        const char* path;
        bool there;
    } cases[] = {
        {"out/Blue/sysbox_lu.bmp", true}, {"out/Blue/item/plain_tunic.bmp", true},
        {"out/escaped.bmp", false},       {"escaped.bmp", false},
        {"escaped2.bmp", false},          {"out/Blue/link.bmp", false},
        {"out/Blue/fifo", false},         {"out/Blue/버튼.bmp", true},
        {"out/Blue/창.bmp", true},
    };
    // symlink_status looks at the link itself, so an extracted link would count as present
    // whatever its target.
    for (const Case& c : cases)
        EXPECT_EQ(sfs::exists(sfs::symlink_status(t.path / c.path)), c.there) << c.path;
    EXPECT_FALSE(sfs::exists("/tmp/absolute.bmp"));

    std::vector<zip::Entry> entries;
    ASSERT_TRUE(zip::List(archive, entries));
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(entries[7].kind, zip::Kind::Link);
    // Names come back as code-page bytes whichever way the archive stored them.
    EXPECT_EQ(entries[9].name, K("버튼.bmp"));
    EXPECT_EQ(entries[10].name, K("창.bmp"));
}

TEST(Zip, SizeLimitAndDamageStopExtractionWithWholeFilesOnly) {
    TempDir t;
    const std::string archive = t / "big.zip";
    ASSERT_TRUE(
        zip::Write(archive, {File("a.bmp", std::string(600, 'a')), File("b.bmp", std::string(600, 'b'))}));
    // The limit covers the archive as a whole: the 600 bytes of a.bmp fit in 1000, b.bmp would
    // bring the total to 1200. The file already finished stays.
    zip::ExtractReport r = zip::Extract(archive, t / "capped", 1000);
    EXPECT_EQ(r.result, zip::Result::TooLarge);
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(sfs::file_size(t.path / "capped/a.bmp"), 600u);
    EXPECT_FALSE(sfs::exists(t.path / "capped/b.bmp"));

    // Stored data changed after writing fails its checksum: the file is not left half written.
    // Data that does not compress is kept verbatim, so it can be found and changed.
    std::string noise(4000, 0);
    // The fixed seed gives the same bytes on every run, so the outcome cannot vary with the noise.
    uint32_t seed = 12345;
    for (char& c : noise) {
        seed = seed * 1103515245 + 12345;
        c = static_cast<char>(seed >> 24);
    }
    ASSERT_TRUE(zip::Write(archive, {File("a.bmp", noise)}));
    std::string bytes;
    {
        std::ifstream in(archive, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t at = bytes.find(noise.substr(0, 64));
    ASSERT_NE(at, std::string::npos);
    // Offset 2000 lies well inside the 4000 stored bytes. XOR with a nonzero value is sure to
    // change the byte and leaves all sizes as they were.
    bytes[at + 2000] ^= 0x55;
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
    r = zip::Extract(archive, t / "damaged");
    EXPECT_EQ(r.result, zip::Result::Damaged);
    EXPECT_FALSE(sfs::exists(t.path / "damaged/a.bmp"));

    std::ofstream(t / "notzip.zip") << "not an archive";
    EXPECT_EQ(zip::Extract(t / "notzip.zip", t / "none").result, zip::Result::CannotOpen);
    EXPECT_EQ(zip::Extract(t / "missing.zip", t / "none").result, zip::Result::CannotOpen);
}

TEST(Zip, SafeEntryNames) {
    // Only a whole ".." component is refused, so "..a/b" passes, while "a/.." fails although it
    // resolves to the folder itself. Both slashes separate components, and a drive prefix fails
    // even without a slash.
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {{"a.bmp", true}, {"a/b/c.bmp", true},  {"..a/b", true},     {"", false},
                 {"../x", false}, {"a/../../x", false}, {"a\\..\\x", false}, {"/x", false},
                 {"\\x", false},  {"C:x", false},       {"..", false},       {"a/..", false}};
    for (const Case& c : cases)
        EXPECT_EQ(zip::IsSafeEntryName(c.name), c.safe) << c.name;
}
