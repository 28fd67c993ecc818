// Inventory, cart, storage and the NPC trade lists.
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"
#include "state/ItemListOps.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstdint>
#include <cstdlib>

using namespace state;

namespace {

// Index into the options of the replay header, read by AddStorageItem.
constexpr int kReplayItemOption = 2;

// RemoveNormalItems and RemoveEquipmentItems use this test in opposite senses, so each inventory
// entry is dropped by exactly one of them. A type added here moves from the first to the second.
bool IsEquipmentType(int type) {
    switch (type) {
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return true;
    default:
        return false;
    }
}

// Does nothing when the entry is gone, so it can follow a Subtract that may have erased it. It
// sends no refresh; the callers do that afterwards.
void ClearMarkOf(ItemList& list, int index) {
    if (auto it = FindIndex(list, index); it != list.end())
        MarkFlag(*it) = 0;
}

// The notice goes out only when an entry was found. It is the item windows' notice for the cart
// and the storage lists too.
void Mark(ItemList& list, int index) {
    if (auto it = FindIndex(list, index); it != list.end()) {
        MarkFlag(*it) = 1;
        g_windowMgr.NotifyItemListChanged();
    }
}

} // namespace

// ---------------------------------------------------------------- inventory

bool CGameStateItems::AddInventoryItem(const CItemRecord& item, bool notify) {
    // True means a new entry was appended, false that the count went onto an existing one. Unlike
    // the cart and storage, the inventory also takes over the merge flags.
    return Merge(m_inventoryList, item, Key::Index, {notify ? Refresh::kItemWindows : Refresh::kNone}, true);
}

// Replaces the whole entry with the same index, where AddInventoryItem would add the counts. A
// count of 0 removes the existing entry.
void CGameStateItems::UpdateInventoryItem(const CItemRecord& item, bool notify) {
    if (auto it = FindIndex(m_inventoryList, item.m_index); it != m_inventoryList.end()) {
        if (item.m_count == 0)
            m_inventoryList.erase(it);
        else
            *it = item;
    } else {
        m_inventoryList.push_back(item);
    }
    if (notify)
        g_windowMgr.NotifyItemListChanged();
}

// The mark is cleared even when part of the stack remains, and the windows are told even when no
// entry had the index.
void CGameStateItems::RemoveInventoryItem(int index, int count) {
    CItemRecord probe;
    probe.m_index = index;
    Subtract(m_inventoryList, probe, count, Key::Index);
    ClearMarkOf(m_inventoryList, index);
    g_windowMgr.NotifyItemListChanged();
}

void CGameStateItems::RemoveNormalItems() {
    m_inventoryList.remove_if([](const CItemRecord& r) { return !IsEquipmentType(r.m_type); });
    g_windowMgr.NotifyItemListChanged();
}

void CGameStateItems::RemoveEquipmentItems() {
    m_inventoryList.remove_if([](const CItemRecord& r) { return IsEquipmentType(r.m_type); });
    g_windowMgr.NotifyItemListChanged();
}

void CGameStateItems::ClearInventory() {
    m_inventoryList.clear();
    g_windowMgr.NotifyItemListChanged();
}

// Compares ids as numbers parsed from the id text and copies the first match in list order. When
// nothing matches, the output is cleared, so it never keeps the caller's earlier contents.
void CGameStateItems::FindInventoryItemById(CItemRecord& out, int itemId, bool identifiedOnly) const {
    for (const CItemRecord& r : m_inventoryList)
        if (std::atoi(r.m_itemName.c_str()) == itemId && (!identifiedOnly || r.m_isIdentified)) {
            out = r;
            return;
        }
    out.Clear();
}

void CGameStateItems::FindInventoryItemByIndex(CItemRecord& out, int index) const {
    CopyOf(FindIndex(m_inventoryList, index), m_inventoryList, out);
}

void CGameStateItems::GetInventoryItemAt(CItemRecord& out, int n) const { CopyAt(m_inventoryList, n, out); }
int CGameStateItems::GetInventoryCount() const { return Size(m_inventoryList); }
bool CGameStateItems::HasInventoryIndex(int index) const {
    return FindIndex(m_inventoryList, index) != m_inventoryList.end();
}

// One item id can sit in several entries, so each matching entry gives its own index, in list
// order. The result is empty when none match.
std::vector<int> CGameStateItems::GetInventoryIndicesOfItem(int itemId, bool identifiedOnly) const {
    std::vector<int> out;
    for (const CItemRecord& r : m_inventoryList)
        if (std::atoi(r.m_itemName.c_str()) == itemId && (!identifiedOnly || r.m_isIdentified))
            out.push_back(r.m_index);
    return out;
}

void CGameStateItems::MarkInventoryItem(int index) { Mark(m_inventoryList, index); }
void CGameStateItems::MarkCartItem(int index) { Mark(m_cartList, index); }
void CGameStateItems::MarkStorageItem(int index) { Mark(m_storageList, index); }

