// The actors in sight as the map server moves them: placed on a cell, acting on one another and
// leaving sight (out of view, dead, logged out, teleported).
#include "actor/GameActor.h"
#include "actor/Launch.h"
#include "actor/Player.h"
#include "actor/Skill.h"
#include "app/ClientInfo.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/packets/PackedCells.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "res/Attr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateOptionBits.h"
#include "state/GameStateParty.h"
#include "state/GameStateShops.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/vending/UIMerchantItemShopWnd.h"
#include "world/World.h"

#include <algorithm>
#include <iterator>

namespace {

/// The windows a player's death closes.
constexpr int kClosedAtDeath[] = {48, 16, 17, 25, 22, 23, 24};

/// The pet says how it feels about what happened (situation 1 an attack, 3 its owner's death).
void PetSays(CGameMode& mode, int situation) {
    // Both lines come from the same hunger level: the spoken one from the pet's job and the
    // situation, the emotion from its intimacy level and the situation. They go out as two
    // requests, the talk key first.
    const int hunger = CGameStateCompanions::GetPetHungerLevel(g_companionState.m_petHunger);
    const int emotion =
        g_companionState.GetPetEmotion(hunger, CGameStateCompanions::GetPetIntimacyLevel(g_companionState.m_petIntimacy), situation);
    mode.SendMsg(modemsg::kRequest01A9, g_companionState.MakePetTalkKey(g_companionState.m_petJob, situation, hunger), 0, 0);
    mode.SendMsg(modemsg::kRequest01A9, emotion, 0, 0);
}

// An id of -1 means no pet. A known id is not enough either: the pet's actor must be in the world
// at this moment.
bool PetInWorld(CGameMode& mode) {
    return mode.m_world && g_companionState.m_petActorId != -1 &&
           mode.m_world->FindActor(g_companionState.m_petActorId);
}

// The mode is told to forget the cell only if the world really removed an actor, so an unknown id
// causes no message.
void ForgetRemoved(CGameMode& mode, int id) {
    if (mode.m_world && mode.m_world->RemoveActor(id))
        mode.SendMsg(modemsg::kForgetActorCell, id, 0, 0);
}

void PlayerDied(CGameMode& mode) {
    CPlayer* player = mode.m_world ? mode.m_world->m_player : nullptr;
    // The rest of the function runs without an actor too: flags, windows and the party display do
    // not depend on it.
    if (player) {
        player->SendMsg(nullptr, 13, 0, 0, 0, 0);
        player->SendMsg(nullptr, 28, 0, 0, 0, 0);
    }
    // Both flags stay set until OnResurrection clears them for the player's id.
    mode.m_isNpcTalking = 1;
    mode.m_isPlayerDead = 1;
    for (int w : kClosedAtDeath)
        g_windowMgr.DeleteWindow(w);
    if (PetInWorld(mode))
        PetSays(mode, 3);
    // Service type 4 shows a message box instead of window 155. Otherwise window 155 is made only
    // if DeleteWindow found none to close, so an open one is closed and not made again.
    if (g_serviceType == 4)
        g_windowMgr.ShowMessageBox(GetMsgString(695), 0, 1, 1, 0, BoxTitle(), 280,
                                   120, 0);
    else if (!g_windowMgr.DeleteWindow(155))
        g_windowMgr.MakeWindow(155);
    g_partyState.RefreshPartyWnd();
}

/// 0x0080 by its reason byte: what the actor does as it goes, then whether it leaves the lists.
void OnActorVanish(CGameMode& mode, uint32_t id, int reason) {
    const int gid = static_cast<int>(id);
    // The name record goes whatever the reason, even for a death, after which the actor itself
    // stays in the world.
    mode.m_nameRecords.erase(id);
    CGameActor* actor = mode.m_world ? mode.m_world->FindActor(gid) : nullptr;
    switch (reason) {
    // Reason 0 leaves the switch by break and so also reaches the removal and the notice to window
    // 34 at the end.
    case 0:
        if (actor) {
            actor->SendMsg(nullptr, 99, 0, 0, 0, 0);
            mode.SendMsg(modemsg::kForgetActorCell, gid, 0, 0);
        }
        break;
    // Reason 1 is a death: the actor is told and stays in the world, because this case returns
    // before any removal.
    case 1:
        if (actor) {
            // The player must not go on aiming at a dead actor, so its target is cleared if it was
            // this one.
            if (CPlayer* player = mode.m_world->m_player; player && player->m_targetId == id)
                player->m_targetId = 0;
            actor->SendMsg(nullptr, 28, 0, 0, 0, 0);
            const int job = actor->GetDisplayJob();
            // Monsters, companions, actors of kind 9 and job 565 give up their cell at death.
            // Others keep it until a later packet removes them.
            if (IsMonsterJob(job) || actor->m_actorKind == 9 || CGameStateJobs::IsCompanionJob(job) || job == 565)
                mode.SendMsg(modemsg::kForgetActorCell, gid, 0, 0);
        }
        // This stands outside the actor check, so the player's death is handled even if FindActor
        // does not return the player.
        if (id == g_identityState.m_accountId)
            PlayerDied(mode);
        return;
    case 2:
        // The effect needs the actor's position, so it is launched before ForgetRemoved takes the
        // actor out of the world.
        if (actor)
            mode.SpawnEffectLauncher(actor->m_pos, 314, 600, 0);
        // The cast gives null both for a missing window and for one of another class. The shop
        // closes only if the actor that is leaving owns it; other shops stay open.
        if (auto* shop = dynamic_cast<UIMerchantItemShopWnd*>(g_windowMgr.GetWindow(kWndMerchantItemShop));
            shop && shop->m_ownerId == id) {
            mode.SendMsg(modemsg::kCloseVendingWindows, 0, 0, 0);
            g_shopState.ClearVendingLists();
        }
        ForgetRemoved(mode, gid);
        return;
    case 3:
        // An actor with option bit 6 set leaves without the effect, but is removed like the
        // others.
        if (actor && !CGameStateOptionBits::IsOptionBit6(actor->m_option))
            mode.SpawnEffectLauncher(actor->m_pos, 304, 300, 0);
        break;
    // An unknown reason still removes the actor, but unlike reasons 0 and 3 it does not tell
    // window 34.
    default:
        ForgetRemoved(mode, gid);
        return;
    }
    // Only reasons 0 and 3 get this far; the other cases have returned.
    ForgetRemoved(mode, gid);
    if (UIWindow* w = g_windowMgr.GetWindow(34))
        w->SendMsg(nullptr, 6, 34, gid, 0, 0);
}

// ---- the pump's unpacking

void ActorVanish(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    OnActorVanish(mode, p.U32(2), static_cast<int>(p.U8(6)));
}

// Both damages are signed 16-bit values here, at 22 and 27. The layout has no flag byte, so 0 is
// passed and the action is not critical.
void ActorAction008A(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.OnActorAction(p.U32(2), p.U32(6), p.U32(10), p.I32(14), p.I32(18), p.I16(22), p.U16(24),
                       static_cast<int>(p.U8(26)), p.I16(27), 0);
}

// Both damages grow to 32 bits, which moves the count to 26, the action type to 28 and the second
// damage to 29.
void ActorAction02E1(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.OnActorAction(p.U32(2), p.U32(6), p.U32(10), p.I32(14), p.I32(18), p.I32(22), p.U16(26),
                       static_cast<int>(p.U8(28)), p.I32(29), 0);
}

// The flag byte at 26 pushes the count, action type and second damage one byte further than in
// 0x02E1. OnActorAction turns it into the record's critical mark.
void ActorAction08C8(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.OnActorAction(p.U32(2), p.U32(6), p.U32(10), p.I32(14), p.I32(18), p.I32(22), p.U16(27),
                       static_cast<int>(p.U8(29)), p.I32(30), static_cast<int>(p.U8(26)));
}

// This layout carries the source's cell but no delays, so it fills the record itself instead of
// going through OnActorAction, and gives fixed delays of 432 and 288.
void ActorActionAt(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int damage = p.I16(18);
    // A damage of -30000 marks an action that is not shown; OnActorAction drops the same value.
    if (damage == -30000)
        return;
    ACTOR_ACTION_RECORD r;
    r.damage = damage;
    r.actionType = static_cast<int>(p.U8(22));
    r.targetId = static_cast<int32_t>(p.U32(6));
    r.unread = static_cast<int32_t>(p.U32(10));
    r.count = p.I16(20);
    r.sourceCellX = p.I16(14);
    r.sourceCellY = p.I16(16);
    r.attackDelay = 432;
    r.damageDelay = 288;
    if (CGameActor* source = ActorOrPlayer(mode, p.U32(2)))
        source->SendMsg(nullptr, 11, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
}

void ActorSetCell(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CGameActor* actor = ActorOrPlayer(mode, p.U32(2));
    if (!actor)
        return;
    float x = 0, z = 0;
    mode.CellToWorld(p.I16(6), p.I16(8), &x, &z);
    // Without map attributes the ground height is unknown and 0 is used.
    const float height = mode.m_world->m_attr ? mode.m_world->m_attr->GetHeight(x, z) : 0.0f;
    // The slide target moves along with the position, so that the two agree and no older target is
    // left behind.
    actor->m_slideTargetX = x;
    actor->m_slideTargetZ = z;
    actor->m_pos = {x, height, z};
}

// One handler serves both ids and reads the id at offset 0 again, so that 0x08CD passes a flag of
// 1 and 0x0088 a flag of 0.
void SnapToCell(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.SnapActorToCell(p.U32(2), static_cast<int>(p.U16(6)), static_cast<int>(p.U16(8)),
                         p.U16(0) == 0x08cd);
}

/// 0x007C, the oldest non-player entry: its record in the standing order, its level apart.
void NpcEntryOld(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    if (!mode.m_world)
        return;
    const PacketView p(packet, length);
    // The cell and the direction are packed together into three bytes, so they are copied out and
    // unpacked before the record is built.
    uint8_t pos[3];
    p.Copy(37, pos, sizeof pos);
    int x, y, dir;
    UnpackPosition(pos, &x, &y, &dir);
    const auto id = static_cast<int>(p.U32(3));
    const int job = p.I16(21);
    ACTOR_APPEAR_INFO info;
    // The order of the values is the record's layout, not the packet's: the values at 15 to 19
    // come before those at 9 to 13. Inserting or moving one shifts the meaning of those behind it.
    const int32_t values[] = {id,
                              job,
                              static_cast<int32_t>(p.U8(36)),
                              x,
                              y,
                              dir,
                              p.I16(7),
                              static_cast<int32_t>(p.U8(40)),
                              static_cast<int32_t>(p.U8(41)),
                              p.I16(15),
                              p.I16(17),
                              p.I16(19),
                              p.I16(9),
                              p.I16(11),
                              p.I16(13),
                              p.I16(23),
                              p.I16(25),
                              p.I16(27),
                              p.I16(29),
                              p.I16(31),
                              p.I16(33)};
    std::copy(std::begin(values), std::end(values), info.raw);
    CGameActor* actor = mode.m_world->FindActor(id);
    const bool known = actor != nullptr;
    // An actor already in sight is updated by message 3; a new one is created first and then set
    // up by message 4.
    if (known) {
        actor->SendMsg(nullptr, 3, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    } else {
        actor = mode.CreateNpcActor(job);
        if (!actor)
            return;
        actor->m_actorKind = static_cast<uint8_t>(p.U8(2));
        // Index 2 holds the byte read from 36. A newly created actor starts with 0 there, while a
        // known one is given the packet's value.
        info.raw[2] = 0;
        actor->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&info), 1, 0, 0);
    }
    // Monsters and non-player characters carry a guild in the two values before the job's last
    // six; a known actor keeps the guild it shows.
    const int shown = actor->GetDisplayJob();
    // The gaps are deliberate limits of the test: 1002 carries a guild, while 45, 1000 and 3999 do
    // not.
    const bool guildJob = (shown >= 46 && shown <= 999) || (shown >= 1001 && shown <= 3998) ||
                          (shown >= 20021 && shown <= 31999);
    // The high half comes first in the packet: 1 at 25 and 2 at 27 give 0x00010002, which is
    // 65538. Both halves are read unsigned, so that no sign bits spill into the other half.
    const auto guild = static_cast<int>(p.U16(27) | static_cast<uint32_t>(p.U16(25)) << 16);
    if (guildJob && guild != 0 && (!known || actor->GetGuildId() == 0))
        actor->SetGuildEmblem(guild, p.I16(23));
    actor->m_level = p.I16(42);
}

} // namespace

