// The repair and weapon-refine lists and the crafting windows: lists filled by the map server's
// packets, the choices and cancellations the server receives through the game mode, replayed
// choices, state records, and the crafting slots filled by drags from the inventory.
#include "SmithFixture.h"
#include "SmithWire.h"

#include "state/GameStatePlayer.h"
#include "ui/controls/UIListBox.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/itemwork/ItemChoiceWnds.h"
#include "ui/windows/itemwork/MakeTargetWnds.h"

namespace itemwork {
namespace {

using smithwire::MakeList;
using smithwire::RefineList;
using smithwire::RepairList;

// Returns the same writer it was given, so that a caller can take the finished bytes in one
// expression after writing the packet id.
Wire& RepairEntry(Wire& w, int index, int itemId, uint8_t tag) {
    return smithwire::Entry(w, index, itemId, tag);
}

// A null list gives no lines, so a failed cast shows up as a mismatch in the comparison instead of
// a crash.
std::vector<std::string> Lines(const UIListBox* list) {
    return list ? list->m_items : std::vector<std::string>{};
}

class ItemChoice : public ItemWorkTest {
  protected:
    // The connection has to stand before a test begins, since the lists arrive as server packets
    // and the answers are read from what was sent.
    void SetUp() override {
        ItemWorkTest::SetUp();
        Connect();
    }
    // Sets the selected line directly, without a click; -1 stands for no selection.
    static void Select(UIListBox* list, int line) { list->m_selected = line; }
    // Presses a button by message. The last argument is the selection stored in a replay; it
    // counts during playback, and ordinary presses leave it at 0.
    static void Control(UIWindow* w, int id, intptr_t recorded = 0) {
        w->SendMsg(nullptr, 6, id, 0, 0, recorded);
    }
};

TEST_F(ItemChoice, TheRepairListSendsTheChosenEntryOrTheCancelForm) {
    // The cancel form has the same length as a choice: a two-byte packet id, index 0xFFFF and
    // eleven zero bytes, fifteen in all.
    const Bytes cancel = Wire().U16(0x01fd).U16(0xFFFF).Zeros(11).bytes;
    struct Case {
        const char* what;
        int line;    ///< selected line, -1 none
        int control; ///< 161 OK, 162 Cancel
        Bytes sent;
        bool stays;
    } cases[] = {
        {"OK on the second line", 1, 161,
         [] {
             Wire w;
             w.U16(0x01fd);
             return RepairEntry(w, 7, kTunic, 0x50).bytes;
         }(),
         false},
        {"OK on the first line", 0, 161,
         [] {
             Wire w;
             w.U16(0x01fd);
             return RepairEntry(w, 5, kKnife, 0x40).bytes;
         }(),
         false},
        {"OK without a line", -1, 161, {}, true},
        {"Cancel", 1, 162, cancel, false},
    };
    for (const Case& c : cases) {
        Pump(RepairList({{5, kKnife}, {7, kTunic}}));
        auto* w = dynamic_cast<UIItemRepairWnd*>(g_windowMgr.GetWindow(107));
        ASSERT_NE(w, nullptr) << c.what;
        EXPECT_EQ(Lines(w->m_listBox), (std::vector<std::string>{"Knife", "Plain Tunic"})) << c.what;
        Select(w->m_listBox, c.line);
        Control(w, c.control);
        // Where nothing should be sent, one byte is asked for, so that a stray packet would still
        // be noticed.
        EXPECT_EQ(Sent(c.sent.empty() ? 1 : c.sent.size()), c.sent) << c.what;
        g_windowMgr.ProcessInput();
        EXPECT_EQ(g_windowMgr.GetWindow(107) != nullptr, c.stays) << c.what;
        // OK without a selected line leaves the window open, so it is removed here to give the
        // next row a new one.
        g_windowMgr.DeleteWindow(107);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(ItemChoice, ASecondRepairListReplacesTheFirstAndAnEmptyWindowSendsTheCancelForm) {
    Pump(RepairList({{5, kKnife}, {7, kTunic}}));
    // Kept to compare addresses and nothing else: the second list replaces this window, so the
    // pointer must not be followed after that packet.
    UIWindow* first = g_windowMgr.GetWindow(107);
    Pump(RepairList({{9, kKnife}}));
    auto* w = dynamic_cast<UIItemRepairWnd*>(g_windowMgr.GetWindow(107));
    ASSERT_NE(w, nullptr);
    EXPECT_NE(static_cast<UIWindow*>(w), first);
    EXPECT_EQ(w->m_indexes, std::vector<int>{9});
    g_windowMgr.DeleteWindow(107);
    g_windowMgr.ProcessInput();

    // Made directly, without a packet, so it has no lines at all. OK then sends the cancel form,
    // unlike a filled list with no line selected, where OK sends nothing and the window stays.
    auto* empty = Make<UIItemRepairWnd>(107);
    ASSERT_NE(empty, nullptr);
    Control(empty, 161);
    EXPECT_EQ(Sent(15), Wire().U16(0x01fd).U16(0xFFFF).Zeros(11).bytes);
}

TEST_F(ItemChoice, WeaponRefineListsAddUpAndAnswerWithTheInventoryIndex) {
    Pump(RefineList({{5, kKnife}}));
    Pump(RefineList({{8, kKnife}, {-2, kKnife}}));
    auto* w = dynamic_cast<UIWeaponRefineWnd*>(g_windowMgr.GetWindow(111));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_indexes, (std::vector<int>{5, 8, -2})) << "a second list adds its lines";
    EXPECT_EQ(Lines(w->m_listBox).size(), 3u);
    Select(w->m_listBox, 1);
    Control(w, 161);
    EXPECT_EQ(Sent(6), Wire().U16(0x0222).U32(8).bytes);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(111), nullptr);

    Pump(RefineList({{5, kKnife}}));
    Control(g_windowMgr.GetWindow(111), 162);
    // Cancel uses the same six-byte packet with all bits of the index set, which is -1 as a signed
    // value.
    EXPECT_EQ(Sent(6), Wire().U16(0x0222).U32(0xFFFFFFFF).bytes);
}

TEST_F(ItemChoice, EmptyListsShowTheNothingToMakeBox) {
    for (const Bytes& packet : {RepairList({}), RefineList({}), MakeList({})}) {
        // Cleared for each packet, so that a count of one means this packet raised exactly one
        // box.
        mode->m_boxes.clear();
        Pump(packet);
        ASSERT_EQ(mode->m_boxes.size(), 1u);
        EXPECT_EQ(mode->m_boxes[0].substr(0, mode->m_boxes[0].find('|')),
                  K(mkclient::SmithMessages().at(424)));
        EXPECT_EQ(g_windowMgr.GetWindow(107), nullptr);
        EXPECT_EQ(g_windowMgr.GetWindow(111), nullptr);
        EXPECT_EQ(g_windowMgr.GetWindow(79), nullptr);
    }
}

TEST_F(ItemChoice, InPlaybackTheRecordedSelectionChoosesAndOneNamingNoLineDoesNothing) {
    // During playback the line comes from the recorded argument and not from the list box, which
    // the test leaves untouched. Lines count from 0, so with two entries 0 and 1 are valid, while
    // 2, 3, 99 and -1 name no line: nothing is sent and the window stays open.
    g_replayPlaying = 1;
    struct Case {
        int window;
        intptr_t recorded;
        Bytes sent;
    } cases[] = {
        {107, 1,
         [] {
             Wire w;
             w.U16(0x01fd);
             return RepairEntry(w, 7, kTunic, 0x50).bytes;
         }()},
        {107, 2, {}},
        {107, 99, {}},
        {107, -1, {}},
        {111, 0, Wire().U16(0x0222).U32(5).bytes},
        {111, 3, {}},
        {79, 1, Wire().U16(0x018e).U16(kTunic).Zeros(6).bytes},
        {79, 2, {}},
    };
    g_playerState.m_job = 4054; // makes without choosing additives: the list answers at once
    for (const Case& c : cases) {
        if (c.window == 107)
            Pump(RepairList({{5, kKnife}, {7, kTunic}}));
        else if (c.window == 111)
            Pump(RefineList({{5, kKnife}, {7, kTunic}}));
        else
            Pump(MakeList({kKnife, kTunic}));
        UIWindow* w = g_windowMgr.GetWindow(c.window);
        ASSERT_NE(w, nullptr);
        Control(w, 161, c.recorded);
        EXPECT_EQ(Sent(c.sent.empty() ? 1 : c.sent.size()), c.sent) << c.window << " " << c.recorded;
        g_windowMgr.ProcessInput();
        // The window must close exactly when a choice was sent, so the expected packet also
        // decides whether it should be gone.
        EXPECT_EQ(g_windowMgr.GetWindow(c.window) == nullptr, !c.sent.empty())
            << c.window << " " << c.recorded;
        g_windowMgr.DeleteWindow(c.window);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(ItemChoice, StateRecordsRestoreTheListsAndSkipLinesOfAnotherLength) {
    Pump(RepairList({{5, kKnife}, {7, kTunic}}));
    Pump(RefineList({{5, kKnife}, {8, kTunic}}));
    Pump(MakeList({kKnife, kTunic}));
    const struct {
        int window;
        uint16_t begin, line, end;
        uint32_t size;
    } blocks[] = {
        {107, 22150, 22152, 22151, 13}, {111, 22200, 22202, 22201, 8}, {79, 22050, 22052, 22051, 4}};
    for (const auto& b : blocks) {
        UIWindow* w = g_windowMgr.GetWindow(b.window);
        ASSERT_NE(w, nullptr);
        const std::vector<uint8_t> original = w->GetStateRecords();
        // A line one byte short and one byte long before the end record: both skipped.
        std::vector<uint8_t> records(original.begin(), original.end() - 6);
        AppendStateRecord(records, MakeStateRecordFromVector(b.line, std::vector<uint8_t>(b.size - 1, 0x7F)));
        AppendStateRecord(records, MakeStateRecordFromVector(b.line, std::vector<uint8_t>(b.size + 1, 0x7F)));
        records.insert(records.end(), original.end() - 6, original.end());
        // Read before the window is deleted, because the list box goes with it. In all three
        // windows the list box is the first child.
        const std::vector<std::string> shown = Lines(dynamic_cast<UIListBox*>(w->Children().front()));
        g_windowMgr.DeleteWindow(b.window);
        g_windowMgr.ProcessInput();
        UIWindow* again = g_windowMgr.MakeWindow(b.window);
        ASSERT_NE(again, nullptr);
        // Message 123 passes the address of the records and their size in bytes, so the buffer
        // must stay alive and unchanged during the call.
        again->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(records.data()),
                       static_cast<intptr_t>(records.size()), 0, 0);
        EXPECT_EQ(Lines(dynamic_cast<UIListBox*>(again->Children().front())), shown) << b.window;
        // Saving again must give the first bytes back, which shows that the skipped lines left
        // nothing behind and the good ones lost nothing.
        EXPECT_EQ(again->GetStateRecords(), original) << b.window;
    }
}

class Crafting : public ItemChoice {
  protected:
    // Three additive stacks at indexes 10 to 12 with 2, 1 and 3 pieces, and a knife at 5 that is
    // no additive. The tests count on these amounts, so a change here shifts their expected
    // remainders.
    void SetUp() override {
        ItemChoice::SetUp();
        Own(Additive(kEmberShard, 10, 2));
        Own(Additive(kFrostShard, 11, 1));
        Own(Additive(kStarGrit, 12, 3));
        Own(Item(kKnife, 5, true, 5));
    }
    /// The process window for a target, as the list opens it.
    UIMakeTargetProcessWnd* Process(int target) {
        // Message 40 gives the new window its target, which also decides whether it has slots at
        // all.
        auto* w = Make<UIMakeTargetProcessWnd>(80);
        if (w)
            w->SendMsg(nullptr, 40, target, 0, 0, 0);
        return w;
    }
    /// Drags the inventory item at `index` onto the process window's first slot.
    void DropAdditive(UIMakeTargetProcessWnd* w, int index) {
        // The drop point lies in the first slot, but a piece goes to the first free slot: a second
        // additive dropped at the same place lands in slot 1.
        DragFromInventory(index);
        DropOn(*w, 20, w->m_h - 44);
    }
    // An empty slot is known by its empty item name and is reported as 0, so the result shows the
    // order of the pieces and the gaps.
    static std::vector<int> Slots(const UIMakeTargetProcessWnd* w) {
        std::vector<int> ids;
        for (const CItemRecord& r : w->m_materials)
            ids.push_back(r.m_itemName.empty() ? 0 : r.GetItemId());
        return ids;
    }
};

TEST_F(Crafting, TheListOpensTheProcessWindowInItsPlaceOrAsksAtOnceForSomeJobs) {
    Pump(MakeList({kKnife, kTunic}));
    auto* list = dynamic_cast<UIMakeTargetListWnd*>(g_windowMgr.GetWindow(79));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Lines(list->m_listBox), (std::vector<std::string>{"Knife", "Plain Tunic"}));
    // Moves the list away from where it opened, so that the process window can match (300, 200)
    // only by taking over its place.
    list->Move(300, 200);
    Select(list->m_listBox, 1);
    Control(list, 161);
    EXPECT_TRUE(Sent().empty()) << "the additives come first";
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(79), nullptr);
    auto* process = dynamic_cast<UIMakeTargetProcessWnd*>(g_windowMgr.GetWindow(80));
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->m_targetItemId, kTunic);
    EXPECT_EQ(std::make_pair(process->m_x, process->m_y), std::make_pair(300, 200));
    g_windowMgr.DeleteWindow(80);
    g_windowMgr.ProcessInput();

