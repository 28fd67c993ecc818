// Flat textured shapes round the primitive: a turning, pulsing plate with a slow flip-book (kind
// 143), a plate cross-fading between two textures (kind 148), flashing pairs of wedges above the
// ground (kind 154), a thin needle (kind 162) and a kite (kind 163) from the centre, and streams of
// chevrons (kind 164) or dashes along a bending arm (kind 165) flowing toward the centre.
#include "effect/EffectPrim.h"
#include "effect/PrimAngles.h"

#include "3dlib/Geometry.h"
#include "effect/PrimBlend.h"

namespace {

using prim_angles::CosOf;
using prim_angles::SinOf;

using prim_blend::kAdditive;
using prim_blend::kAlphaBlend;

/// The flip-book frame F's integer part as the texture byte the quads take.
int8_t FrameTexture(float frame) { return static_cast<int8_t>(static_cast<uint8_t>(PrimInt(frame) & 0xFF)); }

/// F one frame on, back to 0 once it reached the texture count.
void NextFrame(float& frame, int count) {
    frame += 1;
    if (frame >= static_cast<float>(count))
        frame = 0;
}

/// A point (θ, d) of a flat shape leaned by the slot's start angle round the x axis, in the plane
/// at the slot's height.
vector3d Leaned(const RingSlot& slot, int theta, float d) {
    const float cl = CosOf(slot.startAngle), sl = SinOf(slot.startAngle), ct = CosOf(theta);
    return {cl * d * ct, sl * d * ct + slot.pointHeight[0], d * SinOf(theta)};
}

/// The plate's corners at its turn angle, sized by its pulse between 0.8 and 1 of its size; the
/// slot keeps them as the drawing leaves them.
void PlacePlate(RingSlot& slot, vector3d p[4]) {
    static constexpr int kKept[4] = {6, 0, 3, 9};
    const float s = slot.radius, r = 0.8f * s + 0.1f * s * (SinOf(slot.tilt) + 1);
    for (int k = 0; k < 4; ++k) {
        const int a = slot.startAngle + 90 * k;
        p[k] = {r * CosOf(a), slot.pointHeight[0], r * SinOf(a)};
        slot.extra[kKept[k]] = p[k].x;
        slot.extra[kKept[k] + 1] = p[k].y;
        slot.extra[kKept[k] + 2] = p[k].z;
    }
}

/// The point at distance s along the dash arm: 20 units in direction b, then pieces of 13, 13, 13,
/// 12 and 13 units, each turned 5 degrees further, the last open-ended. `turn` receives the
/// direction of the piece the point lies on.
vector3d ArmPoint(int b, float s, int* turn) {
    static constexpr float kEnds[6] = {20, 33, 46, 59, 71, 84};
    vector3d p{};
    float start = 0;
    int m = 0;
    while (m < 6 && s > kEnds[m]) {
        const int a = b + 5 * m;
        p = p + vector3d{CosOf(a), 0, SinOf(a)} * (kEnds[m] - start);
        start = kEnds[m];
        ++m;
    }
    *turn = b + 5 * m;
    return p + vector3d{CosOf(*turn), 0, SinOf(*turn)} * (s - start);
}

} // namespace

bool CEffectPrim::StepTurningPlate() {
    FollowMaster();
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        if (slot.pointHeight[2] == 0) {
            slot.startAngle = static_cast<int16_t>(WrapDegrees(slot.startAngle + 6));
            slot.tilt = static_cast<int16_t>(WrapDegrees(slot.tilt + 3));
        }
        if (slot.tick % 4 == 0) {
            slot.pointHeight[1] += 1;
            if (slot.pointHeight[1] >= static_cast<float>(TextureCount()))
                slot.pointHeight[1] -= static_cast<float>(TextureCount());
        }
    });
    return true;
}

void CEffectPrim::RenderTurningPlate(const CMatrix& view) {
    int quads = 0;
    ForActiveSlots([&](RingSlot& slot, int) {
        vector3d p[4];
        PlacePlate(slot, p);
        AddQuad(&quads, slot.alpha, p[0], p[1], p[2], p[3], view,
                slot.pointHeight[2] == 1.0f ? kAlphaBlend : kAdditive, FrameTexture(slot.pointHeight[1]), 0,
                255, 255, 255, 0, 1, 0, 1, 0);
    });
}

bool CEffectPrim::StepFadingPlate() {
    FollowMaster();
    ForActiveSlots([](RingSlot& slot, int) { ++slot.tick; });
    return true;
}

void CEffectPrim::RenderFadingPlate(const CMatrix& view) {
    int quads = 0;
    ForActiveSlots([&](RingSlot& slot, int) {
        vector3d p[4];
        PlacePlate(slot, p);
        // A triangle wave over 256 ticks: the first texture rises to 255 while the second falls.
        int a = 2 * (slot.tick % 256);
        if (a > 255)
            a = 511 - a;
        for (int k = 0; k < 2; ++k)
            AddQuad(&quads, static_cast<int16_t>(k == 0 ? a : 255 - a), p[0], p[1], p[2], p[3], view,
                    kAlphaBlend, static_cast<int8_t>(k), 0, 255, 255, 255, 0, 1, 0, 1, 0);
    });
}

