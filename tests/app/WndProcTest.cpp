/*
 * Feeds the main window keys, mouse, focus changes and system messages, and checks what the
 * program does with them. Apart from the test of the opening position, each test opens the window
 * first, and sets the full-screen flag before that where it needs one. Injected input waits until
 * PumpMessages or a mode's OnUpdate handles it, so a test can still change state in between. The
 * results are read from global state, from spy windows that record their messages, and from
 * KeyGameMode, which records what reaches the game mode. Tests that point a global at a local
 * object must clear it before they end.
 */
#include "AppFixture.h"

#include "data/lua/LuaScript.h"
#include "mode/game/FrameTicks.h"
#include "state/GameStateData.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateOptions.h"
#include "state/GameStateWindows.h"
#include "ui/UIRedrawCount.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"

#include <lauxlib.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace plat;

using MainWindow = AppTest;

namespace {
/// The game mode for key tests: it keeps the messages the hot keys send it, and the hot-key
/// script binds F1, F5, Home and Alt+S to behaviours that message the mode.
class KeyGameMode : public CGameMode {
  public:
    // Registers itself as the current mode and installs the script, so a key pumped from now on
    // can reach a hot key. Tests build it after the keys that should find no script.
    KeyGameMode() {
        g_modeMgr.m_mode = this;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        g_dataState.m_luaScript = std::make_unique<CLuaScript>();
        g_dataState.m_luaScript->Open();
        lua_State* L = g_dataState.m_luaScript->GetState();
        // The script gets virtual-key codes: 112 is F1, 116 is F5, 83 is S, and mod 18 is the code
        // of Alt. The tests see answer 121 arrive at the mode as message 68, and answer 112 as
        // message 42 with 22. Any other key gets -1, no behaviour.
        luaL_dostring(L, "function GetBehaviorOfHotKey(key, mod)\n"
                         "  if mod == 0 and (key == 112 or key == 116) then return 121 end\n" // F1, F5
                         "  if mod == 18 and key == 83 then return 112 end\n"                 // Alt+S
                         "  return -1\n"
                         "end\n");
        // Drops whatever the chunk left on the Lua stack, so later calls start from an empty one.
        lua_settop(L, 0);
    }
    // The manager holds a plain pointer to this object, which lives on a test's stack, so it must
    // let go before the object is gone.
    ~KeyGameMode() override {
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
    }
    KeyGameMode(const KeyGameMode&) = delete;
    KeyGameMode& operator=(const KeyGameMode&) = delete;
    // Keeps the message and its first argument only; the other arguments are dropped, so no test
    // can check them here.
    intptr_t SendMsg(int message, intptr_t a, intptr_t, intptr_t, intptr_t = 0) override {
        messages.push_back({message, a});
        return 0;
    }
    size_t Count(int message) const {
        return static_cast<size_t>(std::count_if(messages.begin(), messages.end(),
                                                 [message](const auto& m) { return m.first == message; }));
    }
    std::vector<std::pair<int, intptr_t>> messages;
};

/// A game mode or a login mode, for the frame tests that hold for both.
std::unique_ptr<CMode> MakeMode(bool game) {
    if (game)
        return std::make_unique<CGameMode>();
    return std::make_unique<CLoginMode>();
}

/// A window shown over the mode (the command list), or null.
UIWindow* ShownWindow() {
    // A null result is passed on, so callers must assert on it before they use the window.
    UIWindow* window = g_windowMgr.MakeWindow(112);
    if (window)
        window->SetShow(1);
    return window;
}
} // namespace

