#pragma once
/// Draws a software device with rasterising threads has queued or is drawing, and what waits for
/// them (the present of the frame): anything that reads or changes a surface they use finishes
/// them first, so it sees and changes what it expects.
#include "platform/gfx/Gfx.h"

#include <atomic>

namespace plat::gfx::detail {

/// Devices holding queued draws not yet started.
extern std::atomic<int> g_pendingDevices;
/// Devices whose threads are drawing a scene, or holding what waits for it; the surfaces the
/// scene reads or writes are marked (Surface::ScenesDrawing).
extern std::atomic<int> g_drawingDevices;
void FinishPendingDrawsSlow();
/// Before anything that needs every surface as drawn (a present, the counts).
inline void FinishPendingDraws() {
    if (g_pendingDevices.load(std::memory_order_acquire) != 0 || g_drawingDevices.load(std::memory_order_acquire) != 0)
        FinishPendingDrawsSlow();
}
/// Before anything that reads or changes `s`: a queue not yet started may use any surface; a
/// scene being drawn only those it marked.
inline void FinishPendingDraws(const Surface& s) {
    if (g_pendingDevices.load(std::memory_order_acquire) != 0 ||
        (g_drawingDevices.load(std::memory_order_acquire) != 0 && s.ScenesDrawing().load(std::memory_order_acquire) != 0))
        FinishPendingDrawsSlow();
}

} // namespace plat::gfx::detail
