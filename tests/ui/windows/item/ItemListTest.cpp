// The item list windows: the grid's mapping of a list to cells with hidden eggs, its hit tests,
// scroll ranges, wheel steps and resize snaps; the inventory's tabs, personal sort, drags, drops on
// its tab strip, the magnifier, closing with new and pending marks, its saved layout and pictures.
#include "ItemListFixture.h"

#include "3dlib/3dDevice.h"
#include "base/MsgFormat.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/ItemListOps.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITabControl.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/item/UIItemWnd.h"
#include "ui/windows/shop/UINoticeMessageBox_LockSellItem.h"

#include <tuple>

namespace itemwin {
namespace {

// An item with this id is hidden from the grid while its record's m_isDamaged is 1, which stands
// for a pet that is out; with the flag clear it takes a cell like other items.
constexpr int kEgg = 9001;

// The tests drive the windows through SendMsg, whose second argument picks the message: 6 is a
// button's command, 7 scrolls by rows, 14 is a grip with its kind and the size asked for, 22
// chooses a tab and 23 makes the list again. Cells are 32 pixels square from (40, 17), so a press
// at (50, 25) lands in the first cell and one at (82, 25) in the second.
class ItemList : public ItemListWinTest {
  protected:
    /// A bare grid of `columns` x `rows` cells with a scroll bar, `extra` pixels wider.
    static std::unique_ptr<UIItemBaseWnd> Grid(int columns, int rows, int entries,
                                               std::initializer_list<int> hidden = {}, int extra = 20) {
        auto w = std::make_unique<UIItemBaseWnd>();
        // Forty pixels left of the cells and 38 for the rest of the height: 3 columns and 2 rows
        // with 20 extra give 156 x 102.
        w->Create(40 + 32 * columns + extra, 38 + 32 * rows);
        w->m_scrollBar = new UIScrollBar();
        w->m_scrollBar->Create(w->m_w - 15, 17, 1, w->m_h - 38);
        w->AddChild(w->m_scrollBar);
        w->m_columns = columns;
        w->m_visibleRows = rows;
        for (int i = 0; i < entries; ++i) {
            // `hidden` holds list positions, not item indexes; position 4 becomes the record with
            // index 104.
            const bool egg = std::find(hidden.begin(), hidden.end(), i) != hidden.end();
            // Indexes start at 100, so no entry can be mistaken for the empty record, whose index
            // is 0.
            CItemRecord r = Item(egg ? kEgg : kDraught, 0, true, 100 + i);
            r.m_isDamaged = egg ? 1 : 0;
            w->m_itemList.push_back(r);
        }
        // The range comes from the list's length, the columns and the visible rows, so this has to
        // follow all three. A test that adds entries or changes m_firstRow afterwards calls it
        // again.
        w->UpdateScrollBar();
        return w;
    }
    // Works on its own copy, so the caller's record keeps its flag and can be owned a second time
    // as an ordinary item.
    static CItemRecord Favourite(CItemRecord r) {
        itemfield::ExtraFlag(r) = 1;
        return r;
    }
    UIItemWnd* Inventory() { return Make<UIItemWnd>(UIItemWnd::kWindowId); }
};

// ---------------------------------------------------------------- the grid

TEST_F(ItemList, HiddenEggsCountInSkippedRowsButTakeNoCell) {
    // Positions 1 and 4 are eggs whose pet is out; a pet egg still in its egg shows.
    auto w = Grid(3, 2, 10, {1, 4});
    CItemRecord shownEgg = Item(kEgg, 0, true, 200);
    // This lands at position 10 with m_isDamaged left alone, the entry that must still show up as
    // the last cell once the view is scrolled to the end.
    w->m_itemList.push_back(shownEgg);
    // The six cells fill with the first six entries that show: 1 and 4 are passed over and later
    // entries move up, so the view reaches position 7 instead of 5.
    EXPECT_EQ(w->VisibleCells(), (std::vector<int>{0, 2, 3, 5, 6, 7}));
    // 11 entries in rows of 3: 4 rows, 2 of them beyond the view, eggs included.
    w->UpdateScrollBar();
    EXPECT_EQ(w->m_scrollBar->m_range, 2);
    w->SendMsg(w->m_scrollBar, 7, 1, 0, 0, 0);
    // Row 1 skips positions 0 to 2, the hidden one among them.
    EXPECT_EQ(w->VisibleCells(), (std::vector<int>{3, 5, 6, 7, 8, 9}));
    // Five more rows from row 1 would be row 6; the range of 2 holds it back. Row 2 starts at
    // position 2 x 3 = 6, and only five entries are left for six cells.
    w->SendMsg(w->m_scrollBar, 7, 5, 0, 0, 0);
    EXPECT_EQ(w->m_firstRow, 2);
    // The last rows show fewer icons than the range promised.
    EXPECT_EQ(w->VisibleCells(), (std::vector<int>{6, 7, 8, 9, 10}));
}

TEST_F(ItemList, HitTestsMapPointsThroughTheSameCells) {
    // Three columns in a window wide enough for a fourth: the right-hand room is where the two
    // tests differ.
    auto w = Grid(3, 2, 8, {1}, 60);
    // Columns begin at x 40, 72 and 104, rows at y 17 and 49. The point (72, 20) is cell 1, which
    // holds position 2 because position 1 is hidden. Right of the last column, at x 150,
    // GetItemIndexAt still answers with the row's last cell (3 or 6), while GetItemAtPoint gives
    // an empty record.
    const struct {
        int x, y;
        int index;     // GetItemIndexAt
        int pointItem; // GetItemAtPoint's m_index, 0 for an empty record
    } cases[] = {
        {39, 20, -1, 0},   {40, 16, -1, 0},   {40, 17, 0, 100}, {72, 20, 2, 102},
        {104, 48, 3, 103}, {40, 49, 4, 104},  {150, 20, 3, 0},  {150, 60, 6, 0},
        {40, 81, -1, 0},   {104, 60, 6, 106}, {180, 20, 3, 0}, // beyond the window's right bound: the index
                                                               // test has none
    };
    for (const auto& c : cases) {
        EXPECT_EQ(w->GetItemIndexAt(c.x, c.y), c.index) << c.x << "," << c.y;
        EXPECT_EQ(w->GetItemAtPoint(c.x, c.y).m_index, c.pointItem) << c.x << "," << c.y;
    }
    EXPECT_EQ(w->GetItemAt(1).m_index, 101) << "positions count hidden entries";
    // There are 8 entries, so 8 is the first position past the end; like -1 it gives an empty
    // record and not a neighbour.
    EXPECT_EQ(w->GetItemAt(8).m_index, 0);
    EXPECT_EQ(w->GetItemAt(-1).m_index, 0);
}

TEST_F(ItemList, ScrollRangesWheelStepsAndPages) {
    // Six entries fill 3 x 2 cells exactly, so there is nothing to scroll and the wheel must leave
    // the first row at 0. The seventh entry below opens a third row and a range of 1.
    auto full = Grid(3, 2, 6);
    EXPECT_EQ(full->m_isScrollable, 0);
    full->OnWheel(-120);
    EXPECT_EQ(full->m_firstRow, 0);
    auto more = Grid(3, 2, 7);
    EXPECT_EQ(more->m_isScrollable, 1);
    EXPECT_EQ(more->m_scrollBar->m_range, 1);

    // A notch of 120 moves half the visible rows, rounded up: 1 for 2 rows, 2 for 3, 3 for 6. A
    // negative delta goes down the list; the positive one starts at row 0 and has nowhere to go.
    const struct {
        int rows, delta, expected;
    } wheel[] = {{2, -120, 1}, {6, -120, 3}, {6, 120, 0}, {3, -120, 2}};
    for (const auto& c : wheel) {
        auto w = Grid(3, c.rows, 60);
        w->OnWheel(c.delta);
        EXPECT_EQ(w->m_firstRow, c.expected) << c.rows << " rows, " << c.delta;
    }
    // Sixty entries make 20 rows with 2 in view, a range of 18, so row 5 has room in both
    // directions.
    auto w = Grid(3, 2, 60);
    w->m_firstRow = 5;
    w->UpdateScrollBar();
    EXPECT_EQ(w->SendMsg(nullptr, 9, 0, 0, 0, 0), -1)
        << "the track above the thumb: one row less than a page";
    EXPECT_EQ(w->SendMsg(nullptr, 3, 0, 0, 0, 0), 0) << "Page Up goes through the rows message";
    // The row is the outcome of both messages above, sent to the same window one after the other;
    // changing either changes this number.
    EXPECT_EQ(w->m_firstRow, 2);
    EXPECT_EQ(w->SendMsg(nullptr, 10, 0, 0, 0, 0), 1);
    w->m_firstRow = 0;
    EXPECT_EQ(w->SendMsg(nullptr, 7, -3, 0, 0, 0), 0) << "clamped at the top";
}

TEST_F(ItemList, GripRequestsSnapToWholeCells) {
    // Widths come out as 248, 280 or 312 for 6, 7 or 8 columns: 249 and 311 both give 280, and
    // only 312 reaches 8. Heights are 38 plus whole rows, rounded down and held between 2 and 6
    // rows: 133 gives 102, 134 gives 134, and 500 stops at 230.
    const struct {
        int w, h;
        int width, height, columns, rows;
    } cases[] = {
        {300, 250, 280, 230, 7, 6}, {200, 50, 248, 102, 6, 2},  {248, 133, 248, 102, 6, 2},
        {249, 134, 280, 134, 7, 3}, {311, 166, 280, 166, 7, 4}, {312, 198, 312, 198, 8, 5},
        {400, 500, 312, 230, 8, 6},
    };
    for (const auto& c : cases) {
        auto w = Grid(7, 2, 30);
        w->SendMsg(nullptr, 14, 7, c.w, c.h, 0);
        EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(c.width, c.height)) << c.w << "x" << c.h;
        EXPECT_EQ(std::make_pair(w->m_columns, w->m_visibleRows), std::make_pair(c.columns, c.rows));
        // The bar hangs from the right edge and spans the grid's height, so a resize has to move
        // and stretch it along with the window.
        EXPECT_EQ(w->m_scrollBar->m_x, w->m_w - 15);
        EXPECT_EQ(w->m_scrollBar->m_h, w->m_h - 38);
    }
    // The bare grid starts at 40 + 32 x 7 + 20 = 284 pixels, a width no snap produces, so finding
    // 284 still there shows that the request was ignored and not rounded.
    auto w = Grid(7, 2, 30);
    w->SendMsg(nullptr, 14, 3, 320, 240, 0);
    EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(284, 102)) << "only the corner grip resizes";
}

