// The real window: SDL2 video, events and a streaming texture for the presented frames.
#include "platform/text/Codepage.h"
#include "platform/time/FramePacer.h"
#include "platform/window/WindowImpl.h"

#include <SDL.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace plat {
namespace {

// Opens a real SDL2 window, turns SDL's events into window input and shows finished frames through
// a renderer and a streaming texture. Video starts once per process, on first need; the window
// factory, the desktop size and the clipboard helpers all pass through that step and share its
// result. On the way in, Pump drains SDL's queue and passes what it recognises to the Window as
// Inject* calls or posted messages. On the way out, Present makes the renderer and texture when
// they are lacking, uploads the frame and paces it. The pacing values are set along with the
// renderer, so WaitAsPresent does nothing before then.
std::once_flag g_initOnce;
bool g_videoOk = false;
std::string g_videoError;

// An unset variable and an empty one give the same result, so DISPLAY="" counts as no display.
std::string EnvText(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

/// The display the environment names, as a user would recognise it in a message.
std::string NamedDisplay(const std::string& driver, const std::string& x11, const std::string& wayland) {
    // A driver named outright takes precedence, because SDL then opens that one whatever the
    // display variables say.
    if (!driver.empty())
        return "of the video driver \"" + driver + "\" (SDL_VIDEODRIVER)";
    // With ":0" and "wayland-0" set, this builds: ":0" (DISPLAY) or "wayland-0" (WAYLAND_DISPLAY).
    // The separator carries the second name's opening quote.
    std::string named;
    if (!x11.empty())
        named = "\"" + x11 + "\" (DISPLAY)";
    if (!wayland.empty())
        named += (named.empty() ? "\"" : " or \"") + wayland + "\" (WAYLAND_DISPLAY)";
    return named;
}

// Only the display the user's environment names is opened: left to itself, SDL goes on from a
// display it cannot reach to its off-screen driver, and the client would run unseen at full speed.
// Running without a display is asked for (VELMERIA_HEADLESS, or the dummy or off-screen driver)
// and takes the headless backend, which never comes here.
bool InitVideo(std::string* error) {
    // The outcome is final for the process: after a failure, later callers get the stored error
    // and no second attempt is made. call_once also makes a second thread wait until the result is
    // written. The hints are set before SDL_InitSubSystem because the video driver reads them
    // while starting.
    std::call_once(g_initOnce, [] {
        // The client decides itself what closing its last window means.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // SDL keeps the input method's native candidate window hidden unless asked, and the client
        // gets no candidate list from SDL to draw itself.
        SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
        // Compositions longer than SDL's 32-byte event arrive whole.
        SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
        const std::string driver = EnvText("SDL_VIDEODRIVER"), x11 = EnvText("DISPLAY"),
                          wayland = EnvText("WAYLAND_DISPLAY");
        // With SDL_VIDEODRIVER set, no driver hint is given and SDL follows the variable by
        // itself.
        if (driver.empty()) {
            if (x11.empty() && wayland.empty()) {
                g_videoError = "no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set "
                               "(VELMERIA_HEADLESS=1 runs without one)";
                return;
            }
            // SDL's own order: X11 first where both are named.
            std::string drivers = x11.empty() ? "" : "x11";
            // The hint is a comma-separated list tried in order: both variables set gives
            // "x11,wayland", only the second gives "wayland". Drivers not on the list are not
            // tried.
            if (!wayland.empty())
                drivers += drivers.empty() ? "wayland" : ",wayland";
            SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            // SDL_GetError is copied at once, since a later SDL call may replace its text.
            g_videoError = "cannot open the display " + NamedDisplay(driver, x11, wayland) + ": " + SDL_GetError();
            return;
        }
        g_videoOk = true;
    });
    if (!g_videoOk && error)
        *error = g_videoError;
    return g_videoOk;
}

struct KeyMap {
    SDL_Scancode sc;
    int vk;
    bool extended;
};
// Keys whose codes do not run in step with SDL's scancodes; VirtualKey computes the regular runs
// and looks here last. The flag matters where two keys share a code: both Enter keys give
// VK_RETURN, and only `extended` tells the keypad's from the main one.
const KeyMap kKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, false},
    {SDL_SCANCODE_TAB, VK_TAB, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, false},
    {SDL_SCANCODE_F11, VK_F11, false},
    {SDL_SCANCODE_F12, VK_F12, false},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, true},
    {SDL_SCANCODE_HOME, VK_HOME, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, true},
    {SDL_SCANCODE_END, VK_END, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, true},
    {SDL_SCANCODE_UP, VK_UP, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, true},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, false},
    {SDL_SCANCODE_APPLICATION, VK_APPS, true},
    {SDL_SCANCODE_LCTRL, VK_LCONTROL, false},
    {SDL_SCANCODE_LSHIFT, VK_LSHIFT, false},
    {SDL_SCANCODE_LALT, VK_LMENU, false},
    {SDL_SCANCODE_LGUI, VK_LWIN, true},
    {SDL_SCANCODE_RCTRL, VK_RCONTROL, true},
    {SDL_SCANCODE_RSHIFT, VK_RSHIFT, false},
    {SDL_SCANCODE_RALT, VK_RMENU, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, true},
    {SDL_SCANCODE_LANG1, VK_HANGUL, false},
    {SDL_SCANCODE_LANG2, VK_HANJA, false},
};

