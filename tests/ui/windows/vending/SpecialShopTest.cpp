// The special shop's goods with their stock and weight against its purchase list: orders cut to
// the stock and to what one order may hold, refused for money or weight, taken back, and bought
// in the purchase packet of a loopback map server.
#include "ShopWinFixture.h"

#include "state/ItemListOps.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/shop/UIParaItemShopWnd.h"

namespace shopwin {
namespace {

class SpecialShop : public ShopWinTest {
  protected:
    void SetUp() override {
        ShopWinTest::SetUp();
        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id != 15 && id != 254 && id != 255)
                return nullptr;
            const SWindowIdRow* row = FindWindowIdRow(id);
            return std::unique_ptr<UIWindow>(FindWindowClass(row->className)(row->arg));
        };
    }
    /// Goods as the market list leaves them: no index, a stock and a weight of 10 each.
    void Open() {
        CItemRecord draughts = Goods(kDraught, 0, 50, 50);
        draughts.m_count = 25;
        state::SecondUnitValue(draughts) = 10;
        CItemRecord knife = Goods(kKnife, 5, 800, 800);
        state::SecondUnitValue(knife) = 100;
        g_gameState.m_npcShopList = {draughts, knife};
        goods = Make<UIParaItemShopWnd>(254);
        purchase = Make<UIParaItemPurchaseWnd>(255);
        ASSERT_NE(goods, nullptr);
        ASSERT_NE(purchase, nullptr);
        for (UIWindow* w : {static_cast<UIWindow*>(goods), static_cast<UIWindow*>(purchase)}) {
            w->SendMsg(nullptr, 36, 0, 0, 0, 0);
            w->SendMsg(nullptr, 23, 0, 0, 0, 0);
        }
    }
    void Order(int row, int typed) {
        shopMode->BeginDragItem(3, *std::next(g_gameState.m_npcShopList.begin(), row), typed, -1);
        purchase->SendMsg(nullptr, 38, typed, 0, 0, 0);
    }
    UIParaItemShopWnd* goods = nullptr;
    UIParaItemPurchaseWnd* purchase = nullptr;
};

TEST_F(SpecialShop, OrdersAreCutToTheStockAndRefusedForMoneyOrWeight) {
    ConnectShop();
    g_gameState.m_money = 100000;
    g_gameState.m_weight = 0;
    g_gameState.m_maxWeight = 1000;
    Open();
    NewLines();
    Order(0, 40);
    EXPECT_EQ(g_gameState.GetPurchaseItemCount("501"), 25) << "40 asked of a stock of 25";
    EXPECT_EQ(NewLines(), std::vector<std::string>{"m2531"});
    EXPECT_TRUE(g_gameState.m_npcShopList.size() == 1) << "the stock is gone from the goods";

    // The knife weighs 100 and the draughts ordered 250: with 700 carried, more than 1,000.
    g_gameState.m_weight = 700;
    Order(0, 1);
    EXPECT_EQ(NewLines(), std::vector<std::string>{"m2536"});
    g_gameState.m_weight = 0;
    g_gameState.m_money = 1250 + 799;
    Order(0, 1);
    EXPECT_EQ(NewLines(), std::vector<std::string>{"m55"}) << "the money check comes first";
    g_gameState.m_money = 1250 + 800;
    Order(0, 1);
    EXPECT_EQ(g_gameState.GetPurchaseItemCount("1201"), 1);
    EXPECT_EQ(purchase->m_totalText->m_fullText, "Total : 2,050 Diru");

    purchase->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_EQ(Sent(16), Wire().U16(0x09d6).U16(16).U16(kDraught).U32(25).U16(kKnife).U32(1).bytes);
}

} // namespace
} // namespace shopwin
