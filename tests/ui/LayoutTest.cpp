// Text layout with a measuring backend of fixed advances (6 pixels a byte, so a double-byte
// character is 12): exact widths without fonts. Texts are CP949.
#include "platform/text/Codepage.h"
#include "ui/TextLayout.h"
#include "ui/TextMeasure.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;
using plat::codepage::K;

class Layout : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::codepage::SetCurrent(949);
        // A non-zero weight adds one pixel a byte, so bold text measures wider. The height is
        // simply the font size.
        SetTextMeasureForTests([](const char*, int len, int, int size, int weight) {
            return UITextExtent{len * 6 + (weight ? len : 0), size};
        });
        win.Create(64, 16);
    }
    // The backend is global, so it is removed again before other tests measure text.
    void TearDown() override { SetTextMeasureForTests(nullptr); }
    UIWindow win;
};

TEST_F(Layout, WrapTextToWidthBreaksBetweenCharactersAndKeepsBracketSpans) {
    // A line may be exactly as wide as the limit: four characters of 6 fill 24. In the 28 pixel
    // case "ab" takes 12 and "[cd]" 24, together 36, so the span moves down, and adding "e" to it
    // would give 30. Of a CR LF pair the CR stays on the line.
    struct Case {
        std::string text;
        int width;
        Lines want;
    } cases[] = {
        {"ab\r\ncd", 100, {"ab\r", "cd"}},
        {"ab\ncd", 100, {"ab\n", "cd"}}, // a lone LF keeps the next line whole
        {"abcdef", 24, {"abcd", "ef"}},
        {K("가나다라"), 25, {K("가나"), K("다라")}},
        {K("가") + "ab" + K("나"), 20, {K("가") + "a", "b" + K("나")}},
        {"ab[cd]ef", 28, {"ab", "[cd]", "ef"}},     // the span moves to the next line whole
        {"a[bcdefgh]", 24, {"a[bc", "defg", "h]"}}, // wider than the width: broken like text
        {"ab", 3, {"a", "b"}},                      // each character alone, no endless loop
        {"^FF0000abcd", 24, {"^FF0000abcd"}},       // a colour code takes no room
        {"^000000ab", 12, {"^000000ab"}},
        {"^0000", 12, {"^0", "00", "0"}}, // cut short: ordinary text
    };
    for (const Case& c : cases) {
        Lines lines;
        win.WrapTextToWidth(c.text.c_str(), lines, c.width);
        EXPECT_EQ(lines, c.want) << c.text << " @" << c.width;
    }
    Lines none;
    win.WrapTextToWidth(nullptr, none, 10);
    win.WrapTextToWidth("", none, 10);
    EXPECT_TRUE(none.empty());
}

TEST_F(Layout, WrapTextPlainKeepsCrLfAndFlagsTheLinesItEnded) {
    Lines lines;
    std::vector<int> flags;
    // One flag for a line: 1 where a line break in the text ended it, 0 where the width or the end
    // of the text did. At 18 pixels three characters fit.
    win.WrapTextPlain("ab\r\ncdefg", lines, flags, 18);
    EXPECT_EQ(lines, (Lines{"ab\r\n", "cde", "fg"}));
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 0}));
}

TEST_F(Layout, WrapTextToListGivesTheWidthsOfAllButTheLastLine) {
    Lines lines;
    // Both the two characters backslash and n and a real line feed end a line here. The widths are
    // 3, 2 and 4 characters times 6, and the last line "j" gets no entry.
    std::vector<int> widths = win.WrapTextToList("abc\\nde\nfghij", lines, 24, 0, 12, 0);
    EXPECT_EQ(lines, (Lines{"abc", "de", "fghi", "j"}));
    EXPECT_EQ(widths, (std::vector<int>{18, 12, 24}));
    // The list is refilled, not appended to, and a line feed at the end starts no empty line.
    widths = win.WrapTextToList("ab\n", lines, 24, 0, 12, 0);
    EXPECT_EQ(lines, (Lines{"ab"}));
}

