/*
 * Drives an actor's state machine: SetState enters a state by choosing its action and start time,
 * and ProcessState advances the current state by one tick. Walking follows the server tick, while
 * slides, timed poses and vanishing follow the local millisecond clock. Scripted poses fill the
 * m_seq fields, which single and five-step motions share. Delayed hit messages wait on the actor
 * and must be drained before a dead one can become a corpse. Job overrides re-enter the current
 * state so that its action is chosen anew.
 */
#include "actor/ActorPoses.h"
#include "actor/GameActor.h"
#include "actor/GameActorInternal.h"
#include "actor/Player.h"
#include "base/MsgFormat.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "state/GameStateClock.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateScene.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

using namespace actor_detail;

namespace {

// Chat colours of the delayed hit lines (red in the low byte) and their channels.
constexpr uint32_t kOwnLineColour = 0x00FFFF;
// Red FF with green and blue C8 is a pale red; the player's own lines have full red and green,
// which is yellow.
constexpr uint32_t kPartyLineColour = 0xC8C8FF;

/// An actor's name for a chat line: cut at its first "#", message 1604 when empty.
std::string LineName(int gameId) {
    CGameMode* mode = Mode();
    std::string name = mode ? mode->GetActorName(gameId) : std::string();
    // Without a "#" the search gives npos and the whole name stays. A name that starts with "#"
    // becomes empty and falls through to the message text.
    name = name.substr(0, name.find('#'));
    return name.empty() ? std::string(GetMsgString(1604)) : name;
}

// The signed difference survives the wrap of the 32-bit clock: now 5 against t 0xFFFFFFF0 gives
// 21, so t is past. It holds while the two are less than 2^31 ticks apart.
bool IsPastOrNow(uint32_t now, uint32_t t) { return static_cast<int32_t>(now - t) >= 0; }

} // namespace

// ---------------------------------------------------------------- entering a state

