// The Lapine synthesis and upgrade boxes on box tables the tests write: the rows the inventory
// gives, portions into the slots and back (double clicks and drags through the window manager),
// the notices, the slot limit, the requests at a loopback map server, the checks of
// "add_ingredient", the lapine scroll bar, and how the boxes look.
#include "HelpBalloon.h"
#include "ItemWorkFixture.h"

#include "app/Mouse.h"
#include "mode/game/ModeMessages.h"
#include "res/BitmapRes.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/itemwork/UILapineBoxWnd.h"
#include "ui/windows/itemwork/UILapineScrollBar.h"
#include "ui/windows/itemwork/UILapineUpgradeBoxWnd.h"

#include <algorithm>

namespace itemworktest {
namespace {

/// Synthesis boxes: 700 takes draughts by two, ore and blades from refine level 1 in three
/// portions; 701 a draught in twelve; 702 draughts and blades in two.
constexpr const char* kBoxTable = R"(
    Boxes = {
      [700] = { items = { { 501, 2 }, { 985, 1 }, { 1201, 1 }, { 9005, 1 } }, refine = 1, need = 3, help = 'Three portions' },
      [701] = { items = { { 501, 1 } }, refine = 0, need = 12, help = 'Twelve' },
      [702] = { items = { { 501, 2 }, { 1201, 1 } }, refine = 0, need = 2, help = 'Two portions' },
      [703] = { items = { { 501, 1 }, { 985, 1 }, { 1201, 1 } }, refine = 0, need = 6, help = 'Six portions' },
    }
    tblLapineDdukddakBox = {
      set_resource_item_list = function(id)
        for _, i in ipairs(Boxes[id].items) do add_ingredient(i[1], i[2]) end
      end,
      get_min_need_refine = function(id) return Boxes[id].refine end,
      get_need_item_count = function(id) return Boxes[id].need end,
      get_need_source_string = function(id) return Boxes[id].help end,
    }
    tblLapineUpgradeBox = {
      get_min_need_refine = function(id) return 1 end,
      get_min_need_option_num = function(id) return 1 end,
      set_resource_item_list = function(id) add_ingredient_lapine_upgrade_box(1201) end,
      get_need_source_string = function(id) return 'A blade to temper' end,
    }
)";

// Rows are built when a box is opened, so a test fills the inventory with Own first and calls Open
// afterwards. After that it drives the list rows, the slots and OnProcess, and compares the rows,
// the materials and the bytes sent.
class LapineBox : public ItemWorkTest {
  protected:
    void SetUp() override {
        ItemWorkTest::SetUp();
        // The base SetUp has to run first, since it creates the script state this chunk is loaded
        // into. The chunk only defines tables; add_ingredient is looked up when a box calls
        // set_resource_item_list, not here.
        Script(kBoxTable);
    }
    // Creating the window does not choose a box: SetBoxItem does, with an id that must be a key of
    // Boxes in the script. A failed creation gives null, which the tests assert on.
    UILapineBoxWnd* Open(int boxItemId) {
        auto* box = Make<UILapineBoxWnd>(UILapineBoxWnd::kWindowId);
        if (box)
            box->SetBoxItem(boxItemId);
        return box;
    }
    // Finds a row by the inventory index given to Own, not by its place in the list. Rows leave
    // and return as stacks are used up, so the tests look a row up again before each use instead
    // of keeping the pointer.
    static lapine::Row* RowOf(const lapine::List& list, int index) { return list.FindRow(index); }
    static std::vector<int> RowIndices(const lapine::List& list) {
        std::vector<int> out;
        for (const lapine::Row* row : list.m_rows)
            out.push_back(row->m_item.m_index);
        return out;
    }
    // Calls the row's handler directly, with a point in the row's own coordinates, so neither hit
    // testing nor click timing takes part. The assertion leaves only this helper; after a missing
    // row the calling test runs on.
    static void DoubleClick(lapine::Row* row) {
        ASSERT_NE(row, nullptr);
        row->OnLBtnDblClk(5, 5);
    }
    /// The screen point of a row's middle.
    static std::pair<int, int> RowPoint(const lapine::Row& row) { return Screen(row, 60, 15); }
};

// Box 700 lists draughts, ore, knives and eggs. A short stack or a low refine level still gives a
// row, marked unusable. The tunic is no ingredient and gets none, and neither does the damaged
// egg, although 9005 is in the box's table.
TEST_F(LapineBox, TheInventoryGivesARowPerMatchingStackGreyWhenItCannotGiveAPortion) {
    Own(2, kDraught, 1, 1); // fewer than a portion of two
    Own(3, kDraught, 6, 1);
    Own(4, kOre, 3, 0); // below the box's refine level
    Own(5, kOre, 2, 1);
    Own(6, kKnife, 1, 2);
    Own(7, kTunic, 4, 3); // no ingredient
    // Own returns the record inside the inventory list, so the flag lands on the stored item. It
    // has to be set before Open reads the inventory.
    Own(8, kEgg, 1).m_isDamaged = 1;
    UILapineBoxWnd* box = Open(700);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_neededCount, 3);
    EXPECT_EQ(box->m_minRefine, 1);
    EXPECT_EQ(box->m_helpText, "Three portions");
    // The portion comes from the box table, not from the stack: index 2 holds one draught but
    // still shows a portion of 2. Rows are 30 pixels apart from 7 on, so the fifth is at 7 + 4 *
    // 30 = 127.
    const struct {
        int index, portion, unusable, y;
    } rows[] = {{2, 2, 1, 7}, {3, 2, 0, 37}, {4, 1, 1, 67}, {5, 1, 0, 97}, {6, 1, 0, 127}};
    ASSERT_EQ(box->m_list->m_rows.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const lapine::Row& row = *box->m_list->m_rows[i];
        EXPECT_EQ(row.m_item.m_index, rows[i].index) << i;
        EXPECT_EQ(row.m_portion, rows[i].portion) << i;
        EXPECT_EQ(row.m_unusable, rows[i].unusable) << i;
        EXPECT_EQ(box->m_list->m_contentPos.at(box->m_list->m_rows[i]).second, rows[i].y) << i;
    }

