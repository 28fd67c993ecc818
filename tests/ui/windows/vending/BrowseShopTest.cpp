// Another player's shop as browsed: goods chosen up to what the shop offers, the money test, a
// buying store's limit, and the purchase confirmation's request to a loopback map server.
#include "ShopWinFixture.h"

#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/vending/UIMerchantItemShopWnd.h"

namespace shopwin {
namespace {

// Plays a customer in another player's shop with two windows, one for the goods on offer and one
// for those chosen. Goods move from the global shop list to the buy list by a drag, OK in the
// chosen window opens a confirmation, and OK there sends the request. The same pair under other
// ids serves a buying store, where a limit applies to the sale. The wallet must be set before a
// drag, since the money test happens when goods are dropped.
class BrowseShop : public ShopWinTest {
  protected:
    void SetUp() override {
        ShopWinTest::SetUp();
        // Only the listed ids are built, from the class name and argument in their id table row;
        // any other id yields no window.
        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            static const std::set<int> mine = {15, 43, 44, 177, 178, 179, 230};
            if (!mine.count(id))
                return nullptr;
            const SWindowIdRow* row = FindWindowIdRow(id);
            return std::unique_ptr<UIWindow>(FindWindowClass(row->className)(row->arg));
        };
    }
    /// A vending shop's goods as its packet leaves them, and the two windows.
    void Open(int kind) {
        // Kind 0 is a vending shop with windows 43 and 44; any other kind is a buying store with
        // 177 and 178.
        goods = Make<UIMerchantItemShopWnd>(kind == 0 ? 43 : 177);
        chosen = Make<UIMerchantItemPurchaseWnd>(kind == 0 ? 44 : 178);
        ASSERT_NE(goods, nullptr);
        ASSERT_NE(chosen, nullptr);
        goods->SendMsg(nullptr, 23, 0, 0, 0, 0);
        goods->SendMsg(nullptr, 28, 2000002, 0, 0, 0);
        chosen->SendMsg(nullptr, 23, 0, 0, 0, 0);
        // The chosen window gets the store id 77 as well as the owner, because the purchase
        // request carries both.
        chosen->SendMsg(nullptr, 28, 2000002, 77, 0, 0);
    }
    /// Drags goods of the browsed shop (their count given) into the chosen list.
    void Choose(int index, int count) {
        CItemRecord offered;
        for (const CItemRecord& r : g_itemState.m_shopItemList)
            if (r.m_index == index)
                offered = r;
        // The mode holds the dragged record and count, and message 38 then makes the chosen window
        // take them, as a drop would.
        shopMode->BeginDragItem(12, offered, count, -1);
        chosen->SendMsg(nullptr, 38, 0, 0, 0, 0);
    }
    UIMerchantItemShopWnd* goods = nullptr;
    UIMerchantItemPurchaseWnd* chosen = nullptr;
};

TEST_F(BrowseShop, GoodsAreChosenUpToWhatTheShopOffersAndBoughtAfterTheConfirmation) {
    ConnectShop();
    g_walletState.m_money = 1000;
    CItemRecord draughts = Stack(kDraught, 0, 3, 5);
    draughts.m_price = draughts.m_realPrice = 100;
    g_itemState.m_shopItemList = {draughts};
    Open(0);
    Choose(3, 3);
    // Reading the lines here discards those of the first drag, so the check below sees only what
    // the second one prints.
    NewLines();
    Choose(3, 4);
    EXPECT_EQ(g_shopState.GetShopBuyItemCount(3), 5) << "4 more of 5 with 3 chosen come as 2";
    EXPECT_EQ(NewLines(), std::vector<std::string>{"m1706 5"});
    // Five draughts at 100 each.
    EXPECT_EQ(chosen->m_totalText->m_fullText, "Total : 500 Diru");

    // One Diru short of the next draught: refused with a box.
    g_walletState.m_money = 499;
    // The list already holds all five on offer, so it must be emptied for the next drag to reach
    // the money test.
    g_shopState.ClearShopBuyList();
    Choose(3, 5);
    // 499 would pay for four draughts, but the drop is refused whole instead of being cut down.
    EXPECT_EQ(g_shopState.GetShopBuyItemCount(3), 0);
    ASSERT_EQ(shopMode->m_boxes.size(), 1u);
    // rfind with position 0 tests for a prefix, so the rest of the box's text does not matter.
    EXPECT_EQ(shopMode->m_boxes[0].rfind("m55|", 0), 0u);
    g_walletState.m_money = 500;
    Choose(3, 5);
    EXPECT_EQ(g_shopState.GetShopBuyItemCount(3), 5) << "exactly the money";

    chosen->SendMsg(nullptr, 6, 161, 0, 0, 0);
    auto* confirm = dynamic_cast<UIMerchantItemPurchaseMSGWnd*>(g_windowMgr.GetWindow(230));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->m_totalText->m_fullText, "500m2328");
    confirm->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // The request is 16 bytes long: two for the number, two for the length, four each for owner
    // and store, then two each for the count 5 and the shop index 3.
    EXPECT_EQ(Sent(16), Wire().U16(0x0801).U16(16).U32(2000002).U32(77).U16(5).U16(3).bytes);
}

TEST_F(BrowseShop, RestoredChoicesKeepTheVendingShopAndForgetTheBuyingStore) {
    const struct {
        int kind;
        int owner, store;
    } cases[] = {{0, 2000002, 77}, {1, 0, 0}};
    for (const auto& c : cases) {
        Open(c.kind);
        std::vector<uint8_t> records = chosen->GetStateRecords();
        // A start and an end record, each a type and an empty payload.
        ASSERT_EQ(records.size(), 12u) << c.kind;
        // The records go back into the window that wrote them and carry no ids, so the vending
        // owner and store are those set by Open, while the buying store's are reset to 0.
        chosen->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(records.data()),
                        static_cast<intptr_t>(records.size()), 0, 0);
        EXPECT_EQ(chosen->m_ownerId, c.owner) << c.kind;
        EXPECT_EQ(chosen->m_storeId, c.store) << c.kind;
        g_windowMgr.DeleteWindow(c.kind == 0 ? 43 : 177);
        g_windowMgr.DeleteWindow(c.kind == 0 ? 44 : 178);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(BrowseShop, ABuyingStoreRefusesASaleAboveItsLimit) {
    ConnectShop();
    CItemRecord wanted = Stack(kDraught, 0, 1, 20);
    wanted.m_price = wanted.m_realPrice = 1001;
    g_itemState.m_shopItemList = {wanted};
    Open(1);
    // The limit is given to the goods window, yet it is OK in the chosen window that is refused.
    goods->SendMsg(nullptr, 119, 1000, 0, 0, 0);
    EXPECT_EQ(goods->m_limit, 1000);
    CItemRecord sold = Stack(kDraught, 0, 7, 1);
    sold.m_price = sold.m_realPrice = 1001;
    // The sale is put into the list directly, without a drag, and message 23 follows before OK.
    // One piece at 1001 is just one over the limit of 1000.
    g_itemState.m_shopBuyList = {sold};
    chosen->SendMsg(nullptr, 23, 0, 0, 0, 0);
    chosen->SendMsg(nullptr, 6, 161, 0, 0, 0);
    ASSERT_EQ(shopMode->m_boxes.size(), 1u);
    EXPECT_EQ(shopMode->m_boxes[0].rfind("m1740|", 0), 0u);
    EXPECT_NE(g_windowMgr.GetWindow(178), nullptr) << "the windows stay open";
    EXPECT_TRUE(Sent().empty());
}

} // namespace
} // namespace shopwin
