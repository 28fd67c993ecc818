#pragma once
/// The device of the drawing benchmarks: a 1024 x 768 software device presenting into memory, its
/// renderer as `g_renderer`, the angle tables made and message boxes answered at once. A scene
/// holds it after its client folder and before what it draws, so that the drawn things go first
/// and the device last, with the resources and textures loaded through it.
#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"

#include <string>

namespace benchscene {

class SceneDevice {
  public:
    SceneDevice() {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        InitAngleTables();
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        plat::gfx::DisplayMode display{1024, 768, 32, 0, {}, false};
        g_3dDevice.Init(&m_output, nullptr, &dev, &display, 6);
        g_renderer = g_3dDevice.CreateRenderer();
    }
    ~SceneDevice() {
        InstanceCResMgr().UnloadAll();
        g_texMgr.DestroyAll();
        g_3dDevice.DestroyRenderer(g_renderer);
        g_renderer = nullptr;
        g_3dDevice.Release();
        plat::SetMessageBoxHandler(nullptr);
    }
    SceneDevice(const SceneDevice&) = delete;
    SceneDevice& operator=(const SceneDevice&) = delete;

  private:
    plat::gfx::MemoryOutput m_output{1024, 768};
};

} // namespace benchscene
