// The cash shop opened and its balances and purchase results, the store search's results, the
// party booking board, the making lists, pet eggs and the pet's evolution, and the best player's
// effect.
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "data/tables/PartyBookingData.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/PacketWindows.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameState.h"
#include "ui/windows/partybooking/UISeekPartyMBWnd.h"
#include "ui/windows/partybooking/UISeekPartyWnd.h"
#include "world/World.h"

#include <span>
#include <vector>

namespace {

constexpr int kWndMakingList = 94;
constexpr int kWndPetEggList = 90;
constexpr int kWndSeekParty = 164;
constexpr int kWndSeekPartyMB = 168;
constexpr int kWndSeekPartyList = 169;
constexpr int kWndStoreSearch = 181;
constexpr int kWndCashShop = 318;
constexpr uint32_t kRed = 0x0000FF;

void OnCashShopOpen(CGameMode&, const uint8_t* packet, uint16_t length) {
    if (g_windowMgr.DeleteWindow(kWndCashShop))
        return;
    const PacketView p(packet, length);
    if (MakeWindowAndSend(kWndCashShop, 120, static_cast<intptr_t>(p.U32(2)),
                          static_cast<intptr_t>(p.U32(6))))
        return;
    // The request is the id alone at the length the table gives it.
    const uint16_t size = CConnection::GetPacketSize(0x0844);
    std::vector<uint8_t> ask(size >= 2 && size <= 64 ? size : 2, 0);
    {
        ask[0] = 0x44;
        ask[1] = 0x08;
        CVelConnection::GetInstance().SendPacket(static_cast<int>(ask.size()), ask.data());
    }
}

void OnCashShopPoints(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    SendToOpenWindow(kWndCashShop, 122, static_cast<intptr_t>(p.U32(2)), static_cast<intptr_t>(p.U32(6)));
}

struct ResultMsg {
    int result, msgId;
};
constexpr ResultMsg kCashShopBuyMsgs[] = {{0, 0}, {8, 1814}, {9, 1944}, {10, 1945}, {11, 1946}, {12, 1947}};
constexpr int kCashShopBuyFailed = 57;

void OnCashShopBuyResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int result = p.I16(6);
    int msgId = kCashShopBuyFailed;
    for (const ResultMsg& r : kCashShopBuyMsgs)
        if (r.result == result)
            msgId = r.msgId;
    if (result == 0 || result == 8)
        SendToOpenWindow(kWndCashShop, 122, static_cast<intptr_t>(p.U32(8)),
                         static_cast<intptr_t>(p.U32(12)));
    if (msgId != 0)
        ShowPacketChatMsg(msgId, {}, kRed, 0, true);
}

void OnStoreSearchResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    UIWindow* search = g_windowMgr.GetWindow(kWndStoreSearch);
    if (p.U8(4) != 0) {
        if (search)
            search->SendMsg(nullptr, 60, 1, 364, 0, 0);
        g_gameState.ClearStoreSearchResults();
    }
    // The results' own records come with the store search window's issue; the window is told
    // that the list changed.
    if (search)
        search->SendMsg(nullptr, 60, 1, 161, 0, 0);
}

void OnStoreSearchFailed(CGameMode&, const uint8_t* packet, uint16_t length) {
    SendToOpenWindow(kWndStoreSearch, 60, 1, static_cast<intptr_t>(PacketView(packet, length).U8(2)));
}

// ---- making lists and pets

/// The item ids from `at` to the packet's end, each to the making list (message 31).
void SendMakeItems(UIWindow& list, const PacketView& p, size_t at) {
    for (; at + 2 <= p.Size(); at += 2) {
        int32_t id = static_cast<int32_t>(p.U16(at));
        list.SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(&id), 0, 0, 0);
    }
}

void OnArrowMakeList(CGameMode&, const uint8_t* packet, uint16_t length) {
    UIWindow* w = g_windowMgr.MakeWindow(kWndMakingList);
    if (!w)
        return;
    w->SendMsg(nullptr, 75, 0, 0, 0, 0);
    SendMakeItems(*w, PacketView(packet, length), 4);
    w->SendMsg(nullptr, 34, 2, 0, 0, 0);
}

void OnMakeList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    UIWindow* w = g_windowMgr.MakeWindow(kWndMakingList);
    if (!w)
        return;
    w->SendMsg(nullptr, 75, 0, 0, 0, 0);
    w->SendMsg(nullptr, 34, static_cast<intptr_t>(p.U16(4)), 0, 0, 0);
    SendMakeItems(*w, p, 6);
}

void OnPetEggList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    UIWindow* w = g_windowMgr.MakeWindow(kWndPetEggList);
    if (!w)
        return;
    w->SendMsg(nullptr, 75, 0, 0, 0, 0);
    for (size_t at = 4; at + 2 <= length; at += 2) {
        const int index = p.I16(at);
        if (!g_gameState.HasInventoryIndex(index))
            continue;
        CItemRecord egg;
        g_gameState.FindInventoryItemByIndex(egg, index);
        w->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(egg.m_itemName.c_str()), index, 0, 0);
    }
    w->SendMsg(nullptr, 60, 0, 0, 0, 0);
}

void OnPetEvolutionResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const uint32_t result = PacketView(packet, length).U32(2);
    if (result <= 5)
        ShowPacketChatMsg(2571 + static_cast<int>(result), {}, kRed);
    else if (result == 6)
        g_gameState.ResetPetFields();
}

// ---- the party booking board

void ShowBookingBox(int msgId) {
    g_windowMgr.ShowMessageBox(GetMsgString(msgId), 0, 1, 1, 0, plat::codepage::K("메시지").c_str(), 280, 120,
                               0);
}
void InvalidateBookingList() {
    if (UIWindow* list = g_windowMgr.GetWindow(kWndSeekPartyList))
        list->Invalidate();
}

void OnBookingRegisterResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const int result = PacketView(packet, length).I16(2);
    if (result == 0) {
        g_gameState.m_partyBookingData.m_registrationTick = plat::TimeMs();
        g_windowMgr.MakeWindow(kWndSeekParty);
        auto* form = dynamic_cast<UISeekPartyMBWnd*>(g_windowMgr.GetWindow(kWndSeekPartyMB));
        if (g_windowMgr.GetWindow(kWndSeekParty) && form) {
            // The advertisement wants the jobs the form sent.
            int16_t jobs[6];
            form->RequestJobs(jobs);
            UISeekPartyWnd::TakeWantedJobs(jobs);
            g_windowMgr.DeleteWindow(kWndSeekPartyMB);
        }
        return;
    }
    ShowBookingBox(result == 2 ? 1941 : 1826);
}

void OnBookingSearchResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    CPartyBookingData& board = g_gameState.m_partyBookingData;
    // A search was answered: new advertisements are held to its criteria from now on.
    board.m_filterActive = 1;
    if (!g_windowMgr.GetWindow(kWndSeekPartyList))
        return;
    if (length <= 5) {
        ShowBookingBox(1827);
        board.m_more = 0;
    } else {
        board.OnSearchResult(packet + 4, length - 4u);
    }
    InvalidateBookingList();
}

void OnBookingDeleteResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    switch (PacketView(packet, length).I16(2)) {
    case 0:
    case 1:
        g_windowMgr.DeleteWindow(kWndSeekParty);
        break;
    case 2:
        ShowBookingBox(1828);
        break;
    case 3:
        ShowBookingBox(1829);
        g_windowMgr.DeleteWindow(kWndSeekParty);
        break;
    default:
        break;
    }
}

void OnBookingAdded(CGameMode&, const uint8_t* packet, uint16_t length) {
    PartyBookingEntry e;
    if (length >= 2 && PartyBookingEntry::Decode(packet + 2, length - 2u, e))
        g_gameState.m_partyBookingData.OnNewEntry(e);
    InvalidateBookingList();
}

void OnBookingUpdated(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    int16_t jobs[6];
    for (size_t i = 0; i < 6; ++i)
        jobs[i] = p.I16(6 + i * 2);
    g_gameState.m_partyBookingData.UpdateJobs(p.I32(2), jobs);
    InvalidateBookingList();
}

void OnBookingDeleted(CGameMode&, const uint8_t* packet, uint16_t length) {
    g_gameState.m_partyBookingData.RemoveEntry(PacketView(packet, length).I32(2));
    InvalidateBookingList();
}

void OnMvpEffect(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const auto id = static_cast<int>(PacketView(packet, length).U32(2));
    if (!mode.m_world)
        return;
    if (static_cast<uint32_t>(id) == g_gameState.m_accountId && mode.m_world->m_player)
        mode.m_world->m_player->SendMsg(nullptr, 36, 0, 0, 0, 0);
    else if (CGameActor* actor = mode.m_world->FindActor(id))
        actor->SendMsg(nullptr, 36, 0, 0, 0, 0);
}

} // namespace

void RegisterCashSearchBookingPacketHandlers(ZonePacketTable& table) {
    table.Set(0x0845, OnCashShopOpen);
    table.Set(0x0a2b, OnCashShopOpen);
    table.Set(0x08d3, OnCashShopPoints);
    table.Set(0x0849, OnCashShopBuyResult);
    table.Set(0x0836, OnStoreSearchResult);
    table.Set(0x0837, OnStoreSearchFailed);
    table.Set(0x01ad, OnArrowMakeList);
    table.Set(0x025a, OnMakeList);
    table.Set(0x01a6, OnPetEggList);
    table.Set(0x09fc, OnPetEvolutionResult);
    table.Set(0x0803, OnBookingRegisterResult);
    table.Set(0x0805, OnBookingSearchResult);
    table.Set(0x0807, OnBookingDeleteResult);
    table.Set(0x0809, OnBookingAdded);
    table.Set(0x080a, OnBookingUpdated);
    table.Set(0x080b, OnBookingDeleted);
    table.Set(0x010c, OnMvpEffect);
}
