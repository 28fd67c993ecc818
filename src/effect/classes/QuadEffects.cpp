/*
 * Runs five effects made of a few textured quads around the effect position. Init takes the quads
 * from the particle pool and keeps the pointers, Process rewrites their place and local matrix,
 * Render draws what Process left, and ReleaseParts gives the quads up. If the pool hands out
 * nothing, the list stays empty or the pointer null, and the later steps pass over it. Fades,
 * turns and pulses advance by a fixed step per Process call, so their pace is that of the ticks.
 */
#include "effect/classes/QuadEffects.h"

#include "effect/classes/ClassCommon.h"
#include "effect/classes/Ribbon.h"

#include <algorithm>
#include <cstdio>

using namespace fx;

namespace {
/// An orb count past this is no actor's: the rest would only fill the pool.
constexpr int32_t kMaxOrbs = 100;
} // namespace

// ---------------------------------------------------------------- CBindTrapEffect

void CBindTrapEffect::Init() {
    if (m_effectId < 1069 || m_effectId > 1071)
        return;
    // Level 0 to 2 sets the size below: 9 for 1069, 15 for 1070 and 21 for 1071. With another id
    // the effect owns no quad.
    const int level = m_effectId - 1069;
    CParticle* p = NewQuad(m_pos, 5, m_effectId, 0, 0, 1);
    if (!p)
        return;
    p->SetTexture("effect\\hero_011.tga");
    p->m_alpha = 255;
    p->m_angle = 0;
    p->SetWorkInt(1, 0);
    p->m_size = static_cast<float>(level * 6 + 9);
    particles.push_back(p);
}

void CBindTrapEffect::Process() {
    for (CParticle* p : particles) {
        p->m_pos = m_pos;
        CMatrix m = ScaleMatrix(p->m_size, p->m_size, 1);
        m.RotateX(kQuarterTurn);
        m.RotateY(-EffectCameraRotation() / 180.0f * kPi);
        p->m_matLocal = m;
        ++p->m_age;
    }
}

void CBindTrapEffect::Render() { DrawFullQuads(particles); }

void CBindTrapEffect::ReleaseParts() { ReleaseAll(particles); }

// ---------------------------------------------------------------- CCommonFloorEffect

void CCommonFloorEffect::Init() {
    for (int i = 0; i < 2; ++i) {
        CParticle* p = NewQuad(m_pos, 5, m_effectId, i, 0, 1);
        if (!p)
            continue;
        // The quads start half a turn apart and share one speed, so they keep that gap; at 6
        // degrees a tick a full turn takes 60 ticks.
        const int start = i * 180;
        p->SetTexture("effect\\ra_unlimit.tga");
        p->m_alpha = 90;
        p->m_angle = static_cast<float>(start);
        p->SetWorkInt(1, start);
        p->m_speed = 6.0f;
        p->m_size = 5.0f;
        particles.push_back(p);
    }
}

void CCommonFloorEffect::Process() {
    for (CParticle* p : particles) {
        p->m_pos = m_pos;
        // The angle is cut to whole degrees at each tick, so a fraction in m_speed is lost: a
        // speed of 0.5 would leave 0 at 0.
        const int a = Wrap360(static_cast<int>(p->m_angle + p->m_speed));
        p->m_angle = static_cast<float>(a);
        p->m_matLocal = GroundMatrix(p->m_size, static_cast<float>(a));
        ++p->m_age;
    }
}

void CCommonFloorEffect::Render() { DrawFullQuads(particles); }

void CCommonFloorEffect::ReleaseParts() { ReleaseAll(particles); }

// Restarts the quads that exist with the tool values; before Init there are none to change.
// m_speed is left alone, so they go on turning at the pace Init gave them.
void CCommonFloorEffect::ApplyEmitterParams() {
    for (CParticle* p : particles) {
        p->m_renderFlags = 5;
        p->m_pos = m_pos;
        p->m_size = m_toolFloat42;
        p->m_angle = static_cast<float>(m_toolInt17);
        p->SetWorkInt(1, static_cast<int32_t>(static_cast<float>(p->m_serial) * m_toolFloat18));
        p->m_alpha = m_toolInt19;
        p->m_srcBlend = 5;
        p->m_destBlend = 7;
        CParticle::SetDefaultCorners(p->m_corner);
        p->m_age = 0;
    }
}

