/*
 * Injects keys, mouse moves, text and focus changes into a window that needs no display, and
 * checks the Windows-style messages that come out. Injected input waits in the window's queue. A
 * pump takes messages out with PeekMessage and gives them to Dispatch, which calls the window
 * procedure; the fixture's procedure records what it is given, and the tests filter that record by
 * message id. Key states, the desktop size and the code page belong to the process rather than to
 * a window, so they are set before use, and a changed desktop size is put back afterwards.
 */
#include "platform/window/Window.h"
#include "platform/text/Codepage.h"
#include "platform/window/Input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace plat;

namespace {
// One call of the window procedure. Both key flags have to be sampled during the call, because
// after the dispatch KeyState goes back to answering with the live keyboard.
struct Recorded {
    uint32_t msg;
    uintptr_t wp;
    intptr_t lp;
    bool watchedHeld = false; // KeyState of the fixture's watched key while the message was handled
    bool watchedLive = false; // AsyncKeyState of it
};

// Gives a test a fresh 320 x 240 window whose procedure records a message first, then runs the
// test's hook, then either swallows the message or passes it to the default processing.
class HeadlessWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        SetHeadless(true);
        // Key states outlive the window: a test may end with a key still down, as the one that
        // presses 'A' without releasing it does, and that key must not leak into the next test.
        ResetKeyStates();
        WindowDesc d;
        d.title = "test";
        d.x = 10;
        d.y = 20;
        d.width = 320;
        d.height = 240;
        d.proc = [this](Window* w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
            // Recorded before the hook runs, so messages pumped from inside a handler come after
            // the message that was being handled, in the order in which their handling began.
            seen.push_back(
                {m, wp, lp, (KeyState(watched) & 0x8000) != 0, (AsyncKeyState(watched) & 0x8000) != 0});
            if (onMessage)
                onMessage(m, wp);
            if (passToDefault)
                return w->DefaultProc(m, wp, lp);
            return 0;
        };
        win = Window::Create(d);
        ASSERT_TRUE(win);
        // Drops whatever the procedure was sent while the window was being created, so the tests
        // start from an empty record.
        seen.clear();
    }
    void TearDown() override { win.reset(); } // its destruction still reports to `seen`
    /// Pumps the queue and returns what the procedure saw.
    std::vector<Recorded> Pump() {
        // Clearing here means a handler must not call Pump itself, or it would wipe the record of
        // the outer pump. A nested pump runs its own PeekMessage and Dispatch loop instead.
        seen.clear();
        Message m;
        while (win->PeekMessage(m))
            win->Dispatch(m);
        return seen;
    }
    // Keeps the messages with a listed id, in order of arrival. Listing an id that must not occur
    // is useful too: if it does occur, the count no longer matches.
    static std::vector<Recorded> Only(const std::vector<Recorded>& all, std::initializer_list<uint32_t> ids) {
        std::vector<Recorded> r;
        for (const auto& x : all)
            for (uint32_t id : ids)
                if (x.msg == id)
                    r.push_back(x);
        return r;
    }
    // Being declared first, it would be destroyed last, after `seen` and `onMessage`, which its
    // procedure uses. TearDown therefore resets it while they are still alive.
    std::unique_ptr<Window> win;
    std::vector<Recorded> seen;
    // While false, the procedure returns 0 and nothing follows from a message, so a close command
    // leaves the window alive. Set it to true to see what DefaultProc makes of one message, such
    // as a further command.
    bool passToDefault = false;
    // Virtual key sampled for each recorded message. It is read when a message is handled, not
    // when it is queued, so it has to be set before the pump.
    int watched = VK_MENU;
    std::function<void(uint32_t, uintptr_t)> onMessage;
};
} // namespace

