// Costs of the data layer's hot lookups: a Lua call by signature, a message string, a text-table
// split and a word-filter check of a chat line.
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "data/tables/TextTable.h"
#include "data/tables/WordFilter.h"
#include "platform/fs/Fs.h"

#include <benchmark/benchmark.h>

#include <string>

// The benchmarks here build their input before the timed loop and pass each result to
// DoNotOptimize, so that the compiler cannot drop the lookup. The Lua and message benchmarks
// advance an index each round; the table and filter ones repeat one fixed input. In this one the
// signature "dd>d" names two numbers in and one out: the round with i = 7 calls add(7, 1) and
// stores 8 in sum.
static void BM_LuaCallFunction_dd_d(benchmark::State& state) {
    CLuaScript lua;
    lua.Open();
    luaL_dostring(lua.GetState(), "function add(a, b) return a + b end");
    int sum = 0, i = 0;
    for (auto _ : state) {
        LuaCallFunction(&lua, "add", "dd>d", i++, 1, &sum);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LuaCallFunction_dd_d);

static void BM_LuaCallFunction_d_s(benchmark::State& state) {
    CLuaScript lua;
    lua.Open();
    luaL_dostring(lua.GetState(), "names = {} for i = 0, 5000 do names[i] = 'Skill_' .. i end "
                                  "function GetSkillName(id) return names[id] end");
    const char* name = nullptr;
    int i = 0;
    for (auto _ : state) {
        // The index runs 0 to 4999 and the table holds 0 to 5000, so the lookup always finds a
        // name.
        LuaCallFunction(&lua, "GetSkillName", "d>s", i++ % 5000, &name);
        benchmark::DoNotOptimize(name);
    }
}
BENCHMARK(BM_LuaCallFunction_d_s);

static void BM_GetMsgString(benchmark::State& state) {
    int id = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetMsgString(id++ % kMsgStringCount));
}
BENCHMARK(BM_GetMsgString);

static void BM_ParseTextTable(benchmark::State& state) {
    // 20,000 rows, from "500#Item_Name_0#" to "20499#Item_Name_19999#", each closed by CR LF.
    std::string content;
    for (int i = 0; i < 20000; ++i)
        content += std::to_string(500 + i) + "#Item_Name_" + std::to_string(i) + "#\r\n";
    std::string buf;
    TextFieldList fields;
    for (auto _ : state) {
        // The parser is handed writable memory, so each pass starts from a fresh copy of the text.
        // That copy is part of the measured time.
        buf = content;
        fields.clear();
        ParseTextTable(buf.data(), content.size(), 0, fields);
        benchmark::DoNotOptimize(fields.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * content.size()));
}
BENCHMARK(BM_ParseTextTable);

static void BM_WordFilterIsClean(benchmark::State& state) {
    std::string dir = "/tmp/vel_bench_words";
    plat::fs::CreateDirectory(dir);
    plat::fs::CreateDirectory(dir + "/data");
    std::string list;
    for (int i = 0; i < state.range(0); ++i)
        list += "badword" + std::to_string(i) + "\r\n";
    plat::fs::WriteFileAtomic(dir + "/data/manner.txt", list.data(), list.size());
    std::string old = plat::fs::CurrentFolder();
    plat::fs::SetCurrentFolder(dir);
    CWordFilter filter;
    filter.Load("manner.txt");
    plat::fs::SetCurrentFolder(old);
    // The line has no 'b', so none of the "badword" entries can match and no hit can end the check
    // early.
    std::string line(200, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.IsClean(line.c_str()));
    state.counters["words"] = static_cast<double>(filter.Words().size());
    plat::fs::RemoveTree(dir);
}
BENCHMARK(BM_WordFilterIsClean)->Arg(100)->Arg(2000);
