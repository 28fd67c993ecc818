#pragma once
/// The character the user plays: a player character that walks into range of what the user asked
/// for (attack, pick up, a skill on an actor, a cell or a skill object) and then asks the game
/// mode to send the request, with throttles against flooding; the head turn toward a clicked cell;
/// a delayed walk start and walks deferred while busy.
#include "actor/Pc.h"
#include "actor/PlayerStatus.h"

#include <cstdint>
#include <vector>

struct PlayerRestoreRow;
class CVelEffect;

/// Pending actions of the local player.
enum PlayerAction : int {
    PA_NONE = 0,
    PA_ATTACK = 1,
    PA_PICKUP = 2,
    PA_SKILL_ACTOR = 3,
    PA_SKILL_GROUND = 4,
    PA_ATTACK_MOVING = 5,
    PA_SKILL_OBJECT = 6,
};

class CPlayer : public CPc {
  public:
    /// Placed on the game state's start cell with its look.
    CPlayer();

    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    void SetState(int state, int parameter) override;
    void NotifyStopped() override {}
    void NotifyMoving() override {}

    void ProcessPendingAction();
    void IssueDeferredWalk();
    /// Moves the goal cell to the player's side of the target by its talk radius.
    void GetApproachCell(CGameActor* target, float x, float z, int* cellX, int* cellY);
    float GetApproachDistance(CGameActor* target, float distance);
    /// The status icon column (effect 164) on the player, kept in `m_statusIconEffect`.
    virtual void LaunchStatusIconEffect();
    /// Launches again the effects that show the statuses of the game mode's status list.
    void RestoreStatusEffects();
    void RestoreStatusEffects(const std::vector<PlayerStatusRecord>& statuses);

    int32_t m_requestedCell[2] = {-1, -1};
    uint32_t m_lastAttackTime = 0;
    uint32_t m_walkStartTime = 0;
    int32_t m_pendingAction = PA_NONE;
    int32_t m_walkStartPending = 0;
    int32_t m_attackMode = 0;
    int32_t m_requestSent = 0;
    int32_t m_deferredWalkSet = 0;
    int32_t m_pendingTarget = 0;
    int32_t m_requestCount = 0;
    uint32_t m_lastApproachTime = 0;
    uint32_t m_lastWalkTime = 0;
    int32_t m_skillId = 0, m_skillLevel = 0;
    int32_t m_groundCell[2] = {};
    int32_t m_deferredWalk[2] = {-1, -1};
    /// The newest status icon column; the player's effect list and the world own it.
    CVelEffect* m_statusIconEffect = nullptr;
    /// While set, a left button held on the ground sends no repeated walks: only a new press
    /// walks. Nothing in the client sets it yet; the game mode's ground click reads it.
    int32_t m_keepWalking = 0;

  private:
    /// One status of the list shown again; false ends the restoration at once.
    bool RestoreStatus(const PlayerRestoreRow& row, int status, int value, bool danceMarked);
    /// The level the maximum-level aura compares, taken from the game state, and the aura refreshed.
    void RefreshJobState();
    /// The goal of an approach: the target's cell moved to this side of it.
    void ApproachGoal(CGameActor* target, bool exactCell, int* x, int* y);
    bool InRange(CGameActor* target, float range);
    void Walk(int cellX, int cellY) { SendMsg(this, 91, cellX, cellY, 0, 0); }
};
