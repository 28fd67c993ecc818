// A player character's per-tick work, its states (the ready stance, the head turn shown while
// standing, the two attack motions, arrows of bows) and the messages that set up and change it.
#include "actor/Pc.h"

#include "3dlib/Renderer.h"
#include "actor/GameActorInternal.h"
#include "actor/Player.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "mode/game/GameMode.h"
#include "mode/game/GameCamera.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateEquip.h"
#include "state/GameStateJobs.h"
#include "ui/controls/UIGage.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <initializer_list>

using namespace actor_detail;

namespace {

/// Jobs whose attack picks the second motion at random, whatever the weapon.
constexpr std::initializer_list<int> kRandomSecondAttack = {4046, 4047, 4048, 4225, 4226,
                                                            4238, 4239, 4241, 4243, 4244};

/// Members of the appearance record by their place (1 = first) in each layout.
struct AppearLayout {
    // Places count from 1, so the reader subtracts one: the head style is r[9] in a standing
    // record and r[11] in a walking one. Places used by one kind of record alone, such as cells,
    // direction and posture, are written as plain numbers in OnAppearMsg.
    int gid, job, sex, speed, head, weapon, acc1, bodyState, health, option, extra, shield, acc2, acc3,
        headPal, bodyPal, guild, emblem, valueA, valueB, robe, charId, costume;
};
constexpr AppearLayout kStanding = {1,  2,  3,  7,  10, 11, 12, 14, 15, 16, 17, 18,
                                    19, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30};
// The walking record holds a start time and path cells where the standing one holds a cell and a
// direction. Head to acc1 therefore sit two places later, and from bodyState on the shift is one,
// because the standing posture code at 13 has no counterpart here.
constexpr AppearLayout kWalking = {1,  2,  3,  11, 12, 13, 14, 15, 16, 17, 18, 19,
                                   20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31};

} // namespace

// ---------------------------------------------------------------- per tick

void CPc::PlaceGauge() {
    if (!m_gauge)
        return;
    // Without a renderer the height counts as 480. The drop below the actor is worked out in
    // integers first: 480 gives 12 pixels, 768 gives 19 and 1080 gives 27, before m_pixelRatio
    // scales it.
    const int viewHeight = g_renderer ? g_renderer->GetHeight() : 480;
    m_gauge->Move(m_screenX - 30,
                  m_screenY + static_cast<int>(static_cast<float>(viewHeight * 12 / 480) * m_pixelRatio));
}

// Shared by CPc::OnProcess and CPlayer::OnProcess. An override colour ends once more than 100 ms
// have passed since it was set; the other tint is asked to rise by 8 a channel on each call until
// m_argb reads opaque white.
void CPc::RecoverTint(uint32_t now) {
    if (m_isOverrideColor && now - m_overrideColorTime > 100) {
        m_overrideColor = 0xFFFF0000u;
        m_isOverrideColor = 0;
    }
    if (m_argb != 0xFFFFFFFFu)
        AddArgb(8, 8, 8, 8);
}

// The gauge is placed before the state step, so it uses the screen position left by earlier work.
// The result is that of StepState; the marker messages sent afterwards don't change it.
bool CPc::OnProcess() {
    ProcessOptionEffects();
    ProcessDelayedMsgs();
    UpdateOverheadWindows();
    PlaceGauge();
    UpdateHpGauge();
    const uint32_t now = plat::TimeMs();
    RecoverTint(now);
    const bool result = StepState();
    CWorld* world = World();
    // The marker shows a character the player marked for its homunculus while one is out.
    if (world && g_companionState.m_isHomunPresent && world->IsInIdList(m_gid))
        SendMsg(this, 134, 0, 0, 0, 0);
    else
        SendMsg(this, 135, 0, 0, 0, 0);
    return result;
}

// The part of the tick that CPlayer::OnProcess runs too. Act events are handled after the state
// has advanced, and a pending sound is played once because its flag is cleared straight away.
bool CPc::StepState() {
    const bool result = ProcessState();
    ProcessActEvents();
    if (m_hasPendingSound) {
        PlayWaveAtActor(*this, m_pendingSound.c_str());
        m_hasPendingSound = 0;
    }
    UpdateLookMarker(GetActionSetKind() > 0);
    return result;
}

