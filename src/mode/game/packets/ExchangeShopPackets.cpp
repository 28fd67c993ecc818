// The item exchange between two players, the answers to opening a vending shop or a buying store,
// sales to a browsed buying store, the bargain-sale tool and the cash shop's lists.
#include "data/tables/MsgString.h"
#include "app/StringHelpers.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"

#include <string>

namespace {

// Carries server answers about trades, player shops and the cash shop into the shop state, the
// game mode's flags and the windows. A trade runs from request to reply, then through added items
// and locks to a cancel or a finish; the partner's name and the last offered amount are held in
// the mode between packets, because the later packets are not read for them. The shop handlers
// mostly map a result code to a chat line or box and close the windows concerned. Windows are
// looked up or made for each packet, and one that is not there is skipped.
constexpr int kWndBrowsedStore[] = {177, 178, 179};
/// The mode's answer to a trade request, and its refusal.
constexpr int kTradeAnswer = 50, kTradeRefused = 4;

// Sends the window manager message 3 before the line is shown; a red line that goes without that
// message calls ShowPacketChatMsg directly.
void RedLine(int msg) {
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    ShowPacketChatMsg(msg, {}, kRed);
}

void MessageBox(const std::string& text) {
    g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 1, 0, BoxTitle(), 280, 120, 0);
}

/// 0x00E5 and 0x01F4: another player asks for a trade; refused at once while "/notrade" is on.
void ExchangeRequest(CGameMode& mode, const PacketView& p, intptr_t id, intptr_t level) {
    // The name fills a fixed field of 24 bytes, so the newer packet's id and level start at 26 and
    // 30.
    const std::string name = p.Text(2, 24);
    if (g_cmdSwitches.noTrade) {
        // A refused request leaves before the partner's name is stored, so the name from an
        // earlier request or trade stays as it was.
        mode.SendMsg(kTradeAnswer, kTradeRefused, 0, 0, 0);
        return;
    }
    if (UIWindow* w = g_windowMgr.MakeWindow(kWndExchangeAccept))
        w->SendMsg(nullptr, 50, reinterpret_cast<intptr_t>(name.c_str()), id, level, 0);
    // Kept for ExchangeReply, which reads no name from its packet and needs one for the trade
    // window and for message 1708.
    mode.m_exchangePartnerName = name;
}
void OnExchangeRequest(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    ExchangeRequest(mode, PacketView(packet, length), 0, 0);
}
// The older form has no id or level and passes zeros for both; here they come from behind the
// name.
void OnExchangeRequest2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ExchangeRequest(mode, p, static_cast<intptr_t>(p.U32(26)), p.I16(30));
}

/// 0x00E7 and 0x01F5: the other player's answer to the player's trade request.
void ExchangeReply(CGameMode& mode, uint32_t result, intptr_t valueA, intptr_t valueB, bool newer) {
    // Only result 3 gets past the switch and opens the trade. The other known results print a line
    // and leave, result 5 only for the newer packet, and an unknown one leaves silently.
    switch (result) {
    case 0:
        return RedLine(70);
    case 1:
        return RedLine(71);
    case 2:
        return RedLine(72);
    case 4:
        return RedLine(69);
    case 5:
        if (newer)
            ShowPacketChatMsg(1708, {mode.m_exchangePartnerName}, kRed);
        return;
    case 3:
        break;
    default:
        return;
    }
    mode.SendMsg(modemsg::kCloseNpcShopWindows, 0, 0, 0, 0);
    mode.m_isExchanging = 1;
    // Both sides' offers are emptied and the old window is deleted before a new one is made, so
    // nothing from an earlier trade shows in this one.
    g_shopState.ClearExchangeOffer();
    g_shopState.ClearExchangeOtherOffer();
    g_windowMgr.DeleteWindow(kWndExchange);
    if (UIWindow* w = g_windowMgr.MakeWindow(kWndExchange))
        w->SendMsg(nullptr, 50, reinterpret_cast<intptr_t>(mode.m_exchangePartnerName.c_str()), valueA,
                   valueB, 0);
}

void OnExchangeReply(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    ExchangeReply(mode, PacketView(packet, length).U8(2), 0, 0, false);
}
void OnExchangeReply2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ExchangeReply(mode, p.U8(2), static_cast<intptr_t>(p.U32(3)), p.I16(7), true);
}

