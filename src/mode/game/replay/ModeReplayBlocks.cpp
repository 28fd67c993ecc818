/*
 * Turns parts of the game state into byte blocks for a replay and back again. The block writers
 * put a start record, payload records and an end record into one vector. The readers go through
 * WalkBlock, which checks the start record and passes records to a lambda until the lambda returns
 * false at the end record. Packet-shaped records must also pass IsRecordPacket before
 * ReadPacketBlock calls the handler. No state is kept here between calls: results go to the
 * caller's containers and callbacks, except emblems, which are read from and written to files in
 * the emblem folder.
 */
#include "mode/game/replay/ModeReplayBlocks.h"

#include "mode/LoginPackets.h"
#include "net/PacketLengthTable.h"
#include "platform/fs/Fs.h"
#include "ui/windows/frame/StateRecord.h"

#include <algorithm>
#include <cstring>

namespace modereplay {
namespace {

// Written and read back unchanged. If now were subtracted from it, ReadStatusIconBlock could no
// longer recognise it and would start a timer for an icon without a limit.
constexpr int32_t kNoTimeLimit = 999999;
// Id (4) + time (4) + three values (12) = 20 bytes; the offsets in the status writer and reader
// depend on this layout.
constexpr size_t kStatusEntrySize = 20;
/// The path an emblem name is joined to was built in 260 bytes: folder, '\', "_tmpEmblem\", name.
constexpr size_t kPathBuffer = 260;

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// Overwrites four bytes in place, lowest byte first, and does not grow the vector: at + 4 must not
// exceed out.size().
void PutLongAt(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Push32(std::vector<uint8_t>& out, uint32_t v) {
    out.resize(out.size() + 4);
    PutLongAt(out, out.size() - 4, v);
}

// The size test comes first because the type is taken from the block's first two bytes, low byte
// first.
bool StartsWith(const std::vector<uint8_t>& block, uint16_t type) {
    return block.size() >= 2 && (block[0] | block[1] << 8) == type;
}

/// Walks the records after a checked start record; `each` returns false at the end record.
template <class Each> int WalkBlock(const std::vector<uint8_t>& block, uint16_t begin, Each each) {
    // −1 is kept for a block that cannot be walked at all, so callers can tell it from one that
    // merely lacks an end record, which gives the block's size.
    if (block.empty() || !StartsWith(block, begin))
        return -1;
    CStateRecordReader reader(block);
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    while (reader.Next(h, payload))
        if (!each(h.type, payload, static_cast<size_t>(h.length)))
            return static_cast<int>(reader.Offset());
    return static_cast<int>(block.size());
}

// Ties a record type to its packet ids. Type 208 takes 0x07f7, for example, while 0x07f9 is
// accepted only under 210.
struct RecordIds {
    uint16_t type;
    uint16_t ids[3];
};
/// The packet ids each record type may carry (older entry packets are read, never written).
constexpr RecordIds kRecordIds[] = {
    {kChatRoomRecord, {0x00d7}},
    {kShopTitleRecord, {0x0131}},
    {kProgressRecord, {0x02f0}},
    {kActorTextRecord, {0x0814}},
    {kSkillUnitRecord, {0x011f}},
    {kSkillUnitExRecord, {0x01c9}},
    {kGroundItemRecord, {0x009d}},
    {208, {0x02ec, 0x07f7, 0x0856}},
    {210, {0x02ee, 0x07f9, 0x0857}},
    {212, {0x0914}},
    {213, {0x09db}},
    {kMoveEntryRecord, {0x09fd}},
    {215, {0x0915}},
    {216, {0x09dd}},
    {kStandEntryRecord, {0x09ff}},
};
// These lists choose what a block may hand on, and kRecordIds then chooses the ids. A type added
// here without a row there is still dropped by IsRecordPacket.
constexpr uint16_t kActorTypes[] = {201, 202, 203, 204, 208, 210, 212, 213, 214, 215, 216, 217};
constexpr uint16_t kGroundItemTypes[] = {kGroundItemRecord};
constexpr uint16_t kSkillUnitTypes[] = {kSkillUnitRecord, kSkillUnitExRecord};

// Reads a 32-bit length and that many bytes, moving p past them. It only ever sets *ok to false,
// so one flag can cover a run of calls; after a failure p may already stand past the length word.
std::string TakeText(const uint8_t*& p, const uint8_t* end, bool* ok) {
    if (end - p < 4) {
        *ok = false;
        return {};
    }
    const uint32_t n = Le32(p);
    p += 4;
    // Compares with the bytes left instead of computing p + n, which could run past the buffer for
    // a huge length.
    if (n > static_cast<size_t>(end - p)) {
        *ok = false;
        return {};
    }
    std::string text(reinterpret_cast<const char*>(p), n);
    p += n;
    return text;
}

void PushText(std::vector<uint8_t>& out, const std::string& text) {
    Push32(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

// Three tests in turn: the record type has a row, the row lists the packet's id, and the length
// fits the table's entry for that id. The first check guarantees the two bytes that the id is read
// from.
bool IsRecordPacket(uint16_t type, const uint8_t* payload, size_t length) {
    if (!payload || length < 2)
        return false;
    const uint16_t id = PeekPacketId(payload);
    const auto* row = std::find_if(std::begin(kRecordIds), std::end(kRecordIds),
                                   [type](const RecordIds& r) { return r.type == type; });
    if (row == std::end(kRecordIds) ||
        std::find(std::begin(row->ids), std::end(row->ids), id) == std::end(row->ids))
        return false;
    const auto [kind, size] = CPacketLengthTable::Lookup(id);
    // A fixed-size packet must match exactly, so a handler that reads at fixed offsets gets all
    // its bytes and no surplus.
    if (kind == 1)
        return length == static_cast<size_t>(size);
    // For a variable packet the table's size is a minimum, and the length word at offset 2 must
    // equal the record's length. A record of 22 bytes thus needs 16 00 at offsets 2 and 3. The
    // test for 4 bytes precedes the read of that word.
    if (kind == 0)
        return length >= static_cast<size_t>(size) && length >= 4 &&
               static_cast<size_t>(payload[2] | payload[3] << 8) == length;
    return false;
}

int ReadPacketBlock(const std::vector<uint8_t>& block, uint16_t begin, uint16_t end,
                    std::span<const uint16_t> types, const PacketHandler& handler) {
    // The end record is tested before the type filter because it carries no packet. A record that
    // fails the checks returns true like a good one, so one bad record does not stop the walk. An
    // empty handler still yields the end offset.
    return WalkBlock(block, begin, [&](uint16_t type, const uint8_t* payload, size_t length) {
        if (type == end)
            return false;
        if (std::find(types.begin(), types.end(), type) != types.end() &&
            IsRecordPacket(type, payload, length) && handler) {
            // The handler gets its own copy, as a received packet sits in the pump's buffer.
            const std::vector<uint8_t> packet(payload, payload + length);
            handler(packet.data(), packet.size());
        }
        return true;
    });
}

// The spans point at constants with static storage, so callers may keep them.
std::span<const uint16_t> ActorRecordTypes() { return kActorTypes; }
std::span<const uint16_t> GroundItemRecordTypes() { return kGroundItemTypes; }
std::span<const uint16_t> SkillUnitRecordTypes() { return kSkillUnitTypes; }

std::vector<uint8_t> ChatRoomPacket(uint32_t ownerId, uint32_t roomId, int limit, int count, int type,
                                    const std::string& title) {
    // The record's length word is 16 bits: a title that would overflow it is cut.
    const size_t t = std::min(title.size(), size_t{0xFFFF - 17});
    // The fixed part is 17 bytes: id 2, length 2, owner 4, room 4, limit 2, count 2, type 1. A
    // title of 5 bytes gives a length word of 22, which IsRecordPacket later compares with the
    // record's length.
    PacketWriter w(17 + t);
    w.U16(0, 0x00d7).U16(2, static_cast<uint32_t>(17 + t)).U32(4, ownerId).U32(8, roomId);
    w.U16(12, static_cast<uint32_t>(limit))
        .U16(14, static_cast<uint32_t>(count))
        .U8(16, static_cast<uint32_t>(type));
    w.Bytes(17, title.data(), t);
    return w.Get();
}
std::vector<uint8_t> ActorTextPacket(uint16_t id, uint32_t gameId, const std::string& text) {
    // 2 bytes of id + 4 of game id + 80 of text = 86, whatever the text's length. A text of 80
    // bytes or more fills the field and leaves no terminating zero.
    PacketWriter w(86);
    w.U16(0, id).U32(2, gameId).Bytes(6, text.data(), std::min(text.size(), size_t{80}));
    return w.Get();
}
std::vector<uint8_t> ProgressPacket(uint32_t seconds) {
    PacketWriter w(10);
    return w.U16(0, 0x02f0).U32(2, 0).U32(6, seconds).Get();
}
std::vector<uint8_t> SkillUnitPacket(uint32_t unitId, uint32_t ownerId, int x, int y, int unitType) {
    PacketWriter w(16);
    w.U16(0, 0x011f)
        .U32(2, unitId)
        .U32(6, ownerId)
        .U16(10, static_cast<uint32_t>(x))
        .U16(12, static_cast<uint32_t>(y));
    return w.U8(14, static_cast<uint32_t>(unitType)).U8(15, 1).Get();
}
std::vector<uint8_t> GroundItemPacket(uint32_t objectId, int itemId, int identified, int x, int y, int amount,
                                      int subX, int subY) {
    // The fields are packed without padding: the single byte at 8 puts x, y and the amount at the
    // odd offsets 9, 11 and 13.
    PacketWriter w(17);
    w.U16(0, 0x009d)
        .U32(2, objectId)
        .U16(6, static_cast<uint32_t>(itemId))
        .U8(8, static_cast<uint32_t>(identified));
    w.U16(9, static_cast<uint32_t>(x))
        .U16(11, static_cast<uint32_t>(y))
        .U16(13, static_cast<uint32_t>(amount));
    return w.U8(15, static_cast<uint32_t>(subX)).U8(16, static_cast<uint32_t>(subY)).Get();
}

// For "Potion: 25 ea" (13 characters) last is 9, the '5', and first moves back to 8, just after
// the space, which gives 25.
int LabelAmount(const std::string& label) {
    // The digits end three characters before the label's end (the unit text follows them) and
    // start after the nearest space; the amount field held five digits.
    if (label.size() < 4)
        return 0;
    const size_t last = label.size() - 4;
    size_t first = last;
    while (first > 0 && label[first - 1] != ' ')
        --first;
    // A run longer than five characters gives 0 and is not cut, so a long word without a space is
    // not taken for a number.
    if (last - first + 1 > 5)
        return 0;
    int amount = 0;
    // Stops at the first character that is not a digit; a run that starts with one gives 0.
    for (size_t i = first; i <= last && label[i] >= '0' && label[i] <= '9'; ++i)
        amount = amount * 10 + (label[i] - '0');
    return amount;
}

void AppendEmptyRecord(std::vector<uint8_t>& block, uint16_t type) {
    AppendStateRecord(block, MakeStateRecord(type, nullptr, 0));
}
void AppendRecord(std::vector<uint8_t>& block, uint16_t type, const std::vector<uint8_t>& payload) {
    AppendStateRecord(block, MakeStateRecordFromVector(type, payload));
}
void AppendU32Record(std::vector<uint8_t>& block, uint16_t type, uint32_t value) {
    std::vector<uint8_t> payload(4);
    PutLongAt(payload, 0, value);
    AppendRecord(block, type, payload);
}

// The times are stored relative to now because the clock at playback differs from the one at
// recording. An end time of 50000 written at 20000 becomes 30000.
std::vector<uint8_t> WriteStatusIconBlock(std::span<const SStatusIconEntry> icons, uint32_t now) {
    std::vector<uint8_t> block;
    AppendEmptyRecord(block, kStatusIconBegin);
    for (const SStatusIconEntry& e : icons) {
        std::vector<uint8_t> payload(kStatusEntrySize);
        // The subtraction is done unsigned so that it wraps instead of overflowing a signed value,
        // also when the millisecond clock has wrapped round.
        const int32_t time = e.time == 0 || e.time == kNoTimeLimit
                                 ? e.time
                                 : static_cast<int32_t>(static_cast<uint32_t>(e.time) - now);
        PutLongAt(payload, 0, static_cast<uint32_t>(e.id));
        PutLongAt(payload, 4, static_cast<uint32_t>(time));
        for (size_t i = 0; i < 3; ++i)
            PutLongAt(payload, 8 + 4 * i, static_cast<uint32_t>(e.values[i]));
        AppendRecord(block, kStatusIconRecord, payload);
    }
    AppendEmptyRecord(block, kStatusIconEnd);
    return block;
}

// The list is emptied before the block is checked, so a result of −1 also leaves it empty.
// Restored times stay relative as stored; now is not added back.
int ReadStatusIconBlock(const std::vector<uint8_t>& block, std::vector<SStatusIconEntry>& icons,
                        const StatusTimerFn& addTimer) {
    icons.clear();
    return WalkBlock(block, kStatusIconBegin, [&](uint16_t type, const uint8_t* p, size_t length) {
        if (type == kStatusIconEnd)
            return false;
        // A short record is skipped, as reading the fields would run past its payload. A longer
        // one is accepted and its extra bytes are ignored.
        if (type != kStatusIconRecord || length < kStatusEntrySize)
            return true;
        SStatusIconEntry e;
        e.id = static_cast<int32_t>(Le32(p));
        e.time = static_cast<int32_t>(Le32(p + 4));
        for (size_t i = 0; i < 3; ++i)
            e.values[i] = static_cast<int32_t>(Le32(p + 8 + 4 * i));
        // Only 999999 goes without a timer call; a stored 0 still makes one. With time 30000,
        // values[1] 60000 and values[2] 10000 the call gets 60000, 20000 and 50000.
        if (e.time != kNoTimeLimit && addTimer)
            addTimer(e.id, e.values[1],
                     static_cast<int>(static_cast<uint32_t>(e.time) - uint32_t(e.values[2])),
                     static_cast<int>(static_cast<uint32_t>(e.values[1]) - uint32_t(e.values[2])));
        icons.push_back(e);
        return true;
    });
}

// Layout: a count, then for each entry its id and four texts with a length word each. The order of
// the texts must match the fields array in ReadNameRecords; text5, text6 and value are not stored.
std::vector<uint8_t> WriteCharInfoSnapshot(const NameRecords& records) {
    std::vector<uint8_t> out;
    if (records.empty())
        return out;
    Push32(out, static_cast<uint32_t>(records.size()));
    for (const auto& [id, r] : records) {
        Push32(out, id);
        PushText(out, r.name);
        PushText(out, r.partyName);
        PushText(out, r.guildName);
        PushText(out, r.guildPosition);
    }
    return out;
}

// A null or empty payload returns before the clear and leaves the cache alone, while one of 1 to 3
// bytes empties it.
int ReadNameRecords(const uint8_t* payload, size_t length, NameRecords& records) {
    if (!payload || length == 0)
        return 0;
    records.clear();
    const uint8_t* p = payload;
    const uint8_t* end = payload + length;
    if (length < 4)
        return 0;
    uint32_t count = Le32(p);
    p += 4;
    // Each entry takes at least 20 bytes: a count beyond what the record holds stops at its end.
    for (; count > 0 && end - p >= 20; --count) {
        // The 20 bytes are the id and four length words of empty texts. The entry is read through
        // q and reaches the map only if all four texts fit, so a cut-off entry leaves no
        // half-filled record.
        const uint32_t id = Le32(p);
        const uint8_t* q = p + 4;
        bool ok = true;
        std::string texts[4];
        for (std::string& t : texts)
            t = TakeText(q, end, &ok);
        if (!ok)
            break;
        // If an id comes twice, the later entry replaces only the fields for which it has text.
        // Each text is cut at its first zero byte.
        SCharInfoRecord& r = records[id];
        std::string* fields[4] = {&r.name, &r.partyName, &r.guildName, &r.guildPosition};
        for (size_t i = 0; i < 4; ++i)
            if (!texts[i].empty())
                *fields[i] = texts[i].substr(0, strnlen(texts[i].c_str(), texts[i].size()));
        p = q;
    }
    return static_cast<int>(records.size());
}

bool IsEmblemFileName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos)
        return false;
    for (char c : name)
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            return false;
    // Counts both separators. With a current folder of 100 characters this is 100 + 1 + 10 + 1 =
    // 112, so a name may have up to 147; the strict comparison leaves one byte for the terminating
    // zero.
    const size_t folder = plat::fs::CurrentFolder().size() + 1 + std::strlen(kEmblemFolder) + 1;
    return folder + name.size() < kPathBuffer;
}

bool LoadEmblemForSnapshot(std::vector<uint8_t>& record, std::vector<std::string>& written, int guildId,
                           const std::string& fileName) {
    // The caller keeps one list for the whole snapshot, so guilds that share a file name store the
    // emblem once.
    if (guildId < 1 || std::find(written.begin(), written.end(), fileName) != written.end())
        return false;
    std::vector<uint8_t> content;
    if (!plat::fs::ReadFile(std::string(kEmblemFolder) + "\\" + fileName, content))
        return false;
    // The record is touched only after the file was read. It holds the name's length, the name and
    // then the file's bytes, whose count is simply what remains of the payload.
    record.clear();
    Push32(record, static_cast<uint32_t>(fileName.size()));
    record.insert(record.end(), fileName.begin(), fileName.end());
    record.insert(record.end(), content.begin(), content.end());
    written.push_back(fileName);
    return true;
}

bool StoreEmblemFile(const uint8_t* payload, size_t length) {
    if (!payload || length < 4)
        return false;
    const uint32_t n = Le32(payload);
    // Length is at least 4 here, so length - 4 cannot wrap below zero.
    if (n > length - 4)
        return false;
    const std::string_view name(reinterpret_cast<const char*>(payload + 4), n);
    if (!IsEmblemFileName(name))
        return false;
    // The path is built only after the name has passed IsEmblemFileName, since the name comes from
    // the replay data.
    const std::string path = std::string(kEmblemFolder) + "\\" + std::string(name);
    // An existing file is kept and counts as success, so playback does not overwrite an emblem the
    // client already has.
    if (plat::fs::Exists(path))
        return true;
    if (!plat::fs::IsDirectory(kEmblemFolder) && !plat::fs::CreateDirectory(kEmblemFolder))
        return false;
    return plat::fs::WriteFileAtomic(path, payload + 4 + n, length - 4 - n);
}

std::vector<uint8_t> WriteNameBlock(const NameRecords& records, const std::vector<uint8_t>& playerEmblem,
                                    uint32_t guildId, uint32_t emblemVersion,
                                    const std::vector<std::vector<uint8_t>>& actorEmblems) {
    std::vector<uint8_t> block;
    AppendEmptyRecord(block, kNameBegin);
    if (!records.empty())
        AppendRecord(block, kNameRecords, WriteCharInfoSnapshot(records));
    if (!playerEmblem.empty())
        AppendRecord(block, kEmblemRecord, playerEmblem);
    // The guild id must come before the emblem version: ReadNameBlock fills its result at the
    // version record, with the guild id seen up to then.
    AppendU32Record(block, kGuildIdRecord, guildId);
    AppendU32Record(block, kEmblemVersionRecord, emblemVersion);
    for (const std::vector<uint8_t>& e : actorEmblems)
        AppendRecord(block, kEmblemRecord, e);
    AppendEmptyRecord(block, kNameEnd);
    return block;
}

SNameBlockResult ReadNameBlock(const std::vector<uint8_t>& block, NameRecords& records) {
    SNameBlockResult result;
    uint32_t guildId = 0;
    result.end = WalkBlock(block, kNameBegin, [&](uint16_t type, const uint8_t* p, size_t length) {
        switch (type) {
        case kNameEnd:
            return false;
        case kNameRecords:
            ReadNameRecords(p, length, records);
            break;
        case kEmblemRecord:
            // The result is ignored on purpose of the walk: an emblem that is refused or cannot be
            // written does not keep the later records from being read.
            StoreEmblemFile(p, length);
            break;
        case kGuildIdRecord:
            if (length >= 4)
                guildId = Le32(p);
            break;
        case kEmblemVersionRecord:
            // hasGuild depends on this record alone; a guild id without a version after it is not
            // reported to the caller.
            if (length >= 4) {
                result.hasGuild = true;
                result.guildId = guildId;
                result.emblemVersion = Le32(p);
            }
            break;
        default:
            break;
        }
        return true;
    });
    return result;
}

std::vector<uint8_t> WriteNpcTalkBlock(int isNpcTalking) {
    std::vector<uint8_t> block;
    AppendEmptyRecord(block, kNpcTalkBegin);
    AppendU32Record(block, kNpcTalkRecord, static_cast<uint32_t>(isNpcTalking));
    AppendEmptyRecord(block, kNpcTalkEnd);
    return block;
}

// The caller's flag keeps its value if the block is missing or holds no fitting record, so it must
// be set before the call.
int ReadNpcTalkBlock(const std::vector<uint8_t>& block, int& isNpcTalking) {
    return WalkBlock(block, kNpcTalkBegin, [&](uint16_t type, const uint8_t* p, size_t length) {
        if (type == kNpcTalkEnd)
            return false;
        if (type == kNpcTalkRecord && length == 4)
            isNpcTalking = static_cast<int>(Le32(p));
        return true;
    });
}

} // namespace modereplay
