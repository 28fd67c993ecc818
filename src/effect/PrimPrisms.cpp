// Prisms and funnels between two centres the launcher gives in world coordinates: a five-sided
// prism of one radius at both (kind 66) and a ten-sided funnel four times wider at its first
// centre (kind 129), fading in slowly and out late by style, their radius breathing.
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"

namespace {

/// The fade of both kinds: in over 40 ticks and, unless `fadesOut` is false, out after tick 140.
void FadeByStyle(RingSlot& slot, bool fadesOut) {
    if (slot.tick < 41)
        slot.alpha = static_cast<int16_t>(slot.alpha + 1);
    if (fadesOut && slot.tick > 140)
        slot.alpha = static_cast<int16_t>(slot.alpha - 1);
    if (slot.alpha < 1)
        slot.alpha = 0;
}

void StepWrap(RingSlot& slot) {
    ++slot.tick;
    if (slot.startAngle > 359)
        slot.startAngle = static_cast<int16_t>(slot.startAngle - 360);
}

} // namespace

bool CEffectPrim::StepPrism() {
    for (int k = 0; k < 4; ++k) {
        RingSlot& slot = m_ring[k];
        if (static_cast<int8_t>(slot.active) <= 0)
            continue;
        StepWrap(slot);
        const int style = static_cast<int8_t>(slot.pointFlag[0]);
        if (style > 10)
            FadeByStyle(slot, style != 13);
        if (k % 2 == 1)
            slot.height = slot.pointHeight[0] + 0.5f * GetSin((slot.tick % 720) / 2);
    }
    return true;
}

bool CEffectPrim::StepFunnel() {
    for (RingSlot& slot : m_ring) {
        if (static_cast<int8_t>(slot.active) <= 0)
            continue;
        StepWrap(slot);
        if (static_cast<int8_t>(slot.pointFlag[0]) == 11)
            FadeByStyle(slot, true);
        slot.height = slot.pointHeight[0] + 0.1f * GetSin(slot.tick % 360);
    }
    return true;
}

void CEffectPrim::RenderPrismBand(const CMatrix& view, bool funnel) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const vector3d a{slot.extra[3], slot.extra[4], slot.extra[5]},
            b{slot.extra[9], slot.extra[10], slot.extra[11]};
        const float r = slot.height, wide = funnel ? 4 * r : r;
        const int points = funnel ? 11 : 6, step = funnel ? 36 : 72;
        const bool blue = !funnel && static_cast<int8_t>(slot.pointFlag[0]) == 13;
        vector3d prevA, prevB;
        for (int i = 0; i < points; ++i) {
            int angle = step * i + slot.startAngle;
            if (angle > 359)
                angle -= 360;
            const int w = WrapDegrees(angle);
            const vector3d atA = a + vector3d{wide * GetCos(w), 0, wide * GetSin(w)};
            const vector3d atB = b + vector3d{r * GetCos(w), 0, r * GetSin(w)};
            if (i > 0)
                AddQuad(&quads, slot.alpha, prevA, atA, atB, prevB, view, 0, 0, 1, blue ? 80 : 230,
                        blue ? 80 : 255, blue ? 255 : 230, 0, 1, 0, 1, 0);
            prevA = atA;
            prevB = atB;
        }
    }
}

void CEffectPrim::RenderPrism(const CMatrix& view) { RenderPrismBand(view, false); }

void CEffectPrim::RenderFunnel(const CMatrix& view) { RenderPrismBand(view, true); }
