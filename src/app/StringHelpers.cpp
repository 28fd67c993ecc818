/*
 * Formats, groups, unescapes, lower-cases and parses byte strings, and picks Korean or English
 * words by the system's message language. Both comma formatters print plain decimal first and then
 * share one grouping routine, while the in-place unescape edits a std::string copy and writes it
 * back. Cutting and case folding treat a double-byte character as one unit. Apart from the
 * converted Korean title, nothing is kept between calls.
 */
#include "app/StringHelpers.h"

#include "platform/process/Process.h"
#include "platform/text/Codepage.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
// Counts the terminator, so at most 4095 bytes of text come out.
constexpr size_t kFormatBufferSize = 4096;

// Groups plain decimal digits (with an optional leading '-') by three into out.
std::string Group(const char* plain) {
    std::string out;
    const char* digits = plain;
    if (*digits == '-') {
        out += '-';
        ++digits;
    }
    size_t n = std::strlen(digits);
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in where a multiple of three digits remains: "1234" gets one at i = 1, with
        // three left. The test on i keeps "123" from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// Only the backslash is stepped over when the pair does not match, so the character after it is
// examined too: two backslashes and an 'n' become one backslash and a line feed.
template <class Replace> void ReplacePair(std::string& s, char second, Replace with) {
    size_t at = 0;
    while ((at = s.find('\\', at)) != std::string::npos) {
        if (at + 1 < s.size() && s[at + 1] == second) {
            s.replace(at, 2, 1, with);
            ++at;
        } else {
            ++at;
        }
    }
}
} // namespace

// The text is built in a local buffer and `out` changes only afterwards, so an argument may point
// into `out` itself. A formatting error leaves `out` empty.
std::string& FormatString(std::string& out, const char* format, ...) {
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (n < 0) {
        out.clear();
        return out;
    }
    size_t len = static_cast<size_t>(n);
    if (len >= sizeof(buffer)) {
        // Cut on a character boundary so no lone lead byte ends the text.
        const unsigned cp = plat::codepage::Current();
        const char* end = buffer + sizeof(buffer) - 1;
        const char* p = buffer;
        // Walks whole characters from the start, since a byte's role depends on those before it. A
        // two-byte character at index 4094 would end at 4096, past the terminator at 4095, so the
        // text is cut to 4094 bytes.
        while (p < end) {
            const char* next = plat::codepage::CharNext(cp, p, buffer + sizeof(buffer));
            if (next > end)
                break;
            p = next;
        }
        len = static_cast<size_t>(p - buffer);
    }
    out.assign(buffer, len);
    return out;
}

// The longest result, "-2,147,483,648", takes 14 characters and the terminator. The buffer must
// not be null; this form does not check it.
char* FormatIntWithCommas(int value, char* buffer) {
    char plain[16];
    std::snprintf(plain, sizeof(plain), "%d", value);
    std::string grouped = Group(plain);
    std::memcpy(buffer, grouped.c_str(), grouped.size() + 1);
    return buffer;
}

// A size of 27 fits every value: 19 digits, a sign, six commas and the terminator. The size check
// up front guarantees room for the lone terminator written when the text is too long.
char* FormatInt64WithCommas(int64_t value, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return buffer;
    char plain[24];
    std::snprintf(plain, sizeof(plain), "%lld", static_cast<long long>(value));
    std::string grouped = Group(plain);
    if (grouped.size() + 1 > size)
        grouped.clear();
    std::memcpy(buffer, grouped.c_str(), grouped.size() + 1);
    return buffer;
}

void UnescapeString(std::string& text) {
    ReplacePair(text, 'r', '\r');
    ReplacePair(text, 'n', '\n');
    ReplacePair(text, '"', '"');
}

void UnescapeString(char* text) {
    if (!text)
        return;
    std::string s(text);
    UnescapeString(s);
    // Every replacement shortens the text, so it fits where it was.
    std::memcpy(text, s.c_str(), s.size() + 1);
}

void ToLowerString(char* text) {
    if (!text)
        return;
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
        if (*p & 0x80) {
            // A lead byte right before the terminator ends the loop; stepping over it as a pair
            // would run past the end of the text.
            if (!p[1])
                break;
            ++p;
        } else if (*p >= 'A' && *p <= 'Z') {
            *p = static_cast<unsigned char>(*p - 'A' + 'a');
        }
    }
}

void ToLowerString(std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The second byte may have the value of an ASCII letter, so it is skipped: B0 41 keeps its
        // 41. At the end of the string the extra step merely ends the loop.
        if (c & 0x80)
            ++i;
        else if (c >= 'A' && c <= 'Z')
            text[i] = static_cast<char>(c - 'A' + 'a');
    }
}

char* FindLastChar(char* text, char ch) { return text ? std::strrchr(text, ch) : nullptr; }

const char* FindLastChar(const char* text, char ch) { return text ? std::strrchr(text, ch) : nullptr; }

int ParseHex(const char* text) {
    if (!text)
        return 0;
    size_t len = std::strlen(text);
    uint32_t value = 0;
    unsigned shift = 0;
    // The first two characters are skipped unchecked, so "0x1F" gives 15 + (1 << 4) = 31 but "1F"
    // gives 0. A bad digit still takes its place: "0x1G2" reads as 0x102.
    for (size_t i = len; i > 2; --i, shift += 4) {
        if (shift >= 32)
            break; // digits beyond the eighth fall off the 32-bit value
        char c = text[i - 1];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        value |= digit << shift;
    }
    return static_cast<int>(value);
}

bool SystemLanguageIsKorean() {
    // Compares just the first two characters, so "ko_KR.UTF-8" matches and an empty name does not.
    return plat::LocaleName(plat::LocaleCategory::Messages).compare(0, 2, "ko") == 0;
}

std::string SystemLanguageText(const char* koreanUtf8, const char* english) {
    return SystemLanguageIsKorean() ? plat::codepage::K(koreanUtf8) : std::string(english);
}

const char* BoxTitle() {
    // Static, so the returned pointer stays valid after the call. The text is converted once, but
    // the language is asked for on each call.
    static const std::string korean = plat::codepage::K("메시지");
    return SystemLanguageIsKorean() ? korean.c_str() : "Message";
}
