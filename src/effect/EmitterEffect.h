#pragma once
/// Emitters: a fixed set of camera-facing particles restarted one by one at a random rate, each
/// with a random size, life, velocity and start offset from the emitter's ranges; the animated
/// emitter also steps each particle through one of two sets of five images.
#include "effect/Effect.h"

#include <cstdint>
#include <string>
#include <vector>

class CParticle;
class CTexture;

class CEmitterEffect : public CEffect {
  public:
    /// The most particles one emitter holds (tool data and launchers may ask for any count).
    static constexpr int32_t kMaxParticles = 2000;

    CEmitterEffect();
    ~CEmitterEffect() override;

    void Init() override;
    bool UpdateCulling() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override;
    void ApplyEmitterParams() override;
    virtual void InitParticle(CParticle* p);
    virtual void ProcessParticle(CParticle* p, size_t index);

    void SetParticleCount(int count);
    void SetParticleSpeed(float speed);
    void SetTextureName(std::string name) { m_textureName = std::move(name); }
    int32_t LiveCount() const { return m_liveCount; }
    const std::vector<CParticle*>& Particles() const { return m_particles; }
    bool IsLive(size_t index) const { return index < m_live.size() && m_live[index]; }

    vector3d m_velocityMin{-2.0f, 2.0f, -2.0f};
    vector3d m_velocityMax{2.0f, -1.0f, 2.0f};
    vector3d m_acceleration{0.7f, -2.0f, 1.0f};
    vector3d m_spawnSpread{-1.0f, 2.0f, -1.0f};
    float m_spawnRemainder = 0;
    float m_timeStep = 0.016666668f;
    float m_sizeMin = 3.0f, m_sizeMax = 8.0f;
    float m_lifeMin = 5.0f, m_lifeMax = 10.0f;
    float m_rateMin = 20.0f, m_rateMax = 100.0f;
    int32_t m_color[4] = {255, 255, 255, 255};
    std::string m_textureName = "smoke2.bmp";
    int32_t m_srcBlend = 5, m_destBlend = 2;
    int32_t m_particleCount = 40;
    float m_particleSpeed = 1.0f;
    bool m_useDepth = true;
    int32_t m_lifeTicks = -1;

  protected:
    void Spawn();
    void UpdateParticle(CParticle* p);

    std::vector<CParticle*> m_particles;
    /// Live flags in creation order, beside `m_particles`: a seeded run starts the same particles
    /// whatever addresses the pool hands out.
    std::vector<uint8_t> m_live;
    int32_t m_liveCount = 0;
    CTexture* m_texture = nullptr;
    std::string m_textureFor;
};

class CAnimatedEmitterEffect : public CEmitterEffect {
  public:
    CAnimatedEmitterEffect();

    void Init() override;
    void InitParticle(CParticle* p) override;
    void ProcessParticle(CParticle* p, size_t index) override;

    std::vector<std::string> m_textureSets[2];
    CTexture* m_setTextures[2][5] = {};
};