void OnExchangeAddAck(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Released before the result is looked at, so a refused item also ends the wait and another
    // can be offered.
    mode.m_isExchangeAddPending = 0;
    mode.m_isStoreQueryReady = 1;
    const auto index = static_cast<int>(p.U16(2));
    switch (p.U8(4)) {
    case 0:
        break;
    case 1:
        return RedLine(73);
    case 3:
        return RedLine(1938);
    case 4:
        return RedLine(1939);
    default:
        return;
    }
    // Index 0 means money rather than an inventory item. The packet is read only for index and
    // result, so the amount is the one remembered in m_exchangeAddAmount, which must still belong
    // to this request.
    if (index == 0) {
        // The amount leaves the purse and joins the offer: with 1000 held and nothing offered,
        // adding 300 gives 700 and 300, and a further 200 gives 500 and 500.
        g_walletState.m_money -= mode.m_exchangeAddAmount;
        g_equipState.RefreshWindows();
        g_shopState.SetExchangeMoney(g_shopState.m_exchangeMoney + mode.m_exchangeAddAmount);
        return;
    }
    CItemRecord r;
    g_itemState.FindInventoryItemByIndex(r, index);
    // An empty name is taken to mean that no inventory item has this index.
    if (r.m_itemName.empty())
        return;
    // The offer shows the amount put in, not the whole stack: 10 out of a stack of 30 is recorded
    // as 10.
    r.m_count = mode.m_exchangeAddAmount;
    g_shopState.OnExchangeItemAdded(r);
}

/// 0x080F and 0x0A09: what the partner puts into the trade (item id 0: money).
void OnExchangeItemAdded(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Both packet ids share this handler, so the id at the packet's start decides which entry
    // layout is read.
    const ItemEntryForm& form = p.U16(0) == 0x0a09 ? itemform::Trade45 : itemform::Trade20;
    CItemRecord r;
    ReadItemEntry(form, p, 0, r);
    if (r.m_count < 0)
        mode.SendMsg(modemsg::kTradeStep00ED, 0, 0, 0, 0);
    // For money the count field is the amount, and it replaces the partner's earlier sum instead
    // of adding to it.
    if (r.GetItemId() == 0)
        return g_shopState.SetExchangeOtherMoney(r.m_count);
    // The partner's item has no place in the player's own inventory, so it gets no valid index.
    r.m_index = -1;
    g_shopState.AddExchangeOtherItem(r);
}

void OnExchangeLocked(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    UIWindow* w = g_windowMgr.GetWindow(kWndExchange);
    const uint32_t side = p.U8(2);
    // Side 0 becomes window message 51 and side 1 message 52; other values are ignored.
    if (w && side <= 1)
        w->SendMsg(nullptr, side == 0 ? 51 : 52, 0, 0, 0, 0);
}

void OnExchangeCancelled_00ee(CGameMode& mode, const uint8_t*, uint16_t) {
    mode.m_isExchangeAddPending = 0;
    mode.SendMsg(modemsg::kEndDrag, 0, 0, 0, 0);
    g_windowMgr.DeleteWindow(kWndExchange);
    // The cancel may come while the accept question is still open, so that window goes as well as
    // the trade window.
    g_windowMgr.DeleteWindow(kWndExchangeAccept);
    mode.m_isExchanging = 0;
    g_shopState.EndExchange();
    RedLine(74);
}

void OnExchangeDone(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const uint32_t result = PacketView(packet, length).U8(2);
    mode.SendMsg(modemsg::kEndDrag, 0, 0, 0, 0);
    // The trade window closes whatever the result is; only the codes 0 and 1 add a chat line.
    g_windowMgr.DeleteWindow(kWndExchange);
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    if (result == 0) {
        ShowPacketChatMsg(75, {}, kCyan);
    } else if (result == 1) {
        mode.m_isExchanging = 0;
        g_shopState.EndExchange();
        ShowPacketChatMsg(76, {}, kRed);
    }
}

void OnVendingOpenResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const uint32_t result = PacketView(packet, length).U8(2);
    if (result == 0) {
        if (UIWindow* w = g_windowMgr.MakeWindow(kWndMerchantItemMyShop))
            w->SendMsg(nullptr, 23, 0, 0, 0, 0);
        // The setup window holds the sale list, so it must print it before it is deleted below.
        if (auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(kWndMerchantShopMake)))
            setup->PrintSaleList();
        g_windowMgr.DeleteWindow(kWndMerchantShopMake);
        mode.m_isNpcTalking = 1;
        return;
    }
    // Codes other than 0, 1 and 3 change nothing. The two failures share the clean-up below and
    // differ in how they are told: 1 with a message box, 3 with a red line.
    if (result != 1 && result != 3)
        return;
    mode.SendMsg(modemsg::kCloseNpcShopWindows, 0, 0, 0, 0);
    g_windowMgr.DeleteWindow(kWndMerchantItemShop);
    g_windowMgr.DeleteWindow(kWndMerchantItemPurchase);
    g_shopState.ClearVendingLists();
    g_shopState.ClearMyVendingList();
    if (result == 1)
        MessageBox(GetMsgString(2639));
    g_windowMgr.DeleteWindow(kWndMerchantShopMake);
    if (result == 3)
        ShowPacketChatMsg(3229, {}, kRed);
}

void OnBuyingStoreOpenResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U16(2);
    // Results 1 and 10 drop the whole setup; 2 and 9 only inform the player, who keeps the list
    // and the windows.
    if (result == 1 || result == 10) {
        RedLine(result == 1 ? 1741 : 3229);
        g_shopState.ClearShopSetupList();
        g_windowMgr.DeleteWindow(kWndBuyingSetup);
        g_windowMgr.DeleteWindow(kWndBuyingStoreMakeList);
    } else if (result == 2) {
        // The weight above nine tenths of the maximum. The packet's weight is divided by 10 first:
        // 5000 in the packet, 1600 carried and a maximum of 2000 give 500 + 1600 - 1800 = 300. The
        // sum is signed and 64 bits wide, so the subtraction cannot wrap.
        const int64_t over = static_cast<int64_t>(p.U32(4) / 10) + g_walletState.m_weight -
                             static_cast<int64_t>(static_cast<double>(g_walletState.m_maxWeight) * 0.9);
        MessageBox(FormatPacketMsg(1742, {static_cast<long long>(over)}));
    } else if (result == 9) {
        RedLine(1797);
    }
}

void OnBuyingStoreClosed(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const uint32_t result = PacketView(packet, length).U16(2);
    if (result == 3)
        RedLine(1743);
    else if (result == 4)
        ShowPacketChatMsg(1744, {}, kRed);
    // Runs for every result, so a code without a line of its own still closes the store.
    mode.SendMsg(modemsg::kCloseNpcShopWindows, 0, 0, 0, 0);
    g_windowMgr.DeleteWindow(kWndMyBuyingStore);
}

void OnBuyingStoreSellResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    switch (p.U16(2)) {
    case 5:
        RedLine(57);
        break;
    case 6: {
        CItemRecord r;
        // The packet gives only an item id, so the name for the line is looked up in the player's
        // inventory.
        g_itemState.FindInventoryItemById(r, static_cast<int>(p.U16(4)), false);
        g_windowMgr.SendMsg(3, 0, 0, 0, 0);
        ShowPacketChatMsg(1747, {r.GetDisplayName()}, kRed);
        break;
    }
    case 7:
        RedLine(1745);
        break;
    default:
        break;
    }
    // Any answer, even an unknown code, ends the browsing and closes all three store windows.
    for (int w : kWndBrowsedStore)
        g_windowMgr.DeleteWindow(w);
}

// The first value of message 64 tells the tool what follows: 0 an item, 1 a result, 2 a state.
// With the tool closed the packet is dropped.
void ToBargainTool(intptr_t kind, intptr_t value, intptr_t second) {
    if (UIWindow* w = g_windowMgr.GetWindow(kWndBargainSaleTool))
        w->SendMsg(nullptr, 64, kind, value, second, 0);
}
void OnBargainSaleResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    ToBargainTool(1, PacketView(packet, length).U16(2), 0);
}
void OnBargainSaleState(CGameMode&, const uint8_t* packet, uint16_t length) {
    ToBargainTool(2, PacketView(packet, length).U16(2), 0);
}
void OnBargainSaleItem(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // A 1 in the field at 2 sends 0 in place of the value at 4; the number at 6 is passed on
    // either way.
    ToBargainTool(0, p.U16(2) == 1 ? 0 : p.U16(4), static_cast<intptr_t>(p.U32(6)));
}

