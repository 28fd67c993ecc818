/*
 * Turns live actors, ground items and skill units into replay records, and reads actor entry
 * packets back into plain values. For an actor the path is ActorEntryOf, which copies its state
 * into an SActorEntry, then BuildActorEntryPacket, which lays that out as bytes, then
 * WriteActorBlock, which wraps the bytes in a record and adds the overhead signs.
 * ParseActorEntryPacket is the reverse of the building step and uses the same two offset tables,
 * so a layout change has to be made in the tables and in both functions. No state is kept between
 * calls; the position formulas and name lookup come in as callbacks.
 */
#include "mode/game/replay/ActorEntryPacket.h"

#include "actor/GameActor.h"
#include "actor/Item.h"
#include "actor/Pc.h"
#include "actor/Skill.h"
#include "mode/game/replay/ModeReplayBlocks.h"
#include "ui/controls/UISigns.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace modereplay {
namespace {

// Low byte first, so 0x09fd is stored as fd 09. Bits above the lower 16 are dropped, and the
// vector must already reach past at + 1, as nothing here grows it.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Negative values wrap to their two's complement pattern, so an hp of -1 goes out as ffffffff and
// the reader's cast to int32_t gives -1 again.
template <class T> uint32_t U(T v) { return static_cast<uint32_t>(v); }

/// A cell and its sixteenths from a position in cells; nothing below the map's edge.
void CellAndSub(float value, int& cell, int& sub) {
    if (value <= 0) {
        cell = sub = 0;
        return;
    }
    // Rounds to the nearest cell, then counts sixteenths from half a cell below it: 10.25 becomes
    // 10.75, so cell 10 and sub 12, while an exact 10.0 gives sub 8. The result stays within 0 to
    // 15 and fits half a byte.
    cell = static_cast<int>(value + 0.5f);
    sub = static_cast<int>(static_cast<float>(value + 0.5f - static_cast<float>(cell)) * 16);
}

/// Offsets of the fields both layouts share, by layout (0x09fd, 0x09ff).
struct SOffsets {
    size_t afterWeapon, headPalette, bodyPalette, headDir, robe, guild, emblem, honor, virtue, pk, sex, place,
        xSize, ySize, standValue, level, font, maxHp, hp, boss, body, fixed;
};
// The moving layout has four bytes of start time at 33, which push the later fields back, and six
// place bytes against three. It has no stand value, so that offset is a 0 that must not be used.
// Together this gives 4 + 3 - 1 = 6 bytes more than the standing layout, 86 against 80.
constexpr SOffsets kMove{37, 41, 43, 45, 47, 49, 53, 55, 57, 61, 62,
                         63, 69, 70, 0,  71, 73, 75, 79, 83, 84, 86};
constexpr SOffsets kStand{33, 37, 39, 41, 43, 45, 49, 51, 53, 57, 58,
                          59, 62, 63, 64, 65, 67, 69, 73, 77, 78, 80};

} // namespace

void PackMoveData(float posX, float posY, int destX, int destY, uint8_t out[6]) {
    int cx, cy, subX, subY;
    CellAndSub(posX, cx, subX);
    CellAndSub(posY, cy, subY);
    // Four 10-bit numbers are packed end to end in five bytes, and the sixth holds the sixteenths,
    // x in the high half. Cell 100, 50 with destination 103, 52 gives 19 03 21 9c 34. The casts
    // cut off higher bits, so coordinates wrap at 1024.
    out[0] = static_cast<uint8_t>(cx >> 2);
    out[1] = static_cast<uint8_t>(((cy >> 4) & 0x3f) | (cx << 6));
    out[2] = static_cast<uint8_t>(((destX >> 6) & 0x0f) | (cy << 4));
    out[3] = static_cast<uint8_t>(((destY >> 8) & 0x03) | (destX << 2));
    out[4] = static_cast<uint8_t>(destY);
    out[5] = static_cast<uint8_t>((subY & 0x0f) | (subX << 4));
}