// ---------------------------------------------------------------- the inventory

TEST_F(ItemList, TabsShowTheirTypesAndFavouritesOnlyOnTheirOwn) {
    Own(Item(kDraught, 0, true, 2));
    Own(Item(kDraught, 18, true, 3));
    Own(Item(kTunic, 4, true, 4));
    Own(Item(kKnife, 5, true, 5));
    Own(Item(kCard, 6, true, 6));
    Own(Item(kBook, 3, true, 7));
    Own(Item(kKnife, 10, true, 8));
    Own(Favourite(Item(kKnife, 5, true, 9)));
    CItemRecord egg = Item(kEgg, 7, true, 10);
    // One record serves for two eggs: owned as it is with index 10, then as a favourite with index
    // 11. Both belong to pets that are out.
    egg.m_isDamaged = 1;
    Own(egg);
    egg.m_index = 11;
    Own(Favourite(egg));
    Own(Item(kDraught, 0, true, 0)); // no index: never listed
    UIItemWnd* w = Inventory();
    ASSERT_NE(w, nullptr);
    // Types 0 and 18 fall on tab 0, types 4 and 5 on tab 1, and 3, 6, 7 and 10 on tab 2. A
    // favourite leaves its type's tab: knife 9 is missing from tab 1 and egg 11 from tab 2.
    const std::vector<int> expected[] = {{2, 3}, {4, 5}, {6, 7, 8, 10}, {9, 11}};
    for (int tab = 0; tab < 4; ++tab) {
        w->SendMsg(w->m_tabControl, 22, tab, 0, 0, 0);
        EXPECT_EQ(Listed(*w), expected[tab]) << "tab " << tab;
    }
    // The eggs are listed but draw in no cell.
    EXPECT_EQ(w->VisibleCells(), (std::vector<int>{0}));
}

