// What the camera-facing kinds share: the opening step of the kinds that animate slot 0 alone,
// the square turned to the camera and its shapes, its submission in either corner order, the
// wander of an angle toward a random target, the echo shift that lets slots 1 to 3 trail slot 0,
// and the launch of a further effect at a point.
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"
#include "actor/AbleToMakeEffect.h"
#include "effect/VelEffect.h"
#include "platform/time/Random.h"

bool CEffectPrim::StepSlotZero(bool followMaster) {
    StepCamera();
    if (followMaster)
        FollowMaster();
    if (m_ring[0].active != 1)
        return false;
    ++m_ring[0].tick;
    return true;
}

void CEffectPrim::ShapeAngles(float shape, int arc, int angles[4]) {
    static constexpr int kSteps[3][3] = {{90, 90, 90}, {60, 120, 60}, {130, 50, 130}};
    const int a0 = WrapDegrees(arc);
    const int code = shape == 0.0f ? 0 : shape == 1.0f ? 1 : shape == 2.0f ? 2 : -1;
    angles[0] = a0;
    for (int k = 0; k < 3; ++k)
        angles[k + 1] = code < 0 ? a0 : WrapDegrees(angles[k] - kSteps[code][k]);
}

void CEffectPrim::LaunchAtPoint(CAbleToMakeEffect* on, int id, const vector3d& at, const vector3d* second) {
    if (!on)
        return;
    if (CVelEffect* e = on->LaunchEffect(id, 0, 0, 0, 0))
        e->HandleMsg(nullptr, 14, reinterpret_cast<intptr_t>(&at), reinterpret_cast<intptr_t>(second));
}

void CEffectPrim::FacingCorners(vector3d p[4], float r, const int angles[4], const vector3d& shift) const {
    for (int k = 0; k < 4; ++k) {
        const int a = WrapDegrees(angles[k]);
        p[k] = vector3d{r * GetCos(a) + shift.x, shift.y, r * GetSin(a) + shift.z};
    }
    RotatePoints4(p, m_ring[0].param, m_ring[1].param);
}

void CEffectPrim::AddFacingQuad(int* index, int alpha, const vector3d p[4], bool swapped, const CMatrix& view,
                                int blend, int texture, bool absolute, uint8_t red, uint8_t green,
                                uint8_t blue, uint8_t depthMode) {
    const int16_t a = FacingAlpha(alpha);
    const int8_t tex = FacingTexture(texture);
    if (swapped)
        AddQuad(index, a, p[1], p[0], p[3], p[2], view, static_cast<int16_t>(blend), tex, absolute ? 1 : 0,
                red, green, blue, 1, 0, 0, 1, depthMode);
    else
        AddQuad(index, a, p[0], p[1], p[2], p[3], view, static_cast<int16_t>(blend), tex, absolute ? 1 : 0,
                red, green, blue, 1, 0, 0, 1, depthMode);
}

void CEffectPrim::Wander(float& current, float& target, float up, float down) {
    const auto below = [](float c) {
        const int n = PrimInt(c);
        return n > 0 ? plat::Random() % n : 0;
    };
    if (target > current) {
        current = current + up > 359 ? 359 : current + up;
        if (target < current)
            target = static_cast<float>(below(current));
    } else {
        current = current - down < 0 ? 0 : current - down;
        if (current <= target)
            target = static_cast<float>(359 - below(current));
    }
}

void CEffectPrim::EchoShift(int d1, int d2, bool onlyActiveTargets, float radiusGain) {
    const int tick = m_ring[0].tick;
    for (int k = 3; k >= 1; --k) {
        // The bobbing mote's echoes copy whenever their slot is live; the others fill in one a tick.
        if (!onlyActiveTargets && tick <= k)
            continue;
        RingSlot& to = m_ring[k];
        const RingSlot& from = m_ring[k - 1];
        if (onlyActiveTargets && static_cast<int8_t>(to.active) <= 0)
            continue;
        to.arc = from.arc;
        to.radius = from.radius + radiusGain;
        to.pointHeight[8] = from.pointHeight[8];
        for (int i = 0; i < 3; ++i)
            to.extra[i] = from.extra[i];
        to.pointFlag[0] = from.pointFlag[0];
        const int a = from.alpha - (k == 1 ? d1 : d2);
        to.alpha = static_cast<int16_t>(a < 0 ? 0 : a);
    }
}
