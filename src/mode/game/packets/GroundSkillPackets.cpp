// An actor uses a skill on a ground cell: the source takes the ground-skill record and plays its
// own part; the call-out and what the skill places on the cell (launchers standing on the ground,
// arrows, sounds) come from a row of the skill, in the notation of the skill use rows.
#include "actor/GameActor.h"
#include "actor/Launch.h"
#include "actor/Player.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/SkillUseDispatch.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateSkills.h"
#include "world/World.h"

namespace {

using skilluse::RowText;

// clang-format off
const RowText kGroundRows[] = {
    {"47", 'S', "do arrows"},
    {"362", '-', "wav effect\\바실리카.wav"},
    {"369", '-', "wav effect\\가스펠.wav"},
    {"541", '-', "launcher 622 200"},
    {"736, 2449", '-', "wav effect\\S사이킥웨이브.wav; S 886; launcher 922 150"},
    {"739, 2450", '-', "S 886; wav effect\\S클라우드킬.wav"},
    {"2301", '-', "wav effect\\chaospanic.wav"},
    {"2302", '-', "wav effect\\maelstrom.wav"},
    {"2303", '-', "wav effect\\bloodylust.wav"},
    {"2317", '-', "S 886; launcher 366 210; launcher 366 210; launcher 366 210; wav effect\\LG_OVERBRAND.wav"},
    {"2417", '-', "S 863 >cell; ?L quake; ?L wav effect\\invisibility.wav"},
    {"2422", '-', "wav effect\\안식의자장가.wav; S 858 >cell"},
    {"2446", '-', "wav effect\\G가시나무덫.wav; S 886; launcher 927 150"},
    {"2483", '-', "wav effect\\G가시나무덫.wav; launcher 915 150"},
    {"2518", '-', "S 886; launcher 886 300; launcher 885 200; launcher 899 999; wav effect\\SR_RIDEINLIGHTNING.wav"},
    {"2587", '-', "NS 1232"},
};
// A monster plays only these.
const RowText kMonsterGroundRows[] = {
    {"712", '-', "S 409"},
    {"736", '-', "wav effect\\S사이킥웨이브.wav; S 886; launcher 922 150"},
};
// clang-format on

/// 0x0117: skill, source, level, cell, start time.
void OnGroundSkill(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int skillId = p.U16(2);
    const uint32_t sourceId = p.U32(4);
    const int level = p.I16(8), x = p.I16(10), y = p.I16(12);
    ACTOR_GROUND_SKILL_RECORD record;
    record.skillId = skillId;
    record.unread = static_cast<int32_t>(p.U32(14));
    record.cellX = x;
    record.cellY = y;
    record.level = level;
    CGameActor* source = mode.m_world ? mode.m_world->FindActorOrPlayer(static_cast<int>(sourceId)) : nullptr;
    if (source)
        source->SendMsg(nullptr, 38, reinterpret_cast<intptr_t>(&record), 0, 0, 0);
    skilluse::Use use;
    use.mode = &mode;
    use.skillId = skillId;
    use.sourceId = sourceId;
    use.source = source;
    use.cellX = x;
    use.cellY = y;
    use.cell = skilluse::CellPoint(mode, x, y);
    use.level = level;
    const bool monster = source && CGameStateSkills::IsMonsterActor(source->GetDisplayJob());
    if (!monster)
        mode.SendMsg(86, skillId, reinterpret_cast<intptr_t>(source), level);
    static const skilluse::RowTable rows(kGroundRows), monsterRows(kMonsterGroundRows);
    if (const skilluse::Row* row = (monster ? monsterRows : rows).Find(skillId))
        skilluse::PlayRow(use, *row);
}

} // namespace

void RegisterGroundSkillPacketHandlers(ZonePacketTable& table) { table.Set(0x0117, OnGroundSkill); }
