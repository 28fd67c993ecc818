#pragma once
/// The guild storage's log as the map server sends it in parts: every entry, newest first, and
/// the same entries split into deposits and withdrawals for the log window's tabs.
#include <cstdint>
#include <string>
#include <vector>

struct GuildStorageLogEntry {
    uint32_t logId = 0;
    int32_t amount = 0;
    uint8_t action = 0; ///< 1 a deposit, anything else a withdrawal
    std::string charName;
    std::string dateText;
    std::string itemName; ///< the display name, made when the entry arrives
    uint8_t identified = 0;
    int32_t itemType = 0;
    uint32_t refineLevel = 0;
    uint16_t cards[4] = {};
    uint8_t marked = 0; ///< drawn in red
};

extern std::vector<GuildStorageLogEntry> g_guildStorageLog, g_guildStorageDeposits, g_guildStorageWithdrawals;

/// Sorts the whole log by date text, later texts first, and splits it again into deposits and
/// withdrawals (the split lists are rebuilt, never appended to, so a second log lists nothing
/// twice).
void SortAndSplitGuildStorageLog();
/// Empties all three lists.
void ClearGuildStorageLog();
