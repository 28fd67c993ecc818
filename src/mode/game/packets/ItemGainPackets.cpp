// Single items entering and leaving the inventory (picked up, bought, dropped, sold from the
// player's shop), a party member's find, bound, MVP and untradable items, and items appearing on
// and vanishing from the ground.
#include "actor/Item.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateParty.h"
#include "state/GameStateShops.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kGainColour = 0xFFFF00;
/// What arrows and the other ammunition types are worn at.
constexpr int kAmmoWearState = 0x8000;
/// The untradable-items line is built in a buffer of this size.
constexpr size_t kNoTradeListBytes = 512;

// Ties a packet id to its item layout and to the result code, which the form tables leave out.
struct ItemGetRow {
    uint16_t id;
    const ItemEntryForm* form;
    // 22 in the layouts with a 2-byte location, 24 in those with a 4-byte one.
    uint8_t resultAt;
    uint8_t lastResult; ///< results above it are not handled
    bool newItemMark;   ///< the newer layouts mark the item new and tell the menu icon
};

// clang-format off
constexpr ItemGetRow kItemGets[] = {
    {0x00A0, &itemform::Get00A0, 22, 6, false},  // OnItemGet
    {0x029A, &itemform::Get029A, 22, 6, false},  // OnItemGet2
    {0x02D4, &itemform::Get02D4, 22, 7, true},   // OnItemGet3
    {0x0990, &itemform::Get0990, 24, 8, true},   // OnItemGet4
    {0x0A0C, &itemform::Get0A0C, 24, 7, true},   // OnItemGet5
    {0x0A37, &itemform::Get0A37, 24, 8, true},   // OnItemGet6
};
// clang-format on

bool IsAmmoType(int type) { return type == 10 || type == 16 || type == 17 || type == 19; }
// Accepts 4, 5, 8, 9 and 11 to 15. OnItemGet keeps the location of these types when an existing
// entry is updated.
bool IsEquipmentTypeForGain(int type) {
    return type >= 4 && type <= 15 && type != 6 && type != 7 && type != 10;
}

// Called before a drop or a stack update changes the inventory; does nothing while no exchange is
// open.
void CancelOpenExchange(CGameMode& mode) {
    if (!mode.m_isExchanging)
        return;
    mode.m_isExchanging = 0;
    g_shopState.CancelExchange();
}

// The count is passed apart from the record because an updated stack carries its new total, while
// the player should see only what was gained.
void ShowObtained(const CItemRecord& r, int shownCount) {
    ShowPacketChatMsg(153, {r.GetDisplayName(), shownCount}, kGainColour, 5);
    if (UIWindow* w = g_windowMgr.MakeWindow(kWndNotifyItemObtain)) {
        w->SendMsg(nullptr, 76, r.m_isIdentified, 0, 0, 0);
        // The name pointer and the record pointer below refer to the caller's record, which is a
        // local of OnItemGet, so they are valid only while that call runs.
        w->SendMsg(nullptr, 36, 0, shownCount, reinterpret_cast<intptr_t>(r.m_itemName.c_str()), 0);
        w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
    }
}

// Results 1 and 6 use the default message 53; 0 and 3 never arrive here. The table's lastResult
// limits the rest: 8 comes only from 0x0990 and 0x0A37.
void ShowGetFailure(uint32_t result) {
    int msg = 53;
    switch (result) {
    case 2:
        msg = 52;
        break;
    case 4:
        msg = 220;
        break;
    case 5:
        msg = 279;
        break;
    case 7:
        msg = 1418;
        break;
    case 8:
        msg = 3022;
        break;
    default:
        break;
    }
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    ShowPacketChatMsg(msg, {}, kRed);
}

