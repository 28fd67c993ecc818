/*
 * Exercises the parsers for '#'-separated text, number lists and tips, first on strings in memory
 * and then on files. Parsed text fields are plain pointers into a buffer, so whoever holds the
 * buffer must outlive them; for files that is the CharArrayVector. Tip lists are loaded on first
 * use and kept, so a change of service or language shows only after a reset or an explicit load.
 * The code page also stays set between calls and decides which bytes form one character.
 */
#include "DataTestSupport.h"

#include "data/tables/TextTable.h"
#include "platform/text/Codepage.h"

namespace {

/// The fields of a content in one mode; null entries read as "<null>".
std::vector<std::string> Fields(const std::string& content, int mode) {
    // The parser gets a writable copy with a zero byte after the size it is told. The fields are
    // copied into strings below because buf ends with this function.
    std::string buf = content + '\0';
    TextFieldList fields;
    ParseTextTable(buf.data(), content.size(), mode, fields);
    std::vector<std::string> out;
    for (const char* f : fields)
        out.push_back(f ? f : "<null>");
    return out;
}

using V = std::vector<std::string>;

TEST(TextTable, Modes) {
    struct Case {
        const char* content;
        V mode0, mode1, mode2;
    };
    // Mode 0 keeps only fields closed by '#'. Mode 1 also keeps the rest of a line, so "a#tail"
    // gives a second field. Mode 2 does the same and adds a null after each '#' field, which tells
    // it from a line's rest. A "//" at the start of a field drops the remaining line.
    const Case cases[] = {
        {"12#Knife#\r\n", {"12", "Knife"}, {"12", "Knife"}, {"12", "<null>", "Knife", "<null>"}},
        {"//12#Knife#\r\n", {}, {}, {}},
        {"12#//Knife#x#\r\n", {"12"}, {"12"}, {"12", "<null>"}},
        {"a##b#\r\n", {"a", "", "b"}, {"a", "", "b"}, {"a", "<null>", "", "<null>", "b", "<null>"}},
        {"free text\r\n", {}, {"free text"}, {"free text"}},
        {"a#tail\r\n", {"a"}, {"a", "tail"}, {"a", "<null>", "tail"}},
        // A last line without a carriage return is no line; its '#' fields still count.
        {"x#y", {"x"}, {"x"}, {"x", "<null>"}},
        {"line", {}, {}, {}},
        // Line feeds alone end nothing but move the field start.
        {"a#b\nc#", {"a", "c"}, {"a", "c"}, {"a", "<null>", "c", "<null>"}},
        {"// comment # still comment\r\nYes#No#\r\n",
         {"Yes", "No"},
         {"Yes", "No"},
         {"Yes", "<null>", "No", "<null>"}},
        {"\r\n\r\n", {}, {}, {}},
        {"", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(Fields(c.content, 0), c.mode0);
        EXPECT_EQ(Fields(c.content, 1), c.mode1);
        EXPECT_EQ(Fields(c.content, 2), c.mode2);
    }
}

TEST(TextTable, EmbeddedZeroBytesEndAFieldText) {
    // The length is given because a plain C string would stop at the zero byte. The parser goes by
    // size and still finds "ef", while the first field reads as "ab".
    std::string content("ab\0cd#ef#\r\n", 11);
    EXPECT_EQ(Fields(content, 0), (V{"ab", "ef"}));
}

TEST(NumberTable, Parse) {
    struct Case {
        std::string content;
        std::vector<int> expected;
    };
    // A number counts only when a blank or tab follows, so the 3 before the line end and the 5
    // before "//" are lost. Each leading blank closes an empty number, which reads as 0: two
    // blanks before 7 give 0, 0, 7. Text without digits is also 0, and values too large for an int
    // stop at its limits.
    const Case cases[] = {
        {"1 2\t3\r\n4 ", {1, 2, 4}},
        {"10 // note 99 \r\n20 ", {10, 20}},
        {"5//c\r\n", {}},
        {"  7 ", {0, 0, 7}},
        {"-3 +4 x 12abc ", {-3, 4, 0, 12}},
        {"99999999999 -99999999999 ", {2147483647, -2147483647 - 1}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<int> n;
        ParseNumberTable(c.content, n);
        EXPECT_EQ(n, c.expected) << c.content;
    }
}

TEST(LowerAscii, StepsOverDoubleByteCharacters) {
    plat::codepage::SetCurrent(949);
    // 0xC1 0x41: a double-byte character whose trail byte is 'A'; it must stay as it is.
    std::string s = "AB\xC1\x41Z";
    LowerAscii(s);
    EXPECT_EQ(s, "ab\xC1\x41z");
    char buf[] = "Q\xB0\x5A";
    EXPECT_STREQ(LowerAscii(buf), "q\xB0\x5A");
    plat::codepage::SetCurrent(1252);
    // In code page 1252 the same two bytes are two characters, so 0x41 is now a real 'A' and is
    // lowered.
    std::string w = "\xC1\x41";
    LowerAscii(w);
    EXPECT_EQ(w, "\xC1\x61");
    // Puts 949 back, so that tests running later do not inherit 1252.
    plat::codepage::SetCurrent(949);
}

TEST(TipText, Parse) {
    std::vector<TipLines> tips;
    // '#' ends a tip and a line feed ends a line within it, so the line feed right before the last
    // '#' leaves an empty second line.
    ParseTipText("a\nb#c\n#", tips);
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0], (TipLines{"a", "b"}));
    EXPECT_EQ(tips[1], (TipLines{"c", ""}));
    tips.clear();
    // Carriage returns stay in the line, and text after the last '#' is not a tip.
    ParseTipText("x\r\ny#dropped", tips);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], (TipLines{"x\r", "y"}));
}

