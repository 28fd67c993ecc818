// The shortcut bar and the quick slots: where a point hits, the layout record, the rows, what a
// slot does with its item or skill, the rotation, the tooltips and the pictures.
#include "ShortcutFixture.h"

#include "Golden.h"
#include "Packets.h"
#include "WindowPicture.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateItems.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "ui/UIRedrawCount.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIRectInfo.h"

#include <functional>
#include <tuple>
#include <vector>

namespace {

using Messages = std::vector<std::pair<int, intptr_t>>;

// HitSlot answers with the column and, as side effects, sets m_hoverRow and may move the shared
// page row. Columns start 29 pixels apart from x 15 and take 27 pixels, so 15 to 41 is column 0,
// 42 and 43 are the gap, and 44 begins column 1. The row itself runs on to x 275, which is why 275
// has no column but still a hovered row, while 276 has neither.
TEST_F(ShortcutTest, BarHitsSlotsRowsAndTheBandBelowARow) {
    // Two rows are needed to reach the second one: rows are 33 pixels apart, so the first starts
    // at y 4 and the second at y 37.
    UIShortCutWnd* bar = MakeBar(2);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->m_shownRows, 2);
    struct Case {
        int x, y, column, hoverRow, currentRow;
    } cases[] = {
        {15, 4, 0, 0, 0},    {41, 30, 0, 0, 0},  {42, 10, -1, 0, 0},  {43, 10, -1, 0, 0},
        {44, 10, 1, 0, 0},   {273, 10, 8, 0, 0}, {275, 10, -1, 0, 0}, {276, 10, -1, -1, 0},
        {14, 10, -1, -1, 0}, {20, 3, -1, -1, 0}, {20, 31, 0, -1, 0},  {20, 36, 0, -1, 0},
        {20, 37, 0, 1, 1},   {20, 65, 0, -1, 1}, {20, 66, -1, -1, 1},
    };
    // The band under a row still gives a column but no hovered row: at y 31 and 36 the answer is
    // column 0 with m_hoverRow at -1, and y 65 does the same under the second row, while y 66 is a
    // plain miss.
    for (const Case& k : cases) {
        // The page row outlives a call, so it is put in place for each point; misses and band hits
        // must then leave it as it was.
        g_shortcutState.m_nShortcutPage = static_cast<uint8_t>(k.currentRow);
        EXPECT_EQ(bar->HitSlot(k.x, k.y), k.column) << k.x << "," << k.y;
        EXPECT_EQ(bar->m_hoverRow, k.hoverRow) << k.x << "," << k.y;
        EXPECT_EQ(g_shortcutState.m_nShortcutPage, k.currentRow) << k.x << "," << k.y;
    }
}

// Here the two hit columns are not equally wide: the first takes x 0 to 30, the second 33 to 58,
// with 31 and 32 between them. A hit also needs a y inside the slots, so y 23 counts and y 24 does
// not.
TEST_F(ShortcutTest, QuickSlotsHitTwoColumnsWithAGapBetween) {
    UIQuikSlotWnd* quick = MakeQuick();
    ASSERT_NE(quick, nullptr);
    // The width comes from GetWindowInfo in the fixture's script, which gives 77 for id 159. The
    // cases at x 77 and 88 are outside the window only while this holds.
    ASSERT_EQ(quick->m_w, 77);
    // The last four lie outside the window (a drop or a captured press): no third or negative column.
    const std::tuple<int, int, int> cases[] = {
        {0, 5, 0},   {30, 5, 0},  {31, 5, -1}, {32, 5, -1},  {33, 5, 1},
        {58, 5, 1},  {59, 5, -1}, {76, 5, -1}, {10, 24, -1}, {10, -1, -1},
        {10, 23, 0}, {77, 5, -1}, {88, 5, -1}, {-3, 5, 0},   {-60, 5, -1},
    };
    for (const auto& [x, y, column] : cases)
        EXPECT_EQ(quick->HitColumn(x, y), column) << x << "," << y;
    // GetColumnX gives the x of a column's slot, which is not its hit edge: column 1 stands at 34
    // but is already hit at 33. A column that does not exist gives -1.
    EXPECT_EQ(UIQuikSlotWnd::GetColumnX(0), 5);
    EXPECT_EQ(UIQuikSlotWnd::GetColumnX(1), 34);
    EXPECT_EQ(UIQuikSlotWnd::GetColumnX(2), -1);
}