    // With these jobs OK sends the crafting request straight from the list. The packet is the id,
    // the target and six zero bytes, which is three empty additive fields of two bytes each, and
    // no process window opens.
    for (int job : {4054, 4060, 4096}) {
        g_playerState.m_job = job;
        Pump(MakeList({kKnife, kTunic}));
        UIWindow* w = g_windowMgr.GetWindow(79);
        Select(dynamic_cast<UIMakeTargetListWnd*>(w)->m_listBox, 0);
        Control(w, 161);
        EXPECT_EQ(Sent(10), Wire().U16(0x018e).U16(kKnife).Zeros(6).bytes) << job;
        g_windowMgr.ProcessInput();
        EXPECT_EQ(g_windowMgr.GetWindow(80), nullptr) << job;
    }
    Pump(MakeList({kKnife}));
    Control(g_windowMgr.GetWindow(79), 162);
    // Cancel keeps the ten-byte length and sends target 0 with no additives.
    EXPECT_EQ(Sent(10), Wire().U16(0x018e).Zeros(8).bytes);
}

TEST_F(Crafting, AdditivesDroppedFromTheInventoryFillTheSlotsOneElementAtMost) {
    UIMakeTargetProcessWnd* w = Process(kKnife);
    ASSERT_NE(w, nullptr);
    // The rows run in order on one window, so each starts from the slots the last one left. The
    // ember shard uses the one place for an element, so the frost shard is refused; two pieces of
    // star grit then fill slots 1 and 2 and bring its stack from 3 to 1, and the third finds no
    // room.
    const struct {
        const char* what;
        int index;
        std::vector<int> slots;
        int left; ///< what the dragged stack keeps
    } drops[] = {
        {"an element item", 10, {kEmberShard, 0, 0}, 1},
        {"a second element item is refused", 11, {kEmberShard, 0, 0}, 1},
        {"no additive is refused", 5, {kEmberShard, 0, 0}, 1},
        {"star grit", 12, {kEmberShard, kStarGrit, 0}, 2},
        {"star grit again", 12, {kEmberShard, kStarGrit, kStarGrit}, 1},
        {"a full window only ends the drag", 12, {kEmberShard, kStarGrit, kStarGrit}, 1},
    };
    for (const auto& d : drops) {
        DropAdditive(w, d.index);
        EXPECT_EQ(Slots(w), d.slots) << d.what;
        EXPECT_EQ(CountAt(d.index), d.left) << d.what;
        EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << d.what << ": the drag ended";
    }
    // A slot takes a single piece from the dragged stack, whatever the stack holds.
    for (const CItemRecord& r : w->m_materials)
        EXPECT_EQ(r.m_count, 1);

    // Star grit alone fills all three.
    g_windowMgr.DeleteWindow(80);
    g_windowMgr.ProcessInput();
    // A fresh stack of three, enough to fill the slots without an element item, since the limit of
    // one applies to elements and not to star grit.
    Own(Additive(kStarGrit, 13, 3));
    w = Process(kKnife);
    for (int i = 0; i < 3; ++i)
        DropAdditive(w, 13);
    EXPECT_EQ(Slots(w), (std::vector<int>{kStarGrit, kStarGrit, kStarGrit}));
}

