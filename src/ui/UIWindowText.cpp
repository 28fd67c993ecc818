// Text in window bitmaps: plain, aligned, outlined and vertical output, colour codes, the small
// bold markup and the colours of money amounts.
#include "3dlib/TextDC.h"
#include "platform/text/Hex.h"
#include "app/ClientInfo.h"
#include "ui/input/Language.h"
#include "platform/text/Codepage.h"
#include "ui/TextMeasure.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Holds the measuring function that SetTextMeasureForTests installs. While one is set,
// UITextMeasurer makes no CTextDC and every extent comes from that function, so widths and line
// breaks can be computed without a device context.
UIMeasureFn& MeasureOverride() {
    static UIMeasureFn fn;
    return fn;
}


// Turns the len argument of the public methods into a byte count: a positive len is taken as it
// is, zero or less means up to the terminating null, and null text gives 0. With "abc", len 2
// gives 2 and len 0 gives 3. An empty span can't be expressed this way, so callers drawing pieces
// must pass at least one byte.
int Length(const char* text, int len) {
    return text ? (len > 0 ? len : static_cast<int>(std::strlen(text))) : 0;
}

/// "^RRGGBB" at p (six hex digits, all before end) as a COLORREF.
bool ReadColorCode(const char* p, const char* end, uint32_t* colour) {
    // This test must come first, because the reads of p[1] to p[6] below rely on all seven bytes
    // lying before end.
    if (!IsColorCode(p, end))
        return false;
    // A null colour turns the call into a plain test. Otherwise red lands in the low byte:
    // "^FF8000" gives r 255, g 128, b 0 and so 0x0080FF.
    if (colour) {
        const uint32_t r = static_cast<uint32_t>(plat::HexDigit(p[1]) * 16 + plat::HexDigit(p[2]));
        const uint32_t g = static_cast<uint32_t>(plat::HexDigit(p[3]) * 16 + plat::HexDigit(p[4]));
        const uint32_t b = static_cast<uint32_t>(plat::HexDigit(p[5]) * 16 + plat::HexDigit(p[6]));
        *colour = r | g << 8 | b << 16;
    }
    return true;
}

/// The markup's colour code: "^" and six characters a base-16 conversion consumes completely
/// (the conversion also takes a sign, blanks and "0x", as the markup always has).
bool ReadMarkupColor(const char* p, const char* end, uint32_t* colour) {
    // Seven bytes must remain, or the copy of six after the caret would read past end.
    if (end - p < 7 || p[0] != '^')
        return false;
    char digits[7];
    std::memcpy(digits, p + 1, 6);
    digits[6] = 0;
    // A null byte among the six would end the conversion early, so such a sequence is refused
    // here.
    if (std::strlen(digits) != 6)
        return false;
    char* stop = nullptr;
    const long v = std::strtol(digits, &stop, 16);
    // The conversion must stop exactly after the sixth character; "12 456" stops at the blank and
    // is no code.
    if (stop != digits + 6)
        return false;
    // The mask keeps 24 bits, which also settles signed input: "-00001" converts to -1 and becomes
    // 0xFFFFFF. Red and blue are then swapped into COLORREF order, so "0x12AB" (rgb 0x0012AB)
    // gives 0xAB1200.
    const uint32_t rgb = static_cast<uint32_t>(v) & 0xFFFFFF;
    *colour = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
    return true;
}

bool StartsWith(const char* p, const char* end, const char* s) {
    const size_t n = std::strlen(s);
    // The length is compared before the bytes, so a tag cut off by end is not matched and nothing
    // beyond end is read.
    return static_cast<size_t>(end - p) >= n && std::memcmp(p, s, n) == 0;
}

/// Where a vertical text's characters start: after its charset tag, when it has one.
const char* AfterCharsetTag(const char* text, int len) {
    const int tag = FindCharsetTag(text, len);
    // A result below len means a tag was found. The three tag bytes, and whatever precedes them,
    // are skipped; the clamp to len keeps the pointer within a text that ends inside its tag.
    return tag < len ? text + std::min(len, tag + 3) : text;
}

