#pragma once
/// The old name of the local player for its callers; the skill effect lives in effect/.
#include "actor/GameActor.h"
#include "actor/Player.h"

namespace stand_in {

/// The local player is built: the old name stays for its callers.
using CPlayer = ::CPlayer;

} // namespace stand_in
