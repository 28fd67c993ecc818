#pragma once
/// One hosted web page: its control, frame window and address bar, the sign-in check that ends a
/// social-network sign-in, and the pointer hand-over between the game and the page.
#include "platform/process/Browser.h"

#include <cstdint>
#include <memory>
#include <string>

/// The result of the last social-network sign-in (1 linked).
extern int g_snsLinked;
/// The social-network service's sign-in host; the sign-in page is this followed by
/// "/oauth/authenticate".
extern std::string g_snsApiHost;

class CWebBrowser {
  public:
    CWebBrowser();
    ~CWebBrowser();
    CWebBrowser(const CWebBrowser&) = delete;
    CWebBrowser& operator=(const CWebBrowser&) = delete;

    bool CreatePopup(plat::browser::Frame* owner, int width, int height);
    bool CreateChild(plat::browser::Frame* parent, int width, int height);
    bool CreateControl();
    bool CreateFrameWindow(plat::browser::Frame* owner, int width, int height);
    bool CreateChildWindow(plat::browser::Frame* parent, int width, int height);
    bool AttachSite();
    bool AttachSiteSized(int width, int height);
    bool CreateAddressBar(int width, int height);

    bool Navigate(const char* address);
    void Show(bool show);
    void ShowAddressBar(bool show);
    void Update();
    void UpdateCursor();
    bool IsBrowserWindow(const plat::browser::Frame* window) const;
    void Resize(int width, int height);
    int GetAddressBarHeight() const;
    plat::browser::AddressBar* GetAddressBar() const { return m_addressBox.get(); }
    bool Close();
    void RestoreMouseLock();
    /// A page asked for a new window: another hosted browser takes it.
    void OnNewWindow(const std::string& utf8Url, bool& cancel);

    plat::browser::Frame* GetFrame() const { return m_frame.get(); }
    plat::browser::Control* GetControl() const { return m_browser.get(); }
    const std::string& GetSitePrefix() const { return m_sitePrefix; }
    bool IsSystemCursorShown() const { return m_systemCursorShown; }
    bool IsAddressBarShown() const { return m_addressBarShown; }
    int GetBrowserWidth() const { return m_browserWidth; }
    int GetBrowserHeight() const { return m_browserHeight; }

  private:
    bool AttachAt(int width, int height);

    std::unique_ptr<plat::browser::Control> m_browser;
    bool m_siteAttached = false;
    std::unique_ptr<plat::browser::Frame> m_frame;
    bool m_systemCursorShown = false;
    bool m_addressBarShown = false;
    int m_screenWidth = 0, m_screenHeight = 0;
    std::unique_ptr<plat::browser::AddressBar> m_addressBox;
    int m_addressBarHeight = 0;
    int m_browserWidth = 0, m_browserHeight = 0;
    bool m_restoreMouseLock = false;
    std::string m_sitePrefix;
    plat::browser::Frame* m_parentWindow = nullptr;
};

/// The procedure of a browser frame window (messages of the original's window system).
intptr_t WebBrowserWndProc(plat::browser::Frame* frame, uint32_t message, uintptr_t wparam, intptr_t lparam);
/// The address box's edit field: Enter navigates the active browser.
intptr_t AddressBarEditProc(uint32_t message, uintptr_t wparam);
