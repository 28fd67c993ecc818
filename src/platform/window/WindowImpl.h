#pragma once
/// Inside of plat::Window: the message queue and input translation shared by both backends, and
/// the backend interface (SDL2 or headless). Only the platform layer includes this.
#include "platform/window/Window.h"

#include <array>
#include <deque>
#include <memory>
#include <mutex>

namespace plat {

void SetKeyDown(int vk, bool down);
void ReleaseAllKeys();

/// The whole keyboard's state at one moment, carried by the input messages made at that moment.
struct KeySnapshot {
    std::array<uint16_t, 256> keys{};
};
/// The live state as a snapshot (shared by every message made before the next change).
std::shared_ptr<const KeySnapshot> TakeKeySnapshot();
/// While alive, KeyState on this thread answers from `keys` (null keeps what an outer dispatch
/// set); a modal loop's nested dispatch restores the outer message's state when it returns.
class ScopedDispatchedKeys {
  public:
    explicit ScopedDispatchedKeys(const KeySnapshot* keys);
    ~ScopedDispatchedKeys();
    ScopedDispatchedKeys(const ScopedDispatchedKeys&) = delete;
    ScopedDispatchedKeys& operator=(const ScopedDispatchedKeys&) = delete;

  private:
    const KeySnapshot* m_previous;
};

/// What a window needs of the system.
class WindowBackend {
  public:
    virtual ~WindowBackend() = default;
    /// Turns pending system events into window input (calls the Window::Inject* functions).
    virtual void Pump(Window& w) = 0;
    virtual void Show() = 0;
    virtual void Minimize() = 0;
    virtual void Maximize() = 0;
    virtual void Restore() = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool HasFocus() const = 0;
    virtual void SetFocus() = 0;
    virtual void SetFullScreen(bool on) = 0;
    virtual void GetPosition(int& x, int& y) const = 0;
    virtual void GetClientSize(int& w, int& h) const = 0;
    virtual void Destroy() = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual void ClipCursor(bool clip) = 0;
    virtual void UseSystemArrow() = 0;
    virtual void SetTextInputRect(int x, int y, int w, int h) = 0;
    virtual void EnableTextInput(bool on) = 0;
    virtual void CancelComposition() = 0;
    virtual void Present(const uint32_t* argb, int w, int h, int pitch, bool waitForVerticalBlank) = 0;
    /// Waits as a Present would, for a frame the window shows already.
    virtual void WaitAsPresent(bool waitForVerticalBlank) { (void)waitForVerticalBlank; }
    /// A test said the window gained or lost the focus (the headless window keeps it).
    virtual void OnInjectedFocus(bool /*gained*/) {}
};

std::unique_ptr<WindowBackend> MakeSdlBackend(const WindowDesc& desc, std::string* error);
std::unique_ptr<WindowBackend> MakeHeadlessBackend(const WindowDesc& desc);
void HeadlessDesktopSize(int& width, int& height);

struct Window::Impl {
    std::unique_ptr<WindowBackend> backend;
    bool headless = true;
    WindowProc proc;
    std::recursive_mutex lock; // posts may come from other threads
    std::deque<Message> queue;
    bool destroyed = false;
    bool cursorShown = true, cursorClipped = false;
    int cursorX = 0, cursorY = 0;
    bool composing = false;
    // The input context, updated as its messages are dispatched.
    std::u16string imeComposition, imeResult;
    int imeCursor = 0;
    bool candidatesOpen = false;
    bool candidatesPosted = false; // the in-memory input method's own view
    ImeCandidateList candidates;
    bool textInput = true;
    bool fullScreen = false;
    bool altAlone = false; // Alt went down and no other key since: its release opens the key menu
    std::vector<uint32_t> lastFrame;
    int lastW = 0, lastH = 0;
    int frameW = 0, frameH = 0; // the game's frame: the window's size, then what it presents
    uint64_t frames = 0, handedOver = 0;
    /// The system no longer shows lastFrame (or never did): a frame shown again is handed over.
    bool shownFrameLost = true;
    uint64_t closeAfterFrames = 0; // test hook from the environment, 0 = off
};

} // namespace plat