// The order of the tests is the priority: an unidentified item gets its colour whatever else it
// carries, then the item's own colour applies, then the marker value. A GetNameColour of 0 counts
// as having no colour of its own.
uint32_t CGameStateItems::GetItemNameColor(const CItemRecord& item) {
    if (!item.m_isIdentified)
        return 0xFFAAAAAA;
    if (uint32_t own = item.GetNameColour())
        return own;
    if (MarkerValue(item) == 2)
        return 0xFFFFFF00;
    return 0xFFFFFFFF;
}

// ---------------------------------------------------------------- cart and storage

bool CGameStateItems::AddCartItem(const CItemRecord& item) {
    return Merge(m_cartList, item, Key::Index, {kWndMerchantItem});
}

namespace {
// Shared by the cart and the storage. The result tells whether the index was present, not whether
// the entry was used up, and the window is refreshed in either case.
bool RemoveAndRefresh(ItemList& list, int index, int count, int window) {
    CItemRecord probe;
    probe.m_index = index;
    const Taken t = Subtract(list, probe, count, Key::Index);
    ClearMarkOf(list, index);
    Send({window});
    return t.found;
}
} // namespace

bool CGameStateItems::RemoveCartItem(int index, int count) {
    return RemoveAndRefresh(m_cartList, index, count, kWndMerchantItem);
}
void CGameStateItems::FindCartItemByIndex(CItemRecord& out, int index) const {
    CopyOf(FindIndex(m_cartList, index), m_cartList, out);
}
void CGameStateItems::GetCartItemAt(CItemRecord& out, int n) const { CopyAt(m_cartList, n, out); }
// An index that is not in the cart counts as 0.
int CGameStateItems::GetCartItemCount(int index) const {
    return CountOf(FindIndex(m_cartList, index), m_cartList);
}
int CGameStateItems::GetCartCount() const { return Size(m_cartList); }
// Sends no refresh, unlike ClearInventory; RefreshCartWnd does that separately. The storage pair
// works the same way.
void CGameStateItems::ClearCart() { m_cartList.clear(); }
void CGameStateItems::RefreshCartWnd() { Send({kWndMerchantItem}); }

bool CGameStateItems::AddStorageItem(const CItemRecord& item, bool notify) {
    // While the replay control window exists and the replay's option is off, the item is dropped
    // and the answer is still true. A true result is therefore no proof that the list grew.
    if (g_windowMgr.GetWindow(kWndReplayControl) &&
        !CReplayMgr::GetInstance()->header.options[kReplayItemOption])
        return true;
    return Merge(m_storageList, item, Key::Index, {notify ? kWndItemStore : Refresh::kNone});
}

bool CGameStateItems::RemoveStorageItem(int index, int count) {
    return RemoveAndRefresh(m_storageList, index, count, kWndItemStore);
}
void CGameStateItems::ClearStorage() { m_storageList.clear(); }
void CGameStateItems::RefreshStorageWnd() { Send({kWndItemStore}); }
int CGameStateItems::GetStorageCount() const { return Size(m_storageList); }

// ---------------------------------------------------------------- NPC trade lists

void CGameStateItems::AddNpcShopEntry(const ItemListEntry& entry, int count, int secondValue) {
    CItemRecord r;
    r.AssignFromListEntry(entry);
    r.m_count = count;
    // Only the low 16 bits are kept, read as signed. GetNpcShopSecondPrice narrows its value in
    // the same way.
    SecondUnitValue(r) = static_cast<int16_t>(secondValue);
    // Reset after the assignment from the list entry, so that neither value can come from there.
    r.m_refiningLevel = 0;
    r.m_isDamaged = 0;
    r.SetItemId(r.GetItemId());
    m_npcShopList.push_back(r);
}

void CGameStateItems::AppendNpcShopItem(const CItemRecord& item) { m_npcShopList.push_back(item); }

void CGameStateItems::AddNpcTradeEntry(const ItemListEntry& entry, bool fromInventory) {
    CItemRecord r;
    if (fromInventory) {
        // Here firstValue serves as the inventory index. An entry for an item the player does not
        // hold is left out of the list.
        auto it = FindIndex(m_inventoryList, entry.firstValue);
        if (it == m_inventoryList.end())
            return;
        r = *it;
    }
    // Must follow the inventory copy: the record starts as the held item, and the values this call
    // sets then replace the copied ones.
    r.AssignFromListEntry(entry);
    m_npcShopList.push_back(r);
}

