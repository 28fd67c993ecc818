// The headless window backend: no display, every input comes from the Window::Inject* calls.
#include "platform/window/WindowImpl.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {
// Keeps a window's state in plain members, with no display behind it, and decides whether windows
// are headless at all. A choice stored by SetHeadless wins over the environment, which is
// consulted only while the stored value is still -1. Pump fetches nothing and Present draws
// nothing here. The desktop size is shared by the whole process and held in atomics; a window
// reads it at the moment it goes full screen.
std::atomic<int> g_headlessChoice{-1}; // -1 from the environment
std::atomic<int> g_deskW{1920}, g_deskH{1080};

bool EnvHeadless() {
    const char* drv = std::getenv("SDL_VIDEODRIVER");
    if (drv && (std::strcmp(drv, "dummy") == 0 || std::strcmp(drv, "offscreen") == 0))
        return true;
    const char* h = std::getenv("VELMERIA_HEADLESS");
    // Unset, empty and "0" all mean no; any other text means yes, even "false".
    return h && *h && std::strcmp(h, "0") != 0;
}

/// The display-less window: keeps its state so that tests can read it back. Full screen covers
/// the headless desktop, as the real window covers the display.
class HeadlessBackend final : public WindowBackend {
  public:
    explicit HeadlessBackend(const WindowDesc& d) : m_x(d.x), m_y(d.y), m_w(d.width), m_h(d.height) {}
    void Pump(Window&) override {}
    void Show() override {
        m_shown = true;
        m_minimized = false;
    }
    void Minimize() override { m_minimized = true; }
    void Maximize() override { m_minimized = false; }
    void Restore() override { m_minimized = false; }
    bool IsMinimized() const override { return m_minimized; }
    bool HasFocus() const override { return m_focus; }
    void SetFocus() override { m_focus = true; }
    void SetFullScreen(bool on) override {
        // A repeated call must stop here: a second switch to full screen would save the desktop
        // size as the windowed size, and the way back would be lost. With the defaults, 640 x 480
        // becomes 1920 x 1080 and returns to 640 x 480.
        if (on == m_fullScreen)
            return;
        m_fullScreen = on;
        if (on) {
            m_windowedW = m_w;
            m_windowedH = m_h;
            m_w = g_deskW.load();
            m_h = g_deskH.load();
        } else {
            m_w = m_windowedW;
            m_h = m_windowedH;
        }
    }
    void GetPosition(int& x, int& y) const override {
        x = m_x;
        y = m_y;
    }
    void GetClientSize(int& w, int& h) const override {
        w = m_w;
        h = m_h;
    }
    void Destroy() override {}
    void ShowCursor(bool) override {}
    void ClipCursor(bool) override {}
    void UseSystemArrow() override {}
    void SetTextInputRect(int, int, int, int) override {}
    void EnableTextInput(bool) override {}
    void CancelComposition() override {}
    void Present(const uint32_t*, int, int, int, bool) override {}

    // Injected focus is stored so that HasFocus agrees with the focus messages a test has sent.
    void OnInjectedFocus(bool gained) override { m_focus = gained; }

  private:
    int m_x, m_y, m_w, m_h;
    int m_windowedW = 0, m_windowedH = 0;
    bool m_shown = false, m_minimized = false, m_focus = false, m_fullScreen = false;
};

} // namespace

void HeadlessDesktopSize(int& width, int& height) {
    width = g_deskW.load();
    height = g_deskH.load();
}

std::unique_ptr<WindowBackend> MakeHeadlessBackend(const WindowDesc& desc) {
    return std::make_unique<HeadlessBackend>(desc);
}

void SetHeadless(bool on) { g_headlessChoice.store(on ? 1 : 0); }
bool IsHeadless() {
    int c = g_headlessChoice.load();
    // SetHeadless stores only 0 or 1, so once it has been called the environment is not asked
    // again.
    return c < 0 ? EnvHeadless() : c == 1;
}
void SetHeadlessDesktopSize(int width, int height) {
    g_deskW.store(width);
    g_deskH.store(height);
}

} // namespace plat
