// Text buttons and bitmap radio buttons driven through the window manager's input pass: the
// right-button report after a left press, centring in a box, the radio's four pictures, its value
// on the press and its help balloon.
#include "ui/controls/UITextButton.h"

#include "ControlsFixture.h"
#include "ui/WindowMessages.h"

#include <gtest/gtest.h>

namespace {
constexpr int kPress = CMouse::BUTTON_PRESSED, kRelease = CMouse::BUTTON_RELEASED,
              kHeld = CMouse::BUTTON_HELD, kUp = CMouse::BUTTON_UP;

using TextRadio = ControlsTest;
} // namespace

// A right click on a link reports once, on the press; the release adds nothing, and while a left
// press holds the capture the right button does not reach the link at all.
TEST_F(TextRadio, TextButtonReportsARightClickOnceOnThePress) {
    struct Case {
        const char* what;
        bool leftFirst; // a left press on the link first (it takes the capture)
        size_t reports; // message 99
    } cases[] = {
        {"right press and release", false, 1},
        {"right press and release during a left press", true, 0},
    };
    for (const Case& c : cases) {
        auto* b = new UITextButton();
        b->SetText("Velmor", 0x102030, 0, 12, 0, 0);
        b->Move(20, 20);
        b->m_id = 71;
        b->m_data = 5;
        m_parent->AddChild(b);
        m_parent->m_msgs.clear();
        const int left = c.leftFirst ? kHeld : kUp;
        if (c.leftFirst)
            Mouse(25, 25, kPress);
        Mouse(25, 25, left, kPress);
        Mouse(25, 25, left, kRelease);
        const auto right = Received(kMsgLinkRightClick);
        ASSERT_EQ(right.size(), c.reports) << c.what;
        for (const auto& m : right) {
            EXPECT_EQ(m.a, 71) << c.what;
            EXPECT_EQ(m.b, 5) << c.what;
        }
        EXPECT_TRUE(Received(kMsgLinkClick).empty()) << c.what;
        if (c.leftFirst) {
            Mouse(25, 25, kRelease);
            EXPECT_EQ(Received(kMsgLinkClick).size(), 1u) << c.what << ": the left click still completes";
        }
        m_parent->RemoveChild(b, true);
        Mouse(250, 150, kUp);
    }
}

TEST_F(TextRadio, TextButtonCentresItselfInABoxFromWhereItStands) {
    struct Case {
        int boxW, boxH;
        int x, y;
    } cases[] = {
        {100, 40, 10 + (100 - 30) / 2, 20 + (40 - 14) / 2},
        {31, 15, 10, 20}, // half a pixel is truncated
        {20, 10, 5, 18},  // a smaller box moves it back
    };
    for (const auto& c : cases) {
        UITextButton b;
        b.SetText("abc", 0, 0, 12, 0, 0); // 12 x 3 / 2 + 16 - 4 = 30 wide, 14 high
        ASSERT_EQ(b.m_w, 30);
        ASSERT_EQ(b.m_h, 14);
        b.Move(10, 20);
        b.CenterIn(c.boxW, c.boxH);
        EXPECT_EQ(b.m_x, c.x) << c.boxW;
        EXPECT_EQ(b.m_y, c.y) << c.boxH;
    }
}

TEST_F(TextRadio, BitmapRadioShowsItsFourPicturesSendsItsValueAndItsHelp) {
    const struct {
        const char* name;
        uint32_t colour;
    } pictures[] = {{"r_normal.bmp", 0x102030},
                    {"r_hover.bmp", 0x405060},
                    {"r_checked.bmp", 0x708090},
                    {"r_disabled.bmp", 0xA0B0C0}};
    for (const auto& p : pictures)
        UiBitmap(p.name, 16, 12, p.colour);
    auto* r = new UIBmpRadioBtn();
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(r->SetBitmap(UiName(pictures[k].name).c_str(), k));
    EXPECT_FALSE(r->SetBitmap(UiName("missing.bmp").c_str(), 0));
    EXPECT_EQ(r->m_w, 16);
    EXPECT_EQ(r->m_h, 12);
    r->Create(r->m_w, r->m_h);
    r->Move(30, 40);
    r->m_value = 3;
    r->m_helpText = "Northern road";
    m_parent->AddChild(r);
    // The parent answers the press as a group owner does: message 13 with 1 selects.
    struct Owner {
        static uint32_t Shown(UIBmpRadioBtn* r) {
            r->OnDraw();
            return r->m_dc->GetPixel(8, 6) & 0xFFFFFF;
        }
    };

    EXPECT_EQ(Owner::Shown(r), 0x102030u);
    Mouse(35, 45); // the mouse enters
    EXPECT_EQ(r->m_hover, 1);
    EXPECT_EQ(Owner::Shown(r), 0x405060u);
    Mouse(35, 45); // resting: the help balloon over the button
    EXPECT_EQ(Balloon(), "Northern road");
    ASSERT_NE(m_mode.m_helpBalloon, nullptr);

    Mouse(36, 45, kPress);
    const auto pressed = Received(kMsgControl);
    ASSERT_EQ(pressed.size(), 1u) << "the value goes on the press";
    EXPECT_EQ(pressed[0].a, 192);
    EXPECT_EQ(pressed[0].b, 3);
    EXPECT_EQ(pressed[0].sender, r);
    EXPECT_EQ(r->m_state, 0) << "the button does not select itself";
    r->SendMsg(m_parent, kMsgSetState, 1, 0, 0, 0);
    EXPECT_EQ(Owner::Shown(r), 0x708090u);
    EXPECT_EQ(r->SendMsg(m_parent, kMsgControl, 0, 0, 0, 0), 0) << "other messages are ignored";
    EXPECT_EQ(r->m_state, 1);
    Mouse(36, 45, kRelease);

    Mouse(250, 150); // the mouse leaves
    EXPECT_EQ(r->m_hover, 0);
    r->SendMsg(m_parent, kMsgSetState, 0, 0, 0, 0);
    EXPECT_EQ(Owner::Shown(r), 0x102030u);
    r->m_disabled = 1;
    EXPECT_EQ(Owner::Shown(r), 0xA0B0C0u);
    m_parent->m_msgs.clear();
    Mouse(35, 45, kPress);
    EXPECT_EQ(Received(kMsgControl).size(), 1u) << "a disabled radio still sends its value";
    Mouse(35, 45, kRelease);
}
