/*
 * Gives actors their shared behaviour: the job and sprite they are drawn with, their paths and
 * colour, the windows that float over them, their sounds, and the effects tied to hats and levels.
 * The stored job and the option word go through actor_jobs to the display job, on which the look,
 * height and action choices rest. Overhead windows are destroyed through the window manager, after
 * which the actor drops its pointer. Mode, World and WorldPlayer give null while there is no game
 * mode, so their callers test the result.
 */
#include "actor/GameActor.h"

#include "3dlib/Renderer.h"
#include "actor/ActorJobs.h"
#include "actor/GameActorInternal.h"
#include "actor/Player.h"
#include "app/SoundMgr.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "effect/EffectMgr.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "res/ActRes.h"
#include "res/Attr.h"
#include "state/GameStateClock.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLevels.h"
#include "state/GameStateOptionBits.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateScene.h"
#include "ui/UIWindow.h"
#include "ui/controls/UIGage.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/SignBoard.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace {

void PlayWaveThroughSoundMgr(const char* name, float x, float y, float z) {
    if (g_soundMgr)
        g_soundMgr->PlayWave(name, x, y, z, 250, 40, 1.0f);
}

// The attack delay that maps to full motion speed.
constexpr int kAttackDelayLimit = 432;

bool InList(int v, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

} // namespace

// PlayWaveAtActor calls through this pointer, so another function can take the place of the sound
// manager; null turns these sounds off.
void (*g_actorWavePlayer)(const char*, float, float, float) = PlayWaveThroughSoundMgr;
int g_playerPoisonShown = 0;
uint8_t g_statusChangeCount = 0;

namespace actor_detail {

// True means the message was one of 0 to 3 and is dealt with; false leaves it to the caller.
bool CopyFadeMsg(CGameActor& copy, uint32_t& fadeStep, int message, intptr_t p1, intptr_t p2, intptr_t p3) {
    switch (message) {
    case 0:
        copy.SetArgb(180, static_cast<int>(p1), static_cast<int>(p2), static_cast<int>(p3));
        // A step has the layout of the colour word, with its amount in the alpha byte: 0x08000000
        // takes 8 from alpha and leaves red, green and blue alone.
        fadeStep = 0x08000000u;
        return true;
    case 1: {
        // The old alpha is masked by p1, not replaced: 180 (0xB4) with p1 0x7F leaves 0x34, which
        // is 52, while p1 255 changes nothing.
        const uint32_t alpha = (copy.m_argb >> 24) & static_cast<uint32_t>(p1) & 0xFFu;
        copy.m_argb = (copy.m_argb & 0x00FFFFFFu) | (alpha << 24);
        fadeStep = static_cast<uint32_t>(p2) << 24;
        return true;
    }
    case 2:
        return true;
    case 3:
        copy.m_isMotionHeld = 1;
        return true;
    default:
        return false;
    }
}

bool HalluFadeTick(CGameActor& copy, uint32_t fadeStep, int frame) {
    // Alpha is the top byte, so comparing whole words compares alpha first. Stopping here keeps
    // the subtraction from wrapping round: from 180 in steps of 8, alpha reaches 4 after 22 steps
    // and the next call returns false. A step of 0 never gets there.
    if (copy.m_argb < fadeStep)
        return false;
    if (frame == 110)
        copy.LaunchEffect(793, 0, 0, 0, 0);
    // The fade begins after frame 105 and moves on every fourth frame: 108, 112, 116 and so on.
    if (frame > 105 && frame % 4 == 0)
        copy.m_argb -= fadeStep;
    return true;
}

// Takes over place, zoom and pose but not m_argb, so the copy's own fade is not overwritten by the
// source's colour.
void CopyPose(CGameActor& copy, const CGameActor& source) {
    copy.m_pos = source.m_pos;
    copy.m_pixelRatio = source.m_pixelRatio;
    copy.m_xOffset = source.m_xOffset;
    copy.m_zoom = source.m_zoom;
    copy.m_baseAction = source.m_baseAction;
    copy.m_curAction = source.m_curAction;
    copy.m_curMotion = source.m_curMotion;
    copy.m_isOnTop = source.m_isOnTop;
    copy.m_isLying = source.m_isLying;
    copy.m_isOverrideColor = source.m_isOverrideColor;
    copy.m_depthBias = source.m_depthBias;
    copy.m_angleOffset = source.m_angleOffset;
}

CGameMode* Mode() { return CurrentGameMode(); }

CWorld* World() {
    CGameMode* mode = CurrentGameMode();
    return mode ? mode->m_world : nullptr;
}

CGameActor* WorldPlayer() {
    CWorld* world = World();
    return world ? world->m_player : nullptr;
}

// A result of 0 can mean that there is no mode as well as that the mode answered 0.
int ModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) {
    CGameMode* mode = Mode();
    return mode ? static_cast<int>(mode->SendMsg(message, a, b, c)) : 0;
}

