#pragma once
/// The moving, animated participant of the world (player characters, monsters, non-player
/// characters, companions, skill objects): identity and look, the job drawn under the option word,
/// the state machine with walking by server time, sliding and vanishing, the message table, the
/// status words with their overlays and sounds, the pick area, the guild emblem and the command
/// blocks of the companion scripts.
#include "actor/AbleToMakeEffect.h"
#include "world/PathFinder.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class UIWindow;
class CMercenaryAI;
struct ACTOR_ACTION_RECORD;
struct ACTOR_SKILL_RECORD;
struct ACTOR_GROUND_SKILL_RECORD;
namespace status_change {
struct StatusRow;
}

/// How an actor appears, stands or walks. The standing form serves messages 3 and 4, the walking
/// form messages 5, 6, 122 and 123; members not read by the actor are kept for its subclasses.
struct ACTOR_APPEAR_STAND {
    int32_t gid, job, sex, cellX, cellY, dir, moveSpeed;
    int32_t look1, look2, look3;
    int32_t unreadA[2];
    int32_t appearState, bodyState, healthState, effectState, statusExtra;
    int32_t unreadB[6];
    int32_t guildId, emblemVersion, statusValue1, statusValue2;
    int32_t unreadC;
    int32_t companionValue;
    int32_t unreadD;
};
struct ACTOR_APPEAR_WALK {
    int32_t gid, job, sex, moveStartTick, startX, startY, startSubX, startSubY, endX, endY, moveSpeed;
    int32_t look3;
    int32_t unreadA[2];
    int32_t bodyState, healthState, effectState, statusExtra;
    int32_t unreadB[6];
    int32_t guildId, emblemVersion, statusValue1, statusValue2;
    int32_t unreadC;
    int32_t companionValue;
    int32_t unreadD;
};
struct ACTOR_APPEAR_INFO {
    union {
        ACTOR_APPEAR_STAND stand;
        ACTOR_APPEAR_WALK walk;
        int32_t raw[31] = {};
    };
};

/// The path record of message 0.
struct ACTOR_PATH_INFO {
    int32_t moveStartTick, startX, startY, startSubX, startSubY, endX, endY;
};

/// A hit as the senders fill it; queued copies wait in the actor's delayed-message list.
struct ACTOR_HIT_INFO {
    int32_t actorA = 0;
    int32_t msgId = 0;
    int32_t value = 0;
    uint32_t dueTime = 0;
    int32_t sourceId = 0;
    int32_t sourceCellX = -1, sourceCellY = -1;
    int32_t hitEffect = 0;
    int32_t attackEffect = 0;
    int32_t secondValue = 0;
    float motionValue = 0;
    uint8_t critical = 0;
};

/// Actor states (the scripted poses 16..51 are numbered only).
enum ActorState : int {
    ACTOR_STAND = 0,
    ACTOR_MOVE = 1,
    ACTOR_ATTACK = 2,
    ACTOR_DEAD = 3,
    ACTOR_HIT = 4,
    ACTOR_SIT = 6,
    ACTOR_AIMING = 8,
    ACTOR_TIMED_POSE = 13,
};

class CGameActor : public CAbleToMakeEffect {
  public:
    CGameActor();
    ~CGameActor() override;

    // ---- operations of every scene object and render object that actors replace ----
    bool OnProcess() override = 0;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    int Get8Dir(float rotation) override;
    void RegisterPickArea(const CPickRect& rect, float screenX, float screenY) override;
    /// Ignored for a kind-7 actor when the act has no such action.
    void SetAction(int action, int ignored, int playMode) override;

