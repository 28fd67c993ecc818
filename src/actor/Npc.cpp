/*
 * Gives non-player actors, from map NPCs and monsters to portals, pets, homunculi and mercenaries,
 * their behaviour on top of CGameActor, mostly chosen by display job and actor kind. SendMsg takes
 * in the appearance data. OnProcess then runs each tick: state and motion first, then companion
 * scripts, gauges, the relation marker and the quest mark. SetState picks the action for a state,
 * and Render draws the result or only refreshes the screen position. The gauges depend on that
 * position, so even render paths that draw nothing must update it.
 */
#include "actor/Npc.h"

#include "3dlib/Renderer.h"
#include "actor/GameActorInternal.h"
#include "actor/MercenaryAI.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateJobs.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateScene.h"
#include "ui/controls/UIGage.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <string>

using namespace actor_detail;

namespace {

// Both ends count, and the whole range lies inside the 6001 to 6052 range that SpriteFolder tests
// after it.
bool IsMercenaryJob(int job) { return job >= 6017 && job <= 6046; }
bool IsWarpOrArea(int job) { return job == NPC_JOB_WARP_PORTAL || job == NPC_JOB_CLICK_AREA; }

// Falls back to 480 without a renderer, which makes the gauge offset computed from it exactly 12
// pixels.
int ScreenHeight() { return g_renderer ? g_renderer->GetHeight() : 480; }

/// The talk key and action of a pet reaction (the extra value 1 to 4).
struct PetReaction {
    int value, talkKind, action;
};
// Looked up by SetState when an actor stands with a pending reaction. The actions are multiples of
// eight because a direction is added afterwards: value 3 gives talk kind 9 and action 56, the
// first of the block 56 to 63.
constexpr PetReaction kPetReactions[] = {{1, 7, 40}, {2, 8, 48}, {3, 9, 56}, {4, 5, 64}};

} // namespace

// Starting the timer at creation makes an effect spot wait one full period before OnProcess first
// repeats its effect.
CNpc::CNpc() : m_effectRepeatTime(plat::TimeMs()) {}

// The two script runners are owned here and deleted directly. The gauges were pushed to the window
// manager, so they are handed back to it for destruction rather than deleted.
CNpc::~CNpc() {
    delete m_homunAI;
    delete m_mercAI;
    m_homunAI = m_mercAI = nullptr;
    if (m_companionGauge) {
        g_windowMgr.PostDestroyWindow(m_companionGauge);
        m_companionGauge = nullptr;
    }
    if (m_npcHpGauge) {
        g_windowMgr.PostDestroyWindow(m_npcHpGauge);
        m_npcHpGauge = nullptr;
    }
}

// ---------------------------------------------------------------- job and sprites

const char* CNpc::SpriteFolder(int job, bool* keepsSprJob) {
    *keepsSprJob = false;
    if (CGameStateJobs::IsNpcJob(job)) {
        *keepsSprJob = true;
        return "NPC\\";
    }
    // Must come before the wider range below: job 6020 satisfies both tests and belongs here,
    // while 6050 satisfies only the second. Neither range sets keepsSprJob, so SetSprJob leaves
    // m_sprJob at 0 for them.
    if (IsMercenaryJob(job))
        return "인간족\\몸통\\";
    if (job >= 6001 && job <= 6052)
        return "homun\\";
    *keepsSprJob = true;
    return "몬스터\\";
}

// An actor with a player job still counts as an NPC when the world knows it under this id and its
// kind is 1 or 6. If there is no world or no such actor, the job alone decides.
bool CNpc::IsNpcActor(int gameId, int job) {
    CWorld* world = World();
    if (const CGameActor* actor = world ? world->FindActor(gameId) : nullptr)
        if (CGameStateJobs::IsPcJob(job) && (actor->m_actorKind == 1 || actor->m_actorKind == 6))
            return true;
    return CGameStateJobs::IsNpcJob(job);
}

void CNpc::SetSprJob(int job) {
    m_sprJob = 0;
    m_shadowZoom = g_jobState.GetNpcLocationRadius(job, false);
    bool keeps = false;
    const char* folder = SpriteFolder(job, &keeps);
    if (keeps)
        m_sprJob = job;
    // A job without a name yields just the folder plus the extension, so the null test protects
    // only the string building, not the file lookup.
    const char* name = g_jobState.GetJobName(job);
    const std::string base = plat::codepage::K(folder) + (name ? name : "");
    SetSpr((base + ".spr").c_str());
    SetAct((base + ".act").c_str());
}