void PackCellAndDirection(int x, int y, float rotation, uint8_t out[3]) {
    // The facing becomes one of eight steps of 45 degrees, shifted by half a turn: 0 gives 4, 90
    // gives 6 and 180 gives 0. Angles between steps are cut down, so 44 also gives 4.
    const int d = static_cast<int>(rotation + 180) / 45 % 8;
    out[0] = static_cast<uint8_t>(x >> 2);
    out[1] = static_cast<uint8_t>(((y >> 4) & 0x3f) | (x << 6));
    out[2] = static_cast<uint8_t>((d & 0x0f) | (y << 4));
}

std::vector<uint8_t> BuildActorEntryPacket(const SActorEntry& e, uint16_t packetId) {
    // The layout follows the state and not packetId, so the caller must pass the id that matches;
    // the parser picks its layout by the id alone.
    const bool moving = e.state == 1;
    const SOffsets& o = moving ? kMove : kStand;
    // The length word holds 16 bits: a name never makes the packet longer than it can say.
    const size_t nameLength = std::min(e.name.size(), size_t{0xFFFF} - o.fixed);
    // Zero filling matters: fields skipped below, such as the look values of an actor that is not
    // a player character, go out as 0.
    std::vector<uint8_t> p(o.fixed + nameLength, 0);
    const bool pc = e.objectType == 0;
    Put16(p, 0, packetId);
    // The length word counts the whole packet, header and name included. The name has no
    // terminator, so this is what tells a reader where it ends.
    Put16(p, 2, U(p.size()));
    p[4] = e.objectType;
    Put32(p, 5, e.gameId);
    Put32(p, 9, pc ? e.charId : 0);
    Put16(p, 13, U(e.walkSpeed));
    Put16(p, 15, U(e.bodyState));
    Put16(p, 17, U(e.healthState));
    Put32(p, 19, e.option);
    Put16(p, 23, U(e.job));
    Put16(p, 25, U(e.head));
    if (pc) {
        Put32(p, 27, e.weapon);
        Put16(p, 31, U(e.accessories[0]));
        // The second and third layers are apart from the first because the moving layout puts the
        // start time between them, at 33 to 36.
        Put16(p, o.afterWeapon, U(e.accessories[1]));
        Put16(p, o.afterWeapon + 2, U(e.accessories[2]));
        Put16(p, o.headPalette, U(e.headPalette));
        Put16(p, o.headDir, U(e.headDir));
        Put16(p, o.robe, U(e.robe));
        Put16(p, o.honor, U(e.honor));
        Put32(p, o.virtue, e.virtue);
        Put16(p, o.body, U(e.body));
    }
    if (moving)
        Put32(p, 33, e.moveStartTime);
    Put16(p, o.bodyPalette, U(e.bodyPalette));
    Put32(p, o.guild, e.guildId);
    Put16(p, o.emblem, U(e.emblemVersion));
    p[o.pk] = e.pk != 0 ? 1 : 0;
    p[o.sex] = static_cast<uint8_t>(e.sex);
    if (moving) {
        PackMoveData(e.posX, e.posY, e.destX, e.destY, &p[o.place]);
    } else {
        PackCellAndDirection(e.cellX, e.cellY, e.rotation, &p[o.place]);
        // Dead (3) is sent as 1 and sitting (6) as 2. Other standing states become 0 and so read
        // back as state 0.
        p[o.standValue] = e.state == 3 ? 1 : e.state == 6 ? 2 : 0;
    }
    p[o.xSize] = static_cast<uint8_t>(e.xSize);
    p[o.ySize] = static_cast<uint8_t>(e.ySize);
    Put16(p, o.level, U(e.level));
    Put16(p, o.font, U(e.font));
    Put32(p, o.maxHp, U(e.maxHp));
    Put32(p, o.hp, U(e.hp));
    p[o.boss] = e.boss;
    std::memcpy(p.data() + o.fixed, e.name.data(), nameLength);
    return p;
}

