// Camera-facing squares on a scripted motion: squares that hop once along a direction on a high
// arc; a spark that rises slowly, bursts off, slows and drops with a short flash and a faint copy
// trailing it, starting over every 2000 ticks; a halo beside the master that breathes, drawn as a
// grey under-layer pushed slightly back and a white top layer; and a sheet of 42 tiles.
#include "effect/EffectPrim.h"
#include "effect/PrimAngles.h"

#include "3dlib/Geometry.h"
#include "platform/time/Random.h"

namespace {

using namespace prim_angles;

// Points lie in extra as three floats in a row. Index 0 holds the hop's start, the live spark or
// the halo, and index 6 the hop's moving square or the spark's trailing copy.
vector3d PointAt(const RingSlot& s, int first) {
    return {s.extra[first], s.extra[first + 1], s.extra[first + 2]};
}

/// The burst spark's flash in its window of ticks 160 to 180 after the phase: frame 1 on ticks
/// ending in 15 and 19 (of 20), frame 2 on 17.
uint8_t FlashOf(int tick, int phase) {
    // Both ends of the window count, and the remainder is taken from the tick itself, not from the
    // phase: with phase 0 the flash shows on 175, 177 and 179.
    if (tick < phase + 160 || tick > phase + 180)
        return 0;
    const int r = tick % 20;
    return r == 15 || r == 19 ? 1 : r == 17 ? 2 : 0;
}

struct Tint {
    uint8_t red, green, blue;
};

} // namespace

bool CEffectPrim::StepHoppingSquare() {
    StepCamera();
    StepStartedSlots([&](RingSlot& s, int c) {
        // The ground position adds up by v each call, while the height is worked out afresh from
        // the start height in extra[1]. At c = 45 the square is 50 * v up (y grows downward), and
        // at c = 90 it is level with its start again and stays there.
        if (c <= 90) {
            const float v = s.height;
            const int psi = WrapDegrees(s.tilt);
            s.extra[6] += GetCos(psi) * v;
            s.extra[8] += GetSin(psi) * v;
            s.extra[7] = s.extra[1] - GetSin(WrapDegrees(2 * c)) * v * 50;
        }
        if (c <= 25)
            s.alpha = static_cast<int16_t>(s.alpha + 2);
        // Fading begins before the landing at 90 and goes on after it, until the clamp below holds
        // alpha at 0.
        if (c >= 71)
            s.alpha = static_cast<int16_t>(s.alpha - 1);
        if (s.alpha < 0)
            s.alpha = 0;
    });
    return true;
}

void CEffectPrim::RenderHoppingSquare(const CMatrix& view) {
    int index = 0;
    for (const RingSlot& s : m_ring)
        if (s.active == 1)
            AddBillboard(&index, PointAt(s, 6), s.radius, s.alpha, view, 255, 255, 255, false, nullptr, 1);
}

bool CEffectPrim::StepBurstSpark() {
    StepCamera();
    FollowMaster();
    StepStartedSlots([&](RingSlot& s, int c) {
        // The copy is taken before this tick's move and kept for three ticks, so the trailing
        // point is one to three steps behind the live one.
        if (c % 3 == 0)
            for (int i = 0; i < 3; ++i)
                s.extra[6 + i] = s.extra[i];
        s.pointFlag[3] = FlashOf(c, static_cast<int8_t>(s.pointFlag[2]));
        s.startAngle = static_cast<int16_t>(s.startAngle + 5);
        WrapUp(s.startAngle);
        // pointFlag[1] is the state: 0 while rising, 1 once burst. The tick that switches it still
        // rises; the burst motion starts on the next one.
        if (s.pointFlag[1] == 0) {
            s.extra[1] -= 0.25f;
            if (c > 154) {
                s.pointFlag[1] = 1;
                s.alpha = 250;
            }
        } else {
            // Here radius is the spark's speed; its drawn size comes from height. arc splits the
            // speed into a vertical and a ground share, and tilt aims the ground share. Both
            // shares use the speed before the 2 percent loss, which halves it in about 35 ticks,
            // so the constant sink of 0.02 gradually takes over.
            float& v = s.radius;
            s.extra[1] += SinOf(s.arc) * v;
            s.extra[1] += 0.02f;
            const float ground = v * CosOf(s.arc);
            v *= 0.98f;
            s.extra[0] += ground * CosOf(s.tilt);
            s.extra[2] += ground * SinOf(s.tilt);
            s.alpha = static_cast<int16_t>(s.alpha - 1);
            // The extra step on about half the ticks makes the loss average 1.5, so 250 lasts
            // roughly 167 ticks.
            if (plat::Random() % 2 == 0)
                s.alpha = static_cast<int16_t>(s.alpha - 1);
            if (s.alpha < 0)
                s.alpha = 0;
        }
        // A new round draws a fresh heading and a speed from 0.4 to 0.796, but keeps arc.
        if (c > 2000) {
            s.tick = 0;
            s.pointFlag[1] = 0;
            s.tilt = static_cast<int16_t>(plat::Random() % 360);
            s.extra[0] = m_pos.x - 15;
            s.extra[1] = m_pos.y;
            s.extra[2] = m_pos.z;
            s.radius = static_cast<float>(plat::Random() % 100) * 0.004f + 0.4f;
        }
    });
    return true;
}

