#pragma once
/// Plain quads over and around an owner: a ball of lightning that flips through its pictures, a
/// star dome and its flat ring that grow (or shrink and grow again), and the lasting poison cloud
/// of five quad groups that restart on the wall clock.
#include "effect/Effect.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CParticle;

class CJupitelThunderHit : public CEffect {
  public:
    CJupitelThunderHit() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    std::vector<CParticle*> balls;
    std::vector<std::string> ballTextures;
};

class CStarEmperorEffect : public CEffect {
  public:
    CStarEmperorEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }
    void PlaySound() override;

    std::vector<CParticle*> domeQuads;
    std::vector<CParticle*> rings;

  private:
    /// The shape's step t for a particle age: growing (1202) or shrinking then growing (1203).
    int32_t StepOf(int32_t age) const;
    int32_t AlphaOf(int32_t age, int32_t t) const;
};

class CNewCloudKillEffect : public CEffect {
  public:
    CNewCloudKillEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    std::list<CParticle*> circle;
    std::list<CParticle*> groundClouds;
    std::list<CParticle*> risingClouds;
    std::list<CParticle*> lightning;
    std::list<CParticle*> puffs;
    uint32_t circleTimer = 0;
    uint32_t groundTimer = 0;
};
