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
    EXPECT_EQ(ToUtf8(std::string("a\xFF" "b"), 949), "a\xEF\xBF\xBD" "b");
    std::string out;
    EXPECT_FALSE(TryToUtf8(std::string("\xB0"), 949, out));
    EXPECT_EQ(FromUtf8("a\xE2\x82\xAC" "b", 949), "a\xA2\xE6" "b");   // the euro sign exists in CP949
    EXPECT_EQ(FromUtf8("a\xF0\x9F\x98\x80" "b", 949), "a?b");          // an emoji does not
}

TEST(Codepage, CharacterStepping) {
    struct Case { unsigned cp; std::string text; std::vector<size_t> lengths; };
    const Case cases[] = {
        {949, "\xB0\xA1" "a", {2, 1}},
        {949, "a\xB0", {1, 1}},                // a lead byte at the end counts alone
        {932, "\x82\xA0\xA0", {2, 1}},         // 0xA0 is a single-byte character in CP932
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
