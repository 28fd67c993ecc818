/*
 * Raises modal boxes, returns the id of the answering button, and writes log lines to stderr.
 * MessageBox tries an installed handler first, then stderr when there is no display, then an SDL
 * box. The handler receives the code-page bytes unchanged, while stderr and SDL get UTF-8. The
 * handler is guarded by a mutex; the switch for wanted texts is a separate atomic that MessageBox
 * itself does not consult.
 */
#include "platform/window/MessageBox.h"
#include "platform/window/MessageBoxText.h"

#include "platform/text/Codepage.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace plat {
namespace {
std::mutex g_lock;
MessageBoxHandler g_handler;
std::atomic<bool> g_textsWanted{true};

// The two SDL drivers without a screen win over DISPLAY and WAYLAND_DISPLAY, and an empty display
// variable counts as unset.
bool HaveDisplay() {
    const char* drv = std::getenv("SDL_VIDEODRIVER");
    if (drv && (std::strcmp(drv, "dummy") == 0 || std::strcmp(drv, "offscreen") == 0))
        return false;
    const char* disp = std::getenv("DISPLAY");
    const char* way = std::getenv("WAYLAND_DISPLAY");
    return (disp && *disp) || (way && *way);
}
} // namespace

void SetMessageBoxTextsWanted(bool wanted) { g_textsWanted.store(wanted, std::memory_order_relaxed); }

bool MessageBoxTextsWanted() { return g_textsWanted.load(std::memory_order_relaxed); }

void SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard<std::mutex> g(g_lock);
    g_handler = std::move(handler);
}

int MessageBox(std::string_view title, std::string_view text, unsigned flags) {
    MessageBoxHandler h;
    {
        std::lock_guard<std::mutex> g(g_lock);
        // Copied under the lock and called after its release, so a handler may raise another box
        // or replace itself without deadlocking.
        h = g_handler;
    }
    if (h)
        return h(std::string(title), std::string(text), flags);

    std::string t = codepage::ToUtf8(title), m = codepage::ToUtf8(text);
    // The low four bits choose the buttons and the next four the icon: 0x34 is MB_YESNO with
    // MB_ICONWARNING.
    unsigned buttons = flags & 0xF;
    int first = buttons == MB_YESNO ? IDYES : IDOK;
    if (!HaveDisplay()) {
        std::fprintf(stderr, "[%s] %s\n", t.c_str(), m.c_str());
        return first;
    }
    SDL_MessageBoxButtonData data[2];
    int count = 1;
    if (buttons == MB_YESNO) {
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
        data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
        count = 2;
    } else if (buttons == MB_OKCANCEL) {
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
        data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
        count = 2;
    } else {
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
                   "OK"};
    }
    Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
    // The icon is compared as a whole value, since MB_ICONWARNING (0x30) also contains the bit of
    // MB_ICONERROR (0x10).
    if ((flags & 0xF0) == MB_ICONERROR)
        kind = SDL_MESSAGEBOX_ERROR;
    else if ((flags & 0xF0) == MB_ICONWARNING)
        kind = SDL_MESSAGEBOX_WARNING;
    SDL_MessageBoxData box{kind, nullptr, t.c_str(), m.c_str(), count, data, nullptr};
    int pressed = first;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        std::fprintf(stderr, "[%s] %s\n", t.c_str(), m.c_str());
        return first;
    }
    // SDL gives -1 when the box is closed without a button: two-button boxes then answer No or
    // Cancel, the single-button box OK.
    return pressed < 0 ? (count == 2 ? data[1].buttonid : first) : pressed;
}

bool DebugOutputOn() {
    // The environment is read once, on the first call; later changes have no effect.
    static const bool on = std::getenv("VELMERIA_DEBUG") != nullptr;
    return on;
}

void LogLine(std::string_view text) { std::fprintf(stderr, "%s\n", codepage::ToUtf8(text).c_str()); }

void DebugOutput(std::string_view text) {
    if (DebugOutputOn())
        std::fprintf(stderr, "%s\n", codepage::ToUtf8(text).c_str());
}

} // namespace plat