// The row count follows from the saved height by 33 * rows + 1, so 34 is one row and 133 is four.
// A record that cannot be used falls back to two rows, 67 high.
TEST_F(ShortcutTest, ALayoutRecordGivesTheRowsOrIsReset) {
    struct Case {
        const char* what;
        UIRectInfo record;
        int rows, x, y, height;
    } cases[] = {
        {"one row", {10, 20, 290, 34, {1}}, 1, 10, 20, 34},
        {"four rows", {0, 0, 290, 133, {1}}, 4, 0, 0, 133},
        {"too high", {0, 0, 290, 140, {1}}, 2, 230 - 0, 0, 67},
        {"too narrow", {0, 0, 200, 67, {1}}, 2, 0, 0, 67},
        {"off the screen", {300, 0, 290, 67, {1}}, 2, 0, 0, 67},
        {"under one row high", {0, 0, 290, 20, {1}}, 2, 0, 0, 67},
    };
    for (const Case& k : cases) {
        // Each case starts from a new manager, since window 36 takes its layout while it is made.
        // The screen size, the spy and the record must therefore all be in place before
        // MakeWindow.
        g_windowMgr = UIWindowMgr();
        g_windowMgr.SetScreenSize(640, 480);
        m_spy.Install();
        g_windowMgr.m_rects[UIRectInfo::SHORTCUT] = k.record;
        auto* bar = dynamic_cast<UIShortCutWnd*>(g_windowMgr.MakeWindow(36));
        ASSERT_NE(bar, nullptr) << k.what;
        EXPECT_EQ(bar->m_shownRows, k.rows) << k.what;
        EXPECT_EQ(bar->m_h, k.height) << k.what;
        // The record in the manager has to agree with the window afterwards, so a corrected height
        // is written back and not just applied to the bar.
        const UIRectInfo& kept = g_windowMgr.m_rects[UIRectInfo::SHORTCUT];
        EXPECT_EQ(kept.h, k.height) << k.what;
        // Picks the cases whose height was replaced: 140 and 20 both become 67, so their x must be
        // the default 230. Records that were 67 high from the start are checked for rows and
        // height alone.
        if (k.height == 67 && k.record.h != 67) {
            EXPECT_EQ(kept.x, 230) << k.what << ": the default place";
        }
    }
}

// The plus button runs through a cycle: one to four rows, then hidden with the count back at one,
// then shown again with that one row. The steps build on each other, so their order matters.
TEST_F(ShortcutTest, PlusAddsRowsUpToFourThenHidesTheBarAndMinusTakesThemAway) {
    UIShortCutWnd* bar = MakeBar(1);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->m_minus->m_show) << "one row: nothing to take away";
    for (int rows = 2; rows <= 4; ++rows) {
        // Message 6 with a button's id is what the bar acts on when one of its buttons is pressed.
        bar->SendMsg(nullptr, 6, UIShortCutWnd::kPlusButton, 0, 0, 0);
        EXPECT_EQ(bar->m_shownRows, rows);
        // A bar grown by the button is 33 * rows high, without the extra pixel of a layout record:
        // three rows give 99 here, where MakeBar's record would have 100.
        EXPECT_EQ(bar->m_h, 33 * rows);
        EXPECT_TRUE(bar->m_minus->m_show);
        // The plus button has to follow the lower edge as the bar grows, keeping 2 pixels below
        // itself.
        EXPECT_EQ(bar->m_plus->m_y, bar->m_h - bar->m_plus->m_h - 2);
    }
    EXPECT_EQ(bar->m_plus->m_bitmapNames[0], UiName("Shortcut\\btn_plus_disable.bmp"))
        << "the last row shows";
    bar->SendMsg(nullptr, 6, UIShortCutWnd::kPlusButton, 0, 0, 0);
    EXPECT_EQ(bar->m_shownRows, 1);
    EXPECT_FALSE(bar->m_show) << "past four rows the bar hides";
    // The press that brings the bar back adds no row; otherwise it would reappear with two.
    bar->SendMsg(nullptr, 6, UIShortCutWnd::kPlusButton, 0, 0, 0);
    EXPECT_TRUE(bar->m_show);
    EXPECT_EQ(bar->m_shownRows, 1) << "shown again with one row";
    bar->SendMsg(nullptr, 6, UIShortCutWnd::kMinusButton, 0, 0, 0);
    EXPECT_EQ(bar->m_shownRows, 1) << "never below one row";
}

