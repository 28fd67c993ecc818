#pragma once
/// Animated sprites drawn through sprite particles: one animation over its owner chosen by effect
/// id, four puffs of chimney smoke that rise and fade, and fifty cherry petals drifting down.
#include "effect/Effect.h"

#include <cstdint>
#include <vector>

class CSpriteParticle;

class CSpriteEffect : public CEffect {
  public:
    CSpriteEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override;

    std::vector<CSpriteParticle*> m_particles;
};

class CSmokeEffect : public CEffect {
  public:
    CSmokeEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    int32_t m_visibleCount = 1;
    std::vector<CSpriteParticle*> m_particles;

  private:
    void ResetPuff(CSpriteParticle* p);
};

class CScatterEffect : public CEffect {
  public:
    CScatterEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }

    std::vector<CSpriteParticle*> m_particles;
};

/// Where a smoke puff or petal keeps its offset from the effect (three floats) and its spin step,
/// in the sprite particle's own slots.
namespace sprite_slot {
inline constexpr size_t kOffset = 0, kSpinStep = 3;
inline constexpr size_t kDirection = 1; ///< a petal's heading, in the particle's working slots
} // namespace sprite_slot
