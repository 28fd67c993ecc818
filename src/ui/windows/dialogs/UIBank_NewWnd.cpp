/*
 * Lets the player move money between hand and bank by sending one of two requests to the server.
 * The buttons only edit the text of the amount field; a deposit or withdrawal then reads and
 * empties that field, checks the amount against the wallet state, and sends it. A refusal at any
 * check leaves a chat line and a red status text, which stays until another refusal replaces it or
 * a request goes out. The wallet is only read here, so the balances drawn do not change by
 * sending.
 */
#include "ui/windows/dialogs/UIBank_NewWnd.h"

#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateWallet.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"

#include <algorithm>
#include <cstdio>

namespace {

// Serves both as the tooltip of the "Max" button and as the text it writes into the amount field,
// where ReadAmount recognises it by comparison.
constexpr int kMaxMsg = 2778;

// A row with a literal tip uses it; otherwise tipMsg names the message to show, so a row with a
// null tip needs a valid tipMsg.
struct ButtonRow {
    int id;
    const char* name;
    int x, y;
    int tipMsg;
    const char* tip;
};
// The step a button adds is chosen by its id in SendMsg, not by its bitmap name: "btn_10mil" adds
// 100,000.
constexpr ButtonRow kButtons[] = {
    {UIBank_NewWnd::kDepositId, "bank\\btn_deposit", 209, 77, 2774, nullptr},
    {UIBank_NewWnd::kWithdrawId, "bank\\btn_withdraw", 209, 102, 2775, nullptr},
    {UIBank_NewWnd::kUpId, "bank\\btn_upper", 177, 89, 2776, nullptr},
    {UIBank_NewWnd::kDownId, "bank\\btn_buttom", 177, 99, 2777, nullptr},
    {UIBank_NewWnd::kPlus100kId, "bank\\btn_10mil", 189, 132, 0, "+ 100,000"},
    {UIBank_NewWnd::kPlus1mId, "bank\\btn_100mil", 141, 132, 0, "+ 1,000,000"},
    {UIBank_NewWnd::kPlus10mId, "bank\\btn_1000mil", 93, 132, 0, "+ 10,000,000"},
    {UIBank_NewWnd::kMaxId, "bank\\btn_max", 45, 132, kMaxMsg, nullptr},
};

// Joins the two 32-bit halves, low half first. Each goes through uint32_t so that a low half with
// its top bit set is not sign-extended over the high one: halves {-1, 0} give 4294967295.
int64_t BankMoney() {
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(g_walletState.m_bankMoney[1])) << 32 |
                                static_cast<uint32_t>(g_walletState.m_bankMoney[0]));
}

bool AllDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// Digits as a number; past the limit the value only has to stay past it (ten digits at most
/// reach here, but a longer run must not overflow).
int64_t DigitsValue(const std::string& text) {
    int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // The largest ten-digit number, 9999999999, is below this cap of 21474836470 and comes
        // back exact. Stopping here keeps the next multiplication by ten well inside 64 bits.
        if (value > UIBank_NewWnd::kMoneyLimit * 10)
            return UIBank_NewWnd::kMoneyLimit * 10;
    }
    return value;
}

// Builds the request in little-endian order: id at 0, account at 2, amount at 6. The amount is cut
// to 32 bits, so callers must keep it within kMoneyLimit.
void SendMoneyRequest(uint16_t id, int64_t amount) {
    uint8_t packet[10] = {};
    const uint32_t account = g_identityState.m_accountId, value = static_cast<uint32_t>(amount);
    for (int i = 0; i < 2; ++i)
        packet[i] = static_cast<uint8_t>(id >> (8 * i));
    for (int i = 0; i < 4; ++i) {
        packet[2 + i] = static_cast<uint8_t>(account >> (8 * i));
        packet[6 + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    // The length registered for the id is used only when it fits the buffer; otherwise all ten
    // bytes are sent, which avoids reading past the array.
    const int length = CConnection::GetPacketSize(id);
    CVelConnection::GetInstance().SendPacket(length > 0 && length <= 10 ? length : 10, packet);
}

} // namespace

void UIBank_NewWnd::OnCreate(int, int) {
    AddCloseButton(SystemLanguageText("닫기", "Close").c_str(), 0);
    for (const ButtonRow& b : kButtons) {
        const std::string base = syswnd::Ui(b.name);
        UIBitmapButton* button = syswnd::AddButton(this, b.id, b.x, b.y, base + "_out.bmp",
                                                   base + "_over.bmp", base + "_press.bmp");
        button->SetToolTip(b.tip ? b.tip : GetMsgString(b.tipMsg));
    }
    m_amountEdit = new UIEditCtrl();
    m_amountEdit->Create(99, 17);
    m_amountEdit->Move(78, 90);
    // Ten characters are just enough for the limit, 2147483647.
    m_amountEdit->SetMaxLength(10);
    m_amountEdit->SetBackColor(247, 247, 247);
    m_amountEdit->SetFrameColor(198, 198, 198);
    m_amountEdit->SetFillFlag(0);
    AddChild(m_amountEdit);
    g_windowMgr.SetFocus(m_amountEdit);
    m_enterControlId = kNoWindowId;
    m_escapeControlId = kNoWindowId;
}

void UIBank_NewWnd::OnDraw() {
    const int top = DrawTitleBar(1, GetMsgString(2771), 0);
    DrawBackground(top, 0, "bank\\bg_bank.bmp");
    const char* bankLabel = GetMsgString(2772);
    TextOut(30, 29, bankLabel, 0, 0, 12, 0);
    TextOut(30, 46, GetMsgString(2773), 0, 0, 12, 0);
    // Both amounts start 13 pixels after the end of the bank label, so they line up with each
    // other whatever the length of the translated text.
    const int x = 43 + GetTextWidth(bankLabel, 0, 0, 12);
    char digits[40];
    char line[48];
    std::snprintf(line, sizeof line, "%s z", FormatInt64WithCommas(BankMoney(), digits, sizeof digits));
    TextOut(x, 29, line, 0, 0, 11, 0);
    std::snprintf(line, sizeof line, "%s z", FormatIntWithCommas(g_walletState.m_money, digits));
    TextOut(x, 46, line, 0, 0, 11, 0);
    if (!m_statusText.empty()) {
        const int w = GetTextWidth(m_statusText.c_str(), 0, 0, 11);
        TextOut(m_w / 2 - w / 2, 112, m_statusText.c_str(), 0, 0, 11, kRed);
    }
}

void UIBank_NewWnd::StepAmount(int64_t k) {
    if (!m_amountEdit)
        return;
    const std::string text = m_amountEdit->GetText();
    m_amountEdit->SetText("");
    // Starts from nothing when the field is empty or holds other text such as "Max": plus 1 then
    // gives 1, and minus 1 gives -1, which the clamp below turns into 0.
    int64_t value = k;
    if (AllDigits(text))
        value = DigitsValue(text) + k;
    value = std::clamp<int64_t>(value, 0, kMoneyLimit);
    m_amountEdit->SetText(std::to_string(value).c_str());
}

// Reports a refusal twice: chatMsg as a red chat line, statusMsg as the text OnDraw centres in the
// window.
void UIBank_NewWnd::Refuse(int chatMsg, int statusMsg) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(chatMsg)), kRed, 0, 0);
    m_statusText = GetMsgString(statusMsg);
    Invalidate();
}

