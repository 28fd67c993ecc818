// The specialised span loops and the rasterising threads against the general loop on one
// thread: the same scenes, drawn every way, must give the same pixels and depths.
#include "platform/gfx/Gfx.h"
#include "platform/gfx/GfxDecoded.h"
#include "platform/gfx/RasterCounts.h"
#include "platform/gfx/RasterTiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace plat::gfx;

namespace {

struct SpanVertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v, u2, v2;
};

template <class E> uint32_t Bits(E e) { return static_cast<uint32_t>(e); }

struct SpanCase {
    const char* name;
    bool twoStages;
    bool fog;
    bool alphaTest;
    Blend src, dst;
    bool blend;
    bool zTest, zWrite;
    Filter filter;
    Address address;
    bool keyed;
    uint32_t flatColour; ///< every vertex's diffuse colour; 0: random colours
    bool diffuseAlpha;   ///< stage 0's alpha is the diffuse alpha, not the product
    bool untextured = false; ///< stage 0 modulates without a texture (tinted screen rectangles)
};

std::unique_ptr<Surface> Texture(int w, int h, const PixelFormat& f, uint32_t seed) {
    auto t = std::make_unique<Surface>(w, h, f);
    std::minstd_rand rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, PackARGB(f, static_cast<uint32_t>(rng()) * 2654435761u));
    t->Touch();
    return t;
}

/// Strips one pixel high, 1 to 33 pixels long, starting at every offset within a block of 16,
/// each drawn twice at crossing depths so that a block holds drawn and hidden pixels.
std::vector<SpanVertex> Strips() {
    std::vector<SpanVertex> v;
    std::minstd_rand rng(5);
    auto f = [&](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(rng() % 10001) / 10000.0f;
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int len = 1; len <= 33; ++len)
            for (int off = 0; off < 16; ++off) {
                const float y = static_cast<float>((len - 1) * 16 + off), l = static_cast<float>(off),
                            r = static_cast<float>(off + len);
                const float zl = pass ? 0.2f : 0.8f, zr = pass ? 0.8f : 0.2f;
                const float wl = f(0.2f, 1.0f), wr = f(0.2f, 1.0f);
                const SpanVertex tl{l,
                            y,
                            zl,
                            wl,
                            static_cast<uint32_t>(rng()),
                            static_cast<uint32_t>(rng()),
                            f(-0.5f, 0.5f),
                            f(-0.5f, 0.5f),
                            f(0, 1),
                            f(0, 1)};
                const SpanVertex tr{r,
                            y,
                            zr,
                            wr,
                            static_cast<uint32_t>(rng()),
                            static_cast<uint32_t>(rng()),
                            f(0.5f, 1.5f),
                            f(-0.5f, 0.5f),
                            f(0, 1),
                            f(0, 1)};
                SpanVertex bl = tl, br = tr;
                bl.y = br.y = y + 1.0f;
                bl.v += 0.3f;
                br.v += 0.3f;
                for (const SpanVertex& p : {tl, tr, bl, tr, br, bl})
                    v.push_back(p);
            }
    return v;
}

/// Quads whose texel centres fall on pixel centres (drawn one to one) or halfway between them
/// (magnified twice), as sprites and effects are, at whole and half-pixel positions, each a
/// triangle pair of one depth and one 1/w; some reach past the texture's edges.
std::vector<SpanVertex> AlignedQuads(uint32_t flatColour) {
    std::vector<SpanVertex> v;
    std::minstd_rand rng(9);
    for (int i = 0; i < 48; ++i) {
        const float scale = i % 2 ? 2.0f : 1.0f;
        const float shift = (i / 2) % 2 ? -0.5f : 0.0f;
        const float x = static_cast<float>(rng() % 90) - 8.0f + shift,
                    y = static_cast<float>(rng() % 70) - 6.0f;
        const float w = 16.0f * scale, h = 8.0f * scale;
        // One in four reads half a texture to each side of the texture.
        const float u0 = i % 4 == 3 ? -0.5f : 0.0f, u1 = i % 4 == 3 ? 1.5f : 1.0f;
        const float z = static_cast<float>(rng() % 1000) / 1000.0f,
                    rhw = 0.25f + static_cast<float>(i % 3) * 0.25f;
        const uint32_t colour = flatColour ? flatColour : static_cast<uint32_t>(rng()) | 0x80000000u,
                       fog = static_cast<uint32_t>(rng());
        const SpanVertex tl{x, y, z, rhw, colour, fog, u0, 0, u0, 0}, tr{x + w, y, z, rhw, colour, fog, u1, 0, u1, 0},
            bl{x, y + h, z, rhw, colour, fog, u0, 1, u0, 1},
            br{x + w, y + h, z, rhw, colour, fog, u1, 1, u1, 1};
        for (const SpanVertex& p : {tl, tr, bl, tr, br, bl})
            v.push_back(p);
    }
    return v;
}

/// Quads over a wide texture shrunk 1.5 to 4.5 times across, so that a block's texels of one
/// row lie just within or just beyond 64 texels of each other, some reaching past the texture's
/// sides; a third in perspective, so that their halves lie on different planes and a block holds
/// pixels of both.
std::vector<SpanVertex> ShrunkQuads() {
    std::vector<SpanVertex> v;
    std::minstd_rand rng(17);
    auto f = [&](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(rng() % 10001) / 10000.0f;
    };
    for (int i = 0; i < 40; ++i) {
        const float x = f(-6, 80), y = f(-3, 66), w = f(8, 40), h = f(2, 9);
        const float step = 1.5f + 0.25f * static_cast<float>(i % 13); // texels a pixel across
        const float u0 = f(-0.3f, 0.8f), u1 = u0 + w * step / 256.0f;
        const float v0 = f(-0.1f, 0.9f), v1 = v0 + h * f(0.1f, 2.0f) / 16.0f;
        const float z = f(0, 1), rl = f(0.3f, 1.0f), rr = i % 3 ? rl : f(0.3f, 1.0f);
        const uint32_t colour = static_cast<uint32_t>(rng()) | 0x80000000u,
                       fog = static_cast<uint32_t>(rng());
        const SpanVertex tl{x, y, z, rl, colour, fog, u0, v0, u0, v0},
            tr{x + w, y, z, rr, colour, fog, u1, v0, u1, v0},
            bl{x, y + h, z, rl, colour, fog, u0, v1, u0, v1},
            br{x + w, y + h, z, rr, colour, fog, u1, v1, u1, v1};
        for (const SpanVertex& p : {tl, tr, bl, tr, br, bl})
            v.push_back(p);
    }
    return v;
}

