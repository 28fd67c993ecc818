// Combo boxes: what a release, Enter and the line keys report and close, and the inline combo's
// unfolding, choosing and folding.
#include "ui/controls/UIComboBox.h"

#include "ControlsFixture.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"

#include <gtest/gtest.h>

namespace {

class Combos : public ControlsTest {
  protected:
    /// A list of 16-pixel lines at (10, 10) of the parent, 100 × 64 (four lines visible).
    template <class Combo> Combo* List(std::initializer_list<const char*> lines) {
        // The combo type is a template parameter so that the same lines can fill plain, keyed and
        // extended lists. Create comes before the lines are added.
        auto* c = new Combo();
        c->Create(10, 10, 100, 64, 0);
        m_parent->AddChild(c);
        intptr_t key = 100;
        for (const char* line : lines) {
            const intptr_t extra = key == 101 ? 7 : 0; // line 1 has an extra value
            c->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(line), key++, extra, 0);
        }
        return c;
    }
};

TEST_F(Combos, AReleaseReportsTheLineAndClosesTheDropDown) {
    // Rows are 16 pixels high and there are three lines. A release at 16 + 3 = 19 falls in row 1,
    // while 3 * 16 + 3 = 51 falls in row 3, past the last line: the plain list reports -1 there
    // and the keyed list reports nothing.
    struct Case {
        const char* what;
        int y;   // release point in the list
        bool id; // a keyed list
        bool reported;
        intptr_t a, b;
    } cases[] = {
        {"line 1", 16 + 3, false, true, 1, 0},
        {"below the last line", 3 * 16 + 3, false, true, -1, 0},
        {"keyed line 1: key and extra value", 16 + 3, true, true, 101, 7},
        {"keyed line 0 has no extra value", 3, true, true, 100, 0},
        {"keyed, below the last line: nothing", 3 * 16 + 3, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        UIWindow* dropDown = g_windowMgr.MakeWindow(26);
        ASSERT_NE(dropDown, nullptr);
        // The two lists have different types, so both arms are cast to the common base for the
        // conditional to compile.
        UIWindow* list = c.id ? static_cast<UIWindow*>(List<UIComboBoxID>({"Velmor", "Eastreach", "Harbor"}))
                              : static_cast<UIWindow*>(List<UIComboBox>({"Velmor", "Eastreach", "Harbor"}));
        // Messages from earlier cases and from setting up the list are dropped, so the count below
        // covers this release only.
        m_parent->m_msgs.clear();
        // The press happened in the window that opened the list.
        Mouse(15, 10 + c.y);
        Mouse(15, 10 + c.y, CMouse::BUTTON_RELEASED);
        const auto got = Received(39);
        // The assertion stops the test before got[0] is read from an empty result.
        ASSERT_EQ(got.size(), c.reported ? 1u : 0u) << c.what;
        if (c.reported) {
            EXPECT_EQ(got[0].a, c.a) << c.what;
            EXPECT_EQ(got[0].b, c.b) << c.what;
        }
        // Checked outside the condition because the drop-down closes even in the last case, where
        // no line is reported.
        EXPECT_TRUE(Posted(dropDown)) << c.what << ": window 26 closes";
        // The list goes and the posted close is processed before the next round, which makes its
        // own window 26 and its own list at the same place.
        m_parent->RemoveChild(list, true);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(Combos, EnterReportsOnlyToANamedWindow) {
    UIWindow* dropDown = g_windowMgr.MakeWindow(26);
    auto* list = List<UIComboBox>({"Velmor", "Eastreach"});
    list->SendMsg(nullptr, 40, 1, 0, 0, 0);
    list->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Received(39).empty()) << "no target window: the parent is not told";
    EXPECT_TRUE(Posted(dropDown));
    SpyWindow* target = Open(27);
    ASSERT_NE(target, nullptr);
    // Message 83 names window 27 as the target. From then on Enter sends message 39 with the
    // selected index there, and the parent still hears nothing.
    list->SendMsg(nullptr, 83, 27, 0, 0, 0);
    list->SendMsg(nullptr, 0, 0, 0, 0, 0);
    ASSERT_EQ(target->m_msgs.size(), 1u);
    EXPECT_EQ(target->m_msgs[0].msg, 39);
    EXPECT_EQ(target->m_msgs[0].a, 1);
    EXPECT_TRUE(Received(39).empty());
}

TEST_F(Combos, LineKeysStopAtTheEndsAndScroll) {
    struct Case {
        int start;
        int msg;
        int arg;
        int selected;
    } cases[] = {
        {0, 18, 0, 0}, {5, 19, 0, 5}, {2, 19, 0, 3}, {3, 18, 0, 2}, {2, 40, -4, 0}, {2, 40, 99, 5},
    };
    for (const Case& c : cases) {
        auto* list = List<UIComboBoxEx>({"a", "b", "c", "d", "e", "f"});
        list->SendMsg(nullptr, 40, c.start, 0, 0, 0);
        list->SendMsg(nullptr, c.msg, c.arg, 0, 0, 0);
        EXPECT_EQ(list->m_selected, c.selected) << c.start << " msg " << c.msg << " " << c.arg;
        EXPECT_LE(list->m_firstVisible, list->m_selected) << "the selection stays visible";
        EXPECT_GT(list->m_firstVisible + 4, list->m_selected);
        m_parent->RemoveChild(list, true);
    }
    auto* empty = List<UIComboBox>({});
    // With no lines there is no last index to stop at, so both directions must leave the selection
    // at 0.
    for (int msg : {18, 19}) {
        empty->SendMsg(nullptr, msg, 0, 0, 0, 0);
        EXPECT_EQ(empty->m_selected, 0) << "nothing happens on an empty list";
    }
}

TEST_F(Combos, InlineComboUnfoldsChoosesAndFolds) {
    // The button picture is put in place before Create. Its height of 18 matches the folded
    // control.
    UiBitmap("basic_interface/txtbox_btn_a.bmp", 16, 18, 0x808080);
    auto* combo = new UIComboBoxDefWnd();
    // The list height is set before Create and leaves room for three rows of 16 pixels, one more
    // than the two lines added, so there is an empty row to click.
    combo->m_listHeight = 48;
    combo->Create(120, 18);
    combo->Move(10, 10);
    m_parent->AddChild(combo);
    combo->AddItem("Velmor", 0);
    combo->AddItem("Eastreach", 0);
    EXPECT_EQ(combo->GetText(), "(NO SELECT)");
    // The folded control is 18 pixels high, so a list starting at y = 18 lies wholly outside it
    // until the height grows.
    EXPECT_EQ(combo->m_list->m_y, 18) << "below the button, outside the folded control";
    Mouse(15, 15, CMouse::BUTTON_PRESSED);
    Mouse(15, 15, CMouse::BUTTON_RELEASED);
    EXPECT_EQ(combo->m_unfolded, 1);
    EXPECT_EQ(combo->m_h, 18 + 48);
    // Unfolding tells the parent with message 23; folding again sends the second one counted
    // further down.
    EXPECT_EQ(Received(23).size(), 1u);
    // A release on the unfolded list below its lines: -1 is ignored and the combo stays open.
    Mouse(15, 10 + 18 + 40, CMouse::BUTTON_PRESSED);
    // The point is 40 pixels into the list, which is row 2, while the lines fill only rows 0 and
    // 1.
    Mouse(15, 10 + 18 + 40, CMouse::BUTTON_RELEASED);
    EXPECT_EQ(combo->m_unfolded, 1);
    EXPECT_TRUE(Received(39).empty());
    Mouse(15, 10 + 18 + 16 + 3, CMouse::BUTTON_PRESSED);
    Mouse(15, 10 + 18 + 16 + 3, CMouse::BUTTON_RELEASED);
    EXPECT_EQ(combo->m_unfolded, 0);
    EXPECT_EQ(combo->m_h, 18);
    EXPECT_EQ(combo->GetText(), "Eastreach");
    const auto chosen = Received(39);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].a, 1);
    EXPECT_EQ(Received(23).size(), 2u);
    combo->Select(7);
    EXPECT_EQ(combo->m_list->m_selected, 1) << "past the end: the last line";
    EXPECT_EQ(combo->GetText(), "") << "but no text";
}

} // namespace

