// The cash shop: the remembered category, the search, the cart's limits and scrolling, the
// purchase's checks and packet, the banner's rotation and the links it opens.
#include "ShopFixture.h"

#include "ModalAnswer.h"
#include "MouseGestures.h"
#include "Packets.h"
#include "app/ClientInfo.h"
#include "base/MsgFormat.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "state/GameStateData.h"
#include "state/GameStateShops.h"
#include "state/ScriptFunctions.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITextButton.h"
#include "ui/windows/item/UIItemDropCntWnd.h"
#include "ui/windows/shop/UICashShopWnd.h"

#include <limits>

namespace {

using nettest::Wire;

// Drives a real cash shop window by window messages, simulated mouse gestures and server packets,
// then compares the window's fields, the bytes held on the connection and the stored registry
// value with what is expected. Goods reach the shelves through the global g_shopState and the
// starting tab through the registry, so a test that needs them sets both before the window is
// made. Cart changes go to the cart child by message or by clicks and drags, and the shop's
// running total follows them. Rows of the cart are filled in when the shop is drawn, so tests draw
// before they read or click a row.
constexpr int kShop = 318;

// The fixture swaps process-wide things for test ones: the registry folder, the opener of web
// addresses, the factory for the shop's window id, and a connection whose sent bytes can be read
// back.
class CashShopTest : public ShopTest {
  protected:
    // The base goes first because the temporary folder and the window factories used here belong
    // to it. The old registry folder is saved before it is replaced, so that TearDown can put it
    // back.
    void SetUp() override {
        ShopTest::SetUp();
        m_savedRegistry = plat::Registry::Folder();
        plat::Registry::SetFolder(m_folder.Path() + "/registry");
        g_setupKey = "Software\\Velmeria";
        m_classes[kShop] = [] { return std::make_unique<UICashShopWnd>(); };
        // Records the address and reports success, so a click on the banner starts no browser and
        // the test can compare the exact strings.
        plat::SetOpenUrlHandler([this](const std::string& url) {
            m_opened.push_back(url);
            return true;
        });
        // The shop state is global and outlives a test; it is cleared at both ends so that goods
        // from one test never show up in another.
        g_shopState.ClearCashShopTabs();
        // A failed assertion in SetUp makes the test framework skip the test body, so no purchase
        // is tried without a connection.
        ASSERT_TRUE(held.Connect(peer));
    }
    // The opener captures this fixture, so it is taken out before the fixture goes away. The base
    // is torn down last, the reverse of SetUp.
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
        // Both prices are equal, so a total in these tests comes out the same whichever of the two
        // is added up.
        r.m_price = r.m_realPrice = price;
        r.SetExtraName(name);
        // The category travels in the bind type field. The purchase packet later carries it as the
        // last 16 bits of an item's entry: the Knife, made with category 1, ends in U16(1).
        itemfield::BindType(r) = static_cast<int16_t>(category);
        return r;
    }
    // Has to run before the shop is made, because the stored category is what the window opens on.
    static void Remember(uint32_t category) {
        plat::Registry key;
        ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, g_setupKey + "\\Orbcoin"));
        key.SetDword("CASH_CATEGORY", category);
    }
    static uint32_t Remembered() {
        plat::Registry key;
        // If the key cannot be opened the answer is 0xFFFF, which is no category, so a missing key
        // cannot pass for a remembered tab.
        uint32_t v = 0xFFFF;
        if (key.Open(plat::Registry::LocalMachine, g_setupKey + "\\Orbcoin"))
            key.QueryDword("CASH_CATEGORY", v);
        return v;
    }
    // Makes the window and then sends it message 120 with the two balances. The check on the
    // pointer is not fatal, since a function that returns a value cannot use ASSERT, so callers
    // must test the result for null themselves.
    UICashShopWnd* Open(int cash = 10000, int points = 500) {
        auto* shop = dynamic_cast<UICashShopWnd*>(g_windowMgr.MakeWindow(kShop));
        EXPECT_NE(shop, nullptr);
        if (shop)
            shop->SendMsg(nullptr, 120, cash, points, 0, 0);
        return shop;
    }
    // State 1 marks the checked tab. A list is returned rather than one key so that a test can
    // tell no checked tab from one, and would notice two.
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
    // The count is a change, not a new amount: 99 on a row of 1 gives 100, and -1 takes one off.
    // Callers pass a temporary record, so the pointer in the message is good only until SendMsg
    // returns.
    void AddToCart(UICashShopWnd& shop, const CItemRecord& goods, int count) {
        shop.m_cart->SendMsg(&shop, 31, reinterpret_cast<intptr_t>(&goods), count, 0, 0);
    }

    /// A child of a window by its control id.
    static UIWindow* Child(UIWindow* w, int id) {
        // Looks at direct children only, which matters because control ids repeat between parents:
        // 201 is the purchase on the shop but the add button inside a goods cell.
        for (UIWindow* c : w->Children())
            if (c->m_id == id)
                return c;
        return nullptr;
    }
    /// The lines of the mode's help balloon, joined, and the balloon put away.
    std::string TakeBalloon() {
        // An empty result means that no balloon was up. Clearing the pointer after the delete
        // keeps the mode from using a dead balloon and lets the next hover be judged on its own.
        std::string text;
        if (m_mode && m_mode->m_helpBalloon) {
            for (const std::string& line : m_mode->m_helpBalloon->m_lines)
                text += line;
            delete m_mode->m_helpBalloon;
            m_mode->m_helpBalloon = nullptr;
        }
        return text;
    }
    /// The goods records a spy description window was sent (message 24), by item id.
    static std::vector<int> Described() {
        // Messages are read from the spy window with id 12; if it was never made the list is
        // empty. The records are reached through the pointers that were sent, so the call belongs
        // right after the click, while those records still live.
        std::vector<int> ids;
        if (SpyWindow* w = WindowMgrSpy::Window(12))
            for (const SpyWindow::Msg& m : w->m_msgs)
                if (m.msg == 24)
                    ids.push_back(reinterpret_cast<const CItemRecord*>(m.a)->GetItemId());
        return ids;
    }
    /// The count prompt's answer: the count typed, then its OK.
    static void AnswerCount(const char* typed) {
        // A failed ASSERT leaves only this helper, not the test, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE. The m_show check matters because a prompt answered earlier can
        // still exist while hidden.
        auto* prompt = dynamic_cast<UIItemDropCntWnd*>(g_windowMgr.GetWindow(UIItemDropCntWnd::kWindowId));
        ASSERT_NE(prompt, nullptr);
        ASSERT_EQ(prompt->m_show, 1);
        prompt->m_countEdit->SetText(typed);
        UIWindow* ok = Child(prompt, 161);
        ASSERT_NE(ok, nullptr);
        vel::test::ClickAt(ok, 1, 1);
    }
    static std::vector<std::pair<int, int>> Cart(const UICashShopWnd& shop) {
        std::vector<std::pair<int, int>> rows;
        for (const CItemRecord& r : shop.m_cart->m_records)
            rows.emplace_back(r.GetItemId(), r.m_count);
        return rows;
    }
    /// A press on a window's point, the pointer then carried to a screen point and the drag
    /// dropped there as the game mode drops it.
    void DragTo(UIWindow* from, int x, int y, int sx, int sy) {
        // The start point is in the window's own coordinates and is converted in place; the target
        // is already in screen coordinates. The drop comes before the release, while the drag is
        // still on, and the final BUTTON_UP leaves the mouse at rest for the next gesture.
        from->LocalToScreen(&x, &y);
        vel::test::MouseAt(x, y, CMouse::BUTTON_PRESSED);
        vel::test::MouseAt(sx, sy, CMouse::BUTTON_HELD);
        g_windowMgr.DropAt(sx, sy, &m_mode->m_dragInfo);
        vel::test::MouseAt(sx, sy, CMouse::BUTTON_RELEASED);
        vel::test::MouseAt(sx, sy, CMouse::BUTTON_UP);
    }
    static std::pair<int, int> Centre(UIWindow* w) {
        int x = w->m_w / 2, y = w->m_h / 2;
        w->LocalToScreen(&x, &y);
        return {x, y};
    }

    nettest::Peer peer;
    // Declared after the peer it is connected to, so it is destroyed first.
    nettest::HeldSends held;
    std::vector<std::string> m_opened;
    std::string m_savedRegistry;
};