// Brings the marker in line with the wanted state, so it can be called each tick: an existing
// marker isn't made twice, and a missing one isn't told to end. Option bits 1, 2 and 6 suppress it
// even when show is true.
void CPc::UpdateLookMarker(bool show) {
    if (!show || Bit(m_option, 2) || Bit(m_option, 6) || Bit(m_option, 1)) {
        if (m_lookMarker) {
            m_lookMarker->SendMsg(this, 53, 0, 0, 0, 0);
            m_lookMarker = nullptr;
        }
        return;
    }
    if (m_lookMarker)
        return;
    CGameMode* mode = Mode();
    if (!mode)
        return;
    if (CGameObject* marker = mode->MakeMsgEffect(44, m_pos, m_gid, 1)) {
        // The marker is held both in m_attached and in m_lookMarker. Message 48 from the marker
        // clears the second pointer, which would otherwise be used by the next call here.
        m_attached.push_back(marker);
        marker->SendMsg(this, 50, 0, 0, 0, 0);
        m_lookMarker = marker;
    }
}

// ---------------------------------------------------------------- states

bool CPc::ProcessState() {
    // When the state tick doesn't start, nothing advances and false goes up through StepState to
    // the caller of OnProcess.
    if (!StartStateTick(plat::TimeMs()))
        return false;
    // For motions that run once. Going through SetState lets the stand case see which state was
    // left and choose the ready stance.
    const auto standWhenFinished = [this] {
        if (m_isMotionFinished)
            SetState(ACTOR_STAND, 1);
        return true;
    };
    switch (m_stateId) {
    case ACTOR_ATTACK:
    case 7:
    case 45:
        ProcessMotion();
        return standWhenFinished();
    // There is no way out of this case by a finished motion. The hold is cleared on each tick, so
    // a character frozen when it died still plays its fall.
    case ACTOR_DEAD:
        m_seqKindA = m_seqKindC = 0;
        m_isMotionHeld = 0;
        ProcessMotion();
        return true;
    case ACTOR_SIT:
        ProcessMotion();
        return true;
    case ACTOR_AIMING:
        ProcessMotion();
        // The facing is refreshed when the whole animation time is a multiple of 34, not on each
        // tick. A target that is no longer in the world leaves the last direction in place.
        if (m_targetId && static_cast<int>(GetAnimTime()) % 34 == 0) {
            CWorld* world = World();
            if (CGameActor* target = world ? world->FindActor(static_cast<int>(m_targetId)) : nullptr)
                SetDirectionToward(target->m_pos.x, target->m_pos.z);
        }
        return true;
    case 51:
        ProcessMotion();
        if (m_isMotionFinished)
            m_stateId = ACTOR_ATTACK;
        return true;
    default:
        return CGameActor::ProcessState();
    }
}

// Gives the first action of a group of eight; SetState adds the direction to it. In state 7, for
// example, job 4218 gets 80, job 19 gets 32 and a job in neither list gets 96. States without a
// case give 0.
int CPc::GetPcStateAction(int state) const {
    const int job = GetDisplayJob();
    switch (state) {
    case 0:
        return 32;
    case 6:
        return 16;
    case 7:
        if (In(job, {19, 20, 14, 4042, 4043, 4037, 4046, 4047, 4048, 24, 4225, 4226, 4238, 4228, 4239, 4241,
                     4243, 4244}))
            return 32;
        if (job >= 4218 && job <= 4221)
            return 80;
        return 96;
    case 8:
        return job == 4218 || job == 4220 ? 40 : 96;
    default:
        return 0;
    }
}

