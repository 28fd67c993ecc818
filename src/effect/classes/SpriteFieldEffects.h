#pragma once
/// Areas covered with many small animated parts: rising poison puffs, meteors and carrots falling
/// with a camera shake, renewing green smoke and dust, and a field of looping grass.
#include "effect/Effect.h"

#include <cstdint>
#include <list>
#include <vector>

class CParticle;
class CSpriteParticle;
class CEZ2STRParticle;

class CCloudKillEffect : public CEffect {
  public:
    CCloudKillEffect() : CEffect(1080) { m_duration = 9999; }
    ~CCloudKillEffect() override = default;
    /// Nothing: the puffs are made tick by tick.
    void Init() override {}
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }

    std::list<CSpriteParticle*> risingPuffs;
    std::list<CSpriteParticle*> fieldPuffs;
    int32_t risingLife = 10;
    int32_t fieldLife = 40;
    bool spawning = true;

  private:
    void SpawnRising();
    void SpawnField();
    void Move(CSpriteParticle* p, int32_t life, bool inField);
};

class CMeteorEffect : public CEffect {
  public:
    CMeteorEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    /// While one part has not played its animation through.
    bool IsAlive() override;

    std::vector<CSpriteParticle*> sprites;
    int32_t countFactor = 1;
    int32_t shakeFrame = 0;
};

class CPowderingEffect : public CEffect {
  public:
    CPowderingEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override;
    void PlaySound() override;

    std::vector<CParticle*> smoke;
    std::vector<CSpriteParticle*> dust;
    int32_t gridSize = 0;

  private:
    void ResetSmoke(CParticle* p);
    void ResetDust(CSpriteParticle* p);
    int32_t Scatter() const;
};

class CNyanggrassEffect : public CEffect {
  public:
    CNyanggrassEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    std::vector<CEZ2STRParticle*> grass;
    int32_t gridSize = 0;
};
