/*
 * Builds and animates four lasting effects: a grid of pulsing square columns, three turning rings
 * over a ground item, a pair of swelling ground lights with three rings, and sixteen orbs that
 * rise, sway and fade. In each, `Init` fills the particle lists, `Process` moves every particle by
 * one tick and `Render` draws them. Ring points are joined to their neighbours once, when made,
 * whereas the columns are joined again at every drawing because their heights change. Values that
 * belong to one particle, such as phases and targets, live in its numbered work slots.
 */
#include "effect/classes/AuraEffects.h"

#include "effect/classes/ClassCommon.h"
#include "mode/game/GameMode.h"
#include "world/World.h"

#include <algorithm>

using namespace fx;

namespace {
// Slots of a fire-wall point: colour base, colour phase, pulse phase, current height.
constexpr size_t kColourBase = 0, kColourPhase = 1, kPulse = 2, kHeight = 3;

/// Ring `r`'s 22 points as `look` says, each given its place on the ring once, when it is made.
void AddWavyRing(std::vector<CParticle*>& parts, CRibbonBand& band, const CEffect& e, int r,
                 const BandRingLook& look) {
    // A point that cannot be made is neither stored nor joined, so the lists hold no null and the
    // later loops need no check.
    for (int i = 0; i <= 21; ++i) {
        CParticle* p = NewBandPoint(e.m_pos, e.m_effectId, i, r, look);
        if (!p)
            continue;
        parts.push_back(p);
        JoinWavyRingPoint(band, p);
    }
}

/// Follows the effect and turns the ring about the vertical.
void SpinRingPoint(CParticle* p, const vector3d& at) {
    // The matrix is built after the turn, so a change of `m_angle` made there shows in the same
    // tick.
    p->m_pos = at;
    TurnWavyRingPoint(p);
    p->m_matLocal.MakeYRotation(Rad(p->m_angle));
    ++p->m_age;
}

} // namespace

// ---------------------------------------------------------------- CRectUpEffect

void CRectUpEffect::Init() {
    // `Process` and `PlaySound` test the same id; another id has to be admitted in all three.
    if (m_effectId != 1088)
        return;
    // Fading starts once the age passes 1880. From alpha 120 at 2 a tick it takes 60 ticks to
    // reach 0.
    fadeFrame = 1880;
    // Nine columns stand on a three by three grid, 5 units apart, each made of five edge points.
    for (int z : {-5, 0, 5})
        for (int x : {-5, 0, 5})
            for (int i = 0; i < 5; ++i) {
                CParticle* p = NewQuad(m_pos, 5, m_effectId, i, 0, 1);
                if (!p)
                    continue;
                // The angles are 45, 135, 225, 315 and 405. The last falls on the first corner
                // again and closes the square, so five points make four walls.
                p->m_angle = static_cast<float>(45 + 90 * i);
                p->m_offset = {static_cast<float>(x), 0, static_cast<float>(z)};
                // Each point starts at its own phase, so the corners of one column rise and sink
                // independently.
                p->SetWorkInt(kPulse, Rand() % 360);
                p->SetWorkFloat(kHeight, 0);
                p->m_speed = 16.0f;
                p->m_alpha = 120;
                p->m_size = 3.5f;
                // The base is 100 to 149 and the sine adds -100 to 100, which keeps the blue of
                // `UpdateColor` between 0 and 249.
                p->SetWorkInt(kColourBase, 100 + Rand() % 50);
                p->SetWorkInt(kColourPhase, 0);
                ApplyTexture(p);
                particles.push_back(p);
            }
}

void CRectUpEffect::PlaySound() {
    if (m_effectId == 1088)
        AddSoundCue(0, "effect\\EF_FireWall.wav", 0, 0);
}

void CRectUpEffect::UpdateColor(CParticle* p) {
    int phase = p->WorkInt(kColourPhase) + 1;
    if (phase >= 360)
        phase = 0;
    p->SetWorkInt(kColourPhase, phase);
    p->SetColor(255, 255,
                static_cast<int16_t>(Sin(phase) * 100.0f + static_cast<float>(p->WorkInt(kColourBase))));
}

