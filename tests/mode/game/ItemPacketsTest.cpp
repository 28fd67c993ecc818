// The player's item lists, single items gained and lost, equip answers and ground items, from the
// loopback map server in the protocol's layouts.
#include "ItemPacketFixture.h"
#include "ItemWire.h"
#include "RealWindow.h"
#include "Sprites.h"
#include "ZoneWire.h"
#include "actor/Item.h"
#include "app/DataTableHooks.h"
#include "data/tables/ItemTables.h"
#include "data/tables/TableHooks.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "platform/text/Codepage.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "ui/UIRedrawCount.h"
#include "ui/manager/WindowIdTable.h"
#include "world/World.h"

#include <algorithm>

namespace {

using namespace itemwire;

// One bit for each field that a packet layout may carry. A table row joins the bits of its layout,
// and ExpectRecord demands the sent value where the bit is set and the default where it is not.
enum Has : unsigned {
    kCount = 1,
    kWear = 2,
    kCards = 4,
    kExpire = 8,
    kLocation = 16,
    kDamaged = 32,
    kRefine = 64,
    kBind = 128,
    kSprite = 256,
    kExtra = 512,
    kOptions = 1024,
};

class ItemPacketsTest : public ItemPacketTest {
  protected:
    void SetUp() override {
        // The base comes first, since the message table below is written into its folder.
        ItemPacketTest::SetUp();
        // The lines that carry values show them.
        folder.Write("data/msgStringTable.txt",
                     vel::test::NumberedMsgStrings(kMsgStringCount - 1, {{153, "got %s x%d"},
                                                                         {1609, "dropped %s x%d"},
                                                                         {1746, "sold %s x%d for %d"},
                                                                         {2087, "[%s]"}}));
        // The texts written above take effect only once the table is loaded again; numbers without
        // a text of their own keep the plain "m" form.
        LoadMsgStringTable();
    }
    static size_t InvSize() { return g_itemState.m_inventoryList.size(); }
    /// An item sprite of one 8 x 8 picture under `name` in the item sprite folder.
    void WriteItemSprite(const std::string& name) {
        vel::test::SprFile spr;
        spr.indexed.push_back(vel::test::PatternImage(8, 8));
        vel::test::ActFile act;
        // The action file holds one action with one frame and one clip, left at its default
        // values, so it points at the single picture written beside it.
        act.actions.resize(1);
        act.actions[0].push_back({});
        act.actions[0][0].clips.push_back({});
        folder.Write("data/sprite/아이템/" + name + ".spr", spr.Bytes());
        folder.Write("data/sprite/아이템/" + name + ".act", act.Bytes());
    }
    /// The record an entry with these fields gives; what the layout lacks reads 0 (count 1 for
    /// equipment).
    static void ExpectRecord(const CItemRecord& r, const Entry& e, unsigned has, bool equip,
                             const char* what) {
        // The trace puts the layout's name into each failure below, which otherwise would show
        // only the field.
        SCOPED_TRACE(what);
        EXPECT_EQ(r.m_index, e.index);
        EXPECT_EQ(r.GetItemId(), e.itemId);
        EXPECT_EQ(r.m_type, e.type);
        EXPECT_EQ(r.m_isIdentified, e.identified);
        // A layout that carries a count wins. Without one, equipment counts as a single piece, and
        // anything else reads 0.
        EXPECT_EQ(r.m_count, has & kCount ? e.count : equip ? 1 : 0);
        EXPECT_EQ(itemfield::WearState(r), has & kWear ? static_cast<int32_t>(e.wear) : 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.m_slot[i], has & kCards ? e.cards[static_cast<size_t>(i)] : 0);
        EXPECT_EQ(static_cast<uint32_t>(itemfield::ExpireTime(r)), has & kExpire ? e.expire : 0u);
        EXPECT_EQ(static_cast<uint32_t>(r.m_location), has & kLocation ? e.location : 0u);
        EXPECT_EQ(r.m_isDamaged, has & kDamaged ? e.damaged : 0);
        EXPECT_EQ(r.m_refiningLevel, has & kRefine ? e.refine : 0);
        EXPECT_EQ(itemfield::BindType(r), has & kBind ? e.bind : 0);
        EXPECT_EQ(itemfield::SpriteNumber(r), has & kSprite ? e.sprite : 0);
        EXPECT_EQ(itemfield::ExtraFlag(r), has & kExtra ? e.extra : 0);
        // All five options of the entry are expected to survive, so this holds only for entries
        // without an empty option slot.
        EXPECT_EQ(r.m_optionCount, has & kOptions ? 5 : 0);
        if (has & kOptions)
            for (size_t i = 0; i < 5; ++i) {
                EXPECT_EQ(static_cast<uint16_t>(r.m_options[i].id), e.options[i].id);
                EXPECT_EQ(r.m_options[i].value, e.options[i].value);
                EXPECT_EQ(r.m_options[i].param, e.options[i].param);
            }
    }
    // The messages are returned by value, and a window that is not open gives an empty list
    // instead of a null.
    static std::vector<SpyWindow::Msg> WindowMsgs(int id) {
        SpyWindow* w = WindowMgrSpy::Window(id);
        return w ? w->m_msgs : std::vector<SpyWindow::Msg>{};
    }
};

TEST_F(ItemPacketsTest, EveryEntryLayoutFillsTheRecordItCarries) {
    struct Case {
        const char* name;
        uint16_t id;
        // The row points at the function that writes one entry, so the same loop can send each
        // layout under its own packet id.
        Bytes (*entry)(const Entry&);
        unsigned has;
        bool equip;
    } cases[] = {
        {"E10", 0x00a3, E10, kCount | kWear, false},
        {"E18", 0x01ee, E18, kCount | kWear | kCards, false},
        {"E22b", 0x02e8, E22b, kCount | kWear | kCards | kExpire, false},
        {"E22", 0x0900, E22, kCount | kWear | kCards | kExpire | kExtra, false},
        {"E24", 0x0991, E24, kCount | kWear | kCards | kExpire | kExtra, false},
        {"Equip20", 0x00a4, Equip20, kLocation | kDamaged | kRefine | kCards, true},
        {"Equip24", 0x0295, Equip24, kLocation | kDamaged | kRefine | kCards | kExpire, true},
        {"Equip28", 0x02d0, Equip28, kLocation | kDamaged | kRefine | kCards | kExpire | kBind | kSprite,
         true},
        {"E27", 0x0901, E27, kLocation | kDamaged | kRefine | kCards | kExpire | kBind | kSprite | kExtra,
         true},
        {"E31", 0x0992, E31, kLocation | kDamaged | kRefine | kCards | kExpire | kBind | kSprite | kExtra,
         true},
        {"E57", 0x0a0d, E57,
         kLocation | kDamaged | kRefine | kCards | kExpire | kBind | kSprite | kExtra | kOptions, true},
    };
    for (const Case& c : cases) {
        // The check below counts the entries, so what the row before left must go first.
        g_itemState.m_inventoryList.clear();
        Entry e = Distinct();
        // Normal lists keep their wear state; equipment carried (not worn) lands in the inventory.
        if (c.equip)
            e.wear = 0;
        else
            e.type = 3;
        // One packet with one entry; the record found at the entry's index is then compared field
        // by field.
        Receive({List(c.id, {c.entry(e)})});
        ASSERT_EQ(InvSize(), 1u) << c.name;
        ExpectRecord(Inv(e.index), e, c.has, c.equip, c.name);
    }
}

// The flags share a byte in these layouts. Each row sets some and leaves others clear, so a flag
// read from a neighbour's bit shows up as a wrong pair.
TEST_F(ItemPacketsTest, FlagBitsAreReadOneByOne) {
    struct Case {
        uint16_t id;
        Bytes (*entry)(const Entry&);
        uint8_t identified, damaged, extra;
    } cases[] = {
        {0x0991, E24, 1, 0, 0}, {0x0991, E24, 0, 0, 1}, {0x0901, E27, 0, 1, 0},
        {0x0901, E27, 0, 0, 1}, {0x0a0d, E57, 1, 0, 1}, {0x0a0d, E57, 0, 1, 0},
    };
    for (const Case& c : cases) {
        g_itemState.m_inventoryList.clear();
        Entry e;
        e.index = 2;
        e.itemId = 1201;
        // 0x0991 lists normal items, so it gets type 3; the other two ids list equipment and get
        // type 5.
        e.type = c.id == 0x0991 ? 3 : 5;
        e.count = 1;
        e.identified = c.identified;
        e.damaged = c.damaged;
        e.extra = c.extra;
        Receive({List(c.id, {c.entry(e)})});
        const CItemRecord r = Inv(2);
        EXPECT_EQ(r.m_isIdentified, c.identified);
        EXPECT_EQ(r.m_isDamaged, c.damaged);
        EXPECT_EQ(itemfield::ExtraFlag(r), c.extra);
    }
}

TEST_F(ItemPacketsTest, OptionsKeepTheNonEmptySlotsInOrder) {
    Entry e = Distinct();
    e.wear = 0;
    // An id of 0 makes a slot empty, whatever its value: the second slot is dropped despite its
    // 99, and option 7 moves up from place 2 to place 1 with its value and parameter.
    e.options = {Option{5, 10, 1}, Option{0, 99, 9}, Option{7, 30, 3}, Option{}, Option{}};
    Receive({List(0x0a0d, {E57(e)})});
    const CItemRecord r = Inv(e.index);
    ASSERT_EQ(r.m_optionCount, 2);
    EXPECT_EQ(r.m_options[0].id, 5);
    EXPECT_EQ(r.m_options[0].value, 10);
    EXPECT_EQ(r.m_options[1].id, 7);
    EXPECT_EQ(r.m_options[1].value, 30);
    EXPECT_EQ(r.m_options[1].param, 3);
}

TEST_F(ItemPacketsTest, AListReplacesOnlyItsKindAndIgnoresAPartialEntry) {
    Entry potion;
    potion.index = 2;
    potion.itemId = 501;
    potion.type = 0;
    potion.count = 4;
    Entry sword = Distinct();
    sword.wear = 0;
    // The two lists arrive one after the other and both items remain, so the second list has not
    // cleared the first one's kind.
    Receive({List(0x0991, {E24(potion)}), List(0x0992, {E31(sword)})});
    ASSERT_EQ(InvSize(), 2u);

    // A header alone empties the normal items; the equipment stays.
    Receive({List(0x0991, {})});
    EXPECT_EQ(InvSize(), 1u);
    EXPECT_EQ(Inv(sword.index).GetItemId(), 1201);

    // And the other way round.
    Receive({List(0x0991, {E24(potion)}), List(0x0a0d, {})});
    // The sword came with 0x0992 and goes with an empty 0x0A0D: what is replaced depends on the
    // kind of item, not on the packet id that brought it.
    EXPECT_EQ(InvSize(), 1u);
    EXPECT_EQ(Inv(2).m_count, 4);

    // One and a half entries: the half is ignored.
    Bytes half = E24(potion);
    // Half of a 24-byte entry, enough to hold an index and an item id if the handler tried to read
    // it.
    half.resize(12);
    Entry second = potion;
    second.index = 3;
    Receive({List(0x0991, {E24(second), half})});
    // The old potion at index 2 is replaced by the one at index 3, and the cut entry, which names
    // index 2 again, adds nothing.
    EXPECT_EQ(InvSize(), 1u);
    EXPECT_EQ(Inv(3).m_count, 4);
}

TEST_F(ItemPacketsTest, EquipmentGoesToItsSlotOrOnceIntoTheInventory) {
    Entry worn = Distinct();
    worn.index = 3;
    worn.wear = 2;
    Entry carried = Distinct();
    carried.index = 4;
    carried.wear = 0;
    // The carried entry stands twice in the same packet, next to one that is worn at location 2.
    Receive({List(0x0992, {E31(worn), E31(carried), E31(carried)})});
    int slots[3];
    // This turns the location into slot numbers; the first of them is enough to find the item.
    CGameStateEquip::GetEquipSlotIndices(2, slots);
    CItemRecord inSlot;
    g_equipState.GetEquipSlotItem(inSlot, slots[0]);
    EXPECT_EQ(inSlot.m_index, 3);
    EXPECT_TRUE(Inv(3).m_itemName.empty());
    // The same carried entry twice is still one item of count 1.
    EXPECT_EQ(InvSize(), 1u);
    EXPECT_EQ(Inv(4).m_count, 1);
}

TEST_F(ItemPacketsTest, AnActivePetEggThatCannotFeedItselfSwitchesAutoFeedingOff) {
    g_companionState.m_petAutoFeed = 1;
    Entry egg;
    egg.index = 9;
    egg.itemId = 9001;
    egg.type = 7;
    // On an egg the damaged flag tells that its pet is out, which is what makes this egg the
    // active one.
    egg.damaged = 1;
    Receive({List(0x0992, {E31(egg)})});
    EXPECT_EQ(g_companionState.m_petEggIndex, 9);
    // Calling Sent also takes these bytes away, so the check at the end sees only what the later
    // lists caused.
    EXPECT_EQ(Sent(), Wire().U16(0x02d8).U32(2).U32(0).bytes);

    // A pet egg whose pet is not out, or auto feeding off: nothing is sent.
    g_companionState.m_petAutoFeed = 0;
    // Here the pet is out but auto feeding is off; the list further down has it the other way
    // round.
    Receive({List(0x0992, {E31(egg)})});
    egg.damaged = 0;
    g_companionState.m_petAutoFeed = 1;
    Receive({List(0x0992, {E31(egg)})});
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ItemPacketsTest, StorageListsMergeCountsAndTakeAnyTitle) {
    Entry e;
    e.index = 5;
    e.itemId = 501;
    e.type = 0;
    e.count = 3;
    // The same index comes twice with 3 each and gives 6, so storage entries add up where an
    // inventory list replaces. The titles are an empty one and one of 24 characters.
    Receive({List(0x09d2, {E24(e)}, Title("")), List(0x09d2, {E24(e)}, Title(std::string(24, 'T')))});
    EXPECT_EQ(g_itemState.GetStorageItemCount(5), 6);
    EXPECT_NE(WindowMgrSpy::Window(33), nullptr);
    Receive({Wire().U16(0x00f2).U16(6).U16(600).bytes});
    const auto msgs = WindowMsgs(33);
    ASSERT_FALSE(msgs.empty());
    // The storage count packet reaches the window as message 55, with the amount and the limit as
    // its two values.
    EXPECT_EQ(msgs.back().msg, 55);
    EXPECT_EQ(msgs.back().a, 6);
    EXPECT_EQ(msgs.back().b, 600);
}

TEST_F(ItemPacketsTest, ASecondEquipmentViewClosesTheViewWindow) {
    Entry e = Distinct();
    Receive({List(0x0906, {E27(e)}, ViewHead("Mira"))});
    ASSERT_NE(WindowMgrSpy::Window(139), nullptr);
    EXPECT_EQ(g_equipState.m_viewedCharName, "Mira");
    EXPECT_EQ(g_equipState.m_viewedCharValues[0], 11);
    EXPECT_EQ(g_equipState.m_viewedCharValues[1], 99);
    EXPECT_EQ(g_equipState.m_viewedCharValues[8], 66);
    // The packet is the same as the first one; an open window turns it into a close, so the views
    // alternate.
    Receive({List(0x0906, {E27(e)}, ViewHead("Mira"))});
    EXPECT_EQ(WindowMgrSpy::Window(139), nullptr);
}

// Every equipment-view layout reads its entries in its own form: the viewed item keeps its refine
// and cards, and the view window opens with the character's name.
TEST_F(ItemPacketsTest, EveryEquipmentViewLayoutShowsTheViewedItems) {
    struct Case {
        uint16_t id;
        Bytes (*form)(const Entry&);
    } cases[] = {{0x02d7, Equip28}, {0x0859, Equip28}, {0x0906, E27}, {0x0997, E31}, {0x0a2d, E57}};
    for (const Case& c : cases) {
        const Entry e = Distinct();
        Receive({List(c.id, {c.form(e)}, ViewHead("Mira"))});
        ASSERT_NE(WindowMgrSpy::Window(139), nullptr) << std::hex << c.id;
        EXPECT_EQ(g_equipState.m_viewedCharName, "Mira");
        EXPECT_EQ(g_equipState.m_viewedCharValues[1], 99);
        CItemRecord viewed;
        // The slot is not known beforehand, so the search runs over all 16 and stops at item 1201.
        // If none holds it, the comparison below fails on the last slot's record.
        for (int slot = 0; slot < 16 && viewed.GetItemId() != 1201; ++slot)
            g_equipState.GetViewedEquipSlotItem(viewed, slot);
        EXPECT_EQ(
            std::make_tuple(viewed.GetItemId(), viewed.m_refiningLevel, viewed.m_slot[0], viewed.m_slot[3]),
            std::make_tuple(1201, 4, 4001, 4004))
            << std::hex << c.id;
        // Closing the window here also gives the next row a closed window to start from; otherwise
        // its first view would close instead of open.
        Receive({List(c.id, {c.form(e)}, ViewHead("Mira"))});
        EXPECT_EQ(WindowMgrSpy::Window(139), nullptr) << "a second view closes the window";
    }
}

TEST_F(ItemPacketsTest, CartWeightsAreKeptInWholeUnits) {
    Receive({CartInfo(3, 100, 12345, 80009)});
    // The weights arrive in tenths and the remainder is dropped: 12345 becomes 1234 and 80009
    // becomes 8000. The two counts pass unchanged.
    EXPECT_EQ(g_itemState.m_cartValues, (std::array<int, 4>{3, 100, 1234, 8000}));
}

TEST_F(ItemPacketsTest, EveryGainLayoutAddsTheItemAndReportsIt) {
    struct Case {
        const char* name;
        Bytes (*get)(const Entry&, uint8_t);
        unsigned has;
        bool newMark;
    } cases[] = {
        {"0x00A0", Get00A0, kCount | kCards | kLocation | kDamaged | kRefine, false},
        {"0x029A", Get029A, kCount | kCards | kLocation | kDamaged | kRefine | kExpire, false},
        {"0x02D4", Get02D4, kCount | kCards | kLocation | kDamaged | kRefine | kExpire | kBind, true},
        {"0x0990", Get0990, kCount | kCards | kLocation | kDamaged | kRefine | kExpire | kBind, true},
        {"0x0A0C", Get0A0C, kCount | kCards | kLocation | kDamaged | kRefine | kExpire | kBind | kOptions,
         true},
        {"0x0A37", Get0A37,
         kCount | kCards | kLocation | kDamaged | kRefine | kExpire | kBind | kOptions | kExtra | kSprite,
         true},
    };
    for (const Case& c : cases) {
        g_itemState.m_inventoryList.clear();
        // A notice window left from the row before would still hold that row's messages and spoil
        // the exact list compared below.
        g_windowMgr.DeleteWindow(58);
        TakeChat();
        // These ids have nothing to do with the item that arrives; a gain empties the whole list
        // of requests.
        mode->m_pickupRequestIds = {1, 2};
        Entry e = Distinct();
        // The location is cut to 16 bits, so that one expected value serves every layout in the
        // table.
        e.location &= 0xFFFF;
        Receive({c.get(e, 0)});
        const CItemRecord r = Inv(e.index);
        // Equip is false although the item is equipment, because every gain layout carries its own
        // count. The wear bit is in none of the rows, so the wear state must stay 0.
        ExpectRecord(r, e, c.has, false, c.name);
        EXPECT_EQ(itemfield::IsNewItem(r), c.newMark ? 1 : 0) << c.name;
        EXPECT_TRUE(mode->m_pickupRequestIds.empty());
        const auto chat = TakeChat();
        ASSERT_EQ(chat.size(), 1u) << c.name;
        // The count 13 comes from the entry and is shown through the "got %s x%d" text that SetUp
        // installed.
        EXPECT_NE(chat[0].first.find(" x13"), std::string::npos) << chat[0].first;
        EXPECT_EQ(chat[0].second, 0xFFFF00u);
        std::vector<int> msgs;
        for (const SpyWindow::Msg& m : WindowMsgs(58))
            msgs.push_back(m.msg);
        // The order matters as well as the numbers: 76 comes before 36.
        EXPECT_EQ(msgs, (std::vector<int>{76, 36})) << c.name;
        // Message 34 with no sender is kept apart by the spy, as the factory's layout record is.
        ASSERT_NE(WindowMgrSpy::Window(58), nullptr);
        EXPECT_EQ(WindowMgrSpy::Window(58)->m_layoutMsgs.back().msg, 34) << c.name;
    }
}

// The meaning of a result depends on the layout. Result 7 is silent in 0x00A0 but has a line in
// 0x02D4, and result 8 speaks in 0x0990 and 0x0A37 but not in 0x0A0C.
TEST_F(ItemPacketsTest, GainFailuresNameTheirReasonAndUnknownResultsDoNothing) {
    struct Case {
        Bytes (*get)(const Entry&, uint8_t);
        uint8_t result;
        const char* line; ///< null: no line
    } cases[] = {
        {Get00A0, 1, "m53"},   {Get00A0, 2, "m52"},   {Get00A0, 4, "m220"},  {Get00A0, 5, "m279"},
        {Get00A0, 6, "m53"},   {Get00A0, 7, nullptr}, {Get02D4, 7, "m1418"}, {Get02D4, 8, nullptr},
        {Get0990, 8, "m3022"}, {Get0A0C, 8, nullptr}, {Get0A37, 8, "m3022"}, {Get0A37, 9, nullptr},
    };
    for (const Case& c : cases) {
        Receive({c.get(Distinct(), c.result)});
        const auto chat = TakeChat();
        if (!c.line) {
            EXPECT_TRUE(chat.empty()) << int(c.result);
            continue;
        }
        ASSERT_EQ(chat.size(), 1u) << c.line;
        EXPECT_EQ(chat[0].first, c.line);
        // Failures use another colour than the 0xFFFF00 of a gain.
        EXPECT_EQ(chat[0].second, 0xFFu);
    }
    // Checked once after all rows: no failed gain, known or unknown, may have added its item.
    EXPECT_EQ(InvSize(), 0u);
}

TEST_F(ItemPacketsTest, AChangedItemReportsTheDifferenceAndArrowsAreWornAsAmmunition) {
    Entry e;
    e.index = 4;
    e.itemId = 501;
    e.type = 0;
    e.count = 5;
    Receive({Get0990(e, 0)});
    TakeChat();
    e.count = 8;
    // The count in a result 3 packet is the new total and not an addition, so the line reports 8 -
    // 5 = 3 and the stack becomes 8.
    Receive({Get0990(e, 3)});
    const auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_NE(chat[0].first.find(" x3"), std::string::npos) << chat[0].first;
    EXPECT_EQ(Inv(4).m_count, 8);

    Entry arrow;
    arrow.index = 6;
    arrow.itemId = 1750;
    arrow.type = 10;
    arrow.count = 100;
    Receive({Get0A37(arrow, 0)});
    // The test sets no wear value on the entry; the wear state 0x8000 follows from its type 10.
    EXPECT_EQ(itemfield::WearState(Inv(6)), 0x8000);
}

// The rows build on each other: the stack goes from 10 to 8 by the drop of 2 and to 5 by the sale
// of 3. A sale of -1 removes nothing but still writes its line, while a refused drop is silent.
TEST_F(ItemPacketsTest, DropsAndSalesRemoveOnlyAPositiveCount) {
    Entry e;
    e.index = 4;
    e.itemId = 501;
    e.count = 10;
    Receive({Get0990(e, 0)});
    TakeChat();
    struct Case {
        Bytes packet;
        int left;
        size_t lines;
    } cases[] = {
        {DropResult(4, 0), 10, 0}, {DropResult(4, -5), 10, 0},          {DropResult(4, 2), 8, 1},
        {DropResult(9, 2), 8, 0},  {VendingItemSold(4, -1, 100), 8, 1}, {VendingItemSold(4, 3, 100), 5, 1},
    };
    for (Case& c : cases) {
        mode->m_isItemDropPending = 1;
        Receive({c.packet});
        EXPECT_EQ(Inv(4).m_count, c.left);
        EXPECT_EQ(TakeChat().size(), c.lines);
        // 0xAF is the low byte of the drop answer's id. The wait for a drop ends even when the
        // count was refused or the index is not held.
        if (c.packet[0] == 0xaf) {
            EXPECT_EQ(mode->m_isItemDropPending, 0);
        }
    }
}

TEST_F(ItemPacketsTest, ASaleTotalIsNotCutTo32Bits) {
    // 30000 times 100000 is 3000000000, above the signed 32-bit limit of 2147483647; cut to that
    // width it would show as -1294967296. The test adds no item at index 4, so the line does not
    // depend on holding one.
    Receive({VendingItemSold(4, 30000, 100000)});
    const auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_NE(chat[0].first.find("3000000000"), std::string::npos) << chat[0].first;
}

TEST_F(ItemPacketsTest, TheUntradableListStopsAtTheLastWholeNameThatFits) {
    // A name of 15 bytes: 30 whole names and their separators fill 508 bytes.
    ItemDescTable()[501].identifiedName = "Healing Draught";
    // The 2000 ids are far more than the line can hold, so the end of the list is decided by its
    // length limit.
    Receive({NoTradeItems(std::vector<uint16_t>(2000, 501))});
    // The table is global, so the entry goes before the first assertion that could leave the test
    // early.
    ItemDescTable().erase(501);
    const auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 1u);
    const std::string& line = chat[0].first;
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line.front(), '[');
    EXPECT_EQ(line.back(), ']') << "the list reaches the chat whole";
    // Whole names up to 511 bytes, well beyond one chat line's 255.
    const std::string name = "Healing Draught", list = line.substr(1, line.size() - 2);
    // Each name but the last is followed by two separator characters, so adding 2 makes the length
    // a multiple of 17: (508 + 2) / 17 = 30.
    const size_t names = (list.size() + 2) / (name.size() + 2);
    EXPECT_EQ(list.size(), names * (name.size() + 2) - 2);
    EXPECT_LE(list.size(), 511u);
    // With 508 bytes used, another name and separator would need 525.
    EXPECT_GT(list.size() + name.size() + 2, 511u) << "one more name would not fit";
    EXPECT_GT(list.size(), 255u);
}

