// Static texts cut to their width at whole characters of the code page, bitmaps, tabs, the
// resize grip, check boxes and radio buttons, driven through the window manager where the mouse
// matters.
#include "ui/controls/UIStaticText.h"

#include "ControlsFixture.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UITextButton.h"

#include <gtest/gtest.h>

#include <array>

using plat::codepage::K;

namespace {
// Button states for the Mouse helper. They go in its third argument, the left button; the last
// test passes the right button as a fourth.
constexpr int P = CMouse::BUTTON_PRESSED, R = CMouse::BUTTON_RELEASED, H = CMouse::BUTTON_HELD;

/// True when `prefix` ends at a character boundary of the CP949 text.
bool WholeCharacters(const std::string& text, size_t prefix) {
    // Steps over the text one character at a time until it reaches or passes the prefix. In text
    // of two-byte characters a prefix of 3 is passed at 4 and fails, while a prefix of 4 is met
    // exactly.
    size_t at = 0;
    while (at < prefix)
        at += plat::codepage::CharLength(949, text.data() + at, text.data() + text.size());
    return at == prefix;
}

using Statics = ControlsTest;
} // namespace

TEST_F(Statics, TextFitCutsAtWholeCodePageCharacters) {
    plat::codepage::SetCurrent(949);
    // The last four characters have a letter as their second byte (0x81 0x41).
    const std::string korean = K("가나다라갂갂갂갂");
    // Guards the premise of the test: the last trail byte must look like the ASCII letter A, or a
    // cut that works byte by byte would go unnoticed.
    ASSERT_EQ(static_cast<unsigned char>(korean.back()), 0x41);
    UIStaticText probe;
    probe.Create(10, 15);
    // The widths to try are derived from the measured text, so the cases hold whatever font is in
    // use. At full - 1 the text misses by a single pixel.
    const int full = probe.GetTextWidth(korean.c_str(), 0);
    for (int width : {full - 1, full * 3 / 4, full / 2, full / 4, 20}) {
        UIStaticText t;
        t.Create(width, 15);
        t.SetTextFit(korean.c_str());
        EXPECT_EQ(t.m_isCut, 1) << width;
        EXPECT_EQ(t.m_fullText, korean);
        const std::string& shown = t.m_shownText;
        ASSERT_GE(shown.size(), 3u);
        ASSERT_EQ(shown.substr(shown.size() - 3), "...") << width;
        // Bytes of the original text that stand before the three dots.
        const size_t kept = shown.size() - 3;
        ASSERT_EQ(korean.compare(0, kept, shown, 0, kept), 0) << width;
        EXPECT_TRUE(WholeCharacters(korean, kept)) << width << " kept " << kept;
        // The longest start that fits: one character more would not.
        if (kept > 0) {
            // Checked only when something was kept, because the dots alone may be wider than the
            // control.
            EXPECT_LE(t.GetTextWidth(shown.c_str(), 0), width) << width;
        }
        // Every character of this text takes two bytes, so kept + 2 adds exactly one character.
        const std::string more = korean.substr(0, kept + 2) + "...";
        EXPECT_GT(t.GetTextWidth(more.c_str(), 0), width) << width;
        // Counting in UTF-16 units cuts at the same character.
        UIStaticText wide;
        wide.Create(width, 15);
        // One UTF-16 unit stands for two bytes in each of these characters, so a unit count used
        // directly as a byte offset would cut at half the place.
        wide.SetTextFitWide(korean.c_str());
        EXPECT_EQ(wide.m_shownText, shown) << width;
        EXPECT_EQ(wide.m_isCut, 1);
    }

    // The limits of the cut: a text with room to spare, a control one pixel wide, and an empty
    // text, which does not count as cut even there.
    struct Case {
        std::string text;
        int width;
        std::string shown;
        int cut;
    } cases[] = {
        {"Velmor", 500, "Velmor", 0},
        {"Velmor", 1, "V...", 1}, // narrower than "...": the first character stays
        {K("가나"), 1, "...", 1}, // a double-byte first character does not
        {"", 1, "", 0},
    };
    for (const Case& c : cases) {
        UIStaticText t;
        t.Create(c.width, 15);
        t.SetTextFit(c.text.c_str());
        EXPECT_EQ(t.m_shownText, c.shown) << c.text << " " << c.width;
        EXPECT_EQ(t.m_isCut, c.cut) << c.text << " " << c.width;
    }
    // Before it has a picture the control shows the whole text.
    UIStaticText early;
    // The width is set by hand and Create is not called. The same width of 1 that gave "V..."
    // above now leaves the text whole.
    early.m_w = 1;
    early.SetTextFit("Velmor");
    EXPECT_EQ(early.m_shownText, "Velmor");
    EXPECT_EQ(early.m_isCut, 0);
}