// Result 0 adds a new entry, 3 replaces an existing one, and the others up to the layout's limit
// report a failure.
void OnItemGet(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint16_t id = static_cast<uint16_t>(p.U16(0));
    const ItemGetRow* row = nullptr;
    for (const ItemGetRow& r : kItemGets)
        if (r.id == id)
            row = &r;
    if (!row)
        return;
    // Cleared before the result is looked at, so a refused pickup also ends the pending requests.
    mode.m_pickupRequestIds.clear();
    const uint32_t result = p.U8(row->resultAt);
    // A result beyond the layout's range is dropped without a message.
    if (result > row->lastResult)
        return;
    if (result != 0 && result != 3)
        return ShowGetFailure(result);
    CItemRecord r;
    ReadItemEntry(*row->form, p, 0, r);
    // The item-obtained tables have no wear state row, so ammunition gets its value here, before
    // the record enters the inventory.
    if (IsAmmoType(r.m_type))
        itemfield::WearState(r) = kAmmoWearState;
    if (row->newItemMark)
        itemfield::IsNewItem(r) = 1;
    if (result == 0) {
        g_itemState.AddInventoryItem(r, true);
        ShowObtained(r, r.m_count);
    } else {
        // Other types must not keep a wearing location when the record replaces the held entry.
        if (!IsEquipmentTypeForGain(r.m_type))
            r.m_location = 0;
        CItemRecord held;
        // The old entry has to be looked up before UpdateInventoryItem replaces it. With 10 held
        // and a packet count of 15, 5 is shown; with no entry held, the whole count is.
        g_itemState.FindInventoryItemByIndex(held, r.m_index);
        const int shown = held.m_itemName.empty() ? r.m_count : r.m_count - held.m_count;
        ShowObtained(r, shown);
        CancelOpenExchange(mode);
        g_itemState.UpdateInventoryItem(r, true);
    }
    // Sent only after the inventory holds the item, for both added and updated entries.
    if (row->newItemMark)
        if (UIWindow* w = g_windowMgr.GetWindow(kWndMenuIcon))
            w->SendMsg(nullptr, 6, 263, 171, 1, 0);
}

/// The inventory entry of an index, or a cleared record (empty item id) when there is none.
CItemRecord Held(int index) {
    CItemRecord r;
    g_itemState.FindInventoryItemByIndex(r, index);
    return r;
}

// Ends an open exchange first, then takes the dropped count off the stack if the index is known.
void OnItemDropResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CancelOpenExchange(mode);
    const auto index = static_cast<int>(p.U16(2));
    // Read as signed, so a count such as 0xFFFF becomes -1 and fails the test below.
    const int count = p.I16(4);
    const CItemRecord held = Held(index);
    // A count of 0 or below removes nothing (a negative one would add to the stack).
    if (!held.m_itemName.empty() && count > 0) {
        ShowPacketChatMsg(1609, {held.GetDisplayName(), count}, kGainColour, 5);
        g_itemState.RemoveInventoryItem(index, count);
    }
    // Reset on every path, even when nothing was removed, so the pending state cannot outlast the
    // answer.
    mode.m_isItemDropPending = 0;
}

void OnVendingItemSold(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const auto index = static_cast<int>(p.U16(2));
    const int count = p.I16(4);
    // Multiplied in 64 bits: 30000 pieces at 1000000 each make 30000000000, which does not fit 32
    // bits.
    const int64_t total = static_cast<int64_t>(count) * static_cast<int64_t>(p.U32(6));
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    // The name is looked up before the removal below, since selling the last piece may leave no
    // entry to name. The line appears for any count, while only a positive one changes the
    // inventory.
    ShowPacketChatMsg(1746, {Held(index).GetDisplayName(), count, static_cast<long long>(total)}, 0xFFFF64);
    if (count > 0)
        g_itemState.RemoveInventoryItem(index, count);
}

void OnPartyItemGet(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const auto account = static_cast<int>(p.U32(2));
    // The player's own gains are announced by OnItemGet, so they are left out here.
    if (static_cast<uint32_t>(account) == g_identityState.m_accountId)
        return;
    CPartyMemberInfo member;
    g_partyState.FindPartyMemberById(member, account);
    // An account that is not in the party list leaves the member invalid, and the packet is
    // ignored.
    if (!member.m_bValid)
        return;
    // A temporary record, filled only so that GetDisplayName can build the chat name; it never
    // enters the inventory.
    CItemRecord r;
    r.SetItemId(static_cast<int>(p.U16(6)));
    r.m_isIdentified = static_cast<uint8_t>(p.U8(8));
    r.m_isDamaged = static_cast<uint8_t>(p.U8(9));
    r.m_refiningLevel = static_cast<int32_t>(p.U8(10));
    for (int i = 0; i < 4; ++i)
        r.SetCard(static_cast<int>(p.U16(11 + static_cast<size_t>(i) * 2)), i);
    r.m_location = static_cast<int32_t>(p.U16(19));
    r.m_type = static_cast<int32_t>(p.U8(21));
    ShowPacketChatMsg(1276, {member.m_strName, r.GetDisplayName()}, kGainColour, 8);
}

void OnItemBound(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const CItemRecord held = Held(static_cast<int>(p.U16(2)));
    if (!held.m_itemName.empty())
        ShowPacketChatMsg(1328, {held.GetDisplayName()}, 0x6EFFFF);
}

void OnMvpItem(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CItemRecord r;
    r.SetItemId(static_cast<int>(p.U16(2)));
    // Only the item id is read from the packet, so the flag is set by hand.
    r.m_isIdentified = 1;
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    // The name stands between two separate message strings, not in a placeholder of one.
    ShowPacketChatLine(std::string(GetMsgString(143)) + r.GetDisplayName() + GetMsgString(144), kGainColour);
}

