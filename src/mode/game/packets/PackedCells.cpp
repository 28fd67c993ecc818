/*
 * Packs cell coordinates into big-endian bit runs that ignore byte borders and takes them apart
 * again, so each pack function and its unpack partner must keep the same shifts.
 */
#include "mode/game/packets/PackedCells.h"

ACTOR_PATH_INFO UnpackPath(uint32_t serverTick, const uint8_t b[6]) {
    ACTOR_PATH_INFO path{};
    path.moveStartTick = static_cast<int32_t>(serverTick);
    path.startX = (b[0] << 2) | (b[1] >> 6);
    // The mask drops the x bits that share the byte. For cell (150, 100) the first bytes are 37,
    // 134 and 64: x is 148 | 2, y is (2144 & 0x3FF) | 4 = 96 | 4.
    path.startY = ((b[1] << 4) & 0x3FF) | (b[2] >> 4);
    path.endX = ((b[2] << 6) & 0x3FF) | (b[3] >> 2);
    path.endY = ((b[3] << 8) & 0x3FF) | b[4];
    path.startSubX = b[5] >> 4;
    path.startSubY = b[5] & 0xF;
    return path;
}

void UnpackPosition(const uint8_t b[3], int* x, int* y, int* direction) {
    *x = (b[0] << 2) | (b[1] >> 6);
    *y = ((b[1] << 4) & 0x3FF) | (b[2] >> 4);
    *direction = b[2] & 0xF;
}

void PackPath(int sx, int sy, int dx, int dy, int subX, int subY, uint8_t out[6]) {
    // Masking to 10 bits first keeps an oversized or negative value from spilling into its
    // neighbour's bits: 1030 is packed as 6.
    const auto ux = static_cast<uint32_t>(sx) & 0x3FF, uy = static_cast<uint32_t>(sy) & 0x3FF;
    const auto vx = static_cast<uint32_t>(dx) & 0x3FF, vy = static_cast<uint32_t>(dy) & 0x3FF;
    out[0] = static_cast<uint8_t>(ux >> 2);
    out[1] = static_cast<uint8_t>(((ux & 3) << 6) | (uy >> 4));
    out[2] = static_cast<uint8_t>(((uy & 15) << 4) | (vx >> 6));
    out[3] = static_cast<uint8_t>(((vx & 0x3F) << 2) | (vy >> 8));
    out[4] = static_cast<uint8_t>(vy);
    out[5] =
        static_cast<uint8_t>(((static_cast<uint32_t>(subX) & 15) << 4) | (static_cast<uint32_t>(subY) & 15));
}

void PackPosition(int x, int y, int direction, uint8_t out[3]) {
    const auto ux = static_cast<uint32_t>(x) & 0x3FF, uy = static_cast<uint32_t>(y) & 0x3FF;
    out[0] = static_cast<uint8_t>(ux >> 2);
    out[1] = static_cast<uint8_t>(((ux & 3) << 6) | (uy >> 4));
    out[2] = static_cast<uint8_t>(((uy & 15) << 4) | (static_cast<uint32_t>(direction) & 15));
}
