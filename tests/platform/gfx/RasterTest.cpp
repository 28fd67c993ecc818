/*
 * Draws small shapes with the software device and compares the resulting pixels with values worked
 * out in each test. Most tests build a Rig, change a few render or texture-stage states, pass
 * screen-space vertices to a draw call and read the target surface back. Because states stay set
 * on the device between draws, tests that need a clean start build a new Rig, and those that draw
 * several times in one Rig depend on the order of the draws. Several tests render the same shape
 * in two ways and require equal images, or add faint colours so that a pixel drawn twice shows.
 * The remaining tests use surfaces, the memory output and the driver list directly, without
 * drawing.
 */
#include "platform/gfx/Gfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace plat::gfx;

namespace {

// Vertices go to the draw calls as raw memory described by FVF_TLVERTEX alone, so the field order
// and sizes are part of the contract. Positions are already in pixels.
struct V {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
// Four floats, two colours and two floats make 16 + 8 + 8 = 32 bytes. Padding or an added field
// would shift every vertex after the first in an array.
static_assert(sizeof(V) == 32);

// The same layout with a second pair of texture coordinates at the end, drawn with FVF_TLVERTEX2
// by the two-stage test.
struct V2 {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v, u2, v2;
};
static_assert(sizeof(V2) == 40);

// The argument order is not the field order: z and rhw come after the texture coordinates. The
// default specular has alpha 255, which means no fog when fog is enabled.
V Vtx(float x, float y, uint32_t c = 0xFFFFFFFF, float u = 0, float v = 0, float z = 0.5f, float rhw = 1.0f,
      uint32_t spec = 0xFF000000) {
    return V{x, y, z, rhw, c, spec, u, v};
}

// The product of two 0..255 values divided by 255 and rounded, without a division. For 64 and 127:
// t = 8128 + 128 = 8256, t >> 8 = 32, and (8256 + 32) >> 8 = 32, where the exact quotient is
// 31.87. Expected pixels are built with it, so the device has to round the same way.
int Mul8(int a, int b) {
    int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

/// A target, a depth buffer and a device in plain states: no culling, no blending, no depth.
struct Rig {
    // The surfaces are declared before the device because it is created with the target's address
    // and given the depth buffer's. Members are destroyed in reverse order, so the device goes
    // first and never outlives what it points to.
    Surface target;
    Surface depth;
    std::unique_ptr<Device> dev;
    explicit Rig(int w = 32, int h = 32, PixelFormat f = kFormatX888)
        : target(w, h, f), depth(w, h, kFormatDepth32), dev(CreateDevice(SoftwareDeviceGuid(), &target)) {
        dev->SetDepthBuffer(&depth);
        dev->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
        // The depth buffer is attached but unused until a test turns ZEnable on, so the z of a
        // vertex has no effect elsewhere.
        dev->SetRenderState(RenderState::ZEnable, 0);
        // Stage 0 multiplies texture by diffuse. With white vertices the texel comes through
        // unchanged, and with no texture set the diffuse colour comes through, so one setup serves
        // both kinds of test.
        dev->SetTextureStageState(0, StageState::ColorOp, static_cast<uint32_t>(TexOp::Modulate));
        dev->SetTextureStageState(0, StageState::ColorArg1, TA_TEXTURE);
        dev->SetTextureStageState(0, StageState::ColorArg2, TA_DIFFUSE);
        dev->SetTextureStageState(0, StageState::AlphaOp, static_cast<uint32_t>(TexOp::Modulate));
        dev->SetTextureStageState(0, StageState::AlphaArg1, TA_TEXTURE);
        dev->SetTextureStageState(0, StageState::AlphaArg2, TA_DIFFUSE);
        // Opaque black is the background that the tests compare untouched pixels with, and depth
        // 1.0 lets the first depth-tested quad pass.
        dev->Clear(nullptr, 0, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }
    // Corners go in strip order: top left, top right, bottom left, bottom right. The ASSERT needs
    // a void function and leaves only this helper, so after a failed draw the calling test still
    // runs on.
    void Quad(float x0, float y0, float x1, float y1, uint32_t c, float z = 0.5f, float u0 = 0, float v0 = 0,
              float u1 = 1, float v1 = 1) {
        V q[4] = {Vtx(x0, y0, c, u0, v0, z), Vtx(x1, y0, c, u1, v0, z), Vtx(x0, y1, c, u0, v1, z),
                  Vtx(x1, y1, c, u1, v1, z)};
        ASSERT_TRUE(dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX, q, 4));
    }
    uint32_t At(int x, int y) const { return target.GetARGB(x, y); }
    // Counts the pixels that differ from the given colour. Colours read back from the X888 and
    // 16-bit 565 targets have alpha 255, so the argument must be opaque to match anything.
    int CountNot(uint32_t argb) const {
        int n = 0;
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x)
                n += At(x, y) != argb;
        return n;
    }
};

// The callback returns ARGB, which is packed into the texture's format here, so a 16-bit texture
// keeps only the high bits. It is a plain function pointer, so the lambdas passed in cannot
// capture.
std::unique_ptr<Surface> MakeTexture(int w, int h, const PixelFormat& f, uint32_t (*pixel)(int, int)) {
    auto t = std::make_unique<Surface>(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, PackARGB(f, pixel(x, y)));
    t->Touch();
    return t;
}

} // namespace

TEST(GfxFormat, PackAndUnpackEveryFormat) {
    // Each row packs argb into pixel, then unpacks pixel into back, which differs from argb where
    // bits were lost. In 565, 0x084210 becomes red 1, green 16, blue 2, or 0x0A02; unpacking
    // repeats the high bits in the low ones, so green 16 returns as 64 + 1 = 0x41. One-bit alpha
    // turns 0x80 into 255 and 0x7F into 0, and X888 reads back as opaque.
    struct Case {
        PixelFormat f;
        uint32_t argb, pixel, back;
    } cases[] = {
        {kFormat565, 0xFFFFFFFF, 0xFFFF, 0xFFFFFFFF},    {kFormat565, 0xFFFF0000, 0xF800, 0xFFFF0000},
        {kFormat565, 0xFF084210, 0x0A02, 0xFF084110},    {kFormat555, 0xFF00FF00, 0x03E0, 0xFF00FF00},
        {kFormat1555, 0x80FF00FF, 0xFC1F, 0xFFFF00FF},   {kFormat1555, 0x7FFFFFFF, 0x7FFF, 0x00FFFFFF},
        {kFormat4444, 0x80FF8000, 0x8F80, 0x88FF8800},   {kFormat8888, 0x12345678, 0x12345678, 0x12345678},
        {kFormatX888, 0x12345678, 0x345678, 0xFF345678},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PackARGB(c.f, c.argb), c.pixel) << std::hex << c.argb;
        EXPECT_EQ(UnpackARGB(c.f, c.pixel), c.back) << std::hex << c.pixel;
    }
}