/// The width of the widest character in [p, end): a vertical column is centred on it.
int WidestCharacter(UITextMeasurer& m, const char* p, const char* end) {
    int widest = 0;
    // UICharNext advances by at least one byte while c is before end, so this loop and the others
    // built on it finish.
    for (const char* c = p; c < end; c = UICharNext(c, end))
        widest = std::max(widest, m.Width(c, static_cast<int>(UICharNext(c, end) - c)));
    return widest;
}

} // namespace

// ---------------------------------------------------------------- measuring

void SetTextMeasureForTests(UIMeasureFn fn) { MeasureOverride() = std::move(fn); }

// Font and size stay fixed for the life of a measurer; the weight can change through SetWeight.
// With neither a DC nor an override, m_tdc is left unset and Measure returns an empty extent.
UITextMeasurer::UITextMeasurer(CDC* dc, int font, int size, int weight)
    : m_font(font), m_size(size), m_weight(weight) {
    if (!MeasureOverride() && dc) {
        m_tdc = new CTextDC(dc);
        m_tdc->SetFont(font, size, weight);
    }
}

UITextMeasurer::~UITextMeasurer() { delete m_tdc; }

// Lets the markup loops switch between bold and normal with one measurer. An unchanged weight
// returns early, which spares a SetFont for each character. The cache needs no clearing, because
// its key carries the weight.
void UITextMeasurer::SetWeight(int weight) {
    if (weight == m_weight)
        return;
    m_weight = weight;
    if (m_tdc)
        m_tdc->SetFont(m_font, m_size, weight);
}

// Gives the extent from the override if there is one, otherwise from the text DC. Pieces of one or
// two bytes, which is what the character loops mostly ask for, are remembered in m_chars; longer
// text is measured anew on each call.
UITextExtent UITextMeasurer::Measure(const char* text, int len) {
    if (!text || len <= 0)
        return {};
    if (const UIMeasureFn& fn = MeasureOverride())
        return fn(text, len, m_font, m_size, m_weight);
    if (!m_tdc)
        return {};
    // Zero stands for "do not cache". Bit 31 is set in every real key, so a real key can't be
    // mistaken for it.
    uint32_t key = 0;
    if (len <= 2) {
        // Below bit 31 the key packs whether the weight is non-zero, the length and the bytes
        // themselves. "A" at weight 0 gives 0x80014100. The length keeps a single byte apart from
        // a pair whose second byte is zero. Font and size are left out because they don't change
        // within a measurer.
        key = 1u << 31 | static_cast<uint32_t>(m_weight != 0) << 24 | static_cast<uint32_t>(len) << 16 |
              static_cast<uint8_t>(text[0]) << 8 | (len == 2 ? static_cast<uint8_t>(text[1]) : 0u);
        auto it = m_chars.find(key);
        if (it != m_chars.end())
            return it->second;
    }
    plat::Size s;
    m_tdc->GetTextExtentTagged(text, len, &s);
    const UITextExtent e{s.cx, s.cy};
    if (key)
        m_chars.emplace(key, e);
    return e;
}

// Steps to the start of the next character, so that multi-byte characters are not split. The
// language object decides when there is one; otherwise g_codePage is used if positive, else the
// current code page. A null p or one at end gives end.
const char* UICharNext(const char* p, const char* end) {
    if (!p || p >= end)
        return end;
    const char* n;
    if (g_language) {
        n = g_language->CharNext(p, static_cast<size_t>(end - p));
    } else {
        const unsigned cp = g_codePage > 0 ? static_cast<unsigned>(g_codePage) : plat::codepage::Current();
        n = plat::codepage::CharNext(cp, p, end);
    }
    // Whatever the stepping says, progress by at least one byte and never past the end.
    return n <= p ? p + 1 : (n > end ? end : n);
}

// ---------------------------------------------------------------- colour codes and money

const char* FindColorCode(const char* p, const char* end) {
    if (!p)
        return nullptr;
    // Moving by characters rather than bytes keeps a "^" byte inside a multi-byte character from
    // being taken for a code. With no code found the result is end, not null; null comes back for
    // a null p alone.
    for (; p < end; p = UICharNext(p, end))
        if (IsColorCode(p, end))
            return p;
    return end;
}