TEST_F(HeadlessWindow, KeyMessagesCarryScanCodeRepeatAndPreviousState) {
    struct Case {
        int vk;
        int scan;
        bool extended;
    } cases[] = {{'A', 0x1E, false},     {'1', 0x02, false},       {VK_F1, 0x3B, false},
                 {VK_LEFT, 0x4B, true},  {VK_RETURN, 0x1C, false}, {VK_NUMPAD0 + 5, 0x4C, false},
                 {VK_DELETE, 0x53, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vk);
        win->InjectKey(c.vk, true);
        win->InjectKey(c.vk, true); // auto-repeat
        win->InjectKey(c.vk, false);
        auto keys = Only(Pump(), {WM_KEYDOWN, WM_KEYUP});
        ASSERT_EQ(keys.size(), 3u);
        EXPECT_EQ(keys[0].msg, WM_KEYDOWN);
        EXPECT_EQ(keys[0].wp, static_cast<uintptr_t>(c.vk));
        // An auto-repeat is not folded into the first message: two presses stay two messages, and
        // the second is told apart by its previous-state bit, checked below.
        EXPECT_EQ(KeyRepeatCount(keys[0].lp), 1);
        EXPECT_EQ(KeyScanCode(keys[0].lp), c.scan);
        EXPECT_EQ(KeyIsExtended(keys[0].lp), c.extended);
        EXPECT_FALSE(KeyWasDown(keys[0].lp));
        EXPECT_TRUE(KeyWasDown(keys[1].lp));
        EXPECT_EQ(keys[2].msg, WM_KEYUP);
        EXPECT_TRUE(KeyWasDown(keys[2].lp));
        // Bit 31 of lParam marks a release. The 1 is widened to intptr_t before the shift because
        // bit 31 is the sign bit of a 32-bit int.
        EXPECT_NE(keys[2].lp & (intptr_t(1) << 31), 0);
    }
}

// For these four keys the virtual key code equals the ASCII control code (8, 9, 13 and 27), so the
// same number is expected in WM_CHAR. The release adds no second character.
TEST_F(HeadlessWindow, ControlKeysAlsoArriveAsCharacters) {
    for (int vk : {VK_BACK, VK_TAB, VK_RETURN, VK_ESCAPE}) {
        win->InjectKey(vk, true);
        win->InjectKey(vk, false);
        auto chars = Only(Pump(), {WM_CHAR});
        ASSERT_EQ(chars.size(), 1u) << vk;
        EXPECT_EQ(chars[0].wp, static_cast<uintptr_t>(vk));
    }
    win->InjectKey('A', true); // letters type through text input, not from the key
    EXPECT_TRUE(Only(Pump(), {WM_CHAR}).empty());
}

TEST_F(HeadlessWindow, AltCombinationsAreSystemKeys) {
    win->InjectKey(VK_MENU, true);
    win->InjectKey('X', true);
    win->InjectKey('X', false);
    win->InjectKey(VK_MENU, false);
    auto all = Pump();
    // Plain key messages are in the filter as well, so a key wrongly sent as WM_KEYDOWN would
    // raise the count above five. The expected order is Alt down, X down, the character, X up, Alt
    // up.
    auto sys = Only(all, {WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR, WM_KEYDOWN, WM_KEYUP});
    ASSERT_EQ(sys.size(), 5u);
    EXPECT_EQ(sys[0].msg, WM_SYSKEYDOWN);
    EXPECT_EQ(sys[0].wp, static_cast<uintptr_t>(VK_MENU));
    EXPECT_EQ(sys[1].msg, WM_SYSKEYDOWN);
    EXPECT_EQ(sys[1].wp, static_cast<uintptr_t>('X'));
    EXPECT_TRUE(KeyAltDown(sys[1].lp));
    EXPECT_EQ(sys[2].msg, WM_SYSCHAR);
    // The key is reported as 'X', its virtual key code, but the character is lower case because
    // Shift is not held.
    EXPECT_EQ(sys[2].wp, static_cast<uintptr_t>('x'));
    EXPECT_EQ(sys[3].msg, WM_SYSKEYUP);
    EXPECT_EQ(sys[4].msg, WM_SYSKEYUP);
    // Ctrl+Alt (AltGr) types: plain key messages.
    win->InjectKey(VK_CONTROL, true);
    win->InjectKey(VK_MENU, true);
    win->InjectKey('Q', true);
    // Both kinds of press are kept, so Q is at index 2 after Ctrl and Alt, whichever kind Alt's
    // own press turns out to be.
    auto q = Only(Pump(), {WM_KEYDOWN, WM_SYSKEYDOWN});
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[2].msg, WM_KEYDOWN);
}

