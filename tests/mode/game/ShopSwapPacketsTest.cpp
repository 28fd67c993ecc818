// Sales of the player's shops, the shops' goods lists and set-up, and the swap equipment set, from
// the loopback map server in the protocol's layouts.
#include "ItemPacketFixture.h"
#include "ItemWire.h"
#include "NpcWire.h"
#include "RealWindow.h"
#include "SoundFiles.h"
#include "actor/Player.h"
#include "app/DeviceSettings.h"
#include "app/SoundMgr.h"
#include "mode/game/chat/ModeChat.h"
#include "platform/audio/Audio.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateEquip.h"
#include "state/GameStateOptions.h"
#include "state/GameStateShops.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"
#include "ui/windows/vending/UIMerchantItemMyShopWnd.h"
#include "world/World.h"

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

using namespace itemwire;

// Drives the player's vending and buying stores and the swap equipment set with server packets,
// then checks chat lines, recorded window messages, the bytes sent back and the global state. A
// shop test first fills the own-goods list with a packet, then sends sales or results that refer
// to its entries by index or item id. Spy windows show which messages a packet causes; real
// windows replace them where behaviour such as dragging, placing or closing is tested. Sound,
// clock and option settings are process-wide, so the tests that change them put them back.
class ShopSwapPacketsTest : public ItemPacketTest {};

/// A sales log (windows 257 and 258) that keeps each sale it is told of (message 23: the item,
/// the other side's character id, the sale time).
class SaleLog : public SpyWindow {
  public:
    struct Sale {
        int itemId, count, price;
        intptr_t who, time;
        // Needed by the tests, which compare whole vectors of sales.
        bool operator==(const Sale&) const = default;
    };
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // Message 23 also arrives without an item, as a plain refresh, and a is then 0 and must
        // not be read as a pointer.
        if (msg == 23 && a) {
            // The item travels as an address in an integer argument. Its fields are copied at
            // once, so the log holds nothing that depends on the sender's record.
            const auto& item = *reinterpret_cast<const CItemRecord*>(a);
            sales.push_back({item.GetItemId(), item.m_count, item.m_price, b, c});
        }
        // Passed on so that the spy's own message record stays complete.
        return SpyWindow::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<Sale> sales;
};

TEST_F(ShopSwapPacketsTest, TheSalesLogsGetTheItemTheOtherSideAndTheSaleTime) {
    // The return type is spelled out because the two returns, a log and a null pointer, have
    // different types and none could be deduced.
    windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        if (id == 257 || id == 258)
            return std::make_unique<SaleLog>();
        return nullptr;
    };
    Receive({VendingGoods(1, {{3, 5}})});
    CItemRecord listed;
    // The sale packets name the goods by index alone, so the item id to expect is looked up while
    // the entry is still listed.
    g_shopState.FindMyShopItemByIndex(listed, 3);
    Receive({VendingSale(3, 2)});
    // The older sale packet carries no time: the wall clock's is taken.
    plat::SetManualWallClock(1700000123);
    Receive({VendingSaleLog(3, 1)});
    plat::SetManualWallClock(0);
    auto* vending = dynamic_cast<SaleLog*>(g_windowMgr.GetWindow(257));
    ASSERT_NE(vending, nullptr);
    // The newer packet brings a price, a buyer and a time of its own, which its builder fills in.
    // The older one has none of them: price and buyer are logged as 0 and the time is the manual
    // clock's.
    EXPECT_EQ(vending->sales, (std::vector<SaleLog::Sale>{{listed.GetItemId(), 2, 7, 150900, 1700000000},
                                                          {listed.GetItemId(), 1, 0, 0, 1700000123}}));
    Receive({BuyingGoods(1, {{501, 3}}), BuyingSale(501, 1, 900)});
    auto* buying = dynamic_cast<SaleLog*>(g_windowMgr.GetWindow(258));
    ASSERT_NE(buying, nullptr);
    // The logged price is 0 although the packet was built with 900, unlike the older buying-store
    // notice tested further down, which logs its 900.
    EXPECT_EQ(buying->sales, (std::vector<SaleLog::Sale>{{501, 1, 0, 150900, 1700000000}}));
}

