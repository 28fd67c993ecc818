// Spinning square columns and flowing pillars: a stack of flat squares, each layer turned 45
// degrees further and smaller toward the ground, spinning a few degrees a tick (kind 103), and a
// flat pillar of five stacked quads whose texture flows along it through three frames (kind 79).
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"
#include "effect/PrimBlend.h"
#include "platform/time/Random.h"

#include <iterator>

namespace {

using prim_blend::kAdditive;
using prim_blend::kAlphaBlend;

// How one layer is drawn: its colour, its blend mode and how far the slot's alpha is thinned out.
struct LayerLook {
    uint8_t red, green, blue;
    int16_t blend;
    /// The slot's alpha divided by this.
    int divide;
};

/// The colour variants of the column's layers; variant 11 draws a second, additive red quad.
bool LayerLookOf(int variant, LayerLook* look) {
    static constexpr LayerLook kLooks[] = {
        {50, 50, 255, kAdditive, 1},     {164, 136, 55, kAlphaBlend, 1},  {155, 255, 155, kAlphaBlend, 1},
        {130, 130, 255, kAlphaBlend, 1}, {255, 50, 50, kAlphaBlend, 1},   {5, 5, 5, kAlphaBlend, 1},
        {255, 255, 255, kAlphaBlend, 1}, {255, 125, 255, kAlphaBlend, 1}, {225, 225, 255, kAlphaBlend, 10},
    };
    // Variants 0 to 8 index the table directly, so the order of its rows matters. The division is
    // by whole numbers: variant 8 turns an alpha of 41 into 4 and shows nothing below 10.
    if (variant >= 0 && variant < static_cast<int>(std::size(kLooks))) {
        *look = kLooks[variant];
        return true;
    }
    if (variant == 10) {
        *look = {125, 125, 255, kAdditive, 1};
        return true;
    }
    if (variant == 11) {
        *look = {255, 255, 255, kAlphaBlend, 3};
        return true;
    }
    // Variant 9, negative numbers and those above 11 have no look. The output is left as it was,
    // and the drawing skips the whole slot.
    return false;
}

} // namespace

bool CEffectPrim::StepSquareColumn() {
    for (RingSlot& slot : m_ring) {
        // The tick is counted inside the test, and only for active slots because the first
        // condition is checked before it. A slot with a negative tick waits here without turning
        // or brightening.
        if (slot.active != 1 || ++slot.tick <= 0)
            continue;
        const int c = slot.tick;
        slot.startAngle = static_cast<int16_t>(slot.startAngle + 3 + plat::Random() % 3);
        if (slot.startAngle > 359)
            slot.startAngle = static_cast<int16_t>(slot.startAngle - 360);
        // Mode 1 holds the column until tick 120, mode 10 never fades it, and any other value
        // fades it from tick 61. Starting at 0, alpha climbs to 40 by tick 40, so an ordinary
        // column is gone at tick 100 and a mode 1 column at tick 160.
        const auto fade = static_cast<int8_t>(slot.pointFlag[5]);
        if ((fade == 1 && c >= 121) || (fade != 1 && fade != 10 && c >= 61))
            slot.alpha = static_cast<int16_t>(slot.alpha - 1);
        if (c < 41)
            slot.alpha = static_cast<int16_t>(slot.alpha + 1);
        if (slot.alpha < 0)
            slot.alpha = 0;
    }
    return true;
}

// Stacks the layers from the top down, each a square given by its centre height y and its half
// diagonal r. The slot's tick is not used here: the spin arrives through startAngle.
void CEffectPrim::RenderSquareColumn(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        const int layers = static_cast<int8_t>(slot.pointFlag[0]);
        LayerLook look{};
        // The look is fetched last, so it is filled in only for a slot that passes the other
        // tests.
        if (slot.active != 1 || slot.alpha <= 0 || layers <= 0 ||
            !LayerLookOf(static_cast<int8_t>(slot.pointFlag[4]), &look))
            continue;
        const bool twice = static_cast<int8_t>(slot.pointFlag[4]) == 11;
        float y = -slot.pointHeight[0], r = slot.height;
        for (int j = 0; j < layers; ++j) {
            if (j > 0) {
                y += slot.pointHeight[1];
                // The shrinking eases off from layer to layer: 2.0 times the slot's radius, then
                // 1.8, then 1.6. A height of 10 and a radius of 1 give 10, 8, 6.2 and 4.6.
                r -= (2.2f - 0.2f * static_cast<float>(j)) * slot.radius;
            }
            const int a = WrapDegrees(j * 45 + slot.startAngle);
            vector3d corner[4];
            for (int q = 0; q < 4; ++q) {
                const int at = WrapDegrees(a + 90 * q);
                // Two neighbouring corners sit one unit higher than the other two, so each layer
                // is slightly tilted. The 45 degree turn makes the tilt face another way on the
                // next layer.
                corner[q] = {GetCos(at) * r, q < 2 ? y - 1 : y, GetSin(at) * r};
            }
            AddQuad(&quads, static_cast<int16_t>(slot.alpha / look.divide), corner[0], corner[1], corner[2],
                    corner[3], view, look.blend, 0, 0, look.red, look.green, look.blue, 0, 1, 0, 1, 0);
            if (twice)
                AddQuad(&quads, slot.alpha, corner[0], corner[1], corner[2], corner[3], view, kAdditive, 0, 0,
                        255, 55, 55, 0, 1, 0, 1, 0);
        }
    }
}

