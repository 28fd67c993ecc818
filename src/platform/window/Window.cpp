/*
 * Turns input and window events into Windows-style messages, queues and dispatches them, and
 * passes finished frames to an SDL or headless backend. The Inject methods queue messages,
 * PeekMessage pumps the backend and takes the oldest one, and Dispatch sets up its key and
 * input-method state before calling the window procedure or DefaultProc. SendMessage skips the
 * queue and dispatches at once. The recursive lock covers the queue and the cursor position.
 * Present keeps a copy of the frame, which PresentAgain can hand over again when the shown one was
 * lost.
 */
#include "platform/window/WindowImpl.h"

#include "platform/process/Process.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace plat {
namespace {
// Zero means that no frame has been shown yet.
std::atomic<uint32_t> g_firstPresent{0};

bool IsLetterOrDigit(int vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); }

// Messages carry the generic modifier, while the key table holds both the generic key and its left
// and right halves.
int GenericKey(int vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}
} // namespace

uint32_t FirstPresentTimeMs() { return g_firstPresent.load(); }

bool SdlSetClipboard(const std::string& utf8);
bool SdlGetClipboard(std::string& utf8);

namespace {
std::mutex g_clipLock;
std::string g_clipboard; // UTF-8
} // namespace

namespace {
/// Foreign clipboard text made safe: up to its first NUL, at most kClipboardLimit bytes cut at a
/// character boundary.
std::string_view ForeignText(std::string_view utf8) {
    utf8 = utf8.substr(0, utf8.find('\0'));
    if (utf8.size() > kClipboardLimit) {
        size_t cut = kClipboardLimit;
        // Bytes of the form 10xxxxxx continue a character, so the cut moves back until the first
        // dropped byte starts one. If a three-byte character begins one byte before the limit, the
        // cut ends there and the whole character goes. The index is in range because the text is
        // longer than the limit.
        while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        utf8 = utf8.substr(0, cut);
    }
    return utf8;
}

/// A message to the window, stamped with the time it was made.
Message NewMessage(Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    Message m;
    m.window = window;
    m.message = message;
    m.wparam = wparam;
    m.lparam = lparam;
    m.time = TimeMs();
    return m;
}
} // namespace

void SetClipboardText(std::string_view codePageText) {
    std::string utf8 = codepage::ToUtf8(codePageText.substr(0, codePageText.find('\0')));
    // The window's own clipboard string is the fallback, used when headless or when SDL does not
    // take the text.
    if (!IsHeadless() && SdlSetClipboard(utf8))
        return;
    std::lock_guard<std::mutex> g(g_clipLock);
    g_clipboard = utf8;
}

std::string GetClipboardText() {
    std::string utf8;
    if (IsHeadless() || !SdlGetClipboard(utf8)) {
        std::lock_guard<std::mutex> g(g_clipLock);
        utf8 = g_clipboard;
    }
    // The stored fallback is trimmed as well, since SetForeignClipboardText puts text there
    // unchecked.
    return codepage::FromUtf8(ForeignText(utf8));
}

/// Puts foreign text on the headless clipboard as another program would (tests).
void SetForeignClipboardText(std::string_view utf8) {
    std::lock_guard<std::mutex> g(g_clipLock);
    g_clipboard.assign(utf8);
}