TEST_F(Statics, CutTextShowsItsFullTextOnHoverAndPassesTheMouseOn) {
    auto* t = new UIStaticText();
    t->Create(80, 15);
    t->Move(40, 50);
    m_parent->AddChild(t);
    t->SetTextFit("Velmor");
    // Mouse takes points relative to the fixture's parent, so (45, 55) is (5, 5) inside the
    // control at (40, 50). The text fits, so a second pass over the same point brings up no
    // balloon either.
    Mouse(45, 55);
    Mouse(45, 55);
    EXPECT_EQ(Balloon(), "");
    t->SetTextFit("Healing Draught of Eastreach");
    Mouse(46, 55);
    EXPECT_EQ(Balloon(), "Healing Draught of Eastreach");

    // Records the handlers in the order they are called, with the coordinates the children pass
    // on.
    struct Parent : UIWindow {
        void OnLBtnDown(int x, int y) override { log.push_back("down " + At(x, y)); }
        void OnRBtnUp(int x, int y) override { log.push_back("rup " + At(x, y)); }
        void OnMouseMove(int x, int y) override { log.push_back("move " + At(x, y)); }
        void OnMouseHover(int x, int y) override { log.push_back("hover " + At(x, y)); }
        void OnWheel(int d) override { log.push_back("wheel " + std::to_string(d)); }
        static std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
        std::vector<std::string> log;
    } parent;
    parent.Create(100, 100);
    UIStaticText text;
    text.Create(20, 15);
    text.Move(7, 8);
    UIStaticBitmap bitmap;
    bitmap.Create(20, 15);
    bitmap.Move(7, 8);
    parent.AddChild(&text);
    parent.AddChild(&bitmap);
    // The handlers are called directly, without the window manager. Both children stand at (7, 8),
    // so their point (1, 2) reaches the parent as (7 + 1, 8 + 2) = (8, 10); the hover is the
    // exception.
    text.OnLBtnDown(1, 2);
    text.OnMouseMove(1, 2);
    text.OnRBtnUp(1, 2);
    text.OnWheel(5);
    bitmap.OnLBtnDown(1, 2);
    bitmap.OnMouseHover(1, 2); // no pass-hover: nothing
    bitmap.m_passHover = 1;
    bitmap.OnMouseHover(1, 2); // the point as given
    EXPECT_EQ(parent.log, (std::vector<std::string>{"down 8,10", "move 8,10", "rup 8,10", "wheel 5",
                                                    "down 8,10", "hover 1,2"}));
    // Both children are locals declared after the parent and are destroyed before it, so they are
    // detached first, with false because they are not on the heap.
    parent.RemoveChild(&text, false);
    parent.RemoveChild(&bitmap, false);
}

TEST_F(Statics, StaticBitmapTakesItsBitmapsSizeAndBlanksInStateOne) {
    UiBitmap("mark.bmp", 6, 4, 0x123456);
    UIStaticBitmap b;
    b.Create(10, 10);
    b.SetBitmap(UiName("mark.bmp").c_str());
    EXPECT_EQ(b.m_w, 6);
    EXPECT_EQ(b.m_h, 4);
    b.SetBitmap(UiName("missing.bmp").c_str());
    EXPECT_EQ(b.m_w, 6); // a missing bitmap leaves the size
    // Set again so that the drawing checks do not depend on what the missing bitmap left behind.
    b.SetBitmap(UiName("mark.bmp").c_str());
    b.OnDraw();
    EXPECT_EQ(Rgb(b, 2, 2), 0x123456u);
    b.m_state = 1;
    b.OnDraw();
    // The draw before left 0x123456 at this pixel, so the colour key shows that state 1 also wipes
    // the old picture.
    EXPECT_EQ(b.m_dc->GetPixel(2, 2), kDCColorKey);
}

