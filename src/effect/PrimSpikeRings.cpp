// Ring bands and spike rings: a slanted collar that flashes and fades in a few ticks (kind 73), an
// arc that turns, opens and spreads (kind 62), a band round a ring whose plane tilts, spinning (77)
// or wobbling and spreading (91), and a ring of spikes round a target point that rise into an arch
// (kind 121).
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"
#include "platform/time/Random.h"

namespace {

/// The foot and the slanted top of a band point: the top leans out by cos t and up by sin t.
void SlantedPoint(float radius, float y, float length, int slant, int a, vector3d* foot, vector3d* top) {
    // A slant of 0 lays the band flat outwards and 90 stands it straight up, since smaller y is
    // higher. In between, the top stays `length` away from the foot.
    const float ca = GetCos(a), sa = GetSin(a), ct = GetCos(slant), st = GetSin(slant);
    *foot = {radius * ca, y, radius * sa};
    *top = *foot + vector3d{length * ct * ca, -length * st, length * ct * sa};
}

// Takes off a single turn and leaves negative angles alone: 365 becomes 5, but 725 only 365. That
// is enough while an angle within 0 to 359 grows by less than a turn between calls.
void WrapOnce(int16_t& angle) {
    if (angle > 359)
        angle = static_cast<int16_t>(angle - 360);
}

} // namespace

bool CEffectPrim::StepSlantedCollar() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        if (slot.tilt < 0)
            slot.tilt = 0;
        WrapOnce(slot.startAngle);
        // Ticks 1 to 8 brighten, and eight steps of 10 or 5 are just what the limits of 80 and 40
        // need from 0.
        if (slot.tick < 9) {
            if (slot.param == 0)
                RaiseAlpha(slot, 10, 80);
            else
                RaiseAlpha(slot, 5, 40);
        } else {
            // From 80 the alpha goes to 50, then 20, and the third step falls below zero, which
            // clears it and frees the slot.
            slot.alpha = static_cast<int16_t>(slot.alpha - 30);
            if (slot.alpha < 0) {
                slot.alpha = 0;
                slot.active = 0;
            }
        }
    });
    return true;
}

void CEffectPrim::RenderSlantedCollar(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        // Slots that come after 256 quads have been counted are passed over.
        if (slot.active != 1 || quads >= 256)
            continue;
        const int slant = WrapDegrees(slot.tilt);
        WalkRing(
            slot, 20, 20,
            [&](int, int a, vector3d* foot, vector3d* top) {
                SlantedPoint(slot.radius, -3, slot.height, slant, a, foot, top);
            },
            [&](int segment, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                // The test keeps a slot with no alpha from using up quads.
                if (slot.alpha > 0)
                    AddColoredQuad(&quads, segment, slot.alpha, slot.alpha, p0, p1, p2, p3, view, 0);
            });
    }
}

bool CEffectPrim::StepGrowingArc() {
    for (RingSlot& slot : m_ring) {
        // A negative starting tick works as a delay: a slot set to -5 sits out five steps and
        // first moves on the sixth, at tick 1.
        if (slot.active != 1 || ++slot.tick <= 0)
            continue;
        const int c = slot.tick, v = slot.param;
        slot.startAngle = static_cast<int16_t>(slot.startAngle + 5);
        WrapOnce(slot.startAngle);
        const int widest = v == 2 ? 180 : 120;
        // From 0 the arc opens fully in 40 ticks, or in 60 for variant 2 with its limit of 180.
        slot.arc = static_cast<int16_t>(slot.arc + 3 > widest ? widest : slot.arc + 3);
        // Variant 1 fades and spreads together from tick 21, while variant 2 spreads from tick 13
        // and starts to fade only at 51.
        if (v == 1 && c >= 21) {
            LowerAlpha(slot, 2);
            slot.radius += 0.1f;
        } else if (v == 2) {
            if (c >= 51)
                LowerAlpha(slot, 1);
            if (c >= 13)
                slot.radius += 0.1f;
        }
        // The late fade comes on top of those above; variant 3 is exempt and has no fade in this
        // method.
        if (c >= 1401 && v != 3)
            LowerAlpha(slot, 3);
        // Ticks 1 to 11 brighten. Variant 2 gains just 11 in all, so it stays faint unless it
        // started brighter.
        if (c < 12) {
            if (v == 2)
                slot.alpha = static_cast<int16_t>(slot.alpha + 1);
            else
                RaiseAlpha(slot, 10, 250);
        }
    }
    return true;
}

void CEffectPrim::RenderGrowingArc(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.arc <= 0)
            continue;
        const int slant = WrapDegrees(slot.tilt);
        WalkRing(
            slot, 21, 20,
            [&](int i, int a, vector3d* foot, vector3d* top) {
                // The length is taken per point, so the upper edge can be uneven while the foot
                // stays level.
                SlantedPoint(slot.radius, -slot.height, slot.pointHeight[i], slant, a, foot, top);
            },
            [&](int segment, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                AddColoredQuad(&quads, segment, slot.alpha, slot.alpha, p0, p1, p2, p3, view, 0);
            },
            true);
    }
}