// On a 1920 x 1080 screen a 1024 x 768 window has 896 x 312 to spare. Half of that is the centre,
// 448 and 156, and all of it is the furthest position still kept. Each axis is judged alone: a
// saved 1500, 50 gives 448, 50.
TEST_F(MainWindow, OpensCentredOrAtTheSavedPosition) {
    struct Case {
        int savedW, savedH;
        int xpos, ypos; // -1: not saved
        int x, y;
    } cases[] = {
        {1024, 768, -1, -1, 448, 156},   // nothing saved: the centre of 1920 x 1080
        {1024, 768, 100, 50, 100, 50},   // saved at this resolution
        {800, 600, 100, 50, 448, 156},   // saved at another resolution: ignored
        {1024, 768, 1500, 50, 448, 50},  // past the right edge: the centre, not the edge
        {1024, 768, -20, -5, 0, 0},      // off to the left and top: 0
        {1024, 768, 896, 312, 896, 312}, // exactly at the edge is kept
    };
    for (const auto& c : cases) {
        vel::test::ResetGameState();
        g_displayState.m_savedResWidth = c.savedW;
        g_displayState.m_savedResHeight = c.savedH;
        if (c.xpos != -1) {
            // The saved options as the option scripts answer them.
            auto lua = std::make_unique<CLuaScript>();
            lua->Open();
            // For the second case this builds a list with Window_XPos = 100 and Window_YPos = 50.
            // A key that is not in the list answers -1, the value for "not saved". A saved 0 would
            // still come back as 0, because 0 counts as true in Lua.
            const std::string chunk = "OptionInfoList = { Window_XPos = " + std::to_string(c.xpos) +
                                      ", Window_YPos = " + std::to_string(c.ypos) +
                                      " }\nfunction l_GetOptionValue(k) return OptionInfoList[k] or -1 end\n";
            ASSERT_EQ(luaL_dostring(lua->GetState(), chunk.c_str()), 0);
            lua_settop(lua->GetState(), 0);
            g_dataState.m_luaScript = std::move(lua);
        }
        int x, y;
        ComputeMainWindowPosition(1920, 1080, x, y);
        EXPECT_EQ(x, c.x) << c.xpos;
        EXPECT_EQ(y, c.y) << c.ypos;
    }
    vel::test::ResetGameState();
    g_displayState.m_isFullScreen = 1;
    int x, y;
    ComputeMainWindowPosition(1920, 1080, x, y);
    // In full screen the window starts at the origin, not at the centre.
    EXPECT_EQ(x + y, 0);
}

// With nothing saved the position is the centre worked out in the test above, 448 and 156, for a
// client area of 1024 x 768.
TEST_F(MainWindow, CreatedWithTitleSizeAndPosition) {
    OpenWindow();
    int x, y, w, h;
    g_mainWnd->GetPosition(x, y);
    g_mainWnd->GetClientSize(w, h);
    EXPECT_EQ(x, 448);
    EXPECT_EQ(y, 156);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_FALSE(g_programFolder.empty());
}

TEST_F(MainWindow, CloseOnlyAsksToQuit) {
    OpenWindow();
    ASSERT_TRUE(CreateSingletons().first);
    // The changed document gives the close something to save; it is the one save counted as in
    // flight below.
    LoadDocumentWithAChange();
    g_mainWnd->InjectClose(); // the close button: system command, then close
    PumpMessages();
    EXPECT_EQ(g_quitApp, 1);
    EXPECT_NE(g_mainWnd, nullptr);
    EXPECT_FALSE(g_mainWnd->IsDestroyed()) << "the window stays until shutdown";
    EXPECT_EQ(CAccountLinkedUserDataMgr::GetInstance()->GetSavesInFlight(), 1) << "the document was posted";
    EXPECT_TRUE(pages.empty());
}

TEST_F(MainWindow, AltF4EndsTheProgramToo) {
    OpenWindow();
    g_mainWnd->InjectKey(VK_MENU, true);
    // VK_F1 + 3 is F4. Alt is still down, as its release was never injected.
    g_mainWnd->InjectKey(VK_F1 + 3, true);
    PumpMessages();
    EXPECT_EQ(g_quitApp, 1);
}

TEST_F(MainWindow, ServiceElevenOpensItsHomePageOnClose) {
    OpenWindow();
    g_serviceType = 11;
    // Post also has the message handled, so the result can be checked without PumpMessages.
    Post(WM_CLOSE);
    EXPECT_EQ(pages.size(), 1u);
}

TEST_F(MainWindow, HomePageAtExitOpensWhenTheWindowIsDestroyed) {
    OpenWindow();
    g_homePageAtExit = "https://home.example/";
    // This page opens on destruction of the window, while the page of service 11 above opens on
    // WM_CLOSE already.
    CloseMainWindow();
    EXPECT_EQ(pages, std::vector<std::string>{"https://home.example/"});
}

