#pragma once
/// Animated sprites at their owner: a looping root, marbles and a fish circling it, and the
/// spears and the spirit that fly from the owner to a target.
#include "effect/Effect.h"

#include <cstdint>
#include <vector>

class CSpriteParticle;

class CRootTwistEffect : public CEffect {
  public:
    CRootTwistEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    void PlaySound() override;

    std::vector<CSpriteParticle*> particles;
};

class CSpriteMableEffect : public CEffect {
  public:
    CSpriteMableEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    /// Only while the client shows sprite marbles.
    void Render() override;
    void ReleaseParts() override;

    std::vector<CSpriteParticle*> particles;
};

class CTunaPartyEffect : public CEffect {
  public:
    CTunaPartyEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    std::vector<CSpriteParticle*> particles;
};

/// Sprites flying from the owner to the target over a fixed number of ticks.
class CStemSpearEffect : public CEffect {
  public:
    CStemSpearEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override;

    std::vector<CSpriteParticle*> particles;
};

class CSvgSpiritEffect : public CEffect {
  public:
    CSvgSpiritEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override;

    CSpriteParticle* particle = nullptr;
};

/// Ticks a flying sprite takes from the owner to the target.
inline constexpr int32_t kFlightTicks = 16;
