// Ground bands: flat bands lying on the ground beside the primitive along a direction, a fixed
// band that fades in and out with the master (kind 55) and a short band sliding along a track of
// 200 that wraps round, tinted by its style and optionally speeding up (kind 56).
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"

namespace {

vector3d Dir(int a) {
    const int w = WrapDegrees(a);
    return {GetCos(w), 0, GetSin(w)};
}

struct BandLook {
    int style;
    uint8_t red, green, blue;
    int16_t blend;
    uint8_t depth;
};

constexpr BandLook kBandLooks[] = {
    {0, 225, 225, 255, 1, 0},  {1, 205, 205, 255, 1, 0},  {2, 185, 185, 255, 1, 0},
    {10, 255, 255, 225, 1, 0}, {11, 255, 255, 205, 1, 0}, {12, 255, 255, 185, 1, 0},
    {20, 225, 255, 225, 1, 0}, {21, 205, 255, 205, 1, 0}, {22, 185, 255, 185, 1, 0},
    {30, 105, 105, 255, 0, 1}, {31, 65, 65, 255, 0, 1},   {32, 25, 25, 255, 0, 1},
};

/// The inner and outer lines of a band: its middle line lies W toward φ - 90, L to each side.
void BandLines(const RingSlot& slot, vector3d* inner, vector3d* outer) {
    const vector3d side = Dir(slot.tilt - 90);
    *inner = side * (slot.pointHeight[0] - slot.height);
    *outer = side * (slot.pointHeight[0] + slot.height);
}

} // namespace

bool CEffectPrim::StepGroundBand() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        if (slot.tick < 21)
            slot.alpha = static_cast<int16_t>(slot.alpha + 4);
        if (slot.tick > 50)
            LowerAlpha(slot, 2);
    });
    return true;
}

void CEffectPrim::RenderGroundBand(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        vector3d inner, outer;
        BandLines(slot, &inner, &outer);
        const vector3d ahead = Dir(slot.tilt) * slot.radius, behind = Dir(slot.tilt - 180) * slot.radius;
        AddQuad(&quads, slot.alpha, inner + ahead, inner + behind, outer + behind, outer + ahead, view, 1, 0,
                0, 255, 255, 255, 0, 1, 0, 1, 0);
    }
}

bool CEffectPrim::StepSlidingBand() {
    ForActiveSlots([&](RingSlot& slot, int) {
        const int style = static_cast<int8_t>(slot.pointFlag[0]);
        ++slot.tick;
        if (slot.tick < 11)
            slot.alpha = static_cast<int16_t>(slot.alpha + (style < 10 ? 12 : 20));
        if (style > 9)
            slot.pointHeight[3] += 0.05f;
        slot.pointHeight[1] += slot.pointHeight[3];
        if (slot.pointHeight[1] >= 200)
            slot.pointHeight[1] -= 200;
        if (slot.tick > 20)
            LowerAlpha(slot, style < 10 ? 4 : 2);
    });
    return true;
}

void CEffectPrim::RenderSlidingBand(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const int style = static_cast<int8_t>(slot.pointFlag[0]);
        const BandLook* look = nullptr;
        for (const BandLook& l : kBandLooks)
            if (l.style == style)
                look = &l;
        if (!look)
            continue;
        vector3d inner, outer;
        BandLines(slot, &inner, &outer);
        const float centre = slot.radius;
        const auto at = [&](float p) {
            return p >= 100 ? Dir(slot.tilt) * (p - centre) : Dir(slot.tilt - 180) * (centre - p);
        };
        const float s = slot.pointHeight[1];
        const vector3d start = at(s) + vector3d{0, -6, 0},
                       end = at(s + slot.pointHeight[2]) + vector3d{0, -6, 0};
        AddQuad(&quads, slot.alpha, end + inner, start + inner, start + outer, end + outer, view, look->blend,
                0, 0, look->red, look->green, look->blue, 0, 1, 0, 1, look->depth);
    }
}