class TextTableFiles : public ClientFolderTest {
  protected:
    void TearDown() override {
        ResetTipLists();
        ClientFolderTest::TearDown();
    }
};

TEST_F(TextTableFiles, LoadThroughTheLocalisedPath) {
    Write("data\\english\\table.txt", "en#\r\n");
    // Both files exist, so the text that comes back shows which path was used.
    Write("data\\table.txt", "home#\r\n");
    CharArrayVector owner;
    TextFieldList fields;
    ASSERT_TRUE(LoadTextTable(owner, fields, "table.txt", 0));
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_STREQ(fields[0], "home");

    GetDataHooks().localizedPath = [](const std::string& p) { return "english\\" + p; };
    TextFieldList other;
    ASSERT_TRUE(LoadTextTable(owner, other, "table.txt", 0));
    EXPECT_STREQ(other[0], "en");
    // Both contents stay with the owner until it is cleared.
    EXPECT_STREQ(fields[0], "home");
    EXPECT_EQ(owner.buffers.size(), 2u);
    ClearCharArrayVector(owner);
    EXPECT_TRUE(owner.buffers.empty());

    // A failed load must also empty the list, or the caller would go on with old fields.
    fields.push_back("stale");
    EXPECT_FALSE(LoadTextTable(owner, fields, "missing.txt", 1));
    EXPECT_TRUE(fields.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TextTableFiles, NumberTableFile) {
    Write("data\\numbers.txt", "1 2 \r\n3 ");
    std::vector<int> n{9};
    ASSERT_TRUE(LoadNumberTable(n, "numbers.txt"));
    EXPECT_EQ(n, (std::vector<int>{1, 2, 3}));
    // Unlike a missing text table, a missing number table is reported in a message box.
    EXPECT_FALSE(LoadNumberTable(n, "absent.txt"));
    EXPECT_TRUE(n.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "ErrorMessage");
    EXPECT_EQ(boxes[0].text, "Can't open file");
}

TEST_F(TextTableFiles, TipFilesByService) {
    // Home service: the client folder, read in text mode.
    Write("tipOfTheday.txt", "first\r\nline#second#");
    Write("GuildTip.txt", "g1#g2#");
    // No load call is needed before this: the first request reads the file. Text mode turns "\r\n"
    // into "\n", so the lines carry no carriage return.
    const TipLines* tip = GetTipOfTheDay(1);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(*tip, (TipLines{"second"}));
    EXPECT_EQ(*GetTipOfTheDay(7), (TipLines{"first", "line"})); // out of range: the first tip
    EXPECT_EQ(*GetTipOfTheDay(-1), (TipLines{"first", "line"}));
    std::vector<TipLines> guild;
    EXPECT_EQ(GetGuildTips(guild), 2);

    // Other services: through the file layer under "data\", carriage returns kept.
    ResetTipLists();
    GetDataHooks().serviceType = [] { return 1; };
    Write("data\\tipofday.txt", "t1\r\nx#");
    EXPECT_EQ(LoadTipOfTheDay(), 1);
    EXPECT_EQ(*GetTipOfTheDay(0), (TipLines{"t1\r", "x"}));
    EXPECT_EQ(ReadTextLines(), 0); // no data\GuildTip.txt
    EXPECT_EQ(GetGuildTips(guild), 0);

    // Service 19: the language folder picks the file.
    ResetTipLists();
    bool arabic = true;
    GetDataHooks().serviceType = [] { return 19; };
    GetDataHooks().arabicInterface = [&arabic] { return arabic; };
    Write("tipoftheday.txt", "ar#");
    Write("tipOfTheDay_Eng.txt", "en#");
    EXPECT_EQ(*GetTipOfTheDay(0), (TipLines{"ar"}));
    arabic = false;
    // The list read for the other language is still held, so only this explicit load replaces it.
    EXPECT_EQ(LoadTipOfTheDay(), 1);
    EXPECT_EQ(*GetTipOfTheDay(0), (TipLines{"en"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TextTableFiles, AnEmptyTipFileIsReadWithNoTips) {
    Write("tipOfTheday.txt", "");
    Write("GuildTip.txt", "");
    // The result tells whether the file could be read, not how many tips it had; a missing file
    // gives 0.
    EXPECT_EQ(LoadTipOfTheDay(), 1);
    EXPECT_EQ(GetTipOfTheDay(0), nullptr);
    EXPECT_EQ(ReadTextLines(), 1);
    std::vector<TipLines> guild{{"old"}};
    EXPECT_EQ(GetGuildTips(guild), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TextTableFiles, AnEmptyTextTableGivesNoFields) {
    Write("data\\empty.txt", "");
    CharArrayVector owner;
    TextFieldList fields{"stale"};
    // An empty text table counts as a failed load, in contrast to an empty tip file.
    EXPECT_FALSE(LoadTextTable(owner, fields, "empty.txt", 0));
    EXPECT_TRUE(fields.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TextTableFiles, MissingTipFileLeavesAnEmptyList) {
    EXPECT_EQ(GetTipOfTheDay(0), nullptr);
    EXPECT_EQ(LoadTipOfTheDay(), 0);
    std::vector<TipLines> guild{{"old"}};
    EXPECT_EQ(GetGuildTips(guild), 0);
    EXPECT_TRUE(guild.empty());
    EXPECT_TRUE(boxes.empty());
}

} // namespace
