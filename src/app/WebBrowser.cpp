/*
 * Hosts a web page in a frame window of its own beside the game. CreatePopup and CreateChild build
 * the parts in a fixed order, control, frame, attachment, address bar, and Close takes them apart
 * again, also when only some were made. Window messages reach WebBrowserWndProc, which finds the
 * browser through g_windowMgr; Enter in the address field is passed to it as a command. Update is
 * meant to be called repeatedly: it holds the page's size, hands the pointer over between game and
 * page, and watches the page's address for the end of a sign-in.
 */
#include "app/WebBrowser.h"

#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/MainWnd.h"
#include "app/Mouse.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "platform/window/Input.h"
#include "platform/window/MessageBox.h"
#include "state/GameStateOptions.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/sns/UIConnectTwitterWnd.h"

int g_snsLinked = 0;
std::string g_snsApiHost = "https://api.twitter.com";

namespace browser = plat::browser;

namespace {
// Travels in the low 16 bits of WM_COMMAND's wparam, from AddressBarEditProc to WebBrowserWndProc.
constexpr int kCmdNavigate = 1000;

void MarkPostingWindow(bool linked) {
    // The cast gives null when the window is not open or is of another type, and then nothing is
    // marked.
    if (auto* w = dynamic_cast<UIConnectTwitterWnd*>(g_windowMgr.GetWindow(kWndConnectTwitter)))
        w->SetLinkCheck(linked ? 1 : 0);
}
} // namespace

CWebBrowser::CWebBrowser() {
    browser::GetHost().ScreenSize(m_screenWidth, m_screenHeight);
    plat::DebugOutput("CWebBrowser() \n");
    if (g_optionState.m_bLockMouse) {
        // The page needs the system pointer: the game lets the pointer go where it stands.
        g_optionState.m_bLockMouse = 0;
        if (g_mainWnd)
            g_mainWnd->ClipCursor(false);
        g_mouse.SetX(g_mouse.GetX());
        g_mouse.SetY(g_mouse.GetY());
        // Set only when this object switched the lock off, so RestoreMouseLock never turns on a
        // lock the player did not have.
        m_restoreMouseLock = true;
    }
}

CWebBrowser::~CWebBrowser() {
    RestoreMouseLock();
    Close();
    plat::DebugOutput("~CWebBrowser() \n");
}

bool CWebBrowser::CreatePopup(browser::Frame* owner, int width, int height) {
    // The order matters: attaching needs both control and frame, and the address bar needs the
    // frame. The first failure stops the chain and leaves the parts already made to Close.
    return CreateControl() && CreateFrameWindow(owner, width, height) && AttachSite() &&
           CreateAddressBar(width, 22);
}

bool CWebBrowser::CreateChild(browser::Frame* parent, int width, int height) {
    if (!CreateControl())
        return false;
    if (!CreateChildWindow(parent, width, height))
        return false;
    return AttachSiteSized(width, height) && CreateAddressBar(width, 22);
}

bool CWebBrowser::CreateControl() {
    std::string error;
    m_browser = browser::GetHost().CreateControl(error);
    if (!m_browser) {
        plat::DebugOutput("error : MakeWebBrowserInterface_InProc FAILED \n" + error);
        return false;
    }
    return true;
}

bool CWebBrowser::CreateFrameWindow(browser::Frame* owner, int width, int height) {
    m_frame = browser::GetHost().CreateFrame(owner, false, 0, 0, width, height, g_appName);
    if (!m_frame) {
        plat::DebugOutput("failed : CreateWindow() \n");
        return false;
    }
    m_frame->UpdateWindow();
    return true;
}

bool CWebBrowser::CreateChildWindow(browser::Frame* parent, int width, int height) {
    int cw = 0, ch = 0;
    if (g_mainWnd)
        g_mainWnd->GetClientSize(cw, ch);
    // Centres the frame in the main window's client area: 1024 × 768 with a 716 × 537 frame gives
    // (154, 116).
    m_frame = browser::GetHost().CreateFrame(parent, true, cw / 2 - width / 2, ch / 2 - height / 2, width,
                                             height, g_appName);
    if (!m_frame) {
        plat::DebugOutput("failed : CreateWindow() \n");
        return false;
    }
    m_parentWindow = parent;
    return true;
}

