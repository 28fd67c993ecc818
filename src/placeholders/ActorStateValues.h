#pragma once
/// Stand-in for the game-state values actors read that the game state does not keep yet: the
/// administrator level, the maximum levels, the companions' pending reactions, the destination
/// cell markers and the display switches. They answer with the start values.
#include "effect/EffectDuration.h"

#include <cstdint>
#include <map>

namespace stand_in {

struct CellMarker {
    int x = 0, y = 0, shown = 0;
};

struct ActorStateValues {
    /// `CGameState::IsAdminAccount(level)`: no administrator without the account data.
    bool IsAdminAccount(int /*level*/) const { return false; }
    int maxLevel = 99, thirdJobMaxLevel = 175, expandedSuperNoviceMaxLevel = 175, expandedClassMaxLevel = 175,
        homunMaxLevel = 175, doramMaxLevel = 175;
    int homunReaction = 0, mercReaction = 0;
    CellMarker destMarkers[2];
    int hpGaugeOption = 1;
    int missMarkerOn = 0;
    /// The "/effect" setting: while 0 effects are skipped.
    int effectsOn = 1;
    /// The relation-marker switches and the marked id.
    int markingSwitch1 = 0, markingSwitch2 = 0;
    int markedId = 0;
    /// Two pending follow-target values with their flags; an NPC that stops clears them.
    int followTargets[2] = {};
    int followTargetFlags[2] = {};
    /// The aura option byte, the effect option (1: the first aura effect too) and the aura
    /// effect pairs (0 or less: none).
    int auraOption = 0;
    int effectOption = 0;
    int auraGeneral[2] = {}, auraBaby[2] = {}, auraAdvanced[2] = {}, auraHomun[2] = {}, aura146[2] = {},
        aura147[2] = {};
    /// The newer-effects switch: manager effects instead of launchers for a few ground skills.
    int newerEffects = 0;
    /// Skill lookups of the game tables not read yet: no begin effect shown, no attack or hit
    /// effect, no pose duration, and launched effects last no ticks of their own.
    bool ShowsSkillBeginEffect(int /*skillId*/) const { return false; }
    int GetSkillAttackEffect(int /*skillId*/) const { return -1; }
    int GetSkillHitEffect(int /*skillId*/) const { return -1; }
    int GetPoseDuration(int /*gameId*/) const { return -1; }
    /// Effect lifetimes come from the skill effects' duration table.
    int GetEffectDuration(int effectId) const { return GetEffectDurationOf(effectId); }
    /// The map-mode switch read by skill-unit job 142.
    int mapModeSwitch = 0;
    /// Membership of the special group status 755 asks about: none without its data.
    bool IsInSpecialGroup(int /*gameId*/) const { return false; }

    /// The player's casting flag (a cast bar's end tells the server once).
    int castFlag = 0;
};

/// The local player's values the game state does not keep yet.
struct PlayerValues {
    int guildId = 0, emblemVersion = 0;
    /// The game mode's walk-click flag and death flag.
    int walkClickFlag = 0;
    int deathFlag = 0;
    /// The player's cart type as the cart status last gave it.
    int cartType = 0;
};

inline PlayerValues g_playerValues;

inline ActorStateValues g_actorStateValues;

} // namespace stand_in
using stand_in::g_actorStateValues;