// Maps the key's physical position, not the character printed on it, so the result does not change
// with the keyboard layout. Runs that are consecutive on both sides are computed by offset:
// SDL_SCANCODE_C lies two after SDL_SCANCODE_A, which gives 'A' + 2 = 'C'. `extended` is written
// on every path, and 0 means the key has no counterpart.
int VirtualKey(SDL_Scancode sc, bool& extended) {
    extended = false;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return 'A' + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return '1' + (sc - SDL_SCANCODE_1);
    // SDL orders the digit row 1 to 9 and then 0, whereas the character codes start at '0', so
    // zero cannot join the run above.
    if (sc == SDL_SCANCODE_0)
        return '0';
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return VK_F1 + (sc - SDL_SCANCODE_F1);
    // The keypad has the same order, 1 to 9 and then 0; its zero is in the table.
    // SDL_SCANCODE_KP_3 gives VK_NUMPAD0 + 1 + 2, the code for keypad 3.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
    for (const auto& k : kKeys) {
        if (k.sc == sc) {
            extended = k.extended;
            return k.vk;
        }
    }
    return 0;
}

class SdlBackend final : public WindowBackend {
  public:
    ~SdlBackend() override { Destroy(); }

    // The window starts hidden and stays so until Show. On failure m_window remains null, which
    // Destroy accepts, so the half-made backend can simply be deleted.
    bool Open(const WindowDesc& d, std::string* error) {
        std::string title = codepage::ToUtf8(d.title);
        m_window = SDL_CreateWindow(title.c_str(), d.x, d.y, d.width, d.height, SDL_WINDOW_HIDDEN);
        if (!m_window) {
            if (error)
                *error = SDL_GetError();
            return false;
        }
        // Kept so that Pump can ignore window events that belong to another window.
        m_id = SDL_GetWindowID(m_window);
        return true;
    }

