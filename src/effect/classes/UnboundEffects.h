/*
 * Gives its effects one shape: a CEffect subclass that passes an id to the base constructor,
 * overrides Init, Process, Render and ReleaseParts, and keeps its parts as pointers in its own
 * containers between those calls. Lifetime takes one of two forms. Classes that override IsAlive
 * last until IsTimeUp says otherwise, so m_duration matters to them, while the rest leave the
 * answer to CEffect. The ribbon-shaped effects also hold a CRibbonBand by value next to their
 * particles.
 */
#pragma once
/// Effect classes no effect id reaches: complete, and shown as soon as an id is given to one.
/// Kiss marks, hit lines, lightning bolts and casting petals; the skill flashes (bash burst,
/// magnum break, healing cylinders, steal sparks, glass wall); the map pillar and magic zone.
#include "3dlib/Geometry.h"
#include "effect/Effect.h"
#include "effect/classes/Ribbon.h"

#include <cstdint>
#include <list>
#include <vector>

// Forward declarations are enough while this header only holds pointers to these types; a source
// file that reaches into one needs the full definition. CRibbonBand is a member by value, so
// Ribbon.h has to be included instead.
class CParticle;
class CSpriteParticle;
class CEZ2STREffect;

// Neither sets a duration here nor overrides IsAlive, so the base class decides when this effect
// ends.
class CFortuneKiss : public CEffect {
  public:
    CFortuneKiss() : CEffect(293) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    int32_t phase = 0;
    std::vector<CParticle*> particles;
};

class CHitLineEffect : public CEffect {
  public:
    CHitLineEffect() : CEffect(330) { m_duration = 200; }
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }

    std::vector<CParticle*> particles;
    vector3d lastCorner1, lastCorner3;
};

class CElectricEffect : public CEffect {
  public:
    CElectricEffect() : CEffect(-1) {}
    // The duration is set here and not in the constructor, so IsAlive has no meaningful time limit
    // to compare against until Init has run.
    void Init() override { m_duration = 300; }
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }

    int16_t boltHeading = 0;
    vector3d pointA, pointB;
    CRibbonBand bolt;
    std::vector<CParticle*> particles;
    int32_t scheduleFrame = 0;

  private:
    void AddBoltSet(int direction);
    void BuildBolt(CParticle* p);
};

class CFlowerCastingEffect : public CEffect {
  public:
    CFlowerCastingEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }

    CRibbonBand band; ///< `lastInner`, `lastOuter`
    std::vector<CParticle*> particles;
};

class CBash : public CEffect {
  public:
    CBash() : CEffect(-1) { m_duration = 40; }
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }

    std::vector<CParticle*> m_rays;
    std::vector<CParticle*> m_sparks;
    float m_screenX = 0, m_screenY = 0;
};

class CMagnumBreak : public CEffect {
  public:
    CMagnumBreak() : CEffect(-1) { m_duration = 30; }
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }

    std::vector<CParticle*> m_rings;
    std::vector<CParticle*> m_flames;
    // 254 / 15 = 16.933332, with the same 15 as m_fadeFrame: fifteen steps of this size add up to
    // 254. If one of the two changes, the other must be recomputed to keep that sum.
    float m_alphaStep = 16.933332f;
    int32_t m_fadeFrame = 15;
    int32_t m_sharedAlpha = 0;

  private:
    void AddRings();
};

class CHealSp : public CEffect {
  public:
    CHealSp() : CEffect(-1) { m_duration = 100; }
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }

    std::vector<CParticle*> m_walls;
    std::list<CSpriteParticle*> m_sparkles;
    // Counted against the duration of 100 from the constructor, this leaves 20 frames after it.
    int32_t m_fadeFrame = 80;
    int32_t m_wallAlpha = 0;

  private:
    void AddWalls(float radius, float height, int maximum);
    void AddSparkle();
};

class CSteal : public CEffect {
  public:
    CSteal() : CEffect(-1) { m_duration = 50; }
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }

    std::list<CSpriteParticle*> m_sparks;
    // Room for ten vectors, zeroed on construction, while m_sparks can grow freely; a position
    // taken from the list must stay below 10 before it indexes this array.
    vector3d m_drift[10] = {};
};

class CGlassWall : public CEffect {
  public:
    CGlassWall() : CEffect(-1) { m_duration = 9999; }
    // m_inner is an owned raw pointer, which a defaulted destructor would not delete. For the same
    // reason a copied object would share the pointer with its source.
    ~CGlassWall() override;
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    bool IsAlive() override { return !IsTimeUp(); }

    std::vector<CParticle*> m_panels;
    /// The animation inside the wall: the wall's own, not the manager's.
    CEZ2STREffect* m_inner = nullptr;
};

class CMappillarEffect : public CEffect {
  public:
    CMappillarEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    CRibbonBand m_band; ///< `m_lastInner`, `m_lastOuter`
    std::vector<CParticle*> m_particles;
};

class CMapMagicZoneEffect : public CEffect {
  public:
    CMapMagicZoneEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    CRibbonBand m_band;
    std::vector<CParticle*> m_circles;
    std::vector<CParticle*> m_sparkles;
    std::vector<CParticle*> m_rings;

  private:
    void AddCircle(int kind);
};