// Only the tick is counted. The flow, the frame and the cut ends are all worked out from it when
// drawing.
bool CEffectPrim::StepFlowingPillar() {
    for (RingSlot& slot : m_ring)
        if (static_cast<int8_t>(slot.active) > 0)
            ++slot.tick;
    return true;
}

void CEffectPrim::RenderFlowingPillar(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        // A negative period flows as a period of 0: the frames stay within the three.
        int period = PrimInt(slot.height);
        float offset = 40;
        int phase = 0;
        // The period becomes 1 here because the phase is divided by it further down. Phase and
        // offset keep their starting values, so nothing moves.
        if (period <= 0) {
            period = 1;
        } else {
            // The phase covers three periods, one for each frame, while the offset runs from 0 up
            // to 40 within one period. With a period of 20, tick 25 gives phase 25, offset 10 and
            // frame step 1.
            phase = slot.tick % (3 * period);
            offset = static_cast<float>(slot.tick % period) * 40 / static_cast<float>(period);
        }
        const int mode = slot.pointFlag[1];
        const bool reversed = mode == 1 || mode == 10;
        if (reversed)
            offset = 40 - offset;
        // The scale is in tenths and can only shrink: 20 halves the heights, while 10 or less
        // leaves them as they are.
        const int scale = static_cast<int8_t>(slot.pointFlag[2]);
        const float share = offset / 40, w = slot.radius / 2, c = slot.extra[2];
        const bool sideways = slot.pointFlag[0] == 1;
        const int segments = period == 1 ? 1 : 5;
        for (int u = 0; u < segments; ++u) {
            // Five segments need six boundaries, so pointHeight must be filled from 0 to 5.
            float y1 = offset - slot.pointHeight[u + 1], y2 = offset - slot.pointHeight[u];
            if (scale > 10) {
                y1 = y1 * 10 / static_cast<float>(scale);
                y2 = y2 * 10 / static_cast<float>(scale);
            }
            float vTop = 1, vBottom = 0;
            // The first and last segments are cut so the pillar's ends stay put while its inside
            // moves, and the texture is cut by the same share. With boundaries 40 apart from 0 and
            // an offset of 10, the bottom is trimmed from 10 to 0 and the top from -190 to -160.
            if (u == 0) {
                y2 -= (y2 - y1) * share;
                vBottom = share;
            } else if (u == 4) {
                y1 += (y2 - y1) * (1 - share);
                vTop = share;
            }
            const vector3d p0 = sideways ? vector3d{c, y1, -w} : vector3d{-w, y1, c};
            const vector3d p1 = sideways ? vector3d{c, y1, w} : vector3d{w, y1, c};
            const vector3d p2 = sideways ? vector3d{c, y2, w} : vector3d{w, y2, c};
            const vector3d p3 = sideways ? vector3d{c, y2, -w} : vector3d{-w, y2, c};
            // When the offset jumps back by 40, each place on the pillar is taken over by the
            // neighbouring segment. Moving the frame on by one at that moment keeps the picture
            // there the same, so the flow has no visible jump.
            const int step = phase / period;
            // The added 3 brings a negative remainder back into range for the reversed flow:
            // segment 0 at step 2 gives -2, which becomes frame 1.
            const int frame = ((reversed ? u % 3 - step : u % 3 + step) % 3 + 3) % 3;
            const int16_t blend = mode == 1 || mode == 10 ? kAdditive : kAlphaBlend;
            const uint8_t red = mode == 1 ? 55 : 255, green = mode == 1 || mode == 10 ? 55 : 255;
            AddQuad(&quads, slot.alpha, p0, p1, p2, p3, view, blend, static_cast<int8_t>(frame), 0, red,
                    green, 255, vBottom, vTop, 0, 1, 0);
        }
    }
}
