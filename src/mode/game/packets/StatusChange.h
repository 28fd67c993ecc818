#pragma once
/// A status starting or ending on an actor: every visible actor hears of it; for the player and
/// online party members the player's status list, a chat line and the status's own actions follow.
#include <cstdint>
#include <vector>

class CGameMode;

/// One status change (state 0: it ends). `entryFlag` is passed on by the entry forms and decides
/// nothing here.
void ApplyStatusChange(CGameMode& mode, uint32_t id, uint8_t state, int type, uint32_t remaining, int val1,
                       int val2, int val3, int entryFlag, uint32_t total);

/// An entry that ends at a time, for the world map window (an id, its end and its total time).
struct ExpiringEntry {
    int id = 0;
    uint32_t endTime = 0;
    uint32_t total = 0;
};
extern std::vector<ExpiringEntry> g_expiringEntries;
