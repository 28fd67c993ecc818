// Player shops (browsed, own set-up, mirror candidates, own open shop), cash-shop tabs, the exchange
// offers and the mail attachments.
#include "state/GameState.h"
#include "state/ItemListOps.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace state;

namespace {

// Both shop kinds share m_shopSetupList; only the window to refresh differs, so add and take ask
// here for it.
int SetupWnd(bool buyingStore) { return buyingStore ? kWndBuyingSetup : kWndMerchantShopMake; }

// A kind other than 0, 1 or 2 gives Refresh::kNone, so an unknown kind names no window instead of
// refreshing a wrong one.
int CandidateWnd(int kind) {
    switch (kind) {
    case 0:
        return kWndMerchantMirrorItem;
    case 1:
        return kWndBuyingStoreMakeList;
    case 2:
        return kWndStoreMirror;
    default:
        return Refresh::kNone;
    }
}

// Callers test the tab before the cast to size_t: a negative tab would turn into a huge index into
// the ten tabs.
bool ValidTab(int tab) { return tab >= 0 && tab < 10; }

// Two passes, so that an empty slot in front of a matching one does not take a second copy. With
// slot 0 empty and slot 1 holding index 5 with count 3, adding index 5 with count 2 makes slot 1
// hold 5 and leaves slot 0 empty. Returns false, with the slots unchanged, when nothing matches
// and no slot is free.
template <size_t N> bool AddToSlots(std::array<CItemRecord, N>& slots, const CItemRecord& item) {
    // The count is tested along with the index because clearing a slot zeroes m_count and leaves
    // the old m_index behind; without that test an item could be merged into a cleared record.
    for (CItemRecord& r : slots)
        if (r.m_count != 0 && r.m_index == item.m_index) {
            r.m_count = AddCounts(r.m_count, item.m_count);
            return true;
        }
    for (CItemRecord& r : slots)
        if (r.m_count == 0) {
            // The whole record is replaced, so nothing of a cleared item stays. An item with count
            // 0 would leave the slot counted as free.
            r = item;
            return true;
        }
    return false;
}

// Counts occupied slots, not units: one slot holding 30 pieces adds 1.
template <size_t N> int CountUsed(const std::array<CItemRecord, N>& slots) {
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [](const CItemRecord& r) { return r.m_count != 0; }));
}

} // namespace

// ---------------------------------------------------------------- browsed shop

void CGameStateShops::AddShopItem(const CItemRecord& item) { Merge(Self().m_shopItemList, item, Key::Index); }
void CGameStateShops::GetShopItemAt(CItemRecord& out, int n) const { CopyAt(Self().m_shopItemList, n, out); }
int CGameStateShops::GetShopItemCount() const { return Size(Self().m_shopItemList); }
void CGameStateShops::ClearShopItemList() { Self().m_shopItemList.clear(); }
// Leaves m_shopBuyRequestList alone, so a request copied earlier can still be looked up after both
// lists are emptied.
void CGameStateShops::ClearVendingLists() {
    Self().m_shopBuyList.clear();
    Self().m_shopItemList.clear();
}

void CGameStateShops::AddShopBuyItem(const CItemRecord& item) { Merge(Self().m_shopBuyList, item, Key::Index); }
void CGameStateShops::RemoveShopBuyItem(const CItemRecord& item) {
    Subtract(Self().m_shopBuyList, item, item.m_count, Key::Index);
}
// Find compares against a record, so the id text travels in m_itemName of an otherwise default
// probe.
void CGameStateShops::FindShopBuyItemById(CItemRecord& out, const std::string& itemIdText) const {
    CItemRecord probe;
    probe.m_itemName = itemIdText;
    CopyOf(Find(Self().m_shopBuyList, probe, Key::IdText), Self().m_shopBuyList, out);
}
// Reads the buy list, as GetVendingCount does; the goods of the browsed shop come from
// GetShopItemAt.
void CGameStateShops::GetVendingItemAt(CItemRecord& out, int n) const { CopyAt(Self().m_shopBuyList, n, out); }
// Takes the item's index, not its position in the list.
int CGameStateShops::GetShopBuyItemCount(int index) const {
    return CountOf(FindIndex(Self().m_shopBuyList, index), Self().m_shopBuyList);
}
int CGameStateShops::GetShopBuyItemCountById(const std::string& itemIdText) const {
    CItemRecord probe;
    probe.m_itemName = itemIdText;
    return CountOf(Find(Self().m_shopBuyList, probe, Key::IdText), Self().m_shopBuyList);
}
int CGameStateShops::GetVendingCount() const { return Size(Self().m_shopBuyList); }
void CGameStateShops::ClearShopBuyList() { Self().m_shopBuyList.clear(); }
// A copy by value: later changes to the buy list, or clearing it, do not reach the request that
// FindShopBuyRequestItem reads.
void CGameStateShops::CopyShopBuyListToRequest() { Self().m_shopBuyRequestList = Self().m_shopBuyList; }
void CGameStateShops::FindShopBuyRequestItem(CItemRecord& out, int index) const {
    CopyOf(FindIndex(Self().m_shopBuyRequestList, index), Self().m_shopBuyRequestList, out);
}

