// The player's inventory and equipment lists, the storage lists, another character's equipment for
// the view window, the answers to equipping and taking off, deleted and rented items, and the
// storage and cart counts.
#include "Contents/PetEvolution/PetEvolutionMgr.h"
#include "data/tables/ItemTables.h"
#include "mode/LoginPackets.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "mode/game/requests/RequestPackets.h"
#include "platform/time/Time.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/storage/ItemStoreWnds.h"

#include <iterator>

namespace {

// One handler serves the list packets: it looks the packet's id up in a table of rows and passes
// the row to the reader for its kind, the row giving the entry layout, the offset of the first
// entry and the switches. A reader decodes entry after entry into a reused record, hands it to the
// item or equipment state and refreshes the windows once the loop is done. The inventory,
// equipment and view readers empty what they replace first, while the cart and storage readers
// just add. The remaining handlers apply single changes to the same state, sometimes to the pet,
// mail and exchange state too.
constexpr int kWndItemStore = UIItemStoreWnd::kWindowId;
constexpr uint8_t kTitledHeader = 28;
constexpr uint32_t kYellowText = 0x00FFFF;

// The value picks the reader in OnItemListPacket. That switch has no default, so a kind added here
// without a case there would have its packets dropped without a word.
enum class ListKind : uint8_t { Normal, Equip, Storage, Cart, View };

/// One list packet: its entry form, the bytes before the entries and what the list replaces.
struct ItemListRow {
    // Must be unique in the table: RowOf stops at the first match, and a second row with the same
    // id would not be reached.
    uint16_t id;
    const ItemEntryForm* form;
    ListKind kind;
    // Offset of the first entry, which also tells the storage reader whether a title is present: 4
    // bytes and a 24-byte name make 28. The view lists start at 45, behind the name at 4 and the
    // values at 28 to 44.
    uint8_t header;
    /// Equipment: the extra slots are emptied too and items worn there go to them.
    bool extraSlots = true;
    /// Equipment: a pet egg whose pet is out may switch auto feeding off.
    bool autoFeedCheck = false;
    /// Storage: the storage window is told of each entry.
    bool notify = false;
};

// clang-format off
constexpr ItemListRow kLists[] = {
    {0x00A3, &itemform::E10,     ListKind::Normal,  4},  // OnItemListBasic
    {0x01EE, &itemform::E18,     ListKind::Normal,  4},  // OnItemListOld
    {0x02E8, &itemform::E22b,    ListKind::Normal,  4},  // OnItemListOld2
    {0x0900, &itemform::E22,     ListKind::Normal,  4},  // OnItemList
    {0x0991, &itemform::E24,     ListKind::Normal,  4},  // OnItemList2
    {0x00A4, &itemform::Equip20, ListKind::Equip,   4, false},  // OnEquipList20
    {0x0295, &itemform::Equip24, ListKind::Equip,   4, false},  // OnEquipList24
    {0x02D0, &itemform::Equip28, ListKind::Equip,   4},  // OnEquipList28
    {0x0901, &itemform::E27,     ListKind::Equip,   4},  // OnEquipList
    {0x0992, &itemform::E31,     ListKind::Equip,   4, true, true},  // OnEquipList2
    {0x0A0D, &itemform::E57,     ListKind::Equip,   4, true, true},  // OnEquipList3
    {0x09D2, &itemform::E24,     ListKind::Storage, 28, true, false, false},  // OnStorageNormalItemList
    {0x0A11, &itemform::E57,     ListKind::Storage, 28, true, false, true},   // OnStorageEquipList
    {0x09D3, &itemform::E31,     ListKind::Storage, 28, true, false, true},   // OnStorageItemList
    {0x00A5, &itemform::E10,     ListKind::Storage, 4},   // OnStorageStackList
    {0x01F0, &itemform::E18,     ListKind::Storage, 4},   // OnStorageItemList2
    {0x02EA, &itemform::E22b,    ListKind::Storage, 4},   // OnStorageItemList3
    {0x0904, &itemform::E22,     ListKind::Storage, 4},   // OnStorageItemList4
    {0x0975, &itemform::E22,     ListKind::Storage, 28},  // OnStorageItemList5
    {0x0995, &itemform::E24,     ListKind::Storage, 28},  // OnStorageItemList6
    {0x00A6, &itemform::Equip20, ListKind::Storage, 4},   // OnStorageEquipListShort
    {0x0296, &itemform::Equip24, ListKind::Storage, 4},   // OnStorageEquipList2
    {0x02D1, &itemform::Equip28, ListKind::Storage, 4},   // OnStorageEquipList3
    {0x0905, &itemform::E27,     ListKind::Storage, 4},   // OnStorageEquipList4
    {0x0976, &itemform::E27,     ListKind::Storage, 28},  // OnStorageEquipList5
    {0x0996, &itemform::E31,     ListKind::Storage, 28},  // OnStorageEquipList6
    {0x0A10, &itemform::E57,     ListKind::Storage, 28},  // OnStorageEquipList7
    {0x0123, &itemform::E10,     ListKind::Cart,    4},   // OnCartListS10
    {0x01EF, &itemform::E18,     ListKind::Cart,    4},   // OnCartListS18
    {0x02E9, &itemform::E22b,    ListKind::Cart,    4},   // OnCartListS22
    {0x0902, &itemform::E22,     ListKind::Cart,    4},   // OnCartListS22b
    {0x0993, &itemform::E24,     ListKind::Cart,    4},   // OnCartListS24
    {0x0122, &itemform::Equip20, ListKind::Cart,    4},   // OnCartListE20
    {0x0297, &itemform::Equip24, ListKind::Cart,    4},   // OnCartListE24
    {0x02D2, &itemform::Equip28, ListKind::Cart,    4},   // OnCartListE28
    {0x0903, &itemform::E27,     ListKind::Cart,    4},   // OnCartListE27
    {0x0994, &itemform::E31,     ListKind::Cart,    4},   // OnCartListE31
    {0x0A0F, &itemform::E57,     ListKind::Cart,    4},   // OnCartListE57
    {0x02D7, &itemform::Equip28, ListKind::View,    45},  // OnViewEquip28
    {0x0859, &itemform::Equip28, ListKind::View,    45},  // OnViewEquip28
    {0x0906, &itemform::E27,     ListKind::View,    45},  // OnViewEquip
    {0x0997, &itemform::E31,     ListKind::View,    45},  // OnViewEquip31
    {0x0A2D, &itemform::E57,     ListKind::View,    45, true, true},  // OnViewEquip57
};
// clang-format on

const ItemListRow* RowOf(uint16_t id) {
    for (const ItemListRow& r : kLists)
        if (r.id == id)
            return &r;
    // The caller ignores the packet on null. Registration walks the same rows, so an id bound
    // through them is found.
    return nullptr;
}

/// Normal items carry no location, damage or refine, whatever the layout's bytes say.
void AsNormalItem(CItemRecord& r) {
    // Has to follow ReadItemEntry, since decoding the next entry into the same record can fill
    // these fields again.
    r.m_location = 0;
    r.m_isDamaged = 0;
    r.m_refiningLevel = 0;
}

// For a pet egg the damaged field doubles as the mark that its pet is out, so both tests are
// needed: on other items the same field means damage.
bool IsActivePetEgg(const CItemRecord& r) {
    return CGameStateCompanions::IsPetEggItem(r.GetItemId()) && r.m_isDamaged != 0;
}

// Finds the egg through m_petEggIndex and not through a parameter, so a caller has to set that
// index first.
void CheckPetAutoFeed() {
    CItemRecord egg;
    g_itemState.FindInventoryItemByIndex(egg, g_companionState.m_petEggIndex);
    // Without an evolution manager the egg counts as one that does not feed itself, so auto
    // feeding that is on gets switched off.
    const bool autoFeeds = g_petEvolutionMgr && g_petEvolutionMgr->IsAutoFeedingPet(egg.GetItemId());
    // The server stops feeding the pet of an egg that cannot feed itself.
    if (!autoFeeds && g_companionState.m_petAutoFeed == 1)
        SendPetAutoFeedConfig(0);
}

// Files one decoded item by where it is worn: nowhere means the inventory, otherwise the extra or
// the ordinary slots.
void PutEquipment(const ItemListRow& row, const CItemRecord& r) {
    const int worn = itemfield::WearState(r);
    if (worn == 0) {
        g_itemState.AddInventoryItem(r, false);
        g_itemState.UpdateInventoryItem(r, false);
    } else if (row.extraSlots && CGameStateEquip::IsExtraEquipLocation(worn)) {
        g_equipState.SetExtraEquipItem(r);
    } else {
        // Also takes an item with an extra location when the row has extraSlots off, as the
        // Equip20 and Equip24 lists do.
        g_equipState.SetEquipItem(r);
    }
}

void ReadNormalList(const ItemListRow& row, const PacketView& p) {
    // Emptying first makes the packet the complete list: an item it does not name is gone
    // afterwards, and a packet without entries leaves no normal items.
    g_itemState.RemoveNormalItems();
    const size_t n = ItemEntryCount(p.Size(), row.header, row.form->size);
    CItemRecord r;
    for (size_t i = 0; i < n; ++i) {
        // Entries lie back to back after the header. With a header of 4 and entries of, say, 10
        // bytes, entry 2 starts at 4 + 2 * 10 = 24.
        ReadItemEntry(*row.form, p, row.header + i * row.form->size, r);
        AsNormalItem(r);
        g_itemState.UpdateInventoryItem(r, false);
    }
    g_windowMgr.NotifyItemListChanged();
}

void ReadEquipList(const ItemListRow& row, const PacketView& p) {
    g_itemState.RemoveEquipmentItems();
    // Worn items are kept apart from the inventory, so both places have to be emptied, or an item
    // taken off since the last list would still show in its slot.
    g_equipState.ClearEquipment();
    if (row.extraSlots)
        g_equipState.ClearExtraEquipment();
    const size_t n = ItemEntryCount(p.Size(), row.header, row.form->size);
    CItemRecord r;
    for (size_t i = 0; i < n; ++i) {
        ReadItemEntry(*row.form, p, row.header + i * row.form->size, r);
        // Judged from the decoded record before it is filed, so an egg is noticed whether it goes
        // to the inventory or to a slot.
        const bool egg = IsActivePetEgg(r);
        if (egg)
            g_companionState.m_petEggIndex = r.m_index;
        // Comes before the auto feed check, which looks the egg up in the inventory by index and
        // would miss one not filed yet.
        PutEquipment(row, r);
        if (egg && row.autoFeedCheck)
            CheckPetAutoFeed();
    }
    g_windowMgr.NotifyItemListChanged();
}

void ReadCartList(const ItemListRow& row, const PacketView& p) {
    // Nothing is emptied here. Normal items and equipment of the cart come under different ids and
    // end up in the same cart, so clearing it would lose whichever part arrived first.
    const size_t n = ItemEntryCount(p.Size(), row.header, row.form->size);
    CItemRecord r;
    for (size_t i = 0; i < n; ++i) {
        ReadItemEntry(*row.form, p, row.header + i * row.form->size, r);
        g_itemState.AddCartItem(r);
    }
    g_itemState.RefreshCartWnd();
}

void ReadStorageList(const ItemListRow& row, const PacketView& p) {
    // Obtained before the entries are read, because rows with notify on tell the storage window of
    // them as they are added. A null window merely skips the title, as the cast of null gives
    // null.
    UIWindow* window = g_windowMgr.MakeWindow(kWndItemStore);
    // The lists with a head of 28 bytes name the storage in 24 bytes (no terminator when full);
    // an empty name leaves the title as it is.
    if (row.header == kTitledHeader && p.U8(4) != 0)
        if (auto* store = dynamic_cast<UIItemStoreWnd*>(window); store && store->m_title)
            store->m_title->SetTextFit(p.Text(4, 24).c_str());
    const size_t n = ItemEntryCount(p.Size(), row.header, row.form->size);
    CItemRecord r;
    for (size_t i = 0; i < n; ++i) {
        // Both sorts of storage list share this reader and the form tells them apart: without
        // countOne the entry is treated as a normal item, with it the location, damage and refine
        // are kept.
        ReadItemEntry(*row.form, p, row.header + i * row.form->size, r);
        if (!row.form->countOne)
            AsNormalItem(r);
        g_itemState.AddStorageItem(r, row.notify);
    }
    g_itemState.RefreshStorageWnd();
}

void ReadViewList(const ItemListRow& row, const PacketView& p) {
    // Only worn slots are filled below, so without these two calls a slot the new character leaves
    // empty would still show the item of the one viewed before.
    g_equipState.ClearViewedEquipment();
    g_equipState.ClearViewedExtraEquipment();
    const size_t n = ItemEntryCount(p.Size(), row.header, row.form->size);
    CItemRecord r;
    for (size_t i = 0; i < n; ++i) {
        ReadItemEntry(*row.form, p, row.header + i * row.form->size, r);
        if (row.autoFeedCheck && IsActivePetEgg(r)) {
            g_companionState.m_petEggIndex = r.m_index;
            CheckPetAutoFeed();
        }
        const int worn = itemfield::WearState(r);
        // An item worn nowhere has no slot to appear in.
        if (worn == 0)
            continue;
        if (CGameStateEquip::IsExtraEquipLocation(worn))
            g_equipState.SetViewedExtraEquipItem(r);
        else
            g_equipState.SetViewedEquipItem(r);
    }
    if (row.autoFeedCheck)
        g_windowMgr.NotifyItemListChanged();
    g_equipState.m_viewedCharName = p.Text(4, 24);
    // The order the view window reads them in.
    constexpr int kOffsets[] = {28, 44, 30, 32, 34, 36, 42, 40, 38};
    // Offset 44 is read as a single unsigned byte, the others as signed 16-bit values. The
    // position in the array is the index stored: value 0 comes from 28, value 1 from byte 44,
    // value 2 from 30.
    for (size_t i = 0; i < std::size(kOffsets); ++i)
        g_equipState.m_viewedCharValues[i] = kOffsets[i] == 44 ? static_cast<int>(p.U8(44)) : p.I16(kOffsets[i]);
    // A second view while the window is open closes it.
    if (!g_windowMgr.DeleteWindow(kWndViewEquip))
        g_windowMgr.MakeWindow(kWndViewEquip);
}

void OnItemListPacket(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The id is read back from the packet because the rows share this handler, which is not told
    // which id it was called for.
    const ItemListRow* row = RowOf(static_cast<uint16_t>(p.U16(0)));
    if (!row)
        return;
    switch (row->kind) {
    case ListKind::Normal:
        return ReadNormalList(*row, p);
    case ListKind::Equip:
        return ReadEquipList(*row, p);
    case ListKind::Storage:
        return ReadStorageList(*row, p);
    case ListKind::Cart:
        return ReadCartList(*row, p);
    case ListKind::View:
        return ReadViewList(*row, p);
    }
}

/// 0x0908: the extra flag is set when the value is 0.
void OnItemTabFlag(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CItemRecord r;
    g_itemState.FindInventoryItemByIndex(r, static_cast<int>(p.U16(2)));
    // An empty name is how a failed lookup shows; going on would store a blank record in the
    // inventory.
    if (r.m_itemName.empty())
        return;
    itemfield::ExtraFlag(r) = p.U8(4) == 0 ? 1 : 0;
    // The record is a local copy, so the new flag reaches the inventory through this call.
    g_itemState.UpdateInventoryItem(r, true);
}

void OnStorageCount(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // MakeWindow, not GetWindow: the count by itself is enough to bring up the storage window,
    // whereas the cart numbers in OnCartInfo go only to a window already open.
    if (UIWindow* w = g_windowMgr.MakeWindow(kWndItemStore))
        w->SendMsg(nullptr, 55, p.I16(2), p.I16(4), 0, 0);
}

void OnCartInfo(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    auto& v = g_itemState.m_cartValues;
    v[0] = p.I16(2);
    v[1] = p.I16(4);
    // The last two numbers are kept at a tenth of what is sent, dropping the remainder: 12345
    // becomes 1234. Dividing before the cast keeps even the largest input, 4294967295, inside an
    // int.
    v[2] = static_cast<int>(p.U32(6) / 10);
    v[3] = static_cast<int>(p.U32(10) / 10);
    // The message carries only zeros, so the values have to be stored before it is sent.
    if (UIWindow* w = g_windowMgr.GetWindow(kWndMerchantItem))
        w->SendMsg(nullptr, 55, 0, 0, 0, 0);
}

/// 0x0999: index, location, look value, result.
void OnEquipAck(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Dating the last request 2000 ms back, whatever the result, makes it look that old to a check
    // on the elapsed time, so the answer ends the wait.
    mode.m_lastEquipReqTime = plat::TimeMs() - 2000;
    const uint32_t result = p.U8(10);
    if (result == 1)
        return ShowPacketChatMsg(1953, {}, kRed, 6);
    if (result == 2)
        return ShowPacketChatMsg(372, {}, kRed, 6);
    // Results other than 0, 1 and 2 change nothing and show no line.
    if (result != 0)
        return;
    CItemRecord r;
    g_itemState.FindInventoryItemByIndex(r, static_cast<int>(p.U16(2)));
    if (r.m_itemName.empty())
        return;
    // The look and the location come from the answer and are written into the copy first, since
    // OnItemEquipped takes the finished record.
    itemfield::SpriteNumber(r) = static_cast<int32_t>(p.U16(8));
    itemfield::WearState(r) = static_cast<int32_t>(p.U32(4));
    g_equipState.OnItemEquipped(r);
}

/// 0x099A: index, location, result.
void OnTakeOffAck(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.m_lastUnequipReqTime = plat::TimeMs() - 2000;
    const uint32_t result = p.U8(8);
    if (result == 1)
        return ShowPacketChatMsg(1953, {}, kRed, 6);
    const auto location = static_cast<int>(p.U32(4));
    // A location of 0 names no slot, so there is nothing to empty even when the result says
    // success.
    if (result != 0 || location == 0)
        return;
    // An extra slot is identified by its location alone; an ordinary one is emptied with the
    // inventory index as well.
    if (CGameStateEquip::IsExtraEquipLocation(location))
        g_equipState.OnExtraItemUnequipped(location);
    else
        g_equipState.OnItemUnequipped(location, static_cast<int>(p.U16(2)));
}

void OnItemDeleted(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // A mail being composed and a running exchange are both called off before the count changes,
    // so neither goes on with items the inventory may no longer hold.
    if (g_windowMgr.GetWindow(kWndZizozCompose)) {
        ShowPacketChatMsg(2734, {}, 0x64FFFF);
        mode.SendMsg(modemsg::kMailRequest0A03, 0, 0, 0, 0);
        g_windowMgr.DeleteWindow(kWndZizozCompose);
    }
    if (mode.m_isExchanging) {
        mode.m_isExchanging = 0;
        g_shopState.CancelExchange();
    }
    const auto index = static_cast<int>(p.U16(4));
    g_itemState.RemoveInventoryItem(index, static_cast<int>(p.U16(6)));
    mode.m_isItemDropPending = 0;
    mode.m_isStoreQueryReady = 1;
    // A pet job of -1 means there is no pet, which keeps a leftover egg index from matching. When
    // the egg of the present pet is removed, the pet's fields go with it.
    if (g_companionState.m_petJob != -1 && index == g_companionState.m_petEggIndex)
        g_companionState.ResetPetFields();
}

// A missing name becomes an empty string, because building a std::string from a null pointer is
// undefined.
std::string ItemName(int itemId) {
    const char* name = FindItemDesc(itemId).identifiedName;
    return name ? name : "";
}

void ShowYellowLine(const std::string& text) {
    // Lines 1 and 19 both: the main chat and the detached chat windows.
    ShowPacketChatLine(text, kYellowText, 0, true);
    // The message passes a bare pointer into the caller's string, which is good only until this
    // call returns.
    g_windowMgr.SendMsg(19, reinterpret_cast<intptr_t>(text.c_str()), kYellowText, 0, 0);
}

void OnRentalExpired(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_itemState.RemoveInventoryItem(static_cast<int>(p.U16(2)), 1);
    // The name is looked up from the item id in the packet, so it does not matter that the
    // inventory entry has just been removed.
    ShowYellowLine(FormatPacketMsg(1258, {ItemName(static_cast<int>(p.U16(4)))}));
}

void OnRentalTime(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const std::string name = ItemName(static_cast<int>(p.U16(2)));
    const uint32_t seconds = p.U32(4);
    // Whole minutes, rounded down: 59 seconds give 0 and are shown as seconds, 119 give 1, and 120
    // give 2.
    const uint32_t minutes = seconds / 60;
    ShowYellowLine(minutes != 0 ? FormatPacketMsg(1256, {name, minutes})
                                : FormatPacketMsg(1270, {name, seconds}));
    // From 60 to 119 seconds this second line follows the one with the time left.
    if (minutes == 1)
        ShowYellowLine(FormatPacketMsg(1257, {name}));
}

} // namespace

// A new list layout needs just a row in kLists, as the loop binds it; the packets below it have
// handlers of their own and are bound one by one.
void RegisterItemListPacketHandlers(ZonePacketTable& table) {
    for (const ItemListRow& r : kLists)
        table.Set(r.id, OnItemListPacket);
    table.Set(0x0908, OnItemTabFlag);
    table.Set(0x00f2, OnStorageCount);
    table.Set(0x0121, OnCartInfo);
    table.Set(0x0999, OnEquipAck);
    table.Set(0x099a, OnTakeOffAck);
    table.Set(0x07fa, OnItemDeleted);
    table.Set(0x0299, OnRentalExpired);
    table.Set(0x0298, OnRentalTime);
}
