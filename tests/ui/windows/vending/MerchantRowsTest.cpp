// The rows of the player shops' windows under the pointer: each window's balloon (name, price,
// count and option count as its own text gives them) and description on the right button, the
// state records each keeps, the sales log's height, the purchase list's drops (one piece of an
// equipment at a time, the count asked for stacks) and the browsed goods pressed, moved with Alt
// and taken back.
#include "ShopWinFixture.h"

#include "platform/time/Time.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/vending/UIMerchantItemLogWnd.h"
#include "ui/windows/vending/UIMerchantItemMyShopWnd.h"
#include "ui/windows/vending/UIMerchantItemShopWnd.h"
#include "ui/windows/vending/UIMerchantMirrorItemWnd.h"

namespace shopwin {
namespace {

// Runs the player shop windows against the shared shop state. A test fills the shop lists of
// g_itemState, builds windows by id through the window manager, and sends message 23 so that a
// window lists its rows. Presses, hovers and drops then go to window points, and the outcome is
// read back from balloons, descriptions, the drag record and g_shopState. Cases that loop over
// windows delete each one and process the dead windows, so the next case starts from a newly built
// window.
class MerchantRows : public ShopWinTest {
  protected:
    void SetUp() override {
        ShopWinTest::SetUp();
        // The test's own factory builds just these ids and answers nullptr for the rest. An id
        // added here must also have a row in the window id table, since that row's class name and
        // argument build the window.
        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            static const std::set<int> mine = {15, 43, 44, 45, 176, 177, 178, 179, 230, 257, 258};
            if (!mine.count(id))
                return nullptr;
            const SWindowIdRow* row = FindWindowIdRow(id);
            return std::unique_ptr<UIWindow>(FindWindowClass(row->className)(row->arg));
        };
        // The balance is far above what the two sample rows add up to: 5 x 1,200 + 30,000 =
        // 36,000.
        g_walletState.m_money = 1000000;
    }
    /// Five draughts at 1,200 and a knife with two options at 30,000.
    static std::vector<CItemRecord> TwoRows() {
        // Stack takes the item, its type, its index and its count. The rows therefore carry
        // indexes 3 and 4, by which the tests recognise them in Listed and GetShopBuyItemCount.
        CItemRecord draughts = Stack(kDraught, 0, 3, 5);
        draughts.m_price = draughts.m_realPrice = 1200;
        CItemRecord knife = Stack(kKnife, 5, 4, 1);
        knife.m_optionCount = 2;
        knife.m_price = knife.m_realPrice = 30000;
        return {draughts, knife};
    }
    /// The window point over entry i's icon.
    static std::pair<int, int> Cell(const UIItemBaseWnd& w, int i) {
        // The lower bound of 1 keeps the remainder and the division defined while a window reports
        // no columns. In a one-column list entry 1 lies at (50, 57), which is 25 + 32 down.
        const int columns = std::max(w.m_columns, 1);
        return {50 + 32 * (i % columns), 25 + 32 * (i / columns)};
    }
};

TEST_F(MerchantRows, EachWindowsBalloonAndRightButtonTellItsOwnRow) {
    ConnectShop();
    RealDescriptionWindow();
    const std::vector<CItemRecord> rows = TwoRows();
    const std::string draughts = rows[0].GetDisplayName(), knife = rows[1].GetDisplayName();
    // The two strings are the balloons expected over entries 0 and 1. The chosen goods (44) and
    // the own buying store (176) leave out the knife's option count, and the order of price and
    // count differs from window to window.
    const struct Case {
        int window;
        const char* what;
        std::string draughts, knife;
    } cases[] = {
        {43, "a vending shop's goods", draughts, knife + " [2 opt]"},
        {44, "the goods chosen there", draughts + " 5 ea 1,200 Diru", knife + " 1 ea 30,000 Diru"},
        {45, "the own vending shop", draughts + " 1,200 Diru", knife + " [2 opt] 30,000 Diru"},
        {176, "the own buying store", draughts + " 1,200 Diru 5 ea", knife + " 30,000 Diru 1 ea"},
        {179, "the items a buying store takes", draughts + " 5 ea", knife + " [2 opt] : 1 ea"},
        {257, "the sales log", draughts + " : 5 ea", knife + " [2 opt] : 1 ea"},
    };
    for (const Case& c : cases) {
        auto* w = Make<UIItemBaseWnd>(c.window);
        ASSERT_NE(w, nullptr) << c.what;
        // After the window: the chosen list's window empties it, the sellable list's fills it.
        g_itemState.m_shopItemList.assign(rows.begin(), rows.end());
        // The same rows go into all four lists, so the loop needs no table of which window reads
        // which list.
        g_itemState.m_shopBuyList.assign(rows.begin(), rows.end());
        g_itemState.m_myShopList.assign(rows.begin(), rows.end());
        g_itemState.m_shopCandidateList.assign(rows.begin(), rows.end());
        // The sales log is handed one record per message, by pointer, while the other windows take
        // message 23 without values and list what the shared state holds.
        if (c.window == 257)
            for (const CItemRecord& r : rows)
                w->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&r), 0, 1765000000, 0);
        else
            w->SendMsg(nullptr, 23, 0, 0, 0, 0);
        // The order matters to the steps below: entry 0 has to be the draughts and entry 1 the
        // knife, so a wrong listing stops the test here.
        ASSERT_EQ(Listed(*w), (std::vector<int>{3, 4})) << c.what;
        Balloon();
        const std::string expected[2] = {c.draughts, c.knife};
        for (int i = 0; i < 2; ++i) {
            const auto [x, y] = Cell(*w, i);
            w->OnMouseHover(x, y);
            EXPECT_EQ(Balloon(), expected[i]) << c.what << ", row " << i;
        }
        const auto [x, y] = Cell(*w, 1);
        w->OnRBtnDown(x, y);
        EXPECT_EQ(Described(), std::to_string(kKnife)) << c.what;
        // Entry 2 is one past the two rows, so nothing lies under this point. It comes after the
        // knife's balloon and description, so an old text that stayed up would show.
        const auto [nx, ny] = Cell(*w, 2);
        w->OnMouseHover(nx, ny);
        EXPECT_EQ(Balloon(), "") << c.what << ": no entry, no balloon";
        w->OnRBtnDown(nx, ny);
        EXPECT_EQ(Described(), "") << c.what << ": no entry, no description";
        g_windowMgr.DeleteWindow(c.window);
        g_windowMgr.ProcessDeadWindows();
    }
}

