#pragma once
/// Figures that decorate a place on a map: the magic circle of six turning layers under rings of
/// cloud bands, and five crossing hoops of travelling chain pictures.
#include "effect/Effect.h"
#include "effect/classes/Ribbon.h"

#include <vector>

class CParticle;

class CMagicFloorEffect : public CEffect {
  public:
    CMagicFloorEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    void ApplyEmitterParams() override;

    CRibbonBand m_band;
    std::vector<CParticle*> m_floorLayers;
    std::vector<CParticle*> m_ribbons;

  private:
    void FloorLayers();
    void CloudRings(int set);
};

class CMapChainEffect : public CEffect {
  public:
    CMapChainEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    CRibbonBand m_band;
    std::vector<CParticle*> m_particles;

  private:
    void Hoop(int heading);
};
