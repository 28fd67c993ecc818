/*
 * Tests the in-game web browser windows and their handling by the window manager, with a scripted
 * host in place of real controls. A browser's Update compares the control's address with the page
 * it was sent to and sees to the mouse pointer; a browser that has to close is only posted, and
 * ProcessPostedWebBrowsers then removes it. The tests set the fake control's location or the
 * host's flags, run these two steps and look at the browser count, g_snsLinked, the message boxes
 * and the chat lines. The host must be set before a browser is made and outlive it.
 */
#include "app/WebBrowser.h"

#include "StandInSpies.h"
#include "app/Mouse.h"
#include "platform/process/Process.h"
#include "platform/window/Input.h"
#include "state/GameStateOptions.h"
#include "ui/controls/UICheckBox.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/sns/UIConnectTwitterWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

namespace browser = plat::browser;

// A host whose controls, frames and address bars the test scripts and reads.
struct FakeFrame : browser::Frame {
    FakeFrame(Frame* p, int w_, int h_) : parent(p), w(w_), h(h_) {}
    void Show(bool s) override { visible = s; }
    bool IsVisible() const override { return visible; }
    void GetClientSize(int& cw, int& ch) const override {
        cw = w;
        ch = h;
    }
    Frame* Parent() const override { return parent; }
    Frame* parent;
    int w, h;
    bool visible = false;
};
struct FakeBar : browser::AddressBar {
    void SetText(const std::string& t) override { text = t; }
    std::string GetText() const override { return text; }
    void Show(bool s) override { shown = s; }
    void Resize(int, int) override {}
    // Together with a gap of 4 this puts the page 24 pixels down when the bar is shown.
    int ClientHeight() const override { return 20; }
    std::string text;
    bool shown = true;
};
// Remembers what it was told and lets a test change it behind the browser's back, such as its
// location or size.
struct FakeControl : browser::Control {
    bool Attach(browser::Frame*, int, int) override { return !refuseAttach; }
    void Detach() override {}
    bool Navigate(const std::string& url) override {
        // The address is noted even when the navigation is refused, so a test can see that it was
        // tried.
        navigated.push_back(url);
        return !refuseNavigate;
    }
    bool GetLocationUrl(std::string& url) const override {
        // Leaves url untouched, as for a control that cannot tell where it is.
        if (!knowsLocation)
            return false;
        url = location;
        return true;
    }
    int GetWidth() const override { return w; }
    int GetHeight() const override { return h; }
    void PutWidth(int v) override { w = v; }
    void PutHeight(int v) override { h = v; }
    void PutTop(int v) override { top = v; }
    void PutVisible(bool v) override { visible = v; }
    void Stop() override {}
    void Quit() override {}
    std::vector<std::string> navigated;
    std::string location;
    bool knowsLocation = true;
    bool refuseAttach = false, refuseNavigate = false, visible = false;
    int w = 0, h = 0, top = 0;
};
struct FakeHost : browser::Host {
    std::unique_ptr<browser::Control> CreateControl(std::string& error) override {
        if (refuseControl) {
            error = "no control";
            return nullptr;
        }
        auto c = std::make_unique<FakeControl>();
        // The browser owns the control; the host keeps a bare pointer, good only as long as that
        // browser lives.
        controls.push_back(c.get());
        return c;
    }
    std::unique_ptr<browser::Frame> CreateFrame(browser::Frame* parent, bool, int, int, int w, int h,
                                                const std::string&) override {
        if (refuseFrame)
            return nullptr;
        return std::make_unique<FakeFrame>(parent, w, h);
    }
    std::unique_ptr<browser::AddressBar> CreateAddressBar(browser::Frame*, int, int) override {
        if (refuseBar)
            return nullptr;
        return std::make_unique<FakeBar>();
    }
    bool IsPointerOverMainWindow() const override { return pointerOverMain; }
    void ShowSystemCursor(bool show) override { cursorShown = show; }
    void ScreenSize(int& w, int& h) const override {
        // The resize and popup tests work out their numbers from this screen of 1000 x 800.
        w = 1000;
        h = 800;
    }
    std::vector<FakeControl*> controls;
    bool refuseControl = false, refuseFrame = false, refuseBar = false;
    bool pointerOverMain = true, cursorShown = false;
};

class WebBrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The host comes first, because a browser asks it for the frame, the control and the
        // address bar as it is made.
        browser::SetHost(&host);
        g_windowMgr = UIWindowMgr();
        windows.Install();
        g_snsLinked = 0;
        g_optionState.m_bLockMouse = 0;
    }
    void TearDown() override {
        // Browsers go while the host is still set and the manager still knows them; only then are
        // both replaced.
        g_windowMgr.DestroyAllWebBrowsers();
        g_windowMgr = UIWindowMgr();
        browser::SetHost(nullptr);
    }
    /// The main browser, navigated to the sign-in start page of the game's web service.
    CWebBrowser* SignIn() {
        CWebBrowser* b = g_windowMgr.GetWebBrowser(620, 850);
        EXPECT_NE(b, nullptr);
        if (b)
            b->Navigate("http://game.example:3000/sns/login?AID=7");
        return b;
    }
    // The cast holds only for controls made by FakeHost, so a test that runs with the system's
    // host must not use it.
    FakeControl& Control(CWebBrowser* b) { return *static_cast<FakeControl*>(b->GetControl()); }
    FakeHost host;
    WindowMgrSpy windows;
};

TEST_F(WebBrowserTest, NavigateKeepsTheSitePrefixAndShowsThePage) {
    CWebBrowser* b = SignIn();
    // The prefix is the scheme and host up to the service port: ":3000" and the path are cut off.
    EXPECT_EQ(b->GetSitePrefix(), "http://game.example");
    EXPECT_EQ(Control(b).navigated, std::vector<std::string>{"http://game.example:3000/sns/login?AID=7"});
    EXPECT_TRUE(b->GetFrame()->IsVisible());
    EXPECT_TRUE(Control(b).visible);
    EXPECT_EQ(b->GetAddressBar()->GetText(), "http://game.example:3000/sns/login?AID=7");
    // An address without the service port leaves the prefix empty, which also turns off the check
    // of sign-in results.
    b->Navigate("http://elsewhere.example/page");
    EXPECT_EQ(b->GetSitePrefix(), "") << "each navigation resets the prefix";
    Control(b).refuseNavigate = true;
    EXPECT_FALSE(b->Navigate("http://x.example/"));
    EXPECT_TRUE(b->GetFrame()->IsVisible()) << "shown all the same";
}

TEST_F(WebBrowserTest, SignInResultsCloseTheBrowser) {
    auto* posting = new UIConnectTwitterWnd;
    posting->Create(318, 382);
    g_windowMgr.AddWindow(posting);
    // The result is shown in this window if it is open; the manager finds it under id 282.
    g_windowMgr.m_idMap[282] = posting;
    // What each address must lead to. A linked of -1 means that g_snsLinked stays untouched, a
    // null box that no message appears, and chat that a line is written to the chat. Success and
    // failure count only on the host the browser was sent to.
    struct Case {
        const char* location;
        bool closes;
        int linked;
        const char* box;
        bool chat;
    } cases[] = {
        {"http://game.example:3000/success?token=1", true, 1, nullptr, false},
        {"http://game.example:3000/fail", true, 0, "sns auth failed|message|0,1|280x120", false},
        {"https://api.twitter.com/oauth/authenticate?x=1", false, -1, nullptr, false},
        {"", false, -1, nullptr, false},
        {"http://phishing.example/", true, -1, nullptr, true},
        {"http://other.example:3000/success", true, -1, nullptr, true}, // another host's success
    };
    for (const Case& c : cases) {
        windows.m_messageBoxes.clear();
        windows.m_chatLines.clear();
        // Neither result writes -1, so a value that was left alone can be told from a failed
        // sign-in, which gives 0.
        g_snsLinked = -1;
        // The check box starts opposite to the expected result, so it matches later only if the
        // browser really changed it.
        posting->SetLinkCheck(c.linked != 1);
        CWebBrowser* b = SignIn();
        Control(b).location = c.location;
        // Two steps on purpose: the update judges the address and posts the browser, and the
        // removal follows once the manager is done walking through its browsers.
        g_windowMgr.UpdateWebBrowsers();
        g_windowMgr.ProcessPostedWebBrowsers();
        EXPECT_EQ(g_windowMgr.WebBrowserCount(), c.closes ? 0u : 1u) << c.location;
        EXPECT_EQ(g_snsLinked, c.linked) << c.location;
        if (c.linked >= 0) {
            EXPECT_EQ(posting->m_linkCheck->m_state, c.linked == 1 ? 1 : 0) << c.location;
        }
        EXPECT_EQ(windows.m_messageBoxes.size(), c.box ? 1u : 0u) << c.location;
        if (c.box && !windows.m_messageBoxes.empty()) {
            EXPECT_EQ(windows.m_messageBoxes[0], c.box);
        }
        EXPECT_EQ(windows.m_chatLines.size(), c.chat ? 1u : 0u) << c.location;
        // Cases that leave the browser open would otherwise hand it on to the next SignIn, since
        // the main browser is made only once.
        g_windowMgr.DestroyAllWebBrowsers();
    }
}