    // A grey row says why, in the notice line, for three seconds.
    DoubleClick(RowOf(*box->m_list, 2));
    // The notice is message 2898 with the row's portion, 2, put in for its %d.
    EXPECT_EQ(box->m_noticeText, K("해당 재료는 2개가 필요합니다."));
    EXPECT_TRUE(box->m_materials.empty());
    // Three ores are enough for a portion of one, so the refine level, 0 against the required 1,
    // is what makes this row grey. Its notice replaces the one before.
    DoubleClick(RowOf(*box->m_list, 4));
    EXPECT_EQ(box->m_noticeText, K(Texts().at(2899)));
    // The time counts from the latest notice. At 2999 ms it still stands, and two more
    // milliseconds make 3001. The text is cleared by OnProcess, so advancing the clock alone would
    // not remove it.
    plat::AdvanceTime(2999);
    box->OnProcess();
    EXPECT_EQ(box->m_noticeText, K(Texts().at(2899)));
    plat::AdvanceTime(2);
    box->OnProcess();
    EXPECT_EQ(box->m_noticeText, "") << "gone after 3000 ms";
}

TEST_F(LapineBox, PortionsGoIntoTheSlotsAndComeBackByDoubleClicksAndDrags) {
    Own(3, kDraught, 6, 1);
    Own(5, kOre, 2, 1);
    Own(6, kKnife, 1, 2);
    UILapineBoxWnd* box = Open(700);
    ASSERT_NE(box, nullptr);
    lapine::List& list = *box->m_list;

    // One portion of two leaves the row: 6 - 2 = 4 stay in the list and 2 go to the slot. The row
    // turns unusable although four draughts would be enough for another portion.
    DoubleClick(RowOf(list, 3));
    ASSERT_EQ(box->m_materials.size(), 1u);
    EXPECT_EQ(box->m_materials[0].m_index, 3);
    EXPECT_EQ(box->m_materials[0].m_count, 2);
    EXPECT_EQ(RowOf(list, 3)->m_item.m_count, 4);
    EXPECT_EQ(RowOf(list, 3)->m_unusable, 1) << "one portion at a time";

    // A row dragged onto the box, through the window manager.
    RowOf(list, 5)->OnLBtnDown(5, 5);
    // Kind 27 marks a drag that began on a list row; a drag from a slot, further down, has kind
    // 26.
    EXPECT_EQ(mode.m_dragInfo.m_kind, 27);
    ASSERT_TRUE(DropAt(Screen(*box, 100, 120)));
    EXPECT_EQ(mode.m_dragInfo.m_kind, 0) << "every drop ends the drag";
    ASSERT_EQ(box->m_materials.size(), 2u);
    EXPECT_EQ(box->m_materials[1].m_index, 5);
    EXPECT_EQ(RowOf(list, 5)->m_item.m_count, 1);

    // The draught dragged from its slot back onto the list returns its portion.
    const auto [sx, sy] = box->GetSlotPos(0);
    // Slot positions are in the box's coordinates, as OnLBtnDown expects, while DropAt needs
    // screen points. That is why only the drop targets go through Screen.
    box->OnLBtnDown(sx + 5, sy + 5);
    EXPECT_EQ(mode.m_dragInfo.m_kind, 26);
    // The drop lands on the knife's row, yet the draught's row gets its two back: the dragged
    // item's index decides, not the row under the pointer. The ore then moves up to be the first
    // material.
    ASSERT_TRUE(DropAt(RowPoint(*RowOf(list, 6))));
    ASSERT_EQ(box->m_materials.size(), 1u);
    EXPECT_EQ(box->m_materials[0].m_index, 5);
    EXPECT_EQ(RowOf(list, 3)->m_item.m_count, 6);
    EXPECT_EQ(RowOf(list, 3)->m_unusable, 0);

    // A stack taken to nothing leaves the list and the rows below move up; it comes back last.
    EXPECT_EQ(RowIndices(list), (std::vector<int>{3, 5, 6}));
    // The single knife is a whole portion, so its count reaches 0 and the row goes. The ore
    // already holds slot 0, which puts the knife in slot 1, where the double click below takes it
    // out again.
    DoubleClick(RowOf(list, 6));
    EXPECT_EQ(RowIndices(list), (std::vector<int>{3, 5}));
    const auto [kx, ky] = box->GetSlotPos(1);
    box->OnLBtnDblClk(kx + 2, ky + 2);
    EXPECT_EQ(RowIndices(list), (std::vector<int>{3, 5, 6}));
    // The returned row is third: 7 + 2 * 30 = 67.
    EXPECT_EQ(list.m_contentPos.at(RowOf(list, 6)).second, 67);
    EXPECT_EQ(box->m_materials.size(), 1u);
}

