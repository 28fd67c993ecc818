/*
 * Plays the account, character and map servers for a test client from one object. OnBytes collects
 * the bytes of a connection, cuts whole packets off them and hands each to Answer, which picks the
 * reply by server kind and packet id and offers map packets to the item, shop, mail and other
 * handlers in turn; chat text starting with a tilde goes to ChatCommand. Replies go back as return
 * values, while delayed ones wait in m_due until Tick collects them. Character selection (0x66)
 * sets m_playing and map entry (0x436) sets the connection Tick serves, so both come before play
 * on the map.
 */
#include "LoginService.h"

#include "CashShopCommands.h"
#include "CommandHelp.h"
#include "MarketCommands.h"
#include "FeatureCommands.h"
#include "MailCommands.h"
#include "NpcTalk.h"
#include "ServerBytes.h"
#include "ItemWorkCommands.h"
#include "SkillTreeCommands.h"
#include "SmithCommands.h"
#include "SocialCommands.h"

#include "Out.h"

#include "mode/game/packets/PackedCells.h"
#include "net/PacketLengthTable.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace veltest {
namespace {

/// A cell packed in three bytes, 10 bits each way; (0, 0) past the packet's end.
void CellAt(const std::vector<uint8_t>& p, size_t at, int* x, int* y) {
    // Either all three bytes are read or none, so a cut-off packet can't yield a cell mixed from
    // real and missing bytes. Bytes 25, 3, 32 give x = 25 * 4 + 0 = 100 and y = 3 * 16 + 2 = 50.
    const bool whole = at + 2 < p.size();
    const uint32_t b0 = whole ? p[at] : 0, b1 = whole ? p[at + 1] : 0, b2 = whole ? p[at + 2] : 0;
    *x = static_cast<int>((b0 << 2) | (b1 >> 6));
    *y = static_cast<int>(((b1 & 0x3f) << 4) | (b2 >> 4));
}

/// An actor on a cell as the newest standing (0x09fe) or new-entry (0x09ff, with its state byte)
/// packet shows it.
struct Standing {
    // 6 for the guide, 5 for monsters and 0 for Bryn, who is shown as a player.
    uint8_t kind = 0;
    uint32_t id = 0, charId = 0;
    int job = 0, head = 0, sex = 0, speed = 150;
    uint32_t weapon = 0;
    int accessory = 0, headPalette = 0;
    uint32_t guildId = 0;
    int emblemVersion = 0, level = 1;
    int x = 0, y = 0, direction = 0;
    uint32_t hp = 0, maxHp = 0;
    std::string name;
};
// Writes the fields in wire order, so a field added or resized here shifts everything behind it.
// The offsets noted at the line ends are those of 0x09ff. The name comes last and is written at
// its own size, without padding.
std::vector<uint8_t> EntryOnCell(const Standing& a, uint16_t packetId) {
    uint8_t pos[3];
    PackPosition(a.x, a.y, a.direction, pos);
    Out o;
    o.U16(packetId).U16(0).U8(a.kind).U32(a.id).U32(a.charId);                            // 0-12
    o.U16(static_cast<uint32_t>(a.speed)).U16(0).U16(0).U32(0);                           // 13-22
    o.U16(static_cast<uint32_t>(a.job)).U16(static_cast<uint32_t>(a.head)).U32(a.weapon); // 23-30
    o.U16(static_cast<uint32_t>(a.accessory))
        .U16(0)
        .U16(0)
        .U16(static_cast<uint32_t>(a.headPalette));                                    // 31-38
    o.U16(0).U16(0).U16(0).U32(a.guildId).U16(static_cast<uint32_t>(a.emblemVersion)); // 39-50
    o.U16(0).U32(0).U8(0).U8(static_cast<uint32_t>(a.sex));                            // 51-58
    o.U8(pos[0]).U8(pos[1]).U8(pos[2]).U8(0).U8(0);                                    // 59-63
    // Only 0x09ff has this byte. In 0x09fe the level therefore starts at offset 64 instead of 65,
    // and the name at 79 instead of 80.
    if (packetId == 0x9ff)
        o.U8(0);                                                                      // standing
    o.U16(static_cast<uint32_t>(a.level)).U16(0).U32(a.maxHp).U32(a.hp).U8(0).U16(0); // 65-79
    o.Text(a.name, a.name.size());
    return o.Variable();
}

} // namespace

LoginService::LoginService(Ports ports, std::string mapName) : m_ports(ports), m_mapName(std::move(mapName)) {
    // The item service answers a trade request (0x00e4) only when it names this id; for another id
    // it returns false and the packet goes on to the handlers after it.
    items.partnerId = kBrynId;
}

// One character as a fixed record of 155 bytes, used by the list pages, the unified list and the
// reply to a creation. The record holds no length of its own, so a change of any field's width
// affects all three.
std::vector<uint8_t> LoginService::CharacterRecord(const TestCharacter& c, int64_t now) {
    Out o;
    o.U32(static_cast<uint32_t>(c.charId)).Zeros(8).U32(500).Zeros(8).U32(1); // 0-27
    o.Zeros(20).U16(0).U32(40).U32(40).U16(11).U16(11).U16(150);              // 28-63
    o.U16(static_cast<uint32_t>(c.job))
        .U16(static_cast<uint32_t>(c.head))
        .U16(0)
        .U16(0)
        .U16(1)
        .U16(0);                                                                  // 64-75
    o.U16(0).U16(0).U16(0).U16(0).U16(static_cast<uint32_t>(c.hairColor)).U16(0); // 76-87
    o.Text(c.name, 24).U8(5).U8(5).U8(5).U8(5).U8(5).U8(5).U8(static_cast<uint32_t>(c.slot)).U8(0).U16(0);
    o.Text("velmor.gat", 16);
    // 0 means that no deletion is pending. A pending one that is overdue still reports 1 second,
    // so that it isn't mistaken for none: with deleteAt 1060 the record says 60 at time 1000 and 1
    // at time 1100.
    const int64_t left = c.deleteAt ? std::max<int64_t>(1, c.deleteAt - now) : 0;
    o.U32(static_cast<uint32_t>(left)).U32(0).U32(0).U32(static_cast<uint32_t>(c.renameCount));
    o.U8(static_cast<uint32_t>(c.sex));
    return o.b;
}