TEST_F(ShopSwapPacketsTest, SellingTheLastItemClosesTheShopAndAnUnknownEntrySellsNothing) {
    Receive({VendingGoods(1, {{3, 2}, {3, 1}})});
    ASSERT_EQ(g_shopState.GetMyVendingCount(), 1);
    CItemRecord listed;
    g_shopState.FindMyShopItemByIndex(listed, 3);
    EXPECT_EQ(listed.m_count, 3) << "the same index adds its amount";
    // Window 45 is opened by hand and its record cleared, so that just the messages of the sales
    // are counted.
    g_windowMgr.MakeWindow(45);
    WindowMgrSpy::Window(45)->m_msgs.clear();
    // The set-up's list window, when open, follows each sale.
    g_windowMgr.MakeWindow(42);
    WindowMgrSpy::Window(42)->m_msgs.clear();

    // Index 9 is not listed: no line, no log window, and nothing in the message records checked at
    // the end.
    Receive({VendingSale(9, 1)});
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(WindowMgrSpy::Window(257), nullptr);

    Receive({VendingSale(3, 1)});
    EXPECT_EQ(Lines(), std::vector<std::string>{"m231"});
    ASSERT_NE(WindowMgrSpy::Window(257), nullptr);
    // The stock goes 3, 2, 0. This sale empties the entry, so a second line follows and window 45
    // gets message 6 after its refresh, while the list window 42 gets just the refresh.
    Receive({VendingSale(3, 2)});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"m231", "m311"}));
    EXPECT_EQ(g_shopState.GetMyVendingCount(), 0);
    EXPECT_EQ(Msgs(45), (std::vector<int>{23, 23, 6}));
    EXPECT_EQ(Msgs(42), (std::vector<int>{23, 23}));
}

TEST_F(ShopSwapPacketsTest, TheSaleSoundFollowsTheShopWindowsBoxAndTheSoundSwitch) {
    // The length of 1234 frames is the mark by which the sale's sound is recognised among the
    // playing voices.
    folder.Write("data/wav/effect/ef_steal.wav", vel::test::PcmWave(1234, 1, 22050));
    g_soundMode = 1;
    // The null output keeps track of voices without a sound device and has to be chosen before the
    // sound manager is created.
    plat::audio::UseNullOutput({});
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    // Nine pieces outlast the three sales of one below, so the shop never closes in the middle of
    // the table.
    Receive({VendingGoods(1, {{3, 9}})});
    g_windowMgr.MakeWindow(45);
    const struct {
        uint8_t box;
        int sounds;
        bool heard;
    } cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}};
    for (const auto& c : cases) {
        g_optionState.m_bSoundEffectInItemSellWnd = c.box;
        // "/sound" flips the sound switch.
        if (CSoundMgr::GetInstance()->IsWaveOn() != c.sounds) {
            const std::string none[3];
            mode->Chat().commands.ProcessChatCommand(11, none);
        }
        ASSERT_EQ(CSoundMgr::GetInstance()->IsWaveOn(), c.sounds);
        // Voices of the previous case are stopped, otherwise its sound could be taken for this
        // sale's.
        CSoundMgr::GetInstance()->StopAllSamples();
        Receive({VendingSale(3, 1)});
        bool heard = false;
        for (const auto& v : plat::audio::Voices())
            heard = heard || (v.playing && v.frames == 1234);
        EXPECT_EQ(heard, c.heard) << "box " << int(c.box) << ", sounds " << c.sounds;
    }
    CSoundMgr::DestroyInstance();
    // The sound file was loaded from this test's own folder, so the cached copy is dropped too.
    InstanceCResMgr().UnloadAll();
    g_soundMode = 0;
    g_optionState.m_bSoundEffectInItemSellWnd = 1;
}