void CNpc::SetJobLook(int job, int sex, int /*flag*/) {
    SetJob(job);
    SetSex(sex);
    m_usePalName = 0;
}

// Portals, click areas and markers swallow the notice. Effect spots do reach the base class here,
// although NotifyMoving holds them back.
void CNpc::NotifyStopped() {
    const int job = GetDisplayJob();
    if (IsWarpOrArea(job) || job == NPC_JOB_MARKER)
        return;
    CGameActor::NotifyStopped();
}

void CNpc::NotifyMoving() {
    const int job = GetDisplayJob();
    if (IsWarpOrArea(job) || job == NPC_JOB_EFFECT_SPOT || job == NPC_JOB_MARKER)
        return;
    CGameActor::NotifyMoving();
}

// ---------------------------------------------------------------- messages

void CNpc::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
    if (message == 4) {
        // The base class handles the appearance first; the fields set below are then laid over its
        // result. With a null p1 only the base class part happens.
        CGameActor::SendMsg(sender, message, p1, p2, p3, p4);
        const auto* info = reinterpret_cast<const ACTOR_APPEAR_INFO*>(p1);
        if (!info)
            return;
        const ACTOR_APPEAR_STAND& r = info->stand;
        if (m_actorKind == 8 || m_actorKind == 9 || m_actorKind == 10)
            m_companionValue = r.companionValue;
        const int job = r.job;
        // The marker job keeps the value 1 although Render never draws it, because its own case
        // there returns before visibility is looked at.
        m_isVisible =
            job == NPC_JOB_WARP_PORTAL || job == NPC_JOB_EFFECT_SPOT || job == NPC_JOB_CLICK_AREA ? 0 : 1;
        SetGuildEmblem(r.guildId, r.emblemVersion);
        return;
    }
    if (message == 34) {
        ShowHpGauge(static_cast<int>(p1), static_cast<int>(p2));
        return;
    }
    // A quest mark that played its one pass is gone: it is forgotten, but its type and value stay,
    // so that the same mark is not made again on every tick.
    if (message == 48 && sender && sender == m_questMark)
        m_questMark = nullptr;
    CGameActor::SendMsg(sender, message, p1, p2, p3, p4);
}

// Makes the gauge on first use and moves it afterwards. The player's own companion gets a gauge
// fed by addresses inside g_companionState, so hp and maxHp are ignored for it and callers may
// pass zeros. For other actors the two values are copied in on each call.
void CNpc::ShowHpGauge(int hp, int maxHp) {
    const int x = m_screenX - 30;
    // Multiplying before dividing matters in integers: a height of 600 gives 7200 / 480 = 15,
    // while 12 / 480 taken first would be 0.
    const int y = ScreenHeight() * 12 / 480 + m_screenY;
    if (g_companionState.IsMyCompanionId(m_gid)) {
        if (!m_companionGauge) {
            auto* gauge = new UIPlayerGage;
            int w = 60, h = 9;
            // The height follows the number of bars: 13 for kind 8 with hp, sp and fullness, 5 for
            // kind 7 with hunger alone, and the default 9 for the hp and sp pair of kinds 9 and
            // 10.
            switch (m_actorKind) {
            case 8:
                gauge->SetHpSource(&g_companionState.m_homunStatus.hp, &g_companionState.m_homunStatus.maxHp);
                gauge->SetSpSource(&g_companionState.m_homunStatus.sp, &g_companionState.m_homunStatus.maxSp);
                gauge->SetThirdSource(&g_companionState.m_homunStatus.fullness,
                                      &g_companionState.m_hungerMax);
                h = 13;
                gauge->m_mode = 8;
                break;
            case 7:
                gauge->SetThirdSource(&g_companionState.m_petHunger, &g_companionState.m_hungerMax);
                h = 5;
                gauge->m_mode = 7;
                break;
            case 9:
                gauge->SetHpSource(&g_companionState.m_mercStatus.hp, &g_companionState.m_mercStatus.maxHp);
                gauge->SetSpSource(&g_companionState.m_mercStatus.sp, &g_companionState.m_mercStatus.maxSp);
                break;
            case 10:
                gauge->SetHpSource(&g_companionState.m_spiritValues[0], &g_companionState.m_spiritValues[1]);
                gauge->SetSpSource(&g_companionState.m_spiritValues[2], &g_companionState.m_spiritValues[3]);
                break;
            default:
                break;
            }
            gauge->Create(w, h);
            g_windowMgr.PushWindow(gauge);
            m_companionGauge = gauge;
        }
        m_companionGauge->Move(x, y);
        return;
    }
    if (!m_npcHpGauge) {
        auto* gauge = new UIPcGage;
        gauge->Create(60, 5);
        g_windowMgr.PushWindow(gauge);
        m_npcHpGauge = gauge;
    }
    m_npcHpGauge->SetHp(hp, maxHp);
    m_npcHpGauge->Invalidate();
    m_npcHpGauge->Move(x, y);
}