int64_t UIBank_NewWnd::ReadAmount(bool deposit) {
    if (!m_amountEdit)
        return 0;
    const std::string text = m_amountEdit->GetText();
    m_amountEdit->SetText("");
    const int64_t onHand = g_walletState.m_money, bank = BankMoney();
    // Has to come before the digit check, which would refuse this text as not a number.
    if (text == GetMsgString(kMaxMsg)) {
        // The part of the player's total that one side cannot hold. With 500,000,000 on hand and
        // 2,000,000,000 in the bank it is 352,516,353, so "Max" deposits 147,483,647 and fills the
        // bank exactly to the limit.
        const int64_t over = std::max<int64_t>(onHand + bank - kMoneyLimit, 0);
        if (deposit) {
            if (bank >= kMoneyLimit) {
                Refuse(2787, 2783);
                return 0;
            }
            if (onHand == 0) {
                Refuse(2770, 2780);
                return 0;
            }
            const int64_t amount = onHand - over;
            if (amount < 0) {
                Refuse(2465, 2780);
                return 0;
            }
            return amount;
        }
        if (bank == 0) {
            Refuse(2770, 2780);
            return 0;
        }
        // Mirrors the deposit: what would push the money on hand past the limit stays in the bank.
        int64_t amount = bank - over;
        if (onHand + amount > kMoneyLimit)
            amount = kMoneyLimit - onHand;
        return amount;
    }
    if (text.empty()) {
        Refuse(2779, 2781);
        return 0;
    }
    if (AllDigits(text)) {
        const int64_t value = DigitsValue(text);
        // Also catches overlong input, since DigitsValue returns a value above the limit for it.
        if (value > kMoneyLimit) {
            Refuse(2768, 2783);
            return 0;
        }
        if (value == 0) {
            Refuse(2769, 2784);
            return 0;
        }
        return value;
    }
    Refuse(2488, 2782);
    return 0;
}

// ReadAmount has already reported its own refusals, so a result of 0 just ends the call. The
// checks below matter for typed amounts, which ReadAmount does not compare with the wallet.
void UIBank_NewWnd::Deposit() {
    const int64_t amount = ReadAmount(true);
    // A negative "Max" (money on hand below zero) has nothing to deposit either.
    if (amount <= 0)
        return;
    if (amount > g_walletState.m_money) {
        Refuse(2456, 2785);
        return;
    }
    // The sum is taken in 64 bits, so two amounts near the limit cannot wrap around and slip under
    // it.
    if (BankMoney() + amount > kMoneyLimit) {
        Refuse(2787, 2783);
        return;
    }
    SendMoneyRequest(0x09A7, amount);
    m_statusText.clear();
    Invalidate();
}

// The same steps as Deposit with the sides swapped: the bank must cover the amount and the money
// on hand must have room for it.
void UIBank_NewWnd::Withdraw() {
    const int64_t amount = ReadAmount(false);
    if (amount <= 0)
        return;
    if (amount > BankMoney()) {
        Refuse(2455, 2786);
        return;
    }
    if (g_walletState.m_money + amount > kMoneyLimit) {
        Refuse(2459, 2787);
        return;
    }
    SendMoneyRequest(0x09A9, amount);
    m_statusText.clear();
    Invalidate();
}

intptr_t UIBank_NewWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case kCtlClose:
        g_windowMgr.DeleteWindow(kWndBank_New);
        break;
    case kUpId:
        StepAmount(1);
        break;
    case kDownId:
        StepAmount(-1);
        break;
    case kPlus100kId:
        StepAmount(100000);
        break;
    case kPlus1mId:
        StepAmount(1000000);
        break;
    case kPlus10mId:
        StepAmount(10000000);
        break;
    case kMaxId:
        if (m_amountEdit)
            m_amountEdit->SetText(GetMsgString(kMaxMsg));
        break;
    case kDepositId:
        Deposit();
        break;
    case kWithdrawId:
        Withdraw();
        break;
    default:
        break;
    }
    return 0;
}
