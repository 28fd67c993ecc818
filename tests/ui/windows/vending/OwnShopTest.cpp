// The player's own open shop and its sales log: the remaining time across the clock's wrap,
// closing the shop (its request, the log shown in its place), a buyer's name that arrives after
// the sale, and the state records that restore them, short ones passed over.
#include "ShopWinFixture.h"

#include "platform/time/Time.h"
#include "state/GameStateItems.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/shop/UIItemSellWnd.h"
#include "ui/windows/vending/UIMerchantItemLogWnd.h"
#include "ui/windows/vending/UIMerchantItemMyShopWnd.h"

#include <cstring>

namespace shopwin {
namespace {

// Drives the owner's shop window and the sales log as the client would: by numbered messages to
// SendMsg, by packets given to the mode's handlers and by a clock set by hand. Results are read
// from the windows' fields, from the global item state and from the bytes that reach the loopback
// server. A test that sends or handles a packet calls ConnectShop first, since that call creates
// the game mode.
class OwnShop : public ShopWinTest {};

// Joins the records in the order given into one buffer. A payload is taken as it stands, so a test
// can hand over a value that is too short.
std::vector<uint8_t> Records(std::initializer_list<std::pair<uint16_t, std::vector<uint8_t>>> records) {
    std::vector<uint8_t> out;
    for (const auto& [type, payload] : records)
        AppendStateRecord(out, MakeStateRecordFromVector(type, payload));
    return out;
}

TEST_F(OwnShop, TheRemainingTimeCountsAcrossTheClocksWrap) {
    auto* own = Make<UIMerchantItemMyShopWnd>(45);
    ASSERT_NE(own, nullptr);
    // This start lies 4,096 ms before the 32-bit clock wraps, so a step of 0x1000 lands exactly on
    // 0.
    const uint32_t start = 0xFFFFF000u;
    plat::SetTime(start);
    own->SetRemainingTime(120000);
    // The time left is not held at zero: 130,000 ms into a shop of 120,000 gives -10,000.
    const struct {
        uint32_t gone;
        int64_t left;
    } cases[] = {{0, 120000}, {0x1000, 120000 - 0x1000}, {60000, 60000}, {60001, 59999},
                 {120000, 0}, {130000, -10000}};
    for (const auto& c : cases) {
        // The unsigned sum wraps by itself: 60,000 ms after the start the clock reads 55,904, and
        // 60,000 ms must still be left.
        plat::SetTime(start + c.gone);
        EXPECT_EQ(own->RemainingMs(), c.left) << c.gone;
    }
}

TEST_F(OwnShop, TheOwnShopsListGivesItsWindowTheOwnerButtonAndTheTimeLeft) {
    ConnectShop();
    // The clock stands still from here on, so the packet's 90,000 ms are read back whole.
    plat::SetTime(5000);
    // 0x0A8D and 0x0A91 with the own-shop flag, a time of 90 s and no entries.
    const struct {
        uint16_t id;
        int window;
    } cases[] = {{0x0a8d, 45}, {0x0a91, 176}};
    for (const auto& c : cases) {
        HandlePlacedShop(c.id, 1, 90000);
        auto* own = dynamic_cast<UIMerchantItemMyShopWnd*>(g_windowMgr.GetWindow(c.window));
        ASSERT_NE(own, nullptr) << c.id;
        EXPECT_EQ(own->m_isPlaced, 1) << c.id << ": the owner button is added";
        EXPECT_EQ(own->RemainingMs(), 90000) << c.id;
    }
}

TEST_F(OwnShop, ClosingTheShopSendsItsEndAndShowsTheLogInItsPlace) {
    ConnectShop();
    CItemRecord knife = Stack(kKnife, 5, 4, 1);
    knife.m_price = knife.m_realPrice = 12000000;
    g_itemState.m_myShopList = {knife};
    auto* own = Make<UIMerchantItemMyShopWnd>(45);
    ASSERT_NE(own, nullptr);
    own->SendMsg(nullptr, 23, 0, 0, 0, 0);
    EXPECT_EQ(Listed(*own), (std::vector<int>{4}));
    // Moved before the close command, so that the log shows (30, 220) by taking over the shop
    // window's position.
    own->Move(30, 220);
    own->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_EQ(Sent(2), Wire().U16(0x012e).bytes);
    UIWindow* log = g_windowMgr.GetWindow(257);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(std::make_pair(log->m_x, log->m_y), std::make_pair(30, 220));
    EXPECT_TRUE(g_itemState.m_myShopList.empty());
}

TEST_F(OwnShop, ABuyersNameStillAskedForIsLookedUpWhenDrawn) {
    ConnectShop();
    auto* log = Make<UIMerchantItemLogWnd>(257);
    ASSERT_NE(log, nullptr);
    CItemRecord sold = Stack(kDraught, 0, 2, 3);
    sold.m_price = 500;
    // Message 23 carries the sold record, the buyer's id and the time of sale. The second sale has
    // buyer id 0 and keeps an empty name.
    log->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&sold), 150001, 1765000000, 0);
    log->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&sold), 0, 1765000100, 0);
    ASSERT_EQ(log->m_entries.size(), 2u);
    EXPECT_EQ(log->NameOf(0), "") << "asked of the server, not known yet";
    EXPECT_EQ(Sent(6), Wire().U16(0x0369).U32(150001).bytes);
    // The name is given to the mode, not to the log. The next NameOf call finds it, so a sale
    // logged earlier gets its name without being sent again.
    shopMode->TakeCharName(150001, "Tova");
    EXPECT_EQ(log->NameOf(0), "Tova");
    EXPECT_EQ(log->NameOf(1), "") << "a sale without a buyer";
}

