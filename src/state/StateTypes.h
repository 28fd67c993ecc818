#pragma once
/// The element types of the game-state record's lists: skills, party and friend entries, mini-party
/// places, shortcut slots as the server sends them, skill level-up records, blink entries and the
/// chat-ban log entries.
#include <cstdint>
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
    int16_t m_x = 0, m_y = 0;
    int m_bDead = 0;
};

/// Where a party member's mini-party window stands.
struct MINI_PARTY_SLOT {
    int m_bValid = 1;
    int m_accountId = 0;
    int m_nSlot = 0;
};

#pragma pack(push, 1)
/// One shortcut slot exactly as the server stores it (7 bytes); empty while the id is 0.
struct SHORTCUT_SLOT {
    uint8_t kind = 0; // 0 item, 1 skill
    int32_t id = 0;
    int16_t count = 0; // item count or skill level
};
#pragma pack(pop)
static_assert(sizeof(SHORTCUT_SLOT) == 7);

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
