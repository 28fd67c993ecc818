#pragma once
/// The shortcut slots, their texts and the cool-downs they show.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_shortcutState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateShortcuts {
    CGameStateShortcuts() = default;
    CGameStateShortcuts(const CGameStateShortcuts&) = delete;
    CGameStateShortcuts& operator=(const CGameStateShortcuts&) = delete;

    int ShortcutSlotIndex(int slot) const;
    void ResetShortcutTexts();
    /// Null and 0 outside the 36 entries.
    const char* GetShortcutText(int i) const;
    int GetShortcutTextId(int i) const;
    // ---- shortcut slots (Shortcuts.cpp)
    void ClearShortcuts();
    void ClearShortcutTail();
    void ClearShortcutTextIds();
    void SetShortcut(int kind, int id, int count, int slot);
    void SetExtraShortcut(int kind, int id, int count, int which);
    void SetShortcutText(const std::string& text, int id, int index);
    void SetShortcutTextOnly(const std::string& text, int index);
    void SetShortcutTextId(int id, int index);
    /// Slot i (0-37) as its 7 bytes; the setter writes them back.
    SHORTCUT_SLOT GetShortcutSlot(int i) const;
    /// Entry i of hot-key list 0 is shortcut slot i: the slot's first byte, as the slot list
    /// brought it, is the entry's enabled flag (Shift with an unbound key uses only such slots).
    bool IsHotKeyEnabled(int index) const;
    /// The 36 regular slots as 252 bytes, then the two extra slots as 14.
    std::vector<uint8_t> GetShortcutBytes(bool extra) const;
    void SetShortcutBytes(const uint8_t* bytes, size_t size, bool extra);
    uint8_t m_nShortcutPage = 0;
    std::array<std::string, 36> m_shortcutTexts;
    std::array<int, 36> m_shortcutTextIds{};
    std::array<uint8_t, 38 * 7> m_shortcutSlots{}; // 7-byte slots {kind, id, count}, packed
    std::list<RunningCooldown> m_cooldowns;
    /// The shortcut bar's and the quick-slot window's slots that show cool-downs (those windows
    /// fill them).
    std::vector<CooldownSlot> m_shortcutCooldownSlots, m_quickCooldownSlots;
    int m_nShortcutRowOffset = 0;
    std::vector<int> m_vecSkillUseLevel, m_vecHomunSkillUseLevel, m_vecMercSkillUseLevel,
        m_vecGuildSkillUseLevel;
    std::vector<int> m_vecSkillEffectId, m_vecSkillEffectId2;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateShortcuts& g_shortcutState;