void CCommonFloorEffect::SetColor(int32_t red, int32_t green, int32_t blue) {
    ColourAll(particles, red, green, blue);
}

void CCommonFloorEffect::SetTexture(std::string name) { TextureAll(particles, name); }

// ---------------------------------------------------------------- CEvilsPawEffect

void CEvilsPawEffect::Init() {
    if (CParticle* p = NewParticle(m_pos, 5)) {
        p->SetColor(255, 255, 255);
        p->m_alpha = 255;
        p->m_size = static_cast<float>(quadSize);
        p->m_offset = offset;
        p->m_srcBlend = 5;
        p->m_destBlend = 6;
        CParticle::SetDefaultCorners(p->m_corner);
        particles.push_back(p);
    }
    // Cleared first so that a second Init does not double the list. Indices 0 to 9 are set 1 and
    // 10 to 19 set 2: index 12 is "effect\2-3.tga".
    frameNames.clear();
    char name[32];
    for (int set = 1; set <= 2; ++set)
        for (int frame = 1; frame <= 10; ++frame) {
            std::snprintf(name, sizeof name, "effect\\%d-%d.tga", set, frame);
            frameNames.emplace_back(name);
        }
}

void CEvilsPawEffect::Process() {
    for (CParticle* p : particles) {
        p->m_pos = m_pos;
        if (frameIndex >= 0 && frameIndex < static_cast<int32_t>(frameNames.size()))
            p->SetTexture(frameNames[static_cast<size_t>(frameIndex)]);
        CMatrix m = ScaleMatrix(p->m_size, p->m_size, 1);
        m.RotateZ(kPi);
        m.RotateX(Rad(EffectCameraLatitude()));
        p->m_matLocal = m;
        p->m_pos = {m_pos.x + offset.x, m_pos.y + offset.y, m_pos.z + offset.z};
        ++p->m_age;
    }
    // A picture stays for frameInterval + 1 ticks, because the step comes when the count falls
    // below 0: from 5 that is six ticks, so the twenty pictures take 120.
    if (--countdown < 0) {
        if (++frameIndex >= static_cast<int32_t>(frameNames.size()))
            frameIndex = 0;
        countdown = frameInterval;
    }
}

void CEvilsPawEffect::Render() { DrawFullQuads(particles); }

void CEvilsPawEffect::ReleaseParts() { ReleaseAll(particles); }

// Process does not lower the alpha, so the effect lives until something else fades or releases the
// quad. With no quad it counts as over.
bool CEvilsPawEffect::IsAlive() {
    return std::any_of(particles.begin(), particles.end(),
                       [](const CParticle* p) { return p->m_alpha >= 1; });
}

void CEvilsPawEffect::ApplyEmitterParams() {
    frameIndex = 0;
    countdown = frameInterval;
    for (CParticle* p : particles) {
        p->SetColor(255, 255, 255);
        p->m_alpha = 255;
        p->m_size = static_cast<float>(quadSize);
        p->m_offset = offset;
    }
}

// ---------------------------------------------------------------- CCloud

void CCloud::Init() {
    particle = NewQuad(m_pos, 5, m_effectId, 0, 0, 1);
    if (!particle)
        return;
    particle->m_srcBlend = 5;
    particle->m_destBlend = 6;
    Reset();
}