// Uses only the language part of the locale name: "pt_BR.UTF-8" is cut at the underscore to "pt"
// and gives 0x16. An empty or unlisted name gives 0x09, the id of "en".
uint16_t UserLanguageId() {
    const std::string loc = LocaleName(LocaleCategory::Messages);
    if (loc.empty())
        return 0x09;
    std::string lang = loc.substr(0, std::strcspn(loc.c_str(), "_.@"));
    static const struct {
        const char* code;
        uint16_t id;
    } kLanguages[] = {{"ar", 0x01}, {"zh", 0x04}, {"cs", 0x05}, {"de", 0x07}, {"el", 0x08}, {"en", 0x09},
                      {"es", 0x0A}, {"fr", 0x0C}, {"he", 0x0D}, {"hu", 0x0E}, {"it", 0x10}, {"ja", 0x11},
                      {"ko", 0x12}, {"nl", 0x13}, {"pl", 0x15}, {"pt", 0x16}, {"ru", 0x19}, {"th", 0x1E},
                      {"tr", 0x1F}, {"id", 0x21}, {"vi", 0x2A}, {"ms", 0x3E}, {"tl", 0x64}, {"fil", 0x64}};
    for (const auto& l : kLanguages)
        if (lang == l.code)
            return l.id;
    return 0x09;
}

bool SdlDesktopSize(int& width, int& height);

// Returns true on both paths: when SDL cannot tell the size, the headless size stands in.
bool DesktopSize(int& width, int& height) {
    if (!IsHeadless() && SdlDesktopSize(width, height))
        return true;
    HeadlessDesktopSize(width, height);
    return true;
}

Window::Window(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

std::unique_ptr<Window> Window::Create(const WindowDesc& desc, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->headless = plat::IsHeadless();
    if (impl->headless) {
        impl->backend = MakeHeadlessBackend(desc);
    } else {
        impl->backend = MakeSdlBackend(desc, error);
        // Only the SDL path can fail here; the error string is left to that backend to fill.
        if (!impl->backend)
            return nullptr;
    }
    impl->proc = desc.proc;
    // Until the first Present sets the real frame size, ToFrame scales the pointer by the
    // described one.
    impl->frameW = desc.width;
    impl->frameH = desc.height;
    // Text that is no number parses as 0, which FrameShown takes as no limit.
    if (const char* n = std::getenv("VELMERIA_CLOSE_AFTER_FRAMES"))
        impl->closeAfterFrames = std::strtoull(n, nullptr, 10);
    std::unique_ptr<Window> w(new Window(std::move(impl)));
    // The window procedure runs before Create returns, so its WM_CREATE handler gets the window
    // pointer while the caller has none yet.
    w->SendMessage(WM_CREATE, 0, 0);
    return w;
}

Window::~Window() { Destroy(); }


bool Window::PeekMessage(Message& out) {
    // A destroyed window no longer touches its backend, but messages still queued can be taken
    // out.
    if (!m_impl->destroyed)
        m_impl->backend->Pump(*this);
    std::lock_guard<std::recursive_mutex> g(m_impl->lock);
    if (m_impl->queue.empty())
        return false;
    out = std::move(m_impl->queue.front());
    m_impl->queue.pop_front();
    return true;
}

intptr_t Window::Dispatch(const Message& msg) {
    // Handlers read the keyboard as it was for this message: a chord pumped in one go (Alt down,
    // V down, V up, Alt up) must still show Alt held to the handler of V.
    ScopedDispatchedKeys keys(msg.keys.get());
    // Must come before the procedure, so that a handler asking for the composition, result or
    // candidates gets those of this message.
    UpdateImeContext(msg);
    if (m_impl->proc)
        return m_impl->proc(this, msg.message, msg.wparam, msg.lparam);
    return DefaultProc(msg.message, msg.wparam, msg.lparam);
}

void Window::UpdateImeContext(const Message& msg) {
    // Two sets of input-method state exist. The composing and candidatesPosted flags follow what
    // has been queued; the fields set here follow what has been dispatched. A handler therefore
    // does not see text from messages still waiting.
    Impl& m = *m_impl;
    switch (msg.message) {
    case WM_IME_STARTCOMPOSITION:
        m.imeComposition.clear();
        m.imeCursor = 0;
        break;
    case WM_IME_COMPOSITION:
        // A result ends the composition text, so it wins when both flags are set.
        if (msg.lparam & GCS_RESULTSTR) {
            m.imeResult = msg.text;
            m.imeComposition.clear();
        } else if (msg.lparam & GCS_COMPSTR) {
            m.imeComposition = msg.text;
            // The cursor sits above the flag bits, where InjectComposition packed it.
            m.imeCursor = static_cast<int>((static_cast<uintptr_t>(msg.lparam) >> 16) & 0x7FFF);
        } else {
            m.imeComposition.clear();
        }
        break;
    case WM_IME_ENDCOMPOSITION:
        m.imeComposition.clear();
        break;
    case WM_IME_NOTIFY:
        if (msg.wparam == IMN_CLOSECANDIDATE) {
            m.candidatesOpen = false;
            m.candidates = {};
        } else if (msg.candidates) {
            // A notification that neither closes the list nor carries one changes nothing.
            m.candidatesOpen = true;
            m.candidates = *msg.candidates;
        }
        break;
    default:
        break;
    }
}

// Takes no key snapshot: unless an input message is being dispatched around it, its handler reads
// the live keys through KeyState.
void Window::PostMessage(uint32_t message, uintptr_t wparam, intptr_t lparam, std::u16string text) {
    Message m = NewMessage(this, message, wparam, lparam);
    m.text = std::move(text);
    std::lock_guard<std::recursive_mutex> g(m_impl->lock);
    m_impl->queue.push_back(std::move(m));
}

void Window::PostInput(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    Message m = NewMessage(this, message, wparam, lparam);
    // The snapshot is taken now, so callers must update the key table before posting, as InjectKey
    // and InjectMouseButton do.
    m.keys = TakeKeySnapshot();
    std::lock_guard<std::recursive_mutex> g(m_impl->lock);
    m_impl->queue.push_back(std::move(m));
}

// Runs the handler before returning and ahead of everything queued. The message has no snapshot of
// its own, so inside an input handler the keys of the outer message stay visible.
intptr_t Window::SendMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    Message m = NewMessage(this, message, wparam, lparam);
    return Dispatch(m);
}

