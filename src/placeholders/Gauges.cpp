// Stand-in gauge windows (see placeholders/Gauges.h).
#include "placeholders/Gauges.h"

#include <algorithm>

namespace stand_in {

namespace {

/// The filled width of a bar; an unknown or zero maximum shows an empty bar.
int FilledWidth(int width, int value, int maximum) {
    if (maximum <= 0 || value <= 0)
        return 0;
    return static_cast<int>(static_cast<int64_t>(width) * std::min(value, maximum) / maximum);
}

} // namespace

void UIPcGage::OnDraw() {
    ClearBitmap(0xFF000000u);
    const int hp = m_hpSource ? *m_hpSource : m_hp;
    const int maxHp = m_maxHpSource ? *m_maxHpSource : m_maxHp;
    DrawBox(0, 0, FilledWidth(m_w, hp, maxHp), m_h, 0xFF10EF21u);
}

void UIPlayerGage::OnDraw() {
    ClearBitmap(0xFF000000u);
    static constexpr uint32_t kColours[3] = {0xFF10EF21u, 0xFF1863DEu, 0xFFEFB510u};
    const int rows = m_sources[2][0] ? 3 : 2;
    const int rowH = std::max(1, m_h / rows);
    for (int i = 0; i < rows; ++i) {
        const int* v = m_sources[i][0];
        const int* m = m_sources[i][1];
        if (v && m)
            DrawBox(0, i * rowH, FilledWidth(m_w, *v, *m), rowH, kColours[i]);
    }
}

} // namespace stand_in
