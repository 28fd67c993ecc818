// Hot-key codes from keys, key data and held modifiers; the Lua hot-key table and its Shift
// fallback; Enter, Down and Escape for dialogs.
#include "ManagerFixture.h"
#include "replay/ReplayMgr.h"

#include "data/lua/LuaScript.h"

#include "platform/window/Input.h"
#include "platform/window/WindowImpl.h"
#include "state/GameStateData.h"
#include "state/GameStateOptions.h"
#include "state/GameStateShortcuts.h"
#include <lauxlib.h>
#include <lua.h>

#include <memory>
#include <string>

namespace {

// Key states, the Lua script and the shortcut slots are globals that outlive a test, so TearDown
// clears them before the base class replaces the manager. The base resets the script too, but
// neither the key states nor the shortcuts.
class Keys : public ManagerTest {
  protected:
    void TearDown() override {
        plat::ResetKeyStates();
        g_dataState.m_luaScript.reset();
        g_shortcutState.ClearShortcuts();
        ManagerTest::TearDown();
    }
    // Clears the key states before pressing the listed keys, so a case starts without what the
    // previous one held. An empty list means that nothing is held.
    static void Hold(std::initializer_list<int> keys) {
        plat::ResetKeyStates();
        for (int k : keys)
            plat::SetKeyDown(k, true);
    }
    // The assertion ends only this helper, not the calling test, which goes on with a script that
    // did not load. Emptying the stack at the end drops whatever the chunk returned.
    static void LoadScript(const std::string& source) {
        g_dataState.m_luaScript = std::make_unique<CLuaScript>();
        g_dataState.m_luaScript->Open();
        lua_State* L = g_dataState.m_luaScript->GetState();
        ASSERT_EQ(luaL_dostring(L, source.c_str()), 0) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
};

} // namespace

// The key data follows the Windows key message: the repeat count in the low 16 bits, the scan code
// in bits 16 to 23 and the previous state in bit 30. Thus 0x1E0001 is scan code 0x1E with a repeat
// count of 1. The keys 9, 16, 17 and 18 are Tab, Shift, Ctrl and Alt.
TEST_F(Keys, HotKeyCodesFromKeyKeyDataAndHeldModifiers) {
    struct Case {
        const char* what;
        int key;
        intptr_t keyData;
        std::initializer_list<int> held;
        // The state is the return value; the other two are read from the manager afterwards. Where
        // two modifiers meet, the result does not depend on which came last: Ctrl and Alt give
        // code 17 with modifier 18 both ways.
        int state, code, modifier;
    } cases[] = {
        {"a plain key", 'A', 0x1E0001, {}, 4, 'A', 0},
        {"Escape ignores what is held", 27, 0x010001, {18, 16}, 0, 27, 0},
        {"Tab alone", 9, 0x0F0001, {}, 2, 9, 0},
        {"Alt while Tab is held", 18, 0x380001, {9}, 3, 18, 9},
        {"Tab while Ctrl is held", 9, 0x0F0001, {17}, 4, 9, 17},
        {"Ctrl while Alt is held", 17, 0x1D0001, {18}, 4, 17, 18},
        {"Alt while Ctrl is held: the same pair", 18, 0x380001, {17}, 4, 17, 18},
        {"Alt while Shift is held", 18, 0x380001, {16}, 4, 16, 18},
        {"Shift while Tab is held", 16, 0x2A0001, {9}, 3, 16, 9},
        {"Alt wins over Shift", 'Q', 0x100001, {16, 18}, 4, 'Q', 18},
        {"composing: scan code of Q", 229, 0x100001, {}, 4, 'Q', 0},
        {"composing: previous-state bit ignored", 229, 0x40000000 | 0x2E0001, {}, 4, 'C', 0},
        {"composing: full stop", 229, 0x340001, {}, 4, 190, 0},
        {"composing: repeat count 2 stays 229", 229, 0x100002, {}, 4, 229, 0},
    };
    for (const Case& c : cases) {
        Hold(c.held);
        // This call stores the code and modifier that the next two checks read, so it has to come
        // first.
        EXPECT_EQ(g_windowMgr.GetHotKeyCode(c.key, c.keyData), c.state) << c.what;
        EXPECT_EQ(g_windowMgr.m_lastHotKey, c.code) << c.what;
        EXPECT_EQ(g_windowMgr.m_lastModifierKey, c.modifier) << c.what;
    }
    // With a modal box and the key-binding window open nothing is stored.
    ScriptWindows();
    Open(156);
    // This box and the capture below live on the stack while the manager holds their addresses.
    // Both pointers must be null again before the test returns, because TearDown still works with
    // the manager.
    UIWindow modal;
    g_windowMgr.m_modal = &modal;
    // The 5 is a marker: storing the key would replace it with 'B', which is 66.
    g_windowMgr.m_lastHotKey = 5;
    EXPECT_EQ(g_windowMgr.GetHotKeyCode('B', 0x300001), 1);
    EXPECT_EQ(g_windowMgr.m_lastHotKey, 5);
    // So does the key-binding capture with a modal box.
    g_windowMgr.m_modal = nullptr;
    g_windowMgr.DeleteWindow(156);
    g_windowMgr.m_modal = &modal;
    struct Capture : UIKeyCapture {
        void OnKeyCombination(int) override {}
    } capture;
    // Window 156 is deleted by now, so the result 1 comes from the capture together with the modal
    // box.
    g_windowMgr.m_keyCaptureWnd = &capture;
    EXPECT_EQ(g_windowMgr.GetHotKeyCode('B', 0x300001), 1);
    g_windowMgr.m_keyCaptureWnd = nullptr;
    // The modal box is still set here. Alone it does not hold back the key, which gives 4 like any
    // plain key.
    EXPECT_EQ(g_windowMgr.GetHotKeyCode('B', 0x300001), 4);
    g_windowMgr.m_modal = nullptr;
}

// Lua puts the unkeyed values after index 0, so the list holds 75 at 0 and 74 at both 1 and 2. 'J'
// is 74 and stands there twice, 'Z' is 90 and is missing, and 'I' is 73, the one key the script
// function itself answers.
TEST_F(Keys, TheScriptDecidesAndShiftFallsBackToTheHotKeyList) {
    LoadScript("function GetBehaviorOfHotKey(key, mod)\n"
               "  if key == 73 and mod == 0 then return 101 end\n"
               "  return -1\n"
               "end\n"
               "HotKeyList1 = { [0] = 75, 74, 74 }\n"
               "function GetOriginalHotKeyListSize(list) if list == 1 then return 3 end return 0 end\n"
               "function GetHotKey(list, i) return HotKeyList1[i], 0, '', '' end\n");
    // The slot list as the server sends it: slots 0 and 2 skills, slot 1 an item.
    const uint8_t slots[21] = {1, 0x22, 0, 0, 0, 1, 0, 0, 0xf5, 1, 0, 0, 3, 0, 1, 0x23, 0, 0, 0, 1, 0};
    g_shortcutState.SetShortcutBytes(slots, sizeof slots, false);
    struct Case {
        const char* what;
        int key;
        std::initializer_list<int> held;
        uint8_t chatMode;
        int behaviour;
    } cases[] = {
        {"bound by the script", 'I', {}, 0, 101},
        {"unbound without Shift", 'J', {}, 0, -1},
        {"Shift: the first enabled entry with that key", 'J', {16}, 0, 2},
        {"Shift while typing into the chat line", 'J', {16}, 1, -1},
        {"Shift with a key on no entry", 'Z', {16}, 0, -1},
    };
    for (const Case& c : cases) {
        Hold(c.held);
        g_windowMgr.m_chatMode = c.chatMode;
        // GetBehaviorOfHotKey takes no arguments and works from the key and modifier stored by
        // this call.
        g_windowMgr.GetHotKeyCode(c.key, 0);
        EXPECT_EQ(g_windowMgr.GetBehaviorOfHotKey(), c.behaviour) << c.what;
    }
    // An edit control of another shown window has the focus: no fallback.
    Hold({16});
    g_windowMgr.m_chatMode = 0;
    auto* other = new UIWindow;
    auto* edit = new UIWindow;
    other->AddChild(edit);
    g_windowMgr.AddWindow(other);
    g_windowMgr.SetFocus(edit);
    g_windowMgr.GetHotKeyCode('J', 0);
    EXPECT_EQ(g_windowMgr.GetBehaviorOfHotKey(), -1);
    // No key is sent again: the second query uses the stored 'J' and the Shift that is still held,
    // so only the visibility of the window changes the answer from -1 to 2.
    other->m_show = 0;
    EXPECT_EQ(g_windowMgr.GetBehaviorOfHotKey(), 2) << "a hidden window's edit does not count";
}

// The windows open in the listed order, yet the receiver follows the manager's own priority: 16
// opens before 17, and 17 still gets the message. The non-receivers are checked too, so one key
// press reaches one window.
TEST_F(Keys, EnterGoesToTheFirstDialogInPriorityOrder) {
    struct Case {
        const char* what;
        std::vector<int> open;
        int receiver; // -1: none
        int message;
        bool result;
    } cases[] = {
        {"choice before NPC dialogue", {16, 17}, 17, 0, true},
        {"the quit window first", {17, 48}, 48, 0, true},
        {"id combo list gets Down", {260, 39}, 260, 19, true},
        {"crafting progress", {80}, 80, 0, true},
        {"nothing open", {}, -1, 0, false},
    };
    for (const Case& c : cases) {
        // A fresh manager drops the windows of the previous case. The spies are installed again
        // after it, in the same order as in the fixture's SetUp.
        g_windowMgr = UIWindowMgr();
        m_spy.Install();
        for (int id : c.open)
            Open(id);
        EXPECT_EQ(g_windowMgr.SendEnterToDialog(), c.result) << c.what;
        for (int id : c.open) {
            SpyWindow* w = WindowMgrSpy::Window(id);
            if (id == c.receiver) {
                ASSERT_EQ(w->m_msgs.size(), 1u) << c.what;
                EXPECT_EQ(w->m_msgs[0].msg, c.message) << c.what;
            } else {
                EXPECT_TRUE(w->m_msgs.empty()) << c.what << ": " << id;
            }
        }
    }
    // The chat line keeps Enter for itself while chat mode can be set.
    g_windowMgr = UIWindowMgr();
    m_spy.Install();
    SpyWindow* chat = Open(1);
    auto* line = new SpyWindow;
    chat->AddChild(line);
    g_windowMgr.SetFocus(line);
    EXPECT_FALSE(g_windowMgr.SendEnterToDialog());
    EXPECT_TRUE(line->m_msgs.empty());
    // With the flag at 0, Enter goes to the focused child line.
    g_windowMgr.m_bCanSetChatMode = 0;
    EXPECT_TRUE(g_windowMgr.SendEnterToDialog());
    EXPECT_EQ(line->m_msgs.size(), 1u);
    // During replay playback nothing is sent.
    g_replayPlaying = 1;
    EXPECT_FALSE(g_windowMgr.SendEnterToDialog());
    EXPECT_EQ(line->m_msgs.size(), 1u);
    // No TearDown here resets this global, so leaving it at 1 would carry playback into later
    // tests.
    g_replayPlaying = 0;
}

TEST_F(Keys, DownGoesToTheFirstListAndEscapePressesCancelButtons) {
    Open(39);
    SpyWindow* choose = Open(17);
    choose->m_answer = 7;
    // The result is the answer of the window that took the message, here the 7 set on window 17.
    EXPECT_EQ(g_windowMgr.SendDownToDialog(), 7);
    EXPECT_EQ(choose->m_msgs.at(0).msg, 19);
    EXPECT_TRUE(WindowMgrSpy::Window(39)->m_msgs.empty());

    struct Case {
        int id;
        bool result;
        int control; // 0: nothing sent
    } cases[] = {{23, true, 162}, {178, true, 162}, {203, true, 178}, {8, false, 0}, {24, false, 0}};
    for (const Case& c : cases) {
        // Window 24 stays unopened to cover an id without a window: the call must return false.
        // Window 8 is open but gets nothing.
        SpyWindow* w = c.id == 24 ? nullptr : Open(c.id);
        EXPECT_EQ(g_windowMgr.CancelWindowByEscape(c.id), c.result) << c.id;
        if (w && c.control) {
            ASSERT_EQ(w->m_msgs.size(), 1u) << c.id;
            EXPECT_EQ(w->m_msgs[0].msg, 6);
            EXPECT_EQ(w->m_msgs[0].a, c.control) << c.id;
        } else if (w) {
            EXPECT_TRUE(w->m_msgs.empty()) << c.id;
        }
    }
    EXPECT_TRUE(g_windowMgr.GetWindow(23)) << "Escape presses Cancel; the window closes itself";
}

// The scan code selects both slot and page. 0x10 starts page 1, 0x1E page 2 and 0x2C page 0, and
// the slot is the distance from that start: 0x18 - 0x10 = 8. 0x19 lies past the ninth key, and a
// repeat count of 2 sends nothing.
TEST_F(Keys, ShortcutKeysByScanCodeReachTheShortcutBar) {
    SpyWindow* bar = Open(36);
    g_optionState.m_letterShortcutOn = 1;
    struct Case {
        intptr_t keyData;
        int slot, page; // -1: nothing sent
    } cases[] = {
        {0x100001, 0, 1}, {0x180001, 8, 1}, {0x1E0001, 0, 2},  {0x260001, 8, 2},
        {0x2C0001, 0, 0}, {0x340001, 8, 0}, {0x190001, -1, 0}, {0x100002, -1, 0},
    };
    for (const Case& c : cases) {
        bar->m_msgs.clear();
        // The result is false even when a message was sent, so only the bar's messages show
        // whether the key was used.
        EXPECT_FALSE(g_windowMgr.UseShortcutKey(0, c.keyData));
        if (c.slot < 0) {
            EXPECT_TRUE(bar->m_msgs.empty()) << std::hex << c.keyData;
            continue;
        }
        ASSERT_EQ(bar->m_msgs.size(), 1u) << std::hex << c.keyData;
        EXPECT_EQ(bar->m_msgs[0].msg, 41);
        EXPECT_EQ(bar->m_msgs[0].a, c.slot) << std::hex << c.keyData;
        EXPECT_EQ(bar->m_msgs[0].b, c.page) << std::hex << c.keyData;
    }
    g_optionState.m_letterShortcutOn = 0;
    bar->m_msgs.clear();
    g_windowMgr.UseShortcutKey(0, 0x100001);
    EXPECT_TRUE(bar->m_msgs.empty()) << "the mode is off";
}
