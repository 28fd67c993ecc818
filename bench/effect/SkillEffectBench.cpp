// Skill effects against the least the same work could cost: a logic tick of 2,000 effects over
// 200 ids beside 2,000 empty virtual calls, and the drawing pass of 20 STR effects of 20 layers
// beside the same quads built and handed to the renderer directly. Ticks and drawn frames are
// counted for heap allocations (none expected once warm).
#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "HeapCount.h"
#include "Maps.h"
#include "PakFixture.h"
#include "actor/Item.h"
#include "app/ModeMgr.h"
#include "effect/EffectDispatch.h"
#include "effect/VelEffect.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameMode.h"
#include "platform/time/Random.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"
#include "state/GameState.h"
#include "world/View.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

/// A game mode with a camera over the origin and an owner there (no world: effects launch no
/// primitives, so the tick is the dispatch and the steps alone).
struct Scene {
    vel::test::ScopedClientFolder folder;
    plat::gfx::MemoryOutput output{1024, 768};
    std::unique_ptr<CGameMode> mode;
    CItem owner;
    std::vector<std::unique_ptr<CVelEffect>> effects;

    Scene() {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        plat::SeedRandom(1);
        InitAngleTables();
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        plat::gfx::DisplayMode display{1024, 768, 32, 0, {}, false};
        g_3dDevice.Init(&output, nullptr, &dev, &display, 6);
        g_renderer = g_3dDevice.CreateRenderer();
        mode = std::make_unique<CGameMode>();
        g_modeMgr.m_mode = mode.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        mode->m_view = new CView;
        mode->m_view->m_viewMatrix.MakeView({0, -120, -220}, {0, 0, 0}, {0, 1, 0});
        g_gameState.m_isEffectOn = 1;
        g_frameTicks = 1;
    }
    ~Scene() {
        for (auto& e : effects)
            e->m_owner = nullptr;
        effects.clear();
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = 0;
        mode.reset();
        InstanceCResMgr().UnloadAll();
        g_texMgr.DestroyAll();
        g_3dDevice.DestroyRenderer(g_renderer);
        g_renderer = nullptr;
        g_3dDevice.Release();
    }
    CVelEffect& Add(int id) {
        effects.push_back(std::make_unique<CVelEffect>());
        effects.back()->Init(&owner, id, 0, 0, 0);
        // Long-lived: the tick measured is one of a running effect.
        effects.back()->m_duration = 1 << 30;
        return *effects.back();
    }
};

/// 200 ids spread over the table, none that ends on its first tick (no handler, or an STR
/// animation the folder lacks).
std::vector<int> SpreadIds() {
    std::vector<int> ids;
    for (int id = 0; id < 1241 && ids.size() < 200; id += 3) {
        const EffectRow& row = EffectRowOf(id);
        if (!row.invalid && !row.callEnds && row.str != StrStep::Result)
            ids.push_back(id);
    }
    return ids;
}

void BM_SkillEffectsTick(benchmark::State& state) {
    Scene scene;
    const std::vector<int> ids = SpreadIds();
    for (int i = 0; i < 2000; ++i)
        scene.Add(ids[static_cast<size_t>(i) % ids.size()]);
    for (auto& e : scene.effects)
        e->OnProcess();
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        for (auto& e : scene.effects)
            benchmark::DoNotOptimize(e->OnProcess());
        allocations += g_allocations.load() - before;
    }
    state.counters["ids"] = static_cast<double>(ids.size());
    state.counters["allocs/tick"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SkillEffectsTick)->Unit(benchmark::kMicrosecond);

struct Empty {
    virtual ~Empty() = default;
    virtual bool OnProcess() { return true; }
};

void BM_EmptyVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Empty>> objects;
    for (int i = 0; i < 2000; ++i)
        objects.push_back(std::make_unique<Empty>());
    for (auto _ : state)
        for (auto& o : objects)
            benchmark::DoNotOptimize(o->OnProcess());
}
BENCHMARK(BM_EmptyVirtualCalls)->Unit(benchmark::kMicrosecond);

/// 20 effects playing a 20-layer animation (every layer keyed from frame 0 to 200), stepped once.
struct StrScene {
    Scene base;
    StrScene() {
        maps::StrFile f;
        f.layers.clear();
        for (int i = 0; i < 20; ++i) {
            f.layers.push_back(maps::StrLayer{{"ring"}, 2});
            maps::StrKey a, b;
            a.x = 300 + static_cast<float>(i * 2);
            b.frame = 200;
            f.layerKeys.push_back({a, b});
        }
        base.folder.Write("data/texture/effect/SonicBlow.str", f.Build());
        for (int i = 0; i < 20; ++i)
            base.Add(143).OnProcess();
    }
    void Draw() {
        const CMatrix& view = base.mode->m_view->GetViewMatrix();
        for (auto& e : base.effects)
            e->Render(view);
    }
};

void BM_StrEffectsRender(benchmark::State& state) {
    StrScene scene;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        scene.Draw();
        allocations += g_allocations.load() - before;
        state.PauseTiming();
        g_renderer->ResetLists();
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StrEffectsRender)->Unit(benchmark::kMicrosecond);

/// The same 380 quads (layer 0 is not drawn) filled and handed to the renderer directly.
void BM_StrQuadsStraight(benchmark::State& state) {
    StrScene scene;
    const CVelEffect& e = *scene.base.effects.front();
    for (auto _ : state) {
        for (int n = 0; n < 20; ++n)
            for (int i = 1; i < 20; ++i) {
                RPQuad* rp = g_renderer->BorrowRP();
                rp->verts = rp->ownVerts;
                rp->numVerts = 4;
                for (int k = 0; k < 4; ++k) {
                    rp->ownVerts[k].x = e.m_strLayerState[i].x + e.m_strLayerState[i].ax[k];
                    rp->ownVerts[k].y = e.m_strLayerState[i].y + e.m_strLayerState[i].ay[k];
                }
                rp->tex = nullptr;
                g_renderer->AddRP(rp, 5);
            }
        state.PauseTiming();
        g_renderer->ResetLists();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StrQuadsStraight)->Unit(benchmark::kMicrosecond);

} // namespace