// Enter in a browser's address field takes the active browser to the typed address; every other
// key, and Enter's release and character, are the field's own business or end there.
TEST_F(WebBrowserTest, EnterInTheAddressFieldNavigatesTheActiveBrowser) {
    CWebBrowser* b = SignIn();
    ASSERT_NE(b, nullptr);
    browser::AddressBar* bar = b->GetAddressBar();
    // Enter acts on the active browser, not on the one whose bar got the key, so one has to be
    // made active first.
    g_windowMgr.SetActiveWebBrowser(b->GetFrame());
    bar->SetText("http://elsewhere.example/page");
    // Drops the sign-in address, so that what remains comes from the keys alone.
    Control(b).navigated.clear();
    // All three Enter messages are taken, but the single address at the end shows that only the
    // key press navigates. 'A' is left to the field.
    const struct {
        uint32_t message;
        uintptr_t key;
        bool taken;
    } keys[] = {
        {plat::WM_KEYDOWN, 'A', false},
        {plat::WM_CHAR, plat::VK_RETURN, true},
        {plat::WM_KEYUP, plat::VK_RETURN, true},
        {plat::WM_KEYDOWN, plat::VK_RETURN, true},
    };
    for (const auto& k : keys)
        EXPECT_EQ(bar->OnKey(k.message, k.key), k.taken) << k.message << " " << k.key;
    EXPECT_EQ(Control(b).navigated, std::vector<std::string>{"http://elsewhere.example/page"});
}

TEST_F(WebBrowserTest, NoCheckWithoutTheServicePortOrAKnownAddress) {
    CWebBrowser* b = g_windowMgr.GetWebBrowser(620, 850);
    // Without the service port there is no prefix to compare with, so even a success address must
    // not close the browser or set the flag.
    b->Navigate("http://game.example/plain");
    Control(b).location = "http://game.example:3000/success";
    b->Update();
    g_windowMgr.ProcessPostedWebBrowsers();
    EXPECT_EQ(g_windowMgr.WebBrowserCount(), 1u);
    EXPECT_EQ(g_snsLinked, 0);

    b->Navigate("http://game.example:3000/start");
    Control(b).knowsLocation = false; // what the desktop's browser can never tell
    b->Update();
    g_windowMgr.ProcessPostedWebBrowsers();
    EXPECT_EQ(g_windowMgr.WebBrowserCount(), 1u);
    // A hidden frame is not checked at all.
    Control(b).knowsLocation = true;
    // The address is now one that would close the browser, so the hidden frame is all that keeps
    // it open.
    Control(b).location = "http://game.example:3000/success";
    b->Show(false);
    b->Update();
    g_windowMgr.ProcessPostedWebBrowsers();
    EXPECT_EQ(g_windowMgr.WebBrowserCount(), 1u);
}

