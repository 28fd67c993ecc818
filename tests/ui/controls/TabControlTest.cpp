// The tab strip: sizes and hit areas from the tab lengths, pressing and dragging through the
// manager's input pass, and renaming in place (accepted, refused with a message, left open).
#include "ui/controls/UITabControl.h"

#include "ControlsFixture.h"
#include "ModalAnswer.h"
#include "data/tables/MsgString.h"
#include "ui/controls/UIEditVariants.h"

#include <gtest/gtest.h>

namespace {

class Tabs : public ControlsTest {
  protected:
    /// A strip in layout 1, thickness 20, at (10, 10) of the parent, with tabs of these lengths.
    UITabControl* Strip(std::initializer_list<int> lengths, bool rename = false) {
        auto* t = new UITabControl();
        t->Setup(1, 20, 8, false, false, rename, 0, 0, 0, 0, 0, 0);
        t->Move(10, 10);
        m_parent->AddChild(t);
        int i = 0;
        for (int length : lengths) {
            t->AddTab(("Tab" + std::to_string(i++)).c_str());
            t->m_lengths.back() = length;
        }
        t->ResizeToTabs();
        return t;
    }
};

TEST_F(Tabs, LengthsGiveTheSizeAndTheHitAreas) {
    UITabControl fresh;
    EXPECT_EQ(fresh.m_selected, -1);
    UITabControl* t = Strip({40, 50, 60});
    EXPECT_EQ(t->m_w, 148);
    EXPECT_EQ(t->m_h, 21);
    EXPECT_EQ(t->GetTabOffset(1), 39) << "drawn from x 39";
    struct Case {
        int x;
        int tab;
    } cases[] = {{0, 0}, {39, 0}, {40, 1}, {89, 1}, {90, 2}, {149, 2}, {150, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(t->TabAt(c.x, 5), c.tab) << c.x;
    UITabControl stacked;
    stacked.Setup(0, 20, 8, false, false, false, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(stacked.TabAt(0, 0), -1) << "no tabs";
    stacked.AddTab("A");
    stacked.m_lengths = {30};
    stacked.ResizeToTabs();
    EXPECT_EQ(stacked.m_w, 21) << "stacked: the thickness across";
    EXPECT_EQ(stacked.m_h, 30);
    EXPECT_EQ(stacked.TabAt(100, 29), 0) << "stacked tabs are hit along y";
}

TEST_F(Tabs, PressingSelectsAndReportsDraggingReportsLeftOrUp) {
    UITabControl* t = Strip({40, 50, 60});
    Mouse(10 + 40, 15, CMouse::BUTTON_PRESSED);
    EXPECT_EQ(t->m_selected, 1);
    EXPECT_EQ(g_windowMgr.GetCapture(), t);
    Mouse(10 + 40, 15, CMouse::BUTTON_RELEASED);
    Mouse(10 + 40, 15, CMouse::BUTTON_PRESSED); // the selected tab again: reported again
    auto chosen = Received(22);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1].a, 1);
    // The press itself reported a drag step at x 40; only moves of more than 5 to the left or
    // upward from the last report report again.
    m_parent->m_msgs.clear();
    Mouse(10 + 30, 15, CMouse::BUTTON_HELD); // 10 left: reported
    Mouse(10 + 60, 15, CMouse::BUTTON_HELD); // to the right: not
    Mouse(10 + 26, 15, CMouse::BUTTON_HELD); // 4 left of 30: not
    Mouse(10 + 20, 15, CMouse::BUTTON_HELD); // 10 left of 30: reported
    EXPECT_EQ(Received(117).size(), 2u);
    Mouse(10 + 20, 15, CMouse::BUTTON_RELEASED);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    m_parent->m_msgs.clear();
    Mouse(10 + 160, 15, CMouse::BUTTON_PRESSED); // right of the strip: nothing
    EXPECT_TRUE(Received(22).empty());
}

TEST_F(Tabs, RenameIsAcceptedRefusedOrLeftOpen) {
    std::string table;
    for (int i = 0; i < 1578; ++i)
        table += i == 1577 ? "Too long#" : "#";
    m_folder.Write("data/msgStringTable.txt", table);
    LoadMsgStringTable();
    struct Case {
        const char* typed;
        const char* name;   // the tab's name afterwards
        bool editStaysOpen; // the text was empty
        bool refused;
    } cases[] = {
        {"Guild", "Guild", false, false},
        {"", "Tab0", true, false},
        {"A name far too long for any of these tabs", "Tab0", false, true},
    };
    for (const Case& c : cases) {
        UITabControl* t = Strip({40, 50}, true);
        t->OnLBtnDblClk(5, 5);
        UIEditCtrl2* edit = t->m_renameEdit;
        ASSERT_EQ(g_windowMgr.GetFocus(), edit) << c.typed;
        EXPECT_EQ(std::string(edit->GetText()), "Tab0");
        EXPECT_EQ(edit->m_x, 2);
        EXPECT_EQ(edit->m_w, 36);
        edit->SetText(c.typed);
        ModalAnswerMode modal;
        modal.m_answer = 161;
        m_parent->m_msgs.clear();
        t->SendMsg(edit, 0, 0, 0, 0, 0);
        EXPECT_EQ(t->m_names[0], c.name) << c.typed;
        EXPECT_EQ(edit->m_x != -100, c.editStaysOpen) << c.typed;
        EXPECT_EQ(modal.m_boxes.size(), c.refused ? 1u : 0u) << c.typed;
        if (c.refused && !modal.m_boxes.empty()) {
            EXPECT_EQ(modal.m_boxes[0].substr(0, 9), "Too long|") << modal.m_boxes[0];
        }
        const auto renamed = Received(116);
        EXPECT_EQ(renamed.size(), std::string(c.name) == "Guild" ? 1u : 0u) << c.typed;
        m_parent->RemoveChild(t, true);
        g_windowMgr.SetFocus(nullptr);
    }
    ResetMsgStringTable();
}

TEST_F(Tabs, DoubleClickWithoutASelectedTabDoesNothing) {
    UITabControl* t = Strip({}, true);
    t->SelectTab(-5); // a negative index is taken as it stands
    t->OnLBtnDblClk(0, 0);
    EXPECT_EQ(t->m_renameEdit->m_x, -100);
    EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
    t->SendMsg(t->m_renameEdit, 0, 0, 0, 0, 0);
    EXPECT_EQ(Received(0).size(), 1u) << "Enter outside a rename goes to the parent";
}

TEST_F(Tabs, SelectedTabOpensToTheContent) {
    UITabControl* t = Strip({40, 50});
    t->OnDraw();
    // Selected tab 0: its outline's left line at x 0 from y 2; the unselected tab 1 is one
    // pixel lower and has the selected border colour along its bottom.
    EXPECT_EQ(Rgb(*t, 0, 2), 0xC3C3C3u);
    EXPECT_EQ(t->m_dc->GetPixel(0, 1), kDCColorKey) << "cut corner";
    EXPECT_EQ(Rgb(*t, 60, 20), 0xC3C3C3u) << "line along the content side of an unselected tab";
    EXPECT_EQ(Rgb(*t, 20, 20), 0xFFFFFFu) << "the selected tab is open to the content";
    EXPECT_EQ(Rgb(*t, 60, 1), 0xC3C3C3u) << "unselected top line one pixel lower";
    EXPECT_EQ(Received(116).size(), 1u);
}

} // namespace
