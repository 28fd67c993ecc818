#pragma once
/// The map-server packet that makes an actor appear, built from what the client shows of it, so
/// that a replay's snapshot of the actors plays back through the ordinary entry handlers: 0x09FD
/// for an actor on the move (its position along the path and its destination), 0x09FF for any
/// other (its cell and facing, and whether it sits or lies dead).
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

class CGameActor;
class CItem;
class CSkill;

namespace modereplay {

/// The values an entry packet carries, in the handler's terms.
struct SActorEntry {
    int state = 0; ///< the actor's state: 1 moving, 3 dead, 6 sitting
    uint8_t objectType = 0;
    uint32_t gameId = 0;
    uint32_t charId = 0; ///< player characters only, like every look value below
    int walkSpeed = 0, bodyState = 0, healthState = 0;
    uint32_t option = 0;
    int job = 0, head = 0;
    uint32_t weapon = 0;     ///< the weapon, the shield in the high half
    int accessories[3] = {}; ///< the three headgear layers, in layer order
    int headPalette = 0;
    int bodyPalette = 0; ///< read back by the handler for every actor
    int headDir = 0, robe = 0;
    uint32_t guildId = 0;
    int emblemVersion = 0;
    int honor = 0;
    uint32_t virtue = 0;
    int pk = 0, sex = 0;
    uint32_t moveStartTime = 0;
    float posX = 0, posY = 0; ///< moving: the position along the path, in cells
    int destX = 0, destY = 0; ///< moving: the last cell of the path
    int cellX = 0, cellY = 0; ///< standing: the cell
    float rotation = 0;       ///< standing: the facing in degrees
    int xSize = 0, ySize = 0, level = 0, font = 0;
    int32_t hp = -1, maxHp = -1; ///< -1 without an HP record
    uint8_t boss = 0;
    int body = 0;
    std::string name;
};

constexpr uint16_t kMoveEntryPacket = 0x09fd;
constexpr uint16_t kStandEntryPacket = 0x09ff;
constexpr size_t kMoveEntryFixed = 86;
constexpr size_t kStandEntryFixed = 80;

/// The packet; the entry's state chooses the layout, the id is written as given.
std::vector<uint8_t> BuildActorEntryPacket(const SActorEntry& entry, uint16_t packetId);
/// The entry back from a 0x09fd or 0x09ff packet of `length` bytes; false for another id, a packet
/// shorter than its layout or a length word that disagrees. The moving layout's position is read
/// back as its cell and sixteenths (posX, posY in cells, the fraction from the sixteenths).
bool ParseActorEntryPacket(const uint8_t* packet, size_t length, SActorEntry& out);
/// The six bytes of a moving actor's position (cell and sixteenths) and destination.
void PackMoveData(float posX, float posY, int destX, int destY, uint8_t out[6]);
/// The three bytes of a cell and a facing in degrees.
void PackCellAndDirection(int x, int y, float rotation, uint8_t out[3]);
/// The cell of a world position, by the mode's formula.
using CellOfFn = std::function<void(float x, float z, int* cellX, int* cellY)>;
/// What the client shows of an actor at `now`, with the name the mode knows it by; a standing
/// actor's cell comes from its position (the actor's own cell without a formula).
SActorEntry ActorEntryOf(CGameActor& actor, uint32_t now, const std::string& name, const CellOfFn& cellOf);

/// Block 14: per actor of the list, in order, its entry packet (record 214 moving, 217 else),
/// then its chat-room board (201), shop sign (202), running progress bar (203) and buying-store
/// sign (204). `nameOf` gives the name the mode knows an id by.
std::vector<uint8_t> WriteActorBlock(const std::list<CGameActor*>& actors, uint32_t now,
                                     const std::function<std::string(uint32_t)>& nameOf,
                                     const CellOfFn& cellOf);

/// The cell and sixteenths of a world position, by the mode's formula.
using FineCellOfFn = std::function<void(float x, float z, int* cellX, int* cellY, int* subX, int* subY)>;
/// Block 15: a 207 record per ground item, its amount read back from its label.
std::vector<uint8_t> WriteGroundItemBlock(const std::list<CItem*>& items, const FineCellOfFn& cellOf);
/// Block 16: a 205 record per skill unit on its cell.
std::vector<uint8_t> WriteSkillUnitBlock(const std::list<CSkill*>& units, const CellOfFn& cellOf);

} // namespace modereplay