// What a slot does with an item, for both windows: the bar asks before item 12802, the quick slots
// take worn ammunition off before they equip it again.
TEST_F(ShortcutTest, SlotsUseItemsByTheirType) {
    struct Case {
        const char* what;
        CItemRecord item;
        int answer;
        int banValue;
        Messages bar, quick;
        int barBoxes, quickBoxes;
    } cases[] = {
        {"potion", Item(5, 501, 0), 0, 0, {{27, 5}}, {{27, 5}}, 0, 0},
        {"12802 yes", Item(5, 12802, 2), 164, 0, {{27, 5}}, {{27, 5}}, 1, 0},
        {"12802 no", Item(5, 12802, 2), 165, 0, {}, {{27, 5}}, 1, 0},
        {"confirmed yes", Item(6, 7000, 18), 164, 0, {{27, 6}}, {{27, 6}}, 1, 1},
        {"confirmed no", Item(6, 7000, 18), 165, 0, {}, {}, 1, 1},
        {"confirmed while banned", Item(6, 7000, 18), 164, -5, {}, {}, 0, 0},
        {"ammunition worn", Item(7, 1750, 10, 32768, 0x8000), 0, 0, {{87, 7}}, {{20, 15}, {87, 7}}, 0, 0},
        {"ammunition in the bag", Item(7, 1750, 16, 32768, 0), 0, 0, {}, {}, 0, 0},
        {"armour", Item(8, 2301, 4, 16, 0), 0, 0, {{19, 8}}, {{19, 8}}, 0, 0},
        {"armour worn", Item(8, 2301, 4, 16, 16), 0, 0, {}, {}, 0, 0},
        {"no location", Item(8, 2301, 3, 0, 0), 0, 0, {}, {}, 0, 0},
    };
    for (const Case& k : cases) {
        // Items and slots of the case before must go, or a slot could find an item left over from
        // it. The script is loaded again after the reset.
        vel::test::ResetGameState();
        Script(kHotKeyScript);
        // A negative value here stops the confirmed item before the question is asked: with -5 no
        // box opens and no message is sent, even though the answer would be yes.
        g_playerState.m_statusVars[4] = k.banValue;
        AddItem(k.item);
        // The same item goes into both windows' first slots: slots 0 to 35 belong to the bar, 36
        // and 37 to the quick slots.
        PutSlot(0, 0, k.item.GetItemId(), 0);
        PutSlot(36, 0, k.item.GetItemId(), 0);
        // Both windows can share one game state because the mode merely keeps the messages: using
        // the item from the bar neither consumes it nor wears it before the quick slots have their
        // turn.
        for (int window : {36, 159}) {
            g_windowMgr = UIWindowMgr();
            g_windowMgr.SetScreenSize(kScreenW, kScreenH);
            m_spy.Install();
            // A new mode for each window starts with empty lists, so the messages and boxes
            // counted below belong to this window alone.
            ModalAnswerMode mode;
            mode.m_answer = k.answer;
            UIWindow* w = window == 36 ? static_cast<UIWindow*>(MakeBar(1)) : MakeQuick();
            ASSERT_NE(w, nullptr);
            // Message 41 uses the slot at a column and row, here the first one. Column 0 means
            // slot 0 in the bar and slot 36 in the quick slots.
            w->SendMsg(nullptr, 41, 0, 0, 0, 0);
            // The comparison includes the order. For worn ammunition the quick slots must send
            // {20, 15} before {87, 7}, while the bar sends just {87, 7}.
            EXPECT_EQ(mode.m_messages, window == 36 ? k.bar : k.quick) << k.what << " in " << window;
            EXPECT_EQ(static_cast<int>(mode.m_boxes.size()), window == 36 ? k.barBoxes : k.quickBoxes)
                << k.what << " in " << window;
        }
    }
}

TEST_F(ShortcutTest, TheQuestionNamesTheItemThroughTheEditableText) {
    // An edited message table with a stray conversion must not reach printf.
    ModalAnswerMode mode;
    // 165 is the answer no. The box is kept whatever the answer, so its text can be read without
    // the item being used.
    mode.m_answer = 165;
    AddItem(Item(6, 7000, 18));
    PutSlot(0, 0, 7000, 0);
    UIShortCutWnd* bar = MakeBar(1);
    ASSERT_NE(bar, nullptr);
    bar->SendMsg(nullptr, 41, 0, 0, 0, 0);
    ASSERT_EQ(mode.m_boxes.size(), 1u);
    // Both checks are needed: the first shows that the text came from the table, the second that
    // its place for the name was filled in.
    EXPECT_NE(mode.m_boxes[0].find("Use "), std::string::npos) << mode.m_boxes[0];
    EXPECT_EQ(mode.m_boxes[0].find("%s"), std::string::npos) << mode.m_boxes[0];
}

