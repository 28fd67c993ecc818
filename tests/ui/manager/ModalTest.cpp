// Message boxes and the modal loop: answers by button, key, countdown, a second question, the
// removal of all windows and the quit flag; the boxes' texts and the amount box.
#include "ManagerFixture.h"

#include "platform/window/MessageBox.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextViewer.h"
#include "ui/windows/frame/UIMessageBox.h"

#include <string>
#include <vector>

namespace {

using Modal = ManagerTest;

/// The lines a box's text viewer shows.
std::vector<std::string> Shown(UIWindow* box) {
    // The first text viewer among the box's children decides. A box without one gives an empty
    // list, so callers that use back() directly need a box that shows at least one line.
    for (UIWindow* c : box->Children())
        if (auto* viewer = dynamic_cast<UITextViewer*>(c))
            return viewer->m_items;
    return {};
}

/// An edit control that notes when it gains and loses the focus.
class FocusEdit : public UIEditCtrl {
  public:
    // The focus handlers only count and do not call the base class, so the tests see just the
    // notifications the manager sends.
    void OnSetFocus() override { ++m_gained; }
    void OnKillFocus() override { ++m_lost; }
    int m_gained = 0, m_lost = 0;
};

} // namespace

// ShowMessageBox does not return until the box is answered, so the key has to be sent from the
// mode's callback while the loop runs. In set 2 the default flag decides Enter, 164 or 165, while
// Escape gives 165 either way. The one Escape case with the flag set outside set 2 still gives
// 522.
TEST_F(Modal, ButtonSetsAndTheirEnterAndEscapeAnswers) {
    struct Case {
        int buttonSet, defaultIsOk;
        int key; // message 0 Enter, 1 Escape
        int result;
    } cases[] = {
        {0, 0, 0, 161}, {0, 0, 1, 522}, {2, 1, 0, 164}, {2, 1, 1, 165}, {2, 0, 0, 165},
        {2, 0, 1, 165}, {4, 0, 0, 162}, {4, 1, 1, 522}, {7, 0, 0, 162}, {7, 0, 1, 522},
    };
    for (const Case& c : cases) {
        ModalAnswerMode mode;
        mode.m_onPass = [&](UIWindow* box) { box->SendMsg(nullptr, c.key, 0, 0, 0, 0); };
        EXPECT_EQ(g_windowMgr.ShowMessageBox("question", c.buttonSet, c.defaultIsOk, 0, 0, "", 280, 120, 0),
                  c.result)
            << "set " << c.buttonSet << " default " << c.defaultIsOk << (c.key ? " Escape" : " Enter");
        // An answered box is only posted for removal. This pass really removes it, so that no box
        // is left over for the next case or for the final check.
        g_windowMgr.ProcessInput();
    }
    EXPECT_TRUE(g_windowMgr.m_topLevel.empty()) << "each box went at the next input pass";
}

TEST_F(Modal, AButtonPressEndsTheLoopAndTheBoxGoesAtTheNextInputPass) {
    ModalAnswerMode mode;
    UIWindow* seen = nullptr;
    mode.m_onPass = [&](UIWindow* box) {
        seen = box;
        // The OK button of a one-button box, pressed and released over itself.
        for (UIWindow* c : box->Children())
            if (c->m_id == 161) {
                // Press and release both fall at (1, 1) inside the button, so they count as a
                // click on it.
                c->OnLBtnDown(1, 1);
                c->OnLBtnUp(1, 1);
            }
    };
    EXPECT_EQ(g_windowMgr.ShowMessageBox("done", 0, 0, 0, 0, "", 280, 120, 0), 161);
    ASSERT_NE(seen, nullptr);
    // The box can still be read after the loop has ended because it is only posted. Once
    // ProcessInput has run, the pointer must not be used any more.
    EXPECT_EQ(seen->m_x, 185 + 192);
    EXPECT_EQ(seen->m_y, 180 + 144);
    EXPECT_EQ(g_windowMgr.m_modal, nullptr);
    EXPECT_TRUE(Posted(seen));
    g_windowMgr.ProcessInput();
    EXPECT_TRUE(g_windowMgr.m_topLevel.empty());
}

