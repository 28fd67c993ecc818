// The route guide's two searches at the sizes the data reaches: the route over links across a
// grid of 900 maps joined by warps (the fewest links first, the cheapest among them), and a
// walking path across a whole 400 x 400 map around a long wall with the growable node pool.
#include "navi/NavigationMgr.h"
#include "res/Attr.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kGrid = 30;

/// Maps on a square grid, each with a warp to each neighbour; a warp's onward edges are the
/// warps of the map it arrives on.
struct GridGraph {
    CNavigationMgr mgr;
    std::vector<CNavi_Map*> maps;
    GridGraph() {
        for (int i = 0; i < kGrid * kGrid; ++i) {
            auto* map = new CNavi_Map(i, ("m" + std::to_string(i)).c_str(), "grid", 100, 100, 5001);
            mgr.AddMap(map);
            maps.push_back(map);
        }
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x)
                for (const auto& s : steps) {
                    const int nx = x + s[0], ny = y + s[1];
                    if (nx < 0 || ny < 0 || nx >= kGrid || ny >= kGrid)
                        continue;
                    At(x, y)->AddLink(new CNavi_Link(200, 0, "warp", nullptr, 50 + 40 * s[0], 50 + 40 * s[1], At(x, y),
                                                     At(nx, ny), 50 - 40 * s[0], 50 - 40 * s[1]));
                }
        for (CNavi_Map* map : maps)
            for (const auto& link : map->Links())
                for (const auto& next : link->GetDestinationMap()->Links())
                    link->AddOnward({next.get(), 40 + (next->GetPosition().first + next->GetPosition().second) % 7});
    }
    CNavi_Map* At(int x, int y) { return maps[static_cast<size_t>(x + y * kGrid)]; }
};

void BM_SearchRouteAcrossTheGrid(benchmark::State& state) {
    static GridGraph graph;
    CNavigationMgr& m = graph.mgr;
    m.m_startSet.clear();
    for (const auto& link : graph.At(0, 0)->Links())
        m.m_startSet.push_back({link.get(), 10});
    m.SetDestination(graph.At(kGrid - 1, kGrid - 1), -1, -1);
    std::vector<CNavi_Link*> route;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.SearchRoute(route, true, false, false, false, 0));
    }
    state.counters["links"] = static_cast<double>(route.size());
}
BENCHMARK(BM_SearchRouteAcrossTheGrid)->Unit(benchmark::kMicrosecond);

void BM_WalkAcrossAWholeMap(benchmark::State& state) {
    static C3dAttr* attr = [] {
        auto* a = new C3dAttr;
        a->SetSize(400, 400);
        for (int y = 20; y < 400; ++y)
            a->GetCell(200, y)->type = 1;
        return a;
    }();
    CPathFinder finder;
    finder.SetGrowablePool(true);
    finder.SetAttr(attr);
    CPathInfo path;
    bool found = false;
    for (auto _ : state) {
        found = finder.FindPath(0, 10, 390, 8, 8, 390, 390, 1, path);
        finder.Reset();
    }
    state.counters["cells"] = found ? static_cast<double>(path.cells.size()) : 0.0;
}
BENCHMARK(BM_WalkAcrossAWholeMap)->Unit(benchmark::kMillisecond);

} // namespace