// Consumes at most one code. When there is none, p is returned and colour is left as it was, which
// is how a colour stays in force from one run to the next.
const char* ParseColorCode(const char* p, const char* end, uint32_t* colour) {
    if (!p)
        return nullptr;
    return ReadColorCode(p, end, colour) ? p + 7 : p;
}

// Picks colours by the number of digits, testing the largest band first, so the order of the tests
// matters. 12500 fails the tests down to "> 99999" and is taken by "> 9999", the five-digit band.
// Zero and negative amounts fall through to the last line. A second colour of 0xFFFFFFFF tells
// DrawPriceText to skip its second pass.
PriceColor GetPriceColor(int64_t amount) {
    if (amount > 999999999)
        return {0x7F00FF, 0x0000FF};
    if (amount > 99999999)
        return {0x64C8C8, 0x000000};
    if (amount > 9999999)
        return {0x0000FF, 0xFFFFFFFF};
    if (amount > 999999)
        return {0x00FF00, 0x000000};
    if (amount > 99999)
        return {0xFF0000, 0xFFFFFFFF};
    if (amount > 9999)
        return {0xFF1EFF, 0xFFFFFFFF};
    if (amount >= 1000)
        return {0x00FFFF, 0x0000FF};
    if (amount >= 100)
        return {0xFFFF00, 0xFF0000};
    if (amount > 9)
        return {0xC800C8, 0xFF0000};
    return {0xFFFF00, 0x000000};
}

// ---------------------------------------------------------------- plain output

void UIWindow::TextOut(int x, int y, const char* text, int len, int font, int size, uint32_t colour,
                       int weight) {
    if (!m_dc || !text)
        return;
    len = Length(text, len);
    CTextDC dc(m_dc.get());
    dc.SetFont(font, size, weight);
    dc.SetTextColor(colour);
    dc.TextOutTagged(x, y, text, len);
}

void UIWindow::TextOutRight(int x, int y, const char* text, int len, int font, int size, uint32_t colour,
                            int weight) {
    if (!m_dc || !text)
        return;
    // x is the right edge: a string 60 wide drawn at x 200 starts at 140.
    TextOut(x - GetTextWidth(text, 0, font, size, weight), y, text, len, font, size, colour, weight);
}

void UIWindow::TextOutCentered(int x, int y, const char* text, int width, int font, int size, uint32_t colour,
                               int weight) {
    if (!m_dc || !text)
        return;
    // A width of 0 means no centring, and x is then the left edge. The half is cut towards zero:
    // width 100 with text 45 wide shifts by 27, while text wider than the field (45 in 40) shifts
    // by -2 and sticks out on both sides.
    if (width != 0)
        x += static_cast<int>((width - GetTextWidth(text, 0, font, size, weight)) / 2.0);
    TextOut(x, y, text, 0, font, size, colour, weight);
}

void UIWindow::TextOutShadow(int x, int y, const char* text, int len, uint32_t colour, uint32_t shadow,
                             int font, int size, int weight) {
    // The shadow goes first so that the text covers it where the two overlap.
    TextOut(x + 1, y + 1, text, len, font, size, shadow, weight);
    TextOut(x, y, text, len, font, size, colour, weight);
}

void UIWindow::TextOutOutlined(int x, int y, const char* text, int len, uint32_t colour, uint32_t outline,
                               int font, int size, int weight) {
    if (!m_dc || !text)
        return;
    len = Length(text, len);
    CTextDC dc(m_dc.get());
    dc.SetFont(font, size, weight);
    // Opaque mode comes from the window's m_opaqueText and m_textBkColor, not from an argument.
    // The mode is put back to transparent at the end.
    if (m_opaqueText) {
        dc.SetBkMode(plat::gdi::OPAQUE);
        dc.SetBkColor(m_textBkColor);
    }
    dc.SetTextColor(outline);
    // The outline is the same text drawn four times, one pixel left, right, up and down. The text
    // colour has to come last to cover the middle.
    const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
    for (int i = 0; i < 4; ++i)
        dc.TextOutTagged(x + dx[i], y + dy[i], text, len);
    dc.SetTextColor(colour);
    dc.TextOutTagged(x, y, text, len);
    if (m_opaqueText)
        dc.SetBkMode(plat::gdi::TRANSPARENT);
}

