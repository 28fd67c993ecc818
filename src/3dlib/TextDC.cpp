/*
 * Draws and measures multi-byte text through a GDI context, converting each piece to UTF-16 in the
 * code page of its character set. A CTextDC holds the surface's context for its lifetime, and
 * SetFont chooses the slot, height and character set that later calls use. TextOutTagged cuts a
 * line at its charset tags and passes the parts to TextOutSegment, which draws through
 * TextOutWide. The extent methods measure with the same font and conversion, which is how each
 * part finds its starting x.
 */
#include "3dlib/TextDC.h"
#include "platform/text/Hex.h"

#include "platform/text/Codepage.h"
#include "platform/window/DrawnTextLog.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Indexed by face slot. CharsetToCodePage maps the values on: slot 0 gives 129 and so code page
// 949, slot 6 gives 162 and so 1254.
const uint32_t kSlotCharset[12] = {129, 0, 128, 134, 136, 222, 162, 0, 0, 204, 163, 178};


bool TagsOn() {
    const CTextSettings& s = TextSettings();
    return s.charsetTagsOn && s.charsetTagsOn();
}

int Setting(const std::function<int()>& f) { return f ? f() : 0; }

} // namespace

CTextSettings& TextSettings() {
    static CTextSettings settings;
    return settings;
}

unsigned CharsetToCodePage(uint32_t charset) {
    switch (charset) {
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    // Also takes set 0 and values not listed, such as an unknown number in a tag, so the
    // conversion has a code page in each case.
    default:
        return 1252;
    }
}

uint32_t SlotCharset(int slot) { return slot >= 0 && slot < 12 ? kSlotCharset[slot] : 0; }

// Answers count, not -1, when there is no tag, so callers can use the result as the length of the
// untagged part and test it with k < count.
int FindCharsetTag(const char* text, int count) {
    if (!TagsOn() || !text || count <= 0)
        return count;
    // A terminator before count ends the search, and the last two bytes cannot start a tag as two
    // digits must follow. "ab|81cd" with count 7 gives 2.
    const int m = static_cast<int>(::strnlen(text, static_cast<size_t>(count)));
    for (int i = 0; i < m - 2; ++i)
        if (text[i] == '|' && plat::HexDigit(text[i + 1]) >= 0 && plat::HexDigit(text[i + 2]) >= 0)
            return i;
    return count;
}

bool IsColorCode(const char* text, const char* end) {
    // The caret and six digits take 7 bytes, so a code cut short by end is refused before its
    // digits are read.
    if (!text || !end || end - text < 7 || text[0] != '^')
        return false;
    for (int i = 1; i <= 6; ++i)
        if (plat::HexDigit(text[i]) < 0)
            return false;
    return true;
}

// Tells a caller that the text starts with a tag that will not be obeyed, because the tags are
// off. At most three bytes are read.
bool HasDisabledCharsetTag(const char* text) {
    return !TagsOn() && text && ::strnlen(text, 3) > 2 && text[0] == '|' && plat::HexDigit(text[1]) >= 0 &&
           plat::HexDigit(text[2]) >= 0;
}

int HexPairValue(const char* tag) {
    if (!tag)
        return 0;
    // The second digit is read after the first proves valid, so text ending right after the bar is
    // not overrun. "|81" gives 8 * 16 + 1 = 129.
    const int a = plat::HexDigit(tag[1]), b = a >= 0 ? plat::HexDigit(tag[2]) : -1;
    return a >= 0 && b >= 0 ? a * 16 + b : 0;
}

CTextDC::CTextDC(CDC* surface) : m_owner(surface) {
    if (surface && surface->GetDC(&m_hdc) && m_hdc) {
        m_prevFont = m_hdc->GetFont();
        m_hdc->SetBkMode(plat::gdi::TRANSPARENT);
    } else {
        // A null context turns the colour, mode, drawing and measuring methods into no-ops, so
        // callers need not check for failure.
        m_hdc = nullptr;
    }
}

CTextDC::~CTextDC() {
    if (m_owner && m_hdc) {
        // The context goes back to its surface with the font it came with.
        m_hdc->SelectFont(m_prevFont);
        m_owner->ReleaseDC(m_hdc);
    }
}

void CTextDC::SetFont(int slot, int size, int bold) {
    int height = size;
    // Slot 0 asks for the face of the current font set; other slots and sizes are taken as given.
    // With font set 1, service 0 and a Turkish user, size 12 becomes slot 6, height 15 and charset
    // 162.
    if (slot == 0) {
        const int fontSet = Setting(TextSettings().fontSet);
        const int service = Setting(TextSettings().serviceType);
        const bool turkish = Setting(TextSettings().userLanguage) == 31;
        switch (fontSet) {
        case 1:
            if (service == 6) {
                slot = 8;
                height = size + 2;
            } else if (service == 14) {
                slot = 9;
                height = size + 3;
            } else {
                slot = turkish ? 6 : 1;
                height = size + 3;
            }
            break;
        case 2:
        case 3:
        case 4:
            slot = fontSet;
            break;
        case 5:
            slot = 5;
            height = size + 3;
            break;
        case 6:
            if (service == 12) {
                slot = 7;
                height = size + 1;
            } else if (service == 18) {
                slot = turkish ? 6 : 7;
                height = turkish ? size + 3 : size + 1;
            } else {
                slot = 7;
                height = size + 3;
            }
            break;
        case 7:
            slot = 10;
            height = size + 3;
            break;
        case 11:
            slot = 11;
            height = size + 3;
            break;
        default: // 0, 8, 9, 10
            break;
        }
    }
    m_fontSlot = slot;
    m_height = height;
    // Embedded faces take the set of slot 0 (the Korean service is the one that ships them).
    m_charset = slot >= 20 ? SlotCharset(0) : SlotCharset(slot);
    m_bold = static_cast<uint8_t>(bold);
}

