#pragma once
/// The coloured bubble vortex launched as a pair on an actor: eight funnel ribbons of animated
/// bubbles with four pulsing shock rings on the ground, and eight upright shock flashes that
/// grow, fade and come back at a new heading.
#include "effect/Effect.h"
#include "effect/classes/Ribbon.h"

#include <cstdint>
#include <vector>

class CParticle;

class CLevel150Effect : public CEffect {
  public:
    CLevel150Effect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    void SetColor(int32_t red, int32_t green, int32_t blue) override;
    void SetEmitterValue(int32_t value) override;

    /// `m_lastInner`/`m_lastOuter`: the edge of the ribbon point built last.
    CRibbonBand m_band;
    std::vector<CParticle*> m_ribbons;
    std::vector<CParticle*> m_rings;

  private:
    void AddRibbons(int alpha);
    void AddRings(bool shock);
};

class CLevel150SubEffect : public CEffect {
  public:
    CLevel150SubEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    void SetColor(int32_t red, int32_t green, int32_t blue) override;
    void SetEmitterValue(int32_t value) override;

    std::vector<CParticle*> m_flashes;
};

/// Working slots of the vortex parts.
namespace vortex_slot {
inline constexpr size_t kTilt = 1, kSpan = 2; ///< ribbon points; radius `m_speed`, phase `m_angle`
inline constexpr size_t kRingPhase = 1, kBaseSize = 4;
inline constexpr size_t kFlashSize = 3, kFlashHeight = 4; ///< heading `m_angle`
} // namespace vortex_slot
