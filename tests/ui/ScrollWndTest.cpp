// The scroll window: when its bars appear, how far the scroll messages and the wheel move the
// content, which children are repainted and copied, and a window whose bars were cleared away.
#include "ui/UIScrollWnd.h"

#include "ui/controls/UIScrollBar.h"

#include <gtest/gtest.h>

namespace {

/// A content child that fills itself with one colour and counts its repaints.
class Block : public UIWindow {
  public:
    Block(int w, int h, uint32_t colour) : m_colour(colour) { Create(w, h); }
    void OnDraw() override {
        ++m_draws;
        ClearBitmap(m_colour);
    }
    uint32_t m_colour;
    int m_draws = 0;
};

Block* AddBlock(UIScrollWnd& wnd, int x, int y, int w, int h, uint32_t colour = 0x00112233) {
    auto* b = new Block(w, h, colour);
    b->Move(x, y);
    wnd.SetContentWindow(b);
    return b;
}

} // namespace

TEST(ScrollWnd, BarsAppearOnlyWhenTheContentNeedsThem) {
    struct Case {
        const char* what;
        int w, h;             // content block at (0, 0)
        bool hBar, vBar;
        int viewW, viewH;
    } cases[] = {
        {"fits", 100, 80, false, false, 100, 80},
        {"as wide, taller", 100, 81, true, true, 87, 67}, // the vertical bar takes width
        {"wider, as tall", 101, 80, true, true, 87, 67},
        {"wider only", 120, 60, true, false, 100, 67},
        {"taller only", 80, 200, false, true, 87, 80},
    };
    for (const Case& c : cases) {
        UIScrollWnd wnd(100, 80);
        AddBlock(wnd, 0, 0, c.w, c.h);
        EXPECT_EQ(wnd.m_hBarNeeded != 0, c.hBar) << c.what;
        EXPECT_EQ(wnd.m_vBarNeeded != 0, c.vBar) << c.what;
        EXPECT_EQ(wnd.m_hScrollBar->m_show != 0, c.hBar) << c.what;
        EXPECT_EQ(wnd.m_viewW, c.viewW) << c.what;
        EXPECT_EQ(wnd.m_viewH, c.viewH) << c.what;
        EXPECT_EQ(wnd.m_contentW, std::max(c.viewW, c.w)) << c.what;
        // The bars stay the last children.
        EXPECT_EQ(wnd.m_children.back(), wnd.m_vScrollBar);
        if (!c.hBar && !c.vBar) {
            for (int msg = 7; msg <= 12; ++msg)
                EXPECT_EQ(wnd.SendMsg(nullptr, msg, 5, 0, 0, 0), 0) << msg;
        }
    }
    // A hidden child does not count.
    UIScrollWnd wnd(100, 80);
    Block* big = AddBlock(wnd, 0, 0, 300, 300);
    big->m_show = 0;
    wnd.UpdateScrollBars();
    EXPECT_FALSE(wnd.m_hBarNeeded);
    EXPECT_FALSE(wnd.m_vBarNeeded);
}

TEST(ScrollWnd, ScrollMessagesAndTheWheelAreClamped) {
    UIScrollWnd wnd(100, 80);
    AddBlock(wnd, 0, 0, 187, 200); // 100 wider than the 87-pixel view, 133 taller than 67
    EXPECT_EQ(wnd.SendMsg(nullptr, 8, 1000, 0, 0, 0), 100);
    EXPECT_EQ(wnd.m_scrollX, 100);
    EXPECT_EQ(wnd.m_hScrollBar->m_position, 100);
    EXPECT_EQ(wnd.SendMsg(nullptr, 12, 0, 0, 0, 0), 0);
    EXPECT_EQ(wnd.SendMsg(nullptr, 11, 0, 0, 0, 0), -1);
    EXPECT_EQ(wnd.SendMsg(nullptr, 7, -5, 0, 0, 0), 0);
    EXPECT_EQ(wnd.SendMsg(nullptr, 10, 0, 0, 0, 0), 1);
    wnd.OnWheel(-120);
    EXPECT_EQ(wnd.m_scrollY, 4);
    wnd.OnWheel(120);
    wnd.OnWheel(120);
    EXPECT_EQ(wnd.m_scrollY, 0);
    EXPECT_EQ(wnd.SendMsg(nullptr, 7, 1 << 30, 0, 0, 0), 133);

    // The wheel does nothing while the content is not taller than the view.
    UIScrollWnd flat(100, 80);
    AddBlock(flat, 0, 0, 300, 40);
    flat.OnWheel(-120);
    EXPECT_EQ(flat.m_scrollY, 0);

    // A shrunk content brings the position back into range.
    UIScrollWnd shrink(100, 80);
    Block* b = AddBlock(shrink, 0, 0, 50, 300);
    shrink.SendMsg(nullptr, 7, 200, 0, 0, 0);
    shrink.SetContentPos(b, 0, -250);
    EXPECT_EQ(shrink.m_scrollY, 0);
    EXPECT_FALSE(shrink.m_vBarNeeded);
}