TEST(GfxSurface, LockGivesPointerAndPitchAndRefusesNesting) {
    Surface s(10, 4, kFormat565);
    EXPECT_EQ(s.Pitch(), 20);
    Rect r{2, 1, 5, 3};
    uint8_t* p = s.Lock(&r);
    ASSERT_NE(p, nullptr);
    // The pointer is to the rectangle's top left corner: one row of 20 bytes plus two pixels of 2
    // bytes, 24 bytes in.
    EXPECT_EQ(p - s.Bits(), 1 * 20 + 2 * 2);
    // While the surface is locked, a second Lock and a Fill are both refused.
    EXPECT_EQ(s.Lock(), nullptr);
    EXPECT_FALSE(s.Fill(nullptr, 1));
    uint16_t v = 0x1234;
    std::memcpy(p, &v, 2);
    s.Unlock();
    EXPECT_EQ(s.GetPixel(2, 1), 0x1234u);
    Rect outside{8, 0, 11, 1};
    // Reaches x = 11 on a surface 10 wide. The earlier lock is already released, so the null comes
    // from the rectangle, which is refused and not clipped.
    EXPECT_EQ(s.Lock(&outside), nullptr);
}

TEST(GfxSurface, BltStretchesConvertsAndSkipsTheSourceKey) {
    Surface src(2, 2, kFormat565);
    src.SetPixel(0, 0, 0xF800);
    src.SetPixel(1, 0, 0xF81F); // magenta: the key
    src.SetPixel(0, 1, 0x07E0);
    src.SetPixel(1, 1, 0x001F);
    src.SetColorKey(0xF81F);
    Surface dst(4, 4, kFormatX888);
    // Fill takes a raw pixel in the surface's own format, not ARGB. The zero top byte reads back
    // as alpha 255 below.
    dst.Fill(nullptr, 0x00123456);
    // Doubling 2 × 2 to 4 × 4 makes each source pixel a 2 × 2 block, so the keyed pixel (1, 0)
    // stands for x 2..3, y 0..1 of the destination.
    ASSERT_TRUE(dst.Blt(nullptr, src, nullptr, true));
    EXPECT_EQ(dst.GetARGB(0, 0), 0xFFFF0000u);
    EXPECT_EQ(dst.GetARGB(1, 1), 0xFFFF0000u);
    EXPECT_EQ(dst.GetARGB(2, 0), 0xFF123456u); // keyed: left alone
    EXPECT_EQ(dst.GetARGB(3, 1), 0xFF123456u);
    EXPECT_EQ(dst.GetARGB(0, 3), 0xFF00FF00u);
    EXPECT_EQ(dst.GetARGB(3, 3), 0xFF0000FFu);
    ASSERT_TRUE(dst.Blt(nullptr, src, nullptr, false));
    EXPECT_EQ(dst.GetARGB(2, 0), 0xFFFF00FFu);
    // One corner lies inside the 4 × 4 surface, yet the whole copy fails.
    Rect bad{3, 3, 5, 5};
    EXPECT_FALSE(dst.Blt(&bad, src, nullptr, false));
    // Right and bottom are exclusive: this is x 1..2 on row 1. Pixel (3, 1) just beyond it must
    // keep the magenta from the copy without the key.
    Rect part{1, 1, 3, 2};
    ASSERT_TRUE(dst.Fill(&part, 0x0000FF));
    EXPECT_EQ(dst.GetARGB(1, 1), 0xFF0000FFu);
    EXPECT_EQ(dst.GetARGB(2, 1), 0xFF0000FFu);
    EXPECT_EQ(dst.GetARGB(3, 1), 0xFFFF00FFu);
}

