#pragma once
/// The one record of what the mouse carries between windows: an item of the inventory or the
/// equipment window, a skill, or an entry of a window that drags its own kinds. The game mode owns
/// it; windows read it in `UIWindow::OnDrop`.
#include <cstdint>
#include <string>

class UIWindow;

struct CDragInfo {
    /// Source of the drag; 0 while nothing is dragged. 1 inventory, 2 equipment window, 7 and 16
    /// the shortcut windows, 14 a name-only entry, 28 the refining window; windows add their own.
    int32_t m_kind = 0;
    int32_t m_index = 0; ///< inventory index, or the skill id
    int32_t m_location = 0;
    int32_t m_location2 = 0;
    int32_t m_amount = 0; ///< 1: one piece, dropped without asking
    int32_t m_extra = 0;  ///< the window's own value; -1 for none
    int32_t m_itemType = 0;
    int32_t m_refine = 0;
    int32_t m_identified = 0;
    std::string m_iconName;
    std::string m_name; ///< the item id as text, or the skill name
    std::string m_skillName;
    int32_t m_skillLevel = 0;
    int32_t m_cards[4] = {};
    int32_t m_isSkill = 0;
    /// The window the record was last dropped on, by serial: a window gone since is not found.
    int m_dropWindowSerial = 0;
    int32_t m_optionCount = 0;
    /// Each {u32 option id and value, u8 parameter}, as the item record keeps them.
    uint8_t m_options[5][5] = {};
    /// The dragged entry's list price and the price that applies (a shop's goods, a vending
    /// row): the targets test money and totals against them.
    int32_t m_price = 0;
    int32_t m_realPrice = 0;

    void Assign(const CDragInfo& other) { *this = other; }
    /// Nothing dragged: source, item and skill values cleared, extra -1; the rest kept.
    void Reset();
    /// The window last dropped on while it still exists, else null.
    UIWindow* GetDropWindow() const;
};
