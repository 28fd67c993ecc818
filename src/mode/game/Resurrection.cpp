// What the dead player may do besides returning to the save point.
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "state/GameStateMap.h"

#include <algorithm>

bool CGameMode::CanResurrectInPlace() const {
    // The maps that forbid the return items (properties 16 to 18) forbid rising in place with
    // them as well: it is the same test.
    const auto& flags = g_mapState.m_mapPropertyFlags;
    const bool flaggedMap = std::any_of(flags.begin(), flags.end(), [](int f) { return f != 0; });
    return CanUseReturnItem(flaggedMap);
}