// One key press sets off a chain: the system key becomes WM_SYSCOMMAND with SC_CLOSE, that becomes
// WM_CLOSE, and that destroys the window. The steps pass through the procedure, which is why they
// can be recorded, and why swallowing one would stop the chain.
TEST_F(HeadlessWindow, AltF4BecomesCloseThroughDefaultProcessing) {
    passToDefault = true;
    win->InjectKey(VK_MENU, true);
    // Function key codes are consecutive, so this is F4.
    win->InjectKey(VK_F1 + 3, true);
    auto all = Pump();
    bool sawSysClose = false, sawClose = false;
    for (const auto& r : all) {
        // The low four bits of a system command's wParam are reserved for the system, so they are
        // masked off before comparing.
        sawSysClose = sawSysClose || (r.msg == WM_SYSCOMMAND && (r.wp & 0xFFF0) == SC_CLOSE);
        sawClose = sawClose || r.msg == WM_CLOSE;
    }
    EXPECT_TRUE(sawSysClose);
    EXPECT_TRUE(sawClose);
    EXPECT_TRUE(win->IsDestroyed()); // the default for close is to destroy
}

TEST_F(HeadlessWindow, AltAloneOpensTheKeyMenuCommandOnRelease) {
    passToDefault = true;
    win->InjectKey(VK_MENU, true);
    win->InjectKey(VK_MENU, false);
    auto cmds = Only(Pump(), {WM_SYSCOMMAND});
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].wp & 0xFFF0, SC_KEYMENU);
    // For a menu opened with Alt and a letter, lParam would hold that letter. Alt by itself gives
    // 0.
    EXPECT_EQ(cmds[0].lp, 0);
}

