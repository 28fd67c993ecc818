// The special shop's goods with their stock and weight against its purchase list: orders cut to
// the stock and to what one order may hold, refused for money or weight, taken back, and bought
// in the purchase packet of a loopback map server; the receipt of what was bought.
#include "ShopWinFixture.h"

#include "MouseGestures.h"
#include "state/GameStateItems.h"
#include "state/GameStateWallet.h"
#include "state/ItemListOps.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/shop/UIParaItemShopWnd.h"
#include "ui/windows/shop/UIParaResultWnd.h"

namespace shopwin {
namespace {

// Opens the special shop from its goods packet, moves goods between the stock and the order, and
// checks the purchase bytes and the receipt. An order passes through the mode's drag data and the
// purchase window, which change the global item lists; the wallet's money and weight decide
// whether it is accepted. Those wallet values therefore have to be set before an order is placed.
// Open finds the goods and purchase windows, and the receipt is made separately with Receipt.
class SpecialShop : public ShopWinTest {
  protected:
    void SetUp() override {
        ShopWinTest::SetUp();
        // Replaces the base factory instead of wrapping it: ids other than these four give null,
        // so a test that needs another window has to add it, as RealDescriptionWindow does for id
        // 12.
        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id != 15 && id != 254 && id != 255 && id != 256)
                return nullptr;
            const SWindowIdRow* row = FindWindowIdRow(id);
            return std::unique_ptr<UIWindow>(FindWindowClass(row->className)(row->arg));
        };
    }
    /// The special shop's goods list (0x0aa9) through the game mode's handler, which opens the two
    /// windows: 25 draughts weighing 10 each and one knife weighing 100.
    void Open() {
        // An existing mode is kept. A second Open in the same test thus goes on with the same
        // connection and drag data, where another ConnectShop would replace them.
        if (!shopMode)
            ConnectShop();
        nettest::Wire w;
        w.U16(0x0aa9).U16(0);
        // Weights travel in tenths, so 100 stands for a weight of 10. The last number is the list
        // index, which the purchase packet has to name again.
        const struct {
            uint16_t id;
            uint8_t type;
            uint32_t price, amount;
            uint16_t weight, index;
        } entries[] = {{kDraught, 0, 50, 25, 100, 1}, {kKnife, 5, 800, 1, 1000, 2}};
        // One entry takes 24 bytes: 2 + 1 + 4 + 4 + 2 + 1 + 8 + 2. The field order and widths must
        // match what the handler reads.
        for (const auto& e : entries)
            w.U16(e.id).U8(e.type).U32(e.price).U32(e.amount).U16(e.weight).U8(0).Zeros(8).U16(e.index);
        const std::vector<uint8_t> packet = w.WithLength();
        ZonePacketTable::Get().HandlerOf(0x0aa9)(*shopMode, packet.data(), static_cast<uint16_t>(packet.size()));
        goods = dynamic_cast<UIParaItemShopWnd*>(g_windowMgr.GetWindow(254));
        purchase = dynamic_cast<UIParaItemPurchaseWnd*>(g_windowMgr.GetWindow(255));
        ASSERT_NE(goods, nullptr);
        ASSERT_NE(purchase, nullptr);
    }
    // Orders without the mouse or the count prompt: the goods become the current drag of kind 3,
    // and message 38 brings the typed count. The row counts in the list as it is now, so it shifts
    // when goods above it sell out.
    void Order(int row, int typed) {
        shopMode->BeginDragItem(3, *std::next(g_itemState.m_npcShopList.begin(), row), typed, -1);
        purchase->SendMsg(nullptr, 38, typed, 0, 0, 0);
    }
    /// The receipt as the market's result packet opens it: the bought entries, then its height
    /// for them and the list.
    UIParaResultWnd* Receipt(const std::vector<std::tuple<int, int, int>>& bought) {
        auto* receipt = Make<UIParaResultWnd>(256);
        if (!receipt)
            return nullptr;
        // Both prices are the same, so these rows show no cut. The count is passed beside the
        // entry.
        for (const auto& [id, count, price] : bought) {
            ItemListEntry e;
            e.firstValue = -1;
            e.itemId = std::to_string(id);
            e.price = e.secondPrice = price;
            e.identified = 1;
            receipt->AddResultEntry(e, count);
        }
        const int n = static_cast<int>(bought.size());
        // One or two goods share the height 120, and each further one adds a row of 32: three give
        // 152, five give 216.
        receipt->SendMsg(nullptr, 36, n >= 3 ? (n - 2) * 32 + 120 : 120, 0, 0, 0);
        receipt->SendMsg(nullptr, 23, 0, 0, 0, 0);
        return receipt;
    }
    // Looked up by Open and not owned here. They are of no use once the windows have closed, until
    // Open sets them again.
    UIParaItemShopWnd* goods = nullptr;
    UIParaItemPurchaseWnd* purchase = nullptr;
};