TEST_F(WebBrowserTest, ResizeNeverGivesTheControlTheWholeScreen) {
    CWebBrowser* b = g_windowMgr.GetWebBrowser(620, 850);
    // One pixel is taken off a side only when it is as long as the screen: 1000 becomes 999 and
    // 800 becomes 799, while 640 and 480 stay. With the bar shown, 800 - 1 - 24 = 775.
    struct Case {
        int w, h;
        bool bar;
        int cw, ch;
    } cases[] = {
        {1000, 800, false, 999, 799},
        {640, 480, false, 640, 480},
        {1000, 480, false, 999, 480},
        {640, 800, true, 640, 775}, // less the pixel and the bar (20 + 4)
    };
    for (const Case& c : cases) {
        b->ShowAddressBar(c.bar);
        b->Resize(c.w, c.h);
        EXPECT_EQ(Control(b).w, c.cw) << c.w << "x" << c.h;
        EXPECT_EQ(Control(b).h, c.ch) << c.w << "x" << c.h;
    }
    // The last case left the bar shown, so the page starts below it: 20 for the bar and 4 for the
    // gap.
    EXPECT_EQ(Control(b).top, 24);
    // A control that changed its own size is put back each frame, and only once.
    b->Navigate("http://x.example/");
    // Changes the size as a page could do by itself. The browser must go back to the 640 x 775 it
    // last worked out.
    Control(b).w = 10;
    Control(b).h = 10;
    for (int i = 0; i < 3; ++i)
        b->Update();
    EXPECT_EQ(Control(b).w, 640);
    EXPECT_EQ(Control(b).h, 775);
}

TEST_F(WebBrowserTest, FrameWindowMessages) {
    CWebBrowser* b = g_windowMgr.GetWebBrowser(620, 850);
    browser::Frame* frame = b->GetFrame();
    EXPECT_EQ(g_windowMgr.GetActiveWebBrowser(), nullptr);
    WebBrowserWndProc(frame, 0x0084, 0, 0); // hit test makes it the active browser
    EXPECT_EQ(g_windowMgr.GetActiveWebBrowser(), b);
    // A result of 1 means the message was dealt with and must go no further; 0 lets it through, as
    // with 'A' below.
    EXPECT_EQ(WebBrowserWndProc(frame, 0x0053, 0, 0), 1) << "no help";
    EXPECT_EQ(WebBrowserWndProc(frame, 0x0100, 0x70, 0), 1) << "F1";
    EXPECT_EQ(WebBrowserWndProc(frame, 0x0100, 0x7A, 0), 1) << "F11";
    EXPECT_EQ(WebBrowserWndProc(frame, 0x0100, 'A', 0), 0);
    // The size message packs the height into the upper 16 bits and the width into the lower 16.
    WebBrowserWndProc(frame, 0x0005, 0, (300 << 16) | 400); // size
    EXPECT_EQ(Control(b).w, 400);
    EXPECT_EQ(Control(b).h, 300);
    // Enter in the address box navigates the active browser to the typed text.
    static_cast<FakeBar*>(b->GetAddressBar())->text = "http://typed.example/";
    // 0 means the key ends here and -1 that it belongs to the edit field. The character that
    // follows Enter is taken too, without a second navigation.
    EXPECT_EQ(AddressBarEditProc(0x0100, 0x0D), 0);
    EXPECT_EQ(Control(b).navigated.back(), "http://typed.example/");
    EXPECT_EQ(AddressBarEditProc(0x0102, 0x0D), 0);
    EXPECT_EQ(AddressBarEditProc(0x0102, 'a'), -1) << "other keys go to the edit field";
    // Closing by message works at once, with no posted step, and also clears the active browser.
    // Neither b nor frame may be used after this.
    WebBrowserWndProc(frame, 0x0010, 0, 0); // close
    EXPECT_EQ(g_windowMgr.WebBrowserCount(), 0u);
    EXPECT_EQ(g_windowMgr.GetActiveWebBrowser(), nullptr);
}

