/*
 * Moves quads around, beside or above an owner. Coins, lights and emblems keep their angle in work
 * float 3, which OrbitStep advances, while the soul ring works out its angles anew from one shared
 * spin. Init creates the particles and skips those the pool does not give, Process rebuilds places
 * and matrices, and Render draws the result. The soul ring's Init can run again with a new level
 * and then adds or removes just the difference.
 */
#include "effect/classes/OrbitEffects.h"

#include "3dlib/Texture.h"
#include "effect/classes/ClassCommon.h"
#include "effect/classes/Ribbon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace fx;

namespace {
/// Circles a particle around `centre` by `step` radians at `radius`, 10 above the centre.
void OrbitStep(CParticle* p, const vector3d& centre, float step, float radius) {
    // The phase is in radians and is not wrapped here; a step of 0.015 closes a circle in about
    // 419 ticks.
    const float phase = p->WorkFloat(3) + step;
    p->SetWorkFloat(3, phase);
    p->m_pos = {centre.x + std::sin(phase) * radius, centre.y - 10.0f, centre.z + std::cos(phase) * radius};
}

CParticle* NewTextured(const vector3d& at, int32_t renderFlags, const char* texture) {
    CParticle* p = NewParticle(at, renderFlags);
    if (!p)
        return nullptr;
    CParticle::SetDefaultCorners(p->m_corner);
    p->SetTexture(texture);
    return p;
}

/// The half-texel rectangle of the part of a texture that holds the picture; the whole texture
/// when there is none to measure.
struct UsedRect {
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
};
UsedRect UsedPart(const CTexture* t) {
    UsedRect r;
    if (!t || t->m_w <= 0 || t->m_h <= 0)
        return r;
    const float w = static_cast<float>(t->m_w), h = static_cast<float>(t->m_h);
    // The picture may fill only part of the texture: 100 of 128 texels gives u from 0.5 / 128 to
    // 100.5 / 128, about 0.004 to 0.785.
    r.u0 = 0.5f / w;
    r.u1 = (static_cast<float>(t->m_updateWidth) + 0.5f) / w;
    r.v0 = 0.5f / h;
    r.v1 = (static_cast<float>(t->m_updateHeight) + 0.5f) / h;
    return r;
}
} // namespace

// ---------------------------------------------------------------- CRichsCoinEffect

void CRichsCoinEffect::Init() {
    coinCount = std::clamp(coinCount, 0, kMaxCountedParts);
    const int n = std::min(coinCount, 5);
    for (int i = 0; i < n; ++i) {
        CParticle* p = NewTextured(m_pos, 5, "effect\\rl_richs_coin_b\\rcoin1.bmp");
        if (!p)
            continue;
        // Whole degrees share out the circle, so three coins stand at 0, 120 and 240. The 10
        // radians taken off shift them all alike. With a count of 0 the loop does not run, so the
        // division never sees n = 0.
        p->SetWorkFloat(3, static_cast<float>((360 / n) * i) / 180.0f * kPi - 10.0f);
        p->SetWorkFloat(4, 0);
        coins.push_back(p);
    }
    // Counts above five show as lights: 7 gives two. Lights exist only beside a full set of five
    // places, also 72 degrees apart, and share the coins' step and radius, so each keeps to a
    // coin's place.
    for (int j = 0; j <= coinCount - 6; ++j) {
        CParticle* p = NewTextured(m_pos, 5, "effect\\rl_richs_coin_b\\light.bmp");
        if (!p)
            continue;
        p->SetWorkFloat(3, static_cast<float>(72 * j) / 180.0f * kPi - 10.0f);
        p->SetWorkFloat(4, 0);
        p->m_size = 1.5f;
        p->m_matLocal = ScaleMatrix(1.5f, 1.5f, 1);
        p->m_alpha = 70;
        lights.push_back(p);
    }
}

void CRichsCoinEffect::Process() {
    for (CParticle* p : coins) {
        p->m_pos = m_pos;
        OrbitStep(p, m_pos, 0.015f, 7.0f);
        // The picture of a turning coin as seen from the camera's bearing.
        float h = p->WorkFloat(3) / kPi * 180.0f - EffectCameraRotation();
        if (h > 360.0f)
            h = static_cast<float>(static_cast<int>(h) % 360);
        // One turn may not be enough: the starting phase of -10 radians is about -573 degrees.
        while (h < 0)
            h += 360.0f;
        char name[48];
        // Five pictures of 36 degrees cover half a turn and repeat for the other half: 100 gives
        // rcoin3 and 200 gives rcoin1. A bearing of exactly 360 still lands on rcoin1.
        std::snprintf(name, sizeof name, "effect\\rl_richs_coin_b\\rcoin%d.bmp",
                      static_cast<int>(h / 36) % 5 + 1);
        p->SetTexture(name);
        ++p->m_age;
    }
    for (CParticle* p : lights) {
        OrbitStep(p, m_pos, 0.015f, 7.0f);
        ++p->m_age;
    }
}

