// The orbiting orb: a camera-facing square of light in two to four nested layers that circles the
// master at a fixed distance, jitters, pulses and, in some styles, climbs or sinks.
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"
#include "platform/time/Random.h"

namespace {

// body colours the full-size layer and core the half-size one on top; bodyOpaque selects another
// blend for the body, except in variant 1.
struct OrbStyle {
    uint8_t body[3];
    bool bodyOpaque;
    uint8_t core[3];
};

OrbStyle OrbStyleOf(int s) {
    switch (s) {
    case 1:
        return {{68, 42, 30}, false, {255, 255, 255}};
    case 10:
        return {{255, 50, 50}, true, {255, 50, 50}};
    case 11:
        return {{200, 200, 50}, true, {200, 200, 50}};
    case 12:
        return {{50, 50, 255}, true, {50, 50, 255}};
    case 13:
        return {{255, 255, 255}, true, {100, 150, 100}};
    case 20:
        return {{40, 40, 255}, false, {150, 150, 255}};
    case 21:
        return {{40, 40, 255}, false, {250, 250, 255}};
    default:
        return {{0, 0, 255}, false, {255, 255, 0}};
    }
}

} // namespace

bool CEffectPrim::StepOrb() {
    if (!StepSlotZero())
        return true;
    RingSlot& o = m_ring[0];
    float* h = o.pointHeight;
    // Alpha gains 1 a tick through tick 200 and then holds.
    if (o.tick < 201)
        ++o.alpha;
    for (int j = 0; j < 3; ++j)
        Wander(h[2 * j], h[2 * j + 1], 1, 1);
    const int s = o.pointFlag[0];
    // h[6] is the orbit angle. Style 0 and styles from 20 take 360 ticks a lap, styles 1 to 9
    // twice that.
    if (s == 0 || s >= 20) {
        h[6] += 1;
    } else if (s <= 9) {
        if (o.tick % 2 == 0)
            h[6] += 1;
    } else if (m_variant == 0) {
        // Only styles 10 to 19 get here, so the divisor is at least 1: style 10 moves every tick,
        // style 13 every fourth.
        if (o.tick % (s - 9) == 0)
            h[6] += 1;
        o.radius = 6.0f;
        h[7] = -15.0f;
    } else if (m_variant == 1) {
        // Steps of 15 degrees make a lap of 24 moves, while the orb climbs to -30 and grows to a
        // radius of 10.
        if (o.tick % (s - 9) == 0)
            h[6] += 15;
        h[7] = h[7] - 0.1f < -30 ? -30 : h[7] - 0.1f;
        o.radius = o.radius + 0.02f > 10 ? 10 : o.radius + 0.02f;
    }
    // No step exceeds 15, so one subtraction is enough to keep the angle below 360 for the
    // unwrapped lookups below.
    if (h[6] >= 360)
        h[6] -= 360;
    float jitter = 0.5f, orbit = 7.0f;
    // This flag overrides the style's jitter and pulls the orbit in from 7 to 5.5.
    if (h[10] == 1.0f) {
        jitter = 0.7f;
        orbit = 5.5f;
    } else if (s == 0 || s >= 20) {
        jitter = 1.0f;
    }
    const int orbitAngle = PrimInt(h[6]);
    o.extra[0] = jitter * GetSin(WrapDegrees(PrimInt(h[0]))) + orbit * GetSin(orbitAngle);
    o.extra[2] = jitter * GetSin(WrapDegrees(PrimInt(h[2]))) + orbit * GetCos(orbitAngle);
    o.extra[1] = jitter * GetSin(WrapDegrees(PrimInt(h[4]))) + h[7];
    // The pulse angle gains 5 to 9 degrees at random, so a beat takes between 40 and 72 ticks.
    h[8] += static_cast<float>(5 + plat::Random() % 5);
    if (h[8] >= 360)
        h[8] -= 360;
    return true;
}

void CEffectPrim::RenderOrb(const CMatrix& view) {
    const RingSlot& o = m_ring[0];
    if (o.active != 1 || o.alpha < 1)
        return;
    const int s = o.pointFlag[0];
    const OrbStyle style = OrbStyleOf(s);
    const float R = o.radius, pulse = 0.05f * R * GetSin(WrapDegrees(PrimInt(o.pointHeight[8])));
    static constexpr int kSquare[4] = {0, 90, 180, 270};
    const vector3d centre{o.extra[0], o.extra[1], o.extra[2]};
    int index = 0;
    const auto layer = [&](float k, int alpha, int blend, const uint8_t rgb[3]) {
        vector3d p[4];
        FacingCorners(p, k * R + pulse, kSquare);
        for (vector3d& q : p)
            q = q + centre;
        AddFacingQuad(&index, alpha, p, false, view, blend, 0, false, rgb[0], rgb[1], rgb[2]);
    };
    static constexpr uint8_t kBlue[3] = {0, 0, 255};
    // Layers go from the largest to the smallest, so the core is added last.
    if (s == 21) {
        layer(3.0f, o.alpha / 2, 0, kBlue);
        layer(1.7f, o.alpha, 0, kBlue);
    } else if (s == 20) {
        layer(1.3f, o.alpha, 0, kBlue);
    }
    layer(1.0f, o.alpha, style.bodyOpaque && m_variant != 1 ? 10 : 0, style.body);
    layer(0.5f, o.alpha, 0, style.core);
}