TEST(GfxRaster, QuadCoversPixelCentresWithTopLeftRule) {
    Rig r;
    r.Quad(2, 3, 6, 5, 0xFFFFFFFF);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Pixel centres lie at whole coordinates, so all four edges pass exactly through
            // centres. The left and top edges keep theirs and the right and bottom edges give
            // theirs up, which leaves 4 × 2 pixels.
            bool in = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(r.At(x, y), in ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
    // Half-pixel positions: centres at 3 and 4 lie inside [2.5, 4.5).
    Rig h;
    h.Quad(2.5f, 2.5f, 4.5f, 4.5f, 0xFFFFFFFF);
    EXPECT_EQ(h.CountNot(0xFF000000), 4);
    EXPECT_EQ(h.At(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(h.At(4, 4), 0xFFFFFFFFu);
}

TEST(GfxRaster, SharedEdgesAreDrawnExactlyOnce) {
    // Additive blending shows any pixel drawn twice.
    Rig r(64, 64);
    r.dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
    r.dev->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
    r.dev->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
    // A fan of slanted triangles around an inner point.
    V fan[] = {Vtx(31.3f, 29.7f, 0xFF010101), Vtx(3.2f, 1.1f, 0xFF010101),  Vtx(60.7f, 4.9f, 0xFF010101),
               Vtx(58.1f, 61.3f, 0xFF010101), Vtx(2.6f, 57.4f, 0xFF010101), Vtx(3.2f, 1.1f, 0xFF010101)};
    // The first outer corner is repeated as the sixth vertex to close the ring, giving four
    // triangles around the inner point.
    ASSERT_TRUE(r.dev->DrawPrimitive(PrimitiveType::TriangleFan, FVF_TLVERTEX, fan, 6));
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint32_t c = r.At(x, y) & 0xFFFFFF;
            // One visit adds 1 to each channel of black; a second would give 0x020202, and a gap
            // shows only through the count below.
            EXPECT_TRUE(c == 0 || c == 0x010101) << x << "," << y << " " << std::hex << c;
            covered += c != 0;
        }
    // The outline encloses about 3190 pixels. Without a lower bound, a draw that covered nothing
    // would pass the loop.
    EXPECT_GT(covered, 2500);
}

TEST(GfxRaster, GouraudColourIsLinearAcrossTheTriangle) {
    // The quad spans 255 pixels while red rises from 0 to 255, so red grows by exactly 1 a pixel
    // and pixel x must hold red x. Column 255 is on the excluded right edge.
    Rig r(256, 4);
    V q[4] = {Vtx(0, 0, 0xFF000000), Vtx(255, 0, 0xFFFF0000), Vtx(0, 4, 0xFF000000), Vtx(255, 4, 0xFFFF0000)};
    ASSERT_TRUE(r.dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX, q, 4));
    for (int x = 0; x < 255; x += 17)
        EXPECT_EQ(r.At(x, 1), 0xFF000000u | static_cast<uint32_t>(x) << 16) << x;
}

TEST(GfxRaster, TexelsMapOneToOneAtHalfTexelOffset) {
    Rig r(16, 16);
    auto tex = MakeTexture(4, 4, kFormat8888,
                           [](int x, int y) { return 0xFF000000u | (x * 60u) << 16 | (y * 60u); });
    r.dev->SetTexture(0, tex.get());
    for (StageState s : {StageState::MagFilter, StageState::MinFilter})
        r.dev->SetTextureStageState(0, s, static_cast<uint32_t>(Filter::Linear));
    // Texel centres lie at half coordinates and pixel centres at whole ones. Running u from 0.5/4
    // to 4.5/4 over four pixels puts pixel 4 + x at texel coordinate x + 0.5, the centre of texel
    // x, so even the linear filter returns that texel unmixed.
    r.Quad(4, 4, 8, 8, 0xFFFFFFFF, 0.5f, 0.5f / 4, 0.5f / 4, 4.5f / 4, 4.5f / 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(r.At(4 + x, 4 + y), 0xFF000000u | (x * 60u) << 16 | (y * 60u)) << x << "," << y;
}

TEST(GfxRaster, BilinearFilterMixesNeighbours) {
    Rig r(8, 8);
    auto tex = MakeTexture(2, 1, kFormat8888, [](int x, int) { return x ? 0xFFFFFFFFu : 0xFF000000u; });
    r.dev->SetTexture(0, tex.get());
    r.dev->SetTextureStageState(0, StageState::MagFilter, static_cast<uint32_t>(Filter::Linear));
    // Pixel 1 samples texel coordinate 2.0, halfway between the white texel and the one past the
    // edge. Clamping repeats the white one; wrapping would mix in the black texel and give grey.
    r.dev->SetTextureStageState(0, StageState::AddressU, static_cast<uint32_t>(Address::Clamp));
    // Pixel 0 samples texel coordinate 0.5 + 0.5 = exactly between the two texels.
    r.Quad(0, 0, 2, 1, 0xFFFFFFFF, 0.5f, 1.0f / 2, 0.5f, 3.0f / 2, 0.5f);
    // Half of 0 and half of 255 is 127.5, which rounds up to 0x80.
    EXPECT_EQ(r.At(0, 0), 0xFF808080u);
    EXPECT_EQ(r.At(1, 0), 0xFFFFFFFFu); // clamped beyond the right edge
}

TEST(GfxRaster, TextureCoordinatesArePerspectiveCorrect) {
    Rig r(64, 2);
    auto tex = MakeTexture(64, 1, kFormat8888,
                           [](int x, int) { return 0xFF000000u | static_cast<uint32_t>(x * 4) << 16; });
    r.dev->SetTexture(0, tex.get());
    r.dev->SetTextureStageState(0, StageState::MagFilter, static_cast<uint32_t>(Filter::Point));
    r.dev->SetTextureStageState(0, StageState::MinFilter, static_cast<uint32_t>(Filter::Point));
    const float r1 = 1.0f / 3.0f;
    V q[4] = {Vtx(0, 0, 0xFFFFFFFF, 0, 0, 0.5f, 1.0f), Vtx(64, 0, 0xFFFFFFFF, 1, 0, 0.5f, r1),
              Vtx(0, 2, 0xFFFFFFFF, 0, 1, 0.5f, 1.0f), Vtx(64, 2, 0xFFFFFFFF, 1, 1, 0.5f, r1)};
    ASSERT_TRUE(r.dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX, q, 4));
    int checked = 0;
    // Pixel 0 is left out because its u is 0, right on a texel boundary.
    for (int x = 1; x < 64; ++x) {
        double t = x / 64.0;
        // u/w and 1/w are linear on the screen, and their quotient is u. At x = 20, t = 0.3125:
        // 0.1042 / (0.6875 + 0.1042) = 0.1316, times 64 texels is 8.42, so texel 8.
        double u = t * r1 / ((1 - t) + t * r1) * 64.0;
        // Close to a texel boundary a small rounding difference may select either neighbour, so
        // those pixels are skipped. The count after the loop makes sure that enough remain.
        if (std::fabs(u - std::round(u)) < 0.05)
            continue;
        EXPECT_EQ((r.At(x, 0) >> 16) & 0xFF, static_cast<uint32_t>(std::floor(u)) * 4) << x;
        ++checked;
    }
    EXPECT_GT(checked, 40);
    EXPECT_EQ((r.At(20, 0) >> 16) & 0xFF, 8u * 4); // affine mapping would give texel 20
}

TEST(GfxRaster, ColourKeyHidesKeyedTexelsOnlyWhenEnabled) {
    for (bool keyOn : {true, false}) {
        Rig r(8, 8);
        auto tex = MakeTexture(2, 2, kFormat565,
                               [](int x, int y) { return (x + y) % 2 ? 0xFFFF00FFu : 0xFF00FF00u; });
        // The key is a raw pixel of the texture's format: magenta 0xFFFF00FF packs to 0xF81F in
        // 565.
        tex->SetColorKey(0xF81F);
        r.dev->SetTexture(0, tex.get());
        r.dev->SetRenderState(RenderState::ColorKeyEnable, keyOn);
        // The quarter offset is half a texel of a 2 × 2 texture, so each pixel samples the centre
        // of one texel and no filter can blend keyed and unkeyed ones.
        r.Quad(0, 0, 2, 2, 0xFFFFFFFF, 0.5f, 0.25f, 0.25f, 1.25f, 1.25f);
        EXPECT_EQ(r.At(0, 0), 0xFF00FF00u);
        EXPECT_EQ(r.At(1, 0), keyOn ? 0xFF000000u : 0xFFFF00FFu);
        EXPECT_EQ(r.At(0, 1), keyOn ? 0xFF000000u : 0xFFFF00FFu);
    }
}

TEST(GfxRaster, AlphaTestComparesWithTheReference) {
    Rig r(4, 4);
    r.dev->SetRenderState(RenderState::AlphaTestEnable, 1);
    r.dev->SetRenderState(RenderState::AlphaFunc, static_cast<uint32_t>(Cmp::GreaterEqual));
    r.dev->SetRenderState(RenderState::AlphaRef, 128);
    // Alpha 127 is just below the reference and must be rejected; alpha 128 in the next quad
    // equals it and must pass.
    r.Quad(0, 0, 2, 4, 0x7FFFFFFF);
    r.Quad(2, 0, 4, 4, 0x80FFFFFF);
    EXPECT_EQ(r.At(0, 0), 0xFF000000u);
    EXPECT_EQ(r.At(3, 0), 0xFFFFFFFFu);
}

TEST(GfxRaster, BlendFactorsCombineSourceAndTarget) {
    struct Case {
        Blend src, dst;
        uint32_t srcColour;
        uint32_t expect;
    };
    const int d = 0x40; // the target's grey
    // Each product is rounded by itself before the sum. In the first row red is 128 + 32 = 160 and
    // the other channels are 32. The second row adds 0x40 and 0xF0 and must stop at 255. The next
    // two reach 64 * 128 / 255 = 32 = 0x20 from opposite sides, and the last shows that source
    // alpha 0 has no effect when no factor uses it.
    Case cases[] = {
        {Blend::SrcAlpha, Blend::InvSrcAlpha, 0x80FF0000,
         0xFF000000u | static_cast<uint32_t>(Mul8(255, 128) + Mul8(d, 127)) << 16 |
             static_cast<uint32_t>(Mul8(d, 127)) << 8 | static_cast<uint32_t>(Mul8(d, 127))},
        {Blend::One, Blend::One, 0x10F0F0F0, 0xFFFFFFFFu},
        {Blend::Zero, Blend::SrcColor, 0xFF808080, 0xFF000000u | 0x202020u},
        {Blend::DestColor, Blend::Zero, 0xFF808080, 0xFF000000u | 0x202020u},
        {Blend::One, Blend::Zero, 0x00123456, 0xFF123456u},
    };
    for (const auto& c : cases) {
        Rig r(4, 4);
        // Replaces the Rig's black with the grey that d stands for; the two must stay equal.
        r.dev->Clear(nullptr, 0, CLEAR_TARGET, 0xFF404040, 1.0f, 0);
        r.dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
        r.dev->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(c.src));
        r.dev->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(c.dst));
        r.Quad(0, 0, 4, 4, c.srcColour);
        EXPECT_EQ(r.At(1, 1), c.expect) << static_cast<int>(c.src) << "/" << static_cast<int>(c.dst);
    }
}