TEST_F(ItemList, PersonalTabSortsByGroupThenNameAndStaysSorted) {
    Own(Favourite(Item(kKnife, 5, true, 2)));
    Own(Favourite(Item(kCard, 6, true, 3)));
    Own(Favourite(Item(kTunic, 4, true, 4)));
    Own(Favourite(Item(kDraught, 0, true, 5)));
    Own(Favourite(Item(kDraught, 2, true, 6)));
    Own(Item(kDraught, 0, true, 7));
    UIItemWnd* w = Inventory();
    ASSERT_NE(w, nullptr);
    // Command 341 is the sort button. The window opens on tab 0 here, so the press must not set
    // the sorted flag that the personal tab would later follow.
    w->SendMsg(nullptr, 6, 341, 0, 0, 0);
    EXPECT_EQ(g_itemState.m_personalTabSorted, 0) << "the sort button acts on the personal tab only";
    w->SendMsg(w->m_tabControl, 22, 3, 0, 0, 0);
    // Not sorted yet: the favourites stand in the order they were owned, and draught 7 is left out
    // because it is no favourite.
    EXPECT_EQ(Listed(*w), (std::vector<int>{2, 3, 4, 5, 6}));
    w->SendMsg(nullptr, 6, 341, 0, 0, 0);
    // Draughts (group 0, equal names in the state's order), tunic (2), knife (3), card (5).
    EXPECT_EQ(Listed(*w), (std::vector<int>{5, 6, 4, 2, 3}));
    Own(Favourite(Item(kTunic, 4, true, 8)));
    // Making the list again applies the sort to the newcomer too: tunic 8 goes behind tunic 4, its
    // equal in group and name, and ahead of the knife, instead of to the end.
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    EXPECT_EQ(Listed(*w), (std::vector<int>{5, 6, 4, 8, 2, 3}));
}

