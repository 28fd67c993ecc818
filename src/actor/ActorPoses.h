#pragma once
/// The scripted poses of states 16 to 51: which motions of the state's base action each plays,
/// how many logic ticks a step lasts, for how long, and the effects some of them start.
#include <cstdint>

namespace actor_poses {

/// Action −1 in a pose stands for the state's base action.
constexpr int kBase = -1;

struct PoseMotion {
    enum Kind : uint8_t { NONE, SINGLE, STEPS } kind = NONE;
    // SINGLE: motions first..last of the base action, then (finalAction, finalMotion) held.
    int first = 0, last = 0, finalAction = kBase, finalMotion = 0;
    int loop = 0;
    // STEPS: five (action, motion) pairs.
    int steps[5][2] = {};
};

enum PoseExtra : uint8_t {
    EXTRA_NONE,
    EXTRA_449,       ///< launch effect 449
    EXTRA_BODY_445,  ///< unless a Doram job: effects 446 and 445 removed, 445 and 411 launched
    EXTRA_BODY_1072, ///< effects 446 and 1072 removed, 1072 and 411 launched
};

struct PoseRow {
    int state = 0;
    uint8_t ticksPerStep = 10;
    uint32_t durationMs = 0;
    PoseMotion motion;
    /// Used instead when rand() is odd (kind NONE: no choice).
    PoseMotion oddMotion;
    /// Used instead for the four jobs of the long swing (kind NONE: no such jobs).
    PoseMotion swingJobMotion;
    PoseExtra extra = EXTRA_NONE;
    /// The motion is left unfinished once started.
    bool clearFinished = false;
};

/// The row of a scripted pose state, or null for any other state.
const PoseRow* FindPose(int state);
/// The display jobs that play state 26 as state 32.
bool IsSwingJob(int displayJob);

} // namespace actor_poses
