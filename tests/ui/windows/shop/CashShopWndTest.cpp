// The cash shop: the remembered category, the search, the cart's limits and scrolling, the
// purchase's checks and packet, the banner's rotation and the links it opens.
#include "ShopFixture.h"

#include "ModalAnswer.h"
#include "Packets.h"
#include "app/ClientInfo.h"
#include "base/MsgFormat.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "state/GameStateData.h"
#include "state/GameStateShops.h"
#include "state/ScriptFunctions.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UITextButton.h"
#include "ui/windows/shop/UICashShopWnd.h"

#include <limits>

namespace {

using nettest::Wire;

constexpr int kShop = 318;

class CashShopTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        m_savedRegistry = plat::Registry::Folder();
        plat::Registry::SetFolder(m_folder.Path() + "/registry");
        g_setupKey = "Software\\Velmeria";
        m_classes[kShop] = [] { return std::make_unique<UICashShopWnd>(); };
        plat::SetOpenUrlHandler([this](const std::string& url) {
            m_opened.push_back(url);
            return true;
        });
        g_shopState.ClearCashShopTabs();
        ASSERT_TRUE(held.Connect(peer));
    }
    void TearDown() override {
        CVelConnection::GetInstance().Disconnect();
        plat::SetOpenUrlHandler(nullptr);
        g_shopState.ClearCashShopTabs();
        plat::Registry::SetFolder(m_savedRegistry);
        ShopTest::TearDown();
    }

    /// A goods record as the goods-list handler makes it.
    static CItemRecord Goods(int itemId, const std::string& name, int price, int category) {
        CItemRecord r;
        r.m_type = 4;
        r.m_index = -1;
        r.SetItemId(itemId);
        r.m_price = r.m_realPrice = price;
        r.SetExtraName(name);
        itemfield::BindType(r) = static_cast<int16_t>(category);
        return r;
    }
    static void Remember(uint32_t category) {
        plat::Registry key;
        ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, g_setupKey + "\\Orbcoin"));
        key.SetDword("CASH_CATEGORY", category);
    }
    static uint32_t Remembered() {
        plat::Registry key;
        uint32_t v = 0xFFFF;
        if (key.Open(plat::Registry::LocalMachine, g_setupKey + "\\Orbcoin"))
            key.QueryDword("CASH_CATEGORY", v);
        return v;
    }
    UICashShopWnd* Open(int cash = 10000, int points = 500) {
        auto* shop = dynamic_cast<UICashShopWnd*>(g_windowMgr.MakeWindow(kShop));
        EXPECT_NE(shop, nullptr);
        if (shop)
            shop->SendMsg(nullptr, 120, cash, points, 0, 0);
        return shop;
    }
    static std::vector<int> CheckedTabs(UICashShopWnd& shop) {
        std::vector<int> checked;
        for (const auto& [key, tab] : shop.m_tabs)
            if (tab && tab->m_state == 1)
                checked.push_back(key);
        return checked;
    }
    static std::vector<int> ItemIds(const std::vector<CItemRecord>& list) {
        std::vector<int> ids;
        for (const CItemRecord& r : list)
            ids.push_back(r.GetItemId());
        return ids;
    }
    void AddToCart(UICashShopWnd& shop, const CItemRecord& goods, int count) {
        shop.m_cart->SendMsg(&shop, 31, reinterpret_cast<intptr_t>(&goods), count, 0, 0);
    }

    nettest::Peer peer;
    nettest::HeldSends held;
    std::vector<std::string> m_opened;
    std::string m_savedRegistry;
};

TEST_F(CashShopTest, OpeningShowsTheRememberedCategoryClampedToTheSearchResults) {
    for (int c = 0; c <= 8; ++c)
        g_shopState.AddCashShopItem(c, Goods(500 + c, "Goods " + std::to_string(c), 100, c));
    struct Case {
        uint32_t remembered;
        int category;
        std::vector<int> checked, goods;
    } cases[] = {{5, 5, {5}, {505}}, {12, 9, {}, {}}, {0, 0, {0}, {500}}};
    for (const Case& c : cases) {
        Remember(c.remembered);
        UICashShopWnd* shop = Open();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->m_category, c.category) << c.remembered;
        EXPECT_EQ(CheckedTabs(*shop), c.checked) << c.remembered;
        EXPECT_EQ(ItemIds(shop->m_goods), c.goods) << c.remembered;
        EXPECT_EQ(Remembered(), static_cast<uint32_t>(c.category)) << "stored again";
        EXPECT_EQ(shop->m_cash, 10000);
        EXPECT_EQ(shop->m_points, 500);
        g_windowMgr.DeleteWindow(kShop);
    }
}