// Makes up characters on the spot for the unified list. They aren't entered in m_chars, which is
// what the requests for renaming, deleting and selecting search.
std::vector<uint8_t> LoginService::UnifiedCharacters(int count, int64_t now) {
    static const char* const kNames[] = {"Arlen", "Bryce", "Cora", "Dain", "Elva", "Fenn",
                                         "Gwyn",  "Hale",  "Isla", "Jory", "Kael", "Lira",
                                         "Milo",  "Nora",  "Orin", "Pell", "Quin", "Rook"};
    Out o;
    o.U16(0x28b).U16(0).Zeros(20); // the billing block
    // The limit of 18 is the number of names in kNames; raising it needs more names, or the index
    // runs past the array.
    for (int i = 0; i < count && i < 18; ++i) {
        TestCharacter c;
        c.charId = 300001 + i;
        c.slot = i;
        c.name = kNames[i];
        // Job and sex change at different paces, so four characters in a row cover all four pairs.
        // Index 5 becomes Fenn in slot 5 with id 300006, job 1, sex 0 and hair colour 2.
        c.job = i % 2;
        c.sex = (i / 2) % 2;
        c.hairColor = i % 3;
        o.Raw(CharacterRecord(c, now));
    }
    return o.Variable();
}

std::vector<uint8_t> LoginService::CharacterList() {
    // Pages of three records; a shorter page (also an empty one) ends the list.
    std::vector<uint8_t> out;
    // The records are built first, so that the paging below can work by plain index and doesn't
    // depend on the slot numbers, which may have gaps.
    std::vector<std::vector<uint8_t>> records;
    for (const auto& [slot, c] : m_chars)
        records.push_back(CharacterRecord(c, now));
    size_t i = 0;
    while (true) {
        Out page;
        page.U16(0x99d).U16(0);
        size_t n = 0;
        for (; n < 3 && i < records.size(); ++n, ++i)
            page.Raw(records[i]);
        Append(out, page.Variable());
        // Four characters make pages of 3 and 1. Three make a full page and then an empty one,
        // because a full page alone doesn't tell that the list is over; no characters make one
        // empty page.
        if (n < 3)
            break;
    }
    return out;
}

// Chains the packets that set up the status display on map entry. The numbers are constants;
// weight 800 of 8000 is sent again in the reply to 0x7d after a warp, so change both places
// together.
std::vector<uint8_t> LoginService::EntryStatus() const {
    std::vector<uint8_t> out;
    // Status values by code: speed, HP, max HP, SP, max SP, status points, skill points, weight
    // and its limit (in tenths).
    const std::pair<uint32_t, uint32_t> values[] = {{0, 150}, {5, 95}, {6, 120},  {7, 40},   {8, 50},
                                                    {9, 48},  {12, 3}, {24, 800}, {25, 8000}};
    for (const auto& [code, value] : values)
        Append(out, Out().U16(0xb0).U16(code).U32(value).b);
    // Experience: base 30 of 100, job 5 of 50; money.
    const std::pair<uint32_t, uint32_t> longs[] = {{22, 100}, {1, 30}, {23, 50}, {2, 5}, {20, 1000}};
    for (const auto& [code, value] : longs)
        Append(out, Out().U16(0xb1).U16(code).U32(value).b);
    // The statistics block: 48 points, each statistic 5 costing 2, then the derived values.
    Out block;
    block.U16(0xbd).U16(48);
    for (int i = 0; i < 6; ++i)
        block.U8(5).U8(2);
    // Fourteen words follow the six pairs, which makes the block 2 + 2 + 12 + 28 = 44 bytes. It
    // has no length word, so one value more or less would shift the packets appended behind it.
    for (uint32_t v : {12u, 3u, 7u, 7u, 5u, 0u, 5u, 0u, 15u, 6u, 0u, 1u, 150u, 0u})
        block.U16(v);
    Append(out, block.b);
    // The shortcut bar: a Healing Draught in the first slot and Heal at level 5 in the second;
    // the first quick slot holds another Healing Draught.
    Out slots;
    // An entry takes 7 bytes: kind (0 item, 1 skill), id, then a word that holds the level for a
    // skill. Two filled and 34 empty entries make 36, so the next one written is the 37th. With
    // the empty one at the end there are 38, or 2 + 38 * 7 = 268 bytes.
    slots.U16(0x7d9).U8(0).U32(501).U16(0).U8(1).U32(28).U16(5).Zeros(34 * 7);
    slots.U8(0).U32(501).U16(0).Zeros(7);
    Append(out, slots.b);
    // The map's type and property bits: an ordinary field.
    Append(out, Out().U16(0x99b).U16(0).U32(0).b);
    // The skills: Heal at level 5 (on a friend, 25 SP, 9 cells) with the demo tree's skills, and
    // Heal's cool-down of 1.5 s.
    Append(out, EntrySkillList());
    Append(out, Out().U16(0x43d).U16(28).U32(1500).b);
    return out;
}

// Collects who is playing for the social, guild, chat room and booking handlers. It is built anew
// on each call, so a rename shows at once. The name stays empty when m_playing matches no
// character, as before a selection.
SocialBryn LoginService::Social() const {
    SocialBryn who{kBrynId, kBrynCharId, m_accountId, static_cast<uint32_t>(m_playing), "", m_mapName};
    for (const auto& [slot, c] : m_chars)
        if (c.charId == m_playing)
            who.playerName = c.name;
    return who;
}

