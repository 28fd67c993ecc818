// With many rasterising threads the scene's bands are drawn after EndScene while the caller goes
// on: every call that reads or changes the frame, its depth or a texture it samples sees the
// scene finished, exactly as a device that draws each triangle at once leaves it.
#include "TlVertex.h"

#include "platform/gfx/Gfx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace plat::gfx;

// Named, so that the names below meet no other test file's in a batch compiled as one.
namespace band_wait {
namespace {

constexpr int kW = 320, kH = 240;

using gfx_tests::Bits;
using Vertex = gfx_tests::TlVertex;

/// The surfaces one run draws: the frame, its depth, and a texture the scene samples.
struct Frame {
    std::unique_ptr<Surface> target = std::make_unique<Surface>(kW, kH, kFormatX888);
    std::unique_ptr<Surface> depth = std::make_unique<Surface>(kW, kH, kFormatDepth32);
    std::unique_ptr<Surface> texture = std::make_unique<Surface>(16, 16, kFormat8888);
    std::unique_ptr<Device> device;

    /// threads 0: every triangle drawn at once (no rasterising threads).
    explicit Frame(int threads) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                texture->SetPixel(x, y, ((x ^ y) & 1) ? 0xC0FF4020u : 0x8020A0FFu);
        device = CreateDevice(SoftwareDeviceGuid(), target.get());
        device->SetDepthBuffer(depth.get());
        if (threads > 0)
            device->SetRasterThreads(threads);
    }

    /// Enough overlapping, depth-tested, blended and textured triangles that the bands are still
    /// at work when EndScene returns.
    void Scene(uint32_t seed) {
        Device& dev = *device;
        ASSERT_TRUE(dev.BeginScene());
        ASSERT_TRUE(dev.Clear(nullptr, 0, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF203040u, 1.0f, 0));
        dev.SetRenderState(RenderState::CullMode, Bits(Cull::None));
        dev.SetRenderState(RenderState::AlphaBlendEnable, 1);
        dev.SetRenderState(RenderState::SrcBlend, Bits(Blend::SrcAlpha));
        dev.SetRenderState(RenderState::DestBlend, Bits(Blend::InvSrcAlpha));
        dev.SetTexture(0, texture.get());
        dev.SetTextureStageState(0, StageState::ColorArg2, TA_DIFFUSE);
        dev.SetTextureStageState(0, StageState::AlphaOp, Bits(TexOp::Modulate));
        dev.SetTextureStageState(0, StageState::AlphaArg2, TA_DIFFUSE);
        uint32_t r = seed;
        auto next = [&r](int range) {
            r = r * 1664525u + 1013904223u;
            return static_cast<float>((r >> 8) % static_cast<uint32_t>(range));
        };
        for (int i = 0; i < 600; ++i) {
            const float x = next(kW - 60), y = next(kH - 60), w = 20 + next(100), h = 20 + next(100);
            const float z = next(1000) / 1000.0f;
            const uint32_t colour = 0xA0000000u | static_cast<uint32_t>(next(0xFFFFFF));
            const Vertex quad[4] = {{x, y, z, 1, colour, 0, 0, 0},
                                    {x + w, y, z, 1, colour, 0, 3, 0},
                                    {x, y + h, z, 1, colour, 0, 0, 3},
                                    {x + w, y + h, z, 1, colour, 0, 3, 3}};
            ASSERT_TRUE(dev.DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX, quad, 4));
        }
        ASSERT_TRUE(dev.EndScene());
    }
};

std::vector<uint8_t> Pixels(Surface& s) {
    const uint8_t* p = s.Lock(nullptr, Surface::Access::ReadOnly);
    EXPECT_NE(p, nullptr);
    if (!p)
        return {};
    std::vector<uint8_t> out(p, p + static_cast<size_t>(s.Pitch()) * s.Height());
    s.Unlock();
    return out;
}

