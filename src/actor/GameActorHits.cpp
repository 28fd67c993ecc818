// Hits on an actor: queued records, the common hit path (number, sound, hit effects, tint,
// flinch), floating numbers one digit a message effect, the miss mark and the death messages.
#include "actor/GameActor.h"

#include "actor/GameActorInternal.h"
#include "actor/MsgEffect.h"
#include "actor/Player.h"
#include "effect/EffectMgr.h"
#include "mode/game/GameMode.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLogin.h"
#include "state/GameStateSprites.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <initializer_list>

using namespace actor_detail;

namespace {

// A hit with this value still gets its sound, effects and flinch, but no number: the hit path
// leaves its sign alone, so it never turns into healing, and message 88 returns when it sees it.
constexpr int kSpecialValue = -29999;
constexpr uint32_t kCriticalColour = 0xFF1E90FFu;

/// Players and their kind: jobs below 45 or above 999 that are not monsters.
bool IsPlayerLike(int job) { return (job < 45 || job > 999) && !IsMonster(job); }

// Looks through the one static status list of the game mode, so the answer is about the local
// player whichever actor asks. Callers therefore test `IsLocalPlayer()` first.
bool PlayerHasStatus(std::initializer_list<int> ids) {
    for (int id : CGameMode::s_statusIds)
        if (In(id, ids))
            return true;
    return false;
}

/// The number, colour, kind and follow-up message a hit shows.
struct NumberPlan {
    int first = 0; ///< a number shown before the main one (0 kind: none)
    uint32_t firstColour = 0;
    // −1 means there is no first number. `OnHitMsg` tests this field and not `first`, so a first
    // number of zero is still drawn.
    int firstKind = -1;
    int firstFollowUp = 0;
    int number = 0;
    uint32_t colour = 0xFFFFFFFFu;
    int kind = 14;
    int followUp = 0;
};

// The order of the tests decides: healing wins over message 93, and that wins over the job.
// `value` arrives already made positive, with its sign in `negative`: a hit of −250 comes as 250
// and true, and gives a green 250 of kind 114.
NumberPlan PlanNumber(int message, const ACTOR_HIT_INFO& rec, int value, bool negative, int displayJob) {
    NumberPlan p;
    if (negative) {
        // Healing floats up as the heal numbers of the zone handlers do: green, in their kind.
        p.number = value;
        p.colour = 0xFF00FF00u;
        p.kind = 114;
    } else if (message == 93) {
        p.number = value;
        p.colour = 0xFFFFFF00u;
        p.kind = 16;
        p.followUp = 92;
    } else if (IsPlayerLike(displayJob)) {
        p.number = value;
        p.colour = 0xFFFF0000u;
        p.kind = 14;
    } else {
        // Monsters and other non-players start from the record's second value in kind 22; the
        // default case below goes back to the plain value in kind 14. For example `msgId` 111 with
        // value 500 and second value 1500 shows 500 in kind 21, then 1500 in kind 22.
        p.number = rec.secondValue;
        p.kind = 22;
        switch (rec.msgId) {
        case 129:
            p.followUp = 131;
            break;
        case 132:
            break;
        case 111:
            p.first = value;
            p.firstColour = rec.critical ? kCriticalColour : 0xFFFFFFFFu;
            p.firstKind = 21;
            p.colour = 0xFFFFFF00u;
            break;
        case 148:
            p.first = value;
            p.firstColour = 0xFFFFFF00u;
            p.firstKind = 16;
            p.firstFollowUp = 92;
            p.colour = 0xFFFFFF00u;
            break;
        default:
            p.number = value;
            p.kind = 14;
            break;
        }
    }
    // Comes last so that it overrides the colour picked above, healing included. It touches the
    // main number only; a first number keeps the colour its case gave it.
    if (rec.critical)
        p.colour = kCriticalColour;
    return p;
}

} // namespace

