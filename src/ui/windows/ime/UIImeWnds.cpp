/*
 * Draws the input method's candidate list, composition text and key strokes in three small
 * windows. The first two are fed by messages 65 and 66: SendMsg copies the data into members, fits
 * the window to the measured text and invalidates it, and OnDraw later works from those members
 * alone. The key stroke window stores nothing and asks g_language for its text at each draw.
 * ImeCodePageKind chooses the candidate list's layout and whether key strokes are shown at all.
 */
#include "ui/windows/ime/UIImeWnds.h"

#include "app/ClientInfo.h"
#include "ui/controls/SkinMgr.h"
#include "ui/input/Language.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kFontHeight = 12;
constexpr uint32_t kArrowOn = 0x00FF9F70;  // RGB 112, 159, 255
constexpr uint32_t kArrowOff = 0x00D2D2D2; // RGB 210, 210, 210
constexpr uint32_t kSelectedRed = 0x000000FF;

// Packs the colour with red in the lowest byte, then green, then blue, the same order as the
// constants above: 112, 159, 255 becomes 0x00FF9F70.
uint32_t Chip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}
} // namespace

// A font set without a case of its own, such as 7, counts as kind 1, for which the candidate
// window draws only its box.
int ImeCodePageKind() {
    switch (g_fontSet) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
        return g_fontSet;
    default:
        return 1;
    }
}

// ---- candidate list ----------------------------------------------------------------------------

std::string UICandidateWnd::EntryText(int i) const {
    // The number is one-based while i is zero-based, and i must be 0 to 8 because m_texts is
    // indexed unchecked.
    char number[16];
    std::snprintf(number, sizeof number, "%d ", i + 1);
    return number + m_texts[i];
}

// Kind 2 stacks the entries and needs the widest; the others run side by side and need the sum.
// Widths 30 and 40 give 48 + 22 = 70 by 54 for kind 2, otherwise 38 + 48 + 22 = 108 at the current
// height.
void UICandidateWnd::SizeFor(int kind, const int* textWidths, int count, int currentHeight, int* w, int* h) {
    int width = 0;
    for (int i = 0; i < count; ++i)
        width = kind == 2 ? std::max(width, textWidths[i] + 8) : width + textWidths[i] + 8;
    *w = width + 22;
    *h = kind == 2 ? 20 * count + 14 : currentHeight;
}

intptr_t UICandidateWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 65)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    const auto* texts = reinterpret_cast<const std::string*>(a);
    const auto* info = reinterpret_cast<const int*>(b);
    if (!texts || !info)
        return 0;
    // The texts are copied, so the sender's array has to live only for the length of this call.
    for (int i = 0; i < 9; ++i)
        m_texts[i] = texts[i];
    // There are nine texts: a larger count, or a selection past it, would read beyond them.
    m_count = std::clamp(info[3], 0, 9);
    // Needs the clamped m_count from the step before. The inner max keeps the upper bound at 0 for
    // an empty list, since std::clamp requires it not to lie below the lower one.
    m_selected = std::clamp(info[0], 0, std::max(m_count - 1, 0));
    m_page = info[1];
    m_lastPage = info[2];
    const int kind = ImeCodePageKind();
    int widths[9] = {};
    for (int i = 0; i < m_count; ++i) {
        // Measured with the number in front, exactly as OnDraw prints it, so the window fits what
        // is drawn.
        const std::string e = EntryText(i);
        widths[i] = GetTextWidth(e.c_str(), static_cast<int>(e.size()), 0, kFontHeight);
    }
    int w = 0, h = 0;
    SizeFor(kind, widths, m_count, m_h, &w, &h);
    Resize(w, h);
    Invalidate();
    return 0;
}

void UICandidateWnd::OnDraw() {
    DrawSysBox(0, 0, m_w, m_h);
    const int kind = ImeCodePageKind();
    if (kind == 1 || kind == 5)
        return;
    if (kind == 2) {
        for (int i = 0; i < m_count; ++i) {
            const std::string e = EntryText(i);
            const int len = static_cast<int>(e.size());
            const int y = 12 + 20 * i;
            if (i == m_selected)
                FillBox(8, y - 2, GetTextWidth(e.c_str(), len, 0, kFontHeight) + 4, 16, Chip(6, 2));
            TextOut(10, y, e.c_str(), len, 0, kFontHeight);
        }
        char pages[32];
        // Both page numbers are held zero-based, hence the + 1.
        std::snprintf(pages, sizeof pages, "%d / %d", m_page + 1, m_lastPage + 1);
        const int len = static_cast<int>(std::strlen(pages));
        // Right-aligned to x = 110: a text 40 pixels wide starts at 70.
        TextOut(110 - GetTextWidth(pages, len, 0, kFontHeight), 192, pages, len, 0, kFontHeight);
        return;
    }
    int x = 14;
    for (int i = 0; i < m_count; ++i) {
        const std::string e = EntryText(i);
        const int len = static_cast<int>(e.size());
        const bool red = (kind == 3 || kind == 4) && i == m_selected;
        TextOut(x, 12, e.c_str(), len, 0, kFontHeight, red ? kSelectedRed : 0);
        // The same 8-pixel gap as in SizeFor, which leaves the last text ending two pixels before
        // the right arrow.
        x += GetTextWidth(e.c_str(), len, 0, kFontHeight) + 8;
    }
    FillTriangle(8, 18, 14, 10, 14, 26, m_page > 0 ? kArrowOn : kArrowOff);
    FillTriangle(m_w - 8, 18, m_w - 14, 10, m_w - 14, 26, m_page < m_lastPage ? kArrowOn : kArrowOff);
}

// ---- composition -------------------------------------------------------------------------------

int UICompositionWnd::WidthFor(int textWidth) {
    // Widths move in steps of 28, so typing does not resize the window at each character. A text
    // of 30 gives 50, raised to 56; an empty one gives 28, raised to the minimum of 34.
    int w = textWidth + 20;
    if (w % 28 != 0)
        w = (w / 28 + 1) * 28;
    return std::max(w, 34);
}

intptr_t UICompositionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    if (msg != 66)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    const char* text = reinterpret_cast<const char*>(a);
    if (!text)
        return 0;
    m_text = text;
    const int w = WidthFor(GetTextWidth(m_text.c_str(), static_cast<int>(m_text.size()), 0, kFontHeight));
    if (w != m_w)
        Resize(w, 34);
    Invalidate();
    return 0;
}

void UICompositionWnd::OnDraw() {
    DrawSysBox(0, 0, m_w, m_h);
    TextOut(10, 12, m_text.c_str(), static_cast<int>(m_text.size()), 0, kFontHeight);
}

// ---- key strokes -------------------------------------------------------------------------------

void UIKeyStrokeWnd::OnDraw() {
    if (ImeCodePageKind() != 4 || !g_language)
        return;
    FillBox(1, 1, m_w - 2, m_h - 2, Chip(2, 2));
    DrawBox(0, 0, m_w, m_h, Chip(22, 2));
    // Four two-byte slots; the text may end early at an empty slot.
    char slots[8] = {};
    const char* text = g_language->GetKeyStrokeText();
    // At most eight bytes are copied and no terminator is needed, because each TextOut below is
    // given a length of 2. Four bytes of text fill slots 0 and 1 and leave the rest zero and
    // undrawn.
    std::memcpy(slots, text, std::min<size_t>(std::strlen(text), sizeof slots));
    for (int i = 0; i < 4; ++i)
        if (slots[2 * i])
            TextOut(2 + 14 * i, 2, slots + 2 * i, 2, 0, kFontHeight);
}
