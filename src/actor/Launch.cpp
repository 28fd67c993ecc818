// The attack and skill launchers: an actor turns, enters its attack or cast state, starts the
// skill's sound and effects, and queues its hits on the target so that numbers and flinches
// appear when the swing lands, spaced by a fixed interval.
#include "actor/Launch.h"

#include "actor/GameActor.h"
#include "actor/GameActorInternal.h"
#include "actor/Player.h"
#include "actor/Skill.h"
#include "data/tables/SkillQuery.h"
#include "effect/EffectDuration.h"
#include "effect/EffectMgr.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateScene.h"
#include "state/GameStateSkills.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace actor_detail;

namespace launch {

namespace {

// Turns a record's damage delay into the motion value of a hit: 288 becomes 1.0 and 432 becomes
// 1.5.
constexpr float kDamageDelayDivisor = 288.0f;

/// Skills whose first hit goes as message 130 and further hits as 133.
bool IsSpreadHitSkill(int skill) {
    return In(skill, {413, 415, 417, 419, 421, 2332, 2336, 2342, 2576, 2580, 2592, 2593});
}

/// One effect of a flourish: on the actor or the target, optionally aimed at the target's
/// position, optionally only when the actor has none.
struct FlourishEffect {
    int16_t id;
    bool onTarget = false;
    bool aimed = false;
    bool onlyIfAbsent = false;
};

/// What a skill does after its first hit: a timed pose (motions first..last of an action for a
/// duration: > 0 ms, −1 the actor's pose duration, 0 no pose), a shake, a sound and effects.
struct FlourishRow {
    // Unused slots are 0. A skill should appear in one row only, since the search stops at the
    // first match.
    int16_t skills[3];
    // 0 leaves the actor's current motion speed as it is.
    uint8_t ticksPerStep;
    int16_t action, first, last;
    int32_t duration;
    bool shake;
    const char* wave;
    FlourishEffect effects[3];
};

// clang-format off
const FlourishRow kFlourishes[] = {
    {{263}, 4, 88, 0, 7, -1, false, nullptr, {}},
    {{271, 2564}, 4, 88, 0, 7, 3500, false, nullptr, {}},
    {{272}, 0, 96, 5, 5, -1, false, nullptr, {{262, true}, {263}, {273, true}}},
    {{273}, 6, 96, 1, 2, -1, true, "effect\\mon_맹룡과강.wav", {{263}, {330}}},
    {{370}, 0, 96, 3, 4, 1, true, "effect\\맹호경파산.wav", {{376, true}}},
    {{371}, 6, 96, 4, 4, -1, true, nullptr, {{377}, {263}}},
    {{372}, 0, 0, 0, 0, 0, false, nullptr, {{263}, {512, false, true}}},
    {{2326}, 6, 96, 4, 4, -1, false, nullptr, {}},
    {{2327, 2330}, 6, 96, 5, 5, -1, false, nullptr, {}},
    {{2328}, 6, 96, 1, 2, -1, true, "effect\\SR_EARTHSHAKER.wav", {{886}, {888, false, false, true}}},
    {{2329}, 6, 96, 3, 3, -1, true, "effect\\SR_FALLENEMPIRE.wav", {{886}, {887}}},
    {{2332}, 0, 0, 0, 0, 0, false, nullptr, {{549, true}, {550, true}, {891, false, true}}},
    {{2559}, 0, 0, 0, 0, 0, false, nullptr, {{262, true}, {273, true}}},
};
// clang-format on

const FlourishRow* FindFlourish(int skill) {
    // Zero slots are skipped, so skill 0 does not match the padding of a row.
    for (const FlourishRow& r : kFlourishes)
        for (int16_t s : r.skills)
            if (s && s == skill)
                return &r;
    return nullptr;
}

} // namespace

// An out-of-range count falls back to 1 instead of the nearest limit: 36 stays 36, but 37 and 0
// both become 1. The result is at least 1, which the callers rely on when they divide the damage
// by it.
int LimitHitCount(int count) { return count < 1 || count > 36 ? 1 : count; }

// For these skills LaunchSkill does not enter the cast state, so the actor keeps the state it is
// in; the speed, effects and hits still follow.
bool IsWithoutCastState(int skillId) {
    return In(skillId, {143, 263, 271, 272, 273, 371, 2326, 2328, 2329, 2579});
}

// QueueHit refuses these skills, so an action of type 5 continues through the full path of
// LaunchSkill, with cast state, attack effect and flourish, instead of ending after one plain hit.
bool IsLeftByQueueHit(int skillId) {
    return In(skillId, {11, 47, 273, 413, 732, 2258, 2284, 2328, 2329, 2332, 2337, 2476, 2576, 3006, 3007});
}

} // namespace launch