// Falls back to height 0 when there is no world or the world has no height data.
float GroundHeight(float x, float z) {
    CWorld* world = World();
    return world && world->m_attr ? world->m_attr->GetHeight(x, z) : 0.0f;
}

bool IsMonster(int job) { return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999); }

} // namespace actor_detail

using namespace actor_detail;

void PlayWaveAtActor(const CGameActor& actor, const char* name) {
    const CGameActor* player = WorldPlayer();
    if (!player || !g_actorWavePlayer)
        return;
    // The place is given relative to the player, with the height left at 0, so only the distance
    // on the ground plane counts.
    g_actorWavePlayer(name, actor.m_pos.x - player->m_pos.x, 0.0f, actor.m_pos.z - player->m_pos.z);
}

// ---------------------------------------------------------------- life

CGameActor::CGameActor() {
    const uint32_t now = plat::TimeMs();
    // Both ends lie in the past, so a new actor's progress time already counts as over.
    m_progressEnd = now - 5000;
    m_progressStart = now - 10000;
    // A new walker's first tick covers only the time since it was made, not the whole clock.
    m_lastProcessTime = now;
    m_lastProcessTick = g_clockState.GetServerTick();
    // Every actor can be clicked from its first frame: only dying, lying down and some states
    // take it away (skill objects start unpickable in their own constructor).
    m_isPickable = 1;
}

CGameActor::~CGameActor() {
    // The companion AI objects belong to the companion issue's classes; nothing here creates them.
    m_homunAI = m_mercAI = nullptr;
    // The loop variable is a reference to the pointer, so setting it to null clears the member
    // itself and not a copy.
    for (UIWindow*& w : m_overheadWnds)
        if (w) {
            g_windowMgr.PostDestroyWindow(w);
            w = nullptr;
        }
    if (m_hpGauge) {
        g_windowMgr.PostDestroyWindow(m_hpGauge);
        m_hpGauge = nullptr;
    }
    if (m_emblemWnd && g_partyState.IsGuildWarMap()) {
        g_windowMgr.PostDestroyWindow(m_emblemWnd);
        m_emblemWnd = nullptr;
    }
    // Moved out first, so that an attached object which turns back to this actor while handling
    // message 49 does not change the list being walked.
    const std::list<CGameObject*> attached = std::move(m_attached);
    m_attached.clear();
    for (CGameObject* o : attached)
        o->SendMsg(nullptr, 49, 0, 0, 0, 0);
    DeleteWordDisplayWnd();
}

// ---------------------------------------------------------------- job and look

int CGameActor::GetDisplayJob() const { return actor_jobs::DisplayJob(m_job, m_option, m_transformFlag); }

// The order matters. A mounted id is first brought back to its base, such as 4014 to 4008, because
// GetDisplayJob reads m_job. The old job's aura effects are then removed before
// RefreshJobStateEffect decides whether the new job has one.
void CGameActor::SetJob(int job) {
    m_job = actor_jobs::StoredJob(job);
    SetSprJob(GetDisplayJob());
    RemoveAuraEffects();
    RefreshJobStateEffect();
}