// The return value is what the client gets at once; anything for later is put into m_due with its
// time and sent by Tick. A command whose needed arguments can't be read returns nothing. The
// branches and handlers share one stream that already stands behind the command word, so a handler
// may read from it only once it has recognised the word.
std::vector<uint8_t> LoginService::ChatCommand(const std::string& command) {
    m_log.push_back("map command " + command);
    std::istringstream in(command);
    std::string word;
    in >> word;
    if (word == "~help")
        return HelpAnswer();
    if (word == "~warp") {
        // ~warp MAP X Y: to another map of this server.
        std::string map;
        int x = 0, y = 0;
        if (!(in >> map >> x >> y))
            return {};
        // The walker has to know the new cell before the next request, since walks, drops and
        // monsters are reckoned from it. The flag makes the first 0x7d after the warp bring the
        // weight again, but only for a client that gets the entry status at all.
        walker.Place(x, y);
        m_weightDue = sendsEntryStatus;
        return Out()
            .U16(0x91)
            .Text(map + ".gat", 16)
            .U16(static_cast<uint32_t>(x))
            .U16(static_cast<uint32_t>(y))
            .b;
    }
    if (word == "~server") {
        // ~server [MAP X Y]: to the second map server (demo2 on (20, 20) unless named).
        std::string map = "demo2";
        // A missing argument leaves its default alone, because extraction at the end of the text
        // stops before it writes. "~server demo3" therefore leads to demo3 on (20, 20), and the
        // plain word to demo2.
        int x = 20, y = 20;
        in >> map >> x >> y;
        // The target is this same machine, given by its loopback address in four bytes, with the
        // port of the second map server.
        return Out()
            .U16(0xac7)
            .Text(map + ".gat", 16)
            .U16(static_cast<uint32_t>(x))
            .U16(static_cast<uint32_t>(y))
            .U8(127)
            .U8(0)
            .U8(0)
            .U8(1)
            .U16(m_ports.map2)
            .Zeros(128)
            .b;
    }
    if (word == "~kick") {
        // ~kick N: the connection closed with reason N.
        int reason = 0;
        in >> reason;
        // Without a readable number the reason is 0.
        return Out().U16(0x81).U8(static_cast<uint32_t>(reason)).b;
    }
    if (word == "~level") {
        // The level is kept in the object, so repeated commands count on: from 10 to 11, then to
        // 12.
        ++baseLevel;
        return Out().U16(0xb0).U16(11).U32(static_cast<uint32_t>(baseLevel)).b;
    }
    if (word == "~timer") {
        // ~timer M S: the screen timer in mode M with S seconds.
        int timerMode = 0;
        long seconds = 0;
        if (!(in >> timerMode >> seconds))
            return {};
        return Out().U16(0x1b1).U8(static_cast<uint32_t>(timerMode)).U32(static_cast<uint32_t>(seconds)).b;
    }
    if (word == "~mob")
        return SpawnMob(plat::TimeMs());
    if (word == "~talk") {
        // ~talk: the guide's whole talk, a step a second, without waiting for the player.
        const uint32_t now = plat::TimeMs();
        // All steps are timed from the same now, so step 2 is due exactly 1000 ms after step 1.
        // The opening text is returned directly. Entering the map again clears m_due and with it
        // the rest of the talk.
        for (int step = 1; step < static_cast<int>(TalkStep::Count); ++step)
            m_due.emplace_back(now + 1000u * static_cast<uint32_t>(step),
                               TalkPackets(static_cast<TalkStep>(step), kGuideId));
        return TalkPackets(TalkStep::Text, kGuideId);
    }
    if (word == "~rank") {
        // The characters are keyed by slot, so the one being played has to be searched for by its
        // id. With none found the board carries a stand-by name.
        auto it = std::find_if(m_chars.begin(), m_chars.end(),
                               [&](const auto& e) { return e.second.charId == m_playing; });
        return RankingBoard(it == m_chars.end() ? std::string("Aldric") : it->second.name);
    }
    if (word == "~quest") {
        // The quest for a day, its first counted boar a second later.
        m_due.emplace_back(plat::TimeMs() + 1000, QuestHunted(1));
        return QuestAdded(static_cast<uint32_t>(plat::WallClock() + 86400));
    }
    if (word == "~bank")
        return m_bank.Info();
    if (word == "~pet") {
        // ~pet: the player has a slime for a pet (0x01a4 kind 0, then its values in 0x01a2), so
        // its window opens.
        std::vector<uint8_t> out = Out().U16(0x1a4).U8(0).U32(kPetId).U32(0).b;
        Append(out, Out()
                        .U16(0x1a2)
                        .Text("Ember", 24)
                        .U8(0)
                        .U16(12)   // level
                        .U16(80)   // fullness
                        .U16(905)  // intimacy
                        .U16(0)    // accessory
                        .U16(1002) // job
                        .b);
        return out;
    }
    // Walking the list backwards finds the newest monster first. The dead one stays in m_mobs with
    // its flag set, which is why the other loops over the list test that flag.
    if (word == "~kill") {
        // ~kill: the last monster that lives dies (0x0080 reason 1).
        for (auto it = m_mobs.rbegin(); it != m_mobs.rend(); ++it)
            if (!it->dead) {
                it->dead = true;
                // Takes the body off its cell by putting it on (0, 0), as SpawnMob does with an id
                // it found no place for.
                walker.PlaceActor(it->id, 0, 0);
                return Out().U16(0x80).U32(it->id).U8(1).b;
            }
        return {};
    }
    if (word == "~die") {
        // ~die: the player falls (0x0080 reason 1); resurrection in place (0x0292) brings it back.
        return Out().U16(0x80).U32(m_accountId).U8(1).b;
    }
    if (word == "~emote") {
        // ~emote N: Bryn shows emotion N (0x00c0).
        int emotion = 0;
        in >> emotion;
        return Out().U16(0xc0).U32(kBrynId).U8(static_cast<uint32_t>(emotion)).b;
    }
    if (word == "~look") {
        // ~look T V: Bryn's look of type T becomes V (0x01d7).
        int type = 0;
        long value = 0;
        if (!(in >> type >> value))
            return {};
        return Out()
            .U16(0x1d7)
            .U32(kBrynId)
            .U8(static_cast<uint32_t>(type))
            .U32(static_cast<uint32_t>(value))
            .b;
    }
    if (word == "~effect") {
        // ~effect ID: the effect of that id on the player (0x01f3).
        long id = 0;
        if (!(in >> id))
            return {};
        return Out().U16(0x1f3).U32(m_accountId).U32(static_cast<uint32_t>(id)).b;
    }
    if (word == "~sound") {
        // ~sound: a sound repeated every 2 s at Bryn starts; the next ~sound stops it (0x01d3).
        m_soundOn = !m_soundOn;
        return Out().U16(0x1d3).Text("se_btg_ready.wav", 24).U8(m_soundOn ? 1 : 2).U32(2000).U32(kBrynId).b;
    }
    if (word == "~hp") {
        // ~hp: the last monster's HP gauge (0x0977).
        for (auto it = m_mobs.rbegin(); it != m_mobs.rend(); ++it)
            if (!it->dead)
                return Out()
                    .U16(0x977)
                    .U32(it->id)
                    .U32(static_cast<uint32_t>(it->hp))
                    .U32(static_cast<uint32_t>(it->maxHp))
                    .b;
        return {};
    }
    if (word == "~area") {
        // ~area: a 3 x 3 warning area around the player for 5 s (0x0a41, skill 5200).
        int x, y;
        // The cell is worked out for this moment, so the area also lies under a player who is in
        // the middle of a walk.
        walker.CellAt(plat::TimeMs(), &x, &y);
        return Out()
            .U16(0xa41)
            .U32(m_accountId)
            .U16(5200)
            .U16(1)
            .U16(static_cast<uint32_t>(x))
            .U16(static_cast<uint32_t>(y))
            .U32(5000)
            .b;
    }
    if (word == "~heal") {
        // ~heal N: the player heals itself by N (the number and the light), then the healing rings.
        long amount = 0;
        if (!(in >> amount))
            return {};
        // Source and target are both the player. The branch sends the two skill uses and leaves
        // playerHp as it is.
        const auto use = [&](uint32_t skill, uint32_t value) {
            return Out().U16(0x9cb).U16(skill).U32(value).U32(m_accountId).U32(m_accountId).U8(1).b;
        };
        std::vector<uint8_t> out = use(28, static_cast<uint32_t>(amount));
        Append(out, use(747, 1));
        return out;
    }
    if (word == "~cast") {
        // ~cast: Bryn casts the meteor on the nearest monster for 2 s; then it falls and hits.
        const uint32_t now = plat::TimeMs();
        // Only living monsters count; with none there is no target, and the command stays without
        // an answer.
        Mob* mob = NearestMob(now);
        if (!mob)
            return {};
        int x, y;
        walker.ActorCellAt(mob->id, now, &x, &y);
        constexpr uint32_t kSkill = 5036, kCastMs = 2000, kDamage = 30, kLevel = 5;
        // The use carries the level: the falling stars grow with it.
        std::vector<uint8_t> hit =
            Out().U16(0x9cb).U16(kSkill).U32(kLevel).U32(mob->id).U32(kBrynId).U8(1).b;
        // 0x01de: skill, source, target, tick, source and target delays, damage, level, count, action.
        Append(hit, Out()
                        .U16(0x1de)
                        .U16(kSkill)
                        .U32(kBrynId)
                        .U32(mob->id)
                        .U32(now + kCastMs)
                        .U32(300)
                        .U32(300)
                        .U32(kDamage)
                        .U16(kLevel)
                        .U16(1)
                        .U8(8)
                        .b);
        // The damage is booked now, though the client sees it two seconds later. A second cast in
        // that time starts from the lowered value: a monster with 50 is left with 20, and the next
        // cast kills it. From then on Tick, "~hp" and NearestMob pass it over.
        mob->hp -= static_cast<int>(kDamage);
        if (mob->hp <= 0) {
            mob->dead = true;
            // The death goes behind the hit in the same buffer, so that the client shows the blow
            // before the fall.
            Append(hit, Out().U16(0x80).U32(mob->id).U8(1).b);
        }
        // The due time equals the tick written into the damage packet. The buffer is moved away
        // here, so everything that belongs to the hit must be appended before this line.
        m_due.emplace_back(now + kCastMs, std::move(hit));
        return Out()
            .U16(0x7fb)
            .U32(kBrynId)
            .U32(mob->id)
            .U16(static_cast<uint32_t>(x))
            .U16(static_cast<uint32_t>(y))
            .U16(kSkill)
            .U32(0)
            .U32(kCastMs)
            .U8(0)
            .b;
    }
    if (word == "~buff") {
        // ~buff T S [V]: status T on the player for S seconds (value V), then off.
        int type = 0, seconds = 0, value = 0;
        // At least one second, so that on and off don't coincide, and at most an hour. The value V
        // is read afterwards and stays 0 when it is missing.
        if (!(in >> type >> seconds) || seconds < 1 || seconds > 3600)
            return {};
        in >> value;
        const uint32_t ms = static_cast<uint32_t>(seconds) * 1000;
        // On and off are the same packet with another state byte and remaining time. For 5 seconds
        // the first says total 5000 and remaining 5000, the second total 5000 and remaining 0.
        const auto change = [&](uint32_t state) {
            return Out()
                .U16(0x983)
                .U16(static_cast<uint32_t>(type))
                .U32(m_accountId)
                .U8(state)
                .U32(ms)
                .U32(state ? ms : 0)
                .U32(static_cast<uint32_t>(value))
                .U32(0)
                .U32(0)
                .b;
        };
        // The off packet is finished now and only its sending waits. Entering the map again before
        // then drops it with the rest of m_due.
        m_due.emplace_back(plat::TimeMs() + ms, change(0));
        return change(1);
    }
    if (word == "~trap") {
        // ~trap: a hidden trap on the cell east of the player, then revealed.
        int x, y;
        walker.CellAt(plat::TimeMs(), &x, &y);
        // Each trap gets a new id, and the second packet refers to the trap by that id alone, so
        // both must carry the same one and the 0x099f has to go first.
        const uint32_t unit = m_nextUnitId++;
        constexpr uint32_t kTrapType = 143;
        std::vector<uint8_t> out = Out()
                                       .U16(0x99f)
                                       .U16(0)
                                       .U32(unit)
                                       .U32(kBrynId)
                                       .U16(static_cast<uint32_t>(x + 1))
                                       .U16(static_cast<uint32_t>(y))
                                       .U32(kTrapType)
                                       .U8(0)
                                       .U8(0)
                                       .Variable();
        Append(out, Out().U16(0x1ac).U32(unit).b);
        return out;
    }
    {
        int x, y;
        walker.CellAt(plat::TimeMs(), &x, &y);
        std::vector<uint8_t> out;
        // True means that the word was recognised, even when out stays empty. A "~item" with an
        // unreadable id thus ends here in silence and isn't reported as unknown.
        if (items.Command(word, in, x, y, &out))
            return out;
    }
    // From here each handler is asked in turn and the first that knows the word ends the search,
    // so a word known to two of them belongs to the earlier one. Each gets its own empty buffer,
    // so nothing from a handler that declined can get into the answer.
    if (std::vector<uint8_t> social; SocialCommand(word, in, Social(), &social))
        return social;
    if (std::vector<uint8_t> feature; FeatureCommand(word, in, &feature))
        return feature;
    if (std::vector<uint8_t> shop; CashShopCommand(word, &shop))
        return shop;
    if (std::vector<uint8_t> market; MarketCommand(word, &market))
        return market;
    if (std::vector<uint8_t> ads; booking.Command(word, in, static_cast<uint32_t>(now), &ads))
        return ads;
    if (std::vector<uint8_t> tree; SkillTreeCommand(word, in, &tree))
        return tree;
    // The smith hands out items through this callback, so they land in the same inventory as the
    // ones from "~item", and the packet announcing them comes back to the smith.
    if (std::vector<uint8_t> smith;
        SmithCommand(word, [this](uint16_t id, int count) { return items.Give(id, count); }, &smith))
        return smith;
    if (std::vector<uint8_t> shop; shops.Command(word, in, &shop))
        return shop;
    if (std::vector<uint8_t> work; ItemWorkCommand(word, &work))
        return work;
    m_log.push_back("map command not known: " + word);
    return UnknownCommandAnswer(word);
}

