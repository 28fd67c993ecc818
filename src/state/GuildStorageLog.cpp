/*
 * Keeps the guild storage log as one full list and two lists of copies, so entries added to the
 * full list reach the split lists only at the next sort and split.
 */
#include "state/GuildStorageLog.h"

#include <algorithm>

std::vector<GuildStorageLogEntry> g_guildStorageLog, g_guildStorageDeposits, g_guildStorageWithdrawals;

void SortAndSplitGuildStorageLog() {
    // Entries with equal date text keep their order.
    std::stable_sort(
        g_guildStorageLog.begin(), g_guildStorageLog.end(),
        [](const GuildStorageLogEntry& a, const GuildStorageLogEntry& b) { return a.dateText > b.dateText; });
    g_guildStorageDeposits.clear();
    g_guildStorageWithdrawals.clear();
    for (const GuildStorageLogEntry& e : g_guildStorageLog)
        (e.action == 1 ? g_guildStorageDeposits : g_guildStorageWithdrawals).push_back(e);
}

void ClearGuildStorageLog() {
    g_guildStorageLog.clear();
    g_guildStorageDeposits.clear();
    g_guildStorageWithdrawals.clear();
}
