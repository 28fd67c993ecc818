// The NPC shop's two lists through the window manager and a loopback map server: goods dragged
// into the purchase list with and without the quantity prompt and back, the money and count
// checks of a purchase, the cash shop's limit of ten lines, and the sale's two lists with the
// "no count" box, the double-click quick sale, the sale request and stacks carried back by the
// mouse through the prompt.
#include "ShopWinFixture.h"

#include "MouseInput.h"

#include "3dlib/DC.h"

#include "app/MainWnd.h"
#include "app/Mouse.h"
#include "platform/time/Time.h"
#include "platform/window/Input.h"
#include "state/GameStateItems.h"
#include "state/GameStateWallet.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIStaticText.h"
#include "ui/input/Language.h"
#include "ui/windows/item/UIItemCollectionWnd.h"
#include "ui/windows/shop/ShopCommon.h"
#include "ui/windows/shop/UIItemPurchaseWnd.h"
#include "ui/windows/shop/UIItemSellWnd.h"
#include "ui/windows/shop/UIItemShopWnd.h"

namespace shopwin {
namespace {

// Moves records between the shared lists of g_itemState and checks what the windows and the server
// see of it. A purchase goes from m_npcShopList into m_purchaseList, a sale from m_npcShopList
// into m_sellList, and control 161 confirms either one, after which Sent gives the packet's bytes.
// Tests that change a list directly send message 23 afterwards so that the window takes it up. The
// sale fixture builds on the purchase one, and the last fixture replaces direct calls with mouse
// frames and key messages.
class NpcShop : public ShopWinTest {
  protected:
    /// The guide's goods in buy mode: windows 22 and 23 as the goods packet leaves them.
    void OpenGoods(bool cash = false) {
        // Lists left over from an earlier opening are emptied first, so the purchase starts with
        // nothing chosen.
        g_itemState.ClearShopLists();
        // The last two values of Goods are the list price and the price really asked; of the three
        // goods only the knife's differ. The order fixes the rows for DragGoods: 0 draught, 1
        // knife, 2 tunic.
        g_itemState.m_npcShopList = {Goods(kDraught, 0, 50, 50), Goods(kKnife, 5, 1000, 1240),
                                     Goods(kTunic, 4, 450, 450)};
        goods = Make<UIItemShopWnd>(22);
        purchase = Make<UIItemPurchaseWnd>(23);
        // A failed ASSERT leaves just this helper, not the test that called it, so the test would
        // go on after the failure is recorded.
        ASSERT_NE(goods, nullptr);
        ASSERT_NE(purchase, nullptr);
        goods->SendMsg(nullptr, 36, 0, cash ? 1 : 0, 0, 0);
        goods->SendMsg(nullptr, 23, 0, 0, 0, 0);
        // The purchase list takes the cash flag as its first value. The goods list takes it as the
        // second, its first telling buying (0) from selling (1).
        purchase->SendMsg(nullptr, 36, cash ? 1 : 0, 0, 0, 0);
        purchase->SendMsg(nullptr, 23, 0, 0, 0, 0);
    }
    /// Presses the goods list's row and drops the drag on the purchase list.
    void DragGoods(int row) {
        // Rows are 32 high and the first is pressed at y 25, so row 1 is pressed at y 57.
        goods->OnLBtnDown(50, 25 + 32 * row);
        ASSERT_EQ(Drag().m_kind, 3);
        ASSERT_TRUE(DropOn(*purchase, 120, 40, Drag()));
    }
    // Keyed by item name, which here is the item number as text, so the comparison does not depend
    // on the order of the lines.
    std::map<std::string, int> Purchases() const {
        std::map<std::string, int> out;
        for (const CItemRecord& r : g_itemState.m_purchaseList)
            out[r.m_itemName] = r.m_count;
        return out;
    }
    // These pointers do not own the windows: the window manager keeps them and deletes them by id.
    UIItemShopWnd* goods = nullptr;
    UIItemPurchaseWnd* purchase = nullptr;
};

TEST_F(NpcShop, GoodsDraggedIntoThePurchaseListAreBoughtInOnePacket) {
    ConnectShop();
    g_walletState.m_money = 100000;
    OpenGoods();
    // Draughts ask for their count; the knife, single equipment, goes in as one.
    DragGoods(0);
    Answer("3");
    DragGoods(1);
    EXPECT_EQ(Purchases(), (std::map<std::string, int>{{"501", 3}, {"1201", 1}}));
    EXPECT_EQ(Drag().m_kind, 0);
    // One draught dragged back onto the goods list through the prompt.
    purchase->OnLBtnDown(50, 25);
    // Kind 4 marks a drag that began in the purchase list, where one from the goods list has kind
    // 3.
    ASSERT_EQ(Drag().m_kind, 4);
    ASSERT_TRUE(DropOn(*goods, 120, 60, Drag()));
    Answer("1");
    EXPECT_EQ(Purchases(), (std::map<std::string, int>{{"501", 2}, {"1201", 1}}));
    // Taking back one of three draughts lowers the count but keeps the line, so there are still
    // two.
    EXPECT_EQ(purchase->m_itemList.size(), 2u);
    // The total counts the knife at its sale price: 2 x 50 + 1,240.
    EXPECT_EQ(purchase->m_totalText->m_fullText, "Total : 1,340 Diru");

    purchase->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // The packet holds its id, its length and then a count and item pair for each line: 2 + 2 + 2
    // x 4 = 12 bytes.
    EXPECT_EQ(Sent(12), Wire().U16(0x00c8).U16(12).U16(2).U16(kDraught).U16(1).U16(kKnife).bytes);
    // Sending the purchase ends the deal, so both lists are emptied along with it.
    EXPECT_TRUE(g_itemState.m_purchaseList.empty());
    EXPECT_TRUE(g_itemState.m_npcShopList.empty());
}

TEST_F(NpcShop, APurchaseIsCutToItsLimitBeforeTheMoneyIsTested) {
    ConnectShop();
    OpenGoods();
    // Each case gives the balance, what is already listed, the drag and the expected result. In
    // "cut first", 29,900 + 200 = 30,100 is cut to 30,000, which costs exactly 300,000. Tested
    // before the cut, the same drag would need 301,000 and be refused.
    const struct Case {
        const char* what;
        int money, listedDraughts, draughtPrice, dragged;
        int dragRow;
        int draughtsAfter, knivesAfter;
        std::vector<std::string> lines;
    } cases[] = {
        {"exact money", 150, 0, 50, 3, 0, 3, 0, {}},
        {"one short", 149, 0, 50, 3, 0, 0, 0, {"m55"}},
        // 2 x 1,500,000,000 wraps in 32 bits below the money; in 64 it is far above.
        {"a dear drag", 2000000000, 0, 1500000000, 2, 0, 0, 0, {"m55"}},
        {"29,900 + 200", 1000000, 29900, 1, 200, 0, 30000, 0, {"m1704 30000"}},
        // Only the 100 that fit are paid for: 30,000 x 10 is exactly the money.
        {"cut first", 300000, 29900, 10, 200, 0, 30000, 0, {"m1704 30000"}},
        {"a second knife", 100000, 0, 50, 1, 1, 0, 1, {"m119"}},
    };
    for (const Case& c : cases) {
        g_walletState.m_money = c.money;
        // The draughts are the first goods, and both their prices follow the case, so no trace of
        // the case before is left in either.
        g_itemState.m_npcShopList.front().m_price = g_itemState.m_npcShopList.front().m_realPrice =
            c.draughtPrice;
        g_itemState.ClearPurchaseList();
        // The earlier stack is written straight into the list, because dragging it there would
        // itself meet the limits under test.
        if (c.listedDraughts) {
            CItemRecord listed = Goods(kDraught, 0, c.draughtPrice, c.draughtPrice);
            listed.m_count = c.listedDraughts;
            g_itemState.m_purchaseList.push_back(listed);
        }
        // The extra knife depends on the case's text, so renaming that case would take its first
        // knife away.
        if (std::string(c.what) == "a second knife")
            g_itemState.m_purchaseList.push_back(Goods(kKnife, 5, 1000, 1240));
        purchase->SendMsg(nullptr, 23, 0, 0, 0, 0);
        NewLines();
        // The list has no index access, so the row is reached by stepping from the front. The drag
        // works on a copy.
        CItemRecord dragged = *std::next(g_itemState.m_npcShopList.begin(), c.dragRow);
        shopMode->BeginDragItem(3, dragged, c.dragged, -1);
        // Message 38 makes the window take the current drag with the amount it carries. No prompt
        // comes up, so the case's count arrives as it stands.
        purchase->SendMsg(nullptr, 38, 0, 0, 0, 0);
        EXPECT_EQ(g_itemState.GetPurchaseItemCount("501"), c.draughtsAfter) << c.what;
        EXPECT_EQ(g_itemState.GetPurchaseItemCount("1201"), c.knivesAfter) << c.what;
        EXPECT_EQ(NewLines(), c.lines) << c.what;
        // This holds for the refused drags as well as for the accepted ones.
        EXPECT_EQ(Drag().m_kind, 0) << c.what;
    }
}

TEST_F(NpcShop, TheCashShopRefusesAnEleventhLineAndEndsTheDrag) {
    ConnectShop();
    OpenGoods(true);
    // The points are far more than the goods cost, so the number of lines is the only ground for
    // refusal.
    g_walletState.m_cashPoint = 100000;
    for (int i = 0; i < 10; ++i) {
        // Ten different item numbers make ten separate lines, none of them an item from the goods
        // list that the dragged draught could join.
        CItemRecord line = Goods(9000 + i, 0, 1, 1);
        g_itemState.m_purchaseList.push_back(line);
    }
    purchase->SendMsg(nullptr, 23, 0, 0, 0, 0);
    shopMode->BeginDragItem(3, g_itemState.m_npcShopList.front(), 1, -1);
    NewLines();
    purchase->SendMsg(nullptr, 38, 0, 0, 0, 0);
    EXPECT_EQ(g_itemState.m_purchaseList.size(), 10u);
    // The chat line tells the player that no more than 10 can be bought at once.
    EXPECT_EQ(NewLines(),
              std::vector<std::string>{plat::codepage::K("한 번에 10개 이상 구매 할 수 없습니다.")});
    EXPECT_EQ(Drag().m_kind, 0) << "the refused drag does not stay on the pointer";
    // Ten lines at 1 each give 10; the refused draught's 50 is not in the total.
    EXPECT_EQ(purchase->m_totalText->m_fullText, "Total : 10 m1307");
}

// Reuses the goods window in sell mode, where it lists what the player can sell. OpenSale builds
// no purchase window, so that inherited pointer stays null in these tests.
class NpcSale : public NpcShop {
  protected:
    /// The sale's two lists as the sell-list packet leaves them: 8 draughts and a knife.
    void OpenSale() {
        g_itemState.ClearShopLists();
        Own(Stack(kDraught, 0, 5, 8));
        Own(Stack(kKnife, 5, 6, 1));
        // Each inventory record is offered with its index and count kept, which the sale packet
        // later names. Type 5, the knife, gets 400 and the draughts 20.
        for (const CItemRecord& r : g_itemState.m_inventoryList) {
            CItemRecord offer = r;
            offer.m_price = offer.m_realPrice = r.m_type == 5 ? 400 : 20;
            g_itemState.m_npcShopList.push_back(offer);
        }
        goods = Make<UIItemShopWnd>(22);
        sale = Make<UIItemSellWnd>(24);
        ASSERT_NE(sale, nullptr);
        goods->SendMsg(nullptr, 36, 1, 0, 0, 0);
        goods->SendMsg(nullptr, 23, 0, 0, 0, 0);
        sale->SendMsg(nullptr, 23, 0, 0, 0, 0);
    }
    // The counts come in list order, so a comparison also shows where a returned stack was put.
    static std::vector<int> Counts(const std::list<CItemRecord>& list) {
        std::vector<int> out;
        for (const CItemRecord& r : list)
            out.push_back(r.m_count);
        return out;
    }
    UIItemSellWnd* sale = nullptr;
};

TEST_F(NpcSale, StacksMoveBetweenTheListsWithAndWithoutTheCountPrompt) {
    ConnectShop();
    OpenSale();
    // With 0 the drop of a stack goes through the count prompt, with 1 it moves whole.
    g_windowMgr.m_shopDropOption = 0;
    // Eight draughts: the prompt takes 5 of them.
    goods->OnLBtnDown(50, 25);
    ASSERT_EQ(Drag().m_kind, 3);
    // In a sale the press takes the whole stack onto the pointer, and the prompt then sets how
    // much of it moves.
    ASSERT_EQ(Drag().m_amount, 8);
    ASSERT_TRUE(DropOn(*sale, 120, 40, Drag()));
    Answer("5");
    EXPECT_EQ(Counts(g_itemState.m_sellList), (std::vector<int>{5}));
    // The 3 draughts left over keep their place before the knife. The 5 moved are worth 5 x 20 =
    // 100.
    EXPECT_EQ(Counts(g_itemState.m_npcShopList), (std::vector<int>{3, 1}));
    EXPECT_EQ(sale->m_totalText->m_fullText, "Total : 100 Diru");

    // With the box checked the rest goes whole, and comes back whole.
    goods->m_noCountCheck->SetCheck(1);
    ASSERT_EQ(g_windowMgr.m_shopDropOption, 1);
    goods->OnLBtnDown(50, 25);
    ASSERT_TRUE(DropOn(*sale, 120, 40, Drag()));
    // The remaining 3 join the 5 already on the sale list in one row, not a second one.
    EXPECT_EQ(Counts(g_itemState.m_sellList), (std::vector<int>{8}));
    sale->OnLBtnDown(50, 25);
    ASSERT_EQ(Drag().m_kind, 5);
    ASSERT_TRUE(DropOn(*goods, 120, 60, Drag()));
    EXPECT_TRUE(g_itemState.m_sellList.empty());
    // The draughts had left the sellable list completely, so they come back as a new row behind
    // the knife.
    EXPECT_EQ(Counts(g_itemState.m_npcShopList), (std::vector<int>{1, 8}));

    // The double click sells the knife at once.
    goods->OnLBtnDblClk(50, 25);
    // The first row is the knife now, since the returned draughts went to the end.
    EXPECT_EQ(Counts(g_itemState.m_sellList), (std::vector<int>{1}));
    EXPECT_EQ(g_itemState.m_npcShopList.size(), 1u);

    sale->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // A sale names the inventory index and the count, not the item: index 6, count 1. Id, length
    // and one pair make 2 + 2 + 4 = 8 bytes.
    EXPECT_EQ(Sent(8), Wire().U16(0x00c9).U16(8).U16(6).U16(1).bytes);
    EXPECT_TRUE(g_itemState.m_sellList.empty());
}

TEST_F(NpcSale, ARefusedStackStaysOnTheSellableList) {
    ConnectShop();
    OpenSale();
    g_windowMgr.m_shopDropOption = 1;
    // Three draughts went elsewhere since the list came: eight are more than the inventory holds.
    g_itemState.m_inventoryList.front().m_count = 5;
    goods->OnLBtnDown(50, 25);
    ASSERT_TRUE(DropOn(*sale, 120, 40, Drag()));
    EXPECT_TRUE(g_itemState.m_sellList.empty());
    EXPECT_EQ(Counts(g_itemState.m_npcShopList), (std::vector<int>{8, 1})) << "nothing vanishes";
    EXPECT_EQ(Drag().m_kind, 0);
    // The option lives in the global window manager, so it is set back for the tests that follow.
    g_windowMgr.m_shopDropOption = 0;
}

TEST_F(NpcShop, TheGoodsListShowsBothPricesAndSnapsItsSize) {
    OpenGoods();
    const CItemRecord knife = *std::next(goods->m_itemList.begin());
    // Where the two prices differ the balloon shows both, the first without a thousands separator.
    EXPECT_EQ(goods->BalloonTextOf(knife), knife.GetDisplayName() + " 1000 -> 1,240 Diru");
    // Both sides fall back to steps of 32, from 248 in width and 120 in height: 300 gives 280 and
    // 200 gives 184. Smaller requests are raised to that start, and a height of 400 is held at
    // 312.
    const struct {
        int w, h, width, height;
    } cases[] = {{240, 120, 248, 120}, {300, 200, 280, 184}, {320, 400, 312, 312}, {100, 50, 248, 120}};
    for (const auto& c : cases) {
        goods->SendMsg(nullptr, 14, 7, c.w, c.h, 0);
        EXPECT_EQ(std::make_pair(goods->m_w, goods->m_h), std::make_pair(c.width, c.height))
            << c.w << "x" << c.h;
    }
}

TEST_F(NpcShop, BothListsTellTheirPricesOnHoverAndDescribeTheirRowsOnTheRightButton) {
    ConnectShop();
    RealDescriptionWindow();
    g_walletState.m_money = 100000;
    OpenGoods();
    DragGoods(1); // the knife, one piece
    const std::string knife = std::next(goods->m_itemList.begin())->GetDisplayName();
    goods->OnMouseHover(50, 25 + 32);
    EXPECT_EQ(Balloon(), knife + " 1000 -> 1,240 Diru");
    purchase->OnMouseHover(50, 25);
    EXPECT_EQ(Balloon(), knife + " 1 ea 1000 -> 1,240 Diru") << "with the count and its word";
    // Only the knife was dragged over, so the purchase list's second row is empty although the
    // goods list has one at the same height.
    purchase->OnMouseHover(50, 25 + 32);
    EXPECT_EQ(Balloon(), "") << "no row, no balloon";

    goods->OnRBtnDown(50, 25);
    // The same point in the two windows describes different items, each from the window's own
    // first row.
    EXPECT_EQ(Described(), "501");
    purchase->OnRBtnDown(50, 25);
    EXPECT_EQ(Described(), "1201");
    purchase->OnRBtnDown(50, 25 + 64);
    EXPECT_EQ(Described(), "") << "nothing under the pointer";
    EXPECT_EQ(purchase->GetStateRecords(), Wire().Raw(Record(20700)).Raw(Record(20701)).bytes);
}

TEST_F(NpcShop, TheCashShopsFreePointsAreCutToWhatThePlayerHasAndToTheTotal) {
    ConnectShop();
    OpenGoods(true);
    g_walletState.m_cashPoint = 10000;
    g_walletState.m_freeCashPoint = 500;
    CItemRecord knives = g_itemState.m_npcShopList.front();
    knives.m_count = 2;
    g_itemState.m_purchaseList.push_back(knives); // 2 x 50
    purchase->SendMsg(nullptr, 23, 0, 0, 0, 0);

    purchase->m_freeCashEdit->SetText("9999");
    // Control 248 applies the typed amount: 9,999 is cut to the 500 free points the player has.
    purchase->SendMsg(nullptr, 6, 248, 0, 0, 0); // Enter
    EXPECT_STREQ(purchase->m_freeCashEdit->GetText(), "500") << "no more than the free points";
    // 164 is the answer that accepts the question; it must be set before the purchase asks it.
    shopMode->m_answer = 164;
    purchase->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // The 500 free points are cut again to the total of 2 x 50 = 100. Id, length, the 32-bit
    // points, the number of lines and one pair make 2 + 2 + 4 + 2 + 4 = 14 bytes.
    EXPECT_EQ(Sent(14), Wire().U16(0x0288).U16(14).U32(100).U16(1).U16(2).U16(kDraught).bytes)
        << "no more than the total";
    EXPECT_STREQ(purchase->m_freeCashEdit->GetText(), "0");
    EXPECT_EQ(shopMode->m_boxes.size(), 1u) << "asked once";
}

TEST_F(NpcSale, TheSaleListDescribesItsRowsAndADoubleClickReturnsThemOnlyWithoutTheCountPrompt) {
    ConnectShop();
    RealDescriptionWindow();
    OpenSale();
    g_windowMgr.m_shopDropOption = 1;
    goods->OnLBtnDown(50, 25);
    ASSERT_TRUE(DropOn(*sale, 120, 40, Drag()));
    ASSERT_EQ(Counts(g_itemState.m_sellList), (std::vector<int>{8}));
    const std::string draught = sale->m_itemList.front().GetDisplayName();
    sale->OnMouseHover(50, 25);
    // The balloon gives the price of one piece, 20, and not the stack's 160.
    EXPECT_EQ(Balloon(), draught + " 8 ea 20 Diru");
    sale->OnRBtnDown(50, 25);
    EXPECT_EQ(Described(), "501");
    EXPECT_EQ(sale->GetStateRecords(), Wire().Raw(Record(20750)).Raw(Record(20751)).bytes);

    g_windowMgr.m_shopDropOption = 0;
    sale->OnLBtnDblClk(50, 25);
    // Whether a double click returns a stack depends on the option: with the prompt in use the row
    // stays where it is.
    EXPECT_EQ(Counts(g_itemState.m_sellList), (std::vector<int>{8})) << "the prompt's way stays the drag's";
    g_windowMgr.m_shopDropOption = 1;
    sale->OnLBtnDblClk(50, 25);
    EXPECT_TRUE(g_itemState.m_sellList.empty());
    EXPECT_EQ(Counts(g_itemState.m_npcShopList), (std::vector<int>{1, 8}));
    g_windowMgr.m_shopDropOption = 0;
}

TEST_F(NpcSale, AConversionIsAskedThenSentWithItsKeyOrDeclined) {
    ConnectShop();
    g_windowMgr.m_shopDropOption = 1;
    struct Case {
        const char* what;
        int control, answer;
        bool listed;
        Bytes bytes;
    };
    // Control 161 confirms and 162 cancels; answer 164 accepts and 165 declines. An accepted
    // conversion adds index 5 and count 8 after the 1, 2 + 2 + 4 + 4 + 4 = 16 bytes, while a
    // refusal ends with 0 after 12. Empty bytes mean that nothing is sent.
    const Case cases[] = {
        {"nothing listed", 161, 164, false, {}},
        {"accepted", 161, 164, true, Wire().U16(0x07e4).U16(16).U32(0x00C0FFEE).U32(1).U16(5).U16(8).bytes},
        {"not accepted", 161, 165, true, Wire().U16(0x07e4).U16(12).U32(0x00C0FFEE).U32(0).bytes},
        {"cancelled", 162, 164, true, Wire().U16(0x07e4).U16(12).U32(0x00C0FFEE).U32(0).bytes},
    };
    for (const Case& k : cases) {
        g_itemState.ClearShopLists();
        g_itemState.m_inventoryList.clear();
        Own(Stack(kDraught, 0, 5, 8));
        // The inventory itself serves as the sellable list, so the offered indexes and counts
        // agree with what the player holds.
        g_itemState.m_npcShopList = g_itemState.m_inventoryList;
        goods = Make<UIItemShopWnd>(160);
        auto* conversion = Make<UIItemSellWnd>(161);
        ASSERT_NE(goods, nullptr);
        ASSERT_NE(conversion, nullptr);
        goods->SendMsg(nullptr, 36, 1, 0, 0, 0);
        goods->SendMsg(nullptr, 23, 0, 0, 0, 0);
        // For the conversion message 23 also brings the key, which the window keeps for its record
        // 20802 and for the packet.
        conversion->SendMsg(nullptr, 23, 0x00C0FFEE, 0, 0, 0);
        EXPECT_EQ(conversion->GetStateRecords(), Wire()
                                                     .Raw(Record(20800))
                                                     .Raw(Record(20802, Wire().U32(0x00C0FFEE).bytes))
                                                     .Raw(Record(20801))
                                                     .bytes)
            << k.what;
        if (k.listed) {
            goods->OnLBtnDown(50, 25);
            ASSERT_TRUE(DropOn(*conversion, 120, 40, Drag())) << k.what;
            ASSERT_EQ(Counts(g_itemState.m_sellList), (std::vector<int>{8})) << k.what;
        }
        shopMode->m_answer = k.answer;
        // Boxes from the case before are dropped, so the count below belongs to this case alone.
        shopMode->m_boxes.clear();
        shopMode->m_last = nullptr;
        conversion->SendMsg(nullptr, 6, k.control, 0, 0, 0);
        // Where nothing is expected one byte is still asked for, so a packet sent by mistake would
        // show.
        EXPECT_EQ(Sent(k.bytes.empty() ? 1 : k.bytes.size()), k.bytes) << k.what;
        // The question comes up only on confirming with something listed. Cancelling sends the
        // refusal without asking.
        EXPECT_EQ(shopMode->m_boxes.size(), k.control == 161 && k.listed ? 1u : 0u) << k.what;
        // Both windows close exactly in the cases that send a packet; with nothing listed they
        // stay open.
        const bool closed = !k.bytes.empty();
        // Dead windows must be processed before the lookups, or a window already closed could
        // still be found.
        g_windowMgr.ProcessDeadWindows();
        EXPECT_EQ(g_windowMgr.GetWindow(161) == nullptr, closed) << k.what;
        EXPECT_EQ(g_windowMgr.GetWindow(160) == nullptr, closed) << k.what;
        EXPECT_EQ(g_itemState.m_sellList.empty(), closed || !k.listed) << k.what;
        // The case with nothing listed leaves both windows open, so they are removed here before
        // the next one builds its own.
        g_windowMgr.DeleteWindow(160);
        g_windowMgr.DeleteWindow(161);
        g_windowMgr.ProcessDeadWindows();
    }
    g_windowMgr.m_shopDropOption = 0;
}

/// The sale's lists as a player works them: rows carried by the mouse through the game mode's
/// input frames, the prompt's count typed as key and character messages of the main window.
class NpcSaleByHand : public NpcSale {
  protected:
    void SetUp() override {
        NpcSale::SetUp();
        // The global points at this fixture's own member, so the main window's messages find a
        // language object while a test runs.
        g_language = &language;
    }
    void TearDown() override {
        // Cleared while the member still exists, so the global is not left pointing at a destroyed
        // object.
        g_language = nullptr;
        NpcSale::TearDown();
    }
    /// One frame of the client's input with the pointer at a screen point and the left button down
    /// or up.
    void Frame(int x, int y, bool down) {
        // Each frame moves the clock on by 40 ms, so the steps of a drag do not all fall on the
        // same instant.
        plat::AdvanceTime(40);
        g_mouse.m_liveX = x;
        g_mouse.m_liveY = y;
        g_mouse.m_isDown[0] = down ? 1 : 0;
        shopMode->ProcessInput();
    }
    /// A list's first row pressed, carried onto another window and released there.
    void CarryFirstRow(UIWindow& from, UIWindow& onto) {
        int x = 50, y = 25, toX = 120, toY = 40;
        // LocalToScreen changes the values in place. The input frames work with screen points,
        // unlike the direct calls, which take window points.
        from.LocalToScreen(&x, &y);
        onto.LocalToScreen(&toX, &toY);
        // The order makes one full drag: button up at the start, so that the next frame is a new
        // press, then moved while held, then released over the target.
        Frame(x, y, false);
        Frame(x, y, true);
        Frame(toX, toY, true);
        Frame(toX, toY, false);
        Frame(toX, toY, false);
    }
    /// The count typed into the shown prompt, then Enter.
    static void Type(const std::string& count) {
        auto* prompt = dynamic_cast<UIItemDropCntWnd*>(g_windowMgr.GetWindow(UIItemDropCntWnd::kWindowId));
        ASSERT_NE(prompt, nullptr);
        ASSERT_EQ(prompt->m_show, 1) << "the prompt asks";
        for (char c : count) {
            // The digits' key codes equal their character codes, so one value serves both
            // messages. This holds for digits, so the text should contain nothing else.
            WndProc(nullptr, plat::WM_KEYDOWN, static_cast<uintptr_t>(c), 0);
            WndProc(nullptr, plat::WM_CHAR, static_cast<uintptr_t>(c), 0);
        }
        // The Enter key's code is 13, the same as the carriage return character, so it too can be
        // sent in both messages.
        WndProc(nullptr, plat::WM_KEYDOWN, plat::VK_RETURN, 0);
        WndProc(nullptr, plat::WM_CHAR, plat::VK_RETURN, 0);
        EXPECT_EQ(prompt->m_show, 0) << "Enter answers it";
    }
    CLanguage language;
};

TEST_F(NpcSaleByHand, StacksTakenBackFromTheSaleThroughThePromptReturnWhatWasTyped) {
    ConnectShop();
    g_windowMgr.m_shopDropOption = 0;
    // Of 8 draughts, 5 moved leave 3; with 2 returned the lists end at 3 for sale and 5 in the
    // shop, before the knife's 1. Typing 7 when only 5 were moved returns just the 5. A stack
    // moved whole comes back behind the knife, hence {1, 8}.
    const struct Case {
        const char* what;
        int goodsId, saleId;
        const char *moved, *returned;
        std::vector<int> saleAfter, shopAfter;
    } cases[] = {
        {"a whole stack", 22, 24, "8", "8", {}, {1, 8}},
        {"a whole part stack", 22, 24, "5", "5", {}, {8, 1}},
        {"part of a part stack", 22, 24, "5", "2", {3}, {5, 1}},
        {"more than was moved", 22, 24, "5", "7", {}, {8, 1}},
        {"a whole stack from the conversion", 160, 161, "8", "8", {}, {1, 8}},
    };
    for (const Case& c : cases) {
        g_itemState.ClearShopLists();
        g_itemState.m_inventoryList.clear();
        Own(Stack(kDraught, 0, 5, 8));
        Own(Stack(kKnife, 5, 6, 1));
        g_itemState.m_npcShopList = g_itemState.m_inventoryList;
        goods = Make<UIItemShopWnd>(c.goodsId);
        sale = Make<UIItemSellWnd>(c.saleId);
        ASSERT_NE(goods, nullptr) << c.what;
        ASSERT_NE(sale, nullptr) << c.what;
        // The windows are set apart so that a screen point meant for one does not fall on the
        // other.
        goods->Move(20, 300);
        sale->Move(400, 300);
        goods->SendMsg(nullptr, 36, 1, 0, 0, 0);
        goods->SendMsg(nullptr, 23, 0, 0, 0, 0);
        sale->SendMsg(nullptr, 23, 0, 0, 0, 0);

        CarryFirstRow(*goods, *sale);
        Type(c.moved);
        // The first move must be right before the way back is tried, since the second press needs
        // a row on the sale list.
        ASSERT_EQ(Counts(g_itemState.m_sellList), (std::vector<int>{std::atoi(c.moved)})) << c.what;
        CarryFirstRow(*sale, *goods);
        Type(c.returned);
        EXPECT_EQ(Counts(g_itemState.m_sellList), c.saleAfter) << c.what;
        EXPECT_EQ(Counts(g_itemState.m_npcShopList), c.shopAfter) << c.what;
        EXPECT_EQ(Drag().m_kind, 0) << c.what;
        g_windowMgr.DeleteWindow(c.goodsId);
        g_windowMgr.DeleteWindow(c.saleId);
        g_windowMgr.ProcessDeadWindows();
    }
}

} // namespace
} // namespace shopwin