// Each step goes back through the window procedure, which can stop the chain. Alt+F4 arrives as
// WM_SYSKEYDOWN, becomes WM_SYSCOMMAND with SC_CLOSE, then WM_CLOSE, and only the default handling
// of that calls Destroy.
intptr_t Window::DefaultProc(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    switch (message) {
    case WM_SYSKEYDOWN:
        if (static_cast<int>(wparam) == VK_F1 + 3 && KeyAltDown(lparam))
            return SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSKEYUP:
        // Alt (or F10) pressed and released alone activates the window menu.
        if ((static_cast<int>(wparam) == VK_MENU && m_impl->altAlone) || static_cast<int>(wparam) == VK_F10) {
            m_impl->altAlone = false;
            return SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        return SendMessage(WM_SYSCOMMAND, SC_KEYMENU, static_cast<intptr_t>(wparam));
    case WM_SYSCOMMAND:
        switch (wparam & 0xFFF0) {
        case SC_CLOSE:
            return SendMessage(WM_CLOSE, 0, 0);
        case SC_MINIMIZE:
            Minimize();
            return 0;
        case SC_MAXIMIZE:
            Maximize();
            return 0;
        case SC_RESTORE:
            Restore();
            return 0;
        default:
            // No system menu and no system move/size loops: the window has no native frame to drive.
            return 0;
        }
    case WM_CLOSE:
        Destroy();
        return 0;
    case WM_SETCURSOR:
        ShowCursor(true);
        UseSystemArrow();
        return 1;
    case WM_ERASEBKGND:
        return 1;
    default:
        return 0;
    }
}

// --- input translation ---------------------------------------------------------------------------

void Window::InjectKey(int vk, bool down, bool extended) {
    // Finds the sided and the generic key, updates both in the table, then packs lparam and queues
    // the messages. Handlers get the generic key and tell the sides apart by lparam: right Ctrl
    // arrives as VK_CONTROL with scan 0x1D and the extended bit.
    if (vk <= 0 || vk > 255)
        return;
    bool ext = false;
    int scan = ScanCodeOf(vk, &ext);
    extended = extended || ext;
    int side = vk;
    int key = GenericKey(vk);
    if (key != vk || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) {
        // The extended flag picks the side for Ctrl and Alt only. The Shift keys differ by scan
        // code instead, so a generic VK_SHIFT counts as the left one.
        if (side == key) // generic key given: the left one, or the right one when extended
            side = key == VK_SHIFT     ? VK_LSHIFT
                   : key == VK_CONTROL ? (extended ? VK_RCONTROL : VK_LCONTROL)
                                       : (extended ? VK_RMENU : VK_LMENU);
        if (side == VK_RSHIFT)
            scan = 0x36;
        if (side == VK_RCONTROL || side == VK_RMENU)
            extended = true;
    }
    // Both states are read before the table changes: wasDown marks a repeated press, and altBefore
    // lets the release of Alt itself still report Alt as held.
    bool wasDown = (AsyncKeyState(key) & 0x8000) != 0;
    bool altBefore = (AsyncKeyState(VK_MENU) & 0x8000) != 0;
    SetKeyDown(side, down);
    if (side != key) {
        // The generic key stays down while either half is held: with both Shifts down, releasing
        // the left one leaves VK_SHIFT down.
        bool other = (AsyncKeyState(key == VK_SHIFT     ? (side == VK_LSHIFT ? VK_RSHIFT : VK_LSHIFT)
                                    : key == VK_CONTROL ? (side == VK_LCONTROL ? VK_RCONTROL : VK_LCONTROL)
                                                        : (side == VK_LMENU ? VK_RMENU : VK_LMENU)) &
                      0x8000) != 0;
        SetKeyDown(key, down || other);
    }
    bool alt = (AsyncKeyState(VK_MENU) & 0x8000) != 0;
    bool ctrl = (AsyncKeyState(VK_CONTROL) & 0x8000) != 0;

    // Bits 0-15 hold a repeat count of 1 and bits 16-23 the scan code. Pressing V (0x2F) with Alt
    // held gives 0x202F0001; releasing it with Alt still held adds bits 30 and 31, giving
    // 0xE02F0001.
    uint32_t lp = 1u | (static_cast<uint32_t>(scan & 0xFF) << 16);
    if (extended)
        lp |= 1u << 24;
    if (down ? alt : altBefore)
        lp |= 1u << 29;
    if (!down || wasDown)
        lp |= 1u << 30;
    if (!down)
        lp |= 1u << 31;
    // Going through int32_t extends bit 31 as the sign, so the lparam of a release is negative
    // where intptr_t has 64 bits.
    intptr_t lparam = static_cast<intptr_t>(static_cast<int32_t>(lp));

    // A fresh Alt press sets the mark, a repeat keeps it and a press of any other key clears it.
    // Alt, V and the release of Alt therefore do not open the window menu in DefaultProc.
    if (down)
        m_impl->altAlone = key == VK_MENU ? (!wasDown || m_impl->altAlone) : false;

    // Alt combinations (AltGr is Ctrl+Alt and types text) and F10 are system keys.
    // The system keeps the print-screen press for itself: programs see only its release.
    if (key == VK_SNAPSHOT && down)
        return;
    bool sys = key == VK_MENU || key == VK_F10 || ((down ? alt : altBefore) && !ctrl);
    uint32_t msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    PostInput(msg, static_cast<uintptr_t>(key), lparam);
    if (!down)
        return;
    if (sys) {
        if ((IsLetterOrDigit(key) || key == VK_SPACE) && key != VK_MENU) {
            // Letters go out in lower case whatever Shift or Caps Lock say: Alt+V sends 'v'.
            // DefaultProc passes that character on as the lparam of SC_KEYMENU.
            int ch = key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
            PostInput(WM_SYSCHAR, static_cast<uintptr_t>(ch), lparam);
        }
        return;
    }
    // These keys type no text through the input method, yet the original delivered them as characters.
    if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE)
        PostInput(WM_CHAR, static_cast<uintptr_t>(key), lparam);
}