// ---------------------------------------------------------------- own shop set-up

bool CGameStateShops::AddShopSetupItem(const CItemRecord& item, bool buyingStore) {
    // False means that no new entry was made, not that nothing changed: a selling shop adds the
    // count to the entry it has, while a buying store leaves the entry as it is and so needs no
    // refresh.
    if (auto it = FindIndex(Self().m_shopSetupList, item.m_index); it != Self().m_shopSetupList.end()) {
        if (!buyingStore) {
            it->m_count = AddCounts(it->m_count, item.m_count);
            Send({kWndMerchantShopMake});
        }
        return false;
    }
    Self().m_shopSetupList.push_back(item);
    Send({SetupWnd(buyingStore)});
    return true;
}

bool CGameStateShops::TakeShopSetupItem(const CItemRecord& item, bool buyingStore) {
    // A buying store lists each item once: taking it takes the whole entry.
    const Taken t = Subtract(Self().m_shopSetupList, item, buyingStore ? INT32_MAX : item.m_count, Key::Index);
    // The position is passed on only when a selling shop's entry was removed; other cases send 0.
    // The window is refreshed even if the item was not in the list.
    Send({SetupWnd(buyingStore)}, !buyingStore && t.removed ? t.position : 0);
    return t.found;
}

void CGameStateShops::GetShopSetupItemAt(CItemRecord& out, int n) const { CopyAt(Self().m_shopSetupList, n, out); }
int CGameStateShops::GetShopSetupItemCount(int index) const {
    return CountOf(FindIndex(Self().m_shopSetupList, index), Self().m_shopSetupList);
}
int CGameStateShops::GetShopSetupCount() const { return Size(Self().m_shopSetupList); }
void CGameStateShops::ClearShopSetupList() { Self().m_shopSetupList.clear(); }

// ---------------------------------------------------------------- mirror window candidates

void CGameStateShops::FillShopCandidatesFromCart() { Self().m_shopCandidateList = Self().m_cartList; }

// Rebuilds the candidates from the inventory, keeping items whose id is in m_buyingStoreItemIds.
// The entries are copies, so prices written to them later do not change the inventory.
void CGameStateShops::FillShopCandidatesForBuyingStore() {
    Self().m_shopCandidateList.clear();
    for (const CItemRecord& r : Self().m_inventoryList)
        if (std::find(m_buyingStoreItemIds.begin(), m_buyingStoreItemIds.end(), r.GetItemId()) !=
            m_buyingStoreItemIds.end())
            Self().m_shopCandidateList.push_back(r);
}

// Narrows the buying-store candidates to what the browsed store takes: an item stays if the store
// lists its id at a price other than -1 and it is in neither swap set. If the store lists the id
// at 500, the candidate leaves here with both price fields at 500.
void CGameStateShops::FilterShopCandidatesByBrowsedStore() {
    FillShopCandidatesForBuyingStore();
    // Compares the index and not the item id, so a second piece of the same item outside the swap
    // sets remains a candidate.
    auto inSwapSet = [this](int index) {
        auto holds = [index](const CItemRecord& r) { return r.m_index == index; };
        return std::any_of(Self().m_swapEquipSlots.begin(), Self().m_swapEquipSlots.end(), holds) ||
               std::any_of(Self().m_swapExtraEquipSlots.begin(), Self().m_swapExtraEquipSlots.end(), holds);
    };
    // The loop header does not advance: erase returns the next element, and a further step would
    // skip it.
    for (auto it = Self().m_shopCandidateList.begin(); it != Self().m_shopCandidateList.end();) {
        // Matched by item id, because the index in the candidate comes from the own inventory. If
        // the store lists an id twice, its first entry decides the price.
        auto store = std::find_if(Self().m_shopItemList.begin(), Self().m_shopItemList.end(),
                                  [&](const CItemRecord& s) { return s.GetItemId() == it->GetItemId(); });
        // The end test has to stand first, since the price test reads through the iterator.
        if (store == Self().m_shopItemList.end() || store->m_price == -1 || inSwapSet(it->m_index)) {
            it = Self().m_shopCandidateList.erase(it);
            continue;
        }
        it->m_price = it->m_realPrice = store->m_price;
        ++it;
    }
}

