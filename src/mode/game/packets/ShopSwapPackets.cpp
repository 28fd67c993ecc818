// The player's shops: sales from the vending shop and to the buying store, the goods lists of a
// shop (the player's own or one looked at), the set-up windows and the result of opening a shop;
// and the swap equipment set.
#include "actor/Player.h"
#include "app/SoundMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/GameStateShops.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"
#include "ui/windows/vending/UIMerchantItemMyShopWnd.h"
#include "ui/windows/vending/UIMerchantItemShopWnd.h"
#include "world/World.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kWndVendingSetup = UIMerchantShopMakeWnd::kVendingWindowId;
constexpr int kWndVendingList = UIMerchantShopMakeWnd::kVendingListWindowId;
constexpr int kWndBuyingSetup = UIMerchantShopMakeWnd::kBuyingWindowId;
constexpr int kWndBuyingSetupList = UIMerchantShopMakeWnd::kBuyingListWindowId;
constexpr int kCloseButton = 178;

void SendTo(int windowId, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
    if (UIWindow* w = g_windowMgr.GetWindow(windowId))
        w->SendMsg(nullptr, msg, a, b, c, 0);
}
void MakeAndSend(int windowId, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
    if (UIWindow* w = g_windowMgr.MakeWindow(windowId))
        w->SendMsg(nullptr, msg, a, b, c, 0);
}

/// The own shop window (made when absent) takes its owner button before the list arrives.
void AddOwnerButtonTo(int windowId) {
    if (auto* own = dynamic_cast<UIMerchantItemMyShopWnd*>(g_windowMgr.MakeWindow(windowId)))
        own->AddOwnerButton();
}

/// A shop window keeps the time its packet gives from now on.
void StoreShopTime(int windowId, int32_t time) {
    UIWindow* w = g_windowMgr.GetWindow(windowId);
    if (auto* own = dynamic_cast<UIMerchantItemMyShopWnd*>(w))
        own->SetRemainingTime(time);
    else if (auto* browsed = dynamic_cast<UIMerchantItemShopWnd*>(w))
        browsed->SetRemainingTime(time);
}

void PlaySaleSound() {
    // The sound effects as a whole, and the shop window's own sale-sound box (off for a placed shop
    // running without its owner).
    CSoundMgr* sound = CSoundMgr::GetInstance();
    if (!sound || !sound->IsWaveOn() || !g_optionState.m_bSoundEffectInItemSellWnd)
        return;
    for (int id : {kWndMerchantItemMyShop, kWndMyBuyingStore})
        if (auto* own = dynamic_cast<UIMerchantItemMyShopWnd*>(g_windowMgr.GetWindow(id));
            own && own->m_isPlaced)
            return;
    sound->PlayWave("effect\\ef_steal.wav", 0, 0, 0, 250, 40, 1.0f);
}

} // namespace

/// A sale from the player's vending shop: logged, taken off the shop list, told in the chat; the
/// shop closes when nothing is left. A sale of an entry the list does not hold changes nothing.
void ShowVendingSale(uint32_t saleTime, int index, int count, uint32_t itemValue, uint32_t buyerId) {
    CItemRecord item;
    g_shopState.FindMyShopItemByIndex(item, index);
    if (item.m_itemName.empty())
        return;
    item.m_count = count;
    item.m_price = static_cast<int32_t>(itemValue);
    MakeAndSend(kWndMerchantItemLog, 23, reinterpret_cast<intptr_t>(&item), static_cast<intptr_t>(buyerId),
                static_cast<intptr_t>(saleTime));
    CItemRecord sold = item;
    g_shopState.SubtractMyShopItem(sold);
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    ShowPacketChatMsg(231, {item.GetDisplayName(), count}, 0xFFFF64);
    SendTo(kWndVendingList, 23);
    const bool soldOut = g_shopState.GetMyVendingCount() == 0;
    if (soldOut)
        ShowPacketChatMsg(311, {}, 0xFF00);
    if (g_windowMgr.GetWindow(kWndMerchantItemMyShop)) {
        SendTo(kWndMerchantItemMyShop, 23);
        // The sound asks the window whether it is a placed shop, so it is played before the last
        // sale closes the window.
        PlaySaleSound();
        if (soldOut)
            SendTo(kWndMerchantItemMyShop, 6, kCloseButton);
    }
}

