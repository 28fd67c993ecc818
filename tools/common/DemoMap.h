#pragma once
/// The demo map "demo.rsw" of the generated client folder, as the scene builder makes its cells
/// (mkclient/DemoWorld.h lays the village on them): mkclient writes it; mkreplay walks its cells.
#include "Maps.h"

namespace mkclient {

inline maps::SceneSpec DemoMapSpec() {
    maps::SceneSpec spec;
    spec.name = "demo";
    spec.width = spec.height = 64;
    spec.startX = spec.startY = 96;
    spec.seed = 11;
    spec.hills = 14.0f;
    spec.lakeDepth = 16.0f;
    spec.waterLevel = 7.0f;
    spec.lightmaps = 64 * 64;
    // Two emitters and the animated emitter, a chain hoop, a magic floor and the evil's paw,
    // configured by "demo.lua", in a clearing a short walk south-east of the village, where their
    // glow does not cover the square.
    spec.placedEffects = {{974, 138, -2, -126}, {974, 98, -2, -108},  {1073, 126, -6, -96},
                          {1024, 100, 0, -144}, {1025, 100, 0, -144}, {1039, 146, 0, -98}};
    spec.springDx = 120;
    spec.springDz = -120;
    return spec;
}

} // namespace mkclient