TEST_F(Crafting, AnAdditiveTargetTakesNothingYetTheDragEnds) {
    UIMakeTargetProcessWnd* w = Process(kEmberShard);
    ASSERT_NE(w, nullptr);
    DropAdditive(w, 12);
    EXPECT_EQ(Slots(w), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(CountAt(12), 3);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0);
    // The same point hits slot 0 when the target is a knife, so -1 here comes from the target and
    // not from the place.
    EXPECT_EQ(w->GetMaterialSlotAt(20, w->m_h - 44), -1) << "no slots to hit";
}

// Slots start at x 4, 36 and 68, a step of 32, and are 31 pixels wide, which leaves one dead
// column between them: 34 is still slot 0, 35 is none and 36 is slot 1. The strip runs from h - 55
// to h - 33 with both rows included.
TEST_F(Crafting, SlotsAreHitInTheirStripOnly) {
    UIMakeTargetProcessWnd* w = Process(kKnife);
    ASSERT_NE(w, nullptr);
    const int h = w->m_h;
    const struct {
        int x, y, slot;
    } cases[] = {{4, h - 44, 0},  {34, h - 44, 0}, {35, h - 44, -1}, {36, h - 44, 1}, {66, h - 44, 1},
                 {68, h - 44, 2}, {98, h - 44, 2}, {99, h - 44, -1}, {3, h - 44, -1}, {20, h - 56, -1},
                 {20, h - 55, 0}, {20, h - 33, 0}, {20, h - 32, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(w->GetMaterialSlotAt(c.x, c.y), c.slot) << c.x << "," << c.y;
}

TEST_F(Crafting, OkKeepsTheAdditivesTakenCancelAndAnyOtherCloseGiveThemBack) {
    UIMakeTargetProcessWnd* w = Process(kKnife);
    DropAdditive(w, 10);
    DropAdditive(w, 12);
    Control(w, 161);
    // The additives follow the target in slot order, and the unused third slot is sent as 0.
    EXPECT_EQ(Sent(10), Wire().U16(0x018e).U16(kKnife).U16(kEmberShard).U16(kStarGrit).U16(0).bytes);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(80), nullptr);
    // The pieces left the inventory when they were dropped, and OK does not return them: the
    // shards stay at 1 of 2 and the star grit at 2 of 3.
    EXPECT_EQ(CountAt(10), 1);
    EXPECT_EQ(CountAt(12), 2);

    w = Process(kKnife);
    DropAdditive(w, 10);
    DropAdditive(w, 12);
    // With its last piece in a slot the stack has no entry left in the inventory, so the cancel
    // below has to bring the entry back and not just raise a count.
    EXPECT_EQ(CountAt(10), 0) << "the last piece left the list";
    Control(w, 162);
    EXPECT_EQ(Sent(10), Wire().U16(0x018e).Zeros(8).bytes);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(CountAt(10), 1);
    EXPECT_EQ(CountAt(12), 2);

    // Closed by the manager (a map change, the mode's clean-up): the pieces come back too.
    w = Process(kKnife);
    DropAdditive(w, 12);
    EXPECT_EQ(CountAt(12), 1);
    g_windowMgr.DeleteWindow(80);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(CountAt(12), 2);
    // Closing from outside returns the pieces but sends no cancel packet, unlike the Cancel
    // button.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Crafting, AnAdditiveClickedOutGoesBackWhenDroppedOnTheInventory) {
    // The inventory window has to be open, as it is the target of the drop.
    UIWindow* items = g_windowMgr.MakeWindow(8);
    ASSERT_NE(items, nullptr);
    UIMakeTargetProcessWnd* w = Process(kKnife);
    DropAdditive(w, 12);
    DropAdditive(w, 12);
    // x 50 lies in slot 1, which runs from 36 to 66. Clicking a filled slot starts a drag with its
    // piece.
    w->OnLBtnDown(50, w->m_h - 44);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 14);
    EXPECT_EQ(mode->m_dragInfo.m_name, "1000");
    ASSERT_TRUE(DropOn(*items, items->m_w / 2, items->m_h / 2));
    EXPECT_EQ(Slots(w), (std::vector<int>{kStarGrit, 0, 0})) << "one piece, the last slot first";
    // Three pieces less the two dropped in leaves 1, and the one given back makes 2.
    EXPECT_EQ(CountAt(12), 2);
}

