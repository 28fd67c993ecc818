#pragma once
/// The map server's newest entry packets of an actor in sight, 0x09fd (walking) and 0x09ff
/// (standing, sitting or dead), and the signs and bars shown over actors: the packets a replay's
/// actor snapshot stores. An entry for an actor
/// the world knows updates it; any other makes the actor, a player character or, by its job, a
/// monster or non-player character.
#include <cstdint>

class CGameMode;

void OnActorMoveEntry7(CGameMode& mode, const uint8_t* packet, uint16_t length);
void OnActorStandEntry7(CGameMode& mode, const uint8_t* packet, uint16_t length);

// What shows over an actor, as the map server says it and a snapshot stores it.
/// 0x00d7: a chat room's board over its owner; the owner is remembered by room id either way.
void OnChatRoomDisplay(CGameMode& mode, const uint8_t* packet, uint16_t length);
/// 0x0131: a vending shop's sign.
void OnVendingShopTitle(CGameMode& mode, const uint8_t* packet, uint16_t length);
/// 0x0814: a buying store's sign.
void OnActorText(CGameMode& mode, const uint8_t* packet, uint16_t length);
/// 0x02f0: the player's progress bar for a number of seconds.
void OnProgressBar(CGameMode& mode, const uint8_t* packet, uint16_t length);
