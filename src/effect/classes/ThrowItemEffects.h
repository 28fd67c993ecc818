#pragma once
/// Item pictures in flight: items thrown from the owner to the target along an arc (bottles,
/// stones, knives, kunai, coins, elemental spheres) and a kunai circling its owner. Every object
/// is a lead quad followed by three fading copies, each starting where the one before it ended.
#include "3dlib/Geometry.h"
#include "effect/Effect.h"

#include <cstdint>
#include <list>

class CParticle;

class CThrowItemEffect : public CEffect {
  public:
    CThrowItemEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }
    void PlaySound() override;

    int32_t m_flightFrames = 0;
    int32_t m_startFrame = 0;
    int32_t m_groupCount = 1;
    int32_t m_groupSize = 4;
    float m_heightDiff = 0;
    float m_arcHeight = 0;
    int32_t m_carriedAlpha = 0;
    float m_carriedAngle = 0;
    vector3d m_carriedPos;
    std::list<CParticle*> m_particles;

  private:
    void SetUp(CParticle* p, int variant);
    void Aim(CParticle* p);
    void StepParticle(CParticle* p);
};

class CRotateItemEffect : public CEffect {
  public:
    CRotateItemEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }

    int32_t m_carriedAlpha = 0;
    float m_carriedAngle = 0;
    std::list<CParticle*> m_particles;
};

/// The most elemental spheres a throw shows: the count is the server's, and past this it would
/// only drain the particle pool.
inline constexpr int32_t kMaxThrownSpheres = 20;
/// The most steps a throw takes to its target; a farther target is reached at this step.
inline constexpr int32_t kMaxFlightFrames = 99;

/// Working slots of a thrown or orbiting item.
namespace throw_slot {
inline constexpr size_t kDirection = 1, kDistance = 2, kOrbitRadius = 3;
}