TEST_F(MainWindow, AltAloneAndAltLettersDoNotEnterAMenu) {
    OpenWindow();
    g_mainWnd->InjectKey(VK_MENU, true);
    g_mainWnd->InjectKey(VK_MENU, false);
    g_mainWnd->InjectKey(VK_MENU, true);
    g_mainWnd->InjectKey('S', true);
    // Created after the keys were injected but before they are pumped, so it is in place when
    // Alt+S is handled.
    KeyGameMode mode;
    PumpMessages();
    EXPECT_EQ(g_isAppActive, 1);
    EXPECT_EQ(g_quitApp, 0);
    // The interface saw Alt+S as a system key: its hot key ran.
    ASSERT_EQ(mode.messages.size(), 1u);
    // The script answers 112 for key 83 with mod 18, and that behaviour reaches the mode as
    // message 42 with 22.
    EXPECT_EQ(mode.messages[0], (std::pair<int, intptr_t>{42, 22}));
}

TEST_F(MainWindow, KeyDownGoesToTheInterfaceThenTheFocusThenTheText) {
    OpenWindow();
    SpyWindow focus;
    // The focus is a local spy, so the pointer is cleared at the end of the test. The spy's
    // m_answer decides whether a key goes on to the text object.
    g_windowMgr.m_focus = &focus;
    s_language.SetText("abc");
    g_mainWnd->InjectKey(VK_LEFT, true);
    g_mainWnd->InjectKey(VK_LEFT, true);
    PumpMessages();
    ASSERT_EQ(focus.m_msgs.size(), 2u);
    EXPECT_EQ(focus.m_msgs[0].msg, 256);
    EXPECT_EQ(focus.m_msgs[0].a, VK_LEFT);
    // SetText leaves the caret behind the last letter, at 3, and two presses of Left bring it to
    // 1.
    EXPECT_EQ(s_language.m_caret, 1) << "the focus did not answer 3: the text object edits";

    // Enter acts on its first press only; a repeat (bit 30 of the key data) is typing alone.
    g_mainWnd->InjectKey(VK_RETURN, true);
    // A second press with no release between them arrives as a repeat.
    g_mainWnd->InjectKey(VK_RETURN, true);
    PumpMessages();
    // Two messages from the Left keys, two from the first Enter and one from its repeat make five.
    ASSERT_EQ(focus.m_msgs.size(), 5u);
    EXPECT_EQ(focus.m_msgs[2].msg, 0) << "the Enter default of the first press";
    EXPECT_EQ(focus.m_msgs[3].msg, 256);
    EXPECT_EQ(focus.m_msgs[4].msg, 256) << "the repeat";
    focus.m_msgs.clear();

    // With the answer 3 the key stops at the focused window. Otherwise Home would move the caret
    // from 1 to 0.
    focus.m_answer = 3;
    g_mainWnd->InjectKey(VK_HOME, true);
    PumpMessages();
    EXPECT_EQ(s_language.m_caret, 1) << "the focused window consumed it";

    KeyGameMode mode;
    g_mainWnd->InjectKey(VK_F1, true);
    PumpMessages();
    EXPECT_EQ(mode.Count(68), 1u);
    // The one message is Home from the step before, as the list was cleared ahead of it; F1 added
    // none.
    EXPECT_EQ(focus.m_msgs.size(), 1u) << "taken by the interface: the focus never sees it";
    g_windowMgr.m_focus = nullptr;
}