// Kind 1 keeps one unchanged entry per index and sends no refresh for a repeat; other kinds add
// the counts. Returns true only when a new entry was appended.
bool CGameStateShops::AddShopCandidate(const CItemRecord& item, int kind) {
    if (auto it = FindIndex(Self().m_shopCandidateList, item.m_index); it != Self().m_shopCandidateList.end()) {
        if (kind != 1) {
            it->m_count = AddCounts(it->m_count, item.m_count);
            RefreshShopCandidateWnd(kind);
        }
        return false;
    }
    Self().m_shopCandidateList.push_back(item);
    RefreshShopCandidateWnd(kind);
    return true;
}

bool CGameStateShops::TakeShopCandidate(const CItemRecord& item, int kind) {
    // No 32-bit count exceeds INT32_MAX, so kind 1 takes the entry whole whatever count the caller
    // passed.
    const Taken t = Subtract(Self().m_shopCandidateList, item, kind == 1 ? INT32_MAX : item.m_count, Key::Index);
    RefreshShopCandidateWnd(kind);
    return t.found;
}

void CGameStateShops::GetShopCandidateAt(CItemRecord& out, int n) const { CopyAt(Self().m_shopCandidateList, n, out); }
void CGameStateShops::FindShopCandidateByIndex(CItemRecord& out, int index) const {
    CopyOf(FindIndex(Self().m_shopCandidateList, index), Self().m_shopCandidateList, out);
}
int CGameStateShops::GetShopCandidateItemCount(int index) const {
    return CountOf(FindIndex(Self().m_shopCandidateList, index), Self().m_shopCandidateList);
}
int CGameStateShops::GetShopCandidateCount() const { return Size(Self().m_shopCandidateList); }
// The functions that fill or filter the candidates send nothing themselves; the window shows their
// result only after a refresh such as this one.
void CGameStateShops::RefreshShopCandidateWnd(int kind) { Send({CandidateWnd(kind)}); }

// ---------------------------------------------------------------- own open shop

void CGameStateShops::AddMyShopItem(const CItemRecord& item) { Merge(Self().m_myShopList, item, Key::Index); }

// The item is also an output: it receives the listed entry's name, which the caller still has
// after the entry is sold out. An index that is not listed leaves both the item and the list
// unchanged.
void CGameStateShops::SubtractMyShopItem(CItemRecord& item) {
    auto it = FindIndex(Self().m_myShopList, item.m_index);
    if (it == Self().m_myShopList.end())
        return;
    // Copied before the subtraction, which can remove the entry that the iterator points to.
    item.m_itemName = it->m_itemName;
    Subtract(Self().m_myShopList, item, item.m_count, Key::Index);
}

// Works on the first entry with the item's id and takes the amount from the count argument;
// item.m_count is not read.
void CGameStateShops::SubtractMyShopItemById(CItemRecord& item, int count) {
    const int id = item.GetItemId();
    auto it = std::find_if(Self().m_myShopList.begin(), Self().m_myShopList.end(),
                           [id](const CItemRecord& r) { return r.GetItemId() == id; });
    if (it == Self().m_myShopList.end())
        return;
    item.m_itemName = it->m_itemName;
    // Computed in 64 bits so that extreme counts cannot overflow. With 5 listed, taking 3 leaves 2
    // and taking 5 leaves 0, which erases the entry. A negative count raises the amount, and the
    // result is capped at the 32-bit maximum.
    const int64_t left = int64_t{it->m_count} - count;
    if (left < 1)
        Self().m_myShopList.erase(it);
    else
        it->m_count = static_cast<int32_t>(std::min<int64_t>(left, std::numeric_limits<int32_t>::max()));
}

void CGameStateShops::FindMyShopItemByIndex(CItemRecord& out, int index) const {
    CopyOf(FindIndex(Self().m_myShopList, index), Self().m_myShopList, out);
}
// Entries with different indexes can share an id; the first one in list order is returned.
void CGameStateShops::FindMyShopItemById(CItemRecord& out, int itemId) const {
    auto it = std::find_if(Self().m_myShopList.begin(), Self().m_myShopList.end(),
                           [itemId](const CItemRecord& r) { return r.GetItemId() == itemId; });
    CopyOf(it, Self().m_myShopList, out);
}
void CGameStateShops::GetMyShopItemAt(CItemRecord& out, int n) const { CopyAt(Self().m_myShopList, n, out); }
int CGameStateShops::GetMyVendingCount() const { return Size(Self().m_myShopList); }
void CGameStateShops::ClearMyVendingList() { Self().m_myShopList.clear(); }

// ---------------------------------------------------------------- cash shop