/// Sprites leaning in depth, as the map's are: upright on the screen, their top edge at another
/// 1/w than their bottom, so each row is flat in w but the two halves' planes differ in u.
/// Widths of 3 to 60 pixels, one to one, magnified and shrunk, some mirrored or reaching past
/// the texture, at whole and half pixels: the split between the halves crosses every lane of a
/// block as it moves along the rows.
std::vector<SpanVertex> LeaningQuads(uint32_t flatColour) {
    std::vector<SpanVertex> v;
    std::minstd_rand rng(29);
    for (int i = 0; i < 40; ++i) {
        // Every other one at positions and depths of no round value, whose halves' planes give
        // a row's shared values (1/w, v, colour, fog) each with its own rounding.
        const bool odd = i % 2 == 1;
        const float jitter = odd ? static_cast<float>(rng() % 1000) / 997.0f : 0.0f;
        const float w = static_cast<float>(3 + rng() % 58) + jitter, h = static_cast<float>(4 + rng() % 30) + jitter;
        const float shift = i % 4 == 1 ? 0.5f : 0.0f;
        const float x = static_cast<float>(rng() % 90) - 8.0f + shift + jitter,
                    y = static_cast<float>(rng() % 70) - 6.0f + jitter / 3.0f;
        float u0 = i % 5 == 4 ? -0.25f : 0.0f, u1 = i % 5 == 4 ? 1.25f : 1.0f;
        if (i % 3 == 2)
            std::swap(u0, u1);
        const float zTop = static_cast<float>(rng() % 1000) / 1000.0f, zBottom = zTop * 0.9f;
        const float rhwTop = 0.25f + static_cast<float>(i % 4) * 0.125f + jitter / 7.0f,
                    rhwBottom = rhwTop * (i % 3 ? 1.5f + jitter / 5.0f : 0.6f);
        // Colours and fog change from top to bottom, the same along each row.
        const uint32_t colour = flatColour ? flatColour : static_cast<uint32_t>(rng()) | 0x80000000u,
                       colourBottom = flatColour ? flatColour : static_cast<uint32_t>(rng()) | 0x80000000u,
                       fog = i % 3 ? 0xFF000000u : static_cast<uint32_t>(rng()),
                       fogBottom = i % 3 ? 0xFF000000u : static_cast<uint32_t>(rng());
        const SpanVertex tl{x, y, zTop, rhwTop, colour, fog, u0, 0, u0, 0},
            tr{x + w, y, zTop, rhwTop, colour, fog, u1, 0, u1, 0},
            bl{x, y + h, zBottom, rhwBottom, colourBottom, fogBottom, u0, 1, u0, 1},
            br{x + w, y + h, zBottom, rhwBottom, colourBottom, fogBottom, u1, 1, u1, 1};
        // Half the quads cut along the other diagonal.
        if (i % 4 < 2) {
            for (const SpanVertex& p : {tl, tr, bl, tr, br, bl})
                v.push_back(p);
        } else {
            for (const SpanVertex& p : {tl, tr, br, tl, br, bl})
                v.push_back(p);
        }
    }
    return v;
}

enum class Scene { Triangles, Strips, Aligned, Shrunk, Leaning };

/// Screen tiles of a size for the life of the object, the device's own size again after.
struct TestTiles {
    TestTiles(int w, int h) { SetRasterTileForTests(w, h); }
    ~TestTiles() { SetRasterTileForTests(0, 0); }
    TestTiles(const TestTiles&) = delete;
    TestTiles& operator=(const TestTiles&) = delete;
};

/// The render states the scenes set: culling off, depth, fog, an alpha test of "at least ref",
/// blending and colour keying.
struct DrawStates {
    bool zTest, zWrite, fog, alphaTest;
    uint32_t alphaRef;
    bool blend;
    Blend src, dst;
    bool keyed;
};

void SetDrawStates(Device& dev, const DrawStates& s) {
    dev.SetRenderState(RenderState::CullMode, Bits(Cull::None));
    dev.SetRenderState(RenderState::ZEnable, s.zTest);
    dev.SetRenderState(RenderState::ZWriteEnable, s.zWrite);
    dev.SetRenderState(RenderState::FogEnable, s.fog);
    dev.SetRenderState(RenderState::FogColor, 0xFF3080C0u);
    dev.SetRenderState(RenderState::AlphaTestEnable, s.alphaTest);
    dev.SetRenderState(RenderState::AlphaFunc, Bits(Cmp::GreaterEqual));
    dev.SetRenderState(RenderState::AlphaRef, s.alphaRef);
    dev.SetRenderState(RenderState::AlphaBlendEnable, s.blend);
    dev.SetRenderState(RenderState::SrcBlend, Bits(s.src));
    dev.SetRenderState(RenderState::DestBlend, Bits(s.dst));
    dev.SetRenderState(RenderState::ColorKeyEnable, s.keyed);
}

