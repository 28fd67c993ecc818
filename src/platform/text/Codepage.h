#pragma once
/// Multi-byte text of the service's code page (CP949 by default) and its conversion at the
/// platform boundary. Inside the client every text is code-page bytes; UTF-8 and UTF-16 appear
/// only where a text meets SDL, FreeType, the terminal or the disk.
#include <string>
#include <string_view>

namespace plat::codepage {

/// The client's code page (949, 932, 936, 950, 1252, 874, 1250..1258, 65001).
unsigned Current();
void SetCurrent(unsigned cp);

/// Converts code-page bytes to UTF-8. Bytes that do not form a character become U+FFFD; never fails.
std::string ToUtf8(std::string_view text, unsigned cp);
inline std::string ToUtf8(std::string_view text) { return ToUtf8(text, Current()); }
/// Converts UTF-8 to code-page bytes. Characters the code page lacks become '?'; never fails.
std::string FromUtf8(std::string_view utf8, unsigned cp);
inline std::string FromUtf8(std::string_view utf8) { return FromUtf8(utf8, Current()); }
/// The same through UTF-16 (the input method, the spreadsheet reader).
std::u16string ToUtf16(std::string_view text, unsigned cp);
std::string FromUtf16(std::u16string_view text, unsigned cp);
/// Strict conversion: false when any character is missing from the code page or the UTF-8 is bad.
bool TryFromUtf8(std::string_view utf8, unsigned cp, std::string& out);
/// Length of the UTF-8 sequence that begins with b (1 for a stray byte).
size_t Utf8SequenceLength(unsigned char b);

/// True when b begins a two-byte character in the code page.
bool IsLeadByte(unsigned cp, unsigned char b);
/// The next character after p, never past end (a lead byte at the very end counts alone).
const char* CharNext(unsigned cp, const char* p, const char* end);
/// Length in bytes of the character at p (1 or 2), bounded by end.
size_t CharLength(unsigned cp, const char* p, const char* end);
/// How many leading bytes of `text` hold whole characters within `maxBytes`: a character that
/// would cross the limit is left out whole.
size_t WholeCharsWithin(unsigned cp, std::string_view text, size_t maxBytes);

/// Lower-case letters of UTF-16 text for comparisons without case: Latin (with Latin-1 and
/// Latin Extended-A), Greek, Cyrillic and the full-width Latin letters; other characters stay.
std::u16string FoldCase(std::u16string_view text);
/// Whether `text` contains `part` without regard to case, both in the code page (an empty part
/// is contained in any text).
bool ContainsNoCase(std::string_view text, std::string_view part, unsigned cp);

/// Korean literals are written in UTF-8 in the source and reach the client through this one helper.
inline std::string K(std::string_view utf8) { return FromUtf8(utf8, 949); }

} // namespace plat::codepage