void CGameMode::OnActorAction(uint32_t sourceId, uint32_t targetId, uint32_t serverTick, int sourceDelay,
                              int targetDelay, int damage, int count, int actionType, int secondDamage,
                              int flag) {
    if (damage == -30000)
        return;
    ACTOR_ACTION_RECORD r;
    r.damage = damage;
    r.secondDamage = secondDamage;
    r.actionType = actionType;
    r.targetId = static_cast<int32_t>(targetId);
    r.unread = static_cast<int32_t>(serverTick);
    r.count = count;
    // A cell of -1 says that the packet named none; ActorActionAt fills in a real one.
    r.sourceCellX = r.sourceCellY = -1;
    // A source delay of 0 stands for the default of 1440. A target delay of 0 does so only when
    // the action is no attack: an attack keeps its 0, and 480 stays 480 for both.
    r.attackDelay = sourceDelay == 0 ? 1440 : sourceDelay;
    r.damageDelay = targetDelay == 0 && !CGameStateJobs::IsAttackAction(actionType) ? 1440 : targetDelay;
    r.critical = flag != 0;
    CGameActor* source = ActorOrPlayer(*this, sourceId);
    // Skill units can act too, but are kept apart from the actors, so they are searched only when
    // no actor has the id.
    if (!source && m_world)
        source = m_world->FindSkill(sourceId);
    if (!source)
        return;
    // Action types 1, 2 and 3 bring no talk.
    const bool talks = actionType != 1 && actionType != 2 && actionType != 3;
    // The talk belongs to turning on a new target, so the target is compared before message 11
    // hands the action over. Repeated actions on the same target stay silent, as do dead actors.
    if (source->m_stateId != ACTOR_DEAD && source->m_targetId != targetId && talks) {
        if (sourceId == g_identityState.m_accountId) {
            // The dice are thrown only if the pet is there. Remainders 0 to 24 pass, a chance of
            // about one in four.
            if (PetInWorld(*this) && plat::Random() % 100 < 25)
                PetSays(*this, 1);
        } else {
            ShowMonsterTalk(source, source->GetDisplayJob(), 0, 0, static_cast<int>(sourceId));
        }
    }
    source->SendMsg(nullptr, 11, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
}

// An id that matches no actor is ignored.
void CGameMode::SnapActorToCell(uint32_t id, int x, int y, int flag) {
    if (CGameActor* actor = ActorOrPlayer(*this, id))
        actor->SendMsg(nullptr, 19, x, y, 0, flag);
}

// The three action layouts 0x008A, 0x02E1 and 0x08C8 meet in OnActorAction; 0x008B stays apart
// because it carries a cell.
void RegisterActorPacketHandlers(ZonePacketTable& table) {
    table.Set(0x007C, NpcEntryOld);
    table.Set(0x0080, ActorVanish);
    table.Set(0x008A, ActorAction008A);
    table.Set(0x02E1, ActorAction02E1);
    table.Set(0x08C8, ActorAction08C8);
    table.Set(0x008B, ActorActionAt);
    table.Set(0x01FF, ActorSetCell);
    table.Set(0x0088, SnapToCell);
    table.Set(0x08CD, SnapToCell);
}