TEST_F(ItemList, PressDragsAFreshCopyUnlessAMoveIsPending) {
    Connect();
    Own(Item(kDraught, 0, true, 2));
    CItemRecord pending = Item(kDraught, 0, true, 3);
    state::MarkFlag(pending) = 1;
    Own(pending);
    UIItemWnd* w = Inventory();
    ASSERT_NE(w, nullptr);
    // Only the state's record changes; the window's list is not made again. The drag must
    // therefore look the item up in the state, or it would carry the old count.
    g_itemState.m_inventoryList.front().m_count = 7; // changed since the list was built
    w->OnLBtnDown(50, 25);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 1);
    EXPECT_EQ(mode->m_dragInfo.m_index, 2);
    EXPECT_EQ(mode->m_dragInfo.m_amount, 7);
    // The first drag has to be cleared, since otherwise its kind of 1 would remain and the second
    // press could not be judged.
    mode->m_dragInfo.Reset();
    w->OnLBtnDown(82, 25);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << "an item whose move is in flight stays put";
}

TEST_F(ItemList, DropsOnTheTabStripMoveToAndFromThePersonalTab) {
    Connect();
    // The index has two different bytes, so a swapped byte order would show in the packet.
    Own(Item(kDraught, 0, true, 0x0102));
    UIItemWnd* w = Inventory();
    ASSERT_NE(w, nullptr);
    UITabControl* tabs = w->m_tabControl;
    // No server answers here, so the item stays in the first cell of tab 0 and the second round
    // can pick it up again. The packet's last byte gives the direction: 0 into the personal tab, 1
    // out of it.
    for (int tab : {3, 0}) {
        w->OnLBtnDown(50, 25);
        ASSERT_EQ(mode->m_dragInfo.m_kind, 1);
        // The tabs' positions are not assumed: the point walks down the middle of the strip until
        // TabAt names the wanted tab. DropAt takes screen coordinates, hence the conversion before
        // the drop.
        int x = tabs->m_w / 2, y = 0;
        for (int step = 0; step < tabs->m_h && tabs->TabAt(x, y) != tab; ++step)
            ++y;
        ASSERT_EQ(tabs->TabAt(x, y), tab);
        tabs->LocalToScreen(&x, &y);
        ASSERT_TRUE(g_windowMgr.DropAt(x, y, &mode->m_dragInfo));
        EXPECT_EQ(Sent(5), Wire().U16(0x0907).U16(0x0102).U8(tab == 3 ? 0 : 1).bytes) << "tab " << tab;
        EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << "the drop ends the drag";
    }
    // A drop on the grid itself sends nothing.
    w->OnLBtnDown(50, 25);
    ASSERT_TRUE(g_windowMgr.DropAt(w->m_x + 60, w->m_y + 30, &mode->m_dragInfo));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ItemList, DoubleClicksUseEquipOrChooseACardByType) {
    Connect();
    g_identityState.m_accountId = 2000001;
    // The location is where the item can be worn and is what the equip request carries; a worn
    // value other than 0 means it is already on, and then the double click sends nothing.
    const auto with = [](CItemRecord r, int location, int worn) {
        r.m_location = location;
        r.m_wearLocation = worn;
        return r;
    };
    const struct {
        const char* what;
        CItemRecord item;
        int tab;
        Bytes sent; // empty: nothing
    } cases[] = {
        {"armour", with(Item(kTunic, 4, true, 0x0201), 16, 0), 1,
         Wire().U16(0x0998).U16(0x0201).U32(16).bytes},
        {"unidentified armour", with(Item(kTunic, 4, false, 0x0201), 16, 0), 1, {}},
        {"a worn weapon", with(Item(kKnife, 5, true, 0x0201), 2, 2), 1, {}},
        {"ammunition", with(Item(kKnife, 10, true, 0x0201), 32768, 0), 2,
         Wire().U16(0x0998).U16(0x0201).U32(32768).bytes},
        {"worn ammunition", with(Item(kKnife, 10, true, 0x0201), 32768, 32768), 2, {}},
        {"a book", Item(kBook, 3, true, 0x0201), 2, {}},
        {"a card", Item(kCard, 6, true, 0x0201), 2, Wire().U16(0x017a).U16(0x0201).bytes},
        {"a draught", Item(kDraught, 0, true, 0x0201), 0, Wire().U16(0x0439).U16(0x0201).U32(2000001).bytes},
    };
    UIItemWnd* w = Inventory();
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        // Two equip requests are at least 2000 ms apart.
        plat::AdvanceTime(3000);
        // The whole inventory is replaced, so the case's item is alone and lies in the first cell
        // once the tab message has made the list again. The tab has to be the one for the item's
        // type, or the list stays empty.
        g_itemState.m_inventoryList = {c.item};
        w->SendMsg(w->m_tabControl, 22, c.tab, 0, 0, 0);
        ASSERT_EQ(Listed(*w), std::vector<int>{0x0201}) << c.what;
        w->OnLBtnDblClk(50, 25);
        EXPECT_EQ(Sent(c.sent.empty() ? 1 : c.sent.size()), c.sent) << c.what;
    }
}

