// Layered halos: ten nested camera-facing squares per slot, the outer ones dimmer, that brighten
// together for twenty ticks, then dim from the outside in while the innermost lingers and swells.
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"

namespace {

/// How a halo kind brightens and dims its ten layers (`pointHeight[1..10]`, 10 innermost).
struct HaloRule {
    float rise;            ///< per tick while tick < 20
    const float* caps;     ///< ten ceilings, outer to inner
    float outerFall;       ///< per tick from tick 20, layers 1 to `outerLayers`
    int outerLayers;       ///< 8 or 9
    int innerAfter;        ///< the tick after which the inner layers fade (-1: never)
    int innerFrom;         ///< the first inner layer that fades (9 or 10)
    float innerGrowth;     ///< radius factor per inner layer still lit after its fall
    float shrinkBefore50;  ///< radius taken off a tick while tick < 50
    float everyTickGrowth; ///< radius factor each tick (1: none)
};

constexpr float kSoftCaps[10] = {70, 90, 110, 130, 150, 170, 190, 210, 230, 250};
constexpr float kStyle2Caps[10] = {33, 56, 79, 102, 125, 148, 171, 194, 217, 240};

void StepLayers(RingSlot& slot, const HaloRule& r) {
    float* layer = slot.pointHeight; // layer i at [i]
    const int t = ++slot.tick;
    // A layer launched with a negative tick waits unseen and unchanged until its tick passes 0,
    // so that the launcher's layers appear one after another.
    if (t <= 0)
        return;
    if (t < 20)
        for (int i = 1; i <= 10; ++i)
            layer[i] = layer[i] + r.rise > r.caps[i - 1] ? r.caps[i - 1] : layer[i] + r.rise;
    if (t >= 20)
        for (int i = 1; i <= r.outerLayers; ++i)
            layer[i] = layer[i] - r.outerFall < 0 ? 0 : layer[i] - r.outerFall;
    if (r.innerAfter >= 0 && t > r.innerAfter)
        for (int i = r.innerFrom; i <= 10; ++i) {
            layer[i] -= 5;
            if (layer[i] > 0)
                slot.radius *= r.innerGrowth;
            if (layer[i] < 0)
                layer[i] = 0;
        }
    if (t < 50)
        slot.radius -= r.shrinkBefore50;
    slot.radius *= r.everyTickGrowth;
}

} // namespace

bool CEffectPrim::StepHalo() {
    StepCamera();
    ForActiveSlots([&](RingSlot& slot, int) {
        const int style = slot.pointFlag[4];
        if (style == 2)
            StepLayers(slot, {13, kStyle2Caps, 2, 8, 100, 9, 1.005f, 0, 1});
        else
            StepLayers(slot,
                       {13, kSoftCaps, 5, 9, style == 4 ? 25 : 140, 10, 1.01f, style == 4 ? 0.0f : 0.1f, 1});
    });
    return true;
}

bool CEffectPrim::StepSoftHalo() {
    StepCamera();
    ForActiveSlots([&](RingSlot& slot, int) {
        const int style = slot.pointFlag[4];
        StepLayers(slot, {10, kSoftCaps, 4, 9, style == 6 || style == 7 ? 90 : -1, 10, 1.01f, 0.2f, 1});
    });
    return true;
}

bool CEffectPrim::StepGrowingHalo() {
    StepCamera();
    ForActiveSlots([](RingSlot& slot, int) {
        StepLayers(slot, {13, kSoftCaps, 5, 9, 100, 10, 1.01f, 0, 1.01f});
    });
    return true;
}

void CEffectPrim::RenderLayeredHalo(const CMatrix& view) {
    int index = 0;
    ForActiveSlots([&](const RingSlot& slot, int) {
        const int style = slot.pointFlag[4];
        const bool wide = style == 6 || style == 7;
        const bool close = style == 2 || style == 4 || style == 5;
        const int b = wide ? 35 : 45;
        const int angles[4] = {b, b + (wide ? 110 : 90), b + 180, b + (wide ? 290 : 270)};
        const float lift = style == 2 || style == 4 || wide ? 40.0f : 30.0f;
        const vector3d shift{slot.pointHeight[0], 0, 0};
        const int tex = slot.pointFlag[0];
        for (int i = 10; i >= 1; --i) {
            const float r = slot.radius + static_cast<float>(close ? 10 - i : 3 * (10 - i));
            const int a = PrimInt(slot.pointHeight[i]);
            vector3d p[4];
            FacingCorners(p, r, angles, shift);
            for (vector3d& q : p)
                q.y -= lift;
            if (a > 0) {
                if (style == 0) {
                    AddFacingQuad(&index, a, p, true, view, 1, tex, false, 0, 0, 0);
                } else if (style == 3) {
                    if (i == 10)
                        AddFacingQuad(&index, a / 2, p, true, view, 1, tex, false, 10, 10, 10);
                    AddFacingQuad(&index, a, p, true, view, 1, tex, false, 10, 10, 10);
                } else {
                    AddFacingQuad(&index, a, p, true, view, wide ? 0 : 1, tex, false, 255, 255, 255);
                }
            }
            if (style == 5 || wide) {
                // Only the corners grow for the rim; the shift stays.
                FacingCorners(p, r * 1.1f, angles, shift);
                for (vector3d& q : p)
                    q.y -= style == 5 ? 30 : 40;
                if (a > 0) {
                    const bool red = style == 7;
                    AddFacingQuad(&index, a, p, true, view, 0, tex, false, red ? 255 : 5, 5, red ? 5 : 255);
                }
            }
        }
    });
}

void CEffectPrim::RenderBlueHalo(const CMatrix& view) {
    static constexpr int kSquare[4] = {45, 135, 225, 315};
    int index = 0;
    ForActiveSlots([&](const RingSlot& slot, int) {
        const bool close = slot.pointFlag[4] == 2;
        const vector3d shift{slot.pointHeight[0], 0, 0};
        for (int i = 10; i >= 1; --i) {
            const int a = PrimInt(slot.pointHeight[i]);
            if (a <= 0)
                continue;
            vector3d p[4];
            FacingCorners(p, slot.radius + static_cast<float>(close ? 10 - i : 3 * (10 - i)), kSquare, shift);
            for (vector3d& q : p)
                q.y -= close ? 40 : 30;
            const uint8_t rg = i == 10 ? 55 : 5;
            AddFacingQuad(&index, a, p, true, view, 0, slot.pointFlag[0], false, rg, rg, 255);
        }
    });
}