TEST_F(ShopSwapPacketsTest, APlacedShopSellsSilentlyToItsLastItemAndLeavesTheSavedSaleSoundAlone) {
    folder.Write("data/wav/effect/ef_steal.wav", vel::test::PcmWave(1234, 1, 22050));
    g_soundMode = 1;
    plat::audio::UseNullOutput({});
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    // The real window class knows whether the shop was placed, which a spy could not tell, so
    // window 45 is made real here.
    RegisterWindowClasses();
    windowMgr.m_makeWindow = [](int id) { return id == 45 ? MakeRealWindow(id) : nullptr; };
    g_optionState.m_bSoundEffectInItemSellWnd = 1;
    Entry draughts;
    draughts.index = 3;
    draughts.itemId = 501;
    draughts.count = 9;
    draughts.identified = 1;
    const struct {
        const char* what;
        bool placed;
        uint16_t sold;
        bool heard, closes;
    } cases[] = {
        {"a placed shop's sale", true, 1, false, false},
        // The last sale closes the window: the shop is still a placed one when its sound is asked.
        {"a placed shop's last sale", true, 9, false, true},
        {"an opened shop's last sale", false, 9, true, true},
    };
    // The first case sells 1 of 9 and leaves 8 behind. The next list must replace that stock,
    // because the second case expects a sale of 9 to empty the shop and close it.
    for (const auto& c : cases) {
        if (c.placed) {
            // 0x0a8d with the own-shop flag: nine draughts at index 3.
            Receive({VendingGoods(1, {{3, 9}})});
            auto* own = dynamic_cast<UIMerchantItemMyShopWnd*>(g_windowMgr.GetWindow(45));
            ASSERT_NE(own, nullptr) << c.what;
            // The sound depends on this flag, so a shop that was not taken as placed would make
            // the silent cases meaningless.
            ASSERT_EQ(own->m_isPlaced, 1) << c.what;
        } else {
            // The player's own list, then the shop opened in his presence.
            Receive({MyVendingList({draughts}, 500), VendingOpenResult(0)});
            ASSERT_NE(g_windowMgr.GetWindow(45), nullptr) << c.what;
        }
        // Lines from opening the shop are thrown away; the check on m311 below concerns the sale
        // alone.
        Lines();
        CSoundMgr::GetInstance()->StopAllSamples();
        Receive({VendingSale(3, c.sold)});
        bool heard = false;
        for (const auto& v : plat::audio::Voices())
            heard = heard || (v.playing && v.frames == 1234);
        EXPECT_EQ(heard, c.heard) << c.what;
        // Closed windows are cleared away here, before the check whether window 45 is gone.
        g_windowMgr.ProcessDeadWindows();
        EXPECT_EQ(g_windowMgr.GetWindow(45) == nullptr, c.closes) << c.what;
        const std::vector<std::string> lines = Lines();
        EXPECT_EQ(!lines.empty() && lines.back() == "m311", c.closes) << c.what;
        // The silence of a placed shop must not be reached by switching the player's saved option
        // off.
        EXPECT_EQ(g_optionState.m_bSoundEffectInItemSellWnd, 1)
            << c.what << ": the saved option is the player's";
        // The first case leaves its window open, and the next one must begin with a new one.
        g_windowMgr.DeleteWindow(45);
        g_windowMgr.ProcessDeadWindows();
    }
    CSoundMgr::DestroyInstance();
    InstanceCResMgr().UnloadAll();
    g_soundMode = 0;
}

TEST_F(ShopSwapPacketsTest, ASaleToTheBuyingStoreRefreshesItsWindows) {
    Receive({BuyingGoods(1, {{501, 3}})});
    ASSERT_EQ(g_shopState.GetMyVendingCount(), 1);
    // The windows are made after the goods list has come and their records cleared, so they hold
    // just what the sales send.
    for (int id : {175, 176}) {
        g_windowMgr.MakeWindow(id);
        WindowMgrSpy::Window(id)->m_msgs.clear();
    }
    Receive({BuyingSale(501, 1, 900)});
    EXPECT_EQ(Msgs(175), std::vector<int>{23});
    EXPECT_EQ(Msgs(176), (std::vector<int>{119, 23}));
    ASSERT_NE(WindowMgrSpy::Window(258), nullptr);
    Receive({BuyingSale(501, 2, 300)});
    EXPECT_EQ(g_shopState.GetMyVendingCount(), 0);
    // The record runs over both sales. Each brings 119 and then 23; the second takes the stock
    // from 2 to 0 and adds the closing 6.
    EXPECT_EQ(Msgs(176), (std::vector<int>{119, 23, 119, 23, 6}));
}

