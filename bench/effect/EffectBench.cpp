// The effect engine against bare quads: 50 emitters of 40 particles, 20 STR effects of 20
// drawn layers, a chain hoop effect (1,260 quads), five poison clouds (162 quads each), a light sphere
// (644 quads, 640 corner sets a tick), four fireworks past their burst (640 sparks of two quads each),
// five coin piles of ten (their pictures turn with the camera) and five thunder balls (a new picture a
// tick), each timed through
// the manager's tick (Process), its drawing pass (Render) and the renderer's frame (DrawScene) at 1024 × 768,
// beside the same quads handed straight to the renderer. A warm tick of the manager is counted for heap
// allocations (none expected).
#include "../common/SceneDevice.h"
#include "../common/SceneMode.h"
#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "HeapCount.h"
#include "ImageFiles.h"
#include "Maps.h"
#include "PakFixture.h"
#include "app/ModeMgr.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/EffectMgr.h"
#include "effect/EffectRegistry.h"
#include "effect/EmitterEffect.h"
#include "effect/Particle.h"
#include "effect/StrEffect.h"
#include "effect/classes/OrbitEffects.h"
#include "effect/classes/RangeMarkerEffects.h"
#include "mode/game/GameMode.h"
#include "platform/time/Random.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"
#include "world/View.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using vel::test::ScopedClientFolder;

/// Ticks no run reaches: the timed ticks see every effect still alive.
constexpr int32_t kNeverEnding = 1 << 30;

enum class Kind { Emitters, Strs, Chains, Clouds, Sphere, Fireworks, Coins, Thunder };

/// A game mode with a camera looking at the origin (no world: the player stands at the origin),
/// both effect managers, and the effects of one kind near the origin.
struct Scene {
    ScopedClientFolder folder;
    benchscene::SceneDevice device;
    std::unique_ptr<CGameMode> mode;
    /// The quads the effects drew in one frame, copied, for the straight-through run.
    std::vector<std::unique_ptr<RPQuad>> quads;
    std::vector<unsigned> flags;

