// The cash shop opened and its balances and purchase results, the store search's results, the
// party booking board, the making lists, pet eggs and the pet's evolution, and the best player's
// effect.
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "app/StringHelpers.h"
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
#include "state/GameStateCompanions.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateParty.h"
#include "state/GameStateShops.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/windows/partybooking/UISeekPartyMBWnd.h"
#include "ui/windows/partybooking/UISeekPartyWnd.h"
#include "world/World.h"

#include <span>
#include <vector>

namespace {

// Answers server packets for the cash shop, the store search, the making and pet lists, the party
// booking board and a few actor effects. Handlers read fixed offsets through a PacketView, store
// what must outlive the packet in the g_ state objects, and pass the rest to windows or actors as
// numbered messages. Those messages often carry pointers to locals, which are good only during the
// call. The booking handlers share the board in g_partyState and redraw the list window after
// changing it. RegisterCashSearchBookingPacketHandlers binds the ids at the end.
void OnCashShopOpen(CGameMode&, const uint8_t* packet, uint16_t length) {
    // The packet works as a toggle: when the delete reports that a shop window was closed, nothing
    // is opened and no request goes out.
    if (g_windowMgr.DeleteWindow(kWndCashShop))
        return;
    const PacketView p(packet, length);
    // The values at 2 and 6 go to the window with message 120. The request below is sent only when
    // this call returns false.
    if (MakeWindowAndSend(kWndCashShop, 120, static_cast<intptr_t>(p.U32(2)),
                          static_cast<intptr_t>(p.U32(6))))
        return;
    // The request is the id alone at the length the table gives it.
    const uint16_t size = CConnection::GetPacketSize(0x0844);
    // A table size outside 2 to 64 is not used; the request then shrinks to the 2 bytes its id
    // needs. Bytes after the id stay 0.
    std::vector<uint8_t> ask(size >= 2 && size <= 64 ? size : 2, 0);
    {
        // The id 0x0844 goes out low byte first: 0x44, then 0x08.
        ask[0] = 0x44;
        ask[1] = 0x08;
        CVelConnection::GetInstance().SendPacket(static_cast<int>(ask.size()), ask.data());
    }
}

void OnCashShopPoints(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    SendToOpenWindow(kWndCashShop, 122, static_cast<intptr_t>(p.U32(2)), static_cast<intptr_t>(p.U32(6)));
}

// Pairs a server result with the message string to show for it; a msgId of 0 means that no line is
// shown.
struct ResultMsg {
    int result, msgId;
};
constexpr ResultMsg kCashShopBuyMsgs[] = {{0, 0}, {8, 1814}, {9, 1944}, {10, 1945}, {11, 1946}, {12, 1947}};
// Used for results the table does not list: a result of 5, for example, shows string 57.
constexpr int kCashShopBuyFailed = 57;

void OnCashShopBuyResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int result = p.I16(6);
    int msgId = kCashShopBuyFailed;
    for (const ResultMsg& r : kCashShopBuyMsgs)
        if (r.result == result)
            msgId = r.msgId;
    // Results 0 and 8 bring a fresh pair of balances, here at offsets 8 and 12, sent on with the
    // same message 122 that OnCashShopPoints uses. Result 0 then prints nothing, while 8 also
    // prints string 1814.
    if (result == 0 || result == 8)
        SendToOpenWindow(kWndCashShop, 122, static_cast<intptr_t>(p.U32(8)),
                         static_cast<intptr_t>(p.U32(12)));
    if (msgId != 0)
        ShowPacketChatMsg(msgId, {}, kRed, 0, true);
}

/// One 131-byte result entry of 0x0836.
CStoreSearchResult ReadStoreSearchResult(const PacketView& p, size_t at) {
    CStoreSearchResult r;
    r.m_storeId = p.U32(at);
    r.m_accountId = p.U32(at + 4);
    p.Copy(at + 8, r.m_shopName, sizeof r.m_shopName);
    // The window shows the name as a text: it always ends inside its field.
    r.m_shopName[sizeof r.m_shopName - 1] = 0;
    CItemRecord& item = r.m_item;
    item.Clear();
    item.SetItemId(static_cast<int>(p.U16(at + 88)));
    item.m_type = static_cast<int32_t>(p.U8(at + 90));
    // Set by hand, since nothing read from the entry tells whether the item is identified.
    item.m_isIdentified = 1;
    r.m_price = p.U32(at + 91);
    r.m_count = p.U16(at + 95);
    // The count is held twice, in the result and in its item record, and both must agree.
    item.m_count = static_cast<int32_t>(r.m_count);
    item.m_refiningLevel = static_cast<int32_t>(p.U8(at + 97));
    for (size_t c = 0; c < 4; ++c)
        item.m_slot[c] = static_cast<int32_t>(p.U16(at + 98 + 2 * c));
    item.m_optionCount = 0;
    // Five options of 5 bytes start at 106 and end at 131, the length of the entry. Those with id
    // 0 are skipped and the others close up, so the ids 7, 0, 9 fill the first two places and
    // m_optionCount becomes 2.
    for (size_t o = 0; o < 5; ++o) {
        const size_t op = at + 106 + 5 * o;
        if (p.U16(op) == 0)
            continue;
        ItemOption& slot = item.m_options[item.m_optionCount++];
        slot.id = p.I16(op);
        slot.value = p.I16(op + 2);
        slot.param = static_cast<uint8_t>(p.U8(op + 4));
    }
    return r;
}

void OnStoreSearchResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    // Entries start at byte 7, behind the single bytes at 4, 5 and 6. A packet of 269 bytes
    // therefore holds exactly two: 7 + 2 * 131.
    constexpr size_t kHead = 7, kEntry = 131;
    const PacketView p(packet, length);
    UIWindow* search = g_windowMgr.GetWindow(kWndSerachStoreInfo);
    // A non-zero byte 4 begins a new result list. With 0 the entries are added to those already
    // held, so one search can be answered by several packets.
    if (p.U8(4) != 0) {
        if (search)
            search->SendMsg(nullptr, 60, 1, 364, 0, 0);
        g_shopState.m_storeSearchResults.clear();
    }
    // Unlike the list, these two are replaced by every packet, so they reflect the latest one.
    g_shopState.m_storeSearchMore = static_cast<uint8_t>(p.U8(5));
    g_shopState.m_storeSearchLeft = static_cast<int>(p.U8(6));
    // Only whole entries: a short tail is not a result.
    for (size_t at = kHead; at + kEntry <= p.Size(); at += kEntry)
        g_shopState.m_storeSearchResults.push_back(ReadStoreSearchResult(p, at));
    // The window may have been closed by the first message.
    if (UIWindow* again = g_windowMgr.GetWindow(kWndSerachStoreInfo))
        again->SendMsg(nullptr, 60, 1, 161, 0, 0);
}

void OnStoreSearchFailed(CGameMode&, const uint8_t* packet, uint16_t length) {
    SendToOpenWindow(kWndSerachStoreInfo, 60, 1, static_cast<intptr_t>(PacketView(packet, length).U8(2)));
}

// ---- making lists and pets

/// The item ids from `at` to the packet's end, each to the making list (message 31).
void SendMakeItems(UIWindow& list, const PacketView& p, size_t at) {
    // The test needs two whole bytes, so an odd byte at the end is left out.
    for (; at + 2 <= p.Size(); at += 2) {
        // The window gets the address of this local. It must take the id during the message, as
        // the next round has a new one.
        int32_t id = static_cast<int32_t>(p.U16(at));
        list.SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(&id), 0, 0, 0);
    }
}

void OnArrowMakeList(CGameMode&, const uint8_t* packet, uint16_t length) {
    UIWindow* w = g_windowMgr.MakeWindow(kWndMakingArrowList);
    if (!w)
        return;
    w->SendMsg(nullptr, 75, 0, 0, 0, 0);
    SendMakeItems(*w, PacketView(packet, length), 4);
    // This packet has no field for message 34, so a fixed 2 is sent, after the ids. OnMakeList
    // reads the value from offset 4 and sends it ahead of them.
    w->SendMsg(nullptr, 34, 2, 0, 0, 0);
}

void OnMakeList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    UIWindow* w = g_windowMgr.MakeWindow(kWndMakingArrowList);
    if (!w)
        return;
    w->SendMsg(nullptr, 75, 0, 0, 0, 0);
    w->SendMsg(nullptr, 34, static_cast<intptr_t>(p.U16(4)), 0, 0, 0);
    // The ids start at 6 here, not at 4, because the value for message 34 comes before them.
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
        // An index the inventory does not hold is left out. The list may end up empty, yet the
        // window stays open and still gets message 60.
        if (!g_itemState.HasInventoryIndex(index))
            continue;
        CItemRecord egg;
        g_itemState.FindInventoryItemByIndex(egg, index);
        // The name pointer belongs to egg and is good only for this round of the loop; the
        // inventory index goes with it, so the row can be traced back to its item.
        w->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(egg.m_itemName.c_str()), index, 0, 0);
    }
    w->SendMsg(nullptr, 60, 0, 0, 0, 0);
}

void OnPetEvolutionResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const uint32_t result = PacketView(packet, length).U32(2);
    // Results 0 to 5 map in order to strings 2571 to 2576. Result 6 shows no line and resets the
    // pet fields, and anything higher does nothing.
    if (result <= 5)
        ShowPacketChatMsg(2571 + static_cast<int>(result), {}, kRed);
    else if (result == 6)
        g_companionState.ResetPetFields();
}

// ---- the party booking board