void CTextDC::SetTextColor(uint32_t colour) {
    if (m_hdc)
        m_hdc->SetTextColor(colour);
}
void CTextDC::SetBkColor(uint32_t colour) {
    if (m_hdc)
        m_hdc->SetBkColor(colour);
}
void CTextDC::SetBkMode(int mode) {
    if (m_hdc)
        m_hdc->SetBkMode(mode);
}

void CTextDC::TextOutWide(int x, int y, const char* text, int count, uint32_t charset) {
    if (!text || count <= 0 || !m_hdc)
        return;
    plat::LogDrawnText(std::string_view(text, static_cast<size_t>(count)));
    const std::u16string wide = plat::codepage::ToUtf16(std::string_view(text, static_cast<size_t>(count)),
                                                        CharsetToCodePage(charset));
    // The font is chosen for each piece because the character set can change within a line.
    m_hdc->SelectFont(g_fontMgr.GetFont(m_fontSlot, m_height, charset, m_bold));
    // The length is in UTF-16 units, not bytes: a two-byte Korean character is one unit.
    m_hdc->TextOutW(x, y, wide.data(), static_cast<int>(wide.size()));
}

plat::Size CTextDC::GetTextExtentWide(plat::Size* out, const char* text, int count, uint32_t charset) {
    plat::Size s;
    if (text && count > 0 && m_hdc) {
        const std::u16string wide = plat::codepage::ToUtf16(
            std::string_view(text, static_cast<size_t>(count)), CharsetToCodePage(charset));
        m_hdc->SelectFont(g_fontMgr.GetFont(m_fontSlot, m_height, charset, m_bold));
        m_hdc->GetTextExtentPoint32W(wide.data(), static_cast<int>(wide.size()), s);
    }
    if (out)
        *out = s;
    return s;
}

// Handles a single tag; what follows it is drawn in that set to the end. For "ab|81cd", "ab" uses
// m_charset and "cd", from offset 5, uses set 129 at x plus the width of "ab".
void CTextDC::TextOutSegment(int x, int y, const char* text, int count) {
    const int k = FindCharsetTag(text, count);
    TextOutWide(x, y, text, k, m_charset);
    if (k < count) {
        plat::Size w;
        GetTextExtentWide(&w, text, k, m_charset);
        const uint32_t set = static_cast<uint32_t>(HexPairValue(text + k));
        TextOutWide(x + w.cx, y, text + k + 3, count - k - 3, set);
    }
}

void CTextDC::GetTextExtentTagged(const char* text, int count, plat::Size* out) {
    const int k = FindCharsetTag(text, count);
    plat::Size s;
    GetTextExtentWide(&s, text, k, m_charset);
    if (k < count) {
        plat::Size r;
        GetTextExtentWide(&r, text + k + 3, count - k - 3, static_cast<uint32_t>(HexPairValue(text + k)));
        // The parts stand side by side, so widths add up while the taller one gives the height.
        s.cx += r.cx;
        s.cy = std::max(s.cy, r.cy);
    }
    if (out)
        *out = s;
}

void CTextDC::TextOutTagged(int x, int y, const char* text, int count) {
    if (!TagsOn()) {
        TextOutSegment(x, y, text, count);
        return;
    }
    if (!text || count <= 0)
        return;
    int pos = 0;
    int k = FindCharsetTag(text, count);
    // Text before the first tag keeps m_charset. Without a tag k equals count, this draws it all
    // and the loop below does not run.
    if (k > 0) {
        TextOutSegment(x, y, text, k);
        plat::Size s;
        GetTextExtentTagged(text, k, &s);
        x += s.cx;
    }
    pos = k;
    while (pos < count) {
        // pos is at a tag: the part runs to the next tag or the end.
        if (count - pos <= 3)
            break; // a tag with nothing after it
        // The search starts past the tag's own three bytes, or it would find the same tag again.
        // "ab|81cd|80ef" is drawn as "ab", "|81cd" and "|80ef", with pos going 2, 7, 12.
        const int rel = FindCharsetTag(text + pos + 3, count - pos - 3);
        const int len = 3 + rel;
        TextOutSegment(x, y, text + pos, len);
        plat::Size s;
        GetTextExtentTagged(text + pos, len, &s);
        x += s.cx;
        pos += len;
    }
}