TEST_F(CashShopTest, OpeningShowsTheRememberedCategoryClampedToTheSearchResults) {
    // One item per category, with id 500 plus the category, so the listed id alone tells which
    // category is on show.
    for (int c = 0; c <= 8; ++c)
        g_shopState.AddCashShopItem(c, Goods(500 + c, "Goods " + std::to_string(c), 100, c));
    // Category 9 is the search results, which have no tab and are empty before a search. A stored
    // 12 is cut to 9 and shows nothing, while -3, stored as a large unsigned number, is read as
    // signed and raised to 0.
    struct Case {
        uint32_t remembered;
        int category;
        std::vector<int> checked, goods;
    } cases[] = {{5, 5, {5}, {505}},
                 {12, 9, {}, {}},
                 {0, 0, {0}, {500}},
                 {static_cast<uint32_t>(-3), 0, {0}, {500}}}; // a negative value is the first tab
    for (const Case& c : cases) {
        Remember(c.remembered);
        // The map server's balances (0x0845: u32 cash at 2, u32 points at 6) open the shop.
        const std::vector<uint8_t> balances = Wire().U16(0x0845).U32(10000).U32(500).bytes;
        CGameMode game;
        ZonePacketTable::Get().HandlerOf(0x0845)(game, balances.data(),
                                                 static_cast<uint16_t>(balances.size()));
        auto* shop = dynamic_cast<UICashShopWnd*>(g_windowMgr.GetWindow(kShop));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->m_category, c.category) << static_cast<int32_t>(c.remembered);
        EXPECT_EQ(CheckedTabs(*shop), c.checked) << c.remembered;
        EXPECT_EQ(ItemIds(shop->m_goods), c.goods) << c.remembered;
        // The value after clamping is written back: a stored 12 has become 9 once the shop is
        // open.
        EXPECT_EQ(Remembered(), static_cast<uint32_t>(c.category)) << "stored again";
        EXPECT_EQ(shop->m_cash, 10000);
        EXPECT_EQ(shop->m_points, 500);
        // The next case needs a new window, since the remembered category is applied on opening.
        g_windowMgr.DeleteWindow(kShop);
    }
}

