/*
 * Plays a replay file through a game mode, times each update and turns the outcome into a text
 * report. PlayTimedemo prepares the drawing, a manual clock, a fixed random seed and the replay,
 * then starts the mode and runs frames until the replay stops playing, the mode or program ends,
 * or the frame limit is reached. The measurements go into an STimedemoResult, which
 * FormatTimedemoReport prints without touching the game. A run works through global objects such
 * as the mode manager and the phase clock pointer, so two runs must not overlap.
 */
#include "app/Timedemo.h"

#include "3dlib/3dDevice.h"
#include "app/ModeMgr.h"
#include "mode/LoginHelpers.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/gfx/Gfx.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateMap.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

/// The timedemo's clock starts far past anything the start-up stamped, so no stamp lies ahead.
constexpr uint32_t kClockStart = 10'000'000;
constexpr int kFramesPerSecond = 60;
// The replay state in which the frame loop goes on; any other state ends it.
constexpr int kReplayPlaying = 7;

// With no surface, or one that cannot be locked, the result is the starting value
// cbf29ce484222325, so that hash in a report means no pixels were read.
uint64_t HashFrame(plat::gfx::Surface* s) {
    uint64_t h = 0xcbf29ce484222325ull;
    if (!s)
        return h;
    const uint8_t* p = s->Lock();
    if (!p)
        return h;
    const size_t rowBytes = static_cast<size_t>(s->Width()) * static_cast<size_t>(s->Format().bits / 8);
    // Rows are stepped by the pitch but hashed only over their visible width, which keeps padding
    // bytes out of the hash.
    for (int y = 0; y < s->Height(); ++y, p += s->Pitch())
        for (size_t x = 0; x < rowBytes; ++x)
            h = (h ^ p[x]) * 0x100000001b3ull;
    s->Unlock();
    return h;
}

/// The game mode ended as the mode manager ends it.
void EndMode(CGameMode* mode) {
    mode->OnExit();
    delete mode;
    // The manager was given this same pointer and must not keep it once the mode is deleted.
    g_modeMgr.m_mode = nullptr;
}

} // namespace

// Sorts a copy, so frameMs stays in playing order. For 10 frames, 0.5 gives rank 5 and index 4,
// and 0.95 gives ceil(9.5) = 10 and index 9. The clamp turns fraction 0 into the fastest frame;
// with no frames its bounds would be reversed, hence the early return.
double STimedemoResult::Percentile(double fraction) const {
    if (frameMs.empty())
        return 0;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const double rank = std::ceil(fraction * static_cast<double>(sorted.size()));
    const size_t at = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(sorted.size()))) - 1;
    return sorted[at];
}

// The match is exact and case-sensitive. PlayTimedemo takes every negative value as "leave the
// choice alone", so a caller has to catch -2 itself.
int ParseSpanIsaName(const std::string& name) {
    using plat::gfx::SpanIsa;
    struct Row {
        const char* name;
        int isa;
    };
    static constexpr Row kNames[] = {{"best", -1},
                                     {"general", static_cast<int>(SpanIsa::General)},
                                     {"sse2", static_cast<int>(SpanIsa::Sse2)},
                                     {"sse41", static_cast<int>(SpanIsa::Sse41)},
                                     {"avx2", static_cast<int>(SpanIsa::Avx2)},
                                     {"avx512", static_cast<int>(SpanIsa::Avx512)}};
    for (const Row& row : kNames)
        if (name == row.name)
            return row.isa;
    return -2;
}

