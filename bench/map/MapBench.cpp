// Map loading figures: a 512 x 512 ground with a light map per cell (both light-map layouts),
// its unpacking as the ground builder does it, and a world of 2,000 placed models whose model
// files load through the resource manager.
#include "3dlib/Texture.h"
#include "Maps.h"
#include "PakFixture.h"
#include "platform/window/MessageBox.h"
#include "res/Gnd.h"
#include "res/Model.h"
#include "res/ResMgr.h"
#include "res/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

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
        maps::RsmFile m;
        m.textures = {"wall.bmp", "roof.bmp"};
        m.nodes[0].verts.resize(200);
        m.nodes[0].tverts.resize(200);
        m.nodes[0].faces.resize(300);
        for (size_t i = 0; i < 300; ++i)
            m.nodes[0].faces[i] = {{uint16_t(i % 200), uint16_t((i + 1) % 200), uint16_t((i + 2) % 200)},
                                   {0, 1, 2},
                                   0,
                                   0,
                                   static_cast<int32_t>(i % 4)};
        for (int n = 1; n < 6; ++n) {
            maps::RsmNode child = m.nodes[0];
            child.name = "n" + std::to_string(n);
            child.parent = "main";
            m.nodes.push_back(child);
        }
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

} // namespace
