#pragma once
/// The equipment slots, the viewed and swap sets, and their notices.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_equipState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateEquip {
    CGameStateEquip() = default;
    CGameStateEquip(const CGameStateEquip&) = delete;
    CGameStateEquip& operator=(const CGameStateEquip&) = delete;

    static constexpr int kAmmoSlot = 15;
    static constexpr int kAmmoLocation = 0x8000;
    bool IsInSwapSet(int inventoryIndex) const;
    // ---- equipment slots (Equipment.cpp)
    /// Up to three slots of a location mask, lowest first; the rest -1. Ammunition is slot 15.
    static void GetEquipSlotIndices(int mask, int out[3]);
    static bool IsExtraEquipLocation(int mask);
    bool SetEquipItem(const CItemRecord& item);
    bool SetExtraEquipItem(const CItemRecord& item);
    bool SetViewedEquipItem(const CItemRecord& item);
    bool SetViewedExtraEquipItem(const CItemRecord& item);
    bool SetSwapEquipItem(const CItemRecord& item);
    bool SetSwapExtraEquipItem(const CItemRecord& item);
    void SetEquipSlotItem(int slot, const CItemRecord& item);
    void GetEquipSlotItem(CItemRecord& out, int slot) const;
    void GetExtraEquipSlotItem(CItemRecord& out, int slot) const;
    void GetViewedEquipSlotItem(CItemRecord& out, int slot) const;
    void GetViewedExtraEquipSlotItem(CItemRecord& out, int slot) const;
    void GetSwapEquipSlotItem(CItemRecord& out, int slot) const;
    void GetSwapExtraEquipSlotItem(CItemRecord& out, int slot) const;
    void ClearEquipment();
    void ClearExtraEquipment();
    void ClearViewedEquipment();
    void ClearViewedExtraEquipment();
    void ClearSwapEquipment();
    void ClearSwapExtraEquipment();
    void SetAmmoIndex(int index);
    void SetSwapAmmoIndex(int index);
    /// The worn record an item is compared with; a pointer into the record, valid until its next change.
    const CItemRecord* FindEquippedItem(const CItemRecord& item) const;
    void FindOwnedItem(CItemRecord& out, int index, int mask) const;
    static int GetItemViewId(int itemId);
    void SetEquipWndFlag(int value);
    void RefreshWindows();
    // ---- equipment and exchange notices (Notices.cpp)
    bool OnItemEquipped(CItemRecord item);
    bool OnItemUnequipped(int location, int index);
    bool OnExtraItemUnequipped(int location);
    void OnSwapItemRemoved(const CItemRecord& packet);
    void OnSwapExtraItemRemoved(const CItemRecord& packet);
    bool IsEquippedIndex(int index) const;
    int CountEquippedItems() const;
    int m_ammoIndex = 0;
    /// When the equipment sets were last swapped (ms); a swap waits ten seconds.
    uint32_t m_lastSwapTime = 0;
    /// The character whose equipment is being viewed: its values and name.
    std::array<int, 9> m_viewedCharValues{};
    std::string m_viewedCharName; ///< a 24-byte field where packets and replays carry it
    ItemSlots m_equipSlots, m_viewedEquipSlots, m_extraEquipSlots, m_viewedExtraEquipSlots, m_exchangeSlots,
        m_exchangeOtherSlots;
    int m_equipWndFlag = 0;
    ItemSlots m_swapEquipSlots, m_swapExtraEquipSlots;
    int m_swapAmmoIndex = 0;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateEquip& g_equipState;
