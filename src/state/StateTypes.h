#pragma once
/// The element types of the game-state record's lists: skills, party and friend entries, mini-party
/// places, shortcut slots as the server sends them, skill level-up records, blink entries and the
/// chat-ban log entries.
#include "ui/windows/shop/CooltimerMgr.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

/// One skill of a skill list; a fresh record is the empty record a failed lookup returns.
struct CSkillInfo {
    int m_bValid = 0;
    int m_nId = 0;
    int m_nType = 0;
    int m_nLevel = 0;
    int m_nSpCost = 0;
    int m_bUpgradable = 0;
    int m_nRange = 0;
    const char* m_pszIdName = "Unknown-Skill";
    int m_values[3] = {};
    std::vector<int> m_extra;
};

/// A party member or a friend: one record type for both lists.
struct CPartyMemberInfo {
    int m_bValid = 0;
    int m_accountId = 0;
    int m_charId = 0;
    std::string m_strName;
    std::string m_strMapName;
    int m_nRole = 0;
    int m_bOffline = 0;
    uint32_t m_color = 0;
    /// Job and base level the party windows show (icon, job name, "Lv.%d"): the two 16-bit values
    /// of the party packets.
    uint16_t m_job = 0;
    uint16_t m_level = 0;
    int m_bDead = 0;
};

/// Where a party member's mini-party window stands.
struct MINI_PARTY_SLOT {
    int m_bValid = 1;
    int m_accountId = 0;
    int m_nSlot = 0;
};

/// One shortcut slot: kept as the server stores it, 7 packed bytes {u8 kind, i32 id, i16 count},
/// read and written field by field. Empty while the id is 0.
struct SHORTCUT_SLOT {
    uint8_t kind = 0; // 0 item, 1 skill
    int32_t id = 0;
    int16_t count = 0; // item count or skill level
    static constexpr size_t kSize = 7;
};

/// A skill of the skill tree that rose: the level before and after.
struct SkillLevelUp {
    int oldLevel = 0;
    int newLevel = 0;
};

/// A pulsing display value between two bounds over a period in milliseconds.
struct BlinkEntry {
    int first = 0;
    int second = 0;
    int period = 0;
};

/// A key binding as the data scripts answer it; all zero and empty when the read failed.
struct HOTKEY_INFO {
    int key = 0;
    int modifier = 0;
    std::string texts[2]; // the key's caption, the command
};

/// One chat ban this player gave.
struct ProhibitionLogEntry {
    int targetId = 0;
    int targetId2 = 0; // as read from the character's scene object
    int minutes = 0;
    int date = 0; // year << 16 | month << 8 | day
    int time = 0; // hour << 16 | minute << 8 | second
    std::string targetName;
    std::string ownName;
};

/// The status block of the player's homunculus as its status packets fill it.
struct HomunStatus {
    int values[8] = {}; // the eighth is the attack delay
    int job = -1;
    int level = 0;
    int hp = 0, maxHp = 0, sp = 0, maxSp = 0;
    int intimacy = 0;
    int value2 = 0;
    int exp = 0, nextExp = 0;
    int fullness = 0;
    int value3 = 0;
    uint8_t flags = 0; // bit 0: the name has been changed
};

/// The status block of the player's mercenary as its status packets fill it.
struct MercStatus {
    int values[8] = {}; // the eighth is the attack delay
    int hp = 0, maxHp = 0;
    int job = -1;
    int level = 0;
    int sp = 0, maxSp = 0;
    int faith = 0, summonCount = 0, killCount = 0;
    int attackRange = 0; // in cells, read by the mercenary's script
    int contractEnd = 0; // 32-bit calendar time
};

/// The player's standing orders to a homunculus or mercenary.
struct CompanionOrders {
    int targetId = 0;
    int cellX = 0, cellY = 0;
    int moveOrder = 0;
    int orderPending = 0;
    int attackOrder = 0;
};

/// What the server reports of one achievement.
struct ACHIEVEMENT_DATA {
    uint8_t m_bValid = 0;
    uint8_t m_bCompleted = 0;
    int m_progress[10] = {};
    int m_completeTime = 0; // seconds since 1970
    uint8_t m_bRewarded = 0;
    uint16_t m_year = 0, m_month = 0, m_day = 0;
};

/// One line of a tracked achievement: the shown text and whether its objective is met.
struct TrackedLine {
    std::string text;
    bool done = false;
};

/// An achievement the player tracks on screen, with the lines of its objectives.
struct TrackedAchievement {
    /// 0 folded (a new entry), 1 unfolded in the tracking window.
    uint8_t m_bUnfolded = 0;
    int m_nId = 0;
    uint8_t m_bCompleted = 0;
    std::string m_strTitle;
    std::vector<TrackedLine> m_lines;
};

/// A slot that shows a skill's cool-down: the skill and where its wipe is drawn (the slot's index
/// and position), as the shortcut bar and the quick-slot window fill them.
struct CooldownSlot {
    int skillId = 0;
    int slotIndex = 0;
    int x = 0, y = 0;
};

/// A running cool-down of a skill: its end on the millisecond clock, its whole length, and the
/// wipes of the shortcut-bar slots and of the quick slots that show it.
struct RunningCooldown {
    int skillId = 0;
    uint32_t endTime = 0;
    uint32_t total = 0;
    std::list<CCooltimer> shortcutTimers, quickTimers;
};
