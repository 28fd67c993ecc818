// Radial bursts: upright blades on a widening ring (kind 75), spinning squares flung along a
// direction of two angles (kind 43), tilted plates sent outward (kind 44) and thin rays from a
// point above the primitive to a pulsing end (kind 81).
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"
#include "effect/PrimBlend.h"

namespace {

using prim_blend::kAdditive;
using prim_blend::kAlphaBlend;

// Only the low eight bits survive, so a colour above 255 wraps instead of being capped: 300 comes
// out as 44.
uint8_t LowByte(float v) { return static_cast<uint8_t>(PrimInt(v) & 0xFF); }

/// Counts a flying slot's tick and, once past 0, moves it on by its speed; the tick before.
int Fly(RingSlot& slot) {
    // Callers time their fades by the tick as it was before counting, so it has to be saved ahead
    // of the increment below.
    const int before = slot.tick;
    // A negative starting tick is a launch delay. From -5, five calls only count up to 0 and the
    // sixth makes the first move. The speed is pointHeight[0].
    if (++slot.tick > 0)
        slot.radius += slot.pointHeight[0];
    return before;
}

} // namespace

// Opens and fades the blades by tick. With tick, alpha and pointHeight[0] starting at 0, an
// ordinary slot reaches alpha 35 on step 7, begins to fade on step 11 when the inner distance
// passes 10, and is switched off on step 28.
bool CEffectPrim::StepRadialBlades() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        float& inner = slot.pointHeight[0];
        inner += 1;
        if (inner > 10) {
            slot.alpha = static_cast<int16_t>(slot.alpha - 2);
            // The slot ends only when alpha drops below 0, so a slot at exactly 0 stays active for
            // one more step. The drawing skips it in the meantime.
            if (slot.alpha < 0) {
                slot.alpha = 0;
                slot.active = 0;
            }
        }
        int limit = 7;
        // The flag picks a smaller blade: it lengthens by 1 a step instead of 2, stops rising near
        // 2 instead of 4, and brightens for five ticks instead of seven, to 25 rather than 35.
        if (slot.pointFlag[0] == 1) {
            slot.radius += 1;
            if (slot.height < 2.0f)
                slot.height += 0.2f;
            limit = 5;
        } else {
            slot.radius += 2;
            if (slot.height < 4.0f)
                slot.height += 0.4f;
        }
        if (slot.tick <= limit)
            slot.alpha = static_cast<int16_t>(slot.alpha + 5);
    });
    return true;
}

// Builds each slot from three upright quads one degree apart. The side quads have a third of the
// alpha and less height, which gives the bright middle blade soft edges.
void CEffectPrim::RenderRadialBlades(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        // The slot's radius is the length of the blade and not its distance: the inner edge stands
        // at pointHeight[0] and the outer edge that much further out.
        const float r = slot.pointHeight[0], out = r + slot.radius, h = slot.height;
        for (int i = 0; i < 3; ++i) {
            const int a = WrapDegrees(slot.startAngle - 1 + i);
            const bool middle = i == 1;
            // Heights are subtracted from y when the corners are built, because up is negative y
            // here. The inner edge is much lower than the outer one, so the blade rises outward.
            const float outerHeight = middle ? h : 0.4f * h, innerHeight = middle ? 0.2f * h : 0.1f * h;
            const float ca = GetCos(a), sa = GetSin(a);
            AddQuad(&quads, static_cast<int16_t>(middle ? slot.alpha : slot.alpha / 3), {r * ca, 0, r * sa},
                    {out * ca, 0, out * sa}, {out * ca, -outerHeight, out * sa},
                    {r * ca, -innerHeight, r * sa}, view, kAdditive, 0, 0, 255, 255, 255, 0, 1, 0, 1, 0);
        }
    }
}