TEST_F(CashShopTest, SearchListsGoodsOfEveryCategoryOnceAndIsNotRemembered) {
    // Item 501 stands in categories 0 and 1, which gives the search a duplicate to drop.
    g_shopState.AddCashShopItem(0, Goods(501, "Healing Draught", 100, 0));
    g_shopState.AddCashShopItem(1, Goods(501, "Healing Draught", 100, 1));
    g_shopState.AddCashShopItem(1, Goods(1201, "Knife", 800, 1));
    g_shopState.AddCashShopItem(2, Goods(7621, "Ember Feather", 300, 2));
    Remember(1);
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    ModalAnswerMode answers;
    answers.m_answer = MB_RESULT_OK;

    // The item's name must contain the typed text, not the other way round: "Ember Feather" holds
    // "Feather" but not the whole phrase. A search without a match shows one notice and leaves the
    // category and its tab as they were.
    shop->m_searchEdit->SetText("Feather and more");
    shop->SendMsg(nullptr, 6, 298, 0, 0, 0);
    EXPECT_EQ(answers.m_boxes.size(), 1u) << "nothing found";
    EXPECT_EQ(shop->m_category, 1);
    EXPECT_EQ(CheckedTabs(*shop), std::vector<int>{1});

    // The letter occurs in all three names, so the result spans categories 0, 1 and 2 and lists
    // 501 once.
    shop->m_searchEdit->SetText("e");
    shop->SendMsg(nullptr, 6, 298, 0, 0, 0);
    EXPECT_EQ(shop->m_category, 9);
    EXPECT_EQ(ItemIds(shop->m_goods), (std::vector<int>{501, 1201, 7621}));
    EXPECT_TRUE(CheckedTabs(*shop).empty());
    // Switching to the results does not touch the registry, so the next opening would still start
    // on category 1.
    EXPECT_EQ(Remembered(), 1u);
}

