#include "mode/game/replay/ActorEntryHandlers.h"

#include "actor/GameActor.h"
#include "actor/Pc.h"
#include "actor/Player.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/replay/ActorEntryPacket.h"
#include "state/GameState.h"
#include "ui/controls/UISigns.h"
#include "world/World.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

bool IsNpcJob(int job, int objectType) {
    return (job >= 45 && job <= 999) || (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999) ||
           CGameState::IsCompanionJob(job) || objectType == 9;
}

/// Members of the appearance record by their place (1 = first) in the standing and walking forms.
void Set(ACTOR_APPEAR_INFO& info, int member, int32_t value) { info.raw[member - 1] = value; }

ACTOR_APPEAR_INFO StandingRecord(const modereplay::SActorEntry& e, int sex) {
    ACTOR_APPEAR_INFO info;
    const int direction = static_cast<int>(e.rotation + 180) / 45 % 8;
    const int32_t values[] = {static_cast<int32_t>(e.gameId),
                              e.job,
                              sex,
                              e.cellX,
                              e.cellY,
                              direction,
                              e.walkSpeed,
                              0,
                              0,
                              e.head,
                              static_cast<int32_t>(e.weapon),
                              e.accessories[0],
                              e.state == 3   ? 1
                              : e.state == 6 ? 2
                                             : 0,
                              e.bodyState,
                              e.healthState,
                              static_cast<int32_t>(e.option),
                              e.pk,
                              static_cast<int32_t>(e.weapon >> 16),
                              e.accessories[1],
                              e.accessories[2],
                              e.headPalette,
                              e.bodyPalette,
                              e.headDir,
                              static_cast<int32_t>(e.guildId),
                              e.emblemVersion,
                              e.honor,
                              static_cast<int32_t>(e.virtue),
                              e.robe,
                              static_cast<int32_t>(e.charId),
                              e.body};
    for (size_t i = 0; i < std::size(values); ++i)
        Set(info, static_cast<int>(i) + 1, values[i]);
    return info;
}

ACTOR_APPEAR_INFO WalkingRecord(const modereplay::SActorEntry& e, int sex) {
    ACTOR_APPEAR_INFO info;
    // The packet holds the position as a cell and sixteenths.
    const int startX = static_cast<int>(e.posX + 0.5f), startY = static_cast<int>(e.posY + 0.5f);
    const int subX = static_cast<int>((e.posX + 0.5f - static_cast<float>(startX)) * 16);
    const int subY = static_cast<int>((e.posY + 0.5f - static_cast<float>(startY)) * 16);
    const int32_t values[] = {static_cast<int32_t>(e.gameId),
                              e.job,
                              sex,
                              static_cast<int32_t>(e.moveStartTime),
                              startX,
                              startY,
                              subX,
                              subY,
                              e.destX,
                              e.destY,
                              e.walkSpeed,
                              e.head,
                              static_cast<int32_t>(e.weapon),
                              e.accessories[0],
                              e.bodyState,
                              e.healthState,
                              static_cast<int32_t>(e.option),
                              e.pk,
                              static_cast<int32_t>(e.weapon >> 16),
                              e.accessories[1],
                              e.accessories[2],
                              e.headPalette,
                              e.bodyPalette,
                              e.headDir,
                              static_cast<int32_t>(e.guildId),
                              e.emblemVersion,
                              e.honor,
                              static_cast<int32_t>(e.virtue),
                              e.robe,
                              static_cast<int32_t>(e.charId),
                              e.body};
    for (size_t i = 0; i < std::size(values); ++i)
        Set(info, static_cast<int>(i) + 1, values[i]);
    return info;
}

void OnActorEntry(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    modereplay::SActorEntry e;
    if (!mode.m_world || !modereplay::ParseActorEntryPacket(packet, length, e))
        return;
    const bool walking = e.state == 1;
    if (walking)
        g_gameState.SyncServerTick(e.moveStartTime);
    const int id = static_cast<int>(e.gameId);
    CGameActor* actor = mode.m_world->FindActor(id);
    const bool known = actor != nullptr;
    int sex = CGameMode::GetJobSex(e.job, e.sex);
    if (!actor) {
        if (IsNpcJob(e.job, e.objectType)) {
            actor = mode.CreateNpcActor(e.job);
            sex = 0;
        } else {
            actor = new CPc;
            mode.m_world->m_objectList.push_back(actor);
            mode.m_world->m_actorList.push_back(actor);
        }
        if (!actor)
            return;
        actor->m_actorKind = e.objectType;
    }
    ACTOR_APPEAR_INFO info = walking ? WalkingRecord(e, sex) : StandingRecord(e, sex);
    // Player characters take the packed look of the newest entries; the other actors read the
    // standing form through the messages of the older entries, which share its layout.
    const bool pc = dynamic_cast<CPc*>(actor) != nullptr;
    int message = 0;
    if (walking)
        message = known ? 123 : 122;
    else if (pc)
        message = known ? 124 : 121;
    else
        message = known ? 3 : 4;
    actor->SendMsg(nullptr, message, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    if (g_gameState.IsGuildWarMap() && e.head != 30 && CGameState::IsPcJob2(actor->GetDisplayJob()))
        mode.AttachEmblemWnd(actor, static_cast<int>(e.guildId), e.emblemVersion);
    if (!known && (mode.m_partyMarks.count(id) || mode.m_guildMarks.count(id)))
        actor->SetRelationFlag(1);
    actor->m_level = static_cast<int16_t>(e.level);
    if (!e.name.empty())
        mode.m_actorNames[id] = e.name;
}

} // namespace

void OnActorMoveEntry7(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    OnActorEntry(mode, packet, length);
}
void OnActorStandEntry7(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    OnActorEntry(mode, packet, length);
}

void OnChatRoomDisplay(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int owner = static_cast<int>(p.U32(4));
    ChatRoomTitleInfo room;
    room.roomId = static_cast<int>(p.U32(8));
    room.limit = static_cast<int>(p.U16(12));
    room.members = static_cast<int>(p.U16(14));
    room.type = static_cast<int>(p.U8(16));
    // The board shows at most 60 characters of the title.
    if (length > 17)
        room.title.assign(reinterpret_cast<const char*>(packet + 17), std::min<size_t>(length - 17u, 60));
    room.title.resize(strnlen(room.title.c_str(), room.title.size()));
    mode.m_chatRoomOwners[room.roomId] = owner;
    if (CGameActor* actor = mode.m_world ? mode.m_world->FindActor(owner) : nullptr)
        actor->SendMsg(nullptr, 32, reinterpret_cast<intptr_t>(&room), 0, 0, 0);
}

namespace {
void ActorSign(CGameMode& mode, const uint8_t* packet, uint16_t length, int message) {
    const PacketView p(packet, length);
    const std::string title = p.Text(6, 80);
    if (CGameActor* actor = mode.m_world ? mode.m_world->FindActor(static_cast<int>(p.U32(2))) : nullptr)
        actor->SendMsg(nullptr, message, reinterpret_cast<intptr_t>(title.c_str()), 0, 0, 0);
}
} // namespace

void OnVendingShopTitle(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    ActorSign(mode, packet, length, 55);
}
void OnActorText(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    ActorSign(mode, packet, length, 141);
}

void OnProgressBar(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (!mode.m_world || !mode.m_world->m_player)
        return;
    mode.m_world->m_player->SendMsg(nullptr, 82, static_cast<intptr_t>(p.U32(6)) * 1000, 0, 0, 0);
    g_gameState.m_progressBarOn = 1;
}
