// Merging, taking and reading the item lists: inventory, cart, storage and the NPC trade lists.
#include "StateFixture.h"
#include "data/tables/MapPropertyMgr.h"
#include "state/GameStateItems.h"
#include "state/GameStateMap.h"
#include "state/GameStateShops.h"
#include "state/ItemListOps.h"

#include "replay/ReplayMgr.h"

namespace {

// Adds, removes and reads records in the shared item lists and checks what the lists hold
// afterwards. Inventory, cart and sell entries are matched by their index, purchase lines by the
// item text or, when marked as listed, by the index. The sell list and the trade entries draw on
// the inventory, so their tests put the held item in first. Tests whose cases stand alone clear
// the lists at the start of each case. Window refreshes are observed through spy windows that keep
// the messages they receive.
class ItemLists : public StateTest {};

// The index 7 alone decides that the two records belong together, although their item ids differ.
// The return value is true for a new entry and false for a merge, and the count becomes 3 + 2 = 5
// while the other details of the first record stay.
TEST_F(ItemLists, AMergeAddsOnlyTheCountAndCopiesTheMergeFlags) {
    CItemRecord first = Item(7, 3, 1201);
    first.m_refiningLevel = 4;
    first.SetExtraName("Old name");
    EXPECT_TRUE(g_itemState.AddInventoryItem(first, false));
    CItemRecord second = Item(7, 2, 2301);
    second.m_refiningLevel = 9;
    second.SetExtraName("New name");
    second.m_slot[0] = 4001;
    second.m_mergeFlags[0] = 1;
    second.m_mergeFlags[1] = 2;
    EXPECT_FALSE(g_itemState.AddInventoryItem(second, false));
    CItemRecord out;
    g_itemState.FindInventoryItemByIndex(out, 7);
    EXPECT_EQ(out.m_count, 5);
    EXPECT_EQ(out.m_itemName, "1201");
    EXPECT_EQ(out.m_refiningLevel, 4);
    EXPECT_EQ(out.m_extraName, "Old name");
    EXPECT_EQ(out.m_slot[0], 0);
    EXPECT_EQ(out.m_mergeFlags[0], 1);
    EXPECT_EQ(out.m_mergeFlags[1], 2);
    EXPECT_EQ(g_itemState.GetInventoryCount(), 1);
}

// Taking 7 from 5 drops the entry and keeps no negative count. A negative amount adds: 1 - (-2) =
// 3. Inventory and cart run through the same cases and have to agree.
TEST_F(ItemLists, TakingACountRemovesTheEntryAtZeroOrBelow) {
    struct Case {
        int held, taken, left; // left -1: the entry is gone
    } cases[] = {{5, 5, -1}, {5, 7, -1}, {5, 4, 1}, {5, 0, 5}, {1, -2, 3}};
    for (const Case& c : cases) {
        g_itemState.ClearInventory();
        g_itemState.ClearCart();
        g_itemState.AddInventoryItem(Item(3, c.held), false);
        g_itemState.AddCartItem(Item(3, c.held));
        g_itemState.RemoveInventoryItem(3, c.taken);
        EXPECT_TRUE(g_itemState.RemoveCartItem(3, c.taken));
        CItemRecord inv, cart;
        g_itemState.FindInventoryItemByIndex(inv, 3);
        g_itemState.FindCartItemByIndex(cart, 3);
        // After a search that finds nothing, index and count are 0, which tells a removed entry
        // from one still held.
        EXPECT_EQ(inv.m_index, c.left < 0 ? 0 : 3) << c.held << " - " << c.taken;
        EXPECT_EQ(inv.m_count, c.left < 0 ? 0 : c.left) << c.held << " - " << c.taken;
        EXPECT_EQ(cart.m_count, inv.m_count);
    }
    EXPECT_FALSE(g_itemState.RemoveCartItem(99, 1)) << "no entry: false";
}

TEST_F(ItemLists, EveryReadOutsideTheListGivesAClearedRecord) {
    g_itemState.AddInventoryItem(Item(4, 2), false);
    g_itemState.AddCartItem(Item(4, 2));
    // The lists hold one entry, so position 1 is the first one past the end.
    for (int n : {-1, 1, 1000000}) {
        // The record is filled with nines first, so a read that returned without touching it would
        // be noticed.
        CItemRecord out = Item(9, 9);
        g_itemState.GetInventoryItemAt(out, n);
        EXPECT_EQ(out.m_count, 0) << n;
        EXPECT_EQ(out.m_index, 0) << n;
        EXPECT_TRUE(out.m_itemName.empty()) << n;
        out = Item(9, 9);
        g_itemState.GetCartItemAt(out, n);
        EXPECT_EQ(out.m_count, 0) << n;
        out = Item(9, 9);
        g_shopState.GetCashShopItemAt(out, n, 0);
        EXPECT_EQ(out.m_count, 0) << "tab " << n;
        out = Item(9, 9);
        // Position 1 lies past the end of the one-entry lists but not of the exchange slots, so 10
        // is asked there.
        g_shopState.GetExchangeSlotItem(out, n == 1 ? 10 : n);
        EXPECT_EQ(out.m_count, 0) << "slot " << n;
    }
    CItemRecord out;
    g_itemState.GetInventoryItemAt(out, 0);
    EXPECT_EQ(out.m_index, 4);
    EXPECT_EQ(g_shopState.GetCashShopTabCount(10), 0);
    EXPECT_EQ(g_shopState.GetCashShopTabCount(-1), 0);
}

TEST_F(ItemLists, ReplacingTheNormalItemsKeepsTheEquipmentTypes) {
    // A separate index for each type keeps the 21 records from merging into one.
    for (int type = 0; type <= 20; ++type)
        g_itemState.AddInventoryItem(Item(type + 1, 1, 501, type), false);
    g_itemState.RemoveNormalItems();
    std::vector<int> kept;
    for (int n = 0; n < g_itemState.GetInventoryCount(); ++n) {
        CItemRecord out;
        g_itemState.GetInventoryItemAt(out, n);
        kept.push_back(out.m_type);
    }
    EXPECT_EQ(kept, (std::vector<int>{4, 5, 8, 9, 11, 12, 13, 14, 15}));
    // The second removal takes what the first one left, so no type from 0 to 20 escapes both.
    g_itemState.RemoveEquipmentItems();
    EXPECT_EQ(g_itemState.GetInventoryCount(), 0);
}

TEST_F(ItemLists, ChangesRefreshTheirWindowsAndOnlyOpenOnes) {
    // The vending window (40) opens only on maps that allow vending.
    const bool made = CMapPropertyMgr::CreateInstance();
    // The property has to be set before window 40 is opened, or there would be no cart window to
    // watch.
    CMapPropertyMgr::GetInstance()->SetProperty(g_mapState.m_mapType, 40, 1);
    SpyWindow* inventory = OpenSpyWindow(8);
    SpyWindow* cart = OpenSpyWindow(40);
    // A manager that existed before this test is left alone. The window is already open, so the
    // property is no longer needed.
    if (made)
        CMapPropertyMgr::DestroyInstance();
    ASSERT_NE(cart, nullptr);
    SpyWindow* storage = OpenSpyWindow(33);
    g_itemState.AddInventoryItem(Item(1, 1), true);
    g_itemState.AddInventoryItem(Item(1, 1), false);
    g_itemState.RemoveInventoryItem(42, 1); // no entry: still refreshed
    g_itemState.AddCartItem(Item(1, 1));
    g_itemState.RemoveCartItem(42, 1);
    g_itemState.AddStorageItem(Item(1, 1), false);
    g_itemState.AddStorageItem(Item(1, 1), true);
    g_itemState.RemoveStorageItem(1, 5);
    const std::vector<intptr_t> twice{0, 0};
    for (SpyWindow* w : {inventory, cart, storage}) {
        // The inventory received three calls but shows two refreshes: the two adds differ in their
        // flag, and one of them stays silent.
        EXPECT_EQ(Got(w, 23), twice);
        // The total size shows that no other kind of message arrived either.
        EXPECT_EQ(w->m_msgs.size(), 2u);
    }
    g_itemState.MarkCartItem(1);
    EXPECT_EQ(inventory->m_msgs.size(), 3u) << "marks tell the item windows";
}

// With the replay option at 0 the add still returns true although nothing is stored, so the return
// value does not tell whether the item is in the list.
TEST_F(ItemLists, StorageItemsOfAPlayedReplayNeedItsItemOption) {
    OpenSpyWindow(187); // the playback bar
    CReplayMgr::GetInstance()->header.options[2] = 0;
    EXPECT_TRUE(g_itemState.AddStorageItem(Item(1, 1), true));
    EXPECT_EQ(g_itemState.GetStorageCount(), 0);
    CReplayMgr::GetInstance()->header.options[2] = 1;
    EXPECT_TRUE(g_itemState.AddStorageItem(Item(1, 1), true));
    EXPECT_EQ(g_itemState.GetStorageCount(), 1);
}

// A request that would pass the held 10 is refused whole and not cut down: 6 + 5 = 11 leaves the
// total at 6, and 6 + 4 then fills it exactly. An index that is not held adds nothing.
TEST_F(ItemLists, TheSellListNeverExceedsTheInventory) {
    g_itemState.AddInventoryItem(Item(5, 10), false);
    struct Step {
        int index, count, total; // the sell count of index 5 afterwards
    } steps[] = {{5, 11, 0}, {9, 1, 0}, {5, 6, 6}, {5, 5, 6}, {5, 4, 10}, {5, 1, 10}};
    for (const Step& s : steps) {
        g_itemState.AddSellItem(Item(s.index, s.count));
        EXPECT_EQ(g_itemState.GetSellItemCount(5), s.total) << s.index << " x " << s.count;
    }
    // The accepted 6 and 4 share one line, and index 9 left none behind.
    EXPECT_EQ(g_itemState.GetSellCount(), 1);
}

TEST_F(ItemLists, PurchasesMergeByTextOrByTheirRealIndex) {
    CItemRecord a = Item(0, 2, 501);
    a.m_realPrice = 30;
    g_itemState.AddPurchaseItem(a);
    g_itemState.AddPurchaseItem(Item(77, 1, 501)); // another index, the same text
    g_itemState.AddPurchaseItem(Item(0, 1, 5010)); // a longer text is another item
    EXPECT_EQ(g_itemState.GetPurchaseItemCount("501"), 3);
    EXPECT_EQ(g_itemState.GetPurchaseCount(), 2);
    // The merged line keeps the price of its first record, so all three pieces cost 30.
    EXPECT_EQ(g_itemState.GetPurchaseTotal(), 3 * 30);

    g_itemState.ClearPurchaseList();
    CItemRecord listed = Item(12, 1, 501);
    listed.m_listed = 1;
    g_itemState.AddPurchaseItemByKey(listed);
    CItemRecord sameText = Item(13, 1, 501);
    sameText.m_listed = 1;
    g_itemState.AddPurchaseItemByKey(sameText);         // real index 13: another entry
    // This record is not marked as listed, so its index 99 is ignored and its 4 pieces join the
    // line of index 12, making 1 + 4 = 5.
    g_itemState.AddPurchaseItemByKey(Item(99, 4, 501)); // no real index: matched by text, first entry
    EXPECT_EQ(g_itemState.GetPurchaseCount(), 2);
    EXPECT_EQ(g_itemState.GetPurchaseItemCountByIndex(12), 5);
    // Removal by key takes the line with index 13 and leaves the other one with the same text.
    g_itemState.RemovePurchaseItemByKey(sameText);
    EXPECT_EQ(g_itemState.GetPurchaseCount(), 1);
}

// 2 x 1500000000 passes the signed 32-bit limit, 3 x 1431655765 is exactly the largest unsigned
// 32-bit number, and the last case lies beyond both.
TEST_F(ItemLists, ThePurchaseTotalDoesNotWrapPast32Bits) {
    struct Case {
        int count, price;
        int64_t total;
    } cases[] = {{1, 2147483647, 2147483647},
                 {2, 1500000000, 3000000000},
                 {3, 1431655765, 4294967295},
                 {30000, 1000000, 30000000000}};
    for (const Case& c : cases) {
        g_itemState.ClearPurchaseList();
        CItemRecord r = Item(3, c.count, 501);
        r.m_realPrice = c.price;
        g_itemState.AddPurchaseItem(r);
        EXPECT_EQ(g_itemState.GetPurchaseTotal(), c.total) << c.count << " x " << c.price;
    }
}

// With true, firstValue names an inventory index, and the count of 4 comes from the held record.
// An index that is not held adds no entry.
TEST_F(ItemLists, NpcTradeEntriesFromTheInventoryNeedTheIndex) {
    CItemRecord held = Item(6, 4, 1201);
    held.m_refiningLevel = 7;
    g_itemState.AddInventoryItem(held, false);
    ItemListEntry e;
    e.firstValue = 6;
    e.price = 100;
    e.itemId = "1201";
    g_itemState.AddNpcTradeEntry(e, true);
    e.firstValue = 8;
    g_itemState.AddNpcTradeEntry(e, true); // not held: nothing
    ASSERT_EQ(g_itemState.GetNpcShopCount(), 1);
    EXPECT_EQ(g_itemState.GetNpcShopItemCount(6), 4);
    EXPECT_EQ(g_itemState.GetNpcShopKeyFlag(6), 1);
    // An entry added straight to the shop list needs no held item, and its key flag stays 0.
    e.firstValue = -1;
    g_itemState.AddNpcShopEntry(e, 3, 12);
    EXPECT_EQ(g_itemState.GetNpcShopSecondPrice(-1), 12);
    EXPECT_EQ(g_itemState.GetNpcShopKeyFlag(-1), 0);
}

// The purchase list's weight is what its lines carry, summed without wrapping: 16 bits would
// turn three heavy stacks light, and goods sold out of the shop list weigh as much as before.
TEST_F(ItemLists, ThePurchaseWeightIsTheLinesOwnWeightInFullWidth) {
    struct Line {
        int index, count, weight;
    };
    // 3 x 30000 = 90000 would shrink to 24464 in 16 bits. The last case adds up two lines to
    // 393180000.
    const struct {
        std::vector<Line> lines;
        int64_t weight;
    } cases[] = {
        {{{-1, 5, 12}}, 60},
        {{{3, 3, 30000}}, 90000},
        {{{3, 30000, 6553}, {4, 30000, 6553}}, int64_t(60000) * 6553},
    };
    for (const auto& c : cases) {
        g_itemState.ClearShopLists();
        for (const Line& l : c.lines) {
            CItemRecord r = Item(l.index, l.count, 1201 + l.index);
            r.m_listed = 1;
            state::SecondUnitValue(r) = l.weight;
            g_itemState.AddPurchaseItemByKey(r);
        }
        // With an empty shop list the weight cannot be looked up there and has to come from the
        // purchase lines.
        EXPECT_EQ(g_itemState.GetNpcShopCount(), 0) << "no goods left on the shop list";
        EXPECT_EQ(g_itemState.GetPurchaseSecondTotal(), c.weight);
    }
}

} // namespace
