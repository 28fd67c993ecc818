#pragma once
/// The map server's newest entry packets of an actor in sight, 0x09fd (walking) and 0x09ff
/// (standing, sitting or dead): the ones a replay's actor snapshot stores. An entry for an actor
/// the world knows updates it; any other makes the actor, a player character or, by its job, a
/// monster or non-player character.
#include <cstdint>

class CGameMode;

void OnActorMoveEntry7(CGameMode& mode, const uint8_t* packet, uint16_t length);
void OnActorStandEntry7(CGameMode& mode, const uint8_t* packet, uint16_t length);