void CEffectPrim::RenderBurstSpark(const CMatrix& view) {
    static constexpr Tint kTints[5] = {
        {70, 70, 255}, {255, 70, 70}, {70, 255, 70}, {255, 255, 90}, {255, 70, 255}};
    int index = 0;
    for (const RingSlot& s : m_ring) {
        if (s.active != 1 || s.alpha <= 0)
            continue;
        const int a = s.startAngle;
        const int angles[4] = {a, a + 90, a + 180, a + 270};
        const int flash = s.pointFlag[3];
        const Tint tint = flash != 0 ? Tint{255, 255, 255} : kTints[s.pointFlag[0] < 4 ? s.pointFlag[0] : 4];
        for (int i = 0; i < 2; ++i) {
            vector3d p[4];
            FacingCorners(p, s.height - 0.5f * static_cast<float>(i), angles);
            const vector3d at = PointAt(s, i == 0 ? 0 : 6);
            for (vector3d& q : p)
                q = q + at;
            // With alpha 200 the spark gets 200 and its copy 100; during a flash they drop to 50
            // and 25.
            const int alpha = s.alpha / (i + 1);
            AddFacingQuad(&index, flash != 0 ? alpha / 4 : alpha, p, false, view, 0, flash, true, tint.red,
                          tint.green, tint.blue);
        }
    }
}

bool CEffectPrim::StepCirclingHalo() {
    if (!StepSlotZero())
        return true;
    RingSlot& s = m_ring[0];
    // h[9] is the direction of the breath, 0 for up and 1 for down. It flips on the tick that
    // clamps alpha at either end.
    float* h = s.pointHeight;
    // The halo breathes: 64 ticks up, 128 down.
    if (h[9] == 0.0f) {
        s.alpha = static_cast<int16_t>(s.alpha + 4);
        if (s.alpha > 255) {
            s.alpha = 255;
            h[9] = 1.0f;
        }
    } else if (h[9] == 1.0f) {
        s.alpha = static_cast<int16_t>(s.alpha - 2);
        if (s.alpha < 0) {
            s.alpha = 0;
            h[9] = 0.0f;
        }
    }
    // h[6] is the angle on a circle of radius 15; the sines of h[0], h[2] and h[4] add a sway of
    // at most 1 on each axis round it and the base height h[7].
    s.extra[0] = SinOf(h[0]) + SinOf(h[6]) * 15;
    s.extra[2] = SinOf(h[2]) + CosOf(h[6]) * 15;
    s.extra[1] = SinOf(h[4]) + h[7];
    return true;
}

void CEffectPrim::RenderHalo(const CMatrix& view) {
    const RingSlot& s = m_ring[0];
    if (s.active != 1)
        return;
    const float R = s.radius, pulse = SinOf(s.pointHeight[8]) * R * 0.05f;
    const vector3d at = PointAt(s, 0);
    int index = 0;
    // The under-layer swells by up to a fifth with the alpha and sits a little behind.
    m_renderFlags = 5;
    CMatrix behind = view;
    behind.Translate({0, 0, 0.01f});
    // With a radius of 10 this layer is 10 wide at alpha 0 and 12 at 255, before the pulse. The
    // top layer ignores alpha, so the breath shows only here.
    AddBillboard(&index, at, (static_cast<float>(s.alpha) / 255 * 0.2f + 1.0f) * R + pulse, s.alpha, behind,
                 180, 180, 180, false);
    m_renderFlags = 257;
    AddBillboard(&index, at, R + pulse, 255, view, 255, 255, 255, false);
}

bool CEffectPrim::StepTileSheet() {
    StepCamera();
    FollowMaster();
    ForActiveSlots([&](RingSlot& s, int) {
        ++s.tick;
        // 30 is the spacing of the tiles, so the wrap moves the grid by exactly one tile.
        if (s.height >= 30)
            s.height -= 30;
        // Mode 1 climbs from 0 to 50 in five ticks and falls back from tick 66; the other modes
        // reach 50 in steps of 5 and stay.
        if (s.pointFlag[10] == 1) {
            if (s.tick < 10 && s.alpha < 46)
                s.alpha = static_cast<int16_t>(s.alpha + 10);
            if (s.tick >= 66 && s.alpha > 9)
                s.alpha = static_cast<int16_t>(s.alpha - 10);
        } else if (s.alpha < 46) {
            s.alpha = static_cast<int16_t>(s.alpha + 5);
        }
    });
    return true;
}

void CEffectPrim::RenderTileSheet(const CMatrix& view) {
    int index = 0;
    for (const RingSlot& s : m_ring) {
        if (s.active != 1 || s.alpha <= 0)
            continue;
        const int mode = s.pointFlag[10];
        const Tint tint = mode == 0 || mode == 3 ? Tint{255, 255, 255}
                          : mode == 1            ? Tint{255, 0, 0}
                                                 : Tint{0, 0, 255};
        const float o = s.height, W = s.radius;
        for (int a = -120; a <= 60; a += 30)
            for (int b = -90; b <= 60; b += 30) {
                const auto x = o + static_cast<float>(a), z = o + static_cast<float>(b);
                vector3d p[4] = {{x, -10, z}, {x + W, -10, z}, {x + W, -10, z + W}, {x, -10, z + W}};
                // The turn comes from slots 0 and 1 whichever slot is drawn, so all sheets lean
                // alike, and the offset o shifts tiles within the leaned plane.
                RotatePoints4(p, m_ring[0].param, m_ring[1].param);
                AddFacingQuad(&index, s.alpha, p, false, view, 1, 0, false, tint.red, tint.green, tint.blue);
            }
    }
}