    // ---- the thirty-nine actor operations, in this order ----
    /// One logic tick of the current state; false when the actor has vanished or left a corpse.
    virtual bool ProcessState();
    virtual void SetState(int state, int flag);
    /// Tells the game mode the cell the actor stands on (message 12).
    virtual void NotifyStopped();
    /// Tells the game mode the actor stands on no cell (message 13).
    virtual void NotifyMoving();
    virtual void SetJobLook(int /*job*/, int /*sex*/, int /*flag*/) {}
    virtual void SetPcLook(const int32_t* /*tenValues*/) {}
    virtual void SetPcLookPacked(const int32_t* /*tenValues*/) {}
    virtual void SetSprJob(int /*job*/) {}
    virtual void SetHead(int /*head*/) {}
    virtual void SetWeaponLayer(int /*weapon*/) {}
    virtual void SetWeapon(int /*weapon*/) {}
    virtual void SetAccessory1(int /*accessory*/) {}
    virtual void SetAccessory2(int /*accessory*/) {}
    virtual void SetAccessory3(int /*accessory*/) {}
    virtual void SetShield(int /*shield*/) {}
    virtual void SetExtraLook(int /*value*/) {}
    virtual void UpdateImf() {}
    virtual void UpdateHeadPalette() {}
    virtual void UpdateBodyPalette() {}
    virtual void SetBodyPalette(int /*palette*/) {}
    virtual void SetHeadPalette(int /*palette*/) {}
    virtual int GetWeapon() { return -1; }
    /// The walk motion from the distance walked.
    virtual void UpdateWalkMotion();
    /// The motion carrying the "atk" event of the current action.
    virtual int GetAttackMotion();
    virtual CRenderObject* MakeCorpse();
    virtual void SetAttackMotionSpeed(int delay);
    virtual void SetStatusValue(int /*value*/) {}
    virtual void SetStatusValues(int /*value1*/, int /*value2*/) {}
    virtual void SetRobe(int /*robe*/, int /*keep*/) {}
    virtual void SetBodyCostume(int /*costume*/, int /*flag*/) {}
    virtual int GetTalkRadius();
    virtual void SetSpecialBodyState(int value) { m_specialBodyState = value; }
    virtual void SetGuildEmblem(int guildId, int emblemVersion);
    virtual int GetGuildId() { return m_guildId; }
    virtual int GetEmblemVersion() { return m_emblemVersion; }
    virtual int32_t* GetInfoBlockA(int index);
    virtual void SetInfoBlockA(const int32_t* block, int index);
    virtual int32_t* GetInfoBlockB(int index);
    virtual void SetInfoBlockB(const int32_t* block, int index);

    // ---- job and look ----
    int GetDisplayJob() const;
    void SetJob(int job);
    void SetSex(int value) { m_sex = value & 1; }
    static int GetMountedJob(int job, uint32_t option);
    int GetMountKind() const;
    int GetPcBaseAction(int state);
    static int GetNpcBaseAction(int state);
    int GetActionSetKind() const;
    static bool IsPlayerJob(int job);
    /// Current and maximum of the HP gauge, −1 each without one.
    void GetHpGaugeValues(int* current, int* maximum) const;
    int GetEffectHeightOffset() const;
    /// How far STR animations over the actor move for its body: small and mounted bodies differ;
    /// 0 for monsters and other actors.
    int GetStrHeightAdjust() const;
    int GetHeadEffectOffset() const;
    bool IsLocalPlayer() const;
    /// Whether the sprites this actor's messages attach may be seen: not for another player's
    /// character hidden by its option word (bits 1, 2 and 6).
    bool EffectsVisible() const;
    /// A white double of a player look (job, sex, head) at a position, put into the world; alpha
    /// −1 keeps it opaque. Null without a world (PcCopies.cpp).
    static CGameObject* MakePcPhantom(int job, int sex, int head, const vector3d& pos, int alpha);

    // ---- paths and movement ----
    /// Builds `m_path` from the start cell (and sub-cell) to the goal; false when none exists.
    bool SetupPath(int startX, int startY, int startSubX, int startSubY, int goalX, int goalY, int speed);
    void AddWalkDistance(const vector3d& oldPos);
    void AddArgb(int a, int r, int g, int b);
    void HoldMotionIfStopped();
    /// Render flags cleared after a draw, and the periodic option effects.
    void ProcessOptionEffects();
    /// Places the chat balloon, the titles and the recharge gauge over the actor (each tick); the
    /// balloon goes after 5 s, the gauge's end sends message 83.
    void UpdateOverheadWindows();
    /// Shows and places the HP gauge under the actor (each drawn frame).
    void UpdateHpGauge();
    void LaunchRangedAttackObject(int targetId, float value);
    void ShowPartyMarker(int accountId);
    void DeleteWordDisplayWnd();
    void ForgetWindow(const UIWindow* window);
    bool HasHomunAI() const { return m_homunAI != nullptr; }
    bool HasMercenaryAI() const { return m_mercAI != nullptr; }

    // ---- states (GameActorState.cpp) ----
    void StartTimedMotion(uint8_t action, uint8_t startMotion, uint8_t endMotion, uint8_t finalAction,
                          uint8_t finalMotion, int timed, int durationMs, int loop);
    void StartMotionSequence(const uint8_t actions[5], const uint8_t motions[5], int timed, int durationMs,
                             int loop);
    void SetMotionStepTicks(uint8_t ticks);
    bool ProcessVanish();
    /// The opening of a state tick at `now`: a freeze that has run out lets the motion go on;
    /// false once the actor has vanished.
    bool StartStateTick(uint32_t now);
    /// The entry into death: sequences and a held motion end, body state 2 is left (messages 59
    /// and 62), and the actor lies down.
    void LieDead();
    void StartVanish();
    void ProcessDelayedMsgs();
    void SetTransformJob(int job, int slot);
    void SetForcedJob(int job);
    void RaiseEffectHeight(int h);
    void SetRelationFlag(int value) { m_relationFlag = value; }
    /// A value the server times on the actor (0x01D2); kept with the moment it came.
    void StartTimedValue(uint32_t value);
    /// The clan mark shown with the actor's name: the clan and its emblem (0, 0 for none).
    void SetClanInfo(int clanId, int emblemId) {
        m_clanId = clanId;
        m_clanEmblemId = emblemId;
    }
    int32_t m_clanId = 0, m_clanEmblemId = 0;
    /// Queues a copy of the record (messages 27, 130, 133).
    void QueueDelayedMsg(const ACTOR_HIT_INFO& record) { m_delayedMsgs.push_back(record); }
    size_t GetDelayedMsgCount() const { return m_delayedMsgs.size(); }

