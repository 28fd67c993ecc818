// What the shop, market, cash-shop, buying-store and feeding packets leave in the
// game state and hand their windows, and the storage lists' title, from the loopback map server
// through the real pump.
#include "ItemWire.h"
#include "NpcWire.h"
#include "ZonePacketFixture.h"
#include "app/ClientInfo.h"
#include "data/tables/ItemRecord.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/windows/shop/UIParaResultWnd.h"
#include "platform/registry/Registry.h"
#include "platform/time/Time.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/storage/ItemStoreWnds.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace npcwire;

// Feeds shop, market, buying-store, feeding and storage packets through the pump and then reads
// the global shop, item, wallet and companion states and the windows they were handed to. The
// fixture supplies real windows for the market result and the item storage, whose contents are
// inspected; for other ids it returns null and the spy manager's own window records the messages.
// Many tables are cumulative: a case that must change nothing expects the values of the case
// before it, so their order matters. The message hook on CGameMode is static and is cleared after
// each test.
class ShopStatePacketsTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        // Returning null does not mean that no window opens: window 174 still comes into being in
        // the buying-store test. The two real classes are needed because the tests cast to them
        // and read their members.
        windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id == 256)
                return std::make_unique<UIParaResultWnd>();
            if (id == UIItemStoreWnd::kWindowId)
                return std::make_unique<UIItemStoreWnd>();
            return nullptr;
        };
    }
    void TearDown() override {
        // A test may have hooked in a lambda that refers to its own local vector, which is gone by
        // now. The hook is therefore dropped before the base class tears down, so that no late
        // message can reach it.
        CGameMode::s_onMsg = nullptr;
        ZonePacketTest::TearDown();
    }
    /// Limited-sale goods of the cash shop's eighth tab, as its list leaves them.
    static void ListLimitedSale(int itemId) {
        CItemRecord r;
        r.m_type = 4;
        r.m_index = -1;
        r.SetItemId(itemId);
        r.m_price = r.m_realPrice = 1200;
        // -1 marks goods listed but not on sale; the sale's start turns it into 8 and its end
        // brings -1 back. The index is -1 as well, so a test can see that the sale leaves it
        // alone.
        itemfield::CashTab(r) = -1;
        g_shopState.AddCashShopItem(8, r);
    }
};

TEST_F(ShopStatePacketsTest, CashShopPacketsKeepTheBalancesTheyReport) {
    // Results 0 and 8 both bring new balances. Results 3 and 12 carry other numbers (1 and 1, 2
    // and 2) that must be ignored, so those cases repeat the 240 and 30 left by the one before.
    struct Case {
        const char* what;
        std::vector<uint8_t> packet;
        int cash, free;
    } cases[] = {
        {"the shop's list", CashShopList(300, 40, {{50, 50, 0, 501}}), 300, 40},
        {"a purchase", CashBuyResult(250, 40, 0), 250, 40},
        {"a purchase whose price changed", CashBuyResult(240, 30, 8), 240, 30},
        {"a refused purchase", CashBuyResult(1, 1, 3), 240, 30},
        {"a result without a line", CashBuyResult(2, 2, 12), 240, 30},
    };
    for (const Case& c : cases) {
        Receive({c.packet});
        EXPECT_EQ(std::make_pair(g_walletState.m_cashPoint, g_walletState.m_freeCashPoint),
                  std::make_pair(c.cash, c.free))
            << c.what;
    }
    // The purchase results must leave the goods list alone: the one item from the first packet is
    // still there.
    EXPECT_EQ(g_itemState.GetNpcShopCount(), 1);
}