// In the result of KeyState, 0x8000 means the key is down and 0x0001 that it is toggled on. Caps
// Lock goes from 0 to 0x8001 when pressed and to 0x0001 when released, so the toggle outlasts the
// press.
TEST_F(HeadlessWindow, KeyStateFollowsPressesAndToggles) {
    EXPECT_EQ(KeyState(VK_CAPITAL) & 0x8001, 0);
    win->InjectKey(VK_CAPITAL, true);
    EXPECT_EQ(KeyState(VK_CAPITAL) & 0x8001, 0x8001);
    win->InjectKey(VK_CAPITAL, false);
    EXPECT_EQ(KeyState(VK_CAPITAL) & 0x8001, 0x0001);
    win->InjectKey(VK_RSHIFT, true);
    // Nothing has been pumped yet: outside a dispatch the state follows the injection at once. The
    // right Shift counts as Shift and as itself, but not as the left one.
    EXPECT_NE(KeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_NE(KeyState(VK_RSHIFT) & 0x8000, 0);
    EXPECT_EQ(KeyState(VK_LSHIFT) & 0x8000, 0);
    auto k = Only(Pump(), {WM_KEYDOWN});
    ASSERT_FALSE(k.empty());
    // The message names only the general Shift key; the scan code, 0x36, tells that it was the
    // right one. The last press is taken because the earlier Caps Lock press is still in the queue
    // too.
    EXPECT_EQ(k.back().wp, static_cast<uintptr_t>(VK_SHIFT));
    EXPECT_EQ(KeyScanCode(k.back().lp), 0x36);
    win->InjectFocus(false); // keys released while away must not stay down
    EXPECT_EQ(KeyState(VK_SHIFT) & 0x8000, 0);
}

// The whole chord is queued before the first dispatch, so the live keyboard already has every key
// up when the handlers run. KeyState must therefore answer from the state that belongs to the
// message being handled, while AsyncKeyState answers from the live one.
TEST_F(HeadlessWindow, HandlersSeeTheKeyboardAsOfTheirMessageWhenAChordIsPumpedAtOnce) {
    struct Case {
        const char* what;
        int modifier;
        std::vector<std::pair<int, bool>> keys; // (key, down), all queued before one pump
        uint32_t message;                       // the message whose handler is checked
        uintptr_t wparam;
        bool held;
    };
    const Case cases[] = {
        {"Alt+V: V's press sees Alt",
         VK_MENU,
         {{VK_MENU, true}, {'V', true}, {'V', false}, {VK_MENU, false}},
         WM_SYSKEYDOWN,
         'V',
         true},
        {"Alt+V: V's system character sees Alt",
         VK_MENU,
         {{VK_MENU, true}, {'V', true}, {'V', false}, {VK_MENU, false}},
         WM_SYSCHAR,
         'v',
         true},
        {"Alt+V: Alt's release no longer sees it",
         VK_MENU,
         {{VK_MENU, true}, {'V', true}, {'V', false}, {VK_MENU, false}},
         WM_SYSKEYUP,
         VK_MENU,
         false},
        {"Ctrl+S released first: S's press sees Ctrl",
         VK_CONTROL,
         {{VK_CONTROL, true}, {'S', true}, {VK_CONTROL, false}, {'S', false}},
         WM_KEYDOWN,
         'S',
         true},
        {"Ctrl+S released first: S's release does not",
         VK_CONTROL,
         {{VK_CONTROL, true}, {'S', true}, {VK_CONTROL, false}, {'S', false}},
         WM_KEYUP,
         'S',
         false},
        {"S pressed before Shift: S's press does not see Shift",
         VK_SHIFT,
         {{'S', true}, {VK_SHIFT, true}, {'S', false}, {VK_SHIFT, false}},
         WM_KEYDOWN,
         'S',
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetKeyStates();
        watched = c.modifier;
        for (const auto& [key, down] : c.keys)
            win->InjectKey(key, down);
        const auto all = Pump();
        // Points into `all`, so the pump's result has to stay in a named variable. It remains null
        // if the expected message did not arrive, which the assertion below catches before it is
        // used.
        const Recorded* hit = nullptr;
        for (const auto& r : all)
            if (r.msg == c.message && r.wp == c.wparam)
                hit = &r;
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->watchedHeld, c.held);
        // The live query answers how the keyboard is now: every key of the chord is up.
        EXPECT_FALSE(hit->watchedLive);
    }
    // Outside a dispatch there is no message in hand: the state is the live one.
    win->InjectKey(VK_SHIFT, true);
    EXPECT_NE(KeyState(VK_SHIFT) & 0x8000, 0);
    // Once the dispatch is over, the message's own key state must no longer apply, and Shift,
    // which was not released, still reads as down.
    Pump();
    EXPECT_NE(KeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(HeadlessWindow, ANestedPumpGivesTheOuterHandlerItsOwnKeyboardBack) {
    // A modal box pumps the queue from inside a handler; after it returns, the handler that opened
    // it must read its own message's keys again.
    watched = VK_SHIFT;
    std::vector<bool> heldAfterNestedPump;
    // The handler of K's press drains the rest of the queue, so the releases of K and Shift are
    // handled inside it. When the inner loop ends, KeyState must again show the keyboard as it was
    // at K's press, with Shift held.
    onMessage = [&](uint32_t m, uintptr_t wp) {
        if (m == WM_KEYDOWN && wp == 'K') {
            Message inner;
            while (win->PeekMessage(inner))
                win->Dispatch(inner);
            heldAfterNestedPump.push_back((KeyState(VK_SHIFT) & 0x8000) != 0);
        }
    };
    win->InjectKey(VK_SHIFT, true);
    win->InjectKey('K', true);
    win->InjectKey('K', false);
    win->InjectKey(VK_SHIFT, false);
    const auto all = Pump();
    ASSERT_EQ(heldAfterNestedPump.size(), 1u);
    EXPECT_TRUE(heldAfterNestedPump[0]);
    // The nested pump dispatched Shift's release, whose handler saw it up.
    ASSERT_FALSE(all.empty());
    // The release of Shift is last although K's handler finished after it, because a message is
    // recorded when its handling starts.
    EXPECT_EQ(all.back().msg, WM_KEYUP);
    EXPECT_FALSE(all.back().watchedHeld);
}

// Shift's release is already queued when the click is handled, so the live state would say it is
// up. The click has to report Shift both through KeyState and through the MK_SHIFT bit in its
// wParam.
TEST_F(HeadlessWindow, MouseButtonHandlersSeeTheModifiersHeldWithTheClick) {
    watched = VK_SHIFT;
    win->InjectKey(VK_SHIFT, true);
    win->InjectMouseButton(0, true);
    win->InjectMouseButton(0, false);
    win->InjectKey(VK_SHIFT, false);
    const auto down = Only(Pump(), {WM_LBUTTONDOWN});
    ASSERT_EQ(down.size(), 1u);
    EXPECT_TRUE(down[0].watchedHeld);
    EXPECT_NE(down[0].wp & MK_SHIFT, 0u);
}

// Text goes in as UTF-8 and comes out in the current code page. A two-byte character stays one
// message: U+AC00 is the bytes B0 A1 in CP949, so wParam is 0xB0 + (0xA1 << 8) = 0xA1B0.
TEST_F(HeadlessWindow, TypedTextArrivesAsOneCodePageCharacterPerMessage) {
    codepage::SetCurrent(949);
    // "a", U+AC00, a character CP949 lacks (U+0E01, Thai), "z".
    win->InjectText("a\xea\xb0\x80\xe0\xb8\x81z");
    auto chars = Only(Pump(), {WM_CHAR});
    ASSERT_EQ(chars.size(), 3u) << "the Thai letter is dropped";
    EXPECT_EQ(chars[0].wp, static_cast<uintptr_t>('a'));
    EXPECT_EQ(chars[1].wp, 0xA1B0u) << "lead byte 0xB0 first, trail 0xA1 above it";
    EXPECT_EQ(chars[2].wp, static_cast<uintptr_t>('z'));
}

TEST_F(HeadlessWindow, CompositionStartsUpdatesAndEndsWithTheResult) {
    win->InjectComposition("\xe3\x84\xb1", 1); // a jamo being composed
    win->InjectComposition("\xea\xb0\x80", 1);
    win->InjectText("\xea\xb0\x80");
    // The messages are kept as they are instead of being dispatched, because the composed text
    // travels in the Message and the procedure is not given it. Expected are a start, two updates,
    // the result and an end; the second update does not start again.
    std::vector<Message> msgs;
    Message m;
    while (win->PeekMessage(m))
        msgs.push_back(m);
    ASSERT_EQ(msgs.size(), 5u);
    EXPECT_EQ(msgs[0].message, WM_IME_STARTCOMPOSITION);
    EXPECT_EQ(msgs[1].message, WM_IME_COMPOSITION);
    EXPECT_NE(msgs[1].lparam & GCS_COMPSTR, 0);
    EXPECT_EQ(msgs[1].text, u"\u3131");
    EXPECT_EQ(msgs[3].message, WM_IME_COMPOSITION);
    EXPECT_NE(msgs[3].lparam & GCS_RESULTSTR, 0);
    EXPECT_EQ(msgs[3].text, u"\uac00");
    EXPECT_EQ(msgs[4].message, WM_IME_ENDCOMPOSITION);
}

TEST_F(HeadlessWindow, MouseMessagesAndCursorPosition) {
    win->InjectMouseMove(30, 40);
    win->InjectMouseButton(0, true);
    win->InjectMouseButton(0, true); // a second press is a press again: no double-click messages
    win->InjectMouseButton(0, false);
    win->InjectWheel(-2);
    // WM_LBUTTONDBLCLK is in the filter only so that one would upset the count of six.
    auto all = Only(
        Pump(), {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEWHEEL, WM_SETCURSOR});
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].msg, WM_SETCURSOR);
    EXPECT_EQ(LoWord(static_cast<uintptr_t>(all[0].lp)), HTCLIENT);
    EXPECT_EQ(all[1].msg, WM_MOUSEMOVE);
    // Coordinates are read as signed 16-bit halves, since a pointer outside the client area can
    // have negative ones.
    EXPECT_EQ(SignedLoWord(static_cast<uintptr_t>(all[1].lp)), 30);
    EXPECT_EQ(SignedHiWord(static_cast<uintptr_t>(all[1].lp)), 40);
    EXPECT_EQ(all[2].msg, WM_LBUTTONDOWN);
    EXPECT_EQ(all[3].msg, WM_LBUTTONDOWN);
    EXPECT_EQ(all[4].msg, WM_LBUTTONUP);
    EXPECT_EQ(all[5].msg, WM_MOUSEWHEEL);
    // One wheel notch is 120 units, so two notches towards the user give -240 in the high half of
    // wParam.
    EXPECT_EQ(SignedHiWord(all[5].wp), -240);
    int x, y;
    win->GetCursorPos(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
}

TEST_F(HeadlessWindow, CloseButtonIsTheCloseSystemCommand) {
    win->InjectClose();
    auto all = Pump();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].msg, WM_SYSCOMMAND);
    EXPECT_EQ(all[0].wp, SC_CLOSE);
    EXPECT_FALSE(win->IsDestroyed()); // the procedure did not pass it on
}