/// Draws the case's scene (triangles of every size, perspective and random attributes; the
/// strips; or the aligned quads) and reads back the target's pixels and depths.
/// Draw's thread count for a device left as made, which rasterises each draw at once.
constexpr int kAtOnce = 0;

/// Every pixel of the target beside its depth: what two drawings must agree on. A target without
/// alpha reads as alpha 255 whatever the fourth byte of a 32-bit pixel holds, so that byte is
/// not part of its pixels.
std::vector<uint32_t> PixelsAndDepths(const Surface& target, const Surface& depth) {
    const PixelFormat& f = target.Format();
    const uint32_t kept = f.bits == 32 && f.aMask == 0 ? f.rMask | f.gMask | f.bMask : 0xFFFFFFFFu;
    std::vector<uint32_t> out;
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) {
            out.push_back(target.GetPixel(x, y) & kept);
            out.push_back(depth.GetPixel(x, y));
        }
    return out;
}

std::vector<uint32_t> Draw(const SpanCase& c, int threads, PixelFormat format = kFormatX888,
                           Scene scene = Scene::Triangles) {
    const bool strips = scene == Scene::Strips;
    const int kW = strips ? 49 : 97, kH = strips ? 528 : 71;
    Surface target(kW, kH, format), depth(kW, kH, kFormatDepth32);
    auto dev = CreateDevice(SoftwareDeviceGuid(), &target);
    if (threads != kAtOnce)
        dev->SetRasterThreads(threads);
    dev->SetDepthBuffer(&depth);
    auto tex0 = scene == Scene::Shrunk ? Texture(256, 16, kFormat1555, 1) : Texture(16, 8, kFormat1555, 1);
    auto tex1 = Texture(8, 8, kFormat4444, 2);
    tex0->SetColorKey(PackARGB(kFormat1555, 0));
    dev->SetTexture(0, c.untextured ? nullptr : tex0.get());
    dev->SetTexture(1, c.twoStages ? tex1.get() : nullptr);
    SetDrawStates(*dev, {c.zTest, c.zWrite, c.fog, c.alphaTest, 100, c.blend, c.src, c.dst, c.keyed});
    for (int s = 0; s < 2; ++s) {
        dev->SetTextureStageState(s, StageState::MagFilter, Bits(c.filter));
        dev->SetTextureStageState(s, StageState::MinFilter, Bits(c.filter));
        dev->SetTextureStageState(s, StageState::AddressU, Bits(c.address));
        dev->SetTextureStageState(s, StageState::AddressV, Bits(s == 1 ? Address::Border : c.address));
        dev->SetTextureStageState(s, StageState::TexCoordIndex, static_cast<uint32_t>(s));
    }
    dev->SetTextureStageState(1, StageState::BorderColor, 0x80FF0000u);
    dev->SetTextureStageState(0, StageState::ColorOp, Bits(TexOp::Modulate));
    dev->SetTextureStageState(0, StageState::ColorArg1, TA_TEXTURE);
    dev->SetTextureStageState(0, StageState::ColorArg2, TA_DIFFUSE);
    dev->SetTextureStageState(0, StageState::AlphaOp,
                              Bits(c.diffuseAlpha ? TexOp::SelectArg1 : TexOp::Modulate));
    dev->SetTextureStageState(0, StageState::AlphaArg1, c.diffuseAlpha ? TA_DIFFUSE : TA_TEXTURE);
    dev->SetTextureStageState(0, StageState::AlphaArg2, TA_DIFFUSE);
    dev->SetTextureStageState(1, StageState::ColorOp, Bits(TexOp::ModulateAlphaAddColor));
    dev->SetTextureStageState(1, StageState::ColorArg1, TA_TEXTURE);
    dev->SetTextureStageState(1, StageState::ColorArg2, TA_CURRENT);
    dev->SetTextureStageState(1, StageState::AlphaOp, Bits(TexOp::Disable));
    // A target alpha below 255 where the blend reads it.
    const uint32_t clearColour = c.dst == Blend::DestAlpha ? 0x60102030u : 0xFF102030u;
    dev->Clear(nullptr, 0, CLEAR_TARGET | CLEAR_ZBUFFER, clearColour, 1.0f, 0);

    std::minstd_rand rng(42);
    auto f = [&](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(rng() % 10001) / 10000.0f;
    };
    std::vector<SpanVertex> tris;
    for (int i = 0; i < 60; ++i) {
        const float size = i % 3 == 0 ? 120.0f : 30.0f;
        const float cx = f(-10, kW + 10), cy = f(-10, kH + 10);
        const uint32_t colour = c.flatColour ? c.flatColour : static_cast<uint32_t>(rng());
        for (int k = 0; k < 3; ++k) {
            const float rhw = f(0.02f, 1.0f);
            tris.push_back(SpanVertex{cx + f(-size, size), cy + f(-size, size), f(0, 1), rhw,
                              c.flatColour ? colour : static_cast<uint32_t>(rng()),
                              static_cast<uint32_t>(rng()), f(-0.5f, 1.5f), f(-0.5f, 1.5f), f(-0.2f, 1.2f),
                              f(-0.2f, 1.2f)});
        }
    }
    if (strips)
        tris = Strips();
    if (scene == Scene::Aligned)
        tris = AlignedQuads(c.flatColour);
    if (scene == Scene::Shrunk)
        tris = ShrunkQuads();
    if (scene == Scene::Leaning)
        tris = LeaningQuads(c.flatColour);
    dev->BeginScene();
    EXPECT_TRUE(dev->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX2, tris.data(),
                                   static_cast<int>(tris.size())));
    dev->EndScene();
    return PixelsAndDepths(target, depth);
}

