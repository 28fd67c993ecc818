// The character's bank (balance, deposits, withdrawals), the windows the server opens by kind and
// the ranking boards of the ranked crafts and fights.
#include "mode/game/packets/BankRankPackets.h"

#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/PacketWindows.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "mode/game/requests/RequestPackets.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateWallet.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"

#include <cstdio>
#include <span>
#include <string>

namespace {

/// A bank notice is formatted into a 250-byte buffer.
constexpr size_t kBankNoticeBytes = 249;

// Pairs a server result code with a message id. Deposits and withdrawals have separate tables
// because the same code can mean different text: 3 gives 2465 after a deposit but 2489 after a
// withdrawal.
struct ResultMsg {
    int result, msgId;
};
/// Results of a deposit and of a withdrawal; a result that is not listed (and not 0) shows 2454.
constexpr ResultMsg kDepositMsgs[] = {{2, 2456}, {3, 2465}, {4, 2489}};
constexpr ResultMsg kWithdrawMsgs[] = {{1, 2455}, {3, 2489}};
// Also the fallback of OnBankInfo, for a result other than 0 and 2.
constexpr int kBankFailedMsg = 2454;

// The failure paths of the three bank handlers end here. The message takes no arguments and is cut
// to the notice limit before it is shown.
void ShowBankNotice(int msgId) {
    ShowPacketChatLine(BoundPacketText(FormatServerMsg(msgId, {}), kBankNoticeBytes), kRed);
}

// The balance is wider than 32 bits and is kept as two halves, low half first. 5,000,000,000
// arrives as low 705032704 and high 1. The casts keep the bits, so a reader must treat the low
// half as unsigned when joining them.
void StoreBalance(uint32_t low, uint32_t high) {
    g_walletState.m_bankMoney[0] = static_cast<int>(low);
    g_walletState.m_bankMoney[1] = static_cast<int>(high);
}

// The result lies behind the balance, at offset 10, so it is read before the amounts are used. On
// success the balance is stored before the window is toggled, so a window opened by this packet
// can already find the new amount.
void OnBankInfo(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U16(10);
    if (result == 0) {
        StoreBalance(p.U32(2), p.U32(6));
        ToggleWindow(kWndBank_New);
        return;
    }
    ShowBankNotice(result == 2 ? 3031 : kBankFailedMsg);
}

// Shared body of the deposit and withdrawal answers, which differ only in their message table. The
// result is at offset 2, the new balance at 4 to 11 and the money carried at 12. A failed request
// leaves the wallet state untouched.
void OnBankResult(const uint8_t* packet, uint16_t length, std::span<const ResultMsg> msgs) {
    const PacketView p(packet, length);
    const int result = static_cast<int>(p.U16(2));
    if (result == 0) {
        StoreBalance(p.U32(4), p.U32(8));
        g_walletState.m_money = p.I32(12);
        // Refreshed only after both the balance and the money are stored; earlier, the windows
        // could still draw the old sums.
        g_equipState.RefreshWindows();
        return;
    }
    // Starts at the fallback, so a code missing from the table keeps it: a withdrawal result of 2
    // shows 2454, a result of 1 shows 2455.
    int msgId = kBankFailedMsg;
    for (const ResultMsg& m : msgs)
        if (m.result == result)
            msgId = m.msgId;
    ShowBankNotice(msgId);
}
void OnBankDepositResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    OnBankResult(packet, length, kDepositMsgs);
}
void OnBankWithdrawResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    OnBankResult(packet, length, kWithdrawMsgs);
}

// Unpacks the kind byte only; the choice of window is left to OnOpenUiRequest, which can also be
// called without a packet.
void OnOpenUiPacket(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    OnOpenUiRequest(mode, static_cast<int>(PacketView(packet, length).U8(2)));
}