// Both actors are placed relative to the start cell, on its row: with startX at 50 the guide
// stands on 48 and Bryn on 52. Moving the start cell moves them along.
std::vector<uint8_t> LoginService::EntryActors() const {
    Standing guide;
    guide.kind = 6;
    guide.id = kGuideId;
    guide.job = 46;
    guide.x = startX - 2;
    guide.y = startY;
    guide.name = "Velmor Guide";
    Standing bryn;
    bryn.id = kBrynId;
    bryn.charId = kBrynCharId;
    bryn.job = 1;
    bryn.head = 1;
    bryn.sex = 0;
    bryn.weapon = 1;
    bryn.guildId = 77;
    bryn.emblemVersion = 1;
    bryn.level = 42;
    bryn.x = startX + 2;
    bryn.y = startY;
    bryn.direction = 2;
    bryn.hp = bryn.maxHp = 100;
    bryn.name = "Bryn";
    std::vector<uint8_t> out = EntryOnCell(guide, 0x9ff);
    Append(out, EntryOnCell(bryn, 0x9ff));
    return out;
}

// Tries the offsets in order and takes the first from which a walk to the player succeeds. The
// monster is entered in m_mobs only then; from there on Tick moves it and lets it bite.
std::vector<uint8_t> LoginService::SpawnMob(uint32_t now) {
    int px, py;
    walker.CellAt(now, &px, &py);
    // The id is used up even if no place is found, so a later monster never shares one with a
    // failed attempt.
    const uint32_t id = m_nextMobId++;
    // A few cells off, where a walk up to the player exists.
    const int offsets[][2] = {{8, 6}, {-8, 6}, {8, -6}, {-8, -6}, {6, 0}, {-6, 0}, {0, 6}, {0, -6}};
    for (const auto& o : offsets) {
        const int x = px + o[0], y = py + o[1];
        // The walker must have the monster on the candidate cell first, because WalkActor is given
        // only the destination.
        walker.PlaceActor(id, x, y);
        int bx, by;
        // Without a cell beside the player the search ends, while a failed walk from this offset
        // merely moves on to the next one.
        if (!walker.CellBesidePlayer(now, x, y, &bx, &by))
            break;
        std::vector<uint8_t> walk = walker.WalkActor(id, bx, by, now);
        if (walk.empty())
            continue;
        Standing slime;
        slime.kind = 5;
        slime.id = id;
        slime.job = 1002;
        slime.speed = 150; // the pace the server walks it at
        slime.level = 3;
        slime.x = x;
        slime.y = y;
        slime.hp = slime.maxHp = 50;
        slime.name = "Velmor Slime";
        // The entry packet has to precede the walk, since the walk concerns an actor the client
        // doesn't know until then.
        std::vector<uint8_t> out = EntryOnCell(slime, 0x9fe);
        Append(out, walk);
        // The two 50s repeat the hp and maxHp sent in the entry packet and must be changed with
        // them. The 0 means that no attack is timed yet.
        m_mobs.push_back({id, 50, 50, 0, false});
        char line[96];
        std::snprintf(line, sizeof line, "map mob %u on (%d, %d) walks to (%d, %d)", id, x, y, bx, by);
        m_log.push_back(line);
        return out;
    }
    walker.PlaceActor(id, 0, 0);
    m_log.push_back("map mob: no cell near the player it can walk from");
    return {};
}

