#pragma once
/// The client's one native window and its message queue: SDL2 on a display, or a headless backend
/// (SDL_VIDEODRIVER=dummy/offscreen, VELMERIA_HEADLESS=1 or plat::SetHeadless) for tests and
/// servers. Input arrives as the original's window messages, with its message ids and virtual keys.
#include "platform/window/Input.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Window;
struct KeySnapshot;

/// The input method's candidate list as its context holds it. Only the in-memory backend has one:
/// SDL reports no candidates, and the system input method shows its own list at the caret.
struct ImeCandidateList {
    std::vector<std::u16string> items;
    int selection = 0;
    int pageSize = 9;
};

/// One queued window message. `text` carries the input method's composition or result string,
/// `candidates` the list a candidate notification opens or changes.
struct Message {
    Window* window = nullptr;
    uint32_t message = 0;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
    uint32_t time = 0;
    std::u16string text;
    std::shared_ptr<const ImeCandidateList> candidates;
    /// The keyboard as it was when input made this message (null for other messages).
    std::shared_ptr<const KeySnapshot> keys;
};

/// The window procedure: (window, message, wparam, lparam) -> result.
using WindowProc = std::function<intptr_t(Window*, uint32_t, uintptr_t, intptr_t)>;

struct WindowDesc {
    std::string title;             ///< code-page bytes
    int x = 0, y = 0;              ///< top-left corner on the desktop
    int width = 640, height = 480; ///< client area
    WindowProc proc;
};

/// Chooses the headless backend for every window created afterwards (tests). By default the
/// environment decides: SDL_VIDEODRIVER=dummy|offscreen or VELMERIA_HEADLESS=1 mean headless.
void SetHeadless(bool on);
bool IsHeadless();
/// Desktop size: the display's current mode, or the headless desktop (1920 x 1080 unless set).
bool DesktopSize(int& width, int& height);
void SetHeadlessDesktopSize(int width, int height);

