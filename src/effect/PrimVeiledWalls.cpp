// Newer ring walls, each with a drawing of its own: a turning ring whose foot breathes, drawn plain
// and tinted (149); a veil hanging below the height plane (158); a veil on the ground that stops
// repeating near its end (144); rings that drift, flatten and go out (146); and small spots that
// appear one after another with a red shadow (137).
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"

namespace {

// Animates and draws five kinds of ring wall as pairs of a step and a render. A step advances each
// slot's tick and reshapes its alpha, tilt, radius or heights; the paired render turns that slot
// state into quads, mostly from the foot and top points that WallPoint computes. Kinds 158 and 144
// share one step routine, StepHanging. VeilPhase spreads the slots' waves 90 degrees apart and
// runs slots from 2 upward at double speed: at tick 10, slot 1 gets 100 and slot 2 gets 200.
int VeilPhase(int k, int c) { return (k < 2 ? c : 2 * c) + 90 * k; }

/// The shared foot-and-top rule of these walls: the foot at height y0, the top leaning by the tilt.
void WallPoint(const RingSlot& slot, float radius, float y0, int i, int a, vector3d* foot, vector3d* top) {
    // The tilt is in degrees: at 90 the top stands straight over the foot at y0 - h, at 0 it lies
    // flat, h further out along the same spoke. The heights must be filled by the step before a
    // point is asked for.
    const float h = slot.pointHeight[i], ca = GetCos(a), sa = GetSin(a);
    const float ct = GetCos(WrapDegrees(slot.tilt)), st = GetSin(WrapDegrees(slot.tilt));
    *foot = {radius * ca, y0, radius * sa};
    *top = {radius * ca + h * ct * ca, y0 - h * st, radius * sa + h * ct * sa};
}

/// Kinds 158 and 144: the veil grows out and restarts once it faded (144 only while more than 30
/// ticks remain).
void StepHanging(CEffectPrim& p, float restartAt, float restartRadius, bool late, float wave) {
    p.FollowMaster();
    p.ForActiveSlots([&](RingSlot& slot, int k) {
        // A slot launched with a negative tick waits: from -5 it takes six steps to reach 1, and
        // until then its tilt, radius and alpha stay put.
        const int c = ++slot.tick;
        if (c > 0) {
            slot.tilt = static_cast<int16_t>(slot.tilt - 1);
            slot.radius += 0.07f;
            if (slot.tilt < 10) {
                // Zeroing alpha at the tilt floor ends the pass early: if the radius has already
                // reached restartAt, the fade branch below finds nothing left and can restart the
                // veil in this same tick.
                slot.tilt = 10;
                slot.alpha = 0;
            }
            // The radius alone picks between brightening and fading. Both callers leave 0.63
            // between the two radii, so at 0.07 a tick the veil brightens for about nine ticks,
            // then loses 3 a tick while it keeps growing.
            if (slot.radius >= restartAt) {
                slot.alpha = static_cast<int16_t>(slot.alpha - 3);
                if (slot.alpha <= 0) {
                    slot.alpha = 0;
                    // With late set and a duration of 100, the last restart can happen at tick 69.
                    // A slot that fades out later keeps its large radius, so it returns to this
                    // branch each tick and stays at alpha 0.
                    if (!late || c < p.m_duration - 30) {
                        slot.radius = restartRadius;
                        slot.tilt = 74;
                    }
                }
            } else {
                slot.alpha = static_cast<int16_t>(slot.alpha + 10);
            }
        }
        // This sits outside the tick test, so a waiting slot gets a wave too, and its phase can be
        // negative: slot 0 at tick -5 passes -5.
        CEffectPrim::Wave(slot, wave, VeilPhase(k, c), false);
    });
}

} // namespace

bool CEffectPrim::StepBreathingRing() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int k) {
        const int c = ++slot.tick;
        if (c > 0)
            Turn(slot, 3);
        // The brightening has no lower tick bound, so a slot still waiting on a negative tick
        // gains alpha as well, although it does not turn yet.
        if (c < 30)
            RaiseAlpha(slot, 3, 100);
        // With a duration of 200 the dimming starts at tick 155. For durations under 75 this span
        // overlaps the brightening one, and in the shared ticks both calls act on the slot.
        if (c > m_duration - 46)
            LowerAlpha(slot, 2);
        Wave(slot, 0.3f, VeilPhase(k, c), false);
    });
    return true;
}

