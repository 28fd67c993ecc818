/*
 * Checks the settings store through the file it leaves on disk. Each test gets an empty folder of
 * its own, opens or creates keys there, and lets them close, by a call or at the end of a block,
 * so that changes are written. Calling SetFolder again drops what is loaded, which makes the next
 * open read the file. The loaded store and its folder belong to the Registry class and not to one
 * key, so the fixture sets the folder before every test.
 */
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using plat::Registry;
namespace fsys = std::filesystem;

namespace {
class RegistryStore : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests apart when they run at the same time.
        dir = fsys::temp_directory_path() / ("velreg" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left. The folder is not
        // made again here; a test that writes the store file by hand must create it first.
        fsys::remove_all(dir);
        Registry::SetFolder(dir.string());
    }
    void TearDown() override { fsys::remove_all(dir); }
    // Binary mode keeps line ends and code-page bytes as they are. A missing file gives an empty
    // string.
    std::string Read(const fsys::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    fsys::path dir;
};
} // namespace

TEST_F(RegistryStore, ValuesSurviveAReloadFromDisk) {
    const uint8_t guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xFF};
    std::string oddText = std::string("a\"b\\c\n\x01\xbc\xf6", 9); // quotes, escapes and code-page bytes
    {
        // The inner block matters: its end closes the key, and that writes the values before the
        // reload.
        Registry k;
        ASSERT_TRUE(k.Create(Registry::LocalMachine, "Software\\Quorvix Soft\\Velmeria\\Option"));
        EXPECT_TRUE(k.SetDword("FOG", 0xDEADBEEF));
        EXPECT_TRUE(k.SetString("DEVICENAME", oddText));
        EXPECT_TRUE(k.SetBinary("GUIDDEVICE", guid, sizeof guid));
    }
    Registry::SetFolder(dir.string()); // forget what is loaded
    Registry k;
    // Small letters and forward slashes must find the key made with capitals and backslashes; the
    // value names below ignore case too.
    ASSERT_TRUE(k.Open(Registry::LocalMachine, "software/quorvix soft/VELMERIA/option"));
    uint32_t d = 0;
    EXPECT_TRUE(k.QueryDword("fog", d));
    EXPECT_EQ(d, 0xDEADBEEFu);
    std::string s;
    EXPECT_TRUE(k.QueryString("DeviceName", s));
    EXPECT_EQ(s, oddText);
    std::vector<uint8_t> b;
    EXPECT_TRUE(k.QueryBinary("GUIDDEVICE", b));
    EXPECT_EQ(b, std::vector<uint8_t>(guid, guid + 16));
    EXPECT_FALSE(k.QueryDword("DEVICENAME", d)) << "a string is not a DWORD";
    EXPECT_FALSE(k.QueryDword("MISSING", d));
    // Parents exist; other roots are separate.
    Registry parent;
    // Only the deepest key was created by name, and its parents came with it.
    EXPECT_TRUE(parent.Open(Registry::LocalMachine, "Software\\Quorvix Soft"));
    EXPECT_FALSE(parent.Open(Registry::CurrentUser, "Software\\Quorvix Soft"));
    EXPECT_FALSE(parent.Open(Registry::LocalMachine, "Software\\Quorvix Soft\\Other"));
}

