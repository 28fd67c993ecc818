// The map server's answers to the name requests.
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"

namespace {

void ActorName(CGameMode& mode, const uint8_t* packet, uint16_t length) { mode.OnActorName(packet, length); }
void ActorNameFull(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.OnActorNameFull(packet, length);
}
void CharName(CGameMode& mode, const uint8_t* packet, uint16_t length) { mode.OnCharName(packet, length); }

} // namespace

// In CNameCaches, 0x0095 and 0x0195 both end a wait begun by request 0x0368, while 0x0194 ends one
// begun by 0x0369. The handlers pass the packet's length on for the size check there.
void RegisterNamePacketHandlers(ZonePacketTable& table) {
    table.Set(0x0095, ActorName);
    table.Set(0x0195, ActorNameFull);
    table.Set(0x0194, CharName);
}
