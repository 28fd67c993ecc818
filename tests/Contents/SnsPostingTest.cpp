// The social-network posting window and the area selector made by id: the captured part of the
// screen saved as the next free picture, the layout around it, the selections that a drag makes,
// and a post sent to a loopback web service after the refusals the window checks in order.
#include "LoggingBrowserHost.h"
#include "MouseInput.h"
#include "SoftwareScreen.h"
#include "WebFixture.h"

#include "3dlib/3dDevice.h"
#include "app/MainWnd.h"
#include "app/Mouse.h"
#include "app/WebBrowser.h"
#include "data/tables/MsgString.h"
#include "platform/gfx/Jpeg.h"
#include "platform/process/Browser.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "state/GameStateIdentity.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/sns/ConnectSnsMgr.h"
#include "ui/windows/sns/UIConnectTwitterWnd.h"
#include "ui/windows/sns/UIControlRectWnd.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using ShotRect = plat::gfx::Rect;

class SnsPosting : public WebTest {
  protected:
    void SetUp() override {
        WebTest::SetUp();
        SignIn();
        WriteMessages({{3240, "posted"}});
        g_programFolder = plat::codepage::FromUtf8(plat::fs::CurrentFolder());
        g_windowMgr.SetScreenSize(640, 480);
        RegisterWindowClasses();
        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id != kWndConnectTwitter && id != kWndControlRect)
                return nullptr;
            return std::unique_ptr<UIWindow>(FindWindowClass(FindWindowIdRow(id)->className)(0));
        };
        // The game state made the program's manager; each test starts with a fresh one.
        CConnectSnsMgr::DestroyInstance();
        ASSERT_TRUE(InstanceCConnectSnsMgr());
        EXPECT_FALSE(InstanceCConnectSnsMgr()) << "one manager";
        g_snsLinked = 0;
    }
    void TearDown() override {
        g_windowMgr.DeleteWindow(kWndConnectTwitter);
        g_windowMgr.DeleteWindow(kWndControlRect);
        g_windowMgr.ProcessDeadWindows();
        CConnectSnsMgr::DestroyInstance();
        EXPECT_EQ(g_connectSnsMgr, nullptr);
        InstanceCConnectSnsMgr(); // as the game state left it
        g_snsLinked = 0;
        ResetMsgStringTable();
        WebTest::TearDown();
    }
    static UIConnectTwitterWnd* Posting() {
        return dynamic_cast<UIConnectTwitterWnd*>(g_windowMgr.GetWindow(kWndConnectTwitter));
    }
    static UIControlRectWnd* Selector() {
        return dynamic_cast<UIControlRectWnd*>(g_windowMgr.GetWindow(kWndControlRect));
    }
    /// The chat lines since the last call, each with its colour.
    std::vector<std::pair<std::string, intptr_t>> TakeChat() {
        std::vector<std::pair<std::string, intptr_t>> lines;
        for (const auto& s : windows.m_sent)
            if (s.msg == 1)
                lines.emplace_back(s.text, s.b);
        windows.m_sent.clear();
        windows.m_chatLines.clear();
        return lines;
    }
};

} // namespace

TEST_F(SnsPosting, OpeningTwiceReportsTheOpenWindowAndAFlagOnlyAsks) {
    EXPECT_EQ(g_connectSnsMgr->OpenPostWindow(1), 1);
    EXPECT_EQ(Posting(), nullptr) << "a flag only asks";
    EXPECT_EQ(g_connectSnsMgr->OpenPostWindow(0), 1);
    UIConnectTwitterWnd* w = Posting();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_captureRect, (ShotRect{320 - 156, 240 - 188, 320 + 156, 240 + 30})) << "around the centre";
    EXPECT_EQ(g_connectSnsMgr->OpenPostWindow(0), 0) << "the callers close it then";
    // Without a renderer nothing is saved: the window shows at its least size without a picture.
    const auto lines = TakeChat();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].first.find(" failed to save"), std::string::npos);
    EXPECT_EQ(lines[0].second, 0x00FF00);
    EXPECT_TRUE(w->m_imagePath.empty());
    EXPECT_EQ(w->m_w, 300 + 18);
    EXPECT_EQ(w->m_show, 1);
}

