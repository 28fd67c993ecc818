// The login and replay dialogs and the message boxes drawn from the generated client folder's
// pictures and our fonts, each compared with its committed golden image. Rewritten only with
// --update.
#include "Golden.h"
#include "LoginFixture.h"
#include "LoginUiFiles.h"
#include "WindowPicture.h"

#include "3dlib/Font.h"
#include "app/ModeMgr.h"
#include "mkclient/ControlData.h"
#include "mkclient/LoginData.h"
#include "mkclient/UiData.h"
#include "platform/text/Gdi.h"
#include "res/ResMgr.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIListBoxVariants.h"
#include "ui/windows/login/UILoginWnd.h"
#include "ui/windows/login/UISelectServerWnd.h"

#include <optional>

namespace {

using namespace vel::test;

// The fixture adds generated pictures and a notice text to the temporary client folder, so the
// dialogs draw without a real client. Each test brings a window or message box to a fixed state,
// composes it with its children into one image and compares that with the committed file of the
// given name.
class LoginGolden : public LoginFixture {
  protected:
    // The base has to run first: it makes the temporary client folder and turns it into the
    // working folder, and the relative paths written here land there. The files must also be in
    // place before a window is made that loads them.
    void SetUp() override {
        LoginFixture::SetUp();
        g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
        g_fontMgr.Clear();
        std::vector<mkclient::UiFile> files = LoginUiFiles();
        WriteFiles(files);
        std::ofstream("notice_patch.txt", std::ios::binary) << mkclient::PatchNotes();
    }
    // The windows go before the resources are unloaded, and both before the base removes the
    // folder the files came from.
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        InstanceCResMgr().UnloadAll();
        LoginFixture::TearDown();
    }
    /// The window with its children composed into its picture, as it goes on the screen.
    static golden::Image Picture(UIWindow* w) { return golden::ComposedPicture(*w); }
    static std::vector<std::string> Fonts() { return golden::UsedFontFiles(); }
    // The picture is composed before Fonts is called, so the font list is taken after the drawing
    // that uses the fonts.
    static ::testing::AssertionResult Matches(const char* name, UIWindow* w) {
        const golden::Image img = Picture(w);
        return golden::MatchesGolden(std::string("ui/windows/login/golden/") + name + ".png", img, Fonts());
    }
};

} // namespace

TEST_F(LoginGolden, ServerSelectionAndLogin) {
    auto* servers = dynamic_cast<UISelectServerWnd*>(g_windowMgr.MakeWindow(2));
    ASSERT_NE(servers, nullptr);
    servers->SendMsg(nullptr, 80, 10003, reinterpret_cast<intptr_t>("NUMSERVER"), 0, 0);
    // The rows go straight into the list box, so the picture needs no server to supply them.
    for (const char* line : {"Velmor (12)", "Eastreach (340)", "Velmor test (0)"})
        servers->m_listBox->AddItem(line);
    servers->SendMsg(nullptr, 40, 0, 0, 0, 0);
    servers->SendMsg(nullptr, 19, 0, 0, 0, 0);
    EXPECT_TRUE(Matches("select_server", servers));

    auto* login = dynamic_cast<UILoginWnd*>(g_windowMgr.MakeWindow(3));
    ASSERT_NE(login, nullptr);
    // Type sends characters to whichever edit has the focus, so the focus has to move before each
    // text; otherwise both would end up in one edit.
    g_windowMgr.SetFocus(login->m_accountEdit);
    Type("velmor");
    g_windowMgr.SetFocus(login->m_passwordEdit);
    Type("draught");
    EXPECT_TRUE(Matches("login", login));
}

TEST_F(LoginGolden, NoticeCreationAndReplayDialogs) {
    for (const auto& [id, name] : std::vector<std::pair<int, const char*>>{{93, "notice"},
                                                                           {4, "make_char"},
                                                                           {186, "select_replay"},
                                                                           {187, "replay_control"},
                                                                           {198, "replay_rec"}}) {
        // The trace puts the picture's name in a failure message. A picture that differs lets the
        // loop go on, while a window that can't be made ends the test.
        SCOPED_TRACE(name);
        UIWindow* w = g_windowMgr.MakeWindow(id);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(Matches(name, w));
    }
    // The window made in the loop is still open and is fetched by its id, so the second picture
    // shows that same window after command 400.
    UIWindow* rec = g_windowMgr.GetWindow(198);
    ASSERT_NE(rec, nullptr);
    rec->SendMsg(nullptr, 6, 400, 0, 0, 0);
    EXPECT_TRUE(Matches("replay_rec_options", rec));
}

TEST_F(LoginGolden, CountdownBoxAndTheAutoReturnBoxHalfway) {
    // The countdown box as the manager shows it; it answers 164 once the clock passes its end.
    std::optional<golden::Image> countdown;
    // The clock is manual and moves only here, so without this step the modal box would never time
    // out. The picture is taken before the first step, with all 3 seconds left; six passes of 500
    // then bring the clock from 10000 to 13000.
    m_mode->m_onPass = [&](UIWindow* box) {
        if (!countdown)
            countdown = Picture(box);
        plat::AdvanceTime(500);
    };
    const std::string title = plat::codepage::K("메시지");
    EXPECT_EQ(g_windowMgr.ShowMessageBox("The gate of Velmor closes in %d seconds.", 2, 1, 0, 3000,
                                         title.c_str(), 280, 120, 0),
              164);
    ASSERT_TRUE(countdown.has_value());
    EXPECT_TRUE(golden::MatchesGolden("ui/windows/login/golden/countdown_box.png", *countdown, Fonts()));
    EXPECT_EQ(plat::TimeMs(), 10000u + 3000u) << "answered at the first pass past the end";
    g_windowMgr.ProcessInput();

    // Halfway through four seconds: two seconds left and the bar at half.
    std::optional<golden::Image> halfway;
    int pass = 0;
    // The first pass only moves the clock by 2000. The second takes the picture with 4000 - 2000 =
    // 2000 left, then moves the clock to the end, which makes the box answer 164.
    m_mode->m_onPass = [&](UIWindow* box) {
        if (++pass == 2)
            halfway = Picture(box);
        plat::AdvanceTime(2000);
    };
    EXPECT_EQ(g_windowMgr.ShowMessageBoxAutoreturn("Back to the server list in %d seconds.", 4000), 164);
    ASSERT_TRUE(halfway.has_value());
    EXPECT_TRUE(golden::MatchesGolden("ui/windows/login/golden/autoreturn_box.png", *halfway, Fonts()));
}