// Box 701 needs twelve portions, so the ten slots run out before the need is met. The first ten
// single draughts leave the list, and index 20 must stay with its count of 1 and remain usable.
TEST_F(LapineBox, AnEleventhMaterialIsRefusedAndItsRowKeepsItsPortion) {
    for (int i = 0; i < 11; ++i)
        Own(10 + i, kDraught, 1);
    UILapineBoxWnd* box = Open(701);
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 11; ++i)
        DoubleClick(RowOf(*box->m_list, 10 + i));
    EXPECT_EQ(box->m_materials.size(), 10u);
    const lapine::Row* last = RowOf(*box->m_list, 20);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_item.m_count, 1);
    EXPECT_EQ(last->m_unusable, 0);
    // Slots count from 0, five to a row, so slot 5 opens the second row, 17 pixels right of slot 0
    // and 31 below it. Slot 10 is past the last one and gives (0, 0).
    EXPECT_EQ(box->GetSlotPos(5), (std::pair{42, 183}));
    EXPECT_EQ(box->GetSlotPos(0), (std::pair{25, 152})) << "more than five move the first row up";
    EXPECT_EQ(box->GetSlotPos(10), (std::pair{0, 0}));
    box->OnProcess();
    EXPECT_TRUE(box->m_makeButton->m_disabled) << "ten of twelve";
}