TEST_F(ShortcutTest, ASkillSlotIsUsedOnlyAtALevelTheSkillReaches) {
    AddSkill(28, 5);
    // The table of use levels has to be sized before an entry is written, because the skill id is
    // used directly as the index.
    g_shortcutState.m_vecSkillUseLevel.assign(3000, 0);
    g_shortcutState.m_vecSkillUseLevel[28] = 3;
    PutSlot(0, 1, 28, 3);
    PutSlot(1, 1, 28, 7);
    PutSlot(2, 1, 99, 1);
    ModalAnswerMode mode;
    UIShortCutWnd* bar = MakeBar(1);
    ASSERT_NE(bar, nullptr);
    // All three slots are tried in one go, so the single message expected below must be that of
    // the first: level 3 lies within the learnt 5.
    for (int column : {0, 1, 2})
        bar->SendMsg(nullptr, 41, column, 0, 0, 0);
    ASSERT_EQ(mode.m_messages.size(), 1u) << "level 7 is above the skill's 5; skill 99 is unknown";
    EXPECT_EQ(mode.m_messages[0].first, modemsg::kSkillFromSlot);
}

TEST_F(ShortcutTest, UseMessagesOutsideTheSlotsAreIgnored) {
    AddItem(Item(5, 501, 0));
    // With the potion in all 38 slots, a bad column or row that still reached some slot would show
    // up as a {27, 5} message instead of passing unnoticed.
    for (int slot = 0; slot < 38; ++slot)
        PutSlot(slot, 0, 501, 0);
    ModalAnswerMode mode;
    UIShortCutWnd* bar = MakeBar(4);
    UIQuikSlotWnd* quick = MakeQuick();
    ASSERT_TRUE(bar && quick);
    // Column and row need separate checks. Column 9 of row 0 would come out as position 9 if only
    // 9 * row + column were tested, and that is a real slot in the second row.
    for (const auto& [column, row] : {std::pair{9, 0}, {0, 4}, {-1, 0}, {0, -1}, {100000, 100000}})
        bar->SendMsg(nullptr, 41, column, row, 0, 0);
    // The quick slots count columns from 0, not from their slot numbers, so 36 is out of range
    // although slot 36 exists.
    for (int column : {2, -1, 36})
        quick->SendMsg(nullptr, 41, column, 0, 0, 0);
    EXPECT_TRUE(mode.m_messages.empty());
    // The last valid places must still work: column 8 of row 3 is 3 * 9 + 8 = 35, and quick column
    // 1 is slot 37. This shows that the silence above came from the range checks.
    bar->SendMsg(nullptr, 41, 8, 3, 0, 0);
    quick->SendMsg(nullptr, 41, 1, 0, 0, 0);
    EXPECT_EQ(mode.m_messages, (Messages{{27, 5}, {27, 5}}));
}

// Turning changes which slot stands at a position, so wipes already running have to move with
// their slots, both in index and in y. A turn by one row takes position p to (p + 27) % 36.
TEST_F(ShortcutTest, RotatingShowsLaterRowsFirstAndMovesTheWipes) {
    UIShortCutWnd* bar = MakeBar(4);
    ASSERT_NE(bar, nullptr);
    // The reference points into m_cooldowns, so it holds only until that list grows or loses this
    // entry.
    RunningCooldown& c = Cooling(28, 4000, 2000);
    // One wipe in the first row and one in the second cover both ways of moving: position 3 wraps
    // round to the bottom row, position 12 simply goes up.
    c.shortcutTimers.emplace_back(3, UIShortCutWnd::SlotX(3), UIShortCutWnd::SlotY(0), 4000, 0, 0, 0);
    c.shortcutTimers.emplace_back(12, UIShortCutWnd::SlotX(3), UIShortCutWnd::SlotY(1), 4000, 0, 0, 0);
    c.quickTimers.emplace_back(1, 34, 5, 4000, 0, 0, 0);
    bar->SendMsg(nullptr, 143, 1, 0, 0, 0);
    EXPECT_EQ(g_shortcutState.m_nShortcutRowOffset, 1);
    const CCooltimer& first = c.shortcutTimers.front();
    const CCooltimer& second = c.shortcutTimers.back();
    // (3 + 27) % 36 is 30, three rows further down, hence the 99 pixels added to y. The other wipe
    // goes from 12 to 39 % 36 = 3, one row up, so it loses 33.
    EXPECT_EQ(first.m_slotIndex, 30);
    EXPECT_EQ(first.m_y, UIShortCutWnd::SlotY(0) + 99);
    EXPECT_EQ(second.m_slotIndex, 3);
    EXPECT_EQ(second.m_y, UIShortCutWnd::SlotY(1) - 33);
    EXPECT_EQ(c.quickTimers.front().m_slotIndex, 1) << "the quick slots do not turn";

    bar->SendMsg(nullptr, 143, 6, 0, 0, 0);
    EXPECT_EQ(g_shortcutState.m_nShortcutRowOffset, 3) << "six rows are two";
    // With an offset of 3 the top row begins at slot 3 * 9 = 27, and position 9 is 27 + 9 = 36,
    // which wraps to slot 0.
    EXPECT_EQ(bar->m_slotOfPosition[0], 27);
    EXPECT_EQ(bar->m_slotOfPosition[9], 0);
    bar->SendMsg(nullptr, 143, 0, 0, 0, 0);
    bar->SendMsg(nullptr, 143, -2, 0, 0, 0);
    EXPECT_EQ(g_shortcutState.m_nShortcutRowOffset, 3) << "no turn, no change";

    // A finished cool-down goes at the next turn.
    plat::AdvanceTime(5000);
    // The 2000 ms left have run out by now, so this turn removes the entry and the reference c
    // must not be used after it.
    bar->SendMsg(nullptr, 143, 1, 0, 0, 0);
    EXPECT_TRUE(g_shortcutState.m_cooldowns.empty());
}