TEST_F(ItemPacketsTest, AGroundItemSentTwiceIsOneObjectUntilItVanishes) {
    // Entering the map may already have put objects into the list, so the checks below count from
    // here.
    const size_t objects = mode->m_world->m_objectList.size();
    Receive(
        {GroundEntry(900, 501, 5, 12, 3), GroundDrop(900, 501, 5, 12, 3), GroundDrop2(901, 502, 6, 12, 1)});
    ASSERT_EQ(mode->m_world->m_itemList.size(), 2u);
    EXPECT_EQ(mode->m_world->m_objectList.size(), objects + 2);
    CItem* item = mode->m_world->FindGroundItem(900);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_itemId, 501);
    // The object was first made by the entry packet; the drop packet for the same id leaves it
    // falling and makes no second one.
    EXPECT_EQ(item->m_isFalling, 1);
    mode->m_pickupRequestIds = {901, 900, 900};
    Receive({GroundVanish(900)});
    EXPECT_EQ(mode->m_world->FindGroundItem(900), nullptr);
    // One vanish takes one request of that id: of the two for 900 the second stays, and 901 is
    // untouched.
    EXPECT_EQ(mode->m_pickupRequestIds, (std::list<int>{901, 900}));
    EXPECT_EQ(mode->m_world->m_objectList.size(), objects + 1);
}

