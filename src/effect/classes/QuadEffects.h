/*
 * Declares five CEffect subclasses that hold raw pointers to their quads from Init until
 * ReleaseParts. Their public fields are settings and running state: some are copied to the quads
 * by Init or a restart, others are read at each Process, and that decides when a change shows.
 */
#pragma once
/// A few textured quads around the effect position, animated by their local matrices: a trap
/// mark, a turning floor, the evil's paw picture cycle, a drifting cloud and circling orbs.
#include "effect/Effect.h"

#include <cstdint>
#include <string>
#include <vector>

class CParticle;

class CBindTrapEffect : public CEffect {
  public:
    CBindTrapEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    std::vector<CParticle*> particles;
};

class CCommonFloorEffect : public CEffect {
  public:
    CCommonFloorEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    void ApplyEmitterParams() override;
    void SetColor(int32_t red, int32_t green, int32_t blue) override;
    void SetTexture(std::string name) override;

    std::vector<CParticle*> particles;
};

class CEvilsPawEffect : public CEffect {
  public:
    CEvilsPawEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override;
    void ApplyEmitterParams() override;

    std::vector<CParticle*> particles;
    int32_t frameInterval = 5;
    // Copied to the quad by Init and ApplyEmitterParams, so a new size needs that call, while
    // offset is read at each tick.
    int32_t quadSize = 50;
    int32_t countdown = 5;
    vector3d offset{0, -40.0f, 0};
    std::vector<std::string> frameNames;
    int32_t frameIndex = 0;
};

class CCloud : public CEffect {
  public:
    CCloud() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    void Reset();

    CParticle* particle = nullptr;
    int32_t driftAngleX = 0, driftTargetX = 0;
    int32_t driftAngleZ = 0, driftTargetZ = 0;
    // Kept as a float so that fade steps below 1 add up; the quad gets the whole part.
    float alpha = 0;
    int32_t pulsePhase = 0;
    float baseSize = 0;
    float pulseRatio = 0;
    uint8_t red = 255, green = 255, blue = 255;
    // Ages in ticks: the fade-in runs below the first, the fade-out above the second.
    int32_t fadeInEnd = 0;
    int32_t fadeOutStart = 0;
    float fadeInStep = 0, fadeOutStep = 0;
    float offsetBase = 0;
    float offsetBaseY = 0;
    int32_t offsetRange = 0;
    int32_t offsetRangeY = 0;
};

class CEnergyOrbEffect : public CEffect {
  public:
    CEnergyOrbEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    /// The actor's orb count; a new count replaces the orbs shown.
    void SetOrbCount(int32_t count);

    // Change it through SetOrbCount: writing it directly leaves the orbs already made as they are.
    int32_t orbCount = 0;
    int32_t layersPerOrb = 2;
    std::vector<CParticle*> particles;
};