// The button state is worked out in OnProcess, so each change is followed by a call to it before
// m_disabled is checked.
TEST_F(LapineBox, MakeSendsTheBoxAndEveryPairThenWaitsAndClosingTellsTheServer) {
    Own(3, kDraught, 6);
    Own(6, kKnife, 1);
    UILapineBoxWnd* box = Open(702);
    ASSERT_NE(box, nullptr);
    box->OnProcess();
    EXPECT_TRUE(box->m_makeButton->m_disabled);
    DoubleClick(RowOf(*box->m_list, 3));
    DoubleClick(RowOf(*box->m_list, 6));
    box->OnProcess();
    EXPECT_FALSE(box->m_makeButton->m_disabled);
    box->SendMsg(nullptr, 6, UILapineBoxWnd::kMake, 0, 0, 0);
    // The packet is its id, its length, the box's item id, then an index and count for each
    // material. Two materials give 6 + 2 * 4 = 14 bytes. The count is the portion in the slot, 2
    // draughts, not the stack of 6.
    EXPECT_EQ(Sent(14), Wire().U16(0x0a4f).U16(14).U16(702).U16(3).U16(2).U16(6).U16(1).bytes);
    // Both materials are still in place here, so the request under way is what disables the
    // button. SetOkDisabled(0) stands for the server's answer and allows another request.
    box->OnProcess();
    EXPECT_TRUE(box->m_makeButton->m_disabled) << "until the server answers";
    box->SetOkDisabled(0);
    box->OnProcess();
    EXPECT_FALSE(box->m_makeButton->m_disabled);

    // Cancel takes the window out of the manager's lookup at once. The dead windows are processed
    // before the closing packet is read.
    box->SendMsg(nullptr, 6, lapine::kCancel, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(UILapineBoxWnd::kWindowId), nullptr);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(Sent(2), Wire().U16(0x0a70).bytes);
}

TEST_F(LapineBox, AddIngredientTakesOnlyItemIdsAndCountsThatNameSomething) {
    // No window exists yet, so the call must end without a script error; Script would report one
    // as a test failure.
    Script("add_ingredient(501, 1)"); // no box open: nothing to fill
    // Made without SetBoxItem, so the box table adds nothing and the list holds just what the
    // chunk below passes in.
    UILapineBoxWnd* box = Make<UILapineBoxWnd>(UILapineBoxWnd::kWindowId);
    ASSERT_NE(box, nullptr);
    // 0/0 is NaN in Lua. Ids are accepted up to 65535, so -1 and 65536 are refused, as are counts
    // of 0, -1 and NaN. A count of 1.9 is cut to 1, and the second entry for 501 does not replace
    // the first. The upgrade box's function must not touch this list.
    Script(R"(
        add_ingredient(0/0, 2)
        add_ingredient(-1, 1)
        add_ingredient(65536, 1)
        add_ingredient(985, 0)
        add_ingredient(985, -1)
        add_ingredient(985, 0/0)
        add_ingredient(501, 2)
        add_ingredient(501, 5)
        add_ingredient(65535, 1.9)
        add_ingredient_lapine_upgrade_box(0/0)
    )");
    std::vector<std::pair<int, int>> table;
    for (const CItemRecord& r : box->m_list->m_ingredients)
        table.emplace_back(r.GetItemId(), r.m_count);
    EXPECT_EQ(table, (std::vector<std::pair<int, int>>{{501, 2}, {65535, 1}})) << "the first count stays";
}

