// The snap offset between a resting and a moving rectangle.
#include "ui/SnapRect.h"

#include <gtest/gtest.h>

namespace {

TEST(SnapRect, OffsetsTable) {
    struct Case {
        int r[4], m[4]; // x, y, w, h of the resting and the moving rectangle
        int dx, dy;
    } cases[] = {
        {{0, 0, 100, 100}, {105, 3, 50, 50}, -5, -3},  // right of it, tops near
        {{0, 0, 100, 100}, {110, 50, 50, 50}, -10, 0}, // a gap of 10 snaps
        {{0, 0, 100, 100}, {111, 50, 50, 50}, 0, 0},   // 11 does not
        {{0, 0, 100, 100}, {-52, 60, 50, 45}, 2, -5},  // left of it, bottoms near
        {{0, 0, 100, 100}, {4, 108, 50, 50}, -4, -8},  // below it, lefts near
        {{0, 0, 100, 100}, {45, -57, 50, 50}, 5, 7},   // above it, rights near
        {{0, 0, 100, 100}, {200, 200, 50, 50}, 0, 0},  // far apart
        {{0, 0, 100, 100}, {300, -300, 50, 50}, 0, 0},
    };
    for (const Case& c : cases) {
        SSnapRect a, b;
        a.Set(c.r[0], c.r[1], c.r[2], c.r[3]);
        b.Set(c.m[0], c.m[1], c.m[2], c.m[3]);
        int dx = 99, dy = 99;
        a.GetSnapOffset(b, &dx, &dy);
        EXPECT_EQ(dx, c.dx) << c.m[0] << "," << c.m[1];
        EXPECT_EQ(dy, c.dy) << c.m[0] << "," << c.m[1];
    }
}

TEST(SnapRect, EdgesAndTheirSwap) {
    SSnapRect s;
    s.Set(10, 20, 30, 40);
    EXPECT_EQ(s.left.x, 10);
    EXPECT_EQ(s.left.bottom, 60);
    EXPECT_EQ(s.right.x, 40);
    EXPECT_EQ(s.bottom.y, 60);
    EXPECT_EQ(s.bottom.right, 40);
    s.SwapEdges();
    EXPECT_EQ(s.left.x, 40);
    EXPECT_EQ(s.right.x, 10);
    EXPECT_EQ(s.top.y, 60);
    EXPECT_EQ(s.bottom.y, 20);
}

} // namespace