TEST_F(HeadlessWindow, FocusChangesArriveAsActivation) {
    win->InjectFocus(false);
    auto all = Pump();
    // The pump's result is not filtered here, so any additional message on losing the focus would
    // fail the test.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].msg, WM_NCACTIVATE);
    EXPECT_EQ(all[0].wp, 0u);
    EXPECT_EQ(all[1].msg, WM_ACTIVATE);
    EXPECT_EQ(all[2].msg, WM_KILLFOCUS);
}

TEST_F(HeadlessWindow, PresentKeepsTheLastFrameAndCanCloseAfterFrames) {
    // Rows are 8 pixels apart in memory but only 4 are shown. The kept frame has no such gaps, so
    // the pixel at row 1, column 1 moves from index 8 + 1 = 9 to index 4 + 1 = 5.
    std::vector<uint32_t> frame(8 * 4, 0xFF112233u);
    frame[8 + 1] = 0xFFFF0000u; // row 1, column 1 in a pitch of 8
    win->Present(frame.data(), 4, 3, 8);
    int w, h;
    const auto& last = win->LastFrame(w, h);
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 3);
    EXPECT_EQ(last[4 + 1], 0xFFFF0000u);
    EXPECT_EQ(last[0], 0xFF112233u);
    EXPECT_EQ(win->FrameCount(), 1u);
    EXPECT_NE(FirstPresentTimeMs(), 0u);
}