// ---------------------------------------------------------------- per tick

bool CNpc::ProcessJobTick(int job) {
    if (job != NPC_JOB_CLICK_AREA) {
        HoldMotionIfStopped();
        ProcessOptionEffects();
    }
    ProcessDelayedMsgs();
    // Any colour other than opaque white is raised by 8 per channel each tick, so a tint or a fade
    // wears off gradually.
    if (job != NPC_JOB_CLICK_AREA && m_argb != 0xFFFFFFFFu)
        AddArgb(8, 8, 8, 8);
    UpdateOverheadWindows();
    return ProcessState();
}

bool CNpc::OnProcess() {
    // A false result ends the tick at once, before any script, gauge or mark is touched.
    if (!ProcessVanish())
        return false;
    const uint32_t now = plat::TimeMs();
    // The difference is taken unsigned and read as signed, so the test survives the wrap of the
    // millisecond counter. A colour set at 1000 is dropped from 1101 on, as exactly 100 ms is not
    // yet enough.
    if (m_isOverrideColor && static_cast<int32_t>(now - (m_overrideColorTime + 100)) > 0) {
        m_overrideColor = 0xFFFF0000u;
        m_isOverrideColor = 0;
    }
    const int job = GetDisplayJob();
    bool result = true;
    if (job == NPC_JOB_EFFECT_SPOT) {
        // For this job the look value is a period in seconds and m_moveSpeed holds the effect
        // number. A look value of 5 launches the effect again once more than 5000 ms have passed.
        const uint32_t period = 1000u * static_cast<uint32_t>(m_lookValues[0]);
        if (static_cast<int32_t>(now - (m_effectRepeatTime + period)) > 0) {
            m_effectRepeatTime = now;
            LaunchEffect(m_moveSpeed, 0, 0, 0, 0);
        }
    } else if (job != NPC_JOB_WARP_PORTAL && job != NPC_JOB_MARKER) {
        result = ProcessJobTick(job);
    }
    if (m_actorKind != 7)
        ProcessActEvents();
    ProcessCompanionScripts();
    // The other scripted companions get their gauge when their script loads; a pet has no script
    // here, so it asks on every tick. Repeats only move the existing gauge.
    if (g_companionState.IsMyPetId(m_gid))
        SendMsg(nullptr, 34, 0, 0, 0, 0);
    PlaceGauges();
    ProcessRelationMarker();
    ProcessQuestMark();
    return result;
}

// Works in steps over several ticks: the first creates the runner, the next loads its script, and
// later ones run it while it is valid. A runner that is still invalid goes through loading again
// on the next tick.
void CNpc::ProcessCompanionScripts() {
    struct Companion {
        bool mine;
        // A reference to the member itself, so that the runner created through this table is
        // stored in the actor and deleted by its destructor.
        CMercenaryAI*& ai;
        int mode;
        int userAI;
    };
    // The user-script switches are the ones "/hoai" and "/merai" flip.
    const Companion companions[] = {
        {g_companionState.IsMyHomunId(m_gid), m_homunAI, 0, g_cmdSwitches.homunUserAI},
        {g_companionState.IsMyMercId(m_gid), m_mercAI, 1, g_cmdSwitches.mercUserAI}};
    for (const Companion& c : companions) {
        if (!c.mine)
            continue;
        if (!c.ai) {
            c.ai = new CMercenaryAI(c.mode);
            continue;
        }
        if (c.ai->IsValid()) {
            c.ai->Process(m_gid);
            continue;
        }
        const char* path = CompanionScriptPath(c.mode, c.userAI != 0);
        // With the user switch on, a missing user script is first filled with a copy of the
        // default one. An existing file is left alone, so the player's edits survive.
        if (c.userAI) {
            if (!plat::fs::IsDirectory("./AI/USER_AI"))
                plat::fs::CreateDirectory("./AI/USER_AI");
            std::vector<uint8_t> script;
            if (!plat::fs::Exists(path) && plat::fs::ReadFile(CompanionScriptPath(c.mode, false), script))
                plat::fs::WriteFileAtomic(path, script.data(), script.size());
        }
        c.ai->LoadScript(path);
        SendMsg(nullptr, 34, 0, 0, 0, 0);
    }
}

