/*
 * Declares ten CEffect subclasses of one shape: each overrides Init, Process, Render and
 * ReleaseParts and keeps its quads in one or more vectors of CParticle pointers. The pointers are
 * raw, so destroying a vector frees no particle; ReleaseParts is the place for that. Some classes
 * replace IsAlive with a frame test of their own, and the rest keep the base's answer. Members
 * that hold an edge or a running value carry state from one particle to the next, so the order in
 * which particles are visited matters.
 */
#pragma once
/// More effect classes no effect id reaches: red tubes, turning storm discs with spiral bands,
/// casting rings and volcano arches; balls of turning ivy rings and drifting ice shards;
/// fireworks, a rainbow and twinkling stars.
#include "3dlib/Geometry.h"
#include "effect/Effect.h"
#include "effect/classes/Ribbon.h"
#include "effect/classes/WhirlwindEffects.h"

#include <cstdint>
#include <vector>

class CParticle;

class CRedLineEffect : public CEffect {
  public:
    CRedLineEffect() : CEffect(800) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    // Reads m_frame alone, so changing m_duration does not alter this life: true through frame
    // 998, false from 999.
    bool IsAlive() override { return m_frame < 999; }

    CRibbonBand m_band; ///< `m_prevInner`, `m_prevOuter`
    std::vector<CParticle*> m_particles;

  private:
    void AddTubes(int variant);
};

class CRotateBgEffect : public CEffect {
  public:
    CRotateBgEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    // The test is strict: a duration of 60 covers frames 0 to 59, and 0 or less is over at frame
    // 0.
    bool IsAlive() override { return m_frame < m_duration; }

    float m_discHeight = 0;
    float m_discRadius = 0;
    int32_t m_discAngle = 0;
    /// The bands step exactly as the rotating line's.
    CSharedBandStep m_shared;
    // Both m_shared and this band hand values from one segment to the next, so step the segments
    // band by band with index 0 first.
    CSpiralBand m_band;
    std::vector<CParticle*> m_discParticles;
    std::vector<CParticle*> m_bandParticles;
};

class CSaintCastingEffect : public CEffect {
  public:
    CSaintCastingEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return m_frame < m_duration; }

    CRibbonBand m_band;
    std::vector<CParticle*> m_particles;

  private:
    void AddRing(const char* texture, int alpha);
};

class CVolcanoEffect : public CEffect {
  public:
    CVolcanoEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override;

    CRibbonBand m_band;
    std::vector<CParticle*> m_particles;
};

class CSphereWindEffect : public CEffect {
  public:
    CSphereWindEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    CRibbonBand m_band;
    std::vector<CParticle*> m_particles;
};

class CSphereWind2Effect : public CEffect {
  public:
    CSphereWind2Effect() : CEffect(408) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return m_frame < 200; }

    CRibbonBand m_band;
    std::vector<CParticle*> m_particles;
};

class CStormGustEffect : public CEffect {
  public:
    CStormGustEffect() : CEffect(89) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    std::vector<CParticle*> m_particles;
};

class CPokJukEffect : public CEffect {
  public:
    // Sizes the four arrays below together, so one spark number is valid in each of them.
    static constexpr int kSparks = 640;
    CPokJukEffect() : CEffect(297) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    // Four points per spark, 2560 in all, stored inside the object itself, which makes an instance
    // large.
    vector3d m_trail[kSparks][4] = {};
    int32_t m_phase[kSparks] = {};
    int32_t m_textureKind[kSparks] = {};
    int32_t m_flickerDelay[kSparks] = {};
    std::vector<CParticle*> m_particles;
};

class CRainbowEffect : public CEffect {
  public:
    CRainbowEffect() : CEffect(410) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return m_frame < 300; }

    vector3d m_prevInner, m_prevOuter;
    std::vector<CParticle*> m_particles;
};

class CStarEffect : public CEffect {
  public:
    CStarEffect() : CEffect(945) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    std::vector<CParticle*> m_particles;

  private:
    void FreshStart(CParticle* p);
};

/// Working slots of a sphere ring segment (radius `m_size`, width `m_speed`, angle `m_angle`).
namespace sphere_slot {
// Slot numbers mean something only within their own namespace: 1 is the tilt here but the sweep in
// spiral_slot.
inline constexpr size_t kTilt = 1, kSweep = 2, kHeight = 3, kSpin = 4;
}
