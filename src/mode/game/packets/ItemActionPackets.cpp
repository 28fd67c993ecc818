// The answers to the player's item actions: putting on and taking off, ammunition, using,
// identifying, inserting cards, refining, upgrading, repairing and producing, with the candidate
// lists some of them offer first; and the small item-window packets the pump takes itself.
#include "actor/Player.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/itemuse/ItemUseEffect.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/refining/UIRefiningWnd.h"
#include "world/World.h"

#include <array>
#include <cstring>

namespace {

// Looks the item up by inventory index and hands back a record of the handler's own. Changing it
// does nothing to the inventory by itself: a handler that edits it must pass it on, through
// UpdateInventoryItem or OnItemEquipped.
CItemRecord Held(int index) {
    CItemRecord r;
    g_itemState.FindInventoryItemByIndex(r, index);
    return r;
}
// An empty name is the mark for "no such item". Each handler that calls Held tests this before it
// acts, because the index comes from the packet and may name nothing in the inventory.
bool Found(const CItemRecord& r) { return !r.m_itemName.empty(); }

// Null without a world as well as without a player in it, so callers need only one test.
CPlayer* Player(CGameMode& mode) { return mode.m_world ? mode.m_world->m_player : nullptr; }

// Stands in for the candidate window when an upgrade, repair or produce list holds no entry.
void NoEntriesBox() {
    g_windowMgr.ShowMessageBox(GetMsgString(424), 0, 1, 1, 0, BoxTitle(), 280, 120,
                               0);
}

/// Puts the inventory item on at the location with its sprite number.
void EquipFound(int index, int location, int sprite) {
    CItemRecord r = Held(index);
    if (!Found(r))
        return;
    // Both fields are set before OnItemEquipped, since this record is all that the equip state is
    // given.
    itemfield::WearState(r) = location;
    itemfield::SpriteNumber(r) = sprite;
    g_equipState.OnItemEquipped(r);
}

// Location 0 takes nothing off. The extra equip locations have a call of their own, which needs no
// index; the index goes only to the ordinary one.
void TakeOffAt(int location, int index) {
    if (location == 0)
        return;
    if (CGameStateEquip::IsExtraEquipLocation(location))
        g_equipState.OnExtraItemUnequipped(location);
    else
        g_equipState.OnItemUnequipped(location, index);
}

// Here 1 means the item was put on, while 0 and 2 are refusals with a chat line. OnEquipResult2
// reads the same bytes but takes 0 as success, so the two cannot share their test.
void OnEquipResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Moves the request time two seconds into the past on every answer, refusals included.
    // Whatever measures the time since the last request then sees at least 2000 ms.
    mode.m_lastEquipReqTime = plat::TimeMs() - 2000;
    const uint32_t result = p.U8(8);
    if (result == 1)
        EquipFound(static_cast<int>(p.U16(2)), static_cast<int>(p.U16(4)), static_cast<int>(p.U16(6)));
    else if (result == 0 || result == 2)
        ShowPacketChatMsg(372, {}, kRed, 6);
}

// Success is 0 and refusal is 1, the reverse of OnEquipResult; any other result changes only the
// request time.
void OnEquipResult2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.m_lastEquipReqTime = plat::TimeMs() - 2000;
    const uint32_t result = p.U8(8);
    if (result == 0)
        EquipFound(static_cast<int>(p.U16(2)), static_cast<int>(p.U16(4)), static_cast<int>(p.U16(6)));
    else if (result == 1)
        ShowPacketChatMsg(1953, {}, kRed, 6);
}

// Any nonzero flag is a success, and zero is passed over without a message. Only the location is
// used, so the index handed to TakeOffAt is 0.
void OnUnequipResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.m_lastUnequipReqTime = plat::TimeMs() - 2000;
    if (p.U8(6) != 0)
        TakeOffAt(static_cast<int>(p.U16(4)), 0);
}

// Success is 0 here, the opposite of OnUnequipResult, and 1 brings the same refusal line as
// OnEquipResult2.
void OnUnequipResult2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.m_lastUnequipReqTime = plat::TimeMs() - 2000;
    const uint32_t result = p.U8(6);
    if (result == 0)
        TakeOffAt(static_cast<int>(p.U16(4)), 0);
    else if (result == 1)
        ShowPacketChatMsg(1953, {}, kRed, 6);
}