// The limit counts bytes, not pixels. The blank stays at the end of the line it breaks, a line
// feed opens the next line, and a limit of 0 still takes one character at a time.
TEST_F(Layout, WrapTextToLinesBreaksAfterBlanks) {
    struct Case {
        std::string text;
        int max;
        Lines want;
    } cases[] = {
        {"hello world", 10, {"hello ", "world"}},
        {"ab\ncd", 10, {"ab", "\ncd"}},
        {"abcdefgh", 3, {"abc", "def", "gh"}},
        {K("가나다"), 3, {K("가나"), K("다")}}, // never half a character: the line runs to the cursor
        {"abc", 0, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        Lines lines;
        WrapTextToLines(c.text.c_str(), lines, c.max);
        EXPECT_EQ(lines, c.want) << c.text;
    }
}

// Colour codes do not count, so the 15 bytes of the first case use only 8. An item token ends the
// line and appears in neither part, which leaves an empty first line when the text starts with it.
// With cr set, carriage returns and blank lines are dropped.
TEST_F(Layout, WrapTextToLinesExSkipsCodesKeepsSpansAndSplitsAtItemTokens) {
    struct Case {
        std::string text;
        int max;
        bool cr;
        Lines want;
    } cases[] = {
        {"^FF0000abcdefgh", 8, false, {"^FF0000abcdefgh"}},
        {"ab\r\n\ncd", 10, true, {"ab", "cd"}},
        {"see ^nItemID^0 now", 20, false, {"see ", " now"}},
        {"^nItemID^0x", 20, false, {"", "x"}},
        {"ab [cdef]gh", 6, false, {"ab ", "[cdef]", "gh"}},
        {"[abcdefgh] i", 4, false, {"[abc", "defg", "h]", " i"}},
        {"abc", 0, false, {"a", "b", "c"}},
        {"ab cd", 0x7FFFFFFF, false, {"ab cd"}},
        // A line feed ends its line and starts none: no line begins with it.
        {"ab\ncd", 10, false, {"ab", "cd"}},
        {"ab\n\ncd\n", 10, false, {"ab", "", "cd"}},
        {"\nab", 10, false, {"", "ab"}},
        {"abc de\nfg", 4, false, {"abc ", "de", "fg"}},
        {"^FF0000ab\n^0000FFcd", 4, false, {"^FF0000ab", "^0000FFcd"}},
    };
    for (const Case& c : cases) {
        Lines lines;
        WrapTextToLinesEx(c.text.c_str(), lines, c.max, c.cr);
        EXPECT_EQ(lines, c.want) << c.text;
    }
    int id = -1;
    EXPECT_EQ(ParseItemIdToken("^nItemID^", nullptr, &id), 0);
    const std::string tok = "^nItemID^1234567890";
    // The prefix has 9 bytes and at most 9 digits are read, which makes 18. The tenth digit is
    // left over, and the id stays within an int.
    EXPECT_EQ(ParseItemIdToken(tok.data(), tok.data() + tok.size(), &id), 18);
    EXPECT_EQ(id, 123456789);
    const std::string bare = "^nItemID^x";
    EXPECT_EQ(ParseItemIdToken(bare.data(), bare.data() + bare.size(), &id), 0);
}

TEST_F(Layout, CuttingNeverSplitsACharacterAndReturnsTheTextWhenNothingFits) {
    EXPECT_EQ(win.CutTextToWidth("abcdef", 36), "abcdef");
    // The dots take 18 of the 30 pixels, which leaves 12 for "ab". At 20 only 2 remain, not enough
    // for a character, so the whole text comes back and is wider than asked: callers cannot rely
    // on the result fitting.
    EXPECT_EQ(win.CutTextToWidth("abcdef", 30), "ab...");
    EXPECT_EQ(win.CutTextToWidth("abcdef", 20), "abcdef");
    EXPECT_EQ(win.CutTextToWidth(nullptr, 20), "");
    EXPECT_EQ(win.CutTextToWidth((K("가나다")).c_str(), 34), K("가") + "...");
    // Three bytes hold one double-byte character and half of the next, so the half is dropped. One
    // byte holds none, and the text is returned uncut.
    EXPECT_EQ(CutTextToBytes(K("가나다").c_str(), 3), K("가"));
    EXPECT_EQ(CutTextToBytes(K("가나다").c_str(), 1), K("가나다"));
    EXPECT_EQ(CutTextToBytes("abc", 3), "abc");
    EXPECT_EQ(CutTextToBytes(nullptr, 3), "");
}

TEST_F(Layout, FittingAWindowThatWasNeverCreatedGivesItABitmapFirst) {
    UIWindow fresh;
    std::string out;
    fresh.FitTextToWidthW(out, "abcdef", 30);
    ASSERT_NE(fresh.m_dc, nullptr);
    EXPECT_EQ(fresh.m_w, 30);
    EXPECT_EQ(fresh.m_h, 15);
    EXPECT_EQ(out, "ab...");
    fresh.FitTextToWidth(out, 36, "abcdef", 0, 12, 0);
    EXPECT_EQ(out, "abcdef");
    // Unlike CutTextToWidth, this keeps at least one character before the dots, even when the
    // width has no room for it.
    fresh.FitTextToWidth(out, 1, (K("가나")).c_str(), 0, 12, 0);
    EXPECT_EQ(out, K("가") + "...");
}

TEST_F(Layout, StrippingAndLinkExtraction) {
    const std::string text = "A<NAVI>BB<INFO>velmor,10,20</INFO></NAVI>C<NAVI>DD<INFO>x</INFO></NAVI>";
    EXPECT_EQ(StripNaviTags(text), "ABB<INFO>velmor,10,20</INFO>CDD<INFO>x</INFO>");
    EXPECT_EQ(RemoveInfoBlocks(StripNaviTags(text)), "ABBCDD");
    std::vector<STextLink> links;
    ExtractNaviLinks(text, links);
    ASSERT_EQ(links.size(), 2u);
    // Positions count bytes in the text as displayed, without tags and info blocks: in "ABBCDD"
    // the links start at 1 and 4.
    EXPECT_EQ(links[0].position, 1);
    EXPECT_EQ(links[0].display, "BB");
    EXPECT_EQ(links[0].payload, "velmor,10,20");
    EXPECT_EQ(links[1].position, 4);
    EXPECT_EQ(links[1].payload, "x");

    links.clear();
    ExtractUrlLinks("<URL>home</URL><URL>open<INFO>a,1", links); // no closing tag: no second link
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].display, "home");
    EXPECT_EQ(links[0].payload, "");
    EXPECT_EQ(StripUrlTags("x<URL>y"), "x<URL>y");
    EXPECT_EQ(RemoveInfoBlocks("a<INFO>b"), "a<INFO>b");
    EXPECT_EQ(StripItemTags("<ITEM>a</ITEM>b<ITEM>c</ITEM>"), "abc");
    EXPECT_TRUE(HasDataLinkTag("x<TIPBOX>"));
    // The tag has to match up to its closing bracket, so a longer name that begins the same way
    // does not count.
    EXPECT_FALSE(HasDataLinkTag("x<NAVIL>"));

    // A code needs six hex digits in either case. The last one has five and stays as ordinary
    // text.
    EXPECT_EQ(StripColorCodes("^FF0000red^00ff00green^12345"), "redgreen^12345");
    // The limit counts input bytes, codes included: 7 for the code and 3 for "red" make 10, so the
    // second code is not reached.
    EXPECT_EQ(StripColorCodesN("^FF0000red^00FF00", 10), "red");
    EXPECT_EQ(StripColorCodesN("^ab", 3), "^ab");
}

} // namespace
