// The small packets the pump takes itself: a field or two into the game state or the mode.
#include "app/Mode.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStatePosition.h"
#include "state/GameStateShops.h"
#include "state/GameStateSkills.h"
#include "state/GameStateWindows.h"
#include "state/GuildInfo.h"
#include "world/World.h"

namespace {

void MoveUnblocked(CGameMode& mode, const uint8_t*, uint16_t) { mode.m_isMoveBlocked = 0; }

void AttackRange(CGameMode&, const uint8_t* packet, uint16_t length) {
    g_positionState.m_attackRange = PacketView(packet, length).I16(2);
}

/// The guild window's pages the player may open, kept with the guild it belongs to.
void GuildPageMask(CGameMode&, const uint8_t* packet, uint16_t length) {
    g_guildInfo.m_nMenuMask = static_cast<int>(PacketView(packet, length).U32(2));
}

void NoEncryption(CGameMode&, const uint8_t*, uint16_t) { ErrorMsg("No Packet Encryption !!!"); }

void TeamScores(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_windowState.m_pumpValues = {p.I16(2), p.I16(4)};
}

/// A skill unit on the ground gone.
void RemoveSkillUnit(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    if (mode.m_world)
        mode.m_world->RemoveSkill(PacketView(packet, length).U32(2));
}

/// A skill the player no longer has (a tree skill goes back to what its table gives).
void DeleteSkill(CGameMode&, const uint8_t* packet, uint16_t length) {
    g_skillState.RemoveSkill(static_cast<int>(PacketView(packet, length).U16(2)));
}

void StoreSearchMark(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_shopState.m_storeSearchMarkX = p.I16(2);
    g_shopState.m_storeSearchMarkY = p.I16(4);
}

} // namespace

void RegisterPumpPacketHandlers(ZonePacketTable& table) {
    table.Set(0x0093, MoveUnblocked);
    table.Set(0x013a, AttackRange);
    table.Set(0x014e, GuildPageMask);
    table.Set(0x01c7, NoEncryption);
    table.Set(0x02de, TeamScores);
    table.Set(0x083d, StoreSearchMark);
    table.Set(0x0120, RemoveSkillUnit);
    table.Set(0x0441, DeleteSkill);
}
