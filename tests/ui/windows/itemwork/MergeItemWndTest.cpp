// The merge window made by id: its grid snapped to whole cells, its rows and scrolling, the stack
// under a point (only cells on show), Ctrl selections, the merge and cancel requests at a
// loopback map server, the merged count, and how it looks.
#include "HelpBalloon.h"
#include "ItemWorkFixture.h"
#include "KeyHeld.h"

#include "state/GameStateItems.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/windows/itemwork/CMergeItemWnd.h"

namespace itemworktest {
namespace {

// Each test hands the window a list of inventory indices and drives it with messages, clicks and
// the wheel at points given by Cell. The outcome is read back from the window's fields, its check
// boxes, the bytes sent, the balloon or a golden image. The points outside the grid assume the
// size of a new window, five columns by three rows.
class MergeWnd : public ItemWorkTest {
  protected:
    // Message 34 carries a bare pointer and a count. The vector dies when Open returns, so the
    // window has to take its own copy of the indices while it handles the message. An empty list
    // is sent too, with a count of 0.
    CMergeItemWnd* Open(std::vector<uint16_t> indices) {
        auto* wnd = Make<CMergeItemWnd>(CMergeItemWnd::kWindowId);
        if (wnd)
            wnd->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(indices.data()),
                         static_cast<intptr_t>(indices.size()), 0, 0);
        return wnd;
    }
    /// The middle of the icon in visible cell (column, row).
    static std::pair<int, int> Cell(int column, int row) { return {25 + 35 * column, 32 + 35 * row}; }
    // The states come in the order of the list given to Open, so entry i belongs to the i-th
    // stack, whichever row is scrolled to the top.
    static std::vector<int> Checked(const CMergeItemWnd& wnd) {
        std::vector<int> out;
        for (const UICheckBox* box : wnd.m_checkBoxes)
            out.push_back(box->m_state);
        return out;
    }
    // Consecutive indices make hits easy to check: Range(2, 16) gives 2 to 17, so the stack at
    // list position p has index 2 + p.
    static std::vector<uint16_t> Range(int first, int n) {
        std::vector<uint16_t> out;
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<uint16_t>(first + i));
        return out;
    }
};

TEST_F(MergeWnd, TheGridSnapsToWholeCellsOfFiveToTenColumnsAndThreeToSixRows) {
    CMergeItemWnd* wnd = Open({});
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(std::pair(wnd->m_w, wnd->m_h), std::pair(195, 155)) << "a new window";
    // A cell is 35 pixels, with 20 more in width and 50 in height around the grid. A request of
    // 300 x 200 gives 280 / 35 = 8 columns and 150 / 35 = 4 whole rows, so the window becomes 300
    // x 190. The pairs 229 x 189 and 230 x 190 sit on both sides of a step; the first and last
    // requests hit the limits.
    const struct {
        int cx, cy, w, h, columns, rows;
    } cases[] = {{1000, 1000, 370, 260, 10, 6},
                 {300, 200, 300, 190, 8, 4},
                 {229, 189, 195, 155, 5, 3},
                 {230, 190, 230, 190, 6, 4},
                 {10, 10, 195, 155, 5, 3}};
    for (const auto& c : cases) {
        wnd->SendMsg(nullptr, 14, 7, c.cx, c.cy, 0);
        EXPECT_EQ(std::pair(wnd->m_w, wnd->m_h), std::pair(c.w, c.h)) << c.cx << "x" << c.cy;
        EXPECT_EQ(std::pair(wnd->m_columns, wnd->m_visibleRows), std::pair(c.columns, c.rows)) << c.cx;
    }
    // The last case left the window at its smallest, so a grip that did resize would show up as a
    // width of 370.
    wnd->SendMsg(nullptr, 14, 3, 1000, 1000, 0);
    EXPECT_EQ(wnd->m_w, 195) << "only the bottom-right grip resizes";
}

