#pragma once
/// How many processed frames a skill effect of each id lives: one fixed entry per id, read by the
/// effect itself, by the ground-effect launchers and by the ground-skill objects.
#include "effect/EffectIdList.h"

#include <array>
#include <cstdint>

extern const std::array<int32_t, effect_ids::kCount> g_effectDuration;

/// The lifetime of an effect id; ids outside the table (launches accept up to 60000) live 0
/// frames, so such an effect ends after its first processed frame instead of reading past it.
int32_t GetEffectDurationOf(int effectId);
