// The reference frame of the software device at 1024 x 768, drawn straight through plat::gfx
// with the states the renderer sets for each list: a perspective ground of two-texture fogged
// triangles, alpha-tested sprites and additive effects. Each layer is a case of its own so the
// figures show where a frame's time goes; the whole frame is drawn on one core and on all.
#include "platform/gfx/Gfx.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace plat::gfx;

constexpr int kW = 1024, kH = 768;
constexpr int kCellsX = 40, kCellsY = 30;
constexpr int kSprites = 500, kSpriteW = 64, kSpriteH = 96;
constexpr int kEffects = 100, kEffectSize = 128;

template <class E> uint32_t U(E e) { return static_cast<uint32_t>(e); }

struct V1 {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
struct V2 {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u0, v0, u1, v1;
};

std::unique_ptr<Surface> MakeTexture(int w, int h, const PixelFormat& f,
                                     uint32_t (*texel)(int, int, int, int)) {
    auto s = std::make_unique<Surface>(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s->SetPixel(x, y, PackARGB(f, texel(x, y, w, h)));
    return s;
}

enum Layer { kGround = 1, kSprites_ = 2, kEffects_ = 4, kShiftedSprites = 8 };

struct RefFrame {
    Surface target{kW, kH, kFormatX888};
    Surface depth{kW, kH, kFormatDepth32};
    std::unique_ptr<Device> dev;
    std::vector<std::unique_ptr<Surface>> ground, lightmaps, sprites, effects;
    std::vector<V2> groundVerts;
    std::vector<V1> spriteVerts, shiftedSpriteVerts, effectVerts;

    RefFrame() {
        dev = CreateDevice(SoftwareDeviceGuid(), &target);
        dev->SetDepthBuffer(&depth);
        for (int i = 0; i < 4; ++i) {
            ground.push_back(MakeTexture(64, 64, kFormat565, [](int x, int y, int, int) {
                return 0xFF000000u | static_cast<uint32_t>(x * 4) << 16 |
                       static_cast<uint32_t>((x ^ y) * 4) << 8 | static_cast<uint32_t>(y * 4);
            }));
            lightmaps.push_back(MakeTexture(32, 32, kFormat4444, [](int x, int y, int, int) {
                return static_cast<uint32_t>((x + y) * 4) << 24 | 0x00402010u;
            }));
            sprites.push_back(MakeTexture(kSpriteW, kSpriteH, kFormat1555, [](int x, int y, int w, int h) {
                // A figure: an ellipse with empty corners, as character frames are.
                const float dx = (x - w / 2) / (w * 0.45f), dy = (y - h / 2) / (h * 0.48f);
                return dx * dx + dy * dy > 1.0f
                           ? 0u
                           : 0xFF000000u | static_cast<uint32_t>(x * 3) << 16 | (y * 2) << 8 | 0x40;
            }));
            effects.push_back(MakeTexture(64, 64, kFormat8888, [](int x, int y, int, int) {
                const int d = std::min(255, static_cast<int>(std::hypot(x - 32, y - 32) * 8));
                const uint32_t c = static_cast<uint32_t>(255 - d);
                return c << 24 | c << 16 | (c / 2) << 8 | (c / 4);
            }));
        }
        // The ground: a grid whose rows recede, 1/w shrinking towards the horizon at the top.
        for (int cy = 0; cy < kCellsY; ++cy)
            for (int cx = 0; cx < kCellsX; ++cx) {
                const int corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
                for (auto& c : corners) {
                    const int gx = cx + c[0], gy = cy + c[1];
                    const float t = static_cast<float>(gy) / kCellsY; // 0 top .. 1 bottom
                    const float rhw = 1.0f / (60.0f - 55.0f * t);
                    const uint32_t shade = 160u + static_cast<uint32_t>((gx * 7 + gy * 13) % 96);
                    const uint32_t fog = static_cast<uint32_t>(80 + 175 * t);
                    groundVerts.push_back(V2{static_cast<float>(gx) * kW / kCellsX,
                                             static_cast<float>(gy) * kH / kCellsY, 0.2f + 0.7f * (1 - t),
                                             rhw, 0xFF000000u | shade << 16 | shade << 8 | shade, fog << 24,
                                             static_cast<float>(c[0]), static_cast<float>(c[1]),
                                             (cx % 4 + c[0]) / 4.0f, (cy % 4 + c[1]) / 4.0f});
                }
            }
        std::minstd_rand rng(11);
        auto quad = [&](std::vector<V1>& out, float x, float y, float w, float h, float z, uint32_t colour) {
            const float xs[4] = {x, x + w, x, x + w}, ys[4] = {y, y, y + h, y + h};
            const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k)
                out.push_back(V1{xs[k], ys[k], z, 1.0f / (1.0f + z * 50), colour, 0xFF000000u, us[k], vs[k]});
        };
        // Sprites lie as the renderer's calibrated ones do, texel centres on pixel centres (half a
        // pixel up and left of whole positions); the shifted copies fall between texels, so
        // every pixel of them mixes four.
        for (int i = 0; i < kSprites; ++i) {
            const float x = static_cast<float>(rng() % (kW - kSpriteW)) - 0.5f,
                        y = static_cast<float>(rng() % (kH - kSpriteH)) - 0.5f;
            const float z = 0.05f + 0.1f * static_cast<float>(rng() % 1000) / 1000.0f;
            quad(spriteVerts, x, y, kSpriteW, kSpriteH, z, 0xFFFFFFFFu);
            quad(shiftedSpriteVerts, x + 0.25f, y + 0.25f, kSpriteW, kSpriteH, z, 0xFFFFFFFFu);
        }
        for (int i = 0; i < kEffects; ++i)
            quad(effectVerts, static_cast<float>(rng() % (kW - kEffectSize)),
                 static_cast<float>(rng() % (kH - kEffectSize)), kEffectSize, kEffectSize, 0.01f,
                 0xFFC0C0C0u);
        // The device's start-up states, as the 3D device sets them.
        Device& d = *dev;
        d.SetRenderState(RenderState::CullMode, U(Cull::None));
        d.SetRenderState(RenderState::ZFunc, U(Cmp::LessEqual));
        d.SetRenderState(RenderState::AlphaFunc, U(Cmp::GreaterEqual));
        d.SetRenderState(RenderState::ColorKeyEnable, 1);
        d.SetRenderState(RenderState::FogColor, 0xFF8090A0u);
        d.SetRenderState(RenderState::FogVertexMode, U(FogMode::Linear));
        for (int s = 0; s < 2; ++s) {
            d.SetTextureStageState(s, StageState::MinFilter, U(Filter::Linear));
            d.SetTextureStageState(s, StageState::MagFilter, U(Filter::Linear));
            d.SetTextureStageState(s, StageState::ColorArg1, TA_TEXTURE);
            d.SetTextureStageState(s, StageState::TexCoordIndex, static_cast<uint32_t>(s));
        }
        d.SetTextureStageState(0, StageState::ColorArg2, TA_DIFFUSE);
        d.SetTextureStageState(0, StageState::AlphaArg1, TA_TEXTURE);
        d.SetTextureStageState(0, StageState::AlphaArg2, TA_DIFFUSE);
        d.SetTextureStageState(1, StageState::ColorArg2, TA_CURRENT);
        d.SetTextureStageState(0, StageState::AddressU, U(Address::Clamp));
        d.SetTextureStageState(0, StageState::AddressV, U(Address::Clamp));
        d.SetTextureStageState(1, StageState::AddressU, U(Address::Border));
        d.SetTextureStageState(1, StageState::AddressV, U(Address::Border));
        d.SetTextureStageState(1, StageState::BorderColor, 0xFF000000u);
        d.SetTextureStageState(0, StageState::ColorOp, U(TexOp::Modulate));
        d.SetTextureStageState(0, StageState::AlphaOp, U(TexOp::Modulate));
    }

    void Draw(int layers) {
        Device& d = *dev;
        d.BeginScene();
        d.Clear(nullptr, 0, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        // Ground: both stages, fogged, opaque, depth written.
        d.SetRenderState(RenderState::ZEnable, 1);
        d.SetRenderState(RenderState::ZWriteEnable, 1);
        d.SetRenderState(RenderState::AlphaBlendEnable, 0);
        d.SetRenderState(RenderState::AlphaTestEnable, 1);
        d.SetRenderState(RenderState::AlphaRef, 207);
        d.SetRenderState(RenderState::FogEnable, 1);
        if (layers & kGround) {
            d.SetRenderState(RenderState::ColorKeyEnable, 0);
            d.SetTextureStageState(1, StageState::ColorOp, U(TexOp::ModulateAlphaAddColor));
            d.SetTextureStageState(1, StageState::AlphaOp, U(TexOp::Disable));
            static const uint16_t kQuad[6] = {0, 1, 2, 2, 1, 3};
            for (int c = 0; c < kCellsX * kCellsY; ++c) {
                d.SetTexture(0, ground[c % ground.size()].get());
                d.SetTexture(1, lightmaps[(c / 7) % lightmaps.size()].get());
                d.DrawIndexedPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX2, &groundVerts[c * 4], 4,
                                       kQuad, 6);
            }
            d.SetTextureStageState(1, StageState::ColorOp, U(TexOp::Disable));
            d.SetTexture(1, nullptr);
            d.SetRenderState(RenderState::ColorKeyEnable, 1);
        }
        // Sprites: alpha-tested, depth tested and written, fogged.
        if (layers & (kSprites_ | kShiftedSprites)) {
            const std::vector<V1>& verts = layers & kSprites_ ? spriteVerts : shiftedSpriteVerts;
            for (int i = 0; i < kSprites; ++i) {
                d.SetTexture(0, sprites[i % sprites.size()].get());
                d.DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX, &verts[i * 4], 4);
            }
        }
        // Effects: additive, depth tested but not written, no fog.
        if (layers & kEffects_) {
            d.SetRenderState(RenderState::AlphaRef, 1);
            d.SetRenderState(RenderState::AlphaBlendEnable, 1);
            d.SetRenderState(RenderState::ZWriteEnable, 0);
            d.SetRenderState(RenderState::FogEnable, 0);
            d.SetRenderState(RenderState::SrcBlend, U(Blend::One));
            d.SetRenderState(RenderState::DestBlend, U(Blend::One));
            for (int i = 0; i < kEffects; ++i) {
                d.SetTexture(0, effects[i % effects.size()].get());
                d.DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX, &effectVerts[i * 4], 4);
            }
        }
        d.EndScene();
        // Reading the target finishes the frame's queued work, as showing it does.
        benchmark::DoNotOptimize(target.GetPixel(0, 0));
    }
};