using namespace launch;

// ---------------------------------------------------------------- helpers

void CGameActor::MakeHitInfo(ACTOR_HIT_INFO& out, int msgId, int value, uint32_t dueTime, int actorA,
                             int sourceId, int sourceCellX, int sourceCellY, int hitEffect, int attackEffect,
                             int secondValue, float motionValue) {
    out.msgId = msgId;
    out.value = value;
    out.dueTime = dueTime;
    out.actorA = actorA;
    out.sourceId = sourceId;
    out.sourceCellX = sourceCellX;
    out.sourceCellY = sourceCellY;
    out.hitEffect = hitEffect;
    out.attackEffect = attackEffect;
    out.secondValue = secondValue;
    out.motionValue = motionValue;
    // Cleared here because the parameters do not carry it; a caller with a critical flag sets it
    // after this call, as LaunchAction does.
    out.critical = 0;
}

// Looks up the target as the player, then as an actor, then as a skill object, and returns null if
// all fail. The aim is filled in either way, so callers can turn the actor without a target.
CGameActor* CGameActor::FindLaunchTarget(int targetId, vector3d* aim) {
    CGameActor* target = nullptr;
    CWorld* world = World();
    if (static_cast<uint32_t>(targetId) == g_identityState.m_accountId)
        target = WorldPlayer();
    else if (world)
        target = world->FindActor(targetId);
    if (!target && world)
        target = world->FindSkill(static_cast<uint32_t>(targetId));
    if (target) {
        *aim = target->m_pos;
    } else {
        const CGameActor* player = WorldPlayer();
        // With no target the aim is the player's position mirrored through this actor, so it faces
        // away from the player: at x = 10 with the player at 4, the aim is 16. Without a player
        // the aim is the actor's own position.
        const vector3d p = player ? player->m_pos : m_pos;
        *aim = vector3d{2 * m_pos.x - p.x, m_pos.y, 2 * m_pos.z - p.z};
    }
    return target;
}

// Returns true for the three launch messages even when the record is null, so a null record counts
// as handled and does nothing. False means the message is not a launch message.
bool CGameActor::OnLaunchMsg(int message, intptr_t p1) {
    switch (message) {
    case 11:
        if (p1)
            LaunchAction(*reinterpret_cast<const ACTOR_ACTION_RECORD*>(p1));
        return true;
    case 37:
        if (p1)
            LaunchSkill(*reinterpret_cast<const ACTOR_SKILL_RECORD*>(p1));
        return true;
    case 38:
        if (p1)
            LaunchGroundSkill(*reinterpret_cast<const ACTOR_GROUND_SKILL_RECORD*>(p1));
        return true;
    default:
        return false;
    }
}

namespace {

/// The strike time of the current attack in ms: the "atk" motion times the motion delay in 24 ms
/// units, cut toward zero.
uint32_t StrikeDelay(float attackMotion, float motionDelay) {
    // For example 3.5 * 1.5 * 24 gives 126 ms. Negative products become 0, and the upper bound
    // keeps the result within 32 bits.
    const double ms = std::trunc(static_cast<double>(attackMotion) * motionDelay * 24.0);
    return ms <= 0 ? 0u : static_cast<uint32_t>(std::min(ms, 1.0e9));
}

// The record goes by address and lives on the caller's stack, and callers change and resend the
// same one for later hits. A receiver that keeps a hit must copy it before returning.
void SendHit(CGameActor* target, CGameActor* from, int message, ACTOR_HIT_INFO& record, intptr_t p2) {
    target->SendMsg(from, message, reinterpret_cast<intptr_t>(&record), p2, 0, 0);
}

} // namespace

// ---------------------------------------------------------------- message 11

