#pragma once
/// What the effect classes share: the pool calls with the usual marks, whole-degree sines,
/// the radians of a degree value, the random source and the local matrices they build.
#include "3dlib/Geometry.h"
#include "3dlib/Matrix.h"
#include "effect/Effect.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/Particle.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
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

/// Marks a part as the effect's: the manager and the tools find parts by these.
inline void Mark(CParticle* p, int32_t effectId, int32_t index, int32_t serial = 0, int32_t kind = 1) {
    p->m_effectId = effectId;
    p->m_index = index;
    p->m_serial = serial;
    p->m_kind = kind;
}

/// A quad from the pool at `at` with the effect's marks; none when the pool gives none.
inline CParticle* NewQuad(const vector3d& at, int32_t renderFlags, int32_t effectId, int32_t index,
                          int32_t serial, int32_t kind) {
    CParticle* p = NewParticle(at, renderFlags);
    if (!p)
        return nullptr;
    Mark(p, effectId, index, serial, kind);
    CParticle::SetDefaultCorners(p->m_corner);
    return p;
}

/// A quad from the pool like `NewQuad`, wearing `texture`.
inline CParticle* NewTexturedQuad(const vector3d& at, int32_t renderFlags, int32_t effectId, int32_t index,
                                  int32_t serial, int32_t kind, const char* texture) {
    CParticle* p = NewQuad(at, renderFlags, effectId, index, serial, kind);
    if (p)
        p->SetTexture(texture);
    return p;
}

/// A sprite from the pool at `at` with the effect's marks (serial 0, kind 1); none when the pool
/// gives none.
inline CSpriteParticle* NewSprite(const vector3d& at, int32_t renderFlags, int32_t effectId, int32_t index) {
    CSpriteParticle* p = NewSpriteParticle(at, renderFlags);
    if (p)
        Mark(p, effectId, index);
    return p;
}

/// Gives a sprite its picture and its action (UTF-8 names).
inline void SetSprite(CSpriteParticle* p, const char* spr, const char* act) {
    p->SetSpr(plat::codepage::K(spr).c_str());
    p->SetAct(plat::codepage::K(act).c_str());
}

/// A float kept in a sprite's working word `slot` (the words hold the float's bits).
inline float SpriteWork(const CSpriteParticle* p, size_t slot) {
    return std::bit_cast<float>(p->m_spriteWork[slot]);
}
inline void SetSpriteWork(CSpriteParticle* p, size_t slot, float v) {
    p->m_spriteWork[slot] = std::bit_cast<uint32_t>(v);
}
/// A vector kept in three working words from `first`.
inline vector3d SpriteWorkVector(const CSpriteParticle* p, size_t first) {
    return {SpriteWork(p, first), SpriteWork(p, first + 1), SpriteWork(p, first + 2)};
}
inline void SetSpriteWorkVector(CSpriteParticle* p, size_t first, const vector3d& v) {
    SetSpriteWork(p, first, v.x);
    SetSpriteWork(p, first + 1, v.y);
    SetSpriteWork(p, first + 2, v.z);
}

/// Rand() % range with the sign rules of the platform's remainder, or 0 for an empty range.
inline int RandBelow(int32_t range) { return range != 0 ? Rand() % range : 0; }

/// Tints every part with a colour the tools or the emitter hand in.
template <class Parts> void ColourAll(Parts& parts, int32_t red, int32_t green, int32_t blue) {
    for (CParticle* p : parts)
        p->SetColor(static_cast<int16_t>(red), static_cast<int16_t>(green), static_cast<int16_t>(blue));
}
/// Gives every part the texture `name`.
template <class Parts> void TextureAll(Parts& parts, const std::string& name) {
    for (CParticle* p : parts)
        p->SetTexture(name);
}

/// The row of a table kept by effect id; none for an id the table lacks.
template <class Row, size_t N> const Row* RowOfId(const Row (&rows)[N], int32_t id) {
    for (const Row& r : rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

/// Draws every sprite, in order.
template <class Parts> void DrawSprites(const Parts& parts) {
    for (CSpriteParticle* p : parts)
        p->Draw();
}

/// Gives every part back to the pool and forgets them.
template <class Parts> void ReleaseAll(Parts& parts) {
    for (auto* p : parts)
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
