/*
 * Every test deriving from DeviceTest starts with the global device opened at 64 x 48 and ends
 * with it released. Open may be called again for another size, since it closes what was open
 * first.
 */
#pragma once
// A windowed device on a memory output, a renderer, and recorded message boxes.
#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "MessageBoxes.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DeviceTest : public ::testing::Test {
  protected:
    plat::gfx::MemoryOutput output{64, 48};
    std::vector<std::string> boxes;
    CRenderer* renderer = nullptr;

    void SetUp() override {
        vel::test::CollectMessageBoxTexts(boxes);
        plat::SetManualClock(true, 100000);
        Open(64, 48);
    }
    void Open(int w, int h, bool calibrate = false) {
        // Comes before output is replaced, because the device was given that object's address.
        Close();
        output = plat::gfx::MemoryOutput(w, h);
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        ASSERT_EQ(g_3dDevice.Init(&output, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER), 0u);
        MakeRenderer(calibrate);
    }
    /// The device on a window (of the platform's headless backend), as the client opens it.
    void OpenOn(plat::Window& window) {
        Close();
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        ASSERT_EQ(g_3dDevice.Init(&window, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER), 0u);
        MakeRenderer(false);
    }
    void MakeRenderer(bool calibrate) {
        // Set before CreateRenderer, which is where the texel trials run.
        g_3dDevice.SetTexelCalibration(calibrate);
        renderer = g_3dDevice.CreateRenderer();
        g_renderer = renderer;
    }
    // Takes things down in reverse: textures, renderer, then the device they were used with. The
    // null check lets a test close early and TearDown close again.
    void Close() {
        g_texMgr.DestroyAll();
        if (renderer)
            g_3dDevice.DestroyRenderer(renderer);
        renderer = nullptr;
        g_3dDevice.Release();
    }
    void TearDown() override {
        Close();
        g_texMgr.SetImageSource({});
        plat::SetManualClock(false);
        plat::SetMessageBoxHandler(nullptr);
    }
    uint32_t Back(int x, int y) const { return g_3dDevice.GetBackSurface()->GetARGB(x, y); }
};
