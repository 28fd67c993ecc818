// The key settings: what a key press does to the selected row, keys used elsewhere, reset and
// cancel, OK through the hot-key script to the saved file and the behaviour of the new key, and
// the pages of a long list; a key pressed in the game reaching the clicked row through the window
// procedure and no hot key. The Esc and rebirth menus live with it.
#include "../shortcut/ShortcutFixture.h"

#include "Golden.h"
#include "WindowPicture.h"
#include "app/MainWnd.h"
#include "mkclient/HudOptionsData.h"
#include "mkclient/StartupData.h"
#include "platform/fs/Fs.h"
#include "platform/window/Input.h"
#include "platform/window/Window.h"
#include "state/GameStateData.h"
#include "state/GameStateOptions.h"
#include "state/ScriptFunctions.h"
#include "state/tables/ScriptAsk.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITabControl.h"
#include "ui/windows/hotkey/UIHotKeyWnd.h"

#include <fstream>
#include <sstream>

namespace {

enum { kAlt = 18, kCtrl = 17, kShift = 16, kTab = 9 };

class HotKeyTest : public ShortcutTest {
  protected:
    void SetUp() override {
        ShortcutTest::SetUp();
        // The reset button's pictures are those of the graphics settings.
        for (const mkclient::UiFile& f : mkclient::HudOptionsPictureFiles())
            m_folder.Write(mkclient::UiFolder() + f.path, f.content);
        InstallScriptFunctions();
        m_spy.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id == 156)
                return std::make_unique<UIHotKeyWnd>();
            return nullptr;
        };
        LoadHotKeyScript();
    }
    /// The generated hot-key script: the demo lists and the player's keys over them.
    static void LoadHotKeyScript() {
        const std::string script =
            "HotKeyBehaviours = { [0] = { [112] = 0, [113] = 1, [121] = 119 }, [18] = { [86] = 100 } }\n"
            "function GetBehaviorOfHotKey(key, modifier)\n"
            "  local keys = HotKeyBehaviours[modifier]\n"
            "  if keys == nil or keys[key] == nil then return -1 end\n"
            "  return keys[key]\n"
            "end\n"
            "function GetWindowInfo(id) if id == 156 then return 440, 452, 0, 0 end "
            "return 0, 0, 0, 0 end\n" +
            mkclient::HotKeyListScript() + mkclient::HotKeyScriptFor("Lua Files/HotKey.lua");
        Script(script.c_str());
    }
    UIHotKeyWnd* MakeKeys() {
        g_windowMgr.SetScreenSize(640, 480);
        auto* w = dynamic_cast<UIHotKeyWnd*>(g_windowMgr.MakeWindow(156));
        EXPECT_NE(w, nullptr);
        return w;
    }
    /// A key press as the manager classifies it.
    static bool Press(UIHotKeyWnd* w, int key, int modifier, int code) {
        g_windowMgr.m_lastHotKey = key;
        g_windowMgr.m_lastModifierKey = modifier;
        return w->OnCaptureKey(code);
    }
    static std::string BalloonText(UIHotKeyWnd* w) {
        std::string all;
        for (const std::string& line : w->m_balloon->m_lines)
            all += line;
        return all;
    }
    static std::string Msg(int id) { return GetMsgString(id); }
    static SHotKeyInfo Pending(UIHotKeyWnd* w, int list, int index) {
        const auto& m = w->m_pending[static_cast<size_t>(list)];
        auto it = m.find(index);
        return it == m.end() ? SHotKeyInfo{-1, -1, "(none)", ""} : it->second;
    }
    static int Behaviour(int key, int modifier) {
        return gametables::AskInt(g_dataState.m_luaScript.get(), "GetBehaviorOfHotKey", -2, key, modifier);
    }
};

TEST_F(HotKeyTest, TheWindowTakesEveryKeyWhileItLives) {
    UIHotKeyWnd* w = MakeKeys();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g_windowMgr.m_keyCaptureWnd, w);
    g_windowMgr.DeleteWindow(156);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.m_keyCaptureWnd, nullptr) << "no pointer to a destroyed window";
}