    explicit Scene(Kind kind) {
        plat::SeedRandom(1);
        std::vector<uint32_t> spot(32 * 32);
        for (int i = 0; i < 32 * 32; ++i) {
            const int x = i % 32 - 16, y = i / 32 - 16;
            spot[static_cast<size_t>(i)] = x * x + y * y < 256 ? 0xFF806040u : 0xFF000000u;
        }
        folder.Write("data/texture/smoke2.bmp", imagefiles::Bmp24(32, 32, spot));
        folder.Write("data/texture/effect/ring.bmp", imagefiles::Bmp24(32, 32, spot));
        mode = benchscene::GameModeOverOrigin();
        mode->m_view->m_curLatitude = -30;
        CEffectMgr::CreateInstance();
        CEffectMemoryMgr::CreateInstance();
        if (kind == Kind::Emitters) {
            for (int i = 0; i < 50; ++i) {
                auto* e = dynamic_cast<CEmitterEffect*>(
                    g_effectMgr->LaunchEffect(0, 974, static_cast<float>(i % 10 * 12 - 54), 0,
                                              static_cast<float>(i / 10 * 12 - 24), 0, -1, false));
                e->m_rateMin = e->m_rateMax = 600; // all forty live after the warm-up
                e->m_lifeMin = e->m_lifeMax = 0;   // and never ending
            }
        } else if (kind == Kind::Chains) {
            folder.Write("data/texture/effect/hero_005.tga", imagefiles::Tga(32, 32, spot, true, false));
            g_effectMgr->LaunchEffect(0, 1024, 0, 0, 0, 0, -1, false);
        } else if (kind == Kind::Sphere) {
            folder.Write("data/texture/effect/thunder_center.bmp", imagefiles::Bmp24(32, 32, spot));
            folder.Write("data/texture/effect/white02.bmp", imagefiles::Bmp24(32, 32, spot));
            g_effectMgr->LaunchEffect(0, 1198, 0, 0, 0, 0, -1, false);
        } else if (kind == Kind::Fireworks) {
            // No id reaches the fireworks: they are given one for the run.
            for (const EffectClassFactory& f : UnboundEffectClasses())
                if (std::string(f.className) == "CPokJukEffect")
                    g_effectMgr->RegisterAllocator(297, f.make());
            for (const char* name : {"pok1", "pok2", "pok3"})
                folder.Write(std::string("data/texture/effect/") + name + ".tga",
                             imagefiles::Tga(32, 32, spot, true, false));
            for (int i = 0; i < 4; ++i)
                g_effectMgr->LaunchEffect(0, 297, static_cast<float>(i * 30 - 45), 0, 0, 0, -1, false);
        } else if (kind == Kind::Coins) {
            for (const char* name : {"rcoin1", "rcoin2", "rcoin3", "rcoin4", "rcoin5", "light"})
                folder.Write(std::string("data/texture/effect/rl_richs_coin_b/") + name + ".bmp",
                             imagefiles::Bmp24(32, 32, spot));
            for (int i = 0; i < 5; ++i) {
                // The count comes after the launch, as the server's count packet gives it.
                auto* coins = dynamic_cast<CRichsCoinEffect*>(
                    g_effectMgr->LaunchEffect(0, 1135, static_cast<float>(i * 20 - 40), 0, 0, 0, -1, false));
                coins->coinCount = 10;
                coins->Init();
                coins->m_duration = kNeverEnding;
            }
        } else if (kind == Kind::Thunder) {
            for (const char* name : {"thunder_plazma_blast_a", "thunder_plazma_blast_b", "thunder_ball_d",
                                     "thunder_ball_e", "thunder_ball_f"})
                folder.Write(std::string("data/texture/effect/") + name + ".bmp",
                             imagefiles::Bmp24(32, 32, spot));
            for (int i = 0; i < 5; ++i)
                g_effectMgr->LaunchEffect(0, 1200, static_cast<float>(i * 20 - 40), 0, 0, 0, -1, false)
                    ->m_duration = kNeverEnding;
        } else if (kind == Kind::Clouds) {
            for (const char* name : {"ef_cloud_circle", "ef_cloud_kill", "ef_comm_lightning_cloud"})
                folder.Write(std::string("data/texture/effect/new_cloud_kill/") + name + ".tga",
                             imagefiles::Tga(32, 32, spot, true, false));
            for (int i = 0; i < 5; ++i)
                g_effectMgr->LaunchEffect(0, 1196, static_cast<float>(i * 20 - 40), 0, 0, 0, -1, false);
        } else {
            maps::StrFile f;
            maps::StrKey base, step, end;
            step.type = 1;
            step.x = step.y = step.u = step.v = step.us = step.vs = 0;
            for (int k = 0; k < 4; ++k)
                step.ax[k] = step.ay[k] = step.rgba[k] = 0;
            step.angle = 4;
            end.frame = 100000;
            f.layers.assign(21, maps::StrLayer{{"ring"}, 0});
            f.layerKeys.assign(21, {base, step, end});
            const auto bytes = f.Build();
            folder.Write("data/texture/effect/red_cross.str", bytes);
            for (int i = 0; i < 20; ++i)
                g_effectMgr->LaunchEffect(0, 998, static_cast<float>(i % 5 * 20 - 40), 0,
                                          static_cast<float>(i / 5 * 20 - 30), 0, -1, false);
        }
        // Fireworks burst after 455 .. 504 ticks.
        const int warm = kind == Kind::Fireworks ? 520 : 120;
        for (int t = 0; t < warm; ++t)
            g_effectMgr->Process();
        // The same quads, straight: what one drawing pass hands the renderer.
        g_renderer->ResetLists();
        g_effectMgr->Render();
        auto take = [this](const std::vector<RPVertices*>& list, unsigned f) {
            for (RPVertices* rp : list) {
                auto q = std::make_unique<RPQuad>();
                std::copy(rp->verts, rp->verts + 4, q->ownVerts);
                q->tex = rp->tex;
                q->srcAlphaMode = rp->srcAlphaMode;
                q->destAlphaMode = rp->destAlphaMode;
                q->mtPreset = rp->mtPreset;
                quads.push_back(std::move(q));
                flags.push_back(f);
            }
        };
        take(g_renderer->m_rpOwnBlendList, RP_ALPHA | RP_OWNBLEND);
        take(g_renderer->m_rpOwnBlendEarlyList, RP_ALPHA | RP_OWNBLEND | RP_OWNBLEND_EARLY);
        g_renderer->ResetLists();
    }
    ~Scene() {
        g_effectMgr->ClearAll();
        CEffectMemoryMgr::DestroyInstance();
        CEffectMgr::DestroyInstance();
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = 0;
        mode.reset();
    }
    void AddStraight() {
        for (size_t i = 0; i < quads.size(); ++i)
            g_renderer->AddRP(quads[i].get(), flags[i]);
    }
};