TEST_F(ShopStatePacketsTest, APartnerPortalAccountGetsANoticeInsteadOfTheCashShop) {
    // The packet is the one the balance test accepts, so this option alone makes the difference.
    // Balances, goods, window and the mode's talking flag must all stay untouched.
    g_optionState.m_channelCopID = 1;
    Receive({CashShopList(300, 40, {{50, 50, 0, 501}})});
    const auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].second, 0x0000FFu);
    EXPECT_EQ(g_itemState.GetNpcShopCount(), 0);
    EXPECT_EQ(g_walletState.m_cashPoint, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(22), nullptr);
    EXPECT_EQ(mode->m_isNpcTalking, 0);
}

TEST_F(ShopStatePacketsTest, TheMarketResultWindowTakesEachEntryWithItsCount) {
    // After the result byte an entry is an item id, a 16-bit count and a 32-bit price, 8 bytes in
    // all: three of 501 at 50 and one of 1201 at 900. The window's total is then 3 * 50 + 900 =
    // 1050.
    Receive({Wire().U16(0x09d7).U16(0).U8(1).U16(501).U16(3).U32(50).U16(1201).U16(1).U32(900).WithLength()});
    auto* w = dynamic_cast<UIParaResultWnd*>(g_windowMgr.GetWindow(256));
    ASSERT_NE(w, nullptr);
    using Line = std::tuple<std::string, int, int, int, int, int>;
    // The list is read anew at each call, so the same lambda serves after the second packet, as
    // long as the window behind w is not replaced.
    auto lines = [w] {
        std::vector<Line> out;
        for (const CItemRecord& r : w->m_itemList)
            out.emplace_back(r.m_itemName, r.m_count, r.m_price, r.m_realPrice, r.m_index, r.m_isIdentified);
        return out;
    };
    EXPECT_EQ(lines(), (std::vector<Line>{{"501", 3, 50, 50, -1, 1}, {"1201", 1, 900, 900, -1, 1}}));
    EXPECT_EQ(w->m_h, 120);
    EXPECT_EQ(w->m_totalText->m_fullText, "Total : 1,050 Diru");
    EXPECT_TRUE(Texts().empty());
    // A failed purchase says so; a partial entry is not handed on.
    Receive({Wire().U16(0x09d7).U16(0).U8(0).U16(502).U16(1).WithLength()});
    // The failed result held an id and a count but no price, 4 of an entry's 8 bytes, so the
    // window keeps the two lines of the first packet.
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(3043)});
}

TEST_F(ShopStatePacketsTest, LimitedSalesMarkTheirGoodsAndTheirEnd) {
    // A sale's start remembers the tab for the cash shop's next opening.
    plat::Registry::SetFolder(folder.Path() + "/registry");
    // A fixed clock makes the end of the sale predictable: 500000 + 90 * 1000 = 590000
    // milliseconds.
    plat::SetManualClock(true, 500000);
    ListLimitedSale(501);
    // The second item is the control: it must keep its -1 when the sale of 501 starts.
    ListLimitedSale(502);
    Receive({CashSaleStarted(501, 90)});
    // The pointer is used again after the sale has ended, so the entry has to be changed in place
    // and neither removed nor listed anew.
    const CItemRecord* sale = g_shopState.FindCashShopItem(8, 501);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(itemfield::CashTab(*sale), 8);
    EXPECT_EQ(static_cast<uint32_t>(itemfield::SaleEndTime(*sale)), 590000u);
    EXPECT_EQ(sale->m_index, -1);
    EXPECT_EQ(sale->m_count, -1) << "the stock left is not known yet";
    EXPECT_EQ(itemfield::CashTab(*g_shopState.FindCashShopItem(8, 502)), -1);
    plat::Registry key;
    uint32_t tab = 0;
    ASSERT_TRUE(key.Open(plat::Registry::LocalMachine, g_setupKey + "\\Orbcoin"));
    EXPECT_TRUE(key.QueryDword("CASH_CATEGORY", tab));
    EXPECT_EQ(tab, 8u);
    Receive({CashSaleEnded(501)});
    EXPECT_EQ(itemfield::CashTab(*sale), -1);
    // A sale of goods the tab does not list still tells the chat.
    TakeChat();
    Receive({CashSaleStarted(777, 10), CashSaleEnded(777)});
    EXPECT_EQ(Texts().size(), 2u);
    // The manual clock is process-wide and must be switched off for later tests.
    plat::SetManualClock(false, 0);
}