// Failures come back in `error` with `ok` still false. An unavailable instruction set is reported
// before the clock or the replay is touched; later failures put the clock back first.
STimedemoResult PlayTimedemo(const STimedemoOptions& options) {
    STimedemoResult r;
    if (options.isa >= 0) {
        const auto isa = static_cast<plat::gfx::SpanIsa>(options.isa);
        const std::vector<plat::gfx::SpanIsa> have = plat::gfx::AvailableSpanIsas();
        if (std::find(have.begin(), have.end(), isa) == have.end()) {
            r.error = std::string("this processor has no ") + plat::gfx::SpanIsaName(isa);
            return r;
        }
        plat::gfx::SetSpanIsaForTests(isa);
    }
    // Read back from the graphics layer, so the report names the loops in use even when none were
    // asked for.
    r.isaName = plat::gfx::SpanIsaName(plat::gfx::CurrentSpanIsa());
    r.threads = std::max(1, options.threads);
    if (plat::gfx::Device* device = g_3dDevice.GetD3DDevice())
        device->SetRasterThreads(r.threads);

    // Clock and seed are fixed before the replay opens, so that loading as well as playing starts
    // from the same time and random sequence in each run.
    plat::SetManualClock(true, kClockStart);
    plat::SeedRandom(1);
    CReplayMgr& replay = *CReplayMgr::GetInstance();
    if (!replay.Open(plat::codepage::FromUtf8(options.file).c_str(), replay::kOpenPlay)) {
        r.error = "cannot play " + options.file + ": not a readable replay file";
        plat::SetManualClock(false);
        return r;
    }
    r.playLength = replay.header.playLength;
    LoadReplayStartState(replay);
    // Read only after the start state is loaded, because the replay decides the map.
    const std::string world = g_mapState.m_curMapName + ".rsw";
    auto* mode = new CGameMode;
    g_modeMgr.m_modeType = g_modeMgr.m_nextModeType = CModeMgr::MODE_GAME;
    g_modeMgr.m_worldName = g_modeMgr.m_nextWorldName = world;
    // Registered before OnInit, so code that reaches the mode through the manager during start-up
    // finds it.
    g_modeMgr.m_mode = mode;
    mode->OnInit(world.c_str());
    // The ground is tested only after the loader has finished; waiting here also keeps this
    // loading out of the frame times.
    if (mode->m_world)
        mode->m_world->WaitForLoader();
    if (!mode->m_world || !mode->m_world->m_ground) {
        r.error = "the replay's map " + world + " did not load";
    } else {
        // The playback control's play button.
        mode->SendMsg(modemsg::kResumeReplay, 0, 0, 0);
        CFramePhaseClock phases;
        // Points at a local object, so it has to be cleared before this block ends.
        g_framePhaseClock = &phases;
        if (options.counts)
            plat::gfx::SetRasterCounting(true);
        for (int n = 1; options.maxFrames <= 0 || n <= options.maxFrames; ++n) {
            // Computed from the frame number so that rounding does not add up: frames 1, 2 and 3
            // fall at 16, 33 and 50 ms and frame 60 at exactly 1000, where steps of 16 would reach
            // 960. The 64-bit product keeps long runs from overflowing.
            plat::SetTime(kClockStart + static_cast<uint32_t>(uint64_t(n) * 1000 / kFramesPerSecond));
            phases.BeginFrame();
            mode->OnUpdate();
            r.frameMs.push_back(static_cast<double>(phases.EndFrame()) / 1e6);
            // Tested after the time is stored, so the frame that ends the replay counts too and a
            // loaded map yields at least one frame time.
            if (replay.GetState() != kReplayPlaying || !mode->m_isLooping || g_quitApp)
                break;
        }
        g_framePhaseClock = nullptr;
        if (options.counts) {
            r.rasterCounts = plat::gfx::TakeRasterCounts();
            plat::gfx::SetRasterCounting(false);
            r.counted = true;
            if (plat::gfx::Surface* s = g_3dDevice.GetFrontSurface())
                r.screenPixels = s->Width() * s->Height();
        }
        const auto totals = phases.Totals();
        for (size_t i = 0; i < totals.size(); ++i)
            r.phaseMs[i] = static_cast<double>(totals[i]) / 1e6;
        // The end state is taken while the mode still exists; EndMode below deletes it.
        mode->GetPlayerCell(&r.cellX, &r.cellY);
        r.actors = static_cast<int>(mode->m_world->m_actorList.size());
        r.lastFrameHash = HashFrame(g_3dDevice.GetFrontSurface());
        r.ok = true;
    }
    // Reached whether or not the map loaded, so both outcomes end the mode, close the replay and
    // release the clock.
    EndMode(mode);
    replay.SetState(1);
    replay.Close();
    plat::SetManualClock(false);
    return r;
}