    // ---- effect-owner operations of actors ----
    void SetHatEffect(int hatId, bool on);
    void SetHatEffectOf(int gameId, int hatId, bool on);
    void RefreshJobStateEffect();
    void RemoveAuraEffects();

    // ---- status words (GameActorStatus.cpp) ----
    void SetStatusState(int bodyState, uint32_t option, uint32_t healthState, int withSounds);
    void ShowSpheres(int kind, int count);
    void SetSphereSlot(int slot, int on, int value);
    void RemoveSpheres(int skillId);

    // ---- launchers (Launch.cpp) ----
    /// Messages 11, 37 and 38; false for any other message.
    bool OnLaunchMsg(int message, intptr_t p1);
    void LaunchAction(const ACTOR_ACTION_RECORD& record);
    void LaunchSkill(const ACTOR_SKILL_RECORD& record);
    void LaunchGroundSkill(const ACTOR_GROUND_SKILL_RECORD& record);
    /// Queues the hit of a skill on the target; false for the skills it leaves alone.
    bool QueueHit(CGameActor* target, int skillId, int damageDelay, int value, int cellX, int cellY,
                  int secondValue);
    /// The actor of a target id (the player, an actor or a skill object), null when none; `aim`
    /// receives its position, or the player's position mirrored through this actor.
    CGameActor* FindLaunchTarget(int targetId, vector3d* aim);
    static void MakeHitInfo(ACTOR_HIT_INFO& out, int msgId, int value, uint32_t dueTime, int actorA,
                            int sourceId, int sourceCellX, int sourceCellY, int hitEffect, int attackEffect,
                            int secondValue, float motionValue);

    // ---- status changes and the aura, tint and effect messages (StatusChange.cpp) ----
    /// Messages 110, 125, 127, 128, 139, 140, 146 and 147; false for any other message.
    bool OnStatusFamilyMsg(int message, intptr_t p1, intptr_t p2, intptr_t p3);
    void OnStatusChange(int status, intptr_t onValue, intptr_t value);
    void ShowAura(int message);

    // ---- hits, damage numbers and death (GameActorHits.cpp) ----
    void OnHitMsg(int message, intptr_t p1, intptr_t p2, intptr_t p3);
    /// One message effect a digit over the actor (the value clamped to 0..999999).
    void ShowNumber(int number, uint32_t colour, int kind);
    /// Takes the kind-22 numbers standing at the actor away.
    void ClearKindNumbers();

