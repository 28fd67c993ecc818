// A frame queued again with the same draws, states and textures is shown from the pixels the
// device kept, not rasterised again; any change of any input draws it again, and the picture is
// always the one the device draws without keeping frames.
#include "TlVertex.h"

#include "platform/gfx/Gfx.h"
#include "platform/gfx/RasterCounts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace plat::gfx;

// Named, so that the names below meet no other test file's in a batch compiled as one.
namespace still_frames {
namespace {

constexpr int kW = 48, kH = 32;

using gfx_tests::Bits;
using Vertex = gfx_tests::TlVertex;

std::unique_ptr<Surface> MakeTexture(uint32_t argb, uint32_t corner, int size = 8) {
    auto t = std::make_unique<Surface>(size, size, kFormat8888);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->SetPixel(x, y, (x == 0 && y == 0) ? corner : argb);
    t->Touch();
    return t;
}

/// The window's texture, with one mip level.
std::unique_ptr<Surface> WindowTexture(uint32_t corner) {
    auto t = MakeTexture(0x80FF8000u, corner);
    t->MipLevels().push_back(MakeTexture(0x8000FF00u, 0x8000FF00u, 4));
    return t;
}

/// What a frame is drawn from: an opaque ground, a half-transparent textured window over it (whose
/// blend would show twice if its pixels were blended onto the last frame's), and a cursor.
struct Scene {
    uint32_t clearColour = 0xFF102030u;
    float groundZ = 0.6f;
    uint32_t groundColour = 0xFF40A060u;
    float windowLeft = 4.0f;
    uint32_t windowColour = 0xC0FFFFFFu;
    float windowU = 1.0f;
    uint16_t order[6] = {0, 1, 2, 2, 1, 3};
    Blend src = Blend::SrcAlpha;
    TexOp windowOp = TexOp::Modulate;
    int viewportWidth = kW;
    bool colourKey = false;
    bool mipFilter = false;
    bool cursor = true;
    bool wholeClear = true, wholeDepthClear = true;
    std::unique_ptr<Surface> texture = WindowTexture(0xFF0000FFu);

    void Draw(Device& dev) const {
        dev.SetViewport(Viewport{0, 0, viewportWidth, kH, 0.0f, 1.0f});
        const Rect half{0, 0, kW / 2, kH};
        ASSERT_TRUE(dev.Clear(wholeClear ? nullptr : &half, wholeClear ? 0 : 1, CLEAR_TARGET, clearColour, 1.0f, 0));
        ASSERT_TRUE(dev.Clear(wholeDepthClear ? nullptr : &half, wholeDepthClear ? 0 : 1, CLEAR_ZBUFFER, 0, 1.0f, 0));
        dev.SetRenderState(RenderState::CullMode, Bits(Cull::None));
        dev.SetRenderState(RenderState::ZEnable, 1);
        dev.SetRenderState(RenderState::ZWriteEnable, 1);
        dev.SetRenderState(RenderState::AlphaBlendEnable, 0);
        dev.SetTexture(0, nullptr);
        dev.SetTextureStageState(0, StageState::ColorOp, Bits(TexOp::SelectArg1));
        dev.SetTextureStageState(0, StageState::ColorArg1, TA_DIFFUSE);
        dev.SetTextureStageState(0, StageState::AlphaOp, Bits(TexOp::SelectArg1));
        dev.SetTextureStageState(0, StageState::AlphaArg1, TA_DIFFUSE);
        dev.SetTextureStageState(0, StageState::MipFilter, Bits(Filter::None));
        const float w = kW, h = kH;
        const Vertex ground[4] = {{0, 0, groundZ, 1, groundColour, 0, 0, 0},
                                  {w, 0, groundZ, 1, groundColour, 0, 0, 0},
                                  {0, h, groundZ, 1, groundColour, 0, 0, 0},
                                  {w, h, groundZ, 1, groundColour, 0, 0, 0}};
        ASSERT_TRUE(dev.DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX, ground, 4));