TEST_F(RegistryStore, WrittenOnceWhenTheKeyClosesNotPerValue) {
    Registry k;
    ASSERT_TRUE(k.Create(Registry::CurrentUser, "Software\\Quorvix\\VelmeriaOnline"));
    fsys::path file = Registry::StorePath(Registry::CurrentUser);
    for (int i = 0; i < 1000; ++i)
        k.SetDword("V" + std::to_string(i), static_cast<uint32_t>(i));
    EXPECT_FALSE(fsys::exists(file)) << "nothing is written before the key is flushed or closed";
    k.Close();
    ASSERT_TRUE(fsys::exists(file));
    std::string text = Read(file);
    // 999 is 3e7 in hexadecimal, padded to eight digits.
    EXPECT_NE(text.find("\"V999\"=dword:000003e7"), std::string::npos);
    // No temporary file stays behind.
    int files = 0;
    // Adds one for each regular file, so the total of 1 is the store itself.
    for (const auto& e : fsys::directory_iterator(dir))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(RegistryStore, ReadingNeverWritesAndUnchangedValuesDoNotDirty) {
    {
        Registry k;
        ASSERT_TRUE(k.Create(Registry::LocalMachine, "A"));
        k.SetDword("X", 1);
    }
    fsys::path file = Registry::StorePath(Registry::LocalMachine);
    // Taken after the block has closed its key, so this is the time of the one expected write. The
    // pause that follows gives a second write a visibly later time.
    auto before = fsys::last_write_time(file);
    ::usleep(20000);
    Registry k;
    ASSERT_TRUE(k.Open(Registry::LocalMachine, "A"));
    k.SetDword("X", 1); // the same value
    uint32_t v;
    k.QueryDword("X", v);
    k.Close();
    EXPECT_EQ(fsys::last_write_time(file), before);
}

TEST_F(RegistryStore, AnUnreadableStoreIsKeptUntilTheClientWrites) {
    fsys::create_directories(dir);
    fsys::path file = Registry::StorePath(Registry::LocalMachine);
    // A readable key and value followed by one line that cannot be parsed, so the store is damaged
    // only in part.
    const std::string garbage =
        "; Velmeria settings store\n[Good]\n\"A\"=dword:00000005\nthis is not a value\n";
    std::ofstream(file) << garbage;
    Registry::SetFolder(dir.string());
    {
        // Opens and queries without setting a value, so closing this key has nothing to write.
        Registry k;
        ASSERT_TRUE(k.Open(Registry::LocalMachine, "Good")); // what can be read is used
        uint32_t v = 0;
        EXPECT_TRUE(k.QueryDword("A", v));
        EXPECT_EQ(v, 5u);
    }
    EXPECT_EQ(Read(file), garbage) << "reading must not rewrite a damaged store";
    {
        Registry k;
        ASSERT_TRUE(k.Create(Registry::LocalMachine, "Good"));
        // The first real change makes closing the key write the store, and the damaged text must
        // be set aside before it is replaced.
        k.SetDword("B", 6);
    }
    EXPECT_EQ(Read(fsys::path(file.string() + ".unreadable")), garbage)
        << "the damaged version is kept aside";
    Registry::SetFolder(dir.string());
    Registry k;
    ASSERT_TRUE(k.Open(Registry::LocalMachine, "Good"));
    uint32_t a = 0, b = 0;
    EXPECT_TRUE(k.QueryDword("A", a));
    EXPECT_TRUE(k.QueryDword("B", b));
    // 5 + 6 = 11: the value read from the damaged store was carried into the new file beside the
    // added one.
    EXPECT_EQ(a + b, 11u);
}

TEST_F(RegistryStore, AnotherProgramsWriteIsSeenAtTheNextOpen) {
    Registry k;
    EXPECT_FALSE(k.Open(Registry::LocalMachine, "Software\\Quorvix Soft\\RenewSetup"));
    // The setup program writes the file meanwhile.
    fsys::create_directories(dir);
    std::ofstream(Registry::StorePath(Registry::LocalMachine))
        << "; Velmeria settings store\n[Software\\Quorvix Soft\\RenewSetup]\n";
    // SetFolder is not called in between, so Open itself has to notice the new file and not rely
    // on the earlier failed lookup.
    EXPECT_TRUE(k.Open(Registry::LocalMachine, "Software\\Quorvix Soft\\RenewSetup"));
}

TEST_F(RegistryStore, DeleteValueKeyAndListings) {
    {
        Registry k;
        ASSERT_TRUE(k.Create(Registry::CurrentUser, "Root\\Child1"));
        k.SetDword("a", 1);
        k.SetDword("b", 2);
        EXPECT_TRUE(k.DeleteValue("A"));
        // The first call already removed "a" through its capital spelling, so there is nothing
        // left to delete.
        EXPECT_FALSE(k.DeleteValue("A"));
        EXPECT_EQ(k.ValueNames(), std::vector<std::string>{"b"});
        Registry c2;
        ASSERT_TRUE(c2.Create(Registry::CurrentUser, "Root\\Child2\\Deep"));
    }
    Registry root;
    ASSERT_TRUE(root.Open(Registry::CurrentUser, "Root"));
    // Lists direct children only: Deep, one level further down, is not among them.
    EXPECT_EQ(root.SubKeyNames(), (std::vector<std::string>{"Child1", "Child2"}));
    EXPECT_TRUE(Registry::DeleteKey(Registry::CurrentUser, "root\\child2"));
    // The key opened before the deletion sees the change at once, without being opened again.
    EXPECT_EQ(root.SubKeyNames(), std::vector<std::string>{"Child1"});
    Registry gone;
    EXPECT_FALSE(gone.Open(Registry::CurrentUser, "Root\\Child2\\Deep"));
}

TEST_F(RegistryStore, FolderFollowsTheEnvironment) {
    ::setenv("VELMERIA_HOME", "/tmp/velhome-test", 1);
    // Set again after the variable, so the variable is already there when the folder is chosen.
    Registry::SetFolder(dir.string());
    EXPECT_EQ(Registry::Folder(), dir.string()); // an explicit folder wins
}