void CGameActor::SetState(int state, int flag) {
    // Both feed states are reset even when the state change below is refused.
    g_companionState.m_homunFeedState = 0;
    g_companionState.m_mercFeedState = 0;
    // Death is final here: a dead actor accepts no further state through this method.
    if (m_stateId == ACTOR_DEAD || m_isStateLocked || state == -1)
        return;
    // A slide cut short by a new state jumps to its end, so that the actor does not stay between
    // two places.
    if (m_stateId == ACTOR_HIT && flag == 1) {
        m_pos.x = m_slideTargetX;
        m_pos.z = m_slideTargetZ;
        m_pos.y = GroundHeight(m_pos.x, m_pos.z);
    }
    // Action set kinds below 1 use the player action table, the others the NPC table.
    const int b = GetActionSetKind() < 1 ? GetPcBaseAction(state) : GetNpcBaseAction(state);
    switch (state) {
    case 0:
        SetAction(b, 4, 0);
        if (!IsOperatorAccount(static_cast<uint32_t>(m_gid)))
            m_isMotionFinished = 1;
        NotifyStopped();
        break;
    case 1:
        // With the flag set the actor glides in its current action; WalkStep clears the flag on
        // arrival.
        if (!m_keepActionOnMove)
            SetAction(b, 6, 0);
        NotifyMoving();
        break;
    case 7:
        // A seated actor ignores state 7 altogether; otherwise it is handled like 2 and 9.
        if (m_stateId == ACTOR_SIT)
            return;
        [[fallthrough]];
    case 2:
    case 9: {
        SetAction(b, 3, 1);
        CWorld* world = World();
        CGameActor* target = nullptr;
        // The player is fetched through WorldPlayer rather than by id. An actor aiming at itself
        // gets no target, since there is no direction to turn to.
        if (m_targetId == g_identityState.m_accountId)
            target = m_gid == static_cast<int32_t>(g_identityState.m_accountId) ? nullptr : WorldPlayer();
        else if (world)
            target = world->FindActor(static_cast<int>(m_targetId));
        if (target)
            SetDirectionToward(target->m_pos.x, target->m_pos.z);
        if (GetDisplayJob() == 1285)
            LaunchRangedAttackObject(static_cast<int>(m_targetId), 28.0f);
        m_attackMotion = static_cast<float>(GetAttackMotion());
        NotifyStopped();
        break;
    }
    case 3:
        LieDead();
        // ProcessState waits for this flag before it makes a corpse, so the death motion must
        // start with it cleared.
        m_isMotionFinished = 0;
        SetAction(b, 4, 1);
        break;
    case 4: {
        // A running scripted motion is not broken by a hit: the return leaves the state, too, as
        // it was.
        if (m_seqKindA || m_seqKindC)
            return;
        CWorld* world = World();
        if (CGameActor* attacker = world ? world->FindActorOrPlayer(static_cast<int>(m_targetId)) : nullptr)
            attacker->SendMsg(this, 87, 0, 0, 0, 0);
        SetAction(b, 5, 1);
        if (GetDisplayJob() != 230)
            NotifyStopped();
        break;
    }
    case 5:
        m_stateStep = 0;
        m_isMotionHeld = 0;
        SetAction(b, 6, 1);
        break;
    case 11:
        SetAction(b, 6, 1);
        break;
    case 12:
        SetAction(b, 3, 1);
        NotifyStopped();
        break;
    case ACTOR_TIMED_POSE:
        SetAction(CGameStateJobs::IsPcJob(GetDisplayJob()) ? b : 16, 4, 1);
        // Holds the pose until ProcessState sees m_poseEndTime pass.
        m_isMotionHeld = 1;
        break;
    case 45:
        SetAction(b, 3, 1);
        break;
    default:
        // States outside this range without a case of their own get no new action, but their id is
        // still stored below.
        if (state >= 16 && state <= 51)
            EnterScriptedPose(state, b);
        break;
    }
    m_curAction = m_baseAction + Get8Dir(m_rotation);
    // Remembers just standing or sitting, so passing states such as a hit do not overwrite it.
    if (m_stateId == ACTOR_STAND || m_stateId == ACTOR_SIT)
        m_oldStateId = m_stateId;
    // State 49 takes its pose from the table but then runs as 7, so ProcessState lets the actor
    // stand once the motion ends.
    m_stateId = state == 49 ? 7 : state;
    // SlideStep and the aiming state measure their time from here.
    m_motionStartTime = plat::TimeMs();
}

void CGameActor::EnterScriptedPose(int state, int b) {
    using namespace actor_poses;
    const PoseRow* row = FindPose(state);
    // A state without a table row keeps the current motion; SetState still enters it.
    if (!row)
        return;
    const PoseMotion* m = &row->motion;
    if (row->swingJobMotion.kind != PoseMotion::NONE && IsSwingJob(GetDisplayJob()))
        m = &row->swingJobMotion;
    // Tested last, so the odd motion wins over the swing one in about half of the cases where a
    // row has both.
    if (row->oddMotion.kind != PoseMotion::NONE && (plat::Random() & 1))
        m = &row->oddMotion;
    // kBase in a row stands for the base action that SetState chose for this actor.
    const auto action = [b](int a) { return static_cast<uint8_t>(a == kBase ? b : a); };
    m_seqFrameDiv = row->ticksPerStep;
    if (m->kind == PoseMotion::SINGLE) {
        StartTimedMotion(action(kBase), static_cast<uint8_t>(m->first), static_cast<uint8_t>(m->last),
                         action(m->finalAction), static_cast<uint8_t>(m->finalMotion), 1,
                         static_cast<int>(row->durationMs), m->loop);
    } else {
        uint8_t actions[5], motions[5];
        for (int i = 0; i < 5; ++i) {
            actions[i] = action(m->steps[i][0]);
            motions[i] = static_cast<uint8_t>(m->steps[i][1]);
        }
        StartMotionSequence(actions, motions, 1, static_cast<int>(row->durationMs), 0);
    }
    switch (row->extra) {
    case EXTRA_449:
        LaunchEffect(449, 0, 0, 0, 0);
        break;
    case EXTRA_BODY_445:
        if (CGameStateJobs::IsDoramJob(GetDisplayJob()))
            break;
        // Old copies go first, so that entering the pose again does not stack the effects.
        RemoveEveryEffect(446);
        RemoveEveryEffect(445);
        LaunchEffect(445, 0, 0, 0, 0);
        LaunchEffect(411, 0, 0, 0, 0);
        break;
    case EXTRA_BODY_1072:
        RemoveEveryEffect(446);
        RemoveEveryEffect(1072);
        LaunchEffect(1072, 0, 0, 0, 0);
        LaunchEffect(411, 0, 0, 0, 0);
        break;
    case EXTRA_NONE:
        break;
    }
    // Comes after the motion is set up, so that the tick does not take an earlier finished flag
    // for the end of this pose.
    if (row->clearFinished)
        m_isMotionFinished = 0;
}