/// A sale to the player's buying store: logged and taken off the buying list; the store window
/// closes when nothing is left to buy.
void ShowBuyingStoreSale(uint32_t saleTime, int itemId, int count, uint32_t itemValue, uint32_t storeValue,
                         uint32_t sellerId) {
    CItemRecord item;
    g_shopState.FindMyShopItemById(item, itemId);
    item.SetItemId(itemId);
    item.m_count = count;
    item.m_price = static_cast<int32_t>(itemValue);
    MakeAndSend(kWndBuyingLog, 23, reinterpret_cast<intptr_t>(&item), static_cast<intptr_t>(sellerId),
                static_cast<intptr_t>(saleTime));
    CItemRecord sold = item;
    if (count > 0)
        g_shopState.SubtractMyShopItemById(sold, count);
    SendTo(kWndBuyingSetupList, 23);
    if (g_windowMgr.GetWindow(kWndMyBuyingStore)) {
        SendTo(kWndMyBuyingStore, 119, static_cast<intptr_t>(storeValue));
        SendTo(kWndMyBuyingStore, 23);
        PlaySaleSound();
        if (g_shopState.GetMyVendingCount() == 0)
            SendTo(kWndMyBuyingStore, 6, kCloseButton);
    }
}

namespace {

/// The seconds of the wall clock as the 32-bit sale time of the newer packets.
uint32_t Now32() { return static_cast<uint32_t>(static_cast<int64_t>(plat::WallClock())); }

void OnVendingSale(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowVendingSale(p.U32(10), static_cast<int>(p.U16(2)), static_cast<int>(p.U16(4)), p.U32(14), p.U32(6));
}
void OnVendingSaleLog(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowVendingSale(Now32(), static_cast<int>(p.U16(2)), static_cast<int>(p.U16(4)), 0, 0);
}
void OnBuyingStoreSale(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowBuyingStoreSale(p.U32(18), static_cast<int>(p.U16(2)), p.I16(4), p.U32(6), p.U32(10), p.U32(14));
}
void OnBuyingStoreItemSold(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowBuyingStoreSale(Now32(), static_cast<int>(p.U16(2)), p.I16(4), p.U32(6), 0, 0);
}

/// 0x0A8D's 53-byte entry: the goods of a vending shop.
CItemRecord VendingEntry(const PacketView& p, size_t at) {
    CItemRecord r;
    ReadItemEntry(itemform::Goods53, p, at, r);
    return r;
}

/// 0x0A91's 9-byte entry: price, amount, type, id; its position in the list is its index.
CItemRecord BuyingEntry(const PacketView& p, size_t at, int position) {
    CItemRecord r;
    r.m_price = r.m_realPrice = static_cast<int32_t>(p.U32(at));
    r.m_count = p.I16(at + 4);
    r.m_type = static_cast<int32_t>(p.U8(at + 6));
    r.SetItemId(static_cast<int>(p.U16(at + 7)));
    r.m_isIdentified = 1;
    r.m_index = position;
    return r;
}

void FillGoods(bool own, const PacketView& p, size_t header, size_t entrySize, bool buying) {
    if (own)
        g_shopState.ClearMyVendingList();
    else
        g_shopState.ClearShopItemList();
    const size_t n = ItemEntryCount(p.Size(), header, entrySize);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = header + i * entrySize;
        const CItemRecord r = buying ? BuyingEntry(p, at, static_cast<int>(i) + 1) : VendingEntry(p, at);
        if (own)
            g_shopState.AddMyShopItem(r);
        else
            g_shopState.AddShopItem(r);
    }
}

void OnVendingItems(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const auto account = static_cast<intptr_t>(p.U32(4));
    const bool own = p.U8(12) == 1;
    FillGoods(own, p, 17, 53, false);
    if (own) {
        AddOwnerButtonTo(kWndMerchantItemMyShop);
        MakeAndSend(kWndMerchantItemMyShop, 23);
        MakeAndSend(kWndMerchantItemMyShop, 28, account);
        StoreShopTime(kWndMerchantItemMyShop, p.I32(13));
    } else {
        MakeAndSend(kWndMerchantItemShop, 23);
        MakeAndSend(kWndMerchantItemShop, 28, account);
        StoreShopTime(kWndMerchantItemShop, p.I32(13));
        MakeAndSend(kWndMerchantItemPurchase, 23);
        MakeAndSend(kWndMerchantItemPurchase, 28, account, static_cast<intptr_t>(p.U32(8)));
    }
    mode.m_isNpcTalking = 1;
}

