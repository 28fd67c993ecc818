#pragma once
/// What the actor's source files share: the current game mode, world and world player, and the
/// few services they reach through them.
#include <cstdint>

class CGameActor;
class CWorld;
namespace stand_in {
class CGameMode;
}

namespace actor_detail {

stand_in::CGameMode* Mode();
CWorld* World();
CGameActor* WorldPlayer();
/// A message to the game mode; 0 without one.
int ModeMsg(int message, intptr_t a, intptr_t b, intptr_t c);
/// The ground height of the world's attribute map; 0 without one.
float GroundHeight(float x, float z);
/// Job ids of monsters.
bool IsMonster(int job);

} // namespace actor_detail