// Starts a new cloud on the same quad: Init calls it for the first, Process once the old one has
// faded out. Changed colour fields show from then on.
void CCloud::Reset() {
    if (!particle)
        return;
    particle->m_age = 0;
    particle->m_alpha = 0;
    driftAngleX = Rand() % 360;
    driftTargetX = Rand() % 360;
    driftAngleZ = Rand() % 360;
    driftTargetZ = Rand() % 360;
    pulsePhase = Rand() % 360;
    alpha = 0;
    char name[32];
    std::snprintf(name, sizeof name, "effect\\cloud%d.tga", Rand() % 4 + 1);
    particle->SetTexture(name);
    particle->SetColor(red, green, blue);
    vector3d o;
    o.x = static_cast<float>(RandBelow(offsetRange)) + offsetBase;
    o.y = static_cast<float>(RandBelow(offsetRangeY)) + offsetBaseY;
    o.z = static_cast<float>(RandBelow(offsetRange)) + offsetBase;
    // Mirroring puts the cloud on either side of the effect, yet no nearer than the base: with
    // offsetBase 10 and offsetRange 5, x falls in 10 to 14 or -14 to -10. The height is not
    // mirrored.
    if (Rand() % 2 == 0)
        o.x = -o.x;
    if (Rand() % 2 == 0)
        o.z = -o.z;
    particle->m_offset = o;
}

namespace {
// Walks the angle one degree a call towards the target, within 0 to 359. Once there, it steps back
// by one and draws a new target: angle and target 100 become angle 99 and a target from 261 to
// 359, so the angle climbs again. At angle 0 the target is 359 outright, since the remainder would
// divide by zero.
void Drift(int32_t& angle, int32_t& target) {
    if (angle < target) {
        angle = std::min(angle + 1, 359);
        return;
    }
    angle = std::max(angle - 1, 0);
    if (angle <= target)
        target = angle == 0 ? 359 : 359 - Rand() % angle;
}
} // namespace

void CCloud::Process() {
    CParticle* p = particle;
    if (!p)
        return;
    p->m_pos = m_pos;
    // The first fade-in adds a step at ages 0 to fadeInEnd - 1: 100 ticks of 2 peak at 200 if the
    // fade-out starts later.
    if (p->m_age < fadeInEnd)
        alpha += fadeInStep;
    if (p->m_age > fadeOutStart)
        alpha -= fadeOutStep;
    // The cloud ends when alpha falls below 0, not when it reaches it. Reset sets it back to 0
    // before the copy below, so the quad gets no negative alpha.
    if (alpha < 0)
        Reset();
    p->m_alpha = static_cast<int32_t>(alpha);

    Drift(driftAngleX, driftTargetX);
    Drift(driftAngleZ, driftTargetZ);
    p->m_offset.x += Sin(driftAngleX) * 0.05f;
    p->m_offset.z += Sin(driftAngleZ) * 0.05f;
    p->m_pos = {m_pos.x + p->m_offset.x, p->m_offset.y, m_pos.z + p->m_offset.z};

    if (++pulsePhase > 359)
        pulsePhase = 0;
    // A baseSize of 40 with a pulseRatio of 0.25 swings between 30 and 50 over 360 ticks.
    p->m_size = Sin(pulsePhase) * baseSize * pulseRatio + baseSize;
    p->m_matLocal = FacingMatrix(p->m_size);
    ++p->m_age;
}

void CCloud::Render() { DrawFullQuad(particle); }

void CCloud::ReleaseParts() { ReleaseOne(particle); }

// ---------------------------------------------------------------- CEnergyOrbEffect

namespace {
struct OrbStyle {
    int32_t id;
    const char* texture;
    float size;
};
constexpr OrbStyle kOrbStyles[] = {
    {228, "effect\\thunder_center.bmp", 0.8f}, {735, "effect\\FireOrb.bmp", 2.3f},
    {736, "effect\\LightningOrb.bmp", 2.3f},   {737, "effect\\WaterOrb.bmp", 1.3f},
    {738, "effect\\StoneOrb.bmp", 2.3f},       {1005, "effect\\fog1.tga", 6.0f},
};
// Slots of an orb quad's working values.
constexpr size_t kPhase = 1, kRadius = 3, kBob = 4, kHeight = 5;
} // namespace

