#pragma once
/// What the shortcut bar and the quick slots do with an item by its type: how a slot uses it
/// and whether a drop may put it in a slot. One table; where the two windows differ, the
/// difference is a column of it.
#include <cstdint>
#include <string>

class CItemRecord;
struct CSkillInfo;
struct SHORTCUT_SLOT;
class UIWindow;

namespace shortcut {

/// How a slot holding the item uses it.
enum class ItemUse : uint8_t {
    Consume,        ///< mode message 27
    ConfirmConsume, ///< a yes/no question first, only while items may be used
    Ammunition,     ///< only while worn as ammunition: mode message 87
    Equip,          ///< only while equippable, not worn, identified: mode message 19
};

/// Whether a dropped item may fill a slot.
enum class ItemDrop : uint8_t {
    Always,
    WhenEquippable, ///< only with an equipment location
    Never,
};

struct ItemTypeRule {
    ItemUse use;
    ItemDrop drop;
    /// The bar asks before it uses item 12802; the quick slots do not.
    bool barAsksFirst;
    /// The quick slots take the worn ammunition off (mode message 20 with 15) before they equip.
    bool quickTakesOffFirst;
};

/// The rule of an item type; types the table does not name are equipped and never dropped.
const ItemTypeRule& RuleOfItemType(int type);

/// The two windows that own slots.
enum class SlotWindow : uint8_t { Bar, Quick };

/// Uses an inventory item the way a slot of `window` does (the questions are modal).
void UseSlotItem(SlotWindow window, const CItemRecord& item);
/// Whether a dragged item of this type and location may fill a slot.
bool MayDropItem(int type, int location);

/// The skill record of a slot's skill: the player's, then the homunculus's, then the
/// mercenary's lists (a skill of none of them gives an empty record).
CSkillInfo FindSlotSkill(int skillId);

/// A message to the current mode (none while no mode runs).
void ModeMsg(int msg, intptr_t a, intptr_t b = 0);
/// The player's own record of a skill (an unknown skill gives an empty record).
CSkillInfo SkillOf(int id);
/// The item a slot names, when the inventory holds it identified (inventory index 0: none).
CItemRecord SlotItem(int itemId);
/// Appends to `look` what a slot shows: its icon, its number and the records they come from. A slot
/// window compares its look frame by frame and draws itself again only when it changed.
void AppendSlotLook(std::string& look, const SHORTCUT_SLOT& slot);
/// Whether a slot window must draw on this frame whatever its look: its cool-down wipes are built
/// while it draws, so it draws while any cool-down runs or waits to be dropped.
bool SlotWipesPending();
/// A slot's right click: the skill description at (x, y) for a skill (kind 1), else the item
/// description of the inventory item the slot names, when it is held.
void ShowSlotDescription(UIWindow* from, int kind, int id, int x, int y);

/// The wear state of an item worn as ammunition.
inline constexpr int kWornAsAmmunition = 0x8000;

} // namespace shortcut