TEST_F(MerchantRows, EachWindowKeepsItsOwnStateRecordsAndTheStoresLimit) {
    // A window writes its records one after another into a single byte block, so their order
    // counts. Window 177 has a third record, 21253, between its two others, with the limit as a
    // 32-bit value.
    const struct Case {
        int window;
        Bytes records;
    } cases[] = {
        {43, Wire().Raw(Record(21200)).Raw(Record(21201)).bytes},
        {177, Wire().Raw(Record(21250)).Raw(Record(21253, Wire().U32(45000).bytes)).Raw(Record(21251)).bytes},
        {44, Wire().Raw(Record(21150)).Raw(Record(21151)).bytes},
        {178, Wire().Raw(Record(21100)).Raw(Record(21101)).bytes},
        {45, Wire().Raw(Record(21000)).Raw(Record(21001)).bytes},
        {176, Wire().Raw(Record(21050)).Raw(Record(21051)).bytes},
        {179, Wire().Raw(Record(21400)).Raw(Record(21401)).bytes},
    };
    for (const Case& c : cases) {
        UIWindow* w = g_windowMgr.MakeWindow(c.window);
        ASSERT_NE(w, nullptr) << c.window;
        // The limit has to be set before the records are read, or record 21253 would not carry the
        // 45,000 expected above.
        if (c.window == 177)
            w->SendMsg(nullptr, 119, 45000, 0, 0, 0);
        EXPECT_EQ(w->GetStateRecords(), c.records) << c.window;
        g_windowMgr.DeleteWindow(c.window);
        g_windowMgr.ProcessDeadWindows();
    }
    // The buying store's limit comes back from its block.
    auto* store = Make<UIMerchantItemShopWnd>(177);
    ASSERT_NE(store, nullptr);
    // Index 1 is the row of window 177, so the table's order must be kept or this index changed
    // with it.
    const Bytes block = cases[1].records;
    // The block goes in as its address and its size in bytes. This window is newly built and never
    // got message 119, so a limit of 45,000 can only come from the block.
    store->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(block.data()), static_cast<intptr_t>(block.size()), 0,
                   0);
    EXPECT_EQ(store->m_limit, 45000);
}

