/*
 * Checks how sprite and palette files are read: the zero-run coding of indexed images, the
 * differences between file versions, the conversion to 16-bit colours, and what is reported when a
 * file is bad. The coding tests call the static CSprRes functions alone. The loading tests build a
 * file with SprFile, pass its bytes to LoadFromMemory, or write it to a client folder and fetch it
 * through the resource manager. Loaded indexed images are in m_sprites[0] and true-colour ones in
 * m_sprites[1].
 */
#include "3dlib/3dDevice.h"
#include "3dlib/Texture.h"
#include "MessageBoxes.h"
#include "PakFixture.h"
#include "Sprites.h"
#include "file/FileMgr.h"
#include "platform/window/MessageBox.h"
#include "res/ActRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace vel::test;

namespace {

class SprTest : public ::testing::Test {
  protected:
    std::vector<std::string> boxes;
    void SetUp() override {
        // Box texts are collected in the member vector, so a test can check which message was
        // raised and in what order.
        vel::test::CollectMessageBoxTexts(boxes);
        // The options are shared by all CSprRes objects, and a halving callback left set would
        // change the size of sprites loaded by other tests. They are reset before and after for
        // that reason.
        CSprRes::GetOptions() = {};
        g_fileMgr.RemoveAllPaks();
    }
    void TearDown() override {
        // The manager keeps what it has loaded, so without this a later test could be handed a
        // resource from an earlier folder.
        InstanceCResMgr().UnloadAll();
        CSprRes::GetOptions() = {};
        plat::SetMessageBoxHandler(nullptr);
    }
    // Expands the stored bytes to one index per pixel. DecodeRLE must succeed for exactly width ×
    // height pixels, so this also checks that the stream matches the image.
    static std::vector<uint8_t> Decode(const CSprImage& img) {
        std::vector<uint8_t> out(static_cast<size_t>(img.m_width) * img.m_height);
        EXPECT_TRUE(CSprRes::DecodeRLE(img.m_spr.get(), img.m_sprSize, out.data(), out.size()));
        return out;
    }
};

std::vector<uint8_t> Rle(std::vector<uint8_t> v) { return CSprRes::EncodeRLE(v.data(), v.size()); }

TEST(SprRle, RunsAreCappedAndCrossRows) {
    // The count is one byte, so a run stops at 255: 600 is 255 + 255 + 90. Other indices are
    // written as they are, and just 0 is followed by a count.
    EXPECT_EQ(Rle(std::vector<uint8_t>(600, 0)), (std::vector<uint8_t>{0, 255, 0, 255, 0, 90}));
    EXPECT_EQ(Rle({0}), (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(Rle({3, 0, 0, 4, 0}), (std::vector<uint8_t>{3, 0, 2, 4, 0, 1}));
    // A 2 × 2 image whose first row ends transparent and second begins so: one run of 2.
    EXPECT_EQ(Rle({5, 0, 0, 6}), (std::vector<uint8_t>{5, 0, 2, 6}));
}

TEST(SprRle, DecodeChecksTheStreamAgainstTheImage) {
    struct Case {
        std::vector<uint8_t> rle;
        size_t pixels;
        bool ok;
    } cases[] = {
        {{0, 255, 0, 255, 0, 90}, 600, true},
        {{0, 0}, 1, true},  // a count of 0 is one transparent pixel
        {{1, 2}, 3, false}, // bytes end before the image does
        {{0}, 1, false},    // a zero without its count
        {{0, 5}, 3, false}, // a run past the image's last pixel
        {{7, 0, 3, 8}, 5, true},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out(c.pixels, 0xEE);
        EXPECT_EQ(CSprRes::DecodeRLE(c.rle.data(), c.rle.size(), out.data(), out.size()), c.ok);
    }
    std::vector<uint8_t> out(5);
    const uint8_t rle[] = {7, 0, 3, 8};
    ASSERT_TRUE(CSprRes::DecodeRLE(rle, sizeof(rle), out.data(), 5));
    EXPECT_EQ(out, (std::vector<uint8_t>{7, 0, 0, 0, 8}));
}

TEST(SprRle, HalvingTakesEverySecondPixel) {
    std::vector<uint8_t> src(5 * 3);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<uint8_t>(i + 1);
    // Sizes are halved rounding down, 5 × 3 to 2 × 1, and the even columns and rows are kept:
    // columns 0 and 2 of row 0 hold 1 and 3. Column 4 and row 2 would be the third of their kind
    // and are dropped.
    EXPECT_EQ(CSprRes::HalveImage(src.data(), 5, 3, true, true), (std::vector<uint8_t>{1, 3}));
    EXPECT_EQ(CSprRes::HalveImage(src.data(), 5, 3, true, false), (std::vector<uint8_t>{1, 3, 6, 8, 11, 13}));
    EXPECT_EQ(CSprRes::HalveImage(src.data(), 5, 3, false, true), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

TEST_F(SprTest, EveryVersionKeepsTheSameCodedImage) {
    const SprIndexedImage img = PatternImage(9, 7, 2);
    // Whatever the version, the image must end up in the same coded form in memory, so the code
    // that draws it need not know the file's version.
    for (uint16_t v : {0x100, 0x101, 0x200, 0x201}) {
        SprFile f;
        f.version = v;
        f.indexed = {img, PatternImage(3, 1)};
        const auto bytes = f.Bytes();
        CSprRes spr;
        std::string why;
        ASSERT_TRUE(spr.LoadFromMemory(bytes.data(), bytes.size(), &why)) << std::hex << v << " " << why;
        EXPECT_EQ(spr.m_count, 2);
        ASSERT_EQ(spr.m_sprites[0].size(), 2u);
        EXPECT_EQ(spr.m_sprites[0][0]->m_width, 9);
        EXPECT_EQ(spr.m_sprites[0][0]->m_height, 7);
        EXPECT_EQ(Decode(*spr.m_sprites[0][0]), img.indices);
        // The expected length comes from the test's own encoder, not from CSprRes.
        EXPECT_EQ(spr.m_sprites[0][0]->m_sprSize, EncodeSprRle(img.indices).size());
    }
}

TEST_F(SprTest, Version201KeepsTheFilesOwnBytes) {
    // Runs split in a way the encoder would not: still the same pixels, kept as stored.
    SprFile f;
    SprIndexedImage img;
    img.width = 4;
    img.height = 1;
    img.indices = {0, 0, 0, 9};
    img.useRawRle = true;
    // Runs of 1 and 2, then a 9, make up the four pixels. The encoder would have joined them as 0,
    // 3, 9, so a loader that decoded and coded again would fail here.
    img.rawRle = {0, 1, 0, 2, 9};
    f.indexed = {img};
    const auto bytes = f.Bytes();
    CSprRes spr;
    ASSERT_TRUE(spr.LoadFromMemory(bytes.data(), bytes.size()));
    const CSprImage& kept = *spr.m_sprites[0][0];
    EXPECT_EQ(std::vector<uint8_t>(kept.m_spr.get(), kept.m_spr.get() + kept.m_sprSize), img.rawRle);
}

TEST_F(SprTest, PaletteOnlyFromVersion101AndColourKeyEntries) {
    SprFile f;
    // Magenta marks transparency, with a little tolerance: 254, 3, 254 still becomes the colour
    // key, while 253, 0, 255 is an ordinary colour.
    f.palette[1] = {255, 0, 255, 0};
    f.palette[2] = {254, 3, 254, 0};
    f.palette[3] = {253, 0, 255, 0};
    f.palette[4] = {8, 16, 24, 0};
    f.version = 0x101;
    auto bytes = f.Bytes();
    CSprRes spr;
    ASSERT_TRUE(spr.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(spr.m_pal[1], g_3dDevice.m_dwColorKey);
    EXPECT_EQ(spr.m_pal[2], g_3dDevice.m_dwColorKey);
    EXPECT_NE(spr.m_pal[3], g_3dDevice.m_dwColorKey);
    // Each channel loses its low three bits, so 8, 16, 24 become 1, 2, 3, and bit 15 is set.
    EXPECT_EQ(spr.m_pal[4], 0x8000u | 1u << 10 | 2u << 5 | 3u);

    f.version = 0x100;
    bytes = f.Bytes();
    CSprRes old;
    ASSERT_TRUE(old.LoadFromMemory(bytes.data(), bytes.size()));
    // A 0x100 file gives no palette, so the entry stays 0 although the same colour was set in f.
    EXPECT_EQ(old.m_pal[4], 0u);
}

TEST_F(SprTest, TrueColourImagesBecomeTextures) {
    SprFile f;
    f.version = 0x200;
    SprTrueImage t;
    t.width = 2;
    t.height = 2;
    t.argb = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
    f.trueColour = {t};
    const auto bytes = f.Bytes();
    CSprRes spr;
    ASSERT_TRUE(spr.LoadFromMemory(bytes.data(), bytes.size()));
    ASSERT_EQ(spr.m_sprites[1].size(), 1u);
    const CSprImage& img = *spr.m_sprites[1][0];
    ASSERT_NE(img.m_tex, nullptr);
    EXPECT_EQ(img.m_tex->m_pf, TF_A4R4G4B4);
    const plat::gfx::Surface* s = img.m_tex->GetDDSurface();
    // Top row first: red then green; the bottom right keeps its half alpha.
    EXPECT_EQ(s->GetPixel(0, 0), 0xFF00u);
    EXPECT_EQ(s->GetPixel(1, 0), 0xF0F0u);
    EXPECT_EQ(s->GetPixel(0, 1), 0xF00Fu);
    // The top four bits of each channel are kept, so alpha 0x80 becomes 8 and white becomes FFF.
    EXPECT_EQ(s->GetPixel(1, 1), 0x8FFFu);
}

TEST_F(SprTest, HalvingKeepsHalfTheImageAndFlags) {
    // Both callbacks must be set before loading, because the pixels are halved while the file is
    // read.
    CSprRes::GetOptions().halfWidth = [] { return true; };
    CSprRes::GetOptions().halfHeight = [] { return true; };
    SprFile f;
    f.indexed = {PatternImage(101, 51)};
    SprTrueImage t;
    t.width = 8;
    t.height = 4;
    t.argb.assign(32, 0xFF102030);
    f.trueColour = {t};
    const auto bytes = f.Bytes();
    CSprRes spr;
    ASSERT_TRUE(spr.LoadFromMemory(bytes.data(), bytes.size()));
    const CSprImage& img = *spr.m_sprites[0][0];
    EXPECT_EQ(img.m_width, 50);
    EXPECT_EQ(img.m_height, 25);
    EXPECT_EQ(img.m_isHalfW, 1);
    EXPECT_EQ(img.m_isHalfH, 1);
    // The full size is the halved size doubled, so the odd column and row are lost for good: 101
    // becomes 50 and then 100.
    EXPECT_EQ(img.FullWidth(), 100);
    EXPECT_EQ(img.FullHeight(), 50);
    const auto half = CSprRes::HalveImage(f.indexed[0].indices.data(), 101, 51, true, true);
    EXPECT_EQ(Decode(img), half);
    const CSprImage& tc = *spr.m_sprites[1][0];
    EXPECT_EQ(tc.m_width, 4);
    EXPECT_EQ(tc.m_height, 2);
    ASSERT_NE(tc.m_tex, nullptr);
    // The texture is also made at the halved width, not just the recorded size.
    EXPECT_EQ(tc.m_tex->m_w, 4);
}

TEST_F(SprTest, BadFilesAreRefusedWithAReason) {
    SprFile good;
    good.indexed = {PatternImage(4, 4)};
    const auto bytes = good.Bytes();
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        const char* why;
    };
    std::vector<Case> cases;
    // Each case damages its own copy of one good file, so a refusal can come from that single
    // change alone.
    auto with = [&](auto edit) {
        auto d = bytes;
        edit(d);
        return d;
    };
    cases.push_back({"signature", with([](auto& d) { d[0] = 'X'; }), "Illegal File Format"});
    // The version is stored low byte first, so this turns 0x201 into 0x202.
    cases.push_back({"version 0x202", with([](auto& d) { d[2] = 0x02; }),
                     "Unsupported Version. Content may be corrupted"});
    // The file announces nine images but holds one.
    cases.push_back({"too many images", with([](auto& d) { d[4] = 9; }), nullptr});
    cases.push_back({"rle count past the data", with([](auto& d) {
                         // The two bytes make a length of 0x7FFF, 32767 coded bytes, far more than
                         // the file has.
                         d[12] = 0xFF;
                         d[13] = 0x7F;
                     }),
                     nullptr});
    cases.push_back(
        {"cut before the palette", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), nullptr});
    SprFile shortRle;
    SprIndexedImage img;
    img.width = 10;
    img.height = 10;
    img.useRawRle = true;
    // Three bytes give three pixels where the image needs 100. The next case is the opposite, a
    // run of 255 in the same 100 pixels.
    img.rawRle = {1, 2, 3};
    shortRle.indexed = {img};
    cases.push_back({"rle too short for the image", shortRle.Bytes(), nullptr});
    img.rawRle = {0, 255};
    shortRle.indexed = {img};
    cases.push_back({"run past the image", shortRle.Bytes(), nullptr});
    SprFile trunc;
    trunc.version = 0x200;
    SprTrueImage t;
    t.width = 50;
    t.height = 50;
    t.argb.assign(2500, 0);
    trunc.trueColour = {t};
    auto tb = trunc.Bytes();
    // Takes off the 1024-byte palette and the last 100 bytes of pixels, then puts a blank palette
    // back. The file ends with a full-sized palette again, so the missing pixels must be noticed
    // by counting.
    tb.resize(tb.size() - 1024 - 100);
    tb.insert(tb.end(), 1024, 0);
    cases.push_back({"true colour cut", tb, nullptr});
    for (const auto& c : cases) {
        CSprRes spr;
        std::string why;
        EXPECT_FALSE(spr.LoadFromMemory(c.data.data(), c.data.size(), &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        // Cases with a null text just need some reason. The exact wording is fixed for the
        // signature and the version.
        if (c.why) {
            EXPECT_EQ(why, c.why) << c.name;
        }
        // A refused file must leave no images behind, even those read before the fault was met.
        EXPECT_TRUE(spr.m_sprites[0].empty() && spr.m_sprites[1].empty()) << c.name;
    }
}

TEST_F(SprTest, LoadThroughTheResourceManagerReportsFailures) {
    ScopedClientFolder folder;
    SprFile f;
    f.indexed = {PatternImage(4, 4)};
    folder.Write("data/sprite/ok.spr", f.Bytes());
    auto bad = f.Bytes();
    bad[2] = 0x02;
    folder.Write("data/sprite/new.spr", bad);
    bad = f.Bytes();
    bad[0] = 'Q';
    folder.Write("data/sprite/sig.spr", bad);
    bad = f.Bytes();
    // The image now claims 64 coded bytes, too many for its 16 pixels.
    bad[12] = 0x40;
    folder.Write("data/sprite/cut.spr", bad);

    auto* ok = dynamic_cast<CSprRes*>(InstanceCResMgr().Get("ok.spr"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->m_sprites[0].size(), 1u);
    EXPECT_TRUE(boxes.empty());

    EXPECT_EQ(InstanceCResMgr().Get("new.spr"), nullptr);
    // A wrong version raises one box with the reason, while a wrong signature raises a second one
    // with the path.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unsupported Version. Content may be corrupted");
    boxes.clear();
    EXPECT_EQ(InstanceCResMgr().Get("sig.spr"), nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Illegal File Format");
    EXPECT_EQ(boxes[1], "sprite\\sig.spr");
    boxes.clear();
    EXPECT_EQ(InstanceCResMgr().Get("cut.spr"), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this tests the
    // beginning of the text and lets more follow.
    EXPECT_EQ(boxes[0].rfind("Spr :: Damaged File : sprite\\cut.spr", 0), 0u);
    boxes.clear();
    EXPECT_EQ(InstanceCResMgr().Get("none.spr"), nullptr);
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Spr :: Cannot find File : sprite\\none.spr");
}

TEST_F(SprTest, PaletteFilesConvertAndAreShared) {
    ScopedClientFolder folder;
    PalEntries pal = TestPalette();
    // Pure magenta in the table must come out as the colour key, as it does in a sprite's own
    // palette.
    pal[5] = {255, 0, 255, 0};
    auto bytes = PaletteBytes(pal);
    bytes.push_back(0x77); // bytes after the table are ignored
    folder.Write("data/palette/a.pal", bytes);
    folder.Write("data/palette/short.pal", std::vector<uint8_t>(100, 1));
    auto* p = dynamic_cast<CPaletteRes*>(InstanceCResMgr().Get("a.pal"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_pal1555[5], g_3dDevice.m_dwColorKey);
    // m_pal keeps the file's bytes, four for each entry, so this is the first byte of entry 6.
    EXPECT_EQ(p->m_pal[4 * 6], 6);
    // A second request gives the same object, not a new copy. The manager owns it, so callers must
    // not delete it.
    EXPECT_EQ(InstanceCResMgr().Get("a.pal"), p);
    // 100 bytes cannot fill 256 entries of four bytes, so the file is refused and no partly filled
    // palette is returned.
    EXPECT_EQ(InstanceCResMgr().Get("short.pal"), nullptr);
    EXPECT_EQ(InstanceCResMgr().Get("gone.pal"), nullptr);
    ASSERT_GE(boxes.size(), 2u);
    // The missing file was asked for last, so its message is the last one collected.
    EXPECT_EQ(boxes.back(), "CPaletteRes :: Cannot find File : palette\\gone.pal");
}

} // namespace
