// The cool-down wipes of the two shortcut windows.
#include "ui/windows/shortcut/ShortcutWipes.h"

#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "ui/windows/shop/CooltimerMgr.h"

#include <algorithm>

namespace shortcut {

namespace {

constexpr int kAnySkillEntry = 577;
constexpr int kCompanionEntry = 9999;
constexpr int kWipeHalf = 12;
// The 36 bar slots are four rows of nine, with rows 33 pixels apart; RotateBarWipes relies on
// these numbers agreeing.
constexpr int kRowSlots = 9, kRowHeight = 33, kBarSlots = 36;

bool IsCompanionSkill(int id) { return CGameStateSkills::IsHomunSkill(id) || CGameStateSkills::IsMercSkill(id); }

/// Whether the entry puts a wipe on a shown skill.
bool Covers(const RunningCooldown& entry, int skillId) {
    if (entry.skillId == skillId)
        return true;
    // An entry with id 577 covers a mercenary skill as well, since only homunculus skills are
    // excluded here.
    if (entry.skillId == kAnySkillEntry && !CGameStateSkills::IsHomunSkill(skillId))
        return true;
    return entry.skillId == kCompanionEntry && IsCompanionSkill(skillId);
}

bool HasWipeAt(const std::list<CCooltimer>& wipes, int position) {
    return std::any_of(wipes.begin(), wipes.end(),
                       [position](const CCooltimer& t) { return t.m_slotIndex == position; });
}

/// Finished entries by the window that found them. A finished entry's wipes of the other
/// window may already be queued for this frame's picture, pointing into it: it is freed at that
/// window's next draw, when the frame is long drawn.
std::list<RunningCooldown>& Retired(SlotWindow window) {
    // Index 0 holds what the bar retired and index 1 what the quick slots retired. Keeping them
    // apart lets a window's draw free its own entries without touching the other's.
    static std::list<RunningCooldown> retired[2];
    return retired[window == SlotWindow::Bar ? 0 : 1];
}

void Discard(SlotWindow window, std::list<RunningCooldown>& entries,
             std::list<RunningCooldown>::iterator it) {
    std::list<RunningCooldown>& retired = Retired(window);
    // Splicing moves the list node itself without copying, so pointers to the entry's wipes stay
    // valid until the retired list is cleared.
    retired.splice(retired.end(), entries, it);
}

} // namespace

std::list<CCooltimer>& WipesOf(RunningCooldown& entry, SlotWindow window) {
    return window == SlotWindow::Bar ? entry.shortcutTimers : entry.quickTimers;
}

RunningCooldown* FindCoolingEntry(int skillId) {
    // The entry found may already have run out, since it stays listed until a draw or a rotation
    // drops it; the drop functions below therefore test IsCooling themselves.
    const int id = IsCompanionSkill(skillId) ? kCompanionEntry : skillId;
    for (RunningCooldown& c : g_shortcutState.m_cooldowns)
        if (c.skillId == id)
            return &c;
    return nullptr;
}

void DrawWipes(SlotWindow window, const std::vector<CooldownSlot>& shown, int limit, int screenX,
               int screenY) {
    // Must come before the loop: it frees what this window retired earlier, while entries retired
    // below have to outlive the current frame.
    Retired(window).clear();
    std::list<RunningCooldown>& entries = g_shortcutState.m_cooldowns;
    const uint32_t now = PlayClockMs();
    for (auto it = entries.begin(); it != entries.end();) {
        if (!IsCooling(it->endTime, now)) {
            // The iterator steps on before the splice, because afterwards the node belongs to the
            // retired list and stepping from it would walk that list instead.
            auto gone = it++;
            Discard(window, entries, gone);
            continue;
        }
        std::list<CCooltimer>& wipes = WipesOf(*it, window);
        // Unsigned subtraction keeps this right across a clock wrap. With an end of 5000 and a
        // total of 3000 the start is 2000, so a wipe attached late still shows the true progress.
        const uint32_t start = it->endTime - it->total;
        // Wipes persist between frames, so the position test prevents a second one on the same
        // slot. It looks at this entry alone: a slot covered by two entries gets a wipe from both.
        for (const CooldownSlot& k : shown)
            if (Covers(*it, k.skillId) && !HasWipeAt(wipes, k.slotIndex))
                wipes.emplace_back(k.slotIndex, k.x, k.y, it->total, start, 0, 0);
        // The wipes are handed over by address. They are list elements, so adding others later
        // doesn't move them.
        if (g_cooltimerMgr)
            for (CCooltimer& t : wipes)
                g_cooltimerMgr->BuildWipe(0, 0, kWipeHalf, kWipeHalf, &t, limit, screenX, screenY);
        ++it;
    }
}

// Stops at the first match, so where two entries have a wipe on the same position, one call
// removes only one of them.
bool RemoveWipeAt(SlotWindow window, int position, RunningCooldown* only) {
    for (RunningCooldown& c : g_shortcutState.m_cooldowns) {
        if (only && &c != only)
            continue;
        std::list<CCooltimer>& wipes = WipesOf(c, window);
        auto hit = std::find_if(wipes.begin(), wipes.end(),
                                [position](const CCooltimer& t) { return t.m_slotIndex == position; });
        if (hit != wipes.end()) {
            wipes.erase(hit);
            return true;
        }
    }
    return false;
}

// Compares the id as given and doesn't map companion skills to the shared entry, unlike
// FindCoolingEntry.
void RemoveWipeOfSkillAt(SlotWindow window, int skillId, int position) {
    for (RunningCooldown& c : g_shortcutState.m_cooldowns)
        if (c.skillId == skillId) {
            RemoveWipeAt(window, position, &c);
            return;
        }
}

void RotateBarWipes(int rows) {
    std::list<RunningCooldown>& entries = g_shortcutState.m_cooldowns;
    const uint32_t now = PlayClockMs();
    for (auto it = entries.begin(); it != entries.end();) {
        if (!IsCooling(it->endTime, now)) {
            auto gone = it++;
            Discard(SlotWindow::Bar, entries, gone);
            continue;
        }
        // Only the bar's wipes move; the same entry's quick slot wipes keep their places.
        for (CCooltimer& t : it->shortcutTimers) {
            t.m_slotIndex -= kRowSlots * rows;
            t.m_y -= kRowHeight * rows;
            // Wipes pushed off the top come back at the bottom. For one row, slot 4 at y 5 becomes
            // slot -5 at y -28, then slot 31 at y 104, which is three rows lower in the same
            // column. One correction is enough as long as rows is at most 4.
            if (t.m_slotIndex < 0) {
                t.m_slotIndex += kBarSlots;
                t.m_y += 4 * kRowHeight;
            }
        }
        ++it;
    }
}

void MoveBarWipeOnDrop(int skillId, int source, int target, int x, int y) {
    // DrawWipes draws whatever the lists hold without asking what the slot shows now, so the
    // replaced skill's wipe would otherwise stay over the new icon.
    if (target != source)
        RemoveWipeAt(SlotWindow::Bar, target);
    RunningCooldown* entry = FindCoolingEntry(skillId);
    // The drop itself is timed by the system clock, replay or not.
    if (!entry || !IsCooling(entry->endTime, plat::TimeMs()))
        return;
    std::list<CCooltimer>& wipes = entry->shortcutTimers;
    auto from = std::find_if(wipes.begin(), wipes.end(),
                             [source](const CCooltimer& t) { return t.m_slotIndex == source; });
    // A wipe stays in its row: dropped into another row the skill shows twice, so it gets a
    // second wipe.
    if (from != wipes.end() && from->m_y == y) {
        from->m_slotIndex = target;
        from->m_x = x;
        return;
    }
    // Also reached when the source had no wipe, for example when the skill wasn't dragged from the
    // bar.
    wipes.emplace_back(target, x, y, entry->total, entry->endTime - entry->total, 0, 0);
}

void MoveQuickWipeOnDrop(int skillId, int source, int column, int x) {
    if (column != source)
        RemoveWipeAt(SlotWindow::Quick, column);
    RunningCooldown* entry = FindCoolingEntry(skillId);
    if (!entry || !IsCooling(entry->endTime, plat::TimeMs()))
        return;
    std::list<CCooltimer>& wipes = entry->quickTimers;
    auto from = std::find_if(wipes.begin(), wipes.end(),
                             [source](const CCooltimer& t) { return t.m_slotIndex == source; });
    // Columns share one row, so a wipe found at the source can always be moved, with no row test
    // as on the bar.
    if (from != wipes.end()) {
        from->m_slotIndex = column;
        from->m_x = x;
        return;
    }
    // With no wipe to move, one already at the target's x is removed. None is added here: the next
    // DrawWipes attaches it if the slot shows the skill.
    auto same = std::find_if(wipes.begin(), wipes.end(), [x](const CCooltimer& t) { return t.m_x == x; });
    if (same != wipes.end())
        wipes.erase(same);
}

} // namespace shortcut
