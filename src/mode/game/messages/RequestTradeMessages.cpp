// Trade, shop, cart, storage and vending requests.
#include "app/ClientInfo.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "mode/game/messages/RequestHelpers.h"
#include "mode/game/replay/ModeReplayRecorders.h"
#include "mode/game/requests/RequestPackets.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/UIWindow.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using modereq::Text;

constexpr int kExchangeKinds = 10;
constexpr uint32_t kShopOpenIntervalMs = 1000;
/// The service whose trade-request box stays while another trade is asked for.
constexpr int kOneTradeService = 6;

void DeleteWindows(std::initializer_list<int> ids) {
    for (int id : ids)
        g_windowMgr.DeleteWindow(id);
}

void ChatRefusal(int msg) {
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(msg)), kRed, 0, 0);
}

using ListAt = void (CGameState::*)(CItemRecord&, int) const;
std::vector<CItemRecord> ReadList(int count, ListAt at) {
    std::vector<CItemRecord> items(static_cast<size_t>(count > 0 ? count : 0));
    for (size_t i = 0; i < items.size(); ++i)
        (g_gameState.*at)(items[i], static_cast<int>(i));
    return items;
}
std::vector<CItemRecord> PurchaseList() {
    return ReadList(g_itemState.GetPurchaseCount(), &CGameStateItems::GetPurchaseItemAt);
}
std::vector<CItemRecord> SellList() { return ReadList(g_itemState.GetSellCount(), &CGameStateItems::GetSellItemAt); }
std::vector<CItemRecord> SetupList() {
    return ReadList(g_shopState.GetShopSetupCount(), &CGameStateShops::GetShopSetupItemAt);
}
std::vector<CItemRecord> VendingList() {
    return ReadList(g_shopState.GetVendingCount(), &CGameStateShops::GetVendingItemAt);
}

/// A list packet the mode sends: an empty one is a list too long to send.
bool TooLong(const std::vector<uint8_t>& packet) { return packet.empty(); }

/// 34: the purchase list to the NPC shop.
intptr_t BuyFromNpcShop(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    const std::vector<CItemRecord> items = PurchaseList();
    const std::vector<uint8_t> packet = gamereq::BuyList(items);
    if (TooLong(packet))
        return 0;
    if (!items.empty() && !m.m_isPlayerDead)
        gamereq::SendRequest(packet);
    g_itemState.ClearShopLists();
    DeleteWindows({kWndChooseSellBuy, kWndItemShop, kWndItemPurchase});
    return 0;
}

/// 35: the sell list to the NPC shop.
intptr_t SellToNpcShop(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    const std::vector<CItemRecord> items = SellList();
    const std::vector<uint8_t> packet = gamereq::SellList(items);
    if (TooLong(packet))
        return 0;
    if (!items.empty() && !m.m_isPlayerDead)
        gamereq::SendRequest(packet);
    g_itemState.ClearShopLists();
    DeleteWindows({kWndChooseSellBuy, kWndItemShop, kWndItemSell});
    return 0;
}

/// 40: every NPC shop, vending and special-shop window goes, and the map mark with them.
intptr_t CloseNpcShopWindows(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    m.m_isNpcTalking = 0;
    DeleteWindows({16, 17, kWndChooseSellBuy, kWndItemShop, kWndItemPurchase, kWndItemSell,
                   kWndMerchantItemShop, 44, kWndItemCollection, 50, kWndStoreGoods, 178, 179,
                   kWndParaItemShop, 256, kWndParaItemPurchase});
    m.SendMsg(modemsg::kSetMapMark, reinterpret_cast<intptr_t>(""), -1, 0);
    return 0;
}

/// 49: a = the actor asked to trade.
intptr_t TradeRequest(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (g_serviceType == kOneTradeService && g_windowMgr.GetWindow(kWndExchangeAccept)) {
        ChatRefusal(72);
        return 0;
    }
    m.SendMsg(modemsg::kCloseNpcShopWindows, 0, 0, 0);
    g_itemState.ClearShopLists();
    const std::string name = m.GetActorName(static_cast<int>(a));
    if (name.empty())
        return 0;
    m.m_exchangePartnerName = name;
    gamereq::SendRequest(gamereq::U32Request(0x00e4, static_cast<uint32_t>(a)));
    return 0;
}