// Counterpart of TakeNpcShopItem: one gives the item's count back to the shop entry with the same
// index, appending it if it was used up, and the other takes it off. Neither sends a refresh.
void CGameStateItems::ReturnNpcShopItem(const CItemRecord& item) { Merge(m_npcShopList, item, Key::Index); }
void CGameStateItems::TakeNpcShopItem(const CItemRecord& item) {
    Subtract(m_npcShopList, item, item.m_count, Key::Index);
}
// Merges by id text, so two records of the same item become one line even when their indices
// differ. Lines added by the ByKey variant compare indices when the record is listed, and should
// be taken off with RemovePurchaseItemByKey, which picks its key by the same rule.
void CGameStateItems::AddPurchaseItem(const CItemRecord& item) { Merge(m_purchaseList, item, Key::IdText); }
void CGameStateItems::AddPurchaseItemByKey(const CItemRecord& item) {
    Merge(m_purchaseList, item, Key::IndexOrText);
}
void CGameStateItems::RemovePurchaseItem(const CItemRecord& item) {
    Subtract(m_purchaseList, item, item.m_count, Key::IdText);
}
void CGameStateItems::RemovePurchaseItemByKey(const CItemRecord& item) {
    Subtract(m_purchaseList, item, item.m_count, Key::IndexOrText);
}

// Keeps the rule that no sell line exceeds the count held in the inventory at the time of adding.
// An amount that would break it is refused whole, not cut down: with 10 held and 7 listed, adding
// 3 gives 10, while adding 4 leaves 7. Items not in the inventory are ignored.
void CGameStateItems::AddSellItem(const CItemRecord& item) {
    auto held = FindIndex(m_inventoryList, item.m_index);
    if (held == m_inventoryList.end())
        return;
    if (auto it = FindIndex(m_sellList, item.m_index); it != m_sellList.end()) {
        // Added in 64 bits so that a huge count cannot wrap and slip under the limit.
        const int64_t total = int64_t(it->m_count) + item.m_count;
        if (total <= held->m_count)
            it->m_count = static_cast<int32_t>(total);
    } else if (item.m_count <= held->m_count) {
        m_sellList.push_back(item);
    }
}

void CGameStateItems::RemoveSellItem(const CItemRecord& item) {
    Subtract(m_sellList, item, item.m_count, Key::Index);
}

void CGameStateItems::GetPurchaseItemAt(CItemRecord& out, int n) const { CopyAt(m_purchaseList, n, out); }
// The text must match byte for byte: "0501" does not find "501", unlike the inventory searches by
// numeric id.
int CGameStateItems::GetPurchaseItemCount(const std::string& itemIdText) const {
    CItemRecord probe;
    probe.m_itemName = itemIdText;
    return CountOf(Find(m_purchaseList, probe, Key::IdText), m_purchaseList);
}
int CGameStateItems::GetPurchaseItemCountByIndex(int index) const {
    return CountOf(FindIndex(m_purchaseList, index), m_purchaseList);
}
int CGameStateItems::GetPurchaseCount() const { return Size(m_purchaseList); }
// The count is widened before the multiplication, so 30000 pieces at 100000 add up to 3000000000
// instead of overflowing 32 bits.
int64_t CGameStateItems::GetPurchaseTotal() const {
    int64_t sum = 0;
    for (const CItemRecord& r : m_purchaseList)
        sum += int64_t(r.m_count) * r.m_realPrice;
    return sum;
}
void CGameStateItems::GetSellItemAt(CItemRecord& out, int n) const { CopyAt(m_sellList, n, out); }
void CGameStateItems::FindSellItemByIndex(CItemRecord& out, int index) const {
    CopyOf(FindIndex(m_sellList, index), m_sellList, out);
}
int CGameStateItems::GetSellItemCount(int index) const {
    return CountOf(FindIndex(m_sellList, index), m_sellList);
}
int CGameStateItems::GetSellCount() const { return Size(m_sellList); }
int CGameStateItems::GetNpcShopItemCount(int index) const {
    return CountOf(FindIndex(m_npcShopList, index), m_npcShopList);
}
// Returns the m_listed value that Key::IndexOrText uses to choose between index and id text; 0
// also stands for an index not in the shop.
int CGameStateItems::GetNpcShopKeyFlag(int index) const {
    auto it = FindIndex(m_npcShopList, index);
    return it == m_npcShopList.end() ? 0 : it->m_listed;
}
int CGameStateItems::GetNpcShopCount() const { return Size(m_npcShopList); }
// A result of 0 can mean either a price of 0 or an index that is not in the shop list.
int CGameStateItems::GetNpcShopSecondPrice(int index) const {
    auto it = FindIndex(m_npcShopList, index);
    return it == m_npcShopList.end() ? 0 : static_cast<int16_t>(SecondUnitValue(*it));
}
// Unlike GetNpcShopSecondPrice, this sums the stored value without narrowing it to 16 bits.
int64_t CGameStateItems::GetPurchaseSecondTotal() const {
    int64_t sum = 0;
    for (const CItemRecord& r : m_purchaseList)
        sum += int64_t(r.m_count) * SecondUnitValue(r);
    return sum;
}

// Empties the three trade lists together and sends no refresh. ClearPurchaseList drops only the
// chosen purchases and leaves the shop's offer in place.
void CGameStateItems::ClearShopLists() {
    m_purchaseList.clear();
    m_sellList.clear();
    m_npcShopList.clear();
}
void CGameStateItems::ClearPurchaseList() { m_purchaseList.clear(); }