// Messages with a case in the switch are finished there; the others fall through to the hit path,
// where `p1` must point to a hit record. The path shows its results by sending further messages to
// the same actor (88, 92, 95, 131, 12), so this method is entered again while it runs.
void CGameActor::OnHitMsg(int message, intptr_t p1, intptr_t p2, intptr_t p3) {
    CGameMode* mode = Mode();
    CWorld* world = World();
    switch (message) {
    case 27:
    case 130:
    case 133: {
        const auto* in = reinterpret_cast<const ACTOR_HIT_INFO*>(p1);
        if (!in)
            return;
        // The record is copied because the lines below change it, and the sender's own must stay
        // as it was.
        ACTOR_HIT_INFO rec = *in;
        // A non-zero `p2` is the second value and also picks the message the record carries: 27
        // with `p2` 1500 queues 111. A record already marked 148 keeps that under message 27, and
        // with `p2` zero the record is queued unchanged.
        if (p2 != 0) {
            rec.secondValue = static_cast<int32_t>(p2);
            if (message == 27 && rec.msgId != 148)
                rec.msgId = 111;
            else if (message == 130)
                rec.msgId = 129;
            else if (message == 133)
                rec.msgId = 132;
        }
        QueueDelayedMsg(rec);
        return;
    }
    case 88: {
        if (world && (world->m_isGuildWarMap || world->m_isBattleMap) && !g_loginState.IsAdminAccount(7))
            return;
        int number = static_cast<int>(p1);
        if (number == kSpecialValue)
            return;
        // Under either status the local player sees a made-up number, 10000 to 32000 for a
        // non-negative random value. Only the display changes; the hit path has stored the real
        // value already.
        if (IsLocalPlayer() && PlayerHasStatus({34, 347}))
            number = plat::Random() % 22001 + 10000;
        ShowNumber(number, static_cast<uint32_t>(p2), static_cast<int>(p3));
        return;
    }
    case 89:
        // The hit path sends this to the source of the hit, so the mark is made at the attacker's
        // position and the attacker's miss count rises. The count rises even when the display
        // option is off and no mark is made.
        if (g_displayState.m_bMakeMissEffect && mode) {
            if (CGameObject* marker = mode->MakeMissMarker(m_pos, static_cast<uint32_t>(p1), m_gid)) {
                m_attached.push_back(marker);
                marker->SendMsg(this, 50, 0, 0, 0, 0);
            }
        }
        ++m_missCount;
        return;
    case 28: {
        // A homunculus goes on to the common death below once its windows and status are gone; a
        // mercenary returns here, with its id and state unchanged.
        if (g_companionState.IsMyHomunId(m_gid)) {
            for (int id : {113, 114})
                g_windowMgr.DeleteWindow(id);
            g_companionState.ClearHomunStatus();
            g_companionState.m_homunId = -1;
        } else if (g_companionState.IsMyMercId(m_gid)) {
            for (int id : {125, 126})
                g_windowMgr.DeleteWindow(id);
            g_companionState.ClearMercStatus();
            g_companionState.m_mercId = -1;
            return;
        }
        const int job = GetDisplayJob();
        // From here on `m_gid` no longer holds the id the actor was known by: 1200 becomes 98800.
        // It happens before the queue test, so an actor whose death is put off has the changed id
        // too. A second pass would bring the old id back.
        if (IsMonster(job) || m_actorKind == 9 || CGameStateJobs::IsCompanionJob(job))
            m_gid = 100000 - m_gid;
        // A non-player with hits still queued stays up until they have played: the flag makes the
        // hit path and message 108 send the death message later. Player jobs die at once.
        if (!m_delayedMsgs.empty() && !IsPlayerJob(job)) {
            m_dieAfterHits = 1;
            return;
        }
        SetState(ACTOR_DEAD, 1);
        return;
    }
    case 98:
        m_stateId = 0;
        m_isLying = 0;
        m_isPickable = 1;
        SetState(ACTOR_STAND, 1);
        return;
    case 108:
        SetState(ACTOR_ATTACK, 1);
        m_attackMotion = static_cast<float>(GetAttackMotion());
        NotifyStopped();
        m_motionStartTime = plat::TimeMs();
        m_curMotion = 4;
        SetMotionDelay(1.0f);
        // The direction is added on top, so `m_curAction` must hold an action without direction
        // here; adding it twice would give another action.
        m_curAction += Get8Dir(m_rotation);
        // The limit is two and not zero, so one record may still be in the queue when the death
        // message goes out.
        if (m_dieAfterHits && m_delayedMsgs.size() < 2)
            SendMsg(this, 12, 0, 0, 0, 0);
        return;
    case 126:
        LaunchEffect(336, 0, 0, 0, 0);
        return;
    default:
        break;
    }

    // The hit path: 26, 39, 93, 94, 96, 97, 111, 129, 132, 148.
    const auto* rec = reinterpret_cast<const ACTOR_HIT_INFO*>(p1);
    if (!rec)
        return;
    // Only picks the tint; it is switched on further down, for a hit with a non-zero value. Other
    // messages leave the last colour in place.
    if (message == 96 || message == 97) {
        m_overrideColor = 0xFFFF0000u;
        if (rec->attackEffect == 198)
            m_overrideColor = 0xFF042BA4u;
        else if (rec->attackEffect == 184)
            m_overrideColor = 0xFF505050u;
    }
    int value = rec->value;
    // The slide target is the cell the hit came from. Without a mode, or with −1 in either
    // coordinate, it is the actor's own place, so there is no distance to slide.
    if (mode && rec->sourceCellX != -1 && rec->sourceCellY != -1)
        mode->CellToWorld(rec->sourceCellX, rec->sourceCellY, &m_slideTargetX, &m_slideTargetZ);
    else {
        m_slideTargetX = m_pos.x;
        m_slideTargetZ = m_pos.z;
    }
    CGameActor* player = WorldPlayer();
    CGameActor* source = nullptr;
    // The local player is matched by account id before the world is asked. The source can stay
    // null; then the struck actor's own job stands in, the weapon is −1 and no miss mark appears.
    if (player && static_cast<uint32_t>(rec->sourceId) == g_identityState.m_accountId)
        source = player;
    else if (world)
        source = world->FindActor(rec->sourceId);
    const int sourceJob = source ? source->GetDisplayJob() : GetDisplayJob();
    const int sourceWeapon = source ? source->GetWeapon() : -1;
    if (message == 94)
        value = 0;
    bool negative = false;
    if (value < 0 && value != kSpecialValue) {
        value = -value;
        negative = true;
    }
    const int job = GetDisplayJob();
    // Zero means nothing landed: message 94 hangs its own mark on this actor, other messages have
    // the source show a miss. If the local player has status 19 or 104 and the source is not
    // player-like, effect 336 plays instead and the source's miss count stays.
    if (value == 0) {
        if (message == 94) {
            SendMsg(this, 95, 0, 0, 0, 0);
        } else if (source) {
            uint32_t colour = 0xFFFFFFFFu;
            bool skip = false;
            if (IsPlayerLike(source->GetDisplayJob())) {
                colour = 0xFFFF0000u;
            } else if (IsLocalPlayer() && PlayerHasStatus({19, 104})) {
                SendMsg(this, 126, 0, 0, 0, 0);
                skip = true;
            }
            if (!skip)
                source->SendMsg(this, 89, colour, 0, 0, 0);
        }
    } else {
        // The null test matters: without a world player an unknown source would compare equal to
        // it.
        if (source && source == player)
            m_lastPlayerDamage = value;
        else
            m_missCount = 0;
        m_overrideColorTime = plat::TimeMs();
        // −2 turns the tint off and also skips the hit sound; the effect and the number still
        // follow.
        if (rec->attackEffect == -2) {
            m_isOverrideColor = 0;
        } else {
            m_isOverrideColor = 1;
            std::string sound;
            if (message == 96 || message == 97) {
                sound = g_spriteState.GetWeaponHitSound(-1);
            } else if (IsPlayerJob(job)) {
                sound = g_spriteState.GetBodyHitSound(job);
            } else {
                int weapon = sourceWeapon;
                // For these jobs only the low 16 bits of the weapon value count: 0x04B504B1
                // becomes 0x04B1, which is 1201. Being above 1000 it is then turned into a view
                // id; smaller values go to the sound lookup as they are.
                if (In(sourceJob, {12, 4013, 4035, 4059, 4065, 4101}))
                    weapon &= 0xFFFF;
                if (weapon > 1000)
                    weapon = CGameStateEquip::GetItemViewId(weapon);
                sound = g_spriteState.GetWeaponHitSound(weapon);
            }
            if (!sound.empty())
                PlayWaveAtActor(*this, sound.c_str());
        }
        if (CVelEffect* e = LaunchEffect(rec->hitEffect, 0, 0, 0, 0))
            e->SendMsg(nullptr, 44, 1, 0, 0, 0);
        // This id turns the actor a quarter instead of launching an effect. One subtraction is
        // enough for a rotation below 360: 300 becomes 390, then 30.
        if (rec->attackEffect == 122) {
            m_rotation += 90.0f;
            if (m_rotation >= 360.0f)
                m_rotation -= 360.0f;
        } else if (rec->attackEffect != -2 && rec->attackEffect != -1) {
            // The effect manager is tried first; the actor launches the effect itself only when
            // the manager is absent or returns nothing, so the effect does not play twice.
            CEffect* managed =
                g_effectMgr ? g_effectMgr->LaunchEffect(m_gid, rec->attackEffect, 0, 0, 0, 0, -1, false)
                            : nullptr;
            if (!managed)
                if (CVelEffect* e = LaunchEffect(rec->attackEffect, 0, 0, 0, 0)) {
                    e->SendMsg(nullptr, 44, 1, 0, 0, 0);
                    if (source && (rec->attackEffect == 216 || rec->attackEffect == 217))
                        e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&source->m_pos), 0, 0, 0);
                }
        }
        const NumberPlan plan = PlanNumber(message, *rec, value, negative, job);
        if (plan.firstKind != -1) {
            SendMsg(this, 88, plan.first, static_cast<intptr_t>(plan.firstColour), plan.firstKind, 0);
            if (plan.firstFollowUp)
                SendMsg(this, plan.firstFollowUp, 0, 0, 0, 0);
        }
        SendMsg(this, 88, plan.number, static_cast<intptr_t>(plan.colour), plan.kind, 0);
        if (plan.followUp)
            SendMsg(this, plan.followUp, 0, 0, 0, 0);
        if (!negative) {
            const bool playerJob = IsPlayerJob(job);
            // The dead do not flinch, nor does anyone from messages 39 and 97. A player job in the
            // middle of an attack is not interrupted, while a monster is.
            const bool flinch = m_stateId != ACTOR_DEAD && message != 39 && message != 97 &&
                                (!playerJob || m_stateId != ACTOR_ATTACK);
            if (flinch) {
                SetState(ACTOR_HIT, 1);
                const float m = rec->motionValue;
                // Up to 1 the value sets the motion delay, as a factor for player jobs (a delay of
                // 4 with 0.5 gives 2) and directly for others. Above 1 it is a repeat count.
                if (m <= 1.0f)
                    SetMotionDelay(playerJob ? m_motionDelay * m : m);
                else
                    m_repeatCount = m;
            }
        }
    }
    // Reached by zero hits as well, so a miss at the end of the queue still lets a postponed death
    // happen.
    if (m_dieAfterHits && m_delayedMsgs.size() < 2)
        SendMsg(this, 12, 0, 0, 0, 0);
}