void CPc::SetState(int state, int parameter) {
    // Death is final for this method: a dead character leaves that state by other means. A locked
    // state or a request of -1 is ignored as well, before anything is changed.
    if (m_stateId == ACTOR_DEAD || m_isStateLocked || state == -1)
        return;
    // A character still sliding from a hit is put at the end of the slide first, so that the new
    // state starts from the right place. Only the low byte of the parameter is tested.
    if (m_stateId == ACTOR_HIT && (parameter & 0xFF) == 1) {
        m_pos.x = m_slideTargetX;
        m_pos.z = m_slideTargetZ;
    }
    const int base = GetActionSetKind() > 0 ? GetNpcBaseAction(state) : GetPcStateAction(state);
    const int job = GetDisplayJob();
    // Expects m_attackMotion to be set already, since its product with m_motionDelay is handed
    // over as the arrow's timing. Afterwards the strike moves 8 later in that same product: with 6
    // and a delay of 2 the arrow gets 12, m_attackMotion becomes 10 and the product 20. A zero
    // delay skips the division.
    const auto launchArrow = [this](int shooterJob) {
        if (CGameMode* mode = Mode())
            mode->LaunchArrow(m_pos, static_cast<int>(m_targetId), m_attackMotion * m_motionDelay,
                              shooterJob);
        if (m_motionDelay != 0.0f)
            m_attackMotion += 8.0f / m_motionDelay;
    };
    switch (state) {
    case ACTOR_STAND: {
        // The old state has to be read before the base class runs, because the choice of the ready
        // stance below depends on it.
        const int left = m_stateId;
        CGameActor::SetState(ACTOR_STAND, parameter);
        // These tall mounts would leave the camera too far once the rider stands: it comes back
        // to the largest outdoor distance ("/zoom" and the options choose it).
        if (IsLocalPlayer() && In(job, {4047, 4226, 4239, 4241}))
            if (CGameMode* mode = Mode(); mode && mode->m_view) {
                CView& view = *mode->m_view;
                view.m_wantDistance = std::min(view.m_wantDistance, g_maxOutdoorViewDistance);
                view.m_curDistance = std::min(view.m_curDistance, g_maxOutdoorViewDistance);
            }
        // While standing, the frame shown is the head direction rather than a step of an
        // animation, so a turned head survives the change of state.
        m_curMotion = m_headDir;
        if (left == ACTOR_HIT || left == ACTOR_ATTACK || left == ACTOR_AIMING || m_statusExtra != 0)
            SetAction(base, 4, 0);
        break;
    }
    case ACTOR_MOVE:
        m_stateStep = 0;
        // Body states 1 and 2 keep a held motion held; in other body states the hold is dropped,
        // or the new motion would not play. Both attack cases follow the same rule.
        if (m_bodyState != 1 && m_bodyState != 2)
            m_isMotionHeld = 0;
        m_headDir = 0;
        CGameActor::SetState(ACTOR_MOVE, parameter);
        break;
    case ACTOR_ATTACK: {
        m_stateStep = 0;
        if (m_bodyState != 1 && m_bodyState != 2)
            m_isMotionHeld = 0;
        bool second = g_jobState.UsesSecondAttackMotion(job, m_sex, m_weapon);
        if (In(job, kRandomSecondAttack))
            second = plat::Random() % 10 < 7;
        CGameActor::SetState(second ? 9 : ACTOR_ATTACK, parameter);
        // A character's strike comes at its job's and weapon's motion, not at its act's event.
        m_attackMotion = CGameStateJobs::GetMotionBase(job, m_sex, m_weapon, second ? 1 : 0);
        // m_weapon may be an item id or already a view class. Values above 105 are translated,
        // lower ones are passed to the script as they are.
        const int weaponClass = m_weapon > 105 ? CGameStateEquip::GetItemViewId(m_weapon) : m_weapon;
        bool usesArrow = false;
        CLuaScript* lua = DataMainScript();
        // If the script or its function is absent, usesArrow keeps its false and no arrow flies on
        // the weapon's account.
        if (lua && lua->IsFunction("IsItemUsingArrow"))
            LuaCallFunction(lua, "IsItemUsingArrow", "d>b", weaponClass, &usesArrow);
        if (usesArrow)
            launchArrow(0);
        if (CGameStateJobs::IsDoramJob(job) && m_doramArrow == 1)
            launchArrow(job);
        if (second)
            state = 9;
        break;
    }
    case 9:
        m_stateStep = 0;
        if (m_bodyState != 1 && m_bodyState != 2)
            m_isMotionHeld = 0;
        CGameActor::SetState(9, parameter);
        m_attackMotion = CGameStateJobs::GetMotionBase(
            job, m_sex, m_weapon, g_jobState.UsesSecondAttackMotion(job, m_sex, m_weapon) ? 1 : 0);
        // A direct request for the second motion tests two weapon values itself and doesn't ask
        // the script.
        if (m_weapon == 13 || m_weapon == 14)
            launchArrow(0);
        break;
    case ACTOR_SIT:
        NotifyStopped();
        SetAction(base, 4, 1);
        m_isMotionFinished = 1;
        m_curMotion = m_headDir;
        break;
    // A held pose or a sitting character refuses this state. The return skips the common ending,
    // so action, state and start time stay untouched.
    case 7:
        if (m_isPoseHeld == 1 || m_stateId == ACTOR_SIT)
            return;
        SetAction(base, 6, 1);
        SetMotionStepTicks(4);
        if (In(job, {4020, 4021, 4015, 4066, 4073, 15, 4016, 4038, 4070, 4077}))
            StartTimedMotion(96, 0, 0, 96, 0, 1, 400, 0);
        else if (job == 25 || job == 4222)
            StartTimedMotion(96, 2, 5, 96, 5, 1, 1000, 0);
        else if (job == 24 || job == 4228)
            StartTimedMotion(96, 0, 3, 96, 3, 1, 1000, 0);
        m_attackMotion = 6.0f;
        break;
    case ACTOR_AIMING:
        NotifyStopped();
        SetAction(base, 6, 1);
        m_isMotionFinished = 1;
        break;
    default:
        // The base class handles the remaining states completely, hence the return: the ending
        // below would overwrite its action and state.
        CGameActor::SetState(state, parameter);
        return;
    }
    // The direction, 0 to 7, selects one action of the group: base 32 with direction 3 gives
    // action 35.
    m_curAction = Get8Dir(m_rotation) + m_baseAction;
    m_stateId = state;
    m_motionStartTime = plat::TimeMs();
}