// The list carries an absolute row offset, so the result depends on the sent value alone, taken
// modulo 4: -1 gives 3 and 6 gives 2. The old offset and the hovered row vary to show that neither
// is added in.
TEST_F(ShortcutTest, TheServersSlotListTurnsTheBarToItsOffsetWhateverRowWasHovered) {
    struct Case {
        int offset, hoveredRow;
        int8_t rotation;
        int want;
    } cases[] = {
        {0, 0, 0, 0}, {0, 0, 2, 2}, {1, 0, 1, 1},  {1, 2, 1, 1},
        {3, 1, 0, 0}, {2, 3, 3, 3}, {0, 1, -1, 3}, {1, 0, 6, 2},
    };
    for (const Case& k : cases) {
        UIShortCutWnd* bar = MakeBar(4);
        ASSERT_NE(bar, nullptr);
        g_shortcutState.m_nShortcutRowOffset = k.offset;
        g_shortcutState.m_nShortcutPage = static_cast<uint8_t>(k.hoveredRow);
        nettest::Wire w;
        // The rotation is a signed byte on the wire, so -1 travels as 255 and has to be read back
        // as negative.
        w.U16(0x0a00).U8(static_cast<uint8_t>(k.rotation));
        // 38 empty slots of 7 bytes each, a kind, an id and a count, follow the 3 bytes already
        // written, making a packet of 269 bytes.
        for (int i = 0; i < 38; ++i)
            w.U8(0).U32(0).U16(0);
        CGameMode game;
        ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(0x0a00);
        ASSERT_NE(handler, nullptr);
        handler(game, w.bytes.data(), static_cast<uint16_t>(w.bytes.size()));
        EXPECT_EQ(g_shortcutState.m_nShortcutRowOffset, k.want)
            << "offset " << k.offset << ", hovered row " << k.hoveredRow << ", rotation " << int(k.rotation);
        // The bar is deleted and an input pass run before the next case asks for window 36 again.
        g_windowMgr.DeleteWindow(36);
        g_windowMgr.ProcessInput();
    }
}

// A slot's text begins with its key from the script, followed by a space and what the slot holds.
// Spell points come from the script too, as 10 * level, so level 4 shows 40.
TEST_F(ShortcutTest, TooltipsNameTheSlotsKey) {
    AddSkill(28, 5);
    AddSkill(2039, 2, "Lore");
    AddItem(Item(5, 501, 0, 0, 0, 12));
    PutSlot(0, 0, 501, 0);
    PutSlot(1, 1, 28, 4);
    PutSlot(2, 1, 2039, 2);
    PutSlot(3, 1, 28, 9);
    PutSlot(9, 1, 28, 1);
    // Chosen use levels keep the slots' own levels.
    g_shortcutState.m_vecSkillUseLevel.assign(3000, 0);
    // Skill 28 has a chosen level of 4, yet slots 3 and 9 hold it at 9 and 1, so their tooltips
    // show which level counts.
    g_shortcutState.m_vecSkillUseLevel[28] = 4;
    g_shortcutState.m_vecSkillUseLevel[2039] = 2;
    ModalAnswerMode mode;
    UIShortCutWnd* bar = MakeBar(2);
    ASSERT_NE(bar, nullptr);
    // Hovers over a slot and reads the balloon that results. The previous balloon is deleted
    // first, so a hover that made none could not pass with the old text.
    auto tip = [&mode, bar](int column, int row) -> std::string {
        delete mode.m_helpBalloon;
        mode.m_helpBalloon = nullptr;
        bar->OnMouseHover(UIShortCutWnd::SlotX(column) + 5, UIShortCutWnd::SlotY(row) + 5);
        return vel::test::BalloonText(mode);
    };
    EXPECT_EQ(tip(1, 0), "F2 Skill 28 Use Lv 4 (Sp : 40)");
    // The amount for skill 2039 is shown as a percentage, unlike the points of skill 28.
    EXPECT_EQ(tip(2, 0), "F3 Skill 2039 Use Lv 2 (Sp : 20%)");
    EXPECT_EQ(tip(3, 0), "F4") << "a level the skill lacks shows the key alone";
    EXPECT_EQ(tip(4, 0), "F5") << "an empty slot shows the key";
    EXPECT_EQ(tip(0, 1), " Skill 28 Use Lv 1 (Sp : 10)") << "the second row has no keys";
    EXPECT_NE(tip(0, 0).find("F1 "), std::string::npos);
    delete mode.m_helpBalloon;
    mode.m_helpBalloon = nullptr;
}