TEST_F(MerchantRows, TheSalesLogSnapsItsHeightAndKeepsItsWidth) {
    auto* log = Make<UIMerchantItemLogWnd>(257);
    ASSERT_NE(log, nullptr);
    const int width = log->m_w;
    // Heights fall back to steps of 32 between 120 and 312: 200 gives 184 and 151 gives 120, while
    // 152 is a step itself and stays. Beyond the ends, 400 is held at 312 and 100 is raised to
    // 120.
    const struct {
        int asked, height;
    } cases[] = {{200, 184}, {400, 312}, {336, 312}, {100, 120}, {151, 120}, {152, 152}};
    for (const auto& c : cases) {
        // A width of 600 is asked each time and must have no effect; only the height may follow
        // the request.
        log->SendMsg(nullptr, 14, 3, 600, c.asked, 0);
        EXPECT_EQ(std::make_pair(log->m_w, log->m_h), std::make_pair(width, c.height)) << c.asked;
        // Whole division drops the part of a row that does not fit: (184 - 38) / 32 = 146 / 32 = 4
        // rows.
        EXPECT_EQ(log->m_visibleRows, (c.height - 38) / 32) << c.asked;
        ASSERT_NE(log->m_buttons[0], nullptr);
        // The button follows the bottom right corner, 61 left of the right edge and 24 above the
        // lower one, so a height of 184 puts it at y 160.
        EXPECT_EQ(std::make_pair(log->m_buttons[0]->m_x, log->m_buttons[0]->m_y),
                  std::make_pair(width - 61, c.height - 24))
            << c.asked;
    }
}

TEST_F(MerchantRows, ThePurchaseListTakesOnePieceOfAnEquipmentAndAsksTheCountOfOtherGoods) {
    ConnectShop();
    struct Case {
        int type;
        bool single;
    };
    // The type alone separates the two ways of taking goods: 4, 5 and 15 go in as one piece, the
    // others through the prompt.
    const Case cases[] = {{4, true}, {5, true}, {15, true}, {0, false}, {6, false}, {7, false}, {10, false}};
    for (const Case& c : cases) {
        // The item, the index 3 and the stack of five stay the same in each case, so a different
        // result can come only from the type.
        CItemRecord goods = Stack(kTunic, c.type, 3, 5);
        goods.m_price = goods.m_realPrice = 100;
        g_itemState.m_shopItemList = {goods};
        // The count from the case before would otherwise add to this one's, as the goods use index
        // 3 each time.
        g_shopState.ClearShopBuyList();
        auto* offered = Make<UIMerchantItemShopWnd>(43);
        auto* chosen = Make<UIMerchantItemPurchaseWnd>(44);
        ASSERT_NE(offered, nullptr);
        ASSERT_NE(chosen, nullptr);
        offered->SendMsg(nullptr, 23, 0, 0, 0, 0);
        NewLines();
        offered->OnLBtnDown(50, 25);
        // Kind 12 marks a drag begun in the offered goods, which the chosen list accepts. The kind
        // 3 drag further down is ended without adding anything.
        ASSERT_EQ(Drag().m_kind, 12) << c.type;
        EXPECT_EQ(Drag().m_amount, 1) << c.type << ": a press drags one piece";
        ASSERT_TRUE(DropOn(*chosen, 120, 40, Drag())) << c.type;
        if (c.single) {
            EXPECT_EQ(g_shopState.GetShopBuyItemCount(3), 1) << c.type << ": taken without a prompt";
            offered->OnLBtnDown(50, 25);
            ASSERT_TRUE(DropOn(*chosen, 120, 40, Drag())) << c.type;
            // Five pieces are on offer, so the refusal comes from the rule for equipment and not
            // from a lack of goods.
            EXPECT_EQ(g_shopState.GetShopBuyItemCount(3), 1) << c.type << ": a second piece is refused";
            EXPECT_EQ(NewLines(), std::vector<std::string>{"m119"}) << c.type;
            EXPECT_EQ(Drag().m_kind, 0) << c.type << ": the drag ends";
        } else {
            // The typed count replaces the single piece the drag carried: 4 of the 5 offered are
            // taken.
            Answer("4");
            EXPECT_EQ(g_shopState.GetShopBuyItemCount(3), 4) << c.type << ": the count typed";
        }
        // A drag from elsewhere only ends.
        shopMode->BeginDragItem(3, goods, 1, -1);
        ASSERT_TRUE(DropOn(*chosen, 120, 40, Drag()));
        EXPECT_EQ(Drag().m_kind, 0) << c.type;
        EXPECT_EQ(g_shopState.GetShopBuyItemCount(3), c.single ? 1 : 4) << c.type;
        g_windowMgr.DeleteWindow(43);
        g_windowMgr.DeleteWindow(44);
        g_windowMgr.ProcessDeadWindows();
    }
}