/// 50: a = the answer to a trade request.
intptr_t AnswerTradeRequest(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    m.SendMsg(modemsg::kCloseNpcShopWindows, 0, 0, 0);
    g_itemState.ClearShopLists();
    const uint8_t packet[3] = {0xe6, 0x00, static_cast<uint8_t>(a)};
    gamereq::SendRequest({packet, packet + sizeof packet});
    return 0;
}

/// 51: a = inventory index (0: money), b = count or amount.
intptr_t OfferItemInTrade(CGameMode& m, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    const int index = static_cast<int>(a);
    if (g_shopState.FindExchangeSlot(index) >= 0) {
        ChatRefusal(51);
        return 0;
    }
    if (index != 0 && g_shopState.CountExchangeItems() >= kExchangeKinds) {
        ChatRefusal(297);
        return 0;
    }
    if (m.m_isExchangeAddPending)
        return 0;
    m.m_isExchangeAddPending = 1;
    gamereq::SendRequest(gamereq::ItemMove(0x00e8, index, static_cast<uint32_t>(b)));
    m.m_exchangeAddAmount = static_cast<int32_t>(b);
    modereplay::RecordExchangeAmount(*CReplayMgr::GetInstance(), static_cast<uint32_t>(b));
    return 0;
}

/// The storage and cart moves: a = index, b = count. The guild storage takes the newer ids.
struct SItemMove {
    int message;
    uint16_t packetId, guildPacketId; ///< the same id twice where the storage kind does not matter
};
constexpr SItemMove kMoves[] = {
    {modemsg::kIntoStorage, 0x0364, 0x09e1},     {modemsg::kOutOfStorage, 0x0365, 0x09e2},
    {modemsg::kInventoryToCart, 0x0126, 0x0126}, {modemsg::kCartToInventory, 0x0127, 0x0127},
    {modemsg::kStorageToCart, 0x0128, 0x09e4},   {modemsg::kCartToStorage, 0x0129, 0x09e3},
};
template <int Message> intptr_t MoveItem(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    // The item sent stays where it is until the server answers: it must not be sent a second time.
    const int index = static_cast<int>(a);
    if (Message == modemsg::kIntoStorage) {
        g_itemState.MarkInventoryItem(index);
    } else if (Message == modemsg::kOutOfStorage || Message == modemsg::kStorageToCart) {
        g_itemState.MarkStorageItem(index);
        g_itemState.RefreshStorageWnd();
    } else if (Message == modemsg::kCartToStorage) {
        g_itemState.MarkCartItem(index);
        g_itemState.RefreshCartWnd();
    }
    for (const SItemMove& move : kMoves) {
        if (move.message != Message)
            continue;
        const uint16_t id = g_itemState.m_storageRestricted ? move.guildPacketId : move.packetId;
        gamereq::SendRequest(gamereq::ItemMove(id, static_cast<int>(a), static_cast<uint32_t>(b)));
    }
    return 0;
}

/// 57: the storage closes.
intptr_t CloseStorage(CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) {
    const uint16_t id = g_itemState.m_storageRestricted ? 0x09be : 0x0193;
    const uint8_t packet[2] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    gamereq::SendRequest({packet, packet + sizeof packet});
    return 0;
}

/// The title a set-up keeps as the player's own shop's, unless a replay plays it back.
void KeepShopTitle(const std::string& title) {
    if (!g_replayPlaying)
        g_shopState.m_myShopTitle = title;
}

/// 82: a = title, b = 1 to open.
intptr_t VendingShopSetUp(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    const bool open = b == 1;
    const std::string title = open ? Text(a) : "";
    const std::vector<uint8_t> packet = gamereq::VendingSetup(title, open, SetupList());
    if (TooLong(packet))
        return 0;
    KeepShopTitle(title.substr(0, std::min<size_t>(title.size(), 79)));
    gamereq::SendRequest(packet);
    g_shopState.ClearShopSetupList();
    return 0;
}

/// 270: a = title, b = 1 to open, c = price limit; the set-up list stays.
intptr_t BuyingStoreSetUp(CGameMode&, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    const bool open = b == 1;
    const std::string title = open ? Text(a) : "";
    const std::vector<uint8_t> packet =
        gamereq::BuyingStoreSetup(title, open, static_cast<uint32_t>(c), SetupList());
    if (TooLong(packet))
        return 0;
    KeepShopTitle(title.substr(0, std::min<size_t>(title.size(), 79)));
    gamereq::SendRequest(packet);
    return 0;
}