void CRectUpEffect::ApplyTexture(CParticle* p) { p->SetTexture("effect\\ring_yellow.tga"); }

void CRectUpEffect::Process() {
    if (m_effectId != 1088)
        return;
    for (CParticle* p : particles) {
        p->m_pos = {m_pos.x + p->m_offset.x, m_pos.y + p->m_offset.y, m_pos.z + p->m_offset.z};
        int pulse = p->WorkInt(kPulse) + 1;
        if (pulse >= 360)
            pulse = 0;
        p->SetWorkInt(kPulse, pulse);
        if (fadeFrame < p->m_age)
            p->m_alpha = std::max(0, p->m_alpha - 2);
        // The height swings about 65% of `m_speed` by 35% of it: for 16 that is 10.4 plus or minus
        // 5.6, so 4.8 to 16.
        float height = Sin(pulse) * p->m_speed * 0.35f + p->m_speed * 0.65f;
        // The column grows out of the ground over its first 90 ticks; at age 30 the factor is 0.5.
        // From age 90 on the full height applies, which meets the sine's end without a jump.
        if (p->m_age < 90)
            height *= Sin(p->m_age);
        p->SetWorkFloat(kHeight, height);
        UpdateColor(p);
        p->m_matLocal = UndoCameraTurn();
        ++p->m_age;
    }
}

void CRectUpEffect::Render() {
    for (CParticle* p : particles) {
        const int a = static_cast<int>(p->m_angle) % 360;
        const float x = Cos(a) * p->m_size, z = Sin(a) * p->m_size;
        // The edge runs from the ground to the negated height, since negative y is up.
        const RibbonEdge edge{{x, 0, z}, {x, -p->WorkFloat(kHeight), z}};
        // Every point passes through the one shared band, the first of a square included, because
        // the second needs its edge. The points must therefore stay in the order `Init` made them.
        band.Join(p, p->m_index, edge);
        // Each square ring starts its own strip: its first point joins nothing.
        if (p->m_index != 0)
            DrawFullQuad(p);
    }
}

void CRectUpEffect::ReleaseParts() { ReleaseAll(particles); }

// ---------------------------------------------------------------- CRandomOptEffect

namespace {
struct OptionLook {
    int32_t id;
    int16_t red, green, blue;
    float amplitude, amplitudePerRing, radius, radiusPerRing;
};
constexpr OptionLook kOptionLooks[] = {
    {1186, 255, 200, 255, 120, 12, 0.6f, 0.24f}, {1187, 192, 192, 192, 100, 10, 0.5f, 0.2f},
    {1188, 0, 100, 150, 100, 10, 0.5f, 0.2f},    {1189, 255, 255, 128, 100, 10, 0.5f, 0.2f},
    {1190, 128, 0, 255, 100, 10, 0.5f, 0.2f},    {1191, 255, 128, 0, 100, 10, 0.5f, 0.2f},
};
} // namespace

void CRandomOptEffect::Init() {
    // An id without a row gives null, and the rings keep the default colour and sizes set below.
    const OptionLook* look = RowOfId(kOptionLooks, m_effectId);
    for (int r = 0; r < 3; ++r) {
        const float fr = static_cast<float>(r);
        // The rings grow lower, wider and fainter outwards: alpha 50, 40, 30, height 100, 90, 80
        // and radius 0.5, 0.7, 0.9. The tilt is cut to whole degrees, giving 90, 90 and 91.
        BandRingLook ring{.texture = "effect\\alpha_down.tga",
                          .alpha = 50 - 10 * r,
                          .red = 100,
                          .green = 100,
                          .blue = 255,
                          .span = 360,
                          .tilt = static_cast<int>(0.5f * fr + 90.0f),
                          .height = 100.0f - 10.0f * fr,
                          .angle = static_cast<float>(120 * r),
                          .radius = 0.5f + 0.2f * fr,
                          .kind = 3};
        // The row replaces colour, height and radius but not alpha, tilt or angle. Id 1186 gets
        // heights 120, 108, 96 and radii 0.6, 0.84, 1.08.
        if (look) {
            ring.red = look->red;
            ring.green = look->green;
            ring.blue = look->blue;
            ring.height = look->amplitude - look->amplitudePerRing * fr;
            ring.radius = look->radius + look->radiusPerRing * fr;
        }
        AddWavyRing(particles, band, *this, r, ring);
    }
    for (CParticle* p : particles) {
        p->m_srcBlend = 5;
        p->m_destBlend = 6;
    }
}