TEST(GfxRaster, FogMixesTowardsTheFogColourBySpecularAlpha) {
    const uint32_t fogs[] = {0x00000000, 0x80000000, 0xFF000000};
    for (uint32_t spec : fogs) {
        Rig r(4, 4);
        r.dev->SetRenderState(RenderState::FogEnable, 1);
        r.dev->SetRenderState(RenderState::FogColor, 0xFF0000FF);
        V q[4] = {Vtx(0, 0, 0xFFFF0000, 0, 0, 0.5f, 1, spec), Vtx(4, 0, 0xFFFF0000, 0, 0, 0.5f, 1, spec),
                  Vtx(0, 4, 0xFFFF0000, 0, 0, 0.5f, 1, spec), Vtx(4, 4, 0xFFFF0000, 0, 0, 0.5f, 1, spec)};
        ASSERT_TRUE(r.dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX, q, 4));
        // Specular alpha is the share of the drawn colour that is kept: 255 leaves pure red, 0
        // leaves pure fog blue, and 128 gives red 128 and blue 127.
        int f = static_cast<int>(spec >> 24);
        uint32_t expect = 0xFF000000u | static_cast<uint32_t>(Mul8(255, f)) << 16 |
                          static_cast<uint32_t>(Mul8(255, 255 - f));
        EXPECT_EQ(r.At(2, 2), expect) << f;
    }
}

