// Frame time of the software device: a typical frame of a few thousand textured quads through
// the renderer's lists, and the fill rate of the span loops on their own.
#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "platform/window/MessageBox.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Times whole frames and pure span filling on the software device, both on a fixed scene that
// brings up the global device, a renderer and sixteen small textures. Building the scene happens
// before the benchmark loop and so stays out of the figures. Inside the loop, quads are borrowed
// from the renderer, filled in, handed back through AddRP and rasterised by DrawScene. The frame
// case also flips, while the fill case draws a single screen-sized quad and stops there.
struct Scene {
    plat::gfx::MemoryOutput output{800, 600};
    CRenderer* renderer = nullptr;
    std::vector<std::unique_ptr<CTexture>> textures;

    explicit Scene(int bits) {
        // With a handler that answers 1 at once, a message raised during Init or drawing cannot
        // hold up the run waiting for a click.
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        plat::gfx::DisplayMode mode{800, 600, bits, 0, {}, false};
        g_3dDevice.Init(&output, nullptr, &dev, &mode, bits == 16 ? 7 : 6);
        g_3dDevice.SetTexelCalibration(false);
        renderer = g_3dDevice.CreateRenderer();
        std::vector<uint32_t> pixels(64 * 64);
        for (int t = 0; t < 16; ++t) {
            for (int i = 0; i < 64 * 64; ++i) {
                const int x = i % 64, y = i / 64;
                // Texels more than 30 from the centre (squared distance above 900) are fully
                // transparent, so the corners of each quad exercise the path for undrawn pixels.
                // The rest shade by position: texture 2 at x 32, y 16 gives 0xFF208040.
                const bool hole = (x - 32) * (x - 32) + (y - 32) * (y - 32) > 900;
                pixels[i] = hole ? 0x00000000u
                                 : 0xFF000000u | static_cast<uint32_t>(t * 16) << 16 | (x * 4) << 8 | y * 4;
            }
            textures.push_back(std::make_unique<CTexture>(64, 64, TF_A1R5G5B5));
            textures.back()->Update(0, 0, 64, 64, pixels.data(), false, 0);
        }
    }
    ~Scene() {
        g_3dDevice.DestroyRenderer(renderer);
        // The textures are dropped here by hand because, as a member, the vector would otherwise
        // live on until after Release had run.
        textures.clear();
        g_3dDevice.Release();
        plat::SetMessageBoxHandler(nullptr);
    }

    /// opaque sprites and ground-like quads, then translucent effects on top.
    void Fill(int quads, int size, float translucentShare) {
        // Seeded anew on each call, so every frame of a run holds the same quads in the same
        // places. The size must stay below 600, or the modulo for y has no valid range.
        std::minstd_rand rng(7);
        // The share is cut to a whole number: 3000 quads at 0.25 give 750, and those are the first
        // 750 added, marked RP_ALPHA.
        const int translucent = static_cast<int>(quads * translucentShare);
        for (int i = 0; i < quads; ++i) {
            RPQuad* rp = renderer->BorrowRP();
            const float x = static_cast<float>(rng() % (800 - size)),
                        y = static_cast<float>(rng() % (600 - size));
            // Distances run from 20 to 1019, so quads overlap at mixed depths and the depth test
            // has both passes and failures to deal with.
            const float rhw = 1.0f / (20.0f + static_cast<float>(rng() % 1000));
            const float xs[4] = {x, x + size, x, x + size}, ys[4] = {y, y, y + size, y + size};
            const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
            const bool alpha = i < translucent;
            for (int k = 0; k < 4; ++k)
                rp->ownVerts[k] = TLVertex{
                    xs[k], ys[k], ComputeDepth(rhw), rhw, alpha ? 0x80FFFFFFu : 0xFFFFFFFFu, 0xFF000000u,
                    us[k], vs[k]};
            // The vertices live inside the borrowed quad itself, so nothing on this stack frame
            // has to outlive the call.
            rp->verts = rp->ownVerts;
            rp->numVerts = 4;
            rp->numIndices = 0;
            rp->primType = 5;
            rp->tex = textures[i % textures.size()].get();
            renderer->AddRP(rp, alpha ? RP_ALPHA : 0);
        }
    }
};

void BM_Frame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(2)));
    const int quads = static_cast<int>(state.range(0)), size = static_cast<int>(state.range(1));
    for (auto _ : state) {
        scene.renderer->Clear(true);
        scene.Fill(quads, size, 0.25f);
        scene.renderer->DrawScene();
        scene.renderer->Flip(false);
    }
    state.counters["quads"] = quads;
    // This counts submitted area, including transparent corners and hidden pixels: 3000 quads of
    // 32 by 32 are 3,072,000 pixels, or 6.4 times the 800 by 600 screen.
    state.counters["pixels/frame"] = static_cast<double>(quads) * size * size;
}
BENCHMARK(BM_Frame)
    ->Args({3000, 32, 32})
    ->Args({3000, 32, 16})
    ->Args({5000, 24, 32})
    ->Args({1000, 64, 32})
    ->Unit(benchmark::kMillisecond);

void BM_FullScreenFill(benchmark::State& state) {
    Scene scene(32);
    const bool blend = state.range(0) != 0;
    for (auto _ : state) {
        // Depth cleared each frame, so every pixel passes the depth test and is drawn.
        scene.renderer->Clear(false);
        RPQuad* rp = scene.renderer->BorrowRP();
        // Texture coordinates of 8 by 6 over 800 by 600 pixels advance one unit per 100 pixels
        // both ways, so texels stay square and are magnified about 1.56 times.
        const float xs[4] = {0, 800, 0, 800}, ys[4] = {0, 0, 600, 600}, us[4] = {0, 8, 0, 8},
                    vs[4] = {0, 0, 6, 6};
        for (int k = 0; k < 4; ++k)
            rp->ownVerts[k] = TLVertex{xs[k],       ys[k], 0.5f, 1.0f, blend ? 0x80FFFFFFu : 0xFFFFFFFFu,
                                       0xFF000000u, us[k], vs[k]};
        rp->verts = rp->ownVerts;
        rp->numVerts = 4;
        rp->numIndices = 0;
        rp->primType = 5;
        rp->tex = scene.textures[0].get();
        scene.renderer->AddRP(rp, blend ? RP_ALPHA : 0);
        scene.renderer->DrawScene();
    }
    // Each iteration counts as 480,000 items, which makes the reported item rate pixels per
    // second, with the clear and the list handling included in the time.
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_FullScreenFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
