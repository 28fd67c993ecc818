#pragma once
/// Small text helpers used across the client: the general formatter, number grouping, escapes,
/// case folding that leaves double-byte characters alone, and hexadecimal reading.
#include <cstdint>
#include <string>

/// printf-style formatting into `out` (which is returned). Results of 4096 bytes or more are cut
/// to the last whole character below that size.
std::string& FormatString(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Writes `value` in decimal with ',' between groups of three digits (-1234 → "-1,234").
/// The buffer must hold 15 bytes.
char* FormatIntWithCommas(int value, char* buffer);
/// The same for 64-bit values into a buffer of `size` bytes; when the grouped text does not
/// fit, the buffer holds an empty text.
char* FormatInt64WithCommas(int64_t value, char* buffer, size_t size);

/// In place: "\r" → carriage return, then "\n" → line feed, then "\"" → '"'.
void UnescapeString(char* text);
void UnescapeString(std::string& text);

/// In place: ASCII upper-case letters become lower case; both bytes of a double-byte character
/// (a byte with the high bit set and the byte after it) are left as they are.
void ToLowerString(char* text);
void ToLowerString(std::string& text);

/// The last occurrence of `ch` in the zero-terminated text, or null.
char* FindLastChar(char* text, char ch);
const char* FindLastChar(const char* text, char ch);

/// Reads "0x"-prefixed hexadecimal text from its last character back to its third; a character
/// that is no hexadecimal digit counts as a zero digit.
int ParseHex(const char* text);

/// The program's own words (those it draws without a message id, such as a button caption) in the
/// player's language, as its dialogs came in two languages for the system to choose: the Korean
/// words (UTF-8, given as CP949) when the system's message language is Korean, else the English.
std::string SystemLanguageText(const char* koreanUtf8, const char* english);
/// Whether the system's message language (LC_ALL, LC_MESSAGES, LANG) is Korean.
bool SystemLanguageIsKorean();
/// The title of the program's message boxes: "메시지" (as CP949) or "Message", by the system's
/// message language.
const char* BoxTitle();
