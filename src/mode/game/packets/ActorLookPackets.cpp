// What an actor in sight looks like and which states it is in, its resurrection, its shop sign
// closing, the player's progress bar stopping and sounds played at an actor; for the player also
// the game state's copy of its look and states, which the player's actor is made from.
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "actor/Skill.h"
#include "app/SoundMgr.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/time/Time.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateJobs.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

/// The jobs whose weapon value is the whole packed value, both hands.
bool HoldsTwoWeapons(int job) {
    // OnLookChange2's weapon value packs two 16-bit halves, and SetActorLook asks this to decide
    // whether SetWeapon gets both of them or only the low one.
    return job == 12 || job == 4013 || job == 4035 || job == 4059 || job == 4065 || job == 4101;
}

/// A look value of the player kept in the game state, by look type; null for types it keeps
/// elsewhere or not at all.
int* PlayerLook(int type) {
    // The result points straight into the game state, so SetPlayerLook writes through it. Types 0
    // and 11 have no entry because SetPlayerLook deals with them before it asks here.
    auto& v = g_playerState.m_lookValues;
    switch (type) {
    case 1:
        return &g_playerState.m_nHairStyle;
    case 2:
        return &v[CGameStatePlayer::LOOK_WEAPON];
    case 3:
        return &v[CGameStatePlayer::LOOK_ACCESSORY1];
    case 4:
        return &v[CGameStatePlayer::LOOK_ACCESSORY2];
    case 5:
        return &v[CGameStatePlayer::LOOK_ACCESSORY3];
    case 6:
        return &g_playerState.m_nHairColor;
    case 7:
        return &v[CGameStatePlayer::LOOK_BODY_PALETTE];
    case 8:
        return &v[CGameStatePlayer::LOOK_SHIELD];
    case 12:
        return &v[CGameStatePlayer::LOOK_ROBE];
    case 13:
        return &v[CGameStatePlayer::LOOK_BODY_COSTUME];
    default:
        return nullptr;
    }
}

/// The high half of a packed weapon is a shield when it names no weapon.
bool IsShieldHalf(int value) { return CGameStateEquip::GetItemViewId((value >> 16) & 0xFFFF) == -1; }

/// The player's game-state look of 0x01D7 (`wide`) or 0x00C3.
void SetPlayerLook(int type, int value, bool wide) {
    auto& v = g_playerState.m_lookValues;
    if (type == 0) {
        // The palette is settled before the job is compared, so it changes even when the job stays
        // the same. Only the values 0 and 1 are replaced; a palette of 2 or more survives the job
        // change. For example, 0 becomes 1 when the wide packet brings job 4003, and 1 goes back
        // to 0 when it brings job 7.
        int& palette = v[CGameStatePlayer::LOOK_BODY_PALETTE];
        if (palette < 2)
            palette = wide && value >= 4001 && value <= 4007 ? 1 : 0;
        // The wide packet skips the refreshes when the job is the one already held; the narrow one
        // runs them each time.
        if (!wide || value != g_playerState.m_job) {
            g_playerState.m_job = value;
            g_equipState.RefreshWindows();
            g_jobState.OnJobChanged();
        }
        return;
    }
    // The low half is the weapon, the high half the other hand. With 0x00030002, the shield look
    // becomes 3 if item 3 has no weapon view, and the code then goes on to store the whole
    // 0x00030002 as the weapon look. A low half of 0 leaves the shield look alone here.
    if (type == 2 && wide && (value & 0xFFFF) != 0 && IsShieldHalf(value))
        v[CGameStatePlayer::LOOK_SHIELD] = (value >> 16) & 0xFFFF;
    // Type 11 carries no value of its own: it clears four looks at once, and SetActorLook clears
    // the same four on the actor. The two lists must stay in step.
    if (type == 11 && wide) {
        for (auto i : {CGameStatePlayer::LOOK_ACCESSORY1, CGameStatePlayer::LOOK_ACCESSORY2, CGameStatePlayer::LOOK_ACCESSORY3,
                       CGameStatePlayer::LOOK_ROBE})
            v[i] = 0;
        return;
    }
    // In the wide layout the shield arrives in the high half of the weapon value, so a separate
    // shield type is ignored, both here and in SetActorLook.
    if (type == 8 && wide)
        return;
    // The narrow layout knows types 0 to 8 only. OnLookChange filters by the same limit before it
    // calls.
    if (type >= 9 && !wide)
        return;
    // A null field, as for types 9 and 10, means that there is no copy to keep here and the value
    // is dropped.
    if (int* field = PlayerLook(type))
        *field = value;
}

