#pragma once
/// Window message ids, virtual-key numbers and the other input constants with the values the
/// original client used: hot-key tables, scripts and saved files store these numbers.
#include <cstdint>

namespace plat {

// Window messages.
enum : uint32_t {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_ACTIVATEAPP = 0x001C,
    WM_SETCURSOR = 0x0020,
    WM_INPUTLANGCHANGE = 0x0051,
    WM_HELP = 0x0053,
    WM_NCHITTEST = 0x0084,
    WM_NCACTIVATE = 0x0086,
    WM_NCLBUTTONDOWN = 0x00A1,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_IME_STARTCOMPOSITION = 0x010D,
    WM_IME_ENDCOMPOSITION = 0x010E,
    WM_IME_COMPOSITION = 0x010F,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
    WM_PARENTNOTIFY = 0x0210,
    WM_ENTERMENULOOP = 0x0211,
    WM_EXITMENULOOP = 0x0212,
    WM_ENTERSIZEMOVE = 0x0231,
    WM_EXITSIZEMOVE = 0x0232,
    WM_IME_SETCONTEXT = 0x0281,
    WM_IME_NOTIFY = 0x0282,
    WM_IME_CHAR = 0x0286,
    WM_USER = 0x0400,
};

// System commands (wparam of WM_SYSCOMMAND, low four bits cleared).
enum : uint32_t {
    SC_SIZE = 0xF000,
    SC_MOVE = 0xF010,
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060,
    SC_KEYMENU = 0xF100,
    SC_MOUSEMENU = 0xF090,
    SC_RESTORE = 0xF120,
    SC_TASKLIST = 0xF130,
    SC_SCREENSAVE = 0xF140,
    SC_MONITORPOWER = 0xF170,
};

// Hit-test codes (low word of WM_SETCURSOR's lparam).
enum : int { HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2 };

// Activation states (low word of WM_ACTIVATE's wparam).
enum : int { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };

// Mouse-key flags of mouse messages' wparam.
enum : uint32_t { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10 };

// WM_IME_COMPOSITION lparam flags.
enum : uint32_t { GCS_COMPSTR = 0x0008, GCS_CURSORPOS = 0x0080, GCS_RESULTSTR = 0x0800 };

// WM_IME_NOTIFY wparam values.
enum : uint32_t { IMN_CHANGECANDIDATE = 0x0003, IMN_CLOSECANDIDATE = 0x0004, IMN_OPENCANDIDATE = 0x0005 };

constexpr int WHEEL_DELTA = 120;

// Virtual keys.
enum : int {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_HANGUL = 0x15,
    VK_HANJA = 0x19,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_0 = 0x30, // '0'..'9' are 0x30..0x39, 'A'..'Z' are 0x41..0x5A
    VK_A = 0x41,
    VK_LWIN = 0x5B,
    VK_RWIN = 0x5C,
    VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60,
    VK_NUMPAD7 = 0x67,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F10 = 0x79,
    VK_F11 = 0x7A,
    VK_F12 = 0x7B,
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    VK_LSHIFT = 0xA0,
    VK_RSHIFT = 0xA1,
    VK_LCONTROL = 0xA2,
    VK_RCONTROL = 0xA3,
    VK_LMENU = 0xA4,
    VK_RMENU = 0xA5,
    VK_OEM_1 = 0xBA,
    VK_OEM_PLUS = 0xBB,
    VK_OEM_COMMA = 0xBC,
    VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF,
    VK_OEM_3 = 0xC0,
    VK_OEM_4 = 0xDB,
    VK_OEM_5 = 0xDC,
    VK_OEM_6 = 0xDD,
    VK_OEM_7 = 0xDE,
    VK_OEM_102 = 0xE2,
    VK_PROCESSKEY = 0xE5,
};

/// State of a key as the handler of the message being dispatched should see it: 0x8000 while
/// the key is down, bit 0 toggled (Caps Lock, Num Lock, and every key by its presses). While an
/// input message is dispatched this is the state the keyboard had when that message was made, so
/// a quick chord whose keys are all pumped at once still reads as held; outside such a dispatch it
/// is the live state.
int16_t KeyState(int vk);
/// Live state of a key, as far as the window's input has been translated into messages: for code
/// that asks how the keyboard is now, not how it was for the message in hand.
int16_t AsyncKeyState(int vk);
/// Forgets every key state (tests).
void ResetKeyStates();

/// Set-1 scan code of a virtual key (0 when it has none) and whether it sits on the extended block.
int ScanCodeOf(int vk, bool* extended = nullptr);

/// The virtual key of a set-1 scan code (0 when none): what the input method's processing key
/// (VK_PROCESSKEY) really was.
int VirtualKeyOfScanCode(int scan);

/// Parts of a key message's lparam.
inline int KeyRepeatCount(intptr_t lparam) { return static_cast<int>(lparam & 0xFFFF); }
inline int KeyScanCode(intptr_t lparam) { return static_cast<int>((lparam >> 16) & 0xFF); }
inline bool KeyWasDown(intptr_t lparam) { return (lparam & (1 << 30)) != 0; }
inline bool KeyIsExtended(intptr_t lparam) { return (lparam & (1 << 24)) != 0; }
inline bool KeyAltDown(intptr_t lparam) { return (lparam & (1 << 29)) != 0; }

inline intptr_t MakeLParam(int lo, int hi) {
    return static_cast<intptr_t>(static_cast<uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
inline int LoWord(uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
inline int HiWord(uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
/// Signed halves (mouse coordinates, wheel turns).
inline int SignedLoWord(uintptr_t v) { return static_cast<int16_t>(v & 0xFFFF); }
inline int SignedHiWord(uintptr_t v) { return static_cast<int16_t>((v >> 16) & 0xFFFF); }

} // namespace plat