/// range(0): the layers drawn (1 ground, 2 sprites, 4 effects, 7 the whole frame, 8 the sprites
/// between texels instead; the clear is in every case); range(1): rasterising threads;
/// range(2): the span loops' instruction set (a SpanIsa; -1 the widest the machine has).
void BM_ReferenceFrame(benchmark::State& state) {
    RefFrame frame;
    const int layers = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const int isa = static_cast<int>(state.range(2));
    const std::vector<SpanIsa> available = AvailableSpanIsas();
    if (isa >= 0 &&
        std::find(available.begin(), available.end(), static_cast<SpanIsa>(isa)) == available.end()) {
        state.SkipWithError("instruction set not available");
        return;
    }
    if (isa >= 0)
        SetSpanIsaForTests(static_cast<SpanIsa>(isa));
    else
        SetSpecialisedSpansForTests(true);
    state.SetLabel(SpanIsaName(CurrentSpanIsa()));
    frame.dev->SetRasterThreads(threads);
    // The same frame over and over: every one is rasterised, as a moving scene's would be.
    frame.dev->SetKeepStillFrames(false);
    for (auto _ : state)
        frame.Draw(layers);
    SetSpecialisedSpansForTests(true);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void RefArgs(benchmark::internal::Benchmark* b) {
    const int all = static_cast<int>(std::thread::hardware_concurrency());
    for (int threads : {1, 2, 4, all})
        for (int layers : {0, 1, 2, 4, 7, 8})
            b->Args({layers, threads, -1});
    // The whole frame and each layer on one core on every instruction set, the general loop first.
    for (int layers : {7, 1, 2, 4})
        for (SpanIsa isa : {SpanIsa::General, SpanIsa::Sse2, SpanIsa::Sse41, SpanIsa::Avx2, SpanIsa::Avx512})
            b->Args({layers, 1, static_cast<int>(isa)});
}
BENCHMARK(BM_ReferenceFrame)
    ->Apply(RefArgs)
    ->ArgNames({"layers", "threads", "isa"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The whole frame drawn again unchanged (a still screen), range(0) rasterising threads,
/// range(1) whether the device keeps still frames (0: every frame rasterised).
void BM_StillFrame(benchmark::State& state) {
    RefFrame frame;
    frame.dev->SetRasterThreads(static_cast<int>(state.range(0)));
    frame.dev->SetKeepStillFrames(state.range(1) != 0);
    for (auto _ : state)
        frame.Draw(7);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StillFrame)
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->ArgNames({"threads", "keep"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
