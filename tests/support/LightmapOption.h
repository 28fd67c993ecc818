#pragma once
// Tests that type "/lightmap" switch the light-map option and the weather's ground-light flag, both of
// which last the program's run; this puts them back when the test ends.
#include "3dlib/Renderer.h"
#include "world/Weather.h"

#include <cstdint>

namespace vel::test {

struct LightmapOptionRestore {
    int option = g_lightmapOption;
    uint8_t groundLight = g_weather.m_groundLight;
    ~LightmapOptionRestore() {
        g_lightmapOption = option;
        g_weather.m_groundLight = groundLight;
    }
};

} // namespace vel::test