TEST_F(Modal, ACountdownShowsTheSecondsLeftAndAnswers164) {
    ModalAnswerMode mode;
    std::vector<std::string> shown;
    mode.m_onPass = [&](UIWindow* box) {
        const auto lines = Shown(box);
        // A line is noted only when it differs from the last one, so the many passes of 100 ms
        // within one second leave a single entry. A started second counts as a whole one, which is
        // why 2500 ms begins at 3.
        if (!lines.empty() && (shown.empty() || shown.back() != lines.back()))
            shown.push_back(lines.back());
        plat::AdvanceTime(100);
    };
    EXPECT_EQ(g_windowMgr.ShowMessageBox("closing in %d s", 0, 0, 0, 2500, "", 280, 120, 0), 164);
    EXPECT_EQ(shown, (std::vector<std::string>{"closing in 3 s", "closing in 2 s", "closing in 1 s"}));
}

TEST_F(Modal, ACountdownAcrossTheClockWrapStillRunsItsFullLength) {
    // The clock starts 256 ms before its 32-bit wrap, so a countdown of 1000 ms ends at 744.
    // Comparing the plain values would find the end already passed on the first pass. At 100 ms a
    // pass the full length takes ten passes, with one more allowed.
    plat::SetTime(0xFFFFFF00u);
    ModalAnswerMode mode;
    mode.m_onPass = [](UIWindow*) { plat::AdvanceTime(100); };
    EXPECT_EQ(g_windowMgr.ShowMessageBox("%d", 2, 0, 0, 1000, "", 280, 120, 0), 164);
    EXPECT_GE(mode.m_passes, 10) << "not ended early by the wrap";
    EXPECT_LE(mode.m_passes, 11);
}

// The share is cut down to whole percent: 3999 of 4000 ms is 99.975 and shows 99. For 2500 ms the
// bar runs over three whole seconds with 500 ms counted as gone, so after 1500 ms it is 2000 /
// 3000, or 66. For 45000000 ms, the product with 100 is 4500000000, beyond the 32-bit limit of
// 4294967295.
TEST_F(Modal, TheAutoReturnBarShowsTheElapsedShareOfLongCountdownsToo) {
    struct Case {
        uint32_t countdownMs, elapsedMs;
        float shown;
    } cases[] = {
        {4000, 1000, 25},
        {4000, 3999, 99},
        {2500, 1500, 66},         // against three whole seconds, half a second already gone
        {50000000, 45000000, 90}, // elapsed × 100 past 32 bits
        {4000000000u, 3000000000u, 75},
    };
    for (const Case& c : cases) {
        ModalAnswerMode mode;
        float shown = -1;
        mode.m_onPass = [&](UIWindow* box) {
            auto* autoreturn = dynamic_cast<UIMessageBoxAutoreturn*>(box);
            // The first pass only moves the clock and returns. The bar is read on the next pass,
            // after the box has had a chance to work with the new time.
            if (mode.m_passes == 1) {
                plat::AdvanceTime(c.elapsedMs);
                return;
            }
            if (autoreturn && shown < 0)
                shown = autoreturn->m_progress->m_percentage;
            // Answering by control makes the expected result 162. A 164 here would mean that the
            // countdown had run out by itself, for example through a wrongly handled large value.
            box->SendMsg(nullptr, 6, 162, 0, 0, 0);
        };
        EXPECT_EQ(g_windowMgr.ShowMessageBoxAutoreturn("%d", c.countdownMs), 162);
        EXPECT_EQ(shown, c.shown) << c.countdownMs << " after " << c.elapsedMs;
        g_windowMgr.ProcessInput();
    }
}

TEST_F(Modal, ASecondQuestionIsRefusedAndMayForwardItsText) {
    struct Case {
        int forward;
        uint8_t keep;
        const char* shown;
    } cases[] = {
        {1, 0, "second"},
        {0, 0, "first"},
        {1, 1, "first"},
    };
    for (const Case& c : cases) {
        ModalAnswerMode mode;
        int second = 0;
        std::string shown;
        mode.m_onPass = [&](UIWindow* box) {
            // This call is made from inside the first box's loop. It has to come back at once with
            // 162, because waiting here would keep the outer loop from ever going on.
            second = g_windowMgr.ShowMessageBox("second", 0, 0, c.forward, 0, "", 280, 120, 0);
            shown = Shown(box).back();
            box->SendMsg(nullptr, 6, 161, 0, 0, 0);
        };
        // The forward flag belongs to the second question and the keep flag to the open box. The
        // text is replaced only when the second forwards and the first does not keep.
        EXPECT_EQ(g_windowMgr.ShowMessageBox("first", 0, 0, 0, 0, "", 280, 120, c.keep), 161);
        EXPECT_EQ(second, 162);
        EXPECT_EQ(shown, c.shown) << "forward " << c.forward << " keep " << int(c.keep);
        EXPECT_EQ(mode.m_boxes.size(), 1u) << "the second never stacked";
        g_windowMgr.ProcessInput();
    }
}