bool CWebBrowser::AttachAt(int width, int height) {
    if (!m_browser || !m_frame)
        return false;
    int cw = 0, ch = 0;
    m_frame->GetClientSize(cw, ch);
    if (!m_browser->Attach(m_frame.get(), cw, ch))
        return false;
    // Tells Close that there is an attachment to undo; a failed Attach leaves it false.
    m_siteAttached = true;
    Resize(width, height);
    // The callback holds a bare this, so it must not outlive the object; Close clears it before
    // detaching.
    m_browser->onNewWindow = [this](const std::string& url, bool& cancel) { OnNewWindow(url, cancel); };
    return true;
}

bool CWebBrowser::AttachSite() {
    int cw = 0, ch = 0;
    if (m_frame)
        m_frame->GetClientSize(cw, ch);
    return AttachAt(cw, ch);
}

bool CWebBrowser::AttachSiteSized(int width, int height) { return AttachAt(width, height); }

bool CWebBrowser::CreateAddressBar(int width, int height) {
    if (!m_frame)
        return false;
    m_addressBox = browser::GetHost().CreateAddressBar(m_frame.get(), width, height);
    if (!m_addressBox)
        return false;
    // Enter in the address field navigates the active browser to what was typed.
    m_addressBox->SetKeyProc(AddressBarEditProc);
    int cw = 0, ch = 0;
    m_frame->GetClientSize(cw, ch);
    m_addressBox->Resize(cw, ch);
    m_addressBox->Show(false);
    // The bar starts hidden, so this is 0 and the page keeps the full height until
    // ShowAddressBar(true).
    m_addressBarHeight = GetAddressBarHeight();
    return true;
}

int CWebBrowser::GetAddressBarHeight() const {
    // The height the page gives up: a shown bar with a client height of 22 takes 26, a hidden or
    // missing one 0.
    return m_addressBarShown && m_addressBox ? m_addressBox->ClientHeight() + 4 : 0;
}

void CWebBrowser::Resize(int width, int height) {
    if (!m_browser)
        return;
    // Takes the size of the whole area, not of the page. On a 1920 × 1080 screen with a 26-pixel
    // bar, a full-screen call stores 1919 × 1053. Update compares the control with these stored
    // values.
    m_browserWidth = width == m_screenWidth ? width - 1 : width;
    m_browserHeight = (height == m_screenHeight ? height - 1 : height) - m_addressBarHeight;
    m_browser->PutWidth(m_browserWidth);
    m_browser->PutHeight(m_browserHeight);
    if (m_addressBox)
        m_addressBox->Resize(width, height);
}

void CWebBrowser::Show(bool show) {
    if (m_frame)
        m_frame->Show(show);
    if (m_browser)
        m_browser->PutVisible(show);
}

void CWebBrowser::ShowAddressBar(bool show) {
    if (!m_browser)
        return;
    // Must be set before GetAddressBarHeight is asked below, which reads it.
    m_addressBarShown = show;
    if (!m_addressBox)
        return;
    // The page is hidden while it moves. The new bar height has to be stored before PutTop and
    // Resize, as both the page's top and its height depend on it.
    m_browser->PutVisible(false);
    m_addressBox->Show(show);
    m_addressBarHeight = GetAddressBarHeight();
    m_browser->PutTop(m_addressBarHeight);
    int cw = 0, ch = 0;
    if (m_frame)
        m_frame->GetClientSize(cw, ch);
    Resize(cw, ch);
    m_browser->PutVisible(true);
}

