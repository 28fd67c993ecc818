#pragma once
// What the interface benchmarks share: a 1024 x 768 software screen with the window manager set
// to its size, the time of one call averaged over a number of rounds, the full-screen drawing and
// the busy screen of windows the figures are measured against, and the interface's frame.
#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "platform/window/MessageBox.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <chrono>
#include <functional>

namespace benchscreen {

inline double SecondsPer(const std::function<void()>& f, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

/// One full-screen 16-bit picture drawn through the renderer: the reference the interface figures
/// are given against.
inline void DrawFullScreen(CTexture& full) {
    full.DrawSurface(0, 0, 1024, 768, 0xFFFFFFFF);
    g_renderer->DrawScene();
    g_renderer->ResetLists();
}

/// The reference's picture, opaque: a blank one's pixels are all transparent, and the span loops leave
/// transparent ends out, so the reference would draw nothing.
inline void MakeOpaque(CTexture& full) { full.ClearSurface(nullptr, 0xFF808080); }

/// The time of the reference drawing, averaged over 20 rounds.
inline double FullScreenSeconds() {
    CTexture full(1024, 768, TF_A1R5G5B5);
    MakeOpaque(full);
    return SecondsPer([&] { DrawFullScreen(full); }, 20);
}

/// A frame window drawing its system box, and a child filling itself: the windows of the busy screen.
class BusyFrame : public UIFrameWnd {
  public:
    void OnDraw() override { DrawSysBox(0, 0, 0, 0); }
};
class BusyChild : public UIWindow {
  public:
    void OnDraw() override { ClearBitmap(0xFF305070); }
};

/// The busy screen the interface figures are measured on: 40 frames of ten children each, of
/// sizes and places spread over the screen.
inline void AddBusyWindows() {
    for (int i = 0; i < 40; ++i) {
        auto* frame = new BusyFrame();
        const int w = 280 + (i * 8) % 321, h = 120 + (i * 7) % 281;
        frame->Create(w, h);
        frame->Move((i * 37) % (1024 - w), (i * 53) % (768 - h));
        for (int c = 0; c < 10; ++c) {
            auto* child = new BusyChild();
            child->Create(24, 16);
            child->Move(8 + (c % 5) * 30, 24 + (c / 5) * 20);
            frame->AddChild(child);
        }
        g_windowMgr.AddWindow(frame);
    }
}

/// The interface's share of a frame, with the drawing of what RenderAll queued.
inline void InterfaceFrame() {
    g_windowMgr.ProcessInput();
    g_windowMgr.ProcessWindows();
    g_windowMgr.RenderAll();
    g_renderer->DrawScene();
    g_renderer->ResetLists();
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
