#pragma once
/// Loose quads that mark a place or fill the air around it: the grey square of a skill's reach,
/// the caltrops on every cell of a ground skill's area, the cherry petals that rise and drift
/// around their owner, and the pulsing light sphere with its coloured rays.
#include "3dlib/Geometry.h"
#include "effect/Effect.h"

#include <cstdint>
#include <vector>

class CParticle;

class CSquareRangeEffect : public CEffect {
  public:
    CSquareRangeEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }

    float m_squareSize = 1.0f;
    std::vector<CParticle*> m_particles;
};

class CCellRangeEffect : public CEffect {
  public:
    CCellRangeEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    float m_cellSize = 5.0f;
    std::vector<CParticle*> m_particles;
};

class CCherryBlossomEffect : public CEffect {
  public:
    CCherryBlossomEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    vector3d m_petalOffset[16] = {};
    std::vector<CParticle*> m_particles;

  private:
    void Restart(CParticle* p, int k);
};

class CLightSphereEffect : public CEffect {
  public:
    CLightSphereEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override;

    std::vector<CParticle*> m_glows;
    std::vector<CParticle*> m_rays;

  private:
    void AddRays(int axis);
};

/// The widest area, in cells from the centre, a ground skill object's marker covers: the range
/// comes from the server, and past this it would only drain the particle pool.
inline constexpr int32_t kMaxCellRange = 20;
