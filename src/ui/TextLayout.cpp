/*
 * Wraps, cuts and strips text that carries colour codes, charset tags and link tags, counting in
 * bytes but stepping by whole characters. Both wrappers append to the caller's list and, once the
 * lines are cut, repeat the text's charset tag on the later ones. The tag functions search for an
 * opening and the next closing tag and stop at the first span left unclosed. ExtractLinks measures
 * the text around the links with RemoveInfoBlocks, so the two must agree on what is hidden.
 */
#include "ui/TextLayout.h"

#include "3dlib/TextDC.h"
#include "data/tables/ItemRecord.h"
#include "ui/UIWindow.h"
#include "ui/markup/TagNames.h"

#include <cstring>

namespace {

/// The charset tag of a text (three bytes), or empty when it has none or tags are off.
std::string CharsetTagOf(const char* text, int len) {
    const int at = FindCharsetTag(text, len);
    // An offset that leaves fewer than three bytes gives the empty string, so the copy stays
    // within len.
    return at + 3 <= len ? std::string(text + at, 3) : std::string();
}

// Lines before `first` were in the list before this call and the line at `first` opens the text,
// so tagging starts one after it. The tag is added after wrapping and does not count against the
// byte budget.
void AddTagToLaterLines(std::vector<std::string>& lines, size_t first, const std::string& tag,
                        bool afterCode) {
    if (tag.empty())
        return;
    for (size_t i = first + 1; i < lines.size(); ++i) {
        std::string& l = lines[i];
        // A colour code takes 7 bytes; with afterCode the tag goes behind it, so that the code
        // still opens the line.
        const size_t at = afterCode && IsColorCode(l.data(), l.data() + l.size()) ? 7 : 0;
        l.insert(at, tag);
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Null or empty text adds no line, and lines already in the list stay in front of the new ones.
void WrapTextToLines(const char* text, std::vector<std::string>& lines, int maxBytes) {
    if (!text)
        return;
    const size_t first = lines.size();
    const int len = static_cast<int>(std::strlen(text));
    const char* end = text + len;
    const char* lineStart = text;
    const char* cursor = text;
    const char* brk = text;
    // brk is the place after the last blank run, or the line's start when there was none. With
    // maxBytes 6, "abc defg" reaches the budget after "e" while brk is 4: "abc " is stored, the
    // next line starts at "d", and the cursor goes on from where it was.
    while (cursor < end) {
        cursor = UICharNext(cursor, end);
        while (cursor < end && *cursor == ' ') {
            ++cursor;
            brk = cursor;
        }
        const bool atLineFeed = cursor < end && *cursor == '\n';
        if (cursor - lineStart >= maxBytes || atLineFeed) {
            if (atLineFeed) {
                // Breaking in front of the line feed leaves it as the next line's first byte;
                // stepping over it keeps it from ending that line again.
                brk = cursor;
                ++cursor;
            }
            if (brk > lineStart) {
                lines.emplace_back(lineStart, brk);
                lineStart = brk;
            } else {
                // No blank since the line began: the cut falls at the cursor, which stands between
                // two characters.
                lines.emplace_back(lineStart, cursor);
                lineStart = cursor;
            }
        }
    }
    if (lineStart < end)
        lines.emplace_back(lineStart, end);
    AddTagToLaterLines(lines, first, CharsetTagOf(text, len), false);
}

// Returns the bytes used, so the caller can step over the token: the marker followed by "123"
// gives 9 + 3 = 12. Nine digits stay within an int. Without a digit the result is 0 and *itemId is
// left alone; itemId may be null.
int ParseItemIdToken(const char* p, const char* end, int* itemId) {
    static const char kToken[] = "^nItemID^";
    const size_t n = sizeof kToken - 1;
    if (!p || end - p < static_cast<ptrdiff_t>(n) || std::memcmp(p, kToken, n) != 0)
        return 0;
    const char* d = p + n;
    int id = 0, digits = 0;
    // Nine digits at most: a longer run reads its first nine, the rest stays text.
    while (d < end && digits < 9 && IsDigit(*d)) {
        id = id * 10 + (*d - '0');
        ++d;
        ++digits;
    }
    if (digits == 0)
        return 0;
    if (itemId)
        *itemId = id;
    return static_cast<int>(d - p);
}

// Runs as one pass in which lineStart, brk and budgetEnd describe the open line. Breaks that the
// text demands (CR, line feed, item token) store the line and continue at once; the others wait
// for the budget test at the loop's end.
void WrapTextToLinesEx(const char* text, std::vector<std::string>& lines, int maxBytes, bool breakAtCR) {
    if (!text)
        return;
    const size_t first = lines.size();
    const int len = static_cast<int>(std::strlen(text));
    const char* end = text + len;
    const char* lineStart = text;
    const char* cursor = text;
    // The budget's end as an offset into the text: a large budget must not make a pointer past it.
    int64_t budgetEnd = maxBytes;
    const char* brk = lineStart;
    // The three values change together: a break point or budget left over from the previous line
    // would cut the new one in the wrong place.
    auto startLine = [&](const char* at) {
        lineStart = at;
        brk = at;
        budgetEnd = (at - text) + static_cast<int64_t>(maxBytes);
    };
    while (cursor < end) {
        if (breakAtCR && *cursor == '\r') {
            lines.emplace_back(lineStart, cursor);
            ++cursor;
            // Line feeds right after the CR belong to the same break, so a CR LF pair does not
            // leave an extra empty line.
            while (cursor < end && *cursor == '\n')
                ++cursor;
            startLine(cursor);
            continue;
        }
        // A line feed belongs to no line: drawn at a line's start it shows as a blank. One at the
        // start of a line (a second line feed in a row, or the text's first byte) ends an empty line.
        if (*cursor == '\n' && cursor == lineStart) {
            lines.emplace_back(lineStart, cursor);
            startLine(++cursor);
            continue;
        }
        int itemId = 0;
        if (IsColorCode(cursor, end)) {
            // The code is stepped over whole and the budget grows by the same 7 bytes: with
            // maxBytes 10, a line holding one code may take 17.
            cursor += 7;
            budgetEnd += 7;
        } else if (const int tokenLen = ParseItemIdToken(cursor, end, &itemId)) {
            // The text before the token closes its line, even when that line is empty. "a", a
            // token and "b" give three lines: "a", the item's name, "b". The name is stored whole,
            // whatever its length, and id 0 drops the token without adding a name.
            lines.emplace_back(lineStart, cursor);
            cursor += tokenLen;
            if (itemId != 0) {
                CItemRecord item;
                item.SetItemId(itemId);
                std::string name;
                item.GetBaseName(name);
                lines.push_back(name);
            }
            startLine(cursor);
            continue;
        } else {
            cursor = UICharNext(cursor, end);
        }
        while (cursor < end && *cursor == ' ') {
            ++cursor;
            brk = cursor;
        }
        // A break may also follow "]", which keeps the bracket on the line of the span it closes.
        while (cursor < end && *cursor == ']') {
            ++cursor;
            brk = cursor;
        }
        if (cursor < end && *cursor == '[') {
            const char* close =
                static_cast<const char*>(std::memchr(cursor, ']', static_cast<size_t>(end - cursor)));
            // A "[" that is never closed is wrapped like ordinary text.
            if (close) {
                // The span counts both brackets. With maxBytes 20, a span of 8 bytes at offset 15
                // of the first line would end at 23, so brk and budgetEnd both become 15 and the
                // test below ends the line there. A span of 20 bytes or more could not gain from
                // moving and is broken as it comes.
                const ptrdiff_t span = close - cursor + 1;
                // A span that would cross the budget but fits on a line of its own moves to the
                // next line: the line ends before its "[" (never inside a character).
                if ((cursor - text) + span > budgetEnd && span < maxBytes && cursor > lineStart) {
                    brk = cursor;
                    budgetEnd = cursor - text;
                }
            }
        }
        const bool atLineFeed = cursor < end && *cursor == '\n';
        if (cursor - text >= budgetEnd || atLineFeed) {
            const char* lineEnd = brk;
            // A line feed ends the line at the cursor whatever brk says, since the text up to it
            // is still within the line.
            if (atLineFeed) {
                lines.emplace_back(lineStart, cursor);
                startLine(++cursor);
                continue;
            }
            if (lineEnd > lineStart) {
                lines.emplace_back(lineStart, lineEnd);
                startLine(lineEnd);
            } else {
                lines.emplace_back(lineStart, cursor);
                startLine(cursor);
            }
        }
    }
    // The rest after the last break; a text that ended exactly at a break leaves nothing here.
    if (lineStart < end)
        lines.emplace_back(lineStart, end);
    // Lines here may open with a colour code, so the tag goes behind it.
    AddTagToLaterLines(lines, first, CharsetTagOf(text, len), true);
}

std::string CutTextToBytes(const char* text, int maxBytes) {
    if (!text)
        return {};
    const size_t len = std::strlen(text);
    // A negative budget means no limit.
    if (maxBytes < 0 || len <= static_cast<size_t>(maxBytes))
        return text;
    const char* end = text + len;
    const char* p = text;
    // p only moves on when the whole next character fits: with two-byte characters and maxBytes 3,
    // it stops at 2.
    while (p < end) {
        const char* n = UICharNext(p, end);
        if (n - text > maxBytes)
            break;
        p = n;
    }
    return p == text ? std::string(text) : std::string(text, p);
}

// Codes are looked for only where a character starts, so the second byte of a two-byte character
// is not taken for the start of a code.
std::string StripColorCodes(std::string_view text) {
    std::string out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        if (IsColorCode(p, end)) {
            p += 7;
            continue;
        }
        const char* n = UICharNext(p, end);
        out.append(p, n);
        p = n;
    }
    return out;
}

std::string StripColorCodesN(const char* text, int length) {
    if (!text || length <= 0)
        return {};
    // The length is an upper limit: a terminator found earlier ends the text.
    const int len = static_cast<int>(strnlen(text, static_cast<size_t>(length)));
    const char* end = text + len;
    const std::string tag = CharsetTagOf(text, len);
    std::string out;
    const char* p = text;
    while (p < end) {
        // Codes in a row are skipped one by one before a piece is copied, so no tag is written for
        // an empty piece between them.
        if (IsColorCode(p, end)) {
            p += 7;
            continue;
        }
        const char* e = FindColorCode(p, end);
        out += tag;
        out.append(p, e);
        p = e;
    }
    return out;
}

// pos marks the first byte not yet copied. With opening "(" and closing ")", "x(y)z" copies "x",
// then "y", and the tail "z". Enclosed text is not searched again, so an opening tag nested in it
// stays. An empty opening or closing tag leaves the text unchanged.
std::string StripTagPair(std::string_view text, std::string_view opening, std::string_view closing) {
    if (opening.empty() || text.find(opening) == std::string_view::npos)
        return std::string(text);
    std::string out;
    size_t pos = 0;
    for (;;) {
        const size_t open = text.find(opening, pos);
        if (open == std::string_view::npos)
            break;
        const size_t inner = open + opening.size();
        const size_t close = closing.empty() ? std::string_view::npos : text.find(closing, inner);
        if (close == std::string_view::npos)
            break; // an unclosed tag stays as it is, with the rest of the text
        out.append(text.substr(pos, open - pos));
        out.append(text.substr(inner, close - inner));
        pos = close + closing.size();
    }
    out.append(text.substr(pos));
    return out;
}

// Each of these removes its own tag pair only; an info block inside a link remains until
// RemoveInfoBlocks takes it out.
std::string StripItemTags(std::string_view t) { return StripTagPair(t, tags::kItem, tags::kItemEnd); }
std::string StripNaviTags(std::string_view t) { return StripTagPair(t, tags::kNavi, tags::kNaviEnd); }
std::string StripQuestTags(std::string_view t) { return StripTagPair(t, tags::kQuest, tags::kQuestEnd); }
std::string StripTipboxTags(std::string_view t) { return StripTagPair(t, tags::kTipbox, tags::kTipboxEnd); }
std::string StripUrlTags(std::string_view t) { return StripTagPair(t, tags::kUrl, tags::kUrlEnd); }

// The scan is that of StripTagPair, but the content goes as well. A block ends at the first
// closing tag, so blocks do not nest.
std::string RemoveInfoBlocks(std::string_view text) {
    const std::string_view open = tags::kInfo, close = tags::kInfoEnd;
    std::string out;
    size_t pos = 0;
    for (;;) {
        const size_t o = text.find(open, pos);
        if (o == std::string_view::npos)
            break;
        const size_t c = text.find(close, o + open.size());
        if (c == std::string_view::npos)
            break; // an unclosed block stays as it is
        out.append(text.substr(pos, o - pos));
        pos = c + close.size();
    }
    out.append(text.substr(pos));
    return out;
}

// Opening tags alone decide, so the answer is also true for a span that is never closed.
bool HasDataLinkTag(std::string_view text) {
    for (const char* t : {tags::kUrl, tags::kItem, tags::kTipbox, tags::kNavi, tags::kItemL, tags::kQuest})
        if (text.find(t) != std::string_view::npos)
            return true;
    return false;
}

// The result is never longer than the input. A backslash before another character, or at the very
// end, is kept; two backslashes and an "n" give one backslash and a line feed.
std::string UnescapeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'r')) {
            out += text[i + 1] == 'n' ? '\n' : '\r';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Appends to `links` without clearing it. "ab", a link showing "cd", "e" and a link showing "f"
// give positions 2 and 5, the offsets in "abcdef". Only this tag pair and info blocks are left out
// of the count: colour codes and other tags count as bytes, so positions fit a text that still
// holds them.
void ExtractLinks(std::string_view text, std::string_view opening, std::string_view closing,
                  std::vector<STextLink>& links) {
    if (opening.empty() || closing.empty())
        return;
    size_t open = text.find(opening);
    if (open == std::string_view::npos)
        return;
    int64_t position = static_cast<int64_t>(RemoveInfoBlocks(text.substr(0, open)).size());
    const std::string_view info = tags::kInfo, infoEnd = tags::kInfoEnd;
    while (open != std::string_view::npos) {
        const size_t inner = open + opening.size();
        const size_t close = text.find(closing, inner);
        if (close == std::string_view::npos)
            return; // an unclosed span is no link
        const std::string_view enclosed = text.substr(inner, close - inner);
        STextLink link;
        link.position = static_cast<int32_t>(position);
        const size_t i = enclosed.find(info);
        if (i == std::string_view::npos) {
            link.display = std::string(enclosed);
        } else {
            link.display = std::string(enclosed.substr(0, i));
            const size_t from = i + info.size();
            const size_t to = enclosed.find(infoEnd, from);
            // Without an end tag the payload is the rest of the span. Text after the end tag is in
            // neither display nor payload, and adds nothing to the position.
            link.payload = std::string(enclosed.substr(from, to == std::string_view::npos ? to : to - from));
        }
        // The position moves past the display text here and past the text up to the next link
        // below, ready for that link.
        position += static_cast<int64_t>(link.display.size());
        links.push_back(std::move(link));
        const size_t after = close + closing.size();
        open = text.find(opening, after);
        const size_t between = (open == std::string_view::npos ? text.size() : open) - after;
        if (open != std::string_view::npos)
            position += static_cast<int64_t>(RemoveInfoBlocks(text.substr(after, between)).size());
    }
}

void ExtractNaviLinks(std::string_view t, std::vector<STextLink>& l) {
    ExtractLinks(t, tags::kNavi, tags::kNaviEnd, l);
}
void ExtractTipboxLinks(std::string_view t, std::vector<STextLink>& l) {
    ExtractLinks(t, tags::kTipbox, tags::kTipboxEnd, l);
}
void ExtractUrlLinks(std::string_view t, std::vector<STextLink>& l) {
    ExtractLinks(t, tags::kUrl, tags::kUrlEnd, l);
}
