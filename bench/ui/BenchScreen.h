#pragma once
// What the interface benchmarks share: a 1024 x 768 software screen with the window manager set
// to its size, and the time of one call averaged over a number of rounds.
#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "platform/window/MessageBox.h"
#include "ui/manager/UIWindowMgr.h"

#include <chrono>
#include <functional>

namespace benchscreen {

inline double SecondsPer(const std::function<void()>& f, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

class Screen {
  public:
    Screen() : m_output(1024, 768) {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        g_3dDevice.Init(&m_output, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER);
        m_renderer = g_3dDevice.CreateRenderer();
        g_renderer = m_renderer;
        g_windowMgr.SetScreenSize(1024, 768);
    }
    ~Screen() {
        g_windowMgr = UIWindowMgr();
        g_texMgr.DestroyAll();
        g_3dDevice.DestroyRenderer(m_renderer);
        g_renderer = nullptr;
        g_3dDevice.Release();
        plat::SetMessageBoxHandler(nullptr);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

  private:
    plat::gfx::MemoryOutput m_output;
    CRenderer* m_renderer = nullptr;
};

} // namespace benchscreen
