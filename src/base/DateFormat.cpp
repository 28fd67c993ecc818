/*
 * Expands a date pattern in one left-to-right pass, replacing each known two-character code with a
 * field of the given time, and cuts the finished text last.
 */
#include "base/DateFormat.h"

#include <cstdio>

std::string FormatDatePattern(std::string_view pattern, const plat::DateTime& time, size_t maxBytes) {
    std::string out;
    auto two = [&out](int value) {
        char digits[8];
        // The remainder makes "%y" work: 2024 gives "24".
        std::snprintf(digits, sizeof digits, "%02d", value % 100);
        out += digits;
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char ch = pattern[i];
        // A '%' that ends the pattern has no letter to read and is copied.
        if (ch != '%' || i + 1 >= pattern.size()) {
            out += ch;
            continue;
        }
        switch (pattern[i + 1]) {
        case 'Y':
            out += std::to_string(time.year);
            break;
        case 'y':
            two(time.year);
            break;
        case 'm':
            two(time.month);
            break;
        case 'd':
            two(time.day);
            break;
        case 'H':
            two(time.hour);
            break;
        case 'M':
            two(time.minute);
            break;
        case 'S':
            two(time.second);
            break;
        case '%':
            out += '%';
            break;
        default:
            out += ch;
            // Skips the extra step below, so the character after an unknown '%' is copied by the
            // next round: "%q" stays "%q".
            continue;
        }
        ++i;
    }
    // One byte is left for a terminator: with a limit of 8, "2024.01.15" becomes "2024.01".
    if (maxBytes > 0 && out.size() >= maxBytes)
        out.resize(maxBytes - 1);
    return out;
}
