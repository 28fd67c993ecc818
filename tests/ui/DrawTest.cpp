// Drawing into window bitmaps: exact pixels, with everything outside the drawn shape left as the
// colour key (the guard band).
#include "UiFixture.h"

#include "res/BitmapRes.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t kInk = 0xFF0000FF;   // 0xAABBGGRR red
constexpr uint32_t kInkPx = 0xFFFF0000; // as the bitmap stores it

/// The bitmap as rows of '#' (ink), '.' (colour key) and '?' (anything else).
std::string Picture(UIWindow& w, uint32_t ink = kInkPx) {
    // A row takes m_w + 1 characters because of its line feed, so row 0 of an 8 pixel wide window
    // is the first 9 characters.
    std::string s;
    for (int y = 0; y < w.m_h; ++y) {
        for (int x = 0; x < w.m_w; ++x) {
            const uint32_t p = w.m_dc->GetPixel(x, y);
            s += p == ink ? '#' : p == kDCColorKey ? '.' : '?';
        }
        s += '\n';
    }
    return s;
}

// A new bitmap starts out filled with the colour key. The pictures rely on this: pixels that no
// drawing call touched read as '.'.
std::unique_ptr<UIWindow> Canvas(int w, int h) {
    auto win = std::make_unique<UIWindow>();
    win->Create(w, h);
    return win;
}

TEST(Draw, FillsAreClampedToTheWindow) {
    auto w = Canvas(8, 6);
    // The box is given as position and size: from -5 with a size of 10 it ends before 5, which
    // leaves columns and rows 0 to 4.
    w->FillBox(-5, -5, 10, 10, kInk);
    EXPECT_EQ(Picture(*w), "#####...\n"
                           "#####...\n"
                           "#####...\n"
                           "#####...\n"
                           "#####...\n"
                           "........\n");
    w->ClearBitmap(kDCColorKey);
    w->FillRect(kInk, plat::gfx::Rect{6, 4, 20, 20}); // reaches past the bitmap: cut there
    // The right and bottom edges of a Rect are exclusive, so -3 to 1 leaves only pixel (0, 0). The
    // rectangle above likewise keeps columns 6 and 7 of rows 4 and 5.
    w->FillRect(kInk, plat::gfx::Rect{-3, -3, 1, 1});
    EXPECT_EQ(Picture(*w), "#.......\n"
                           "........\n"
                           "........\n"
                           "........\n"
                           "......##\n"
                           "......##\n");
}

TEST(Draw, OutlinesAndRoundedBoxes) {
    auto w = Canvas(5, 4);
    w->DrawBox(1, 0, 1, 4, kInk); // one pixel wide: left and right edge on the same column
    EXPECT_EQ(Picture(*w), ".#...\n"
                           ".#...\n"
                           ".#...\n"
                           ".#...\n");
    auto r = Canvas(10, 8);
    // The box spans columns 1 to 8 and rows 1 to 7, so row 0 and the outer columns must stay free.
    // With an odd height there is a single widest row, row 4.
    r->DrawRoundBox(1, 1, 8, 7, kInk);
    EXPECT_EQ(Picture(*r), "..........\n"
                           "....##....\n"
                           "..##..##..\n"
                           "..#....#..\n"
                           ".#......#.\n"
                           "..#....#..\n"
                           "..##..##..\n"
                           "....##....\n");
    auto f = Canvas(9, 7);
    f->FillRoundBox(0, 0, 9, 7, kInk);
    EXPECT_EQ(Picture(*f), "...###...\n"
                           ".#######.\n"
                           ".#######.\n"
                           "#########\n"
                           ".#######.\n"
                           ".#######.\n"
                           "...###...\n");
}