void CGameActor::LaunchAction(const ACTOR_ACTION_RECORD& r) {
    m_targetId = static_cast<uint32_t>(r.targetId);
    vector3d aim;
    CGameActor* target = FindLaunchTarget(r.targetId, &aim);
    const int type = r.actionType;
    // Only types 8, 9 and 13 carry several hits; the count is 1 for the others. The division drops
    // the remainder, so 100 damage over 3 hits shows 33 each and a total of 99.
    const int count = In(type, {8, 9, 13}) ? LimitHitCount(r.count) : 1;
    const int perHit = r.damage / count;
    // Types 1, 2 and 3 only change the actor's state. The types listed before the break go on to
    // the attack below, and unknown ones end here, with only the target id changed.
    switch (type) {
    case 1:
        SetState(5, 1);
        return;
    case 2:
        SetState(ACTOR_SIT, 1);
        return;
    case 3:
        SetState(ACTOR_STAND, 1);
        return;
    case 0:
    case 4:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
        break;
    default:
        return;
    }
    // A non-zero step is used up by the next attack: it shows effect 131 once and is then cleared,
    // so the following attack does not repeat it.
    if (m_stateStep) {
        if (CVelEffect* e = LaunchEffect(131, 0, 0, 0, 0))
            e->SendMsg(this, 50, 0, 0, 0, 0);
        m_stateStep = 0;
    }
    SetAttackMotionSpeed(r.attackDelay);
    if (r.targetId != m_gid)
        SetState(ACTOR_ATTACK, 1);
    SetDirectionToward(aim.x, aim.z);
    const int job = GetDisplayJob();
    uint32_t delay = StrikeDelay(m_attackMotion, m_motionDelay);
    // These jobs land their hits later, by a fixed number of milliseconds on top of the computed
    // strike time.
    if (job == 1016 || job == 1420)
        delay += 192;
    else if (job == 1285 || job == 1830)
        delay += 912;
    else if (In(job, {1286, 1287, 1829}))
        delay += 408;
    // This number travels inside the hit record; the message sent to the target is 27 whatever the
    // type.
    int msg = 26, hitEffect = -1;
    if (type == 4 || type == 9)
        msg = 39;
    else if (type == 10)
        msg = 93, hitEffect = 1;
    else if (type == 11)
        msg = 94;
    else if (type == 13)
        msg = 148, hitEffect = 1;
    // By now the actor has already turned and swung, so an attack on a target that cannot be found
    // still shows its motion but queues no hit.
    if (!target)
        return;
    int attackEffect =
        (job >= 4046 && job <= 4048) || job == 4225 || job == 4226 || (job >= 4238 && job <= 4244) ? 434 : 0;
    // Replaces the job's effect when the actor is its own target.
    if (r.targetId == m_gid)
        attackEffect = -2;
    ACTOR_HIT_INFO hit;
    const uint32_t firstDue = plat::TimeMs() + delay;
    MakeHitInfo(hit, msg, perHit, firstDue, static_cast<int>(m_targetId), m_gid, r.sourceCellX, r.sourceCellY,
                hitEffect, attackEffect, 1, static_cast<float>(r.damageDelay) / kDamageDelayDivisor);
    hit.critical = r.critical;
    // The extra argument is the running total, or 0 for a single hit. With 300 damage in 3 hits
    // the target gets 100, 200 and 300.
    SendHit(target, this, 27, hit, count == 1 ? 0 : perHit);
    // The running total of large hits passes the 32-bit range; the message carries 64 bits.
    int64_t total = perHit;
    // The second damage is used only for NPC jobs, jobs above 4000 and job 12; for other jobs it
    // is ignored and the hits are spaced normally.
    const bool secondHand =
        r.secondDamage != 0 && (CGameStateJobs::IsNpcJob(job) || job > 4000 || In(job, {12, 4013, 4035}));
    if (secondHand) {
        // The remaining first-hand hits share one due time, half an interval after the first. The
        // second-hand hit follows at one and three quarter intervals. With 2 hits of 50 and a
        // second damage of 30, the totals are 50, 100 and 130.
        for (int i = 0; i < count - 1; ++i) {
            hit.dueTime = firstDue + kHitInterval / 2;
            total += perHit;
            SendHit(target, this, 27, hit, total);
        }
        hit.value = r.secondDamage;
        hit.dueTime = firstDue + kHitInterval / 4 + kHitInterval + kHitInterval / 2;
        total += r.secondDamage;
        SendHit(target, this, 27, hit, count == 1 ? 0 : total);
        return;
    }
    for (int i = 0; i < count - 1; ++i) {
        hit.dueTime += kHitInterval;
        total += perHit;
        SendHit(target, this, 27, hit, total);
    }
}

