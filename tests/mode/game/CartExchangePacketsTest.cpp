// The cart and storage lists and their changes, the storage's access answers, the exchange between
// players and the cash shop's lists, from the loopback map server in the protocol's layouts.
#include "ItemPacketFixture.h"
#include "ItemWire.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "state/GameStateItems.h"
#include "state/GameStateMap.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"

namespace {

using namespace itemwire;

class CartExchangePacketsTest : public ItemPacketTest {
  protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        folder.Write("data/msgStringTable.txt",
                     vel::test::NumberedMsgStrings(kMsgStringCount - 1, {{1708, "%s is busy"}}));
        LoadMsgStringTable();
    }
    static Entry Stack(int16_t index, uint16_t itemId, int16_t count) {
        Entry e;
        e.index = index;
        e.itemId = itemId;
        e.count = count;
        e.identified = 1;
        return e;
    }
};

TEST_F(CartExchangePacketsTest, StorageListsOpenTheWindowAndAddWholeEntriesOnly) {
    // A header alone opens the window and says its list changed.
    Receive({List(0x0995, {}, Title(""))});
    ASSERT_NE(WindowMgrSpy::Window(33), nullptr);
    EXPECT_EQ(Msgs(33), std::vector<int>{23});
    EXPECT_EQ(g_itemState.GetStorageCount(), 0);

    // Three entries and five bytes more; then the same index again merges.
    Bytes three = List(0x00a5, {E10(Stack(1, 501, 2)), E10(Stack(2, 502, 3)), E10(Stack(3, 503, 4))});
    three.insert(three.end(), 5, 0xEE);
    three[2] = static_cast<uint8_t>(three.size());
    Receive({three, List(0x01f0, {E18(Stack(1, 501, 5))})});
    EXPECT_EQ(g_itemState.GetStorageCount(), 3);
    EXPECT_EQ(g_itemState.GetStorageItemCount(1), 7);

    // A 24-byte title without its zero and equipment with a gap among its options.
    Entry sword = Distinct();
    sword.index = 9;
    sword.options = {Option{5, 1, 0}, Option{}, Option{7, 3, 0}, Option{}, Option{}};
    Receive({List(0x0a10, {E57(sword)}, Title(std::string(24, 'T')))});
    CItemRecord r;
    g_itemState.FindStorageItem(r, 9);
    EXPECT_EQ(r.m_count, 1);
    ASSERT_EQ(r.m_optionCount, 2);
    EXPECT_EQ(r.m_options[1].id, 7);
}

// A warp that enters the map again leaves nothing of the old map's item lists behind: the storage
// and the cart are asked for anew wherever the player stands next.
TEST_F(CartExchangePacketsTest, EnteringTheMapAgainEmptiesTheStorageAndTheCart) {
    Receive({List(0x0995, {E24(Stack(1, 501, 2))}, Title("Velmor storage")),
             List(0x0993, {E24(Stack(2, 501, 10))})});
    ASSERT_EQ(g_itemState.GetStorageCount(), 1);
    ASSERT_EQ(g_itemState.GetCartCount(), 1);
    const std::string savedMap = g_mapState.m_curMapName;
    g_mapState.m_curMapName = "demo";
    Receive({Wire().U16(0x0091).Text("demo.gat", 16).U16(5).U16(6).bytes});
    g_mapState.m_curMapName = savedMap;
    EXPECT_EQ(g_itemState.GetStorageCount(), 0);
    EXPECT_EQ(g_itemState.GetCartCount(), 0);
}

TEST_F(CartExchangePacketsTest, TheCartFillsChangesAndGoes) {
    Receive({List(0x0993, {E24(Stack(2, 501, 10))}), CartInfo(1, 100, 70, 80000)});
    EXPECT_EQ(g_itemState.GetCartItemCount(2), 10);
    Entry more = Stack(2, 501, 5);
    Receive({CartAdd22(0x01c5, more), TakeOut(0x0125, 2, 3)});
    EXPECT_EQ(g_itemState.GetCartItemCount(2), 12);
    // A count past what an int holds takes the whole stack, never a negative count.
    Receive({TakeOut(0x0125, 2, 0xFFFFFFFF)});
    EXPECT_EQ(g_itemState.GetCartItemCount(2), 0);
    Receive({List(0x0993, {E24(Stack(2, 501, 10))}), Wire().U16(0x012b).bytes});
    EXPECT_EQ(g_itemState.GetCartCount(), 0);

    struct Case {
        uint8_t reason;
        std::vector<std::string> lines;
    } cases[] = {{0, {"m56"}}, {1, {"m221"}}, {2, {}}};
    for (const Case& c : cases) {
        Receive({Wire().U16(0x012c).U8(c.reason).bytes});
        EXPECT_EQ(Lines(), c.lines) << int(c.reason);
    }
}