TEST(Draw, TriangleFillsItsInside) {
    auto w = Canvas(8, 8);
    w->FillTriangle(1, 1, 7, 1, 1, 7, 0x0000FF); // a GDI colour: red
    const std::string pic = Picture(*w);
    EXPECT_EQ(pic.substr(0, 9), "........\n");
    // The mask drops the alpha byte, so only the colour is compared. The slanted edge runs along x
    // + y = 8: (2, 2) and (1, 5) lie inside it, (6, 6) lies beyond.
    EXPECT_EQ(w->m_dc->GetPixel(2, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(w->m_dc->GetPixel(1, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(w->m_dc->GetPixel(6, 6), kDCColorKey);
    EXPECT_EQ(w->m_dc->GetPixel(0, 4), kDCColorKey);
    EXPECT_EQ(w->m_dc->GetPixel(7, 7), kDCColorKey);
}

// Pixels are given row by row in the bitmap's own 0xAARRGGBB order, at most w * h of them since
// the copy is not bounded. The caller owns the result.
CBitmapRes* BitmapOf(int w, int h, std::initializer_list<uint32_t> px) {
    auto* b = new CBitmapRes;
    b->Create(w, h);
    std::copy(px.begin(), px.end(), b->GetData());
    return b;
}

TEST(Draw, BitmapsKeyedScaledClippedAndTinted) {
    const uint32_t A = 0xFF102030, K = kDCColorKey;
    std::unique_ptr<CBitmapRes> img(BitmapOf(2, 2, {A, K, K, A}));
    auto w = Canvas(5, 3);
    w->FillBox(0, 0, 5, 3, kInk);
    w->DrawBitmap(3, 2, img.get(), true); // half outside: only the visible pixel
    // Only the image's last pixel, its (1, 1), falls inside the window, at (0, 0). It is opaque,
    // so its neighbour at (1, 0) must keep the ink.
    w->DrawBitmap(-1, -1, img.get(), false);
    EXPECT_EQ(w->m_dc->GetPixel(3, 2), A);
    EXPECT_EQ(w->m_dc->GetPixel(4, 2), kInkPx) << "keyed pixel skipped";
    EXPECT_EQ(w->m_dc->GetPixel(0, 0), A);
    EXPECT_EQ(w->m_dc->GetPixel(1, 0), kInkPx);
    w->DrawBitmap(0, 0, nullptr, true);

    auto s = Canvas(5, 5);
    // Scaling 2 x 2 up to 4 x 4 turns a source pixel into a 2 x 2 block, and the two keyed ones
    // leave their blocks untouched.
    s->DrawBitmapPart(0, 0, 4, 4, img.get(), true);
    EXPECT_EQ(Picture(*s, A), "##...\n"
                              "##...\n"
                              "..##.\n"
                              "..##.\n"
                              ".....\n");
    // At 6 x 6 a source pixel covers 3 x 3. Pixel (4, 4) is one step inside the first block, which
    // takes the opaque source pixel (0, 0).
    s->DrawBitmapPart(3, 3, 6, 6, img.get(), false); // cut at the edges
    EXPECT_EQ(s->m_dc->GetPixel(4, 4), A);

    std::unique_ptr<CBitmapRes> grey(BitmapOf(1, 1, {0xFF804020}));
    auto t = Canvas(2, 1);
    t->DrawBitmapTinted(0, 0, 0, grey.get(), false, false);
    const uint32_t g = t->m_dc->GetPixel(0, 0);
    EXPECT_EQ(g >> 16 & 0xFF, g & 0xFF) << "tint 0 is grey";
    EXPECT_EQ(g >> 8 & 0xFF, g & 0xFF);
    // The first argument is the tint, followed by x and y. With the last flag false the new tint
    // has no effect, because the copy made for tint 0 is drawn again.
    t->DrawBitmapTinted(1, 1, 0, grey.get(), false, false); // cached copy: still grey
    EXPECT_EQ(t->m_dc->GetPixel(1, 0), g);
    t->DrawBitmapTinted(1, 1, 0, grey.get(), false, true); // rebuilt: red cast
    EXPECT_NE(t->m_dc->GetPixel(1, 0), g);
    t->DrawBitmapTinted(3, 5, 0, grey.get(), false, true); // outside: nothing, no fault
}

using TextureQuads = DeviceUiTest;

TEST_F(TextureQuads, QuadsCoverTheUsedPartOfTheTexture) {
    std::unique_ptr<CBitmapRes> pic(new CBitmapRes);
    pic->Create(100, 20);
    // The release callback is empty because pic keeps ownership of the bitmap. An unknown name
    // yields null, and AddTextureQuad then adds no quad.
    g_texMgr.SetImageSource(
        {[&](const char* name) { return std::string(name) == "bar.bmp" ? pic.get() : nullptr; },
         [](CBitmapRes*) {}});
    g_texelOffsetU = g_texelOffsetV = 0.5f;
    UIRPData d;
    // A size of 0 by 0 means the picture's own 100 x 20. The texture is padded to 128 x 32, so u
    // ends at 100.5 / 128 instead of 1. Vertices run top left, top right, bottom left, bottom
    // right.
    d.AddTextureQuad(10, 5, "bar.bmp", 0xFFFFFFFF, 0, 0);
    d.AddTextureQuad(0, 0, "missing.bmp", 0xFFFFFFFF, 0, 0);
    ASSERT_EQ(d.m_quads.size(), 1u);
    const RPQuad& q = *d.m_quads.front();
    ASSERT_NE(q.tex, nullptr);
    ASSERT_EQ(q.tex->m_w, 128);
    ASSERT_EQ(q.tex->m_h, 32);
    EXPECT_FLOAT_EQ(q.ownVerts[0].x, 10);
    EXPECT_FLOAT_EQ(q.ownVerts[0].y, 5);
    EXPECT_FLOAT_EQ(q.ownVerts[3].x, 110);
    EXPECT_FLOAT_EQ(q.ownVerts[3].y, 25);
    EXPECT_FLOAT_EQ(q.ownVerts[0].u, 0.5f / 128);
    EXPECT_FLOAT_EQ(q.ownVerts[3].u, 100.5f / 128);
    EXPECT_FLOAT_EQ(q.ownVerts[0].v, 0.5f / 32);
    EXPECT_FLOAT_EQ(q.ownVerts[3].v, 20.5f / 32);
    EXPECT_FLOAT_EQ(q.ownVerts[1].u, 100.5f / 128);
    EXPECT_FLOAT_EQ(q.ownVerts[2].v, 20.5f / 32);

    // The two directions differ: a width of 200 exceeds the picture, so u still ends at 100
    // texels, while a height of 10 is less than 20, so v stops after the top 10 rows.
    d.AddTextureQuad(0, 0, "bar.bmp", 0xFFFFFFFF, 200, 10); // larger: the used part stretched
    EXPECT_FLOAT_EQ(d.m_quads.back()->ownVerts[3].u, 100.5f / 128);
    EXPECT_FLOAT_EQ(d.m_quads.back()->ownVerts[3].v, 10.5f / 32);
    // This replaces the two quads in the list with one untextured quad, so q no longer refers to a
    // quad of d. The colour is stored unchanged as the vertex diffuse, alpha included.
    d.SetColorQuad(4, 4, 0x80FFFFFF);
    ASSERT_EQ(d.m_quads.size(), 1u);
    EXPECT_EQ(d.m_quads.front()->tex, nullptr);
    EXPECT_EQ(d.m_quads.front()->ownVerts[2].diffuse, 0x80FFFFFFu);
}

} // namespace
