/*
 * Turns a set of field values into the bytes of an actor entry packet, given the list of fields
 * that packet carries. Image writes the id, walks the list in order and, for variable layouts,
 * adds a length word and the name; PutPath and PutPos pack map cells into bits for it. Two tables
 * supply the lists: the older ones are written out by hand, the newer ones are assembled from
 * shared runs of fields. Tests pick a layout, change a few values and work out the expected record
 * from the same pair. SeedPackets runs both tables through Image with the default values.
 */
#pragma once
// The packets that bring an actor into sight, written field after field with nettest::Wire in
// the order the protocol's layout tables list them (each field's width from the table, never the
// client's offsets), with one distinct value per field: the entry handlers' tests send them, and
// the zone pump fuzzer takes them as seeds.
#include "Packets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace entrywire {

using Bytes = std::vector<uint8_t>;

/// The fields a layout can carry, in no particular order.
enum Field {
    Kind,
    GameId,
    CharId,
    Speed,
    Body,
    Health,
    // The number in a field's name is its width on the wire. Both widths of option, weapon and
    // effect read the same member of Values, and the 16-bit one sends only its low half.
    Option16,
    Option32,
    Job,
    Head,
    Weapon16,
    Weapon32,
    Acc1,
    MoveStart,
    Extra,
    Acc2,
    Acc3,
    HeadPal,
    BodyPal,
    HeadDir,
    Robe,
    Guild,
    Emblem,
    Status,
    Effect16,
    Effect32,
    Flag,
    Sex,
    // A layout lists either Path, six bytes with start and end cells, or Pos, three bytes with one
    // cell and a direction. The tests take the presence of Path to mean that the actor is walking.
    Path,
    Pos,
    XSize,
    YSize,
    State,
    Level,
    Balloon,
    MaxHp,
    Hp,
    NameMark,
    Costume,
    // Two zero bytes that have no member in Values; they keep the fields or the name after them at
    // the right offset.
    Unused2,
};

/// One value per field (a packet image gives every field its own number).
struct Values {
    // Kind 5 together with job 1002 describes a monster; tests that want a player or a character
    // NPC set both.
    uint8_t kind = 5;
    uint32_t gameId = 110050, charId = 150777;
    int16_t speed = 201, body = 202, health = 203;
    // The upper half is not zero, so a handler that mixes up the widths shows: Option16 sends
    // 0x0204, Option32 the whole 0x00010204.
    uint32_t option = 0x00010204;
    int16_t job = 1002, head = 205;
    // Weapon16 sends 0x0207 and drops the 6 above it. With Weapon32 the walking record expects
    // that 6 again in an entry of its own.
    uint32_t weapon = 0x00060207;
    int16_t acc1 = 208;
    uint32_t moveStart = 0x00012345;
    int16_t extra = 209, acc2 = 210, acc3 = 211, headPal = 212, bodyPal = 213, headDir = 214, robe = 215;
    uint32_t guild = 0x00770216;
    int16_t emblem = 217, status = 218;
    // This fits in 16 bits, so both widths of the effect field carry the same number.
    uint32_t effect = 0x0800;
    uint8_t flag = 1, sex = 1;
    // Cells must lie in 0 to 1023 and the two sub-cell values in 0 to 15, or their bits run into a
    // neighbour's when packed.
    int sx = 20, sy = 21, dx = 23, dy = 25, subX = 8, subY = 8; ///< the walk
    int x = 22, y = 24, dir = 3;                                ///< the place
    uint8_t xSize = 5, ySize = 6, state = 2;
    int16_t level = 77, balloon = 3;
    uint32_t maxHp = 900, hp = 800;
    uint8_t nameMark = 2;
    int16_t costume = 219;
    // May have any length, since Image sends exactly its bytes. A test sends 40 to check that the
    // mode keeps 24, and an empty name ends the packet right after the last field.
    std::string name = "Brann";
};