        dev.SetRenderState(RenderState::ZEnable, 0);
        dev.SetRenderState(RenderState::AlphaBlendEnable, 1);
        dev.SetRenderState(RenderState::SrcBlend, Bits(src));
        dev.SetRenderState(RenderState::DestBlend, Bits(Blend::InvSrcAlpha));
        dev.SetRenderState(RenderState::ColorKeyEnable, colourKey ? 1 : 0);
        dev.SetTexture(0, texture.get());
        dev.SetTextureStageState(0, StageState::ColorOp, Bits(windowOp));
        dev.SetTextureStageState(0, StageState::ColorArg1, TA_TEXTURE);
        dev.SetTextureStageState(0, StageState::ColorArg2, TA_DIFFUSE);
        dev.SetTextureStageState(0, StageState::AlphaOp, Bits(TexOp::Modulate));
        dev.SetTextureStageState(0, StageState::AlphaArg1, TA_TEXTURE);
        dev.SetTextureStageState(0, StageState::AlphaArg2, TA_DIFFUSE);
        dev.SetTextureStageState(0, StageState::MipFilter, Bits(mipFilter ? Filter::Point : Filter::None));
        // Drawn smaller than the texture, so that a mip level is read when the filter is on.
        const float x0 = windowLeft, x1 = windowLeft + 4, y0 = 2, y1 = 6;
        const Vertex window[4] = {{x0, y0, 0.2f, 1, windowColour, 0, 0, 0},
                                  {x1, y0, 0.2f, 1, windowColour, 0, windowU, 0},
                                  {x0, y1, 0.2f, 1, windowColour, 0, 0, 1},
                                  {x1, y1, 0.2f, 1, windowColour, 0, windowU, 1}};
        ASSERT_TRUE(dev.DrawIndexedPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, window, 4, order, 6));
        const Vertex large[4] = {{20, 8, 0.2f, 1, windowColour, 0, 0, 0},
                                 {40, 8, 0.2f, 1, windowColour, 0, windowU, 0},
                                 {20, 28, 0.2f, 1, windowColour, 0, 0, 1},
                                 {40, 28, 0.2f, 1, windowColour, 0, windowU, 1}};
        ASSERT_TRUE(dev.DrawIndexedPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, large, 4, order, 6));
        if (cursor) {
            dev.SetTexture(0, nullptr);
            dev.SetTextureStageState(0, StageState::ColorOp, Bits(TexOp::SelectArg1));
            dev.SetTextureStageState(0, StageState::ColorArg1, TA_DIFFUSE);
            const Vertex arrow[3] = {{30, 2, 0.1f, 1, 0x80FFFFFFu, 0, 0, 0},
                                     {36, 2, 0.1f, 1, 0x80FFFFFFu, 0, 0, 0},
                                     {30, 8, 0.1f, 1, 0x80FFFFFFu, 0, 0, 0}};
            ASSERT_TRUE(dev.DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, arrow, 3));
        }
    }
};

/// A device drawing with rasterising threads into its own target, presented to a memory output.
struct Screen {
    Surface target{kW, kH, kFormatX888};
    Surface depth{kW, kH, kFormatDepth32};
    std::unique_ptr<Device> dev = CreateDevice(SoftwareDeviceGuid(), &target);
    MemoryOutput out{kW, kH};

    explicit Screen(int threads, bool keep = true) {
        if (threads > 0)
            dev->SetRasterThreads(threads);
        dev->SetKeepStillFrames(keep);
        dev->SetDepthBuffer(&depth);
    }
    /// Draws and presents a frame; the pixels its span loops drew.
    uint64_t Frame(const Scene& scene) {
        TakeRasterCounts();
        EXPECT_TRUE(dev->BeginScene());
        scene.Draw(*dev);
        EXPECT_TRUE(dev->EndScene());
        PresentSurface(out, target, Rect{0, 0, kW, kH});
        uint64_t pixels = 0;
        for (const RasterCounts::Loop& l : TakeRasterCounts().loops)
            pixels += l.pixels;
        return pixels;
    }
};

/// The picture the device gives drawing the scene once, at once on the calling thread.
std::vector<uint32_t> Reference(const Scene& scene) {
    Screen s(0);
    s.Frame(scene);
    return s.out.Frame();
}

class StillFrames : public ::testing::Test {
  protected:
    void SetUp() override { SetRasterCounting(true); }
    void TearDown() override { SetRasterCounting(false); }
};

TEST_F(StillFrames, AStillFrameIsShownFromTheKeptPixels) {
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        Screen screen(threads);
        Scene scene;
        const std::vector<uint32_t> want = Reference(scene);
        EXPECT_GT(screen.Frame(scene), 0u);
        EXPECT_EQ(screen.out.Frame(), want);
        // The first frame leaves states behind that the second starts from; from the third, two
        // frames in a row are the same, and the third is kept; from the fourth on, nothing is
        // rasterised.
        EXPECT_GT(screen.Frame(scene), 0u);
        EXPECT_GT(screen.Frame(scene), 0u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(screen.Frame(scene), 0u) << i;
            EXPECT_EQ(screen.out.Frame(), want) << i;
        }
        // Something written onto the target between frames (text drawn on the back buffer after
        // the scene) is gone from the next frame, as its clear would have removed it.
        screen.target.SetPixel(25, 20, 0x00FFFFFFu);
        screen.target.Touch();
        EXPECT_EQ(screen.Frame(scene), 0u);
        EXPECT_EQ(screen.out.Frame(), want);
        // The depths are those the frame left too.
        uint32_t groundDepth;
        std::memcpy(&groundDepth, &scene.groundZ, 4);
        EXPECT_EQ(screen.depth.GetPixel(1, 1), groundDepth);
        // So is a depth written between frames, whatever the target holds.
        screen.depth.SetPixel(1, 1, 0);
        screen.depth.Touch();
        EXPECT_EQ(screen.Frame(scene), 0u);
        EXPECT_EQ(screen.depth.GetPixel(1, 1), groundDepth);
        EXPECT_EQ(screen.out.Frame(), want);
        // A frame shown from the kept pixels names the picture kept: one shown already is known.
        const uint64_t kept = screen.target.ContentsId();
        screen.target.SetPixel(25, 20, 0x00FFFFFFu);
        screen.target.Touch();
        EXPECT_NE(screen.target.ContentsId(), kept);
        EXPECT_EQ(screen.Frame(scene), 0u);
        EXPECT_EQ(screen.target.ContentsId(), kept);
        EXPECT_EQ(screen.out.Frame(), want);
    }
}