bool CEffectPrim::StepSpinningBand() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        // The sum is stored in whole degrees and the fraction is not carried over: with a speed of
        // 2.5, an angle of 10 goes to 12 and then 14.
        slot.startAngle = static_cast<int16_t>(PrimInt(slot.startAngle + slot.pointHeight[1]));
        WrapOnce(slot.startAngle);
    });
    return true;
}

bool CEffectPrim::StepWobblingBand() {
    FollowMaster();
    for (RingSlot& slot : m_ring) {
        if (slot.active != 1 || ++slot.tick <= 0)
            continue;
        // Ticks 1 to 25 add 50 in all; the alpha then holds until the fade begins at tick 71.
        if (slot.tick < 26)
            slot.alpha = static_cast<int16_t>(slot.alpha + 2);
        if (slot.tick >= 71)
            LowerAlpha(slot, 2);
        // The tilt gains 1 or 2 degrees at random, and this uneven step makes the wobble.
        slot.tilt = static_cast<int16_t>(slot.tilt + 1 + (plat::Random() % 2 == 0 ? 1 : 0));
        WrapOnce(slot.tilt);
        // Growth compounds, so the radius about doubles in 70 ticks.
        slot.radius *= 1.01f;
        slot.startAngle = static_cast<int16_t>(PrimInt(slot.startAngle + slot.pointHeight[1]));
        WrapOnce(slot.startAngle);
    }
    return true;
}

void CEffectPrim::RenderTiltedBand(const CMatrix& view) {
    int quads = 0;
    ForActiveSlots([&](const RingSlot& slot, int) {
        const int f = WrapDegrees(slot.tilt);
        const float cf = GetCos(f), sf = GetSin(f), w = slot.height, h = slot.pointHeight[0];
        // The normal stands at right angles to the tilted plane, so the band's two edges have the
        // same radius and lie 2 * w apart. With a tilt of 0 the ring lies level and the band is
        // upright.
        const vector3d normal{-sf * w, cf * w, 0};
        WalkRing(
            slot, 20, 20,
            [&](int, int a, vector3d* outer, vector3d* inner) {
                const float r = slot.radius;
                const vector3d c{r * GetCos(a) * cf, r * GetCos(a) * sf + h, r * GetSin(a)};
                *outer = c + normal;
                *inner = c - normal;
            },
            [&](int segment, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                AddColoredQuad(&quads, segment, slot.alpha, slot.alpha, p0, p1, p2, p3, view, 0);
            });
    });
}

bool CEffectPrim::StepSpikeRing() {
    const float dim = m_anchorOffset.x;
    ForActiveSlots([&](RingSlot& slot, int k) {
        // The turn depends on k: 3 degrees a tick for 0 and 5 for 2, so slots with different k
        // slide past one another.
        slot.startAngle = static_cast<int16_t>(slot.startAngle + k + 3);
        WrapOnce(slot.startAngle);
        const int c = ++slot.tick;
        // The last 40 ticks are kept for the fade; at 5 a tick, an alpha of 180 needs 36 of them.
        if (c < m_duration - 40) {
            if (c < 40)
                RaiseAlpha(slot, 5, 180);
        } else {
            LowerAlpha(slot, 5);
        }
        if (dim > 50) {
            // A larger `dim` lowers the ceiling: 60 gives 150 and 90 gives 0. Past 90 the limit is
            // negative, hence the clamp below. It comes after the raise, so brightening cannot get
            // past it.
            const float limit = 200 - (dim - 50) * 5;
            if (static_cast<float>(slot.alpha) > limit)
                slot.alpha = static_cast<int16_t>(PrimInt(limit));
            if (slot.alpha < 0)
                slot.alpha = 0;
        }
        RiseArch(slot, c);
    });
    return true;
}

void CEffectPrim::RenderSpikeRing(const CMatrix& view) {
    int quads = 0;
    ForActiveSlots([&](const RingSlot& slot, int) {
        const int slant = WrapDegrees(slot.tilt);
        // A param of 99 picks a plain dark grey instead of the blue tint, and also changes the
        // value handed to AddQuad after the view.
        const bool dark = slot.param == 99;
        WalkRing(
            slot, 20, 20,
            [&](int i, int a, vector3d* foot, vector3d* tip) {
                // The ring is built round the origin, and both ends are then moved by `m_offset`
                // so that it stands at the target point.
                SlantedPoint(slot.radius, 0, slot.pointHeight[i], slant, a, foot, tip);
                *foot = *foot + m_offset;
                *tip = *tip + m_offset;
            },
            [&](int segment, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                // Neighbouring segments share an edge in u, 5/21 ending segment 4 and starting
                // segment 5, so the texture runs on without a seam between them.
                const float u0 = static_cast<float>(segment) / 21, u1 = static_cast<float>(segment + 1) / 21;
                const uint8_t grey = dark ? 70 : 90;
                // The feet take v 1 and the tips v 0: the quad's first corners are the feet.
                AddQuad(&quads, slot.alpha, p0, p1, p2, p3, view, dark ? 99 : 0, 0, 1, grey, grey,
                        dark ? 70 : 255, 0, 1, u0, u1, 0);
            });
    });
}