// Returns null when no monster lives. The pointer leads into m_mobs, so it must not be kept past a
// map entry, which clears that list.
LoginService::Mob* LoginService::NearestMob(uint32_t now) {
    int px, py;
    walker.CellAt(now, &px, &py);
    Mob* nearest = nullptr;
    int best = 0;
    for (Mob& m : m_mobs) {
        if (m.dead)
            continue;
        int x, y;
        walker.ActorCellAt(m.id, now, &x, &y);
        // The distance is the larger of the two axis distances, as a diagonal step covers both: 3
        // cells east and 5 south count as 5. On a tie the monster that comes first in the list
        // stays chosen.
        const int d = std::max(std::abs(x - px), std::abs(y - py));
        if (!nearest || d < best) {
            nearest = &m;
            best = d;
        }
    }
    return nearest;
}

std::vector<uint8_t> LoginService::Tick(int connection, uint32_t now) {
    // m_mapConnection is set on map entry. A call for another connection leaves the due packets in
    // place, so they can't be spent on a client's account or character connection.
    if (connection != m_mapConnection)
        return {};
    std::vector<uint8_t> out;
    for (auto it = m_due.begin(); it != m_due.end();) {
        // The difference is taken as a signed number so that the comparison survives the wrap of
        // the 32-bit clock. Due at 0xFFFFFFF0 and now at 5 gives +21, which is due; due at 1000
        // and now at 900 gives -100, which waits.
        if (static_cast<int32_t>(now - it->first) < 0) {
            ++it;
            continue;
        }
        Append(out, it->second);
        // Erasing yields the next entry, so the loop doesn't advance on this path. Entries due in
        // the same call go out in the order they were added, not sorted by time.
        it = m_due.erase(it);
    }
    for (Mob& m : m_mobs) {
        if (m.dead)
            continue;
        int mx, my, px, py;
        walker.ActorCellAt(m.id, now, &mx, &my);
        walker.CellAt(now, &px, &py);
        // One cell away in any direction, diagonals included, but not on the player's own cell; a
        // monster there is sent to walk to a neighbouring cell.
        const bool beside = std::abs(mx - px) <= 1 && std::abs(my - py) <= 1 && (mx != px || my != py);
        if (!beside) {
            // Leaving the player's side clears the timer, so the short pause before the first bite
            // applies again after each chase.
            m.nextAttack = 0;
            int bx, by;
            if (walker.CellBesidePlayer(now, mx, my, &bx, &by))
                Append(out, walker.WalkActor(m.id, bx, by, now));
            continue;
        }
        // 0 stands for "just arrived". A monster that arrives at 10000 bites on the first tick
        // from 10400 on, and its next bite is due 2500 ms after that tick.
        if (m.nextAttack == 0)
            m.nextAttack = now + 400; // a moment to turn before the first bite
        if (static_cast<int32_t>(now - m.nextAttack) < 0)
            continue;
        m.nextAttack = now + 2500;
        // With the counter starting at 0 the damage runs 2, 4, 6, 3, 5 and then repeats, which
        // keeps a run reproducible. The counter is shared by all monsters.
        const uint32_t damage = 2 + (m_hits++ * 7) % 5;
        // Bites never kill: with 3 points left and 5 damage the player stays at 1.
        playerHp = std::max(1, playerHp - static_cast<int>(damage));
        // 0x08c8: source, target, tick, source and target delays, damage, flag, count, action, second damage.
        Append(out, Out()
                        .U16(0x8c8)
                        .U32(m.id)
                        .U32(m_accountId)
                        .U32(now)
                        .U32(864)
                        .U32(288)
                        .U32(damage)
                        .U8(0)
                        .U16(1)
                        .U8(0)
                        .U32(0)
                        .b);
        // The bite packet carries only the damage, so the new HP has to follow as a status value
        // (code 5).
        Append(out, Out().U16(0xb0).U16(5).U32(static_cast<uint32_t>(playerHp)).b);
        char line[64];
        std::snprintf(line, sizeof line, "map mob %u bites the player for %u at %u", m.id, damage, now);
        m_log.push_back(line);
    }
    return out;
}