TEST_F(ShortcutTest, FourRowsWithAHalfRunWipe) {
    AddSkill(28, 5);
    AddItem(Item(5, 501, 0, 0, 0, 12));
    PutSlot(0, 0, 501, 0);
    PutSlot(1, 1, 28, 5);
    // Slot 19 is the second column of the third row, so the wipe is drawn in two different rows.
    PutSlot(19, 1, 28, 3);
    UIShortCutWnd* bar = MakeBar(4);
    ASSERT_NE(bar, nullptr);
    bar->Move(10, 20);
    // Half of the 4000 ms is left, and the clock is not moved before the drawing, which keeps the
    // picture the same on each run.
    Cooling(28, 4000, 2000);
    g_renderer->ClearToBackground();
    g_windowMgr.RenderAll();
    g_renderer->DrawScene();
    g_renderer->Flip(false);
    // The wipes were not put in by the test: drawing the bar finds the slots whose skill is
    // cooling down and builds one timer for each.
    ASSERT_EQ(g_shortcutState.m_shortcutCooldownSlots.size(), 2u);
    EXPECT_EQ(g_shortcutState.m_cooldowns.front().shortcutTimers.size(), 2u) << "both Heal slots wipe";
    EXPECT_TRUE(vel::test::golden::MatchesGolden("ui/windows/shortcut/golden/bar_four_rows.png",
                                                 vel::test::golden::FrameOf(m_output),
                                                 vel::test::golden::UsedFontFiles()));
}

TEST_F(ShortcutTest, QuickSlotsShowAnItemAndASkill) {
    UIQuikSlotWnd* quick = QuickSlotsWithItemAndSkill();
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->m_copies[1].count, 3) << "the chosen use level";
    EXPECT_TRUE(vel::test::golden::MatchesGolden("ui/windows/shortcut/golden/quick_slots.png",
                                                 vel::test::golden::ComposedPicture(*quick),
                                                 vel::test::golden::UsedFontFiles()));
}

} // namespace

namespace {
/// One frame of the client for the slot windows: input, processing, drawing.
void SlotFrame(CRenderer* renderer) {
    g_windowMgr.ProcessInput();
    g_windowMgr.ProcessWindows();
    renderer->ClearToBackground();
    // Drawing changes state as well: it builds the wipes of running cool-downs and drops the
    // finished ones.
    g_windowMgr.RenderAll();
    renderer->DrawScene();
    renderer->Flip(false);
}
} // namespace

