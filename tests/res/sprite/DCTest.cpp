/*
 * Draws into small CDCBitmap surfaces and compares single pixels with values worked out by hand or
 * by Expected. The fixture opens a 320 × 240 SoftwareScreen under a manual clock, because the
 * texture-based drawing needs a live device and renderer. Sprites are built in memory, loaded
 * through CSprRes and drawn through a CMotion, while the texture tests fill a CTexture with Update
 * and draw it directly. Most tests clear the surface first, so that an untouched pixel has a known
 * value.
 */
#include "3dlib/DC.h"
#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "SoftwareScreen.h"
#include "Sprites.h"
#include "platform/window/MessageBox.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/SprRes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vel::test;

namespace {

class DCTest : public ::testing::Test {
  protected:
    SoftwareScreen screen{320, 240};
    void SetUp() override {
        // Answers 1 at once to whichever box is raised, so a test does not wait for a user. It is
        // set before Open so that it also covers boxes raised while the screen starts.
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        plat::SetManualClock(true, 100000);
        ASSERT_TRUE(screen.Open());
    }
    void TearDown() override {
        // The screen is closed while the manual clock and the box handler are still in place, the
        // reverse of the order in SetUp.
        screen.Close();
        plat::SetManualClock(false);
        plat::SetMessageBoxHandler(nullptr);
    }
    // A sprite of one 10 × 10 pattern image with a 1-pixel transparent frame, and an action whose
    // motion draws it once.
    static std::unique_ptr<CSprRes> Sprite(int w = 10, int h = 10, int border = 1) {
        SprFile f;
        f.indexed = {PatternImage(w, h, border)};
        const auto b = f.Bytes();
        auto spr = std::make_unique<CSprRes>();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a pointer cannot do.
        EXPECT_TRUE(spr->LoadFromMemory(b.data(), b.size()));
        return spr;
    }
    static CMotion OneClip(uint32_t flags = 0, int x = 0, int y = 0) {
        CMotion m;
        CSprClip c;
        c.sprIndex = 0;
        c.flags = flags;
        c.x = x;
        c.y = y;
        m.m_sprClips = {c};
        m.m_numClips = 3; // past the list: default clips, nothing drawn
        return m;
    }
    // Works out the 32-bit pixel a drawn image pixel should give. A palette word holds five bits
    // per channel, and each is moved to the top of its byte with the low three bits left 0: 0x8443
    // (red 1, green 2, blue 3) becomes 0xFF081018. Index 0 is transparent and gives 0, so callers
    // must substitute their own background when it isn't 0.
    static uint32_t Expected(const CSprRes& spr, int w, int h, int border, int x, int y) {
        const auto img = PatternImage(w, h, border);
        const uint8_t i = img.indices[static_cast<size_t>(y) * w + x];
        if (i == 0)
            return 0;
        const uint32_t p = spr.m_pal[i];
        return 0xFF000000u | ((p >> 10) & 0x1F) << 19 | ((p >> 5) & 0x1F) << 11 | (p & 0x1F) << 3;
    }
};

TEST_F(DCTest, ClearAndPutPixels) {
    CDCBitmap dc(8, 4);
    dc.ClearSurface(nullptr, kDCColorKey);
    EXPECT_EQ(dc.GetPixel(7, 3), kDCColorKey);
    // The clear colour has red in its low byte while pixels keep red in bits 16 to 23, so
    // 0x000000FF reads back as 0x00FF0000.
    dc.ClearSurface(nullptr, 0x000000FF);
    EXPECT_EQ(dc.GetPixel(0, 0), 0x00FF0000u);
    // The numbers are left, top, right and bottom, with bottom exclusive: row 1 is filled and row
    // 2 keeps its colour. The sides reach past the 8-pixel width and are cut to it.
    plat::gfx::Rect r{-5, 1, 100, 2};
    dc.ClearSurface(&r, 0x00FF0000);
    EXPECT_EQ(dc.GetPixel(7, 1), 0x000000FFu);
    EXPECT_EQ(dc.GetPixel(0, 2), 0x00FF0000u);
    dc.ClearSurface(nullptr, kDCColorKey);
    const uint32_t src[4] = {1, kDCColorKey, 3, 4};
    dc.PutPixels(0, 0, 2, 2, src, 1);
    EXPECT_EQ(dc.GetPixel(0, 0), 1u);
    EXPECT_EQ(dc.GetPixel(1, 0), kDCColorKey);
    // Clearing to 0 first means that a key found at (1, 0) afterwards must have come from src:
    // with a last argument of 0 the key is copied like other colours.
    dc.ClearSurface(nullptr, 0);
    dc.PutPixels(0, 0, 2, 2, src, 0);
    EXPECT_EQ(dc.GetPixel(1, 0), kDCColorKey);
    // Partly outside: clipped, not written past the rows.
    dc.PutPixels(7, 3, 2, 2, src, 0);
    EXPECT_EQ(dc.GetPixel(7, 3), 1u);
    // Three of the four source pixels fall off the top left, so (0, 0) receives the last one, 4.
    dc.PutPixels(-1, -1, 2, 2, src, 0);
    EXPECT_EQ(dc.GetPixel(0, 0), 4u);
}

TEST_F(DCTest, StretchedCopies) {
    const uint32_t s2[4] = {1, 2, 3, 4};
    CDCBitmap dc(4, 4);
    // The source size comes before the target size. Each source pixel is repeated, so 2 × 2 grown
    // to 4 × 4 gives blocks of two by two.
    dc.PutPixelsStretched(0, 0, 2, 2, 4, 4, s2, 0);
    const uint32_t want4[16] = {1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(dc.GetPixels()[i], want4[i]) << i;
    uint32_t s4[16];
    for (int i = 0; i < 16; ++i)
        s4[i] = static_cast<uint32_t>(i);
    CDCBitmap half(2, 2);
    // Shrinking samples and does not average: target (1, 1) reads source column 2 of row 2, which
    // is 2 * 4 + 2 = 10.
    half.PutPixelsStretched(0, 0, 4, 4, 2, 2, s4, 0);
    EXPECT_EQ(half.GetPixel(0, 0), 0u);
    EXPECT_EQ(half.GetPixel(1, 0), 2u);
    EXPECT_EQ(half.GetPixel(0, 1), 8u);
    EXPECT_EQ(half.GetPixel(1, 1), 10u);
    CDCBitmap same(3, 3);
    same.PutPixelsStretched(0, 0, 3, 3, 3, 3, s4, 0);
    EXPECT_EQ(same.GetPixel(2, 2), 8u);
    // Off the surface on the left and top: skipped.
    CDCBitmap off(4, 4);
    // Surface pixel (0, 0) is pixel (2, 2) of the stretched picture, which comes from source (1,
    // 1), value 4.
    off.PutPixelsStretched(-2, -2, 2, 2, 4, 4, s2, 0);
    EXPECT_EQ(off.GetPixel(0, 0), 4u);
}

TEST_F(DCTest, DrawMotionCentresAndClips) {
    auto spr = Sprite();
    CMotion m = OneClip();
    CDCBitmap dc(20, 20);
    dc.ClearSurface(nullptr, kDCColorKey);
    // The given point is the image's centre: 10 pixels centred on 10 begin at 5.
    dc.DrawMotion(10, 10, spr.get(), &m, spr->m_pal);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const uint32_t e = Expected(*spr, 10, 10, 1, x, y);
            EXPECT_EQ(dc.GetPixel(5 + x, 5 + y), e ? e : kDCColorKey) << x << "," << y;
        }
    // At (0, 0) only the lower-right quarter lands in the corner.
    CDCBitmap corner(20, 20);
    corner.ClearSurface(nullptr, kDCColorKey);
    corner.DrawMotion(0, 0, spr.get(), &m, spr->m_pal);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const uint32_t e = Expected(*spr, 10, 10, 1, 5 + x, 5 + y);
            EXPECT_EQ(corner.GetPixel(x, y), e ? e : kDCColorKey);
        }
    // This would be image pixel (10, 10), one past the last, so the key must remain.
    EXPECT_EQ(corner.GetPixel(5, 5), kDCColorKey);
    // Mirrored: the visible span written right to left.
    CMotion mm = OneClip(1);
    CDCBitmap mir(20, 20);
    mir.ClearSurface(nullptr, kDCColorKey);
    mir.DrawMotion(10, 10, spr.get(), &mm, spr->m_pal);
    // Columns 0 and 9 are left out because they belong to the transparent frame, where Expected
    // gives 0 but the surface keeps the key. Surface row 7 is image row 2, as the image starts at
    // row 5.
    for (int x = 1; x < 9; ++x)
        EXPECT_EQ(mir.GetPixel(5 + x, 7), Expected(*spr, 10, 10, 1, 9 - x, 2));
    // Far outside: nothing, no crash.
    mir.DrawMotion(-1000, 5000, spr.get(), &mm, spr->m_pal);
}