TEST_F(HotKeyTest, KeyPressesChangeTheSelectedRow) {
    struct Case {
        const char* what;
        int list, row, key, modifier, code;
        SHotKeyInfo pending; // key -1: no change
        int pendingIndex;
        int balloon;
    } cases[] = {
        {"letter", 0, 1, 'Y', 0, 4, {'Y', 0, "Y", "Skill bar 2"}, 1, 1486},
        {"ctrl combination", 0, 1, 'K', kCtrl, 4, {'K', kCtrl, "Ctrl + K", "Skill bar 2"}, 1, 1486},
        {"escape clears", 0, 0, 27, 0, 0, {0, 0, "", "Skill bar 1"}, 0, 1486},
        {"shift alone", 0, 2, kShift, 0, 2, {-1, -1, "(none)", ""}, 2, 1487},
        {"alt with tab", 0, 2, kTab, kAlt, 3, {-1, -1, "(none)", ""}, 2, 1488},
        {"own key", 0, 0, 112, 0, 4, {-1, -1, "(none)", ""}, 0, 1486},
        {"a modal box", 0, 3, 'Q', 0, 1, {-1, -1, "(none)", ""}, 3, 1486},
        // hot key 31 of the interface list (visible row 30: index 30 is not offered)
        // (F1 to F10 belong to the bar: F11 is free)
        {"chat key: F11", 1, 30, 122, 0, 4, {122, 0, "F11", "Interface 131"}, 31, 1486},
        {"chat key: letter", 1, 30, 'K', 0, 4, {-1, -1, "(none)", ""}, 31, 1488},
        {"chat key: space", 1, 30, 32, 0, 4, {-1, -1, "(none)", ""}, 31, 1487},
        {"chat key: shift space", 1, 30, 32, kShift, 4, {-1, -1, "(none)", ""}, 31, 1488},
        {"chat key: ctrl tab", 1, 30, kTab, kCtrl, 4, {-1, -1, "(none)", ""}, 31, 1488},
        {"chat key: alt m", 1, 30, 'M', kAlt, 4, {-1, -1, "(none)", ""}, 31, 1488},
        {"another interface key: letter", 1, 5, 'K', 0, 4, {'K', 0, "K", "Interface 105"}, 5, 1486},
    };
    for (const Case& k : cases) {
        ModalAnswerMode mode;
        mode.m_answer = 165; // a question nobody expects is answered No and reported below
        UIHotKeyWnd* w = MakeKeys();
        ASSERT_NE(w, nullptr);
        w->m_tab->SelectTab(k.list);
        if (k.row >= UIHotKeyWnd::kRowsPerPage) {
            w->SendMsg(nullptr, 6, UIHotKeyWnd::kNextPage, 0, 0, 0);
            w->m_selectedRow = k.row - UIHotKeyWnd::kRowsPerPage;
        } else {
            w->m_selectedRow = k.row;
        }
        const bool changed = Press(w, k.key, k.modifier, k.code);
        const SHotKeyInfo got = Pending(w, k.list, k.pendingIndex);
        EXPECT_EQ(changed, k.pending.key != -1) << k.what;
        EXPECT_EQ(got.key, k.pending.key) << k.what;
        EXPECT_EQ(got.modifier, k.pending.modifier) << k.what;
        EXPECT_EQ(got.keyText, k.pending.keyText) << k.what;
        EXPECT_EQ(got.name, k.pending.name) << k.what;
        EXPECT_EQ(BalloonText(w), Msg(k.balloon)) << k.what;
        EXPECT_TRUE(mode.m_boxes.empty()) << k.what;
        g_windowMgr.DeleteWindow(156);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(HotKeyTest, WithoutASelectedRowAKeyChangesNothing) {
    ModalAnswerMode mode;
    mode.m_answer = 165; // never left waiting on a question
    UIHotKeyWnd* w = MakeKeys();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(Press(w, 27, 0, 0));
    EXPECT_FALSE(Press(w, 'Y', 0, 4));
    for (const auto& pending : w->m_pending)
        EXPECT_TRUE(pending.empty());
    EXPECT_EQ(g_windowMgr.GetWindow(156), w) << "Esc is a key to bind here, not a close";
    // A map change with the window open: its balloon, raised over it, goes first.
    g_windowMgr.RemoveAllWindows();
    EXPECT_TRUE(g_windowMgr.m_deadList.empty()) << "no pointer to the freed balloon";
}

TEST_F(HotKeyTest, AKeyUsedElsewhereMovesOnlyWithYes) {
    for (const int answer : {164, 165}) {
        ModalAnswerMode mode;
        mode.m_answer = answer;
        UIHotKeyWnd* w = MakeKeys();
        ASSERT_NE(w, nullptr);
        w->m_selectedRow = 1;
        // Alt + V belongs to the interface list's first key.
        EXPECT_EQ(Press(w, 'V', kAlt, 4), answer == 164);
        ASSERT_EQ(mode.m_boxes.size(), 1u);
        EXPECT_NE(mode.m_boxes[0].find("'Basic information'"), std::string::npos) << mode.m_boxes[0];
        if (answer == 164) {
            EXPECT_EQ(Pending(w, 1, 0).key, 0) << "the other key loses it";
            EXPECT_EQ(Pending(w, 1, 0).name, "Basic information");
            EXPECT_EQ(Pending(w, 0, 1).key, 'V');
        } else {
            EXPECT_EQ(Pending(w, 1, 0).key, -1);
            EXPECT_EQ(Pending(w, 0, 1).key, -1);
        }
        g_windowMgr.DeleteWindow(156);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(HotKeyTest, ResetThenCancelLeavesTheUserKeys) {
    CLuaScript* lua = g_dataState.m_luaScript.get();
    ASSERT_TRUE(LuaCallFunction(lua, "ChangeUserHotKey", "ddsdd", 1, 1, "Skill bar 2", 'Y', 0));
    UIHotKeyWnd* w = MakeKeys();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, UIHotKeyWnd::kResetButton, 0, 0, 0);
    EXPECT_EQ(Pending(w, 0, 1).key, 113) << "back to F2, waiting for OK";
    EXPECT_EQ(w->GetBinding(0, 1).info.keyText, "F2");
    EXPECT_EQ(w->m_pending[1].size(), 0u) << "keys the player never changed stay out";
    w->SendMsg(nullptr, 6, UIHotKeyWnd::kCancelButton, 0, 0, 0);
    EXPECT_EQ(w->GetBinding(0, 1).info.keyText, "Y");
    EXPECT_EQ(g_optionState.GetHotKey(0, 1).key, 'Y');
}

TEST_F(HotKeyTest, OkHandsTheKeysToTheScriptWhichSavesThemAndAnswersTheNewKey) {
    ModalAnswerMode mode;
    mode.m_answer = 165; // never left waiting on a question
    EXPECT_EQ(Behaviour(113, 0), 1) << "F2 uses the second slot";
    // The client makes its save folder at start, in lower case; the script names it otherwise.
    ASSERT_TRUE(plat::fs::CreateDirectory("savedata"));
    UIHotKeyWnd* w = MakeKeys();
    ASSERT_NE(w, nullptr);
    w->m_selectedRow = 1;
    ASSERT_TRUE(Press(w, 'Y', 0, 4));
    w->m_selectedRow = 0;
    ASSERT_TRUE(Press(w, 27, 0, 0));
    w->SendMsg(nullptr, 6, UIHotKeyWnd::kOkButton, 0, 0, 0);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(156), nullptr);

    EXPECT_EQ(g_optionState.GetHotKey(0, 1).texts[0], "Y") << "the bar's tooltips see it at once";
    EXPECT_EQ(Behaviour('Y', 0), 1);
    EXPECT_EQ(Behaviour(113, 0), -1) << "F2 no longer";
    EXPECT_EQ(Behaviour(112, 0), -1) << "the first slot lost its key";
    EXPECT_EQ(Behaviour(121, 0), 119) << "keys outside the lists keep their behaviour";

    std::ifstream in(m_folder.Path() + "/savedata/UserKeys.lua");
    ASSERT_TRUE(in) << "written through the file layer, into the folder that is there";
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("UserHotKeys[1][1] = { 89, 0, \"Y\", \"Skill bar 2\" }"), std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find("UserHotKeys[1][0] = { 0, 0, \"\", \"Skill bar 1\" }"), std::string::npos)
        << text.str();
    ASSERT_FALSE(m_spy.m_chatLines.empty());
    EXPECT_NE(m_spy.m_chatLines.back().find("SaveData\\UserKeys.lua"), std::string::npos);
    EXPECT_NE(m_spy.m_chatLines.back().find(plat::fs::CurrentFolder()), std::string::npos);

    // The next start reads the file back.
    LoadHotKeyScript();
    EXPECT_EQ(g_optionState.GetHotKey(0, 1).texts[0], "Y");
    EXPECT_EQ(Behaviour('Y', 0), 1);
}

TEST_F(HotKeyTest, FortyInterfaceKeysTakeTwoPages) {
    ModalAnswerMode mode;
    mode.m_answer = 165; // never left waiting on a question
    UIHotKeyWnd* w = MakeKeys();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g_optionState.GetHotKeyListSize(1), 40);
    w->m_tab->SelectTab(1);
    EXPECT_TRUE(w->m_paging);
    EXPECT_EQ(w->m_pageCount, 2);
    EXPECT_FALSE(w->m_prevArrow->m_show);
    EXPECT_TRUE(w->m_nextArrow->m_show);
    w->SendMsg(nullptr, 6, UIHotKeyWnd::kNextPage, 0, 0, 0);
    EXPECT_EQ(w->m_page, 2);
    EXPECT_TRUE(w->m_prevArrow->m_show);
    EXPECT_FALSE(w->m_nextArrow->m_show);
    // Re-choosing the interface tab keeps the arrows; the emotion tab turns them off.
    w->m_tab->SelectTab(1);
    EXPECT_TRUE(w->m_prevArrow->m_show);

    // A click on the third row of the left column selects it; the balloon stands a row above.
    const int y = w->m_titleHeight + 3 + 20 + 2 * 20 + 5;
    w->OnLBtnDown(30, y);
    EXPECT_EQ(w->m_selectedRow, 2);
    EXPECT_TRUE(w->m_balloon->m_show);
    EXPECT_EQ(w->m_balloon->m_y, w->m_y + w->m_titleHeight + 3 + 20 + 20);
    EXPECT_TRUE(vel::test::golden::MatchesGolden("ui/windows/hotkey/golden/keys_page2.png",
                                                 vel::test::golden::ComposedPicture(*w),
                                                 vel::test::golden::UsedFontFiles()));

    // A row below the list's end can be selected on the last page, but captures nothing.
    w->OnLBtnDown(30, w->m_titleHeight + 3 + 20 + 10 * 20 + 5);
    EXPECT_EQ(w->m_selectedRow, 10);
    EXPECT_FALSE(Press(w, 'Y', 0, 4));
    EXPECT_TRUE(w->m_pending[1].empty());
    w->m_tab->SelectTab(2);
    EXPECT_FALSE(w->m_prevArrow->m_show);
    EXPECT_FALSE(w->m_nextArrow->m_show);
    EXPECT_EQ(w->m_selectedRow, -1);

    // The short emotion list starts on its one page, so its rows take keys again.
    EXPECT_EQ(w->m_page, 1);
    w->OnLBtnDown(30, w->m_titleHeight + 3 + 20 + 5);
    EXPECT_EQ(w->m_selectedRow, 0);
    EXPECT_TRUE(Press(w, 27, 0, 0));
    ASSERT_EQ(w->m_pending[2].size(), 1u);
    EXPECT_EQ(w->m_pending[2].begin()->second.key, 0);
}

