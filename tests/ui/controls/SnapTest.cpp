// Snapping groups: shared edges, attachment through chains, the resize cascade and removal.
#include "ui/controls/SnapMgr.h"

#include "3dlib/Renderer.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Rect {
    int x, y, w, h;
};

std::unique_ptr<UIFrameWnd> Window(int id, Rect r) {
    auto w = std::make_unique<UIFrameWnd>();
    w->m_id = id;
    w->UIWindow::Move(r.x, r.y);
    w->m_w = r.w;
    w->m_h = r.h;
    return w;
}

class Snapping : public ::testing::Test {
  protected:
    void SetUp() override {
        m_renderer.m_width = 800;
        m_renderer.m_height = 600;
        g_renderer = &m_renderer;
    }
    void TearDown() override {
        g_snapMgr.RemoveAll();
        g_renderer = nullptr;
    }
    CRenderer m_renderer;
};

} // namespace

TEST_F(Snapping, SharedEdgeNeedsExactContact) {
    auto a = Window(1, {100, 100, 100, 100});
    SnapObject self(a.get());
    struct Case {
        const char* what;
        Rect other;
        int edge;
    } cases[] = {
        {"right neighbour", {200, 150, 50, 50}, 2},
        {"left neighbour", {50, 100, 50, 100}, 0},
        {"above", {120, 50, 20, 50}, 1},
        {"below", {0, 200, 500, 10}, 3},
        {"one pixel apart", {201, 100, 50, 100}, -1},
        {"corner touch on the right", {200, 200, 50, 50}, 2},
        {"corner touch below-left", {50, 200, 50, 50}, 0},
        {"overlapping", {150, 150, 100, 100}, -1},
    };
    for (const Case& c : cases) {
        auto b = Window(2, c.other);
        SnapObject other(b.get());
        EXPECT_EQ(self.GetSharedEdge(other), c.edge) << c.what;
    }
}

TEST_F(Snapping, ChainsAttachAndReleaseRelinks) {
    auto anchor = Window(0, {100, 100, 100, 100});
    auto first = Window(8, {100, 200, 100, 100});
    auto second = Window(11, {100, 300, 100, 100});
    auto apart = Window(36, {400, 400, 50, 50});
    g_snapMgr.SetAnchorWindow(anchor.get());
    g_snapMgr.AddWindow(first.get());
    g_snapMgr.AddWindow(second.get());
    g_snapMgr.AddWindow(apart.get());
    EXPECT_TRUE(g_snapMgr.IsAttachedToAnchor(second.get()));
    EXPECT_FALSE(g_snapMgr.IsAttachedToAnchor(apart.get()));
    EXPECT_FALSE(g_snapMgr.IsAttachedToAnchor(anchor.get()));
    EXPECT_TRUE(g_snapMgr.AreLinked(second.get(), anchor.get()));

    // The second member dragged away and released no longer follows.
    second->UIWindow::Move(500, 100);
    g_snapMgr.Relink(second.get());
    EXPECT_FALSE(g_snapMgr.IsAttachedToAnchor(second.get()));
    EXPECT_TRUE(g_snapMgr.IsAttachedToAnchor(first.get()));

    // A group move puts attached windows at their saved places plus the offset.
    g_snapMgr.OnAnchorPress(anchor.get());
    g_snapMgr.MoveAttached(anchor.get(), 30, 40);
    EXPECT_EQ(first->m_x, 130);
    EXPECT_EQ(first->m_y, 240);
    EXPECT_EQ(second->m_x, 500);                 // not attached: stays
    g_snapMgr.MoveAttached(first.get(), 30, 40); // not the anchor: nothing
    EXPECT_EQ(first->m_x, 130);

    // Without its anchor, members stay registered but are attached to nothing.
    g_snapMgr.RemoveWindow(anchor.get());
    EXPECT_TRUE(g_snapMgr.IsRegistered(first.get()));
    EXPECT_FALSE(g_snapMgr.IsAttachedToAnchor(first.get()));
    int dx = 10, dy = 10;
    g_snapMgr.ClampGroupMove(first.get(), &dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST_F(Snapping, CascadePushesTheStackOrGrowsUpwardAtTheBottom) {
    struct Case {
        const char* what;
        int itemY;
        int aboveY, belowY; // after the change
        int itemYAfter;
    } cases[] = {
        // Stack ends at 400 on a 600-pixel screen: the window below moves down 100.
        {"away from the bottom", 100, 0, 400, 100},
        // Stack ends on the screen bottom: the item window grows upward and pushes above it up.
        {"at the bottom", 300, 100, 500, 200},
    };
    for (const Case& c : cases) {
        g_snapMgr.RemoveAll();
        auto above = Window(11, {0, c.itemY - 100, 200, 100});
        auto item = Window(8, {0, c.itemY, 200, 200});
        auto below = Window(10, {0, c.itemY + 200, 200, 100});
        g_snapMgr.AddWindow(above.get());
        g_snapMgr.AddWindow(item.get());
        g_snapMgr.AddWindow(below.get());
        item->m_h = 300; // the window switched its height, then tells the group
        g_snapMgr.CascadeResize(item.get(), 0, 100, 3);
        EXPECT_EQ(item->m_y, c.itemYAfter) << c.what;
        EXPECT_EQ(above->m_y, c.aboveY) << c.what;
        EXPECT_EQ(below->m_y, c.belowY) << c.what;
    }
}

TEST_F(Snapping, StaleLinksInACycleDoNotHangTheCascade) {
    auto a = Window(8, {0, 100, 200, 100});
    auto b = Window(10, {300, 300, 200, 100});
    g_snapMgr.AddWindow(a.get());
    g_snapMgr.AddWindow(b.get());
    SnapObject* oa = g_snapMgr.Find(a.get());
    SnapObject* ob = g_snapMgr.Find(b.get());
    // Links left from places the windows had before they were moved by other means.
    oa->m_neighbours[1] = {ob};
    ob->m_neighbours[1] = {oa};
    oa->m_neighbours[3] = {ob};
    ob->m_neighbours[3] = {oa};
    g_snapMgr.CascadeResize(a.get(), 0, 50, 3);
    EXPECT_EQ(b->m_y, 350); // pushed once
}
