// Wrapping, cutting and fitting texts to pixel widths in a window's measuring font.
#include "app/ClientInfo.h"
#include "platform/text/Hex.h"
#include "platform/text/Codepage.h"
#include "ui/TextMeasure.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <cstring>

namespace {


// Splits or shortens text by walking it with UICharNext, so that a character is not cut in two,
// and measuring the pieces through the window's bitmap. The wrapping methods differ in what ends a
// line, in whether break bytes stay in it and in whether earlier lines are kept. The cutting
// methods add three dots; FitTextToWidth removes UTF-16 units from the end and converts with the
// code page chosen here, which is g_codePage when positive and the current one otherwise.
unsigned TextCodePage() {
    return g_codePage > 0 ? static_cast<unsigned>(g_codePage) : plat::codepage::Current();
}

} // namespace

// Appends to lines without clearing them. Null text, empty text and text that measures 0 add
// nothing.
void UIWindow::WrapTextToWidth(const char* text, std::vector<std::string>& lines, int width) {
    if (!text)
        return;
    const int len = static_cast<int>(std::strlen(text));
    UITextMeasurer m(m_dc.get(), 0, 12, 0);
    if (len == 0 || m.Width(text, len) == 0)
        return;
    const char* end = text + len;
    const int codeWidth = m.Width("^000000", 7);
    const char* lineStart = text;
    while (lineStart < end) {
        const char* p = lineStart;
        const char* lineEnd = end;
        const char* next = end;
        int lineWidth = 0;
        while (p < end) {
            const char* n = UICharNext(p, end);
            if (n - p == 1 && (*p == '\r' || *p == '\n')) {
                // The line keeps its break byte; the LF of a CR LF pair goes with it.
                lineEnd = n;
                next = (*p == '\r' && n < end && *n == '\n') ? n + 1 : n;
                break;
            }
            const int before = lineWidth;
            lineWidth += m.Width(p, static_cast<int>(n - p));
            bool breakBefore = false;
            if (*p == '^' && end - p >= 7) {
                int colour = 0;
                for (int i = 1; i <= 6; ++i)
                    colour = colour * 16 + std::max(0, plat::HexDigit(p[i]));
                // The code's full width is taken off at its '^', and its seven characters are then
                // added back one by one, so it takes no room. At 6 pixels a character, the sum
                // goes to -36 after '^' and is 0 again after the last digit. Six places that come
                // to 0 count as a code just for the exact text ^000000.
                if (colour != 0 || std::memcmp(p, "^000000", 7) == 0)
                    lineWidth -= codeWidth;
            } else if (*p == '[') {
                if (const void* close = std::memchr(p, ']', static_cast<size_t>(end - p))) {
                    const int span = m.Width(p, static_cast<int>(static_cast<const char*>(close) - p));
                    // Moves a bracketed part to the next line if it fits there whole. With width
                    // 100 and 80 used, a span of 30 moves down, while a span of 120 is broken
                    // inside like other text.
                    if (before + span > width && span <= width)
                        breakBefore = true;
                }
            }
            if (breakBefore || lineWidth > width) {
                // A character wider than the whole width stands alone on its line.
                if (p == lineStart) {
                    lineEnd = next = n;
                } else {
                    lineEnd = next = p;
                }
                break;
            }
            p = n;
        }
        lines.emplace_back(lineStart, lineEnd);
        lineStart = next;
    }
}

// Colour codes and brackets have no special meaning here, and a lone LF is measured like other
// characters. breakFlags gets one entry per added line: 1 when a CR ended it, 0 when it was
// wrapped or is the last piece.
void UIWindow::WrapTextPlain(const char* text, std::vector<std::string>& lines, std::vector<int>& breakFlags,
                             int width) {
    if (!text)
        return;
    const int len = static_cast<int>(std::strlen(text));
    UITextMeasurer m(m_dc.get(), 0, 12, 0);
    if (len == 0 || m.Width(text, len) == 0)
        return;
    const char* end = text + len;
    const char* lineStart = text;
    while (lineStart < end) {
        const char* p = lineStart;
        int lineWidth = 0;
        int flag = 0;
        const char* lineEnd = end;
        while (p < end) {
            const char* n = UICharNext(p, end);
            if (*p == '\r') {
                lineEnd = (n < end && *n == '\n') ? n + 1 : n;
                flag = 1;
                break;
            }
            lineWidth += m.Width(p, static_cast<int>(n - p));
            if (lineWidth > width) {
                lineEnd = p == lineStart ? n : p;
                break;
            }
            p = n;
        }
        lines.emplace_back(lineStart, lineEnd);
        breakFlags.push_back(flag);
        lineStart = lineEnd;
    }
}

