#pragma once
/// Effects placed from outside: an STR animation that drifts and is moved by its actor, an STR
/// animation that lifts its owner off the ground, and red ground planes that blink until a
/// deadline a packet sets.
#include "effect/Effect.h"

#include <cstdint>
#include <vector>

class CParticle;
class CEZ2STRParticle;

class CFallenAngelEffect : public CEffect {
  public:
    CFallenAngelEffect() : CEffect(-1) {}
    /// Plays the animation from its start at the owner's place (again on a later call).
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override;
    /// The actor's new cell and height; the animation stands higher the farther the camera is.
    void MoveTo(float x, float y, float z);

    CEZ2STRParticle* particle = nullptr;
    vector3d anchor;
};

class CQuorvixControlEffect : public CEffect {
  public:
    CQuorvixControlEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    /// Puts the owner back on the ground.
    void ReleaseParts() override;

    CEZ2STRParticle* particle = nullptr;
    float lowestLift = -20.0f;
};

class CWarningPlaneEffect : public CEffect {
  public:
    CWarningPlaneEffect() : CEffect(-1) {}
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    /// Ends at the first tick past the deadline; before one is set, with its owner.
    bool IsAlive() override;
    /// One ground cell of the area.
    void AddPlane(float x, float y, float z);

    std::vector<CParticle*> planes;
    uint8_t blinkUp = 0;
    /// plat::TimeMs() at which the planes go; 0 shows none.
    uint32_t deadline = 0;
};