// ---------------------------------------------------------------- QueueHit

bool CGameActor::QueueHit(CGameActor* target, int skillId, int damageDelay, int value, int cellX, int cellY,
                          int secondValue) {
    // True tells LaunchSkill that the skill is finished; false lets it continue with the cast
    // state, effects and its own hit.
    if (IsLeftByQueueHit(skillId))
        return false;
    // Without a target only skills 2450 and 739 count as finished, so others still show their
    // cast.
    if (!target)
        return skillId == 2450 || skillId == 739;
    ACTOR_HIT_INFO hit;
    MakeHitInfo(hit, 96, value, plat::TimeMs() + StrikeDelay(m_attackMotion, m_motionDelay),
                static_cast<int>(m_targetId), m_gid, cellX, cellY, -1, -1, secondValue,
                static_cast<float>(damageDelay) / kDamageDelayDivisor);
    SendHit(target, this, 27, hit, 0);
    return true;
}

// ---------------------------------------------------------------- message 37

void CGameActor::LaunchSkill(const ACTOR_SKILL_RECORD& r) {
    const int skill = r.skillId;
    int count = LimitHitCount(r.count);
    // The level value carries the hit count of skill 56; it is limited as every count is, so a
    // large value cannot flood the queue and 0 cannot divide.
    if (skill == 56)
        count = LimitHitCount(r.level);
    m_targetId = static_cast<uint32_t>(r.targetId);
    vector3d aim;
    CGameActor* target = FindLaunchTarget(r.targetId, &aim);
    // The falcon (job sprite) or the warg (in the cart's place) flies at the target.
    if ((skill == 129 || skill == 381) && m_jobSprite)
        m_jobSprite->SendMsg(this, 29, reinterpret_cast<intptr_t>(&aim), 0, 0, 0);
    else if ((skill == 2243 || skill == 2244) && m_cartSprite)
        m_cartSprite->SendMsg(this, 29, reinterpret_cast<intptr_t>(&aim), 0, 0, 0);
    int type = r.actionType;
    // This also overrides the level-based count of skill 56: its level matters only for types 8, 9
    // and 13.
    if (!In(type, {8, 9, 13}))
        count = 1;
    const int perHit = r.damage / count;
    // Other types stop here, after the target id has been stored and the falcon or warg sent out.
    if (!In(type, {4, 5, 6, 8, 9, 13}))
        return;
    // The attack effect flies from the caster when the step goes on past the hit below; a built-in
    // row of the skill that launches the same effect on the caster would show it twice.
    const int attackEffectId = target ? g_skillState.GetSkillAttackEffect(skill) : -1;
    // Type 5 plays the built-in effects before trying the short path. The attack effect is held
    // back from them only for skills that QueueHit leaves, because only those reach the launch
    // further down; for the rest it would otherwise not appear at all.
    if (type == 5) {
        g_skillState.GetSkillEffectWaveBuiltin(skill, r.level, this, target,
                                               IsLeftByQueueHit(skill) ? attackEffectId : -1);
        if (QueueHit(target, skill, r.damageDelay, perHit, r.sourceCellX, r.sourceCellY, r.level))
            return;
    }
    int beginEffect = 0, castState = 0;
    g_skillState.GetSkillBeginEffect(skill, beginEffect, castState);
    SetAttackMotionSpeed(r.attackDelay);
    if (!IsWithoutCastState(skill))
        SetState(castState, 1);
    // Level -2 suppresses the begin effect. Message 44 hands the effect the number of hits.
    if (IsSkillOutsideExclusionSet(skill) && r.level != -2)
        if (CVelEffect* e = LaunchEffect(beginEffect, 0, 0, 0, 0))
            e->SendMsg(nullptr, 44, count, 0, 0, 0);
    // Type 5 has already played its built-in effects above, so repeating the call would double
    // them.
    if (type != 5)
        g_skillState.GetSkillEffectWaveBuiltin(skill, r.level, this, target, attackEffectId);
    // A skill on the caster itself keeps its facing, since the aim would be its own position and
    // give no direction.
    if (target && target != this)
        SetDirectionToward(aim.x, aim.z);
    const int job = GetDisplayJob();
    uint32_t delay = StrikeDelay(m_attackMotion, m_motionDelay);
    if (job == 1016 || job == 1420)
        delay += 192;
    // Without a target the cast has been shown in full, but everything below needs a target to
    // read or send to.
    if (!target)
        return;

    if (attackEffectId > 0)
        if (CVelEffect* e = LaunchEffect(attackEffectId, 0, 0, 0, 0)) {
            e->SendMsg(nullptr, 44, count, 0, 0, 0);
            e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&target->m_pos), 0, 0, 0);
        }
    int attackEffect = g_skillState.GetSkillHitEffect(skill);
    // Levels 2 to 5 select effects 187 to 190, so level 3 gives 188; any other level keeps 186.
    if (attackEffect == 186 && r.level >= 2 && r.level <= 5)
        attackEffect = 185 + r.level;

    // The default is -1 for skills 411 to 472 and from 493 up, and 0 for the rest, including 473
    // to 492. The cases below replace it for single skills, so their order after this line
    // matters.
    int hitEffect = (skill >= 411 && skill <= 472) || skill >= 493 ? -1 : 0;
    if (In(skill, {7, 17, 19}))
        hitEffect = 49;
    else if (In(skill, {14, 15}))
        hitEffect = 51;
    else if (skill == 20)
        hitEffect = 52;
    else if (skill == 54) {
        hitEffect = 152;
        // Skill 54 keeps its looked-up effect only when it carries no damage.
        if (perHit != 0)
            attackEffect = -1;
    } else if ((skill >= 56 && skill <= 59) || skill == 129 || (skill >= 184 && skill <= 189) ||
               In(skill, {347, 397, 654}))
        hitEffect = -1;
    else if (In(skill, {90, 91}))
        hitEffect = 147;
    else if (In(skill, {136, 2022}))
        hitEffect = 0;
    else if (skill == 170)
        type = 10;
    else if (In(skill, {190, 2600, 2602}))
        hitEffect = 180;
    else if (In(skill, {467, 468}))
        hitEffect = 549;

    // Type 10 can only come from skill 170 above, because the earlier filter drops an incoming 10.
    // That change also keeps the skill out of the repeat loop at the end, so it queues one hit.
    int msg = 96;
    if (type == 4 || type == 9)
        msg = 39;
    else if (type == 5 || type == 8)
        msg = 96;
    else if (type == 6)
        msg = 97;
    else if (type == 10)
        msg = 93;
    else if (type == 13)
        msg = 148;

    // These skills land later by a fixed time in milliseconds, added to the strike time and the
    // job's delay.
    if (In(skill, {77, 2219}))
        delay += 500;
    else if (skill == 2220)
        delay += 1000;
    else if (skill == 2221)
        delay += 1500;
    else if (In(skill, {415, 417, 2592, 2593}))
        delay += 300;

    ACTOR_HIT_INFO hit;
    MakeHitInfo(hit, msg, perHit, plat::TimeMs() + delay, static_cast<int>(m_targetId), m_gid, r.sourceCellX,
                r.sourceCellY, hitEffect, attackEffect, 1,
                static_cast<float>(r.damageDelay) / kDamageDelayDivisor);
    // The first two groups pass the hit's damage as the total even for a single hit, where the
    // other skills pass 0. The spread skills also use message 130 instead of 27.
    if (IsSpreadHitSkill(skill))
        SendHit(target, this, 130, hit, perHit);
    else if (In(skill, {273, 371, 2218, 2219, 2220, 2221, 2328, 2329, 2330}))
        SendHit(target, this, 27, hit, perHit);
    else
        SendHit(target, this, 27, hit, count == 1 ? 0 : perHit);

    if (const FlourishRow* f = FindFlourish(skill)) {
        int action = f->action, first = f->first, last = f->last;
        // A duration of -1 is looked up for this actor at launch, so the same row can hold its
        // pose for different times.
        int duration = f->duration == -1 ? g_helperState.GetPoseDuration(m_gid) : f->duration;
        uint8_t ticks = f->ticksPerStep;
        if (In(skill, {266, 267, 2518})) {
            ticks = 10;
            duration = 1100;
            const bool doram = CGameStateJobs::IsDoramJob(job);
            action = doram ? 96 : 88;
            first = doram ? 3 : 4;
            last = doram ? 4 : 5;
        }
        if (ticks)
            SetMotionStepTicks(ticks);
        // A zero duration skips the pose, so rows that only add effects leave the motion from the
        // cast state running.
        if (f->duration != 0)
            StartTimedMotion(static_cast<uint8_t>(action), static_cast<uint8_t>(first),
                             static_cast<uint8_t>(last), static_cast<uint8_t>(action),
                             static_cast<uint8_t>(last), 1, duration, 0);
        if (f->shake)
            ModeMsg(modemsg::kCameraShake, 0, 0, 0);
        if (f->wave)
            PlayWaveAtActor(*this, plat::codepage::K(f->wave).c_str());
        for (const FlourishEffect& fe : f->effects) {
            if (!fe.id)
                continue;
            // The target is known to exist here, since a missing one has returned before the first
            // hit. The owner decides on whom the effect is launched and whose effects are checked
            // for a duplicate.
            CAbleToMakeEffect* owner = fe.onTarget ? static_cast<CAbleToMakeEffect*>(target) : this;
            if (fe.onlyIfAbsent && owner->HasEffect(fe.id))
                continue;
            if (CVelEffect* e = owner->LaunchEffect(fe.id, 0, 0, 0, 0); e && fe.aimed)
                e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&target->m_pos), 0, 0, 0);
        }
    }

    // Other types end after their first hit. Type 6 passes this test, but its count was forced to
    // 1, so the loop does not run for it.
    if (!In(type, {6, 8, 9, 13}))
        return;
    // The running total of large hits passes the 32-bit range; the message carries 64 bits.
    int64_t total = perHit;
    for (int i = 0; i + 1 < count; ++i) {
        // The same record is reused, so due times add up: the third hit of skill 56 comes two
        // intervals and 160 ms after the first.
        hit.dueTime += kHitInterval + (skill == 56 ? 80 : 0);
        total += perHit;
        hit.value = perHit;
        // Only the first hit carries the attack effect, unless a case below sets one again.
        hit.attackEffect = -1;
        // Each further hit of these two skills is paired with a record sent to the caster itself,
        // with message number 108 and effect 122. It is a copy, so the target's record keeps its
        // own values.
        if (In(skill, {136, 2022})) {
            ACTOR_HIT_INFO own = hit;
            own.msgId = 108;
            own.attackEffect = 122;
            SendHit(this, this, 27, own, 0);
            // The loop starts at the second hit, so index 6 is the eighth. The change stays in the
            // reused record for the remaining hits.
            if (i >= 6)
                hit.hitEffect = 1;
        } else if (skill == 272) {
            hit.attackEffect = 122;
        } else if (In(skill, {372, 394})) {
            ACTOR_HIT_INFO own = hit;
            own.msgId = 108;
            SendHit(this, this, 27, own, 0);
        }
        // With 100 per hit and a count of 3, the first send above carried 100 and these carry 200
        // and 300.
        SendHit(target, this, IsSpreadHitSkill(skill) ? 133 : 27, hit, total);
    }
}