namespace shopwin {
namespace {

/// The pixels of a list's first row right of its icon that differ from the row's empty look.
int DrawnInFirstRow(UIWindow* w, const std::vector<uint32_t>& empty) {
    // The whole window is marked and drawn again, so the pixels read below show its present rows.
    w->InvalidateAll();
    w->DrawTree(false);
    int changed = 0;
    // The scan covers one cell's height under the title. It starts past the icon and stops 20
    // short of the right edge, so an icon alone would not count as a change.
    for (int y = itemgrid::kTitle; y < itemgrid::kTitle + itemgrid::kCell; ++y)
        for (int x = itemgrid::kLeft + 36; x < w->m_w - 20; ++x) {
            // Pixels lie row by row with the window's width as the step. The empty picture must
            // therefore come from the same window at the same size.
            const size_t at = static_cast<size_t>(y * w->m_w + x);
            // The mask leaves out the top byte, so only a difference in colour counts.
            changed += (w->m_dc->GetPixels()[at] & 0xFFFFFF) != (empty[at] & 0xFFFFFF);
        }
    return changed;
}

std::vector<uint32_t> Picture(UIWindow* w) {
    w->InvalidateAll();
    w->DrawTree(false);
    // The pixels are copied, because the next drawing goes to the same surface and would overwrite
    // them.
    return std::vector<uint32_t>(w->m_dc->GetPixels(), w->m_dc->GetPixels() + w->m_w * w->m_h);
}

} // namespace

TEST_F(NpcSale, TheSaleListWritesEachRowsNameAndPrice) {
    ConnectShop();
    OpenSale();
    // Taken before anything is listed, so every later difference in the first row comes from the
    // knife's entry.
    const std::vector<uint32_t> empty = Picture(sale);
    // The knife pressed in the sellable list and dropped on the sale list.
    int x = 50, y = 25 + 32;
    // The point over the second row is turned into a screen point, as this press arrives through
    // the mouse and not by a call on the window.
    goods->LocalToScreen(&x, &y);
    vel::test::MouseAt(x, y, CMouse::BUTTON_PRESSED);
    ASSERT_EQ(Drag().m_kind, 3);
    ASSERT_TRUE(DropOn(*sale, 120, 40, Drag()));
    // The button is let go again, so the mouse state does not stay pressed after the drop.
    vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
    ASSERT_FALSE(g_itemState.m_sellList.empty());
    // Any changed pixel is enough; an exact number would depend on the font.
    EXPECT_GT(DrawnInFirstRow(sale, empty), 0) << "the knife's name and price";
}

} // namespace shopwin
