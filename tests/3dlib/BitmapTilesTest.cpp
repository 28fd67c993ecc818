// A drawing bitmap shown on the screen through its texture tiles: a tile is uploaded again only
// when its pixels differ from those it was last given or its texture was written by someone else,
// and the screen shows the bitmap's pixels either way.
#include "DeviceFixture.h"

#include "3dlib/DC.h"

namespace {

void Fill(CDCBitmap& b, uint32_t argb) {
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x)
            b.GetPixels()[static_cast<size_t>(y) * b.GetWidth() + x] = argb;
    b.GetDC(nullptr); // marks the bitmap changed
}

} // namespace

TEST_F(DeviceTest, BitmapTilesAreUploadedAgainOnlyWhenTheirPixelsChange) {
    Open(320, 24);
    CDCBitmap bitmap(300, 20); // a tile of 256 columns and one of 44
    auto show = [&] {
        g_3dDevice.Clear(0xFF000000);
        bitmap.DrawToScreen(0, 0, 300, 20, 0xFFFFFFFF);
        ASSERT_TRUE(renderer->DrawScene());
    };
    auto versions = [&] {
        std::vector<uint64_t> v;
        for (CTexture* t : bitmap.GetTiles())
            v.push_back(t->GetDDSurface()->Version());
        return v;
    };
    Fill(bitmap, 0xFF0000FF);
    show();
    ASSERT_EQ(bitmap.GetTiles().size(), 2u);
    EXPECT_EQ(Back(10, 5) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Back(290, 5) & 0xFFFFFF, 0x0000FFu);
    const std::vector<uint64_t> first = versions();

    // Repainted to the same picture: nothing is uploaded.
    Fill(bitmap, 0xFF0000FF);
    show();
    EXPECT_EQ(versions(), first);
    EXPECT_EQ(Back(290, 5) & 0xFFFFFF, 0x0000FFu);

    // One pixel of the second tile changes: that tile alone is uploaded.
    bitmap.GetPixels()[5 * 300 + 290] = 0xFFFF0000;
    bitmap.GetDC(nullptr);
    show();
    std::vector<uint64_t> now = versions();
    EXPECT_EQ(now[0], first[0]);
    EXPECT_NE(now[1], first[1]);
    EXPECT_EQ(Back(290, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Back(289, 5) & 0xFFFFFF, 0x0000FFu);

    // A tile's texture written behind the bitmap's back is given the bitmap's pixels again.
    ASSERT_TRUE(bitmap.GetTiles()[0]->GetDDSurface()->Fill(nullptr, 0x83E0)); // green
    bitmap.GetDC(nullptr);
    show();
    EXPECT_EQ(Back(10, 5) & 0xFFFFFF, 0x0000FFu);

    // A changed size makes new tiles for the new picture.
    bitmap.CreateDIB(20, 10);
    Fill(bitmap, 0xFF00FF00);
    show();
    ASSERT_EQ(bitmap.GetTiles().size(), 1u);
    EXPECT_EQ(Back(10, 5) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Back(290, 5) & 0xFFFFFF, 0x000000u);
}
