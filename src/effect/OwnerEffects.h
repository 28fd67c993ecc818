#pragma once
/// The skill effects that act on their owner (tint it, ask render modifiers of it, turn it, send
/// it messages, leave copies of it) and the small families around them: rising sprays, status
/// images, spikes, rings and the concentration aura. Their rows are data (OwnerEffectRows.cpp);
/// the handlers the rows name by name are listed by `OwnerEffectHandlers`.
#include "effect/EffectDispatch.h"

#include <vector>

class CVelEffect;

/// Adds the rows of these families to the table under construction.
void AddOwnerEffectRows(std::vector<EffectRow>& rows);
/// The handlers of these families by name.
const std::vector<EffectHandlerEntry>& OwnerEffectHandlers();

/// Plays a wave at the listener raised by `height` (the tests' wave hook hears it at (0, height, 0)).
void PlayListenerWave(CVelEffect& effect, const char* wave, float height = 0);
/// The owner's screen point into the effect's `m_strPos` (x and y); the effect's `m_pos` stays.
void PutOwnerScreenPoint(CVelEffect& effect);
/// One rising cylinder of light at the effect, which becomes its current primitive.
void LaunchConcentrationCylinder(CVelEffect& effect, float heightSpeed, int duration);
/// A primitive's single texture by its file name (the client's code page), as the families set it.
class CEffectPrim;
void SetPrimTexture(CEffectPrim& prim, const char* name);