void CRichsCoinEffect::Render() {
    DrawFullQuads(coins);
    DrawFullQuads(lights);
}

void CRichsCoinEffect::ReleaseParts() {
    ReleaseAll(coins);
    ReleaseAll(lights);
}

// ---------------------------------------------------------------- CSoulCollectEffect

void CSoulCollectEffect::Init() {
    if (m_level < 0)
        return;
    m_level = std::min(m_level, kMaxCountedParts);
    // The list holds two particles per soul. With 4 shown and a level of 6 the first loop adds two
    // and the second does nothing; for a lower level it is the other way round.
    const int shown = static_cast<int>(souls.size() / 2);
    for (int i = shown; i < m_level; ++i)
        AddSoul();
    for (int i = m_level; i < shown; ++i)
        RemoveSoul();
}

void CSoulCollectEffect::AddSoul() {
    for (int i = 0; i < 2; ++i) {
        // Half the list size gives both particles of a soul the same index: sizes 6 and 7 both
        // yield 3.
        CParticle* p = NewTexturedQuad(m_pos, 5, m_effectId, static_cast<int32_t>(souls.size() / 2), i, 1,
                                       "effect\\soul_collect\\soul_collect.bmp");
        if (!p)
            continue;
        p->m_alpha = 0;
        // Soul and glow share place and tilt, so different depth biases keep them from flickering
        // through each other.
        p->m_depthBias = i == 0 ? 0.00001f : 0.00002f;
        souls.push_back(p);
    }
}

void CSoulCollectEffect::RemoveSoul() {
    for (int i = 0; i < 2 && !souls.empty(); ++i) {
        // Taking from the end removes the newest soul, so the older ones keep their indexes.
        ReleaseParticle(souls.back());
        souls.pop_back();
    }
}

void CSoulCollectEffect::Process() {
    const int shown = static_cast<int>(souls.size() / 2);
    // A soul whose glow the pool did not give leaves an odd list; it still takes a slot.
    const int slots = std::clamp(shown, 1, 5);
    for (CParticle* p : souls) {
        const int k = p->m_index;
        // Only the five newest souls show: with 12 in the list, indexes 0 to 6 are hidden. Zeroing
        // alpha also makes a hidden soul fade in afresh once newer ones are removed.
        if (k < shown - 5) {
            p->m_alpha = 0;
            continue;
        }
        int limit = 255;
        switch (k / 5) {
        case 0:
            p->m_size = 2.0f;
            p->SetColor(0, 255, 0);
            limit = 150;
            break;
        case 1:
            p->m_size = 3.5f;
            p->SetColor(0, 255, 0);
            limit = 150;
            break;
        case 2:
            p->m_size = 3.5f;
            p->SetColor(255, 0, 0);
            break;
        case 3:
            p->m_size = 5.5f;
            p->SetColor(255, 0, 0);
            break;
        default:
            break;
        }
        if (p->m_serial == 1) {
            p->m_size *= 0.5f;
            p->SetColor(255, 255, 255);
            limit = 255;
        }
        CMatrix m = ScaleMatrix(p->m_size, p->m_size, 1);
        m.RotateZ(kPi);
        m.RotateX(Rad(EffectCameraLatitude()));
        p->m_matLocal = m;
        p->m_alpha = std::min(limit, p->m_alpha + 2);
        // Five indexes in a row differ in their remainder by 5, so indexes 7 to 11 take places 2,
        // 3, 4, 0 and 1 without sharing one.
        const float a = Rad(static_cast<float>((360 / slots) * (k % 5)) + spin);
        p->m_pos = {m_pos.x + std::sin(a) * 10.0f, m_pos.y - 10.0f, m_pos.z + std::cos(a) * 10.0f};
    }
    spin += 0.5f;
    if (spin > 360.0f)
        spin -= 360.0f;
}

void CSoulCollectEffect::Render() {
    for (CParticle* p : souls) {
        if (p->m_alpha <= 0)
            continue;
        const UsedRect r = UsedPart(p->m_texture);
        p->Draw(false, r.v0, r.v1, r.u0, r.u1, 0, true);
    }
}

void CSoulCollectEffect::ReleaseParts() { ReleaseAll(souls); }

// ---------------------------------------------------------------- CSoulUnityEffect

void CSoulUnityEffect::Init() {
    CParticle* p = NewTexturedQuad(m_pos, 0, m_effectId, 1, 0, 1, "effect\\soul_unity\\soul_unity.bmp");
    if (!p)
        return;
    p->m_size = 2.5f;
    p->m_depthBias = 0.035f;
    souls.push_back(p);
}

