// The start-up loader chain on the generated client folder, beside the bare script calls of its
// three longest loops (job names, headgear names, shadow sizes: some 60,000 calls), so the cost of
// the chain's own work can be told from the cost of asking the scripts.
#include "app/ClientInfo.h"
#include "data/lua/LuaScript.h"
#include "mkclient/ClientData.h"
#include "mkclient/TableScripts.h"
#include "platform/fs/Fs.h"
#include "platform/window/MessageBox.h"
#include "state/GameStateChat.h"
#include "state/GameStateData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fsys = std::filesystem;

/// Enters a generated client folder for the life of the object.
class ClientFolder {
  public:
    ClientFolder() {
        m_old = fsys::current_path();
        m_dir = fsys::temp_directory_path() / ("velbench_startup_" + std::to_string(::getpid()));
        fsys::remove_all(m_dir);
        fsys::create_directories(m_dir);
        fsys::current_path(m_dir);
        auto write = [](const std::string& path, const std::string& content) {
            fsys::create_directories(fsys::path(path).parent_path());
            std::ofstream(path, std::ios::binary) << content;
        };
        for (const auto& f : mkclient::DataTableFiles())
            write(f.path, f.content);
        for (const auto& f : mkclient::GameTableScripts())
            write(f.path, f.content);
        fsys::create_directories("savedata");
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
    }
    ~ClientFolder() {
        plat::SetMessageBoxHandler(nullptr);
        fsys::current_path(m_old);
        fsys::remove_all(m_dir);
    }

  private:
    fsys::path m_old, m_dir;
};

void BM_LoadDataFiles(benchmark::State& state) {
    ClientFolder folder;
    g_serverType = 2;
    for (auto _ : state) {
        g_dataState.m_luaScript.reset();
        g_dataState.LoadDataFiles();
    }
    state.counters["commands"] = static_cast<double>(g_chatState.m_chatCommandTable.size());
    g_dataState.m_luaScript.reset();
}
BENCHMARK(BM_LoadDataFiles)->Unit(benchmark::kMillisecond);

/// The same script calls as the chain's job-name, headgear and shadow loops, and nothing else.
void BM_BareLuaLoops(benchmark::State& state) {
    ClientFolder folder;
    CLuaScript lua;
    lua.Open();
    for (const char* name : {"Lua Files\\DataInfo\\jobName_F", "Lua Files\\DataInfo\\jobName",
                             "Lua Files\\DataInfo\\accName_F", "Lua Files\\DataInfo\\accName",
                             "Lua Files\\DataInfo\\ShadowTable", "Lua Files\\DataInfo\\ShadowTable_F"})
        lua.LoadFile(name, true, false);
    const std::pair<int, int> jobRanges[] = {
        {45, 125}, {400, 999}, {1001, 3998}, {10000, 19998}, {20021, 31999}};
    int64_t calls = 0;
    for (auto _ : state) {
        calls = 0;
        for (auto [lo, hi] : jobRanges)
            for (int id = lo; id <= hi; ++id, ++calls) {
                const char* s = nullptr;
                LuaCallFunction(&lua, "ReqJobName", "d>s", id, &s);
                benchmark::DoNotOptimize(s);
            }
        for (int id = 1; id < 2000; ++id, ++calls) {
            const char* s = nullptr;
            LuaCallFunction(&lua, "ReqAccName", "d>s", id, &s);
            benchmark::DoNotOptimize(s);
        }
        for (int job = 0; job <= 32000; ++job, ++calls) {
            double f = -1;
            LuaCallFunction(&lua, "ReqshadowFactor", "d>l", job, &f);
            benchmark::DoNotOptimize(f);
        }
    }
    state.counters["calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_BareLuaLoops)->Unit(benchmark::kMillisecond);

} // namespace
