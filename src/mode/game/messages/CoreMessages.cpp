// The mode's own state: the map name, where actors stand, guild emblems and walking.
#include "actor/Player.h"
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "state/GameState.h"
#include "world/World.h"

namespace {

intptr_t CurrentMapName(CGameMode& mode, intptr_t, intptr_t, intptr_t, intptr_t) {
    return reinterpret_cast<intptr_t>(mode.m_mapName);
}

intptr_t RememberActorCell(CGameMode& mode, intptr_t id, intptr_t x, intptr_t y, intptr_t) {
    mode.m_standingActorCells[static_cast<int>(id)] = {static_cast<int>(x), static_cast<int>(y)};
    return 0;
}

intptr_t ForgetActorCell(CGameMode& mode, intptr_t id, intptr_t, intptr_t, intptr_t) {
    mode.m_standingActorCells.erase(static_cast<int>(id));
    return 0;
}

intptr_t QueueGuildEmblemRequest(CGameMode& mode, intptr_t guildId, intptr_t, intptr_t, intptr_t) {
    mode.m_emblemRequests.push_back(static_cast<int>(guildId));
    return 0;
}

intptr_t Walk(CGameMode& mode, intptr_t x, intptr_t y, intptr_t c, intptr_t) {
    mode.m_sentMsgs.push_back({modemsg::kWalk, x, y, c});
    // Until the walk request goes to the map server, the player is answered at once by a move
    // along a found route.
    if (mode.m_world && mode.m_world->m_player) {
        CPlayer* player = mode.m_world->m_player;
        ACTOR_PATH_INFO path{};
        path.moveStartTick = static_cast<int32_t>(g_gameState.GetServerTick());
        mode.WorldToCellFine(player->m_pos.x, player->m_pos.z, &path.startX, &path.startY, &path.startSubX,
                             &path.startSubY);
        path.endX = static_cast<int32_t>(x);
        path.endY = static_cast<int32_t>(y);
        player->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&path), 0, 0, 0);
    }
    return 0;
}

} // namespace

void RegisterCoreMessages(ModeMsgTable& table) {
    table.Set(modemsg::kCurrentMapName, CurrentMapName);
    table.Set(modemsg::kRememberActorCell, RememberActorCell);
    table.Set(modemsg::kForgetActorCell, ForgetActorCell);
    table.Set(modemsg::kQueueGuildEmblemRequest, QueueGuildEmblemRequest);
    table.Set(modemsg::kWalk, Walk);
}
