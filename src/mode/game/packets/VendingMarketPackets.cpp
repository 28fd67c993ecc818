// Vending: the set-up request, another player's goods, the player's own list and a purchase that
// failed; the markets and their results, the cash shop's list, results and limited sales, the
// buying store opened and set up, the store search opened and the bargain tool.
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "mode/game/packets/NoticeBalloons.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/PacketWindows.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"
#include "ui/windows/shop/ShopCommon.h"
#include "ui/windows/shop/UIParaResultWnd.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

namespace {

// The set-up windows take their ids from UIMerchantShopMakeWnd, so the ids tested, opened and
// deleted here stay in step with that class.
constexpr int kWndVendingSetup = UIMerchantShopMakeWnd::kVendingWindowId;
constexpr int kWndBuyingSetup = UIMerchantShopMakeWnd::kBuyingWindowId;
constexpr int kWndBuyingSetupList = UIMerchantShopMakeWnd::kBuyingListWindowId;
// The tab number under which limited sales are looked up. It is also written into the item's
// record and passed to WriteCashCategory, so the three uses must agree.
constexpr int kSpecialCashTab = 8;

// Both set-up handlers ask this before opening their window: a chat room that is open, or one
// still being made, rules out setting up a shop.
bool ShopSetUpBlocked() {
    return g_windowMgr.GetWindow(kWndChatRoom) || g_windowMgr.GetWindow(kWndChatRoomMake);
}
void ShowBusyBox() {
    g_windowMgr.ShowMessageBox(GetMsgString(587), 0, 1, 1, 0, BoxTitle(), 280, 120,
                               0);
}

// Opening the window is the one path that returns early. A dragged item and an open chat room both
// fall through to the close message at the end, so a refused set-up is still answered. With an
// item on the mouse, the slot count and the set-up list are left untouched and no box is shown.
void OnVendingSetup(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    // With no game mode current, this is null and the test below skips the drag check and goes on
    // with the set-up.
    CGameMode* current = g_modeMgr.GetGameMode() ? &mode : nullptr;
    if (!current || current->m_dragInfo.m_kind == 0) {
        // The server's count is forced into 3 to 13: a 0 on the wire becomes 3 and a 20 becomes
        // 13.
        g_shopState.m_vendingSlots = std::clamp<int>(PacketView(packet, length).I16(2), 3, 13);
        g_shopState.ClearShopSetupList();
        if (!ShopSetUpBlocked()) {
            g_windowMgr.MakeWindow(kWndVendingSetup);
            return;
        }
        ShowBusyBox();
    }
    mode.SendMsg(modemsg::kCloseVendingShop, 0, 0, 0);
}

// The head is 12 bytes, with the owner at 4 and a second value at 8, and the goods follow in steps
// of 53, so the second entry starts at byte 65. The old list is cleared before the loop, otherwise
// a second shop's goods would be added to those of the first.
void OnVendingItemList(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_shopState.ClearShopItemList();
    // A packet shorter than its head lists nothing.
    const size_t n = ItemEntryCount(length, 12, 53);
    for (size_t i = 0; i < n; ++i) {
        CItemRecord r;
        ReadItemEntry(itemform::Goods53, p, 12 + i * 53, r);
        g_shopState.AddShopItem(r);
    }
    const auto owner = static_cast<intptr_t>(p.U32(4));
    // The list is filled before the windows are made, so whatever they read from g_shopState is
    // the new shop's. Both windows get the owner with message 28, and the purchase window also
    // gets the value from byte 8.
    MakeWindowAndSend(kWndMerchantItemShop, 23);
    MakeWindowAndSend(kWndMerchantItemShop, 28, owner);
    MakeWindowAndSend(kWndMerchantItemPurchase, 23);
    MakeWindowAndSend(kWndMerchantItemPurchase, 28, owner, static_cast<intptr_t>(p.U32(8)));
    // The NPC-talk flag is raised although the other side is a player. The two handlers that show
    // a buying store's list do the same.
    mode.m_isNpcTalking = 1;
}

// Refills the player's own list from 47-byte entries after an 8-byte head. A packet without
// entries is handled as the end of the shop: the windows are closed and the vending lists dropped.
void OnMyVendingList(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // In a replay the set-up message is sent from here, ahead of the list being cleared and
    // refilled. In live play this handler does not send it.
    if (g_replayPlaying)
        if (CMode* current = g_modeMgr.GetGameMode())
            current->SendMsg(modemsg::kVendingShopSetUp, 0, 0, 0);
    g_shopState.ClearMyVendingList();
    const size_t n = ItemEntryCount(length, 8, 47);
    // This must return before the loop's normal path: the shop windows go first, then the lists
    // behind them.
    if (n == 0) {
        mode.SendMsg(modemsg::kCloseNpcShopWindows, 0, 0, 0);
        g_windowMgr.DeleteWindow(kWndMerchantItemShop);
        g_windowMgr.DeleteWindow(kWndMerchantItemPurchase);
        g_shopState.ClearVendingLists();
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        CItemRecord r;
        ReadItemEntry(itemform::Goods47, p, 8 + i * 47, r);
        g_shopState.AddMyShopItem(r);
    }
}

/// A purchase's failures that name the goods: the message and what fills it after the name.
struct BuyFailRow {
    int result, msgId, second; ///< second: a message's text, or -1 for the stock
};
// Results 1, 2 and 8 share message 229 and differ in the text put after the name: 55, 56 or 1878.
// Results 4 and 5 put the stock number there instead, which the -1 selects. A result without a row
// prints nothing.
constexpr BuyFailRow kBuyFailRows[] = {
    {1, 229, 55}, {2, 229, 56}, {4, 240, -1}, {5, 281, -1}, {8, 229, 1878}};

// The packet holds the goods' index at 2, the stock at 4 and the result at 6. The index is looked
// up among the goods of the player's purchase request, because the packet itself carries no name.
void OnVendingBuyFailed(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    const int result = static_cast<int>(p.U8(6));
    // These two results have messages that name no goods, so they are dealt with before the lookup
    // and still show when the item can't be found.
    if (result == 6 || result == 7) {
        ShowPacketChatMsg(result == 6 ? 1695 : 1797, {}, result == 6 ? 0x6464FF : kRed);
        return;
    }
    CItemRecord goods;
    g_shopState.FindShopBuyRequestItem(goods, p.I16(2));
    // An index of 0 after the lookup means no requested item matched. Without a name there is no
    // line to build, so the failure passes silently.
    if (goods.m_index == 0)
        return;
    for (const BuyFailRow& row : kBuyFailRows)
        if (row.result == result) {
            const std::string name = goods.GetDisplayName();
            const int stock = p.I16(4);
            ShowPacketChatLine(row.second < 0 ? FormatServerMsg(row.msgId, {name, stock})
                                              : FormatServerMsg(row.msgId, {name, GetMsgString(row.second)}),
                               0x6464FF);
        }
}

// ---- markets and the cash shop

void OnMarketList(CGameMode&, const uint8_t* packet, uint16_t length) {
    // An entry is 13 bytes: item id at 0, type at 2, price at 3, stock at 7 and weight at 11.
    // Entries follow a 4-byte head, and the shop windows are relisted once, after the loop.
    const PacketView p(packet, length);
    g_itemState.ClearShopLists();
    const size_t n = ItemEntryCount(length, 4, 13);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = 4 + i * 13;
        const uint32_t stock = p.U32(at + 7);
        // Sold-out goods are left out, so the list can be shorter than the packet's number of
        // entries.
        if (stock == 0)
            continue;
        ItemListEntry e;
        e.firstValue = -1;
        e.itemId = std::to_string(p.U16(at));
        e.type = static_cast<int32_t>(p.U8(at + 2));
        // The packet has a single price, which goes into both price fields.
        e.price = e.secondPrice = p.I32(at + 3);
        e.identified = 1;
        // The market's stock and weight (a tenth of the wire's) go with its goods; a stock beyond
        // what a count holds is as good as endless.
        const int held = static_cast<int>(std::min<uint32_t>(stock, INT32_MAX));
        // The division drops the last digit: a wire weight of 55 is stored as 5. The cap on the
        // stock keeps a value such as 0xFFFFFFFF from turning negative when it is cast to int.
        g_itemState.AddMarketItem(e, held, static_cast<int>(p.U16(at + 11) / 10));
    }
    RelistParaShopWindows();
}

