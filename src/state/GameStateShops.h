#pragma once
/// Player shops, the cash shop, the exchange, mail attachments and the store search.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_shopState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateShops {
    CGameStateShops() = default;
    CGameStateShops(const CGameStateShops&) = delete;
    CGameStateShops& operator=(const CGameStateShops&) = delete;

    void FindShopSetupItem(CItemRecord& out, int inventoryIndex) const;
    void SetShopSetupItemCount(int n, int count);
    void SetShopSetupItemPrice(int n, int price);
    void SetExchangeMoney(int money);
    void SetExchangeOtherMoney(int money);
    void AddExchangeOtherItem(const CItemRecord& item);
    /// The first goods of a tab with the item id; null for a tab outside 0-9 or none.
    const CItemRecord* FindCashShopItem(int tab, int itemId) const;
    CItemRecord* FindCashShopItem(int tab, int itemId);
    /// Forgets the last store search: its results, its paging and the shop it marked.
    void ClearStoreSearchResults() {
        m_storeSearchResults.clear();
        m_storeSearchMore = 0;
        m_storeSearchLeft = 0;
        ClearSearchedShop();
    }
    /// Forgets the shop the player last opened from the search (its mark and its highlight).
    void ClearSearchedShop() { m_storeSearchMarkX = m_storeSearchMarkY = m_storeSearchAccountId = -1; }
    // ---- player shops, cash shop, exchange and mail attachments (ShopLists.cpp)
    void AddShopItem(const CItemRecord& item);
    void GetShopItemAt(CItemRecord& out, int n) const;
    int GetShopItemCount() const;
    void ClearShopItemList();
    void ClearVendingLists();
    void AddShopBuyItem(const CItemRecord& item);
    void RemoveShopBuyItem(const CItemRecord& item);
    void FindShopBuyItemById(CItemRecord& out, const std::string& itemIdText) const;
    void GetVendingItemAt(CItemRecord& out, int n) const;
    int GetShopBuyItemCount(int index) const;
    int GetShopBuyItemCountById(const std::string& itemIdText) const;
    int GetVendingCount() const;
    void ClearShopBuyList();
    void CopyShopBuyListToRequest();
    void FindShopBuyRequestItem(CItemRecord& out, int index) const;
    bool AddShopSetupItem(const CItemRecord& item, bool buyingStore);
    bool TakeShopSetupItem(const CItemRecord& item, bool buyingStore);
    void GetShopSetupItemAt(CItemRecord& out, int n) const;
    int GetShopSetupItemCount(int index) const;
    int GetShopSetupCount() const;
    void ClearShopSetupList();
    void FillShopCandidatesFromCart();
    void FillShopCandidatesForBuyingStore();
    void FilterShopCandidatesByBrowsedStore();
    bool AddShopCandidate(const CItemRecord& item, int kind);
    bool TakeShopCandidate(const CItemRecord& item, int kind);
    void GetShopCandidateAt(CItemRecord& out, int n) const;
    void FindShopCandidateByIndex(CItemRecord& out, int index) const;
    int GetShopCandidateItemCount(int index) const;
    int GetShopCandidateCount() const;
    void RefreshShopCandidateWnd(int kind);
    void AddMyShopItem(const CItemRecord& item);
    void SubtractMyShopItem(CItemRecord& item);
    void SubtractMyShopItemById(CItemRecord& item, int count);
    void FindMyShopItemByIndex(CItemRecord& out, int index) const;
    void FindMyShopItemById(CItemRecord& out, int itemId) const;
    void GetMyShopItemAt(CItemRecord& out, int n) const;
    int GetMyVendingCount() const;
    void ClearMyVendingList();
    void GetCashShopItemAt(CItemRecord& out, int tab, int n) const;
    int GetCashShopTabCount(int tab) const;
    void ClearCashShopTab(int tab);
    void ClearCashShopTabs();
    /// Appends goods to a tab (the cash-shop windows fill their tabs this way).
    void AddCashShopItem(int tab, const CItemRecord& item);
    bool IsCashShopItem(int itemId) const;
    void AddExchangeItem(const CItemRecord& item);
    void CancelExchange();
    void EndExchange();
    void ClearExchangeOffer();
    void ClearExchangeOtherOffer();
    void GetExchangeSlotItem(CItemRecord& out, int slot) const;
    void GetExchangeOtherSlotItem(CItemRecord& out, int slot) const;
    int CountExchangeItems() const;
    int CountExchangeOtherItems() const;
    void AddAttachment(const CItemRecord& item);
    void PutAttachment(const CItemRecord& item);
    void ReturnAttachments();
    void ClearAttachments();
    /// The mail's weight as the server answered an attachment; the compose window shows it.
    void SetAttachmentWeight(uint16_t weight);
    int CountAttachments() const;
    bool AreCashShopTabsEmpty() const;
    bool IsExchangeFull() const;
    /// The used exchange slot holding the index, -1 when none.
    int FindExchangeSlot(int index) const;
    bool OnExchangeItemAdded(const CItemRecord& item);
    void OnAttachmentReturned(int index, int count);
    void GetAttachmentAt(CItemRecord& out, int slot) const;
    /// The searched vending store's mark on the mini map; -1: none.
    int m_storeSearchMarkX = -1, m_storeSearchMarkY = -1;
    /// The owner of the shop last opened from the search; -1: none.
    int m_storeSearchAccountId = -1;
    /// Item slots of the shop being set up, as the vending and buying-store grants give them.
    int m_vendingSlots = 0;
    int m_buyingSlots = 0;
    std::vector<int> m_buyingStoreItemIds;
    std::array<ItemList, 10> m_cashShopTabs;
    int m_exchangeMoney = 0;
    int m_exchangeOtherMoney = 0;
    std::vector<CStoreSearchResult> m_storeSearchResults;
    /// The server holds more results than it sent; searches the player has left; opening a shop
    /// from the list asks first while set.
    uint8_t m_storeSearchMore = 0;
    int m_storeSearchLeft = 0;
    uint16_t m_storeSearchConfirmOpen = 0;
    std::array<CItemRecord, 5> m_attachments;
    /// The weight of the mail being written, as the server counts its attachments.
    uint16_t m_attachmentWeight = 0;
    std::string m_myShopTitle; ///< the title of the player's own shop as last set up
    int m_storeSearchWndOpen = 0;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateShops& g_shopState;