/// A call made right after EndScene; what it saw of the frame, if it reads it.
struct Entry {
    const char* name;
    std::function<std::vector<uint8_t>(Frame&)> call;
};

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"lock of the frame", [](Frame& f) { return Pixels(*f.target); }},
        {"lock of the depth buffer", [](Frame& f) { return Pixels(*f.depth); }},
        {"pixel reads",
         [](Frame& f) {
             std::vector<uint8_t> seen;
             for (int y = 0; y < kH; y += 7)
                 for (int x = 0; x < kW; x += 5) {
                     const uint32_t p = f.target->GetPixel(x, y);
                     seen.insert(seen.end(), reinterpret_cast<const uint8_t*>(&p),
                                 reinterpret_cast<const uint8_t*>(&p) + 4);
                 }
             return seen;
         }},
        {"blit of the frame to another surface",
         [](Frame& f) {
             Surface copy(kW, kH, kFormatX888);
             EXPECT_TRUE(copy.Blt(nullptr, *f.target, nullptr, false));
             return Pixels(copy);
         }},
        {"present",
         [](Frame& f) {
             MemoryOutput out(kW, kH);
             PresentSurface(out, *f.target, Rect{0, 0, kW, kH});
             const std::vector<uint32_t>& frame = out.Frame();
             return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(frame.data()),
                                         reinterpret_cast<const uint8_t*>(frame.data() + frame.size()));
         }},
        {"fill onto the frame",
         [](Frame& f) {
             const Rect r{40, 30, 200, 90};
             EXPECT_TRUE(f.target->Fill(&r, 0x00FF00FFu));
             return std::vector<uint8_t>{};
         }},
        {"blit onto the frame",
         [](Frame& f) {
             Surface patch(64, 64, kFormatX888);
             patch.Fill(nullptr, 0x0000FF00u);
             const Rect r{100, 100, 164, 164};
             EXPECT_TRUE(f.target->Blt(&r, patch, nullptr, false));
             return std::vector<uint8_t>{};
         }},
        {"pixel written onto the frame",
         [](Frame& f) {
             for (int x = 0; x < kW; ++x)
                 f.target->SetPixel(x, 120, 0x00FFFFFFu);
             return std::vector<uint8_t>{};
         }},
        {"device clear",
         [](Frame& f) {
             const Rect r{0, 0, kW, 50};
             EXPECT_TRUE(f.device->Clear(&r, 1, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000u, 0.5f, 0));
             return std::vector<uint8_t>{};
         }},
        {"next scene",
         [](Frame& f) {
             f.Scene(7);
             return std::vector<uint8_t>{};
         }},
        {"change of a texture the scene samples",
         [](Frame& f) {
             uint8_t* p = f.texture->Lock();
             EXPECT_NE(p, nullptr);
             if (p) {
                 std::memset(p, 0xFF, static_cast<size_t>(f.texture->Pitch()) * f.texture->Height());
                 f.texture->Unlock();
             }
             return std::vector<uint8_t>{};
         }},
        {"another render target",
         [](Frame& f) {
             Surface other(kW, kH, kFormatX888);
             EXPECT_TRUE(f.device->SetRenderTarget(&other));
             EXPECT_TRUE(f.device->SetRenderTarget(f.target.get()));
             return std::vector<uint8_t>{};
         }},
        {"what waits for the frame",
         [](Frame& f) {
             // It runs once the frame is drawn, at the thread's next wait: it may read the bits
             // without a lock.
             std::vector<uint8_t> seen;
             int runs = 0;
             f.device->WhenDrawn([&] {
                 ++runs;
                 const uint8_t* bits = std::as_const(*f.target).Bits();
                 seen.assign(bits, bits + static_cast<size_t>(f.target->Pitch()) * kH);
             });
             (void)f.target->GetPixel(0, 0);
             EXPECT_EQ(runs, 1);
             return seen;
         }},
    };
    return entries;
}

/// What a device drawing every triangle at once sees and leaves for each entry.
struct Outcome {
    std::vector<uint8_t> seen, frame, depth;
};

Outcome RunEntry(int threads, const Entry& entry) {
    Frame f(threads);
    f.Scene(1);
    Outcome o;
    o.seen = entry.call(f);
    o.frame = Pixels(*f.target);
    o.depth = Pixels(*f.depth);
    return o;
}

TEST(BandWait, EveryEntryAfterEndSceneSeesAndLeavesTheFinishedFrame) {
    for (const Entry& entry : Entries()) {
        const Outcome want = RunEntry(0, entry);
        for (int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(std::string(entry.name) + ", threads " + std::to_string(threads));
            const Outcome got = RunEntry(threads, entry);
            EXPECT_TRUE(got.seen == want.seen) << "what the call saw differs";
            EXPECT_TRUE(got.frame == want.frame) << "the frame it left differs";
            EXPECT_TRUE(got.depth == want.depth) << "the depth it left differs";
        }
    }
}

TEST(BandWait, TheCallerGoesOnWithSurfacesAndStatesTheSceneLeavesAlone) {
    // The next frame's logic and interface: other surfaces read and written, states set, and the
    // next frame's clear asked for. None of it waits for the scene, so the frame is not shown yet;
    // the first read of the frame shows it, and then the clear is made.
    Frame f(8);
    f.Scene(1);
    int shown = 0;
    std::vector<uint8_t> atPresent;
    f.device->WhenDrawn([&] {
        ++shown;
        atPresent = Pixels(*f.target);
    });
    Surface window(64, 64, kFormat8888), copy(64, 64, kFormat8888);
    EXPECT_TRUE(window.Fill(nullptr, 0x80FF0000u));
    EXPECT_NE(window.Lock(), nullptr);
    window.Unlock();
    EXPECT_TRUE(copy.Blt(nullptr, window, nullptr, false));
    EXPECT_EQ(copy.GetPixel(3, 3), 0x80FF0000u);
    std::make_unique<Surface>(16, 16, kFormat565).reset();
    f.device->SetRenderState(RenderState::ZEnable, 0);
    f.device->SetTexture(0, &window);
    f.device->SetViewport(Viewport{0, 0, kW, kH, 0.0f, 1.0f});
    const Rect top{0, 0, kW, 8};
    EXPECT_TRUE(f.device->Clear(&top, 1, CLEAR_TARGET, 0xFF00FF00u, 1.0f, 0));
    EXPECT_EQ(shown, 0);

    EXPECT_EQ(f.target->GetARGB(0, 0), 0xFF00FF00u);
    EXPECT_EQ(shown, 1);
    Frame ref(0);
    ref.Scene(1);
    EXPECT_TRUE(atPresent == Pixels(*ref.target)) << "the present saw the finished frame, before the clear";
}

TEST(BandWait, ADeviceGoingAwayWithTheFrameInFlightShowsNothingAndLeavesNoWait) {
    int runs = 0;
    Frame f(8);
    f.Scene(1);
    f.device->WhenDrawn([&] { ++runs; });
    f.device.reset();
    // Nothing is left waiting: the surfaces read as they were drawn, and nothing runs later.
    const std::vector<uint8_t> frame = Pixels(*f.target);
    EXPECT_EQ(runs, 0);
    Frame ref(0);
    ref.Scene(1);
    EXPECT_TRUE(frame == Pixels(*ref.target));
}

} // namespace
} // namespace band_wait