// ---------------------------------------------------------------- messages

void CPc::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
    switch (message) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 121:
    case 122:
    case 123:
    case 124:
        if (auto* info = reinterpret_cast<ACTOR_APPEAR_INFO*>(p1))
            OnAppearMsg(message, info->raw, p2);
        return;
    case 34: {
        // The first health message creates the gauge and later ones reuse it. It is placed at once
        // so that it doesn't wait for the next tick to reach the character.
        auto* gauge = dynamic_cast<UIPcGage*>(m_gauge);
        if (!gauge) {
            gauge = new UIPcGage;
            gauge->Create(60, 5);
            g_windowMgr.PushWindow(gauge);
            m_gauge = gauge;
        }
        gauge->SetHp(static_cast<int>(p1), static_cast<int>(p2));
        PlaceGauge();
        return;
    }
    case 35:
        if (m_gauge)
            g_windowMgr.PostDestroyWindow(m_gauge);
        // The window's destruction is only posted, so the pointer is dropped here to keep
        // PlaceGauge and later messages from using it.
        m_gauge = nullptr;
        return;
    case 77:
        return;
    case 48:
        if (sender == m_lookMarker)
            m_lookMarker = nullptr;
        CGameActor::SendMsg(sender, message, p1, p2, p3, p4);
        return;
    case 100:
        if (m_stateId == ACTOR_STAND || m_stateId == ACTOR_SIT)
            m_curMotion = static_cast<int32_t>(p1);
        return;
    case 105:
    case 106:
    case 136: {
        SetSprJob(GetDisplayJob());
        UpdateImf();
        // Weapon values 1 to 104 go directly to the weapon layer; 0 and values from 105 up take
        // the SetWeapon route. The sprite job is refreshed before the equipment and palettes that
        // are put on it.
        const int w = GetWeapon();
        if (w >= 1 && w <= 104)
            SetWeaponLayer(w);
        else
            SetWeapon(w);
        SetShield(m_shield);
        UpdateHeadPalette();
        UpdateBodyPalette();
        return;
    }
    case 114:
        // The two values are stored in the reverse of their order in the message.
        m_timeAttack[0] = static_cast<int32_t>(p2);
        m_timeAttack[1] = static_cast<int32_t>(p1);
        return;
    default:
        CGameActor::SendMsg(sender, message, p1, p2, p3, p4);
        return;
    }
}