TEST_F(ItemList, ABoxOpensByDoubleClickOnlyWhileTheServerLetsItemsBeUsed) {
    Connect();
    // The mode answers the confirmation box at once with this value, so the second case runs
    // through to the use request within the double click.
    mode->m_answer = 164; // yes
    g_identityState.m_accountId = 2000001;
    UIItemWnd* w = Inventory();
    ASSERT_NE(w, nullptr);
    const struct {
        int32_t useBan;
        size_t boxes;
        Bytes sent;
    } cases[] = {
        {-5, 0, {}},
        {0, 1, Wire().U16(0x0439).U16(0x0201).U32(2000001).bytes},
    };
    // The order matters: the ban of -5 stays in the state after the first round, and the second
    // round's 0 must lift it. The value travels as 32 unsigned bits and has to be read back as
    // signed, or -5 would look like a large positive number.
    for (const auto& c : cases) {
        // The status packet's value 4: negative while the player may not use items.
        ASSERT_TRUE(peer.Send(Wire().U16(0x00b0).U16(4).U32(static_cast<uint32_t>(c.useBan)).bytes));
        CConnection& conn = CVelConnection::GetInstance();
        // The status packet is 2 + 2 + 4 = 8 bytes long; polling before all of them have arrived
        // could leave the old value in force for the double click.
        ASSERT_TRUE(nettest::PollUntil(conn, [&] { return conn.RecvQueue().Size() >= 8; }));
        mode->PollZonePackets();
        // Boxes are counted per round, so those of the round before have to go first.
        mode->m_boxes.clear();
        g_itemState.m_inventoryList = {Item(kDraught, 18, true, 0x0201)};
        w->SendMsg(w->m_tabControl, 22, 0, 0, 0, 0);
        ASSERT_EQ(Listed(*w), std::vector<int>{0x0201});
        w->OnLBtnDblClk(50, 25);
        EXPECT_EQ(mode->m_boxes.size(), c.boxes) << c.useBan;
        EXPECT_EQ(Sent(c.sent.empty() ? 1 : c.sent.size()), c.sent) << c.useBan;
    }
}