// Counts redraws instead of comparing pictures: a change must cost exactly one redraw in the
// windows that show it and none in the other, and idle frames must cost nothing.
TEST_F(ShortcutTest, SlotWindowsAreDrawnAgainOnlyWhenWhatTheyShowChanges) {
    AddSkill(28, 5);
    AddItem(Item(5, 501, 0, 0, 0, 12));
    PutSlot(0, 0, 501, 0);
    PutSlot(1, 1, 28, 5);
    PutSlot(36, 0, 501, 0);
    PutSlot(37, 1, 28, 3);
    UIShortCutWnd* bar = nullptr;
    UIQuikSlotWnd* quick = nullptr;
    // The quick slots are moved clear of the bar, so the mouse positions used below concern the
    // bar alone.
    std::tie(bar, quick) = BarAndQuickSlots();
    ASSERT_TRUE(bar && quick);
    auto counts = [&] { return std::pair{GetRedrawCount(bar), GetRedrawCount(quick)}; };
    // Runs three frames of 16 ms with nothing changed. Calling it after each change also catches a
    // window that goes on redrawing once it has been touched.
    auto idle = [&](const char* after) {
        const auto before = counts();
        for (int i = 0; i < 3; ++i) {
            plat::AdvanceTime(16);
            SlotFrame(g_renderer);
        }
        EXPECT_EQ(counts(), before) << "idle frames after " << after;
    };
    // The first frame draws both windows, so it has to come before the first idle check.
    SlotFrame(g_renderer);
    idle("the first drawing");
    const struct {
        const char* what;
        std::function<void()> change;
        bool bar, quick;
    } changes[] = {
        {"the item's count", [] { g_itemState.m_inventoryList.front().m_count = 11; }, true, true},
        {"the skill's level", [] { g_skillState.m_skillList.front().m_nLevel = 4; }, true, true},
        {"the mouse over the bar's first slot", [] { g_mouse.m_x = 20, g_mouse.m_y = 10; }, true, false},
        {"the mouse off the bar", [] { g_mouse.m_x = g_mouse.m_y = -10000; }, true, false},
        {"a slot emptied without telling", [] { PutSlot(1, 0, 0, 0); }, true, false},
    };
    // The changes add up, so their order matters: the mouse must be over the bar before it can
    // leave it, and Heal stays at level 4 for the cool-down part.
    for (const auto& c : changes) {
        const auto before = counts();
        c.change();
        SlotFrame(g_renderer);
        EXPECT_EQ(counts(), (std::pair{before.first + (c.bar ? 1 : 0), before.second + (c.quick ? 1 : 0)}))
            << c.what;
        idle(c.what);
    }
    // A running cool-down's wipe turns on every frame: both windows draw until it is over.
    PutSlot(1, 1, 28, 4);
    // 100 ms outlast the three frames, which take 48. Heal is back in slot 1 at level 4, the most
    // it now reaches, and slot 37 still holds it, so both windows have a wipe to draw.
    Cooling(28, 1000, 100);
    const auto cooling = counts();
    for (int i = 0; i < 3; ++i) {
        plat::AdvanceTime(16);
        SlotFrame(g_renderer);
    }
    EXPECT_EQ(counts(), (std::pair{cooling.first + 3, cooling.second + 3}));
    EXPECT_FALSE(g_shortcutState.m_cooldowns.front().shortcutTimers.empty()) << "the bar built its wipe";
    // This brings the time to 148 ms, past the end. One more frame is needed because the entry is
    // dropped while drawing.
    plat::AdvanceTime(100);
    SlotFrame(g_renderer);
    EXPECT_TRUE(g_shortcutState.m_cooldowns.empty()) << "the finished cool-down is dropped by a drawing";
    idle("the cool-down");
}

// Slot numbers and positions differ on a turned bar: with one row turned, slot 11 stands at
// position 2. Taking one for the other would leave the old wipe behind.
TEST_F(ShortcutTest, ASkillDroppedAgainOnATurnedRowTakesItsWipeFromTheSlotItLeaves) {
    AddSkill(28, 5);
    ModalAnswerMode mode;
    UIShortCutWnd* bar = MakeBar(1);
    ASSERT_NE(bar, nullptr);
    // Turned by a row, the bar shows slots 9 to 17 first: Heal in slot 11 stands third.
    bar->SendMsg(nullptr, 143, 1, 0, 0, 0);
    PutSlot(11, 1, 28, 5);
    bar->SendMsg(nullptr, 23, 0, 0, 0, 0);
    SlotFrame(g_renderer);
    // The map server starts Heal's cool-down: its wipe goes over the slot shown.
    const std::vector<uint8_t> cooldown = nettest::Wire().U16(0x043d).U16(28).U32(4000).bytes;
    CGameMode game;
    ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(0x043d);
    ASSERT_NE(handler, nullptr);
    handler(game, cooldown.data(), static_cast<uint16_t>(cooldown.size()));
    // Collects the index of each bar wipe, which is a position on the bar and not a slot number.
    const auto wipes = [] {
        std::vector<int> out;
        for (const RunningCooldown& c : g_shortcutState.m_cooldowns)
            for (const CCooltimer& t : c.shortcutTimers)
                out.push_back(t.m_slotIndex);
        return out;
    };
    ASSERT_EQ(wipes(), std::vector<int>{2});
    // Heal dragged from the skill list onto the sixth slot: the third empties and its wipe goes.
    CDragInfo drag;
    drag.m_kind = 2;
    drag.m_index = 28;
    drag.m_isSkill = 1;
    drag.m_skillLevel = 5;
    // -1 says that the drag did not start from a slot, so the bar has to find the slot already
    // holding the skill by itself.
    drag.m_extra = -1;
    // x 165 falls in column 5, which is slot 14 on the turned row.
    bar->OnDrop(20 + 29 * 5, 10, &drag);
    EXPECT_EQ(g_shortcutState.GetShortcutSlot(11).id, 0);
    EXPECT_EQ(g_shortcutState.GetShortcutSlot(14).id, 28);
    EXPECT_EQ(wipes(), std::vector<int>{5});
}