// Fills a character from a record in this order: id, place, look, status words, then state or
// path. Messages 3, 4, 121 and 124 describe one that stays put, the other four one that walks.
// From 121 on the look goes in packed form, with a robe.
void CPc::OnAppearMsg(int message, const int32_t* r, intptr_t p2) {
    const bool standing = message == 3 || message == 4 || message == 121 || message == 124;
    const bool packed = message >= 121;
    const AppearLayout& L = standing ? kStanding : kWalking;
    const auto at = [r](int member) { return r[member - 1]; };
    auto* w = const_cast<int32_t*>(r);

    if (In(message, {121, 124, 5, 122, 123}))
        m_bodyCostume = at(L.costume);
    // Messages 3 and 124 leave the actor with the id it already has.
    if (message != 3 && message != 124)
        m_gid = at(L.gid);
    CGameMode* mode = Mode();
    if (standing) {
        if (mode)
            mode->CellToWorld(at(4), at(5), &m_pos.x, &m_pos.z);
        m_pos.y = GroundHeight(m_pos.x, m_pos.z);
        // Direction 0 becomes 180 degrees and direction 6 becomes 450; the angle isn't reduced to
        // one turn here.
        m_rotation = static_cast<float>((at(6) + 4) * 45);
        if (message == 4 || message == 121)
            m_moveSpeed = at(L.speed);
        m_lookValues[0] = at(8);
        m_lookValues[1] = at(9);
        m_lookValues[2] = at(10);
        m_cell[0] = at(4);
        m_cell[1] = at(5);
        m_headDir = at(23);
    } else {
        m_moveSpeed = at(L.speed);
        m_moveStartTime = static_cast<uint32_t>(at(4));
        m_headDir = 0;
    }
    const auto option = static_cast<uint32_t>(at(L.option));
    const int job = GetMountedJob(at(L.job), option);
    // The mounted job is written back into the caller's record, so the record must be writable
    // despite the const parameter.
    w[L.job - 1] = job;
    if (!packed) {
        const int32_t look[10] = {job,        at(L.sex),  at(L.head),   at(L.weapon),  at(L.acc1),
                                  at(L.acc2), at(L.acc3), at(L.shield), at(L.headPal), at(L.bodyPal)};
        SetPcLook(look);
    } else {
        // The two look arrays differ from the eighth entry on: the plain one has the shield there,
        // while this one has the palettes followed by the option word.
        const int32_t look[10] = {
            job,        at(L.sex),  at(L.head),    at(L.weapon),  at(L.acc1),
            at(L.acc2), at(L.acc3), at(L.headPal), at(L.bodyPal), static_cast<int32_t>(option)};
        SetPcLookPacked(look);
        SetRobe(at(L.robe), 0);
    }
    SetStatusState(at(L.bodyState), option, static_cast<uint32_t>(at(L.health)), 0);
    SetStatusExtra(at(L.extra));
    SetGuildEmblem(at(L.guild), at(L.emblem));
    SetStatusValues(at(L.valueA), at(L.valueB));
    if (standing) {
        if (message == 124)
            m_charId = at(L.charId);
        const int code = at(13);
        // Code 1 is dead, 2 sitting and any other value standing. It is applied after look and
        // status, so the chosen action matches the final job.
        SetState(code == 1 ? ACTOR_DEAD : code == 2 ? ACTOR_SIT : ACTOR_STAND, 1);
        if ((message == 4 || message == 121) && p2 == 2 && !Bit(option, 6))
            LaunchEffect(344, 0, 0, 0, 0);
        ShowPartyMarker(at(L.gid));
        if (message == 121)
            m_charId = at(L.charId);
        return;
    }
    // Messages 6 and 122 put the character at the path's start, including its offset within the
    // cell. Messages 5 and 123 leave it where it is drawn.
    if (message == 6 || message == 122) {
        if (mode) {
            int cx = at(5), cy = at(6);
            mode->CellToWorldFine(cx, cy, at(7), at(8), &m_pos.x, &m_pos.z);
        }
        m_pos.y = GroundHeight(m_pos.x, m_pos.z);
    }
    // m_cell takes the destination, not the present cell, as soon as a path exists. Without one,
    // messages 6 and 122 fall back to standing while 5 and 123 keep the current state.
    if (SetupPath(at(5), at(6), at(7), at(8), at(9), at(10), at(L.speed))) {
        m_cell[0] = at(9);
        m_cell[1] = at(10);
        SetState(ACTOR_MOVE, 1);
        m_pathIndex = 0;
    } else if (message == 6 || message == 122) {
        SetState(ACTOR_STAND, 1);
    }
    ShowPartyMarker(at(L.gid));
    if (message == 5 || message == 122 || message == 123)
        m_charId = at(L.charId);
    if (message == 123)
        m_bodyCostume = at(L.costume);
}