void CGameActor::RemoveEveryEffect(int effectId, CGameObject* sender) {
    // Each message removes one copy; a copy that refuses to go must not hang the loop.
    for (size_t guard = m_effectList.size() + 1; guard > 0 && HasEffect(effectId); --guard)
        SendMsg(sender, EOM_REMOVE_ONE, effectId, 0, 0, 0);
}

// Gives the mode the cell the actor now stands on. NotifyMoving is the counterpart that takes it
// back when a walk starts.
void CGameActor::NotifyStopped() {
    CGameMode* mode = Mode();
    if (!mode)
        return;
    int cx = 0, cy = 0;
    mode->WorldToCell(m_pos.x, m_pos.z, &cx, &cy);
    mode->SendMsg(modemsg::kRememberActorCell, m_gid, cx, cy);
}

void CGameActor::NotifyMoving() { ModeMsg(modemsg::kForgetActorCell, m_gid, 0, 0); }

// ---------------------------------------------------------------- one tick

bool CGameActor::ProcessState() {
    // The result is false once the vanish time has passed or the actor has become a corpse; in
    // both cases the time stamps at the end are not renewed.
    const uint32_t now = plat::TimeMs();
    if (!StartStateTick(now))
        return false;
    // The route is timed in server ticks, the motions in local milliseconds; the two clocks must
    // not be mixed.
    const uint32_t tick = g_clockState.GetServerTick();
    bool changed = false;
    const auto standWhenFinished = [this] {
        if (m_isMotionFinished)
            SetState(0, 1);
    };
    switch (m_stateId) {
    case 0:
        if (m_playMode == 1 && m_isMotionFinished) {
            SetState(0, 1);
            break;
        }
        if (m_actorKind == 7 && g_companionState.IsMyPetId(m_gid)) {
            // More than 3000 ms after the stamp there is a single 25 percent roll. The stamp is
            // cleared whether or not it succeeds, so the pet is not rolled again until it is set
            // anew.
            if (m_petTalkTime && now - m_petTalkTime > 3000) {
                if (plat::Random() % 100 < 25) {
                    const int hunger = CGameStateCompanions::GetPetHungerLevel(g_companionState.m_petHunger);
                    const int intimacy =
                        CGameStateCompanions::GetPetIntimacyLevel(g_companionState.m_petIntimacy);
                    const int emotion = g_companionState.GetPetEmotion(hunger, intimacy, 4);
                    const int key = g_companionState.MakePetTalkKey(g_companionState.m_petJob, 4, hunger);
                    ModeMsg(modemsg::kRequest01A9, key, 0, 0);
                    ModeMsg(modemsg::kRequest01A9, emotion, 0, 0);
                }
                m_petTalkTime = 0;
            }
        }
        ProcessMotion();
        break;
    case 1:
        WalkStep(tick, changed);
        break;
    case 2:
    case 9:
    case 12:
        ProcessMotion();
        standWhenFinished();
        break;
    case 5:
    case 7:
    case 45:
        m_stateStep = 0;
        ProcessMotion();
        standWhenFinished();
        break;
    case 3: {
        // Repeated on each tick, so a scripted motion started after death cannot take over the
        // death motion.
        m_seqKindA = m_seqKindC = 0;
        m_isMotionHeld = 0;
        m_stateStep = 0;
        ProcessMotion();
        // Hits still in the queue must be handled first, because the corpse step ends this actor's
        // normal processing.
        if (m_isMotionFinished && m_delayedMsgs.empty()) {
            ModeMsg(modemsg::kForgetActorCell, m_gid, 0, 0);
            const int job = GetDisplayJob();
            // Jobs 32 to 999, monsters, companions and kind 9 become corpses; other actors stay
            // lying.
            if ((job > 31 && job < 1000) || IsMonster(job) || m_actorKind == 9 ||
                CGameStateJobs::IsCompanionJob(job)) {
                MakeCorpse();
                return false;
            }
        }
        break;
    }
    case 4:
        m_stateStep = 0;
        ProcessMotion();
        SlideStep(now, changed);
        if (m_isMotionFinished) {
            // SlideStep only approaches the target, so the end of the motion puts the actor
            // exactly on it.
            m_pos.x = m_slideTargetX;
            m_pos.z = m_slideTargetZ;
            changed = true;
            SetState(0, 1);
        }
        break;
    case ACTOR_AIMING: {
        m_stateStep = 0;
        ProcessMotion();
        // Time is counted in units of 24 ms, and the facing is renewed while the whole count is a
        // multiple of 34, thus about every 816 ms.
        const float t = static_cast<float>(now - m_motionStartTime) / 24.0f;
        if (m_targetId && static_cast<int>(t) % 34 == 0)
            if (CWorld* world = World())
                if (CGameActor* target = world->FindActor(static_cast<int>(m_targetId)))
                    SetDirectionToward(target->m_pos.x, target->m_pos.z);
        break;
    }
    case ACTOR_TIMED_POSE:
        // The step acts as a "pose already set" mark, so the action is chosen once and not
        // restarted on every tick.
        if (m_stateStep == 0) {
            m_stateStep = 1;
            const int job = GetDisplayJob();
            int action = 16;
            if (CGameStateJobs::IsPcJob(job))
                action = g_jobState.UsesSecondAttackMotion(job, m_sex, GetWeapon()) ? 88 : 80;
            SetAction(action, 4, 1);
            m_isMotionHeld = 1;
        }
        if (IsPastOrNow(now, m_poseEndTime)) {
            m_stateStep = 0;
            // The hold is released before standing, or the standing motion would be held as well.
            m_isMotionHeld = 0;
            SetState(0, 1);
            SendMsg(nullptr, 83, 0, 0, 0, 0);
        }
        ProcessMotion();
        break;
    default:
        // 45 has its own case above; 29 and 46 are left out and play no motion here.
        if (m_stateId == 10 ||
            (m_stateId >= 16 && m_stateId <= 51 && m_stateId != 29 && m_stateId != 45 && m_stateId != 46)) {
            m_stateStep = 0;
            ProcessMotion();
        }
        break;
    }
    // Must come after the switch: WalkStep and SlideStep still need the previous stamps to know
    // how much time has passed.
    m_lastProcessTime = plat::TimeMs();
    m_lastProcessTick = tick;
    // The steps change x and z alone, so the height is looked up once, after all of them.
    if (changed)
        m_pos.y = GroundHeight(m_pos.x, m_pos.z);
    return true;
}

