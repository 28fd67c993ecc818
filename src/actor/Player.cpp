// The local player: creation from the game state's values, the per-tick approach of a pending
// action with its throttles, the head turn toward a clicked cell, delayed and deferred walks, and
// the requests it hands the game mode.
#include "actor/Player.h"

#include "3dlib/Renderer.h"
#include "actor/GameActorInternal.h"
#include "actor/Item.h"
#include "actor/Skill.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "navi/NavigationMgr.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateClock.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStatePlayer.h"
#include "state/GameStatePosition.h"
#include "state/GameStateSkills.h"
#include "state/GameStateWindows.h"
#include "state/GuildInfo.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/PathFinder.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace actor_detail;

namespace {

// Tests bit 1 of the option word, so 2 and 3 count as hidden while 1 and 4 don't. Messages that
// begin an action check it.
bool Hidden(uint32_t option) { return (option >> 1) & 1u; }

/// Skill objects whose "attack" is a plain attack on the object itself.
constexpr std::initializer_list<int> kAttackableSkillJobs = {141, 143, 152, 218, 222, 230};

// Waiting times in milliseconds. The comparisons against them are strict, so a request exactly 350
// ms after the last walk is still refused.
constexpr uint32_t kWalkThrottle = 350, kApproachThrottle = 450, kAttackThrottle = 1200;

// The remainder keeps the sign of its operand in C++, so negative angles need one turn added: -90
// becomes 270. The fraction is cut off, and the result lies in 0 to 359.
int Angle360(float a) {
    int v = static_cast<int>(a) % 360;
    return v < 0 ? v + 360 : v;
}

} // namespace

// Builds the player in dependent steps: place and ids, standing state, look, then status and
// effects. Without a game mode the position is not set from the saved cell.
CPlayer::CPlayer() {
    const uint32_t now = plat::TimeMs();
    CGameMode* mode = Mode();
    if (mode) {
        mode->CellToWorld(g_positionState.m_playerPosX, g_positionState.m_playerPosY, &m_pos.x, &m_pos.z);
        m_pos.y = GroundHeight(m_pos.x, m_pos.z);
        mode->WorldToCell(m_pos.x, m_pos.z, &m_requestedCell[0], &m_requestedCell[1]);
    }
    // The same half-turn as for other characters, but reduced to one turn: direction 6 gives 270 +
    // 180 = 450, which becomes 90.
    m_rotation = static_cast<float>((g_positionState.m_playerDir * 45 + 180) % 360);
    m_gid = static_cast<int32_t>(g_identityState.m_accountId);
    m_guildId = g_guildInfo.m_nGuildId;
    m_emblemVersion = g_guildInfo.m_nEmblemVersion;
    m_pendingTarget = -1;
    m_isPickable = 1;
    // The three timers start 1200 ms in the past, so the first attack, approach or walk isn't held
    // back by its throttle. Unsigned arithmetic keeps the differences right even if the clock has
    // just started.
    m_lastAttackTime = m_lastApproachTime = m_lastWalkTime = now - kAttackThrottle;
    if (g_renderer)
        SetScreenPos(static_cast<float>(g_renderer->GetWidth() / 2),
                     static_cast<float>(g_renderer->GetHeight() / 2));
    SetState(ACTOR_STAND, 1);
    m_moveSpeed = g_positionState.m_moveSpeed;
    SetSex(g_playerState.m_sex);
    // The look is chosen with the state words in place; the status code then applies them.
    const auto& looks = g_playerState.m_lookValues;
    const auto& states = g_playerState.m_bodyStates;
    const auto option = static_cast<uint32_t>(states[2]);
    m_bodyState = states[0];
    m_option = option;
    m_healthState = static_cast<uint32_t>(states[1]);
    SetBodyCostume(looks[CGameStatePlayer::LOOK_BODY_COSTUME], 0);
    // The order of entries is fixed by SetPcLookPacked and matches the packed look that
    // CPc::OnAppearMsg builds, with the option word last.
    const int32_t look[10] = {g_jobState.GetDisplayJob(),
                              g_playerState.m_sex,
                              g_playerState.m_nHairStyle,
                              looks[CGameStatePlayer::LOOK_WEAPON],
                              looks[CGameStatePlayer::LOOK_ACCESSORY1],
                              looks[CGameStatePlayer::LOOK_ACCESSORY2],
                              looks[CGameStatePlayer::LOOK_ACCESSORY3],
                              g_playerState.m_nHairColor,
                              looks[CGameStatePlayer::LOOK_BODY_PALETTE],
                              static_cast<int32_t>(option)};
    SetPcLookPacked(look);
    if (g_positionState.m_status856Value)
        SendMsg(this, 110, 856, 1, g_positionState.m_status856Value, 0);
    // The words were filled in just for choosing the look. They return to zero before
    // SetStatusState receives the same saved values, so the status is applied from a blank start.
    m_bodyState = 0;
    m_option = 0;
    m_healthState = 0;
    SetRobe(looks[CGameStatePlayer::LOOK_ROBE], 0);
    SetStatusState(states[0], option, static_cast<uint32_t>(states[1]), 0);
    // An earlier column ends before the new one starts.
    SendMsg(this, 109, 164, 0, 0, 0);
    LaunchStatusIconEffect();
    if (g_statusChangeCount > 1)
        RestoreStatusEffects();
    m_lookMarker = nullptr;
}

