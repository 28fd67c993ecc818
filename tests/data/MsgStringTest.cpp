/*
 * Exercises the message table, in which the position of a field in data\msgStringTable.txt is its
 * message id. The tests write a small table, load it and read it back through GetMsgString, which
 * may add a language tag, and GetMsgStringRaw, which does not. Service type, language mode and tag
 * come from hooks that are asked at lookup time, so a test can change them after loading. The last
 * two tests cover the letter mirroring and the operator accounts, which need no table.
 */
#include "DataTestSupport.h"

#include "data/tables/MsgString.h"

#include <cstring>

namespace {

// The loaded table outlives a single test, so it is reset on both sides; otherwise texts from one
// test would answer the lookups of the next.
class MsgStringTest : public ClientFolderTest {
  protected:
    void SetUp() override {
        ClientFolderTest::SetUp();
        ResetMsgStringTable();
    }
    void TearDown() override {
        ResetMsgStringTable();
        ClientFolderTest::TearDown();
    }
};

TEST_F(MsgStringTest, BeforeLoadingEveryIdIsNoMsg) {
    EXPECT_STREQ(GetMsgString(0), "NO MSG");
    EXPECT_STREQ(GetMsgString(3533), "NO MSG");
    EXPECT_STREQ(GetMsgStringRaw(12), "NO MSG");
}

// GetMsgString puts the bad id into its placeholder, while the raw variant gives the plain one. Id
// 3534 is the first past the end.
TEST_F(MsgStringTest, IdsOutOfRangeGiveThePlaceholder) {
    EXPECT_STREQ(GetMsgString(3534), "NO MSG : 3534");
    EXPECT_STREQ(GetMsgString(-1), "NO MSG : -1");
    // The smallest int is written as a subtraction because 2147483648 itself does not fit an int.
    EXPECT_STREQ(GetMsgString(-2147483647 - 1), "NO MSG : -2147483648");
    EXPECT_STREQ(GetMsgStringRaw(3534), "NO MSG");
    EXPECT_STREQ(GetMsgStringRaw(-1), "NO MSG");
}

TEST_F(MsgStringTest, LoadsFieldsInIdOrder) {
    GetDataHooks().serviceType = [] { return 1; };
    // The whole comment line is skipped, including its '#'. Then Yes is 0, No is 1, the two
    // leading '#' of the next line make the empty ids 2 and 3, and Third is 4.
    Write("data\\msgStringTable.txt", "// comment # still comment\r\nYes#No#\r\n##Third#\r\n");
    LoadMsgStringTable();
    EXPECT_STREQ(GetMsgString(0), "Yes");
    EXPECT_STREQ(GetMsgString(1), "No");
    EXPECT_STREQ(GetMsgString(2), "");
    EXPECT_STREQ(GetMsgString(3), "");
    EXPECT_STREQ(GetMsgString(4), "Third");
    EXPECT_STREQ(GetMsgString(5), "NO MSG");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MsgStringTest, TheLastIdAndFieldsBeyondTheTable) {
    std::string content;
    // Writes ten fields more than the table holds; the surplus must be dropped without touching
    // the last valid id.
    for (int i = 0; i < kMsgStringCount + 10; ++i)
        content += "m" + std::to_string(i) + "#\r\n";
    Write("data\\msgStringTable.txt", content);
    LoadMsgStringTable();
    EXPECT_STREQ(GetMsgString(3533), "m3533");
    EXPECT_STREQ(GetMsgString(3534), "NO MSG : 3534");
}

TEST_F(MsgStringTest, AMissingFileLeavesNoMsgSilently) {
    LoadMsgStringTable();
    EXPECT_STREQ(GetMsgString(0), "NO MSG");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MsgStringTest, ReloadKeepsEarlierTextsValid) {
    Write("data\\msgStringTable.txt", "old#\r\n");
    LoadMsgStringTable();
    // Callers keep the returned pointers, so a reload must not free or overwrite the texts it
    // replaces.
    const char* old = GetMsgString(0);
    Write("data\\msgStringTable.txt", "new#\r\n");
    LoadMsgStringTable();
    EXPECT_STREQ(old, "old");
    EXPECT_STREQ(GetMsgString(0), "new");
}

TEST_F(MsgStringTest, MultiLanguageTags) {
    Write("data\\msgStringTable.txt", "/sit#OK#NO MSG#\r\n");
    LoadMsgStringTable();
    std::string tag = "|81";
    int service = 10;
    GetDataHooks().multiLanguage = [] { return true; };
    GetDataHooks().serviceType = [&service] { return service; };
    GetDataHooks().charsetTag = [&tag] { return tag; };
    // A text that begins with a slash gets no tag, and neither does the "NO MSG" text, whether it
    // was loaded or stands for an empty id.
    EXPECT_STREQ(GetMsgString(0), "/sit");
    EXPECT_STREQ(GetMsgString(1), "|81OK");
    EXPECT_STREQ(GetMsgString(2), "NO MSG");
    EXPECT_STREQ(GetMsgString(5), "NO MSG");
    EXPECT_STREQ(GetMsgStringRaw(1), "OK");
    // The first tagged text is kept, except for service 19, which tags again on every call.
    tag = "|00";
    EXPECT_STREQ(GetMsgString(1), "|81OK");
    service = 19;
    EXPECT_STREQ(GetMsgString(1), "|00OK");
}

TEST_F(MsgStringTest, TaggedTextsEndAt259Characters) {
    std::string longText(600, 'x');
    Write("data\\msgStringTable.txt", longText + "#" + std::string(256, 'y') + "#" + std::string(257, 'z') + "#\r\n");
    LoadMsgStringTable();
    GetDataHooks().multiLanguage = [] { return true; };
    GetDataHooks().charsetTag = [] { return std::string("|81"); };
    // The limit of 259 includes the three characters of the tag, which leaves 256 for the text:
    // 600 and 257 are cut, 256 just fits.
    EXPECT_EQ(std::string(GetMsgString(0)), "|81" + std::string(256, 'x'));
    EXPECT_EQ(std::string(GetMsgString(1)), "|81" + std::string(256, 'y'));
    EXPECT_EQ(std::string(GetMsgString(2)), "|81" + std::string(256, 'z'));
    // Without tags the table's text is handed out whole.
    GetDataHooks().multiLanguage = [] { return false; };
    EXPECT_EQ(std::strlen(GetMsgString(0)), 600u);
}

TEST_F(MsgStringTest, MirrorLetters) {
    char text[] = "abz";
    // Each letter is swapped for its counterpart from the other end of the alphabet, in place and
    // without reversing the order, so a second pass restores the text.
    EXPECT_STREQ(MirrorLetters(text), "zya");
    EXPECT_STREQ(MirrorLetters(text), "abz");
    char mixed[] = "AZ\xB0\xBF\xC0!";
    MirrorLetters(mixed);
    // 0xB0 and 0xBF change places as 'A' and 'Z' do; 0xC0, just past them, and the '!' stay.
    EXPECT_STREQ(mixed, "ZA\xBF\xB0\xC0!");
    GetDataHooks().serviceType = [] { return 2; };
    char other[] = "abz";
    EXPECT_STREQ(MirrorLetters(other), "abz");
}

TEST_F(MsgStringTest, OperatorAccounts) {
    EXPECT_FALSE(IsOperatorAccount(2919553));
    EXPECT_TRUE(IsOperatorAccount(2919554));
    // 2919553 lies between two accepted numbers and is refused, so the accounts are not one
    // continuous range.
    EXPECT_TRUE(IsOperatorAccount(2919549));
    GetDataHooks().serviceType = [] { return 1; };
    EXPECT_FALSE(IsOperatorAccount(2919554));
}

} // namespace
