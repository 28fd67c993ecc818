/*
 * Makes the client's native window, pumps its messages once per frame and routes them from the
 * window procedure. The text-input object sees each message first; what it leaves goes to the
 * interface, the mouse, the device or the system's default handling. Activation messages keep one
 * shared activity flag, which also sets the process priority. Closing only raises the quit flag,
 * and the window itself is destroyed later by a separate call.
 */
#include "app/MainWnd.h"

#include "3dlib/3dDevice.h"
#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/OpeningMovie.h"
#include "mode/game/FrameTicks.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "platform/text/Codepage.h"
#include "platform/window/Input.h"
#include "platform/window/MessageBox.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateOptions.h"
#include "state/GameStateWindows.h"
#include "ui/WindowIds.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace plat;

// A view of the window that g_mainWndOwner owns; both are set on creation and cleared on closing.
plat::Window* g_mainWnd = nullptr;
std::string g_programFolder;
int g_isAppActive = 1;
int g_restorePending = 0;

namespace {
std::unique_ptr<plat::Window> g_mainWndOwner;

intptr_t Default(plat::Window* w, uint32_t msg, uintptr_t wp, intptr_t lp) {
    return w->DefaultProc(msg, wp, lp);
}

/// The input method's messages, once the text-input object has taken them: candidate and
/// key-stroke windows follow its state.
void ShowImeWindows() {
    CLanguage* lang = g_language;
    if (!lang)
        return;
    std::string texts[9];
    int record[4] = {};
    if (lang->GetCandidatePage(texts, record)) {
        UIWindow* wnd = g_windowMgr.GetWindow(kWndCandidate);
        if (!wnd)
            wnd = g_windowMgr.MakeWindow(kWndCandidate);
        // Both pointers lead to locals of this function, so they are valid only while the call
        // runs.
        if (wnd)
            wnd->SendMsg(nullptr, 65, reinterpret_cast<intptr_t>(texts), reinterpret_cast<intptr_t>(record),
                         0, 0);
    } else {
        g_windowMgr.DeleteWindow(kWndCandidate);
    }
    if (lang->GetKeyStrokeLength() != 0) {
        UIWindow* wnd = g_windowMgr.GetWindow(kWndKeyStroke);
        if (!wnd)
            wnd = g_windowMgr.MakeWindow(kWndKeyStroke);
        if (wnd)
            wnd->Invalidate();
    } else {
        g_windowMgr.DeleteWindow(kWndKeyStroke);
    }
}

bool LetterShortcutActive() {
    return g_optionState.IsLetterShortcutActive();
}

// Offers the key to one taker after another: opening movie, video window, window manager, chat
// shortcuts, focused window and last the text-input object. A taker that claims the key ends the
// chain, so the order of the tests is their priority. While the video window exists it gets every
// key the movie leaves.
intptr_t OnKeyDown(int key, intptr_t lparam) {
    if (g_openingMovie.OnKeyDown(key) == 0)
        return 0;
    if (UIWindow* video = g_windowMgr.GetWindow(kWndVideo)) {
        video->SendMsg(nullptr, 0, key, 0, 0, 0);
        return 0;
    }
    // 1 for a fresh press, 0 for the repeats of a held key.
    int firstPress = KeyWasDown(lparam) ? 0 : 1;
    if (g_windowMgr.OnKeyDown(key, lparam, firstPress))
        return 0;
    if (g_windowMgr.m_textInputEnabled == 0) {
        // The key is not typed: it must not reach the chat line either.
        g_windowMgr.ResetChatInputText();
        return 0;
    }
    if (g_windowMgr.IsChatEditFocused() && g_serviceType != 15 && g_windowMgr.UseShortcutKey(key, lparam))
        return 0;
    UIWindow* focus = g_windowMgr.GetFocus();
    // A reply of 3 from the focused window keeps the key from the text-input object; without a
    // focused window the key goes straight there.
    if ((!focus || focus->SendMsg(nullptr, 256, key, lparam, 0, 0) != 3) && g_language)
        g_language->OnKeyDown(key, lparam);
    // While letters act as shortcuts, the key just handled must not remain as text in the chat
    // line.
    if (LetterShortcutActive())
        g_windowMgr.ResetChatInputText();
    return 0;
}

intptr_t OnSysCommand(plat::Window* w, uintptr_t wp, intptr_t lp) {
    // The system uses the low four bits of the command itself, so they are masked before
    // comparing: 0xF012 is treated as 0xF010.
    switch (wp & 0xFFF0) {
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_RESTORE:
    case SC_MOUSEMENU:
    case SC_MONITORPOWER:
        // In full screen the window may not be moved, minimised or restored through the system
        // menu, so the command is swallowed.
        if (g_3dDevice.IsFullScreen())
            return 0;
        return Default(w, WM_SYSCOMMAND, wp, lp);
    case SC_CLOSE:
        return Default(w, WM_SYSCOMMAND, wp, lp);
    case SC_KEYMENU:
        // Alt+Space opens the system menu; Alt alone or Alt+letter must not enter a menu loop.
        if (lp == ' ')
            return Default(w, WM_SYSCOMMAND, wp, lp);
        return 0;
    // Commands not named above, such as maximising or sizing, are ignored.
    default:
        return 0;
    }
}
} // namespace