TEST_F(ShopStatePacketsTest, ABlockedBuyingStoreGrantOnlyClosesTheVendingShop) {
    std::vector<int> sent;
    CGameMode::s_onMsg = [&](int msg, intptr_t, intptr_t, intptr_t) { sent.push_back(msg); };
    // -1 is a value the grant cannot leave behind, since it asks for 4 slots; finding it again
    // proves that the blocked grant was not taken.
    g_shopState.m_buyingSlots = -1;
    mode->m_isBuyingStoreBlocked = 1;
    Receive({BuyingStoreSetup(4)});
    EXPECT_EQ(g_shopState.m_buyingSlots, -1);
    EXPECT_EQ(g_windowMgr.GetWindow(174), nullptr);
    EXPECT_EQ(sent, std::vector<int>{81});
    sent.clear();
    mode->m_isBuyingStoreBlocked = 0;
    Receive({BuyingStoreSetup(4)});
    EXPECT_EQ(g_shopState.m_buyingSlots, 4);
    EXPECT_NE(g_windowMgr.GetWindow(174), nullptr);
    // Other messages may be sent when the grant goes through, so just the absence of 81 is
    // checked.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 81), 0);
}

TEST_F(ShopStatePacketsTest, ABrowsedBuyingStoreListsWhatItWants) {
    Receive({BuyingStoreList(7, 8, 120000, {{40, 3, 0, 501}, {900, 1, 4, 1201}})});
    ASSERT_EQ(g_shopState.GetShopItemCount(), 2);
    CItemRecord r;
    g_shopState.GetShopItemAt(r, 1);
    // The packet has no index for an entry; the record gets its place in the list counted from 1,
    // so the second entry has index 2.
    EXPECT_EQ(std::make_tuple(r.m_index, r.GetItemId(), r.m_count, r.m_price, r.m_realPrice, r.m_type,
                              static_cast<int>(r.m_isIdentified)),
              std::make_tuple(2, 1201, 1, 900, 900, 4, 1));
    using M = std::tuple<int, intptr_t, intptr_t>;
    EXPECT_EQ(MsgsOf(177), (std::vector<M>{{23, 0, 0}, {28, 7, 0}, {119, 120000, 0}}));
    EXPECT_EQ(MsgsOf(178), (std::vector<M>{{23, 0, 0}, {28, 7, 8}}));
    EXPECT_EQ(MsgsOf(179), (std::vector<M>{{23, 0, 0}}));
    EXPECT_EQ(mode->m_isNpcTalking, 1);
    // The head alone empties the list and still shows the windows.
    Receive({BuyingStoreList(7, 8, 0, {})});
    EXPECT_EQ(g_shopState.GetShopItemCount(), 0);
    // The recorded messages pile up over both packets: one 23 from the full list and one from the
    // empty.
    EXPECT_EQ(MsgsOf(179).size(), 2u);
}