int CGameActor::GetMountedJob(int job, uint32_t option) { return actor_jobs::MountedJob(job, option); }

int CGameActor::GetMountKind() const { return actor_jobs::MountKind(GetDisplayJob()); }

int CGameActor::GetPcBaseAction(int state) {
    const int job = GetDisplayJob();
    // The weapon is looked up only for ACTOR_TIMED_POSE; for other states the && stops before it.
    const bool second =
        state == ACTOR_TIMED_POSE && g_jobState.UsesSecondAttackMotion(job, m_sex, GetWeapon());
    return actor_jobs::PcBaseAction(state, job, second);
}

int CGameActor::GetNpcBaseAction(int state) { return actor_jobs::NpcBaseAction(state); }

// An entry of -1 is unset. Entry 3 comes before everything, even the local player's own kind;
// other actors then try 2 and 1, and entry 0 is returned as it is, even when it is -1.
int CGameActor::GetActionSetKind() const {
    if (m_actionSetKinds[3] != -1)
        return m_actionSetKinds[3];
    if (IsLocalPlayer())
        return g_playerState.GetActionSetKind();
    if (m_actionSetKinds[2] != -1)
        return m_actionSetKinds[2];
    if (m_actionSetKinds[1] != -1)
        return m_actionSetKinds[1];
    return m_actionSetKinds[0];
}

bool CGameActor::IsPlayerJob(int job) { return CGameStateJobs::IsPcJob(job); }

bool CGameActor::IsLocalPlayer() const { return static_cast<uint32_t>(m_gid) == g_identityState.m_accountId; }

// The local player's effects stay visible whatever the option word says; for anyone else one of
// the three option bits is enough to hide them.
bool CGameActor::EffectsVisible() const {
    if (IsLocalPlayer())
        return true;
    return !CGameStateOptionBits::IsOptionBit1(m_option) && !CGameStateOptionBits::IsOptionBit2(m_option) &&
           !CGameStateOptionBits::IsOptionBit6(m_option);
}

// Without a gauge both values are -1, which a caller can tell from a gauge that stands at 0.
void CGameActor::GetHpGaugeValues(int* current, int* maximum) const {
    *current = m_hpGauge ? m_hpGaugeValues[0] : -1;
    *maximum = m_hpGauge ? m_hpGaugeValues[1] : -1;
}

int CGameActor::GetStrHeightAdjust() const {
    const int job = GetDisplayJob();
    if (!CGameStateJobs::IsPcJob(job) && !CGameStateJobs::IsNpcJob(job) && !IsLocalPlayer())
        return 0;
    const bool mounted = GetMountKind() != 0;
    if (CGameStateJobs::IsBabyJob(job))
        return mounted ? 10 : -20;
    if (CGameStateJobs::IsDoramJob(job))
        return mounted ? -40 : -30;
    return mounted ? 30 : 0;
}

// The ids in these first two lists are settled before anything else, so m_specialBodyState makes a
// difference only for the remaining jobs.
int CGameActor::GetEffectHeightOffset() const {
    const int d = GetDisplayJob();
    if (InList(d, {4044, 4109, 4110, 4111, 4112, 4036}))
        return 4;
    if ((d >= 4080 && d <= 4095) || InList(d, {13, 21, 4014, 4022}))
        return 6;
    if (!CGameStateJobs::IsPcJob(d) && !CGameStateJobs::IsNpcJob(d) && !IsLocalPlayer())
        return 0;
    const bool special = m_specialBodyState != 0;
    if (CGameStateJobs::IsBabyJob(d))
        return special ? 4 : -1;
    if (CGameStateJobs::IsDoramJob(d))
        return special ? -3 : -2;
    return special ? 6 : 0;
}

