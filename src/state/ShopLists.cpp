// Player shops (browsed, own set-up, mirror candidates, own open shop), cash-shop tabs, the exchange
// offers and the mail attachments.
#include "state/GameState.h"
#include "state/ItemListOps.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdlib>

using namespace state;

namespace {

int SetupWnd(bool buyingStore) { return buyingStore ? kWndBuyingSetup : kWndMerchantShopMake; }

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

bool ValidTab(int tab) { return tab >= 0 && tab < 10; }

template <size_t N> bool AddToSlots(std::array<CItemRecord, N>& slots, const CItemRecord& item) {
    for (CItemRecord& r : slots)
        if (r.m_count != 0 && r.m_index == item.m_index) {
            r.m_count = AddCounts(r.m_count, item.m_count);
            return true;
        }
    for (CItemRecord& r : slots)
        if (r.m_count == 0) {
            r = item;
            return true;
        }
    return false;
}

template <size_t N> int CountUsed(const std::array<CItemRecord, N>& slots) {
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [](const CItemRecord& r) { return r.m_count != 0; }));
}

} // namespace

// ---------------------------------------------------------------- browsed shop

void CGameState::AddShopItem(const CItemRecord& item) { Merge(m_shopItemList, item, Key::Index); }
void CGameState::GetShopItemAt(CItemRecord& out, int n) const { CopyAt(m_shopItemList, n, out); }
int CGameState::GetShopItemCount() const { return Size(m_shopItemList); }
void CGameState::ClearShopItemList() { m_shopItemList.clear(); }
void CGameState::ClearVendingLists() {
    m_shopBuyList.clear();
    m_shopItemList.clear();
}

void CGameState::AddShopBuyItem(const CItemRecord& item) { Merge(m_shopBuyList, item, Key::Index); }
void CGameState::RemoveShopBuyItem(const CItemRecord& item) {
    Subtract(m_shopBuyList, item, item.m_count, Key::Index);
}
void CGameState::FindShopBuyItemByIndex(CItemRecord& out, int index) const {
    CopyOf(FindIndex(m_shopBuyList, index), m_shopBuyList, out);
}
void CGameState::FindShopBuyItemById(CItemRecord& out, const std::string& itemIdText) const {
    CItemRecord probe;
    probe.m_itemName = itemIdText;
    CopyOf(Find(m_shopBuyList, probe, Key::IdText), m_shopBuyList, out);
}
void CGameState::GetVendingItemAt(CItemRecord& out, int n) const { CopyAt(m_shopBuyList, n, out); }
int CGameState::GetShopBuyItemCount(int index) const {
    return CountOf(FindIndex(m_shopBuyList, index), m_shopBuyList);
}
int CGameState::GetShopBuyItemCountById(const std::string& itemIdText) const {
    CItemRecord probe;
    probe.m_itemName = itemIdText;
    return CountOf(Find(m_shopBuyList, probe, Key::IdText), m_shopBuyList);
}
int CGameState::GetVendingCount() const { return Size(m_shopBuyList); }
uint64_t CGameState::GetShopBuyTotal() const {
    uint64_t sum = 0;
    for (const CItemRecord& r : m_shopBuyList)
        sum += uint64_t(int64_t(r.m_count) * r.m_realPrice);
    return sum;
}
void CGameState::ClearShopBuyList() { m_shopBuyList.clear(); }
void CGameState::CopyShopBuyListToRequest() { m_shopBuyRequestList = m_shopBuyList; }
void CGameState::FindShopBuyRequestItem(CItemRecord& out, int index) const {
    CopyOf(FindIndex(m_shopBuyRequestList, index), m_shopBuyRequestList, out);
}

// ---------------------------------------------------------------- own shop set-up

bool CGameState::AddShopSetupItem(const CItemRecord& item, bool buyingStore) {
    if (auto it = FindIndex(m_shopSetupList, item.m_index); it != m_shopSetupList.end()) {
        if (!buyingStore) {
            it->m_count = AddCounts(it->m_count, item.m_count);
            Send({kWndMerchantShopMake});
        }
        return false;
    }
    m_shopSetupList.push_back(item);
    Send({SetupWnd(buyingStore)});
    return true;
}

bool CGameState::TakeShopSetupItem(const CItemRecord& item, bool buyingStore) {
    // A buying store lists each item once: taking it takes the whole entry.
    const Taken t = Subtract(m_shopSetupList, item, buyingStore ? INT32_MAX : item.m_count, Key::Index);
    Send({SetupWnd(buyingStore)}, !buyingStore && t.removed ? t.position : 0);
    return t.found;
}

