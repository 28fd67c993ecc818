// Location masks to slots, the equipped counterpart of an item, the ammunition index and the owned-item
// lookup over inventory and slots.
#include "StateFixture.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"

#include <algorithm>

namespace {

// Translates location masks into slot numbers and looks up worn items in g_equipState and
// g_itemState. There are two sets of ten slots, the normal and the extra ones, and slot 15 for
// ammunition, which holds just an inventory index.
class Equipment : public StateTest {};

TEST_F(Equipment, LocationMasksGiveUpToThreeSlots) {
    // In the low ten bits, bit n stands for slot n: 0x22 has bits 1 and 5 and gives slots 1 and 5.
    // The extra locations above them follow an order of their own, such as 0x2000 for slot 2 and
    // 0x4000 for slot 1. At most three slots are given, lowest first, and -1 fills the rest.
    // Mixing both kinds, as 0x401 does, leaves only the normal slot.
    struct Case {
        int mask;
        bool extra;
        int slots[3];
    } cases[] = {
        {0x400, true, {8, -1, -1}},    {0x800, true, {9, -1, -1}},      {0xC00, true, {8, 9, -1}},
        {0x1000, true, {0, -1, -1}},   {0x1400, true, {0, 8, -1}},      {0x1800, true, {0, 9, -1}},
        {0x1C00, true, {0, 8, 9}},     {0x2000, true, {2, -1, -1}},     {0x4000, true, {1, -1, -1}},
        {0x8000, false, {15, -1, -1}}, {0x10000, true, {4, -1, -1}},    {0x20000, true, {1, -1, -1}},
        {0x40000, true, {5, -1, -1}},  {0x80000, true, {6, -1, -1}},    {0x100000, true, {3, -1, -1}},
        {0x200000, true, {7, -1, -1}}, {0x1, false, {0, -1, -1}},       {0x200, false, {9, -1, -1}},
        {0x301, false, {0, 8, 9}},     {0x3FF, false, {0, 1, 2}},       {0x22, false, {1, 5, -1}},
        {0, false, {-1, -1, -1}},      {0x400000, false, {-1, -1, -1}}, {0x401, false, {0, -1, -1}},
    };
    for (const Case& c : cases) {
        // The array starts with 7 so that a place the function does not write fails where -1 is
        // expected.
        int s[3] = {7, 7, 7};
        CGameStateEquip::GetEquipSlotIndices(c.mask, s);
        EXPECT_EQ(std::vector<int>(s, s + 3), std::vector<int>(c.slots, c.slots + 3)) << std::hex << c.mask;
        EXPECT_EQ(CGameStateEquip::IsExtraEquipLocation(c.mask), c.extra) << std::hex << c.mask;
    }
}

TEST_F(Equipment, TheEquippedCounterpartFollowsThePossibleLocation) {
    // The index tells both the set and the slot of a hit: 105 is normal slot 5, 208 is extra slot
    // 8.
    for (int slot = 0; slot < 10; ++slot) {
        CItemRecord r = Item(100 + slot, 1);
        g_equipState.m_equipSlots[size_t(slot)] = r;
        r.m_index = 200 + slot;
        g_equipState.m_extraEquipSlots[size_t(slot)] = r;
    }
    // For an item with several locations one slot decides. Slot 8 goes before 9, and both go
    // before 0, so 0x301 gives 108 and 0x201 gives 109. A mask with a slot need not have a
    // counterpart: 0x4000 belongs to slot 1 above, yet nothing is found for it.
    struct Case {
        int possible;
        int index; // of the slot found, 0 for none
    } cases[] = {
        {0x1, 100},     {0x2, 101},     {0x22, 101},    {0x4, 102},      {0x88, 103},   {0x10, 104},
        {0x20, 105},    {0x40, 106},    {0x100, 108},   {0x101, 108},    {0x300, 108},  {0x301, 108},
        {0x200, 109},   {0x201, 109},   {0x1000, 200},  {0x20000, 201},  {0x2000, 202}, {0x100000, 203},
        {0x10000, 204}, {0x40000, 205}, {0x80000, 206}, {0x200000, 207}, {0x400, 208},  {0xC00, 208},
        {0x1400, 208},  {0x1C00, 208},  {0x800, 209},   {0x1800, 209},   {0x8, 0},      {0x80, 0},
        {0x4000, 0},    {0, 0},
    };
    for (const Case& c : cases) {
        CItemRecord item = Item(1, 1);
        item.m_location = c.possible;
        const CItemRecord* found = g_equipState.FindEquippedItem(item);
        EXPECT_EQ(found ? found->m_index : 0, c.index) << std::hex << c.possible;
    }
    // A count of 0 marks the slot as free although its index is still 101. The item at 0x22 could
    // also go to slot 5, which is filled, but the search does not move on to it.
    g_equipState.m_equipSlots[1].m_count = 0;
    CItemRecord item = Item(1, 1);
    item.m_location = 0x22;
    EXPECT_EQ(g_equipState.FindEquippedItem(item), nullptr) << "a free slot is no counterpart";
    item.m_location = 0x1;
    item.m_wearLocation = 0x1;
    EXPECT_EQ(g_equipState.FindEquippedItem(item), nullptr) << "a worn item has none";
}

TEST_F(Equipment, AmmunitionIsComparedWithTheOtherEquippedAmmunition) {
    g_itemState.AddInventoryItem(Item(30, 200, 1750), false);
    g_itemState.AddInventoryItem(Item(31, 100, 1751), false);
    // Only the index is stored; the record itself is read from the inventory, which is why both
    // items are added there first.
    g_equipState.SetAmmoIndex(30);
    CItemRecord other = Item(31, 100, 1751);
    // Ammunition is the exception to the rule that a worn item has no counterpart.
    other.m_wearLocation = 0x8000;
    const CItemRecord* found = g_equipState.FindEquippedItem(other);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_index, 30);
    other.m_index = 30;
    EXPECT_EQ(g_equipState.FindEquippedItem(other), nullptr) << "itself";
    CItemRecord out;
    g_equipState.GetEquipSlotItem(out, 15);
    EXPECT_EQ(out.m_count, 200) << "slot 15 reads the inventory";
    g_equipState.GetExtraEquipSlotItem(out, 15);
    EXPECT_EQ(out.m_index, 0);
}