/// The actor's look setter of the type.
void SetActorLook(CGameActor& a, int type, int value, bool wide, bool isPlayer) {
    switch (type) {
    case 0:
        // The job is set first, so that the three updates below work from the new job.
        a.SetJob(value);
        // For these jobs the player's body palette is taken from the game state, where
        // SetPlayerLook has just put it. LookChange must therefore call SetPlayerLook before this
        // function.
        if (isPlayer && value >= 4001 && value <= 4007)
            a.SetBodyPalette(g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_PALETTE]);
        a.UpdateImf();
        a.UpdateHeadPalette();
        a.UpdateBodyPalette();
        return;
    case 1:
        a.SetHead(value);
        a.UpdateImf();
        a.UpdateHeadPalette();
        return;
    case 2:
        // The narrow value is a single byte and has no halves to split, so it goes to the weapon
        // layer as it stands.
        if (!wide) {
            a.SetWeaponLayer(value);
            return;
        }
        // With 0x00030002, an actor displayed as job 12 gets the whole value, while one displayed
        // as job 7 gets only 2. The job asked is the displayed one, so a job change must already
        // have reached the actor.
        a.SetWeapon(HoldsTwoWeapons(a.GetDisplayJob()) ? value : value & 0xFFFF);
        // The shield is set when the high half is no weapon, or when it is 0, which takes the
        // shield off. If it names a weapon, the shield stays as it was. The cast to unsigned keeps
        // a value with its top bit set from counting as negative and so passing as smaller than
        // 0x10000.
        if (IsShieldHalf(value) || static_cast<uint32_t>(value) < 0x10000)
            a.SetShield((value >> 16) & 0xFFFF);
        return;
    case 3:
        a.SetAccessory1(value);
        return;
    case 4:
        a.SetAccessory2(value);
        return;
    case 5:
        a.SetAccessory3(value);
        return;
    case 6:
        a.SetHeadPalette(value);
        return;
    case 7:
        a.SetBodyPalette(value);
        return;
    case 8:
        if (!wide)
            a.SetShield(value);
        return;
    case 9:
        // Type 9 reaches the actor only; PlayerLook has no place for it in the game state.
        if (wide)
            a.SetExtraLook(value);
        return;
    case 11:
        if (wide) {
            a.SetAccessory1(0);
            a.SetAccessory2(0);
            a.SetAccessory3(0);
            a.SetRobe(0, 0);
        }
        return;
    case 12:
        if (wide)
            a.SetRobe(value, 0);
        return;
    case 13:
        if (wide)
            a.SetBodyCostume(value, 1);
        return;
    default:
        return;
    }
}