TEST_F(SpecialShop, ThePurchaseListsRowsReachTheBottomBar) {
    Open();
    // These heights are 56 plus 32 for each row, as in 184 = 56 + 4 * 32.
    const struct { int height, rows; } cases[] = {{184, 4}, {120, 2}, {312, 8}};
    for (const auto& c : cases) {
        purchase->SendMsg(nullptr, 14, 3, 280, c.height, 0);
        ASSERT_EQ(purchase->m_h, c.height);
        EXPECT_EQ(purchase->m_visibleRows, c.rows) << c.height;
        EXPECT_EQ(purchase->m_scrollBar->m_h, c.height - 38) << c.height;
    }
}

TEST_F(SpecialShop, OrdersAreCutToTheStockAndRefusedForMoneyOrWeight) {
    ConnectShop();
    g_walletState.m_money = 100000;
    g_walletState.m_weight = 0;
    g_walletState.m_maxWeight = 1000;
    Open();
    // Drops the chat lines so far, so that the comparisons below see only what an order prints.
    NewLines();
    // The stock of 25 at weight 10 makes 250, within the limit of 1,000, so the stock alone cuts
    // this order. With the draughts gone, the knife moves up to row 0.
    Order(0, 40);
    EXPECT_EQ(g_itemState.GetPurchaseItemCount("501"), 25) << "40 asked of a stock of 25";
    EXPECT_EQ(NewLines(), std::vector<std::string>{"m2531"});
    EXPECT_TRUE(g_itemState.m_npcShopList.size() == 1) << "the stock is gone from the goods";

    // The knife weighs 100 and the draughts ordered 250: with 700 carried, more than 1,000.
    g_walletState.m_weight = 700;
    // What is carried, what is ordered and what is new are added up: 700 + 250 + 100 = 1,050.
    Order(0, 1);
    EXPECT_EQ(NewLines(), std::vector<std::string>{"m2536"});
    g_walletState.m_weight = 0;
    // Goods already ordered count against the money too. Both orders need 1,250 + 800 = 2,050, and
    // this is one short; the exact sum is accepted below.
    g_walletState.m_money = 1250 + 799;
    Order(0, 1);
    EXPECT_EQ(NewLines(), std::vector<std::string>{"m55"}) << "the money check comes first";
    g_walletState.m_money = 1250 + 800;
    Order(0, 1);
    EXPECT_EQ(g_itemState.GetPurchaseItemCount("1201"), 1);
    EXPECT_EQ(purchase->m_totalText->m_fullText, "Total : 2,050 Diru");

    // The special shop's goods carry their list index: the purchase names it with each entry.
    purchase->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // A head of 4 bytes and two entries of 8: item id, count and the list index from the goods
    // packet.
    EXPECT_EQ(Sent(20),
              Wire().U16(0x0aaa).U16(20).U16(kDraught).U32(25).U16(1).U16(kKnife).U32(1).U16(2).bytes);
}

