// Route searches on a 400 x 400 cell map: click routes of 5 to 30 cells on open ground and around
// a wall, and a search that uses up the node pool (goal behind a long wall), each against a plain
// A* over dense per-cell arrays with the same node limit.
#include "res/Attr.h"
#include "world/PathFinder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <queue>
#include <vector>

namespace {

constexpr int kSide = 400;

// Open ground; a wall of 12 cells at x = 210 (y 194..205) and a long wall at x = 300 (y 20..379).
C3dAttr& Map() {
    static C3dAttr* attr = [] {
        auto* a = new C3dAttr;
        a->SetSize(kSide, kSide);
        for (int y = 194; y <= 205; ++y)
            a->GetCell(210, y)->type = 1;
        for (int y = 20; y < 380; ++y)
            a->GetCell(300, y)->type = 1;
        return a;
    }();
    return *attr;
}

struct Case {
    int sx, sy, gx, gy;
    bool found;
};

// Cases by benchmark argument.
const Case kCases[] = {
    {100, 100, 104, 103, true},  // 5 cells, open
    {100, 100, 112, 108, true},  // 15 cells, open
    {100, 100, 129, 110, true},  // 30 cells, open
    {205, 200, 215, 200, true},  // around the short wall
    {290, 200, 310, 200, false}, // behind the long wall: the pool runs out
};

void BM_FindPath(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    CPathFinder finder;
    finder.SetAttr(&Map());
    CPathInfo path;
    path.cells.reserve(64);
    for (auto _ : state) {
        const bool found = finder.FindPath(1000, c.sx, c.sy, 8, 8, c.gx, c.gy, 150, path);
        if (found != c.found) {
            state.SkipWithError("unexpected search result");
            break;
        }
        benchmark::DoNotOptimize(path.cells.data());
    }
}
BENCHMARK(BM_FindPath)->DenseRange(0, 4)->ArgName("case");

// A plain A*: per-cell arrays for cost, state and parent (stamped per search instead of wiped),
// a standard priority queue with lazy deletion, the same steps, costs and node limit.
class DenseAStar {
  public:
    explicit DenseAStar(const C3dAttr& attr)
        : m_attr(attr), m_g(kSide * kSide), m_stamp(kSide * kSide), m_parent(kSide * kSide) {}

    bool Find(int sx, int sy, int gx, int gy, std::vector<int>& route) {
        ++m_search;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        const auto h = [&](int x, int y) { return 10 * (std::abs(x - gx) + std::abs(y - gy)); };
        int nodes = 1;
        const int start = sx + sy * kSide;
        m_stamp[start] = m_search;
        m_g[start] = 0;
        m_parent[start] = -1;
        open.push({h(sx, sy), start});
        static constexpr int kDx[8] = {1, 1, 1, 0, -1, -1, -1, 0};
        static constexpr int kDy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
        while (!open.empty()) {
            const Entry e = open.top();
            open.pop();
            const int x = e.cell % kSide, y = e.cell / kSide;
            if (e.f != m_g[e.cell] + h(x, y))
                continue; // stale entry
            if (x == gx && y == gy) {
                route.clear();
                for (int c = e.cell; c >= 0; c = m_parent[c])
                    route.push_back(c);
                return true;
            }
            for (int d = 0; d < 8; ++d) {
                const int nx = x + kDx[d], ny = y + kDy[d];
                if (!Open(nx, ny) || (kDx[d] && kDy[d] && (!Open(x, ny) || !Open(nx, y))))
                    continue;
                const int n = nx + ny * kSide;
                const int g = m_g[e.cell] + ((kDx[d] && kDy[d]) ? 14 : 10);
                if (m_stamp[n] == m_search && g >= m_g[n])
                    continue;
                if (m_stamp[n] != m_search && ++nodes > CPathFinder::kNodeCount)
                    return false;
                m_stamp[n] = m_search;
                m_g[n] = g;
                m_parent[n] = e.cell;
                open.push({g + h(nx, ny), n});
            }
        }
        return false;
    }

  private:
    struct Entry {
        int f, cell;
        bool operator>(const Entry& o) const { return f > o.f; }
    };
    bool Open(int x, int y) const {
        const CAttrCell* c = m_attr.GetCell(x, y);
        return c && c->type != 1 && c->type != 5;
    }
    const C3dAttr& m_attr;
    std::vector<int> m_g;
    std::vector<unsigned> m_stamp;
    std::vector<int> m_parent;
    unsigned m_search = 0;
};

void BM_DenseAStar(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    DenseAStar search(Map());
    std::vector<int> route;
    route.reserve(64);
    for (auto _ : state) {
        const bool found = search.Find(c.sx, c.sy, c.gx, c.gy, route);
        if (found != c.found) {
            state.SkipWithError("unexpected search result");
            break;
        }
        benchmark::DoNotOptimize(route.data());
    }
}
BENCHMARK(BM_DenseAStar)->DenseRange(0, 4)->ArgName("case");

} // namespace