void OnNoTradeItems(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    std::string list;
    // A 4-byte header followed by 2-byte item ids: a packet of 10 bytes lists 3 items.
    const size_t n = ItemEntryCount(p.Size(), 4, 2);
    // Ends at the first name that does not fit, even if a later one is shorter: 508 characters
    // plus a piece of 10 and the terminator make 519, above 512.
    for (size_t i = 0; i < n; ++i) {
        const char* name = FindItemDesc(static_cast<int>(p.U16(4 + i * 2))).identifiedName;
        // The separator is part of the piece, so the length test counts it too. A null name
        // becomes an empty string, as std::string cannot be built from null.
        const std::string piece = (list.empty() ? "" : ", ") + std::string(name ? name : "");
        // Only whole names: the list stops at the last one that fits with its terminator.
        if (list.size() + piece.size() + 1 > kNoTradeListBytes)
            break;
        list += piece;
    }
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    // The line keeps the whole list with the message's words around it; the chat wraps it.
    SendPacketChatLine(FormatPacketMsg(2087, {list}), kRed,
                       {.maxBytes = kNoTradeListBytes + kPacketChatLineBytes});
}

/// 0x009D lies on the ground, 0x009E and 0x084B fall onto it.
void PlaceGroundItem(CGameMode& mode, uint32_t objectId, const GROUNDITEM_INFO& info) {
    CWorld* world = mode.m_world;
    if (!world)
        return;
    // An object id that is already on the ground reuses its item, so a repeated packet refreshes
    // it and adds no second one.
    CItem* item = world->FindGroundItem(objectId);
    if (!item) {
        // The same pointer goes into both world lists, so a removal has to take it out of both.
        item = new CItem;
        world->m_itemList.push_back(item);
        world->m_objectList.push_back(item);
    }
    // The info belongs to the caller's stack and is valid only during this call.
    item->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
}

/// Where each ground-item packet keeps its fields; all carry the object id at 2 and the item id at 6.
struct GroundLayout {
    uint16_t id;
    uint8_t identified, x, y, subX, subY, count;
    bool falling;
    uint8_t type = 0; ///< 0: the packet carries no item type
};
// clang-format off
constexpr GroundLayout kGroundLayouts[] = {
    {0x009D, 8, 9, 11, 15, 16, 13, false},     // OnGroundItemEntry
    {0x009E, 8, 9, 11, 13, 14, 15, true},      // OnGroundItemDrop
    {0x084B, 10, 11, 13, 15, 16, 17, true, 8}, // OnGroundItemDrop2
};
// clang-format on

void OnGroundItem(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint16_t id = static_cast<uint16_t>(p.U16(0));
    for (const GroundLayout& l : kGroundLayouts) {
        if (l.id != id)
            continue;
        GROUNDITEM_INFO info;
        // The id is kept as decimal text, so 501 becomes "501"; the size argument keeps it inside
        // the buffer.
        std::snprintf(info.itemId, sizeof info.itemId, "%u", p.U16(6));
        info.serverId = static_cast<int32_t>(p.U32(2));
        info.identified = static_cast<uint8_t>(p.U8(l.identified));
        info.cellX = p.I16(l.x);
        info.cellY = p.I16(l.y);
        info.subX = static_cast<int32_t>(p.U8(l.subX));
        info.subY = static_cast<int32_t>(p.U8(l.subY));
        info.amount = p.I16(l.count);
        info.dropFlag = l.falling ? 1 : 0;
        // Offset 0 can stand for "no type" because the packet id always lies there.
        info.itemType = l.type ? p.I16(l.type) : 0;
        PlaceGroundItem(mode, p.U32(2), info);
        return;
    }
}

void OnGroundItemVanish(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    // Without a world there is no item to remove, but the id still leaves the mode's list.
    if (mode.m_world)
        mode.m_world->RemoveGroundItem(id);
    mode.RemoveListedId(static_cast<int>(id));
}

} // namespace

// The item and ground handlers each serve several ids and find the layout again by id. Registering
// from the same tables means a new row is both registered and decoded.
void RegisterItemGainPacketHandlers(ZonePacketTable& table) {
    for (const ItemGetRow& r : kItemGets)
        table.Set(r.id, OnItemGet);
    table.Set(0x00af, OnItemDropResult);
    table.Set(0x081c, OnVendingItemSold);
    table.Set(0x02b8, OnPartyItemGet);
    table.Set(0x02d3, OnItemBound);
    table.Set(0x010a, OnMvpItem);
    table.Set(0x08b1, OnNoTradeItems);
    for (const GroundLayout& l : kGroundLayouts)
        table.Set(l.id, OnGroundItem);
    table.Set(0x00a1, OnGroundItemVanish);
}