/// The 6-byte walk and the 3-byte place as the protocol packs them (10 bits a cell value).
inline void PutPath(nettest::Wire& w, const Values& v) {
    // Unsigned copies keep the shifts free of sign bits. The four cell values fill 40 bits from
    // the top down, and the last byte holds subX above subY. The defaults 20, 21, 23, 25, 8, 8
    // give 05 01 50 5C 19 88.
    const auto sx = static_cast<uint32_t>(v.sx), sy = static_cast<uint32_t>(v.sy);
    const auto dx = static_cast<uint32_t>(v.dx), dy = static_cast<uint32_t>(v.dy);
    w.U8(sx >> 2).U8(((sx & 3) << 6) | (sy >> 4)).U8(((sy & 15) << 4) | (dx >> 6));
    w.U8(((dx & 63) << 2) | (dy >> 8))
        .U8(dy & 255)
        .U8((static_cast<uint32_t>(v.subX) << 4) | static_cast<uint32_t>(v.subY));
}
// Packs x and y into 20 bits and the direction into the four that remain, so dir must stay below
// 16. The defaults 22, 24, 3 give 05 81 83.
inline void PutPos(nettest::Wire& w, const Values& v) {
    const auto x = static_cast<uint32_t>(v.x), y = static_cast<uint32_t>(v.y);
    w.U8(x >> 2).U8(((x & 3) << 6) | (y >> 4)).U8(((y & 15) << 4) | static_cast<uint32_t>(v.dir));
}

/// A layout as its table lists it: the id, whether it has a length word and a name, the fields.
struct Layout {
    uint16_t id;
    // Decides both extras together: a variable layout has the length word after the id and the
    // name at the end, a fixed one has neither.
    bool variable;
    std::vector<Field> fields;
};

// Builds one packet by writing the fields strictly in list order, so the list alone sets every
// offset. A value whose field is not listed is left out without notice, and a new Field needs its
// own case below or it adds no bytes.
inline Bytes Image(const Layout& l, const Values& v) {
    nettest::Wire w;
    w.U16(l.id);
    // The length goes in as zero because the size is not known until the name has been written;
    // WithLength comes last for that reason.
    if (l.variable)
        w.U16(0);
    // Passing through uint16_t stops sign extension: an accessory of 0x8001, negative as int16_t,
    // becomes 0x00008001 and not 0xFFFF8001.
    const auto s16 = [](int16_t x) { return static_cast<uint32_t>(static_cast<uint16_t>(x)); };
    for (Field f : l.fields) {
        switch (f) {
        case Kind:
            w.U8(v.kind);
            break;
        case GameId:
            w.U32(v.gameId);
            break;
        case CharId:
            w.U32(v.charId);
            break;
        case Speed:
            w.U16(s16(v.speed));
            break;
        case Body:
            w.U16(s16(v.body));
            break;
        case Health:
            w.U16(s16(v.health));
            break;
        case Option16:
            w.U16(v.option & 0xFFFF);
            break;
        case Option32:
            w.U32(v.option);
            break;
        case Job:
            w.U16(s16(v.job));
            break;
        case Head:
            w.U16(s16(v.head));
            break;
        case Weapon16:
            w.U16(v.weapon & 0xFFFF);
            break;
        case Weapon32:
            w.U32(v.weapon);
            break;
        case Acc1:
            w.U16(s16(v.acc1));
            break;
        case MoveStart:
            w.U32(v.moveStart);
            break;
        // Only the three layouts with a 16-bit weapon list this field, and the tests' expected
        // record takes nothing from it.
        case Extra:
            w.U16(s16(v.extra));
            break;
        case Acc2:
            w.U16(s16(v.acc2));
            break;
        case Acc3:
            w.U16(s16(v.acc3));
            break;
        case HeadPal:
            w.U16(s16(v.headPal));
            break;
        case BodyPal:
            w.U16(s16(v.bodyPal));
            break;
        case HeadDir:
            w.U16(s16(v.headDir));
            break;
        case Robe:
            w.U16(s16(v.robe));
            break;
        case Guild:
            w.U32(v.guild);
            break;
        case Emblem:
            w.U16(s16(v.emblem));
            break;
        case Status:
            w.U16(s16(v.status));
            break;
        case Effect16:
            w.U16(v.effect & 0xFFFF);
            break;
        case Effect32:
            w.U32(v.effect);
            break;
        case Flag:
            w.U8(v.flag);
            break;
        case Sex:
            w.U8(v.sex);
            break;
        case Path:
            PutPath(w, v);
            break;
        case Pos:
            PutPos(w, v);
            break;
        case XSize:
            w.U8(v.xSize);
            break;
        case YSize:
            w.U8(v.ySize);
            break;
        case State:
            w.U8(v.state);
            break;
        // In 0x07F7 the fields before this one end at byte 67. The test of the 67-byte packet cuts
        // the image there, which leaves out both the level and the name.
        case Level:
            w.U16(s16(v.level));
            break;
        case Balloon:
            w.U16(s16(v.balloon));
            break;
        case MaxHp:
            w.U32(v.maxHp);
            break;
        case Hp:
            w.U32(v.hp);
            break;
        case NameMark:
            w.U8(v.nameMark);
            break;
        case Costume:
            w.U16(s16(v.costume));
            break;
        case Unused2:
            w.Zeros(2);
            break;
        }
    }
    // Fixed layouts end with their last field, so v.name has no effect on them.
    if (!l.variable)
        return w.bytes;
    // No terminator or padding follows the name; its end is the end of the packet.
    w.Text(v.name, v.name.size());
    return w.WithLength();
}

