// The drawing context on a device surface: fills, pixel blocks, copies between surfaces, 1-5-5-5
// texture pixels and the surface put onto the back buffer, each read back from the pixels.
#include "DeviceFixture.h"

#include "3dlib/DC.h"

#include <vector>

namespace {

class DCSurfaceTest : public DeviceTest {
  protected:
    static uint32_t At(const CDCSurface& dc, int x, int y) {
        return dc.GetSurface()->GetDDSurface()->GetARGB(x, y) & 0xFFFFFF;
    }
};

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

TEST_F(DCSurfaceTest, FillsAndPixelBlocksLandWhereTheySay) {
    CDCSurface dc(8, 8);
    ASSERT_NE(dc.GetSurface(), nullptr);
    // Fill colours are given red in the low byte.
    dc.ClearSurface(nullptr, 0x0000FF);
    EXPECT_EQ(At(dc, 0, 0), kRed);
    const plat::gfx::Rect corner{2, 2, 4, 4};
    dc.ClearSurface(&corner, 0xFF0000);
    EXPECT_EQ(At(dc, 2, 2), kBlue);
    EXPECT_EQ(At(dc, 3, 3), kBlue);
    EXPECT_EQ(At(dc, 4, 4), kRed) << "the rectangle's right and bottom edges are outside it";

    const std::vector<uint32_t> green(4, 0xFF000000u | kGreen);
    dc.PutPixels(0, 0, 2, 2, green.data(), 0);
    EXPECT_EQ(At(dc, 1, 1), kGreen);
    EXPECT_EQ(At(dc, 2, 0), kRed);
    // A surface cannot stretch: the block lands at its own size.
    dc.PutPixelsStretched(4, 0, 2, 2, 4, 4, green.data(), 0);
    EXPECT_EQ(At(dc, 5, 1), kGreen);
    EXPECT_EQ(At(dc, 6, 1), kRed);
    EXPECT_EQ(At(dc, 5, 2), kRed);
}

TEST_F(DCSurfaceTest, ResizingOnlyEverGrowsTheSurface) {
    CDCSurface dc(8, 8);
    CSurface* before = dc.GetSurface();
    dc.Resize(4, 4);
    EXPECT_EQ(dc.GetSurface(), before);
    dc.Resize(16, 8);
    ASSERT_NE(dc.GetSurface(), nullptr);
    EXPECT_GE(dc.GetSurface()->m_w, 16);
    EXPECT_GE(dc.GetSurface()->m_h, 8);
}

TEST_F(DCSurfaceTest, CopiesComeFromOtherSurfacesClippedToTheTarget) {
    CDCSurface dc(8, 8), white(4, 4);
    dc.ClearSurface(nullptr, 0x0000FF);
    white.ClearSurface(nullptr, 0xFFFFFF);
    dc.CopyFrom(6, 6, 4, 4, &white);
    EXPECT_EQ(At(dc, 6, 6), kWhite);
    EXPECT_EQ(At(dc, 7, 7), kWhite);
    EXPECT_EQ(At(dc, 5, 5), kRed);
    // Outside the target, or from a drawing context without a surface: nothing.
    dc.CopyFrom(-2, 0, 4, 4, &white);
    EXPECT_EQ(At(dc, 0, 0), kRed);
    CDCBitmap bitmap(4, 4);
    dc.CopyFrom(0, 0, 4, 4, &bitmap);
    EXPECT_EQ(At(dc, 0, 0), kRed);
}

TEST_F(DCSurfaceTest, OnlyOpaqueTexelsOfAOneBitAlphaTextureAreCopiedAtTheirZoom) {
    CDCSurface dc(8, 8);
    dc.ClearSurface(nullptr, 0);
    CTexture texture(2, 1, TF_A1R5G5B5);
    // An opaque white texel and a magenta one, which the upload makes transparent.
    const std::vector<uint32_t> texels = {0xFFFFFFFFu, 0xFFFF00FFu};
    ASSERT_TRUE(texture.Update(0, 0, 2, 1, texels.data(), false, 0));
    dc.BlitTextureScaled(0, 0, &texture, 0, 0, 2, 1, false, 2, 2);
    EXPECT_EQ(At(dc, 0, 0), 0xF8F8F8u) << "five bits a channel";
    EXPECT_EQ(At(dc, 1, 1), 0xF8F8F8u) << "zoomed twice";
    EXPECT_EQ(At(dc, 2, 0), 0u) << "the transparent texel leaves the surface";
    dc.ClearSurface(nullptr, 0);
    dc.BlitTextureScaled(0, 0, &texture, 0, 0, 2, 1, true, 1, 1);
    EXPECT_EQ(At(dc, 1, 0), 0xF8F8F8u) << "mirrored";
    EXPECT_EQ(At(dc, 0, 0), 0u);
    // Other formats and no zoom draw nothing.
    dc.ClearSurface(nullptr, 0);
    dc.BlitTextureScaled(0, 0, &texture, 0, 0, 2, 1, false, 0, 1);
    EXPECT_EQ(At(dc, 0, 0), 0u);
}

TEST_F(DCSurfaceTest, TheSurfaceGoesOntoTheBackBuffer) {
    CDCSurface dc(8, 8);
    dc.ClearSurface(nullptr, 0x00FF00);
    dc.DrawToScreen(10, 12, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(Back(10, 12) & 0xFFFFFF, kGreen);
    EXPECT_EQ(Back(17, 19) & 0xFFFFFF, kGreen);
    EXPECT_NE(Back(18, 12) & 0xFFFFFF, kGreen);
}

} // namespace
