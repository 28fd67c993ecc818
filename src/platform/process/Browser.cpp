// The system host: pages open in the desktop's browser; frames and address bars exist only as
// the state the client keeps of them.
#include "platform/process/Browser.h"

#include "platform/window/MessageBox.h"
#include "platform/process/Process.h"
#include "platform/window/Window.h"

namespace plat::browser {
namespace {

class OuterFrame : public Frame {
  public:
    OuterFrame(Frame* parent, int w, int h) : m_parent(parent), m_w(w), m_h(h) {}
    void Show(bool show) override { m_visible = show; }
    bool IsVisible() const override { return m_visible; }
    void GetClientSize(int& width, int& height) const override {
        width = m_w;
        height = m_h;
    }
    Frame* Parent() const override { return m_parent; }

  private:
    Frame* m_parent;
    int m_w, m_h;
    bool m_visible = false;
};

class OuterAddressBar : public AddressBar {
  public:
    void SetText(const std::string& text) override { m_text = text; }
    std::string GetText() const override { return m_text; }
    void Show(bool) override {}
    void Resize(int, int) override {}
    // The desktop's browser has an address bar of its own: ours takes no room.
    int ClientHeight() const override { return 0; }

  private:
    std::string m_text;
};

/// Hands each address to the desktop's browser. It cannot see where that browser goes next, so
/// it never reports a current address.
class OuterControl : public Control {
  public:
    bool Attach(Frame*, int width, int height) override {
        m_w = width;
        m_h = height;
        return true;
    }
    void Detach() override {}
    bool Navigate(const std::string& url) override { return plat::OpenUrl(url); }
    bool GetLocationUrl(std::string&) const override { return false; }
    int GetWidth() const override { return m_w; }
    int GetHeight() const override { return m_h; }
    void PutWidth(int width) override { m_w = width; }
    void PutHeight(int height) override { m_h = height; }
    void PutTop(int) override {}
    void PutVisible(bool) override {}
    void Stop() override {}
    void Quit() override {}

  private:
    int m_w = 0, m_h = 0;
};

class SystemHost : public Host {
  public:
    std::unique_ptr<Control> CreateControl(std::string&) override { return std::make_unique<OuterControl>(); }
    std::unique_ptr<Frame> CreateFrame(Frame* parent, bool, int, int, int width, int height,
                                       const std::string&) override {
        return std::make_unique<OuterFrame>(parent, width, height);
    }
    std::unique_ptr<AddressBar> CreateAddressBar(Frame*, int, int) override {
        return std::make_unique<OuterAddressBar>();
    }
    // Pages show outside the client: the game's own pointer stays in charge.
    bool IsPointerOverMainWindow() const override { return true; }
    void ShowSystemCursor(bool) override {}
    void ScreenSize(int& width, int& height) const override {
        if (!plat::DesktopSize(width, height)) {
            width = 1024;
            height = 768;
        }
    }
};

Host* g_host = nullptr;

} // namespace

Host& GetHost() {
    static SystemHost system;
    return g_host ? *g_host : system;
}

void SetHost(Host* host) { g_host = host; }

} // namespace plat::browser
