// Small textured squares flying away from the primitive: one spinning square flown straight to the
// target point (kinds 119, 126), one that curves onto a target actor or back home (kind 122) or sets
// off at an angle and curves onto it (kind 125), each trailed by three fading echoes; and up to
// four squares with a four-frame texture animation (kinds 86, 92).
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/PrimAngles.h"

#include "3dlib/Geometry.h"
#include "actor/GameActor.h"
#include "effect/PrimBlend.h"
#include "platform/time/Random.h"

namespace {

using prim_angles::CosOf;
using prim_angles::SinOf;

using prim_blend::kAdditive;
using prim_blend::kAlphaBlend;
// States of a homing square, kept in pointFlag[1]. Homing must stay below fading, because the step
// uses that order to tell whether a lost target should send the square home.
constexpr uint8_t kHoming = 0, kFading = 10, kReturning = 20;

void Spin(RingSlot& slot) { slot.tilt = static_cast<int16_t>(WrapDegrees(slot.tilt + 30)); }

// The position is in the same coordinates as m_pos and the actors' positions, since the homing
// step aims from it directly. It is not an offset from the primitive.
vector3d SlotPoint(const RingSlot& slot) { return {slot.extra[0], slot.extra[1], slot.extra[2]}; }

void Move(RingSlot& slot) {
    const float v = slot.pointHeight[1];
    slot.extra[0] += CosOf(slot.startAngle) * v;
    slot.extra[2] += SinOf(slot.startAngle) * v;
}

/// The ground-plane direction from one point to another, 0 to 360.
int Aim(const vector3d& from, const vector3d& to) {
    int16_t a = 0;
    VectorToAngle(to.x - from.x, to.z - from.z, &a);
    return a;
}

/// Turns the heading 5 degrees toward a wanted direction unless it is within 3 of it. The
/// comparison takes the numbers as they are, with no wrap: a heading of 359 and a wanted 1 turn the
/// long way round, always to the slot's side.
void TurnToward(RingSlot& slot, int wanted, bool positive) {
    // The window spans seven headings and a turn is 5 degrees, so away from the join at 0 the
    // heading cannot jump over it.
    if (slot.startAngle < wanted - 3 || slot.startAngle > wanted + 3)
        slot.startAngle = static_cast<int16_t>(WrapDegrees(slot.startAngle + (positive ? 5 : -5)));
}

// Uses the same tolerance as TurnToward. The two must be changed together, or a darting square
// could stop turning without ever counting as aligned.
bool Aligned(const RingSlot& slot, int wanted) {
    return slot.startAngle >= wanted - 3 && slot.startAngle <= wanted + 3;
}

} // namespace

// Passes the leading square's position, spin and alpha down the trail every third tick. Radius,
// heading and the active flag are not copied, so the echoes in slots 1 to 3 need theirs set
// beforehand.
void CEffectPrim::ShiftSquareEchoes() {
    if (m_ring[0].tick % 3 != 0)
        return;
    // The walk goes from the last echo to the first so that each takes its neighbour's older
    // state. In the other direction slot 0 would be copied into all three at once.
    for (int k = 3; k >= 1; --k) {
        RingSlot& to = m_ring[k];
        const RingSlot& from = m_ring[k - 1];
        for (int i = 0; i < 3; ++i)
            to.extra[i] = from.extra[i];
        to.tilt = from.tilt;
        to.alpha = static_cast<int16_t>(PrimInt(static_cast<float>(from.alpha) * 0.8f));
    }
}

// Fades the leading square and its echoes by 5 and switches each off once it drops below 0. The
// lead's heading also drifts by one degree, so the path keeps a slight curve as it vanishes.
void CEffectPrim::FadeAllSquares(bool positive) {
    for (RingSlot& slot : m_ring) {
        slot.alpha = static_cast<int16_t>(slot.alpha - 5);
        if (slot.alpha < 0) {
            slot.alpha = 0;
            slot.active = 0;
        }
    }
    m_ring[0].startAngle = static_cast<int16_t>(WrapDegrees(m_ring[0].startAngle + (positive ? 1 : -1)));
}