// Keeps the result in m_statusIconEffect. The constructor sends message 109 for effect 164 first,
// so that two of them don't overlap.
void CPlayer::LaunchStatusIconEffect() {
    m_statusIconEffect = LaunchEffect(164, 0, 0, 0, 0);
}

// ---------------------------------------------------------------- per tick

bool CPlayer::OnProcess() {
    HoldMotionIfStopped();
    ProcessOptionEffects();
    ProcessDelayedMsgs();
    UpdateOverheadWindows();
    const uint32_t now = plat::TimeMs();
    RecoverTint(now);
    // The walk begins half the average ping after message 9: set at 1000 with a ping of 80, it
    // starts once the clock passes 1040. The signed difference keeps the test right when the
    // millisecond counter wraps.
    if (m_walkStartPending &&
        static_cast<int32_t>(now - (m_walkStartTime + static_cast<uint32_t>(g_clockState.m_averagePing / 2))) >
            0) {
        if (CGameMode* mode = Mode()) {
            ACTOR_PATH_INFO path{};
            // The path starts now, from the player's exact place inside its cell, and ends at the
            // cell message 9 stored. Message 0 clears the pending flag, so this runs once for a
            // walk.
            path.moveStartTick = static_cast<int32_t>(g_clockState.GetServerTick());
            mode->WorldToCellFine(m_pos.x, m_pos.z, &path.startX, &path.startY, &path.startSubX,
                                  &path.startSubY);
            path.endX = m_requestedCell[0];
            path.endY = m_requestedCell[1];
            SendMsg(this, 0, reinterpret_cast<intptr_t>(&path), 0, 0, 0);
        }
    }
    ProcessPendingAction();
    const bool result = StepState();
    // The camera information window shows where the camera stands behind the player.
    if (g_windowState.m_cameraInfoShown)
        if (UIWindow* info = g_windowMgr.GetWindow(kWndViewCameraInfo))
            info->InvalidateAll();
    return result;
}

// ---------------------------------------------------------------- states

void CPlayer::SetState(int state, int parameter) {
    if (m_stateId == ACTOR_DEAD)
        return;
    if (state != ACTOR_MOVE)
        m_requestedCell[0] = m_requestedCell[1] = -1;
    IssueDeferredWalk();
    if (state == ACTOR_DEAD) {
        ModeMsg(modemsg::kMousePointerMarkState, 0, 0, 0);
        if (CGameMode* mode = Mode())
            mode->SpawnEffectLauncher(m_pos, 372, 300, 0);
    }
    CPc::SetState(state, parameter);
}

