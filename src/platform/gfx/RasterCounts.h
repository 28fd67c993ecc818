#pragma once
/// What the software device did, for finding where a frame's time goes. Counting is off unless
/// switched on (the timedemo does so on request); off, it costs one test a batch of spans.
#include <cstdint>
#include <string>
#include <vector>

namespace plat::gfx {

struct RasterCounts {
    uint64_t triangles = 0;  ///< triangles given to draws
    uint64_t degenerate = 0; ///< of them, without area (or not finite)
    uint64_t backFacing = 0; ///< culled by their winding
    uint64_t offscreen = 0;  ///< no row inside the clip
    uint64_t setUp = 0;      ///< planes worked out and rows scan-converted
    uint64_t reachPixel = 0; ///< of those, with at least one pixel centre inside the clip
    uint64_t clearedPixels = 0;
    /// Per span loop: the pixels its spans cover, those of them behind the depth buffer already,
    /// those whose first stage's texel is transparent (keyed, or alpha 0 under an alpha test),
    /// and those it left out at the ends of spans as transparent.
    struct Loop {
        std::string name;
        uint64_t triangles = 0, spans = 0, pixels = 0, hidden = 0, transparent = 0, trimmed = 0;
    };
    std::vector<Loop> loops; ///< only loops that drew something
};

void SetRasterCounting(bool on);
/// The counts since the last call (or since counting was switched on), which start again at 0.
RasterCounts TakeRasterCounts();

} // namespace plat::gfx
