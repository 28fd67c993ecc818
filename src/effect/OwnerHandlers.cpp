// The handlers of the owner effects that a row cannot say as data: motions and states of the owner,
// the saved rotation of the spinning owner, the STR placed by the owner's body or at the target,
// and the one-frame sounds of a few STR effects.
#include "3dlib/Geometry.h"
#include "3dlib/Texture.h"
#include "actor/AbleToMakeEffect.h"
#include "actor/GameActor.h"
#include "actor/Pc.h"
#include "actor/PcCopies.h"
#include "app/SoundMgr.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/OwnerEffects.h"
#include "effect/OwnerHandlerList.h"
#include "effect/Particle.h"
#include "effect/VelEffect.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "world/World.h"

void PlayListenerWave(CVelEffect& effect, const char* wave, float height) {
    if (!wave || !*wave)
        return;
    if (auto& hook = CVelEffect::WaveHook())
        hook(effect, wave, 0, height, 0);
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->PlayWave(wave, 0, height, 0, 250, 40, 1.0f);
}

void PutOwnerScreenPoint(CVelEffect& effect) {
    if (!effect.m_owner)
        return;
    const TLVertex a = ProjectVertex(EffectViewMatrix(), effect.m_owner->m_pos);
    effect.m_strPos.x = a.x;
    effect.m_strPos.y = a.y;
}

void SetPrimTexture(CEffectPrim& prim, const char* name) {
    prim.m_textures.assign(1, g_texMgr.GetTexture(plat::codepage::K(name).c_str(), false));
}

namespace owner_fx {

bool ProcessKickMotion(CVelEffect& e, const EffectCall& call) {
    // (frame, state, motion frame, frame the state falls back to 2 or -1)
    auto* actor = dynamic_cast<CGameActor*>(e.m_owner);
    if (!actor)
        return true;
    const int frame = call.args[0], state = call.args[1];
    const auto motion = static_cast<uint8_t>(call.args[2]);
    if (e.m_frame == frame) {
        actor->m_stateId = state;
        actor->StartTimedMotion(96, motion, motion, 96, motion, 1, 25, 0);
    }
    if (call.args[3] >= 0 && e.m_frame == call.args[3] && actor->m_stateId == state)
        actor->m_stateId = 2;
    return true;
}

bool ProcessEffect837(CVelEffect& e, const EffectCall&) {
    // The last of the owner's concurrent spins puts back the rotation the first one saved.
    if (e.m_frame + 1 < e.m_duration)
        return true;
    auto* actor = dynamic_cast<CGameActor*>(e.m_owner);
    if (!actor)
        return true;
    actor->SetEffectValue(1, actor->GetEffectValue(1) - 1);
    if (static_cast<int32_t>(actor->GetEffectValue(1)) <= 0)
        actor->m_rotation = static_cast<float>(static_cast<int32_t>(actor->GetEffectValue(0)) / 1000);
    return true;
}

bool ProcessEffect812(CVelEffect& e, const EffectCall&) {
    // After the blink a player character under the lasting mark keeps a pink colour.
    if (e.m_frame <= 60)
        return true;
    auto* actor = dynamic_cast<CGameActor*>(e.m_owner);
    if (!actor || !actor->m_isPc || !(actor->m_healthState & 1))
        return true;
    actor->m_isColorLocked = 1;
    actor->SetArgb(-1, 255, 128, 255);
    return true;
}

bool ProcessEffect1057(CVelEffect& e, const EffectCall&) {
    const auto* actor = dynamic_cast<const CGameActor*>(e.m_owner);
    const int h = actor ? actor->GetStrHeightAdjust() : 0;
    return e.StepStrAnimation(0, static_cast<float>(-5 - h), 0);
}

/// The stone curse's animation ends its effect with it.
bool ProcessEffect23(CVelEffect& e, const EffectCall&) { return e.StepStrAnimation(0, -80, 0); }

/// The shock waves start their animation over whenever it ends, for as long as the effect lasts.
bool ProcessEffect145(CVelEffect& e, const EffectCall&) {
    if (!e.StepStrAnimation(0, -80, 0))
        e.ResetStrAnimation();
    return true;
}

/// The telekinesis animation replays through its allowance, then ends the effect.
bool ProcessEffect1048(CVelEffect& e, const EffectCall&) { return e.StepStrAnimation(0, 0, 0); }

/// The magic rod's animation is stepped by its row and its sound has a step of its own: nothing is
/// left for the rod's own step to do.
bool ProcessEffect244(CVelEffect&, const EffectCall&) { return true; }

bool ProcessQuagmire(CVelEffect& e, const EffectCall&) {
    // Many cells launch the same effect at once: only about one in twelve is heard.
    if (e.m_frame == 0 && plat::Random() % 12 == 0)
        e.PlayEffectWave(plat::codepage::K("effect\\wizard_quagmire.wav").c_str(), -100);
    return true;
}

bool ProcessTwoHand(CVelEffect& e, const EffectCall&) {
    if (e.m_frame == 0)
        e.m_duration = 9999;
    return true;
}

bool ProcessEffect185(CVelEffect& e, const EffectCall&) {
    // The animation is drawn from the target: the owner stands there for the step only.
    if (!e.m_owner)
        return false;
    e.m_point = e.m_owner->m_pos;
    e.m_owner->m_pos = e.m_param;
    const bool more = e.StepStrAnimation(0, -80, 0);
    e.m_owner->m_pos = e.m_point;
    return more;
}

bool ProcessEffect1004(CVelEffect& e, const EffectCall&) {
    // A grey double of a walking character, a step behind where it faces.
    auto* pc = dynamic_cast<CPc*>(e.m_owner);
    CWorld* world = EffectWorld();
    if (!pc || !world)
        return true;
    auto* copy = new CHalluPC2(pc);
    const int r = PrimInt(pc->m_rotation);
    copy->m_pos = {pc->m_pos.x - GetSin(r) * 5.0f, pc->m_pos.y, pc->m_pos.z + GetCos(r) * 5.0f};
    copy->SetArgb(100, 192, 192, 192);
    world->m_objectList.push_back(copy);
    return true;
}

} // namespace owner_fx

