// An actor starts casting a skill: the notice in the chat for the player's own casts and those of
// online party members, the caster's casting state and effect, its facing, a ground scope on a
// target cell and a few skills' own motions. What the skill does arrives later as its use.
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "actor/Projectiles.h"
#include "app/SoundMgr.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "effect/Effect.h"
#include "effect/EffectMgr.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/SkillUseDispatch.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/time/Time.h"
#include "state/GameStateJobs.h"
#include "state/GameStateParty.h"
#include "state/GameStateSkills.h"
#include "world/World.h"

#include <string>

namespace {

// Posts one chat line for a cast by the player or by an online party member; a cast by anyone else
// returns before any text is built. The line is assembled in order: the caster's name for a party
// member only, the target if there is one, then the skill. The source must not be null, which the
// caller has already checked.
void Notice(CGameMode& mode, CGameActor* source, CGameActor* target, uint32_t targetId, int skillId) {
    CWorld* world = mode.m_world;
    const bool own = world && source == world->m_player;
    const bool party = !own && g_partyState.IsPartyMemberOnline(source->m_gid, true);
    if (!own && !party)
        return;
    // An actor whose name comes back empty is shown as message 1604, so the sentence never has a
    // hole where a name belongs.
    const auto nameOr1604 = [&](int id) {
        std::string name = mode.GetActorName(id);
        return name.empty() ? GetMsgString(1604) : name;
    };
    std::string text;
    if (party)
        text += FormatPacketMsg(1612, {nameOr1604(source->m_gid)});
    // An id that finds no actor drops this part altogether rather than showing message 1604 for
    // it.
    if (target)
        text += FormatPacketMsg(1624, {nameOr1604(static_cast<int>(targetId))});
    text += FormatPacketMsg(1625, {std::string(GetSkillName(skillId))});
    if (!text.empty())
        ShowPacketChatLine(text, 0xFFFF, party ? 16 : 15);
}

// Shared body of both cast packets. The notice comes first, then a cast time of zero ends the
// handling; only a real cast goes on to the casting state, the effect, the facing and the
// skill-specific motions.
void OnSkillCasting(CGameMode& mode, const PacketView& p, bool withFlag) {
    CWorld* world = mode.m_world;
    if (!world)
        return;
    const uint32_t sourceId = p.U32(2), targetId = p.U32(6);
    const int cellX = static_cast<int16_t>(p.U16(10)), cellY = static_cast<int16_t>(p.U16(12));
    const int skillId = p.U16(14);
    const int property = static_cast<int>(p.U32(16));
    const uint32_t castMs = p.U32(20);
    // Byte 24 is read only for the packet that carries it. A non-zero value silences the chat line
    // alone; the rest of the cast is still shown.
    const bool noNotice = withFlag && p.U8(24) != 0;
    CGameActor* source = world->FindActorOrPlayer(static_cast<int>(sourceId));
    if (!source)
        return;
    CGameActor* target = world->FindActorOrPlayer(static_cast<int>(targetId));
    if (!noNotice)
        Notice(mode, source, target, targetId, skillId);
    // With no cast time there is no casting state, turning or ground scope. Skill 2564 is the one
    // exception that still shows something: an effect 1140 already on the caster is started over
    // with Init, so repeated casts don't stack copies.
    if (castMs == 0) {
        if (skillId == 2564 && g_effectMgr) {
            if (CEffect* e = g_effectMgr->FindEffect(source->m_gid, 1140))
                e->Init();
            else
                g_effectMgr->LaunchEffect(source->m_gid, 1140, source->m_pos.x, source->m_pos.y,
                                          source->m_pos.z, 0, -1, false);
        }
        return;
    }
    int effectId = 16, motion = 8;
    g_skillState.GetSkillCastEffect(skillId, effectId, motion, property, source->GetDisplayJob());
    source->SetState(motion, 1);
    // These two skills only mark the caster as casting and note the end time: a cast of 1500 ms at
    // clock 10000 ends at 11500. They skip the cast effect, message 82 and the call-out below, but
    // still get the facing and target handling further down.
    if (skillId == 57 || skillId == 62) {
        source->m_isCasting = 1;
        source->m_castEndTime = plat::TimeMs() + castMs;
    } else {
        // The effect manager launches the effect if it has a class for the id; otherwise, or with
        // no manager, the actor gets message 85 with the duration in steps of 16 ms, so 1600 ms is
        // sent as 100.
        if (g_effectMgr && g_effectMgr->HasEffectClass(effectId))
            g_effectMgr->LaunchEffect(source->m_gid, effectId, source->m_pos.x, source->m_pos.y,
                                      source->m_pos.z, 0, -1, false);
        else
            source->SendMsg(nullptr, 85, effectId, static_cast<intptr_t>(castMs / 16), 0, 0);
        source->SendMsg(nullptr, 82, static_cast<intptr_t>(castMs), 0, 0, 0);
        if (skillId == 2032)
            source->LaunchEffect(768, 0, 0, 0, 0);
        else if (skillId == 2206)
            source->LaunchEffect(803, 0, 0, 0, 0);
        else if (skillId == 2464) {
            if (g_soundMgr)
                g_soundMgr->PlayWave("_heal_effect.wav", 0, 0, 0, 250, 40, 1.0f);
            if (CVelEffect* e = source->LaunchEffect(216, 0, 0, 0, 0))
                e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&source->m_pos), 0, 0, 0);
        }
        if (!CGameStateSkills::IsMonsterActor(source->GetDisplayJob())) {
            // Only skills 334 and 335 pass the target's id along. The damage handlers send the
            // same mode message with the skill level in this place, so its meaning depends on the
            // sender.
            const intptr_t value = skillId == 334 || skillId == 335 ? static_cast<intptr_t>(targetId) : 0;
            mode.SendMsg(86, skillId, reinterpret_cast<intptr_t>(source), value);
        } else if (skilluse::PlayMonsterAction(source, skillId) && skillId == 193) {
            // Reached only for skill 193, and only if the monster's action was actually played.
            // The delay scales with the cast: 600 ms gives 2.0.
            source->SetMotionDelay(static_cast<float>(castMs) / 300.0f);
        }
    }
    // The new lookup replaces the target for the code below as well: if it finds nothing, the
    // facing and target messages of a targeted cast are skipped.
    if (skillId == 2217) {
        // The target is looked up again here, among the world's actors only.
        target = world->FindActor(static_cast<int>(targetId));
        for (int paired : {735, 737, 736, 738})
            source->SendMsg(nullptr, EOM_FORWARD, paired, 1, 0, 0);
    }
    // A target id of zero marks a cast on a cell, so the caster turns to the cell's world
    // position. The other branch excludes the caster itself, so a cast on oneself turns nobody.
    if (targetId == 0) {
        float x = 0, z = 0;
        mode.CellToWorld(cellX, cellY, &x, &z);
        source->SetDirectionToward(x, z);
        // The scope gets its caster, cell, end time and skill before it enters the object list,
        // which then holds the only pointer to it. The end is an absolute clock time, not a
        // duration.
        auto* scope = new CGroundScope;
        scope->SendMsg(nullptr, 22, static_cast<intptr_t>(sourceId), 0, 0, 0);
        scope->SendMsg(nullptr, 14, cellX, cellY, 0, 0);
        scope->SendMsg(nullptr, 115, static_cast<intptr_t>(plat::TimeMs() + castMs), 0, 0, 0);
        scope->SendMsg(nullptr, 117, skillId, 0, 0, 0);
        world->m_objectList.push_back(scope);
    } else if (target && target != source) {
        const bool companion =
            CGameStateJobs::IsMercenaryJob(target->GetDisplayJob()) || target->m_actorKind == 9;
        // The world's two flags read as the guild-war and battle maps.
        const bool quiet = companion && world->m_isGuildWarMap == 0 && world->m_isBattleMap == 0 &&
                           IsSkillInTargetSet(skillId);
        // Only message 81 is held back for a mercenary or an actor of kind 9 outside the two
        // flagged maps, and only for skills in the set. The caster still turns and the target
        // still gets message 86.
        if (!quiet)
            source->SendMsg(nullptr, 81, static_cast<intptr_t>(targetId), 0, 0, 0);
        source->SetDirectionToward(target->m_pos.x, target->m_pos.z);
        target->SendMsg(nullptr, 86, 60, static_cast<intptr_t>(castMs / 16), 0, 0);
        if (skillId == 490)
            mode.LaunchSkillEffect(539, source, target, -1);
        else if (skillId == 2259) {
            if (CVelEffect* e = source->LaunchEffect(787, 0, 0, 0, 0))
                e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&target->m_pos), 0, 0, 0);
        }
    }
    // These motions are independent of the target, so they run for ground, targeted and self casts
    // alike, after the casting state set above. For skill 268 the time passed is the cast plus a
    // second: 500 ms gives 1500.
    if (skillId == 261 || skillId == 1015) {
        source->StartTimedMotion(96, 0, 0, 96, 0, 0, 0, 0);
    } else if (skillId == 268) {
        source->StartTimedMotion(96, 0, 0, 96, 0, 1, static_cast<int>(castMs + 1000), 0);
    } else if (skillId == 401) {
        source->StartTimedMotion(96, 0, 0, 96, 0, 0, 0, 0);
        source->LaunchEffect(402, 0, 0, 0, 0);
    }
}

void Casting(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    OnSkillCasting(mode, PacketView(packet, length), false);
}
void CastingWithFlag(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    OnSkillCasting(mode, PacketView(packet, length), true);
}

} // namespace

// The two packets share their first 24 bytes; the second id's handler also reads the flag byte
// that follows them.
void RegisterSkillCastPacketHandlers(ZonePacketTable& table) {
    table.Set(0x013e, Casting);
    table.Set(0x07fb, CastingWithFlag);
}
