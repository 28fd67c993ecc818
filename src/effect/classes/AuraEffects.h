#pragma once
/// Glowing rings around an owner: the square fire walls that pulse in colour, the option rings of
/// an item on the ground, the level-99 aura of sparkles and rings, and its rising orb lights.
#include "effect/Effect.h"
#include "effect/classes/Ribbon.h"

#include <string>
#include <vector>

class CParticle;

class CRectUpEffect : public CEffect {
  public:
    CRectUpEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    void PlaySound() override;
    virtual void UpdateColor(CParticle* p);
    virtual void ApplyTexture(CParticle* p);

    CRibbonBand band;
    int32_t fadeFrame = 0;
    std::vector<CParticle*> particles;
};

class CRandomOptEffect : public CEffect {
  public:
    CRandomOptEffect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    /// Only while the item it belongs to lies on the ground.
    bool IsAlive() override;
    void SetColor(int32_t red, int32_t green, int32_t blue) override;
    void SetTexture(std::string name) override;

    CRibbonBand band;
    std::vector<CParticle*> particles;
};

class CLevel99Effect : public CEffect {
  public:
    CLevel99Effect() : CEffect(-1) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;
    void SetColor(int32_t red, int32_t green, int32_t blue) override;
    void SetTexture(std::string name) override;

    CRibbonBand band;
    std::vector<CParticle*> lights;
    std::vector<CParticle*> rings;
};

/// The rising lights of the aura; the two classes differ in picture, size, colour and facing.
class CLevel99OrbEffect : public CEffect {
  public:
    struct Look {
        const char* texture;
        float size;
        int16_t red, green, blue; ///< -1 keeps the particle's own
        bool flipped;             ///< turned over before facing the camera
    };
    explicit CLevel99OrbEffect(const Look& look) : CEffect(-1), m_look(look) {}
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParts() override;

    vector3d orbOffset[16] = {};
    std::vector<CParticle*> particles;

  private:
    void Respawn(CParticle* p, vector3d& o);
    Look m_look;
};

class CLevel99Orb1Effect : public CLevel99OrbEffect {
  public:
    CLevel99Orb1Effect() : CLevel99OrbEffect({"effect\\whitelight.tga", 1.8f, 80, 80, 255, false}) {}
};

class CLevel99Orb2Effect : public CLevel99OrbEffect {
  public:
    CLevel99Orb2Effect() : CLevel99OrbEffect({"effect\\freezing_circle.bmp", 0.55f, -1, -1, -1, true}) {}
};