TEST_F(MerchantRows, BrowsedGoodsAreSelectedDescribedMovedWithAltAndTakenBack) {
    ConnectShop();
    RealDescriptionWindow();
    const std::vector<CItemRecord> rows = TwoRows();
    g_itemState.m_shopItemList.assign(rows.begin(), rows.end());
    auto* offered = Make<UIMerchantItemShopWnd>(43);
    auto* chosen = Make<UIMerchantItemPurchaseWnd>(44);
    ASSERT_NE(offered, nullptr);
    ASSERT_NE(chosen, nullptr);
    offered->SendMsg(nullptr, 23, 0, 0, 0, 0);

    // A press on the second row's name selects it and describes it.
    offered->OnLBtnDown(150, 25 + 32);
    // m_selected counts from 0, so the second row, pressed at y 57, is 1.
    EXPECT_EQ(offered->m_selected, 1);
    EXPECT_EQ(Described(), std::to_string(kKnife));
    shopMode->SendMsg(18, 0, 0, 0);

    // Alt and the right button move the whole stack into the chosen list.
    {
        // The inner block bounds the life of the held key, so Alt does not reach the drops that
        // follow.
        KeyHeld alt(plat::VK_MENU);
        offered->OnRBtnDown(50, 25);
    }
    // No prompt is answered here: the full five pieces move at once.
    EXPECT_EQ(g_shopState.GetShopBuyItemCount(3), 5);
    EXPECT_EQ(Described(), "") << "moved, not described";

    // One draught dragged back from the chosen list is taken back at once, more ask the count.
    CItemRecord back = rows[0];
    // Kind 13 marks goods coming from the chosen list. One piece needs no prompt, so 5 - 1 = 4
    // stay chosen.
    shopMode->BeginDragItem(13, back, 1, -1);
    ASSERT_TRUE(DropOn(*offered, 120, 40, Drag()));
    EXPECT_EQ(g_shopState.GetShopBuyItemCount(3), 4);
    shopMode->BeginDragItem(13, back, 4, -1);
    ASSERT_TRUE(DropOn(*offered, 120, 40, Drag()));
    // The drag carries 4, but the 3 typed decide: 4 - 3 = 1 piece stays, and its row is still
    // listed.
    Answer("3");
    EXPECT_EQ(g_shopState.GetShopBuyItemCount(3), 1);
    EXPECT_EQ(Listed(*chosen), (std::vector<int>{3}));

    // A buying store's wanted list neither selects nor drags.
    auto* wanted = Make<UIMerchantItemShopWnd>(177);
    ASSERT_NE(wanted, nullptr);
    wanted->SendMsg(nullptr, 23, 0, 0, 0, 0);
    wanted->OnLBtnDown(50, 25);
    // Windows 43 and 177 are both UIMerchantItemShopWnd, yet the press that selects a row in 43
    // has to leave -1, no selection, here.
    EXPECT_EQ(wanted->m_selected, -1);
    EXPECT_EQ(Drag().m_kind, 0);
}

TEST_F(MerchantRows, AnotherPlayersPlacedShopGivesItsGoodsWindowTheTimeLeft) {
    ConnectShop();
    // The clock is fixed before the shop is handled, so the time left can be worked out exactly.
    plat::SetTime(7000);
    const struct {
        uint16_t id;
        int window;
    } cases[] = {{0x0a8d, 43}, {0x0a91, 177}};
    for (const auto& c : cases) {
        HandlePlacedShop(c.id, 0, 75000);
        auto* goods = dynamic_cast<UIMerchantItemShopWnd*>(g_windowMgr.GetWindow(c.window));
        ASSERT_NE(goods, nullptr) << c.id;
        EXPECT_EQ(goods->RemainingMs(), 75000) << c.id;
        // Fifteen seconds later 75,000 - 15,000 = 60,000 ms are left, so the window counts down by
        // the clock and does not just keep the number it was given.
        plat::SetTime(7000 + 15000);
        EXPECT_EQ(goods->RemainingMs(), 60000) << c.id;
        // The clock goes back for the second case. Handled at 22,000 instead, its shop would still
        // have the full 75,000 ms at the second check.
        plat::SetTime(7000);
    }
}

} // namespace
} // namespace shopwin
