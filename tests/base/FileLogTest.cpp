/*
 * Checks the daily log file: line layout, file names, moving on to a new file by size or date,
 * removal of old files, recovery from a lost folder and writing from several threads. The fixture
 * gives each test its own temporary folder as the current folder, so "logs" resolves inside it,
 * and pins the wall clock, so names and time stamps are exact. Tests prepare files of chosen sizes
 * before constructing the log, because the constructor is what looks at existing files and picks
 * the index to continue with.
 */
#include "base/FileLog.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// Days since 1970 times 86400 plus the time of day: 2014-03-05 10:20:30 is day 16134 plus 37230
// seconds, giving 1394014830. It works without the time zone.
std::time_t Utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    using namespace std::chrono;
    sys_days day{year{y} / month{m} / d};
    return static_cast<std::time_t>(day.time_since_epoch().count()) * 86400 + hh * 3600 + mm * 60 + ss;
}

class FileLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log writes local time, so the zone is set to UTC to make its stamps match the values
        // given to Utc.
        setenv("TZ", "UTC", 1);
        tzset();
        m_home = plat::fs::CurrentFolder();
        m_dir = std::filesystem::temp_directory_path() /
                ("vel_filelog_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same seed may have left behind.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "logs");
        plat::fs::SetCurrentFolder(m_dir.string());
        plat::SetManualWallClock(Utc(2014, 3, 5, 10, 20, 30));
    }
    void TearDown() override {
        plat::SetManualWallClock(0);
        // Leaves the temporary folder before deleting it, since it is still the current folder.
        plat::fs::SetCurrentFolder(m_home);
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path File(const std::string& name) { return m_dir / "logs" / name; }
    void Make(const std::string& name, size_t size) {
        std::vector<char> bytes(size, 'x');
        std::string p = File(name).string();
        ASSERT_TRUE(plat::fs::WriteFileAtomic(p, bytes.data(), bytes.size()));
    }
    std::string Read(const std::string& name) {
        std::vector<uint8_t> bytes;
        plat::fs::ReadFile(File(name).string(), bytes);
        return std::string(bytes.begin(), bytes.end());
    }
    bool Has(const std::string& name) { return std::filesystem::exists(File(name)); }

    std::string m_home;
    std::filesystem::path m_dir;
};

} // namespace

TEST_F(FileLogTest, LineCarriesLocationAndLocalTime) {
    NFileLog log("logs", "net", true);
    ASSERT_TRUE(log.IsReady());
    // Only the file name after the last backslash reaches the line, even where backslash is no
    // path separator.
    log.Write("c:\\src\\Net\\Conn.cpp", 42, "sent %d bytes", 12);
    log.WriteText("Conn.cpp", 7, "plain");
    EXPECT_EQ(Read("net(20140305).txt"),
              "Conn.cpp(42)                   [2014-03-05 10:20:30.000] sent 12 bytes\n"
              "Conn.cpp(7)                    [2014-03-05 10:20:30.000] plain\n");
}

TEST_F(FileLogTest, LongTextsAreCutOrKeptWhole) {
    NFileLog log("logs", "net", false);
    log.WriteIfEnabled("a.cpp", 1, "%s", "dropped");
    EXPECT_FALSE(Has("net(20140305).txt"));
    log.SetEnabled(true);
    std::string big(3000, 'm');
    log.WriteIfEnabled("a_very_long_source_file_name_beyond_thirty.cpp", 1, "%s", big.c_str());
    std::string text = Read("net(20140305).txt");
    // a location longer than 30 characters is not cut; a message is cut to 2047 characters
    EXPECT_EQ(text.find("a_very_long_source_file_name_beyond_thirty.cpp(1) ["), 0u);
    // The 3 stands for the bracket and blank before the message and the line break after it.
    EXPECT_EQ(text.size() - text.find("] ") - 3, 2047u);
}

TEST_F(FileLogTest, FileNamesByDateAndIndex) {
    NFileLog log("logs", "net", true);
    char name[2048];
    log.MakeFileName(name, sizeof name, 2014, 3, 5, 2);
    // The index appears as four digits, and only when it is not 0.
    EXPECT_TRUE(std::string(name).ends_with("\\net(20140305)-0002.txt")) << name;
    // another date resets the index: the name of index 0 is made
    log.MakeFileName(name, sizeof name, 2014, 3, 6, 2);
    EXPECT_TRUE(std::string(name).ends_with("\\net(20140306).txt")) << name;
    EXPECT_EQ(log.GetFileIndex(), 0);
}

