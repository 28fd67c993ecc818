#pragma once
/// Actors drawn from one sprite rather than from character layers: non-player characters,
/// monsters, pets, homunculi, mercenaries and elementals, warp portals, clickable areas and
/// invisible markers; and the fading hallucination copy of an actor.
#include "actor/GameActor.h"

#include <cstdint>
#include <memory>

class UIPcGage;
class CCharacterRender;
class UIPlayerGage;

/// Display jobs with their own behaviour.
enum NpcSpecialJob : int {
    NPC_JOB_WARP_PORTAL = 45,
    NPC_JOB_EFFECT_SPOT = 104,
    NPC_JOB_CLICK_AREA = 111,
    NPC_JOB_MARKER = 139,
};

class CNpc : public CGameActor {
  public:
    CNpc();
    ~CNpc() override;

    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    void Render(const CMatrix& view) override;
    void SetState(int state, int flag) override;
    void NotifyStopped() override;
    void NotifyMoving() override;
    void SetJobLook(int job, int sex, int flag) override;
    void SetSprJob(int job) override;

    /// The sprite folder pattern ("...\%s") of a display job, and whether the job is kept as the
    /// sprite job.
    static const char* SpriteFolder(int job, bool* keepsSprJob);
    /// True when an actor of the id counts as a non-player character for quest marks and talk.
    static bool IsNpcActor(int gameId, int job);

    uint32_t m_effectRepeatTime;
    uint8_t m_isPortalEffectOn = 0;
    UIPlayerGage* m_companionGauge = nullptr;
    /// The HP gauge of any other NPC-like actor (the actor's own `m_hpGauge` is the monster gauge).
    UIPcGage* m_npcHpGauge = nullptr;
    CGameObject* m_questMark = nullptr;
    int16_t m_questMarkType = 9999;
    uint16_t m_questMarkValue = 0;

  protected:
    /// The state work of ordinary jobs and of the clickable area (steps of one tick).
    bool ProcessJobTick(int job);
    void ProcessCompanionScripts();
    void PlaceGauges();
    void ProcessRelationMarker();
    void ProcessQuestMark();
    void ShowHpGauge(int hp, int maxHp);
    /// The drawing every hallucination shares with ordinary jobs; `copy` draws the shadow by state.
    void RenderSprite(const CMatrix& view, bool copy);
    /// Registers a pick rectangle around the projected position.
    void RegisterArea(const CMatrix& view, float halfW, float up, float down);
};

/// A copy of an actor that keeps the pose it was copied in and fades out.
class CHalluNPC : public CNpc {
  public:
    explicit CHalluNPC(CGameActor* source);

    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    void Render(const CMatrix& view) override;

    uint32_t m_fadeStep = 0x10000000u;
    int32_t m_frameCount = 0;
};

/// A non-player character drawn like a player character, by the character renderer, from the
/// look its appearance records carry.
class CCharacterNpc : public CNpc {
  public:
    CCharacterNpc();
    ~CCharacterNpc() override;

    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    void Render(const CMatrix& view) override;
    void SetSprJob(int /*job*/) override {}

    std::unique_ptr<CCharacterRender> m_charRender;

  private:
    void FillRenderer(const ACTOR_APPEAR_INFO& info, bool standing);
};