const std::vector<EffectHandlerEntry>& OwnerEffectHandlers() {
    using namespace owner_fx;
    static const std::vector<EffectHandlerEntry> handlers = {
        {"ProcessKickMotion", ProcessKickMotion},
        {"ProcessEffect837", ProcessEffect837},
        {"ProcessEffect812", ProcessEffect812},
        {"ProcessEffect1057", ProcessEffect1057},
        {"ProcessEffect23", ProcessEffect23},
        {"ProcessEffect195", ProcessEffect23},
        {"ProcessEffect145", ProcessEffect145},
        {"ProcessEffect926", ProcessEffect145},
        {"ProcessEffect1048", ProcessEffect1048},
        {"ProcessEffect244", ProcessEffect244},
        {"ProcessQuagmire", ProcessQuagmire},
        {"ProcessTwoHand", ProcessTwoHand},
        {"ProcessEffect185", ProcessEffect185},
        {"ProcessEffect1004", ProcessEffect1004},
        {"ProcessBlurTrail", ProcessBlurTrail},
        {"ProcessHalluCopyNpc", ProcessHalluCopyNpc},
        {"ProcessHalluCopy", ProcessHalluCopy},
        {"ProcessHalluCopy2", ProcessHalluCopy2},
        {"ProcessHalluDash", ProcessHalluDash},
        {"ProcessRedAfterImages", ProcessRedAfterImages},
        {"ProcessPaleAfterImages", ProcessPaleAfterImages},
        {"ProcessMagicRodSound", ProcessMagicRodSound},
        {"ProcessFirecrackerSound", ProcessFirecrackerSound},
        {"ProcessStrOnly", ProcessStrOnly},
        {"ProcessDetoxication", ProcessDetoxication},
        {"ProcessEnchantPoison", ProcessEnchantPoison},
        {"ProcessPoisonParticles", ProcessPoisonParticles},
        {"ProcessDarkBreath", ProcessDarkBreath},
        {"ProcessChimneySmoke", ProcessChimneySmoke},
        {"ProcessCurse", ProcessCurse},
        {"ProcessDecAgility", ProcessDecAgility},
        {"ProcessDetecting", ProcessDetecting},
        {"ProcessEndure", ProcessEndure},
        {"ProcessSpikeBurst", ProcessSpikeBurst},
        {"ProcessStoneWall", ProcessStoneWall},
        {"ProcessGoldenPillar", ProcessGoldenPillar},
        {"ProcessBlueRings", ProcessBlueRings},
        {"ProcessTripleShot", ProcessTripleShot},
        {"ProcessEffect218", ProcessEffect218},
        {"ProcessEffect219", ProcessEffect219},
        {"ProcessEffect220", ProcessEffect220},
        {"ProcessEffect221", ProcessEffect221},
        {"ProcessEffect756", ProcessEffect756},
    };
    return handlers;
}