// Sends the walk that message 17 stored while the player was in state 2, 5 or 6. The flag and cell
// are cleared before Walk is called, so the walk can't be sent a second time from within that
// call.
void CPlayer::IssueDeferredWalk() {
    if (!m_deferredWalkSet || !In(m_stateId, {2, 5, 6}))
        return;
    m_deferredWalkSet = 0;
    const int x = m_deferredWalk[0], y = m_deferredWalk[1];
    m_deferredWalk[0] = m_deferredWalk[1] = -1;
    Walk(x, y);
}

// ---------------------------------------------------------------- approach

float CPlayer::GetApproachDistance(CGameActor* target, float distance) {
    if (!target)
        return distance;
    if (target->m_modelKind == 1)
        distance -= 20.0f;
    else if (const int r = target->GetTalkRadius(); r > 0)
        distance -= static_cast<float>((r + 1) * 4);
    return std::max(0.0f, distance);
}

// Shifts the cell passed in by the target's radius along one of eight directions; the caller must
// have filled it. At an angle of 30 and a radius of 2, cell (50, 60) becomes (52, 62). A null
// target or a radius of zero leaves it as it was.
void CPlayer::GetApproachCell(CGameActor* target, float x, float z, int* cellX, int* cellY) {
    // A large model is met five cells out, whatever its talk radius.
    const int c = !target ? 0 : target->m_modelKind == 1 ? 5 : target->GetTalkRadius();
    if (c == 0)
        return;
    const float a = GetAngle(m_pos.x, m_pos.z, x, z);
    // Nine rows of 45 degrees starting at 25; a boundary angle belongs to the row above it.
    struct Row {
        float below;
        int dx, dy;
    };
    static constexpr Row kRows[] = {{25, 0, 1},    {70, 1, 1},   {115, 1, 0},  {160, 1, -1}, {205, 0, -1},
                                    {250, -1, -1}, {295, -1, 0}, {340, -1, 1}, {361, 0, 1}};
    for (const Row& row : kRows)
        if (a < row.below) {
            *cellX += row.dx * c;
            *cellY += row.dy * c;
            return;
        }
}

// Chooses between where the target is now and its m_cell, which for a walking character is the
// destination. The target must not be null. Without a game mode m_cell is used in either case.
void CPlayer::ApproachGoal(CGameActor* target, bool exactCell, int* x, int* y) {
    CGameMode* mode = Mode();
    if (exactCell && mode)
        mode->WorldToCell(target->m_pos.x, target->m_pos.z, x, y);
    else {
        *x = target->m_cell[0];
        *y = target->m_cell[1];
    }
    GetApproachCell(target, target->m_pos.x, target->m_pos.z, x, y);
}

// The range counts cells of 5 units, with 5.5 units of slack: range 1 reaches 10.5 and range 9
// reaches 50.5. Sharing the target's cell is enough whatever the distance says.
bool CPlayer::InRange(CGameActor* target, float range) {
    const float d = GetApproachDistance(target, GetDistanceTo(target->m_pos.x, target->m_pos.z));
    int px = 0, py = 0, tx = 0, ty = 0;
    if (CGameMode* mode = Mode()) {
        mode->WorldToCell(m_pos.x, m_pos.z, &px, &py);
        mode->WorldToCell(target->m_pos.x, target->m_pos.z, &tx, &ty);
    }
    return d <= range * 5.0f + 5.5f || (px == tx && py == ty);
}