// Scales the vertical offset with the actor's distance: at height 480 and a pixel ratio of 1.5 it
// is 18 instead of 12. OnProcess calls this after the steps that may create a gauge, so it
// replaces the unscaled position set by ShowHpGauge.
void CNpc::PlaceGauges() {
    const int x = m_screenX - 30;
    const int y = static_cast<int>(static_cast<float>(ScreenHeight() * 12 / 480) * m_pixelRatio) + m_screenY;
    for (UIWindow* gauge : {static_cast<UIWindow*>(m_companionGauge), static_cast<UIWindow*>(m_npcHpGauge)})
        if (gauge) {
            gauge->Move(x, y);
            gauge->Invalidate();
        }
    UpdateHpGauge();
}

void CNpc::ProcessRelationMarker() {
    const SceneValues& v = g_sceneState.m_scene;
    CWorld* world = World();
    // The first marking switch is the homunculus being out: only then does the world keep the ids
    // the player marks for it.
    const bool marked = (g_companionState.m_isHomunPresent && world && world->IsInIdList(m_gid)) ||
                        (v.markingSwitch2 && v.markedId == m_gid);
    // Sent on every tick in one form or the other, so a marker disappears by itself on the first
    // tick after its condition ends.
    SendMsg(nullptr, marked ? 134 : 135, 0, 0, 0, 0);
}

// Brings the shown mark in line with the mode's table for this actor. The type 9999 means no mark,
// both as a local result and in m_questMarkType.
void CNpc::ProcessQuestMark() {
    if (!IsNpcActor(m_gid, GetDisplayJob()))
        return;
    CGameMode* mode = Mode();
    int type = 9999;
    uint16_t value = 0;
    if (mode) {
        // The quest-mark packet's icon is the mark's type, its type the mark's second value.
        auto it = mode->m_questNpcMarks.find(m_gid);
        if (it != mode->m_questNpcMarks.end()) {
            type = it->second.icon;
            value = static_cast<uint16_t>(it->second.second);
        }
    }
    if (type == 9999) {
        if (m_questMark)
            m_questMark->SendMsg(nullptr, 53, 0, 0, 0, 0);
        m_questMark = nullptr;
        m_questMarkType = 9999;
        return;
    }
    // The mark of this type and value was made: shown still, or ended by itself after its pass.
    if (m_questMarkType == type && m_questMarkValue == value)
        return;
    if (m_questMark)
        m_questMark->SendMsg(nullptr, 53, 0, 0, 0, 0);
    m_questMark = nullptr;
    // Reset before the new mark is made: if making it fails, the stored type cannot match and the
    // next tick tries again.
    m_questMarkType = 9999;
    // Types map to two separate runs of effect kinds: 0 to 5 become 36 to 41, and 6 continues at
    // 60.
    const int kind = type <= 5 ? type + 36 : type + 54;
    // The mode cannot be null here, since without it the type stays 9999 and the function has
    // already returned.
    CGameObject* mark = mode->MakeMsgEffect(kind, m_pos, m_gid, 1);
    if (!mark)
        return;
    // The mark is held twice, in the attached list and in m_questMark. When it is destroyed it
    // sends message 48, on which SendMsg clears the second pointer.
    m_attached.push_back(mark);
    mark->SendMsg(this, 50, 0, 0, 0, 0);
    m_questMark = mark;
    m_questMarkType = static_cast<int16_t>(type);
    m_questMarkValue = value;
}

// ---------------------------------------------------------------- drawing

