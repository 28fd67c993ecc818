#pragma once
/// What the effect classes share: the pool calls with the usual marks, whole-degree sines,
/// the radians of a degree value, the random source and the local matrices they build.
#include "3dlib/Geometry.h"
#include "3dlib/Matrix.h"
#include "effect/Effect.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/Particle.h"
#include "platform/time/Random.h"

#include <cstdint>
#include <list>
#include <vector>

namespace fx {

inline constexpr float kPi = 3.141592f;
inline constexpr float kQuarterTurn = 1.570796f;

inline float Rad(float degrees) { return degrees / 180.0f * kPi; }
inline int Rand() { return plat::Random(); }
inline float Sin(int degrees) { return GetSin(degrees); }
inline float Cos(int degrees) { return GetCos(degrees); }
/// A whole-degree angle that went at most one turn past either end, back in [0, 360).
inline int Wrap360(int a) {
    if (a >= 360)
        return a - 360;
    if (a < 0)
        return a + 360;
    return a;
}

/// A quad from the pool at `at` with the effect's marks; none when the pool gives none.
inline CParticle* NewQuad(const vector3d& at, int32_t renderFlags, int32_t effectId, int32_t index,
                          int32_t serial, int32_t kind) {
    CParticle* p = NewParticle(at, renderFlags);
    if (!p)
        return nullptr;
    p->m_effectId = effectId;
    p->m_index = index;
    p->m_serial = serial;
    p->m_kind = kind;
    CParticle::SetDefaultCorners(p->m_corner);
    return p;
}

template <class P> void ReleaseAll(std::vector<P*>& parts) {
    for (P* p : parts)
        ReleaseParticle(p);
    parts.clear();
}
template <class P> void ReleaseAll(std::list<P*>& parts) {
    for (P* p : parts)
        ReleaseParticle(p);
    parts.clear();
}
template <class P> void ReleaseOne(P*& p) {
    if (p)
        ReleaseParticle(p);
    p = nullptr;
}

/// Scale(sx, sy, sz): the first step of most local matrices.
inline CMatrix ScaleMatrix(float sx, float sy, float sz) {
    CMatrix m;
    m.MakeScale(sx, sy, sz);
    return m;
}

/// Scale(s, s, 1) then a turn about X by the camera latitude: a quad facing the camera.
inline CMatrix FacingMatrix(float size) {
    CMatrix m = ScaleMatrix(size, size, 1);
    m.RotateX(Rad(EffectCameraLatitude()));
    return m;
}

/// Scale(s, s, 1), a turn of `degrees` about Z, then a quarter turn about X: a quad lying on the
/// ground, turned about the vertical.
inline CMatrix GroundMatrix(float size, float degrees) {
    CMatrix m = ScaleMatrix(size, size, 1);
    m.RotateZ(Rad(degrees));
    m.RotateX(kQuarterTurn);
    return m;
}

/// The turn about the vertical axis that takes back the billboard turn of the draw.
inline CMatrix UndoCameraTurn() {
    CMatrix m;
    m.MakeYRotation(-EffectCameraRotation() / 180.0f * kPi);
    return m;
}

} // namespace fx
