/*
 * Turns ints into display text, either cut to a fixed count of characters or with a comma between
 * thousands; the grouped form falls back to the plain one when grouping is off.
 */
#include "ui/NumberFormat.h"

#include <cstdint>
#include <cstdio>

std::string FormatNumber(int value, unsigned digits) {
    char text[32];
    if (digits == 0) {
        std::snprintf(text, sizeof text, "%d", value);
        return text;
    }
    std::snprintf(text, sizeof text, "%.10d", value);
    std::string s = text;
    return s.size() > digits ? s.substr(s.size() - digits) : s;
}

std::string FormatNumberGrouped(int value, bool group, bool plusSign) {
    if (!group)
        return FormatNumber(value, 0);
    // The magnitude in 64 bits: the lowest int has no positive counterpart in 32.
    const int64_t wide = value;
    const std::string digits = std::to_string(wide < 0 ? -wide : wide);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits still to come are a multiple of three: 1234567 gets one at
        // i = 1 (6 left) and one at i = 4 (3 left).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    if (value < 0)
        return "-" + out;
    if (plusSign && value != 0)
        return "+" + out;
    return out;
}
