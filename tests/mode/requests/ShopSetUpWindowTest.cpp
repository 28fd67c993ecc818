// The shop set-up window's OK against a loopback map server: the refusals a buying store meets
// before its request, each leaving the set-up list as it was, and the request it then sends.
#include "ModalAnswer.h"
#include "PlaceWindow.h"
#include "RequestPeerFixture.h"
#include "data/tables/ItemRecord.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"

using nettest::Wire;

namespace {

// Adds an open set-up window to the loopback fixture, holding one entry and no price yet. A test
// types into the window's edits, presses OK through SendMsg and then looks at the boxes, the
// set-up list and the bytes sent.
class ShopSetUpWindowTest : public RequestPeerTest {
  protected:
    void SetUp() override {
        RequestPeerTest::SetUp();
        g_shopState.m_buyingSlots = 2;
        wnd = new UIMerchantShopMakeWnd(1);
        wnd->Create(360, 289);
        PlaceWindowUnderId(UIMerchantShopMakeWnd::kBuyingWindowId, wnd);
        CItemRecord healingDraught;
        healingDraught.m_index = 4;
        // The item id is kept as text in the name, and the packet at the end of the test carries
        // it as the number 501.
        healingDraught.m_itemName = "501";
        healingDraught.m_count = 1;
        g_itemState.m_shopSetupList = {healingDraught};
    }
    // Clears what this class added to the shared state before the base fixture takes down the
    // window manager and the connection.
    void TearDown() override {
        g_shopState.ClearShopSetupList();
        g_shopState.m_buyingSlots = 0;
        g_walletState.m_money = 0;
        RequestPeerTest::TearDown();
    }
    void Fill(const char* name, const char* price, const char* count, const char* limit) {
        wnd->m_titleEdit->SetText(name);
        wnd->m_priceEdits[0]->SetText(price);
        wnd->m_countEdits[0]->SetText(count);
        wnd->m_limitEdit->SetText(limit);
    }
    /// Fills the window and presses OK, any box answered with OK; the boxes' summaries.
    std::vector<std::string> Refused(const char* name, const char* price, const char* count,
                                     const char* limit) {
        Fill(name, price, count, limit);
        // Collects the boxes raised while OK is handled and answers them. It lives just for this
        // call, so each case starts with an empty list.
        ModalAnswerMode modal;
        modal.m_answer = 161;
        wnd->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kOk, 0, 0, 0);
        return modal.m_boxes;
    }
    UIMerchantShopMakeWnd* wnd = nullptr;
};

} // namespace

// Each refused case spoils one input and leaves the others valid, so the box seen belongs to that
// input. The money of 5000 is the ceiling for the limit, which is why 5,001 is refused.
TEST_F(ShopSetUpWindowTest, ABuyingStoreIsRefusedUntilPricesCountsLimitAndNameHoldThenOpens) {
    g_walletState.m_money = 5000;
    struct Case {
        const char *name, *price, *count, *limit, *box;
    };
    // Commas between digits are accepted, but "1e6" and "x" are not numbers and share one box. The
    // highest price is 99,990,000: one more is refused, while the price itself passes and fails
    // only on the total.
    const Case cases[] = {
        {"Eastreach Buyers", "0", "1", "1,000", "m1725|"},
        {"Eastreach Buyers", "99,990,001", "1", "1,000", "m1726|"},
        {"Eastreach Buyers", "1e6", "1", "1,000", "m602|"},
        {"Eastreach Buyers", "500", "0", "1,000", "m1727|"},
        {"Eastreach Buyers", "500", "x", "1,000", "m602|"},
        {"Eastreach Buyers", "500", "2", "0", "m1730|"},
        {"Eastreach Buyers", "500", "2", "5,001", "m1731|"},
        // 22 x 99,990,000 passes 2,147,483,647.
        {"Eastreach Buyers", "99,990,000", "22", "5,000", "m1870|"},
        {"", "500", "2", "1,000", "m225|"},
    };
    for (const Case& k : cases) {
        const std::vector<std::string> boxes = Refused(k.name, k.price, k.count, k.limit);
        ASSERT_EQ(boxes.size(), 1u) << k.box;
        // rfind from position 0 is a starts-with test. The bar closes the message number, so a
        // longer number with the same first digits does not match.
        EXPECT_EQ(boxes[0].rfind(k.box, 0), 0u) << boxes[0] << " for " << k.box;
        EXPECT_TRUE(Sent().empty()) << k.box;
        CItemRecord entry;
        // Reads the entry back to show that it still has the count of 1 and the price of 0 it had
        // in SetUp.
        g_shopState.GetShopSetupItemAt(entry, 0);
        EXPECT_EQ(entry.m_price, 0) << "a refusal writes nothing: " << k.box;
        EXPECT_EQ(entry.m_count, 1) << k.box;
    }

    // No box comes up now: the game mode itself takes the request.
    Fill("Eastreach Buyers", "1,500", "3", "4,500");
    // 3 x 1,500 = 4,500 meets the limit exactly, and the limit is below the 5,000 owned, so the
    // request goes out.
    wnd->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kOk, 0, 0, 0);
    EXPECT_EQ(Sent(97), Wire()
                            .U16(0x0811)
                            .U16(97)
                            .U32(4500)
                            .U8(1)
                            .Text("Eastreach Buyers", 80)
                            .U16(501)
                            .U16(3)
                            .U32(1500)
                            .bytes);
}