    // Handles events in the order SDL queued them and returns when the queue is empty. Each
    // translated event goes through the Window, so real input takes the same route as input
    // injected by tests.
    void Pump(Window& w) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: // a signal asked the program to end
                // The close button arrives separately as SDL_WINDOWEVENT_CLOSE. Since InitVideo
                // turned off quitting on the last window's close, one click does not cause this
                // event as well.
                w.PostMessage(WM_CLOSE, 0, 0);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool ext = false;
                int vk = VirtualKey(e.key.keysym.scancode, ext);
                // Keys without a virtual key are dropped here, as 0 is no valid code.
                if (vk)
                    w.InjectKey(vk, e.type == SDL_KEYDOWN, ext);
                break;
            }
            case SDL_TEXTINPUT: {
                // Alt combinations arrive as system characters from the key itself.
                bool alt = (AsyncKeyState(VK_MENU) & 0x8000) != 0,
                     ctrl = (AsyncKeyState(VK_CONTROL) & 0x8000) != 0;
                // Ctrl and Alt together is the Windows form of AltGr, which types real characters,
                // so that text is let through; text with Alt alone is dropped, or the key would
                // count twice.
                if (!alt || ctrl)
                    w.InjectText(e.text.text);
                break;
            }
            case SDL_TEXTEDITING:
                w.InjectComposition(e.edit.text, e.edit.start);
                break;
            case SDL_TEXTEDITING_EXT:
                w.InjectComposition(e.editExt.text ? e.editExt.text : "", e.editExt.start);
                // The extended event's text is allocated by SDL and belongs to whoever takes the
                // event. It may be freed only after InjectComposition has read it; SDL_free
                // accepts null.
                SDL_free(e.editExt.text);
                break;
            case SDL_MOUSEMOTION:
                w.InjectMouseMove(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Side buttons and others beyond these three become -1 and produce no message.
                int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                        : e.button.button == SDL_BUTTON_RIGHT  ? 1
                        : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                               : -1;
                if (b >= 0)
                    w.InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL: {
                int y = e.wheel.y;
                // With "natural" scrolling SDL reports the sign reversed: a flipped y of -1
                // becomes 1 here. A purely sideways scroll has y = 0 and sends nothing.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                    y = -y;
                if (y)
                    w.InjectWheel(y);
                break;
            }
            case SDL_RENDER_DEVICE_RESET:
                // The renderer's textures are gone with the device: the frame's is made again.
                if (m_texture)
                    SDL_DestroyTexture(m_texture);
                // The null sends the next Present down its creation path instead of to a destroyed
                // texture. InjectExposed is needed too: without it PresentAgain would assume the
                // window still shows the frame and hand nothing over.
                m_texture = nullptr;
                w.InjectExposed();
                break;
            case SDL_RENDER_TARGETS_RESET:
                // Here the texture itself survives and only contents are lost, so handing the
                // frame over again is enough.
                w.InjectExposed();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != m_id)
                    break;
                switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    w.InjectClose();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // Stored before the message goes out, so that HasFocus already agrees when the
                    // focus change is handled.
                    m_focus = true;
                    w.InjectFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    m_focus = false;
                    w.InjectFocus(false);
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    w.PostMessage(WM_MOVE, 0, MakeLParam(e.window.data1, e.window.data2));
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // SIZE_CHANGED follows size changes made by the program as well as by the
                    // user, so a switch to or from full screen also ends up here and the frame is
                    // drawn again at the new size.
                    w.InjectExposed();
                    break;
                case SDL_WINDOWEVENT_ENTER:
                    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message
                    // that caused it in the high word.
                    w.PostMessage(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE));
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    // The pointer left the client area: as over the frame, the system arrow shows.
                    w.PostMessage(WM_SETCURSOR, 0, MakeLParam(HTNOWHERE, WM_MOUSEMOVE));
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // A wparam of 1 is SIZE_MINIMIZED; the 0 sent on restore is SIZE_RESTORED,
                    // which carries the client size along.
                    w.PostMessage(WM_SIZE, 1, 0);
                    break;
                case SDL_WINDOWEVENT_RESTORED: {
                    int cw, ch;
                    GetClientSize(cw, ch);
                    w.PostMessage(WM_SIZE, 0, MakeLParam(cw, ch));
                    w.InjectExposed();
                    break;
                }
                default:
                    break;
                }
                break;
            default:
                break;
            }
        }
    }

    void Show() override {
        SDL_ShowWindow(m_window);
        SDL_RaiseWindow(m_window);
    }
    void Minimize() override { SDL_MinimizeWindow(m_window); }
    void Maximize() override { SDL_RestoreWindow(m_window); } // the window has a fixed size: show it as it is
    void Restore() override { SDL_RestoreWindow(m_window); }
    bool IsMinimized() const override { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0; }
    bool HasFocus() const override {
        // Either source is enough. SDL's flag can be set before the matching event has been
        // pumped, and m_focus stays true after a loss until Pump reads the event, so the answer
        // turns false only when both agree.
        return m_focus || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    }
    void SetFocus() override {
        SDL_RaiseWindow(m_window);
        SDL_SetWindowInputFocus(m_window);
    }
    void SetFullScreen(bool on) override {
        SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    void GetPosition(int& x, int& y) const override { SDL_GetWindowPosition(m_window, &x, &y); }
    void GetClientSize(int& w, int& h) const override { SDL_GetWindowSize(m_window, &w, &h); }
    // Children go before their owners: texture, renderer, window. Clearing the pointers makes a
    // second call harmless, which is needed because the destructor calls this again after an
    // explicit Destroy.
    void Destroy() override {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_window)
            SDL_DestroyWindow(m_window);
        m_texture = nullptr;
        m_renderer = nullptr;
        m_window = nullptr;
    }
    void ShowCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
    void ClipCursor(bool clip) override {
        // Can be called after Destroy, when there is no window left to grab the pointer for.
        if (m_window)
            SDL_SetWindowMouseGrab(m_window, clip ? SDL_TRUE : SDL_FALSE);
    }
    void UseSystemArrow() override {
        // Made on first use and kept, because SDL goes on using the cursor object for as long as
        // it is the current one.
        if (!m_arrow)
            m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        if (m_arrow)
            SDL_SetCursor(m_arrow);
    }
    void SetTextInputRect(int x, int y, int w, int h) override {
        SDL_Rect r{x, y, w, h};
        SDL_SetTextInputRect(&r);
    }
    void CancelComposition() override { SDL_ClearComposition(); }
    void EnableTextInput(bool on) override {
        // While text input is stopped SDL sends neither text nor composition events; key events
        // still arrive.
        if (on)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    // Uploads one frame, draws it over the whole window and shows it. The renderer is made here
    // rather than in Open, so a window that never presents has none. If the window is gone, or the
    // renderer or texture cannot be made, the call returns without showing anything, and the next
    // call tries again.
    void Present(const uint32_t* argb, int w, int h, int pitch, bool waitForVerticalBlank) override {
        if (!m_window)
            return;
        if (!m_renderer && !CreateRenderer())
            return;
        // The texture is reused while the frame size stays the same. The window's size plays no
        // part, since SDL_RenderCopy does the scaling.
        if (!m_texture || w != m_texW || h != m_texH) {
            if (m_texture)
                SDL_DestroyTexture(m_texture);
            m_texture =
                SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            m_texW = w;
            m_texH = h;
            if (!m_texture)
                return;
        }
        // SDL wants the row length in bytes, the caller gives it in pixels: 640 pixels of 4 bytes
        // make 2560.
        SDL_UpdateTexture(m_texture, nullptr, argb, pitch * 4);
        SDL_RenderClear(m_renderer);
        // Null rectangles stretch the whole texture over the whole output without keeping the
        // aspect ratio: 640 x 480 on 1920 x 1080 is enlarged 3 times across and 2.25 times down.
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        // Touched only when the wanted state differs from the current one, and only on a renderer
        // that was made with the wait. If SDL refuses, m_vsyncOn keeps the old value, so
        // PaceByClock still goes by what the renderer really does.
        if (m_vsync && waitForVerticalBlank != m_vsyncOn)
            m_vsyncOn = SDL_RenderSetVSync(m_renderer, waitForVerticalBlank ? 1 : 0) == 0 ? waitForVerticalBlank
                                                                                       : m_vsyncOn;
        // Paced before the frame is shown, so that the delay falls ahead of its appearance. At 60
        // Hz with the display waiting too, the clock runs at 61: a frame is due after about 16.4
        // ms, before the 16.7 ms blank, and the display sets the rhythm.
        if (waitForVerticalBlank && m_paced)
            PaceByClock();
        SDL_RenderPresent(m_renderer);
    }

    void WaitAsPresent(bool waitForVerticalBlank) override {
        // Nothing is presented, so no display's wait holds the frame: the clock does.
        if (waitForVerticalBlank && m_paced && m_renderer)
            m_pacer.Pace(m_refreshHz);
    }

  private:
    bool CreateRenderer() {
        // The renderer waits for the vertical blank where the display gives it one; one that
        // cannot is still made without.
        const Uint32 tries[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED,
                                SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_SOFTWARE};
        // Tries the best choice first and stops creating once one succeeds: accelerated comes
        // before software, and within each kind waiting comes before not waiting. Index -1 lets
        // SDL pick the first driver that supports the flags.
        for (Uint32 flags : tries)
            if (!m_renderer)
                m_renderer = SDL_CreateRenderer(m_window, -1, flags);
        if (!m_renderer)
            return false;
        SDL_RendererInfo info;
        // Read back from the renderer, since asking for the flag does not prove that it was
        // granted.
        m_vsync = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        m_vsyncOn = m_vsync;
        // Drivers without a display show nothing to keep step with.
        const char* driver = SDL_GetCurrentVideoDriver();
        // An unknown driver name counts as a real display, so its frames are paced.
        m_paced = !driver || (SDL_strcmp(driver, "dummy") != 0 && SDL_strcmp(driver, "offscreen") != 0);
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(m_window);
        // SDL reports a refresh rate of 0 when it does not know it. That case and both failures
        // end in the default rate below, which keeps the rate given to the pacer above zero.
        m_refreshHz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        if (m_refreshHz <= 0)
            m_refreshHz = FramePacer::kDefaultRefreshHz;
        return true;
    }
    /// The clock's pacing, for a display whose wait does not hold the frame (a virtual X server's
    /// vertical blank never comes). Where the renderer waits itself, the clock allows one frame a
    /// second more, so that it never holds a frame the display is already waiting for.
    void PaceByClock() { m_pacer.Pace(m_vsyncOn ? m_refreshHz + 1 : m_refreshHz); }

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    /// The renderer can wait for the vertical blank, and does now.
    bool m_vsync = false, m_vsyncOn = false;
    /// Frames asked to wait are paced by the clock too (not on drivers without a display).
    bool m_paced = false;
    int m_refreshHz = FramePacer::kDefaultRefreshHz;
    FramePacer m_pacer;
    SDL_Cursor* m_arrow = nullptr;
    Uint32 m_id = 0;
    int m_texW = 0, m_texH = 0;
    bool m_focus = false;
};

} // namespace

