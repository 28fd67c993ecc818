// Pictures of the shop windows, compared exactly with the committed images: the goods list in
// cash mode, the vending set-up with three priced rows, the own shop with its time left, the
// sales log (the tests run with TZ=UTC), another player's shop as browsed with the goods chosen,
// and the special shop's receipt.
#include "ShopWinFixture.h"

#include "platform/time/Time.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"
#include "ui/windows/shop/UIItemShopWnd.h"
#include "ui/windows/shop/UIParaResultWnd.h"
#include "ui/windows/vending/UIMerchantItemLogWnd.h"
#include "ui/windows/vending/UIMerchantItemMyShopWnd.h"
#include "ui/windows/vending/UIMerchantItemShopWnd.h"

#include <tuple>

namespace shopwin {
namespace {

// Fills the global lists a window draws from, makes the window by its id, brings it into a fixed
// state with messages and direct field writes, and compares its composed picture with the image of
// the given name. Whatever could change a picture between runs, such as the clock or the focus, is
// set by the test that depends on it. The fixture only widens the set of windows that can be made.
class ShopGolden : public ShopWinTest {
  protected:
    void SetUp() override {
        ShopWinTest::SetUp();
        // The base SetUp has to run first, because it installs the factory copied here. The lambda
        // holds that copy by value: calling windows.m_makeWindow from inside it would call the
        // lambda itself without end.
        auto shops = windows.m_makeWindow;
        windows.m_makeWindow = [shops](int id) -> std::unique_ptr<UIWindow> {
            // The base factory returns null for these three ids, so they are made here and the
            // others are passed on.
            if (id != 43 && id != 44 && id != 256)
                return shops(id);
            const SWindowIdRow* row = FindWindowIdRow(id);
            return std::unique_ptr<UIWindow>(FindWindowClass(row->className)(row->arg));
        };
    }
};

TEST_F(ShopGolden, TheGoodsListInCashMode) {
    g_itemState.m_npcShopList = {Goods(kDraught, 0, 300, 300), Goods(kKnife, 5, 1500, 1200),
                                 Goods(kTunic, 4, 900, 900)};
    g_walletState.m_cashPoint = 2500;
    g_walletState.m_freeCashPoint = 120;
    auto* goods = Make<UIItemShopWnd>(22);
    ASSERT_NE(goods, nullptr);
    // The title at (16, 2) with the white shadow, not outlined.
    ASSERT_NE(goods->m_title, nullptr);
    EXPECT_EQ(std::make_tuple(goods->m_title->m_x, goods->m_title->m_y, goods->m_title->m_shadow,
                              goods->m_title->m_outline),
              std::make_tuple(16, 2, 1, 0));
    // Both messages go in before the picture is taken, the list itself having been filled before
    // the window was made.
    goods->SendMsg(nullptr, 36, 0, 1, 0, 0);
    goods->SendMsg(nullptr, 23, 0, 0, 0, 0);
    goods->SendMsg(nullptr, 14, 7, 280, 216, 0);
    goods->Move(100, 100);
    EXPECT_TRUE(MatchesShop("goods_cash", *goods));
}

TEST_F(ShopGolden, TheSetUpWithThreePricedRows) {
    g_shopState.m_vendingSlots = 5;
    g_itemState.m_cartList = {Stack(kDraught, 0, 2, 40), Stack(kKnife, 5, 4, 1), Stack(kTunic, 4, 6, 1)};
    auto* setup = Make<UIMerchantShopMakeWnd>(41);
    ASSERT_NE(setup, nullptr);
    // Twelve of the cart's forty draughts are put up for sale. The list is filled once the window
    // exists, and message 23 then has the window take up its rows.
    g_itemState.m_shopSetupList = {Stack(kDraught, 0, 2, 12), Stack(kKnife, 5, 4, 1), Stack(kTunic, 4, 6, 1)};
    setup->SendMsg(nullptr, 23, 0, 0, 0, 0);
    const char* prices[] = {"500", "12,000,000", "1,500,000"};
    for (int row = 0; row < 3; ++row) {
        // No item is dragged in here, so the test readies the price fields itself. The prices are
        // written with their commas because no OnProcess call runs to group the digits, as it does
        // for typed prices in ShopSetUp.
        setup->m_priceEdits[static_cast<size_t>(row)]->SetDisabled(false);
        setup->m_priceEdits[static_cast<size_t>(row)]->SetBackColor(232, 232, 232);
        setup->m_priceEdits[static_cast<size_t>(row)]->SetText(prices[row]);
    }
    setup->m_titleEdit->SetText("Mira's Stall");
    // Takes the focus from the price and title fields, so that the picture does not depend on
    // which of them had it.
    g_windowMgr.SetFocus(nullptr);
    setup->Move(100, 100);
    EXPECT_TRUE(MatchesShop("setup_three_rows", *setup));
    // The slot count is global state and outlives the window, so it goes back to 0 for the tests
    // that follow.
    g_shopState.m_vendingSlots = 0;
}

TEST_F(ShopGolden, TheOwnShopWithItsTimeLeft) {
    CItemRecord knife = Stack(kKnife, 5, 4, 1);
    knife.m_price = knife.m_realPrice = 12000000;
    g_itemState.m_myShopList = {Stack(kDraught, 0, 2, 12), knife};
    auto* own = Make<UIMerchantItemMyShopWnd>(45);
    ASSERT_NE(own, nullptr);
    own->SendMsg(nullptr, 23, 0, 0, 0, 0);
    // Added by hand, since no packet with the own-shop flag opens the shop here.
    own->AddOwnerButton();
    plat::SetTime(500000);
    own->SetRemainingTime(3723000); // 1 hour, 2 minutes, 3 seconds
    // One second passes after the time is set: 3,723,000 - 1,000 leaves 3,722,000 ms, which is 1
    // hour, 2 minutes and 2 seconds.
    plat::SetTime(501000);
    own->Move(100, 100);
    EXPECT_TRUE(MatchesShop("own_shop_time", *own));
    g_optionState.m_bSoundEffectInItemSellWnd = 1;
}

TEST_F(ShopGolden, TheSalesLog) {
    auto* log = Make<UIMerchantItemLogWnd>(257);
    ASSERT_NE(log, nullptr);
    CItemRecord draughts = Stack(kDraught, 0, 2, 3);
    draughts.m_price = 500;
    CItemRecord knife = Stack(kKnife, 5, 4, 1);
    knife.m_price = 12000000;
    // In UTC the two sales fall at 08:13:20 and 09:15:23. Buyer id 0 keeps the log from needing a
    // name, as this test has no connection to ask over.
    log->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&draughts), 0, 1765700000, 0);
    log->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&knife), 0, 1765703723, 0);
    // Names are written straight into the entries. The second has 33 characters, so its picture
    // ends after "Aldric of the Eastern Rea".
    log->m_entries[0].m_name = "Tova";
    log->m_entries[1].m_name = "Aldric of the Eastern Reach Guild"; // drawn with its first 25
    log->Move(100, 100);
    EXPECT_TRUE(MatchesShop("sales_log", *log));
}