TEST_F(CashShopTest, SearchListsGoodsOfEveryCategoryOnceAndIsNotRemembered) {
    g_shopState.AddCashShopItem(0, Goods(501, "Healing Draught", 100, 0));
    g_shopState.AddCashShopItem(1, Goods(501, "Healing Draught", 100, 1));
    g_shopState.AddCashShopItem(1, Goods(1201, "Knife", 800, 1));
    g_shopState.AddCashShopItem(2, Goods(7621, "Ember Feather", 300, 2));
    Remember(1);
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    ModalAnswerMode answers;
    answers.m_answer = MB_RESULT_OK;

    shop->m_searchEdit->SetText("Feather and more");
    shop->SendMsg(nullptr, 6, 298, 0, 0, 0);
    EXPECT_EQ(answers.m_boxes.size(), 1u) << "nothing found";
    EXPECT_EQ(shop->m_category, 1);
    EXPECT_EQ(CheckedTabs(*shop), std::vector<int>{1});

    shop->m_searchEdit->SetText("e");
    shop->SendMsg(nullptr, 6, 298, 0, 0, 0);
    EXPECT_EQ(shop->m_category, 9);
    EXPECT_EQ(ItemIds(shop->m_goods), (std::vector<int>{501, 1201, 7621}));
    EXPECT_TRUE(CheckedTabs(*shop).empty());
    EXPECT_EQ(Remembered(), 1u);
}

TEST_F(CashShopTest, TheCartHoldsEightGoodsOfAtMostAHundredAndScrollsPastSix) {
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    ModalAnswerMode answers;
    answers.m_answer = MB_RESULT_OK;
    UICashShopWnd_Cart& cart = *shop->m_cart;
    for (int i = 0; i < 7; ++i)
        AddToCart(*shop, Goods(600 + i, "Goods", 10, 0), 1);
    EXPECT_EQ(cart.m_scrollPos, 1) << "seven entries: the range is 0..1";
    cart.SendMsg(nullptr, 7, 5, 0, 0, 0);
    EXPECT_EQ(cart.m_scrollPos, 1);
    cart.SendMsg(nullptr, 7, -5, 0, 0, 0);
    EXPECT_EQ(cart.m_scrollPos, 0);
    AddToCart(*shop, Goods(607, "Goods", 10, 0), 1);
    AddToCart(*shop, Goods(608, "Goods", 10, 0), 1);
    EXPECT_EQ(cart.m_records.size(), 8u) << "a ninth goods is refused";
    ASSERT_EQ(answers.m_boxes.size(), 1u);
    EXPECT_EQ(answers.m_boxes[0].substr(0, answers.m_boxes[0].find('|')),
              FormatMsgText(GetMsgString(3312), {int64_t{8}}));

    AddToCart(*shop, Goods(600, "Goods", 10, 0), 99);
    EXPECT_EQ(cart.FindRecord(600)->m_count, 100);
    AddToCart(*shop, Goods(600, "Goods", 10, 0), 1);
    EXPECT_EQ(cart.FindRecord(600)->m_count, 100) << "plus at 100";
    EXPECT_EQ(answers.m_boxes.size(), 2u);
    AddToCart(*shop, Goods(601, "Goods", 10, 0), -1);
    EXPECT_EQ(cart.FindRecord(601)->m_count, 1) << "minus at 1";
    EXPECT_EQ(cart.m_records.size(), 8u) << "changes never add rows";
    for (int id : {600, 601})
        cart.SendMsg(shop, 104, id, 0, 0, 0);
    EXPECT_EQ(cart.m_scrollPos, 0) << "six rows left";
    EXPECT_EQ(shop->m_cartTotal, 60);
}

TEST_F(CashShopTest, TotalsPastThirtyTwoBitsStayExact) {
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    const int price = std::numeric_limits<int32_t>::max();
    for (int i = 0; i < 8; ++i)
        AddToCart(*shop, Goods(700 + i, "Goods", price, 0), 100);
    EXPECT_EQ(shop->m_cartTotal, int64_t{price} * 800);
}

