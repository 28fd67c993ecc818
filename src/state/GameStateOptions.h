#pragma once
/// The option file, its values and the hot keys.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_optionState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateOptions {
    CGameStateOptions() = default;
    CGameStateOptions(const CGameStateOptions&) = delete;
    CGameStateOptions& operator=(const CGameStateOptions&) = delete;

    // ---- option values and the option file (Options.cpp)
    void LoadOptionInfo();
    void SaveOptionInfo();
    int GetOptionValue(const std::string& key, int def) const;
    /// The monster snap in effect: the aiming one while a skill is aimed (`on`), else the plain one.
    void UpdateDerivedFlag(int on);
    float GetOptionValueFloat(const std::string& key, float def) const;
    std::string GetOptionValueText(const std::string& key, const std::string& def) const;
    int GetDefaultOptionValue(const std::string& key, int def) const;
    std::string GetDefaultOptionValueText(const std::string& key, const std::string& def) const;
    /// One option line in the file's form; texts are written as Lua strings.
    static std::string WriteOptionInt(const std::string& key, int value);
    static std::string WriteOptionFloat(const std::string& key, float value);
    static std::string WriteOptionText(const std::string& key, const std::string& value);
    /// The 41 option lines the file gets after the scripts' own part.
    std::string MakeOptionLines() const;
    // ---- hot keys (HotKeys.cpp): every read asks the data scripts
    HOTKEY_INFO GetHotKey(int list, int entry) const;
    int GetHotKeyListSize(int list) const;
    /// The entries of list 1 that are not offered, among an answered size.
    static int CountHiddenHotKeys(int list, int answeredSize);
    bool ResetHotKeys();
    /// The hot-key slot of a list's offered entry, -1 past the list.
    int MapHotKeySlot(int mode, int index) const;
    static int CountReservedHotKeys(int mode, int count);
    std::vector<std::pair<std::string, int>> m_windowHotKeyTable; // window name, Alt letter
    std::vector<std::string> m_windowHotKeyTexts;
    int m_bLockMouse = 0;
    /// The letter-key shortcut mode: letters typed in the chat also use the shortcut bar's slots.
    int m_letterShortcutOn = 0;
    /// The mode's suspension: nothing suspends it, so the mode acts whenever it is on.
    static constexpr int kLetterShortcutSuspended = 0;
    bool IsLetterShortcutActive() const { return m_letterShortcutOn != 0 && kLetterShortcutSuspended == 0; }
    int m_itemCompareOn =
        0; ///< the inventory's comparison check box: item links also open the comparison pane
    // the option values of the option file; the device's are the screen fields above
    int m_isSimpleSkillWnd = 0, m_bShowSkillDescript = 1;
    int m_isShowWhisperWnd = 1, m_isPlayWhisperOpenSound = 1, m_isShowWhisperWnd_Friend = 1;
    int m_isItemSnap = 0, m_monsterSnapOn_Skill = 1, m_monsterSnapOn_NoSkill = 0, m_isMonsterSnapActive = 1;
    int m_isNoCtrl = 0, m_isNoShift = 0;
    uint8_t m_bMouseExclusive = 1, m_bShowBattleFieldIcon = 1;
    int m_channelCopID = 0;
    uint8_t m_bLockItemDropFromItemWnd = 0, m_bWarningPriceCheck = 1, m_bSoundEffectInItemSellWnd = 1,
            m_bGuildMemberListSort = 1, m_bBlockPrivateTab = 0, m_bItemDefaultSort = 0,
            m_bItemAscendingOrder = 0, m_bItemDescendingOrder = 0, m_bShowMenuIcon = 1;
    int m_bCanDragWnd = 0;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateOptions& g_optionState;