// An item next to the player clicked twice asks the server once: the game mode keeps the items
// asked for until an item arrives (or the item leaves the map), so a second click sends nothing.
TEST_F(ItemPacketsTest, AGroundItemClickedTwiceIsAskedForOnce) {
    // The folder's fallback apple, so that the item is drawn and can be pointed at.
    WriteItemSprite("사과");
    Receive({GroundEntry(900, 7777, 5, 12, 1)}); // beside the player on (4, 12)
    ASSERT_NE(mode->m_world->FindGroundItem(900), nullptr);
    // The item has to be drawn once before the pointer can find it.
    Frame();
    // What was sent up to here is thrown away, so that only the clicks are counted.
    Sent();
    const auto click = [this] {
        Frame(1000); // not a double click
        PointAt(5, 12);
        Left(true);
        Frame();
        Left(false);
        // The extra frames leave the game time to act on the click before its packets are looked
        // for.
        for (int i = 0; i < 10; ++i)
            Frame();
    };
    const Bytes pickUp = Wire().U16(0x0362).U32(900).bytes;
    // A click may send other packets too, so the request is searched for in the byte stream and
    // its occurrences are counted, instead of comparing the whole stream.
    const auto pickUps = [&pickUp](const Bytes& sent) {
        size_t n = 0;
        for (auto at = sent.begin();
             (at = std::search(at, sent.end(), pickUp.begin(), pickUp.end())) != sent.end(); ++at)
            ++n;
        return n;
    };
    click();
    EXPECT_EQ(pickUps(Sent()), 1u);
    // The item is still on the ground, so only the remembered request keeps this click from
    // sending.
    click();
    EXPECT_EQ(pickUps(Sent()), 0u) << "asked already";
    // The server's answer to a pick-up (here a refusal) forgets the items asked: a click asks again.
    Entry refused;
    refused.itemId = 7777;
    // Result 6 is a refusal, so no item arrives, and the list of requests is emptied all the same.
    Receive({Get00A0(refused, 6)});
    ClearWindows(); // the refusal's chat line opened the chat over the pointer
    click();
    EXPECT_EQ(pickUps(Sent()), 1u);
}

