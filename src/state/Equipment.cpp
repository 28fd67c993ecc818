// Worn items: location masks to slots, the setters, readers and clears of the six slot arrays, the
// ammunition index and the equipped counterpart of an item.
#include "actor/Player.h"
#include "data/tables/ItemTables.h"
#include "mode/game/GameMode.h"
#include "state/GameState.h"
#include "state/ItemListOps.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/core/UIEquipWnd.h"
#include "world/World.h"

#include <algorithm>

using namespace state;

namespace {

// UpdateAmmoStatus adds this id to the mode's status list and takes it out again; nothing else in
// this file touches it.
constexpr int kAmmoStatusId = 695;

/// Extra locations are worn on the regular slot numbers: each mask's regular counterpart.
struct ExtraLocation {
    int mask;
    int translated;
};
// The lookup compares the whole mask, not single bits, so an item covering several extra places
// needs a row for that exact combination. 0xC00, for example, is 0x400 and 0x800 together and
// becomes 0x300, which is slots 8 and 9. A combination without a row does not count as an extra
// location at all.
constexpr ExtraLocation kExtraLocations[] = {
    {0x400, 0x100},  {0x800, 0x200},  {0xC00, 0x300},  {0x1000, 0x1},   {0x1400, 0x101},
    {0x1800, 0x201}, {0x1C00, 0x301}, {0x2000, 0x4},   {0x4000, 0x2},   {0x10000, 0x10},
    {0x20000, 0x2},  {0x40000, 0x20}, {0x80000, 0x40}, {0x100000, 0x8}, {0x200000, 0x80},
};

/// The stored slot an unworn item is compared with, by the places it can go.
struct Counterpart {
    int mask;
    bool extra;
    int slot;
};
// Rows match the complete location mask, and an item that fits several places is compared with one
// slot only: 0x22 looks at slot 1, 0x88 at slot 3 and 0x300 at slot 8. With `extra` set, the slot
// number refers to the extra array instead of the regular one.
constexpr Counterpart kCounterparts[] = {
    {0x1, false, 0},    {0x2, false, 1},     {0x22, false, 1},    {0x4, false, 2},    {0x88, false, 3},
    {0x10, false, 4},   {0x20, false, 5},    {0x40, false, 6},    {0x100, false, 8},  {0x101, false, 8},
    {0x300, false, 8},  {0x301, false, 8},   {0x200, false, 9},   {0x201, false, 9},  {0x1000, true, 0},
    {0x20000, true, 1}, {0x2000, true, 2},   {0x100000, true, 3}, {0x10000, true, 4}, {0x40000, true, 5},
    {0x80000, true, 6}, {0x200000, true, 7}, {0x400, true, 8},    {0xC00, true, 8},   {0x1400, true, 8},
    {0x1C00, true, 8},  {0x800, true, 9},    {0x1800, true, 9},
};

// The arrays hold slots 0 to 9. Ammunition has a slot number of its own and is tracked by
// inventory index, so it must not pass this test as a storable slot.
bool IsSlot(int slot) { return slot >= 0 && slot <= 9; }

/// Copies the item with count 1 into each slot of its worn location; ammunition is not stored.
void StoreWorn(ItemSlots& slots, const CItemRecord& item) {
    int s[3];
    CGameStateEquip::GetEquipSlotIndices(item.m_wearLocation, s);
    for (int slot : s) {
        if (slot == -1)
            break;
        // Skips the ammunition slot, which GetEquipSlotIndices can return but the arrays have no
        // place for.
        if (!IsSlot(slot))
            continue;
        slots[size_t(slot)] = item;
        // FindEquippedItem takes a count of 0 for an empty slot, so a worn copy has to carry a
        // nonzero count whatever the incoming record says.
        slots[size_t(slot)].m_count = 1;
    }
}

void ClearSlots(ItemSlots& slots) {
    for (CItemRecord& r : slots)
        r.Clear();
}

/// Keeps status id 695 in the active list exactly while ammunition is equipped, and tells the
/// player's display object; only in the game mode.
void UpdateAmmoStatus(int index) {
    // Outside the game mode the status list stays as it is; a later call with the current index
    // brings it up to date, since the list is compared with the index and not with an earlier
    // state.
    CGameMode* mode = CurrentGameMode();
    if (!mode)
        return;
    auto& ids = CGameMode::s_statusIds;
    auto it = std::find(ids.begin(), ids.end(), kAmmoStatusId);
    // Testing both the index and the presence of the id makes repeated calls harmless: changing
    // from one ammunition to another adds no second entry, and clearing twice erases nothing
    // twice.
    if (index != 0 && it == ids.end())
        ids.push_back(kAmmoStatusId);
    else if (index == 0 && it != ids.end())
        ids.erase(it);
    // Sent even when the list did not change, so the display object also hears of a switch between
    // two kinds of ammunition.
    if (mode->m_world && mode->m_world->m_player)
        mode->m_world->m_player->SendMsg(nullptr, 44, 1, 0, 0, 0);
}

void RefreshSwapPage() {
    RefreshOwnSwapPanel();
    g_windowMgr.NotifyItemListChanged();
}

} // namespace