// Shared by both look packets; `wide` tells which layout the value came from. The player's game
// state changes whether or not its actor exists, while for other ids there is only the actor, or a
// skill unit, to change.
void LookChange(CGameMode& mode, uint32_t id, int type, int value, bool wide) {
    CWorld* world = mode.m_world;
    const bool isPlayer = id == g_identityState.m_accountId;
    CGameActor* actor = nullptr;
    if (isPlayer) {
        SetPlayerLook(type, value, wide);
        actor = world ? world->m_player : nullptr;
        if (!actor) {
            // Without an actor the game state has still changed, so the party window is refreshed
            // before leaving.
            if (wide)
                g_partyState.RefreshPartyWnd();
            return;
        }
    } else {
        actor = world ? world->FindActor(static_cast<int>(id)) : nullptr;
        if (!actor) {
            // A skill unit changes its job by the same packet.
            if (CSkill* unit = world && type == 0 ? world->FindSkill(id) : nullptr)
                unit->SendMsg(nullptr, 47, value, 0, 0, 0);
            return;
        }
    }
    SetActorLook(*actor, type, value, wide, isPlayer);
    if (wide)
        g_partyState.RefreshPartyWnd();
}

// The type is the byte at 6 and the value the 32 bits at 7, wide enough for a weapon and a shield
// together.
void OnLookChange2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    LookChange(mode, p.U32(2), static_cast<int>(p.U8(6)), p.I32(7), true);
}

// The value is one byte at 7, so a look brought by this packet lies between 0 and 255.
void OnLookChange(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int type = static_cast<int>(p.U8(6));
    if (type <= 8)
        LookChange(mode, p.U32(2), type, static_cast<int>(p.U8(7)), false);
}

/// The state record of message 43.
struct ActorStateRecord {
    // The record goes to the actor by address, so the order of its fields counts: the effect state
    // stands before the health state, while ActorState takes its parameters the other way round.
    int32_t bodyState, effectState, healthState, flag;
};

void ActorState(CGameMode& mode, uint32_t id, int body, int health, uint32_t effect, int flag, bool icons) {
    ActorStateRecord r{body, static_cast<int32_t>(effect), health, flag};
    CGameActor* actor = nullptr;
    if (id == g_identityState.m_accountId) {
        // Only 0x0229 asks for the icons; 0x0119 changes the states without touching them.
        if (icons)
            mode.ApplyBodyStateIcons(body, static_cast<uint32_t>(health));
        // The order here is body, health, effect, unlike that of the record above. The states are
        // stored even when the player has no actor yet.
        g_playerState.m_bodyStates = {body, health, static_cast<int>(effect)};
        if (UIWindow* equipment = g_windowMgr.GetWindow(kWndEquip))
            equipment->SendMsg(nullptr, 60, 0, 0, 0, 0);
        // The cart the player pulls is the value of its cart status (673).
        if (g_equipState.m_equipWndFlag < 1) {
            // Below 1 no cart is being pulled, so its contents are dropped together with the
            // window that shows them.
            g_itemState.ClearCart();
            g_windowMgr.DeleteWindow(kWndMerchantItem);
        }
        actor = mode.m_world ? mode.m_world->m_player : nullptr;
    } else {
        actor = mode.m_world ? mode.m_world->FindActor(static_cast<int>(id)) : nullptr;
    }
    // The record lives on this function's stack, so the actor may use the pointer only while it
    // handles the message.
    if (actor)
        actor->SendMsg(nullptr, 43, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
}

// The effect state is a full 32 bits at 10, which moves the flag to 14.
void OnActorState2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ActorState(mode, p.U32(2), p.I16(6), p.I16(8), p.U32(10), static_cast<int>(p.U8(14)), true);
}

// The effect state is 16 bits here and is sign-extended on its way to 32: 0x8000 arrives as
// 0xFFFF8000. The flag follows at 12.
void OnActorState(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ActorState(mode, p.U32(2), p.I16(6), p.I16(8), static_cast<uint32_t>(static_cast<int32_t>(p.I16(10))),
               static_cast<int>(p.U8(12)), false);
}