void ComputeMainWindowPosition(int desktopW, int desktopH, int& x, int& y) {
    int sw = g_displayState.m_screenWidth, sh = g_displayState.m_screenHeight;
    if (g_displayState.m_isFullScreen) {
        x = 0;
        y = 0;
        return;
    }
    // A 1024x768 window on a 1920x1080 desktop is centred at 448,156.
    int cx = (desktopW - sw) / 2, cy = (desktopH - sh) / 2;
    // A saved position is used only with the resolution it was saved at, and the centre stands in
    // for a missing option.
    if (g_displayState.m_savedResWidth == sw && g_displayState.m_savedResHeight == sh) {
        x = g_optionState.GetOptionValue("Window_XPos", cx);
        y = g_optionState.GetOptionValue("Window_YPos", cy);
    } else {
        x = cx;
        y = cy;
    }
    // With the sizes above the last x that fits is 896: a saved 900 goes back to 448 and a saved
    // -20 becomes 0. A 1024-wide window on an 800-wide desktop has its centre at -112 and a limit
    // of -224, so the first test holds and the centre stays negative.
    if (x > desktopW - sw)
        x = cx;
    else if (x < 0)
        x = 0;
    if (y > desktopH - sh)
        y = cy;
    else if (y < 0)
        y = 0;
}

int CreateMainWindow() {
    int dw = 0, dh = 0;
    plat::DesktopSize(dw, dh);
    plat::WindowDesc d;
    d.title = g_appName;
    d.width = g_displayState.m_screenWidth;
    d.height = g_displayState.m_screenHeight;
    ComputeMainWindowPosition(dw, dh, d.x, d.y);
    d.proc = WndProc;
    std::string error;
    g_mainWndOwner = plat::Window::Create(d, &error);
    if (!g_mainWndOwner) {
        // Said always: without a window nothing else tells the user why the program ended.
        if (!error.empty())
            plat::LogLine("velmeria: " + error);
        plat::MessageBox("ERROR", "Window Creation Failed", plat::MB_OK);
        return 0;
    }
    // Set before Show, so that code reached while the window is being shown already finds it.
    g_mainWnd = g_mainWndOwner.get();
    g_mainWnd->Show();
    g_programFolder = plat::codepage::FromUtf8(plat::fs::CurrentFolder());
    if (g_programFolder.size() > 127)
        g_programFolder.resize(127);
    return 1;
}

void UpdateTextInput() {
    if (!g_mainWnd)
        return;
    UIWindow* focus = g_windowMgr.GetFocus();
    // Window type 2 is the one treated as an edit control here.
    const bool edit = focus && focus->GetWindowType() == 2;
    const bool wanted = edit || g_modeMgr.m_modeType == CModeMgr::MODE_LOGIN;
    // Switched only on a change, since this runs on every pump.
    if (wanted != g_mainWnd->IsTextInputEnabled())
        g_mainWnd->EnableTextInput(wanted);
    if (edit) {
        // The system's input method shows its composition and list at the edit control.
        int x = 0, y = 0;
        // Sent on each call while an edit control has the focus, so the rectangle follows a
        // control that moves.
        focus->LocalToScreen(&x, &y);
        g_mainWnd->SetTextInputRect(x, y, focus->m_w, focus->m_h);
    }
}

void PumpMessages() {
    if (!g_mainWnd)
        return;
    UpdateTextInput();
    plat::Message m;
    // The pointer is tested again for each message, so a handler that closes the window ends the
    // loop.
    while (g_mainWnd && g_mainWnd->PeekMessage(m)) {
        // A key the input method took: its scan code tells which key it really was.
        if (m.message == WM_KEYDOWN && static_cast<int>(m.wparam) == VK_PROCESSKEY && g_language)
            g_language->OnChar(VirtualKeyOfScanCode(KeyScanCode(m.lparam)));
        m.window->Dispatch(m);
    }
}

// Keeps the activity flag, the process priority and, on activation with the mouse locked, the
// cursor's confinement in step.
void SetPriorityByActivity(int active) {
    g_isAppActive = active;
    if (active) {
        plat::SetProcessIdle(false);
        if (g_optionState.m_bLockMouse == 1)
            ClipCursorToClient();
    } else {
        plat::SetProcessIdle(true);
    }
}

void ClipCursorToClient() {
    if (g_mainWnd)
        g_mainWnd->ClipCursor(true);
}

// Waiting messages are handled while the window still exists. Destroy runs before g_mainWnd is
// cleared, so handlers it reaches can still use the pointer, and the pointer is cleared before the
// owner frees the object.
void CloseMainWindow() {
    PumpMessages();
    if (g_mainWndOwner)
        g_mainWndOwner->Destroy();
    g_mainWnd = nullptr;
    g_mainWndOwner.reset();
}