// A ground item is drawn from the item folder under its identified resource name; an id with no
// description is drawn as the folder's fallback apple rather than as nothing.
TEST_F(ItemPacketsTest, AGroundItemIsDrawnByItsResourceNameOrTheApple) {
    using plat::codepage::K;
    // The destructor removes the description from the global table even when an assertion returns
    // early.
    struct Forget {
        ~Forget() { ItemDescTable().erase(501); }
    } forget;
    ItemDescTable()[501].identifiedResName = "red_draught";
    ItemDescTable()[501].unidentifiedResName = "flask";
    // The unidentified name gets a sprite too, so a wrong choice between the two names would show
    // as "flask" and not hide behind the apple.
    for (const std::string name : {"red_draught", "flask", "사과"})
        WriteItemSprite(name);
    Receive({GroundEntry(900, 501, 5, 12, 1), GroundEntry(901, 7777, 6, 12, 1)});
    CItem* known = mode->m_world->FindGroundItem(900);
    CItem* unknown = mode->m_world->FindGroundItem(901);
    ASSERT_NE(known, nullptr);
    ASSERT_NE(unknown, nullptr);
    // The source text is converted with K before comparing, because the names in the game are in
    // the code page's bytes.
    EXPECT_EQ(known->GetSprName(), K("sprite\\아이템\\red_draught.spr"));
    EXPECT_EQ(known->GetActName(), K("sprite\\아이템\\red_draught.act"));
    EXPECT_EQ(unknown->GetSprName(), K("sprite\\아이템\\사과.spr"));
    EXPECT_EQ(unknown->GetActName(), K("sprite\\아이템\\사과.act"));
}