/// The market result window's height for its number of entries.
int MarketResultHeight(size_t n) { return n >= 3 ? static_cast<int>(n - 2) * 32 + 120 : 120; }

// The result window is made whether the purchase worked or not. Byte 4 holds the result, and a 0
// there adds the failure line to the chat. Entries of 8 bytes follow from byte 5: item id, count,
// price.
void OnMarketBuyResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    UIWindow* result = g_windowMgr.MakeWindow(kWndParaResult);
    // The cast gives null when no window was made or when it is of another class. The loop tests
    // it and then adds no entries, while the messages below depend on the window alone.
    auto* lines = dynamic_cast<UIParaResultWnd*>(result);
    const size_t n = ItemEntryCount(length, 5, 8);
    for (size_t i = 0; lines && i < n; ++i) {
        const size_t at = 5 + i * 8;
        ItemListEntry e;
        e.firstValue = -1;
        e.itemId = std::to_string(p.U16(at));
        e.price = e.secondPrice = p.I32(at + 4);
        e.identified = 1;
        lines->AddResultEntry(e, static_cast<int>(p.U16(at + 2)));
    }
    if (result) {
        // Up to two entries fit the base height of 120, and further ones add 32 apiece: three give
        // 152 and five give 216. The height is sent once the entries are in and before message 23.
        result->SendMsg(nullptr, 36, MarketResultHeight(n), 0, 0, 0);
        result->SendMsg(nullptr, 23, 0, 0, 0, 0);
    }
    if (p.U8(4) == 0)
        ShowPacketChatMsg(3043, {}, kRed, 0, true);
}

