// Ring walls: up to four coaxial walls of 20 quads round the primitive, each on an arc of a circle,
// leaning by its tilt, with a height per point. One drawing serves every wall kind; the kinds here
// raise their walls from the ground or hold a set shape.
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"
#include "platform/time/Random.h"

// Draws the walls with texture index 0 throughout; RenderWallSlots can also pick the index from
// the slot's tick. Drawing only reads the slots, so the step methods below must have filled
// pointHeight and alpha beforehand.
void CEffectPrim::RenderRingWall(const CMatrix& view) { RenderWallSlots(view, false); }

// Up is negative y here. Each of the 21 ring points gets a foot at the slot's radius and a top its
// pointHeight away, leaning by the tilt: at 90 degrees the wall stands upright, at 0 it lies flat
// and points outward. With radius 10, height 4 and tilt 0 the top lies at distance 14.
void CEffectPrim::RenderWallSlots(const CMatrix& view, bool textureByTick) {
    int quads = 0;
    ForActiveSlots([&](const RingSlot& slot, int) {
        // Two exact heights lift the ring off the ground a little.
        float footY = 0, lift = 0;
        // The match is on the exact float, so a step that changes slot.height also loses the lift.
        if (slot.height == 6.001f)
            footY = -2, lift = 2;
        else if (slot.height == 24.001f)
            footY = -1, lift = 1;
        const float ct = GetCos(WrapDegrees(slot.tilt)), st = GetSin(WrapDegrees(slot.tilt));
        const auto texture = static_cast<int8_t>(textureByTick ? WrapTexture(slot.tick) : 0);
        WalkRing(
            slot, 20, 20,
            [&](int i, int a, vector3d* foot, vector3d* top) {
                const float h = slot.pointHeight[i], ca = GetCos(a), sa = GetSin(a);
                *foot = {slot.radius * ca, footY, slot.radius * sa};
                *top = {(slot.radius + h * ct) * ca, -(h * st + lift), (slot.radius + h * ct) * sa};
            },
            [&](int segment, const vector3d& p0, const vector3d& p1, const vector3d& p2, const vector3d& p3) {
                AddColoredQuad(&quads, segment, slot.alpha, slot.alpha, p0, p1, p2, p3, view, texture);
            });
    });
}

bool CEffectPrim::StepCastCircle() {
    StepCastRing(false);
    return true;
}

bool CEffectPrim::StepCastCirclePulse() {
    StepCastRing(true);
    return true;
}

// Slots 0 to 2 turn at their own rates and later ones stand still. Alpha rises in ticks 1 to 19,
// holds, and falls from m_duration - 40 on: a duration of 100 starts the fade at tick 60. The fade
// has priority, so a duration under 60 cuts the rise short.
void CEffectPrim::StepCastRing(bool pulse) {
    FollowMaster();
    const int d = m_duration;
    ForActiveSlots(
        [&](RingSlot& slot, int k) {
            const int c = ++slot.tick;
            if (k < 3)
                Turn(slot, k + 3);
            if (c < d - 40) {
                // Without the pulse, a slot whose param is 1 gets no rise and keeps the alpha it
                // came with until the fade.
                if (c < 20 && (pulse || slot.param != 1))
                    k < 3 ? RaiseAlpha(slot, 10, 180) : RaiseAlpha(slot, 8, pulse ? 100 : 60);
            } else {
                LowerAlpha(slot, k < 3 ? 5 : pulse ? 3 : 2);
            }
            if (!pulse || k < 3 || c <= 90) {
                RiseArch(slot, c);
                return;
            }
            // Slot 3 has risen: each point first holds its height a tick, then pulses.
            for (int i = 0; i <= 20; ++i) {
                // After the held tick the arch swings between 0.1 and 1 times its full height. The
                // sine of 9 * i is 0 at points 0 and 20 and 1 at point 10, so both ends stay down.
                if (slot.pointFlag[i] == 0)
                    slot.pointFlag[i] = 1;
                else
                    slot.pointHeight[i] =
                        slot.height * GetSin(9 * i) * (0.55f + 0.45f * GetSin(WrapDegrees(c)));
            }
        },
        m_size == 3.0f ? 3 : 0);
}

bool CEffectPrim::StepBreathingArch() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        const int c = ++slot.tick;
        if (slot.startAngle >= 360)
            slot.startAngle = static_cast<int16_t>(slot.startAngle - 360);
        // The swing is taken from the base height in extra[4], not from the last height, so it
        // cannot build up. It spans 2.5 either way and repeats every 90 ticks, since 4 * 90 is a
        // full circle.
        slot.height = slot.extra[4] + 2.5f * GetSin(4 * (c % 90));
        slot.tilt = static_cast<int16_t>(WrapDegrees(slot.tilt));
        if (c <= 110) {
            if (c < 20)
                RaiseAlpha(slot, 5, 180);
        } else {
            LowerAlpha(slot, 1);
        }
        RiseArch(slot, c);
    });
    return true;
}

