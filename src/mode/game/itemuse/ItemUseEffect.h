#pragma once
/// What a used item shows on the character that used it: the item's effect and sound, as one table
/// of rows, and the colour groups of the elemental and stat foods, which share six effects.
#include <cstdint>

class CWorld;

namespace itemuse {

/// The row of an item id.
struct SItemUseEffect {
    int effect = 0;              ///< 0: none
    const char* sound = nullptr; ///< played at the listener, or none
    bool direct = false;         ///< the group rule does not replace the effect
    int launchedFirst = 0;       ///< an effect launched before the row's own
    bool selfPair = false;       ///< effects 375 and 440 go on the character itself
};

/// The row of an item; an item without a row gives an empty one.
SItemUseEffect FindItemUseEffect(int itemId);
/// The effect of the colour group an item belongs to (593 to 598), or 0.
int GroupEffect(int itemId);
/// The effect an item launches after the group rule; 0 for none.
int ItemUseEffectId(int itemId);

/// The item the player announces with a chat line instead of an effect.
constexpr int kAnnouncedItem = 12563;

/// Shows the use of an item by the actor of the id: the player for the own account id, else the
/// actor the world holds; nothing without one.
void PlayItemUseEffect(CWorld* world, int itemId, int actorId);

} // namespace itemuse