/// The recruitment notices are the windows' own boxes: one arriving while another box is open does not
/// take over that box's text.
void ShowBookingBox(int msgId) {
    g_windowMgr.ShowMessageBox(GetMsgString(msgId), 0, 1, 0, 0, BoxTitle(), 280, 120,
                               0);
}
// Does nothing while the list window is closed, so the handlers can call it after any change
// without a test of their own.
void InvalidateBookingList() {
    if (UIWindow* list = g_windowMgr.GetWindow(kWndSeekPartyList))
        list->Invalidate();
}

void OnBookingRegisterResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const int result = PacketView(packet, length).I16(2);
    if (result == 0) {
        g_partyState.m_partyBookingData.m_registrationTick = plat::TimeMs();
        g_windowMgr.MakeWindow(kWndSeekParty);
        // The cast gives null when the form is closed or the window is of another class. The
        // wanted jobs are then left as they are.
        auto* form = dynamic_cast<UISeekPartyMBWnd*>(g_windowMgr.GetWindow(kWndSeekPartyMB));
        if (g_windowMgr.GetWindow(kWndSeekParty) && form) {
            // The advertisement wants the jobs the form sent.
            int16_t jobs[6];
            // The jobs have to be taken before the form is deleted below, since this asks the form
            // itself for them.
            form->RequestJobs(jobs);
            UISeekPartyWnd::TakeWantedJobs(jobs);
            g_windowMgr.DeleteWindow(kWndSeekPartyMB);
        }
        return;
    }
    // Result 2 has its own text; any other non-zero result shares string 1826.
    ShowBookingBox(result == 2 ? 1941 : 1826);
}

void OnBookingSearchResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    CPartyBookingData& board = g_partyState.m_partyBookingData;
    // A search was answered: new advertisements are held to its criteria from now on.
    board.m_filterActive = 1;
    // Without the list window the entries are dropped, though the filter mark above stays set.
    if (!g_windowMgr.GetWindow(kWndSeekPartyList))
        return;
    // Five bytes or fewer count as no result: the box says so and no further page is offered. The
    // test also keeps length - 4u from wrapping below.
    if (length <= 5) {
        ShowBookingBox(1827);
        board.m_more = 0;
    } else {
        board.OnSearchResult(packet + 4, length - 4u);
    }
    InvalidateBookingList();
}

void OnBookingDeleteResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    // Results 0 and 1 close the advertisement without a word, 2 explains and leaves it open, and 3
    // explains and closes it. Other results change nothing.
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
    // The length is tested first because length - 2u is unsigned: a length of 1 would wrap to a
    // huge size.
    if (length >= 2 && PartyBookingEntry::Decode(packet + 2, length - 2u, e))
        g_partyState.m_partyBookingData.OnNewEntry(e);
    InvalidateBookingList();
}

void OnBookingUpdated(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    int16_t jobs[6];
    // Six 16-bit jobs lie at offsets 6 to 17, behind the 32-bit entry id at 2.
    for (size_t i = 0; i < 6; ++i)
        jobs[i] = p.I16(6 + i * 2);
    g_partyState.m_partyBookingData.UpdateJobs(p.I32(2), jobs);
    InvalidateBookingList();
}

void OnBookingDeleted(CGameMode&, const uint8_t* packet, uint16_t length) {
    g_partyState.m_partyBookingData.RemoveEntry(PacketView(packet, length).I32(2));
    InvalidateBookingList();
}

void OnMvpEffect(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const auto id = static_cast<int>(PacketView(packet, length).U32(2));
    if (!mode.m_world)
        return;
    // The player is reached through m_player and not through the actor search. If m_player is
    // null, the search below is still tried with the same id.
    if (static_cast<uint32_t>(id) == g_identityState.m_accountId && mode.m_world->m_player)
        mode.m_world->m_player->SendMsg(nullptr, 36, 0, 0, 0, 0);
    else if (CGameActor* actor = mode.m_world->FindActor(id))
        actor->SendMsg(nullptr, 36, 0, 0, 0, 0);
}

/// 0x01b0: the actor takes a new job to look like (its job look, sex 0).
void OnActorSpriteChange(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (CGameActor* actor = mode.m_world ? mode.m_world->FindActor(static_cast<int>(p.U32(2))) : nullptr)
        actor->SetJobLook(static_cast<int>(p.U32(7)), 0, 0);
}

/// 0x01ab: a value of the actor's, of kind 4 only.
void OnActorStateValue(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Other kinds are dropped before the actor is looked up.
    if (p.I16(6) != 4)
        return;
    if (CGameActor* actor = mode.m_world ? mode.m_world->FindActor(static_cast<int>(p.U32(2))) : nullptr)
        actor->SetStatusValue(static_cast<int>(p.U32(8)));
}

} // namespace

void RegisterCashSearchBookingPacketHandlers(ZonePacketTable& table) {
    // Two ids share this handler, so both toggle the shop window and both must carry their values
    // at offsets 2 and 6.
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
    table.Set(0x01b0, OnActorSpriteChange);
    table.Set(0x01ab, OnActorStateValue);
}