void CGameActor::WalkStep(uint32_t tick, bool& changed) {
    // A route without timed cells gives the walk no cell: the actor stays, as on an empty route.
    if (m_path.IsEmpty() || m_path.cells[0].time == 0)
        return;
    const vector3d old = m_pos;
    uint32_t arrival = 0;
    float cellX = 0, cellY = 0;
    m_pathIndex = m_path.GetCellAtTime(tick, &arrival, &cellX, &cellY);
    // Without a mode the goal stays the current position, and the actor does not move.
    float wx = m_pos.x, wz = m_pos.z;
    if (CGameMode* mode = Mode())
        mode->CellToWorld(static_cast<int>(cellX), static_cast<int>(cellY), &wx, &wz);
    // Both spans start at the last processed tick, which keeps the speed even. With a last tick of
    // 1000, arrival at 1200 and tick 1050 the actor covers 50/200 of the way; at 1100 it covers
    // 50/150 of the rest, which makes half. The clamp turns a tick that runs backwards into no
    // step.
    const int32_t remaining = std::max(0, static_cast<int32_t>(arrival - m_lastProcessTick));
    const int32_t elapsed = std::max(0, static_cast<int32_t>(tick - m_lastProcessTick));
    if (remaining > 0 && elapsed > 0) {
        const float share = static_cast<float>(elapsed) / static_cast<float>(remaining);
        m_pos.x = old.x + (wx - old.x) * share;
        m_pos.z = old.z + (wz - old.z) * share;
        changed = true;
    }
    if (!m_isFixedFacing) {
        // Without movement there is no direction to derive, so the old rotation stays.
        if (m_pos.x != old.x || m_pos.z != old.z)
            m_rotation = GetAngle(old.x, old.z, m_pos.x, m_pos.z);
        // The action holds the direction, so it is renewed even if the actor did not turn.
        m_curAction = m_baseAction + Get8Dir(m_rotation);
    }
    AddWalkDistance(old);
    if (!m_isFixedFacing)
        UpdateWalkMotion();
    // The walk ends only on the last index and after its arrival time; the position then becomes
    // the exact cell.
    if (m_pathIndex == -1 && IsPastOrNow(tick, arrival)) {
        m_pos.x = wx;
        m_pos.z = wz;
        changed = true;
        SetState(0, 1);
        // A forced facing and a held motion last for one walk.
        m_isFixedFacing = 0;
        m_isMotionHeld = 0;
        if (m_keepActionOnMove) {
            m_keepActionOnMove = 0;
            // Shows motion 2 of action 96 for 3000 ms after a walk that kept its action.
            StartTimedMotion(96, 2, 2, 96, 2, 1, 3000, 0);
        }
        // The follow logic may walk again at once: the player stands where its last walk led.
        if (Mode())
            CGameMode::SetFollowTimes(0, 0);
    }
}

