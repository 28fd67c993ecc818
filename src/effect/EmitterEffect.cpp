/*
 * Runs an emitter as a fixed pool of particles that are restarted in place. Init fills m_particles
 * and m_live side by side, and the shared index ties a particle to its live flag. Each Process
 * first lets Spawn wake idle slots, unless the emitter is out of range, and then steps the whole
 * pool. The animated emitter keeps this flow and hooks in through the virtual InitParticle and
 * ProcessParticle to choose its images.
 */
#include "effect/EmitterEffect.h"

#include "3dlib/Texture.h"
#include "effect/EffectMath.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/Particle.h"
#include "platform/time/Random.h"

#include <algorithm>

namespace {
constexpr float kPi = 3.141592f;
}

CEmitterEffect::CEmitterEffect() : CEffect(974) {}

CEmitterEffect::~CEmitterEffect() = default;

void CEmitterEffect::Init() {
    const int count = std::clamp(m_particleCount, 0, kMaxParticles);
    m_particles.reserve(static_cast<size_t>(count));
    m_live.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CParticle* p = NewParticle(m_pos, -1);
        // A particle that cannot be had is skipped in both vectors, so the pool may be smaller
        // than asked but the indexes still match.
        if (!p)
            continue;
        p->m_speed = m_particleSpeed;
        InitParticle(p);
        m_particles.push_back(p);
        m_live.push_back(0);
    }
}

void CEmitterEffect::InitParticle(CParticle* p) {
    p->m_pos = m_pos;
    // The same texture as SetTexture(m_textureName) would give, looked up once per name: a
    // restarted particle then costs no name lookup.
    if (!m_texture || m_textureFor != m_textureName) {
        m_textureFor = m_textureName;
        m_texture = g_texMgr.GetTexture(m_textureName.c_str(), false);
    }
    p->m_texture = m_texture;
    p->m_life = RandRange(m_lifeMin, m_lifeMax);
    p->m_size = RandRange(m_sizeMin, m_sizeMax);
    p->m_velocity.x = RandRange(m_velocityMin.x, m_velocityMax.x);
    p->m_velocity.y = RandRange(m_velocityMin.y, m_velocityMax.y);
    p->m_velocity.z = RandRange(m_velocityMin.z, m_velocityMax.z);
    p->m_offset.x = RandRange(-m_spawnSpread.x, m_spawnSpread.x);
    p->m_offset.y = RandRange(-m_spawnSpread.y, m_spawnSpread.y) - 10.0f;
    p->m_offset.z = RandRange(-m_spawnSpread.z, m_spawnSpread.z);
    p->m_alpha = 0;
    p->m_age = 0;
    if (m_srcBlend != -1)
        p->m_srcBlend = m_srcBlend;
    if (m_destBlend != -1)
        p->m_destBlend = m_destBlend;
}

bool CEmitterEffect::UpdateCulling() {
    const bool near = IsNearPlayer();
    if (near) {
        m_bCulled = false;
        m_bOutOfRange = false;
    } else {
        m_bOutOfRange = true;
        // Only an emitter with no live particle is culled: out of range nothing new starts, but
        // running particles play to their end.
        if (m_liveCount == 0)
            m_bCulled = true;
    }
    return near;
}

void CEmitterEffect::Spawn() {
    const int rate = static_cast<int>(RandRange(m_rateMin, m_rateMax));
    const float x = m_timeStep * static_cast<float>(rate);
    int n = static_cast<int>(x);
    // The fraction is carried over. A rate of 50 at 1/60 s gives 0.83, so nothing starts; a second
    // such tick makes 1.67, one particle starts and 0.67 stays.
    m_spawnRemainder += x - static_cast<float>(n);
    if (m_spawnRemainder > 1.0f) {
        const int whole = static_cast<int>(m_spawnRemainder);
        n += whole;
        m_spawnRemainder -= static_cast<float>(whole);
    }
    for (int k = 0; k < n; ++k) {
        // Takes the first idle slot. With none idle, the rest of this tick's count is dropped, not
        // owed to a later tick.
        auto it = std::find(m_live.begin(), m_live.end(), 0);
        if (it == m_live.end())
            return;
        *it = 1;
        ++m_liveCount;
        InitParticle(m_particles[static_cast<size_t>(it - m_live.begin())]);
    }
}

void CEmitterEffect::Process() {
    if (!m_bOutOfRange)
        Spawn();
    for (size_t i = 0; i < m_particles.size(); ++i)
        ProcessParticle(m_particles[i], i);
}

void CEmitterEffect::ProcessParticle(CParticle* p, size_t index) {
    p->m_pos = m_pos;
    if (IsLive(index)) {
        // Life is in seconds, age in ticks at 60 a second: life 5 covers ages 0 to 299 and the
        // slot goes idle at 300. A life of 0 never runs out.
        if (p->m_life == 0 || p->m_life * 60.0f > static_cast<float>(p->m_age)) {
            UpdateParticle(p);
        } else {
            m_live[index] = 0;
            --m_liveCount;
        }
    }
    ++p->m_age;
}