bool CEffectPrim::StepWedgePairs() {
    StepCamera();
    ForActiveSlots([](RingSlot& slot, int) {
        ++slot.tick;
        if (slot.tick <= 15) {
            RaiseAlpha(slot, 13, 255);
        } else if (slot.tick > 20) {
            slot.alpha = static_cast<int16_t>(slot.alpha - 3);
            if (slot.alpha < 0) {
                slot.alpha = 0;
                slot.active = 0;
            }
        }
    });
    return true;
}

void CEffectPrim::RenderWedgePairs(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const uint8_t code = slot.pointFlag[0];
        const float r = slot.pointHeight[0], w = slot.height;
        for (const int side : {-25, 25}) {
            const int b = WrapDegrees(slot.tilt + side);
            const vector3d outer{r * CosOf(b), -6, r * SinOf(b)};
            const vector3d wide = outer + vector3d{CosOf(b - 90), 0, SinOf(b - 90)} * w;
            const vector3d centre{0, -6, 0};
            const bool pink = code == 1;
            AddQuad(&quads, static_cast<int16_t>(slot.alpha / 4), centre, wide, outer, centre, view,
                    kAlphaBlend, 0, 0, 255, pink ? 89 : 255, pink ? 182 : 255, 0, 1, 0, 1, 1);
            const uint8_t red = code == 1 || code == 2 ? 255 : 25, green = code == 2 ? 255 : 25,
                          blue = code == 1 ? 25 : 255;
            AddQuad(&quads, slot.alpha, centre, wide, outer, centre, view, kAdditive, 0, 0, red, green, blue,
                    0, 1, 0, 1, 1);
        }
    }
}

bool CEffectPrim::StepCentreShape() {
    FollowMaster();
    const bool flips = m_kind == 163;
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        if (flips && slot.tick > 0)
            NextFrame(slot.pointHeight[1], TextureCount());
    });
    return true;
}

void CEffectPrim::RenderCentreNeedle(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const vector3d centre{0, slot.pointHeight[0], 0};
        AddQuad(&quads, slot.alpha, Leaned(slot, slot.tilt - 5, slot.radius),
                Leaned(slot, slot.tilt + 5, slot.radius), centre, centre, view, kAdditive, 0, 0, 0, 0, 255, 0,
                1, 0, 1, 1);
    }
}

void CEffectPrim::RenderKite(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const int b = slot.tilt;
        AddQuad(&quads, slot.alpha, Leaned(slot, b - 90, 7), Leaned(slot, b - 7, slot.radius),
                Leaned(slot, b + 7, slot.radius), Leaned(slot, b + 90, 7), view, kAdditive,
                FrameTexture(slot.pointHeight[1]), 0, 105, 105, 255, 0, 1, 0, 1, 0);
    }
}

bool CEffectPrim::StepChevronStream() {
    FollowMaster();
    const bool dashes = m_kind == 165;
    ForActiveSlots([&](RingSlot& slot, int) {
        ++slot.tick;
        if (slot.tick <= 0)
            return;
        const float d = slot.height;
        if (dashes)
            RaiseAlpha(slot, 2, 255);
        NextFrame(slot.pointHeight[1], TextureCount());
        slot.radius -= dashes ? 0.66f : 1.0f;
        if (slot.radius < 0)
            slot.radius += d;
        if (dashes) {
            slot.pointHeight[10] -= 1;
            if (slot.pointHeight[10] < 0)
                slot.pointHeight[10] += d;
        }
    });
    return true;
}

void CEffectPrim::RenderChevronStream(const CMatrix& view) {
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const int b = slot.tilt;
        const float d = slot.height;
        for (int k = 0; k < 6; ++k) {
            const float s = static_cast<float>(k) * d + slot.radius;
            if (s > 100)
                break;
            if (s <= 0)
                continue;
            const vector3d at{s * CosOf(b), 0, s * SinOf(b)};
            AddQuad(&quads, slot.alpha, at + Leaned(slot, b - 160, d), at + Leaned(slot, b - 20, d),
                    at + Leaned(slot, b + 20, d), at + Leaned(slot, b + 160, d), view, kAdditive,
                    FrameTexture(slot.pointHeight[1]), 0, 105, 105, 255, 0, 1, 0, 1, 0);
        }
    }
}

void CEffectPrim::RenderDashStreams(const CMatrix& view) {
    struct Stream {
        int inner, outer;
        uint8_t red, blue;
    };
    static constexpr Stream kStreams[2] = {{15, 165, 65, 255}, {25, 155, 35, 255}};
    int quads = 0;
    for (const RingSlot& slot : m_ring) {
        if (slot.active != 1 || slot.alpha <= 0)
            continue;
        const float d = slot.height;
        for (int n = 0; n < 2; ++n) {
            const Stream& st = kStreams[n];
            const float offset = n == 0 ? slot.radius : slot.pointHeight[10];
            for (int k = 0; k < 7; ++k) {
                const float s = static_cast<float>(k) * d + offset;
                if (s > 100)
                    break;
                if (s <= 0)
                    continue;
                int turn = 0;
                const vector3d at = ArmPoint(slot.tilt, s, &turn);
                AddQuad(&quads, slot.alpha, at + Leaned(slot, turn - st.outer, d),
                        at + Leaned(slot, turn - st.inner, d), at + Leaned(slot, turn + st.inner, d),
                        at + Leaned(slot, turn + st.outer, d), view, kAdditive,
                        FrameTexture(slot.pointHeight[1]), 0, st.red, st.red, st.blue, 0, 1, 0, 1, 0);
            }
        }
    }
}
