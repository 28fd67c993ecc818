/*
 * Checks the helpers for text, numbers, folders and dates, mostly with tables of input and
 * expected output. Several of them depend on state of the whole process: the codepage, the
 * language variables, the current folder and the wall clock. The tests set that state themselves
 * before they call the helper. Folder tests share a fixture that moves into a new temporary
 * folder, so their relative paths stay inside it.
 */
#include "app/DateTime.h"
#include "app/FileHelpers.h"
#include "ScopedEnv.h"
#include "app/StringHelpers.h"
#include "platform/text/Codepage.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

TEST(Helpers, FormatString) {
    std::string out = "old";
    // The result replaces the old text, and the same string comes back by reference.
    EXPECT_EQ(&FormatString(out, "%s-%03d", "x", 7), &out);
    EXPECT_EQ(out, "x-007");

    // Long results are cut below 4096 bytes, never inside a double-byte character.
    plat::codepage::SetCurrent(949);
    std::string han = plat::codepage::K("한");
    ASSERT_EQ(han.size(), 2u);
    // The single leading byte makes whole characters end at odd sizes: 1 + 2 * 2047 = 4095, the
    // longest result allowed. The input has 6001 bytes.
    std::string odd = "a";
    for (int i = 0; i < 3000; ++i)
        odd += han;
    FormatString(out, "%s", odd.c_str());
    EXPECT_EQ(out.size(), 4095u); // "a" + 2047 whole characters
    EXPECT_EQ(out.substr(out.size() - 2), han);
    std::string even(6000, 'x');
    FormatString(out, "%s", even.c_str());
    EXPECT_EQ(out.size(), 4095u);
}

TEST(Helpers, FormatIntWithCommas) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1,000"},
                 {12345, "12,345"},
                 {-123, "-123"},
                 {-1234, "-1,234"},
                 {-2147483647 - 1, "-2,147,483,648"},
                 {100000, "100,000"}};
    // No size is passed, so the caller must leave room. The longest row, the smallest int, takes
    // 14 characters and the terminator.
    char buffer[16];
    for (const Case& c : cases)
        EXPECT_STREQ(FormatIntWithCommas(c.value, buffer), c.text) << c.value;
}

TEST(Helpers, FormatInt64WithCommas) {
    char buffer[32];
    EXPECT_STREQ(FormatInt64WithCommas(12345678901LL, buffer, sizeof(buffer)), "12,345,678,901");
    // Written as a subtraction because 9223372036854775808 does not fit a long long. The value
    // also has no positive counterpart, so formatting cannot simply negate it.
    EXPECT_STREQ(FormatInt64WithCommas(-9223372036854775807LL - 1, buffer, sizeof(buffer)),
                 "-9,223,372,036,854,775,808");
    EXPECT_STREQ(FormatInt64WithCommas(999, buffer, sizeof(buffer)), "999");
    // A grouped text that does not fit is not cut into a wrong number.
    char small[6];
    // "12,345" needs 7 bytes with its terminator and the buffer has 6, so the result is empty.
    // "1,234" below fills the 6 bytes exactly.
    EXPECT_STREQ(FormatInt64WithCommas(12345, small, sizeof(small)), "");
    EXPECT_STREQ(FormatInt64WithCommas(1234, small, sizeof(small)), "1,234");
}

