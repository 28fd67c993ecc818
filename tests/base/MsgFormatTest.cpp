// The message formatter: conversions filled in order from texts and numbers, and every broken or
// hostile pattern (a bare "%", unknown letters, "*" widths, missing arguments, huge widths) copied
// as it stands instead of reaching printf.
#include "base/MsgFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MsgFormat, FillsConversionsInOrder) {
    const struct {
        const char* pattern;
        std::vector<MsgArg> args;
        const char* text;
    } cases[] = {
        {"%s hits %s for %d", {"Mossling", "Ana", 42}, "Mossling hits Ana for 42"},
        {"left %1.2dh %02dm (%d%%)", {1, 9, 50}, "left 01h 09m (50%)"},
        {"[%5d|%-5d|%+d|% d]", {7, 7, 7, 7}, "[    7|7    |+7| 7]"},
        {"%5.2f / %.1f / %f", {1.5, 2.25, 0.5}, " 1.50 / 2.2 / 0.500000"},
        {"[%6s|%-6s|%.3s]", {"abc", "abc", "abcdef"}, "[   abc|abc   |abc]"},
        {"%i and %d", {-3, 4000000000LL}, "-3 and 4000000000"},
        // Texts read as numbers the way atoi and atof read them; numbers read as texts.
        {"%d/%d/%d/%5.2f", {" 12abc", "x", "-7", "1.5"}, "12/0/-7/ 1.50"},
        {"%s and %s", {5, -1.25}, "5 and -1.250000"},
        {"%d", {1e300}, "9223372036854775807"},
        // "0" and "#" on a text, "#" on an integer are left out rather than handed to printf.
        {"[%05s|%#d|%#.0f]", {"ab", 3, 2.0}, "[   ab|3|2.]"},
        // Korean bytes around a conversion are copied as they stand.
        {"\xB0\xA1%d\xB0\xA1",
         {3},
         "\xB0\xA1"
         "3\xB0\xA1"},
    };
    for (const auto& c : cases) {
        MsgFormatCount count;
        EXPECT_EQ(FormatMsgText(c.pattern, c.args, &count), c.text) << c.pattern;
        EXPECT_EQ(count.filled, c.args.size()) << c.pattern;
        EXPECT_EQ(count.unfilled + count.unknown, 0u) << c.pattern;
    }
}

TEST(MsgFormat, CopiesWhatIsNoConversionAndReadsNoMissingArgument) {
    const struct {
        const char* pattern;
        std::vector<MsgArg> args;
        const char* text;
        size_t filled, unfilled, unknown;
    } cases[] = {
        {"trailing %", {1}, "trailing %", 0, 0, 1},
        {"%", {}, "%", 0, 0, 1},
        {"100% off %d", {5}, "100% off 5", 1, 0, 1},
        {"100% sure", {"x"}, "100xure", 1, 0, 0}, // "% s" is a conversion, as in printf
        {"%*d and %d", {1, 2}, "%*d and 1", 1, 0, 1},
        {"%ld %x %n %p %c", {1, 2, 3}, "%ld %x %n %p %c", 0, 0, 5},
        {"%d %s %d", {1}, "1 %s %d", 1, 2, 0},
        {"%99999999d|%5.9999f|%1000s", {1, 2.0, "a"}, "%99999999d|%5.9999f|%1000s", 0, 0, 3},
        {"%5.", {1}, "%5.", 0, 0, 1},
        {"no conversions", {1, 2}, "no conversions", 0, 0, 0},
    };
    for (const auto& c : cases) {
        MsgFormatCount count;
        EXPECT_EQ(FormatMsgText(c.pattern, c.args, &count), c.text) << c.pattern;
        EXPECT_EQ(count.filled, c.filled) << c.pattern;
        EXPECT_EQ(count.unfilled, c.unfilled) << c.pattern;
        EXPECT_EQ(count.unknown, c.unknown) << c.pattern;
    }
    // A long text and a wide field are written whole: no fixed buffer cuts them.
    const std::string longText(5000, 'x');
    EXPECT_EQ(FormatMsgText("<%s>", {longText}), "<" + longText + ">");
    EXPECT_EQ(FormatMsgText("%999d", {1}).size(), 999u);
    // A pattern with a zero byte inside is read to its end.
    EXPECT_EQ(FormatMsgText(std::string_view("a\0%d", 4), {7}), std::string("a\0"
                                                                            "7",
                                                                            3));
}

TEST(MsgFormat, ParsesOneConversion) {
    EXPECT_EQ(ParseMsgConversion("x%-08.3fy", 1).length, 7u);
    EXPECT_EQ(ParseMsgConversion("x%-08.3fy", 1).letter, 'f');
    EXPECT_EQ(ParseMsgConversion("%%", 0).letter, '%');
    EXPECT_EQ(ParseMsgConversion("%u", 0).length, 0u);
    EXPECT_EQ(ParseMsgConversion("a", 0).length, 0u);
    EXPECT_EQ(ParseMsgConversion("%d", 5).length, 0u);
}

} // namespace
