#pragma once
/// One record of the local player's active status list, as the status packets and replay
/// playback keep it in the order the statuses arrived.
#include <cstdint>

struct PlayerStatusRecord {
    int32_t type = 0;
    /// On the millisecond clock; 999999 means no end.
    int32_t endTime = 0;
    int32_t value = 0;
    int32_t totalTime = 0;
    /// The remaining time when the status arrived.
    int32_t remaining = 0;
};