// Passes the index on as it came, without looking the item up. It counts as an equip answer, so it
// moves the equip request time too.
void OnAmmoEquipped(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_equipState.SetAmmoIndex(static_cast<int>(p.U16(2)));
    mode.m_lastEquipReqTime = plat::TimeMs() - 2000;
}

/// What a use leaves: the item keeps the remaining amount. A remaining amount above the count held
/// would remove a negative count (adding to the stack): nothing is removed then.
void KeepRemaining(const CItemRecord& r, int remaining) {
    // With 10 held and 7 remaining, 3 are removed. With 10 or 12 remaining, the stack is left
    // alone.
    if (r.m_count > remaining)
        g_itemState.RemoveInventoryItem(r.m_index, r.m_count - remaining);
}

// Index at byte 2, remaining amount at 4, success flag at 6. A failed use or an unknown index
// leaves the inventory as it was.
void OnUseItemResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const CItemRecord r = Held(static_cast<int>(p.U16(2)));
    if (p.U8(6) != 0 && Found(r)) {
        KeepRemaining(r, static_cast<int>(p.U16(4)));
        // The record was taken before the removal, so the id can still be tested when the last one
        // of the stack has just gone.
        if (r.IsIdFrom501To599())
            if (CPlayer* player = Player(mode))
                player->SendMsg(nullptr, 20, 0, 0, 0, 0);
    }
    // Outside the success test on purpose: a failed use must end the wait as well, or the flag
    // would stay set.
    mode.m_isItemUseReplyPending = 0;
}

// This answer names its user, who may be someone else. The pending flag and the inventory are
// touched only when that is the player's own account, but the effect is played for any user whose
// use succeeded.
void OnUseItemResult2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t user = p.U32(6);
    const bool success = p.U8(12) != 0;
    if (user == g_identityState.m_accountId) {
        mode.m_isItemUseReplyPending = 0;
        // Leaving here is enough for a failed use, because the pending flag is already cleared and
        // the effect below needs success too.
        if (!success)
            return;
        const CItemRecord r = Held(static_cast<int>(p.U16(2)));
        if (Found(r))
            KeepRemaining(r, static_cast<int>(p.U16(10)));
    }
    // Works from the packet's values alone, so it also runs for other users, whose items are not
    // in this inventory.
    if (success)
        itemuse::PlayItemUseEffect(mode.m_world, static_cast<int>(p.U16(4)), static_cast<int>(user));
}

/// 0x0177 and 0x017B: the window's list of inventory items by index.
void FillIndexList(CGameMode& mode, const PacketView& p, int windowId) {
    UIWindow* w = g_windowMgr.MakeWindow(windowId);
    if (!w)
        return;
    // The order of messages matters to keep: 75 before the entries, 31 for each item found, 60
    // once after the last. The card window also gets the chosen card's index ahead of its entries.
    w->SendMsg(nullptr, 75, 0, 0, 0, 0);
    if (windowId == kWndItemComposition)
        w->SendMsg(nullptr, 77, mode.m_chosenCardIndex, 0, 0, 0);
    // Two-byte indexes follow a four-byte header, so a 10-byte packet holds (10 - 4) / 2 = 3 of
    // them.
    const size_t n = ItemEntryCount(p.Size(), 4, 2);
    for (size_t i = 0; i < n; ++i) {
        const auto index = static_cast<int>(p.U16(4 + i * 2));
        const CItemRecord r = Held(index);
        // The name pointer belongs to this pass's record and dies with it, so it is good only
        // during the call. Indexes the inventory does not hold are skipped.
        if (Found(r))
            w->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(r.m_itemName.c_str()), index, 0, 0);
    }
    w->SendMsg(nullptr, 60, 0, 0, 0, 0);
}

void OnIdentifyList(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    FillIndexList(mode, PacketView(packet, length), kWndItemIdentify);
}
void OnCardInsertList(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    FillIndexList(mode, PacketView(packet, length), kWndItemComposition);
}

// 0 is success and 1 is failure; other results are ignored. The success line comes before the
// lookup, so it appears even if the item is not found.
void OnIdentifyResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U8(4);
    if (result == 1)
        return ShowPacketChatMsg(492, {}, kRed);
    if (result != 0)
        return;
    ShowPacketChatMsg(491, {}, kCyan);
    CItemRecord r = Held(static_cast<int>(p.U16(2)));
    if (!Found(r))
        return;
    r.m_isIdentified = 1;
    // The lookup gave a separate record, so the new flag reaches the inventory only through this
    // call.
    g_itemState.UpdateInventoryItem(r, true);
}

