// Bar graphs: percentage bars, pointer-fed value bars and 64-bit value bars.
#include "ui/controls/UIBarGraph.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "res/BitmapRes.h"
#include "ui/controls/SkinMgr.h"

#include <algorithm>
#include <cmath>

namespace {

// Forces the top byte to 0xFF, so a colour given without alpha is still filled solid.
constexpr uint32_t BarOpaque(uint32_t colour) { return 0xFF000000u | colour; }

// Red goes into the lowest byte and blue into the third, so Rgb(255, 0, 0) is 0xFF0000FF. Each
// component is cut to its low 8 bits: 256 becomes 0, not full intensity.
constexpr uint32_t Rgb(int r, int g, int b) {
    return BarOpaque(static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 |
                     static_cast<uint32_t>(b & 0xFF) << 16);
}

uint32_t Chip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    return Rgb(r, g, b);
}

CBitmapRes* BasicBitmap(const std::string& name) {
    return GetBitmapRes(ResolveUiPath((UiFolderPrefix() + "basic_interface\\" + name).c_str()).c_str());
}

/// The frame, the background and the bar of a value bar at ratio r (0 < r).
void DrawValueBar(UIWindow& bar, double r, bool noLowColor) {
    const int w = bar.m_w, h = bar.m_h;
    // Red applies below a quarter unless noLowColor is set; exactly 25 % keeps the chip colour.
    const uint32_t colour = !noLowColor && r * 100 < 25 ? Rgb(255, 0, 0) : Chip(2, 6);
    // A value above its maximum never gets here; the bar stays inside the frame all the same, and
    // a value far below 0 (a negative maximum, a bad packet) gives no bar instead of a width
    // beyond the range of int.
    const double shown = std::clamp(r, 0.0, 1.0);
    // The width excludes the one-pixel frame on both sides: w 102 at r 0.5 fills trunc(100 * 0.5)
    // = 50 pixels starting at x 1.
    bar.FillBox(1, 1, static_cast<int>(std::trunc((w - 2) * shown)), h - 2, colour);
}

// The second fill leaves a one-pixel rim of the first colour, which is the frame. DrawValueBar
// paints inside that rim, so this has to run before it.
void ClearValueBar(UIWindow& bar) {
    bar.ClearBitmap(Chip(26, 2));
    bar.FillBox(1, 1, bar.m_w - 2, bar.m_h - 2, Chip(30, 2));
}

void ShowHover(UIWindow& bar, int64_t current, int64_t maximum) {
    const std::string text = BarHoverText(current, maximum);
    CMode* mode = g_modeMgr.m_mode;
    if (text.empty() || !mode)
        return;
    // The balloon's anchor is 16 pixels above the top left corner of the bar, converted from bar
    // to screen coordinates.
    int x = 0, y = -16;
    bar.LocalToScreen(&x, &y);
    mode->ShowHelpBalloon(text.c_str(), x, y, 0xFFFFFFFFu, 0);
}

} // namespace

std::string BarHoverText(int64_t current, int64_t maximum) {
    if (maximum <= 0 || current > maximum)
        return {};
    // Dividing as double first avoids the overflow that current * 1000 could cause in 64 bits. For
    // 1 of 3 this gives 333 tenths, shown as "33.3 %".
    const auto tenths = static_cast<int64_t>(std::trunc(static_cast<double>(current) / maximum * 1000));
    const int64_t whole = tenths / 10, part = tenths % 10;
    // Integer division loses the sign between -1 % and 0: -1 of 200 gives tenths -5 and whole 0,
    // so the minus is written by hand to get "-0.5 %".
    std::string text = tenths < 0 && whole == 0 ? "-0" : std::to_string(whole);
    return text + "." + std::to_string(part < 0 ? -part : part) + " %";
}

// ---------------------------------------------------------------- UIBarGraph, UIBarGraph2

void UIBarGraph::SetRatio(float percentage) {
    // Keeps the value unclamped; UIBarGraph2 limits it to 0..100 when it draws.
    m_percentage = percentage;
    Invalidate();
}

std::string UIBarGraph2::PercentText(float percentage) {
    // NaN is caught first because std::clamp would pass it through, and converting NaN to int is
    // undefined. 42.9 gives " 42%".
    const float p = std::isnan(percentage) ? 0.0f : std::clamp(percentage, 0.0f, 100.0f);
    std::string digits = std::to_string(static_cast<int>(p));
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), ' ');
    return digits + "%";
}