int CGameActor::GetHeadEffectOffset() const {
    const int d = GetDisplayJob();
    if (!CGameStateJobs::IsPcJob(d) && !CGameStateJobs::IsNpcJob(d) && !IsLocalPlayer())
        return 0;
    const bool special = m_specialBodyState != 0;
    if (CGameStateJobs::IsBabyJob(d))
        return special ? 10 : -20;
    if (CGameStateJobs::IsDoramJob(d))
        return special ? -40 : -30;
    return special ? 30 : 0;
}

// ---------------------------------------------------------------- virtual defaults

int CGameActor::Get8Dir(float rotation) {
    float a = 0;
    if (!CameraRelativeAngle(rotation, &a))
        return 0;
    const int j = GetDisplayJob();
    const bool upright = (CGameStateJobs::IsPcJob(j) && InList(m_baseAction, {0, 8, 16})) ||
                         (j >= 46 && j <= 999 && m_baseAction == 0) ||
                         (CGameStateJobs::IsMercenaryJob(j) && InList(m_baseAction, {0, 8, 16}));
    // Upright poses round to the nearest direction, others cut down to the one below: 30 degrees
    // gives (30 + 22.5) / 45 = 1 here but 30 / 45 = 0 below. An angle of 350 would round to 8,
    // which is no direction, so the top of the circle is sent to 0 first.
    if (upright)
        return a < 22.5f || a > 337.5f ? 0 : static_cast<int>((a + 22.5f) / 45.0f);
    return static_cast<int>(a / 45.0f);
}

void CGameActor::SetAction(int action, int ignored, int playMode) {
    // For actor kind 7 an action beyond the loaded resource is ignored, and the current one goes
    // on.
    if (m_actorKind == 7 && m_actRes && action >= m_actRes->GetActionCount())
        return;
    CRenderObject::SetAction(action, ignored, playMode);
    // Every accepted action resets these two, so a caller that wants a fixed facing or an attack
    // motion has to set it after SetAction, not before.
    m_isFixedFacing = 0;
    m_attackMotion = -1.0f;
}

// Finds the first motion whose event is named "atk". Without one it takes the last motion but one,
// such as 6 of 8, and 0 when there is a single motion or none.
int CGameActor::GetAttackMotion() {
    if (!m_actRes)
        return 0;
    const int count = m_actRes->GetMotionCount(m_curAction);
    for (int i = 0; i < count; ++i) {
        const int event = m_actRes->GetMotion(m_curAction, i).m_eventId;
        if (event != -1 && m_actRes->GetEventName(event) == "atk")
            return i;
    }
    return count > 1 ? count - 2 : 0;
}

CRenderObject* CGameActor::MakeCorpse() {
    CGameMode* mode = Mode();
    if (!mode)
        return nullptr;
    CRenderObject* corpse =
        mode->MakeCorpse(m_pos, GetActName(), GetSprName(), m_baseAction, m_curMotion, m_rotation);
    // The corpse keeps its own sprite job unless this actor has one above 0.
    if (corpse && m_sprJob > 0)
        corpse->m_sprJob = m_sprJob;
    return corpse;
}

// The speed is the delay divided by 432 and capped at 1: a delay of 216 gives 0.5, and 432 or more
// gives 1.
void CGameActor::SetAttackMotionSpeed(int delay) {
    const float x =
        static_cast<float>(std::min(delay, kAttackDelayLimit)) / static_cast<float>(kAttackDelayLimit);
    m_motionSpeed = m_attackMotionSpeed = x;
}

int CGameActor::GetTalkRadius() {
    int radius = 0;
    CLuaScript* lua = DataMainScript();
    // A missing script, a missing function and a failed call all count as radius 0.
    if (!lua || !lua->IsFunction("GetNpcLocationRadius") ||
        !LuaCallFunction(lua, "GetNpcLocationRadius", "d>d", GetDisplayJob(), &radius))
        return 0;
    return radius;
}

// ---------------------------------------------------------------- paths

