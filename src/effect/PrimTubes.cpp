// Tube trails and beams: the trail of a point flying a half-sine arc from a centre (kind 100) or
// bouncing away from it (kind 70), a beam of two nested tubes from the effect's owner to a target
// actor (kind 38) and a beam from a start point along a direction (kind 69).
#include "actor/GameActor.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/PrimBlend.h"
#include "effect/PrimTube.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"

#include <cmath>

namespace {

using prim_blend::kAdditive;
using prim_blend::kAlphaBlend;

// Advances tube effects held in ring slots and turns them into projected quads. The trail steps
// store only a history of angles, and their render methods rebuild the points from centre, heading
// and radius; the beam steps keep a start and an end point in the slot instead. Each render method
// passes its segments to WalkTube with a callback that submits one quad per side, sharing one quad
// counter across the call. A tick at or below 0 delays a trail or a directed beam, as the slot
// counts up before anything else changes.
struct Rgb {
    uint8_t red, green, blue;
};

// Wraps instead of clamping, so the colour ramps start over along a trail: 30 * 9 = 270 becomes
// 14.
uint8_t LowByte(int v) { return static_cast<uint8_t>(v & 0xFF); }

/// The head's and its older positions' colour of an arc trail; false draws nothing.
bool ArcTrailColour(int mode, int j, Rgb* c) {
    if (mode < 0)
        return false;
    switch (mode) {
    case 0:
        *c = {255, 200, LowByte(30 * j)};
        break;
    case 1:
        *c = {LowByte(22 * j + 10), LowByte(22 * j + 10), 255};
        break;
    case 2:
        *c = {255, 200, LowByte(50 * j)};
        break;
    // The grey reaches 255 at segment 5 and wraps to 29 at segment 6, which gives the trail a
    // banded look.
    default:
        *c = {LowByte(30 * j + 105), LowByte(30 * j + 105), LowByte(30 * j + 105)};
        break;
    }
    return true;
}

/// Fades a trail slot by 5 a tick after tick 35.
void FadeTrail(RingSlot& slot) {
    if (slot.tick > 35)
        LowerAlpha(slot, 5);
}

// A slot stores its points as three floats in a row; `first` is the index of x.
vector3d SlotPoint(const RingSlot& slot, int first) {
    return {slot.extra[first], slot.extra[first + 1], slot.extra[first + 2]};
}

void SetSlotPoint(RingSlot& slot, int first, const vector3d& p) {
    slot.extra[first] = p.x;
    slot.extra[first + 1] = p.y;
    slot.extra[first + 2] = p.z;
}

} // namespace

bool CEffectPrim::StepArcTrail() {
    for (RingSlot& slot : m_ring) {
        if (slot.active != 1 || ++slot.tick <= 0)
            continue;
        FadeTrail(slot);
        // The angle runs from 0 to 180 as the head crosses the arc, 30 ticks from a start at 0. It
        // then stays there, and the history catches up until the trail has shrunk into the landing
        // point.
        slot.pointHeight[0] += 6;
        if (slot.pointHeight[0] > 180)
            slot.pointHeight[0] = 180;
        // The shift runs from the old end down so that no angle is overwritten before it is
        // copied. Angles 18, 12, 6, 0 become 18, 18, 12, 6: the head equals its first follower
        // after a step, and segment 0 has no length.
        for (int i = PointCount(slot.extra[4]); i >= 1; --i)
            slot.pointHeight[i] = slot.pointHeight[i - 1];
        // Moving the centre carries the whole trail along, older points included, because just the
        // angles are remembered.
        if (m_master)
            SetSlotPoint(slot, 0, m_master->m_pos);
    }
    return true;
}

