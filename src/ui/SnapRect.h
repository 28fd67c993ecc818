#pragma once
/// The edges of a frame window as segments, and the offset that snaps a moving window to
/// another when their edges come within 10 pixels.
#include <cstdint>

struct SSnapRect {
    struct VEdge {
        int32_t x, top, bottom;
    };
    struct HEdge {
        int32_t y, left, right;
    };
    VEdge left{0, 0, 0};
    VEdge right{0, 0, 0};
    HEdge top{0, 0, 0};
    HEdge bottom{0, 0, 0};

    static constexpr int kTolerance = 10;

    void Set(int x, int y, int w, int h);
    void SwapEdges();
    /// The offset by which `other` (the moving rectangle) must move to snap to this one.
    void GetSnapOffset(const SSnapRect& other, int* dx, int* dy) const;
};
static_assert(sizeof(SSnapRect) == 48);
