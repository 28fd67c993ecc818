// One logic tick of 1,000 actors walking long straight routes by server time on a 400 × 400 cell
// map: the world's per-tick step over every actor (queued messages, option effects, the walk
// with its cell lookup, interpolation, turning, walk motion and ground height). The allocations
// made inside the timed ticks are counted; the tick should make none.
#include "TestActor.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "state/GameStateClock.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kActors = 1000;
constexpr int kCells = 300;
constexpr uint32_t kMsPerCell = 150;
constexpr uint32_t kTickMs = 16;
constexpr uint32_t kStartMs = 1000000;

struct Walkers {
    C3dAttr attr;
    std::unique_ptr<CGameMode> mode;
    std::vector<vel::test::TestActor*> actors;
    uint32_t startTick = 0;

    Walkers() {
        plat::SetManualClock(true, kStartMs);
        attr.SetSize(400, 400);
        mode = std::make_unique<CGameMode>();
        g_modeMgr.m_mode = mode.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        mode->m_world = new CWorld;
        mode->m_world->m_mode = mode.get();
        mode->m_world->m_attr = &attr;
        g_clockState.SetServerTick(kStartMs);
        startTick = g_clockState.GetServerTick();
        for (int i = 0; i < kActors; ++i) {
            auto* a = new vel::test::TestActor;
            a->m_gid = 100000 + i;
            a->SetJob(1002);
            const int y = 50 + i % 300, x0 = 40 + i / 300;
            a->m_path.cells.reserve(kCells);
            for (int k = 0; k < kCells; ++k)
                a->m_path.cells.push_back(
                    CPathCell{x0 + k, y, 6, startTick + static_cast<uint32_t>(k) * kMsPerCell});
            mode->CellToWorld(x0, y, &a->m_pos.x, &a->m_pos.z);
            a->SetState(1, 1);
            mode->m_world->m_objectList.push_back(a);
            mode->m_world->m_actorList.push_back(a);
            actors.push_back(a);
        }
    }
    ~Walkers() {
        mode->m_world->m_attr = nullptr;
        g_modeMgr.m_mode = nullptr;
        mode.reset();
        plat::SetManualClock(false);
    }
    /// Back to the start of the routes, before they end.
    void Rewind() {
        plat::SetManualClock(true, kStartMs);
        for (auto* a : actors)
            a->m_lastProcessTick = startTick;
    }
};

void BM_WalkTick(benchmark::State& state) {
    Walkers w;
    // The routes last 300 × 150 ms; rewind well before they end.
    constexpr int kTicksPerRun = 2000;
    int ticks = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        if (++ticks == kTicksPerRun) {
            state.PauseTiming();
            w.Rewind();
            ticks = 0;
            state.ResumeTiming();
        }
        plat::SetManualClock(true, plat::TimeMs() + kTickMs);
        const uint64_t before = g_allocations.load(std::memory_order_relaxed);
        w.mode->m_world->Process();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["actors"] = kActors;
}
BENCHMARK(BM_WalkTick)->Unit(benchmark::kMicrosecond);

} // namespace