// Takes whatever bytes arrived, which may be part of a packet or several at once, and returns the
// answers to all packets completed by them, in order. The rest waits in m_pending under its
// connection.
std::vector<uint8_t> LoginService::OnBytes(ServerKind kind, int connection,
                                           const std::vector<uint8_t>& bytes) {
    // Answer isn't given the connection; map entry reads it from here to tell Tick whom to serve.
    m_connection = connection;
    std::vector<uint8_t>& held = m_pending[connection];
    held.insert(held.end(), bytes.begin(), bytes.end());
    std::vector<uint8_t> out;
    while (held.size() >= 2) {
        const int id = static_cast<int>(U16At(held, 0));
        const auto [kindOfLength, length] = CPacketLengthTable::Lookup(id);
        size_t n = 0;
        // Kind 1 has its fixed length in the table. Otherwise the packet states its own length in
        // the word after the id, for which four bytes must have arrived.
        if (kindOfLength == 1) {
            n = static_cast<size_t>(length);
        } else {
            if (held.size() < 4)
                break;
            n = U16At(held, 2);
            // A length counts the id and the length word too, so less than 4 is impossible. With 0
            // nothing would be removed below and the loop would never end.
            if (n < 4) {
                // Nothing sensible can follow a broken length: the connection's bytes are dropped.
                held.clear();
                break;
            }
        }
        if (held.size() < n)
            break;
        // The packet is copied out before its bytes are erased, and Answer sees exactly one. With
        // 30 bytes held and a packet of 26, the other 4 stay for the next round.
        const std::vector<uint8_t> packet(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(n));
        held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(n));
        Append(out, Answer(kind, packet));
    }
    return out;
}

