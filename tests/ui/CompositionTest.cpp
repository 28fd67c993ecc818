// Composition of window trees: plain windows copy changed children into their bitmaps, texture
// windows render their quads and children into a texture.
#include "UiFixture.h"

#include "ui/UIWindow.h"

#include <gtest/gtest.h>

namespace {

/// Paints itself in one colour (0xAABBGGRR) and counts its paints.
struct Painted : UIWindow {
    explicit Painted(uint32_t c, bool texture = false) : UIWindow(texture), colour(c) {}
    void OnDraw() override {
        ++draws;
        // The two branches read colour in different byte orders. ClearBitmap takes 0xAABBGGRR,
        // while SetColorQuad takes 0xAARRGGBB, so a texture window that should be blue is given
        // 0xFF0000FF.
        if (m_isTextureWindow)
            SetColorQuad(m_w, m_h, colour);
        else
            ClearBitmap(colour);
    }
    uint32_t colour;
    int draws = 0;
};

// The position is relative to the parent. The window is handed over as a raw pointer that the
// tests never delete, and they use the returned pointer only while the parent lives.
Painted* Add(UIWindow& parent, uint32_t colour, int x, int y, int w, int h) {
    auto* p = new Painted(colour);
    p->Create(w, h);
    p->Move(x, y);
    parent.AddChild(p);
    return p;
}

constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000; // 0xAABBGGRR
// The same three colours as GetPixel returns them, in 0xAARRGGBB. Red and blue swap places against
// the constants above, green stays the same.
constexpr uint32_t kRedPx = 0xFFFF0000, kGreenPx = 0xFF00FF00, kBluePx = 0xFF0000FF;

TEST(Composition, OnlyTheDirtyGrandchildRepaintsAndEachLevelCopiesIt) {
    Painted root(kBlue);
    root.Create(20, 20);
    Painted* child = Add(root, kGreen, 2, 2, 10, 10);
    Painted* grand = Add(*child, kRed, 1, 1, 4, 4);
    EXPECT_FALSE(root.DrawTree(false)) << "a top-level window is put on the screen by the manager";
    // The offsets add up: the grandchild at (1, 1) in a child at (2, 2) starts at (3, 3) of the
    // root and, being 4 wide, ends at (6, 6).
    EXPECT_EQ(root.m_dc->GetPixel(3, 3), kRedPx);
    EXPECT_EQ(root.m_dc->GetPixel(2, 2), kGreenPx);

    grand->colour = kBlue;
    // Only the grandchild is marked. Its new pixels must still travel through the child's bitmap
    // into the root's, without OnDraw running again on either of them.
    grand->Invalidate();
    EXPECT_FALSE(root.DrawTree(false));
    EXPECT_EQ(root.draws, 1);
    EXPECT_EQ(child->draws, 1);
    EXPECT_EQ(grand->draws, 2);
    EXPECT_EQ(child->m_dc->GetPixel(1, 1), kBluePx);
    EXPECT_EQ(root.m_dc->GetPixel(3, 3), kBluePx);
    EXPECT_EQ(root.m_dc->GetPixel(6, 6), kBluePx);
    EXPECT_EQ(root.m_dc->GetPixel(7, 7), kGreenPx);
    EXPECT_EQ(root.m_dc->GetPixel(12, 12), kBluePx);

    EXPECT_FALSE(root.DrawTree(false)) << "nothing changed";
    EXPECT_EQ(grand->draws, 2);
}

TEST(Composition, HiddenChildrenAreNeitherPaintedNorCopied) {
    Painted root(kBlue);
    root.Create(8, 8);
    Painted* hidden = Add(root, kRed, 0, 0, 4, 4);
    hidden->SetShow(2); // only 1 counts as shown when drawing
    root.DrawTree(false);
    EXPECT_EQ(hidden->draws, 0);
    EXPECT_EQ(root.m_dc->GetPixel(0, 0), kBluePx);
}

TEST(Composition, ColourKeyPixelsOfAChildLeaveTheParentVisible) {
    Painted root(kBlue);
    root.Create(8, 8);
    Painted* child = Add(root, kDCColorKey, 0, 0, 4, 4);
    root.DrawTree(false);
    // The child did paint, so the blue below comes from the copy skipping key pixels and not from
    // a child left out.
    EXPECT_EQ(child->draws, 1);
    EXPECT_EQ(root.m_dc->GetPixel(1, 1), kBluePx);
}

TEST(Composition, ChildrenReachingPastAnyEdgeAreCutThere) {
    Painted root(kBlue);
    root.Create(6, 6);
    // Columns -2 to 1 and rows -3 to 0 are covered, so two pixels of row 0 remain. The green child
    // keeps columns 4 and 5 of row 5.
    Add(root, kRed, -2, -3, 4, 4);
    Add(root, kGreen, 4, 5, 4, 4);
    root.DrawTree(false);
    std::string pic;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const uint32_t p = root.m_dc->GetPixel(x, y);
            pic += p == kRedPx ? 'r' : p == kGreenPx ? 'g' : p == kBluePx ? '.' : '?';
        }
    EXPECT_EQ(pic, "rr...."
                   "......"
                   "......"
                   "......"
                   "......"
                   "....gg");
}

using TextureComposition = DeviceUiTest;

TEST_F(TextureComposition, ATextureWindowRendersItsQuadsAndShownChildren) {
    Painted root(0xFF0000FF /*ARGB blue*/, true);
    root.Create(16, 8);
    Add(root, kRed, 4, 2, 3, 2);
    Painted* hidden = Add(root, kGreen, 10, 2, 3, 2);
    hidden->SetShow(0);
    root.DrawTree(false);
    ASSERT_NE(root.m_texture, nullptr);
    const plat::gfx::Surface* s = root.m_texture->GetDDSurface();
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inChild = x >= 4 && x < 7 && y >= 2 && y < 4;
            EXPECT_EQ(s->GetARGB(x, y), inChild ? kRedPx : kBluePx) << x << "," << y;
        }
}

TEST_F(TextureComposition, AResizedWindowGetsATextureOfItsNewSize) {
    Painted w(kRed);
    w.Create(8, 4);
    w.DrawTree(false);
    ASSERT_NE(w.GetScreenQuad(), nullptr);
    ASSERT_NE(w.m_texture, nullptr);
    EXPECT_EQ(w.m_texture->m_updateWidth, 8);
    w.Resize(40, 20);
    w.DrawTree(false);
    RPQuad* q = w.GetScreenQuad();
    ASSERT_NE(w.m_texture, nullptr);
    EXPECT_EQ(w.m_texture->m_updateWidth, 40);
    EXPECT_EQ(w.m_texture->m_updateHeight, 20);
    EXPECT_EQ(q->tex, w.m_texture);
    // The last pixel of the new size shows that the window was repainted and copied over its whole
    // new area, not just given a larger texture.
    EXPECT_EQ(w.m_texture->GetDDSurface()->GetARGB(39, 19), kRedPx);
    EXPECT_FLOAT_EQ(q->ownVerts[3].x, 40.0f);
}

// A plain TEST without the device fixture, so that no device is opened here. The pointer starts as
// null, which makes the delete harmless if nothing was created.
TEST(RenderToTexture, FailsWithoutADevice) {
    CTexture* tex = nullptr;
    EXPECT_FALSE(RenderQuadsToTexture(4, 4, {}, &tex));
    delete tex;
}

} // namespace