// Puts up to two passes on the same four corners of each segment, plain first and tinted over it.
// The slot's param picks the passes and the tint; style 10 has no plain pass.
void CEffectPrim::RenderBreathingRing(const CMatrix& view) {
    struct Tint {
        // Handed to AddColoredQuad by way of m_size, not as an argument.
        float code;
        // Multiplies the slot's alpha for the tinted pass; 0 means there is no such pass.
        int times;
    };
    int quads = 0;
    ForActiveSlots([&](const RingSlot& slot, int) {
        const int style = slot.param;
        // Styles 9 and above 10 name no tint: only the plain pass is drawn.
        Tint tint{0, 0};
        if (style <= 2)
            tint = {17, 3};
        else if (style == 3)
            tint = {18, 3};
        else if (style >= 4 && style <= 8)
            tint = {style == 4   ? 19.0f
                    : style == 5 ? 20.0f
                    : style == 6 ? 5.0f
                    : style == 7 ? 21.0f
                                 : 22.0f,
                    2};
        else if (style == 10)
            tint = {6, 3};
        // Style 10 runs through its textures at a third of the speed: ticks 3 to 5 all ask for
        // number 1.
        const auto texture = static_cast<int8_t>(WrapTexture(style == 10 ? slot.tick / 3 : slot.tick));
        // This is the breathing: the foot moves up to 1 in or out as startAngle goes round, +1 at
        // 90 degrees and -1 at 270.
        const float radius = slot.radius + GetSin(WrapDegrees(slot.startAngle));
        // Capped at 255 after multiplying: alpha 60 times 3 gives 180, but 100 times 3 would be
        // 300 and becomes 255.
        const int tinted = slot.alpha * tint.times > 255 ? 255 : slot.alpha * tint.times;
        WalkRing(
            slot, 20, 20,
            [&](int i, int a, vector3d* foot, vector3d* top) { WallPoint(slot, radius, 0, i, a, foot, top); },
            [&](int segment, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                if (style != 10) {
                    // m_size belongs to the whole primitive and still holds the tint code from the
                    // segment before, so it has to be cleared ahead of every plain quad.
                    m_size = 0;
                    AddColoredQuad(&quads, segment, slot.alpha, slot.alpha, p0, p1, p2, p3, view, texture);
                }
                if (tint.times > 0) {
                    m_size = tint.code;
                    AddColoredQuad(&quads, segment, static_cast<int16_t>(tinted),
                                   static_cast<int16_t>(tinted), p0, p1, p2, p3, view, texture);
                }
            });
    });
}

bool CEffectPrim::StepHangingVeil() {
    // With late false the veil keeps restarting for as long as it is stepped, whatever its
    // duration.
    StepHanging(*this, 3.5f, 2.87f, false, 0.15f);
    return true;
}

void CEffectPrim::RenderHangingVeil(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        // Slots on a zero or negative tick are left out, so the wave the step already gives them
        // does not show.
        if (slot.active != 1 || slot.tick <= 0)
            continue;
        const auto texture = static_cast<int8_t>(WrapTexture(slot.tick));
        WalkRing(
            slot, 20, 20,
            [&](int i, int a, vector3d* foot, vector3d* top) {
                // The foot lies at y = 5 and the top at 5 - h * sin(tilt): a height of 3 at tilt
                // 90 puts the top at 2.
                WallPoint(slot, slot.radius, 5, i, a, foot, top);
            },
            [&](int segment, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                AddColoredQuad(&quads, segment, slot.alpha, slot.alpha, p0, p1, p2, p3, view, texture);
            });
    }
}

bool CEffectPrim::StepGroundVeil() {
    // The same 0.63 of growth as the hanging veil, set half a unit further out with a wave twice
    // as strong; late being true is what lets it end faded.
    StepHanging(*this, 4.0f, 3.37f, true, 0.3f);
    return true;
}

void CEffectPrim::RenderGroundVeil(const CMatrix& view) { RenderWallSlots(view, true); }

bool CEffectPrim::StepDriftingRing() {
    // Scales the height at each of the 21 points: 0.4 at both ends, full from point 6 to point 14,
    // so the wall tapers toward its two ends.
    static constexpr float kEdge[21] = {0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1,    1,    1,    1,   1,
                                        1,    1,    1,    1,    0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f};
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        const int c = ++slot.tick;
        if (c <= 0)
            return;
        // 345 degrees on is 15 degrees back. The sums grow by one unit a tick in that direction
        // and the render subtracts them, so the ring moves the opposite way: startAngle 15 shifts
        // the top by -1 in x each tick.
        const int behind = WrapDegrees(slot.startAngle + 345);
        slot.extra[3] += GetCos(behind);
        slot.extra[5] += GetSin(behind);
        slot.startAngle = static_cast<int16_t>(WrapDegrees(slot.startAngle));
        if (c < 10) {
            RaiseAlpha(slot, 25, 250);
        } else {
            slot.alpha = static_cast<int16_t>(slot.alpha - 10);
            // Each fade-out begins another pass, lower by 20 degrees of tilt and narrower by 0.4,
            // until the tilt is down to 40 and the slot retires: a start at 80 gives two passes.
            // The drift sums are not reset, so the next pass goes on from where this one ended.
            if (slot.alpha < 0) {
                slot.tilt = static_cast<int16_t>(slot.tilt - 20);
                slot.radius -= 0.4f;
                slot.alpha = 0;
                slot.tick = 0;
                if (slot.tilt <= 40) {
                    slot.tilt = 40;
                    slot.active = 0;
                }
            }
        }
        for (int i = 0; i <= 20; ++i) {
            float h = slot.height * kEdge[i];
            // The wall rises along a sine over the first 15 ticks: half height at tick 5 (30
            // degrees), full at 15 (90 degrees), which joins the constant height without a jump. c
            // is the tick from before any reset above.
            if (c <= 15)
                h *= GetSin(WrapDegrees(6 * c));
            slot.pointHeight[i] = h < 0 ? 0 : h;
        }
    });
    return true;
}