// Runs each tick and moves the stored action one step on: end it if the target is gone, act if it
// is in range, otherwise ask for a walk. The bounds test relies on the action values lying between
// PA_ATTACK and PA_SKILL_OBJECT without strangers among them.
void CPlayer::ProcessPendingAction() {
    if (m_pendingAction < PA_ATTACK || m_pendingAction > PA_SKILL_OBJECT)
        return;
    CWorld* world = World();
    CGameMode* mode = Mode();
    if (!world || !mode)
        return;
    const uint32_t now = plat::TimeMs();
    const int job = GetDisplayJob();
    switch (m_pendingAction) {
    case PA_ATTACK:
    case PA_ATTACK_MOVING: {
        CGameActor* target = world->FindActor(m_pendingTarget);
        if (!target) {
            SendMsg(this, 13, 0, 0, 0, 0);
            return;
        }
        // A dead target that is still in the world causes no request, but the action stays stored;
        // it ends when the target can't be found any more.
        if (target->m_stateId == ACTOR_DEAD)
            return;
        // An attack goes on from a few states, and some jobs may also continue from 7, 8 or, in
        // the second group, from 16 up.
        bool mayApproach = In(m_stateId, {0, 1, 4});
        if (In(job, {16, 4017, 4039}) && In(m_stateId, {7, 8}))
            mayApproach = true;
        if (((job >= 4046 && job <= 4248) || job == 24 || job == 25) &&
            (In(m_stateId, {7, 8}) || m_stateId >= 16))
            mayApproach = true;
        if (!mayApproach)
            return;
        if (InRange(target, static_cast<float>(g_positionState.m_attackRange))) {
            // Mode 2 means one last attack. Message 13 drops the action and clears m_requestSent
            // but leaves m_pendingTarget, which the request below still needs. The action is gone
            // even if the throttle then blocks that request.
            if (m_attackMode == 2)
                SendMsg(this, 13, 0, 0, 0, 0);
            // m_requestSent holds back further attacks and approaches until message 10, 13 or 60
            // clears it. m_requestCount tells message 15 whether an attack has gone out already.
            if (!m_requestSent && now - m_lastAttackTime > kAttackThrottle) {
                ++m_requestCount;
                m_lastAttackTime = now;
                m_requestSent = 1;
                SendMsg(this, m_attackMode == 2 ? 29 : 40, m_pendingTarget, 0, 0, 0);
            }
            return;
        }
        int gx = 0, gy = 0;
        ApproachGoal(target, m_pendingAction == PA_ATTACK_MOVING, &gx, &gy);
        const uint32_t throttle = m_pendingAction == PA_ATTACK_MOVING ? kAttackThrottle : kApproachThrottle;
        // A walk is requested when the goal differs from the one last asked for, which avoids
        // repeating it each tick. The wait is 450 ms, or 1200 ms for PA_ATTACK_MOVING, whose goal
        // follows the target's present cell.
        if ((gx != m_requestedCell[0] || gy != m_requestedCell[1]) && m_stateId != ACTOR_ATTACK &&
            !m_requestSent && now - m_lastApproachTime > throttle) {
            m_requestedCell[0] = gx;
            m_requestedCell[1] = gy;
            m_lastApproachTime = now;
            Walk(gx, gy);
        }
        return;
    }
    case PA_PICKUP: {
        CItem* item = world->FindGroundItem(m_pendingTarget);
        if (!item) {
            SendMsg(this, 13, 0, 0, 0, 0);
            return;
        }
        int ix = 0, iy = 0, px = 0, py = 0;
        mode->WorldToCell(item->m_pos.x, item->m_pos.z, &ix, &iy);
        mode->WorldToCell(m_pos.x, m_pos.z, &px, &py);
        const bool standing = m_stateId == ACTOR_STAND || m_stateId >= 16;
        // Diagonal neighbours count as near: with the item at (10, 10), a player at (9, 11) picks
        // it up while one at (8, 10) walks first. Message 16 turns the player toward the item
        // before the request.
        if (standing && std::abs(ix - px) <= 1 && std::abs(iy - py) <= 1) {
            SendMsg(this, 16, ix, iy, 0, 0);
            // One request an item: clicking it again before the server answers asks nothing more.
            if (!mode->IsPickupRequested(m_pendingTarget)) {
                mode->AddPickupRequestId(m_pendingTarget);
                ModeMsg(modemsg::kRequest0362, m_pendingTarget, 0, 0);
            }
            SendMsg(this, 13, 0, 0, 0, 0);
        } else if (ix != m_requestedCell[0] || iy != m_requestedCell[1]) {
            m_requestedCell[0] = ix;
            m_requestedCell[1] = iy;
            Walk(ix, iy);
        }
        return;
    }
    case PA_SKILL_ACTOR: {
        // The player's own id is resolved to this object without searching the world, so skills on
        // oneself work through the same path.
        CGameActor* target = m_pendingTarget == m_gid ? this : world->FindActor(m_pendingTarget);
        if (!target) {
            SendMsg(this, 13, 0, 0, 0, 0);
            return;
        }
        if (!In(m_stateId, {0, 1, 4}) && m_stateId < 16)
            return;
        if (InRange(target, static_cast<float>(CGameMode::GetSkillAttackRange(m_skillId, m_skillLevel)))) {
            SendMsg(this, 42, 0, 0, 0, 0);
            return;
        }
        int gx = 0, gy = 0;
        ApproachGoal(target, false, &gx, &gy);
        if (m_stateId != ACTOR_ATTACK && (gx != m_requestedCell[0] || gy != m_requestedCell[1])) {
            m_requestedCell[0] = gx;
            m_requestedCell[1] = gy;
            Walk(gx, gy);
        }
        return;
    }
    case PA_SKILL_GROUND: {
        float cx = 0, cz = 0;
        mode->CellToWorld(m_groundCell[0], m_groundCell[1], &cx, &cz);
        const float range = static_cast<float>(CGameMode::GetSkillAttackRange(m_skillId, m_skillLevel));
        int px = 0, py = 0;
        mode->WorldToCell(m_pos.x, m_pos.z, &px, &py);
        // Standing on the requested cell counts as arrival even if the distance is still too
        // great. This keeps the player from waiting for a nearer place that the walk didn't lead
        // to.
        if (GetDistanceTo(cx, cz) <= range * 5.0f + 5.5f ||
            (px == m_requestedCell[0] && py == m_requestedCell[1])) {
            SendMsg(this, 66, 0, 0, 0, 0);
            return;
        }
        if (m_stateId != ACTOR_ATTACK &&
            (m_groundCell[0] != m_requestedCell[0] || m_groundCell[1] != m_requestedCell[1])) {
            m_requestedCell[0] = m_groundCell[0];
            m_requestedCell[1] = m_groundCell[1];
            Walk(m_groundCell[0], m_groundCell[1]);
        }
        return;
    }
    case PA_SKILL_OBJECT: {
        CSkill* skill = world->FindSkill(m_pendingTarget);
        if (!skill) {
            SendMsg(this, 13, 0, 0, 0, 0);
            return;
        }
        float range = static_cast<float>(CGameMode::GetSkillAttackRange(m_skillId, m_skillLevel));
        // Short ranges are raised to at least 5 when no skill mode is pending, except for skill
        // 124. With a skill range of 2, an attack range of 9 gives 9, while an attack range of 3
        // gives 5.
        if (ModeMsg(modemsg::kPendingSkillMode, 0, 0, 0) == 0 && range < 5.0f && m_skillId != 124)
            range = g_positionState.m_attackRange >= 6 ? static_cast<float>(g_positionState.m_attackRange) : 5.0f;
        const bool attackable = In(skill->m_job, kAttackableSkillJobs);
        if (InRange(skill, range)) {
            // Without a skill, the listed objects are attacked like an ordinary target; otherwise
            // the stored skill is used on them. The object's job travels along so that message 29
            // can recognise it.
            SendMsg(this, attackable && m_skillId == 0 ? 29 : 42, m_pendingTarget, skill->m_job, 0, 0);
            return;
        }
        // A skill object is told no cell, only its place: the goal is the cell it stands on.
        int gx = 0, gy = 0;
        ApproachGoal(skill, true, &gx, &gy);
        // Objects of job 141, 143 and 152 may be walked to even during an attack; for the others
        // the walk waits until that state has ended.
        if ((gx != m_requestedCell[0] || gy != m_requestedCell[1]) &&
            (m_stateId != ACTOR_ATTACK || In(skill->m_job, {141, 143, 152}))) {
            m_requestedCell[0] = gx;
            m_requestedCell[1] = gy;
            Walk(gx, gy);
        }
        return;
    }
    default:
        return;
    }
}