TEST_F(ShopStatePacketsTest, TheOwnBuyingStoresCountsAreUnsignedABrowsedStoresSigned) {
    // The same 9-byte entry in both lists; only the browsed store's count carries a sign.
    struct Case {
        const char* what;
        bool own;
        std::vector<uint8_t> packet;
        int count;
    } cases[] = {
        {"own store, 40000 wanted", true, BuyingStoreOpened(90000, {{40, 40000, 0, 501}}), 40000},
        {"own store, 65535 wanted", true, BuyingStoreOpened(90000, {{40, 65535, 0, 501}}), 65535},
        {"browsed store, -1", false, BuyingStoreList(7, 8, 0, {{40, -1, 0, 501}}), -1},
        {"browsed store, 32767", false, BuyingStoreList(7, 8, 0, {{40, 32767, 0, 501}}), 32767},
    };
    for (const Case& c : cases) {
        // Both lists are emptied first, so that entry 0 read below belongs to this packet.
        g_shopState.ClearMyVendingList();
        g_shopState.ClearShopItemList();
        Receive({c.packet});
        CItemRecord r;
        if (c.own)
            g_shopState.GetMyShopItemAt(r, 0);
        else
            g_shopState.GetShopItemAt(r, 0);
        // 65535 and -1 are the same 16 bits, so a count read with the wrong sign shows at once:
        // 40000 would come out as -25536.
        EXPECT_EQ(std::make_tuple(r.m_index, r.GetItemId(), r.m_count, r.m_price),
                  std::make_tuple(1, 501, c.count, 40))
            << c.what;
    }
    EXPECT_EQ(MsgsOf(176).back(), std::make_tuple(119, intptr_t{90000}, intptr_t{0}));
}

TEST_F(ShopStatePacketsTest, GoodsOfEveryShopListAreIdentified) {
    struct Case {
        const char* what;
        std::vector<uint8_t> packet;
    } cases[] = {
        {"an NPC shop", ShopBuyList({{50, 50, 4, 1201}})},
        {"the cash shop", CashShopList(300, 40, {{50, 50, 4, 1201}})},
        {"a market", MarketList({{1201, 50, 3}})},
    };
    for (const Case& c : cases) {
        // The windows of the previous case are removed first. A count of 1 after each list also
        // shows that goods do not pile up from one shop to the next.
        g_windowMgr.DeleteWindow(22);
        g_windowMgr.DeleteWindow(23);
        Receive({c.packet});
        ASSERT_EQ(g_itemState.GetNpcShopCount(), 1) << c.what;
        CItemRecord r;
        g_itemState.GetNpcShopItemAt(r, 0);
        EXPECT_EQ(std::make_tuple(r.GetItemId(), r.m_index, static_cast<int>(r.m_isIdentified)),
                  std::make_tuple(1201, -1, 1))
            << c.what;
    }
}

TEST_F(ShopStatePacketsTest, OnlyARefusedHomunculusMealSetsTheFeedState) {
    // The state carries over between cases, so the three that must leave it at 0 come first and
    // the one that sets it comes last.
    struct Case {
        bool pet;
        uint8_t result;
        int state;
    } cases[] = {{true, 1, 0}, {false, 0, 0}, {true, 0, 0}, {false, 1, 29}};
    for (const Case& c : cases) {
        Receive({FeedResult(c.pet, c.result, 501)});
        EXPECT_EQ(g_companionState.m_homunFeedState, c.state) << c.pet << int(c.result);
    }
}

TEST_F(ShopStatePacketsTest, TitledStorageListsNameTheStorageWindow) {
    using namespace itemwire;
    Entry e;
    e.index = 5;
    e.itemId = 501;
    e.count = 1;
    // The order matters: the 0x00a5 list brings no title and must leave the one the list before it
    // set. The title of 24 characters has to be shown whole.
    struct Case {
        std::vector<uint8_t> packet;
        std::string title;
    } cases[] = {
        {List(0x0995, {E24(e)}, Title("Velmor storage")), "Velmor storage"},
        {List(0x0995, {E24(e)}, Title("")), "Velmor storage"},
        {List(0x0a10, {}, Title(std::string(24, 'T'))), std::string(24, 'T')},
        {List(0x09d3, {}, Title("Guild vault")), "Guild vault"},
        {List(0x00a5, {E10(e)}), "Guild vault"},
    };
    for (const Case& c : cases) {
        Receive({c.packet});
        auto* store = dynamic_cast<UIItemStoreWnd*>(g_windowMgr.GetWindow(UIItemStoreWnd::kWindowId));
        ASSERT_NE(store, nullptr);
        ASSERT_NE(store->m_title, nullptr);
        EXPECT_EQ(store->m_title->m_fullText, c.title);
    }
}

} // namespace
