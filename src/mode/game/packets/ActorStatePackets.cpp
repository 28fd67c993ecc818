// Actors already in sight change: their facing, guild emblem, group, marks, emotions, a cast broken
// off, devotion links, timed values, the siege mark, and the player's homunculus's and pet's values.
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "effect/EffectMgr.h"
#include "effect/VelEffect.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateChat.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateMap.h"
#include "state/GameStatePosition.h"
#include "state/GameStateSprites.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

namespace {

// Gives null both without a world and for an unknown id, so callers need one check only. Handlers
// that must also reach the player's own actor use ActorOrPlayer instead.
CGameActor* Actor(CGameMode& mode, uint32_t id) {
    return mode.m_world ? mode.m_world->FindActor(static_cast<int>(id)) : nullptr;
}

void OnActorDirection(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (CGameActor* a = ActorOrPlayer(mode, p.U32(2))) {
        // Not reduced: direction 7 turns the actor to 495 degrees.
        a->m_rotation = static_cast<float>(p.U8(8) * 45 + 180);
        // The signed 16-bit value at 6 travels separately from the body's direction at 8, which
        // has already been turned into degrees: direction 2 gives 270.
        a->SendMsg(nullptr, 100, p.I16(6), 0, 0, 0);
    }
}

void OnGuildEmblemChange(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The guild id is the 32 bits at 6, the emblem's version the 16 bits at 10.
    if (CGameActor* a = Actor(mode, p.U32(2)))
        a->SetGuildEmblem(static_cast<int>(p.U32(6)), p.I16(10));
}

void OnActorMark(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    // The player's own companions are left out before any lookup, so their mark is not changed by
    // this packet.
    if (g_companionState.IsMyCompanionId(static_cast<int>(id)))
        return;
    if (CGameActor* a = ActorOrPlayer(mode, id))
        a->SendMsg(nullptr, 34, p.I16(30), p.I16(32), 0, 0);
}

void OnPartyMemberMark(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    // The mark is remembered by the mode under the member's id and needs no actor in sight. The
    // player's own id is skipped.
    if (id != g_identityState.m_accountId)
        mode.SendMsg(modemsg::kRememberPartyMemberMark, static_cast<intptr_t>(id), p.U16(32), p.U16(34));
}

void OnEmotion(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // An ignored actor's emotion is dropped before the actor is looked up.
    if (g_chatState.IsIgnoredActorId(p.U32(2)))
        return;
    if (CGameActor* a = ActorOrPlayer(mode, p.U32(2)))
        a->SendMsg(nullptr, 21, p.U8(6), 0, 0, 0);
}

void OnActorNotice142(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (CGameActor* a = ActorOrPlayer(mode, p.U32(2)))
        a->SendMsg(nullptr, 142, 0, 0, 0, 0);
}

void OnActorCastCancel(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    CGameActor* a = ActorOrPlayer(mode, id);
    if (!a)
        return;
    // Three messages end what the cast had started on the actor. The last, 83, is the one
    // OnProgressBarStop sends to the player.
    for (int message : {84, 87, 83})
        a->SendMsg(nullptr, message, 0, 0, 0, 0);
    // The effect is filed under the actor's id, so it can be deleted without the actor's help. For
    // the player's own cast it is left alone.
    if (id != g_identityState.m_accountId && g_effectMgr)
        g_effectMgr->DeleteEffect(static_cast<int32_t>(id), 1114);
}

/// 0x02DD: an actor of another group than the player's shows its word display.
void OnActorGroup(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    const auto group = static_cast<uint8_t>(p.U8(30));
    // The player's group is only stored here. Actors already in sight are not compared again; each
    // is judged when its own packet arrives.
    if (id == g_identityState.m_accountId) {
        g_positionState.m_playerGroup = group;
        return;
    }
    CGameActor* a = Actor(mode, id);
    if (!a)
        return;
    // The group is kept on the actor as well as being compared with the player's. Equal groups
    // take the word display away, different ones attach it.
    a->m_groupValue = group;
    if (group == g_positionState.m_playerGroup)
        a->DeleteWordDisplayWnd();
    else
        mode.AttachWordDisplayWnd(a);
}

void OnActorTimedValue(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    const uint32_t value = p.U32(6);
    // The value is stored by id before the lookup, so it is kept even when the actor is not in
    // sight.
    g_helperState.SetActorValue(static_cast<int>(id), static_cast<int>(value));
    if (CGameActor* a = ActorOrPlayer(mode, id))
        a->StartTimedValue(value);
}

constexpr int kDevotionEffect = 232;
// This count bounds both the links removed and the targets read, which take the 20 bytes from 6 to
// 25.
constexpr int kDevotionTargets = 5;
/// The devotion display option: no option key, command or settings box turns it off.
constexpr bool kShowDevotion = true;

/// 0x01CF: the source's devotion links are drawn anew, one to each target.
void OnDevotion(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    if (!kShowDevotion)
        return;
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    CGameActor* source = ActorOrPlayer(mode, id);
    if (!source)
        return;
    // One message is sent for each link that could be up, so that no old link is left when the new
    // ones are drawn.
    for (int i = 0; i < kDevotionTargets; ++i)
        source->SendMsg(nullptr, EOM_REMOVE_ONE, kDevotionEffect, 0, 0, 0);
    for (int i = 0; i < kDevotionTargets; ++i) {
        // Slot 3, for example, is read from 6 + 12 = 18.
        const uint32_t target = p.U32(6 + 4 * i);
        // An empty slot is skipped and does not end the list: a target in a later slot still gets
        // its link.
        if (target == 0)
            continue;
        if (CVelEffect* link = source->LaunchEffect(kDevotionEffect, 0, 0, 0, 0)) {
            // The vector carries ids, not a place: x is the source and y the target. It is passed
            // by address and lives only until the end of this block.
            vector3d ends{static_cast<float>(id), static_cast<float>(target), 0};
            link->HandleMsg(nullptr, 14, reinterpret_cast<intptr_t>(&ends), 0);
        }
    }
}

void TellSiegeMarkActor(CGameMode& mode) {
    // The marked actor may be out of sight; the mark then stays in the map state and no message is
    // sent.
    if (CGameActor* a = ActorOrPlayer(mode, static_cast<uint32_t>(g_mapState.m_siegeMark.actorId)))
        a->SendMsg(nullptr, 34, 0, 0, 0, 0);
}

void OnSiegeMark(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CGameStateMap::SiegeMark& mark = g_mapState.m_siegeMark;
    // The new mark replaces the old one completely. The id and the four values, at 6, 10, 14 and
    // 18, are stored before the actor is told, so a handler that reads the mark finds it whole.
    mark.actorId = static_cast<int32_t>(p.U32(2));
    for (int i = 0; i < 4; ++i)
        mark.values[i] = p.U32(6 + 4 * i);
    TellSiegeMarkActor(mode);
}

/// 0x081E: kinds 5 to 8 replace one of the mark's four values.
void OnSiegeMarkValue(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    CGameStateMap::SiegeMark& mark = g_mapState.m_siegeMark;
    // An actor id of -1 means that there is no mark, so a single value has nothing to change.
    if (mark.actorId == -1)
        return;
    const PacketView p(packet, length);
    const int kind = p.U16(2);
    // Kind 5 writes the first value and kind 8 the last; the limits keep the index between 0 and
    // 3. Other kinds change no value, but the actor is still told.
    if (kind >= 5 && kind <= 8)
        mark.values[kind - 5] = p.U32(4);
    TellSiegeMarkActor(mode);
}

/// 0x0230 by its kind: the homunculus's id, its two values and the sprite it is drawn with.
void OnHomunState(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const auto id = static_cast<int>(p.U32(4));
    const auto value = static_cast<int>(p.U32(8));
    CGameActor* homun = Actor(mode, static_cast<uint32_t>(id));
    // The job can be read only from an actor in the world. Without one the job known so far is
    // kept.
    const auto takeJob = [homun] {
        if (homun)
            g_companionState.m_homunJob = homun->GetDisplayJob();
    };
    switch (p.U8(3)) {
    case 0:
        // The id is stored even if the homunculus is not in sight yet. Its job is then still open,
        // and kinds 1 and 2 try to read it again.
        g_companionState.m_homunId = id;
        takeJob();
        return;
    case 1:
        takeJob();
        g_companionState.RefreshHomunInfoWnd();
        return;
    case 2:
        g_companionState.m_homunFullness = value;
        g_companionState.RefreshHomunInfoWnd();
        takeJob();
        g_companionState.RefreshHomunInfoWnd();
        return;
    case 3:
        // A sprite value of 0 gives the body back the sprites of its job.
        if (homun && value == 0)
            homun->SetSprJob(homun->GetDisplayJob());
        // The packet may concern another player's homunculus, so the window is refreshed only for
        // the player's own.
        if (g_companionState.IsMyHomunId(id))
            g_companionState.RefreshHomunInfoWnd();
        return;
    default:
        return;
    }
}

void RefreshPetWindow() {
    // The pet window need not be open; the data windows are invalidated in either case.
    if (UIWindow* pet = g_windowMgr.GetWindow(kWndPetInfo))
        pet->Invalidate();
    // The pet's gauge shows its hunger and repaints only with the data windows.
    g_windowMgr.InvalidateDataWindows();
}

/// 0x01A4 by its kind: the pet's id, intimacy, hunger, accessory and look.
void OnPetValue(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int kind = static_cast<int>(p.U8(2));
    const auto id = static_cast<int>(p.U32(3));
    const auto value = static_cast<int>(p.U32(7));
    CGameActor* pet = Actor(mode, static_cast<uint32_t>(id));
    switch (kind) {
    case 0:
        // PetInWorld tests this id, so it is stored whether or not the pet's actor has been found.
        g_companionState.m_petActorId = id;
        if (pet) {
            g_companionState.m_petJob = pet->GetDisplayJob();
            pet->SendMsg(nullptr, 34, 0, 0, 0, 0);
            // Setting kind 7 marks the actor itself as a pet, whatever kind it had when it came
            // into sight.
            pet->m_actorKind = 7;
        }
        return;
    case 1: {
        g_companionState.m_petIntimacy = value;
        if (pet)
            g_companionState.m_petJob = pet->GetDisplayJob();
        RefreshPetWindow();
        CPlayer* player = mode.m_world ? mode.m_world->m_player : nullptr;
        // Without a player the job counts as 0, which lies outside 4050 to 4052, so no message is
        // shown.
        const int job = player ? player->GetDisplayJob() : 0;
        // The line appears when intimacy is below 100 and hunger below 30. Hunger is the value
        // stored by the last packet of kind 2: intimacy 90 with hunger 20 shows it, intimacy 90
        // with hunger 30 does not.
        if (job >= 4050 && job <= 4052 && value < 100 && g_companionState.m_petHunger < 30)
            ShowPacketChatMsg(1188, {}, 0x3232FF);
        return;
    }
    case 2:
        // The old hunger must be saved before the new one overwrites it: going from 40 to 35
        // leaves 40 as the previous value.
        g_companionState.m_petPrevHunger = g_companionState.m_petHunger;
        g_companionState.m_petHunger = value;
        if (pet) {
            g_companionState.m_petJob = pet->GetDisplayJob();
            pet->SendMsg(nullptr, 34, 0, 0, 0, 0);
        }
        RefreshPetWindow();
        return;
    case 3:
        if (pet) {
            // A value other than 0 names an accessory, and the pet takes the act that belongs to
            // it. A value of 0 takes the accessory off and gives the pet its job's sprite back.
            if (value != 0) {
                pet->SetAct(g_spriteState.GetPetAccActName(value).c_str());
                g_companionState.m_petAccessory = value;
            } else {
                g_companionState.m_petAccessory = 0;
                pet->SetSprJob(pet->GetDisplayJob());
            }
        }
        // The id decides about the window, not the actor, so the refresh happens even if the pet
        // is out of sight.
        if (id == g_companionState.m_petActorId)
            RefreshPetWindow();
        return;
    case 4:
        if (pet)
            pet->SetState(0, 1);
        return;
    default:
        return;
    }
}

} // namespace

// The ids 0x081D and 0x081E work on the same siege mark: the first sets it whole, the second
// changes one value of it.
void RegisterActorStatePacketHandlers(ZonePacketTable& table) {
    table.Set(0x009C, OnActorDirection);
    table.Set(0x01B4, OnGuildEmblemChange);
    table.Set(0x02DD, OnActorGroup);
    table.Set(0x02E0, OnActorMark);
    table.Set(0x02DF, OnPartyMemberMark);
    table.Set(0x00C0, OnEmotion);
    table.Set(0x0816, OnActorNotice142);
    table.Set(0x01B9, OnActorCastCancel);
    table.Set(0x01D2, OnActorTimedValue);
    table.Set(0x01CF, OnDevotion);
    table.Set(0x081D, OnSiegeMark);
    table.Set(0x081E, OnSiegeMarkValue);
    table.Set(0x0230, OnHomunState);
    table.Set(0x01A4, OnPetValue);
}