void CGameState::GetShopSetupItemAt(CItemRecord& out, int n) const { CopyAt(m_shopSetupList, n, out); }
int CGameState::GetShopSetupItemCount(int index) const {
    return CountOf(FindIndex(m_shopSetupList, index), m_shopSetupList);
}
int CGameState::GetShopSetupCount() const { return Size(m_shopSetupList); }
void CGameState::ClearShopSetupList() { m_shopSetupList.clear(); }
void CGameState::RefreshShopSetupWnd(bool buyingStore, intptr_t argument) {
    Send({SetupWnd(buyingStore)}, argument);
}

// ---------------------------------------------------------------- mirror window candidates

void CGameState::FillShopCandidatesFromCart() { m_shopCandidateList = m_cartList; }

void CGameState::FillShopCandidatesForBuyingStore() {
    m_shopCandidateList.clear();
    for (const CItemRecord& r : m_inventoryList)
        if (std::find(m_buyingStoreItemIds.begin(), m_buyingStoreItemIds.end(), r.GetItemId()) !=
            m_buyingStoreItemIds.end())
            m_shopCandidateList.push_back(r);
}

void CGameState::FilterShopCandidatesByBrowsedStore() {
    FillShopCandidatesForBuyingStore();
    auto inSwapSet = [this](int index) {
        auto holds = [index](const CItemRecord& r) { return r.m_index == index; };
        return std::any_of(m_swapEquipSlots.begin(), m_swapEquipSlots.end(), holds) ||
               std::any_of(m_swapExtraEquipSlots.begin(), m_swapExtraEquipSlots.end(), holds);
    };
    for (auto it = m_shopCandidateList.begin(); it != m_shopCandidateList.end();) {
        auto store = std::find_if(m_shopItemList.begin(), m_shopItemList.end(),
                                  [&](const CItemRecord& s) { return s.GetItemId() == it->GetItemId(); });
        if (store == m_shopItemList.end() || store->m_price == -1 || inSwapSet(it->m_index)) {
            it = m_shopCandidateList.erase(it);
            continue;
        }
        it->m_price = it->m_realPrice = store->m_price;
        ++it;
    }
}

void CGameState::SetShopCandidatesFromIndices(int count, const uint16_t* indices) {
    m_shopCandidateList.clear();
    for (int i = 0; indices && i < count; ++i)
        if (auto it = FindIndex(m_inventoryList, indices[i]); it != m_inventoryList.end())
            m_shopCandidateList.push_back(*it);
}

bool CGameState::AddShopCandidate(const CItemRecord& item, int kind) {
    if (auto it = FindIndex(m_shopCandidateList, item.m_index); it != m_shopCandidateList.end()) {
        if (kind != 1) {
            it->m_count = AddCounts(it->m_count, item.m_count);
            RefreshShopCandidateWnd(kind);
        }
        return false;
    }
    m_shopCandidateList.push_back(item);
    RefreshShopCandidateWnd(kind);
    return true;
}

bool CGameState::TakeShopCandidate(const CItemRecord& item, int kind) {
    const Taken t = Subtract(m_shopCandidateList, item, kind == 1 ? INT32_MAX : item.m_count, Key::Index);
    RefreshShopCandidateWnd(kind);
    return t.found;
}

void CGameState::GetShopCandidateAt(CItemRecord& out, int n) const { CopyAt(m_shopCandidateList, n, out); }
void CGameState::FindShopCandidateByIndex(CItemRecord& out, int index) const {
    CopyOf(FindIndex(m_shopCandidateList, index), m_shopCandidateList, out);
}
int CGameState::GetShopCandidateItemCount(int index) const {
    return CountOf(FindIndex(m_shopCandidateList, index), m_shopCandidateList);
}
int CGameState::GetShopCandidateCount() const { return Size(m_shopCandidateList); }
void CGameState::ClearShopCandidates() { m_shopCandidateList.clear(); }
void CGameState::RefreshShopCandidateWnd(int kind) { Send({CandidateWnd(kind)}); }

// ---------------------------------------------------------------- own open shop

void CGameState::AddMyShopItem(const CItemRecord& item) { Merge(m_myShopList, item, Key::Index); }

void CGameState::SubtractMyShopItem(CItemRecord& item) {
    auto it = FindIndex(m_myShopList, item.m_index);
    if (it == m_myShopList.end())
        return;
    item.m_itemName = it->m_itemName;
    Subtract(m_myShopList, item, item.m_count, Key::Index);
}