bool CGameActor::SetupPath(int startX, int startY, int startSubX, int startSubY, int goalX, int goalY,
                           int speed) {
    // During a replay the speed value is scaled by the replay's time scale, and both searches
    // below use the scaled one.
    int s = speed;
    if (g_replayPlaying)
        if (CReplayMgr* replay = CReplayMgr::GetInstance())
            s = static_cast<int>(static_cast<float>(speed) * replay->GetTimeScale());
    bool ok =
        g_pathFinder.FindPath(m_moveStartTime, startX, startY, startSubX, startSubY, goalX, goalY, s, m_path);
    // The difference below is taken unsigned and read as signed, so it holds when the tick counter
    // wraps: an end time of 0xFFFFFFF0 and a present tick of 0x10 give 32, and the route counts as
    // over.
    const uint32_t now = g_clockState.GetServerTick();
    // A route that would already be over by now is walked faster from now on.
    if (ok && static_cast<int32_t>(now - m_path.GetEndTime()) >= 0) {
        // The second search starts from the present tick with ten thirteenths of the speed value,
        // so 150 becomes 115. Its result replaces the first, and a failure now is what the caller
        // sees.
        m_moveStartTime = now;
        // The speed comes from the server as any int: a tenfold one is taken in 64 bits.
        ok = g_pathFinder.FindPath(m_moveStartTime, startX, startY, startSubX, startSubY, goalX, goalY,
                                   static_cast<int>(int64_t{s} * 10 / 13), m_path);
    }
    return ok;
}

// Only movement on the ground plane is added; a change of height does not count.
void CGameActor::AddWalkDistance(const vector3d& oldPos) {
    const float dx = m_pos.x - oldPos.x, dz = m_pos.z - oldPos.z;
    m_walkDistance += std::sqrt(dx * dx + dz * dz);
}

void CGameActor::AddArgb(int a, int r, int g, int b) {
    if (m_isColorLocked)
        return;
    // Listed from the lowest byte of the colour word upwards, so that index i goes with the shift
    // by 8 * i.
    const int deltas[4] = {b, g, r, a};
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        // Each channel is limited by itself, so none carries into its neighbour: 250 plus 20 stays
        // at 255.
        const int v = std::clamp(static_cast<int>((m_argb >> (8 * i)) & 0xFF) + deltas[i], 0, 255);
        out |= static_cast<uint32_t>(v) << (8 * i);
    }
    m_argb = out;
}

// This only sets the hold; leaving body state 1 or 2 does not release it here.
void CGameActor::HoldMotionIfStopped() {
    if (m_bodyState == 1 || m_bodyState == 2)
        m_isMotionHeld = 1;
}

void CGameActor::ProcessOptionEffects() {
    CGameMode* mode = Mode();
    if (mode && g_frameTicks > 0 && m_wasDrawn == 1) {
        m_renderFlags = 0;
        m_wasDrawn = 0;
    }
    if (m_option == 0) {
        // Far above both durations, so the first call that finds one of the bits set launches its
        // effect at once.
        m_optionEffectTimer = 36000;
        return;
    }
    // Effects 22 and 33 last 270 and 200 ticks; they are launched again when they ran out.
    struct Periodic {
        uint32_t bit;
        int effect, duration;
    };
    static constexpr Periodic kPeriodic[] = {{1u << 0, 22, 270}, {1u << 13, 33, 200}};
    for (const Periodic& p : kPeriodic)
        if ((m_option & p.bit) && m_optionEffectTimer >= p.duration) {
            m_optionEffectTimer = 0;
            // The number sent with message 44 runs from 1 to 10 with the clock: at 1000 ms it is
            // 62 % 10 + 1 = 3.
            if (CVelEffect* e = LaunchEffect(p.effect, 0, 0, 0, 0))
                e->SendMsg(nullptr, 44, static_cast<intptr_t>((plat::TimeMs() / 16) % 10 + 1), 0, 0, 0);
        }
    ++m_optionEffectTimer;
}