/// The cell picked in the set-up window of the id; false without the window or a picked cell.
bool PickedCell(int windowId, uint16_t* x, uint16_t* y) {
    const auto* wnd = dynamic_cast<const UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(windowId));
    if (!wnd || !wnd->HasPlace())
        return false;
    int cx = -1, cy = -1;
    wnd->GetPlace(&cx, &cy);
    *x = static_cast<uint16_t>(cx);
    *y = static_cast<uint16_t>(cy);
    return true;
}

/// 295: a = title; the vending shop opens on the cell picked in window 41.
intptr_t PlacedVendingSetUp(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    uint16_t x = 0, y = 0;
    if (!PickedCell(UIMerchantShopMakeWnd::kVendingWindowId, &x, &y))
        return 0;
    const std::vector<uint8_t> packet = gamereq::NewVendingSetup(Text(a), x, y, SetupList());
    if (TooLong(packet))
        return 0;
    gamereq::SendRequest(packet);
    return 0;
}

/// 297: a = title, b = price limit; the buying store opens on the cell picked in window 174.
intptr_t PlacedBuyingStoreSetUp(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    uint16_t x = 0, y = 0;
    if (!PickedCell(UIMerchantShopMakeWnd::kBuyingWindowId, &x, &y))
        return 0;
    const std::string title = Text(a);
    const std::vector<uint8_t> packet =
        gamereq::NewBuyingStoreSetup(title, static_cast<uint32_t>(b), x, y, SetupList());
    if (TooLong(packet))
        return 0;
    KeepShopTitle(title.substr(0, std::min<size_t>(title.size(), 79)));
    gamereq::SendRequest(packet);
    return 0;
}

/// 83: a = shop id, b = value; the chosen goods are kept for the answer.
intptr_t BuyFromVendingShop(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    const std::vector<CItemRecord> items = VendingList();
    if (items.empty())
        return 0;
    const std::vector<uint8_t> packet =
        gamereq::VendingBuy(static_cast<uint32_t>(a), static_cast<uint32_t>(b), items);
    if (TooLong(packet))
        return 0;
    g_shopState.CopyShopBuyListToRequest();
    gamereq::SendRequest(packet);
    return 0;
}

/// 272: a = store id, b = value; the chosen goods are kept for the answer.
intptr_t SellToBuyingStore(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    const std::vector<uint8_t> packet =
        gamereq::BuyingStoreSell(static_cast<uint32_t>(a), static_cast<uint32_t>(b), VendingList());
    if (TooLong(packet))
        return 0;
    g_shopState.CopyShopBuyListToRequest();
    gamereq::SendRequest(packet);
    return 0;
}

/// 84 and 271: another player's shop, asked for at most once a second.
void OpenOtherShop(CGameMode& m, intptr_t ownerId, int goodsWnd, uint16_t packetId) {
    const auto owner = static_cast<uint32_t>(ownerId);
    if (owner == g_identityState.GetAccountId() || g_windowMgr.GetWindow(goodsWnd))
        return;
    const uint32_t now = plat::TimeMs();
    if (now - m.m_lastShopOpenReqTime <= kShopOpenIntervalMs)
        return;
    m.m_lastShopOpenReqTime = now;
    gamereq::SendRequest(gamereq::U32Request(packetId, owner));
}
intptr_t OpenOtherVendingShop(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    OpenOtherShop(m, a, kWndMerchantItemShop, 0x0130);
    return 0;
}
intptr_t OpenOtherBuyingStore(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    OpenOtherShop(m, a, kWndStoreGoods, 0x0817);
    return 0;
}

/// 154: a = cart kind, b = value.
intptr_t CartChoice(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    gamereq::SendRequest(gamereq::CartChoice(static_cast<int>(a), static_cast<uint32_t>(b)));
    return 0;
}

/// 246: the vending and buying-store windows go.
intptr_t CloseVendingWindows(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    m.m_isNpcTalking = 0;
    DeleteWindows({kWndMerchantItemShop, 44, kWndItemCollection, kWndStoreGoods, 178, 179});
    return 0;
}

/// 250: a = value; the purchase list of the special shop.
intptr_t SpecialShopBuyList(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const std::vector<uint8_t> packet = gamereq::SpecialShopBuyList(static_cast<uint32_t>(a), PurchaseList());
    if (TooLong(packet))
        return 0;
    gamereq::SendRequest(packet);
    g_itemState.ClearShopLists();
    return 0;
}

