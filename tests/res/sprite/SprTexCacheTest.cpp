/*
 * Checks how the renderer packs decoded sprite images into shared texture pages: which slot an
 * image gets, when a slot or page is given up, and what texture coordinates come back. Images are
 * built in memory by MakeImage, added through the renderer, and then looked up again or read back
 * from the page's surface. Time moves solely through the manual clock, so ages in milliseconds are
 * exact. The spare page count, 50 in a fresh cache, shows whether pages are taken and returned.
 */
#include "3dlib/SprTexCache.h"
#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "SoftwareScreen.h"
#include "Sprites.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/SprRes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vel::test;

namespace {

std::unique_ptr<CSprImage> MakeImage(int w, int h, uint8_t fill = 3) {
    auto img = std::make_unique<CSprImage>();
    img->m_width = static_cast<int16_t>(w);
    img->m_height = static_cast<int16_t>(h);
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, fill);
    if (!idx.empty())
        idx[0] = 0; // a transparent corner
    // The cache is given coded pixels, as a loaded sprite would have, so the image goes through
    // the real encoder. The extra byte in the buffer is not counted in m_sprSize.
    auto rle = CSprRes::EncodeRLE(idx.data(), idx.size());
    img->m_sprSize = static_cast<uint32_t>(rle.size());
    img->m_spr = std::make_unique<uint8_t[]>(rle.size() + 1);
    std::copy(rle.begin(), rle.end(), img->m_spr.get());
    return img;
}

class SprCacheTest : public ::testing::Test {
  protected:
    vel::test::SoftwareScreen screen{64, 48};
    CRenderer* renderer = nullptr;
    uint32_t pal[256] = {};
    uint32_t pal2[256] = {};
    void SetUp() override {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        plat::SetManualClock(true, 100000);
        ASSERT_TRUE(screen.Open());
        renderer = screen.m_renderer;
        // Bit 15 is set in every entry, so a drawn pixel cannot be mistaken for the 0 of a cleared
        // slot. The index sits in the low bits of pal and five bits higher in pal2: index 3 gives
        // 0x8003 and 0x8060.
        for (int i = 0; i < 256; ++i) {
            pal[i] = 0x8000u | static_cast<uint32_t>(i);
            pal2[i] = 0x8000u | static_cast<uint32_t>(i) << 5;
        }
    }
    void TearDown() override {
        screen.Close();
        // The service callback is static and outlives the renderer, so a test that sets it would
        // change the rectangles of later tests.
        CSprTexCache::ServiceType() = nullptr;
        plat::SetManualClock(false);
        plat::SetMessageBoxHandler(nullptr);
    }
    CSprTexCache& cache() { return renderer->GetSprTexCache(); }
};

TEST_F(SprCacheTest, BucketsAndSlotPlacement) {
    // The numbers fit five times the width class plus the height class, with classes ending at 32,
    // 64, 128, 256 and 512: 40 × 100 is 1 * 5 + 2 = 7, and 300 × 20 is 4 * 5 + 0 = 20.
    EXPECT_EQ(CSprTexCache::Bucket(40, 100), 7);
    EXPECT_EQ(CSprTexCache::Bucket(32, 33), 1);
    EXPECT_EQ(CSprTexCache::Bucket(300, 20), 20);
    EXPECT_EQ(cache().SpareCount(), 50u);
    std::vector<std::unique_ptr<CSprImage>> imgs;
    float uv[4];
    CTexture* first = nullptr;
    for (int i = 0; i < 5; ++i) {
        imgs.push_back(MakeImage(40, 100));
        CTexture* t = renderer->AddSprTexture(imgs.back().get(), pal, uv);
        if (!first)
            first = t;
        EXPECT_EQ(t, first);
    }
    // The fifth image: column 0 of row 1 of 64 × 128 slots.
    EXPECT_FLOAT_EQ(uv[0], 0.0f);
    EXPECT_FLOAT_EQ(uv[1], 0.5f);
    EXPECT_FLOAT_EQ(uv[2], 40.0f / 256);
    EXPECT_FLOAT_EQ(uv[3], (128.0f + 100) / 256);
    ASSERT_EQ(cache().Pages(7).size(), 1u);
    EXPECT_EQ(cache().Pages(7)[0]->columns, 4);
    EXPECT_EQ(cache().Pages(7)[0]->rows, 2);
    EXPECT_EQ(cache().SpareCount(), 49u);
    // Pixels: palette entries in the slot, transparent corner and cleared rest of the slot.
    const plat::gfx::Surface* s = first->GetDDSurface();
    EXPECT_EQ(s->GetPixel(0, 128), 0u);
    EXPECT_EQ(s->GetPixel(1, 128), 0x8003u);
    // The image's last pixel, as 128 + 99 = 227. The two checks after it are the first texels to
    // its right and below it.
    EXPECT_EQ(s->GetPixel(39, 227), 0x8003u);
    EXPECT_EQ(s->GetPixel(40, 128), 0u);
    EXPECT_EQ(s->GetPixel(1, 228), 0u);
}