TEST_F(ItemList, CtrlRightClickIdentifiesOnTheEquipmentTab) {
    Connect();
    Own(Item(kKnife, 5, false, 0x0203));
    UIItemWnd* w = Inventory();
    ASSERT_NE(w, nullptr);
    w->SendMsg(w->m_tabControl, 22, 1, 0, 0, 0);
    // The key stays down until the test ends, so both right presses below count as Ctrl presses.
    KeyHeld ctrl(plat::VK_CONTROL);
    windows.m_sent.clear();
    w->OnRBtnDown(50, 25);
    EXPECT_EQ(Sent(4), Wire().U16(0x0A35).U16(0x0203).bytes);
    ASSERT_FALSE(windows.m_sent.empty());
    EXPECT_EQ(windows.m_sent.back().text, GetMsgString(2735)) << "no magnifier held: a warning, still sent";
    // Item 611 is the magnifier. Holding it changes only the warning: the request goes out with
    // the same bytes either way.
    Own(Item(611, 3, true, 9));
    windows.m_sent.clear();
    w->OnRBtnDown(50, 25);
    EXPECT_EQ(Sent(4), Wire().U16(0x0A35).U16(0x0203).bytes);
    EXPECT_TRUE(windows.m_sent.empty());
}

TEST_F(ItemList, ClosingClearsNewMarksAndKeepsPendingOnes) {
    CItemRecord r = Item(kDraught, 0, true, 2);
    itemfield::IsNewItem(r) = 1;
    // The pending mark belongs to a move the server has not answered yet, so closing the window
    // must not clear it along with the new mark.
    state::MarkFlag(r) = 1;
    Own(r);
    CItemRecord other = Item(kTunic, 4, true, 3); // on another tab: not listed, keeps its mark
    itemfield::IsNewItem(other) = 1;
    Own(other);
    ASSERT_NE(Inventory(), nullptr);
    g_windowMgr.DeleteWindow(UIItemWnd::kWindowId);
    const CItemRecord& kept = g_itemState.m_inventoryList.front();
    EXPECT_EQ(itemfield::IsNewItem(kept), 0);
    EXPECT_EQ(state::MarkFlag(g_itemState.m_inventoryList.front()), 1);
    EXPECT_EQ(itemfield::IsNewItem(g_itemState.m_inventoryList.back()), 1);
}

