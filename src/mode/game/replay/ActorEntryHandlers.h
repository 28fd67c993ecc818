#pragma once
/// The packets that bring an actor into sight (the entry packets 0x0914-0x09ff and the older
/// appearance packets 0x0078-0x0858, all read through one layout table), and the signs and bars
/// shown over actors: among them the packets a replay's actor snapshot stores. An entry for an
/// actor the world knows updates it; any other makes the actor, a player character or, by its
/// kind byte (or, in the oldest layouts, its job), another actor of the job.
#include <cstdint>

class CGameMode;

// What shows over an actor, as the map server says it and a snapshot stores it.
/// 0x00d7: a chat room's board over its owner; the owner is remembered by room id either way.
void OnChatRoomDisplay(CGameMode& mode, const uint8_t* packet, uint16_t length);
/// 0x0131: a vending shop's sign.
void OnVendingShopTitle(CGameMode& mode, const uint8_t* packet, uint16_t length);
/// 0x0814: a buying store's sign.
void OnActorText(CGameMode& mode, const uint8_t* packet, uint16_t length);
/// 0x02f0: the player's progress bar for a number of seconds.
void OnProgressBar(CGameMode& mode, const uint8_t* packet, uint16_t length);
