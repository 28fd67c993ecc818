#pragma once
/// Whirlwinds of band quads winding around their owner: the whirlwind kick (a cone of turning
/// storm squares, two spirals and the owner spinning) and the rotating line (four spiral bands
/// whose segments take their values from the first segment of their band).
#include "3dlib/Geometry.h"
#include "effect/Effect.h"
#include "effect/classes/Ribbon.h"

#include <cstdint>
#include <vector>

class CParticle;

/// The values a band's first segment loads and each later segment of the band steps on from:
/// angle +5, sweep +3 up to 180, size +0.1 past age 12, alpha +1 up to age 12 and -1 past 50.
struct CSharedBandStep {
    /// False (and nothing done) until a first segment has loaded the values.
    bool Step(CParticle* p);

    float m_sharedSize = 0;
    int32_t m_sharedAngle = 0;
    int32_t m_sharedSweep = 0;
    int32_t m_sharedAlpha = 0;
    uint8_t m_started = 0;
};

/// A spiral segment's corners 1 and 3 at angle q = int(j x int(sweep / divisor) + angle) mod 360,
/// its 0 and 2 from the segment before, which hands its pair on through the band.
struct CSpiralBand {
    void Build(CParticle* p, int32_t divisor, float width, float lift);

    CRibbonBand m_edges;
};

class CStormKickEffect : public CEffect {
  public:
    CStormKickEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }
    void PlaySound() override;

    CSpiralBand m_band;
    std::vector<CParticle*> m_ringParticles;
    std::vector<CParticle*> m_spiralParticles;

  private:
    void AddStormRing();
    void AddSpiral(int variant);
};

class CRotateLineEffect : public CEffect {
  public:
    CRotateLineEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }

    CSharedBandStep m_shared;
    CSpiralBand m_band;
    std::vector<CParticle*> m_particles;
};

/// The working slots of a spiral segment; its height is `m_speed`, its inner radius `m_size`.
namespace spiral_slot {
inline constexpr size_t kSweep = 1, kTilt = 2, kWidth = 3, kLift = 4;
}
