#include "base/MsgFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

/// Widths and precisions of more digits than this are no conversion: a pattern cannot ask for a
/// megabyte of padding.
constexpr size_t kMaxDigits = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Leading blanks, a sign and decimal digits, as atoi reads them; a value beyond 64 bits stops at
/// the nearest end of the range.
int64_t ReadInt(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

/// A real number becomes an integer by truncation; NaN gives 0 and values beyond the range the
/// nearest end of it.
int64_t RealToInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

/// snprintf into a string sized by its own first answer: never cut, never past the end.
template <typename T> void AppendFormatted(std::string& out, const std::string& spec, T value) {
    char small[128];
    const int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, static_cast<size_t>(n));
        return;
    }
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(n) + 1);
    std::snprintf(out.data() + at, static_cast<size_t>(n) + 1, spec.c_str(), value);
    out.resize(at + static_cast<size_t>(n));
}

} // namespace

std::string MsgArg::AsText() const {
    switch (m_kind) {
    case Kind::Text:
        return m_text;
    case Kind::Int:
        return std::to_string(m_int);
    case Kind::Real: {
        std::string out;
        AppendFormatted(out, "%f", m_real);
        return out;
    }
    }
    return std::string();
}

int64_t MsgArg::AsInt() const {
    switch (m_kind) {
    case Kind::Text:
        return ReadInt(m_text);
    case Kind::Int:
        return m_int;
    case Kind::Real:
        return RealToInt(m_real);
    }
    return 0;
}

double MsgArg::AsReal() const {
    switch (m_kind) {
    case Kind::Text:
        return std::strtod(m_text.c_str(), nullptr);
    case Kind::Int:
        return static_cast<double>(m_int);
    case Kind::Real:
        return m_real;
    }
    return 0.0;
}

MsgConversion ParseMsgConversion(std::string_view pattern, size_t at) {
    if (at >= pattern.size() || pattern[at] != '%')
        return {};
    size_t i = at + 1;
    auto digits = [&] {
        const size_t from = i;
        while (i < pattern.size() && IsDigit(pattern[i]))
            ++i;
        return i - from <= kMaxDigits;
    };
    if (i < pattern.size() && pattern[i] == '%')
        return {2, '%'};
    while (i < pattern.size() && std::strchr("-+ #0", pattern[i]) && pattern[i] != '\0')
        ++i;
    if (!digits())
        return {};
    if (i < pattern.size() && pattern[i] == '.') {
        ++i;
        if (!digits())
            return {};
    }
    if (i >= pattern.size())
        return {};
    const char letter = pattern[i];
    if (letter != 's' && letter != 'd' && letter != 'i' && letter != 'f')
        return {};
    return {i - at + 1, letter};
}

std::string FormatMsgText(std::string_view pattern, std::span<const MsgArg> args, MsgFormatCount* count) {
    MsgFormatCount tally;
    std::string out;
    out.reserve(pattern.size());
    size_t next = 0;
    for (size_t i = 0; i < pattern.size();) {
        const size_t percent = pattern.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        out.append(pattern.substr(i, percent - i));
        const MsgConversion conv = ParseMsgConversion(pattern, percent);
        if (conv.length == 0) {
            ++tally.unknown;
            out += '%';
            i = percent + 1;
            continue;
        }
        i = percent + conv.length;
        if (conv.letter == '%') {
            out += '%';
            continue;
        }
        if (next >= args.size()) {
            ++tally.unfilled;
            out.append(pattern.substr(percent, conv.length));
            continue;
        }
        const MsgArg& arg = args[next++];
        ++tally.filled;
        // Only checked flags, width and precision reach snprintf, and of the flags only those
        // the letter defines ("0" or "#" on a text, "#" on an integer are undefined in C).
        const std::string_view body = pattern.substr(percent + 1, conv.length - 2);
        const size_t flagsEnd = std::min(body.find_first_not_of("-+ #0"), body.size());
        std::string spec = "%";
        for (char c : body.substr(0, flagsEnd)) {
            const bool defined = conv.letter == 's' ? c == '-' : conv.letter == 'f' || c != '#';
            if (defined)
                spec += c;
        }
        spec.append(body.substr(flagsEnd));
        switch (conv.letter) {
        case 's':
            AppendFormatted(out, spec + "s", arg.AsText().c_str());
            break;
        case 'f':
            AppendFormatted(out, spec + "f", arg.AsReal());
            break;
        default:
            AppendFormatted(out, spec + "lld", static_cast<long long>(arg.AsInt()));
            break;
        }
    }
    if (count)
        *count = tally;
    return out;
}