// Spreads the slide over 200 ms from the start of the state. With start 1000, last tick 1030 and
// now 1050, 150 ms are left and the actor moves 20/150 of the remaining way.
void CGameActor::SlideStep(uint32_t now, bool& changed) {
    const float dx = m_slideTargetX - m_pos.x, dz = m_slideTargetZ - m_pos.z;
    const uint32_t left = m_motionStartTime - now + 200;
    const int32_t elapsed = std::max(0, static_cast<int32_t>(now - m_lastProcessTime));
    // Guards the division. Beyond 200 ms the unsigned value wraps to a huge span, so the steps
    // shrink to almost nothing until ProcessState sets the final position.
    if (left == 0)
        return;
    const float span = static_cast<float>(static_cast<double>(left));
    m_pos.x += dx * static_cast<float>(elapsed) / span;
    m_pos.z += dz * static_cast<float>(elapsed) / span;
    changed = true;
}

void CGameActor::UpdateWalkMotion() {
    // At least 1, since the count is the divisor of the modulo below.
    const int count = m_actRes ? std::max(1, m_actRes->GetMotionCount(m_curAction)) : 1;
    const float delay = m_motionDelay;
    // The distance only grows while the actor lives: a long life (or a zero delay) leaves the
    // integer range, which the clamping conversion keeps to its end.
    const int motion = LuaNumberToInt(m_walkDistance * 0.37f * 4.0f / delay);
    // The frame follows the distance walked and not the time, so the legs keep pace with the
    // ground. A distance of 100 with delay 4 gives 37, which with 8 motions is frame 5.
    m_curMotion = motion % count;
}

// ---------------------------------------------------------------- scripted motions

