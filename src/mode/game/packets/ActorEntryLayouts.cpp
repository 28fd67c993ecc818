/*
 * Decodes the actor packets of 27 ids, whose fields sit at different offsets, into one common
 * record. A constant table holds one row per packet id, giving the offset, width and sign of each
 * field the packet carries. A caller finds the row by id and hands it, with a view of the packet,
 * to the reader, which walks a second table pairing numeric columns with record members. Path,
 * position and name are taken separately, as they are not plain numbers. Nothing here changes at
 * run time, so a new packet of a similar shape needs only a new row.
 */
#include "mode/game/packets/ActorEntryLayouts.h"

#include "mode/PacketView.h"
#include "mode/game/packets/PacketChat.h"

#include <algorithm>
#include <iterator>

namespace {

// One unsigned byte: 0xFF arrives in the record as 255, not as -1. The cast to uint8_t limits an
// offset to 255 and would wrap a larger one without an error; the highest column offset used below
// is 84.
consteval EntryCol B(int at) { return {static_cast<uint8_t>(at), 1, false}; }
// Two bytes, sign-extended when read, so FF FF becomes -1 and not 65535.
consteval EntryCol S2(int at) { return {static_cast<uint8_t>(at), 2, true}; }
// Four bytes taken whole. The sign mark has no effect at this width, because the member the column
// is bound to decides whether the value ends up signed.
consteval EntryCol U4(int at) { return {static_cast<uint8_t>(at), 4, false}; }
// Six bytes of packed path, copied raw and not decoded here. The width moves the next column on:
// with the path at 50 in 0x01DA, the size bytes start at 56.
consteval EntryCol Path(int at) { return {static_cast<uint8_t>(at), 6, false}; }
// Three bytes of packed position, copied raw like the path. It is half the path's size, which is
// one reason why the later columns of the standing and new forms sit lower than those of the
// moving forms.
consteval EntryCol Pos(int at) { return {static_cast<uint8_t>(at), 3, false}; }

using F = EntryForm;
// Family, form and generation are labels for whoever holds the row: neither the lookup nor the
// reader below branches on them, and the reader does not copy them into the record.
constexpr EntryFamily kOld = EntryFamily::Appearance;
// The rows of this family also carry a generation, which tells their three sizes apart. Generation
// 1 puts a four-byte character id at 9 and so moves everything after it by 4 (speed from 9 to 13).
// Generation 2 adds the two-byte body costume just before the name, so the name of the moving form
// starts at 80, 84 and 86 in turn.
constexpr EntryFamily kNew = EntryFamily::Entry;

// The older appearance packets. Their A-columns: A6 speed, A8 body state, A10 health state, A12
// option, A16 head, A18 weapon, A22 accessory 1, A26 extra look, A28-A36 accessories 2 and 3,
// palettes and head direction, A43 robe, A44 status value, A46 effect state, A48 the PK flag.
// 0x02EC (67 bytes) takes 0x07F7's offsets, so its level lies past its end and reads 0. The names
// of 0x0856, 0x0857 and 0x0858 start at their minimum lengths, two bytes after the level.
#define MOVE_07F7(ID, NAME)                                                                                  \
    {                                                                                                        \
        .id = ID, .form = F::Moving, .family = kOld, .nameAt = NAME, .kind = B(4), .gameId = U4(5),          \
        .speed = S2(9), .bodyState = S2(11), .healthState = S2(13), .option = U4(15), .job = S2(19),         \
        .head = S2(21), .weapon = U4(23), .accessory1 = S2(27), .moveStartTime = U4(29),                     \
        .accessory2 = S2(33), .accessory3 = S2(35), .headPalette = S2(37), .bodyPalette = S2(39),            \
        .headDir = S2(41), .robe = S2(43), .guildId = U4(45), .emblemVersion = S2(49),                       \
        .statusValue = S2(51), .effectState = U4(53), .flag = B(57), .sex = B(58), .path = Path(59),         \
        .xSize = B(65), .ySize = B(66), .level = S2(67)                                                      \
    }

// One row per packet id. A column left out has width 0 and is skipped by the reader; a nameAt left
// out means the packet has no name. To check a row, add each width to its offset and compare with
// the next column: in 0x01DA the weapon at 18 takes 4 bytes, so accessory 1 is at 22. The moving
// rows of the newer family name no size columns, which leaves two bytes between path and level.
// Designated initializers must follow the order in which EntryLayout declares its members, or the
// row does not compile.
constexpr EntryLayout kLayouts[] = {
    // ---- older appearance packets: walking
    {.id = 0x01DA,
     .form = F::Moving,
     .family = kOld,
     .gameId = U4(2),
     .speed = S2(6),
     .bodyState = S2(8),
     .healthState = S2(10),
     .option = S2(12),
     .job = S2(14),
     .head = S2(16),
     .weapon = U4(18),
     .accessory1 = S2(22),
     .moveStartTime = U4(24),
     .accessory2 = S2(28),
     .accessory3 = S2(30),
     .headPalette = S2(32),
     .bodyPalette = S2(34),
     .headDir = S2(36),
     .guildId = U4(38),
     .emblemVersion = S2(42),
     .statusValue = S2(44),
     .effectState = S2(46),
     .flag = B(48),
     .sex = B(49),
     .path = Path(50),
     .xSize = B(56),
     .ySize = B(57),
     .level = S2(58)},
    {.id = 0x022C,
     .form = F::Moving,
     .family = kOld,
     .kind = B(2),
     .gameId = U4(3),
     .speed = S2(7),
     .bodyState = S2(9),
     .healthState = S2(11),
     .option = U4(13),
     .job = S2(17),
     .head = S2(19),
     .weapon = U4(21),
     .accessory1 = S2(25),
     .moveStartTime = U4(27),
     .accessory2 = S2(31),
     .accessory3 = S2(33),
     .headPalette = S2(35),
     .bodyPalette = S2(37),
     .headDir = S2(39),
     .guildId = U4(41),
     .emblemVersion = S2(45),
     .statusValue = S2(47),
     .effectState = U4(49),
     .flag = B(53),
     .sex = B(54),
     .path = Path(55),
     .xSize = B(61),
     .ySize = B(62),
     .level = S2(63)},
    MOVE_07F7(0x02EC, 69),
    MOVE_07F7(0x07F7, 69),
    MOVE_07F7(0x0856, 71),
    {.id = 0x007B,
     .form = F::Moving,
     .family = kOld,
     .gameId = U4(2),
     .speed = S2(6),
     .bodyState = S2(8),
     .healthState = S2(10),
     .option = S2(12),
     .job = S2(14),
     .head = S2(16),
     .weapon = S2(18),
     .accessory1 = S2(20),
     .moveStartTime = U4(22),
     .extraLook = S2(26),
     .accessory2 = S2(28),
     .accessory3 = S2(30),
     .headPalette = S2(32),
     .bodyPalette = S2(34),
     .headDir = S2(36),
     .guildId = U4(38),
     .emblemVersion = S2(42),
     .statusValue = S2(44),
     .effectState = S2(46),
     .flag = B(48),
     .sex = B(49),
     .path = Path(50),
     .xSize = B(56),
     .ySize = B(57),
     .level = S2(58)},
    // ---- older appearance packets: newly appearing
    {.id = 0x01D9,
     .form = F::New,
     .family = kOld,
     .gameId = U4(2),
     .speed = S2(6),
     .bodyState = S2(8),
     .healthState = S2(10),
     .option = S2(12),
     .job = S2(14),
     .head = S2(16),
     .weapon = U4(18),
     .accessory1 = S2(22),
     .accessory2 = S2(24),
     .accessory3 = S2(26),
     .headPalette = S2(28),
     .bodyPalette = S2(30),
     .headDir = S2(32),
     .guildId = U4(34),
     .emblemVersion = S2(38),
     .statusValue = S2(40),
     .effectState = S2(42),
     .flag = B(44),
     .sex = B(45),
     .position = Pos(46),
     .xSize = B(49),
     .ySize = B(50),
     .level = S2(51)},
#define NEW_022B(ID)                                                                                         \
    {                                                                                                        \
        .id = ID, .form = F::New, .family = kOld, .gameId = U4(2), .speed = S2(6), .bodyState = S2(8),       \
        .healthState = S2(10), .option = U4(12), .job = S2(16), .head = S2(18), .weapon = U4(20),            \
        .accessory1 = S2(24), .accessory2 = S2(26), .accessory3 = S2(28), .headPalette = S2(30),             \
        .bodyPalette = S2(32), .headDir = S2(34), .guildId = U4(36), .emblemVersion = S2(40),                \
        .statusValue = S2(42), .effectState = U4(44), .flag = B(48), .sex = B(49), .position = Pos(50),      \
        .xSize = B(53), .ySize = B(54), .level = S2(55)                                                      \
    }
    NEW_022B(0x022B),
    NEW_022B(0x02ED),
    {.id = 0x0079,
     .form = F::New,
     .family = kOld,
     .gameId = U4(2),
     .speed = S2(6),
     .bodyState = S2(8),
     .healthState = S2(10),
     .option = S2(12),
     .job = S2(14),
     .head = S2(16),
     .weapon = S2(18),
     .accessory1 = S2(20),
     .extraLook = S2(22),
     .accessory2 = S2(24),
     .accessory3 = S2(26),
     .headPalette = S2(28),
     .bodyPalette = S2(30),
     .headDir = S2(32),
     .guildId = U4(34),
     .emblemVersion = S2(38),
     .statusValue = S2(40),
     .effectState = S2(42),
     .flag = B(44),
     .sex = B(45),
     .position = Pos(46),
     .xSize = B(49),
     .ySize = B(50),
     .level = S2(51)},
#define NEW_07F8(ID, NAME)                                                                                   \
    {                                                                                                        \
        .id = ID, .form = F::New, .family = kOld, .nameAt = NAME, .kind = B(4), .gameId = U4(5),             \
        .speed = S2(9), .bodyState = S2(11), .healthState = S2(13), .option = U4(15), .job = S2(19),         \
        .head = S2(21), .weapon = U4(23), .accessory1 = S2(27), .accessory2 = S2(29), .accessory3 = S2(31),  \
        .headPalette = S2(33), .bodyPalette = S2(35), .headDir = S2(37), .robe = S2(39), .guildId = U4(41),  \
        .emblemVersion = S2(45), .statusValue = S2(47), .effectState = U4(49), .flag = B(53), .sex = B(54),  \
        .position = Pos(55), .xSize = B(58), .ySize = B(59), .level = S2(60)                                 \
    }
    NEW_07F8(0x07F8, 62),
    NEW_07F8(0x0858, 64),
    // ---- older appearance packets: standing (the byte after the sizes: 1 dead, 2 sitting)
    {.id = 0x01D8,
     .form = F::Standing,
     .family = kOld,
     .gameId = U4(2),
     .speed = S2(6),
     .bodyState = S2(8),
     .healthState = S2(10),
     .option = S2(12),
     .job = S2(14),
     .head = S2(16),
     .weapon = U4(18),
     .accessory1 = S2(22),
     .accessory2 = S2(24),
     .accessory3 = S2(26),
     .headPalette = S2(28),
     .bodyPalette = S2(30),
     .headDir = S2(32),
     .guildId = U4(34),
     .emblemVersion = S2(38),
     .statusValue = S2(40),
     .effectState = S2(42),
     .flag = B(44),
     .sex = B(45),
     .position = Pos(46),
     .xSize = B(49),
     .ySize = B(50),
     .state = B(51),
     .level = S2(52)},
#define STAND_022A(ID)                                                                                       \
    {                                                                                                        \
        .id = ID, .form = F::Standing, .family = kOld, .gameId = U4(2), .speed = S2(6), .bodyState = S2(8),  \
        .healthState = S2(10), .option = U4(12), .job = S2(16), .head = S2(18), .weapon = U4(20),            \
        .accessory1 = S2(24), .accessory2 = S2(26), .accessory3 = S2(28), .headPalette = S2(30),             \
        .bodyPalette = S2(32), .headDir = S2(34), .guildId = U4(36), .emblemVersion = S2(40),                \
        .statusValue = S2(42), .effectState = U4(44), .flag = B(48), .sex = B(49), .position = Pos(50),      \
        .xSize = B(53), .ySize = B(54), .state = B(55), .level = S2(56)                                      \
    }
    STAND_022A(0x022A),
    STAND_022A(0x02EE),
    {.id = 0x0078,
     .form = F::Standing,
     .family = kOld,
     .kind = B(2),
     .gameId = U4(3),
     .speed = S2(7),
     .bodyState = S2(9),
     .healthState = S2(11),
     .option = S2(13),
     .job = S2(15),
     .head = S2(17),
     .weapon = S2(19),
     .accessory1 = S2(21),
     .extraLook = S2(23),
     .accessory2 = S2(25),
     .accessory3 = S2(27),
     .headPalette = S2(29),
     .bodyPalette = S2(31),
     .headDir = S2(33),
     .guildId = U4(35),
     .emblemVersion = S2(39),
     .statusValue = S2(41),
     .effectState = S2(43),
     .flag = B(45),
     .sex = B(46),
     .position = Pos(47),
     .xSize = B(50),
     .ySize = B(51),
     .state = B(52),
     .level = S2(53)},
#define STAND_07F9(ID, NAME)                                                                                 \
    {                                                                                                        \
        .id = ID, .form = F::Standing, .family = kOld, .nameAt = NAME, .kind = B(4), .gameId = U4(5),        \
        .speed = S2(9), .bodyState = S2(11), .healthState = S2(13), .option = U4(15), .job = S2(19),         \
        .head = S2(21), .weapon = U4(23), .accessory1 = S2(27), .accessory2 = S2(29), .accessory3 = S2(31),  \
        .headPalette = S2(33), .bodyPalette = S2(35), .headDir = S2(37), .robe = S2(39), .guildId = U4(41),  \
        .emblemVersion = S2(45), .statusValue = S2(47), .effectState = U4(49), .flag = B(53), .sex = B(54),  \
        .position = Pos(55), .xSize = B(58), .ySize = B(59), .state = B(60), .level = S2(61)                 \
    }
    STAND_07F9(0x07F9, 63),
    STAND_07F9(0x0857, 65),

    // ---- actor entry packets: moving (base, with the character id, with the body costume)
    {.id = 0x0914,
     .form = F::Moving,
     .family = kNew,
     .generation = 0,
     .nameAt = 80,
     .kind = B(4),
     .gameId = U4(5),
     .speed = S2(9),
     .bodyState = S2(11),
     .healthState = S2(13),
     .option = U4(15),
     .job = S2(19),
     .head = S2(21),
     .weapon = U4(23),
     .accessory1 = S2(27),
     .moveStartTime = U4(29),
     .accessory2 = S2(33),
     .accessory3 = S2(35),
     .headPalette = S2(37),
     .bodyPalette = S2(39),
     .headDir = S2(41),
     .robe = S2(43),
     .guildId = U4(45),
     .emblemVersion = S2(49),
     .statusValue = S2(51),
     .effectState = U4(53),
     .flag = B(57),
     .sex = B(58),
     .path = Path(59),
     .level = S2(67),
     .balloonStyle = S2(69),
     .maxHp = U4(71),
     .hp = U4(75),
     .nameMark = B(79)},
    {.id = 0x09DB,
     .form = F::Moving,
     .family = kNew,
     .generation = 1,
     .nameAt = 84,
     .kind = B(4),
     .gameId = U4(5),
     .charId = U4(9),
     .speed = S2(13),
     .bodyState = S2(15),
     .healthState = S2(17),
     .option = U4(19),
     .job = S2(23),
     .head = S2(25),
     .weapon = U4(27),
     .accessory1 = S2(31),
     .moveStartTime = U4(33),
     .accessory2 = S2(37),
     .accessory3 = S2(39),
     .headPalette = S2(41),
     .bodyPalette = S2(43),
     .headDir = S2(45),
     .robe = S2(47),
     .guildId = U4(49),
     .emblemVersion = S2(53),
     .statusValue = S2(55),
     .effectState = U4(57),
     .flag = B(61),
     .sex = B(62),
     .path = Path(63),
     .level = S2(71),
     .balloonStyle = S2(73),
     .maxHp = U4(75),
     .hp = U4(79),
     .nameMark = B(83)},
    {.id = 0x09FD,
     .form = F::Moving,
     .family = kNew,
     .generation = 2,
     .nameAt = 86,
     .kind = B(4),
     .gameId = U4(5),
     .charId = U4(9),
     .speed = S2(13),
     .bodyState = S2(15),
     .healthState = S2(17),
     .option = U4(19),
     .job = S2(23),
     .head = S2(25),
     .weapon = U4(27),
     .accessory1 = S2(31),
     .moveStartTime = U4(33),
     .accessory2 = S2(37),
     .accessory3 = S2(39),
     .headPalette = S2(41),
     .bodyPalette = S2(43),
     .headDir = S2(45),
     .robe = S2(47),
     .guildId = U4(49),
     .emblemVersion = S2(53),
     .statusValue = S2(55),
     .effectState = U4(57),
     .flag = B(61),
     .sex = B(62),
     .path = Path(63),
     .level = S2(71),
     .balloonStyle = S2(73),
     .maxHp = U4(75),
     .hp = U4(79),
     .nameMark = B(83),
     .bodyCostume = S2(84)},
    // ---- actor entry packets: standing
    {.id = 0x090F,
     .form = F::Standing,
     .family = kNew,
     .generation = 0,
     .nameAt = 73,
     .kind = B(4),
     .gameId = U4(5),
     .speed = S2(9),
     .bodyState = S2(11),
     .healthState = S2(13),
     .option = U4(15),
     .job = S2(19),
     .head = S2(21),
     .weapon = U4(23),
     .accessory1 = S2(27),
     .accessory2 = S2(29),
     .accessory3 = S2(31),
     .headPalette = S2(33),
     .bodyPalette = S2(35),
     .headDir = S2(37),
     .robe = S2(39),
     .guildId = U4(41),
     .emblemVersion = S2(45),
     .statusValue = S2(47),
     .effectState = U4(49),
     .flag = B(53),
     .sex = B(54),
     .position = Pos(55),
     .xSize = B(58),
     .ySize = B(59),
     .level = S2(60),
     .balloonStyle = S2(62),
     .maxHp = U4(64),
     .hp = U4(68),
     .nameMark = B(72)},
    {.id = 0x09DC,
     .form = F::Standing,
     .family = kNew,
     .generation = 1,
     .nameAt = 77,
     .kind = B(4),
     .gameId = U4(5),
     .charId = U4(9),
     .speed = S2(13),
     .bodyState = S2(15),
     .healthState = S2(17),
     .option = U4(19),
     .job = S2(23),
     .head = S2(25),
     .weapon = U4(27),
     .accessory1 = S2(31),
     .accessory2 = S2(33),
     .accessory3 = S2(35),
     .headPalette = S2(37),
     .bodyPalette = S2(39),
     .headDir = S2(41),
     .robe = S2(43),
     .guildId = U4(45),
     .emblemVersion = S2(49),
     .statusValue = S2(51),
     .effectState = U4(53),
     .flag = B(57),
     .sex = B(58),
     .position = Pos(59),
     .xSize = B(62),
     .ySize = B(63),
     .level = S2(64),
     .balloonStyle = S2(66),
     .maxHp = U4(68),
     .hp = U4(72),
     .nameMark = B(76)},
    {.id = 0x09FE,
     .form = F::Standing,
     .family = kNew,
     .generation = 2,
     .nameAt = 79,
     .kind = B(4),
     .gameId = U4(5),
     .charId = U4(9),
     .speed = S2(13),
     .bodyState = S2(15),
     .healthState = S2(17),
     .option = U4(19),
     .job = S2(23),
     .head = S2(25),
     .weapon = U4(27),
     .accessory1 = S2(31),
     .accessory2 = S2(33),
     .accessory3 = S2(35),
     .headPalette = S2(37),
     .bodyPalette = S2(39),
     .headDir = S2(41),
     .robe = S2(43),
     .guildId = U4(45),
     .emblemVersion = S2(49),
     .statusValue = S2(51),
     .effectState = U4(53),
     .flag = B(57),
     .sex = B(58),
     .position = Pos(59),
     .xSize = B(62),
     .ySize = B(63),
     .level = S2(64),
     .balloonStyle = S2(66),
     .maxHp = U4(68),
     .hp = U4(72),
     .nameMark = B(76),
     .bodyCostume = S2(77)},
    // ---- actor entry packets: newly appearing (a state byte after the sizes)
    {.id = 0x0915,
     .form = F::New,
     .family = kNew,
     .generation = 0,
     .nameAt = 74,
     .kind = B(4),
     .gameId = U4(5),
     .speed = S2(9),
     .bodyState = S2(11),
     .healthState = S2(13),
     .option = U4(15),
     .job = S2(19),
     .head = S2(21),
     .weapon = U4(23),
     .accessory1 = S2(27),
     .accessory2 = S2(29),
     .accessory3 = S2(31),
     .headPalette = S2(33),
     .bodyPalette = S2(35),
     .headDir = S2(37),
     .robe = S2(39),
     .guildId = U4(41),
     .emblemVersion = S2(45),
     .statusValue = S2(47),
     .effectState = U4(49),
     .flag = B(53),
     .sex = B(54),
     .position = Pos(55),
     .xSize = B(58),
     .ySize = B(59),
     .state = B(60),
     .level = S2(61),
     .balloonStyle = S2(63),
     .maxHp = U4(65),
     .hp = U4(69),
     .nameMark = B(73)},
    {.id = 0x09DD,
     .form = F::New,
     .family = kNew,
     .generation = 1,
     .nameAt = 78,
     .kind = B(4),
     .gameId = U4(5),
     .charId = U4(9),
     .speed = S2(13),
     .bodyState = S2(15),
     .healthState = S2(17),
     .option = U4(19),
     .job = S2(23),
     .head = S2(25),
     .weapon = U4(27),
     .accessory1 = S2(31),
     .accessory2 = S2(33),
     .accessory3 = S2(35),
     .headPalette = S2(37),
     .bodyPalette = S2(39),
     .headDir = S2(41),
     .robe = S2(43),
     .guildId = U4(45),
     .emblemVersion = S2(49),
     .statusValue = S2(51),
     .effectState = U4(53),
     .flag = B(57),
     .sex = B(58),
     .position = Pos(59),
     .xSize = B(62),
     .ySize = B(63),
     .state = B(64),
     .level = S2(65),
     .balloonStyle = S2(67),
     .maxHp = U4(69),
     .hp = U4(73),
     .nameMark = B(77)},
    {.id = 0x09FF,
     .form = F::New,
     .family = kNew,
     .generation = 2,
     .nameAt = 80,
     .kind = B(4),
     .gameId = U4(5),
     .charId = U4(9),
     .speed = S2(13),
     .bodyState = S2(15),
     .healthState = S2(17),
     .option = U4(19),
     .job = S2(23),
     .head = S2(25),
     .weapon = U4(27),
     .accessory1 = S2(31),
     .accessory2 = S2(33),
     .accessory3 = S2(35),
     .headPalette = S2(37),
     .bodyPalette = S2(39),
     .headDir = S2(41),
     .robe = S2(43),
     .guildId = U4(45),
     .emblemVersion = S2(49),
     .statusValue = S2(51),
     .effectState = U4(53),
     .flag = B(57),
     .sex = B(58),
     .position = Pos(59),
     .xSize = B(62),
     .ySize = B(63),
     .state = B(64),
     .level = S2(65),
     .balloonStyle = S2(67),
     .maxHp = U4(69),
     .hp = U4(73),
     .nameMark = B(77),
     .bodyCostume = S2(78)},
};
#undef MOVE_07F7
#undef NEW_022B
#undef NEW_07F8
#undef STAND_022A
#undef STAND_07F9

/// The numeric columns and the record's members they fill.
struct Binding {
    // Where to find the column within a layout row. Being a pointer to member, it serves any row,
    // so one table of bindings does for all packets.
    EntryCol EntryLayout::*col;
    // Exactly one of the two targets is set in a binding and the other is null. The reader tests
    // this one first and takes the unsigned one without a further test, so a binding with both
    // null would write through a null member pointer.
    int32_t ActorAppearance::*signedField;
    // Used for ids, times, hit points and bit masks, where the top bit is part of the value and
    // must not turn it negative.
    uint32_t ActorAppearance::*unsignedField;
};
// Binds a column to a signed member of the same name. The name has to exist in both structs, and
// the member has to be exactly int32_t, since pointers to members of different types do not
// convert; a mismatch stops the build.
#define I(name)                                                                                              \
    { &EntryLayout::name, &ActorAppearance::name, nullptr }
// The counterpart for uint32_t members. Choosing the wrong macro of the two does not compile, so
// the table cannot disagree with the record about a member's sign.
#define U(name)                                                                                              \
    { &EntryLayout::name, nullptr, &ActorAppearance::name }
// A numeric column added to EntryLayout reaches the record only if it is listed here too; without
// a binding its bytes are ignored with no error. The order of the entries does not matter, as each
// fills a member of its own. Path, position and nameAt are absent on purpose: the reader handles
// them after the loop.
constexpr Binding kBindings[] = {
    I(kind),      U(gameId),     U(charId),        I(speed),       I(bodyState),   I(healthState),
    U(option),    I(job),        I(head),          U(weapon),      I(accessory1),  U(moveStartTime),
    I(extraLook), I(accessory2), I(accessory3),    I(headPalette), I(bodyPalette), I(headDir),
    I(robe),      U(guildId),    I(emblemVersion), I(statusValue), U(effectState), I(flag),
    I(sex),       I(xSize),      I(ySize),         I(state),       I(level),       I(balloonStyle),
    U(maxHp),     U(hp),         I(nameMark),      I(bodyCostume),
};
#undef I
#undef U

// Returns every width as 32 raw bits, so that one value can go to either kind of member. The sign
// is settled here for two-byte columns and at the assignment for four-byte ones.
uint32_t ReadCol(const PacketView& p, const EntryCol& c) {
    // Only widths that form an integer are handled. A raw column of 3 or 6 bytes would fall to the
    // default and give 0, which is why path and position must not be bound as numbers.
    switch (c.width) {
    case 1:
        return p.U8(c.offset);
    case 2:
        // The value is widened as a signed number before the cast to unsigned. For FF FF that
        // gives -1, then 0xFFFFFFFF, which the reader's cast to int32_t turns back into -1;
        // casting from 16 bits unsigned would give 65535 instead.
        return c.sign ? static_cast<uint32_t>(static_cast<int32_t>(p.I16(c.offset))) : p.U16(c.offset);
    case 4:
        return p.U32(c.offset);
    default:
        return 0;
    }
}

/// The most a name keeps: the name maps' field.
constexpr size_t kNameBytes = 24;

} // namespace