const SpanCase kCases[] = {
    {"sprite", false, true, true, Blend::SrcAlpha, Blend::InvSrcAlpha, false, true, true, Filter::Linear,
     Address::Clamp, false, 0xC0F0E0D0u, false},
    {"ground", true, true, true, Blend::SrcAlpha, Blend::InvSrcAlpha, false, true, true, Filter::Linear,
     Address::Clamp, false, 0, false},
    {"additive", false, false, true, Blend::One, Blend::One, true, true, false, Filter::Linear,
     Address::Clamp, true, 0xC0F0E0D0u, false},
    {"alpha blend", false, true, false, Blend::SrcAlpha, Blend::InvSrcAlpha, true, true, false,
     Filter::Linear, Address::Wrap, true, 0, false},
    {"both src alpha", false, false, false, Blend::BothSrcAlpha, Blend::Zero, true, false, false,
     Filter::Point, Address::Mirror, false, 0, false},
    {"point wrap", true, false, false, Blend::One, Blend::Zero, true, false, false, Filter::Point,
     Address::Wrap, true, 0, false},
    {"border", false, true, true, Blend::One, Blend::Zero, false, true, true, Filter::Linear, Address::Border,
     false, 0, false},
    // White modulates nothing: the texel goes through as it is, packed.
    {"white sprite", false, true, true, Blend::SrcAlpha, Blend::InvSrcAlpha, false, true, true,
     Filter::Linear, Address::Clamp, true, 0xFFFFFFFFu, false},
    {"white additive", false, false, false, Blend::One, Blend::One, true, true, false, Filter::Linear,
     Address::Wrap, false, 0xFFFFFFFFu, false},
    {"white alpha blend", false, true, false, Blend::SrcAlpha, Blend::InvSrcAlpha, true, true, false,
     Filter::Point, Address::Clamp, false, 0xFFFFFFFFu, true},
    {"general blend", false, false, false, Blend::DestColor, Blend::Zero, true, true, true, Filter::Linear,
     Address::Clamp, false, 0, false},
    // Effects: the source weighted by its alpha, added to the target (times the target's alpha).
    {"alpha additive", false, true, true, Blend::SrcAlpha, Blend::One, true, true, false, Filter::Linear,
     Address::Clamp, true, 0, false},
    {"white alpha additive", false, false, false, Blend::SrcAlpha, Blend::One, true, true, false,
     Filter::Linear, Address::Wrap, false, 0xFFFFFFFFu, false},
    {"alpha additive by target alpha", false, false, true, Blend::SrcAlpha, Blend::DestAlpha, true, true,
     false, Filter::Linear, Address::Clamp, false, 0xC0F0E0D0u, false},
    // A tint without a texture: the diffuse colour alone, under the product or the diffuse alpha.
    {"untextured tint", false, false, true, Blend::SrcAlpha, Blend::InvSrcAlpha, true, false, false,
     Filter::Point, Address::Clamp, false, 0, false, true},
    {"untextured diffuse alpha", false, true, false, Blend::SrcAlpha, Blend::InvSrcAlpha, true, true, true,
     Filter::Linear, Address::Wrap, true, 0, true, true},
    {"untextured additive", false, false, false, Blend::One, Blend::One, true, true, false, Filter::Linear,
     Address::Clamp, false, 0x80FFFFFFu, false, true},
};

/// The thread build looks for races between the raster threads. The loops' comparisons below draw
/// on one thread and are made in the address build; in the thread build they were nine tenths of
/// the program's run.
bool InTheThreadBuild() {
#if defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return true;
#endif
#endif
    return false;
}

TEST(GfxSpanLoops, SpecialisedLoopsDrawAsTheGeneralLoop) {
    // Every instruction set the machine has, on every target format the loops take, on random
    // triangles, on spans of every length at every offset within a block, on quads drawn one to
    // one or magnified twice (the loops' shortcuts for whole and half texels), on quads whose
    // texture is shrunk (the row windows), and on sprites leaning in depth (a row crossing from one
    // half's planes to the other's).
    if (InTheThreadBuild())
        GTEST_SKIP() << "one thread: compared in the other builds";
    const std::vector<SpanIsa> isas = AvailableSpanIsas();
    for (const PixelFormat& format : {kFormatX888, kFormat565, kFormat1555})
        for (Scene scene : {Scene::Triangles, Scene::Strips, Scene::Aligned, Scene::Shrunk, Scene::Leaning})
            for (const SpanCase& c : kCases) {
                SCOPED_TRACE(c.name);
                SCOPED_TRACE(format.rMask);
                SCOPED_TRACE(static_cast<int>(scene));
                SetSpanIsaForTests(SpanIsa::General);
                const auto general = Draw(c, 1, format, scene);
                for (SpanIsa isa : isas) {
                    SCOPED_TRACE(SpanIsaName(isa));
                    SetSpanIsaForTests(isa);
                    const auto fast = Draw(c, 1, format, scene);
                    ASSERT_EQ(general.size(), fast.size());
                    int differ = 0;
                    for (size_t i = 0; i < general.size(); ++i)
                        differ += general[i] != fast[i];
                    EXPECT_EQ(differ, 0);
                }
            }
    SetSpecialisedSpansForTests(true);
}

/// A sprite whose rows begin and end in texels of alpha 0: margins of 0 to 12 texels, one row
/// without alpha at all, one without margins, every third row opaque inside its margins. Every
/// texel has colour, so that a margin texel that counted would show.
std::unique_ptr<Surface> MarginSprite() {
    constexpr int kW = 32, kH = 12;
    auto t = std::make_unique<Surface>(kW, kH, kFormat8888);
    std::minstd_rand rng(23);
    for (int y = 0; y < kH; ++y) {
        const int left = y == 4 ? kW : (y * 5) % 13, right = y == 7 ? 0 : (y * 3) % 11;
        for (int x = 0; x < kW; ++x) {
            const uint32_t colour = static_cast<uint32_t>(rng()) & 0xFFFFFFu;
            const bool margin = x < left || x >= kW - right;
            // Every third row opaque inside its margins: blocks that replace the target.
            const uint32_t alpha = y % 3 == 0 ? 255u : static_cast<uint32_t>(1 + rng() % 255);
            t->SetPixel(x, y, margin ? colour : colour | alpha << 24);
        }
    }
    t->Touch();
    return t;
}