TEST_F(ShopSwapPacketsTest, SetUpSlotCountsAreClampedAndWaitWhileTheModeIsBusy) {
    // Vending slots are held between 3 and 13, so 0 becomes 3 and 20 becomes 13. Buying slots are
    // held between 2 and 5, so 0 becomes 2 and 9 becomes 5. The -1 in the other column checks that
    // a set-up leaves the other kind of shop alone.
    struct Case {
        Bytes packet;
        int vending, buying;
    } cases[] = {
        {Wire().U16(0x0a7e).U16(5).U8(0).bytes, 3, -1},
        {Wire().U16(0x0a7e).U16(5).U8(20).bytes, 13, -1},
        {Wire().U16(0x0a93).U8(9).bytes, -1, 5},
        {Wire().U16(0x0a93).U8(0).bytes, -1, 2},
    };
    for (const Case& c : cases) {
        g_shopState.m_vendingSlots = g_shopState.m_buyingSlots = -1;
        // An open vending set-up would make the buying store's set-up ask first (another test).
        g_windowMgr.DeleteWindow(41);
        Receive({c.packet});
        EXPECT_EQ(g_shopState.m_vendingSlots, c.vending);
        EXPECT_EQ(g_shopState.m_buyingSlots, c.buying);
    }
    // Looking at another player's shop keeps the mode busy: the set-ups are only answered.
    g_windowMgr.DeleteWindow(41);
    g_windowMgr.DeleteWindow(174);
    // The flag 0 makes this somebody else's shop; the own goods lists in the other tests use 1.
    Receive({VendingGoods(0, {{1, 1}})});
    std::vector<int> sent;
    CGameMode::s_onMsg = [&](int msg, intptr_t, intptr_t, intptr_t) { sent.push_back(msg); };
    g_shopState.m_vendingSlots = g_shopState.m_buyingSlots = -1;
    Receive({Wire().U16(0x0a7e).U16(5).U8(7).bytes, Wire().U16(0x0a93).U8(4).bytes});
    // The hook refers to the local vector, so it is removed as soon as the packets are handled.
    CGameMode::s_onMsg = nullptr;
    // 7 and 4 lie inside the allowed ranges, so finding -1 means the set-ups were not taken at all
    // and not that they were clamped.
    EXPECT_EQ(g_shopState.m_vendingSlots, -1);
    EXPECT_EQ(g_shopState.m_buyingSlots, -1);
    EXPECT_EQ(g_windowMgr.GetWindow(41), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(174), nullptr);
    // The refusals show as the mode's messages 296 and 298, looked for in any position because
    // others may be sent too.
    EXPECT_NE(std::find(sent.begin(), sent.end(), 296), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), 298), sent.end());
}

// An item picked up with the mouse holds both set-ups back as a busy mode does (the new window
// would open under it and catch its drop); once it is put down the set-up opens.
TEST_F(ShopSwapPacketsTest, AnItemOnTheMouseHoldsTheSetUpsBack) {
    RegisterWindowClasses();
    // The inventory has to be the real window, since the item is picked up by mouse position and
    // not by a call.
    windowMgr.m_makeWindow = [](int id) { return id == kWndItem ? MakeRealWindow(id) : nullptr; };
    UIWindow* inventory = g_windowMgr.MakeWindow(kWndItem);
    ASSERT_NE(inventory, nullptr);
    // At a known place, the offsets 50 and 25 below land on the first item.
    inventory->Move(0, 0);
    Entry draughts;
    draughts.index = 2;
    draughts.itemId = 501;
    draughts.identified = 1;
    draughts.count = 3;
    // The item has to be in the inventory before the press, or there would be nothing to pick up.
    Receive({Get0A37(draughts, 0)});
    g_mouse.m_liveX = inventory->m_x + 50;
    g_mouse.m_liveY = inventory->m_y + 25;
    Left(true);
    Frame();
    ASSERT_EQ(mode->m_dragInfo.m_kind, 1) << "the press picked the item up";
    // Whatever was sent so far is dropped, so the next check sees the answers alone.
    Sent();
    g_shopState.m_vendingSlots = g_shopState.m_buyingSlots = -1;
    Receive({Wire().U16(0x0a93).U8(4).bytes, Wire().U16(0x0a7e).U16(5).U8(7).bytes});
    // The answers come in the order of the set-ups, each a bare packet id with its low byte first:
    // 0x0a94 for the buying store, then 0x0a8c for vending.
    EXPECT_EQ(Sent(), (Bytes{0x94, 0x0a, 0x8c, 0x0a})) << "only the answers";
    EXPECT_EQ(g_shopState.m_vendingSlots, -1);
    EXPECT_EQ(g_shopState.m_buyingSlots, -1);
    EXPECT_EQ(g_windowMgr.GetWindow(kWndMerchantShopMake), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(kWndBuyingSetup), nullptr);
    // The older buying-store set-up waits the same way: its answer goes, no window comes.
    Receive({Wire().U16(0x0810).U8(4).bytes});
    EXPECT_EQ(Sent(), (Bytes{0x15, 0x08})) << "the buying store closed";
    EXPECT_EQ(g_shopState.m_buyingSlots, -1);
    EXPECT_EQ(g_windowMgr.GetWindow(kWndBuyingSetup), nullptr);
    // Put down again, the next set-up opens.
    Left(false);
    // The release is handled in the next frame, so the drag is still on until this call.
    Frame();
    ASSERT_EQ(mode->m_dragInfo.m_kind, 0) << "the release put it down";
    Receive({Wire().U16(0x0a7e).U16(5).U8(7).bytes});
    // A set-up that opens is not answered; the bytes checked above are sent just when it is turned
    // away.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(g_shopState.m_vendingSlots, 7);
    EXPECT_NE(g_windowMgr.GetWindow(kWndMerchantShopMake), nullptr);
}