void CGameActor::ClearKindNumbers() {
    CGameMode* mode = Mode();
    for (auto it = m_attached.begin(); it != m_attached.end();) {
        auto* e = dynamic_cast<CMsgEffect*>(*it);
        if (!e || e->m_kind != 22) {
            ++it;
            continue;
        }
        ForgetAttached(e);
        e->SendMsg(this, 24, 0, 0, 0, 0);
        e->m_master = nullptr; // unlinked: it must not report to this actor when it ends
        if (mode)
            std::erase(mode->m_numberList, static_cast<CGameObject*>(e));
        // `ForgetAttached` has erased the node `it` stood on, so the walk starts over. It ends
        // because each restart finds one entry fewer.
        it = m_attached.begin();
    }
}

// Builds the number from the lowest digit up. For 1234 there are four digits, and 4, 3, 2, 1 get
// the offsets 12, 4, −4, −12, which centres the number. Values are held to 0 through 999999, so a
// negative one shows as 0.
void CGameActor::ShowNumber(int number, uint32_t colour, int kind) {
    CGameMode* mode = Mode();
    CWorld* world = World();
    if (!mode || !world)
        return;
    const int n = std::clamp(number, 0, 999999);
    int count = 1;
    for (int limit : {10, 100, 1000, 10000, 100000})
        if (n >= limit)
            ++count;
    // The older digits go first, so that two totals of kind 22 do not lie over each other.
    if (kind == 22)
        ClearKindNumbers();
    int rest = n;
    for (int i = 0; i < count; ++i) {
        auto* digit = new CMsgEffect;
        world->m_objectList.push_back(digit);
        digit->m_argb = colour;
        digit->SendMsg(nullptr, 22, m_gid, kind, 0, 0);
        vector3d pos = m_pos;
        digit->SendMsg(nullptr, 64, reinterpret_cast<intptr_t>(&pos), rest % 10, 4 * count - 4 - 8 * i, 0);
        digit->SendMsg(this, 50, 0, 0, 0, 0);
        if (kind == 22)
            digit->m_zoom = 0.5f;
        // The same raw pointer now sits in the world's list, this one and `m_attached`.
        // `ClearKindNumbers` takes it out of the last two and leaves it in the world's.
        mode->m_numberList.push_back(digit);
        m_attached.push_back(digit);
        rest /= 10;
    }
}
