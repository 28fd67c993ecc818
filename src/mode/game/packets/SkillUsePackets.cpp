// An actor's skill use seen by every client in range: the source calls out the skill or plays its
// monster action, turns toward its target and starts its casting motion; then the skill's row (or
// its Lua description) plays what the use shows.
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "actor/Skill.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/SkillUseDispatch.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateSkills.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>

namespace {

// For these skills OnSkillUse reads targetId as a packed map cell instead of an actor id when it
// turns the source.
bool IsGroundSkill(int id) {
    static constexpr int kIds[] = {12, 18, 21, 70, 79, 83, 85, 89, 110, 478, 723, 733, 5006, 5028, 5042};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

// Skills listed here leave the source in the state it already has: OnSkillUse skips the begin
// motion for them, even when no monster action was played.
bool KeepsOwnMotion(int id) {
    static constexpr int kIds[] = {263, 272, 273, 371, 2327, 2328, 2329, 2579};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

// The amount is a signed 16-bit field here, so the target id follows at 6, the source id at 10 and
// the result at 14.
void SkillUse(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.OnSkillUse(p.U16(2), p.I16(4), p.U32(10), p.U32(6), static_cast<uint8_t>(p.U8(14)));
}

// The amount takes four bytes in this form, which moves every later field two bytes on from where
// SkillUse reads it.
void SkillUseWide(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.OnSkillUse(p.U16(2), static_cast<int32_t>(p.U32(4)), p.U32(12), p.U32(8),
                    static_cast<uint8_t>(p.U8(16)));
}

} // namespace

void CGameMode::OnSkillUse(uint16_t skillId, int32_t amount, uint32_t sourceId, uint32_t targetId,
                           uint8_t result) {
    CGameActor* source = m_world ? m_world->FindActorOrPlayer(static_cast<int>(sourceId)) : nullptr;
    if (source) {
        if (skillId == 249 || skillId == 8220)
            source->SetState(2, 1);
        const bool monster = CGameStateSkills::IsMonsterActor(source->GetDisplayJob());
        bool acted = false;
        // Skill 9 takes the action path for any source, but only a monster source then sends
        // message 86, so a non-monster using skill 9 calls nothing out.
        if (!monster && skillId != 9) {
            // For 334 and 335 message 86 carries the target's id in place of the amount.
            const intptr_t value =
                skillId == 334 || skillId == 335 ? static_cast<intptr_t>(targetId) : amount;
            SendMsg(86, skillId, reinterpret_cast<intptr_t>(source), value);
        } else {
            acted = skilluse::PlayMonsterAction(source, skillId);
            if (monster)
                SendMsg(86, skillId, reinterpret_cast<intptr_t>(source), amount);
        }
        if (!acted && !KeepsOwnMotion(skillId)) {
            int effectId = 0, motion = 0;
            g_skillState.GetSkillBeginEffect(skillId, effectId, motion);
            // Motion 1 is kept only for a source already in state 1; from any other state it
            // becomes 7.
            if (motion == 1 && source->m_stateId != 1)
                motion = 7;
            source->SetState(motion, 1);
        }
    }
    CGameActor* target = m_world ? m_world->FindActorOrPlayer(static_cast<int>(targetId)) : nullptr;
    // When the player uses 244, the windows that may be open on the homun go first, then its
    // status and presence flag are cleared.
    if (skillId == 244 && source && m_world && source == m_world->m_player) {
        for (int wnd : {kWndHomunInfo, kWndSkillList})
            if (g_windowMgr.GetWindow(wnd))
                g_windowMgr.DeleteWindow(wnd);
        g_companionState.ClearHomunStatus();
        g_companionState.m_isHomunPresent = 0;
    }
    if (source) {
        if (IsGroundSkill(skillId)) {
            float x = 0, z = 0;
            // The cell's x is in the high 16 bits and its y in the low ones: 0x00640032 is cell
            // 100, 50.
            CellToWorld(static_cast<int>(targetId >> 16), static_cast<int>(targetId & 0xFFFF), &x, &z);
            source->SetDirectionToward(x, z);
        } else if (skillId == 124 || skillId == 131) {
            // Here the id names a skill object in the world, so it is looked up with FindSkill;
            // when none is found the source keeps its direction.
            if (CSkill* obj = m_world ? m_world->FindSkill(targetId) : nullptr)
                source->SetDirectionToward(obj->m_pos.x, obj->m_pos.z);
        } else if (target && target != source) {
            source->SetDirectionToward(target->m_pos.x, target->m_pos.z);
        }
    }
    // A result of 0 stops only the effects below; the call, the motion and the turn have already
    // happened.
    if (result == 0)
        return;
    skilluse::Use use;
    use.mode = this;
    use.skillId = skillId;
    use.amount = amount;
    // The count is held within 1 to 10 while use.amount stays raw: an amount of 0 or -5 counts as
    // 1, and 25 counts as 10.
    use.count = std::clamp(amount, 1, 10);
    use.sourceId = sourceId;
    use.targetId = targetId;
    use.source = source;
    use.target = target;
    if (!skilluse::Play(use))
        g_skillState.GetSkillEffectInfo(skillId, source, target);
}

void RegisterSkillUsePacketHandlers(ZonePacketTable& table) {
    table.Set(0x011a, SkillUse);
    table.Set(0x09cb, SkillUseWide);
}