TEST_F(ItemPacketsTest, EquipAndTakeOffAnswersMoveTheItem) {
    Entry e = Distinct();
    e.wear = 0;
    e.location = 2;
    Receive({List(0x0992, {E31(e)})});
    // In this answer 0 means success. The item leaves the inventory for its slot and takes the
    // sprite number 1234 from the answer.
    Receive({EquipAck(static_cast<uint16_t>(e.index), 2, 1234, 0)});
    int slots[3];
    CGameStateEquip::GetEquipSlotIndices(2, slots);
    CItemRecord inSlot;
    g_equipState.GetEquipSlotItem(inSlot, slots[0]);
    EXPECT_EQ(inSlot.m_index, e.index);
    EXPECT_EQ(itemfield::SpriteNumber(inSlot), 1234);
    EXPECT_TRUE(Inv(e.index).m_itemName.empty());

    Receive({TakeOffAck(static_cast<uint16_t>(e.index), 2, 0)});
    // The record still holds the worn item from the read above, so an empty name proves that the
    // read of the emptied slot has overwritten it.
    g_equipState.GetEquipSlotItem(inSlot, slots[0]);
    EXPECT_TRUE(inSlot.m_itemName.empty());
    EXPECT_EQ(Inv(e.index).GetItemId(), 1201);

    TakeChat();
    // Four answers give three lines: the last one, result 3, has no text and stays silent.
    Receive({EquipAck(1, 2, 0, 1), EquipAck(1, 2, 0, 2), TakeOffAck(1, 2, 1), EquipAck(1, 2, 0, 3)});
    const auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 3u);
    EXPECT_EQ(chat[0].first, "m1953");
    EXPECT_EQ(chat[1].first, "m372");
    EXPECT_EQ(chat[2].first, "m1953");
}

