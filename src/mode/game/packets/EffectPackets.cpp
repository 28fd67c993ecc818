// Small packets that put an effect on an actor (named, with a number, a notice's), refresh an
// actor's state effects, keep the count of its spheres, put the game mode into a target-picking
// mode, and report a taming attempt.
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "effect/Effect.h"
#include "effect/EffectMgr.h"
#include "effect/EmitterEffect.h"
#include "effect/classes/OrbitEffects.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateMap.h"
#include "state/GameStateOptionBits.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateScene.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

CGameActor* ActorOf(CGameMode& mode, uint32_t id) {
    return mode.m_world ? mode.m_world->FindActorOrPlayer(static_cast<int>(id)) : nullptr;
}

/// The effect through the effect manager, else the older engine's effect of `olderId` on the actor.
void LaunchOnActor(CGameActor& a, int effectId, int olderId) {
    if (g_effectMgr &&
        g_effectMgr->LaunchEffect(a.m_gid, effectId, a.m_pos.x, a.m_pos.y, a.m_pos.z, 0, -1, false))
        return;
    a.LaunchEffect(olderId, 0, 0, 0, 0);
}

/// Effect 1021 is a smoke burst made of the generic emitter.
void LaunchSmoke(const CGameActor& a) {
    if (!g_effectMgr)
        return;
    auto* smoke = dynamic_cast<CEmitterEffect*>(
        g_effectMgr->LaunchEffect(0, 974, a.m_pos.x, a.m_pos.y, a.m_pos.z, 0, -1, false));
    if (!smoke)
        return;
    smoke->m_velocityMin = {-2.0f, 2.0f, -2.0f};
    smoke->m_velocityMax = {0.0f, -1.0f, 0.0f};
    smoke->m_acceleration = {0.0f, -7.5f, 0.0f};
    smoke->m_spawnSpread = {-1.0f, 2.0f, -1.0f};
    const int32_t colour[4] = {255, 255, 100, 100};
    std::copy(std::begin(colour), std::end(colour), smoke->m_color);
    smoke->m_rateMin = 20.0f;
    smoke->m_rateMax = 100.0f;
    smoke->m_sizeMin = smoke->m_sizeMax = 30.0f;
    smoke->m_lifeMin = 5.0f;
    smoke->m_lifeMax = 10.0f;
    smoke->m_srcBlend = 5;
    smoke->m_destBlend = 2;
    smoke->SetParticleSpeed(3.0f);
    smoke->SetParticleCount(30);
    smoke->SetTextureName("smoke2.bmp");
    smoke->m_lifeTicks = 1250;
}

/// 0x01f3: a named effect on an actor.
void OnShowEffect(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CGameActor* a = ActorOf(mode, p.U32(2));
    if (!a)
        return;
    const int id = p.I32(6);
    if (id == 1021)
        LaunchSmoke(*a);
    int shown = id;
    if (g_sceneState.m_scene.newerEffects) {
        if (id == 90)
            shown = 1162;
        else if (id == 92)
            shown = 1163;
        else if (id == 95)
            shown = 1161;
    }
    LaunchOnActor(*a, shown, id);
    if (id == 568 && CGameStateJobs::IsHomunJob(a->GetDisplayJob())) {
        if (a->m_level < std::numeric_limits<int16_t>::max())
            ++a->m_level;
        a->RemoveAuraEffects();
        a->RefreshJobStateEffect();
    }
}

/// A sum of the player's HP or SP and a packet's value, held within int.
int AddClamped(int now, int32_t value) {
    const int64_t sum = static_cast<int64_t>(now) + value;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// 0x0284: an effect with a number.
void OnShowEffectNumber(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    static constexpr uint32_t kColours[] = {0xFF00FF00, 0xFF0000FF, 0xFFFF0000, 0xFFFF00FF,
                                            0xFF000000, 0xFFFFFFFF, 0xFFFFFF00, 0xFFFF55B1};
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    CGameActor* a = ActorOf(mode, id);
    if (!a)
        return;
    const int effectId = p.I32(6);
    const int32_t value = p.I32(10);
    const bool isPlayer = id == g_identityState.m_accountId;
    uint32_t colour = 0;
    if (effectId == 331) {
        if (isPlayer)
            g_playerState.SetHp(AddClamped(g_playerState.m_hp, value));
        colour = kColours[0];
    } else if (effectId == 332) {
        if (isPlayer)
            g_playerState.SetSp(AddClamped(g_playerState.m_sp, value));
        colour = kColours[1];
    } else if (effectId >= 657 && effectId <= 664) {
        colour = kColours[effectId - 657];
    }
    if (colour)
        a->SendMsg(nullptr, 88, value, static_cast<intptr_t>(colour), 114, 0);
    LaunchOnActor(*a, effectId, effectId);
}

/// 0x019b: an actor notice; the player is not looked for.
void OnActorNotice(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    static constexpr int kEffects[] = {371, 158, 155, 154, 0, 305, 306, 338, 337, 582};
    const PacketView p(packet, length);
    const int kind = p.I32(6);
    // Kind 4 launches nothing.
    if (kind >= 0 && kind <= 9 && kind != 4) {
        if (CGameActor* a = mode.m_world ? mode.m_world->FindActor(static_cast<int>(p.U32(2))) : nullptr)
            a->LaunchEffect(kEffects[kind], 0, 0, 0, 0);
    }
    g_partyState.RefreshPartyWnd();
}

/// 0x028a: an actor's state words.
void OnActorStateChange(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.ApplyEffectState(static_cast<int>(p.U32(2)), p.U32(6), static_cast<int>(p.U32(10)), p.U32(14));
}

bool SpheresHidden(const CGameActor& a) {
    return CGameStateOptionBits::IsOptionBit1(a.m_option) || CGameStateOptionBits::IsOptionBit2(a.m_option);
}

/// The count goes to a sphere effect as message 14's first value.
void TellCount(CVelEffect* e, int count) {
    if (!e)
        return;
    const vector3d v{static_cast<float>(count), 0, 0};
    e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&v), 0, 0, 0);
}