TEST_F(WebBrowserTest, NewWindowOpensAnotherBrowserAtSeventyPercent) {
    CWebBrowser* b = g_windowMgr.GetWebBrowser(620, 850);
    bool cancel = false;
    // Plays the part of a page that asks for a new window. Setting cancel keeps the control from
    // opening one itself.
    Control(b).onNewWindow("http://popup.example/", cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(g_windowMgr.WebBrowserCount(), 2u);
    FakeControl* second = host.controls.back();
    EXPECT_EQ(second->navigated, std::vector<std::string>{"http://popup.example/"});
    // 70 percent of the 1000 x 800 screen is 700 x 560, whatever the size of the browser that
    // asked.
    EXPECT_EQ(second->w, 700);
    EXPECT_EQ(second->h, 560);
}

TEST_F(WebBrowserTest, MainBrowserIsMadeOnceAndASixthIsRefused) {
    CWebBrowser* main = g_windowMgr.GetWebBrowser(620, 850);
    // Later calls return the same main browser and ignore the size they are given.
    EXPECT_EQ(g_windowMgr.GetWebBrowser(100, 100), main);
    // Four more along with the main one make five, the limit. The next is refused with null and
    // one line in the chat.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(g_windowMgr.CreateWebBrowser(300, 200), nullptr);
    EXPECT_EQ(g_windowMgr.CreateWebBrowser(300, 200), nullptr);
    EXPECT_EQ(g_windowMgr.WebBrowserCount(), 5u);
    EXPECT_EQ(windows.m_chatLines.size(), 1u);
    // Frees a place and the main browser's role together, so main is no longer valid and the next
    // call makes a new one.
    g_windowMgr.DestroyWebBrowser(main->GetFrame());
    EXPECT_NE(g_windowMgr.GetWebBrowser(620, 850), nullptr) << "a new main browser";
}

TEST_F(WebBrowserTest, CreationFailuresGiveNoBrowser) {
    // A pointer to member picks the flag, so one loop can make each part of the creation fail in
    // turn.
    struct Case {
        const char* what;
        bool FakeHost::*flag;
    } cases[] = {
        {"control", &FakeHost::refuseControl},
        {"frame", &FakeHost::refuseFrame},
        {"address bar", &FakeHost::refuseBar},
    };
    for (const Case& c : cases) {
        host.*c.flag = true;
        EXPECT_EQ(g_windowMgr.GetWebBrowser(620, 850), nullptr) << c.what;
        EXPECT_EQ(g_windowMgr.CreateWebBrowser(620, 850), nullptr) << c.what;
        // A browser that failed halfway must not stay behind in the manager's list.
        EXPECT_EQ(g_windowMgr.WebBrowserCount(), 0u) << c.what;
        host.*c.flag = false;
    }
    // Here the failure is reported by the return value, since the object belongs to the caller and
    // exists already.
    CWebBrowser child;
    host.refuseFrame = true;
    EXPECT_FALSE(child.CreateChild(nullptr, 300, 200));
}

TEST_F(WebBrowserTest, PointerHandOverAndMouseLock) {
    // The lock has to be on before the browser is made, because the browser remembers it then for
    // later.
    g_optionState.m_bLockMouse = 1;
    CWebBrowser* b = g_windowMgr.GetWebBrowser(620, 850);
    EXPECT_EQ(g_optionState.m_bLockMouse, 0) << "released while a page is open";
    b->Navigate("http://x.example/");
    // Away from the main window the system's cursor takes over, and the game's own pointer is
    // parked at -100, -100, off the screen.
    host.pointerOverMain = false;
    b->Update();
    EXPECT_TRUE(host.cursorShown);
    EXPECT_EQ(g_mouse.GetX(), -100);
    EXPECT_EQ(g_mouse.GetY(), -100);
    host.pointerOverMain = true;
    b->Update();
    EXPECT_FALSE(host.cursorShown);
    g_windowMgr.DestroyWebBrowser(b->GetFrame());
    EXPECT_EQ(g_optionState.m_bLockMouse, 1) << "set again when the browser goes";
}

TEST_F(WebBrowserTest, SystemHostOpensPagesInTheDesktopBrowser) {
    // Taking the fake host away leaves the system's own, which hands pages to the URL handler.
    browser::SetHost(nullptr);
    std::vector<std::string> opened;
    // The handler refers to the local list, so it must be replaced before this test returns.
    plat::SetOpenUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    CWebBrowser* b = g_windowMgr.GetWebBrowser(620, 850);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->Navigate("http://game.example:3000/sns/login"));
    EXPECT_EQ(opened, std::vector<std::string>{"http://game.example:3000/sns/login"});
    b->Update(); // the address is never known: the browser stays and nothing is reported
    g_windowMgr.ProcessPostedWebBrowsers();
    EXPECT_EQ(g_windowMgr.WebBrowserCount(), 1u);
    // A handler that cannot open the page makes Navigate fail.
    plat::SetOpenUrlHandler([](const std::string&) { return false; });
    EXPECT_FALSE(b->Navigate("http://x.example/"));
    // The handler is global, so it is taken off again for the tests that follow.
    plat::SetOpenUrlHandler(nullptr);
}

} // namespace
