/*
 * Checks two integer formatters against tables of expected strings, one fixing the digit count and
 * one grouping thousands with an optional plus sign.
 */
#include "ui/NumberFormat.h"

#include <climits>
#include <gtest/gtest.h>

// A count of 0 leaves the number as it is; otherwise the low digits win, so 1234567 at 4 gives
// 4567.
TEST(NumberFormat, PaddedToDigits) {
    struct Case {
        int value;
        unsigned digits;
        const char* text;
    } cases[] = {
        {42, 3, "042"},
        {1234567, 4, "4567"},
        {-5, 3, "005"},
        {-5, 0, "-5"},
        {0, 0, "0"},
        {7, 10, "0000000007"},
        {-7, 11, "-0000000007"},
        {INT_MIN, 0, "-2147483648"},
        {INT_MIN, 12, "-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.digits), c.text) << c.value << " " << c.digits;
}

// The plus needs both grouping and a value above zero: ungrouped 1234567 and grouped 0 stay bare.
TEST(NumberFormat, GroupedWithSign) {
    struct Case {
        int value;
        bool group, plus;
        const char* text;
    } cases[] = {
        {-1234567, true, false, "-1,234,567"},
        {1000, true, true, "+1,000"},
        {0, true, true, "0"},
        {123, true, false, "123"},
        {999999, true, false, "999,999"},
        {1234567, false, true, "1234567"},
        {INT_MIN, true, false, "-2,147,483,648"},
        {INT_MAX, true, true, "+2,147,483,647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumberGrouped(c.value, c.group, c.plus), c.text) << c.value;
}