void CEffectPrim::RenderArcTrail(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0 || slot.tick <= 0 || slot.extra[4] <= 0)
            continue;
        const vector3d centre = SlotPoint(slot, 0);
        const float big = slot.radius, rise = slot.radius * slot.extra[3];
        const int heading = WrapDegrees(slot.tilt);
        // Ground distance grows evenly with the angle while the height follows its sine. With
        // radius 10 and extra[3] at 1.5, angle 90 gives distance 10 and y -15, and angle 180 gives
        // distance 20 back at the centre's height.
        const auto at = [&](float x) {
            const float d = x > 0 ? x / 90 * big : 0;
            return centre + vector3d{d * GetCos(heading), -GetSin(PrimInt(x)) * rise, d * GetSin(heading)};
        };
        // The history holds 21 angles: segment 19 joins the last two.
        for (int j = 0; static_cast<float>(j) < slot.extra[4] && j < 20; ++j) {
            // Each segment is 10 fainter than the one before, so a slot alpha of 100 shows
            // segments 0 to 9.
            const int alpha = slot.alpha - 10 * j;
            if (alpha <= 0)
                continue;
            Rgb c{};
            if (!ArcTrailColour(slot.param, j, &c))
                continue;
            const vector3d a = at(slot.pointHeight[j]), b = at(slot.pointHeight[j + 1]);
            const int side = TubeSide(a.x - b.x, a.z - b.z);
            const auto send = [&](int16_t quadAlpha, Rgb colour) {
                // Alpha and colour are copied into the returned callback, as they are parameters
                // of `send` and end with its call. The rest is captured by reference and outlives
                // the walk.
                return [&, quadAlpha, colour](const TLVertex* const corner[4]) {
                    AddProjectedQuad(&quads, quadAlpha, corner, view, kAdditive, 0, colour.red, colour.green,
                                     colour.blue, 0, 1, 0, 1, 0);
                };
            };
            WalkTube(a, b, side, slot.height, 3, -5, TubeCorners::NewFirst, view,
                     send(static_cast<int16_t>(alpha), c));
            if (slot.param > 2) {
                // Variant 3 adds a blue halo: the same segment at four times the radius and half
                // the alpha.
                const int wide = PrimInt(static_cast<float>(alpha) * 0.5f);
                if (wide > 0 && slot.param == 3)
                    WalkTube(a, b, side, 4 * slot.height, 3, -5, TubeCorners::NewFirst, view,
                             send(static_cast<int16_t>(wide), Rgb{0, 0, 255}));
            }
        }
    }
}

bool CEffectPrim::StepBounceTrail() {
    for (RingSlot& slot : m_ring) {
        if (slot.active != 1 || ++slot.tick <= 0)
            continue;
        FadeTrail(slot);
        slot.pointHeight[0] += 8;
        // The excess is carried into the next hop instead of restarting at 0: 176 + 8 = 184
        // becomes angle 4 with the hop count raised by one.
        if (slot.pointHeight[0] > 180) {
            ++slot.pointFlag[0];
            slot.pointHeight[0] -= 180;
        }
        // Angle and hop count move together; an older point read with the head's hop count would
        // jump forward by a whole hop.
        for (int i = 20; i >= 1; --i) {
            slot.pointHeight[i] = slot.pointHeight[i - 1];
            slot.pointFlag[i] = slot.pointFlag[i - 1];
        }
    }
    return true;
}

void CEffectPrim::RenderBounceTrail(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0 || slot.tick <= 0)
            continue;
        const vector3d centre = SlotPoint(slot, 0);
        const int heading = WrapDegrees(slot.tilt);
        const float big = slot.radius;
        // Each finished hop adds its full length, and the next is 0.7 times as long and as high.
        // With radius 10, one finished hop and angle 90, the distance is 20 + 7 = 27 and y is
        // -10.5.
        const auto at = [&](float x, int bounces) {
            float d = 0, scale = 1;
            for (int i = 0; i < bounces; ++i, scale *= 0.7f)
                d += 2 * big * scale;
            if (x > 0)
                d += x / 90 * big * scale;
            const float y = -1.5f * GetSin(PrimInt(x)) * big * scale;
            return centre + vector3d{d * GetCos(heading), y, d * GetSin(heading)};
        };
        // Segment j joins history entries j and j + 1, so the last one reads entry 20.
        for (int j = 0; j < 20; ++j) {
            const int alpha = slot.alpha - 5 * j;
            if (alpha <= 0)
                continue;
            const Rgb c = slot.param == 2   ? Rgb{255, LowByte(7 * j + 60), LowByte(7 * j + 60)}
                          : slot.param == 8 ? Rgb{LowByte(7 * j + 10), LowByte(7 * j + 10), 255}
                                            : Rgb{255, 200, LowByte(7 * j + 10)};
            const vector3d a = at(slot.pointHeight[j], slot.pointFlag[j]);
            const vector3d b = at(slot.pointHeight[j + 1], slot.pointFlag[j + 1]);
            WalkTube(a, b, TubeSide(a.x - b.x, a.z - b.z), slot.height, 3, 0, TubeCorners::OldFirst, view,
                     [&](const TLVertex* const corner[4]) {
                         AddProjectedQuad(&quads, static_cast<int16_t>(alpha), corner, view, kAdditive, 0,
                                          c.red, c.green, c.blue, 0, 1, 0, 1, 0);
                     });
        }
    }
}