TEST_F(ItemPacketsTest, AViewedCostumeFillsTheViewedExtraSlotsAndNotTheEquipment) {
    Entry worn = Distinct();
    Entry costume = Distinct();
    costume.index = 8;
    costume.itemId = 1202;
    // The location decides where a viewed item goes: 0x400 leads to the extra slots, while the
    // entry from Distinct stays in the normal ones.
    costume.location = 0x400;
    costume.wear = 0x400;
    Receive({List(0x0906, {E27(worn), E27(costume)}, ViewHead("Mira"))});
    // This counts the slots that hold the item in one of the two viewed sets, so a copy in the
    // wrong set is found as well as a missing one.
    auto holds = [](bool extra, int itemId) {
        int found = 0;
        for (int slot = 0; slot < 16; ++slot) {
            CItemRecord r;
            extra ? g_equipState.GetViewedExtraEquipSlotItem(r, slot)
                  : g_equipState.GetViewedEquipSlotItem(r, slot);
            found += r.GetItemId() == itemId ? 1 : 0;
        }
        return found;
    };
    EXPECT_EQ(holds(true, 1202), 1) << "the costume on the head sits in one extra slot";
    EXPECT_EQ(holds(false, 1202), 0);
    // At least one and not exactly one, since the worn item may fill more than one slot.
    EXPECT_GE(holds(false, 1201), 1);
    EXPECT_EQ(holds(true, 1201), 0);
}