TEST(GfxRaster, DepthTestAndWrite) {
    Rig r(8, 8);
    r.dev->SetRenderState(RenderState::ZEnable, 1);
    r.dev->SetRenderState(RenderState::ZFunc, static_cast<uint32_t>(Cmp::LessEqual));
    // Leaves depth 0.2 everywhere. The nearer green quad then lowers the right half to 0.1, and
    // the later steps rely on that difference.
    r.Quad(0, 0, 8, 8, 0xFFFF0000, 0.2f);
    r.Quad(0, 0, 4, 8, 0xFF0000FF, 0.5f); // behind: hidden
    EXPECT_EQ(r.At(1, 1), 0xFFFF0000u);
    r.Quad(4, 0, 8, 8, 0xFF00FF00, 0.1f); // in front
    EXPECT_EQ(r.At(5, 1), 0xFF00FF00u);
    // Without depth writes the nearer quad leaves the depth as it was.
    r.dev->SetRenderState(RenderState::ZWriteEnable, 0);
    // Had this quad stored its 0.05, the next one at 0.15 would fail everywhere and pixel (1, 1)
    // would stay white.
    r.Quad(0, 0, 8, 8, 0xFFFFFFFF, 0.05f);
    r.dev->SetRenderState(RenderState::ZWriteEnable, 1);
    r.Quad(0, 0, 8, 8, 0xFF00FFFF, 0.15f);
    EXPECT_EQ(r.At(1, 1), 0xFF00FFFFu); // 0.15 <= 0.2 still passes
    EXPECT_EQ(r.At(5, 1), 0xFFFFFFFFu); // 0.15 > 0.1
    // Depth off draws over everything; ClearZBuffer-style clear keeps colour.
    r.dev->SetRenderState(RenderState::ZEnable, 0);
    // At 0.9 this would fail against the stored depth if the test were still on.
    r.Quad(0, 0, 1, 1, 0xFF123456, 0.9f);
    EXPECT_EQ(r.At(0, 0), 0xFF123456u);
    r.dev->Clear(nullptr, 0, CLEAR_ZBUFFER, 0, 1.0f, 0);
    EXPECT_EQ(r.At(0, 0), 0xFF123456u);
}

TEST(GfxRaster, StripsFansListsAndIndexedDrawTheSame) {
    const uint32_t c = 0xFF336699;
    V tl = Vtx(3, 2, c), tr = Vtx(27, 5, c), bl = Vtx(1, 29, c), br = Vtx(30, 25, c);
    Rig list, strip, fan, indexed, indexedStrip;
    V l[6] = {tl, tr, bl, tr, br, bl};
    ASSERT_TRUE(list.dev->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, l, 6));
    V s[4] = {tl, tr, bl, br};
    ASSERT_TRUE(strip.dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX, s, 4));
    // The fan cuts the shape along the diagonal from top left to bottom right, the others along
    // the opposite one. The images can still be compared because the colour is the same at all
    // four corners.
    V f[4] = {tl, tr, br, bl};
    ASSERT_TRUE(fan.dev->DrawPrimitive(PrimitiveType::TriangleFan, FVF_TLVERTEX, f, 4));
    // Over the strip's vertices these indices spell out the same six corners, in the same order,
    // as the plain list.
    const uint16_t idx[6] = {0, 1, 2, 1, 3, 2};
    ASSERT_TRUE(indexed.dev->DrawIndexedPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, s, 4, idx, 6));
    const uint16_t sidx[4] = {0, 1, 2, 3};
    ASSERT_TRUE(
        indexedStrip.dev->DrawIndexedPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX, s, 4, sidx, 4));
    // Two blank images would also match, so the shape has to cover a fair area first.
    EXPECT_GT(list.CountNot(0xFF000000), 500);
    for (Rig* other : {&strip, &fan, &indexed, &indexedStrip})
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(list.At(x, y), other->At(x, y)) << x << "," << y;
    // An index past the vertices is refused.
    const uint16_t bad[3] = {0, 1, 9};
    EXPECT_FALSE(list.dev->DrawIndexedPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, s, 4, bad, 3));
    // Three vertices are enough for one triangle, so the refusal comes from the vertex format.
    EXPECT_FALSE(list.dev->DrawPrimitive(PrimitiveType::TriangleList, 0x142, s, 3));
}