TEST_F(ShopSwapPacketsTest, TheServersBuyingStoreSetUpTellsItsListWindow) {
    windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        // The set-up window is real because the message to the list comes about when it is built
        // or opened. The list window stays a spy so that the message can be read.
        if (id == kWndBuyingSetup)
            return std::make_unique<UIMerchantShopMakeWnd>(1);
        return nullptr;
    };
    // The list window must be open beforehand to be told of anything.
    g_windowMgr.MakeWindow(kWndBuyingStoreMakeList);
    Receive({Wire().U16(0x0a93).U8(4).bytes});
    ASSERT_NE(dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(kWndBuyingSetup)), nullptr);
    EXPECT_EQ(Msgs(kWndBuyingStoreMakeList), std::vector<int>{kMsgListChanged});
}

TEST_F(ShopSwapPacketsTest, ShopOpenResultsSayWhyByKind) {
    // The kind byte tells the shops apart: 'd' is the vending shop, 'e' the buying store. Result 8
    // gives both the same line, while 9 gives none.
    struct Case {
        char kind;
        uint8_t result;
        std::vector<std::string> lines;
    } cases[] = {
        {'e', 8, {"m56"}}, {'d', 8, {"m56"}}, {'d', 2, {"m2983"}}, {'e', 3, {"m1954"}}, {'d', 9, {}},
    };
    for (const Case& c : cases) {
        Receive({Wire().U16(0x0a81).U8(static_cast<uint8_t>(c.kind)).U8(c.result).bytes});
        EXPECT_EQ(Lines(), c.lines) << c.kind << int(c.result);
    }
    // Result 6 for the buying store closes its set-up and list windows; the table above had
    // neither open.
    g_windowMgr.MakeWindow(174);
    g_windowMgr.MakeWindow(175);
    Receive({Wire().U16(0x0a81).U8('e').U8(6).bytes});
    EXPECT_EQ(WindowMgrSpy::Window(174), nullptr);
    EXPECT_EQ(WindowMgrSpy::Window(175), nullptr);
}

// A placed shop the server refuses where it was put: the set-up window and its list come back,
// no place chosen, so that the user can choose again.
TEST_F(ShopSwapPacketsTest, ARefusedPlacedShopBringsItsSetUpBackToChooseAgain) {
    windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        if (id == UIMerchantShopMakeWnd::kVendingWindowId)
            return std::make_unique<UIMerchantShopMakeWnd>(0);
        return nullptr;
    };
    for (uint8_t result : {1, 2, 3}) {
        auto* shop = dynamic_cast<UIMerchantShopMakeWnd*>(
            g_windowMgr.MakeWindow(UIMerchantShopMakeWnd::kVendingWindowId));
        ASSERT_NE(shop, nullptr);
        UIWindow* list = g_windowMgr.MakeWindow(UIMerchantShopMakeWnd::kVendingListWindowId);
        ASSERT_NE(list, nullptr);
        // Puts the set-up into the state it has while the server decides: suspended, with a place
        // chosen.
        shop->SetSuspended(1);
        shop->SetPlace(7, 12);
        // The window must be hidden now, or finding it shown after the packet would prove nothing.
        ASSERT_EQ(shop->m_show, 0);
        Receive({Wire().U16(0x0a81).U8('d').U8(result).bytes});
        EXPECT_EQ(shop->m_choosingPlace, 0) << int(result);
        EXPECT_EQ(shop->m_show, 1) << int(result);
        EXPECT_EQ(list->m_show, 1) << int(result);
        EXPECT_FALSE(shop->HasPlace()) << int(result);
        // The refusal's text is not compared here; it is just cleared before the next round.
        Lines();
    }
}