// The notice of a gained item made by a character whose name the client has not heard yet says so,
// asks the server, and draws again with the name when it comes: once, not every frame.
TEST_F(ItemPacketsTest, AGainedItemsNoticeDrawsTheMakersNameWhenItArrives) {
    constexpr uint32_t kMaker = 150777;
    // This is a copy of the hooks, put back at the end because the install below changes the
    // global ones.
    const TableHooks saved = GetTableHooks();
    InstallDataTableHooks();
    RegisterWindowClasses();
    // Window 58 has to be the real one, since the test counts its redraws.
    windowMgr.m_makeWindow = [](int id) { return id == 58 ? MakeRealWindow(58) : nullptr; };
    Entry e;
    e.index = 3;
    e.itemId = 1201;
    e.type = 5;
    e.identified = 1;
    e.count = 1;
    e.location = 2;
    // The maker's id is split over the last two card slots, low half first: 150777 becomes 19705
    // and 2, as 2 * 65536 + 19705 = 150777.
    e.cards = {254, 0, static_cast<uint16_t>(kMaker & 0xFFFF), static_cast<uint16_t>(kMaker >> 16)};
    Receive({Get00A0(e, 0)});
    EXPECT_EQ(Sent(), nettest::Wire().U16(0x0369).U32(kMaker).bytes) << "the maker's name is asked for";
    UIWindow* notice = g_windowMgr.GetWindow(58);
    ASSERT_NE(notice, nullptr);
    Frame();
    // The number of draws so far is only a starting point; the checks below look at how it grows.
    const int drawn = GetRedrawCount(notice);
    ASSERT_GT(drawn, 0);
    // A window that waits for a name stands in the manager's list of references, and leaves it
    // once it has been drawn with the name.
    const auto waiting = [&] {
        const auto& refs = g_windowMgr.m_windowRefs;
        return std::find(refs.begin(), refs.end(), notice) != refs.end();
    };
    EXPECT_TRUE(waiting()) << "drawn with the stand-in for an unknown maker";
    Frame();
    EXPECT_EQ(GetRedrawCount(notice), drawn) << "nothing new to draw";

    // The name answer itself does not draw; the next frame does, which raises the count by exactly
    // one.
    Receive({zonewire::CharName(kMaker, "Brann")});
    Frame();
    EXPECT_EQ(GetRedrawCount(notice), drawn + 1);
    EXPECT_FALSE(waiting()) << "drawn with the maker's name";
    Frame();
    EXPECT_EQ(GetRedrawCount(notice), drawn + 1) << "drawn once with the name";
    windowMgr.m_makeWindow = nullptr;
    GetTableHooks() = saved;
}

} // namespace