TEST_F(CashShopTest, APurchaseIsCheckedInOrderThenSentAsOnePacket) {
    UICashShopWnd* shop = Open(1000, 500);
    ASSERT_NE(shop, nullptr);
    held.Sent();
    ModalAnswerMode answers;
    answers.m_answer = MB_RESULT_YES;
    shop->SendMsg(nullptr, 6, 201, 0, 0, 0);
    EXPECT_TRUE(answers.m_boxes.empty()) << "an empty cart buys nothing";
    AddToCart(*shop, Goods(501, "Healing Draught", 300, 0), 2);
    AddToCart(*shop, Goods(1201, "Knife", 400, 1), 1);
    struct Case {
        const char* points;
        int cash;
        int msg; // 0: the confirmation, then the packet
    } cases[] = {
        {"1001", 1000, 1860}, {"-5", 1000, 1860}, {"99999999999", 1000, 1860}, {"0", 900, 1254},
        {"300", 600, 1254},   {"0", 1000, 0},     {"200", 800, 0},
    };
    for (const Case& c : cases) {
        answers.m_boxes.clear();
        shop->m_cash = c.cash;
        shop->m_pointsEdit->SetText(c.points);
        shop->SendMsg(nullptr, 6, 201, 0, 0, 0);
        ASSERT_EQ(answers.m_boxes.size(), 1u) << c.points;
        const std::string text = answers.m_boxes[0].substr(0, answers.m_boxes[0].find('|'));
        const std::vector<uint8_t> sent = held.Sent();
        if (c.msg) {
            EXPECT_EQ(text, GetMsgString(c.msg)) << c.points;
            EXPECT_TRUE(sent.empty()) << c.points;
            continue;
        }
        const int spend = std::atoi(c.points);
        EXPECT_EQ(text, spend ? FormatMsgText(GetMsgString(1312), {int64_t{1000 - spend}, int64_t{spend}})
                              : FormatMsgText(GetMsgString(1253), {int64_t{1000}}))
            << c.points;
        EXPECT_EQ(sent, Wire()
                            .U16(0x0848)
                            .U16(30)
                            .U16(2)
                            .U32(static_cast<uint32_t>(spend))
                            .U32(501)
                            .U32(2)
                            .U16(0)
                            .U32(1201)
                            .U32(1)
                            .U16(1)
                            .bytes)
            << c.points;
    }
    answers.m_boxes.clear();
    answers.m_answer = MB_RESULT_NO;
    shop->m_pointsEdit->SetText("0");
    shop->SendMsg(nullptr, 6, 201, 0, 0, 0);
    EXPECT_TRUE(held.Sent().empty()) << "the confirmation refused";
    // The answer of the server empties the cart and the points.
    shop->SendMsg(nullptr, 122, 100, 500, 0, 0);
    EXPECT_TRUE(shop->m_cart->m_records.empty());
    EXPECT_EQ(shop->m_cartTotal, 0);
    EXPECT_STREQ(shop->m_pointsEdit->GetText(), "0");
}

TEST_F(CashShopTest, TheBannerTurnsEveryFiveSecondsAndOpensOnlyWebAddresses) {
    Script("function set_cashshop_banner()\n"
           "  add_cashshop_banner('a.bmp', 'https://www.velmeria.example/a')\n"
           "  add_cashshop_banner('b.bmp', 'file:///x')\n"
           "  add_cashshop_banner('c.bmp', 'HTTP://www.velmeria.example/c')\n"
           "end\n");
    InstallScriptFunctions();
    RegisterScriptFunctions(g_dataState.m_luaScript->GetState());
    // The manager asks for the banner (message 34) right after making the shop.
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    UICashShopWnd_Banner& banner = *shop->m_banner;
    ASSERT_EQ(banner.m_dots.size(), 3u);
    EXPECT_EQ(banner.m_dots[0]->m_x, banner.m_w - 48);
    EXPECT_EQ(banner.m_dots[2]->m_x, banner.m_w - 24);
    std::vector<int> shown;
    for (int step = 0; step < 4; ++step) {
        shown.push_back(banner.m_current);
        banner.OnLBtnUp(1, 1);
        plat::SetManualClock(true, plat::TimeMs() + 5001);
        banner.OnProcess();
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(m_opened, (std::vector<std::string>{"https://www.velmeria.example/a", "HTTP://www.velmeria.example/c",
                                                  "https://www.velmeria.example/a"}));
}

TEST_F(CashShopTest, ThePageIndicatorIsDrawnInItsDarkBlue) {
    for (int i = 0; i < 12; ++i)
        g_shopState.AddCashShopItem(0, Goods(600 + i, "Goods", 100, 0));
    Remember(0);
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->m_pageCount, 2);
    shop->OnDraw();
    // The indicator's box: centred in 43 pixels from (247, 494), twelve pixels high.
    int blue = 0, swapped = 0;
    for (int y = 492; y < 510; ++y)
        for (int x = 247; x < 290; ++x) {
            const uint32_t rgb = shop->m_dc->GetPixels()[y * shop->m_w + x] & 0xFFFFFF;
            blue += rgb == 0x21296B ? 1 : 0;
            swapped += rgb == 0x6B2921 ? 1 : 0;
        }
    EXPECT_GT(blue, 0) << "red 0x21, green 0x29, blue 0x6B";
    EXPECT_EQ(swapped, 0);
}

TEST_F(CashShopTest, WebAddressesAndSaleCountdowns) {
    struct Link {
        const char* link;
        bool web;
    } links[] = {{"https://a.example/", true}, {"http://a.example", true}, {"file:///x", false},
                 {"javascript:alert(1)", false}, {"https://", false},   {"", false},
                 {"iexplore.exe http://a", false}};
    for (const Link& l : links)
        EXPECT_EQ(IsWebAddress(l.link), l.web) << l.link;
    struct Countdown {
        uint32_t end, now;
        const char* shown;
    } countdowns[] = {{3723000, 0, "1:02:03"}, {1000, 999, "0:00:00"}, {1000, 2000, "0:00:00"},
                      {5, 0xFFFFFFF0u, "0:00:00"}, {100, 2000000000u, "0:00:00"},
                      // The clock wrapped: the end is still ahead.
                      {100, 4294967000u, "0:00:00"}, {3600100, 4294967000u, "1:00:00"}};
    for (const Countdown& c : countdowns)
        EXPECT_EQ(SaleTimeLeft(c.end, c.now), c.shown) << c.end << " " << c.now;
}

} // namespace