intptr_t WndProc(plat::Window* w, uint32_t msg, uintptr_t wp, intptr_t lp) {
    bool handled = false;
    // The input method comes first: a message it handles never reaches the switch below, and only
    // then are its windows brought up to date.
    intptr_t r = g_language ? g_language->OnImeMessage(w, msg, wp, lp, handled) : 0;
    if (handled) {
        ShowImeWindows();
        return r;
    }
    switch (msg) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        if (!g_homePageAtExit.empty())
            plat::OpenUrl(g_homePageAtExit);
        return 0;
    case WM_MOVE:
        // Dragging clears the activity flag, so a windowed client shows its frame again from here
        // while it moves.
        if (!g_isAppActive && !g_3dDevice.IsFullScreen())
            g_3dDevice.ShowFrame(false);
        return 0;
    case WM_ACTIVATE:
        // The state comes from the non-client activation that arrived first, not from wparam.
        if (g_3dDevice.IsFullScreen()) {
            // Three cases in full screen: the client is active and gets its surfaces restored; the
            // activation concerns a web browser window of the client, which then still counts as
            // active; or another program took over and the window is minimised.
            if (g_isAppActive == 1) {
                g_restorePending = 1;
                w->Maximize();
            } else if (lp != 0 && g_windowMgr.FindWebBrowser(reinterpret_cast<const void*>(lp))) {
                g_isAppActive = 1;
                plat::SetProcessIdle(false);
                if (g_optionState.m_bLockMouse == 1)
                    ClipCursorToClient();
            } else {
                w->Minimize();
            }
        } else if (g_isAppActive == 1) {
            g_restorePending = 1;
        }
        return 1;
    case WM_SETFOCUS:
        if (g_openingMovie.IsPlaying())
            g_openingMovie.Pause(0);
        return Default(w, msg, wp, lp);
    case WM_KILLFOCUS:
        if (g_openingMovie.IsPlaying())
            g_openingMovie.Pause(1);
        return Default(w, msg, wp, lp);
    case WM_PAINT:
        return 0;
    case WM_CLOSE:
        // Only a request: the mode loop ends and shutdown destroys the window in its order.
        g_quitApp = 1;
        if (CAccountLinkedUserDataMgr* m = CAccountLinkedUserDataMgr::GetInstance())
            m->Save();
        if (g_serviceType == 11)
            OpenServiceHomePageAtQuit();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR:
        if (g_3dDevice.IsFullScreen())
            return 0;
        // With the mouse locked, the client's own cursor is used over the border too.
        if (g_optionState.m_bLockMouse || LoWord(static_cast<uintptr_t>(lp)) == HTCLIENT) {
            w->ShowCursor(false); // the mode draws its own cursor
        } else {
            w->ShowCursor(true);
            w->UseSystemArrow();
            // Moves the drawn cursor off the screen, so that it does not show beside the system's
            // arrow.
            g_mouse.SetX(-100);
            g_mouse.SetY(-100);
        }
        return 0;
    case WM_NCACTIVATE:
        SetPriorityByActivity(LoWord(wp));
        if (LoWord(wp))
            ResetFrameTicks(); // the logic must not catch up on the time spent away
        return Default(w, msg, wp, lp);
    case WM_KEYDOWN:
        return OnKeyDown(static_cast<int>(wp), lp);
    case WM_KEYUP:
        // Only the release of the remembered key ends its repeat; letting go of another key leaves
        // it running.
        if (g_windowState.m_repeatHotKey == static_cast<int>(wp))
            g_windowState.m_repeatHotKey = 0;
        // Windows reports Print Screen to the window on release only, so the release is passed on
        // as a first press.
        if (static_cast<int>(wp) == VK_SNAPSHOT)
            g_windowMgr.OnKeyDown(VK_SNAPSHOT, lp, 1);
        return 0;
    case WM_CHAR:
        if (g_windowMgr.GetWindow(kWndVideo) || g_windowMgr.m_textInputEnabled == 0 || !g_language)
            return 0;
        g_language->OnCharInput(static_cast<int>(wp), lp);
        return 0;
    case WM_SYSKEYDOWN:
        // Keys pressed with Alt go to the interface first; those it leaves reach the system, which
        // makes menu commands of them.
        if (g_windowMgr.OnKeyDown(static_cast<int>(wp), lp, KeyWasDown(lp) ? 0 : 1))
            return 0;
        return Default(w, msg, wp, lp);
    case WM_SYSCOMMAND:
        return OnSysCommand(w, wp, lp);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        g_mouse.OnWindowMessage(msg, wp, lp);
        return Default(w, msg, wp, lp);
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        // The system runs its own loop while a menu is open or the window is dragged, so the
        // client counts as inactive until the matching exit message.
        g_isAppActive = 0;
        plat::SetProcessIdle(true);
        return Default(w, msg, wp, lp);
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
        // Stays inactive only when the window has no focus and is also minimised; in the other
        // cases leaving the loop makes the client active again.
        SetPriorityByActivity(!w->HasFocus() && w->IsMinimized() ? 0 : 1);
        return Default(w, msg, wp, lp);
    case WM_IME_SETCONTEXT:
        // The system shows none of its own input-method windows over the client's.
        return Default(w, msg, 1, 0);
    default:
        return Default(w, msg, wp, lp);
    }
}