    // ---- speech, titles, gauges and attached sprites (GameActorOverhead.cpp) ----
    void OnOverheadMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3);
    /// Clears the sprite slot holding the object and takes it out of `m_attached`.
    void ForgetAttached(const CGameObject* object);

    // ---- pick area, emblem, command blocks (GameActorPick.cpp) ----
    void UpdateScreenPos(const CMatrix& view);
    void AttachEmblemIfShown();
    void DeleteEmblemWnd();
    void SetStatusExtra(int value) { m_statusExtra = value; }

    // ---- fields ----
    UIWindow* m_emblemWnd = nullptr;
    UIWindow* m_wordDisplayWnd = nullptr;
    int16_t m_level = 0;
    /// The actor's group; one that differs from the player's shows the word display.
    uint8_t m_groupValue = 0;
    uint32_t m_timedValue = 0, m_timedValueStart = 0;
    CPathInfo m_path;
    uint32_t m_moveStartTime = 0;
    uint8_t m_isFixedFacing = 0;
    float m_walkDistance = 0;
    uint32_t m_balloonTime = 0;
    float m_attackMotion = -1.0f;
    int32_t m_job = 0;
    int32_t m_sex = 0;
    UIWindow* m_overheadWnds[5] = {};
    uint32_t m_progressEnd = 0, m_progressStart = 0;
    int32_t m_balloonW = 0, m_balloonH = 0;
    int32_t m_auraShown = 0;
    uint8_t m_auraLevel = 0;
    int32_t m_bodyState = 0;
    uint32_t m_option = 0;
    uint32_t m_healthState = 0;
    int32_t m_specialBodyState = 0;
    int32_t m_optionEffectTimer = 3600;
    int32_t m_guildId = 0;
    int32_t m_emblemVersion = 0;
    /// The side the actor fights on in a battle map (the player's own is the game state's).
    /// Set by 3D actors only: 1 for the large models the player approaches closer, 2 for the
    /// guild flag, 0 otherwise.
    int32_t m_modelKind = 0;
    UIWindow* m_hpGauge = nullptr;
    /// The gauge's values while no gauge window class exists to hold them.
    int32_t m_hpGaugeValues[2] = {-1, -1};
    CMercenaryAI* m_homunAI = nullptr;
    CMercenaryAI* m_mercAI = nullptr;
    uint8_t m_actorKind = 4;
    /// Blocks A0, B0, A1, B1 of six values each.
    int32_t m_companionMsgs[2][2][6] = {};
    std::list<CGameObject*> m_attached;
    int32_t m_actionSetKinds[4] = {-1, -1, -1, -1};
    int32_t m_transformFlag = 0;

    // movement, states and messages
    int32_t m_cell[2] = {};
    int32_t m_moveSpeed = 150;
    int32_t m_lookValues[3] = {};
    int32_t m_companionValue = 0;
    int32_t m_statusExtra = 0;
    uint32_t m_freezeEndTime = 0;
    int32_t m_stateStep = 0;
    int32_t m_isStateLocked = 0;
    int32_t m_keepActionOnMove = 0;
    int32_t m_pathIndex = -1;
    uint32_t m_lastProcessTime = 0;
    uint32_t m_lastProcessTick = 0;
    uint32_t m_targetId = 0;
    uint32_t m_petTalkTime = 0;
    uint32_t m_poseEndTime = 0;
    std::list<ACTOR_HIT_INFO> m_delayedMsgs;
    float m_slideTargetX = 0, m_slideTargetZ = 0;
    uint32_t m_vanishTime = 0;
    int32_t m_effectHeight = 0;
    int32_t m_relationFlag = 0;
    int32_t m_cartType = 0;
    int32_t m_sphereSlots[6] = {};
    int32_t m_sphereKind = 0, m_sphereCount = 0;
    int32_t m_dieAfterHits = 0;
    int32_t m_missCount = 0;
    int32_t m_lastPlayerDamage = 0;
    /// 1 for the copies that never enter the pick tree.
    uint8_t m_noPick = 0;
    /// The mark the entry packets give beside the name: set once, never changed after.
    uint8_t m_nameMark = 0;
    /// The style of the actor's name balloon, as the entry packets give it.
    int16_t m_balloonStyle = 0;
    /// Set for a speaker whose public chat is shown as it was written, banned words and all.
    uint8_t m_isWordFilterExempt = 0;
    /// Values of statuses 672, 696 and of the Doram status.
    int32_t m_status672Flag = 0;
    struct {
        uint8_t flag = 0;
        int32_t value = 0;
    } m_status696Pair;
    uint8_t m_doramStatusFlag = 0;
    /// Set while a skill is being cast where no casting state shows it, with the cast's end (ms).
    uint8_t m_isCasting = 0;
    uint32_t m_castEndTime = 0;

    /// Attached message effects in their slots (null when none).
    CGameObject* m_jobSprite = nullptr;
    CGameObject* m_cartSprite = nullptr;
    CGameObject* m_kindSprites[9] = {}; ///< kinds 2, 3, 6, 7, 8, 9, 10, 11, 31
    CGameObject* m_emotion34Sprite = nullptr;

  protected:
    /// Sends message 109 for the effect while the actor has one (every copy goes).
    void RemoveEveryEffect(int effectId, CGameObject* sender = nullptr);
    /// A manager effect at the actor (or at the owner's offset 0) for an owner id.
    void LaunchManagerEffect(int effectId, bool atActor, int ownerId);
    void DeleteManagerEffect(int effectId);
    bool HasManagerEffectClass(int effectId) const;

  private:
    void WalkStep(uint32_t tick, bool& changed);
    void SlideStep(uint32_t now, bool& changed);
    void EnterScriptedPose(int state, int b);
    /// Work of the id's topic in the message table.
    void OnPlaceMsg(int message, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
    void OnStatusWordsMsg(intptr_t p1);
    void HidingTail(bool bit6);
    void ShowingTail();
    void StatusTint(int r, int g, int b);
    void OnStatusRule(const status_change::StatusRow& row, int status, intptr_t onValue, intptr_t value);
};

/// Plays a wave at an actor relative to the world's player (250 and 40, factor 1.0); nothing
/// without a world player. Tests may route it elsewhere.
extern void (*g_actorWavePlayer)(const char* name, float x, float y, float z);
void PlayWaveAtActor(const CGameActor& actor, const char* name);

/// The local player's poison and blind screen effects and its first status changes.
extern int g_playerPoisonShown;
extern uint8_t g_statusChangeCount;
