#pragma once
/// The game state's built-in tables as constant rows: job names and sprite folders, job sets and
/// remaps, the weapons and shields a job shows, body hit sounds, status icons and the effect and
/// motion of a skill's cast and use. Texts are UTF-8 here and reach the program in the code page.
#include "state/tables/IdRows.h"

#include <climits>

namespace gametables {

/// A drawn-job rule: with the option bit set, `job` is drawn as `drawnJob`; lower order first.
struct DisplayJobRule {
    int order;
    int bit;
    int job;
    int drawnJob;
};
/// A rule of the second attack motion: for `jobs` and `sex` (-1 any), the weapon classes that use
/// it, or with `allBut` every class but those.
struct AttackMotionRow {
    const char* jobs;
    int sex;
    const char* classes;
    bool allBut;
};
struct StatusIconRow {
    int group;
    const char* ids;
    const char* file;
};
/// A skill's effect and motion; kMotionUnchanged leaves the motion as it is.
constexpr int kMotionUnchanged = INT_MIN;
struct SkillMotionRow {
    int effect;
    int motion;
    const char* ids;
};

#define VEL_ROWS(Type, name)                                                                                 \
    extern const Type name[];                                                                                \
    extern const size_t name##Count;                                                                         \
    inline std::span<const Type> name##Span() { return {name, name##Count}; }

VEL_ROWS(IdRow, kJobNameRows)
VEL_ROWS(IdRow, kCompanionNameRows)
VEL_ROWS(ServiceRow, kJobNameServiceRows)
VEL_ROWS(IdRow, kJobSprRows)
VEL_ROWS(IdRow, kJobImfRows)
VEL_ROWS(IdRow, kJobWeaponFolderRows)
VEL_ROWS(IdRow, kJobPalHomeRows)
VEL_ROWS(IdRow, kJobPalOtherRows)
VEL_ROWS(IdIntRow, kRidingJobRows)
VEL_ROWS(IdIntRow, kUnmountedJobRows)
VEL_ROWS(IdIntRow, kPaletteJobRows)
VEL_ROWS(DisplayJobRule, kDisplayJobRules)
VEL_ROWS(AttackMotionRow, kAttackMotionRows)
VEL_ROWS(IdRow, kShieldSpriteRows)
VEL_ROWS(IdRow, kWeaponSpriteRows)
VEL_ROWS(IdRow, kBodyHitSoundRows)
VEL_ROWS(StatusIconRow, kStatusIconRows)
VEL_ROWS(SkillMotionRow, kSkillCastRows)
VEL_ROWS(SkillMotionRow, kSkillUseRows)
#undef VEL_ROWS

extern const char* const kPcJobIds;
extern const char* const kNpcJobIds;
extern const char* const kThirdJobIds;
extern const char* const kBabyJobIds;
extern const char* const kSuperNoviceJobIds;
extern const char* const kExpandedSuperNoviceJobIds;
extern const char* const kAnySuperNoviceJobIds;
extern const char* const kExpandedClassJobIds;
extern const char* const kDoramJobIds;
extern const char* const kGuardianJobIds;
extern const char* const kHomunJobIds;
extern const char* const kMercenaryJobIds;
extern const char* const kCompanionJobIds;
/// Jobs that show no shield of number 2001 and up.
extern const char* const kNoBigShieldJobs;

} // namespace gametables