TEST(Helpers, UnescapeString) {
    // Only \r, \n and \" are replaced here; an unknown escape and a lone backslash at the end stay
    // as they are.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"a\\rb", "a\rb"},
                 {"a\\nb", "a\nb"},
                 {"say \\\"hi\\\"", "say \"hi\""},
                 {"\\r\\n", "\r\n"},
                 {"\\x", "\\x"},
                 {"end\\", "end\\"},
                 {"", ""}};
    for (const Case& c : cases) {
        // Filled afresh for each row, since the char version edits the text in place. The
        // std::string version must give the same result.
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), "%s", c.in);
        UnescapeString(buffer);
        EXPECT_STREQ(buffer, c.out) << c.in;
        std::string s = c.in;
        UnescapeString(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(Helpers, ToLowerStringLeavesDoubleByteCharactersAlone) {
    // 0xB0 0x41: a lead byte followed by a trail byte that looks like 'A'.
    char text[] = "ABC\xB0\x41xYZ\xC7";
    // Lowering the 0x41 would turn the pair into another character. The closing 0xC7 is a lead
    // byte with only the terminator after it, which must not be taken for its trail byte.
    ToLowerString(text);
    EXPECT_STREQ(text, "abc\xB0\x41xyz\xC7");
    std::string s = "MAP\xB0\x41.GAT";
    ToLowerString(s);
    EXPECT_EQ(s, "map\xB0\x41.gat");
}

TEST(Helpers, FindLastChar) {
    const char* path = "a\\b\\c.txt";
    EXPECT_EQ(FindLastChar(path, '\\'), path + 3);
    EXPECT_EQ(FindLastChar(path, '/'), nullptr);
    // The writable form points into the caller's own buffer, so the name can be cut there.
    char file[] = "Data\\Table\\EntryQueue.xls";
    char* cut = FindLastChar(file, '\\');
    ASSERT_EQ(cut, file + 10);
    *cut = '\0';
    EXPECT_STREQ(file, "Data\\Table");
    // The cast picks the writable overload; a bare nullptr would fit both.
    EXPECT_EQ(FindLastChar(static_cast<char*>(nullptr), 'a'), nullptr);
}

// The program's own words (a close button's caption, the boxes' title) follow the system's message
// language, the first of LC_ALL, LC_MESSAGES and LANG that is set: Korean words only under a
// Korean one.
TEST(Helpers, SystemLanguageTextFollowsTheMessageLanguage) {
    // The first variable that is not empty decides alone: en_GB in LC_ALL wins over ko_KR in the
    // other two, and a Korean LC_MESSAGES wins over an en_US LANG.
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        bool korean;
    } cases[] = {
        {"", "", "ko_KR.UTF-8", true},      {"", "", "en_US.UTF-8", false}, {"", "", "C.UTF-8", false},
        {"", "", "", false},                {"", "ko_KR.EUC-KR", "en_US", true},
        {"en_GB.UTF-8", "ko_KR", "ko_KR", false}, {"ko", "", "C", true},
    };
    for (const Case& c : cases) {
        const vel::test::ScopedEnv env({{"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}});
        EXPECT_EQ(SystemLanguageIsKorean(), c.korean) << c.all << "|" << c.messages << "|" << c.lang;
        // Korean text comes back in the current codepage, not in the UTF-8 of the literal, so the
        // expected text goes through K as well.
        EXPECT_EQ(SystemLanguageText("닫기", "Close"), c.korean ? plat::codepage::K("닫기") : std::string("Close"))
            << c.all << "|" << c.messages << "|" << c.lang;
        EXPECT_EQ(std::string(BoxTitle()), c.korean ? plat::codepage::K("메시지") : std::string("Message"));
    }
}

TEST(Helpers, ParseHex) {
    // The first two characters are skipped unchecked, so "##10" gives 16. A character that is no
    // hex digit counts as 0: "0x1G" is 1 * 16 + 0. Longer numbers keep their low 32 bits, so nine
    // digits lose the first and eight F digits read as -1.
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"0x1F", 31},
                 {"0x1G", 16},
                 {"0xff", 255},
                 {"0x", 0},
                 {"", 0},
                 {"0xFFFFFFFF", -1},
                 {"0x123456789", 0x23456789},
                 {"##10", 16}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseHex(c.text), c.value) << c.text;
}

// Gives each test an empty folder of its own as the current folder.
class FolderTest : public testing::Test {
  protected:
    void SetUp() override {
        old_ = plat::fs::CurrentFolder();
        // Must be a writable array, because mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/velhelpersXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_TRUE(plat::fs::SetCurrentFolder(dir_));
    }
    void TearDown() override {
        // Steps out first, so that the folder being removed is no longer the current one.
        plat::fs::SetCurrentFolder(old_);
        plat::fs::RemoveTree(dir_);
    }
    // A failed ASSERT leaves only this helper; the calling test carries on.
    void Touch(const std::string& name) { ASSERT_TRUE(plat::fs::WriteFileAtomic(name, "x", 1)); }
    std::string old_, dir_;
};

TEST_F(FolderTest, MakeDirectories) {
    // With "a" already there, the call below has to accept the existing part and create the rest.
    ASSERT_TRUE(plat::fs::CreateDirectory("a"));
    EXPECT_TRUE(MakeDirectories("a\\b\\c"));
    EXPECT_TRUE(plat::fs::IsDirectory("a/b/c"));
    EXPECT_TRUE(MakeDirectories("a\\b\\c")); // all there already
    EXPECT_TRUE(MakeDirectories("x\\y\\"));
    EXPECT_TRUE(plat::fs::IsDirectory("x/y"));
    EXPECT_FALSE(MakeDirectories(""));
    Touch("file");
    // A plain file stands where a folder is needed, so this must fail.
    EXPECT_FALSE(MakeDirectories("file\\sub"));
}

TEST_F(FolderTest, ListFiles) {
    ASSERT_TRUE(MakeDirectories("skin\\blue"));
    Touch("skin/a.zip");
    Touch("skin/b.txt");
    std::vector<std::string> all;
    // "*.*" also matches names without a dot, and folders are listed too, hence "blue".
    ListFilesToVector(all, "skin\\", "*.*");
    // Sorted so that the check does not depend on the order of the listing.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"a.zip", "b.txt", "blue"}));
    // The entry already in the list shows that results are appended and nothing is cleared.
    std::list<std::string> zips{"kept"};
    ListFiles(zips, "skin\\", "*.zip");
    EXPECT_EQ(zips, (std::list<std::string>{"kept", "a.zip"}));
    std::vector<std::string> none;
    ListFilesToVector(none, "missing\\", "*.*");
    EXPECT_TRUE(none.empty());
}

TEST_F(FolderTest, DeleteDirectoryTree) {
    ASSERT_TRUE(MakeDirectories("t\\u\\v"));
    Touch("t/f");
    Touch("t/u/g");
    // A read-only file must not stop the deletion.
    ASSERT_TRUE(plat::fs::SetReadOnly("t/f", true));
    DeleteDirectoryTree("t");
    EXPECT_FALSE(plat::fs::Exists("t"));
    DeleteDirectoryTree("t"); // a missing folder is no error
}

TEST(DateTime, LocalFields) {
    CDateTime t(1360213200); // 2013-02-07 05:00:00 UTC; the tests run with TZ=UTC
    EXPECT_EQ(t.GetYear(), 2013);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 7);
    EXPECT_EQ(t.GetHour(), 5);
    EXPECT_EQ(t.GetMinute(), 0);
    EXPECT_EQ(t.GetSecond(), 0);
}

