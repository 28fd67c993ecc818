// Smaller things over the actors in sight: HP gauges, a darkening lock between two actors,
// effects and texts on an actor, a name text, items lying on the ground, characters known by their
// looks only, actors taken away, a skill area marked on the ground and the answer to making a
// dynamic NPC.
#include "actor/GameActor.h"
#include "actor/Item.h"
#include "actor/Pc.h"
#include "actor/Player.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "effect/EffectMgr.h"
#include "effect/classes/PlaneEffects.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "state/GameStateDisplay.h"
#include "world/World.h"

#include <cstdio>
#include <cstring>

namespace {

bool Hidden(const CGameActor& a) { return (a.m_option & 0x6) != 0; }

void OnActorHp(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (CGameActor* a = ActorOrPlayer(mode, p.U32(2)))
        a->SendMsg(nullptr, 145, static_cast<intptr_t>(p.U32(6)), static_cast<intptr_t>(p.U32(10)), 0, 0);
}

void OnActorHpTwentieths(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (CGameActor* a = ActorOrPlayer(mode, p.U32(2)))
        a->SendMsg(nullptr, 145, static_cast<int8_t>(p.U8(6)), 20, 0, 0);
}

/// 0x01D1: the first actor holds the second, both darkened, until the lock goes off.
void OnActorLock(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CGameActor* first = ActorOrPlayer(mode, p.U32(2));
    CGameActor* second = ActorOrPlayer(mode, p.U32(6));
    if (p.U32(10) != 0) {
        if (!first || !second)
            return;
        first->StartTimedMotion(96, 4, 4, 96, 4, 1, 99999999, 0);
        first->m_isColorLocked = 1;
        first->SetArgb(-1, 64, 64, 64);
        second->m_isMotionHeld = 1;
        second->m_isColorLocked = 1;
        second->SetArgb(-1, 64, 64, 64);
        return;
    }
    if (first) {
        first->StartTimedMotion(96, 4, 4, 96, 4, 1, 1, 0);
        first->m_isColorLocked = 0;
        first->SetArgb(-1, 255, 255, 255);
    }
    if (second) {
        second->m_isMotionHeld = 0;
        second->m_isColorLocked = 0;
        second->SetArgb(-1, 255, 255, 255);
    }
}

void OnActorEffect347(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    if (!g_displayState.m_isEffectOn || id == 0)
        return;
    if (CGameActor* a = ActorOrPlayer(mode, id))
        a->LaunchEffect(347, 0, 0, 0, 0);
}

void OnActorEffect228(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (!g_displayState.m_isEffectOn)
        return;
    CGameActor* a = ActorOrPlayer(mode, p.U32(2));
    if (!a)
        return;
    const auto remove = [a] { a->SendMsg(nullptr, EOM_REMOVE_ONE, 228, 0, 0, 0); };
    if (Hidden(*a))
        remove();
    CVelEffect* launched = nullptr;
    switch (p.U16(8)) {
    case 0:
        remove();
        launched = a->LaunchEffect(228, 0, 0, 0, 0);
        break;
    case 1:
        if (!a->HasEffect(228))
            launched = a->LaunchEffect(228, 0, 0, 0, 0);
        break;
    default:
        return;
    }
    if (launched) {
        vector3d v{static_cast<float>(p.I16(6)), 0, 0};
        launched->HandleMsg(nullptr, 14, reinterpret_cast<intptr_t>(&v), 0);
    }
}

void OnActorKindEffect(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (CGameActor* a = ActorOrPlayer(mode, p.U32(2)))
        a->ShowSpheres(p.I16(6), p.I16(8));
}

void OnActorMessage144(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (CGameActor* a = ActorOrPlayer(mode, p.U32(2)))
        a->SendMsg(nullptr, 144, p.I16(6), p.I16(8), 0, 0);
}

/// 0x08B3: a chat balloon of at most 255 bytes over the actor.
void OnActorText(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    if (length <= 8)
        return;
    const PacketView p(packet, length);
    char text[256] = {};
    p.Copy(8, text, std::min<size_t>(length - 8u, sizeof text - 1));
    if (CGameActor* a = ActorOrPlayer(mode, p.U32(4)))
        a->SendMsg(nullptr, 7, reinterpret_cast<intptr_t>(text), 0, 0, 0);
}

void OnPlayerMessage149(CGameMode& mode, const uint8_t*, uint16_t) {
    if (CPlayer* player = mode.m_world ? mode.m_world->m_player : nullptr)
        player->SendMsg(nullptr, 149, 0, 0, 0, 0);
}

void OnNameText(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.m_nameBuffer = PacketView(packet, length).Text(2, 24);
}

/// 0x0ADD: an item on the ground comes into sight, or one in sight is placed anew.
void OnGroundItem(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    if (!mode.m_world)
        return;
    const PacketView p(packet, length);
    GROUNDITEM_INFO r;
    std::snprintf(r.itemId, sizeof r.itemId, "%u", static_cast<unsigned>(p.U16(6)));
    r.serverId = static_cast<int32_t>(p.U32(2));
    r.cellX = p.I16(11);
    r.cellY = p.I16(13);
    r.subX = static_cast<int32_t>(p.U8(15));
    r.subY = static_cast<int32_t>(p.U8(16));
    r.dropFlag = 1;
    r.amount = p.I16(17);
    // The further values by their widths: the item type, the identified byte, the item-effect
    // byte and the drop-effect kind.
    r.itemType = p.I16(8);
    r.identified = static_cast<uint8_t>(p.U8(10));
    r.itemEffect = static_cast<uint8_t>(p.U8(19));
    r.dropEffectKind = static_cast<uint16_t>(p.U16(20));
    CItem* item = mode.m_world->FindGroundItem(p.U32(2));
    if (!item) {
        item = new CItem;
        mode.m_world->m_objectList.push_back(item);
        mode.m_world->m_itemList.push_back(item);
    }
    item->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
}

/// 0x0A89: a player character known by its looks only (no speed, states or guild).
void OnLookOnlyEntry(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    if (!mode.m_world)
        return;
    const PacketView p(packet, length);
    const auto id = static_cast<int>(p.U32(2));
    const auto job = static_cast<int>(p.U32(6));
    ACTOR_APPEAR_INFO info;
    ACTOR_APPEAR_STAND& r = info.stand;
    r.gid = id;
    r.job = job;
    r.sex = CGameMode::GetJobSex(job, static_cast<int>(p.U8(14)));
    r.cellX = static_cast<int16_t>(p.U16(10));
    r.cellY = static_cast<int16_t>(p.U16(12));
    r.dir = 4;
    // The look members by their places in the standing record: head 10, weapon 11, accessory 1
    // 12, accessories 2 and 3 at 19 and 20, palettes 21 and 22, robe 28.
    info.raw[9] = p.I16(15);
    info.raw[10] = p.I32(17);
    info.raw[11] = p.I16(21);
    info.raw[18] = p.I16(23);
    info.raw[19] = p.I16(25);
    info.raw[20] = p.I16(27);
    info.raw[21] = p.I16(29);
    info.raw[27] = p.I16(31);
    const std::string name = p.Text(33, 24);
    if (!name.empty()) {
        mode.m_actorNames.try_emplace(id, name);
        auto record = mode.m_nameRecords.find(static_cast<uint32_t>(id));
        if (record != mode.m_nameRecords.end() && record->second.name.empty())
            record->second.name = name;
    }
    // The player's own id names the player's object: the looks go to it, never to a second one.
    CGameActor* actor = mode.m_world->FindActorOrPlayer(id);
    if (actor) {
        actor->SendMsg(nullptr, 124, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    } else {
        actor = new CPc;
        mode.m_world->m_objectList.push_back(actor);
        mode.m_world->m_actorList.push_back(actor);
        actor->SendMsg(nullptr, 121, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    }
    // The player is known whole, not by its looks only: the mouse still picks it.
    if (actor != mode.m_world->m_player)
        actor->m_noPick = 1;
}

void OnActorRemoved(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const auto id = static_cast<int>(p.U32(2));
    if (mode.m_world && mode.m_world->RemoveActor(id))
        mode.SendMsg(modemsg::kForgetActorCell, id, 0, 0);
}

/// A skill area wider or higher than this many cells comes from a broken data script.
constexpr int kMaxAreaCells = 64;

/// 0x0A41: warning planes on the cells of a skill's area around a cell, for a while.
void OnSkillArea(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t owner = p.U32(2);
    const int skill = static_cast<int>(p.U16(6)), level = p.I16(8);
    const int x = static_cast<int>(p.U16(10)), y = static_cast<int>(p.U16(12));
    const uint32_t duration = p.U32(14);
    // Only the actors around the player mark their areas: the player's own id finds none.
    if (!mode.m_world || !mode.m_world->FindActor(static_cast<int>(owner)) || !g_effectMgr)
        return;
    CLuaScript* lua = DataMainScript();
    int width = 0, height = 0;
    if (!lua || !LuaCallFunction(lua, "GetSkillScale", "dd>dd", skill, level, &width, &height))
        return;
    if (width < 1 || height < 1 || width > kMaxAreaCells || height > kMaxAreaCells)
        return;
    auto* warning = dynamic_cast<CWarningPlaneEffect*>(
        g_effectMgr->LaunchEffect(static_cast<int32_t>(owner), 1114, 0, 0, 0, 0, 0, false));
    if (!warning)
        return;
    const C3dAttr* attr = mode.m_world ? mode.m_world->m_attr : nullptr;
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) {
            float wx = 0, wz = 0;
            mode.CellToWorld(x + i - width / 2, y + j - height / 2, &wx, &wz);
            warning->AddPlane(wx, attr ? attr->GetHeight(wx, wz) : 0.0f, wz);
        }
    warning->deadline = plat::TimeMs() + duration;
}

void OnDynamicNpcResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    switch (PacketView(packet, length).U32(2)) {
    case 3:
        ShowPacketChatMsg(2631, {}, 0x64FFFF);
        return;
    case 2:
        ShowPacketChatLine("dynamic npc not found ", 0x64FFFF);
        return;
    case 1:
        ShowPacketChatLine("dynamic npc create error found(unknown) ", 0x64FFFF);
        return;
    default:
        return;
    }
}

} // namespace

void RegisterActorDisplayPacketHandlers(ZonePacketTable& table) {
    table.Set(0x0977, OnActorHp);
    table.Set(0x0a36, OnActorHpTwentieths);
    table.Set(0x01d1, OnActorLock);
    table.Set(0x01ea, OnActorEffect347);
    table.Set(0x0440, OnActorEffect228);
    table.Set(0x08cf, OnActorKindEffect);
    table.Set(0x08d2, OnActorMessage144);
    table.Set(0x08b3, OnActorText);
    table.Set(0x01e6, OnNameText);
    table.Set(0x0ab8, OnPlayerMessage149);
    table.Set(0x0add, OnGroundItem);
    table.Set(0x0a89, OnLookOnlyEntry);
    table.Set(0x0a8a, OnActorRemoved);
    table.Set(0x0a41, OnSkillArea);
    table.Set(0x0a17, OnDynamicNpcResult);
}
