#pragma once
/// Rings of light around the owner built as bands of quads: the green wall of the song that grows
/// out of the ground and sinks again, and the healing rings that rise in waves with their
/// twinkling sparkles.
#include "effect/Effect.h"
#include "effect/classes/Ribbon.h"

#include <cstdint>
#include <vector>

class CParticle;

class CFriggSongEffect : public CEffect {
  public:
    CFriggSongEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }
    void PlaySound() override;

    CRibbonBand band;
    std::vector<CParticle*> segments;
};

class CHealEffect : public CEffect {
  public:
    CHealEffect() : CEffect(-1) {}
    void Init() override { m_duration = 100; }
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }
    void PlaySound() override;

    void AddWallRing(int kind);
    void AddConeRing(int kind);
    void AddSparkles(int kind);

    CRibbonBand wallBand;
    CRibbonBand coneBand;
    int32_t wallFadeFrame = -1;
    int32_t coneFadeFrame = -1;
    int32_t scheduleFrame = 0;
    std::vector<CParticle*> walls, cones, sparkles;

  private:
    void RunSchedule();
    void StepSegment(CParticle* p, int32_t fadeFrame, bool wall);
    void StepSparkle(CParticle* p);
};
