// Skill effects against the least the same work could cost: a logic tick of 2,000 effects over
// 200 ids beside 2,000 empty virtual calls, and the drawing pass of 20 STR effects of 20 layers
// beside the same quads built and handed to the renderer directly. Ticks and drawn frames are
// counted for heap allocations (none expected once warm). The launch tick of the effects that lay
// many primitives at once (575's rain of 80, 882's sphere of 40, 846's 40 sprays) is timed beside
// a later tick of the same effect, with what the launch allocates; later ticks allocate nothing.
#include "../common/SceneDevice.h"
#include "../common/SceneMode.h"
#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "HeapCount.h"
#include "Maps.h"
#include "PakFixture.h"
#include "Sprites.h"
#include "actor/Item.h"
#include "actor/Player.h"
#include "app/ModeMgr.h"
#include "effect/EffectDispatch.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameMode.h"
#include "platform/time/Random.h"
#include "platform/window/MessageBox.h"
#include "res/Attr.h"
#include "res/ResMgr.h"
#include "state/GameStateDisplay.h"
#include "world/View.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

/// A game mode with a camera over the origin and an owner there (no world: effects launch no
/// primitives, so the tick is the dispatch and the steps alone).
struct Scene {
    vel::test::ScopedClientFolder folder;
    benchscene::SceneDevice device;
    std::unique_ptr<CGameMode> mode;
    CItem owner;
    std::vector<std::unique_ptr<CVelEffect>> effects;

    Scene() {
        plat::SeedRandom(1);
        mode = benchscene::GameModeOverOrigin();
        g_displayState.m_isEffectOn = 1;
        g_frameTicks = 1;
    }
    ~Scene() {
        for (auto& e : effects)
            e->m_owner = nullptr;
        effects.clear();
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = 0;
        mode.reset();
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

/// A world with a player on a flat ground under the camera: effects launched on the player lay
/// their primitives into it. One effect at a time is run by hand, tick by tick, as the world's
/// pass would run it: the effect first, then each of its primitives (those just launched too).
struct LaunchScene {
    Scene base;
    C3dAttr attr;
    CWorld* world = nullptr;

    LaunchScene() {
        // Every object looks for the default sprite when it is made; a client folder holds it, so
        // the search ends in the resource cache as it does there.
        std::string sprite = DefaultSpriteBase();
        std::replace(sprite.begin(), sprite.end(), '\\', '/');
        vel::test::SprFile spr;
        spr.trueColour.push_back({1, 1, {0xFFFFFFFFu}});
        vel::test::ActFile act;
        act.actions.push_back({vel::test::ActMotionDef{}});
        base.folder.Write("data/sprite/" + sprite + ".spr", spr.Bytes());
        base.folder.Write("data/sprite/" + sprite + ".act", act.Bytes());
        attr.SetSize(40, 40);
        world = new CWorld;
        world->m_mode = base.mode.get();
        world->m_attr = &attr;
        base.mode->m_world = world;
        world->CreatePlayer();
        base.mode->CellToWorld(20, 20, &world->m_player->m_pos.x, &world->m_player->m_pos.z);
    }
    ~LaunchScene() {
        world->m_attr = nullptr;
        world->ClearObjects();
    }
    std::unique_ptr<CVelEffect> Start(int id) {
        auto e = std::make_unique<CVelEffect>();
        e->Init(world->m_player, id, 0, 0, 0);
        plat::SeedRandom(1);
        return e;
    }
    static void Tick(CVelEffect& e) {
        e.OnProcess();
        for (size_t i = 0; i < e.m_primList.size(); ++i)
            e.m_primList[i]->OnProcess();
    }
    /// The effect and its primitives gone from the world.
    void End(std::unique_ptr<CVelEffect> e) {
        // A primitive tells its master when it goes: the master's list is emptied first.
        const std::vector<CEffectPrim*> prims = std::move(e->m_primList);
        e->m_primList.clear();
        for (CEffectPrim* p : prims) {
            world->m_objectList.remove(p);
            p->m_master = nullptr;
            delete p;
        }
        e->m_owner = nullptr;
    }
};

/// Times one tick of a fresh effect of the id (tick 0 by default, or a later one after the ticks
/// before it ran untimed), and reports the primitives it has, its heap allocations and bytes.
void RunEffectTick(benchmark::State& state, int laterTick) {
    LaunchScene scene;
    const int id = static_cast<int>(state.range(0));
    // The first run loads the pictures (or notes them missing) for good.
    {
        auto e = scene.Start(id);
        for (int t = 0; t <= laterTick; ++t)
            LaunchScene::Tick(*e);
        scene.End(std::move(e));
    }
    long allocations = 0, bytes = 0;
    size_t prims = 0;
    for (auto _ : state) {
        auto e = scene.Start(id);
        for (int t = 0; t < laterTick; ++t)
            LaunchScene::Tick(*e);
        const long allocBefore = g_allocations.load(), bytesBefore = g_allocatedBytes.load();
        const auto start = std::chrono::steady_clock::now();
        LaunchScene::Tick(*e);
        const auto end = std::chrono::steady_clock::now();
        allocations += g_allocations.load() - allocBefore;
        bytes += g_allocatedBytes.load() - bytesBefore;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        prims = e->m_primList.size();
        scene.End(std::move(e));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["prims"] = static_cast<double>(prims);
    state.counters["allocs/tick"] = static_cast<double>(allocations) / n;
    state.counters["bytes/tick"] = static_cast<double>(bytes) / n;
}

void BM_EffectLaunchTick(benchmark::State& state) { RunEffectTick(state, 0); }
void BM_EffectLaterTick(benchmark::State& state) { RunEffectTick(state, 30); }
// Each iteration builds a fresh effect and runs the ticks before the timed one: a fixed count keeps
// the run short.
void ManyPrimitiveIds(benchmark::internal::Benchmark* b) {
    b->Arg(575)->Arg(882)->Arg(846)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_EffectLaunchTick)->Apply(ManyPrimitiveIds);
BENCHMARK(BM_EffectLaterTick)->Apply(ManyPrimitiveIds);

} // namespace
