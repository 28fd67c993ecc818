// Starts the real client headless in a client folder that mkclient generates (the demo folder that
// scripts/run starts), lets it present one login frame and close, and reports the time from the
// program's start to that first frame (its own clock, printed at shutdown) beside the wall time of
// the whole run.
#include "../common/ProgramOutput.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
std::string Run(const std::string& folder) {
    std::string cmd = "cd '" + folder + "' && VELMERIA_HOME='" + folder +
                      "/home' SDL_VIDEODRIVER=dummy VELMERIA_CLOSE_AFTER_FRAMES=1 VELMERIA_DEBUG=1 '" +
                      VELMERIA_PROGRAM + "' 2>&1";
    return bench::ProgramOutput(cmd);
}

void BM_StartToFirstLoginFrame(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "velmeria-startup-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // An empty folder ends at the start-up data's error box: the client needs its tables.
    bench::ProgramOutput("'" MKCLIENT_PROGRAM "' '" + folder.string() + "' 2>&1");
    Run(folder.string()); // the first run also runs the setup program
    double firstFrameMs = 0;
    int runs = 0;
    for (auto _ : state) {
        std::string out = Run(folder.string());
        size_t at = out.find("first frame at ");
        if (at == std::string::npos) {
            state.SkipWithError("the client did not report its first frame");
            break;
        }
        firstFrameMs += std::atof(out.c_str() + at + 15);
        ++runs;
    }
    if (runs)
        state.counters["first_frame_ms"] = firstFrameMs / runs;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartToFirstLoginFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
