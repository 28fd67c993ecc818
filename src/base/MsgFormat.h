#pragma once
/// The one formatter for message texts, Lua lines and other patterns that data supplies: a
/// pattern is never handed to printf, so an edited message table cannot read a missing argument,
/// run past the end of the text or overflow a buffer.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

/// One value for a conversion. A text read by "%d" or "%f" is read as a decimal number (what
/// atoi and atof would give); a number read by "%s" is written in decimal.
class MsgArg {
  public:
    enum class Kind : uint8_t { Text, Int, Real };

    MsgArg(const char* text) : m_kind(Kind::Text), m_text(text ? text : "") {}
    MsgArg(std::string_view text) : m_kind(Kind::Text), m_text(text) {}
    MsgArg(const std::string& text) : m_kind(Kind::Text), m_text(text) {}
    MsgArg(int value) : m_kind(Kind::Int), m_int(value) {}
    MsgArg(unsigned value) : m_kind(Kind::Int), m_int(value) {}
    MsgArg(long value) : m_kind(Kind::Int), m_int(value) {}
    MsgArg(long long value) : m_kind(Kind::Int), m_int(value) {}
    MsgArg(double value) : m_kind(Kind::Real), m_real(value) {}

    Kind GetKind() const { return m_kind; }
    /// The value as "%s", "%d" and "%f" read it.
    std::string AsText() const;
    int64_t AsInt() const;
    double AsReal() const;

  private:
    Kind m_kind;
    std::string m_text;
    int64_t m_int = 0;
    double m_real = 0.0;
};

/// One conversion of a pattern: "%", flags from "-+ #0", width digits, "." and precision digits,
/// then "s", "d" ("i" reads as "d") or "f"; "%%" is the letter '%'.
struct MsgConversion {
    size_t length = 0; ///< bytes from the "%" through the letter; 0 when no conversion begins there
    char letter = 0;
};
/// The conversion that begins at `at` (which should hold a "%"). A bare "%", one whose letter is
/// none of the above, and one whose width or precision has more than three digits begin none.
MsgConversion ParseMsgConversion(std::string_view pattern, size_t at);

/// What a formatting did with its arguments.
struct MsgFormatCount {
    size_t filled = 0;   ///< conversions given an argument (= arguments used)
    size_t unfilled = 0; ///< conversions left as they stand for want of an argument
    size_t unknown = 0;  ///< "%" signs that begin no conversion, copied as they stand
};

/// The pattern with its conversions filled from the arguments in order. A "%" that begins no
/// conversion, and a conversion past the last argument, are copied as they stand; arguments left
/// over are unused.
std::string FormatMsgText(std::string_view pattern, std::span<const MsgArg> args,
                          MsgFormatCount* count = nullptr);
inline std::string FormatMsgText(std::string_view pattern, std::initializer_list<MsgArg> args,
                                 MsgFormatCount* count = nullptr) {
    return FormatMsgText(pattern, std::span<const MsgArg>(args.begin(), args.size()), count);
}