bool ParseActorEntryPacket(const uint8_t* packet, size_t length, SActorEntry& e) {
    // Four bytes are needed before the id and the length word can be read. All the checks come
    // before the entry is touched, so on false the caller's entry keeps its old values.
    if (!packet || length < 4)
        return false;
    const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
    if (id != kMoveEntryPacket && id != kStandEntryPacket)
        return false;
    const bool moving = id == kMoveEntryPacket;
    const SOffsets& o = moving ? kMove : kStand;
    if (length < o.fixed || static_cast<size_t>(packet[2] | packet[3] << 8) != length)
        return false;
    const auto u8 = [packet](size_t at) { return static_cast<int>(packet[at]); };
    const auto u16 = [packet](size_t at) { return static_cast<int>(packet[at] | packet[at + 1] << 8); };
    const auto u32 = [packet](size_t at) {
        return uint32_t(packet[at]) | uint32_t(packet[at + 1]) << 8 | uint32_t(packet[at + 2]) << 16 |
               uint32_t(packet[at + 3]) << 24;
    };
    // Clears what the caller's entry held, since the two layouts fill different fields: a standing
    // packet leaves the destination and start time at their defaults.
    e = SActorEntry{};
    e.objectType = packet[4];
    e.gameId = u32(5);
    e.charId = u32(9);
    e.walkSpeed = u16(13);
    e.bodyState = u16(15);
    e.healthState = u16(17);
    e.option = u32(19);
    e.job = u16(23);
    e.head = u16(25);
    e.weapon = u32(27);
    e.accessories[0] = u16(31);
    e.accessories[1] = u16(o.afterWeapon);
    e.accessories[2] = u16(o.afterWeapon + 2);
    e.headPalette = u16(o.headPalette);
    e.bodyPalette = u16(o.bodyPalette);
    e.headDir = u16(o.headDir);
    e.robe = u16(o.robe);
    e.guildId = u32(o.guild);
    e.emblemVersion = u16(o.emblem);
    e.honor = u16(o.honor);
    e.virtue = u32(o.virtue);
    e.pk = u8(o.pk);
    e.sex = u8(o.sex);
    const uint8_t* place = packet + o.place;
    const int x = place[0] << 2 | place[1] >> 6;
    // The shift lifts the low six bits of the second byte to bits 4 to 9, and the mask removes the
    // two x bits above them. With bytes 03 and 21 this is 48 | 2 = 50.
    const int y = (place[1] << 4 & 0x3ff) | place[2] >> 4;
    if (moving) {
        e.state = 1;
        e.moveStartTime = u32(33);
        e.destX = (place[2] << 6 & 0x3ff) | place[3] >> 2;
        e.destY = (place[3] << 8 & 0x3ff) | place[4];
        // The inverse of the packing: the cell holds the position rounded, the sixteenths its rest.
        e.posX = static_cast<float>(x) - 0.5f + static_cast<float>(place[5] >> 4) / 16;
        e.posY = static_cast<float>(y) - 0.5f + static_cast<float>(place[5] & 0x0f) / 16;
    } else {
        const int standValue = u8(o.standValue);
        e.state = standValue == 1 ? 3 : standValue == 2 ? 6 : 0;
        e.cellX = x;
        e.cellY = y;
        // Undoes the half-turn shift of the packing: step 6 gives (6 + 4) % 8 = 2, so 90 degrees.
        // The result is a multiple of 45 from 0 to 315.
        e.rotation = static_cast<float>(((place[2] & 0x0f) % 8 + 4) % 8 * 45);
    }
    e.xSize = u8(o.xSize);
    e.ySize = u8(o.ySize);
    e.level = u16(o.level);
    e.font = u16(o.font);
    e.maxHp = static_cast<int32_t>(u32(o.maxHp));
    e.hp = static_cast<int32_t>(u32(o.hp));
    e.boss = packet[o.boss];
    e.body = u16(o.body);
    e.name.assign(reinterpret_cast<const char*>(packet + o.fixed), length - o.fixed);
    // Cuts the name at its first zero byte, so padding after a shorter name does not become part
    // of it.
    e.name.resize(strnlen(e.name.c_str(), e.name.size()));
    return true;
}