struct TrimCase {
    Blend src, dst;
    bool blend, alphaTest, keyed;
    int depth;      ///< 0 none, 1 test, 2 test and write
    int stageAlpha; ///< stage 0's alpha: 0 the product, 1 the texel's, 2 the diffuse alpha
};

/// Sprites drawn as the client draws them (one to one, magnified, shrunk, mirrored, at whole and
/// half pixels, some reaching past the texture), a few in perspective, over a target and a depth
/// buffer of random bytes; then a margin texel made opaque through a locked rectangle, and all
/// drawn again. The target's pixels and depths, and the pixels left out as transparent.
std::vector<uint32_t> DrawSprites(const TrimCase& c, const PixelFormat& format, int variant,
                                  uint64_t& trimmed) {
    constexpr int kW = 90, kH = 60;
    Surface target(kW, kH, format), depth(kW, kH, kFormatDepth32);
    std::minstd_rand rng(31);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            target.SetPixel(x, y, static_cast<uint32_t>(rng()) * 2654435761u);
            const float z = static_cast<float>(rng() % 1000) / 999.0f;
            uint32_t bits;
            std::memcpy(&bits, &z, 4);
            depth.SetPixel(x, y, bits);
        }
    target.Touch();
    depth.Touch();
    auto dev = CreateDevice(SoftwareDeviceGuid(), &target);
    dev->SetDepthBuffer(&depth);
    auto tex = MarginSprite();
    // A key that some inner texels match: holes.
    tex->SetColorKey(tex->GetPixel(20, 2));
    dev->SetTexture(0, tex.get());
    SetDrawStates(*dev, {c.depth > 0, c.depth > 1, variant % 2 == 1, c.alphaTest, 1, c.blend, c.src, c.dst, c.keyed});
    const Filter filter = variant / 2 % 2 ? Filter::Linear : Filter::Point;
    dev->SetTextureStageState(0, StageState::MagFilter, Bits(filter));
    dev->SetTextureStageState(0, StageState::MinFilter, Bits(filter));
    dev->SetTextureStageState(0, StageState::AddressU, Bits(Address::Clamp));
    dev->SetTextureStageState(0, StageState::AddressV, Bits(Address::Clamp));
    dev->SetTextureStageState(0, StageState::ColorOp, Bits(TexOp::Modulate));
    dev->SetTextureStageState(0, StageState::ColorArg1, TA_TEXTURE);
    dev->SetTextureStageState(0, StageState::ColorArg2, TA_DIFFUSE);
    dev->SetTextureStageState(0, StageState::AlphaOp,
                              Bits(c.stageAlpha == 0 ? TexOp::Modulate : TexOp::SelectArg1));
    dev->SetTextureStageState(0, StageState::AlphaArg1, c.stageAlpha == 2 ? TA_DIFFUSE : TA_TEXTURE);
    dev->SetTextureStageState(0, StageState::AlphaArg2, TA_DIFFUSE);

    // White leaves the texel as it is (the loops keep it packed); a tint does not.
    const uint32_t colour = variant / 4 % 2 ? 0xC0F0E0D0u : 0xFFFFFFFFu;
    std::vector<SpanVertex> quads;
    for (int i = 0; i < 36; ++i) {
        const float scale = i % 3 == 0 ? 1.0f : (i % 3 == 1 ? 2.0f : 0.75f);
        const float shift = (i / 3) % 2 ? 0.5f : 0.0f;
        const float x = static_cast<float>(rng() % 80) - 10.0f + shift,
                    y = static_cast<float>(rng() % 56) - 6.0f;
        const float w = 32.0f * scale, h = 12.0f * scale;
        float u0 = i % 5 == 4 ? -0.25f : 0.0f, u1 = i % 5 == 4 ? 1.25f : 1.0f;
        if ((i / 6) % 2)
            std::swap(u0, u1); // mirrored
        const float z = static_cast<float>(rng() % 1000) / 1000.0f, rhw = 0.5f;
        // One in seven in perspective: its rows read along w, not a texel row at a fixed step.
        // One in five leaning in depth: its rows read one texel row, on each half's own planes.
        const float rhwRight = i % 7 == 6 ? 0.8f : rhw, rhwBottom = i % 5 == 2 ? 0.3f : rhw;
        const uint32_t fog = static_cast<uint32_t>(rng());
        const SpanVertex tl{x, y, z, rhw, colour, fog, u0, 0, u0, 0},
            tr{x + w, y, z, rhwRight, colour, fog, u1, 0, u1, 0},
            bl{x, y + h, z, rhwBottom, colour, fog, u0, 1, u0, 1},
            br{x + w, y + h, z, rhwBottom == rhw ? rhwRight : rhwBottom, colour, fog, u1, 1, u1, 1};
        for (const SpanVertex& p : {tl, tr, bl, tr, br, bl})
            quads.push_back(p);
    }
    SetRasterCounting(true);
    auto draw = [&] {
        dev->BeginScene();
        EXPECT_TRUE(dev->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX2, quads.data(),
                                       static_cast<int>(quads.size())));
        dev->EndScene();
    };
    draw();
    // Texels at rows' ends turn opaque or transparent through locked rectangles: only the
    // changed texels are decoded again, and each row's ends follow, found in the change or
    // beyond it.
    auto change = [&](const Rect& r, std::initializer_list<std::pair<int, uint32_t>> texels) {
        uint8_t* bits = tex->Lock(&r);
        ASSERT_NE(bits, nullptr);
        for (const auto& [x, argb] : texels)
            std::memcpy(bits + 4 * (x - r.left), &argb, 4);
        tex->Unlock();
    };
    // Row 2 (margins 10 and 6): opaque at 8 and 31. Row 3 (opaque from 2 to 22): 2 and 3
    // cleared. Row 5 (opaque from 12 to 27): 26 and 27 cleared.
    change(Rect{8, 2, 32, 3}, {{8, 0xFF20C040u}, {31, 0x8040C020u}});
    change(Rect{2, 3, 4, 4}, {{2, 0x0040C020u}, {3, 0x00102030u}});
    change(Rect{26, 5, 28, 6}, {{26, 0x0040C020u}, {27, 0x00102030u}});
    draw();
    trimmed = 0;
    for (const auto& l : TakeRasterCounts().loops)
        trimmed += l.trimmed;
    SetRasterCounting(false);
    return PixelsAndDepths(target, depth);
}