bool CEffectPrim::StepStraightSquare() {
    RingSlot& slot = m_ring[0];
    if (slot.active != 1)
        return true;
    ++slot.tick;
    if (slot.tick <= 0)
        return true;
    const bool rolling = m_kind == 126;
    Spin(slot);
    // The heading is taken once, on the first live tick, from the primitive to the point in
    // m_offset. Later changes to either do not bend the flight.
    if (slot.tick == 1)
        slot.startAngle = static_cast<int16_t>(WrapDegrees(Aim(m_pos, m_offset)));
    // Nine ticks brighten the square while it speeds up by 2 percent each. From 0 the alpha
    // reaches 225, or 54 for the rolling kind, so the limits matter only if it starts higher.
    if (slot.tick >= 2 && slot.tick <= 10) {
        const int limit = rolling ? 60 : 250;
        slot.alpha = static_cast<int16_t>(std::min(slot.alpha + (rolling ? 6 : 25), limit));
        slot.pointHeight[1] *= 1.02f;
    } else if (slot.tick >= 11) {
        slot.alpha = static_cast<int16_t>(slot.alpha - (rolling ? 3 : 5));
        slot.pointHeight[1] *= 1.04f;
        if (slot.alpha < 0) {
            slot.alpha = 0;
            slot.active = 0;
        }
    }
    // The square moves before the echoes are shifted, so the first echo takes over the new
    // position.
    Move(slot);
    ShiftSquareEchoes();
    return true;
}

bool CEffectPrim::StepHomingSquare() {
    RingSlot& slot = m_ring[0];
    if (slot.active != 1)
        return true;
    ++slot.tick;
    const int c = slot.tick;
    if (c <= 0)
        return true;
    const bool darting = m_kind == 125;
    const bool positive = slot.pointFlag[2] != 0;
    uint8_t& state = slot.pointFlag[1];
    // The actor is looked up again on each tick and no pointer is kept, so one that disappears is
    // noticed. Without a link id, m_offset.y carries the actor's id as a number and is not a
    // coordinate.
    const EffectActor* target =
        m_linkId != 0 ? FindEffectActorByExactId(m_linkId) : FindEffectActorByFloatId(m_offset.y);
    // Losing the target makes a darting square fade at once. The other kind turns for home unless
    // it is already fading.
    if (!target) {
        if (darting)
            state = kFading;
        else if (state < kFading)
            state = kReturning;
        // Every state needs the actor for the launch heading: a missing one ends the first tick.
        if (c == 1)
            return true;
    }
    Spin(slot);
    // The launch heading is set off to the side opposite the turn, so the later 5 degree turns
    // bend the path back onto the target. With the target at 100, a positive turn and a spread of
    // 90, it starts at 10 and turns upward.
    if (c == 1) {
        const int spread = darting ? 25 + plat::Random() % 21 : 90;
        slot.startAngle =
            static_cast<int16_t>(WrapDegrees(Aim(m_pos, target->m_pos) + (positive ? -spread : spread)));
    } else if (c <= 20) {
        slot.alpha = static_cast<int16_t>(std::min(slot.alpha + (darting ? 8 : 15), darting ? 120 : 250));
    } else if (darting || c > 140 || (c > 90 && slot.pointFlag[4] == 1)) {
        state = kFading;
    }
    // The first five ticks fly straight, which carries the square clear before it starts to curve.
    if (c >= 6) {
        if (state == kHoming && target) {
            const int wanted = Aim(SlotPoint(slot), target->m_pos);
            // A darting square stops steering as soon as it points at the target and fades while
            // flying on. The other kind keeps correcting until its time runs out.
            if (darting && Aligned(slot, wanted))
                state = kFading;
            else
                TurnToward(slot, wanted, positive);
        } else if (state == kFading) {
            FadeAllSquares(positive);
        } else if (state == kReturning) {
            // Going home steers toward the primitive in the same way, but from tick 51 on the
            // square fades whether it has arrived or not.
            TurnToward(slot, Aim(SlotPoint(slot), m_pos), positive);
            if (c >= 51)
                state = kFading;
        }
    }
    Move(slot);
    ShiftSquareEchoes();
    return true;
}