void UIBarGraph2::OnDraw() {
    const int w = m_w, h = m_h;
    const float p = std::isnan(m_percentage) ? 0.0f : std::clamp(m_percentage, 0.0f, 100.0f);
    const uint32_t back = Rgb(m_backRed, m_backGreen, m_backBlue);
    const uint32_t bar = Rgb(m_barRed, m_barGreen, m_barBlue);
    if (m_vertical) {
        ClearBitmap(back);
        if (p != 0) {
            // The bar grows from the bottom edge: h 50 at 30 % gives c 15, filled from y 35 down.
            // This form has neither frame nor text.
            const int c = static_cast<int>(static_cast<float>(h) * p / 100.0f);
            FillBox(0, h - c, w, c, bar);
        }
        return;
    }
    // In Rgb's byte order 0xFFFF00 is full blue and green without red. The background then covers
    // all but a one-pixel frame of it.
    FillBox(0, 0, w, h, BarOpaque(0xFFFF00));
    FillBox(1, 1, w - 2, h - 2, back);
    if (p != 0)
        FillBox(1, 1, static_cast<int>(static_cast<float>(w - 2) * p / 100.0f), h - 2, bar);
    const std::string text = PercentText(p);
    // With p in 0..100 the padded text has exactly four characters, so a fixed offset from the
    // centre serves instead of measuring.
    TextOut(w / 2 - 20, h / 2 - 7, text.c_str(), static_cast<int>(text.size()), 1, 16, 0xFFFF, 0);
}

// ---------------------------------------------------------------- UIBarGraph4

void UIBarGraph4::OnDraw() {
    // Leaves before ClearValueBar, so a value above its maximum changes nothing in the bitmap.
    if (!m_current || !m_maximum || *m_current > *m_maximum)
        return;
    ClearValueBar(*this);
    // A zero maximum still shows the empty frame and must not reach the division.
    if (*m_maximum == 0)
        return;
    const float r = static_cast<float>(*m_current) / static_cast<float>(*m_maximum);
    if (r == 0)
        return;
    DrawValueBar(*this, r, m_noLowColor != 0);
}

void UIBarGraph4::OnMouseHover(int, int) {
    if (m_current && m_maximum)
        ShowHover(*this, *m_current, *m_maximum);
}

// ---------------------------------------------------------------- UIBarGraphPlayerHp

void UIBarGraphPlayerHp::OnDraw() {
    if (!m_current || !m_maximum || *m_current > *m_maximum)
        return;
    const int current = *m_current, maximum = *m_maximum;
    DrawBitmap(0, 0, BasicBitmap("gze_bg1.bmp"), false);
    if (maximum == 0)
        return;
    // Multiplying by 100.0 moves the sum into double, so a large current cannot overflow int.
    const double p = current * 100.0 / maximum;
    if (p == 0)
        return;
    const std::string word = p < 25 ? "red" : "blue";
    DrawBitmap(0, 0, BasicBitmap("gze" + word + "_left.bmp"), true);
    // A negative value has no bar pieces and a negative maximum no more than a full bar; the
    // numbers still show. The share is held to 0..100 before it becomes an int.
    const int n = std::max(0, static_cast<int>(std::clamp(p, 0.0, 100.0)) * (m_w - 8) / 100);
    CBitmapRes* mid = BasicBitmap("gze" + word + "_mid.bmp");
    // The middle piece is drawn once per pixel column between two 4-pixel ends: m_w 108 at 50 %
    // gives n = 50 * 100 / 100 = 50, columns 4 to 53, and the right end at x 54.
    for (int i = 0; i < n; ++i)
        DrawBitmap(4 + i, 0, mid, true);
    DrawBitmap(n + 4, 0, BasicBitmap("gze" + word + "_right.bmp"), true);
    // Each number at least three wide.
    const std::string a = std::to_string(current), b = std::to_string(maximum);
    // Padding keeps short numbers from shifting the text much: 5 of 100 reads "  5  /  100".
    const std::string shown = std::string(a.size() < 3 ? 3 - a.size() : 0, ' ') + a + "  /  " +
                              std::string(b.size() < 3 ? 3 - b.size() : 0, ' ') + b;
    const int tw = GetTextWidth(shown.c_str(), static_cast<int>(shown.size()), 1, 13);
    TextOut((m_w - tw) / 2, -2, shown.c_str(), static_cast<int>(shown.size()), 1, 13, 0, 0);
}

// ---------------------------------------------------------------- UIINT64BarGraph

void UIINT64BarGraph::SetValues(uint32_t currentLow, uint32_t currentHigh, uint32_t maximumLow,
                                uint32_t maximumHigh) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 with low 0 gives 4294967296. No redraw is requested here.
    m_current = static_cast<int64_t>(static_cast<uint64_t>(currentHigh) << 32 | currentLow);
    m_maximum = static_cast<int64_t>(static_cast<uint64_t>(maximumHigh) << 32 | maximumLow);
}

void UIINT64BarGraph::OnDraw() {
    if (m_current > m_maximum)
        return;
    ClearValueBar(*this);
    if (m_maximum == 0)
        return;
    // Uses double where UIBarGraph4 uses float, because 64-bit values need the extra precision.
    const double r = static_cast<double>(m_current) / static_cast<double>(m_maximum);
    if (r == 0)
        return;
    DrawValueBar(*this, r, m_noLowColor != 0);
}

void UIINT64BarGraph::OnMouseHover(int, int) { ShowHover(*this, m_current, m_maximum); }