bool CWebBrowser::Navigate(const char* address) {
    if (!m_browser)
        return false;
    std::string addr = address ? address : "";
    m_sitePrefix.clear();
    // For "X:3000/start" the prefix is "X", which Update needs to recognise the result pages. An
    // address without ":3000" leaves the prefix empty, and that turns the sign-in check off.
    if (size_t at = addr.find(":3000"); at != std::string::npos)
        m_sitePrefix = addr.substr(0, at);
    bool ok = m_browser->Navigate(plat::codepage::ToUtf8(addr));
    // The frame, the page and the address text are brought up even when the navigation failed;
    // only the return value tells.
    if (m_frame)
        m_frame->Show(true);
    m_browser->PutVisible(true);
    if (m_addressBox)
        m_addressBox->SetText(addr);
    if (!ok) {
        plat::DebugOutput("failed : Navigate() \n");
        return false;
    }
    return true;
}

void CWebBrowser::Update() {
    if (!m_frame || !m_frame->IsVisible() || !m_browser)
        return;
    // The stored size is what the control must have; giving it again through Resize would take
    // the screen pixel and the address bar off a second time.
    if (m_browser->GetWidth() != m_browserWidth || m_browser->GetHeight() != m_browserHeight) {
        m_browser->PutWidth(m_browserWidth);
        m_browser->PutHeight(m_browserHeight);
    }
    UpdateCursor();
    if (m_sitePrefix.empty())
        return;
    std::string utf8;
    if (!m_browser->GetLocationUrl(utf8))
        return;
    std::string url = plat::codepage::FromUtf8(utf8);
    // From here on the branches work with this copy and with globals, so no member is read after
    // the destruction has been posted.
    browser::Frame* frame = m_frame.get();
    // A substring search, so a result address with parameters after it matches too. Success is
    // tested before failure, and both before the general case.
    if (url.find(m_sitePrefix + ":3000/success") != std::string::npos) {
        g_windowMgr.PostDestroyWebBrowser(frame);
        g_snsLinked = 1;
        MarkPostingWindow(true);
    } else if (url.find(m_sitePrefix + ":3000/fail") != std::string::npos) {
        g_windowMgr.AddMessageBox("sns auth failed", 0, 1, 0, 0, "message", 280, 120, 0);
        g_windowMgr.PostDestroyWebBrowser(frame);
        g_snsLinked = 0;
        MarkPostingWindow(false);
    } else if (!url.empty() && url.find(g_snsApiHost + "/oauth/authenticate") == std::string::npos) {
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(3233)), 0xFF, 0, 0);
        g_windowMgr.PostDestroyWebBrowser(frame);
    }
}

void CWebBrowser::UpdateCursor() {
    browser::Host& host = browser::GetHost();
    bool overMain = host.IsPointerOverMainWindow();
    // m_systemCursorShown remembers which pointer is in use, so the host is called on a change and
    // not on every Update.
    if (overMain && m_systemCursorShown) {
        host.ShowSystemCursor(false);
        g_mouse.ClearButtons();
        m_systemCursorShown = false;
    } else if (!overMain && !m_systemCursorShown) {
        host.ShowSystemCursor(true);
        g_mouse.Init();
        // Parks the game's own pointer outside the picture while the system pointer is over the
        // page.
        g_mouse.SetX(-100);
        g_mouse.SetY(-100);
        g_mouse.ClearButtons();
        m_systemCursorShown = true;
    }
}

bool CWebBrowser::IsBrowserWindow(const browser::Frame* window) const {
    // Matches the frame itself or a direct child of it; deeper descendants do not count.
    return window && m_frame && (window == m_frame.get() || window->Parent() == m_frame.get());
}

bool CWebBrowser::Close() {
    // Each part is tested before it is released, so a second Close, as from the destructor, does
    // nothing more.
    if (m_systemCursorShown) {
        browser::GetHost().ShowSystemCursor(false);
        g_mouse.ClearButtons();
        m_systemCursorShown = false;
    }
    if (m_siteAttached && m_browser) {
        m_browser->onNewWindow = nullptr;
        m_browser->Detach();
        m_siteAttached = false;
    }
    // The control goes before the address box and the frame, since it was attached to that frame.
    if (m_browser) {
        m_browser->Stop();
        m_browser->Quit();
        m_browser.reset();
    }
    m_addressBox.reset();
    if (m_frame) {
        m_frame.reset();
        if (g_mainWnd)
            g_mainWnd->SetFocus();
    }
    return true;
}