TEST_F(Modal, RemovingAllWindowsOrQuittingEndsTheLoop) {
    {
        ModalAnswerMode mode;
        // The callback destroys the very box that the loop is waiting for. The loop must notice
        // this and return 165 without touching the box again.
        mode.m_onPass = [](UIWindow*) { g_windowMgr.RemoveAllWindows(); };
        EXPECT_EQ(g_windowMgr.ShowMessageBox("?", 2, 1, 0, 0, "", 280, 120, 0), 165);
        EXPECT_TRUE(g_windowMgr.m_topLevel.empty());
    }
    {
        ModalAnswerMode mode;
        // Nothing in this test clears the flag again, so the quitting part has to come after the
        // part that still needs a running loop.
        mode.m_onPass = [](UIWindow*) { g_quitApp = 1; };
        EXPECT_EQ(g_windowMgr.ShowMessageBox("?", 2, 1, 0, 0, "", 280, 120, 0), 161);
        g_windowMgr.ProcessInput();
        EXPECT_EQ(g_windowMgr.m_topLevel.size(), 1u) << "the box stays until shutdown";
        EXPECT_EQ(g_windowMgr.ShowMessageBox("?", 0, 0, 0, 0, "", 280, 120, 0), 161) << "quitting: no loop";
        // The single pass belongs to the first box. The second call adds none, so it answered
        // without entering the loop.
        EXPECT_EQ(mode.m_passes, 1);
    }
}

TEST_F(Modal, WithoutAModeTheLoopRunsItsOwnPasses) {
    ASSERT_EQ(g_modeMgr.m_mode, nullptr);
    // No callback can press a button here, so the countdown of 50 ms is the only way out of the
    // loop.
    EXPECT_EQ(g_windowMgr.ShowMessageBox("%d", 0, 0, 0, 50, "", 280, 120, 0), 164);
}

// The focus is not remembered but searched for again when the box goes. Two decoys come before the
// real input: a child at x = 0, which is not a positive place, and a child at a good place in a
// hidden window that was added first.
TEST_F(Modal, TheChatInputGetsTheFocusBackAfterTheBox) {
    auto* chat = new UIWindow;
    auto* hidden = new UIWindow;
    auto* input = new FocusEdit;
    auto* atEdge = new FocusEdit;
    auto* elsewhere = new FocusEdit;
    input->UIWindow::Move(5, 80);
    atEdge->UIWindow::Move(0, 80);
    elsewhere->UIWindow::Move(5, 5);
    chat->AddChild(atEdge);
    chat->AddChild(input);
    hidden->AddChild(elsewhere);
    hidden->m_show = 0;
    g_windowMgr.AddWindow(hidden);
    g_windowMgr.AddWindow(chat);
    g_windowMgr.SetFocus(input);
    ModalAnswerMode mode;
    mode.m_answer = 161;
    // It starts as the input and not as null, so the null expected later proves that the callback
    // ran and found no focus.
    UIWindow* focusDuring = input;
    mode.m_onPass = [&](UIWindow* box) {
        focusDuring = g_windowMgr.GetFocus();
        box->SendMsg(nullptr, 6, 161, 0, 0, 0);
    };
    g_windowMgr.ShowMessageBox("?", 0, 0, 0, 0, "", 280, 120, 0);
    EXPECT_EQ(focusDuring, nullptr);
    EXPECT_EQ(input->m_lost, 1);
    EXPECT_EQ(g_windowMgr.GetFocus(), input)
        << "the first focusable child at a positive place of a shown window";
    // One gain comes from the SetFocus call above and the second from the search after the box has
    // closed.
    EXPECT_EQ(input->m_gained, 2);
    EXPECT_EQ(elsewhere->m_gained, 0);
}