// May be asked before any window exists, hence the InitVideo call. It reads display 0, and on
// failure leaves width and height untouched.
bool SdlDesktopSize(int& width, int& height) {
    if (!InitVideo(nullptr))
        return false;
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) != 0)
        return false;
    width = m.w;
    height = m.h;
    return true;
}

bool SdlSetClipboard(const std::string& utf8) {
    if (!InitVideo(nullptr))
        return false;
    // Passed as a C string, so the text ends at its first NUL.
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

bool SdlGetClipboard(std::string& utf8) {
    if (!InitVideo(nullptr))
        return false;
    // SDL allocates the returned text, so it is copied and then released with SDL_free. An empty
    // clipboard gives an empty string rather than null, so true can come with no text.
    char* t = SDL_GetClipboardText();
    if (!t)
        return false;
    utf8 = t;
    SDL_free(t);
    return true;
}

// Either step can fail, starting video or creating the window. Both return null and, if `error` is
// given, leave the reason there; the unique_ptr cleans up a backend whose Open failed.
std::unique_ptr<WindowBackend> MakeSdlBackend(const WindowDesc& desc, std::string* error) {
    if (!InitVideo(error))
        return nullptr;
    auto b = std::make_unique<SdlBackend>();
    if (!b->Open(desc, error))
        return nullptr;
    return b;
}

} // namespace plat