namespace {

TEST_F(Combos, ItemStoreComboUnfoldsUpwardAndReportsWithoutReplayTest) {
    UiBitmap("basic_interface/combo_btn_a.bmp", 16, 18, 0x808080);
    auto* combo = new UIItemStoreComboBoxWnd();
    combo->Create(80, 18);
    combo->Move(214, 150);
    m_parent->AddChild(combo);
    ASSERT_NE(combo->m_list, nullptr);
    EXPECT_EQ(combo->m_list->m_show, 0) << "folded: the list is hidden";
    EXPECT_EQ(combo->m_list->m_lineHeight, 15);
    combo->AddItem("Velmor", 0);
    combo->AddItem("Eastreach", 0);
    // Message 6 with 250 is sent directly in place of a click on the button, and unfolds the list.
    combo->SendMsg(nullptr, 6, 250, 0, 0, 0);
    EXPECT_EQ(combo->m_list->m_show, 1);
    // The list adds three rows of 15 pixels. The top moves up by the same 45, so the bottom edge
    // stays put: 105 + 63 = 150 + 18 = 168.
    EXPECT_EQ(combo->m_h, 18 + 45);
    EXPECT_EQ(combo->m_y, 150 - 45) << "grows upward";
    // The button moves down inside the control by as much as the control moved up, so it stays at
    // the same place on the parent: 105 + 45 = 150.
    EXPECT_EQ(combo->m_button->m_y, combo->m_h - 18);
    EXPECT_TRUE(Received(23).empty()) << "no fold message from this combo";
    combo->SendMsg(nullptr, 39, 1, 0, 0, 0);
    EXPECT_EQ(combo->GetText(), "Eastreach");
    EXPECT_EQ(combo->m_unfolded, 0);
    EXPECT_EQ(combo->m_y, 150);
    EXPECT_EQ(combo->m_button->m_y, 0);
    ASSERT_EQ(Received(39).size(), 1u);
}

} // namespace