void UIWindow::TextOutOutlinedRight(int x, int y, const char* text, int len, uint32_t colour,
                                    uint32_t outline, int font, int size, int weight) {
    if (!m_dc || !text)
        return;
    // TextOutOutlined reads m_opaqueText from the window, so the flag is cleared around the call
    // to get a transparent background and then restored for later output.
    const uint8_t opaque = m_opaqueText;
    m_opaqueText = 0;
    TextOutOutlined(x - GetTextWidth(text, 0, font, size, weight), y, text, len, colour, outline, font, size,
                    weight);
    m_opaqueText = opaque;
}

void UIWindow::TextOutOutlinedShifted(int x, int y, const char* text, int len, uint32_t colour,
                                      uint32_t outline, int font, int size, int weight) {
    if (!m_dc || !text)
        return;
    // One outlined character under the other, the column starting at x: a name drawn across
    // would leave the balloon, which is only a character wide.
    len = Length(text, len);
    const char* p = AfterCharsetTag(text, len);
    const char* end = text + len;
    UITextMeasurer m(m_dc.get(), font, size, weight);
    // The whole column is measured before anything is drawn, since each character is centred on
    // the widest one: with widest 12, a character 6 wide is moved right by 3.
    const int widest = WidestCharacter(m, p, end);
    for (const char* c = p; c < end;) {
        const char* n = UICharNext(c, end);
        const UITextExtent e = m.Measure(c, static_cast<int>(n - c));
        // n - c is at least 1 here, which matters because a length of 0 would make TextOutOutlined
        // draw the whole rest of the string.
        TextOutOutlined(x + (widest - e.cx) / 2, y, c, static_cast<int>(n - c), colour, outline, font, size,
                        weight);
        y += e.cy;
        c = n;
    }
}

// Thickens the text by a second pass one pixel to the left, in its own colour. That pass comes
// last and covers the first where they overlap; the font weight stays 0.
void UIWindow::TextOutBold(int x, int y, const char* text, uint32_t colour, uint32_t second, int len,
                           int font, int size) {
    TextOut(x, y, text, len, font, size, colour, 0);
    TextOut(x - 1, y, text, len, font, size, second, 0);
}

void UIWindow::TextOutOpaque(int x, int y, const char* text, int len, int font, int size, uint32_t colour,
                             uint32_t background) {
    if (!m_dc || !text)
        return;
    len = Length(text, len);
    CTextDC dc(m_dc.get());
    dc.SetFont(font, size, 0);
    // The background mode is set for this one output and reset afterwards, whatever m_opaqueText
    // says.
    dc.SetBkMode(plat::gdi::OPAQUE);
    dc.SetBkColor(background);
    dc.SetTextColor(colour);
    dc.TextOutTagged(x, y, text, len);
    dc.SetBkMode(plat::gdi::TRANSPARENT);
}

// Draws one character below the other, each centred on the widest and each moving y down by its
// own height. GetVerticalTextHeight walks the text in the same way, so at weight 0 its sum is the
// height used here.
void UIWindow::DrawVerticalText(int x, int y, const char* text, int len, int font, int size, uint32_t colour) {
    if (!m_dc || !text)
        return;
    len = Length(text, len);
    const char* p = AfterCharsetTag(text, len);
    const char* end = text + len;
    UITextMeasurer m(m_dc.get(), font, size, 0);
    const int widest = WidestCharacter(m, p, end);
    for (const char* c = p; c < end;) {
        const char* n = UICharNext(c, end);
        const UITextExtent e = m.Measure(c, static_cast<int>(n - c));
        TextOut(x + (widest - e.cx) / 2, y, c, static_cast<int>(n - c), font, size, colour, 0);
        y += e.cy;
        c = n;
    }
}

