#pragma once
// A software device on a memory output with a renderer, for windows that compose into textures
// or draw sprites; message boxes are swallowed.
#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"

#include <gtest/gtest.h>

class DeviceUiTest : public ::testing::Test {
  protected:
    plat::gfx::MemoryOutput output{64, 64};
    CRenderer* renderer = nullptr;

    void SetUp() override {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        plat::SetManualClock(true, 100000);
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        ASSERT_EQ(g_3dDevice.Init(&output, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER), 0u);
        g_3dDevice.SetTexelCalibration(false);
        renderer = g_3dDevice.CreateRenderer();
        g_renderer = renderer;
    }
    void TearDown() override {
        g_texMgr.DestroyAll();
        g_texMgr.SetImageSource({});
        if (renderer)
            g_3dDevice.DestroyRenderer(renderer);
        g_renderer = nullptr;
        g_3dDevice.Release();
        plat::SetManualClock(false);
        plat::SetMessageBoxHandler(nullptr);
    }
};
