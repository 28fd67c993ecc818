#pragma once
/// The map server's packed cells: a walk as 6 bytes (source and destination cells, 10 bits a
/// value, and the sub-cell), a place as 3 bytes (the cell and a facing of 4 bits). The client reads
/// them and the test server writes them through the same functions.
#include "actor/GameActor.h"

#include <cstdint>

/// The move record of a packed path that started at the server tick.
ACTOR_PATH_INFO UnpackPath(uint32_t serverTick, const uint8_t packed[6]);
/// The cell and facing of a packed position.
void UnpackPosition(const uint8_t packed[3], int* x, int* y, int* direction);
/// The six bytes of a walk from (sx, sy) to (dx, dy) starting at the sub-cell (0-15 each way, 8
/// the cell's middle); values wider than their bits lose their high bits.
void PackPath(int sx, int sy, int dx, int dy, int subX, int subY, uint8_t out[6]);
/// The three bytes of a cell and a facing (0-7).
void PackPosition(int x, int y, int direction, uint8_t out[3]);