void CSoulUnityEffect::Process() {
    const EffectActor* owner = FindEffectActor(m_ownerId);
    const float side = owner && EffectActorBodyState(owner) != 0 ? -20.0f : -15.0f;
    CMatrix r;
    r.MakeXRotation(Rad(EffectCameraLatitude()));
    r.RotateY(Rad(EffectCameraRotation()));
    // The offset is turned with the camera, so it runs along the screen's upright rather than the
    // world's.
    const vector3d up = r.Transform({0, side, 0});
    const vector3d at{m_pos.x + up.x, m_pos.y + up.y, m_pos.z + up.z};
    for (CParticle* p : souls) {
        CMatrix m = ScaleMatrix(p->m_size, p->m_size, 1);
        // The copy keeps the left factor intact while m receives the product.
        m.Multiply(CMatrix(m), r);
        m.Translate(at);
        p->m_matLocal = m;
    }
}

void CSoulUnityEffect::Render() {
    for (CParticle* p : souls) {
        if (!p->m_texture)
            continue;
        const UsedRect r = UsedPart(p->m_texture);
        // v runs from v1 to v0, the reverse of the soul ring, whose matrix has a half turn about z
        // that this one lacks.
        p->Draw(true, r.v1, r.v0, r.u0, r.u1, 0, true);
    }
}

void CSoulUnityEffect::ReleaseParts() { ReleaseAll(souls); }

// ---------------------------------------------------------------- CSunStanceEffect

namespace {
const char* StanceTexture(int32_t effectId, int i) {
    static const char* const kSun = "effect\\sun_stance\\sun_stance.tga";
    static const char* const kLunar = "effect\\sun_stance\\lunar_stance.tga";
    static const char* const kStar = "effect\\sun_stance\\star_stance.tga";
    switch (effectId) {
    case 1215:
        return kLunar;
    case 1216:
        return kStar;
    case 1217:
        return i == 0 ? kSun : i == 1 ? kLunar : kStar;
    default:
        return kSun;
    }
}
} // namespace

void CSunStanceEffect::Init() {
    for (int i = 0; i < 3; ++i) {
        CParticle* p = NewTexturedQuad(m_pos, 5, m_effectId, 1, 0, 1, StanceTexture(m_effectId, i));
        if (!p)
            continue;
        p->m_alpha = 255;
        p->m_size = 3.0f;
        // A third of a turn in radians; as the emblems all advance by the same step, they stay
        // evenly spaced.
        p->SetWorkFloat(3, static_cast<float>(i) * 2.0943947f);
        emblems.push_back(p);
    }
}

void CSunStanceEffect::Process() {
    for (CParticle* p : emblems) {
        p->m_matLocal = FacingMatrix(p->m_size);
        OrbitStep(p, m_pos, 0.02f, 8.0f);
    }
}

void CSunStanceEffect::Render() { DrawFullQuads(emblems); }

void CSunStanceEffect::ReleaseParts() { ReleaseAll(emblems); }

// ---------------------------------------------------------------- CRichManKim

void CRichManKim::Init() {
    CParticle* p = NewTexturedQuad(m_pos, 5, m_effectId, 0, 0, 1, "effect\\pocket.bmp");
    if (!p)
        return;
    p->m_alpha = 200;
    p->m_angle = 0;
    p->SetWorkFloat(1, 0);
    p->m_size = 1.0f;
    p->SetWorkFloat(4, 0);
    p->SetWorkFloat(3, static_cast<float>(-(Rand() % 5) - 5));
    p->SetColor(200, 200, 200);
    bobPhase = Rand() % 359;
    particles.push_back(p);
}

void CRichManKim::Process() {
    for (CParticle* p : particles) {
        p->m_pos = m_pos;
        if (++bobPhase > 360)
            bobPhase = 0;
        const float c = Cos(bobPhase);
        // Summing the cosine gives a smooth swing: over the half cycle where it is positive it
        // adds up to about 115, so the pocket climbs about 9 units and widens by about 0.34, then
        // reverses.
        p->SetWorkFloat(3, p->WorkFloat(3) - c * 0.08f);
        p->SetWorkFloat(4, p->WorkFloat(4) + c * 0.003f);
        CMatrix m = ScaleMatrix(p->WorkFloat(4) + 2.0f, 5.0f, 1);
        m.RotateX(kPi);
        m.Translate({0, p->WorkFloat(3), 0});
        p->m_matLocal = m;
        ++p->m_age;
    }
}

void CRichManKim::Render() { DrawFullQuads(particles); }

void CRichManKim::ReleaseParts() { ReleaseAll(particles); }