TEST_F(SpecialShop, TheReceiptListsTheGoodsBoughtSizedToThemAndCentred) {
    // The second total, 1,250 + 800 + 30,000 * 100,000, is above 2,147,483,647, the largest signed
    // 32-bit number.
    struct Case {
        std::vector<std::tuple<int, int, int>> bought;
        int height;
        const char* total;
    };
    // A total beyond 32 bits stays whole.
    const Case cases[] = {
        {{{kDraught, 25, 50}}, 120, "Total : 1,250 Diru"},
        {{{kDraught, 25, 50}, {kKnife, 1, 800}, {kTunic, 30000, 100000}}, 152, "Total : 3,000,002,050 Diru"},
        {{{kDraught, 1, 50}, {kKnife, 1, 800}, {kTunic, 1, 9}, {kCard, 2, 1}, {kHelm, 1, 1}},
         216,
         "Total : 862 Diru"},
    };
    for (const Case& c : cases) {
        // Clears away the last case's receipt, so that its rows do not mix with the new ones. The
        // first pass finds none.
        g_windowMgr.DeleteWindow(256);
        g_windowMgr.ProcessWindows();
        UIParaResultWnd* receipt = Receipt(c.bought);
        ASSERT_NE(receipt, nullptr);
        std::vector<std::pair<int, int>> rows;
        for (const CItemRecord& r : receipt->m_itemList)
            rows.emplace_back(r.GetItemId(), r.m_count);
        // Stops here on a wrong count, since the loop below indexes both lists by the same number.
        ASSERT_EQ(rows.size(), c.bought.size());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], std::make_pair(std::get<0>(c.bought[i]), std::get<1>(c.bought[i])));
        EXPECT_EQ(std::make_pair(receipt->m_w, receipt->m_h), std::make_pair(280, c.height));
        // The division drops the remainder: 120 gives 74 / 32 = 2 rows, 152 gives 3 and 216 gives
        // 5, so all bought goods fit without scrolling.
        EXPECT_EQ(receipt->m_visibleRows, (c.height - 29 - 17) / 32);
        // On the 1024 by 768 screen a receipt 152 high stands at (372, 308).
        EXPECT_EQ(std::make_pair(receipt->m_x, receipt->m_y),
                  std::make_pair((1024 - 280) / 2, (768 - c.height) / 2));
        EXPECT_EQ(receipt->m_totalText->m_fullText, c.total);
        EXPECT_EQ(receipt->m_totalText->m_y, c.height - 20);
        ASSERT_NE(receipt->m_buttons[0], nullptr);
        EXPECT_EQ(std::make_pair(receipt->m_buttons[0]->m_x, receipt->m_buttons[0]->m_y),
                  std::make_pair(280 - 61, c.height - 24));
    }
}

TEST_F(SpecialShop, TheReceiptsHoverTextNamesThePriceOrItsCut) {
    // The text is built from the record alone, so no window is made. Equal prices are named once;
    // with a cut, the list price comes first and without a comma.
    CItemRecord equal = Goods(kDraught, 0, 1250, 1250);
    CItemRecord cut = Goods(kKnife, 5, 1500, 1200);
    const std::string draught = equal.GetDisplayName(), knife = cut.GetDisplayName();
    EXPECT_EQ(UIParaResultWnd::BalloonTextOf(equal), draught + " 1,250 Diru");
    EXPECT_EQ(UIParaResultWnd::BalloonTextOf(cut), knife + " 1500 -> 1,200 Diru");
}

