#pragma once
/// The map server's packed cells: a walk as 6 bytes (source and destination cells, sub-cell).
#include "actor/GameActor.h"

#include <cstdint>

/// The move record of a packed path that started at the server tick.
ACTOR_PATH_INFO UnpackPath(uint32_t serverTick, const uint8_t packed[6]);
