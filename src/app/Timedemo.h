#pragma once
/// The timedemo: a replay file played through the game mode as fast as the frames can be drawn,
/// headless, the clock moved on by one sixtieth of a second per drawn frame, so that the same file
/// always gives the same frames and the same end. It reports the frame times and each phase's
/// share of them.
#include "app/FramePhases.h"
#include "platform/gfx/RasterCounts.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct STimedemoOptions {
    std::string file;
    int threads = 1;     ///< the software device's drawing threads
    int isa = -1;        ///< a plat::gfx::SpanIsa; -1 the best this processor has
    int maxFrames = 0;   ///< 0: to the end of the replay
    bool counts = false; ///< count the triangles and pixels the device draws (slower frames)
};

struct STimedemoResult {
    bool ok = false;
    std::string error;
    std::string isaName;
    int threads = 0;
    std::vector<double> frameMs;
    std::array<double, CFramePhaseClock::kCount> phaseMs{}; ///< totals over the frames
    uint32_t playLength = 0;                                ///< the replay's length, ms
    int cellX = -1, cellY = -1;                             ///< the player's cell at the end
    int actors = 0;                                         ///< the world's actors at the end
    uint64_t lastFrameHash = 0;                             ///< FNV-1a of the last frame's pixels
    bool counted = false;                                   ///< rasterCounts holds the run's counts
    plat::gfx::RasterCounts rasterCounts;
    int screenPixels = 0;

    /// The frame time below which `fraction` of the frames lie (nearest rank).
    double Percentile(double fraction) const;
};

/// Plays the options' file through a new game mode, after the client's start-up (WinMain's).
STimedemoResult PlayTimedemo(const STimedemoOptions& options);
/// The printed report: frames, median, 95th and 99th percentile, each phase's share and the end
/// state, one "name: value" per line.
std::string FormatTimedemoReport(const STimedemoResult& result);
/// The span instruction set named on the command line ("general", "sse2", "sse41", "avx2",
/// "avx512", "best"); -2 for a name it does not know, -1 for "best".
int ParseSpanIsaName(const std::string& name);