void CGameActor::UpdateOverheadWindows() {
    if (!g_renderer)
        return;
    const int screenW = g_renderer->GetWidth(), screenH = g_renderer->GetHeight();
    // The windows hang from a point above the actor: 81/480 of the screen height, scaled by the
    // actor's pixel ratio. On a screen 1080 high that is 182 pixels at ratio 1.
    const float y0 = static_cast<float>(m_screenY) - m_pixelRatio * static_cast<float>(screenH * 81 / 480);
    const uint32_t now = plat::TimeMs();
    if (UIWindow* balloon = m_overheadWnds[0]) {
        // Read as a signed difference, so the balloon's five seconds also hold while the clock
        // wraps.
        if (static_cast<int32_t>(now - (m_balloonTime + 5000)) < 0) {
            // The balloon may stick out of the screen by three pixels at most. When it is wider
            // than the screen the right-hand limit wins, because std::min is applied last; the
            // same goes for the lower edge.
            const int x = std::min(screenW - balloon->m_w + 3, std::max(-3, m_screenX - m_balloonW / 2));
            const int y = std::min(screenH - balloon->m_h + 3,
                                   std::max(-3, static_cast<int>(y0 - static_cast<float>(m_balloonH))));
            balloon->Move(x, y);
        } else {
            g_windowMgr.PostDestroyWindow(balloon);
            m_overheadWnds[0] = nullptr;
        }
    }
    if (UIWindow* title = m_overheadWnds[1])
        title->Move(m_screenX - 70, static_cast<int>(y0 - 17.0f));
    // Slots 2 and 4 share one line, 17 pixels above that of slot 1.
    for (int i : {2, 4})
        if (UIWindow* title = m_overheadWnds[i])
            title->Move(m_screenX - 70, static_cast<int>(y0 - 34.0f));
    if (UIWindow* gauge = m_overheadWnds[3]) {
        if (static_cast<int32_t>(now - m_progressEnd) > 0) {
            // The gauge is not used again after this message, since its handler may take the
            // window away.
            SendMsg(nullptr, 83, 0, 0, 0, 0);
            if (m_stateId == ACTOR_AIMING)
                SetState(ACTOR_STAND, 1);
        } else {
            gauge->Move(m_screenX - 30, static_cast<int>(y0));
            if (auto* recharge = dynamic_cast<UIRechargeGage*>(gauge)) {
                // In thousandths, so a cast longer than an int of milliseconds still fills.
                const int64_t span =
                    std::max<int64_t>(1, static_cast<uint32_t>(m_progressEnd - m_progressStart));
                const int64_t done = static_cast<uint32_t>(now - m_progressStart);
                // The minimum stops the bar at 1000 when the time is overrun: 1500 ms of 2000
                // gives 750.
                recharge->SetValues(static_cast<int>(std::min(done, span) * 1000 / span), 1000);
            }
        }
    }
}

void CGameActor::UpdateHpGauge() {
    UIWindow* gauge = m_hpGauge;
    if (!gauge)
        return;
    // Each cast gives null for the other kinds of gauge, and the steps that need that kind are
    // then left out: m_flag is read from a UIMonsterGage, and SetHp is called on a UIPcGage.
    auto* bars = dynamic_cast<UIPcGage*>(gauge);
    const auto* own = dynamic_cast<const UIMonsterGage*>(gauge);
    // The gauge's own switch (a status turns it off) and the hidden interface keep it hidden:
    // showing it here each frame would undo both.
    if (!g_sceneState.m_scene.hpGaugeOption || (own && own->m_flag == 0) ||
        (m_option & ((1u << 1) | (1u << 2) | (1u << 6))) || g_windowMgr.m_hideState == 2) {
        // Option bits 1, 2 and 6 hide the gauge for the local player too, unlike in
        // EffectsVisible.
        gauge->SetShow(0);
        return;
    }
    gauge->SetShow(1);
    if (m_stateId == ACTOR_DEAD) {
        m_hpGaugeValues[0] = 0;
        // The drawn bar empties with the stored value.
        if (bars && bars->m_hp != 0)
            bars->SetHp(0, bars->m_maxHp);
    }
    gauge->Move(m_screenX - gauge->m_w / 2,
                m_screenY + static_cast<int>(m_pixelRatio * static_cast<float>(ScaleByViewHeight(12))));
}