TEST_F(CashShopTest, TheCartHoldsEightGoodsOfAtMostAHundredAndScrollsPastSix) {
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    ModalAnswerMode answers;
    answers.m_answer = MB_RESULT_OK;
    UICashShopWnd_Cart& cart = *shop->m_cart;
    // Six rows fit, so a seventh gives one step of scrolling, and adding it moves the cart to the
    // end.
    for (int i = 0; i < 7; ++i)
        AddToCart(*shop, Goods(600 + i, "Goods", 10, 0), 1);
    EXPECT_EQ(cart.m_scrollPos, 1) << "seven entries: the range is 0..1";
    // Message 7 scrolls by a number of rows and is held to the range: 5 more from position 1 stays
    // at 1, and 5 back stops at 0.
    cart.SendMsg(nullptr, 7, 5, 0, 0, 0);
    EXPECT_EQ(cart.m_scrollPos, 1);
    cart.SendMsg(nullptr, 7, -5, 0, 0, 0);
    EXPECT_EQ(cart.m_scrollPos, 0);
    AddToCart(*shop, Goods(607, "Goods", 10, 0), 1);
    AddToCart(*shop, Goods(608, "Goods", 10, 0), 1);
    EXPECT_EQ(cart.m_records.size(), 8u) << "a ninth goods is refused";
    ASSERT_EQ(answers.m_boxes.size(), 1u);
    // A recorded box is its text followed by '|' and further details; only the part before the bar
    // is compared.
    EXPECT_EQ(answers.m_boxes[0].substr(0, answers.m_boxes[0].find('|')),
              FormatMsgText(GetMsgString(3312), {int64_t{8}}));

    // Item 600 is already in the cart once, so 1 + 99 reaches the limit of 100 exactly and is
    // allowed. One more is refused with a second notice.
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
    // Message 104 took out 600, with its hundred pieces, and 601. Items 602 to 607 remain at one
    // each: 6 x 10 = 60.
    EXPECT_EQ(shop->m_cartTotal, 60);
}

// The cart's scroll bar is seven pixels thick inside the cart's right edge, its arrows as high as
// their pictures: a press just above the down arrow is on the track, not the arrow.
TEST_F(CashShopTest, TheCartsScrollBarIsSevenPixelsThickWithArrowsOfItsPictures) {
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    ModalAnswerMode answers;
    answers.m_answer = MB_RESULT_OK;
    UICashShopWnd_Cart& cart = *shop->m_cart;
    for (int i = 0; i < 8; ++i)
        AddToCart(*shop, Goods(600 + i, "Goods", 10, 0), 1);
    // Eight adds have scrolled the cart down. Going back to the top makes a single step of the
    // arrow visible as position 1.
    cart.SendMsg(nullptr, 7, -5, 0, 0, 0);
    ASSERT_EQ(cart.m_scrollPos, 0);
    UIScrollBar* bar = cart.m_scrollBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_w, 7);
    EXPECT_EQ(bar->m_h, cart.m_h);
    EXPECT_EQ(bar->m_x + bar->m_w, cart.m_w) << "inside the cart";
    // The arrow fills the bottom 7 pixels of the bar, so 10 from the bottom misses it and 3 from
    // the bottom hits it.
    vel::test::ClickAt(bar, 3, bar->m_h - 10);
    EXPECT_EQ(cart.m_scrollPos, 0) << "above the 7-pixel arrow: the track";
    vel::test::ClickAt(bar, 3, bar->m_h - 3);
    EXPECT_EQ(cart.m_scrollPos, 1) << "the down arrow steps one row";
}

TEST_F(CashShopTest, TotalsPastThirtyTwoBitsStayExact) {
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    const int price = std::numeric_limits<int32_t>::max();
    for (int i = 0; i < 8; ++i)
        AddToCart(*shop, Goods(700 + i, "Goods", price, 0), 100);
    // 2147483647 x 800 is 1717986917600, far past 32 bits. The price is widened before the
    // multiplication, or the expected value itself would overflow.
    EXPECT_EQ(shop->m_cartTotal, int64_t{price} * 800);
}