// Unlike the synthesis box, this list leaves out items that do not qualify instead of showing them
// grey. Only knives with a refine level and an option count of at least 1 get a row, here 6 and
// 10.
TEST_F(LapineBox, TheUpgradeBoxListsQualifyingItemsAndHoldsOne) {
    Own(6, kKnife, 1, 2, 1);
    Own(7, kKnife, 1, 0, 1); // refine level too low
    Own(8, kKnife, 1, 2, 0); // no option
    Own(9, kTunic, 1, 3, 2); // no candidate
    Own(10, kKnife, 1, 3, 2);
    auto* box = Make<UILapineUpgradeBoxWnd>(UILapineUpgradeBoxWnd::kWindowId);
    ASSERT_NE(box, nullptr);
    // Message 23 carries the box's item id, which the request packet below sends back as 12601.
    box->SendMsg(nullptr, 23, 12601, 0, 0, 0);
    EXPECT_EQ(box->m_helpText, "A blade to temper");
    lapine::List& list = *box->m_list;
    EXPECT_EQ(RowIndices(list), (std::vector<int>{6, 10}));

    DoubleClick(RowOf(list, 6));
    EXPECT_EQ(box->m_equipment.m_index, 6);
    EXPECT_EQ(RowIndices(list), (std::vector<int>{10}));
    // With the knife of index 6 in the slot, both ways of adding a second one are tried. DropAt
    // still returns true, because the box takes the drop and ends the drag without taking the
    // item.
    DoubleClick(RowOf(list, 10));
    RowOf(list, 10)->OnLBtnDown(5, 5);
    ASSERT_TRUE(DropAt(Screen(*box, 113, 177)));
    EXPECT_EQ(box->m_equipment.m_index, 6) << "one item at a time";
    EXPECT_EQ(RowIndices(list), (std::vector<int>{10}));

    box->OnProcess();
    box->SendMsg(nullptr, 6, UILapineUpgradeBoxWnd::kMake, 0, 0, 0);
    EXPECT_EQ(Sent(6), Wire().U16(0x0ab6).U16(12601).U16(6).bytes);
    EXPECT_EQ(box->m_waiting, 1);

    // Taken out, it is listed again at the end.
    box->OnLBtnDblClk(113, 177);
    // Index 0 means the slot is empty.
    EXPECT_EQ(box->m_equipment.m_index, 0);
    EXPECT_EQ(RowIndices(list), (std::vector<int>{10, 6}));
    // Replacing the manager destroys the open box, and its closing packet must still reach the
    // server.
    g_windowMgr = UIWindowMgr();
    EXPECT_EQ(Sent(2), Wire().U16(0x0ab5).bytes);
}

/// A scroll bar of the list's size with a range to draw.
std::unique_ptr<UILapineScrollBar> Bar(int position) {
    auto bar = std::make_unique<UILapineScrollBar>();
    bar->Create(0, 0, 1, 100);
    // 150 units of content with 50 in view leave 100 to scroll, so position 100 is the very end.
    bar->SetRange(100, 50, 150);
    bar->SetPos(position);
    bar->OnDraw();
    return bar;
}
uint32_t Pixel(UIWindow& w, int x, int y) {
    // The coordinates must lie inside the picture, as they index the pixels directly. The mask
    // drops the top byte, leaving the colour to compare.
    const golden::Image image = golden::ComposedPicture(w);
    return image.pixels[static_cast<size_t>(y * image.width + x)] & 0xFFFFFF;
}