// Valid tabs are 0 to 9; OnCashShopTabList drops a list for a higher one.
constexpr int kCashShopTabCount = 10;
/// The tab whose items carry 0xFFFF as their tab value.
constexpr int kSpecialCashShopTab = 8;

void OnCashShopItemValue(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Records are matched on m_itemName, which is text, so the number is turned into decimal
    // digits first: 501 becomes "501".
    const std::string id = std::to_string(p.U16(2));
    for (CItemRecord& r : g_shopState.m_cashShopTabs[kSpecialCashShopTab])
        if (r.m_itemName == id) {
            // The first match gets the new count and ends the search; the window is told only when
            // something changed hands in the list.
            r.m_count = static_cast<int32_t>(p.U32(4));
            if (UIWindow* w = g_windowMgr.GetWindow(kWndCashShop))
                w->SendMsg(nullptr, 23, 0, 0, 0, 0);
            return;
        }
}

void OnCashShopTabList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int tab = static_cast<int>(p.U16(6));
    if (tab >= kCashShopTabCount)
        return;
    // The count at 4 may claim more entries than the packet holds: the length decides.
    const int claimed = p.I16(4);
    const size_t whole = ItemEntryCount(p.Size(), 8, 6);
    // The sign is tested before the cast, since a negative count would become a huge size_t. A
    // packet of 26 bytes holds (26 - 8) / 6 = 3 entries, so a claim of 5 reads 3 and a claim of 2
    // reads 2.
    const size_t n = claimed <= 0 ? 0 : std::min(whole, static_cast<size_t>(claimed));
    for (size_t i = 0; i < n; ++i) {
        // Entries of 6 bytes follow an 8-byte header, an item id and then its price: the second
        // entry has its id at 14 and its price at 16.
        const size_t at = 8 + i * 6;
        CItemRecord r;
        r.m_type = 4;
        r.m_index = -1;
        r.SetItemId(static_cast<int>(p.U16(at)));
        r.m_price = r.m_realPrice = static_cast<int32_t>(p.U32(at + 2));
        r.m_isIdentified = 1;
        // In the signed 16-bit field 0xFFFF becomes -1, which no ordinary tab number can equal.
        itemfield::BindType(r) = static_cast<int16_t>(tab == kSpecialCashShopTab ? 0xFFFF : tab);
        std::string base;
        r.GetBaseName(base);
        r.SetExtraName(base);
        g_shopState.AddCashShopItem(tab, r);
    }
}

} // namespace

// The newer trade request and reply have handlers of their own because they carry an id and a
// level, while the two item packets share one that tells them apart by packet id.
void RegisterExchangeShopPacketHandlers(ZonePacketTable& table) {
    table.Set(0x00e5, OnExchangeRequest);
    table.Set(0x01f4, OnExchangeRequest2);
    table.Set(0x00e7, OnExchangeReply);
    table.Set(0x01f5, OnExchangeReply2);
    table.Set(0x00ea, OnExchangeAddAck);
    table.Set(0x080f, OnExchangeItemAdded);
    table.Set(0x0a09, OnExchangeItemAdded);
    table.Set(0x00ec, OnExchangeLocked);
    table.Set(0x00ee, OnExchangeCancelled_00ee);
    table.Set(0x00f0, OnExchangeDone);
    table.Set(0x0a28, OnVendingOpenResult);
    table.Set(0x0812, OnBuyingStoreOpenResult);
    table.Set(0x081a, OnBuyingStoreClosed);
    table.Set(0x0824, OnBuyingStoreSellResult);
    table.Set(0x09af, OnBargainSaleResult);
    table.Set(0x09ad, OnBargainSaleItem);
    table.Set(0x09b1, OnBargainSaleState);
    table.Set(0x09c4, OnCashShopItemValue);
    table.Set(0x08ca, OnCashShopTabList);
}