/// 263 and 264: the special shop's purchase, then its windows go.
void SpecialShopPurchase(CGameMode& m, bool withIndex) {
    const std::vector<CItemRecord> items = PurchaseList();
    if (items.empty()) {
        g_windowMgr.DeleteWindow(kWndParaItemPurchase);
        m.SendMsg(modemsg::kCloseNpcShopWindows, 0, 0, 0);
        g_itemState.ClearPurchaseList();
        g_windowMgr.DeleteWindow(kWndParaItemShop);
        return;
    }
    const std::vector<uint8_t> packet = gamereq::SpecialShopPurchase(withIndex, items);
    if (TooLong(packet))
        return;
    if (!m.m_isPlayerDead)
        gamereq::SendRequest(packet);
    if (UIWindow* w = g_windowMgr.GetWindow(kWndParaItemPurchase))
        w->SetShow(0);
    g_windowMgr.DeleteWindow(kWndItemCollection);
    g_itemState.ClearPurchaseList();
    g_windowMgr.DeleteWindow(kWndParaItemShop);
}
intptr_t SpecialShopPurchase09D6(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    SpecialShopPurchase(m, false);
    return 0;
}
intptr_t SpecialShopPurchase0AAA(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    SpecialShopPurchase(m, true);
    return 0;
}

/// 265: a = value; the sell list as a merge or sale confirmation.
intptr_t SellList07E4(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const std::vector<CItemRecord> items = SellList();
    const std::vector<uint8_t> packet = gamereq::MergeSellList(static_cast<uint32_t>(a), items);
    if (TooLong(packet))
        return 0;
    if (!items.empty())
        gamereq::SendRequest(packet);
    g_itemState.ClearShopLists();
    return 0;
}

/// 266: a = value; the same answer without entries.
intptr_t EmptyList07E4(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    gamereq::SendRequest(gamereq::MergeSellList(static_cast<uint32_t>(a), {}));
    g_itemState.ClearShopLists();
    return 0;
}

} // namespace

void RegisterRequestTradeMessages(ModeMsgTable& table) {
    table.Set(modemsg::kBuyFromNpcShop, BuyFromNpcShop);
    table.Set(modemsg::kSellToNpcShop, SellToNpcShop);
    table.Set(modemsg::kCloseNpcShopWindows, CloseNpcShopWindows);
    table.Set(modemsg::kTradeRequest, TradeRequest);
    table.Set(modemsg::kAnswerTradeRequest, AnswerTradeRequest);
    table.Set(modemsg::kOfferItemInTrade, OfferItemInTrade);
    table.Set(modemsg::kIntoStorage, MoveItem<modemsg::kIntoStorage>);
    table.Set(modemsg::kOutOfStorage, MoveItem<modemsg::kOutOfStorage>);
    table.Set(modemsg::kCloseStorage, CloseStorage);
    table.Set(modemsg::kInventoryToCart, MoveItem<modemsg::kInventoryToCart>);
    table.Set(modemsg::kCartToInventory, MoveItem<modemsg::kCartToInventory>);
    table.Set(modemsg::kStorageToCart, MoveItem<modemsg::kStorageToCart>);
    table.Set(modemsg::kCartToStorage, MoveItem<modemsg::kCartToStorage>);
    table.Set(modemsg::kVendingShopSetUp, VendingShopSetUp);
    table.Set(modemsg::kBuyFromVendingShop, BuyFromVendingShop);
    table.Set(modemsg::kOpenOtherVendingShop, OpenOtherVendingShop);
    table.Set(modemsg::kCartChoice, CartChoice);
    table.Set(modemsg::kCloseVendingWindows, CloseVendingWindows);
    table.Set(modemsg::kSpecialShopBuyList, SpecialShopBuyList);
    table.Set(modemsg::kSpecialShopPurchase09D6, SpecialShopPurchase09D6);
    table.Set(modemsg::kSpecialShopPurchase0AAA, SpecialShopPurchase0AAA);
    table.Set(modemsg::kSellList07E4, SellList07E4);
    table.Set(modemsg::kEmptyList07E4, EmptyList07E4);
    table.Set(modemsg::kBuyingStoreSetUp, BuyingStoreSetUp);
    table.Set(modemsg::kOpenOtherBuyingStore, OpenOtherBuyingStore);
    table.Set(modemsg::kSellToBuyingStore, SellToBuyingStore);
    table.Set(modemsg::kNewStyleVendingSetUp, PlacedVendingSetUp);
    table.Set(modemsg::kNewStyleBuyingStoreSetUp, PlacedBuyingStoreSetUp);
}