Kind KindOf(const benchmark::State& state) { return static_cast<Kind>(state.range(0)); }
const char* NameOf(Kind k) {
    switch (k) {
    case Kind::Emitters:
        return "50 emitters x 40";
    case Kind::Strs:
        return "20 STR x 20 layers";
    case Kind::Chains:
        return "chain hoops";
    case Kind::Sphere:
        return "light sphere";
    case Kind::Fireworks:
        return "4 fireworks";
    case Kind::Coins:
        return "5 coin piles x 10";
    case Kind::Thunder:
        return "5 thunder balls";
    default:
        return "5 poison clouds";
    }
}

void BM_Process(benchmark::State& state) {
    Scene scene(KindOf(state));
    g_allocations = 0;
    g_effectMgr->Process();
    state.counters["allocations per warm tick"] = static_cast<double>(g_allocations.load());
    // A light sphere fades out after some 550 ticks: it is taken back to its 120th now and then.
    auto* sphere = dynamic_cast<CLightSphereEffect*>(g_effectMgr->FindEffect(0, 1198));
    int64_t n = 0;
    for (auto _ : state) {
        g_effectMgr->Process();
        if (sphere && ++n % 256 == 0) {
            state.PauseTiming();
            for (auto* parts : {&sphere->m_glows, &sphere->m_rays})
                for (CParticle* p : *parts)
                    p->m_age = 120, p->m_alpha = 40;
            state.ResumeTiming();
        }
    }
    state.counters["quads"] = static_cast<double>(scene.quads.size());
    state.SetLabel(NameOf(KindOf(state)));
}

void BM_Render(benchmark::State& state) {
    Scene scene(KindOf(state));
    for (auto _ : state) {
        g_effectMgr->Render();
        g_renderer->ResetLists();
    }
    state.SetLabel(NameOf(KindOf(state)));
}

void BM_RenderStraight(benchmark::State& state) {
    Scene scene(KindOf(state));
    for (auto _ : state) {
        scene.AddStraight();
        g_renderer->ResetLists();
    }
    state.SetLabel(NameOf(KindOf(state)));
}

void BM_DrawScene(benchmark::State& state) {
    Scene scene(KindOf(state));
    for (auto _ : state) {
        g_effectMgr->Render();
        g_renderer->DrawScene();
    }
    state.SetLabel(NameOf(KindOf(state)));
}

void BM_DrawSceneStraight(benchmark::State& state) {
    Scene scene(KindOf(state));
    for (auto _ : state) {
        scene.AddStraight();
        g_renderer->DrawScene();
    }
    state.SetLabel(NameOf(KindOf(state)));
}

BENCHMARK(BM_Process)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderStraight)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawScene)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSceneStraight)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

} // namespace