TEST_F(SprCacheTest, PalettesKeySlotsAndHitsRefreshThem) {
    auto img = MakeImage(10, 10);
    float uv[4], uv2[4];
    // Nothing has been added yet, so the lookup must miss.
    EXPECT_EQ(renderer->FindSprTexture(img.get(), pal, uv), nullptr);
    CTexture* a = renderer->AddSprTexture(img.get(), pal, uv);
    CTexture* b = renderer->AddSprTexture(img.get(), pal2, uv2);
    EXPECT_EQ(a, b);
    EXPECT_NE(uv[0], uv2[0]);
    float hit[4];
    EXPECT_EQ(renderer->FindSprTexture(img.get(), pal, hit), a);
    EXPECT_EQ(hit[0], uv[0]);
    EXPECT_EQ(a->GetDDSurface()->GetPixel(5, 5), 0x8003u);
    // The second palette's copy is in the next 32-pixel column of the same page, coloured through
    // pal2.
    EXPECT_EQ(a->GetDDSurface()->GetPixel(32 + 5, 5), 0x8000u | 3u << 5);
}

TEST_F(SprCacheTest, SlotsAreReusedAfterAQuarterOfTheExpiry) {
    // Fill one page of 32 × 32 slots (64 of them).
    std::vector<std::unique_ptr<CSprImage>> imgs;
    float uv[4];
    // A 256-pixel page holds 8 × 8 slots of 32, and the clock stands still, so all 64 have the
    // same age.
    for (int i = 0; i < 64; ++i) {
        imgs.push_back(MakeImage(8, 8));
        renderer->AddSprTexture(imgs.back().get(), pal, uv);
    }
    ASSERT_EQ(cache().Pages(0).size(), 1u);
    auto late = MakeImage(8, 8, 9);
    plat::AdvanceTime(3000);
    renderer->AddSprTexture(late.get(), pal, uv);
    EXPECT_EQ(cache().Pages(0).size(), 2u); // slots used 3000 ms ago are held
    plat::AdvanceTime(1000);
    auto later = MakeImage(8, 8, 9);
    // The second page still has free slots, but the first page is searched first and its oldest
    // slots are now old enough. The image that held that slot loses its entry, as the last check
    // shows.
    renderer->AddSprTexture(later.get(), pal, uv);
    EXPECT_EQ(cache().Pages(0).size(), 2u); // 4000 ms: the first slot is taken
    EXPECT_EQ(uv[0], 0.0f);
    EXPECT_EQ(uv[1], 0.0f);
    EXPECT_EQ(renderer->FindSprTexture(imgs[0].get(), pal, uv), nullptr);
}