void CEmitterEffect::UpdateParticle(CParticle* p) {
    p->SetColor(static_cast<int16_t>(m_color[0]), static_cast<int16_t>(m_color[1]),
                static_cast<int16_t>(m_color[2]));
    // About 4.25 by default, and the int cast drops the fraction: alpha climbs by 4 a tick but
    // falls by 5, so a fade from 255 takes 51 of the last 60 ticks.
    const float step = m_timeStep * 255.0f;
    if (p->m_life * 60.0f - static_cast<float>(p->m_age) < 60.0f)
        p->m_alpha = std::max(0, static_cast<int>(static_cast<float>(p->m_alpha) - step));
    else
        p->m_alpha = std::min(255, static_cast<int>(static_cast<float>(p->m_alpha) + step));
    p->m_matLocal.MakeScale(p->m_size, p->m_size, 1);
    p->m_matLocal.RotateX(EffectCameraLatitude() / 180.0f * kPi);
    // The offset moves before the velocity takes the acceleration. The position is rebuilt from
    // the emitter's each tick, so live particles travel with it.
    p->m_offset = p->m_offset + p->m_velocity * p->m_speed * m_timeStep;
    p->m_pos = m_pos + p->m_offset;
    p->m_velocity = p->m_velocity + m_acceleration * m_timeStep;
}

void CEmitterEffect::Render() {
    for (CParticle* p : m_particles)
        p->Draw(false, 0, 1, 0, 1, 0, m_useDepth);
}

void CEmitterEffect::ReleaseParts() {
    for (CParticle* p : m_particles)
        ReleaseParticle(p);
    m_particles.clear();
    m_live.clear();
    m_liveCount = 0;
}

bool CEmitterEffect::IsAlive() {
    if (m_lifeTicks > 0 && m_frame > m_lifeTicks)
        return false;
    return IsOwnerPresent();
}

// Live flags stay as they are: running particles jump back to a fresh start at alpha 0, idle ones
// stay idle.
void CEmitterEffect::ApplyEmitterParams() {
    for (CParticle* p : m_particles)
        InitParticle(p);
}

void CEmitterEffect::SetParticleCount(int count) {
    if (count == m_particleCount)
        return;
    m_particleCount = count;
    ReleaseParts();
    Init();
}

void CEmitterEffect::SetParticleSpeed(float speed) {
    if (speed == m_particleSpeed)
        return;
    m_particleSpeed = speed;
    // InitParticle does not copy the speed, only Init does, so existing particles must be told
    // here.
    for (CParticle* p : m_particles)
        p->m_speed = speed;
}

// ---------------------------------------------------------------- CAnimatedEmitterEffect

CAnimatedEmitterEffect::CAnimatedEmitterEffect() {
    m_effectId = 1073;
    m_velocityMin = {-3.0f, -1.0f, -3.0f};
    m_velocityMax = {3.0f, 1.0f, 3.0f};
    m_acceleration = {};
    m_spawnSpread = {};
    m_sizeMin = 10.0f;
    m_sizeMax = 20.0f;
    m_lifeMin = 3.0f;
    m_lifeMax = 4.0f;
    m_rateMin = 1.0f;
    m_rateMax = 3.0f;
    m_particleCount = 4;
}

void CAnimatedEmitterEffect::Init() {
    m_textureSets[0] = {"EFFECT\\shockwave_a.bmp", "EFFECT\\shockwave_b.bmp", "EFFECT\\shockwave_c.bmp",
                        "EFFECT\\shockwave_d.bmp", "EFFECT\\shockwave_e.bmp"};
    m_textureSets[1] = {"EFFECT\\plazma_a.bmp", "EFFECT\\plazma_b.bmp", "EFFECT\\plazma_c.bmp",
                        "EFFECT\\plazma_a.bmp", "EFFECT\\plazma_b.bmp"};
    for (int set = 0; set < 2; ++set)
        for (size_t i = 0; i < 5; ++i)
            m_setTextures[set][i] = g_texMgr.GetTexture(m_textureSets[set][i].c_str(), false);
    CEmitterEffect::Init();
}

void CAnimatedEmitterEffect::InitParticle(CParticle* p) {
    p->SetWorkFloat(3, static_cast<float>(plat::Random() % 2));
    CEmitterEffect::InitParticle(p);
}

void CAnimatedEmitterEffect::ProcessParticle(CParticle* p, size_t index) {
    const int set = static_cast<int>(p->WorkFloat(3)) == 1 ? 1 : 0;
    // Textures looked up in Init: the same ones SetTexture would give each tick, without the names.
    const int frame = ((p->m_age / 8) % 5 + 5) % 5;
    // Eight ticks an image, 40 a loop. This also replaces the plain texture that the base
    // InitParticle sets on a restart.
    p->m_texture = m_setTextures[set][frame];
    CEmitterEffect::ProcessParticle(p, index);
}