TEST_F(ShortcutTest, DropsOnTheBarFillTheirSlotAndASkillDraggedOffTheBarLeavesIt) {
    AddItem(Item(5, 501, 0));        // a potion: always taken
    AddItem(Item(6, 2301, 4, 0, 0)); // armour that cannot be worn anywhere: not taken
    AddSkill(28, 5);
    ModalAnswerMode mode;
    UIShortCutWnd* bar = MakeBar(1);
    ASSERT_NE(bar, nullptr);
    const auto item = [](int kind, int index) {
        CDragInfo d;
        d.m_kind = kind;
        d.m_index = index;
        d.m_extra = -1;
        return d;
    };
    const auto skill = [](int kind, int id, int level, int source) {
        CDragInfo d;
        d.m_kind = kind;
        d.m_index = id;
        d.m_isSkill = 1;
        d.m_skillLevel = level;
        d.m_extra = source;
        return d;
    };
    // An x 5 pixels inside the column's slot: column 2 gives 78, within its 73 to 99.
    const auto column = [](int c) { return 20 + 29 * c; };
    struct Case {
        const char* what;
        CDragInfo drag;
        int x;
        int slot;            // the slot looked at afterwards
        int kind, id, count; // what it holds
        Messages messages;
    };
    // Message 253 names a slot that changed, so it is missing where the drop was refused; message
    // 18 comes in all the cases. The last case empties the slot filled by the skill two cases
    // before it, so the order must stay.
    const Case cases[] = {
        {"a potion", item(1, 5), column(2), 2, 0, 501, 0, {{253, 2}, {18, 0}}},
        {"armour without a place", item(1, 6), column(3), 3, 0, 0, 0, {{18, 0}}},
        {"from the shop list", item(6, 5), column(4), 4, 0, 0, 0, {{18, 0}}},
        // No use level was chosen for the skill: its slot follows the skill's own level.
        {"a skill", skill(2, 28, 3, -1), column(0), 0, 1, 28, 5, {{253, 0}, {18, 0}}},
        {"a skill not learnt", skill(2, 99, 1, -1), column(1), 1, 0, 0, 0, {{18, 0}}},
        {"the bar's skill beside the slots", skill(7, 28, 5, 0), 280, 0, 0, 0, 0, {{253, 0}, {18, 0}}},
    };
    for (const Case& k : cases) {
        mode.m_messages.clear();
        // OnDrop takes a pointer to a drag it may change, while the cases are constant, so each
        // drop gets its own copy.
        CDragInfo drag = k.drag;
        bar->OnDrop(k.x, 10, &drag);
        const SHORTCUT_SLOT s = g_shortcutState.GetShortcutSlot(k.slot);
        EXPECT_EQ(std::make_tuple(int{s.kind}, int{s.id}, int{s.count}),
                  std::make_tuple(k.kind, k.id, k.count))
            << k.what;
        EXPECT_EQ(mode.m_messages, k.messages) << k.what;
    }

    // The right button describes what a slot holds: the item, or the skill beside the pointer.
    bar->OnRBtnDown(column(2), 10);
    SpyWindow* itemDescription = WindowMgrSpy::Window(12);
    ASSERT_NE(itemDescription, nullptr);
    ASSERT_FALSE(itemDescription->m_msgs.empty());
    EXPECT_EQ(itemDescription->m_msgs.back().msg, 24);
    PutSlot(1, 1, 28, 3);
    bar->OnRBtnDown(column(1), 10);
    SpyWindow* skillDescription = WindowMgrSpy::Window(46);
    ASSERT_NE(skillDescription, nullptr);
    ASSERT_FALSE(skillDescription->m_msgs.empty());
    EXPECT_EQ(std::make_pair(skillDescription->m_msgs.back().msg, skillDescription->m_msgs.back().a),
              std::make_pair(61, intptr_t{28}));
    // The description opens 24 pixels right of the pointer, in screen coordinates: with the bar at
    // the origin, x is 49 + 24 = 73 and y is 10.
    EXPECT_EQ(std::make_pair(skillDescription->m_x, skillDescription->m_y),
              std::make_pair(bar->m_x + column(1) + 24, bar->m_y + 10));
    PutSlot(3, 1, 28, 6); // a level the skill does not reach: nothing
    // The messages of the valid slot are cleared first, so an empty list afterwards can be put
    // down to the level of 6 alone.
    skillDescription->m_msgs.clear();
    bar->OnRBtnDown(column(3), 10);
    EXPECT_TRUE(skillDescription->m_msgs.empty());
}