TEST_F(Statics, TabStripSelectsByHeightShareAndTellsTheParentOnChange) {
    auto* tab = new UITab();
    tab->Create(20, 60);
    tab->Move(10, 10);
    m_parent->AddChild(tab);
    // The strip is 60 high with three tabs, 20 pixels each: y 25 falls in tab 1, y 40 and 59 in
    // tab 2, y 0 in tab 0. The told field is the running total of messages 22; it stays at 2 for y
    // 40 because tab 2 is already selected.
    struct Step {
        int y;
        int selected;
        size_t told;
    } steps[] = {{25, 1, 1}, {59, 2, 2}, {40, 2, 2}, {0, 0, 3}};
    for (const Step& s : steps) {
        Mouse(15, 10 + s.y, P);
        Mouse(15, 10 + s.y, R);
        EXPECT_EQ(tab->m_state, s.selected) << s.y;
        ASSERT_EQ(Received(22).size(), s.told) << s.y;
        EXPECT_EQ(Received(22).back().a, s.selected);
    }
    // Message 13 sets the selection from outside. It moves from 0 to 2 here, which is also the
    // value the refused press below must leave alone.
    tab->SendMsg(nullptr, 13, 2, 0, 0, 0);
    EXPECT_EQ(tab->m_state, 2);
    // A strip lower than its tab count takes no press.
    tab->m_tabCount = 80;
    // 80 tabs on 60 pixels leave less than one pixel for each.
    Mouse(15, 20, P);
    Mouse(15, 20, R);
    EXPECT_EQ(tab->m_state, 2);
}

TEST_F(Statics, ResizerAsksForTheParentsNewSizeByDirection) {
    // Stores the size asked for in message 14 and does not apply it, so the parent stays 300 x 200
    // during the drag.
    struct Sized : UIWindow {
        intptr_t SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) override {
            if (msg == 14)
                asked = {a, b, c};
            return 0;
        }
        // Starts at -1, which no case expects, so a message that never came cannot pass for an
        // answer.
        std::array<intptr_t, 3> asked{-1, -1, -1};
    };
    // Directions 0 to 3 drag the left, right, top and bottom edge, and 4 to 7 the corners. Moving
    // 10 to the left widens the window by its left edge (310) but narrows it by its right (290);
    // moving 5 up makes it taller by the top (205) and lower by the bottom (195).
    struct Case {
        int direction;
        int w, h; // asked after a drag by (-10, -5) from a 300 x 200 parent
    } cases[] = {{0, 310, 200}, {1, 290, 200}, {2, 300, 205}, {3, 300, 195},
                 {4, 310, 205}, {5, 290, 205}, {6, 310, 195}, {7, 290, 195}};
    for (const Case& c : cases) {
        auto* sized = new Sized();
        sized->Create(300, 200);
        m_parent->AddChild(sized);
        auto* grip = new UIResizer();
        grip->Create(10, 10);
        grip->Move(280, 180);
        grip->SetDirection(c.direction);
        sized->AddChild(grip);
        Mouse(285, 185, P);
        EXPECT_EQ(g_windowMgr.GetCapture(), grip);
        // x 275 is already left of the grip, which spans 280 to 289, so the grip gets this move
        // only through the capture taken on the press.
        Mouse(275, 180, H);
        Mouse(275, 180, R);
        EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
        EXPECT_EQ(sized->asked, (std::array<intptr_t, 3>{c.direction, c.w, c.h})) << c.direction;
        // Each case puts its window at the same place, so the last one has to go before the next
        // is added.
        m_parent->RemoveChild(sized, true);
    }
}