class Window {
  public:
    /// Creates the window (hidden) and sends it WM_CREATE; null and an error text on failure.
    static std::unique_ptr<Window> Create(const WindowDesc& desc, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // --- message queue ---
    /// Takes the next message (system events are fetched first); false when the queue is empty.
    bool PeekMessage(Message& out);
    /// Hands a message to the window procedure.
    intptr_t Dispatch(const Message& msg);
    void PostMessage(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0, std::u16string text = {});
    intptr_t SendMessage(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);
    /// What the system does with a message the procedure does not handle itself.
    intptr_t DefaultProc(uint32_t message, uintptr_t wparam, intptr_t lparam);

    // --- input as the system would deliver it (tests, and the SDL backend itself) ---
    /// A key press or release by virtual key; `extended` marks the right-hand and arrow-block keys.
    void InjectKey(int vk, bool down, bool extended = false);
    /// Typed text (UTF-8): character messages in the code page, or input-method result.
    void InjectText(const std::string& utf8);
    /// Input-method composition in progress (UTF-8); empty ends the composition.
    void InjectComposition(const std::string& utf8, int cursor);
    /// The input method opens or changes its candidate list (UTF-8 texts); an empty list closes it.
    void InjectCandidates(const std::vector<std::string>& utf8, int selection, int pageSize = 9);
    /// A key the input method takes: a key-down of VK_PROCESSKEY whose scan code names the key.
    void InjectImeKey(int vk);
    /// Pointer position in the window's pixels; in full screen those are the desktop's, over
    /// which the frame is stretched, and the message carries the position in the frame.
    void InjectMouseMove(int x, int y);
    /// button 0 left, 1 right, 2 middle.
    void InjectMouseButton(int button, bool down);
    void InjectWheel(int notches);
    /// The user pressed the window's close button.
    void InjectClose();
    /// The system lost what the client area showed (uncovered, shown, restored, resized) and asks
    /// for it again: WM_PAINT, and the next frame shown again is handed over whole.
    void InjectExposed();
    void InjectFocus(bool gained);

    // --- window state ---
    void Show();
    void Minimize();
    void Maximize();
    void Restore();
    bool IsMinimized() const;
    bool HasFocus() const;
    void SetFocus();
    /// Full screen on the desktop's own mode (presented frames are scaled to it), or back.
    void SetFullScreen(bool on);
    void GetPosition(int& x, int& y) const;
    void GetClientSize(int& width, int& height) const;
    /// Destroys the native window and sends WM_DESTROY once.
    void Destroy();
    bool IsDestroyed() const;

    // --- cursor ---
    /// Pointer position in client coordinates, as of the last mouse message fetched.
    void GetCursorPos(int& x, int& y) const;
    void ShowCursor(bool show);
    bool IsCursorShown() const;
    /// Confines the pointer to the client area (or frees it).
    void ClipCursor(bool clip);
    bool IsCursorClipped() const;
    /// Shows the system arrow as the pointer.
    void UseSystemArrow();

    // --- input method ---
    void SetTextInputRect(int x, int y, int width, int height);
    /// Text input (and the input method) on or off: off while no edit control has the focus.
    void EnableTextInput(bool on);
    bool IsTextInputEnabled() const;
    void CancelComposition();
    /// The input context as of the message being dispatched: the composition and its cursor,
    /// the last result, and the candidate list (false when none is open).
    std::u16string ImeCompositionString() const;
    int ImeCursorPos() const;
    std::u16string ImeResultString() const;
    bool ImeCandidates(ImeCandidateList& out) const;

    // --- presentation ---
    /// Shows a 32-bit 0xAARRGGBB frame in the client area, scaled to it when the sizes differ.
    /// `waitForVerticalBlank` shows it in step with the display: the display's own wait where it
    /// gives one, else the clock paces frames to the display mode's refresh rate (60 Hz when it is
    /// unknown). A headless window and the dummy and off-screen drivers never wait.
    void Present(const uint32_t* argb, int width, int height, int pitchPixels, bool waitForVerticalBlank = false);
    /// Shows the last presented frame once more, waiting as Present would. The system is handed
    /// the frame again only where the window lost it (InjectExposed, Show, Restore, full screen);
    /// otherwise it still shows it and nothing is copied. False when no frame was presented yet.
    bool PresentAgain(bool waitForVerticalBlank = false);
    /// The last frame given to Present (headless and real), for tests and screenshots.
    const std::vector<uint32_t>& LastFrame(int& width, int& height) const;
    /// Number of frames presented, those presented again among them.
    uint64_t FrameCount() const;
    /// Number of frames handed to the system's window: a frame shown again that the window
    /// still shows is not.
    uint64_t HandedOverCount() const;

    struct Impl;

  private:
    explicit Window(std::unique_ptr<Impl> impl);
    void ToFrame(int& x, int& y) const;
    /// Gives the system lastFrame to show.
    void HandOverLastFrame(bool waitForVerticalBlank);
    /// Counts a frame shown (presented or presented again).
    void FrameShown();
    void UpdateImeContext(const Message& msg);
    /// Posts a message made by input, carrying the keyboard's state as of now.
    void PostInput(uint32_t message, uintptr_t wparam, intptr_t lparam);
    std::unique_ptr<Impl> m_impl;
};

/// The system clipboard's text, in the code page (headless: a clipboard of this process). Text
/// from other programs is foreign: it ends at its first NUL, is cut at kClipboardLimit bytes of
/// UTF-8, and characters that do not convert become '?'.
void SetClipboardText(std::string_view codePageText);
std::string GetClipboardText();
constexpr size_t kClipboardLimit = 1 << 20;
/// Puts raw UTF-8 bytes on the headless clipboard, as another program might (tests).
void SetForeignClipboardText(std::string_view utf8);

/// The user's language as the primary language id of the original's language numbers (0x12
/// Korean, 0x11 Japanese, 0x04 Chinese, 0x07 German, 0x09 English, ...), from LC_ALL, LC_MESSAGES
/// or LANG; 0x09 when the locale names none we know.
uint16_t UserLanguageId();

/// Milliseconds (plat::TimeMs) at which the first frame of the process was presented; 0 before.
uint32_t FirstPresentTimeMs();

} // namespace plat