TEST_F(Equipment, TheAmmunitionStatusIsKeptOnceInTheGameMode) {
    auto count695 = [] {
        return std::count(CGameMode::s_statusIds.begin(), CGameMode::s_statusIds.end(), 695);
    };
    // Counts the messages 44 with a first argument of 1 that reach the player.
    struct Player : CPlayer {
        void SendMsg(CGameObject*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
            if (msg == 44 && a == 1)
                ++told;
        }
        int told = 0;
    } player;
    g_equipState.SetAmmoIndex(5);
    EXPECT_EQ(count695(), 0) << "outside the game mode";
    CWorld& world = EnterGameMode();
    world.m_player = &player;
    // Five calls here and one below make the six messages, so a repeated 0 is told as well, while
    // the call outside the game mode is not. The indices 5 and 6 must leave a single status entry,
    // 0 removes it and 7 adds it again.
    for (int index : {5, 6, 0, 0, 7})
        g_equipState.SetAmmoIndex(index);
    EXPECT_EQ(count695(), 1);
    g_equipState.SetAmmoIndex(0);
    EXPECT_EQ(count695(), 0);
    EXPECT_EQ(player.told, 6);
    // The player is a local of this test, so the world must not keep a pointer to it.
    world.m_player = nullptr;
}

TEST_F(Equipment, AnItemOnThreeSlotsIsClearedFromAll) {
    // The mask 0x301 covers slots 0, 8 and 9, and each of them receives the item.
    g_equipState.SetEquipItem(Worn(40, 0x301));
    for (int slot : {0, 8, 9}) {
        CItemRecord out;
        g_equipState.GetEquipSlotItem(out, slot);
        EXPECT_EQ(out.m_index, 40) << slot;
        EXPECT_EQ(out.m_count, 1) << slot;
    }
    g_equipState.SetEquipSlotItem(12, Worn(41, 0x1)); // ignored
    for (int slot : {-1, 10, 16, 1 << 30}) {
        // The record is filled beforehand, so an index of 0 shows that a slot out of range empties
        // it instead of leaving the old item.
        CItemRecord out = Item(1, 1);
        g_equipState.GetEquipSlotItem(out, slot);
        EXPECT_EQ(out.m_index, 0) << slot;
    }
    g_equipState.ClearEquipment();
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(g_equipState.m_equipSlots[size_t(slot)].m_count, 0);
}

TEST_F(Equipment, OwnedItemsComeFromTheInventoryThenTheSlotsOfTheMask) {
    g_itemState.AddInventoryItem(Item(9, 3), false);
    g_equipState.SetEquipItem(Worn(11, 0x300));
    CItemRecord extra = Worn(12, 0x1000);
    g_equipState.SetExtraEquipItem(extra);
    // The mask decides which set of slots is searched: item 12 lies in the extra slots and is
    // found with 0x1000 but not with 0x1. Item 9 comes from the inventory, so it is found whatever
    // lies at its mask. A search without a hit leaves index 0.
    struct Case {
        int index, mask, found;
    } cases[] = {{9, 0x1, 9}, {11, 0x300, 11}, {12, 0x1000, 12}, {12, 0x1, 0}, {0, 0x300, 0}, {13, 0x4, 0}};
    for (const Case& c : cases) {
        CItemRecord out;
        g_equipState.FindOwnedItem(out, c.index, c.mask);
        EXPECT_EQ(out.m_index, c.found) << c.index << " @" << std::hex << c.mask;
    }
}

TEST_F(Equipment, ViewIdsOfTheExcludedRangesAreMinusOne) {
    // The ends of both ranges are exclusive: 2101 to 2199 and 28901 to 28998 give -1, and the ids
    // just outside do not.
    for (int id : {2101, 2150, 2199, 28901, 28998})
        EXPECT_EQ(CGameStateEquip::GetItemViewId(id), -1) << id;
    for (int id : {2100, 2200, 28900, 28999})
        EXPECT_NE(CGameStateEquip::GetItemViewId(id), -1) << id;
}

} // namespace