/// The keys as the player presses them in the game: the platform's key messages through the
/// client's window procedure into the window manager's keyboard entry.
class HotKeyKeyboard : public HotKeyTest {
  protected:
    void SetUp() override {
        HotKeyTest::SetUp();
        if (HasFatalFailure())
            return;
        plat::SetHeadless(true);
        plat::ResetKeyStates();
        plat::WindowDesc d;
        d.proc = WndProc;
        m_window = plat::Window::Create(d);
        m_modeTypeWas = g_modeMgr.m_modeType;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    }
    void TearDown() override {
        m_window.reset();
        plat::ResetKeyStates();
        g_modeMgr.m_modeType = m_modeTypeWas;
        HotKeyTest::TearDown();
    }
    /// The modifier (0: none) goes down, the key is pressed and released, the modifier comes up.
    void Keys(int modifier, int key) {
        if (modifier)
            m_window->InjectKey(modifier, true);
        m_window->InjectKey(key, true);
        m_window->InjectKey(key, false);
        if (modifier)
            m_window->InjectKey(modifier, false);
        plat::Message m;
        while (m_window->PeekMessage(m))
            m_window->Dispatch(m);
    }
    /// A click on a row of the left column of the page, through the manager's input passes.
    static void ClickRow(UIHotKeyWnd* w, int row) {
        ClickAt(w, 30, w->m_titleHeight + 3 + 20 + 20 * row + 5);
    }