TEST_F(Statics, CheckBoxTogglesAndTellsItsParent) {
    UiBitmap("chk_on.bmp", 13, 13, 0x00AA00);
    UiBitmap("chk_off.bmp", 13, 13, 0xAA0000);
    auto* box = new UICheckBox();
    box->Create(13, 13);
    box->Move(10, 10);
    box->SetBitmaps(UiName("chk_on.bmp").c_str(), UiName("chk_off.bmp").c_str());
    m_parent->AddChild(box);
    // The box toggles on the press: two presses with one release between them give two messages,
    // first with state 1 and then 0.
    Mouse(12, 12, P);
    Mouse(12, 12, R);
    Mouse(12, 12, P);
    ASSERT_EQ(Received(6).size(), 2u);
    EXPECT_EQ(Received(6)[0].a, 190);
    EXPECT_EQ(Received(6)[0].b, 1);
    EXPECT_EQ(Received(6)[1].b, 0);

    // Changes the state without a message, so the count stays at 2.
    box->SetCheckSilent(1);
    EXPECT_EQ(box->m_state, 1);
    EXPECT_EQ(Received(6).size(), 2u);
    box->OnDraw();
    EXPECT_EQ(Rgb(*box, 5, 5), 0x00AA00u);
    box->m_disabled = 1;
    // A disabled box refuses the change: it stays checked and sends nothing.
    box->SetCheck(0);
    EXPECT_EQ(box->m_state, 1);
    EXPECT_EQ(Received(6).size(), 2u);
    box->OnDraw();
    EXPECT_EQ(box->m_dc->GetPixel(5, 5), kDCColorKey); // a disabled box is invisible
    box->m_disabled = 0;

    // The second notification follows the first.
    box->m_secondNotify = 1;
    box->m_secondNotifyId = 55;
    // The button is still down from the last press above, so it is released before a new press.
    Mouse(12, 12, R);
    Mouse(12, 12, P);
    ASSERT_EQ(Received(2).size(), 1u);
    EXPECT_EQ(Received(2)[0].a, 55);

    // Fitting to the text: bitmap + 3 + text; an empty text leaves the size.
    UICheckBox fit;
    fit.Create(13, 13);
    fit.SetBitmapsAndText(UiName("chk_on.bmp").c_str(), UiName("chk_off.bmp").c_str(), "");
    EXPECT_EQ(fit.m_w, 13);
    fit.SetBitmapsAndText(UiName("chk_on.bmp").c_str(), UiName("chk_off.bmp").c_str(), "Velmor");
    EXPECT_EQ(fit.m_w, fit.GetTextWidth("Velmor", 0) + 13 + 3);
}

TEST_F(Statics, RadioButtonSendsItsValueOnThePressAndTheParentSelects) {
    std::vector<UIRadioBtn*> group;
    for (int i = 0; i < 3; ++i) {
        auto* r = new UIRadioBtn();
        r->Create(40, 13);
        // The buttons are 20 pixels apart and 13 high, so y 32 hits the second (30 to 42) and y 52
        // the third (50 to 62).
        r->Move(10, 10 + 20 * i);
        r->m_value = i;
        m_parent->AddChild(r);
        group.push_back(r);
    }
    // Plays the owner's part: message 13 carries 1 to the button whose value was chosen and 0 to
    // the others, which keeps a single one selected.
    auto select = [&](intptr_t value) {
        for (UIRadioBtn* r : group)
            r->SendMsg(m_parent, 13, r->m_value == value ? 1 : 0, 0, 0, 0);
    };
    select(0);
    Mouse(15, 32, P); // the second one
    ASSERT_EQ(Received(6).size(), 1u);
    EXPECT_EQ(Received(6)[0].a, 192);
    // This is the button's own m_value, not a checked state as with the check box.
    EXPECT_EQ(Received(6)[0].b, 1);
    EXPECT_EQ(group[1]->m_state, 0); // the parent decides
    select(Received(6)[0].b);
    EXPECT_EQ(group[1]->m_state, 1);
    EXPECT_EQ(group[0]->m_state, 0);
    Mouse(15, 32, R);
    Mouse(15, 32, P); // pressed while selected: sent again
    EXPECT_EQ(Received(6).size(), 2u);
    // A button that is not enabled sends nothing, so the count stays at 2.
    group[2]->m_enabled = 0;
    Mouse(15, 52, R);
    Mouse(15, 52, P);
    EXPECT_EQ(Received(6).size(), 2u);
    // Nothing goes on to the parent.
    EXPECT_EQ(group[0]->SendMsg(m_parent, 0, 0, 0, 0, 0), 0);
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(Statics, NumbersAndFittedTextsSizeTheLabel) {
    UIStaticText probe;
    probe.Create(10, 15);
    const int velmor = probe.GetTextWidth("Velmor", 0);
    const std::string longText = "Healing Draught of Eastreach";
    const int longWidth = probe.GetTextWidth(longText.c_str(), 0);
    // The second case needs a text wider than its 60-pixel control, or nothing would be cut.
    ASSERT_GT(longWidth, 60);

    struct Case {
        const char* what;
        int width;
        std::string text;
        int outline;
        int wantW;         // the size after the call
        std::string shown; // empty: the text itself
        int cut;
    } cases[] = {
        {"a text that fits takes its own width", 200, "Velmor", 1, velmor, "", 0},
        {"a wider text is cut and keeps the control's width", 60, longText, 0, 60, "...", 1},
    };
    for (const Case& c : cases) {
        UIStaticText t;
        t.Create(c.width, 15);
        t.SetTextAndFit(c.text.c_str(), c.outline);
        EXPECT_EQ(t.m_w, c.wantW) << c.what;
        EXPECT_EQ(t.m_outline, c.outline) << c.what;
        EXPECT_EQ(t.m_fullText, c.text) << c.what;
        EXPECT_EQ(t.m_isCut, c.cut) << c.what;
        if (c.shown.empty())
            EXPECT_EQ(t.m_shownText, c.text) << c.what;
        else
            EXPECT_EQ(t.m_shownText.substr(t.m_shownText.size() - 3), c.shown) << c.what;
    }

    UIStaticText auto_;
    auto_.Create(5, 15);
    auto_.SetTextFit(longText.c_str());
    // Starts from a cut text, so the checks below show that fitting the width also clears the cut
    // flag.
    ASSERT_EQ(auto_.m_isCut, 1);
    auto_.SetTextAutoWidth("Velmor");
    // The control becomes two pixels wider than the measured text.
    EXPECT_EQ(auto_.m_w, velmor + 2);
    EXPECT_EQ(auto_.m_isCut, 0);
    EXPECT_EQ(auto_.m_shownText, "Velmor");

    // A number replaces a cut text whole, and draws.
    UIStaticText n;
    n.Create(60, 15);
    n.SetTextFit(longText.c_str());
    ASSERT_EQ(n.m_isCut, 1);
    // Covers both ends of int. The lowest is written as a subtraction because 2147483648 does not
    // fit an int, so its negation would not be one either.
    for (const auto& [value, text] : std::vector<std::pair<int, std::string>>{
             {0, "0"}, {-42, "-42"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}}) {
        n.SetNumber(value);
        EXPECT_EQ(n.m_shownText, text);
        EXPECT_EQ(n.m_fullText, text);
        EXPECT_EQ(n.m_isCut, 0);
    }
    n.SetNumber(7);
    n.OnDraw();
    // Looks for any pixel other than the colour key in the first 10 columns, since the exact shape
    // of the digit depends on the font.
    bool inked = false;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 10; ++x)
            inked = inked || n.m_dc->GetPixel(x, y) != kDCColorKey;
    EXPECT_TRUE(inked) << "the number is drawn";
}

