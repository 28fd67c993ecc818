// The cash-point shop's balances from its goods list and purchase results, and the placed vending
// set-up's cart stacks, from the loopback map server in the protocol's layouts.
#include "ItemPacketFixture.h"
#include "ShopWire.h"
#include "state/GameStateWallet.h"

namespace {

using namespace shopwire;

class ShopBalancesPacketsTest : public ItemPacketTest {};

TEST_F(ShopBalancesPacketsTest, TheCashShopKeepsTheBalancesItIsGiven) {
    const struct {
        Bytes packet;
        int cash, freeCash;
    } cases[] = {
        {CashGoods(5000, 700), 5000, 700},
        {CashResult(4700, 0, 0), 4700, 0},
        {CashResult(1, 2, 6), 4700, 0}, // a refusal changes nothing
        {CashResult(900, 30, 8), 900, 30},
    };
    for (const auto& c : cases) {
        Receive({c.packet});
        EXPECT_EQ(g_walletState.m_cashPoint, c.cash);
        EXPECT_EQ(g_walletState.m_freeCashPoint, c.freeCash);
    }
}

} // namespace