    std::unique_ptr<plat::Window> m_window;
    int m_modeTypeWas = 0;
};

TEST_F(HotKeyKeyboard, APressedKeyGoesToTheClickedRowAndNowhereElse) {
    struct Case {
        const char* what;
        int row;
        int modifier; // held around the key, 0 none
        int key;
        SHotKeyInfo pending; // key -1: no change
        int balloon;
    } cases[] = {
        {"letter", 1, 0, 'Y', {'Y', 0, "Y", "Skill bar 2"}, 1486},
        {"ctrl combination", 1, kCtrl, 'K', {'K', kCtrl, "Ctrl + K", "Skill bar 2"}, 1486},
        // Without the capture Escape would close a window or open the Esc menu.
        {"escape clears", 0, 0, 27, {0, 0, "", "Skill bar 1"}, 1486},
        {"shift alone", 2, 0, kShift, {-1, -1, "(none)", ""}, 1487},
        {"alt with tab", 2, kAlt, kTab, {-1, -1, "(none)", ""}, 1488},
    };
    for (const Case& c : cases) {
        ModalAnswerMode mode;
        mode.m_answer = 165; // a question nobody expects is answered No and reported below
        UIHotKeyWnd* w = MakeKeys();
        ASSERT_NE(w, nullptr);
        ClickRow(w, c.row);
        ASSERT_EQ(w->m_selectedRow, c.row) << c.what;
        Keys(c.modifier, c.key);
        ASSERT_EQ(g_windowMgr.GetWindow(156), w) << c.what << ": the window stays";
        const SHotKeyInfo got = Pending(w, 0, c.row);
        EXPECT_EQ(got.key, c.pending.key) << c.what;
        EXPECT_EQ(got.modifier, c.pending.modifier) << c.what;
        EXPECT_EQ(got.keyText, c.pending.keyText) << c.what;
        EXPECT_EQ(got.name, c.pending.name) << c.what;
        EXPECT_EQ(BalloonText(w), Msg(c.balloon)) << c.what;
        EXPECT_EQ(g_windowMgr.m_textInputEnabled, 0) << c.what << ": nothing is typed";
        EXPECT_EQ(g_windowMgr.GetWindow(155), nullptr) << c.what << ": no Esc menu";
        EXPECT_TRUE(mode.m_boxes.empty()) << c.what;
        EXPECT_TRUE(mode.m_messages.empty()) << c.what << ": no hot key ran";
        g_windowMgr.DeleteWindow(156);
        g_windowMgr.ProcessInput();
    }
}

} // namespace
