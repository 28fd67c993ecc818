#pragma once
/// Hosted web pages: the page control, the frame window that holds it and its address bar, as
/// the client's browser host drives them. This system has no browser to embed: the system host
/// opens each page the user asks to see in the desktop's browser (xdg-open) and reports what it
/// cannot observe (the page's current address) as unknown. Tests install a scriptable host.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat::browser {

/// A frame window holding a page control; its address is the handle the browsers are kept by.
class Frame {
  public:
    virtual ~Frame() = default;
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
    virtual void GetClientSize(int& width, int& height) const = 0;
    virtual Frame* Parent() const = 0;
    virtual void UpdateWindow() {}
};

/// The address bar of a frame (a drop-down box in a strip at its top).
class AddressBar {
  public:
    virtual ~AddressBar() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
    virtual void Show(bool show) = 0;
    virtual void Resize(int width, int height) = 0;
    /// Client height of the strip.
    virtual int ClientHeight() const = 0;

    /// What a key message (message, virtual key) of the bar's edit field answers: -1 hands it on
    /// to the field itself.
    using KeyProc = std::function<intptr_t(uint32_t message, uintptr_t key)>;
    /// The procedure the field's key messages go to first.
    void SetKeyProc(KeyProc proc) { m_keyProc = std::move(proc); }
    /// A key message the field received; true when the procedure took it.
    bool OnKey(uint32_t message, uintptr_t key) const { return m_keyProc && m_keyProc(message, key) != -1; }

  private:
    KeyProc m_keyProc;
};

/// The page control. Addresses cross this boundary in UTF-8.
class Control {
  public:
    virtual ~Control() = default;
    /// Puts the control into a frame at a size and starts reporting its events; false when the
    /// control refuses.
    virtual bool Attach(Frame* frame, int width, int height) = 0;
    virtual void Detach() = 0;
    /// False when the control refused the address.
    virtual bool Navigate(const std::string& url) = 0;
    /// False when the control cannot tell its current address.
    virtual bool GetLocationUrl(std::string& url) const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void PutWidth(int width) = 0;
    virtual void PutHeight(int height) = 0;
    virtual void PutTop(int top) = 0;
    virtual void PutVisible(bool visible) = 0;
    virtual void Stop() = 0;
    virtual void Quit() = 0;
    /// A page asks for a new window: the handler gets its address and may cancel the request.
    std::function<void(const std::string& url, bool& cancel)> onNewWindow;
};

/// The system's services for hosted pages.
class Host {
  public:
    virtual ~Host() = default;
    /// None, with the system's reason, when no control can be made.
    virtual std::unique_ptr<Control> CreateControl(std::string& error) = 0;
    /// A top-level frame (owned by the main window) or a child frame of parent, at (x, y).
    virtual std::unique_ptr<Frame> CreateFrame(Frame* parent, bool child, int x, int y, int width, int height,
                                               const std::string& title) = 0;
    virtual std::unique_ptr<AddressBar> CreateAddressBar(Frame* frame, int width, int height) = 0;
    /// True while the pointer is over the client's main window (not over a hosted frame).
    virtual bool IsPointerOverMainWindow() const = 0;
    /// Shows the system arrow (or hides it again) where the game draws its own pointer.
    virtual void ShowSystemCursor(bool show) = 0;
    virtual void ScreenSize(int& width, int& height) const = 0;
};

/// The host in use: the system host unless a test installed one (nullptr restores it).
Host& GetHost();
void SetHost(Host* host);

} // namespace plat::browser