void CNpc::RegisterArea(const CMatrix& view, float halfW, float up, float down) {
    float x = 0, y = 0, rhw = 0;
    g_renderer->ProjectPoint(m_pos, view, &x, &y, &rhw);
    m_pixelRatio = g_renderer->GetPixelRatio(rhw);
    const float fx = g_renderer->GetXFactor() * m_pixelRatio;
    const float fy = g_renderer->GetYFactor() * m_pixelRatio;
    CPickRect rect;
    rect.x0 = x - halfW * fx;
    rect.x1 = x + halfW * fx;
    rect.y0 = y - up * fy;
    rect.y1 = y + down * fy;
    rect.depth = rhw;
    RegisterPickArea(rect, x, y);
}

void CNpc::Render(const CMatrix& view) {
    if (!g_renderer)
        return;
    const int job = GetDisplayJob();
    switch (job) {
    case NPC_JOB_WARP_PORTAL:
        if (!m_isShown) {
            UpdateScreenPos(view);
            return;
        }
        RegisterArea(view, 50.0f, 50.0f, 50.0f);
        // The shadow, at three times the zoom, is drawn only while effects are switched off.
        if (!g_displayState.m_isEffectOn)
            RenderShadow(view, 3.0f * m_zoom);
        return;
    case NPC_JOB_EFFECT_SPOT:
    case NPC_JOB_MARKER:
        UpdateScreenPos(view);
        return;
    case NPC_JOB_CLICK_AREA:
        // The look values act as full sizes and are halved as integers. The zero puts the lower
        // edge at the projected position, so the area extends only upwards and sideways.
        RegisterArea(view, static_cast<float>(m_lookValues[0] / 2), static_cast<float>(m_lookValues[1] / 2),
                     0.0f);
        return;
    default:
        break;
    }
    if (IsMercenaryJob(job)) {
        if (!m_isVisible)
            return;
        // A body that is not fully opaque casts no shadow, so a fading actor loses it at once.
        if ((m_argb >> 24) == 0xFF)
            RenderShadow(view, m_zoom);
        if (m_isShown) {
            RenderMercenaryBody(view, job);
            return;
        }
        UpdateScreenPos(view);
        return;
    }
    // Hidden monsters show as black silhouettes to a player under status 184.
    if (g_playerState.IsStatusActive(184) && m_actorKind == 5 && !(m_isVisible && m_isShown)) {
        SetArgb(-1, 0, 0, 0);
        RenderBody(view, IsMonster(job));
        return;
    }
    RenderSprite(view, false);
}

void CNpc::RenderSprite(const CMatrix& view, bool copy) {
    if (!m_isVisible) {
        UpdateScreenPos(view);
        return;
    }
    // A copy takes its shadow from the state and ignores transparency; the actor itself does the
    // reverse.
    const bool shadow = copy ? m_stateId != ACTOR_DEAD && m_stateId != ACTOR_SIT : (m_argb >> 24) == 0xFF;
    if (shadow)
        RenderShadow(view, m_zoom);
    if (m_isShown) {
        RenderBody(view, IsMonster(GetDisplayJob()));
        return;
    }
    UpdateScreenPos(view);
}

// ---------------------------------------------------------------- states