TEST_F(CashShopTest, APurchaseIsCheckedInOrderThenSentAsOnePacket) {
    UICashShopWnd* shop = Open(1000, 500);
    ASSERT_NE(shop, nullptr);
    // Reading what was sent also empties the store, so anything sent while opening is dropped here
    // and later reads hold the purchase alone.
    held.Sent();
    ModalAnswerMode answers;
    answers.m_answer = MB_RESULT_YES;
    shop->SendMsg(nullptr, 6, 201, 0, 0, 0);
    EXPECT_TRUE(answers.m_boxes.empty()) << "an empty cart buys nothing";
    // The cart comes to 2 x 300 + 1 x 400 = 1000, the sum on which the cases below rest.
    AddToCart(*shop, Goods(501, "Healing Draught", 300, 0), 2);
    AddToCart(*shop, Goods(1201, "Knife", 400, 1), 1);
    // Message 1860 refuses the points: more than the total, negative, or too large for 32 bits.
    // Message 1254 refuses the cash: with 300 points 700 is still to pay and 600 is too little.
    // With 200 points, 800 in cash is exactly enough.
    struct Case {
        const char* points;
        int cash;
        int msg; // 0: the confirmation, then the packet
    } cases[] = {
        {"1001", 1000, 1860}, {"-5", 1000, 1860}, {"99999999999", 1000, 1860}, {"0", 900, 1254},
        {"300", 600, 1254},   {"0", 1000, 0},     {"200", 800, 0},
    };
    // The cases share one cart, because sending a purchase does not empty it; that waits for the
    // server's answer.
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
        // Reached only for accepted cases, whose text is a small plain number, so atoi cannot
        // overflow here.
        const int spend = std::atoi(c.points);
        EXPECT_EQ(text, spend ? FormatMsgText(GetMsgString(1312), {int64_t{1000 - spend}, int64_t{spend}})
                              : FormatMsgText(GetMsgString(1253), {int64_t{1000}}))
            << c.points;
        // The length of 30 is 2 for the id, 2 for the length, 2 for the item count, 4 for the
        // points and 10 for each of two items: id, amount and category.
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
    // Three banners, of which the second is no web address and the third has its scheme in
    // capitals.
    Script("function set_cashshop_banner()\n"
           "  add_cashshop_banner('a.bmp', 'https://www.velmeria.example/a')\n"
           "  add_cashshop_banner('b.bmp', 'file:///x')\n"
           "  add_cashshop_banner('c.bmp', 'HTTP://www.velmeria.example/c')\n"
           "end\n");
    // The functions the script calls must be registered before the shop is opened, since its
    // banner is asked for at once.
    InstallScriptFunctions();
    RegisterScriptFunctions(g_dataState.m_luaScript->GetState());
    // The manager asks for the banner (message 34) right after making the shop.
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    UICashShopWnd_Banner& banner = *shop->m_banner;
    ASSERT_EQ(banner.m_dots.size(), 3u);
    // The dots stand 12 pixels apart and are placed from the right edge: 48, 36 and 24 pixels from
    // it.
    EXPECT_EQ(banner.m_dots[0]->m_x, banner.m_w - 48);
    EXPECT_EQ(banner.m_dots[2]->m_x, banner.m_w - 24);
    std::vector<int> shown;
    for (int step = 0; step < 4; ++step) {
        shown.push_back(banner.m_current);
        // Each step clicks the banner on show, then moves the clock 5001 ms on, just past the five
        // seconds. Four clicks hit a, b, c and a again; the click on b opens nothing, which leaves
        // three addresses, with the capitals of c kept.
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
    // A page holds nine goods, so twelve make two pages.
    ASSERT_EQ(shop->m_pageCount, 2);
    shop->OnDraw();
    // The indicator's box: centred in 43 pixels from (247, 494), twelve pixels high.
    int blue = 0, swapped = 0;
    for (int y = 492; y < 510; ++y)
        for (int x = 247; x < 290; ++x) {
            // The pixels are one flat array with the window's width as its row length. The mask
            // drops the top byte, so only the colour is compared.
            const uint32_t rgb = shop->m_dc->GetPixels()[y * shop->m_w + x] & 0xFFFFFF;
            blue += rgb == 0x21296B ? 1 : 0;
            // The same colour with red and blue exchanged, which would appear if the channels were
            // drawn in the wrong order.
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
        EXPECT_EQ(plat::IsWebAddress(l.link), l.web) << l.link;
    // Times are 32-bit milliseconds, and the signed difference decides whether the end is ahead.
    // 3723000 ms is 3723 s, or 1:02:03. An end of 3600100 seen from 4294967000 lies 3600396 ms
    // ahead across the wrap, hence 1:00:00; an end already past shows zero.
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

TEST_F(CashShopTest, GoodsAreNamedDescribedAndDraggedIntoTheCartForTheCountAsked) {
    Stand("velmor", 50, 50, 10, 10);
    m_classes[UIItemDropCntWnd::kWindowId] = [] { return std::make_unique<UIItemDropCntWnd>(); };
    for (int i = 0; i < 3; ++i)
        g_shopState.AddCashShopItem(0, Goods(501 + i, "Goods " + std::to_string(i), 100 * (i + 1), 0));
    Remember(0);
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    // The second cell holds item 502 at a price of 200.
    UICashShopWnd_Item* cell = shop->m_cells[1];
    ASSERT_EQ(cell->m_show, 1);

    // The name over the top line only; the description over the picture only.
    vel::test::HoverAt(cell, 60, 10);
    EXPECT_EQ(TakeBalloon(), "Goods 1");
    vel::test::HoverAt(cell, 60, 60);
    EXPECT_EQ(TakeBalloon(), "");
    vel::test::RightClickAt(cell, 120, 60);
    EXPECT_TRUE(Described().empty()) << "right of the picture";
    vel::test::RightClickAt(cell, 20, 60);
    EXPECT_EQ(Described(), std::vector<int>{502});

    // Dropped on the cart, the goods ask how many; the count chosen goes in.
    const auto [cartX, cartY] = Centre(shop->m_cart);
    DragTo(cell, 30, 60, cartX, cartY);
    // The drag is still on while the prompt waits for a count; it goes back to 0 only after the
    // answer.
    EXPECT_EQ(m_mode->m_dragInfo.m_kind, 6);
    ASSERT_NO_FATAL_FAILURE(AnswerCount("3"));
    EXPECT_EQ(Cart(*shop), (std::vector<std::pair<int, int>>{{502, 3}}));
    EXPECT_EQ(shop->m_cartTotal, 600);
    EXPECT_EQ(m_mode->m_dragInfo.m_kind, 0) << "the drag ends";
    // Dropped on a row of the cart, as on the cart itself.
    shop->DrawTree(false);
    // The row became visible in the draw just before; until then there is no shown row to aim at.
    ASSERT_EQ(shop->m_cart->m_rows[0]->m_show, 1);
    const auto [rowX, rowY] = Centre(shop->m_cart->m_rows[0]);
    DragTo(cell, 30, 60, rowX, rowY);
    ASSERT_NO_FATAL_FAILURE(AnswerCount("2"));
    // A drop of goods already in the cart raises their row, 3 + 2 = 5, and adds no second row.
    EXPECT_EQ(Cart(*shop), (std::vector<std::pair<int, int>>{{502, 5}}));

    // Dropped on a goods cell or on the shop itself, goods only end the drag.
    const auto [cellX, cellY] = Centre(shop->m_cells[0]);
    DragTo(shop->m_cells[2], 30, 60, cellX, cellY);
    EXPECT_EQ(m_mode->m_dragInfo.m_kind, 0);
    EXPECT_EQ(shop->m_cart->m_records.size(), 1u);
    // While a trade is open the cart takes no drop.
    g_windowMgr.MakeWindow(31);
    // The prompt from the earlier drops still exists. Hiding it first means that its m_show stays
    // 0 unless the refused drop brings it up again.
    g_windowMgr.ShowWindow(UIItemDropCntWnd::kWindowId, false);
    DragTo(shop->m_cells[2], 30, 60, cartX, cartY);
    EXPECT_EQ(g_windowMgr.GetWindow(UIItemDropCntWnd::kWindowId)->m_show, 0);
    EXPECT_EQ(shop->m_cart->m_records.size(), 1u);
}

TEST_F(CashShopTest, CartRowsAnswerTheirButtonsTheWheelAndDragsBackToTheShop) {
    Stand("velmor", 50, 50, 10, 10);
    m_classes[UIItemDropCntWnd::kWindowId] = [] { return std::make_unique<UIItemDropCntWnd>(); };
    for (int i = 0; i < 9; ++i)
        g_shopState.AddCashShopItem(0, Goods(601 + i, "Goods " + std::to_string(i), 10, 0));
    Remember(0);
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    // Each cell's add button puts one in the cart.
    for (int i = 0; i < 7; ++i) {
        UIWindow* add = Child(shop->m_cells[static_cast<size_t>(i)], 201);
        ASSERT_NE(add, nullptr);
        vel::test::ClickAt(add, 0, 0);
    }
    ASSERT_EQ(shop->m_cart->m_records.size(), 7u);
    UICashShopWnd_Cart& cart = *shop->m_cart;
    EXPECT_EQ(cart.m_scrollPos, 1) << "the newest row shown";
    shop->DrawTree(false);
    UICashShopWnd_CartItem* row = cart.m_rows[0];
    ASSERT_EQ(row->m_show, 1);
    // With the cart scrolled by one, the first row window shows the second record, 602. The row
    // windows stay the same and are filled again on drawing, so a row pointer can be kept but its
    // record changes.
    EXPECT_EQ(row->m_record.GetItemId(), 602);

    // The wheel over a row turns the cart.
    vel::test::WheelAt(row, 60, 20, 120);
    // A positive turn moves towards the top and a negative one towards the end, over a row and
    // over the cart alike.
    EXPECT_EQ(cart.m_scrollPos, 0);
    vel::test::WheelAt(&cart, 100, 340, -120);
    EXPECT_EQ(cart.m_scrollPos, 1);
    vel::test::WheelAt(row, 60, 20, 120);
    shop->DrawTree(false);
    EXPECT_EQ(row->m_record.GetItemId(), 601);

    // Its name over the name line, its description over the picture.
    vel::test::HoverAt(row, 60, 15);
    EXPECT_EQ(TakeBalloon(), "Goods 0");
    vel::test::RightClickAt(row, 60, 40);
    EXPECT_TRUE(Described().empty());
    vel::test::RightClickAt(row, 20, 30);
    EXPECT_EQ(Described(), std::vector<int>{601});

    // Plus and minus; the minus stops at one.
    UIWindow* plus = Child(row, 256);
    UIWindow* minus = Child(row, 257);
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(minus, nullptr);
    vel::test::ClickAt(plus, 0, 0);
    vel::test::ClickAt(plus, 0, 0);
    EXPECT_EQ(cart.FindRecord(601)->m_count, 3);
    // Three of 601 and one each of six others make nine pieces at 10.
    EXPECT_EQ(shop->m_cartTotal, 90);
    vel::test::ClickAt(minus, 0, 0);
    EXPECT_EQ(cart.FindRecord(601)->m_count, 2);

    // A row of two dragged back onto the shop asks how many to take out; one of one goes at once.
    const std::pair<int, int> shopPoint = {shop->m_x + 10, shop->m_y + 495};
    shop->DrawTree(false);
    {
        // The steps of DragTo are written out here because the drag must be looked at between the
        // press and the drop. A cart row drags as kind 4 with its count, where a goods cell drags
        // as kind 6.
        int x = 20, y = 40;
        row->LocalToScreen(&x, &y);
        vel::test::MouseAt(x, y, CMouse::BUTTON_PRESSED);
        EXPECT_EQ(m_mode->m_dragInfo.m_kind, 4);
        EXPECT_EQ(m_mode->m_dragInfo.m_amount, 2);
        g_windowMgr.DropAt(shopPoint.first, shopPoint.second, &m_mode->m_dragInfo);
        vel::test::MouseAt(shopPoint.first, shopPoint.second, CMouse::BUTTON_RELEASED);
        vel::test::MouseAt(shopPoint.first, shopPoint.second, CMouse::BUTTON_UP);
    }
    ASSERT_NO_FATAL_FAILURE(AnswerCount("1"));
    EXPECT_EQ(cart.FindRecord(601)->m_count, 1);
    shop->DrawTree(false);
    // No prompt is answered here: a single piece leaves the cart on the drop itself.
    DragTo(row, 20, 40, shopPoint.first, shopPoint.second);
    EXPECT_EQ(cart.FindRecord(601), nullptr);
    EXPECT_EQ(cart.m_records.size(), 6u);

    // A double click takes a row out; its close button too.
    shop->DrawTree(false);
    // The id is read before the click, because the row window shows another record once this one
    // is gone and the cart is drawn again.
    const int first = row->m_record.GetItemId();
    vel::test::DoubleClickAt(row, 120, 45);
    EXPECT_EQ(cart.FindRecord(first), nullptr);
    shop->DrawTree(false);
    const int second = row->m_record.GetItemId();
    UIWindow* close = Child(row, 188);
    ASSERT_NE(close, nullptr);
    vel::test::ClickAt(close, 0, 0);
    EXPECT_EQ(cart.FindRecord(second), nullptr);
    EXPECT_EQ(cart.m_records.size(), 4u);
    EXPECT_EQ(shop->m_cartTotal, 40);
}

TEST_F(CashShopTest, LimitedGoodsGoInNoFurtherThanWhatIsLeft) {
    /// The game mode, answering the notices with OK.
    struct AnsweringGame : CGameMode {
        // The summary is taken before the OK is sent, since the answer ends the box.
        void OnUpdate() override {
            if (UIWindow* modal = g_windowMgr.m_modal) {
                boxes.push_back(ModalAnswerMode::Summary(modal));
                modal->SendMsg(nullptr, 6, MB_RESULT_OK, 0, 0, 0);
            }
        }
        std::vector<std::string> boxes;
    };
    // The fixture's mode is replaced, so the mode manager has to point at the new one as well. The
    // new mode gets its own world and player, the player also being put in the object list, before
    // Stand and the drags use them.
    auto* game = new AnsweringGame;
    m_mode.reset(game);
    g_modeMgr.m_mode = game;
    g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    game->m_world = new CWorld;
    game->m_world->m_mode = game;
    game->m_world->m_player = new CPlayer;
    game->m_world->m_objectList.push_back(game->m_world->m_player);
    Stand("velmor", 50, 50, 10, 10);
    m_classes[UIItemDropCntWnd::kWindowId] = [] { return std::make_unique<UIItemDropCntWnd>(); };
    std::vector<std::string>& boxes = game->boxes;
    // In the limited category the record's count is the stock left: four of the first, none of the
    // second.
    CItemRecord few = Goods(701, "Few", 50, 0), none = Goods(702, "None", 50, 0);
    few.m_count = 4;
    none.m_count = 0;
    g_shopState.AddCashShopItem(UICashShopWnd::kLimitedCategory, few);
    g_shopState.AddCashShopItem(UICashShopWnd::kLimitedCategory, none);
    Remember(UICashShopWnd::kLimitedCategory);
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->m_category, UICashShopWnd::kLimitedCategory);
    const auto [cartX, cartY] = Centre(shop->m_cart);
    DragTo(shop->m_cells[0], 30, 60, cartX, cartY);
    ASSERT_NO_FATAL_FAILURE(AnswerCount("3"));
    EXPECT_EQ(Cart(*shop), (std::vector<std::pair<int, int>>{{701, 3}}));
    // Three are in the cart and three more are asked for. Of the six only four exist, so the row
    // stops at 4 and the notice names that number.
    DragTo(shop->m_cells[0], 30, 60, cartX, cartY);
    ASSERT_NO_FATAL_FAILURE(AnswerCount("3"));
    EXPECT_EQ(Cart(*shop), (std::vector<std::pair<int, int>>{{701, 4}})) << "four left in all";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find('|')), FormatMsgText(GetMsgString(2524), {int64_t{4}}));
    // With no stock the prompt still comes, but its answer adds nothing and brings a different
    // notice, without a number.
    DragTo(shop->m_cells[1], 30, 60, cartX, cartY);
    ASSERT_NO_FATAL_FAILURE(AnswerCount("1"));
    EXPECT_EQ(Cart(*shop), (std::vector<std::pair<int, int>>{{701, 4}})) << "none left";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].substr(0, boxes[1].find('|')), GetMsgString(2523));
}