// The text is filled in by replacing the first %d, not by handing it to a printf-style function.
// Other format marks such as %s and %n therefore stay as plain characters and read no arguments.
TEST(MessageBoxText, OnlyTheFirstPercentDIsFilledIn) {
    struct Case {
        const char* format;
        int seconds;
        const char* shown;
    } cases[] = {
        {"%d seconds", 3, "3 seconds"},
        {"%s%n", 3, "%s%n"},
        {"%d and %d", 2, "2 and %d"},
        {"100%", 1, "100%"},
        {"", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCountdownText(c.format, c.seconds), c.shown) << c.format;
    // The arguments are the end time and the present time, and a started second counts in full:
    // 3000 ms left gives 3 and 1 ms left still gives 1. Across the wrap, 100 is 356 ms after
    // 0xFFFFFF00, which gives 1.
    EXPECT_EQ(CountdownSecondsLeft(5000, 2000), 3);
    EXPECT_EQ(CountdownSecondsLeft(5000, 4999), 1);
    EXPECT_EQ(CountdownSecondsLeft(100, 0xFFFFFF00u), 1) << "across the wrap";
    // Reaching the end time exactly already counts as elapsed.
    EXPECT_TRUE(CountdownElapsed(100, 100));
    EXPECT_FALSE(CountdownElapsed(100, 0xFFFFFF00u));
}

TEST_F(Modal, Message57ShowsATextAndTheNextTickPrintsTheFormatAgain) {
    UIMessageBox box;
    box.Setup("%s%n left %d", 0, 0, 2000, "t", 280, 120, 0, nullptr);
    EXPECT_EQ(Shown(&box), (std::vector<std::string>{"%s%n left 2"}));
    box.SendMsg(nullptr, 57, reinterpret_cast<intptr_t>("replaced"), 0, 0, 0);
    EXPECT_EQ(Shown(&box), (std::vector<std::string>{"replaced"}));
    EXPECT_EQ(box.m_textFormat, "%s%n left %d");
    // One millisecond over a second leaves 999 ms, which shows as 1. The tick prints from
    // m_textFormat, which message 57 left alone, so the replaced text disappears.
    plat::AdvanceTime(1001);
    box.OnProcess();
    EXPECT_EQ(Shown(&box), (std::vector<std::string>{"%s%n left 1"}));
    box.SendMsg(nullptr, 6, 164, 0, 0, 0);
    EXPECT_TRUE(Posted(&box)) << "a non-modal box closes itself on 164";
    // The box lives on the stack, so the manager must not keep it in its list of windows to
    // delete. Emptying the list also lets the next check show that 162 posts nothing.
    g_windowMgr.m_deadList.clear();
    box.SendMsg(nullptr, 6, 162, 0, 0, 0);
    EXPECT_FALSE(Posted(&box));
}

TEST_F(Modal, TheAmountBoxSendsTheLeadingDigitsToTheMode) {
    struct Case {
        const char* typed;
        intptr_t sent;
    } cases[] = {{"12ab", 12}, {"", 0}, {"7", 7}};
    for (const Case& c : cases) {
        ModalAnswerMode mode;
        auto* box = new UICntWnd;
        box->Create(182, 46);
        g_windowMgr.AddWindow(box);
        // Message 80 tells the box which message it should send to the mode. The same 151 comes
        // back as the first part of the recorded pair.
        box->SendMsg(nullptr, 80, 151, 0, 0, 0);
        ASSERT_NE(box->m_numberField, nullptr);
        EXPECT_EQ(box->m_numberField->m_maxLength, 6);
        EXPECT_EQ(box->m_numberField->m_backRed, 232);
        EXPECT_EQ(box->m_numberField->m_backGreen, 232);
        EXPECT_EQ(box->m_numberField->m_backBlue, 232);
        // Reading stops at the first character that is not a digit, so "12ab" sends 12. An empty
        // field is still sent, as 0.
        box->m_numberField->SetText(c.typed);
        box->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter presses OK
        ASSERT_EQ(mode.m_messages.size(), 1u) << c.typed;
        EXPECT_EQ(mode.m_messages[0].first, 151);
        EXPECT_EQ(mode.m_messages[0].second, c.sent) << c.typed;
        EXPECT_TRUE(Posted(box));
        g_windowMgr.ProcessInput();
    }
}

TEST_F(Modal, TheAutoreturnBoxFillsItsBarAndAnswersOnItsOwn) {
    ModalAnswerMode mode;
    std::vector<int> ratios;
    mode.m_onPass = [&](UIWindow* box) {
        auto* b = dynamic_cast<UIMessageBoxAutoreturn*>(box);
        // The value is noted before the clock moves on, so entry 0 is the state at the start.
        // Entry 1 is 500 / 2000 = 25 percent and entry 2 is 1000 / 2000 = 50. No button is
        // pressed, so the 164 comes from the countdown.
        if (b && b->m_progress)
            ratios.push_back(static_cast<int>(b->m_progress->m_percentage));
        plat::AdvanceTime(500);
    };
    EXPECT_EQ(g_windowMgr.ShowMessageBoxAutoreturn("%d", 2000), 164);
    ASSERT_GE(ratios.size(), 4u);
    EXPECT_EQ(ratios[1], 25);
    EXPECT_EQ(ratios[2], 50);
}

TEST_F(Modal, TheEmailBoxEndsWithThePressedControl) {
    ModalAnswerMode mode;
    mode.m_answer = 120;
    EXPECT_EQ(g_windowMgr.ShowEmailAddressBox(), 120);
    UIWindow other;
    // Any window in m_modal stands for an open question, and the email box is then refused with
    // 162. The pointer is cleared afterwards because the window is a local object.
    g_windowMgr.m_modal = &other;
    EXPECT_EQ(g_windowMgr.ShowEmailAddressBox(), 162);
    g_windowMgr.m_modal = nullptr;
}

namespace {

/// A window that keeps what its boxes told it.
class BoxOwner : public UIWindow {
  public:
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // A box reports to its owner with message 6 and control 465, and carries the id of the
        // pressed button in the next argument. The message still goes on to the base class.
        if (msg == 6 && a == 465)
            told.push_back(static_cast<int>(b));
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<int> told;
};

} // namespace

// A bound callback takes the place of the report to the owner, so each case expects either one run
// or one told id, not both. Enter and Escape are first turned into a button: with OK bound, Enter
// runs the callback only if enterIsOk is set, and otherwise reports 165.
TEST_F(Modal, AnOwnedBoxRunsTheBoundCallbackElseTellsItsOwnerAndGoes) {
    struct Case {
        const char* what;
        int buttonSet, enterIsOk;
        int msg, control; // message 6 with the control, or 0 Enter / 1 Escape
        bool bindOk;
        int callbackRuns;
        std::vector<int> told;
    } cases[] = {
        {"OK bound", 2, 1, 6, 164, true, 1, {}},
        {"Cancel beside a bound OK", 2, 1, 6, 165, true, 0, {165}},
        {"Enter means OK", 2, 1, 0, 0, true, 1, {}},
        {"Enter means Cancel", 2, 0, 0, 0, true, 0, {165}},
        {"Escape of a one-button box", 0, 0, 1, 0, false, 0, {522}},
        {"unbound OK", 2, 1, 6, 164, false, 0, {164}},
    };
    for (const Case& c : cases) {
        auto* owner = new BoxOwner;
        owner->Create(10, 10);
        g_windowMgr.AddWindow(owner);
        auto* box = new UINormalMB;
        box->Setup(owner, "Feed it?", c.buttonSet, c.enterIsOk, "Velmor", 280, 120, nullptr);
        g_windowMgr.AddWindow(box);
        const auto serial = box->m_serial; // the box is gone after the next frame
        int runs = 0;
        if (c.bindOk) {
            // This empty callback is there to be replaced. If the first binding were kept, runs
            // would stay at 0.
            box->SetButtonCallback(164, [] {});
            box->SetButtonCallback(164, [&runs] { ++runs; }); // the later binding holds
        }
        if (c.msg == 6)
            box->SendMsg(nullptr, 6, c.control, 0, 0, 0);
        else
            box->SendMsg(nullptr, c.msg, 0, 0, 0, 0);
        // Both results are checked before ProcessInput, so the callback and the report must happen
        // during the message itself. Only the removal of the box waits for the next frame.
        EXPECT_EQ(runs, c.callbackRuns) << c.what;
        EXPECT_EQ(owner->told, c.told) << c.what;
        g_windowMgr.ProcessInput();
        // The box is looked up by its serial because its pointer may no longer be used at this
        // point.
        EXPECT_EQ(g_windowMgr.FindWindowBySerial(serial), nullptr) << c.what << ": the box went";
        g_windowMgr.RemoveWindow(owner);
    }
}

TEST_F(Modal, AnOwnedBoxWhoseOwnerWentTellsNobody) {
    auto* owner = new BoxOwner;
    owner->Create(10, 10);
    g_windowMgr.AddWindow(owner);
    auto* box = new UINormalMB;
    box->Setup(owner, "Feed it?", 2, 1, "Velmor", 280, 120, nullptr);
    g_windowMgr.AddWindow(box);
    const auto serial = box->m_serial;
    // The owner goes first while the box stays open, so the box has to find out that its owner is
    // gone before it reports the 165. It must still close itself.
    g_windowMgr.RemoveWindow(owner);
    box->SendMsg(nullptr, 6, 165, 0, 0, 0); // with the owner's memory gone, a call would crash under ASan
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.FindWindowBySerial(serial), nullptr);
}

