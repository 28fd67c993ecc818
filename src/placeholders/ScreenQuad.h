#pragma once
/// Stand-in for the screen quads until the rendering layer lands: drawn straight into the stand-in
/// device's back buffer.
#include "placeholders/Renderer.h"

#include <algorithm>
#include <cstdint>

namespace stand_in {
/// A rectangle of one colour blended over the frame (alpha in the top byte).
inline void DrawColorRect(int x, int y, int w, int h, uint32_t argb) {
    auto& buf = g_3dDevice.m_backBuffer;
    int W = g_3dDevice.m_width, H = g_3dDevice.m_height;
    uint32_t a = argb >> 24;
    for (int j = std::max(0, y); j < std::min(H, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(W, x + w); ++i) {
            uint32_t& d = buf[static_cast<size_t>(j) * static_cast<size_t>(W) + static_cast<size_t>(i)];
            uint32_t r = 0xFF000000u;
            for (int s = 0; s < 24; s += 8) {
                uint32_t dc = (d >> s) & 0xFF, sc = (argb >> s) & 0xFF;
                r |= ((sc * a + dc * (255 - a)) / 255) << s;
            }
            d = r;
        }
}
} // namespace stand_in
using stand_in::DrawColorRect;