void CGameActor::StartTimedMotion(uint8_t action, uint8_t startMotion, uint8_t endMotion, uint8_t finalAction,
                                  uint8_t finalMotion, int timed, int durationMs, int loop) {
    m_seqAction = action;
    m_seqMotion = startMotion;
    // Here the step is itself a motion number and runs from startMotion towards endMotion.
    m_seqStep = startMotion;
    m_seqLast = endMotion;
    m_seqEndAction = finalAction;
    m_seqEndMotion = finalMotion;
    m_seqLoop = loop;
    m_seqTimed = timed;
    m_seqDone = 0;
    // The two kind flags exclude each other. SetState refuses a hit while either is set, and
    // LieDead clears both.
    m_seqKindC = 1;
    m_seqKindA = 0;
    m_seqFrame = 1;
    // An untimed motion has end time 0, so m_seqTimed must be checked before the time is used.
    m_seqEndTime = timed ? plat::TimeMs() + static_cast<uint32_t>(durationMs) : 0;
}

void CGameActor::StartMotionSequence(const uint8_t actions[5], const uint8_t motions[5], int timed,
                                     int durationMs, int loop) {
    // The steps are copied, so the caller may pass local arrays, as EnterScriptedPose does.
    for (int i = 0; i < 5; ++i) {
        m_seqActions[i] = actions[i];
        m_seqMotions[i] = motions[i];
    }
    m_seqAction = actions[0];
    m_seqMotion = motions[0];
    // Unlike in StartTimedMotion, the step is an index into the five copied entries, 0 to 4.
    m_seqStep = 0;
    m_seqLast = 4;
    m_seqLoop = loop;
    m_seqTimed = timed;
    m_seqDone = 0;
    m_seqKindA = 1;
    m_seqKindC = 0;
    m_seqFrame = 1;
    m_seqEndTime = timed ? plat::TimeMs() + static_cast<uint32_t>(durationMs) : 0;
}

// The motion clock divides the frame count by this: a handler's 0 would stop every step.
void CGameActor::SetMotionStepTicks(uint8_t ticks) { m_seqFrameDiv = ticks ? ticks : 1; }

// ---------------------------------------------------------------- vanishing and queued messages

bool CGameActor::StartStateTick(uint32_t now) {
    // Zero means no freeze. Once the end time is past, the motion is released and the mark
    // cleared, so this happens once per freeze.
    if (m_freezeEndTime && static_cast<int32_t>(now - m_freezeEndTime) > 0) {
        m_isMotionHeld = 0;
        m_freezeEndTime = 0;
    }
    return ProcessVanish();
}

void CGameActor::LieDead() {
    // Scripted motions and a hold are ended first, since they would keep the death action from
    // playing.
    m_seqKindA = m_seqKindC = 0;
    m_isMotionHeld = 0;
    if (m_bodyState == 2) {
        SendMsg(nullptr, 59, 0, 0, 0, 0);
        SendMsg(nullptr, 62, 0, 0, 0, 0);
    }
    m_isLying = 1;
}

bool CGameActor::ProcessVanish() {
    // Zero means the actor is not vanishing.
    if (!m_vanishTime)
        return true;
    const uint32_t now = plat::TimeMs();
    if (static_cast<int32_t>(now - m_vanishTime) > 0)
        return false;
    // Half the milliseconds left: 510 gives 255, fully opaque, and 200 gives 100. The test above
    // ensures that the difference is not negative.
    const uint32_t alpha = std::min<uint32_t>(255, (m_vanishTime - now) / 2);
    m_argb = (m_argb & 0x00FFFFFFu) | (alpha << 24);
    return true;
}

void CGameActor::StartVanish() {
    // The actor gives up its id at once, though it is still drawn while it fades.
    m_gid = -1;
    m_isShadowOn = 0;
    m_auraLevel = 0;
    // Twice 255, so that ProcessVanish starts the fade at full alpha.
    m_vanishTime = plat::TimeMs() + 510;
    // If the clock wraps and the sum lands on 0, it would read as "not vanishing", so it moves on
    // by 1 ms.
    if (m_vanishTime == 0)
        m_vanishTime = 1;
}