TEST(DateTime, SetDateNormalisesTheDay) {
    CDateTime t;
    // February 2013 has 28 days, so day 30 runs over to 2 March. The hour is kept.
    int32_t v = t.SetDate(2013, 2, 30, 5);
    EXPECT_EQ(v, t.Get());
    EXPECT_EQ(t.GetMonth(), 3);
    EXPECT_EQ(t.GetDay(), 2);
    EXPECT_EQ(t.GetHour(), 5);
    // Signed 32-bit seconds end in January 2038.
    EXPECT_EQ(t.SetDate(2100, 1, 1, 0), -1); // beyond the 32-bit range
}

TEST(DateTime, NegativeTimeReadsAsTheEpoch) {
    CDateTime t(-5);
    CDateTime::TimeRecord r{};
    t.GetTimeRecord(r);
    EXPECT_EQ(t.Get(), 0);
    EXPECT_EQ(r.year, 1970);
    EXPECT_EQ(r.month, 1);
    EXPECT_EQ(r.day, 1);
    EXPECT_EQ(r.hour, 0);
    EXPECT_EQ(r.reserved, 0u);
    EXPECT_EQ(CDateTime(-100).GetYear(), 1970);
}

TEST(DateTime, IsPastFollowsTheWallClock) {
    // Fixes the current time, so the edge can be tested: a time equal to now is not yet past.
    plat::SetManualWallClock(1000000);
    EXPECT_TRUE(CDateTime(999999).IsPast());
    EXPECT_FALSE(CDateTime(1000000).IsPast());
    EXPECT_FALSE(CDateTime(1000001).IsPast());
    plat::SetManualWallClock(0);
}

} // namespace
