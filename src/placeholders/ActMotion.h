#pragma once
/// Stand-in for drawing an action's motion as screen quads until the renderer and the sprite
/// resources land: the call is only recorded.
#include "placeholders/CursorRes.h"

#include <cstdint>

namespace stand_in {
struct ActMotionCall {
    int x = 0, y = 0, action = -1, motion = -1;
    float zoom = 0;
    int angle = 0;
    uint32_t colour = 0;
    int count = 0;
};
inline ActMotionCall g_lastActMotion;
inline void DrawActMotion(int x, int y, CActRes* /*act*/, CSprRes* /*spr*/, int action, int motion,
                          float zoom, int angle, uint32_t colour) {
    int n = g_lastActMotion.count + 1;
    g_lastActMotion = {x, y, action, motion, zoom, angle, colour, n};
}
} // namespace stand_in
using stand_in::DrawActMotion;