void OnBuyingStoreItems(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const auto account = static_cast<intptr_t>(p.U32(4));
    const auto limit = static_cast<intptr_t>(p.U32(17));
    const bool own = p.U8(12) == 1;
    FillGoods(own, p, 25, 9, true);
    if (own) {
        AddOwnerButtonTo(kWndMyBuyingStore);
        MakeAndSend(kWndMyBuyingStore, 23);
        MakeAndSend(kWndMyBuyingStore, 119, limit);
        MakeAndSend(kWndMyBuyingStore, 28, account);
        StoreShopTime(kWndMyBuyingStore, p.I32(13));
    } else {
        MakeAndSend(kWndStoreGoods, 23);
        MakeAndSend(kWndStoreGoods, 28, account);
        MakeAndSend(kWndStoreGoods, 119, limit);
        StoreShopTime(kWndStoreGoods, p.I32(13));
        MakeAndSend(kWndStorePurchase, 23);
        MakeAndSend(kWndStorePurchase, 28, account, static_cast<intptr_t>(p.U32(8)));
        MakeAndSend(kWndStoreMirror, 23);
    }
    mode.m_isNpcTalking = 1;
}

bool ChatRoomOpen() { return g_windowMgr.GetWindow(kWndChatRoom) || g_windowMgr.GetWindow(kWndChatRoomMake); }

void ShopBusyBox() { g_windowMgr.ShowMessageBox(GetMsgString(587), 0, 1, 1, 0, BoxTitle(), 280, 120, 0); }

bool SetupMustWait(const CGameMode& mode) { return mode.m_isNpcTalking || mode.m_dragInfo.m_kind != 0; }

void OnVendingSetup(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Busy with an NPC, a shop or another exchange, or with something on the mouse that the new
    // window would catch: the set-up is only answered.
    if (SetupMustWait(mode))
        return (void)mode.SendMsg(modemsg::kStoreRequest0A8C, 0, 0, 0, 0);
    g_shopState.m_vendingSlots = std::clamp(static_cast<int>(p.U8(4)), 3, 13);
    g_shopState.ClearShopSetupList();
    if (ChatRoomOpen()) {
        ShopBusyBox();
        mode.SendMsg(modemsg::kStoreRequest0A8C, 0, 0, 0, 0);
        return;
    }
    auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.MakeWindow(kWndVendingSetup));
    if (!setup)
        return;
    // The cart indexes from offset 5, two bytes each; a packet shorter than its head names none.
    std::vector<uint16_t> indexes;
    for (size_t at = 5; at + 2 <= p.Size(); at += 2)
        indexes.push_back(p.U16(at));
    setup->ApplyItemList(static_cast<int>(indexes.size()), indexes.data());
}

void OnBuyingStoreSetup(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (SetupMustWait(mode))
        return (void)mode.SendMsg(modemsg::kStoreRequest0A94, 0, 0, 0, 0);
    g_shopState.m_buyingSlots = std::clamp(static_cast<int>(p.U8(2)), 2, 5);
    g_shopState.ClearShopSetupList();
    if (ChatRoomOpen() || g_windowMgr.GetWindow(kWndVendingSetup)) {
        ShopBusyBox();
        mode.SendMsg(modemsg::kStoreRequest0A94, 0, 0, 0, 0);
        return;
    }
    // The server asked for the set-up: the window places the store, with no cart items to list.
    if (auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.MakeWindow(kWndBuyingSetup)))
        setup->ApplyItemList(0, nullptr);
}

/// A refused place: the set-up window comes back so that the user can choose again.
void ChooseAgain(int windowId) {
    if (auto* w = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(windowId)))
        w->SetSuspended(0);
}

void OnShopOpenResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t kind = p.U8(2), result = p.U8(3);
    const bool vending = kind == 'd', buying = kind == 'e';
    const int setup = vending ? kWndVendingSetup : kWndBuyingSetup;
    if (vending || buying) {
        if (result == 0) {
            g_windowMgr.DeleteWindow(setup);
            g_shopState.ClearShopSetupList();
        } else if ((result >= 1 && result <= 3) || (buying && result == 8)) {
            ChooseAgain(setup);
        } else if (result == 4 || result == 6 || result == 7) {
            g_shopState.ClearShopSetupList();
            g_windowMgr.DeleteWindow(setup);
            if (buying)
                g_windowMgr.DeleteWindow(kWndBuyingSetupList);
        }
    }
    if (result == 2)
        ShowPacketChatMsg(2983, {}, 0xFF);
    else if (result == 3)
        ShowPacketChatMsg(1954, {}, 0xFF);
    else if (result == 8)
        ShowPacketChatMsg(56, {}, 0xFF);
}

