// The handlers that rows call by name. A later handler joins this list under its name, and every
// row that names it runs it instead of the pending handler.
#include "actor/AbleToMakeEffect.h"
#include "effect/EffectDispatch.h"
#include "effect/VelEffect.h"
#include "state/GameStateSprites.h"

namespace {

bool ProcessStrEffect(CVelEffect& e, const EffectCall&) { return e.ProcessStrEffect(); }

/// The owner stays translucent while the effect lives; its wave is the row's.
bool ProcessCloaking(CVelEffect& e, const EffectCall&) {
    if (e.m_owner)
        e.m_owner->SetArgb(50, -1, -1, -1);
    return true;
}

/// The fire element's hit wave, one of two at random, on the first frame.
bool ProcessFireHit(CVelEffect& e, const EffectCall&) {
    if (e.m_frame == 0)
        e.PlayEffectWave(CGameStateSprites::GetEnemyHitSound(3).c_str());
    return true;
}

} // namespace

const std::vector<EffectHandlerEntry>& EffectHandlers() {
    static const std::vector<EffectHandlerEntry> handlers = {
        {"ProcessStrEffect", ProcessStrEffect},
        {"ProcessCloaking", ProcessCloaking},
        {"ProcessFireHit", ProcessFireHit},
    };
    return handlers;
}