// Two things decide what happens to a key here: whether the chat line is open (m_chatMode), and
// whether the key is a hot key. The script binds neither Home nor W, but it does bind F5.
TEST_F(MainWindow, AHotKeyResetsTheChatLineAndTypesNothing) {
    OpenWindow();
    KeyGameMode mode;
    UIWindow* chat = g_windowMgr.MakeWindow(1);
    ASSERT_NE(chat, nullptr);
    auto* line = new UIEditCtrl;
    chat->AddChild(line);
    line->SetText("half");
    g_windowMgr.SetFocus(line);
    s_language.SetText("ab");
    // The chat line is closed: keys are not typed, and the line forgets them.
    g_mainWnd->InjectKey(VK_HOME, true);
    g_mainWnd->InjectText("q");
    PumpMessages();
    EXPECT_STREQ(line->GetText(), "");
    EXPECT_EQ(s_language.m_text, "") << "the focused line and the text object forget together";
    EXPECT_EQ(s_language.m_caret, 0);

    // Open, the line types; a hot key allowed while typing runs and types nothing.
    g_windowMgr.m_chatMode = 1;
    g_mainWnd->InjectKey('W', true);
    g_mainWnd->InjectText("wx");
    // Backspace removes the x of "wx", which leaves "w". Had the earlier q been kept, the text
    // would be "qw".
    g_mainWnd->InjectKey(VK_BACK, true);
    PumpMessages();
    EXPECT_EQ(s_language.m_text, "w") << "q was never typed";
    // VK_F1 + 4 is F5, key 116, which the script answers with 121. The z injected next is the
    // character that would follow the key, and it must be dropped with it.
    g_mainWnd->InjectKey(VK_F1 + 4, true);
    g_mainWnd->InjectText("z");
    PumpMessages();
    EXPECT_EQ(mode.Count(68), 1u);
    EXPECT_EQ(s_language.m_text, "w");
    g_windowMgr.m_focus = nullptr;
}

TEST_F(MainWindow, CharactersAreIgnoredWhileTheVideoWindowExists) {
    OpenWindow();
    g_windowMgr.MakeWindow(304);
    SpyWindow* video = WindowMgrSpy::Window(304);
    ASSERT_NE(video, nullptr);
    KeyGameMode mode;
    // The key and its character take different ways: the key reaches the video window as message 0
    // with the key code, and the character is thrown away.
    g_mainWnd->InjectKey('A', true);
    g_mainWnd->InjectText("a");
    PumpMessages();
    EXPECT_EQ(s_language.m_text, "");
    ASSERT_EQ(video->m_msgs.size(), 1u);
    EXPECT_EQ(video->m_msgs[0].msg, 0);
    EXPECT_EQ(video->m_msgs[0].a, 'A');
    EXPECT_EQ(g_windowState.m_lastHotKey, 0) << "the interface never saw the key";
}

// A letter shortcut sends message 41 to window 36, with the slot and page as arguments. It works
// from the focused whisper line, and only while m_letterShortcutOn is set.
TEST_F(MainWindow, LetterShortcutsFromTheChatEditByScanCode) {
    OpenWindow();
    s_language.SetText("ab");
    // The input line of a whisper window has the focus.
    auto* whisper = new UIWindow;
    whisper->Create(200, 120);
    g_windowMgr.AddWindow(whisper);
    auto* edit = new UIChatEditCtrl();
    edit->Create(170, 16);
    whisper->AddChild(edit);
    g_windowMgr.SetFocus(edit);
    g_optionState.m_letterShortcutOn = 1;
    g_windowMgr.MakeWindow(36);
    SpyWindow* bar = WindowMgrSpy::Window(36);
    ASSERT_NE(bar, nullptr);
    g_mainWnd->InjectKey('Z', true);
    PumpMessages();
    ASSERT_EQ(bar->m_msgs.size(), 1u) << "Z is slot 0 of page 0";
    EXPECT_EQ(bar->m_msgs[0].msg, 41);
    EXPECT_EQ(bar->m_msgs[0].a, 0);
    EXPECT_EQ(bar->m_msgs[0].b, 0);
    g_mainWnd->InjectKey(VK_HOME, true);
    PumpMessages();
    EXPECT_EQ(s_language.m_caret, 0) << "the shortcut never takes the key from the text";
    // Puts the caret back behind the b, so the next Home has a move to make.
    s_language.SetText("ab");
    g_serviceType = 15; // this service keeps letters for typing
    g_mainWnd->InjectKey(VK_HOME, true);
    PumpMessages();
    EXPECT_EQ(s_language.m_caret, 0);
    g_mainWnd->InjectKey('Z', true);
    PumpMessages();
    // The count is still the one from the first Z, so the second press sent nothing to the bar.
    EXPECT_EQ(bar->m_msgs.size(), 1u) << "this service's letters are only typed";
    g_optionState.m_letterShortcutOn = 0;
}