bool CEffectPrim::StepFlungSquares() {
    StepCamera();
    ForActiveSlots([&](RingSlot& slot, int) {
        const int before = Fly(slot);
        const int variant = slot.pointFlag[0];
        // Ten steps brighten the slot, those whose earlier tick was 0 to 9. From 0 that gives 150
        // for variant 0 and 250 for the others.
        if (before >= 0 && before <= 9) {
            slot.alpha = static_cast<int16_t>(slot.alpha + (variant == 0 ? 15 : 25));
        } else if (slot.tick > 25) {
            slot.alpha = static_cast<int16_t>(slot.alpha - 7);
            // Alpha stops at 0 but the slot stays active, so it goes on flying and turning unseen.
            if (slot.alpha < 1)
                slot.alpha = 0;
        }
        if (variant == 2)
            slot.startAngle = static_cast<int16_t>(slot.startAngle + 3);
        if (slot.startAngle > 359)
            slot.startAngle = static_cast<int16_t>(slot.startAngle - 360);
        // This second angle turns an upright square about the vertical axis. Variant 2 is built
        // without it and shows its spin through startAngle instead.
        slot.pointHeight[2] += variant == 2 ? 3.0f : 5.0f;
        if (slot.pointHeight[2] >= 360)
            slot.pointHeight[2] -= 360;
    });
    return true;
}

void CEffectPrim::RenderFlungSquares(const CMatrix& view) {
    struct Look {
        uint8_t red, green, blue, depth;
    };
    static constexpr Look kLooks[8] = {{100, 150, 255, 0}, {250, 250, 155, 0}, {250, 100, 100, 0},
                                       {50, 50, 255, 0},   {255, 50, 50, 0},   {50, 255, 50, 0},
                                       {250, 100, 100, 1}, {5, 5, 255, 1}};
    int quads = 0;
    // The two angles are shared by the whole primitive and kept in the param of the first two
    // slots, so both slots must exist even if they draw nothing. Variant 2 squares alone use them.
    const auto yaw = m_ring[0].param, pitch = m_ring[1].param;
    for (const RingSlot& slot : m_ring) {
        const int variant = slot.pointFlag[0];
        // The upper bound keeps the variant inside the eight entries of kLooks. The flag is
        // unsigned, so no lower bound is needed.
        if (slot.active != 1 || slot.alpha <= 0 || variant > 7)
            continue;
        const Look& look = kLooks[variant];
        const int e = WrapDegrees(slot.arc), z0 = WrapDegrees(slot.tilt);
        const float d = slot.radius, s = slot.pointHeight[1];
        // The distance is laid along an elevation e and a bearing z0, then shifted by the slot's
        // own origin in extra. With both angles 0 and a distance of 5 the centre is 5 along x from
        // that origin.
        const vector3d centre =
            vector3d{d * GetCos(e) * GetCos(z0), d * GetSin(e), d * GetCos(e) * GetSin(z0)} +
            vector3d{slot.extra[0], slot.extra[1], slot.extra[2]};
        vector3d corner[4];
        const int p = WrapDegrees(PrimInt(slot.pointHeight[2]));
        for (int k = 0; k < 4; ++k) {
            const int t = WrapDegrees(slot.startAngle + 90 * k);
            // Variant 2 starts as a square lying flat in x and z. The others stand upright in a
            // vertical plane turned by p.
            corner[k] = variant == 2
                            ? vector3d{s * GetCos(t), 0, s * GetSin(t)}
                            : vector3d{GetCos(p) * s * GetCos(t), s * GetSin(t), GetSin(p) * s * GetCos(t)};
        }
        // The turn must come before the centre is added, since it is meant for corners around the
        // origin. Done afterwards, it would swing the whole square round the primitive.
        if (variant == 2)
            RotatePoints4(corner, static_cast<int16_t>(WrapDegrees(yaw)),
                          static_cast<int16_t>(WrapDegrees(pitch)));
        for (vector3d& c : corner)
            c = c + centre;
        AddQuad(&quads, slot.alpha, corner[0], corner[1], corner[2], corner[3], view, kAdditive, 0, 1,
                look.red, look.green, look.blue, 0, 1, 0, 1, look.depth);
    }
}

bool CEffectPrim::StepOutwardPlates() {
    ForActiveSlots([&](RingSlot& slot, int) {
        const int before = Fly(slot);
        // Outside this window of ten steps alpha falls by 5, also while the slot is still waiting,
        // and is held at 0. A slot starting at 0 therefore shows nothing at first, climbs to 150
        // and is gone 30 steps later.
        if (before >= 10 && before <= 19) {
            slot.alpha = static_cast<int16_t>(slot.alpha + 15);
        } else {
            slot.alpha = static_cast<int16_t>(slot.alpha - 5);
            if (slot.alpha < 1)
                slot.alpha = 0;
        }
    });
    return true;
}