TEST_F(OwnShop, StateRecordsTooShortForTheirValueArePassedOver) {
    auto* store = Make<UIMerchantItemMyShopWnd>(176);
    ASSERT_NE(store, nullptr);
    const std::vector<uint8_t> limit = {0xE8, 0x03, 0, 0}; // 1,000
    // The 22 bytes are three record heads of 6 bytes and the 4 bytes of the limit. The temporary
    // buffer lives until the call returns, so the message may point into it.
    store->SendMsg(nullptr, 123,
                   reinterpret_cast<intptr_t>(Records({{21050, {}}, {21052, limit}, {21051, {}}}).data()), 22,
                   0, 0);
    EXPECT_EQ(store->m_limit, 1000);
    // Read as a number, the two bytes would give 5; the earlier 1,000 has to stand.
    const std::vector<uint8_t> shortRecords = Records({{21050, {}}, {21052, {0x05, 0x00}}, {21051, {}}});
    store->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(shortRecords.data()),
                   static_cast<intptr_t>(shortRecords.size()), 0, 0);
    EXPECT_EQ(store->m_limit, 1000) << "two bytes are no limit";

    // Made with new and not through the window manager, so the test deletes it itself.
    auto* conversion = new UIItemSellWnd2();
    conversion->Create(280, 120);
    // One byte short of a 32-bit key. The same value in four bytes gives 7 below, so it is the
    // length that holds this one back.
    const std::vector<uint8_t> keyRecords = Records({{20800, {}}, {20802, {0x07, 0x00, 0x00}}, {20801, {}}});
    conversion->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(keyRecords.data()),
                        static_cast<intptr_t>(keyRecords.size()), 0, 0);
    EXPECT_EQ(conversion->m_conversionKey, 0u);
    const std::vector<uint8_t> key = Records({{20800, {}}, {20802, {0x07, 0x00, 0x00, 0x00}}, {20801, {}}});
    conversion->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(key.data()),
                        static_cast<intptr_t>(key.size()), 0, 0);
    EXPECT_EQ(conversion->m_conversionKey, 7u);
    delete conversion;
}

} // namespace
} // namespace shopwin