TEST_F(SnsPosting, PicturesAreFittedAndTheWindowIsLaidOutAroundThem) {
    g_connectSnsMgr->OpenPostWindow(0);
    UIConnectTwitterWnd* w = Posting();
    ASSERT_NE(w, nullptr);
    const struct {
        int w, h;
        int fitW, fitH;
        int windowW;
    } cases[] = {
        {1000, 500, 582, 291, 600}, // wider than the room: the height follows
        {400, 872, 200, 436, 318},  // taller than the room; the window keeps its least width
        {200, 100, 200, 100, 318},  // small pictures keep their size in a window for 300 x 226
        {582, 436, 582, 436, 600},
    };
    // One line of notice (the test's text is short).
    const int extra = 17 + 3 * 9 + 82 + 29 + 13;
    for (const auto& c : cases) {
        int fw = c.w, fh = c.h;
        w->FitImageSize(&fw, &fh);
        EXPECT_EQ(std::make_pair(fw, fh), std::make_pair(c.fitW, c.fitH)) << c.w << "x" << c.h;
        w->Resize(c.w, c.h);
        EXPECT_EQ(w->m_w, c.windowW) << c.w << "x" << c.h;
        EXPECT_EQ(w->m_h, std::max(c.fitH, 226) + extra) << c.w << "x" << c.h;
        EXPECT_EQ(w->m_x, 320 - w->m_w / 2) << "centred";
        EXPECT_EQ(w->m_edit->m_w, std::max(c.fitW, 300) - 4);
        EXPECT_EQ(w->m_sendButton->m_y + w->m_sendButton->m_h + 4, w->m_h) << "the buttons sit on the bottom";
    }
}

TEST_F(SnsPosting, TheMessageStartsWithTheTagsAndAnEmptyOneAsksForAComment) {
    g_connectSnsMgr->OpenPostWindow(0);
    UIConnectTwitterWnd* w = Posting();
    ASSERT_NE(w, nullptr);
    w->OnDraw();
    EXPECT_STREQ(w->m_edit->GetText(), "   #m3038#Velmeria");
    w->OnDraw();
    EXPECT_STREQ(w->m_edit->GetText(), "   #m3038#Velmeria") << "put in once";
    w->m_edit->SetText("");
    w->OnDraw();
    EXPECT_STREQ(w->m_edit->GetText(), "m2901");
    w->m_edit->SetText(std::string(150, 'a').c_str());
    EXPECT_EQ(w->m_edit->GetTextLength(), 140) << "the edit keeps 140";
}

