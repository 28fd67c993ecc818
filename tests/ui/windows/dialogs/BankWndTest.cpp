// The bank window made by id: which typed, stepped or "Max" amounts become a deposit or a
// withdrawal request, and which are refused with a chat line and a status.
#include "TalkFixture.h"

#include "Packets.h"
#include "net/Connection.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateWallet.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/windows/dialogs/UIBank_NewWnd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace talktest {
namespace {

using nettest::Wire;

// Each test drives the window through SendMsg and reads its requests from held, whose Sent() hands
// over what has gathered since the last call.
class BankWnd : public TalkWndTest {
  protected:
    void SetUp() override {
        TalkWndTest::SetUp();
        real.insert(275);
        g_identityState.m_accountId = 2000001;
        // A fatal failure here keeps the test body from running, so no case is judged without a
        // connection.
        ASSERT_TRUE(held.Connect(peer));
    }
    void TearDown() override {
        CVelConnection::GetInstance().Disconnect();
        TalkWndTest::TearDown();
    }
    static void SetBank(int64_t bank) {
        // The balance is kept as two 32-bit halves, the low one first. 4294967296 becomes 0 and 1,
        // so code that read the low half alone would see an empty bank.
        g_walletState.m_bankMoney[0] = static_cast<int>(static_cast<uint32_t>(bank));
        g_walletState.m_bankMoney[1] =
            static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(bank) >> 32));
    }
    nettest::Peer peer;
    nettest::HeldSends held;
};

constexpr int kDeposit = UIBank_NewWnd::kDepositId, kWithdraw = UIBank_NewWnd::kWithdrawId;
/// Stands for the "Max" text, which the max button writes.
const char* const kMax = "\x01max";

// Neither side may pass 2147483647. A deposit of 100 into 2147483600 would reach 2147483700 and is
// refused, while "Max" there sends 2147483647 - 2147483600 = 47. Text that is empty, zero, not a
// number or more than the giving side holds is refused as well.
TEST_F(BankWnd, AmountsBecomeRequestsOrRefusalsWithinTheLimits) {
    struct Case {
        const char* text;
        int onHand;
        int64_t bank;
        int button;
        std::optional<int32_t> sent;
        // Zero stands for no chat line and an empty status.
        int chatMsg, statusMsg;
    } cases[] = {
        {"00012", 1000, 5000, kDeposit, 12, 0, 0},
        {"12", 1000, 5000, kWithdraw, 12, 0, 0},
        {"12a", 1000, 5000, kDeposit, {}, 2488, 2782},
        {"", 1000, 5000, kWithdraw, {}, 2779, 2781},
        {"0", 1000, 5000, kDeposit, {}, 2769, 2784},
        {"2147483648", 1000, 5000, kDeposit, {}, 2768, 2783},
        {"99999999999", 1000, 5000, kWithdraw, {}, 2768, 2783},
        {"1001", 1000, 5000, kDeposit, {}, 2456, 2785},
        {"100", 1000, 2147483600, kDeposit, {}, 2787, 2783},
        {"5001", 1000, 5000, kWithdraw, {}, 2455, 2786},
        {"100", 2147483600, 5000, kWithdraw, {}, 2459, 2787},
        // "Max" moves what fits on the other side.
        {kMax, 100, 2147483600, kDeposit, 47, 0, 0},
        {kMax, 2147483600, 1000, kWithdraw, 47, 0, 0},
        {kMax, 1000, 5000, kDeposit, 1000, 0, 0},
        {kMax, 1000, 5000, kWithdraw, 5000, 0, 0},
        {kMax, 0, 5000, kDeposit, {}, 2770, 2780},
        {kMax, 1000, 0, kWithdraw, {}, 2770, 2780},
        {kMax, 1000, 2147483647, kDeposit, {}, 2787, 2783},
        // A bank over the 32-bit limit (its value has 64 bits) takes no more.
        {"1", 1000, 4294967296LL, kDeposit, {}, 2787, 2783},
    };
    auto* w = Make<UIBank_NewWnd>(275);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->m_amountEdit, nullptr);
    EXPECT_EQ(g_windowMgr.GetFocus(), w->m_amountEdit);
    for (const Case& c : cases) {
        const std::string label =
            std::string(c.text == kMax ? "Max" : c.text) + " " + std::to_string(c.button);
        g_walletState.m_money = c.onHand;
        SetBank(c.bank);
        windows.m_chatLines.clear();
        // A leftover status shows that each press rewrites it, an accepted one with nothing.
        w->m_statusText = "earlier";
        // The max button does not choose a side; the press that follows does. With 1000 on hand
        // and 5000 in the bank it becomes a deposit of 1000 or a withdrawal of 5000.
        if (c.text == kMax)
            w->SendMsg(nullptr, 6, UIBank_NewWnd::kMaxId, 0, 0, 0);
        else
            w->m_amountEdit->SetText(c.text);
        w->SendMsg(nullptr, 6, c.button, 0, 0, 0);
        const std::vector<uint8_t> sent = held.Sent();
        if (c.sent)
            EXPECT_EQ(sent, Wire()
                                .U16(c.button == kDeposit ? 0x09a7 : 0x09a9)
                                .U32(2000001)
                                .U32(static_cast<uint32_t>(*c.sent))
                                .bytes)
                << label;
        else
            EXPECT_TRUE(sent.empty()) << label;
        EXPECT_EQ(windows.m_chatLines,
                  c.chatMsg ? std::vector<std::string>{GetMsgString(c.chatMsg)} : std::vector<std::string>{})
            << label;
        EXPECT_EQ(w->m_statusText, c.statusMsg ? GetMsgString(c.statusMsg) : "") << label;
        EXPECT_STREQ(w->m_amountEdit->GetText(), "") << label << ": the edit is emptied";
    }
}

// An amount that is not a number counts as zero, so "12a" stepped up gives "1". 2147483000 plus
// ten million would be 2157483000 and stops at 2147483647; stepping down stops at 0.
TEST_F(BankWnd, StepButtonsKeepTheAmountWithinTheLimit) {
    struct Case {
        const char* before;
        int button;
        const char* after;
    } cases[] = {
        {"", UIBank_NewWnd::kPlus10mId, "10000000"}, {"2147483000", UIBank_NewWnd::kPlus10mId, "2147483647"},
        {"99", UIBank_NewWnd::kUpId, "100"},         {"0", UIBank_NewWnd::kDownId, "0"},
        {"12a", UIBank_NewWnd::kUpId, "1"},          {"", UIBank_NewWnd::kDownId, "0"},
        {"5", UIBank_NewWnd::kPlus100kId, "100005"}, {"5", UIBank_NewWnd::kPlus1mId, "1000005"},
    };
    auto* w = Make<UIBank_NewWnd>(275);
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        w->m_amountEdit->SetText(c.before);
        w->SendMsg(nullptr, 6, c.button, 0, 0, 0);
        EXPECT_STREQ(w->m_amountEdit->GetText(), c.after) << c.before << " " << c.button;
    }
    // Stepping changes the edit and sends nothing. Button 178 then closes the window at once,
    // without waiting for the server.
    EXPECT_TRUE(held.Sent().empty());
    w->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_FALSE(IsOpen(275));
}

} // namespace
} // namespace talktest