TEST_F(DCTest, DrawMotionTexturedThroughTheCache) {
    auto spr = Sprite(12, 8, 0);
    CMotion m = OneClip(0, 2, 3);
    CDCBitmap dc(40, 40);
    dc.ClearSurface(nullptr, 0);
    // Unlike DrawMotion, the point here leads to the image's top left corner: 10 + 2 across and 10
    // + 3 down, so the first pixel lands on (12, 13). The surface is cleared to 0, which is also
    // what Expected gives for index 0.
    dc.DrawMotionTextured(0, 0, 40, 40, spr.get(), &m, 10, 10, 1.0f, nullptr);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(dc.GetPixel(12 + x, 13 + y), Expected(*spr, 12, 8, 0, x, y)) << x << "," << y;
    EXPECT_EQ(dc.GetPixel(11, 13), 0u);
    float uv[4];
    // The draw was given a null palette, yet the cached image is found under the sprite's own
    // m_pal: that palette is part of the key.
    EXPECT_NE(g_renderer->FindSprTexture(spr->m_sprites[0][0].get(), spr->m_pal, uv), nullptr);
    // Zoom 2: every texel covers 2 × 2 pixels; clip offsets scale too.
    CDCBitmap big(60, 60);
    big.ClearSurface(nullptr, 0);
    big.DrawMotionTextured(0, 0, 60, 60, spr.get(), &m, 0, 0, 2.0f, nullptr);
    // The clip offsets (2, 3) double to (4, 6). Three pixels right and five down from there,
    // halved and rounded down, is texel (1, 2).
    EXPECT_EQ(big.GetPixel(4 + 3, 6 + 5), Expected(*spr, 12, 8, 0, 1, 2));
    // Clip rectangle: nothing outside it changes.
    CDCBitmap clipped(40, 40);
    clipped.ClearSurface(nullptr, 0);
    // Positions count from the clip rectangle's corner: -2 + 2 and -3 + 3 put the image's first
    // pixel exactly at (12, 13).
    clipped.DrawMotionTextured(12, 13, 3, 2, spr.get(), &m, -2, -3, 1.0f, nullptr);
    EXPECT_EQ(clipped.GetPixel(12, 13), Expected(*spr, 12, 8, 0, 0, 0));
    EXPECT_EQ(clipped.GetPixel(15, 13), 0u);
    EXPECT_EQ(clipped.GetPixel(12, 15), 0u);
}