void CNpc::SetState(int state, int /*flag*/) {
    if (state == -1)
        return;
    const int job = GetDisplayJob();
    const uint32_t now = plat::TimeMs();
    const auto once = [this](int action) { SetAction(action, 0, 1); };
    const auto loop = [this](int action) { SetAction(action, 0, 0); };
    switch (job) {
    case NPC_JOB_WARP_PORTAL:
        // Keeps both portal sizes at 10 or more: 3 becomes 10, while 25 stays.
        for (int i : {0, 1})
            if (m_lookValues[i] <= 10)
                m_lookValues[i] = 10;
        // The flag limits the portal to one launch over repeated state changes. A portal not yet
        // shown leaves it unset, so a later call can still launch the effect.
        if (!m_isPortalEffectOn && m_isShown) {
            LaunchEffect(321, 0, 0, 0, 0);
            m_isPortalEffectOn = 1;
        }
        break;
    case NPC_JOB_EFFECT_SPOT:
        m_pos.y -= static_cast<float>(m_lookValues[1] * 5);
        break;
    case NPC_JOB_CLICK_AREA:
        m_lookValues[0] *= 2;
        m_lookValues[1] *= 2;
        break;
    case NPC_JOB_MARKER:
        break;
    default: {
        // Such actors play the standing action whatever state was asked for, though the tail still
        // records that state.
        if (IsNpcActor(m_gid, job) && job != 565) {
            loop(0);
            NotifyStopped();
            break;
        }
        // Leaving a hit puts the actor on its slide target at once, so a knockback cut short by
        // the next state still ends in the right place.
        if (m_stateId == ACTOR_HIT) {
            m_pos.x = m_slideTargetX;
            m_pos.z = m_slideTargetZ;
        }
        const bool merc = IsMercenaryJob(job);
        // In these two body states a held motion stays held, even when the actor is told to move
        // or attack.
        const bool held = m_bodyState == 1 || m_bodyState == 2;
        switch (state) {
        case ACTOR_STAND:
            m_isLying = 0;
            m_isPickable = 1;
            loop(0);
            // A pending reaction replaces the looping stand with a single pass. A value outside 1
            // to 4 plays action 40 with talk key 0. Clearing the value below makes the next stand
            // an ordinary one.
            if (m_statusExtra != 0) {
                int key = 0, action = 40;
                const int h = CGameStateCompanions::GetPetHungerLevel(g_companionState.m_petHunger);
                for (const PetReaction& r : kPetReactions)
                    if (r.value == m_statusExtra) {
                        key = g_companionState.MakePetTalkKey(job, r.talkKind, h);
                        action = r.action;
                    }
                once(action);
                if (g_companionState.IsMyPetId(m_gid))
                    ModeMsg(modemsg::kRequest01A9, key, 0, 0);
                m_statusExtra = 0;
                m_isMotionFinished = 0;
                NotifyStopped();
            } else {
                // The talk timer restarts only on entering the stand, so repeated stand orders do
                // not push it back.
                if (m_stateId != ACTOR_STAND)
                    m_petTalkTime = now;
                for (int i : {0, 1})
                    if (g_sceneState.m_scene.followTargetFlags[i])
                        g_sceneState.m_scene.followTargets[i] = 0;
                NotifyStopped();
            }
            break;
        case ACTOR_MOVE:
            if (!held)
                m_isMotionHeld = 0;
            loop(8);
            NotifyMoving();
            break;
        case ACTOR_ATTACK:
            if (!held)
                m_isMotionHeld = 0;
            // Kind 8 picks one of two attack actions with even odds, except job 6052, which has
            // just the one used here.
            if (m_actorKind == 8) {
                if (job == 6052)
                    once(16);
                else
                    once((plat::Random() & 1) == 0 ? 48 : 16);
            } else {
                once(merc ? 80 : 16);
            }
            // Must be set before the launch below, whose delay is this value times m_motionDelay.
            m_attackMotion = static_cast<float>(GetAttackMotion());
            NotifyStopped();
            // Archers and throwers let their missile fly now; it lands at the strike of the motion.
            LaunchRangedAttackObject(static_cast<int>(m_targetId), m_motionDelay * m_attackMotion);
            break;
        case ACTOR_DEAD:
            LieDead();
            m_isPickable = 0;
            once(merc ? 64 : 32);
            NotifyMoving();
            break;
        case ACTOR_HIT:
            // With either value set the hit is dropped: the return skips the tail, so state,
            // action and start time stay as they were.
            if (m_seqKindA || m_seqKindC)
                return;
            if (merc) {
                once(48);
            } else if (m_curAction < 40) {
                once(24);
                NotifyStopped();
            } else {
                ProcessMotion();
                return;
            }
            break;
        case 7:
            if (m_actorKind == 8 || m_actorKind == 10)
                once(40);
            else if (m_actorKind == 9)
                once(16);
            // Tested last so that it wins over the kind: an actor of kind 9 with a mercenary job
            // ends with action 96, not 16.
            if (merc)
                once(96);
            break;
        case 10:
            if (m_bodyState == 2) {
                SendMsg(nullptr, 59, 0, 0, 0, 0);
                SendMsg(nullptr, 62, 0, 0, 0, 0);
            }
            m_isLying = 0;
            once(0);
            // Set after the action, which would clear them: the actor stays on its first frame.
            m_isMotionFinished = 1;
            m_isMotionHeld = 1;
            break;
        default:
            break;
        }
        break;
    }
    }
    // Adds the facing to the first action of a block of eight: base 16 with direction 3 plays 19.
    // Every job passes through here unless a case above returned early.
    m_curAction = m_baseAction + Get8Dir(m_rotation);
    m_stateId = state;
    m_motionStartTime = now;
}