// ---------------------------------------------------------------- messages

void CPlayer::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
    CWorld* world = World();
    CGameMode* mode = Mode();
    const auto x = static_cast<int>(p1), y = static_cast<int>(p2);
    switch (message) {
    case 0: {
        const auto* r = reinterpret_cast<const ACTOR_PATH_INFO*>(p1);
        if (!r)
            return;
        // A path that arrives while a delayed walk is waiting takes its place; OnProcess would
        // otherwise start a second one.
        m_walkStartPending = 0;
        m_moveStartTime = static_cast<uint32_t>(r->moveStartTick);
        bool found =
            SetupPath(r->startX, r->startY, r->startSubX, r->startSubY, r->endX, r->endY, m_moveSpeed);
        // If the given start yields no path, a second attempt begins at the cell where the player
        // is drawn. When that fails too, the state stays as it was, though navigation is still
        // told the destination.
        if (!found && mode) {
            int cx = 0, cy = 0;
            mode->WorldToCell(m_pos.x, m_pos.z, &cx, &cy);
            found = SetupPath(cx, cy, 8, 8, r->endX, r->endY, m_moveSpeed);
        }
        if (found) {
            m_cell[0] = r->endX;
            m_cell[1] = r->endY;
            SetState(ACTOR_MOVE, 1);
            m_pathIndex = 0;
        }
        g_navigationMgr.OnPlayerCell(r->endX, r->endY);
        return;
    }
    case 8:
        SetState(ACTOR_STAND, 1);
        return;
    case 9:
        m_walkStartPending = 1;
        m_walkStartTime = plat::TimeMs();
        m_requestedCell[0] = x;
        m_requestedCell[1] = y;
        return;
    case 10: {
        if (m_stateId == ACTOR_SIT || Hidden(m_option))
            return;
        CGameActor* target = world ? world->FindActor(x) : nullptr;
        if (!target)
            return;
        m_pendingTarget = x;
        // Integer arithmetic sets the limit: with an own m_moveSpeed of 150 it is 200, so a target
        // at 201 is followed by its present cell and one at 200 by its m_cell.
        m_pendingAction = m_moveSpeed * 4 / 3 < target->m_moveSpeed ? PA_ATTACK_MOVING : PA_ATTACK;
        m_requestSent = 0;
        m_attackMode = y;
        m_requestCount = 0;
        return;
    }
    case 13:
        // The common way to end an action. Target, skill and attack mode keep their values, which
        // callers rely on when they send a last request afterwards.
        m_requestSent = 0;
        m_pendingAction = PA_NONE;
        ModeMsg(modemsg::kSetHoldFlag, 0, 0, 0);
        return;
    case 15:
        if (m_pendingAction == PA_ATTACK || m_pendingAction == PA_ATTACK_MOVING) {
            // Mode 0 isn't affected by this message. Otherwise the attack is set to end: at once
            // if a request has gone out, or else after the single request that mode 2 still makes
            // in ProcessPendingAction.
            if (m_attackMode == 0)
                return;
            m_attackMode = 2;
            if (m_requestCount) {
                SendMsg(this, 13, 0, 0, 0, 0);
                ModeMsg(modemsg::kRequest0118, 0, 0, 0);
            }
        } else if (m_pendingAction == PA_SKILL_ACTOR) {
            ModeMsg(modemsg::kSetHoldFlag, 0, 0, 0);
        }
        return;
    case 16: {
        if (!In(m_stateId, {0, 4, 6}) || !mode)
            return;
        float cx = 0, cz = 0;
        mode->CellToWorld(x, y, &cx, &cz);
        const float a = GetAngle(m_pos.x, m_pos.z, cx, cz);
        // Adding 22.5 rounds to the nearest of eight directions. An angle of 90 gives sector 2,
        // and f, the rotation that faces the cell, is 2 * 45 + 180 = 270.
        const int sector = static_cast<int>((a + 22.5f) / 45.0f) % 8;
        const int f = (sector * 45 + 180) % 360;
        // g is how far the body is turned away from the cell, in steps of 45 degrees from 0 to 7.
        // With f at 270, a rotation of 315 gives 1 and a rotation of 45 gives 3.
        const int g = Angle360(m_rotation - static_cast<float>(f)) / 45;
        int rotation = Angle360(m_rotation);
        // Far to one side, the body stops one step short and the head covers the rest: rotation 45
        // with f at 270 ends at 315 with head direction 1. Steps 5 and 6 mirror this.
        if (g == 2 || g == 3) {
            m_headDir = 1;
            rotation = (f + 45) % 360;
        } else if (g == 5 || g == 6) {
            m_headDir = 2;
            rotation = (f + 315) % 360;
        } else if (g == 7) {
            if (m_headDir == 2) {
                m_headDir = 0;
                rotation = f;
            } else {
                m_headDir = 2;
            }
        } else if (g == 1) {
            // One step away, the first call turns just the head and a second one brings the body
            // round. At 315 with f at 270, the body first stays and then goes to 270 with the head
            // straight.
            if (m_headDir == 1) {
                m_headDir = 0;
                rotation = f;
            } else {
                m_headDir = 1;
            }
        } else {
            m_headDir = 0;
            rotation = f;
        }
        m_curMotion = m_headDir;
        // Snaps the body to a multiple of 45, since its old angle may lie between two: 330 becomes
        // direction 7, or 315 degrees.
        const int body = static_cast<int>((static_cast<float>(rotation) + 22.5f) / 45.0f) % 8;
        m_rotation = static_cast<float>(body * 45);
        ModeMsg(modemsg::kRequest0361, body, m_headDir, 0);
        return;
    }
    case 17:
        SendMsg(this, 13, 0, 0, 0, 0);
        // In states 2, 5 and 6 the walk is stored until SetState is next called, and a newer one
        // overwrites it. In other states it goes out at once and a stored one is discarded.
        if (In(m_stateId, {2, 5, 6})) {
            m_deferredWalkSet = 1;
            m_deferredWalk[0] = x;
            m_deferredWalk[1] = y;
        } else {
            m_deferredWalkSet = 0;
            m_deferredWalk[0] = m_deferredWalk[1] = -1;
            Walk(x, y);
        }
        return;
    case 18:
        if (m_stateId == ACTOR_SIT || Hidden(m_option))
            return;
        m_pendingAction = PA_PICKUP;
        m_pendingTarget = x;
        return;
    case 29:
        // The second parameter is a skill object's job when it comes from ProcessPendingAction. If
        // it is on the list, the target is taken from the message, otherwise from the pending
        // action.
        ModeMsg(modemsg::kActOnTarget, 0, In(y, kAttackableSkillJobs) ? x : m_pendingTarget, 0);
        return;
    case 30:
    case 31:
        if (Hidden(m_option))
            return;
        // Both messages act alike: the player's present state, not the message number, selects the
        // code that is sent. Other states send nothing.
        if (m_stateId == ACTOR_STAND)
            ModeMsg(modemsg::kActOnTarget, 2, m_pendingTarget, 0);
        else if (m_stateId == ACTOR_SIT)
            ModeMsg(modemsg::kActOnTarget, 3, m_pendingTarget, 0);
        return;
    case 40: {
        if (In(y, kAttackableSkillJobs)) {
            ModeMsg(modemsg::kActOnTarget, 7, x, 0);
            return;
        }
        CGameActor* target = world ? world->FindActor(m_pendingTarget) : nullptr;
        // A target of actor kind 7 gets no attack request. One that can't be found still does,
        // with the pending id.
        if (!target || target->m_actorKind != 7)
            ModeMsg(modemsg::kActOnTarget, 7, m_pendingTarget, 0);
        return;
    }
    case 41:
        if (m_stateId == ACTOR_SIT)
            return;
        // While hidden, just the listed skills are accepted. Skill 592 is on this list but not on
        // the one for ground skills in message 65.
        if (Hidden(m_option) && !In(y, {137, 212, 529, 530, 592}))
            return;
        m_pendingAction = PA_SKILL_ACTOR;
        m_pendingTarget = x;
        m_skillId = y;
        return;
    case 42:
        ModeMsg(modemsg::kSkillOnTarget, m_skillId, m_pendingTarget, m_skillLevel);
        return;
    case 60:
        if (m_stateId == ACTOR_SIT || Hidden(m_option))
            return;
        // Repeating the message switches between the two ways of following: PA_ATTACK becomes
        // PA_ATTACK_MOVING, and any other action becomes PA_ATTACK. Timer and requested cell are
        // reset so that a new approach isn't held back by the previous one.
        m_pendingAction = m_pendingAction == PA_ATTACK ? PA_ATTACK_MOVING : PA_ATTACK;
        m_lastApproachTime = plat::TimeMs() - kAttackThrottle;
        m_pendingTarget = x;
        m_requestSent = m_requestCount = 0;
        m_requestedCell[0] = m_requestedCell[1] = -1;
        return;
    case 65:
        if (m_stateId == ACTOR_SIT)
            return;
        if (Hidden(m_option) && !In(x, {137, 212, 529, 530}))
            return;
        m_pendingAction = PA_SKILL_GROUND;
        m_skillId = x;
        m_groundCell[0] = y;
        m_groundCell[1] = static_cast<int>(p3);
        // The target of this action is the cell, so an actor id left by an earlier action is
        // removed. The level isn't part of the message; it comes from m_skillLevel, set by message
        // 90 or 103.
        m_pendingTarget = 0;
        return;
    case 66: {
        // Skill, cell and level in the order the receivers read them. The record lives on the
        // stack, so its address is valid just for the duration of the calls below.
        int32_t record[4] = {m_skillId, m_groundCell[0], m_groundCell[1], m_skillLevel};
        // A homunculus skill needs a marked target while the homunculus is out.
        if (g_companionState.m_isHomunPresent && CGameStateSkills::IsHomunSkill(m_skillId) && world &&
            world->m_markedIds.empty()) {
            g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(3287)), 0x0000FF, 0, 0);
            return;
        }
        // These two skills need further input, so the record goes to a window and no skill request
        // is sent from here.
        if (m_skillId == 125 || m_skillId == 220) {
            if (UIWindow* w = g_windowMgr.MakeWindow(m_skillId == 125 ? 84 : 101))
                w->SendMsg(nullptr, 68, reinterpret_cast<intptr_t>(record), 0, 0, 0);
            return;
        }
        // These two skills also carry the path from the player's cell to the chosen one. A null
        // pointer tells the game mode that no path was found.
        if ((m_skillId == 264 || m_skillId == 2564) && mode) {
            int cx = 0, cy = 0;
            mode->WorldToCell(m_pos.x, m_pos.z, &cx, &cy);
            CPathInfo path;
            const bool found = g_pathFinder.FindPath(plat::TimeMs(), cx, cy, 8, 8, m_groundCell[0],
                                                     m_groundCell[1], m_moveSpeed, path);
            ModeMsg(modemsg::kSkillOnCell, reinterpret_cast<intptr_t>(record),
                    found ? reinterpret_cast<intptr_t>(&path) : 0, 0);
        } else {
            ModeMsg(modemsg::kSkillOnCell, reinterpret_cast<intptr_t>(record), 0, 0);
        }
        return;
    }
    case 90:
        m_skillLevel = x;
        return;
    case 91:
        // Walk requests less than or exactly 350 ms after the last accepted one are dropped, not
        // stored. A dropped request leaves the timer alone, so constant clicking doesn't postpone
        // the next walk.
        if (plat::TimeMs() - m_lastWalkTime <= kWalkThrottle)
            return;
        m_lastWalkTime = plat::TimeMs();
        ModeMsg(modemsg::kWalk, x, y, 0);
        return;
    case 103:
        if (m_stateId == ACTOR_SIT || Hidden(m_option))
            return;
        m_pendingAction = PA_SKILL_OBJECT;
        // The game mode's aiming record: mode, skill id, reach, level.
        if (const auto* r = reinterpret_cast<const int32_t*>(p2)) {
            m_skillId = r[1];
            m_skillLevel = r[3];
        }
        m_pendingTarget = x;
        return;
    default:
        // Messages without a case here, such as look changes and the health gauge, go on to CPc
        // and from there to the base actor.
        CPc::SendMsg(sender, message, p1, p2, p3, p4);
        return;
    }
}