TEST(ScrollWnd, OnlyChildrenOverlappingTheWindowAreRepaintedAndCopied) {
    UIWindow parent;
    parent.Create(200, 200);
    auto* wnd = new UIScrollWnd(100, 80);
    parent.AddChild(wnd);
    // Grey colours read the same in either channel order.
    Block* top = AddBlock(*wnd, 0, 0, 150, 30, 0x00303030);
    Block* underBar = AddBlock(*wnd, 0, 80, 40, 20, 0x00505050); // only under the bottom bar
    Block* far = AddBlock(*wnd, 0, 300, 40, 20, 0x00707070);
    wnd->SendMsg(nullptr, 7, 10, 0, 0, 0); // scrolled down by 10
    ASSERT_EQ(wnd->m_scrollY, 10);
    EXPECT_TRUE(wnd->DrawTree(false));
    EXPECT_EQ(top->m_y, -10);
    EXPECT_EQ(top->m_draws, 1);
    EXPECT_EQ(underBar->m_draws, 1);
    EXPECT_EQ(far->m_draws, 0);
    // Copied from the child's row 10 to the window's row 0, without colour key.
    ASSERT_TRUE(wnd->m_hBarNeeded);
    EXPECT_EQ(wnd->m_dc->GetPixel(5, 0) & 0xFFFFFF, 0x303030u);
    EXPECT_EQ(wnd->m_dc->GetPixel(5, 19) & 0xFFFFFF, 0x303030u);
    EXPECT_EQ(wnd->m_dc->GetPixel(5, 72) & 0xFFFFFF, 0x505050u); // the bar is blank where no bitmap
    EXPECT_EQ(parent.m_dc->GetPixel(5, 0) & 0xFFFFFF, 0x303030u);
    // Nothing changed: nothing repainted.
    EXPECT_FALSE(wnd->DrawTree(false));
    EXPECT_EQ(top->m_draws, 1);
}

TEST(ScrollWnd, ClearedWindowWithoutBarsStaysUsable) {
    UIScrollWnd wnd(100, 80);
    AddBlock(wnd, 0, 0, 300, 300);
    wnd.SendMsg(nullptr, 8, 50, 0, 0, 0);
    wnd.ClearContent();
    EXPECT_EQ(wnd.m_hScrollBar, nullptr);
    EXPECT_TRUE(wnd.m_children.empty());
    EXPECT_EQ(wnd.m_scrollX, 0);
    // Without bars: scrolling, the wheel, a resize, new content and drawing do nothing harmful.
    for (int msg = 7; msg <= 12; ++msg)
        EXPECT_EQ(wnd.SendMsg(nullptr, msg, 5, 0, 0, 0), 0) << msg;
    wnd.OnWheel(-120);
    wnd.Resize(120, 90);
    Block* b = AddBlock(wnd, 0, 0, 300, 300);
    wnd.DrawTree(true);
    EXPECT_EQ(b->m_draws, 1);
    wnd.RemoveContentWindow(b, true);
    EXPECT_TRUE(wnd.m_contentPos.empty());
    // The owner makes the bars again.
    wnd.OnCreate(120, 90);
    AddBlock(wnd, 0, 0, 300, 40);
    EXPECT_TRUE(wnd.m_hBarNeeded);
    EXPECT_EQ(wnd.m_children.back(), wnd.m_vScrollBar);
}
