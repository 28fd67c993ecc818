// Gauges: flat bars of one to three values.
#include "ui/controls/UIGage.h"

#include <algorithm>
#include <cmath>

namespace {

/// The percentage of a pointed-to pair with the maximum raised to the current value (and to 1).
int PairPercent(const int* current, const int* maximum) {
    // Both pointers must be non-null; UIPlayerGage::OnDraw checks them first. A current value of
    // 120 with a maximum of 100 is measured against 120 and gives 100, and 0 of 0 gives 0.
    const int64_t c = *current;
    const int64_t m = std::max<int64_t>(*maximum, 1);
    return GagePercent(c, std::max(m, c));
}

} // namespace

int GagePercent(int64_t value, int64_t maximum) {
    if (maximum <= 0)
        return 0;
    // The division drops the fraction, so 1 of 300 gives 0 and the gauges draw no bar for it. The
    // 64-bit product leaves room for any int value times 100.
    return static_cast<int>(std::clamp<int64_t>(value * 100 / maximum, 0, 100));
}

// ---------------------------------------------------------------- UIGage

void UIGage::ClearFrame() { ClearBitmap(0xFF000000u | m_frameColor); }

// Colours are kept as 24 bits in the gauge's fields; the top byte is added here.
void UIGage::Box(int x, int y, int w, int h, uint32_t colour) { FillBox(x, y, w, h, 0xFF000000u | colour); }

// The 2 taken off is the frame's pixel on each side: a gauge 60 wide gives 58 at 100 percent,
// exactly the inner width, and 28 at 50 percent.
int UIGage::BarWidth(int w, float p) { return static_cast<int>(static_cast<float>(w) * p / 100.0f - 2.0f); }

// ---------------------------------------------------------------- UIPcGage

void UIPcGage::SetHp(int current, int maximum) {
    m_hp = current;
    m_maxHp = maximum;
    Invalidate();
}

void UIPcGage::SetSp(int current, int maximum) {
    m_sp = current;
    m_maxSp = maximum;
    Invalidate();
}

void UIPcGage::OnDraw() {
    ClearFrame();
    const int w = m_w, h = m_h;
    if (m_twoBars == 0) {
        // Inset by one pixel, so the colour laid down by ClearFrame remains visible as the border.
        Box(1, 1, w - 2, h - 2, m_backgroundColor);
        const int p = GagePercent(m_hp, m_maxHp);
        if (p == 0)
            return;
        Box(1, 1, BarWidth(w, static_cast<float>(p)), h - 2, p < 25 ? m_lowColor : m_fullColor);
        return;
    }
    // Three rows are kept for the frame: top, middle and bottom. A height of 9 gives bars of 3
    // rows starting at rows 1 and 5.
    const int barH = (h - 3) / 2;
    Box(1, 1, w - 2, barH, m_backgroundColor);
    Box(1, h / 2 + 1, w - 2, barH, m_backgroundColor);
    // If either maximum is not positive, both bars stay empty, even when the other pair is valid.
    if (m_maxHp <= 0 || m_maxSp <= 0)
        return;
    const int p1 = GagePercent(m_hp, m_maxHp), p2 = GagePercent(m_sp, m_maxSp);
    if (p1 != 0)
        Box(1, 1, BarWidth(w, static_cast<float>(p1)), barH, p1 < 25 ? m_lowColor : m_fullColor);
    if (p2 != 0)
        Box(1, h / 2 + 1, BarWidth(w, static_cast<float>(p2)), barH, m_secondColor);
}

// ---------------------------------------------------------------- UIMonsterGage

UIMonsterGage::UIMonsterGage() {
    m_frameColor = 0x9C1810;
    m_backgroundColor = 0x424142;
    m_fullColor = 0xE700FF;
    m_lowColor = 0xFFFF;
    m_twoBars = 1;
}

void UIMonsterGage::OnDraw() {
    ClearFrame();
    Box(1, 1, m_w - 2, m_h - 2, m_backgroundColor);
    if (m_maxHp <= 0)
        return;
    // An overfull value keeps the bar inside the gauge.
    const double x = std::min(m_hp * 100.0 / m_maxHp, 100.0);
    if (x <= 0)
        return;
    // Scales the inner width directly instead of using BarWidth: a gauge 62 wide at 50 percent
    // gets 30 pixels.
    const int width = static_cast<int>(std::trunc((m_w - 2) * x / 100));
    Box(1, 1, width, m_h - 2, x < m_lowThreshold ? m_lowColor : m_fullColor);
}

// ---------------------------------------------------------------- UIPlayerGage

void UIPlayerGage::OnDraw() {
    // Values are read through pointers at draw time, so what they point to must stay alive as long
    // as the gauge may draw. Mode 7 uses the third pair only, mode 8 all three, and other modes
    // the first two.
    int p1 = 0, p2 = 0, p3 = 0;
    if (m_mode != 7) {
        // A missing source leaves the previous picture.
        if (!m_hp || !m_maxHp || !m_sp || !m_maxSp)
            return;
        p1 = PairPercent(m_hp, m_maxHp);
        p2 = PairPercent(m_sp, m_maxSp);
    }
    if (m_mode == 7 || m_mode == 8) {
        if (!m_third || !m_maxThird)
            return;
        p3 = PairPercent(m_third, m_maxThird);
    }
    const int w = m_w, h = m_h;
    // Clearing waits until the sources have been checked; an early return after it would leave an
    // empty frame instead of the previous picture.
    ClearFrame();
    const bool three = m_mode == 8;
    // With three bars, a height of 13 gives bars of 3 rows starting at rows 1, 5 and 9, with one
    // frame row between them.
    const int barH = three ? (h - 3) / 3 : (h - 3) / 2;
    const int secondY = three ? h / 3 + 1 : h / 2 + 1;
    Box(1, 1, w - 2, barH, m_backgroundColor);
    Box(1, secondY, w - 2, barH, m_backgroundColor);
    if (three)
        Box(1, h / 3 + 5, w - 2, barH, m_backgroundColor);
    if (p1 != 0)
        Box(1, 1, BarWidth(w, static_cast<float>(p1)), barH, p1 < 25 ? m_lowColor : m_fullColor);
    if (p2 != 0)
        Box(1, secondY, BarWidth(w, static_cast<float>(p2)), barH, m_secondColor);
    if (p3 != 0) {
        const uint32_t colour = p3 < 25 ? m_thirdLowColor : m_thirdColor;
        // In mode 7 the first two percentages are still 0, so this single bar is drawn over both
        // backgrounds and the frame row between them.
        if (three)
            Box(1, h / 3 + 5, BarWidth(w, static_cast<float>(p3)), barH, colour);
        else if (m_mode == 7)
            Box(1, 1, BarWidth(w, static_cast<float>(p3)), h - 2, colour);
    }
}

// ---------------------------------------------------------------- UIRechargeGage

void UIRechargeGage::SetValues(int value, int maximum) {
    m_value = value;
    m_maximum = maximum;
    Invalidate();
}

void UIRechargeGage::OnDraw() {
    ClearFrame();
    Box(1, 1, m_w - 2, m_h - 2, m_backgroundColor);
    // A maximum of zero or less gives 0 percent, which leaves only the frame and background.
    const int p = GagePercent(m_value, m_maximum);
    if (p != 0)
        Box(1, 1, BarWidth(m_w, static_cast<float>(p)), m_h - 2, m_fullColor);
}
