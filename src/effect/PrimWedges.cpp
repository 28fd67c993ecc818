// Thin wedges and a framed square from corner points round the primitive: a camera-facing needle
// with a white core and a blue glow (kind 54), light rays in a tilted plane that grow outward while
// they fade (kind 89), and a dark camera-facing square in a pinwheel frame that darkens the scene
// behind the master (kind 71).
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"
#include "effect/PrimBlend.h"

namespace {

using prim_blend::kAdditive;
using prim_blend::kAlphaBlend;

// A unit vector in the plane y = 0. The wrap lets callers pass a tilt minus a spread that falls
// below zero: -3 is taken as 357.
vector3d Dir(int a) { return {GetCos(WrapDegrees(a)), 0, GetSin(WrapDegrees(a))}; }

// Colour and blend mode for one of the two wedges that make up a ray.
struct RayLook {
    uint8_t red, green, blue;
    int16_t blend;
};

} // namespace

bool CEffectPrim::StepNeedle() {
    StepCamera();
    ForActiveSlots([](RingSlot& slot, int) {
        ++slot.tick;
        // From alpha 0, ten ticks of 18 reach 180, which holds through tick 20; losing 15 a tick,
        // the needle is then gone at tick 32.
        if (slot.tick < 11)
            slot.alpha = static_cast<int16_t>(slot.alpha + 18);
        if (slot.tick > 20)
            LowerAlpha(slot, 15);
    });
    return true;
}

void CEffectPrim::RenderNeedle(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const float s = slot.radius;
        // A narrow white core at half alpha, then a wider blue glow.
        for (const int spread : {3, 5}) {
            // The first and last corners are both the origin, so the quad collapses into a
            // triangle with its tip there. The spread counts to each side: the core is 6 degrees
            // wide, the glow 10.
            vector3d p[4] = {{}, Dir(slot.tilt - spread) * s, Dir(slot.tilt + spread) * s, {}};
            // The two angles come from slots 0 and 1 whichever slot is being drawn, so param in
            // those slots serves the whole primitive and is not free for per-slot use.
            RotatePoints4(p, m_ring[0].param, m_ring[1].param);
            const bool core = spread == 3;
            AddQuad(&quads, core ? static_cast<int16_t>(PrimInt(0.5f * slot.alpha)) : slot.alpha, p[0], p[1],
                    p[2], p[3], view, kAdditive, 0, 0, core ? 255 : 130, core ? 255 : 130, 255, 0, 1, 0, 1,
                    0);
        }
    }
}

bool CEffectPrim::StepRays() {
    FollowMaster();
    ForActiveSlots([](RingSlot& slot, int) {
        // A spoke launched with a negative tick starts that many ticks later: until then it
        // neither brightens nor grows.
        if (++slot.tick <= 0)
            return;
        // The rays have no wave, so pointHeight carries settings instead: entry 4 is the style and
        // entry 0 the height of the root.
        const float style = slot.pointHeight[4];
        // These three styles grow by a fixed 3 a tick and linger. From alpha 0, styles 2 and 6
        // reach 100 and take 34 ticks to fade, while style 3 reaches 60 and takes 60.
        if (style == 2 || style == 6 || style == 3) {
            const bool slow = style == 3;
            if (slot.tick < 11)
                slot.alpha = static_cast<int16_t>(slot.alpha + (slow ? 6 : 10));
            if (slot.tick > 11)
                LowerAlpha(slot, slow ? 1 : 3);
            slot.radius += 3;
        } else {
            if (slot.tick < 11)
                slot.alpha = static_cast<int16_t>(slot.alpha + 20);
            if (slot.tick > 12)
                LowerAlpha(slot, 15);
            // Growth by a factor, so the ray speeds up as it lengthens: 10 becomes 11.5, then
            // about 13.2. A radius of 0 would stay 0.
            slot.radius *= 1.15f;
        }
    });
    return true;
}

