// Player-shop lists, the mirror candidates, the exchange offer and the mail attachments.
#include "StateFixture.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"

namespace {

// Drives the shop, exchange and attachment lists of the global state objects and checks both their
// contents and what the open windows are told. Spy windows stand in for the real ones and record
// each message they get; message 23 is the refresh the tests count. Items are made by an entry
// index, a count and, where it matters, an item id. Entries are mostly matched by index, but a
// store's offer is matched with the inventory by item id.
class ShopLists : public StateTest {};

TEST_F(ShopLists, SetUpEntriesMergeForVendingAndStayOnceForABuyingStore) {
    SpyWindow* vending = OpenSpyWindow(41);
    SpyWindow* buying = OpenSpyWindow(174);
    struct Step {
        bool buyingStore;
        int index, count;
        bool appended;
        int countAfter;
    } steps[] = {
        {false, 1, 2, true, 2}, {false, 1, 3, false, 5}, {true, 2, 4, true, 4}, {true, 2, 9, false, 4}};
    // The result tells whether a new entry was appended, not whether the call had an effect: the
    // second vending step returns false and still raises the count from 2 to 5. For the buying
    // store false means that the 4 is left alone.
    for (const Step& s : steps) {
        EXPECT_EQ(g_shopState.AddShopSetupItem(Item(s.index, s.count), s.buyingStore), s.appended);
        EXPECT_EQ(g_shopState.GetShopSetupItemCount(s.index), s.countAfter);
    }
    EXPECT_EQ(Got(vending, 23).size(), 2u);
    EXPECT_EQ(buying->m_msgs.size(), 1u) << "a buying-store duplicate changes nothing and refreshes nothing";
}

TEST_F(ShopLists, TakingAVendingEntryOutTellsItsPosition) {
    SpyWindow* vending = OpenSpyWindow(41);
    for (int index : {10, 11, 12})
        g_shopState.AddShopSetupItem(Item(index, 2), false);
    // Drops the refreshes caused by the three additions, so that only those of the take calls are
    // counted.
    vending->m_msgs.clear();
    EXPECT_TRUE(g_shopState.TakeShopSetupItem(Item(11, 1), false));
    EXPECT_TRUE(g_shopState.TakeShopSetupItem(Item(11, 1), false));
    EXPECT_FALSE(g_shopState.TakeShopSetupItem(Item(99, 1), false));
    // Entry 11 holds 2 and needs two calls to disappear. It stood second, and the single 2 matches
    // that position counted from 1; the other refreshes carry 0.
    EXPECT_EQ(Got(vending, 23), (std::vector<intptr_t>{0, 2, 0}));
    EXPECT_EQ(vending->m_msgs.size(), 3u);
    EXPECT_EQ(g_shopState.GetShopSetupCount(), 2);

    SpyWindow* buying = OpenSpyWindow(174);
    g_shopState.AddShopSetupItem(Item(20, 5), true);
    EXPECT_TRUE(g_shopState.TakeShopSetupItem(Item(20, 1), true));
    EXPECT_EQ(g_shopState.GetShopSetupItemCount(20), 0) << "a buying store takes the whole entry";
    EXPECT_EQ(Got(buying, 23).back(), 0);
}

TEST_F(ShopLists, BuyingStoreCandidatesAreTheStoresWantedItemsNotInTheSwapSet) {
    // Of the four wanted items only 501 passes every test: 502 has the price -1, 503 is not
    // offered by the browsed store, and 504 is in the swap set.
    g_shopState.m_buyingStoreItemIds = {501, 502, 503, 504};
    g_itemState.AddInventoryItem(Item(1, 5, 501), false);
    g_itemState.AddInventoryItem(Item(2, 5, 502), false);
    g_itemState.AddInventoryItem(Item(3, 5, 503), false);
    g_itemState.AddInventoryItem(Item(4, 5, 504), false);
    g_itemState.AddInventoryItem(Item(5, 5, 999), false); // not wanted by any buying store
    g_equipState.m_swapExtraEquipSlots[4] = Item(4, 1, 504);
    auto offer = [](int itemId, int price) {
        CItemRecord r = Item(itemId, 1, itemId); // the store's own entry numbers
        r.m_price = price;
        g_shopState.AddShopItem(r);
    };
    offer(501, 70);
    offer(502, -1); // not bought
    offer(504, 80);
    g_shopState.FilterShopCandidatesByBrowsedStore();
    ASSERT_EQ(g_shopState.GetShopCandidateCount(), 1);
    CItemRecord out;
    g_shopState.GetShopCandidateAt(out, 0);
    // The candidate keeps the inventory's index 1, not the store's entry number 501; only the
    // price is taken from the offer, into both price fields.
    EXPECT_EQ(out.m_index, 1);
    EXPECT_EQ(out.m_price, 70);
    EXPECT_EQ(out.m_realPrice, 70);
}

TEST_F(ShopLists, TheExchangeOfferFillsTenSlotsAndCancelFreesThem) {
    SpyWindow* exchange = OpenSpyWindow(31);
    for (int i = 0; i < 10; ++i)
        g_shopState.AddExchangeItem(Item(i + 1, 1));
    g_shopState.AddExchangeItem(Item(3, 2));  // merged
    g_shopState.AddExchangeItem(Item(50, 1)); // no free slot: dropped
    EXPECT_EQ(Got(exchange, 23).size(), 12u) << "each call refreshes, also a dropped one";
    EXPECT_TRUE(g_shopState.IsExchangeFull());
    EXPECT_EQ(g_shopState.FindExchangeSlot(3), 2);
    // Slots are counted from 0, so index 3 sits in slot 2, and merging gives 1 + 2 = 3.
    EXPECT_EQ(g_equipState.m_exchangeSlots[2].m_count, 3);
    EXPECT_EQ(g_shopState.FindExchangeSlot(50), -1);
    g_shopState.CancelExchange();
    EXPECT_EQ(g_shopState.CountExchangeItems(), 0);
    EXPECT_EQ(g_shopState.FindExchangeSlot(3), -1);
    // Whether a slot is taken is not told by its item data, which survives the cancel; ask
    // FindExchangeSlot or CountExchangeItems instead.
    EXPECT_EQ(g_equipState.m_exchangeSlots[2].m_index, 3) << "the item data remains";
}

TEST_F(ShopLists, AttachmentsGoBackToTheInventoryAndStay) {
    OpenSpyWindow(8);
    g_itemState.AddInventoryItem(Item(7, 1), false);
    g_shopState.AddAttachment(Item(7, 4));
    g_shopState.PutAttachment(Item(8, 2));
    g_shopState.PutAttachment(Item(8, 2)); // no merging
    EXPECT_EQ(g_shopState.CountAttachments(), 3);
    g_shopState.ReturnAttachments();
    EXPECT_EQ(g_itemState.GetInventoryCount(), 2);
    EXPECT_EQ(g_itemState.GetCartCount(), 0);
    CItemRecord out;
    g_itemState.FindInventoryItemByIndex(out, 8);
    // The two attachments of index 8 were kept apart in the list but merge on their way into the
    // inventory: 2 + 2 = 4.
    EXPECT_EQ(out.m_count, 4);
    EXPECT_EQ(g_shopState.CountAttachments(), 3) << "the attachments stay until cleared";
    g_shopState.ClearAttachments();
    EXPECT_EQ(g_shopState.CountAttachments(), 0);
}

TEST_F(ShopLists, OwnShopSalesNameTheSoldItem) {
    g_shopState.AddMyShopItem(Item(3, 10, 1201));
    g_shopState.AddMyShopItem(Item(4, 1, 2301));
    CItemRecord sold;
    sold.m_index = 3;
    sold.m_count = 4;
    // The argument works in both directions: index and count go in, and the name of the sold item
    // is written back. The stock falls from 10 to 6.
    g_shopState.SubtractMyShopItem(sold);
    EXPECT_EQ(sold.m_itemName, "1201");
    CItemRecord out;
    g_shopState.FindMyShopItemByIndex(out, 3);
    EXPECT_EQ(out.m_count, 6);
    CItemRecord bought;
    bought.SetItemId(2301);
    g_shopState.SubtractMyShopItemById(bought, 1);
    // Selling the only 2301 removes its entry, so one entry remains; the count is of entries, not
    // of pieces.
    EXPECT_EQ(g_shopState.GetMyVendingCount(), 1);
    EXPECT_FALSE(g_shopState.IsCashShopItem(1201));
    g_shopState.AddCashShopItem(3, Item(0, 1, 1201));
    EXPECT_FALSE(g_shopState.IsCashShopItem(1201)) << "only tab 9 counts";
    g_shopState.AddCashShopItem(9, Item(0, 1, 1201));
    EXPECT_TRUE(g_shopState.IsCashShopItem(1201));
}

} // namespace