TEST_F(MergeWnd, RowsCountAPartRowOnceAndAnotherListReplacesTheFirst) {
    // With five columns, 16 stacks need 4 rows, the last holding one stack. Three rows are on
    // show, so the scroll range is 4 - 3 = 1, and it stays 0 rather than going negative for
    // shorter lists. The test calls Own for none of these indices: rows and check boxes follow the
    // length of the list.
    const struct {
        int stacks, rows, range;
    } cases[] = {{16, 4, 1}, {15, 3, 0}, {10, 2, 0}, {4, 1, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        CMergeItemWnd* wnd = Open(Range(2, c.stacks));
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(wnd->m_scrollBar->m_total, c.rows) << c.stacks;
        EXPECT_EQ(wnd->m_scrollRange, c.range) << c.stacks;
        EXPECT_EQ(wnd->m_checkBoxes.size(), static_cast<size_t>(c.stacks)) << "the list replaced";
    }
}

TEST_F(MergeWnd, OnlyTheIconsOfCellsOnShowAreHit) {
    for (int i = 0; i < 16; ++i)
        Own(2 + i, kDraught, 1 + i);
    CMergeItemWnd* wnd = Open(Range(2, 16));
    ASSERT_NE(wnd, nullptr);
    // Cell (4, 2) is list position 2 * 5 + 4 = 14, hence index 16. Cells (5, 0) and (0, 3) would
    // work out to positions 5 and 15, which are real stacks, so the -1 there proves that column
    // and row are checked against the grid before the position is used.
    const struct {
        std::pair<int, int> at;
        int index;
    } cases[] = {{Cell(0, 0), 2},
                 {Cell(4, 2), 16},
                 {{Cell(0, 0).first + 9, Cell(0, 0).second}, 2},
                 {{Cell(0, 0).first + 10, Cell(0, 0).second}, -1}, // the icon's round edge
                 {Cell(5, 0), -1},                                 // right of the grid
                 {Cell(0, 3), -1},                                 // under the rows on show
                 {{Cell(0, 0).first, 10}, -1},                     // the title band
                 {{-10, 32}, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(wnd->ItemIndexAt(c.at.first, c.at.second), c.index) << c.at.first << "," << c.at.second;
    wnd->OnWheel(-1);
    EXPECT_EQ(wnd->m_firstRow, 1) << "two rows a notch, as far as the range";
    // With row 1 on top, the first cell is list position 5, index 7. Cell (0, 2) is position 15,
    // the last stack, and the cell after it is on show but has no stack.
    EXPECT_EQ(wnd->ItemIndexAt(Cell(0, 0).first, Cell(0, 0).second), 7);
    EXPECT_EQ(wnd->ItemIndexAt(Cell(0, 2).first, Cell(0, 2).second), 17);
    EXPECT_EQ(wnd->ItemIndexAt(Cell(1, 2).first, Cell(1, 2).second), -1) << "past the last stack";

    // A click beside the grid toggles nothing.
    wnd->OnLBtnDown(Cell(5, 0).first, Cell(5, 0).second);
    wnd->OnLBtnDown(Cell(0, 3).first, Cell(0, 3).second);
    EXPECT_EQ(Checked(*wnd), std::vector<int>(16, 0));
}

TEST_F(MergeWnd, CtrlTicksEveryStackOfTheItemAndClearsTheOthers) {
    Own(21, kDraught, 2);
    Own(22, kDraught, 3);
    Own(23, kOre, 4);
    Own(24, kDraught, 5);
    CMergeItemWnd* wnd = Open({21, 22, 23, 24});
    ASSERT_NE(wnd, nullptr);
    // The steps build on each other. A plain click flips one box. Ctrl on an unticked stack ticks
    // all stacks of its item and clears the rest, so step 2 gives 1, 1, 0, 1; Ctrl on a ticked one
    // clears them, as step 4 does. Column 4 has no stack, and Ctrl there clears every tick.
    const struct {
        int column;
        bool ctrl;
        std::vector<int> checked;
    } steps[] = {{0, false, {1, 0, 0, 0}}, {1, true, {1, 1, 0, 1}},  {2, true, {0, 0, 1, 0}},
                 {2, true, {0, 0, 0, 0}},  {3, false, {0, 0, 0, 1}}, {4, true, {0, 0, 0, 0}}};
    for (const auto& s : steps) {
        // The object lives for one pass of the loop, so Ctrl is let go before the next step and
        // the plain clicks see no key held.
        std::unique_ptr<KeyHeld> ctrl = s.ctrl ? std::make_unique<KeyHeld>(plat::VK_CONTROL) : nullptr;
        wnd->OnLBtnDown(Cell(s.column, 0).first, Cell(s.column, 0).second);
        EXPECT_EQ(Checked(*wnd), s.checked) << "column " << s.column << (s.ctrl ? " with Ctrl" : "");
    }
    // A click on a check box itself reports the stack as well.
    {
        KeyHeld ctrl(plat::VK_CONTROL);
        wnd->m_checkBoxes[0]->OnLBtnDown(1, 1);
    }
    EXPECT_EQ(Checked(*wnd), (std::vector<int>{1, 1, 0, 1}));
}

TEST_F(MergeWnd, OkSendsTheTickedStacksCancelClosesAndTheResultSetsTheCount) {
    Own(21, kDraught, 2);
    Own(22, kDraught, 3);
    CMergeItemWnd* wnd = Open({21, 22});
    ASSERT_NE(wnd, nullptr);
    // The second stack is ticked first on purpose: the request below still lists 21 before 22, in
    // list order and not in the order of the clicks.
    wnd->OnLBtnDown(Cell(1, 0).first, Cell(1, 0).second);
    wnd->SendMsg(nullptr, 6, CMergeItemWnd::kOk, 0, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "one stack is not a merge";
    EXPECT_EQ(windows.m_chatLines, std::vector<std::string>{K(Texts().at(2170))});
    wnd->OnLBtnDown(Cell(0, 0).first, Cell(0, 0).second);
    wnd->SendMsg(nullptr, 6, CMergeItemWnd::kOk, 0, 0, 0);
    // The second field is the length of the whole packet: 2 bytes of id, 2 of length and 2 for
    // each of the two stacks make 8.
    EXPECT_EQ(Sent(8), Wire().U16(0x096e).U16(8).U16(21).U16(22).bytes);
    EXPECT_EQ(g_windowMgr.GetWindow(CMergeItemWnd::kWindowId), wnd) << "open until the result";

    // The result names the surviving stack and its new total, 2 + 3 = 5. The updated record ends
    // up last in the inventory list, so code that keeps positions in that list can't rely on them
    // across a merge.
    wnd->SendMsg(nullptr, 60, 21, 5, 0, 0);
    CItemRecord merged;
    g_itemState.FindInventoryItemByIndex(merged, 21);
    EXPECT_EQ(merged.m_count, 5);
    EXPECT_EQ(g_itemState.m_inventoryList.back().m_index, 21);
    wnd->SendMsg(nullptr, 60, 99, 5, 0, 0); // no such stack

    wnd->SendMsg(nullptr, 6, CMergeItemWnd::kClose, 0, 0, 0);
    EXPECT_EQ(Sent(2), Wire().U16(0x0974).bytes);
    EXPECT_EQ(g_windowMgr.GetWindow(CMergeItemWnd::kWindowId), nullptr);
}

TEST_F(MergeWnd, GoldenImage) {
    // Four draughts and three ores with counts from 10 to 52 fill one row and two cells of the
    // next. The Ctrl click below ticks the four draughts, so the image shows ticked, unticked and
    // empty cells together.
    for (int i = 0; i < 7; ++i)
        Own(2 + i, i < 4 ? kDraught : kOre, 10 + i * 7);
    CMergeItemWnd* wnd = Open(Range(2, 7));
    ASSERT_NE(wnd, nullptr);
    {
        KeyHeld ctrl(plat::VK_CONTROL);
        wnd->OnLBtnDown(Cell(0, 0).first, Cell(0, 0).second);
    }
    EXPECT_TRUE(Matches("merge", *wnd));
}

TEST_F(MergeWnd, APointerAtRestOnAStackNamesItAndItsCount) {
    Own(2, kDraught, 5);
    Own(3, kOre, 12);
    CMergeItemWnd* wnd = Open({2, 3});
    ASSERT_NE(wnd, nullptr);
    const struct {
        std::pair<int, int> at;
        std::string text;
    } cases[] = {{Cell(0, 0), K("Healing Draught : 5 개")},
                 {Cell(1, 0), K("Velmor Ore : 12 개")},
                 {Cell(3, 0), "(none)"}}; // an empty cell
    for (const auto& c : cases) {
        // The balloon of the previous case is removed first, so that its text can't pass for this
        // one's and the empty cell really reports none.
        delete mode.m_helpBalloon;
        mode.m_helpBalloon = nullptr;
        int x = c.at.first, y = c.at.second;
        wnd->LocalToScreen(&x, &y);
        // The same position is given twice, because the balloon is for a pointer at rest: the
        // second call finds it where the first left it.
        vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
        vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
        EXPECT_EQ(vel::test::BalloonText(mode), c.text) << c.at.first;
    }
    delete mode.m_helpBalloon;
    mode.m_helpBalloon = nullptr;
}

} // namespace
} // namespace itemworktest