void CRandomOptEffect::Process() {
    for (CParticle* p : particles)
        SpinRingPoint(p, m_pos);
}

void CRandomOptEffect::Render() { DrawRibbon(particles); }

void CRandomOptEffect::ReleaseParts() { ReleaseAll(particles); }

// The effect has no lifetime of its own here: it lasts while the ground item with its owner id is
// found in the world. An id of 0, or no world, ends it.
bool CRandomOptEffect::IsAlive() {
    if (m_ownerId == 0)
        return false;
    const CWorld* world = EffectWorld();
    return world && world->FindGroundItem(static_cast<uint32_t>(m_ownerId)) != nullptr;
}

void CRandomOptEffect::SetColor(int32_t red, int32_t green, int32_t blue) {
    ColourAll(particles, red, green, blue);
}

void CRandomOptEffect::SetTexture(std::string name) { TextureAll(particles, name); }

// ---------------------------------------------------------------- CLevel99Effect

void CLevel99Effect::Init() {
    for (int i = 0; i < 2; ++i) {
        CParticle* p = NewQuad(m_pos, 5, m_effectId, i, 0, 1);
        if (!p)
            continue;
        p->SetTexture("effect\\pikapika2.bmp");
        p->m_alpha = 200;
        p->m_size = 9.0f;
        p->m_angle = static_cast<float>(22 * i);
        // Half a cycle apart, so one light swells while the other shrinks.
        p->SetWorkInt(1, 180 * i);
        lights.push_back(p);
    }
    // The tilts go with heights 15, 13, 11 and radii 3.9, 4.1, 4.3, each ring starting a quarter
    // turn after the one before.
    constexpr int kTilts[3] = {55, 50, 45};
    for (int r = 0; r < 3; ++r) {
        const float fr = static_cast<float>(r);
        AddWavyRing(rings, band, *this, r,
                    {.texture = "effect\\ring_blue.tga",
                     .alpha = 120,
                     .red = 100,
                     .green = 100,
                     .blue = 255,
                     .span = 315,
                     .tilt = kTilts[r],
                     .height = 15.0f - 2.0f * fr,
                     .angle = static_cast<float>(90 * r),
                     .radius = 3.9f + 0.2f * fr,
                     .kind = 3});
    }
}

void CLevel99Effect::Process() {
    for (CParticle* p : lights) {
        p->m_pos = m_pos;
        // Three degrees a tick make a full swell last 120 ticks.
        int phase = p->WorkInt(1) + 3;
        if (phase > 359)
            phase -= 360;
        p->SetWorkInt(1, phase);
        // The scale is worked out from the unchanged `m_size`, so it cannot drift: a size of 9
        // swings between 9 and 10.8.
        const float s = p->m_size + (Sin(phase) + 1.0f) * p->m_size * 0.1f;
        p->m_matLocal = GroundMatrix(s, p->m_angle);
        ++p->m_age;
    }
    for (CParticle* p : rings)
        SpinRingPoint(p, m_pos);
}

void CLevel99Effect::Render() {
    DrawFullQuads(lights);
    DrawRibbon(rings);
}

void CLevel99Effect::ReleaseParts() {
    ReleaseAll(lights);
    ReleaseAll(rings);
}

void CLevel99Effect::SetColor(int32_t red, int32_t green, int32_t blue) {
    ColourAll(lights, red, green, blue);
    ColourAll(rings, red, green, blue);
}