TEST(GfxSpanLoops, DecodedRowsKnowTheirAlphaEndsThroughPartialChanges) {
    // Rectangles of random texels, mostly transparent, written into a texture one after another:
    // after each, every row's first and last texel of alpha as a plain scan of the texels finds
    // them, keyed and not.
    Surface tex(40, 9, kFormat8888);
    tex.SetColorKey(0x00000000u);
    std::minstd_rand rng(77);
    for (int round = 0; round < 300; ++round) {
        const int l = static_cast<int>(rng() % 40), t = static_cast<int>(rng() % 9);
        const Rect r{l, t, l + 1 + static_cast<int>(rng() % (40 - l)), t + 1 + static_cast<int>(rng() % (9 - t))};
        uint8_t* bits = tex.Lock(&r);
        ASSERT_NE(bits, nullptr);
        for (int y = 0; y < r.bottom - r.top; ++y)
            for (int x = 0; x < r.right - r.left; ++x) {
                const uint32_t argb = rng() % 5 == 0 ? static_cast<uint32_t>(rng()) | 0x01000000u
                                                     : static_cast<uint32_t>(rng()) & 0xFFFFFFu;
                std::memcpy(bits + y * tex.Pitch() + 4 * x, &argb, 4);
            }
        tex.Unlock();
        for (bool keyed : {false, true}) {
            const uint32_t* texels = tex.DecodedARGB(keyed);
            const int32_t* ends = plat::gfx::detail::DecodedAlphaRows(tex, keyed);
            for (int y = 0; y < 9; ++y) {
                int first = 40, last = -1;
                for (int x = 0; x < 40; ++x)
                    if (texels[y * 40 + x] >> 24) {
                        first = std::min(first, x);
                        last = x;
                    }
                ASSERT_EQ(ends[2 * y], first) << "round " << round << " row " << y;
                ASSERT_EQ(ends[2 * y + 1], last) << "round " << round << " row " << y;
            }
        }
    }
}

TEST(GfxSpanLoops, TransparentEndsOfSpritesAreLeftOutWithoutChangingAPixel) {
    // Every blend the loops take, with and without an alpha test or a colour key, every depth
    // handling and stage alpha, on every target format: the specialised loops, which leave out
    // the transparent ends of sprites' spans where that changes nothing, against the general
    // loop, which draws every pixel. Targets start as random bytes (the fourth byte of 32-bit
    // pixels and the alpha bit of 1-5-5-5 ones too), which a written-back pixel would not keep
    // where the target has alpha.
    if (InTheThreadBuild())
        GTEST_SKIP() << "one thread: compared in the other builds";
    const std::vector<SpanIsa> isas = AvailableSpanIsas();
    const std::pair<Blend, Blend> blends[] = {{Blend::SrcAlpha, Blend::InvSrcAlpha},
                                              {Blend::SrcAlpha, Blend::One},
                                              {Blend::SrcAlpha, Blend::DestAlpha},
                                              {Blend::One, Blend::One},
                                              {Blend::One, Blend::Zero}};
    std::map<std::pair<int, uint32_t>, uint64_t> trimmedBy; // by blend and format
    int variant = 0;
    for (const PixelFormat& format : {kFormatX888, kFormat8888, kFormat565, kFormat1555})
        for (size_t b = 0; b < std::size(blends); ++b)
            for (int kill = 0; kill < 3; ++kill)
                for (int depth = 0; depth < 3; ++depth)
                    for (int stageAlpha = 0; stageAlpha < 3; ++stageAlpha, ++variant) {
                        const TrimCase c{blends[b].first, blends[b].second, b < 4, kill == 1, kill == 2,
                                         depth,           stageAlpha};
                        SCOPED_TRACE(testing::Message() << "format " << format.bits << "/" << format.aMask
                                                        << " blend " << b << " kill " << kill << " depth "
                                                        << depth << " stage alpha " << stageAlpha);
                        uint64_t trimmed = 0;
                        SetSpanIsaForTests(SpanIsa::General);
                        const auto general = DrawSprites(c, format, variant, trimmed);
                        EXPECT_EQ(trimmed, 0u);
                        for (SpanIsa isa : isas) {
                            if (isa == SpanIsa::General)
                                continue;
                            SCOPED_TRACE(SpanIsaName(isa));
                            SetSpanIsaForTests(isa);
                            const auto fast = DrawSprites(c, format, variant, trimmed);
                            ASSERT_EQ(general.size(), fast.size());
                            int differ = 0;
                            for (size_t i = 0; i < general.size(); ++i)
                                differ += general[i] != fast[i];
                            EXPECT_EQ(differ, 0);
                            trimmedBy[{static_cast<int>(b),
                                       format.aMask | static_cast<uint32_t>(format.bits)}] += trimmed;
                        }
                    }
    SetSpecialisedSpansForTests(true);
    // Under a key or an alpha test a transparent pixel is never written: every blend and format
    // leaves some out (where the machine has specialised loops at all).
    if (isas.size() > 1) {
        for (const auto& [key, trimmed] : trimmedBy)
            EXPECT_GT(trimmed, 0u) << "blend " << key.first << " format " << key.second;
    }
    EXPECT_EQ(trimmedBy.size(), isas.size() > 1 ? 20u : 0u);
}

} // namespace

