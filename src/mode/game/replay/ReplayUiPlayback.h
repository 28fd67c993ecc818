#pragma once
/// The pump's handler of the recorded interface events (pseudo-packet 0x08ae), which reach it only
/// from a replay being played.
#include <cstdint>

class CGameMode;
class ZonePacketTable;

void OnReplayUiEvent(CGameMode& mode, const uint8_t* record, uint16_t length);
/// Gives the pump's table its handlers of 0x08ae and of the snapshot's actor entries.
void RegisterReplayPacketHandlers(ZonePacketTable& table);