TEST(GfxRaster, QuadHalvesDrawAsTheirTrianglesDrawnApart) {
    // A strip's two triangles meeting along an edge are scan-converted together, one span a row;
    // drawn apart (one call each) they never are. Both ways must cover the same pixels once each,
    // with the same colours where one plane serves both exactly, and triangles on different
    // planes (a perspective quad, a colour that is not linear) must each keep their own planes.
    struct Case {
        const char* name;
        V v[4]; // strip order
        bool textured;
    };
    // Here rhw comes before the colour, unlike in Vtx. The default colour is 1 in each channel, so
    // additive drawing counts the visits to a pixel.
    auto vt = [](float x, float y, float u, float v, float rhw = 1.0f, uint32_t c = 0xFF010101u) {
        return V{x, y, 0.5f, rhw, c, 0xFF000000u, u, v};
    };
    const Case cases[] = {
        {"sprite on texel centres", {vt(3.5f, 2.5f, 0, 0), vt(35.5f, 2.5f, 1, 0), vt(3.5f, 26.5f, 0, 1),
                                     vt(35.5f, 26.5f, 1, 1)}, true},
        {"magnified twice", {vt(1, 1, 0, 0), vt(33, 1, 1, 0), vt(1, 17, 0, 1), vt(33, 17, 1, 1)}, true},
        {"turned", {vt(20.3f, 1.2f, 0, 0), vt(38.9f, 19.7f, 0, 0), vt(2.1f, 19.4f, 0, 0),
                    vt(20.7f, 37.9f, 0, 0)}, false},
        // The second triangle lies across the shared edge but the pair is not convex: rows where
        // the halves do not meet keep two spans.
        {"dart", {vt(0.4f, 39.3f, 0, 0), vt(10.2f, 1.1f, 0, 0), vt(10.2f, 20.6f, 0, 0),
                  vt(39.6f, 38.4f, 0, 0)}, false},
        {"perspective", {vt(2, 2, 0, 0, 1.0f), vt(38, 2, 1, 0, 1.0f), vt(2, 38, 0, 1, 0.2f),
                         vt(38, 38, 1, 1, 0.2f)}, true},
        {"colour not linear", {vt(2, 2, 0, 0, 1, 0xFF102030u), vt(38, 2, 1, 0, 1, 0xFF402030u),
                               vt(2, 38, 0, 1, 1, 0xFF103030u), vt(38, 38, 1, 1, 1, 0xFFF0F0F0u)}, true},
    };
    // Red encodes the texel's column and green its row, up to 240 and 224, so sampling the wrong
    // place changes the colour.
    auto tex = MakeTexture(16, 8, kFormat8888, [](int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(x * 16) << 16 | static_cast<uint32_t>(y * 32) << 8 | 0x40u;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two images are compared at the same thread count, so a mistake that appears only
        // when the work is split shows as well.
        for (int threads : {1, 3}) {
            Rig together(40, 40), apart(40, 40);
            for (Rig* r : {&together, &apart}) {
                r->dev->SetRasterThreads(threads);
                r->dev->SetTexture(0, c.textured ? tex.get() : nullptr);
                r->dev->SetTextureStageState(0, StageState::MagFilter, static_cast<uint32_t>(Filter::Linear));
                r->dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
                r->dev->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
                r->dev->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
            }
            ASSERT_TRUE(together.dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX, c.v, 4));
            // The strip's second triangle is v1, v2, v3 with the first two exchanged, which gives
            // it the same winding as the first. Both calls draw the same corners as the strip
            // does.
            const V first[3] = {c.v[0], c.v[1], c.v[2]}, second[3] = {c.v[2], c.v[1], c.v[3]};
            ASSERT_TRUE(apart.dev->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, first, 3));
            ASSERT_TRUE(apart.dev->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, second, 3));
            int covered = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) {
                    ASSERT_EQ(together.At(x, y), apart.At(x, y)) << x << "," << y << " threads " << threads;
                    covered += apart.At(x, y) != 0xFF000000u;
                    // Limited to the untextured cases, since one textured case has vertex colours
                    // far above 1.
                    if (!c.textured) { // drawn once: the added colour shows a second visit
                        EXPECT_TRUE((apart.At(x, y) & 0xFFFFFF) <= 0x010101u) << x << "," << y;
                    }
                }
            EXPECT_GT(covered, 300);
        }
    }
}