TEST_F(StillFrames, AnyChangedInputDrawsTheFrameAgain) {
    struct Change {
        const char* name;
        std::function<void(Scene&)> apply;
        bool staysStill = true; ///< false: the frame no longer clears the whole target
    };
    const Change changes[] = {
        {"clear colour", [](Scene& s) { s.clearColour = 0xFF102031u; }},
        {"a vertex's depth", [](Scene& s) { s.groundZ = 0.7f; }},
        {"a vertex's colour", [](Scene& s) { s.groundColour = 0xFF40A061u; }},
        {"a vertex's place", [](Scene& s) { s.windowLeft = 5.0f; }},
        {"a window's alpha", [](Scene& s) { s.windowColour = 0xC1FFFFFFu; }},
        {"a texture coordinate", [](Scene& s) { s.windowU = 0.5f; }},
        {"the indices' order", [](Scene& s) { s.order[3] = 1, s.order[4] = 2; }},
        {"a render state", [](Scene& s) { s.src = Blend::One; }},
        {"a stage state", [](Scene& s) { s.windowOp = TexOp::SelectArg1; }},
        {"the viewport", [](Scene& s) { s.viewportWidth = kW - 1; }, false},
        {"a colour key", [](Scene& s) {
             s.texture->SetColorKey(PackARGB(kFormat8888, 0xFF0000FFu));
             s.colourKey = true;
         }},
        {"a texel", [](Scene& s) {
             s.texture->SetPixel(3, 3, 0x80FF8001u);
             s.texture->Touch();
         }},
        {"a texel written and marked through a lock", [](Scene& s) {
             uint8_t* p = s.texture->Lock();
             p[0] ^= 1;
             s.texture->Unlock();
         }},
        {"a texture made again in its place", [](Scene& s) {
             s.texture.reset();
             s.texture = WindowTexture(0xFF00FFFFu);
             // Drawn by another device first (a window's own picture), so that this one finds
             // its texels decoded already.
             Reference(s);
         }},
        {"a mip level's texel", [](Scene& s) {
             s.mipFilter = true;
             Surface& level = *s.texture->MipLevels()[0];
             level.SetPixel(1, 1, 0x80FF0000u);
             level.Touch();
         }},
        {"a draw fewer", [](Scene& s) { s.cursor = false; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // The same frames on a device that draws every one at once, for the pictures.
        Screen screen(3), plain(0);
        Scene scene;
        auto frame = [&] {
            const uint64_t drawn = screen.Frame(scene);
            plain.Frame(scene);
            EXPECT_EQ(screen.out.Frame(), plain.out.Frame());
            return drawn;
        };
        for (int i = 0; i < 3; ++i)
            frame();
        ASSERT_EQ(frame(), 0u);
        c.apply(scene);
        EXPECT_GT(frame(), 0u);
        // Still again once two frames in a row are the same (the first after a texture changed
        // finishes the draws before it, and the states it leaves are the next frame's).
        int drawnAfter = 0;
        while (frame() != 0u && ++drawnAfter < 4) {
        }
        EXPECT_EQ(drawnAfter < 4, c.staysStill);
    }
}

TEST_F(StillFrames, FramesThatDrawOverTheLastOneOrAreNotKeptAreAlwaysDrawn) {
    // A frame that leaves part of the target uncleared blends its window onto the last frame's
    // pixels: every frame is drawn, and the picture is that of a device that keeps nothing.
    Scene partial;
    partial.wholeClear = false;
    // A frame whose draws test depths it cleared only in part.
    Scene depthPart;
    depthPart.wholeDepthClear = false;
    struct Case {
        const char* name;
        const Scene* scene;
        bool keep;
    };
    Scene plain;
    const Case cases[] = {{"part cleared", &partial, true},
                          {"depth part cleared", &depthPart, true},
                          {"keeping turned off", &plain, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen(3, c.keep), reference(0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_GT(screen.Frame(*c.scene), 0u) << i;
            reference.Frame(*c.scene);
            EXPECT_EQ(screen.out.Frame(), reference.out.Frame()) << i;
        }
    }
}

} // namespace
} // namespace still_frames