// The oldest cart entry carries no type: each field after the item id sits one byte earlier.
TEST_F(CartExchangePacketsTest, TheOldestCartEntryReadsItsFieldsWithoutAType) {
    Entry sword = Stack(4, 1201, 1);
    sword.type = 5; // not on the wire: the record keeps type 0
    sword.damaged = 1;
    sword.refine = 7;
    sword.cards = {4001, 0, 0, 255};
    Receive({CartAdd21(sword)});
    CItemRecord r;
    g_itemState.FindCartItemByIndex(r, 4);
    EXPECT_EQ(r.GetItemId(), 1201);
    EXPECT_EQ((std::array<int, 5>{r.m_count, r.m_type, r.m_isIdentified, r.m_isDamaged, r.m_refiningLevel}),
              (std::array<int, 5>{1, 0, 1, 1, 7}));
    EXPECT_EQ((std::array<int, 4>{r.m_slot[0], r.m_slot[1], r.m_slot[2], r.m_slot[3]}),
              (std::array<int, 4>{4001, 0, 0, 255}));
}

// The newer single entries go to the list their packet names: the storage's or the cart's, the
// widest with their options.
TEST_F(CartExchangePacketsTest, SingleEntriesReachTheirOwnList) {
    struct Case {
        uint16_t id;
        bool storage, options;
    } cases[] = {{0x01c5, false, false}, {0x01c4, true, false}, {0x0a0b, false, true}, {0x0a0a, true, true}};
    for (const Case& c : cases) {
        g_itemState.ClearCart();
        g_itemState.ClearStorage();
        Entry e = Stack(6, 1201, 1);
        e.type = 5;
        e.refine = 4;
        e.options[0] = {11, -7, 2};
        Receive({c.options ? CartAdd47(c.id, e) : CartAdd22(c.id, e)});
        CItemRecord r;
        if (c.storage)
            g_itemState.FindStorageItem(r, 6);
        else
            g_itemState.FindCartItemByIndex(r, 6);
        EXPECT_EQ(std::make_tuple(r.GetItemId(), r.m_type, r.m_refiningLevel), std::make_tuple(1201, 5, 4))
            << std::hex << c.id;
        EXPECT_EQ(g_itemState.GetStorageCount(), c.storage ? 1 : 0) << std::hex << c.id;
        EXPECT_EQ(g_itemState.GetCartCount(), c.storage ? 0 : 1) << std::hex << c.id;
        EXPECT_EQ(std::make_pair(int{r.m_options[0].id}, int{r.m_options[0].value}),
                  c.options ? std::make_pair(11, -7) : std::make_pair(0, 0))
            << std::hex << c.id;
    }
}

TEST_F(CartExchangePacketsTest, StorageAccessAnswersRestrictOrLockTheStorage) {
    struct Case {
        int16_t result, value;
        std::vector<std::string> lines;
        int restricted, locked;
    } cases[] = {
        {0, 0, {"m2496"}, 0, 0}, {2, 0, {"m2497"}, 0, 0}, {3, 0, {"m2498"}, 0, 1},
        {1, 5, {}, 1, 0},        {1, 0, {"m2501"}, 1, 0}, {7, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        g_itemState.m_storageRestricted = g_itemState.m_storageLocked = 0;
        Receive({StorageAccess(c.result, c.value)});
        EXPECT_EQ(Lines(), c.lines) << c.result;
        EXPECT_EQ(g_itemState.m_storageRestricted, c.restricted) << c.result;
        EXPECT_EQ(g_itemState.m_storageLocked, c.locked) << c.result;
    }
    Receive({StorageAccess(1, 4), Wire().U16(0x09bf).U16(1).bytes});
    EXPECT_EQ(g_itemState.m_storageRestricted, 0);
    EXPECT_EQ(g_itemState.m_storageRestrictValue, 0);
}

TEST_F(CartExchangePacketsTest, ATradeOpensFillsBothSidesAndEnds) {
    struct Refusal {
        Bytes packet;
        std::string line;
    } refusals[] = {
        {Wire().U16(0x00e7).U8(0).bytes, "m70"},
        {Wire().U16(0x00e7).U8(4).bytes, "m69"},
        {Wire().U16(0x01f5).U8(5).U32(0).U16(0).bytes, "Bryn is busy"},
    };
    mode->m_exchangePartnerName = "Bryn";
    for (const Refusal& r : refusals) {
        Receive({r.packet});
        EXPECT_EQ(Lines(), std::vector<std::string>{r.line});
        EXPECT_EQ(mode->m_isExchanging, 0);
    }

    Receive({Wire().U16(0x01f5).U8(3).U32(150900).U16(42).bytes});
    EXPECT_EQ(mode->m_isExchanging, 1);
    ASSERT_EQ(Msgs(31), std::vector<int>{50});
    EXPECT_EQ(WindowMgrSpy::Window(31)->m_msgs[0].b, 150900);

    // Money: taken from the player's and shown as offered.
    g_walletState.m_money = 1000;
    mode->m_exchangeAddAmount = 300;
    Receive({Wire().U16(0x00ea).U16(0).U8(0).bytes});
    EXPECT_EQ(g_walletState.m_money, 700);
    EXPECT_EQ(g_shopState.m_exchangeMoney, 300);

    // An item: that many leave the inventory for the offer.
    Receive({List(0x0991, {E24(Stack(2, 501, 10))})});
    mode->m_exchangeAddAmount = 4;
    Receive({Wire().U16(0x00ea).U16(2).U8(0).bytes});
    CItemRecord offered;
    g_shopState.GetExchangeSlotItem(offered, 0);
    EXPECT_EQ(offered.m_count, 4);
    CItemRecord left;
    g_itemState.FindInventoryItemByIndex(left, 2);
    EXPECT_EQ(left.m_count, 6);

    // The partner's knife with options, then the partner's money.
    Entry knife = Distinct();
    knife.options = {Option{5, 1, 0}, Option{}, Option{7, 3, 0}, Option{}, Option{}};
    Entry money;
    Receive({PartnerOffer(knife, 1), PartnerOffer(money, 250)});
    CItemRecord theirs;
    g_shopState.GetExchangeOtherSlotItem(theirs, 0);
    EXPECT_EQ(theirs.GetItemId(), 1201);
    EXPECT_EQ(theirs.m_index, -1);
    EXPECT_EQ(theirs.m_optionCount, 2);
    EXPECT_EQ(g_shopState.m_exchangeOtherMoney, 250);

    const size_t before = Msgs(31).size();
    Receive({Wire().U16(0x00ec).U8(0).bytes, Wire().U16(0x00ec).U8(1).bytes, Wire().U16(0x00ec).U8(2).bytes});
    const std::vector<int> msgs = Msgs(31);
    EXPECT_EQ(std::vector<int>(msgs.begin() + static_cast<std::ptrdiff_t>(before), msgs.end()),
              (std::vector<int>{51, 52}));
    Receive({Wire().U16(0x00f0).U8(0).bytes});
    EXPECT_EQ(Lines(), std::vector<std::string>{"m75"});
    EXPECT_EQ(WindowMgrSpy::Window(31), nullptr);

    mode->m_isExchanging = 1;
    Receive({Wire().U16(0x00ee).bytes});
    EXPECT_EQ(mode->m_isExchanging, 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"m74"});
}