// The equipment's index is at byte 2 and the card's at 4. Both must be found before either is
// changed, so that a card is not used up for an item that is missing.
void OnCardInsertResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U8(6);
    if (result == 1)
        return ShowPacketChatMsg(494, {}, kRed);
    if (result != 0)
        return;
    ShowPacketChatMsg(493, {}, kCyan);
    CItemRecord equip = Held(static_cast<int>(p.U16(2)));
    const CItemRecord card = Held(static_cast<int>(p.U16(4)));
    if (!Found(equip) || !Found(card))
        return;
    // The card goes into the first empty slot only: {4001, 0, 0, 0} gets its id in the second
    // place. Without the break it would fill all the empty ones.
    for (int& slot : equip.m_slot)
        if (slot == 0) {
            slot = card.GetItemId();
            break;
        }
    g_itemState.RemoveInventoryItem(card.m_index, 1);
    g_itemState.UpdateInventoryItem(equip, true);
}

// The item takes the refining level from the packet whatever the result. After that the result is
// shown in one place only: in the refining window if it is open, otherwise as an effect with a
// chat line.
void OnRefineResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U16(2);
    CItemRecord r = Held(static_cast<int>(p.U16(4)));
    if (Found(r)) {
        r.m_refiningLevel = static_cast<int32_t>(p.U16(6));
        g_itemState.UpdateInventoryItem(r, true);
    }
    if (UIWindow* w = g_windowMgr.GetWindow(kWndRefining)) {
        // Results 0 to 3 become the second argument 3 to 6, so result 2 calls SetState(2, 5).
        // Higher results leave the window as it is.
        if (auto* refining = dynamic_cast<UIRefiningWnd*>(w); refining && result <= 3)
            refining->SetState(2, 3 + static_cast<int>(result));
        return;
    }
    // Effect and message by result: 0 gives effect 154 with message 498, while 1 and 2 share
    // effect 155 but differ in their text. Result 3, which the window accepts, has no entry here
    // and ends at the size test.
    static constexpr std::array<std::pair<int, int>, 3> kNotices{{{154, 498}, {155, 499}, {155, 1537}}};
    if (result >= kNotices.size())
        return;
    if (CPlayer* player = Player(mode))
        player->LaunchEffect(kNotices[result].first, 0, 0, 0, 0);
    ShowPacketChatMsg(kNotices[result].second, {}, kCyan);
}

// Entries are 13 bytes, of which only the first four are used: the signed number at 0 and the one
// at 2, sent in reverse order.
void OnUpgradeList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const size_t n = ItemEntryCount(p.Size(), 4, 13);
    if (n == 0)
        return NoEntriesBox();
    UIWindow* w = g_windowMgr.MakeWindow(kWndWeaponRefine);
    if (!w)
        return;
    for (size_t i = 0; i < n; ++i) {
        const size_t at = 4 + i * 13;
        w->SendMsg(nullptr, 31, static_cast<intptr_t>(p.U16(at + 2)), p.I16(at), 0, 0);
    }
}

void OnUpgradeResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    static constexpr std::array<std::pair<int, uint32_t>, 4> kLines{
        {{911, 0xFFFF00}, {912, 0xCDCD00}, {913, 0xC8C8FF}, {914, 0xC8C8FF}}};
    // Read as unsigned 32 bits, so one comparison before the array access covers every value out
    // of range.
    const uint32_t result = p.U32(2);
    if (result >= kLines.size())
        return;
    // A record made up only for its display name; the inventory is neither searched nor changed.
    CItemRecord r;
    r.SetItemId(static_cast<int>(p.U16(6)));
    r.m_isIdentified = 1;
    ShowPacketChatMsg(kLines[result].first, {r.GetDisplayName()}, kLines[result].second);
}

