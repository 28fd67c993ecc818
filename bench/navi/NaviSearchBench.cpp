// The destination search by words over a table of 500 maps with 20 NPCs and 10 monsters each
// (15,000 records): a word found in a few names, two words, a word found nowhere and a Korean
// word (code page 949).
#include "navi/NavigationMgr.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

CNavigationMgr& Tables() {
    static CNavigationMgr* mgr = [] {
        auto* m = new CNavigationMgr;
        for (int i = 0; i < 500; ++i) {
            const std::string n = std::to_string(i);
            auto* map = new CNavi_Map(i, ("eastreach_" + n).c_str(), ("Eastreach Field " + n).c_str(), 300,
                                      300, 5001);
            for (int k = 0; k < 20; ++k)
                map->AddNpc(new CNavi_Object(100, 46, ("Guide Aldric " + std::to_string(k)).c_str(), nullptr,
                                             k, k, map));
            for (int k = 0; k < 10; ++k)
                map->AddMonster(new CNavi_Object(
                    300, 1002, (k == 3 && i % 50 == 0 ? "Velmor Slime" : "Marsh Toad " + n).c_str(),
                    "MARSH_TOAD", 1 + (i + k) % 150, 0, map));
            m->AddMap(map);
        }
        return m;
    }();
    return *mgr;
}

const char* const kQueries[] = {"slime", "field 42", "nothing-like-it", "\xBA\xA7\xB8\xF0\xB8\xA3"};

void BM_Search(benchmark::State& state) {
    CNavigationMgr& mgr = Tables();
    const std::string query = kQueries[state.range(0)];
    std::vector<NaviSearchResult> results;
    for (auto _ : state) {
        mgr.Search(query, 0, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetLabel((state.range(0) == 3 ? std::string("(Korean word)") : query) + ": " +
                   std::to_string(results.size()) + " results");
}
BENCHMARK(BM_Search)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
