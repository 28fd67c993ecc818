/*
 * Implements the step that effects share and the lookups through which they reach the scene. A
 * tick moves the effect to its owner, culls it by distance, plays the cues due on this frame, runs
 * Process and then advances the frame; drawing is a separate pass that relies on the culling
 * result of the last tick. Mode, world, view and actors are looked up again at each use, because
 * none of them is kept here. When one is absent, the lookups answer with null, zero, an identity
 * matrix or an empty name.
 */
#include "effect/Effect.h"

#include "3dlib/Matrix.h"
#include "actor/AbleToMakeEffect.h"
#include "actor/Player.h"
#include "actor/Skill.h"
#include "app/SoundMgr.h"
#include "data/lua/LuaScript.h"
#include "effect/EffectMgr.h"
#include "effect/VelEffect.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "res/Attr.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"
#include "world/View.h"
#include "world/World.h"

#include <cmath>

namespace {
/// Effects this far or farther from the player are frozen.
constexpr float kCullDistance = 130.0f;

float DistanceToPlayer(const vector3d& pos) {
    // Without a world or player this is the origin, so the distance is then measured from there.
    const vector3d p = GetPlayerPosition();
    const float dx = p.x - pos.x, dy = p.y - pos.y, dz = p.z - pos.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The actor class is being completed beside this engine: read the option word, body state and
// job where the class has them, and answer "none" where it does not yet.
template <class A> uint32_t OptionWord(const A* a) {
    // The test works only because A is a template parameter: a missing member makes the requires
    // expression false and the branch is discarded, where a plain function would fail to compile.
    // The two readers below rely on the same rule.
    if constexpr (requires { a->m_option; })
        return static_cast<uint32_t>(a->m_option);
    else
        return 0;
}
template <class A> int32_t BodyState(const A* a) {
    if constexpr (requires { a->m_bodyState; })
        return static_cast<int32_t>(a->m_bodyState);
    else
        return 0;
}
template <class A> int DisplayJob(const A* a) {
    if constexpr (requires { a->GetDisplayJob(); })
        return a->GetDisplayJob();
    else
        return 0;
}
} // namespace

CEffect::CEffect(int32_t effectId) : m_effectId(effectId) {}

CEffect::~CEffect() = default;

void CEffect::SetRenderCallback(RenderCallback) {}

bool CEffect::UpdateCulling() {
    // The negated comparison makes exactly 130 count as culled, and also a distance that is not a
    // number.
    m_bCulled = !(DistanceToPlayer(m_pos) < kCullDistance);
    return m_bCulled;
}

void CEffect::SetTarget(int32_t targetId) {
    // An unknown id changes nothing, so the earlier target id and position stay paired. The
    // position is a snapshot and does not follow the actor afterwards.
    if (const auto* actor = FindEffectActor(targetId)) {
        m_targetId = targetId;
        m_targetPos = actor->m_pos;
    }
}

// Owner id 0 stands for an effect without an owner and counts as present, so such an effect is not
// ended by this test.
bool CEffect::IsOwnerPresent() const { return m_ownerId == 0 || FindEffectActor(m_ownerId) != nullptr; }

bool CEffect::IsNearPlayer() const { return DistanceToPlayer(m_pos) < kCullDistance; }

void CEffect::AddSoundCue(int32_t kind, const char* wave, int32_t frame, float height) {
    // The fields go in the struct's order, frame before height, not in the parameter order. A null
    // wave becomes an empty text, which the player of cues skips.
    m_soundCues.push_back({kind, frame, height, wave ? wave : ""});
}

void CEffect::PlayDueSoundCues() {
    const vector3d p = GetPlayerPosition();
    for (const EffectSoundCue& cue : m_soundCues) {
        // Cues match on equality, so one whose frame has already passed stays silent unless
        // m_frame is set back.
        if (cue.frame != m_frame)
            continue;
        if (cue.kind == 0 && !cue.wave.empty()) {
            if (CSoundMgr* sound = CSoundMgr::GetInstance())
                sound->PlayWave(cue.wave.c_str(), m_pos.x - p.x, cue.height, m_pos.z - p.z, 250, 40, 1.0f);
        } else if (cue.kind == 1) {
            if (CGameMode* mode = EffectGameMode())
                mode->SendMsg(modemsg::kCameraShake, 0, 0, 0);
        }
    }
}

void CEffect::Tick(int32_t ownerId) {
    // The position is refreshed before culling so that the distance is the current one. If the
    // owner is not found, the effect stays where it last was.
    if (const auto* actor = FindEffectActor(ownerId))
        m_pos = actor->m_pos;
    UpdateCulling();
    // Leaving before the increment freezes the effect's time: one culled at frame 20 resumes at
    // frame 20, with its later cues still to come.
    if (m_bCulled)
        return;
    PlayDueSoundCues();
    Process();
    ++m_frame;
}

void CEffect::RenderIfShown() {
    if (!g_displayState.m_isEffectOn && !m_bForceRender)
        return;
    // Only another player's character that is hidden suppresses the drawing. The player's own
    // effects, those on other kinds of actor and those whose owner is not found still pass.
    const auto* actor = FindEffectActor(m_ownerId);
    if (actor && static_cast<uint32_t>(m_ownerId) != g_identityState.m_accountId && IsEffectActorPc(actor) &&
        IsEffectActorHidden(actor))
        return;
    if (m_bCulled)
        return;
    Render();
}

bool CEffect::QueueDeleteIfEnded() {
    if (IsAlive())
        return false;
    if (g_effectMgr)
        g_effectMgr->QueueDelete(this, false);
    // True means ended, even when there was no manager to queue the deletion.
    return true;
}

// ---------------------------------------------------------------- the scene as effects see it

CGameMode* EffectGameMode() { return CurrentGameMode(); }

CWorld* EffectWorld() {
    CGameMode* mode = EffectGameMode();
    return mode ? mode->m_world : nullptr;
}

CView* EffectView() {
    CGameMode* mode = EffectGameMode();
    return mode ? mode->m_view : nullptr;
}

const CMatrix& EffectViewMatrix() {
    const CView* view = EffectView();
    return view ? view->GetViewMatrix() : CMatrix::Identity();
}

float EffectCameraLatitude() {
    const CView* view = EffectView();
    return view ? view->m_curLatitude : 0.0f;
}

float EffectCameraRotation() {
    const CView* view = EffectView();
    return view ? view->m_curLongitude : 0.0f;
}

EffectActor* FindEffectActor(int32_t gameId) {
    CWorld* world = EffectWorld();
    if (!world)
        return nullptr;
    // The player's own id is answered first and never falls through to the searches, so the result
    // is null while the world has no player. For other ids an actor wins over a ground skill.
    if (static_cast<uint32_t>(gameId) == g_identityState.m_accountId)
        return world->m_player;
    if (EffectActor* actor = world->FindActor(gameId))
        return actor;
    return world->FindSkill(static_cast<uint32_t>(gameId));
}

vector3d GetPlayerPosition() {
    CWorld* world = EffectWorld();
    return world && world->m_player ? world->m_player->m_pos : vector3d{};
}

bool IsEffectActorHidden(const EffectActor* actor) {
    if (!actor)
        return false;
    return !actor->m_isVisible || !actor->m_isShown || (OptionWord(actor) & 4u) != 0;
}

bool IsEffectActorPc(const EffectActor* actor) { return actor && actor->m_isPc == 1; }

int EffectActorDisplayJob(const EffectActor* actor) { return actor ? DisplayJob(actor) : 0; }

int32_t EffectActorBodyState(const EffectActor* actor) { return actor ? BodyState(actor) : 0; }

int EffectActorMountHeightBonus(const EffectActor* actor) {
    // A null actor reads as job 0 and gets no bonus. The listed jobs give 3; the ranges after the
    // switch include both ends, so 4095 gives 5 and 4096 gives 0.
    switch (EffectActorDisplayJob(actor)) {
    case 13:
    case 21:
    case 4014:
    case 4022:
    case 4036:
    case 4044:
        return 3;
    default:
        break;
    }
    const int job = EffectActorDisplayJob(actor);
    return (job >= 4080 && job <= 4095) || (job >= 4109 && job <= 4112) ? 5 : 0;
}

float EffectGroundHeight(float x, float z) {
    CWorld* world = EffectWorld();
    return world && world->m_attr ? world->m_attr->GetHeight(x, z) : 0.0f;
}

C3dGround* EffectGround() {
    CWorld* world = EffectWorld();
    return world ? world->m_ground : nullptr;
}

std::string EffectMapName() {
    CGameMode* mode = EffectGameMode();
    return mode ? mode->GetMapName() : std::string();
}

bool EffectWorldToCell(float x, float z, int* cellX, int* cellY) {
    CGameMode* mode = EffectGameMode();
    if (!mode)
        return false;
    // The two outputs are written only on this path; on a false return the caller's values are
    // untouched.
    mode->WorldToCell(x, z, cellX, cellY);
    return true;
}

EffectActor* EffectPlayer() {
    CWorld* world = EffectWorld();
    return world ? world->m_player : nullptr;
}

void EffectCameraShake(int a1) {
    if (CGameMode* mode = EffectGameMode())
        mode->SendMsg(modemsg::kCameraShake, a1, 0, 0, 0);
}

void EffectShortShake() {
    EffectCameraShake(1);
    if (CGameMode* mode = EffectGameMode()) {
        // The message carries pointers into this local array, so the receiver has to read the
        // factors before SendMsg returns and must not keep the addresses.
        float factors[3] = {1.0f, 0.24f, 0.2f};
        mode->SendMsg(modemsg::kCameraShakeFactors, reinterpret_cast<intptr_t>(&factors[0]),
                      reinterpret_cast<intptr_t>(&factors[1]), reinterpret_cast<intptr_t>(&factors[2]), 0);
    }
}

EffectActor* FindEffectActorByFloatId(float id) {
    CWorld* world = EffectWorld();
    if (!world)
        return nullptr;
    // The account id is rounded to float as well, since the incoming id already was. With account
    // id 16777217 both sides become 16777216 and still match, where an integer comparison would
    // fail.
    if (id == static_cast<float>(g_identityState.m_accountId))
        return world->m_player;
    return world->FindActor(LuaNumberToInt(id));
}

EffectActor* FindEffectActorByExactId(uint32_t id) {
    CWorld* world = EffectWorld();
    if (!world)
        return nullptr;
    // Game ids travel as unsigned words; the world keys its actors by the same 32 bits.
    return world->FindActorOrPlayer(static_cast<int>(id));
}
