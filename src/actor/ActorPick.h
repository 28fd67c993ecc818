#pragma once
/// How drawn actors enter the pick tree: which kind of actor each is, the depth bias that makes
/// one win over another under the mouse, and the smallest rectangle a pick area may have.
#include <cstdint>

namespace actor_pick {

enum PickClass : uint8_t {
    PICK_PC_WAR_OWN_GUILD,   ///< a player character of the player's guild on a guild-war map
    PICK_PC_WAR_OTHER_GUILD, ///< any other player character on a guild-war map
    PICK_PC,
    PICK_NPC,
    PICK_PET_MONSTER, ///< a monster shown as a pet
    PICK_MONSTER,
    PICK_COMPANION,
    PICK_OTHER,
};

PickClass ClassifyForPick(int job, uint8_t actorKind, bool guildWarMap, bool ownGuild);
/// The bias by the two switches: Shift held and the aimed skill in the target set; one of them
/// alone swaps the column.
int PickBias(PickClass cls, bool shiftHeld, bool targetSkill);
/// 40 pixels at 640 wide, taken at the first call of the process and kept.
int MinPickSize();
/// Lets the next call take the screen width again (tests change the screen).
void ForgetMinPickSize();
/// Grows {left, top, right, bottom} by a clip quad {top, left, bottom, right}.
void GrowRect(float rect[4], const float quad[4]);

} // namespace actor_pick