void CGameActor::LaunchRangedAttackObject(int targetId, float value) {
    static const int kArrowJobs[] = {1016, 1189, 1253, 1258, 1276, 1282, 1285,  1410,  1412, 1420, 1453,
                                     1455, 1473, 1495, 1498, 1500, 1531, 1550,  1555,  1664, 1665, 1666,
                                     1667, 1688, 1865, 2021, 2364, 2475, 3882,  6017,  6018, 6019, 6020,
                                     6021, 6022, 6023, 6024, 6025, 6026, 20274, 20275, 20279};
    static const int kMandraJobs[] = {1020, 1068, 1704, 1709, 1781, 1884, 1886, 1957,
                                      1958, 1959, 1960, 1961, 1988, 3732, 3791};
    CGameMode* mode = Mode();
    if (!mode)
        return;
    // The display job picks the projectile. Arrow jobs need a target other than 0, mandra jobs
    // pass the target on as it is, and a job in neither list launches nothing.
    const int job = GetDisplayJob();
    if (std::find(std::begin(kArrowJobs), std::end(kArrowJobs), job) != std::end(kArrowJobs)) {
        if (targetId != 0)
            mode->LaunchArrow(m_pos, targetId, value, job);
    } else if (std::find(std::begin(kMandraJobs), std::end(kMandraJobs), job) != std::end(kMandraJobs)) {
        mode->LaunchMandraAttack(targetId, 0, job);
    }
}

void CGameActor::ShowPartyMarker(int accountId) {
    CWorld* world = World();
    if (!world || !(world->m_isPvpMap || world->m_mapPropertyFlag))
        return;
    // HasEffect keeps repeated calls from stacking a second marker on the same actor.
    if (g_partyState.IsPartyMemberOnline(accountId, false) && !HasEffect(160))
        LaunchEffect(160, 0, 0, 0, 0);
}

void CGameActor::StartTimedValue(uint32_t value) {
    m_timedValue = value;
    m_timedValueStart = plat::TimeMs();
}

void CGameActor::DeleteWordDisplayWnd() {
    if (!m_wordDisplayWnd)
        return;
    g_windowMgr.PostDestroyWindow(m_wordDisplayWnd);
    m_wordDisplayWnd = nullptr;
}

// Clears every slot that holds this window, so that the updates do not reach one that is gone. A
// new window member has to be added to this list as well.
void CGameActor::ForgetWindow(const UIWindow* window) {
    if (!window)
        return;
    UIWindow** slots[] = {&m_emblemWnd,       &m_wordDisplayWnd,  &m_overheadWnds[0], &m_overheadWnds[1],
                          &m_overheadWnds[2], &m_overheadWnds[3], &m_overheadWnds[4], &m_hpGauge};
    for (UIWindow** s : slots)
        if (*s == window)
            *s = nullptr;
}

// ---------------------------------------------------------------- hats and auras

void CGameActor::SetHatEffect(int hatId, bool on) {
    // The script is asked with the hat id less 1241, so hat 1250 asks for 9. A call that fails
    // counts as effect 0.
    int e = 0;
    CLuaScript* lua = DataMainScript();
    if (!lua || !lua->IsFunction("GetHatEffectID") ||
        !LuaCallFunction(lua, "GetHatEffectID", "d>d", hatId - 1241, &e))
        e = 0;
    CEffectMgr* mgr = g_effectMgr;
    // With -1 there is no separate effect id: the manager runs the effect under the hat id itself,
    // and the actor's own list is not used.
    if (e == -1) {
        if (!mgr)
            return;
        if (on)
            mgr->LaunchEffect(m_gid, hatId, 0, 0, 0, 0, -1, false);
        else
            mgr->DeleteEffect(m_gid, hatId);
        return;
    }
    const bool has = mgr && mgr->HasOwnerEffect(m_gid, e);
    if (on) {
        // Removed first, so that switching a hat on twice starts its effect again instead of
        // doubling it.
        if (has)
            mgr->DeleteEffect(m_gid, e);
        // The manager gets the first try. Only when it launches nothing does the actor launch the
        // effect itself, again after removing one that is already listed.
        if (mgr && mgr->LaunchEffect(m_gid, e, 0, 0, 0, 0, -1, false))
            return;
        if (HasEffect(e))
            SendMsg(nullptr, EOM_REMOVE_ONE, e, 0, 0, 0);
        LaunchEffect(e, 0, 0, 0, 0);
    } else if (has) {
        mgr->DeleteEffect(m_gid, e);
    } else if (HasEffect(e)) {
        SendMsg(nullptr, EOM_REMOVE_ONE, e, 0, 0, 0);
    }
}

