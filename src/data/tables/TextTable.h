#pragma once
/// The client's plain-text tables: '#'-separated field tables, whitespace-separated number lists,
/// the tip files, and code-page-aware ASCII lower-casing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Owner of the contents of the tables read through it; the field pointers handed out point into
/// these contents and stay valid until `ClearCharArrayVector`.
struct CharArrayVector {
    std::vector<std::unique_ptr<char[]>> buffers;
};

/// Field list of one table read; mode 2 puts null entries after '#'-terminated fields.
using TextFieldList = std::vector<const char*>;

/// Splits a zero-terminated content of `length` bytes in place (it keeps the field texts).
/// Mode 0: '#'-terminated fields; 1: also whole lines; 2: fields each followed by a null, and lines.
void ParseTextTable(char* content, size_t length, int mode, TextFieldList& fields);

/// Reads a table through the language's localised path and the file layer (under "data\");
/// false when the file cannot be opened (fields then empty).
bool LoadTextTable(CharArrayVector& owner, TextFieldList& fields, const char* fileName, int mode);
void ClearCharArrayVector(CharArrayVector& owner);

/// Integers each followed by a blank or tab; "//" comments run to the end of the line.
void ParseNumberTable(std::string_view content, std::vector<int>& numbers);
/// Reads a number table; a missing file shows "Can't open file" and gives false.
bool LoadNumberTable(std::vector<int>& numbers, const char* fileName);

/// Turns single-byte upper-case letters into lower case, stepping by code-page characters.
char* LowerAscii(char* text);
void LowerAscii(std::string& text);

/// One tip: its lines.
using TipLines = std::vector<std::string>;

/// Splits a tip file: a line feed ends a line, '#' ends a line and the tip.
void ParseTipText(std::string_view content, std::vector<TipLines>& tips);

/// Loads the tips of the day (and sets the loaded flag); 1 when a file was read, else 0.
int LoadTipOfTheDay();
/// Loads the guild tips; 1 when a file was read, else 0.
int ReadTextLines();
/// The tip of the day of an index (the first when out of range), null when there is none.
const TipLines* GetTipOfTheDay(int index);
/// The number of tips of the day (loading them on first use).
int GetTipOfTheDayCount();
/// A copy of all guild tips; answers their count.
int GetGuildTips(std::vector<TipLines>& out);
/// Forgets both tip lists so the next getter loads again (language switch, tests).
void ResetTipLists();
