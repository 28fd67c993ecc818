/*
 * Builds small BMP, TGA and JPEG files in memory, loads them through CBitmapRes and compares the
 * decoded 32-bit ARGB pixels with those the files were made from. Each good file comes from a
 * builder in ImageFiles.h, and the bad ones are such files with a header byte changed or the tail
 * cut off. Loads go by file name through LoadImageFromBuffer, or straight to LoadBMP and LoadTGA.
 * A refused load has to leave no pixels behind.
 */
#include "res/BitmapRes.h"

#include "ImageFiles.h"
#include "platform/window/MessageBox.h"

#include <gtest/gtest.h>

using namespace imagefiles;

namespace {
// Red grows with x, green with y and blue with both, so swapped channels, rows or columns show up
// as wrong values: (2, 1) gives 0xFF502803. In long strips the products outgrow their byte and
// spill upwards, but the parts are joined by OR, so alpha stays 0xFF.
std::vector<uint32_t> Pattern(int w, int h) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<size_t>(y) * w + x] = 0xFF000000u | static_cast<uint32_t>(x * 40) << 16 |
                                                static_cast<uint32_t>(y * 40) << 8 |
                                                static_cast<uint32_t>(x + y);
    return p;
}

// The size is asserted before the pixels because want is indexed by w. A fatal assertion here
// leaves only this helper, and the calling test goes on.
void ExpectPixels(const CBitmapRes& b, int w, int h, const std::vector<uint32_t>& want) {
    ASSERT_EQ(b.GetWidth(), w);
    ASSERT_EQ(b.GetHeight(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(b.GetColor(x, y), want[static_cast<size_t>(y) * w + x]) << x << "," << y;
}

// Records message box texts while it lives and answers each box with 1. The handler holds this
// object's address, so the destructor has to remove it before texts is gone.
struct Boxes {
    std::vector<std::string> texts;
    Boxes() {
        plat::SetMessageBoxHandler([this](const std::string&, const std::string& t, unsigned) {
            texts.push_back(t);
            return 1;
        });
    }
    ~Boxes() { plat::SetMessageBoxHandler(nullptr); }
};
} // namespace

TEST(BitmapRes, Bmp24RowsArePaddedAndBottomUp) {
    const auto p = Pattern(3, 2);
    const Bytes file = Bmp24(3, 2, p);
    EXPECT_EQ(file.size(), 54u + 2 * 12); // 9 pixel bytes and 3 padding bytes a row
    CBitmapRes b;
    // The upper-case extension must select the BMP loader just as a lower-case one does.
    ASSERT_TRUE(b.LoadImageFromBuffer("x.BMP", file.data(), file.size(), false));
    ExpectPixels(b, 3, 2, p);
    EXPECT_EQ(b.m_isAlpha, 0);
}

TEST(BitmapRes, Bmp8ReadsItsPaletteAndChecksTheOffset) {
    // Entry i is the grey made of the hex digit i six times, so index 15 is white and 13 is
    // 0xDDDDDD. The file's second row starts with 15, hence white at (0, 1). The loader supplies
    // the opaque alpha.
    std::vector<uint32_t> pal(16);
    for (int i = 0; i < 16; ++i)
        pal[i] = static_cast<uint32_t>(i * 0x111111);
    std::vector<uint8_t> idx = {0, 1, 2, 15, 14, 13};
    Bytes file = Bmp8(3, 2, idx, pal);
    EXPECT_EQ(file[10], 118); // 54 + 16 * 4
    CBitmapRes b;
    ASSERT_TRUE(b.LoadBMP(file.data(), file.size(), false));
    EXPECT_EQ(b.GetColor(0, 0), 0xFF000000u);
    EXPECT_EQ(b.GetColor(0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(b.GetColor(2, 1), 0xFFDDDDDDu);
    // Pixel data promised beyond the palette's end.
    file[10] = 119;
    EXPECT_FALSE(b.LoadBMP(file.data(), file.size(), false));
    // The same object held a good image a moment ago, so a failed load must also drop the pixels
    // of the load before it.
    EXPECT_EQ(b.GetData(), nullptr);
    // Only 24 x 24 images when asked.
    std::vector<uint8_t> square(24 * 24, 1), big(32 * 32, 1);
    const Bytes s = Bmp8(24, 24, square, pal), l = Bmp8(32, 32, big, pal);
    EXPECT_TRUE(b.LoadBMP(s.data(), s.size(), true));
    EXPECT_FALSE(b.LoadBMP(l.data(), l.size(), true));
    // A palette of 256 when colours-used is 0.
    std::vector<uint32_t> full(256, 0x123456);
    // The last argument leaves the colours-used field at 0. Index 255 reads the final entry, so
    // the pixel comes out right only if all 256 entries are taken.
    const Bytes z = Bmp8(2, 2, {255, 0, 0, 0}, full, false);
    ASSERT_TRUE(b.LoadBMP(z.data(), z.size(), false));
    EXPECT_EQ(b.GetColor(0, 0), 0xFF123456u);
}

TEST(BitmapRes, ScrambledVariantsDecode) {
    const auto p = Pattern(5, 3);
    const Bytes f24 = ScrambledBmp24(5, 3, p);
    CBitmapRes b;
    ASSERT_TRUE(b.LoadImageFromBuffer("s.bmp", f24.data(), f24.size(), false));
    ExpectPixels(b, 5, 3, p);
    std::vector<uint32_t> pal = {0x102030, 0x405060, 0xA0B0C0};
    // The second row is the first one reversed, so exchanging the rows would put 0xA0B0C0 at (0,
    // 0) instead of 0x102030.
    const Bytes f8 = ScrambledBmp8(3, 2, {0, 1, 2, 2, 1, 0}, pal);
    ASSERT_TRUE(b.LoadBMP(f8.data(), f8.size(), false));
    EXPECT_EQ(b.GetColor(0, 0), 0xFF102030u);
    EXPECT_EQ(b.GetColor(2, 0), 0xFFA0B0C0u);
    EXPECT_EQ(b.GetColor(0, 1), 0xFFA0B0C0u);
}

TEST(BitmapRes, TgaPlainAndRunLength) {
    // The first 12 pixels share one colour: all 7 of the first row and 5 of the second. Runs
    // therefore have to be decoded across the row boundary.
    auto p = Pattern(7, 5);
    for (int i = 0; i < 12; ++i)
        p[i] = 0x80FF00FF; // a run crossing the end of the first row
    for (bool rle : {false, true})
        for (bool alpha : {false, true}) {
            const Bytes f = Tga(7, 5, p, alpha, rle);
            CBitmapRes b;
            ASSERT_TRUE(b.LoadImageFromBuffer("t.tga", f.data(), f.size(), false)) << rle << alpha;
            // A file written without alpha must come back opaque, so 0x80FF00FF is expected as
            // 0xFFFF00FF. Magenta is not turned transparent here, unlike in a JPEG.
            std::vector<uint32_t> want = p;
            if (!alpha)
                for (auto& c : want)
                    c |= 0xFF000000u;
            ExpectPixels(b, 7, 5, want);
            // The flag is 1 for both kinds of TGA, including the one written without alpha.
            EXPECT_EQ(b.m_isAlpha, 1);
        }
    // A height of 0 is a successful load with no rows, not an error.
    Bytes empty = Tga(4, 0, {}, false, false);
    CBitmapRes e;
    EXPECT_TRUE(e.LoadTGA(empty.data(), empty.size()));
    EXPECT_EQ(e.GetHeight(), 0);
}

// The upper 8 rows are blue and the lower 8 magenta. JPEG is lossy, so the test reads rows 2 and
// 15, away from the colour edge at row 8, and allows red to be off by 4. Magenta becomes exactly
// 0x000A0A0A, with alpha 0, while m_isAlpha stays 0.
TEST(BitmapRes, JpegKeepsNearMagentaTransparent) {
    std::vector<uint32_t> p(16 * 16, 0xFFFF00FF);
    for (int i = 0; i < 16 * 8; ++i)
        p[i] = 0xFF2080C0;
    const Bytes f = Jpeg(16, 16, p);
    CBitmapRes b;
    ASSERT_TRUE(b.LoadImageFromBuffer("j.jpg", f.data(), f.size(), false));
    EXPECT_EQ(b.GetWidth(), 16);
    EXPECT_EQ(b.GetColor(8, 15), 0x000A0A0Au);
    const uint32_t top = b.GetColor(8, 2);
    EXPECT_EQ(top >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((top >> 16) & 0xFF), 0x20, 4);
    EXPECT_EQ(b.m_isAlpha, 0);
}

TEST(BitmapRes, ExtensionsAndMessages) {
    // Made before the first load, so that a box raised by either name is caught. A name without an
    // extension fails silently, while a.jpeg fails with one box.
    Boxes boxes;
    CBitmapRes b;
    const Bytes f = Bmp24(1, 1, {0xFF000000});
    EXPECT_FALSE(b.LoadImageFromBuffer("noext", f.data(), f.size(), false));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(b.LoadImageFromBuffer("a.jpeg", f.data(), f.size(), false));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Unsupport fileformat!");
}

// Every case starts from a file that would load and spoils one thing, so a refusal can be traced
// to that one check. The expectations are not fatal, which lets the remaining cases run after a
// failure, and the case name tells which one it was.
TEST(BitmapRes, CorruptImagesFailCleanly) {
    const auto p = Pattern(4, 4);
    struct Case {
        const char* name;
        Bytes data;
    };
    std::vector<Case> cases;
    Bytes bmp = Bmp24(4, 4, p);
    // 40 bytes end inside the 54 bytes of headers.
    cases.push_back({"short.bmp", Bytes(bmp.begin(), bmp.begin() + 40)});
    cases.push_back({"cut.bmp", Bytes(bmp.begin(), bmp.end() - 1)});
    Bytes bits = bmp;
    // Byte 28 holds the bits per pixel. The file is otherwise a good 24-bit one.
    bits[28] = 16;
    cases.push_back({"bits.bmp", bits});
    Bytes neg = bmp;
    // Height fills bytes 22 to 25, lowest first, so 0xFF in the last one sets the sign bit.
    neg[25] = 0xFF; // negative height
    cases.push_back({"neg.bmp", neg});
    Bytes huge = bmp;
    // Byte 21 is the top byte of the width, which becomes 0x7F000004, over two thousand million
    // pixels.
    huge[21] = 0x7F; // width far beyond the data
    cases.push_back({"huge.bmp", huge});
    Bytes inHeader = bmp;
    // The pixel data would start at byte 20, inside the headers.
    inHeader[10] = 20;
    cases.push_back({"offset.bmp", inHeader});
    std::vector<uint32_t> pal(300, 0);
    Bytes bigPal = Bmp8(2, 2, {0, 0, 0, 0}, std::vector<uint32_t>(4, 0));
    // 0x012C is 300, more than the 256 entries an 8-bit index can reach.
    bigPal[46] = 0x2C;
    bigPal[47] = 0x01; // 300 colours used
    cases.push_back({"pal.bmp", bigPal});
    Bytes s24 = ScrambledBmp24(4, 4, p);
    cases.push_back({"scut.bmp", Bytes(s24.begin(), s24.end() - 5)});
    Bytes sdepth = s24;
    sdepth[16] = 7;
    cases.push_back({"sdepth.bmp", sdepth});
    Bytes s8 = ScrambledBmp8(2, 2, {0, 0, 0, 0}, {0, 1});
    s8[17] = 0xFF;
    s8[18] = 0xFF; // palette count 65535
    cases.push_back({"spal.bmp", s8});
    Bytes tga = Tga(4, 4, p, true, true);
    cases.push_back({"cut.tga", Bytes(tga.begin(), tga.end() - 2)});
    Bytes map = tga;
    // Byte 1 announces a colour map, which this true-colour file does not have.
    map[1] = 1;
    cases.push_back({"map.tga", map});
    Bytes type = tga;
    // Image type 3 is uncompressed greyscale in the TGA format.
    type[2] = 3;
    cases.push_back({"type.tga", type});
    Bytes run = Tga(2, 1, {1, 1}, true, true);
    // Byte 18 is the first packet after the header. Its top bit marks a run and the low seven bits
    // hold the length less one: 0x85 gives 5 + 1 = 6.
    run[18] = 0x85; // a run of six into a two-pixel image
    cases.push_back({"run.tga", run});
    Bytes id = Tga(2, 1, {1, 2}, true, false);
    id[0] = 200; // identification past the end
    cases.push_back({"id.tga", id});
    Bytes jpg = Jpeg(8, 8, std::vector<uint32_t>(64, 0xFF808080));
    cases.push_back({"cut.jpg", Bytes(jpg.begin(), jpg.begin() + jpg.size() / 3)});
    cases.push_back({"junk.jpg", Bytes(100, 0x41)});
    // Noise compresses badly, so pixel data takes up more of this file than of the flat grey one,
    // and cutting off the last quarter hits that data rather than the tables before it.
    std::vector<uint32_t> noisy(32 * 32);
    for (size_t i = 0; i < noisy.size(); ++i)
        noisy[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    Bytes scan = Jpeg(32, 32, noisy);
    cases.push_back({"scan.jpg", Bytes(scan.begin(), scan.end() - scan.size() / 4)});
    for (const auto& c : cases) {
        CBitmapRes b;
        EXPECT_FALSE(b.LoadImageFromBuffer(c.name, c.data.data(), c.data.size(), false)) << c.name;
        EXPECT_EQ(b.GetData(), nullptr) << c.name;
        EXPECT_FALSE(b.LastError().empty()) << c.name;
    }
}

// Under AddressSanitizer an allocation beyond this fails the test: a header that claims a huge
// image must be refused before its pixels are allocated.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=512"; }

TEST(BitmapRes, LongStripsLoadAndHeadersClaimingMoreThanTheDataAreRefused) {
    struct Case {
        const char* name;
        Bytes data;
        int width, height; ///< 0 when refused
    };
    std::vector<Case> cases;
    // The largest value a signed 16-bit number holds.
    const int kStrip = 32767;
    cases.push_back({"strip.tga", Tga(kStrip, 1, Pattern(kStrip, 1), true, true), kStrip, 1});
    cases.push_back({"strip.bmp", ScrambledBmp24(32000, 1, Pattern(32000, 1)), 32000, 1});
    cases.push_back({"tall.bmp", Bmp24(1, 20000, Pattern(1, 20000)), 1, 20000});
    // 30000 x 30000 in the header, 100 bytes of pixel data behind it.
    Bytes tga = Tga(1, 1, {0}, true, true);
    // 18 bytes of header, then 100 bytes of data. At four bytes a pixel the claimed image would
    // need 3,600,000,000 bytes, far over the 512 MB limit set above.
    tga.resize(18 + 100, 0x7F);
    for (int at : {12, 14}) {
        tga[at] = 30000 & 0xFF;
        tga[at + 1] = 30000 >> 8;
    }
    cases.push_back({"huge.tga", tga, 0, 0});
    Bytes bmp = Bmp24(1, 1, {0});
    bmp.resize(54 + 100, 0x7F);
    // Width and height are four bytes each in a BMP. Their upper two bytes are already 0 from the
    // 1 x 1 file, so writing the lower two is enough.
    for (int at : {18, 22}) {
        bmp[at] = 30000 & 0xFF;
        bmp[at + 1] = 30000 >> 8;
    }
    cases.push_back({"huge.bmp", bmp, 0, 0});
    for (const Case& c : cases) {
        CBitmapRes b;
        const bool ok = b.LoadImageFromBuffer(c.name, c.data.data(), c.data.size(), false);
        // A width of 0 marks a case as refused, and the bitmap must then report 0 x 0 as well.
        EXPECT_EQ(ok, c.width != 0) << c.name << ": " << b.LastError();
        EXPECT_EQ(b.GetWidth(), c.width) << c.name;
        EXPECT_EQ(b.GetHeight(), c.height) << c.name;
    }
    CBitmapRes strip;
    const auto p = Pattern(kStrip, 1);
    ASSERT_TRUE(strip.LoadImageFromBuffer("s.tga", cases[0].data.data(), cases[0].data.size(), false));
    // First, middle and last pixel, so a position lost anywhere along the strip shows at the end.
    for (int x : {0, 16384, kStrip - 1})
        EXPECT_EQ(strip.GetColor(x, 0), p[static_cast<size_t>(x)]) << x;
}

TEST(BitmapRes, CreateGetColorAndTint) {
    CBitmapRes b;
    b.Create(2, 2);
    EXPECT_EQ(b.GetColor(1, 1), 0xFFFFFFFFu);
    // Outside the bitmap GetColor returns this fixed value, whose alpha is 0, instead of reading
    // memory.
    EXPECT_EQ(b.GetColor(-1, 0), 0xff0000u);
    EXPECT_EQ(b.GetColor(2, 0), 0xff0000u);
    b.GetData()[0] = 0xFFFF00FF;
    b.GetData()[1] = 0x80102030;
    ASSERT_TRUE(b.MakeTintedCopy(1));
    // A second copy is refused while one exists. FreeTintedCopy has to come before another tint.
    EXPECT_FALSE(b.MakeTintedCopy(1));
    // Opaque magenta passes through the tint unchanged.
    EXPECT_EQ(b.GetTintedData()[0], 0xFFFF00FFu);
    // The grey is the mean of the channels, (16 + 32 + 48) / 3 = 32. Alpha 0x80 is kept.
    EXPECT_EQ(b.GetTintedData()[1], 0x80C86464u); // grey 32 raised to 100, red 200
    b.FreeTintedCopy();
    ASSERT_TRUE(b.MakeTintedCopy(0));
    EXPECT_EQ(b.GetTintedData()[1], 0x80787878u);
    b.Reset();
    EXPECT_EQ(b.GetData(), nullptr);
    // After Reset there are no pixels to copy from.
    EXPECT_FALSE(b.MakeTintedCopy(0));
}
