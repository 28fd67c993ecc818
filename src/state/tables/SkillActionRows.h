#pragma once
/// The built-in effects of a skill used on a target, for the skills the data scripts leave out:
/// rows of actions (where, effect id, messages to the new effect, sound, condition) that one
/// interpreter runs in order. A row starts at an action that names skill ids.
#include "state/tables/IdRows.h"

namespace gametables {

enum class SkillDo : unsigned char {
    OnCaster,   // launch the effect on the caster
    OnTarget,   // on the target
    OnPlayer,   // on the player's own actor
    ByGameMode, // the game mode launches it from the caster at the target
    ByManager,  // the effect manager launches it with the owner, position and target given
    Launcher,   // the game mode places an effect launcher with a value
    Send122,    // the game mode's message 122 with all arguments 0
    Wave,       // a sound
    Arrows,     // the projectiles of the arrow shower
};
/// A message to the effect just made: 14 with the target's or caster's position or with
/// (0, target id, 0); 44 with the skill level.
enum class Msg : unsigned char { None, ToTarget, ToCaster, TargetId, Level };
enum class At : unsigned char { None, Caster, Target };
enum class SkillIf : unsigned char { Always, CasterLacks, TargetLacks, Level, AboveLevel };

struct SkillAction {
    SkillDo what = SkillDo::OnCaster;
    int effect = 0;
    Msg msg[2] = {Msg::None, Msg::None};
    const char* wave = nullptr;
    At owner = At::None, pos = At::None, target = At::None;
    int value = 0;
    SkillIf cond = SkillIf::Always;
    int condValue = 0;

    constexpr SkillAction UnlessCasterHas(int e) const { return With(SkillIf::CasterLacks, e); }
    constexpr SkillAction UnlessTargetHas(int e) const { return With(SkillIf::TargetLacks, e); }
    constexpr SkillAction AtLevel(int l) const { return With(SkillIf::Level, l); }
    constexpr SkillAction AboveLevel(int l) const { return With(SkillIf::AboveLevel, l); }

  private:
    constexpr SkillAction With(SkillIf c, int v) const {
        SkillAction a = *this;
        a.cond = c;
        a.condValue = v;
        return a;
    }
};

struct SkillStep {
    const char* skills; // the row's skill ids at its first action, null after it
    SkillAction action;
};

extern const SkillStep kSkillActionSteps[];
extern const size_t kSkillActionStepsCount;
inline std::span<const SkillStep> SkillActionSteps() { return {kSkillActionSteps, kSkillActionStepsCount}; }

} // namespace gametables