TEST_F(ShopSwapPacketsTest, ThePlayersOwnStoresOpenAndCloseByTheirResults) {
    AnsweredBoxes answered;
    // A reference, so that clearing it between cases empties the collector itself.
    std::vector<std::string>& boxes = answered.texts;
    struct Case {
        const char* what;
        Bytes packet;
        std::vector<std::string> lines, boxes;
        std::vector<int> closed; ///< windows the answer closes itself (the shop windows' close
                                 ///< message of the mode closes its own)
    } cases[] = {
        {"a vending shop refused", VendingOpenResult(1), {}, {"m2639"}, {43, 44, 41}},
        {"a vending shop refused, another reason", VendingOpenResult(3), {"m3229"}, {}, {43, 44, 41}},
        {"a vending result with nothing to do", VendingOpenResult(2), {}, {}, {}},
        {"a buying store refused", BuyingStoreOpenResult(1, 0), {"m1741"}, {}, {174, 175}},
        {"a buying store refused, another reason", BuyingStoreOpenResult(10, 0), {"m3229"}, {}, {174, 175}},
        {"a buying store too heavy", BuyingStoreOpenResult(2, 5000), {}, {"m1742"}, {}},
        {"a buying store refused here", BuyingStoreOpenResult(9, 0), {"m1797"}, {}, {}},
        {"the buying store closed", BuyingStoreClosed(3), {"m1743"}, {}, {176}},
        {"the buying store closed, another reason", BuyingStoreClosed(4), {"m1744"}, {}, {176}},
        {"a sale to a buying store refused", BuyingStoreSellResult(5, 501), {"m57"}, {}, {177, 178, 179}},
        {"a sale of an item not held", BuyingStoreSellResult(6, 501), {"m1747"}, {}, {177, 178, 179}},
        {"a sale over the store's money", BuyingStoreSellResult(7, 501), {"m1745"}, {}, {177, 178, 179}},
    };
    for (const Case& c : cases) {
        boxes.clear();
        // Cases close different windows, so the whole set is made again before each one.
        for (int id : {41, 43, 44, 174, 175, 176, 177, 178, 179})
            g_windowMgr.MakeWindow(id);
        Receive({c.packet});
        EXPECT_EQ(Lines(), c.lines) << c.what;
        EXPECT_EQ(boxes, c.boxes) << c.what;
        // Just the windows named by the case are checked; whether others stay open is not tested.
        for (int id : c.closed)
            EXPECT_EQ(g_windowMgr.GetWindow(id), nullptr) << c.what << ", window " << id;
    }
    // The shop opened: its own window shows, the set-up goes and the player stands still.
    g_windowMgr.DeleteWindow(41);
    // Cleared first, because opening the shop must be what sets it to 1.
    mode->m_isNpcTalking = 0;
    Receive({VendingOpenResult(0)});
    EXPECT_EQ(Msgs(45), std::vector<int>{23});
    EXPECT_EQ(mode->m_isNpcTalking, 1);
}