TEST_F(ShopGolden, ABrowsedShopAndTheGoodsChosen) {
    CItemRecord draughts = Stack(kDraught, 0, 3, 40);
    draughts.m_price = draughts.m_realPrice = 120;
    CItemRecord knife = Stack(kKnife, 5, 4, 1);
    knife.m_price = knife.m_realPrice = 12000000;
    g_itemState.m_shopItemList = {draughts, knife};
    auto* goods = Make<UIMerchantItemShopWnd>(43);
    auto* chosen = Make<UIMerchantItemPurchaseWnd>(44);
    ASSERT_NE(goods, nullptr);
    ASSERT_NE(chosen, nullptr);
    // Chosen once the shop is open: opening it empties the chosen list.
    CItemRecord chosenDraughts = draughts;
    chosenDraughts.m_count = 12;
    // Twelve draughts at 120 and the knife come to 12,001,440; the browsed list keeps its forty.
    g_itemState.m_shopBuyList = {chosenDraughts, knife};
    goods->SendMsg(nullptr, 23, 0, 0, 0, 0);
    goods->SendMsg(nullptr, 28, 2000002, 0, 0, 0);
    chosen->SendMsg(nullptr, 23, 0, 0, 0, 0);
    chosen->SendMsg(nullptr, 28, 2000002, 77, 0, 0);
    goods->Move(100, 100);
    chosen->Move(400, 100);
    EXPECT_TRUE(MatchesShop("browsed_goods", *goods));
    EXPECT_TRUE(MatchesShop("browsed_chosen", *chosen));
}

TEST_F(ShopGolden, TheSpecialShopsReceipt) {
    auto* receipt = Make<UIParaResultWnd>(256);
    ASSERT_NE(receipt, nullptr);
    CItemRecord draughts = Goods(kDraught, 0, 50, 50);
    draughts.m_count = 25;
    CItemRecord knife = Goods(kKnife, 5, 1500, 1200);
    knife.m_count = 1;
    CItemRecord tunic = Goods(kTunic, 4, 900, 900);
    tunic.m_count = 2;
    for (const CItemRecord& r : {draughts, knife, tunic})
        receipt->AddResult(r);
    // Three entries need a height of (3 - 2) * 32 + 120 = 152, the rule SpecialShop's Receipt
    // helper also follows. The height is set before message 23 lists the goods.
    receipt->SendMsg(nullptr, 36, 152, 0, 0, 0);
    receipt->SendMsg(nullptr, 23, 0, 0, 0, 0);
    // Rows count from 0, so this marks the knife in the middle.
    receipt->m_selectedIndex = 1;
    EXPECT_TRUE(MatchesShop("special_receipt", *receipt));
}

} // namespace
} // namespace shopwin