void OnRepairList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const size_t n = ItemEntryCount(p.Size(), 4, 13);
    if (n == 0)
        return NoEntriesBox();
    // Any window left from an earlier list is deleted first, so these entries go into a new one.
    // OnProduceList does the same.
    g_windowMgr.DeleteWindow(kWndItemRepair);
    UIWindow* w = g_windowMgr.MakeWindow(kWndItemRepair);
    if (!w)
        return;
    for (size_t i = 0; i < n; ++i) {
        // A copy: the window may open a modal box, which reuses the receive buffer.
        std::array<uint8_t, 13> entry{};
        p.Copy(4 + i * 13, entry.data(), entry.size());
        // The window gets the address of a local array that ends with this pass, so it must take
        // what it needs during the call.
        w->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(entry.data()), 0, 0, 0);
    }
}

void OnRepairResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U8(4);
    if (result == 0)
        ShowPacketChatMsg(813, {}, kCyan);
    else if (result == 1)
        ShowPacketChatMsg(814, {}, kRed);
}

// Each entry is 8 bytes, but only its first two are sent to the window.
void OnProduceList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const size_t n = ItemEntryCount(p.Size(), 4, 8);
    if (n == 0)
        return NoEntriesBox();
    g_windowMgr.DeleteWindow(kWndMakeTargetList);
    UIWindow* w = g_windowMgr.MakeWindow(kWndMakeTargetList);
    if (!w)
        return;
    for (size_t i = 0; i < n; ++i)
        w->SendMsg(nullptr, 31, static_cast<intptr_t>(p.U16(4 + i * 8)), 0, 0, 0);
}

void OnProduceResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Indexed by result. Results 0 and 1 use the same effects as a refine; 2 to 7 are the lasting
    // ones, so result 2 is effect 305 and result 7 is 1018.
    static constexpr std::array<int, 8> kEffects{154, 155, 305, 306, 1015, 1016, 1017, 1018};
    const uint32_t result = p.U16(2);
    CPlayer* player = Player(mode);
    if (result >= kEffects.size() || !player)
        return;
    const int effect = kEffects[result];
    // The lasting ones replace the one the player already carries.
    if (result >= 2 && player->HasEffect(effect))
        player->SendMsg(nullptr, 109, effect, 0, 0, 0);
    player->LaunchEffect(effect, 0, 0, 0, 0);
}

void OnMvpItemOverweight(CGameMode&, const uint8_t*, uint16_t) {
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    ShowPacketChatMsg(147, {}, kRed);
}

// ---- the pump's own small cases

void OnExchangeCancelled_00f1(CGameMode& mode, const uint8_t*, uint16_t) {
    mode.m_isExchanging = 0;
    g_shopState.CancelExchange();
}
void OnBargainSaleToolClose(CGameMode&, const uint8_t*, uint16_t) {
    g_windowMgr.DeleteWindow(kWndBargainSaleTool);
}
void OnRefiningOpen(CGameMode&, const uint8_t*, uint16_t) { g_windowMgr.MakeWindow(kWndRefining); }

} // namespace

// Some numbers are paired answers to the same action with opposite result codes, such as 0x00aa
// with 0x08d0 and 0x00ac with 0x08d1. Swapping their handlers would turn successes into refusals.
void RegisterItemActionPacketHandlers(ZonePacketTable& table) {
    table.Set(0x00aa, OnEquipResult);
    table.Set(0x08d0, OnEquipResult2);
    table.Set(0x00ac, OnUnequipResult);
    table.Set(0x08d1, OnUnequipResult2);
    table.Set(0x013c, OnAmmoEquipped);
    table.Set(0x00a8, OnUseItemResult);
    table.Set(0x01c8, OnUseItemResult2);
    table.Set(0x0177, OnIdentifyList);
    table.Set(0x0179, OnIdentifyResult);
    table.Set(0x017b, OnCardInsertList);
    table.Set(0x017d, OnCardInsertResult);
    table.Set(0x0188, OnRefineResult);
    table.Set(0x0221, OnUpgradeList);
    table.Set(0x0223, OnUpgradeResult);
    table.Set(0x01fc, OnRepairList);
    table.Set(0x01fe, OnRepairResult);
    table.Set(0x018d, OnProduceList);
    table.Set(0x018f, OnProduceResult);
    table.Set(0x010d, OnMvpItemOverweight);
    table.Set(0x00f1, OnExchangeCancelled_00f1);
    table.Set(0x09bd, OnBargainSaleToolClose);
    table.Set(0x0aa0, OnRefiningOpen);
}
