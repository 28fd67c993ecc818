#pragma once
/// The clock-hand wipes of cooling skills over the shortcut bar's and the quick slots' icons:
/// the running cool-downs live in the game state, each with one wipe list per window; these
/// operations attach wipes to the skills a window shows, build them for the frame, move them with
/// the slots and drop the cool-downs that ran out.
#include "state/StateTypes.h"
#include "ui/windows/shortcut/ShortcutRules.h"

#include <cstdint>
#include <list>
#include <vector>

class CCooltimer;

namespace shortcut {

/// Whether a cool-down ending at `end` still runs at `now` (32-bit clocks that wrap).
inline bool IsCooling(uint32_t end, uint32_t now) { return static_cast<int32_t>(end - now) > 0; }

std::list<CCooltimer>& WipesOf(RunningCooldown& entry, SlotWindow window);

/// The running cool-down of a skill: the shared one (id 9999) for homunculus and mercenary
/// skills, else the skill's own; null when none.
RunningCooldown* FindCoolingEntry(int skillId);

/// End of a window's draw: attaches a wipe to every shown skill that is cooling and has none,
/// builds and queues every wipe of the window (limit: the lowest y that is still drawn, 0 for
/// 6), and drops the cool-downs that ran out.
void DrawWipes(SlotWindow window, const std::vector<CooldownSlot>& shown, int limit, int screenX,
               int screenY);

/// Removes the first wipe of the window at a slot position, in `only` or else in any entry;
/// true when one was removed.
bool RemoveWipeAt(SlotWindow window, int position, RunningCooldown* only = nullptr);
/// Removes the wipe at a position from the entry whose id is exactly `skillId`.
void RemoveWipeOfSkillAt(SlotWindow window, int skillId, int position);

/// The bar shown n rows further on: its wipes follow their slots; finished cool-downs go.
void RotateBarWipes(int rows);

/// A skill dropped on bar position `target` (icon at x, y) from `source`.
void MoveBarWipeOnDrop(int skillId, int source, int target, int x, int y);
/// A skill dropped on quick slot column `column` (icon x `x`) from `source`.
void MoveQuickWipeOnDrop(int skillId, int source, int column, int x);

} // namespace shortcut