TEST_F(ShopSwapPacketsTest, TheOwnShopsListsFillAndAnEmptyVendingListClosesTheShop) {
    Entry draught;
    draught.index = 4;
    draught.itemId = 501;
    draught.count = 3;
    draught.identified = 1;
    // The copy takes over the identified flag, so just the index, the item and the count differ.
    Entry knife = draught;
    knife.index = 5;
    knife.itemId = 1201;
    knife.count = 1;
    Receive({MyVendingList({draught, knife}, 700)});
    ASSERT_EQ(g_shopState.GetMyVendingCount(), 2);
    CItemRecord listed;
    g_shopState.FindMyShopItemByIndex(listed, 4);
    EXPECT_EQ(std::make_tuple(listed.GetItemId(), listed.m_count, listed.m_price),
              std::make_tuple(501, 3, 700));
    g_windowMgr.MakeWindow(43);
    g_windowMgr.MakeWindow(44);
    // The windows are opened first so that their closing by a list without entries can be seen.
    Receive({MyVendingList({}, 0)});
    EXPECT_EQ(g_shopState.GetMyVendingCount(), 0);
    EXPECT_EQ(g_windowMgr.GetWindow(43), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(44), nullptr);

    // The buying store opened: its wants in entry order, its window told of them and the limit.
    g_windowMgr.MakeWindow(174);
    mode->m_isNpcTalking = 0;
    Receive({npcwire::BuyingStoreOpened(90000, {{300, 3, 3, 501}, {300, 1, 3, 502}})});
    ASSERT_EQ(g_shopState.GetMyVendingCount(), 2);
    // The buying list has no index of its own: entries are numbered from 1 in the order they came,
    // so 502 is found under 2.
    g_shopState.FindMyShopItemByIndex(listed, 2);
    EXPECT_EQ(std::make_tuple(listed.GetItemId(), listed.m_count, listed.m_price, listed.m_type),
              std::make_tuple(502, 1, 300, 3));
    EXPECT_EQ(g_windowMgr.GetWindow(174), nullptr);
    SpyWindow* store = WindowMgrSpy::Window(176);
    ASSERT_NE(store, nullptr);
    // An ASSERT, since the second message is read by position in the next line; its argument is
    // the store's limit.
    ASSERT_EQ(Msgs(176), (std::vector<int>{23, 119}));
    EXPECT_EQ(store->m_msgs[1].a, 90000);
    EXPECT_EQ(mode->m_isNpcTalking, 1);

    // The older sale notice: logged with the time it came.
    windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        return id == 258 ? std::make_unique<SaleLog>() : nullptr;
    };
    plat::SetManualWallClock(1700000321);
    Receive({BuyingStoreItemSold(501, 2, 900)});
    auto* buying = dynamic_cast<SaleLog*>(g_windowMgr.GetWindow(258));
    ASSERT_NE(buying, nullptr);
    EXPECT_EQ(buying->sales, (std::vector<SaleLog::Sale>{{501, 2, 900, 0, 1700000321}}));
    g_shopState.FindMyShopItemByIndex(listed, 1);
    // Entry 1 wanted 3 and 2 were sold to the store, so 1 is still wanted.
    EXPECT_EQ(listed.m_count, 1);
    plat::SetManualWallClock(0);
}

TEST_F(ShopSwapPacketsTest, AShopCannotBeSetUpBesideAChatRoom) {
    AnsweredBoxes answered;
    std::vector<std::string>& boxes = answered.texts;
    // Window 28 is the chat room's; its being open is all that holds the set-ups back here.
    g_windowMgr.MakeWindow(28);
    Receive({Wire().U16(0x0a7e).U16(5).U8(5).bytes});
    Receive({Wire().U16(0x0a93).U8(3).bytes});
    // Both set-ups ask the same question, so the text must appear twice.
    EXPECT_EQ(boxes, (std::vector<std::string>{"m587", "m587"}));
    EXPECT_EQ(g_windowMgr.GetWindow(41), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(174), nullptr);
}

