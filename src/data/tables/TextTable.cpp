/*
 * Reads text, number and tip files and splits them into fields, integers or lines. LoadTextTable
 * copies a file into a heap buffer, ParseTextTable cuts it in place, and the buffer passes to the
 * owner, so the field pointers live only as long as the owner keeps it. Number and tip tables copy
 * their values instead. The two tip lists are shared static state, loaded by the first query and
 * kept until a reload or ResetTipLists.
 */
#include "data/tables/TextTable.h"

#include "data/DataFile.h"
#include "data/DataHooks.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"

#include <climits>
#include <cstring>

namespace {

// The length test comes first, so a lone slash at the end of the content is not read past.
bool BeginsWithComment(const char* p, const char* end) { return end - p >= 2 && p[0] == '/' && p[1] == '/'; }

std::string LocalizedName(const char* fileName) {
    std::string name = fileName ? fileName : "";
    if (auto& loc = GetDataHooks().localizedPath)
        name = loc(name);
    return name;
}

/// The run-time library's decimal conversion: optional blanks and sign, digits up to the first
/// other byte; values beyond the 32-bit range stop at its ends.
int DecimalToInt(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    long long v = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        // Clamping at every digit keeps v from overflowing on long input. The cap is one above
        // INT_MAX so that -2147483648 still converts exactly, while 99999999999 ends at
        // 2147483647.
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        v = INT_MAX;
    return static_cast<int>(v);
}

// The flag tells a list that was loaded and has no tips from one not asked for yet.
struct TipList {
    bool loaded = false;
    std::vector<TipLines> tips;
};
TipList g_tipOfTheDay;
TipList g_guildTips;

/// The C run-time's text mode: CR LF becomes LF and Ctrl-Z ends the file.
std::string TextMode(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == 0x1A)
            break;
        // Only a carriage return directly before a line feed is dropped; a lone one stays in the
        // text.
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        out.push_back(c);
    }
    return out;
}

int LoadTipFile(TipList& list, bool guild) {
    // Set before the file is looked for, so a missing file leaves an empty list and later queries
    // do not try again.
    list.loaded = true;
    list.tips.clear();
    int service = DataServiceType();
    std::string content;
    // Service 0 takes both lists from here, service 19 only the tip of the day. The other cases
    // read a localized name, and their content is not passed through TextMode.
    bool clientFolder = service == 0 || (service == 19 && !guild);
    if (clientFolder) {
        const char* name;
        if (guild)
            name = "GuildTip.txt";
        else if (service == 0)
            name = "tipOfTheday.txt";
        else
            name = DataArabicInterface() ? "tipoftheday.txt" : "tipOfTheday_Eng.txt";
        // The run-time library opens an empty file like any other: it is read, with no tips in it.
        if (!DataFileExists(name, false, true))
            return 0;
        std::string raw;
        ReadDataFile(name, false, true, raw);
        content = TextMode(raw);
    } else {
        std::string name = LocalizedName(guild ? "GuildTip.txt" : "tipofday.txt");
        if (!ReadDataFile(name, true, false, content))
            return 0;
    }
    ParseTipText(content, list.tips);
    return 1;
}

} // namespace

// Ends each field by overwriting its '#' with a zero byte. For "a#b" and a line end, mode 0 gives
// only "a", while the other modes also keep the unfinished "b". Mode 2 adds a null after every
// field closed by '#', which marks it off from the next.
void ParseTextTable(char* content, size_t length, int mode, TextFieldList& fields) {
    char* const end = content + length;
    char* start = content;
    for (char* p = content; p < end; ++p) {
        char c = *p;
        // A line feed only restarts the field, so text that reaches it without a '#' or carriage
        // return is dropped.
        if (c == '\n') {
            start = p + 1;
        } else if (c == '\r') {
            *p = '\0';
            // The zero byte has to be written before this test: on an empty line start is p
            // itself, and it then reads as an empty text.
            if (mode != 0 && *start != '\0' && !BeginsWithComment(start, end))
                fields.push_back(start);
            start = p + 1;
        } else if (c == '#' && !BeginsWithComment(start, end)) {
            *p = '\0';
            // Empty fields are kept, because position matters: LoadMsgStringTable uses the index
            // as the message id. A '#' inside a comment adds nothing, since start stays on the
            // slashes until the line ends.
            fields.push_back(start);
            if (mode == 2)
                fields.push_back(nullptr);
            start = p + 1;
        }
    }
}

bool LoadTextTable(CharArrayVector& owner, TextFieldList& fields, const char* fileName, int mode) {
    fields.clear();
    if (fields.capacity() < 4096)
        fields.reserve(4096);
    std::string content;
    if (!ReadDataFile(LocalizedName(fileName), true, false, content))
        return false;
    auto buffer = std::make_unique<char[]>(content.size() + 1);
    std::memcpy(buffer.get(), content.data(), content.size());
    buffer[content.size()] = '\0';
    ParseTextTable(buffer.get(), content.size(), mode, fields);
    // Moving the pointer leaves the character array where it is, so the fields collected above
    // stay valid.
    owner.buffers.push_back(std::move(buffer));
    return true;
}

