#pragma once
/// What a ground-targeted skill or a trap leaves on the map cells: an object without a sprite
/// whose look is the effects it launches and keeps alive, its trap model, sounds and a balloon.
#include "actor/GameActor.h"

#include <cstdint>

class C3dPlacedModel;

/// The set-up record of message 45.
struct SKILL_UNIT_SETUP {
    int32_t id = 0;
    int32_t ownerId = 0;
    int32_t job = 0;
    int32_t cellX = 0, cellY = 0;
    int32_t visible = 0; ///< the low byte is read
    int32_t range = 0;
    int32_t variant = 0;
};

/// The damage relay record of message 37.
struct SKILL_UNIT_HIT {
    int32_t skillId = 0;
    int32_t damage = 0;
    int32_t targetId = 0;
    int32_t sourceCellX = 0, sourceCellY = 0;
    int32_t secondValue = 0;
    int32_t count = 0;
    float motionValue = 0;
};

class CSkill : public CGameActor {
  public:
    explicit CSkill(int skillId = 0);
    ~CSkill() override;

    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    void Render(const CMatrix& view) override;
    void RegisterPickArea(const CPickRect& rect, float screenX, float screenY) override;

    /// Places the trap model of the current job when the object is revealed.
    void MakeTrapModel();
    /// The model file of a skill-unit job, null for jobs without one.
    static const char* TrapModelName(int job);
    /// The largest area radius a scattered field covers, in cells.
    static constexpr int kMaxScatterRange = 20;

    int32_t m_ownerId = 0;
    uint32_t m_tickCount = 36000;
    int32_t m_skillId = 0;
    C3dPlacedModel* m_trapModel = nullptr;
    CVelEffect* m_keptEffect = nullptr;
    int32_t m_triggerEffect = -1;
    uint8_t m_hasMgrEffect = 0;
    int32_t m_range = 0;

  protected:
    void SetUp(const SKILL_UNIT_SETUP& r);
    void ChangeJob(int job);
    void RelayDamage(const SKILL_UNIT_HIT& r);
    void ShowBalloon(const char* text);
    /// Steps 2 to 4 of the release: the model, the kept effect and the manager effect.
    void ReleaseAttachments();
    void PlayWaveHere(const char* name);
    void ScatterField(int effectId);
};
