// Sprites in window bitmaps and sprite quads queued for the screen.
#include "Sprites.h"
#include "UiFixture.h"

#include "res/ActRes.h"
#include "res/SprRes.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace vel::test;

// The index is the clock's place within the period, scaled to the count: 2500 in a period of 1000
// leaves 500, and 500 * 10 / 1000 = 5. A period of zero or less, or a count of zero, gives frame
// 0.
TEST(SpriteFrames, FrameIndexFollowsTheClock) {
    struct Case {
        uint32_t now;
        int period, count, want;
    } cases[] = {
        {999, 1000, 10, 9}, {1000, 1000, 10, 0}, {2500, 1000, 10, 5},
        {5, 0, 10, 0},      {7, -3, 10, 0},      {999, 1000, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteFrameIndex(c.now, c.period, c.count), c.want) << c.now << "/" << c.period;
}

class SpriteDraw : public DeviceUiTest {
  protected:
    /// One action of one motion showing image `index` of a sprite with a 40 × 10 image.
    void Load(int index, float zoom = 1.0f) {
        SprFile f;
        f.indexed.push_back(PatternImage(40, 10));
        std::string why;
        ASSERT_TRUE(spr.LoadFromMemory(f.Bytes().data(), f.Bytes().size(), &why)) << why;
        ActFile a;
        ActMotionDef m;
        ActClip c;
        c.sprIndex = index;
        c.width = 40;
        c.height = 10;
        c.zoomx = c.zoomy = zoom;
        m.clips.push_back(c);
        a.actions.push_back({m});
        const std::vector<uint8_t> bytes = a.Bytes();
        ASSERT_TRUE(act.LoadFromMemory(bytes.data(), bytes.size(), "", &why)) << why;
    }
    /// The box holding every non-key pixel: left, top, right, bottom (exclusive); all -1 when none.
    static std::array<int, 4> Ink(UIWindow& w) {
        std::array<int, 4> box{-1, -1, -1, -1};
        for (int y = 0; y < w.m_h; ++y)
            for (int x = 0; x < w.m_w; ++x)
                if (w.m_dc->GetPixel(x, y) != kDCColorKey) {
                    // The first pixel found seeds the box. Without this the minimums below would
                    // keep the -1 that marks an empty box.
                    if (box[0] < 0)
                        box = {x, y, x + 1, y + 1};
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1),
                           std::max(box[3], y + 1)};
                }
        return box;
    }
    CSprRes spr;
    CActRes act;
};

TEST_F(SpriteDraw, AWideMotionIsScaledToTheBoxWidthAndCentredInHeight) {
    Load(0);
    UIWindow w;
    w.Create(30, 30);
    w.DrawSpriteToBitmap(&spr, &act, 5, 5, 20, 20, 1000, true, nullptr);
    // 40 × 10 shrinks by 20 / 40 to 20 × 5. The spare height is split, (20 - 5) / 2 = 7, so the
    // ink starts at 5 + 7 = 12 and ends at 17.
    EXPECT_EQ(Ink(w), (std::array<int, 4>{5, 12, 25, 17}));
    w.ClearBitmap(kDCColorKey);
    w.DrawSpriteToBitmap(&spr, &act, 5, 5, 20, 20, 1000, false, nullptr); // unscaled, cut at the box
    // At full size the image stays centred on (15, 15): its 40 columns run past both sides and are
    // cut to 5..25, its 10 rows fit as 10..20.
    EXPECT_EQ(Ink(w), (std::array<int, 4>{5, 10, 25, 20})) << "offsets of the fitted box";
}

TEST_F(SpriteDraw, ClipsWithoutAnImageDrawNothing) {
    // The sprite holds one image, so these are no image, one past the end and far past the end.
    for (int index : {-1, 1, 1000}) {
        Load(index);
        UIWindow w;
        w.Create(30, 30);
        w.DrawSpriteToBitmap(&spr, &act, 0, 0, 30, 30, 1000, true, nullptr);
        EXPECT_EQ(Ink(w)[0], -1) << index;
        w.DrawSpriteToBitmap(nullptr, &act, 0, 0, 30, 30, 1000, true, nullptr);
        CSprClip clip;
        clip.sprIndex = index;
        // GetImage gets the same bad index, so the queue call is tried with whatever that lookup
        // yields and must add no item.
        w.QueueSpriteRender(0, 0, spr.GetImage(0, index), clip, 1, 0, 0xFFFFFFFF, spr.m_pal, 1);
        EXPECT_TRUE(w.m_renderItems.empty());
    }
}

TEST_F(SpriteDraw, QueuedQuadsSitAtTheWindowAndMirrorOnTheClipFlag) {
    Load(0);
    UIWindow w;
    w.Move(100, 50);
    CSprClip clip;
    clip.x = -20;
    clip.y = -5;
    clip.sprIndex = 0;
    const CSprImage* img = spr.GetImage(0, 0);
    ASSERT_NE(img, nullptr);
    w.QueueSpriteRender(10, 10, img, clip, 1.0f, 0.0f, 0xFF808080, spr.m_pal, 1.0f);
    clip.flags = 1;
    w.QueueSpriteRender(10, 10, img, clip, 2.0f, 0.0f, 0xFF808080, spr.m_pal, 1.0f);
    ASSERT_EQ(w.m_renderItems.size(), 2u);
    const TLVertex* v = w.m_renderItems[0]->verts;
    // Window 100 plus argument 10 gives 110, then the clip offset is added. Vertex 0 is the top
    // left corner.
    EXPECT_FLOAT_EQ(v[0].x, 110 - 20 + 0.5f);
    EXPECT_FLOAT_EQ(v[0].y, 60 - 5 + 0.5f);
    // Vertex 3 is the opposite corner and lies on the last pixel rather than one past it, hence
    // the - 1.
    EXPECT_FLOAT_EQ(v[3].x, 110 + 40 - 20 - 1 + 0.5f);
    EXPECT_FLOAT_EQ(v[3].y, 60 + 10 - 5 - 1 + 0.5f);
    EXPECT_EQ(v[2].diffuse, 0xFF808080u);
    EXPECT_NE(w.m_renderItems[0]->tex, nullptr);
    const TLVertex* m = w.m_renderItems[1]->verts;
    // The scale also applies to the clip offset: the unmirrored right edge, 19 pixels from the
    // origin, doubles to 38 and goes to vertex 0, while the left edge, -20 * 2, goes to vertex 1.
    EXPECT_FLOAT_EQ(m[0].x, 110 + (40 - 20 - 1) * 2 + 0.5f) << "mirrored: left and right exchanged";
    EXPECT_FLOAT_EQ(m[1].x, 110 - 40 + 0.5f);
    w.FlushRenderItems();
    EXPECT_TRUE(w.m_renderItems.empty());
}

} // namespace