// A capture saves the next free picture of the counter: the pictures of an earlier run stay.
TEST_F(SnsPosting, ACaptureSavesTheNextFreePictureAndKeepsTheOldOnes) {
    vel::test::SoftwareScreen screen(64, 48);
    ASSERT_TRUE(screen.Open());
    g_3dDevice.Clear(0xFF204080);
    std::filesystem::create_directories("ScreenShot");
    char name[64];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof name, "ScreenShot/ForSnsscreen%03d.jpg", i);
        std::ofstream(name, std::ios::binary) << "old";
    }
    g_connectSnsMgr->OpenPostWindow(0); // the default box lies partly off this small screen
    UIConnectTwitterWnd* w = Posting();
    ASSERT_NE(w, nullptr);
    std::vector<std::string> saved;
    for (const ShotRect& r : {ShotRect{10, 5, 30, 45}, ShotRect{0, 0, 64, 48}}) {
        const int suppress = 0;
        w->SetShow(0);
        g_connectSnsMgr->SetCaptureRect(&suppress, r);
        EXPECT_EQ(w->m_show, 1);
        ASSERT_FALSE(w->m_imagePath.empty());
        saved.push_back(w->m_imagePath);
        std::vector<uint8_t> file, bgr;
        ASSERT_TRUE(plat::fs::ReadFile(w->m_imagePath, file));
        int pw = 0, ph = 0;
        ASSERT_TRUE(plat::jpeg::DecodeBGR(file.data(), file.size(), bgr, pw, ph));
        EXPECT_EQ(std::make_pair(pw, ph), std::make_pair(r.Width(), r.Height()));
        ASSERT_NE(w->m_picture, nullptr) << "read back for the window to show";
        EXPECT_EQ(w->m_picture->GetWidth(), r.Width());
        EXPECT_EQ(w->m_w, 318) << "small pictures: the least size";
    }
    EXPECT_NE(saved[0], saved[1]);
    for (const std::string& s : saved) {
        EXPECT_NE(s.find("ForSnsscreen"), std::string::npos);
        for (int i = 0; i < 5; ++i) {
            std::snprintf(name, sizeof name, "ForSnsscreen%03d.jpg", i);
            EXPECT_EQ(s.find(name), std::string::npos) << s;
        }
    }
    std::ifstream old("ScreenShot/ForSnsscreen000.jpg", std::ios::binary);
    std::string kept;
    old >> kept;
    EXPECT_EQ(kept, "old");
    // A suppressed hand-over does nothing.
    const int suppressed = 1;
    w->m_imagePath.clear();
    g_connectSnsMgr->SetCaptureRect(&suppressed, ShotRect{1, 1, 20, 20});
    EXPECT_TRUE(w->m_imagePath.empty());
    g_windowMgr.DeleteWindow(kWndConnectTwitter);
    g_windowMgr.ProcessDeadWindows();
    screen.Close();
}

// A drag's width is cut to whole steps of 12 pixels toward the press, on either side; the cut-out
// shown while dragging is the box handed over at the release.
TEST_F(SnsPosting, TheSelectorHandsOverWholeStepsOfTheDrag) {
    g_connectSnsMgr->OpenPostWindow(0);
    UIConnectTwitterWnd* w = Posting();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* what;
        int pressX, pressY, releaseX, releaseY;
        ShotRect handed;
        bool cutOut;
    } cases[] = {
        {"25 px right", 100, 50, 125, 80, {100, 50, 124, 80}, true},
        {"25 px left", 100, 50, 75, 80, {76, 50, 100, 80}, true},
        {"up and a whole step", 100, 50, 112, 20, {100, 20, 112, 50}, true},
        {"from the left edge", 0, 50, 25, 80, {0, 50, 24, 80}, false},
        {"from the top edge", 100, 0, 125, 30, {100, 0, 124, 30}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w->SendMsg(nullptr, 6, UIConnectTwitterWnd::kCtlCapturePart, 0, 0, 0);
        EXPECT_EQ(w->m_show, 0) << "hidden while the player chooses";
        UIControlRectWnd* sel = Selector();
        ASSERT_NE(sel, nullptr);
        EXPECT_EQ(sel->m_mode, 1);
        EXPECT_EQ(sel->m_targetAlpha, 128);
        EXPECT_EQ(std::make_pair(sel->m_w, sel->m_h), std::make_pair(640, 480));
        g_mouse.m_x = c.pressX;
        g_mouse.m_y = c.pressY;
        sel->OnLBtnDown(c.pressX, c.pressY);
        g_mouse.m_x = c.releaseX;
        g_mouse.m_y = c.releaseY;
        sel->OnMouseMove(c.releaseX, c.releaseY);
        const uint32_t* px = sel->m_dc->GetPixels();
        const int inX = (c.handed.left + c.handed.right) / 2, inY = (c.handed.top + c.handed.bottom) / 2;
        EXPECT_EQ(px[inY * 640 + inX], c.cutOut ? kColourKey : UIControlRectWnd::kShade);
        EXPECT_EQ(px[inY * 640 + c.handed.right + 1], UIControlRectWnd::kShade) << "beyond the cut";
        sel->OnLBtnUp(c.releaseX, c.releaseY);
        EXPECT_EQ(w->m_captureRect, c.handed);
        EXPECT_EQ(w->m_show, 1);
        g_windowMgr.ProcessDeadWindows();
        EXPECT_EQ(Selector(), nullptr) << "the selector goes before the capture";
    }
    // A press and a release at one point hand over an empty box: the window only shows again.
    w->SendMsg(nullptr, 6, UIConnectTwitterWnd::kCtlCapturePart, 0, 0, 0);
    TakeChat();
    UIControlRectWnd* sel = Selector();
    ASSERT_NE(sel, nullptr);
    g_mouse.m_x = g_mouse.m_y = 40;
    sel->OnLBtnDown(40, 40);
    sel->OnLBtnUp(40, 40);
    EXPECT_EQ(w->m_show, 1);
    EXPECT_TRUE(TakeChat().empty()) << "nothing saved";
    // The whole-screen button takes the client area at the selector's first mouse move.
    g_windowMgr.ProcessDeadWindows();
    w->SendMsg(nullptr, 6, UIConnectTwitterWnd::kCtlCaptureWhole, 0, 0, 0);
    sel = Selector();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->m_mode, 2);
    sel->OnMouseMove(5, 5);
    EXPECT_EQ(w->m_captureRect, (ShotRect{0, 0, 640, 480}));
}