TEST(GfxRaster, ScreenRectanglesCoverWhatTheirHalvesCoverApart) {
    // Rectangles upright on the screen take a walk of their own (one edge a row instead of four):
    // at fractional and whole corners, cut along either diagonal, with the corners in every
    // order, small and large, partly past the target's sides. Each must cover exactly the pixels
    // its two triangles cover when drawn apart, once each (the colour is added).
    uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    auto coord = [&](float lo, float hi) {
        const float f = static_cast<float>(next() % 4001) / 4000.0f;
        // Two thirds on whole or half pixels, where the diagonal meets pixel centres and the
        // fill rule decides.
        const float c = lo + (hi - lo) * f;
        // Kind 0 rounds to a whole pixel, kind 1 to a half, and kind 2 keeps the value, which is
        // any multiple of 1/4000 of the range.
        const uint32_t kind = next() % 3;
        return kind == 0 ? std::round(c) : kind == 1 ? std::round(c * 2.0f) / 2.0f : c;
    };
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        float l = coord(-12, 40), r = coord(-12, 40), t = coord(-12, 40), b = coord(-12, 40);
        // Skips slivers under a tenth of a pixel in either direction.
        if (std::fabs(r - l) < 0.1f || std::fabs(b - t) < 0.1f)
            continue;
        // The values are not sorted: l may exceed r and t may exceed b, so the named corners may
        // be mirrored and the winding reversed. Culling is off in the Rig, so both windings draw.
        const V tl = Vtx(l, t, 0xFF010101u), tr = Vtx(r, t, 0xFF010101u), bl = Vtx(l, b, 0xFF010101u),
                br = Vtx(r, b, 0xFF010101u);
        // Two triangles sharing a diagonal, their corners turned round by i.
        const V quads[4][6] = {{tl, tr, bl, bl, tr, br},
                               {tl, tr, br, tl, br, bl},
                               {tr, bl, tl, br, bl, tr},
                               {br, tl, tr, bl, tl, br}};
        // Rows 0 and 2 cut along the top right to bottom left diagonal, rows 1 and 3 along the
        // other. In each row the first three vertices are one triangle and the last three the
        // other, which the separate draws rely on.
        const V(&q)[6] = quads[i % 4];
        for (int threads : {1, 3}) {
            Rig together(33, 29), apart(33, 29);
            for (Rig* rig : {&together, &apart}) {
                rig->dev->SetRasterThreads(threads);
                rig->dev->SetTexture(0, nullptr);
                rig->dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
                rig->dev->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
                rig->dev->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
            }
            ASSERT_TRUE(together.dev->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, q, 6));
            ASSERT_TRUE(apart.dev->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, q, 3));
            ASSERT_TRUE(apart.dev->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, q + 3, 3));
            for (int y = 0; y < 29; ++y)
                for (int x = 0; x < 33; ++x) {
                    ASSERT_EQ(together.At(x, y), apart.At(x, y)) << x << "," << y << " threads " << threads;
                    // The three channels are always equal here, so comparing the packed value is
                    // enough: a second visit would give 0x020202.
                    ASSERT_LE(apart.At(x, y) & 0xFFFFFFu, 0x010101u) << x << "," << y;
                }
        }
    }
}

TEST(GfxRaster, ClipsAtTheSurfaceEdgesAndViewport) {
    Rig r(16, 16);
    V big[3] = {Vtx(-1000, -1000), Vtx(5000, -10), Vtx(-10, 5000)};
    ASSERT_TRUE(r.dev->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, big, 3));
    EXPECT_EQ(r.CountNot(0xFFFFFFFF), 0);
    EXPECT_EQ(r.At(15, 15), 0xFFFFFFFFu);
    // Corners past the range of int still cover the target.
    Rig huge(16, 16);
    V far[3] = {Vtx(-3e9f, -3e9f, 0xFF00FF00u), Vtx(9e9f, -10, 0xFF00FF00u), Vtx(-10, 9e9f, 0xFF00FF00u)};
    ASSERT_TRUE(huge.dev->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, far, 3));
    EXPECT_EQ(huge.CountNot(0xFF00FF00u), 0);
    Rig v(16, 16);
    // Covers x and y from 4 to 11, 8 × 8 = 64 pixels, while the quad extends past the whole
    // target.
    v.dev->SetViewport({4, 4, 8, 8, 0, 1});
    v.Quad(-8, -8, 40, 40, 0xFFFFFFFF);
    EXPECT_EQ(v.CountNot(0xFF000000), 64);
    EXPECT_EQ(v.At(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(v.At(11, 11), 0xFFFFFFFFu);
    EXPECT_EQ(v.At(12, 12), 0xFF000000u);
}

TEST(GfxRaster, CullModesDropOneWinding) {
    for (Cull mode : {Cull::None, Cull::CW, Cull::CCW}) {
        Rig r(8, 8);
        r.dev->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(mode));
        V cw[3] = {Vtx(0, 0), Vtx(8, 0), Vtx(0, 8)};  // clockwise on a y-down screen
        V ccw[3] = {Vtx(8, 8), Vtx(0, 8), Vtx(8, 0)}; // the other half, counter-clockwise order
        // As listed, these corners run clockwise like the first triangle. The exchange makes them
        // (8, 8), (8, 0), (0, 8), which is counter-clockwise.
        std::swap(ccw[1], ccw[2]);
        r.dev->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, cw, 3);
        r.dev->DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, ccw, 3);
        // Pixel (1, 1) lies only in the clockwise half and (6, 6) only in the other, so each shows
        // whether its winding survived.
        EXPECT_EQ(r.At(1, 1) == 0xFFFFFFFFu, mode != Cull::CW) << static_cast<int>(mode);
        EXPECT_EQ(r.At(6, 6) == 0xFFFFFFFFu, mode != Cull::CCW) << static_cast<int>(mode);
    }
}