/// A ranking board: its header and the colours of its header and of its lines.
struct RankingBoard {
    int type;
    const char* header;
    uint32_t headerColour, lineColour;
};
constexpr const char* kRankSeparator = "===========================================";
constexpr RankingBoard kRankingBoards[] = {
    {0, "========== BLACKSMITH RANK ============", 0x9B9B9B, 0xCDCDCD},
    {1, "=========== ALCHEMIST RANK =============", 0x9BCD9B, 0xCDFFCD},
    {2, "============ TAEKWON RANK =============", 0xCD9B9B, 0xFFCDCD},
    {3, "=========== KILLER RANK ==============", 0x9B9B9B, 0xCDCDCD},
};
// Stands in for an unknown type, so its list is still printed, with the separator as header and
// colour 0.
constexpr RankingBoard kOtherBoard{-1, kRankSeparator, 0, 0};

// Returns a reference into constants of static lifetime, so the caller may hold it without
// copying.
const RankingBoard& BoardOf(int type) {
    for (const RankingBoard& b : kRankingBoards)
        if (b.type == type)
            return b;
    return kOtherBoard;
}

// Fixed layout: ten names of 24 bytes from offset 4, ten 4-byte scores from 244, then the player's
// own score at 284. The third rank (i = 2) therefore has its name at 52 and its score at 252.
void OnRankingList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const RankingBoard& board = BoardOf(p.I16(2));
    ShowPacketChatLine(board.header, board.headerColour);
    char line[96];
    for (int i = 0; i < 10; ++i) {
        const std::string name = p.Text(4 + static_cast<size_t>(i) * 24, 24);
        // The width 18 pads short names so the scores line up; it does not cut longer ones.
        std::snprintf(line, sizeof line, "[ %2d ] %-18s  :  %4d POINT", i + 1, name.c_str(),
                      static_cast<int>(p.U32(244 + static_cast<size_t>(i) * 4)));
        ShowPacketChatLine(line, board.lineColour);
    }
    ShowPacketChatLine(kRankSeparator, board.headerColour);
    std::snprintf(line, sizeof line, "MY POINT    :  %4d POINT ", static_cast<int>(p.U32(284)));
    ShowPacketChatLine(line, board.lineColour);
    ShowPacketChatLine(kRankSeparator, board.headerColour);
}

struct PointsMsg {
    int type, msgId;
    uint32_t colour;
};
constexpr PointsMsg kPointsMsgs[] = {
    {0, 901, 0xCDCDCD}, {1, 902, 0xCDFFCD}, {2, 926, 0xFFCDCD}, {3, 953, 0xCDCDCD}};

// A type without a row prints nothing, unlike OnRankingList. The two values are widened from
// unsigned, so 0xFFFFFFFF is passed on as 4294967295 and not as -1.
void OnRankingPoints(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int type = p.I16(2);
    for (const PointsMsg& m : kPointsMsgs)
        if (m.type == type)
            ShowPacketChatLine(FormatServerMsg(m.msgId, {static_cast<long long>(p.U32(4)),
                                                         static_cast<long long>(p.U32(8))}),
                               m.colour);
}

} // namespace

void OnOpenUiRequest(CGameMode&, int kind) {
    switch (kind) {
    // No window is made here. The request carries the account id, and OnBankInfo toggles the bank
    // window once a successful balance packet comes.
    case 0:
        if (!g_windowMgr.GetWindow(kWndBankGuard))
            gamereq::SendRequest(gamereq::U32Request(0x09ab, g_identityState.m_accountId));
        break;
    case 1:
        if (!g_windowMgr.GetWindow(kWndStylingShop))
            g_windowMgr.MakeWindow(kWndStylingShop);
        break;
    case 2:
        g_windowMgr.MakeWindow(kWndCaptchaRegister);
        break;
    case 3:
        g_windowMgr.MakeWindow(kWndMacroReporter);
        break;
    default:
        break;
    }
}

void RegisterBankRankPacketHandlers(ZonePacketTable& table) {
    table.Set(0x09a6, OnBankInfo);
    table.Set(0x09a8, OnBankDepositResult);
    table.Set(0x09aa, OnBankWithdrawResult);
    table.Set(0x0a38, OnOpenUiPacket);
    table.Set(0x097d, OnRankingList);
    table.Set(0x097e, OnRankingPoints);
}