// Sending checks the link, then the picture, then the upload address; a post carries the text,
// the account, the token and the picture, and closes the window.
TEST_F(SnsPosting, RefusalsComeInOrderThenThePostReachesTheService) {
    LoopbackHttp service({"success"});
    RunLua(webtest::ClientCommonLua() + "TwitterDataUrl.Upload = nil\n");
    ASSERT_TRUE(CTwitterDataMgr::CreateInstance());
    g_connectSnsMgr->OpenPostWindow(0);
    UIConnectTwitterWnd* w = Posting();
    ASSERT_NE(w, nullptr);
    w->m_needDefaultText = 0;
    w->m_edit->SetText("Fair winds at Velmor");
    std::filesystem::create_directories("ScreenShot");
    std::ofstream("ScreenShot/shot.jpg", std::ios::binary) << "\xFF\xD8 picture";
    TakeChat();
    const struct {
        const char* what;
        std::function<void()> mend; // what the next press has that this one lacked
        int message;
        intptr_t colour;
    } steps[] = {
        {"not linked", [] { g_snsLinked = 1; }, 3234, 0x0000FF},
        {"no picture", [w] { w->m_imagePath = "ScreenShot\\shot.jpg"; }, 2844, 0x64FFFF},
        {"no upload address",
         [&] {
             UseService(service.Port());
             ASSERT_TRUE(CTwitterDataMgr::GetInstance()->Reset());
         },
         3235, 0x0000FF},
    };
    for (const auto& s : steps) {
        w->SendMsg(nullptr, 6, UIConnectTwitterWnd::kCtlSend, 0, 0, 0);
        const auto lines = TakeChat();
        ASSERT_EQ(lines.size(), 1u) << s.what;
        EXPECT_EQ(lines[0], std::make_pair(std::string("m") + std::to_string(s.message), s.colour)) << s.what;
        EXPECT_EQ(Posting(), w) << "the window stays";
        s.mend();
    }
    w->SendMsg(nullptr, 6, UIConnectTwitterWnd::kCtlSend, 0, 0, 0);
    ASSERT_TRUE(service.WaitRequests(1));
    PumpUntilIdle();
    EXPECT_EQ(windows.m_chatLines, std::vector<std::string>{"posted"});
    const auto r = service.Requests().at(0);
    EXPECT_EQ(LoopbackHttp::Path(r), "/social/upload");
    EXPECT_EQ(LoopbackHttp::Field(r, "tweet"), "Fair winds at Velmor");
    EXPECT_EQ(LoopbackHttp::Field(r, "AID"), "2000001");
    EXPECT_EQ(LoopbackHttp::Field(r, "AuthToken"), "0123456789abcdef");
    EXPECT_EQ(LoopbackHttp::Field(r, "image"), "\xFF\xD8 picture");
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(Posting(), nullptr) << "a post closes the window";
}