TEST(GfxRaster, SixteenBitTargets) {
    Rig r565(4, 4, kFormat565), r555(4, 4, kFormat555);
    r565.Quad(0, 0, 2, 4, 0xFFFFFFFF);
    r565.Quad(2, 0, 4, 4, 0xFF8040C0);
    r555.Quad(0, 0, 2, 4, 0xFFFFFFFF);
    r555.Quad(2, 0, 4, 4, 0xFF8040C0);
    EXPECT_EQ(r565.target.GetPixel(0, 0), 0xFFFFu);
    // Channels are cut to their high bits: 0x80, 0x40 and 0xC0 become 16, 16 and 24 in 565, or
    // 0x8218. In 555 green has one bit fewer and becomes 8, giving 0x4118.
    EXPECT_EQ(r565.target.GetPixel(3, 0), (0x80u >> 3) << 11 | (0x40u >> 2) << 5 | (0xC0u >> 3));
    EXPECT_EQ(r555.target.GetPixel(0, 0), 0x7FFFu);
    EXPECT_EQ(r555.target.GetPixel(3, 0), (0x80u >> 3) << 10 | (0x40u >> 3) << 5 | (0xC0u >> 3));
    // Blending reads the 16-bit target back.
    r565.dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
    r565.dev->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::Zero));
    r565.dev->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
    // With factors zero and one the pixel is read, expanded and packed again, and white must
    // survive the trip unchanged.
    r565.Quad(0, 0, 4, 4, 0xFF000000);
    EXPECT_EQ(r565.target.GetPixel(0, 0), 0xFFFFu);
}

TEST(GfxRaster, TwoStagesModulateAlphaAddColour) {
    Rig r(4, 4);
    auto base = MakeTexture(1, 1, kFormat8888, [](int, int) { return 0xFF404040u; });
    auto light = MakeTexture(1, 1, kFormat8888, [](int, int) { return 0x80204080u; });
    r.dev->SetTexture(0, base.get());
    r.dev->SetTexture(1, light.get());
    r.dev->SetTextureStageState(1, StageState::ColorOp, static_cast<uint32_t>(TexOp::ModulateAlphaAddColor));
    r.dev->SetTextureStageState(1, StageState::ColorArg1, TA_TEXTURE);
    r.dev->SetTextureStageState(1, StageState::ColorArg2, TA_CURRENT);
    r.dev->SetTextureStageState(1, StageState::AlphaOp, static_cast<uint32_t>(TexOp::Disable));
    // Stage 1 reads the second coordinate pair, which only V2 carries. The textures are 1 × 1, so
    // the position sampled does not affect the expected colour.
    r.dev->SetTextureStageState(1, StageState::TexCoordIndex, 1);
    V2 q[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0xFF000000, 0, 0, 0, 0},
               {4, 0, 0.5f, 1, 0xFFFFFFFF, 0xFF000000, 1, 0, 1, 0},
               {0, 4, 0.5f, 1, 0xFFFFFFFF, 0xFF000000, 0, 1, 0, 1},
               {4, 4, 0.5f, 1, 0xFFFFFFFF, 0xFF000000, 1, 1, 1, 1}};
    ASSERT_TRUE(r.dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX2, q, 4));
    // colour = light.rgb + light.a * current
    auto ch = [](int l, int c) { return static_cast<uint32_t>(std::min(255, l + Mul8(0x80, c))); };
    // Stage 0 passes on 0x40 in each channel, and 128/255 of that is 32. Added to the light's
    // 0x20, 0x40 and 0x80, the result is 0x4060A0.
    EXPECT_EQ(r.At(1, 1), 0xFF000000u | ch(0x20, 0x40) << 16 | ch(0x40, 0x40) << 8 | ch(0x80, 0x40));
}

TEST(GfxRaster, UntexturedDrawUsesDiffuse) {
    Rig r(4, 4);
    r.dev->SetTexture(0, nullptr);
    r.Quad(0, 0, 4, 4, 0xFF102030);
    EXPECT_EQ(r.At(0, 0), 0xFF102030u);
}

TEST(GfxOutput, PresentCopiesTheRectangleToMemory) {
    Surface s(4, 4, kFormat565);
    s.Fill(nullptr, 0xF800);
    MemoryOutput out(4, 4);
    PresentSurface(out, s, Rect{1, 1, 3, 4});
    // The frame is only as large as the rectangle, 2 × 3, and its coordinates start at the
    // rectangle's corner: (1, 2) is its last pixel, from (2, 3) of the surface.
    EXPECT_EQ(out.FrameWidth(), 2);
    EXPECT_EQ(out.FrameHeight(), 3);
    EXPECT_EQ(out.At(1, 2), 0xFFFF0000u);
    EXPECT_EQ(out.PresentCount(), 1);
}

TEST(GfxEnumeration, ReportsTheSoftwareDeviceAndTestListsReplaceIt) {
    auto drivers = EnumerateDrivers();
    // The sizes are asserted, not just expected, because the lines below index into the lists.
    ASSERT_EQ(drivers.size(), 1u);
    EXPECT_FALSE(drivers[0].guid.has_value());
    ASSERT_EQ(drivers[0].devices.size(), 1u);
    EXPECT_EQ(drivers[0].devices[0].guid, SoftwareDeviceGuid());
    EXPECT_TRUE(drivers[0].devices[0].renderBitDepths & BD_16);
    DriverInfo fake;
    fake.description = "fake";
    SetDriverListForTests({fake});
    EXPECT_EQ(EnumerateDrivers()[0].description, "fake");
    // The replaced list stays in force for later calls, so it must be undone before the test ends;
    // an empty list brings the software device back. The check before it is an EXPECT, so a
    // mismatch there does not skip this line.
    SetDriverListForTests({});
    EXPECT_EQ(EnumerateDrivers()[0].devices.size(), 1u);
}
