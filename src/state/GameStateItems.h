#pragma once
/// The inventory, cart, storage and NPC trade lists.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_itemState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateItems {
    CGameStateItems() = default;
    CGameStateItems(const CGameStateItems&) = delete;
    CGameStateItems& operator=(const CGameStateItems&) = delete;

    void FindPurchaseItem(CItemRecord& out, const std::string& itemIdText) const;
    void FindStorageItem(CItemRecord& out, int inventoryIndex) const;
    void GetStorageItemAt(CItemRecord& out, int n) const;
    int GetStorageItemCount(int inventoryIndex) const;
    /// Takes the new-item mark off the inventory entry with that index.
    void ClearNewItemFlags(int index);
    void UnmarkInventoryItem(int index);
    void UnmarkCartItem(int index);
    void UnmarkStorageItem(int index);
    static bool IsUsableItemType(int type);
    static bool IsEquipItemType(int type);
    static bool IsEtcItemType(int type);
    // ---- inventory, cart, storage and NPC trade lists (ItemLists.cpp)
    bool AddInventoryItem(const CItemRecord& item, bool notify);
    void UpdateInventoryItem(const CItemRecord& item, bool notify);
    void RemoveInventoryItem(int index, int count);
    void RemoveNormalItems();
    void RemoveEquipmentItems();
    void ClearInventory();
    void FindInventoryItemById(CItemRecord& out, int itemId, bool identifiedOnly) const;
    void FindInventoryItemByIndex(CItemRecord& out, int index) const;
    void GetInventoryItemAt(CItemRecord& out, int n) const;
    int GetInventoryCount() const;
    bool HasInventoryIndex(int index) const;
    std::vector<int> GetInventoryIndicesOfItem(int itemId, bool identifiedOnly) const;
    /// Marks the entry of that index as sent in a move request: it cannot be dragged until the
    /// server's answer removes it or clears the mark.
    void MarkInventoryItem(int index);
    void MarkCartItem(int index);
    void MarkStorageItem(int index);
    static uint32_t GetItemNameColor(const CItemRecord& item);
    bool AddCartItem(const CItemRecord& item);
    bool RemoveCartItem(int index, int count);
    void FindCartItemByIndex(CItemRecord& out, int index) const;
    void GetCartItemAt(CItemRecord& out, int n) const;
    int GetCartItemCount(int index) const;
    int GetCartCount() const;
    void ClearCart();
    void RefreshCartWnd();
    bool AddStorageItem(const CItemRecord& item, bool notify);
    bool RemoveStorageItem(int index, int count);
    void ClearStorage();
    void RefreshStorageWnd();
    int GetStorageCount() const;
    void AddNpcShopEntry(const ItemListEntry& entry, int count, int secondValue);
    /// A market's goods: its stock as the count and its weight as the second value.
    void AddMarketItem(const ItemListEntry& entry, int stock, int weight) {
        AddNpcShopEntry(entry, stock, weight);
    }
    void AppendNpcShopItem(const CItemRecord& item);
    void AddNpcTradeEntry(const ItemListEntry& entry, bool fromInventory);
    void ReturnNpcShopItem(const CItemRecord& item);
    void TakeNpcShopItem(const CItemRecord& item);
    void AddPurchaseItem(const CItemRecord& item);
    void AddPurchaseItemByKey(const CItemRecord& item);
    void RemovePurchaseItem(const CItemRecord& item);
    void RemovePurchaseItemByKey(const CItemRecord& item);
    void AddSellItem(const CItemRecord& item);
    void RemoveSellItem(const CItemRecord& item);
    void GetPurchaseItemAt(CItemRecord& out, int n) const;
    int GetPurchaseItemCount(const std::string& itemIdText) const;
    int GetPurchaseItemCountByIndex(int index) const;
    int GetPurchaseCount() const;
    /// The purchase list's count x price that applies, summed in 64 bits: dear stacks must not
    /// wrap past a money test.
    int64_t GetPurchaseTotal() const;
    void GetSellItemAt(CItemRecord& out, int n) const;
    void FindSellItemByIndex(CItemRecord& out, int index) const;
    int GetSellItemCount(int index) const;
    int GetSellCount() const;
    int GetNpcShopItemCount(int index) const;
    int GetNpcShopKeyFlag(int index) const;
    int GetNpcShopCount() const;
    int GetNpcShopSecondPrice(int index) const;
    /// The weight on the purchase list: each line's count x the unit weight it took from its goods,
    /// summed in 64 bits (goods sold out have left the shop list, their lines still weigh).
    int64_t GetPurchaseSecondTotal() const;
    void ClearShopLists();
    void ClearPurchaseList();
    bool IsInNpcShopList(int index) const;
    void GetNpcShopItemAt(CItemRecord& out, int n) const;
    bool IsSellListValid() const;
    /// The inventory index a material choice leaves out (the item being used).
    int m_excludedItemIndex = 0;
    /// The personal tab of the inventory keeps its sorted order once sorted.
    uint8_t m_personalTabSorted = 0;
    /// A status value: box items open by double click only while it is 0 or more.
    std::array<int, 4> m_cartValues{}; ///< the four values of 0x121
    ItemList m_inventoryList, m_npcShopList, m_purchaseList, m_unusedList, m_sellList, m_storageList,
        m_cartList, m_shopItemList, m_shopCandidateList, m_myShopList, m_shopBuyList, m_shopSetupList,
        m_shopBuyRequestList;
    /// The storage access answer: the guild storage is open (its moves take the newer request ids),
    /// its 16-bit permission value, and another member holding it.
    int m_storageRestricted = 0;
    int m_storageRestrictValue = 0;
    int m_storageLocked = 0;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateItems& g_itemState;
