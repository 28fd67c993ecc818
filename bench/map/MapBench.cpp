// Map figures: a 512 x 512 ground with a light map per cell (both light-map layouts), its
// unpacking per cell and the ground build (which unpacks each light map once), a world of 2,000
// placed models whose model files load through the resource manager, and a 200 x 200-tile map
// with 1,500 towers: one RenderScene at 1024 x 768, and its load until shown against building
// every model on the main thread.
#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "Maps.h"
#include "PakFixture.h"
#include "actor/GameActor.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "base/FailPoint.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"
#include "res/Gnd.h"
#include "res/Model.h"
#include "res/ResMgr.h"
#include "res/World.h"
#include "state/GameStatePosition.h"
#include "world/Ground.h"
#include "world/View.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

/// A model of six nodes of 200 vertices and 300 faces each, as a town's houses have; `spread`
/// places the vertices apart, else they all stand at the origin.
maps::RsmFile SixNodeModel(std::vector<std::string> textures, bool spread) {
    maps::RsmFile m;
    m.textures = std::move(textures);
    m.nodes[0].verts.resize(200);
    m.nodes[0].tverts.resize(200);
    m.nodes[0].faces.resize(300);
    for (size_t i = 0; i < 300; ++i)
        m.nodes[0].faces[i] = {{uint16_t(i % 200), uint16_t((i + 1) % 200), uint16_t((i + 2) % 200)},
                               {0, 1, 2},
                               0,
                               0,
                               static_cast<int32_t>(i % 4)};
    if (spread)
        for (size_t v = 0; v < 200; ++v)
            m.nodes[0].verts[v] = {static_cast<float>(v % 7), -static_cast<float>(v % 13),
                                   static_cast<float>(v % 5)};
    for (int n = 1; n < 6; ++n) {
        maps::RsmNode child = m.nodes[0];
        child.name = "n" + std::to_string(n);
        child.parent = "main";
        m.nodes.push_back(child);
    }
    return m;
}

constexpr int kSide = 512;
constexpr int kModels = 2000;
constexpr int kModelFiles = 40;

vel::test::ScopedClientFolder& Folder() {
    static auto* folder = [] {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        auto* f = new vel::test::ScopedClientFolder;
        for (uint8_t minor : {uint8_t(7), uint8_t(8)}) {
            maps::GndFile g;
            g.minor = minor;
            g.width = kSide;
            g.height = kSide;
            g.textures = {"grass.bmp", "rock.bmp", "sand.bmp"};
            // Real grounds share light maps between faces; 1.8 files share blocks between maps.
            for (uint32_t i = 0; i < 4096; ++i)
                g.lightmaps.push_back(maps::PackableLightmap(i));
            g.surfaces.resize(kSide * kSide);
            g.cells.resize(kSide * kSide);
            for (int i = 0; i < kSide * kSide; ++i) {
                g.surfaces[static_cast<size_t>(i)].texture = static_cast<int16_t>(i % 3);
                g.surfaces[static_cast<size_t>(i)].lightmap = static_cast<uint16_t>(i % 4096);
                g.cells[static_cast<size_t>(i)].top = i;
            }
            f->Write(minor == 7 ? "data/big17.gnd" : "data/big18.gnd", g.Build());
        }
        maps::RswFile w;
        w.objects.resize(kModels);
        for (int i = 0; i < kModels; ++i)
            w.objects[static_cast<size_t>(i)].model.model = "m" + std::to_string(i % kModelFiles) + ".rsm";
        f->Write("data/big.rsw", w.Build());
        const maps::RsmFile m = SixNodeModel({"wall.bmp", "roof.bmp"}, false);
        for (int i = 0; i < kModelFiles; ++i)
            f->Write("data/model/m" + std::to_string(i) + ".rsm", m.Build());
        return f;
    }();
    return *folder;
}

