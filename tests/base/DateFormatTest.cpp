// Date patterns from message texts filled from a broken-down time, never through strftime.
#include "base/DateFormat.h"

#include <gtest/gtest.h>

// Fields without a known meaning, and a lone percent sign at the end, are copied as they stand;
// only a doubled one shrinks to one.
TEST(DateFormat, FillsTheKnownFieldsAndCopiesTheRest) {
    plat::DateTime t;
    t.year = 2026, t.month = 3, t.day = 7, t.hour = 9, t.minute = 5, t.second = 0;
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"%Y.%m.%d", "2026.03.07"},
        {"%y/%m/%d %H:%M:%S", "26/03/07 09:05:00"},
        {"100%%", "100%"},
        {"%s %n %", "%s %n %"},
        {"", ""},
        {"at %H", "at 09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDatePattern(c.pattern, t), c.text) << c.pattern;
    // Four characters plus the terminating zero fill the five bytes.
    EXPECT_EQ(FormatDatePattern("%Y.%m.%d", t, 5), "2026") << "what a buffer of five bytes holds";
}
