#pragma once
/// Draws a software device with rasterising threads has queued or is drawing, and what waits for
/// them (the present of the frame): anything that reads or changes a surface finishes them first,
/// so it sees and changes what it expects.
#include <atomic>

namespace plat::gfx::detail {

/// Devices holding queued draws, drawing them, or holding what waits for them.
extern std::atomic<int> g_pendingDevices;
void FinishPendingDrawsSlow();
inline void FinishPendingDraws() {
    if (g_pendingDevices.load(std::memory_order_acquire) != 0)
        FinishPendingDrawsSlow();
}

} // namespace plat::gfx::detail