// ---------------------------------------------------------------- measuring

int UIWindow::GetTextWidth(const char* text, int len, int font, int size, int weight) {
    len = Length(text, len);
    // Null and empty text both arrive here as 0 and are answered without setting up a font.
    if (len == 0)
        return 0;
    UITextMeasurer m(m_dc.get(), font, size, weight);
    return m.Width(text, len);
}

int UIWindow::GetTextHeight(const char* text, int len, int font, int size, int weight) {
    len = Length(text, len);
    if (len == 0)
        return 0;
    UITextMeasurer m(m_dc.get(), font, size, weight);
    return m.Measure(text, len).cy;
}

int UIWindow::GetVerticalTextHeight(const char* text, int len, int font, int size, int weight) {
    len = Length(text, len);
    if (len == 0)
        return 0;
    const char* p = AfterCharsetTag(text, len);
    const char* end = text + len;
    UITextMeasurer m(m_dc.get(), font, size, weight);
    int sum = 0;
    for (const char* c = p; c < end;) {
        const char* n = UICharNext(c, end);
        sum += m.Measure(c, static_cast<int>(n - c)).cy;
        c = n;
    }
    return sum;
}

// Measures the text with its codes included and then corrects the result once, depending on the
// first code alone. Without a code, or with black as the first one, the plain width is returned.
int UIWindow::GetColoredTextWidth(const char* text, int len, int font, int size, int weight) {
    len = Length(text, len);
    int width = GetTextWidth(text, len, font, size, weight);
    // Null text keeps end null too; FindColorCode then returns null and the correction is skipped.
    const char* end = text ? text + len : nullptr;
    const char* code = FindColorCode(text, end);
    uint32_t colour = 0;
    // FindColorCode gives end when nothing was found, so that case is excluded before reading. The
    // deduction is the width of two codes in font 0 at size 12, whatever font the text uses, less
    // 6: if a code measures 42, a text of 200 becomes 200 - 84 + 6 = 122.
    if (code && code != end && ReadColorCode(code, end, &colour) && colour != 0)
        width = width - 2 * GetTextWidth("^000000", 7, 0, 12, 0) + 6;
    return width;
}

// ---------------------------------------------------------------- colour codes

void UIWindow::TextOutColored(int x, int y, const char* text, int len, uint32_t* colourInOut, int font,
                              int size, bool shadow) {
    if (!m_dc || !text)
        return;
    len = Length(text, len);
    const char* end = text + len;
    const int tagAt = FindCharsetTag(text, len);
    // This fails when no tag was found, and also when fewer than three bytes are left to copy for
    // it.
    const bool hasTag = tagAt + 3 <= len;
    uint32_t colour = colourInOut ? *colourInOut : 0;
    CTextDC dc(m_dc.get());
    dc.SetFont(font, size, 0);
    if (m_opaqueText) {
        dc.SetBkMode(plat::gdi::OPAQUE);
        dc.SetBkColor(m_textBkColor);
    }
    UITextMeasurer m(m_dc.get(), font, size, 0);
    std::string out;
    for (const char* s = text; s < end;) {
        // Each pass makes progress: either a code is consumed here, or s is not at a code and the
        // search below ends further on. Two codes in a row give an empty run, and the later colour
        // wins.
        s = ParseColorCode(s, end, &colour);
        const char* e = FindColorCode(s, end);
        if (e > s) {
            out.clear();
            // TextOutTagged sees one run at a time, so the charset tag of the whole text is put in
            // front of each run.
            if (hasTag)
                out.assign(text + tagAt, 3);
            out.append(s, static_cast<size_t>(e - s));
            if (shadow) {
                dc.SetTextColor(0x000000);
                dc.TextOutTagged(x + 1, y + 1, out.data(), static_cast<int>(out.size()));
            }
            dc.SetTextColor(colour);
            dc.TextOutTagged(x, y, out.data(), static_cast<int>(out.size()));
            // The run itself is measured, without the tag put in front of it.
            x += m.Width(s, static_cast<int>(e - s));
        }
        s = e;
    }
    if (m_opaqueText)
        dc.SetBkMode(plat::gdi::TRANSPARENT);
    if (colourInOut)
        *colourInOut = colour;
}