// A clip zoomed a thousand million times (a damaged action file) fills the visible rows with the
// texel rows it stretches over and costs no more than those rows: the window that draws it each
// frame keeps the client going. (Walking every stretched row took seconds a draw.)
TEST_F(DCTest, AHugelyZoomedClipDrawsOnlyItsVisibleRows) {
    CTexture tex(4, 4, TF_A4R4G4B4);
    uint32_t px[16];
    for (int i = 0; i < 16; ++i)
        px[i] = i < 4 ? 0xFFFF0000 : 0xFF00FF00;
    tex.Update(0, 0, 4, 4, px, false, 0);
    CDCBitmap dc(4, 4);
    // Half a minute of frames: walking the stretched rows, these draws would outlast any test's limit.
    for (int frame = 0; frame < 2000; ++frame) {
        dc.ClearSurface(nullptr, 0);
        // The arguments after the texture are source size, zoom across and down, tint, mirror
        // flag, position, and source corner. One texel row is 1e9 pixels high, so starting at
        // -5000 leaves all four visible rows inside texel row 0.
        dc.DrawTextureTinted(0, 0, 4, 4, &tex, 4, 4, 1.0f, 1e9f, 0xFFFFFFFF, false, 0, -5000, 0, 0);
    }
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dc.GetPixel(x, y), 0xFFF00000u) << x << "," << y << ": texel row 0";
    // Below the picture's top and past its end alike.
    dc.ClearSurface(nullptr, 0);
    dc.DrawTextureTinted(0, 0, 4, 4, &tex, 4, 4, 1.0f, 1e9f, 0xFFFFFFFF, false, 0, 2, 0, 0);
    EXPECT_EQ(dc.GetPixel(0, 1), 0u) << "above the picture";
    EXPECT_EQ(dc.GetPixel(0, 2), 0xFFF00000u);
    EXPECT_EQ(dc.GetPixel(0, 3), 0xFFF00000u);
}