SActorEntry ActorEntryOf(CGameActor& actor, uint32_t now, const std::string& name, const CellOfFn& cellOf) {
    SActorEntry e;
    e.state = actor.m_stateId;
    // The kind byte makes the actor again: a player character, else the kind it came with (a
    // monster's when it came with none).
    const uint8_t kind = actor.m_actorKind;
    // Kind 0 is kept for player characters, as the builder writes the character id and looks only
    // for that kind. Another actor with a kind outside 5 to 10 is sent as 5.
    e.objectType = dynamic_cast<CPc*>(&actor) ? 0 : kind >= 5 && kind <= 10 ? kind : 5;
    e.gameId = static_cast<uint32_t>(actor.m_gid);
    e.walkSpeed = actor.m_moveSpeed;
    e.bodyState = actor.m_bodyState;
    e.healthState = static_cast<int>(actor.m_healthState);
    e.option = actor.m_option;
    e.job = actor.GetDisplayJob();
    e.guildId = static_cast<uint32_t>(actor.GetGuildId());
    e.emblemVersion = actor.GetEmblemVersion();
    e.sex = actor.m_sex;
    e.level = actor.m_level;
    // Each field takes the value the entry handlers set from it, so the actor comes back whole.
    e.font = actor.m_balloonStyle;
    e.pk = actor.m_statusExtra;
    e.boss = actor.m_nameMark;
    e.hp = actor.m_hpGaugeValues[0];
    e.maxHp = actor.m_hpGaugeValues[1];
    e.moveStartTime = actor.m_moveStartTime;
    e.cellX = actor.m_cell[0];
    e.cellY = actor.m_cell[1];
    // Replaces the stored cell with the one under the actor's present position; the stored cell
    // remains only when no formula is given.
    if (cellOf)
        cellOf(actor.m_pos.x, actor.m_pos.z, &e.cellX, &e.cellY);
    e.rotation = actor.m_rotation;
    e.bodyPalette = actor.m_usePalName;
    e.name = name;
    if (auto* pc = dynamic_cast<CPc*>(&actor)) {
        e.charId = static_cast<uint32_t>(pc->m_charId);
        e.head = pc->m_head;
        // Both are cut to 16 bits and share one word: weapon 0x04b1 with shield 0x0835 gives
        // 0x083504b1.
        e.weapon = static_cast<uint32_t>(pc->m_weapon & 0xFFFF) | static_cast<uint32_t>(pc->m_shield) << 16;
        for (int i = 0; i < 3; ++i)
            e.accessories[i] = pc->m_accessory[i];
        e.headPalette = pc->m_headPalette;
        e.headDir = pc->m_headDir;
        // A negative robe is sent as 0, since its low 16 bits would otherwise read back as a large
        // positive number.
        e.robe = pc->m_robe < 0 ? 0 : pc->m_robe;
        e.body = pc->m_bodyCostume;
        e.honor = pc->m_statusValueA;
        e.virtue = static_cast<uint32_t>(pc->m_statusValueB);
    } else if (e.state != 1) {
        e.xSize = actor.m_lookValues[0];
        e.ySize = actor.m_lookValues[1];
    }
    if (e.state == 1 && !actor.m_path.IsEmpty()) {
        // Works on a copy, so resetting the cursor and asking for a position leave the actor's own
        // walk as it was.
        CPathInfo path = actor.m_path;
        path.ResetCursor();
        int direction = 0;
        // A negative result means there is no position for this time, and the actor is then placed
        // on the last cell of its path.
        if (path.GetPositionAt(now, &e.posX, &e.posY, &direction) < 0) {
            e.posX = static_cast<float>(path.cells.back().x);
            e.posY = static_cast<float>(path.cells.back().y);
        }
        e.destX = path.cells.back().x;
        e.destY = path.cells.back().y;
    }
    return e;
}