/// 0x01e1: the spheres of the older effect.
void OnSphereCount(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    if (!g_displayState.m_isEffectOn)
        return;
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    CGameActor* a = ActorOf(mode, id);
    if (!a)
        return;
    const int job = a->GetDisplayJob();
    const int sphere = job == 4038 ? 504 : job == 24 || job == 4215 ? 629 : 228;
    if (SpheresHidden(*a)) {
        a->SendMsg(nullptr, EOM_REMOVE_ONE, sphere, 0, 0, 0);
        return;
    }
    if (!a->HasEffect(sphere) && id != 0)
        TellCount(a->LaunchEffect(sphere, 0, 0, 0, 0), p.I16(6));
}

/// Ends the actor's spheres by its job.
void EndSpheres(CGameActor& a, bool coinsToo) {
    const int job = a.GetDisplayJob();
    if (job == 4038)
        a.SendMsg(nullptr, EOM_REMOVE_ONE, 504, 0, 0, 0);
    else if (job == 24 || job == 4228)
        // The baby gunslinger wears the same spheres: ended as the gunslinger's, not as the
        // others' 228, or every count would pile one more on and hiding would leave them.
        a.SendMsg(nullptr, EOM_REMOVE_ONE, 629, 0, 0, 0);
    else if (job == 4215 || job == 4229) {
        // Both coin jobs start their coins afresh: a second coin effect beside the first would
        // draw two rings and pile up with every count the server sends.
        if (g_effectMgr)
            g_effectMgr->DeleteEffect(a.m_gid, 1135);
    } else if (job == 4240 || job == 4242) {
        if (coinsToo && g_effectMgr)
            g_effectMgr->DeleteEffect(a.m_gid, 1225);
    } else
        a.SendMsg(nullptr, EOM_REMOVE_ONE, 228, 0, 0, 0);
}

/// 0x01d0: the spheres with the newer effects.
void OnSphereCount2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    CGameActor* a = ActorOf(mode, id);
    if (!a)
        return;
    EndSpheres(*a, false);
    if (id == 0)
        return;
    if (SpheresHidden(*a)) {
        EndSpheres(*a, true);
        return;
    }
    const int job = a->GetDisplayJob();
    const int count = p.I16(6);
    if (job == 4215 || job == 4229) {
        if (!g_effectMgr)
            return;
        // The coins start again with the count they are told.
        CEffect* launched =
            g_effectMgr->LaunchEffect(a->m_gid, 1135, a->m_pos.x, a->m_pos.y, a->m_pos.z, 0, -1, false);
        if (launched) {
            if (auto* coins = dynamic_cast<CRichsCoinEffect*>(launched))
                coins->coinCount = count;
            launched->Init();
        }
    } else if (job == 4240 || job == 4242) {
        if (!g_effectMgr)
            return;
        CEffect* e = g_effectMgr->FindEffect(a->m_gid, 1225);
        if (!e)
            e = g_effectMgr->LaunchEffect(a->m_gid, 1225, 0, 0, 0, 0, -1, false);
        if (e) {
            e->SetLevel(count);
            e->Init();
        }
    } else {
        const int sphere = job == 4038 ? 504 : job == 24 || job == 4228 ? 629 : 228;
        TellCount(a->LaunchEffect(sphere, 0, 0, 0, 0), count);
    }
}

/// The target-picking modes: a pseudo skill waits for the target the player picks.
void PickTarget(CGameMode& mode, int pseudoSkill, int level) {
    mode.m_targetMode = 2;
    mode.m_targetSkillId = pseudoSkill;
    mode.m_targetSkillLevel = level;
    mode.m_isSkillInTargetSet = 0;
}
void OnCaptureTarget(CGameMode& mode, const uint8_t*, uint16_t) { PickTarget(mode, 10000, 5); }
void OnMarryTarget(CGameMode& mode, const uint8_t*, uint16_t) { PickTarget(mode, 20000, 5); }
void OnBabyTarget(CGameMode& mode, const uint8_t*, uint16_t) { PickTarget(mode, 20001, 5); }
void OnCaptureTarget2(CGameMode& mode, const uint8_t*, uint16_t) { PickTarget(mode, 40000, 1); }

void OnCaptureResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    if (UIWindow* taming = g_windowMgr.GetWindow(kWndPetTamingDeceive))
        taming->SendMsg(nullptr, 80, 1, PacketView(packet, length).U8(2) ? 7 : 3, 0, 0);
}

} // namespace

void RegisterEffectPacketHandlers(ZonePacketTable& table) {
    table.Set(0x01f3, OnShowEffect);
    table.Set(0x0284, OnShowEffectNumber);
    table.Set(0x019b, OnActorNotice);
    table.Set(0x028a, OnActorStateChange);
    table.Set(0x01e1, OnSphereCount);
    table.Set(0x01d0, OnSphereCount2);
    table.Set(0x019e, OnCaptureTarget);
    table.Set(0x01e4, OnMarryTarget);
    table.Set(0x01f8, OnBabyTarget);
    table.Set(0x08b4, OnCaptureTarget2);
    table.Set(0x01a0, OnCaptureResult);
}