void CGameStateShops::GetCashShopItemAt(CItemRecord& out, int tab, int n) const {
    // A tab outside the range clears the output, so the caller does not go on with the record of
    // an earlier call.
    if (ValidTab(tab))
        CopyAt(m_cashShopTabs[size_t(tab)], n, out);
    else
        out.Clear();
}
int CGameStateShops::GetCashShopTabCount(int tab) const {
    return ValidTab(tab) ? Size(m_cashShopTabs[size_t(tab)]) : 0;
}
void CGameStateShops::ClearCashShopTab(int tab) {
    if (ValidTab(tab))
        m_cashShopTabs[size_t(tab)].clear();
}
void CGameStateShops::ClearCashShopTabs() {
    for (ItemList& tab : m_cashShopTabs)
        tab.clear();
}
// Appends without merging: the same item added twice makes two entries, and the tab keeps the
// order of arrival.
void CGameStateShops::AddCashShopItem(int tab, const CItemRecord& item) {
    if (ValidTab(tab))
        m_cashShopTabs[size_t(tab)].push_back(item);
}
// Only the last tab, number 9, is searched; an item found solely in tabs 0 to 8 gives false.
bool CGameStateShops::IsCashShopItem(int itemId) const {
    const ItemList& tab = m_cashShopTabs[9];
    return std::any_of(tab.begin(), tab.end(),
                       [itemId](const CItemRecord& r) { return r.GetItemId() == itemId; });
}

// ---------------------------------------------------------------- exchange

void CGameStateShops::AddExchangeItem(const CItemRecord& item) {
    // The result is not looked at: with no slot left the offer stays as it was, and the window is
    // refreshed all the same.
    AddToSlots(Self().m_exchangeSlots, item);
    Send({kWndExchange});
}

// Cancelling and ending both clear the own side only; the other side's money and slots are reset
// by ClearExchangeOtherOffer.
void CGameStateShops::CancelExchange() { ClearExchangeOffer(); }
void CGameStateShops::EndExchange() { ClearExchangeOffer(); }
// Zeroing the count is what frees a slot. The other fields keep their old values until AddToSlots
// writes a new record over them.
void CGameStateShops::ClearExchangeOffer() {
    m_exchangeMoney = 0;
    for (CItemRecord& r : Self().m_exchangeSlots)
        r.m_count = 0;
}
void CGameStateShops::ClearExchangeOtherOffer() {
    m_exchangeOtherMoney = 0;
    for (CItemRecord& r : Self().m_exchangeOtherSlots)
        r.m_count = 0;
}
void CGameStateShops::GetExchangeSlotItem(CItemRecord& out, int slot) const {
    CopySlot(Self().m_exchangeSlots, slot, out);
}
void CGameStateShops::GetExchangeOtherSlotItem(CItemRecord& out, int slot) const {
    CopySlot(Self().m_exchangeOtherSlots, slot, out);
}
int CGameStateShops::CountExchangeItems() const { return CountUsed(Self().m_exchangeSlots); }
int CGameStateShops::CountExchangeOtherItems() const { return CountUsed(Self().m_exchangeOtherSlots); }

// ---------------------------------------------------------------- mail attachments

void CGameStateShops::AddAttachment(const CItemRecord& item) {
    AddToSlots(m_attachments, item);
    Send({kWndZizozCompose});
}

// Unlike AddAttachment, this does not merge with a slot of the same index and refreshes no window.
// With every slot in use the item is not stored.
void CGameStateShops::PutAttachment(const CItemRecord& item) {
    for (CItemRecord& r : m_attachments)
        if (r.m_count == 0) {
            r = item;
            return;
        }
}

// Puts the items back into the inventory but leaves the slots filled. ClearAttachments has to
// follow, or a second call would add the same items again.
void CGameStateShops::ReturnAttachments() {
    bool added = false;
    for (const CItemRecord& r : m_attachments)
        if (r.m_count != 0) {
            Self().AddInventoryItem(r, false);
            added = true;
        }
    // One notice after the loop covers the whole batch, and none is sent if no slot was in use.
    if (added)
        g_windowMgr.NotifyItemListChanged();
}

// The weight is kept apart from the slots, so it has to be reset together with them.
void CGameStateShops::ClearAttachments() {
    for (CItemRecord& r : m_attachments)
        r.m_count = 0;
    m_attachmentWeight = 0;
}

// The weight comes from the caller; adding an attachment does not change it.
void CGameStateShops::SetAttachmentWeight(uint16_t weight) {
    m_attachmentWeight = weight;
    Send({kWndZizozCompose});
}

int CGameStateShops::CountAttachments() const { return CountUsed(m_attachments); }