TEST_F(Modal, AnOwnedBoxStandsInTheScreensMiddleAndWrapsItsBody) {
    auto* box = new UINormalMB;
    // No owner is given, which is allowed. The odd size tests the rounding: on a screen of 640 x
    // 480 both (640 - 281) / 2 and (480 - 121) / 2 are cut from 179.5 to 179.
    box->Setup(nullptr, "Feed it?", 2, 1, "Velmor", 281, 121, nullptr);
    g_windowMgr.AddWindow(box);
    const int screenW = g_renderer ? g_renderer->GetWidth() : 640,
              screenH = g_renderer ? g_renderer->GetHeight() : 480;
    EXPECT_EQ(box->m_x, (screenW - 281) / 2);
    EXPECT_EQ(box->m_y, (screenH - 121) / 2);
    EXPECT_EQ(Shown(box), std::vector<std::string>{"Feed it?"});
    box->SendMsg(nullptr, 57, reinterpret_cast<intptr_t>("Feed the homunculus?"), 0, 0, 0);
    EXPECT_EQ(Shown(box), std::vector<std::string>{"Feed the homunculus?"});
    EXPECT_EQ(box->m_text, "Feed it?") << "the stored body stays";
}

// Boxes that do not stop the game stand side by side, at most six open at once; a closed one
// makes room again, and a seventh is refused with the error box.
TEST_F(Modal, OpenBoxesAreCountedAndASeventhIsRefused) {
    // The handler below keeps a reference to this local list, so it must be taken out again before
    // the test ends.
    std::vector<std::string> errors;
    plat::SetMessageBoxHandler([&errors](const std::string& text, const std::string&, unsigned) {
        errors.push_back(text);
        return 1;
    });
    // Counts the boxes among the top-level windows themselves. This is independent of
    // m_messageBoxes, the manager's own list, which is checked separately at the end.
    auto boxes = [] {
        int n = 0;
        for (UIWindow* w : g_windowMgr.m_topLevel)
            n += dynamic_cast<UIMessageBox*>(w) != nullptr;
        return n;
    };
    for (int i = 0; i < 6; ++i)
        g_windowMgr.AddMessageBox("Velmor " + std::to_string(i), 0, 0, 0, 0, "message", 280, 120, 0);
    EXPECT_EQ(boxes(), 6);
    EXPECT_TRUE(errors.empty());
    g_windowMgr.AddMessageBox("one too many", 0, 0, 0, 0, "message", 280, 120, 0);
    EXPECT_EQ(boxes(), 6);
    EXPECT_EQ(errors, std::vector<std::string>{"Max MessageBox Count"});
    // One closed: the next is taken.
    g_windowMgr.RemoveWindow(g_windowMgr.m_messageBoxes.front());
    g_windowMgr.AddMessageBox("after one closed", 0, 0, 0, 0, "message", 280, 120, 0);
    EXPECT_EQ(boxes(), 6);
    // Still the one error from the seventh box: the box added after the removal was taken without
    // complaint.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(g_windowMgr.m_messageBoxes.size(), 6u) << "the closed box is no longer counted";
    plat::SetMessageBoxHandler(nullptr);
}
