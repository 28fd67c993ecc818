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
constexpr int P = CMouse::BUTTON_PRESSED, R = CMouse::BUTTON_RELEASED, H = CMouse::BUTTON_HELD;

/// True when `prefix` ends at a character boundary of the CP949 text.
bool WholeCharacters(const std::string& text, size_t prefix) {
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
    ASSERT_EQ(static_cast<unsigned char>(korean.back()), 0x41);
    UIStaticText probe;
    probe.Create(10, 15);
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
        const size_t kept = shown.size() - 3;
        ASSERT_EQ(korean.compare(0, kept, shown, 0, kept), 0) << width;
        EXPECT_TRUE(WholeCharacters(korean, kept)) << width << " kept " << kept;
        // The longest start that fits: one character more would not.
        if (kept > 0) {
            EXPECT_LE(t.GetTextWidth(shown.c_str(), 0), width) << width;
        }
        const std::string more = korean.substr(0, kept + 2) + "...";
        EXPECT_GT(t.GetTextWidth(more.c_str(), 0), width) << width;
        // Counting in UTF-16 units cuts at the same character.
        UIStaticText wide;
        wide.Create(width, 15);
        wide.SetTextFitWide(korean.c_str());
        EXPECT_EQ(wide.m_shownText, shown) << width;
        EXPECT_EQ(wide.m_isCut, 1);
    }

    struct Case {
        std::string text;
        int width;
        std::string shown;
        int cut;
    } cases[] = {
        {"Velmor", 500, "Velmor", 0},
        {"Velmor", 1, "V...", 1},        // narrower than "...": the first character stays
        {K("가나"), 1, "...", 1},         // a double-byte first character does not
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
    Mouse(45, 55);
    Mouse(45, 55);
    EXPECT_EQ(Balloon(), "");
    t->SetTextFit("Healing Draught of Eastreach");
    Mouse(46, 55);
    EXPECT_EQ(Balloon(), "Healing Draught of Eastreach");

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
    text.OnLBtnDown(1, 2);
    text.OnMouseMove(1, 2);
    text.OnRBtnUp(1, 2);
    text.OnWheel(5);
    bitmap.OnLBtnDown(1, 2);
    bitmap.OnMouseHover(1, 2); // no pass-hover: nothing
    bitmap.m_passHover = 1;
    bitmap.OnMouseHover(1, 2); // the point as given
    EXPECT_EQ(parent.log, (std::vector<std::string>{"down 8,10", "move 8,10", "rup 8,10", "wheel 5", "down 8,10",
                                                    "hover 1,2"}));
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
    b.SetBitmap(UiName("mark.bmp").c_str());
    b.OnDraw();
    EXPECT_EQ(Rgb(b, 2, 2), 0x123456u);
    b.m_state = 1;
    b.OnDraw();
    EXPECT_EQ(b.m_dc->GetPixel(2, 2), kDCColorKey);
}

TEST_F(Statics, TabStripSelectsByHeightShareAndTellsTheParentOnChange) {
    auto* tab = new UITab();
    tab->Create(20, 60);
    tab->Move(10, 10);
    m_parent->AddChild(tab);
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
    tab->SendMsg(nullptr, 13, 2, 0, 0, 0);
    EXPECT_EQ(tab->m_state, 2);
    // A strip lower than its tab count takes no press.
    tab->m_tabCount = 80;
    Mouse(15, 20, P);
    Mouse(15, 20, R);
    EXPECT_EQ(tab->m_state, 2);
}

TEST_F(Statics, ResizerAsksForTheParentsNewSizeByDirection) {
    struct Sized : UIWindow {
        intptr_t SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) override {
            if (msg == 14)
                asked = {a, b, c};
            return 0;
        }
        std::array<intptr_t, 3> asked{-1, -1, -1};
    };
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
        Mouse(275, 180, H);
        Mouse(275, 180, R);
        EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
        EXPECT_EQ(sized->asked, (std::array<intptr_t, 3>{c.direction, c.w, c.h})) << c.direction;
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
    Mouse(12, 12, P);
    Mouse(12, 12, R);
    Mouse(12, 12, P);
    ASSERT_EQ(Received(6).size(), 2u);
    EXPECT_EQ(Received(6)[0].a, 190);
    EXPECT_EQ(Received(6)[0].b, 1);
    EXPECT_EQ(Received(6)[1].b, 0);

    box->SetCheckSilent(1);
    EXPECT_EQ(box->m_state, 1);
    EXPECT_EQ(Received(6).size(), 2u);
    box->OnDraw();
    EXPECT_EQ(Rgb(*box, 5, 5), 0x00AA00u);
    box->m_disabled = 1;
    box->SetCheck(0);
    EXPECT_EQ(box->m_state, 1);
    EXPECT_EQ(Received(6).size(), 2u);
    box->OnDraw();
    EXPECT_EQ(box->m_dc->GetPixel(5, 5), kDCColorKey); // a disabled box is invisible
    box->m_disabled = 0;

    // The second notification follows the first.
    box->m_secondNotify = 1;
    box->m_secondNotifyId = 55;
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
        r->Move(10, 10 + 20 * i);
        r->m_value = i;
        m_parent->AddChild(r);
        group.push_back(r);
    }
    auto select = [&](intptr_t value) {
        for (UIRadioBtn* r : group)
            r->SendMsg(m_parent, 13, r->m_value == value ? 1 : 0, 0, 0, 0);
    };
    select(0);
    Mouse(15, 32, P); // the second one
    ASSERT_EQ(Received(6).size(), 1u);
    EXPECT_EQ(Received(6)[0].a, 192);
    EXPECT_EQ(Received(6)[0].b, 1);
    EXPECT_EQ(group[1]->m_state, 0); // the parent decides
    select(Received(6)[0].b);
    EXPECT_EQ(group[1]->m_state, 1);
    EXPECT_EQ(group[0]->m_state, 0);
    Mouse(15, 32, R);
    Mouse(15, 32, P); // pressed while selected: sent again
    EXPECT_EQ(Received(6).size(), 2u);
    group[2]->m_enabled = 0;
    Mouse(15, 52, R);
    Mouse(15, 52, P);
    EXPECT_EQ(Received(6).size(), 2u);
    // Nothing goes on to the parent.
    EXPECT_EQ(group[0]->SendMsg(m_parent, 0, 0, 0, 0, 0), 0);
    EXPECT_TRUE(Received(0).empty());
}