std::string FormatTimedemoReport(const STimedemoResult& r) {
    std::string out;
    char line[256];
    auto add = [&](const char* format, auto... values) {
        std::snprintf(line, sizeof line, format, values...);
        out += line;
    };
    // A failed run prints only its error, as the other fields may never have been filled.
    if (!r.ok) {
        add("timedemo: %s\n", r.error.c_str());
        return out;
    }
    double total = 0;
    for (double ms : r.frameMs)
        total += ms;
    // At least 1, so the averages below never divide by zero; the frame count printed next is the
    // true one.
    const double frames = static_cast<double>(std::max<size_t>(r.frameMs.size(), 1));
    add("frames: %zu\n", r.frameMs.size());
    add("replay length: %.3f s\n", r.playLength / 1000.0);
    add("span loops: %s\n", r.isaName.c_str());
    add("threads: %d\n", r.threads);
    add("mean: %.3f ms\n", total / frames);
    add("median: %.3f ms\n", r.Percentile(0.5));
    add("95th percentile: %.3f ms\n", r.Percentile(0.95));
    add("99th percentile: %.3f ms\n", r.Percentile(0.99));
    // The share is taken of the summed frame times: 30 ms of 120 ms over 10 frames prints as 25.0
    // % and 3.000 ms a frame.
    for (size_t i = 0; i < r.phaseMs.size(); ++i)
        add("phase %s: %.1f %% (%.3f ms a frame)\n", kFramePhaseNames[i],
            total > 0 ? 100.0 * r.phaseMs[i] / total : 0.0, r.phaseMs[i] / frames);
    add("final player cell: %d %d\n", r.cellX, r.cellY);
    add("final actors: %d\n", r.actors);
    add("last frame hash: %016llx\n", static_cast<unsigned long long>(r.lastFrameHash));
    if (r.counted) {
        const plat::gfx::RasterCounts& c = r.rasterCounts;
        // Pixel counts are printed in screenfuls: on a 640 by 480 screen, 614400 pixels a frame
        // are 2.00 screens. The lower bound of 1 covers a run that found no front surface.
        const double screen = std::max(r.screenPixels, 1);
        auto perFrame = [&](uint64_t n) { return static_cast<double>(n) / frames; };
        add("triangles a frame: %.0f (degenerate %.0f, back-facing %.0f, off screen %.0f, set up %.0f, "
            "reaching a pixel %.0f)\n",
            perFrame(c.triangles), perFrame(c.degenerate), perFrame(c.backFacing), perFrame(c.offscreen),
            perFrame(c.setUp), perFrame(c.reachPixel));
        add("cleared a frame: %.2f screens\n", perFrame(c.clearedPixels) / screen);
        uint64_t pixels = 0, hidden = 0, transparent = 0, trimmed = 0;
        for (const auto& l : c.loops) {
            pixels += l.pixels;
            hidden += l.hidden;
            transparent += l.transparent;
            trimmed += l.trimmed;
        }
        add("pixels a frame: %.2f screens (behind the depth buffer %.2f, transparent texels %.2f, "
            "left out as transparent %.2f)\n",
            perFrame(pixels) / screen, perFrame(hidden) / screen, perFrame(transparent) / screen,
            perFrame(trimmed) / screen);
        // The last figure is the mean span length, 800 pixels in 100 spans giving 8.0; a loop that
        // drew no spans shows 0.0.
        for (const auto& l : c.loops)
            add("loop %s: %.0f triangles, %.2f screens (hidden %.2f, transparent %.2f, left out %.2f), %.1f "
                "pixels a span\n",
                l.name.c_str(), perFrame(l.triangles), perFrame(l.pixels) / screen,
                perFrame(l.hidden) / screen, perFrame(l.transparent) / screen, perFrame(l.trimmed) / screen,
                l.spans ? static_cast<double>(l.pixels) / static_cast<double>(l.spans) : 0.0);
    }
    return out;
}