namespace {

TEST(GfxSpanLoops, RasterThreadsDrawTheSamePixelsAsOne) {
    for (const SpanCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto atOnce = Draw(c, kAtOnce);
        for (int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(threads);
            EXPECT_TRUE(Draw(c, threads) == atOnce);
        }
    }
    EXPECT_TRUE(Draw(kCases[1], 4, kFormat565) == Draw(kCases[1], kAtOnce, kFormat565));
    // Quads whose halves are scan-converted together, on one plane or on two.
    for (const SpanCase& c : {kCases[0], kCases[2]})
        for (Scene scene : {Scene::Aligned, Scene::Shrunk})
            EXPECT_TRUE(Draw(c, 3, kFormatX888, scene) == Draw(c, kAtOnce, kFormatX888, scene));
}

TEST(GfxSpanLoops, ScreenTilesOfAnySizeDrawTheSamePixelsAsNone) {
    // Tiles cut spans at every offset within a block, quads between their halves and clears
    // anywhere: each pixel must still come from its own triangle's first pixel of the row, be
    // drawn once, and see the draws in their order, on every instruction set. Tiles of one
    // column or one row, and sizes that divide nothing.
    if (InTheThreadBuild())
        GTEST_SKIP() << "compared in the other builds";
    std::vector<SpanIsa> isas = AvailableSpanIsas();
    if (isas.size() > 2)
        isas.erase(isas.begin() + 1, isas.end() - 1); // the general loop and the widest
    struct TileSize {
        int w, h;
    };
    for (SpanIsa isa : isas) {
        SCOPED_TRACE(SpanIsaName(isa));
        SetSpanIsaForTests(isa);
        for (Scene scene : {Scene::Triangles, Scene::Aligned, Scene::Shrunk, Scene::Leaning})
            for (const SpanCase& c : kCases) {
                SCOPED_TRACE(c.name);
                SCOPED_TRACE(static_cast<int>(scene));
                const auto whole = Draw(c, kAtOnce, kFormatX888, scene);
                for (TileSize tile : {TileSize{5, 3}, TileSize{13, 64}, TileSize{1, 17}, TileSize{97, 1}}) {
                    SCOPED_TRACE(tile.w * 1000 + tile.h);
                    const auto tiled = [&] {
                        const TestTiles tiles(tile.w, tile.h);
                        return Draw(c, tile.w == 5 ? 3 : 1, kFormatX888, scene);
                    }();
                    ASSERT_EQ(tiled.size(), whole.size());
                    int differ = 0;
                    for (size_t i = 0; i < whole.size(); ++i)
                        differ += whole[i] != tiled[i];
                    EXPECT_EQ(differ, 0);
                }
            }
    }
    SetSpecialisedSpansForTests(true);
}

TEST(GfxSpanLoops, ClearsTakeTheirPlaceAmongQueuedDrawsOnEveryBand) {
    // A quad at depth 0.5, a colour clear of r1, a depth clear of r2 to 0.25, then a quad at 0.4
    // that the depth test keeps out of r2 only. Odd sizes, so that bands end inside the clears.
    constexpr int kW = 37, kH = 45;
    const Rect r1{3, 5, 20, 30}, r2{10, 2, 33, 41};
    auto inside = [](const Rect& r, int x, int y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    for (const PixelFormat& format : {kFormatX888, kFormat565})
        for (int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(threads);
            // Odd thread counts on tiles that end inside the clears too.
            const TestTiles tiles(threads % 2 ? 5 : 0, threads % 2 ? 7 : 0);
            Surface target(kW, kH, format), depth(kW, kH, kFormatDepth32);
            auto dev = CreateDevice(SoftwareDeviceGuid(), &target);
            dev->SetRasterThreads(threads);
            dev->SetDepthBuffer(&depth);
            dev->SetRenderState(RenderState::CullMode, Bits(Cull::None));
            dev->SetRenderState(RenderState::ZEnable, 1);
            dev->SetRenderState(RenderState::ZWriteEnable, 1);
            dev->SetTextureStageState(0, StageState::ColorOp, Bits(TexOp::SelectArg1));
            dev->SetTextureStageState(0, StageState::ColorArg1, TA_DIFFUSE);
            auto quad = [&](float z, uint32_t colour) {
                const float w = kW, h = kH;
                const SpanVertex v[4] = {{0, 0, z, 1, colour, 0, 0, 0, 0, 0},
                                 {w, 0, z, 1, colour, 0, 0, 0, 0, 0},
                                 {0, h, z, 1, colour, 0, 0, 0, 0, 0},
                                 {w, h, z, 1, colour, 0, 0, 0, 0, 0}};
                ASSERT_TRUE(dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX2, v, 4));
            };
            ASSERT_TRUE(dev->Clear(nullptr, 0, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0));
            quad(0.5f, 0xFFFF0000u);
            ASSERT_TRUE(dev->Clear(&r1, 1, CLEAR_TARGET, 0xFF00FF00u, 0.0f, 0));
            ASSERT_TRUE(dev->Clear(&r2, 1, CLEAR_ZBUFFER, 0, 0.25f, 0));
            quad(0.4f, 0xFF0000FFu);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const uint32_t want =
                        inside(r2, x, y) ? (inside(r1, x, y) ? 0xFF00FF00u : 0xFFFF0000u) : 0xFF0000FFu;
                    const float wantZ = inside(r2, x, y) ? 0.25f : 0.4f;
                    ASSERT_EQ(target.GetARGB(x, y), want) << x << "," << y;
                    const uint32_t z = depth.GetPixel(x, y);
                    float zf;
                    std::memcpy(&zf, &z, 4);
                    ASSERT_EQ(zf, wantZ) << x << "," << y;
                }
        }
}

