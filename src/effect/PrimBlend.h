#pragma once
/// How a primitive's drawing record blends its quads: added onto the scene or mixed by alpha.
#include <cstdint>

namespace prim_blend {
constexpr int16_t kAdditive = 0, kAlphaBlend = 1;
} // namespace prim_blend