bool CEffectPrim::StepShrinkingArch() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        Turn(slot, 4);
        const int c = ++slot.tick;
        if (c < 31)
            RaiseAlpha(slot, 8, 160);
        slot.radius -= 0.2f;
        RiseArch(slot, c);
    });
    return true;
}

bool CEffectPrim::StepGrowingArch() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int k) {
        const int c = ++slot.tick;
        if (k < 3)
            Turn(slot, 4 + plat::Random() % 3);
        else
            Turn(slot, 2 + plat::Random() % 2);
        if (c < 20)
            RaiseAlpha(slot, 5, 80);
        else if (c >= 40)
            LowerAlpha(slot, 15);
        // The growth compounds: over 90 ticks slots 0 to 2 reach about 1.57 times their height and
        // later ones about 9.2 times. Past tick 90 the points are no longer rewritten, so the arch
        // keeps its shape while slot.height goes on growing.
        slot.height *= k < 3 ? 1.005f : 1.025f;
        for (int i = 0; i <= 20; ++i) {
            if (c <= 90)
                slot.pointHeight[i] = GetSin(9 * i) * slot.height * GetSin(c);
            if (slot.pointHeight[i] < 0)
                slot.pointHeight[i] = 0;
        }
    });
    return true;
}

bool CEffectPrim::StepLateWall() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        Turn(slot, 1);
        const int c = ++slot.tick;
        if (slot.param == 1 && c > 250)
            LowerAlpha(slot, 1);
        // Lowering the stored height before h is read makes the wall sink in the same tick. A
        // height of 30 is 29 at tick 800 and 0 at tick 829.
        if (c > 799)
            slot.height = slot.height - 1.0f < 0 ? 0 : slot.height - 1.0f;
        float h = slot.height;
        // The wall stays flat until tick 200, then follows a quarter sine: half height at tick
        // 230, full height at tick 290.
        if (c < 200)
            h = 0;
        else if (c < 291)
            h = slot.height * GetSin(c - 200);
        if (h < 0)
            h = 0;
        for (float& ph : slot.pointHeight)
            ph = h;
    });
    return true;
}

bool CEffectPrim::StepRingModes() {
    FollowMaster();
    if (m_ring[0].pointFlag[0] == '!')
        m_ring[2].param = static_cast<int16_t>(360 - PrimInt(EffectCameraRotation()));
    // Wave speed in degrees per tick, indexed by k, which must therefore stay within 0 to 3. A
    // speed of 4 repeats after 90 ticks, a speed of 2 after 180.
    static constexpr int kWave[4] = {4, 3, 2, 2};
    ForActiveSlots([&](RingSlot& slot, int k) {
        const int c = ++slot.tick;
        // The first flag serves twice: here as the slot's mode for turning and fading in, and in
        // the loop below as the shape of point 0.
        const uint8_t s = slot.pointFlag[0];
        if (s == 1)
            Turn(slot, k + 8);
        else if (s == 2)
            Turn(slot, k < 2 ? k + 4 : k + 2);
        else if (s == 3)
            Turn(slot, k + 6);
        else
            Turn(slot, 0);
        const int fadeAt = slot.param;
        // A negative param means the slot is not faded out here at all.
        if (c < fadeAt || fadeAt < 0) {
            if (c <= 15)
                RaiseAlpha(slot, s == 2 ? 3 : s == 3 ? 2 : 5, 180);
        } else {
            LowerAlpha(slot, 2);
        }
        const float h = slot.height, rise = c <= 90 ? GetSin(c) : 1.0f;
        for (int i = 0; i <= 20; ++i) {
            const uint8_t m = slot.pointFlag[i];
            float& ph = slot.pointHeight[i];
            if (m == 0 || m == '!') {
                // The wave runs between half of h and h. Neighbouring points are 34 degrees apart,
                // so a little under two waves fit round the ring.
                const float v = 0.75f * h + 0.25f * h * GetSin(WrapDegrees(34 * i + kWave[k] * c));
                ph = c <= 90 ? GetSin(c) * v : v;
                if (ph < 0)
                    ph = 0;
            } else if (m == 1 || m == 3) {
                ph = rise * h;
            } else if (m == 2) {
                // One short hump: it peaks near tick 22, is back at 0 by tick 45 and stays there.
                // A flag that matches no branch leaves the point's height as it was.
                ph = c < 46 ? GetSin(4 * c) * h : 0;
            }
        }
    });
    return true;
}
