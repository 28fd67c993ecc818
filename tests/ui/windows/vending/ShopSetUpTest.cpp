// The vending set-up window with its sellable list, made by id as the vending grant makes them:
// cart stacks dragged into the rows and back, the prices typed and confirmed, OK's questions
// and refusals, the request it sends to a loopback map server, and the sale list printed.
#include "ShopWinFixture.h"

#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/GameStateShops.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"
#include "ui/windows/shop/ShopCommon.h"
#include "ui/windows/vending/UIMerchantMirrorItemWnd.h"

namespace shopwin {
namespace {

class ShopSetUp : public ShopWinTest {
  protected:
    void SetUp() override {
        ShopWinTest::SetUp();
        g_shopState.m_vendingSlots = 5;
        g_optionState.m_bWarningPriceCheck = 1;
    }
    void TearDown() override {
        g_shopState.m_vendingSlots = 0;
        g_optionState.m_bWarningPriceCheck = 1;
        ShopWinTest::TearDown();
    }
    /// Windows 41 and 42 over a cart of the given stacks, the shop named.
    void Open(const std::vector<CItemRecord>& cart) {
        g_itemState.m_cartList.assign(cart.begin(), cart.end());
        setup = Make<UIMerchantShopMakeWnd>(41);
        list = dynamic_cast<UIMerchantMirrorItemWnd*>(g_windowMgr.GetWindow(42));
        ASSERT_NE(setup, nullptr);
        ASSERT_NE(list, nullptr);
        setup->Move(400, 100);
        list->Move(0, 120);
        setup->m_titleEdit->SetText("Mira's Stall");
    }
    /// The sellable list's cell dragged onto the set-up window.
    void Register(int cell) {
        list->OnLBtnDown(50 + 32 * cell, 25);
        ASSERT_EQ(Drag().m_kind, 11);
        ASSERT_TRUE(DropOn(*setup, 60, 70, Drag()));
    }
    /// A price typed into a row and seen by a frame.
    void Price(int row, const char* text) {
        setup->OnProcess();
        setup->m_priceEdits[static_cast<size_t>(row)]->SetText(text);
        setup->OnProcess();
    }
    std::string RowText(int row) const { return setup->m_priceEdits[static_cast<size_t>(row)]->GetText(); }
    UIMerchantShopMakeWnd* setup = nullptr;
    UIMerchantMirrorItemWnd* list = nullptr;
};

TEST_F(ShopSetUp, ACartStackPricedAndConfirmedOpensTheShop) {
    ConnectShop();
    shopMode->m_answer = 164;
    Open({Stack(kDraught, 0, 2, 40), Stack(kKnife, 5, 4, 1)});
    ASSERT_EQ(Listed(*list), (std::vector<int>{2, 4}));
    // Forty draughts ask for the count; twelve are registered, the rest stay.
    Register(0);
    Answer("12");
    EXPECT_EQ(setup->m_itemList.size(), 1u);
    EXPECT_EQ(g_shopState.GetShopCandidateItemCount(2), 28);
    EXPECT_EQ(g_windowMgr.GetFocus(), setup->m_priceEdits[0]) << "the row's price waits for typing";
    Price(0, "12000000");
    EXPECT_EQ(RowText(0), "12,000,000");
    EXPECT_EQ(setup->RealPrice(12000000), 11400000);

    setup->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kOk, 0, 0, 0);
    ASSERT_EQ(shopMode->m_boxes.size(), 1u);
    EXPECT_EQ(shopMode->m_boxes[0].rfind("m2473 Healing Draught 1 x10M right?|", 0), 0u)
        << shopMode->m_boxes[0];
    EXPECT_EQ(Sent(93),
              Wire().U16(0x01b2).U16(93).Text("Mira's Stall", 80).U8(1).U16(2).U16(12).U32(12000000).bytes);

    // The server opens the shop (0x0a28, result 0): the set-up window prints its sale list and goes.
    NewLines();
    const std::vector<uint8_t> opened = Wire().U16(0x0a28).U8(0).bytes;
    ZonePacketTable::Get().HandlerOf(0x0a28)(*shopMode, opened.data(), static_cast<uint16_t>(opened.size()));
    const std::vector<std::string> expected = {
        "======================  SALE LIST  ======================",
        "    Healing Draught  :  12,000,000  Diru",
        "Commission : 1 EA = 600,000 Diru",
        "                                          Current Diru : 0 Z",
        "============================ ============================",
    };
    EXPECT_EQ(NewLines(), expected);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(41), nullptr);
    EXPECT_NE(g_windowMgr.GetWindow(45), nullptr) << "the own shop shows";
}

TEST_F(ShopSetUp, RealPricesTakeTheCommissionAboveTenMillion) {
    Open({});
    auto* buying = new UIMerchantShopMakeWnd(1);
    const struct {
        UIMerchantShopMakeWnd* window;
        int64_t value, real;
    } cases[] = {{setup, 10000000, 10000000},
                 {setup, 10000001, 9500001},
                 {setup, 99, 99},
                 {buying, 20000000, 21000000},
                 {buying, 10000000, 10000000}};
    for (const auto& c : cases)
        EXPECT_EQ(c.window->RealPrice(c.value), c.real) << c.value;
    delete buying;
    EXPECT_EQ(shop::Commission(10000019), 500000) << "truncated toward zero";
}