TEST_F(ItemList, SavedMinimisedItOpensMinimisedAndRestoresItsFullHeight) {
    for (const auto& [screenW, screenH] : {std::pair{1024, 768}, std::pair{640, 480}}) {
        g_windowMgr.SetScreenSize(screenW, screenH);
        // The record has to be filled in before the window is made, since that is when the window
        // reads its place, size and tab from it.
        UIRectInfo& record = g_windowMgr.m_rects[UIRectInfo::ITEM];
        record.x = 500;
        record.y = 300;
        record.w = 312;
        // 17 is the title bar alone, the minimised height. The full height is kept apart in
        // ITEM_ORGHEIGHT, because the record's h no longer holds it.
        record.h = 17;
        record.extra[UIRectInfo::ITEM_ORGHEIGHT] = 230;
        record.extra[UIRectInfo::ITEM_CURTAB] = 2;
        UIItemWnd* w = Inventory();
        ASSERT_NE(w, nullptr);
        if (screenW == 1024) {
            EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(500, 300));
            EXPECT_EQ(w->m_h, 17);
            EXPECT_EQ(w->m_currentTab, 2);
            w->OnLBtnDblClk(100, 5);
            // The restored height is cut to whole rows under the tab strip. With a strip of 20
            // pixels, for example, 230 - 20 - 38 = 172 leaves room for 5 rows, which makes 218.
            EXPECT_EQ(w->m_h, w->TabStripHeight() + 38 + 32 * ((230 - w->TabStripHeight() - 38) / 32));
        } else {
            // 500 + 312 lies beyond a 640-pixel screen: the default record.
            EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(0, 120));
            EXPECT_EQ(w->m_w, 280);
            EXPECT_EQ(w->m_currentTab, 0);
        }
        // Storing must write the restore height and not the current one; otherwise a window closed
        // while minimised would lose its full size.
        w->StoreInfo();
        EXPECT_EQ(record.extra[UIRectInfo::ITEM_ORGHEIGHT], w->m_restoreHeight);
        g_windowMgr.DeleteWindow(UIItemWnd::kWindowId);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(ItemList, SaleLockNoticeShowsOnThePersonalTabAndGoesByTimeButtonOrUnlock) {
    // The notice's life is measured on this clock, which moves only through AdvanceTime, so the
    // edge at 2000 ms can be tested exactly.
    plat::SetManualClock(true, 5000);
    UIItemWnd* w = Inventory();
    ASSERT_NE(w, nullptr);
    const auto isChild = [w](const UIWindow* c) {
        return std::find(w->Children().begin(), w->Children().end(), c) != w->Children().end();
    };
    // Command 484 switches the sale lock: each press turns it on with a notice or off without one,
    // so the presses below have to be counted in pairs.
    w->SendMsg(nullptr, 6, 484, 0, 0, 0);
    UINoticeMessageBox_LockSellItem* notice = w->m_sellLockNotice;
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(isChild(notice));
    EXPECT_EQ(std::make_tuple(notice->m_x, notice->m_y, notice->m_w, notice->m_h),
              std::make_tuple(30, w->m_h - 50, 242, 26));
    // Shown only while the personal tab is current.
    w->OnDraw();
    // Drawing is what sets the notice's visibility from the current tab, so OnDraw has to run
    // before m_show is looked at.
    EXPECT_EQ(notice->m_show, 0);
    w->SendMsg(w->m_tabControl, 22, 3, 0, 0, 0);
    w->OnDraw();
    EXPECT_EQ(notice->m_show, 1);
    // It follows the grip.
    w->SendMsg(nullptr, 14, 7, w->m_w, w->m_h + 32, 0);
    EXPECT_EQ(notice->m_y, w->m_h - 50);

    // Two seconds pass before it closes itself.
    plat::AdvanceTime(2000);
    w->OnProcess();
    EXPECT_EQ(w->m_sellLockNotice, notice);
    // At exactly 2000 ms the notice is still there; it goes at 2001.
    plat::AdvanceTime(1);
    w->OnProcess();
    EXPECT_EQ(w->m_sellLockNotice, nullptr);
    // By now the pointer serves only as an address to look for among the children and must not be
    // followed.
    EXPECT_FALSE(isChild(notice));
    // The notice closing by itself leaves the lock on; only command 484 turns it off.
    EXPECT_EQ(g_optionState.m_bBlockPrivateTab, 1);

    // Off and on again: a fresh notice; its close button or the lock going off takes it out.
    w->SendMsg(nullptr, 6, 484, 0, 0, 0);
    EXPECT_EQ(w->m_sellLockNotice, nullptr);
    w->SendMsg(nullptr, 6, 484, 0, 0, 0);
    notice = w->m_sellLockNotice;
    ASSERT_NE(notice, nullptr);
    ASSERT_FALSE(notice->Children().empty());
    UIWindow* close = notice->Children().front();
    EXPECT_EQ(std::make_pair(close->m_x, close->m_y), std::make_pair(229, 4));
    // Command 178 closes. Sent to the notice, it takes out the notice alone; the inventory and the
    // lock stay as they are.
    notice->SendMsg(close, 6, 178, 0, 0, 0);
    EXPECT_EQ(w->m_sellLockNotice, nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(UIItemWnd::kWindowId), w);
    EXPECT_EQ(g_optionState.m_bBlockPrivateTab, 1);
    w->SendMsg(nullptr, 6, 484, 0, 0, 0);
    w->SendMsg(nullptr, 6, 484, 0, 0, 0);
    ASSERT_NE(w->m_sellLockNotice, nullptr);
    w->SendMsg(nullptr, 6, 484, 0, 0, 0);
    EXPECT_EQ(g_optionState.m_bBlockPrivateTab, 0);
    EXPECT_EQ(w->m_sellLockNotice, nullptr);
    // The cleared member alone would not show a notice left behind among the children by one of
    // the earlier presses, so they are searched by type.
    EXPECT_TRUE(std::none_of(w->Children().begin(), w->Children().end(), [](UIWindow* c) {
        return dynamic_cast<UINoticeMessageBox_LockSellItem*>(c) != nullptr;
    }));
    // A close from anyone but the notice still closes the inventory.
    w->SendMsg(nullptr, 6, 484, 0, 0, 0);
    w->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(UIItemWnd::kWindowId), nullptr);
}