struct ResultRow {
    int result, msgId;
    uint32_t colour;
};
// Result 8 is shown in red as a failure, yet OnCashBuyResult takes over the point balances for it
// as it does for 0. A result without a row shows no line.
constexpr ResultRow kCashBuyRows[] = {{0, 54, kCyan},  {8, 1814, kRed}, {1, 1227, kRed}, {2, 1228, kRed},
                                      {3, 56, kRed},   {4, 1229, kRed}, {5, 1230, kRed}, {6, 1254, kRed},
                                      {7, 1813, kRed}, {9, 1572, kRed}};

void OnCashBuyResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int result = static_cast<int>(p.U16(10));
    // The balances at bytes 2 and 6 are stored for results 0 and 8. For other results the known
    // points stay as they are. The shop is redrawn if it is open, so that it shows the new
    // amounts.
    if (result == 0 || result == 8) {
        g_walletState.m_cashPoint = p.I32(2);
        g_walletState.m_freeCashPoint = p.I32(6);
        if (UIWindow* shop = g_windowMgr.GetWindow(kWndItemShop))
            shop->Invalidate();
    }
    for (const ResultRow& r : kCashBuyRows)
        if (r.result == result)
            ShowPacketChatMsg(r.msgId, {}, r.colour, 0, true);
}

/// A limited sale of the cash shop's special tab starting or ending: its line, the notice balloon.
void ShowCashSale(CGameMode& mode, const CItemRecord* entry, int itemId, int msgId, uint32_t balloonColour) {
    // Stands in when the item isn't in the loaded cash-shop list: a record with just the id set
    // supplies the name, so the sale is announced even without an entry.
    CItemRecord named;
    named.SetItemId(itemId);
    const std::string text =
        FormatServerMsg(msgId, {entry ? entry->GetDisplayName() : named.GetDisplayName()});
    ShowPacketChatLine(text, 0xFFFF);
    // The balloon is filled before PlaceNoticeBalloons runs, so the layout is done with the new
    // text in place.
    UITransBalloonText* balloon = TakeNoticeBalloon(mode);
    balloon->SetWrappedText(BalloonText(text), 72);
    balloon->m_textColor = balloonColour;
    PlaceNoticeBalloons(mode);
    // Both callers change the item's record before calling this, so an open cash shop gets message
    // 23 when the new tab value is already stored.
    SendToOpenWindow(kWndCashShop, 23);
}

