// The frame the device keeps aside for the fade-out and a failed presentation, a texture drawn
// stretched over the screen, a texture's colour fill, and the bump map texture's ripples.
#include "DeviceFixture.h"


#include <memory>
#include <set>

namespace {

using SavedFrameTest = DeviceTest;

TEST_F(SavedFrameTest, TheRendererPutsTheSavedFrameBack) {
    g_3dDevice.Clear(0xFF00FF00);
    renderer->SaveFrame();
    g_3dDevice.Clear(0xFF000000);
    EXPECT_EQ(Back(5, 5) & 0xFFFFFF, 0u);
    renderer->RestoreFrame();
    EXPECT_EQ(Back(5, 5) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Back(63, 47) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(SavedFrameTest, ATextureFilledAndDrawnStretchedCoversItsRectangle) {
    // A made texture belongs to its caller (the manager keeps only the ones it loads by name).
    const std::unique_ptr<CTexture> owned(g_texMgr.CreateTexture(8, 8, TF_A1R5G5B5));
    CTexture* t = owned.get();
    ASSERT_NE(t, nullptr);
    // Fill colours are given red in the low byte.
    t->ClearSurface(nullptr, 0x0000FF);
    g_3dDevice.Clear(0xFF000000);
    t->DrawSurfaceStretch(0, 0, 16, 16);
    ASSERT_TRUE(renderer->DrawScene());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{15, 15}, std::pair{8, 3}}) {
        EXPECT_GE((Back(x, y) >> 16) & 0xFF, 0xF8u) << x << "," << y;
        EXPECT_EQ(Back(x, y) & 0xFFFF, 0u) << x << "," << y;
    }
    EXPECT_EQ(Back(16, 16) & 0xFFFFFF, 0u);
}

TEST_F(SavedFrameTest, ABumpMapTextureIsBuiltWithRipples) {
    CTexture bump(16, 16, TF_BUMPDUDV);
    const plat::gfx::Surface* s = bump.GetDDSurface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(bump.m_w, s->Width());
    EXPECT_EQ(bump.m_updateWidth, s->Width());
    std::set<uint32_t> values;
    for (int y = 0; y < s->Height(); ++y)
        for (int x = 0; x < s->Width(); ++x)
            values.insert(s->GetPixel(x, y));
    EXPECT_GT(values.size(), 4u) << "slopes that vary over the texture";
}

} // namespace
