// A skill hits: the attacker (an actor, or a skill object such as a trap) takes the skill attack
// record and performs the attack itself; the handlers add the call-out or the monster's attack
// action, and the 32-bit form a few skills' effects on the target and the attacker, written as
// rows in the notation of the skill use rows.
#include "actor/GameActor.h"
#include "actor/Launch.h"
#include "actor/Player.h"
#include "actor/Skill.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/SkillUseDispatch.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateSkills.h"
#include "world/World.h"

namespace {

using skilluse::RowText;

// clang-format off
// Rows that need the attacker and the target.
const RowText kBothRows[] = {
    {"662", 'B', "do 662"},
    {"708, 2213", 'B', "T 92; stateS 7"},
    {"749", 'B', "do 749"},
    {"2003", 'B', "stateS 2; T 183"},
    {"2454", 'B', "S 886; T 886; T 894; T 930"},
    {"2203", 'S', "do 2203"},
};
// Rows on the target.
const RowText kTargetRows[] = {
    {"141", 'T', "do 141"},
    {"731, 2008", 'T', "T 587; wav effect\\폭염룡.wav"},
    {"2238", 'T', "wav effect\\hunter_shockwavetrap.wav; T 146"},
    {"2239", 'T', "T 585; wav effect\\hunter_landmine.wav"},
    {"2253", 'T', "T 583; wav effect\\폭염룡.wav"},
    {"2254", 'T', "T 135; wav effect\\ef_frostdiver.wav"},
    {"2259", 'T', "T 583; T 49; wav effect\\폭염룡.wav"},
    {"2261", 'T', "T 585; wav effect\\폭염룡.wav"},
    {"2304", 'T', "T 183"},
    {"2481", 'T', "wav effect\\폭염룡.wav; T 901"},
    {"5004", 'T', "T 1041; wav effect\\폭염룡.wav"},
};
// clang-format on

enum class Form { Plain, Pushed, Wide };

/// The fields of the three forms: the pushed form carries a cell, the wide one a 32-bit damage.
struct Hit {
    ACTOR_SKILL_RECORD record;
    uint32_t sourceId = 0;
};

Hit ReadHit(const PacketView& p, Form form) {
    Hit h;
    ACTOR_SKILL_RECORD& r = h.record;
    r.skillId = p.U16(2);
    h.sourceId = p.U32(4);
    r.targetId = static_cast<int32_t>(p.U32(8));
    r.unread = static_cast<int32_t>(p.U32(12));
    r.attackDelay = static_cast<int32_t>(p.U32(16));
    r.damageDelay = static_cast<int32_t>(p.U32(20));
    r.sourceCellX = r.sourceCellY = -1;
    size_t at = 24;
    if (form == Form::Pushed) {
        r.sourceCellX = p.I16(24);
        r.sourceCellY = p.I16(26);
        at = 28;
    }
    if (form == Form::Wide) {
        r.damage = p.I32(at);
        at += 4;
    } else {
        r.damage = p.I16(at);
        at += 2;
    }
    r.level = p.I16(at);
    r.count = p.I16(at + 2);
    r.actionType = p.U8(at + 4);
    return h;
}

/// The record goes to the player, an actor or a skill object of the id; the actor found (the
/// player or a world actor) is returned, with whether the world's actor list held it.
CGameActor* Deliver(CGameMode& mode, const Hit& h, bool* fromWorld) {
    *fromWorld = false;
    CWorld* world = mode.m_world;
    if (!world)
        return nullptr;
    CGameActor* actor = nullptr;
    if (h.sourceId == g_identityState.m_accountId) {
        actor = world->m_player;
    } else {
        actor = world->FindActor(static_cast<int>(h.sourceId));
        *fromWorld = actor != nullptr;
    }
    if (actor) {
        actor->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(&h.record), 0, 0, 0);
        return actor;
    }
    if (CSkill* unit = world->FindSkill(h.sourceId)) {
        // A skill object relays the hit in its own record.
        SKILL_UNIT_HIT hit;
        hit.skillId = h.record.skillId;
        hit.damage = h.record.damage;
        hit.targetId = h.record.targetId;
        hit.sourceCellX = h.record.sourceCellX;
        hit.sourceCellY = h.record.sourceCellY;
        hit.secondValue = h.record.level;
        hit.count = h.record.count;
        hit.motionValue = static_cast<float>(h.record.attackDelay);
        unit->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(&hit), 0, 0, 0);
    }
    return nullptr;
}

/// A monster plays its attack action for the skill (not for the pushed form, and only when the
/// world's actor list held it); any other attacker calls the skill out.
void Present(CGameMode& mode, CGameActor* attacker, bool fromWorld, const ACTOR_SKILL_RECORD& r, Form form) {
    if (attacker && CGameStateSkills::IsMonsterActor(attacker->GetDisplayJob())) {
        if (form != Form::Pushed && fromWorld)
            skilluse::PlayMonsterAction(attacker, r.skillId);
        return;
    }
    mode.SendMsg(86, r.skillId, reinterpret_cast<intptr_t>(attacker), r.level);
}

void OnSkillDamageForm(CGameMode& mode, const uint8_t* packet, uint16_t length, Form form) {
    const PacketView p(packet, length);
    const Hit h = ReadHit(p, form);
    if (form == Form::Wide && h.record.skillId == 2242 &&
        static_cast<uint32_t>(h.record.targetId) == g_identityState.m_accountId)
        return;
    bool fromWorld = false;
    CGameActor* attacker = Deliver(mode, h, &fromWorld);
    if (form == Form::Wide && mode.m_world) {
        static const skilluse::RowTable both(kBothRows), onTarget(kTargetRows);
        skilluse::Use use;
        use.mode = &mode;
        use.skillId = h.record.skillId;
        use.amount = h.record.damage;
        use.level = h.record.level;
        use.sourceId = h.sourceId;
        use.targetId = static_cast<uint32_t>(h.record.targetId);
        use.source = attacker;
        use.target = mode.m_world->FindActorOrPlayer(h.record.targetId);
        if (const skilluse::Row* row = both.Find(use.skillId))
            skilluse::PlayRow(use, *row);
        if (const skilluse::Row* row = onTarget.Find(use.skillId))
            skilluse::PlayRow(use, *row);
    }
    Present(mode, attacker, fromWorld, h.record, form);
}

void OnSkillDamage(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    OnSkillDamageForm(mode, packet, length, Form::Plain);
}
void OnSkillDamagePos(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    OnSkillDamageForm(mode, packet, length, Form::Pushed);
}
void OnSkillDamage2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    OnSkillDamageForm(mode, packet, length, Form::Wide);
}

} // namespace

void RegisterSkillDamagePacketHandlers(ZonePacketTable& table) {
    table.Set(0x0114, OnSkillDamage);
    table.Set(0x0115, OnSkillDamagePos);
    table.Set(0x01de, OnSkillDamage2);
}