TEST_F(ShopSwapPacketsTest, TheSwapSetStopsAtTheFirstItemNotOwned) {
    Own(3, 1201, 5, 1, 2);
    Own(4, 2301, 5, 1, 16);
    Own(5, 2302, 5, 1, 4);
    // Index 9 is not among the items owned above. The entry for item 5 comes after it and, though
    // owned, must not be applied.
    Receive({SwapList({{3, 2}, {4, 16}, {9, 4}, {5, 4}})});
    int slots[3];
    CItemRecord r;
    // One place can cover up to three slots; the first is enough to see what was put there.
    CGameStateEquip::GetEquipSlotIndices(2, slots);
    g_equipState.GetSwapEquipSlotItem(r, slots[0]);
    EXPECT_EQ(r.GetItemId(), 1201);
    CGameStateEquip::GetEquipSlotIndices(16, slots);
    g_equipState.GetSwapEquipSlotItem(r, slots[0]);
    EXPECT_EQ(r.GetItemId(), 2301);
    CGameStateEquip::GetEquipSlotIndices(4, slots);
    g_equipState.GetSwapEquipSlotItem(r, slots[0]);
    EXPECT_EQ(r.GetItemId(), 0) << "the entry after the unknown one is not read";

    // Results 3 and 5 of the put packet just report. The last packet is the removal, 0x0a9a, which
    // with result 1 gives the same line as 3 does.
    Receive({SwapPut(0x0a98, 3, 2, 3), SwapPut(0x0a98, 3, 2, 5), SwapPut(0x0a9a, 3, 2, 1)});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"m3009", "m3033", "m3009"}));
    CGameStateEquip::GetEquipSlotIndices(2, slots);
    g_equipState.GetSwapEquipSlotItem(r, slots[0]);
    EXPECT_EQ(r.GetItemId(), 0) << "result 1 reports and removes";

    // The item at place 16 was found above and not touched since, so its absence now is the work
    // of this bare packet.
    Receive({Wire().U16(0x0ac8).bytes});
    CGameStateEquip::GetEquipSlotIndices(16, slots);
    g_equipState.GetSwapEquipSlotItem(r, slots[0]);
    EXPECT_TRUE(r.m_itemName.empty());
}

TEST_F(ShopSwapPacketsTest, ASwitchedSetAsksToActAgainOnlyForAPlayerNotStanding) {
    CPlayer* player = mode->m_world->m_player;
    // The request sent after a successful switch names this target, so it has to be set before the
    // first result.
    player->m_pendingTarget = 110007;
    const auto result = [](uint16_t r) { return Wire().U16(0x0a9d).U16(r).bytes; };
    player->m_stateId = 0;
    // Clears what was sent earlier, so that an empty result means the switch itself sent nothing.
    Sent();
    Receive({result(0)});
    EXPECT_TRUE(Sent().empty()) << "a standing player";
    player->m_stateId = ACTOR_SIT;
    Receive({result(0)});
    // The same result that was silent while standing now sends an action request for the pending
    // target.
    EXPECT_EQ(Sent(), Wire().U16(0x0437).U32(110007).U8(3).bytes);
    // The player still sits with a target pending, so it is the failing results that keep the
    // request back. The two successes above left no lines, as the list below shows.
    Receive({result(1), result(2)});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"m3009", "m3040"}));
}

// The ammunition icon (and its tooltip) is the worn ammunition's: arrows put into the swap set or
// taken out of it leave it as it is.
TEST_F(ShopSwapPacketsTest, TheAmmunitionIconFollowsTheWornAmmunitionNotTheSwapSets) {
    // Both stacks go to the same place, 0x8000, and differ by index: 3 is the one worn, 4 the one
    // in the swap set.
    Own(3, 1750, 10, 500, 0x8000);
    Own(4, 1751, 10, 300, 0x8000);
    // The icon is counted and not merely looked for, so a second copy of it would be noticed.
    const auto icons = [] {
        return static_cast<int>(
            std::count(CGameMode::s_statusIds.begin(), CGameMode::s_statusIds.end(), 695));
    };
    // The steps build on each other. The worn arrows come on at the second and off at the fifth,
    // and the icon must change at those two alone while the swap index goes 4, 4, 0, 4, 4, 0.
    struct Step {
        const char* what;
        std::vector<Bytes> packets;
        int swapAmmo;
        int icons;
    } steps[] = {
        {"arrows into the swap set, none worn", {SwapPut(0x0a98, 4, 0x8000, 0)}, 4, 0},
        {"arrows worn", {AmmoEquipped(3)}, 4, 1},
        {"the swap set's arrows out", {SwapPut(0x0a9a, 4, 0x8000, 0)}, 0, 1},
        {"and in again", {SwapPut(0x0a98, 4, 0x8000, 0)}, 4, 1},
        {"the worn arrows off", {UnequipResult(0x00ac, 3, 0x8000, 1)}, 4, 0},
        {"the swap set's arrows out again", {SwapPut(0x0a9a, 4, 0x8000, 0)}, 0, 0},
    };
    for (const Step& s : steps) {
        Receive(s.packets);
        EXPECT_EQ(g_equipState.m_swapAmmoIndex, s.swapAmmo) << s.what;
        EXPECT_EQ(icons(), s.icons) << s.what;
    }
}

} // namespace