bool CEffectPrim::StepActorBeam() {
    FollowMaster();
    RingSlot& slot = m_ring[0];
    // A beam that lost its target stays off.
    if (slot.active != 1)
        return true;
    const int c = ++slot.tick;
    // Entries 3 to 5 hold the beam's start and 9 to 11 its end, both raised by 8.
    SetSlotPoint(slot, 3, m_pos + vector3d{0, -8, 0});
    const float variant = slot.pointHeight[4];
    if (variant == 2.0f) {
        if (c < 41) {
            // Gains 6 on each of ticks 1 to 19, holds through tick 40, then fades.
            if (c < 20)
                slot.alpha = static_cast<int16_t>(slot.alpha + 6);
        } else {
            LowerAlpha(slot, 3);
        }
    } else if (variant == 3.0f) {
        if (c < 81)
            slot.alpha = static_cast<int16_t>(slot.alpha + 1);
        // The thickness swells for half of a 360-tick cycle and shrinks back in the other half.
        slot.height += GetSin(c % 360) * 0.005f;
    } else {
        // A flicker that cancels out over ten ticks: from 100 it climbs to 108 by tick 4, falls to
        // 98 by tick 9 and is back at 100 on tick 10.
        slot.alpha = static_cast<int16_t>(c % 10 < 5 ? slot.alpha + 2 : slot.alpha - 2);
    }
    // The target is looked up anew on each step, so no pointer to an actor is kept between steps.
    // A nonzero m_linkId goes before the id held as a float.
    const EffectActor* target = m_linkId != 0             ? FindEffectActorByExactId(m_linkId)
                                : slot.pointHeight[0] > 0 ? FindEffectActorByFloatId(slot.pointHeight[0])
                                                          : nullptr;
    if (!target) {
        slot.alpha = 0;
        slot.active = 0;
        return true;
    }
    SetSlotPoint(slot, 9, target->m_pos + vector3d{0, -8, 0});
    return true;
}