TEST_F(DCTest, AClipPlacedAtTheEndsOfTheIntRangeDrawsOnlyWhatFallsInside) {
    CTexture tex(4, 4, TF_A4R4G4B4);
    uint32_t px[16];
    for (uint32_t& p : px)
        p = 0xFFFF0000;
    tex.Update(0, 0, 4, 4, px, false, 0);
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    struct Case {
        int x, y;
        float zoom;
        bool covers; // whether the stretched clip reaches over the whole bitmap
    };
    // The stretched size, 4 × 1e9, does not fit an int, and these starts are at or near the ends
    // of the range, so position and size must not be added in plain int arithmetic. A fresh bitmap
    // per case keeps one case's paint out of the next.
    for (const Case c : {Case{lo, lo, 1e9f, false}, Case{0, lo, 1e9f, false}, Case{lo, 0, 1e9f, false},
                         Case{hi, hi, 1e9f, false}, Case{lo + 8, lo + 8, 1.0f, false},
                         Case{-(1 << 30), -(1 << 30), 1e9f, true}}) {
        CDCBitmap dc(4, 4);
        dc.ClearSurface(nullptr, 0);
        dc.DrawTextureTinted(0, 0, 4, 4, &tex, 4, 4, c.zoom, c.zoom, 0xFFFFFFFF, false, c.x, c.y, 0, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(dc.GetPixel(x, y), c.covers ? 0xFFF00000u : 0u) << c.x << "," << c.y;
    }
}

TEST_F(DCTest, TintedBlendsAndBrightness) {
    CTexture tex(4, 4, TF_A4R4G4B4);
    const uint32_t px[16] = {0xFFFF0000, 0x00000000, 0xFF00FF00, 0xFF0000FF};
    tex.Update(0, 0, 4, 4, px, false, 0);
    CDCBitmap dc(4, 1);
    dc.ClearSurface(nullptr, 0x00000000);
    dc.DrawTextureTinted(0, 0, 4, 1, &tex, 4, 1, 1.0f, 1.0f, 0, false, 0, 0, 0, 0);
    EXPECT_EQ(dc.GetPixel(0, 0), 0u); // colour 0 draws nothing
    dc.DrawTextureTinted(0, 0, 4, 1, &tex, 4, 1, 1.0f, 1.0f, 0xFFFFFFFF, false, 0, 0, 0, 0);
    EXPECT_EQ(dc.GetPixel(0, 0), 0xFFF00000u);
    EXPECT_EQ(dc.GetPixel(1, 0), 0u); // alpha nibble 0: skipped
    dc.ClearSurface(nullptr, 0x00646464);
    dc.DrawTextureTinted(0, 0, 4, 1, &tex, 4, 1, 1.0f, 1.0f, 0x80FFFFFF, false, 0, 0, 0, 0);
    const float a = 128.0f / 255.0f;
    // The tint's alpha 0x80 is a weight of 128 / 255, about 0.502. The background is 100 and the
    // texel's red reads as 240, so the blend is about 170.3, cut to 170.
    EXPECT_EQ((dc.GetPixel(0, 0) >> 16) & 0xFF, static_cast<uint32_t>(100.0f * (1 - a) + 240.0f * a));
    // Mirrored.
    dc.ClearSurface(nullptr, 0);
    dc.DrawTextureTinted(0, 0, 4, 1, &tex, 4, 1, 1.0f, 1.0f, 0xFFFFFFFF, true, 0, 0, 0, 0);
    EXPECT_EQ(dc.GetPixel(0, 0), 0xFF0000F0u);
    EXPECT_EQ(dc.GetPixel(3, 0), 0xFFF00000u);
    // Source rectangles past the texture read nothing.
    dc.DrawTextureTinted(0, 0, 4, 1, &tex, 4, 1, 1.0f, 1.0f, 0xFFFFFFFF, false, 0, 0, 1000, 1000);

    CDCBitmap b(2, 1);
    b.ClearSurface(nullptr, kDCColorKey);
    b.GetPixels()[1] = 0xFF102030;
    // Channels are clamped and do not wrap: adding 300 takes 0x10, 0x20 and 0x30 all to 255, and
    // subtracting 300 then takes them to 0. Alpha stays 0xFF, and the key pixel is left out so
    // that it remains transparent.
    b.AddBrightness(0, 0, 2, 1, 300);
    EXPECT_EQ(b.GetPixel(0, 0), kDCColorKey);
    EXPECT_EQ(b.GetPixel(1, 0), 0xFFFFFFFFu);
    b.AddBrightness(0, 0, 2, 1, -300);
    EXPECT_EQ(b.GetPixel(1, 0), 0xFF000000u);
}

TEST_F(DCTest, BlitTextureScaledFormats) {
    CTexture t1(4, 4, TF_A4R4G4B4);
    const uint32_t px[16] = {0xFF102030, 0x00FFFFFF};
    t1.Update(0, 0, 4, 4, px, false, 0);
    CDCBitmap dc(8, 8);
    dc.ClearSurface(nullptr, 0x00FFFFFF);
    // The last two numbers are the scale: each texel covers 2 columns and 3 rows, so (1, 2) is the
    // last pixel of texel 0 and column 2 starts texel 1.
    dc.BlitTextureScaled(0, 0, &t1, 0, 0, 2, 1, false, 2, 3);
    EXPECT_EQ(dc.GetPixel(1, 2) & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(dc.GetPixel(2, 0) & 0xFFFFFF, 0xFFFFFFu); // nibble 0 keeps the pixel
    CTexture t0(4, 4, TF_A1R5G5B5);
    const uint32_t p0[16] = {0xFFF80000};
    t0.Update(0, 0, 4, 4, p0, false, 0);
    dc.BlitTextureScaled(6, 6, &t0, 0, 0, 1, 1, false, 4, 4); // partly outside: clipped
    EXPECT_EQ(dc.GetPixel(7, 7), 0xFFF80000u);
}

TEST_F(DCTest, ResizeTilesAndScreen) {
    CDCBitmap dc(300, 200);
    dc.ClearSurface(nullptr, 0x000000FF);
    // A request that fits inside the present size changes nothing: the width stays 300 and the
    // pixels survive.
    dc.Resize(100, 100);
    EXPECT_EQ(dc.GetWidth(), 300);
    EXPECT_EQ(dc.GetPixel(0, 0), 0x00FF0000u);
    // Drawing uploads the pixels into tiles (300 wide gives 256 and 44), clears the dirty flag and
    // leaves the pixels with full alpha.
    dc.DrawToScreen(0, 0, 300, 200, 0xFFFFFFFF);
    ASSERT_EQ(dc.GetTiles().size(), 2u);
    EXPECT_EQ(dc.GetTiles()[1]->m_w, 64); // 44 wide, rounded up by the device
    EXPECT_FALSE(dc.IsDirty());
    EXPECT_EQ(dc.GetPixel(0, 0), 0xFFFF0000u);
    // Growing the width gives exactly the requested size, even though the height shrinks, and it
    // drops the tiles and the old pixels.
    dc.Resize(400, 50);
    EXPECT_EQ(dc.GetWidth(), 400);
    EXPECT_EQ(dc.GetHeight(), 50);
    EXPECT_TRUE(dc.GetTiles().empty());
    EXPECT_EQ(dc.GetPixel(0, 0), 0u);
    CTexture* tex = nullptr;
    // A null pointer makes UpdateTexture create the texture, which then belongs to the caller.
    dc.UpdateTexture(&tex);
    ASSERT_NE(tex, nullptr);
    delete tex;
    // A width beyond what the bitmap accepts leaves it without a pixel buffer, and clearing it
    // must cope with that.
    CDCBitmap none(100000, 1);
    EXPECT_EQ(none.GetPixels(), nullptr);
    none.ClearSurface(nullptr, 0);
}

TEST_F(DCTest, CopiesHonourTheKey) {
    CDCBitmap a(4, 4), b(2, 2);
    a.ClearSurface(nullptr, 0);
    b.ClearSurface(nullptr, kDCColorKey);
    b.GetPixels()[3] = 7;
    // At (3, 3) just b's first pixel fits, and as it is the key it is skipped. At (2, 2) the 7
    // from b's last pixel lands there instead.
    a.CopyFrom(3, 3, 2, 2, &b);
    EXPECT_EQ(a.GetPixel(3, 3), 0u);
    a.CopyFrom(2, 2, 2, 2, &b);
    EXPECT_EQ(a.GetPixel(3, 3), 7u);
    // CopyRect writes the key as well, and a request of 10 × 10 is larger than both bitmaps.
    a.CopyRect(0, 0, 0, 0, 10, 10, &b);
    EXPECT_EQ(a.GetPixel(0, 0), kDCColorKey);
}

} // namespace
