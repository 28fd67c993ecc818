#pragma once
/// Small scene objects that belong to no actor: a projectile flying from a ranged monster to its
/// target, a monster's attack sprite played once at the target, the pulsing target area of a
/// ground skill being cast, a map's permanent effect emitter and an invisible effect holder.
#include "actor/AbleToMakeEffect.h"

#include <cstdint>

struct C3dWorldEffectInfo;

class CArrowEffect : public CRenderObject {
  public:
    CArrowEffect();
    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    /// The projectile sprite (without extension) of a shooter job.
    static const char* SpriteOf(int job);

    vector3d m_startPos;
    vector3d m_velocity;
    vector3d m_targetPos;
    float m_speedFactor = 1.0f;
    float m_delay = 0;
    int32_t m_targetId = 0;
    int32_t m_frameCount = 0;

  private:
    void Start(const vector3d& from, const float* delay, const char* sprite);
};

class CMandraAttackEffect : public CRenderObject {
  public:
    CMandraAttackEffect();
    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    static const char* SpriteOf(int job);
    float m_delay = 0;
};

class CGroundScope : public CAbleToMakeEffect {
  public:
    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    void Render(const CMatrix& view) override;
    /// The side in cells of a ground skill's area (0 for skills without one).
    static int AreaSize(int skillId);

    int32_t m_cellX = 0, m_cellY = 0;
    uint32_t m_endTime = 0;
    int32_t m_size = 1;
    float m_angle = 0;
    float m_angleStep = 0;
};

class CEffectMaker : public CAbleToMakeEffect {
  public:
    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    void Render(const CMatrix&) override {}

    int32_t m_tickCount = 360;
    int32_t m_period = 360;
    int32_t m_effectId = -1;
    int32_t m_params[4] = {};
};

class CDummyEffectLauncher : public CAbleToMakeEffect {
  public:
    CDummyEffectLauncher() { m_isVisible = 0; }
    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    int32_t m_lifetime = 0;
};
