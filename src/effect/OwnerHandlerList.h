#pragma once
/// The handlers of the owner effects' families, one file each, listed together by
/// `OwnerEffectHandlers` (OwnerHandlers.cpp).
#include "effect/EffectDispatch.h"

namespace owner_fx {

// After-image copies and the small sound and STR handlers beside them (OwnerCopies.cpp).
bool ProcessBlurTrail(CVelEffect& e, const EffectCall& call);
bool ProcessHalluCopyNpc(CVelEffect& e, const EffectCall& call);
bool ProcessHalluCopy(CVelEffect& e, const EffectCall& call);
bool ProcessHalluCopy2(CVelEffect& e, const EffectCall& call);
bool ProcessHalluDash(CVelEffect& e, const EffectCall& call);
bool ProcessRedAfterImages(CVelEffect& e, const EffectCall& call);
bool ProcessPaleAfterImages(CVelEffect& e, const EffectCall& call);
bool ProcessMagicRodSound(CVelEffect& e, const EffectCall& call);
bool ProcessFirecrackerSound(CVelEffect& e, const EffectCall& call);
bool ProcessStrOnly(CVelEffect& e, const EffectCall& call);

} // namespace owner_fx

namespace owner_fx {

// Rising particle sprays (RisingSprays.cpp).
bool ProcessDetoxication(CVelEffect& e, const EffectCall& call);
bool ProcessEnchantPoison(CVelEffect& e, const EffectCall& call);
bool ProcessPoisonParticles(CVelEffect& e, const EffectCall& call);
bool ProcessDarkBreath(CVelEffect& e, const EffectCall& call);
bool ProcessChimneySmoke(CVelEffect& e, const EffectCall& call);

// Status images over the owner (StatusImages.cpp).
bool ProcessCurse(CVelEffect& e, const EffectCall& call);
bool ProcessDecAgility(CVelEffect& e, const EffectCall& call);
bool ProcessDetecting(CVelEffect& e, const EffectCall& call);
bool ProcessEndure(CVelEffect& e, const EffectCall& call);

// Stone and ice spikes (SpikeEffects.cpp).
bool ProcessSpikeBurst(CVelEffect& e, const EffectCall& call);
bool ProcessStoneWall(CVelEffect& e, const EffectCall& call);

// Rings, pillar and triple shot (RingPillarEffects.cpp).
bool ProcessGoldenPillar(CVelEffect& e, const EffectCall& call);
bool ProcessBlueRings(CVelEffect& e, const EffectCall& call);
bool ProcessTripleShot(CVelEffect& e, const EffectCall& call);

// The concentration aura (ConcentrationAura.cpp).
bool ProcessEffect218(CVelEffect& e, const EffectCall& call);
bool ProcessEffect219(CVelEffect& e, const EffectCall& call);
bool ProcessEffect220(CVelEffect& e, const EffectCall& call);
bool ProcessEffect221(CVelEffect& e, const EffectCall& call);
bool ProcessEffect756(CVelEffect& e, const EffectCall& call);

} // namespace owner_fx
