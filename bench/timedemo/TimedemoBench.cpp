// The timedemo of the real client on the reference recording (mkreplay's sixty seconds of the demo
// map), headless: median, 95th and 99th percentile frame time and each phase's share, on 1, 2 and
// 8 drawing threads with the AVX2 span loops and with the best the processor has. Each case is one
// whole run of the program; VEL_TIMEDEMO_FRAMES limits the frames of a run.
#include "../common/ProgramOutput.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

/// A client folder and the recording, made once for the program's life.
struct Folder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velmeria-timedemo-bench-" + std::to_string(::getpid()));
    bool ok = false;
    Folder() {
        std::filesystem::create_directories(dir);
        const std::string d = dir.string();
        ok = std::system(("'" MKCLIENT_PROGRAM "' '" + d + "' >/dev/null").c_str()) == 0 &&
             std::system(("'" MKREPLAY_PROGRAM "' '" + d + "/reference.rpl' >/dev/null").c_str()) == 0;
    }
    ~Folder() { std::filesystem::remove_all(dir); }
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

/// "name: value" lines of the report.
std::map<std::string, std::string> Lines(const std::string& report) {
    std::map<std::string, std::string> out;
    size_t at = 0;
    while (at < report.size()) {
        size_t end = report.find('\n', at);
        if (end == std::string::npos)
            end = report.size();
        const std::string line = report.substr(at, end - at);
        const size_t colon = line.find(": ");
        if (colon != std::string::npos)
            out[line.substr(0, colon)] = line.substr(colon + 2);
        at = end + 1;
    }
    return out;
}

void BM_Timedemo(benchmark::State& state) {
    Folder& folder = TheFolder();
    if (!folder.ok) {
        state.SkipWithError("mkclient or mkreplay failed");
        return;
    }
    const int threads = static_cast<int>(state.range(0));
    const char* isa = state.range(1) ? "best" : "avx2";
    std::string cmd = "cd '" + folder.dir.string() + "' && VELMERIA_HOME='" + folder.dir.string() +
                      "/home' '" + VELMERIA_PROGRAM + "' --timedemo reference.rpl --threads " +
                      std::to_string(threads) + " --isa " + isa;
    if (const char* frames = std::getenv("VEL_TIMEDEMO_FRAMES"))
        cmd += std::string(" --frames ") + frames;
    std::map<std::string, std::string> report;
    for (auto _ : state)
        report = Lines(bench::ProgramOutput(cmd + " 2>/dev/null"));
    if (report.count("median") == 0) {
        state.SkipWithError("the timedemo printed no report");
        return;
    }
    state.counters["frames"] = std::atof(report["frames"].c_str());
    state.counters["median_ms"] = std::atof(report["median"].c_str());
    state.counters["p95_ms"] = std::atof(report["95th percentile"].c_str());
    state.counters["p99_ms"] = std::atof(report["99th percentile"].c_str());
    for (const auto& [name, value] : report)
        if (name.rfind("phase ", 0) == 0)
            state.counters[name.substr(6) + " %"] = std::atof(value.c_str());
    state.SetLabel(report["span loops"] + ", " + report["threads"] + " threads");
}
BENCHMARK(BM_Timedemo)
    ->ArgsProduct({{1, 2, 8}, {0, 1}})
    ->ArgNames({"threads", "best"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
