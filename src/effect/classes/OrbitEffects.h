#pragma once
/// Quads circling their owner: the coins and souls a server counts, the soul image beside the
/// owner, the three stance emblems, and the pocket that bobs over a rich merchant.
#include "effect/Effect.h"

#include <cstdint>
#include <list>
#include <vector>

class CParticle;

class CRichsCoinEffect : public CEffect {
  public:
    CRichsCoinEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    std::vector<CParticle*> coins;
    std::vector<CParticle*> lights;
    /// Written by the packet handler before it calls Init again.
    int32_t coinCount = 0;
};

class CSoulCollectEffect : public CEffect {
  public:
    CSoulCollectEffect() : CEffect(-1) {}
    /// Grows or shrinks the ring to `m_level` souls; a level below 0 leaves it as it is.
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    /// Two particles per soul, the soul (serial 0) then its glow (serial 1).
    std::list<CParticle*> souls;
    float spin = 0;

  private:
    void AddSoul();
    void RemoveSoul();
};

class CSoulUnityEffect : public CEffect {
  public:
    CSoulUnityEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    std::list<CParticle*> souls;
};

class CSunStanceEffect : public CEffect {
  public:
    CSunStanceEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    std::list<CParticle*> emblems;
};

class CRichManKim : public CEffect {
  public:
    CRichManKim() : CEffect(279) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    std::vector<CParticle*> particles;
    int32_t bobPhase = 0;
};

/// The counts a server sends are bounded: past this they would only drain the particle pool.
inline constexpr int32_t kMaxCountedParts = 100;
