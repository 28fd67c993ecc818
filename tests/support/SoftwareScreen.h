#pragma once
/// The software device presenting into a memory picture, with its renderer as `g_renderer`, for
/// tests that draw windows or render lists and read the pixels back. Open in SetUp, Close in
/// TearDown (textures go with it).
#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"

#include <gtest/gtest.h>

namespace vel::test {

class SoftwareScreen {
  public:
    SoftwareScreen(int width, int height) : m_output(width, height) {}

    ::testing::AssertionResult Open() {
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        if (g_3dDevice.Init(&m_output, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER) != 0)
            return ::testing::AssertionFailure() << "the software device does not open";
        g_3dDevice.SetTexelCalibration(false);
        m_renderer = g_3dDevice.CreateRenderer();
        g_renderer = m_renderer;
        return ::testing::AssertionSuccess();
    }
    void Close() {
        g_texMgr.DestroyAll();
        if (m_renderer)
            g_3dDevice.DestroyRenderer(m_renderer);
        m_renderer = nullptr;
        g_renderer = nullptr;
        g_3dDevice.Release();
    }

    plat::gfx::MemoryOutput m_output;
    CRenderer* m_renderer = nullptr;
};

} // namespace vel::test
