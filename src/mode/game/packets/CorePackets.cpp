// The walks of the player and of the actors around it as the server confirms them, and the
// server's clock.
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/PackedCells.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"
#include "state/GameStateClock.h"
#include "state/GameStateLogin.h"
#include "world/World.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns the server's walk and tick packets into calls on the game mode. The handlers pick fields
// at fixed offsets; the CGameMode methods then bring the game clock in line with the packet's tick
// and pass the unpacked path to the player or actor as message 0. Tick replies also feed the ping
// samples and, when switched on, a ping log.
void PlayerMove(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    uint8_t path[6];
    p.Copy(6, path, sizeof path);
    mode.OnPlayerMove(p.U32(2), path);
}

// The actor id takes the place at 2, so the tick follows the six path bytes, at 12.
void ActorMove(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    uint8_t path[6];
    p.Copy(6, path, sizeof path);
    mode.OnActorMove(p.U32(2), path, p.U32(12));
}

void ServerTick(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.OnServerTick(p.U32(2));
}

} // namespace

void CGameMode::OnPlayerMove(uint32_t serverTick, const uint8_t* packedPath) {
    g_clockState.SyncServerTick(serverTick);
    ACTOR_PATH_INFO path = UnpackPath(serverTick, packedPath);
    // The message carries the address of a local, valid only until SendMsg returns.
    if (m_world && m_world->m_player)
        m_world->m_player->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&path), 0, 0, 0);
}

void CGameMode::OnActorMove(uint32_t actorId, const uint8_t* packedPath, uint32_t serverTick) {
    CGameActor* actor = m_world ? m_world->FindActor(static_cast<int>(actorId)) : nullptr;
    // Synced before the actor check, so a walk of an unknown actor still corrects the clock.
    g_clockState.SyncServerTick(serverTick);
    if (!actor)
        return;
    ACTOR_PATH_INFO path = UnpackPath(serverTick, packedPath);
    actor->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&path), 0, 0, 0);
}

void CGameMode::OnServerTick(uint32_t serverTick) {
    const uint32_t now = plat::TimeMs();
    // A reply with no keep-alive waiting (one the server sent of its own accord) has no round
    // trip to log.
    if (g_loginState.m_account.pingLogOn && !g_clockState.m_pingSendTimes.empty()) {
        const uint32_t sent = g_clockState.m_pingSendTimes.front();
        g_clockState.m_pingSendTimes.pop_front();
        char line[64];
        // Seconds since the base time, then the round trip in ms: base 10000, sent 12440 and now
        // 12500 give 2.50 and 60.
        std::snprintf(line, sizeof line, "%10.2f\t%10d\n",
                      static_cast<double>(now - g_clockState.m_pingBaseTime) / 1000.0, static_cast<int>(now - sent));
        plat::fs::AppendFile("PingLog.txt", line, std::strlen(line));
    }
    // The first reply sets the clock outright and later ones sync it, so the count goes up only
    // after this test.
    if (m_tickReplyCount == 0)
        g_clockState.SetServerTick(serverTick);
    else
        g_clockState.SyncServerTick(serverTick);
    ++m_tickReplyCount;
    m_isTickAnswered = 1;
    g_clockState.AddPingSample(static_cast<int>(now - m_lastTickTime));
}

void RegisterCorePacketHandlers(ZonePacketTable& table) {
    table.Set(0x0086, ActorMove);
    table.Set(0x0087, PlayerMove);
    table.Set(0x007F, ServerTick);
}
