#pragma once
/// Values the scene and the actors read from the game state: markers, switches and pending
/// reactions. Nothing in the client sets them yet, so each keeps the first value given here, the
/// one that leaves the scene as it is without it (no marker shown, the HP gauges shown, launchers
/// for the ground skills, no marked actor, no follow target). Kept by the game state as one
/// record, so that a new map or test starts them afresh in one step.

/// A destination cell the camera marks: cell x and y, and whether the mark is shown.
struct DestCellMarker {
    int x = 0, y = 0, shown = 0;
};

struct SceneValues {
    /// The two destination markers; an actor whose slide finds no path clears the shown ones.
    DestCellMarker destMarkers[2];
    /// The HP gauge over actors is shown.
    int hpGaugeOption = 1;
    /// The relation-marker switches and the marked id.
    int markingSwitch2 = 0;
    int markedId = 0;
    /// Two pending follow-target values with their flags; an NPC that stops clears them.
    int followTargets[2] = {};
    int followTargetFlags[2] = {};
    /// Manager effects instead of launchers for a few ground skills.
    int newerEffects = 0;
    /// The map-mode switch read by skill-unit job 142.
    int mapModeSwitch = 0;
};
