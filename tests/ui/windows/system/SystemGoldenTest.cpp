// The system windows' pictures, one table: the tip box with its picture, icons and dots, with
// search results and with none; the keypad of window 199 in stages 0 and 1 and of window 200 in
// stage 3; the tip of the day, the quit and restart menus, the chat-room set-up, the room
// password and the command list. Each is compared with its golden image.
#include "SystemWndFixture.h"

#include "Golden.h"
#include "ScopedEnv.h"
#include "WindowPicture.h"
#include "mode/game/chat/CmdSwitches.h"
#include "state/GameStateLogin.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/system/UISecondPasswordWnd.h"
#include "ui/windows/system/UITipboxWnd.h"

#include <functional>

namespace {

using namespace vel::test;

TEST_F(SystemWndTest, EveryWindowAsItIsDrawn) {
    // The tip box's own words (its check box and close button) follow the system's language: the
    // golden images hold the Korean ones.
    const ScopedEnv korean({{"LC_ALL", "ko_KR.UTF-8"}});
    WalkingTip();
    m_folder.Write("tipOfTheday.txt", "Click on the ground to walk there.\r\n#");
    ResetTipLists();
    static int switches[3] = {1, 0, 1};
    CmdOnOffList() = {{"/snap", 1, &switches[0]}, {"/effect", 2, &switches[1]}, {"/bgm", 3, &switches[2]}};
    const auto press = [](UIWindow* w, std::initializer_list<int> controls) {
        for (int c : controls)
            w->SendMsg(nullptr, 6, c, 0, 0, 0);
    };
    const auto keys = [](UIWindow* w, std::initializer_list<int> positions) {
        auto* pad = dynamic_cast<UISecondPasswordInputWnd*>(w);
        for (int p : positions)
            pad->SendMsg(nullptr, 6, 270 + pad->m_keyOrder[p], 0, 0, 0);
    };
    struct Case {
        const char* golden;
        int window;
        int passwordState;
        std::function<void(UIWindow*)> then;
    } cases[] = {
        {"tipbox_marks", 315, 0,
         [](UIWindow* w) {
             auto* tip = dynamic_cast<UITipboxWnd*>(w);
             tip->ShowTip(1);
             for (int i = 0; i < 7; ++i) {
                 plat::AdvanceTime(100);
                 tip->OnProcess();
             }
         }},
        {"tipbox_results", 315, 0,
         [](UIWindow* w) {
             auto* tip = dynamic_cast<UITipboxWnd*>(w);
             tip->m_searchEdit->SetText("Moving");
             tip->SendMsg(nullptr, 6, UITipboxWnd::kCtlSearch, 0, 0, 0);
         }},
        {"tipbox_none", 315, 0,
         [](UIWindow* w) {
             auto* tip = dynamic_cast<UITipboxWnd*>(w);
             tip->m_searchEdit->SetText("dragons");
             tip->SendMsg(nullptr, 6, UITipboxWnd::kCtlSearch, 0, 0, 0);
         }},
        {"keypad_199_stage0", 199, 2,
         [&](UIWindow* w) {
             keys(w, {3, 1});
         }},
        {"keypad_199_stage1", 199, 3,
         [&](UIWindow* w) {
             press(w, {269}), keys(w, {0, 5, 9});
         }},
        {"keypad_200_stage3", 200, 5,
         [&](UIWindow* w) {
             keys(w, {1, 2, 3, 4}), press(w, {195}), keys(w, {8});
         }},
        {"tipoftheday", 38, 0, nullptr},
        {"quit", 48, 0, nullptr},
        {"restart", 19, 0, nullptr},
        {"chatroom_make", 27, 0, nullptr},
        {"password", 29, 0, nullptr},
        {"commandlist", 112, 0, [](UIWindow* w) { w->OnMouseHover(40, 25); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        plat::SeedRandom(1);
        g_loginState.m_account.secondPasswordState = c.passwordState;
        g_loginState.m_account.secondPasswordFlag = c.window == 200 ? 1 : 0;
        g_loginState.m_account.secondPasswordSeed = 7;
        UIWindow* w = g_windowMgr.MakeWindow(c.window);
        ASSERT_NE(w, nullptr);
        if (c.then)
            c.then(w);
        const golden::Image picture = golden::ComposedPicture(*w);
        EXPECT_TRUE(golden::MatchesGolden(std::string("ui/windows/system/golden/") + c.golden + ".png",
                                          picture, golden::UsedFontFiles()));
        g_windowMgr.RemoveAllWindows();
    }
    CmdOnOffList().clear();
    g_loginState.m_account = AccountValues{};
}

} // namespace
