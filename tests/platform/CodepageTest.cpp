#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

using namespace plat::codepage;

TEST(Codepage, KoreanRoundTripsThroughCp949) {
    std::string cp = K("가나다 abc");
    EXPECT_EQ(cp, std::string("\xB0\xA1\xB3\xAA\xB4\xD9 abc"));
    EXPECT_EQ(ToUtf8(cp, 949), "가나다 abc");
    EXPECT_EQ(FromUtf16(ToUtf16(cp, 949), 949), cp);
}

TEST(Codepage, BadBytesAreReplacedNotDropped) {
    EXPECT_EQ(ToUtf8(std::string("a\xFF"
                                 "b"),
                     949),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(FromUtf8("a\xE2\x82\xAC"
                       "b",
                       949),
              "a\xA2\xE6"
              "b"); // the euro sign exists in CP949
    EXPECT_EQ(FromUtf8("a\xF0\x9F\x98\x80"
                       "b",
                       949),
              "a?b"); // an emoji does not
}

TEST(Codepage, CharacterStepping) {
    struct Case {
        unsigned cp;
        std::string text;
        std::vector<size_t> lengths;
    };
    const Case cases[] = {
        {949,
         "\xB0\xA1"
         "a",
         {2, 1}},
        {949, "a\xB0", {1, 1}},        // a lead byte at the end counts alone
        {932, "\x82\xA0\xA0", {2, 1}}, // 0xA0 is a single-byte character in CP932
        {1252, "\xE9\xE9", {1, 1}},
    };
    for (const auto& c : cases) {
        const char* p = c.text.data();
        const char* end = p + c.text.size();
        std::vector<size_t> got;
        while (p < end) {
            got.push_back(CharLength(c.cp, p, end));
            p = CharNext(c.cp, p, end);
        }
        EXPECT_EQ(got, c.lengths) << c.cp;
    }
}

TEST(Codepage, SearchWithoutCaseReachesBeyondAscii) {
    struct Case {
        const char* text;
        const char* part;
        bool contains;
    } cases[] = {
        {"Velmor", "VELMOR", true},
        {"\xC0rvik", "\xE0RVIK", true}, // À / à in the Latin code page
        {"Velmor", "velmorr", false},
        {"Velmor", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContainsNoCase(c.text, c.part, 1252), c.contains) << c.text << " / " << c.part;
    // Characters, not bytes: the second byte of this Korean character is an 'A'.
    EXPECT_FALSE(ContainsNoCase("\x81\x41", "a", 949));
    EXPECT_TRUE(ContainsNoCase(FromUtf8("벨모르 마을", 949), FromUtf8("마을", 949), 949));
    EXPECT_EQ(FoldCase(u"\u0412\u0415\u041B\u042C\u041C\u041E\u0420 \u0394 \u0178 \u0100 \u0139 \uFF36"),
              u"\u0432\u0435\u043B\u044C\u043C\u043E\u0440 \u03B4 \u00FF \u0101 \u013A \uFF56");
}