// Edits the found record through its pointer. The time left comes in seconds at byte 4: 3600 there
// sets the end 3,600,000 ms after the present clock value. An item that isn't listed is still
// announced, and the category is written either way.
void OnCashSaleStarted(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int itemId = static_cast<int>(p.U16(2));
    CItemRecord* entry = g_shopState.FindCashShopItem(kSpecialCashTab, itemId);
    if (entry) {
        itemfield::CashTab(*entry) = kSpecialCashTab;
        // Milliseconds of the clock the cash shop counts down on; it wraps as that clock does.
        itemfield::SaleEndTime(*entry) = static_cast<int32_t>(plat::TimeMs() + p.U32(4) * 1000u);
        entry->m_index = -1;
        // The stock left stays unknown until the server reports it.
        entry->m_count = -1;
    }
    ShowCashSale(mode, entry, itemId, 2525, 0x62B0FF);
    shop::WriteCashCategory(kSpecialCashTab);
}

// The entry is not removed: its tab is set to -1, which parts it from the special tab while the
// record stays where it is.
void OnCashSaleEnded(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const int itemId = static_cast<int>(PacketView(packet, length).U16(2));
    CItemRecord* entry = g_shopState.FindCashShopItem(kSpecialCashTab, itemId);
    if (entry)
        itemfield::CashTab(*entry) = -1;
    ShowCashSale(mode, entry, itemId, 2526, 0xFF3200);
}

// ---- the buying store, the store search, the bargain tool

/// Whether a buying store's count is read with its sign: the own store's list counts up to 65535,
/// a browsed store's list carries signed counts.
enum class WantedCount : uint8_t { Unsigned, Signed };

/// A buying store's wanted items from `start`, 9 bytes each: price, count, type, item id.
template <class Add>
void ReadBuyingStoreEntries(const PacketView& p, uint16_t length, size_t start, WantedCount count, Add add) {
    const size_t n = ItemEntryCount(length, start, 9);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = start + i * 9;
        CItemRecord r;
        // The packet has no index, so entries are numbered from 1 in wire order. That keeps 0
        // free, which OnVendingBuyFailed reads as "nothing found".
        r.m_index = static_cast<int>(i) + 1;
        r.m_price = r.m_realPrice = p.I32(at);
        // The same bytes FF FF give 65535 when read unsigned and -1 when read signed, so the
        // caller has to name the right form.
        r.m_count = count == WantedCount::Signed ? p.I16(at + 4) : static_cast<int>(p.U16(at + 4));
        r.m_type = static_cast<int32_t>(p.U8(at + 6));
        r.SetItemId(static_cast<int>(p.U16(at + 7)));
        r.m_isIdentified = 1;
        // The caller's function decides which list receives the record. Clearing that list
        // beforehand is the caller's task too.
        add(r);
    }
}

// Turns a finished set-up into an open store: the set-up windows and lists are dropped, the own
// list is refilled from byte 12, and the store window gets the value from byte 8 with message 119.
void OnBuyingStoreOpened(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // PrintBuyList belongs to the set-up window, so it has to run before that window is deleted
    // and before the set-up list is cleared. In a replay the step is skipped.
    if (!g_replayPlaying)
        if (auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(kWndBuyingSetup)))
            setup->PrintBuyList();
    g_shopState.ClearShopSetupList();
    g_windowMgr.DeleteWindow(kWndBuyingSetup);
    g_windowMgr.DeleteWindow(kWndBuyingSetupList);
    g_shopState.ClearMyVendingList();
    ReadBuyingStoreEntries(p, length, 12, WantedCount::Unsigned,
                           [](const CItemRecord& r) { g_shopState.AddMyShopItem(r); });
    MakeWindowAndSend(kWndMyBuyingStore, 23);
    MakeWindowAndSend(kWndMyBuyingStore, 119, static_cast<intptr_t>(p.U32(8)));
    mode.m_isNpcTalking = 1;
}

