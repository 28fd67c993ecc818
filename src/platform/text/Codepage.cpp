/*
 * Converts text between the program's code page, UTF-8 and UTF-16, and steps through or compares
 * code-page text by whole characters. The conversions name a source and a target encoding and go
 * through Convert, which takes a cached iconv descriptor from Get and substitutes what cannot be
 * converted. Character stepping needs no iconv: it rests on lead-byte ranges and UTF-8 lengths.
 * The shared state is the current code page and the converter cache, each guarded for use by
 * several threads.
 */
#include "platform/text/Codepage.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <unordered_map>

namespace plat::codepage {
namespace {
std::atomic<unsigned> g_current{949};

const char* IconvName(unsigned cp) {
    switch (cp) {
    case 949:
        return "CP949";
    case 932:
        return "CP932";
    case 936:
        return "GBK";
    case 950:
        return "BIG5";
    case 874:
        return "CP874";
    case 1250:
        return "CP1250";
    case 1251:
        return "CP1251";
    case 1252:
        return "CP1252";
    case 1253:
        return "CP1253";
    case 1254:
        return "CP1254";
    case 1255:
        return "CP1255";
    case 1256:
        return "CP1256";
    case 1257:
        return "CP1257";
    case 1258:
        return "CP1258";
    case 65001:
        return "UTF-8";
    default:
        return "CP1252";
    }
}

// iconv descriptors are not thread-safe; one converter per direction and code page, opened
// on first use and used under a lock (conversions are short and rare on hot paths).
struct Converter {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    std::mutex lock;
};

// Finds or opens the converter for one direction, keyed for example "UTF-8<CP949". Only the lookup
// runs under the map lock; the caller takes the converter's own lock before using it. The
// reference outlives the map lock because unordered_map does not move its elements when it grows.
Converter& Get(const char* to, const char* from) {
    // Never destroyed: conversions may still run while other statics are torn down at exit.
    static std::mutex& mapLock = *new std::mutex;
    static auto& map = *new std::unordered_map<std::string, Converter>;
    std::lock_guard<std::mutex> g(mapLock);
    std::string key = std::string(to) + "<" + from;
    Converter& c = map[key];
    if (c.cd == reinterpret_cast<iconv_t>(-1))
        c.cd = iconv_open(to, from);
    return c;
}

size_t Utf8Len(unsigned char b);

// Converts, replacing each unconvertible input unit by `bad` and skipping `badIn` bytes
// (0: one UTF-8 character).
bool Convert(const char* to, const char* from, std::string_view in, std::string& out, std::string_view bad,
             size_t badIn) {
    Converter& c = Get(to, from);
    out.clear();
    // Without a converter the input bytes are handed back unchanged and the result is false.
    if (c.cd == reinterpret_cast<iconv_t>(-1)) {
        out.assign(in);
        return false;
    }
    std::lock_guard<std::mutex> g(c.lock);
    // The descriptor is reused, so any shift state left by an earlier conversion is cleared first.
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    bool clean = true;
    char* ip = const_cast<char*>(in.data());
    size_t il = in.size();
    char buf[1024];
    while (il > 0) {
        char* op = buf;
        size_t ol = sizeof(buf);
        size_t r = iconv(c.cd, &ip, &il, &op, &ol);
        out.append(buf, static_cast<size_t>(op - buf));
        if (r == static_cast<size_t>(-1)) {
            // A full buffer is no error: its output is already appended and iconv has advanced ip
            // and il, so the loop resumes from there.
            if (errno == E2BIG)
                continue;
            clean = false;
            out.append(bad);
            // The skip is capped at what remains, so a character cut off at the end of the input
            // cannot carry ip past it. It is at least one byte, so the loop ends.
            size_t skip = std::min(badIn ? badIn : Utf8Len(static_cast<unsigned char>(*ip)), il);
            ip += skip;
            il -= skip;
            iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char* op = buf;
    size_t ol = sizeof(buf);
    iconv(c.cd, nullptr, nullptr, &op, &ol);
    out.append(buf, static_cast<size_t>(op - buf));
    return clean;
}

size_t Utf8Len(unsigned char b) {
    if (b < 0x80)
        return 1;
    if ((b >> 5) == 6)
        return 2;
    if ((b >> 4) == 14)
        return 3;
    if ((b >> 3) == 30)
        return 4;
    return 1;
}
} // namespace

unsigned Current() { return g_current.load(); }
void SetCurrent(unsigned cp) { g_current.store(cp); }

std::string ToUtf8(std::string_view text, unsigned cp) {
    std::string out;
    if (cp == 65001)
        return std::string(text);
    Convert("UTF-8", IconvName(cp), text, out, "\xEF\xBF\xBD", 1);
    return out;
}

std::string FromUtf8(std::string_view utf8, unsigned cp) {
    if (cp == 65001)
        return std::string(utf8);
    std::string out;
    Convert(IconvName(cp), "UTF-8", utf8, out, "?", 0);
    return out;
}

bool TryFromUtf8(std::string_view utf8, unsigned cp, std::string& out) {
    if (cp == 65001) {
        // UTF-8 to UTF-8 serves only to validate: the converted copy is dropped, and out keeps the
        // input bytes even when the result is false.
        std::string check;
        out.assign(utf8);
        return Convert("UTF-8", "UTF-8", utf8, check, "?", 0);
    }
    return Convert(IconvName(cp), "UTF-8", utf8, out, "?", 0);
}

size_t Utf8SequenceLength(unsigned char b) { return Utf8Len(b); }

std::u16string ToUtf16(std::string_view text, unsigned cp) {
    std::string bytes;
    // The replacement is U+FFFD as little-endian bytes, matching the byte order the loop below
    // reassembles.
    Convert("UTF-16LE", cp == 65001 ? "UTF-8" : IconvName(cp), text, bytes, std::string_view("\xFD\xFF", 2),
            1);
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

std::string FromUtf16(std::u16string_view text, unsigned cp) {
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    std::string out;
    Convert(cp == 65001 ? "UTF-8" : IconvName(cp), "UTF-16LE", bytes, out, "?", 2);
    return out;
}

bool IsLeadByte(unsigned cp, unsigned char b) {
    switch (cp) {
    case 932:
        // The gap between the two ranges holds the single-byte half-width katakana.
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
        return b >= 0x81 && b <= 0xFE;
    default:
        return false;
    }
}

size_t CharLength(unsigned cp, const char* p, const char* end) {
    if (p >= end)
        return 0;
    if (cp == 65001)
        return std::min(Utf8Len(static_cast<unsigned char>(*p)), static_cast<size_t>(end - p));
    // A lead byte followed by a NUL counts alone, so a step never swallows a terminator.
    if (IsLeadByte(cp, static_cast<unsigned char>(*p)) && end - p >= 2 && p[1] != '\0')
        return 2;
    return 1;
}

const char* CharNext(unsigned cp, const char* p, const char* end) { return p + CharLength(cp, p, end); }

size_t WholeCharsWithin(unsigned cp, std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text.size();
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    // With three two-byte characters and a limit of 5, p stops after 4 bytes, since the third
    // character would end at 6.
    while (p < end) {
        const char* next = CharNext(cp, p, end);
        if (static_cast<size_t>(next - begin) > maxBytes)
            break;
        p = next;
    }
    return static_cast<size_t>(p - begin);
}

namespace {

char16_t FoldChar(char16_t c) {
    // These runs keep small letters 0x20 above the capitals. U+00D7 is the multiplication sign and
    // U+03A2 is unassigned, so both are left out.
    if ((c >= u'A' && c <= u'Z') || (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) ||
        (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) || (c >= 0x0410 && c <= 0x042F) ||
        (c >= 0xFF21 && c <= 0xFF3A))
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F)
        return static_cast<char16_t>(c + 0x50);
    // Latin Extended-A pairs capitals and small letters side by side; the runs differ in parity.
    const bool evenRun =
        (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177);
    const bool oddRun = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
    // U+0100 (even run) becomes U+0101, and U+0139 (odd run) becomes U+013A; small letters have
    // the other parity and stay.
    if ((evenRun && c % 2 == 0) || (oddRun && c % 2 == 1))
        return static_cast<char16_t>(c + 1);
    if (c == 0x0178)
        return 0x00FF;
    return c;
}

} // namespace

std::u16string FoldCase(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        c = FoldChar(c);
    return out;
}

bool ContainsNoCase(std::string_view text, std::string_view part, unsigned cp) {
    // Searching in UTF-16 keeps a match from starting inside a two-byte character, whose second
    // byte can equal an ASCII letter.
    return FoldCase(ToUtf16(text, cp)).find(FoldCase(ToUtf16(part, cp))) != std::u16string::npos;
}

} // namespace plat::codepage