void CGameState::SubtractMyShopItemById(CItemRecord& item, int count) {
    const int id = item.GetItemId();
    auto it = std::find_if(m_myShopList.begin(), m_myShopList.end(),
                           [id](const CItemRecord& r) { return r.GetItemId() == id; });
    if (it == m_myShopList.end())
        return;
    item.m_itemName = it->m_itemName;
    if (int64_t(it->m_count) - count < 1)
        m_myShopList.erase(it);
    else
        it->m_count -= count;
}

void CGameState::FindMyShopItemByIndex(CItemRecord& out, int index) const {
    CopyOf(FindIndex(m_myShopList, index), m_myShopList, out);
}
void CGameState::FindMyShopItemById(CItemRecord& out, int itemId) const {
    auto it = std::find_if(m_myShopList.begin(), m_myShopList.end(),
                           [itemId](const CItemRecord& r) { return r.GetItemId() == itemId; });
    CopyOf(it, m_myShopList, out);
}
void CGameState::GetMyShopItemAt(CItemRecord& out, int n) const { CopyAt(m_myShopList, n, out); }
int CGameState::GetMyVendingCount() const { return Size(m_myShopList); }
void CGameState::ClearMyVendingList() { m_myShopList.clear(); }

// ---------------------------------------------------------------- cash shop

void CGameState::GetCashShopItemAt(CItemRecord& out, int tab, int n) const {
    if (ValidTab(tab))
        CopyAt(m_cashShopTabs[size_t(tab)], n, out);
    else
        out.Clear();
}
int CGameState::GetCashShopTabCount(int tab) const {
    return ValidTab(tab) ? Size(m_cashShopTabs[size_t(tab)]) : 0;
}
void CGameState::ClearCashShopTab(int tab) {
    if (ValidTab(tab))
        m_cashShopTabs[size_t(tab)].clear();
}
void CGameState::ClearCashShopTabs() {
    for (ItemList& tab : m_cashShopTabs)
        tab.clear();
}
void CGameState::AddCashShopItem(int tab, const CItemRecord& item) {
    if (ValidTab(tab))
        m_cashShopTabs[size_t(tab)].push_back(item);
}
bool CGameState::IsCashShopItem(int itemId) const {
    const ItemList& tab = m_cashShopTabs[9];
    return std::any_of(tab.begin(), tab.end(),
                       [itemId](const CItemRecord& r) { return r.GetItemId() == itemId; });
}

// ---------------------------------------------------------------- exchange

void CGameState::AddExchangeItem(const CItemRecord& item) {
    AddToSlots(m_exchangeSlots, item);
    Send({kWndExchange});
}

void CGameState::CancelExchange() { ClearExchangeOffer(); }
void CGameState::EndExchange() { ClearExchangeOffer(); }
void CGameState::ClearExchangeOffer() {
    m_exchangeMoney = 0;
    for (CItemRecord& r : m_exchangeSlots)
        r.m_count = 0;
}
void CGameState::ClearExchangeOtherOffer() {
    m_exchangeOtherMoney = 0;
    for (CItemRecord& r : m_exchangeOtherSlots)
        r.m_count = 0;
}
void CGameState::GetExchangeSlotItem(CItemRecord& out, int slot) const {
    CopySlot(m_exchangeSlots, slot, out);
}
void CGameState::GetExchangeOtherSlotItem(CItemRecord& out, int slot) const {
    CopySlot(m_exchangeOtherSlots, slot, out);
}
int CGameState::CountExchangeItems() const { return CountUsed(m_exchangeSlots); }
int CGameState::CountExchangeOtherItems() const { return CountUsed(m_exchangeOtherSlots); }

// ---------------------------------------------------------------- mail attachments

void CGameState::AddAttachment(const CItemRecord& item) {
    AddToSlots(m_attachments, item);
    Send({kWndZizozCompose});
}

void CGameState::PutAttachment(const CItemRecord& item) {
    for (CItemRecord& r : m_attachments)
        if (r.m_count == 0) {
            r = item;
            return;
        }
}

void CGameState::ReturnAttachments() {
    bool added = false;
    for (const CItemRecord& r : m_attachments)
        if (r.m_count != 0) {
            AddInventoryItem(r, false);
            added = true;
        }
    if (added)
        g_windowMgr.NotifyItemListChanged();
}

void CGameState::ClearAttachments() {
    for (CItemRecord& r : m_attachments)
        r.m_count = 0;
    m_mailValue = 0;
}

int CGameState::CountAttachments() const { return CountUsed(m_attachments); }