// The link box shows the sign-in result only: a click toggles it back, and without the service's
// page there is nowhere to sign in.
TEST_F(SnsPosting, TheLinkBoxWaitsForTheSignInAndNeedsAnAddress) {
    RunLua(webtest::ClientCommonLua() + "TwitterDataUrl.Auth = nil\n");
    ASSERT_TRUE(CTwitterDataMgr::CreateInstance());
    g_snsLinked = 1;
    g_connectSnsMgr->OpenPostWindow(0);
    UIConnectTwitterWnd* w = Posting();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_linkCheck->m_state, 1) << "the login's link state";
    w->SetLinkCheck(0);
    EXPECT_EQ(w->m_linkCheck->m_state, 0);
    TakeChat();
    w->m_linkCheck->OnLBtnDown(2, 2); // checked by the click
    EXPECT_EQ(w->m_linkCheck->m_state, 0) << "unchecked until the page confirms";
    EXPECT_EQ(g_snsLinked, 0);
    const auto lines = TakeChat();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::make_pair(std::string("m3235"), intptr_t{0x0000FF}));
    EXPECT_EQ(g_windowMgr.WebBrowserCount(), 0u);
}

namespace {

namespace browser = plat::browser;

/// A browser host on a 640 x 480 screen whose pages and frames note what they are asked.
struct SignInHost : vel::test::LoggingBrowserHost {
    SignInHost() : LoggingBrowserHost(640, 480) {}
};

} // namespace

// A click on the link box opens the service's sign-in page for the signed-in account in the
// browser; a click that clears it visits the page once more and puts the browser away.
TEST_F(SnsPosting, TheLinkBoxOpensTheSignInPageOfTheAccount) {
    SignInHost host;
    browser::SetHost(&host);
    RunLua(webtest::ClientCommonLua() + "TwitterDataUrl.Auth = 'http://127.0.0.1:9/social/auth'\n");
    ASSERT_TRUE(CTwitterDataMgr::CreateInstance());
    const std::string page = "navigate http://127.0.0.1:9/social/auth?AID=2000001&AuthToken=0123456789abcdef";
    g_connectSnsMgr->OpenPostWindow(0);
    UIConnectTwitterWnd* w = Posting();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_linkCheck->m_state, 0);
    TakeChat();
    vel::test::ClickAt(w->m_linkCheck, 2, 2);
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame 620x480", page, "show"}));
    EXPECT_EQ(w->m_linkCheck->m_state, 0) << "unchecked until the page confirms";
    EXPECT_EQ(g_windowMgr.WebBrowserCount(), 1u);
    EXPECT_TRUE(TakeChat().empty());

    // Linked: the click that clears the box visits the page and closes the browser.
    g_windowMgr.DestroyAllWebBrowsers();
    g_windowMgr.DeleteWindow(kWndConnectTwitter);
    g_windowMgr.ProcessDeadWindows();
    g_snsLinked = 1;
    g_connectSnsMgr->OpenPostWindow(0);
    w = Posting();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_linkCheck->m_state, 1);
    host.log.clear();
    vel::test::ClickAt(w->m_linkCheck, 2, 2);
    ASSERT_GE(host.log.size(), 2u);
    EXPECT_EQ(host.log[0], "frame 620x480");
    EXPECT_EQ(host.log[1], page);
    EXPECT_EQ(g_windowMgr.WebBrowserCount(), 0u);
    EXPECT_EQ(w->m_linkCheck->m_state, 0);
    EXPECT_EQ(g_snsLinked, 0);
    g_windowMgr.DestroyAllWebBrowsers();
    browser::SetHost(nullptr);
}