// ---- the swap equipment set

void SwapConfirm(const CItemRecord& item, int msg) {
    ShowPacketChatLine(item.GetDisplayName() + GetMsgString(msg), 0xC8FF00, 6);
}

void PutIntoSwapSet(const CItemRecord& item) {
    if (CGameStateEquip::IsExtraEquipLocation(item.m_wearLocation))
        g_equipState.SetSwapExtraEquipItem(item);
    else
        g_equipState.SetSwapEquipItem(item);
}

void OnSwapEquipAdd(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U16(8);
    if (result != 0)
        return ShowPacketChatMsg(result == 3 ? 3009 : 3033, {}, kRed);
    const auto location = static_cast<int>(p.U32(4));
    CItemRecord item;
    g_equipState.FindOwnedItem(item, static_cast<int>(p.U16(2)), location);
    if (item.m_itemName.empty())
        return;
    item.m_wearLocation = location;
    PutIntoSwapSet(item);
    SwapConfirm(item, 3143);
}

void OnSwapEquipRemove(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U16(8);
    if (result > 1)
        return;
    CItemRecord item;
    g_itemState.FindInventoryItemByIndex(item, static_cast<int>(p.U16(2)));
    item.m_index = static_cast<int>(p.U16(2));
    item.m_location = static_cast<int>(p.U32(4));
    itemfield::WearState(item) = item.m_location;
    if (result == 1)
        ShowPacketChatMsg(3009, {}, kRed);
    if (CGameStateEquip::IsExtraEquipLocation(item.m_wearLocation))
        g_equipState.OnSwapExtraItemRemoved(item);
    else
        g_equipState.OnSwapItemRemoved(item);
    if (result == 0)
        SwapConfirm(item, 3144);
}

void ClearSwapSet() {
    g_equipState.ClearSwapEquipment();
    g_equipState.ClearSwapExtraEquipment();
}

void OnSwapEquipList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ClearSwapSet();
    const size_t n = ItemEntryCount(p.Size(), 4, 6);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = 4 + i * 6;
        const auto location = static_cast<int>(p.U32(at + 2));
        CItemRecord item;
        g_equipState.FindOwnedItem(item, static_cast<int>(p.U16(at)), location);
        if (item.GetItemId() == 0)
            break;
        item.m_wearLocation = location;
        PutIntoSwapSet(item);
    }
}

void OnSwapEquipResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const uint32_t result = PacketView(packet, length).U16(2);
    if (result == 0) {
        // A player who is not standing is told to act again on the target it keeps for this; a
        // standing player needs nothing.
        const CPlayer* player = mode.m_world ? mode.m_world->m_player : nullptr;
        if (player && player->m_stateId != 0)
            mode.SendMsg(modemsg::kActOnTarget, 3, player->m_pendingTarget, 0, 0);
        return;
    }
    ShowPacketChatMsg(result == 1 ? 3009 : 3040, {}, kRed);
}

void OnSwapEquipClear(CGameMode&, const uint8_t*, uint16_t) { ClearSwapSet(); }

} // namespace

void RegisterShopSwapPacketHandlers(ZonePacketTable& table) {
    table.Set(0x09e5, OnVendingSale);
    table.Set(0x0137, OnVendingSaleLog);
    table.Set(0x09e6, OnBuyingStoreSale);
    table.Set(0x081b, OnBuyingStoreItemSold);
    table.Set(0x0a8d, OnVendingItems);
    table.Set(0x0a91, OnBuyingStoreItems);
    table.Set(0x0a7e, OnVendingSetup);
    table.Set(0x0a93, OnBuyingStoreSetup);
    table.Set(0x0a81, OnShopOpenResult);
    table.Set(0x0a98, OnSwapEquipAdd);
    table.Set(0x0a9a, OnSwapEquipRemove);
    table.Set(0x0a9b, OnSwapEquipList);
    table.Set(0x0a9d, OnSwapEquipResult);
    table.Set(0x0ac8, OnSwapEquipClear);
}