// Clears lines first. A line feed or the two characters backslash and n end a line, and neither is
// stored in it.
std::vector<int> UIWindow::WrapTextToList(const char* text, std::vector<std::string>& lines, int width,
                                          int font, int size, int weight) {
    lines.clear();
    std::vector<int> widths;
    if (!text)
        return widths;
    const char* end = text + std::strlen(text);
    UITextMeasurer m(m_dc.get(), font, size, weight);
    std::string line;
    int lineWidth = 0;
    bool fresh = true;
    for (const char* p = text; p < end;) {
        if (*p == '\n' || (end - p >= 2 && p[0] == '\\' && p[1] == 'n')) {
            p += *p == '\n' ? 1 : 2;
            lines.push_back(line);
            widths.push_back(lineWidth);
            line.clear();
            lineWidth = 0;
            fresh = true;
            continue;
        }
        const char* n = UICharNext(p, end);
        const int w = m.Width(p, static_cast<int>(n - p));
        // The check for an empty line lets a character wider than width stand alone, without an
        // empty line before it.
        if (lineWidth + w > width && !line.empty()) {
            lines.push_back(line);
            widths.push_back(lineWidth);
            line.clear();
            lineWidth = 0;
        }
        line.append(p, n);
        lineWidth += w;
        fresh = false;
        p = n;
    }
    // Text that ends in a break adds no empty last line: "ab" with a line feed gives just "ab".
    if (!fresh)
        lines.push_back(line);
    return widths;
}

// Returns true when the text was broken up. Text that fits is appended whole, with its line feeds
// still in it.
bool UIWindow::WrapTextToList(const char* text, int width, std::vector<std::string>& lines) {
    if (!text)
        return false;
    const char* end = text + std::strlen(text);
    UITextMeasurer m(m_dc.get(), 0, 12, 0);
    if (m.Width(text, static_cast<int>(end - text)) <= width) {
        lines.emplace_back(text);
        return false;
    }
    std::string line;
    for (const char* p = text; p < end;) {
        if (*p == '\n') {
            lines.push_back(line);
            line.clear();
            ++p;
            continue;
        }
        // A double-byte character is measured whole with the line before it.
        const char* n = UICharNext(p, end);
        const std::string wider = line + std::string(p, n);
        if (!line.empty() && m.Width(wider.c_str(), static_cast<int>(wider.size())) > width) {
            lines.push_back(line);
            line.assign(p, n);
        } else {
            line = wider;
        }
        p = n;
    }
    if (!line.empty())
        lines.push_back(line);
    return true;
}

// Keeps the longest start that fits together with the dots. With width 50, dots 9 wide and
// characters 10 wide, room is 41 and four characters stay. If not even one fits, the text is
// returned whole and may be wider than width.
std::string UIWindow::CutTextToWidth(const char* text, int width, int font, int size, int weight) {
    if (!text)
        return {};
    const int len = static_cast<int>(std::strlen(text));
    UITextMeasurer m(m_dc.get(), font, size, weight);
    if (m.Width(text, len) <= width)
        return text;
    const int room = width - m.Width("...", 3);
    const char* end = text + len;
    const char* p = text;
    int used = 0;
    while (p < end) {
        const char* n = UICharNext(p, end);
        const int w = m.Width(p, static_cast<int>(n - p));
        if (used + w > room)
            break;
        used += w;
        p = n;
    }
    if (p == text)
        return text;
    return std::string(text, p) + "...";
}

// out is cleared before text is read, so text must not point into out. The loop ends because each
// turn removes at least one unit; with fewer than two left, the result is taken without measuring.
void UIWindow::FitTextToWidth(std::string& out, int width, const char* text, int font, int size, int weight) {
    out.clear();
    if (!text)
        return;
    UITextMeasurer m(m_dc.get(), font, size, weight);
    const int len = static_cast<int>(std::strlen(text));
    if (m.Width(text, len) <= width) {
        out = text;
        return;
    }
    const unsigned cp = TextCodePage();
    std::u16string units = plat::codepage::ToUtf16(std::string_view(text, static_cast<size_t>(len)), cp);
    for (;;) {
        if (units.size() < 2) {
            out = plat::codepage::FromUtf16(units, cp) + "...";
            return;
        }
        const size_t n = units.size();
        // Reading n - 2 relies on the size check above. Two units go at once when the low bytes of
        // both are 0x80 or more.
        const bool pair = (units[n - 1] & 0xFF) >= 0x80 && (units[n - 2] & 0xFF) >= 0x80;
        units.resize(n - (pair ? 2 : 1));
        out = plat::codepage::FromUtf16(units, cp) + "...";
        if (m.Width(out.data(), static_cast<int>(out.size())) <= width)
            return;
    }
}

void UIWindow::FitTextToWidthW(std::string& out, const char* text, int width) {
    if (!m_dc)
        Resize(width, 15);
    FitTextToWidth(out, width, text, 0, 12, 0);
}