void CEffectPrim::RenderOutwardPlates(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const float w = slot.pointHeight[1], d = slot.radius;
        // The flag is read as signed, so a stored 255 means -1. The sign decides which edge comes
        // first: with d 10 and w 2 the corners run 12, 12, 8, 8 for 1 and 8, 8, 12, 12 for -1.
        const float side = static_cast<float>(static_cast<int8_t>(slot.pointFlag[1]));
        const int t = WrapDegrees(slot.arc), f = WrapDegrees(slot.tilt);
        const float flat[4][2] = {
            {d + side * w, -w}, {d + side * w, w}, {d - side * w, w}, {d - side * w, -w}};
        vector3d corner[4];
        for (int k = 0; k < 4; ++k) {
            // The plate is first turned by t in the x-y plane, distance included, so t also lifts
            // its path. The bearing f then swings the result about the vertical axis.
            const float x = flat[k][0] * GetCos(t) - flat[k][1] * GetSin(t);
            const float y = flat[k][0] * GetSin(t) + flat[k][1] * GetCos(t);
            corner[k] = {x * GetCos(f), y, x * GetSin(f)};
        }
        uint8_t r = 200, g = 200, b = 255, depth = 0;
        int16_t blend = kAlphaBlend;
        switch (slot.pointFlag[0]) {
        case 0:
            r = g = 225, b = 80, blend = kAdditive;
            break;
        case 1:
            r = g = b = 255, blend = kAdditive;
            break;
        case 2:
            r = g = 55, b = 255, blend = kAdditive, depth = 1;
            break;
        default:
            break;
        }
        AddQuad(&quads, slot.alpha, corner[0], corner[1], corner[2], corner[3], view, blend, 0, 0, r, g, b, 0,
                1, 0, 1, depth);
    }
}

bool CEffectPrim::StepPulsingRays() {
    FollowMaster();
    for (RingSlot& slot : m_ring) {
        // Read as signed, so a value of 128 or more counts as negative and is passed over. The
        // drawing is stricter and wants exactly 1.
        if (static_cast<int8_t>(slot.active) <= 0)
            continue;
        ++slot.tick;
        // Growth is by a factor, so a radius of 0 would stay 0. The last step can carry it
        // slightly past 10, but not beyond 10.2.
        if (slot.radius < 10)
            slot.radius *= 1.02f;
        if (slot.tick > 500 && slot.alpha > 0)
            slot.alpha = static_cast<int16_t>(slot.alpha - 1);
        // The pulse angle is stored as a whole number, so any fraction in the speed is not carried
        // over from one step to the next.
        slot.arc = static_cast<int16_t>(PrimInt(static_cast<float>(slot.arc) + slot.height));
        if (slot.arc >= 360)
            slot.arc = static_cast<int16_t>(slot.arc - 360);
    }
    return true;
}

void CEffectPrim::RenderPulsingRays(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const float h = slot.pointHeight[3];
        const int a = WrapDegrees(slot.startAngle), e = WrapDegrees(slot.tilt);
        // The sine is lifted by one radius, so the length swings between 0 and twice the radius.
        // With radius 10 it is 20 at an arc of 90 and 0 at 270.
        const float r = slot.radius * GetSin(WrapDegrees(slot.arc)) + slot.radius;
        const vector3d end{r * GetCos(e) * GetCos(a), r * GetSin(e) - h, r * GetCos(e) * GetSin(a)};
        const uint8_t red = LowByte(slot.pointHeight[0]), green = LowByte(slot.pointHeight[1]),
                      blue = LowByte(slot.pointHeight[2]);
        // Passing the end twice collapses the quad to a triangle, one unit wide at the top point
        // and sharp at the end. The second quad has its base along z, so the ray keeps some width
        // when seen from either side.
        AddQuad(&quads, slot.alpha, {0.5f, -h, 0}, end, end, {-0.5f, -h, 0}, view, kAdditive, 0, 0, red,
                green, blue, 0, 1, 0, 1, 0);
        AddQuad(&quads, slot.alpha, {0, -h, 0.5f}, end, end, {0, -h, -0.5f}, view, kAdditive, 0, 0, red,
                green, blue, 0, 1, 0, 1, 0);
    }
}