void CEffectPrim::RenderActorBeam(const CMatrix& view) {
    const RingSlot& slot = m_ring[0];
    if (slot.active != 1 || slot.alpha <= 0)
        return;
    const vector3d s = SlotPoint(slot, 3), t = SlotPoint(slot, 9);
    // Taken from the full line to the target, not from the growing end, which coincides with the
    // start at tick 0 and would give no direction.
    const int side = TubeSide(s.x - t.x, s.z - t.z);
    // The beam grows over its first 15 ticks; a tick below 0 has no length yet.
    const vector3d e = slot.tick >= 15 ? t : slot.tick < 0 ? s : s + (t - s) * GetSin(6 * slot.tick);
    struct Tube {
        int alpha;
        Rgb colour;
        int16_t blend;
    };
    const float variant = slot.pointHeight[4];
    const int a = slot.alpha;
    // By default the outer tube has twice the inner one's alpha. Variants 2 and 3 change just the
    // colours; variant 4 replaces both tubes with the same faint, alpha-blended grey.
    Tube inner{a, {255, 255, 0}, kAdditive}, outer{2 * a, {0, 0, 255}, kAdditive};
    if (variant == 2.0f) {
        inner.colour = {0, 100, 150};
        outer.colour = {255, 50, 0};
    } else if (variant == 3.0f) {
        inner.colour = outer.colour = {255, 89, 182};
    } else if (variant == 4.0f) {
        inner = outer = {a / 2, {50, 50, 50}, kAlphaBlend};
    }
    int quads = 0;
    const Tube tubes[2] = {inner, outer};
    for (int n = 0; n < 2; ++n) {
        const Tube& tube = tubes[n];
        // The second tube has twice the radius of the first, so it encloses it.
        WalkTube(s, e, side, slot.height * static_cast<float>(n + 1), 10, 0, TubeCorners::OldFirst, view,
                 [&](const TLVertex* const corner[4]) {
                     AddProjectedQuad(&quads, static_cast<int16_t>(tube.alpha), corner, view, tube.blend, 0,
                                      tube.colour.red, tube.colour.green, tube.colour.blue, 0, 1, 0, 1, 0);
                 });
    }
}

bool CEffectPrim::StepDirectedBeam() {
    for (RingSlot& slot : m_ring) {
        if (static_cast<int8_t>(slot.active) <= 0 || ++slot.tick <= 0)
            continue;
        const int c = slot.tick;
        const float variant = slot.pointHeight[4];
        if (variant == 5.0f) {
            // Twenty ticks of 8 add 160 in all before the slow fade; the other variants rise for
            // only 5 ticks, by 40, or by 10 for variant 2.
            if (c < 21)
                slot.alpha = static_cast<int16_t>(slot.alpha + 8);
            else
                LowerAlpha(slot, 2);
        } else if (c <= 5) {
            slot.alpha = static_cast<int16_t>(slot.alpha + (variant == 2.0f ? 2 : 8));
        } else {
            LowerAlpha(slot, variant == 2.0f ? 1 : 4);
        }
        const int heading = WrapDegrees(slot.startAngle);
        // Only x and z of the end are recomputed, from heading and length. Its height in extra[4]
        // is left as it was set.
        slot.extra[3] = slot.extra[0] + GetCos(heading) * slot.radius;
        slot.extra[5] = slot.extra[2] + GetSin(heading) * slot.radius;
    }
    return true;
}

void CEffectPrim::RenderDirectedBeam(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        // The tick is not tested here, so a delayed beam stays hidden only as long as its alpha
        // starts at 0.
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const float variant = slot.pointHeight[4];
        Rgb inner{255, 255, 55}, outer{255, 255, 200};
        uint8_t depth = 0;
        if (variant == 2.0f) {
            inner = outer = {255, 255, 255};
        } else if (variant == 3.0f) {
            inner = outer = {255, 89, 182};
        } else if (variant == 4.0f) {
            inner = outer = {55, 55, 255};
            depth = 1;
        } else if (variant == 5.0f) {
            inner = outer = {55, 55, 55};
            depth = 1;
        }
        // The heading is already known, so a right angle to it gives the side direction without
        // measuring it from the two points.
        const int side = WrapDegrees(slot.startAngle + 90);
        const vector3d s = SlotPoint(slot, 0), e = SlotPoint(slot, 3);
        const float dy = -slot.pointHeight[0];
        const auto tube = [&](float radius, int16_t blend, Rgb c) {
            WalkTube(s, e, side, radius, 5, dy, TubeCorners::OldFirst, view,
                     [&](const TLVertex* const corner[4]) {
                         AddProjectedQuad(&quads, slot.alpha, corner, view, blend, 0, c.red, c.green, c.blue,
                                          0, 1, 0, 1, depth);
                     });
        };
        // The alpha-blended core is submitted before the additive shell around it. The shell is
        // 0.25 wider in radius, or twice as wide for variant 3, so their sides do not coincide.
        tube(slot.height, kAlphaBlend, inner);
        tube(variant == 3.0f ? 2 * slot.height : slot.height + 0.25f, kAdditive, outer);
    }
}