// Frees the text behind every field loaded with this owner, so those pointers must be replaced or
// dropped, as ResetMsgStringTable does beforehand.
void ClearCharArrayVector(CharArrayVector& owner) { owner.buffers.clear(); }

void ParseNumberTable(std::string_view content, std::vector<int>& numbers) {
    const char* p = content.data();
    const char* const end = p + content.size();
    const char* start = p;
    while (p < end) {
        char c = *p;
        // Comments are recognised at any position, not just at a line start. The skip stops on the
        // line end, and digits directly in front of the slashes are discarded.
        if (BeginsWithComment(p, end)) {
            while (p < end && *p != '\r' && *p != '\n')
                ++p;
            start = p;
            continue;
        }
        if (c == ' ' || c == '\t') {
            // A number counts only when a blank or tab follows: "10 20" and a line end gives just
            // 10. Two blanks in a row add a 0 for the empty text between them.
            numbers.push_back(DecimalToInt(start, p));
            start = p + 1;
        } else if (c == '\r' || c == '\n') {
            start = p + 1;
        }
        ++p;
    }
}

bool LoadNumberTable(std::vector<int>& numbers, const char* fileName) {
    numbers.clear();
    std::string content;
    if (!ReadDataFile(LocalizedName(fileName), true, false, content)) {
        plat::MessageBox("ErrorMessage", "Can't open file", plat::MB_OK);
        return false;
    }
    ParseNumberTable(content, numbers);
    numbers.shrink_to_fit();
    return true;
}

char* LowerAscii(char* text) {
    if (!text)
        return text;
    unsigned cp = plat::codepage::Current();
    char* end = text + std::strlen(text);
    for (char* p = text; p < end;) {
        // Steps over whole characters, because the second byte of a double-byte character can lie
        // between 'A' and 'Z' and must stay unchanged.
        size_t n = plat::codepage::CharLength(cp, p, end);
        if (n == 1 && *p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p - 'A' + 'a');
        p += n;
    }
    return text;
}

void LowerAscii(std::string& text) {
    unsigned cp = plat::codepage::Current();
    const char* base = text.data();
    const char* end = base + text.size();
    for (const char* p = base; p < end;) {
        size_t n = plat::codepage::CharLength(cp, p, end);
        // Replacing single bytes keeps the length, so base and end remain valid during the loop.
        if (n == 1 && *p >= 'A' && *p <= 'Z')
            text[static_cast<size_t>(p - base)] = static_cast<char>(*p - 'A' + 'a');
        p += n;
    }
}

// A line feed ends a line, and '#' ends both the line and the tip. "A", line feed, "B#", line
// feed, "C#" gives the tips {A, B} and {empty, C}, as the line feed behind the first '#' opens the
// next tip with an empty line. Text after the last '#' is dropped.
void ParseTipText(std::string_view content, std::vector<TipLines>& tips) {
    TipLines tip;
    std::string line;
    for (char c : content) {
        if (c == '\n') {
            tip.push_back(std::move(line));
            // A moved-from string has no guaranteed content, so it is cleared before it collects
            // the next line.
            line.clear();
        } else if (c == '#') {
            tip.push_back(std::move(line));
            line.clear();
            tips.push_back(std::move(tip));
            tip.clear();
        } else {
            line.push_back(c);
        }
    }
}

int LoadTipOfTheDay() { return LoadTipFile(g_tipOfTheDay, false); }

int ReadTextLines() { return LoadTipFile(g_guildTips, true); }

const TipLines* GetTipOfTheDay(int index) {
    if (!g_tipOfTheDay.loaded)
        LoadTipOfTheDay();
    auto& tips = g_tipOfTheDay.tips;
    if (tips.empty())
        return nullptr;
    // An index outside the list falls back to the first tip. The returned pointer is good until
    // the list is loaded again or reset.
    if (index < 0 || static_cast<size_t>(index) >= tips.size())
        index = 0;
    return &tips[static_cast<size_t>(index)];
}

int GetTipOfTheDayCount() {
    if (!g_tipOfTheDay.loaded)
        LoadTipOfTheDay();
    return static_cast<int>(g_tipOfTheDay.tips.size());
}

int GetGuildTips(std::vector<TipLines>& out) {
    if (!g_guildTips.loaded)
        ReadTextLines();
    // The caller gets its own copy, which a later reload does not touch.
    out = g_guildTips.tips;
    return static_cast<int>(out.size());
}

void ResetTipLists() {
    // A fresh list also clears the loaded flag, so the next query reads the file again.
    g_tipOfTheDay = TipList{};
    g_guildTips = TipList{};
}