std::vector<uint8_t> WriteActorBlock(const std::list<CGameActor*>& actors, uint32_t now,
                                     const std::function<std::string(uint32_t)>& nameOf,
                                     const CellOfFn& cellOf) {
    std::vector<uint8_t> block;
    // The begin and end records are written even when the list is empty, so the block always has
    // its frame.
    AppendEmptyRecord(block, kActorBegin);
    for (CGameActor* actor : actors) {
        if (!actor)
            continue;
        const SActorEntry e =
            ActorEntryOf(*actor, now, nameOf ? nameOf(static_cast<uint32_t>(actor->m_gid)) : "", cellOf);
        // The entry goes before the signs, because those name the actor by its id and playback
        // needs it to exist by then. The state picks the record and the id here, and the same
        // state picks the layout in the builder, which keeps the three in agreement.
        if (e.state == 1)
            AppendRecord(block, kMoveEntryRecord, BuildActorEntryPacket(e, kMoveEntryPacket));
        else
            AppendRecord(block, kStandEntryRecord, BuildActorEntryPacket(e, kStandEntryPacket));
        // The overhead windows: the chat-room board, the shop sign, the progress gauge and the
        // buying-store sign, each as the packet that puts it there.
        const uint32_t gid = static_cast<uint32_t>(actor->m_gid);
        // The cast gives null both for an empty slot and for a window of another type, so either
        // way no record is written.
        if (const auto* room = dynamic_cast<const UIChatRoomTitle*>(actor->m_overheadWnds[1]))
            AppendRecord(block, kChatRoomRecord,
                         ChatRoomPacket(gid, static_cast<uint32_t>(room->m_roomId), room->m_limit,
                                        room->m_members, room->m_roomType, room->m_roomTitle));
        if (const auto* shop = dynamic_cast<const UISignTitleBoard*>(actor->m_overheadWnds[2]))
            AppendRecord(block, kShopTitleRecord, ActorTextPacket(0x0131, gid, shop->m_title));
        // Only the presence of this window is tested, as the values come from the actor. The full
        // span is sent in whole seconds, with the rest dropped: 10000 to 15500 gives 5.
        if (actor->m_overheadWnds[3])
            AppendRecord(block, kProgressRecord,
                         ProgressPacket((actor->m_progressEnd - actor->m_progressStart) / 1000));
        if (const auto* sign = dynamic_cast<const UISignTitleBoard*>(actor->m_overheadWnds[4]))
            AppendRecord(block, kActorTextRecord, ActorTextPacket(0x0814, gid, sign->m_title));
    }
    AppendEmptyRecord(block, kActorEnd);
    return block;
}

std::vector<uint8_t> WriteGroundItemBlock(const std::list<CItem*>& items, const FineCellOfFn& cellOf) {
    std::vector<uint8_t> block;
    AppendEmptyRecord(block, kGroundItemBegin);
    for (const CItem* item : items) {
        if (!item)
            continue;
        // Without a formula the item is still recorded, at cell 0, 0 with no sixteenths.
        int x = 0, y = 0, subX = 0, subY = 0;
        if (cellOf)
            cellOf(item->m_pos.x, item->m_pos.z, &x, &y, &subX, &subY);
        AppendRecord(block, kGroundItemRecord,
                     GroundItemPacket(static_cast<uint32_t>(item->m_serverId), item->m_itemId,
                                      item->m_isIdentified, x, y, LabelAmount(item->m_label), subX, subY));
    }
    AppendEmptyRecord(block, kGroundItemEnd);
    return block;
}

std::vector<uint8_t> WriteSkillUnitBlock(const std::list<CSkill*>& units, const CellOfFn& cellOf) {
    std::vector<uint8_t> block;
    AppendEmptyRecord(block, kSkillUnitBegin);
    for (CSkill* unit : units) {
        if (!unit)
            continue;
        int x = 0, y = 0;
        if (cellOf)
            cellOf(unit->m_pos.x, unit->m_pos.z, &x, &y);
        // Unlike a ground item, a unit is stored by whole cell, with its owner's id and its
        // display job beside its own id.
        AppendRecord(block, kSkillUnitRecord,
                     SkillUnitPacket(static_cast<uint32_t>(unit->m_gid),
                                     static_cast<uint32_t>(unit->m_ownerId), x, y, unit->GetDisplayJob()));
    }
    AppendEmptyRecord(block, kSkillUnitEnd);
    return block;
}

} // namespace modereplay