// A slot number is the number of the bit in the mask. Extra masks are first turned into their
// regular counterpart, then the set bits are listed from low to high and unused entries stay -1.
// For example, 0x1400 becomes 0x101 and gives 0, 8, -1. Callers can therefore stop at the first
// -1.
void CGameStateEquip::GetEquipSlotIndices(int mask, int out[3]) {
    out[0] = out[1] = out[2] = -1;
    if (mask == kAmmoLocation) {
        out[0] = kAmmoSlot;
        return;
    }
    for (const ExtraLocation& e : kExtraLocations)
        if (e.mask == mask) {
            mask = e.translated;
            break;
        }
    int n = 0;
    // The limit of three protects the caller's array: a mask with more set bits loses its highest
    // ones. Bits from 10 upwards are ignored, so an unlisted mask such as 0x3000 gives three times
    // -1.
    for (int bit = 0; bit < 10 && n < 3; ++bit)
        if (mask & (1 << bit))
            out[n++] = bit;
}

bool CGameStateEquip::IsExtraEquipLocation(int mask) {
    return std::any_of(std::begin(kExtraLocations), std::end(kExtraLocations),
                       [mask](const ExtraLocation& e) { return e.mask == mask; });
}

// Returns true even when the item's worn location names no storable slot; the result does not tell
// whether something was stored.
bool CGameStateEquip::SetEquipItem(const CItemRecord& item) {
    StoreWorn(m_equipSlots, item);
    g_windowMgr.InvalidateDataWindows();
    return true;
}

bool CGameStateEquip::SetExtraEquipItem(const CItemRecord& item) {
    StoreWorn(m_extraEquipSlots, item);
    RefreshWindows();
    return true;
}

// The viewed sets are only stored: neither of their setters asks the windows to redraw, unlike the
// setters of the own and swap sets.
bool CGameStateEquip::SetViewedEquipItem(const CItemRecord& item) {
    StoreWorn(m_viewedEquipSlots, item);
    return true;
}

bool CGameStateEquip::SetViewedExtraEquipItem(const CItemRecord& item) {
    StoreWorn(m_viewedExtraEquipSlots, item);
    return true;
}

bool CGameStateEquip::SetSwapEquipItem(const CItemRecord& item) {
    // Ammunition is remembered by inventory index alone. The StoreWorn call after it finds no
    // array slot for that location and writes nothing.
    if (item.m_wearLocation == kAmmoLocation)
        SetSwapAmmoIndex(item.m_index);
    StoreWorn(m_swapEquipSlots, item);
    RefreshSwapPage();
    return true;
}

bool CGameStateEquip::SetSwapExtraEquipItem(const CItemRecord& item) {
    StoreWorn(m_swapExtraEquipSlots, item);
    RefreshSwapPage();
    return true;
}

// Puts the record in as it is, including its count and without looking at its worn location. A
// slot outside 0 to 9 is ignored, and no redraw is requested.
void CGameStateEquip::SetEquipSlotItem(int slot, const CItemRecord& item) {
    if (IsSlot(slot))
        m_equipSlots[size_t(slot)] = item;
}

void CGameStateEquip::GetEquipSlotItem(CItemRecord& out, int slot) const {
    // The ammunition slot has no stored copy, so it is answered from the inventory entry the index
    // points to, and that entry carries the real stack count.
    if (slot == kAmmoSlot)
        Self().FindInventoryItemByIndex(out, m_ammoIndex);
    else
        CopySlot(m_equipSlots, slot, out);
}

void CGameStateEquip::GetExtraEquipSlotItem(CItemRecord& out, int slot) const {
    CopySlot(m_extraEquipSlots, slot, out);
}
void CGameStateEquip::GetViewedEquipSlotItem(CItemRecord& out, int slot) const {
    CopySlot(m_viewedEquipSlots, slot, out);
}
void CGameStateEquip::GetViewedExtraEquipSlotItem(CItemRecord& out, int slot) const {
    CopySlot(m_viewedExtraEquipSlots, slot, out);
}
void CGameStateEquip::GetSwapEquipSlotItem(CItemRecord& out, int slot) const {
    if (slot == kAmmoSlot)
        Self().FindInventoryItemByIndex(out, m_swapAmmoIndex);
    else
        CopySlot(m_swapEquipSlots, slot, out);
}
void CGameStateEquip::GetSwapExtraEquipSlotItem(CItemRecord& out, int slot) const {
    CopySlot(m_swapExtraEquipSlots, slot, out);
}