void CEffectPrim::RenderDriftingRing(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.tick <= 0)
            continue;
        const auto texture = static_cast<int8_t>(WrapTexture(slot.tick));
        const float dx = slot.extra[3], dz = slot.extra[5];
        WalkRing(
            slot, 20, 20,
            [&](int i, int a, vector3d* foot, vector3d* top) {
                WallPoint(slot, slot.radius, 0, i, a, foot, top);
                // The top leans further along the drift than the foot.
                *foot = *foot - vector3d{0.75f * dx, 0, 0.75f * dz};
                *top = *top - vector3d{dx, 0, dz};
            },
            [&](int segment, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                // Set again for each quad because m_size is shared by all slots, while the value
                // belongs to this one.
                m_size = slot.extra[9];
                AddColoredQuad(&quads, segment, slot.alpha, slot.alpha, p0, p1, p2, p3, view, texture);
            });
    }
}

bool CEffectPrim::StepSpots() {
    ForActiveSlots([&](RingSlot& slot, int) {
        slot.startAngle = static_cast<int16_t>(WrapDegrees(slot.startAngle + 1));
        const int c = ++slot.tick;
        // The height is cut before h is read below, so the sinking shows in the same tick: 40
        // becomes 35 at tick 125, and it stops at 0.
        if (c >= 125) {
            LowerAlpha(slot, 15);
            slot.height = slot.height - 5 < 0 ? 0 : slot.height - 5;
        }
        float h = slot.height;
        // Flat until tick 100, then up along a sine: half height at 105, full at 115. Every point
        // gets the same height, so the top edge is level.
        if (c < 100)
            h = 0;
        else if (c <= 115)
            h = slot.height * GetSin(WrapDegrees(6 * (c - 100)));
        for (float& ph : slot.pointHeight)
            ph = h < 0 ? 0 : h;
    });
    return true;
}

void CEffectPrim::RenderSpots(const CMatrix& view) {
    int quads = 0;
    ForActiveSlots([&](const RingSlot& slot, int) {
        // The spot's place is the sum of two offsets kept in the slot. The step does not follow
        // the master, so it leaves both as they are.
        const vector3d base{slot.extra[0] + slot.extra[9], slot.extra[1] + slot.extra[10],
                            slot.extra[2] + slot.extra[11]};
        const auto spot = [&](const RingSlot& s, int i, int a, vector3d* foot, vector3d* top) {
            WallPoint(s, s.radius, 0, i, a, foot, top);
            *foot = *foot + base;
            *top = *top + base;
        };
        WalkRing(
            slot, 4, 4, [&](int i, int a, vector3d* foot, vector3d* top) { spot(slot, i, a, foot, top); },
            [&](int, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                // The red pass is drawn at a fifth of the slot's alpha, so 250 gives 50.
                AddQuad(&quads, static_cast<int16_t>(slot.alpha / 5), p0, p1, p2, p3, view, 1, 0, 0, 255, 10,
                        10, 0, 1, 0, 1, 0);
            });
        // The ring pass: 45 degrees further round, half as wide again.
        RingSlot ring = slot;
        // Works on a copy because the slot is const here and its angle and radius must last into
        // the next frame; the copy carries the same point heights.
        ring.startAngle = static_cast<int16_t>(WrapDegrees(slot.startAngle + 45));
        ring.radius = 1.5f * slot.radius;
        WalkRing(
            ring, 4, 4, [&](int i, int a, vector3d* foot, vector3d* top) { spot(ring, i, a, foot, top); },
            [&](int segment, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                AddColoredQuad(&quads, segment, slot.alpha, slot.alpha, p0, p1, p2, p3, view, 0);
            });
    });
}