// The drop-down lists draw in the skin's colour chips: the frame, the body, and the bar behind the
// line under the mouse, which follows the mouse.
TEST_F(Combos, TheLineUnderTheMouseIsDrawnOnTheChipsBar) {
    // Pixels are stored row by row, so (x, y) is at y * 20 + x. The three chips get different
    // colours on black, so each sampled pixel tells which chip it was drawn from.
    std::vector<uint32_t> chips(static_cast<size_t>(20 * 8), 0x000000);
    chips[static_cast<size_t>(6 * 20 + 6)] = 0x102030; // (6, 6): frame
    chips[static_cast<size_t>(2 * 20 + 2)] = 0xE0E8F0; // (2, 2): body
    chips[static_cast<size_t>(2 * 20 + 6)] = 0x4080C0; // (6, 2): the bar
    UiBitmapPixels("colorchip.bmp", 20, 8, chips);
    for (bool keyed : {false, true}) {
        UIListBox* list = keyed
                              ? static_cast<UIListBox*>(List<UIComboBoxID>({"Velmor", "Eastreach", "Harbor"}))
                              : static_cast<UIListBox*>(List<UIComboBox>({"Velmor", "Eastreach", "Harbor"}));
        // Moving the mouse is enough to select; no button is pressed. The point is 21 pixels into
        // the list, which is row 1.
        Mouse(15, 10 + 16 + 5);
        EXPECT_EQ(list->m_selected, 1) << keyed;
        list->OnDraw();
        EXPECT_EQ(Rgb(*list, 0, 0), 0x102030u) << keyed;
        // The samples are taken at x = 90, near the right edge of the 100-pixel list, to stay
        // clear of the short texts at the left.
        EXPECT_EQ(Rgb(*list, 90, 16 + 4), 0x4080C0u) << keyed << ": the bar of line 1";
        EXPECT_EQ(Rgb(*list, 90, 4), 0xE0E8F0u) << keyed << ": line 0 on the body";
        Mouse(15, 10 + 5);
        EXPECT_EQ(list->m_selected, 0) << keyed;
        list->OnDraw();
        EXPECT_EQ(Rgb(*list, 90, 4), 0x4080C0u) << keyed;
        EXPECT_EQ(Rgb(*list, 90, 16 + 4), 0xE0E8F0u) << keyed;
        m_parent->RemoveChild(list, true);
        // The mouse is moved off the list area, so the next list does not start with the mouse
        // already over one of its lines.
        Mouse(250, 150);
    }
}

// A keyed list filled anew forgets the extra values of its old lines.
TEST_F(Combos, AKeyedListFilledAnewForgetsTheOldExtraValues) {
    auto* list = List<UIComboBoxID>({"Velmor", "Eastreach"}); // line 1: key 101, extra 7
    // The extras are kept apart from the lines and must be emptied with them, or an entry from the
    // old filling would remain.
    list->ClearItems();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_TRUE(list->m_extras.empty());
    list->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>("Harbor"), 300, 0, 0);
    // This line takes position 1, where the old line had the extra value 7, so a leftover kept by
    // position would show up in the report.
    list->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>("Tova's Rest"), 301, 0, 0);
    g_windowMgr.MakeWindow(26);
    Mouse(15, 10 + 16 + 3);
    Mouse(15, 10 + 16 + 3, CMouse::BUTTON_RELEASED);
    const auto got = Received(39);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].a, 301);
    EXPECT_EQ(got[0].b, 0) << "not the old line's 7";
}