// Windows usually reports Print Screen by its release alone, so the action hangs on the release
// and a press must not add a second one. The script has no entry for this key.
TEST_F(MainWindow, PrintScreenGoesToTheInterfaceOnRelease) {
    OpenWindow();
    KeyGameMode mode;
    g_mainWnd->InjectKey(VK_SNAPSHOT, true);
    PumpMessages();
    EXPECT_EQ(mode.Count(68), 0u);
    g_mainWnd->InjectKey(VK_SNAPSHOT, false);
    PumpMessages();
    EXPECT_EQ(mode.Count(68), 1u) << "one screenshot, on the release";
}

TEST_F(MainWindow, ActivationFollowsTheWindowAndResetsTheTicks) {
    OpenWindow();
    g_mainWnd->InjectFocus(false);
    PumpMessages();
    EXPECT_EQ(g_isAppActive, 0);
    EXPECT_TRUE(plat::IsProcessIdle());
    plat::AdvanceTime(5000);
    // Cleared so that the 1 checked below can only come from the activation.
    g_restorePending = 0;
    g_mainWnd->InjectFocus(true);
    PumpMessages();
    EXPECT_EQ(g_isAppActive, 1);
    EXPECT_FALSE(plat::IsProcessIdle());
    // Five seconds passed in the background. With the old tick base the logic would have that
    // whole time to make up.
    EXPECT_EQ(g_tickBase, plat::TimeMs()) << "the logic must not catch up on the time away";
    EXPECT_EQ(g_restorePending, 1);
}

// Coming back to the front: the next frame of whichever mode runs restores the surfaces and
// draws every window afresh, once.
TEST_F(MainWindow, ComingBackRedrawsEveryWindowInTheNextFrameOfEitherMode) {
    OpenWindow();
    for (const bool game : {false, true}) {
        const std::unique_ptr<CMode> mode = MakeMode(game);
        UIWindow* window = ShownWindow();
        ASSERT_NE(window, nullptr);
        mode->OnUpdate();
        const int drawn = GetRedrawCount(window);
        ASSERT_GT(drawn, 0) << game;
        // A frame without changes must not draw the window again; otherwise the exact counts below
        // would prove nothing.
        mode->OnUpdate();
        EXPECT_EQ(GetRedrawCount(window), drawn) << "nothing changed, game mode " << game;
        g_mainWnd->InjectFocus(false);
        // PumpMessages is not needed, since the frame takes in the focus change itself. The count
        // is read after this frame, so a redraw caused by leaving is not mistaken for one caused
        // by coming back.
        mode->OnUpdate();
        const int away = GetRedrawCount(window);
        g_mainWnd->InjectFocus(true);
        mode->OnUpdate();
        // The frame that restores the surfaces also clears the flag, which is why the next frame
        // draws nothing more.
        EXPECT_EQ(g_restorePending, 0) << game;
        EXPECT_EQ(GetRedrawCount(window), away + 1) << "game mode " << game;
        mode->OnUpdate();
        EXPECT_EQ(GetRedrawCount(window), away + 1) << "once, game mode " << game;
        g_windowMgr.DeleteWindow(112);
        g_windowMgr.ProcessInput();
    }
}