void CEnergyOrbEffect::Init() {
    const OrbStyle* style = nullptr;
    for (const OrbStyle& s : kOrbStyles)
        if (s.id == m_effectId)
            style = &s;
    for (int o = 0; o < orbCount; ++o) {
        // Phase and bob are drawn once per orb and shared by its layers, so that these swell and
        // bob in step.
        const int phase = Rand() % 360;
        const int bob = Rand() % 3;
        for (int l = 0; l < layersPerOrb; ++l) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, l, o, 1);
            if (!p)
                continue;
            // Whole-degree spacing: 7 orbs stand 51 apart, with 54 left between the last and the
            // first. For an orbCount of 0 the loop is not entered, so nothing is divided by 0.
            p->m_angle = static_cast<float>(o * (360 / orbCount));
            p->m_alpha = 0;
            p->m_size = 0.8f;
            p->m_speed = 0.15f;
            p->SetWorkFloat(kRadius, 8.0f);
            p->SetWorkInt(kPhase, phase);
            p->SetWorkFloat(kBob, static_cast<float>(bob));
            p->SetWorkFloat(kHeight, -12.0f);
            if (l == 0)
                p->m_destBlend = 6;
            p->SetTexture(style ? style->texture : "effect\\thunder_center.bmp");
            if (style)
                p->m_size = style->size;
            if (m_effectId == 228) {
                if (l == 0)
                    p->SetColor(0, 0, 255);
                else
                    p->SetColor(255, 255, 0);
            } else if (m_effectId == 1005) {
                // These orbs circle at a quarter degree a tick instead of three quarters. The bob
                // of 0 set below keeps their phase from advancing in Process, so they do not
                // pulse.
                p->m_speed = 0.05f;
                p->SetWorkFloat(kRadius, 4.0f);
                p->SetWorkFloat(kBob, 0.0f);
                p->SetWorkFloat(kHeight, -8.0f);
                p->m_destBlend = 6;
            }
            particles.push_back(p);
        }
    }
}

void CEnergyOrbEffect::Process() {
    for (CParticle* p : particles) {
        p->m_pos = m_pos;
        if (p->m_age <= 200)
            ++p->m_alpha;
        p->m_angle += p->m_speed * 5.0f;
        if (p->m_angle > 360.0f)
            p->m_angle -= 360.0f;
        if (p->m_alpha >= 1) {
            const float bobFactor = p->WorkFloat(kBob);
            const int phase = static_cast<int>(static_cast<float>(p->WorkInt(kPhase)) + bobFactor) % 360;
            p->SetWorkInt(kPhase, phase);
            float pulse = p->m_size * 0.1f * Sin(phase);
            // With several layers the first is raised by a tenth, so it does not shrink below its
            // base size: at 2.3 it runs from 2.3 to 2.76, the others from 2.07 to 2.53.
            if (p->m_index == 0 && layersPerOrb > 1)
                pulse += p->m_size * 0.1f;
            const float s = p->m_size + pulse;
            const float bob = Sin(phase) * 0.6f;
            const float radius = p->WorkFloat(kRadius);
            const int a = static_cast<int>(p->m_angle);
            CMatrix m = ScaleMatrix(s, s, s);
            m.RotateX(Rad(EffectCameraLatitude()));
            m.RotateX(kPi);
            m.Translate(
                {Cos(a) * (radius + bob), bobFactor * bob + p->WorkFloat(kHeight), Sin(a) * (radius + bob)});
            p->m_matLocal = m;
        }
        ++p->m_age;
    }
}

void CEnergyOrbEffect::Render() { DrawFullQuads(particles); }

void CEnergyOrbEffect::ReleaseParts() { ReleaseAll(particles); }

// An unchanged count returns early, so repeating it does not restart the fade-in. A count of 0
// clears the ring, and Init then adds nothing.
void CEnergyOrbEffect::SetOrbCount(int32_t count) {
    count = std::clamp(count, 0, kMaxOrbs);
    if (count == orbCount)
        return;
    orbCount = count;
    // The orbs of the old count go: both rings drawn at once would show the wrong count.
    ReleaseAll(particles);
    // Init reads orbCount and appends to the list, so the new count and the release have to come
    // first.
    Init();
}