void CEffectPrim::RenderRays(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const float style = slot.pointHeight[4], b = slot.pointHeight[0], r = slot.radius;
        const float cpsi = GetCos(WrapDegrees(slot.startAngle)), spsi = GetSin(WrapDegrees(slot.startAngle));
        // A point on a circle of radius r whose plane is tipped by startAngle: at 0 the circle
        // lies flat at height b, at 90 it stands upright in the plane x = 0.
        const auto at = [&](int theta) {
            const float c = GetCos(WrapDegrees(theta)), s = GetSin(WrapDegrees(theta));
            return vector3d{cpsi * r * c, spsi * r * c + b, r * s};
        };
        const vector3d root{0, b, 0};
        // The first look goes with the narrower wedge, the second with the wider. A style without
        // a branch below keeps this pair.
        RayLook look[2] = {{0, 250, 250, kAdditive}, {250, 0, 0, kAdditive}};
        if (style == 2)
            look[0] = {0, 0, 250, kAdditive}, look[1] = {250, 250, 0, kAdditive};
        else if (style == 3)
            look[0] = {250, 250, 250, kAdditive}, look[1] = {250, 250, 250, kAlphaBlend};
        else if (style == 4)
            look[0] = {0, 0, 250, kAdditive}, look[1] = {250, 250, 0, kAlphaBlend};
        else if (style == 5)
            look[0] = {50, 50, 50, kAdditive}, look[1] = {250, 250, 250, kAlphaBlend};
        else if (style == 6)
            look[0] = {0, 0, 255, kAdditive}, look[1] = {50, 50, 255, kAdditive};
        const uint8_t depth = style == 6 ? 1 : 0;
        const int spread[2] = {style == 2 ? 1 : 2, style == 2 ? 2 : 5};
        // Passing the root for both remaining corners turns each quad into a triangle that starts
        // at the root.
        for (int k = 0; k < 2; ++k)
            AddQuad(&quads, slot.alpha, at(slot.tilt - spread[k]), at(slot.tilt + spread[k]), root, root,
                    view, look[k].blend, 0, 0, look[k].red, look[k].green, look[k].blue, 0, 1, 0, 1, depth);
    }
}

bool CEffectPrim::StepDarkFrame() {
    FollowMaster();
    StepCamera();
    ForActiveSlots([](RingSlot& slot, int) {
        ++slot.tick;
        // Darkens by one step a tick and then holds at 255; this step has no fade-out of its own.
        if (slot.alpha < 255)
            ++slot.alpha;
    });
    return true;
}

void CEffectPrim::RenderDarkFrame(const CMatrix& view) {
    int quads = 0;
    // A lightening slot lightens every later slot of the same drawing too.
    uint8_t c = 10;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        if (slot.pointFlag[0] == 1)
            c = 30;
        const float s = slot.radius, w = s + 50;
        // Rotates the caller's corners in place, so each array can be used once; that is why the
        // corners are built afresh for every slot.
        const auto add = [&](vector3d p[4], int texture) {
            RotatePoints4(p, m_ring[0].param, m_ring[1].param);
            AddQuad(&quads, slot.alpha, p[0], p[1], p[2], p[3], view, kAlphaBlend,
                    static_cast<int8_t>(texture), 0, c, c, c, 0, 1, 0, 1, 0);
        };
        static constexpr float kQuadrant[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        for (const auto& [pq, qq] : kQuadrant) {
            // One quarter of the square, from the centre out to a corner; the signs in kQuadrant
            // place the four quarters side by side.
            vector3d p[4] = {{}, {0, 0, qq * s}, {pq * s, 0, qq * s}, {pq * s, 0, 0}};
            add(p, 0);
        }
        // Each strip runs from one corner of the square to 50 past the next, so every outer corner
        // is covered once. With s = 100 each is 250 by 50. Strips that overlapped would blend
        // twice and show darker patches.
        vector3d strips[4][4] = {{{s, 0, -s}, {w, 0, -s}, {w, 0, w}, {s, 0, w}},
                                 {{s, 0, s}, {s, 0, w}, {-w, 0, w}, {-w, 0, s}},
                                 {{-s, 0, s}, {-w, 0, s}, {-w, 0, -w}, {-s, 0, -w}},
                                 {{-s, 0, -s}, {-s, 0, -w}, {w, 0, -w}, {w, 0, -s}}};
        for (vector3d* strip : strips)
            add(strip, 1);
    }
}