// Empties the ten stored slots only. The ammunition index is separate and changes through
// SetAmmoIndex.
void CGameStateEquip::ClearEquipment() {
    ClearSlots(m_equipSlots);
    g_windowMgr.InvalidateDataWindows();
}
void CGameStateEquip::ClearExtraEquipment() { ClearSlots(m_extraEquipSlots); }
void CGameStateEquip::ClearViewedEquipment() { ClearSlots(m_viewedEquipSlots); }
void CGameStateEquip::ClearViewedExtraEquipment() { ClearSlots(m_viewedExtraEquipSlots); }
void CGameStateEquip::ClearSwapEquipment() {
    ClearSlots(m_swapEquipSlots);
    g_windowMgr.NotifyItemListChanged();
}
void CGameStateEquip::ClearSwapExtraEquipment() {
    ClearSlots(m_swapExtraEquipSlots);
    g_windowMgr.NotifyItemListChanged();
}

// Takes an inventory index, with 0 for no ammunition. The index is stored before the windows are
// told, so whatever they read in response is the new value.
void CGameStateEquip::SetAmmoIndex(int index) {
    m_ammoIndex = index;
    g_windowMgr.InvalidateDataWindows();
    UpdateAmmoStatus(index);
}

void CGameStateEquip::SetSwapAmmoIndex(int index) {
    m_swapAmmoIndex = index;
    RefreshWindows();
    // The ammunition icon and its tooltip are the worn ammunition's: the swap set's changes leave
    // them as they are.
    UpdateAmmoStatus(m_ammoIndex);
}

void CGameStateEquip::RefreshWindows() { g_windowMgr.InvalidateDataWindows(); }

// For an unworn item this gives the stored item it would be compared with, or null when that slot
// is empty. For ammunition in the worn location that is not the equipped one, it gives the
// equipped entry from the inventory. The pointer leads into the slot arrays or the inventory list,
// so it must not be kept across changes to them.
const CItemRecord* CGameStateEquip::FindEquippedItem(const CItemRecord& item) const {
    if (item.m_wearLocation == 0) {
        for (const Counterpart& c : kCounterparts)
            if (c.mask == item.m_location) {
                const CItemRecord& r = (c.extra ? m_extraEquipSlots : m_equipSlots)[size_t(c.slot)];
                return r.m_count != 0 ? &r : nullptr;
            }
        return nullptr;
    }
    if (item.m_wearLocation == kAmmoLocation && m_ammoIndex != item.m_index) {
        auto it = FindIndex(Self().m_inventoryList, m_ammoIndex);
        return it == Self().m_inventoryList.end() ? nullptr : &*it;
    }
    return nullptr;
}

// Looks for the index in the inventory first and reads the worn slots named by the mask only when
// it is not there. The output is cleared at the start, so index 0 gives an empty record.
void CGameStateEquip::FindOwnedItem(CItemRecord& out, int index, int mask) const {
    out.Clear();
    if (index == 0)
        return;
    if (auto it = FindIndex(Self().m_inventoryList, index); it != Self().m_inventoryList.end()) {
        out = *it;
        return;
    }
    int s[3];
    GetEquipSlotIndices(mask, s);
    // The slot numbers alone do not tell the two arrays apart: 0x100 and 0x400 both give slot 8.
    // The original mask has to decide which array is read.
    const bool extra = IsExtraEquipLocation(mask);
    for (int slot : s) {
        if (slot == -1)
            break;
        if (extra)
            GetExtraEquipSlotItem(out, slot);
        else
            GetEquipSlotItem(out, slot);
        if (out.m_index == index)
            break;
    }
    if (out.m_index == 0)
        out.Clear();
}

// Ids 2101 to 2199 and 28901 to 28998, both ends included, answer -1 without a table lookup.
int CGameStateEquip::GetItemViewId(int itemId) {
    if ((itemId >= 2101 && itemId <= 2199) || (itemId >= 28901 && itemId <= 28998))
        return -1;
    return FindItemDesc(itemId).classNum;
}

void CGameStateEquip::SetEquipWndFlag(int value) {
    // Stored before the message goes out, so a window that reads the flag while handling it sees
    // the new value.
    m_equipWndFlag = value;
    SendToWindow(kWndEquip, 60);
}