// Handles the records whose time has come. The whole queue is walked, so a record that is not yet
// due does not hold up a later one that is.
void CGameActor::ProcessDelayedMsgs() {
    const uint32_t now = plat::TimeMs();
    for (auto it = m_delayedMsgs.begin(); it != m_delayedMsgs.end();) {
        if (static_cast<int32_t>(it->dueTime - now) > 0) {
            ++it;
            continue;
        }
        ACTOR_HIT_INFO& rec = *it;
        // A value of 0 or less gives no chat line, but its message is still sent below.
        if (rec.value > 0) {
            std::string line1, line2;
            const int value = rec.value;
            const uint32_t player = g_identityState.m_accountId;
            // This actor's job decides the wording: for a player job actorA is matched against the
            // player and the party, otherwise sourceId is. The player is tested before the party,
            // so at most one of the two lines is filled.
            if (CGameStateJobs::IsPcJob(GetDisplayJob())) {
                if (static_cast<uint32_t>(rec.actorA) == player)
                    line1 = FormatMsgText(GetMsgString(1605), {LineName(rec.sourceId), value});
                else if (g_partyState.IsPartyMemberOnline(rec.actorA, true))
                    line2 = FormatMsgText(GetMsgString(1606),
                                          {LineName(rec.actorA), LineName(rec.sourceId), value});
            } else {
                if (static_cast<uint32_t>(rec.sourceId) == player)
                    line1 = FormatMsgText(GetMsgString(1607), {LineName(rec.actorA), value});
                else if (g_partyState.IsPartyMemberOnline(rec.sourceId, true))
                    line2 = FormatMsgText(GetMsgString(1608),
                                          {LineName(rec.sourceId), LineName(rec.actorA), value});
            }
            if (!line1.empty())
                g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line1.c_str()), kOwnLineColour, 15, 0);
            if (!line2.empty())
                g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line2.c_str()), kPartyLineColour, 16, 0);
        }
        // The record stays queued while it is handled: the handler counts it.
        SendMsg(nullptr, rec.msgId, reinterpret_cast<intptr_t>(&rec), 0, 0, 0);
        // Erasing yields the next record. The handler must not remove this one itself, or the
        // iterator would no longer be valid.
        it = m_delayedMsgs.erase(it);
    }
}

// ---------------------------------------------------------------- appearance overrides

void CGameActor::SetTransformJob(int job, int slot) {
    m_effectHeight = 0;
    // The local player's layers live in the shared player state, those of other actors in the
    // actor itself. A slot outside 0 to 2 stores nothing, yet the sprite still changes.
    if (IsLocalPlayer()) {
        if (slot >= 0 && slot < 3)
            g_playerState.m_actionSetLayers[static_cast<size_t>(slot)] = job;
    } else if (slot >= 0 && slot < 3) {
        m_actionSetKinds[slot] = job;
    }
    // A job of 0 or less lifts the override and returns to the display job.
    SetSprJob(job > 0 ? job : GetDisplayJob());
    // Entering the same state again picks the action for the new job and restarts the motion. A
    // dead or locked actor is left as it is, and one in a hit jumps to the end of its slide.
    SetState(m_stateId, 1);
}

void CGameActor::SetForcedJob(int job) {
    m_effectHeight = 0;
    // Slot 3 lies beyond the reach of SetTransformJob, and it is kept in the actor even for the
    // local player.
    m_actionSetKinds[3] = job;
    SetSprJob(job > 0 ? job : GetDisplayJob());
    SetState(m_stateId, 1);
}

void CGameActor::RaiseEffectHeight(int h) {
    // Positive heights can only raise the value; 0 or less replaces it and so resets it. After 5,
    // a call with 3 keeps 5, but 0 followed by 3 gives 3.
    if (h <= 0 || h > m_effectHeight)
        m_effectHeight = h;
}