// Splits into runs as TextOutColored does, but draws each one five times, outline first, and takes
// a weight. It puts no charset tag in front of the runs and does not look at m_opaqueText.
void UIWindow::TextOutColoredOutlined(int x, int y, const char* text, int len, uint32_t* colourInOut,
                                      uint32_t outline, int font, int size, int weight) {
    if (!m_dc || !text)
        return;
    len = Length(text, len);
    const char* end = text + len;
    uint32_t colour = colourInOut ? *colourInOut : 0;
    CTextDC dc(m_dc.get());
    dc.SetFont(font, size, weight);
    UITextMeasurer m(m_dc.get(), font, size, weight);
    const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
    for (const char* s = text; s < end;) {
        s = ParseColorCode(s, end, &colour);
        const char* e = FindColorCode(s, end);
        if (e > s) {
            const int n = static_cast<int>(e - s);
            dc.SetTextColor(outline);
            for (int i = 0; i < 4; ++i)
                dc.TextOutTagged(x + dx[i], y + dy[i], s, n);
            dc.SetTextColor(colour);
            dc.TextOutTagged(x, y, s, n);
            x += m.Width(s, n);
        }
        s = e;
    }
    if (colourInOut)
        *colourInOut = colour;
}

// ---------------------------------------------------------------- markup

int UIWindow::GetMarkupTextWidth(const char* text, int font, int size, int weight) {
    if (!text)
        return 0;
    const char* end = text + std::strlen(text);
    UITextMeasurer m(m_dc.get(), font, size, weight);
    int width = 0;
    uint32_t colour;
    for (const char* p = text; p < end;) {
        // Bold is tested before colour, so "^b01234" switches to bold and leaves "01234" as text.
        // A "^" that starts no markup reaches the last branch and counts as an ordinary character.
        if (StartsWith(p, end, "^b")) {
            m.SetWeight(1);
            p += 2;
        } else if (StartsWith(p, end, "^/b")) {
            // The closing tag returns to the caller's weight, not to 0, so text that was bold to
            // begin with stays bold.
            m.SetWeight(weight);
            p += 3;
        } else if (ReadMarkupColor(p, end, &colour)) {
            p += 7;
        } else {
            const char* n = UICharNext(p, end);
            width += m.Width(p, static_cast<int>(n - p));
            p = n;
        }
    }
    return width;
}

void UIWindow::TextOutMarkup(int x, int y, const char* text, int width, int alignment, int font, int size,
                             uint32_t colour, int weight) {
    if (!m_dc || !text)
        return;
    const int d = GetMarkupTextWidth(text, font, size, weight);
    const int limit = width != 0 ? width : d;
    // With 2, x is the right edge and width plays no part in the position. With 6 the text is
    // centred between x and x + limit: limit 300 and text 100 wide start 100 further right. Other
    // values leave x as the left edge.
    if (alignment == 2)
        x -= d;
    else if (alignment == 6)
        x += static_cast<int>((limit - d) * 0.5);
    const char* end = text + std::strlen(text);
    int bold = weight;
    int advance = 0;
    UITextMeasurer m(m_dc.get(), font, size, weight);
    for (const char* p = text; p < end;) {
        if (StartsWith(p, end, "^b")) {
            bold = 1;
            p += 2;
        } else if (StartsWith(p, end, "^/b")) {
            bold = weight;
            p += 3;
        } else if (ReadMarkupColor(p, end, &colour)) {
            p += 7;
        } else {
            const char* n = UICharNext(p, end);
            const int len = static_cast<int>(n - p);
            // Measuring and drawing must use the same weight, or the next character would overlap
            // this one or leave a gap.
            m.SetWeight(bold);
            TextOut(x + advance, y, p, len, font, size, colour, bold);
            advance += m.Width(p, len);
            p = n;
            // The check follows the drawing, so the character that crosses the limit is still
            // shown and the rest is dropped. With width 0 the limit is the text's own width, which
            // the advance does not exceed.
            if (advance > limit)
                break;
        }
    }
}