// ---- the older appearance packets; 0x02ED, 0x02EE and the names of 0x0856, 0x0857 and 0x0858 come two
// bytes later than their siblings' (their lengths say so; no field of the table fills them).
// (The A-columns: A6 speed, A8 body, A10 health, A12 option, A16
// head, A18 weapon, A22 accessory 1, A26 extra, A28-A36 accessories 2, 3, palettes, head
// direction, A43 robe, A44 status, A46 effect state, A48 flag)
inline const std::vector<Layout>& AppearanceLayouts() {
    // Five walking layouts come first, then six with a place and no state, then six with a place
    // and a state. Only the variable ones carry Robe. Field order is the wire order: moving one
    // entry shifts all that follow, as with 0x01DA, whose fields add up to 60 bytes with the id.
    static const std::vector<Layout> layouts = {
        {0x01DA, false, {GameId,    Speed, Body, Health,  Option16, Job,     Head,  Weapon32, Acc1,
                         MoveStart, Acc2,  Acc3, HeadPal, BodyPal,  HeadDir, Guild, Emblem,   Status,
                         Effect16,  Flag,  Sex,  Path,    XSize,    YSize,   Level}},
        {0x022C, false, {Kind,   GameId,    Speed, Body, Health,  Option32, Job,     Head,  Weapon32,
                         Acc1,   MoveStart, Acc2,  Acc3, HeadPal, BodyPal,  HeadDir, Guild, Emblem,
                         Status, Effect32,  Flag,  Sex,  Path,    XSize,    YSize,   Level}},
        {0x07F7, true, {Kind,   GameId,    Speed,    Body, Health,  Option32, Job,     Head,  Weapon32,
                        Acc1,   MoveStart, Acc2,     Acc3, HeadPal, BodyPal,  HeadDir, Robe,  Guild,
                        Emblem, Status,    Effect32, Flag, Sex,     Path,     XSize,   YSize, Level}},
        {0x0856, true, {Kind,      GameId, Speed, Body,    Health,  Option32, Job,   Head,   Weapon32, Acc1,
                        MoveStart, Acc2,   Acc3,  HeadPal, BodyPal, HeadDir,  Robe,  Guild,  Emblem,   Status,
                        Effect32,  Flag,   Sex,   Path,    XSize,   YSize,    Level, Unused2}},
        {0x007B, false, {GameId,    Speed,    Body, Health, Option16, Job,     Head,    Weapon16, Acc1,
                         MoveStart, Extra,    Acc2, Acc3,   HeadPal,  BodyPal, HeadDir, Guild,    Emblem,
                         Status,    Effect16, Flag, Sex,    Path,     XSize,   YSize,   Level}},
        {0x01D9, false, {GameId, Speed,    Body, Health,  Option16, Job,     Head,  Weapon32,
                         Acc1,   Acc2,     Acc3, HeadPal, BodyPal,  HeadDir, Guild, Emblem,
                         Status, Effect16, Flag, Sex,     Pos,      XSize,   YSize, Level}},
        {0x022B, false, {GameId, Speed,    Body, Health,  Option32, Job,     Head,  Weapon32,
                         Acc1,   Acc2,     Acc3, HeadPal, BodyPal,  HeadDir, Guild, Emblem,
                         Status, Effect32, Flag, Sex,     Pos,      XSize,   YSize, Level}},
        {0x02ED, false, {GameId, Speed, Body,    Health,  Option32, Job,   Head,   Weapon32, Acc1,
                         Acc2,   Acc3,  HeadPal, BodyPal, HeadDir,  Guild, Emblem, Status,   Effect32,
                         Flag,   Sex,   Pos,     XSize,   YSize,    Level, Unused2}},
        {0x0079, false, {GameId,   Speed, Body, Health,  Option16, Job,     Head,  Weapon16, Acc1,
                         Extra,    Acc2,  Acc3, HeadPal, BodyPal,  HeadDir, Guild, Emblem,   Status,
                         Effect16, Flag,  Sex,  Pos,     XSize,    YSize,   Level}},
        {0x07F8, true, {Kind,   GameId,   Speed, Body,    Health,  Option32, Job,   Head,  Weapon32,
                        Acc1,   Acc2,     Acc3,  HeadPal, BodyPal, HeadDir,  Robe,  Guild, Emblem,
                        Status, Effect32, Flag,  Sex,     Pos,     XSize,    YSize, Level}},
        {0x0858, true, {Kind,   GameId,   Speed, Body,    Health,  Option32, Job,   Head,  Weapon32,
                        Acc1,   Acc2,     Acc3,  HeadPal, BodyPal, HeadDir,  Robe,  Guild, Emblem,
                        Status, Effect32, Flag,  Sex,     Pos,     XSize,    YSize, Level, Unused2}},
        {0x01D8, false, {GameId, Speed, Body,    Health,  Option16, Job,   Head,   Weapon32, Acc1,
                         Acc2,   Acc3,  HeadPal, BodyPal, HeadDir,  Guild, Emblem, Status,   Effect16,
                         Flag,   Sex,   Pos,     XSize,   YSize,    State, Level}},
        {0x022A, false, {GameId, Speed, Body,    Health,  Option32, Job,   Head,   Weapon32, Acc1,
                         Acc2,   Acc3,  HeadPal, BodyPal, HeadDir,  Guild, Emblem, Status,   Effect32,
                         Flag,   Sex,   Pos,     XSize,   YSize,    State, Level}},
        {0x02EE, false, {GameId, Speed, Body,    Health,  Option32, Job,   Head,   Weapon32, Acc1,
                         Acc2,   Acc3,  HeadPal, BodyPal, HeadDir,  Guild, Emblem, Status,   Effect32,
                         Flag,   Sex,   Pos,     XSize,   YSize,    State, Level,  Unused2}},
        {0x0078, false, {Kind,   GameId,   Speed, Body, Health,  Option16, Job,     Head,  Weapon16,
                         Acc1,   Extra,    Acc2,  Acc3, HeadPal, BodyPal,  HeadDir, Guild, Emblem,
                         Status, Effect16, Flag,  Sex,  Pos,     XSize,    YSize,   State, Level}},
        {0x07F9, true, {Kind,   GameId,   Speed, Body,    Health,  Option32, Job,   Head,  Weapon32,
                        Acc1,   Acc2,     Acc3,  HeadPal, BodyPal, HeadDir,  Robe,  Guild, Emblem,
                        Status, Effect32, Flag,  Sex,     Pos,     XSize,    YSize, State, Level}},
        {0x0857, true, {Kind, GameId, Speed,   Body,    Health,  Option32, Job,   Head,   Weapon32, Acc1,
                        Acc2, Acc3,   HeadPal, BodyPal, HeadDir, Robe,     Guild, Emblem, Status,   Effect32,
                        Flag, Sex,    Pos,     XSize,   YSize,   State,    Level, Unused2}},
    };
    return layouts;
}

