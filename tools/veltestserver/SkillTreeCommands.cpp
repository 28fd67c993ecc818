/*
 * Keeps one demo character's skills, skill points and dungeon step in function-local statics,
 * which last as long as the process. EntrySkillList resets the skills and points and must run
 * before a raise can succeed, because the skill map starts empty; SkillTreeRequest then changes
 * both in place. The dungeon step moves on with each "~memorial" and is not reset on entry. Search
 * results are built from a fixed table and use none of this state.
 */
#include "SkillTreeCommands.h"

#include "Out.h"
#include "ServerBytes.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <map>

namespace veltest {

namespace {

struct DemoSkill {
    uint16_t id;
    uint32_t type;
    int level;
    uint16_t sp, range;
    const char* identifier;
    uint8_t upgradable;
};

/// The skills the server knows of the demo character, by id, with their levels as raised.
std::map<uint16_t, DemoSkill>& Skills() {
    // The map is ordered by id, so the entry list starts with skill 1 although the table in
    // StartSkills starts with 28.
    static std::map<uint16_t, DemoSkill> skills;
    return skills;
}
int& Points() {
    static int points = 3;
    return points;
}

void StartSkills() {
    // Clearing drops the levels raised since the last entry, so each entry begins with the same
    // nine skills and 3 points.
    Skills().clear();
    const DemoSkill list[] = {
        {28, 16, 5, 25, 9, "Heal", 1},          {1, 0, 3, 0, 0, "BasicTraining", 1},
        {2, 1, 0, 8, 1, "SwordDrill", 1},       {3, 0, 0, 0, 0, "SteadyBreath", 1},
        {4, 0, 0, 0, 0, "LanternGift", 0},      {29, 1, 0, 12, 1, "KindleWard", 1},
        {30, 0, 1, 0, 0, "TrailSense", 1},      {31, 0, 0, 0, 0, "CampCraft", 1},
        {411, 0, 1, 0, 0, "QuickRest", 0},
    };
    for (const DemoSkill& s : list)
        Skills()[s.id] = s;
    Points() = 3;
}

// Writes a 37-byte line; the identifier takes 24 of them whatever its length, since Text pads it
// with zeros.
Out& SkillEntry(Out& o, const DemoSkill& s) {
    return o.U16(s.id)
        .U32(s.type)
        .U16(static_cast<uint32_t>(s.level))
        .U16(s.sp)
        .U16(s.range)
        .Text(s.identifier, 24)
        .U8(s.upgradable);
}

/// The memorial dungeon's next state for "~memorial".
int& DungeonStep() {
    static int step = 0;
    return step;
}

/// One page of search results: the demo's three items in the shops of Velmor.
std::vector<uint8_t> SearchResults() {
    struct Row {
        uint32_t store;
        const char* shop;
        uint16_t item;
        uint8_t type;
        uint32_t price;
        uint16_t count;
        uint8_t refine;
    } rows[] = {
        {7001, "Tova's Remedies", 501, 0, 50, 40, 0},     {7002, "Aldric's Forge", 1201, 5, 1800, 2, 4},
        {7003, "Eastreach Outfitters", 2301, 4, 950, 1, 0}, {7004, "Mira's Corner", 501, 0, 45, 12, 0},
        {7005, "The Lantern Stall", 1201, 5, 2400, 1, 7}, {7006, "Velmor Market 3", 501, 0, 60, 99, 0},
        {7007, "Bryn's Bargains", 2301, 4, 700, 3, 2},     {7008, "North Gate Goods", 501, 0, 55, 7, 0},
        {7009, "Harbour Trinkets", 1201, 5, 2100, 1, 0},   {7010, "Old Mill Wares", 2301, 4, 1200, 1, 5},
        {7011, "Riverside Herbs", 501, 0, 48, 25, 0},      {7012, "Dusk Market", 1201, 5, 1950, 2, 1},
    };
    // The header takes 7 bytes and each row 131, so the twelve rows give a length of 7 + 12 * 131
    // = 1579.
    Out o;
    o.U16(0x0836).U16(0).U8(1).U8(0).U8(4);
    // Owner ids count up with the rows, from 2000100 to 2000111, so no two shops share one.
    uint32_t owner = 2000100;
    for (const Row& r : rows) {
        o.U32(r.store).U32(owner++).Text(r.shop, 80).U16(r.item).U8(r.type).U32(r.price).U16(r.count);
        o.U8(r.refine).Zeros(8).Zeros(25);
    }
    return o.Variable();
}

} // namespace

std::vector<uint8_t> EntrySkillList() {
    StartSkills();
    Out o;
    o.U16(0x10f).U16(0);
    for (const auto& [id, s] : Skills())
        SkillEntry(o, s);
    return o.Variable();
}

bool SkillTreeCommand(const std::string& word, std::istream&, std::vector<uint8_t>* out) {
    if (word == "~storesearch") {
        *out = Out().U16(0x083a).U16(1).U8(5).b;
        return true;
    }
    if (word != "~memorial")
        return false;
    const std::string name = "Lantern Crypt";
    const uint32_t now = static_cast<uint32_t>(plat::WallClock());
    // The step is read before it is raised, so the first call takes case 0 and the fourth comes
    // round to it again. The last two cases share a packet id and differ in which of the two time
    // fields is filled.
    switch (DungeonStep()++ % 3) {
    case 0:
        *out = Out().U16(0x02cb).Text(name, 61).U16(3).b;
        break;
    case 1:
        *out = Out().U16(0x02cd).Text(name, 61).U32(0).U32(now + 600).b;
        break;
    default:
        *out = Out().U16(0x02cd).Text(name, 61).U32(now + 3600).U32(0).b;
        break;
    }
    return true;
}

bool SkillTreeRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out) {
    const uint32_t id = U16At(p, 0);
    if (id == 0x0835) {
        *out = SearchResults();
        return true;
    }
    if (id != 0x0112)
        return false;
    out->clear();
    auto it = Skills().find(static_cast<uint16_t>(U16At(p, 2)));
    // An unknown skill or no points left still counts as handled: the result is true with the
    // cleared, empty answer. A packet too short for an id reads as 0, which is not in the table.
    if (it == Skills().end() || Points() <= 0)
        return true;
    // The reference points into the map, so the raised level stays until the next EntrySkillList.
    DemoSkill& s = it->second;
    ++s.level;
    --Points();
    Out update;
    update.U16(0x010e).U16(s.id).U16(static_cast<uint32_t>(s.level)).U16(s.sp).U16(s.range).U8(s.upgradable);
    *out = update.b;
    // Both packets are built after the change and carry the new values: a first raise of skill 2
    // sends level 1, then 2 points left.
    const std::vector<uint8_t> points = Out().U16(0xb0).U16(12).U32(static_cast<uint32_t>(Points())).b;
    out->insert(out->end(), points.begin(), points.end());
    return true;
}

} // namespace veltest