// PresentAgain counts as a frame each time it has one to show, but passes the pixels on only if
// the window may have lost them. FrameCount and HandedOverCount therefore move apart.
TEST_F(HeadlessWindow, AFrameShownAgainIsHandedOverOnlyWhereTheWindowLostIt) {
    EXPECT_FALSE(win->PresentAgain()) << "no frame to show yet";
    EXPECT_EQ(win->FrameCount(), 0u);
    std::vector<uint32_t> frame(4 * 3, 0xFF112233u);
    win->Present(frame.data(), 4, 3, 4);
    Pump();
    struct Case {
        const char* what;
        std::function<void(Window&)> before;
        bool handedOver, paints;
    };
    // The cases share one window and depend on their order: the last one leaves the full screen
    // mode that the one before it entered.
    const Case cases[] = {
        {"nothing happened", {}, false, false},
        {"uncovered", [](Window& w) { w.InjectExposed(); }, true, true},
        {"restored", [](Window& w) { w.Restore(); }, true, false},
        {"full screen", [](Window& w) { w.SetFullScreen(true); }, true, false},
        {"windowed again", [](Window& w) { w.SetFullScreen(false); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t handed = win->HandedOverCount(), frames = win->FrameCount();
        if (c.before)
            c.before(*win);
        // Of these changes only uncovering asks the program to paint. The other three still make
        // the next PresentAgain hand the pixels over, without any WM_PAINT.
        EXPECT_EQ(Only(Pump(), {WM_PAINT}).size(), c.paints ? 1u : 0u);
        EXPECT_TRUE(win->PresentAgain());
        EXPECT_EQ(win->HandedOverCount(), handed + (c.handedOver ? 1 : 0));
        EXPECT_EQ(win->FrameCount(), frames + 1);
        // Handed over once: the window shows it again.
        EXPECT_TRUE(win->PresentAgain());
        EXPECT_EQ(win->HandedOverCount(), handed + (c.handedOver ? 1 : 0));
        int w, h;
        EXPECT_EQ(win->LastFrame(w, h), frame);
    }
}

TEST(HeadlessWindowFrames, FramesShownAgainCountTowardsClosingAfterFrames) {
    SetHeadless(true);
    // The variable is set just for the creation of this window and removed right after it, so
    // windows made by later tests are not closed by the same limit.
    setenv("VELMERIA_CLOSE_AFTER_FRAMES", "3", 1);
    WindowDesc d;
    d.title = "frames";
    d.width = 4;
    d.height = 3;
    // Declared before `win` and so destroyed after it, because the window's procedure holds a
    // reference to it.
    std::vector<uint32_t> closes;
    d.proc = [&](Window*, uint32_t m, uintptr_t wp, intptr_t) -> intptr_t {
        if (m == WM_SYSCOMMAND && wp == SC_CLOSE)
            closes.push_back(m);
        return 0;
    };
    const std::unique_ptr<Window> win = Window::Create(d);
    unsetenv("VELMERIA_CLOSE_AFTER_FRAMES");
    ASSERT_TRUE(win);
    std::vector<uint32_t> frame(4 * 3, 0xFF445566u);
    win->Present(frame.data(), 4, 3, 4);
    auto pump = [&] {
        Message m;
        while (win->PeekMessage(m))
            win->Dispatch(m);
    };
    // The Present above was frame 1 and this is frame 2, still below the limit of 3. The next
    // PresentAgain reaches it, and one close command arrives.
    win->PresentAgain();
    pump();
    EXPECT_TRUE(closes.empty());
    win->PresentAgain();
    pump();
    EXPECT_EQ(closes.size(), 1u);
}

TEST_F(HeadlessWindow, DestroySendsDestroyOnce) {
    win->Destroy();
    win->Destroy();
    // The record is read without pumping: WM_DESTROY reaches the procedure during Destroy itself
    // and does not wait in the queue.
    int destroys = 0;
    for (const auto& r : seen)
        destroys += r.msg == WM_DESTROY;
    EXPECT_EQ(destroys, 1);
}

TEST(HeadlessDesktop, SizeIsSettable) {
    SetHeadless(true);
    SetHeadlessDesktopSize(1280, 720);
    int w, h;
    ASSERT_TRUE(DesktopSize(w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    SetHeadlessDesktopSize(1920, 1080);
}

TEST(HeadlessClipboard, KeepsCodePageText) {
    SetHeadless(true);
    codepage::SetCurrent(949);
    std::string k = codepage::K("\xea\xb0\x80 copy");
    // The clipboard gets code page bytes, not UTF-8, and must give back exactly the same bytes.
    SetClipboardText(k);
    EXPECT_EQ(GetClipboardText(), k);
}

TEST(UserLanguage, FromTheLocale) {
    struct Case {
        const char* lang;
        // Primary language id without the region: pt_BR gives 0x16, Portuguese. The "C" locale and
        // an empty one fall back to 0x09, English.
        uint16_t id;
    } cases[] = {{"ko_KR.UTF-8", 0x12}, {"de_DE", 0x07}, {"pt_BR.UTF-8", 0x16}, {"C", 0x09}, {"", 0x09}};
    const char* old = std::getenv("LANG");
    // Copied because changing the environment can invalidate the pointer getenv returned. After
    // the loop `old` only tells whether the variable was set at all.
    std::string keep = old ? old : "";
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    for (const auto& c : cases) {
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(UserLanguageId(), c.id) << c.lang;
    }
    if (old)
        ::setenv("LANG", keep.c_str(), 1);
    else
        ::unsetenv("LANG");
}

// Each axis is scaled by itself and rounded down: x = 6 on a 1920 desktop gives 6 * 320 / 1920 =
// 1, and y = 9 on 1080 gives 9 * 240 / 1080 = 2. Rounding down keeps the last desktop pixel inside
// the frame: 1279 * 320 / 1280 = 319.75 becomes 319.
TEST_F(HeadlessWindow, FullScreenPointerIsReadInFramePixelsAtAnyDesktopSize) {
    // The 320 x 240 frame is stretched over the desktop; the pointer comes in desktop pixels.
    const struct {
        int deskW, deskH, x, y, frameX, frameY;
    } cases[] = {
        {1280, 960, 640, 480, 160, 120},  {1280, 960, 1279, 959, 319, 239},   {1280, 960, 0, 0, 0, 0},
        {1920, 1080, 960, 540, 160, 120}, {1920, 1080, 1919, 1079, 319, 239}, {1920, 1080, 6, 9, 1, 2},
    };
    for (const auto& c : cases) {
        SetHeadlessDesktopSize(c.deskW, c.deskH);
        win->SetFullScreen(true);
        win->InjectMouseMove(c.x, c.y);
        auto moves = Only(Pump(), {WM_MOUSEMOVE});
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(SignedLoWord(static_cast<uintptr_t>(moves[0].lp)), c.frameX) << c.deskW << " " << c.x;
        EXPECT_EQ(SignedHiWord(static_cast<uintptr_t>(moves[0].lp)), c.frameY) << c.deskH << " " << c.y;
        // Starts at -1 so that a call that wrote nothing would also fail in the case that expects
        // 0, 0.
        int cx = -1, cy = -1;
        win->GetCursorPos(cx, cy);
        EXPECT_EQ(cx, c.frameX);
        EXPECT_EQ(cy, c.frameY);
        win->SetFullScreen(false);
    }
    // Back in a window, window pixels are frame pixels.
    win->InjectMouseMove(100, 50);
    auto moves = Only(Pump(), {WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].lp, MakeLParam(100, 50));
    int w = 0, h = 0;
    win->GetClientSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    SetHeadlessDesktopSize(1920, 1080);
}

TEST_F(HeadlessWindow, InputMethodKeysAndCandidateListsOfTheInMemoryInputMethod) {
    // The processing key's scan code gives the real key back.
    for (int vk : {int('A'), int('Q'), int('Z'), int('0'), int('7'), int(VK_OEM_MINUS), int(VK_OEM_2)})
        EXPECT_EQ(VirtualKeyOfScanCode(ScanCodeOf(vk)), vk) << vk;
    EXPECT_EQ(VirtualKeyOfScanCode(0), 0);
    win->InjectImeKey('K');
    win->InjectCandidates({"a", "b"}, 1);
    win->InjectCandidates({"a", "b", "c"}, 2);
    win->InjectCandidates({}, 0);
    std::vector<Message> msgs;
    Message m;
    while (win->PeekMessage(m)) {
        ImeCandidateList list;
        if (m.message == WM_IME_NOTIFY) {
            // All three lists were injected before this loop, so after a notification is
            // dispatched the window must offer the list that belongs to it: two items on opening,
            // three on the change, and none once closed by the empty list.
            win->Dispatch(m);
            EXPECT_EQ(win->ImeCandidates(list), m.wparam != IMN_CLOSECANDIDATE);
            if (m.wparam != IMN_CLOSECANDIDATE) {
                EXPECT_EQ(list.items.back(), m.wparam == IMN_OPENCANDIDATE ? u"b" : u"c");
                EXPECT_EQ(list.selection, static_cast<int>(list.items.size()) - 1);
            }
        }
        msgs.push_back(m);
    }
    ASSERT_EQ(msgs.size(), 4u);
    EXPECT_EQ(msgs[0].message, WM_KEYDOWN);
    EXPECT_EQ(msgs[0].wparam, static_cast<uintptr_t>(VK_PROCESSKEY));
    // A key taken by the input method arrives as VK_PROCESSKEY, so the scan code in lParam is the
    // one way left to learn which key it was.
    EXPECT_EQ(VirtualKeyOfScanCode(KeyScanCode(msgs[0].lparam)), 'K');
    EXPECT_EQ(msgs[1].wparam, IMN_OPENCANDIDATE);
    EXPECT_EQ(msgs[2].wparam, IMN_CHANGECANDIDATE);
    EXPECT_EQ(msgs[3].wparam, IMN_CLOSECANDIDATE);
}