void BM_GroundLoad(benchmark::State& state) {
    Folder();
    const char* name = state.range(0) == 7 ? "big17.gnd" : "big18.gnd";
    for (auto _ : state) {
        CGndRes g;
        benchmark::DoNotOptimize(g.Load(name));
    }
}
BENCHMARK(BM_GroundLoad)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

// Load, then every cell, its surface and its light map, as the ground builder reads them.
void BM_GroundLoadAndUnpack(benchmark::State& state) {
    Folder();
    const char* name = state.range(0) == 7 ? "big17.gnd" : "big18.gnd";
    uint8_t map[256];
    for (auto _ : state) {
        CGndRes g;
        g.Load(name);
        unsigned sum = 0;
        CGndCell c;
        CGndSurface s;
        for (int r = 0; r < g.GetHeight(); ++r)
            for (int col = 0; col < g.GetWidth(); ++col)
                if (g.GetCell(col, r, c) && g.GetSurface(c.topSurfaceId, s)) {
                    g.GetLightmap(s.lightmapId, map);
                    sum += map[63];
                }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GroundLoadAndUnpack)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_WorldLoad(benchmark::State& state) {
    Folder();
    for (auto _ : state) {
        C3dWorldRes w;
        benchmark::DoNotOptimize(w.Load("big.rsw"));
    }
}
BENCHMARK(BM_WorldLoad)->Unit(benchmark::kMillisecond);

// The world and every placed model's file through the resource manager, from a cold cache.
void BM_WorldWithModels(benchmark::State& state) {
    Folder();
    for (auto _ : state) {
        C3dWorldRes w;
        w.Load("big.rsw");
        size_t nodes = 0;
        for (const auto& o : w.m_objects)
            if (auto* m = dynamic_cast<C3dModelRes*>(InstanceCResMgr().Get(o->modelName.c_str())))
                nodes += m->m_objectList.size();
        benchmark::DoNotOptimize(nodes);
        state.PauseTiming();
        InstanceCResMgr().UnloadAll();
        g_texMgr.DestroyAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WorldWithModels)->Unit(benchmark::kMillisecond);

// The ground build from each layout: light maps unpacked once each into their pages, then every
// cell refers to its light map by index.
void BM_GroundBuild(benchmark::State& state) {
    Folder();
    const char* name = state.range(0) == 7 ? "big17.gnd" : "big18.gnd";
    CGndRes g;
    g.Load(name);
    const vector3d light{0, 1, 0}, diffuse{1, 1, 1}, ambient{0.3f, 0.3f, 0.3f};
    for (auto _ : state) {
        C3dGround15 ground;
        ground.Build(g, light, diffuse, ambient);
        benchmark::DoNotOptimize(ground.m_cells.data());
    }
}
BENCHMARK(BM_GroundBuild)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the big scene

constexpr int kSceneSide = 200;
constexpr int kTowers = 1500;

/// The scene's folder, a 1024 x 768 software device, and a current game mode.
struct BigScene {
    vel::test::ScopedClientFolder folder;
    plat::gfx::MemoryOutput output{1024, 768};
    CGameMode mode;
    BigScene() {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        InitAngleTables();
        maps::SceneSpec spec;
        spec.name = "big";
        spec.width = spec.height = kSceneSide;
        spec.startX = spec.startY = kSceneSide; // the middle of the 400 x 400 cells
        spec.lightmaps = 4096;
        spec.modelDistances.clear();
        // Towers on four rays out from the start, 0.6 units apart: a few hundred within sight.
        for (int i = 0; i < kTowers; ++i)
            spec.modelDistances.push_back(12.0f + 0.6f * static_cast<float>(i));
        for (const auto& [path, bytes] : maps::BuildScene(spec))
            folder.Write(path, bytes);
        // Towers of six nodes of 300 faces each, as a town's houses have.
        folder.Write("data/model/tower.rsm", SixNodeModel({"tower.bmp"}, true).Build());
        g_positionState.m_playerPosX = spec.startX;
        g_positionState.m_playerPosY = spec.startY;
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        g_3dDevice.Init(&output, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER);
        g_renderer = g_3dDevice.CreateRenderer();
        g_modeMgr.m_mode = &mode;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        std::snprintf(mode.m_mapName, sizeof mode.m_mapName, "%s", "big.rsw");
    }
    ~BigScene() {
        g_modeMgr.m_mode = nullptr;
        InstanceCResMgr().UnloadAll();
        g_texMgr.DestroyAll();
        g_3dDevice.DestroyRenderer(g_renderer);
        g_renderer = nullptr;
        g_3dDevice.Release();
    }
    /// A fresh world, loaded; true when the player can see it.
    void Load() {
        delete mode.m_world;
        delete mode.m_view;
        mode.m_world = new CWorld;
        mode.m_world->m_mode = &mode;
        mode.m_view = new CView;
        mode.m_view->m_world = mode.m_world;
        mode.m_view->Init();
        mode.m_world->Load();
    }
    /// Loaded and settled: the world's first pass done, the camera pulled back to 400 and
    /// following the player.
    void LoadAndView() {
        Load();
        mode.m_world->WaitForLoader();
        mode.m_world->Process();
        mode.m_view->m_wantDistance = mode.m_view->m_curDistance = 400.0f;
        for (int i = 0; i < 30; ++i)
            mode.m_view->FollowPlayer();
    }
    void Unload() {
        mode.m_world->Unload();
        InstanceCResMgr().UnloadAll();
    }
};

BigScene& Scene() {
    static BigScene* scene = new BigScene;
    return *scene;
}

// One drawn frame of the scene: leaves, models, tiles with water, then the device's flush.
void BM_RenderScene(benchmark::State& state) {
    BigScene& s = Scene();
    s.LoadAndView();
    g_frameTicks = 0;
    // One frame first: the renderer's vertex store grows to the frame's size once.
    g_renderer->ClearToBackground();
    s.mode.m_view->RenderScene();
    g_renderer->DrawScene();
    g_renderer->Flip(false);
    for (auto _ : state) {
        g_renderer->ClearToBackground();
        s.mode.m_view->RenderScene();
        g_renderer->DrawScene();
        g_renderer->Flip(false);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    s.Unload();
}
BENCHMARK(BM_RenderScene)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game mode's own work of a frame, without drawing: two input passes (windows, camera, the
// pick under the pointer, the ray for the cell under it) and one logic tick with 200 actors in
// sight. Read it against BM_RenderScene, the drawing of the same scene.
void BM_ModeFrameWork(benchmark::State& state) {
    BigScene& s = Scene();
    s.LoadAndView();
    for (int i = 0; i < 200; ++i) {
        CGameActor* a = s.mode.CreateNpcActor(100);
        a->m_gid = 110000 + i;
        s.mode.CellToWorld(kSceneSide - 20 + i % 40, kSceneSide - 10 + i / 40, &a->m_pos.x, &a->m_pos.z);
    }
    // One drawn frame: the pick tree holds the actors' areas, the camera its matrices.
    g_renderer->ClearToBackground();
    s.mode.m_view->RenderScene();
    g_renderer->DrawScene();
    g_renderer->Flip(false);
    g_mouse.m_liveX = 512;
    g_mouse.m_liveY = 420;
    for (auto _ : state) {
        s.mode.ProcessInput();
        s.mode.ProcessInput();
        g_frameTicks = 1;
        s.mode.ProcessTick();
    }
    s.Unload();
}
BENCHMARK(BM_ModeFrameWork)->Unit(benchmark::kMillisecond)->UseRealTime();

// Until the map shows: near models only, the rest on the loader thread (0); every model built on
// the main thread before Load returns (1).
void BM_Load(benchmark::State& state) {
    BigScene& s = Scene();
    for (auto _ : state) {
        if (state.range(0))
            nfail::Arm("loader", 1);
        s.Load();
        state.PauseTiming();
        nfail::Arm("loader", 0);
        s.Unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
