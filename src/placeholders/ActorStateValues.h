#pragma once
/// Stand-in for the game-state values actors read that the game state does not keep yet: the
/// administrator level, the maximum levels, the companions' pending reactions, the destination
/// cell markers and the display switches. They answer with the start values.
#include <cstdint>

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
    /// The pet's hunger and intimacy as the pet packets report them.
    int petHunger = 50, petIntimacy = 250;
    CellMarker destMarkers[2];
    int hpGaugeOption = 1;
    int missMarkerOn = 0;
};

inline ActorStateValues g_actorStateValues;

} // namespace stand_in
using stand_in::g_actorStateValues;