TEST_F(LapineBox, TheScrollBarDrawsTrackAndThumbFromItsPieces) {
    // The track keeps 6 pixels at each end; the thumb is 50 / 150 of the 88 between.
    auto top = Bar(0);
    // The thumb is about 29 pixels long and starts at 6, so it ends near 35: 7 and 33 fall on it,
    // 60 and 90 on the track. Moved down by 58 it covers about 64 to 93, which turns the results
    // at 7 and 90 round.
    const struct {
        int y;
        uint32_t colour;
    } cases[] = {{7, 0xC07090}, {33, 0xC07090}, {60, 0xF0E0E8}, {90, 0xF0E0E8}};
    for (const auto& c : cases)
        EXPECT_EQ(Pixel(*top, 4, c.y), c.colour) << c.y;
    auto bottom = Bar(100);
    EXPECT_EQ(Pixel(*bottom, 4, 7), 0xF0E0E8u);
    EXPECT_EQ(Pixel(*bottom, 4, 90), 0xC07090u) << "58 pixels down at the end";
}

TEST_F(LapineBox, AScrollBarWhosePiecesHaveNoHeightDrawsNoTiles) {
    // Empty files replace both middle pieces before the bar is made, because Bar also draws it.
    // Tiling that steps by a piece's height would get nowhere with a height of 0.
    for (const char* name : {"scrollbar_bg_mid.bmp", "scrollbar_thumb_out_mid.bmp"})
        folder.Write(std::string(mkclient::UiFolder()) + "lapine/" + name, "");
    auto bar = Bar(0);
    EXPECT_EQ(Pixel(*bar, 4, 60), 0xFF00FFu) << "the middle of the track stays clear";
    // The last six pixels, 94 to 99, belong to the end piece, which still has its picture.
    EXPECT_EQ(Pixel(*bar, 4, 97), 0xF0E0E8u) << "the ends are drawn";
}

TEST_F(LapineBox, GoldenImages) {
    // Counts run from 3 to 8 and box 703 takes portions of one, so all six stacks keep a row after
    // giving theirs. Six materials also fill a second row of slots. The ore of index 40 stays
    // untouched as a usable row.
    for (int i = 0; i < 6; ++i)
        Own(30 + i, i % 3 == 0 ? kDraught : i % 3 == 1 ? kOre : kKnife, 3 + i);
    Own(40, kOre, 7);
    UILapineBoxWnd* box = Open(703);
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 6; ++i)
        DoubleClick(RowOf(*box->m_list, 30 + i));
    // The message takes a raw pointer to a temporary string, which lives until this call ends.
    box->SendMsg(nullptr, 111, reinterpret_cast<intptr_t>(K(Texts().at(2897)).c_str()), 0, 0, 0);
    box->OnProcess();
    EXPECT_TRUE(Matches("synthesis_six", *box));

    // These knives are added after the synthesis picture is taken, so they cannot change it. The
    // knives of indices 32 and 35 have refine level 0 and no options, so they stay out of the
    // upgrade list.
    Own(6, kKnife, 1, 2, 1);
    Own(10, kKnife, 1, 3, 2);
    auto* upgrade = Make<UILapineUpgradeBoxWnd>(UILapineUpgradeBoxWnd::kWindowId);
    ASSERT_NE(upgrade, nullptr);
    upgrade->SendMsg(nullptr, 23, 12601, 0, 0, 0);
    DoubleClick(RowOf(*upgrade->m_list, 6));
    RowOf(*upgrade->m_list, 10)->OnLBtnUp(5, 5);
    upgrade->OnProcess();
    EXPECT_TRUE(Matches("upgrade", *upgrade));
}

} // namespace
} // namespace itemworktest