void CGameActor::SetHatEffectOf(int gameId, int hatId, bool on) {
    CGameActor* actor = nullptr;
    // The actor's own id is settled without the world, so this works even while there is none.
    if (gameId == m_gid)
        actor = this;
    else if (CWorld* world = World())
        actor = world->FindActorOrPlayer(gameId);
    if (actor)
        actor->SetHatEffect(hatId, on);
}

void CGameActor::RefreshJobStateEffect() {
    if (g_displayState.m_isAuraOff)
        return;
    const int j = GetDisplayJob();
    const int level = m_level;
    // The scripts' maximum levels; one they have not set (0, or -1 for a missing key) is no
    // maximum, or every actor of level 0 would show the aura.
    const auto atMax = [level](CGameStateLevels::MaxLevelKey key) {
        const int max = g_levelState.m_maxLevelTable[key];
        return max > 0 && level == max;
    };
    // The first job test that holds decides which maximum level counts, and the later ones are not
    // tried. A homunculus at the homunculus maximum gets 147; otherwise the general base maximum
    // gives it 125, except for ids 6048 to 6052.
    int message = 0;
    if (CGameStateJobs::IsThirdJob(j))
        message = atMax(CGameStateLevels::kBaseLevel3rd) ? 146 : 0;
    else if (CGameStateJobs::IsExpandedSuperNoviceJob(j))
        message = atMax(CGameStateLevels::kBaseLevelExtend2) ? 146 : 0;
    else if (CGameStateJobs::IsExpandedClassJob(j))
        message = atMax(CGameStateLevels::kBaseLevelUpperJob) ? 146 : 0;
    else if (CGameStateJobs::IsHomunJob(j))
        message = atMax(CGameStateLevels::kBaseLevelHomun)                             ? 147
                  : (!(j >= 6048 && j <= 6052) && atMax(CGameStateLevels::kBaseLevel)) ? 125
                                                                                 : 0;
    else if (CGameStateJobs::IsDoramJob(j))
        message = atMax(CGameStateLevels::kBaseLevelDoram) ? 146 : 0;
    else
        message = atMax(CGameStateLevels::kBaseLevel) ? 125 : 0;
    // Below the maximum only the flag is cleared. Taking away effects that already run is left to
    // RemoveAuraEffects, which SetJob calls first.
    if (message)
        SendMsg(nullptr, message, 0, 0, 0, 0);
    else
        m_auraShown = 0;
}

void CGameActor::RemoveAuraEffects() {
    m_auraLevel = 0;
    // In CAbleToMakeEffect::SendMsg a sender lets the effect manager remove the ids it has a class
    // for, under this actor's game id.
    for (int id : {200, 976, 977, 978, 979, 1022, 1023})
        SendMsg(this, EOM_REMOVE_ONE, id, 0, 0, 0);
    // Without a sender that code goes to the actor's own list. Each message removes one effect, so
    // 362 and 202 stand here twice to remove up to two of each.
    for (int id : {757, 880, 200, 397, 398, 362, 362, 201, 202, 202})
        SendMsg(nullptr, EOM_REMOVE_ONE, id, 0, 0, 0);
}