// ---------------------------------------------------------------- message 38

void CGameActor::LaunchGroundSkill(const ACTOR_GROUND_SKILL_RECORD& r) {
    const int skill = r.skillId;
    int beginEffect = 0, castState = 0;
    g_skillState.GetSkillBeginEffect(skill, beginEffect, castState);
    CGameMode* mode = Mode();
    // Without a game mode the position stays at x = 0 and z = 0, and the height is taken there.
    vector3d pos{0, 0, 0};
    if (mode)
        mode->CellToWorld(r.cellX, r.cellY, &pos.x, &pos.z);
    pos.y = GroundHeight(pos.x, pos.z);
    // A ground skill has no target actor, so the id of an earlier attack must not remain.
    m_targetId = 0;
    // These skills neither turn the actor nor enter the cast state; they put it on the last motion
    // of action 88. The lower bound keeps the index at 0 when that action has no motions.
    if (In(skill, {83, 5028, 5042})) {
        m_curAction = 88;
        m_curMotion = m_actRes ? std::max(0, m_actRes->GetMotionCount(88) - 1) : 0;
    } else {
        SetDirectionToward(pos.x, pos.z);
        SetState(castState, 1);
    }
    // When this call handles the skill, the table below is skipped, so a skill handled there does
    // not also get its fixed effect here.
    if (g_skillState.GetSkillGroundEffectInfo(skill, pos.x, pos.y, pos.z))
        return;
    // Places a launcher at the ground point that lives 10 longer than the effect's duration. The
    // second argument takes the duration from another effect; 0 means the effect's own.
    const auto launcher = [mode, &pos](int id, int durationOf = 0) {
        if (mode)
            mode->SpawnEffectLauncher(pos, id, GetEffectDurationOf(durationOf ? durationOf : id) + 10, 0);
    };
    // Does nothing while no wave player is set.
    const auto wave = [](const char* name) {
        if (g_actorWavePlayer)
            g_actorWavePlayer(plat::codepage::K(name).c_str(), 0, 0, 0);
    };
    const bool newer = g_sceneState.m_scene.newerEffects != 0;
    // Launches under this actor's id at the ground point, and shows nothing when there is no
    // effect manager.
    const auto manager = [this, &pos](int id) {
        if (g_effectMgr)
            g_effectMgr->LaunchEffect(m_gid, id, pos.x, pos.y, pos.z, 0, -1, false);
    };
    switch (skill) {
    case 21:
        launcher(30);
        return;
    case 69:
    case 694:
        launcher(91);
        return;
    case 70:
        launcher(83);
        return;
    case 79:
        launcher(113);
        return;
    case 83:
        newer ? manager(1163) : launcher(92);
        return;
    case 85:
        newer ? manager(1162) : launcher(90);
        return;
    case 87:
        launcher(74);
        return;
    case 89:
    case 723:
        // Both variants last as long as effect 89, whichever of the two is shown.
        launcher(newer ? 708 : 89, 89);
        return;
    case 91:
        launcher(142);
        return;
    case 92:
        newer ? manager(1161) : launcher(95);
        return;
    case 110:
    case 733:
    case 5006:
        launcher(102);
        return;
    case 111:
    case 459:
        launcher(98);
        return;
    case 115:
        launcher(69);
        return;
    case 130:
        launcher(119);
        // Sends the job sprite to the ground point with the message LaunchSkill uses to send it at
        // a target.
        if (m_jobSprite)
            m_jobSprite->SendMsg(this, 29, reinterpret_cast<intptr_t>(&pos), 0, 0, 0);
        return;
    case 140:
        launcher(124);
        return;
    case 285:
        launcher(225);
        return;
    case 286:
        launcher(236);
        return;
    case 287:
        launcher(237);
        return;
    case 288:
        launcher(238);
        return;
    case 478:
        // Calls the player directly because the helper above passes zeros where this sound needs
        // an offset of -150.
        if (g_actorWavePlayer)
            g_actorWavePlayer("assulter_attack.wav", 0, -150.0f, 0);
        // Levels up to 5 use 497, levels 6 to 9 use 498, and 10 or more use 499.
        launcher(r.level < 6 ? 497 : r.level < 10 ? 498 : 499);
        return;
    case 483:
        wave("effect\\EF_FireWall.wav");
        launcher(223);
        return;
    case 484:
        wave("effect\\wizard_earthspike.wav");
        return;
    case 491:
        LaunchEffect(58, 0, 0, 0, 0);
        return;
    case 521:
        wave("effect\\그라운드.wav");
        return;
    case 538:
        wave("effect\\수둔.wav");
        return;
    case 710:
        LaunchEffect(135, 0, 0, 0, 0);
        wave("effect\\ef_frostdiver.wav");
        return;
    case 717:
        LaunchEffect(1032, 0, 0, 0, 0);
        return;
    case 737:
    case 2321:
        launcher(885);
        launcher(377);
        launcher(377);
        wave("effect\\LG_RAYOFGENESIS.wav");
        return;
    case 2260:
        if (CVelEffect* e = LaunchEffect(791, 0, 0, 0, 0))
            e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&pos), 0, 0, 0);
        return;
    case 2447:
        wave("effect\\wl_jackfrost.wav");
        // Scatters ten copies by whole units, up to 10 either way on x and z, all at the centre's
        // height. The point exists for one pass only, so the effect must read it while handling
        // the message.
        for (int i = 0; i < 10; ++i) {
            vector3d p = pos;
            p.x += static_cast<float>(plat::Random() % 21 - 10);
            p.z += static_cast<float>(plat::Random() % 21 - 10);
            if (CVelEffect* e = LaunchEffect(928, 0, 0, 0, 0))
                e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&p), 0, 0, 0);
        }
        return;
    case 2571:
        manager(1062);
        return;
    case 5028:
        manager(1106);
        return;
    case 5042:
        manager(1112);
        return;
    default:
        return;
    }
}
