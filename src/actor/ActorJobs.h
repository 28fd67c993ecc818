#pragma once
/// Job and action tables of actors: the job drawn under the option word (mounts, costumes,
/// transformations), mounted ids mapped back to their base job, and the first action of each
/// state's eight-direction group for character and simple sprites.
#include <cstdint>

namespace actor_jobs {

/// The job drawn for a stored job under the option word; `transformFlag` 1 shows the
/// transformation look.
int DisplayJob(int job, uint32_t option, int transformFlag);
/// The mounted job of a base job under an option word (the job itself when none applies).
int MountedJob(int job, uint32_t option);
/// A mounted id mapped back to the base job it mounts; other ids unchanged.
int StoredJob(int job);
/// 3 for mounted riders, 5 for the second mount family, else 0 (by display job).
int MountKind(int displayJob);
/// 1 for job 651, 2 for job 665, else 0.
int SpecialJobKind(int job);
/// First action of a state for character sprites; `secondAttack` is asked only for state 13.
int PcBaseAction(int state, int displayJob, bool secondAttack);
/// First action of a state for simple sprites.
int NpcBaseAction(int state);

} // namespace actor_jobs