namespace itemworktest {
namespace {

TEST_F(LapineBox, ADoubleClickOnARowThroughTheWindowManagerMovesAPortion) {
    Own(3, kDraught, 6);
    Own(6, kKnife, 1);
    UILapineBoxWnd* box = Open(702);
    ASSERT_NE(box, nullptr);
    const std::pair<int, int> at = RowPoint(*RowOf(*box->m_list, 3));
    const int x = at.first, y = at.second;
    g_mouse.m_liveX = x;
    g_mouse.m_liveY = y;
    // One frame of 40 ms: the button state is read, the windows get their input, and a release is
    // passed to the mode so that a drag begun by the press ends.
    auto frame = [&](bool down) {
        plat::AdvanceTime(40);
        g_mouse.m_isDown[0] = down ? 1 : 0;
        g_mouse.ReadState();
        g_windowMgr.ProcessInput();
        if (g_mouse.GetLBtn() == CMouse::BUTTON_RELEASED)
            mode.SendMsg(modemsg::kReleaseDraggedThing, x, y, 0);
    };
    // Two presses of two frames each, begun in the second and sixth frame and so 160 ms apart,
    // have to be read as a double click. The first press must not add a portion of its own, hence
    // the single material expected.
    for (bool down : {false, true, true, false, false, true, true, false})
        frame(down);
    ASSERT_EQ(box->m_materials.size(), 1u);
    EXPECT_EQ(box->m_materials[0].m_index, 3);
}

} // namespace
} // namespace itemworktest