// The older partner offer carries no options; a negative count first cancels the trade step.
TEST_F(CartExchangePacketsTest, TheOlderPartnerOfferFillsTheirSideAndANegativeCountCancels) {
    Entry knife = Distinct();
    Entry money;
    Sent();
    Receive({PartnerOffer(knife, 1, false), PartnerOffer(money, 250, false)});
    CItemRecord theirs;
    g_shopState.GetExchangeOtherSlotItem(theirs, 0);
    EXPECT_EQ(std::make_tuple(theirs.GetItemId(), theirs.m_index, theirs.m_count, theirs.m_refiningLevel),
              std::make_tuple(int{knife.itemId}, -1, 1, int{knife.refine}));
    EXPECT_EQ(theirs.m_slot[0], knife.cards[0]);
    EXPECT_EQ(theirs.m_optionCount, 0);
    EXPECT_EQ(g_shopState.m_exchangeOtherMoney, 250);
    EXPECT_TRUE(Sent().empty());
    Receive({PartnerOffer(money, -1, false)});
    EXPECT_EQ(Sent(), (Bytes{0xed, 0x00}));
}

TEST_F(CartExchangePacketsTest, ATradeRequestAsksInItsWindowUnlessTradesAreRefused) {
    Receive({Wire().U16(0x01f4).Text("Bryn", 24).U32(150900).U16(42).bytes});
    ASSERT_EQ(Msgs(32), std::vector<int>{50});
    EXPECT_EQ(WindowMgrSpy::Window(32)->m_msgs[0].b, 150900);
    EXPECT_EQ(mode->m_exchangePartnerName, "Bryn");
    g_windowMgr.RemoveAllWindows();
    // With "/notrade" on, the request is refused at once (0x00E6 with 4) and nothing opens.
    g_cmdSwitches.noTrade = 1;
    Receive({Wire().U16(0x00e5).Text("Tova", 24).bytes});
    g_cmdSwitches.noTrade = 0;
    EXPECT_EQ(WindowMgrSpy::Window(32), nullptr);
    EXPECT_EQ(Sent(3), (Bytes{0xe6, 0x00, 0x04}));
}

TEST_F(CartExchangePacketsTest, ACashShopTabTakesNoMoreEntriesThanThePacketHolds) {
    g_shopState.m_cashShopTabs[8].clear();
    Receive({CashShopTab(500, 8, {{501, 100}, {1201, 250}}), CashShopTab(1, 12, {{501, 1}})});
    const ItemList& tab = g_shopState.m_cashShopTabs[8];
    ASSERT_EQ(tab.size(), 2u);
    EXPECT_EQ(tab.back().m_price, 250);
    EXPECT_EQ(itemfield::BindType(tab.back()), -1) << "tab 8 carries 0xFFFF";
    Receive({Wire().U16(0x09c4).U16(1201).U32(7).bytes});
    EXPECT_EQ(g_shopState.m_cashShopTabs[8].back().m_count, 7);
}

} // namespace
