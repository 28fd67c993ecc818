/*
 * Draws polygons and text into plain memory and reads the pixels back, and checks text extents and
 * font registration. A Target describes the buffer by its size, pitch and bit depth, and a Dc
 * draws into it with the brush, font and colours set beforehand. Fonts come from CreateFont, are
 * selected into a Dc and are released with DeleteFont. The font tests depend on the DejaVu faces
 * being installed on the machine.
 */
#include "platform/text/Gdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace plat::gdi;
using plat::Point;
using plat::Size;

// A 32-bit buffer filled with 0xFFFF00FF, so that an untouched pixel differs from any the tests
// paint. T() hands out a pointer into px, so the bitmap must outlive a Dc that draws through it.
struct Bitmap32 {
    int w, h;
    std::vector<uint32_t> px;
    Bitmap32(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, 0xFFFF00FF) {}
    Target T() { return {reinterpret_cast<uint8_t*>(px.data()), w, h, w * 4, 32}; }
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

TEST(Gdi, PolygonFillsItsInsideOnly) {
    Bitmap32 b(20, 20);
    Dc dc(b.T());
    dc.SetBrushColor(Rgb(255, 0, 0));
    // The slanted edge runs along x + y = 20. Pixel 3, 3 lies inside; 17, 17 is within the
    // bounding box but beyond that edge, so it must keep the filler.
    const Point tri[] = {{2, 2}, {18, 2}, {2, 18}};
    ASSERT_TRUE(dc.Polygon(tri, 3));
    EXPECT_EQ(b.At(3, 3), 0x00FF0000u);
    EXPECT_EQ(b.At(17, 17), 0xFFFF00FFu);
    EXPECT_EQ(b.At(1, 1), 0xFFFF00FFu);
    // Points far outside the target are clipped, not written.
    const Point big[] = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}};
    ASSERT_TRUE(dc.Polygon(big, 4));
    EXPECT_EQ(b.At(19, 19), 0x00FF0000u);
    // Two points enclose no area, so the call is refused.
    EXPECT_FALSE(dc.Polygon(tri, 2));
}

TEST(Gdi, TextOn16BitSurfacesAndExtents) {
    Font* f = CreateFont({"DejaVu Sans", 16, 400, 0});
    ASSERT_NE(f, nullptr);
    EXPECT_NE(FontFamily(f).find("DejaVu"), std::string::npos);
    std::vector<uint16_t> px(64 * 24, 0);
    // A pitch of 128 is 64 pixels of 2 bytes. The masks give 5, 6 and 5 bits to red, green and
    // blue, so white text is stored as 0xFFFF.
    Target t{reinterpret_cast<uint8_t*>(px.data()), 64, 24, 128, 16, 0xF800, 0x07E0, 0x001F};
    Dc dc(t);
    dc.SelectFont(f);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Rgb(255, 255, 255));
    Size s;
    ASSERT_TRUE(dc.GetTextExtentPoint32W(u"Hi", 2, s));
    EXPECT_GT(s.cx, 8);
    EXPECT_GE(s.cy, 15);
    EXPECT_LE(s.cy, 17);
    dc.TextOutW(-3, -5, u"Hi", 2); // partly off the target: clipped
    dc.TextOutW(40, 10, u"Hi", 2);
    int lit = 0;
    // Only full background or full text colour may appear, so glyph edges must not be blended.
    for (uint16_t p : px) {
        EXPECT_TRUE(p == 0 || p == 0xFFFF);
        lit += p == 0xFFFF;
    }
    EXPECT_GT(lit, 20);
    // Bold is wider than regular.
    Font* bold = CreateFont({"DejaVu Sans", 16, 700, 0});
    dc.SelectFont(bold);
    Size sb;
    dc.GetTextExtentPoint32W(u"Wide text", 9, sb);
    dc.SelectFont(f);
    Size sr;
    dc.GetTextExtentPoint32W(u"Wide text", 9, sr);
    EXPECT_GT(sb.cx, sr.cx);
    // A surrogate pair is one character.
    Size one, pair;
    // Lengths count UTF-16 units, so this one character is passed as 2.
    dc.GetTextExtentPoint32W(u"\U0001F600", 2, pair);
    dc.GetTextExtentPoint32W(u"\uFFFD", 1, one);
    EXPECT_LE(pair.cx, one.cx * 2);
    DeleteFont(f);
    DeleteFont(bold);
}

TEST(Gdi, FontFilesAndInstalledFaces) {
    EXPECT_TRUE(IsFaceInstalled("DejaVu Sans", 0));
    EXPECT_TRUE(IsFaceInstalled("dejavu sans", 0));
    EXPECT_FALSE(IsFaceInstalled("No Such Face 123", 0));
    EXPECT_EQ(AddFontFile("/nonexistent/font.ttf", "Gone"), -2);
    std::string family;
    // The result is 0 for a newly added face and 1 when the name is already registered, even in
    // another case; a file that cannot be opened gave -2 above.
    EXPECT_EQ(AddFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "MyMono", &family), 0);
    EXPECT_EQ(family, "MyMono");
    EXPECT_EQ(AddFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "mymono"), 1);
    EXPECT_TRUE(IsFaceInstalled("MYMONO", 0));
    Font* f = CreateFont({"MyMono", 14, 400, 0});
    ASSERT_NE(f, nullptr);
    EXPECT_NE(FontFile(f).find("DejaVuSansMono"), std::string::npos);
    // A Dc with no target is enough for measuring text.
    Dc dc;
    dc.SelectFont(f);
    Size a, b;
    dc.GetTextExtentPoint32W(u"iii", 3, a);
    dc.GetTextExtentPoint32W(u"WWW", 3, b);
    EXPECT_EQ(a.cx, b.cx); // fixed advance
    DeleteFont(f);
    // A Korean text in a Western face still draws: the missing glyphs come from a Korean face.
    Font* w = CreateFont({"DejaVu Sans", 14, 400, 0});
    Dc d2;
    d2.SelectFont(w);
    Size ko;
    d2.GetTextExtentPoint32W(u"\uD55C\uAE00", 2, ko);
    EXPECT_GT(ko.cx, 16);
    DeleteFont(w);
}

} // namespace