/// Another player's buying store: what it wants, at which price, as many as it asks.
void OnBuyingStoreList(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_shopState.ClearShopItemList();
    ReadBuyingStoreEntries(p, length, 16, WantedCount::Signed,
                           [](const CItemRecord& r) { g_shopState.AddShopItem(r); });
    // The 16-byte head holds three values. The one at 4 goes to the goods and the purchase window,
    // the one at 8 to the purchase window and the one at 12 to the goods window.
    const auto valueA = static_cast<intptr_t>(p.U32(4));
    MakeWindowAndSend(kWndStoreGoods, 23);
    MakeWindowAndSend(kWndStoreGoods, 28, valueA);
    MakeWindowAndSend(kWndStoreGoods, 119, static_cast<intptr_t>(p.U32(12)));
    MakeWindowAndSend(kWndStorePurchase, 23);
    MakeWindowAndSend(kWndStorePurchase, 28, valueA, static_cast<intptr_t>(p.U32(8)));
    MakeWindowAndSend(kWndStoreMirror, 23);
    mode.m_isNpcTalking = 1;
}

// The blocked flag and a dragged item are tested before the slot count and the set-up list are
// touched, so those refusals leave the state as it was. Each path that doesn't open the window
// sends a close message first.
void OnBuyingStoreSetup(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    if (mode.m_isBuyingStoreBlocked) {
        mode.SendMsg(modemsg::kCloseVendingShop, 0, 0, 0);
        return;
    }
    // An item on the mouse would drop into the new window: the set-up is only answered, as the
    // newer set-ups are.
    if (mode.m_dragInfo.m_kind != 0) {
        mode.SendMsg(modemsg::kCloseBuyingStore, 0, 0, 0);
        return;
    }
    // The slot count is held between 2 and 5: a 0 becomes 2 and a 9 becomes 5.
    g_shopState.m_buyingSlots = std::clamp<int>(static_cast<int>(PacketView(packet, length).U8(2)), 2, 5);
    g_shopState.ClearShopSetupList();
    // An open vending set-up blocks this one as well, so the buying set-up does not open on top of
    // it.
    if (!ShopSetUpBlocked() && !g_windowMgr.GetWindow(kWndVendingSetup)) {
        g_windowMgr.MakeWindow(kWndBuyingSetup);
        return;
    }
    ShowBusyBox();
    mode.SendMsg(modemsg::kCloseBuyingStore, 0, 0, 0);
}

// Both values are stored before the window is made, so they are in place when it first needs them.
void OnStoreSearchOpen(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_shopState.m_storeSearchConfirmOpen = static_cast<uint16_t>(p.U16(2));
    g_shopState.m_storeSearchLeft = static_cast<int>(p.U8(4));
    g_windowMgr.MakeWindow(kWndSerachStoreInfo);
}

// The packet's content isn't read: its arrival alone toggles the window, so a second one reverses
// the first.
void OnBargainSaleTool(CGameMode&, const uint8_t*, uint16_t) { ToggleWindow(kWndBargainSaleTool); }

} // namespace

// The handlers have internal linkage, so outside code reaches them through this table. A new
// handler has no effect until it is set here under its packet id.
void RegisterVendingMarketPacketHandlers(ZonePacketTable& table) {
    table.Set(0x012d, OnVendingSetup);
    table.Set(0x0133, OnVendingItemList);
    table.Set(0x0800, OnVendingItemList);
    table.Set(0x0136, OnMyVendingList);
    table.Set(0x0135, OnVendingBuyFailed);
    table.Set(0x09d5, OnMarketList);
    table.Set(0x09d7, OnMarketBuyResult);
    table.Set(0x0289, OnCashBuyResult);
    table.Set(0x09b2, OnCashSaleStarted);
    table.Set(0x09b3, OnCashSaleEnded);
    table.Set(0x0813, OnBuyingStoreOpened);
    table.Set(0x0818, OnBuyingStoreList);
    table.Set(0x0810, OnBuyingStoreSetup);
    table.Set(0x083a, OnStoreSearchOpen);
    table.Set(0x09b5, OnBargainSaleTool);
}
