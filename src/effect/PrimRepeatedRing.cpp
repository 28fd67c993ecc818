// Walls of coloured segments: a ring wall walked ten times a frame (kind 74), and arcs standing in
// the vertical plane beside the master's owner, facing away from its back: a funnel between two
// circles (kind 105) and a band sweeping over a dome (kind 106).
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"
#include "actor/AbleToMakeEffect.h"

namespace {

// Unit vector on the ground plane: angle 0 points along x, angle 90 along z.
vector3d Dir(int a) { return {GetCos(WrapDegrees(a)), 0, GetSin(WrapDegrees(a))}; }

/// The arc walk of the owner-side kinds: a step of arc / 20, point angles from the slot's tilt.
template <class Point, class Segment> void WalkArc(const RingSlot& slot, Point point, Segment segment) {
    // An arc below 20 gives a step of 0, which would keep the loop below from ending, so nothing
    // is drawn for it.
    const int step = slot.arc / 20;
    if (slot.arc < 0 || step <= 0)
        return;
    vector3d prevLow, prevHigh;
    int i = 0;
    // The end is included where the step lands on it. An arc of 180 gives 21 points and 20 quads;
    // an arc of 50 has step 2 and gives 26 points; an arc of 45 stops at 44.
    for (int acc = 0; acc <= slot.arc; acc += step) {
        int a = slot.tilt + acc;
        if (a >= 360)
            a -= 360;
        // On a full circle the last point takes the angle of the first, so the seam closes.
        if (slot.arc == 360 && acc == 360)
            a = slot.tilt;
        vector3d low, high;
        point(WrapDegrees(a), &low, &high);
        // A quad needs two points, so the first point is only remembered. Corners go round the
        // quad: previous low, low, high, previous high.
        if (i > 0)
            segment(i - 1, prevLow, low, high, prevHigh);
        prevLow = low;
        prevHigh = high;
        // Holding i at 20 keeps the segment number at 19 or below; the points past the 21st reuse
        // segment 19.
        if (i < 20)
            ++i;
    }
}

} // namespace

// Turns the owner's rotation by half a circle, for example 270 becomes 90. Without a master or
// owner it returns false and leaves the angle untouched, so callers must test the result before
// using it.
bool CEffectPrim::OwnerBackAngle(int* angle) const {
    if (!m_master || !m_master->m_owner)
        return false;
    *angle = WrapDegrees(PrimInt(m_master->m_owner->m_rotation + 180));
    return true;
}

bool CEffectPrim::StepRepeatedRing() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        // Adds at most 10 to the alpha the slot was given, over the first ten ticks, and leaves it
        // there.
        if (slot.tick < 11 && slot.alpha < 100)
            ++slot.alpha;
    });
    return true;
}

void CEffectPrim::RenderRepeatedRing(const CMatrix& view) {
    int quads = 0;
    ForActiveSlots([&](const RingSlot& slot, int) {
        const int step = slot.arc / 10;
        // An arc below ten has no step: nothing is drawn.
        if (slot.arc < 0 || step <= 0)
            return;
        const float ct = GetCos(WrapDegrees(slot.tilt)), st = GetSin(WrapDegrees(slot.tilt));
        // j runs on through all ten passes and stops at 20. On a full circle a pass has 11 points,
        // so the first pass reads heights 0 to 10, the second 11 to 20, and the rest keep reading
        // height 20.
        int j = 0;
        vector3d prevFoot, prevTop;
        for (int pass = 0; pass < 10; ++pass) {
            for (int acc = 0; acc <= slot.arc; acc += step) {
                const int a = WrapDegrees(slot.startAngle + acc);
                const float h = slot.pointHeight[j], ca = GetCos(a), sa = GetSin(a);
                const vector3d foot{slot.radius * ca, 0, slot.radius * sa};
                // tilt sets how the wall leans: at 90 the top is straight over or under the foot
                // along y, at 0 it lies flat, h further out.
                const vector3d top{slot.radius * ca + h * ct * ca, -(h * st), slot.radius * sa + h * ct * sa};
                // The previous point is kept between passes, so a quad also joins the end of one
                // pass to the start of the next. On a full circle those two points share an angle;
                // on a partial arc the quad spans the opening.
                if (j > 0)
                    AddColoredQuad(&quads, j - 1, slot.alpha, slot.alpha, prevFoot, foot, top, prevTop, view,
                                   0);
                if (j < 20)
                    ++j;
                prevFoot = foot;
                prevTop = top;
            }
        }
    });
}