void CWebBrowser::RestoreMouseLock() {
    if (!m_restoreMouseLock)
        return;
    if (g_mainWnd) {
        int x = 0, y = 0;
        // The game's pointer takes the real position before the lock returns; otherwise it would
        // go on from where it stood when the page opened.
        g_mainWnd->GetCursorPos(x, y);
        g_mouse.SetX(x);
        g_mouse.SetY(y);
    }
    g_optionState.m_bLockMouse = 1;
    if (g_mainWnd)
        g_mainWnd->SetFocus();
    SetPriorityByActivity(1);
    m_restoreMouseLock = false;
}

void CWebBrowser::OnNewWindow(const std::string& utf8Url, bool& cancel) {
    // Set before anything can fail: the control must not open a window of its own, even when no
    // hosted browser can be made and the request is dropped.
    cancel = true;
    int w = 0, h = 0;
    if (g_renderer) {
        w = g_renderer->GetWidth();
        h = g_renderer->GetHeight();
    } else {
        browser::GetHost().ScreenSize(w, h);
    }
    // Seven tenths of the picture, rounded down: 1024 × 768 gives 716 × 537.
    if (CWebBrowser* b = g_windowMgr.CreateWebBrowser(static_cast<int>(w * 0.7), static_cast<int>(h * 0.7))) {
        std::string url = plat::codepage::FromUtf8(utf8Url);
        b->Navigate(url.c_str());
    }
}

intptr_t WebBrowserWndProc(browser::Frame* frame, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    CWebBrowser* b = g_windowMgr.FindWebBrowser(frame);
    switch (message) {
    case plat::WM_CREATE:
    case plat::WM_NCHITTEST:
    case plat::WM_NCLBUTTONDOWN:
    case plat::WM_PARENTNOTIFY:
        g_windowMgr.SetActiveWebBrowser(frame);
        break;
    case plat::WM_DESTROY:
        if (g_mainWnd)
            g_mainWnd->SetFocus();
        break;
    case plat::WM_SIZE:
        // Width is in the low 16 bits and height in the next 16: 0x02580320 means 800 × 600.
        if (b)
            b->Resize(static_cast<int>(lparam & 0xFFFF), static_cast<int>((lparam >> 16) & 0xFFFF));
        break;
    case plat::WM_CLOSE:
        g_windowMgr.DestroyWebBrowser(frame);
        return 0; // the frame is gone
    case plat::WM_HELP:
        return 1;
    case plat::WM_KEYDOWN:
        if (wparam == plat::VK_F1 || wparam == plat::VK_F11)
            return 1;
        break;
    case plat::WM_COMMAND:
        if ((wparam & 0xFFFF) == kCmdNavigate && b && b->GetAddressBar()) {
            std::string text = b->GetAddressBar()->GetText();
            // At most 512 bytes are navigated to; Navigate then writes the cut text back into the
            // field.
            if (text.size() > 512)
                text.resize(512);
            b->Navigate(text.c_str());
        }
        break;
    default:
        break;
    }
    return 0;
}

intptr_t AddressBarEditProc(uint32_t message, uintptr_t wparam) {
    // -1 leaves a message to the field, 0 means it was dealt with here. WM_CHAR carries 13 for
    // Enter, the same value as VK_RETURN, so one test covers the key and the character.
    if (wparam != plat::VK_RETURN)
        return -1;
    if (message == plat::WM_KEYDOWN) {
        if (CWebBrowser* active = g_windowMgr.GetActiveWebBrowser())
            WebBrowserWndProc(active->GetFrame(), plat::WM_COMMAND, kCmdNavigate, 0);
        return 0;
    }
    // The rest of the same key press is swallowed too, so Enter does not reach the field as a
    // character.
    if (message == plat::WM_KEYUP || message == plat::WM_CHAR)
        return 0;
    return -1;
}