TEST_F(CashShopTest, TheArrowsTurnThePagesAndTheBannerShowsTheHand) {
    Stand("velmor", 50, 50, 10, 10);
    for (int i = 0; i < 20; ++i)
        g_shopState.AddCashShopItem(0, Goods(800 + i, "Goods", 10, 0));
    Remember(0);
    UICashShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->m_pageCount, 3);
    // Twenty goods fill pages of 9, 9 and 2, which start at 800, 809 and 818. Buttons 293 and 294
    // go one page back and on, 364 and 365 to the first and last; a step past either end stays
    // where it is.
    const struct {
        int button, page, firstShown;
    } steps[] = {{294, 1, 809}, {294, 2, 818}, {294, 2, 818}, {293, 1, 809},
                 {365, 2, 818}, {364, 0, 800}, {293, 0, 800}};
    for (const auto& step : steps) {
        UIWindow* b = Child(shop, step.button);
        ASSERT_NE(b, nullptr) << step.button;
        vel::test::ClickAt(b, 0, 0);
        EXPECT_EQ(shop->m_page, step.page) << step.button;
        EXPECT_EQ(shop->m_cells[0]->m_record.GetItemId(), step.firstShown) << step.button;
    }
    // Taken on the first page, where the third cell is filled, so that its hiding on the last page
    // is a real change.
    EXPECT_EQ(shop->m_cells[2]->m_show, 1);
    vel::test::ClickAt(Child(shop, 365), 0, 0);
    EXPECT_EQ(shop->m_cells[1]->m_show, 1);
    EXPECT_EQ(shop->m_cells[2]->m_show, 0) << "two goods on the last page";

    // Cleared first, so that the value checked below can only come from the hover.
    m_mode->m_cursorAction = 0;
    vel::test::HoverAt(shop->m_banner, 100, 20);
    EXPECT_EQ(m_mode->m_cursorAction, 2);
}
