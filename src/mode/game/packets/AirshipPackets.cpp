// The map server's answer to a private airship flight request goes to the open pay window.
#include "mode/game/packets/ZonePacketTable.h"
#include "ui/windows/navi/UIPrivateAirplaneWnd.h"

namespace {

void ToPayWindow(CGameMode&, const uint8_t* packet, uint16_t length) {
    if (length < 6)
        return;
    const int32_t result = static_cast<int32_t>(static_cast<uint32_t>(packet[2]) | static_cast<uint32_t>(packet[3]) << 8 |
                                                static_cast<uint32_t>(packet[4]) << 16 |
                                                static_cast<uint32_t>(packet[5]) << 24);
    UIPrivateAirplaneWnd::OnFlightAnswer(result);
}

} // namespace

void RegisterAirshipPacketHandlers(ZonePacketTable& table) { table.Set(0x0A4A, ToPayWindow); }