bool CEffectPrim::StepOwnerFunnel() {
    FollowMaster();
    int back = 0;
    const bool owned = OwnerBackAngle(&back);
    ForActiveSlots([&](RingSlot& slot, int k) {
        ++slot.tick;
        // The first two slots turn and the others keep their tilt, so the layers slide over one
        // another.
        if (k < 2)
            slot.tilt = static_cast<int16_t>(slot.tilt + 1);
        if (slot.tilt >= 360)
            slot.tilt = static_cast<int16_t>(slot.tilt - 360);
        // Without an owner the arc keeps the last direction it had.
        if (owned)
            slot.startAngle = static_cast<int16_t>(back);
        // The offset is five units at right angles to the arc's plane. It is stored in extra[3]
        // and extra[5], where RenderOwnerFunnel reads it, so the step has to run before the
        // drawing.
        const vector3d n = Dir(slot.startAngle + 90) * 5.0f;
        slot.extra[3] = n.x;
        slot.extra[5] = n.z;
        if (slot.alpha < 40)
            slot.alpha = static_cast<int16_t>(slot.alpha + 5);
    });
    return true;
}

void CEffectPrim::RenderOwnerFunnel(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const float r = slot.radius, h = slot.height, k = slot.pointHeight[0];
        // The far circle widens with the funnel's depth k: at k = 10 its radius is twice the near
        // one.
        const float r2 = r + 0.1f * k * r;
        const float cp = GetCos(WrapDegrees(slot.startAngle)), sp = GetSin(WrapDegrees(slot.startAngle));
        const float nx = slot.extra[3], nz = slot.extra[5];
        // The near circle is centred at n and the far one at -k * n, so with k = 1 they stand five
        // units to either side of the primitive. Both are moved by h along negative y.
        WalkArc(
            slot,
            [&](int a, vector3d* foot, vector3d* top) {
                const float sa = GetSin(a), ca = GetCos(a);
                *foot = {nx + r * sa * cp, r * ca - h, nz + r * sa * sp};
                *top = {r2 * sa * cp - k * nx, r2 * ca - h, r2 * sa * sp - k * nz};
            },
            [&](int segment, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                AddColoredQuad(&quads, segment, slot.alpha, slot.alpha, p0, p1, p2, p3, view, 0);
            });
    }
}

bool CEffectPrim::StepOwnerDome() {
    FollowMaster();
    int back = 0;
    const bool owned = OwnerBackAngle(&back);
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        // pointHeight[1] is not a height here but the sweep angle in degrees. It climbs by 1 a
        // tick to 90, and the next tick puts it back to 0 with a faint alpha of 10.
        float& e = slot.pointHeight[1];
        if (e >= 90) {
            slot.alpha = 10;
            e = 0;
        } else {
            e += 1;
            RaiseAlpha(slot, 10, 60);
        }
        // From tick 31 a falling ceiling closes the effect: 56 at tick 31, 20 at tick 40, 0 from
        // tick 45. It must follow the raise above, which would otherwise light the slot again
        // every tick.
        if (slot.tick > 30 && (45 - slot.tick) * 4 <= slot.alpha)
            slot.alpha = static_cast<int16_t>((45 - slot.tick) * 4 < 0 ? 0 : (45 - slot.tick) * 4);
        slot.tilt = static_cast<int16_t>(slot.tilt + 1 >= 360 ? slot.tilt + 1 - 360 : slot.tilt + 1);
        if (owned)
            slot.startAngle = static_cast<int16_t>(back);
        // Unit length here, unlike the funnel's five, because RenderOwnerDome scales it by its own
        // distance.
        const vector3d n = Dir(slot.startAngle + 90);
        slot.extra[3] = n.x;
        slot.extra[5] = n.z;
    });
    return true;
}

void CEffectPrim::RenderOwnerDome(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const float r = slot.radius, h = slot.height, e = slot.pointHeight[1];
        // The band is ten degrees wide and is cut at the rim: a sweep of 85 draws 85 to 90, and at
        // 90 it has no width left.
        const int e1 = PrimInt(e), e2 = PrimInt(e + 10) > 90 ? 90 : PrimInt(e + 10);
        const float cp = GetCos(WrapDegrees(slot.startAngle)), sp = GetSin(WrapDegrees(slot.startAngle));
        const float nx = slot.extra[3], nz = slot.extra[5];
        const auto at = [&](int x, int a) {
            // x runs from the dome's tip to its rim. At 0 the circle shrinks to a point h + 3 away
            // along n; at 90 it has the full radius r and lies 3 away.
            const float away = h * GetCos(WrapDegrees(x)) + 3, sx = GetSin(WrapDegrees(x));
            return vector3d{nx * away + r * sx * GetSin(a) * cp, r * sx * GetCos(a) - h,
                            nz * away + r * sx * GetSin(a) * sp};
        };
        WalkArc(
            slot,
            [&](int a, vector3d* low, vector3d* high) {
                *low = at(e1, a);
                *high = at(e2, a);
            },
            [&](int segment, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                // Each segment twice: the band shows at double brightness.
                AddColoredQuad(&quads, segment, slot.alpha, slot.alpha, p0, p1, p2, p3, view, 0);
                AddColoredQuad(&quads, segment, slot.alpha, slot.alpha, p0, p1, p2, p3, view, 0);
            });
    }
}