TEST_F(ShopSetUp, ARowTakenBackMovesTheLaterPricesUp) {
    ConnectShop();
    Open({Stack(kDraught, 0, 2, 1), Stack(kKnife, 5, 4, 1), Stack(kTunic, 4, 6, 1)});
    for (int cell = 0; cell < 3; ++cell) {
        Register(0);
        Price(cell, std::to_string(100 * (cell + 1)).c_str());
    }
    ASSERT_EQ(setup->m_itemList.size(), 3u);
    // The knife of row 2 back onto the sellable list, one piece without asking.
    setup->OnLBtnDown(20, 44 + 42 + 10);
    ASSERT_EQ(Drag().m_kind, 10);
    ASSERT_TRUE(DropOn(*list, 100, 40, Drag()));
    EXPECT_EQ(setup->m_itemList.size(), 2u);
    EXPECT_EQ(RowText(0), "100");
    EXPECT_EQ(RowText(1), "300");
    EXPECT_EQ(RowText(2), "0,000");
    EXPECT_EQ(setup->m_priceEdits[2]->m_disabled, 1) << "the freed row waits for an item";
}

TEST_F(ShopSetUp, OneItemIsRegisteredUpToThirtyThousand) {
    ConnectShop();
    Open({Stack(kDraught, 0, 2, 30001)});
    NewLines();
    Register(0);
    Answer("30001");
    EXPECT_EQ(g_shopState.GetShopSetupItemCount(2), 30000);
    EXPECT_EQ(NewLines(), std::vector<std::string>{"m1705 30000"});
    EXPECT_EQ(g_shopState.GetShopCandidateItemCount(2), 1);
}

TEST_F(ShopSetUp, OkAsksAboutLargeAndZeroPricesAndRefusesBadRows) {
    ConnectShop();
    const struct Case {
        const char* what;
        int warning;     ///< the large-price box
        bool identified; ///< the registered knife
        const char* price;
        int answer;
        std::vector<std::string> boxes; ///< the boxes' texts, in order
        bool sent;
    } cases[] = {
        {"box on: the large price asked", 1, true, "50,000,000", 164, {"m2473 Knife 5 x10M right?"}, true},
        {"box on: refused", 1, true, "50,000,000", 162, {"m2473 Knife 5 x10M right?"}, false},
        {"box off: nothing asked", 0, true, "50,000,000", 164, {}, true},
        {"box off: above a billion", 0, true, "1,200,000,000", 164, {"m2467"}, true},
        {"not digits", 1, true, "1e6", 161, {"m602"}, false},
        {"unidentified", 1, false, "500", 161, {"m603"}, false},
        {"a zero price", 0, true, "0", 164, {"m604"}, true},
    };
    Open({});
    for (const Case& c : cases) {
        g_optionState.m_bWarningPriceCheck = static_cast<uint8_t>(c.warning);
        CItemRecord knife = Stack(kKnife, 5, 4, 1);
        knife.m_isIdentified = c.identified ? 1 : 0;
        g_itemState.m_shopSetupList = {knife};
        setup->SendMsg(nullptr, 23, 0, 0, 0, 0);
        setup->m_priceEdits[0]->SetText(c.price);
        // The price row had the focus, as it has while the player types.
        setup->m_focusedRow = 0;
        shopMode->m_answer = c.answer;
        shopMode->m_boxes.clear();
        shopMode->m_last = nullptr;
        setup->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kOk, 0, 0, 0);
        std::vector<std::string> texts;
        for (const std::string& b : shopMode->m_boxes)
            texts.push_back(b.substr(0, b.find('|')));
        EXPECT_EQ(texts, c.boxes) << c.what;
        EXPECT_EQ(Sent(93).size() == 93, c.sent) << c.what;
    }
}

// On a short screen the set-up window keeps fewer rows than it holds; the wheel turned over a
// price field scrolls its rows, as over the window itself.
TEST_F(ShopSetUp, TheWheelOverAPriceScrollsTheRowsOnAShortScreen) {
    ConnectShop();
    g_windowMgr.SetScreenSize(1024, 360);
    g_shopState.m_vendingSlots = 8;
    std::vector<CItemRecord> cart;
    for (int i = 0; i < 8; ++i)
        cart.push_back(Stack(kKnife, 5, 2 + 2 * i, 1));
    Open(cart);
    for (int i = 0; i < 8; ++i)
        Register(0);
    ASSERT_EQ(setup->m_itemList.size(), 8u);
    ASSERT_EQ(setup->m_isScrollable, 1);
    ASSERT_LT(setup->m_fitRows, 8);
    const int last = 8 - setup->m_fitRows;
    auto wheel = [this](int delta) {
        UIWindow* edit = setup->m_priceEdits[0];
        int x = edit->m_w / 2, y = edit->m_h / 2;
        edit->LocalToScreen(&x, &y);
        g_mouse.m_x = x, g_mouse.m_y = y;
        g_mouse.m_button[0] = g_mouse.m_button[1] = CMouse::BUTTON_UP;
        g_mouse.m_wheel = delta;
        g_windowMgr.ProcessInput();
        g_mouse.m_wheel = 0;
    };
    wheel(-120);
    EXPECT_EQ(setup->m_firstRow, std::min(3, last)) << "three rows down";
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(setup->m_firstRow, last) << "no further than the last row";
    wheel(120);
    EXPECT_EQ(setup->m_firstRow, std::max(last - 3, 0));
}

} // namespace
} // namespace shopwin