bool CEffectPrim::StepAnimatedSquares() {
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        // This leaves only the current slot's turn, so the remaining slots are still stepped.
        if (slot.tick <= 0)
            return;
        // Kind 86 aims here and scatters its squares, with a narrower spread when the flag is 1.
        // Other kinds fly along the startAngle they were given.
        if (slot.tick == 1 && m_kind == 86) {
            const int jitter = slot.pointFlag[1] == 1 ? plat::Random() % 11 - 5 : plat::Random() % 31 - 15;
            slot.startAngle = static_cast<int16_t>(WrapDegrees(Aim(m_pos, m_offset) + jitter));
        }
        // Starting from 0, alpha reaches 90 at tick 10, is back to 0 at tick 28, and the slot is
        // switched off at tick 29.
        if (slot.tick >= 2 && slot.tick <= 10) {
            slot.alpha = static_cast<int16_t>(slot.alpha + 10);
            slot.pointHeight[1] *= 1.02f;
        } else if (slot.tick >= 11) {
            slot.alpha = static_cast<int16_t>(slot.alpha - 5);
            slot.pointHeight[1] *= 1.04f;
            if (slot.alpha < 0) {
                slot.alpha = 0;
                slot.active = 0;
            }
        }
        Move(slot);
    });
    return true;
}

void CEffectPrim::RenderFlyingSquares(const CMatrix& view) {
    struct Look {
        uint8_t red, green, blue;
        int16_t blend;
    };
    static constexpr Look kLooks[4] = {{80, 80, 255, kAdditive},
                                       {80, 255, 80, kAdditive},
                                       {255, 255, 255, kAlphaBlend},
                                       {70, 70, 70, kAlphaBlend}};
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        // The bound on pointFlag[3] keeps the index within the four looks.
        if (slot.active != 1 || slot.alpha <= 0 || slot.pointFlag[3] > 3)
            continue;
        const Look& look = kLooks[slot.pointFlag[3]];
        const vector3d at = SlotPoint(slot);
        vector3d p[4];
        for (int k = 0; k < 4; ++k) {
            // Starting a quarter turn on only changes which corner gets which edge of the texture.
            // The square lies flat, as all four corners share one height.
            const int a = slot.tilt + 90 * ((k + 1) % 4);
            p[k] = {at.x + CosOf(a) * slot.radius, at.y, at.z + SinOf(a) * slot.radius};
        }
        AddQuad(&quads, slot.alpha, p[0], p[1], p[2], p[3], view, look.blend, 0, 1, look.red, look.green,
                look.blue, 0, 1, 0, 1, 0);
    }
}

void CEffectPrim::RenderRollingSquare(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const vector3d at = SlotPoint(slot);
        const float ch = CosOf(slot.startAngle), sh = SinOf(slot.startAngle), r = slot.radius;
        vector3d p[4];
        for (int k = 0; k < 4; ++k) {
            const int a = slot.tilt + 90 * ((k + 1) % 4);
            // The square stands upright along its heading, so the spin in tilt makes it roll like
            // a wheel: the cosine runs along the flight and the sine up and down.
            p[k] = {at.x + CosOf(a) * r * ch, at.y + SinOf(a) * r, at.z + CosOf(a) * r * sh};
        }
        AddQuad(&quads, slot.alpha, p[0], p[1], p[2], p[3], view, kAdditive, 0, 1, 80, 255, 80, 0, 1, 0, 1,
                0);
    }
}

void CEffectPrim::RenderAnimatedSquares(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const vector3d at = SlotPoint(slot);
        vector3d p[4];
        for (int k = 0; k < 4; ++k) {
            // The extra 45 degrees puts the corners either side of the heading, so the square
            // flies with an edge in front. The radius is half its diagonal.
            const int a = slot.startAngle + 45 + 90 * k;
            p[k] = {at.x + CosOf(a) * slot.radius, at.y, at.z + SinOf(a) * slot.radius};
        }
        // The animation runs over four frames; a launcher that gives fewer pictures (the slash,
        // the single sonic wave) repeats them rather than reading past its list.
        const int frame = WrapTexture(slot.tick > 0 ? (slot.tick / 6) % 4 : 0);
        // Each picture lasts 6 ticks and the cycle 24: tick 13 asks for picture 2. Unlike the
        // other squares, this one is tied to its heading and does not spin.
        AddQuad(&quads, slot.alpha, p[0], p[1], p[2], p[3], view, kAlphaBlend, static_cast<int8_t>(frame), 1,
                205, 205, 255, 0, 1, 0, 1, 0);
    }
}