void Window::InjectText(const std::string& utf8) {
    if (utf8.empty())
        return;
    // Text that arrives during a composition is its result and goes out whole in one message, with
    // its first unit in wparam. The flag is cleared, so the next text comes as WM_CHAR again.
    if (m_impl->composing) {
        std::u16string r = codepage::ToUtf16(codepage::FromUtf8(utf8), codepage::Current());
        m_impl->composing = false;
        PostMessage(WM_IME_COMPOSITION, r.empty() ? 0 : r[0], GCS_RESULTSTR, r);
        PostMessage(WM_IME_ENDCOMPOSITION, 0, 0);
        return;
    }
    // One character message per whole character, its code-page bytes packed lowest first (a
    // reader takes the bytes up to the first zero). A character the code page lacks is dropped.
    for (size_t i = 0; i < utf8.size();) {
        // The length is held to the bytes left, so a character cut off at the end of the string is
        // not read past it.
        size_t n =
            std::min(codepage::Utf8SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        std::string bytes;
        if (codepage::TryFromUtf8(std::string_view(utf8).substr(i, n), codepage::Current(), bytes) &&
            !bytes.empty() && bytes.size() <= sizeof(uint32_t)) {
            // The bytes 0xB0 0xA1 become 0xA1B0; four bytes are the most that fit.
            uint32_t ch = 0;
            for (size_t k = 0; k < bytes.size(); ++k)
                ch |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
            PostMessage(WM_CHAR, ch, 1);
        }
        i += n;
    }
}

void Window::InjectComposition(const std::string& utf8, int cursor) {
    std::u16string s;
    if (!utf8.empty())
        s = codepage::ToUtf16(codepage::FromUtf8(utf8), codepage::Current());
    // Also reached when the conversion leaves nothing. The closing pair is posted only if a
    // composition was open, so repeated empty calls post nothing more; its first message has no
    // flags, which makes UpdateImeContext clear the text.
    if (s.empty()) {
        if (m_impl->composing) {
            m_impl->composing = false;
            PostMessage(WM_IME_COMPOSITION, 0, 0, {});
            PostMessage(WM_IME_ENDCOMPOSITION, 0, 0);
        }
        return;
    }
    // The start message goes out once per composition; later changes post only the new text.
    if (!m_impl->composing) {
        m_impl->composing = true;
        PostMessage(WM_IME_STARTCOMPOSITION, 0, 0);
    }
    // The whole string travels with each change. A cursor of 2 gives the lparam 0x00020088: the
    // position in the high word, both flags in the low one.
    PostMessage(WM_IME_COMPOSITION, s.back(),
                GCS_COMPSTR | GCS_CURSORPOS | (static_cast<uint32_t>(cursor) << 16), s);
}

void Window::InjectCandidates(const std::vector<std::string>& utf8, int selection, int pageSize) {
    // An empty list closes the candidates, and only if an open list was posted before.
    if (utf8.empty()) {
        if (m_impl->candidatesPosted)
            PostMessage(WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 1);
        m_impl->candidatesPosted = false;
        return;
    }
    auto list = std::make_shared<ImeCandidateList>();
    for (const auto& t : utf8)
        list->items.push_back(codepage::ToUtf16(codepage::FromUtf8(t), codepage::Current()));
    list->selection = selection;
    list->pageSize = pageSize;
    Message m;
    m.window = this;
    m.message = WM_IME_NOTIFY;
    // The first list after a close opens the window of candidates, and further lists change it.
    m.wparam = m_impl->candidatesPosted ? IMN_CHANGECANDIDATE : IMN_OPENCANDIDATE;
    m.lparam = 1;
    m.time = TimeMs();
    m.candidates = std::move(list);
    m_impl->candidatesPosted = true;
    std::lock_guard<std::recursive_mutex> g(m_impl->lock);
    m_impl->queue.push_back(std::move(m));
}

void Window::InjectImeKey(int vk) {
    // The key table is left alone. Only the scan code tells which key was pressed, and
    // VirtualKeyOfScanCode can turn it back.
    int scan = ScanCodeOf(vk);
    PostInput(WM_KEYDOWN, VK_PROCESSKEY,
              static_cast<intptr_t>(1u | (static_cast<uint32_t>(scan & 0xFF) << 16)));
}

std::u16string Window::ImeCompositionString() const { return m_impl->imeComposition; }
int Window::ImeCursorPos() const { return m_impl->imeCursor; }
std::u16string Window::ImeResultString() const { return m_impl->imeResult; }
// When no list is open, out is left untouched.
bool Window::ImeCandidates(ImeCandidateList& out) const {
    if (!m_impl->candidatesOpen)
        return false;
    out = m_impl->candidates;
    return true;
}

namespace {
// Reads the live keys, not a message's snapshot, because it runs while the message is being made.
uintptr_t MouseKeys() {
    uintptr_t mk = 0;
    if (AsyncKeyState(VK_LBUTTON) & 0x8000)
        mk |= MK_LBUTTON;
    if (AsyncKeyState(VK_RBUTTON) & 0x8000)
        mk |= MK_RBUTTON;
    if (AsyncKeyState(VK_MBUTTON) & 0x8000)
        mk |= MK_MBUTTON;
    if (AsyncKeyState(VK_SHIFT) & 0x8000)
        mk |= MK_SHIFT;
    if (AsyncKeyState(VK_CONTROL) & 0x8000)
        mk |= MK_CONTROL;
    return mk;
}
} // namespace

void Window::InjectMouseMove(int x, int y) {
    // Converted before it is stored, so GetCursorPos and the mouse messages both work in frame
    // pixels.
    ToFrame(x, y);
    {
        // The position changes at once, not at dispatch: a handler of an earlier queued message
        // already gets the newer one from GetCursorPos, while the message's lparam keeps its own.
        std::lock_guard<std::recursive_mutex> g(m_impl->lock);
        m_impl->cursorX = x;
        m_impl->cursorY = y;
    }
    // The cursor message goes first, with the hit-test code in the low word and the mouse message
    // that caused it in the high word.
    PostInput(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE));
    PostInput(WM_MOUSEMOVE, MouseKeys(), MakeLParam(x, y));
}