namespace itemworktest {
namespace {

/// The boxes under the mouse of the window manager's input passes: the right button, the pointer
/// at rest and the wheel over the rows and the slots.
class LapineMouse : public LapineBox {
  protected:
    void TearDown() override {
        // The mode keeps only a pointer to the balloon, so it is deleted here before the base
        // fixture is torn down, and cleared so that nothing uses it afterwards.
        delete mode.m_helpBalloon;
        mode.m_helpBalloon = nullptr;
        LapineBox::TearDown();
    }
    static void Pass(std::pair<int, int> at, int left, int right = CMouse::BUTTON_UP) {
        vel::test::MouseAt(at.first, at.second, left, right);
    }
    static void DoubleClickAt(std::pair<int, int> at) {
        // The double click is set as a button state, so no clock is involved. The second pass lets
        // the button go before the next action.
        Pass(at, CMouse::BUTTON_DOUBLECLICK);
        Pass(at, CMouse::BUTTON_UP);
    }
    static void RightClickAt(std::pair<int, int> at) {
        Pass(at, CMouse::BUTTON_UP, CMouse::BUTTON_PRESSED);
        Pass(at, CMouse::BUTTON_UP, CMouse::BUTTON_RELEASED);
    }
    /// The pointer left at a point: the second pass sees it at rest.
    void RestAt(std::pair<int, int> at) {
        // An earlier balloon is removed first, so a text found afterwards comes from this point.
        delete mode.m_helpBalloon;
        mode.m_helpBalloon = nullptr;
        Pass(at, CMouse::BUTTON_UP);
        Pass(at, CMouse::BUTTON_UP);
    }
    static void WheelAt(std::pair<int, int> at, int turn) {
        g_mouse.m_wheel = turn;
        Pass(at, CMouse::BUTTON_UP);
        // The turn is cleared after its pass, or later passes would scroll again.
        g_mouse.m_wheel = 0;
    }
    std::string Balloon() const { return vel::test::BalloonText(mode); }
    /// How many descriptions the item description window was asked for.
    static size_t Descriptions() {
        SpyWindow* w = WindowMgrSpy::Window(12);
        // The description window may not have been made yet, which counts as no requests. The
        // count runs over the window's whole message log, so the tests expect running totals.
        if (!w)
            return 0;
        return static_cast<size_t>(
            std::count_if(w->m_msgs.begin(), w->m_msgs.end(), [](const auto& m) { return m.msg == 24; }));
    }
};

TEST_F(LapineMouse, TheRightButtonDescribesAndAPointerAtRestNamesRowsAndSlots) {
    Own(3, kDraught, 6);
    Own(6, kKnife, 1);
    UILapineBoxWnd* box = Open(702);
    ASSERT_NE(box, nullptr);
    DoubleClickAt(RowPoint(*RowOf(*box->m_list, 3)));
    ASSERT_EQ(box->m_materials.size(), 1u);
    const auto [sx, sy] = box->GetSlotPos(0);
    const std::pair<int, int> slot = Screen(*box, sx + 12, sy + 12);
    // Four draughts stay in the list after the double click, so their row remains and the knife's
    // row has not moved.
    const std::pair<int, int> knife = RowPoint(*RowOf(*box->m_list, 6));

    RightClickAt(slot);
    EXPECT_EQ(Descriptions(), 1u) << "the slot's portion";
    RightClickAt(knife);
    EXPECT_EQ(Descriptions(), 2u) << "the row's stack";
    // Sixty pixels to the right is a slot without a material, so the total stays at 2.
    RightClickAt(Screen(*box, sx + 12 + 60, sy + 12));
    EXPECT_EQ(Descriptions(), 2u) << "an empty slot";

    RestAt(slot);
    EXPECT_EQ(Balloon(), box->m_materials[0].m_extraName);
    EXPECT_NE(Balloon().find("Healing Draught"), std::string::npos);
    ASSERT_NE(mode.m_helpBalloon, nullptr);
    // The pointer rests 12 pixels inside the slot, so the balloon's top is 32 pixels above it.
    EXPECT_EQ(mode.m_helpBalloon->m_y, box->m_y + sy - 20) << "above the slot";
    RestAt(knife);
    EXPECT_EQ(Balloon(), RowOf(*box->m_list, 6)->m_name);
}

TEST_F(LapineMouse, TheWheelOverARowScrollsTheList) {
    for (int i = 0; i < 12; ++i)
        Own(20 + i, kDraught, 4);
    UILapineBoxWnd* box = Open(702);
    ASSERT_NE(box, nullptr);
    lapine::List& list = *box->m_list;
    ASSERT_EQ(list.m_vBarNeeded, 1) << "twelve rows do not fit";
    const std::pair<int, int> row = RowPoint(*list.m_rows.front());
    // The screen point is taken once, before scrolling. Both turns use it, whichever row has moved
    // under it by then.
    WheelAt(row, -1);
    const int down = list.m_scrollY;
    EXPECT_GT(down, 0) << "turned towards the user: the rows move up";
    WheelAt(row, 1);
    EXPECT_EQ(list.m_scrollY, 0);
}

TEST_F(LapineMouse, TheUpgradeBoxsItemIsDraggedBackToTheListDescribedAndNamed) {
    Own(6, kKnife, 1, 2, 1);
    auto* box = Make<UILapineUpgradeBoxWnd>(UILapineUpgradeBoxWnd::kWindowId);
    ASSERT_NE(box, nullptr);
    box->SendMsg(nullptr, 23, 12601, 0, 0, 0);
    DoubleClickAt(RowPoint(*RowOf(*box->m_list, 6)));
    ASSERT_EQ(box->m_equipment.m_index, 6);
    const std::pair<int, int> slot = Screen(*box, 113, 177);

    RightClickAt(slot);
    EXPECT_EQ(Descriptions(), 1u);
    RestAt(slot);
    EXPECT_EQ(Balloon(), box->m_equipment.m_extraName);
    ASSERT_NE(mode.m_helpBalloon, nullptr);
    EXPECT_EQ(std::make_pair(mode.m_helpBalloon->m_x, mode.m_helpBalloon->m_y),
              std::make_pair(box->m_x + 101, box->m_y + 145));

    Pass(slot, CMouse::BUTTON_PRESSED);
    EXPECT_EQ(std::make_pair(mode.m_dragInfo.m_kind, mode.m_dragInfo.m_index), std::make_pair(26, 6));
    Pass(slot, CMouse::BUTTON_UP);
    // The list has no rows while its only item is in the slot, so the drop aims at the list window
    // itself. The item must come back without a row under the pointer.
    ASSERT_TRUE(DropAt(Screen(*box->m_list, 60, 150)));
    EXPECT_EQ(box->m_equipment.m_index, 0);
    EXPECT_EQ(RowIndices(*box->m_list), (std::vector<int>{6}));
    EXPECT_EQ(mode.m_dragInfo.m_kind, 0) << "the drop ended the drag";
}

} // namespace
} // namespace itemworktest
