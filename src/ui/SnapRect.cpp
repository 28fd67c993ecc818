/*
 * Compares the edges of two rectangles and yields the shift that brings the moving one flush with
 * this one, or zero on an axis where nothing is near.
 */
#include "ui/SnapRect.h"

#include <cstdlib>
#include <utility>

namespace {

// Subtracted in 64 bits, since two distant ints could overflow 32; a gap of exactly 10 still
// counts.
bool Near(int a, int b) { return std::abs(static_cast<int64_t>(a) - b) <= SSnapRect::kTolerance; }

/// Two segments overlap when an end of either lies within the other, ends included.
bool Overlap(int a0, int a1, int b0, int b1) {
    auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    return within(a0, b0, b1) || within(a1, b0, b1) || within(b0, a0, a1) || within(b1, a0, a1);
}

} // namespace

void SSnapRect::Set(int x, int y, int w, int h) {
    left = {x, y, y + h};
    right = {x + w, y, y + h};
    top = {y, x, x + w};
    bottom = {y + h, x, x + w};
}

// With the sides exchanged, the tests of opposite edges in GetSnapOffset compare like edges
// instead, so the other rectangle aligns within this one rather than beside it.
void SSnapRect::SwapEdges() {
    std::swap(left, right);
    std::swap(top, bottom);
}

void SSnapRect::GetSnapOffset(const SSnapRect& o, int* dx, int* dy) const {
    int x = 0, y = 0;
    // Side by side: a left edge at 100 and the other's right edge at 94 give x = 6. Tops or
    // bottoms are aligned only once x has matched.
    if (Overlap(left.top, left.bottom, o.right.top, o.right.bottom)) {
        bool set = true;
        if (Near(left.x, o.right.x))
            x = left.x - o.right.x;
        else if (Near(right.x, o.left.x))
            x = right.x - o.left.x;
        else
            set = false;
        if (set) {
            if (Near(top.y, o.top.y))
                y = top.y - o.top.y;
            else if (Near(bottom.y, o.bottom.y))
                y = bottom.y - o.bottom.y;
        }
    }
    // Stacked: this pass runs second, so where both match, its offsets replace those found above.
    if (Overlap(top.left, top.right, o.bottom.left, o.bottom.right)) {
        bool set = true;
        if (Near(top.y, o.bottom.y))
            y = top.y - o.bottom.y;
        else if (Near(bottom.y, o.top.y))
            y = bottom.y - o.top.y;
        else
            set = false;
        if (set) {
            if (Near(left.x, o.left.x))
                x = left.x - o.left.x;
            else if (Near(right.x, o.right.x))
                x = right.x - o.right.x;
        }
    }
    if (dx)
        *dx = x;
    if (dy)
        *dy = y;
}