TEST_F(Crafting, TheProcessWindowRestoresItsTargetAndSkipsATargetOfAnotherLength) {
    UIMakeTargetProcessWnd* w = Process(kTunic);
    ASSERT_NE(w, nullptr);
    const std::vector<uint8_t> original = w->GetStateRecords();
    g_windowMgr.DeleteWindow(80);
    g_windowMgr.ProcessInput();
    // A valid target record carries four bytes, so one byte less and one more are tried. Both must
    // be skipped whole, leaving the target at 0 instead of a value built from part of the payload.
    for (const size_t size : {3u, 5u}) {
        std::vector<uint8_t> records = MakeStateRecord(22000, nullptr, 0);
        AppendStateRecord(records, MakeStateRecordFromVector(22002, std::vector<uint8_t>(size, 0x11)));
        AppendStateRecord(records, MakeStateRecord(22001, nullptr, 0));
        auto* again = Make<UIMakeTargetProcessWnd>(80);
        again->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(records.data()),
                       static_cast<intptr_t>(records.size()), 0, 0);
        EXPECT_EQ(again->m_targetItemId, 0) << size;
        // The same window then takes the valid records, so a skipped record does not stop a later
        // restore.
        again->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(original.data()),
                       static_cast<intptr_t>(original.size()), 0, 0);
        EXPECT_EQ(again->m_targetItemId, kTunic);
        g_windowMgr.DeleteWindow(80);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(Crafting, TheResultPanelTakesSuccessOnlyWhenReported) {
    auto* r = Make<UIMakeTargetResultWnd>(81);
    ASSERT_NE(r, nullptr);
    r->SendMsg(nullptr, 40, kKnife, 1, 0, 0);
    EXPECT_EQ(r->m_itemId, kKnife);
    EXPECT_EQ(r->m_success, 1);
    // The item changes with each report, but the flag is raised by a success and not lowered by a
    // failure, so it still holds the 1 of the report before.
    r->SendMsg(nullptr, 40, kTunic, 0, 0, 0);
    EXPECT_EQ(r->m_itemId, kTunic);
    EXPECT_EQ(r->m_success, 1) << "a failure report leaves the flag";
    r->SendMsg(nullptr, 6, 161, 0, 0, 0);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(81), nullptr);
}

TEST_F(Crafting, GoldenImages) {
    Pump(RepairList({{5, kKnife}, {7, kTunic}}));
    UIWindow* repair = g_windowMgr.GetWindow(107);
    ASSERT_NE(repair, nullptr);
    // A line is selected so that the picture also covers how the selected row is drawn.
    Select(dynamic_cast<UIItemRepairWnd*>(repair)->m_listBox, 1);
    EXPECT_TRUE(MatchesItemWork("repair_list", *repair));
    UIMakeTargetProcessWnd* w = Process(kKnife);
    // Fills slots 0 and 1 and leaves the third empty, so one picture shows both kinds of slot.
    DropAdditive(w, 10);
    DropAdditive(w, 12);
    EXPECT_TRUE(MatchesItemWork("crafting_process", *w));
}

} // namespace
} // namespace itemwork