TEST_F(FileLogTest, StartingAppendsToASmallLastFileOrOpensTheNextIndex) {
    Make("net(20140305).txt", NFileLog::kMaxFileSize);
    Make("net(20140305)-0001.txt", 100);
    {
        NFileLog log("logs", "net", true);
        // The full first file is passed over, and the 100 bytes already in file 1 count towards
        // its limit.
        EXPECT_EQ(log.GetFileIndex(), 1);
        EXPECT_EQ(log.GetFileSize(), 100);
    }
    Make("net(20140305)-0001.txt", NFileLog::kMaxFileSize);
    NFileLog log("logs", "net", true);
    // A file of exactly the maximum size counts as full, so the log opens index 2.
    EXPECT_EQ(log.GetFileIndex(), 2);
    EXPECT_EQ(log.GetFileSize(), 0);
}

TEST_F(FileLogTest, LineThatPassesTheLimitStaysAndTheNextMovesOn) {
    Make("net(20140305).txt", NFileLog::kMaxFileSize - 10);
    NFileLog log("logs", "net", true);
    ASSERT_EQ(log.GetFileIndex(), 0);
    log.Write("a.cpp", 1, "first");
    // The line takes 63 bytes: 30 for the location, 27 for the stamp and its blanks, 5 for "first"
    // and 1 for the line break. The file ends 53 bytes over the limit because a line is never
    // split.
    EXPECT_EQ(std::filesystem::file_size(File("net(20140305).txt")), NFileLog::kMaxFileSize - 10 + 63u);
    // The index moves on right after the write that passed the limit, not at the next one.
    EXPECT_EQ(log.GetFileIndex(), 1);
    log.Write("a.cpp", 2, "second");
    EXPECT_NE(Read("net(20140305)-0001.txt").find("second"), std::string::npos);
}

TEST_F(FileLogTest, FirstLineAfterMidnightStartsTheNewDayAtIndexZero) {
    for (const char* n : {"net(20140305).txt", "net(20140305)-0001.txt", "net(20140305)-0002.txt"})
        Make(n, NFileLog::kMaxFileSize);
    Make("net(20140305)-0003.txt", 10);
    NFileLog log("logs", "net", true);
    EXPECT_EQ(log.GetFileIndex(), 3);
    // The log stays open across midnight; the date is noticed on the next write, and index 3 must
    // not carry over.
    plat::SetManualWallClock(Utc(2014, 3, 6, 0, 0, 1));
    log.Write("a.cpp", 1, "tomorrow");
    EXPECT_NE(Read("net(20140306).txt").find("tomorrow"), std::string::npos);
    EXPECT_EQ(Read("net(20140305)-0003.txt").size(), 10u);
}

TEST_F(FileLogTest, OldFilesGoAndTheCutOffDayStays) {
    // 180 days before 2014-03-05 is 2013-09-06.
    Make("net(20130906).txt", 5);
    Make("net(20130905).txt", 5);
    Make("net(20130905)-0001.txt", 5);
    Make("other(20000101).txt", 5);
    // Constructing the log does the clean-up. The files were all written just now, so their age
    // can only come from the date in the name.
    NFileLog log("logs", "net", true);
    EXPECT_TRUE(Has("net(20130906).txt"));
    EXPECT_FALSE(Has("net(20130905).txt"));
    EXPECT_FALSE(Has("net(20130905)-0001.txt"));
    EXPECT_TRUE(Has("other(20000101).txt"));
    NFileLog::DeleteOldFiles(log.GetFolder(), "other", 366); // beyond a year: nothing
    EXPECT_TRUE(Has("other(20000101).txt"));
}

TEST_F(FileLogTest, MissingFolderIsMadeAgainAndTheLineDropped) {
    NFileLog log("logs", "net", true);
    std::filesystem::remove_all(m_dir / "logs");
    // This write finds no folder, makes it again and loses its text; the next write succeeds.
    log.Write("a.cpp", 1, "lost");
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "logs"));
    EXPECT_FALSE(Has("net(20140305).txt"));
    log.Write("a.cpp", 2, "kept");
    EXPECT_NE(Read("net(20140305).txt").find("kept"), std::string::npos);
}

TEST_F(FileLogTest, LinesFromSeveralThreadsNeverInterleave) {
    NFileLog log("logs", "net", true);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&log, t] {
            for (int i = 0; i < 100; ++i)
                log.Write("w.cpp", t, "writer %d line %03d end", t, i);
        });
    for (auto& w : writers)
        w.join();
    std::string text = Read("net(20140305).txt");
    size_t lines = 0, start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
        std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.size(), 30u + 27u + 21u) << line;
        EXPECT_TRUE(line.ends_with(" end")) << line;
    }
    EXPECT_EQ(lines, 400u);
}
