// The newer servers' echo request and their map moves, on this server or to another one.
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/Connection.h"
#include "state/GameStateMap.h"

namespace {

// Reads the four-byte value at offset 2, just after the packet id, and leaves the answer to
// OnEchoRequest.
void EchoRequest(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.OnEchoRequest(PacketView(packet, length).U32(2));
}
void MapMove(CGameMode& mode, const uint8_t* packet, uint16_t length) { mode.OnMapMove(packet, length); }
void ServerMove_0a4c(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.OnServerMove_0a4c(packet, length);
}

} // namespace

void CGameMode::OnEchoRequest(uint32_t value) {
    // The answer's id 0x0a2a goes in low byte first, and the loop below writes the value the same
    // way, so 0x11223344 ends as 44 33 22 11.
    uint8_t answer[6] = {0x2a, 0x0a};
    for (int i = 0; i < 4; ++i)
        answer[2 + i] = static_cast<uint8_t>(value >> (8 * i));
    // The length sent is what GetPacketSize gives for the id, so the array must hold at least that
    // many bytes.
    CConnection& conn = CVelConnection::GetInstance();
    conn.SendPacket(conn.GetPacketSize(0x0a2a), answer);
}

void CGameMode::OnMapMove(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ChangeMap(p.Text(2, 16), static_cast<int>(p.U16(18)), static_cast<int>(p.U16(20)));
}

// The first 22 bytes are laid out as in OnMapMove; the other server's ip at 22 and port at 26
// follow.
void CGameMode::OnServerMove_0a4c(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ZoneServerEntry entry;
    entry.mapName = p.Text(2, 16);
    entry.x = static_cast<int>(p.U16(18));
    entry.y = static_cast<int>(p.U16(20));
    entry.ip = p.U32(22);
    entry.port = static_cast<uint16_t>(p.U16(26));
    ConnectZoneServer(entry);
}

void RegisterMapMovePacketHandlers(ZonePacketTable& table) {
    table.Set(0x0a29, EchoRequest);
    table.Set(0x0a4b, MapMove);
    table.Set(0x0a4c, ServerMove_0a4c);
}
