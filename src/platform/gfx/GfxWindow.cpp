/*
 * Adapts a client window to the Output interface, so finished frames reach the screen without the
 * caller handling windows. The window is borrowed through a raw pointer and must outlive the
 * output. Size queries and frames are forwarded only while the window exists and has not been
 * destroyed.
 */
#include "platform/gfx/Gfx.h"
#include "platform/window/Window.h"

namespace plat::gfx {
namespace {

/// Frames go to the client's main window, which scales them to its client area.
class WindowOutput final : public Output {
  public:
    explicit WindowOutput(plat::Window* window) : m_window(window) {}
    bool ClientSize(int& width, int& height) const override {
        if (!m_window || m_window->IsDestroyed())
            return false;
        m_window->GetClientSize(width, height);
        // A size with a zero or negative side counts as failure, although width and height have
        // been written by then.
        return width > 0 && height > 0;
    }
    void SetFullScreen(bool on) override {
        if (m_window && on)
            m_window->Maximize();
    }
    void Present(const uint32_t* argb, int width, int height, int pitchPixels, bool waitForVerticalBlank) override {
        if (m_window && !m_window->IsDestroyed())
            m_window->Present(argb, width, height, pitchPixels, waitForVerticalBlank);
    }
    bool ShowAgain(bool waitForVerticalBlank) override {
        if (!m_window || m_window->IsDestroyed())
            return true; // nothing shows a frame any more
        return m_window->PresentAgain(waitForVerticalBlank);
    }

  private:
    plat::Window* m_window;
};

} // namespace

std::unique_ptr<Output> MakeWindowOutput(plat::Window* window) {
    if (!window)
        return nullptr;
    return std::make_unique<WindowOutput>(window);
}

} // namespace plat::gfx