TEST_F(Statics, LabelsPassDoubleClicksAndRightPressesToTheirWindow) {
    // The window under a label gets the label's presses at its own coordinates, through the
    // manager's dispatch of a real double click and right press.
    struct Owner : SpyWindow {
        void OnLBtnDblClk(int x, int y) override { log.push_back("dbl " + At(x, y)); }
        void OnRBtnDown(int x, int y) override { log.push_back("rdown " + At(x, y)); }
        static std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
        std::vector<std::string> log;
    };
    auto* owner = new Owner();
    owner->Create(120, 80);
    owner->Move(400, 300);
    // The owner goes straight to the window manager, so its position (400, 300) is on the screen
    // and not relative to the fixture's parent.
    g_windowMgr.AddWindow(owner);
    auto* label = new UIStaticText();
    label->Create(60, 15);
    label->Move(10, 20);
    label->SetText("Velmor");
    owner->AddChild(label);
    auto* mark = new UIStaticBitmap();
    mark->Create(20, 20);
    mark->Move(80, 40);
    owner->AddChild(mark);
    // The fixture's parent stands at (100, 100): (315, 225) is the label's (5, 5) on the screen.
    Mouse(315, 225, CMouse::BUTTON_PRESSED);
    Mouse(315, 225, CMouse::BUTTON_RELEASED);
    Mouse(315, 225, CMouse::BUTTON_DOUBLECLICK);
    Mouse(315, 225, CMouse::BUTTON_RELEASED);
    // The left button is up and only the right one changes. The point is (485, 345) on the screen,
    // which is (5, 5) in the bitmap at (80, 40) and so (85, 45) in the owner.
    Mouse(385, 245, CMouse::BUTTON_UP, CMouse::BUTTON_PRESSED);
    Mouse(385, 245, CMouse::BUTTON_UP, CMouse::BUTTON_RELEASED);
    // The single press before the double click is missing here because Owner does not log
    // OnLBtnDown.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"dbl 15,25", "rdown 85,45"}));
}