void Window::InjectMouseButton(int button, bool down) {
    static const int kVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    // Each release id is the press id plus one: WM_LBUTTONDOWN is 0x0201 and WM_LBUTTONUP 0x0202.
    static const uint32_t kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    if (button < 0 || button > 2)
        return;
    // Done before posting, so wparam and the snapshot include a pressed button and no longer
    // include a released one.
    SetKeyDown(kVk[button], down);
    int x, y;
    GetCursorPos(x, y);
    // The window class does not ask for double clicks: a second press is a plain press.
    PostInput(down ? kDown[button] : kDown[button] + 1, MouseKeys(), MakeLParam(x, y));
}

void Window::InjectWheel(int notches) {
    int x, y, wx, wy;
    GetCursorPos(x, y);
    GetPosition(wx, wy);
    // The turn is the signed high word: one notch back is -120, stored as 0xFF88, and SignedHiWord
    // gives -120 again. Unlike button messages, the coordinates have the window position added.
    uintptr_t wp =
        (MouseKeys() & 0xFFFF) | (static_cast<uintptr_t>(static_cast<uint16_t>(notches * WHEEL_DELTA)) << 16);
    PostInput(WM_MOUSEWHEEL, wp, MakeLParam(x + wx, y + wy));
}

void Window::InjectClose() { PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }

void Window::InjectExposed() {
    // Marks the picture on screen as gone, so that the next PresentAgain hands the stored frame
    // over instead of only waiting.
    m_impl->shownFrameLost = true;
    PostMessage(WM_PAINT, 0, 0);
}

void Window::InjectFocus(bool gained) {
    m_impl->backend->OnInjectedFocus(gained);
    if (!gained)
        ReleaseAllKeys(); // keys released elsewhere never come back to us
    // Posted after the keys were released, so handlers of the loss of focus, having no snapshot,
    // find no key held in the live table.
    PostMessage(WM_NCACTIVATE, gained ? 1 : 0, 0);
    PostMessage(WM_ACTIVATE, gained ? WA_ACTIVE : WA_INACTIVE, 0);
    PostMessage(gained ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
}

// --- window state ---------------------------------------------------------------------------------

void Window::Show() {
    m_impl->shownFrameLost = true;
    m_impl->backend->Show();
    if (m_impl->headless) {
        // A shown window of a desktop becomes the active one.
        InjectFocus(true);
        PostMessage(WM_PAINT, 0, 0);
    }
}
void Window::Minimize() { m_impl->backend->Minimize(); }
void Window::Maximize() { m_impl->backend->Maximize(); }
void Window::Restore() {
    m_impl->shownFrameLost = true;
    m_impl->backend->Restore();
}
bool Window::IsMinimized() const { return m_impl->backend->IsMinimized(); }
bool Window::HasFocus() const { return m_impl->backend->HasFocus(); }
void Window::SetFocus() { m_impl->backend->SetFocus(); }
void Window::SetFullScreen(bool on) {
    m_impl->shownFrameLost = true;
    m_impl->fullScreen = on;
    m_impl->backend->SetFullScreen(on);
}

void Window::ToFrame(int& x, int& y) const {
    if (!m_impl->fullScreen)
        return;
    // Full screen covers the desktop with the frame stretched over it: the system reports the
    // pointer in desktop pixels, the game reads it in frame pixels.
    int outW = 0, outH = 0;
    m_impl->backend->GetClientSize(outW, outH);
    // A size of zero leaves the point unchanged and avoids dividing by it. With a desktop 1920
    // wide and a frame 800 wide, x = 960 becomes 400; the product is formed in 64 bits so that it
    // cannot overflow an int.
    if (outW > 0 && outH > 0 && m_impl->frameW > 0 && m_impl->frameH > 0) {
        x = static_cast<int>(int64_t(x) * m_impl->frameW / outW);
        y = static_cast<int>(int64_t(y) * m_impl->frameH / outH);
    }
}
void Window::GetPosition(int& x, int& y) const { m_impl->backend->GetPosition(x, y); }
void Window::GetClientSize(int& width, int& height) const { m_impl->backend->GetClientSize(width, height); }

void Window::Destroy() {
    if (m_impl->destroyed)
        return;
    // Set before the message is sent, so a WM_DESTROY handler that calls Destroy again returns at
    // once. The backend is destroyed only after that handler is done.
    m_impl->destroyed = true;
    SendMessage(WM_DESTROY, 0, 0);
    m_impl->backend->Destroy();
}
bool Window::IsDestroyed() const { return m_impl->destroyed; }

void Window::GetCursorPos(int& x, int& y) const {
    std::lock_guard<std::recursive_mutex> g(m_impl->lock);
    x = m_impl->cursorX;
    y = m_impl->cursorY;
}
void Window::ShowCursor(bool show) {
    // A plain on/off state, not a counter: repeated calls with the same value do not reach the
    // backend.
    if (m_impl->cursorShown == show)
        return;
    m_impl->cursorShown = show;
    m_impl->backend->ShowCursor(show);
}
bool Window::IsCursorShown() const { return m_impl->cursorShown; }
void Window::ClipCursor(bool clip) {
    m_impl->cursorClipped = clip;
    m_impl->backend->ClipCursor(clip);
}
bool Window::IsCursorClipped() const { return m_impl->cursorClipped; }
void Window::UseSystemArrow() { m_impl->backend->UseSystemArrow(); }

void Window::SetTextInputRect(int x, int y, int width, int height) {
    m_impl->backend->SetTextInputRect(x, y, width, height);
}
void Window::EnableTextInput(bool on) {
    m_impl->textInput = on;
    m_impl->backend->EnableTextInput(on);
}
bool Window::IsTextInputEnabled() const { return m_impl->textInput; }

// Posts no messages, and those already queued stay queued. With composing cleared, text that
// follows arrives as WM_CHAR rather than as a result.
void Window::CancelComposition() {
    m_impl->backend->CancelComposition();
    m_impl->composing = false;
    m_impl->imeComposition.clear();
}

void Window::Present(const uint32_t* argb, int width, int height, int pitchPixels, bool waitForVerticalBlank) {
    // Unusable input is ignored whole: the stored frame stays and no frame is counted.
    if (!argb || width <= 0 || height <= 0 || pitchPixels < width)
        return;
    auto& f = m_impl->lastFrame;
    // Rows are stored without gaps: a frame 800 wide with a pitch of 1024 is kept with a pitch of
    // 800, which is why HandOverLastFrame passes the width as the pitch.
    f.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&f[static_cast<size_t>(y) * static_cast<size_t>(width)],
                    argb + static_cast<size_t>(y) * static_cast<size_t>(pitchPixels),
                    static_cast<size_t>(width) * 4);
    m_impl->lastW = width;
    m_impl->lastH = height;
    m_impl->frameW = width;
    m_impl->frameH = height;
    HandOverLastFrame(waitForVerticalBlank);
    FrameShown();
}