void OnResurrection(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    CWorld* world = mode.m_world;
    if (CGameActor* a = world ? world->FindActorOrPlayer(static_cast<int>(id)) : nullptr)
        a->SendMsg(nullptr, 98, 0, 0, 0, 0);
    // These are the two flags PlayerDied sets. They are cleared even if no actor was found, so
    // that the player does not stay marked as dead.
    if (id == g_identityState.m_accountId) {
        mode.m_isNpcTalking = 0;
        mode.m_isPlayerDead = 0;
    }
    CPartyMemberInfo member;
    g_partyState.FindPartyMemberById(member, static_cast<int>(id));
    // The search gives its result through `member`, so a hit is recognised by comparing the id. An
    // id of 0 never counts as a member.
    if (member.m_accountId == static_cast<int>(id) && id != 0) {
        g_partyState.SetPartyMemberState(static_cast<int>(id), 0);
        g_partyState.RefreshPartyWnd();
    }
}

void OnVendingShopClosed(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (CGameActor* a = mode.m_world ? mode.m_world->FindActor(static_cast<int>(p.U32(2))) : nullptr)
        a->SendMsg(nullptr, 54, 0, 0, 0, 0);
}

void OnProgressBarStop(CGameMode& mode, const uint8_t*, uint16_t) {
    // The packet's contents are not read: the message is always for the player's own actor.
    if (CPlayer* player = mode.m_world ? mode.m_world->m_player : nullptr)
        player->SendMsg(nullptr, 83, 0, 0, 0, 0);
}

/// 0x01D3: a wave once at an actor, a wave repeated every period, or the end of a repeat. The
/// name's field need not hold its terminator: at most its 24 bytes are the name.
void OnSoundEffect(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const std::string wave = p.Text(2, 24);
    const int action = static_cast<int>(p.U8(26));
    const uint32_t period = p.U32(27);
    const auto id = static_cast<int>(p.U32(31));
    switch (action) {
    case 0: {
        // The offset runs from the actor to the player: with the player at x 100 and the actor at
        // x 80, x is 20. If either is missing, both offsets stay 0 and the wave still plays.
        float x = 0, z = 0;
        const CGameActor* actor = mode.m_world ? mode.m_world->FindActor(id) : nullptr;
        const CPlayer* player = mode.m_world ? mode.m_world->m_player : nullptr;
        if (actor && player) {
            x = player->m_pos.x - actor->m_pos.x;
            z = player->m_pos.z - actor->m_pos.z;
        }
        if (g_soundMgr)
            g_soundMgr->PlayWave(wave.c_str(), x, 0, z, 250, 40, 1.0f);
        return;
    }
    case 1:
        // The wave plays at once below, so the entry's first due time lies one period ahead: a
        // period of 3000 received at 10000 is due at 13000. The entry is added even without a
        // sound manager.
        mode.m_soundLoops.push_back({wave, id, static_cast<int32_t>(period), plat::TimeMs() + period});
        if (g_soundMgr)
            g_soundMgr->PlayWave(wave.c_str(), 0, 0, 0, 250, 40, 1.0f);
        return;
    case 2: {
        auto& loops = mode.m_soundLoops;
        // A repeat is found by its wave name alone, without the actor's id, and one packet ends
        // one entry.
        const auto it =
            std::find_if(loops.begin(), loops.end(), [&](const ModeSoundLoop& l) { return l.wave == wave; });
        if (it != loops.end())
            loops.erase(it);
        return;
    }
    default:
        return;
    }
}

} // namespace

// 0x01D7 and 0x00C3 are the wide and narrow layouts of one change, as are 0x0229 and 0x0119, so a
// change to LookChange or ActorState affects two packets.
void RegisterActorLookPacketHandlers(ZonePacketTable& table) {
    table.Set(0x01D7, OnLookChange2);
    table.Set(0x00C3, OnLookChange);
    table.Set(0x0229, OnActorState2);
    table.Set(0x0119, OnActorState);
    table.Set(0x0148, OnResurrection);
    table.Set(0x0132, OnVendingShopClosed);
    table.Set(0x01D3, OnSoundEffect);
    table.Set(0x02F2, OnProgressBarStop);
}