void CLevel99Effect::SetTexture(std::string name) {
    TextureAll(lights, name);
    TextureAll(rings, name);
}

// ---------------------------------------------------------------- the orb lights

namespace {
// Slots of an orb light: its sway angles and their targets, whole degrees held as floats.
constexpr size_t kSwayX = 3, kSwayZ = 4, kTargetX = 5, kTargetZ = 6;

// Moves an angle up by 3 or down by 2 towards its target and picks a new target once it is less
// than 3 away. From 100 with target 102 it goes to 103 and the new target lies in 0 to 99, so it
// turns back. From 100 with target 99 it goes to 98 and the new target lies in 260 to 359.
void Sway(CParticle* p, size_t current, size_t target) {
    const int cur = static_cast<int>(p->WorkFloat(current));
    const int d = static_cast<int>(p->WorkFloat(target)) - cur;
    p->SetWorkFloat(current, static_cast<float>(d > 0 ? cur + 3 : cur - 2));
    if (d > -3 && d < 3) {
        // The test for 0 avoids a remainder by zero.
        const int r = cur != 0 ? Rand() % cur : 0;
        p->SetWorkFloat(target, static_cast<float>(d > 0 ? r : 359 - r));
    }
}
} // namespace

void CLevel99OrbEffect::Respawn(CParticle* p, vector3d& o) {
    // The orb starts 0 to 99 units below the ground and stays invisible until it has risen past 0.
    // At 0.15 a tick a start of 99 waits about 660 ticks, which spreads the orbs out in time.
    o = {0, static_cast<float>(Rand() % 100), 0};
    // The loop relies on the two sway slots and the two target slots being consecutive.
    for (size_t slot = kSwayX; slot <= kTargetZ; ++slot)
        p->SetWorkFloat(slot, static_cast<float>(Rand() % 360));
}

void CLevel99OrbEffect::Init() {
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 4; ++k) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, k, g, 2);
            if (!p)
                continue;
            p->m_speed = 0.15f;
            p->m_alpha = 0;
            p->SetTexture(m_look.texture);
            p->m_size = m_look.size;
            p->SetColor(m_look.red, m_look.green, m_look.blue);
            // The slot formula must match the one in `Process`, which rebuilds it from the
            // particle's index and serial: k = 3 in group 2 is slot 11.
            Respawn(p, orbOffset[k + 4 * g]);
            particles.push_back(p);
        }
}

void CLevel99OrbEffect::Process() {
    constexpr float c = 0.15f;
    for (CParticle* p : particles) {
        p->m_pos = m_pos;
        const int n = std::clamp(p->m_index + 4 * p->m_serial, 0, 15);
        vector3d& o = orbOffset[n];
        if (o.y < 0) {
            if (o.y < -30) {
                Respawn(p, o);
                p->m_alpha = 0;
            } else {
                Sway(p, kSwayX, kTargetX);
                Sway(p, kSwayZ, kTargetZ);
                o.x += Sin(static_cast<int>(p->WorkFloat(kSwayX))) * c;
                o.z += Sin(static_cast<int>(p->WorkFloat(kSwayZ))) * c;
                // Full alpha holds up to 20 units of height, then drops by 4 a tick. The last 10
                // units take about 67 ticks and 255 needs 64, so the orb is gone just before it
                // respawns at 30.
                p->m_alpha = o.y >= -20 ? 255 : std::max(0, p->m_alpha - 4);
            }
        }
        o.y -= c;
        // Size and tilts come first and the offset last, so the orb turns about its own centre and
        // not about the effect's.
        CMatrix m = ScaleMatrix(p->m_size, p->m_size, 1);
        if (m_look.flipped)
            m.RotateX(kPi);
        m.RotateX(Rad(EffectCameraLatitude()));
        m.Translate(o);
        p->m_matLocal = m;
        ++p->m_age;
    }
}

void CLevel99OrbEffect::Render() { DrawFullQuadsTwice(particles); }

void CLevel99OrbEffect::ReleaseParts() { ReleaseAll(particles); }