bool Window::PresentAgain(bool waitForVerticalBlank) {
    // Before the first Present there is nothing to repeat.
    if (m_impl->lastFrame.empty())
        return false;
    // If the picture is still on screen, the backend only waits as a real present would, so a
    // caller paced by presenting keeps its rhythm. Such a frame counts in FrameCount but not in
    // HandedOverCount.
    if (m_impl->shownFrameLost)
        HandOverLastFrame(waitForVerticalBlank);
    else if (!m_impl->destroyed)
        m_impl->backend->WaitAsPresent(waitForVerticalBlank);
    FrameShown();
    return true;
}

void Window::HandOverLastFrame(bool waitForVerticalBlank) {
    // A destroyed window hands nothing over, yet its callers still count the frame.
    if (m_impl->destroyed)
        return;
    m_impl->backend->Present(m_impl->lastFrame.data(), m_impl->lastW, m_impl->lastH, m_impl->lastW,
                             waitForVerticalBlank);
    m_impl->shownFrameLost = false;
    ++m_impl->handedOver;
}

void Window::FrameShown() {
    ++m_impl->frames;
    uint32_t zero = 0;
    // The exchange succeeds only while the value is zero, so later frames leave the first time in
    // place. A clock reading of 0 is stored as 1 to keep it apart from "none yet".
    g_firstPresent.compare_exchange_strong(zero, TimeMs() == 0 ? 1 : TimeMs());
    // Tested for equality, so the close request is posted once and not again for frames shown
    // after it.
    if (m_impl->closeAfterFrames != 0 && m_impl->frames == m_impl->closeAfterFrames)
        InjectClose();
}

// Returns the window's own buffer by reference; the next accepted Present overwrites it, so a
// caller that needs the old pixels must copy them.
const std::vector<uint32_t>& Window::LastFrame(int& width, int& height) const {
    width = m_impl->lastW;
    height = m_impl->lastH;
    return m_impl->lastFrame;
}
uint64_t Window::FrameCount() const { return m_impl->frames; }
uint64_t Window::HandedOverCount() const { return m_impl->handedOver; }

} // namespace plat