// A full-screen client in the background draws nothing, whatever changed, until it is back.
TEST_F(MainWindow, AFullScreenClientInTheBackgroundDrawsNothing) {
    g_displayState.m_isFullScreen = 1;
    OpenWindow();
    for (const bool game : {false, true}) {
        const std::unique_ptr<CMode> mode = MakeMode(game);
        UIWindow* window = ShownWindow();
        ASSERT_NE(window, nullptr);
        mode->OnUpdate();
        g_mainWnd->InjectFocus(false);
        mode->OnUpdate();
        ASSERT_EQ(g_isAppActive, 0);
        const int away = GetRedrawCount(window);
        // Asks for a redraw while in the background. The request is held, and together with the
        // return to the front it costs one redraw, not two.
        window->Invalidate();
        mode->OnUpdate();
        EXPECT_EQ(GetRedrawCount(window), away) << "game mode " << game;
        g_mainWnd->InjectFocus(true);
        mode->OnUpdate();
        EXPECT_EQ(GetRedrawCount(window), away + 1) << "game mode " << game;
        g_windowMgr.DeleteWindow(112);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(MainWindow, FullScreenDeactivationMinimises) {
    g_displayState.m_isFullScreen = 1;
    OpenWindow();
    g_mainWnd->InjectFocus(false);
    PumpMessages();
    EXPECT_TRUE(g_mainWnd->IsMinimized());
    // A minimise command that arrives while the window is already down must not stop the next
    // activation from bringing it back.
    Post(WM_SYSCOMMAND, SC_MINIMIZE);
    g_mainWnd->InjectFocus(true);
    PumpMessages();
    EXPECT_FALSE(g_mainWnd->IsMinimized());
    // Still set because no frame has run yet to use it up.
    EXPECT_EQ(g_restorePending, 1);
}

// While the user drags or sizes the window, Windows runs its own message loop and the program's
// frames do not run as usual, so the client counts as inactive until the loop ends.
TEST_F(MainWindow, MenuAndMoveLoopsPauseTheActivity) {
    OpenWindow();
    Post(WM_ENTERSIZEMOVE);
    EXPECT_EQ(g_isAppActive, 0);
    Post(WM_EXITSIZEMOVE);
    EXPECT_EQ(g_isAppActive, 1);
}

TEST_F(MainWindow, CursorOverTheFrameShowsTheArrowAndParksTheMouse) {
    OpenWindow();
    // The low word of the parameter is the part of the window under the pointer, the high word the
    // mouse message that led to the query.
    Post(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_FALSE(g_mainWnd->IsCursorShown());
    Post(WM_SETCURSOR, 0, MakeLParam(HTCAPTION, WM_MOUSEMOVE));
    EXPECT_TRUE(g_mainWnd->IsCursorShown());
    // A position of -100 lies outside the client area, so nothing in the interface is under the
    // pointer while it is on the frame.
    EXPECT_EQ(g_mouse.m_x, -100);
    EXPECT_EQ(g_mouse.m_liveY, -100);
}

TEST_F(MainWindow, MouseMessagesReachTheMouse) {
    OpenWindow();
    g_mainWnd->InjectMouseMove(200, 300);
    g_mainWnd->InjectMouseButton(1, true);
    PumpMessages();
    // Pumping only collects the mouse messages; ReadState turns them into the position and button
    // states of one frame.
    g_mouse.ReadState();
    EXPECT_EQ(g_mouse.m_x, 200);
    EXPECT_EQ(g_mouse.m_y, 300);
    EXPECT_EQ(g_mouse.m_button[1], CMouse::BUTTON_PRESSED);
}

// Button states move on once per ReadState, not per message. A press and release from one pump are
// therefore spread over two reads, PRESSED and then RELEASED, and a short click is not lost.
TEST_F(MainWindow, AClickBetweenTwoFramesIsOneClick) {
    OpenWindow();
    g_mainWnd->InjectMouseMove(50, 60);
    PumpMessages();
    g_mouse.ReadState();
    // Press and release arrive together, as a tap or a slow frame delivers them.
    g_mainWnd->InjectMouseButton(0, true);
    g_mainWnd->InjectMouseButton(0, false);
    PumpMessages();
    g_mouse.ReadState();
    EXPECT_EQ(g_mouse.GetLBtn(), CMouse::BUTTON_PRESSED);
    PumpMessages();
    g_mouse.ReadState();
    EXPECT_EQ(g_mouse.GetLBtn(), CMouse::BUTTON_RELEASED);
    // Two clicks before the next frame: a double click.
    for (bool down : {true, false, true, false})
        g_mainWnd->InjectMouseButton(0, down);
    PumpMessages();
    g_mouse.ReadState();
    EXPECT_EQ(g_mouse.GetLBtn(), CMouse::BUTTON_DOUBLECLICK);
    // No new messages come in from here on: the reads alone take the button from DOUBLECLICK to
    // RELEASED to UP.
    g_mouse.ReadState();
    EXPECT_EQ(g_mouse.GetLBtn(), CMouse::BUTTON_RELEASED);
    g_mouse.ReadState();
    EXPECT_EQ(g_mouse.GetLBtn(), CMouse::BUTTON_UP);
}

TEST_F(MainWindow, InputMethodMessagesTakenByTheTextObjectShowItsWindows) {
    OpenWindow();
    g_mainWnd->InjectCandidates({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten", "eleven"}, 10);
    PumpMessages();
    SpyWindow* cand = WindowMgrSpy::Window(51);
    ASSERT_NE(cand, nullptr);
    ASSERT_EQ(cand->m_msgs.size(), 1u);
    EXPECT_EQ(cand->m_msgs[0].msg, 65); // the page's texts, tested with the text object
    EXPECT_EQ(g_windowMgr.GetWindow(85), nullptr);

    // The phonetic variant's typed keys open the key-stroke window; the closed list closes 51.
    CLanguageTC phonetic;
    // The global points at a local object until the last line of the test sets it back to
    // s_language.
    g_language = &phonetic;
    g_mainWnd->InjectCandidates({}, 0);
    g_mainWnd->InjectImeKey('1');
    g_mainWnd->InjectComposition("\xe3\x84\x85", 1);
    PumpMessages();
    EXPECT_EQ(g_windowMgr.GetWindow(51), nullptr);
    EXPECT_NE(g_windowMgr.GetWindow(85), nullptr);
    g_language = &s_language;
}

TEST_F(MainWindow, SystemCommandsInFullScreen) {
    g_displayState.m_isFullScreen = 1;
    OpenWindow();
    // WndProc is called directly because the answer matters: 0 says the command was dealt with, so
    // the system does not carry it out.
    EXPECT_EQ(WndProc(g_mainWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0), 0);
    EXPECT_FALSE(g_mainWnd->IsMinimized()) << "swallowed in full screen";
    EXPECT_EQ(WndProc(g_mainWnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
}

// The "LockMouse" option keeps the pointer inside the client whenever the client comes to the front.
TEST_F(MainWindow, TheLockMouseOptionClipsThePointerOnActivation) {
    const auto saved = g_optionState.m_bLockMouse;
    OpenWindow();
    // Starts with 0, so a clip left over from the locked round cannot hide a mistake in the
    // unlocked one. Each round deactivates first, to make the activation a real change.
    for (int lock : {0, 1}) {
        g_optionState.m_bLockMouse = lock;
        g_mainWnd->InjectFocus(false);
        PumpMessages();
        g_mainWnd->InjectFocus(true);
        PumpMessages();
        EXPECT_EQ(g_mainWnd->IsCursorClipped(), lock == 1) << lock;
    }
    g_optionState.m_bLockMouse = saved;
}

TEST_F(MainWindow, RestoringAMinimisedWindowInAWindowedClient) {
    OpenWindow();
    // The answer is 0 as in full screen, but here the window does go down once the messages are
    // pumped.
    EXPECT_EQ(WndProc(g_mainWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0), 0);
    PumpMessages();
    ASSERT_TRUE(g_mainWnd->IsMinimized());
    Post(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_FALSE(g_mainWnd->IsMinimized());
}

// Text input is on in login mode even without a focus; in game mode it needs a focused window
// whose type is 2. PumpMessages brings the setting up to date, so each case sets its state first
// and pumps after.
TEST_F(MainWindow, TextInputIsOnForAnEditOrTheLoginScreenOnly) {
    OpenWindow();
    struct Edit : UIWindow {
        int GetWindowType() override { return 2; }
    } edit;
    SpyWindow plain;
    struct Case {
        int mode;
        UIWindow* focus;
        bool on;
    } cases[] = {
        {CModeMgr::MODE_LOGIN, nullptr, true},
        {CModeMgr::MODE_GAME, nullptr, false},
        {CModeMgr::MODE_GAME, &plain, false},
        {CModeMgr::MODE_GAME, &edit, true},
    };
    for (const Case& c : cases) {
        g_modeMgr.m_modeType = c.mode;
        g_windowMgr.m_focus = c.focus;
        PumpMessages();
        EXPECT_EQ(g_mainWnd->IsTextInputEnabled(), c.on) << c.mode;
    }
    // Both windows the focus pointed at are locals of this test.
    g_windowMgr.m_focus = nullptr;
    g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
}