TEST_F(SpecialShop, TheReceiptsOkClosesTheShopAndItsListsAndADropLeavesTheDragAlone) {
    ConnectShop();
    g_walletState.m_money = 100000;
    g_walletState.m_maxWeight = 1000;
    Open();
    UIParaResultWnd* receipt = Receipt({{kDraught, 5, 50}});
    ASSERT_NE(receipt, nullptr);
    shopMode->BeginDragItem(3, receipt->m_itemList.front(), 1, -1);
    EXPECT_TRUE(DropOn(*receipt, 60, 30, Drag()));
    EXPECT_EQ(Drag().m_kind, 3) << "the drag goes on";
    // The receipt took the drop but did not end the drag, so the test clears it before the mode is
    // used further.
    Drag() = CDragInfo();

    receipt->SendMsg(receipt->m_buttons[0], 6, 161, 0, 0, 0);
    EXPECT_EQ(Sent(2), Wire().U16(0x09d8).bytes);
    EXPECT_TRUE(g_itemState.m_npcShopList.empty());
    g_windowMgr.ProcessDeadWindows();
    for (int id : {254, 255, 256})
        EXPECT_EQ(g_windowMgr.GetWindow(id), nullptr) << id;

    // However the receipt goes, the shop's lists go with it.
    Open();
    // Makes sure the list is filled again; otherwise finding it empty at the end would prove
    // nothing.
    ASSERT_FALSE(g_itemState.m_npcShopList.empty());
    ASSERT_NE(Receipt({{kKnife, 1, 800}}), nullptr);
    // Deleted directly, without the OK command, so the lists have to be emptied by the window's
    // own going.
    g_windowMgr.DeleteWindow(256);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_TRUE(g_itemState.m_npcShopList.empty());
}

} // namespace
TEST_F(SpecialShop, GoodsGoToTheOrderAndBackByTheMouseAndTheReceiptNamesAndDescribesItsRows) {
    ConnectShop();
    // Wraps the current factory, so it has to come before the right click that asks for window 12.
    RealDescriptionWindow();
    g_walletState.m_money = 100000;
    g_walletState.m_weight = 0;
    g_walletState.m_maxWeight = 1000;
    Open();
    // The draughts pressed in the goods and dropped on the order ask how many.
    int x = 50, y = 25;
    // LocalToScreen overwrites both numbers, which is why x and y are set anew before the next
    // press.
    goods->LocalToScreen(&x, &y);
    vel::test::MouseAt(x, y, CMouse::BUTTON_PRESSED);
    ASSERT_EQ(Drag().m_kind, 3);
    // The drop is made directly on the other window; the button is released afterwards, at the
    // point of the press, to leave the mouse up.
    ASSERT_TRUE(DropOn(*purchase, 120, 40, Drag()));
    vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
    Answer("4");
    EXPECT_EQ(g_itemState.GetPurchaseItemCount("501"), 4);
    // Two of them carried back onto the goods.
    x = 50, y = 25;
    purchase->LocalToScreen(&x, &y);
    vel::test::MouseAt(x, y, CMouse::BUTTON_PRESSED);
    // Kind 4 marks a drag out of the order, kind 3 one out of the goods. Taking back two of four
    // leaves two.
    ASSERT_EQ(Drag().m_kind, 4);
    ASSERT_TRUE(DropOn(*goods, 120, 60, Drag()));
    vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
    Answer("2");
    EXPECT_EQ(g_itemState.GetPurchaseItemCount("501"), 2);
    // Anything else dropped on the goods only ends the drag.
    shopMode->BeginDragItem(1, g_itemState.m_npcShopList.front(), 1, -1);
    // The goods window takes this drop as well and resets the drag, unlike the receipt, which
    // leaves it running.
    ASSERT_TRUE(DropOn(*goods, 120, 60, Drag()));
    EXPECT_EQ(Drag().m_kind, 0);

    UIParaResultWnd* receipt = Receipt({{kDraught, 5, 50}, {kKnife, 1, 800}});
    ASSERT_NE(receipt, nullptr);
    const std::string knife = std::next(receipt->m_itemList.begin())->GetDisplayName();
    // Rows are 32 high, so 25 + 32 falls in the second one, the knife. Its two prices are equal
    // and the balloon names just one.
    vel::test::HoverAt(receipt, 50, 25 + 32);
    EXPECT_EQ(Balloon(), knife + " 800 Diru");
    vel::test::RightClickAt(receipt, 50, 25 + 32);
    EXPECT_EQ(Described(), "1201");
    vel::test::ClickAt(receipt, 50, 25 + 32);
    EXPECT_EQ(receipt->m_selectedIndex, 1);
}

} // namespace shopwin