// ---- the actor entry packets: moving, standing, new entry; base, with the character id, with
// the body costume
inline const std::vector<Layout>& EntryLayouts() {
    // Built once, on the first call, and then shared. The tests compare the address of this table
    // to tell the two families apart, so each call must return the same object.
    static const std::vector<Layout> layouts = [] {
        // The runs are split where some layouts insert a field: the character id after lead, the
        // start of the walk between looks and rest, the place or path before tail.
        const std::vector<Field> lead = {Kind, GameId};
        const std::vector<Field> looks = {Speed, Body, Health, Option32, Job, Head, Weapon32, Acc1};
        const std::vector<Field> rest = {Acc2,  Acc3,   HeadPal, BodyPal,  HeadDir, Robe,
                                         Guild, Emblem, Status,  Effect32, Flag,    Sex};
        const std::vector<Field> tail = {Level, Balloon, MaxHp, Hp, NameMark};
        std::vector<Layout> out;
        // Rows are the form and columns the generation. Row 0 walks, rows 1 and 2 give a place,
        // and only row 2 has a state; column 1 adds the character id, column 2 also the costume.
        const uint16_t ids[3][3] = {
            {0x0914, 0x09DB, 0x09FD}, {0x090F, 0x09DC, 0x09FE}, {0x0915, 0x09DD, 0x09FF}};
        for (int form = 0; form < 3; ++form)
            for (int gen = 0; gen < 3; ++gen) {
                std::vector<Field> f = lead;
                // Sits right after the actor id, so from the second column on every later field
                // lies four bytes further.
                if (gen >= 1)
                    f.push_back(CharId);
                f.insert(f.end(), looks.begin(), looks.end());
                if (form == 0)
                    f.push_back(MoveStart);
                f.insert(f.end(), rest.begin(), rest.end());
                // The walking form has no sizes: two unused bytes take up the room that XSize and
                // YSize have in the other forms.
                if (form == 0) {
                    f.push_back(Path);
                    f.push_back(Unused2);
                } else {
                    f.insert(f.end(), {Pos, XSize, YSize});
                    // Without this byte the record is expected to hold state 0, whatever Values
                    // says.
                    if (form == 2)
                        f.push_back(State);
                }
                f.insert(f.end(), tail.begin(), tail.end());
                // The last field before the name. In 0x09FF the fields up to the name mark end at
                // byte 78, so the costume lies at 78 and the name starts at 80.
                if (gen == 2)
                    f.push_back(Costume);
                // All nine are variable, so each has a length word and carries a name.
                out.push_back({ids[form][gen], true, f});
            }
        return out;
    }();
    return layouts;
}

/// One image of every layout, for the fuzzer's seeds.
inline std::vector<Bytes> SeedPackets() {
    // Gives 26 packets, 17 older ones and then 9 newer ones. They all describe the same default
    // actor, so they differ only in id and layout.
    std::vector<Bytes> out;
    for (const auto* list : {&AppearanceLayouts(), &EntryLayouts()})
        for (const Layout& l : *list)
            out.push_back(Image(l, Values{}));
    return out;
}

} // namespace entrywire