// Gives the row for a packet id, or null when the id has none, so the result must be tested before
// it is passed on to the reader. The row lives in constant static storage: the pointer stays valid
// for the whole run and is not to be freed.
const EntryLayout* FindEntryLayout(uint16_t id) {
    // A plain scan, as the rows are grouped by form and not sorted by id. The first match wins, so
    // a second row with the same id would never be reached.
    for (const EntryLayout& l : kLayouts)
        if (l.id == id)
            return &l;
    return nullptr;
}

// Hands out the whole table for callers that need to go through all rows, for example to cover
// every id. The count is written without a test, so the pointer must not be null; the rows remain
// owned by this table.
const EntryLayout* EntryLayouts(size_t* count) {
    *count = std::size(kLayouts);
    return kLayouts;
}

// Builds the record from the columns the row names. The caller must pair the packet with the row
// of its own id, since nothing here compares the two. The name has no length field: it is whatever
// follows nameAt, cut to 24 bytes. With 0x09FE, whose name starts at 79, a packet of 90 bytes
// gives 11 bytes of name. One of 79 bytes or fewer gives none, and the size test also keeps the
// subtraction from wrapping below zero.
ActorAppearance ReadActorAppearance(const EntryLayout& layout, const PacketView& p) {
    // Members whose column the row leaves out keep what the record's own construction gives them,
    // for example charId for the rows of generation 0.
    ActorAppearance r;
    // A packet shorter than its row still goes through all bindings. In 0x02EC, with its 67 bytes,
    // the level at 67 reads 0, and the name at 69 is passed over because 67 is not greater than
    // 69.
    for (const Binding& b : kBindings) {
        const EntryCol& c = layout.*(b.col);
        // Skipping differs from reading 0: a missing column leaves the member's initial value
        // alone, while ReadCol would return 0 for width 0 and overwrite it.
        if (c.width == 0)
            continue;
        const uint32_t v = ReadCol(p, c);
        // The cast back to int32_t keeps the bits, so 0xFFFFFFFF becomes -1 again, while a byte
        // column, at most 255, stays positive.
        if (b.signedField)
            r.*(b.signedField) = static_cast<int32_t>(v);
        else
            r.*(b.unsignedField) = v;
    }
    // Each row has either a path or a position: the moving rows the first, the standing and new
    // rows the second. The width serves only as a mark that the column is there; the number of
    // bytes copied comes from the record's array, so the array's size and the column's width have
    // to agree.
    if (layout.path.width)
        p.Copy(layout.path.offset, r.path, sizeof r.path);
    // Offset 0 would not do as the test for a missing column by design of the table; the width is
    // what tells, here as in the loop above.
    if (layout.position.width)
        p.Copy(layout.position.offset, r.position, sizeof r.position);
    // The name runs to the packet's end without a terminator.
    if (layout.nameAt && p.Size() > layout.nameAt)
        r.name = BoundPacketText(std::string_view(reinterpret_cast<const char*>(p.Data()) + layout.nameAt,
                                                  p.Size() - layout.nameAt),
                                 kNameBytes);
    // The record holds the path and position still packed, so the receiver has to unpack whichever
    // of them the row's form provides.
    return r;
}