TEST_F(ItemList, InventoryMatchesItsGoldenImages) {
    CItemRecord fresh = Item(kDraught, 0, true, 2);
    fresh.m_count = 12;
    itemfield::IsNewItem(fresh) = 1;
    Own(fresh);
    Own(Item(kDraught, 2, true, 3));
    CItemRecord kept = Favourite(Item(kTunic, 4, true, 4));
    itemfield::IsNewItem(kept) = 1;
    Own(kept);
    Own(Favourite(Item(kKnife, 5, true, 5)));
    // The same index as the owned knife, which is how its icon on the personal tab gets the
    // swap-set mark.
    g_equipState.m_swapEquipSlots[0] = Item(kKnife, 5, true, 5);
    UIItemWnd* w = Inventory();
    ASSERT_NE(w, nullptr);
    w->Move(100, 100);
    EXPECT_TRUE(Matches("inventory_tab0", *w));

    // The personal tab with the sale lock on, a swap-set mark and 100 kinds counted in red.
    for (int i = 0; i < 96; ++i)
        Own(Item(kBook, 3, true, 100 + i));
    w->SendMsg(nullptr, 6, 484, 0, 0, 0);
    w->SendMsg(w->m_tabControl, 22, 3, 0, 0, 0);
    // The message above changes the window's list; the control's own selection is set separately
    // so that the strip in the picture agrees with the list.
    w->m_tabControl->SelectTab(3);
    // The inventory holds 4 + 96 = 100 records, so the number of kinds is not simply the length of
    // that list.
    EXPECT_EQ(UIItemWnd::CountItemKinds(), 101);
    EXPECT_TRUE(Matches("inventory_tab3_locked", *w));

    // Command 179 minimises the window to its title bar.
    w->SendMsg(nullptr, 6, 179, 0, 0, 0);
    EXPECT_EQ(w->m_h, 17);
    EXPECT_TRUE(Matches("inventory_minimised", *w));
}

TEST_F(ItemList, APointerAtRestOnAStackNamesItAtItsCell) {
    Connect();
    CItemRecord draughts = Item(kDraught, 0, true, 2);
    draughts.m_count = 7;
    Own(draughts);
    UIItemWnd* w = Inventory();
    ASSERT_NE(w, nullptr);
    // The balloon stays on the device's screen.
    g_3dDevice.m_width = kScreenW;
    g_3dDevice.m_height = kScreenH;
    // The old balloon is deleted and its pointer cleared first, so text left from an earlier point
    // cannot pass for a new one. The mouse is then reported twice at the same place: the second
    // report finds it unmoved, which is what makes it rest.
    auto rest = [&](int x, int y) {
        delete mode->m_helpBalloon;
        mode->m_helpBalloon = nullptr;
        w->LocalToScreen(&x, &y);
        vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
        vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
        std::string text;
        if (mode->m_helpBalloon)
            for (const std::string& line : mode->m_helpBalloon->m_lines)
                text += line;
        return text;
    };
    const std::string text = rest(50, 25);
    EXPECT_EQ(text, FormatMsgText(GetMsgString(183), {std::string("Healing Draught"), 7}));
    ASSERT_NE(mode->m_helpBalloon, nullptr);
    // At the top-left corner of the hovered cell, the cell row counted from the title bar.
    EXPECT_EQ(std::make_pair(mode->m_helpBalloon->m_x, mode->m_helpBalloon->m_y),
              std::make_pair(w->m_x + 40, w->m_y + 1));
    EXPECT_EQ(rest(50 + 32 * 3, 25), "") << "an empty cell";
    // The pointer is cleared along with the delete, so that nothing later reaches the freed
    // balloon through the mode; the shared device's size goes back to 0 for the tests that follow.
    delete mode->m_helpBalloon;
    mode->m_helpBalloon = nullptr;
    g_3dDevice.m_width = g_3dDevice.m_height = 0;
}

} // namespace
} // namespace itemwin