// The account and character branches return on every path, so what stands below them serves the
// map. There the order of the handlers matters: the first that accepts the packet answers it. A
// packet nobody accepts leaves just its log line and an empty answer.
std::vector<uint8_t> LoginService::Answer(ServerKind kind, const std::vector<uint8_t>& p) {
    const uint32_t id = U16At(p, 0);
    char line[128];
    std::snprintf(line, sizeof line, "%s 0x%04x",
                  kind == ServerKind::Account     ? "account"
                  : kind == ServerKind::Character ? "char"
                                                  : "map",
                  id);
    m_log.push_back(line);
    if (kind == ServerKind::Account) {
        std::string account;
        // The account name starts at offset 6 in four of the login packets and at 9 in 0x0825. A
        // packet that is neither a login nor the key request gets no answer.
        if (id == 0x64 || id == 0x1dd || id == 0x1fa || id == 0x27c)
            account = TextAt(p, 6, 24);
        else if (id == 0x825)
            account = TextAt(p, 9, 24);
        else if (id == 0x1db)
            return Out().U16(0x1dc).U16(0).Text("velkey", 6).Variable();
        else
            return {};
        // An empty name is refused with code 0, a wrong password with code 1. Only 0x0064 has its
        // password looked at; the other logins pass with any name that isn't empty.
        if (account.empty() || (id == 0x64 && TextAt(p, 30, 24) == "wrong"))
            return Out().U16(0x6a).U8(account.empty() ? 0 : 1).Zeros(20).b;
        Out accept;
        accept.U16(0xac4)
            .U16(0)
            .U32(111)
            .U32(m_accountId)
            .U32(222)
            .U32(0)
            .Text("", 26)
            .U8(static_cast<uint32_t>(m_sex));
        // The byte after the token: the account is linked to the social network.
        accept.Text("velmeria-token00", 16).U8(1);
        // The only character server in the list: an entry of 160 bytes (address 4, port 2, name
        // 20, three words, 128 zeros) behind a head of 64.
        accept.U8(127)
            .U8(0)
            .U8(0)
            .U8(1)
            .U16(m_ports.character)
            .Text("Eastreach", 20)
            .U16(0)
            .U16(0)
            .U16(1)
            .Zeros(128);
        return accept.Variable();
    }
    if (kind == ServerKind::Character) {
        switch (id) {
        case 0x65: {
            std::vector<uint8_t> out;
            Append(out, Out().U32(m_accountId).b); // the four raw bytes before any packet
            // The unified list replaces the whole sequence below, so neither slot counts nor pages
            // nor the second password request are sent with it.
            if (unified > 0) {
                Append(out, UnifiedCharacters(unified, now));
                return out;
            }
            Append(out, Out().U16(0x82d).U16(0).U8(9).U8(0).U8(0).U8(9).U8(9).Zeros(20).Variable());
            Append(out, CharacterList());
            // State 1 asks for the second password. The reply to 0x08b8 uses the same packet with
            // 0 for accepted and 8 for refused, and the same seed, on which the meaning of the
            // sent keys depends.
            if (secondPassword)
                Append(out, Out().U16(0x8b9).U32(secondPasswordSeed).U32(m_accountId).U16(1).b);
            return out;
        }
        case 0x8fc: {
            // 0: renamed; 1: no rename left; 3: the name is taken; 4: no such character.
            const int charId = static_cast<int>(U32At(p, 2));
            const std::string name = TextAt(p, 6, 24);
            auto it = std::find_if(m_chars.begin(), m_chars.end(),
                                   [&](const auto& e) { return e.second.charId == charId; });
            // The search includes the character itself, so renaming it to the name it already has
            // also counts as taken.
            const bool taken = std::any_of(m_chars.begin(), m_chars.end(),
                                           [&](const auto& e) { return e.second.name == name; });
            uint32_t result = 0;
            // The missing character must be tested first, because the next test reads through the
            // iterator. With several reasons to refuse, the earliest in this chain is reported.
            if (it == m_chars.end())
                result = 4;
            else if (it->second.renameCount <= 0)
                result = 1;
            else if (taken || name.empty())
                result = 3;
            // Only a success changes anything. A new character starts with one rename; after using
            // it the count is 0 and the next try gets result 1.
            if (result == 0) {
                it->second.name = name;
                --it->second.renameCount;
            }
            m_log.push_back("char rename " + std::to_string(charId) + " to " + name + ": " + std::to_string(result));
            return Out().U16(0x8fd).U32(result).b;
        }
        case 0x28c: {
            m_log.push_back("char 0x028c keeps " + std::to_string(U32At(p, 6)) + " characters");
            return {};
        }
        case 0x8b8: {
            // Four position characters; each names the key whose digit the seed put there.
            const std::vector<int> order = KeypadOrder(secondPasswordSeed);
            std::string digits;
            // If order[3] is 1, a sent '3' stands for the digit 1. A byte that is no digit becomes
            // '?', and a short packet gives fewer than four characters; neither can match.
            for (size_t i = 6; i < 10 && i < p.size(); ++i)
                digits += p[i] >= '0' && p[i] <= '9' ? static_cast<char>('0' + order[p[i] - '0']) : '?';
            const bool passed = digits == "1234";
            m_log.push_back("char second password " + std::string(passed ? "accepted" : "refused"));
            return Out().U16(0x8b9).U32(secondPasswordSeed).U32(m_accountId).U16(passed ? 0 : 8).b;
        }
        case 0xa39: {
            TestCharacter c;
            c.name = TextAt(p, 2, 24);
            c.slot = static_cast<int>(p.size() > 26 ? p[26] : 0);
            c.hairColor = static_cast<int>(U16At(p, 27));
            c.head = static_cast<int>(U16At(p, 29));
            c.job = static_cast<int>(U32At(p, 31));
            c.sex = p.size() > 35 ? p[35] : m_sex;
            const bool taken = std::any_of(m_chars.begin(), m_chars.end(),
                                           [&](const auto& e) { return e.second.name == c.name; });
            // A taken name is reported before a used or too high slot, with code 0 against 3.
            // Slots run from 0 to 8. The id is drawn only after this test, so a refusal uses none
            // up.
            if (taken || m_chars.count(c.slot) || c.slot >= 9)
                return Out().U16(0x6e).U8(taken ? 0 : 3).b;
            c.charId = m_nextCharId++;
            // A new character may be renamed once (the slot menu offers it).
            c.renameCount = 1;
            m_chars[c.slot] = c;
            return Out().U16(0x6d).Raw(CharacterRecord(c, now)).b;
        }
        // One lookup serves four requests: 0x0827 marks the character for deletion in 60 seconds,
        // 0x082b takes the mark back, and 0x0829 and 0x01fb remove it at once.
        case 0x827:
        case 0x82b:
        case 0x829:
        case 0x1fb: {
            const int charId = static_cast<int>(U32At(p, 2));
            auto it = std::find_if(m_chars.begin(), m_chars.end(),
                                   [&](const auto& e) { return e.second.charId == charId; });
            const uint16_t answer = id == 0x827 ? 0x828 : id == 0x82b ? 0x82c : 0x82a;
            // An unknown character is answered with result 0. The reply to 0x0827 is one field
            // longer than the others, so it is built separately.
            if (it == m_chars.end())
                return answer == 0x828 ? Out().U16(0x828).U32(static_cast<uint32_t>(charId)).U32(0).U32(0).b
                                       : Out().U16(answer).U32(static_cast<uint32_t>(charId)).U32(0).b;
            if (id == 0x827) {
                it->second.deleteAt = now + 60;
                return Out().U16(0x828).U32(static_cast<uint32_t>(charId)).U32(1).U32(60).b;
            }
            if (id == 0x82b) {
                it->second.deleteAt = 0;
                return Out().U16(0x82c).U32(static_cast<uint32_t>(charId)).U32(1).b;
            }
            // The iterator is dead after this; the reply uses the id copied from the request. The
            // whole list follows so that the client's view matches m_chars again.
            m_chars.erase(it);
            std::vector<uint8_t> out = Out().U16(0x82a).U32(static_cast<uint32_t>(charId)).U32(1).b;
            Append(out, CharacterList());
            return out;
        }
        case 0x66: {
            const int slot = p.size() > 2 ? p[2] : 0;
            auto it = m_chars.find(slot);
            if (it == m_chars.end())
                return Out().U16(0x6c).U8(0).b;
            // From here on the name lookups, Social and "~rank" refer to this character. The
            // request names a slot, while m_playing keeps the id.
            m_playing = it->second.charId;
            return Out()
                .U16(0xac5)
                .U32(static_cast<uint32_t>(it->second.charId))
                .Text(m_mapName + ".gat", 16)
                .U8(127)
                .U8(0)
                .U8(0)
                .U8(1)
                .U16(m_ports.map)
                .Zeros(128)
                .b;
        }
        default:
            return {};
        }
    }
    if (id == 0x368 || id == 0x369) {
        // Names are known for the account's characters only; other ids stay unanswered.
        const uint32_t who = U32At(p, 2);
        auto it = std::find_if(m_chars.begin(), m_chars.end(), [&](const auto& e) {
            // 0x0369 asks by character id and can find any character of the list. 0x0368 asks by
            // the id of an actor on the map, which for the player is the account id, so it finds
            // the played character only.
            return id == 0x369 ? static_cast<uint32_t>(e.second.charId) == who
                               : who == m_accountId && e.second.charId == m_playing;
        });
        if (it == m_chars.end())
            return {};
        if (id == 0x369)
            return Out().U16(0x194).U32(who).Text(it->second.name, 24).b;
        return Out().U16(0x195).U32(who).Text(it->second.name, 24).Zeros(72).b;
    }
    if (id == 0x436) {
        // The start cell facing south, packed 10, 10 and 4 bits.
        walker.Place(startX, startY);
        // The inverse of CellAt, with the direction in the last four bits. The cell (53, 111)
        // becomes 13, (1 << 6) | 6 = 70 and 15 << 4 = 240.
        const uint32_t x = static_cast<uint32_t>(startX), y = static_cast<uint32_t>(startY), dir = 0;
        std::vector<uint8_t> out = Out()
                                       .U16(0x73)
                                       .U32(0)
                                       .U8(x >> 2)
                                       .U8(((x & 3) << 6) | (y >> 4))
                                       .U8(((y & 15) << 4) | dir)
                                       .U8(5)
                                       .U8(5)
                                       .b;
        // The demo client's first battlefield queue: the player waits in line, and may be called in.
        if (battlefield != Battlefield::None)
            Append(out, Out().U16(0x8d9).Text("velmor_arena", 24).U32(3).b);
        if (battlefield == Battlefield::Called)
            Append(out, Out().U16(0x8df).Text("velmor_arena", 24).Text("Mira's team", 24).b);
        if (sendsEntryStatus) {
            Append(out, EntryStatus());
            Append(out, items.EntryLists());
        }
        // From now on Tick serves this connection. Monsters and delayed packets of an earlier stay
        // are dropped, because the entering client doesn't know the actors they refer to.
        m_mapConnection = m_connection;
        m_mobs.clear();
        m_due.clear();
        if (sendsEntryActors)
            Append(out, EntryActors());
        return out;
    }
    if (id == 0xf3) {
        // "Name : text": a text that starts with "~" is a command to the test server.
        const std::string line = TextAt(p, 4, p.size() > 4 ? p.size() - 4 : 0);
        // "Arlen : ~warp demo 5 6" yields "~warp demo 5 6": the separator is three characters long
        // and the first one counts. A line without it is taken as text as a whole.
        const size_t colon = line.find(" : ");
        const std::string text = colon == std::string::npos ? line : line.substr(colon + 3);
        if (!text.empty() && text[0] == '~')
            return ChatCommand(text);
        m_log.push_back("map chat " + line);
        return OwnChatEcho(line);
    }
    {
        std::vector<uint8_t> guild;
        std::string page;
        // The second text is a log line that the handler may leave empty, so a handled request
        // isn't always logged here.
        if (GuildRequest(p, Social(), &guild, &page)) {
            if (!page.empty())
                m_log.push_back(page);
            return guild;
        }
    }
    if (std::vector<uint8_t> room; ChatRoomRequest(p, Social(), &room))
        return room;
    {
        std::vector<uint8_t> shop;
        std::string line;
        if (CashShopRequest(p, &shop, &line)) {
            m_log.push_back(line);
            return shop;
        }
        // Reached only when the cash shop has declined, so both can share the buffer and the log
        // line.
        if (MarketRequest(p, &shop, &line)) {
            m_log.push_back(line);
            return shop;
        }
    }
    {
        std::vector<uint8_t> answer;
        std::string logLine;
        if (booking.Request(p, Social().playerName, static_cast<uint32_t>(now), &answer, &logLine)) {
            m_log.push_back(logLine);
            return answer;
        }
    }
    {
        std::vector<uint8_t> mail;
        std::string mailLog;
        if (MailRequest(p, &mail, &mailLog)) {
            m_log.push_back(mailLog);
            return mail;
        }
    }
    if (std::vector<uint8_t> tree; SkillTreeRequest(p, &tree))
        return tree;
    {
        std::vector<uint8_t> work;
        std::string workLog;
        // Covers the list of refining materials (0x0aa1); the refining itself (0x0aa3) is answered
        // by the item service further down.
        if (ItemWorkRequest(p, &work, &workLog)) {
            m_log.push_back(workLog);
            return work;
        }
    }
    {
        std::vector<uint8_t> smith;
        std::string smithLog;
        if (SmithRequest(p, &smith, &smithLog)) {
            m_log.push_back(smithLog);
            return smith;
        }
    }
    if (std::vector<uint8_t> feature; FeatureRequest(p, &feature)) {
        if (id == 0x0ac0 || id == 0x0ac1)
            m_log.push_back("map mail lists");
        return feature;
    }
    if (id == 0x96) {
        m_log.push_back("map whisper to " + TextAt(p, 4, 24));
        return WhisperAnswer(p, Social());
    }
    // "~warp" sets the flag and this clears it, so the weight and its limit are repeated once per
    // warp. Without the flag the packet runs on through the handlers below.
    if (id == 0x7d && m_weightDue) {
        m_weightDue = false;
        std::vector<uint8_t> out;
        Append(out, Out().U16(0xb0).U16(24).U32(800).b);
        Append(out, Out().U16(0xb0).U16(25).U32(8000).b);
        return out;
    }
    if (kind == ServerKind::Map) {
        int x, y;
        walker.CellAt(plat::TimeMs(), &x, &y);
        std::vector<uint8_t> out;
        // The player's current cell goes along because a dropped item lands one cell east of it.
        // True with an empty buffer means a request that was understood but has no effect, such as
        // picking up something no longer there.
        if (items.Request(p, m_accountId, x, y, &out))
            return out;
        std::string shopLine;
        const auto give = [this](uint16_t itemId, int count) { return items.Give(itemId, count); };
        if (shops.Request(p, give, &out, &shopLine)) {
            m_log.push_back(shopLine);
            return out;
        }
        if (TalkAnswer(p, kGuideId, &out)) {
            m_log.push_back("map talk to the guide");
            return out;
        }
    }
    if (id == 0x9ab) {
        m_log.push_back("map bank open");
        return m_bank.Info();
    }
    // Both directions of a bank transfer share one path; the flag is true for 0x09a7. The amount
    // at offset 6 is read as a signed number.
    if (id == 0x9a7 || id == 0x9a9) {
        std::string logLine;
        std::vector<uint8_t> out = m_bank.Move(id == 0x9a7, static_cast<int32_t>(U32At(p, 6)), &logLine);
        m_log.push_back(logLine);
        return out;
    }
    if (id == 0xb2 && p.size() > 2 && p[2] == 1) {
        // Back to the character selection: the client leaves the map server and logs in to the
        // character server again with the account it holds.
        m_log.push_back("map restart to the character selection");
        return Out().U16(0xb3).U8(1).b;
    }
    if (id == 0x292) // resurrection in place: the player stands again
        return Out().U16(0x148).U32(m_accountId).U16(0).b;
    if (id == 0x360) // the keep-alive: the server's clock
        return Out().U16(0x7f).U32(plat::TimeMs()).b;
    if (id == 0x35f) {
        int x, y;
        CellAt(p, 2, &x, &y);
        int fromX, fromY;
        // The cell is read before Walk starts a new course, so the log shows where the walk really
        // began. An unreachable goal is logged too, but the client gets no bytes.
        walker.CellAt(plat::TimeMs(), &fromX, &fromY);
        std::vector<uint8_t> move = walker.Walk(x, y, plat::TimeMs());
        std::snprintf(line, sizeof line, "map walk (%d, %d) -> (%d, %d)%s", fromX, fromY, x, y,
                      move.empty() ? ": unreachable" : "");
        m_log.push_back(line);
        return move;
    }
    if (id == 0x232 || id == 0x234) {
        // A companion's walk: to the cell its script asked for, or back beside its owner.
        const uint32_t who = U32At(p, 2);
        // An actor the walker doesn't know has no cell to start from, so the request stays
        // unanswered.
        if (!walker.Knows(who))
            return {};
        const uint32_t now = plat::TimeMs();
        int fromX, fromY, x, y;
        walker.ActorCellAt(who, now, &fromX, &fromY);
        // Either branch must fill x and y before the walk: the first from the packet, the second
        // through the search beside the player, which ends the request if it finds no cell.
        if (id == 0x232) {
            CellAt(p, 6, &x, &y);
        } else if (!walker.CellBesidePlayer(now, fromX, fromY, &x, &y)) {
            return {};
        }
        std::vector<uint8_t> move = walker.WalkActor(who, x, y, now);
        if (!move.empty()) {
            std::snprintf(line, sizeof line, "map companion %u %s (%d, %d) -> (%d, %d)", who,
                          id == 0x232 ? "walk" : "to its owner", fromX, fromY, x, y);
            m_log.push_back(line);
        }
        return move;
    }
    return {};
}

// Shuffles the ten digits in a way fixed by the seed alone, so both sides reach the same order
// without sending it. The multiplication is meant to wrap at 32 bits; a wider type would change
// the result.
std::vector<int> LoginService::KeypadOrder(uint32_t seed) {
    std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (size_t i = 1; i < order.size(); ++i) {
        seed = seed * 13464u + 8917556u;
        // The partner is one of the positions 0 to i, as the divisor is i + 1. With seed 0 the
        // first value is 8917556, even, so 0 and 1 change places; the second is 4110774548, which
        // leaves 2 when divided by 3, so the 2 stays.
        std::swap(order[i], order[seed % static_cast<uint32_t>(i + 1)]);
    }
    return order;
}

} // namespace veltest