TEST(GfxSpanLoops, TheTargetAlphaBlendReadsATargetWithoutAlphaAsOpaque) {
    // A texel of half alpha added by the target's alpha over pixels cleared with alpha 0: a target
    // without alpha gives its colour back in full (it reads as alpha 255, whatever its fourth
    // byte holds), one with alpha gives nothing of it. Every loop agrees.
    struct Case {
        PixelFormat format;
        uint32_t want; ///< the colour, 0x00RRGGBB
    };
    const Case cases[] = {{kFormatX888, 0x304050u}, {kFormat8888, 0x202020u}};
    for (const Case& c : cases)
        for (SpanIsa isa : AvailableSpanIsas()) {
            SCOPED_TRACE(testing::Message() << c.format.aMask << " " << SpanIsaName(isa));
            SetSpanIsaForTests(isa);
            Surface target(20, 4, c.format);
            auto dev = CreateDevice(SoftwareDeviceGuid(), &target);
            SetDrawStates(*dev,
                          {false, false, false, false, 0, true, Blend::SrcAlpha, Blend::DestAlpha, false});
            auto tex = std::make_unique<Surface>(1, 1, kFormat8888);
            tex->SetPixel(0, 0, 0x80404040u);
            tex->Touch();
            dev->SetTexture(0, tex.get());
            dev->SetTextureStageState(0, StageState::ColorOp, Bits(TexOp::Modulate));
            dev->SetTextureStageState(0, StageState::ColorArg1, TA_TEXTURE);
            dev->SetTextureStageState(0, StageState::ColorArg2, TA_DIFFUSE);
            dev->SetTextureStageState(0, StageState::AlphaOp, Bits(TexOp::Modulate));
            dev->SetTextureStageState(0, StageState::AlphaArg1, TA_TEXTURE);
            dev->SetTextureStageState(0, StageState::AlphaArg2, TA_DIFFUSE);
            dev->Clear(nullptr, 0, CLEAR_TARGET, 0x00102030u, 1.0f, 0);
            const SpanVertex quad[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0, 0, 0},
                                        {20, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 0, 0, 0},
                                        {0, 4, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 1, 0, 0},
                                        {20, 4, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 1, 0, 0}};
            ASSERT_TRUE(dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX2, quad, 4));
            for (int x = 0; x < 20; ++x)
                EXPECT_EQ(target.GetPixel(x, 2) & 0xFFFFFFu, c.want) << x;
        }
    SetSpecialisedSpansForTests(true);
}

TEST(GfxSpanLoops, QueuedDrawsFinishBeforeTheirSurfacesAreReadOrChanged) {
    Surface target(40, 40, kFormatX888), depth(40, 40, kFormatDepth32);
    auto dev = CreateDevice(SoftwareDeviceGuid(), &target);
    dev->SetRasterThreads(4);
    dev->SetDepthBuffer(&depth);
    dev->SetRenderState(RenderState::CullMode, Bits(Cull::None));
    dev->SetTextureStageState(0, StageState::ColorOp, Bits(TexOp::SelectArg1));
    dev->SetTextureStageState(0, StageState::ColorArg1, TA_TEXTURE);
    dev->SetTextureStageState(0, StageState::AlphaOp, Bits(TexOp::SelectArg1));
    dev->SetTextureStageState(0, StageState::AlphaArg1, TA_TEXTURE);
    auto tex = std::make_unique<Surface>(1, 1, kFormat8888);
    tex->SetPixel(0, 0, 0xFF00FF00u);
    tex->Touch();
    dev->SetTexture(0, tex.get());
    const SpanVertex quad[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0, 0, 0},
                        {40, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 0, 0, 0},
                        {0, 40, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 1, 0, 0},
                        {40, 40, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 1, 0, 0}};
    dev->Clear(nullptr, 0, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    ASSERT_TRUE(dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX2, quad, 4));
    // Reading the target finishes the draw.
    EXPECT_EQ(target.GetARGB(20, 20), 0xFF00FF00u);
    // A texture changed after a queued draw: the draw still shows the old texel.
    dev->SetRenderState(RenderState::ZEnable, 0);
    ASSERT_TRUE(dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX2, quad, 4));
    tex->SetPixel(0, 0, 0xFFFF0000u);
    tex->Touch();
    EXPECT_EQ(target.GetARGB(5, 5), 0xFF00FF00u);
    ASSERT_TRUE(dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX2, quad, 4));
    // A texture destroyed after a queued draw is not read afterwards.
    tex.reset();
    EXPECT_EQ(target.GetARGB(5, 5), 0xFFFF0000u);
    // Presenting shows the finished frame.
    dev->SetTexture(0, nullptr);
    dev->SetTextureStageState(0, StageState::ColorOp, Bits(TexOp::SelectArg1));
    dev->SetTextureStageState(0, StageState::ColorArg1, TA_DIFFUSE);
    SpanVertex blue[4];
    for (int i = 0; i < 4; ++i) {
        blue[i] = quad[i];
        blue[i].diffuse = 0xFF0000FFu;
    }
    ASSERT_TRUE(dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX2, blue, 4));
    MemoryOutput out(40, 40);
    PresentSurface(out, target, Rect{0, 0, 40, 40});
    EXPECT_EQ(out.At(39, 39), 0xFF0000FFu);
}

} // namespace