// Breaks the text into lines no wider than width, between characters and not at spaces. Markup is
// copied into the lines without counting towards their width, so each line can be passed to
// TextOutMarkup.
std::vector<std::string> UIWindow::WrapMarkupText(const char* text, int width, int font, int size,
                                                  int weight) {
    std::vector<std::string> lines;
    if (!text)
        return lines;
    // The full width as limit means that no line overflows, and explicit breaks alone split the
    // text.
    if (width == 0)
        width = GetMarkupTextWidth(text, font, size, weight);
    const char* end = text + std::strlen(text);
    UITextMeasurer m(m_dc.get(), font, size, weight);
    std::string line, lastCode;
    int lineWidth = 0;
    // Nothing of the text is in the line yet (only a carried colour code): a text ending with a
    // break gives no empty last line.
    bool fresh = true;
    // Closes the current line and starts the next with the last colour code seen, because each
    // line is later drawn on its own from the base colour.
    auto newLine = [&]() {
        lines.push_back(line);
        line = lastCode.empty() ? std::string() : "^" + lastCode;
        lineWidth = 0;
        fresh = true;
    };
    uint32_t colour;
    for (const char* p = text; p < end;) {
        // A break is either a real newline or the two characters backslash and "n". Two in a row
        // give an empty line: "a", break, break, "b" yields three lines.
        if (*p == '\n' || StartsWith(p, end, "\\n")) {
            p += *p == '\n' ? 1 : 2;
            newLine();
            continue;
        }
        fresh = false;
        if (StartsWith(p, end, "^b")) {
            m.SetWeight(1);
            line.append(p, 2);
            p += 2;
        } else if (StartsWith(p, end, "^/b")) {
            m.SetWeight(weight);
            line.append(p, 3);
            p += 3;
        } else if (ReadMarkupColor(p, end, &colour)) {
            lastCode.assign(p + 1, 6);
            line.append(p, 7);
            p += 7;
        } else {
            const char* n = UICharNext(p, end);
            const int w = m.Width(p, static_cast<int>(n - p));
            // A character wider than the whole width still takes a line of its own.
            if (lineWidth + w > width && lineWidth > 0) {
                newLine();
                // newLine has set fresh, but a character is about to be added, so the line must
                // count as used or a last line of one character would be lost.
                fresh = false;
            }
            line.append(p, static_cast<size_t>(n - p));
            lineWidth += w;
            p = n;
        }
    }
    if (!fresh)
        lines.push_back(line);
    return lines;
}

int UIWindow::DrawTextWrapped(int x, int y, const char* text, int width, int lineGap, int alignment, int font,
                              int size, uint32_t colour, int weight) {
    if (!text)
        return 0;
    const std::vector<std::string> lines = WrapMarkupText(text, width, font, size, weight);
    const int drawWidth = width != 0 ? width : GetMarkupTextWidth(text, 0, 12, 0);
    for (size_t i = 0; i < lines.size(); ++i)
        TextOutMarkup(x, y + static_cast<int>(i) * (size + lineGap), lines[i].c_str(), drawWidth, alignment,
                      font, size, colour, weight);
    // The gap counts between lines but not after the last: three lines at size 12 with gap 4 take
    // 2 * 16 + 12 = 44. The height is returned even when the window has no DC and nothing is
    // drawn.
    return lines.empty() ? 0 : static_cast<int>(lines.size() - 1) * (size + lineGap) + size;
}

void UIWindow::DrawPriceText(int amount, const char* text, int x, int y) {
    const PriceColor c = GetPriceColor(static_cast<int64_t>(amount));
    TextOut(x, y, text, 0, 0, 12, c.text, 0);
    // The second pass lies one pixel to the left and over the first, as in TextOutBold; 0xFFFFFFFF
    // means the amount has no second colour.
    if (c.second != 0xFFFFFFFFu)
        TextOut(x - 1, y, text, 0, 0, 12, c.second, 0);
}