TEST_F(SprCacheTest, LargeImagesAndExpiry) {
    auto wide = MakeImage(300, 20);
    auto small = MakeImage(20, 20);
    float uv[4];
    // 300 pixels do not fit a 256-pixel page, so this class gets its own 512 × 256 pages with
    // eight rows of 32. They do not come from the spares, and the count drops just for the small
    // image.
    CTexture* t = renderer->AddSprTexture(wide.get(), pal, uv);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_w, 512);
    EXPECT_EQ(t->m_h, 256);
    EXPECT_FLOAT_EQ(uv[2], 300.0f / 512);
    ASSERT_EQ(cache().Pages(20).size(), 1u);
    EXPECT_EQ(cache().Pages(20)[0]->columns, 1);
    EXPECT_EQ(cache().Pages(20)[0]->rows, 8);
    renderer->AddSprTexture(small.get(), pal, uv);
    EXPECT_EQ(cache().SpareCount(), 49u);
    // One millisecond past 15000. A quarter of that, 3750, lies between the 3000 and 4000 used in
    // the slot reuse test.
    plat::AdvanceTime(15001);
    renderer->ExpireSprTextures();
    EXPECT_TRUE(cache().Pages(20).empty());
    EXPECT_TRUE(cache().Pages(0).empty());
    EXPECT_EQ(cache().SpareCount(), 50u); // the spare page came back, the large one is gone
}

TEST_F(SprCacheTest, ImagesOf512AndMoreGetAWholePage) {
    auto huge = MakeImage(600, 700);
    auto other = MakeImage(300, 300);
    float uv[4];
    CTexture* t = renderer->AddSprTexture(huge.get(), pal, uv);
    ASSERT_NE(t, nullptr);
    // Pages of 768 are rounded up by the device to its texture sizes.
    EXPECT_GE(t->m_w, 768);
    EXPECT_GE(t->m_h, 768);
    // Coordinates are divided by the size the device really made, not the size asked for.
    EXPECT_FLOAT_EQ(uv[2], 600.0f / static_cast<float>(t->m_w));
    EXPECT_EQ(t->GetDDSurface()->GetPixel(599, 699), 0x8003u);
    plat::AdvanceTime(5000);
    // A smaller image of the class may take the large page's slot; a larger one may not take a
    // smaller page's.
    CTexture* t2 = renderer->AddSprTexture(other.get(), pal, uv);
    EXPECT_EQ(t2, t);
    EXPECT_FLOAT_EQ(uv[2], 300.0f / static_cast<float>(t->m_w));
    // The slot has again been idle long enough to be reused, so it is size and not age that keeps
    // the 1000-pixel image out of it.
    plat::AdvanceTime(5000);
    auto bigger = MakeImage(1000, 300);
    CTexture* t3 = renderer->AddSprTexture(bigger.get(), pal, uv);
    ASSERT_NE(t3, nullptr);
    EXPECT_NE(t3, t);
    EXPECT_EQ(t3->m_w, 1024);
}

TEST_F(SprCacheTest, ServiceTenShrinksLargeRectangles) {
    // Must be set before the image is added, as the rectangle is worked out then.
    CSprTexCache::ServiceType() = [] { return 10; };
    auto img = MakeImage(70, 20);
    float uv[4];
    renderer->AddSprTexture(img.get(), pal, uv);
    // The 70-pixel side loses 0.005, about 1.3 texels of 256, while the 20-pixel side keeps its
    // exact end.
    EXPECT_FLOAT_EQ(uv[2], 70.0f / 256 - 0.005f);
    EXPECT_FLOAT_EQ(uv[3], 20.0f / 256);
}

TEST_F(SprCacheTest, ClearReturnsSparesAndBrokenStreamsStayInTheirSlot) {
    auto img = MakeImage(10, 10);
    // The stream starts 0, 1, 3: a run of one transparent pixel and then one pixel of index 3.
    // Cutting it there leaves pixel 1 drawn and pixel 2 clear.
    img->m_sprSize = 3; // shorter than the image: the rest stays clear
    float uv[4];
    CTexture* t = renderer->AddSprTexture(img.get(), pal, uv);
    EXPECT_EQ(t->GetDDSurface()->GetPixel(1, 0), 0x8003u);
    EXPECT_EQ(t->GetDDSurface()->GetPixel(2, 0), 0u);
    renderer->ClearSprTextures();
    EXPECT_EQ(cache().SpareCount(), 50u);
}

} // namespace
